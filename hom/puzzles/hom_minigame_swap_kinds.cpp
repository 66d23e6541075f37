/*
 * Binds each swap minigame type name in the framework registry to a creator that builds the
 * matching class for a room. It also compares labels without regard to letter case, for the kinds
 * that pair pieces by label.
 */
#include "hom/puzzles/hom_minigame_swap_kinds.h"

#include <cctype>

#include "hom/minigame/hom_minigame_registry.h"

namespace hom {

namespace {

// One creator per kind, instantiated by taking its address in RegisterSwapMinigames.
template <typename Kind>
HOMMinigameBase* MakeSwap(HOMRoom* room) {
  return new Kind(room);
}

}  // namespace

// Labels of different lengths are never equal. Otherwise the labels are compared byte by byte
// after std::tolower.
bool SameLabel(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

void RegisterSwapMinigames() {
  HOMMinigameTypeRegistry& registry = HOMMinigameTypeRegistry::Instance();
  registry.Add("pictureswap", &MakeSwap<HOMMinigamePictureSwap>, false);
  registry.Add("initswap", &MakeSwap<HOMMinigameInitSwap>, false);
  registry.Add("partswap", &MakeSwap<HOMMinigamePartSwap>, false);
  registry.Add("groupswap", &MakeSwap<HOMMinigameGroupSwap>, false);
  registry.Add("scaleswap", &MakeSwap<HOMMinigameScaleSwap>, false);
  registry.Add("scaleindswap", &MakeSwap<HOMMinigameScaleIndicatorSwap>, false);
  registry.Add("spriteswap", &MakeSwap<HOMMinigameSpriteSwap>, false);
  registry.Add("triggerswap", &MakeSwap<HOMMinigameTriggerSwap>, false);
}

}  // namespace hom
