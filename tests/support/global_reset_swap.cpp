// The swap minigames' random source.
#include <utility>

#include "hom/puzzles/hom_minigame_swapbase.h"
#include "support/global_reset.h"

namespace testing_support {

// Saves whether the swap random source was seeded, together with its state, then reseeds it with
// that state or forgets the seed.
void RegisterSwapGlobals() {
  RegisterGlobal(
      "swap random source",
      [] { return std::make_pair(hom::SwapRandomSeeded(), hom::SwapRandomState()); },
      [](const std::pair<bool, uint32_t>& saved) {
        if (saved.first) {
          hom::SeedSwapRandom(saved.second);
        } else {
          hom::ForgetSwapRandomSeed();
        }
      });
}

}  // namespace testing_support
