// The game states' base (time in game, Escape, the tutorial), the state switches, the
// main menu's way into the game and the cutscene's choice of the next screen.
#include "game/screens/cuc_game_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/file_system.h"
#include "core/log.h"
#include "doubles/fake_clock.h"
#include "game/screens/cuc_cutscene_state.h"
#include "game/screens/cuc_game_summary_ui.h"
#include "game/screens/cuc_game_ui.h"
#include "game/screens/cuc_level_end.h"
#include "game/screens/cuc_main_menu_state.h"
#include "game/screens/cuc_pause_ui.h"
#include "game/screens/cuc_settings.h"
#include "game/screens/cuc_select_shop_ui.h"
#include "game/screens/cuc_tutorial.h"
#include "game/tables/cuc_tables.h"
#include "game/tables/game_variables.h"
#include "game_screen_fixture.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/popup_manager.h"
#include "graphics/camera.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/room/hom_story_player.h"
#include "platform/win32/messages.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/ui_manager.h"
#include "ui/ui_mover.h"

namespace {

std::string g_drawOrder;

// Notes where the frame ends, so draws after it show.
class OrderCamera : public camera::AbstractCamera {
 public:
  OrderCamera()
      : AbstractCamera(math::Vec3(0, 0, -1), math::Vec3(0, 0, 0), math::Vec3(0, 1, 0), 1.0f, 1.0f,
                       Vec2(1.0f, 10.0f)) {}
  bool Begin() override { return true; }
  bool End() override {
    g_drawOrder += "end;";
    return true;
  }
};

// A widget that notes when it is drawn.
class DrawProbe : public ui::UIWidget {
 public:
  DrawProbe(ui::UIWidget* parent, const char* note) : UIWidget(parent, "probe"), note_(note) {}
  bool Render(bool force) override {
    g_drawOrder += note_;
    return UIWidget::Render(force);
  }

 private:
  std::string note_;
};

bool PauseShown() {
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  return popups.GetPopup("pause", false) && popups.CountActivePopups(true) > 0;
}

class GameStateTest : public game_screen_test::GameScreenFixture {
 protected:
  // Registers a plain game state under the name; the manager owns it.
  CucPlainGameState* AddPlain(const char* name, const char* panel = "ui/shop.ui") {
    return static_cast<CucPlainGameState*>(
        flow().Register(name, new CucPlainGameState(nullptr, panel)));
  }
  static gameflow::GameFlowManager& flow() { return gameflow::GameFlowManager::Instance(); }
  std::unique_ptr<OrderCamera> camera_;
};

TEST_F(GameStateTest, SwitchesQueueTheirNamesOnlyForRegisteredStates) {
  CucPlainGameState* shop = AddPlain("shop");
  flow().Enter(shop);
  // No "cutscene" state: nothing happens.
  GoToCutsceneState("story_intro", shop);
  EXPECT_TRUE(shop->GetNextStateName().empty());

  CucPlainGameState* cutscene = AddPlain("cutscene");
  CucPlainGameState* map = AddPlain("gamemap");
  GoToCutsceneState("story_intro", shop);
  EXPECT_EQ(shop->GetNextStateName(), "cutscene");
  EXPECT_EQ(cutscene->GetNextRoomName(), "story_intro");

  // An empty step name queues nothing.
  CucPlainGameState* other = AddPlain("other");
  flow().Enter(other);
  GoToCutsceneState("", other);
  EXPECT_EQ(other->GetNextStateName(), "cutscene");
  EXPECT_EQ(cutscene->GetNextRoomName(), "story_intro");  // unchanged from before

  // The map as the current state: only the location is queued, as a change of the map.
  flow().Enter(map);
  GoToGameMapState("map001", map);
  EXPECT_TRUE(map->GetNextStateName().empty());
  EXPECT_EQ(map->GetNextRoomName(), "map001");
  // Without a name the table's current location.
  map->SetNextRoom("", -1.0f, false);
  GoToGameMapState("", map);
  EXPECT_EQ(map->GetNextRoomName(), "map001");
  flow().Enter(shop);
}

TEST_F(GameStateTest, TimeInGameCountsWholeForwardSecondsOnly) {
  struct Case {
    std::time_t elapsed;
    int32_t added;
  } cases[] = {{125, 125}, {0, 0}, {-30, 0}};
  CucPlainGameState* state = AddPlain("shop");
  test_doubles::FakeClock clock;
  state->SetClock(clock);
  for (const Case& c : cases) {
    SetGameVariable(kVarTotalSeconds, 10);
    clock.now = 2000000;
    state->Enter();
    clock.now += c.elapsed;
    state->Exit();
    EXPECT_EQ(GetGameVariable(kVarTotalSeconds), 10 + c.added) << c.elapsed;
  }
  state->SetClock(CucClock::System());
}

TEST_F(GameStateTest, EscapePausesUnlessTheConsoleIsOpen) {
  CucPlainGameState* state = AddPlain("shop");
  flow().Enter(state);
  input::KeyRecord escape;
  escape.code = VK_ESCAPE;
  escape.down = true;
  console::Console::Instance().open = true;
  state->OnKeyDown(escape);
  console::Console::Instance().open = false;
  EXPECT_FALSE(PauseShown());
  state->OnKeyDown(escape);
  EXPECT_TRUE(PauseShown());
}

// The tutorial's bubble is drawn over everything: Escape answers it as a click does (while
// it slides the key is spent on it), and pauses only once it has gone.
TEST_F(GameStateTest, EscapeAnswersTheTutorialsBubbleBeforeItPauses) {
  CucPlainGameState* state = AddPlain("shop");
  flow().Enter(state);
  SetGameVariable(kVarTutorials, 1);
  input::KeyRecord escape;
  escape.code = VK_ESCAPE;
  escape.down = true;
  CucTutorial& tutorial = CucTutorial::Instance();
  tutorial.ShowStep(6, 0.0f);
  tutorial.Update(0.1f);
  ASSERT_TRUE(tutorial.IsPanelShown());
  state->OnKeyDown(escape);  // sliding in
  EXPECT_FALSE(PauseShown());
  tutorial.Update(0.5f);
  ASSERT_TRUE(tutorial.IsEnabled());
  state->OnKeyDown(escape);
  EXPECT_FALSE(PauseShown());
  tutorial.Update(0.5f);
  EXPECT_FALSE(tutorial.IsPanelShown());
  EXPECT_EQ(GetGameVariable(kVarTutorialStepFirst + 6), 1);  // dismissed, not done
  state->OnKeyDown(escape);
  EXPECT_TRUE(PauseShown());
}

TEST_F(GameStateTest, EnteringTurnsTheFrameRateOffAndTutorialsFollowVariableTwo) {
  CucPlainGameState* state = AddPlain("shop");
  state->showFrameRate = true;
  state->Enter();
  EXPECT_FALSE(state->showFrameRate);
  state->Update(0.02f);
  state->Exit();
  EXPECT_EQ(CucTutorial::Existing(), nullptr);

  SetGameVariable(kVarTutorials, 1);
  state->Enter();
  ASSERT_NE(CucTutorial::Existing(), nullptr);
  EXPECT_EQ(CucTutorial::Existing()->GetState(), state);
  CucTutorial::Existing()->ResetDisplay();
  CucTutorial::Existing()->SetState(state);
  state->Update(0.5f);
  EXPECT_FLOAT_EQ(CucTutorial::Existing()->GetRearmTimer().remaining, CucTutorial::kRearmSeconds - 0.5f);
  state->Exit();
  EXPECT_EQ(CucTutorial::Existing()->GetState(), nullptr);
}

TEST_F(GameStateTest, TheTutorialDrawsInsideTheFrameOnlyWhileTutorialsAreOn) {
  camera_ = std::make_unique<OrderCamera>();  // outlives the state until the tear-down
  auto* state = static_cast<CucPlainGameState*>(
      flow().Register("shop", new CucPlainGameState(camera_.get(), "ui/shop.ui")));
  state->Enter();
  // A bubble on screen, noted when drawn.
  CucTutorial& tutorial = CucTutorial::Instance();
  tutorial.ShowStep(3, -1.0f);
  ASSERT_TRUE(tutorial.IsPanelShown());
  tutorial.GetPanel()->AddChild(new DrawProbe(tutorial.GetPanel(), "tutorial;"));
  g_drawOrder.clear();
  state->Render();
  EXPECT_EQ(g_drawOrder, "end;");
  SetGameVariable(kVarTutorials, 1);
  g_drawOrder.clear();
  state->Render();
  EXPECT_EQ(g_drawOrder, "tutorial;end;");
  state->Exit();
}

TEST_F(GameStateTest, PlayAsksForTheModeOnceThenOpensTheStoryBeforeTheShop) {
  auto* menu =
      static_cast<CucMainMenuState*>(flow().Register("MainMenu", new CucMainMenuState(nullptr)));
  CucPlainGameState* shop = AddPlain("shop");
  CucPlainGameState* cutscene = AddPlain("cutscene");
  flow().Enter(menu);

  menu->OnPlay(ui::kEventLmbRelease, nullptr);
  ASSERT_NE(gameflow::UIPopupManager::Instance().GetPopup("gamemode", false), nullptr);
  EXPECT_EQ(gameflow::UIPopupManager::Instance().CountActivePopups(true), 1);
  EXPECT_FALSE(menu->IsShopSelectionPending());

  testing_support::DebugCapture log;
  menu->OnTimedMode(ui::kEventLmbRelease, nullptr);
  EXPECT_NE(log.text().find("Selected TIMED MODE"), std::string::npos);
  EXPECT_EQ(GetGameVariable(kVarPlayMode), 1);
  EXPECT_TRUE(menu->IsShopSelectionPending());
  // The next frame: one unlocked shop and no pet, so the opening story comes first.
  menu->OnUpdate(0.02f, false);
  EXPECT_FALSE(menu->IsShopSelectionPending());
  EXPECT_EQ(cutscene->GetNextRoomName(), "story_intro");
  EXPECT_EQ(shop->GetNextRoomName(), "harbourshop");

  // With the mode chosen, play goes straight on.
  menu->OnPlay(ui::kEventLmbRelease, nullptr);
  EXPECT_TRUE(menu->IsShopSelectionPending());
}

// On the main menu Escape reaches the framework's key handling only, which steps back from the
// open screen: Settings and Language close, and the name box takes it as its Cancel.
TEST_F(GameStateTest, EscapeOnTheMainMenuClosesItsScreens) {
  CucGameSettings settings;
  settings.Init();
  auto* menu =
      static_cast<CucMainMenuState*>(flow().Register("MainMenu", new CucMainMenuState(nullptr)));
  flow().Enter(menu);
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  auto settle = [&popups]() {
    for (int i = 0; i < 40; ++i) {
      popups.Tick(0.1f);
      ui::UIManager::Instance().Tick(0.1f);
    }
  };
  input::KeyRecord escape;
  escape.code = VK_ESCAPE;
  escape.down = true;
  gameflow::UIPopup* options = popups.ShowPopup("Settings", gameflow::PopupDoneCallback(), false,
                                                false);
  settle();
  ASSERT_TRUE(options && options->IsVisible());
  menu->OnKeyDown(escape);
  settle();
  EXPECT_FALSE(options->IsVisible());
  // Language and the name box: Escape is a click on their OK and Cancel (which need the
  // application's store to act, so the test counts the clicks).
  static int clicks = 0;
  struct Case {
    const char* screen;
    const char* button;
  } cases[] = {{"language", "OkBtn"}, {"CreateProfile", "CancelButton"}};
  for (const Case& c : cases) {
    clicks = 0;
    gameflow::UIPopup* box = popups.ShowPopup(c.screen, gameflow::PopupDoneCallback(), false,
                                              false);
    ASSERT_NE(box, nullptr) << c.screen;
    ui::UIWidget* button = box->FindWidget(c.button);
    ASSERT_NE(button, nullptr) << c.screen;
    ui::EventDelegate counter;
    counter.BindFunction(+[](int32_t, ui::UIWidget*) { ++clicks; });
    button->SetEventDelegate(ui::kEventLmbRelease, counter);
    settle();
    menu->OnKeyDown(escape);
    EXPECT_EQ(clicks, 1) << c.screen;
    box->HideNow();
  }
}

// Escape while the play-mode question still opens (its start animation blocks a close): the
// question goes once it has opened rather than staying with its choices dropped.
TEST_F(GameStateTest, EscapeWhileThePlayQuestionOpensClosesItOnceOpen) {
  auto* menu =
      static_cast<CucMainMenuState*>(flow().Register("MainMenu", new CucMainMenuState(nullptr)));
  AddPlain("shop");
  AddPlain("cutscene");
  flow().Enter(menu);
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  auto frames = [&popups](int count) {
    for (int i = 0; i < count; ++i) {
      popups.Tick(0.1f);
      ui::UIManager::Instance().Tick(0.1f);
      hom::HOMPopupManager::Instance().Update(0.1f);
    }
  };
  menu->OnPlay(ui::kEventLmbRelease, nullptr);
  frames(1);
  gameflow::UIPopup* question = popups.GetPopup("gamemode", false);
  ASSERT_TRUE(question && question->IsVisible());
  // Its opening, as long as the demo's slowest.
  question->panel->ClearMovers();
  ui::UIMover::AddMove(question->panel, 0.0f, 0.5f, question->panel->position,
                       question->panel->position);
  ASSERT_TRUE(question->panel->HasBlockingMover());
  input::KeyRecord escape;
  escape.code = VK_ESCAPE;
  escape.down = true;
  menu->OnKeyDown(escape);
  EXPECT_TRUE(CucGameModeUI::Instance().IsCancelPending());
  popups.Tick(0.0f);
  EXPECT_TRUE(question->IsVisible());
  frames(40);
  EXPECT_FALSE(question->IsVisible());
  EXPECT_FALSE(CucGameModeUI::Instance().IsCancelPending());
  EXPECT_FALSE(menu->IsShopSelectionPending());
}

// The relaxed button of the play-mode question, then the shop choice with two shops open:
// Back closes it and goes nowhere, a shop button goes to that shop.
TEST_F(GameStateTest, RelaxedPlayThenTheShopChoiceBackAndAShop) {
  auto* menu =
      static_cast<CucMainMenuState*>(flow().Register("MainMenu", new CucMainMenuState(nullptr)));
  CucPlainGameState* shop = AddPlain("shop");
  AddPlain("cutscene");
  flow().Enter(menu);
  store_->SetKeywords("FULLGAME_QUAYSHOP_TRIG", false, 0, false);
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  auto widget = [&popups](const char* popup, const char* name) -> ui::UIWidget* {
    gameflow::UIPopup* found = popups.GetPopup(popup, false);
    return found && found->panel ? found->panel->FindByName(name) : nullptr;
  };
  // Popups show and hide through a queue and their animations.
  auto settle = [&popups]() {
    for (int i = 0; i < 40; ++i) {
      popups.Tick(0.1f);
      ui::UIManager::Instance().Tick(0.1f);
    }
  };

  menu->OnPlay(ui::kEventLmbRelease, nullptr);
  settle();
  ui::UIWidget* relaxed = widget("gamemode", "UntimedWidget");
  ASSERT_NE(relaxed, nullptr);
  ASSERT_TRUE(CucGameModeUI::Instance().IsShown());
  testing_support::DebugCapture log;
  EXPECT_TRUE(relaxed->FireEvent(ui::kEventLmbRelease));
  EXPECT_NE(log.text().find("Selected UNTIMED MODE"), std::string::npos);
  EXPECT_EQ(GetGameVariable(kVarPlayMode), 2);
  ASSERT_TRUE(menu->IsShopSelectionPending());
  settle();
  EXPECT_FALSE(CucGameModeUI::Instance().IsShown());

  // Two shops are open: the next frame asks which.
  menu->OnUpdate(0.02f, false);
  settle();
  gameflow::UIPopup* choice = popups.GetPopup("select_shop", false);
  ASSERT_NE(choice, nullptr);
  ASSERT_TRUE(choice->IsVisible());
  ui::UIWidget* back = widget("select_shop", "back_btn");
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->FireEvent(ui::kEventLmbRelease));
  settle();
  EXPECT_FALSE(choice->IsVisible());
  EXPECT_TRUE(shop->GetNextRoomName().empty());

  CucSelectShopUI::Instance().Show();
  settle();
  ASSERT_TRUE(choice->IsVisible());
  ui::UIWidget* second = widget("select_shop", "shop2");
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->Active);
  EXPECT_TRUE(second->FireEvent(ui::kEventLmbRelease));
  EXPECT_EQ(shop->GetNextRoomName(), "quayshop");
  settle();
  EXPECT_FALSE(choice->IsVisible());
}

TEST_F(GameStateTest, MainMenuShowsTheTimeInGame) {
  auto* menu =
      static_cast<CucMainMenuState*>(flow().Register("MainMenu", new CucMainMenuState(nullptr)));
  vfs::FileData file;
  ASSERT_TRUE(vfs::FileSystem::Instance().Open("ui/profile.ui", file));
  ui::UIWidget* profile = ui::UIManager::Instance().LoadPanel(file);
  ASSERT_NE(profile, nullptr);
  SetGameVariable(kVarTotalSeconds, 4000);
  menu->Enter();
  EXPECT_EQ(profile->FindByName("game_time_label")->GetText(), "1:06:40");
  menu->Exit();
}

TEST_F(GameStateTest, AProfileMadeInTheMainMenuShowsItsNameAndClearsTheLastGamesPopups) {
  auto* menu =
      static_cast<CucMainMenuState*>(flow().Register("MainMenu", new CucMainMenuState(nullptr)));
  flow().Enter(menu);
  ui::UIWidget* name = menu->GetPlayerNameWidget();
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->GetText(), "Ann");
  // A game of Ann's left its summary and its completion burst behind.
  CucGameInfo game;
  game.Name = "g";
  CucGameSummaryUI::Instance().ResetGame(&game, false);
  CucCompletedUI& done = CucCompletedUI::Instance();
  ASSERT_TRUE(done.Show());
  ASSERT_TRUE(done.IsBurstPending());

  ASSERT_TRUE(store_->AddProfile("Ada", "", ""));
  EXPECT_EQ(name->GetText(), "Ada");
  EXPECT_EQ(CucGameSummaryUI::Instance().GetGame(), nullptr);
  EXPECT_FALSE(done.IsBurstPending());
  // Choosing Ann again shows her.
  store_->SetProfile(0);
  EXPECT_EQ(name->GetText(), "Ann");
  menu->Exit();
}

TEST_F(GameStateTest, CutsceneGoesWhereItsStepSays) {
  auto* cutscene = static_cast<CucCutsceneState*>(
      flow().Register("cutscene", new CucCutsceneState(nullptr)));
  CucPlainGameState* map = AddPlain("gamemap");
  flow().Register("credits", new CucPlainGameState(nullptr, "ui/shop.ui"));
  struct Case {
    const char* step;
    const char* nextState;
  } cases[] = {{"story_intro", "gamemap"}, {"story_end", "credits"}, {"no_such_step", "gamemap"}};
  for (const Case& c : cases) {
    SetGameVariable(kVarMapVisitPending, 0);
    cutscene->SetNextRoom(c.step, -1.0f, false);
    testing_support::DebugCapture log;
    flow().Enter(cutscene);
    EXPECT_EQ(GetGameVariable(kVarMapVisitPending), 1);
    hom::HOMStoryPlayer::Instance().Stop();  // the story ends
    for (int i = 0; i < 5 && !cutscene->IsFinished(); ++i) cutscene->Update(0.02f);
    EXPECT_TRUE(cutscene->IsFinished()) << c.step;
    EXPECT_EQ(cutscene->GetNextStateName(), c.nextState) << c.step;
    if (std::string(c.nextState) == "gamemap") {
      EXPECT_EQ(map->GetNextRoomName(), "map001");
    }
    if (std::string(c.step) == "story_end") {
      EXPECT_NE(log.text().find("Transitioning from cutscene to state credits ..."),
                std::string::npos);
      EXPECT_TRUE(hom::HOMGameRMS::Instance()->TestKeywords("SBDONE_DEMO_DONE", false));
    }
    if (std::string(c.step) == "no_such_step") {
      EXPECT_NE(log.text().find("Unable to find storyboard info no_such_step !!!"),
                std::string::npos);
    }
    flow().Enter(map);
  }
}

// Entered again without a step: the step of the last visit is kept, its story is not
// played again, and the state goes on to that step's next state.
TEST_F(GameStateTest, CutsceneEnteredAgainWithoutAStepGoesOn) {
  auto* cutscene = static_cast<CucCutsceneState*>(
      flow().Register("cutscene", new CucCutsceneState(nullptr)));
  CucPlainGameState* map = AddPlain("gamemap");
  flow().Register("credits", new CucPlainGameState(nullptr, "ui/shop.ui"));
  flow().Enter(map);
  GoToCutsceneState("story_end", map);
  flow().Enter(cutscene);
  EXPECT_TRUE(hom::HOMStoryPlayer::Instance().IsActive());
  hom::HOMStoryPlayer::Instance().Stop();
  for (int i = 0; i < 5 && !cutscene->IsFinished(); ++i) cutscene->Update(0.02f);
  ASSERT_TRUE(cutscene->IsFinished());
  flow().Enter(map);

  // The queued name was taken by the first visit: nothing is queued now.
  GoToCutsceneState("", map);
  EXPECT_TRUE(cutscene->GetNextRoomName().empty());
  flow().Enter(cutscene);
  for (int i = 0; i < 50 && !cutscene->IsFinished(); ++i) cutscene->Update(0.2f);
  EXPECT_TRUE(cutscene->IsFinished());
  EXPECT_EQ(cutscene->GetNextStateName(), "credits");
  EXPECT_FALSE(hom::HOMStoryPlayer::Instance().IsActive());
  flow().Enter(map);
}

}  // namespace
