// The minigames that exist at a time, oldest first, the last one on top, and the event lists
// through which holders and minigames announce what happens to them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace hom {

class HOMItem;
class HOMMinigameBase;
class HOMRoom;

// One event list: listeners keyed by a 64-bit key, called in ascending key order with a
// one-value or a two-value callback. Additions made while the list fires wait for the end of
// the pass; a listener removed while the list fires is not called again in that pass (an
// object leaving from its destructor must never be reached).
class HOMMinigameEvent {
 public:
  using OneValueFn = void (*)(void* first, uint64_t key, uintptr_t user);
  using TwoValueFn = void (*)(void* first, void* second, uint64_t key, uintptr_t user);

  // An existing key has its callback and user word replaced.
  void AddListener(uint64_t key, OneValueFn callback, uintptr_t user);
  void RegisterItem(uint64_t key, TwoValueFn callback, uintptr_t user);
  void RemoveListener(uint64_t key);
  void Clear();

  void Fire(void* first, void* second);
  void FireItem(HOMMinigameBase* minigame, HOMItem* item) { Fire(minigame, item); }

  bool Contains(uint64_t key) const;
  size_t Size() const { return entries_.size(); }
  bool IsFiring() const { return firing_ > 0; }

 private:
  struct Entry {
    uint64_t key = 0;
    OneValueFn one = nullptr;
    TwoValueFn two = nullptr;
    uintptr_t user = 0;
    bool removed = false;
  };
  void Insert(const Entry& entry);
  void Erase(uint64_t key);

  struct Pending {
    bool add = false;
    Entry entry;
  };
  std::vector<Entry> entries_;  // ascending keys
  // Changes made during a pass, applied in call order once the outermost pass ends.
  std::vector<Pending> pending_;
  int32_t firing_ = 0;
  bool clearRequested_ = false;
};

class HOMOpenMinigames {
 public:
  static HOMOpenMinigames& Instance();

  // Called by the minigame base's constructor and destructor only.
  void Add(HOMMinigameBase* minigame);
  void Remove(HOMMinigameBase* minigame);

  HOMMinigameBase* Top() const;
  bool Contains(const HOMMinigameBase* minigame) const;
  HOMMinigameBase* FindByData(const void* record) const;
  bool IsDataOpen(const void* record) const { return FindByData(record) != nullptr; }
  // From the top when direction is negative, else from the oldest.
  HOMMinigameBase* FindByRoom(const HOMRoom* room, int32_t direction,
                              const HOMMinigameBase* skip) const;
  // A negative code takes any minigame.
  HOMMinigameBase* FindByKind(int32_t familyCode, int32_t direction,
                              const HOMMinigameBase* skip) const;
  HOMMinigameBase* Next(const HOMMinigameBase* minigame) const;
  HOMMinigameBase* Previous(const HOMMinigameBase* minigame) const;
  size_t Count() const { return minigames_.size(); }
  const std::vector<HOMMinigameBase*>& List() const { return minigames_; }

  // Empties the list and every event list (tests).
  void Reset();

  HOMMinigameEvent onOpened;
  HOMMinigameEvent onRoundAdvanced;
  HOMMinigameEvent onCompleted;
  HOMMinigameEvent onClosing;
  HOMMinigameEvent onDeactivated;
  HOMMinigameEvent onNextGame;
  HOMMinigameEvent onResumed;
  HOMMinigameEvent onClosed;
  HOMMinigameEvent onDeal;
  HOMMinigameEvent onEndDelayStarted;
  HOMMinigameEvent onEndDelayEnded;
  HOMMinigameEvent onSkipped;
  HOMMinigameEvent onHintRequested;
  HOMMinigameEvent onItemCorrect;
  HOMMinigameEvent onItemWrong;
  HOMMinigameEvent onItemClick;

 private:
  std::vector<HOMMinigameBase*> minigames_;  // not owned, creation order
};

}  // namespace hom
