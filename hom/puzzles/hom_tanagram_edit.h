// The tangram's developer editor: pieces are cut from the grid's places, pictures given to
// pieces and the layout, the grid edited in its own dialog (E) and the level saved (F9) and
// loaded (F10). The minigame is the edited object; the marks live in the grid and the sets.
#pragma once

#include <string>

#include "hom/minigame/hom_minigame_editor.h"

namespace hom {

class HOMMinigameTanagram;

class TangramEditor : public editor::MinigameEditorBase {
 public:
  static constexpr const char* kHelp =
      "Editor Help [H]:\t\t\t\t\t\t     \n"
      "(LMB)      : Toggle selection (hold ctrl for multiselect)\n"
      "(1)        : Create piece from selection\t     \n"
      "(Del)      : Clear selection\n"
      "(Ctrl+Del) : Clear all\n"
      "(G)        : Load grid\t\t\t\t\t\t     \n"
      "(S)        : Load sprite for selected piece \n"
      "(N)        : Select next piece/layout \n"
      "(arrows)   : Move sprite for piece/layout \n"
      "(Shift+arrows)   : Slow move sprite for piece/layout \n"
      "(V)\t\t: Toggle layout sprite visibility\n"
      "(E)        : Edit grid (current layout may become invalid)\n"
      "(F9)       : Save\t\t\t\t\t\t\t     \n"
      "(F10)      : Load\t\t\t\t\t\t\t     \n";
  static constexpr float kSpriteStep = 0.0005f;
  static constexpr float kSlowSpriteStep = 0.000025f;

  explicit TangramEditor(HOMMinigameTanagram* tangram);
  ~TangramEditor() override;

  void Tick(float dt) override;
  void Render(const Vec2& origin, float scale) override;
  void OnKeyDown(const input::KeyRecord& key) override;
  void OnButtonUp(const input::ButtonRecord& button, const Vec2& position) override;
  // A save that fails is logged and shown, never taken as done.
  void ShowSaveDialog() override;
  void OnAfterLoad() override;

  HOMMinigameTanagram* GetTangram() const { return tangram_; }
  // The text shown after a failed save; empty when none.
  const std::string& GetStatus() const { return status_; }

  bool layoutOnTop = false;
  bool rebuildAfterGridEdit = false;

 private:
  void CutPiece();
  void RemoveMarked();
  void ClearAll();
  void EditGrid();
  void LoadPicture();

  HOMMinigameTanagram* tangram_ = nullptr;
  // The tangram's own undo state, put back when the grid dialog closes.
  editor::AutoSaveState savedUndo_;
  std::string status_;
  float statusTime_ = 0.0f;
};

}  // namespace hom
