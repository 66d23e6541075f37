/*
 * Runs the editor for particle-grid sets. VFXPartGridEditor keeps one current grid of a
 * VFXGridSet, tracked by index, and turns keys into selecting, adding, deleting, restarting and
 * syncing grids. Each tick it pushes the continuous-emission rate into the set. Its two brushes
 * reach the current grid through GridOf, so they only work under this editor: the line brush turns
 * clicks into lines and drags points, and the sprite brush assigns a sprite chosen in the side
 * panel. Select clears the active brush whenever the current grid changes.
 */
#include "editor/part_grid_editor.h"

#include <algorithm>
#include <cmath>

#include "core/game_clock.h"
#include "core/screen_metrics.h"
#include "editor/editor_side_panel.h"
#include "graphics/debug_draw.h"
#include "ui/font_manager.h"
#include "ui/mouse_device.h"
#include "ui/ui_manager.h"

namespace vfx {
namespace {

constexpr uint32_t kGridVkDelete = 0x2E;
constexpr uint32_t kGridVkUp = 0x26;
constexpr uint32_t kGridVkDown = 0x28;
constexpr uint32_t kGridVkAdd = 0x6B;
constexpr uint32_t kGridVkSubtract = 0x6D;
constexpr uint32_t kGridVkF8 = 0x77;

std::unique_ptr<editor::EditorBrush> MakeGridLineBrush(editor::EditorMain* e) {
  return std::make_unique<VFXPartGridBrush>(e);
}

std::unique_ptr<editor::EditorBrush> MakeGridSpriteBrush(editor::EditorMain* e) {
  auto brush = std::make_unique<VFXPartGridSpriteBrush>(e);
  // The "Sprites" side panel is opened for this brush and filled before the brush is handed back,
  // so a panel pick reaches OnPanelSelect.
  e->OpenPanel(brush.get(), "Sprites")->FillFromSpriteSet();
  return brush;
}

// The cast assumes the editor is a VFXPartGridEditor; a null editor gives a null grid, which every
// brush checks before use.
VFXPartGrid* GridOf(editor::EditorMain* e) {
  return e ? static_cast<VFXPartGridEditor*>(e)->GetCurrentGrid() : nullptr;
}

// The last folder name, "/" and the file name: ".../effects/fire.p2d" gives "effects/fire.p2d".
std::string GridSystemName(const std::string& path) {
  const size_t name = path.find_last_of("/\\");
  if (name == std::string::npos) return path;
  // A name slash at index 0 has no folder before it. For example "/fire.p2d" gives "/fire.p2d",
  // and "C:\fx\fire.p2d" gives "fx/fire.p2d", since the separator is always rebuilt as "/".
  const size_t folder = name == 0 ? std::string::npos : path.find_last_of("/\\", name - 1);
  const size_t start = folder == std::string::npos ? 0 : folder + 1;
  return path.substr(start, name - start) + "/" + path.substr(name + 1);
}

// Brush steps and held-key steps scale with the global frame time, not with the dt passed to Tick.
float GridFrameTime() {
  return GameClock::Instance().frameTime;
}

}  // namespace

const char* const VFXPartGridEditor::kHelp =
    "Editor Help [H]:\t\t\t\t\t\t\n(0)   : Create new group\t\t\t\t\n(1)   : Edit current "
    "Group\t\t\t\t\n(2)   : Assign sprite\t\t\t\t\t\n(+)   : Previous group\t\t\t\t\t\n(-)   : "
    "Last group\t\t\t\t\t\t\n(del) : Delete current group\t\t\t\n(C)   : Toggle Continuous mode "
    "on/off \n(up)  : Increase gen-rate in continuous mode\n(down): Decrease gen-rate in "
    "continuous mode\n(L)   : Enable/disable looping\t\t\t\n(R)   : Restart groups\t\t\t\t\t\n(U)"
    "   : Toggle UI off\t\t\t\t\t\n(H)   : Toggle Help text off\t\t\t\n(G)   : Toggle Snap To "
    "Grid on/off\t\t\n(D)   : Toggle Debug Draw on/off\t\t\n(8)   : Synch all systems to "
    "current\t\n(9)   : Load Particle system current\t\n(F8)  : Load Background Image\t\t\t\n(F9)"
    "  : Save\t\t\t\t\t\t\t\n(F10) : Load\t\t\t\t\t\t\t\n";

VFXPartGridEditor::VFXPartGridEditor(VFXGridSet* set)
    : GridEditorDocumentHolder(set), EditorMain(&document, "Part Grid"), set_(set) {
  helpText = kHelp;
  RegisterBrush("NewGrid", '1', &MakeGridLineBrush);
  RegisterBrush("SetSprite", '2', &MakeGridSpriteBrush);
  initialFolder = "effects";
  if (set_) {
    current_ = set_->GetGrid(index_);
    // A set with no grid at the start index gets one, so a non-null set always opens with a
    // current grid.
    if (!current_) current_ = set_->AddGrid();
  }
}

VFXPartGridEditor::~VFXPartGridEditor() {
  // The brush is cleared before the side panel is dropped. UI visibility is forced back on when
  // the editor closes.
  SetBrush(nullptr);
  DropSidePanel();
  background_.Release();
  ui::UIManager::Instance().visible = true;
}

void VFXPartGridEditor::Tick(float dt) {
  EditorMain::Tick(dt);
  if (!set_) return;
  for (int32_t i = 0; i < set_->GetGridCount(); ++i) {
    // The flag is refreshed every frame, so exactly the current grid is marked even after adds,
    // deletes or loads.
    set_->GetGrid(i)->selected = set_->GetGrid(i) == current_;
  }
  if (continuous_) {
    // The rate is truncated, so 0.9 shows and emits as 0. With continuous mode off, -1 is written
    // instead.
    const int rate = static_cast<int>(rate_);
    FontManager::Instance().DrawTextF(Vec2(0.5f, 0.0f), "Continuous Mode : %i / sec", rate);
    set_->continuousCount = rate;
  } else {
    set_->continuousCount = -1;
  }
}

void VFXPartGridEditor::Render(const Vec2& origin, float scale) {
  // The background is drawn first so the editor and the grid overlay appear on top of it.
  if (background_.HasImage()) background_.Render();
  EditorMain::Render(origin, scale);
  if (set_ && IsOverlayOn()) set_->DebugRender(origin, scale);
}

void VFXPartGridEditor::Select(int32_t index) {
  index_ = index;
  current_ = set_ ? set_->GetGrid(index_) : nullptr;
  SetBrush(nullptr);
}

void VFXPartGridEditor::RestartAll() {
  for (int32_t i = 0; i < set_->GetGridCount(); ++i) set_->GetGrid(i)->Restart();
}

void VFXPartGridEditor::OnKeyDown(const input::KeyRecord& key) {
  EditorMain::OnKeyDown(key);
  if (!set_ || set_->GetGridCount() < 1) return;
  const int32_t count = set_->GetGridCount();
  switch (key.code) {
    case kGridVkAdd:
      // The index wraps around: with 3 grids, index 2 goes to 0, and index 0 goes back to 2.
      Select((index_ + 1) % count);
      break;
    case kGridVkSubtract:
      Select(index_ - 1 < 0 ? count - 1 : index_ - 1);
      break;
    case kGridVkDelete:
      // The last grid cannot be deleted. Deleting index 0 keeps index 0, which now holds the grid
      // that followed it.
      if (count > 1) {
        set_->RemoveGrid(index_);
        Select(index_ > 0 ? index_ - 1 : 0);
      }
      break;
    case '0':
      set_->AddGrid();
      Select(set_->GetGridCount() - 1);
      break;
    case 'C':
      continuous_ = !continuous_;
      RestartAll();
      break;
    case 'R':
      RestartAll();
      break;
    case 'L':
      set_->looping = !set_->looping;
      break;
    case '8':
      if (current_) {
        // The current grid is copied onto every grid, itself included, and all grids are then
        // restarted together.
        for (int32_t i = 0; i < count; ++i) set_->GetGrid(i)->CopySettings(*current_);
        RestartAll();
      }
      break;
    case '9':
      if (current_) {
        const std::string path = editor::OpenFileDialog("p2d", "Select Particle system", "effects");
        // Paths of three characters or fewer are ignored. Only the folder and file name are
        // stored.
        if (path.size() > 3) current_->SetParticleSystem(GridSystemName(path));
      }
      break;
    case kGridVkF8: {
      const std::string path = editor::OpenFileDialog("JPG", "Select BG", initialFolder);
      if (path.size() > 3) {
        background_.Load(path);
        Vec2 size;
        // The image is sized at its own scale and placed at the origin.
        background_.GetSize(size, 1.0f);
        background_.size = size;
        background_.position = Vec2(0.0f, 0.0f);
      }
      break;
    }
    default:
      break;
  }
}

void VFXPartGridEditor::OnKeyHeld(const input::KeyRecord& key) {
  EditorMain::OnKeyHeld(key);
  if (!set_ || set_->GetGridCount() < 1 || !continuous_) return;
  // Holding the key changes the rate by 10 per second of frame time. At 0.016 s per frame that is
  // 0.16 per frame, kept within kMinRate..kMaxRate.
  const float step = 10.0f * GridFrameTime();
  if (key.code == kGridVkUp) rate_ += step;
  if (key.code == kGridVkDown) rate_ -= step;
  rate_ = std::clamp(rate_, kMinRate, kMaxRate);
}

void VFXPartGridEditor::OnLoaded() {
  index_ = 0;
  // After a load the selection restarts at grid 0; unlike Select, the active brush is kept.
  current_ = set_ ? set_->GetGrid(0) : nullptr;
}

// --- Line brush -------------------------------------------------------------------------

VFXPartGridBrush::VFXPartGridBrush(editor::EditorMain* owner) : EditorBrush(owner) {
  infoText =
      "[LMB]:\tPlace point/Line \n[RMB]: Delete Lines(s) \n[CTRL]: Toggle continuous / discreet "
      "mode \n[LEFT/RIGHT]: Toggle initial delay \n[UP/DOWN]: Increase/Decrease Duration of "
      "particle movement\n[2]: Finish editing";
}

VFXPartGrid* VFXPartGridBrush::Grid() const {
  return GridOf(editor);
}

void VFXPartGridBrush::Render(const Vec2& origin, float scale) {
  const Vec2 m = GetWorldMouse();
  const Vec2 c((m.x - origin.x) * scale, (m.y - origin.y) * scale);
  // The marker half-size is kMarkerPixels turned into screen fractions. For example, at a width of
  // 1280 and a scale of 1, hx is about 0.0039.
  const float hx = kMarkerPixels / static_cast<float>(ScreenMetrics.width) * scale;
  const float hy = kMarkerPixels / static_cast<float>(ScreenMetrics.height) * scale;
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  draw.AddBox2D(Vec2(c.x - hx, c.y - hy), Vec2(c.x + hx, c.y + hy), 0xFF96FF96);
  // While a line is pending, a red segment joins its start to the cursor.
  if (!startNew_) {
    draw.AddLine2D(Vec2((last_.x - origin.x) * scale, (last_.y - origin.y) * scale), c, 0xFFFF0000);
  }
}

void VFXPartGridBrush::OnLeftDown() {
  // A drag starts only with Shift held and a grid present; OnShiftMove then moves points until the
  // button is released.
  if (editor::IsShiftDown() && Grid()) dragging_ = true;
}

void VFXPartGridBrush::OnLeftUp() {
  // Releasing after a drag ends it without placing a point.
  if (dragging_) {
    dragging_ = false;
    return;
  }
  const Vec2 m = GetWorldMouse();
  if (startNew_) {
    last_ = m;
    startNew_ = false;
    return;
  }
  if (VFXPartGrid* grid = Grid()) {
    // In chain mode the end becomes the next start; otherwise the next click begins a new line.
    // ComputeShares reruns after every line change.
    grid->AddLine(last_, m, chain_);
    grid->ComputeShares();
    if (!chain_) startNew_ = true;
  }
  last_ = m;
}

bool VFXPartGridBrush::OnRightUp(const Vec2& /*position*/) {
  VFXPartGrid* grid = Grid();
  if (!grid) return false;
  if (grid->RemoveLinesNear(GetWorldMouse())) {
    grid->ComputeShares();
    return true;
  }
  // A right click that removes nothing drops the pending start point instead and reports no
  // handling.
  startNew_ = true;
  return false;
}

void VFXPartGridBrush::OnCtrlKey() {
  // Switching mode always drops the pending start, so no line joins points placed under different
  // modes.
  chain_ = !chain_;
  startNew_ = true;
}

void VFXPartGridBrush::StepVertical(int direction) {
  VFXPartGrid* grid = Grid();
  if (!grid) return;
  // A positive direction shortens the duration. The remaining time is reset to match, clamped to
  // 0.5..20 s.
  const float d = grid->progress.duration - static_cast<float>(direction) * GridFrameTime() * 10.0f;
  grid->progress.duration = grid->progress.remaining = std::clamp(d, 0.5f, 20.0f);
}

void VFXPartGridBrush::StepHorizontal(int direction) {
  VFXPartGrid* grid = Grid();
  if (!grid) return;
  // Unlike the duration, a positive direction lengthens the delay. It is clamped to 0..20 s, and
  // the remaining time restarts with it.
  const float d = grid->delay.duration + static_cast<float>(direction) * GridFrameTime() * 10.0f;
  grid->delay.duration = grid->delay.remaining = std::clamp(d, 0.0f, 20.0f);
}

void VFXPartGridBrush::OnShiftMove(const Vec2& /*delta*/) {
  VFXPartGrid* grid = Grid();
  if (!dragging_ || !grid) return;
  // The device still holds the cursor's previous place while the move is reported.
  grid->MovePoint(input::MouseDevice::Instance().position, editor->GetMouse());
}

}  // namespace vfx

// --- Sprite brush -----------------------------------------------------------------------

VFXPartGridSpriteBrush::VFXPartGridSpriteBrush(editor::EditorMain* owner) : EditorBrush(owner) {
  infoText = "[LMB]:\tSelect sprite \n[RMB]: Clear sprite \n";
}

void VFXPartGridSpriteBrush::OnPanelSelect(const std::string& entry) {
  // Choosing a sprite finishes the brush even when there is no current grid.
  if (vfx::VFXPartGrid* grid = vfx::GridOf(editor)) grid->SetSprite(entry);
  finished = true;
}

bool VFXPartGridSpriteBrush::OnRightUp(const Vec2& /*position*/) {
  // An empty sprite name clears the sprite. The panel is closed and the brush finishes.
  if (vfx::VFXPartGrid* grid = vfx::GridOf(editor)) grid->SetSprite("");
  if (editor && editor->GetSidePanel()) editor->GetSidePanel()->Close();
  finished = true;
  return true;
}
