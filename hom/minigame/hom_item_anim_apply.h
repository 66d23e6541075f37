// Runs a minigame's item animation in or out over a list of per-item records. Several
// minigame families share it: a record type only needs an `item` member (a room item or
// null) as its first field; the list may hold raw or owning pointers.
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>

#include "hom/minigame/hom_item_anim.h"
#include "hom/room/hom_item.h"

namespace hom {

// Calls the animation's ShowItem (show) or HideItem on one item; false when not handled.
bool ApplyItemAnimToItem(HOMItem* item, HOMMinigameItemAnim* anim, bool show, int32_t value);

template <typename List,
          typename Record = std::remove_reference_t<decltype(*std::declval<typename List::const_reference>())>>
void ApplyItemAnimToItems(const List& records, HOMMinigameItemAnim* anim, bool show,
                          std::type_identity_t<int32_t (*)(const Record&, void*)> valueFn = nullptr,
                          void* valueContext = nullptr,
                          std::type_identity_t<bool (*)(const Record&, void*)> filterFn = nullptr,
                          void* filterContext = nullptr) {
  if (!anim) return;
  for (const auto& record : records) {
    if (!record) continue;
    HOMItem* item = record->item;
    if (!item || !item->IsShown()) continue;
    if (filterFn && !filterFn(*record, filterContext)) continue;
    // Without a value function the in-animation gets 0 and the out-animation 1.
    const int32_t value = valueFn ? valueFn(*record, valueContext) : (show ? 0 : 1);
    ApplyItemAnimToItem(item, anim, show, value);
  }
}

}  // namespace hom
