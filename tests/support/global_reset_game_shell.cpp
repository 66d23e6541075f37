// The globals of the game's tables, save store and settings.
#include "game/screens/cuc_strategy_guide.h"
#include "game/tables/cuc_tables.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterGameShellGlobals() {
  // The eight game tables: read afresh, from the next test's folder, on next use.
  RegisterReset("game tables", [] { ResetGameTables(); });
  // The game's guide lives for the program: its pages and listening go after each test.
  RegisterReset("game strategy guide", [] { CucStrategyGuide::Instance().Shutdown(); });
}

}  // namespace testing_support
