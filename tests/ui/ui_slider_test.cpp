/*
 * Tests the horizontal and vertical sliders: clamping, taking the value from a point along the
 * axis, following the cursor while pressed, release events, loading and saving through tables,
 * cloning, and passing presses to child widgets. A free function bound as the event delegate
 * records each event id and the slider's value into one static list. The fixture clears that list
 * in each SetUp. It also saves the shared mouse device's position and restores it in TearDown,
 * because the follow test moves the cursor and Tick reads it.
 */
#include "ui/ui_slider.h"

#include <gtest/gtest.h>

#include <vector>

#include "panel_table_fixture.h"
#include "ui/mouse_device.h"

namespace {

using ui::UISlider;
using ui::UIVerSlider;

// A function-local static, so the plain recording function can reach it without any state of its
// own; it lives across tests and is emptied by SetUp.
std::vector<std::pair<int32_t, float>>& SliderEvents() {
  static std::vector<std::pair<int32_t, float>> events;
  return events;
}

// Records -1 when the widget is neither slider type; each cast is tried in turn and the last match
// sets the value.
void RecordSliderEvent(int32_t id, ui::UIWidget* w) {
  float value = -1.0f;
  if (auto* s = dynamic_cast<UISlider*>(w)) value = s->value;
  if (auto* v = dynamic_cast<UIVerSlider*>(w)) value = v->value;
  SliderEvents().push_back({id, value});
}

class SliderTest : public PanelTableTest {
 protected:
  void SetUp() override {
    PanelTableTest::SetUp();
    SliderEvents().clear();
    savedMouse_ = input::MouseDevice::Instance().position;
  }
  void TearDown() override {
    input::MouseDevice::Instance().position = savedMouse_;
    PanelTableTest::TearDown();
  }
  // Binds one recorder to both the change and the release event, so the order of the two kinds
  // shows in a single list.
  template <typename T>
  static void Listen(T& w) {
    ui::EventDelegate d;
    d.BindFunction(&RecordSliderEvent);
    w.SetEventDelegate(ui::kEventSliderChange, d);
    w.SetEventDelegate(ui::kEventLmbRelease, d);
  }
  Vec2 savedMouse_;
};

TEST_F(SliderTest, ValuesAreClampedAndComeFromThePointAlongTheAxis) {
  UISlider h(nullptr, "H");
  h.Init("H", Vec2(0.2f, 0.1f), Vec2(0.4f, 0.05f));
  h.SetValue(-0.5f);
  EXPECT_EQ(0.0f, h.value);
  h.SetValue(1.5f);
  EXPECT_EQ(1.0f, h.value);
  // The slider runs from x 0.2 for a width of 0.4, so x 0.3 gives (0.3 - 0.2) / 0.4 = 0.25; y
  // plays no part.
  h.SetValueFromPoint(Vec2(0.3f, 0.12f));
  EXPECT_NEAR(0.25f, h.value, 1e-6f);

  UIVerSlider v(nullptr, "V");
  v.Init("V", Vec2(0.1f, 0.2f), Vec2(0.05f, 0.4f));
  // Vertical values grow downwards: the top at y 0.2 gives 0 and the bottom at 0.2 + 0.4 = 0.6
  // gives 1.
  v.SetValueFromPoint(Vec2(0.12f, 0.2f));
  EXPECT_EQ(0.0f, v.value);  // top edge
  v.SetValueFromPoint(Vec2(0.12f, 0.6f));
  EXPECT_NEAR(1.0f, v.value, 1e-6f);  // bottom edge

  // No extent along the axis: the value stays as it was.
  UISlider flat(nullptr, "F");
  // A zero width along the axis would make the division undefined; the test asserts the earlier
  // value 0.4 survives.
  flat.Init("F", Vec2(0.2f, 0.1f), Vec2(0.0f, 0.05f));
  flat.SetValue(0.4f);
  flat.SetValueFromPoint(Vec2(0.5f, 0.1f));
  EXPECT_EQ(0.4f, flat.value);
  UIVerSlider thin(nullptr, "T");
  thin.Init("T", Vec2(0.2f, 0.1f), Vec2(0.05f, 0.0f));
  thin.SetValue(0.6f);
  // A vertical slider of zero height reports the held press as not taken and keeps 0.6.
  EXPECT_FALSE(thin.OnButtonHeld(Vec2(0.22f, 0.1f), 0));
  EXPECT_EQ(0.6f, thin.value);
}

TEST_F(SliderTest, APressedSliderFollowsTheCursorOutsideOnlyWithFollowWhileDown) {
  for (bool follow : {true, false}) {
    SCOPED_TRACE(follow);
    SliderEvents().clear();
    UISlider s(nullptr, "S");
    s.Init("S", Vec2(0.2f, 0.1f), Vec2(0.4f, 0.05f));
    s.FollowWhileDown = follow;
    Listen(s);
    // The press at x 0.4 maps to (0.4 - 0.2) / 0.4 = 0.5, and the held call adds the first change
    // event.
    s.OnButtonDown(Vec2(0.4f, 0.12f), 0);
    EXPECT_TRUE(s.pressed);
    s.OnButtonHeld(Vec2(0.4f, 0.12f), 0);
    EXPECT_NEAR(0.5f, s.value, 1e-6f);
    // Far to the left of the slider.
    input::MouseDevice::Instance().position = Vec2(0.01f, 0.5f);
    // The cursor at x 0.01 lies before the slider's start at 0.2. With following on, the two ticks
    // add two events, the last a change at the clamped 0. With it off, only the held event is
    // there and the value stays 0.5.
    s.Tick(0.016f);
    s.Tick(0.016f);
    if (follow) {
      ASSERT_EQ(3u, SliderEvents().size());
      EXPECT_EQ(ui::kEventSliderChange, SliderEvents()[2].first);
      EXPECT_EQ(0.0f, SliderEvents()[2].second);
    } else {
      EXPECT_EQ(1u, SliderEvents().size());
      EXPECT_NEAR(0.5f, s.value, 1e-6f);
    }
  }
}

TEST_F(SliderTest, AnyReleaseRaisesLmbReleaseAndEndsThePress) {
  UISlider s(nullptr, "S");
  s.Init("S", Vec2(0.2f, 0.1f), Vec2(0.4f, 0.05f));
  Listen(s);
  // The press began elsewhere.
  s.OnButtonUp(Vec2(0.3f, 0.12f), 0);
  ASSERT_EQ(1u, SliderEvents().size());
  EXPECT_EQ(ui::kEventLmbRelease, SliderEvents()[0].first);
  s.OnButtonDown(Vec2(0.3f, 0.12f), 0);
  // The release is far outside the slider and still clears the pressed flag.
  s.OnButtonUp(Vec2(0.9f, 0.9f), 0);
  EXPECT_FALSE(s.pressed);
}

TEST_F(SliderTest, TableKeysLoadAndSave) {
  // A 20-pixel-wide thumb image; with the fixture's screen width this becomes an icon width of
  // 0.02.
  gfx_.AddImage("thumb.png", 20, 10);
  auto s = Build<UISlider>(
      "{ Type = 'slider', Name = 'S', Size = {0.4, 0.05}, SliderIcon = 'thumb.png', "
      "SliderValue = 0.75, FollowWhileDown = false }");
  ASSERT_NE(nullptr, s);
  EXPECT_EQ(0.75f, s->value);
  EXPECT_FALSE(s->FollowWhileDown);
  EXPECT_NEAR(0.02f, s->iconSize.x, 1e-6f);  // 20 of 1000 pixels
  // The saved table names the icon and its size, while the false FollowWhileDown flag is left out
  // of the text.
  const std::string text = Saved(*s);
  EXPECT_NE(std::string::npos, text.find("SliderIcon = \"thumb.png\""));
  EXPECT_NE(std::string::npos, text.find("SliderSize"));
  EXPECT_EQ(std::string::npos, text.find("FollowWhileDown"));
  std::unique_ptr<ui::UIWidget> copy(s->Clone());
  auto* clone = dynamic_cast<UISlider*>(copy.get());
  ASSERT_NE(nullptr, clone);
  EXPECT_EQ(0.75f, clone->value);
  EXPECT_TRUE(clone->FollowWhileDown);
  // SliderValue 2 is clamped to 1 on load, and the type string 'verslider' yields the vertical
  // slider type.
  auto v = Build<UIVerSlider>("{ Type = 'verslider', Name = 'V', SliderValue = 2 }");
  ASSERT_NE(nullptr, v);
  EXPECT_EQ(1.0f, v->value);
  EXPECT_EQ(ui::kTypeVerSlider, v->GetType());
}

// A child that takes every press it is offered, as a button laid on a slider would.
class TakingChild : public ui::UIWidget {
 public:
  using ui::UIWidget::UIWidget;
  // Each handler counts its call and returns true, so the parent slider sees every press as taken
  // by the child.
  bool OnButtonDown(const Vec2&, int32_t) override {
    ++downs;
    return true;
  }
  bool OnButtonUp(const Vec2&, int32_t) override {
    ++ups;
    return true;
  }
  bool OnButtonHeld(const Vec2&, int32_t) override {
    ++helds;
    return true;
  }
  bool OnDrag(const Vec2&, const Vec2&) override {
    ++drags;
    return true;
  }
  int downs = 0, ups = 0, helds = 0, drags = 0;
};

TEST_F(SliderTest, AVerticalSliderFollowsDragsAndDropsStartedOnIt) {
  UIVerSlider v(nullptr, "V");
  v.Init("V", Vec2(0.1f, 0.2f), Vec2(0.05f, 0.4f));
  Listen(v);
  // The drag began at (0.5, 0.5), outside the slider, so it is refused and no event is recorded.
  EXPECT_FALSE(v.OnDrag(Vec2(0.5f, 0.5f), Vec2(0.12f, 0.3f)));  // started elsewhere
  EXPECT_TRUE(SliderEvents().empty());
  // The drag began inside; the current y 0.3 gives (0.3 - 0.2) / 0.4 = 0.25 and one change event.
  v.OnDrag(Vec2(0.12f, 0.25f), Vec2(0.12f, 0.3f));
  EXPECT_NEAR(0.25f, v.value, 1e-6f);
  ASSERT_EQ(1u, SliderEvents().size());
  EXPECT_EQ(ui::kEventSliderChange, SliderEvents()[0].first);
  // Dropped below its end: the value stops at the bottom and the release is raised.
  v.OnDrop(Vec2(0.12f, 0.25f), Vec2(0.12f, 0.9f), nullptr);
  EXPECT_EQ(1.0f, v.value);
  ASSERT_EQ(3u, SliderEvents().size());
  EXPECT_EQ(ui::kEventLmbRelease, SliderEvents()[2].first);
  // An inactive slider refuses drags and its value stays at 1.
  v.Active = false;
  EXPECT_FALSE(v.OnDrag(Vec2(0.12f, 0.25f), Vec2(0.12f, 0.2f)));
  EXPECT_EQ(1.0f, v.value);
}

TEST_F(SliderTest, SlidersHandTheirPressesOnToTheirChildren) {
  UISlider s(nullptr, "S");
  s.Init("S", Vec2(0.2f, 0.1f), Vec2(0.4f, 0.05f));
  auto* child = new TakingChild(&s, "knob");
  s.AddChild(child);
  // Every handler returns true because the child takes the press. OnDrop reaches the child as one
  // OnDrag, as the counts show.
  EXPECT_TRUE(s.OnButtonDown(Vec2(0.3f, 0.12f), 0));
  EXPECT_TRUE(s.OnButtonHeld(Vec2(0.3f, 0.12f), 0));
  EXPECT_TRUE(s.OnButtonUp(Vec2(0.3f, 0.12f), 0));
  EXPECT_TRUE(s.OnDrop(Vec2(0.3f, 0.12f), Vec2(0.4f, 0.12f), nullptr));
  EXPECT_EQ(1, child->downs);
  EXPECT_EQ(1, child->helds);
  EXPECT_EQ(1, child->ups);
  EXPECT_EQ(1, child->drags);

  UIVerSlider v(nullptr, "V");
  v.Init("V", Vec2(0.1f, 0.2f), Vec2(0.05f, 0.4f));
  auto* knob = new TakingChild(&v, "knob");
  v.AddChild(knob);
  // The child takes the held press and the drag, yet the slider still moves: y 0.5 gives (0.5 -
  // 0.2) / 0.4 = 0.75.
  EXPECT_TRUE(v.OnButtonHeld(Vec2(0.12f, 0.4f), 0));
  EXPECT_TRUE(v.OnDrag(Vec2(0.12f, 0.4f), Vec2(0.12f, 0.5f)));
  EXPECT_EQ(1, knob->helds);
  EXPECT_EQ(1, knob->drags);
  EXPECT_NEAR(0.75f, v.value, 1e-6f);
}

TEST_F(SliderTest, AVerticalSliderSavesAndCopiesItsValue) {
  // The vertical slider's saved text keeps SliderValue, and its clone carries both the value and
  // the icon size.
  gfx_.AddImage("thumb.png", 20, 10);
  auto v = Build<UIVerSlider>(
      "{ Type = 'verslider', Name = 'V', Size = {0.05, 0.4}, SliderIcon = 'thumb.png', "
      "SliderValue = 0.4 }");
  ASSERT_NE(nullptr, v);
  const std::string text = Saved(*v);
  EXPECT_NE(std::string::npos, text.find("SliderIcon = \"thumb.png\"")) << text;
  EXPECT_NE(std::string::npos, text.find("SliderValue")) << text;
  std::unique_ptr<ui::UIWidget> copy(v->Clone());
  auto* clone = dynamic_cast<UIVerSlider*>(copy.get());
  ASSERT_NE(nullptr, clone);
  EXPECT_NEAR(0.4f, clone->value, 1e-6f);
  EXPECT_NEAR(v->iconSize.x, clone->iconSize.x, 1e-6f);
}

}  // namespace
