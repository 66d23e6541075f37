// Two selection kinds: "selection" (pick exactly the correct items; a pick can be taken
// back) and "timer" (pick the correct items while the timer items they depend on, turning
// items or videos, are inside their windows, optionally in the correct set's order).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/counter.h"
#include "hom/minigame/hom_minigame_selection.h"

namespace hom {

class HOMItem;
class ItemListEntry;

class HOMMinigameSelection : public HOMMinigameSelectionBase {
 public:
  using HOMMinigameSelectionBase::HOMMinigameSelectionBase;
  ~HOMMinigameSelection() override = default;

  std::u16string GetStartMessage() override;
  std::u16string GetCorrectMessage() override;
  std::u16string GetWinMessage() override;
  bool IsToggle() override { return true; }
  bool AllowsDuplicates() override { return false; }
  bool IsCorrect(SelectionEntry* entry) override;
  bool IsRoundComplete() override;
};

class SelectionTimer {
 public:
  SelectionTimer(HOMItem* item, const ItemListEntry* entry) : item(item), entry(entry) {}
  virtual ~SelectionTimer() = default;
  SelectionTimer(const SelectionTimer&) = delete;
  SelectionTimer& operator=(const SelectionTimer&) = delete;

  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual bool IsReserved() { return false; }
  virtual bool IsInWindow() = 0;
  virtual void Update(float dt) = 0;

  HOMItem* item;  // the room's
  const ItemListEntry* entry;
  bool active = false;
};

class SelectionTimerRotate : public SelectionTimer {
 public:
  SelectionTimerRotate(HOMItem* item, const ItemListEntry* entry);
  void Start() override { active = true; }
  void Stop() override { active = false; }
  bool IsInWindow() override;
  void Update(float dt) override;
  // The wrap rule of the window, on an angle in degrees.
  bool InWindow(float angle) const;

  math::Counter countdown;
  float angle1 = 0.0f;
  float angle2 = 180.0f;
};

class SelectionTimerVideo : public SelectionTimer {
 public:
  SelectionTimerVideo(HOMItem* item, const ItemListEntry* entry);
  void Start() override;
  void Stop() override;
  bool IsInWindow() override;
  void Update(float) override {}

  std::vector<std::pair<int32_t, int32_t>> ranges;
};

// "rotate" and "video" (letter case aside); none for any other kind.
SelectionTimer* CreateSelectionTimer(const std::string& kind, HOMItem* item,
                                     const ItemListEntry* entry);

struct TimerSelectionEntry : SelectionEntry {
  std::vector<SelectionTimer*> timers;  // the minigame's
};

class HOMMinigameTimer : public HOMMinigameSelectionBase {
 public:
  using HOMMinigameSelectionBase::HOMMinigameSelectionBase;
  ~HOMMinigameTimer() override;

  void Begin() override;
  void End() override;
  void Update(float dt) override;
  void AutoSolve() override;
  int32_t OnClick(const HOMMinigameClick& click) override;
  int32_t Hint(int32_t value) override;
  void OnRoundEnd(bool lastRound, bool won) override;
  std::u16string GetStartMessage() override;
  std::u16string GetCorrectMessage() override;
  std::u16string GetWrongMessage() override;
  std::u16string GetWinMessage() override;
  SelectionEntry* CreateEntry() override { return new TimerSelectionEntry(); }
  void BuildEntries() override;
  bool SkipListEntry(const std::string& name, const ItemListEntry* entry, void*) override;
  bool ResetsRoundOnWrong() override { return true; }
  bool IsToggle() override { return false; }
  bool AllowsDuplicates() override { return false; }
  bool IsCorrect(SelectionEntry* entry) override;
  bool IsRoundComplete() override;

  SelectionTimer* FindTimer(const HOMItem* item) const;
  void ClearTimers();

  std::vector<SelectionTimer*> timers;  // owned
  bool autoPick = false;
  bool ordered = false;
  bool activeTimers = false;
};

HOMMinigameBase* CreateSelectionMinigame(HOMRoom* room);
HOMMinigameBase* CreateTimerMinigame(HOMRoom* room);

}  // namespace hom
