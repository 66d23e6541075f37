/*
 * Implements the event lists and the registry of open minigames. An event list keeps its entries
 * sorted by key; firing_ counts nested Fire passes, and while it is above 0 additions and removals
 * are queued in pending_, with removals also marking entries so the running pass skips them. The
 * outermost pass then applies the queue in order, or empties the list if Clear was called. The
 * registry is a vector used as a stack: Add tells the previous top it is covered, and Remove fires
 * onClosed and, when the top minigame leaves, resumes the one beneath it.
 */
#include "hom/minigame/hom_open_minigames.h"

#include <algorithm>

#include "hom/core/hom_sound_event_manager.h"
#include "hom/minigame/hom_minigame.h"

namespace hom {

// ---- one event list ----------------------------------------------------------------------

void HOMMinigameEvent::Insert(const Entry& entry) {
  // Binary search for the first entry whose key is not below the new key.
  auto it = std::lower_bound(entries_.begin(), entries_.end(), entry.key,
                             [](const Entry& e, uint64_t key) { return e.key < key; });
  // Both callback slots are overwritten, so AddListener on a key set by RegisterItem drops its
  // two-value callback; the removed mark is cleared too.
  if (it != entries_.end() && it->key == entry.key) {
    it->one = entry.one;
    it->two = entry.two;
    it->user = entry.user;
    it->removed = false;
    return;
  }
  // Inserting at the lower bound keeps the keys ascending and unique.
  entries_.insert(it, entry);
}

void HOMMinigameEvent::Erase(uint64_t key) {
  auto it = std::lower_bound(entries_.begin(), entries_.end(), key,
                             [](const Entry& e, uint64_t k) { return e.key < k; });
  // A key that is not present is ignored.
  if (it != entries_.end() && it->key == key) entries_.erase(it);
}

void HOMMinigameEvent::AddListener(uint64_t key, OneValueFn callback, uintptr_t user) {
  Entry e;
  e.key = key;
  e.one = callback;
  e.user = user;
  // During a pass a null callback is dropped; outside one it is stored, and Fire calls nothing for
  // it since neither slot is set.
  if (firing_ > 0) {
    if (!callback) return;
    pending_.push_back({true, e});
    return;
  }
  Insert(e);
}

void HOMMinigameEvent::RegisterItem(uint64_t key, TwoValueFn callback, uintptr_t user) {
  Entry e;
  e.key = key;
  e.two = callback;
  e.user = user;
  if (firing_ > 0) {
    if (!callback) return;
    pending_.push_back({true, e});
    return;
  }
  Insert(e);
}

void HOMMinigameEvent::RemoveListener(uint64_t key) {
  if (firing_ > 0) {
    // The mark makes the running pass skip the entry; the queued removal erases it once the
    // outermost pass ends.
    for (Entry& e : entries_) {
      if (e.key == key) e.removed = true;
    }
    Entry e;
    e.key = key;
    pending_.push_back({false, e});
    return;
  }
  Erase(key);
}

void HOMMinigameEvent::Clear() {
  // Clearing during a pass only marks every entry; the list is emptied when the outermost pass
  // ends.
  if (firing_ > 0) {
    clearRequested_ = true;
    for (Entry& e : entries_) e.removed = true;
    return;
  }
  entries_.clear();
  // Outside a pass the queue is dropped along with the entries.
  pending_.clear();
}

bool HOMMinigameEvent::Contains(uint64_t key) const {
  // A linear scan; marked entries count as absent.
  for (const Entry& e : entries_) {
    if (e.key == key && !e.removed) return true;
  }
  return false;
}

void HOMMinigameEvent::Fire(void* first, void* second) {
  ++firing_;
  // Entries are neither inserted nor erased while firing_ is above 0, so indices stay valid.
  for (size_t i = 0; i < entries_.size(); ++i) {
    // Each entry's removed mark is read when its turn comes, so a removal made by an earlier
    // callback in the same pass takes effect for later entries.
    const Entry e = entries_[i];
    if (e.removed) continue;
    // When both slots are set, only the two-value callback is called.
    if (e.two) {
      e.two(first, second, e.key, e.user);
    } else if (e.one) {
      e.one(first, e.key, e.user);
    }
  }
  // A nested Fire, from a callback firing the same list, returns here; only the outermost pass
  // applies the queued changes.
  if (--firing_ > 0) return;
  // A requested clear wins: queued additions, including those made after the Clear call, are
  // discarded with the entries.
  if (clearRequested_) {
    clearRequested_ = false;
    pending_.clear();
    entries_.clear();
    return;
  }
  // pending_ is emptied before the changes are applied in call order, so an add then a remove of
  // the same key leaves no entry.
  std::vector<Pending> changes;
  changes.swap(pending_);
  for (const Pending& p : changes) {
    if (p.add) {
      Insert(p.entry);
    } else {
      Erase(p.entry.key);
    }
  }
}

// ---- the list of open minigames ----------------------------------------------------------

HOMOpenMinigames& HOMOpenMinigames::Instance() {
  // A function-local static, built on first use.
  static HOMOpenMinigames instance;
  return instance;
}

void HOMOpenMinigames::Add(HOMMinigameBase* minigame) {
  if (!minigame) return;
  // The old top is read before the push; the first minigame opened has nobody to notify.
  HOMMinigameBase* before = Top();
  minigames_.push_back(minigame);
  if (before) before->OnCovered(minigame);
}

void HOMOpenMinigames::Remove(HOMMinigameBase* minigame) {
  // Only a minigame leaving from the top resumes the one below; one removed from the middle
  // resumes nobody.
  HOMMinigameBase* below = (minigame && Top() == minigame) ? Previous(minigame) : nullptr;
  auto it = std::find(minigames_.begin(), minigames_.end(), minigame);
  if (it != minigames_.end()) minigames_.erase(it);
  // onClosed fires even for a null or unlisted minigame.
  onClosed.Fire(minigame, nullptr);
  if (!below) return;
  // The sound event goes first, then the resumed minigame's own hook, then the onResumed
  // listeners.
  HOMAudioManager::Instance().FireMinigameEvent(below, kEventOnActivate);
  below->OnResumed(minigame);
  onResumed.Fire(below, minigame);
}

HOMMinigameBase* HOMOpenMinigames::Top() const {
  return minigames_.empty() ? nullptr : minigames_.back();
}

bool HOMOpenMinigames::Contains(const HOMMinigameBase* minigame) const {
  return std::find(minigames_.begin(), minigames_.end(), minigame) != minigames_.end();
}

HOMMinigameBase* HOMOpenMinigames::FindByData(const void* record) const {
  if (!record) return nullptr;
  for (HOMMinigameBase* m : minigames_) {
    if (m->data == record) return m;
  }
  return nullptr;
}

namespace {

template <typename Match>
HOMMinigameBase* OpenListWalk(const std::vector<HOMMinigameBase*>& list, int32_t direction,
                              const HOMMinigameBase* skip, Match match) {
  if (direction < 0) {
    // Counting down with n-- > 0 reaches index 0 without the unsigned index wrapping.
    for (size_t n = list.size(); n-- > 0;) {
      if (list[n] != skip && match(list[n])) return list[n];
    }
  } else {
    for (HOMMinigameBase* m : list) {
      if (m != skip && match(m)) return m;
    }
  }
  return nullptr;
}

}  // namespace

HOMMinigameBase* HOMOpenMinigames::FindByRoom(const HOMRoom* room, int32_t direction,
                                              const HOMMinigameBase* skip) const {
  return OpenListWalk(minigames_, direction, skip,
                      [room](const HOMMinigameBase* m) { return m->room == room; });
}

HOMMinigameBase* HOMOpenMinigames::FindByKind(int32_t familyCode, int32_t direction,
                                              const HOMMinigameBase* skip) const {
  return OpenListWalk(minigames_, direction, skip, [familyCode](const HOMMinigameBase* m) {
    // A negative code matches every minigame, so the walk returns the first one that is not skip.
    return familyCode < 0 || m->familyCode == familyCode;
  });
}

HOMMinigameBase* HOMOpenMinigames::Next(const HOMMinigameBase* minigame) const {
  // With fewer than two minigames no one has a neighbour.
  if (minigames_.size() < 2) return nullptr;
  // The last minigame has no next; in Previous the loop stops at 1, so the oldest has no previous.
  for (size_t i = 0; i + 1 < minigames_.size(); ++i) {
    if (minigames_[i] == minigame) return minigames_[i + 1];
  }
  return nullptr;
}

HOMMinigameBase* HOMOpenMinigames::Previous(const HOMMinigameBase* minigame) const {
  if (minigames_.size() < 2) return nullptr;
  for (size_t i = minigames_.size(); i-- > 1;) {
    if (minigames_[i] == minigame) return minigames_[i - 1];
  }
  return nullptr;
}

void HOMOpenMinigames::Reset() {
  // The list is emptied without telling any minigame; a list that is firing defers its own clear
  // to the end of its pass.
  minigames_.clear();
  for (HOMMinigameEvent* e :
       {&onOpened, &onRoundAdvanced, &onCompleted, &onClosing, &onDeactivated, &onNextGame,
        &onResumed, &onClosed, &onDeal, &onEndDelayStarted, &onEndDelayEnded, &onSkipped,
        &onHintRequested, &onItemCorrect, &onItemWrong, &onItemClick}) {
    e->Clear();
  }
}

}  // namespace hom
