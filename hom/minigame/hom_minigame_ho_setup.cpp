// How a hidden-object minigame turns its item list into entries.
#include <algorithm>

#include "core/log.h"
#include "core/random_gen.h"
#include "core/string_util.h"
#include "hom/core/hom_game_rms.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_difficulty.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

// Adapter for PickItems: the minigame travels as a uintptr_t and is cast back, so the value passed
// must come from a HOMMinigameHO.
bool HOUsableFilter(HOMItem* item, uintptr_t minigame) {
  return reinterpret_cast<HOMMinigameHO*>(minigame)->IsItemUsable(item);
}

// Moves k random lines (k uniform in 1..n) from the source to the end of the target.
void DrawRandomLines(std::vector<HOMMinigameHO::NamedLine>& source,
                     std::vector<HOMMinigameHO::NamedLine>& target,
                     std::vector<HOMMinigameHO::NamedLine>* moved) {
  if (source.empty()) return;
  RandomGen& random = RandomGen::Instance();
  const int32_t k = random.RangeInt(1, static_cast<int32_t>(source.size()));
  // The emptiness check keeps the loop safe if k ever exceeds the lines left.
  for (int32_t i = 0; i < k && !source.empty(); ++i) {
    // j is 1-based and inclusive, hence j - 1. For example, with 4 lines and k 2, two different
    // lines are moved, one chosen from 4 and the next from the remaining 3.
    const int32_t j = random.RangeInt(1, static_cast<int32_t>(source.size()));
    const auto at = source.begin() + (j - 1);
    target.push_back(*at);
    if (moved) moved->push_back(*at);
    source.erase(at);
  }
}

}  // namespace

bool HOMMinigameHO::IsItemUsable(HOMItem* item) {
  if (!item) return false;
  const ItemInfo* record = item->GetRecord();
  if (!record) {
    VLOG(MSG_WARNING,
         "Item " << item->GetName() << " does not have data and will be ignored!!!");
    return false;
  }
  // An invisible item still counts if its visible keyword can show it later.
  if (!record->IsVisible && record->ItemKeywords[kKeywordVisible].empty()) {
    VLOG(MSG_WARNING, "Item " << record->Name
                              << " is not visible and won't become visible via keyword, and "
                                 "will be ignored!!!");
    return false;
  }
  // Items with an OnUse script are left out of the hunt.
  if (!record->OnUse.empty()) {
    VLOG(MSG_WARNING, "Item " << record->Name << " has OnUse script and will be ignored!!!");
    return false;
  }
  return true;
}

// Sorts the item-list lines into buckets. Externals go to item or group lists, drawn at random
// unless static. Groups without HideIfUnused are kept as whole groups; the others are expanded
// into room members. Plain items go into the pool or statics. ItemC is then reduced by the reward,
// the externals, the statics and the external group counts, and the pool fills the rest by
// difficulty.
void HOMMinigameHO::SetUp() {
  if (!data || !room || !itemList) return;
  HOMGameRMS* rms = HOMGameRMS::Instance();
  // Difficulty level 0 is used when no RMS instance exists.
  const int32_t level = rms ? rms->GetGameDifficulty() : 0;
  groupLineCount = 0;
  groupCount = 0;

  std::vector<HOMItem*> pool;
  std::vector<HOMItem*> statics;
  std::vector<NamedLine> externalItems;
  std::vector<NamedLine> randomExternalItems;
  std::vector<NamedLine> plainGroups;
  std::vector<NamedLine> externalGroups;
  std::vector<NamedLine> randomExternalGroups;
  int32_t externalSum = 0;
  const bool firstOnly = !multigroup;

  for (const auto& owned : itemList->Entries) {
    const ItemListEntry* line = owned.get();
    const NamedLine named(line->Item, line);
    if (line->IsExternal) {
      // randomExternal only affects lines that are not static.
      const bool drawn = randomExternal && !line->IsStatic;
      if (!line->IsGroup) {
        (drawn ? randomExternalItems : externalItems).push_back(named);
        continue;
      }
      if (line->GroupC < 1) {
        VLOG(MSG_BADDATA,
             "Warning: Must specify GroupC for external group " << line->Item << " !!!");
        continue;
      }
      if (drawn) {
        randomExternalGroups.push_back(named);
      } else {
        externalGroups.push_back(named);
        // Only fixed external groups are counted here; drawn ones are counted after the draw
        // below.
        externalSum += line->GroupC;
        ++groupLineCount;
        ++groupCount;
      }
      continue;
    }
    if (line->IsGroup) {
      // These groups are turned into group entries later by AddGroups, sized against what is left
      // of ItemC.
      if (!line->HideIfUnused) {
        plainGroups.push_back(named);
        ++groupLineCount;
        ++groupCount;
        continue;
      }
      std::vector<HOMItem*> drawn;
      // A GroupC of 1 or more picks that many random members; otherwise all members the room shows
      // are taken.
      if (line->GroupC >= 1) {
        room->PickRandomItemsInGroup(line->Item, drawn, line->GroupC, true, firstOnly);
      } else {
        room->GetItemsInGroup(line->Item, &drawn, true, firstOnly);
      }
      // Statics are checked for usability here; pool items are checked later through the PickItems
      // filter.
      if (line->IsStatic) {
        bool any = false;
        for (HOMItem* member : drawn) {
          if (!IsItemUsable(member)) continue;
          statics.push_back(member);
          any = true;
        }
        // groupLineCount counts only lines that added items, and it is what lets SetItems form
        // groups at all.
        if (any) ++groupLineCount;
      } else {
        pool.insert(pool.end(), drawn.begin(), drawn.end());
        if (!drawn.empty()) ++groupLineCount;
      }
      continue;
    }
    HOMItem* item = room->Items.FindByName(line->Item);
    // Plain items missing from the room are skipped without a log.
    if (!item) continue;
    if (line->IsStatic) {
      if (IsItemUsable(item)) statics.push_back(item);
    } else {
      pool.push_back(item);
    }
  }

  HOMItem* reward = data->RewardItem.empty() ? nullptr : room->Items.FindByName(data->RewardItem);

  DrawRandomLines(randomExternalItems, externalItems, nullptr);
  std::vector<NamedLine> movedGroups;
  DrawRandomLines(randomExternalGroups, externalGroups, &movedGroups);
  for (const NamedLine& line : movedGroups) {
    externalSum += line.second->GroupC;
    ++groupLineCount;
    ++groupCount;
  }

  // Example: ItemC 10 with a reward, 2 external items, 3 statics and external groups totalling 2
  // leaves 2 to draw from the pool.
  int32_t remaining = data->ItemC - (reward ? 1 : 0) - static_cast<int32_t>(externalItems.size()) -
                      static_cast<int32_t>(statics.size()) - externalSum;
  // AdjustSetUp receives every bucket and the remaining count before anything is drawn.
  AdjustSetUp(pool, statics, externalItems, plainGroups, externalGroups, remaining, reward);

  std::vector<HOMItem*> list;
  if (remaining > 0) {
    DifficultyData::Instance().PickItems(list, pool, remaining, level, &HOUsableFilter,
                                         reinterpret_cast<uintptr_t>(this));
  } else if (remaining < 0) {
    VLOG(MSG_BADDATA, "Warning: minigame " << data->Name
                                           << " has more items to find than specified ItemC!");
  }
  // The list order is drawn pool items first, then statics, with the reward last.
  list.insert(list.end(), statics.begin(), statics.end());
  if (reward) list.push_back(reward);

  // SetItems clears all entries, so the external items and groups can only be added after it.
  SetItems(list);
  AddExternalItems(externalItems);
  AddGroups(plainGroups);
  AddExternalGroups(externalGroups);
  if (items.empty() && groups.empty()) {
    VLOG(MSG_BADDATA,
         "Warning: No valid items or groups found for minigame " << data->Name << " !!!");
  }
}

// Drops names repeated case-insensitively. When groupLineCount is above 0, items with groups
// gather into temporary groups, either joining the first matching one or starting one from their
// first group. A temporary group becomes a group entry when it has two or more members or an
// item-list line names it; otherwise its one item becomes a plain entry.
void HOMMinigameHO::SetItems(const std::vector<HOMItem*>& list) {
  ClearEntries();
  externalCount = 0;
  struct TemporaryGroup {
    const GroupInfo* group;
    std::vector<HOMItem*> members;
  };
  std::vector<TemporaryGroup> temporary;
  std::vector<std::string> seen;
  std::vector<HOMItem*> singles;
  for (HOMItem* item : list) {
    if (!item) continue;
    const std::string folded = util::ToLower(item->GetName());
    if (std::find(seen.begin(), seen.end(), folded) != seen.end()) {
      VLOG(MSG_BADDATA, "More than one " << item->GetName() << " found in "
                                         << (data ? data->Name : std::string())
                                         << " ItemList! Redundant items will be ignored.");
      continue;
    }
    seen.push_back(folded);
    // Without counted group lines, every item stays a single entry, even one that belongs to
    // groups.
    if (groupLineCount > 0 && item->HasGroups()) {
      auto joined = std::find_if(temporary.begin(), temporary.end(), [&](const TemporaryGroup& g) {
        return item->IsInGroup(g.group, !multigroup);
      });
      if (joined != temporary.end()) {
        joined->members.push_back(item);
        continue;
      }
      // A new group is started from the item's first group name; if the groups data does not know
      // it, the item stays single.
      if (const GroupInfo* group = GroupData::Instance().Find(item->GetGroupName(0))) {
        temporary.push_back(TemporaryGroup{group, {item}});
        continue;
      }
    }
    singles.push_back(item);
  }
  // Singles are listed before the items coming from one-member groups.
  for (HOMItem* item : singles) items.push_back(new ItemEntry{item, item->GetRecord(), false});
  for (TemporaryGroup& made : temporary) {
    bool named = false;
    if (itemList) {
      for (const auto& line : itemList->Entries) {
        if (line->Matches(made.group->Name)) {
          named = true;
          break;
        }
      }
    }
    // Example: a group with 1 member gets a group entry only if a line names it; with 3 members it
    // gets one with required and total both 3.
    if (made.members.size() >= 2 || named) {
      const int32_t count = static_cast<int32_t>(made.members.size());
      auto* entry = new GroupEntry;
      entry->group = made.group;
      entry->required = count;
      entry->total = count;
      entry->members = std::move(made.members);
      groups.push_back(entry);
    } else {
      HOMItem* single = made.members.front();
      items.push_back(new ItemEntry{single, single->GetRecord(), false});
    }
  }
}

void HOMMinigameHO::AddExternalItems(const std::vector<NamedLine>& lines) {
  for (const NamedLine& line : lines) {
    const ItemInfo* record = ItemData::Instance().Find(line.first);
    if (!record) continue;
    // A null room item marks an external entry; names unknown to the item data are skipped without
    // a log.
    items.push_back(new ItemEntry{nullptr, record, false});
    ++externalCount;
  }
}

void HOMMinigameHO::AddGroups(const std::vector<NamedLine>& lines) {
  // Called after AddExternalItems, so external item entries also count against ItemC here.
  int32_t budget = (data ? data->ItemC : 0) - static_cast<int32_t>(items.size());
  for (const NamedLine& line : lines) {
    if (budget < 1) break;
    const GroupInfo* group = GroupData::Instance().Find(line.first);
    if (!group) continue;
    const int32_t total =
        room ? room->GetItemsInGroup(group->Name, nullptr, true, !multigroup) : 0;
    // Groups the room shows no members of are skipped.
    if (total < 1) continue;
    auto* entry = new GroupEntry;
    entry->group = group;
    // Example: ItemC 8 with 5 item entries leaves a budget of 3. A group showing 4 members gets
    // required 3, and later groups are then skipped.
    entry->required = std::min(total, budget);
    entry->total = total;
    groups.push_back(entry);
    budget -= entry->required;
  }
}

void HOMMinigameHO::AddExternalGroups(const std::vector<NamedLine>& lines) {
  for (const NamedLine& line : lines) {
    const GroupInfo* group = GroupData::Instance().Find(line.first);
    if (!group) {
      VLOG(MSG_BADDATA, "Warning: Group " << line.first << " does not exist!!!");
      continue;
    }
    const int32_t shown = room ? room->GetItemsInGroup(group->Name, nullptr, true, !multigroup) : 0;
    const int32_t wanted = line.second ? line.second->GroupC : 0;
    auto* entry = new GroupEntry;
    entry->group = group;
    entry->required = wanted;
    // External groups are not budgeted. total is at least required, so a group the room does not
    // yet show enough of can still be finished later.
    entry->total = std::max(wanted, shown);
    groups.push_back(entry);
  }
}

}  // namespace hom
