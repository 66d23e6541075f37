// The match-3 board: line search, the stuck test and the move search over the pattern
// tables, selection, swap, undo, drag and hover, refilling, panning, tiles; and the border's
// rule table.
#include <algorithm>
#include <set>

#include "hom/puzzles/hom_well_border.h"
#include "hom_well_fixture.h"

namespace well_test {
namespace {

using hom::HOMMatch3Well;
using well::BaseBlock;

// Adds two helpers. Bottom lays rows against the board's bottom edge, so blocks rest on the floor
// and nothing falls during a test. Step advances the board in fixed updates of 0.01 seconds.
class Match3Test : public WellFixture {
 protected:
  // A board whose rows are placed at the bottom, so that nothing falls.
  static void Bottom(TestBoard& board, const std::vector<std::string>& rows) {
    // Eight minus the given count of empty strings go first, and Fill places nothing for them. For
    // example, two rows are padded with six empty ones and land at y = 6 and 7. The caller must
    // pass no more than eight rows.
    std::vector<std::string> all(8 - rows.size());
    all.insert(all.end(), rows.begin(), rows.end());
    board.Fill(all);
  }
  static void Step(TestBoard& board, float seconds) {
    // The 1e-4 slack keeps float build-up from adding a stray update. For 0.25 seconds the loop
    // stops after 25 updates, even if t sums to just under 0.25.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.01f) board.Update(0.01f);
  }
};

// One row of letters, with the counts of three-, four- and five-block lines that the board is
// expected to report for it.
struct LineCase {
  const char* row;
  int threes, fours, fives;
};

// Each case runs twice: as written along row 0, and turned into column 0 with one letter per row.
// Both directions of the line search must give the same counts.
TEST_F(Match3Test, LinesOfThreeToSevenInRowsAndColumns) {
  // By these expectations, lines of six and seven count as one five. The wild '*' joins two greens
  // on each side into a five. Eight reds give one five and one three, and the broken reds give
  // nothing.
  const LineCase cases[] = {
      {"rrr.....", 1, 0, 0}, {"rrrr....", 0, 1, 0}, {"rrrrr...", 0, 0, 1},
      {"rrrrrr..", 0, 0, 1}, {"rrrrrrr.", 0, 0, 1}, {".....rrr", 1, 0, 0},
      {"....rrrr", 0, 1, 0}, {"gg*gg...", 0, 0, 1}, {"rrgrrgrr", 0, 0, 0},
      {"rrrgggb.", 2, 0, 0}, {"rrrrrrrr", 1, 0, 1},
  };
  for (const LineCase& c : cases) {
    for (bool column : {false, true}) {
      TestBoard board;
      if (column) {
        std::vector<std::string> rows;
        // Each letter becomes its own one-letter row, so Fill puts letter i at (0, i).
        for (const char* p = c.row; *p; ++p) rows.push_back(std::string(1, *p));
        board.Fill(rows);
      } else {
        board.Fill({c.row});
      }
      // OnMatches runs once per call, even when no line is found, so matchCalls is 1 for every
      // case. The returned flag alone tells whether any line exists.
      const bool any = board.ResolveMatches();
      SCOPED_TRACE(std::string(c.row) + (column ? " as a column" : " as a row"));
      EXPECT_EQ(board.matchCalls, 1);
      EXPECT_EQ(any, c.threes + c.fours + c.fives > 0);
      EXPECT_EQ(board.last.threes, c.threes);
      EXPECT_EQ(board.last.fours, c.fours);
      EXPECT_EQ(board.last.fives, c.fives);
    }
  }
}

// Row 0 is left empty, and the four greens sit at x = 1 to 4 on row 1. The record lists them left
// to right and leaves the unused fifth slot null.
TEST_F(Match3Test, RecordsListTheLineInScanOrder) {
  TestBoard board;
  board.Fill({"", ".gggg"});
  board.ResolveMatches();
  ASSERT_EQ(board.last.matches.size(), 1u);
  const auto& m = board.last.matches[0];
  EXPECT_EQ(m.count, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(m.blocks[static_cast<size_t>(i)], board.At(i + 1, 1));
  EXPECT_EQ(m.blocks[4], nullptr);
}

// An L, a T and a mirrored L. Each yields two threes that meet at one block, so the union of both
// records has five distinct blocks rather than six.
TEST_F(Match3Test, LAndTShapesShareTheCornerBlock) {
  for (const auto& shape : {std::vector<std::string>{"rrr", "r..", "r.."},
                            std::vector<std::string>{"rrr", ".r.", ".r."},
                            std::vector<std::string>{"..r", "..r", "rrr"}}) {
    TestBoard board;
    board.Fill(shape);
    board.ResolveMatches();
    ASSERT_EQ(board.last.threes, 2);
    std::set<BaseBlock*> blocks;
    for (const auto& m : board.last.matches) {
      for (int i = 0; i < m.count; ++i) blocks.insert(m.blocks[static_cast<size_t>(i)]);
    }
    EXPECT_EQ(blocks.size(), 5u);
  }
}

// The middle red starts moving down to (1, 1). While it is in motion it breaks the line, so
// neither the full search nor the per-block test finds the triple.
TEST_F(Match3Test, MovingBlocksDoNotMatch) {
  TestBoard board;
  board.Fill({"rrr", "..."});
  board.At(1, 0)->MoveTo(1, 1);
  EXPECT_FALSE(board.ResolveMatches());
  EXPECT_FALSE(board.HasMatchAt(board.At(0, 0)));
}

// The green at (2, 3) sits where the red column (2, 2)-(2, 4) crosses the row "rrgrr", so nothing
// matches at first. Recolouring it red (colour 2) completes a horizontal five and a vertical
// three. Every block of either line, ends and crossing alike, then reports a match. A null block
// reports none.
TEST_F(Match3Test, HasMatchAtEveryPlaceInTheTriple) {
  TestBoard board;
  board.Fill({"", "", "..r", "rrgrr", "..r", "", ""});
  EXPECT_TRUE(board.HasMatchAt(board.At(2, 3)) == false);
  board.At(2, 3)->SetColor(2);
  for (auto [x, y] : {std::pair{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {2, 2}, {2, 4}}) {
    EXPECT_TRUE(board.HasMatchAt(board.At(x, y))) << x << "," << y;
  }
  EXPECT_FALSE(board.HasMatchAt(nullptr));
}

// Every pattern on an otherwise empty board is a move; with one block taken away none is.
TEST_F(Match3Test, EveryPatternIsFoundAndNeedsAllItsBlocks) {
  // The six pattern groups in table order. sizes holds the number of patterns each group's table
  // is expected to contain.
  const int32_t groups[] = {HOMMatch3Well::kThreeH, HOMMatch3Well::kThreeV,
                            HOMMatch3Well::kFourH, HOMMatch3Well::kFourV,
                            HOMMatch3Well::kFiveH, HOMMatch3Well::kFiveV};
  const size_t sizes[] = {8, 8, 4, 4, 2, 2};
  for (int g = 0; g < 6; ++g) {
    const auto& patterns = HOMMatch3Well::Patterns(groups[g]);
    ASSERT_EQ(patterns.size(), sizes[g]);
    for (size_t k = 0; k < patterns.size(); ++k) {
      SCOPED_TRACE("group " + std::to_string(g) + " pattern " + std::to_string(k));
      TestBoard board;
      // Every block is made here the same way with no colour set. So position alone decides
      // whether the pattern is a move.
      auto put = [&](int x, int y) {
        auto* b = new TestBlock(&board);
        board.PutBlock(b, x, y);
        return b;
      };
      // The anchor sits at (2, 2) and each pattern offset is added to it. The resulting set is the
      // exact group of blocks the move must list.
      std::set<BaseBlock*> wanted{put(2, 2)};
      for (int i = 0; i < patterns[k].count; ++i) {
        const auto& o = patterns[k].offsets[static_cast<size_t>(i)];
        wanted.insert(put(2 + o.first, 2 + o.second));
      }
      // The group index chooses which one of FindMoves' three size flags is on: groups 0 and 1 are
      // threes, 2 and 3 fours, 4 and 5 fives.
      const bool three = g < 2;
      const bool four = g == 2 || g == 3;
      const bool five = g >= 4;
      std::vector<HOMMatch3Well::Match> moves;
      // A maximum of 0 puts no cap on the count here. The next test gets more than one move with
      // it.
      EXPECT_GE(board.FindMoves(&moves, three, four, five, 0), 1);
      bool seen = false;
      for (const auto& m : moves) {
        // Moves are compared as sets, so the order in which a move lists its blocks does not
        // matter.
        std::set<BaseBlock*> got(m.blocks.begin(), m.blocks.begin() + m.count);
        seen |= got == wanted;
      }
      EXPECT_TRUE(seen);
      // Only the three-block groups check the stuck test. rbegin picks the block with the highest
      // pointer, so which block goes is arbitrary, and the expectation must hold whichever one is
      // removed.
      if (three) {
        EXPECT_FALSE(board.IsStuck());
        board.RemoveBlock(*wanted.rbegin(), true);
        EXPECT_TRUE(board.IsStuck());
        EXPECT_EQ(board.FindMoves(nullptr, true, true, true, 0), 0);
      }
    }
  }
}

// The two rows land at y = 6 and 7. With a maximum of 1, the search stops after its first find,
// whose first block is (0, 6). Setting the stuck flag by hand makes the search return 0 even
// though moves exist.
TEST_F(Match3Test, MoveSearchStopsAtItsMaximumAndWhenStuck) {
  TestBoard board;
  Bottom(board, {"rrgr.rrg", "gbgbgbgb"});
  std::vector<HOMMatch3Well::Match> moves;
  EXPECT_EQ(board.FindMoves(&moves, true, true, true, 1), 1);
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].blocks[0], board.At(0, 6));
  EXPECT_GT(board.FindMoves(nullptr, true, true, true, 0), 1);
  board.stuck = true;
  EXPECT_EQ(board.FindMoves(nullptr, true, true, true, 0), 0);
  EXPECT_TRUE(board.IsStuck());
}

// A single row of repeating r g b has no move. The stuck test has not run after 0.9 seconds, has
// run by 1.1 seconds, and Reset clears its flag. A board that reports editing never sets the flag,
// and IsStuck stays false for it even with no moves.
TEST_F(Match3Test, StuckTestRunsOneSecondAfterConstructionAndNeverWhileEditing) {
  TestBoard board;
  Bottom(board, {"rgbrgbrg"});
  Step(board, 0.9f);
  EXPECT_FALSE(board.stuck);
  Step(board, 0.2f);
  EXPECT_TRUE(board.stuck);
  board.Reset();
  EXPECT_FALSE(board.stuck);
  struct EditedBoard : TestBoard {
    bool IsEditing() override { return true; }
  } edited;
  Step(edited, 1.5f);
  EXPECT_FALSE(edited.stuck);
  EXPECT_FALSE(edited.IsStuck());
}

// Clicking (3, 7) then its neighbour (2, 7) swaps them into "rrrg". The third click lands while
// the swap runs and changes nothing. After 0.25 seconds the swap has finished, the selection is
// cleared, and the three reds are killed, which leaves the green at x = 3.
TEST_F(Match3Test, SwapIntoALineResolvesIt) {
  TestBoard board;
  board.killMatches = true;
  Bottom(board, {"rrgr"});
  TestBlock* right = board.At(3, 7);
  board.OnClick(board.Centre(3, 7), 0);
  EXPECT_EQ(board.first, right);
  EXPECT_EQ(right->state, well::kBlockSelected);
  board.OnClick(board.Centre(2, 7), 0);
  EXPECT_TRUE(board.IsSwapping());
  EXPECT_EQ(board.swapStarts, 1);
  // No click is taken while the swap runs.
  board.OnClick(board.Centre(0, 7), 0);
  EXPECT_EQ(board.first, right);
  Step(board, 0.25f);
  EXPECT_EQ(board.first, nullptr);
  EXPECT_EQ(board.second, nullptr);
  EXPECT_EQ(board.last.threes, 1);
  EXPECT_EQ(board.Row(7), "...g....");
}

// Swapping the first two blocks of "rgb" gives "grb", which holds no line. When the board undoes
// failed swaps, a second swap starts once the first ends and restores "rgb" 0.21 seconds later.
// Otherwise "grb" stays. Either way both blocks end idle with no selection.
TEST_F(Match3Test, FailedSwapIsUndoneUnlessTheBoardKeepsIt) {
  for (bool undoes : {true, false}) {
    TestBoard board;
    board.undoes = undoes;
    Bottom(board, {"rgb"});
    board.OnClick(board.Centre(0, 7), 0);
    board.OnClick(board.Centre(1, 7), 0);
    Step(board, 0.21f);
    EXPECT_EQ(board.Row(7), "grb.....");
    EXPECT_EQ(board.IsSwapping(), undoes);
    Step(board, 0.21f);
    EXPECT_EQ(board.Row(7), undoes ? "rgb....." : "grb.....");
    EXPECT_EQ(board.swapStarts, undoes ? 2 : 1);
    EXPECT_EQ(board.first, nullptr);
    EXPECT_EQ(board.At(0, 7)->state, well::kBlockIdle);
    EXPECT_EQ(board.At(1, 7)->state, well::kBlockIdle);
  }
}

// (0, 6) and (1, 7) are diagonal, not neighbours. The second click therefore replaces the first
// selection without a swap and returns the old block to idle. Clicking the selected block again
// deselects it.
TEST_F(Match3Test, DiagonalSecondClickBecomesTheFirstAndSameClickDeselects) {
  TestBoard board;
  Bottom(board, {"rg", "gr"});
  TestBlock* a = board.At(0, 6);
  TestBlock* b = board.At(1, 7);
  board.OnClick(board.Centre(0, 6), 0);
  board.OnClick(board.Centre(1, 7), 0);
  EXPECT_FALSE(board.IsSwapping());
  EXPECT_EQ(board.first, b);
  EXPECT_EQ(board.second, nullptr);
  EXPECT_EQ(a->state, well::kBlockIdle);
  board.OnClick(board.Centre(1, 7), 0);
  EXPECT_EQ(board.first, nullptr);
  EXPECT_EQ(b->state, well::kBlockIdle);
}

TEST_F(Match3Test, ClicksDuringAPanWithRepeatOrOnEmptyCellsDoNothing) {
  TestBoard board;
  Bottom(board, {"rg"});
  board.OnClick(board.Centre(0, 7), 1);
  EXPECT_EQ(board.first, nullptr);
  board.OnClick(board.Centre(5, 7), 0);
  EXPECT_EQ(board.first, nullptr);
  board.inputEnabled = false;
  board.OnClick(board.Centre(0, 7), 0);
  EXPECT_EQ(board.first, nullptr);
  board.inputEnabled = true;
  board.PanIn();
  EXPECT_NEAR(board.origin.y, -1.0f, 1e-6f);
  board.OnClick(board.CellToPosition(0, 7) + Vec2(0.05f, 0.05f), 0);
  EXPECT_EQ(board.first, nullptr);
  board.Update(0.5f);
  EXPECT_NEAR(board.origin.y, -0.5f, 1e-5f);
  board.Update(0.6f);
  EXPECT_FALSE(board.IsPanning());
  EXPECT_NEAR(board.origin.y, 0.0f, 1e-6f);
}

// One update with the button down over (3, 7) starts a drag on that block. Moving onto the
// neighbour (2, 7) ends the drag and starts the swap. The next update, with the button still down,
// makes the board wait for a release, and the release clears that wait once the swap has resolved
// its three.
TEST_F(Match3Test, DragOntoANeighbourSwapsWithIt) {
  TestBoard board;
  board.dragOn = true;
  Bottom(board, {"rrgr"});
  MoveMouse(board.Centre(3, 7));
  Press(true);
  board.Update(0.01f);
  EXPECT_TRUE(board.dragging);
  EXPECT_EQ(board.dragBlock, board.At(3, 7));
  board.Update(0.01f);  // still over the same block
  EXPECT_TRUE(board.dragging);
  MoveMouse(board.Centre(2, 7));
  board.Update(0.01f);
  EXPECT_FALSE(board.dragging);
  EXPECT_TRUE(board.IsSwapping());
  // While the swap runs the held button is ignored until released.
  board.Update(0.01f);
  EXPECT_TRUE(board.waitForRelease);
  Press(false);
  Step(board, 0.25f);
  EXPECT_FALSE(board.waitForRelease);
  EXPECT_EQ(board.last.threes, 1);
}

// The press starts a drag. The click that follows on the same block ends the drag and selects the
// block, and the update after the release keeps the selection.
TEST_F(Match3Test, PressAndReleaseOnOneBlockKeepsItSelected) {
  TestBoard board;
  board.dragOn = true;
  Bottom(board, {"rg"});
  MoveMouse(board.Centre(0, 7));
  Press(true);
  board.Update(0.01f);
  // The click that the release brings.
  board.OnClick(board.Centre(0, 7), 0);
  EXPECT_FALSE(board.dragging);
  EXPECT_EQ(board.first, board.At(0, 7));
  Press(false);
  board.Update(0.01f);
  EXPECT_EQ(board.first, board.At(0, 7));
}

// A press reaches the board twice: as the held button the drag reads and as its click, which
// the program sends on the release (a board may also get it on the press). A press held over
// several frames, as a hand clicks, toggles its block once: it selects a free block and lets
// the selected one go, which then shows let go (no hover highlight) while the cursor stays.
TEST_F(Match3Test, AHeldPressTogglesItsBlockOnce) {
  // The click reaches the board either on the press or on the release. Each held click spans eight
  // frames of 1/64 second, 0.125 seconds in all.
  enum ClickAt { kPress, kRelease };
  for (ClickAt clickAt : {kRelease, kPress}) {
    SCOPED_TRACE(clickAt);
    TestBoard board;
    board.dragOn = true;
    board.hoverOn = true;
    Bottom(board, {"rg"});
    TestBlock* red = board.At(0, 7);
    const Vec2 at = board.Centre(0, 7);
    MoveMouse(at);
    // This first update, with the cursor already over the red, gives it the hover highlight before
    // any press.
    board.Update(1.0f / 64.0f);
    input::MouseDevice& mouse = input::MouseDevice::Instance();
    auto heldClick = [&] {
      mouse.OnButtonDown(0);
      if (clickAt == kPress) board.OnClick(at, 0);
      for (int frame = 0; frame < 8; ++frame) board.Update(1.0f / 64.0f);
      mouse.OnButtonUp(0);
      if (clickAt == kRelease) board.OnClick(at, 0);
      board.Update(1.0f / 64.0f);
    };
    // Four held clicks in a row alternate between selecting and letting go, so each one toggles
    // exactly once however many frames it spans.
    for (bool selected : {true, false, true, false}) {
      heldClick();
      EXPECT_EQ(board.first, selected ? red : nullptr);
      EXPECT_EQ(red->state, selected ? well::kBlockSelected : well::kBlockIdle);
    }
    // A tap toggles it as ever.
    mouse.OnButtonDown(0);
    mouse.OnButtonUp(0);
    board.OnClick(at, 0);
    board.Update(1.0f / 64.0f);
    EXPECT_EQ(board.first, red);
    mouse.OnButtonDown(0);
    mouse.OnButtonUp(0);
    board.OnClick(at, 0);
    board.Update(1.0f / 64.0f);
    EXPECT_EQ(board.first, nullptr);
    EXPECT_EQ(red->state, well::kBlockIdle);
    // Once the cursor has left it, the block takes the hover highlight again.
    MoveMouse(board.Centre(1, 7));
    board.Update(1.0f / 64.0f);
    MoveMouse(at);
    board.Update(1.0f / 64.0f);
    EXPECT_EQ(board.hover, red);
    EXPECT_EQ(red->state, well::kBlockSelected);
  }
}

// Hover marks a block by putting it in the selected state. A click on the hovered block moves it
// from hover to first without calling UpdateLook again, which is why looks stays unchanged.
TEST_F(Match3Test, HoverHighlightsTheBlockUnderTheCursor) {
  TestBoard board;
  board.hoverOn = true;
  Bottom(board, {"rg"});
  TestBlock* red = board.At(0, 7);
  TestBlock* green = board.At(1, 7);
  MoveMouse(board.Centre(0, 7));
  board.Update(0.01f);
  EXPECT_EQ(board.hover, red);
  EXPECT_EQ(red->state, well::kBlockSelected);
  // Clicking the hovered block takes it as the first without a second highlight.
  const int looks = red->looks;
  board.OnClick(board.Centre(0, 7), 0);
  EXPECT_EQ(board.first, red);
  EXPECT_EQ(board.hover, nullptr);
  EXPECT_EQ(red->looks, looks);
  MoveMouse(board.Centre(1, 7));
  board.Update(0.01f);
  EXPECT_EQ(board.hover, green);
  // x = 0.95 is past the board's 0.8 width, so no block is hovered and the green returns to idle.
  MoveMouse(Vec2(0.95f, 0.05f));
  board.Update(0.01f);
  EXPECT_EQ(board.hover, nullptr);
  EXPECT_EQ(green->state, well::kBlockIdle);
}

// Blocks 0 and 1 are swapping and block 2 is hovered. Removing the hovered block clears the hover.
// Removing one block of the swap pair clears both selections, ends the swap and returns the
// partner to idle. A selected block that is killed is dropped from the selection on the next
// update.
TEST_F(Match3Test, RemovedBlocksLeaveNoDanglingSelection) {
  TestBoard board;
  board.hoverOn = true;
  Bottom(board, {"rgb"});
  board.OnClick(board.Centre(0, 7), 0);
  board.OnClick(board.Centre(1, 7), 0);
  ASSERT_TRUE(board.IsSwapping());
  MoveMouse(board.Centre(2, 7));
  board.Update(0.01f);
  ASSERT_EQ(board.hover, board.At(2, 7));
  board.RemoveBlock(board.At(2, 7), true);
  EXPECT_EQ(board.hover, nullptr);
  board.RemoveBlock(board.At(1, 7), true);
  EXPECT_EQ(board.first, nullptr);
  EXPECT_EQ(board.second, nullptr);
  EXPECT_FALSE(board.IsSwapping());
  EXPECT_EQ(board.At(0, 7)->state, well::kBlockIdle);
  Step(board, 0.3f);
  board.OnClick(board.Centre(0, 7), 0);
  board.At(0, 7)->Kill();
  board.Update(0.01f);
  EXPECT_EQ(board.first, nullptr);
}

// Tiles fill columns 0 to 2, and IsSpawnCell accepts only tiled cells on row 0, giving three spawn
// cells. Four colours are queued. Blue, green and red appear on row 0 within 0.06 seconds and fall
// to row 7. Yellow refills column 0 and lands on the blue. The empty queue then spawns nothing, so
// row 0 stays empty.
TEST_F(Match3Test, SpawnCellsRefillAndNewBlocksFallIn) {
  TestBoard board(true);
  for (int32_t x = 0; x < 3; ++x) {
    for (int32_t y = 0; y < 8; ++y) board.InitCell(*board.GetCell(x, y), x, y, 0);
  }
  board.BuildSpawnCells();
  ASSERT_EQ(board.spawnCells.size(), 3u);
  board.spawnColours = {0, 1, 2, 3};
  Step(board, 0.06f);
  EXPECT_EQ(board.Row(0).substr(0, 3), "bgr");
  Step(board, 3.0f);
  EXPECT_EQ(board.Row(7).substr(0, 3), "bgr");
  // The fourth colour refilled the first column and fell onto the blue.
  EXPECT_EQ(board.Row(6).substr(0, 3), "y..");
  EXPECT_EQ(board.Row(0).substr(0, 3), "...");
}

// Rows "g..", "r..", "grr" land at y = 5, 6, 7. Killing the red at (0, 6) lets the green above
// fall onto the lower green, a pair that makes no line. A red then placed at (0, 0) falls onto
// them without matching.
TEST_F(Match3Test, ACascadeResolvesWhenTheBoardSettles) {
  TestBoard board;
  board.killMatches = true;
  Bottom(board, {"g..", "r..", "grr"});
  board.At(0, 5)->falls = true;
  board.At(0, 6)->Kill();
  Step(board, 1.0f);
  // The green above fell onto the green below; nothing matches.
  EXPECT_EQ(board.Row(7), "grr.....");
  EXPECT_EQ(board.Row(6), "g.......");
  board.Fill({"r"});
  Step(board, 2.0f);
  EXPECT_EQ(board.Row(7), "grr.....");
  EXPECT_EQ(board.Row(5), "r.......");
  // A red falling between two reds on the bottom row completes a line when it lands.
  TestBoard second;
  second.killMatches = true;
  Bottom(second, {"r.r"});
  // The red placed at (1, 0) falls into the gap at (1, 7). On landing it completes "rrr", which is
  // resolved and killed.
  second.Fill({".r"});
  Step(second, 2.0f);
  EXPECT_EQ(second.Row(7), "........");
  EXPECT_EQ(second.last.threes, 1);
}

// The board is 40 cells wide, four screens' worth at 0.1 per cell. With the cursor in the middle
// nothing scrolls. At 6 of 12 margin pixels the speed is 256 pixels a second, so 0.1 seconds
// scroll 25.6 pixels, that is 0.0256. While dragging the scroll stays where it is.
TEST_F(Match3Test, EdgeScrollingFollowsTheCursorNearTheScreenEdge) {
  struct ScrollingBoard : TestBoard {
    bool EdgeScrollEnabled() override { return true; }
  } board;
  board.SetGeometry(40, 8, Vec2(0, 0), Vec2(1.0f, 0.8f), Vec2(0.1f, 0.1f));
  MoveMouse(Vec2(0.5f, 0.5f));
  board.Update(0.1f);
  EXPECT_FLOAT_EQ(board.scroll.x, 0.0f);
  // 6 of the 12 margin pixels from the right edge: half the speed of 512 pixels a second.
  MoveMouse(Vec2(1.0f - 0.006f, 0.5f));
  board.Update(0.1f);
  EXPECT_NEAR(board.scroll.x, 0.5f * 512.0f * 0.001f * 0.1f, 1e-5f);
  board.dragging = true;
  board.Update(0.1f);
  EXPECT_NEAR(board.scroll.x, 0.0256f, 1e-5f);
}

// Tile boards keep 64 records addressed by y * 8 + x. So (8, 0) lands on the same record as (0,
// 1), while (0, 8) and (-1, 0) fall outside and return null. The point (0.25, 0.35) divides by the
// 0.1 cell size to cell (2, 3). A board without tiles keeps no records.
TEST_F(Match3Test, CellRecordsAddressRowByRow) {
  TestBoard board(true);
  ASSERT_EQ(board.cells.size(), 64u);
  EXPECT_EQ(board.GetCell(8, 0), board.GetCell(0, 1));
  EXPECT_EQ(board.GetCell(7, 7)->x, 7);
  EXPECT_EQ(board.GetCell(0, 8), nullptr);
  EXPECT_EQ(board.GetCell(-1, 0), nullptr);
  EXPECT_EQ(board.GetCellAtPoint(Vec2(0.25f, 0.35f)), board.GetCell(2, 3));
  TestBoard plain;
  EXPECT_EQ(plain.GetCell(0, 0), nullptr);
}

// Setting 0.1 seconds remaining puts the swap half way. DrawSwap emits two quads of six vertices
// each, one per block, and leaves the block's own tint as it was set.
TEST_F(Match3Test, SwapDrawingSlidesTheBlocksPastEachOther) {
  TestBoard board;
  Bottom(board, {"rg"});
  board.OnClick(board.Centre(0, 7), 0);
  board.OnClick(board.Centre(1, 7), 0);
  board.At(0, 7)->tint = 0x40FFFFFF;
  board.swapTimer.remaining = 0.1f;  // half way
  gfx_.draws.clear();
  board.DrawSwap();
  size_t quads = 0;
  for (const auto& d : gfx_.draws) quads += d.vertices.size() / 6;
  EXPECT_EQ(quads, 2u);
  EXPECT_EQ(board.At(0, 7)->tint, 0x40FFFFFFu);
}

// ---- border --------------------------------------------------------------------------------

struct RuleCase {
  // mask holds the neighbour flags for a cell. pieces lists the expected non-zero pieces in order.
  uint8_t mask;
  std::vector<int32_t> pieces;
};

// With all four sides set, the piece is closed whatever the corners. A side also hides the corners
// beside it, so kT with kTL and kTR gives only the top piece. Corners facing open sides each add
// an edge piece.
TEST_F(Match3Test, BorderRuleTable) {
  using namespace well;
  const RuleCase cases[] = {
      {kT | kL | kR | kB | kTL | kBR, {kPieceClosed}},
      {kL | kR | kB, {kPieceUT}},
      {kT | kL | kB, {kPieceUR}},
      {kT | kR | kB, {kPieceUL}},
      {kT | kL | kR, {kPieceUB}},
      {kT | kL | kBR, {kPieceCornerTL, kPieceEdgeBR}},
      {kT | kR | kBL, {kPieceCornerTR, kPieceEdgeBL}},
      {kTL | kR | kB, {kPieceCornerBR, kPieceEdgeTL}},
      {kTR | kL | kB, {kPieceCornerBL, kPieceEdgeTR}},
      {kR | kB, {kPieceCornerBR}},
      {kT | kL, {kPieceCornerTL}},
      {kT | kR | kTR, {kPieceCornerTR}},
      {kL | kB, {kPieceCornerBL}},
      {kT | kB, {kPieceT, kPieceB}},
      {kL | kR, {kPieceL, kPieceR}},
      {kT | kBL | kBR, {kPieceT, kPieceEdgeBL, kPieceEdgeBR}},
      {kTR | kL | kBR, {kPieceL, kPieceEdgeTR, kPieceEdgeBR}},
      {kTL | kTR | kB, {kPieceB, kPieceEdgeTL, kPieceEdgeTR}},
      {kTL | kR | kBL, {kPieceR, kPieceEdgeTL, kPieceEdgeBL}},
      {kT | kBR, {kPieceT, kPieceEdgeBR}},
      {kT | kBL, {kPieceT, kPieceEdgeBL}},
      {kL | kBR, {kPieceL, kPieceEdgeBR}},
      {kTR | kL, {kPieceL, kPieceEdgeTR}},
      {kTL | kB, {kPieceB, kPieceEdgeTL}},
      {kTR | kB, {kPieceB, kPieceEdgeTR}},
      {kR | kBL, {kPieceR, kPieceEdgeBL}},
      {kTL | kR, {kPieceR, kPieceEdgeTL}},
      {kT | kTL | kTR, {kPieceT}},
      {kL, {kPieceL}},
      {kR, {kPieceR}},
      {kB, {kPieceB}},
      {kTL | kTR | kBL | kBR, {kPieceEdgeTL, kPieceEdgeTR, kPieceEdgeBL, kPieceEdgeBR}},
      {kTL | kTR | kBR, {kPieceEdgeTL, kPieceEdgeTR, kPieceEdgeBR}},
      {kTR | kBL | kBR, {kPieceEdgeTR, kPieceEdgeBR, kPieceEdgeBL}},
      {kTL | kBL | kBR, {kPieceEdgeTL, kPieceEdgeBL, kPieceEdgeBR}},
      {kTL | kTR | kBL, {kPieceEdgeTL, kPieceEdgeTR, kPieceEdgeBL}},
      {kTL | kTR, {kPieceEdgeTL, kPieceEdgeTR}},
      {kTL | kBL, {kPieceEdgeTL, kPieceEdgeBL}},
      {kTL | kBR, {kPieceEdgeTL, kPieceEdgeBR}},
      {kTR | kBL, {kPieceEdgeTR, kPieceEdgeBL}},
      {kTR | kBR, {kPieceEdgeTR, kPieceEdgeBR}},
      {kBL | kBR, {kPieceEdgeBL, kPieceEdgeBR}},
      {kTL, {kPieceEdgeTL}},
      {kTR, {kPieceEdgeTR}},
      {kBL, {kPieceEdgeBL}},
      {kBR, {kPieceEdgeBR}},
      {0, {}},
  };
  for (const RuleCase& c : cases) {
    WellBorder::CellRecord record;
    // Filling every slot with 9 first shows that ChoosePieces writes 0 after its last piece. Mask
    // 0 must clear slot 0 itself, or the 9s would be read as pieces.
    record.pieces = {9, 9, 9, 9};
    record.mask = c.mask;
    WellBorder::ChoosePieces(record);
    std::vector<int32_t> got;
    for (int32_t p : record.pieces) {
      if (p == 0) break;
      got.push_back(p);
    }
    EXPECT_EQ(got, c.pieces) << "mask " << static_cast<int>(c.mask);
  }
}

// Frames the cells without a tile around the tiled ones.
class TileBorder : public well::WellBorder {
 public:
  explicit TileBorder(TestBoard* b) : WellBorder(b, "frame", 2), board(b) {}
  // Every non-playable cell may be framed. Outside cells count as non-playable too, so the board's
  // edge reads as empty.
  bool IsFrameCell(int32_t x, int32_t y) override { return !IsPlayable(x, y); }
  bool IsPlayable(int32_t x, int32_t y) override {
    if (!board->IsInside(x, y)) return false;
    auto* cell = board->GetCell(x, y);
    return cell && cell->tile >= 0;
  }
  TestBoard* board;
};

// The border keeps 64 records, one per cell. 0 and 18 are outside the named pieces and read as
// "none". The empty cell (3, 3) has playable cells on all four sides and gets the closed piece
// alone. (5, 5) touches only the lone tile at (6, 6), down-right, and gets the bottom-right edge.
// Unlike the board's GetCell, GetRecord rejects x = 8 rather than wrapping it to the next row.
TEST_F(Match3Test, BorderFramesTheTiledArea) {
  TestBoard board(true);
  // A plus sign of tiles around the empty cell (3, 3), and one lone tile at (6, 6).
  for (auto [x, y] : {std::pair{3, 2}, {2, 3}, {4, 3}, {3, 4}, {6, 6}}) {
    board.InitCell(*board.GetCell(x, y), x, y, 0);
  }
  TileBorder border(&board);
  EXPECT_EQ(border.records.size(), 64u);
  EXPECT_STREQ(border.PieceName(well::kPieceEdgeBR), "edge_br");
  EXPECT_STREQ(border.PieceName(0), "none");
  EXPECT_STREQ(border.PieceName(18), "none");
  border.Rebuild();
  EXPECT_EQ(border.GetRecord(3, 3)->pieces[0], well::kPieceClosed);
  EXPECT_EQ(border.GetRecord(3, 3)->pieces[1], 0);
  EXPECT_EQ(border.GetRecord(5, 5)->pieces[0], well::kPieceEdgeBR);
  // Playable cells and cells with no playable neighbour carry nothing.
  EXPECT_EQ(border.GetRecord(3, 2)->mask, 0);
  EXPECT_EQ(border.GetRecord(0, 7)->mask, 0);
  EXPECT_EQ(border.GetRecord(8, 0), nullptr);
}

}  // namespace
}  // namespace well_test
