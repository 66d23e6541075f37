// A current room for a test, taken from the room pool and given back at the end: the named
// room on top, optionally over a second one (its sub-room), as a minigame room lies over the
// room it was opened in.
#pragma once

#include <string>

#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"

namespace testing_support {

class ScopedRooms {
 public:
  // No rooms at all for a null name; an empty below puts the top room alone.
  ScopedRooms(const char* top, const char* below) {
    if (!top) return;
    hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
    if (below && *below) {
      below_ = pool.Allocate(nullptr);
      below_->Name = below;
    }
    top_ = pool.Allocate(nullptr);
    top_->Name = top;
    if (below_) top_->SetSubRoom(below_);
  }
  ~ScopedRooms() {
    hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
    if (top_) pool.Free(top_);
    if (below_) pool.Free(below_);
  }
  ScopedRooms(const ScopedRooms&) = delete;
  ScopedRooms& operator=(const ScopedRooms&) = delete;

 private:
  hom::HOMRoom* top_ = nullptr;
  hom::HOMRoom* below_ = nullptr;
};

}  // namespace testing_support
