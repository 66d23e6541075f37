/*
 * Shows the Simon-says minigame's messages through the popup manager's prompt, and gives the
 * factory its creator for the "ui_simonsays" kind.
 */
#include "hom/minigame/hom_simonsays_ui.h"

#include "gameflow/popup_manager.h"
#include "ui/ui_widget.h"

namespace hom {

void HOMMinigameSimonSaysUI::ShowMessage(const std::u16string& first,
                                         const std::u16string& second) {
  gameflow::UIPopupManager::Instance().ShowPrompt(second, first, u"OK_TXT", ui::EventDelegate(),
                                                  false, true);
}

HOMMinigameUIBase* MakeSimonSaysPanel(HOMRoom* room, ui::UIWidget* panel) {
  return new HOMMinigameSimonSaysUI(room, panel);
}

}  // namespace hom
