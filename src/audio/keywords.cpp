/*
 * Keeps keyword records in a global set and one set per profile slot, all stamped from one order
 * counter so that saving keeps creation order. SetValue creates or updates records, while
 * GetValue, Test and TestAtLeast read the current profile's set before the global one. Save writes
 * a start tag, the global set, the profile count, the seven profile sets and an end tag, and Load
 * reads exactly that layout. Only when Load fails does LoadMending search for an end tag and work
 * out where each set must start.
 */
#include "audio/keywords.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "core/file.h"
#include "core/file_system.h"
#include "core/game_rms.h"
#include "core/log.h"
#include "platform/kernel/byte_reader.h"

namespace {

// Pads the text to 75 characters so banner lines match the 75-character rulers in Dump; longer
// text comes back unchanged.
std::string KeywordBanner(const std::string& text) {
  std::string line = text;
  if (line.size() < 75) line.append(75 - line.size(), ' ');
  return line;
}

void KeywordDumpSet(const Keywords::KeywordSet& set) {
  for (const auto& entry : set) {
    VLOG(MSG_COMMENT, "   -> " << entry.second->name << "   :: " << entry.second->value);
  }
}

// Main thread only, like the sets.
uint64_t g_nextKeywordOrder = 0;

}  // namespace

// Gives -1 both when the save store has no instance and when its current profile lies outside
// 0..6, such as 7; callers read -1 as having no local set.
int Keywords::LocalIndex() {
  const GameRMS* rms = GameRMS::Instance();
  const int index = rms ? rms->GetRecord().currentProfile : -1;
  return index >= 0 && index < kProfileCount ? index : -1;
}

Keywords::KeywordSet* Keywords::GetLocalSet() {
  const int index = LocalIndex();
  return index >= 0 ? &profiles_[index] : nullptr;
}

const Keywords::KeywordSet* Keywords::GetLocalSet() const {
  const int index = LocalIndex();
  return index >= 0 ? &profiles_[index] : nullptr;
}

// An unknown name first gets a fresh record stamped with the next order, so add on a new name
// starts from 0. Adding 2 to a missing name stores 2, and adding 2 to a stored 3 stores 5.
int32_t Keywords::SetValue(const std::string& name, bool local, int32_t value, bool add) {
  KeywordSet* set = local ? GetLocalSet() : &global_;
  if (!set) return 0;
  KEYWORD_DATA* record = set->Find(name);
  if (!record) {
    auto made = std::make_unique<KEYWORD_DATA>();
    made->name = name;
    made->order = ++g_nextKeywordOrder;
    record = made.get();
    set->Add(name, std::move(made));
  }
  record->value = add ? record->value + value : value;
  return record->value;
}

Keywords::KEYWORD_DATA* Keywords::Find(const std::string& name, bool local) const {
  const KeywordSet* set = local ? GetLocalSet() : &global_;
  return set ? set->Find(name) : nullptr;
}

// The local set wins when both are asked for and both hold the name; a name in neither reads as 0,
// the same as a stored 0.
int32_t Keywords::GetValue(const std::string& name, bool local, bool global) const {
  if (local) {
    if (const KEYWORD_DATA* record = Find(name, true)) return record->value;
  }
  if (global) {
    if (const KEYWORD_DATA* record = Find(name, false)) return record->value;
  }
  return 0;
}

// A missing name counts as 0, so "!done" is true when done is absent or holds 0 or less, and false
// once it holds 1 or more.
bool Keywords::Test(const std::string& name, bool local, bool global) const {
  if (name.empty()) return false;
  if (name[0] == '!') return GetValue(name.substr(1), local, global) < 1;
  return GetValue(name, local, global) > 0;
}

// With threshold 3 and a stored 2, the plain name tests false and "!name" tests true; an absent
// name tests as 0.
bool Keywords::TestAtLeast(const std::string& name, int32_t threshold, bool local,
                           bool global) const {
  if (name.empty()) return false;
  if (name[0] == '!') return GetValue(name.substr(1), local, global) < threshold;
  return GetValue(name, local, global) >= threshold;
}

// allProfiles only matters together with local: it removes the name from every slot rather than
// only the current one, and it works without a current profile.
void Keywords::Remove(const std::string& name, bool local, bool global, bool allProfiles) {
  if (local) {
    if (allProfiles) {
      for (KeywordSet& set : profiles_) set.Remove(name);
    } else if (KeywordSet* set = GetLocalSet()) {
      set->Remove(name);
    }
  }
  if (global) global_.Remove(name);
}

void Keywords::ClearProfile(int index) {
  if (index >= 0 && index < kProfileCount) profiles_[index].Clear();
}

// Deleting slot 2 empties it, then moves slot 3's records into 2, slot 4's into 3 and so on,
// leaving slot 6 empty. Each record is taken out under its key and added to the lower slot, so its
// order stamp goes with it.
void Keywords::DeleteProfile(int index) {
  if (index < 0 || index >= kProfileCount) return;
  profiles_[index].Clear();
  for (int j = index + 1; j < kProfileCount; ++j) {
    KeywordSet& from = profiles_[j];
    KeywordSet& to = profiles_[j - 1];
    while (!from.Empty()) {
      const uint32_t key = from.begin()->first;
      to.AddKey(key, from.RemoveKey(key));
    }
  }
}

void Keywords::ClearAll() {
  global_.Clear();
  for (KeywordSet& set : profiles_) set.Clear();
}

// The count is checked with SaveCountFits against kRecordBytes per record before any record is
// read. Records are stamped in file order, so a later SaveSet writes them back in the same order.
// A failure part way leaves the records already added in the set.
bool Keywords::LoadSet(vfs::FileData& file, KeywordSet& set) {
  uint32_t count = 0;
  if (!util::ReadSaveU32(file, count) || !util::SaveCountFits(file, count, kRecordBytes)) {
    return false;
  }
  for (uint32_t i = 0; i < count; ++i) {
    std::string name;
    uint32_t value = 0;
    if (!util::ReadSaveText(file, name) || !util::ReadSaveU32(file, value)) return false;
    auto record = std::make_unique<KEYWORD_DATA>();
    record->name = std::move(name);
    record->value = static_cast<int32_t>(value);
    record->order = ++g_nextKeywordOrder;
    const std::string key = record->name;
    set.Add(key, std::move(record));
  }
  return true;
}

// A wrong start tag clears nothing. Once the tag matches, every set is cleared, so a later failure
// leaves only what was read so far. The profile count must equal kProfileCount exactly.
bool Keywords::Load(vfs::FileData& file) {
  uint32_t tag = 0;
  if (!util::ReadSaveU32(file, tag) || tag != kStartTag) return false;
  ClearAll();
  if (!LoadSet(file, global_)) return false;
  uint32_t profiles = 0;
  if (!util::ReadSaveU32(file, profiles) || profiles != kProfileCount) return false;
  for (KeywordSet& set : profiles_) {
    if (!LoadSet(file, set)) return false;
  }
  return util::ReadSaveU32(file, tag) && tag == kEndTag;
}

// The layout walked below has the start tag at start and the global count at start + 4. The
// count's records of kRecordBytes each follow, then the profile count word, then each profile set
// as a count and its records. start is taken before Load moves the position.
bool Keywords::LoadMending(vfs::FileData& file, std::vector<int>* lost) {
  const uint32_t start = file.position;
  if (Load(file)) return true;
  ClearAll();
  if (!file.data || start > file.size) return false;
  constexpr int kSets = kProfileCount + 1;
  const uint8_t* data = file.data;
  const uint32_t size = file.size;
  auto word = [data, size](uint64_t at, uint32_t* out) {
    return at + 4 <= size && platform::ReadU32At(data, size, static_cast<size_t>(at), out);
  };
  // Walks the sets from set k at position at; the position behind the last one, or 0.
  auto walk = [&word](int k, uint64_t at) -> uint64_t {
    for (; k < kSets; ++k) {
      if (k == 1) at += 4;  // the profile count between the global set and the first profile
      uint32_t count = 0;
      if (!word(at, &count)) return 0;
      at += 4 + static_cast<uint64_t>(count) * kRecordBytes;
    }
    return at;
  };
  uint8_t endWord[4];
  // The end tag laid out as it is written, so std::search can find it in the raw bytes.
  platform::byte_detail::StoreLE(endWord, 4, kEndTag);
  const uint8_t* from = data + std::min<uint32_t>(start + 4, size);
  // A few end words are tried: a save holds one per keyword block.
  for (int tries = 0; tries < 16; ++tries) {
    const uint8_t* hit = std::search(from, data + size, endWord, endWord + 4);
    if (hit == data + size) return false;
    const uint64_t end = static_cast<uint64_t>(hit - data);
    // Searching again from one byte further on lets the next try find a later end word.
    from = hit + 1;
    // The sets' starts as written, up to the first that does not fit; then the one damaged
    // count whose value makes the sets behind it end at this end word.
    uint64_t starts[kSets] = {};
    uint64_t at = start + 4;
    // broken stays kSets while every count fits; otherwise it is the first set whose count word is
    // unreadable or runs past this end word.
    int broken = kSets;
    for (int k = 0; k < kSets; ++k) {
      if (k == 1) at += 4;
      starts[k] = at;
      uint32_t count = 0;
      if (!word(at, &count)) {
        broken = k;
        break;
      }
      at += 4 + static_cast<uint64_t>(count) * kRecordBytes;
      if (at > end) {
        broken = k;
        break;
      }
    }
    // Every record of a layout must hold a name as it is written, or zeros in a name field
    // could pass for counts.
    auto written = [&file](uint64_t first, uint64_t n) {
      for (uint64_t r = 0; r < n; ++r) {
        if (!util::SaveTextLooksWritten(file, first + r * kRecordBytes, false)) return false;
      }
      return true;
    };
    auto sets = [&word, &written](const uint64_t* laid, int skip) {
      for (int k = 0; k < kSets; ++k) {
        uint32_t count = 0;
        if (k != skip && (!word(laid[k], &count) || !written(laid[k] + 4, count))) return false;
      }
      return true;
    };
    int damaged = -1;
    if (broken == kSets && at == end && sets(starts, -1)) {
      damaged = kSets;  // every count fits: a word around them was damaged
    } else {
      // Each set up to the broken one is tried as the damaged one, with every count c that fits
      // before the end word. If the global count reads far too large, broken is 0 and only d = 0
      // is tried, with c = 0, 1, 2 and so on, until the seven profile sets walked from start + 8 +
      // c * kRecordBytes end exactly at end.
      for (int d = 0; d < kSets && d <= broken && damaged < 0; ++d) {
        const uint64_t room = end > starts[d] + 4 ? end - starts[d] - 4 : 0;
        for (uint64_t c = 0; c * kRecordBytes <= room; ++c) {
          if (walk(d + 1, starts[d] + 4 + c * kRecordBytes) != end) continue;
          // The sets behind it start where the found count puts them.
          uint64_t laid[kSets];
          std::copy(std::begin(starts), std::end(starts), std::begin(laid));
          uint64_t next = starts[d] + 4 + c * kRecordBytes;
          for (int k = d + 1; k < kSets; ++k) {
            if (k == 1) next += 4;
            laid[k] = next;
            uint32_t count = 0;
            // walk has just read each of these words for this same c, so these reads succeed.
            word(next, &count);
            next += 4 + static_cast<uint64_t>(count) * kRecordBytes;
          }
          if (!sets(laid, d) || !written(starts[d] + 4, c)) continue;
          damaged = d;
          std::copy(std::begin(laid), std::end(laid), std::begin(starts));
          break;
        }
      }
    }
    // No layout fits this end word, so the next occurrence of it is tried.
    if (damaged < 0) continue;
    bool read = true;
    // The damaged set is skipped and stays empty from ClearAll; every other set is read from its
    // found start.
    for (int k = 0; k < kSets && read; ++k) {
      if (k == damaged) continue;
      file.position = static_cast<uint32_t>(starts[k]);
      KeywordSet& set = k == 0 ? global_ : profiles_[static_cast<size_t>(k - 1)];
      read = LoadSet(file, set);
    }
    // A set that still does not read drops everything this try loaded before moving on to the next
    // end word.
    if (!read) {
      ClearAll();
      continue;
    }
    // lost gets 0 for the global set or 1 to 7 for a profile; when damaged is kSets, every set was
    // read and nothing is lost. Reading goes on after the end word.
    if (damaged < kSets && lost) lost->push_back(damaged);
    file.position = static_cast<uint32_t>(end + 4);
    VLOG(MSG_ERROR, "Keywords read again around a damaged part of their block"
                        << (damaged < kSets ? "; one set starts afresh" : ""));
    return true;
  }
  return false;
}

bool Keywords::SaveSet(util::AbstractFile& file, const KeywordSet& set) {
  const uint32_t count = static_cast<uint32_t>(set.Size());
  // Any write failure returns false at once, leaving the set partly written.
  if (!util::WriteSaveU32(file, count)) return false;
  // The set's own order follows its hashes; the records go in the order they were made.
  std::vector<const KEYWORD_DATA*> records;
  records.reserve(set.Size());
  for (const auto& entry : set) records.push_back(entry.second.get());
  std::sort(records.begin(), records.end(),
            [](const KEYWORD_DATA* a, const KEYWORD_DATA* b) { return a->order < b->order; });
  uint32_t written = 0;
  for (const KEYWORD_DATA* record : records) {
    if (!util::WriteSaveText(file, record->name) ||
        !util::WriteSaveU32(file, static_cast<uint32_t>(record->value))) {
      return false;
    }
    ++written;
  }
  return written == count;
}

// Writes the layout that Load reads and LoadMending walks; the profile count written is always
// kProfileCount.
bool Keywords::Save(util::AbstractFile& file) const {
  if (!util::WriteSaveU32(file, kStartTag)) return false;
  if (!SaveSet(file, global_)) return false;
  if (!util::WriteSaveU32(file, kProfileCount)) return false;
  for (const KeywordSet& set : profiles_) {
    if (!SaveSet(file, set)) return false;
  }
  return util::WriteSaveU32(file, kEndTag);
}

void Keywords::Dump() const {
  VLOG(MSG_COMMENT, std::string(75, '='));
  VLOG(MSG_COMMENT, KeywordBanner("= START LOGGING KEYWORDS"));
  VLOG(MSG_COMMENT, std::string(75, '-'));
  VLOG(MSG_COMMENT, " ");
  VLOG(MSG_COMMENT, "GLOBAL KEYWORDS:");
  KeywordDumpSet(global_);
  if (const KeywordSet* local = GetLocalSet()) {
    VLOG(MSG_COMMENT, " ");
    VLOG(MSG_COMMENT, "LOCAL KEYWORDS:");
    KeywordDumpSet(*local);
  }
  VLOG(MSG_COMMENT, " ");
  VLOG(MSG_COMMENT, std::string(75, '-'));
  VLOG(MSG_COMMENT, KeywordBanner("= END LOGGING KEYWORDS"));
  VLOG(MSG_COMMENT, std::string(75, '='));
}
