/*
 * Checks the global screen metrics and the other drawing globals: the start values of 800 by 600,
 * and the reciprocals and aspect ratios that SetScreenMetrics works out in single precision. The
 * quad check ties the metrics to drawing: a quad one unit wide spans the full 800-pixel width.
 */
#include "core/screen_metrics.h"

#include <gtest/gtest.h>

#include "graphics/graphics_fixture.h"
#include "graphics/quad_builder.h"

using ScreenMetricsTest = DrawingGlobalsTest;

// Every test of this program restores the globals, so the start values are still in place.
TEST_F(ScreenMetricsTest, StartValuesMakeAUnitQuad800PixelsWide) {
  EXPECT_EQ(ScreenMetrics.width, 800u);
  EXPECT_EQ(ScreenMetrics.height, 600u);
  EXPECT_FLOAT_EQ(ScreenMetrics.invWidth, 1.0f / 800.0f);
  EXPECT_FLOAT_EQ(ScreenMetrics.widthOverHeight, 4.0f / 3.0f);
  EXPECT_EQ(ScreenOffset.x, 0);
  EXPECT_EQ(ScreenOffset.y, 0);
  EXPECT_FLOAT_EQ(VerticalDisplayScale, 1.0f);
  EXPECT_FALSE(PixelSnap);

  ScreenVertex v[6];
  BuildQuad(Vec2(0, 0), Vec2(1, 1), Vec2(0, 0), Vec2(1, 1), 0xFFFFFFFF, v);
  // Vertex 2 sits at the far x edge, so a unit-wide quad is scaled by the 800-pixel width.
  EXPECT_FLOAT_EQ(v[2].x - v[0].x, 800.0f);
}

TEST_F(ScreenMetricsTest, SetScreenMetricsInSinglePrecision) {
  SetScreenMetrics(1024, 768);
  EXPECT_EQ(ScreenMetrics.width, 1024u);
  EXPECT_EQ(ScreenMetrics.height, 768u);
  // Exact float values: 1/1024 is exactly 0.0009765625, while 1/768 and 4/3 are rounded to the
  // nearest float.
  EXPECT_EQ(ScreenMetrics.invWidth, 0.0009765625f);
  EXPECT_EQ(ScreenMetrics.invHeight, 0.0013020834f);
  EXPECT_EQ(ScreenMetrics.heightOverWidth, 0.75f);
  EXPECT_EQ(ScreenMetrics.widthOverHeight, 1.3333334f);
}
