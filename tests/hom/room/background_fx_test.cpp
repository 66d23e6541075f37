// Background effects of overlays on an 800 x 600 windowed screen with a recording
// render-target pool and a stand-in game state whose drawing and zoom are recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "graphics/image_cache.h"
#include "hom/core/hom_overlay.h"
#include "hom/room/hom_background_fx.h"
#include "doubles/fake_scene_view.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "vfx/blur_capture.h"
#include "vfx/recording_targets.h"

namespace {

// An overlay that draws nothing; the effects get it as their overlay and read its position, scale
// and visible flag.
class BgTestOverlay : public hom::HOMOverlay {
 public:
  BgTestOverlay() : HOMOverlay("bg", nullptr) {}
  void Render(const Vec2&, float) override {}
};

// Also notes what held while the state's scene was drawn.
class BgSceneView : public test_doubles::FakeSceneView {
 public:
  // Notes the overlay's visibility and the bilinear setting during the draw, so a test can check
  // what the blur changed while it captured and whether it was restored afterward.
  void Draw() override {
    FakeSceneView::Draw();
    if (overlay) overlayVisibleWhileDrawn = overlay->visible;
    bilinearWhileDrawn = Graphics::Instance()->IsBilinear();
  }
  bool overlayVisibleWhileDrawn = true;
  bool bilinearWhileDrawn = false;
  hom::HOMOverlay* overlay = nullptr;
};

class BackgroundFxTest : public ::testing::Test {
 protected:
  // With an 800 x 600 screen, the shadow's x edges come out in pixels as fraction x 800. The two
  // images are registered so a shadow sprite can find its picture. The overlay spans x 0.2..0.6.
  BackgroundFxTest() {
    SetScreenMetrics(800, 600);
    graphics_.GivePool();
    graphics_.SetWindowed(true);
    graphics_.AddImage("ui_img/dropshadow.png", 64, 64);
    graphics_.AddImage("img/frame.png", 64, 64);
    stub_.overlay = &overlay_;
    overlay_.position = Vec2(0.2f, 0.3f);
    overlay_.scale = Vec2(0.4f, 0.3f);
  }

  std::unique_ptr<hom::HOMBackgroundFxBase> Make(const std::string& request) {
    return hom::HOMBackgroundFxKinds::Instance().Create(request, &overlay_);
  }
  std::unique_ptr<hom::HOMBackgroundBlur> MakeBlur(const std::string& request) {
    // The effect is released only when it is a blur. Otherwise fx deletes it on return and the
    // result is null.
    auto fx = Make(request);
    auto* blur = dynamic_cast<hom::HOMBackgroundBlur*>(fx.get());
    if (blur) fx.release();
    return std::unique_ptr<hom::HOMBackgroundBlur>(blur);
  }
  size_t UsedTargets() const { return graphics_.GetPool()->GetUsed().size(); }

  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_{dir_.path()};
  vfx_test::RecordingTargets graphics_;
  BgSceneView stub_;
  BgTestOverlay overlay_;
};

TEST_F(BackgroundFxTest, RequestsMakeTheirKind) {
  struct Case {
    const char* request;
    float grey;
    float downsample;
    float target;
    int passes;
  };
  // Names match in any letter case. The "_less" suffix cuts passes from 5 to 3, and "_more" halves
  // downsample from 0.25 to 0.125 and raises the target alpha from 0.67 to 0.85. The dark kinds
  // halve grey to 0.5.
  const Case blurs[] = {
      {"blur", 1.0f, 0.25f, 0.67f, 5},          {"BLUR_less", 1.0f, 0.25f, 0.67f, 3},
      {"blur_more", 1.0f, 0.125f, 0.85f, 5},    {"darkblur", 0.5f, 0.25f, 0.67f, 5},
      {"DarkBlur_Less", 0.5f, 0.25f, 0.67f, 3}, {"darkblur_more", 0.5f, 0.125f, 0.85f, 5},
  };
  for (const Case& c : blurs) {
    SCOPED_TRACE(c.request);
    auto blur = MakeBlur(c.request);
    ASSERT_NE(blur, nullptr);
    EXPECT_FLOAT_EQ(blur->GetGrey(), c.grey);
    EXPECT_FLOAT_EQ(blur->GetDownsample(), c.downsample);
    EXPECT_FLOAT_EQ(blur->GetTargetAlpha(), c.target);
    EXPECT_EQ(blur->GetPasses(), c.passes);
  }
  EXPECT_NE(dynamic_cast<hom::HOMBackgroundCache*>(Make("Cache").get()), nullptr);
  EXPECT_NE(dynamic_cast<hom::HOMBackgroundFadeToBlack*>(Make("fadetoblack").get()), nullptr);
  // The text in brackets is kept as the effect's params. An empty or unknown request makes
  // nothing.
  auto shadow = Make("shadow[img/frame.png]");
  ASSERT_NE(dynamic_cast<hom::HOMBackgroundShadow*>(shadow.get()), nullptr);
  EXPECT_EQ(shadow->params, "img/frame.png");
  EXPECT_EQ(Make(""), nullptr);
  EXPECT_EQ(Make("mist"), nullptr);

  auto makeFade = [](hom::HOMOverlay* o) -> std::unique_ptr<hom::HOMBackgroundFxBase> {
    return std::make_unique<hom::HOMBackgroundFadeToBlack>(o);
  };
  // Registering with false keeps the existing "cache" maker, so Make still gives a Cache; with
  // true the fade maker replaces it.
  hom::HOMBackgroundFxKinds::Instance().Register("cache", makeFade, false);
  EXPECT_NE(dynamic_cast<hom::HOMBackgroundCache*>(Make("cache").get()), nullptr);
  hom::HOMBackgroundFxKinds::Instance().Register("cache", makeFade, true);
  EXPECT_NE(dynamic_cast<hom::HOMBackgroundFadeToBlack*>(Make("cache").get()), nullptr);
}

TEST_F(BackgroundFxTest, BlurSkipsItsFirstUpdateThenCapturesTheStateSmall) {
  auto blur = MakeBlur("blur");
  blur->OnStart();
  // The first Update after OnStart only skips, capturing nothing and leaving alpha at 0.
  blur->Update(0.1f);
  EXPECT_EQ(blur->GetBlur(), nullptr);
  EXPECT_FLOAT_EQ(blur->GetAlpha(), 0.0f);
  blur->Update(0.1f);
  ASSERT_NE(blur->GetBlur(), nullptr);
  EXPECT_EQ(stub_.draws, 1);
  EXPECT_FALSE(stub_.overlayVisibleWhileDrawn);
  EXPECT_TRUE(stub_.bilinearWhileDrawn);
  EXPECT_TRUE(overlay_.visible);
  // The scene is drawn once at the downsample zoom 0.25, then the zoom goes back to 1.0. The
  // overlay was hidden while it was drawn and is visible again afterward.
  EXPECT_EQ(stub_.zooms, (std::vector<float>{0.25f, 1.0f}));
  // Alpha rises at 2 a second: one counted 0.1 s update gives 0.2.
  EXPECT_NEAR(blur->GetAlpha(), 0.2f, 1e-5f);
  // Later frames keep the blurred picture: the state is not drawn again.
  blur->Update(0.1f);
  EXPECT_EQ(stub_.draws, 1);
  EXPECT_TRUE(blur->KeepsSceneDrawn());
  EXPECT_TRUE(blur->DrawnWhileAnimating());
}

TEST_F(BackgroundFxTest, ANewBlurTakesOverAtTheOldOnesAlphaAndHandsBackWhenDeleted) {
  auto first = MakeBlur("blur");
  first->OnStart();
  first->Update(0.01f);
  // The first 0.01 s update is skipped, then 0.15 s x 2 gives 0.3.
  first->Update(0.15f);
  ASSERT_NEAR(first->GetAlpha(), 0.3f, 1e-5f);

  auto second = MakeBlur("darkblur");
  second->OnStart();
  second->Update(0.01f);
  second->Update(0.01f);
  EXPECT_TRUE(first->IsSuppressed());
  // The second blur starts from the first one's 0.3 and adds 0.01 x 2, giving 0.32, while the
  // first is suppressed.
  EXPECT_NEAR(second->GetAlpha(), 0.32f, 1e-5f);
  // A hidden blur neither fades nor draws.
  first->Update(0.1f);
  EXPECT_NEAR(first->GetAlpha(), 0.3f, 1e-5f);
  graphics_.draws.clear();
  first->Draw(nullptr, 1.0f);
  EXPECT_TRUE(graphics_.draws.empty());
  for (int i = 0; i < 100; ++i) second->Update(0.01f);
  // 100 x 0.01 s adds 2 in all, but alpha stops at the 0.67 target.
  EXPECT_FLOAT_EQ(second->GetAlpha(), 0.67f);

  // One of two: gone at once; the older one shows again.
  second->OnStop();
  EXPECT_TRUE(second->done);
  second.reset();
  EXPECT_FALSE(first->IsSuppressed());

  // The only one: fades out at three units a second.
  first->OnStop();
  // The only blur does not end on OnStop; it fades at 3 a second. After 0.05 s, 0.3 - 0.15 = 0.15.
  // The next 0.06 s would go below zero, so alpha stops at 0 and the blur is done.
  EXPECT_FALSE(first->done);
  first->Update(0.05f);
  EXPECT_NEAR(first->GetAlpha(), 0.15f, 1e-5f);
  EXPECT_FALSE(first->done);
  first->Update(0.06f);
  EXPECT_TRUE(first->done);
  EXPECT_FLOAT_EQ(first->GetAlpha(), 0.0f);
}

TEST_F(BackgroundFxTest, ABlurStoppedAtAlphaZeroIsDoneAtItsFirstRealUpdate) {
  auto blur = MakeBlur("blur");
  blur->OnStart();
  blur->OnStop();
  // Even after OnStop, the first Update is still the skipped one; the second finds alpha at 0 and
  // ends.
  blur->Update(0.01f);
  EXPECT_FALSE(blur->done);
  blur->Update(0.01f);
  EXPECT_TRUE(blur->done);
}

TEST_F(BackgroundFxTest, BlurWithoutAStateCapturesNothing) {
  stub_.hasScene = false;
  auto blur = MakeBlur("blur");
  blur->OnStart();
  blur->Update(0.01f);
  blur->Update(0.01f);
  // With no scene a blur object is still made, but nothing is drawn into it, and it is left marked
  // to refresh.
  ASSERT_NE(blur->GetBlur(), nullptr);
  EXPECT_EQ(stub_.draws, 0);
  EXPECT_TRUE(blur->GetBlur()->NeedsRefresh());
}

TEST_F(BackgroundFxTest, CacheDrawsOnlyARestoredPictureAndGivesItBack) {
  auto cache = Make("cache");
  cache->OnStart();
  ASSERT_EQ(UsedTargets(), 1u);
  auto* target = static_cast<vfx_test::RecordingTarget*>(graphics_.GetPool()->GetUsed()[0]);
  EXPECT_EQ(target->width, 1024);
  EXPECT_EQ(target->height, 1024);

  // While the target cannot restore its picture, the cache draws nothing and keeps the scene drawn
  // behind it.
  target->restoreResult = false;
  cache->Draw(nullptr, 1.0f);
  EXPECT_TRUE(graphics_.draws.empty());
  EXPECT_TRUE(cache->KeepsSceneDrawn());
  EXPECT_FALSE(cache->DrawnWhileAnimating());

  target->restoreResult = true;
  const Vec2 offset(0.1f, 0.0f);
  cache->Draw(&offset, 1.0f);
  ASSERT_EQ(graphics_.draws.size(), 1u);
  EXPECT_EQ(graphics_.drawTargets[0], target);
  float lo = 1e9f;
  float maxV = 0.0f;
  for (const ScreenVertex& v : graphics_.draws[0].vertices) {
    lo = std::min(lo, v.x);
    maxV = std::max(maxV, v.v);
  }
  // An offset of 0.1 moves the left edge to 0.1 x 800 = 80 pixels.
  EXPECT_NEAR(lo, 80.0f, 1.0f);
  EXPECT_NEAR(maxV, 0.75f, 1e-5f);
  EXPECT_FALSE(cache->KeepsSceneDrawn());
  EXPECT_TRUE(cache->DrawnWhileAnimating());
  // The failed draw and the successful one each tried a restore; once restored, a later draw does
  // not restore again.
  EXPECT_EQ(target->restores, 2);
  cache->Draw(nullptr, 1.0f);
  EXPECT_EQ(target->restores, 2);

  // OnStop ends the cache at once and returns its target to the pool.
  cache->OnStop();
  EXPECT_TRUE(cache->done);
  EXPECT_EQ(UsedTargets(), 0u);

  // Deleted without closing: the target still goes back.
  auto dropped = Make("cache");
  dropped->OnStart();
  EXPECT_EQ(UsedTargets(), 1u);
  dropped.reset();
  EXPECT_EQ(UsedTargets(), 0u);
}

TEST_F(BackgroundFxTest, FadeToBlackHidesTheSceneOnceAlmostOpaque) {
  auto fade = Make("fadetoblack");
  auto* black = static_cast<hom::HOMBackgroundFadeToBlack*>(fade.get());
  fade->OnStart();
  // 0.5 s and then 0.97 s in all still keep the scene drawn; at 0.995 s the fade is close enough
  // to opaque that the scene is no longer drawn.
  fade->Update(0.5f);
  EXPECT_TRUE(fade->KeepsSceneDrawn());
  fade->Update(0.47f);
  EXPECT_TRUE(fade->KeepsSceneDrawn());
  fade->Update(0.025f);
  EXPECT_FALSE(fade->KeepsSceneDrawn());
  fade->Update(1.0f);
  EXPECT_FLOAT_EQ(black->GetAlpha(), 1.0f);

  fade->Draw(nullptr, 1.0f);
  ASSERT_EQ(graphics_.draws.size(), 1u);
  // The black cover is untextured, with an opaque black vertex colour.
  EXPECT_EQ(graphics_.draws[0].texture, nullptr);
  EXPECT_EQ(graphics_.draws[0].vertices[0].color, 0xFF000000u);

  fade->OnStop();
  // Fading out at 3 a second, 0.2 s takes alpha from 1.0 to 0.4. The next 0.2 s would pass zero,
  // so the fade ends.
  fade->Update(0.2f);
  EXPECT_NEAR(black->GetAlpha(), 0.4f, 1e-5f);
  EXPECT_FALSE(fade->done);
  fade->Update(0.2f);
  EXPECT_TRUE(fade->done);
}

TEST_F(BackgroundFxTest, ShadowLiesUnderTheOverlayFromItsPicture) {
  struct Case {
    const char* request;
    const char* picture;
  };
  for (const Case& c :
       {Case{"shadow", "ui_img/dropshadow.png"}, Case{"shadow[img/frame.png]", "img/frame.png"}}) {
    SCOPED_TRACE(c.request);
    auto fx = Make(c.request);
    auto* shadow = static_cast<hom::HOMBackgroundShadow*>(fx.get());
    fx->OnStart();
    ASSERT_NE(shadow->GetSprite().image, nullptr);
    EXPECT_EQ(shadow->GetSprite().image->name, c.picture);
    graphics_.draws.clear();
    fx->Draw(nullptr, 1.0f);
    ASSERT_EQ(graphics_.draws.size(), 1u);
    float lo = 1e9f;
    float hi = -1e9f;
    for (const ScreenVertex& v : graphics_.draws[0].vertices) {
      lo = std::min(lo, v.x);
      hi = std::max(hi, v.x);
    }
    // 0.025 to the left of the overlay, 0.075 beyond its right edge.
    EXPECT_NEAR(lo, 0.175f * 800.0f, 1.0f);
    EXPECT_NEAR(hi, 0.675f * 800.0f, 1.0f);
    fx->OnStop();
    EXPECT_TRUE(fx->done);
  }
}

}  // namespace
