// The globals of the puzzle system.
#include "support/global_reset.h"

namespace testing_support {

void RegisterPuzzleGlobals() {}

}  // namespace testing_support
