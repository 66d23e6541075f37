/*
 * Checks that a polyline draws one textured bar for each horizontal or vertical segment between
 * consecutive points, leaves diagonal and zero-length segments out, and keeps nothing from a
 * single point. Corners are checked in pixels of the fixture's 1000 by 500 screen, minus half a
 * pixel.
 */
#include "ui/ui_poly_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "panel_table_fixture.h"

namespace {

class PolyLineTest : public PanelTableTest {
 protected:
  void SetUp() override {
    PanelTableTest::SetUp();
    gfx_.AddImage("seg.png", 4, 4);
  }
};

TEST_F(PolyLineTest, BarsForStraightSegmentsOnlyReachingHalfALineBeyondTheirPoints) {
  auto p = Build<ui::UIPolyLine>(
      "{ Type = 'polyline', Name = 'P', Pos = {0.1, 0.1}, Size = {0.5, 0.5}, "
      "LineWidth = {0.01, 0.02}, SegmentImage = 'seg.png', SegmentColor = {1, 0, 0, 1}, "
      "Points = {{0, 0}, {0.1, 0}, {0.2, 0.1}, {0.2, 0.2}, {0.2, 0.2}} }");
  ASSERT_NE(nullptr, p);
  // Halves the segment alpha: 255 * 0.5 truncates to 0x7F.
  p->alphaFactor = 0.5f;
  ASSERT_TRUE(p->Render(false));
  // The diagonal and the empty pair leave gaps; the two straight bars are drawn.
  ASSERT_EQ((std::vector<std::string>{"seg.png", "seg.png"}), DrawnNames());
  const auto& across = gfx_.draws[0].vertices;  // top-left is vertex 1, bottom-right 4
  // First bar, (0,0) to (0.1,0) moved by Pos 0.1: x runs 0.1 - 0.005 to 0.2 + 0.005 (half the 0.01
  // width past each end), y 0.1 ± 0.01 (half of 0.02).
  EXPECT_NEAR(1000.0f * 0.095f - 0.5f, across[1].x, 1e-3f);
  EXPECT_NEAR(500.0f * 0.09f - 0.5f, across[1].y, 1e-3f);
  EXPECT_NEAR(1000.0f * 0.205f - 0.5f, across[4].x, 1e-3f);
  EXPECT_NEAR(500.0f * 0.11f - 0.5f, across[4].y, 1e-3f);
  EXPECT_EQ(0x7Fu, across[0].color >> 24 & 0xFF);
  const auto& down = gfx_.draws[1].vertices;
  // Second bar, (0.2,0.1) to (0.2,0.2) moved by Pos: x from 0.3 - 0.005, y from 0.2 - 0.01 to 0.3
  // + 0.01.
  EXPECT_NEAR(1000.0f * 0.295f - 0.5f, down[1].x, 1e-3f);
  EXPECT_NEAR(500.0f * 0.19f - 0.5f, down[1].y, 1e-3f);
  EXPECT_NEAR(500.0f * 0.31f - 0.5f, down[4].y, 1e-3f);

  auto single = Build<ui::UIPolyLine>(
      "{ Type = 'polyline', Name = 'S', Pos = {0, 0}, Size = {0.5, 0.5}, "
      "SegmentImage = 'seg.png', Points = {{0.1, 0.1}} }");
  ASSERT_NE(nullptr, single);
  // One point makes no segment, so no points are kept.
  EXPECT_TRUE(single->points.empty());
  gfx_.draws.clear();
  single->Render(false);
  EXPECT_TRUE(gfx_.draws.empty());
}

}  // namespace
