// The globals of scene effects and their factory.
#include "support/global_reset.h"

namespace testing_support {

void RegisterEffectGlobals() {}

}  // namespace testing_support
