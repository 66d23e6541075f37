// The game's developer switch.
#include "game/cuc_sys_opt.h"
#include "support/global_reset.h"

namespace testing_support {

// Registers the developer switch as a global, read with CucDeveloperSwitch and written back
// through SetCucDeveloperSwitch.
void RegisterDeveloperGlobals() {
  RegisterGlobal(
      "game developer switch", [] { return hom::CucDeveloperSwitch(); },
      [](bool on) { hom::SetCucDeveloperSwitch(on); });
}

}  // namespace testing_support
