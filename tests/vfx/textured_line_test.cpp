/*
 * The tests check VFXTexturedLine, which cuts a line into tiles of one image and draws them in a
 * single batch. The fixture's 1024 x 512 screen and 20 x 30 image make a tile 30 pixels long and
 * 20 wide. The Lengths helper lays a horizontal line and reads each tile's length back in pixels.
 * Mode 0 shares the length evenly, mode 1 puts the longer tile first and mode 2 puts it last. With
 * overlap, tiles are laid 30 minus the half width in pixels apart.
 */
#include "vfx/textured_line.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "graphics/graphics_fixture.h"

namespace {

using vfx::VFXTexturedLine;

// A 1024 x 512 screen (pixel lengths stay exact in floats); tiles are 30 pixels long.
class TexturedLineTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(1024, 512);
    gfx_.AddImage("link.png", 20, 30);
    ASSERT_TRUE(line_.SetImage("link.png", 0, 0.0f));
  }
  // Tile lengths in pixels along a horizontal line of the given pixel length.
  std::vector<float> Lengths(int32_t mode, float pixels) {
    line_.mode = mode;
    line_.SetPoints(Vec2(0.125f, 0.5f), Vec2(0.125f + pixels / 1024.0f, 0.5f));
    std::vector<VFXTexturedLine::Tile> tiles;
    line_.BuildTiles(tiles, Vec2(0.0f, 0.0f), 1.0f);
    std::vector<float> lengths;
    // A tile's length is kept in screen-height units, so multiplying by 512 gives pixels. Its
    // width is kept in screen-width units.
    for (const auto& t : tiles) lengths.push_back(t.height * 512.0f);
    return lengths;
  }

  graphics_test::FakeGraphics gfx_;
  VFXTexturedLine line_;
};

// The matcher requires equal counts and each length within 0.01 pixels.
MATCHER_P(LengthsNear, expected, "") {
  if (arg.size() != expected.size()) return false;
  for (size_t i = 0; i < arg.size(); ++i) {
    if (std::fabs(arg[i] - expected[i]) > 0.01f) return false;
  }
  return true;
}

TEST_F(TexturedLineTest, SetImageTakesHalfThePictureWidthOrKeepsEverything) {
  // Without a width argument the half width comes from the image: 20 pixels / 2 = 10, over 1024.
  EXPECT_FLOAT_EQ(line_.halfWidth, 10.0f / 1024.0f);  // 20 pixels, halved
  // A missing image fails the call and leaves the mode and half width as they were.
  EXPECT_FALSE(line_.SetImage("missing.png", 3, 0.5f));
  EXPECT_EQ(line_.mode, 0);
  EXPECT_FLOAT_EQ(line_.halfWidth, 10.0f / 1024.0f);
  EXPECT_TRUE(line_.SetImage("link.png", 2, 0.004f));
  EXPECT_EQ(line_.mode, 2);
  EXPECT_FLOAT_EQ(line_.halfWidth, 0.004f);
}

TEST_F(TexturedLineTest, TileModesShareOutTheLength) {
  line_.halfWidth = 2.0f / 1024.0f;  // short lines still get their tile
  const float third = 100.0f / 3.0f;
  // 100 pixels hold three 30-pixel tiles with 10 left over. Mode 0 spreads it as 33.3 each, while
  // modes 1 and 2 give it all to one end tile: 40.
  EXPECT_THAT(Lengths(0, 100.0f), LengthsNear(std::vector<float>{third, third, third}));
  EXPECT_THAT(Lengths(1, 100.0f), LengthsNear(std::vector<float>{40.0f, 30.0f, 30.0f}));
  EXPECT_THAT(Lengths(2, 100.0f), LengthsNear(std::vector<float>{30.0f, 30.0f, 40.0f}));
  // A line shorter than one tile gets a single tile of its own length in every mode.
  EXPECT_THAT(Lengths(0, 20.0f), LengthsNear(std::vector<float>{20.0f}));
  EXPECT_THAT(Lengths(2, 20.0f), LengthsNear(std::vector<float>{20.0f}));

  line_.overlap = true;
  line_.halfWidth = 5.0f / 1024.0f;  // step 25
  // With a 25-pixel step, 100 pixels take four full 30-pixel tiles.
  EXPECT_THAT(Lengths(0, 100.0f), LengthsNear(std::vector<float>{30.0f, 30.0f, 30.0f, 30.0f}));
  // With overlap the full tiles are laid a step apart, so the short one stays positive:
  // 90 - 2 x 25 = 40, drawn 5 longer.
  EXPECT_THAT(Lengths(2, 90.0f), LengthsNear(std::vector<float>{30.0f, 30.0f, 45.0f}));
  // 60 - 25 = 35 remains for the short first tile, which is drawn 5 longer at 40.
  EXPECT_THAT(Lengths(1, 60.0f), LengthsNear(std::vector<float>{40.0f, 30.0f}));
}

TEST_F(TexturedLineTest, TilesFollowTheLineAndShortLinesDrawNothing) {
  line_.halfWidth = 2.0f / 1024.0f;
  line_.SetPoints(Vec2(0.125f, 0.25f), Vec2(0.125f, 0.25f + 60.0f / 512.0f));  // straight down
  std::vector<VFXTexturedLine::Tile> tiles;
  line_.BuildTiles(tiles, Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(tiles.size(), 2u);
  EXPECT_NEAR(tiles[1].x, 0.125f, 1e-6f);
  // The second tile covers 30 to 60 pixels down the line, so its centre is at 45.
  EXPECT_NEAR(tiles[1].y, 0.25f + 45.0f / 512.0f, 1e-6f);  // centre of the second tile
  // The tile width is twice the half width: 4 pixels.
  EXPECT_NEAR(tiles[1].width, 4.0f / 1024.0f, 1e-7f);
  // A line running straight down gives each tile a rotation of 180 degrees.
  EXPECT_NEAR(tiles[1].rotation, 180.0f, 1e-3f);

  line_.halfWidth = 10.0f / 1024.0f;  // a quarter of the thickness is 5 pixels
  line_.SetPoints(Vec2(0.125f, 0.5f), Vec2(0.125f + 4.0f / 1024.0f, 0.5f));
  line_.BuildTiles(tiles, Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(tiles.empty());
  line_.overlap = true;  // step 30 - 10 = 20 is fine; a step below 2 pixels is not
  line_.halfWidth = 29.0f / 1024.0f;
  line_.SetPoints(Vec2(0.1f, 0.5f), Vec2(0.5f, 0.5f));
  line_.BuildTiles(tiles, Vec2(0.0f, 0.0f), 1.0f);
  // 30 - 29 = 1 pixel per step is below the 2-pixel minimum, so no tiles are built.
  EXPECT_TRUE(tiles.empty());
}

TEST_F(TexturedLineTest, RenderDrawsAllTilesAtOnceAndRestoresSnapping) {
  line_.halfWidth = 2.0f / 1024.0f;
  line_.SetPoints(Vec2(0.125f, 0.5f), Vec2(0.125f + 100.0f / 1024.0f, 0.5f));
  PixelSnap = true;
  line_.Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(PixelSnap);
  ASSERT_EQ(gfx_.draws.size(), 1u);
  // 100 pixels make three tiles of 6 vertices each, all in one draw with the line's picture.
  EXPECT_EQ(gfx_.draws[0].vertices.size(), 18u);  // three tiles
  EXPECT_EQ(gfx_.draws[0].texture, line_.picture.image);

  // The stretched-quad mode draws the whole line as one 6-vertex quad in the line colour.
  line_.mode = VFXTexturedLine::kStretchedQuad;
  line_.color = 0xFF112233;
  line_.Render(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(gfx_.draws.size(), 2u);
  ASSERT_EQ(gfx_.draws[1].vertices.size(), 6u);
  EXPECT_EQ(gfx_.draws[1].vertices[0].color, 0xFF112233u);
  // Both render paths leave PixelSnap as it was before the call.
  EXPECT_TRUE(PixelSnap);
}

}  // namespace
