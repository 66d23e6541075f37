// The globals of the inventory and the held item.
#include "support/global_reset.h"

namespace testing_support {

void RegisterInventoryGlobals() {}

}  // namespace testing_support
