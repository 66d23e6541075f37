// Random bytes as the script of each game table in turn, read like the table's own file,
// then every record is looked up and the lookups of the tables are walked.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/log.h"
#include "game/tables/cuc_tables.h"
#include "game/tables/cuc_tables_shop.h"
#include "lua_fuzz_budget.h"
#include "script/script_runtime.h"

namespace game_tables_fuzz {

namespace {

// Runs the bytes in the table's own state and reads the table from it.
template <typename Table>
class FuzzGameTable : public Table {
 public:
  void LoadBytes(const uint8_t* data, size_t size) {
    this->CloseState();
    this->state_ = script::CreateState(false);
    if (this->state_) fuzz_support::RunBudgetedScript(this->state_, data, size, Table::kFile);
    this->ReadLoaded();
  }
};

}  // namespace

VANTOR_FUZZ_TARGET(game_tables_fuzz)(const uint8_t* data, size_t size) {
  fuzz_support::QuietLog();
  if (size > fuzz_support::kMaxScriptInput) return 0;
  // The same script is every table; each reads the global of its own name.
  FuzzGameTable<CucGameData> games;
  games.LoadBytes(data, size);
  for (CucGameInfo* game : games.Ordered()) {
    (void)games.Find(game->Name);
    (void)games.FindByMinigame(game->Minigame);
    for (const std::string& piece : CucSplitList(game->CompletedKeyword)) {
      (void)games.FindByCompletedKeyword(piece);
    }
  }
  FuzzGameTable<CucGameMapData> map;
  map.LoadBytes(data, size);
  for (CucGameMapInfo* location : map.Locations()) {
    for (CucGameMapNode* node : location->NodeList) (void)location->Nodes.Find(node->GameID);
  }
  float a = 0.0f;
  float b = 0.0f;
  (void)map.GetProgress(a, b);
  (void)map.GetCurrentLocation();
  FuzzGameTable<CucStoryboardData> stories;
  stories.LoadBytes(data, size);
  (void)stories.GetLastStory();
  FuzzGameTable<CucEventsData> events;
  events.LoadBytes(data, size);
  std::vector<CucEventsInfo*> active;
  events.GetActiveEvents(active, true);

  FuzzGameTable<CucShopData> shops;
  shops.LoadBytes(data, size);
  FuzzGameTable<CucShopItemData> items;
  items.LoadBytes(data, size);
  std::vector<CucShopItemInfo*> list;
  for (const auto& kv : items.Shops()) {
    for (CucShopItemInfo* item : kv.second->Items) {
      items.GetItemsForShop(item->Shop, list, item->Group);
      (void)items.HasGroup(item->Group);
    }
  }
  FuzzGameTable<CucSpecialItemData> specials;
  specials.LoadBytes(data, size);
  std::vector<CucSpecialItemInfo*> found;
  for (const auto& kv : specials.Records()) {
    for (const std::string& game : kv.second->Games) specials.GetItemsForGame(found, game, true);
  }
  FuzzGameTable<CucMatch3Data> wells;
  wells.LoadBytes(data, size);
  for (const auto& kv : wells.Records()) (void)wells.Find(kv.second->Name);
  return 0;
}

}  // namespace game_tables_fuzz
