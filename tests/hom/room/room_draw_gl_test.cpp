// The room drawn on a real device (Xvfb with Mesa in CI): layers back to front, and the
// two-pass capture that leaves an opaque alpha wherever an opaque layer lies underneath.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "hom/room/hom_room.h"
#include "vfx/vfx_gl_fixture.h"

namespace {

class RoomDrawGLTest : public vfx_test::VfxGLTest {
 protected:
  // A room whose red back layer fills the screen and whose half-transparent green layer,
  // listed first, covers the middle.
  void LoadRoom(hom::HOMRoom& room) {
    WriteSolidPng("img/back.png", 64, 64, 0xFFFF0000);
    WriteSolidPng("img/front.png", 64, 64, 0x8000FF00);
    std::filesystem::create_directories(dir_->File("infos"));
    dir_->Write("infos/room.lua", "Room = {{Name = 'gl', File = 'img/gl.lua'}}");
    dir_->Write("img/gl.lua", R"(Layers = {
      {Name = 'front', Image = 'front.png', X = 256, Y = 192, Width = 512, Height = 384,
       LayerID = 0},
      {Name = 'back', Image = 'back.png', X = 0, Y = 0, Width = 1024, Height = 768,
       LayerID = 10},
    })");
    ASSERT_TRUE(room.Load("gl"));
  }

  static void ScreenQuad(ScreenVertex* v, float vMax) {
    const float xs[6] = {0, 1024, 1024, 0, 1024, 0};
    const float ys[6] = {0, 0, 768, 0, 768, 768};
    const float us[6] = {0, 1, 1, 0, 1, 0};
    const float vs[6] = {0, 0, vMax, 0, vMax, vMax};
    for (int i = 0; i < 6; ++i) {
      v[i] = ScreenVertex{xs[i], ys[i], 0, 1, 0xFFFFFFFF, us[i], vs[i]};
    }
  }

  // The room drawn into a target cleared to transparent, then the target over blue.
  uint32_t CapturedMiddle(hom::HOMRoom& room, bool captureAlpha) {
    ImageCache* target = Graphics::AcquireRenderTarget(1024, 1024, 32, __FILE__, "test", __LINE__);
    EXPECT_NE(target, nullptr);
    if (!target) return 0;
    BeginFrame(0xFF0000FF);
    EXPECT_TRUE(target->BeginRender());
    target->Clear(0x00000000);
    room.CaptureAlpha = captureAlpha;
    room.Draw(Vec2(0.0f, 0.0f), 1.0f);
    room.CaptureAlpha = false;
    target->EndRender();
    g_->SetDefaultRenderStates();
    target->Bind(0);
    ScreenVertex v[6];
    ScreenQuad(v, 768.0f / 1024.0f);
    g_->DrawArray(v, 6, GPT_TRIANGLELIST);
    EXPECT_TRUE(EndFrame());
    Graphics::ReleaseRenderTarget(target);
    return At(0.5f, 0.5f);
  }
};

TEST_F(RoomDrawGLTest, LayersAreDrawnBackToFront) {
  if (!Open("room draw test")) GTEST_SKIP() << "no display";
  hom::HOMRoom room;
  LoadRoom(room);
  BeginFrame(0xFF000000);
  room.Draw(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_TRUE(EndFrame());
  const uint32_t corner = At(0.1f, 0.1f);
  EXPECT_GT(vfx_test::ChannelOf(corner, 16), 200);
  EXPECT_LT(vfx_test::ChannelOf(corner, 8), 30);
  // Half green over the red layer.
  const uint32_t middle = At(0.5f, 0.5f);
  EXPECT_NEAR(vfx_test::ChannelOf(middle, 16), 128, 12);
  EXPECT_NEAR(vfx_test::ChannelOf(middle, 8), 128, 12);
}

TEST_F(RoomDrawGLTest, AlphaCaptureKeepsTheCoverageOfTheOpaqueLayerBeneath) {
  if (!Open("room capture test")) GTEST_SKIP() << "no display";
  hom::HOMRoom room;
  LoadRoom(room);
  // One pass blends the half-transparent layer's alpha into the target's: blue shows through.
  const uint32_t plain = CapturedMiddle(room, false);
  EXPECT_GT(vfx_test::ChannelOf(plain, 0), 40);
  // The alpha pass draws front to back, so the opaque back layer has the last word.
  const uint32_t captured = CapturedMiddle(room, true);
  EXPECT_LT(vfx_test::ChannelOf(captured, 0), 20);
  EXPECT_NEAR(vfx_test::ChannelOf(captured, 16), 128, 12);
  EXPECT_NEAR(vfx_test::ChannelOf(captured, 8), 128, 12);
}

}  // namespace
