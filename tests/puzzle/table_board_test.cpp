// Placement, neighbour, lookup and walking rules of the table-top board, and its random
// dealer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/table_base.h"
#include "puzzle/table_random_bag.h"
#include "puzzle/table_fixture.h"
#include "ui/ui_draw_queue.h"

namespace {

using table_test::TestBoard;

class TableBoardTest : public table_test::TableFixture {};

TEST_F(TableBoardTest, NeighboursOnOneLayerBlockPlacementButNotOnTheLayerAbove) {
  TestBoard board;
  TableTile* first = board.Put(0, 4, 4);
  ASSERT_NE(first, nullptr);
  // Every cell within one step overlaps the tile's block; two steps away is free.
  const std::pair<int, int> blocked[] = {{3, 3}, {4, 3}, {5, 3}, {3, 4}, {4, 4},
                                         {5, 4}, {3, 5}, {4, 5}, {5, 5}};
  for (const auto& [c, r] : blocked) {
    TableTile* t = board.Make();
    EXPECT_FALSE(board.PlaceTile(t, 0, c, r)) << c << "," << r;
    EXPECT_EQ(t->layer, nullptr);
    delete t;
  }
  EXPECT_NE(board.Put(0, 6, 4), nullptr);
  // The diagonal neighbour fits on a new layer above.
  TableTile* above = board.Put(1, 5, 5);
  ASSERT_NE(above, nullptr);
  EXPECT_EQ(board.GetLayerCount(), 2);
  EXPECT_EQ(above->layer, board.GetLayer(1));
  EXPECT_EQ(above->layer->index, 1);
  // Off the grid (10 x 10) nothing fits.
  for (const auto& [c, r] : {std::pair{-1, 0}, std::pair{0, 10}, std::pair{10, 0}}) {
    TableTile* t = board.Make();
    EXPECT_FALSE(board.PlaceTile(t, 0, c, r));
    delete t;
  }
}

// A refresh reaches the tiles of every layer that are in view, and none off the screen.
TEST_F(TableBoardTest, RefreshReachesTheTilesInView) {
  struct CountedTile : table_test::TestTile {
    CountedTile() : TestTile("t", 0, nullptr) {}
    void Refresh() override { ++refreshes; }
    int refreshes = 0;
  };
  TestBoard board;
  board.SetGridSize(40, 40);
  auto* near = new CountedTile();
  auto* above = new CountedTile();
  auto* far = new CountedTile();  // at x = 1.25, off the screen
  ASSERT_TRUE(board.PlaceTile(near, 0, 2, 2));
  ASSERT_TRUE(board.PlaceTile(above, 1, 3, 3));
  ASSERT_TRUE(board.PlaceTile(far, 0, 25, 2));
  board.RefreshTiles();
  EXPECT_EQ(near->refreshes, 1);
  EXPECT_EQ(above->refreshes, 1);
  EXPECT_EQ(far->refreshes, 0);
  board.viewOffset = Vec2(0.5f, 0.0f);
  board.RefreshTiles();
  EXPECT_EQ(near->refreshes, 1);
  EXPECT_EQ(far->refreshes, 1);
}

// Grid positions count half cells; a step counts whole cells.
TEST_F(TableBoardTest, AGridStepIsWholeCells) {
  TestBoard board;
  board.origin = Vec2(0.05f, 0.2f);
  const Vec2 step = board.GridStep(3, 2);
  EXPECT_FLOAT_EQ(step.x, 0.3f);
  EXPECT_FLOAT_EQ(step.y, 0.2f);
  const Vec2 from = board.GridToPosition(1, 1);
  const Vec2 to = board.GridToPosition(1 + 6, 1 + 4);
  EXPECT_NEAR(to.x - from.x, step.x, 1e-6f);
  EXPECT_NEAR(to.y - from.y, step.y, 1e-6f);
  EXPECT_FLOAT_EQ(board.GridStep(-1, 0).x, -0.1f);
}

TEST_F(TableBoardTest, MovingATileOnItsOwnLayerNeedsItRemovedFirst) {
  TestBoard board;
  TableTile* tile = board.Put(0, 0, 0);
  TableLayer* layer = board.GetLayer(0);
  EXPECT_FALSE(layer->PlaceTile(tile, 6, 6));
  EXPECT_EQ(layer->GetTile(0, 0), tile);
  ASSERT_TRUE(board.RemoveTile(tile));
  EXPECT_EQ(tile->layer, nullptr);
  EXPECT_FALSE(board.RemoveTile(tile));
  EXPECT_TRUE(layer->PlaceTile(tile, 6, 6));
  EXPECT_EQ(tile->column, 6);
  EXPECT_EQ(tile->row, 6);
  // Onto another layer the tile leaves its old one by itself.
  EXPECT_TRUE(board.PlaceTile(tile, 1, 2, 2));
  EXPECT_EQ(layer->CountTiles(), 0);
  EXPECT_EQ(board.GetLayer(1)->GetTile(2, 2), tile);
}

TEST_F(TableBoardTest, LayerIndexPastTheTopMakesOneLayerAndReusesAnEmptyTop) {
  TestBoard board;
  EXPECT_NE(board.Put(-5, 0, 0), nullptr);  // a negative index is layer 0
  EXPECT_EQ(board.GetLayerCount(), 1);
  TableTile* t = board.Put(7, 0, 0);
  EXPECT_EQ(board.GetLayerCount(), 2);
  board.RemoveTile(t);
  delete t;
  // The top layer is empty now: a tile for any layer past it goes there.
  EXPECT_NE(board.Put(9, 4, 4), nullptr);
  EXPECT_EQ(board.GetLayerCount(), 2);
  EXPECT_EQ(board.GetLayer(1)->CountTiles(), 1);
}

TEST_F(TableBoardTest, PlacedTilesGetTheBoardsDrawQueue) {
  TestBoard board;
  auto* queue = new ui::UIDrawQueue();
  board.SetDrawQueue(queue);
  TableTile* placed = board.Put(0, 0, 0);
  EXPECT_EQ(placed->drawQueue, queue);
  TableTile* direct = board.Make();
  ASSERT_TRUE(board.GetLayer(0)->PlaceTile(direct, 4, 4));
  EXPECT_EQ(direct->drawQueue, nullptr);
}

TEST_F(TableBoardTest, FindTileAtLooksThroughLayersTopFirstWithTheirShift) {
  TestBoard board;
  board.origin = Vec2(0.1f, 0.1f);
  TableTile* low = board.Put(0, 2, 2);   // covers 0.2..0.3 on both axes
  TableTile* high = board.Put(1, 6, 2);  // layer 1: shifted by (+0.02, -0.02)
  EXPECT_EQ(board.FindTileAt(Vec2(0.21f, 0.21f)), low);
  EXPECT_EQ(board.FindTileAt(Vec2(0.29f, 0.29f)), low);  // its lower right quarter
  EXPECT_EQ(board.FindTileAt(Vec2(0.31f, 0.21f)), nullptr);
  EXPECT_EQ(board.FindTileAt(Vec2(0.43f, 0.19f)), high);
  EXPECT_EQ(board.FindTileAt(Vec2(0.41f, 0.19f)), nullptr);  // left of its shifted face
  EXPECT_EQ(board.GetTopTileAt(6, 2), high);
  EXPECT_EQ(board.GetTopTileAt(2, 2), low);
}

TEST_F(TableBoardTest, ZeroCellSizeMakesNoGridLookup) {
  TestBoard board;
  board.Put(0, 0, 0);
  int32_t c = 7;
  int32_t r = 7;
  EXPECT_TRUE(board.PositionToGrid(Vec2(0.26f, 0.16f), c, r));
  EXPECT_EQ(c, 5);
  EXPECT_EQ(r, 3);
  board.cellSize = Vec2(0.0f, 0.1f);
  EXPECT_FALSE(board.PositionToGrid(Vec2(0.01f, 0.01f), c, r));
  EXPECT_EQ(board.FindTileAt(Vec2(0.01f, 0.01f)), nullptr);
  board.cellSize = Vec2(0.1f, 0.1f);
  // Far beyond any cell number.
  EXPECT_FALSE(board.PositionToGrid(Vec2(1e30f, 0.0f), c, r));
  EXPECT_EQ(board.FindTileAt(Vec2(-1e30f, 1e30f)), nullptr);
}

TEST_F(TableBoardTest, UncoveredTestLooksAtTheNineCellsAround) {
  TestBoard board;
  TableTile* base = board.Put(0, 4, 4);
  TableTile* apart = board.Put(0, 8, 4);
  EXPECT_EQ(board.IsTileUncovered(base), board.GetLayer(0));
  TableTile* cover = board.Put(1, 5, 5);  // diagonal, one cell away
  EXPECT_EQ(board.IsTileUncovered(base), nullptr);
  EXPECT_EQ(board.IsTileUncovered(apart), board.GetLayer(0));
  EXPECT_EQ(board.IsTileUncovered(cover), board.GetLayer(1));
  board.RemoveTile(cover);
  delete cover;
  board.Put(1, 6, 4);  // two cells away: only overlaps by half at the edge
  EXPECT_EQ(board.IsTileUncovered(base), board.GetLayer(0));
  EXPECT_EQ(board.IsTileUncovered(nullptr), nullptr);
}

TEST_F(TableBoardTest, ForEachTileWalksInTheOrderOfItsFlags) {
  TestBoard board;
  // Layer 0: values 1 (0,0), 2 (2,0), 3 (0,2); layer 1: value 4 (4,4).
  board.Put(0, 0, 0, 1);
  board.Put(0, 2, 0, 2);
  board.Put(0, 0, 2, 3);
  board.Put(1, 4, 4, 4);
  struct Case {
    uint32_t flags;
    std::vector<int> order;
  };
  const Case cases[] = {
      {0, {1, 2, 3, 4}},  // bottom layer first, rows outer
      {TableBase::kTopLayerFirst, {4, 1, 2, 3}},
      {TableLayer::kColumnsOuter, {1, 3, 2, 4}},
      {TableLayer::kColumnsBackward, {2, 1, 3, 4}},
      {TableLayer::kRowsBackward, {3, 1, 2, 4}},
      {7, {4, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    std::vector<int> seen;
    board.ForEachTile(
        [](TableTile* tile, TableBase* owner, void* user) {
          EXPECT_NE(owner, nullptr);
          static_cast<std::vector<int>*>(user)->push_back(tile->value);
        },
        &seen, c.flags);
    EXPECT_EQ(seen, c.order) << "flags " << c.flags;
  }
  EXPECT_EQ(board.CountTiles(), 4);
}

TEST_F(TableBoardTest, ShrinkingTheGridDeletesTheTilesItDrops) {
  int deaths = 0;
  {
    TestBoard board(&deaths);
    TableTile* kept = board.Put(0, 2, 2);
    board.Put(0, 8, 2);
    board.Put(0, 2, 8);
    board.SetGridSize(6, 6);
    EXPECT_EQ(deaths, 2);
    EXPECT_EQ(board.GetLayer(0)->CountTiles(), 1);
    EXPECT_EQ(board.GetLayer(0)->GetTile(2, 2), kept);
    // Growing keeps cells where they are.
    board.SetGridSize(12, 9);
    EXPECT_EQ(board.GetLayer(0)->GetTile(2, 2), kept);
    EXPECT_EQ(board.GetLayer(0)->GetWidth(), 12);
    EXPECT_NE(board.Put(0, 11, 8), nullptr);
  }
  EXPECT_EQ(deaths, 4);
}

TEST_F(TableBoardTest, GridSizesBelowOneReadAsOneAndHugeOnesAreRefused) {
  TestBoard board;
  board.SetGridSize(0, -4);
  EXPECT_EQ(board.gridWidth, 1);
  EXPECT_EQ(board.gridHeight, 1);
  EXPECT_NE(board.Put(0, 0, 0), nullptr);
  board.SetGridSize(100000, 100000);
  EXPECT_EQ(board.gridWidth, 1);
  EXPECT_EQ(Count(MSG_BADDATA, "Board grid of 100000 x 100000 cells is too large, kept 1 x 1"), 1);
}

TEST_F(TableBoardTest, DecorationsStaySortedByLayerAndAreFoundInListOrder) {
  TestBoard board;
  auto* front = new TableDecoration();
  front->SetImage("deco.png");  // 0.1 x 0.05
  front->layer = 6;
  auto* back = new TableDecoration();
  back->SetImage("deco.png");
  back->layer = 1;
  board.AddDecoration(front);
  board.AddDecoration(back);
  board.AddDecoration(front);  // listed once
  ASSERT_EQ(board.GetDecorations().size(), 2u);
  EXPECT_EQ(board.GetDecorations()[0], back);
  EXPECT_EQ(board.FindDecorationAt(Vec2(0.05f, 0.02f)), back);
  // A quarter turn swaps width and height for the hit test.
  front->position = Vec2(0.5f, 0.5f);
  front->SetRotation(1);
  EXPECT_TRUE(front->HitTest(Vec2(0.54f, 0.59f)));
  EXPECT_FALSE(front->HitTest(Vec2(0.59f, 0.54f)));
  front->SetRotation(-2);
  EXPECT_EQ(front->GetRotation(), 2);
  board.RemoveDecoration(back);
  EXPECT_EQ(board.GetDecorations().size(), 1u);
  delete back;
}

TEST(RandomBagTest, HandsOutEachValueKTimesThenStartsOver) {
  std::srand(7);
  RandomBag bag(3, 2);
  std::vector<int> counts(4, 0);
  for (int i = 0; i < 6; ++i) {
    const int v = bag.Pick();
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 3);
    ++counts[v];
  }
  EXPECT_EQ(counts, (std::vector<int>{0, 2, 2, 2}));
  EXPECT_EQ(bag.PicksLeft(), 0);
  // The seventh pick starts a fresh round.
  const int v = bag.Pick();
  EXPECT_EQ(bag.GetTotal(), 1);
  EXPECT_EQ(bag.GetCount(v), 1);
  bag.Return(v);
  EXPECT_EQ(bag.GetTotal(), 0);
  bag.Return(v);  // nothing out: nothing to return
  bag.Return(0);
  bag.Return(99);
  EXPECT_EQ(bag.GetTotal(), 0);
  EXPECT_EQ(bag.PicksLeft(), 6);
}

TEST(RandomBagTest, DegenerateBagsStillAnswerInRange) {
  std::srand(3);
  RandomBag none(0, 0);  // n counts as 1; k of 0 never counts a pick
  for (int i = 0; i < 5; ++i) EXPECT_EQ(none.Pick(), 1);
  EXPECT_EQ(none.GetTotal(), 0);
}

}  // namespace
