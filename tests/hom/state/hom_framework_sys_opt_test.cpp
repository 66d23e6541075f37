// The framework's options object: what its life cycle registers and clears in the folders
// above the core, the story objects it makes, and the profile change that drops the chapter.
#include "hom/state/hom_framework_sys_opt.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/hook.h"
#include "hom/core/hom_minigame_save.h"
#include "hom/data/hom_data_recipes.h"
#include "hom/minigame/hom_minigame_overlay_anim.h"
#include "hom/room/hom_item_anim_sprite.h"
#include "hom/room/hom_flee_mouse.h"
#include "hom/story/hom_chapters.h"
#include "hom/story/hom_help_popup.h"
#include "hom/story/hom_journal_popup.h"
#include "hom/story/hom_touch_scroll.h"
#include "hom/story/hom_tutorial.h"

namespace hom_framework_sys_opt_test {

using hom::HOMFrameworkSysOpt;

// The save registry must be empty at the start, because Init's types are checked by finding a
// record for each of the six names afterwards.
TEST(HOMFrameworkSysOptTest, LifeCycleRegistersAndClearsTheFrameworkKinds) {
  HOMFrameworkSysOpt options;
  options.m_slaveMinigames = true;
  hom::HOMMinigameSaveRegistry& saves = hom::HOMMinigameSaveRegistry::Instance();
  ASSERT_FALSE(saves.HasTypes());
  options.Init();
  for (const char* type :
       {"colordrop", "ho_normal", "ho_extgroups", "ho_pair", "ho_slave", "ho_subset"}) {
    EXPECT_NE(saves.FindRecord(type, "probe", 0), nullptr) << type;
  }

  tutorial::TutorialConditionTester& conditions = tutorial::TutorialConditionTester::Instance();
  ASSERT_FALSE(conditions.Has("keyword"));
  const size_t commandsBefore = hom::HOMMinigameOverlayAnimCommands::Instance().Count();
  // RegisterTypes marks the options installed and adds tutorial conditions, overlay animation
  // commands and the flee_mouse behaviour.
  options.RegisterTypes();
  EXPECT_TRUE(options.IsInstalled());
  EXPECT_TRUE(conditions.Has("keyword"));
  EXPECT_TRUE(conditions.Has("minigame_type"));
  EXPECT_GT(hom::HOMMinigameOverlayAnimCommands::Instance().Count(), commandsBefore);
  EXPECT_NE(dynamic_cast<hom::HOMFleeMouse*>(
                hom::HOMBehaviourRegistry::Instance().Create("flee_mouse", nullptr).get()),
            nullptr);

  // A profile change and the shut-down drop the running chapter.
  hom::ChapterInfo chapter;
  hom::HOMChapterManager& chapters = hom::GetChapterManager();
  // The chapter is a local, so the manager's pointer must be cleared before it goes out of scope;
  // ResetChapters and Shutdown both clear it.
  chapters.current = &chapter;
  options.ResetChapters();
  EXPECT_EQ(chapters.current, nullptr);
  chapters.current = &chapter;
  options.Shutdown();
  EXPECT_FALSE(options.IsInstalled());
  EXPECT_EQ(chapters.current, nullptr);
}

TEST(HOMFrameworkSysOptTest, MakesTheStoryObjectsWithoutAReport) {
  HOMFrameworkSysOpt options;
  // Earlier reports are cleared first, so an empty list afterwards means none of the four
  // creations produced a hook report.
  vantor::ForgetHookReports();
  std::unique_ptr<hom::HOMJournalPopup> journal(options.CreateJournalPopup());
  std::unique_ptr<hom::HOMHelpPopup> help(options.CreateHelpPopup());
  std::unique_ptr<hom::HOMTouchScroll> scroll(options.CreateTouchScroll());
  std::unique_ptr<hom::HOMTutorial> tutorial(options.CreateTutorial(nullptr));
  EXPECT_NE(journal, nullptr);
  EXPECT_NE(help, nullptr);
  EXPECT_NE(scroll, nullptr);
  EXPECT_NE(tutorial, nullptr);
  EXPECT_TRUE(vantor::ReportedHooks().empty());
}

}  // namespace hom_framework_sys_opt_test
