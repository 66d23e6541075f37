/*
 * Reads item and room records and answers group-membership questions for items.
 * ItemData::ReadRecord copies the item fields with their defaults, reads the keyword keys through
 * kKeywordKeys, parses IconType, and merges Group and MetaData into one list of group names.
 * RoomData keeps ordered_ beside the keyed records, listing the rooms in table order. ItemInfo's
 * group methods serve the ItemRecordView accessors from GroupNames.
 */
#include "hom/data/hom_data_items.h"

#include <memory>

#include "core/string_util.h"

namespace hom {

namespace {

using script::ReadBool;
using script::ReadFloat;
using script::ReadInt;
using script::ReadString;

std::string ReadItemText(const LuaPlus::LuaObject& entry, const char* key) {
  return ReadString(entry, key, "");
}

}  // namespace

// The order must match ItemKeyword: kKeywordKeys[kKeywordHint] is "Keyword_Hint", and it fills
// ItemKeywords[4].
const char* const ItemInfo::kKeywordKeys[kItemKeywordCount] = {
    "Keyword_Visible", "Keyword_Hide",    "Keyword_Done",      "Keyword_Delete", "Keyword_Hint",
    "Keyword_Unhint",  "Keyword_Sparkle", "Keyword_Unsparkle", "Keyword_Active"};

// Being static, it accepts a Find result without a prior check; a null record gives false, and
// both names are lowered before they are compared.
bool ItemInfo::IsInGroup(const ItemInfo* record, const std::string& group) {
  if (!record) return false;
  const std::string wanted = util::ToLower(group);
  for (const std::string& name : record->GroupNames) {
    if (util::ToLower(name) == wanted) return true;
  }
  return false;
}

std::string ItemInfo::GetGroupName(int index) const {
  // An index outside 0 to count-1 returns empty text instead of failing; for example, index 2 of
  // an item with two groups.
  if (index < 0 || static_cast<size_t>(index) >= GroupNames.size()) return std::string();
  return GroupNames[static_cast<size_t>(index)];
}

// --- Items ----------------------------------------------------------------------------------

ItemData& ItemData::Instance() {
  return DataTableInstance<ItemData>();
}

ItemData::ItemData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void ItemData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto r = std::make_unique<ItemInfo>();
  r->Name = ReadItemText(entry, "Name");
  r->Description = ReadItemText(entry, "Description");
  r->IsInventory = ReadBool(entry, "IsInventory", false);
  r->IsMultiItem = ReadBool(entry, "IsMultiItem", false);
  r->UseIndexedIcon = ReadBool(entry, "UseIndexedIcon", false);
  r->MaxQuantity = ReadInt(entry, "MaxQuantity", 1);
  r->ShowFindMessage = ReadBool(entry, "ShowFindMessage", false);
  r->IsGlowing = ReadBool(entry, "IsGlowing", false);
  r->ShowExplicitHint = ReadBool(entry, "ShowExplicitHint", false);
  r->ShowHint = ReadBool(entry, "ShowHint", false);
  r->IsVisible = ReadBool(entry, "IsVisible", false);
  r->IsActive = ReadBool(entry, "IsActive", false);
  r->ReuseQuantity = ReadInt(entry, "ReuseQuantity", 1);
  r->IsSparkling = ReadBool(entry, "IsSparkling", false);
  r->DisableGenericSound = ReadBool(entry, "DisableGenericSound", false);
  r->CombinationClickThru = ReadBool(entry, "CombinationClickThru", false);
  r->AddInventory = ReadItemText(entry, "AddInventory");
  r->Cursor = ReadItemText(entry, "Cursor");
  r->OnPickup = ReadItemText(entry, "OnPickup");
  r->OnUse = ReadItemText(entry, "OnUse");
  r->OnDiscard = ReadItemText(entry, "OnDiscard");
  r->OnDragAndDrop = ReadItemText(entry, "OnDragAndDrop");
  r->OnMinigameCorrect = ReadItemText(entry, "OnMinigameCorrect");
  r->OnMinigameWrong = ReadItemText(entry, "OnMinigameWrong");
  r->OnMinigameClick = ReadItemText(entry, "OnMinigameClick");
  r->CombineFailed = ReadItemText(entry, "CombineFailed");
  r->HintFX = ReadItemText(entry, "HintFX");
  r->SparkleFX = ReadItemText(entry, "SparkleFX");
  r->FlyInFX = ReadItemText(entry, "FlyInFX");
  r->GlowFX = ReadItemText(entry, "GlowFX");
  r->SelectedFX = ReadItemText(entry, "SelectedFX");
  r->Tooltip = ReadItemText(entry, "Tooltip");
  r->State = ReadItemText(entry, "State");
  r->Difficulty = ReadInt(entry, "Difficulty", 0);
  r->HintID = ReadItemText(entry, "HintID");
  r->Priority = ReadInt(entry, "Priority", -1);
  r->IconOffsetX = ReadFloat(entry, "IconOffsetX", 0.0f);
  r->IconOffsetY = ReadFloat(entry, "IconOffsetY", 0.0f);
  r->ClickTolerance = ReadFloat(entry, "ClickTolerance", 0.0f);
  // Each slot is read from the key at the same position, which keeps the text aligned with the
  // ItemKeyword positions.
  for (int k = 0; k < kItemKeywordCount; ++k) {
    r->ItemKeywords[k] = ReadItemText(entry, ItemInfo::kKeywordKeys[k]);
  }
  r->IconType = ParseIconType(ReadItemText(entry, "IconType"));

  // A full stop splits group names too.
  const std::string group = ReadItemText(entry, "Group");
  const std::string meta = ReadItemText(entry, "MetaData");
  // Group and MetaData are joined with a comma when both are given, and otherwise whichever exists
  // is used; Group "tools" with MetaData "metal.small" gives tools, metal and small.
  std::string groups = group;
  if (!group.empty() && !meta.empty()) {
    groups = group + "," + meta;
  } else if (group.empty()) {
    groups = meta;
  }
  if (!groups.empty()) r->GroupNames = util::Tokenize(groups, " ,.|", true, "");
  const std::string connections = ReadItemText(entry, "Connections");
  // Connections split the same way, with the semicolon as an extra separator.
  if (!connections.empty()) r->Connections = util::Tokenize(connections, " ,;.|", true, "");

  const std::string key = r->Name;
  AddRecord(key, std::move(r));
}

// --- Rooms ----------------------------------------------------------------------------------

RoomData& RoomData::Instance() {
  return DataTableInstance<RoomData>();
}

RoomData::RoomData() : HOMDataTable(kFile, kTable, false) {
  Load();
}

void RoomData::ReadRecord(const LuaPlus::LuaObject& entry) {
  auto r = std::make_unique<RoomInfo>();
  r->Name = ReadString(entry, "Name", "");
  r->File = ReadString(entry, "File", "");
  r->Layout = ReadString(entry, "Layout", "");
  r->OnLoad = ReadString(entry, "OnLoad", "");
  r->OnEnter = ReadString(entry, "OnEnter", "");
  r->Music = ReadString(entry, "Music", "");
  r->Ambient = ReadString(entry, "Ambient", "");
  r->Footstep = ReadString(entry, "Footstep", "");
  r->UnmanagedAssets = ReadBool(entry, "UnmanagedAssets", false);
  r->DisableGenericSound = ReadBool(entry, "DisableGenericSound", false);
  r->Localized = ReadBool(entry, "Localized", false);
  r->CanScroll = ReadBool(entry, "CanScroll", false);
  r->CanMouseScroll = ReadBool(entry, "CanMouseScroll", false);
  // These defaults equal the RoomInfo field defaults, so a missing key leaves the value as
  // constructed.
  r->ScrollSpeed = ReadFloat(entry, "ScrollSpeed", 1.5f);
  r->ScrollThreshold = ReadFloat(entry, "ScrollThreshold", 0.1f);
  const std::string key = r->Name;
  const RoomInfo* kept = r.get();
  // The pointer enters ordered_ only when AddRecord reports success, so a rejected record is
  // neither keyed nor listed.
  if (AddRecord(key, std::move(r))) ordered_.push_back(kept);
}

}  // namespace hom
