#include "hom/puzzles/hom_puzzlebase_edit.h"

#include "hom/puzzles/hom_minigame_puzzlebase.h"
#include "puzzle/puzzle_editor.h"

namespace hom {

PuzzleMinigameEditor::PuzzleMinigameEditor(HOMMinigamePuzzle* owner)
    : MinigameEditorBase(owner, "puzzle"), puzzle_(owner) {
  helpText = kHelp;
  // Data folders are lower case.
  initialFolder = "puzzle";
}

PuzzleMinigameEditor::~PuzzleMinigameEditor() {
  // The dialog is a puzzle's editor and points into it: it goes first.
  SetDialog(nullptr);
}

void PuzzleMinigameEditor::OnKeyDown(const input::KeyRecord& key) {
  const bool ignored = closed || swallowKeys;
  MinigameEditorBase::OnKeyDown(key);
  if (ignored || closed || key.code != kNextPuzzleKey || !puzzle_) return;
  CloseDialog(false);
  SetDialog(puzzle_->NextPuzzleToEdit());
}

}  // namespace hom
