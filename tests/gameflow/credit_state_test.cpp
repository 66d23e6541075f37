/*
 * Runs CreditState against a temp folder holding the credits panel and script. The tests check
 * which script line each of the kSlotCount line slots shows, how the slots move, and how entry
 * fails or falls back. Make writes both files and builds the state, so it must come before Enter.
 * TearDown drops the state before resetting the UI manager.
 */
#include "gameflow/credit_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "graphics/fake_graphics.h"
#include "graphics/quad_builder.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

using testing_support::DebugCapture;
using testing_support::ScopedWorkingFolder;
using testing_support::TempDir;

// The panel with the line widgets Credits0..16 except the skipped one (-1: none skipped).
std::string CreditsPanel(int skipped) {
  // Every line widget sits at the same position with the text "panel", so a test can see both
  // where the state moves it and whether the state replaced its text.
  std::string s = R"(Panel = { Name = "credits", Size = { 1, 1 }, Children = {)";
  for (int j = 0; j < CreditState::kSlotCount; ++j) {
    if (j == skipped) continue;
    s += "{ Name = \"Credits" + std::to_string(j) + "\", Pos = { 0.3, 0.5 }, Text = \"panel\" },";
  }
  // ReturnWidget is the panel's last child, after the line widgets.
  return s + R"({ Name = "ReturnWidget" } } })";
}

std::string CreditsScript(int lines) {
  std::string s = "CREDITS = {";
  for (int i = 0; i < lines; ++i) s += "\"line " + std::to_string(i) + "\",";
  return s + "}";
}

class CreditStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_.File("ui"));
    std::filesystem::create_directories(dir_.File("scripts"));
    // Set after the folders are made, so the state finds ui/ and scripts/ relative to the working
    // folder.
    folder_ = std::make_unique<ScopedWorkingFolder>(dir_.path());
  }
  void TearDown() override {
    // The state goes before the UI manager is reset.
    state_.reset();
    ui::UIManager::Instance().Reset();
  }
  void Make(int skipped, const std::string& script) {
    dir_.Write("ui/credits.ui", CreditsPanel(skipped));
    dir_.Write("scripts/credits.lua", script);
    state_ = std::make_unique<CreditState>(nullptr);
  }
  std::string Line(int slot) const {
    const ui::UIWidget* w = state_->GetSlots()[static_cast<size_t>(slot)].widget;
    return w ? w->GetText() : "<none>";
  }
  float Height(int slot) const {
    return state_->GetSlots()[static_cast<size_t>(slot)].widget->GetRelativePos().y;
  }

  TempDir dir_;
  std::unique_ptr<ScopedWorkingFolder> folder_;
  graphics_test::FakeGraphics gfx_;
  std::unique_ptr<CreditState> state_;
  DebugCapture log_;
};

TEST_F(CreditStateTest, TwentyLinesFillTheSlotsAndRiseSpacedBySeventeenths) {
  Make(-1, CreditsScript(20));
  // Right after entry, slot j shows line j at relative y 1.
  ASSERT_TRUE(state_->Enter());
  for (int j = 0; j < CreditState::kSlotCount; ++j) {
    EXPECT_EQ(Line(j), "line " + std::to_string(j));
    EXPECT_FLOAT_EQ(Height(j), 1.0f);
  }
  EXPECT_EQ(state_->GetNextLine(), 17);
  state_->Update(0.01f);
  // Slot 0 was spent at once: it takes line 17 and starts at the bottom.
  EXPECT_EQ(Line(0), "line 17");
  EXPECT_NEAR(Height(0), 1.0f, 1e-5f);
  for (int j = 1; j < CreditState::kSlotCount; ++j) {
    // The y falls by 1/7 per second (a 7 s crossing), and slot j starts j/17 away. After 0.01 s,
    // slot 1 reads 1/17 - 0.01/7 ≈ 0.0574.
    EXPECT_NEAR(Height(j), j / 17.0f - 0.01f / 7.0f, 1e-4f) << j;
  }
  // The x stays where the entry put it.
  EXPECT_FLOAT_EQ(state_->GetSlots()[3].widget->GetRelativePos().x, 0.0f);
  // Slot 1 finishes after 1/17 of the crossing and takes line 18; then 19, then 0 again.
  state_->Update(7.0f / 17.0f);
  EXPECT_EQ(Line(1), "line 18");
  state_->Update(7.0f / 17.0f);
  EXPECT_EQ(Line(2), "line 19");
  state_->Update(7.0f / 17.0f);
  EXPECT_EQ(Line(3), "line 0");
}

TEST_F(CreditStateTest, FewLinesWrapWhileTheSlotsFillAndAMissingWidgetLeavesItsSlotIdle) {
  Make(2, CreditsScript(5));
  ASSERT_TRUE(state_->Enter());
  const char* expected[] = {"line 0", "line 1", "<none>", "line 2",
                            "line 3", "line 4", "line 0", "line 1"};
  for (int j = 0; j < 8; ++j) EXPECT_EQ(Line(j), expected[j]) << j;
  state_->Update(0.5f);
  // An update leaves the idle slot without a widget.
  EXPECT_EQ(state_->GetSlots()[2].widget, nullptr);
}

TEST_F(CreditStateTest, AStarredLineIsPaleYellowWithoutTheStar) {
  Make(-1, R"(CREDITS = { "*Heading", "plain", 42 })");
  ASSERT_TRUE(state_->Enter());
  ASSERT_EQ(state_->GetLines().size(), 3u);
  EXPECT_EQ(Line(0), "Heading");
  // The star is dropped and the line drawn pale yellow. Plain lines are white.
  EXPECT_EQ(state_->GetSlots()[0].widget->text.textColor, PackColorARGB(1.0f, 1.0f, 0.5f, 1.0f));
  EXPECT_EQ(Line(1), "plain");
  EXPECT_EQ(state_->GetSlots()[1].widget->text.textColor, 0xFFFFFFFFu);
  EXPECT_EQ(Line(2), "");  // not a string
}

TEST_F(CreditStateTest, ReenteringReloadsTheFileAndStartsAtTheFirstLine) {
  Make(-1, CreditsScript(20));
  ASSERT_TRUE(state_->Enter());
  state_->Update(3.0f);
  state_->Exit();
  // Exit resets the next line to 0.
  EXPECT_EQ(state_->GetNextLine(), 0);
  dir_.Write("scripts/credits.lua", R"(CREDITS = { "again" })");
  ASSERT_TRUE(state_->Enter());
  EXPECT_EQ(Line(0), "again");
  // A single line fills every slot, the last one included.
  EXPECT_EQ(Line(16), "again");
}

TEST_F(CreditStateTest, ABrokenFileFailsTheEntryAndNoTableKeepsThePanelTexts) {
  Make(-1, "CREDITS = {");
  // A script that fails to parse fails the entry and logs the error.
  EXPECT_FALSE(state_->Enter());
  EXPECT_NE(log_.text().find("Unable to load Credits !"), std::string::npos);
  dir_.Write("scripts/credits.lua", "OTHER = 1");
  ASSERT_TRUE(state_->Enter());
  // With no CREDITS table the entry still succeeds, with no lines, and the panel's own texts stay.
  EXPECT_TRUE(state_->GetLines().empty());
  EXPECT_EQ(Line(4), "panel");
  state_->Update(1.0f);
  // The slots still move without lines.
  EXPECT_LT(Height(4), 1.0f);
}

}  // namespace
