// The globals of the framework's item, inventory, test and effect actions.
#include "hom/room/hom_complex_light.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterActionGlobals() {
  RegisterGlobal(
      "tutorial pointer owner", [] { return hom::GetTutorialPointerOwner(); },
      [](hom::HOMTutorialPointerOwner* owner) { hom::SetTutorialPointerOwner(owner); });
}

}  // namespace testing_support
