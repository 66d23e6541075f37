/*
 * Holds the single table of room and item operations and the two notification events, each in a
 * function-local static so it exists on first use whatever the order of static initialisation. The
 * table is also registered under "RoomLinks" so its entries can be listed.
 */
#include "hom/core/hom_room_links.h"

namespace hom {

namespace {

RoomLinks& RoomLinksSlot() {
  static RoomLinks links;
  return links;
}

}  // namespace

RoomLinks SetRoomLinks(RoomLinks links) {
  // The table is copied whole, so installing replaces every entry at once, and the returned old
  // table lets a test put the previous links back.
  RoomLinks old = RoomLinksSlot();
  RoomLinksSlot() = links;
  return old;
}

const RoomLinks& GetRoomLinks() {
  return RoomLinksSlot();
}

num::NotifyEvent<HOMRoom*>& RoomReleasedEvent() {
  static num::NotifyEvent<HOMRoom*> event;
  return event;
}

num::NotifyEvent<HOMItem*>& ItemRemovedEvent() {
  static num::NotifyEvent<HOMItem*> event;
  return event;
}

}  // namespace hom

// The table's entries for the lists of empty ones.
namespace {
// Lists the current table's hooks in their declared order; a hook added to RoomLinks is left out
// of the lists unless it is added here too.
void ListRoomLinksEntries(std::vector<vantor::HookState>& out) {
  const hom::RoomLinks& t = hom::GetRoomLinks();
  vantor::CollectHooks(out, t.freeRoom,
                       t.parentRoom,
                       t.runActions,
                       t.addItem,
                       t.removeItem,
                       t.sortItems,
                       t.drawRoom,
                       t.drawRoomEditorOverlay,
                       t.createItem,
                       t.initItem,
                       t.deleteItem,
                       t.itemSize,
                       t.itemPosition,
                       t.setItemPosition,
                       t.setItemRotation,
                       t.setItemLayer,
                       t.clearItemStoreFlags,
                       t.recordItemState,
                       t.isItemTalking,
                       t.createLayoutEditor,
                       t.setItemTalking);
}
const vantor::HookTableRegistration kRoomLinksTable("RoomLinks", &ListRoomLinksEntries);
}  // namespace
