// The globals of room items, their events and registry.
#include "support/global_reset.h"

namespace testing_support {

void RegisterRoomItemGlobals() {}

}  // namespace testing_support
