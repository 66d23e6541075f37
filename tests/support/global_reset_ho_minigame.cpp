// The globals of the hidden-object minigame: the picks' random source, the difficulty
// weights and the developer copy.
#include "hom/minigame/hom_cheat_minigame_ho.h"
#include "hom/minigame/hom_difficulty.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterHOMinigameGlobals() {
  RegisterGlobal(
      "minigame random source",
      [] {
        hom::MinigameRandom* source = hom::MinigameRandom::Register(nullptr);
        hom::MinigameRandom::Register(source);
        return source;
      },
      [](hom::MinigameRandom* saved) { hom::MinigameRandom::Register(saved); });
  RegisterGlobal(
      "developer copy switch", [] { return hom::CheatCopySwitch(); },
      [](bool on) { hom::CheatCopySwitch() = on; });
  RegisterReset("developer copy state", [] { hom::GetCheatCopyState() = hom::CheatCopyState(); });
  RegisterReset("difficulty weights", [] { hom::DifficultyData::Instance().SetEven(); });
}

}  // namespace testing_support
