// The masked effects on a real device (Xvfb with Mesa in CI): the splash reveal uncovering
// a picture only under its shapes, the zoom lens magnifying a capture inside its mask, and
// the water surface shading a captured background and leaving ground transparent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/image_cache.h"
#include "graphics/quad_builder.h"
#include "vfx_gl_fixture.h"
#include "vfx/splash_reveal.h"
#include "vfx/water_surface.h"
#include "vfx/zoom_lens.h"

namespace {

class EffectsGLTest : public vfx_test::VfxGLTest {
 protected:
  bool Open() { return VfxGLTest::Open("effects test"); }
};

TEST_F(EffectsGLTest, SplashRevealsThePictureOnlyUnderItsShapes) {
  if (!Open()) GTEST_SKIP() << "no display";
  WriteSolidPng("img/base.png", 32, 32, 0xFF0000FF);
  WriteSolidPng("img/reveal.png", 32, 32, 0xFF00FF00);
  WriteSolidPng("img/dot.png", 128, 96, 0xFFFFFFFF);  // 0.125 x 0.125 of the screen
  {
    ui::UISprite base, reveal;
    ASSERT_TRUE(base.SetImage("img/base.png", Vec2(0, 0), Vec2(1, 1), false));
    ASSERT_TRUE(reveal.SetImage("img/reveal.png", Vec2(0, 0), Vec2(1, 1), false));
    base.position = reveal.position = Vec2(0, 0);
    base.size = reveal.size = Vec2(1, 1);
    vfx::VFXSplash splash(1024, 768);
    splash.SetSprites(&base, &reveal);
    ASSERT_TRUE(splash.IsReady());
    vfx::VFXSplashPrimitive* dot = splash.AddPrimitive("sprite");
    ASSERT_TRUE(dot->SetImage("img/dot.png"));
    dot->SetPosition(Vec2(0.5f, 0.5f));
    BeginFrame(0xFF000000);
    splash.Render(Vec2(0, 0), 1.0f);  // the view the next update paints with
    splash.Update(0.1f);
    splash.Render(Vec2(0, 0), 1.0f);
    ASSERT_TRUE(EndFrame());
    splash.SetSprites(nullptr, nullptr);
  }
  EXPECT_EQ(shot_.At(512, 384), 0x00FF00u);  // under the shape: revealed
  EXPECT_EQ(shot_.At(512 + 50, 384 + 35), 0x00FF00u);
  EXPECT_EQ(shot_.At(512 + 80, 384), 0x0000FFu);  // beside it: the base picture
  EXPECT_EQ(shot_.At(20, 20), 0x0000FFu);
  EXPECT_EQ(shot_.At(1000, 740), 0x0000FFu);
}

TEST_F(EffectsGLTest, ZoomLensMagnifiesTheCaptureInsideItsMask) {
  if (!Open()) GTEST_SKIP() << "no display";
  WriteSolidPng("img/mask.png", 16, 16, 0xFFFFFFFF);
  {
    vfx::VFXZoom zoom;
    zoom.Setup(Vec2(0, 0), Vec2(0.25f, 0.25f), Vec2(0.25f, 0.25f), Vec2(0.5f, 0.5f),
               "img/mask.png");
    ImageCache* source = zoom.GetSourceTarget();
    ASSERT_NE(source, nullptr);
    // Only the left three quarters of the lens are open.
    zoom.GetMask().position = Vec2(0, 0);
    zoom.GetMask().size = Vec2(0.375f, 0.5f);
    BeginFrame(0xFF0000FF);
    // The capture: red on its left half, green on its right (256 x 192 pixels).
    ASSERT_TRUE(source->BeginRender());
    source->Clear(0xFFFF0000);
    ScreenVertex* v = GetScratchVertices();
    g_->SetTexture(0, nullptr);
    const int n =
        BuildQuad(Vec2(0.125f, 0.0f), Vec2(0.125f, 0.25f), Vec2(0, 0), Vec2(1, 1), 0xFF00FF00, v);
    g_->DrawArray(v, static_cast<uint32_t>(n), GPT_TRIANGLELIST);
    source->EndRender();
    zoom.Update(0.0f);
    zoom.Render(Vec2(0, 0), 1.0f);
    ASSERT_TRUE(EndFrame());
  }
  // The lens covers (256, 192) to (768, 576); the capture's halves meet at its middle.
  EXPECT_EQ(shot_.At(300, 300), 0xFF0000u);
  EXPECT_EQ(shot_.At(500, 500), 0xFF0000u);
  EXPECT_EQ(shot_.At(530, 300), 0x00FF00u);
  EXPECT_EQ(shot_.At(620, 560), 0x00FF00u);
  EXPECT_EQ(shot_.At(700, 300), 0x0000FFu);  // outside the mask
  EXPECT_EQ(shot_.At(100, 100), 0x0000FFu);  // outside the lens
}

TEST_F(EffectsGLTest, WaterShadesTheBackgroundBySlopeAndLeavesGroundClear) {
  if (!Open()) GTEST_SKIP() << "no display";
  WriteSolidPng("img/pool.png", 64, 64, 0xFFFF0000);
  {
    vfx::VFXWater water(Vec2(0, 0), Vec2(1.1f, 1.1f));
    ASSERT_TRUE(water.Create(32, 24, "img/pool.png"));
    water.SetHeight(10, 10, 75);
    water.SetGround(20, 12, true);
    BeginFrame(0xFF0000FF);
    ASSERT_TRUE(water.BeginBackground(Vec2(0, 0), 0.0f));
    water.EndBackground();
    water.Render(Vec2(0, 0), 0.0f);
    ASSERT_TRUE(EndFrame());
  }
  // Vertex (x, y) lies at ((x - 1) * 35.2, (y - 1) * 35.2) pixels.
  auto at = [&](int x, int y) {
    return shot_.At(static_cast<int>((x - 1) * 35.2f) + 1, static_cast<int>((y - 1) * 35.2f) + 1);
  };
  const uint32_t flat = at(5, 5);
  EXPECT_NEAR(vfx_test::ChannelOf(flat, 16), 200 * 248 / 255, 12);  // the base shade of the red capture
  EXPECT_LT(vfx_test::ChannelOf(flat, 0), 10);
  EXPECT_NEAR(vfx_test::ChannelOf(at(9, 10), 16), 125 * 248 / 255, 14);  // facing away from the bump
  EXPECT_GT(vfx_test::ChannelOf(at(11, 10), 16), 230);                   // facing it
  const uint32_t ground = at(20, 12);
  EXPECT_GT(vfx_test::ChannelOf(ground, 0), 200);  // the cleared screen shows through
  EXPECT_LT(vfx_test::ChannelOf(ground, 16), 40);
}

}  // namespace
