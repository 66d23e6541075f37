// The framework touch scroll on a scripted clock and mouse: its bounds, drags and their
// speed samples, flings, the springs at the edges, the eased zoom and the lock.
#include "hom/story/hom_touch_scroll.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/game_clock.h"
#include "core/screen_metrics.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/room/hom_room_pool.h"
#include "ui/mouse_device.h"

namespace {

using hom::HOMTouchScroll;

class HOMTouchScrollTest : public ::testing::Test {
 protected:
  HOMTouchScrollTest() {
    SetScreenMetrics(1000, 500);  // threshold 3 / 500 = 0.006
    input::MouseDevice::Instance().Reset();
    GameClock::Instance().totalTime = 10.0f;
  }

  // One frame of dt seconds with the left button as given and the pointer at (x, y).
  void Frame(float dt, bool down, float x, float y) {
    GameClock::Instance().totalTime += dt;
    input::MouseDevice& mouse = input::MouseDevice::Instance();
    mouse.buttons[0].down = down;
    mouse.position = Vec2(x, y);
    scroll_.Update(dt);
  }

  HOMTouchScroll scroll_;
};

TEST_F(HOMTouchScrollTest, BoundsFollowTheZoomOverAOneScreenExtent) {
  EXPECT_FLOAT_EQ(scroll_.minZoom, 1.0f);
  EXPECT_FLOAT_EQ(scroll_.maxZoom, 2.0f);
  struct Case {
    float zoom;
    float bound;
  };
  for (const Case& c : {Case{1.0f, 0.0f}, Case{2.0f, 0.5f}, Case{1.25f, 0.2f}}) {
    scroll_.zoom = c.zoom;
    EXPECT_NEAR(scroll_.GetBounds().x, c.bound, 1e-6f) << c.zoom;
    EXPECT_NEAR(scroll_.GetBounds().y, c.bound, 1e-6f) << c.zoom;
  }
  scroll_.zoom = 1.000001f;
  EXPECT_FALSE(scroll_.IsZoomed());
  scroll_.zoom = 1.01f;
  EXPECT_TRUE(scroll_.IsZoomed());
}

TEST_F(HOMTouchScrollTest, AtZoomOneNothingDragsAndTheOffsetSpringsHome) {
  scroll_.position = Vec2(-0.3f, 0.4f);
  Frame(0.05f, true, 0.5f, 0.5f);
  Frame(0.05f, true, 0.1f, 0.1f);
  EXPECT_FALSE(scroll_.anchored);
  EXPECT_EQ(scroll_.sampleCount, 0);
  for (int i = 0; i < 200; ++i) Frame(0.05f, false, 0.1f, 0.1f);
  EXPECT_NEAR(scroll_.position.x, 0.0f, 1e-3f);
  EXPECT_NEAR(scroll_.position.y, 0.0f, 1e-3f);
}

TEST_F(HOMTouchScrollTest, ADragFollowsThePointerAtTheZoomAndSamplesOnlyWhenTimePassed) {
  scroll_.zoom = scroll_.targetZoom = 2.0f;
  scroll_.position = Vec2(0.2f, 0.2f);
  // The first frame of a drag anchors; no time since the last sample, so no sample.
  Frame(0.0f, true, 0.5f, 0.5f);
  EXPECT_TRUE(scroll_.anchored);
  EXPECT_EQ(scroll_.sampleCount, 0);
  EXPECT_TRUE(std::isfinite(scroll_.speedSamples[0]));
  // 0.1 of pointer is 0.05 of offset at zoom 2; the offset covers 13 * dt of the way.
  Frame(0.05f, true, 0.4f, 0.5f);
  EXPECT_NEAR(scroll_.position.x, 0.2f + 0.05f * 13.0f * 0.05f, 1e-5f);
  EXPECT_NEAR(scroll_.position.y, 0.2f, 1e-6f);
  EXPECT_EQ(scroll_.sampleCount, 1);
  EXPECT_NEAR(scroll_.speedSamples[0], 0.1f / 0.05f, 1e-3f);
  // A frame of a stopped clock takes no sample either.
  Frame(0.0f, true, 0.35f, 0.5f);
  EXPECT_EQ(scroll_.sampleCount, 1);

  // Past the start end the target is pulled halfway back: start 0, pointer moved 0.4 the
  // other way is -0.2 of offset, bent to -0.1.
  HOMTouchScroll edge;
  edge.zoom = edge.targetZoom = 2.0f;
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  mouse.buttons[0].down = true;
  mouse.position = Vec2(0.3f, 0.5f);
  edge.Update(0.0f);
  mouse.position = Vec2(0.7f, 0.5f);
  edge.Update(1.0f / 13.0f);  // the whole way in one frame
  EXPECT_NEAR(edge.position.x, -0.1f, 1e-5f);
}

TEST_F(HOMTouchScrollTest, ReleasesStopOrFlingByTheirSamples) {
  struct Case {
    const char* what;
    float moveX;   // pointer movement over one 0.1 s frame
    float dtMove;  // 0: moved within the press's own frame, no sample
    bool flings;
  };
  for (const Case& c :
       {Case{"short drag", 0.004f, 0.1f, false}, Case{"no samples", 0.3f, 0.0f, false},
        Case{"quick drag", -0.3f, 0.1f, true}}) {
    HOMTouchScroll s;
    s.zoom = s.targetZoom = 2.0f;
    s.position = Vec2(0.25f, 0.25f);
    input::MouseDevice& mouse = input::MouseDevice::Instance();
    mouse.buttons[0].down = true;
    mouse.position = Vec2(0.5f, 0.5f);
    s.Update(0.0f);
    GameClock::Instance().totalTime += c.dtMove;
    mouse.position = Vec2(0.5f + c.moveX, 0.5f);
    s.Update(c.dtMove);
    mouse.buttons[0].down = false;
    s.Update(0.02f);
    EXPECT_FALSE(s.anchored) << c.what;
    if (!c.flings) {
      EXPECT_FLOAT_EQ(s.velocity.x, 0.0f) << c.what;
      continue;
    }
    // Samples average 3, times 50 is 150, clamped to 100; the push is the last movement
    // against the pointer at zoom 2 (0.3 * 100 / 2 = 15), times the fling gain, for 0.02 s.
    const float expected = 15.0f * s.flingGain * 0.02f * std::exp(-0.02f / s.decayTime);
    EXPECT_NEAR(s.velocity.x, expected, 1e-3f) << c.what;
    EXPECT_GT(s.velocity.x, 0.0f);
  }
}

TEST_F(HOMTouchScrollTest, TheEdgeSpringSlowsTheViewAndLandsItOnTheEdge) {
  scroll_.zoom = scroll_.targetZoom = 2.0f;
  scroll_.position = Vec2(0.6f, 0.25f);  // 0.1 past the bound 0.5
  scroll_.velocity = Vec2(0.2f, 0.0f);
  Frame(0.1f, false, 0.5f, 0.5f);
  // Velocity integrated first, then the spring pulls 0.1 * dt * 5 back.
  const float moved = 0.6f + 0.2f * 0.1f;
  EXPECT_NEAR(scroll_.position.x, moved - (moved - 0.5f) * 0.1f * 5.0f, 1e-5f);
  EXPECT_LT(scroll_.velocity.x, 0.2f * std::exp(-0.1f / 0.7f) + 1e-6f);
  // Heading back in: 0.51 after this frame's move, and the next step would cross the
  // edge, so it lands on it.
  scroll_.position = Vec2(0.52f, 0.25f);
  scroll_.velocity = Vec2(-0.2f, 0.0f);
  Frame(0.05f, false, 0.5f, 0.5f);
  EXPECT_FLOAT_EQ(scroll_.position.x, 0.5f);
  EXPECT_FLOAT_EQ(scroll_.velocity.x, 0.0f);
}

TEST_F(HOMTouchScrollTest, TheZoomEasesTowardsItsTargetWithinTheLimits) {
  scroll_.targetZoom = 1.5f;
  Frame(0.01f, false, 0.5f, 0.5f);
  EXPECT_NEAR(scroll_.zoom, 1.0f + 0.5f * 0.1f, 1e-6f);
  scroll_.targetZoom = 3.0f;
  for (int i = 0; i < 50; ++i) Frame(0.05f, false, 0.5f, 0.5f);
  EXPECT_FLOAT_EQ(scroll_.zoom, 2.0f);
  scroll_.targetZoom = 0.5f;
  for (int i = 0; i < 50; ++i) Frame(0.05f, false, 0.5f, 0.5f);
  EXPECT_FLOAT_EQ(scroll_.zoom, 1.0f);
}

TEST_F(HOMTouchScrollTest, ALockResetsTheViewAndAResetForgetsTheDrag) {
  scroll_.zoom = scroll_.targetZoom = 2.0f;
  Frame(0.0f, true, 0.5f, 0.5f);
  Frame(0.05f, true, 0.3f, 0.5f);
  ASSERT_GT(scroll_.position.x, 0.0f);
  scroll_.SetLocked(true);
  Frame(0.05f, true, 0.1f, 0.5f);
  EXPECT_FLOAT_EQ(scroll_.position.x, 0.0f);
  EXPECT_FLOAT_EQ(scroll_.zoom, 1.0f);
  EXPECT_FALSE(scroll_.anchored);
  EXPECT_EQ(scroll_.sampleCount, 0);
  scroll_.SetLocked(false);
  scroll_.zoom = scroll_.targetZoom = 2.0f;
  Frame(0.05f, true, 0.1f, 0.5f);  // a fresh drag starts here
  EXPECT_NEAR(scroll_.anchorPointer.x, 0.1f, 1e-6f);
}

class ScrollSysOpt : public hom::HOMSysOpt {
 public:
  hom::HOMTouchScroll* CreateTouchScroll() override { return new HOMTouchScroll(); }
  bool UseTouchScroll() override { return use; }
  bool use = true;
};

TEST(HOMTouchScrollRoomTest, ARoomLoadResetsTheOneScrollWhileTheGameUsesIt) {
  ScrollSysOpt options;
  HOMTouchScroll* scroll = hom::GetTouchScroll();
  ASSERT_NE(scroll, nullptr);
  EXPECT_EQ(hom::GetTouchScroll(), scroll);
  for (bool use : {false, true}) {
    options.use = use;
    scroll->zoom = 2.0f;
    scroll->position = Vec2(0.3f, 0.1f);
    hom::HOMRoomPool::Instance().Loaded.Fire(nullptr);
    EXPECT_FLOAT_EQ(scroll->zoom, use ? 1.0f : 2.0f) << use;
    EXPECT_FLOAT_EQ(scroll->position.x, use ? 0.0f : 0.3f) << use;
  }
}

}  // namespace
