// Simon says: the round's correct set is shown one item after the other and the player clicks
// it back in order; a wrong click fails the round, which is drawn and shown anew. The toggle
// variant keeps clicked items lit until they are clicked again.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/counter.h"
#include "hom/minigame/hom_minigame_selection.h"

namespace hom {

class HOMMinigameSimonSays : public HOMMinigameSelectionBase {
 public:
  static constexpr float kHighlightSeconds = 0.75f;

  explicit HOMMinigameSimonSays(HOMRoom* room) : HOMMinigameSelectionBase(room) {}

  void LoadData(const MinigameInfo* record) override;
  void End() override;
  void Update(float dt) override;
  int32_t OnClick(const HOMMinigameClick& click) override;
  int32_t Hint(int32_t value) override;
  void OnItemWrong(HOMItem* item) override;

  std::u16string GetStartMessage() override;
  std::u16string GetCorrectMessage() override;
  std::u16string GetWrongMessage() override;
  std::u16string GetWinMessage() override;
  void BuildCorrectSet() override;
  void Select(SelectionEntry* entry) override;
  void SetHighlight(SelectionEntry* entry, bool on) override;
  bool ResetsRoundOnWrong() override { return true; }
  bool IsCorrect(SelectionEntry* entry) override;
  bool IsRoundComplete() override;

  virtual bool UsesHighlightTimers() { return true; }
  virtual bool ShowsReadyMessage() { return false; }
  virtual void StartDemo();

  bool IsDemonstrating() const { return demoIndex >= 0; }

  math::Counter demoStep{0.5f, 0.5f};
  int32_t demoIndex = -1;
  bool demoPending = false;
  bool disableDemo = false;
  bool wrongShowing = false;
  math::Counter wrongHold{0.5f, 0.5f};
  math::Counter wrongImage{0.5f, 0.5f};
  std::string wrongSuffix = "_wrong";
  HOMItem* wrongItem = nullptr;
  std::vector<std::pair<SelectionEntry*, float>> highlightTimers;

 protected:
  void StartHighlightTimer(SelectionEntry* entry);
  void ShowEntry(SelectionEntry* entry);
  void SetEntriesActive(bool on);
  // Whether the demonstration holds the game this frame.
  bool AdvanceDemo(float dt);
  void AdvanceWrongFeedback(float dt);
};

class HOMMinigameSimonSaysToggle : public HOMMinigameSimonSays {
 public:
  explicit HOMMinigameSimonSaysToggle(HOMRoom* room) : HOMMinigameSimonSays(room) {}

  bool IsToggle() override { return true; }
  bool UsesHighlightTimers() override { return false; }
};

}  // namespace hom
