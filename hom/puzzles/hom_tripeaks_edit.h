// The tripeaks minigame's developer editor. While it is open the game is in edit mode: piles,
// deck and card bag are gone and the board's edit-mode object places cards on its layers
// and saves or loads the board file. Closing it deals a new game on the edited board.
#pragma once

#include <string>

#include "hom/minigame/hom_minigame_editor.h"
#include "puzzle/table_editor.h"

class TripeaksGame;

namespace hom {
class HOMMinigameTripeaks;
}

class TripeaksEditMode : public TableEditor {
 public:
  static constexpr const char* kHelp =
      "C    Place Card\t\t\t\n\t\t\t\t\t\t\t\nH    Toggle Help           \nF9   Save\t\t\t\t\t\n"
      "F10  Load\t\t\t\t\t\n";
  static constexpr uint32_t kKeyCard = 67;  // C
  static constexpr uint32_t kKeySave = 120;
  static constexpr uint32_t kKeyLoad = 121;

  explicit TripeaksEditMode(TripeaksGame* game);
  ~TripeaksEditMode() override;

  void Render() override;
  void OnKeyDown(const input::KeyRecord& key) override;

  // The text shown after a failed save; empty when none.
  const std::string& GetStatus() const { return status_; }

 private:
  TripeaksGame* game_ = nullptr;
  std::string status_;
};

class TripeaksEditor : public editor::MinigameEditorBase {
 public:
  static constexpr const char* kTitle =
      "Tripeaks Editor (experimental)\n-----------------------------";
  static constexpr uint32_t kCloseKey = 112;  // F1

  explicit TripeaksEditor(hom::HOMMinigameTripeaks* owner);
  ~TripeaksEditor() override;

  // Takes the whole key handling over: the editor key closes, the rest goes to the edit mode.
  void OnKeyDown(const input::KeyRecord& key) override;
  void OnMouseMove(const Vec2& from, const Vec2& to) override;
  void OnButtonHeld(const input::ButtonRecord& button, const Vec2& position) override;
  void OnButtonDown(const input::ButtonRecord& button, const Vec2& position) override;
  void OnWheel(int step, const Vec2& position) override;
  // The game enters edit mode; a game that is busy (cards flying) makes the editor close.
  void Activate() override;
  void Deactivate() override;

  TripeaksEditMode* GetEditMode() const { return editMode_; }

 private:
  TripeaksGame* Game() const;
  // The edit-mode object of the game, entering edit mode when there is none.
  void TakeEditMode(bool force);

  TripeaksEditMode* editMode_ = nullptr;  // the game's
};
