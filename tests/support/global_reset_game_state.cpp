// The globals of the framework game state and its console commands.
#include "support/global_reset.h"

namespace testing_support {

void RegisterGameStateGlobals() {}

}  // namespace testing_support
