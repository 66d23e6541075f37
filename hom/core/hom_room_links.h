// What the framework core asks of rooms and items, which live in a folder above it: the
// rooms subsystem installs these operations when it is built, and tests install fakes.
// Without them a layout keeps its geometry and a dialog runs no actions.
#pragma once

#include <cstdint>
#include <string>

#include "core/math_vector.h"
#include "core/notify_event.h"

namespace editor {
class EditorMain;
}

namespace hom {

class HOMLayout;
class HOMRoom;
class HOMItem;

struct RoomLinks {
  // Room pool.
  void (*freeRoom)(HOMRoom* room) = nullptr;  // drops one reference on the room
  HOMRoom* (*parentRoom)(HOMRoom* room) = nullptr;
  // Room.
  void (*runActions)(HOMRoom* room, const std::string& actions, void* context) = nullptr;
  void (*addItem)(HOMRoom* room, HOMItem* item) = nullptr;  // queued while the list is walked
  void (*removeItem)(HOMRoom* room, HOMItem* item, bool destroy) = nullptr;
  void (*sortItems)(HOMRoom* room, bool now) = nullptr;
  void (*drawRoom)(HOMRoom* room, const Vec2& offset, float scale) = nullptr;
  void (*drawRoomEditorOverlay)(HOMRoom* room, const Vec2& offset, float scale) = nullptr;
  // Items.
  HOMItem* (*createItem)(const std::string& text, HOMRoom* room) = nullptr;
  void (*initItem)(HOMItem* item, const std::string& name, const std::string& second, int32_t x,
                   int32_t y, int32_t w, int32_t h, int32_t layer,
                   const std::string& image) = nullptr;
  void (*deleteItem)(HOMItem* item) = nullptr;
  Vec2 (*itemSize)(HOMItem* item) = nullptr;
  Vec2 (*itemPosition)(HOMItem* item, bool absolute) = nullptr;
  void (*setItemPosition)(HOMItem* item, const Vec2& position, bool absolute) = nullptr;
  void (*setItemRotation)(HOMItem* item, float degrees) = nullptr;
  void (*setItemLayer)(HOMItem* item, int32_t layer) = nullptr;
  // Layered items are not kept in the item-state store.
  void (*clearItemStoreFlags)(HOMItem* item) = nullptr;
  void (*recordItemState)(HOMItem* item) = nullptr;
  bool (*isItemTalking)(HOMItem* item) = nullptr;
  // The layout editor over a layout (null: none is made).
  editor::EditorMain* (*createLayoutEditor)(HOMLayout* layout) = nullptr;
  void (*setItemTalking)(HOMItem* item, bool on) = nullptr;  // refreshes its visibility
};

// Returns the links in place before.
RoomLinks SetRoomLinks(RoomLinks links);
const RoomLinks& GetRoomLinks();

// The room pool's release event (fired with the room the pool lets go of) and the item
// registry's event (fired with an item that goes away).
num::NotifyEvent<HOMRoom*>& RoomReleasedEvent();
num::NotifyEvent<HOMItem*>& ItemRemovedEvent();

}  // namespace hom
