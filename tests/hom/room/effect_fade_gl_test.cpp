// The fade-image effect on a real device (Xvfb with Mesa in CI): at half time the picture
// stands 1.25 times as large about the rectangle's centre, half transparent.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "hom/room/hom_effect.h"
#include "vfx/vfx_gl_fixture.h"

namespace {

class EffectFadeGLTest : public vfx_test::VfxGLTest {};

TEST_F(EffectFadeGLTest, FadeImageAtHalfTimeIsLargerAndHalfTransparent) {
  if (!Open("fade image test")) GTEST_SKIP() << "no display";
  WriteSolidPng("img/white.png", 32, 32, 0xFFFFFFFF);
  std::filesystem::create_directories(dir_->File("infos"));
  dir_->Write("infos/effects.lua",
              "Effects = { { Name = 'fade', Type = 'fadeimage', File = 'img/white.png',"
              " Duration = 2 } }");
  hom::HOMEffectFactory& factory = hom::HOMEffectFactory::Instance();
  hom::HOMEffect* fade =
      factory.Create("fade", Vec2(0.25f, 0.25f), Vec2(0.5f, 0.5f), true, 0, nullptr);
  ASSERT_NE(fade, nullptr);
  ASSERT_FALSE(fade->Done);
  factory.Update(1.0f);
  BeginFrame(0xFF000000);
  factory.RenderRoomLayer(Vec2(0, 0), 1.0f);
  factory.RenderTopLayer(Vec2(0, 0), 1.0f);
  ASSERT_TRUE(EndFrame());
  factory.DeleteAll();
  // Drawn from 0.1875 to 0.8125 of the screen on both axes.
  for (const Vec2 p : {Vec2(0.5f, 0.5f), Vec2(0.2f, 0.5f), Vec2(0.5f, 0.8f)}) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    const uint32_t rgb = At(p.x, p.y);
    // Half of white over black; a 16-bit back buffer rounds it to 123 or 132.
    for (const int shift : {0, 8, 16}) EXPECT_NEAR(vfx_test::ChannelOf(rgb, shift), 128, 9);
  }
  for (const Vec2 p : {Vec2(0.17f, 0.5f), Vec2(0.5f, 0.83f), Vec2(0.05f, 0.05f)}) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_EQ(At(p.x, p.y), 0u);
  }
}

}  // namespace
