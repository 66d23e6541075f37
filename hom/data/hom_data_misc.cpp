/*
 * Loads four Lua tables into keyed records: help pages, story summaries, minigame transitions and
 * ambient sound sets. Three of them are read entry by entry through ReadRecord. The help table
 * overrides ReadGlobal instead, walking the whole table so that each page's position can be
 * stored. Help also keeps a file-order list of raw pointers into its pages, plus an owning list
 * for pages whose title was already taken, and ClearExtra empties both together. Story summaries
 * merge all entries of one name into a single record.
 */
#include "hom/data/hom_data_misc.h"

namespace hom {

namespace {

std::string ReadMiscText(const LuaPlus::LuaObject& entry, const char* key) {
  return script::ReadString(entry, key, "");
}

}  // namespace

// --- Help -----------------------------------------------------------------------------------

HelpData& HelpData::Instance() {
  return DataTableInstance<HelpData>();
}

HelpData::HelpData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void HelpData::ClearExtra() {
  // pages_ points into records_ and unkeyed_, so it is emptied along with unkeyed_ and keeps no
  // pointer to a freed page.
  pages_.clear();
  unkeyed_.clear();
}

void HelpData::ReadGlobal(const LuaPlus::LuaObject& table) {
  ForEachTableEntry(table, [this](const LuaPlus::LuaObject& entry, int position) {
    auto r = std::make_unique<HelpInfo>();
    r->Text = ReadMiscText(entry, "Text");
    r->Title = ReadMiscText(entry, "Title");
    r->Image = ReadMiscText(entry, "Image");
    // Positions arrive from 1, so the first entry gets Index 0. An untitled entry is skipped after
    // its position has been counted, so Index can have gaps, for example 0 then 2.
    r->Index = position - 1;
    if (r->Title.empty()) return;
    // The pointer stays valid whichever owner ends up holding the page, because moving a
    // unique_ptr does not move the page itself.
    pages_.push_back(r.get());
    const std::string key = r->Title;
    // On a taken title Add leaves r intact, so the page goes to unkeyed_. Find on that title then
    // yields the earlier page, while Pages still lists both.
    if (!records_.Add(key, std::move(r))) unkeyed_.push_back(std::move(r));
  });
}

// --- Story summaries ------------------------------------------------------------------------

StorySummaryData& StorySummaryData::Instance() {
  return DataTableInstance<StorySummaryData>();
}

StorySummaryData::StorySummaryData() : HOMDataTable(kFile, kTable, true) {
  Load();
}

void StorySummaryData::ReadRecord(const LuaPlus::LuaObject& entry) {
  const std::string name = ReadMiscText(entry, "Name");
  if (name.empty()) return;
  // Entries sharing a Name fold into one record. Image and Title come from the first such entry
  // only, and every entry, the first included, appends its Text, even an empty one. Three "intro"
  // entries therefore give one record with three texts.
  StorySummaryInfo* record = Find(name);
  if (!record) {
    auto made = std::make_unique<StorySummaryInfo>();
    made->Name = name;
    made->Image = ReadMiscText(entry, "Image");
    made->Title = ReadMiscText(entry, "Title");
    record = made.get();
    records_.Add(name, std::move(made));
  }
  record->Texts.push_back(ReadMiscText(entry, "Text"));
}

// --- Minigame transitions -------------------------------------------------------------------

MinigameTransitionData& MinigameTransitionData::Instance() {
  return DataTableInstance<MinigameTransitionData>();
}

MinigameTransitionData::MinigameTransitionData() : HOMDataTable(kFile, kTable, true) {
  Load();
}

void MinigameTransitionData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto r = std::make_unique<MinigameTransitionInfo>();
  r->From = ReadMiscText(entry, "From");
  r->To = ReadMiscText(entry, "To");
  r->StartAnim = ReadMiscText(entry, "StartAnim");
  r->CloseAnim = ReadMiscText(entry, "CloseAnim");
  r->ForceClose = script::ReadBool(entry, "ForceClose", false);
  if (r->From.empty() || r->To.empty()) return;
  // The key is From followed directly by To: "Hall" and "Attic" give "HallAttic".
  const std::string key = r->From + r->To;
  AddRecord(key, std::move(r));
}

// --- Ambient sounds -------------------------------------------------------------------------

AmbientSFXData& AmbientSFXData::Instance() {
  return DataTableInstance<AmbientSFXData>();
}

AmbientSFXData::AmbientSFXData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void AmbientSFXData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto r = std::make_unique<AmbientSFXInfo>();
  r->Name = ReadMiscText(entry, "Name");
  r->AmbientLoop = ReadMiscText(entry, "AmbientLoop");
  r->Footstep = ReadMiscText(entry, "Footstep");
  r->FootstepC = script::ReadInt(entry, "FootstepC", 0);
  r->FootstepInterval = script::ReadFloat(entry, "FootstepInterval", 0.0f);
  r->IntervalMin = script::ReadFloat(entry, "IntervalMin", 5.0f);
  r->IntervalMax = script::ReadFloat(entry, "IntervalMax", 10.0f);
  // Gaps in the numbering are skipped; the sounds are packed from the first entry.
  for (int k = 1; k <= AmbientSFXInfo::kMaxSFX; ++k) {
    const std::string sfx = ReadMiscText(entry, ("SFX_" + std::to_string(k)).c_str());
    // For example, SFX_1 "wind" and SFX_4 "owl" give SFX[0] "wind", SFX[1] "owl" and SFXCount 2.
    // SFXCount cannot exceed kMaxSFX, because the loop runs only kMaxSFX times.
    if (!sfx.empty()) r->SFX[r->SFXCount++] = sfx;
  }
  // Unlike the other readers here, there is no empty-name check; the name goes to AddRecord
  // exactly as read.
  const std::string key = r->Name;
  AddRecord(key, std::move(r));
}

}  // namespace hom
