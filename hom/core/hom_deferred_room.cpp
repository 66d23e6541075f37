/*
 * Stores action lists per room, keyed by HashName of the room name, so two names with the same
 * hash share one list. Each room's entries live in a heap vector. Add replaces or appends entries,
 * TakeForRoom hands back a copy and can erase the room, and Find exposes the stored vector without
 * copying it.
 */
#include "hom/core/hom_deferred_room.h"

#include "core/hash.h"

namespace hom {

HOMRoomChanges& HOMRoomChanges::Instance() {
  static HOMRoomChanges changes;
  return changes;
}

HOMRoomChanges::~HOMRoomChanges() = default;

void HOMRoomChanges::Add(const std::string& roomName, const std::string& actions,
                         const std::string& itemName, bool append) {
  // An empty room name or empty action text is dropped, and the room's earlier entries stay.
  if (roomName.empty() || actions.empty()) return;
  auto& list = rooms_[HashName(roomName, true)];
  if (!list) list = std::make_unique<std::vector<Entry>>();
  if (!append) list->clear();
  list->push_back(Entry{actions, itemName});
}

std::vector<HOMRoomChanges::Entry> HOMRoomChanges::TakeForRoom(const std::string& roomName,
                                                                bool remove) {
  auto it = rooms_.find(HashName(roomName, true));
  if (it == rooms_.end() || !it->second) return {};
  // The list is copied before the erase, because erasing destroys the stored vector.
  std::vector<Entry> list = *it->second;
  if (remove) rooms_.erase(it);
  return list;
}

void HOMRoomChanges::Clear() {
  rooms_.clear();
}

const std::vector<HOMRoomChanges::Entry>* HOMRoomChanges::Find(const std::string& roomName) const {
  auto it = rooms_.find(HashName(roomName, true));
  return it == rooms_.end() ? nullptr : it->second.get();
}

}  // namespace hom
