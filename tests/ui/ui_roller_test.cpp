/*
 * Checks the roller: how SetCurrent chooses target, direction and step count from Dir, how Tick
 * spreads the steps over the duration, clamping and empty rollers, the Load and Save round trip,
 * and clones. Most rollers are built in code by Make, which adds n entries named d0.png, d1.png
 * and so on, sets Dir and puts the roller at rest on its starting index; one test loads a roller
 * from a panel table instead.
 */
#include "ui/ui_roller.h"

#include <gtest/gtest.h>

#include "panel_table_fixture.h"

namespace {

using ui::UIRollerWidget;

class RollerTest : public PanelTableTest {
 protected:
  // A roller of n entries in code.
  static std::unique_ptr<UIRollerWidget> Make(int32_t n, int32_t dir, int32_t current) {
    auto r = std::make_unique<UIRollerWidget>(nullptr, "Roller");
    r->Init("Roller", Vec2(0.1f, 0.1f), Vec2(0.1f, 0.1f));
    for (int32_t i = 0; i < n; ++i) r->AddEntry("d" + std::to_string(i) + ".png");
    r->Dir = dir;
    // The true flag sets current at once, so the roller starts at rest there.
    r->SetCurrent(current, true);
    return r;
  }
};

TEST_F(RollerTest, StepsAndDirectionFollowDir) {
  struct Case {
    int32_t dir, from, to, steps, direction;
  } cases[] = {
      {0, 9, 1, 2, 1},                     // the short way forward, through 0
      {0, 1, 9, 2, -1},                    // the short way backward
      {1, 3, 2, 9, 1},                     // always forward: wraps through 0
      {-1, 2, 3, 9, -1}, {0, 0, 5, 5, 1},  // a tie goes forward
  };
  // With ten entries, 9 to 1 forward passes 0 in 2 steps where backward would take 8; with Dir 1,
  // 3 to 2 must go forward through 0 in 9 steps.
  for (const Case& c : cases) {
    auto r = Make(10, c.dir, c.from);
    r->SetCurrent(c.to, false);
    EXPECT_EQ(c.direction, r->direction) << c.dir << " " << c.from << "->" << c.to;
    // StepsTo counts along the given direction, wrapping over the entry count.
    EXPECT_EQ(c.steps, r->StepsTo(c.to, r->direction)) << c.dir << " " << c.from << "->" << c.to;
    EXPECT_EQ(c.to, r->target);
  }
}

TEST_F(RollerTest, EachStepTakesDurationOverTheStepsLeft) {
  auto r = Make(10, 1, 0);
  r->SetCurrent(5, false);
  const float dt = 0.001f;
  float elapsed = 0.0f;
  std::vector<float> stepTimes;
  int32_t last = r->current;
  while (r->IsRolling() && elapsed < 10.0f) {
    r->Tick(dt);
    elapsed += dt;
    if (r->current != last) {
      stepTimes.push_back(elapsed);
      last = r->current;
    }
  }
  ASSERT_EQ(5u, stepTimes.size());
  // With a 1-second duration each step lasts the duration over the steps still to go: 1/5 with
  // five left, then 1/4, 1/3, 1/2 and 1, so the roll slows to its end and lasts about 2.28 s.
  const float expected[5] = {1.0f / 5, 1.0f / 5 + 1.0f / 4, 1.0f / 5 + 1.0f / 4 + 1.0f / 3,
                             1.0f / 5 + 1.0f / 4 + 1.0f / 3 + 0.5f,
                             1.0f / 5 + 1.0f / 4 + 1.0f / 3 + 0.5f + 1.0f};
  // Five ticks of slack, since a step ends between 1 ms ticks.
  for (int i = 0; i < 5; ++i) EXPECT_NEAR(expected[i], stepTimes[i], 5 * dt) << i;
  EXPECT_EQ(5, r->current);
  // Arriving clears target to -1 and direction to 0.
  EXPECT_EQ(-1, r->target);
  EXPECT_EQ(0, r->direction);
}

TEST_F(RollerTest, SetCurrentClampsAndIgnoresAnEmptyRoller) {
  auto r = Make(10, 1, 0);
  r->SetCurrent(42, true);
  EXPECT_EQ(9, r->current);
  auto empty = Make(0, 1, 3);
  // With no entries, current stays -1 whatever index is given, no target is set and Render draws
  // nothing.
  EXPECT_EQ(-1, empty->current);
  empty->SetCurrent(2, false);
  EXPECT_EQ(-1, empty->target);
  EXPECT_FALSE(empty->Render(false));
}

TEST_F(RollerTest, GivenItsOwnIndexWhileRollingItStopsInsteadOfFreezing) {
  auto r = Make(10, 1, 0);
  r->SetCurrent(3, false);
  r->Tick(0.1f);  // part of the first step
  EXPECT_TRUE(r->IsRolling());
  // current is still 0 here, so the roller is asked to stop where it stands; later ticks must not
  // move it.
  r->SetCurrent(r->current, false);
  EXPECT_FALSE(r->IsRolling());
  EXPECT_EQ(0, r->current);
  for (int i = 0; i < 10; ++i) r->Tick(0.5f);
  EXPECT_EQ(0, r->current);
}

TEST_F(RollerTest, LoadClampsCurrentAndSaveEscapesEntries) {
  auto r = Build<UIRollerWidget>(
      "{ Type = 'roller', Name = 'R', Current = 15, Duration = 0.5, Dir = 0, "
      "Entries = {'a0', 'a1', 7, 'a2', 'a3', 'a4', 'a5', 'a6', 'a7', 'a8', 'q\"x'} }");
  ASSERT_NE(nullptr, r);
  // Only strings become entries: the 7 is skipped, leaving ten, so Current 15 clamps to index 9.
  EXPECT_EQ(10, r->EntryCount());  // the number is skipped
  EXPECT_EQ(9, r->current);
  EXPECT_EQ(0.5f, r->stepTimer.duration);
  const std::string text = Saved(*r);
  // The quote in q"x is saved with a backslash, so the written Lua loads back below.
  EXPECT_NE(std::string::npos, text.find("\"q\\\"x\","));
  // What was written loads again.
  EXPECT_EQ(0, state_->DoBuffer(text.data(), text.size(), "saved")) << state_->LastError();
  LuaPlus::LuaObject again = script::GetGlobal(state_, "Panel");
  std::unique_ptr<ui::UIWidget> back(
      ui::UIManager::Instance().CreateWidgetFromTable(again, nullptr));
  auto* roller = dynamic_cast<UIRollerWidget*>(back.get());
  ASSERT_NE(nullptr, roller);
  ASSERT_EQ(10, roller->EntryCount());
  EXPECT_EQ("q\"x", roller->entries[9]->imageName);
}

TEST_F(RollerTest, AnEntrylessCloneDrawsAndStepsNothing) {
  gfx_.AddImage("d0.png", 10, 10);
  gfx_.AddImage("d1.png", 10, 10);
  auto r = Make(2, 1, 0);
  r->SetCurrent(1, false);
  std::unique_ptr<ui::UIWidget> copy(r->Clone());
  auto* clone = dynamic_cast<UIRollerWidget*>(copy.get());
  ASSERT_NE(nullptr, clone);
  // The clone keeps target 1 but has no entries, so Tick leaves current at 0 and Render draws
  // nothing.
  EXPECT_EQ(1, clone->target);
  clone->Tick(5.0f);
  EXPECT_EQ(0, clone->current);
  EXPECT_FALSE(clone->Render(false));
  EXPECT_TRUE(gfx_.draws.empty());
  // The original draws two clipped entries mid-roll.
  r->Tick(0.5f);
  r->Render(false);
  EXPECT_EQ((std::vector<std::string>{"d0.png", "d1.png"}), DrawnNames());
}

}  // namespace
