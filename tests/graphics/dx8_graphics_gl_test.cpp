// The device on a real display (Xvfb with Mesa in CI): a window of 1024 x 768, a PNG sprite
// loaded through LoadTexture, a render target drawn back, and a half-size screenshot whose
// pixels are checked.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/window_handler.h"
#include "core/res_man.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_image.h"
#include "graphics/image.h"
#include "graphics/image_cache.h"
#include "graphics_fixture.h"
#include "platform/d3d8/d3d8_gl.h"
#include "support/archive_builder.h"
#include "support/bmp_shot.h"
#include "support/temp_dir.h"

namespace {

// Writes the value most significant byte first, as PNG needs: 64 becomes 00 00 00 40.
std::string BE32(uint32_t v) {
  std::string s(4, '\0');
  for (int i = 0; i < 4; ++i) s[i] = static_cast<char>(v >> (24 - 8 * i));
  return s;
}

// The length field counts the data only, while the CRC covers the type plus the data, as the PNG
// format requires.
std::string Chunk(const std::string& type, const std::string& data) {
  std::string body = type + data;
  const uLong crc =
      crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  return BE32(static_cast<uint32_t>(data.size())) + body + BE32(static_cast<uint32_t>(crc));
}

// An RGBA png of one colour (0xAARRGGBB).
std::string Png(uint32_t w, uint32_t h, uint32_t argb) {
  std::string raw;
  for (uint32_t y = 0; y < h; ++y) {
    // Each scanline starts with filter byte 0, meaning no filter, and is followed by the pixels
    // reordered from ARGB to RGBA.
    raw += '\0';
    for (uint32_t x = 0; x < w; ++x) {
      raw += static_cast<char>(argb >> 16);
      raw += static_cast<char>(argb >> 8);
      raw += static_cast<char>(argb);
      raw += static_cast<char>(argb >> 24);
    }
  }
  // compressBound is the worst-case size. The string is then cut down to the size compress
  // actually wrote.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(packedSize, '\0');
  compress(reinterpret_cast<Bytef*>(&packed[0]), &packedSize,
           reinterpret_cast<const Bytef*>(raw.data()), static_cast<uLong>(raw.size()));
  packed.resize(packedSize);
  // Bit depth 8 and colour type 6 (RGBA), with default compression and filter, and no interlace.
  std::string ihdr = BE32(w) + BE32(h) + std::string("\x08\x06\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", packed) +
         Chunk("IEND", "");
}

void Quad(ScreenVertex* v, float x, float y, float w, float h) {
  // Two triangles: top-left, top-right, bottom-right, then top-left, bottom-right, bottom-left.
  // They cover the texture from 0 to 1 in white with rhw 1.
  const float xs[6] = {x, x + w, x + w, x, x + w, x};
  const float ys[6] = {y, y, y + h, y, y + h, y + h};
  const float us[6] = {0, 1, 1, 0, 1, 0};
  const float vs[6] = {0, 0, 1, 0, 1, 1};
  for (int i = 0; i < 6; ++i) v[i] = ScreenVertex{xs[i], ys[i], 0, 1, 0xFFFFFFFF, us[i], vs[i]};
}

class Dx8GLTest : public DrawingGlobalsTest {};

TEST_F(Dx8GLTest, WindowDrawsASpriteAndATargetIntoAHalfSizeScreenshot) {
  // Skipped where no display can be opened.
  if (!platform::d3d8::DisplayAvailable()) GTEST_SKIP() << "no display";
  testing_support::TempDir dir;
  testing_support::ScopedWorkingFolder cwd(dir.path());
  std::filesystem::create_directories(dir.File("img"));
  dir.Write("img/sprite.png", Png(64, 64, 0xFF00FF00));
  res::ResMan::Instance().Reset();
  ForgetSurfaceFileTypes();

  WindowHandlerWin32 handler(1024, 768);
  ASSERT_TRUE(handler.CreateGameWindow("device test"));
  ASSERT_TRUE(handler.InitGraphics());
  Graphics* g = Graphics::Instance();
  ASSERT_TRUE(g->CreateDevice(1024, 768, false, 0));

  std::unique_ptr<Image> sprite = g->LoadTexture("img/sprite.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->GetWidth(), 64);
  ImageCache* target = Graphics::AcquireRenderTarget(256, 256, 32, __FILE__, "test", __LINE__);
  ASSERT_NE(target, nullptr);

  // Half size turns the 1024 x 768 back buffer into 512 x 384, so each checked point below is half
  // its back-buffer position.
  g->RequestScreenshot(dir.File("shot"), true);
  g->SetBilinearFilter(true);
  g->SetDefaultRenderStates();
  g->Clear(0xFF0000FF, 1.0f, 0, true, true, true);
  ASSERT_TRUE(g->BeginFrame());
  ScreenVertex v[6];
  // Into the target: red, with the sprite in its top-left quarter.
  ASSERT_TRUE(target->BeginRender());
  target->Clear(0xFFFF0000);
  g->SetTexture(0, sprite.get());
  Quad(v, 0, 0, 128, 128);
  g->DrawArray(v, 6, GPT_TRIANGLELIST);
  target->EndRender();
  // On the back buffer: the sprite at (100, 100), the target at (512, 256).
  g->SetDefaultRenderStates();
  g->SetTexture(0, sprite.get());
  Quad(v, 100, 100, 128, 128);
  g->DrawArray(v, 6, GPT_TRIANGLELIST);
  // Binding the target replaces the sprite on stage 0, so the last quad shows the target's
  // contents.
  target->Bind(0);
  Quad(v, 512, 256, 256, 256);
  g->DrawArray(v, 6, GPT_TRIANGLELIST);
  g->EndFrame();
  EXPECT_TRUE(g->Present());

  testing_support::BmpShot shot;
  ASSERT_TRUE(shot.Load(dir.File("shot.bmp")));
  EXPECT_EQ(shot.width, 512);
  EXPECT_EQ(shot.Rows(), 384);
  EXPECT_EQ(shot.At(10, 10), 0x0000FFu);    // cleared background
  // Back-buffer (164, 164) lies inside the sprite quad, which runs from 100 to 228.
  EXPECT_EQ(shot.At(82, 82), 0x00FF00u);    // the sprite
  // Back-buffer (544, 288) falls in the target's top-left quarter, where the sprite was drawn into
  // it.
  EXPECT_EQ(shot.At(272, 144), 0x00FF00u);  // the sprite inside the target
  // Back-buffer (720, 460) lies in the target but outside its sprite quarter, so the cleared red
  // shows.
  EXPECT_EQ(shot.At(360, 230), 0xFF0000u);  // the target's own red

  // The target, the sprite and the device are released before the globals are reset, so no image
  // outlives its device.
  Graphics::ReleaseRenderTarget(target);
  sprite.reset();
  g->Shutdown();
  DestroyGraphics();
  res::ResMan::Instance().Reset();
  ForgetSurfaceFileTypes();
}

}  // namespace
