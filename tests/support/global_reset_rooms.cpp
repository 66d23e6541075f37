// The globals of rooms, the room pool and the picture cache.
#include "support/global_reset.h"

namespace testing_support {

void RegisterRoomGlobals() {}

}  // namespace testing_support
