// Actions that put items into the inventory, take them out, drop the item held on the
// cursor and show the reward popup.
#pragma once

#include "hom/room/hom_action.h"

namespace hom {

// ADD_INVENTORY.
class HOMActionAddInventory : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;

 private:
  void AddNamed();
  void AddOwnItem();
};

// ADD_INVENTORY_INSTANT.
class HOMActionAddInventoryInstant : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;
};

// REMOVE_INVENTORY, TEMP_REMOVE_INVENTORY.
class HOMActionRemoveInventory : public HOMAction {
 public:
  HOMActionRemoveInventory(HOMItem* item, ActionInfo* record, HOMRoom* room, bool temporary);
  void Execute() override;

 private:
  bool temporary_;
};

// CLEAR_MOUSE.
class HOMActionClearMouse : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;
};

// ADD_REWARD.
class HOMActionAddReward : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;
};

void RegisterInventoryActions();

}  // namespace hom
