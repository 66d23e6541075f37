// The globals of effect-based item kinds and flee-mouse.
#include "support/global_reset.h"

namespace testing_support {

void RegisterEffectItemGlobals() {}

}  // namespace testing_support
