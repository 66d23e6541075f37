/*
 * A tangram level editor built on the generic minigame editor. It adds a timed status line,
 * arrow-key nudging of the selected element set's sprite, and key commands to cut marked positions
 * into a piece, remove or clear them, pick a picture, and redraw the layout on top. Editing the
 * grid opens a dialog that keeps its own undo snapshots. While any dialog is open, Tick and key
 * handling skip the tangram work. The first tick after the dialog closes restores the tangram's
 * snapshot state and rebuilds the layout. Releasing the left button toggles marks at the cursor.
 */
#include "hom/puzzles/hom_tanagram_edit.h"

#include <vector>

#include "core/game_clock.h"
#include "core/log.h"
#include "hom/puzzles/hom_minigame_tanagram.h"
#include "hom/puzzles/hom_tanagram_grid_edit.h"
#include "ui/font_manager.h"
#include "ui/input_latch.h"
#include "ui/keyboard_device.h"

namespace hom {

namespace {

constexpr uint32_t kTanKeyDelete = 46;
constexpr uint32_t kTanKeyLeft = 37;
constexpr uint32_t kTanKeyUp = 38;
constexpr uint32_t kTanKeyRight = 39;
constexpr uint32_t kTanKeyDown = 40;
// A dialog answer this short is a cancel.
constexpr size_t kTanShortestPath = 3;
// How long a save-failure message stays on screen.
constexpr float kTanStatusSeconds = 4.0f;

}  // namespace

TangramEditor::TangramEditor(HOMMinigameTanagram* tangram)
    : MinigameEditorBase(tangram, "Tng"), tangram_(tangram) {
  helpText = kHelp;
  initialFolder = "tangram";
}

TangramEditor::~TangramEditor() {
  // The grid dialog points into the grid: it goes before anything else.
  SetDialog(nullptr);
}

// The status countdown runs even while a dialog is open.
void TangramEditor::Tick(float dt) {
  MinigameEditorBase::Tick(dt);
  if (statusTime_ > 0.0f) {
    statusTime_ -= dt;
    if (statusTime_ <= 0.0f) status_.clear();
  }
  if (dialog_ || !tangram_) return;
  if (rebuildAfterGridEdit) {
    // The tangram's undo state, set aside in EditGrid, comes back before the layout is rebuilt
    // from the edited grid.
    editor::GetAutoSaveState() = savedUndo_;
    editor::SetAutoSavePrefix("Tng");
    if (tangram_->grid && tangram_->grid->dirty) tangram_->grid->BuildPositions();
    tangram_->BuildLayout();
    if (tangram_->tanLayout) tangram_->tanLayout->SetShowGrid(true);
    rebuildAfterGridEdit = false;
  }
  TanagramElementSet* set = tangram_->selection;
  if (!set) return;
  // Each tick moves the sprite in only one direction, checked left, right, up, down in that order.
  // A held key keeps moving it every tick, and Shift switches to the slow step.
  const float step = editor::IsShiftDown() ? kSlowSpriteStep : kSpriteStep;
  if (input::IsKeyHeld(kTanKeyLeft)) {
    set->MoveSpriteOffset(Vec2(-step, 0.0f));
  } else if (input::IsKeyHeld(kTanKeyRight)) {
    set->MoveSpriteOffset(Vec2(step, 0.0f));
  } else if (input::IsKeyHeld(kTanKeyUp)) {
    set->MoveSpriteOffset(Vec2(0.0f, -step));
  } else if (input::IsKeyHeld(kTanKeyDown)) {
    set->MoveSpriteOffset(Vec2(0.0f, step));
  }
}

void TangramEditor::Render(const Vec2& origin, float scale) {
  MinigameEditorBase::Render(origin, scale);
  if (!status_.empty()) {
    FontManager::Instance().DrawTextF(Vec2(0.3f, 0.02f), "%s", status_.c_str());
  }
  TanagramLayout* layout = tangram_ ? tangram_->tanLayout : nullptr;
  if (!layoutOnTop || !layout) return;
  // The layout is redrawn without its grid, then the grid flag is put back so the layout's own
  // drawing is unchanged.
  const bool grid = layout->showGrid;
  layout->SetShowGrid(false);
  layout->Draw(Vec2(0.0f, 0.0f), origin, scale);
  layout->SetShowGrid(grid);
}

void TangramEditor::OnKeyDown(const input::KeyRecord& key) {
  // Both flags are read before the base handles the key. A key that closes the editor, or that
  // arrives while keys are swallowed, therefore triggers no tangram command.
  const bool wasClosed = closed;
  const bool swallowed = swallowKeys;
  MinigameEditorBase::OnKeyDown(key);
  if (wasClosed || closed || swallowed || dialog_ || !tangram_) return;
  switch (key.code) {
    case kTanKeyDelete:
      if (editor::IsCtrlDown()) {
        ClearAll();
      } else {
        RemoveMarked();
      }
      break;
    case '1':
      CutPiece();
      break;
    case 'E':
      EditGrid();
      break;
    case 'G':
      tangram_->SelectGridFile();
      break;
    case 'N':
      tangram_->Select(nullptr);
      break;
    case 'S':
      LoadPicture();
      break;
    case 'V':
      layoutOnTop = !layoutOnTop;
      break;
    default:
      break;
  }
}

void TangramEditor::OnButtonUp(const input::ButtonRecord& button, const Vec2& position) {
  MinigameEditorBase::OnButtonUp(button, position);
  // Only left-button releases outside a dialog toggle marks; holding Ctrl flips the second
  // argument to false.
  if (closed || dialog_ || button.button != 0 || !tangram_) return;
  tangram_->ToggleMarksAt(position, !editor::IsCtrlDown());
}

void TangramEditor::CutPiece() {
  std::vector<TanagramPosition*> marked;
  tangram_->CollectMarked(marked);
  // With nothing marked, no snapshot is taken and no piece is made.
  if (marked.empty()) return;
  // The snapshot before the change is the one undo goes back to.
  AutoSave();
  tangram_->MakePiece(marked);
  tangram_->ClearMarks();
}

void TangramEditor::RemoveMarked() {
  std::vector<TanagramPosition*> marked;
  tangram_->CollectMarked(marked);
  // A snapshot is taken only when something is marked, but removal and clearing run regardless.
  if (!marked.empty()) AutoSave();
  tangram_->RemovePositions(marked);
  tangram_->ClearMarks();
}

// Takes no snapshot before clearing the level.
void TangramEditor::ClearAll() {
  tangram_->ClearMarks();
  tangram_->ClearLevel(false);
  tangram_->Select(nullptr);
}

void TangramEditor::EditGrid() {
  // The level is cleared even when there is no grid, in which case no dialog opens.
  tangram_->ClearLevel(true);
  if (!tangram_->grid) return;
  // The grid's snapshots count from 0; the tangram's own come back when the dialog closes.
  savedUndo_ = editor::GetAutoSaveState();
  editor::GetAutoSaveState().index = 0;
  editor::GetAutoSaveState().count = 0;
  SetDialog(tangram_->grid->OpenEditor(this));
  rebuildAfterGridEdit = true;
}

void TangramEditor::LoadPicture() {
  TanagramElementSet* set = tangram_->selection;
  if (!set) return;
  const std::string chosen = editor::OpenFileDialog("png", "Select image", "tangram");
  // The picture path is stored through TanagramDataPath.
  if (chosen.size() <= kTanShortestPath) return;
  set->SetPicture(TanagramDataPath(chosen));
}

void TangramEditor::ShowSaveDialog() {
  // A dialog that handles save and load takes the save over completely.
  if (dialog_ && dialog_->HandlesSaveLoad()) {
    dialog_->ShowSaveDialog();
    return;
  }
  const std::string path = editor::SaveFileDialog(defaultExtension, "Save level File", initialFolder);
  // Saving also needs a path CanSave accepts and something being edited. A failed save logs the
  // error and shows it for kTanStatusSeconds; a successful one clears the status.
  if (path.size() <= kTanShortestPath || !CanSave(path) || !edited_) return;
  if (!edited_->Save(path)) {
    VLOG(MSG_ERROR, "Cannot save " << path);
    status_ = "Cannot save " + path;
    statusTime_ = kTanStatusSeconds;
    return;
  }
  status_.clear();
  OnSaved();
}

void TangramEditor::OnAfterLoad() {
  if (!tangram_) return;
  // Marks from before the load are dropped, the grid is shown, and element images are applied
  // again.
  tangram_->ClearMarks();
  if (tangram_->tanLayout) tangram_->tanLayout->SetShowGrid(true);
  tangram_->ApplyElementImages();
}

}  // namespace hom
