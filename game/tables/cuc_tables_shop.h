// The shop tables of "infos/": shops, the items that stand in a shop room and can be bought,
// the special items met in games and the match-3 wells. Same frame as the game tables.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/tables/cuc_tables.h"

// --- Shops ------------------------------------------------------------------------------------

struct CucShopInfo {
  std::string Name;
  std::string Room;
  std::string Unlock;
  std::string MusicSet;
};

class CucShopData : public CucDataTable<CucShopInfo> {
 public:
  static constexpr const char* kFile = "infos/shop.lua";
  static constexpr const char* kTable = "Shop";
  static CucShopData& Instance();

  CucShopData() : CucDataTable(kFile, kTable) {}

  const std::vector<CucShopInfo*>& Ordered() const { return ordered_; }

 protected:
  void ClearExtra() override { ordered_.clear(); }
  void ReadEntry(const LuaPlus::LuaObject& entry, int position) override;

 private:
  std::vector<CucShopInfo*> ordered_;
};

// --- Shop items -------------------------------------------------------------------------------

struct CucShopItemInfo {
  std::string Name;
  std::string Group;
  std::string Shop;
  std::string Unlock;
  std::string Purchase;
  int32_t Cost = 0;
  bool IsUnique = false;
  std::string RevealFX;
  std::string Minigame;
};

class CucShopItemData : public CucDataTable<CucShopItemInfo> {
 public:
  static constexpr const char* kFile = "infos/shopitems.lua";
  static constexpr const char* kTable = "ShopItems";
  static CucShopItemData& Instance();

  // One shop's items in load order, under the shop's name as first written.
  struct SHOP_NODE {
    std::string Name;
    std::vector<CucShopItemInfo*> Items;
  };
  struct GroupEntry {
    std::string Name;
    uint32_t Hash = 0;  // case-folded
  };

  CucShopItemData() : CucDataTable(kFile, kTable) {}
  ~CucShopItemData() override;

  // Appends the shop's items in load order; with a group name only those of that group.
  void GetItemsForShop(const std::string& shop, std::vector<CucShopItemInfo*>& out,
                       const std::string& group) const;
  bool HasGroup(const std::string& group) const;
  const std::vector<GroupEntry>& Groups() const { return groups_; }
  const num::NamedSet<SHOP_NODE*>& Shops() const { return shops_; }

 protected:
  void ClearExtra() override;
  void ReadEntry(const LuaPlus::LuaObject& entry, int position) override;

 private:
  num::NamedSet<SHOP_NODE*> shops_{true};
  std::vector<GroupEntry> groups_;
};

// --- Special items ----------------------------------------------------------------------------

struct CucSpecialItemInfo {
  std::string Name;
  std::string Game;
  std::vector<std::string> Games;  // Game split into names
  std::string Dialog;
  std::string Minigame;
  std::string ReqItem;
  std::string NoReqDialog;
  std::string NoReqAction;
  int32_t Money = -1;
  std::string MoneyFX;
  bool ShouldReturn = false;
  std::string PetAction;
  std::string PetActionFX;
  std::string CustomerImage;
  std::string TransitionImage;
  std::string OnRequestAction;
};

class CucSpecialItemData : public CucDataTable<CucSpecialItemInfo> {
 public:
  static constexpr const char* kFile = "infos/bonusitems.lua";
  static constexpr const char* kTable = "SpecialItems";
  static CucSpecialItemData& Instance();

  // The special items of one game in load order, under the game's name as first listed.
  struct ITEM_BY_GAME {
    std::string Name;
    std::vector<CucSpecialItemInfo*> Items;
  };

  CucSpecialItemData() : CucDataTable(kFile, kTable) {}
  ~CucSpecialItemData() override;

  // True unless the item names a ReqItem that the current inventory lacks.
  bool HasRequiredItem(const std::string& name) const;
  // Appends the game's items, then (when asked) the general ones; returns how many.
  int GetItemsForGame(std::vector<CucSpecialItemInfo*>& out, const std::string& game,
                      bool withGeneral) const;
  const std::vector<CucSpecialItemInfo*>& GeneralItems() const { return general_; }

 protected:
  void ClearExtra() override;
  void ReadEntry(const LuaPlus::LuaObject& entry, int position) override;

 private:
  num::NamedSet<ITEM_BY_GAME*> games_{true};
  std::vector<CucSpecialItemInfo*> general_;
};

// --- Match-3 wells ----------------------------------------------------------------------------

struct CucMatch3Info {
  static constexpr int kColours = 30;

  std::string Name;
  std::string Well;
  std::string Background;
  std::string BlockImg;
  std::string TileImg;
  std::string BorderImg;
  int32_t Layer = -1;
  int32_t BlockSizeX = 32;
  int32_t BlockSizeY = 32;
  int32_t WellOffsetX = 0;
  int32_t WellOffsetY = 0;
  int32_t TileC = 1;
  std::string ClearBlockFX;
  std::string ClearTileFX;
  std::string HintBlockFX;
  int32_t BlockCounts[kColours] = {};  // in colour order
  int32_t BlockTotal = 0;
};

// The block colour keys in colour order (the well's block type gives them these indices).
extern const char* const kCucMatch3Colours[CucMatch3Info::kColours];

class CucMatch3Data : public CucDataTable<CucMatch3Info> {
 public:
  static constexpr const char* kFile = "infos/match3.lua";
  static constexpr const char* kTable = "Match3";
  static CucMatch3Data& Instance();

  CucMatch3Data() : CucDataTable(kFile, kTable) {}

 protected:
  void ReadEntry(const LuaPlus::LuaObject& entry, int position) override;
};
