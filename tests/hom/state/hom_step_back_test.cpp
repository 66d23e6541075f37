// Escape's one step back in a framework game state: the top popup first (its escape widget,
// else its close widget), then a board or close-up over the room, which closes as its Close
// does (one that is won keeps its win); the room's own search closes through its Leave where
// it offers one, else Escape passes on to the screen, also once it is solved; a scene the
// player watches holds the key; the tutorial's message is answered as a click answers it, or
// keeps the key where no click of Escape's can.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "doubles/fake_content.h"
#include "gameflow/popup_manager.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/room/hom_blocking_effects.h"
#include "hom/minigame/hom_minigame_fixture.h"
#include "hom/minigame/hom_minigame_ho_ui.h"
#include "hom/minigame/hom_minigame_overlay.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/state/hom_game_state.h"
#include "hom/story/hom_tutorial_message_overlay.h"
#include "hom/story/tutorial_step_file.h"
#include "platform/win32/messages.h"
#include "ui/ui_manager.h"
#include "ui/ui_mover.h"
#include "ui/ui_widget.h"

namespace {

// A framework state over the test's room that notes its own Escape.
class StepBackState : public hom::HOMGameState {
 public:
  StepBackState() : hom::HOMGameState(nullptr, "", "", "") {}
  void Load(const std::string&) override {}
  void OnUpdate(float, bool) override {}
  void OnKeyDown(const input::KeyRecord& key) override {
    if (key.code == VK_ESCAPE) {
      if (!StepBack()) ++screenEscapes;
      return;
    }
    hom::HOMGameState::OnKeyDown(key);
  }
  // The per-frame look at an Escape held for an opening popup.
  void ReleaseEscape() { ReleaseHeldEscape(); }
  int screenEscapes = 0;
};

// A board panel whose Close button the test can count.
class StepBackPanel : public hom::HOMGenUI {
 public:
  using HOMGenUI::HOMGenUI;
  void OnClosePressed() override { ++closes; }
  int closes = 0;
};

hom::HOMMinigameUIBase* MakeStepBackPanel(hom::HOMRoom* room, ui::UIWidget* panel) {
  return new StepBackPanel(room, panel);
}

int g_clicks = 0;
void CountClick(int32_t, ui::UIWidget*) { ++g_clicks; }

class StepBackTest : public minigame_test::MinigameTest {
 protected:
  StepBackTest() {
    g_clicks = 0;
    Rooms("{Name = 'board', File = 'rooms/board.lua'}, {Name = 'hall', File = 'x.lua'}");
    dir_.Write("rooms/board.lua",
               "Layers = { {Name = 'active_area', X = 256, Y = 128, Width = 512, Height = 512,"
               "  ImageWidth = 512, ImageHeight = 512, LayerID = 1} }");
    Items("{ Name = 'nothing' }");
    Minigames(
        "{ Name = 'closeup', Type = 'closeup', Room = 'board' },"
        "{ Name = 'search', Type = 'fake', Room = 'HALL' }");
    hall_.Name = "hall";
    parent_->Info = &hall_;
    hom::HOMMinigameUIFactory::Instance().Add("stepback_panel", &MakeStepBackPanel, true);
  }
  ~StepBackTest() override {
    hom::HOMPopupManager::Instance().CloseAll(false);
    hom::HOMPopupManager::Instance().Update(0.0f);
    parent_->Info = nullptr;
  }

  // Opens the minigame in an overlay over the hall and lets it open.
  hom::HOMMinigameOverlay* OpenOverlay(const std::string& name) {
    auto* overlay = new hom::HOMMinigameOverlay(parent_, true);
    EXPECT_TRUE(overlay->OpenMinigame(name, false));
    hom::HOMPopupManager& layers = hom::HOMPopupManager::Instance();
    layers.AddOverlay(overlay, false, "", "", "");
    for (int i = 0; i < 5 && !(overlay->opened && !overlay->inTransition); ++i) layers.Update(0.01f);
    EXPECT_TRUE(overlay->opened);
    return overlay;
  }

  // A popup panel made from the text.
  gameflow::UIPopup* Popup(const std::string& file, const std::string& text,
                           const std::string& closeWidget) {
    dir_.Write(file, text);
    return gameflow::UIPopupManager::Instance().AddPopup(file, closeWidget);
  }

  static void Escape(hom::HOMGameState& state) {
    input::KeyRecord key;
    key.code = VK_ESCAPE;
    key.down = true;
    state.OnKeyDown(key);
  }

  hom::HOMSysOpt options_;
  test_doubles::FakeContent content_;
  hom::RoomInfo hall_;
};

TEST_F(StepBackTest, ACloseUpClosesAndTheRoomsOwnSearchLetsTheScreenAct) {
  StepBackState state;
  hom::HOMMinigameOverlay* search = OpenOverlay("search");
  ASSERT_EQ(search->holder->room, parent_);
  Escape(state);
  EXPECT_FALSE(search->holder->minigame->closeRequested);
  EXPECT_EQ(state.screenEscapes, 1);
  // Solved, its end under way: still the screen's key (the pause menu waits over the end).
  search->holder->minigame->solved = true;
  Escape(state);
  EXPECT_FALSE(search->holder->minigame->closeRequested);
  EXPECT_EQ(state.screenEscapes, 2);
  hom::HOMPopupManager::Instance().CloseAll(false);
  hom::HOMPopupManager::Instance().Update(0.0f);

  hom::HOMMinigameOverlay* closeup = OpenOverlay("closeup");
  ASSERT_NE(closeup->holder->room, parent_);
  Escape(state);
  EXPECT_TRUE(closeup->holder->minigame->closeRequested);
  EXPECT_EQ(state.screenEscapes, 2);
  // While it closes a second Escape is spent on it, not on the screen.
  Escape(state);
  EXPECT_EQ(state.screenEscapes, 2);
  hom::HOMPopupManager::Instance().CloseAll(false);
  hom::HOMPopupManager::Instance().Update(0.0f);

  // A close-up that is won is not closed (its win would be lost), nor is the screen paused.
  hom::HOMMinigameOverlay* won = OpenOverlay("closeup");
  won->holder->minigame->solved = true;
  Escape(state);
  EXPECT_FALSE(won->holder->minigame->closeRequested);
  EXPECT_EQ(state.screenEscapes, 2);
}

TEST_F(StepBackTest, TheRoomsOwnSearchLeavesThroughItsLeaveButtonWhereAScreenAsks) {
  Minigames(
      "{ Name = 'search', Type = 'fake', Room = 'HALL', UIType = 'ui_ho',"
      "  UIPanel = 'list_panel' },"
      "{ Name = 'closeup', Type = 'closeup', Room = 'board' }");
  dir_.Write("ui/list_panel.ui",
             "Panel = { Name = 'list_panel', Children = { { Name = 'ho_leave' } } }");
  StepBackState state;
  hom::HOMMinigameOverlay* search = OpenOverlay("search");
  ASSERT_EQ(search->holder->room, parent_);
  auto* list = dynamic_cast<hom::HOMMinigameHOListUI*>(search->holder->ui);
  ASSERT_NE(list, nullptr);
  ASSERT_NE(list->leaveButton, nullptr);
  ASSERT_TRUE(list->leaveButton->IsShown());
  // The level's own search is no layer: the screen's Escape acts (the game's pause).
  Escape(state);
  EXPECT_EQ(state.screenEscapes, 1);
  EXPECT_FALSE(search->holder->minigame->closeRequested);
  // A screen where the player opened it asks for its Leave; while it closes the key is spent.
  EXPECT_TRUE(hom::StepBackOwnSearch());
  EXPECT_TRUE(search->holder->minigame->closeRequested);
  EXPECT_TRUE(hom::StepBackOwnSearch());
  // Without Leave on show nothing is taken.
  search->holder->minigame->closeRequested = false;
  list->leaveButton->SetVisible(false);
  EXPECT_FALSE(hom::StepBackOwnSearch());
  EXPECT_FALSE(search->holder->minigame->closeRequested);
  // Under a close-up the search is not the top layer: the close-up is Escape's.
  list->leaveButton->SetVisible(true);
  auto* closeup = new hom::HOMMinigameOverlay(parent_, true);
  ASSERT_TRUE(closeup->OpenMinigame("closeup", false));
  hom::HOMPopupManager& layers = hom::HOMPopupManager::Instance();
  layers.AddOverlay(closeup, true, "", "", "");
  for (int i = 0; i < 5 && !(closeup->opened && !closeup->inTransition); ++i) layers.Update(0.01f);
  ASSERT_TRUE(closeup->opened);
  EXPECT_FALSE(hom::StepBackOwnSearch());
  EXPECT_FALSE(search->holder->minigame->closeRequested);
}

TEST_F(StepBackTest, AWatchedSceneHoldsEscape) {
  StepBackState state;
  const int scene = 0;
  hom::HOMBlockingEffects::Instance().Add(&scene);
  Escape(state);
  EXPECT_EQ(state.screenEscapes, 0);
  hom::HOMBlockingEffects::Instance().Remove(&scene);
  Escape(state);
  EXPECT_EQ(state.screenEscapes, 1);
}

TEST_F(StepBackTest, ABoardClosesThroughItsCloseButton) {
  Minigames(
      "{ Name = 'board', Type = 'closeup', Room = 'board', UIType = 'stepback_panel',"
      "  UIPanel = 'stepback_panel' },"
      "{ Name = 'search', Type = 'fake', Room = 'HALL' }");
  dir_.Write("ui/stepback_panel.ui",
             "Panel = { Name = 'stepback_panel', Children = { { Name = 'minigame_close' } } }");
  StepBackState state;
  hom::HOMMinigameOverlay* board = OpenOverlay("board");
  auto* panel = dynamic_cast<StepBackPanel*>(board->holder->ui);
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->closeButton, nullptr);
  panel->panel->Visible = true;
  Escape(state);
  EXPECT_EQ(panel->closes, 1);
  EXPECT_TRUE(board->holder->minigame->closeRequested);
  EXPECT_EQ(state.screenEscapes, 0);
}

TEST_F(StepBackTest, TheTopPopupStepsBackBeforeAnyBoard) {
  StepBackState state;
  hom::HOMMinigameOverlay* closeup = OpenOverlay("closeup");
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  gameflow::UIPopup* box = Popup(
      "ui/box.ui", "Panel = { Name = 'box', Children = { { Name = 'cancel' }, { Name = 'ok' } } }",
      "ok");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->panel, nullptr);
  ui::EventDelegate counter;
  counter.BindFunction(&CountClick);
  box->FindWidget("cancel")->SetEventDelegate(ui::kEventLmbRelease, counter);
  // With an escape widget Escape clicks it.
  box->escapeWidget = "cancel";
  box->Show(gameflow::PopupDoneCallback(), true);
  Escape(state);
  EXPECT_EQ(g_clicks, 1);
  EXPECT_FALSE(closeup->holder->minigame->closeRequested);
  // A button that answers the press rather than the release is pressed.
  ui::UIWidget* cancel = box->FindWidget("cancel");
  cancel->SetEventDelegate(ui::kEventLmbRelease, ui::EventDelegate());
  cancel->SetEventDelegate(ui::kEventLmbClick, counter);
  Escape(state);
  EXPECT_EQ(g_clicks, 2);
  EXPECT_TRUE(box->IsVisible());
  // Without one, the close widget closes the box.
  box->escapeWidget.clear();
  Escape(state);
  popups.Tick(0.1f);
  EXPECT_FALSE(box->IsVisible());
  EXPECT_EQ(g_clicks, 2);
  EXPECT_FALSE(closeup->holder->minigame->closeRequested);
  // A hidden Cancel is not offered: nothing steps back and the screen acts.
  box->escapeWidget = "cancel";
  box->closeWidget.clear();
  box->FindWidget("cancel")->Visible = false;
  box->Show(gameflow::PopupDoneCallback(), true);
  EXPECT_FALSE(hom::StepBackPopup(box));
  box->HideNow();
  // The box gone, the close-up is next.
  Escape(state);
  EXPECT_TRUE(closeup->holder->minigame->closeRequested);
  EXPECT_EQ(state.screenEscapes, 0);
}

// A box cannot close while it opens: Escape then, or while the box is on its way in, waits
// and is given to the screen once the box has opened; dropped when the box went meanwhile.
TEST_F(StepBackTest, EscapeWaitsForTheTopPopupsOpening) {
  StepBackState state;
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  gameflow::UIPopup* box =
      Popup("ui/box.ui", "Panel = { Name = 'box', Children = { { Name = 'cancel' } } }", "");
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->panel, nullptr);
  box->escapeWidget = "cancel";
  ui::EventDelegate counter;
  counter.BindFunction(&CountClick);
  box->FindWidget("cancel")->SetEventDelegate(ui::kEventLmbRelease, counter);
  struct Case {
    const char* what;
    bool onItsWayIn;  // else shown and still playing its start animation
    bool goneMeanwhile;
  };
  const Case cases[] = {
      {"opening", false, false},
      {"on its way in", true, false},
      {"opening, then hidden", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_clicks = 0;
    if (c.onItsWayIn) {
      popups.ShowPopup("box", gameflow::PopupDoneCallback(), true, false);
      ASSERT_FALSE(box->IsVisible());
    } else {
      box->Show(gameflow::PopupDoneCallback(), true);
      ui::UIMover::AddXFade(box->panel, 0.0f, 1.0f, Vec2(0.0f, 1.0f));
    }
    Escape(state);
    EXPECT_EQ(g_clicks, 0);
    EXPECT_TRUE(state.IsEscapeHeldFor(box));
    state.ReleaseEscape();
    EXPECT_EQ(g_clicks, 0);
    if (c.onItsWayIn) {
      popups.Tick(0.0f);
      ASSERT_TRUE(box->IsVisible());
    }
    if (c.goneMeanwhile) box->HideNow();
    box->panel->ClearMovers();
    state.ReleaseEscape();
    EXPECT_EQ(g_clicks, c.goneMeanwhile ? 0 : 1);
    EXPECT_FALSE(state.IsEscapeHeldFor(box));
    EXPECT_EQ(state.screenEscapes, 0);
    box->HideNow();
  }
}

// A box that plays its end animation has been answered: Escape then is spent on it, neither
// answering it again nor reaching the screen.
TEST_F(StepBackTest, EscapeOnABoxOnItsWayOutAnswersNothing) {
  StepBackState state;
  gameflow::UIPopup* box =
      Popup("ui/box.ui", "Panel = { Name = 'box', Children = { { Name = 'cancel' } } }", "");
  ASSERT_NE(box, nullptr);
  box->escapeWidget = "cancel";
  ui::EventDelegate counter;
  counter.BindFunction(&CountClick);
  box->FindWidget("cancel")->SetEventDelegate(ui::kEventLmbRelease, counter);
  g_clicks = 0;
  box->Show(gameflow::PopupDoneCallback(), true);
  Escape(state);
  EXPECT_EQ(g_clicks, 1);
  box->hiding = true;  // as its end animation plays
  Escape(state);
  EXPECT_EQ(g_clicks, 1);
  EXPECT_EQ(state.screenEscapes, 0);
  EXPECT_FALSE(state.IsEscapeHeldFor(box));
  box->HideNow();
}

TEST_F(StepBackTest, TheTutorialsMessageIsAnsweredAsAClickAnswersIt) {
  ui::UIManager& ui = ui::UIManager::Instance();
  ui::UIWidget* panel = ui.CreatePanel("stepback_tutorial");
  panel->size = Vec2(1.0f, 1.0f);
  auto* main = new ui::UIWidget(panel, "main_panel");
  main->size = Vec2(0.3f, 0.2f);
  panel->AddChild(main);
  panel->SetVisible(false);
  ui::EventDelegate counter;
  counter.BindFunction(&CountClick);
  struct Case {
    const char* what;
    std::vector<std::string> whiteList;
    bool releaseEndsStep;  // as the "message_over" step binds it
    bool done;
    int releases;
  };
  const Case cases[] = {
      {"any click answers it", {}, false, true, 0},
      {"it waits for a listed name", {"key"}, false, false, 0},
      {"the panel's release ends its step", {"key"}, true, false, 1},
      {"the release before the done flag", {}, true, false, 1},
  };
  hom::HOMPopupManager& layers = hom::HOMPopupManager::Instance();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_clicks = 0;
    StepBackState state;
    tutorial::TutorialInfo step;
    step.Name = "step";
    step.Message = "Hi";
    step.WhiteList = c.whiteList;
    auto* message = new hom::HOMTutorialMessageOverlay(&step, "stepback_tutorial");
    layers.AddOverlay(message, true, "", "", "");
    for (int i = 0; i < 5 && !(message->opened && !message->inTransition); ++i) {
      layers.Update(0.01f);
    }
    ASSERT_TRUE(message->opened);
    main->SetEventDelegate(ui::kEventLmbRelease, c.releaseEndsStep ? counter : ui::EventDelegate());
    Escape(state);
    EXPECT_EQ(state.screenEscapes, 0);  // neither the pause nor leaving the room
    EXPECT_EQ(message->done, c.done);
    EXPECT_EQ(g_clicks, c.releases);
    // A second Escape is the message's still.
    Escape(state);
    EXPECT_EQ(state.screenEscapes, 0);
    main->SetEventDelegate(ui::kEventLmbRelease, ui::EventDelegate());
    layers.CloseAll(false);
    layers.Update(0.0f);
  }
  ui.RemovePanel(panel, true);
}

}  // namespace
