/*
 * Owns item state records in insertion order and maps each key's hash to its record for lookups.
 * Write emits the magic, the record count, then per record three texts, six flag bytes, three
 * floats and a length-prefixed state. Read checks the magic before clearing, then adds records one
 * by one through Insert. Current picks the profile's store or the shared fallback.
 */
#include "hom/core/hom_item_state_store.h"

#include <cstring>

#include "core/file.h"
#include "core/file_system.h"
#include "core/hash.h"
#include "core/log.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_profile_data.h"
#include "hom/core/hom_save_io.h"

namespace hom {

HOMItemStateStore::~HOMItemStateStore() = default;

// Without a current profile, or with one whose store pointer is null, callers get the fallback, so
// their changes land there.
HOMItemStateStore& HOMItemStateStore::Current() {
  HOMProfile* profile = HOMProfileData::Instance().GetCurrent();
  if (profile && profile->GetItemStates()) return *profile->GetItemStates();
  return Fallback();
}

HOMItemStateStore& HOMItemStateStore::Fallback() {
  static HOMItemStateStore fallback;
  return fallback;
}

// Keys are compared only by hash, so a second key with an equal hash is refused and the store is
// left unchanged. The map holds raw pointers to heap records, so they stay valid when the vector
// grows.
bool HOMItemStateStore::Insert(const ItemStateRecord& record) {
  const uint32_t key = HashName(record.key, true);
  if (byKey_.count(key)) return false;
  records_.push_back(std::make_unique<ItemStateRecord>(record));
  byKey_[key] = records_.back().get();
  return true;
}

const ItemStateRecord* HOMItemStateStore::Find(const std::string& key) const {
  auto it = byKey_.find(HashName(key, true));
  return it == byKey_.end() ? nullptr : it->second;
}

ItemStateRecord* HOMItemStateStore::FindMutable(const std::string& key) {
  auto it = byKey_.find(HashName(key, true));
  return it == byKey_.end() ? nullptr : it->second;
}

bool HOMItemStateStore::Erase(const std::string& key) {
  auto it = byKey_.find(HashName(key, true));
  if (it == byKey_.end()) return false;
  ItemStateRecord* record = it->second;
  byKey_.erase(it);
  // Linear scan that drops the owned record after its map entry has gone; the other records keep
  // their order.
  for (auto r = records_.begin(); r != records_.end(); ++r) {
    if (r->get() == record) {
      records_.erase(r);
      break;
    }
  }
  return true;
}

void HOMItemStateStore::SaveIfParanoid() {
  if (SaveLevel < kSaveLevelParanoid) return;
  if (GameRMS* rms = GameRMS::Instance()) rms->Save();
}

void HOMItemStateStore::ClearRecords() {
  byKey_.clear();
  records_.clear();
}

bool HOMItemStateStore::Write(util::AbstractFile& file) {
  if (!WriteSaveU32(file, kMagic) || !WriteSaveI32(file, static_cast<int32_t>(records_.size())))
    return false;
  for (const auto& r : records_) {
    if (!WriteSaveText(file, r->key) || !WriteSaveText(file, r->room) ||
        !WriteSaveText(file, r->cursor)) {
      return false;
    }
    for (bool f : r->flags) {
      if (!WriteSaveU8(file, f ? 1 : 0)) return false;
    }
    if (!WriteSaveF32(file, r->x) || !WriteSaveF32(file, r->y) ||
        !WriteSaveF32(file, r->rotation)) {
      return false;
    }
    // The length byte counts the zero too, so 254 text bytes is the most it can hold.
    std::string state = FitSaveText(r->state, kMaxStateBytes);
    if (state.size() < r->state.size() && r->state.find('\0') == std::string::npos) {
      VLOG(MSG_WARNING, "Save text cut to " << state.size() << " bytes: " << r->state);
    }
    // The length byte counts the terminating zero that c_str supplies: a state "open" writes 5 and
    // the bytes o, p, e, n, 0. An empty state writes a lone 0.
    const uint8_t s = state.empty() ? 0 : static_cast<uint8_t>(state.size() + 1);
    if (!WriteSaveU8(file, s)) return false;
    if (s > 0 && !file.Write(state.c_str(), s)) return false;
  }
  return true;
}

bool HOMItemStateStore::ReadRecord(vfs::FileData& file) {
  ItemStateRecord r;
  // Each text ends within its field, whatever the bytes after it.
  if (!ReadSaveText(file, r.key) || !ReadSaveText(file, r.room) || !ReadSaveText(file, r.cursor)) {
    return false;
  }
  for (bool& f : r.flags) {
    uint8_t b = 0;
    if (!ReadSaveU8(file, b)) return false;
    // Only bytes 1 to 127 read as set; 0 and 128 to 255 read as clear, while Write emits only 0 or
    // 1.
    f = b >= 1 && b <= 127;
  }
  uint8_t s = 0;
  if (!ReadSaveF32(file, r.x) || !ReadSaveF32(file, r.y) || !ReadSaveF32(file, r.rotation) ||
      !ReadSaveU8(file, s)) {
    return false;
  }
  if (s > 0) {
    char state[256];
    if (!ReadSaveBytes(file, state, s)) return false;
    // s is at most 255, so it fits the buffer. strnlen stops at the first zero, so "open" read
    // with length 5 gives four characters.
    r.state.assign(state, strnlen(state, s));
  }
  Insert(r);  // a key seen again is skipped
  return true;
}

bool HOMItemStateStore::Read(vfs::FileData& file) {
  uint32_t magic = 0;
  if (!ReadSaveU32(file, magic)) {
    VLOG(MSG_ERROR, "Item state block: no magic");
    return false;
  }
  if (magic != kMagic) {
    VLOG(MSG_ERROR, "Item state block: wrong magic " << magic);
    return false;
  }
  // Cleared only after the magic matches, so a block of another kind leaves the current records
  // untouched.
  ClearRecords();
  int32_t count = 0;
  if (!ReadSaveI32(file, count)) {
    VLOG(MSG_ERROR, "Item state block: no record count");
    return false;
  }
  // A zero or negative count leaves the store empty and still succeeds.
  if (count < 1) return true;
  // Each record takes at least kMinRecordBytes or fails the read, so a damaged count ends
  // at the data's end; the records before the damage stay.
  for (int32_t i = 0; i < count; ++i) {
    if (!ReadRecord(file)) {
      VLOG(MSG_ERROR, "Item state block: record " << i << " of " << count << " is cut short");
      return false;
    }
  }
  return true;
}

}  // namespace hom
