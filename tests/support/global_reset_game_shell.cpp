// The globals of the game's tables, save store and settings.
#include "game/cuc_game_rms.h"
#include "game/cuc_tables.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterGameShellGlobals() {
  // The eight game tables: read afresh, from the next test's folder, on next use.
  RegisterReset("game tables", [] { ResetGameTables(); });
  RegisterGlobal(
      "game save store hooks", [] { return GetCucGameRMSHooks(); },
      [](const CucGameRMSHooks& saved) { SetCucGameRMSHooks(saved); });
}

}  // namespace testing_support
