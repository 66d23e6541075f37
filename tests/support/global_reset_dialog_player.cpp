// The globals of the dialog scene player and its presenters. The presenter factory is the
// only one: it registers its two kinds when built and never changes afterwards, so no test
// can leave it different; the player itself keeps no global state.
#include "support/global_reset.h"

namespace testing_support {

void RegisterDialogPlayerGlobals() {}

}  // namespace testing_support
