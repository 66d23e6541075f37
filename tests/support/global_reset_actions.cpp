// The globals of the framework's item, inventory, test and effect actions.
#include "hom/room/hom_complex_light.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterActionGlobals() {
  RegisterGlobal(
      "running tutorial pointer", [] { return hom::GetRunningTutorialPointer(); },
      [](hom::HOMTutorialPointer* pointer) { hom::SetRunningTutorialPointer(pointer); });
}

}  // namespace testing_support
