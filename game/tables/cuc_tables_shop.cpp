/*
 * Builds the shop, shop-item, special-item and match-3 tables on first use and reads each script
 * entry into an owning record. The readers also fill extra indexes: items grouped per shop, a list
 * of group names matched by case-folded hash, and special items per game or with no game. Lookups
 * append to caller vectors and never clear them. HasRequiredItem checks the current inventory. The
 * match-3 reader logs warnings for bad well data and drops wells that cannot be used.
 */
#include "game/tables/cuc_tables_shop.h"

#include <algorithm>
#include <climits>

#include "core/hash.h"
#include "core/log.h"
#include "core/string_util.h"
#include "hom/core/hom_inventory.h"
#include "hom/data/hom_data.h"
#include "script/script_runtime.h"

namespace {

// Later calls return the same table without loading it again.
template <typename Table>
Table& CucShopTableInstance() {
  std::unique_ptr<Table>& slot = hom::DataTableSlot<Table>();
  if (!slot) {
    // The holder list is made first, so it outlives the table at exit.
    script::DataHolderList::Instance();
    slot = std::make_unique<Table>();
    slot->Load();
  }
  return *slot;
}

// The well table's warnings carry the data module's source name.
void CucMatch3Warning(const std::string& text, int line) {
  Log& log = Log::Instance();
  // The line is the caller's own __LINE__, so each warning points at the check that raised it.
  log.BeginLine(MSG_WARNING, "cuc_data", line);
  log.AppendString(text);
  log.EndLine();
}

}  // namespace

// Each name is the exact key read from a well entry, and its index is the slot in BlockCounts;
// renaming one changes which key fills that count.
const char* const kCucMatch3Colours[CucMatch3Info::kColours] = {
    "blue",     "green",    "red",      "yellow",    "purple",    "black",
    "turqoise", "orange",   "pink",     "violet",    "cyan",      "white",
    "aqua",     "beige",    "coral",    "indigo",    "ivory",     "lime",
    "generic1", "generic2", "generic3", "generic4",  "generic5",  "generic6",
    "generic7", "generic8", "generic9", "generic10", "generic11", "generic12"};

// --- Shops ------------------------------------------------------------------------------------

CucShopData& CucShopData::Instance() {
  return CucShopTableInstance<CucShopData>();
}

void CucShopData::ReadEntry(const LuaPlus::LuaObject& entry, int) {
  if (!entry.IsTable()) return;
  auto record = std::make_unique<CucShopInfo>();
  record->Name = script::ReadString(entry, "Name", "");
  record->Room = script::ReadString(entry, "Room", "");
  record->Unlock = script::ReadString(entry, "Unlock", "");
  record->MusicSet = script::ReadString(entry, "MusicSet", "");
  // Both Name and Room are required; a shop whose name is taken still goes into ordered_.
  if (record->Name.empty() || record->Room.empty()) return;
  const std::string name = record->Name;
  ordered_.push_back(Keep(std::move(record), name));
}

// --- Shop items -------------------------------------------------------------------------------

CucShopItemData& CucShopItemData::Instance() {
  return CucShopTableInstance<CucShopItemData>();
}

// This empties the shop and group indexes before the base part of the table, which owns the
// records, is destroyed.
CucShopItemData::~CucShopItemData() {
  ClearExtra();
}

void CucShopItemData::ClearExtra() {
  shops_.Clear();
  groups_.clear();
}

void CucShopItemData::ReadEntry(const LuaPlus::LuaObject& entry, int) {
  if (!entry.IsTable()) return;
  auto record = std::make_unique<CucShopItemInfo>();
  CucShopItemInfo& r = *record;
  r.Name = script::ReadString(entry, "Name", "");
  r.Group = script::ReadString(entry, "Group", "");
  r.Shop = script::ReadString(entry, "Shop", "");
  r.Unlock = script::ReadString(entry, "Unlock", "");
  r.Purchase = script::ReadString(entry, "Purchase", "");
  r.Cost = script::ReadInt(entry, "Cost", 0);
  r.IsUnique = script::ReadBool(entry, "IsUnique", false);
  r.RevealFX = script::ReadString(entry, "RevealFX", "");
  r.Minigame = script::ReadString(entry, "Minigame", "");
  if (r.Name.empty() || r.Group.empty() || r.Shop.empty()) return;
  // The shop node is filled before Keep, so an item whose name is taken is still listed under its
  // shop.
  SHOP_NODE* node = shops_.Find(r.Shop);
  if (!node) {
    auto made = std::make_unique<SHOP_NODE>();
    made->Name = r.Shop;
    node = made.get();
    shops_.Add(r.Shop, std::move(made));
  }
  node->Items.push_back(record.get());
  // Groups are told apart by case-folded hash, so "Hats" and "hats" make one entry, and it carries
  // the first spelling read.
  if (!HasGroup(r.Group)) groups_.push_back(GroupEntry{r.Group, HashName(r.Group, true)});
  const std::string name = r.Name;
  Keep(std::move(record), name);
}

void CucShopItemData::GetItemsForShop(const std::string& shop, std::vector<CucShopItemInfo*>& out,
                                      const std::string& group) const {
  const SHOP_NODE* node = shops_.Find(shop);
  // An unknown shop appends nothing; an empty group name appends every item of the shop.
  if (!node) return;
  for (CucShopItemInfo* item : node->Items) {
    if (!group.empty() && !util::EqualsNoCase(item->Group, group)) continue;
    out.push_back(item);
  }
}

bool CucShopItemData::HasGroup(const std::string& group) const {
  const uint32_t hash = HashName(group, true);
  for (const GroupEntry& entry : groups_) {
    // Matches on the case-folded hash alone.
    if (entry.Hash == hash) return true;
  }
  return false;
}

// --- Special items ----------------------------------------------------------------------------

CucSpecialItemData& CucSpecialItemData::Instance() {
  return CucShopTableInstance<CucSpecialItemData>();
}

CucSpecialItemData::~CucSpecialItemData() {
  ClearExtra();
}

void CucSpecialItemData::ClearExtra() {
  games_.Clear();
  general_.clear();
}

void CucSpecialItemData::ReadEntry(const LuaPlus::LuaObject& entry, int) {
  if (!entry.IsTable()) return;
  auto record = std::make_unique<CucSpecialItemInfo>();
  CucSpecialItemInfo& r = *record;
  r.Name = script::ReadString(entry, "Name", "");
  r.Game = script::ReadString(entry, "Game", "");
  r.Dialog = script::ReadString(entry, "Dialog", "");
  r.Minigame = script::ReadString(entry, "Minigame", "");
  r.ReqItem = script::ReadString(entry, "ReqItem", "");
  r.NoReqDialog = script::ReadString(entry, "NoReqDialog", "");
  r.NoReqAction = script::ReadString(entry, "NoReqAction", "");
  r.Money = script::ReadInt(entry, "Money", -1);
  r.MoneyFX = script::ReadString(entry, "MoneyFX", "");
  r.ShouldReturn = script::ReadBool(entry, "ShouldReturn", false);
  r.PetAction = script::ReadString(entry, "PetAction", "");
  r.PetActionFX = script::ReadString(entry, "PetActionFX", "");
  r.CustomerImage = script::ReadString(entry, "CustomerImage", "");
  r.TransitionImage = script::ReadString(entry, "TransitionImage", "");
  r.OnRequestAction = script::ReadString(entry, "OnRequestAction", "");
  if (r.Name.empty()) return;
  // Only an empty Game makes an item general; a Game of only separators, such as ",;", gives no
  // names and the item goes into no list.
  r.Games = CucSplitList(r.Game);
  if (r.Game.empty()) {
    general_.push_back(record.get());
  } else {
    // A game listed twice gets the item twice.
    for (const std::string& game : r.Games) {
      // Each game's node is made on the first item that names it.
      ITEM_BY_GAME* node = games_.Find(game);
      if (!node) {
        auto made = std::make_unique<ITEM_BY_GAME>();
        made->Name = game;
        node = made.get();
        games_.Add(game, std::move(made));
      }
      node->Items.push_back(record.get());
    }
  }
  const std::string name = r.Name;
  Keep(std::move(record), name);
}

bool CucSpecialItemData::HasRequiredItem(const std::string& name) const {
  const CucSpecialItemInfo* item = Find(name);
  // An unknown item or one without a ReqItem counts as satisfied, and so does a missing inventory.
  if (!item || item->ReqItem.empty()) return true;
  hom::HOMInventory* inventory = hom::HOMInventory::Current();
  if (!inventory) return true;
  // A used-up item keeps its entry at quantity 0: it does not count as held.
  return inventory->HasItem(item->ReqItem, true, true);
}

int CucSpecialItemData::GetItemsForGame(std::vector<CucSpecialItemInfo*>& out,
                                        const std::string& game, bool withGeneral) const {
  const size_t before = out.size();
  if (const ITEM_BY_GAME* node = games_.Find(game)) {
    // Game items come first and general items after them; no item is in both, since general items
    // have an empty Game.
    out.insert(out.end(), node->Items.begin(), node->Items.end());
  }
  if (withGeneral) out.insert(out.end(), general_.begin(), general_.end());
  // The return counts only what this call appended, not what out already held.
  return static_cast<int>(out.size() - before);
}

// --- Match-3 wells ----------------------------------------------------------------------------

CucMatch3Data& CucMatch3Data::Instance() {
  return CucShopTableInstance<CucMatch3Data>();
}

void CucMatch3Data::ReadEntry(const LuaPlus::LuaObject& entry, int) {
  if (!entry.IsTable()) return;
  auto record = std::make_unique<CucMatch3Info>();
  CucMatch3Info& r = *record;
  r.Name = script::ReadString(entry, "Name", "");
  r.Well = script::ReadString(entry, "Well", "");
  r.Background = script::ReadString(entry, "Background", "");
  r.BlockImg = script::ReadString(entry, "BlockImg", "");
  r.TileImg = script::ReadString(entry, "TileImg", "");
  r.BorderImg = script::ReadString(entry, "BorderImg", "");
  r.Layer = script::ReadInt(entry, "Layer", -1);
  // A block size missing from the entry defaults to 32; one written as less than 1 drops the well
  // below.
  r.BlockSizeX = script::ReadInt(entry, "BlockSizeX", 32);
  r.BlockSizeY = script::ReadInt(entry, "BlockSizeY", 32);
  r.WellOffsetX = script::ReadInt(entry, "WellOffsetX", 0);
  r.WellOffsetY = script::ReadInt(entry, "WellOffsetY", 0);
  r.TileC = script::ReadInt(entry, "TileC", 1);
  r.ClearBlockFX = script::ReadString(entry, "ClearBlockFX", "");
  r.ClearTileFX = script::ReadString(entry, "ClearTileFX", "");
  r.HintBlockFX = script::ReadString(entry, "HintBlockFX", "");
  int64_t total = 0;
  for (int c = 0; c < CucMatch3Info::kColours; ++c) {
    r.BlockCounts[c] = script::ReadInt(entry, kCucMatch3Colours[c], 0);
    // Negative counts lower the total, so counts of 5 and -5 give 0 and raise the warning.
    total += r.BlockCounts[c];
  }
  // Summed wide: thirty large counts must not wrap into a valid-looking total.
  r.BlockTotal = static_cast<int32_t>(std::clamp<int64_t>(total, INT32_MIN, INT32_MAX));
  // This only warns: a well whose counts are all 0 is still kept if its other fields are valid.
  if (total < 1) {
    CucMatch3Warning(
        "Warning!!! Match3 data " + r.Name + " does not contain valid block statistics!!!",
        __LINE__);
  }
  // A well needs a Name, a Well and block sizes of at least 1; otherwise it is logged and freed.
  if (r.Name.empty() || r.Well.empty() || r.BlockSizeX < 1 || r.BlockSizeY < 1) {
    CucMatch3Warning("Unable to load invalid well data " + r.Name + " !!!", __LINE__);
    return;
  }
  const std::string name = r.Name;
  Keep(std::move(record), name);
}
