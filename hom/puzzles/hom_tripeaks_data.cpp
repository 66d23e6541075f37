/*
 * Builds two tables from Lua files on first use: layouts keyed by lowercased name and round, and
 * flights keyed by lowercased name. Each constructor adds the table to the script data-holder
 * list, runs its file through StateHolder, copies the global table's entries and closes the state.
 * The destructor removes the table from that list again. Entries without a Name are dropped, and
 * missing fields take the defaults given here. ResetInstance empties the shared slot, so the next
 * Instance call builds the table and reads the file again.
 */
#include "hom/puzzles/hom_tripeaks_data.h"

#include "core/string_util.h"
#include "hom/data/hom_data.h"
#include "hom/puzzles/hom_tripeaks_card.h"
#include "script/script_runtime.h"

namespace {

// Runs fn(entry) for every table entry 1..n of the global.
template <typename Fn>
void ForEachTripeaksEntry(LuaPlus::LuaState* state, const char* global, Fn fn) {
  // A missing state or a global that is not a table visits nothing, which leaves the caller's
  // just-cleared records empty.
  if (!state) return;
  LuaPlus::LuaObject table = script::GetGlobal(state, global);
  if (!table.IsTable()) return;
  const int count = table.GetTableCount();
  // Only the array part 1..count is read; entries that are not tables are skipped.
  for (int i = 1; i <= count; ++i) {
    LuaPlus::LuaObject entry = table.RawGetByIndex(i);
    if (entry.IsTable()) fn(entry);
  }
}

}  // namespace

// ---- layouts -------------------------------------------------------------------------------

TripeaksData& TripeaksData::Instance() {
  return hom::DataTableInstance<TripeaksData>();
}

void TripeaksData::ResetInstance() {
  hom::DataTableSlot<TripeaksData>().reset();
}

TripeaksData::TripeaksData() {
  script::DataHolderList::Instance().Add(this);
  // Tile kinds are registered before any board can name them. Because Register does not replace,
  // building the table again after a reset is harmless.
  RegisterTripeaksTileKinds();
  StateHolder::Load(kFile);
  if (HasState()) LoadFromState(GetState());
  CloseState();
}

TripeaksData::~TripeaksData() {
  script::DataHolderList::Instance().Remove(this);
}

// Example: Key("Garden", 2) gives "garden_2".
std::string TripeaksData::Key(const std::string& name, int32_t round) {
  return util::ToLower(name + "_" + std::to_string(round));
}

const TripeaksInfo* TripeaksData::Find(const std::string& name, int32_t round) const {
  auto it = records_.find(Key(name, round));
  return it == records_.end() ? nullptr : it->second.get();
}

void TripeaksData::LoadFromState(LuaPlus::LuaState* state) {
  records_.clear();
  ForEachTripeaksEntry(state, "Tripeaks", [this](const LuaPlus::LuaObject& e) {
    auto info = std::make_unique<TripeaksInfo>();
    info->Name = script::ReadString(e, "Name", "");
    info->Round = script::ReadInt(e, "Round", 1);
    info->File = script::ReadString(e, "File", "");
    info->BGScene = script::ReadString(e, "BGScene", "");
    info->Layer = script::ReadInt(e, "Layer", -1);
    info->DeckC = script::ReadInt(e, "DeckC", 1);
    info->PileC = script::ReadInt(e, "PileC", 1);
    info->CardBack = script::ReadString(e, "CardBack", "");
    info->CardFace = script::ReadString(e, "CardFace", "");
    info->CardShadow = script::ReadString(e, "CardShadow", "");
    info->CardSelection = script::ReadString(e, "CardSelection", "");
    info->ShadowX = script::ReadFloat(e, "ShadowX", 5.0f);
    info->ShadowY = script::ReadFloat(e, "ShadowY", 5.0f);
    info->DeckOffsetX = script::ReadInt(e, "DeckOffsetX", 0);
    info->DeckOffsetY = script::ReadInt(e, "DeckOffsetY", 0);
    info->PileOffsetX = script::ReadInt(e, "PileOffsetX", 0);
    info->PileOffsetY = script::ReadInt(e, "PileOffsetY", 0);
    info->PileSpacing = script::ReadInt(e, "PileSpacing", 1);
    // A nameless entry is read in full and then dropped.
    if (info->Name.empty()) return;
    // The first record with a key wins.
    records_.emplace(Key(info->Name, info->Round), std::move(info));
  });
}

// ---- flights -------------------------------------------------------------------------------

TripeaksAnimData& TripeaksAnimData::Instance() {
  return hom::DataTableInstance<TripeaksAnimData>();
}

void TripeaksAnimData::ResetInstance() {
  hom::DataTableSlot<TripeaksAnimData>().reset();
}

TripeaksAnimData::TripeaksAnimData() {
  script::DataHolderList::Instance().Add(this);
  StateHolder::Load(kFile);
  if (HasState()) LoadFromState(GetState());
  CloseState();
}

TripeaksAnimData::~TripeaksAnimData() {
  script::DataHolderList::Instance().Remove(this);
}

const TripeaksAnim* TripeaksAnimData::Find(const std::string& name) const {
  auto it = records_.find(util::ToLower(name));
  return it == records_.end() ? nullptr : it->second.get();
}

void TripeaksAnimData::LoadFromState(LuaPlus::LuaState* state) {
  records_.clear();
  ForEachTripeaksEntry(state, "Anim", [this](const LuaPlus::LuaObject& e) {
    auto anim = std::make_unique<TripeaksAnim>();
    anim->Name = script::ReadString(e, "Name", "");
    // A missing Duration defaults to 1, so a flight always has some length.
    anim->Duration = script::ReadFloat(e, "Duration", 1.0f);
    anim->Delay = script::ReadFloat(e, "Delay", 0.0f);
    anim->RotateC = script::ReadInt(e, "RotateC", 0);
    anim->RenderDelay = script::ReadBool(e, "RenderDelay", false);
    if (anim->Name.empty()) return;
    // emplace keeps the first record under a name; later duplicates are ignored.
    records_.emplace(util::ToLower(anim->Name), std::move(anim));
  });
}
