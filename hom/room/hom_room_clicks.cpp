// The room's side of a click: a release over the room clicks the item under the cursor,
// a release over the inventory bar takes an entry, combines with it or returns the held item.
#include "background/bg_scene.h"
#include "core/game_rms.h"
#include "editor/part_editor.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_held_item.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_combine.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_item_state.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_hooks.h"
#include "hom/room/hom_scene_item_kinds.h"
#include "ui/mouse_device.h"
#include "ui/ui_manager.h"

namespace hom {

namespace {

constexpr int32_t kClickUIBusy = 4;
constexpr int32_t kClickRoomBusy = 6;
constexpr int32_t kClickPickupBusy = 7;
constexpr float kClickTextSeconds = 4.0f;
// Release: the held item flies back to its slot.
constexpr uint32_t kClickReturnToSlot = 1;
// How far (in screen fractions) the pointer leaves a pressed bar entry before the entry
// follows it: a hand's tremble on a click stays a click.
constexpr float kBarDragDistance = 0.01f;

bool ClickAllowedByTutorial(const std::string& name) {
  return TutorialAllowsClick(name);
}

void ClickReturnHeld(HOMMouseItem* mouse) {
  if (!mouse || !mouse->Held) return;
  HOMAudioManager::Instance().FireItemInfoEvent(mouse->Held, kEventOnInventory);
  mouse->Release(true, kClickReturnToSlot);
}

// Puts a dragged bar entry on the cursor as a click on it would (the special-item
// interceptor may take it instead); false when it is not held then.
bool TakeBarEntry(HOMMouseItem* mouse, const ItemInfo* record) {
  HOMInventory* inventory = HOMInventory::Current();
  if (!inventory) return false;
  HOMIntercept* intercept = HOMIntercept::Current();
  if (intercept && intercept->OnInventoryRelease(record, inventory)) return false;
  HOMAudioManager::Instance().FireItemInfoEvent(record, kEventOnPickup);
  mouse->PickUp(record);
  return mouse->Held == record;
}

void ClickSaveProfile() {
  if (SaveLevel < 4) return;
  if (GameRMS* store = GameRMS::Instance()) store->Save();
}

}  // namespace

namespace {

// The selected background scene, while the developer switch is on: it hands the pointer
// on to its editor when one is attached.
background::BGScene* RoomScene(HOMRoom& room) {
  HOMSysOpt* options = HOMSysOpt::Instance();
  if (!options || !options->IsDeveloperMode()) return nullptr;
  return room.GetSelectedBackground();
}

}  // namespace

void HOMRoom::OnButtonPress(const input::ButtonRecord& button, const Vec2& position) {
  BarDragRecord = nullptr;
  if (background::BGScene* scene = RoomScene(*this)) scene->OnButtonDown(button, position);
  if (ParticleEditor) ParticleEditor->OnButtonDown(button, position);
  if (button.button == 0) OfferPressToPuzzles(position);
}

void HOMRoom::OfferPressToPuzzles(const Vec2& position) {
  if (IsEditing() || ParticleEditor || DragLock) return;
  // The puzzle items of the room the pointer is over (a minigame's room drawn over this one
  // first) take the press; its release finds them wherever it lands.
  HOMRoom* shown = this;
  for (int depth = 0; shown->SubRoom && depth < 64; ++depth) shown = shown->SubRoom;
  for (size_t i = 0; i < shown->Items.Size(); ++i) {
    if (auto* puzzle = dynamic_cast<HOMItemPuzzle*>(shown->Items.Get(i))) {
      puzzle->OnRoomPress(position);
    }
  }
}

bool HOMRoom::IsMissAt(const Vec2& position) {
  if (SubRoom || ui::UIManager::Instance().IsPointOnActiveUI(position)) return false;
  HOMMouseItem* mouse = HOMMouseItem::Instance();
  if (mouse && mouse->Held) return false;
  HOMItem* item = mouse ? mouse->ItemUnderCursor(position, this, true)
                        : Items.FindAt(position, kItemClassRecord, -1);
  if (item && dynamic_cast<HOMItemPuzzle*>(item) == nullptr) return false;
  // A find on its way out: the quick clicks after the one that found it land where it stood,
  // on the find, not on nothing.
  const Vec2 point = scale > 0.0f ? position * (1.0f / scale) + this->position : position;
  return !HOMTransitionManager::IsLeavingFrom(this, point);
}

void HOMRoom::OnButtonHeld(const input::ButtonRecord& button, const Vec2& position) {
  if (ParticleEditor) ParticleEditor->OnButtonHeld(button, position);
}

void HOMRoom::OnPointerMove(const Vec2& from, const Vec2& to) {
  if (background::BGScene* scene = RoomScene(*this)) scene->OnMouseMove(from, to);
  if (ParticleEditor) ParticleEditor->OnMouseMove(from, to);
}

void HOMRoom::OnWheel(int step, const Vec2& position) {
  if (background::BGScene* scene = RoomScene(*this)) scene->OnWheel(step, position);
  if (ParticleEditor) ParticleEditor->OnWheel(step, position);
}

void HOMRoom::OnButtonRelease(const input::ButtonRecord& button, const Vec2& position) {
  if (background::BGScene* scene = RoomScene(*this)) scene->OnButtonUp(button, position);
  if (ParticleEditor) ParticleEditor->OnButtonUp(button, position);
  if (IsEditing() || DragLock) return;
  OnClick(position, button.button != 0);
}

void HOMRoom::OnButtonReleaseOverUI(const input::ButtonRecord& button, const Vec2& position) {
  const ItemInfo* dragged = nullptr;
  if (EndBarDrag(button, position, &dragged)) {
    if (dragged) {
      OnClick(position, false);
      ReturnBarDrag(dragged);
    }
    return;
  }
  if (IsEditing() || DragLock) return;
  OnRelease(position, button.button != 0);
}

bool HOMRoom::EndBarDrag(const input::ButtonRecord& button, const Vec2& position,
                         const ItemInfo** taken) {
  if (taken) *taken = nullptr;
  const ItemInfo* dragged = BarDragRecord;
  BarDragRecord = nullptr;
  if (!dragged || button.button != 0 || IsEditing() || DragLock) return false;
  // Pressed in the bar and let go away from the press, over the room: the entry was dragged
  // there.
  if (ui::UIManager::Instance().IsPointOnActiveUI(position)) return false;
  HOMMouseItem* mouse = HOMMouseItem::Instance();
  if (!mouse) return false;
  const Vec2 gap = position - BarDragStart;
  if (mouse->Held != dragged &&
      gap.x * gap.x + gap.y * gap.y < kBarDragDistance * kBarDragDistance) {
    return false;
  }
  // A quick drag ends before a frame picked the entry up.
  if (mouse->Held != dragged && (mouse->Held || !TakeBarEntry(mouse, dragged))) return true;
  if (taken) *taken = dragged;
  return true;
}

void HOMRoom::ReturnBarDrag(const ItemInfo* record) {
  HOMMouseItem* mouse = HOMMouseItem::Existing();
  if (record && mouse && mouse->Held == record) ClickReturnHeld(mouse);
}

void HOMRoom::CancelBarDrag() {
  const ItemInfo* dragged = BarDragRecord;
  BarDragRecord = nullptr;
  ReturnBarDrag(dragged);
}

void HOMRoom::OnButtonPressOverUI(const input::ButtonRecord& button, const Vec2& position) {
  BarDragRecord = nullptr;
  if (button.button != 0 || IsEditing() || DragLock || OverRoom) return;
  HOMInventory* inventory = HOMInventory::Current();
  if (!inventory || HOMCursorManager::Instance().GetBusy(kClickUIBusy) > 0) return;
  HOMMouseItem* mouse = HOMMouseItem::Instance();
  if (!mouse || mouse->Held) return;
  HOMInventoryEntry* entry = nullptr;
  const ItemInfo* record = mouse->GetPickableEntry(position, &entry);
  // Only what a click could take: the click itself says why the others cannot be.
  if (!record || !entry || entry->quantity < 1) return;
  if (!ClickAllowedByTutorial(record->Name)) return;
  if (HOMTransitionManager::IsInTransit(nullptr, record, nullptr)) return;
  if (!record->IsMultiItem && entry->quantity < record->MaxQuantity) return;
  BarDragRecord = record;
  BarDragStart = position;
}

void HOMRoom::UpdateBarDrag() {
  if (!BarDragRecord) return;
  const input::MouseDevice& device = input::MouseDevice::Instance();
  // The release went to someone else (a popup, an editor): the drag is over, and no entry
  // rides on a pointer with no button held.
  if (!device.buttons[0].down) {
    CancelBarDrag();
    return;
  }
  HOMMouseItem* mouse = HOMMouseItem::Instance();
  if (!mouse || mouse->Held) return;
  const Vec2 gap = device.position - BarDragStart;
  if (gap.x * gap.x + gap.y * gap.y < kBarDragDistance * kBarDragDistance) return;
  if (!TakeBarEntry(mouse, BarDragRecord)) BarDragRecord = nullptr;
}

void HOMRoom::DropBarItemOnTarget(const ItemInfo* record, const Vec2& position) {
  HOMMouseItem* mouse = HOMMouseItem::Instance();
  if (!record || !mouse) return;
  if (mouse->Held != record) {
    // A quick drag ends before a frame picked the entry up.
    if (mouse->Held || !TakeBarEntry(mouse, record)) return;
  }
  OnClick(position, false);
  // The drag is over: what was not used up goes back to its slot.
  if (mouse->Held == record) ClickReturnHeld(mouse);
}

void HOMRoom::OnClick(const Vec2& position, bool secondary) {
  HOMCursorManager& cursors = HOMCursorManager::Instance();
  if (OverRoom || cursors.GetBusy(kClickRoomBusy) > 0) return;
  HOMMouseItem* mouse = HOMMouseItem::Instance();
  const ItemInfo* held = mouse ? mouse->Held : nullptr;
  HoveredItem = mouse ? mouse->ItemUnderCursor(position, this, true)
                      : Items.FindAt(position, kItemClassRecord, -1);
  if (HoveredItem && !ClickAllowedByTutorial(HoveredItem->GetName())) HoveredItem = nullptr;
  if (HoveredItem) {
    HOMIntercept* intercept = HOMIntercept::Current();
    if (intercept && intercept->OnClickItem(HoveredItem, 0)) return;
    if (!CheckPrerequisite(HoveredItem, nullptr, true)) return;
    // A listener may delete the item; the room then forgets it.
    HOMItemRegistry::Instance().GetEvent(HOMItemRegistry::kClicked).Fire(HoveredItem);
  }

  if (secondary) {
    ClickReturnHeld(mouse);
    return;
  }

  if (held) {
    const ItemInfo* record = HoveredItem ? HoveredItem->GetRecord() : nullptr;
    const bool clickThrough = record && record->CombinationClickThru;
    HOMSysOpt* options = HOMSysOpt::Instance();
    if (!HoveredItem && (!options || options->UseLeftButton())) {
      ClickReturnHeld(mouse);
      ShowTooltip(GetCombineFailedText(), kClickTextSeconds, 0);
      return;
    }
    if (HoveredItem && HoveredItem->HasBlockingAction()) return;
    const bool used = UseHeldItemOn(HoveredItem, held, clickThrough);
    if (mouse->Held && (!clickThrough || used)) {
      HOMAudioManager::Instance().FireItemInfoEvent(mouse->Held, kEventOnInventory);
      HOMInventory* inventory = HOMInventory::Current();
      // A stackable item still in the inventory stays on the cursor.
      if (!inventory || !inventory->HasItem(mouse->Held->Name, true, false)) {
        mouse->Release(true, kClickReturnToSlot);
      }
    }
    if (!clickThrough || used) return;
    if (HoveredItem && (!Items.Contains(HoveredItem) || HoveredItem->IsKilled())) {
      HoveredItem = nullptr;
    }
  }

  HOMItem* item = HoveredItem;
  if (!item || !item->IsActive() || item->HasBlockingAction()) return;
  const ItemInfo* record = item->GetRecord();
  if (!record || !record->IsInventory) {
    item->OnClick(position);
    return;
  }
  if (cursors.GetBusy(kClickPickupBusy) > 0) return;
  if (item->GetState() && !item->GetState()->IsPassive()) return;
  HOMInventory* inventory = HOMInventory::Current();
  if (!inventory || !inventory->HasRoomFor(item->GetName())) return;
  if (!record->OnPickup.empty()) {
    item->RunActions(record->OnPickup);
    return;
  }
  HOMAudioManager::Instance().FireItemEvent(item, kEventOnPickup);
  StartItemTransition(item, record->FlyInFX);
  HoveredItem = nullptr;
}

bool HOMRoom::UseHeldItemOn(HOMItem* target, const ItemInfo* held, bool clickThrough) {
  if (!target || !held) return false;
  CombineRequest request;
  request.room = this;
  request.second = target;
  request.firstRecord = held;
  request.secondRecord = target->GetRecord();
  request.mode = clickThrough ? 1 : 0;
  const bool used = CombineItems(request);
  if (used) ClickSaveProfile();
  return used;
}

void HOMRoom::OnRelease(const Vec2& position, bool secondary) {
  HOMInventory* inventory = HOMInventory::Current();
  if (OverRoom || !inventory || HOMCursorManager::Instance().GetBusy(kClickUIBusy) > 0) return;
  HOMMouseItem* mouse = HOMMouseItem::Instance();
  const ItemInfo* held = mouse ? mouse->Held : nullptr;
  HOMSysOpt* options = HOMSysOpt::Instance();
  const bool combineAllowed = held && options && options->AllowCombineItems();
  if (mouse && !secondary && (!held || combineAllowed)) {
    HOMInventoryEntry* entry = nullptr;
    const ItemInfo* record = mouse->GetPickableEntry(position, &entry);
    if (!record) {
      entry = nullptr;
    } else if (!ClickAllowedByTutorial(record->Name)) {
      entry = nullptr;
    } else if (HOMTransitionManager::IsInTransit(nullptr, record, nullptr)) {
      // Still flying into the bar: as if the slot were empty.
      entry = nullptr;
    }
    if (entry && entry->quantity >= 1) {
      HOMIntercept* intercept = HOMIntercept::Current();
      if (intercept && intercept->OnInventoryRelease(record, inventory)) return;
      if (!record->IsMultiItem && entry->quantity < record->MaxQuantity) {
        ShowTooltip(GetNeedCompleteSetText(), kClickTextSeconds, 0);
      } else if (held) {
        CombineRequest request;
        request.room = this;
        request.firstRecord = held;
        request.secondRecord = record;
        if (CombineItems(request)) return;
      } else {
        HOMAudioManager::Instance().FireItemInfoEvent(record, kEventOnPickup);
        mouse->PickUp(record);
        ShowTooltip(record->Tooltip, kClickTextSeconds, 0);
        return;
      }
    }
  }
  ClickReturnHeld(mouse);
}

void HOMRoom::DropItemOnTarget(HOMItem* item) {
  HOMSysOpt* options = HOMSysOpt::Instance();
  if (!item || !options || !options->AllowCombineItems()) return;
  const bool hid = !item->IsRemoved();
  if (hid) {
    item->SetRemoved(true);
    item->OnVisibilityChanged();
  }
  HOMMouseItem* mouse = HOMMouseItem::Instance();
  HOMItem* target =
      mouse ? mouse->ItemUnderCursor(input::MouseDevice::Instance().position, this, true) : nullptr;
  if (hid) {
    item->SetRemoved(false);
    item->OnVisibilityChanged();
  }
  if (!target || !target->GetRecord()) return;
  CombineRequest request;
  request.room = this;
  request.first = item;
  request.second = target;
  request.firstRecord = item->GetRecord();
  request.secondRecord = target->GetRecord();
  request.mode = target->GetRecord()->CombinationClickThru ? 3 : 2;
  CombineItems(request);
}

void HOMRoom::StartItemTransition(HOMItem* item, const std::string& transition) {
  if (!item) return;
  HOMTransitionManager::Start(transition, item, this, 0);
}

HOMItemTransition* HOMRoom::StartItemTransitionEx(const ItemInfo* record,
                                                  const std::string& transition, int32_t count) {
  if (!record) return nullptr;
  return HOMTransitionManager::StartWithTarget(transition, record, this, 0, count);
}

}  // namespace hom
