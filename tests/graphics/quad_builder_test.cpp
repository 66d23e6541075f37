/*
 * Checks the screen-space vertex builders against a 1024 x 768 screen. Positions and sizes are
 * given as fractions of the screen and come out as pixel coordinates with z 0 and rhw 1. Each
 * builder writes six vertices, two triangles, into a caller's array. The fixture resets the global
 * ScreenOffset and PixelSnap, because every builder reads them and some tests change them.
 * PackColorARGB and CopyPixelRows are covered alongside as plain functions.
 */
#include "graphics/quad_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/graphics_fixture.h"
#include "core/screen_metrics.h"

namespace {

class QuadBuilderTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(1024, 768);
    ScreenOffset = {0, 0};
    PixelSnap = false;
  }
  // One quad's worth of output: six vertices, two triangles.
  ScreenVertex v_[6];
};

void ExpectVertex(const ScreenVertex& v, float x, float y, float u, float tv, uint32_t color) {
  EXPECT_FLOAT_EQ(v.x, x);
  EXPECT_FLOAT_EQ(v.y, y);
  EXPECT_EQ(v.z, 0.0f);
  EXPECT_EQ(v.rhw, 1.0f);
  EXPECT_FLOAT_EQ(v.u, u);
  EXPECT_FLOAT_EQ(v.v, tv);
  EXPECT_EQ(v.color, color);
}

// Compares raw bytes, so every field must match bit for bit, stricter than float equality.
bool SameVertices(const ScreenVertex* a, const ScreenVertex* b) {
  return std::memcmp(a, b, sizeof(ScreenVertex) * 6) == 0;
}

// Each component is multiplied by 255, truncated to an integer and cut to its low byte. For
// example, 0.5 gives 127.5, which truncates to 0x7F, and 1.2 gives 306, which keeps 50.
TEST(PackColorTest, TruncatesAndWrapsEachComponent) {
  struct Case {
    float r, g, b, a;
    uint32_t packed;
  };
  const Case cases[] = {
      {1, 0, 0, 1, 0xFFFF0000u},          {0.5f, 0.5f, 0.5f, 0.5f, 0x7F7F7F7Fu},
      {0, 0, 1.2f, 1, 0xFF000032u},        // 306 keeps its low byte, 50
      {0, 0, -0.004f, 0, 0x000000FFu},     // -1 wraps to 255
      {0, 0, 0.999f, 0, 0x000000FEu},      // truncation, not rounding
      {NAN, 0, 0, INFINITY, 0x00000000u},  // no integer: packs as 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PackColorARGB(c.r, c.g, c.b, c.a), c.packed) << c.r << " " << c.b;
  }
}

// x spans 0..1024 and y spans 0..768, each shifted by half a pixel: -0.5..1023.5 and -0.5..767.5.
// uv1 goes to the top-left and uv2 to the bottom-right. The order is bottom-left, top-left,
// bottom-right, top-right, bottom-right, top-left.
TEST_F(QuadBuilderTest, FullScreenQuadHasHalfPixelEdgesAndTriangleOrder) {
  EXPECT_EQ(BuildQuad(Vec2(0, 0), Vec2(1, 1), Vec2(0.1f, 0.2f), Vec2(0.9f, 0.8f), 0x11223344, v_),
            6);
  ExpectVertex(v_[0], -0.5f, 767.5f, 0.1f, 0.8f, 0x11223344);  // bottom-left
  ExpectVertex(v_[1], -0.5f, -0.5f, 0.1f, 0.2f, 0x11223344);   // top-left
  ExpectVertex(v_[2], 1023.5f, 767.5f, 0.9f, 0.8f, 0x11223344);
  ExpectVertex(v_[3], 1023.5f, -0.5f, 0.9f, 0.2f, 0x11223344);
  ExpectVertex(v_[4], 1023.5f, 767.5f, 0.9f, 0.8f, 0x11223344);
  ExpectVertex(v_[5], -0.5f, -0.5f, 0.1f, 0.2f, 0x11223344);
}

// With snapping, the left edge and the width are rounded to whole pixels before the half-pixel
// shift. In the first case, 0.1 x 1024 = 102.4 rounds to 102, the left edge is 101.5, and 102 +
// 256 - 0.5 = 357.5.
TEST_F(QuadBuilderTest, SnapTable) {
  PixelSnap = true;
  struct Case {
    float position, size;
    float left, right;
  };
  const Case cases[] = {
      {0.1f, 0.25f, 101.5f, 357.5f},           // 102.4 -> 102; 256 stays
      {0.0f, 0.10009765625f, -0.5f, 102.5f},   // 102.5 pixels -> 103
      {0.0f, 100.0004f / 1024, -0.5f, 99.5f},  // within 0.0005 above 100 -> 100
      {0.00048828125f, 0.0f, 0.5f, 0.5f},      // 0.5 pixel rounds up to 1
  };
  for (const Case& c : cases) {
    BuildQuad(Vec2(c.position, 0), Vec2(c.size, 0.5f), Vec2(0, 0), Vec2(1, 1), 0, v_);
    EXPECT_FLOAT_EQ(v_[1].x, c.left) << c.position << " " << c.size;
    EXPECT_FLOAT_EQ(v_[2].x, c.right) << c.position << " " << c.size;
  }
  // Without snapping, the edge keeps its fraction: 102.4 - 0.5.
  PixelSnap = false;
  BuildQuad(Vec2(0.1f, 0), Vec2(0.25f, 0.5f), Vec2(0, 0), Vec2(1, 1), 0, v_);
  EXPECT_FLOAT_EQ(v_[1].x, 102.4f - 0.5f);
}

// Seven builds fill 42 vertices, covering sprite modes 1 and 2 and a corner quad with null arrays.
// Every vertex must move by exactly the offset (128, 16).
TEST_F(QuadBuilderTest, ScreenOffsetMovesEveryBuilder) {
  std::vector<ScreenVertex> plain(6 * 7), shifted(6 * 7);
  const Vec2 uv1(0, 0), uv2(1, 1);
  const Vec2 corners[4] = {Vec2(0.1f, 0.1f), Vec2(0.1f, 0.3f), Vec2(0.4f, 0.1f), Vec2(0.4f, 0.3f)};
  auto buildAll = [&](ScreenVertex* o) {
    BuildQuad(Vec2(0.2f, 0.3f), Vec2(0.1f, 0.2f), uv1, uv2, 1, o);
    BuildQuadGradient(Vec2(0.2f, 0.3f), Vec2(0.1f, 0.2f), uv1, uv2, 1, 2, 3, 4, o + 6);
    BuildCornerQuad(o + 12, nullptr, corners, nullptr);
    BuildRotatedQuad(Vec2(0.5f, 0.5f), Vec2(0.1f, 0.2f), 30, uv1, uv2, 1, o + 18);
    BuildSpriteQuad(1, Vec2(0.2f, 0.3f), Vec2(0.1f, 0.2f), uv1, uv2, 1, o + 24);
    BuildLineQuad(Vec2(0.1f, 0.1f), Vec2(0.6f, 0.4f), 0.01f, 1, 1, o + 30);
    BuildSpriteQuad(2, Vec2(0.2f, 0.3f), Vec2(0.1f, 0.2f), uv1, uv2, 1, o + 36);
  };
  buildAll(plain.data());
  ScreenOffset = {128, 16};
  buildAll(shifted.data());
  for (size_t i = 0; i < plain.size(); ++i) {
    EXPECT_NEAR(shifted[i].x - plain[i].x, 128.0f, 1e-3f) << i;
    EXPECT_NEAR(shifted[i].y - plain[i].y, 16.0f, 1e-3f) << i;
  }
  // The full-screen edges -0.5 and 1023.5 become 127.5 and 1151.5.
  BuildQuad(Vec2(0, 0), Vec2(1, 1), uv1, uv2, 0, v_);
  EXPECT_FLOAT_EQ(v_[1].x, 127.5f);
  EXPECT_FLOAT_EQ(v_[2].x, 1151.5f);
}

// The vertices show the argument order: 0xA top-left, 0xB top-right, 0xC bottom-right, 0xD
// bottom-left.
TEST_F(QuadBuilderTest, GradientTakesCornerColours) {
  BuildQuadGradient(Vec2(0, 0), Vec2(0.5f, 0.5f), Vec2(0, 0), Vec2(1, 1), 0xA, 0xB, 0xC, 0xD, v_);
  const uint32_t expected[6] = {0xD, 0xA, 0xC, 0xB, 0xC, 0xA};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(v_[i].color, expected[i]) << i;
}

// With both null arguments, every vertex is opaque white and the uvs span 0..1 across the corners.
TEST_F(QuadBuilderTest, CornerQuadOrderAndDefaults) {
  const Vec2 corners[4] = {Vec2(0, 0), Vec2(0, 1), Vec2(1, 0), Vec2(1, 1)};
  BuildCornerQuad(v_, nullptr, corners, nullptr);
  // Corners 1, 0, 3, 2, 3, 0: bottom-left, top-left, bottom-right, top-right, ...
  ExpectVertex(v_[0], -0.5f, 767.5f, 0, 1, 0xFFFFFFFF);
  ExpectVertex(v_[1], -0.5f, -0.5f, 0, 0, 0xFFFFFFFF);
  ExpectVertex(v_[2], 1023.5f, 767.5f, 1, 1, 0xFFFFFFFF);
  ExpectVertex(v_[3], 1023.5f, -0.5f, 1, 0, 0xFFFFFFFF);
  ExpectVertex(v_[4], 1023.5f, 767.5f, 1, 1, 0xFFFFFFFF);
  ExpectVertex(v_[5], -0.5f, -0.5f, 0, 0, 0xFFFFFFFF);
}

// The centre 0.5 maps to (512, 384). The size of 256 x 384 pixels gives half-extents of 128 and
// 192, so the edges are 384..640 and 192..576.
TEST_F(QuadBuilderTest, RotatedQuad) {
  // 0 degrees: the axis-aligned rectangle around the centre, no half-pixel shift.
  BuildRotatedQuad(Vec2(0.5f, 0.5f), Vec2(0.25f, 0.5f), 0, Vec2(0, 0), Vec2(1, 1), 7, v_);
  ExpectVertex(v_[0], 384, 192, 0, 0, 7);  // top-left
  ExpectVertex(v_[1], 640, 192, 1, 0, 7);  // top-right
  ExpectVertex(v_[2], 640, 576, 1, 1, 7);  // bottom-right
  ExpectVertex(v_[3], 384, 192, 0, 0, 7);
  ExpectVertex(v_[4], 640, 576, 1, 1, 7);
  ExpectVertex(v_[5], 384, 576, 0, 1, 7);  // bottom-left

  // 90 degrees: a counter-clockwise quarter turn keeps the pixel extent; the cosine
  // term comes from the rounded constants and is about 0.0003, not 0.
  BuildRotatedQuad(Vec2(0.5f, 0.5f), Vec2(0.25f, 0.5f), 90, Vec2(0, 0), Vec2(1, 1), 7, v_);
  const float c = std::sin(90 * 0.01745f + 1.57079f);
  EXPECT_GT(std::fabs(c), 0.0002f);
  EXPECT_LT(std::fabs(c), 0.0004f);
  // The top-left corner goes to the bottom-left of the turned box: 256 x 384 pixels
  // become 384 wide and 256 tall around (512, 384).
  EXPECT_NEAR(v_[0].x, 512 - 192, 0.5f);
  EXPECT_NEAR(v_[0].y, 384 + 128, 0.5f);
  EXPECT_NEAR(v_[2].x, 512 + 192, 0.5f);
  EXPECT_NEAR(v_[2].y, 384 - 128, 0.5f);
}

// Modes 0, 7 and -1 all match BuildQuad, while mode 2 matches it with uv1 and uv2 swapped.
TEST_F(QuadBuilderTest, SpriteModes) {
  const Vec2 pos(0.25f, 0.25f), size(0.125f, 0.25f), uv1(0.1f, 0.2f), uv2(0.6f, 0.7f);
  ScreenVertex expected[6];

  BuildSpriteQuad(0, pos, size, uv1, uv2, 5, v_);
  BuildQuad(pos, size, uv1, uv2, 5, expected);
  EXPECT_TRUE(SameVertices(v_, expected));
  BuildSpriteQuad(7, pos, size, uv1, uv2, 5, v_);
  EXPECT_TRUE(SameVertices(v_, expected));
  BuildSpriteQuad(-1, pos, size, uv1, uv2, 5, v_);
  EXPECT_TRUE(SameVertices(v_, expected));

  BuildSpriteQuad(2, pos, size, uv1, uv2, 5, v_);
  BuildQuad(pos, size, uv2, uv1, 5, expected);
  EXPECT_TRUE(SameVertices(v_, expected));

  // Quarter turns: 128 x 192 pixels become 192 x 128 starting at the position.
  BuildSpriteQuad(1, pos, size, uv1, uv2, 5, v_);
  ExpectVertex(v_[1], 255.5f, 191.5f, 0.1f, 0.7f, 5);  // top-left (uL, vB)
  ExpectVertex(v_[0], 255.5f, 319.5f, 0.6f, 0.7f, 5);  // bottom-left (uR, vB)
  ExpectVertex(v_[3], 447.5f, 191.5f, 0.1f, 0.2f, 5);  // top-right (uL, vT)
  ExpectVertex(v_[2], 447.5f, 319.5f, 0.6f, 0.2f, 5);  // bottom-right (uR, vT)

  PixelSnap = true;  // the turned modes never snap
  // The left edge stays at 0.1 x 1024 - 0.5 = 101.9, unrounded despite PixelSnap.
  BuildSpriteQuad(3, Vec2(0.1f, 0.25f), size, uv1, uv2, 5, v_);
  ExpectVertex(v_[1], 101.9f, 191.5f, 0.6f, 0.2f, 5);  // top-left (uR, vT)
  ExpectVertex(v_[0], 101.9f, 319.5f, 0.1f, 0.2f, 5);  // bottom-left (uL, vT)
  ExpectVertex(v_[3], 293.9f, 191.5f, 0.6f, 0.7f, 5);  // top-right (uR, vB)
  ExpectVertex(v_[2], 293.9f, 319.5f, 0.1f, 0.7f, 5);  // bottom-right (uL, vB)
}

// The thickness of 0.01 is scaled by the screen width, giving 10.24 pixels. The band runs from
// (256, 384) to (768, 384), so the vertices sit at y 384 plus or minus 10.24.
TEST_F(QuadBuilderTest, LineBands) {
  // A horizontal line: the band spreads vertically by thickness in pixels of width.
  BuildLineQuadUV(Vec2(0.25f, 0.5f), Vec2(0.75f, 0.5f), 0.01f, 1, 2, Vec2(0.1f, 0.2f),
                  Vec2(0.9f, 0.8f), v_);
  const float my = ScreenMetrics.widthOverHeight * 768 * 0.01f;  // 10.24
  ExpectVertex(v_[0], 256, 384 - my, 0.1f, 0.8f, 1);
  ExpectVertex(v_[1], 768, 384 + my, 0.9f, 0.2f, 1);
  ExpectVertex(v_[2], 256, 384 + my, 0.9f, 0.8f, 2);
  ExpectVertex(v_[3], 256, 384 - my, 0.1f, 0.8f, 1);
  ExpectVertex(v_[4], 768, 384 - my, 0.1f, 0.2f, 2);
  ExpectVertex(v_[5], 768, 384 + my, 0.9f, 0.2f, 2);

  // Start equal to end: six vertices on the start point, no division by zero.
  BuildLineQuad(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f), 0.02f, 3, 3, v_);
  for (const ScreenVertex& v : v_) {
    EXPECT_FLOAT_EQ(v.x, 512);
    EXPECT_FLOAT_EQ(v.y, 384);
  }
  EXPECT_FLOAT_EQ(v_[0].u, 0.0f);
  EXPECT_FLOAT_EQ(v_[0].v, 0.5f);
  EXPECT_FLOAT_EQ(v_[2].u, 1.0f);
}

// The source is two rows of two 3-byte pixels. A pitch of 6 copies densely. A pitch of 8 leaves
// two untouched bytes after each row. A pitch of 5, shorter than a row, returns false and writes
// nothing.
TEST(CopyPixelRowsTest, PitchCases) {
  const uint8_t src[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // 2 rows of 2 x 3 bytes
  {
    uint8_t dst[12] = {};
    EXPECT_TRUE(CopyPixelRows(dst, src, 2, 2, 6, 3));
    EXPECT_EQ(std::memcmp(dst, src, 12), 0);
  }
  {
    uint8_t dst[16];
    std::memset(dst, 0xEE, sizeof dst);
    EXPECT_TRUE(CopyPixelRows(dst, src, 2, 2, 8, 3));
    const uint8_t expected[16] = {1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 7, 8, 9, 10, 11, 12, 0xEE, 0xEE};
    EXPECT_EQ(std::memcmp(dst, expected, 16), 0);
  }
  {
    uint8_t dst[12];
    std::memset(dst, 0xEE, sizeof dst);
    EXPECT_FALSE(CopyPixelRows(dst, src, 2, 2, 5, 3));
    for (uint8_t b : dst) EXPECT_EQ(b, 0xEE);
  }
  {
    uint8_t dst[4] = {0xEE, 0xEE, 0xEE, 0xEE};
    // A fourth argument of 0 or -3 returns true and writes nothing.
    EXPECT_TRUE(CopyPixelRows(dst, src, 2, 0, 8, 3));
    EXPECT_TRUE(CopyPixelRows(dst, src, 2, -3, 6, 3));
    EXPECT_EQ(dst[0], 0xEE);
  }
}

}  // namespace
