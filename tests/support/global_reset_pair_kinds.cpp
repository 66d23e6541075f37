// The melody table of the music-notes minigame.
#include "hom/puzzles/hom_minigame_musicnotes.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterPairKindGlobals() {
  RegisterReset("music notes table", [] { hom::MusicNotesData::Instance().Clear(); });
}

}  // namespace testing_support
