// The globals of the story players, the story overlay and the navigation actions.
#include "support/global_reset.h"

namespace testing_support {

void RegisterStoryGlobals() {}

}  // namespace testing_support
