/*
 * Registers the START_MINIGAME and CLOSE_MINIGAME actions and opens minigames in overlays. Opening
 * creates an overlay and asks it for the named minigame. On failure the overlay is deleted and the
 * caller learns whether the holder refused the minigame as completed. On success, transitions from
 * an already open minigame overlay are applied when its record allows; otherwise the given
 * animations are used. Then the popup manager takes the new overlay. Closing finds the overlay by
 * name and flags both it and its minigame to close.
 */
#include "hom/minigame/hom_minigame_actions.h"

#include <cstdlib>

#include "core/log.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_overlay.h"
#include "hom/minigame/hom_minigame_overlay_anim.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/minigame/hom_minigame_services.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_item_transition.h"

namespace hom {

namespace {

std::unique_ptr<HOMAction> MakeStartMinigameAction(HOMItem* item, ActionInfo* record,
                                                   HOMRoom* room) {
  return std::make_unique<HOMActionStartMinigame>(item, record, room);
}

std::unique_ptr<HOMAction> MakeCloseMinigameAction(HOMItem* item, ActionInfo* record,
                                                   HOMRoom* room) {
  return std::make_unique<HOMActionCloseMinigame>(item, record, room);
}

}  // namespace

bool OpenMinigameOverlay(HOMRoom* parent, const std::string& name, bool ignoreCompletion,
                         const std::string& openAnim, const std::string& closeAnim,
                         bool* refusedAsCompleted) {
  auto* overlay = new HOMMinigameOverlay(parent, ignoreCompletion);
  // The out flag is reset first, so every return path leaves a defined answer.
  if (refusedAsCompleted) *refusedAsCompleted = false;
  if (!overlay->OpenMinigame(name, false)) {
    if (refusedAsCompleted && overlay->holder) {
      *refusedAsCompleted = overlay->holder->refusedAsCompleted;
    }
    // The popup manager never received this overlay, so it is freed here.
    delete overlay;
    return false;
  }
  HOMPopupManager& popups = HOMPopupManager::Instance();
  auto* open = static_cast<HOMMinigameOverlay*>(
      popups.FindOverlay(std::string(), HOMOverlay::kMinigame, overlay));
  // Without applicable transitions, the given opening animation goes to the new holder. A closing
  // animation is set on the open holder, and that minigame is asked to close only if it is not yet
  // solved.
  if (!open || !HOMMinigameHolder::ApplyTransitionOverlays(open, overlay)) {
    if (!openAnim.empty()) overlay->holder->openAnim = openAnim;
    if (open && open->holder && !closeAnim.empty()) {
      open->holder->closeAnim = closeAnim;
      HOMMinigameBase* running = open->holder->minigame;
      if (running && !running->solved) running->closeRequested = true;
    }
  }
  popups.AddOverlay(overlay, true, std::string(), std::string(), std::string());
  return true;
}

void OpenMinigameFromConsole(HOMRoom* parent, const std::string& name) {
  OpenMinigameOverlay(parent, name, true);
}

void HOMActionStartMinigame::Execute() {
  // done_ is set before any check, so a failing action still finishes and does not block its
  // action list.
  done_ = true;
  if (!record_) return;
  const ActionInfo& r = *record_;
  if (r.Var1.empty()) {
    VLOG(MSG_BADDATA, r.Name << " Minigames need at least Var1 set!");
    return;
  }
  // A refusal because the minigame is completed shows its completed message (a notebook of a
  // finished search says so): no fault of the data. Any other refusal is, also one of a
  // minigame already open whose keyword was set meanwhile.
  bool refusedAsCompleted = false;
  if (!OpenMinigameOverlay(room_, r.Var1, false, r.Var2, r.Var3, &refusedAsCompleted) &&
      !refusedAsCompleted) {
    VLOG(MSG_BADDATA, r.Name << " Start minigame failed -- Invalid minigame data!");
  }
}

void HOMActionCloseMinigame::Execute() {
  done_ = true;
  if (!record_) return;
  auto* open = static_cast<HOMMinigameOverlay*>(
      HOMPopupManager::Instance().FindOverlay(record_->Var1, HOMOverlay::kMinigame, nullptr));
  if (!open || !open->holder || !open->holder->minigame) return;
  HOMMinigameBase* minigame = open->holder->minigame;
  // atoi gives 0 for an empty or non-numeric Var2, so only a non-zero number forces the close.
  const bool force = std::atoi(record_->Var2.c_str()) != 0;
  // Without force, a minigame that refuses clicks stays open. CanClick(true) also skips a running
  // end delay, so a repeat of the action can then close it.
  if (!force && !minigame->CanClick(true)) return;
  minigame->closeRequested = true;
  open->done = true;
}

void RegisterMinigameActions() {
  HOMActionRegistry& registry = HOMActionRegistry::Instance();
  registry.Register("START_MINIGAME", &MakeStartMinigameAction, true);
  registry.Register("CLOSE_MINIGAME", &MakeCloseMinigameAction, true);
}

void InstallMinigameHooks() {
  // Called only for the side effect of constructing the type registry before anything is opened.
  HOMMinigameTypeRegistry::Instance();
  RegisterMinigameActions();
  HOMMinigameOverlayAnim::RegisterCommands();
}

}  // namespace hom
