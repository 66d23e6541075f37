// The globals of item kinds, item visual effects and the item-state store.
#include "support/global_reset.h"

namespace testing_support {

void RegisterRoomKindGlobals() {}

}  // namespace testing_support
