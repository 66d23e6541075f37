// The item table (infos/items.lua) and the room table (infos/room.lua).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hom/core/hom_records.h"
#include "hom/data/hom_data.h"

namespace hom {

// Positions in ItemInfo::ItemKeywords.
enum ItemKeyword : int32_t {
  // Each value is an index into ItemKeywords and kKeywordKeys, and kItemKeywordCount sizes both
  // arrays.
  kKeywordVisible = 0,
  kKeywordHide = 1,
  kKeywordDone = 2,
  kKeywordDelete = 3,
  kKeywordHint = 4,
  kKeywordUnhint = 5,
  kKeywordSparkle = 6,
  kKeywordUnsparkle = 7,
  kKeywordActive = 8,
  kItemKeywordCount = 9
};

// Item record that implements ItemRecordView, so code holding that view reads the name, groups and
// generic-sound flag without this type.
class ItemInfo : public ItemRecordView {
 public:
  // The Lua keys of ItemKeywords, in array order.
  static const char* const kKeywordKeys[kItemKeywordCount];

  // True when the record lists the group (letter case aside); false for no record.
  static bool IsInGroup(const ItemInfo* record, const std::string& group);

  const std::string& GetName() const override { return Name; }
  int GetGroupCount() const override { return static_cast<int>(GroupNames.size()); }
  std::string GetGroupName(int index) const override;
  bool DisablesGenericSound() const override { return DisableGenericSound; }

  std::string Name;
  std::string Description;
  bool IsInventory = false;
  bool IsMultiItem = false;
  bool UseIndexedIcon = false;
  // MaxQuantity and ReuseQuantity start at 1 and Priority at -1; ReadRecord passes these same
  // values as defaults, so a missing key leaves the field as constructed.
  int32_t MaxQuantity = 1;
  bool ShowFindMessage = false;
  bool IsGlowing = false;
  bool ShowHint = false;
  bool ShowExplicitHint = false;
  bool IsVisible = false;
  bool IsActive = false;
  int32_t ReuseQuantity = 1;
  bool IsSparkling = false;
  bool CombinationClickThru = false;
  bool DisableGenericSound = false;
  int32_t Priority = -1;
  float IconOffsetX = 0.0f;
  float IconOffsetY = 0.0f;
  float ClickTolerance = 0.0f;
  std::string AddInventory;
  std::string Cursor;
  std::string OnPickup;
  std::string OnUse;
  std::string OnDiscard;
  std::string OnDragAndDrop;
  std::string OnMinigameCorrect;
  std::string OnMinigameWrong;
  std::string OnMinigameClick;
  std::string CombineFailed;
  std::string HintFX;
  std::string SparkleFX;
  std::string FlyInFX;
  std::string GlowFX;
  std::string SelectedFX;
  std::string Tooltip;
  std::string State;
  int32_t Difficulty = 0;
  std::string HintID;
  // Indexed by ItemKeyword, with text read from the key at the same position in kKeywordKeys.
  std::string ItemKeywords[kItemKeywordCount];
  // Holds the value ParseIconType gives for the IconType text.
  int32_t IconType = 0;
  // Tokens from Group and MetaData together; IsInGroup compares them with letter case ignored.
  std::vector<std::string> GroupNames;
  std::vector<std::string> Connections;
};

class ItemData : public HOMDataTable<ItemInfo> {
 public:
  static constexpr const char* kFile = "infos/items.lua";
  static constexpr const char* kTable = "Items";
  static ItemData& Instance();
  ItemData();

 protected:
  void ReadRecord(const LuaPlus::LuaObject& entry) override;
};

// Room record; HintInfo::ChooseDesc compares its Name against hint room entries, letter case
// aside.
struct RoomInfo {
  std::string Name;
  std::string File;
  std::string Layout;
  std::string OnLoad;
  std::string OnEnter;
  std::string Music;
  std::string Ambient;
  std::string Footstep;
  bool UnmanagedAssets = false;
  bool DisableGenericSound = false;
  bool Localized = false;
  bool CanScroll = false;
  bool CanMouseScroll = false;
  float ScrollSpeed = 1.5f;
  float ScrollThreshold = 0.1f;
};

class RoomData : public HOMDataTable<RoomInfo> {
 public:
  static constexpr const char* kFile = "infos/room.lua";
  static constexpr const char* kTable = "Room";
  static RoomData& Instance();
  RoomData();
  // The records in the order of the table.
  const std::vector<const RoomInfo*>& Ordered() const { return ordered_; }

 protected:
  // ordered_ holds unowned pointers into the records, so it is emptied in this hook.
  void ClearExtra() override { ordered_.clear(); }
  void ReadRecord(const LuaPlus::LuaObject& entry) override;

 private:
  // Unowned pointers, in the order ReadRecord's AddRecord calls accepted them.
  std::vector<const RoomInfo*> ordered_;
};

}  // namespace hom
