/*
 * Keeps a hidden-object list's item and group entries split between an owned pool and a running
 * subset. SetUp wraps each entry in a Member, and DrawMembers moves random members from the pool
 * into the subset until SubsetSize is reached. The listing and find checks consult only the
 * subset, through FindRunning. FoundItem deletes the matched member and, when RefillOnFound says
 * so, draws replacements. ClearMembers frees both vectors and runs on End and in the destructor.
 */
#include "hom/minigame/hom_minigame_ho_subset.h"

#include "core/log.h"
#include "hom/minigame/hom_difficulty.h"
#include "hom/room/hom_item.h"

namespace hom {

HOMMinigameHOSubset::~HOMMinigameHOSubset() {
  ClearMembers();
}

void HOMMinigameHOSubset::ClearMembers() {
  for (Member* member : pool) delete member;
  for (Member* member : subset) delete member;
  pool.clear();
  subset.clear();
}

int32_t HOMMinigameHOSubset::FindRunning(const HOMItem* item) const {
  if (!item) return -1;
  for (size_t i = 0; i < subset.size(); ++i) {
    const Member* member = subset[i];
    // A member wraps either an item entry, matched with MatchesEntry, or a group entry. A group
    // entry matches when the item is one of its listed members or fits the group by MatchesGroup.
    if (member->itemEntry) {
      if (MatchesEntry(*member->itemEntry, item)) return static_cast<int32_t>(i);
    } else if (member->groupEntry) {
      const GroupEntry& entry = *member->groupEntry;
      bool listed = false;
      for (const HOMItem* m : entry.members) listed = listed || m == item;
      if (listed || MatchesGroup(entry, item)) return static_cast<int32_t>(i);
    }
  }
  return -1;
}

void HOMMinigameHOSubset::SetUp() {
  HOMMinigameHO::SetUp();
  BuildMembers();
}

void HOMMinigameHOSubset::BuildMembers() {
  ClearMembers();
  // Each item entry and each group entry becomes one Member, so 5 items and 2 groups give a pool
  // of 7.
  for (ItemEntry* entry : items) pool.push_back(new Member{entry, nullptr});
  for (GroupEntry* entry : groups) pool.push_back(new Member{nullptr, entry});
  if (pool.empty()) {
    VLOG(MSG_BADDATA, "No subsets founds!");
    return;
  }
  DrawMembers(-1);
}

void HOMMinigameHOSubset::DrawMembers(int32_t count) {
  // Example: SubsetSize 4 with 1 member running leaves room 3. A count of 2 draws 2, while -1 or 7
  // draws 3. Drawing stops early if the pool runs out.
  const int32_t room = SubsetSize() - static_cast<int32_t>(subset.size());
  int32_t n = (count < 1 || count > room) ? room : count;
  while (!pool.empty() && n >= 1) {
    int32_t index = MinigameRand() % static_cast<int32_t>(pool.size());
    // A negative remainder is shifted back into range: -2 with 5 pooled members gives index 3.
    if (index < 0) index += static_cast<int32_t>(pool.size());
    Member* member = pool[static_cast<size_t>(index)];
    // Erasing from the pool means a member is drawn at most once.
    pool.erase(pool.begin() + index);
    AddMember(member);
    --n;
  }
}

void HOMMinigameHOSubset::AddMember(Member* member) {
  subset.push_back(member);
}

void HOMMinigameHOSubset::Begin() {
  HOMMinigameHO::Begin();
  // Tops the subset up at start and refreshes the item setup only if something was missing.
  if (static_cast<int32_t>(subset.size()) < SubsetSize()) {
    DrawMembers(-1);
    SetupItems();
  }
}

void HOMMinigameHOSubset::End() {
  ClearMembers();
  HOMMinigameHO::End();
}

void HOMMinigameHOSubset::AutoSolve() {
  for (ItemEntry* entry : items) entry->found = true;
  // Groups are filled to their required count; the pool and subset are left as they are.
  for (GroupEntry* entry : groups) entry->found = entry->required;
}

bool HOMMinigameHOSubset::ShowsEntry(const ItemEntry* item, const GroupEntry* group) {
  for (const Member* member : subset) {
    // An entry is shown only while a subset member wraps it.
    if ((item && member->itemEntry == item) || (group && member->groupEntry == group)) return true;
  }
  return false;
}

bool HOMMinigameHOSubset::CanBeFound(HOMItem* item) {
  return FindRunning(item) >= 0;
}

bool HOMMinigameHOSubset::IsItemListed(HOMItem* item, bool skipFound) {
  // Without skipFound, the base class checks the whole list, pool included. With it, only an
  // unfound item member of the subset counts.
  if (!skipFound) return HOMMinigameHO::IsItemListed(item, false);
  const int32_t at = FindRunning(item);
  if (at < 0) return false;
  const Member* member = subset[static_cast<size_t>(at)];
  return member->itemEntry && !member->itemEntry->found;
}

bool HOMMinigameHOSubset::IsItemInListedGroup(HOMItem* item, bool skipComplete) {
  // Same split as IsItemListed, but for group members that are not yet complete.
  if (!skipComplete) return HOMMinigameHO::IsItemInListedGroup(item, false);
  const int32_t at = FindRunning(item);
  if (at < 0) return false;
  const Member* member = subset[static_cast<size_t>(at)];
  return member->groupEntry && !member->groupEntry->IsComplete();
}

void HOMMinigameHOSubset::FoundItem(HOMItem* item, const GroupInfo* group) {
  const int32_t at = FindRunning(item);
  // The member is deleted before the base FoundItem runs, and a refill can draw its replacement at
  // once.
  if (at >= 0) {
    delete subset[static_cast<size_t>(at)];
    subset.erase(subset.begin() + at);
    if (RefillOnFound()) DrawMembers(-1);
  }
  HOMMinigameHO::FoundItem(item, group);
}

}  // namespace hom
