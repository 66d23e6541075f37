// The globals of the game tutorial and the customer games' shared counter state.
#include "game/minigames/cuc_ui_fastshopper.h"
#include "game/screens/cuc_tutorial.h"
#include "script/script_constants.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterCustomerGameGlobals() {
  RegisterReset("game tutorial", [] { CucTutorial::ResetInstance(); });
  RegisterReset("customer pictures", [] {
    CustomerImagePool::Reset();
    CucFastShopperUI::ClearHomePositions();
    // The new pool read the constants table: forget it again for the next test's data.
    script::ScriptConstants::ResetInstance();
  });
}

}  // namespace testing_support
