/*
 * Registers the four link minigame kinds, each with a creator that builds its class for a room;
 * false keeps any creator already registered under that name.
 */
#include "hom/puzzles/hom_link_kinds.h"

#include "hom/minigame/hom_minigame_registry.h"
#include "hom/puzzles/hom_minigame_linkmatch.h"
#include "hom/puzzles/hom_minigame_linkpuzzle.h"

namespace hom {

namespace {

// Builds the given class for the room.
template <typename Kind>
HOMMinigameBase* MakeLinkKind(HOMRoom* room) {
  return new Kind(room);
}

}  // namespace

void RegisterLinkKinds() {
  HOMMinigameTypeRegistry& registry = HOMMinigameTypeRegistry::Instance();
  registry.Add("untangle", &MakeLinkKind<HOMMinigameUntangle>, false);
  registry.Add("linkmatch", &MakeLinkKind<HOMMinigameLinkMatch>, false);
  registry.Add("linkpuzzle", &MakeLinkKind<HOMMinigameLinkSlidePuzzle>, false);
  registry.Add("linkmaze", &MakeLinkKind<HOMMinigameLinkMaze>, false);
}

}  // namespace hom
