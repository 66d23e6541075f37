/*
 * Tests math::Scrolling through a View that reports fixed bounds and counts OnScrollStopped calls.
 * The cases cover edge-band mouse scrolling, letterbox correction for a wide window, animated
 * moves, clamping and Reset, followed by math::Counter and math::ScrubDetector. The mouse position
 * is global, so each test sets it through MouseDevice and the fixture's destructor puts it back at
 * the centre.
 */
#include "app/scrolling.h"

#include <gtest/gtest.h>

#include "shell/game_app.h"
#include "core/counter.h"
#include "ui/mouse_device.h"

namespace {

class View : public math::Scrolling {
 public:
  void GetScrollBounds(Vec2& lower, Vec2& extent) override {
    lower = lowerBound;
    // The default bounds of -10 to 10 are wide enough that no edge-band case here gets clamped.
    extent = extentBound;
  }
  void OnScrollStopped() override { ++stops; }

  Vec2 lowerBound{-10.0f, -10.0f};
  Vec2 extentBound{10.0f, 10.0f};
  int stops = 0;
};

class ScrollingTest : public ::testing::Test {
 protected:
  ~ScrollingTest() override { Mouse(0.5f, 0.5f); }
  static void Mouse(float x, float y) { input::MouseDevice::Instance().SetPosition(x, y); }
  View view_;
};

TEST_F(ScrollingTest, EdgeBandSpeedGrowsWithDepth) {
  struct Case {
    float mx, my;
    float dx, dy;  // per update of dt = 0.5 at scale 2
  };
  const Case cases[] = {
      {0.05f, 0.5f, -(0.1f - 0.05f) * 1.5f * 0.5f * 2, 0},
      {0.0f, 1.0f, -0.1f * 1.5f * 0.5f * 2, 0.1f * 1.5f * 0.5f * 2},
      {0.95f, 0.02f, (0.95f - 0.9f) * 1.5f * 0.5f * 2, -(0.1f - 0.02f) * 1.5f * 0.5f * 2},
      {0.1f, 0.9f, 0, 0},
      {0.9f, 0.1f, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mx << ", " << c.my);
    view_.position = Vec2(0, 0);
    view_.scale = 2.0f;
    Mouse(c.mx, c.my);
    view_.UpdateScrolling(0.5f);
    EXPECT_NEAR(view_.position.x, c.dx, 1e-6f);
    EXPECT_NEAR(view_.position.y, c.dy, 1e-6f);
    // moved is set only when the update changed the position.
    EXPECT_EQ(view_.moved, c.dx != 0 || c.dy != 0);
  }
}

class WideHandler : public WindowHandlerWin32 {
 public:
  WideHandler() : WindowHandlerWin32(1024, 768) {
    desktopWide = false;
    gameAreaWide = true;
  }
};

class NoSaveApp : public GameApp {
 public:
  explicit NoSaveApp(std::unique_ptr<WindowHandler> h) : GameApp(std::move(h)) {}
  std::string GetSaveFileName() override { return "unused.rms"; }
};

TEST_F(ScrollingTest, LetterboxCorrectionMapsTheGameAreaOfAWideWindow) {
  auto made = std::make_unique<WideHandler>();
  WideHandler* handler = made.get();
  NoSaveApp app(std::move(made));
  // Uncorrected, 0.15 lies outside the 0.1 band.
  Mouse(0.15f, 0.5f);  // inside the game area's left edge band once corrected
  view_.UpdateScrolling(1.0f);
  EXPECT_EQ(view_.position.x, 0.0f) << "wide layout off";

  app.SetWideLayout(true);
  view_.UpdateScrolling(1.0f);
  // Corrected, (0.15 - 0.125) × 4/3 ≈ 0.033 falls inside the band, so one second moves x by about
  // -(0.1 - 0.033) × 1.5 ≈ -0.1.
  float corrected = (0.15f - 0.12500001f) * 1.3333334f;
  EXPECT_NEAR(view_.position.x, -(0.1f - corrected) * 1.5f, 1e-6f);

  handler->desktopWide = true;  // the desktop itself is wide: no letter box
  view_.position = Vec2(0, 0);
  view_.UpdateScrolling(1.0f);
  EXPECT_EQ(view_.position.x, 0.0f);
}

// The move interpolates from start to target by the countdown's progress: 0.25 s of 1 s gives
// (0.5, 0.25). A step past the end lands exactly on target and sets remaining to -1.
// OnScrollStopped fires once, on the first update after the move with nothing moving, and not
// again.
TEST_F(ScrollingTest, AnimatedMoveLandsOnTargetThenStopsOnce) {
  view_.start = Vec2(0, 0);
  view_.target = Vec2(2, 1);
  view_.countdown.duration = 1.0f;
  view_.countdown.remaining = 1.0f;
  Mouse(0.0f, 0.0f);  // ignored while the move runs

  view_.UpdateScrolling(0.25f);
  EXPECT_NEAR(view_.position.x, 0.5f, 1e-6f);
  EXPECT_NEAR(view_.position.y, 0.25f, 1e-6f);
  view_.UpdateScrolling(0.8f);
  EXPECT_EQ(view_.position.x, 2.0f);
  EXPECT_EQ(view_.position.y, 1.0f);
  EXPECT_EQ(view_.countdown.remaining, -1.0f);
  EXPECT_EQ(view_.stops, 0);

  Mouse(0.5f, 0.5f);
  view_.UpdateScrolling(0.1f);  // falls back to the edge band: nothing moves
  EXPECT_EQ(view_.stops, 1);
  view_.UpdateScrolling(0.1f);
  EXPECT_EQ(view_.stops, 1);
}

TEST_F(ScrollingTest, BoundsClampAfterMovement) {
  view_.lowerBound = Vec2(0, 0);
  view_.extentBound = Vec2(1, 1);
  view_.position = Vec2(0.3f, 0.3f);
  Mouse(1.0f, 1.0f);
  view_.UpdateScrolling(0.1f);
  EXPECT_EQ(view_.position.x, 0.0f);  // one screen wide: pinned at the lower bound
  EXPECT_EQ(view_.position.y, 0.0f);

  // With scale 1, x is held to extent minus one screen (2 - 1 = 1) and y to the lower bound 0.
  // With scale 0, x is left unclamped.
  Vec2 p(5, -1);
  math::Scrolling::ClampPosition(p, Vec2(0, 0), Vec2(2, 2), 1.0f);
  EXPECT_EQ(p.x, 1.0f);
  EXPECT_EQ(p.y, 0.0f);
  Vec2 q(5, -1);
  math::Scrolling::ClampPosition(q, Vec2(0, 0), Vec2(2, 2), 0.0f);
  EXPECT_EQ(q.x, 5.0f);
}

TEST_F(ScrollingTest, ResetJumpsToTarget) {
  view_.target = Vec2(3, 4);
  view_.countdown.remaining = 0.5f;
  view_.Reset();
  EXPECT_EQ(view_.position.x, 3.0f);
  EXPECT_EQ(view_.countdown.remaining, -1.0f);
}

// Progress is 1 - remaining / duration, clamped to 0..1; for example, 1 - 0.2 / 0.8 = 0.75. A
// finishing Update leaves remaining at -0.00001, and Advance subtracts from it further.
TEST(CounterTest, ProgressAndClamps) {
  EXPECT_FLOAT_EQ(math::Counter(0.8f, 0.2f).GetProgress(), 0.75f);
  EXPECT_EQ(math::Counter(0.8f, 1.0f).GetProgress(), 0.0f);
  EXPECT_EQ(math::Counter(0.8f, -0.5f).GetProgress(), 1.0f);

  math::Counter c(1.0f, 0.0f);
  EXPECT_FALSE(c.IsFinished());
  c.Update(5.0f);
  EXPECT_TRUE(c.IsFinished());
  EXPECT_EQ(c.remaining, -0.00001f);
  c.Advance(5.0f);
  EXPECT_EQ(c.remaining, -0.00001f - 5.0f);
}

// Each AddPosition returns the current level. A short stroke reverses without being counted, and
// an Update past the timeout starts a new gesture at zero strokes.
TEST(ScrubDetectorTest, StrokesGradeByLength) {
  math::ScrubDetector scrub;
  scrub.Setup(2, 1.0f, 0.1f, 0.2f, 0.3f);
  bool reversed = true;
  EXPECT_EQ(scrub.AddPosition(Vec2(0, 0), &reversed), 0);
  EXPECT_FALSE(reversed);
  EXPECT_EQ(scrub.AddPosition(Vec2(0.1f, 0), &reversed), 0);   // sets the direction
  EXPECT_EQ(scrub.AddPosition(Vec2(0.25f, 0), &reversed), 0);  // same direction
  // Reversal points and the stroke each ends: 0.2 (t2), 0.1 (t1), 0.3 (t3).
  EXPECT_EQ(scrub.AddPosition(Vec2(0.2f, 0), &reversed), 0);
  EXPECT_TRUE(reversed);
  EXPECT_EQ(scrub.AddPosition(Vec2(0.3f, 0), &reversed), 2);
  EXPECT_EQ(scrub.AddPosition(Vec2(0.0f, 0), &reversed), 3);
  EXPECT_EQ(scrub.GetStrokeCount(), 3);

  // A short stroke reverses without counting.
  EXPECT_EQ(scrub.AddPosition(Vec2(0.05f, 0), &reversed), 3);
  EXPECT_TRUE(reversed);
  EXPECT_EQ(scrub.GetStrokeCount(), 3);

  scrub.Update(1.5f);  // timed out: a new gesture at the last point
  EXPECT_TRUE(scrub.IsActive());
  EXPECT_EQ(scrub.GetLevel(), 0);
  EXPECT_EQ(scrub.GetStrokeCount(), 0);
  scrub.Reset(nullptr);
  EXPECT_FALSE(scrub.IsActive());
}

}  // namespace
