// The globals of the table-top board and the backdrop.
#include <cstdlib>

#include "support/global_reset.h"

namespace testing_support {

void RegisterBoardGlobals() {
  // The board's random dealer draws from the C library's generator, which tests seed; seed 1
  // is the generator's state at program start.
  RegisterReset("C library rand (board)", [] { std::srand(1); });
}

}  // namespace testing_support
