// The globals of videos and the video cache.
#include "support/global_reset.h"

namespace testing_support {

void RegisterVideoGlobals() {}

}  // namespace testing_support
