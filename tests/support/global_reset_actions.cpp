// The globals of the framework's item, inventory, test and effect actions.
#include "support/global_reset.h"

namespace testing_support {

void RegisterActionGlobals() {}

}  // namespace testing_support
