/*
 * Keeps one process-wide register of live items and of selected items, with a notification event
 * per item event kind. Add and Remove maintain the live list and fire the constructed and
 * destroyed events. SetUpdating maintains the selected list and fires selected or deselected. The
 * destroyed kind is routed to the free-standing ItemRemovedEvent, so its listeners survive
 * ResetForTests. A removing_ flag keeps a removal from also announcing a deselection.
 */
#include "hom/room/hom_item_registry.h"

#include <algorithm>

#include "core/string_util.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_item.h"

namespace hom {

num::NotifyEvent<HOMItem*>& ItemRemovedEvent() {
  static num::NotifyEvent<HOMItem*> event;
  return event;
}

HOMItemRegistry& HOMItemRegistry::Instance() {
  static HOMItemRegistry registry;
  return registry;
}

num::NotifyEvent<HOMItem*>& HOMItemRegistry::GetEvent(Event event) {
  // The destroyed slot of events_ is never used; that kind always goes to the free-standing event.
  if (event == kDestroyed) return ItemRemovedEvent();
  return events_[event];
}

void HOMItemRegistry::Fire(Event event, HOMItem* item) {
  // Values outside the enum's range are ignored.
  if (event < 0 || event >= kEventCount) return;
  GetEvent(event).Fire(item);
}

void HOMItemRegistry::Add(HOMItem* item) {
  live_.push_back(item);
  Fire(kConstructed, item);
}

void HOMItemRegistry::Remove(HOMItem* item) {
  // removing_ makes SetUpdating below skip the deselected event.
  removing_ = true;
  SetUpdating(item, false);
  auto it = std::find(live_.begin(), live_.end(), item);
  if (it != live_.end()) live_.erase(it);
  Fire(kDestroyed, item);
  removing_ = false;
}

void HOMItemRegistry::NotifyInit(HOMItem* item) {
  Fire(kInitialised, item);
}

bool HOMItemRegistry::IsLive(const HOMItem* item) const {
  if (!item) return false;
  return std::find(live_.begin(), live_.end(), item) != live_.end();
}

bool HOMItemRegistry::IsUpdating(const HOMItem* item) const {
  if (!item) return false;
  return std::find(selected_.begin(), selected_.end(), item) != selected_.end();
}

void HOMItemRegistry::SetUpdating(HOMItem* item, bool on) {
  if (!item) return;
  auto it = std::find(selected_.begin(), selected_.end(), item);
  if (on) {
    // A second selection of the same item neither duplicates it nor fires again.
    if (it != selected_.end()) return;
    selected_.push_back(item);
    Fire(kSelected, item);
    return;
  }
  if (it == selected_.end()) return;
  selected_.erase(it);
  if (!removing_) Fire(kDeselected, item);
}

HOMItem* HOMItemRegistry::FindByName(const std::string& name, bool byRecord) const {
  for (HOMItem* item : live_) {
    const std::string& own =
        (byRecord && item->GetRecord()) ? item->GetRecord()->Name : item->GetName();
    // The search is linear and the first match in live order wins.
    if (util::EqualsNoCase(own, name)) return item;
  }
  return nullptr;
}

void HOMItemRegistry::DropRoomEntries(HOMRoom* room, bool fire) {
  if (selected_.empty()) return;
  // A null room without events just empties the list.
  if (!room && !fire) {
    selected_.clear();
    return;
  }
  // Walking backwards keeps unvisited indices valid while entries are erased; a null room matches
  // every item.
  for (size_t i = selected_.size(); i > 0; --i) {
    HOMItem* item = selected_[i - 1];
    if (room && item->GetRoom() != room) continue;
    selected_.erase(selected_.begin() + static_cast<std::ptrdiff_t>(i - 1));
    if (fire) Fire(kDeselected, item);
  }
}

void HOMItemRegistry::ResetForTests() {
  live_.clear();
  selected_.clear();
  removing_ = false;
  // The destroyed slot is cleared too, but ItemRemovedEvent keeps its listeners.
  for (auto& event : events_) event.Clear();
}

}  // namespace hom
