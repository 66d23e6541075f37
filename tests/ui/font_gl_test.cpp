// Text on a real display (Xvfb with Mesa in CI): a face rasterised by the platform's font
// engine and a bitmap font drawn into the window, read back through a screenshot.
#include <gtest/gtest.h>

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
#include "support/png_writer.h"
#include "support/temp_dir.h"
#include "ui/font_manager.h"

namespace {

// Brightness (the largest channel) of pixel (x, y) of a 24-bit screenshot, from the top.
struct Shot {
  int32_t width = 0, height = 0;
  std::string bytes;
  int At(int32_t x, int32_t y) const {
    uint32_t offset;
    std::memcpy(&offset, bytes.data() + 10, 4);
    const int32_t rows = height < 0 ? -height : height;
    const int32_t row = height < 0 ? y : rows - 1 - y;
    const size_t at = offset + static_cast<size_t>(row) * ((width * 3 + 3) & ~3) + x * 3;
    if (at + 3 > bytes.size()) return -1;
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + at);
    return std::max({p[0], p[1], p[2]});
  }
  // Pixels brighter than half in the rectangle.
  int Bright(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) n += At(x, y) > 128;
    }
    return n;
  }
};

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

  Shot shot;
  shot.bytes = testing_support::TempDir::Read(dir.File("shot.bmp"));
  ASSERT_GE(shot.bytes.size(), 54u);
  std::memcpy(&shot.width, shot.bytes.data() + 18, 4);
  std::memcpy(&shot.height, shot.bytes.data() + 22, 4);
  // The rasterised text lies inside its measured bounds, with ink.
  const int x0 = static_cast<int>(origin.x * 1024.0f), y0 = static_cast<int>(origin.y * 768.0f);
  const int x1 = static_cast<int>((origin.x + size.x) * 1024.0f) + 2;
  const int y1 = static_cast<int>((origin.y + size.y) * 768.0f) + 2;
  EXPECT_GT(shot.Bright(x0, y0, x1, y1), 100);
  EXPECT_EQ(shot.Bright(0, 0, 1024, y0 - 2), 0);
  EXPECT_EQ(shot.Bright(x1 + 2, y0, 1024, y1), 0);
  // Three blocks, 2 pixels apart, from (512, 384).
  EXPECT_GT(shot.At(516, 392), 200);
  EXPECT_GT(shot.At(526, 392), 200);
  EXPECT_LT(shot.At(521, 392), 50);  // the gap after the first block
  EXPECT_GT(shot.At(536, 392), 200);
  EXPECT_LT(shot.At(545, 392), 50);

  fonts.Remove("Text");
  fonts.Remove("Blocks");
  g->Shutdown();
  DestroyGraphics();
  res::ResMan::Instance().Reset();
  ForgetSurfaceFileTypes();
}

}  // namespace
