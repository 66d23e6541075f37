/*
 * Checks `UIAutoArrange` groups, which lay out a named set of widgets along one axis while
 * skipping hidden members. A group is registered by name with `Add`. Names are compared regardless
 * of case, and a repeat is rejected. The group is filled with `AddWidget`/`AddWidgets`, whose
 * `true` flag measures the members' span, and is then positioned by `Arrange`. The static calls
 * and `Instance().Find` reach the same groups. The fixture's panel holds three buttons whose
 * coordinates each case resets, because `Arrange` moves them.
 */
#include "ui/ui_auto_arrange.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui/ui_widget.h"

namespace {

using ui::UIAutoArrange;

// Three buttons 0.08 high at y 0.3, 0.4 and 0.5 (x 0.1, 0.2, 0.3 for the horizontal cases).
class AutoArrangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      // Button i sits at x = 0.1·(i+1), y = 0.3 + 0.1·i: (0.1, 0.3), (0.2, 0.4), (0.3, 0.5).
      auto* b = new ui::UIWidget(&panel_, "B" + std::to_string(i));
      ASSERT_TRUE(panel_.AddChild(b));
      b->Init(b->name, Vec2(0.1f * static_cast<float>(i + 1), 0.3f + 0.1f * static_cast<float>(i)),
              Vec2(0.08f, 0.08f));
      buttons_.push_back(b);
    }
  }
  ui::UIWidget panel_{nullptr, "Pause"};
  std::vector<ui::UIWidget*> buttons_;
};

// With the middle button hidden, the measured span runs from 0.3 to 0.58 and the two visible
// buttons keep a 0.1 pitch. Start puts them at 0.3/0.4 and End at 0.4/0.5. Spread leaves 0.3/0.5.
// Centre shifts by half of the spare 0.28 − 0.18 = 0.1, giving 0.35/0.45.
TEST_F(AutoArrangeTest, ModesPlaceTheVisibleMembers) {
  struct Case {
    int32_t mode;
    int32_t axis;
    float first, last;  // coordinates of the first and last button with the middle hidden
  } cases[] = {
      {UIAutoArrange::kCentre, UIAutoArrange::kVertical, 0.35f, 0.45f},
      {UIAutoArrange::kSpread, UIAutoArrange::kVertical, 0.3f, 0.5f},
      {UIAutoArrange::kStart, UIAutoArrange::kVertical, 0.3f, 0.4f},
      {UIAutoArrange::kEnd, UIAutoArrange::kVertical, 0.4f, 0.5f},
      {UIAutoArrange::kStart, UIAutoArrange::kHorizontal, 0.1f, 0.2f},
      {UIAutoArrange::kEnd, UIAutoArrange::kHorizontal, 0.2f, 0.3f},
  };
  int group = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(group);
    const std::string name = "group" + std::to_string(group++);
    for (int i = 0; i < 3; ++i) {
      // The previous case's `Arrange` moved the buttons, so their visibility and coordinates are
      // reset.
      buttons_[i]->Visible = true;
      buttons_[i]->SetPos(
          Vec2(0.1f * static_cast<float>(i + 1), 0.3f + 0.1f * static_cast<float>(i)));
    }
    // Each case uses a new name because `Add` rejects one already registered.
    ASSERT_TRUE(UIAutoArrange::Add(name, c.mode, c.axis));
    // Added out of order: measuring sorts them.
    UIAutoArrange::AddWidgets(name, {buttons_[2], buttons_[0], buttons_[1]}, true);
    // Hidden after measuring, so the span still covers all three buttons while `Arrange` skips
    // this one.
    buttons_[1]->Visible = false;
    UIAutoArrange::Arrange(name);
    auto coord = [&](int i) {
      return c.axis == UIAutoArrange::kVertical ? buttons_[i]->position.y : buttons_[i]->position.x;
    };
    EXPECT_NEAR(c.first, coord(0), 1e-5f);
    EXPECT_NEAR(c.last, coord(2), 1e-5f);
    // The other axis keeps the home coordinate.
    if (c.axis == UIAutoArrange::kVertical) {
      EXPECT_NEAR(0.3f, buttons_[2]->position.x, 1e-6f);
    }
  }
}

TEST_F(AutoArrangeTest, ASingleSpreadMemberIsCentredAndRepeatsAreIgnored) {
  ASSERT_TRUE(UIAutoArrange::Add("Spread", UIAutoArrange::kSpread, UIAutoArrange::kVertical));
  // Differs from "Spread" only in case, so it is refused and the group keeps `kSpread`.
  EXPECT_FALSE(UIAutoArrange::Add("spread", UIAutoArrange::kEnd, UIAutoArrange::kHorizontal));
  UIAutoArrange::AddWidget("Spread", buttons_[0], false);
  // The repeated widget, the null widget and the unknown group are all ignored, which leaves one
  // member.
  UIAutoArrange::AddWidget("Spread", buttons_[0], false);
  UIAutoArrange::AddWidget("Spread", nullptr, true);
  UIAutoArrange::AddWidget("Nobody", buttons_[1], true);
  // Lookup ignores case as well.
  UIAutoArrange::ArrangeInfo* info = UIAutoArrange::Instance().Find("SPREAD");
  ASSERT_NE(nullptr, info);
  EXPECT_EQ(UIAutoArrange::kSpread, info->mode);
  ASSERT_EQ(1u, info->objects.size());
  // Not measured yet: start = end = 0.
  EXPECT_EQ(0.0f, info->start);
  EXPECT_EQ(0.0f, info->end);
  UIAutoArrange::AddWidgets("Spread", {buttons_[1], buttons_[2]}, true);
  buttons_[0]->Visible = false;
  buttons_[2]->Visible = false;
  UIAutoArrange::Arrange("Spread");
  // The span 0.3..0.58 centres the one left: (0.3 + 0.58 - 0.08) / 2.
  EXPECT_NEAR(0.4f, buttons_[1]->position.y, 1e-5f);
  EXPECT_NEAR(0.3f, buttons_[0]->position.y, 1e-6f);  // hidden members stay
}

TEST_F(AutoArrangeTest, MembersGiveTheirScreenCoordinateAndGoBackHome) {
  // Each button's screen position moves by (0.2, 0.1) from its home.
  panel_.SetPos(Vec2(0.2f, 0.1f));  // the buttons move with the panel
  for (int32_t axis : {UIAutoArrange::kVertical, UIAutoArrange::kHorizontal}) {
    SCOPED_TRACE(axis);
    const std::string name = axis == UIAutoArrange::kVertical ? "HomeV" : "HomeH";
    const float offset = axis == UIAutoArrange::kVertical ? 0.1f : 0.2f;
    ASSERT_TRUE(UIAutoArrange::Add(name, UIAutoArrange::kStart, axis));
    UIAutoArrange::AddWidgets(name, {buttons_[0], buttons_[1], buttons_[2]}, true);
    // With the first button hidden, `kStart` moves the second button to the first one's home and
    // the third to the second's.
    buttons_[0]->Visible = false;
    UIAutoArrange::Arrange(name);
    const auto& members = UIAutoArrange::Instance().Find(name)->objects;
    ASSERT_EQ(3u, members.size());
    // The second button took the first one's place: its home coordinate stays relative to the
    // panel, its screen coordinate includes the panel's offset.
    EXPECT_NEAR(axis == UIAutoArrange::kVertical ? 0.4f : 0.2f, members[1]->GetHomeCoord(), 1e-6f);
    EXPECT_NEAR(axis == UIAutoArrange::kVertical ? 0.3f : 0.1f, members[0]->GetHomeCoord(), 1e-6f);
    EXPECT_NEAR(members[0]->GetHomeCoord() + offset, members[1]->GetScreenCoord(), 1e-6f);
    EXPECT_NEAR(members[1]->GetHomeCoord() + offset, members[2]->GetScreenCoord(), 1e-6f);
    // `Restore` puts every member back at its home, so the screen positions return to home plus
    // the panel offset.
    for (const auto& member : members) member->Restore();
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(0.2f + 0.1f * static_cast<float>(i + 1), buttons_[i]->position.x, 1e-6f) << i;
      EXPECT_NEAR(0.4f + 0.1f * static_cast<float>(i), buttons_[i]->position.y, 1e-6f) << i;
    }
    // Shown again so the horizontal pass starts with all three visible.
    buttons_[0]->Visible = true;
  }
}

}  // namespace
