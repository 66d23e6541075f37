// Action lists kept for rooms that are not loaded: a room takes its stored lists and runs
// them, deferred, the next time it loads. Lives for the running game only; never saved.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace hom {

class HOMRoomChanges {
 public:
  struct Entry {
    std::string actions;
    std::string itemName;
  };

  static HOMRoomChanges& Instance();

  HOMRoomChanges() = default;
  virtual ~HOMRoomChanges();
  HOMRoomChanges(const HOMRoomChanges&) = delete;
  HOMRoomChanges& operator=(const HOMRoomChanges&) = delete;

  // Without append the new entry replaces the room's earlier ones.
  void Add(const std::string& roomName, const std::string& actions, const std::string& itemName,
           bool append);
  // The room's entries in the order they were added (removed from the store with remove);
  // empty when none are stored.
  std::vector<Entry> TakeForRoom(const std::string& roomName, bool remove);
  void Clear();

  // The stored entries of a room, or none.
  const std::vector<Entry>* Find(const std::string& roomName) const;
  size_t RoomCount() const { return rooms_.size(); }

 private:
  std::unordered_map<uint32_t, std::unique_ptr<std::vector<Entry>>> rooms_;
};

}  // namespace hom
