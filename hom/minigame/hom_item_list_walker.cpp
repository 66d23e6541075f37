/*
 * Walks an item list and calls the callback once for each name it yields. Flags choose whether
 * group and external entries are included, whether each entry's round range must include the
 * minigame's round, and whether groups expand into room items. Expansion picks GroupC items at
 * random, or takes every item when GroupC is not positive. An entry with VariationC above 1 yields
 * indexed names 1 to VariationC; any other entry yields its own name.
 */
#include "hom/minigame/hom_item_list_walker.h"

#include <vector>

#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_lists.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

std::string WalkerIndexedName(const std::string& stem, int32_t i) {
  // Uses the system options' name formatting when there is an instance, and the plain text
  // formatter otherwise.
  if (HOMSysOpt* options = HOMSysOpt::Instance()) return options->FormatIndexedName(stem, -1, i);
  return FormatIndexedNameText(stem, -1, i);
}

}  // namespace

void ForEachItemListEntry(HOMMinigameBase* minigame, const ItemListInfo* list,
                          ItemListCallback callback, void* user, uint32_t flags) {
  if (!list || !callback) return;
  for (const auto& owned : list->Entries) {
    const ItemListEntry* entry = owned.get();
    if (!entry) continue;
    if (entry->IsGroup && !(flags & kWalkGroups)) continue;
    if (entry->IsExternal && !(flags & kWalkExternal)) continue;
    // Without a minigame, the round filter is skipped and the entry is kept.
    if ((flags & kWalkRoundFilter) && minigame &&
        !minigame->IsRoundInRange(entry->RoundMin, entry->RoundMax)) {
      continue;
    }
    if (entry->IsGroup && (flags & kWalkExpandGroups)) {
      HOMRoom* room = minigame ? minigame->room : nullptr;
      if (!room) continue;
      // Only the first group name matches unless kWalkAnyGroupName is set.
      const bool firstOnly = !(flags & kWalkAnyGroupName);
      std::vector<HOMItem*> items;
      if (entry->GroupC > 0) {
        room->PickRandomItemsInGroup(entry->Item, items, entry->GroupC, true, firstOnly);
      } else {
        room->GetItemsInGroup(entry->Item, &items, true, firstOnly);
      }
      for (HOMItem* item : items) {
        if (item) callback(item->GetName(), entry, user);
      }
      continue;
    }
    // A group that is kept but not expanded reaches here and yields its own name. For example,
    // VariationC 3 gives three calls, with indexes 1, 2 and 3.
    if (entry->VariationC > 1) {
      for (int32_t i = 1; i <= entry->VariationC; ++i) {
        callback(WalkerIndexedName(entry->Item, i), entry, user);
      }
      continue;
    }
    callback(entry->Item, entry, user);
  }
}

}  // namespace hom
