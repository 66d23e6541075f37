// The pause, lose-focus and level-cheat popups on the demo's panels: which buttons the pause
// popup shows in which state, where its main-menu button goes from, the guide button that
// opens and closes the guide, and the lose-focus cover that never covers a popup.
#include "game/screens/cuc_pause_ui.h"

#include <gtest/gtest.h>

#include <string>

#include "game/screens/cuc_game_ui.h"
#include "game/screens/cuc_play_state.h"
#include "game/screens/cuc_strategy_guide.h"
#include "game_screen_fixture.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/popup_manager.h"
#include "gameflow/ui_state.h"
#include "hom/state/hom_game_state.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/data/hom_data_items.h"
#include "platform/win32/messages.h"
#include "support/temp_dir.h"
#include "ui/ui_list.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

class PauseUITest : public game_screen_test::GameScreenFixture {
 protected:
  gameflow::GameFlowManager& flow() { return gameflow::GameFlowManager::Instance(); }
  CucPlainGameState* AddPlain(const char* name) {
    return static_cast<CucPlainGameState*>(
        flow().Register(name, new CucPlainGameState(nullptr, "ui/shop.ui")));
  }
  static bool PauseShown() {
    gameflow::UIPopup* popup = gameflow::UIPopupManager::Instance().GetPopup("pause", false);
    return popup && gameflow::UIPopupManager::Instance().CountActivePopups(true) > 0;
  }
};

TEST_F(PauseUITest, ShopAndGuideButtonsFollowTheState) {
  struct Case {
    const char* state;
    bool shop;
    bool guide;
  } cases[] = {{"shop", false, false}, {"play", true, true}, {"gamemap", true, false}};
  CucPauseUI& pause = CucPauseUI::Instance();
  for (int i = 1; i <= CucPauseUI::kButtonCount; ++i) ASSERT_NE(pause.GetButton(i), nullptr) << i;
  ui::UIWidget* panel = pause.GetButton(1)->parent;
  ASSERT_NE(panel, nullptr);
  // As loaded, with all six: the first button's place and the panel's foot under the last.
  const float firstTop = pause.GetButton(1)->GetRelativePos().y;
  const float foot = panel->size.y - (pause.GetButton(6)->GetRelativePos().y +
                                      pause.GetButton(6)->size.y);
  for (const Case& c : cases) {
    flow().Enter(AddPlain(c.state));
    pause.Show();
    EXPECT_EQ(pause.GetButton(5)->Visible, c.shop) << c.state;
    EXPECT_EQ(pause.GetButton(6)->Visible, c.guide) << c.state;
    EXPECT_TRUE(pause.GetButton(4)->Visible) << c.state;
    // The arrangement closes ranks: the shown buttons stay in order, one below the other,
    // the first in its place under the title and the panel cut to the last with its foot.
    float last = -1.0f;
    ui::UIWidget* lowest = nullptr;
    for (int i = 1; i <= CucPauseUI::kButtonCount; ++i) {
      ui::UIWidget* button = pause.GetButton(i);
      if (!button->Visible) continue;
      EXPECT_GT(button->position.y, last) << c.state << " button" << i;
      last = button->position.y;
      lowest = button;
    }
    EXPECT_NEAR(pause.GetButton(1)->GetRelativePos().y, firstTop, 1e-4f) << c.state;
    ASSERT_NE(lowest, nullptr);
    EXPECT_NEAR(panel->size.y - (lowest->GetRelativePos().y + lowest->size.y), foot, 1e-4f)
        << c.state;
    pause.OnResume(ui::kEventLmbRelease, nullptr);
  }
}

TEST_F(PauseUITest, MainMenuUsesAGameStatesOwnRequestElseTheFade) {
  CucPauseUI& pause = CucPauseUI::Instance();
  CucPlainGameState* map = AddPlain("gamemap");
  flow().Register("MainMenu", new gameflow::UIState(nullptr, "", "", ""));
  flow().Enter(map);
  pause.Show();
  pause.OnMainMenu(ui::kEventLmbRelease, nullptr);
  EXPECT_EQ(map->GetNextStateName(), "MainMenu");

  auto* other = flow().Register("options", new gameflow::UIState(nullptr, "", "", ""));
  flow().Enter(other);
  pause.OnMainMenu(ui::kEventLmbRelease, nullptr);
  EXPECT_EQ(flow().GetTransitions().GetTarget(), "MainMenu");
}

TEST_F(PauseUITest, GuideButtonOpensTheGuideAndClosesItAgain) {
  CucStrategyGuide& guide = CucStrategyGuide::Instance();
  guide.Init();
  flow().Enter(AddPlain("play"));
  CucPauseUI& pause = CucPauseUI::Instance();
  pause.Show();
  pause.OnGuide(ui::kEventLmbRelease, nullptr);
  EXPECT_TRUE(guide.IsOpen());
  pause.OnGuide(ui::kEventLmbRelease, nullptr);
  EXPECT_FALSE(guide.IsOpen());
}

// Escape on the guide's photo closes the photo alone; the entry page under it stays, and the
// pause menu does not open.
TEST_F(PauseUITest, EscapeOnTheGuidesPhotoClosesOnlyThePhoto) {
  CucStrategyGuide& guide = CucStrategyGuide::Instance();
  guide.Init();
  CucPlainGameState* play = AddPlain("play");
  flow().Enter(play);
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  auto settle = [&popups]() {
    for (int i = 0; i < 40; ++i) {
      popups.Tick(0.1f);
      ui::UIManager::Instance().Tick(0.1f);
      CucStrategyGuide::Instance().Tick(0.1f);
    }
  };
  guide.ShowPage(guide.GetEntryPageName(), "guide_demo_room");
  settle();
  guide.ShowPage(guide.GetPopupPageName(), "harbour_photos[1]");
  settle();
  ASSERT_EQ(guide.GetOpenPages().size(), 2u);
  guide::GuidePage* entry = guide.GetOpenPages().front();
  input::KeyRecord escape;
  escape.code = VK_ESCAPE;
  escape.down = true;
  play->OnKeyDown(escape);
  settle();
  ASSERT_EQ(guide.GetOpenPages().size(), 1u);
  EXPECT_EQ(guide.GetOpenPages().front(), entry);
  EXPECT_TRUE(entry->GetPanel()->Visible);
  EXPECT_FALSE(CucPauseUI::Instance().IsShown());
  // The next Escape steps back from the entry to the contents page, the one after closes it.
  play->OnKeyDown(escape);
  settle();
  ASSERT_EQ(guide.GetOpenPages().size(), 1u);
  EXPECT_NE(guide.GetOpenPages().front(), entry);
  play->OnKeyDown(escape);
  settle();
  EXPECT_FALSE(guide.IsOpen());
  EXPECT_FALSE(CucPauseUI::Instance().IsShown());
  // With nothing open Escape pauses.
  play->OnKeyDown(escape);
  settle();
  EXPECT_TRUE(CucPauseUI::Instance().IsShown());
  CucPauseUI::Instance().OnResume(ui::kEventLmbRelease, nullptr);
}

TEST_F(PauseUITest, LoseFocusNeverCoversAFrameworkPopup) {
  CucLoseFocusUI& cover = CucLoseFocusUI::Instance();
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  hom::HOMPopupManager::Instance().visiblePopupCount = 1;
  cover.Show();
  EXPECT_EQ(popups.CountActivePopups(true), 0);
  hom::HOMPopupManager::Instance().visiblePopupCount = 0;
  cover.Show();
  EXPECT_EQ(popups.CountActivePopups(true), 1);
  cover.OnClick(ui::kEventLmbRelease, nullptr);
}

// The game screen's menu button pauses; of the screens only play covers itself when the
// window loses the focus.
TEST_F(PauseUITest, GameScreenMenuButtonPausesAndOnlyPlayCoversALostFocus) {
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  auto settle = [&popups]() {
    for (int i = 0; i < 40; ++i) {
      popups.Tick(0.1f);
      ui::UIManager::Instance().Tick(0.1f);
    }
  };
  flow().Enter(AddPlain("shop"));
  flow().GetCurrentState()->OnFocusLost();
  EXPECT_EQ(popups.CountActivePopups(true), 0);
  auto* play = static_cast<CucPlayState*>(flow().Register("play", new CucPlayState(nullptr)));
  play->OnFocusLost();
  settle();
  gameflow::UIPopup* cover = popups.GetPopup("losefocus", false);
  ASSERT_NE(cover, nullptr);
  EXPECT_TRUE(cover->IsVisible());
  CucLoseFocusUI::Instance().OnClick(ui::kEventLmbRelease, nullptr);
  settle();
  EXPECT_FALSE(cover->IsVisible());

  ui::UIWidget* panel = CucGameUI::Instance().GetPanel();
  ASSERT_NE(panel, nullptr);
  ui::UIWidget* menu = panel->FindByName("menu_btn");
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(CucPauseUI::Instance().IsShown());
  EXPECT_TRUE(menu->FireEvent(ui::kEventLmbRelease));
  settle();
  EXPECT_TRUE(CucPauseUI::Instance().IsShown());
  CucPauseUI::Instance().OnResume(ui::kEventLmbRelease, nullptr);
}

TEST_F(PauseUITest, LevelCheatListsEveryRoomAndRequestsThePickedOne) {
  CucLevelCheatUI& cheat = CucLevelCheatUI::Instance();
  ASSERT_NE(cheat.GetList(), nullptr);
  cheat.Show(nullptr);
  const size_t rooms = hom::RoomData::Instance().Records().Size();
  ASSERT_GT(rooms, 0u);
  EXPECT_EQ(cheat.GetRows().size(), rooms);
  EXPECT_EQ(static_cast<size_t>(cheat.GetList()->GetRowCount()), rooms);
  // Without a current state the pick goes nowhere.
  ASSERT_EQ(hom::HOMGameState::Current(), nullptr);
  cheat.Select(0);
  EXPECT_EQ(hom::HOMGameState::Current(), nullptr);
}

TEST_F(PauseUITest, APickedRowOfTheLevelCheatClosesTheList) {
  CucLevelCheatUI& cheat = CucLevelCheatUI::Instance();
  ui::UIListWidget* list = cheat.GetList();
  ASSERT_NE(list, nullptr);
  cheat.Show(nullptr);
  ASSERT_NE(list->clickHandler, nullptr);
  ASSERT_GT(list->GetRowCount(), 1);
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  // The panel's opening and closing animations run to their ends.
  ui::UIWidget* panel = list->GetRoot();
  auto settle = [panel, &popups] {
    popups.Tick(0.1f);  // a show waiting for the next frame starts
    for (int i = 0; i < 100 && panel->HasMovers(); ++i) panel->Tick(0.1f);
  };
  settle();
  const int32_t open = popups.CountActivePopups(false);
  ASSERT_GT(open, 0);
  // No row, or a row that names no room: the list stays.
  list->clickHandler(nullptr, true, list, list->clickWord);
  ui::UIListRow stray;
  stray.userData = 9999;
  list->clickHandler(&stray, true, list, list->clickWord);
  EXPECT_EQ(popups.CountActivePopups(false), open);
  list->clickHandler(list->rows[1].get(), true, list, list->clickWord);
  settle();
  EXPECT_LT(popups.CountActivePopups(false), open);
}

}  // namespace
