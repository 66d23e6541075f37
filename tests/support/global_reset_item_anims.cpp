// The globals of the motion item animations: the SplineAnim table.
#include "hom/minigame/hom_spline_anim_data.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterItemAnimGlobals() {
  RegisterReset("spline animation table", [] { hom::SplineAnimData::ResetInstance(); });
}

}  // namespace testing_support
