// The globals of the framework's item, inventory, test and effect actions.
#include "hom/room/hom_complex_light.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterActionGlobals() {
  RegisterGlobal(
      "tutorial pointer owner",
      [] {
        hom::HOMTutorialPointerOwner* owner = hom::HOMTutorialPointerOwner::Register(nullptr);
        hom::HOMTutorialPointerOwner::Register(owner);
        return owner;
      },
      [](hom::HOMTutorialPointerOwner* owner) { hom::HOMTutorialPointerOwner::Register(owner); });
}

}  // namespace testing_support
