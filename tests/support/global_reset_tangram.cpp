// The tangram's info table.
#include "hom/puzzles/hom_minigame_tanagram.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterTangramGlobals() {
  RegisterReset("tangram info table", [] { hom::TangramData::ResetInstance(); });
}

}  // namespace testing_support
