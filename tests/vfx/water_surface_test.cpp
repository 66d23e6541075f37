// The water surface: grid set-up and refusals, extents, disturbances, stepping and damping,
// ground cells and the drawn vertex grid.
#include "vfx/water_surface.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/screen_metrics.h"
#include "effect_fakes.h"
#include "graphics/debug_draw.h"
#include "graphics/graphics_fixture.h"

namespace {

using effect_test::EffectGraphics;
using effect_test::FakeTarget;
using vfx::VFXWater;

class WaterTest : public DrawingGlobalsTest {
 protected:
  // Every water test sees a 1024 x 768 screen with no offset and a 256 x 192 pool picture.
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(1024, 768);
    ScreenOffset = {0, 0};
    gfx_.AddImage("img/pool.png", 256, 192);
  }
  EffectGraphics gfx_;
};

TEST_F(WaterTest, CreateSizesTheVertexGridFromTheVisibleCells) {
  VFXWater water(Vec2(0, 0), Vec2(1.1f, 1.1f));
  ASSERT_TRUE(water.Create(64, 48, "img/pool.png"));
  const vfx::WaterExtents e = water.GetExtents(Vec2(0, 0));
  EXPECT_EQ(e.firstX, 1);  // trunc(-2.9) raised to 1
  EXPECT_EQ(e.lastX, 62);  // 64 lowered to 62
  // The outer ring of cells is not drawn: 64 x 48 cells give 62 x 46 vertices and 61 x 45 quads of
  // two triangles each.
  EXPECT_EQ(water.GetVertexColumns(), 62);
  EXPECT_EQ(water.GetVertexRows(), 46);
  EXPECT_EQ(water.GetIndexCount(), 61u * 45u * 6u);
  const uint16_t* i = water.GetIndices();
  // Vertices are stored row by row, 62 to a row, so the first cell joins 0 and 1 with 62 and 63
  // below them.
  EXPECT_EQ(std::vector<uint16_t>(i, i + 6), (std::vector<uint16_t>{0, 1, 63, 0, 63, 62}));
  EXPECT_EQ(i[6], 62);  // the next cell down the first column
  auto* target = static_cast<FakeTarget*>(water.GetTarget());
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->width, 1024);
  // The capture target is 1024 x 1024 at 16 bits, and Create clears it exactly once.
  EXPECT_EQ(target->height, 1024);
  EXPECT_EQ(target->bits, 16);
  EXPECT_EQ(target->clears, std::vector<uint32_t>{0xFF00FFu});
}

TEST_F(WaterTest, GridsThatCannotBeSimulatedOrIndexedAreRefused) {
  struct Case {
    int columns, rows;
  };
  // 2 is too few cells a side to simulate; 300 x 300 would need 298 x 298 = 88804 vertices, more
  // than 16-bit indices can reach.
  for (const Case c : {Case{2, 10}, Case{10, 2}, Case{0, 0}, Case{-5, 40}, Case{300, 300},
                       Case{1 << 16, 1 << 16}}) {
    VFXWater water(Vec2(0, 0), Vec2(1.1f, 1.1f));
    EXPECT_FALSE(water.Create(c.columns, c.rows, "img/pool.png")) << c.columns;
    // A refused water must still take these calls and draw nothing, which the check after the loop
    // confirms.
    water.Disturb(Vec2(0.5f, 0.5f), 50.0f);
    water.Update(0.1f, Vec2(0, 0));
    water.Render(Vec2(0, 0), 0.0f);
  }
  EXPECT_TRUE(gfx_.indexed.empty());

  // Nothing before a create, and no target from a missing pool.
  VFXWater empty(Vec2(0, 0), Vec2(1.1f, 1.1f));
  // Before Create there are no cells, so the height is not stored and reads back as 0.
  empty.SetHeight(1, 1, 10);
  EXPECT_EQ(empty.GetHeight(1, 1), 0);
  EXPECT_FALSE(empty.BeginBackground(Vec2(0, 0), 0.0f));
  // A second graphics built with false gives no target, so even a valid size is refused.
  EffectGraphics bare(false);
  VFXWater noTarget(Vec2(0, 0), Vec2(1.1f, 1.1f));
  EXPECT_FALSE(noTarget.Create(16, 16, "img/pool.png"));
}

TEST_F(WaterTest, DisturbancesAreClampedAndSkipBordersAndGround) {
  VFXWater water(Vec2(0, 0), Vec2(1.0f, 1.0f));
  ASSERT_TRUE(water.Create(10, 10, "img/pool.png"));
  // With cells 0.1 wide, (0.3, 0.4) is cell (3, 4); the height is set, not added, and clamped to
  // 0..75, so 200 gives 75 and the later -5 gives 0.
  water.Disturb(Vec2(0.3f, 0.4f), 200.0f);
  EXPECT_EQ(water.GetHeight(3, 4), 75);
  water.Disturb(Vec2(0.3f, 0.4f), -5.0f);
  EXPECT_EQ(water.GetHeight(3, 4), 0);
  // 2.6 rounds to 3 and 4.4 to 4, so this lands on the same cell.
  water.Disturb(Vec2(0.26f, 0.44f), 30.0f);  // rounds to the nearest cell
  EXPECT_EQ(water.GetHeight(3, 4), 30);
  water.Disturb(Vec2(0.0f, 0.5f), 30.0f);  // border column
  EXPECT_EQ(water.GetHeight(0, 5), 0);
  water.Disturb(Vec2(2.0f, 0.5f), 30.0f);  // outside
  // Cells marked as ground never take a disturbance and keep height 0.
  water.SetGround(5, 5, true);
  EXPECT_TRUE(water.IsGround(5, 5));
  water.Disturb(Vec2(0.5f, 0.5f), 30.0f);
  EXPECT_EQ(water.GetHeight(5, 5), 0);
}

TEST_F(WaterTest, StepsAtMostThirtyTimesASecondAndRipplesDecay) {
  VFXWater water(Vec2(0, 0), Vec2(1.0f, 1.0f));
  ASSERT_TRUE(water.Create(12, 12, "img/pool.png"));
  water.SetGround(6, 5, true);
  water.SetHeight(5, 5, 64);
  // 0.02 s is less than one step of a thirtieth of a second, so the heights stay and the clock
  // keeps the 0.02.
  water.Update(0.02f, Vec2(0, 0));
  EXPECT_EQ(water.GetHeight(5, 5), 64);  // no step yet
  EXPECT_FLOAT_EQ(water.GetStepClock(), 0.02f);
  water.Update(0.02f, Vec2(0, 0));
  // 0.04 s in all passes 1/30 s, so one step runs and the clock restarts at 0 rather than carrying
  // the remainder.
  EXPECT_FLOAT_EQ(water.GetStepClock(), 0.0f);
  // The raised cell spreads to its open neighbours: (64 >> 1) less 1/64.
  EXPECT_EQ(water.GetHeight(4, 5), 32 - (32 >> 6));
  EXPECT_EQ(water.GetHeight(5, 4), 32);
  EXPECT_EQ(water.GetHeight(6, 5), 0);  // ground
  // 2000 more steps let the damping bring every cell down to at most 1 either way, while the
  // ground cell never rises.
  for (int i = 0; i < 2000; ++i) water.Update(0.04f, Vec2(0, 0));
  int most = 0;
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 12; ++x) most = std::max(most, std::abs(water.GetHeight(x, y)));
  }
  EXPECT_LE(most, 1);
  EXPECT_EQ(water.GetHeight(6, 5), 0);
}

TEST_F(WaterTest, RenderShadesBySlopeAndLeavesGroundTransparent) {
  VFXWater water(Vec2(0, 0), Vec2(1.1f, 1.1f));
  ASSERT_TRUE(water.Create(64, 48, "img/pool.png"));
  water.SetHeight(10, 10, 50);
  water.SetGround(20, 20, true);
  water.Render(Vec2(0, 0), 0.0f);
  ASSERT_EQ(gfx_.indexed.size(), 1u);
  const auto& draw = gfx_.indexed[0];
  ASSERT_EQ(draw.vertices.size(), 62u * 46u);
  EXPECT_EQ(draw.indices.size(), water.GetIndexCount());
  // The drawn grid starts at cell 1, so cell (x, y) is vertex 62 x (y - 1) + (x - 1).
  auto at = [&](int x, int y) { return draw.vertices[static_cast<size_t>(62 * (y - 1) + x - 1)]; };
  // 0xC8 is 200 on each channel; the bump's slope of 50 moves it to 0x96 (150) on one side and
  // 0xFA (250) on the other.
  EXPECT_EQ(at(5, 5).color, 0xFFC8C8C8u);   // flat: the base colour
  EXPECT_EQ(at(9, 10).color, 0xFF969696u);  // slope -50 on the left of the bump
  EXPECT_EQ(at(11, 10).color, 0xFFFAFAFAu);
  EXPECT_EQ(at(20, 20).color, 0u);
  const float cw = 1.1f / 64.0f;
  EXPECT_NEAR(at(5, 5).x, 4 * cw * 1024, 1e-3f);
  EXPECT_NEAR(at(5, 5).u, 4 * cw, 1e-5f);  // the screen is the target's full width
  // Texture u is shifted by the slope: 50 x 0.1 / 64 added to the cell's own 10 cell widths.
  EXPECT_NEAR(at(11, 10).u, 10 * cw + 50 * 0.1f / 64, 1e-5f);
  EXPECT_FLOAT_EQ(at(1, 1).u, 1.0f / 1024);  // clamped off the edge

  // A device reporting level 4 flips v.
  const float v = draw.vertices[100].v;
  // Reporting card class 4 makes Render negate v, which the second draw of the same vertex shows.
  gfx_.SetCardClass(4);
  water.Render(Vec2(0, 0), 0.0f);
  EXPECT_FLOAT_EQ(gfx_.indexed[1].vertices[100].v, -v);
}

TEST_F(WaterTest, ViewPastTheFarEdgeDrawsNoVertexLeftOverFromEarlier) {
  VFXWater water(Vec2(0, 0), Vec2(1.1f, 1.1f));
  ASSERT_TRUE(water.Create(64, 48, "img/pool.png"));
  water.Render(Vec2(0, 0), 0.0f);
  // The view is moved by half the screen, so the far columns of the grid lie past the water's
  // edge.
  water.Render(Vec2(0.5f, 0.3f), 0.0f);
  ASSERT_EQ(gfx_.indexed.size(), 2u);
  const auto& draw = gfx_.indexed[1];
  // Only cells 30..62 across are visible: the rest repeat the last column (no area).
  const size_t w = 62;
  float maxX = 0.0f;
  for (uint16_t i : draw.indices) {
    // Each index must stay inside the vertex array, and no vertex may reach past 1.1 screen
    // widths.
    ASSERT_LT(i, draw.vertices.size());
    maxX = std::max(maxX, draw.vertices[i].x);
  }
  // The last two vertices of the first row share an x, so the cells they close have no area.
  EXPECT_FLOAT_EQ(draw.vertices[w - 1].x, draw.vertices[w - 2].x);
  EXPECT_LT(maxX, 1024.0f * 1.1f);
}

TEST_F(WaterTest, BackgroundIsTiledIntoTheCaptureTargetWithoutBlending) {
  VFXWater water(Vec2(0, 0), Vec2(1.1f, 1.1f));
  ASSERT_TRUE(water.Create(16, 16, "img/pool.png"));
  // BeginBackground opens the target, clears it to 0 and tiles the pool once; EndBackground closes
  // it.
  ASSERT_TRUE(water.BeginBackground(Vec2(0, 0), 0.0f));
  water.EndBackground();
  auto* target = static_cast<FakeTarget*>(water.GetTarget());
  EXPECT_EQ(target->beginCount, 1);
  EXPECT_EQ(target->endCount, 1);
  EXPECT_EQ(target->clears.back(), 0u);
  ASSERT_EQ(gfx_.draws.size(), 1u);
  float minU = 1e9f, maxU = -1e9f;
  for (const auto& v : gfx_.draws[0].vertices) {
    minU = std::min(minU, v.u);
    maxU = std::max(maxU, v.u);
  }
  EXPECT_FLOAT_EQ(maxU, 0.0f);
  // 1024 pixels over a 256-pixel picture repeat it 4 times, and u runs negated from -4 to 0.
  EXPECT_FLOAT_EQ(minU, -4.0f);  // 1024 / 256 tiles, negated
  EXPECT_EQ(gfx_.CountState(GRS_ALPHABLEND, 0), 1);
  // Blending is switched off once for the tiling and back on once afterwards.
  EXPECT_EQ(gfx_.CountState(GRS_ALPHABLEND, 1), 1);
}

TEST_F(WaterTest, DebugViewOutlinesEveryCellAndMarksGround) {
  VFXWater water(Vec2(0, 0), Vec2(1.0f, 1.0f));
  ASSERT_TRUE(water.Create(10, 10, "img/pool.png"));
  water.SetGround(2, 3, true);
  const int32_t cols = water.GetVertexColumns();
  const int32_t rows = water.GetVertexRows();
  ASSERT_GT(cols, 3);
  ASSERT_GT(rows, 4);
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  draw.Clear();
  water.RenderDebug(Vec2(0.05f, 0.0f), 1.0f);
  // Each cell between vertices is outlined by exactly one box.
  ASSERT_EQ(draw.GetBox2DCount(), static_cast<uint32_t>((cols - 1) * (rows - 1)));
  int ground = 0;
  for (uint32_t i = 0; i < draw.GetBox2DCount(); ++i) {
    const dd::Box2D& box = draw.GetBox2D(i);
    EXPECT_NEAR(box.b.x - box.a.x, 0.1f, 1e-5f);
    if (box.colour == 0xFF0000FFu) {
      ++ground;
      // Cell 2 starts at 0.2, and the view offset of 0.05 moves it to 0.15.
      EXPECT_NEAR(box.a.x, 0.15f, 1e-5f);  // cell 2, moved by the view
      EXPECT_NEAR(box.a.y, 0.3f, 1e-5f);
    } else {
      EXPECT_EQ(box.colour, 0xFFFFFFFFu);
    }
  }
  EXPECT_EQ(ground, 1);
  draw.Clear();
}

}  // namespace
