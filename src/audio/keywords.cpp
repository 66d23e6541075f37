#include "audio/keywords.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/file.h"
#include "core/file_system.h"
#include "core/game_rms.h"
#include "core/log.h"

namespace {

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

}  // namespace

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

int32_t Keywords::SetValue(const std::string& name, bool local, int32_t value, bool add) {
  KeywordSet* set = local ? GetLocalSet() : &global_;
  if (!set) return 0;
  KEYWORD_DATA* record = set->Find(name);
  if (!record) {
    auto made = std::make_unique<KEYWORD_DATA>();
    made->name = name;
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

int32_t Keywords::GetValue(const std::string& name, bool local, bool global) const {
  if (local) {
    if (const KEYWORD_DATA* record = Find(name, true)) return record->value;
  }
  if (global) {
    if (const KEYWORD_DATA* record = Find(name, false)) return record->value;
  }
  return 0;
}

bool Keywords::Test(const std::string& name, bool local, bool global) const {
  if (name.empty()) return false;
  if (name[0] == '!') return GetValue(name.substr(1), local, global) < 1;
  return GetValue(name, local, global) > 0;
}

bool Keywords::TestAtLeast(const std::string& name, int32_t threshold, bool local,
                           bool global) const {
  if (name.empty()) return false;
  if (name[0] == '!') return GetValue(name.substr(1), local, global) < threshold;
  return GetValue(name, local, global) >= threshold;
}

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
    const std::string key = record->name;
    set.Add(key, std::move(record));
  }
  return true;
}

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

bool Keywords::SaveSet(util::AbstractFile& file, const KeywordSet& set) {
  const uint32_t count = static_cast<uint32_t>(set.Size());
  if (!util::WriteSaveU32(file, count)) return false;
  uint32_t written = 0;
  for (const auto& entry : set) {
    if (!util::WriteSaveText(file, entry.second->name) ||
        !util::WriteSaveU32(file, static_cast<uint32_t>(entry.second->value))) {
      return false;
    }
    ++written;
  }
  return written == count;
}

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
