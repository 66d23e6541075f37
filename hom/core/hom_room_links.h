// What the framework core asks of rooms and items, which live in a folder above it: the
// rooms subsystem installs these operations when it is built, and tests install fakes.
// Without them a layout keeps its geometry and a dialog runs no actions.
#pragma once

#include "core/hook.h"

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
  vantor::Hook<"RoomLinks.freeRoom", void (*)(HOMRoom* room)> freeRoom; // drops one reference on the room
  vantor::Hook<"RoomLinks.parentRoom", HOMRoom* (*)(HOMRoom* room)> parentRoom;
  // Room.
  vantor::Hook<"RoomLinks.runActions", void (*)(HOMRoom* room, const std::string& actions, void* context)> runActions;
  vantor::Hook<"RoomLinks.addItem", void (*)(HOMRoom* room, HOMItem* item)> addItem; // queued while the list is walked
  vantor::Hook<"RoomLinks.removeItem", void (*)(HOMRoom* room, HOMItem* item, bool destroy)> removeItem;
  vantor::Hook<"RoomLinks.sortItems", void (*)(HOMRoom* room, bool now)> sortItems;
  vantor::Hook<"RoomLinks.drawRoom", void (*)(HOMRoom* room, const Vec2& offset, float scale)> drawRoom;
  vantor::Hook<"RoomLinks.drawRoomEditorOverlay", void (*)(HOMRoom* room, const Vec2& offset, float scale)> drawRoomEditorOverlay;
  // Items.
  vantor::Hook<"RoomLinks.createItem", HOMItem* (*)(const std::string& text, HOMRoom* room)> createItem;
  vantor::Hook<"RoomLinks.initItem", void (*)(HOMItem* item, const std::string& name, const std::string& second, int32_t x, int32_t y, int32_t w, int32_t h, int32_t layer, const std::string& image)> initItem;
  vantor::Hook<"RoomLinks.deleteItem", void (*)(HOMItem* item)> deleteItem;
  vantor::Hook<"RoomLinks.itemSize", Vec2 (*)(HOMItem* item)> itemSize;
  vantor::Hook<"RoomLinks.itemPosition", Vec2 (*)(HOMItem* item, bool absolute)> itemPosition;
  vantor::Hook<"RoomLinks.setItemPosition", void (*)(HOMItem* item, const Vec2& position, bool absolute)> setItemPosition;
  vantor::Hook<"RoomLinks.setItemRotation", void (*)(HOMItem* item, float degrees)> setItemRotation;
  vantor::Hook<"RoomLinks.setItemLayer", void (*)(HOMItem* item, int32_t layer)> setItemLayer;
  // Layered items are not kept in the item-state store.
  vantor::Hook<"RoomLinks.clearItemStoreFlags", void (*)(HOMItem* item)> clearItemStoreFlags;
  vantor::Hook<"RoomLinks.recordItemState", void (*)(HOMItem* item)> recordItemState;
  vantor::Hook<"RoomLinks.isItemTalking", bool (*)(HOMItem* item)> isItemTalking;
  // The layout editor over a layout (null: none is made).
  vantor::Hook<"RoomLinks.createLayoutEditor", editor::EditorMain* (*)(HOMLayout* layout)> createLayoutEditor;
  vantor::Hook<"RoomLinks.setItemTalking", void (*)(HOMItem* item, bool on)> setItemTalking; // refreshes its visibility
};

// Returns the links in place before.
RoomLinks SetRoomLinks(RoomLinks links);
const RoomLinks& GetRoomLinks();

// The room pool's release event (fired with the room the pool lets go of) and the item
// registry's event (fired with an item that goes away).
num::NotifyEvent<HOMRoom*>& RoomReleasedEvent();
num::NotifyEvent<HOMItem*>& ItemRemovedEvent();

}  // namespace hom
