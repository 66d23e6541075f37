// The globals of the table-top board and the backdrop.
#include "support/global_reset.h"

namespace testing_support {

void RegisterBoardGlobals() {}

}  // namespace testing_support
