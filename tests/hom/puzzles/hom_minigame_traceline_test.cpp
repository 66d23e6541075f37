// The trace line over a room of the minigame fixture: path samples from a layout's splines,
// coverage against CorrectRatio, strokes off the path against WrongRatio, attempts against
// DrawCount, and the walk from one path to the next with its pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/fake_graphics.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/puzzles/hom_draw_kinds.h"
#include "hom/puzzles/hom_minigame_traceline.h"
#include "puzzle_drag_fixture.h"

namespace {

using hom::HOMMinigameTraceLine;

class TraceLineTest : public puzzle_test::PuzzleDragTest {
 protected:
  TraceLineTest() {
    hom::RegisterDrawMinigameKinds();
    gfx_.AddImage("line.png", 32, 16);
    // A straight path across the middle, and an upright one on the left.
    PathLayout("across", Vec2(0.2f, 0.5f), Vec2(0.8f, 0.5f));
    PathLayout("upright", Vec2(0.3f, 0.2f), Vec2(0.3f, 0.8f));
    AddItem(parent_, "trace_a", 0, 0, 100, 100);
    AddItem(parent_, "trace_b", 200, 0, 100, 100);
    Lists("{ Name = 'two', Item = 'trace_a', CustomData = 'across' },"
          "{ Name = 'two', Item = 'trace_b', CustomData = 'upright' },"
          "{ Name = 'bad', Item = 'trace_a', CustomData = '' },"
          "{ Name = 'bad', Item = 'missing', CustomData = 'across' }");
  }
  void PathLayout(const std::string& name, const Vec2& a, const Vec2& b) {
    dir_.Write("layouts/" + name + ".lua",
               "Waypoints = { { UID = 1, Pos = { " + std::to_string(a.x) + ", " +
                   std::to_string(a.y) + " } }, { UID = 2, Pos = { " + std::to_string(b.x) +
                   ", " + std::to_string(b.y) + " } } }\nPaths = { { 1, 2 } }\n");
  }
  HOMMinigameTraceLine* OpenTrace(const std::string& record) {
    HOMMinigameTraceLine* game = Open<HOMMinigameTraceLine>("traceline", record);
    if (game) game->playBottomRight = Vec2(1.0f, 1.0f);
    return game;
  }
  // A stroke along y from x0 to x1 (fractions), one frame per 10 pixels.
  void Across(float x0, float x1, float y) {
    const int steps = std::max(1, static_cast<int>((x1 - x0) * 1024.0f / 10.0f));
    Drag(Vec2(x0, y), Vec2(x1, y), steps);
  }

  graphics_test::FakeGraphics gfx_;
};

TEST_F(TraceLineTest, SamplesSpanThePathTwoSpacingsApart) {
  Minigames("{ Name = 't', Type = 'traceline', Layout = 'across', CustomData = 'line.png' }");
  HOMMinigameTraceLine* game = OpenTrace("t");
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->pathIndex, -1);  // no item list: the row's own layout
  // Length 0.6 at 8 / 1024 per sample.
  ASSERT_EQ(game->samples.size(), 77u);
  EXPECT_NEAR(game->samples.front().position.x, 0.2f, 1e-4f);
  for (size_t i = 1; i < game->samples.size(); ++i) {
    EXPECT_GT(game->samples[i].position.x, game->samples[i - 1].position.x);
    EXPECT_NEAR(game->samples[i].position.y, 0.5f, 1e-4f);
  }
  EXPECT_NEAR(game->samples.back().position.x, 0.8f, 0.01f);
  EXPECT_NEAR(game->ToleranceRadius(), 16.0f / 1024.0f, 1e-7f);
  EXPECT_FLOAT_EQ(game->correctRatio, 0.9f);
}

TEST_F(TraceLineTest, CoverageAgainstCorrectRatio) {
  Minigames("{ Name = 't', Type = 'traceline', Layout = 'across', CustomData = 'line.png' },"
            "{ Name = 'loose', Type = 'traceline', Layout = 'across', CustomData = 'line.png',"
            "  Parameters = 'CorrectRatio[0.5]' }");
  struct Case {
    const char* record;
    float to;
    bool won;
  } cases[] = {
      {"t", 0.8f, true},       // the whole path
      {"t", 0.7f, false},      // five sixths of it: below 0.9
      {"loose", 0.55f, true},  // more than half
      {"loose", 0.4f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.record) + " to " + std::to_string(c.to));
    HOMMinigameTraceLine* game = OpenTrace(c.record);
    ASSERT_NE(game, nullptr);
    Across(0.2f, c.to, 0.5f);
    EXPECT_EQ(game->lastJudgement, c.won);
    EXPECT_EQ(game->CountReached() > 0, true);
    // A stroke 40 pixels away reaches nothing.
    HOMMinigameTraceLine* off = OpenTrace(c.record);
    Across(0.2f, 0.8f, 0.5f + 40.0f / 768.0f);
    EXPECT_EQ(off->CountReached(), 0);
    EXPECT_FALSE(off->lastJudgement);
  }
}

TEST_F(TraceLineTest, StrokesOffThePathAreRejectedAboveWrongRatio) {
  Minigames("{ Name = 'w', Type = 'traceline', Layout = 'across', CustomData = 'line.png',"
            "  Parameters = 'WrongRatio[0.2]' }");
  HOMMinigameTraceLine* game = OpenTrace("w");
  ASSERT_NE(game, nullptr);
  // Along the whole path, then a long way down and back: covered, but a third is off it.
  Mouse(Vec2(0.2f, 0.5f), true);
  Frame();
  for (int i = 1; i <= 60; ++i) {
    Mouse(Vec2(0.2f + 0.01f * static_cast<float>(i), 0.5f), true);
    Frame();
  }
  for (int i = 1; i <= 30; ++i) {
    Mouse(Vec2(0.8f, 0.5f + 0.01f * static_cast<float>(i)), true);
    Frame();
  }
  Mouse(Vec2(0.8f, 0.8f), false);
  Frame();
  EXPECT_FALSE(game->lastJudgement);
  EXPECT_TRUE(game->points.empty());
  EXPECT_EQ(game->CountReached(), 0);
  // The same path traced cleanly passes.
  Across(0.2f, 0.8f, 0.5f);
  EXPECT_TRUE(game->lastJudgement);
}

TEST_F(TraceLineTest, DrawCountLimitsTheStrokesOfAnAttempt) {
  Minigames("{ Name = 'c', Type = 'traceline', Layout = 'across', CustomData = 'line.png',"
            "  Parameters = 'DrawCount[2]' }");
  HOMMinigameTraceLine* game = OpenTrace("c");
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->drawCount, 2);
  Across(0.2f, 0.4f, 0.5f);
  EXPECT_FALSE(game->points.empty());
  const int32_t firstReach = game->CountReached();
  EXPECT_GT(firstReach, 0);
  // A click leaves a one-point stroke, removed before the judgement: it does not count.
  Drag(Vec2(0.9f, 0.1f), Vec2(0.9f, 0.1f), 0);
  EXPECT_EQ(game->strokeNumber, 0);
  EXPECT_FALSE(game->points.empty());
  // The second stroke still leaves the path short: both go.
  Across(0.45f, 0.6f, 0.5f);
  EXPECT_TRUE(game->points.empty());
  EXPECT_EQ(game->strokeNumber, -1);
  EXPECT_EQ(game->CountReached(), 0);
  // Two strokes that cover it together win.
  Across(0.2f, 0.5f, 0.5f);
  Across(0.5f, 0.8f, 0.5f);
  EXPECT_TRUE(game->lastJudgement);
}

TEST_F(TraceLineTest, PathsFollowOneAnotherWithAPause) {
  Minigames("{ Name = 'two', Type = 'traceline', ItemList = 'two', CustomData = 'line.png' }");
  HOMMinigameTraceLine* game = OpenTrace("two");
  ASSERT_NE(game, nullptr);
  hom::HOMItem* a = parent_->FindItem("trace_a");
  hom::HOMItem* b = parent_->FindItem("trace_b");
  EXPECT_EQ(game->pathIndex, 0);
  EXPECT_FALSE(a->IsRemoved());
  EXPECT_TRUE(b->IsRemoved());
  EXPECT_FALSE(game->IsLastRound());
  Across(0.2f, 0.8f, 0.5f);
  EXPECT_FALSE(game->lastJudgement);  // set back: another path follows
  EXPECT_GE(game->nextPathTimer.remaining, 0.0f);
  // No stroke starts during the pause.
  Mouse(Vec2(0.3f, 0.3f), true);
  Frame(0.1f);
  EXPECT_FALSE(game->IsDrawing());
  Mouse(Vec2(0.3f, 0.3f), false);
  Frame(0.5f);
  Frame(0.5f);
  EXPECT_EQ(game->pathIndex, 1);
  EXPECT_TRUE(a->IsRemoved());
  EXPECT_FALSE(b->IsRemoved());
  EXPECT_TRUE(game->points.empty());
  ASSERT_FALSE(game->samples.empty());
  EXPECT_NEAR(game->samples.front().position.x, 0.3f, 1e-4f);
  Drag(Vec2(0.3f, 0.2f), Vec2(0.3f, 0.8f), 60);
  EXPECT_TRUE(game->lastJudgement);
  EXPECT_EQ(game->pathIndex, 2);
  EXPECT_TRUE(game->IsLastRound());
  EXPECT_FALSE(game->IsWon());
  EXPECT_TRUE(game->solved);
  EXPECT_TRUE(game->IsEndDelayRunning());
}

TEST_F(TraceLineTest, AnItemAnimationTakesTheItemsOfTheNextPath) {
  Minigames(
      "{ Name = 'two', Type = 'traceline', ItemList = 'two', CustomData = 'line.png',"
      "  ItemAnim = 'popanim' }");
  HOMMinigameTraceLine* game = OpenTrace("two");
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->itemAnim, nullptr);
  hom::HOMItem* a = parent_->FindItem("trace_a");
  Across(0.2f, 0.8f, 0.5f);
  for (int i = 0; i < 20 && game->pathIndex == 0; ++i) Frame(0.1f);
  ASSERT_EQ(game->pathIndex, 1);
  // The finished path's item shrinks away through the animation instead of vanishing.
  EXPECT_TRUE(game->itemAnim->IsItemBusy(a, 0));
  EXPECT_FALSE(a->IsRemoved());
  for (int i = 0; i < 30 && game->itemAnim->IsItemBusy(a, 0); ++i) Frame(0.1f);
  EXPECT_TRUE(a->IsRemoved());
}

TEST_F(TraceLineTest, SkippingReachesTheLastPath) {
  Minigames("{ Name = 'two', Type = 'traceline', ItemList = 'two', CustomData = 'line.png' }");
  HOMMinigameTraceLine* game = OpenTrace("two");
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(game->NextRound(1));  // the paths are the rounds: the holder starts none
  game->AutoSolve();
  EXPECT_EQ(game->pathIndex, 2);
  EXPECT_TRUE(game->lastJudgement);
  EXPECT_FALSE(game->IsWon());
  EXPECT_TRUE(game->solved);
  EXPECT_FALSE(game->NextRound(1));
  game->pathIndex = -1;  // no path yet: a round of the holder may start
  EXPECT_TRUE(game->NextRound(1));
}

TEST_F(TraceLineTest, BadEntriesAndLayoutsAreReported) {
  Minigames("{ Name = 'bad', Type = 'traceline', ItemList = 'bad', CustomData = 'line.png' },"
            "{ Name = 'none', Type = 'traceline', CustomData = 'line.png' }");
  HOMMinigameTraceLine* bad = OpenTrace("bad");
  ASSERT_NE(bad, nullptr);
  EXPECT_TRUE(Logged("Item trace_a requires layout in itemlist CustomData for minigame bad !!"));
  EXPECT_TRUE(Logged("Warning: Could not find item missing in room for minigame bad !!"));
  EXPECT_TRUE(Logged("Error!! No layout loaded for minigame bad !!"));
  // Without samples any stroke is judged positive.
  HOMMinigameTraceLine* none = OpenTrace("none");
  ASSERT_NE(none, nullptr);
  Across(0.3f, 0.5f, 0.5f);
  EXPECT_TRUE(none->lastJudgement);
}

}  // namespace
