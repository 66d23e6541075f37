// The globals of cutscene objects, characters and actors.
#include "support/global_reset.h"

namespace testing_support {

void RegisterCutsceneGlobals() {}

}  // namespace testing_support
