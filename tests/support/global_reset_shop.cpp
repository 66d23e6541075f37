// The globals of the shop and the pet: the pet manager, the pet menus, the catalogue and the
// more-games flag.
#include "game/pet/pet_choose_menu.h"
#include "game/screens/cuc_pet_manager.h"
#include "game/shop/cuc_buy_furniture_ui.h"
#include "game/shop/cuc_moregames_ui.h"
#include "game/shop/cuc_pet_menu_ui.h"
#include "game/shop/cuc_shop.h"
#include "platform/win32/shell.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterShopGlobals() {
  RegisterGlobal(
      "more games available", [] { return MoreGamesAvailable; },
      [](bool saved) { MoreGamesAvailable = saved; });
  RegisterReset("program starter", [] { platform::SetProgramStarter(nullptr); });
  // The popups hold widgets of the UI manager and pets of the menus: they go first.
  RegisterReset("shop popups", [] {
    CucBuyFurnitureUI::ResetInstance();
    CucPetMenuUI::ResetInstance();
    CucPromptIconUI::ResetInstance();
    pet::ChoosePetMenu::ResetInstance();
  });
  RegisterReset("pet manager", [] { CucPetManager::ResetInstance(); });
}

}  // namespace testing_support
