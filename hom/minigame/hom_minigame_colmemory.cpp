/*
 * The memory minigame on top of the collection base: each list entry is dealt as two cards, named
 * with "a" and "b" suffixes and sharing a pair number, and every card starts face down. IsMatch
 * turns picked cards face up through FlipCard, which keeps openCards in step with what is showing.
 * Once two cards are open, Update either turns them back after the close time or, in match-time
 * mode, resolves them as a match when the match timer runs out. Matched pairs may wait in
 * pendingDeletes for deleteDelay before leaving the layout, and pairMap holds each pair number's
 * image names and its first-dealt slot.
 */
#include "hom/minigame/hom_minigame_colmemory.h"

#include <algorithm>
#include <cstdlib>

#include "core/log.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/room/hom_layout.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

// Frees only the pending-delete records; the slots they point at belong to the base's slots list.
HOMMinigameColMemory::~HOMMinigameColMemory() {
  ClearPendingDeletes();
  openCards.clear();
  pairMap.clear();
}

// Missing params read as -1, so only positive values change a timer or set a flag. The toggle is
// forced off, and with the match animation on pairs are never queued for delayed deletion.
void HOMMinigameColMemory::LoadParams() {
  HOMMinigameCollection::LoadParams();
  const float closeTime = GetParam("CloseTime", -1.0f);
  if (closeTime > 0.0f) {
    closeTimer.duration = closeTime;
    closeTimer.remaining = closeTime;
  }
  const float matchTime = GetParam("MatchTime", -1.0f);
  if (matchTime > 0.0f) {
    // Only the duration is set here; the remaining time is set when a match starts the timer.
    useMatchTime = true;
    matchTimer.duration = matchTime;
  }
  nonMatchingPair = GetParam("NonMatchingPair", -1.0f) > 0.0f;
  matchingBacks = GetParam("MatchingBacks", -1.0f) > 0.0f;
  deletePairs = GetParam("DeletePairs", -1.0f) > 0.0f;
  deleteDelay = GetParam("DeleteDelay", 1.0f);
  disableToggle = true;
  shuffleIncorrect = false;
  if (enableAnimation) deletePairs = false;
}

MemoryPair* HOMMinigameColMemory::FindPair(int32_t number) const {
  auto it = pairMap.find(number);
  return it == pairMap.end() ? nullptr : it->second.get();
}

// Two slots per pair. For example, ItemC 4, roundScaling 2, round 3 and maxScaling 8 give min(4 +
// 6, 8) = 8 pairs, so 16 slots.
int32_t HOMMinigameColMemory::GetSlotCount() {
  if (!data) {
    PROGRAMMER_ASSERT();
    return 0;
  }
  if (!holder) return 2 * data->ItemC;
  return 2 * std::min(data->ItemC + roundScaling * holder->round, maxScaling);
}

void HOMMinigameColMemory::ClearPendingDeletes() {
  for (MemoryPendingDelete* pending : pendingDeletes) delete pending;
  pendingDeletes.clear();
}

void HOMMinigameColMemory::AddPendingDelete(CollectionSlot* first, CollectionSlot* second) {
  auto* pending = new MemoryPendingDelete();
  pending->first = first;
  pending->second = second;
  pending->timer.duration = deleteDelay;
  pending->timer.remaining = deleteDelay;
  pendingDeletes.push_back(pending);
}

// Both cards carry the same number. If the "b" card fails, the "a" card stays placed and false is
// returned.
bool HOMMinigameColMemory::DealPair(const ItemListEntry* entry, int32_t number,
                                    std::vector<HOMWaypoint*>& waypoints) {
  if (!PlaceItems(entry->Item, entry->Item + "a", number, 1, waypoints, slotTypeA)) return false;
  return PlaceItems(entry->Item, entry->Item + "b", number, 1, waypoints, slotTypeB);
}

// Every piece of state from the last deal is cleared before dealing. n counts the slots still to
// fill.
void HOMMinigameColMemory::SetupRound(bool) {
  int32_t n = GetSlotCount();
  std::vector<HOMWaypoint*> waypoints = GetItemWaypoints();
  matches = 0;
  matchesNeeded = 0;
  ResetLayoutItems();
  ClearSlots();
  pairMap.clear();
  openCards.clear();
  ClearPendingDeletes();
  // Cards of the last deal that left the room without being deleted.
  FreeDetachedItems();
  std::vector<const ItemListEntry*> dynamicEntries;
  std::vector<const ItemListEntry*> staticEntries;
  SortListEntries(&dynamicEntries, &staticEntries);
  int32_t number = 1;
  // The count is compared only after a pair: the first static pair is dealt even for 0.
  for (const ItemListEntry* entry : staticEntries) {
    // Each pair needs two waypoints, so dealing stops once fewer than two remain.
    if (waypoints.size() < 2) break;
    if (!DealPair(entry, number, waypoints)) break;
    ++number;
    ++matchesNeeded;
    n -= 2;
    // Example: with 6 slots and five static entries, pairs 1 to 3 are dealt (n goes 6, 4, 2, 0),
    // matchesNeeded ends at 3, and the dynamic loop is skipped.
    if (n < 1) break;
  }
  while (!dynamicEntries.empty() && n > 0 && waypoints.size() >= 2) {
    // Dynamic entries are drawn at random and erased once dealt, so each one is dealt at most
    // once.
    const size_t i = static_cast<size_t>(std::rand()) % dynamicEntries.size();
    if (!DealPair(dynamicEntries[i], number, waypoints)) break;
    dynamicEntries.erase(dynamicEntries.begin() + static_cast<std::ptrdiff_t>(i));
    ++number;
    ++matchesNeeded;
    n -= 2;
    if (n < 1) break;
  }
  if (layout) layout->PlaceLayeredItems();
  // The first slot of each number in slot order becomes the pair's first card, which the face and
  // back image choices use to tell the two cards apart.
  for (CollectionSlot* slot : slots) {
    if (!slot->item) continue;
    MemoryPair* pair = FindPair(slot->value);
    if (!pair) continue;
    if (!pair->first) pair->first = slot;
    ShowCardImage(slot, BackImage(slot), true);
  }
}

bool HOMMinigameColMemory::PlaceItems(const std::string& itemName, const std::string& newName,
                                      int32_t value, int32_t count,
                                      std::vector<HOMWaypoint*>& waypoints, int32_t type) {
  if (!HOMMinigameCollection::PlaceItems(itemName, newName, value, count, waypoints, type)) {
    return false;
  }
  // The record is made only when the first card of a number is placed; the second card reuses it.
  // Its image names are built from the entry's item name, not from the suffixed card name.
  if (!FindPair(value)) {
    auto pair = std::make_unique<MemoryPair>();
    pair->number = value;
    pair->front = itemName;
    pair->back = itemName + "_back";
    pairMap.emplace(value, std::move(pair));
  }
  return true;
}

std::string HOMMinigameColMemory::FaceImage(const CollectionSlot* slot) const {
  const MemoryPair* pair = slot ? FindPair(slot->value) : nullptr;
  if (!pair) return std::string();
  // With nonMatchingPair the second card shows a distinct "_pair" face, and its back also differs
  // unless matchingBacks is set.
  if (nonMatchingPair && pair->first != slot) return pair->front + "_pair";
  return pair->front;
}

std::string HOMMinigameColMemory::BackImage(const CollectionSlot* slot) const {
  const MemoryPair* pair = slot ? FindPair(slot->value) : nullptr;
  if (!pair) return std::string();
  if (nonMatchingPair && !matchingBacks && pair->first != slot) return pair->back + "_pair";
  return pair->back;
}

void HOMMinigameColMemory::ShowCardImage(CollectionSlot* slot, const std::string& image,
                                         bool back) {
  if (!slot || !slot->item) return;
  // The image goes to the item animation when there is one and it accepts it; otherwise it is
  // stored as the item's custom data.
  if (itemAnim && itemAnim->SetItemImageFlagged(slot->item, image, back, 0, 0)) return;
  slot->item->SetCustomData(image);
}

// Linear search; index is written only when the slot is found.
bool HOMMinigameColMemory::IsOpenCard(const CollectionSlot* slot, size_t* index) const {
  for (size_t i = 0; i < openCards.size(); ++i) {
    if (openCards[i].second == slot) {
      if (index) *index = i;
      return true;
    }
  }
  return false;
}

// Toggles a card: an open card goes face down and is taken by the item animation, and a closed
// card goes face up and is restored.
void HOMMinigameColMemory::FlipCard(CollectionSlot* slot) {
  if (!slot) return;
  MemoryPair* pair = FindPair(slot->value);
  if (!pair) return;
  size_t index = 0;
  if (IsOpenCard(slot, &index)) {
    openCards.erase(openCards.begin() + static_cast<std::ptrdiff_t>(index));
    ShowCardImage(slot, BackImage(slot), true);
    if (itemAnim && slot->item) itemAnim->TakeItem(slot->item, 0);
  } else {
    openCards.emplace_back(pair, slot);
    ShowCardImage(slot, FaceImage(slot), false);
    if (itemAnim && slot->item) itemAnim->RestoreItem(slot->item, 0);
  }
  // The close timer is rewound while fewer than two cards are open, so its countdown starts fresh
  // when the second card turns.
  if (openCards.size() < 2) closeTimer.remaining = closeTimer.duration;
}

// A null second slot means a first pick, which only turns up a. Picking the same slot twice flips
// nothing and returns false.
bool HOMMinigameColMemory::IsMatch(CollectionSlot* a, CollectionSlot* b) {
  if (!a) return false;
  if (!b) {
    TurnUp(a);
    return false;
  }
  if (a == b) return false;
  TurnUp(b);
  const bool match = a->value == b->value;
  // Two cards of different pairs buzz as every other wrong pick does; they stay face up for
  // the close time, the second as the new first pick, so this is no wrong pick of the game's.
  if (!match && b->item) HOMAudioManager::Instance().FireItemEvent(b->item, kEventOnWrong);
  return match;
}

void HOMMinigameColMemory::TurnUp(CollectionSlot* slot) {
  FlipCard(slot);
  // The player's turn of a card is a click on it, with its click sound.
  if (slot->item && IsOpenCard(slot, nullptr)) OnItemClick(slot->item);
}

// In match-time mode the matched pair stays face up and only the match timer restarts;
// ResolveOpenCards removes the pair later.
void HOMMinigameColMemory::RemoveMatchedItems(CollectionSlot* first, CollectionSlot* second) {
  if (UsesMatchTime()) {
    matchTimer.remaining = matchTimer.duration;
    return;
  }
  if (deletePairs && first && second) AddPendingDelete(first, second);
  openCards.clear();
  closeTimer.remaining = closeTimer.duration;
  HOMMinigameCollection::RemoveMatchedItems(first, second);
}

void HOMMinigameColMemory::ResolveOpenCards() {
  // Any count other than two is logged and the cards are turned back. The remaining time is set to
  // -1 on every path, the same value End uses.
  if (openCards.size() != 2) {
    VLOG(MSG_BADDATA, "Open items is not 2!!");
    CloseOpenCards();
    matchTimer.remaining = -1.0f;
    return;
  }
  CollectionSlot* first = openCards[0].second;
  CollectionSlot* second = openCards[1].second;
  if (deletePairs && first && second) AddPendingDelete(first, second);
  openCards.clear();
  closeTimer.remaining = closeTimer.duration;
  if (first && second) HOMMinigameCollection::RemoveMatchedItems(first, second);
  matchTimer.remaining = -1.0f;
}

void HOMMinigameColMemory::CloseOpenCards() {
  while (!openCards.empty()) {
    CollectionSlot* slot = openCards.front().second;
    // Glow is cleared before the flip so a turned-down card keeps no highlight.
    if (slot && (slot == firstPick || slot == hovered)) SetSlotGlow(slot, false, false);
    const size_t before = openCards.size();
    FlipCard(slot);
    // A card without a pair record cannot be turned; drop it so the loop ends.
    if (openCards.size() == before) openCards.erase(openCards.begin());
  }
  firstPick = nullptr;
  hovered = nullptr;
  lastUnpicked = nullptr;
}

void HOMMinigameColMemory::Update(float dt) {
  HOMMinigameCollection::Update(dt);
  // With two cards open, only one timer runs: the match timer while a match is waiting, otherwise
  // the close timer.
  if (openCards.size() >= 2) {
    if (UsesMatchTime() && MatchTimerRuns()) {
      matchTimer.Advance(dt);
      if (matchTimer.remaining < 0.0f) ResolveOpenCards();
    } else {
      closeTimer.Advance(dt);
      if (closeTimer.remaining < 0.0f) {
        closeTimer.remaining = closeTimer.duration;
        CloseOpenCards();
      }
    }
  }
  // Walks backward so erasing index i leaves the entries still to visit in place.
  for (size_t i = pendingDeletes.size(); i-- > 0;) {
    MemoryPendingDelete* pending = pendingDeletes[i];
    pending->timer.Advance(dt);
    if (pending->timer.remaining >= 0.0f) continue;
    for (CollectionSlot* slot : {pending->first, pending->second}) {
      size_t index = 0;
      if (IsOpenCard(slot, &index)) {
        openCards.erase(openCards.begin() + static_cast<std::ptrdiff_t>(index));
      }
    }
    if (layout && itemAnim) {
      if (pending->first->item) itemAnim->ReleaseItem(pending->first->item, 0);
      if (pending->second->item) itemAnim->ReleaseItem(pending->second->item, 0);
    }
    // Nulling the item pointers makes later hint, click and image code skip these slots.
    pending->first->item = nullptr;
    pending->second->item = nullptr;
    if (layout) {
      layout->RemoveLayeredItem(pending->first->waypoint, true);
      layout->RemoveLayeredItem(pending->second->waypoint, true);
    }
    pendingDeletes.erase(pendingDeletes.begin() + static_cast<std::ptrdiff_t>(i));
    delete pending;
  }
}

// Clicks on cards that are waiting for deletion are swallowed.
bool HOMMinigameColMemory::IsPendingDelete(const HOMMinigameClick& click) const {
  if (!click.item) return false;
  for (const MemoryPendingDelete* pending : pendingDeletes) {
    if ((pending->first && pending->first->item == click.item) ||
        (pending->second && pending->second->item == click.item)) {
      return true;
    }
  }
  return false;
}

// A waiting match is resolved at once, and two open cards, such as a mismatch, are turned back
// without waiting for the close time before the base handles the click.
int32_t HOMMinigameColMemory::OnClick(const HOMMinigameClick& click) {
  if (IsPendingDelete(click)) return kClickSwallowed;
  if (UsesMatchTime() && MatchTimerRuns()) {
    matchTimer.remaining = -1.0f;
    ResolveOpenCards();
  }
  if (openCards.size() >= 2) CloseOpenCards();
  return HOMMinigameCollection::OnClick(click);
}

// With the match animation the end delay and win sequence are not started here.
bool HOMMinigameColMemory::IsComplete() {
  if (UsesMatchTime() && MatchTimerRuns()) return false;
  if (enableAnimation) return true;
  StartEndDelay(false);
  StartWinSequence(false);
  return true;
}

// Hints stop once the end delay runs or two cards are open. The hinted card is the open card, or
// else a random candidate, and its partner is the first other candidate with the same value; for
// example, an open card of pair 3 is shown with the other pair-3 card.
int32_t HOMMinigameColMemory::Hint(int32_t) {
  if (IsEndDelayRunning()) return kHintNone;
  if (UsesMatchTime() && MatchTimerRuns()) return kClickSwallowed;
  if (openCards.size() >= 2) return kClickSwallowed;
  std::vector<CollectionSlot*> candidates;
  for (CollectionSlot* slot : slots) {
    if (!slot->item || slot->matched || !slot->item->IsShown() || IsItemBusy(slot->item, 4)) {
      continue;
    }
    candidates.push_back(slot);
  }
  if (candidates.size() < 2) return kHintNone;
  CollectionSlot* c = !openCards.empty()
                          ? openCards.front().second
                          : candidates[static_cast<size_t>(std::rand()) % candidates.size()];
  CollectionSlot* d = nullptr;
  for (CollectionSlot* slot : candidates) {
    if (slot != c && slot->value == c->value) {
      d = slot;
      break;
    }
  }
  if (!d || !c->item || !d->item) return kHintNone;
  if (room) room->ShowHintFXList({c->item, d->item});
  return kHintGiven;
}

// Clears the pair records, open cards and pending deletes after the base End, and rewinds both
// timers.
void HOMMinigameColMemory::End() {
  HOMMinigameCollection::End();
  pairMap.clear();
  openCards.clear();
  ClearPendingDeletes();
  closeTimer.remaining = closeTimer.duration;
  matchTimer.remaining = -1.0f;
}

}  // namespace hom
