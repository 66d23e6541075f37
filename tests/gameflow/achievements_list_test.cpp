// The achievements list drawn through a scroll list (a panel of the game's choice holds one in
// place of fixed rows), and a deleted profile's achievement data giving way to the next one.
#include "gameflow/achievements.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/game_rms.h"
#include "gameflow/popup_manager.h"
#include "graphics/fake_graphics.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/ui_manager.h"
#include "ui/ui_scroll_list.h"
#include "ui/ui_widget.h"

namespace {

class AchievementListTest : public ::testing::Test {
 protected:
  // Installs the test's own GameRMS, keeping the previous one for TearDown to restore, and selects
  // profile 0. The folders go inside the temp dir, which cwd_ has already made the working folder.
  void SetUp() override {
    saved_ = GameRMS::Instance();
    GameRMS::SetInstance(&rms_);
    rms_.GetRecord().currentProfile = 0;
    std::filesystem::create_directories(dir_.path() + "/infos");
    std::filesystem::create_directories(dir_.path() + "/ui");
  }
  // Singletons are reset so the next test reads tables and UI from its own files.
  void TearDown() override {
    gameflow::UIPopupManager::Instance().Reset();
    ui::UIManager::Instance().Reset();
    AchievementData::ResetInstance();
    AchievementTriggerData::ResetInstance();
    GameRMS::SetInstance(saved_);
  }
  // Wraps the given rows into the two Lua tables the achievement data loads.
  void Tables(const std::string& achievements, const std::string& triggers) {
    dir_.Write("infos/achievements.lua", "Achievements = {\n" + achievements + "}\n");
    dir_.Write("infos/achievementtriggers.lua", "AchievementTriggers = {\n" + triggers + "}\n");
  }

  graphics_test::FakeGraphics graphics_;
  testing_support::TempDir dir_;
  // Declared after dir_, so it is built after the folder exists and undone before the folder goes
  // away.
  testing_support::ScopedWorkingFolder cwd_{dir_.path()};
  GameRMS rms_;
  GameRMS* saved_ = nullptr;
};

TEST_F(AchievementListTest, AScrollListShowsEveryAchievementInTableOrder) {
  Tables("{ Name = 'first', Header = 'h1', Body = 'b1' },\n"
         "{ Name = 'second', Header = 'h2', Body = 'b2' },\n"
         "{ Name = 'third', Header = 'h3', Body = 'b3' },\n",
         "{ Name = 'second', CounterAbove = 'coins[10]' },\n");
  dir_.Write("ui/show_achievement.ui",
             "Panel = { Name = 'show_achievement', Size = { 0.8, 0.8 }, Children = {\n"
             " { Type = 'scrolllist', Name = 'scrolllist', Pos = { 0, 0 }, Size = { 0.5, 0.35 },"
             "   Sample = 'Cell', CanScrollVert = true, CanSort = false },\n"
             " { Name = 'Cell', Pos = { 0.6, 0 }, Size = { 0.5, 0.1 }, Children = {\n"
             "   { Name = 'achievement_header' }, { Name = 'achievement_body' },\n"
             "   { Name = 'achievement_progress' }, { Name = 'achievement_icon' } } },\n"
             " { Name = 'achievement_close' },\n} }\n");
  Achievements a;
  // coins is 4 against the second achievement's CounterAbove of coins[10], which yields the
  // progress text "4/10 ".
  a.SetCounter("coins", 4);
  a.ShowList(0, nullptr);
  ASSERT_NE(a.GetListPopup(), nullptr);
  EXPECT_TRUE(a.GetRows().empty());  // no fixed rows
  auto* list = dynamic_cast<ui::UIScrollList*>(a.GetListPopup()->FindWidget("scrolllist"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->EntryCount(), 3u);
  // Tick fills the visible rows before they are read.
  list->Tick(0.0f);
  std::vector<std::string> shown;
  for (auto* row : list->rows) {
    if (!row->inUse || !row->widget) continue;
    ui::UIWidget* header = row->widget->FindByName("achievement_header");
    ui::UIWidget* body = row->widget->FindByName("achievement_body");
    ui::UIWidget* progress = row->widget->FindByName("achievement_progress");
    ASSERT_TRUE(header && body && progress);
    shown.push_back(header->GetText() + "/" + body->GetText() + "/" + progress->GetText());
  }
  // Only "second" has a trigger, so only its row shows progress text.
  EXPECT_EQ(shown, (std::vector<std::string>{"h1/b1/", "h2/b2/4/10 ", "h3/b3/"}));

  // Shown again, the list is filled afresh: no entry twice.
  a.ShowList(0, nullptr);
  EXPECT_EQ(list->EntryCount(), 3u);
}

TEST_F(AchievementListTest, ADeletedProfileHandsItsPlaceToTheNextOne) {
  Tables("", "");
  Achievements a;
  // Each profile gets its own keyword and coins of 10 + profile.
  for (int profile : {0, 1, 2}) {
    rms_.GetRecord().currentProfile = profile;
    a.SetKeyword("k" + std::to_string(profile));
    a.SetCounter("coins", 10 + profile);
  }
  // Profile 2's data moves down into slot 1, and slot 2 is left empty.
  a.DeleteProfile(1);
  struct Case {
    int profile;
    const char* keyword;
    int coins;
  } cases[] = {{0, "k0", 10}, {1, "k2", 12}, {2, nullptr, 0}};
  for (const Case& c : cases) {
    rms_.GetRecord().currentProfile = c.profile;
    for (const char* k : {"k0", "k1", "k2"}) {
      EXPECT_EQ(a.HasKeyword(k), c.keyword && std::string(k) == c.keyword)
          << c.profile << " " << k;
    }
    EXPECT_EQ(a.GetCounter("coins"), c.coins) << c.profile;
  }
}

}  // namespace
