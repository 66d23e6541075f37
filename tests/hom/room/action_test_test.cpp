// Test, keyword and branching actions: keyword lists, the branch a test chooses and where it
// runs, item states by record and by volume, random choices and lists for other rooms.
#include <gtest/gtest.h>

#include <filesystem>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "action_test_fixture.h"
#include "hom/core/hom_deferred_room.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_inventory.h"
#include "hom/room/hom_layout.h"
#include "hom/data/hom_data_item_states.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_actions_test.h"
#include "hom/room/hom_item_state.h"
#include "hom/room/hom_room_pool.h"
#include "hom/room/hom_scene_item_kinds.h"
#include "script/script_runtime.h"

namespace {

using action_test::ActionTest;
using action_test::Ran;
using Lists = std::vector<std::string>;

class TestActionTest : public ActionTest {
 protected:
  TestActionTest() {
    // The old store is unregistered before the new one is made, so the global never points at a
    // store from an earlier test while this one is being built.
    GameRMS::SetInstance(nullptr);
    store_ = std::make_unique<hom::HOMGameRMS>();
    GameRMS::SetInstance(store_.get());
  }
  ~TestActionTest() override {
    // The items' states point at records of this fixture: the items go first.
    roomActions_.DeleteAll();
    room_.Items.Clear();
    // The store is unregistered here, while it still exists; store_ is destroyed only after this
    // body, so a later test never finds a dangling pointer in GameRMS.
    GameRMS::SetInstance(nullptr);
  }

  // The item gets a state object whose current record is like this one (what the test reads).
  void GiveState(hom::HOMItem* item, const hom::ItemStateInfo& like) {
    // records_ is a std::list, so a record keeps its address when later ones are added; the item's
    // state keeps pointing at the record it was last given.
    hom::ItemStateInfo& record = records_.emplace_back();
    record.Name = like.Name;
    record.IsCorrect = like.IsCorrect;
    record.CorrectVolume = like.CorrectVolume;
    // Only the first call makes the state object. A later call, such as the one giving c the wrong
    // record, reuses that object and swaps its current record.
    if (!item->GetState()) item->SetState(record.Name, false);
    item->GetState()->ApplyState(&record);
  }

  std::list<hom::ItemStateInfo> records_;

  std::unique_ptr<hom::HOMGameRMS> store_;
};

// TEST_KEYWORD needs every listed keyword set, and TEST_KEYWORD_OR needs any one of them. With
// only door_open set, the pair fails the first test ("no") but passes the OR test ("yes").
// lamp_lit alone fails ("no").
TEST_F(TestActionTest, KeywordListsTestAllOrAny) {
  store_->SetKeywords("door_open", false, 0, false);
  struct Case {
    const char* text;
    const char* ran;
  };
  for (const Case& c : {Case{"TEST_KEYWORD[door_open,lamp_lit|yes|no]", "no"},
                        Case{"TEST_KEYWORD_OR[door_open,lamp_lit|yes|no]", "yes"},
                        Case{"TEST_KEYWORD[door_open|yes|no]", "yes"},
                        Case{"TEST_KEYWORD_OR[lamp_lit|yes|no]", "no"}}) {
    SCOPED_TRACE(c.text);
    Runs().clear();
    Run(c.text);
    EXPECT_EQ(RunLists(), Lists{c.ran});
  }
  // Once lamp_lit is set as well, the same all-of test that said "no" now takes its "yes" branch.
  store_->SetKeywords("lamp_lit", false, 0, false);
  Runs().clear();
  Run("TEST_KEYWORD[door_open,lamp_lit|yes|no]");
  EXPECT_EQ(RunLists(), Lists{"yes"});
}

TEST_F(TestActionTest, SetCommitAndClearPendingKeywords) {
  // A keyword with a value stays pending: FindPending sees it, but GetKeywordValue reads 0 until
  // COMMIT_KEYWORDS.
  Run("SET_KEYWORD[key_found|1]");
  EXPECT_NE(store_->FindPending("key_found"), nullptr);
  EXPECT_EQ(store_->GetKeywordValue("key_found"), 0);
  Run("COMMIT_KEYWORDS");
  EXPECT_EQ(store_->GetKeywordValue("key_found"), 1);
  // Owned by this room: a clear for this room drops it, one for another owner would not.
  Run("SET_KEYWORD[gem|1|mine]");
  // 12345 is an owner other than this room, so the pending "gem" survives the discard.
  store_->DiscardKeywords(12345, false);
  EXPECT_NE(store_->FindPending("gem"), nullptr);
  Run("CLEAR_KEYWORDS[mine]");
  EXPECT_EQ(store_->FindPending("gem"), nullptr);
  // With only Var1 given, the keyword reads 1 at once, with no commit.
  Run("SET_KEYWORD[lamp]");
  EXPECT_EQ(store_->GetKeywordValue("lamp"), 1);
}

// The test's branch is an item list run on the door itself, and REC[after] still runs after it in
// the same text, so a test never holds back the rest of its list.
TEST_F(TestActionTest, ATestRunsItsBranchOnItsItemAndNeverGatesItsList) {
  hom::HOMItem* door = Add("door");
  door->RunActions("TEST_ITEM[door|REC[there]|REC[gone]] REC[after]");
  ASSERT_EQ(Runs().size(), 2u);
  EXPECT_EQ(Runs()[0].list, "there");
  EXPECT_EQ(Runs()[0].item, door);
  EXPECT_EQ(Runs()[1].list, "after");
  Runs().clear();
  // Without Var3 a failed test runs nothing; it ends all the same.
  Run("TEST_ITEM[window|REC[found]]", door);
  Run("TEST_ITEM[door|REC[found]]", door);
  EXPECT_EQ(RunLists(), Lists{"found"});
  EXPECT_TRUE(door->GetActions().empty());
}

// Unlike TEST_ITEM, the chosen branch is a room list, which ListRecorder records with the room it
// ran in. lamp is removed, so it counts as hidden.
TEST_F(TestActionTest, TestVisibleRunsThroughTheRoom) {
  hom::HOMItem* door = Add("door");
  hom::HOMItem* lamp = Add("lamp");
  lamp->SetRemoved(true);
  Run("TEST_VISIBLE[lamp|shown|hidden]", door);
  Run("TEST_VISIBLE[door|shown|hidden]", door);
  ASSERT_EQ(Runs().size(), 2u);
  EXPECT_EQ(Runs()[0].list, "hidden");
  EXPECT_EQ(Runs()[0].room, &room_);
  EXPECT_EQ(Runs()[1].list, "shown");
  Run("TEST_VISIBLE[ghost|shown|hidden]", door);
  EXPECT_TRUE(Logged("TEST_VISIBLE[ghost|shown|hidden] TEST_VISIBLE cannot find item ghost!"));
}

// The test holds only once the full MaxQuantity is in the inventory. key has no MaxQuantity and
// one in hand, so "yes". Two shards out of 3 give "no", as does a coin never added. The third
// shard turns it to "yes".
TEST_F(TestActionTest, InventoryTestNeedsTheCompleteSet) {
  Items("{ Name = 'key' }, { Name = 'shard', MaxQuantity = 3 }");
  hom::HOMInventory* inventory = hom::HOMInventory::Current();
  inventory->Add("key", true, 1);
  inventory->Add("shard", true, 2);
  Run("TEST_INVENTORY[key|yes|no]");
  Run("TEST_INVENTORY[shard|yes|no]");
  Run("TEST_INVENTORY[coin|yes|no]");
  inventory->Add("shard", true, 1);
  Run("TEST_INVENTORY[shard|yes|no]");
  EXPECT_EQ(RunLists(), (Lists{"yes", "no", "no", "yes"}));
}

TEST_F(TestActionTest, PuzzleTestAsksOnlyPuzzleItems) {
  // An empty puzzle is solved; one with a piece still to place is not.
  dir_.Write("puzzle/board.lua", "");
  dir_.Write("puzzle/open.lua",
             "Objects = { { Type = 'pickup', ID = 0, Pos = { 0.3, 0.3 }, Size = { 0.1, 0.1 },"
             " Vis = 'none' } }");
  // Both puzzles are real HOMItemPuzzle items, whose pieces come from puzzle/<name>.lua. board has
  // none, so it is solved; open still has one pickup, so it is not.
  for (const char* name : {"board", "open"}) {
    auto* puzzle = new hom::HOMItemPuzzle(&room_);
    puzzle->Init(name, "", 0, 0, 100, 100, 0, "");
    room_.Items.AddToItemList(puzzle);
  }
  Add("vase");
  Run("TEST_PUZZLE[board|solved|open]");
  Run("TEST_PUZZLE[open|solved|open]");
  EXPECT_EQ(RunLists(), (Lists{"solved", "open"}));
  Runs().clear();
  // vase is a plain item, not a puzzle, and the missing name fails too; neither runs a branch.
  Run("TEST_PUZZLE[vase|solved|open]");
  EXPECT_TRUE(Logged(" Item vase is not a valid puzzle for puzzle test!!!"));
  Run("TEST_PUZZLE[none|solved|open]");
  EXPECT_TRUE(Logged(" Could not find item none for puzzle test!!!"));
  EXPECT_TRUE(Runs().empty());
}

TEST_F(TestActionTest, StateTestByRecordAndByVolume) {
  hom::ItemStateInfo correct;
  correct.IsCorrect = true;
  hom::ItemStateInfo wrong;
  hom::ItemStateInfo inVolume;
  inVolume.CorrectVolume = 3;  // volume type 2
  room_.Layout = new hom::HOMLayout(&room_, false);
  // 1024 x 768: the volume holds x 0..0.5, y 0..0.5.
  room_.Layout->AddVolume(Vec2(0.0f, 0.0f), Vec2(0.5f, 0.5f), 2);
  // In the 1024 x 768 room, a lies at x 10..110 (about 0.01..0.11), inside the volume. b starts at
  // x 600 (about 0.59), past its 0.5 edge, so only a is in its correct volume.
  hom::HOMItem* a = Add("a", 10, 10);
  hom::HOMItem* b = Add("b", 600, 10);
  hom::HOMItem* c = Add("c");
  GiveState(a, inVolume);
  GiveState(b, inVolume);
  GiveState(c, correct);
  struct Case {
    const char* text;
    const char* ran;
  };
  // Names may be split by ';' or by ', '. A list holds only when every found item is correct, so
  // "c;a" gives "yes" and "c, b" gives "no" because of b.
  const Case cases[] = {
      {"TEST_STATE[a|yes|no]", "yes"},     {"TEST_STATE[b|yes|no]", "no"},
      {"TEST_STATE[c;a|yes|no]", "yes"},   {"TEST_STATE[c, b|yes|no]", "no"},
      {"TEST_STATE[ghost|yes|no]", "yes"},  // nothing found holds
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Runs().clear();
    Run(c.text);
    EXPECT_EQ(RunLists(), Lists{c.ran});
  }
  // c's state now has a record that is neither IsCorrect nor given a volume, so the same test
  // turns to "no".
  GiveState(c, wrong);
  Runs().clear();
  Run("TEST_STATE[c|yes|no]");
  EXPECT_EQ(RunLists(), Lists{"no"});
  // A record without IsCorrect and with no volume is never correct, even without a layout.
  EXPECT_FALSE(hom::IsItemStateCorrect(*c, wrong));
}

TEST_F(TestActionTest, StateTestSkipsMissingNamesAndFailsWithoutState) {
  hom::ItemStateInfo correct;
  correct.IsCorrect = true;
  hom::HOMItem* a = Add("a");
  Add("stateless");
  GiveState(a, correct);
  hom::ActionInfo record;
  record.Name = "CHECK";
  record.Action = "TEST_STATE";
  record.Var1 = "a,ghost";
  record.Var2 = "yes";
  record.Var3 = "no";
  // The record goes straight to the creator, skipping text parsing, so Var1 can hold ',' and later
  // '|' as name separators. For "a,ghost", ghost is skipped with a log line and a alone decides:
  // "yes".
  roomActions_.Place(
      hom::HOMActionRegistry::Instance().FindCreator("TEST_STATE")(nullptr, &record, &room_));
  EXPECT_TRUE(Logged("CHECK Test state could not find item ghost !!"));
  // stateless has no state object, which fails the whole test even though a is correct, so the
  // second branch is "no".
  record.Var1 = "stateless|a";
  roomActions_.Place(
      hom::HOMActionRegistry::Instance().FindCreator("TEST_STATE")(nullptr, &record, &room_));
  EXPECT_TRUE(Logged("Item stateless does not have any state to test"));
  EXPECT_EQ(RunLists(), (Lists{"yes", "no"}));
}

TEST_F(TestActionTest, RandomActionSpreadsOverItsLists) {
  std::map<std::string, int> counts;
  // 3000 picks over three lists average 1000 each; the 800..1200 bounds only catch a list that is
  // favoured or never chosen.
  for (int i = 0; i < 3000; ++i) Run("RANDOM_ACTION[a|b|c]");
  for (const Ran& r : Runs()) ++counts[r.list];
  for (const char* list : {"a", "b", "c"}) {
    EXPECT_GT(counts[list], 800) << list;
    EXPECT_LT(counts[list], 1200) << list;
  }
  Runs().clear();
  // With two lists only, the choice never reaches a third name.
  for (int i = 0; i < 200; ++i) Run("RANDOM_ACTION[a|b]");
  for (const Ran& r : Runs()) EXPECT_NE(r.list, "c");
}

TEST_F(TestActionTest, RoomActionStoresTheListForARoomNotLoaded) {
  hom::ActionInfo record;
  record.Name = "LATER";
  record.Action = "ROOM_ACTION";
  record.ItemID = "";
  record.Var1 = "cellar";
  record.Var2 = "SHOW_ITEM";
  // No loaded room is named cellar, so the record is kept in HOMRoomChanges under that name for
  // when the room loads, and nothing runs now.
  roomActions_.Place(
      hom::HOMActionRegistry::Instance().FindCreator("ROOM_ACTION")(nullptr, &record, &room_));
  const auto* stored = hom::HOMRoomChanges::Instance().Find("cellar");
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->size(), 1u);
  EXPECT_TRUE(Runs().empty());

  // A room the pool holds now runs the list at once, in that room.
  hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
  hom::HOMRoom* attic = pool.Allocate(nullptr);
  ASSERT_NE(attic, nullptr);
  hom::RoomInfo info;
  info.Name = "attic";
  // The pool finds a loaded room by its Info name; info is local, so Info is reset to nullptr
  // before the room is freed.
  attic->Info = &info;
  Run("ROOM_ACTION[attic|OPEN_LID]");
  ASSERT_EQ(RunLists(), Lists{"OPEN_LID"});
  EXPECT_EQ(Runs()[0].room, attic);
  // The loaded room is found whatever the letter case of its name in the action.
  Runs().clear();
  Run("ROOM_ACTION[ATTIC|OPEN_LID]");
  ASSERT_EQ(RunLists(), Lists{"OPEN_LID"});
  EXPECT_EQ(Runs()[0].room, attic);
  EXPECT_EQ(hom::HOMRoomChanges::Instance().Find("ATTIC"), nullptr);
  // With Var3 set the room queues the list for its next frame.
  Run("ROOM_ACTION[attic|OPEN_LID|1]");
  EXPECT_EQ(RunLists(), Lists{"OPEN_LID"});
  ASSERT_EQ(attic->QueuedActions.size(), 1u);
  EXPECT_EQ(attic->QueuedActions[0].first, "OPEN_LID");
  attic->QueuedActions.clear();
  EXPECT_EQ(hom::HOMRoomChanges::Instance().Find("attic"), nullptr);
  attic->Info = nullptr;
  pool.Free(attic);
}

TEST_F(TestActionTest, TestActionRefusals) {
  hom::HOMItem* item = Add("door");
  struct Case {
    const char* text;
    bool withItem;
    bool withRoom;
    const char* line;
  };
  const Case cases[] = {
      {"SET_KEYWORD", true, true, "SET_KEYWORD Keywords need at least Var1 set!"},
      {"TEST_KEYWORD[a]", true, true, " Keyword tests need at least Var1 and (Var2 or Var3) set!"},
      {"TEST_KEYWORD[a|b]", false, false, " Keyword tests need a valid item or room!"},
      {"TEST_ITEM[a]", true, true, " Item tests need at least Var1 and (Var2 or Var3) set!"},
      {"TEST_VISIBLE[a|b]", true, false, " Item tests need a valid room!"},
      {"TEST_INVENTORY[a]", true, true, " Inv tests need at least Var1 and (Var2 or Var3) set!"},
      {"TEST_INVENTORY[a|b]", false, false, " Inv tests need a valid item or room!"},
      {"TEST_PUZZLE[a]", true, true, " Puzzle tests need at least Var1 and (Var2 or Var3) set!"},
      {"TEST_PUZZLE[a|b]", true, false, " Puzzle tests need a valid room!"},
      {"TEST_STATE[a|b]", true, false, " Test state requires a valid room!!"},
      {"TEST_STATE", true, true, " Test state requires VAR1 set!!"},
      {"TEST_STATE[a]", true, true, " Test state requires VAR2 or VAR3 set!!"},
      {"RANDOM_ACTION[a]", true, true, " Random action needs at least VAR1 and VAR2 to work!"},
      {"RANDOM_ACTION[a|b]", false, false, " Random action needs a valid item or room to work!"},
      {"ROOM_ACTION[a]", true, true, " Room action need at Var1 and Var2 set!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Lines are cleared per case, so each Logged sees only the line of its own case.
    Lines().clear();
    // withRoom false builds the action with a null room, which triggers the "valid room" refusals.
    // Every case here refuses, so nothing runs or is placed on the item or the room list.
    Run(c.text, c.withItem ? item : nullptr, c.withRoom);
    EXPECT_TRUE(Logged(c.line));
  }
  EXPECT_TRUE(Runs().empty());
  EXPECT_TRUE(item->GetActions().empty());
  EXPECT_TRUE(roomActions_.Empty());
}

TEST_F(TestActionTest, DemoActionListsNameOnlyBuiltTypes) {
  // The game's own actions.lua replaces the fixture's empty table and is read in a fresh Lua
  // state.
  std::filesystem::copy_file(std::string(VANTOR_TEST_DATA) + "/../../data/infos/actions.lua",
                             dir_.File("infos/actions.lua"),
                             std::filesystem::copy_options::overwrite_existing);
  LuaPlus::LuaState* state = script::CreateState(false);
  ASSERT_TRUE(script::LoadScriptFile(state, "infos/actions.lua"));
  LuaPlus::LuaObject actions = script::GetGlobal(state, "Actions");
  int checked = 0;
  for (int i = 1; i <= actions.GetTableCount(); ++i) {
    LuaPlus::LuaObject row = actions.GetByIndex(i);
    const std::string name = script::ReadString(row, "Name", "");
    for (const char* mine :
         {"take_key", "try_door", "door_check_key", "door_check_used", "door_unlock",
          "door_locked", "lamp_hint"}) {
      if (name != mine) continue;
      const std::string type = script::ReadString(row, "Action", "");
      EXPECT_NE(hom::HOMActionRegistry::Instance().FindCreator(type), nullptr) << type;
      ++checked;
    }
  }
  // Seven names give 12 matches because the loop counts rows, so some of these names appear on
  // more than one row; each such row's Action type must have a creator.
  EXPECT_EQ(checked, 12);
  LuaPlus::LuaState::Destroy(state);
}

}  // namespace
