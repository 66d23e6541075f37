// The base of the minigames in which the player picks room items one by one until the picks
// form the round's correct set: entries from the item list, a correct set drawn per round
// (fixed part plus random picks, scaled by round, ordered by pair keys), the judging of
// clicks through the subclass's rules, delayed messages, effects and hints.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/counter.h"
#include "hom/minigame/hom_minigame.h"

namespace hom {

class HOMItem;
class ItemListEntry;

// (round key, value) pairs; the key -1 matches every round. Keys count rounds from 0.
class CustomPairList {
 public:
  // "k:v" items separated by ","; an item without ":" has the key -1.
  void Parse(const std::string& text);
  bool Empty() const { return pairs.empty(); }
  bool Matches(int32_t key) const;
  int32_t CountMatches(int32_t key) const;
  // The n-th matching pair's value in list order; 0 when there are not that many.
  int32_t ValueAt(int32_t key, int32_t n) const;

  std::vector<std::pair<int32_t, int32_t>> pairs;
};

struct SelectionEntry {
  HOMItem* item = nullptr;                   // the room's
  const ItemListEntry* listEntry = nullptr;  // the table's
  std::string spriteSuffix;
  std::unique_ptr<CustomPairList> pairs = std::make_unique<CustomPairList>();
  // Kinds keep their own entries and the base deletes them.
  virtual ~SelectionEntry() = default;
};

class HOMMinigameSelectionBase : public HOMMinigameBase {
 public:
  explicit HOMMinigameSelectionBase(HOMRoom* room);
  ~HOMMinigameSelectionBase() override;

  bool CanSkip() override { return true; }
  void LoadData(const MinigameInfo* record) override;
  void Begin() override;
  void End() override;
  void Update(float dt) override;
  bool IsWon() override;
  void SetupItems() override;
  void AutoSolve() override;
  bool NextRound(int32_t) override { return false; }
  bool IsRoundInRange(int32_t, int32_t) override { return true; }
  bool IsLastRound() override;
  int32_t OnClick(const HOMMinigameClick& click) override;
  int32_t Hint(int32_t value) override;
  void RequestClose() override;
  void OnComplete() override;
  void OnItemCorrect(HOMItem* item, bool playSound) override;
  void OnItemWrong(HOMItem* item) override;
  void OnRoundEnd(bool lastRound, bool won) override;
  bool IsBusy() override;

  virtual bool IsSelectionRoundInRange(int32_t from, int32_t to);
  virtual std::u16string GetStartMessage() { return startMessage; }
  virtual std::u16string GetCorrectMessage() { return correctMessage; }
  virtual std::u16string GetWrongMessage() { return wrongMessage; }
  virtual std::u16string GetWinMessage() { return winMessage; }
  virtual SelectionEntry* CreateEntry() { return new SelectionEntry(); }
  virtual void BuildEntries();
  virtual void BuildCorrectSet();
  virtual void OrderCorrectSet();
  virtual void Select(SelectionEntry* entry);
  virtual void Deselect(SelectionEntry* entry);
  virtual void SetHighlight(SelectionEntry* entry, bool on);
  virtual bool SkipListEntry(const std::string&, const ItemListEntry*, void*) { return false; }
  virtual bool ResetsRoundOnWrong() { return false; }
  virtual bool IsToggle() { return false; }
  virtual bool AllowsDuplicates() { return allowDuplicates; }
  virtual bool KeepsWrongSelections() { return false; }
  virtual bool NeedsEndDelay() { return false; }
  virtual bool IsCorrect(SelectionEntry* entry) = 0;
  virtual bool IsRoundComplete() = 0;
  virtual void CheckRoundComplete();
  virtual bool IsReadyToFinish() { return true; }

  // Helpers for subclasses and tests.
  void DeselectAll();
  void ClearEntries();
  bool IsSelected(const SelectionEntry* entry) const;
  int32_t CountInCorrectSet(const SelectionEntry* entry) const;
  SelectionEntry* FindEntry(const HOMItem* item) const;
  void SetMessage(const std::u16string& text);
  int32_t RoundCount() const;

  std::vector<SelectionEntry*> entries;  // owned
  std::vector<SelectionEntry*> correctSet;
  std::vector<SelectionEntry*> selected;
  int32_t roundScaling = 0;
  int32_t maxScaling = 0;
  int32_t round = 0;
  bool resetAllRounds = false;
  bool customSprite = false;
  bool disableMessage = false;
  bool allowDuplicates = false;
  bool roundOver = false;
  bool roundWon = false;
  bool enableFX = false;
  bool enableWrong = false;
  std::u16string startMessage;
  std::u16string correctMessage;
  std::u16string wrongMessage;
  std::u16string winMessage;
  std::u16string message;
  math::Counter messageDelay{0.5f, 0.5f};

 private:
  static void OnListName(const std::string& name, const ItemListEntry* entry, void* user);
};

// Whether any action of the item has not finished.
bool ItemHasRunningActions(const HOMItem* item);

}  // namespace hom
