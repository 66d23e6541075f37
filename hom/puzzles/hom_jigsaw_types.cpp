/*
 * Registers the six jigsaw, slider and layer-group minigame classes under their type names. Each
 * name gets a creator built from one template function.
 */
#include "hom/puzzles/hom_jigsaw_types.h"

#include "hom/minigame/hom_minigame_registry.h"
#include "hom/puzzles/hom_jigsaw.h"
#include "hom/puzzles/hom_jigsaw_ordered.h"
#include "hom/puzzles/hom_layer_minigame.h"
#include "hom/puzzles/hom_slider.h"

namespace hom {

namespace {

// Each instantiation gives the registry a plain function that creates one class for the given
// room.
template <typename Kind>
HOMMinigameBase* MakeJigsawFamilyKind(HOMRoom* room) {
  return new Kind(room);
}

}  // namespace

void RegisterJigsawSliderLayerTypes() {
  HOMMinigameTypeRegistry& registry = HOMMinigameTypeRegistry::Instance();
  registry.Add("jigsaw", &MakeJigsawFamilyKind<HOMMinigameJigsaw>, false);
  registry.Add("ordered_jigsaw", &MakeJigsawFamilyKind<HOMMinigameOrderedJigsaw>, false);
  registry.Add("multiround_jigsaw", &MakeJigsawFamilyKind<HOMMinigameMultiroundJigsaw>, false);
  registry.Add("pictureslide", &MakeJigsawFamilyKind<HOMMinigamePictureSlide>, false);
  registry.Add("vertmatchslide", &MakeJigsawFamilyKind<HOMMinigameVertMatchSlide>, false);
  registry.Add("layergroup", &MakeJigsawFamilyKind<HOMMinigameLayerGroup>, false);
}

}  // namespace hom
