// The tripeaks card game's data tables: the next use reads its files again.
#include "hom/puzzles/hom_tripeaks_data.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterTripeaksGlobals() {
  RegisterReset("tripeaks tables", [] {
    TripeaksData::ResetInstance();
    TripeaksAnimData::ResetInstance();
  });
}

}  // namespace testing_support
