// Text on a real display (Xvfb with Mesa in CI): a face rasterised by the platform's font
// engine and a bitmap font drawn into the window, read back through a screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/window_handler.h"
#include "core/res_man.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_image.h"
#include "graphics/graphics_fixture.h"
#include "platform/d3d8/d3d8_gl.h"
#include "support/archive_builder.h"
#include "support/bmp_shot.h"
#include "support/png_writer.h"
#include "support/temp_dir.h"
#include "ui/font_manager.h"

namespace {

// Brightness (the largest channel) of a screenshot pixel, from the top.
int Brightness(const testing_support::BmpShot& shot, int x, int y) {
  const uint32_t rgb = shot.At(x, y);
  return static_cast<int>(std::max({rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF}));
}

// Pixels brighter than half in the rectangle.
int Bright(const testing_support::BmpShot& shot, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += Brightness(shot, x, y) > 128;
  }
  return n;
}

class FontGLTest : public DrawingGlobalsTest {};

TEST_F(FontGLTest, RasterisedAndBitmapTextShowInTheWindow) {
  if (!platform::d3d8::DisplayAvailable()) GTEST_SKIP() << "no display";
  testing_support::TempDir dir;
  testing_support::ScopedWorkingFolder cwd(dir.path());
  res::ResMan::Instance().Reset();
  ForgetSurfaceFileTypes();
  // A bitmap font of one glyph: a solid 8 x 16 block.
  std::filesystem::create_directories(dir.File("fonts"));
  {
    std::vector<uint32_t> block(8 * 16, 0xFFFFFFFF);
    testing_support::WritePng(dir.File("fonts/block.png"), 8, 16, block.data());
  }
  dir.Write("fonts/block.lua",
            "Img = \"fonts/block.png\"\nFont = { { Glyph = \"#\", w = 8, h = 16, Offset = 2 } }\n");

  WindowHandlerWin32 handler(1024, 768);
  ASSERT_TRUE(handler.CreateGameWindow("font test"));
  ASSERT_TRUE(handler.InitGraphics());
  Graphics* g = Graphics::Instance();
  ASSERT_TRUE(g->CreateDevice(1024, 768, false, 0));

  FontManager& fonts = FontManager::Instance();
  Font* face = fonts.AddFont("Text", "Verdana", 0, 32, false, 500, 0);
  ASSERT_NE(face, nullptr);
  Font* blocks = fonts.AddBitmapFont("Blocks", "fonts/block.lua");
  ASSERT_NE(blocks, nullptr);
  Vec2 origin(0.1f, 0.1f), size;
  face->MeasureText("HHHH", Vec2(0.8f, 0.2f), &origin, &size, 0);
  EXPECT_GT(size.x * 1024.0f, 60.0f);
  EXPECT_GT(size.y * 768.0f, 15.0f);

  g->RequestScreenshot(dir.File("shot"), false);
  g->SetDefaultRenderStates();
  g->Clear(0xFF000000, 1.0f, 0, true, true, true);
  ASSERT_TRUE(g->BeginFrame());
  face->DrawText("HHHH", Vec2(0.1f, 0.1f), Vec2(0.8f, 0.2f), 0, 0xFFFFFFFF);
  blocks->DrawText("###", Vec2(0.5f, 0.5f), Vec2(0.4f, 0.2f), 0, 0xFFFFFFFF);
  g->EndFrame();
  EXPECT_TRUE(g->Present());

  testing_support::BmpShot shot;
  ASSERT_TRUE(shot.Load(dir.File("shot.bmp")));
  // The rasterised text lies inside its measured bounds, with ink.
  const int x0 = static_cast<int>(origin.x * 1024.0f), y0 = static_cast<int>(origin.y * 768.0f);
  const int x1 = static_cast<int>((origin.x + size.x) * 1024.0f) + 2;
  const int y1 = static_cast<int>((origin.y + size.y) * 768.0f) + 2;
  EXPECT_GT(Bright(shot, x0, y0, x1, y1), 100);
  EXPECT_EQ(Bright(shot, 0, 0, 1024, y0 - 2), 0);
  EXPECT_EQ(Bright(shot, x1 + 2, y0, 1024, y1), 0);
  // Three blocks, 2 pixels apart, from (512, 384).
  EXPECT_GT(Brightness(shot, 516, 392), 200);
  EXPECT_GT(Brightness(shot, 526, 392), 200);
  EXPECT_LT(Brightness(shot, 521, 392), 50);  // the gap after the first block
  EXPECT_GT(Brightness(shot, 536, 392), 200);
  EXPECT_LT(Brightness(shot, 545, 392), 50);

  fonts.Remove("Text");
  fonts.Remove("Blocks");
  g->Shutdown();
  DestroyGraphics();
  res::ResMan::Instance().Reset();
  ForgetSurfaceFileTypes();
}

}  // namespace
