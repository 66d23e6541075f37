/*
 * Checks the grid effects. A grid is a chain of lines whose lengths become shares of a 0 to 1
 * progress. Once ComputeShares has run, PointAt maps progress to a point, and a particle system
 * and an optional riding sprite follow that point. A set owns grids and gives each a delay and a
 * progress counter, restarting both when looping. It saves to and loads from Lua text with a data
 * table and a grid table. The debug view writes into the shared line, box and text queues, which
 * the test clears before and after use.
 */
#include "particles/vfx_grid_set.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "graphics/debug_draw.h"
#include "particles/emitter.h"
#include "particles/emitter_group.h"
#include "particles/emitter_fixture.h"
#include "ui/font_manager.h"

namespace part2d_test {
namespace {

// Only the fixture's 800 by 600 screen and its known picture p.png are needed.
class PartGridTest : public Part2DFixture {};

// This is the exact text Save writes for one grid with delay 0.5, progress left at 10 and one
// line. Floats print with six decimals, the empty system name is written as an empty string, and a
// fresh set writes Looping 1 and SpawnContinuousC -1.
constexpr const char* kOneGridText =
    "SFXGridData = \n"
    "{ \n"
    "   Looping = 1,\n"
    "   SpawnContinuousC = -1,\n"
    "}\n"
    "\n"
    "SFXGrid = \n"
    "{ \n"
    "   { \n"
    "      ParticleSystem = \"\",\n"
    "      Delay = 0.500000,\n"
    "      Progress = 10.000000,\n"
    "      Lines = \n"
    "      { \n"
    "         { \n"
    "            From = { 0.100000, 0.200000 },\n"
    "            To = { 0.300000, 0.400000 },\n"
    "         }, \n"
    "      }, \n"
    "   }, \n"
    "}\n"
    "\n";

TEST_F(PartGridTest, PointAtWalksTheLinesByShare) {
  vfx::VFXPartGrid grid;
  // With no lines, PointAt gives the origin.
  EXPECT_FLOAT_EQ(grid.PointAt(0.5f).x, 0.0f);
  EXPECT_FLOAT_EQ(grid.PointAt(0.5f).y, 0.0f);
  grid.AddLine(Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f), false);
  grid.AddLine(Vec2(1.0f, 0.0f), Vec2(1.0f, 3.0f), false);
  // Lengths 1 and 3 give shares 0.25 and 0.75. So t 0.25 ends the first line, and t 0.5 is a third
  // of the way up the second, at (1, 1).
  grid.ComputeShares();
  struct Case {
    float t;
    Vec2 want;
  } cases[] = {
      {0.0f, {0.0f, 0.0f}}, {0.25f, {1.0f, 0.0f}}, {0.5f, {1.0f, 1.0f}},
      {1.0f, {1.0f, 3.0f}}, {2.0f, {1.0f, 3.0f}},  // past the end: the last line's end
  };
  for (const Case& c : cases) {
    const Vec2 p = grid.PointAt(c.t);
    EXPECT_NEAR(p.x, c.want.x, 1e-5f) << c.t;
    EXPECT_NEAR(p.y, c.want.y, 1e-5f) << c.t;
  }
}

TEST_F(PartGridTest, APathOfNoLengthDoesNotDivideByZero) {
  vfx::VFXPartGrid grid;
  grid.AddLine(Vec2(0.3f, 0.4f), Vec2(0.3f, 0.4f), false);
  grid.ComputeShares();
  // With a total length of 0, the share stays 0 instead of dividing by zero, and every t returns
  // the start point.
  EXPECT_EQ(grid.GetLines()[0].share, 0.0f);
  for (float t : {0.0f, 0.5f, 1.0f}) {
    const Vec2 p = grid.PointAt(t);
    EXPECT_FLOAT_EQ(p.x, 0.3f);
    EXPECT_FLOAT_EQ(p.y, 0.4f);
  }
}

TEST_F(PartGridTest, LineEditing) {
  vfx::VFXPartGrid grid;
  // With the check flag set, a line equal to an existing one in either direction is not added.
  // Without the flag, the reversed line is added.
  grid.AddLine(Vec2(0.1f, 0.1f), Vec2(0.5f, 0.1f), true);
  grid.AddLine(Vec2(0.5f, 0.1f), Vec2(0.1f, 0.1f), true);  // the same line reversed
  EXPECT_EQ(grid.GetLines().size(), 1u);
  grid.AddLine(Vec2(0.5f, 0.1f), Vec2(0.1f, 0.1f), false);
  EXPECT_EQ(grid.GetLines().size(), 2u);
  EXPECT_TRUE(grid.IsNearLine(Vec2(0.3f, 0.11f)));  // 3 pixels of 600
  EXPECT_FALSE(grid.IsNearLine(Vec2(0.3f, 0.2f)));
  // Both end points near (0.5, 0.105), the first line's end and the second line's start, move
  // together to (0.6, 0.6).
  grid.MovePoint(Vec2(0.5f, 0.105f), Vec2(0.6f, 0.6f));
  EXPECT_FLOAT_EQ(grid.GetLines()[0].to.x, 0.6f);
  EXPECT_FLOAT_EQ(grid.GetLines()[1].from.y, 0.6f);
  // Both lines touch (0.1, 0.1), so both are removed, and the call reports that something was
  // removed.
  EXPECT_TRUE(grid.RemoveLinesNear(Vec2(0.1f, 0.1f)));
  EXPECT_TRUE(grid.GetLines().empty());
}

TEST_F(PartGridTest, SavedTextAndRoundTrip) {
  vfx::VFXGridSet set;
  vfx::VFXPartGrid* grid = set.AddGrid();
  grid->delay.duration = 0.5f;
  grid->AddLine(Vec2(0.1f, 0.2f), Vec2(0.3f, 0.4f), false);
  set.AddGrid();  // no lines: not written
  ASSERT_TRUE(set.Save("grid.lua"));
  EXPECT_EQ(Read("grid.lua"), kOneGridText);

  vfx::VFXGridSet back;
  // looping starts false so that the true read from the file can be seen.
  back.looping = false;
  ASSERT_TRUE(back.Load("grid.lua"));
  ASSERT_EQ(back.GetGridCount(), 1);
  EXPECT_TRUE(back.looping);
  EXPECT_EQ(back.continuousCount, -1);
  const vfx::VFXPartGrid& g = *back.GetGrid(0);
  EXPECT_FLOAT_EQ(g.delay.duration, 0.5f);
  // Loading sets each counter's remaining time to its duration.
  EXPECT_FLOAT_EQ(g.delay.remaining, 0.5f);
  EXPECT_FLOAT_EQ(g.progress.duration, 10.0f);
  ASSERT_EQ(g.GetLines().size(), 1u);
  // A lone line takes the whole share of 1 after loading, so Load computes the shares itself.
  EXPECT_FLOAT_EQ(g.GetLines()[0].share, 1.0f);
  EXPECT_FLOAT_EQ(g.GetLines()[0].to.y, 0.4f);
}

// As an editable object the set answers the shared type name, and its reset empties it.
TEST_F(PartGridTest, TheSetNamesItselfAsAnEditableObjectAndResetsToEmpty) {
  vfx::VFXGridSet set;
  EXPECT_STREQ(set.GetTypeName(), "gamebase");
  set.AddGrid();
  set.AddGrid();
  // Reset reports success and drops both grids.
  EXPECT_TRUE(set.Reset());
  EXPECT_EQ(set.GetGridCount(), 0);
}

TEST_F(PartGridTest, ReadingSkipsWhatIsNoTableAndTakesDefaults) {
  // The entries 5, 7 and 'x' are not tables and are skipped, leaving one grid with one line.
  Write("odd.lua",
        "SFXGridData = { SpawnContinuousC = 3 }\n"
        "SFXGrid = { 5, { Lines = { 7, { From = { 0, 0 }, To = { 1, 0 } } } }, 'x' }\n");
  vfx::VFXGridSet set;
  ASSERT_TRUE(set.Load("odd.lua"));
  EXPECT_FALSE(set.looping);  // absent reads as false
  EXPECT_EQ(set.continuousCount, 3);
  ASSERT_EQ(set.GetGridCount(), 1);
  EXPECT_EQ(set.GetGrid(0)->GetLines().size(), 1u);
  // A missing Progress reads as 0.
  EXPECT_EQ(set.GetGrid(0)->progress.duration, 0.0f);

  // Progress 0 without looping: finished in the first update after the delay.
  EXPECT_FALSE(set.IsFinished());
  set.looping = false;
  set.Update(0.01f);
  EXPECT_TRUE(set.IsFinished());
  // The set stays finished on later updates.
  set.Update(0.01f);
  EXPECT_TRUE(set.IsFinished());

  Write("bad.lua", "this is not lua");
  // A failed load leaves the set empty and logs the error line once.
  EXPECT_FALSE(set.Load("bad.lua"));
  EXPECT_EQ(set.GetGridCount(), 0);
  EXPECT_EQ(Count(MSG_ERROR, "\t Error loading Grid bad.lua"), 1);
}

TEST_F(PartGridTest, TheSpriteAndTheCopiedSettings) {
  vfx::VFXPartGrid grid;
  grid.SetSprite("p.png");
  EXPECT_TRUE(grid.sprite.HasImage());
  EXPECT_EQ(grid.GetSpriteName(), "p.png");
  // An empty name clears the image and the stored name.
  grid.SetSprite("");
  EXPECT_FALSE(grid.sprite.HasImage());
  EXPECT_EQ(grid.GetSpriteName(), "");

  Write("fx.p2d", "Part2D = { { Image = 'p.png', MaxC = 5 } }");
  vfx::VFXPartGrid from;
  from.SetParticleSystem("fx.p2d");
  from.SetSprite("p.png");
  // A Counter takes duration then remaining. The copy below shows remaining restarted from 0.1 to
  // the duration of 0.3.
  from.delay = math::Counter(0.3f, 0.1f);
  from.progress = math::Counter(4.0f, 1.0f);
  from.AddLine(Vec2(0.1f, 0.1f), Vec2(0.5f, 0.1f), false);
  vfx::VFXPartGrid to;
  to.CopySettings(from);
  EXPECT_EQ(to.GetParticleSystemName(), "fx.p2d");
  // CopySettings loads the named system for the copy, which then sees the file's single emitter.
  ASSERT_NE(to.GetSystem(), nullptr);
  EXPECT_EQ(to.GetSystem()->GetEmitterCount(), 1);
  // Durations restart in the copy; its lines and sprite stay its own.
  EXPECT_FLOAT_EQ(to.delay.duration, 0.3f);
  EXPECT_FLOAT_EQ(to.delay.remaining, 0.3f);
  EXPECT_FLOAT_EQ(to.progress.duration, 4.0f);
  EXPECT_FLOAT_EQ(to.progress.remaining, 4.0f);
  EXPECT_TRUE(to.GetLines().empty());
  EXPECT_EQ(to.GetSpriteName(), "");

  from.delay.remaining = 0.0f;
  from.CopySettings(from);  // itself: nothing
  EXPECT_FLOAT_EQ(from.delay.remaining, 0.0f);
  from.SetParticleSystem("");
  to.CopySettings(from);
  // Copying an empty system name leaves the copy with no system, even though it had one before.
  EXPECT_EQ(to.GetSystem(), nullptr);
}

// The riding sprite draws at its natural size times the scale, centred on the moving point.
TEST_F(PartGridTest, TheRiderIsDrawnAtItsSizeTimesTheScale) {
  gfx_.AddImage("rider.png", 64, 64);
  vfx::VFXPartGrid grid;
  grid.progress = math::Counter(10.0f, 10.0f);  // at the start of its line
  grid.AddLine(Vec2(0.25f, 0.25f), Vec2(0.75f, 0.25f), false);
  grid.ComputeShares();
  grid.SetSprite("rider.png");
  gfx_.draws.clear();
  // The render uses no offset and a scale of 2.
  grid.Render(Vec2(0.0f, 0.0f), 2.0f);
  const Image* rider = grid.sprite.image;
  ASSERT_NE(rider, nullptr);
  float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
  int vertices = 0;
  for (const graphics_test::FakeDrawCall& d : gfx_.draws) {
    // Other draws are ignored; only those with the rider's texture are measured.
    if (d.texture != rider) continue;
    for (const ScreenVertex& v : d.vertices) {
      left = std::min(left, v.x);
      right = std::max(right, v.x);
      top = std::min(top, v.y);
      bottom = std::max(bottom, v.y);
      ++vertices;
    }
  }
  ASSERT_GT(vertices, 0);
  // 64 pixels times a scale of 2 gives 128 each way.
  EXPECT_NEAR(right - left, 128.0f, 1.0f);
  EXPECT_NEAR(bottom - top, 128.0f, 1.0f);
  // The point (0.25, 0.25) times 2 on an 800 x 600 screen.
  EXPECT_NEAR((left + right) * 0.5f, 400.0f, 1.0f);
  EXPECT_NEAR((top + bottom) * 0.5f, 300.0f, 1.0f);
  // The size is the sprite's own again after the draw.
  EXPECT_NEAR(grid.sprite.size.x, 64.0f / 800.0f, 1e-5f);
}

TEST_F(PartGridTest, LoopingRestartsDelayAndProgress) {
  vfx::VFXGridSet set;
  vfx::VFXPartGrid* g = set.AddGrid();
  g->delay = math::Counter(0.2f, 0.2f);
  g->progress = math::Counter(0.5f, 0.5f);
  set.Update(0.3f);  // delay ran out, progress 0.5 -> 0.2
  EXPECT_NEAR(g->progress.remaining, 0.2f, 1e-5f);
  set.Update(0.3f);
  // The second update runs progress out. Looping is on, as it is for a new set, so both counters
  // start over at their durations.
  EXPECT_FLOAT_EQ(g->progress.remaining, 0.5f);
  EXPECT_FLOAT_EQ(g->delay.remaining, 0.2f);
}

TEST_F(PartGridTest, ContinuousCountEmitsAtThatManyPoints) {
  // The file's emitter has a pool of 100 and GenRate 0.01, written under a folder the grid loads
  // from by name.
  Write("effects/spark.p2d", "Part2D = { { MaxC = 100, Image = \"p.png\", GenRate = 0.01 } }\n");
  vfx::VFXPartGrid grid;
  grid.SetParticleSystem("effects/spark.p2d");
  ASSERT_NE(grid.GetSystem(), nullptr);
  grid.AddLine(Vec2(0.1f, 0.5f), Vec2(0.9f, 0.5f), false);
  grid.ComputeShares();
  part2d::Part2DEmitter* e = grid.GetSystem()->GetEmitter(0);
  ASSERT_NE(e, nullptr);
  const int32_t before = e->GetLiveCount();
  // With the continuous flag and a count of 3, this one update of 0.015 seconds adds exactly three
  // particles to the emitter.
  grid.Update(0.015f, true, 3);
  EXPECT_EQ(e->GetLiveCount() - before, 3);
}

TEST_F(PartGridTest, DebugViewShowsLinesNumbersAndTheMovingPoint) {
  // Both the debug drawer and the font queue come from shared instances, so they are emptied first
  // and again at the end to keep other tests' output apart.
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  FontManager& fonts = FontManager::Instance();
  draw.Clear();
  fonts.ClearQueue();
  vfx::VFXGridSet set;
  set.looping = false;
  set.continuousCount = 3;
  vfx::VFXPartGrid* chosen = set.AddGrid();
  chosen->selected = true;
  chosen->delay.duration = 0.5f;
  chosen->progress = math::Counter(2.0f, 2.0f);
  chosen->AddLine(Vec2(0.1f, 0.5f), Vec2(0.5f, 0.5f), false);
  chosen->AddLine(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.9f), false);  // joined: no number of its own
  vfx::VFXPartGrid* other = set.AddGrid();
  other->AddLine(Vec2(0.2f, 0.1f), Vec2(0.3f, 0.1f), false);
  chosen->ComputeShares();
  other->ComputeShares();

  // Points are drawn as (point - offset) x scale, with offset (0.1, 0) and scale 2.
  set.DebugRender(Vec2(0.1f, 0.0f), 2.0f);
  // Three lines: the selected grid's two and the other grid's one.
  ASSERT_EQ(draw.GetLine2DCount(), 3u);
  EXPECT_FLOAT_EQ(draw.GetLine2D(0).a.x, 0.0f);  // (0.1 - 0.1) x 2
  EXPECT_FLOAT_EQ(draw.GetLine2D(0).b.x, 0.8f);
  // The second line ends at y 0.9 x 2 = 1.8.
  EXPECT_FLOAT_EQ(draw.GetLine2D(1).b.y, 1.8f);
  EXPECT_EQ(draw.GetLine2D(0).colour, 0xFFFFFFFFu);
  EXPECT_EQ(draw.GetLine2D(2).colour, 0x78FFFFFFu);  // not selected: alpha 120
  // The moving point of each grid, 3 pixels times the scale each way, in red.
  ASSERT_EQ(draw.GetBox2DCount(), 2u);
  const dd::Box2D& point = draw.GetBox2D(0);
  // Full progress remains, so the selected grid's point sits at its path start: (0.1, 0.5) becomes
  // (0, 1).
  EXPECT_NEAR((point.a.x + point.b.x) * 0.5f, 0.0f, 1e-5f);
  EXPECT_NEAR((point.a.y + point.b.y) * 0.5f, 1.0f, 1e-5f);
  // 3 pixels each way times scale 2 gives 12 pixels across, measured as a share of the 800 width.
  EXPECT_NEAR(point.b.x - point.a.x, 12.0f / 800.0f, 1e-5f);
  EXPECT_EQ(point.colour, 0xFFFF0000u);
  EXPECT_EQ(draw.GetBox2D(1).colour, 0x78FF0000u);

  std::vector<std::string> texts;
  for (const FontManager::QueuedText& q : fonts.GetQueue()) texts.push_back(q.text);
  // The selected grid's info shows delay and duration with two decimals, then the set's continuous
  // count and the loop flag as 0.
  EXPECT_EQ(texts, (std::vector<std::string>{"0", "1", "2", "Delay : 0.50\nDuration : 2.00\n",
                                             "Continuous : 3\nLoop : 0"}));
  ASSERT_EQ(fonts.GetQueue().size(), 5u);
  // The set's info text is placed at y 0.04.
  EXPECT_FLOAT_EQ(fonts.GetQueue()[4].position.y, 0.04f);
  draw.Clear();
  fonts.ClearQueue();
}

}  // namespace

}  // namespace part2d_test
