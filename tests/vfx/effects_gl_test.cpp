// The masked effects on a real device (Xvfb with Mesa in CI): the splash reveal uncovering
// a picture only under its shapes, the zoom lens magnifying a capture inside its mask, and
// the water surface shading a captured background and leaving ground transparent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/window_handler.h"
#include "core/res_man.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_image.h"
#include "graphics/graphics_fixture.h"
#include "graphics/image_cache.h"
#include "graphics/quad_builder.h"
#include "platform/d3d8/d3d8_gl.h"
#include "support/archive_builder.h"
#include "support/bmp_shot.h"
#include "support/png_writer.h"
#include "support/temp_dir.h"
#include "vfx/splash_reveal.h"
#include "vfx/water_surface.h"
#include "vfx/zoom_lens.h"

namespace {

void WriteSolidPng(const testing_support::TempDir& dir, const std::string& name, int w, int h,
                   uint32_t argb) {
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, argb);
  ASSERT_TRUE(testing_support::WritePng(dir.File(name), w, h, pixels.data()));
}

int Channel(uint32_t rgb, int shift) {
  return static_cast<int>((rgb >> shift) & 0xFF);
}

class EffectsGLTest : public DrawingGlobalsTest {
 protected:
  // False (the test skips) without a display.
  bool Open() {
    if (!platform::d3d8::DisplayAvailable()) return false;
    dir_ = std::make_unique<testing_support::TempDir>();
    cwd_ = std::make_unique<testing_support::ScopedWorkingFolder>(dir_->path());
    std::filesystem::create_directories(dir_->File("img"));
    res::ResMan::Instance().Reset();
    ForgetSurfaceFileTypes();
    handler_ = std::make_unique<WindowHandlerWin32>(1024, 768);
    EXPECT_TRUE(handler_->CreateGameWindow("effects test"));
    EXPECT_TRUE(handler_->InitGraphics());
    g_ = Graphics::Instance();
    EXPECT_NE(g_, nullptr);
    return g_ && g_->CreateDevice(1024, 768, false, 0);
  }
  void BeginFrame(uint32_t clear) {
    g_->RequestScreenshot(dir_->File("shot"), false);
    g_->SetDefaultRenderStates();
    g_->Clear(clear, 1.0f, 0, true, true, true);
    ASSERT_TRUE(g_->BeginFrame());
  }
  bool EndFrame() {
    g_->EndFrame();
    EXPECT_TRUE(g_->Present());
    return shot_.Load(dir_->File("shot.bmp"));
  }
  void TearDown() override {
    if (g_) {
      g_->Shutdown();
      DestroyGraphics();
      res::ResMan::Instance().Reset();
      ForgetSurfaceFileTypes();
    }
    handler_.reset();
    cwd_.reset();
    dir_.reset();
    DrawingGlobalsTest::TearDown();
  }

  std::unique_ptr<testing_support::TempDir> dir_;
  std::unique_ptr<testing_support::ScopedWorkingFolder> cwd_;
  std::unique_ptr<WindowHandlerWin32> handler_;
  Graphics* g_ = nullptr;
  testing_support::BmpShot shot_;
};

TEST_F(EffectsGLTest, SplashRevealsThePictureOnlyUnderItsShapes) {
  if (!Open()) GTEST_SKIP() << "no display";
  WriteSolidPng(*dir_, "img/base.png", 32, 32, 0xFF0000FF);
  WriteSolidPng(*dir_, "img/reveal.png", 32, 32, 0xFF00FF00);
  WriteSolidPng(*dir_, "img/dot.png", 128, 96, 0xFFFFFFFF);  // 0.125 x 0.125 of the screen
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
  WriteSolidPng(*dir_, "img/mask.png", 16, 16, 0xFFFFFFFF);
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
  WriteSolidPng(*dir_, "img/pool.png", 64, 64, 0xFFFF0000);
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
  EXPECT_NEAR(Channel(flat, 16), 200 * 248 / 255, 12);  // the base shade of the red capture
  EXPECT_LT(Channel(flat, 0), 10);
  EXPECT_NEAR(Channel(at(9, 10), 16), 125 * 248 / 255, 14);  // facing away from the bump
  EXPECT_GT(Channel(at(11, 10), 16), 230);                   // facing it
  const uint32_t ground = at(20, 12);
  EXPECT_GT(Channel(ground, 0), 200);  // the cleared screen shows through
  EXPECT_LT(Channel(ground, 16), 40);
}

}  // namespace
