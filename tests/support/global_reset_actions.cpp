// The globals of the framework's item, inventory, test and effect actions.
#include "hom/room/hom_action_calls.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterActionGlobals() {
  RegisterGlobal(
      "action calls", [] { return hom::GetActionCalls(); },
      [](const hom::ActionCalls& calls) { hom::SetActionCalls(calls); });
}

}  // namespace testing_support
