// The level end over a small game table: which minigames it takes over, the order from the
// end delay through the end dialog to the completion popup, and the completion popup's two
// seconds, its clicks and the summary that follows it.
#include "game/screens/cuc_level_end.h"

#include <gtest/gtest.h>

#include "hom/room/hom_reward_popup.h"

#include <memory>
#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "game/screens/cuc_game_summary_ui.h"
#include "game/screens/cuc_game_ui.h"
#include "game_screen_fixture.h"
#include "gameflow/popup_manager.h"
#include "graphics/fake_graphics.h"
#include "hom/core/hom_overlay.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_end_delay.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/room/hom_dialog.h"
#include "hom/room/hom_room.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/keyboard_device.h"
#include "ui/ui_mover.h"
#include "ui/ui_widget.h"

namespace {

class EndMinigame : public hom::HOMMinigameBase {
 public:
  EndMinigame(hom::HOMRoom* room, const std::string& name, const std::string& effect)
      : HOMMinigameBase(room) {
    record_.Name = name;
    record_.EndDelayFX = effect;
    data = &record_;
  }
  ~EndMinigame() override { data = nullptr; }
  bool IsWon() override { return true; }
  void SetupItems() override {}
  void AutoSolve() override {}

  // The framework's end delay, started and, when asked, run to its end.
  void RunEndDelay(bool toEnd) {
    endDelay = new hom::HOMMinigameEndDelay(this);
    endDelay->Start();
    if (toEnd) endDelay->Update(10.0f);
  }

 private:
  hom::MinigameInfo record_;
};

class NamedOverlay : public hom::HOMOverlay {
 public:
  NamedOverlay() : HOMOverlay("fake", nullptr) {}
  void Render(const Vec2&, float) override {}
};

// Whether the completion popup showed since the last ask: showing it prepares the summary.
bool CompletionShown() {
  const bool shown = CucGameSummaryUI::Instance().IsPrepared();
  CucGameSummaryUI::ResetInstance();
  return shown;
}

class LevelEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenMetrics(1024, 768);
    dir_.Write("infos/gamedata.lua", R"(GameData = {
      { Name = "harbour", Room = "r1", Minigame = "harbour_ho" },
      { Name = "lighthouse", Room = "r2", Minigame = "lighthouse_ho", EndDialog = "Outro" },
    })");
    // The completion popup's panel, so that it can show.
    dir_.Write(CucCompletedUI::kPanelFile,
               R"(Panel = { Type = "Widget", Name = "completed", Pos = { 0, 0 }, Size = { 1, 1 } })");
    CucLevelEnd::Instance().Init();
    CucGameUI::Instance().SetClock(true, true, 12.0f);
  }

  graphics_test::FakeGraphics gfx_;
  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_{dir_.path()};
  hom::HOMSysOpt options_;  // makes the end dialog
  hom::HOMRoom room_;
};

TEST_F(LevelEndTest, OnlyMainMinigamesSkipTheDefaultDelayAndStopTheClock) {
  struct Case {
    const char* minigame;
    const char* effect;
    bool skipped;
    bool clockStopped;
  } cases[] = {
      {"harbour_ho", "default", true, true},  {"harbour_ho", "", true, true},
      {"harbour_ho", "DeFault", true, true},  {"harbour_ho", "graphfx", false, true},
      {"harbour_sub", "default", false, false},
  };
  for (const Case& c : cases) {
    CucGameUI::Instance().SetClock(true, true, 12.0f);
    EndMinigame minigame(&room_, c.minigame, c.effect);
    minigame.RunEndDelay(false);
    EXPECT_EQ(minigame.endDelay->timer.remaining < 0.0f, c.skipped) << c.minigame << c.effect;
    EXPECT_EQ(!CucGameUI::Instance().IsClockRunning(), c.clockStopped) << c.minigame << c.effect;
  }
}

TEST_F(LevelEndTest, EndDialogComesFirstAndItsClosingOpensTheCompletionOnce) {
  EndMinigame minigame(&room_, "lighthouse_ho", "default");
  minigame.RunEndDelay(true);
  auto* dialog = dynamic_cast<hom::HOMDialog*>(CucLevelEnd::Instance().GetEndDialog());
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->dialogName, "Outro");
  EXPECT_EQ(dialog->room, &room_);
  EXPECT_FALSE(CompletionShown());

  NamedOverlay other;
  hom::HOMPopupManager::Instance().closing.Fire(&other);
  EXPECT_FALSE(CompletionShown());
  hom::HOMPopupManager::Instance().closing.Fire(dialog);
  EXPECT_TRUE(CompletionShown());
  // Forgotten once closing: an overlay at the same address later opens nothing.
  EXPECT_EQ(CucLevelEnd::Instance().GetEndDialog(), nullptr);
  hom::HOMPopupManager::Instance().closing.Fire(dialog);
  EXPECT_FALSE(CompletionShown());
}

TEST_F(LevelEndTest, GamesWithoutDialogCompleteAtOnceAndSubGamesNever) {
  testing_support::DebugCapture log;
  {
    EndMinigame minigame(&room_, "harbour_ho", "");
    minigame.RunEndDelay(true);
  }
  EXPECT_TRUE(CompletionShown());
  EXPECT_NE(log.text().find("Level end for game harbour without end dialog.."), std::string::npos);
  {
    EndMinigame sub(&room_, "lighthouse_sub", "");
    sub.RunEndDelay(true);
  }
  EXPECT_FALSE(CompletionShown());
  // A main minigame without a room has no dialog to play either.
  EndMinigame roomless(nullptr, "lighthouse_ho", "");
  roomless.RunEndDelay(true);
  EXPECT_TRUE(CompletionShown());
}

TEST_F(LevelEndTest, ShutdownStopsListening) {
  CucLevelEnd::Instance().Shutdown();
  EndMinigame minigame(&room_, "harbour_ho", "default");
  minigame.RunEndDelay(true);
  EXPECT_FALSE(CompletionShown());
  EXPECT_TRUE(CucGameUI::Instance().IsClockRunning());
}

// The completion popup on the demo's panels.
class CompletedUITest : public game_screen_test::GameScreenFixture {
 protected:
  static void Frames(CucCompletedUI& done, int count, float dt) {
    for (int i = 0; i < count; ++i) done.Update(dt);
  }
};

TEST_F(CompletedUITest, WaitsTwoSecondsThenHandsOverToTheSummaryInTheSameFrame) {
  CucCompletedUI& done = CucCompletedUI::Instance();
  ASSERT_NE(done.GetPicture(), nullptr);
  ASSERT_TRUE(done.Show());
  EXPECT_TRUE(done.IsBurstPending());
  EXPECT_TRUE(done.GetPicture()->HasMovers());
  // The zoom-in ends; the burst goes off in the first frame after it.
  done.GetPicture()->ClearMovers();
  done.Update(0.1f);
  EXPECT_FALSE(done.IsBurstPending());
  Frames(done, 18, 0.1f);
  EXPECT_GE(done.GetWait().remaining, 0.0f);
  gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().GetPopup("completed", false);
  ASSERT_NE(popup, nullptr);
  // Showing the completion prepared the summary with the play clock; the summary opens (and
  // takes its preparation) in the frame the completion popup closes.
  EXPECT_TRUE(CucGameSummaryUI::Instance().IsPrepared());
  done.Update(0.15f);
  EXPECT_LT(done.GetWait().remaining, 0.0f);
  EXPECT_FALSE(CucGameSummaryUI::Instance().IsPrepared());
  EXPECT_NE(gameflow::UIPopupManager::Instance().GetPopup(CucGameSummaryUI::kPopupName, false),
            nullptr);
}

TEST_F(CompletedUITest, ARewardThatWaitedComesBeforeTheSummary) {
  CucCompletedUI& done = CucCompletedUI::Instance();
  ASSERT_TRUE(done.Show());
  gameflow::UIPopupManager::Instance().Tick(0.0f);
  done.GetPicture()->ClearMovers();
  // The search's reward arrives while "Well done!" is up: it waits.
  hom::HOMRoom room;
  hom::RewardPopup& rewards = hom::RewardPopup::Instance();
  ASSERT_TRUE(rewards.Add("bell", "", 1, &room, nullptr));
  EXPECT_FALSE(rewards.IsShown());
  ASSERT_TRUE(rewards.HasRewards());
  Frames(done, 25, 0.1f);
  EXPECT_LT(done.GetWait().remaining, 0.0f);
  // The summary waits for the reward.
  EXPECT_TRUE(CucGameSummaryUI::Instance().IsPrepared());
  // Its room is not in the pool: the reward is dropped unshown, and the summary comes.
  gameflow::UIPopupManager::Instance().HideAll(false, {});
  gameflow::UIPopupManager::Instance().Tick(0.0f);
  rewards.ShowWaiting();
  EXPECT_FALSE(rewards.HasRewards());
  EXPECT_FALSE(CucGameSummaryUI::Instance().IsPrepared());
}

TEST_F(CompletedUITest, ClicksCountOnlyOnceThePictureStoppedZooming) {
  CucCompletedUI& done = CucCompletedUI::Instance();
  ASSERT_NE(done.GetPicture(), nullptr);
  ASSERT_TRUE(done.Show());
  done.OnClick(ui::kEventLmbRelease, done.GetPicture());
  EXPECT_FLOAT_EQ(done.GetWait().remaining, CucCompletedUI::kWait);
  // While the picture zooms the frames do not even count down.
  done.Update(0.5f);
  EXPECT_FLOAT_EQ(done.GetWait().remaining, CucCompletedUI::kWait);
  done.GetPicture()->ClearMovers();
  done.OnClick(ui::kEventLmbRelease, done.GetPanel());
  EXPECT_LT(done.GetWait().remaining, 0.0f);
  done.Reset();
  EXPECT_FLOAT_EQ(done.GetWait().remaining, CucCompletedUI::kWait);
  EXPECT_FALSE(done.IsBurstPending());
}

// Escape on the popup comes as a click on its panel with the key down: asked while the
// picture zooms in, the end waits for the zoom rather than being lost.
TEST_F(CompletedUITest, EscapeWhileThePictureZoomsEndsItOnceTheZoomIsOver) {
  CucCompletedUI& done = CucCompletedUI::Instance();
  ASSERT_NE(done.GetPicture(), nullptr);
  ASSERT_TRUE(done.Show());
  input::KeyboardDevice::Instance().OnKeyDown(VK_ESCAPE);
  done.OnClick(ui::kEventLmbRelease, done.GetPanel());
  input::KeyboardDevice::Instance().OnKeyUp(VK_ESCAPE);
  EXPECT_TRUE(done.IsEndAsked());
  done.Update(0.1f);
  EXPECT_FLOAT_EQ(done.GetWait().remaining, CucCompletedUI::kWait);
  done.GetPicture()->ClearMovers();
  done.Update(0.02f);
  EXPECT_LT(done.GetWait().remaining, 0.0f);
  EXPECT_FALSE(done.IsEndAsked());
  EXPECT_NE(gameflow::UIPopupManager::Instance().GetPopup(CucGameSummaryUI::kPopupName, false),
            nullptr);
  // Shown again, the popup has forgotten it.
  ASSERT_TRUE(done.Show());
  EXPECT_FALSE(done.IsEndAsked());
}

}  // namespace
