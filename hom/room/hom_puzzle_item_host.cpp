/*
 * Implements the puzzle module's item-host interface on top of rooms. The puzzle side holds rooms
 * and items only as untyped pointers; each call here casts them back to HOMRoom and HOMItem and
 * forwards to the room's item list, the item type factory or the item state store. Deleting,
 * sorting and the liveness test first check that the room is still in the room pool, so a room
 * pointer the puzzle kept after its room went is ignored rather than used.
 */
#include "hom/room/hom_puzzle_item_host.h"

#include "hom/core/hom_item_state_store.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_type_factory.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"

namespace hom {

namespace {

HOMItem* AsItem(void* item) {
  return static_cast<HOMItem*>(item);
}

HOMRoom* AsRoom(void* room) {
  return static_cast<HOMRoom*>(room);
}

}  // namespace

// A function-local static, built on the first call and shared by every caller after it.
HOMPuzzleItemHost& PuzzleItemHost() {
  static HOMPuzzleItemHost host;
  return host;
}

void* HOMPuzzleItemHost::CurrentRoom() {
  return HOMRoomPool::Instance().CurrentRoom(nullptr);
}

void* HOMPuzzleItemHost::FindItem(void* room, const std::string& name) {
  return room ? AsRoom(room)->Items.FindByName(name) : nullptr;
}

// The factory splits the request into item name, kind and extra data. The item starts with a zero
// rectangle and layer, and the full request goes where a script layer passes its image. Once
// released, the room's list holds the item, so the pointer returned here belongs to the room.
void* HOMPuzzleItemHost::CreateItem(void* room, const std::string& name) {
  if (!room) return nullptr;
  std::string itemName;
  std::string kind;
  std::string extra;
  std::unique_ptr<HOMItem> item =
      HOMItemTypeFactory::Instance().Create(name, AsRoom(room), itemName, kind, extra);
  if (!item) return nullptr;
  item->Init(itemName, name, 0, 0, 0, 0, 0, extra);
  HOMItem* made = item.release();
  AsRoom(room)->Items.AddToItemList(made);
  return made;
}

void HOMPuzzleItemHost::DeleteItem(void* room, void* item) {
  if (room && HOMRoomPool::Instance().HasRoom(AsRoom(room))) {
    AsRoom(room)->Items.Remove(AsItem(item), true);
  }
}

// An item counts as alive only while its room is pooled, the item sits in that room's list rather
// than only in its queued additions, and it is not killed.
bool HOMPuzzleItemHost::IsAlive(void* room, void* item) {
  if (!room || !item || !HOMRoomPool::Instance().HasRoom(AsRoom(room))) return false;
  HOMItem* it = AsItem(item);
  return AsRoom(room)->Items.Contains(it) && !it->IsKilled();
}

std::string HOMPuzzleItemHost::GetName(void* item) {
  return AsItem(item)->GetName();
}

Vec2 HOMPuzzleItemHost::GetSize(void* item) {
  return AsItem(item)->GetSize();
}

void HOMPuzzleItemHost::SetPosition(void* item, const Vec2& absolute) {
  AsItem(item)->SetPosition(absolute, true);
}

void HOMPuzzleItemHost::SetRotation(void* item, float degrees) {
  AsItem(item)->SetRotation(degrees);
}

int32_t HOMPuzzleItemHost::GetSortKey(void* item) {
  return AsItem(item)->GetLayer();
}

void HOMPuzzleItemHost::SetSortKey(void* item, int32_t key) {
  AsItem(item)->SetLayer(key);
}

void HOMPuzzleItemHost::SetCustomData(void* item, const std::string& data) {
  AsItem(item)->SetCustomData(data);
}

bool HOMPuzzleItemHost::HitTest(void* item, const Vec2& point) {
  return AsItem(item)->HitTest(point);
}

void HOMPuzzleItemHost::Record(void* item) {
  HOMItemStateStore::Current().Record(*AsItem(item));
}

// Only marks the room for sorting; the room's next Update sorts the list before any walk over it
// begins.
void HOMPuzzleItemHost::SortItems(void* room) {
  if (room && HOMRoomPool::Instance().HasRoom(AsRoom(room))) AsRoom(room)->SortItems(false);
}

}  // namespace hom
