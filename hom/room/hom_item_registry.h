// The one registry of all living room items: code that holds a bare item pointer asks it
// whether the item still lives, finds items by name, and listens to item events without
// being told by each owner. It also keeps the selected items, whose glow shows their
// selected effect.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/notify_event.h"

namespace hom {

class HOMItem;
class HOMRoom;

// Fired with an item that goes away (the registry's kDestroyed): dialogs drop a speaker.
// Lives apart from the registry so listeners need not create it.
num::NotifyEvent<HOMItem*>& ItemRemovedEvent();

class HOMItemRegistry {
 public:
  enum Event : int32_t {
    kConstructed = 0,
    kDestroyed = 1,  // ItemRemovedEvent
    kInitialised = 2,
    kSelected = 3,
    kDeselected = 4,
    kClicked = 5,
    kDragStarted = 6,
    kDragEnded = 7,
    kEventCount = 8,
  };

  static HOMItemRegistry& Instance();

  HOMItemRegistry() = default;
  HOMItemRegistry(const HOMItemRegistry&) = delete;
  HOMItemRegistry& operator=(const HOMItemRegistry&) = delete;

  // Fired with the item.
  num::NotifyEvent<HOMItem*>& GetEvent(Event event);
  void Fire(Event event, HOMItem* item);

  void Add(HOMItem* item);
  // Leaves the selected list without the deselected event; the destroyed event fires also
  // for an item that was not live.
  void Remove(HOMItem* item);
  void NotifyInit(HOMItem* item);
  bool IsLive(const HOMItem* item) const;
  bool IsUpdating(const HOMItem* item) const;
  void SetUpdating(HOMItem* item, bool on);
  // The first live item of the name (letter case aside); with byRecord an item that has a
  // record is compared by the record's name.
  HOMItem* FindByName(const std::string& name, bool byRecord) const;
  // Drops the room's items (every item for a null room) from the selected list, last first.
  void DropRoomEntries(HOMRoom* room, bool fire);

  const std::vector<HOMItem*>& GetLiveItems() const { return live_; }
  const std::vector<HOMItem*>& GetSelectedItems() const { return selected_; }

  // Empties both lists and drops every listener but those of ItemRemovedEvent.
  // For tests.
  void ResetForTests();

 private:
  num::NotifyEvent<HOMItem*> events_[kEventCount];
  bool removing_ = false;
  std::vector<HOMItem*> live_;
  std::vector<HOMItem*> selected_;
};

}  // namespace hom
