#include "game/screens/cuc_tutorial.h"

#include <gtest/gtest.h>

#include "game/game_screen_fixture.h"
#include "game/tables/game_variables.h"
#include "hom/core/hom_overlay.h"
#include "hom/core/hom_popup_manager.h"
#include "ui/ui_widget.h"

namespace {

using game_screen_test::GameScreenFixture;

class TalkOverlay : public hom::HOMOverlay {
 public:
  TalkOverlay() : HOMOverlay("talk", nullptr) { type = kDialog; }
  void Render(const Vec2&, float) override {}
};

class CucTutorialTest : public GameScreenFixture {
 protected:
  void SetUp() override {
    GameScreenFixture::SetUp();
    SetGameVariable(kVarTutorials, 1);
  }
  void TearDown() override {
    CucTutorial::ResetInstance();
    GameScreenFixture::TearDown();
  }
  static int32_t Step(int step) { return GetGameVariable(kVarTutorialStepFirst + step); }
  static void SetStep(int step, int32_t state) {
    SetGameVariable(kVarTutorialStepFirst + step, state);
  }
  // Frames of the tutorial until the given time has passed.
  static void Run(CucTutorial& tutorial, float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.05f) tutorial.Update(0.05f);
  }
};

TEST_F(CucTutorialTest, StepTestsFollowTheVariables) {
  SetStep(3, 0);
  SetStep(4, 1);
  SetStep(5, 2);
  EXPECT_TRUE(IsTutorialStepDue(3));
  EXPECT_FALSE(IsTutorialStepDue(4));
  EXPECT_TRUE(IsTutorialStepPending(4));
  EXPECT_FALSE(IsTutorialStepPending(3));
  EXPECT_TRUE(IsTutorialStepDone(5));
  EXPECT_TRUE(IsTutorialStepDueAfter(3, 5));
  EXPECT_FALSE(IsTutorialStepDueAfter(3, 4));  // 4 is only pending
  EXPECT_FALSE(IsTutorialStepDueAfter(5, 5));  // 5 is done already
  // Outside the table nothing is due and nothing is written.
  EXPECT_FALSE(IsTutorialStepDue(14));
  EXPECT_FALSE(IsTutorialStepDue(-1));
  // Tutorials off: only "done" still answers.
  SetGameVariable(kVarTutorials, 2);
  EXPECT_FALSE(IsTutorialStepDue(3));
  EXPECT_FALSE(IsTutorialStepPending(4));
  EXPECT_FALSE(IsTutorialStepDueAfter(3, 5));
  EXPECT_TRUE(IsTutorialStepDone(5));
  ResetPendingTutorialSteps();
  EXPECT_EQ(Step(4), 0);
  EXPECT_EQ(Step(5), 2);
}

TEST_F(CucTutorialTest, ShowingMarksStepsAndRefusesUnknownNumbers) {
  CucTutorial& tutorial = CucTutorial::Instance();
  ASSERT_NE(tutorial.GetTextWidget(), nullptr);
  tutorial.ShowStep(5, 0.0f);
  EXPECT_EQ(Step(5), 1);
  EXPECT_EQ(GetGameVariable(kVarTutorialCursor), 5);
  EXPECT_TRUE(tutorial.IsPanelShown());
  EXPECT_EQ(tutorial.GetTextWidget()->GetText(), "diag_Tutorial_Hint001");
  for (int step : {9, 10}) {
    tutorial.ShowStep(step, 0.0f);
    EXPECT_EQ(Step(step), 2) << step;
  }
  SetGameVariable(kVarTutorialCursor, 3);
  tutorial.ShowStep(14, 0.0f);
  tutorial.ShowStep(-3, 2.0f);
  EXPECT_EQ(GetGameVariable(kVarTutorialCursor), 3);
  EXPECT_EQ(GetGameVariable(kVarTutorialStepFirst + 14), 0);
  EXPECT_EQ(tutorial.GetScheduledStep(), CucTutorial::kNoStep);
  EXPECT_STREQ(CucTutorial::MessageKey(20), "UNDEFINED_TUTORIAL_MSG");
  // Completing the step on display: done, the bubble leaves.
  tutorial.ShowStep(5, 0.0f);
  CucTutorial::CompleteStep(5);
  EXPECT_EQ(Step(5), 2);
  Run(tutorial, 0.5f);
  EXPECT_FALSE(tutorial.IsPanelShown());
}

TEST_F(CucTutorialTest, ADismissedStepReturnsAfterFifteenSecondsOfNothingShown) {
  CucTutorial& tutorial = CucTutorial::Instance();
  tutorial.ShowStep(6, 0.0f);
  Run(tutorial, 0.6f);  // slid in
  EXPECT_TRUE(tutorial.IsEnabled());
  tutorial.OnButtonDown(input::ButtonRecord(), Vec2(0.5f, 0.5f));
  Run(tutorial, 0.5f);
  EXPECT_FALSE(tutorial.IsPanelShown());
  EXPECT_EQ(Step(6), 1);
  Run(tutorial, 14.0f);
  EXPECT_EQ(Step(6), 1);
  Run(tutorial, 1.0f);
  EXPECT_EQ(Step(6), 0);
  EXPECT_TRUE(IsTutorialStepDue(6));
}

// A step shown while the last bubble slides out (the dock's money collected, and the next
// step due in the same frame) keeps its bubble: it turns back with the new words.
TEST_F(CucTutorialTest, AStepShownWhileTheLastBubbleSlidesOutComesBackWithItsText) {
  CucTutorial& tutorial = CucTutorial::Instance();
  ASSERT_NE(tutorial.GetPanel(), nullptr);
  ui::UIWidget* frame = tutorial.GetPanel()->FindByName("main_panel");
  ASSERT_NE(frame, nullptr);
  tutorial.ShowStep(4, 0.0f);
  Run(tutorial, 0.6f);
  const Vec2 home = frame->position;
  ASSERT_TRUE(tutorial.IsEnabled());
  // At the slide-out's start, part way through it, and in its last frame.
  for (float outFor : {0.0f, 0.1f, 0.2f}) {
    SCOPED_TRACE(outFor);
    CucTutorial::CompleteStep(4);
    if (outFor > 0.0f) tutorial.Update(outFor);
    ASSERT_TRUE(tutorial.IsPanelShown());
    const float left = frame->position.x;
    tutorial.ShowStep(8, 0.0f);
    EXPECT_EQ(tutorial.GetTextWidget()->GetText(), "diag_Tutorial_Inventory002");
    EXPECT_FALSE(tutorial.IsEnabled());  // no click while it moves
    tutorial.Update(0.05f);
    EXPECT_TRUE(tutorial.IsPanelShown());
    EXPECT_LE(frame->position.x, left);  // on its way in, from where it was
    Run(tutorial, 0.6f);
    EXPECT_TRUE(tutorial.IsPanelShown());
    EXPECT_EQ(tutorial.GetTextWidget()->GetText(), "diag_Tutorial_Inventory002");
    EXPECT_FLOAT_EQ(frame->position.x, home.x);
    EXPECT_FLOAT_EQ(frame->position.y, home.y);
    EXPECT_TRUE(tutorial.IsEnabled());
    EXPECT_TRUE(tutorial.IsShowing());
    EXPECT_EQ(Step(8), 1);
    // Its own click still sends it away, for good.
    tutorial.OnButtonDown(input::ButtonRecord(), Vec2(0.5f, 0.5f));
    Run(tutorial, 0.5f);
    EXPECT_FALSE(tutorial.IsPanelShown());
    EXPECT_FALSE(tutorial.IsEnabled());
    SetStep(8, 0);
    tutorial.ShowStep(4, 0.0f);
    Run(tutorial, 0.6f);
  }
}

// Every interleaving of a request with a bubble sliding in, standing, sliding out or turning
// back, at gaps across the slides' lengths and at two frame rates: in every frame a veil
// stands only under a bubble, and once all has settled the bubble on screen stands at home
// with the words of the step last shown, a veil only under it. A step shown last is on
// screen with its words; a step done or clicked away leaves neither words nor veil.
TEST_F(CucTutorialTest, EveryInterleavingOfRequestsAndSlidesKeepsTheVeilUnderItsWords) {
  CucTutorial& tutorial = CucTutorial::Instance();
  ASSERT_NE(tutorial.GetPanel(), nullptr);
  ui::UIWidget* frame = tutorial.GetPanel()->FindByName("main_panel");
  ASSERT_NE(frame, nullptr);
  tutorial.ShowStep(4, 0.0f);
  Run(tutorial, 0.6f);
  const Vec2 home = frame->position;
  ui::UIWidget money(nullptr, "money");
  money.position = Vec2(0.15f, 0.88f);
  money.size = Vec2(0.06f, 0.06f);
  ui::UIWidget gangway(nullptr, "gangway");
  gangway.position = Vec2(0.08f, 0.8f);
  gangway.size = Vec2(0.1f, 0.05f);

  enum Op { kShowMoney, kShowGangway, kShowPlain, kClick, kEscape, kDone4, kDone7, kDone3 };
  const char* const names[] = {"show 4 at the money", "show 7 at the gangway", "show 5 plain",
                               "click", "escape", "done 4", "done 7", "done 3"};
  struct Row {
    Op first;
    Op second;
  };
  // After the money's bubble (step 4): two requests from the dock's first actions.
  const Row rows[] = {
      {kClick, kShowGangway}, {kDone4, kShowGangway}, {kShowGangway, kClick},
      {kShowGangway, kDone4}, {kShowGangway, kDone7}, {kDone7, kClick},
      {kDone3, kDone4},       {kClick, kDone4},       {kEscape, kShowPlain},
      {kShowPlain, kClick},   {kDone4, kDone7},       {kShowGangway, kShowMoney},
      {kClick, kClick},       {kDone4, kShowPlain},   {kShowMoney, kEscape},
  };
  const float gaps[] = {0.0f, 0.03f, 0.1f, 0.2f, 0.24f, 0.3f, 0.45f, 0.5f, 0.55f, 0.9f};
  for (const float dt : {1.0f / 64.0f, 0.05f}) {
    auto frames = [&](float seconds, const std::string& where) {
      for (float t = 0.0f; t < seconds - 1e-4f; t += dt) {
        tutorial.Update(dt);
        ASSERT_TRUE(!tutorial.IsSpotlightOn() || tutorial.IsPanelShown())
            << where << ": a veil without its bubble";
      }
    };
    for (const Row& row : rows) {
      for (const float gap1 : gaps) {
        for (const float gap2 : gaps) {
          const std::string where = std::string(names[row.first]) + " after " +
                                    std::to_string(gap1) + " s, " + names[row.second] +
                                    " after " + std::to_string(gap2) + " s, frames of " +
                                    std::to_string(dt) + " s";
          tutorial.Close();
          for (int step : {3, 4, 5, 7}) SetStep(step, 0);
          tutorial.ShowStepAtWidget(4, &money, 0.0f);
          int last = 4;      // the step whose words belong on screen
          bool gone = false;  // its bubble was sent away or its step done
          for (const auto& [op, gap] : {std::pair{row.first, gap1}, std::pair{row.second, gap2}}) {
            frames(gap, where);
            if (::testing::Test::HasFatalFailure()) return;
            const bool takesClicks = tutorial.IsEnabled();
            switch (op) {
              case kShowMoney:
                SetStep(4, 0);
                tutorial.ShowStepAtWidget(4, &money, 0.0f);
                last = 4;
                gone = false;
                break;
              case kShowGangway:
                tutorial.ShowStepAtWidget(7, &gangway, 0.0f);
                last = 7;
                gone = false;
                break;
              case kShowPlain:
                tutorial.ShowStep(5, 0.0f);
                last = 5;
                gone = false;
                break;
              case kClick:
                if (takesClicks) tutorial.OnButtonDown(input::ButtonRecord(), Vec2(0.5f, 0.5f));
                gone = gone || takesClicks;
                break;
              case kEscape:
                tutorial.AnswerEscape();
                gone = gone || takesClicks;
                break;
              case kDone4:
              case kDone7:
              case kDone3: {
                const int step = op == kDone4 ? 4 : op == kDone7 ? 7 : 3;
                const bool onScreen = step == last && Step(step) < 2;
                CucTutorial::CompleteStep(step);
                gone = gone || onScreen;
                break;
              }
            }
          }
          frames(1.0f, where);
          if (::testing::Test::HasFatalFailure()) return;
          SCOPED_TRACE(where);
          if (gone) {
            EXPECT_FALSE(tutorial.IsPanelShown());
            EXPECT_FALSE(tutorial.IsSpotlightOn());
            EXPECT_FALSE(tutorial.IsShowing());
          } else {
            ASSERT_TRUE(tutorial.IsPanelShown());
            EXPECT_EQ(tutorial.GetTextWidget()->GetText(), CucTutorial::MessageKey(last));
            EXPECT_NEAR(frame->position.x, home.x, 1e-4f);
            EXPECT_NEAR(frame->position.y, home.y, 1e-4f);
            EXPECT_TRUE(tutorial.IsEnabled());
            EXPECT_EQ(tutorial.IsSpotlightOn(), last != 5);
          }
        }
      }
    }
  }
  tutorial.Close();
}

// A dismissed step under a spotlight: the click takes the veil with the bubble; the step
// stays pending and comes back once nothing has been shown for fifteen seconds. A step done
// while another's bubble stands leaves that bubble, its veil and its return alone; one done
// before its delay ran out is not shown any more.
TEST_F(CucTutorialTest, DoneAndDismissedStepsTakeOnlyTheirOwnWordsAndVeil) {
  CucTutorial& tutorial = CucTutorial::Instance();
  ui::UIWidget slot(nullptr, "slot");
  slot.size = Vec2(0.05f, 0.05f);
  tutorial.ShowStepAtWidget(8, &slot, 0.0f);
  Run(tutorial, 0.6f);
  ASSERT_TRUE(tutorial.IsSpotlightOn());
  tutorial.OnButtonDown(input::ButtonRecord(), Vec2(0.5f, 0.5f));
  EXPECT_FALSE(tutorial.IsSpotlightOn());
  Run(tutorial, 0.5f);
  EXPECT_FALSE(tutorial.IsPanelShown());
  EXPECT_FALSE(tutorial.IsShowing());
  EXPECT_EQ(Step(8), 1);
  // Another step done meanwhile does not stop the dismissed one's return.
  CucTutorial::CompleteStep(6);
  Run(tutorial, 15.0f);
  EXPECT_EQ(Step(8), 0);

  tutorial.ShowStepAtWidget(8, &slot, 0.0f);
  Run(tutorial, 0.6f);
  CucTutorial::CompleteStep(7);
  Run(tutorial, 0.6f);
  EXPECT_TRUE(tutorial.IsPanelShown());
  EXPECT_TRUE(tutorial.IsSpotlightOn());
  EXPECT_EQ(tutorial.GetTextWidget()->GetText(), "diag_Tutorial_Inventory002");
  CucTutorial::CompleteStep(8);
  Run(tutorial, 0.6f);
  EXPECT_FALSE(tutorial.IsPanelShown());
  EXPECT_FALSE(tutorial.IsSpotlightOn());

  // The teapot found before its bubble's delay ran out.
  tutorial.ShowStepAtWidget(3, &slot, 1.0f);
  EXPECT_EQ(Step(3), 1);
  CucTutorial::CompleteStep(3);
  EXPECT_EQ(tutorial.GetScheduledStep(), CucTutorial::kNoStep);
  Run(tutorial, 2.0f);
  EXPECT_FALSE(tutorial.IsPanelShown());
  EXPECT_FALSE(tutorial.IsSpotlightOn());
  EXPECT_EQ(Step(3), 2);
}

TEST_F(CucTutorialTest, ScheduledStepsWaitForDialogsAndDropVanishedWidgets) {
  CucTutorial& tutorial = CucTutorial::Instance();
  auto* dialog = new TalkOverlay;
  hom::HOMPopupManager::Instance().AddOverlay(dialog, true, std::string(), std::string(),
                                              std::string());
  hom::HOMPopupManager::Instance().Update(0.01f);
  tutorial.ShowStep(12, 1.0f);
  EXPECT_EQ(Step(12), 1);  // marked at once
  Run(tutorial, 2.0f);
  EXPECT_EQ(tutorial.GetScheduledStep(), 12);
  EXPECT_FALSE(tutorial.IsPanelShown());
  hom::HOMPopupManager::ResetInstance();
  Run(tutorial, 1.1f);
  EXPECT_EQ(tutorial.GetScheduledStep(), CucTutorial::kNoStep);
  EXPECT_TRUE(tutorial.IsPanelShown());
  tutorial.Close();

  // A widget destroyed while its step waits takes the step with it.
  auto* widget = new ui::UIWidget(nullptr, "gone");
  tutorial.ShowStepAtWidget(13, widget, 0.5f);
  delete widget;
  Run(tutorial, 1.0f);
  EXPECT_EQ(tutorial.GetScheduledStep(), CucTutorial::kNoStep);
  EXPECT_FALSE(tutorial.IsPanelShown());
  EXPECT_FALSE(tutorial.IsSpotlightOn());
}

TEST_F(CucTutorialTest, TheTutorialEndsOnlyAfterACursorPastTheStart) {
  CucTutorial& tutorial = CucTutorial::Instance();
  for (int step = 0; step < CucTutorial::kStepCount; ++step) SetStep(step, 2);
  SetGameVariable(kVarTutorialCursor, 0);
  Run(tutorial, 0.2f);
  EXPECT_EQ(GetGameVariable(kVarTutorials), 1);
  SetStep(13, 0);
  SetGameVariable(kVarTutorialCursor, 12);
  Run(tutorial, 0.2f);
  EXPECT_EQ(GetGameVariable(kVarTutorials), 1);  // step 13 still open
  SetStep(13, 2);
  Run(tutorial, 0.2f);
  EXPECT_EQ(GetGameVariable(kVarTutorials), 2);
}

TEST_F(CucTutorialTest, TheStartPromptAnswersSetTheSwitch) {
  CucTutorial& tutorial = CucTutorial::Instance();
  SetGameVariable(kVarTutorials, 2);
  EXPECT_FALSE(tutorial.AskToStart());
  SetGameVariable(kVarTutorials, 0);
  EXPECT_TRUE(tutorial.AskToStart());
}

}  // namespace
