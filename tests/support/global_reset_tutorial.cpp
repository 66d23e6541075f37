// The globals of the tutorial, goals and chapters.
#include "support/global_reset.h"

namespace testing_support {

void RegisterTutorialGlobals() {}

}  // namespace testing_support
