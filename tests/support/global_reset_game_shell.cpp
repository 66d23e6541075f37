// The globals of the game's tables, save store and settings.
#include "support/global_reset.h"

namespace testing_support {

void RegisterGameShellGlobals() {}

}  // namespace testing_support
