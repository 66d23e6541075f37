// Registers the collection-pair, selection, timer and music-notes minigame kinds.
#pragma once

namespace hom {

void RegisterPairSelectionSequencerKinds();

}  // namespace hom
