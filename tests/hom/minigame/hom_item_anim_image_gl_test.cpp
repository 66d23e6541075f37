// The image-change kinds and the swap flash drawn on a real device (Xvfb with Mesa in CI):
// a red old picture turning into a green new one over black, read back at set moments.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hom/minigame/hom_item_anim_image.h"
#include "hom/minigame/hom_item_anim_picswap.h"
#include "hom/room/hom_item.h"
#include "hom/room/item_fixture.h"
#include "vfx/vfx_gl_fixture.h"

namespace {

using vfx_test::ChannelOf;

// The item covers x 0.25..0.5 and y 0.25..0.58 of the screen.
class ImageAnimGLTest : public vfx_test::VfxGLTest {
 protected:
  bool Prepare(const char* title) {
    if (!Open(title)) return false;
    WriteSolidPng("img/red.png", 64, 64, 0xFFFF0000);
    WriteSolidPng("img/green.png", 64, 64, 0xFF00FF00);
    WriteSolidPng("img/white.png", 64, 64, 0xFFFFFFFF);
    item_ = std::make_unique<item_test::TestItem>(nullptr);
    item_->Init("tile", "img/red.png", 256, 192, 256, 256, 0, "");
    return true;
  }
  // Changes red to green and runs the change for the seconds, then draws it.
  void ChangeAndDraw(const char* kind, float seconds, bool flag = false) {
    anim_.reset(static_cast<hom::HOMItemAnimImage*>(
        hom::HOMItemAnimFactory::Instance().Create(kind, nullptr)));
    ASSERT_NE(anim_, nullptr);
    anim_->SetActive(true);
    item_->SetCustomData("img/red.png");
    ASSERT_TRUE(anim_->SetItemImageFlagged(item_.get(), "img/green.png", flag, 0, 0));
    ASSERT_EQ(anim_->changes.size(), 1u);
    anim_->Update(seconds);
    BeginFrame(0xFF000000);
    anim_->DrawTop(Vec2(0.0f, 0.0f), 1.0f);
    ASSERT_TRUE(EndFrame());
  }
  static bool IsRed(uint32_t rgb) { return ChannelOf(rgb, 16) > 200 && ChannelOf(rgb, 8) < 40; }
  static bool IsGreen(uint32_t rgb) {
    return ChannelOf(rgb, 8) > 200 && ChannelOf(rgb, 16) < 40;
  }
  static bool IsBlack(uint32_t rgb) { return (rgb & 0xFFFFFF) == 0; }

  std::unique_ptr<item_test::TestItem> item_;
  std::unique_ptr<hom::HOMItemAnimImage> anim_;
};

TEST_F(ImageAnimGLTest, FadeImageHalfwayShowsBothPicturesAtHalfOpacity) {
  if (!Prepare("fadeimage test")) GTEST_SKIP() << "no display";
  ChangeAndDraw("fadeimage", 0.15f);
  const uint32_t mid = At(0.375f, 0.4f);
  // Red at alpha 127 over black, then green at alpha 127 over that.
  EXPECT_NEAR(ChannelOf(mid, 16), 64, 12);
  EXPECT_NEAR(ChannelOf(mid, 8), 127, 12);
  EXPECT_TRUE(IsBlack(At(0.2f, 0.4f)));
}

TEST_F(ImageAnimGLTest, FlipImageHorizontalAtAQuarterShowsTheOldPictureHalfWide) {
  if (!Prepare("flipimage test")) GTEST_SKIP() << "no display";
  ChangeAndDraw("flipimage_h", 0.075f);
  EXPECT_TRUE(IsRed(At(0.375f, 0.4f)));
  EXPECT_TRUE(IsRed(At(0.32f, 0.3f)));
  EXPECT_TRUE(IsBlack(At(0.27f, 0.4f)));  // squeezed in from both sides
  EXPECT_TRUE(IsBlack(At(0.48f, 0.4f)));
  EXPECT_TRUE(IsRed(At(0.375f, 0.27f)));  // full height
}

TEST_F(ImageAnimGLTest, ScaleImageGrowsTheNewOrShrinksTheOldPicture) {
  if (!Prepare("scaleimage test")) GTEST_SKIP() << "no display";
  // Halfway, the scaled picture is two thirds of the item, centred.
  ChangeAndDraw("scaleimage", 0.15f, false);
  EXPECT_TRUE(IsGreen(At(0.375f, 0.4f)));
  EXPECT_TRUE(IsRed(At(0.26f, 0.4f)));
  ChangeAndDraw("scaleimage", 0.15f, true);
  EXPECT_TRUE(IsRed(At(0.375f, 0.4f)));
  EXPECT_TRUE(IsGreen(At(0.26f, 0.4f)));
}

TEST_F(ImageAnimGLTest, APlacedFlaggedPieceFlashesItsPicture) {
  if (!Prepare("picswaplock test")) GTEST_SKIP() << "no display";
  item_->SetCustomData("img/white.png");
  item_test::TestItem other(nullptr);
  other.Init("other", "img/red.png", 600, 192, 256, 256, 0, "");
  std::unique_ptr<hom::HOMItemAnimPicSwapLock> anim(static_cast<hom::HOMItemAnimPicSwapLock*>(
      hom::HOMItemAnimFactory::Instance().Create("picswaplock", nullptr)));
  const Vec2 here = item_->GetPosition(true);
  const Vec2 there = other.GetPosition(true);
  // Each goes back to its own place: only the flagged one flashes.
  ASSERT_TRUE(anim->SwapItems(item_.get(), &other, true, false, &here, &there, 0, 0));
  anim->Update(0.6f);
  ASSERT_EQ(anim->flashes.size(), 1u);
  BeginFrame(0xFF000000);
  anim->DrawTop(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_TRUE(EndFrame());
  const uint32_t mid = At(0.375f, 0.4f);  // white at three quarters over black
  EXPECT_NEAR(ChannelOf(mid, 16), 191, 12);
  EXPECT_NEAR(ChannelOf(mid, 0), 191, 12);
  anim->Update(1.01f);
  EXPECT_TRUE(anim->flashes.empty());
}

}  // namespace
