// Overlay open and close animations made through the overlay's own animation calls, on an
// 800 x 600 screen with a recording render-target pool.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/screen_metrics.h"
#include "hom/core/hom_overlay.h"
#include "hom/room/hom_overlay_anim.h"
#include "doubles/fake_scene_view.h"
#include "hom/state/hom_framework_content.h"
#include "ui/ui_manager.h"
#include "vfx/recording_targets.h"

namespace {

// Draws one quad of its own and notes whether an animation was capturing it then.
class AnimTestOverlay : public hom::HOMOverlay {
 public:
  AnimTestOverlay() : HOMOverlay("anim", nullptr) {}
  // Counts every render, and separately those made while the running transition animation has its
  // capture flag up, so a test can tell a render into a capture from a plain render.
  void Render(const Vec2&, float) override {
    ++renders;
    auto* anim = dynamic_cast<hom::HOMOverlayAnimBase*>(transitionAnim.get());
    if (anim && anim->capturing) ++capturedRenders;
  }
  int renders = 0;
  int capturedRenders = 0;
};

// Lets a test reset the recording pool so that no render target can be had; with that, openings
// appear at once and closings finish at once.
class AnimTargets : public vfx_test::RecordingTargets {
 public:
  void DropPool() { pool_.reset(); }
};

// The 800 x 600 screen fixes the numbers the draw tests check. A half-size quad at the midpoint
// starts at 200 px, and the largest u of a capture is 800/1024.
class OverlayAnimTest : public ::testing::Test {
 protected:
  OverlayAnimTest() {
    SetScreenMetrics(800, 600);
    graphics_.GivePool();
    hom::HOMContent::Register(&hom::FrameworkContent());
  }

  // Null when no animation runs or the running one is not an HOMOverlayAnimBase.
  hom::HOMOverlayAnimBase* Anim() {
    return dynamic_cast<hom::HOMOverlayAnimBase*>(overlay_.transitionAnim.get());
  }
  // Runs the overlay's animation until the overlay deletes it; the seconds it took.
  float RunOut(float dt = 0.01f) {
    // The time is steps times dt, so it overshoots the true duration by up to one step; callers
    // allow 0.003 s for this.
    float t = 0.0f;
    // The cap of 100000 steps stops a test from hanging on an animation that never ends; at dt
    // 0.001 that is 100 s.
    for (int i = 0; i < 100000 && overlay_.transitionAnim; ++i) {
      overlay_.UpdateAnims(dt);
      t += dt;
    }
    return t;
  }
  // Advances the running animation to its midpoint.
  void ToMidpoint() {
    // One update of half the duration; for a default zoomfadein of 0.5 s that is 0.25 s.
    const float half = Anim()->timer.duration * 0.5f;
    overlay_.UpdateAnims(half);
  }

  AnimTargets graphics_;
  test_doubles::FakeSceneView scene_;
  AnimTestOverlay overlay_;
};

// A bracketed number sets the duration, and a number that does not parse or is negative leaves the
// kind's default. Names match in any case. An empty name, a bare bracket or an unknown kind makes
// no animation and leaves inTransition false.
TEST_F(OverlayAnimTest, RequestsMakeTheirKindWithTheirDuration) {
  struct Case {
    const char* request;
    bool made;
    float seconds;
  };
  const Case cases[] = {
      {"zoomfadein[2]", true, 2.0f},
      {"zoomfadein", true, 0.5f},
      {"zoomfadein[abc]", true, 0.5f},
      {"zoomfadein[-1]", true, 0.5f},
      {"ZoomIn", true, 0.5f},
      {"FADEOUT[1.5]", true, 1.5f},
      {"statefadein", true, 1.0f},
      {"crossfadein", true, 1.0f},
      {"fastcrossfadein", true, 0.01f},
      {"", false, 0.0f},
      {"[2]", false, 0.0f},
      {"spin", false, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    overlay_.StartTransitionAnim(c.request);
    EXPECT_EQ(overlay_.transitionAnim != nullptr, c.made);
    EXPECT_EQ(overlay_.inTransition, c.made);
    if (!c.made) continue;
    EXPECT_FLOAT_EQ(Anim()->timer.duration, c.seconds);
    // With 0.001 s steps, a 2 s animation takes about 2000 updates to be deleted.
    EXPECT_NEAR(RunOut(0.001f), c.seconds, 0.003f);
  }
}

// Zoom kinds are at half size at the midpoint and fade kinds at half alpha. A pure zoom keeps
// alpha 1 and a pure fade keeps size 1.
TEST_F(OverlayAnimTest, ZoomAndFadeAtTheMidpoint) {
  struct Case {
    const char* request;
    float size;
    float alpha;
  };
  // Half size is centred: (0.5, 0.5) - half of it.
  const Case cases[] = {{"zoomfadein", 0.5f, 0.5f}, {"zoomfadeout", 0.5f, 0.5f},
                        {"zoomin", 0.5f, 1.0f},     {"zoomout", 0.5f, 1.0f},
                        {"fadein", 1.0f, 0.5f},     {"fadeout", 1.0f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    overlay_.StartTransitionAnim(c.request);
    ToMidpoint();
    auto* zoom = dynamic_cast<hom::HOMOverlayZoomFade*>(Anim());
    ASSERT_NE(zoom, nullptr);
    Vec2 position;
    Vec2 size;
    float alpha = 0.0f;
    const Vec2 offset(0.0f, 0.0f);
    zoom->GetPlacement(&offset, 1.0f, &position, &size, &alpha);
    EXPECT_NEAR(size.x, c.size, 1e-4f);
    EXPECT_NEAR(size.y, c.size, 1e-4f);
    // For size 0.5 the quad starts at 0.5 - 0.25 = 0.25.
    EXPECT_NEAR(position.x, 0.5f - 0.5f * c.size, 1e-4f);
    EXPECT_NEAR(alpha, c.alpha, 1e-4f);
  }
}

TEST_F(OverlayAnimTest, ZoomFadeInDrawsTheOverlaysLivePictureInItsPlace) {
  overlay_.StartTransitionAnim("zoomfadein");
  ToMidpoint();
  // The picture is redrawn at every update, with the capture flag up.
  EXPECT_EQ(overlay_.renders, 2);
  EXPECT_EQ(overlay_.capturedRenders, 2);
  graphics_.draws.clear();
  // Drawing during the animation shows the captured picture as one quad and does not call Render
  // again.
  hom::DrawOverlayWithAnim(&overlay_, Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(overlay_.renders, 2);
  ASSERT_EQ(graphics_.draws.size(), 1u);
  float lo = 1e9f;
  float maxU = 0.0f;
  for (const ScreenVertex& v : graphics_.draws[0].vertices) {
    lo = std::min(lo, v.x);
    maxU = std::max(maxU, v.u);
  }
  // The half-size picture is centred on 800 px: (800 - 400) / 2 = 200.
  EXPECT_NEAR(lo, 200.0f, 1.0f);
  EXPECT_NEAR(maxU, 800.0f / 1024.0f, 1e-4f);
  // The top byte of the colour is alpha; 127 is half of 255 at the midpoint.
  EXPECT_NEAR(static_cast<double>(graphics_.draws[0].vertices[0].color >> 24), 127.0, 1.0);
  RunOut();
  hom::DrawOverlayWithAnim(&overlay_, Vec2(0.0f, 0.0f), 1.0f);
  // Once the animation is deleted, drawing calls Render directly, and that render is not captured.
  EXPECT_EQ(overlay_.renders, overlay_.capturedRenders + 1);
}

TEST_F(OverlayAnimTest, ClosingAnimationsFinishTheOverlay) {
  struct Case {
    const char* request;
    bool closes;
  };
  const Case cases[] = {
      {"zoomfadein", false},  {"zoomfadeout", true},      {"fadein", false},
      {"fadeout", true},      {"zoomin", false},          {"zoomout", true},
      {"statefadein", false}, {"statefadeout", true},     {"crossfadein", false},
      {"crossfadeout", true}, {"fastcrossfadein", false}, {"fastcrossfadeout", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    // The same overlay serves every case, so the flag is cleared before each one.
    overlay_.closed = false;
    overlay_.StartTransitionAnim(c.request);
    RunOut();
    EXPECT_EQ(overlay_.closed, c.closes);
  }
}

TEST_F(OverlayAnimTest, ClosingCrossfadeEndsAtItsFirstUpdateDrawingTheOverlayItself) {
  overlay_.StartTransitionAnim("crossfadeout");
  // Start and the first update ran inside StartTransitionAnim.
  EXPECT_TRUE(overlay_.closed);
  // A negative remaining time means the animation ran out during StartTransitionAnim itself; the
  // next update deletes it.
  EXPECT_LT(Anim()->GetRemaining(), 0.0f);
  overlay_.UpdateAnims(0.01f);
  EXPECT_EQ(overlay_.transitionAnim, nullptr);
}

// After FinishTransition, what is left runs at triple speed. For crossfadein 1 s is left, giving
// 1/3 s. For zoomfadein[2] after 1 s, 1 s is also left, again giving 1/3 s.
TEST_F(OverlayAnimTest, HurryingRunsTheRestThreeTimesAsFast) {
  overlay_.StartTransitionAnim("crossfadein");
  overlay_.FinishTransition();
  EXPECT_NEAR(RunOut(0.001f), 1.0f / 3.0f, 0.003f);

  overlay_.StartTransitionAnim("zoomfadein[2]");
  overlay_.UpdateAnims(1.0f);
  overlay_.FinishTransition();
  EXPECT_NEAR(RunOut(0.001f), 1.0f / 3.0f, 0.003f);
}

TEST_F(OverlayAnimTest, WithoutATargetOpeningsAppearAndClosingsFinishAtOnce) {
  graphics_.DropPool();
  for (const char* request : {"zoomfadein", "statefadein", "crossfadein"}) {
    SCOPED_TRACE(request);
    overlay_.StartTransitionAnim(request);
    // With no target, a single update deletes the opening animation.
    overlay_.UpdateAnims(0.01f);
    EXPECT_EQ(overlay_.transitionAnim, nullptr);
    EXPECT_FALSE(overlay_.closed);
  }
  for (const char* request : {"zoomout", "statefadeout"}) {
    SCOPED_TRACE(request);
    overlay_.closed = false;
    overlay_.StartTransitionAnim(request);
    // With no target, the closing happens inside StartTransitionAnim.
    EXPECT_TRUE(overlay_.closed);
  }
}

// Starting this animation draws the scene once in whole for the capture and hides the interface.
TEST_F(OverlayAnimTest, StateFadeInHidesTheInterfaceUntilItIsDeleted) {
  ui::UIManager& ui = ui::UIManager::Instance();
  ui.visible = true;
  overlay_.StartTransitionAnim("statefadein");
  EXPECT_EQ(scene_.wholeDraws, 1);
  EXPECT_FALSE(ui.visible);
  ToMidpoint();
  graphics_.draws.clear();
  // The offset of 0.3 and zoom of 2 are passed, yet the quad spans the whole 800 px screen.
  hom::DrawOverlayWithAnim(&overlay_, Vec2(0.3f, 0.3f), 2.0f);
  ASSERT_EQ(graphics_.draws.size(), 1u);
  // The whole screen, whatever the overlay's offset and zoom.
  float lo = 1e9f;
  float hi = -1e9f;
  for (const ScreenVertex& v : graphics_.draws[0].vertices) {
    lo = std::min(lo, v.x);
    hi = std::max(hi, v.x);
  }
  EXPECT_NEAR(lo, 0.0f, 1.0f);
  EXPECT_NEAR(hi, 800.0f, 1.0f);
  EXPECT_NEAR(static_cast<double>(graphics_.draws[0].vertices[0].color >> 24), 127.0, 1.0);
  RunOut();
  EXPECT_TRUE(ui.visible);

  overlay_.StartTransitionAnim("statefadeout");
  // A state fade-out leaves the interface visible.
  EXPECT_TRUE(ui.visible);
}

TEST_F(OverlayAnimTest, CrossfadeInCapturesTheScreenWithoutTheOverlay) {
  overlay_.StartTransitionAnim("crossfadein");
  auto* fade = dynamic_cast<hom::HOMOverlayCrossfade*>(Anim());
  ASSERT_NE(fade, nullptr);
  EXPECT_EQ(scene_.wholeDraws, 1);
  EXPECT_TRUE(overlay_.visible);
  // Two captures are taken at the start, one of the screen without the overlay and one of the
  // overlay; both come from the pool.
  ASSERT_NE(fade->GetStateCapture(), nullptr);
  ASSERT_NE(fade->GetOverlayCapture(), nullptr);
  ToMidpoint();
  graphics_.draws.clear();
  graphics_.drawTargets.clear();
  hom::DrawOverlayWithAnim(&overlay_, Vec2(0.0f, 0.0f), 1.0f);
  // The screen capture is drawn first at full white, then the overlay capture at half alpha on
  // top.
  ASSERT_EQ(graphics_.draws.size(), 2u);
  EXPECT_EQ(graphics_.drawTargets[0], fade->GetStateCapture());
  EXPECT_EQ(graphics_.draws[0].vertices[0].color, 0xFFFFFFFFu);
  EXPECT_EQ(graphics_.drawTargets[1], fade->GetOverlayCapture());
  EXPECT_NEAR(static_cast<double>(graphics_.draws[1].vertices[0].color >> 24), 127.0, 1.0);
}

TEST_F(OverlayAnimTest, TargetsGoBackToThePoolWithTheAnimation) {
  overlay_.StartTransitionAnim("crossfadein");
  // The two captures stay taken from the pool until the animation is deleted.
  EXPECT_EQ(graphics_.GetPool()->GetUsed().size(), 2u);
  RunOut();
  EXPECT_TRUE(graphics_.GetPool()->GetUsed().empty());
}

}  // namespace
