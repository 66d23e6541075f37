// The trophy popups on the demo's panels: the shop button only away from the shop, and the
// trophy-info popup only for shop items.
#include "game/screens/cuc_trophy_ui.h"

#include <gtest/gtest.h>

#include "game_screen_fixture.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/popup_manager.h"
#include "ui/ui_widget.h"

namespace {

class TrophyUITest : public game_screen_test::GameScreenFixture {};

TEST_F(TrophyUITest, ShopButtonShowsOutsideTheShopOnly) {
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  auto* shop = flow.Register("shop", new CucPlainGameState(nullptr, "ui/shop.ui"));
  auto* map = flow.Register("gamemap", new CucPlainGameState(nullptr, "ui/shop.ui"));
  CucTrophyUI& trophy = CucTrophyUI::Instance();
  ui::UIWidget* button = trophy.GetWidget("btn_shop");
  ASSERT_NE(button, nullptr);
  struct Case {
    gameflow::GameState* state;
    bool shown;
  } cases[] = {{shop, false}, {map, true}};
  for (const Case& c : cases) {
    flow.Enter(c.state);
    trophy.Show("trophy_harbour", "TROPHY_HARBOUR_DESC", "trophy_harbour");
    EXPECT_EQ(button->Visible, c.shown) << c.state->GetName();
    EXPECT_EQ(trophy.GetWidget("messagebox")->GetText(), "TROPHY_HARBOUR_DESC");
  }
}

TEST_F(TrophyUITest, TrophyInfoOpensOnlyForShopItems) {
  CucTrophyInfoUI& info = CucTrophyInfoUI::Instance();
  info.Show("no_such_item", nullptr);
  EXPECT_EQ(info.GetItem(), nullptr);
  EXPECT_EQ(gameflow::UIPopupManager::Instance().CountActivePopups(true), 0);
}

}  // namespace
