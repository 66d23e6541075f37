#include "hom/core/hom_deferred_room.h"

#include "core/hash.h"
#include "hom/core/hom_action.h"

namespace hom {

HOMRoomChanges& HOMRoomChanges::Instance() {
  static HOMRoomChanges changes;
  return changes;
}

HOMRoomChanges::~HOMRoomChanges() = default;

void HOMRoomChanges::Add(const std::string& roomName, const std::string& actions,
                         const std::string& itemName, bool append) {
  if (roomName.empty() || actions.empty()) return;
  auto& list = rooms_[HashName(roomName, true)];
  if (!list) list = std::make_unique<std::vector<Entry>>();
  if (!append) list->clear();
  list->push_back(Entry{actions, itemName});
}

bool HOMRoomChanges::RunForRoom(const std::string& roomName, HOMRoom* room, bool remove) {
  auto it = rooms_.find(HashName(roomName, true));
  if (it == rooms_.end() || !it->second) return false;
  // Taken out first: running may store new changes for rooms.
  std::unique_ptr<std::vector<Entry>> list;
  if (remove) {
    list = std::move(it->second);
    rooms_.erase(it);
  } else {
    list = std::make_unique<std::vector<Entry>>(*it->second);
  }
  const auto run = GetActionLookups().runRoomActions;
  if (room && run) {
    for (const Entry& e : *list) run(room, e.actions, true, e.itemName);
  }
  return true;
}

void HOMRoomChanges::Clear() {
  rooms_.clear();
}

const std::vector<HOMRoomChanges::Entry>* HOMRoomChanges::Find(const std::string& roomName) const {
  auto it = rooms_.find(HashName(roomName, true));
  return it == rooms_.end() ? nullptr : it->second.get();
}

}  // namespace hom
