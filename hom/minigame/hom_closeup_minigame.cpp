#include "hom/minigame/hom_closeup_minigame.h"

#include "hom/core/hom_tutorial_save.h"
#include "hom/minigame/hom_minigame_services.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/room/hom_item_transition.h"

namespace hom {

HOMMinigameCloseup::HOMMinigameCloseup(HOMRoom* closeupRoom) : HOMMinigameBase(closeupRoom) {
  familyCode = kFamilyCloseup;
}

void HOMMinigameCloseup::LoadData(const MinigameInfo* record) {
  HOMMinigameBase::LoadData(record);
  disableClickClose = GetParam("DisableClickClose", -1.0f) > 0.0f;
}

void HOMMinigameCloseup::SetupItems() {
  if (ui) ui->RefreshItems();
}

void HOMMinigameCloseup::RequestClose() {
  if (disableClickClose) return;
  // A flight of the room under the close-up stands still while the close-up is open: only
  // flights that move keep it open, or it could never close.
  if (HOMTransitionManager::IsMoving()) return;
  if (TutorialBlocksNavigation()) return;
  closeRequested = true;
}

}  // namespace hom
