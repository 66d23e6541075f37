// The one owner of room objects. Users ask it for a room, load it and give it back; it counts
// references, unloads a room when its last user lets go and keeps the object for the next
// request. It answers which room is current for an owner (a game state) and updates the rooms
// that were not updated in a frame with time 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/notify_event.h"

namespace hom {

class HOMRoom;

// Fired with a room the pool lets go of (the pool's Freed): layouts, dialogs and stories of
// that room drop it. Lives apart from the pool so listeners need not create the pool.
num::NotifyEvent<HOMRoom*>& RoomReleasedEvent();

class HOMRoomPool {
 public:
  struct Entry {
    HOMRoom* room = nullptr;
    const void* owner = nullptr;
    int32_t refs = 0;
  };

  static HOMRoomPool& Instance();

  HOMRoomPool();
  // Deletes the free rooms; rooms still in use are left to their users.
  ~HOMRoomPool();
  HOMRoomPool(const HOMRoomPool&) = delete;
  HOMRoomPool& operator=(const HOMRoomPool&) = delete;

  // The owner a null owner stands for (the framework game state sets it).
  static void SetDefaultOwner(const void* owner);
  static const void* GetDefaultOwner();

  // A free room (or a new one from the options object) with one reference; the caller loads it.
  HOMRoom* Allocate(const void* owner);
  // Drops one reference; at zero the room is unloaded and kept free. A room the pool does not
  // know is deleted.
  void Free(HOMRoom* room);
  int32_t AddRef(HOMRoom* room);
  int32_t GetRefCount(const HOMRoom* room) const;
  HOMRoom* CurrentRoom(const void* owner) const;
  // The first pooled room whose record name equals the name, ignoring letter case.
  HOMRoom* FindRoomByName(const std::string& name) const;
  bool HasRoomNamed(const std::string& name) const { return FindRoomByName(name) != nullptr; }
  bool HasRoom(const HOMRoom* room) const;
  void ResetHoverFlags(const void* owner);
  void UpdateIdleRooms(const void* owner);
  void RefreshLocalizedLayers(const void* owner);
  // Warns about rooms the owner still holds (owner tracking on); frees nothing.
  void CheckOwnerReleased(const void* owner, const std::string& ownerName);
  // Listeners of Freed.
  void AddListener(const void* object, void (*callback)(HOMRoom*, void*), void* user);
  void RemoveListener(const void* object);

  const std::vector<Entry>& GetEntries() const { return entries_; }
  const std::vector<HOMRoom*>& GetFreeRooms() const { return freeRooms_; }
  // Deletes every room, free or in use. For tests and shut-down.
  void DeleteAll();

  bool TrackOwners = false;
  num::NotifyEvent<HOMRoom*> Allocated;
  num::NotifyEvent<HOMRoom*> Loaded;
  // RoomReleasedEvent.
  num::NotifyEvent<HOMRoom*>& Freed;

 private:
  bool OwnerMatches(const Entry& e, const void* owner) const;

  std::vector<HOMRoom*> freeRooms_;
  std::vector<Entry> entries_;
};

}  // namespace hom
