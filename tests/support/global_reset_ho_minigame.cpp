// The globals of the hidden-object minigame: the picks' random source, the difficulty
// weights, the developer copy and the combination rules the room hands its requests to.
#include "hom/minigame/hom_cheat_minigame_ho.h"
#include "hom/minigame/hom_difficulty.h"
#include "hom/room/hom_item_combine.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterHOMinigameGlobals() {
  RegisterGlobal(
      "minigame random source", [] { return hom::GetMinigameRandom(); },
      [](hom::MinigameRandom source) { hom::SetMinigameRandom(source); });
  RegisterGlobal(
      "room combine handler", [] { return hom::GetCombineHandler(); },
      [](hom::CombineHandler handler) { hom::SetCombineHandler(handler); });
  RegisterGlobal(
      "developer copy switch", [] { return hom::CheatCopySwitch(); },
      [](bool on) { hom::CheatCopySwitch() = on; });
  RegisterReset("developer copy state", [] { hom::GetCheatCopyState() = hom::CheatCopyState(); });
  RegisterReset("difficulty weights", [] { hom::DifficultyData::Instance().SetEven(); });
}

}  // namespace testing_support
