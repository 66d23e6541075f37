/*
 * Puts seven minigame kind names into the type registry, each paired with the factory that builds
 * it and the same false flag.
 */
#include "hom/puzzles/hom_minigame_pair_kinds.h"

#include "hom/minigame/hom_minigame_registry.h"
#include "hom/puzzles/hom_minigame_col_grouppair.h"
#include "hom/puzzles/hom_minigame_musicnotes.h"
#include "hom/puzzles/hom_minigame_timer.h"

namespace hom {

void RegisterPairSelectionSequencerKinds() {
  HOMMinigameTypeRegistry& registry = HOMMinigameTypeRegistry::Instance();
  registry.Add("col_grouppair", &CreateColGroupPairMinigame, false);
  registry.Add("col_allpair", &CreateColAllPairMinigame, false);
  registry.Add("col_oddone", &CreateColOddOneMinigame, false);
  registry.Add("col_onlypair", &CreateColOnlyPairMinigame, false);
  registry.Add("selection", &CreateSelectionMinigame, false);
  registry.Add("timer", &CreateTimerMinigame, false);
  // "musicnotes" maps to CreateMusicNotesMinigame, which returns a new HOMMinigameMusicNotes.
  registry.Add("musicnotes", &CreateMusicNotesMinigame, false);
}

}  // namespace hom
