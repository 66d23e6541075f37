/*
 * Slides items in straight lines using heap entries held in `entries`. MoveItem creates or re-aims
 * an item's entry, and SwapItems adds two entries that cross. Update interpolates each entry from
 * start to target by its counter. On arrival, Update snaps the item to the target, unlists the
 * entry, fires `arrived` and frees the entry. TakeItem drops an entry without firing. While the
 * base's `active` is false, moves are applied at once with no entry.
 */
#include "hom/minigame/hom_item_anim_simple_move.h"

#include "hom/room/hom_item.h"

namespace hom {

HOMMinigameItemAnim* HOMItemAnimSimpleMove::Create(HOMMinigameBase* minigame) {
  return new HOMItemAnimSimpleMove(minigame);
}

HOMItemAnimSimpleMove::~HOMItemAnimSimpleMove() {
  for (SimpleMoveEntry* entry : entries) delete entry;
}

HOMItemAnimSimpleMove::SimpleMoveEntry* HOMItemAnimSimpleMove::FindEntry(
    const HOMItem* item) const {
  for (SimpleMoveEntry* entry : entries) {
    if (entry->item == item) return entry;
  }
  return nullptr;
}

bool HOMItemAnimSimpleMove::IsItemBusy(HOMItem* item, int32_t) {
  return item && FindEntry(item) != nullptr;
}

void HOMItemAnimSimpleMove::Aim(SimpleMoveEntry& entry, const Vec2& start, const Vec2& target) {
  entry.start = start;
  entry.target = target;
  // The duration grows with the distance, e.g. a distance of 0.7 takes 0.7 * 1.4285715 = 1 second.
  const float time = (target - start).Length() * kSecondsPerDistance;
  entry.timer = math::Counter(time, time);
}

bool HOMItemAnimSimpleMove::MoveItem(HOMItem* item, float x, float y, HOMItem*, HOMWaypoint*) {
  if (!item) return false;
  const Vec2 target(x, y);
  // Without `active`, the item jumps to the target and nothing is queued or fired.
  if (!active) {
    item->SetPosition(target, true);
    return true;
  }
  SimpleMoveEntry* entry = FindEntry(item);
  if (!entry) {
    entry = new SimpleMoveEntry;
    entry->item = item;
    entries.push_back(entry);
  }
  // Re-aiming starts from where the item is now, so a new move in mid-slide turns smoothly and
  // restarts the timer.
  Aim(*entry, item->GetPosition(true), target);
  return true;
}

bool HOMItemAnimSimpleMove::SwapItems(HOMItem* itemA, HOMItem* itemB, bool, bool, const Vec2*,
                                      const Vec2*, int32_t, int32_t) {
  if (!itemA || !itemB) return true;
  // Both positions are read before either entry exists, so each item heads for where the other
  // was.
  const Vec2 a = itemA->GetPosition(true);
  const Vec2 b = itemB->GetPosition(true);
  auto* first = new SimpleMoveEntry;
  first->item = itemA;
  Aim(*first, a, b);
  entries.push_back(first);
  auto* second = new SimpleMoveEntry;
  second->item = itemB;
  Aim(*second, b, a);
  entries.push_back(second);
  return true;
}

bool HOMItemAnimSimpleMove::TakeItem(HOMItem* item, int32_t) {
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if ((*it)->item != item) continue;
    delete *it;
    entries.erase(it);
    break;
  }
  // Reports the take as not handled, whether or not an entry was dropped.
  return false;
}

void HOMItemAnimSimpleMove::Update(float seconds) {
  for (size_t i = entries.size(); i-- > 0;) {
    if (i >= entries.size()) continue;  // a listener changed the list
    SimpleMoveEntry* entry = entries[i];
    entry->timer.Advance(seconds);
    if (entry->timer.remaining < 0.0f) {
      entry->item->SetPosition(entry->target, true);
      // The entry leaves the list before `arrived` fires, so a listener sees the item as idle and
      // may start a new move. It is freed only after the event has used its item.
      entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
      arrived.Fire(entry->item);
      delete entry;
      continue;
    }
    const float t = entry->timer.GetProgress();
    entry->item->SetPosition(entry->start + (entry->target - entry->start) * t, true);
  }
}

}  // namespace hom
