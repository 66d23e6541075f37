// What the board draws: the neighbour rules of tile edges and faces, the layer shift, the
// visible range, the decorations' sides of the tiles, the background and the move animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "puzzle/table_base.h"
#include "puzzle/table_move_animation.h"
#include "puzzle/table_fixture.h"
#include "ui/ui_draw_queue.h"

namespace {

using table_test::TestBoard;
using Quad = std::pair<int, int>;

std::vector<Quad> Sorted(std::vector<Quad> quads) {
  std::sort(quads.begin(), quads.end());
  return quads;
}

class TableRenderTest : public table_test::TableFixture {};

TEST_F(TableRenderTest, EdgesShowWhereNoNeighbourTouchesThem) {
  for (bool queued : {false, true}) {
    SCOPED_TRACE(queued ? "through the draw queue" : "drawn directly");
    gfx_.draws.clear();
    TestBoard board;
    if (queued) board.SetDrawQueue(new ui::UIDrawQueue());
    board.Put(0, 2, 2);  // A: a tile two rows down and one column right cuts its bottom edge
    board.Put(0, 4, 2);  // B: A touches its left side
    board.Put(0, 3, 4);  // C
    board.Render(false);
    EXPECT_EQ(Sorted(Quads("face.png")), (std::vector<Quad>{{100, 100}, {150, 200}, {200, 100}}));
    EXPECT_EQ(Sorted(Quads("left.png")), (std::vector<Quad>{{80, 100}, {130, 200}}));
    EXPECT_EQ(Sorted(Quads("bottom.png")), (std::vector<Quad>{{80, 200}, {130, 300}, {180, 200}}));
    std::vector<int> widths = Widths("bottom.png");
    std::sort(widths.begin(), widths.end());
    EXPECT_EQ(widths, (std::vector<int>{50, 100, 100}));
  }
}

TEST_F(TableRenderTest, HigherLayersAreShiftedAndHideTheFacesTheyCover) {
  TestBoard board;
  board.Put(0, 2, 2);
  board.Put(0, 6, 2);
  board.Put(1, 2, 2);
  board.Render(false);
  // Layer 1 lies right by the left edge's width and up by the bottom edge's height.
  EXPECT_EQ(Sorted(Quads("face.png")), (std::vector<Quad>{{120, 80}, {300, 100}}));
  EXPECT_EQ(Sorted(Quads("left.png")), (std::vector<Quad>{{80, 100}, {100, 80}, {280, 100}}));
  // Layer 1 draws last.
  const std::vector<std::string> order = DrawOrder();
  EXPECT_EQ(order.back(), "face.png");
}

TEST_F(TableRenderTest, VisibleRangeFollowsTheViewOffset) {
  TestBoard board;
  board.SetGridSize(40, 40);
  board.Put(0, 2, 2);
  board.Put(0, 25, 2);  // at x = 1.25, off the screen
  board.Put(0, 2, 30);  // at y = 1.5
  board.Render(true);
  EXPECT_EQ(Quads("face.png"), (std::vector<Quad>{{100, 100}}));
  gfx_.draws.clear();
  board.viewOffset = Vec2(0.5f, 0.0f);
  board.Render(true);
  EXPECT_EQ(Quads("face.png"), (std::vector<Quad>{{750, 100}}));
  // Without the flag only the columns are limited; every row is drawn.
  gfx_.draws.clear();
  board.viewOffset = Vec2(0.0f, 0.0f);
  board.Render(false);
  EXPECT_EQ(Sorted(Quads("face.png")), (std::vector<Quad>{{100, 100}, {100, 1500}}));
}

TEST_F(TableRenderTest, DecorationsFromLayerFiveDrawInFrontOfTheTiles) {
  TestBoard board;
  board.SetBackground("bg.png");
  auto* behind = new TableDecoration();
  behind->SetImage("deco.png");
  behind->layer = 4;
  auto* front = new TableDecoration();
  front->SetImage("cloud.png");
  front->layer = 5;
  front->position = Vec2(0.5f, 0.5f);
  board.AddDecoration(front);
  board.AddDecoration(behind);
  board.Put(0, 6, 2);
  board.viewOffset = Vec2(0.1f, 0.0f);
  board.Render(false);
  const std::vector<std::string> order = DrawOrder();
  ASSERT_EQ(order.size(), 6u);
  EXPECT_EQ(order.front(), "bg.png");
  EXPECT_EQ(order[1], "deco.png");
  EXPECT_EQ(order.back(), "cloud.png");
  EXPECT_EQ(Quads("cloud.png"), (std::vector<Quad>{{400, 500}}));
  // The background shows 800 x 600 texels of its texture over the whole screen.
  const ui::UISprite& bg = board.GetBackground();
  EXPECT_FLOAT_EQ(bg.uv2.x, 0.78125f);
  EXPECT_FLOAT_EQ(bg.uv2.y, 0.5859375f);
  EXPECT_EQ(Quads("bg.png"), (std::vector<Quad>{{0, 0}}));
  EXPECT_EQ(Widths("bg.png"), (std::vector<int>{1000}));
}

TEST_F(TableRenderTest, MoveAnimationCarriesTilesOneAfterAnotherThenLeaves) {
  TestBoard board;
  TableTile* first = board.Put(0, 2, 2);   // target (0.1, 0.1)
  TableTile* second = board.Put(0, 6, 2);  // target (0.3, 0.1)
  TableTile* still = board.Put(0, 2, 6);
  auto* anim = new TableMoveAnimation();
  anim->AddBack(first, true);
  anim->AddBack(second, true);
  anim->AddFront(still, false);
  anim->Start(0.0f, 0.0f, 1.0f);
  board.SetMoveAnimation(anim);
  EXPECT_EQ(anim->GetCurrent(), 1);  // the inactive first node is skipped
  EXPECT_EQ(anim->GetNodes()[0].current.x, anim->GetNodes()[0].target.x);

  board.Tick(0.1f);  // 0.1 of the 0.1414 to go
  EXPECT_NEAR(anim->GetNodes()[1].current.x, 0.0707f, 1e-3f);
  board.Render(false);
  // Only the moving tile is drawn, face alone, while the animation runs.
  const std::vector<Quad> moving = Quads("face.png");
  ASSERT_EQ(moving.size(), 1u);
  EXPECT_NEAR(moving[0].first, 71, 1);
  EXPECT_NEAR(moving[0].second, 71, 1);
  EXPECT_TRUE(Quads("left.png").empty());

  board.Tick(0.1f);  // arrives exactly; the next node becomes current
  EXPECT_TRUE(anim->stepped);
  EXPECT_EQ(anim->GetCurrent(), 2);
  EXPECT_FLOAT_EQ(anim->GetNodes()[1].current.x, 0.1f);
  gfx_.draws.clear();
  board.Tick(0.05f);
  board.Render(false);
  EXPECT_EQ(Quads("face.png").size(), 2u);  // the arrived one stays drawn at its place

  for (int i = 0; i < 10 && board.GetMoveAnimation(); ++i) board.Tick(0.1f);
  EXPECT_EQ(board.GetMoveAnimation(), nullptr);
  gfx_.draws.clear();
  board.Render(false);
  EXPECT_EQ(Quads("face.png").size(), 3u);
}

TEST_F(TableRenderTest, MoveAnimationWithoutActiveNodesFinishesAtOnce) {
  TestBoard board;
  TableMoveAnimation anim;
  anim.nodesMoving = true;
  anim.AddBack(board.Put(0, 2, 2), false);
  anim.Start(0.5f, 0.5f, 2.0f);
  anim.Tick(0.01f);
  EXPECT_TRUE(anim.IsFinished());
  anim.Render();
  EXPECT_EQ(Quads("face.png"), (std::vector<Quad>{{100, 100}}));
  TableMoveAnimation empty;
  empty.Start(0.0f, 0.0f, 1.0f);
  empty.Tick(0.1f);
  EXPECT_TRUE(empty.IsFinished());
}

}  // namespace
