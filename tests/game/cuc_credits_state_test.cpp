// The credits screen over a small panel and script: line styles and fonts, the slots' start
// times a fifteenth of the period apart, lines reused in a loop, and a missing script.
#include "game/screens/cuc_credits_state.h"

#include <gtest/gtest.h>

#include <string>

#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/ui_widget.h"

namespace {

std::string CreditsPanel() {
  std::string s = R"(Panel = { Name = "credits", Size = { 1, 1 }, Children = {)";
  for (int k = 0; k < CucCreditsState::kSlotCount; ++k) {
    s += "{ Name = \"Credits" + std::to_string(k) +
         "\", Pos = { 0.25, 1 }, Size = { 0.5, 0.05 }, Text = \"\" },";
  }
  s += R"({ Name = "ReturnWidget", Pos = { 0.8, 0.9 }, Size = { 0.1, 0.05 } }, } })";
  return s;
}

class CreditsStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenMetrics(1024, 768);
    dir_.Write("ui/credits.ui", CreditsPanel());
  }

  graphics_test::FakeGraphics gfx_;
  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_{dir_.path()};
};

TEST_F(CreditsStateTest, LeadingMarksPickTheFontAndLoseOneCharacter) {
  dir_.Write("scripts/credits.lua",
             R"(CREDITS = { "#Title", "*Heading", "Name", "**Stars", "", 42, "##" })");
  CucCreditsState credits(nullptr);
  struct Case {
    const char* text;
    int32_t style;
    const char* font;
  } cases[] = {{"Title", 2, "BigFont"},  {"Heading", 1, "storytext2"}, {"Name", 0, "gamefont"},
               {"*Stars", 1, "storytext2"}, {"", 0, "gamefont"},        {"", 0, "gamefont"},
               {"#", 2, "BigFont"}};
  ASSERT_EQ(credits.GetLines().size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(credits.GetLines()[i].text, cases[i].text) << i;
    EXPECT_EQ(credits.GetLines()[i].style, cases[i].style) << i;
    EXPECT_STREQ(CucCreditsState::FontOf(credits.GetLines()[i].style), cases[i].font) << i;
  }
}

TEST_F(CreditsStateTest, ThreeLinesRepeatEveryThreeSlotsAndEverySlotIsRefilledInOnePeriod) {
  dir_.Write("scripts/credits.lua", R"(CREDITS = { "#one", "*two", "three" })");
  CucCreditsState credits(nullptr);
  ASSERT_TRUE(credits.Enter());
  const char* const texts[] = {"one", "two", "three"};
  for (int k = 0; k < CucCreditsState::kSlotCount; ++k) {
    const CucCreditsState::Slot& slot = credits.GetSlots()[static_cast<size_t>(k)];
    ASSERT_NE(slot.widget, nullptr) << k;
    EXPECT_EQ(slot.widget->GetText(), texts[k % 3]) << k;
    EXPECT_NEAR(slot.timer.remaining, k * CucCreditsState::kPeriod / 15.0f, 1e-4f) << k;
  }
  EXPECT_EQ(credits.GetNextLine(), 0);  // 15 slots took 5 rounds of 3 lines

  // Slot 0 starts at the end of its run: the first frame gives it the next line at the bottom.
  credits.Update(0.01f);
  const CucCreditsState::Slot& first = credits.GetSlots()[0];
  EXPECT_EQ(first.widget->GetText(), "one");
  EXPECT_EQ(credits.GetNextLine(), 1);
  EXPECT_NEAR(first.widget->GetRelativePos().y, 1.0f, 0.01f);
  EXPECT_NEAR(first.widget->GetRelativePos().x, 0.25f, 1e-5f);
  // Slot 7 is a little past half-way up.
  const float y7 = credits.GetSlots()[7].widget->GetRelativePos().y;
  EXPECT_GT(y7, 0.3f);
  EXPECT_LT(y7, 0.6f);

  // Within the period every other slot takes its next line once: 14 more, 30 lines in all.
  for (int i = 0; i < 690; ++i) credits.Update(0.01f);
  EXPECT_EQ(credits.GetNextLine(), 30 % 3);
  for (const CucCreditsState::Slot& slot : credits.GetSlots()) {
    EXPECT_GT(slot.timer.remaining, 0.0f);
    EXPECT_LE(slot.timer.remaining, CucCreditsState::kPeriod);
    const float y = slot.widget->GetRelativePos().y;
    EXPECT_GE(y, -0.1f - 1e-4f);
    EXPECT_LE(y, 1.0f + 1e-4f);
  }
  // The last slot has just started again near the bottom; slot 1 is well up on its way.
  EXPECT_GT(credits.GetSlots()[14].widget->GetRelativePos().y, 0.9f);
  EXPECT_LT(credits.GetSlots()[1].widget->GetRelativePos().y, 0.5f);
  EXPECT_TRUE(credits.Exit());
}

TEST_F(CreditsStateTest, MissingScriptKeepsTheSlotsEmptyButMoving) {
  testing_support::DebugCapture log;
  CucCreditsState credits(nullptr);
  EXPECT_NE(log.text().find("Unable to load Credits !"), std::string::npos);
  EXPECT_TRUE(credits.GetLines().empty());
  ASSERT_TRUE(credits.Enter());
  ui::UIWidget* widget = credits.GetSlots()[3].widget;
  ASSERT_NE(widget, nullptr);
  const float before = widget->GetRelativePos().y;
  credits.Update(0.5f);
  EXPECT_LT(widget->GetRelativePos().y, before);
  EXPECT_EQ(widget->GetText(), "");
}

}  // namespace
