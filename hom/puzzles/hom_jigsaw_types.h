// The minigame type names of the jigsaw, slider and layer families.
#pragma once

namespace hom {

// Registers "jigsaw", "ordered_jigsaw", "multiround_jigsaw", "pictureslide",
// "vertmatchslide" and "layergroup"; a name already present keeps its creator.
void RegisterJigsawSliderLayerTypes();

}  // namespace hom
