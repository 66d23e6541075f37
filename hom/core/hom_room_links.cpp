#include "hom/core/hom_room_links.h"

namespace hom {

namespace {

RoomLinks& RoomLinksSlot() {
  static RoomLinks links;
  return links;
}

}  // namespace

RoomLinks SetRoomLinks(RoomLinks links) {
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
