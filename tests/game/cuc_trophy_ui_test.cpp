// The trophy popups on the demo's panels: the shop button only away from the shop, and the
// trophy-info popup only for shop items.
#include "game/screens/cuc_trophy_ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/tables/cuc_tables_shop.h"
#include "game_screen_fixture.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/state/hom_game_state.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/popup_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

class TrophyUITest : public game_screen_test::GameScreenFixture {};

TEST_F(TrophyUITest, ShopButtonShowsOutsideTheShopOnly) {
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  // Both states load the same panel file and differ only in their registered name. The button's
  // visibility therefore depends solely on which state is entered.
  auto* shop = flow.Register("shop", new CucPlainGameState(nullptr, "ui/shop.ui"));
  auto* map = flow.Register("gamemap", new CucPlainGameState(nullptr, "ui/shop.ui"));
  CucTrophyUI& trophy = CucTrophyUI::Instance();
  ui::UIWidget* button = trophy.GetWidget("btn_shop");
  ASSERT_NE(button, nullptr);
  struct Case {
    gameflow::GameState* state;
    bool shown;
  } cases[] = {{shop, false}, {map, true}};
  // Each case enters its state before showing the popup. The button is hidden only in "shop",
  // while the message text is the same in both.
  for (const Case& c : cases) {
    flow.Enter(c.state);
    trophy.Show("trophy_harbour", "TROPHY_HARBOUR_DESC", "trophy_harbour");
    EXPECT_EQ(button->Visible, c.shown) << c.state->GetName();
    EXPECT_EQ(trophy.GetWidget("messagebox")->GetText(), "TROPHY_HARBOUR_DESC");
  }
}

TEST_F(TrophyUITest, TrophyInfoOpensOnlyForShopItems) {
  CucTrophyInfoUI& info = CucTrophyInfoUI::Instance();
  // For a name that matches no shop item, no item is kept and no popup opens.
  info.Show("no_such_item", nullptr);
  EXPECT_EQ(info.GetItem(), nullptr);
  EXPECT_EQ(gameflow::UIPopupManager::Instance().CountActivePopups(true), 0);
}

// The minigame button: without a minigame the press changes nothing; a minigame that does not
// open closes the popup and leaves no overlay behind.
TEST_F(TrophyUITest, TrophyInfoMinigameButtonClosesAndOpensOnlyAMinigameThatLoads) {
  std::vector<CucShopItemInfo*> items;
  CucShopItemData::Instance().GetItemsForShop("harbourshop", items, std::string());
  ASSERT_FALSE(items.empty());
  CucShopItemInfo* item = items[0];
  // The item belongs to the shared shop data. Its Minigame field is saved here and put back at the
  // end, so the test's edits do not outlast it.
  const std::string saved = item->Minigame;
  CucTrophyInfoUI& info = CucTrophyInfoUI::Instance();
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  hom::HOMPopupManager& overlays = hom::HOMPopupManager::Instance();
  // This baseline lets the failed minigame be checked for leaving no overlay behind.
  const size_t overlaysBefore = overlays.GetOverlays().size();

  // Each settle runs 40 ticks of 0.1 s, four simulated seconds, so popup and panel animations
  // finish before the counts are read.
  auto settle = [&popups]() {
    for (int i = 0; i < 40; ++i) {
      popups.Tick(0.1f);
      ui::UIManager::Instance().Tick(0.1f);
    }
  };
  // With the minigame cleared, the press must keep both the item and the open popup.
  item->Minigame.clear();
  info.Show(item->Name, nullptr);
  settle();
  ASSERT_EQ(info.GetItem(), item);
  gameflow::UIPopup* popup = popups.GetPopup("trophyinfo", false);
  ASSERT_TRUE(popup && popup->panel);
  ui::UIWidget* button = popup->panel->FindByName("minigame_btn");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->Visible);  // nothing shows it: only a test can press it
  // FireEvent reaches the handler even though the button is hidden.
  button->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(info.GetItem(), item);
  settle();
  EXPECT_EQ(popups.CountActivePopups(true), 1);

  // With a name that loads nothing, the press drops the item and closes the popup. The overlay
  // count returns to its baseline.
  item->Minigame = "no_such_minigame";
  button->FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(info.GetItem(), nullptr);
  settle();
  EXPECT_EQ(popups.CountActivePopups(true), 0);
  EXPECT_EQ(overlays.GetOverlays().size(), overlaysBefore);
  item->Minigame = saved;
}

// Escape on either popup answers it as its button does (OK, Close): the popup closes rather than
// the screen pausing over it.
TEST_F(TrophyUITest, EscapeAnswersEachPopupAsItsButton) {
  std::vector<CucShopItemInfo*> items;
  CucShopItemData::Instance().GetItemsForShop("harbourshop", items, std::string());
  ASSERT_FALSE(items.empty());
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  auto settle = [&popups]() {
    for (int i = 0; i < 40; ++i) {
      popups.Tick(0.1f);
      ui::UIManager::Instance().Tick(0.1f);
    }
  };
  // The trophy popup is shown first and the info popup second, so the info popup is on top. The
  // loop therefore expects "trophyinfo" first, then "trophy".
  CucTrophyUI::Instance().Show("trophy_harbour", "TROPHY_HARBOUR_DESC", "trophy_harbour");
  settle();
  CucTrophyInfoUI::Instance().Show(items[0]->Name, nullptr);
  settle();
  for (const char* name : {"trophyinfo", "trophy"}) {
    gameflow::UIPopup* top = popups.GetTopPopup();
    ASSERT_TRUE(top && top->panel) << name;
    ASSERT_EQ(top, popups.GetPopup(name, false)) << name;
    // A true return means Escape was taken by the popup itself, and after settling that popup is
    // no longer visible.
    EXPECT_TRUE(hom::StepBackPopup(top)) << name;
    settle();
    EXPECT_FALSE(top->IsVisible()) << name;
  }
  EXPECT_FALSE(CucTrophyUI::Instance().IsShowing());
  // Once both popups are answered, none is left active.
  EXPECT_EQ(popups.CountActivePopups(true), 0);
}

}  // namespace
