// The globals of the game's level end, completion popup, page-flip book and pause popups.
#include "game/screens/cuc_level_end.h"
#include "game/screens/cuc_page_flip_book.h"
#include "game/screens/cuc_pause_ui.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterGamePanelGlobals() {
  RegisterReset("level end", [] { CucLevelEnd::Instance().Shutdown(); });
  RegisterReset("completion popup", [] { CucCompletedUI::ResetInstance(); });
  RegisterReset("page-flip book", [] { ReleasePageFlipBook(); });
  RegisterReset("pause popups", [] {
    CucPauseUI::ResetInstance();
    CucLoseFocusUI::ResetInstance();
    CucLevelCheatUI::ResetInstance();
  });
}

}  // namespace testing_support
