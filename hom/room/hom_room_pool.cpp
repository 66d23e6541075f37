/*
 * Keeps each in-use room as an entry of room, owner and reference count, in the order the rooms
 * were allocated, and keeps unloaded rooms on a free list for reuse. Allocate takes a room from
 * the free list or builds one. Free counts a reference down and, at zero, fires Freed and the
 * sound events, unloads the room and moves it to the free list. The last entry, or the last entry
 * of an owner when owner tracking is on, is the current room. Owner queries take a null owner to
 * mean every entry.
 */
#include "hom/room/hom_room_pool.h"

#include "core/log.h"
#include "core/string_util.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

// A function-local static, so the default owner exists before the pool is first used.
const void*& PoolDefaultOwnerSlot() {
  static const void* owner = nullptr;
  return owner;
}

}  // namespace

HOMRoomPool& HOMRoomPool::Instance() {
  static HOMRoomPool pool;
  return pool;
}

// Freed is bound to this event in the constructor, so listeners added through the event or through
// the pool reach the same list.
num::NotifyEvent<HOMRoom*>& RoomReleasedEvent() {
  static num::NotifyEvent<HOMRoom*> event;
  return event;
}

HOMRoomPool::HOMRoomPool() : Freed(RoomReleasedEvent()) {}

HOMRoomPool::~HOMRoomPool() {
  for (HOMRoom* room : freeRooms_) delete room;
  freeRooms_.clear();
  entries_.clear();
}

void HOMRoomPool::SetDefaultOwner(const void* owner) {
  PoolDefaultOwnerSlot() = owner;
}

const void* HOMRoomPool::GetDefaultOwner() {
  return PoolDefaultOwnerSlot();
}

// A null owner is stored as the default owner. Free rooms are reused oldest first.
HOMRoom* HOMRoomPool::Allocate(const void* owner) {
  if (!owner) owner = GetDefaultOwner();
  HOMRoom* room = nullptr;
  if (!freeRooms_.empty()) {
    room = freeRooms_.front();
    freeRooms_.erase(freeRooms_.begin());
  } else {
    HOMSysOpt* options = HOMSysOpt::Instance();
    room = options ? options->CreateRoom() : nullptr;
    // The framework's options object builds no room class of its own.
    if (!room) room = new HOMRoom();
  }
  // Fired before the entry is added, so Allocated listeners do not yet see this room in the
  // entries or as the current room.
  Allocated.Fire(room);
  entries_.push_back(Entry{room, owner, 1});
  room->HoverDone = false;
  return room;
}

void HOMRoomPool::Free(HOMRoom* room) {
  if (!room) return;
  size_t index = entries_.size();
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].room == room) {
      index = i;
      break;
    }
  }
  // Only a known room counts down; one still holding references after the decrement stays loaded.
  // An unknown room skips the count, still fires Freed and is then deleted.
  if (index < entries_.size() && --entries_[index].refs > 0) return;
  Freed.Fire(room);
  if (index >= entries_.size()) {
    delete room;
    return;
  }
  HOMAudioManager& sounds = HOMAudioManager::Instance();
  sounds.FireRoomEvent(room, kEventOnDeactivate);
  // When the room being freed is current, the entry below it gets the activate event, since it
  // becomes current once this entry is erased.
  if (entries_.size() > 1 && CurrentRoom(nullptr) == room) {
    sounds.FireRoomEvent(entries_[entries_.size() - 2].room, kEventOnActivate);
  }
  room->Unload();
  // Listeners may have freed rooms meanwhile: find the entry again.
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].room == room) {
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  freeRooms_.push_back(room);
}

// Searches from the newest entry. Returns the new count, or 0 for a room the pool does not hold.
int32_t HOMRoomPool::AddRef(HOMRoom* room) {
  for (size_t i = entries_.size(); i > 0; --i) {
    if (entries_[i - 1].room == room) return ++entries_[i - 1].refs;
  }
  return 0;
}

int32_t HOMRoomPool::GetRefCount(const HOMRoom* room) const {
  for (const Entry& e : entries_) {
    if (e.room == room) return e.refs;
  }
  return 0;
}

bool HOMRoomPool::OwnerMatches(const Entry& e, const void* owner) const {
  return !owner || e.owner == owner;
}

// The latest entry of the owner wins. Unlike OwnerMatches, a null owner here means the default
// owner, not any owner.
HOMRoom* HOMRoomPool::CurrentRoom(const void* owner) const {
  if (entries_.empty()) return nullptr;
  if (!TrackOwners) return entries_.back().room;
  if (!owner) owner = GetDefaultOwner();
  for (size_t i = entries_.size(); i > 0; --i) {
    if (entries_[i - 1].owner == owner) return entries_[i - 1].room;
  }
  return nullptr;
}

HOMRoom* HOMRoomPool::FindRoomByName(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (const Entry& e : entries_) {
    if (e.room->Info && util::EqualsNoCase(e.room->Info->Name, name)) return e.room;
  }
  return nullptr;
}

bool HOMRoomPool::HasRoom(const HOMRoom* room) const {
  for (const Entry& e : entries_) {
    if (e.room == room) return true;
  }
  return false;
}

void HOMRoomPool::ResetHoverFlags(const void* owner) {
  for (const Entry& e : entries_) {
    if (OwnerMatches(e, owner)) e.room->HoverDone = false;
  }
}

void HOMRoomPool::UpdateIdleRooms(const void* owner) {
  // A room's update may allocate or free rooms: walk a copy.
  std::vector<HOMRoom*> rooms;
  for (const Entry& e : entries_) {
    if (OwnerMatches(e, owner)) rooms.push_back(e.room);
  }
  for (HOMRoom* room : rooms) {
    // HasRoom skips rooms freed by an earlier update in this walk. HoverDone marks a room that was
    // already updated this frame.
    if (HasRoom(room) && !room->HoverDone) room->Update(0.0f);
  }
}

void HOMRoomPool::RefreshLocalizedLayers(const void* owner) {
  for (const Entry& e : entries_) {
    if (OwnerMatches(e, owner)) e.room->RefreshLocalizedLayers();
  }
}

void HOMRoomPool::CheckOwnerReleased(const void* owner, const std::string& ownerName) {
  if (!TrackOwners) return;
  for (const Entry& e : entries_) {
    if (e.owner == owner) {
      VLOG(MSG_WARNING,
           "Found allocated room not deallocated before destroying state " << ownerName << " !!!");
    }
  }
}

void HOMRoomPool::AddListener(const void* object, void (*callback)(HOMRoom*, void*), void* user) {
  Freed.Register(object, callback, user);
}

void HOMRoomPool::RemoveListener(const void* object) {
  Freed.Unregister(object);
}

// Both lists are emptied before any room is deleted, so a destructor that calls back into the pool
// finds it empty.
void HOMRoomPool::DeleteAll() {
  std::vector<Entry> entries;
  entries.swap(entries_);
  for (const Entry& e : entries) delete e.room;
  std::vector<HOMRoom*> rooms;
  rooms.swap(freeRooms_);
  for (HOMRoom* room : rooms) delete room;
  TrackOwners = false;
}

}  // namespace hom
