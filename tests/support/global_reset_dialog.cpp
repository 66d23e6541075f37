// The globals of dialog data and the dialog player.
#include "support/global_reset.h"

namespace testing_support {

void RegisterDialogGlobals() {}

}  // namespace testing_support
