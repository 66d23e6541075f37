// The drawing base through a small family whose judgement the test scripts: where strokes
// may start, how they end (release, a shown popup), the one-point rule, trimming at the point
// limit, clamping to the play rectangle, and the ribbon's triangles and batches.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file_system.h"
#include "gameflow/popup_manager.h"
#include "graphics/fake_graphics.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/puzzles/hom_minigame_drawbase.h"
#include "particles/emitter_group.h"
#include "puzzle_drag_fixture.h"
#include "ui/ui_manager.h"

namespace {

using hom::DrawStrokePoint;

class ScriptedDraw : public hom::HOMMinigameDrawBase {
 public:
  using HOMMinigameDrawBase::HOMMinigameDrawBase;
  void InitItems() override {}
  bool JudgeStrokes() override {
    judged.push_back(static_cast<int>(points.size()));
    return answer;
  }
  int32_t GetMaxPoints() override { return maxPoints; }

  std::vector<int> judged;  // the point count at each judgement
  bool answer = false;
  int32_t maxPoints = 1000;
};

hom::HOMMinigameBase* MakeScriptedDraw(hom::HOMRoom* room) { return new ScriptedDraw(room); }

class DrawBaseTest : public puzzle_test::PuzzleDragTest {
 protected:
  DrawBaseTest() {
    hom::HOMMinigameTypeRegistry::Instance().Add("drawtest", &MakeScriptedDraw, true);
    gfx_.AddImage("line.png", 32, 16);
    Minigames("{ Name = 'd', Type = 'drawtest', CustomData = 'line.png' },"
              "{ Name = 'bare', Type = 'drawtest' }");
  }
  ScriptedDraw* OpenDraw(const std::string& record = "d") {
    auto* game = Open<ScriptedDraw>("drawtest", record);
    if (game) {
      game->playTopLeft = Vec2(0.0f, 0.0f);
      game->playBottomRight = Vec2(1.0f, 1.0f);
    }
    return game;
  }
  static int Busy() { return hom::HOMCursorManager::Instance().GetBusy(0); }

  graphics_test::FakeGraphics gfx_;
};

TEST_F(DrawBaseTest, StrokesStartOnlyOnFreePlayArea) {
  gfx_.AddImage("button.png", 100, 100);
  const std::string panel = R"lua(
    Panel = { Name = "Hud", Size = {1, 1}, Children = {
      { Name = "Click", Pos = {0.1, 0.1}, MouseOff = "button.png", lmb_click = "x()" } } })lua";
  vfs::FileData file;
  file.name = "ui/hud.ui";
  file.data = reinterpret_cast<uint8_t*>(const_cast<char*>(panel.data()));
  file.size = static_cast<uint32_t>(panel.size());
  file.ownsData = false;
  ASSERT_NE(ui::UIManager::Instance().LoadPanel(file), nullptr);
  struct Case {
    const char* name;
    Vec2 at;
    bool fullScreen;
    bool starts;
  } cases[] = {
      {"on a widget", Vec2(0.15f, 0.15f), true, false},
      {"beside it", Vec2(0.5f, 0.5f), true, true},
      {"outside the play rectangle", Vec2(0.05f, 0.5f), false, false},
      {"inside it", Vec2(0.5f, 0.5f), false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedDraw* game = OpenDraw();
    ASSERT_NE(game, nullptr);
    game->fullScreen = c.fullScreen;
    game->playTopLeft = Vec2(0.1f, 0.1f);
    game->playBottomRight = Vec2(0.9f, 0.9f);
    Mouse(c.at, true);
    Frame();
    EXPECT_EQ(game->IsDrawing(), c.starts);
    EXPECT_EQ(game->points.size(), c.starts ? 1u : 0u);
    EXPECT_EQ(Busy(), c.starts ? 1 : 0);
    Mouse(c.at, false);
    Frame();
    EXPECT_EQ(Busy(), 0);
  }
}

TEST_F(DrawBaseTest, StrokeEndsOnReleaseOrPopupAndIsJudged) {
  ScriptedDraw* game = OpenDraw();
  ASSERT_NE(game, nullptr);
  // A click without moving: the one-point stroke goes, the judgement runs all the same.
  Mouse(Px(500, 400), true);
  Frame();
  Mouse(Px(500, 400), false);
  Frame();
  EXPECT_EQ(game->judged, std::vector<int>{0});
  EXPECT_EQ(game->strokeNumber, -1);
  // A drawn stroke stays; a popup shown while drawing ends and judges it at once.
  Mouse(Px(100, 100), true);
  Frame();
  Mouse(Px(200, 100), true);
  Frame();
  Mouse(Px(300, 100), true);
  Frame();
  EXPECT_TRUE(game->IsDrawing());
  EXPECT_EQ(Busy(), 1);
  gameflow::UIPopupManager::Instance().OnShow.Fire(nullptr);
  EXPECT_FALSE(game->IsDrawing());
  EXPECT_EQ(Busy(), 0);
  EXPECT_EQ(game->judged, (std::vector<int>{0, 3}));
  EXPECT_EQ(game->points.size(), 3u);
  // The button still held starts the next stroke on the next frame.
  Frame();
  EXPECT_TRUE(game->IsDrawing());
  EXPECT_EQ(game->strokeNumber, 1);
}

TEST_F(DrawBaseTest, NoSkipOrCloseWhileAStrokeIsDrawn) {
  ScriptedDraw* game = OpenDraw();
  ASSERT_NE(game, nullptr);
  Mouse(Px(100, 100), true);
  Frame();
  Mouse(Px(200, 100), true);
  Frame();
  ASSERT_TRUE(game->IsDrawing());
  EXPECT_FALSE(game->CanSkip());
  game->RequestClose();
  EXPECT_FALSE(game->closeRequested);
  Mouse(Px(200, 100), false);
  Frame();
  ASSERT_FALSE(game->IsDrawing());
  EXPECT_FALSE(game->lastJudgement);  // the strokes were judged wrong
  EXPECT_TRUE(game->CanSkip());
  game->RequestClose();
  EXPECT_TRUE(game->closeRequested);
  // Skipped: judged right without another stroke.
  game->Skip();
  EXPECT_TRUE(game->skipped);
  EXPECT_TRUE(game->lastJudgement);
  EXPECT_EQ(game->judged.size(), 1u);
}

TEST_F(DrawBaseTest, PositiveJudgementSolvesThroughTheEndDelay) {
  ScriptedDraw* game = OpenDraw();
  ASSERT_NE(game, nullptr);
  game->answer = true;
  Drag(Px(100, 100), Px(400, 100));
  EXPECT_TRUE(game->lastJudgement);
  EXPECT_FALSE(game->IsWon());
  EXPECT_TRUE(game->solved);
  EXPECT_TRUE(game->IsEndDelayRunning());
}

// A task of the minigame that ends has the strokes judged again.
TEST_F(DrawBaseTest, AFinishedTaskJudgesTheStrokes) {
  struct OneFrame : hom::HOMMinigameTask {
    using HOMMinigameTask::HOMMinigameTask;
    void Update(float) override { finished = true; }
  };
  ScriptedDraw* game = OpenDraw();
  ASSERT_NE(game, nullptr);
  game->answer = true;
  game->QueueTask(new OneFrame(game));
  EXPECT_TRUE(game->judged.empty());
  Frame();
  EXPECT_EQ(game->judged, std::vector<int>{0});
  EXPECT_TRUE(game->lastJudgement);
  game->answer = false;
  game->QueueTask(new OneFrame(game));
  Frame();
  EXPECT_EQ(game->judged.size(), 2u);
  EXPECT_FALSE(game->lastJudgement);
}

TEST_F(DrawBaseTest, TrimmingDropsOldStrokesWholeThenOldestPoints) {
  ScriptedDraw* game = OpenDraw();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(static_cast<hom::HOMMinigameDrawBase*>(game)->hom::HOMMinigameDrawBase::GetMaxPoints(),
            1000);
  game->maxPoints = 6;
  Drag(Px(100, 100), Px(100, 160), 3);  // stroke 0: 4 points
  // Stroke 1: the list is trimmed only once it holds more than the limit before an append;
  // then the oldest stroke goes whole.
  Drag(Px(300, 100), Px(300, 140), 2);
  EXPECT_EQ(game->points.size(), 7u);
  Drag(Px(300, 200), Px(300, 260), 3);
  ASSERT_EQ(game->points.size(), 7u);
  EXPECT_EQ(game->points.front().stroke, 1);
  Drag(Px(300, 300), Px(300, 360), 3);
  ASSERT_EQ(game->points.size(), 4u);
  EXPECT_EQ(game->points.front().stroke, 3);
  // One long stroke: once alone, it loses its oldest points one by one.
  Mouse(Px(500, 100), true);
  Frame();
  for (int i = 1; i <= 10; ++i) {
    Mouse(Px(500, 100 + 20.0f * static_cast<float>(i)), true);
    Frame();
    EXPECT_LE(game->points.size(), 7u) << i;
  }
  EXPECT_EQ(game->points.front().stroke, 4);
  EXPECT_NEAR(game->points.back().position.y, 300.0f / 768.0f, 1e-5f);
  EXPECT_NEAR(game->points.front().position.y, 180.0f / 768.0f, 1e-5f);
  EXPECT_TRUE(game->IsDrawing());
}

TEST_F(DrawBaseTest, PointsKeepTheHalfWidthFromThePlayEdges) {
  ScriptedDraw* game = OpenDraw();
  ASSERT_NE(game, nullptr);
  Mouse(Vec2(0.0f, 0.0f), true);  // the first point is taken as it is
  Frame();
  Mouse(Vec2(0.5f, 0.0f), true);
  Frame();
  Mouse(Vec2(1.0f, 1.0f), true);
  Frame();
  ASSERT_EQ(game->points.size(), 3u);
  const float w = 4.0f / 1024.0f;
  EXPECT_EQ(game->points[0].position.x, 0.0f);
  EXPECT_FLOAT_EQ(game->points[1].position.y, w);
  EXPECT_FLOAT_EQ(game->points[2].position.x, 1.0f - w);
  // The same normalised half width on both axes.
  EXPECT_FLOAT_EQ(game->points[2].position.y, 1.0f - w);
}

TEST_F(DrawBaseTest, RibbonIsTwoTrianglesPerSegmentWithinAStroke) {
  ScriptedDraw* game = OpenDraw();
  ASSERT_NE(game, nullptr);
  gfx_.SetViewportOffset(10, 20);
  // Stroke 0: right, then down (an L); stroke 1: one segment. No segment joins them.
  game->points = {DrawStrokePoint{Px(100, 100), 0, false}, DrawStrokePoint{Px(200, 100), 0, false},
                  DrawStrokePoint{Px(200, 200), 0, false}, DrawStrokePoint{Px(400, 400), 1, false},
                  DrawStrokePoint{Px(500, 400), 1, false}};
  gfx_.draws.clear();
  game->DrawTop(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_FALSE(gfx_.draws.empty());
  const auto& d = gfx_.draws.front();
  EXPECT_EQ(d.kind, static_cast<uint32_t>(GPT_TRIANGLELIST));
  ASSERT_EQ(d.vertices.size(), 18u);
  ASSERT_NE(d.texture, nullptr);
  EXPECT_EQ(d.texture->name, "line.png");
  for (const ScreenVertex& v : d.vertices) {
    EXPECT_EQ(v.color, 0xFFFFFFFFu);
    EXPECT_EQ(v.v, 0.5f);
  }
  // The first segment's start: A below the line, B above (normal (0, 1)), 4 pixels away;
  // order A, D, B then A, C, D, with u 0 at A and C.
  const ScreenVertex* s = d.vertices.data();
  EXPECT_NEAR(s[0].x, 110.0f, 1e-3f);
  EXPECT_NEAR(s[0].y, 120.0f - 4.0f, 1e-3f);
  EXPECT_EQ(s[0].u, 0.0f);
  EXPECT_NEAR(s[2].y, 120.0f + 4.0f, 1e-3f);
  EXPECT_EQ(s[2].u, 1.0f);
  EXPECT_EQ(s[4].u, 0.0f);
  EXPECT_EQ(s[1].u, 1.0f);
  // At the corner the two normals are averaged: 45 degrees.
  const float k = 4.0f * 0.70710678f;
  EXPECT_NEAR(s[4].x, 200.0f + 10.0f + k, 1e-2f);
  EXPECT_NEAR(s[4].y, 100.0f + 20.0f - k, 1e-2f);
  // Stroke 1's segment stands alone: its ends keep the plain normal.
  EXPECT_NEAR(d.vertices[12].x, 410.0f, 1e-3f);
  EXPECT_NEAR(d.vertices[12].y, 420.0f - 4.0f, 1e-3f);
}

TEST_F(DrawBaseTest, LongRibbonsFlushInFullBatches) {
  ScriptedDraw* game = OpenDraw();
  ASSERT_NE(game, nullptr);
  game->points.clear();
  for (int i = 0; i <= 3400; ++i) {
    game->points.push_back(
        DrawStrokePoint{Vec2(0.1f + 0.0002f * static_cast<float>(i), 0.5f), 0, false});
  }
  gfx_.draws.clear();
  game->DrawRibbon(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(gfx_.draws.size(), 2u);
  EXPECT_EQ(gfx_.draws[0].vertices.size(), 19998u);
  EXPECT_EQ(gfx_.draws[1].vertices.size(), 6u * 67u);
  // Without a line image nothing is drawn, but strokes are still taken. Opening the next
  // minigame ends this one, so its points are kept first.
  const std::vector<DrawStrokePoint> points = game->points;
  ScriptedDraw* bare = OpenDraw("bare");
  ASSERT_NE(bare, nullptr);
  EXPECT_TRUE(Logged("Warning! No line texture in custom data for minigame bare"));
  bare->points = points;
  gfx_.draws.clear();
  bare->DrawRibbon(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(gfx_.draws.empty());
}

TEST_F(DrawBaseTest, DrawFXTakesAllThreeParticleFiles) {
  std::filesystem::create_directories(dir_.File("effects"));
  const std::string system =
      "Part2D = { { Image = 'line.png', MaxC = 5, Lifespan = { 0.5, 0.5 }, GenRate = 0.01 } }";
  for (const char* suffix : {"_draw", "_draw_correct", "_draw_wrong"}) {
    dir_.Write(std::string("effects/fx") + suffix + ".p2d", system);
  }
  Minigames("{ Name = 'fx', Type = 'drawtest', CustomData = 'line.png', Parameters = 'DrawFX[1]' },"
            "{ Name = 'nofx', Type = 'drawtest', CustomData = 'line.png', Parameters = 'DrawFX[0]' }");
  ScriptedDraw* none = Open<ScriptedDraw>("drawtest", "nofx");
  ASSERT_NE(none, nullptr);
  EXPECT_EQ(none->drawFX, nullptr);
  EXPECT_EQ(none->correctFX, nullptr);
  EXPECT_EQ(none->wrongFX, nullptr);
  ScriptedDraw* game = Open<ScriptedDraw>("drawtest", "fx");
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->drawFX, nullptr);
  ASSERT_NE(game->correctFX, nullptr);
  ASSERT_NE(game->wrongFX, nullptr);
  EXPECT_EQ(game->correctFX->GetMaxCount(true), 5);
}

}  // namespace
