/*
 * Implements the inventory action types, all of which work on the current inventory returned by
 * HOMInventory::Current(). Adding fires the item's inventory or pickup sound event first. The item
 * then either flies in through the transition manager, which adds it when it lands, or is added at
 * once with a found message. Removal fires the drop event only when a piece is used up. The cursor
 * and the reward popup are reached through their singletons.
 */
#include "hom/room/hom_actions_inventory.h"

#include <string>

#include "core/log.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_actions_common.h"
#include "hom/room/hom_held_item.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_reward_popup.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

template <typename T, auto... Args>
std::unique_ptr<HOMAction> InventoryActionMake(HOMItem* item, ActionInfo* record, HOMRoom* room) {
  return std::make_unique<T>(item, record, room, Args...);
}

}  // namespace

void HOMActionAddInventory::Execute() {
  done_ = true;
  // With all three Vars empty, the action's own item is picked up out of the room; otherwise each
  // named record is added from the item table.
  if (record_->Var1.empty() && record_->Var2.empty() && record_->Var3.empty()) {
    AddOwnItem();
  } else {
    AddNamed();
  }
}

void HOMActionAddInventory::AddNamed() {
  HOMInventory* inventory = HOMInventory::Current();
  // Without a current inventory the named items are dropped silently.
  if (!inventory) return;
  // Names are taken in order Var1, Var2, Var3. Empty ones are skipped, and an unknown one is
  // logged and skipped so the rest still go in: Var1 "key", Var3 "coin" adds key, then coin.
  for (const std::string* name : {&record_->Var1, &record_->Var2, &record_->Var3}) {
    if (name->empty()) continue;
    const ItemInfo* record = ItemData::Instance().Find(*name);
    if (!record) {
      VLOG(MSG_BADDATA, record_->Name << " Can't add " << *name
                                      << " to inventory because item data doesn't exist!!!");
      continue;
    }
    // The inventory event fires for every known name, whether it then flies or is added at once.
    HOMAudioManager::Instance().FireItemInfoEvent(record, kEventOnInventory);
    // A flight that starts adds the item when it lands.
    if (room_ && HOMTransitionManager::StartWithTarget(record->FlyInFX, record, room_, 0, 1)) {
      continue;
    }
    // Without a room no flight is tried and no message shown, but the piece is still added.
    inventory->Add(*name, true, 1);
    if (room_) room_->ShowFoundMessage(*name);
  }
}

void HOMActionAddInventory::AddOwnItem() {
  if (!item_) {
    HOM_ACTION_REFUSE(this, " Inv adds need a valid item!");
    return;
  }
  if (!room_) {
    HOM_ACTION_REFUSE(this, " Inv adds need a valid room!");
    return;
  }
  const ItemInfo* record = item_->GetRecord();
  if (!record) {
    HOM_ACTION_REFUSE(this, " Inv adds need valid item data!");
    return;
  }
  HOMInventory* inventory = HOMInventory::Current();
  // The space check comes before any sound or flight, so a full inventory leaves the item in the
  // room untouched.
  if (!inventory || !inventory->HasRoomFor(record->Name)) {
    HOM_ACTION_REFUSE(this, " Inv adds can't add this item!");
    return;
  }
  HOMAudioManager::Instance().FireItemEvent(item_, kEventOnPickup);
  // No Add call follows: the transition is what puts the record into the inventory.
  room_->StartItemTransition(item_, record->FlyInFX);
  HOMSysOpt* options = HOMSysOpt::Instance();
  // The pickup action list comes from the system options, or "HIDE_ITEM" without them. It runs
  // through the item so the item leaves the room.
  item_->RunActions(options ? options->GetPickupActionName() : std::string("HIDE_ITEM"));
  // The room keeps no clicked item beyond its own click: the item under the cursor stays
  // until the room's click handling and next hover have seen it go.
}

void HOMActionAddInventoryInstant::Execute() {
  done_ = true;
  if (record_->Var1.empty()) {
    HOM_ACTION_REFUSE(this, " AddInventoryInstant needs a Var1");
    return;
  }
  // No space check here; without an inventory nothing is added, but the found message still shows
  // when there is a room.
  if (HOMInventory* inventory = HOMInventory::Current()) inventory->Add(record_->Var1, true, 1);
  if (room_) room_->ShowFoundMessage(record_->Var1);
}

HOMActionRemoveInventory::HOMActionRemoveInventory(HOMItem* item, ActionInfo* record, HOMRoom* room,
                                                   bool temporary)
    : HOMAction(item, record, room), temporary_(temporary) {}

void HOMActionRemoveInventory::Execute() {
  done_ = true;
  if (record_->Var1.empty() && !item_) {
    HOM_ACTION_REFUSE(this, " Inv remove need either a valid item or name in Var1!");
    return;
  }
  // A name in Var1 wins over the action's own item.
  const std::string name = record_->Var1.empty() ? item_->GetName() : record_->Var1;
  HOMInventory* inventory = HOMInventory::Current();
  if (!inventory) return;
  const HOMInventoryEntry* entry = inventory->Find(name);
  if (!entry) {
    HOM_ACTION_REFUSE(this, " Inv remove cannot find item " << name << "!");
    return;
  }
  // The entry may go with its last piece; its record is an item-table record and stays.
  const ItemRecordView* record = entry->record;
  // Only when the call reports the last piece used up do the drop event and the refresh follow.
  const bool usedUp =
      temporary_ ? inventory->RemoveTemporarily(name, false) : inventory->Remove(name, false);
  if (!usedUp) return;
  if (record) HOMAudioManager::Instance().FireItemInfoEvent(record, kEventOnDrop);
  inventory->Refresh(false, false);
}

void HOMActionClearMouse::Execute() {
  done_ = true;
  HOMMouseItem* mouse = HOMMouseItem::Instance();
  if (!mouse || !mouse->Held) {
    VLOG(MSG_COMMENT, "Clear mouse item called but nothing to clear");
    return;
  }
  HOMInventory* inventory = HOMInventory::Current();
  // Var1 as a number: a positive value with an inventory keeps the piece in the inventory. "0",
  // empty text or no inventory release the piece with its flight back.
  if (StringToInt(record_->Var1, 0) > 0 && inventory) {
    // The piece stays in the inventory: no flight back.
    inventory->ClearHeld(mouse->Held->Name);
    mouse->Release(false, 0);
    return;
  }
  mouse->Release(true, 0);
}

void HOMActionAddReward::Execute() {
  done_ = true;
  if (!room_) {
    HOM_ACTION_REFUSE(this, " Reward popup needs a valid room!");
    return;
  }
  if (record_->Var1.empty()) {
    HOM_ACTION_REFUSE(this, " Reward popup needs at least Var1 set!");
    return;
  }
  // Var1 is the item name and Var3 the second text. Var2 is the count, taken as 1 when empty or
  // unreadable: Var1 "coin", Var2 "5" gives five coins.
  RewardPopup::Instance().Add(record_->Var1, record_->Var3, StringToInt(record_->Var2, 1), room_,
                             nullptr);
}

void RegisterInventoryActions() {
  ProvideActionCreator("ADD_INVENTORY", &InventoryActionMake<HOMActionAddInventory>);
  ProvideActionCreator("ADD_INVENTORY_INSTANT", &InventoryActionMake<HOMActionAddInventoryInstant>);
  ProvideActionCreator("REMOVE_INVENTORY", &InventoryActionMake<HOMActionRemoveInventory, false>);
  ProvideActionCreator("TEMP_REMOVE_INVENTORY",
                       &InventoryActionMake<HOMActionRemoveInventory, true>);
  ProvideActionCreator("CLEAR_MOUSE", &InventoryActionMake<HOMActionClearMouse>);
  ProvideActionCreator("ADD_REWARD", &InventoryActionMake<HOMActionAddReward>);
}

}  // namespace hom
