/*
 * Registers the "tangram" and "puzzle" minigame kinds. Each creator is one instance of a template
 * that allocates that class with the room it is given.
 */
#include "hom/puzzles/hom_tanagram_types.h"

#include "hom/minigame/hom_minigame_registry.h"
#include "hom/puzzles/hom_minigame_puzzlebase.h"
#include "hom/puzzles/hom_minigame_tanagram.h"

namespace hom {

namespace {

template <typename Kind>
HOMMinigameBase* MakeTangramFamilyKind(HOMRoom* room) {
  return new Kind(room);
}

}  // namespace

void RegisterTangramPuzzleKinds() {
  HOMMinigameTypeRegistry& registry = HOMMinigameTypeRegistry::Instance();
  registry.Add("tangram", &MakeTangramFamilyKind<HOMMinigameTanagram>, false);
  registry.Add("puzzle", &MakeTangramFamilyKind<HOMMinigamePuzzle>, false);
}

}  // namespace hom
