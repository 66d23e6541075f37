#include "app/touch_scroll.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/options_test_app.h"
#include "core/screen_metrics.h"
#include "ui/mouse_device.h"

namespace {

using testing_support::OptionsTestApp;

class TouchScrollTest : public ::testing::Test {
 protected:
  TouchScrollTest() { SetScreenMetrics(1000, 500); }
  ~TouchScrollTest() override { input::MouseDevice::Instance().Reset(); }

  // The pointer where the drag target lands at p (zoom 1: the pointer moves opposite).
  void PointerFor(float startPointerX, float delta) {
    input::MouseDevice::Instance().position = Vec2(startPointerX - delta, 0.5f);
  }
  // Holds at the pointer for one frame (anchoring), then moves the pointer by -delta.
  void StartDrag(float delta, float dt = 0.05f) {
    input::MouseDevice::Instance().position = Vec2(0.5f, 0.5f);
    scroll_.held = true;
    scroll_.Update(0.0f);
    PointerFor(0.5f, delta);
    scroll_.Update(dt);
  }

  OptionsTestApp app_;
  TouchScroll scroll_;
};

TEST_F(TouchScrollTest, ADragCoversSixtyFivePercentAFrameAndBendsPastTheEnds) {
  scroll_.position = Vec2(1.0f, 1.0f);
  StartDrag(0.4f);
  EXPECT_NEAR(scroll_.position.x, 1.0f + 0.4f * 0.65f, 1e-5f);
  EXPECT_NEAR(scroll_.position.y, 1.0f, 1e-6f);
  EXPECT_FLOAT_EQ(scroll_.velocity.x, 0.0f);
  EXPECT_TRUE(scroll_.HasDragMoved());

  struct Case {
    float start;
    float delta;
    float bentTarget;
  };
  // Limit 5 - 1 = 4: 0.2 past either end bends to 0.1 past it.
  for (const Case& c : {Case{0.0f, -0.2f, -0.1f}, Case{4.0f, 0.2f, 4.1f}}) {
    TouchScroll s;
    input::MouseDevice::Instance().position = Vec2(0.5f, 0.5f);
    s.position = Vec2(c.start, 0.0f);
    s.held = true;
    s.Update(0.0f);
    input::MouseDevice::Instance().position = Vec2(0.5f - c.delta, 0.5f);
    s.Update(1.0f / 13.0f);  // one frame covers the whole distance
    EXPECT_NEAR(s.position.x, c.bentTarget, 1e-5f) << c.start;
  }
}

TEST_F(TouchScrollTest, AReleaseGlidesOnlyAfterMoreThanThreePixels) {
  struct Case {
    float pixels;  // vertical pixels between target and position at the release
    bool glides;
  };
  for (const Case& c : {Case{2.0f, false}, Case{4.0f, true}}) {
    TouchScroll s;
    s.position = Vec2(2.0f, 2.0f);
    input::MouseDevice::Instance().position = Vec2(0.5f, 0.5f);
    s.held = true;
    s.Update(0.0f);
    // The target moves; a zero frame time leaves the position where it was.
    input::MouseDevice::Instance().position = Vec2(0.5f - c.pixels / 500.0f, 0.5f);
    s.Update(0.0f);
    s.held = false;
    s.Update(0.01f);
    EXPECT_FALSE(s.anchored);
    if (c.glides) {
      // (p - position) x 50 x 6 x dt in the frame of the release, then the decay.
      const float expected = c.pixels / 500.0f * 300.0f * 0.01f * std::exp(-0.01f / 0.8f);
      EXPECT_NEAR(s.velocity.x, expected, 1e-5f);
      const float before = s.velocity.x;
      s.Update(0.55f);
      EXPECT_NEAR(s.velocity.x, before * std::exp(-0.55f / 0.8f), 1e-5f);
      EXPECT_GT(s.position.x, 2.0f);
    } else {
      EXPECT_FLOAT_EQ(s.velocity.x, 0.0f);
      EXPECT_FLOAT_EQ(s.position.x, 2.0f);
    }
  }
}

TEST_F(TouchScrollTest, OutOfRangeContentSpringsBackAndAReleaseThereDoesNotFling) {
  scroll_.contentSize = Vec2(1.0f, 1.0f);  // limits 0: every drag is bent
  EXPECT_FLOAT_EQ(scroll_.GetLimit().x, 0.0f);
  StartDrag(0.5f, 1.0f / 13.0f);
  EXPECT_NEAR(scroll_.position.x, 0.25f, 1e-5f);
  EXPECT_TRUE(scroll_.IsOutOfBounds());
  scroll_.held = false;
  scroll_.Update(0.01f);
  EXPECT_FLOAT_EQ(scroll_.velocity.x, 0.0f);
  // The spring pulls at 5 x min(1, overshoot) per second, closing in on the end.
  EXPECT_NEAR(scroll_.position.x, 0.25f - 0.25f * 0.01f * 5.0f, 1e-5f);
  for (int i = 0; i < 200; ++i) scroll_.Update(0.02f);
  EXPECT_NEAR(scroll_.position.x, 0.0f, 1e-4f);

  // Below the lower end it comes up to 0.
  scroll_.position = Vec2(-0.5f, 0.0f);
  for (int i = 0; i < 200; ++i) scroll_.Update(0.02f);
  EXPECT_NEAR(scroll_.position.x, 0.0f, 1e-4f);
  // A glide that would cross the end in this frame stops on it.
  scroll_.position = Vec2(-0.01f, 0.0f);
  scroll_.velocity = Vec2(0.4f, 0.0f);
  scroll_.Update(0.02f);
  EXPECT_FLOAT_EQ(scroll_.position.x, 0.0f);
  EXPECT_FLOAT_EQ(scroll_.velocity.x, 0.0f);
}

TEST_F(TouchScrollTest, TheZoomEasesInsideItsRangeAndSetsTheLimits) {
  scroll_.zoom = 0.4f;
  scroll_.targetZoom = 0.4f;
  EXPECT_NEAR(scroll_.GetLimit().x, 2.5f, 1e-5f);  // 5 - 1 / 0.4
  scroll_.targetZoom = 3.0f;
  scroll_.Update(0.05f);
  EXPECT_NEAR(scroll_.zoom, 0.4f + 2.6f * 0.5f, 1e-5f);
  for (int i = 0; i < 100; ++i) scroll_.Update(0.05f);
  EXPECT_FLOAT_EQ(scroll_.zoom, 2.0f);
  // While zooming the position follows the focus.
  scroll_.zooming = true;
  scroll_.zoomAnchor = Vec2(2.0f, 2.0f);
  scroll_.focusOffset = Vec2(0.5f, 0.25f);
  scroll_.Update(0.05f);
  EXPECT_NEAR(scroll_.position.x, 2.0f - 0.25f, 1e-5f);
  EXPECT_NEAR(scroll_.zoomedPosition.y, 2.0f - 0.125f, 1e-5f);
}

TEST_F(TouchScrollTest, LockingStopsEverythingAndLosingTheFocusEndsADragWithoutAFling) {
  scroll_.position = Vec2(1.0f, 1.0f);
  scroll_.velocity = Vec2(1.0f, 0.0f);
  scroll_.targetZoom = 2.0f;
  scroll_.SetLocked(true);
  scroll_.held = true;
  scroll_.Update(0.1f);
  EXPECT_FLOAT_EQ(scroll_.position.x, 1.0f);
  EXPECT_FLOAT_EQ(scroll_.zoom, 1.0f);
  EXPECT_FALSE(scroll_.held);
  EXPECT_FALSE(scroll_.IsMoving());
  scroll_.SetLocked(false);

  StartDrag(0.3f);
  ASSERT_TRUE(scroll_.anchored);
  const float at = scroll_.position.x;
  app_.Handler().active = false;
  scroll_.Update(0.05f);
  EXPECT_FALSE(scroll_.held);
  EXPECT_FALSE(scroll_.anchored);
  EXPECT_FLOAT_EQ(scroll_.velocity.x, 0.0f);
  EXPECT_FLOAT_EQ(scroll_.position.x, at);
  // A pointer outside a window counts the same; in full screen it does not.
  app_.Handler().active = true;
  app_.Handler().mouseInside = false;
  app_.Handler().fullScreen = true;
  scroll_.held = true;
  scroll_.Update(0.05f);
  EXPECT_TRUE(scroll_.anchored);
}

}  // namespace
