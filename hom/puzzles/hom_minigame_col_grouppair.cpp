/*
 * Four collection minigames built on one pair-dealing base: group pairs, all pairs, odd one out
 * and only pair. Each SetupRound clears the previous deal, takes list entries from the statics and
 * a randomly drawn pool, places them through DealOne or DealPair and counts matchesNeeded. The
 * slot value (the deal id) decides what IsMatch accepts: equal ids pair up, and -1 marks the
 * reward, odd or special item. Group pairs also keep groupNames, groups and currentGroup so only
 * one group can be collected at a time, advancing it in RemoveMatchedItems. Odd one and only pair
 * redeal after each match, share StartDeal and Deal, and give hints by taking decoys away.
 */
#include "hom/puzzles/hom_minigame_col_grouppair.h"

#include <algorithm>
#include <cstdlib>

#include "core/log.h"
#include "core/string_util.h"
#include "hom/core/hom_game_rms.h"
#include "hom/room/hom_layout.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_services.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

HOMMinigameBase* CreateColGroupPairMinigame(HOMRoom* room) {
  return new HOMMinigameColGroupPair(room);
}
HOMMinigameBase* CreateColAllPairMinigame(HOMRoom* room) {
  return new HOMMinigameColAllPair(room);
}
HOMMinigameBase* CreateColOddOneMinigame(HOMRoom* room) {
  return new HOMMinigameColOddOne(room);
}
HOMMinigameBase* CreateColOnlyPairMinigame(HOMRoom* room) {
  return new HOMMinigameColOnlyPair(room);
}

namespace {

const ItemListEntry* PairTakeRandom(std::vector<const ItemListEntry*>& pool) {
  if (pool.empty()) return nullptr;
  // Picks an index by taking rand() modulo the size, then erases that entry so it cannot be drawn
  // twice in one deal; an empty pool yields nullptr.
  const size_t at = static_cast<size_t>(std::rand()) % pool.size();
  const ItemListEntry* entry = pool[at];
  pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
  return entry;
}

bool PairColFlag(const HOMMinigameBase& game, const char* name) {
  // The default is -1, so a parameter that is absent, zero or negative reads as false and any
  // positive value reads as true.
  return game.GetParam(name, -1.0f) > 0.0f;
}

}  // namespace

// ---- shared ----

bool HOMMinigameColPairBase::DealOne(const std::string& image, const std::string& name,
                                     int32_t id, int32_t type,
                                     std::vector<HOMWaypoint*>& waypoints) {
  // Places exactly one item (count 1); the id becomes the slot value that IsMatch compares, and
  // the type picks which slot type receives it.
  return PlaceItems(image, name, id, 1, waypoints, type);
}

bool HOMMinigameColPairBase::DealPair(const ItemListEntry* entry, int32_t id,
                                      std::vector<HOMWaypoint*>& waypoints) {
  if (!entry) return false;
  // A pair is two images named from the entry's item with "a" and "b" appended, e.g. "cup" gives
  // "cupa" on slotTypeA and "cupb" on slotTypeB, both carrying the same id.
  const std::string a = entry->Item + "a";
  const std::string b = entry->Item + "b";
  if (!DealOne(a, a, id, slotTypeA, waypoints)) return false;
  // Runs only if the "a" half was placed, so a failed first half never leaves a lone "b".
  return DealOne(b, b, id, slotTypeB, waypoints);
}

void HOMMinigameColPairBase::LogInsufficientSlots() const {
  VLOG(MSG_BADDATA, (data ? data->Name : std::string()) << " has insufficient slots in layout "
                                                        << (data ? data->Layout : std::string()));
}

int32_t HOMMinigameColPairBase::ScaledPairs() const {
  if (!data) return 0;
  if (!holder) return data->ItemC;
  // Pairs grow by roundScaling for each holder round and are capped at maxScaling: ItemC 4, round
  // 2, roundScaling 1, maxScaling 5 gives min(6, 5) = 5 pairs. Without a holder the row's ItemC is
  // used unscaled.
  return std::min(data->ItemC + holder->round * roundScaling, maxScaling);
}

bool HOMMinigameColPairBase::InHolderLastRound() const {
  // Without a holder or data every round counts as the last, so the reward is always dealt.
  if (!holder || !data) return true;
  // round is zero-based: round 2 with Rounds 3 gives 3 >= 3, which is the last round.
  return holder->round + 1 >= data->Rounds;
}

void HOMMinigameColPairBase::HintItems(const std::vector<HOMItem*>& items) {
  if (room && !items.empty()) room->ShowHintFXList(items);
}

// ---- group pairs ----

void HOMMinigameColGroupPair::LoadParams() {
  HOMMinigameColPairBase::LoadParams();
  randomGroupOrder = PairColFlag(*this, "RandomGroupOrder");
}

int32_t HOMMinigameColGroupPair::GetSlotCount() {
  if (!data) {
    PROGRAMMER_ASSERT();
    return 0;
  }
  // Two slots per pair; with 5 scaled pairs and a reward item in the last round this gives 10 + 2
  // = 12.
  int32_t slotCount = 2 * ScaledPairs();
  if (!data->RewardItem.empty() && InHolderLastRound()) slotCount += 2;
  return slotCount;
}

void HOMMinigameColGroupPair::OnListEntry(const ItemListEntry* entry) {
  if (!entry) return;
  if (entry->CustomData.empty()) {
    VLOG(MSG_WARNING, "Warning!!! Item " << entry->Item
                                         << " does not have a valid CustomData to use as group!!!");
    return;
  }
  // Group names are kept distinct regardless of case, so "Fruit" and "fruit" share one group.
  if (FindGroupName(entry->CustomData) < 0) groupNames.push_back(entry->CustomData);
}

int32_t HOMMinigameColGroupPair::FindGroupName(const std::string& name) const {
  for (size_t i = 0; i < groupNames.size(); ++i) {
    // Returns the first index whose name matches without regard to case, or -1 when none does.
    if (util::EqualsNoCase(groupNames[i], name)) return static_cast<int32_t>(i);
  }
  return -1;
}

void HOMMinigameColGroupPair::AddToGroup(const std::string& name, int32_t id) {
  for (Group& group : groups) {
    // Existing groups are found through their index into groupNames, so groupNames must not be
    // reordered while groups exist.
    if (util::EqualsNoCase(groupNames[static_cast<size_t>(group.name)], name)) {
      if (id >= 0) group.members.push_back(id);
      return;
    }
  }
  // A name not registered in groupNames makes no group; its id is silently dropped.
  const int32_t index = FindGroupName(name);
  if (index < 0) return;
  Group group;
  group.name = index;
  // An id of -1 only registers the group, so every known pool group exists before any pair is
  // dealt.
  if (id >= 0) group.members.push_back(id);
  groups.push_back(group);
}

void HOMMinigameColGroupPair::SetupRound(bool) {
  const int32_t slotCount = GetSlotCount();
  std::vector<HOMWaypoint*> waypoints = GetItemWaypoints();
  matches = 0;
  matchesNeeded = 0;
  ResetLayoutItems();
  ClearSlots();
  FreeDetachedItems();
  groups.clear();
  groupNames.clear();
  // -1 is the reward stage; it stays so until NextGroup picks the first group at the end of setup.
  currentGroup = -1;
  std::vector<const ItemListEntry*> pool;
  std::vector<const ItemListEntry*> statics;
  SortListEntries(&pool, &statics);
  for (const ItemListEntry* entry : pool) {
    // Creates an empty group for each pool name already in groupNames; empty groups left after
    // dealing are removed below.
    if (!entry->CustomData.empty()) AddToGroup(entry->CustomData, -1);
  }
  bool fits = true;
  // The reward pair needs at least three waypoints, and it is dealt first so it gets places before
  // the grouped pairs use them up.
  if (InHolderLastRound() && waypoints.size() >= 3) {
    const ItemListEntry* reward = nullptr;
    if (data && !data->RewardItem.empty()) {
      FindInItemList(data->RewardItem, &reward);
      const std::string name = reward ? reward->Item : data->RewardItem;
      const bool a = DealOne(name + "a", name + "a", -1, slotTypeA, waypoints);
      // The "b" half is tried only after the "a" half was placed, and the reward counts toward
      // matchesNeeded only when both landed.
      const bool b = a && DealOne(name + "b", name + "b", -1, slotTypeB, waypoints);
      if (a && b) ++matchesNeeded;
    } else if ((reward = PairTakeRandom(pool)) != nullptr) {
      if (DealPair(reward, -1, waypoints)) ++matchesNeeded;
    }
  }
  int32_t nextId = 1;
  for (const ItemListEntry* entry : statics) {
    // Statics are dealt before any random pool entry, until the slot count is reached.
    if (static_cast<int32_t>(slots.size()) >= slotCount) break;
    // Entries without a group name are never dealt in this kind, because there is no stage to
    // collect them in.
    if (entry->CustomData.empty()) continue;
    if (!DealPair(entry, nextId, waypoints)) {
      fits = false;
      break;
    }
    // Ids start at 1 and grow by one per dealt pair, so each pair has a unique id and the reward's
    // -1 never clashes.
    AddToGroup(entry->CustomData, nextId++);
    ++matchesNeeded;
  }
  while (fits && static_cast<int32_t>(slots.size()) < slotCount && !pool.empty()) {
    const ItemListEntry* entry = PairTakeRandom(pool);
    // The entry is still consumed from the pool, so an ungrouped entry cannot cause an endless
    // loop.
    if (entry->CustomData.empty()) continue;
    if (!DealPair(entry, nextId, waypoints)) {
      fits = false;
      break;
    }
    AddToGroup(entry->CustomData, nextId++);
    ++matchesNeeded;
  }
  if (!fits) LogInsufficientSlots();
  // Removes groups none of whose pairs were dealt, so NextGroup never moves to a stage with
  // nothing to collect.
  groups.erase(std::remove_if(groups.begin(), groups.end(),
                              [](const Group& g) { return g.members.empty(); }),
               groups.end());
  if (layout) layout->PlaceLayeredItems();
  // Starts the first collectable stage; with no groups this returns -1 and only the reward stage
  // remains.
  currentGroup = NextGroup(-1);
}

bool HOMMinigameColGroupPair::IsCurrentStage(const CollectionSlot* slot) const {
  if (!slot) return false;
  // Once currentGroup is out of range the reward stage is active, and only slots with value -1
  // count.
  if (currentGroup < 0 || currentGroup >= static_cast<int32_t>(groups.size())) {
    return slot->value == -1;
  }
  const std::vector<int32_t>& members = groups[static_cast<size_t>(currentGroup)].members;
  return std::find(members.begin(), members.end(), slot->value) != members.end();
}

bool HOMMinigameColGroupPair::IsMatch(CollectionSlot* a, CollectionSlot* b) {
  // Only pairs in the current stage match: two equal ids from a later group are refused until that
  // group is active.
  return a && b && a->value == b->value && IsCurrentStage(a);
}

int32_t HOMMinigameColGroupPair::NextGroup(int32_t current) {
  // In random order each finished group is erased, so the remaining groups shrink until none is
  // left.
  if (randomGroupOrder && current >= 0 && current < static_cast<int32_t>(groups.size())) {
    groups.erase(groups.begin() + current);
  }
  if (groups.empty()) return -1;
  // Picks any remaining group, e.g. with 3 left this is rand() % 3.
  if (randomGroupOrder) return std::rand() % static_cast<int32_t>(groups.size());
  // In list order the next index is used; after the last group all groups are cleared so the
  // reward stage (-1) follows.
  if (current + 1 < static_cast<int32_t>(groups.size())) return current + 1;
  groups.clear();
  return -1;
}

void HOMMinigameColGroupPair::RemoveMatchedItems(CollectionSlot* first, CollectionSlot* second) {
  HOMMinigameColPairBase::RemoveMatchedItems(first, second);
  for (const CollectionSlot* slot : slots) {
    // The two slots just matched are skipped whatever their matched flag, so they never hold the
    // stage open.
    if (slot == first || slot == second || slot->matched) continue;
    // Any other unmatched slot in the current stage keeps the stage; only an emptied stage
    // advances it.
    if (IsCurrentStage(slot)) return;
  }
  currentGroup = NextGroup(currentGroup);
}

void HOMMinigameColGroupPair::SetupItems() {
  HOMMinigameColPairBase::SetupItems();
  if (!ui || !ui->ShowsMessages() || !data) return;
  std::string key;
  // In the reward stage the message names the reward item; otherwise it names the current group,
  // e.g. group "fruit" shows the key "COLLECT_fruit".
  if (currentGroup < 0) {
    if (!data->RewardItem.empty()) key = "COLLECT_" + data->RewardItem;
  } else if (currentGroup < static_cast<int32_t>(groups.size())) {
    key = "COLLECT_" + groupNames[static_cast<size_t>(groups[static_cast<size_t>(currentGroup)].name)];
  }
  if (key.empty()) return;
  // Each byte of the key becomes one UTF-16 unit, which keeps ASCII keys unchanged.
  ui->ShowMessage(std::u16string(key.begin(), key.end()), std::u16string());
}

int32_t HOMMinigameColGroupPair::Hint(int32_t) {
  if (IsEndDelayRunning() || matches >= matchesNeeded) return kHintNone;
  std::vector<CollectionSlot*> candidates;
  for (CollectionSlot* slot : slots) {
    if (slot->item && !slot->matched && IsCurrentStage(slot) && !IsItemBusy(slot->item, 0)) {
      candidates.push_back(slot);
    }
  }
  // A hint needs at least two collectable items in the current stage, otherwise nothing is shown.
  if (candidates.size() < 2) return kHintNone;
  CollectionSlot* hinted = nullptr;
  // A pending first pick is hinted together with its partner, so the hint completes what the
  // player started; a reward item (-1) is never preferred this way.
  if (firstPick && IsCurrentStage(firstPick) && firstPick->value >= 0) {
    hinted = firstPick;
  } else {
    hinted = candidates[static_cast<size_t>(std::rand()) % candidates.size()];
  }
  std::vector<HOMItem*> items{hinted->item};
  // Adds only the first matching partner, so at most two items are highlighted.
  for (CollectionSlot* other : candidates) {
    if (other != hinted && IsMatch(hinted, other)) {
      items.push_back(other->item);
      break;
    }
  }
  HintItems(items);
  return kHintGiven;
}

// ---- all pairs ----

void HOMMinigameColAllPair::LoadParams() {
  HOMMinigameColPairBase::LoadParams();
  glowOddItem = PairColFlag(*this, "GlowOddItem");
  // With NoOddItem set, no odd item is dealt, no slot is counted for it and oddSlot stays null, so
  // CanSolve is true from the start.
  noOddItem = PairColFlag(*this, "NoOddItem");
}

int32_t HOMMinigameColAllPair::GetSlotCount() {
  if (!data) return 0;
  int32_t slotCount = 2 * ScaledPairs();
  // One extra slot for the single odd item, e.g. 5 pairs and a reward in the last round gives 11.
  if (!noOddItem && !data->RewardItem.empty() && InHolderLastRound()) ++slotCount;
  return slotCount;
}

void HOMMinigameColAllPair::SetupRound(bool) {
  const int32_t slotCount = GetSlotCount();
  std::vector<HOMWaypoint*> waypoints = GetItemWaypoints();
  matches = 0;
  matchesNeeded = 0;
  oddSlot = nullptr;
  oddGlowing = false;
  ResetLayoutItems();
  ClearSlots();
  FreeDetachedItems();
  std::vector<const ItemListEntry*> pool;
  std::vector<const ItemListEntry*> statics;
  SortListEntries(&pool, &statics);
  if (InHolderLastRound() && !noOddItem) {
    std::string odd;
    if (data && !data->RewardItem.empty()) {
      odd = data->RewardItem;
    } else if (const ItemListEntry* entry = PairTakeRandom(pool)) {
      odd = entry->Item;
    }
    // The odd item is placed alone with id -1 and type -1, so no pair slot can match it by id.
    if (!odd.empty()) DealOne(odd, odd, -1, -1, waypoints);
  }
  int32_t nextId = 1;
  bool fits = true;
  for (const ItemListEntry* entry : statics) {
    if (static_cast<int32_t>(slots.size()) >= slotCount) break;
    // nextId grows even when dealing fails, but the loop stops then, so no later pair reuses an
    // id.
    if (!DealPair(entry, nextId++, waypoints)) {
      fits = false;
      break;
    }
    ++matchesNeeded;
  }
  while (fits && static_cast<int32_t>(slots.size()) < slotCount && !pool.empty()) {
    // PairTakeRandom cannot return null here because the loop checks that the pool is not empty.
    if (!DealPair(PairTakeRandom(pool), nextId++, waypoints)) {
      fits = false;
      break;
    }
    ++matchesNeeded;
  }
  if (!fits) LogInsufficientSlots();
  if (!noOddItem) {
    for (CollectionSlot* slot : slots) {
      // The only slot holding -1 is the odd item, since every pair has an id of 1 or more.
      if (slot->value == -1) {
        oddSlot = slot;
        break;
      }
    }
  }
  if (layout) layout->PlaceLayeredItems();
}

bool HOMMinigameColAllPair::IsMatch(CollectionSlot* a, CollectionSlot* b) {
  return a && b && a->value == b->value;
}

bool HOMMinigameColAllPair::CanSolve() {
  // Solving needs the odd item picked first; without an odd slot any pick solves.
  return !oddSlot || firstPick == oddSlot;
}

void HOMMinigameColAllPair::End() {
  HOMMinigameColPairBase::End();
  oddSlot = nullptr;
}

void HOMMinigameColAllPair::Update(float dt) {
  HOMMinigameColPairBase::Update(dt);
  // Lights the odd item once all pairs are matched; oddGlowing keeps this from repeating on later
  // updates.
  if (glowOddItem && !oddGlowing && matches >= matchesNeeded && oddSlot && oddSlot->item) {
    oddSlot->item->SetGlow(true, false, false, std::string());
    oddSlot->item->SetActive(true);
    oddGlowing = true;
  }
  if (data && !data->HintID.empty() && room) room->ShowHintText(data->HintID, 4.0f, 0, 0);
}

void HOMMinigameColAllPair::AutoSolve() {
  HOMMinigameColPairBase::AutoSolve();
  // Setting the first pick to the odd slot makes CanSolve true for the solve that follows.
  if (oddSlot) firstPick = oddSlot;
}

int32_t HOMMinigameColAllPair::Hint(int32_t) {
  if (IsEndDelayRunning()) return kHintNone;
  // After every pair is matched, only the odd item remains to hint.
  if (matches >= matchesNeeded) {
    if (!oddSlot || !oddSlot->item) return kHintNone;
    HintItems({oddSlot->item});
    return kHintGiven;
  }
  std::vector<CollectionSlot*> candidates;
  for (CollectionSlot* slot : slots) {
    // Value -1 excludes the odd item from pair hints.
    if (slot->item && !slot->matched && slot->value >= 0 && !IsItemBusy(slot->item, 0)) {
      candidates.push_back(slot);
    }
  }
  if (candidates.size() < 2) return kHintNone;
  CollectionSlot* hinted = firstPick && firstPick->value >= 0
                               ? firstPick
                               : candidates[static_cast<size_t>(std::rand()) % candidates.size()];
  std::vector<HOMItem*> items{hinted->item};
  for (CollectionSlot* other : candidates) {
    if (other != hinted && IsMatch(hinted, other)) {
      items.push_back(other->item);
      break;
    }
  }
  HintItems(items);
  return kHintGiven;
}

// ---- odd one out ----

bool HOMMinigameColOddOne::IsRoundInRange(int32_t from, int32_t to) {
  // An unset or reversed range (from < 1 or to < from) accepts every deal.
  if (from < 1 || to < from) return true;
  // Deals are numbered from 1: after 2 matches the third deal is running, so a range 2..4 accepts
  // it.
  const int32_t deal = matches + 1;
  return from <= deal && deal <= to;
}

int32_t HOMMinigameColOddOne::GetSlotCount() {
  if (!data) return 0;
  // The count grows by roundScaling for each match and shrinks by the decoys a hint took away:
  // ItemC 5, roundScaling 1, 2 matches and 3 removed gives min(4, maxScaling).
  return std::min(data->ItemC + roundScaling * matches - hintRemoved, maxScaling);
}

const ItemListEntry* HOMMinigameColOddOne::Deal::Draw() {
  const ItemListEntry* entry = PairTakeRandom(pool);
  // The random pool is used up first, then the statics; null only when both are empty.
  return entry ? entry : PairTakeRandom(statics);
}

bool HOMMinigameColOddOne::StartDeal(bool redeal, Deal* deal) {
  if (!redeal) {
    matches = 0;
    // A fresh start counts deals as matches: the row's Rounds deals must each be solved.
    matchesNeeded = data ? data->Rounds : 1;
  }
  ResetLayoutItems();
  ClearSlots();
  FreeDetachedItems();
  if (!layout) {
    VLOG(MSG_BADDATA, (data ? data->Name : std::string()) << " has no layout!");
    return false;
  }
  deal->count = GetSlotCount();
  deal->waypoints = GetItemWaypoints();
  SortListEntries(&deal->pool, &deal->statics);
  // The last deal uses the reward item as its special, e.g. with Rounds 3 the deal after 2
  // matches.
  if (data && !data->RewardItem.empty() && matches == matchesNeeded - 1) {
    deal->special = data->RewardItem;
  } else if (const ItemListEntry* entry = deal->Draw()) {
    deal->special = entry->Item;
  }
  return true;
}

void HOMMinigameColOddOne::SetupRound(bool redeal) {
  Deal deal;
  if (!StartDeal(redeal, &deal)) return;
  const int32_t count = deal.count;
  std::vector<HOMWaypoint*>& waypoints = deal.waypoints;
  const std::string& odd = deal.special;
  const ItemListEntry* common = deal.Draw();
  // A deal needs both a special and a second, different entry for the common copies; otherwise
  // nothing is placed.
  if (odd.empty() || !common) return;
  // The odd item gets id -1; the count - 1 identical common items all get id 0.
  bool fits = DealOne(odd, odd, -1, -1, waypoints);
  for (int32_t i = 1; fits && i < count; ++i) {
    fits = DealOne(common->Item, common->Item, 0, -1, waypoints);
  }
  if (!fits) LogInsufficientSlots();
  layout->PlaceLayeredItems();
}

bool HOMMinigameColOddOne::IsMatch(CollectionSlot* a, CollectionSlot*) {
  // Any pick of the -1 slot counts as a match on its own; the second slot is ignored.
  return a && a->value == -1;
}

void HOMMinigameColOddOne::RemoveMatchedItems(CollectionSlot* first, CollectionSlot* second) {
  // Cleared before the base handles the match, so the next deal counts no hint removals.
  hintRemoved = 0;
  HOMMinigameColPairBase::RemoveMatchedItems(first, second);
}

float HOMMinigameColOddOne::HintFactor() {
  HOMGameRMS* store = HOMGameRMS::Instance();
  // No save-game store disables hints (negative); no options object falls back to 0.5.
  if (!store) return -1.0f;
  HOMSysOpt* options = HOMSysOpt::Instance();
  return options ? options->GetDifficultyFactor(store->GetGameDifficulty()) : 0.5f;
}

std::vector<HOMItem*> HOMMinigameColOddOne::RemoveDecoys(int32_t n) {
  std::vector<CollectionSlot*> decoys;
  for (CollectionSlot* slot : slots) {
    // Only shown, unmatched common items (value >= 0) are decoys; the special items are never
    // taken.
    if (slot->item && !slot->matched && slot->value >= 0 && slot->item->IsShown()) {
      decoys.push_back(slot);
    }
  }
  std::vector<HOMItem*> taken;
  for (int32_t i = 0; i < n && !decoys.empty(); ++i) {
    const size_t at = static_cast<size_t>(std::rand()) % decoys.size();
    CollectionSlot* slot = decoys[at];
    decoys.erase(decoys.begin() + static_cast<std::ptrdiff_t>(at));
    // Removal is animated when the item animator accepts the item; otherwise the item is hidden at
    // once and its visibility change is reported.
    if (!itemAnim || !itemAnim->TakeItem(slot->item, 0)) {
      slot->item->SetRemoved(true);
      slot->item->OnVisibilityChanged();
    }
    taken.push_back(slot->item);
  }
  return taken;
}

int32_t HOMMinigameColOddOne::Hint(int32_t) {
  if (IsEndDelayRunning() || IsBusy()) return kHintNone;
  const float factor = HintFactor();
  if (factor < 0.0f) return kHintNone;
  int32_t decoys = 0;
  CollectionSlot* odd = nullptr;
  for (CollectionSlot* slot : slots) {
    if (!slot->item || slot->matched || !slot->item->IsShown()) continue;
    if (slot->value >= 0) {
      ++decoys;
    } else if (!odd) {
      odd = slot;
    }
  }
  // With fewer than two decoys left, the odd item is highlighted but no hint is counted.
  if (decoys < 2) {
    if (odd) HintItems({odd->item});
    return kHintNone;
  }
  // Removes a share of the decoys but always leaves at least one: 10 decoys at factor 0.5 takes 5;
  // 3 decoys at factor 0.2 gives 0, raised to 1.
  const int32_t n =
      std::clamp(static_cast<int32_t>(static_cast<float>(decoys) * factor), 1, decoys - 1);
  // Adds to the removals that GetSlotCount subtracts, so a redeal before the next match deals that
  // many fewer items.
  hintRemoved += n;
  HintItems(RemoveDecoys(n));
  return kHintGiven;
}

// ---- only pair ----

void HOMMinigameColOnlyPair::SetupRound(bool redeal) {
  Deal deal;
  if (!StartDeal(redeal, &deal)) return;
  const int32_t count = deal.count;
  std::vector<HOMWaypoint*>& waypoints = deal.waypoints;
  const std::string& special = deal.special;
  if (special.empty()) return;
  // The special is placed twice under its own name, on slotTypeA and slotTypeB, both with id -1,
  // so it is the only equal pair.
  bool fits = DealOne(special, special, -1, slotTypeA, waypoints) &&
              DealOne(special, special, -1, slotTypeB, waypoints);
  for (int32_t i = 0; fits && i < count - 2; ++i) {
    const ItemListEntry* single = deal.Draw();
    if (!single) break;
    // Each single gets its own id i (0, 1, ...), so no two singles match; e.g. count 6 gives the
    // pair plus 4 singles.
    fits = DealOne(single->Item, single->Item, i, -1, waypoints);
  }
  if (!fits) LogInsufficientSlots();
  layout->PlaceLayeredItems();
}

bool HOMMinigameColOnlyPair::IsMatch(CollectionSlot* a, CollectionSlot* b) {
  return a && b && a->value == b->value;
}

int32_t HOMMinigameColOnlyPair::Hint(int32_t) {
  if (IsEndDelayRunning() || IsBusy()) return kHintNone;
  const float factor = HintFactor();
  if (factor < 0.0f) return kHintNone;
  int32_t singles = 0;
  std::vector<HOMItem*> specials;
  for (CollectionSlot* slot : slots) {
    if (!slot->item || slot->matched || !slot->item->IsShown()) continue;
    if (slot->value >= 0) {
      ++singles;
    } else {
      specials.push_back(slot->item);
    }
  }
  // With fewer than two singles left, the two specials are highlighted if both are still shown.
  if (singles < 2) {
    if (specials.size() == 2) {
      HintItems(specials);
      return kHintGiven;
    }
    return kHintNone;
  }
  const int32_t n =
      std::clamp(static_cast<int32_t>(static_cast<float>(singles) * factor), 1, singles - 1);
  hintRemoved += n;
  HintItems(RemoveDecoys(n));
  return kHintGiven;
}

}  // namespace hom
