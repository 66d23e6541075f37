/*
 * Tests the sliding panel, which moves a widget between a closed and an open position over a
 * timer. Each state change starts the motion from wherever the widget is. TestSlide sets the
 * positions and the timer duration directly, makes Setup do nothing, and snaps shut at
 * construction. The listener variant is also checked: a mouse release closes it unless it is
 * already closed.
 */
#include "ui/ui_sliding_panel.h"

#include <gtest/gtest.h>

#include "ui/mouse_device.h"
#include "ui/ui_widget.h"

namespace {

using ui::UIGenSlidingPanel;

// A template, so the plain and the listener panel share the same construction.
template <typename Base>
class TestSlide : public Base {
 public:
  explicit TestSlide(ui::UIWidget* w) {
    this->widget = w;
    this->closedPos = Vec2(0.0f, -0.4f);
    this->openPos = Vec2(0.0f, 0.0f);
    this->timer.duration = 0.5f;
    // Snap(false) places the widget at closedPos, y -0.4, and leaves the state closed, as the
    // first assertion in each test expects.
    this->Snap(false);
  }
  void Setup() override {}
};

TEST(SlidingPanelTest, CloseDuringOpeningTravelsBackFromWhereItWas) {
  ui::UIWidget w(nullptr, "Panel");
  TestSlide<UIGenSlidingPanel> slide(&w);
  EXPECT_FLOAT_EQ(-0.4f, w.position.y);
  slide.Open();
  // 0.125 of the 0.5 duration is a quarter, so y = -0.4 + 0.25 × 0.4 = -0.3.
  slide.Update(0.125f);  // a quarter of the way
  EXPECT_NEAR(-0.3f, w.position.y, 1e-5f);
  // Closing starts from -0.3 rather than from the open end. 0.0625 more moves it 0.05 back, to
  // -0.35. The next 0.0626 passes the 0.0625 that remain, so the panel ends closed at -0.4.
  slide.Close();
  EXPECT_EQ(UIGenSlidingPanel::kClosing, slide.state);
  slide.Update(0.0625f);
  EXPECT_NEAR(-0.35f, w.position.y, 1e-5f);
  slide.Update(0.0626f);
  EXPECT_EQ(UIGenSlidingPanel::kClosed, slide.state);
  EXPECT_FLOAT_EQ(-0.4f, w.position.y);
}

TEST(SlidingPanelTest, RepeatedRequestsAndSnapping) {
  ui::UIWidget w(nullptr, "Panel");
  TestSlide<UIGenSlidingPanel> slide(&w);
  slide.Close();  // already closed
  EXPECT_EQ(UIGenSlidingPanel::kClosed, slide.state);
  slide.Open();
  // 0.6 exceeds the 0.5 duration, so the panel is open.
  slide.Update(0.6f);
  EXPECT_EQ(UIGenSlidingPanel::kOpen, slide.state);
  slide.Open();  // already open
  EXPECT_EQ(UIGenSlidingPanel::kOpen, slide.state);
  slide.Close();
  slide.Update(0.1f);
  // Snapping open in mid-close jumps to openPos, sets the open state and finishes the timer.
  slide.Snap(true);
  EXPECT_EQ(UIGenSlidingPanel::kOpen, slide.state);
  EXPECT_FLOAT_EQ(0.0f, w.position.y);
  EXPECT_TRUE(slide.timer.IsFinished());
  // Without a widget the states still run.
  TestSlide<UIGenSlidingPanel> empty(nullptr);
  empty.Open();
  empty.Update(1.0f);
  EXPECT_EQ(UIGenSlidingPanel::kOpen, empty.state);
}

TEST(SlidingPanelTest, AnyReleaseClosesAListenerPanelThatIsNotClosed) {
  ui::UIWidget w(nullptr, "Panel");
  TestSlide<ui::UIListenerSlidingPanel> slide(&w);
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  const Vec2 saved = mouse.position;
  // A release while closed leaves the panel closed.
  mouse.OnButtonUp(1);  // closed: nothing
  EXPECT_EQ(UIGenSlidingPanel::kClosed, slide.state);
  slide.Open();
  slide.Update(0.1f);
  EXPECT_TRUE(slide.moving);
  // A down then an up while opening turns the state to closing.
  mouse.OnButtonDown(1);
  mouse.OnButtonUp(1);
  EXPECT_EQ(UIGenSlidingPanel::kClosing, slide.state);
  // The mouse singleton is reset and its position restored, so button state does not carry into
  // other tests.
  mouse.Reset();
  mouse.position = saved;
}

}  // namespace
