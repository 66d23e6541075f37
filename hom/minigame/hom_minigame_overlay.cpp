/*
 * Shows one minigame over a parent room for the popup manager. The overlay creates and owns a
 * HOMMinigameHolder, opens the record through it and takes the minigame's play rectangle as its
 * own. It forwards updates, drawing and input to the holder. Open and Close choose the transition
 * from the caller, then the holder's openAnim or closeAnim, then the record's StartAnim or
 * CloseAnim. closeStarted_ keeps the second close that the popup manager sends from deactivating
 * the holder again.
 */
#include "hom/minigame/hom_minigame_overlay.h"

#include "core/log.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_services.h"
#include "hom/room/hom_overlay_anim.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "ui/ui_manager.h"

namespace hom {

namespace {

// Called from both Open and Close, so the current inventory, if there is one, is refreshed
// whenever the minigame is shown or hidden.
void OverlayRefreshInventory() {
  if (HOMInventory* inventory = HOMInventory::Current()) inventory->Refresh(false, true);
}

}  // namespace

HOMMinigameOverlay::HOMMinigameOverlay(HOMRoom* parentRoom, bool ignoreCompletion)
    : HOMOverlay(kGenericName, nullptr) {
  // The minigame overlay animation's Start checks this type before it looks for the holder.
  type = kMinigame;
  HOMSysOpt* options = HOMSysOpt::Instance();
  // The options object may be missing, or may make no holder; the framework's holder is the
  // fallback. ignoreCompletion reaches the holder before any Open.
  holder = options ? options->CreateMinigameHolder(parentRoom) : nullptr;
  if (!holder) holder = new HOMMinigameHolder(parentRoom);
  holder->ignoreCompletion = ignoreCompletion;
}

HOMMinigameOverlay::~HOMMinigameOverlay() {
  delete holder;
}

bool HOMMinigameOverlay::OpenMinigame(const std::string& minigameName, bool forEditing) {
  // When Open succeeds the overlay takes the minigame's bounds. For example, bounds
  // (0.2,0.1)-(0.8,0.9) give position (0.2,0.1) and size (0.6,0.8). forEditing has an effect only
  // when a minigame was made.
  if (!holder || !holder->Open(minigameName)) return false;
  if (HOMMinigameBase* minigame = holder->minigame) {
    Vec2 topLeft;
    Vec2 bottomRight;
    minigame->GetBounds(topLeft, bottomRight);
    position = topLeft;
    size = bottomRight - topLeft;
    if (forEditing) minigame->openEditorOnBegin = true;
  }
  return true;
}

bool HOMMinigameOverlay::IsFullScreen() {
  return holder && holder->minigame && holder->minigame->IsFullScreen();
}

bool HOMMinigameOverlay::WantsClose() {
  HOMMinigameBase* minigame = holder ? holder->minigame : nullptr;
  return minigame && (minigame->solved || minigame->closeRequested);
}

bool HOMMinigameOverlay::IsRoomExtension() {
  return holder && holder->minigame && holder->minigame->IsRoomExtension();
}

bool HOMMinigameOverlay::PlaysInRoom(const HOMRoom* room) {
  return holder && room && holder->room == room;
}

bool HOMMinigameOverlay::CanDelete() {
  // Deletion is blocked in one case only: the holder plays in a sub-room that is not its parent,
  // and the parent pointer is null.
  if (!holder || !holder->room) return true;
  if (holder->room == holder->parent) return true;
  if (!holder->room->SubRoom) return true;
  return holder->parent != nullptr;
}

void HOMMinigameOverlay::Open(const std::string& openTransition,
                              const std::string& stateAnimation) {
  const MinigameInfo* data = holder ? holder->data : nullptr;
  std::string transition = openTransition;
  // Precedence: the caller's transition, then the holder's openAnim, then the record's StartAnim.
  if (transition.empty() && holder) {
    transition =
        !holder->openAnim.empty() ? holder->openAnim : (data ? data->StartAnim : std::string());
  }
  // "none" from any of these sources means no animation at all.
  if (transition == "none") transition.clear();
  std::string state = stateAnimation;
  if (state.empty() && data) state = data->ShadowFX;
  // The holder is activated before the base Open starts the transition.
  if (holder) holder->Activate();
  if (data) name = data->Name;
  OverlayRefreshInventory();
  HOMOverlay::Open(transition, state);
}

void HOMMinigameOverlay::Close(const std::string& closeTransition) {
  const MinigameInfo* data = holder ? holder->data : nullptr;
  std::string transition = closeTransition;
  if (transition.empty() && holder) {
    transition =
        !holder->closeAnim.empty() ? holder->closeAnim : (data ? data->CloseAnim : std::string());
  }
  if (transition == "none") transition.clear();
  // The popup manager closes again once the closing animation has played: that close
  // neither deactivates again nor plays the animation again.
  if (closeStarted_) {
    transition.clear();
  } else if (holder) {
    holder->Deactivate();
  }
  closeStarted_ = true;
  OverlayRefreshInventory();
  HOMOverlay::Close(transition);
}

void HOMMinigameOverlay::UpdateAnims(float dt) {
  // Only while the overlay is fully open and still running do the minigame and the base animations
  // advance. When the holder reports closing, done is set.
  if (opened && !closeStarted_ && !done && !closed) {
    HOMOverlay::UpdateAnims(dt);
    if (holder) {
      holder->Update(dt);
      if (holder->closing) done = true;
    }
    return;
  }
  // While opening, closing or done, the room is updated with zero time: it stays current but does
  // not advance.
  if (holder && holder->room) holder->room->Update(0.0f);
  HOMOverlay::UpdateAnims(dt);
}

void HOMMinigameOverlay::Render(const Vec2& scroll, float zoom) {
  // A running animation shows its own picture, except while it captures this overlay.
  auto* anim = dynamic_cast<HOMOverlayAnimBase*>(transitionAnim.get());
  if (anim && !anim->capturing) {
    anim->Draw(&scroll, zoom);
    return;
  }
  if (!holder) return;
  // The room is drawn when the minigame has its own room or is full screen. intoImage is true
  // whenever an overlay animation exists, which here means it is capturing.
  const bool ownRoom = holder->room && holder->room != holder->parent;
  holder->Draw(scroll, zoom, ownRoom || IsFullScreen(), anim != nullptr);
}

void HOMMinigameOverlay::RenderTop(const Vec2& scroll, float zoom) {
  if (!holder) return;
  // Order matters: the minigame's overlay drawing, then the room editor, then item animations on
  // top.
  if (holder->minigame) holder->minigame->DrawOverlay(scroll, zoom);
  holder->DrawRoomEditor(scroll, zoom);
  if (holder->minigame) holder->minigame->DrawItemAnim(scroll, zoom);
}

bool HOMMinigameOverlay::OnKey(const input::KeyRecord& key) {
  // Without a holder every input is swallowed (true), except the glint request, which answers
  // false.
  return holder ? holder->OnKeyDown(key) : true;
}

bool HOMMinigameOverlay::OnKeyHeld(const input::KeyRecord& key) {
  return holder ? holder->OnKeyHeld(key) : true;
}

bool HOMMinigameOverlay::OnMouseUp(const Vec2& mouse, bool notLeft) {
  if (!holder) return true;
  // The popup manager offers a click once, on release: route it, then the release.
  holder->OnMouseDown(mouse, notLeft);
  holder->OnMouseUp(mouse, notLeft);
  return true;
}

bool HOMMinigameOverlay::OnMouseUpOverUI(const Vec2& mouse, bool notLeft) {
  // A point on an active UI element goes to the base overlay. Any other panel click goes to the
  // holder, which picks nothing in the room.
  if (!holder || ui::UIManager::Instance().IsPointOnActiveUI(mouse)) {
    return HOMOverlay::OnMouseUpOverUI(mouse, notLeft);
  }
  return holder->OnPanelClick(mouse, notLeft);
}

bool HOMMinigameOverlay::OnMouseMove(const Vec2& from, const Vec2& to) {
  return holder ? holder->OnMouseMove(from, to) : true;
}

bool HOMMinigameOverlay::OnHint(int32_t mode) {
  return holder ? holder->OnHintRequest(mode) : true;
}

bool HOMMinigameOverlay::OnSparkle() {
  return holder ? holder->OnGlintRequest() : false;
}

void HOMMinigameOverlay::DebugDump() {
  HOMOverlay::DebugDump();
  if (holder && holder->data) VLOG(MSG_COMMENT, "    Minigame Data : " << holder->data->Name);
  if (holder && holder->room) {
    VLOG(MSG_COMMENT, "    Minigame Room Data :");
    holder->room->DumpDebug();
  }
}

}  // namespace hom
