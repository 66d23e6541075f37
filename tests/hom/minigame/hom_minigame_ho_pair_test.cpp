// The pair hidden-object minigame: pairs built from CustomData, the pair budget, selection
// with and without ToggleSelection and ResetOnWrong, and completing a pair.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_rms.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_minigame_save.h"
#include "hom/minigame/hom_minigame_ho_pair.h"
#include "hom/minigame/hom_minigame_ho_records.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom_minigame_ho_fixture.h"

namespace {

using ho_test::HOTest;

// Each of the twelve items is put into the parent room once. Each test writes its own item list
// before calling Pairs.
class HOPairTest : public HOTest {
 protected:
  HOPairTest() {
    std::string items;
    for (const char* name : {"s1", "s2", "a1", "a2", "b1", "b2", "c1", "c2", "c3", "d1", "e1", "f1"}) {
      items += std::string("{ Name = '") + name + "', IsVisible = true, IsActive = true },";
    }
    Items(items);
    for (const char* name : {"s1", "s2", "a1", "a2", "b1", "b2", "c1", "c2", "c3", "d1", "e1", "f1"}) {
      Put(name);
    }
  }
  hom::HOMItem* Room(const std::string& name) { return parent_->Items.FindByName(name); }

  // params is added straight after FoundTransition[none], so it must start with a comma. itemC is
  // the budget of items that can be drawn, and the minigame is begun before it is returned.
  hom::HOMMinigameHOPair* Pairs(const std::string& params, int itemC,
                                const std::string& name = "p") {
    Minigames("{ Name = '" + name + "', Type = 'ho_pair', ItemList = 'l', ItemC = " +
              std::to_string(itemC) + ", Parameters = 'FoundTransition[none]" + params +
              "', EndDelayFX = '' }");
    hom::HOMMinigameHOPair* pairs = Load<hom::HOMMinigameHOPair>(name);
    pairs->Begin();
    return pairs;
  }

  void TwoPairs() {
    ItemLists(
        "{ Name = 'l', Item = 'a1', CustomData = 'A' }, { Name = 'l', Item = 'a2', CustomData = 'A' },"
        "{ Name = 'l', Item = 'b1', CustomData = 'B' }, { Name = 'l', Item = 'b2', CustomData = 'B' }");
  }
};

// C has three lines, e1 has no CustomData, f1 is external and gone is not in the room, so each is
// logged and left out.
TEST_F(HOPairTest, StaticPairsComeFirstAndBadLinesAreLeftOut) {
  ItemLists(
      "{ Name = 'l', Item = 'd1', CustomData = 'D', IsStatic = true },"
      "{ Name = 'l', Item = 's1', CustomData = 'S', IsStatic = true },"
      "{ Name = 'l', Item = 's2', CustomData = 's', IsStatic = true },"
      "{ Name = 'l', Item = 'a1', CustomData = 'A' }, { Name = 'l', Item = 'a2', CustomData = 'A' },"
      "{ Name = 'l', Item = 'c1', CustomData = 'C' }, { Name = 'l', Item = 'c2', CustomData = 'C' },"
      "{ Name = 'l', Item = 'c3', CustomData = 'C' },"
      "{ Name = 'l', Item = 'e1' },"
      "{ Name = 'l', Item = 'f1', CustomData = 'F', IsExternal = true },"
      "{ Name = 'l', Item = 'gone', CustomData = 'G' }");
  // The budget of 2 takes the static S pair and one drawn pair, A, since C is dropped. Lone D is
  // still drawn, but it adds no entry and does not count.
  hom::HOMMinigameHOPair* pairs = Pairs("", 2);
  EXPECT_TRUE(Logged("Warning: Item pair C has more than 2 items!!"));
  EXPECT_TRUE(Logged("Warning: Itemlist item e1 does not have any CustomData!!"));
  EXPECT_TRUE(Logged(
      "Warning: HO Pairs minigame does not support IsExternal or IsGroup for item f1 !!"));
  EXPECT_TRUE(Logged("Warning: Could not find item gone in room!!"));
  // D is drawn first, incomplete and free; then S, then one drawn pair.
  EXPECT_TRUE(Logged("Warning!! Item pair D is incomplete!!"));
  // s2's CustomData 's' still pairs it with s1's 'S'.
  EXPECT_EQ(EntryNames(pairs), (std::vector<std::string>{"s1", "s2", "a1", "a2"}));
  ASSERT_EQ(pairs->pairs.size(), 2u);
  // c1 must not be left visible, present and shown, because pair C was dropped.
  EXPECT_FALSE(Room("c1")->IsVisible() && !Room("c1")->IsRemoved() && Room("c1")->IsShown());
}

TEST_F(HOPairTest, NoBudgetLocksTheGame) {
  TwoPairs();
  // A budget of 0 leaves no pair to draw, so the game is marked invalid.
  hom::HOMMinigameHOPair* pairs = Pairs("", 0);
  EXPECT_TRUE(pairs->invalid);
  EXPECT_TRUE(Logged("No suitable items found for HO Pair game p !!"));
}

TEST_F(HOPairTest, APartnerClickCompletesThePair) {
  TwoPairs();
  hom::HOMMinigameHOPair* pairs = Pairs("", 5);
  ASSERT_EQ(pairs->pairs.size(), 2u);
  EXPECT_EQ(Click(pairs, Room("a1")), hom::kClickTaken);
  ASSERT_NE(pairs->selection, nullptr);
  // The selected item is updating, which the partner click and AutoSolve later turn off.
  EXPECT_TRUE(Room("a1")->IsUpdating());
  // Clicking the selected item again without ToggleSelection changes nothing.
  EXPECT_EQ(Click(pairs, Room("a1")), hom::kClickSwallowed);
  EXPECT_NE(pairs->selection, nullptr);
  EXPECT_EQ(Click(pairs, Room("a2")), hom::kClickTaken);
  EXPECT_EQ(pairs->selection, nullptr);
  EXPECT_FALSE(Room("a1")->IsUpdating());
  EXPECT_TRUE(pairs->items[0]->found);
  EXPECT_TRUE(pairs->items[1]->found);
  // The finished pair leaves the pair list, so the count goes from 2 to 1.
  EXPECT_EQ(pairs->pairs.size(), 1u);
  // Found items are no longer taken.
  EXPECT_EQ(Click(pairs, Room("a1")), hom::kClickNotTaken);
}

TEST_F(HOPairTest, TheHintHandsBackThePartnerOfTheSelectedItem) {
  TwoPairs();
  hom::HOMMinigameHOPair* pairs = Pairs("", 5);
  ASSERT_EQ(Click(pairs, Room("a1")), hom::kClickTaken);
  hom::HOMItem* hinted = nullptr;
  EXPECT_EQ(pairs->HintItem(&hinted), hom::kHintGiven);
  EXPECT_EQ(hinted, Room("a2"));
  // Through the family's hint slot as the hint button asks it.
  hom::HOMMinigameHO* family = pairs;
  hinted = nullptr;
  EXPECT_EQ(family->HintItem(&hinted), hom::kHintGiven);
  EXPECT_EQ(hinted, Room("a2"));

  // With nothing selected the hidden-object hint picks an unfound listed item.
  ASSERT_EQ(Click(pairs, Room("a2")), hom::kClickTaken);
  hinted = nullptr;
  EXPECT_EQ(pairs->HintItem(&hinted), hom::kHintGiven);
  // Once A is done nothing is selected, so either item of pair B can be hinted.
  EXPECT_TRUE(hinted == Room("b1") || hinted == Room("b2"));
}

TEST_F(HOPairTest, ToggleSelectionClearsTheHighlight) {
  TwoPairs();
  hom::HOMMinigameHOPair* pairs = Pairs(",ToggleSelection", 5);
  ASSERT_EQ(Click(pairs, Room("b2")), hom::kClickTaken);
  // With ToggleSelection, a second click on the selected item is taken and deselects it.
  EXPECT_EQ(Click(pairs, Room("b2")), hom::kClickTaken);
  EXPECT_EQ(pairs->selection, nullptr);
  EXPECT_FALSE(Room("b2")->IsUpdating());
}

TEST_F(HOPairTest, AWrongClickKeepsTheSelectionByDefault) {
  TwoPairs();
  hom::HOMMinigameHOPair* pairs = Pairs("", 5);
  ASSERT_EQ(Click(pairs, Room("a1")), hom::kClickTaken);
  EXPECT_EQ(Click(pairs, Room("b1")), hom::kClickSwallowed);
  EXPECT_NE(pairs->selection, nullptr);
  EXPECT_TRUE(Room("a1")->IsUpdating());
  // items[2] is b1, which stays unfound after the wrong click.
  EXPECT_FALSE(pairs->items[2]->found);
  // A click on nothing keeps it too.
  pairs->OnClickRefused();
  EXPECT_NE(pairs->selection, nullptr);
  // Auto solving finds every item and clears the highlight of the pending selection.
  pairs->AutoSolve();
  EXPECT_FALSE(Room("a1")->IsUpdating());
  EXPECT_TRUE(pairs->IsAllFound());
}

TEST_F(HOPairTest, ResetOnWrongClearsTheSelection) {
  TwoPairs();
  hom::HOMMinigameHOPair* pairs = Pairs(",ResetOnWrong", 5);
  ASSERT_EQ(Click(pairs, Room("a1")), hom::kClickTaken);
  // With ResetOnWrong the wrong click is still swallowed, but it also drops the selection and its
  // highlight.
  EXPECT_EQ(Click(pairs, Room("b1")), hom::kClickSwallowed);
  EXPECT_EQ(pairs->selection, nullptr);
  EXPECT_FALSE(Room("a1")->IsUpdating());
  ASSERT_EQ(Click(pairs, Room("a1")), hom::kClickTaken);
  pairs->OnClickRefused();
  EXPECT_EQ(pairs->selection, nullptr);
  EXPECT_FALSE(Room("a1")->IsUpdating());
}

// A saved game whose pair lines are gone from the item list: the room is reset and a fresh
// list is drawn; a game whose lines still stand gets its open pairs back.
TEST_F(HOPairTest, RestoredPairsNeedTheirLines) {
  GameRMS* saved = GameRMS::Instance();
  hom::HOMGameRMS store;
  // Saves go to a local store for the rest of the test, and the previous instance is put back at
  // the end.
  GameRMS::SetInstance(&store);
  hom::RegisterHOSaveRecords(false);
  ItemLists(
      "{ Name = 'l', Item = 'a1', CustomData = 'A' }, { Name = 'l', Item = 'a2', CustomData = 'A' },"
      "{ Name = 'l', Item = 'b1', CustomData = 'B' }, { Name = 'l', Item = 'b2', CustomData = 'B' },"
      "{ Name = 'm', Item = 's1', CustomData = 'S' }, { Name = 'm', Item = 's2', CustomData = 'S' }");
  Minigames(
      "{ Name = 'p', Type = 'ho_pair', ItemList = 'l', ItemC = 5, "
      "Parameters = 'FoundTransition[none]', EndDelayFX = '' },"
      "{ Name = 'q', Type = 'ho_pair', ItemList = 'm', ItemC = 5, "
      "Parameters = 'FoundTransition[none]', EndDelayFX = '' }");
  hom::HOMMinigameHOPair* first = Load<hom::HOMMinigameHOPair>("p");
  first->Begin();
  ASSERT_EQ(Click(first, Room("a1")), hom::kClickTaken);
  ASSERT_EQ(Click(first, Room("a2")), hom::kClickTaken);
  // The save holds a1 and a2 as found, with pair B still open.
  ASSERT_TRUE(first->StoreSave(first->data));
  // Shown again by the room: the saved found state wins.
  Room("a1")->SetVisible(true);

  hom::HOMMinigameHOPair* again = Load<hom::HOMMinigameHOPair>("p");
  EXPECT_FALSE(again->freshStart);
  // Loading again hides a1 again, because the saved found state overrides the visibility set just
  // before.
  EXPECT_FALSE(Room("a1")->IsVisible());
  ASSERT_EQ(again->pairs.size(), 1u);
  EXPECT_EQ(again->pairs[0]->name, "B");
  EXPECT_EQ(again->pairs[0]->first, Room("b1"));
  EXPECT_EQ(again->pairs[0]->second, Room("b2"));

  // The same saved list under a game whose list has other lines.
  hom::HOMMinigameSaveRegistry& registry = hom::HOMMinigameSaveRegistry::Instance();
  // Giving q the items saved for p, with pending cleared, makes q load a list whose lines are not
  // on its own list m.
  auto* from = static_cast<hom::HOSaveData*>(registry.FindRecord("ho_pair", "p"));
  auto* to = static_cast<hom::HOSaveData*>(registry.FindRecord("ho_pair", "q"));
  ASSERT_NE(to, nullptr);
  to->items = from->items;
  to->pending = false;
  hom::HOMMinigameHOPair* other = Load<hom::HOMMinigameHOPair>("q");
  // Because b1 has no line on list m, the room is reset and q draws a fresh list, which gives the
  // single pair S.
  EXPECT_TRUE(Logged("Invalid item b1 loaded for minigame q !!"));
  EXPECT_EQ(EntryNames(other), (std::vector<std::string>{"s1", "s2"}));
  EXPECT_EQ(other->pairs.size(), 1u);
  GameRMS::SetInstance(saved);
}

}  // namespace
