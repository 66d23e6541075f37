// The globals of the framework game state and its console commands.
#include "hom/room/hom_blocking_effects.h"
#include "hom/state/hom_game_state.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterGameStateGlobals() {
  RegisterReset("current framework game state", [] { hom::HOMGameState::ClearCurrent(); });
  RegisterReset("blocking effects", [] { hom::HOMBlockingEffects::ResetInstance(); });
  RegisterReset("non-interactive scenes", [] { hom::HOMNonInteractiveScenes::ResetInstance(); });
}

}  // namespace testing_support
