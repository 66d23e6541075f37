// The puzzle-object minigame's developer editor: shows the puzzle editor of one of the
// room's puzzles as its dialog; F4 steps to the next puzzle, after the last to the first.
#pragma once

#include "hom/minigame/hom_minigame_editor.h"

namespace hom {

class HOMMinigamePuzzle;

class PuzzleMinigameEditor : public editor::MinigameEditorBase {
 public:
  static constexpr const char* kHelp = "Editor Help [H]:\t\t\t\t\t\t     \n";
  static constexpr uint32_t kNextPuzzleKey = 115;  // F4

  explicit PuzzleMinigameEditor(HOMMinigamePuzzle* owner);
  ~PuzzleMinigameEditor() override;

  void OnKeyDown(const input::KeyRecord& key) override;

 private:
  HOMMinigamePuzzle* puzzle_ = nullptr;
};

}  // namespace hom
