// Registers the minigame kinds "tangram" and "puzzle"; a name already present keeps its
// creator.
#pragma once

namespace hom {

void RegisterTangramPuzzleKinds();

}  // namespace hom
