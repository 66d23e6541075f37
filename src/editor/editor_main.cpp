/*
 * Implements the frame shared by every editor. It routes the host's events through a modal child
 * dialog, the current brush and the editor's own keys, in that order. It keeps numbered autosave
 * snapshots for undo and redo, and it wraps the game script's file dialogs so that chosen paths
 * become data-relative. The autosave prefix, index and count live in one function-local static, so
 * all editors share them; the constructor sets the prefix and then takes the first snapshot.
 * Brushes are made from registered hot keys, and a brush that reports itself finished is dropped
 * during Tick.
 */
#include "editor/editor_main.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "app/app_base.h"
#include "app/game_script.h"
#include "app/window_handler.h"
#include "core/file_system.h"
#include "core/game_clock.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "editor/editor_side_panel.h"
#include "graphics/debug_draw.h"
#include "ui/font_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace editor {
namespace {

constexpr uint32_t kEdVkReturn = 0x0D;
constexpr uint32_t kEdVkShift = 0x10;
constexpr uint32_t kEdVkControl = 0x11;
constexpr uint32_t kEdVkSpace = 0x20;
constexpr uint32_t kEdVkLeft = 0x25;
constexpr uint32_t kEdVkUp = 0x26;
constexpr uint32_t kEdVkRight = 0x27;
constexpr uint32_t kEdVkDown = 0x28;
constexpr uint32_t kEdVkInsert = 0x2D;
constexpr uint32_t kEdVkDelete = 0x2E;
constexpr uint32_t kEdVkF9 = 0x78;
constexpr uint32_t kEdVkF10 = 0x79;
// A path this short is a cancelled dialog.
constexpr size_t kEdShortestPath = 3;
constexpr float kEdValueRate = 0.2f;

// Builds the Shift, Ctrl and Alt bit mask from the input device's current state.
uint32_t SystemModifiers() {
  uint32_t mods = 0;
  if (input::IsShiftDown()) mods |= kModShift;
  if (input::IsCtrlDown()) mods |= kModCtrl;
  if (input::IsAltDown()) mods |= kModAlt;
  return mods;
}

// The function-local static starts out holding the system query, so the slot is filled before its
// first use.
ModifierQuery& ModifierSlot() {
  static ModifierQuery query = &SystemModifiers;
  return query;
}

// Copies the slot before calling it; the system query answers if the slot is ever null.
uint32_t Modifiers() {
  ModifierQuery q = ModifierSlot();
  return q ? q() : SystemModifiers();
}

// While a UI text block is being edited, both key handlers return at once, so typed letters do not
// trigger brushes or toggles.
bool TextIsBeingEdited() {
  return ui::UIManager::Instance().GetEditedTextBlock() != nullptr;
}

float EdFrameTime() {
  return GameClock::Instance().frameTime;
}

// Without an application or game script, a default-constructed static script supplies the dialogs.
GameScript& DialogScript() {
  AppBase* app = AppBase::Get();
  if (app && app->GetGameScript()) return *app->GetGameScript();
  static GameScript plain;
  return plain;
}

}  // namespace

bool IsShiftDown() {
  return (Modifiers() & kModShift) != 0;
}
bool IsCtrlDown() {
  return (Modifiers() & kModCtrl) != 0;
}
bool IsAltDown() {
  return (Modifiers() & kModAlt) != 0;
}

ModifierQuery SetModifierQuery(ModifierQuery query) {
  ModifierQuery old = ModifierSlot();
  // Null puts the system query back, so the slot never holds null after this call.
  ModifierSlot() = query ? query : &SystemModifiers;
  return old;
}

ModifierQuery GetModifierQuery() {
  return ModifierSlot();
}

AutoSaveState& GetAutoSaveState() {
  static AutoSaveState state;
  return state;
}

void SetAutoSavePrefix(const std::string& prefix) {
  GetAutoSaveState().prefix = prefix;
}

namespace {

// Dialogs answer absolute paths; data paths are relative to the data folder (the working
// folder), so a file chosen inside it is named from there.
std::string EditorDataPath(const std::string& chosen) {
  // A cancelled dialog returns "", and that passes through unchanged.
  if (chosen.empty()) return chosen;
  std::error_code error;
  const std::filesystem::path base = std::filesystem::current_path(error);
  // If the working folder cannot be read, the absolute path is kept.
  if (error) return chosen;
  const std::filesystem::path relative =
      std::filesystem::path(chosen).lexically_relative(base);
  // With base /game, the choice /game/levels/a.lua becomes "levels/a.lua". The choice /other/a.lua
  // gives "../other/a.lua", which starts with "..", so the absolute path is kept; a path on
  // another root gives an empty result and is also kept.
  if (relative.empty() || *relative.begin() == "..") return chosen;
  return relative.generic_string();
}

}  // namespace

std::string SaveFileDialog(const std::string& extension, const std::string& title,
                           const std::string& folder) {
  return EditorDataPath(DialogScript().SaveFileDialog(extension, title, folder));
}

std::string OpenFileDialog(const std::string& extension, const std::string& title,
                           const std::string& folder) {
  return EditorDataPath(DialogScript().OpenFileDialog(extension, title, folder));
}

EditorPluginFactory::Factory& EditorPluginFactory::Instance() {
  static Factory factory;
  return factory;
}

// --- EditorBrush ------------------------------------------------------------------------

void EditorBrush::AdjustValue(float delta) {
  // Clamped after the sum, so 0.9 + 0.2 gives 1.0 and 0.1 - 0.3 gives 0.0.
  value += delta;
  if (value < 0.0f) value = 0.0f;
  if (value > 1.0f) value = 1.0f;
}

void EditorBrush::DrawInfo() {
  // Passing "%s" makes percent signs in the info text print literally.
  FontManager::Instance().DrawTextF(Vec2(0.01f, 0.5f), "%s", infoText.c_str());
}

Vec2 EditorBrush::GetViewOrigin() {
  return editor ? editor->GetViewOrigin() : Vec2(0.0f, 0.0f);
}

Vec2 EditorBrush::GetWorldMouse() {
  if (!editor) return Vec2(0.0f, 0.0f);
  // Inverts the view transform. With mouse (0.5, 0.5), scale 2 and origin (1, 0), the result is
  // (1.25, 0.25); a zero scale returns the origin instead of dividing by zero.
  const float scale = editor->GetViewScale();
  const Vec2& m = editor->GetMouse();
  Vec2 origin = GetViewOrigin();
  if (scale == 0.0f) return origin;
  return Vec2(m.x / scale + origin.x, m.y / scale + origin.y);
}

float EditorBrush::GetViewScale() const {
  return editor ? editor->GetViewScale() : 1.0f;
}

// --- EditorMain -------------------------------------------------------------------------

EditorMain::EditorMain(GameBase* edited, const std::string& autosavePrefix)
    : edited_(edited),
      gridStep_(kGridPixels / static_cast<float>(ScreenMetrics.width),
                kGridPixels / static_cast<float>(ScreenMetrics.height)) {
  // The prefix must be set before AutoSave so that this first snapshot carries the concrete
  // editor's prefix.
  SetAutoSavePrefix(autosavePrefix);
  AutoSave();
  ui::UIManager::Instance().SetFocus(nullptr);
  // The safe-area box starts switched on when the window handler reports a wide game area.
  if (WindowHandler* handler = WindowHandler::Instance()) safeArea_ = handler->IsGameAreaWide();
}

EditorMain::~EditorMain() {
  // The dialog is told it is closing before it is destroyed; after it, the brush is released, then
  // the side panel.
  if (dialog_) dialog_->OnClosed();
  dialog_.reset();
  brush_.reset();
  sidePanel_.reset();
}

void EditorMain::RegisterBrush(const std::string& brushName, uint32_t hotKey,
                               BrushCreator creator) {
  // Names are compared by hash, so a second registration under the same name is dropped silently
  // and the first hot key and creator stay.
  const uint32_t key = HashName(brushName.c_str(), true);
  for (const BrushRecord& r : brushes_) {
    if (HashName(r.name.c_str(), true) == key) return;
  }
  brushes_.push_back(BrushRecord{brushName, hotKey, creator});
}

void EditorMain::SetBrush(std::unique_ptr<EditorBrush> brush) {
  // Clearing this flag means double-clicks count as presses only for brushes that ask for it. The
  // old brush is destroyed before the new one is stored, so its destructor runs while no brush is
  // current.
  doubleClickAsPress_ = false;
  brush_.reset();
  if (sidePanel_) sidePanel_->SetReceiver(brush.get());
  brush_ = std::move(brush);
}

std::unique_ptr<EditorBrush> EditorMain::CreateBrushForKey(uint32_t key) {
  // The first record with this hot key and a creator wins, and the new brush takes that record's
  // name.
  for (const BrushRecord& r : brushes_) {
    if (r.hotKey != key || !r.creator) continue;
    std::unique_ptr<EditorBrush> brush = r.creator(this);
    if (brush) brush->name = r.name;
    return brush;
  }
  return nullptr;
}

EditorPanel* EditorMain::OpenPanel(EditorBrush* receiver, const std::string& title) {
  // Only one side panel exists at a time: the old one is deleted before the new one is built and
  // shown.
  sidePanel_.reset();
  auto panel = std::make_unique<EditorPanel>(receiver, title);
  EditorPanel* raw = panel.get();
  sidePanel_ = std::move(panel);
  raw->Show(true);
  return raw;
}

EditorSelection* EditorMain::OpenSelection(EditorBrush* receiver, const std::string& title) {
  sidePanel_.reset();
  auto panel = std::make_unique<EditorSelection>(receiver, title);
  EditorSelection* raw = panel.get();
  sidePanel_ = std::move(panel);
  raw->Show(true);
  return raw;
}

void EditorMain::DropSidePanel() {
  sidePanel_.reset();
}

bool EditorMain::IsPanelShown() const {
  return sidePanel_ && sidePanel_->GetPanelWidget() && sidePanel_->GetPanelWidget()->Visible;
}

void EditorMain::SetDialog(std::unique_ptr<ChildEditor> dialog) {
  // The old dialog gets OnClosed before it is destroyed; the new one gets OnAttach and then
  // OnOpened.
  if (dialog_) {
    dialog_->OnClosed();
    dialog_.reset();
  }
  dialog_ = std::move(dialog);
  if (dialog_) {
    dialog_->OnAttach();
    dialog_->OnOpened();
  }
}

ChildEditor* EditorMain::OpenPlugin(const std::string& typeName) {
  // Whatever the factory returns replaces the current dialog, so a null result simply closes it.
  SetDialog(EditorPluginFactory::Instance().Create(typeName, this, edited_));
  return dialog_.get();
}

void EditorMain::CloseDialog(bool immediately) {
  if (!dialog_) return;
  // A non-immediate close only marks the dialog; the next Tick then finishes the close.
  if (!immediately && !dialog_->IsClosed()) {
    dialog_->MarkClosed();
    return;
  }
  dialog_->OnClosed();
  dialog_.reset();
}

std::string EditorMain::AutoSaveName(int32_t index) {
  char buffer[512];
  // Prefix "Part Grid" and index 7 give "autosave/Part Grid_007", which is lowered to
  // "autosave/part grid_007".
  std::snprintf(buffer, sizeof(buffer), "autosave/%s_%03i", GetAutoSaveState().prefix.c_str(),
                static_cast<int>(index));
  // Data paths are looked up in lower case: a snapshot written under a mixed-case prefix
  // ("Part Grid") would never be found again.
  std::string name = buffer;
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The snapshots are the user's, so they go to the user's folder, never beside the data.
  return vfs::FileSystem::Instance().GetUserFolder() + name;
}

void EditorMain::AutoSave() {
  if (!edited_) return;
  std::error_code error;
  // A folder that cannot be created is logged, but the save is still attempted.
  std::filesystem::create_directories(vfs::FileSystem::Instance().GetUserFolder() + "autosave",
                                      error);
  if (error) VLOG(MSG_ERROR, "Cannot create the autosave folder: " << error.message());
  AutoSaveState& state = GetAutoSaveState();
  const std::string name = AutoSaveName(state.index);
  if (!edited_->Save(name)) {
    VLOG(MSG_ERROR, "Autosave failed: " << name);
    return;
  }
  // Setting count to the new index drops the redo range. For example, at index 2 with count 5, a
  // new snapshot overwrites 002 and sets both to 3, so 003 and 004 can no longer be reached.
  ++state.index;
  state.count = state.index;
}

void EditorMain::Undo() {
  AutoSaveState& state = GetAutoSaveState();
  // The index points one past the newest snapshot. With snapshots 0 to 2 (index 3), the first Undo
  // reloads 002 and sets the index to 2; Undo stops at index 0.
  if (state.index < 1 || !edited_) return;
  const std::string name = AutoSaveName(state.index - 1);
  // Reset's answer is ignored. OnAfterLoad runs even when the load fails, and a failure leaves the
  // index unchanged.
  edited_->Reset();
  const bool loaded = edited_->Load(name);
  OnAfterLoad();
  if (!loaded) {
    VLOG(MSG_ERROR, "Undo cannot load " << name);
    return;
  }
  --state.index;
}

void EditorMain::Redo() {
  AutoSaveState& state = GetAutoSaveState();
  // With count 3, Redo works from index 0 or 1 and loads 001 or 002; at index 2 it stops.
  if (state.index >= state.count - 1 || !edited_) return;
  const std::string name = AutoSaveName(state.index + 1);
  edited_->Reset();
  const bool loaded = edited_->Load(name);
  OnAfterLoad();
  if (!loaded) {
    VLOG(MSG_ERROR, "Redo cannot load " << name);
    return;
  }
  ++state.index;
}

bool EditorMain::IsOverlayOn() {
  // A dialog's own overlay wins, and a dialog that hides its parent turns the overlay off;
  // otherwise the D switch counts unless a side panel is visible.
  if (dialog_) {
    if (dialog_->IsOverlayOn()) return true;
    if (dialog_->HidesParent()) return false;
  }
  if (!overlay_) return false;
  if (!sidePanel_ || !sidePanel_->GetPanelWidget()) return true;
  return !sidePanel_->GetPanelWidget()->Visible;
}

bool EditorMain::WantsDebugDraw() const {
  return overlay_ && !IsPanelShown();
}

bool EditorMain::ForwardKey(void (EditorMain::*op)(const input::KeyRecord&),
                            const input::KeyRecord& key) {
  if (!dialog_) return false;
  // The member pointer is called on the dialog, so its override runs. dialog_ is tested again
  // afterwards, so if the call left no dialog, the editor handles the event.
  if (!dialog_->IgnoresKeys()) (dialog_.get()->*op)(key);
  return dialog_ && dialog_->TakesAllInput();
}

bool EditorMain::ForwardMouse(void (EditorMain::*op)(const input::ButtonRecord&, const Vec2&),
                              const input::ButtonRecord& button, const Vec2& position) {
  if (!dialog_) return false;
  if (!dialog_->IgnoresMouse()) (dialog_.get()->*op)(button, position);
  return dialog_ && dialog_->TakesAllInput();
}

void EditorMain::Tick(float dt) {
  // The dialog ticks first. A dialog marked closed is finished here, and the rest of that tick is
  // skipped.
  if (dialog_) {
    dialog_->Tick(dt);
    if (dialog_->IsClosed()) {
      dialog_->OnClosed();
      dialog_.reset();
      return;
    }
    if (dialog_->BlocksParentTick()) return;
  }
  if (brush_) {
    brush_->Tick(dt);
    // brush_ is checked again after the brush's Tick. A finished brush is dropped, an autosave
    // follows if autoSaveOnFinish is set, and then the hook runs.
    if (brush_ && brush_->IsFinished()) {
      SetBrush(nullptr);
      if (autoSaveOnFinish) AutoSave();
      OnBrushFinished();
    }
  }
  if (sidePanel_) sidePanel_->Tick(dt);
}

void EditorMain::Render(const Vec2& origin, float scale) {
  if (dialog_) {
    dialog_->Render(origin, scale);
    if (dialog_->HidesParent()) return;
  }
  // A visible side panel stops all editor drawing, and viewOrigin_ and viewScale_ then keep their
  // last rendered values for snapping and GetWorldMouse.
  if (IsPanelShown()) return;
  viewOrigin_ = origin;
  viewScale_ = scale;
  RenderUnderBrush(origin, scale);
  if (brush_) brush_->Render(origin, scale);
  if (helpShown_) {
    if (brush_) {
      FontManager::Instance().DrawTextF(Vec2(0.5f, 0.1f), "%s", brush_->infoText.c_str());
    } else {
      FontManager::Instance().DrawTextF(Vec2(0.01f, 0.1f), "%s", helpText.c_str());
    }
  }
  if (safeArea_) {
    if (WindowHandler* handler = WindowHandler::Instance()) {
      float x0 = 0.0f, y0 = 0.0f, x1 = 1.0f, y1 = 1.0f;
      handler->GetViewRect(&x0, &y0, &x1, &y1, !handler->fullScreen);
      dd::DebugDraw::Instance().AddBox2D(Vec2(x0, y0), Vec2(x1, y1), kSafeAreaColour);
    }
  }
  RenderOverlay(origin, scale);
}

void EditorMain::OnKeyDown(const input::KeyRecord& key) {
  // A key goes in this order: the text-edit guard, the brush's consuming OnKeyDown, the dialog,
  // the OnKey hook, Ctrl+X and Ctrl+Z, the built-in keys, and then the hot keys.
  if (TextIsBeingEdited()) return;
  if (brush_ && brush_->OnKeyDown(key)) return;
  if (ForwardKey(&EditorMain::OnKeyDown, key)) return;
  if (OnKey(key)) return;
  // Undo and redo work only with no brush; Ctrl+X redoes and Ctrl+Z undoes.
  if (!brush_ && IsCtrlDown() && (key.code == 'X' || key.code == 'Z')) {
    if (key.code == 'X') {
      Redo();
    } else {
      Undo();
    }
    return;
  }
  switch (key.code) {
    case kEdVkReturn:
      if (brush_) brush_->OnEnterKey();
      break;
    case kEdVkShift:
      if (brush_) brush_->OnShiftKey();
      break;
    case kEdVkControl:
      if (brush_) brush_->OnCtrlKey();
      break;
    case kEdVkSpace:
      // Space releases the panel and brush directly rather than through SetBrush, so
      // doubleClickAsPress_ keeps its value.
      sidePanel_.reset();
      brush_.reset();
      if (autoSaveOnFinish) AutoSave();
      break;
    case 'D':
      overlay_ = !overlay_;
      break;
    case 'G':
      // Ctrl+G toggles the safe-area box; G alone toggles grid snapping.
      if (IsCtrlDown()) {
        safeArea_ = !safeArea_;
      } else {
        snap_ = !snap_;
      }
      break;
    case 'H':
      helpShown_ = !helpShown_;
      break;
    case 'U':
      ui::UIManager::Instance().visible = !ui::UIManager::Instance().visible;
      break;
    case 'V':
      if (sidePanel_) sidePanel_->ToggleVisible();
      break;
    case kEdVkF9:
      ShowSaveDialog();
      break;
    case kEdVkF10:
      ShowLoadDialog();
      break;
    default:
      // A hot key replaces the current brush; any other key goes to the current brush.
      if (std::unique_ptr<EditorBrush> made = CreateBrushForKey(key.code)) {
        SetBrush(std::move(made));
      } else if (brush_) {
        brush_->OnKeyDown(key);
      }
      break;
  }
}

void EditorMain::OnKeyHeld(const input::KeyRecord& key) {
  if (TextIsBeingEdited()) return;
  if (ForwardKey(&EditorMain::OnKeyHeld, key)) return;
  if (!brush_) return;
  // Insert and Delete scale the rate by the frame time: 0.2 × 0.016 adds 0.0032 per event. Up
  // passes -1 and Down passes 1.
  const float dt = EdFrameTime();
  switch (key.code) {
    case kEdVkLeft:
      brush_->StepHorizontal(-1);
      break;
    case kEdVkRight:
      brush_->StepHorizontal(1);
      break;
    case kEdVkUp:
      brush_->StepVertical(-1);
      break;
    case kEdVkDown:
      brush_->StepVertical(1);
      break;
    case kEdVkInsert:
      brush_->AdjustValue(kEdValueRate * dt);
      break;
    case kEdVkDelete:
      brush_->AdjustValue(-kEdValueRate * dt);
      break;
    default:
      break;
  }
}

void EditorMain::OnMouseMove(const Vec2& from, const Vec2& to) {
  mouse_ = to;
  if (snap_ && gridStep_.x != 0.0f && gridStep_.y != 0.0f) {
    // Truncation toward zero: negative world positions snap toward the grid origin.
    const float px = to.x + viewOrigin_.x;
    const float py = to.y + viewOrigin_.y;
    // With a 1000-pixel width the step is 10/1000 = 0.01. A world x of 0.237 snaps to 0.23, and
    // -0.237 snaps to -0.23.
    mouse_.x =
        std::trunc((px - gridOrigin.x) / gridStep_.x) * gridStep_.x + gridOrigin.x - viewOrigin_.x;
    mouse_.y =
        std::trunc((py - gridOrigin.y) / gridStep_.y) * gridStep_.y + gridOrigin.y - viewOrigin_.y;
  }
  if (dialog_) {
    if (!dialog_->IgnoresMouse()) dialog_->OnMouseMove(from, to);
    if (dialog_ && dialog_->TakesAllInput()) return;
  }
  // Shift-moves get the raw pointer delta, not the snapped one.
  if (brush_ && IsShiftDown()) brush_->OnShiftMove(Vec2(to.x - from.x, to.y - from.y));
}

void EditorMain::OnDoubleClick(const input::ButtonRecord& button, const Vec2& position) {
  if (ForwardMouse(&EditorMain::OnDoubleClick, button, position)) return;
  // A double-click counts as a second press until the first SetBrush, or whenever the brush asks
  // for it.
  if (doubleClickAsPress_ || (brush_ && brush_->WantsDoubleClick())) {
    OnButtonDown(button, position);
  }
}

void EditorMain::OnButtonDown(const input::ButtonRecord& button, const Vec2& position) {
  mouse_ = position;
  if (ForwardMouse(&EditorMain::OnButtonDown, button, position)) return;
  // Only a left press reaches the brush, and only while no side panel is visible.
  if (button.button == 0 && !IsPanelShown() && brush_) brush_->OnLeftDown();
}

void EditorMain::OnButtonUp(const input::ButtonRecord& button, const Vec2& position) {
  mouse_ = position;
  if (ForwardMouse(&EditorMain::OnButtonUp, button, position)) return;
  // A release over active UI is ignored once the dialog has declined it.
  if (ui::UIManager::Instance().IsPointOnActiveUI(position)) return;
  if (button.button == 1) {
    // The flag is set around this snapshot so the edited object's save can keep the brush. Taking
    // the snapshot before the release lets a single Undo restore whatever the right click deletes.
    savingBeforeRightRelease_ = true;
    AutoSave();
    savingBeforeRightRelease_ = false;
    // The brush gets the release first; if it declines, the editor's OnRightClick handles it.
    if (!brush_ || !brush_->OnRightUp(position)) OnRightClick(position);
  } else if (button.button == 0 && !IsPanelShown()) {
    if (brush_) {
      brush_->OnLeftUp();
    } else {
      // Without a brush, a left release goes to OnLeftClick.
      OnLeftClick(position);
    }
  }
}

void EditorMain::OnWheel(int step, const Vec2& position) {
  if (dialog_) {
    if (!dialog_->IgnoresMouse()) dialog_->OnWheel(step, position);
    if (dialog_ && dialog_->TakesAllInput()) return;
  }
  if (IsPanelShown()) {
    // The wheel scrolls the panel against its step; otherwise it moves the brush five horizontal
    // steps per notch.
    sidePanel_->Scroll(-step);
  } else if (brush_) {
    brush_->StepHorizontal(5 * step);
  }
}

void EditorMain::ShowSaveDialog() {
  // A dialog that handles saving takes F9 in the editor's place.
  if (dialog_ && dialog_->HandlesSaveLoad()) {
    dialog_->ShowSaveDialog();
    return;
  }
  const std::string path = SaveFileDialog(defaultExtension, "Save level File", initialFolder);
  // A path of three characters or fewer counts as cancelled: "" and "a.b" stop here, while "a.lua"
  // passes.
  if (path.size() <= kEdShortestPath || !CanSave(path) || !edited_) return;
  if (!edited_->Save(path)) {
    VLOG(MSG_ERROR, "Cannot save " << path);
    return;
  }
  OnSaved();
}

void EditorMain::ShowLoadDialog() {
  if (dialog_ && dialog_->HandlesSaveLoad()) {
    dialog_->ShowLoadDialog();
    return;
  }
  const std::string path = OpenFileDialog(defaultExtension, "Load level File", initialFolder);
  if (path.size() <= kEdShortestPath || !CanLoad(path) || !edited_) return;
  edited_->Reset();
  const bool loaded = edited_->Load(path);
  OnAfterLoad();
  if (!loaded) {
    // The snapshots stay: undo still reaches the state before this load.
    VLOG(MSG_ERROR, "Cannot load " << path);
    return;
  }
  OnLoaded();
  // After a successful load the history restarts: index and count go to 0, and the snapshot that
  // follows becomes 000 with index and count 1.
  GetAutoSaveState().index = 0;
  GetAutoSaveState().count = 0;
  AutoSave();
}

}  // namespace editor
