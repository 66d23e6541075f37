#include "gameflow/popup_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/game_state.h"
#include "gameflow/popup_animation.h"
#include "graphics/fake_graphics.h"
#include "support/archive_builder.h"
#include "platform/win32/messages.h"
#include "support/temp_dir.h"
#include "ui/keyboard_device.h"
#include "ui/ui_manager.h"
#include "ui/ui_mover_kinds.h"
#include "ui/ui_widget.h"

namespace {

using gameflow::PopupDoneCallback;
using gameflow::UIPopup;
using gameflow::UIPopupManager;
using testing_support::DebugCapture;
using testing_support::ScopedWorkingFolder;
using testing_support::TempDir;
using ui::UIManager;
using ui::UIWidget;

constexpr const char* kPopupAnims = R"(
StartAnimations = { "In" }
EndAnimations = { "Out" }
In = { { From = {0, -1}, To = {0, 0}, Duration = 0.5 } }
Out = { { To = {0, 1}, Duration = 0.5 } }
)";

std::vector<std::string> g_popupAnswers;

struct AnswerRecorder {
  void Yes(int32_t id, UIWidget*) { g_popupAnswers.push_back(tag + " yes " + std::to_string(id)); }
  void No(int32_t, UIWidget*) { g_popupAnswers.push_back(tag + " no"); }
  std::string tag;
};

float FadeAlpha(const UIWidget* w) {
  return static_cast<float>(w->color >> 24) / 255.0f;
}

class PopupManagerTest : public ::testing::Test {
 public:
  void CountBefore(int32_t value) { beforeShows_ += value == 0 ? 1 : 100; }

 protected:
  void SetUp() override {
    g_popupAnswers.clear();
    ui_.Reset();
    for (const char* folder : {"ui", "infos"}) {
      std::filesystem::create_directories(dir_.File(folder));
    }
    dir_.Write("ui/alpha.ui", R"(Panel = { Name = "Alpha", Children = { { Name = "Close" } } })");
    dir_.Write("ui/beta.ui", R"(Panel = { Name = "Beta" })");
    dir_.Write("ui/fade_panel.ui", R"(Panel = { Name = "Fade" })");
    dir_.Write("ui/yesno.ui", R"(Panel = { Name = "YesNo", Children = {
      { Name = "YesWidget" }, { Name = "NoWidget" }, { Name = "YesNoText" } } })");
    dir_.Write("ui/prompt.ui", R"(Panel = { Name = "Prompt", Children = {
      { Name = "messagebox" }, { Name = "btn_ok" } } })");
    dir_.Write("infos/popup_anim.lua", kPopupAnims);
    folder_ = std::make_unique<ScopedWorkingFolder>(dir_.path());
  }
  void TearDown() override {
    pm_.Reset();
    ui_.Reset();
  }

  // Registers the two test popups and the fade panel.
  void Register() {
    alpha_ = pm_.AddPopup("alpha", "Close");
    beta_ = pm_.AddPopup("ui/beta.ui", "");
    pm_.SetFadePanel("ui/fade_panel.ui");
  }
  // Ticks the manager and the panels until no panel has actions (at most 100 frames).
  void Settle() {
    for (int i = 0; i < 100; ++i) {
      pm_.Tick(0.1f);
      ui_.Tick(0.1f);
      bool busy = false;
      for (UIWidget* p : ui_.GetPanels()) busy = busy || p->HasMovers();
      if (!busy && pm_.GetPendingShows().empty() && pm_.GetPendingHides().empty()) return;
    }
  }
  int32_t Index(const UIPopup* p) const { return ui_.IndexOfPanel(p->panel); }

  UIManager& ui_ = UIManager::Instance();
  UIPopupManager& pm_ = UIPopupManager::Instance();
  TempDir dir_;
  std::unique_ptr<ScopedWorkingFolder> folder_;
  graphics_test::FakeGraphics gfx_;
  DebugCapture log_;
  UIPopup* alpha_ = nullptr;
  UIPopup* beta_ = nullptr;
  int beforeShows_ = 0;
};

TEST_F(PopupManagerTest, AddingNormalisesTheFileAndFindsPopupsByNameOrFile) {
  Register();
  EXPECT_EQ("Alpha", alpha_->GetName());
  EXPECT_EQ("ui/alpha.ui", alpha_->GetPanelFile());
  EXPECT_FALSE(alpha_->IsVisible());
  EXPECT_EQ(alpha_, pm_.AddPopup("ALPHA", ""));
  EXPECT_NE(std::string::npos, log_.text().find("unable to double-add popup ALPHA"));
  EXPECT_EQ(beta_, pm_.GetPopup("UI/BETA.UI", false));
  // A file that does not load still makes a popup; every operation on it does nothing.
  UIPopup* broken = pm_.AddPopup("missing", "");
  EXPECT_EQ(nullptr, broken->panel);
  broken->Show(PopupDoneCallback(), false);
  EXPECT_FALSE(broken->IsVisible());
}

TEST_F(PopupManagerTest, ShowsApplyInCallOrderAboveTheFadePanel) {
  Register();
  pm_.ShowPopup("Beta", PopupDoneCallback(), false, false);
  pm_.ShowPopup("Alpha", PopupDoneCallback(), false, false);
  pm_.ShowPopup("alpha", PopupDoneCallback(), false, false);  // already pending
  ASSERT_EQ(2u, pm_.GetPendingShows().size());
  EXPECT_EQ(1, pm_.GetPendingShows()[1].sequence);
  EXPECT_EQ(2, pm_.CountActivePopups(true));
  EXPECT_EQ(0, pm_.CountActivePopups(false));
  // The same popup by its file is another request.
  pm_.ShowPopup("ui/alpha.ui", PopupDoneCallback(), false, false);
  EXPECT_EQ(3u, pm_.GetPendingShows().size());

  pm_.Tick(0.1f);
  EXPECT_TRUE(pm_.GetPendingShows().empty());
  EXPECT_TRUE(alpha_->IsVisible());
  EXPECT_TRUE(beta_->IsVisible());
  const int32_t fade = ui_.IndexOfPanel(pm_.GetFadePanel());
  EXPECT_LT(fade, Index(beta_));
  EXPECT_LT(Index(beta_), Index(alpha_));
  EXPECT_EQ(alpha_, pm_.GetTopPopup());
  EXPECT_TRUE(pm_.GetFadePanel()->Visible);
  // Showing a visible popup queues nothing.
  pm_.ShowPopup("Beta", PopupDoneCallback(), false, false);
  EXPECT_TRUE(pm_.GetPendingShows().empty());
}

TEST_F(PopupManagerTest, FirstReferenceByAShowShowsAtOnceAndAHideOnlyLoads) {
  pm_.SetFadePanel("ui/fade_panel.ui");
  UIPopup* beta = pm_.ShowPopup("beta", PopupDoneCallback(), false, false);
  ASSERT_NE(nullptr, beta);
  EXPECT_TRUE(beta->IsVisible());  // shown on the spot
  EXPECT_TRUE(pm_.GetPendingShows().empty());
  EXPECT_FALSE(pm_.GetFadePanel()->Visible);

  pm_.HidePopup("alpha", PopupDoneCallback(), false);
  UIPopup* alpha = pm_.GetPopup("Alpha", false);
  ASSERT_NE(nullptr, alpha->panel);
  EXPECT_FALSE(alpha->IsVisible());
  EXPECT_TRUE(pm_.GetPendingHides().empty());
  pm_.ShowPopup("alpha", PopupDoneCallback(), false, false);
  EXPECT_EQ(1u, pm_.GetPendingShows().size());
}

TEST_F(PopupManagerTest, HidesAreRefusedWhileHiddenOrStartingAndFadeOutFollowsTheLast) {
  Register();
  // Show and hide of a hidden popup in one frame: the hide is refused, the popup shows.
  pm_.ShowPopup("Alpha", PopupDoneCallback(), false, false);
  pm_.HidePopup("Alpha", PopupDoneCallback(), false);
  EXPECT_TRUE(pm_.GetPendingHides().empty());
  pm_.Tick(0.1f);
  ASSERT_TRUE(alpha_->IsVisible());
  EXPECT_TRUE(alpha_->panel->HasBlockingMover());  // the start animation runs
  pm_.HidePopup("Alpha", PopupDoneCallback(), false);
  EXPECT_TRUE(pm_.GetPendingHides().empty());

  Settle();
  EXPECT_FLOAT_EQ(0.0f, alpha_->panel->position.y);
  EXPECT_FLOAT_EQ(1.0f, FadeAlpha(pm_.GetFadePanel()));
  pm_.HidePopup("Alpha", PopupDoneCallback(), false);
  pm_.HidePopup("alpha", PopupDoneCallback(), false);
  EXPECT_EQ(1u, pm_.GetPendingHides().size());
  pm_.Tick(0.1f);
  // The end animation runs; the fade panel fades out over half a second, then hides.
  EXPECT_TRUE(alpha_->IsVisible());
  EXPECT_TRUE(pm_.GetFadePanel()->HasMovers());
  ui_.Tick(0.1f);
  ui_.Tick(0.1f);
  ui_.Tick(0.1f);
  EXPECT_LT(FadeAlpha(pm_.GetFadePanel()), 1.0f);
  // Showing during the end animation does nothing.
  pm_.ShowPopup("Alpha", PopupDoneCallback(), false, false);
  EXPECT_TRUE(pm_.GetPendingShows().empty());
  // Another popup shown meanwhile fades the panel in again from where it stands.
  const float midway = FadeAlpha(pm_.GetFadePanel());
  pm_.ShowPopup("Beta", PopupDoneCallback(), false, false);
  pm_.Tick(0.1f);
  ASSERT_EQ(1u, pm_.GetFadePanel()->movers.size());
  auto* fadeIn = dynamic_cast<UIXFade*>(pm_.GetFadePanel()->movers[0]);
  ASSERT_NE(nullptr, fadeIn);
  EXPECT_NEAR(midway, fadeIn->from.w, 1.0f / 255.0f);
  EXPECT_FLOAT_EQ(1.0f, fadeIn->to.w);
  pm_.HideAll(false, PopupDoneCallback());
  EXPECT_FALSE(beta_->IsVisible());
  EXPECT_FALSE(pm_.GetFadePanel()->Visible);
  EXPECT_FALSE(pm_.GetFadePanel()->HasMovers());
  Settle();
  EXPECT_FALSE(alpha_->IsVisible());
  EXPECT_FALSE(pm_.GetFadePanel()->Visible);
  EXPECT_FLOAT_EQ(1.0f, alpha_->panel->position.y);
}

TEST_F(PopupManagerTest, InstantShowPlacesThePanelAndTheFadeAtOnce) {
  Register();
  alpha_->panel->SetPos(Vec2(0.3f, 0.3f));
  pm_.ShowPopup("Alpha", PopupDoneCallback(), true, false);
  pm_.Tick(0.1f);
  EXPECT_FLOAT_EQ(0.0f, alpha_->panel->position.x);
  EXPECT_FALSE(alpha_->panel->HasMovers());
  EXPECT_FLOAT_EQ(1.0f, FadeAlpha(pm_.GetFadePanel()));
  EXPECT_TRUE(alpha_->panel->BlockAll);
}

TEST_F(PopupManagerTest, AnUnknownEndAnimationHidesAtOnce) {
  Register();
  int hides = 0;
  pm_.OnHide.Register(
      &hides, [](UIPopup*, void* user) { ++*static_cast<int*>(user); }, &hides);
  pm_.ShowPopup("Beta", PopupDoneCallback(), true, false);
  pm_.Tick(0.1f);
  beta_->SetEndAnimations("Nowhere", false);
  pm_.HidePopup("Beta", PopupDoneCallback(), false);
  pm_.Tick(0.1f);
  EXPECT_FALSE(beta_->IsVisible());
  EXPECT_EQ(1, hides);
}

TEST_F(PopupManagerTest, KeepOnTopPopupStaysAboveLaterShows) {
  Register();
  pm_.ShowPopup("Beta", PopupDoneCallback(), true, true);
  pm_.Tick(0.1f);
  EXPECT_EQ(beta_, pm_.GetKeepOnTop());
  pm_.ShowPopup("Alpha", PopupDoneCallback(), true, false);
  pm_.Tick(0.1f);
  EXPECT_LT(Index(alpha_), Index(beta_));
  EXPECT_EQ(beta_, pm_.GetTopPopup());
  // The fade panel sits beneath the keep-on-top popup.
  EXPECT_EQ(Index(beta_) - 1, ui_.IndexOfPanel(pm_.GetFadePanel()));
  pm_.HidePopup("Beta", PopupDoneCallback(), true);
  EXPECT_EQ(nullptr, pm_.GetKeepOnTop());
}

TEST_F(PopupManagerTest, YesNoAnswersWithTheNewestCallbacksAndHides) {
  AnswerRecorder first{"first"};
  AnswerRecorder second{"second"};
  ASSERT_NE(nullptr, pm_.ShowYesNo(u"Quit?", ui::EventDelegate::Make<&AnswerRecorder::Yes>(&first),
                                   ui::EventDelegate::Make<&AnswerRecorder::No>(&first), true,
                                   u"Yes", u"No", false));
  pm_.Tick(0.1f);
  UIPopup* box = pm_.ShowYesNo(u"Really?", ui::EventDelegate::Make<&AnswerRecorder::Yes>(&second),
                               ui::EventDelegate::Make<&AnswerRecorder::No>(&second), true, u"Sure",
                               u"Nope", false);
  ASSERT_NE(nullptr, box);
  EXPECT_TRUE(box->IsVisible());
  ASSERT_NE(nullptr, box->FindWidget("yesnotext"));  // any letter case
  EXPECT_EQ(u"Really?", box->FindWidget("yesnotext")->GetDisplayTextW());
  EXPECT_EQ(u"Sure", box->FindWidget("YesWidget")->GetDisplayTextW());
  ASSERT_EQ(2u, box->navigationWidgets.size());
  EXPECT_EQ(box->FindWidget("YesWidget"), box->navigationWidgets[0]);

  box->FindWidget("YesWidget")->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(std::vector<std::string>{"second yes 14"}, g_popupAnswers);
  EXPECT_EQ(1u, pm_.GetPendingHides().size());

  // Keyboard navigation: down selects No, a press answers it.
  g_popupAnswers.clear();
  box->Navigate(0, 1, 1);
  EXPECT_EQ(UIWidget::kStateOver, box->FindWidget("NoWidget")->visualState);
  EXPECT_EQ(UIWidget::kStateOff, box->FindWidget("YesWidget")->visualState);
  EXPECT_EQ(std::vector<std::string>{"second no"}, g_popupAnswers);
}

TEST_F(PopupManagerTest, BoxesWithoutTheirWidgetsAreRefused) {
  dir_.Write("ui/yesno.ui", R"(Panel = { Name = "YesNo", Children = { { Name = "YesWidget" } } })");
  EXPECT_EQ(nullptr, pm_.ShowYesNo(u"?", ui::EventDelegate(), ui::EventDelegate(), false, u"Y",
                                   u"N", false));
  EXPECT_NE(std::string::npos, log_.text().find("The Yes/No box is missing required widgets!"));

  // The prompt skips missing widgets; its button calls the callback, then hides the box.
  AnswerRecorder ok{"ok"};
  UIPopup* prompt = pm_.ShowPrompt(u"Name", u"Message", u"OK",
                                   ui::EventDelegate::Make<&AnswerRecorder::Yes>(&ok), true, false);
  ASSERT_NE(nullptr, prompt);
  pm_.Tick(0.1f);
  EXPECT_EQ(u"Message", prompt->FindWidget("messagebox")->GetDisplayTextW());
  prompt->FindWidget("btn_ok")->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(std::vector<std::string>{"ok yes 14"}, g_popupAnswers);
  pm_.Tick(0.1f);
  Settle();
  EXPECT_FALSE(prompt->IsVisible());
}

TEST_F(PopupManagerTest, ButtonsAndCloseWidgetsOpenAndCloseThroughTheQueue) {
  Register();
  auto* button = ui_.CreatePanel("Menu");
  pm_.BindPopupButton(button, "Alpha",
                      gameflow::PopupCallback::Make<&PopupManagerTest::CountBefore>(this),
                      gameflow::PopupCallback());
  pm_.BindPopupButton(button, "Beta", gameflow::PopupCallback(), gameflow::PopupCallback());
  EXPECT_NE(std::string::npos, log_.text().find("There's already a popup registered for Menu"));
  button->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(1, beforeShows_);
  ASSERT_EQ(1u, pm_.GetPendingShows().size());
  EXPECT_EQ("Alpha", pm_.GetPendingShows()[0].name);
  Settle();
  ASSERT_TRUE(alpha_->IsVisible());
  alpha_->FindWidget("Close")->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(1u, pm_.GetPendingHides().size());
  Settle();
  EXPECT_FALSE(alpha_->IsVisible());
}

// Keyboard steps go to the first shown popup of the list, none while nothing shows.
TEST_F(PopupManagerTest, NavigationStepsGoToTheFirstShownPopup) {
  Register();
  dir_.Write("ui/gamma.ui", R"(Panel = { Name = "Gamma", Children = { { Name = "One" },
    { Name = "Two" } } })");
  UIPopup* gamma = pm_.AddPopup("gamma", "");
  ASSERT_NE(gamma, nullptr);
  gamma->AddNavigationWidget("One");
  gamma->AddNavigationWidget("Two");
  gamma->AddNavigationWidget("Missing");
  ASSERT_EQ(gamma->navigationWidgets.size(), 2u);
  pm_.Navigate(0, 1, 0);  // nothing shows: no step
  EXPECT_EQ(gamma->navigationIndex, 0);
  pm_.ShowPopup("Gamma", PopupDoneCallback(), true, false);
  Settle();
  ASSERT_TRUE(gamma->IsVisible());
  pm_.Navigate(0, 1, 0);
  EXPECT_EQ(gamma->navigationIndex, 1);
  EXPECT_EQ(gamma->FindWidget("Two")->visualState, UIWidget::kStateOver);
  EXPECT_EQ(gamma->FindWidget("One")->visualState, UIWidget::kStateOff);
  pm_.Navigate(0, 1, 0);  // past the last: the first again
  EXPECT_EQ(gamma->navigationIndex, 0);
  EXPECT_EQ(gamma->FindWidget("One")->visualState, UIWidget::kStateOver);
  pm_.ShowPopup("Alpha", PopupDoneCallback(), true, false);
  Settle();
  ASSERT_TRUE(alpha_->IsVisible());
  pm_.Navigate(0, 1, 0);  // alpha comes first in the list and has nothing to step through
  EXPECT_EQ(gamma->navigationIndex, 0);
}

// A popup's state button closes the popup and changes the game state.
TEST_F(PopupManagerTest, AStateButtonClosesThePopupAndChangesTheState) {
  struct Plain : gameflow::GameState {
    bool Render() override { return true; }
    void PreEnter() override {}
  };
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  gameflow::GameState* next = flow.Register("next", new Plain);
  Register();
  pm_.ShowPopup("Alpha", PopupDoneCallback(), true, false);
  Settle();
  ASSERT_TRUE(alpha_->IsVisible());
  alpha_->BindStateButton("Close", "next", "", gameflow::TransitionCallback());
  alpha_->FindWidget("Close")->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(flow.GetCurrentState(), next);
  Settle();
  EXPECT_FALSE(alpha_->IsVisible());
  flow.Reset();
}

// A main menu, a settings popup over it and a message box over both, laid out as the game
// lays them out: the box is smaller than the settings and leaves the menu's buttons bare.
TEST_F(PopupManagerTest, NothingUnderAMessageBoxOrUnderThePopupsTakesAClick) {
  // The game's popups fade in and out where they stand.
  dir_.Write("infos/popup_anim.lua", R"(StartAnimations = { "In" }
EndAnimations = { "Out" }
In = { { XFade = { 0, 1 }, Duration = 0.25 } }
Out = { { XFade = { 1, 0 }, Duration = 0.25 } })");
  gameflow::UIPopupAnimations::Reset();
  dir_.Write("ui/fade_panel.ui", R"(Panel = { Name = "Fade", Pos = { 0, 0 }, Size = { 1, 1 } })");
  dir_.Write("ui/menu.ui", R"(Panel = { Name = "menu", Pos = { 0, 0 }, Size = { 1, 1 },
    Children = { { Name = "Play", Pos = { 0.5, 0.2 }, Size = { 0.1, 0.06 } },
                 { Name = "Quit", Pos = { 0.8, 0.05 }, Size = { 0.15, 0.06 } } } })");
  dir_.Write("ui/settings.ui", R"(Panel = { Name = "Settings", Pos = { 0.25, 0.14 },
    Size = { 0.5, 0.6 }, Children = { { Name = "Resume", Pos = { 0.16, 0.51 },
    Size = { 0.18, 0.06 } } } })");
  dir_.Write("ui/prompt.ui", R"(Panel = { Name = "Prompt", Pos = { 0.3, 0.35 },
    Size = { 0.4, 0.25 }, Children = { { Name = "messagebox" },
    { Name = "btn_ok", Pos = { 0.125, 0.175 }, Size = { 0.15, 0.06 } } } })");
  vfs::FileData file;
  ASSERT_TRUE(vfs::FileSystem::Instance().Open("ui/menu.ui", file));
  UIWidget* menu = ui_.LoadPanel(file);
  ASSERT_NE(nullptr, menu);
  pm_.SetFadePanel("ui/fade_panel.ui");
  UIPopup* settings = pm_.AddPopup("ui/settings.ui", "Resume");
  AnswerRecorder play{"play"};
  AnswerRecorder quit{"quit"};
  menu->FindByName("Play")->SetEventDelegate(
      ui::kEventLmbRelease, ui::EventDelegate::Make<&AnswerRecorder::Yes>(&play));
  menu->FindByName("Quit")->SetEventDelegate(
      ui::kEventLmbRelease, ui::EventDelegate::Make<&AnswerRecorder::Yes>(&quit));
  const input::ButtonRecord left{0, true, true};
  auto click = [&](const Vec2& at) {
    ui_.OnButtonDown(left, at);
    ui_.OnButtonUp(left, at);
  };
  const Vec2 play_at(0.55f, 0.23f);    // under the settings, beside the box
  const Vec2 quit_at(0.85f, 0.08f);    // under no popup at all
  const Vec2 resume_at(0.5f, 0.68f);   // the settings' Resume, beside the box
  const Vec2 ok_at(0.5f, 0.555f);

  pm_.ShowPopup("Settings", PopupDoneCallback(), false, false);
  Settle();
  click(play_at);
  click(quit_at);
  EXPECT_TRUE(g_popupAnswers.empty());
  EXPECT_TRUE(settings->IsVisible());

  // The box over the settings takes every click until it is answered.
  ASSERT_NE(nullptr, pm_.ShowPrompt(u"", u"too small", u"OK", ui::EventDelegate(), false, true));
  Settle();
  click(resume_at);
  click(quit_at);
  Settle();
  EXPECT_TRUE(g_popupAnswers.empty());
  EXPECT_TRUE(settings->IsVisible());
  EXPECT_TRUE(pm_.GetPopup("Prompt", false)->IsVisible());

  // OK; in the frames the box goes, the settings stay under it and the menu stays shut off.
  click(ok_at);
  pm_.Tick(0.1f);
  ui_.Tick(0.1f);
  click(play_at);
  click(quit_at);
  EXPECT_TRUE(g_popupAnswers.empty());
  Settle();
  EXPECT_FALSE(pm_.GetPopup("Prompt", false)->IsVisible());
  EXPECT_LT(ui_.IndexOfPanel(menu), ui_.IndexOfPanel(pm_.GetFadePanel()));
  EXPECT_LT(ui_.IndexOfPanel(pm_.GetFadePanel()), ui_.IndexOfPanel(settings->panel));
  click(play_at);
  EXPECT_TRUE(g_popupAnswers.empty());

  // The first click on Resume closes the settings; the menu takes clicks again at once,
  // while the dimming still fades.
  click(resume_at);
  EXPECT_EQ(1u, pm_.GetPendingHides().size());
  pm_.Tick(0.1f);
  ui_.Tick(0.1f);
  EXPECT_TRUE(pm_.GetFadePanel()->Visible);
  click(quit_at);
  EXPECT_EQ(std::vector<std::string>{"quit yes 14"}, g_popupAnswers);
  Settle();
  EXPECT_FALSE(settings->IsVisible());
  click(play_at);
  EXPECT_EQ((std::vector<std::string>{"quit yes 14", "play yes 14"}), g_popupAnswers);
}

// A popup opened over another that is not kept on top (the pause menu over the pet's menu,
// which reaches further right) takes the clicks: the one under it takes none, even where the
// top one does not cover it, until the top one has gone.
TEST_F(PopupManagerTest, APopupUnderAnotherTakesNoClickBesideIt) {
  // The game's popups fade in and out where they stand.
  dir_.Write("infos/popup_anim.lua", R"(StartAnimations = { "In" }
EndAnimations = { "Out" }
In = { { XFade = { 0, 1 }, Duration = 0.25 } }
Out = { { XFade = { 1, 0 }, Duration = 0.25 } })");
  gameflow::UIPopupAnimations::Reset();
  dir_.Write("ui/fade_panel.ui", R"(Panel = { Name = "Fade", Pos = { 0, 0 }, Size = { 1, 1 } })");
  dir_.Write("ui/pet.ui", R"(Panel = { Name = "pet", Pos = { 0.25, 0.15 }, Size = { 0.5, 0.65 },
    Children = { { Name = "exit", Pos = { 0.42, 0.02 }, Size = { 0.06, 0.05 } } } })");
  dir_.Write("ui/pause.ui", R"(Panel = { Name = "pause", Pos = { 0.35, 0.15 },
    Size = { 0.3, 0.62 }, Children = { { Name = "resume", Pos = { 0.03, 0.09 },
    Size = { 0.24, 0.06 } } } })");
  pm_.SetFadePanel("ui/fade_panel.ui");
  UIPopup* pet = pm_.AddPopup("ui/pet.ui", "");
  UIPopup* pause = pm_.AddPopup("ui/pause.ui", "");
  AnswerRecorder exit{"exit"};
  AnswerRecorder resume{"resume"};
  pet->FindWidget("exit")->SetEventDelegate(ui::kEventLmbRelease,
                                            ui::EventDelegate::Make<&AnswerRecorder::Yes>(&exit));
  pause->FindWidget("resume")->SetEventDelegate(
      ui::kEventLmbRelease, ui::EventDelegate::Make<&AnswerRecorder::Yes>(&resume));
  const input::ButtonRecord left{0, true, true};
  auto click = [&](const Vec2& at) {
    ui_.OnButtonDown(left, at);
    ui_.OnButtonUp(left, at);
  };
  const Vec2 exit_at(0.70f, 0.195f);   // the pet's X, right of the pause menu
  const Vec2 resume_at(0.5f, 0.27f);

  pm_.ShowPopup("pet", PopupDoneCallback(), false, false);
  Settle();
  pm_.ShowPopup("pause", PopupDoneCallback(), false, false);
  Settle();
  ASSERT_EQ(pm_.GetTopPopup(), pause);
  click(exit_at);
  EXPECT_TRUE(g_popupAnswers.empty());
  click(resume_at);
  EXPECT_EQ(std::vector<std::string>{"resume yes 14"}, g_popupAnswers);
  // The pause menu goes: its end animation under way, the pet's menu takes clicks again.
  pm_.HidePopup("pause", PopupDoneCallback(), false);
  pm_.Tick(0.1f);
  click(exit_at);
  EXPECT_EQ((std::vector<std::string>{"resume yes 14", "exit yes 14"}), g_popupAnswers);
  Settle();
  EXPECT_FALSE(pause->IsVisible());
  EXPECT_TRUE(pet->IsVisible());
  // Nothing is left between the two for a later popup or the screen: one popup up, no shield.
  UIWidget* shield = ui_.FindPanel(UIPopupManager::kShieldName);
  EXPECT_TRUE(shield == nullptr || !shield->Visible);
}

// A popup closed over two others hands the top back to the one it covered, in drawing and in
// clicks, whatever order the popups were registered and asked for in. In a level: the menu,
// its settings over it and the "too small" box over both, answered with OK. In the shop: More
// games, the menu over it and the settings over both, closed. A click where the buttons of
// the two that stay lie one over the other must reach the one on top.
TEST_F(PopupManagerTest, AClosedPopupHandsTheTopBackToThePopupItCovered) {
  // The game's popups fade in and out where they stand.
  dir_.Write("infos/popup_anim.lua", R"(StartAnimations = { "In" }
EndAnimations = { "Out" }
In = { { XFade = { 0, 1 }, Duration = 0.25 } }
Out = { { XFade = { 1, 0 }, Duration = 0.25 } })");
  gameflow::UIPopupAnimations::Reset();
  dir_.Write("ui/fade_panel.ui", R"(Panel = { Name = "Fade", Pos = { 0, 0 }, Size = { 1, 1 } })");
  dir_.Write("ui/pause.ui", R"(Panel = { Name = "pause", Pos = { 0.35, 0.15 },
    Size = { 0.3, 0.62 }, Children = {
      { Name = "Resume", Pos = { 0.03, 0.09 }, Size = { 0.24, 0.07 } },
      { Name = "Guide", Pos = { 0.03, 0.5 }, Size = { 0.24, 0.07 } } } })");
  dir_.Write("ui/settings.ui", R"(Panel = { Name = "Settings", Pos = { 0.25, 0.14 },
    Size = { 0.5, 0.6 }, Children = { { Name = "Resume", Pos = { 0.16, 0.51 },
    Size = { 0.18, 0.06 } } } })");
  dir_.Write("ui/prompt.ui", R"(Panel = { Name = "Prompt", Pos = { 0.3, 0.35 },
    Size = { 0.4, 0.25 }, Children = { { Name = "messagebox" },
    { Name = "btn_ok", Pos = { 0.125, 0.175 }, Size = { 0.15, 0.06 } } } })");
  dir_.Write("ui/moregames.ui", R"(Panel = { Name = "moregames", Pos = { 0.25, 0.15 },
    Size = { 0.5, 0.5 }, Children = { { Name = "Picture", Pos = { 0.1, 0.05 },
    Size = { 0.3, 0.15 } } } })");
  const input::ButtonRecord left{0, true, true};
  auto click = [&](const Vec2& at) {
    ui_.OnButtonDown(left, at);
    ui_.OnButtonUp(left, at);
    Settle();
  };
  const Vec2 ok_at(0.5f, 0.555f);
  const Vec2 settings_resume_at(0.5f, 0.68f);  // the menu's Guide lies under it
  const Vec2 pause_resume_at(0.5f, 0.27f);     // More games' picture lies under it

  struct Case {
    const char* sequence;
    std::vector<const char*> opened;  // in this order, each over the ones before
    const char* closed;               // the top one; "Prompt" is answered with its OK
    const char* top;                  // on top afterwards
    const char* under;                // drawn under it
    Vec2 at;                          // a click there must reach the top one
    const char* answer;
  };
  const Case cases[] = {
      {"level", {"pause", "Settings", "Prompt"}, "Prompt", "Settings", "pause",
       settings_resume_at, "settings yes 14"},
      {"shop", {"moregames", "pause", "Settings"}, "Settings", "pause", "moregames",
       pause_resume_at, "pause yes 14"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    g_popupAnswers.clear();
    pm_.SetFadePanel("ui/fade_panel.ui");
    // Registered as the game registers them: the settings and the box with the engine's
    // screens, the menu and More games with the game's.
    pm_.AddPopup("ui/settings.ui", "Resume");
    pm_.AddPopup("ui/pause.ui", "");
    pm_.AddPopup("ui/prompt.ui", "btn_ok");
    pm_.AddPopup("ui/moregames.ui", "");
    AnswerRecorder settings{"settings"};
    AnswerRecorder pause{"pause"};
    AnswerRecorder guide{"guide"};
    AnswerRecorder more{"more"};
    pm_.GetPopup("Settings", false)->SetWidgetCallback(
        "Resume", ui::EventDelegate::Make<&AnswerRecorder::Yes>(&settings), ui::kEventLmbRelease);
    pm_.GetPopup("pause", false)->SetWidgetCallback(
        "Resume", ui::EventDelegate::Make<&AnswerRecorder::Yes>(&pause), ui::kEventLmbRelease);
    pm_.GetPopup("pause", false)->SetWidgetCallback(
        "Guide", ui::EventDelegate::Make<&AnswerRecorder::Yes>(&guide), ui::kEventLmbRelease);
    pm_.GetPopup("moregames", false)->SetWidgetCallback(
        "Picture", ui::EventDelegate::Make<&AnswerRecorder::Yes>(&more), ui::kEventLmbRelease);

    for (const char* name : c.opened) {
      if (std::string(name) == "Prompt") {
        ASSERT_NE(nullptr,
                  pm_.ShowPrompt(u"", u"too small", u"OK", ui::EventDelegate(), false, true));
      } else {
        pm_.ShowPopup(name, PopupDoneCallback(), false, false);
      }
      Settle();
      ASSERT_EQ(pm_.GetPopup(name, false), pm_.GetTopPopup()) << name;
    }
    if (std::string(c.closed) == "Prompt") {
      click(ok_at);
    } else {
      pm_.GetPopup(c.closed, false)->CloseFromWidget();
      Settle();
    }
    ASSERT_FALSE(pm_.GetPopup(c.closed, false)->IsVisible());
    UIPopup* top = pm_.GetPopup(c.top, false);
    UIPopup* under = pm_.GetPopup(c.under, false);
    ASSERT_TRUE(top->IsVisible());
    ASSERT_TRUE(under->IsVisible());
    EXPECT_EQ(top, pm_.GetTopPopup());
    EXPECT_GT(Index(top), Index(under));
    EXPECT_LT(ui_.IndexOfPanel(pm_.GetFadePanel()), Index(under));
    EXPECT_TRUE(g_popupAnswers.empty());
    click(c.at);
    EXPECT_EQ(std::vector<std::string>{c.answer}, g_popupAnswers);

    pm_.Reset();
    ui_.Reset();
  }
}

// A popup closed over another hands the top back to it even when a panel that is no popup
// (a message the game put up over the first popup) came between the two: the covered popup
// is lifted over that panel, drawn and clicked above it, and the dimming lies between them.
TEST_F(PopupManagerTest, AClosedPopupHandsTheTopBackOverAPanelShownBetween) {
  // The popups fade in and out where they stand.
  dir_.Write("infos/popup_anim.lua", R"(StartAnimations = { "In" }
EndAnimations = { "Out" }
In = { { XFade = { 0, 1 }, Duration = 0.25 } }
Out = { { XFade = { 1, 0 }, Duration = 0.25 } })");
  gameflow::UIPopupAnimations::Reset();
  dir_.Write("ui/menu.ui", R"(Panel = { Name = "Menu", Pos = { 0.3, 0.2 }, Size = { 0.4, 0.6 },
    Children = { { Name = "Resume", Pos = { 0.1, 0.1 }, Size = { 0.2, 0.1 } } } })");
  dir_.Write("ui/note.ui", R"(Panel = { Name = "Note", Pos = { 0.35, 0.25 },
    Size = { 0.3, 0.2 }, Children = { { Name = "Got", Pos = { 0.05, 0.05 },
    Size = { 0.2, 0.1 } } } })");
  dir_.Write("ui/box.ui", R"(Panel = { Name = "Box", Pos = { 0.6, 0.6 }, Size = { 0.2, 0.2 },
    Children = { { Name = "Shut", Pos = { 0.05, 0.05 }, Size = { 0.1, 0.1 } } } })");
  dir_.Write("ui/fade_panel.ui", R"(Panel = { Name = "Fade", Pos = { 0, 0 }, Size = { 1, 1 } })");
  pm_.SetFadePanel("ui/fade_panel.ui");
  UIPopup* menu = pm_.AddPopup("ui/menu.ui", "");
  UIPopup* box = pm_.AddPopup("ui/box.ui", "Shut");
  AnswerRecorder resume{"resume"};
  AnswerRecorder got{"got"};
  menu->SetWidgetCallback("Resume", ui::EventDelegate::Make<&AnswerRecorder::Yes>(&resume),
                          ui::kEventLmbRelease);

  pm_.ShowPopup("Menu", PopupDoneCallback(), false, false);
  Settle();
  vfs::FileData file;
  ASSERT_TRUE(vfs::FileSystem::Instance().Open("ui/note.ui", file));
  UIWidget* note = ui_.LoadPanel(file);
  ASSERT_NE(note, nullptr);
  note->FindByName("Got")->SetEventDelegate(
      ui::kEventLmbRelease, ui::EventDelegate::Make<&AnswerRecorder::Yes>(&got));
  ui_.BringToFront(note);
  note->Visible = true;
  pm_.ShowPopup("Box", PopupDoneCallback(), false, false);
  Settle();
  ASSERT_EQ(box, pm_.GetTopPopup());
  ASSERT_GT(ui_.IndexOfPanel(note), Index(menu));

  box->CloseFromWidget();
  Settle();
  ASSERT_FALSE(box->IsVisible());
  ASSERT_TRUE(menu->IsVisible());
  EXPECT_EQ(menu, pm_.GetTopPopup());
  EXPECT_GT(Index(menu), ui_.IndexOfPanel(note)) << "the menu is drawn over the note";
  EXPECT_GT(ui_.IndexOfPanel(pm_.GetFadePanel()), ui_.IndexOfPanel(note))
      << "the note lies under the dimming";
  // Where the note's button lies under the menu's Resume, a click reaches the menu.
  const input::ButtonRecord left{0, true, true};
  const Vec2 at(0.5f, 0.35f);
  ui_.OnButtonDown(left, at);
  ui_.OnButtonUp(left, at);
  Settle();
  EXPECT_EQ(std::vector<std::string>{"resume yes 14"}, g_popupAnswers);
}

// Return, Left and Right go to the panels top first until one takes them: none may reach a
// panel under an open popup, even when the popup has no use for them.
TEST_F(PopupManagerTest, KeysGoNoFurtherThanTheTopPopup) {
  dir_.Write("ui/fade_panel.ui", R"(Panel = { Name = "Fade", Pos = { 0, 0 }, Size = { 1, 1 } })");
  dir_.Write("ui/menu.ui", R"(Panel = { Name = "menu", Pos = { 0, 0 }, Size = { 1, 1 } })");
  dir_.Write("ui/settings.ui", R"(Panel = { Name = "Settings", Pos = { 0.25, 0.14 },
    Size = { 0.5, 0.6 }, Children = { { Name = "Resume" } } })");
  dir_.Write("ui/prompt.ui", R"(Panel = { Name = "Prompt", Pos = { 0.3, 0.35 },
    Size = { 0.4, 0.25 }, Children = { { Name = "messagebox" }, { Name = "btn_ok" } } })");
  vfs::FileData file;
  ASSERT_TRUE(vfs::FileSystem::Instance().Open("ui/menu.ui", file));
  UIWidget* menu = ui_.LoadPanel(file);
  ASSERT_NE(nullptr, menu);
  pm_.SetFadePanel("ui/fade_panel.ui");
  UIPopup* settings = pm_.AddPopup("ui/settings.ui", "Resume");
  AnswerRecorder underMenu{"menu"};
  AnswerRecorder underSettings{"settings"};
  for (int32_t id : {ui::kEventLeftKey, ui::kEventRightKey, ui::kEventTextEnter}) {
    menu->SetEventDelegate(id, ui::EventDelegate::Make<&AnswerRecorder::Yes>(&underMenu));
  }
  settings->panel->SetEventDelegate(
      ui::kEventRightKey, ui::EventDelegate::Make<&AnswerRecorder::Yes>(&underSettings));
  auto press = [&](uint32_t code) {
    input::KeyRecord key;
    key.code = code;
    key.changed = true;
    ui_.OnKeyDown(key);
    ui_.OnKeyUp(key);
  };
  auto pressAll = [&] {
    for (uint32_t code : {uint32_t{VK_LEFT}, uint32_t{VK_RIGHT}, uint32_t{VK_RETURN}}) press(code);
  };

  // Without a popup the menu hears all three.
  pressAll();
  EXPECT_EQ((std::vector<std::string>{"menu yes 23", "menu yes 24", "menu yes 18"}),
            g_popupAnswers);
  g_popupAnswers.clear();

  // The settings take Right; Left and Return stop there.
  pm_.ShowPopup("Settings", PopupDoneCallback(), true, false);
  Settle();
  pressAll();
  EXPECT_EQ(std::vector<std::string>{"settings yes 24"}, g_popupAnswers);
  g_popupAnswers.clear();

  // A box over the settings, which wants none of the keys, keeps them all.
  ASSERT_NE(nullptr, pm_.ShowPrompt(u"", u"?", u"OK", ui::EventDelegate(), true, true));
  Settle();
  pressAll();
  EXPECT_TRUE(g_popupAnswers.empty());

  // With every popup gone the menu hears the keys again.
  pm_.HideAll(false, PopupDoneCallback());
  Settle();
  press(VK_LEFT);
  EXPECT_EQ(std::vector<std::string>{"menu yes 23"}, g_popupAnswers);
}

}  // namespace
