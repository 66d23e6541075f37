/*
 * Adds the five mouse-drawn minigame kinds to the shared minigame type registry. Each call maps a
 * kind name to the function that creates it, and every kind here passes false as the third
 * argument.
 */
#include "hom/puzzles/hom_draw_kinds.h"

#include "hom/minigame/hom_minigame_registry.h"
#include "hom/puzzles/hom_minigame_colorblots.h"
#include "hom/puzzles/hom_minigame_inkblot.h"
#include "hom/puzzles/hom_minigame_traceline.h"

namespace hom {

void RegisterDrawMinigameKinds() {
  HOMMinigameTypeRegistry& registry = HOMMinigameTypeRegistry::Instance();
  registry.Add("traceline", &CreateTraceLineMinigame, false);
  registry.Add("inkblot", &CreateInkBlotMinigame, false);
  registry.Add("inkblot_h", &CreateInkBlotHMinigame, false);
  registry.Add("inkblot_v", &CreateInkBlotVMinigame, false);
  registry.Add("colorblot", &CreateColorBlotMinigame, false);
}

}  // namespace hom
