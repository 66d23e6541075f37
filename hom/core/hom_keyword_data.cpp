/*
 * Keeps one keyword table, built on first use by running the keyword script in a Lua state. Its
 * Keywords array is copied into owned records in file order plus a hash map for Find, and the
 * state is then closed.
 */
#include "hom/core/hom_keyword_data.h"

#include "core/file_system.h"
#include "core/hash.h"
#include "script/script_runtime.h"

namespace hom {

namespace {
std::unique_ptr<KeywordData> g_homKeywordData;
}  // namespace

KeywordData& KeywordData::Instance() {
  if (!g_homKeywordData) {
    g_homKeywordData = std::make_unique<KeywordData>();
    g_homKeywordData->Load();
  }
  return *g_homKeywordData;
}

void KeywordData::ResetInstance() {
  g_homKeywordData.reset();
}

KeywordData::~KeywordData() = default;

void KeywordData::Load() {
  StateHolder::Load(kFileName);
  ReadState(state_);
  CloseState();
}

// Any earlier state is closed first. If no state can be created, ReadState returns at once and the
// table stays as it was.
void KeywordData::LoadBuffer(const vfs::FileData& file) {
  CloseState();
  state_ = script::CreateState(false);
  if (state_) script::RunScriptBuffer(state_, file);
  ReadState(state_);
  CloseState();
}

// Adds to what is already held without clearing it, so on a second read any name already present
// keeps its first values.
void KeywordData::ReadState(LuaPlus::LuaState* state) {
  if (!state) return;
  LuaPlus::LuaObject table = script::GetGlobal(state, "Keywords");
  if (!table.IsTable()) return;
  // Entries 1..n, up to the first hole.
  for (int i = 1;; ++i) {
    LuaPlus::LuaObject entry = table.RawGetByIndex(i);
    if (entry.IsNil()) break;
    // A non-table entry is skipped without ending the walk, and so is an entry with an empty Name.
    if (!entry.IsTable()) continue;
    auto info = std::make_unique<KeywordInfo>();
    info->Name = script::ReadString(entry, "Name", "");
    if (info->Name.empty()) continue;
    info->Level = script::ReadInt(entry, "Level", -1);
    info->Global = script::ReadBool(entry, "Global", false);
    const uint32_t key = HashName(info->Name, true);
    if (byName_.count(key)) continue;  // the first of a name stays
    byName_[key] = info.get();
    records_.push_back(std::move(info));
  }
}

const KeywordInfo* KeywordData::Find(const std::string& name) const {
  auto it = byName_.find(HashName(name, true));
  return it == byName_.end() ? nullptr : it->second;
}

}  // namespace hom
