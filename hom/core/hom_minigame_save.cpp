/*
 * Keeps the saved states of minigames in memory and moves them to and from save data. Each
 * minigame type registers a creator, a reader and a writer under the hash of its name. Records are
 * made through the creator, either on demand in FindRecord or while reading, and carry that reader
 * and writer. Records match by the hash of a key built from type, data name and profile slot, and
 * InsertRecord keeps one record per key.
 */
#include "hom/core/hom_minigame_save.h"

#include <algorithm>

#include "core/file.h"
#include "core/file_system.h"
#include "core/hash.h"
#include "core/log.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_save_io.h"

namespace hom {

HOMMinigameSaveRegistry& HOMMinigameSaveRegistry::Instance() {
  static HOMMinigameSaveRegistry registry;
  return registry;
}

HOMMinigameSaveRegistry::~HOMMinigameSaveRegistry() = default;

std::string HOMMinigameSaveRegistry::RecordKey(const std::string& typeName,
                                               const std::string& dataName, int32_t slot) {
  // The slot is written one-based after widening, so Match, level1 and slot 0 give Match_level1_1,
  // and slot 2147483647 gives Match_level1_2147483648 without overflow.
  return typeName + "_" + dataName + "_" + std::to_string(static_cast<int64_t>(slot) + 1);
}

void HOMMinigameSaveRegistry::Add(const std::string& typeName, MinigameSaveCreator creator,
                                  MinigameSaveReader reader, MinigameSaveWriter writer,
                                  bool replace) {
  const uint32_t key = HashName(typeName, true);
  auto it = types_.find(key);
  // A known type keeps its old entry unless replace is set, and it keeps its first name even then.
  if (it != types_.end()) {
    if (!replace) return;
    it->second.creator = creator;
    it->second.reader = reader;
    it->second.writer = writer;
    return;
  }
  types_[key] = Type{typeName, creator, reader, writer};
}

void HOMMinigameSaveRegistry::InsertRecord(std::unique_ptr<AbstractMinigameSave> record) {
  const uint32_t key =
      HashName(RecordKey(record->typeName, record->dataName, record->profileSlot), true);
  // A key seen again replaces the earlier record.
  for (auto& r : records_) {
    if (HashName(RecordKey(r->typeName, r->dataName, r->profileSlot), true) == key) {
      // The old record is destroyed here, so a pointer FindRecord gave out for it no longer points
      // to a live record.
      r = std::move(record);
      return;
    }
  }
  records_.push_back(std::move(record));
}

AbstractMinigameSave* HOMMinigameSaveRegistry::FindRecord(const std::string& typeName,
                                                          const std::string& dataName,
                                                          int32_t slot) {
  const uint32_t key = HashName(RecordKey(typeName, dataName, slot), true);
  for (auto& r : records_) {
    if (HashName(RecordKey(r->typeName, r->dataName, r->profileSlot), true) == key) return r.get();
  }
  auto it = types_.find(HashName(typeName, true));
  if (it == types_.end() || !it->second.creator) return nullptr;
  // A new record starts pending, so Write leaves it out while that flag stays set.
  std::unique_ptr<AbstractMinigameSave> record(
      it->second.creator(typeName, it->second.reader, it->second.writer));
  if (!record) return nullptr;
  record->dataName = dataName;
  record->profileSlot = slot;
  record->pending = true;
  AbstractMinigameSave* out = record.get();
  InsertRecord(std::move(record));
  return out;
}

AbstractMinigameSave* HOMMinigameSaveRegistry::FindRecord(const std::string& typeName,
                                                          const std::string& dataName) {
  HOMGameRMS* store = HOMGameRMS::Instance();
  if (!store) return nullptr;
  return FindRecord(typeName, dataName, store->GetRecord().currentProfile);
}

void HOMMinigameSaveRegistry::ClearRecord(const std::string& typeName, const std::string& dataName,
                                          bool remove) {
  HOMGameRMS* store = HOMGameRMS::Instance();
  if (!store) return;
  const uint32_t key =
      HashName(RecordKey(typeName, dataName, store->GetRecord().currentProfile), true);
  for (auto it = records_.begin(); it != records_.end(); ++it) {
    AbstractMinigameSave* r = it->get();
    if (HashName(RecordKey(r->typeName, r->dataName, r->profileSlot), true) != key) continue;
    if (remove) {
      // Only the first match is touched, and the return right after erase keeps the loop from
      // using the erased iterator.
      records_.erase(it);
    } else {
      r->pending = true;
    }
    return;
  }
}

void HOMMinigameSaveRegistry::RemoveProfile(int32_t slot, bool renumber) {
  if (types_.empty()) return;
  // Moves every record out and reinserts the survivors. With renumber, higher slots shift down, so
  // removing slot 1 from slots 0, 1 and 2 keeps 0 and turns 2 into 1.
  std::vector<std::unique_ptr<AbstractMinigameSave>> all;
  all.swap(records_);
  for (size_t i = all.size(); i-- > 0;) {
    std::unique_ptr<AbstractMinigameSave>& r = all[i];
    if (r->profileSlot == slot) continue;
    if (renumber && r->profileSlot > slot) --r->profileSlot;
    InsertRecord(std::move(r));
  }
  // Walked from the last, so put the survivors back in their first order.
  std::reverse(records_.begin(), records_.end());
}

void HOMMinigameSaveRegistry::ClearAll() {
  records_.clear();
}

void HOMMinigameSaveRegistry::Reset() {
  records_.clear();
  types_.clear();
}

bool HOMMinigameSaveRegistry::Write(util::AbstractFile& file) {
  // With no registered types nothing is written, not even the start word, and Read then reads
  // nothing.
  if (types_.empty()) return true;
  return WriteRecords(file, -1, true);
}

bool HOMMinigameSaveRegistry::WriteProfile(util::AbstractFile& file, int32_t slot) {
  return WriteRecords(file, slot, false);
}

bool HOMMinigameSaveRegistry::WriteRecords(util::AbstractFile& file, int32_t slot, bool withSlot) {
  std::vector<AbstractMinigameSave*> out;
  for (auto& r : records_) {
    // The list is gathered first so the count written matches the records that follow; a negative
    // slot takes records of every slot.
    if (r->writer && !r->pending && (slot < 0 || r->profileSlot == slot)) out.push_back(r.get());
  }
  // Layout: start word and count, then for each record the type name, the data name, the slot when
  // withSlot is set, the writer's bytes and the end word.
  if (!WriteSaveU32(file, kStartWord) || !WriteSaveU32(file, static_cast<uint32_t>(out.size())))
    return false;
  for (AbstractMinigameSave* r : out) {
    if (!WriteSaveText(file, r->typeName) || !WriteSaveText(file, r->dataName) ||
        (withSlot && !WriteSaveI32(file, r->profileSlot)) || !r->writer(file, r) ||
        !WriteSaveU32(file, kEndWord)) {
      return false;
    }
  }
  return true;
}

bool HOMMinigameSaveRegistry::Read(vfs::FileData& data) {
  records_.clear();
  if (types_.empty()) return true;
  return ReadRecords(data, -1);
}

bool HOMMinigameSaveRegistry::ReadProfile(vfs::FileData& data, int32_t slot) {
  // A negative slot is refused because ReadRecords would take it as a request to read each
  // record's slot from the data.
  if (slot < 0) return false;
  std::erase_if(records_, [slot](const auto& r) { return r->profileSlot == slot; });
  if (ReadRecords(data, slot)) return true;
  // A failed read drops any of the slot's records it had already inserted.
  std::erase_if(records_, [slot](const auto& r) { return r->profileSlot == slot; });
  return false;
}

bool HOMMinigameSaveRegistry::ReadRecords(vfs::FileData& data, int32_t slot) {
  uint32_t word = 0;
  if (!ReadSaveU32(data, word) || word != kStartWord) return false;
  uint32_t count = 0;
  if (!ReadSaveU32(data, count)) return false;
  // Without the slot number a record is four bytes shorter.
  if (!SaveCountFits(data, count, slot < 0 ? kMinRecordBytes : kMinRecordBytes - 4)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    std::string typeName;
    std::string dataName;
    // A profile read gives every record the requested slot; a full read overwrites it with the
    // stored one.
    int32_t recordSlot = slot;
    if (!ReadSaveText(data, typeName) || !ReadSaveText(data, dataName) ||
        (slot < 0 && !ReadSaveI32(data, recordSlot))) {
      return false;
    }
    // An unknown type ends the whole read: the block stores no payload length, so its bytes cannot
    // be passed over without its reader.
    auto it = types_.find(HashName(typeName, true));
    if (it == types_.end() || !it->second.creator) {
      VLOG(MSG_ERROR, "Unknown minigame save type " << typeName);
      return false;
    }
    std::unique_ptr<AbstractMinigameSave> record(
        it->second.creator(typeName, it->second.reader, it->second.writer));
    if (!record) return false;
    record->dataName = dataName;
    record->profileSlot = recordSlot;
    if (!record->reader || !record->reader(data, record.get())) return false;
    InsertRecord(std::move(record));
    // The end word is checked after the reader has taken its bytes, so a reader that takes too few
    // or too many fails here.
    if (!ReadSaveU32(data, word) || word != kEndWord) return false;
  }
  return true;
}

}  // namespace hom
