// The game's eight tables read from small Lua files: validity, names taken twice, letter
// case, list fields, and the lookups that depend on the profile's keywords.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/log.h"
#include "game/screens/cuc_game_rms.h"
#include "game/tables/cuc_tables.h"
#include "game/tables/cuc_tables_shop.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_profile_data.h"
#include "script/script_fixture.h"

namespace {

// SetUp resets every game table, so the files each test writes come before that test's first
// lookup; the tests rely on a table reading its Lua file when it is first asked for after the
// reset.
class GameTablesTest : public script_test::ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    ResetGameTables();
  }
  void TearDown() override {
    // The global instance is cleared before store_ is destroyed, so no later test finds a pointer
    // to the freed store.
    GameRMS::SetInstance(nullptr);
    store_.reset();
    ScriptFixture::TearDown();
  }

  // A store with one profile, for the lookups that test keywords.
  CucGameRMS& Store() {
    // The store is made on first use only, so a test can check the no-store results before calling
    // Store(). The profile added after Load is the one the lookups read as current.
    if (!store_) {
      store_ = std::make_unique<CucGameRMS>();
      store_->SetSaveLocation("", "tables_test.rms");
      GameRMS::SetInstance(store_.get());
      store_->Load();
      EXPECT_TRUE(store_->AddProfile("Ann", "english", ""));
    }
    return *store_;
  }

  template <typename Info>
  static std::vector<std::string> Names(const std::vector<Info*>& records) {
    std::vector<std::string> names;
    for (const Info* r : records) names.push_back(r->Name);
    return names;
  }

  std::unique_ptr<CucGameRMS> store_;
};

TEST_F(GameTablesTest, GamesKeepDuplicatesInLoadOrderAndReadRewards) {
  Write("infos/gamedata.lua", R"(GameData = {
    "not a table",
    { Name = "Harbour", Minigame = "ho_a", Next = "Market",
      RewardTime1 = 30, RewardMoney1 = 100, RewardKeyword1 = "FAST",
      RewardTime2 = 90, RewardTime3 = 60,
      SubGames = "  a ; b||c  ", CompletedKeyword = "HARBOUR_DONE, bonus" },
    { Minigame = "ho_x" },
    { Name = "HARBOUR", Minigame = "ho_b", ReturnToShop = true },
    { Name = "Market", RewardTime1 = "soon" },
  })");
  CucGameData& games = CucGameData::Instance();
  // Two indexed names: the string entry and the nameless record are skipped, and "Harbour" and
  // "HARBOUR" count once because names match without regard to case.
  EXPECT_EQ(games.Count(), 2u);
  // Ordered keeps every loaded record in file order, the second spelling of Harbour included.
  EXPECT_EQ(Names(games.Ordered()), (std::vector<std::string>{"Harbour", "HARBOUR", "Market"}));
  EXPECT_EQ(games.FirstRecord()->Name, "Harbour");
  // The name index answers with the first record of a name, so ho_a comes back, not ho_b.
  CucGameInfo* harbour = games.Find("harbour");
  ASSERT_NE(harbour, nullptr);
  EXPECT_EQ(harbour->Minigame, "ho_a");
  // MaxRewardTime is the largest of the reward times given: 30, 90 and 60 give 90.
  EXPECT_FLOAT_EQ(harbour->MaxRewardTime, 90.0f);
  EXPECT_EQ(harbour->RewardMoney[0], 100);
  EXPECT_EQ(harbour->RewardKeyword[0], "FAST");
  // A reward slot with no time reads as -1.
  EXPECT_FLOAT_EQ(harbour->RewardTime[3], -1.0f);
  // SubGames splits on spaces, ';' and '|' and drops empty pieces: "  a ; b||c  " gives a, b, c.
  EXPECT_EQ(harbour->SubGames, (std::vector<std::string>{"a", "b", "c"}));
  // Only the second record holds ho_b, so the unindexed one is still reachable.
  ASSERT_NE(games.FindByMinigame("HO_B"), nullptr);
  EXPECT_TRUE(games.FindByMinigame("HO_B")->ReturnToShop);
  // CompletedKeyword is a comma list matched by whole entry without regard to case, so "BONUS"
  // matches " bonus" but "HARBOUR" matches no entry.
  EXPECT_EQ(games.FindByCompletedKeyword("BONUS"), harbour);
  EXPECT_EQ(games.FindByCompletedKeyword("HARBOUR"), nullptr);
  // A reward time of another type reads as absent.
  EXPECT_FLOAT_EQ(games.Find("Market")->MaxRewardTime, 1.0f);
  // The ho_x record had no Name, so it was dropped and no minigame index points at it.
  EXPECT_EQ(games.FindByMinigame("ho_x"), nullptr);
}

TEST_F(GameTablesTest, MissingFileOrTableLeavesATableEmpty) {
  // No gamedata file was written in this test, so the table is empty and has no first record.
  EXPECT_EQ(CucGameData::Instance().Count(), 0u);
  EXPECT_EQ(CucGameData::Instance().FirstRecord(), nullptr);
  // The file exists but defines no Gamestory table, which also leaves the table empty.
  Write("infos/gamestory.lua", "Other = {}");
  EXPECT_EQ(CucStoryboardData::Instance().Count(), 0u);
  EXPECT_EQ(CucStoryboardData::Instance().GetLastStory(), nullptr);
}

TEST_F(GameTablesTest, MapEntriesOfOneNameBuildOneLocation) {
  Write("infos/gamemap.lua", R"(GameMap = {
    { Name = "Coast", Unlock = "", Banner = "coast_banner", GameID = "g1", Item = "n1" },
    { Name = "COAST", Unlock = "NEVER", GameID = "g2", Item = "n2" },
    { Name = "coast", GameID = "g3" },
    { Name = "coast", GameID = "G1", Item = "n1b" },
    { GameID = "g9", Item = "n9" },
    { Name = "Hills", Unlock = "HILLS_OPEN", GameID = "h1", Item = "m1" },
  })");
  CucGameMapData& map = CucGameMapData::Instance();
  // Records are grouped into locations by name without regard to case; the nameless record is
  // dropped, leaving Coast and Hills.
  ASSERT_EQ(map.Locations().size(), 2u);
  CucGameMapInfo* coast = map.Find("coast");
  ASSERT_NE(coast, nullptr);
  // The first record of a location sets its Banner and Unlock; the later "NEVER" does not replace
  // the empty Unlock.
  EXPECT_EQ(coast->Banner, "coast_banner");
  EXPECT_EQ(coast->Unlock, "");
  // g3 has no item; the second G1 is listed but the first is found by ID.
  ASSERT_EQ(coast->NodeList.size(), 3u);
  // Nodes is indexed by GameID without regard to case and keeps the first of g1 and G1, so it
  // holds g1 and g2 while NodeList keeps g1, g2 and G1.
  EXPECT_EQ(coast->Nodes.Size(), 2u);
  EXPECT_EQ(coast->Nodes.Find("g1")->Item, "n1");

  // Without a store there is no current location and no progress.
  float location = -1.0f;
  float total = -1.0f;
  EXPECT_EQ(map.GetCurrentLocation(), nullptr);
  EXPECT_FALSE(map.GetProgress(location, total));
  EXPECT_FLOAT_EQ(location, -1.0f);

  CucGameRMS& store = Store();
  // Coast has an empty Unlock, so it counts as reached as soon as a profile exists.
  EXPECT_EQ(map.GetCurrentLocation(), coast);
  // The current room is matched to a node's GameID without regard to case.
  hom::HOMProfileData::Instance().GetCurrent()->SetCurrentRoom("G2", false);
  ASSERT_TRUE(map.GetProgress(location, total));
  // G2 is index 1 of Coast's three listed nodes, so 1/3; the total of 1/6 matches that third
  // spread over the two locations.
  EXPECT_FLOAT_EQ(location, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(total, 1.0f / 6.0f);
  store.SetKeywords("HILLS_OPEN", false, 0, false);
  // With HILLS_OPEN set, the later location Hills is unlocked and becomes current.
  EXPECT_EQ(map.GetCurrentLocation()->Name, "Hills");
  ASSERT_TRUE(map.GetProgress(location, total));
  EXPECT_FLOAT_EQ(location, 0.0f);
  // G2 is not among Hills's nodes and the location reads 0; with Hills as location 1 of 2, the
  // total is (1 + 0) / 2 = 0.5.
  EXPECT_FLOAT_EQ(total, 0.5f);
}

TEST_F(GameTablesTest, StoryStepsSkipTheOpeningStory) {
  Write("infos/gamestory.lua", R"(Gamestory = {
    { Name = "story_intro", Storyboard = "Intro", Keyword = "START" },
    { Name = "no_board", Keyword = "START" },
    { Name = "story_harbour", Storyboard = "Harbour", Keyword = "HARBOUR_DONE" },
    { Name = "story_end", Storyboard = "Ending", Keyword = "DEMO_DONE", NextState = "credits" },
  })");
  CucStoryboardData& stories = CucStoryboardData::Instance();
  // The record without a Storyboard is dropped, so story_intro stays first and story_end last.
  EXPECT_EQ(stories.FirstRecord()->Name, "story_intro");
  EXPECT_EQ(stories.GetLastStory()->NextState, "credits");
  EXPECT_EQ(stories.GetNextPendingStory(), nullptr);  // no store
  CucGameRMS& store = Store();
  store.SetKeywords("START", false, 0, false);
  // With only START set, the first story is not offered as pending; the next story not yet reached
  // is story_harbour.
  EXPECT_EQ(stories.GetNextPendingStory(), nullptr);
  EXPECT_EQ(stories.GetFirstUnreachedStory()->Name, "story_harbour");
  store.SetKeywords("HARBOUR_DONE", false, 0, false);
  // Setting a story's keyword makes it pending, and the first unreached story moves on to
  // story_end.
  EXPECT_EQ(stories.GetNextPendingStory()->Name, "story_harbour");
  EXPECT_EQ(stories.GetFirstUnreachedStory()->Name, "story_end");
  // The SBDONE_ prefix on a story's keyword marks that story as shown, so nothing is pending.
  store.SetKeywords("SBDONE_HARBOUR_DONE", false, 0, false);
  EXPECT_EQ(stories.GetNextPendingStory(), nullptr);
}

TEST_F(GameTablesTest, EventsCountEveryEntryForTheirOrder) {
  Write("infos/events.lua", R"(Events = {
    { Name = "late", Keyword = "K3" },
    7,
    { Name = "nokey" },
    { Name = "early", Keyword = "K1", Desc = "trophy", Image = "cup" },
    { Name = "EARLY", Keyword = "K2" },
  })");
  CucEventsData& events = CucEventsData::Instance();
  // The number and the keywordless record are skipped and EARLY repeats early's name, leaving late
  // and early.
  EXPECT_EQ(events.Count(), 2u);
  EXPECT_EQ(events.Find("late")->Order, 0);
  // Order is the position among all entries, the skipped ones included, so early sits at index 3.
  EXPECT_EQ(events.Find("early")->Order, 3);
  std::vector<CucEventsInfo*> active;
  events.GetActiveEvents(active, true);
  EXPECT_TRUE(active.empty());  // no store
  CucGameRMS& store = Store();
  store.SetKeywords("K1,K3", false, 0, false);
  // Only events whose keyword is set are listed, sorted by Order.
  events.GetActiveEvents(active, true);
  EXPECT_EQ(Names(active), (std::vector<std::string>{"late", "early"}));
  events.MarkNotified(events.Find("late"));
  // MarkNotified sets "NOTIFIED_" plus the event's keyword.
  EXPECT_TRUE(store.TestKeywords("NOTIFIED_K3", false));
  active.clear();
  // With false, events already marked notified are left out.
  events.GetActiveEvents(active, false);
  EXPECT_EQ(Names(active), (std::vector<std::string>{"early"}));
  // A null event is accepted and changes nothing the test checks.
  events.MarkNotified(nullptr);
}

TEST_F(GameTablesTest, ShopItemsNeedNameGroupAndShop) {
  Write("infos/shop.lua", R"(Shop = {
    { Name = "harbourshop", Room = "shop001", MusicSet = "shop" },
    { Name = "noroom" },
  })");
  Write("infos/shopitems.lua", R"(ShopItems = {
    { Name = "rug_plain", Group = "Rug", Shop = "HarbourShop" },
    { Name = "rug_red", Group = "rug", Shop = "harbourshop", Cost = 100, Purchase = "RUG1",
      RevealFX = "sparkle" },
    { Name = "nogroup", Shop = "harbourshop" },
    { Name = "lamp", Group = "light", Shop = "harbourshop", IsUnique = true },
    { Name = "rug_red", Group = "rug", Shop = "attic" },
  })");
  // A shop without a Room is not loaded.
  EXPECT_EQ(Names(CucShopData::Instance().Ordered()), (std::vector<std::string>{"harbourshop"}));
  CucShopItemData& items = CucShopItemData::Instance();
  // An item without a Group is not loaded.
  EXPECT_EQ(items.Find("nogroup"), nullptr);
  // The name index keeps the first rug_red, the one under harbourshop.
  EXPECT_EQ(items.Find("RUG_RED")->Shop, "harbourshop");
  EXPECT_EQ(items.Find("rug_red")->Cost, 100);
  std::vector<CucShopItemInfo*> list;
  // Shop names match without regard to case; an empty group lists the shop's items in file order.
  items.GetItemsForShop("harbourSHOP", list, "");
  EXPECT_EQ(Names(list), (std::vector<std::string>{"rug_plain", "rug_red", "lamp"}));
  list.clear();
  // The group filter matches without regard to case, so "RUG" takes both "Rug" and "rug" items.
  items.GetItemsForShop("harbourshop", list, "RUG");
  EXPECT_EQ(Names(list), (std::vector<std::string>{"rug_plain", "rug_red"}));
  list.clear();
  items.GetItemsForShop("attic", list, "");
  ASSERT_EQ(list.size(), 1u);  // the second rug_red stays under its own shop
  EXPECT_EQ(list[0]->Shop, "attic");
  // GetItemsForShop appends without clearing, and an unknown shop adds nothing, so the one attic
  // item stays.
  items.GetItemsForShop("cellar", list, "");
  EXPECT_EQ(list.size(), 1u);
  ASSERT_EQ(items.Groups().size(), 2u);  // "Rug" and "rug" are one
  // A group keeps the spelling of its first item.
  EXPECT_EQ(items.Groups()[0].Name, "Rug");
  EXPECT_TRUE(items.HasGroup("LIGHT"));
  EXPECT_FALSE(items.HasGroup("seat"));
}

TEST_F(GameTablesTest, SpecialItemsByGameThenGeneral) {
  Write("infos/bonusitems.lua", R"(SpecialItems = {
    { Name = "coin", Money = 25, MoneyFX = "coinfx" },
    { Name = "treat", Game = " rmm001 | Demo_Room ;rmm001", PetAction = "play_fetch" },
    { Name = "request", Game = "demo_room", ReqItem = "key" },
    { Game = "demo_room" },
  })");
  CucSpecialItemData& items = CucSpecialItemData::Instance();
  // An item with no Money reads as -1.
  EXPECT_EQ(items.Find("treat")->Money, -1);
  EXPECT_EQ(items.Find("coin")->Money, 25);
  // General items are those with no Game; the nameless record is dropped.
  EXPECT_EQ(Names(items.GeneralItems()), (std::vector<std::string>{"coin"}));
  std::vector<CucSpecialItemInfo*> list;
  // Game names are split on spaces, ';' and '|' and matched without regard to case; with true the
  // general items are appended after the game's own, and the count returned covers both.
  EXPECT_EQ(items.GetItemsForGame(list, "DEMO_ROOM", true), 3);
  EXPECT_EQ(Names(list), (std::vector<std::string>{"treat", "request", "coin"}));
  list.clear();
  // rmm001 appears twice in treat's Game list, so treat is added twice.
  EXPECT_EQ(items.GetItemsForGame(list, "rmm001", false), 2);  // listed twice
  EXPECT_EQ(items.GetItemsForGame(list, "nowhere", false), 0);
  // Both an unknown name and an item with no ReqItem report true.
  EXPECT_TRUE(items.HasRequiredItem("nothing_of_that_name"));
  EXPECT_TRUE(items.HasRequiredItem("treat"));
}

TEST_F(GameTablesTest, WellsNeedAWellAndABlockSize) {
  Write("infos/match3.lua", R"(Match3 = {
    { Name = "well_a", Well = "levels/a.lua", blue = 10, turqoise = 5, generic12 = 1 },
    { Name = "well_b", Well = "levels/b.lua" },
    { Name = "well_c", Well = "levels/c.lua", red = 3, BlockSizeX = 0 },
    { Name = "well_d", red = 3 },
  })");
  CucMatch3Data& wells = CucMatch3Data::Instance();
  CucMatch3Info* a = wells.Find("WELL_A");
  ASSERT_NE(a, nullptr);
  // Block counts are filed by colour name: blue in slot 0, turqoise in slot 6 and generic12 in
  // slot 29.
  EXPECT_EQ(a->BlockCounts[0], 10);
  EXPECT_EQ(a->BlockCounts[6], 5);
  EXPECT_EQ(a->BlockCounts[29], 1);
  // BlockTotal sums the counts: 10 + 5 + 1 = 16.
  EXPECT_EQ(a->BlockTotal, 16);
  // BlockSizeX, TileC and Layer were not given, so they read 32, 1 and -1.
  EXPECT_EQ(a->BlockSizeX, 32);
  EXPECT_EQ(a->TileC, 1);
  EXPECT_EQ(a->Layer, -1);
  // Without counts: warned about, still loaded.
  ASSERT_NE(wells.Find("well_b"), nullptr);
  // The warning is logged exactly once for well_b.
  EXPECT_EQ(Count(MSG_WARNING,
                  "Warning!!! Match3 data well_b does not contain valid block statistics!!!"),
            1);
  // A BlockSizeX of 0 makes well_c invalid: it is logged and left out.
  EXPECT_EQ(wells.Find("well_c"), nullptr);
  EXPECT_EQ(Count(MSG_WARNING, "Unable to load invalid well data well_c !!!"), 1);
  // A record with no Well is dropped, so only well_a and well_b count.
  EXPECT_EQ(wells.Find("well_d"), nullptr);
  EXPECT_EQ(wells.Count(), 2u);
}

// The demo game's tables load whole and refer to each other consistently.
TEST_F(GameTablesTest, DemoDataTablesLoadAndLinkUp) {
  // The demo files are copied from the data folder into the working folder, so they load by the
  // same path as the test's own files.
  const std::filesystem::path infos =
      std::filesystem::path(VANTOR_TEST_DATA) / ".." / ".." / "data" / "infos";
  for (const char* name : {"gamedata", "gamemap", "gamestory", "events", "shop", "shopitems",
                           "bonusitems", "match3"}) {
    std::ifstream in(infos / (std::string(name) + ".lua"));
    ASSERT_TRUE(in) << name;
    std::stringstream text;
    text << in.rdbuf();
    Write(std::string("infos/") + name + ".lua", text.str());
  }
  CucGameData& games = CucGameData::Instance();
  ASSERT_GE(games.Ordered().size(), 2u);
  EXPECT_EQ(games.Count(), games.Ordered().size());
  for (CucGameInfo* game : games.Ordered()) {
    EXPECT_FALSE(game->Room.empty()) << game->Name;
    if (!game->Next.empty()) {
      // Every Next must name a loaded game.
      EXPECT_NE(games.Find(game->Next), nullptr) << game->Next;
    }
  }
  EXPECT_NE(games.FindByCompletedKeyword("DEMO_DONE"), nullptr);
  ASSERT_EQ(CucGameMapData::Instance().Locations().size(), 1u);
  // Each map node must point at a loaded game.
  for (CucGameMapNode* node : CucGameMapData::Instance().Locations()[0]->NodeList) {
    EXPECT_NE(games.Find(node->GameID), nullptr) << node->GameID;
  }
  EXPECT_EQ(CucStoryboardData::Instance().GetLastStory()->NextState, "credits");
  EXPECT_EQ(CucEventsData::Instance().Count(), 2u);
  std::vector<CucShopItemInfo*> items;
  CucShopItemData::Instance().GetItemsForShop("harbourshop", items, "");
  EXPECT_EQ(items.size(), 4u);
  for (CucShopItemInfo* item : items) {
    EXPECT_NE(CucShopData::Instance().Find(item->Shop), nullptr);
  }
  EXPECT_EQ(CucSpecialItemData::Instance().Count(), 8u);
  // A shop's gangway is a tool of its own level: every level's special items (what its start
  // uses up in the bar) hold both, so none rides on into the next level.
  for (CucGameInfo* game : games.Ordered()) {
    std::vector<CucSpecialItemInfo*> specials;
    CucSpecialItemData::Instance().GetItemsForGame(specials, game->Name, true);
    for (const char* gangway : {"rmm001_gangway001", "rmm003_gangway"}) {
      EXPECT_NE(std::find_if(specials.begin(), specials.end(),
                             [&](const CucSpecialItemInfo* s) { return s->Name == gangway; }),
                specials.end())
          << game->Name << " " << gangway;
    }
  }
  ASSERT_NE(CucSpecialItemData::Instance().Find("rmm003_tinbox"), nullptr);
  EXPECT_EQ(CucSpecialItemData::Instance().Find("rmm003_tinbox")->ReqItem, "rmm003_gangway");
  EXPECT_NE(CucMatch3Data::Instance().Find("match3_demo"), nullptr);
  // Loading the whole demo data must not log a single warning.
  EXPECT_TRUE(Texts(MSG_WARNING).empty());
}

}  // namespace
