// The puzzle-object minigame over puzzle items of a room: gathering, the win when every
// puzzle is solved, hints one object at a time, and the skip.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "hom/puzzles/hom_minigame_puzzlebase.h"
#include "hom/puzzles/hom_tanagram_types.h"
#include "hom/room/hom_scene_item_kinds.h"
#include "puzzle/puzzle_system.h"
#include "puzzle_drag_fixture.h"

namespace {

using puzzle_test::PuzzleDragTest;

// Registers the puzzle kinds, then writes a puzzle file with two pickups, each correct only in its
// own volume. It also writes a record whose item list 'nolist' is never written, so opening it
// logs the missing list.
class PuzzleObjectTest : public PuzzleDragTest {
 protected:
  PuzzleObjectTest() {
    hom::RegisterTangramPuzzleKinds();
    std::filesystem::create_directories(dir_.File("puzzle"));
    // Two pickups that belong in their own volumes.
    dir_.Write("puzzle/two.lua",
               "Volumes = { { ID = 0, Volumes = { { Min = { 0.5, 0.5 }, Max = { 0.6, 0.6 } } } },\n"
               "            { ID = 1, Volumes = { { Min = { 0.7, 0.5 }, Max = { 0.8, 0.6 } } } } }\n"
               "Objects = {\n"
               "  { Type = 'pickup', ID = 0, Pos = { 0.1, 0.1 }, Volumes = { { ID = 0, Correct = 1 } } },\n"
               "  { Type = 'pickup', ID = 1, Pos = { 0.2, 0.1 }, Volumes = { { ID = 1, Correct = 1 } } },\n"
               "}\n");
    Minigames("{ Name = 'p', Type = 'puzzle', ItemList = 'nolist' }");
  }
  // Adds a full-screen puzzle item that loads the two-pickup file, so each such item holds two
  // objects to solve.
  hom::HOMItemPuzzle* AddPuzzle(const std::string& name) {
    auto* item = new hom::HOMItemPuzzle(parent_);
    item->Init(name, "two", 0, 0, 1024, 768, 0, "");
    parent_->Items.AddToItemList(item);
    return item;
  }
  // Ticks the puzzle of every puzzle item in the room by 0.05 s, so that solves started by
  // SolveAll, a hint or AutoSolve take effect before the checks.
  void Settle() {
    for (hom::HOMItem* item : parent_->Items.Items()) {
      if (auto* puzzle = dynamic_cast<hom::HOMItemPuzzle*>(item)) puzzle->GetPuzzle()->Tick(0.05f);
    }
  }
  hom::HOMMinigamePuzzle* OpenPuzzle() { return Open<hom::HOMMinigamePuzzle>("puzzle", "p"); }
};

// Only the two puzzle items are gathered, in room order, and the plain item is left out. A click
// with no item is not taken, and solved becomes true only at the poll after both puzzles are
// solved.
TEST_F(PuzzleObjectTest, GathersOnlyPuzzleItemsAndWinsWhenAllAreSolved) {
  AddItem(parent_, "plain");
  hom::HOMItemPuzzle* a = AddPuzzle("a");
  hom::HOMItemPuzzle* b = AddPuzzle("b");
  auto* game = OpenPuzzle();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(Logged("Warning! Could not find itemlist nolist for minigame p !!!"));
  ASSERT_EQ(game->records.size(), 2u);
  EXPECT_EQ(game->records[0]->item, a);
  EXPECT_EQ(game->records[1]->item, b);
  EXPECT_TRUE(a->IsActive());
  EXPECT_TRUE(game->HasEditor());
  EXPECT_EQ(game->OnClick(hom::HOMMinigameClick()), hom::kClickNotTaken);
  EXPECT_FALSE(game->IsWon());
  EXPECT_FALSE(game->solved);
  a->GetPuzzle()->SolveAll();
  Settle();
  game->IsWon();
  EXPECT_FALSE(game->solved);
  b->GetPuzzle()->SolveAll();
  Settle();
  game->IsWon();
  EXPECT_TRUE(game->solved);
}

// Each hint solves one object: the first two hints finish puzzle a, the next two finish puzzle b,
// and a fifth answers kHintNone.
TEST_F(PuzzleObjectTest, HintsSolveOneObjectAtATimeThenAnswerNone) {
  hom::HOMItemPuzzle* a = AddPuzzle("a");
  hom::HOMItemPuzzle* b = AddPuzzle("b");
  auto* game = OpenPuzzle();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->Hint(0), hom::kHintGiven);
  Settle();
  EXPECT_EQ(game->Hint(0), hom::kHintGiven);
  Settle();
  EXPECT_TRUE(a->IsSolved());  // two hints, two objects of the first puzzle
  EXPECT_FALSE(b->IsSolved());
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(game->Hint(0), hom::kHintGiven) << i;
    Settle();
  }
  EXPECT_TRUE(a->IsSolved());
  EXPECT_TRUE(b->IsSolved());
  EXPECT_EQ(game->Hint(0), hom::kHintNone);
}

TEST_F(PuzzleObjectTest, SkipSolvesEverythingAndStartsTheWin) {
  hom::HOMItemPuzzle* a = AddPuzzle("a");
  hom::HOMItemPuzzle* b = AddPuzzle("b");
  auto* game = OpenPuzzle();
  ASSERT_NE(game, nullptr);
  game->AutoSolve();
  Settle();
  EXPECT_TRUE(a->IsSolved());
  EXPECT_TRUE(b->IsSolved());
  EXPECT_TRUE(game->IsEndDelayRunning() || game->won);
}

// With no puzzle item at all, the first poll finds nothing unsolved and marks the game solved.
TEST_F(PuzzleObjectTest, ARoomWithoutPuzzleItemsIsWonAtOnce) {
  AddItem(parent_, "plain");
  auto* game = OpenPuzzle();
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(Logged("Warning!!! No puzzle objects found in room of minigame p !!!"));
  game->IsWon();
  EXPECT_TRUE(game->solved);
}

}  // namespace
