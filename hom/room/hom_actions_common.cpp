/*
 * Scripts reach these helpers through each action family's Register function. RunActionBranch is
 * how an action runs its branch lists. FindActionRoomItem resolves item names given in a record.
 * ProvideActionCreator fills the global registry, which maps script names to creators.
 */
#include "hom/room/hom_actions_common.h"

#include "core/string_util.h"
#include "hom/room/hom_actions_effect.h"
#include "hom/room/hom_actions_inventory.h"
#include "hom/room/hom_actions_item.h"
#include "hom/room/hom_actions_placement.h"
#include "hom/room/hom_actions_test.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_critter.h"
#include "hom/room/hom_item_state.h"
#include "hom/room/hom_room.h"

namespace hom {

// Scans from the end of the room's item list, so when two items share a name the one later in the
// list wins.
HOMItem* FindActionRoomItem(HOMRoom* room, const std::string& name) {
  if (!room) return nullptr;
  const std::vector<HOMItem*>& items = room->Items.Items();
  for (size_t i = items.size(); i > 0; --i) {
    HOMItem* item = items[i - 1];
    if (item && util::EqualsNoCase(item->GetName(), name)) return item;
  }
  return nullptr;
}

void RunActionBranch(HOMItem* item, HOMRoom* room, const std::string& list) {
  if (list.empty()) return;
  if (item) {
    item->RunActions(list);
    return;
  }
  if (room) room->RunActions(list, false, std::string());
}

void ProvideActionCreator(const char* name, HOMActionCreator creator) {
  HOMActionRegistry& registry = HOMActionRegistry::Instance();
  // A name already present keeps its creator, so a game's own type of that name overrides the
  // framework's.
  if (registry.FindCreator(name)) return;
  registry.Register(name, creator, true);
}

// The order matters only when two families provide the same name, since the first provider keeps
// it.
void RegisterRoomActions() {
  RegisterItemActions();
  RegisterInventoryActions();
  RegisterTestActions();
  RegisterEffectActions();
  RegisterStateActions();
  RegisterPlacementActions();
  RegisterScrollActions();
}

}  // namespace hom
