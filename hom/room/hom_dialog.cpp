/*
 * Implements the dialog overlay. Open starts a DialogScenePlayer for dialogName, routes its option
 * actions to the dialog's room, and marks the speaking item as talking. UpdateAnims advances the
 * player each frame; once the player is idle and empty, it runs the close actions once and sets
 * done. Close ends a running scene first, while CloseNow drops the player at once. The
 * room-release and item-removal events clear or move the room and item pointers so they never
 * outlive what they point at.
 */
#include "hom/room/hom_dialog.h"

#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"

namespace hom {

HOMDialog* CreateRoomDialog(HOMRoom* room, const std::string& closeActions) {
  HOMSysOpt* options = HOMSysOpt::Instance();
  HOMDialog* made = options ? options->CreateDialog(room, closeActions) : nullptr;
  // The options object may supply its own dialog; otherwise the framework's dialog is made.
  return made ? made : new HOMDialog(room, closeActions);
}

HOMDialog::HOMDialog(HOMRoom* dialogRoom, const std::string& actions)
    : HOMOverlay("dialog", nullptr), room(dialogRoom), closeActions(actions) {
  type = kDialog;
  if (HOMSysOpt* opt = HOMSysOpt::Instance()) drawOnTop = opt->DrawDialogOnTop();
  // Both events are registered with this as user data and unregistered in the destructor.
  RoomReleasedEvent().Register(this, &HOMDialog::OnRoomEvent, this);
  ItemRemovedEvent().Register(this, &HOMDialog::OnItemEvent, this);
}

HOMDialog::~HOMDialog() {
  RoomReleasedEvent().Unregister(this);
  ItemRemovedEvent().Unregister(this);
  player.reset();
}

void HOMDialog::OnRoomEvent(HOMRoom* released, void* user) {
  auto* dialog = static_cast<HOMDialog*>(user);
  if (!released || released != dialog->room) return;
  // A released room hands the dialog over to its SubRoom. That may be null, after which option and
  // close actions are not run.
  dialog->room = released->SubRoom;
}

void HOMDialog::OnItemEvent(HOMItem* removed, void* user) {
  auto* dialog = static_cast<HOMDialog*>(user);
  if (removed && removed == dialog->item) dialog->item = nullptr;
}

void HOMDialog::OnPlayerAction(const std::string& actions, void* user) {
  auto* dialog = static_cast<HOMDialog*>(user);
  // A null room drops the option's actions.
  if (dialog && dialog->room) dialog->room->RunActions(actions, false, std::string());
}

void HOMDialog::ForgetItem() {
  // Clears the talking state only when it is set, before letting the speaker go.
  if (item && item->IsTalking()) item->SetTalking(false);
  item = nullptr;
}

void HOMDialog::SetItem(HOMItem* speaker) {
  // The old speaker stops talking before the new one is stored; the new one starts talking in
  // Open.
  ForgetItem();
  item = speaker;
}

bool HOMDialog::SetDialogName(const std::string& newName) {
  dialogName = newName;
  // The overlay's name follows the dialog name.
  name = newName;
  return true;
}

void HOMDialog::Open(const std::string& /*openTransition*/, const std::string& stateAnimation) {
  std::string state = stateAnimation;
  // An empty state animation falls back to the one the options give.
  if (state.empty()) {
    if (HOMSysOpt* opt = HOMSysOpt::Instance()) state = opt->GetDialogStateAnimation();
  }
  HOMOverlay::Open(std::string(), state);
  if (item && !item->IsTalking()) item->SetTalking(true);
  // Any previous player is destroyed before the new one is made.
  player.reset();
  player = std::make_unique<cutscene::DialogScenePlayer>();
  // Set before the scene starts: nothing runs an option until it is clicked.
  player->actionCallback = &HOMDialog::OnPlayerAction;
  player->actionUser = this;
  player->StartScene(dialogName, false);
  HOMCursorManager::Instance().SetCursor(0, true, false);
}

void HOMDialog::UpdateAnims(float dt) {
  HOMOverlay::UpdateAnims(dt);
  // The player advances only while the overlay is fully open and not finishing.
  if (!opened || inTransition || done || closed || !player) return;
  player->Update(dt);
  // Waits until the scene has no work left before finishing.
  if (!player->IsIdle() || !player->IsEmpty()) return;
  if (!closeActions.empty() && room) {
    std::string actions;
    // Swapping empties closeActions before they run, so they run only once even if running them
    // reaches this dialog again.
    actions.swap(closeActions);
    room->RunActions(actions, false, std::string());
  }
  done = true;
}

void HOMDialog::Close(const std::string& /*closeTransition*/) {
  ForgetItem();
  // A running scene is ended instead of closing. UpdateAnims then sees the player idle and empty,
  // runs the close actions and sets done.
  if (player && !player->IsIdle()) {
    player->EndScene();
    return;
  }
  HOMOverlay::Close(std::string());
}

void HOMDialog::CloseNow() {
  ForgetItem();
  // Gone at once: the shared panel gets its widgets back before another dialog takes it.
  player.reset();
  HOMOverlay::Close(std::string());
}

void HOMDialog::Render(const Vec2& /*scroll*/, float /*zoom*/) {
  // Exactly one of Render and RenderTop draws the actors, chosen by drawOnTop.
  if (!drawOnTop && player) player->RenderActors();
}

void HOMDialog::RenderTop(const Vec2& /*scroll*/, float /*zoom*/) {
  if (drawOnTop && player) player->RenderActors();
}

}  // namespace hom
