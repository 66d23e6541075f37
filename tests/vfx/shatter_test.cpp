// The shatter effect: cuts, the explosion's directions and once-only rule, the motion,
// fading and the drawn corners.
#include "vfx/shatter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "graphics/graphics_fixture.h"

namespace {

using vfx::ShatterPiece;
using vfx::VFXShatterQuads;
using vfx::VFXShatterTriangles;

// Uses an 800 x 600 screen and an 80 x 60 picture, with the sprite half the screen each way. The
// seed 11 makes spins and life spans repeat from run to run.
class ShatterTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(800, 600);
    ScreenOffset = {0, 0};
    gfx_.AddImage("img/pic.png", 80, 60);
    source_.SetImage("img/pic.png", Vec2(0, 0), Vec2(1, 1), false);
    // With a 5 x 5 cut of this 0.5 sprite, each cell is 0.1 of the screen each way.
    source_.size = Vec2(0.5f, 0.5f);
    RandomGen::Instance().Seed(11);
  }
  graphics_test::FakeGraphics gfx_;
  ui::UISprite source_;
};

TEST_F(ShatterTest, CutsGiveTwoTrianglesOrOneQuadPerCell) {
  VFXShatterTriangles tri(true);
  tri.SetSprite(source_, 5, 5);
  EXPECT_TRUE(tri.IsBuilt());
  // The triangle cut makes two pieces per cell (25 x 2 = 50), and the quad cut makes one.
  EXPECT_EQ(tri.GetPieceCount(), 50u);
  VFXShatterQuads quads(true);
  quads.SetSprite(source_, 5, 5);
  EXPECT_EQ(quads.GetPieceCount(), 25u);

  // Cell (1, 2) of the triangle cut: pieces 2 * (5 * 2 + 1) and the next share its centre.
  const ShatterPiece& upper = tri.GetPieces()[22];
  const ShatterPiece& lower = tri.GetPieces()[23];
  // The centre is (column + 0.5) x 0.1 by (row + 0.5) x 0.1, which for cell (1, 2) gives 0.15 by
  // 0.25.
  EXPECT_FLOAT_EQ(upper.centre.x, 1.5f * 0.1f);
  EXPECT_FLOAT_EQ(upper.centre.y, 2.5f * 0.1f);
  EXPECT_FLOAT_EQ(lower.centre.x, upper.centre.x);
  EXPECT_EQ(upper.half, 0);
  EXPECT_EQ(lower.half, 1);
  // Cell (1, 2) spans u 0.2..0.4 and v 0.4..0.6. Its lower-left corner is therefore (0.2, 0.6) and
  // its lower-right corner is (0.4, 0.6).
  EXPECT_FLOAT_EQ(upper.uvs[2].x, 0.2f);  // lower-left
  EXPECT_FLOAT_EQ(upper.uvs[2].y, 0.6f);
  EXPECT_FLOAT_EQ(lower.uvs[1].x, 0.4f);  // lower-right
  EXPECT_FLOAT_EQ(lower.uvs[1].y, 0.6f);

  VFXShatterQuads none(true);
  // Zero columns builds nothing, and Explode, Update and Render then leave everything untouched
  // and draw nothing.
  none.SetSprite(source_, 0, 3);
  EXPECT_FALSE(none.IsBuilt());
  none.Explode(Vec2(1, 1), Vec2(1, 1), Vec2(0, 0), Vec2(0, 0));
  none.Update(0.1f);
  none.Render(Vec2(0, 0), 1.0f);
  EXPECT_TRUE(gfx_.draws.empty());
}

TEST_F(ShatterTest, ExplosionThrowsPiecesAwayFromTheCentreOnlyOnce) {
  VFXShatterQuads fx(true);
  fx.SetSprite(source_, 3, 3);  // the middle piece sits on the centre
  // The arguments act here as speed, life and spin ranges. With a fixed speed of 0.2, every piece
  // moves at exactly 0.2.
  fx.Explode(Vec2(0.2f, 0.2f), Vec2(1.0f, 2.0f), Vec2(10.0f, 20.0f), Vec2(0, 0));
  EXPECT_EQ(fx.GetAliveCount(), 9);
  const ShatterPiece& middle = fx.GetPieces()[4];
  EXPECT_NEAR(middle.velocity.x, 0.0f, 1e-6f);
  // The piece on the centre has no direction away from it, so it is sent straight up at the full
  // speed.
  EXPECT_FLOAT_EQ(middle.velocity.y, -0.2f);       // straight up
  const ShatterPiece& corner = fx.GetPieces()[0];  // up and to the left
  // The corner piece is equally far left and up from the centre, so each component is 0.2 / √2.
  EXPECT_NEAR(corner.velocity.x, -0.2f / std::sqrt(2.0f), 1e-5f);
  EXPECT_NEAR(corner.velocity.y, -0.2f / std::sqrt(2.0f), 1e-5f);
  EXPECT_GE(std::fabs(corner.spin), 10.0f);
  EXPECT_LE(std::fabs(corner.spin), 20.0f);
  EXPECT_GE(corner.life.duration, 1.0f);
  EXPECT_LE(corner.life.duration, 2.0f);

  const Vec2 before = corner.velocity;
  // A second Explode with other ranges changes no velocity and revives nothing: the explosion
  // happens only once.
  fx.Explode(Vec2(5.0f, 5.0f), Vec2(1, 1), Vec2(0, 0), Vec2(0, 0));
  EXPECT_FLOAT_EQ(fx.GetPieces()[0].velocity.x, before.x);
  EXPECT_EQ(fx.GetAliveCount(), 9);
}

TEST_F(ShatterTest, PiecesFallSpinAndDieWhenTheirLifeRunsOut) {
  VFXShatterQuads fx(false);
  fx.SetSprite(source_, 1, 1);
  ShatterPiece& p = fx.GetPieces()[0];
  fx.Update(0.5f);  // not exploded: no motion
  // A 1 x 1 cut of the 0.5 sprite puts the single piece's centre at 0.25.
  EXPECT_FLOAT_EQ(p.centre.y, 0.25f);
  fx.Explode(Vec2(0, 0), Vec2(2.0f, 2.0f), Vec2(300.0f, 300.0f), Vec2(0, 0));
  // The spin is set by hand so the rotations below are exact.
  p.spin = 300.0f;
  fx.Update(0.5f);
  // Velocity goes 0 + 1 x 0.5 = 0.5 first, and the centre then moves by that new velocity: 0.25 +
  // 0.5 x 0.5.
  EXPECT_FLOAT_EQ(p.velocity.y, 0.5f);  // gravity (0, 1) per second
  EXPECT_FLOAT_EQ(p.centre.y, 0.25f + 0.25f);
  EXPECT_FLOAT_EQ(p.rotation, 150.0f);
  fx.Update(0.5f);
  EXPECT_FLOAT_EQ(p.rotation, 300.0f);
  fx.Update(0.5f);
  EXPECT_FLOAT_EQ(p.rotation, 90.0f);  // 450 wraps
  // Four updates of 0.5 use up the 2 s life exactly. The piece dies only once its remaining time
  // falls below zero.
  fx.Update(0.5f);                     // remaining exactly 0: still alive
  EXPECT_TRUE(p.alive);
  fx.Update(0.01f);
  EXPECT_FALSE(p.alive);
  EXPECT_EQ(fx.GetAliveCount(), 0);

  // A move hook replaces the motion.
  VFXShatterQuads hooked(false);
  hooked.SetSprite(source_, 1, 1);
  int moved = 0;
  // With a move hook installed, the piece's own motion is skipped, so its centre stays at 0.25.
  // Each hook runs once for the single piece.
  hooked.SetMoveHook(
      [](ShatterPiece*, float, vfx::VFXShatterFXBase*, void* user) { ++*static_cast<int*>(user); },
      &moved);
  int exploded = 0;
  hooked.SetExplodeHook([](ShatterPiece*, uint32_t, vfx::VFXShatterFXBase*,
                           void* user) { ++*static_cast<int*>(user); },
                        &exploded);
  hooked.Explode(Vec2(1, 1), Vec2(5, 5), Vec2(0, 0), Vec2(0, 0));
  hooked.Update(0.1f);
  EXPECT_EQ(exploded, 1);
  EXPECT_EQ(moved, 1);
  EXPECT_FLOAT_EQ(hooked.GetPieces()[0].centre.y, 0.25f);
}

TEST_F(ShatterTest, DrawsFadedPiecesAtTheirPixelCorners) {
  VFXShatterQuads fx(true);
  fx.SetSprite(source_, 1, 1);
  fx.position = Vec2(0.1f, 0.2f);
  fx.fadeStart = 0.5f;
  fx.fadeRate = 2.0f;
  fx.colour = 0xFF336699;
  fx.Explode(Vec2(0, 0), Vec2(4.0f, 4.0f), Vec2(0, 0), Vec2(0, 0));
  ShatterPiece& p = fx.GetPieces()[0];
  p.velocity = Vec2(0, 0);
  // Progress is 1 - 1 / 4 = 0.75. With fading from 0.5 at rate 2, alpha is 255 x (1 - 0.25 x 2) =
  // 127.5, which truncates to 127.
  p.life.remaining = 1.0f;  // progress 0.75
  fx.Render(Vec2(0, 0), 1.0f);
  ASSERT_EQ(gfx_.draws.size(), 1u);
  const auto& v = gfx_.draws[0].vertices;
  // A quad is drawn as two triangles, so it takes six vertices.
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(v[0].color, 0x7F336699u);  // alpha 127
  // Upper-left corner: (0 + 0.1) * 800 - 0.5, (0 + 0.2) * 600 - 0.5.
  EXPECT_FLOAT_EQ(v[0].x, 79.5f);
  EXPECT_FLOAT_EQ(v[0].y, 119.5f);
  // The lower-right corner is (0.5 + 0.1) x 800 - 0.5 = 479.5 by (0.5 + 0.2) x 600 - 0.5 = 419.5.
  EXPECT_FLOAT_EQ(v[3].x, 479.5f);  // lower-right, corner 3
  EXPECT_FLOAT_EQ(v[3].y, 419.5f);
  EXPECT_FLOAT_EQ(v[3].u, 1.0f);
  EXPECT_EQ(gfx_.draws[0].texture->name, "img/pic.png");

  // Any rotation is applied less a quarter turn: at 90 degrees the corners keep their x and
  // their vertical offsets are stretched by the width-to-height ratio.
  gfx_.draws.clear();
  p.rotation = 90.0f;
  fx.Render(Vec2(0, 0), 1.0f);
  ASSERT_EQ(gfx_.draws.size(), 1u);
  EXPECT_NEAR(gfx_.draws[0].vertices[0].x, 79.5f, 1e-3f);
  // The offset from the 0.25 centre is -0.25, scaled by 800 / 600 before the 0.2 position is
  // added.
  EXPECT_NEAR(gfx_.draws[0].vertices[0].y, (0.25f - 0.25f * 4.0f / 3.0f + 0.2f) * 600 - 0.5f,
              1e-3f);
}

TEST_F(ShatterTest, ATriangleCutDrawsEachHalfOfItsCell) {
  VFXShatterTriangles fx(false);  // no fading
  fx.SetSprite(source_, 1, 1);
  fx.position = Vec2(0.1f, 0.2f);
  fx.colour = 0xFF336699;
  fx.Render(Vec2(0, 0), 1.0f);
  ASSERT_EQ(gfx_.draws.size(), 1u);
  const auto& v = gfx_.draws[0].vertices;
  ASSERT_EQ(v.size(), 6u);
  // The cell spans 0.1..0.6 by 0.2..0.7 of the screen: pixels 80..480 by 120..420, less half
  // a pixel. Upper-left half: top-left, top-right, bottom-left; lower-right half: top-right,
  // bottom-right, bottom-left.
  const float expected[6][4] = {
      {79.5f, 119.5f, 0, 0}, {479.5f, 119.5f, 1, 0}, {79.5f, 419.5f, 0, 1},
      {479.5f, 119.5f, 1, 0}, {479.5f, 419.5f, 1, 1}, {79.5f, 419.5f, 0, 1},
  };
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(v[i].x, expected[i][0]) << i;
    EXPECT_FLOAT_EQ(v[i].y, expected[i][1]) << i;
    EXPECT_FLOAT_EQ(v[i].u, expected[i][2]) << i;
    EXPECT_FLOAT_EQ(v[i].v, expected[i][3]) << i;
    EXPECT_EQ(v[i].color, 0xFF336699u) << i;
  }
  // Dead halves are left out.
  fx.GetPieces()[0].alive = false;
  gfx_.draws.clear();
  fx.Render(Vec2(0, 0), 1.0f);
  ASSERT_EQ(gfx_.draws.size(), 1u);
  ASSERT_EQ(gfx_.draws[0].vertices.size(), 3u);
  EXPECT_FLOAT_EQ(gfx_.draws[0].vertices[1].x, 479.5f);
  EXPECT_FLOAT_EQ(gfx_.draws[0].vertices[1].y, 419.5f);
}

TEST_F(ShatterTest, ManyPiecesAreDrawnInBatchesBelowTheScratchLimit) {
  VFXShatterQuads fx(false);
  // 100 x 40 = 4000 quads at six vertices each gives 24000 vertices. This is split over two draws,
  // the first under 20000.
  fx.SetSprite(source_, 100, 40);  // 4000 quads, 24000 vertices
  fx.Explode(Vec2(0, 0), Vec2(9, 9), Vec2(0, 0), Vec2(0, 0));
  fx.Render(Vec2(0, 0), 1.0f);
  ASSERT_EQ(gfx_.draws.size(), 2u);
  EXPECT_LT(gfx_.draws[0].vertices.size(), 20000u);
  EXPECT_EQ(gfx_.draws[0].vertices.size() + gfx_.draws[1].vertices.size(), 24000u);
}

}  // namespace
