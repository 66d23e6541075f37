// The globals of the game's screens: the game-screen UI and the game's popups.
#include "game/screens/cuc_demo_branch.h"
#include "game/screens/cuc_game_ui.h"
#include "game/screens/cuc_select_shop_ui.h"
#include "game/screens/cuc_trophy_ui.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterGameScreenGlobals() {
  // Built on first use from the UI manager's panels: they go before the panels do.
  RegisterReset("game-screen UI", [] { CucGameUI::ResetInstance(); });
  RegisterReset("game-mode popup", [] { CucGameModeUI::ResetInstance(); });
  RegisterReset("shop-selection popup", [] { CucSelectShopUI::ResetInstance(); });
  RegisterReset("demo branch", [] { CucDemoBranch::ResetInstance(); });
  RegisterReset("trophy popups", [] {
    CucTrophyUI::ResetInstance();
    CucTrophyInfoUI::ResetInstance();
  });
}

}  // namespace testing_support
