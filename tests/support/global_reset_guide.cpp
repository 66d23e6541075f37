// The globals of the strategy guide.
#include "support/global_reset.h"

namespace testing_support {

void RegisterGuideGlobals() {}

}  // namespace testing_support
