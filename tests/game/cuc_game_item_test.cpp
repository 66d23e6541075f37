// The item finder on two rooms of its own: a main room whose items open a sub-game (by an
// OnUse text or through the action table) and the sub-game's room, looked into quietly.
// Also the game's script actions and the find-25 counter.
#include "game/screens/cuc_game_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "game/minigames/cuc_minigame_find25.h"
#include "game/minigames/cuc_minigame_ho.h"
#include "game/minigames/cuc_minigame_pickycustomer.h"
#include "game/screens/cuc_actions.h"
#include "game/screens/cuc_game_room.h"
#include "game/screens/cuc_game_ui.h"
#include "game/screens/cuc_game_summary_ui.h"
#include "game/tables/game_variables.h"
#include "game_screen_fixture.h"
#include "hom/room/hom_action.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_effect_kinds.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "ui/ui_roller.h"
#include "ui/ui_widget.h"

namespace {

// Each case traces the parse the way the finder uses it: "Shelf_HO" comes back as "shelf_ho", so
// the name is expected in lower case; the lower-case "start_minigame" with no brackets still
// counts as a starter but names nothing; in "START_MINIGAME[a]b]" the name stops at the first
// closing bracket, giving "a"; text without the keyword, or empty text, starts nothing and leaves
// the name empty.
TEST(ItemFinderParseTest, OnUseTextsName) {
  struct Case {
    const char* onUse;
    bool starts;
    const char* name;
  } cases[] = {
      {"PLAY_SOUND[x],START_MINIGAME[Shelf_HO],HIDE_ITEM", true, "shelf_ho"},
      {"start_minigame", true, ""},
      {"START_MINIGAME[a]b]", true, "a"},
      {"HIDE_ITEM", false, ""},
      {"", false, ""},
  };
  for (const Case& c : cases) {
    std::string name;
    EXPECT_EQ(ParseMinigameStarter(c.onUse, &name), c.starts) << c.onUse;
    EXPECT_EQ(name, c.name) << c.onUse;
  }
  // Too long a text is refused, whatever it holds.
  std::string name;
  // The text is 17 characters of a valid starter plus kMaxOnUseLength spaces, so it is longer than
  // the limit; the parse must refuse it and must not fill in the name.
  EXPECT_FALSE(ParseMinigameStarter("START_MINIGAME[x]" + std::string(kMaxOnUseLength, ' '), &name));
  EXPECT_TRUE(name.empty());
}

// Builds a private data folder (actions, minigames, game data, items, two rooms, effects) and only
// then switches the working folder into it, so every Load in the tests reads these files.
class ItemFinderTest : public game_screen_test::GameScreenFixture {
 protected:
  void SetUp() override {
    GameScreenFixture::SetUp();
    std::filesystem::create_directories(dir_.File("infos"));
    std::filesystem::create_directories(dir_.File("rooms"));
    // Both rows share the name 'open_box'; the second starts 'Box_HO', which is how the 'box'
    // item, whose OnUse is just 'open_box', comes to start a minigame through the action table.
    dir_.Write("infos/actions.lua",
               "Actions = {\n"
               " { Name = 'open_box', Action = 'PLAY_SOUND', Var1 = 'x' },\n"
               " { Name = 'open_box', Action = 'START_MINIGAME', Var1 = 'Box_HO' },\n"
               "}\n");
    // 'shelf_ho' is of type ho_slave and 'Box_HO' is a closeup, both over the same 'shelf' room;
    // the tests expect only the first to count as a sub-game.
    dir_.Write("infos/minigames.lua",
               "Minigames = {\n"
               " { Name = 'shelf_ho', Type = 'ho_slave', Room = 'shelf' },\n"
               " { Name = 'Box_HO', Type = 'closeup', Room = 'shelf' },\n"
               " { Name = 'main_ho', Type = 'ho_normal', Room = 'main' },\n"
               "}\n");
    dir_.Write("infos/gamedata.lua",
               "GameData = { { Name = 'g', Room = 'main', Minigame = 'main_ho',"
               " SubGames = 'Box_HO, shelf_ho' } }\n");
    // The items cover each case: 'shelf_door' names Shelf_HO in its own text, 'box' goes through
    // the action table, 'bare' starts something unnamed, 'lamp' carries its own glint and hint
    // effects, and 'ghost' is the one hidden item.
    dir_.Write("infos/items.lua",
               "Items = {\n"
               " { Name = 'shelf_door', IsVisible = true, IsActive = true, IsSparkling = true,"
               " OnUse = 'PLAY_SOUND[x],START_MINIGAME[Shelf_HO],HIDE_ITEM' },\n"
               " { Name = 'box', IsVisible = true, IsActive = true, OnUse = 'open_box' },\n"
               " { Name = 'bare', IsVisible = true, IsActive = true, IsSparkling = true,"
               " OnUse = 'start_minigame' },\n"
               " { Name = 'lamp', IsVisible = true, IsActive = true, IsSparkling = true,"
               " SparkleFX = 'own_glint', HintFX = 'own_hint' },\n"
               " { Name = 'anchor', IsVisible = true, IsActive = true },\n"
               " { Name = 'ghost', IsVisible = false, IsActive = true },\n"
               "}\n");
    dir_.Write("infos/room.lua",
               "Room = { { Name = 'main', File = 'rooms/main.lua' },"
               " { Name = 'shelf', File = 'rooms/shelf.lua' } }\n");
    // Four layers in this order get LayerIDs 10, 9, 8 and 7, so 'bare' is listed ahead of
    // 'shelf_door'.
    Room("rooms/main.lua", {"bare", "shelf_door", "box", "lamp"});
    dir_.Write("infos/effects.lua",
               "Effects = {\n"
               " { Name = 'vfx_glint', Type = 'sprite', File = 'spark.png', Duration = 1 },\n"
               " { Name = 'vfx_hint', Type = 'sprite', File = 'spark.png', Duration = 1 },\n"
               " { Name = 'own_glint', Type = 'sprite', File = 'spark.png', Duration = 1 },\n"
               " { Name = 'own_hint', Type = 'sprite', File = 'spark.png', Duration = 1 },\n"
               "}\n");
    // The four effect records all point at this 8 x 8 image.
    gfx_.AddImage("spark.png", 8, 8);
    Room("rooms/shelf.lua", {"anchor", "ghost"});
    cwd_ = std::make_unique<testing_support::ScopedWorkingFolder>(dir_.path());
  }
  void TearDown() override {
    // The fixture's own teardown runs while the working folder is still the temporary one; the
    // folder is restored after it.
    GameScreenFixture::TearDown();
    cwd_.reset();
  }
  // Writes a 1024 x 768 room file with one 8 x 8 layer at (10, 10) per name, counting LayerID down
  // from 10 in list order.
  void Room(const char* file, std::initializer_list<const char*> names) {
    std::string layers = "Info = { Width = 1024, Height = 768 }\nLayers = {\n";
    int layer = 10;
    for (const char* name : names) {
      layers += std::string(" { Name = '") + name +
                "', X = 10, Y = 10, Width = 8, Height = 8, ImageWidth = 8, ImageHeight = 8,"
                " LayerID = " + std::to_string(layer--) + " },\n";
    }
    dir_.Write(file, layers + "}\n");
  }
  // Callback in the finder's predicate form: the void pointer carries the wanted item's name as a
  // C string, compared against the record's Name.
  static bool WantsNamed(const hom::ItemInfo* record, void* name) {
    return record->Name == static_cast<const char*>(name);
  }
  // Counts room pool entries whose reference count is above zero; tests take it before and after a
  // look into a sub-game's room to check the room was handed back.
  static size_t RoomsInUse() {
    size_t used = 0;
    for (const auto& entry : hom::HOMRoomPool::Instance().GetEntries()) used += entry.refs > 0;
    return used;
  }

  testing_support::TempDir dir_;
  std::unique_ptr<testing_support::ScopedWorkingFolder> cwd_;
};

TEST_F(ItemFinderTest, ItemsNameTheMinigamesTheyStart) {
  hom::HOMRoom* main = hom::HOMRoomPool::Instance().Allocate(nullptr);
  ASSERT_TRUE(main->Load("main"));
  std::string name;
  EXPECT_TRUE(GetMinigameStartedByItem(main->FindItem("box"), &name));
  EXPECT_EQ(name, "Box_HO");
  // The bare text starts something unnamed: never the answer to a name.
  EXPECT_EQ(FindItemStartingMinigame("shelf_ho", main), main->FindItem("shelf_door"));
  // "box_ho" matches the action row's "Box_HO", so names compare without regard to case.
  EXPECT_EQ(FindItemStartingMinigame("box_ho", main), main->FindItem("box"));
  // An empty name finds nothing, even though 'bare' parses to an empty name.
  EXPECT_EQ(FindItemStartingMinigame("", main), nullptr);
  hom::HOMRoomPool::Instance().Free(main);
}

TEST_F(ItemFinderTest, OnlySubGamesAreLookedIntoAndTheLookLeavesNoTrace) {
  const size_t used = RoomsInUse();
  // The same checks run with the global probe-load flag off and on; each pass expects the flag
  // unchanged afterwards and no room left in use.
  for (bool probe : {false, true}) {
    hom::g_RoomProbeLoad = probe;
    char anchor[] = "anchor";
    char ghost[] = "ghost";
    EXPECT_TRUE(SubGameHasWantedItem("shelf_ho", &WantsNamed, anchor));
    // A hidden item never counts; a close-up is not a sub-game.
    EXPECT_FALSE(SubGameHasWantedItem("shelf_ho", &WantsNamed, ghost));
    EXPECT_FALSE(SubGameHasWantedItem("Box_HO", &WantsNamed, anchor));
    EXPECT_FALSE(SubGameHasWantedItem("missing", &WantsNamed, anchor));
    EXPECT_EQ(hom::g_RoomProbeLoad, probe);
    EXPECT_EQ(RoomsInUse(), used);
  }
  // The flag is global, so it is put back for the tests that follow.
  hom::g_RoomProbeLoad = false;
}

TEST_F(ItemFinderTest, StarterItemsOfTheRunningGame) {
  hom::HOMRoom* main = hom::HOMRoomPool::Instance().Allocate(nullptr);
  ASSERT_TRUE(main->Load("main"));
  CucMinigameHO search(main);
  search.data = hom::MinigameData::Instance().Find("main_ho");
  std::vector<hom::HOMItem*> out;
  char anchor[] = "anchor";
  // Of the main room's four items only 'shelf_door' qualifies: 'box' opens a closeup, 'bare' names
  // nothing, 'lamp' starts nothing.
  EXPECT_EQ(FindSubGameStarterItems(&search, out, &WantsNamed, anchor), 1);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0], main->FindItem("shelf_door"));
  hom::HOMRoomPool::Instance().Free(main);
}

// The picky customer's hint: with nothing to point at in its own room, the item that opens a
// sub-game holding what the active request wants.
TEST_F(ItemFinderTest, ThePickyCustomersHintPointsAtTheWayToTheWantedItem) {
  hom::HOMRoom* main = hom::HOMRoomPool::Instance().Allocate(nullptr);
  ASSERT_TRUE(main->Load("main"));
  struct Case {
    const char* wanted;
    int32_t answer;
    const char* pointed;
  } cases[] = {{"anchor", hom::kHintGiven, "shelf_door"}, {"ghost", hom::kHintNone, nullptr}};
  for (const Case& c : cases) {
    CucMinigamePickyCustomer picky(main);
    picky.data = hom::MinigameData::Instance().Find("main_ho");
    auto* entry = new hom::HOMMinigameHO::ItemEntry;
    entry->info = hom::ItemData::Instance().Find(c.wanted);
    ASSERT_NE(entry->info, nullptr);
    picky.items.push_back(entry);
    // The single wanted entry is also put in the active subset, which the hint reads as the active
    // request.
    picky.subset.push_back(new hom::HOMMinigameHOSubset::Member{entry, nullptr});
    hom::HOMItem* pointed = nullptr;
    EXPECT_EQ(picky.HintItem(&pointed), c.answer) << c.wanted;
    EXPECT_EQ(pointed, c.pointed ? main->FindItem(c.pointed) : nullptr) << c.wanted;
    picky.data = nullptr;
  }
  hom::HOMRoomPool::Instance().Free(main);
}

// The room's own hint is the search's fallback: while a search is open it may point only at
// what the search still looks for.
TEST_F(ItemFinderTest, TheRoomHintsOnlyWhatAnOpenSearchStillWants) {
  CucRoom room;
  ASSERT_TRUE(room.Load("main"));
  hom::HOMItem* box = room.FindItem("box");
  hom::HOMItem* door = room.FindItem("shelf_door");
  ASSERT_TRUE(box && door);
  // With no search open, every item counts as wanted.
  EXPECT_TRUE(IsWantedByOpenSearch(door, &room));
  CucMinigameHO search(&room);
  search.data = hom::MinigameData::Instance().Find("main_ho");
  auto* wanted = new hom::HOMMinigameHO::ItemEntry;
  wanted->item = box;
  wanted->info = box->GetRecord();
  search.items.push_back(wanted);
  hom::HOMOpenMinigames& open = hom::HOMOpenMinigames::Instance();
  // The singleton list may already hold this search from an earlier step, so it is added only
  // once; the matching loop below removes every copy.
  if (!open.Contains(&search)) open.Add(&search);
  EXPECT_TRUE(IsWantedByOpenSearch(box, &room));
  EXPECT_FALSE(IsWantedByOpenSearch(door, &room));
  // While the search is open the room's own hint may not point at the door, which the search does
  // not look for.
  EXPECT_FALSE(room.CanHintItem(door));
  wanted->found = true;
  EXPECT_FALSE(IsWantedByOpenSearch(box, &room));
  // Once its entry is marked found, the box is no longer hintable either.
  EXPECT_FALSE(room.CanHintItem(box));
  while (open.Contains(&search)) open.Remove(&search);
  // With the search gone from the open list, the box is wanted again by the no-search rule.
  EXPECT_TRUE(IsWantedByOpenSearch(box, &room));
}

// The effects a room shows on items, as "effect name -> item it plays on".
std::vector<std::string> EffectsShown(hom::HOMRoom& room) {
  // Walks every item of the room, keeping only effect holders; "?" stands for a holder with no
  // effect record and "-" for one with no target item.
  std::vector<std::string> out;
  for (hom::HOMItem* item : room.Items.Items()) {
    if (item->GetTypeName() != "effect") continue;
    auto* holder = static_cast<hom::HOMItemEffect*>(item);
    const hom::HOMEffect* effect = holder->GetEffect();
    const hom::HOMItem* target = holder->GetTargetItem();
    out.push_back((effect && effect->Record ? effect->Record->Name : std::string("?")) + " -> " +
                  (target ? target->GetName() : std::string("-")));
  }
  return out;
}

// An item that opens a sub-game glints only while that sub-game's room holds something the
// search open here still looks for; other items follow the framework's test.
TEST_F(ItemFinderTest, AGlintPointsAtASubGameOnlyWhileItsRoomHoldsAWantedItem) {
  CucRoom room;
  ASSERT_TRUE(room.Load("main"));
  hom::HOMItem* door = room.FindItem("shelf_door");
  hom::HOMItem* bare = room.FindItem("bare");
  hom::HOMItem* box = room.FindItem("box");
  ASSERT_TRUE(door && bare && box);
  // 'bare' sparkles and names no minigame, so the framework's plain test lets it glint.
  EXPECT_TRUE(room.CanSparkle(bare));  // starts nothing by name
  EXPECT_FALSE(room.CanSparkle(box));  // not sparkling at all
  // The door names a sub-game, but with no search open its glint is refused.
  EXPECT_FALSE(room.CanSparkle(door));  // no search open in the room
  EXPECT_FALSE(HasWantedItemInMinigameRoom("shelf_ho", &room));

  CucMinigameHO search(&room);
  search.data = hom::MinigameData::Instance().Find("main_ho");
  auto* wanted = new hom::HOMMinigameHO::ItemEntry;
  wanted->info = hom::ItemData::Instance().Find("anchor");
  search.items.push_back(wanted);
  hom::HOMOpenMinigames& open = hom::HOMOpenMinigames::Instance();
  if (!open.Contains(&search)) open.Add(&search);
  // Taken after the search is open, so the next checks see whether looking into the shelf room
  // left it allocated.
  const size_t used = RoomsInUse();
  EXPECT_TRUE(room.CanSparkle(door));
  EXPECT_TRUE(HasWantedItemInMinigameRoom("shelf_ho", &room));
  EXPECT_EQ(RoomsInUse(), used);  // the sub-game's room went back
  // Found, the anchor is wanted no more.
  wanted->found = true;
  EXPECT_FALSE(room.CanSparkle(door));
  wanted->found = false;
  // A hidden item of the sub-game's room never counts.
  wanted->info = hom::ItemData::Instance().Find("ghost");
  EXPECT_FALSE(room.CanSparkle(door));

  // Bad arguments and unknown minigames are the programmer's fault.
  for (const char* name : {"", "no_such_game"}) {
    // Captures debug output for this pass so the assertion banner can be looked for.
    testing_support::DebugCapture log;
    EXPECT_FALSE(HasWantedItemInMinigameRoom(name, &room)) << name;
    EXPECT_NE(log.text().find("--- PROGRAMMER ASSERT!!! ---"), std::string::npos) << name;
  }
  {
    testing_support::DebugCapture log;
    EXPECT_FALSE(HasWantedItemInMinigameRoom("shelf_ho", nullptr));
    EXPECT_NE(log.text().find("--- PROGRAMMER ASSERT!!! ---"), std::string::npos);
  }
  while (open.Contains(&search)) open.Remove(&search);
}

// A glint or a hint on an item with an effect of its own plays that one; any other item gets
// the game's glow. A list hint costs once, however long the list.
TEST_F(ItemFinderTest, GlintsAndListHintsPlayTheItemsOwnEffectElseTheGlow) {
  CucRoom room;
  ASSERT_TRUE(room.Load("main"));
  hom::HOMItem* door = room.FindItem("shelf_door");
  hom::HOMItem* lamp = room.FindItem("lamp");
  ASSERT_TRUE(door && lamp);
  // A null item adds no effect.
  room.ShowGlint(nullptr);
  EXPECT_TRUE(EffectsShown(room).empty());
  room.ShowGlint(door);
  room.ShowGlint(lamp);
  // The door has no SparkleFX of its own and gets the game's 'vfx_glint'; the lamp plays its own
  // 'own_glint'.
  EXPECT_EQ(EffectsShown(room),
            (std::vector<std::string>{"vfx_glint -> shelf_door", "own_glint -> lamp"}));

  CucGameUI& ui = CucGameUI::Instance();
  ui.BeginGame();
  // Starts the clock at 0 so the hint's cost can be read off it.
  ui.SetClock(true, true, 0.0f);
  // An empty list neither charges the clock nor adds effects, leaving the two glints.
  room.ShowHintFXList({});
  EXPECT_EQ(ui.GetClock(), 0.0f);
  EXPECT_EQ(EffectsShown(room).size(), 2u);
  // The null in the middle is passed over: two hints are added (4 effects with the two glints) and
  // the clock moves by 10 once for the whole list.
  room.ShowHintFXList({door, nullptr, lamp});
  EXPECT_EQ(ui.GetClock(), 10.0f);
  const std::vector<std::string> shown = EffectsShown(room);
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "vfx_hint -> shelf_door"), 1);
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "own_hint -> lamp"), 1);
  // The UI is a singleton; it is reset so later tests start from a fresh one.
  CucGameUI::ResetInstance();
}

TEST_F(ItemFinderTest, TheRoomsTwoRefusalTextsNeverRepeatTheirNumber) {
  CucRoom room;
  std::string lastCombine;
  std::string lastSet;
  for (int i = 0; i < 40; ++i) {
    const std::string combine = room.GetCombineFailedText();
    const std::string set = room.GetNeedCompleteSetText();
    ASSERT_EQ(combine.rfind("DEFAULT_COMBINE_FAILED_", 0), 0u) << combine;
    ASSERT_EQ(set.rfind("NEED_COMPLETE_SET_", 0), 0u) << set;
    // "DEFAULT_COMBINE_FAILED_" is 23 characters, so a size of 24 means exactly one trailing
    // digit, read here and required to lie between 1 and 5.
    const int n = std::stoi(combine.substr(combine.size() - 1));
    EXPECT_TRUE(n >= 1 && n <= 5 && combine.size() == 24) << combine;
    // Over 40 calls, no text may equal the one returned just before it.
    EXPECT_NE(combine, lastCombine);
    EXPECT_NE(set, lastSet);
    lastCombine = combine;
    lastSet = set;
  }
}

// --- actions ------------------------------------------------------------------------------

class CucActionsTest : public game_screen_test::GameScreenFixture {
 protected:
  // Registers the game's actions, builds a record holding only Action and Var1, creates the action
  // with null owner and context, runs it once and expects it done at once.
  void Run(const char* type, const char* var1) {
    RegisterCucActions();
    hom::ActionInfo record;
    record.Action = type;
    record.Var1 = var1;
    hom::HOMActionCreator create = hom::HOMActionRegistry::Instance().FindCreator(type);
    ASSERT_NE(create, nullptr) << type;
    std::unique_ptr<hom::HOMAction> action = create(nullptr, &record, nullptr);
    action->Run();
    EXPECT_TRUE(action->GetDone()) << type << " " << var1;
  }
};

// Each pass starts from 100 money and a fresh summary; banking the money first puts the pass
// outside a level. Zero, negative and empty amounts change nothing; the oversized amount stops
// money at kMaxMoney and earnings at INT32_MAX.
TEST_F(CucActionsTest, AddMoneyAndBonusPayOnlyPositiveAmounts) {
  // The money a level pays counts among its earnings, whichever action paid it; money paid
  // outside a level (the shop's gift) belongs to no level's summary.
  struct Case {
    const char* type;
    const char* amount;
    bool inLevel;
    int money;
    int earned;
  } cases[] = {
      {"ADD_MONEY", "0", true, 100, 0},
      {"ADD_MONEY", "-5", true, 100, 0},
      {"ADD_MONEY", "", true, 100, 0},
      {"ADD_MONEY", "25", true, 125, 25},
      {"ADD_MONEY", "25", false, 125, 0},
      {"ADD_MONEY", "99999999999999", true, kMaxMoney, INT32_MAX},
      {"ADD_BONUS", "25", true, 125, 25},
  };
  for (const Case& c : cases) {
    SetGameVariable(kVarMoney, 100);
    CucGameSummaryUI& summary = CucGameSummaryUI::Instance();
    summary.ResetGame(nullptr, false);
    if (!c.inLevel) summary.BankMoney();
    Run(c.type, c.amount);
    EXPECT_EQ(GetGameVariable(kVarMoney), c.money) << c.type << " " << c.amount;
    // The slot after kVarSummaryFirst is where the test reads the level's earnings.
    EXPECT_EQ(GetGameVariable(kVarSummaryFirst + 1), c.earned) << c.type << " " << c.amount;
  }
  // Leaves the summary banked for the tests that follow.
  CucGameSummaryUI::Instance().BankMoney();
}

TEST_F(CucActionsTest, ActionsWithoutWhatTheyNeedFinishQuietly) {
  // With empty Var1, and TEST_GAME with a name the data does not know, each action must still end
  // as done.
  for (const char* type : {"START_GAME", "START_MAP", "SHOW_TROPHY", "TEST_GAME"}) Run(type, "");
  Run("TEST_GAME", "some_game");
}

// --- find-25 counter ----------------------------------------------------------------------

TEST_F(CucActionsTest, TheFind25CounterShowsTensAndOnes) {
  // Built with null arguments; Load must still create the two rollers.
  CucFind25UI panel(nullptr, nullptr);
  panel.Load();
  ASSERT_NE(panel.GetRoller(0), nullptr);
  ASSERT_NE(panel.GetRoller(1), nullptr);
  for (int left : {25, 7}) {
    // The first update after opening sets the digits at once, later ones roll to them.
    const bool first = panel.IsFirstUpdate();
    hom::MinigameListRecord record;
    record.key = "buttons";
    record.left = left;
    hom::MinigameListRecord* list[] = {&record};
    // One "buttons" record carries the count left.
    panel.SetItemList(list, 1, false);
    for (int i = 0; i < 2; ++i) {
      auto* roller = static_cast<ui::UIRollerWidget*>(panel.GetRoller(i));
      // Roller 0 shows tens and roller 1 ones: 25 gives 2 and 5, then 7 gives 0 and 7; on the
      // first update the value is read from current, later from target.
      EXPECT_EQ(first ? roller->current : roller->target, i == 0 ? left / 10 : left % 10) << left;
    }
  }
  // After the two updates the panel no longer counts as freshly opened.
  EXPECT_FALSE(panel.IsFirstUpdate());
  // No entry changes nothing.
  panel.SetItemList(nullptr, 0, false);
}

}  // namespace
