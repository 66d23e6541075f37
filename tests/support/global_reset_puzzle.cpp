// The globals of the puzzle system.
#include "puzzle/puzzle_editor.h"
#include "puzzle/puzzle_object.h"
#include "puzzle/puzzle_visual.h"
#include "support/global_reset.h"

namespace testing_support {

// Returns the puzzle object and visual factories to their defaults, and saves and restores the
// item host pointer and the image brush's edited state.
void RegisterPuzzleGlobals() {
  // Each factory is built at snapshot time by the second lambda.
  RegisterReset(
      "puzzle object kinds", [] { PuzObjectFactory::Instance().RestoreDefaults(); },
      [] { PuzObjectFactory::Instance(); });
  RegisterReset(
      "puzzle visual kinds", [] { PuzVisualFactory::Instance().RestoreDefaults(); },
      [] { PuzVisualFactory::Instance(); });
  RegisterGlobal(
      "puzzle item host",
      [] {
        // Register hands back the host it replaces: registering null and then that host reads the
        // current one and leaves it in place.
        PuzItemHost* host = PuzItemHost::Register(nullptr);
        PuzItemHost::Register(host);
        return host;
      },
      [](PuzItemHost* saved) { PuzItemHost::Register(saved); });
  RegisterGlobal(
      "puzzle image brush state", [] { return PuzSetImageBrush::EditedState(); },
      [](int32_t saved) { PuzSetImageBrush::EditedState() = saved; });
}

}  // namespace testing_support
