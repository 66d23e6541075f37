/*
 * Sets up and colours the list of a hidden-object minigame whose item-list lines must all be
 * groups with a GroupC count. SetUp turns each valid group line into a group entry: required is
 * GroupC, and total is the larger of GroupC and the number of group members now in the room.
 * OnListBuilt runs after the base has built the list records. For each record that maps back to a
 * group entry through FindGroupEntry, it compares the items still to find with the members the
 * room shows, and uses the warning colour when too few are shown.
 */
#include "hom/minigame/hom_minigame_ho_extgroups.h"

#include "core/log.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/room/hom_room.h"

namespace hom {

HOMMinigameBase* CreateHOExtGroupsMinigame(HOMRoom* room) {
  return new HOMMinigameHOExtGroups(room);
}

void HOMMinigameHOExtGroups::SetUp() {
  if (!data || !room || !itemList) return;
  // Entries and counters are reset first, so a repeated SetUp starts from empty lists.
  ClearEntries();
  reserved = 0;
  externalCount = 0;
  groupLineCount = 0;
  groupCount = 0;
  int32_t sum = 0;
  for (const auto& line : itemList->Entries) {
    const std::string& name = line->Item;
    if (!line->IsGroup) {
      VLOG(MSG_BADDATA, "Warning! Non-group entry "
                            << name << " found in itemlist for ho_extgroups variant!!! Ignoring...");
      continue;
    }
    const GroupInfo* group = GroupData::Instance().Find(name);
    if (!group) {
      VLOG(MSG_BADDATA, "Warning: group " << name << " does not exist in groups data!!!");
      continue;
    }
    // A GroupC below 1 leaves the group without a count, and this variant needs one, so the line
    // is skipped.
    if (line->GroupC < 1) {
      VLOG(MSG_BADDATA, "Warning: must specify GroupC for group " << name << " !!!");
      continue;
    }
    auto* entry = new GroupEntry;
    entry->group = group;
    entry->required = line->GroupC;
    // Taken as stated: more members may appear later.
    const int32_t inRoom = room->GetItemsInGroup(name, nullptr, false, !multigroup);
    // Example: GroupC 3 with 5 members in the room gives total 5; with 2 in the room, total stays
    // 3.
    entry->total = inRoom > line->GroupC ? inRoom : line->GroupC;
    sum += line->GroupC;
    if (line->HideIfUnused) {
      VLOG(MSG_COMMENT, "Note: ho_extgroups ignores HideIfUnused for "
                            << name << " and assumes unbound groups.");
    }
    groups.push_back(entry);
    ++groupLineCount;
    ++groupCount;
  }
  // This is only logged; the entries stay as built.
  if (sum != data->ItemC) {
    VLOG(MSG_COMMENT, "Note: Minigame " << data->Name << " wants to find " << data->ItemC
                                        << " items, but its ItemList provides " << sum
                                        << " items");
  }
}

HOMMinigameHO::GroupEntry* HOMMinigameHOExtGroups::FindGroupEntry(const std::string& name) const {
  const GroupInfo* group = GroupData::Instance().Find(name);
  if (!group) return nullptr;
  for (GroupEntry* entry : groups) {
    if (entry->group == group) return entry;
  }
  return nullptr;
}

void HOMMinigameHOExtGroups::OnListBuilt(int32_t count) {
  HOMMinigameHO::OnListBuilt(count);
  if (!room) return;
  HOMSysOpt* options = HOMSysOpt::Instance();
  const math::Vec4 warning =
      options ? options->GetHighlightColor() : math::Vec4(0.75f, 0.75f, 0.0f, 1.0f);
  // Bounded by both count and the record list, so a count larger than the records built cannot
  // index past the end.
  for (int32_t i = 0; i < count && i < static_cast<int32_t>(itemRecords.size()); ++i) {
    MinigameListRecord& record = *itemRecords[static_cast<size_t>(i)];
    const GroupEntry* entry = FindGroupEntry(record.key);
    if (!entry) continue;
    const int32_t shown = room->GetItemsInGroup(entry->group->Name, nullptr, true, !multigroup);
    // Example: required 4, found 1, shown 2. There are 3 left, which is more than the 2 shown, so
    // the line takes the warning colour.
    record.colour = (entry->required - entry->found > shown) ? warning
                                                             : math::Vec4(1.0f, 1.0f, 1.0f, 1.0f);
  }
}

}  // namespace hom
