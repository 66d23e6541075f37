// The zoom lens: target sizes and used extents, the masked pass into the lens target and the
// lens drawn on screen.
#include "vfx/zoom_lens.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/screen_metrics.h"
#include "effect_fakes.h"
#include "graphics/graphics_fixture.h"

namespace {

using effect_test::EffectGraphics;
using effect_test::FakeTarget;
using vfx::VFXZoom;

class ZoomLensTest : public DrawingGlobalsTest {
 protected:
  // Every lens test sees a 1024 x 768 screen with no offset and a 128 x 96 lens picture.
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(1024, 768);
    ScreenOffset = {0, 0};
    gfx_.AddImage("img/lens.png", 128, 96);
  }
  EffectGraphics gfx_;
};

TEST_F(ZoomLensTest, TargetsArePowersOfTwoAndOnlyTheirUsedPartIsRead) {
  struct Case {
    Vec2 source, target;
    int sw, sh, stw, sth, lw, lh, ltw, lth;
    float sx, sy;
  };
  const Case cases[] = {
      {Vec2(0.25f, 0.25f), Vec2(0.5f, 0.5f), 256, 192, 256, 256, 512, 384, 512, 512, 1.0f, 0.75f},
      {Vec2(0.3f, 0.3f), Vec2(0.5f, 0.5f), 307, 230, 512, 256, 512, 384, 512, 512, 0.5996f,
       0.8984f},
  };
  for (const Case& c : cases) {
    VFXZoom zoom;
    zoom.Setup(Vec2(0, 0), c.source, Vec2(0.2f, 0.2f), c.target, "img/lens.png");
    ASSERT_NE(zoom.GetSourceTarget(), nullptr);
    ASSERT_NE(zoom.GetLensTarget(), nullptr);
    EXPECT_EQ(zoom.GetSourcePixelWidth(), c.sw);
    EXPECT_EQ(zoom.GetSourcePixelHeight(), c.sh);
    EXPECT_EQ(zoom.GetSourceTarget()->width, c.stw);
    EXPECT_EQ(zoom.GetSourceTarget()->height, c.sth);
    EXPECT_EQ(zoom.GetLensPixelWidth(), c.lw);
    EXPECT_EQ(zoom.GetLensPixelHeight(), c.lh);
    EXPECT_EQ(zoom.GetLensTarget()->width, c.ltw);
    EXPECT_EQ(zoom.GetLensTarget()->height, c.lth);
    EXPECT_NEAR(zoom.GetSourceExtent().x, c.sx, 1e-4f);
    EXPECT_NEAR(zoom.GetSourceExtent().y, c.sy, 1e-4f);
    EXPECT_FLOAT_EQ(zoom.GetLensExtent().x, 1.0f);
    EXPECT_FLOAT_EQ(zoom.GetLensExtent().y, 0.75f);
  }
  // Destroyed lenses gave their targets back.
  EXPECT_TRUE(gfx_.GetPool()->GetUsed().empty());
}

TEST_F(ZoomLensTest, UpdateMasksTheStretchedCaptureAndRenderDrawsTheLens) {
  VFXZoom zoom;
  // Before Setup there are no targets, so neither call draws.
  zoom.Render(Vec2(0, 0), 1.0f);  // before any setup
  zoom.Update(0.0f);
  EXPECT_TRUE(gfx_.draws.empty());

  zoom.Setup(Vec2(0.05f, 0.0f), Vec2(0.25f, 0.25f), Vec2(0.3f, 0.4f), Vec2(0.5f, 0.5f),
             "img/lens.png");
  ASSERT_TRUE(zoom.GetMask().hitMask);
  zoom.GetMask().size = Vec2(0.25f, 0.25f);
  zoom.SetCenter(Vec2(0.25f, 0.25f));
  // SetCenter centres the mask: 0.25 less half of its 0.25 size is 0.125.
  EXPECT_FLOAT_EQ(zoom.GetMask().position.x, 0.125f);
  auto* lens = static_cast<FakeTarget*>(zoom.GetLensTarget());
  zoom.Update(0.0f);
  ASSERT_EQ(lens->clears.size(), 1u);
  EXPECT_EQ(lens->clears[0], 0u);
  EXPECT_EQ(lens->beginCount, 1);
  EXPECT_EQ(lens->endCount, 1);
  // The masked pass sets alpha-only writes, colour-only writes and then all channels back, each
  // exactly once.
  EXPECT_EQ(gfx_.CountState(GRS_COLORWRITE, GCW_ALPHA), 1);
  EXPECT_EQ(gfx_.CountState(GRS_COLORWRITE, GCW_RED | GCW_GREEN | GCW_BLUE), 1);
  EXPECT_EQ(gfx_.CountState(GRS_COLORWRITE, GCW_ALL), 1);
  ASSERT_EQ(gfx_.draws.size(), 2u);
  EXPECT_EQ(gfx_.draws[0].texture->name, "img/lens.png");
  // The mask picture is drawn first, its left edge at 0.125 x 1024 = 128 pixels.
  EXPECT_NEAR(gfx_.draws[0].vertices[0].x, 128.0f, 1.0f);  // left edge
  // The capture is stretched to the lens size: magnified twice.
  float right = 0.0f, leftX = 1e9f, bottomV = 0.0f;
  for (const auto& v : gfx_.draws[1].vertices) {
    right = std::max(right, v.x);
    leftX = std::min(leftX, v.x);
    bottomV = std::max(bottomV, v.v);
  }
  // A capture 256 pixels wide spread over the lens's 512 pixels is magnified twice.
  EXPECT_NEAR(right - leftX, 512.0f, 1.0f);
  // Only the used part of the source target is read, down to its 0.75 extent.
  EXPECT_FLOAT_EQ(bottomV, 0.75f);
  EXPECT_EQ(static_cast<FakeTarget*>(zoom.GetSourceTarget())->bound.size(), 1u);

  gfx_.draws.clear();
  zoom.SetTargetPosition(Vec2(0.25f, 0.5f));
  // Render draws the lens target once, with its top-left corner at the target position: (0.25,
  // 0.5) is (256, 384) pixels.
  zoom.Render(Vec2(0, 0), 1.0f);
  ASSERT_EQ(gfx_.draws.size(), 1u);
  EXPECT_EQ(lens->bound.size(), 1u);
  float left = 1e9f, top = 1e9f;
  for (const auto& v : gfx_.draws[0].vertices) {
    left = std::min(left, v.x);
    top = std::min(top, v.y);
  }
  EXPECT_NEAR(left, 256.0f, 1.0f);
  EXPECT_NEAR(top, 384.0f, 1.0f);
}

TEST_F(ZoomLensTest, NoPoolLeavesTheLensSilent) {
  // Graphics built with false give no target pool, so Setup leaves the lens without targets.
  EffectGraphics bare(false);
  VFXZoom zoom;
  zoom.Setup(Vec2(0, 0), Vec2(0.25f, 0.25f), Vec2(0, 0), Vec2(0.5f, 0.5f), "img/lens.png");
  EXPECT_EQ(zoom.GetLensTarget(), nullptr);
  // A lens without targets must take Update and Render without drawing anything.
  zoom.Update(0.0f);
  zoom.Render(Vec2(0, 0), 1.0f);
  EXPECT_TRUE(bare.draws.empty());
}

}  // namespace
