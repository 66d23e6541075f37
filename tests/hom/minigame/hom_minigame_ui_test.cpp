// Minigame panels: the kind factory, the generic panel's buttons and active area, and child
// panels handed back on close.
#include "hom/minigame/hom_minigame_ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gameflow/popup_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_end_delay.h"
#include "hom/minigame/hom_simonsays_ui.h"
#include "hom_minigame_fixture.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

// Compares both coordinates to within 1e-5, evaluates each argument only once and names the first
// argument in a failure.
#define EXPECT_VEC2(a, b)                   \
  do {                                      \
    const Vec2 va_ = (a);                   \
    const Vec2 vb_ = (b);                   \
    EXPECT_NEAR(va_.x, vb_.x, 1e-5f) << #a; \
    EXPECT_NEAR(va_.y, vb_.y, 1e-5f) << #a; \
  } while (0)

using minigame_test::FakeMinigame;
using minigame_test::MinigameTest;

// A minigame that may be skipped while its end delay runs.
class SkippableGame : public FakeMinigame {
 public:
  using FakeMinigame::FakeMinigame;
  // A plain FakeMinigame leaves CanSkip to the base, and the last part of the skip-button test
  // shows that the base refuses.
  bool CanSkip() override { return true; }
};

// Counts the generic panel's skip and close hooks instead of letting them act.
class CountingPanel : public hom::HOMGenUI {
 public:
  using HOMGenUI::HOMGenUI;
  void OnSkipPressed() override { ++skips; }
  void OnClosePressed() override { ++closes; }
  int skips = 0;
  int closes = 0;
};

// Has the signature the UI factory takes for a kind.
hom::HOMMinigameUIBase* MakeCountingPanel(hom::HOMRoom* room, ui::UIWidget* panel) {
  return new CountingPanel(room, panel);
}

class MinigameUITest : public MinigameTest {
 protected:
  // The widget panel has no parent; the close and skip buttons are added as its children under the
  // names the generic panel looks for, and 'fast' differs from 'plain' only by FastSkip.
  MinigameUITest() : panel_(new ui::UIWidget(nullptr, "minigame_panel")) {
    close_ = Child("minigame_close");
    skip_ = Child("minigame_skip");
    Minigames(
        "{ Name = 'plain', Type = 'fake' },"
        "{ Name = 'fast', Type = 'fake', FastSkip = true }");
  }

  ui::UIWidget* Child(const std::string& name) {
    auto* w = new ui::UIWidget(panel_.get(), name);
    panel_->AddChild(w);
    return w;
  }

  // A counting generic panel over the widget panel, attached to the minigame and opened.
  std::unique_ptr<CountingPanel> Attach(hom::HOMMinigameBase& game) {
    hom::HOMMinigameUIFactory::Instance().Add("counting", &MakeCountingPanel, true);
    // The static_cast holds because the 'counting' kind only ever makes a CountingPanel.
    std::unique_ptr<CountingPanel> ui(static_cast<CountingPanel*>(
        hom::HOMMinigameUIFactory::Instance().Create("counting", parent_, panel_.get())));
    // Both links are set before Open, so the button handlers reach this game.
    ui->minigame = &game;
    game.ui = ui.get();
    ui->Open();
    return ui;
  }

  hom::HOMSysOpt options_;
  std::unique_ptr<ui::UIWidget> panel_;
  ui::UIWidget* close_ = nullptr;
  ui::UIWidget* skip_ = nullptr;
};

TEST_F(MinigameUITest, FactoryMatchesKindsInAnyCaseAndKeepsTheCallersText) {
  hom::HOMMinigameUIFactory& factory = hom::HOMMinigameUIFactory::Instance();
  // Kinds are matched without regard to case, while kindName keeps the exact text that was passed
  // in.
  for (const char* kind : {"default", "DEFAULT", "Ui_Generic"}) {
    std::unique_ptr<hom::HOMMinigameUIBase> ui(factory.Create(kind, parent_, nullptr));
    ASSERT_NE(dynamic_cast<hom::HOMGenUI*>(ui.get()), nullptr) << kind;
    EXPECT_EQ(ui->kindName, kind);
    EXPECT_EQ(ui->GetKindName(), kind);  // what the holder asks when the next game has none
  }
  // An unknown kind or an empty one gives null.
  EXPECT_EQ(factory.Create("ui_nothing", parent_, nullptr), nullptr);
  EXPECT_EQ(factory.Create("", parent_, nullptr), nullptr);
  factory.Add("ui_counting", &MakeCountingPanel, false);
  // Adding the same kind again in another case does not replace the first entry: Create still
  // makes a CountingPanel.
  factory.Add(
      "UI_COUNTING",
      [](hom::HOMRoom*, ui::UIWidget*) -> hom::HOMMinigameUIBase* { return nullptr; }, false);
  std::unique_ptr<hom::HOMMinigameUIBase> kept(factory.Create("ui_counting", parent_, nullptr));
  EXPECT_NE(dynamic_cast<CountingPanel*>(kept.get()), nullptr);
}

TEST_F(MinigameUITest, TheSimonSaysPanelShowsMessagesInThePromptBoxTheOtherWayRound) {
  // The prompt popup's layout, with the three widgets the panel fills, is written into the test
  // directory.
  dir_.Write("ui/prompt.ui", R"(Panel = { Name = "Prompt", Children = {
      { Name = "namebox" }, { Name = "messagebox" }, { Name = "btn_ok" } } })");
  std::unique_ptr<hom::HOMMinigameUIBase> ui(
      hom::HOMMinigameUIFactory::Instance().Create("UI_SimonSays", parent_, panel_.get()));
  ASSERT_NE(dynamic_cast<hom::HOMMinigameSimonSaysUI*>(ui.get()), nullptr);
  EXPECT_TRUE(ui->ShowsMessages());
  // The first text lands in messagebox and the second in namebox, the reverse of the argument
  // order; the popup shows after one tick, with OK_TXT on its button.
  ui->ShowMessage(u"Round two", u"Well done");
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  gameflow::UIPopup* prompt = popups.GetPopup("Prompt", false);
  ASSERT_NE(prompt, nullptr);
  popups.Tick(0.1f);
  EXPECT_TRUE(prompt->IsVisible());
  EXPECT_EQ(prompt->FindWidget("namebox")->GetDisplayTextW(), u"Well done");
  EXPECT_EQ(prompt->FindWidget("messagebox")->GetDisplayTextW(), u"Round two");
  EXPECT_EQ(prompt->FindWidget("btn_ok")->GetText(), "OK_TXT");
}

TEST_F(MinigameUITest, ActiveAreaGivesTheBoundsAndItsAbsenceKeepsTheWholeScreen) {
  {
    std::unique_ptr<hom::HOMMinigameUIBase> ui(
        hom::HOMMinigameUIFactory::Instance().Create("default", parent_, panel_.get()));
    ui->Open();
    Vec2 min, max;
    ui->GetBounds(min, max);
    EXPECT_VEC2(min, Vec2(0.0f, 0.0f));
    EXPECT_VEC2(max, Vec2(1.0f, 1.0f));
    ui->Close();
  }
  ui::UIWidget* area = Child("active_area");
  // The bounds run from the position to position + size: (0.1, 0.2) + (0.5, 0.6) = (0.6, 0.8).
  area->position = Vec2(0.1f, 0.2f);
  area->size = Vec2(0.5f, 0.6f);
  std::unique_ptr<hom::HOMMinigameUIBase> ui(
      hom::HOMMinigameUIFactory::Instance().Create("default", parent_, panel_.get()));
  ui->Open();
  Vec2 min, max;
  ui->GetBounds(min, max);
  EXPECT_VEC2(min, Vec2(0.1f, 0.2f));
  EXPECT_NEAR(max.x, 0.6f, 1e-6f);
  EXPECT_NEAR(max.y, 0.8f, 1e-6f);
  ui->Close();
  // Without a widget panel nothing is found and nothing breaks.
  std::unique_ptr<hom::HOMMinigameUIBase> bare(
      hom::HOMMinigameUIFactory::Instance().Create("default", parent_, nullptr));
  bare->Open();
  bare->SetButtonsLocked(true);
  bare->Close();
}

TEST_F(MinigameUITest, SkipButtonSkipsOnlyTheEndDelayWhileItRuns) {
  SkippableGame game(parent_);
  game.LoadData(hom::MinigameData::Instance().Find("fast"));
  auto ui = Attach(game);
  game.StartEndDelay(false);
  game.endDelay->Start();
  // While the end delay runs, the skip button neither auto-solves nor calls OnSkipPressed; the
  // update that follows finishes the delay.
  skip_->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(game.autoSolves, 0);
  EXPECT_EQ(ui->skips, 0);
  game.Update(0.0f);
  EXPECT_TRUE(game.endDelay->finished);
  ui->Close();
}

TEST_F(MinigameUITest, SkipButtonSkipsByTheRecordsWayUnlessSolvedOrClosing) {
  // An unsolved minigame that is not closing gets one auto-solve and one OnSkipPressed; 'fast'
  // also leaves skipPending set, while a solved or closing minigame is left untouched.
  const struct {
    const char* record;
    bool solved;
    bool closing;
    int autoSolves;
    bool pending;  // FastSkip goes through the minigame's Skip
  } cases[] = {{"plain", false, false, 1, false},
               {"fast", false, false, 1, true},
               {"plain", true, false, 0, false},
               {"plain", false, true, 0, false}};
  for (const auto& c : cases) {
    // Each case gets a fresh game and panel and closes the panel before the next case.
    SkippableGame game(parent_);
    game.LoadData(hom::MinigameData::Instance().Find(c.record));
    auto ui = Attach(game);
    game.solved = c.solved;
    game.closeRequested = c.closing;
    skip_->FireEvent(ui::kEventLmbRelease);
    EXPECT_EQ(game.autoSolves, c.autoSolves) << c.record << c.solved << c.closing;
    EXPECT_EQ(ui->skips, c.autoSolves);
    EXPECT_EQ(game.skipPending, c.pending);
    ui->Close();
  }
  // A minigame that may not be skipped is left alone.
  FakeMinigame plain(parent_);
  plain.LoadData(hom::MinigameData::Instance().Find("plain"));
  auto ui = Attach(plain);
  plain.StartEndDelay(false);
  plain.endDelay->Start();
  skip_->FireEvent(ui::kEventLmbRelease);
  plain.Update(0.0f);
  EXPECT_FALSE(plain.endDelay->finished);
  ui->Close();
}

TEST_F(MinigameUITest, CloseButtonRequestsTheCloseOnlyWhenTheMinigameTakesClicks) {
  FakeMinigame game(parent_);
  game.LoadData(hom::MinigameData::Instance().Find("plain"));
  auto ui = Attach(game);
  game.StartEndDelay(false);
  game.endDelay->Start();
  close_->FireEvent(ui::kEventLmbRelease);  // refused, but skips the delay
  EXPECT_FALSE(game.closeRequested);
  EXPECT_EQ(ui->closes, 0);
  game.Update(0.0f);
  EXPECT_TRUE(game.endDelay->finished);
  // With the end delay removed by hand, the minigame takes clicks again, so the close button now
  // sets closeRequested and reaches OnClosePressed.
  delete game.endDelay;
  game.endDelay = nullptr;
  close_->FireEvent(ui::kEventLmbRelease);
  EXPECT_TRUE(game.closeRequested);
  EXPECT_EQ(ui->closes, 1);
  // Closed panels have their buttons unhooked; locked buttons are inactive.
  ui->SetButtonsLocked(true);
  EXPECT_FALSE(close_->Active || skip_->Active);
  ui->SetButtonsLocked(false);
  EXPECT_TRUE(close_->Active && skip_->Active);
  ui->Close();
  // After Close the button no longer reaches the game, so the request stays unset.
  game.closeRequested = false;
  close_->FireEvent(ui::kEventLmbRelease);
  EXPECT_FALSE(game.closeRequested);
}

TEST_F(MinigameUITest, CloseHandsChildPanelsBackHiddenAndInactive) {
  std::unique_ptr<hom::HOMMinigameUIBase> ui(
      hom::HOMMinigameUIFactory::Instance().Create("default", parent_, panel_.get()));
  // The children have no parent widget; the stranger is never listed as a child.
  std::unique_ptr<ui::UIWidget> a(new ui::UIWidget(nullptr, "child_a"));
  std::unique_ptr<ui::UIWidget> b(new ui::UIWidget(nullptr, "child_b"));
  ui::UIWidget stranger(nullptr, "stranger");
  ui->childPanels = {a.get(), b.get()};
  ui->RemoveChildPanel(&stranger);  // not a child: left alone
  EXPECT_TRUE(stranger.Visible);
  // Close empties childPanels and leaves each child hidden, inactive and registered with the
  // UIManager, which is why RemovePanel finds a and b but not the stranger.
  ui->Close();
  EXPECT_TRUE(ui->childPanels.empty());
  ui::UIManager& manager = ui::UIManager::Instance();
  for (ui::UIWidget* w : {a.get(), b.get()}) {
    EXPECT_FALSE(w->Visible || w->Active) << w->name;
    EXPECT_TRUE(manager.RemovePanel(w, false)) << w->name;
  }
  EXPECT_FALSE(manager.RemovePanel(&stranger, false));
}

}  // namespace
