// The puzzle-object minigame: play happens in the room's "puzzle" items, each holding a
// PuzzleSystem that takes the mouse itself. The minigame gathers those items, is won when
// every puzzle is solved and none has an object in hand, hints one object at a time and
// solves everything on a skip.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "hom/minigame/hom_minigame.h"

class PuzzleEditor;
class PuzzleSystem;

namespace hom {

class HOMItem;

struct PuzzleRecord {
  HOMItem* item = nullptr;
  int32_t tag = 0;
  bool isPuzzle = false;
};

class HOMMinigamePuzzle : public HOMMinigameBase {
 public:
  explicit HOMMinigamePuzzle(HOMRoom* room);
  ~HOMMinigamePuzzle() override;

  void LoadData(const MinigameInfo* record) override;
  void Begin() override;
  bool IsWon() override;
  void SetupItems() override {}
  void AutoSolve() override;
  bool GetItemAnimFlag() override { return true; }
  // The puzzle items handle the mouse themselves.
  int32_t OnClick(const HOMMinigameClick&) override { return kClickNotTaken; }
  int32_t Hint(int32_t) override;
  bool HasEditor() override { return true; }
  // The editor shows the first puzzle's editor as its dialog.
  void OpenEditor(bool open) override;
  void OnEditorClosed() override;

  virtual void NewGame() {}
  virtual void OnRestored() {}
  virtual bool CanFinish() { return true; }
  virtual void GatherPuzzles();
  virtual bool AreAllSolved();
  virtual PuzzleRecord* AddRecord(HOMItem* item, int32_t tag, bool isPuzzle);

  PuzzleSystem* GetPuzzle(const PuzzleRecord& record) const;
  // The editor of the puzzle after the one being edited (the first after the last, or when
  // none is); none without puzzles. The edited one forgets its editor.
  std::unique_ptr<PuzzleEditor> NextPuzzleToEdit();

  std::vector<std::unique_ptr<PuzzleRecord>> records;
};

}  // namespace hom
