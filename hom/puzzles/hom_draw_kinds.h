// Registers the minigame kinds drawn with the mouse: "traceline", "inkblot", "inkblot_h",
// "inkblot_v" and "colorblot"; a name already present keeps its creator.
#pragma once

namespace hom {

void RegisterDrawMinigameKinds();

}  // namespace hom
