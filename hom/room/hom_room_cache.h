// The room picture cache: per room, the pictures its sprite items loaded. Rooms the player has
// left age with every later room load; once a room's age reaches the limit its pictures are
// unloaded, except those the room now loaded also uses and those marked to keep.
#pragma once

#include <cstdint>
#include <string>

#include "core/named_set.h"

namespace hom {

class HOMRoom;

class HOMRoomAssets {
 public:
  struct Picture {
    std::string name;
    int32_t keep = 0;
  };
  struct RoomEntry {
    std::string name;
    uint32_t age = 0;
    bool marked = false;
    num::NamedSet<Picture*> pictures{true};
  };
  using UnloadFn = void (*)(const std::string& picture);

  static HOMRoomAssets& Instance();

  HOMRoomAssets();
  HOMRoomAssets(const HOMRoomAssets&) = delete;
  HOMRoomAssets& operator=(const HOMRoomAssets&) = delete;

  // Starts or renews the room's entry (age 0). Nothing for unmanaged rooms or while scanning.
  void OnRoomLoad(const HOMRoom* room);
  void AddAsset(const std::string& picture, const HOMRoom* room, int32_t keep);
  // Ages the other rooms' entries and frees the pictures of those that reached the limit.
  void Collect(const HOMRoom* room);
  // Collect with an age limit of 0.
  void CollectAll(const HOMRoom* room);
  void Clear() { rooms_.Clear(); }

  const RoomEntry* Find(const std::string& roomName) const { return rooms_.Find(roomName); }
  size_t RoomCount() const { return rooms_.Size(); }
  // How pictures are freed (the resource manager's unload by default); returns the former.
  UnloadFn SetUnloadFunction(UnloadFn fn);

  int32_t AgeLimit = 4;

 private:
  num::NamedSet<RoomEntry*> rooms_{true};
  UnloadFn unload_;
};

}  // namespace hom
