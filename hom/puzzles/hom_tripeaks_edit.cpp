/*
 * Board editing in two layers. TripeaksEditor is the minigame's editor window: on activation it
 * asks the game to enter edit mode and takes the game's TripeaksEditMode object. While open, it
 * forwards keys, mouse and wheel input to that object, which it does not own. TripeaksEditMode
 * adds keys to the table editor for choosing the card tool, saving the board and loading another,
 * and it shows the last save error. Deactivating drops the pointer and makes the game leave edit
 * mode, which deals a new game.
 */
#include "hom/puzzles/hom_tripeaks_edit.h"

#include "core/log.h"
#include "editor/editor_main.h"
#include "hom/puzzles/hom_tanagram_grid.h"
#include "hom/puzzles/hom_tripeaks.h"
#include "ui/font_manager.h"
#include "ui/mouse_device.h"

namespace {

// A dialog answer this short is a cancel.
constexpr size_t kTriShortestPath = 3;

}  // namespace

// ---- edit mode -----------------------------------------------------------------------------

TripeaksEditMode::TripeaksEditMode(TripeaksGame* game) : TableEditor(game), game_(game) {
  helpText = kHelp;
}

TripeaksEditMode::~TripeaksEditMode() = default;

void TripeaksEditMode::Render() {
  TableEditor::Render();
  // The status text is drawn over the table editor's output at a fixed screen fraction.
  if (!status_.empty()) FontManager::Instance().DrawTextF(Vec2(0.3f, 0.02f), "%s", status_.c_str());
}

void TripeaksEditMode::OnKeyDown(const input::KeyRecord& key) {
  switch (key.code) {
    case kKeyCard:
      // Value 1 is the tool's card value. The tool is moved to the mouse so it shows at once.
      SelectTileTool("card", 1);
      if (GetTool()) GetTool()->SetPosition(input::MouseDevice::Instance().position);
      break;
    case kKeySave: {
      const std::string path = editor::SaveFileDialog("lua", "", "levels");
      // A path of three characters or fewer, including the empty answer of a cancelled dialog,
      // does nothing.
      if (path.size() <= kTriShortestPath || !game_) break;
      if (!game_->Save(path, TableBase::kFlagAll)) {
        VLOG(MSG_ERROR, "Cannot save the board to " << path);
        status_ = "Cannot save " + path;
      } else {
        status_.clear();
      }
      break;
    }
    case kKeyLoad: {
      const std::string path = editor::OpenFileDialog("lua", "", "levels");
      if (path.size() <= kTriShortestPath || !game_) break;
      status_.clear();
      // The load path goes through TanagramDataPath, while the save uses the dialog's path as
      // returned.
      game_->Load(hom::TanagramDataPath(path), TableBase::kFlagAll);
      break;
    }
    default:
      TableEditor::OnKeyDown(key);
      break;
  }
}

// ---- editor --------------------------------------------------------------------------------

TripeaksEditor::TripeaksEditor(hom::HOMMinigameTripeaks* owner) : MinigameEditorBase(owner) {
  helpText = kTitle;
}

TripeaksEditor::~TripeaksEditor() = default;

TripeaksGame* TripeaksEditor::Game() const {
  auto* tripeaks = dynamic_cast<hom::HOMMinigameTripeaks*>(owner);
  return tripeaks ? tripeaks->GetGame() : nullptr;
}

void TripeaksEditor::TakeEditMode(bool force) {
  // Cleared first, so a missing game or a refused entry leaves no stale pointer.
  editMode_ = nullptr;
  TripeaksGame* game = Game();
  if (!game) return;
  // When force is true, the game may enter edit mode even if it is not idle; the reload after a
  // load key relies on this.
  game->EnterEditMode(force);
  editMode_ = game->GetEditMode();
}

void TripeaksEditor::Activate() {
  MinigameEditorBase::Activate();
  if (Game()) TakeEditMode(false);
  // Entering edit mode fails while another edit mode holds the slot or the game is busy; the
  // window then closes itself at once.
  if (!editMode_) {
    closed = true;
    SetListening(false);
  }
}

void TripeaksEditor::Deactivate() {
  MinigameEditorBase::Deactivate();
  // Dropped first, so no input reaches the edit-mode object once the game has left edit mode.
  editMode_ = nullptr;
  if (TripeaksGame* game = Game()) game->LeaveEditMode();
}

void TripeaksEditor::OnKeyDown(const input::KeyRecord& key) {
  if (swallowKeys || closed) return;
  if (key.code == kCloseKey) {
    closed = true;
    SetListening(false);
    return;
  }
  if (editMode_) editMode_->OnKeyDown(key);
  // A load may have replaced the board's edit-mode object.
  if (key.code == TripeaksEditMode::kKeyLoad) TakeEditMode(true);
}

void TripeaksEditor::OnMouseMove(const Vec2& from, const Vec2& to) {
  MinigameEditorBase::OnMouseMove(from, to);
  if (!closed && editMode_) editMode_->OnMouseMove(to);
}

void TripeaksEditor::OnButtonHeld(const input::ButtonRecord& button, const Vec2& position) {
  MinigameEditorBase::OnButtonHeld(button, position);
  if (!closed && editMode_) editMode_->OnButtonHeld(button, position);
}

void TripeaksEditor::OnButtonDown(const input::ButtonRecord& button, const Vec2& position) {
  MinigameEditorBase::OnButtonDown(button, position);
  if (!closed && editMode_) editMode_->OnButtonDown(button, position);
}

void TripeaksEditor::OnWheel(int step, const Vec2& position) {
  MinigameEditorBase::OnWheel(step, position);
  if (!closed && editMode_) editMode_->OnWheel(step);
}
