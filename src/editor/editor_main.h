// The frame every in-game editor shares: an edited object, one current brush chosen by hot
// key, an optional child editor shown as a modal dialog, an optional side panel, help text,
// grid snapping, the view origin and scale of the last render, save and load dialogs, and
// undo and redo over numbered autosave files. The editor listens to nothing itself: its host
// forwards ticks, drawing, keys and mouse events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "core/named_set.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"

namespace math {
class SplineCache2D;
}

namespace editor {

class EditorMain;
class EditorSidePanel;
class EditorSelection;
class EditorPanel;

// What an editor saves, loads and autosaves. Both file operations answer whether the file
// was written or read.
class GameBase {
 public:
  virtual ~GameBase() = default;
  virtual bool Save(const std::string& fileName) = 0;
  virtual bool Load(const std::string& fileName) = 0;
  // Called before every load.
  virtual bool Reset() { return true; }
  virtual const char* GetTypeName() const { return "gamebase"; }
};

// One tool of an editor.
class EditorBrush {
 public:
  explicit EditorBrush(EditorMain* owner) : editor(owner) {}
  virtual ~EditorBrush() = default;
  EditorBrush(const EditorBrush&) = delete;
  EditorBrush& operator=(const EditorBrush&) = delete;

  virtual void Render(const Vec2& origin, float scale) = 0;
  virtual void Tick(float /*dt*/) {}
  virtual void OnLeftDown() {}
  virtual void OnLeftUp() {}
  // True when the brush took the click.
  virtual bool OnRightUp(const Vec2& /*position*/) { return false; }
  virtual void StepVertical(int /*direction*/) {}
  virtual void OnCtrlKey() {}
  virtual void OnShiftKey() {}
  virtual void OnEnterKey() {}
  // True consumes the key before the editor's own keys.
  virtual bool OnKeyDown(const input::KeyRecord& /*key*/) { return false; }
  virtual bool WantsDoubleClick() { return false; }
  virtual void OnShiftMove(const Vec2& /*delta*/) {}
  virtual void StepRotation(int direction) { StepHorizontal(direction); }
  virtual void OnBrushEvent(int /*event*/) {}
  virtual void StepHorizontal(int /*direction*/) {}
  // value += delta, kept within 0..1.
  virtual void AdjustValue(float delta);
  virtual int GetMode() { return 0; }
  virtual bool IsFinished() { return finished; }
  // Queues the info text at (0.01, 0.5).
  virtual void DrawInfo();
  virtual Vec2 GetViewOrigin();
  // The editor's mouse in world units: mouse / view scale + view origin.
  virtual Vec2 GetWorldMouse();
  virtual void OnPanelSelect(const std::string& /*entry*/) {}

  float GetViewScale() const;
  EditorMain* GetEditor() const { return editor; }

  EditorMain* editor = nullptr;
  std::string name;
  uint32_t word = 0;
  float value = 1.0f;
  bool finished = false;
  std::string infoText;
};

using BrushCreator = std::unique_ptr<EditorBrush> (*)(EditorMain* editor);

struct BrushRecord {
  std::string name;
  uint32_t hotKey = 0;
  BrushCreator creator = nullptr;
};

class ChildEditor;

class EditorMain {
 public:
  static constexpr const char* kHelpText =
      "Editor Help [H]:\t\t\t\t\t\t\n(F9): Save\t\t\t\t\t\t\t\t\n(F10): Load\t\t\t\t\t\t\t\n";
  static constexpr float kGridPixels = 10.0f;
  static constexpr uint32_t kSafeAreaColour = 0xC80000FF;

  // The autosave prefix becomes the given one before the first autosave, so that the
  // snapshot taken here is found by the concrete editor's undo.
  explicit EditorMain(GameBase* edited, const std::string& autosavePrefix = "auto");
  virtual ~EditorMain();
  EditorMain(const EditorMain&) = delete;
  EditorMain& operator=(const EditorMain&) = delete;

  virtual void Tick(float dt);
  virtual void Render(const Vec2& origin, float scale);
  virtual void OnKeyDown(const input::KeyRecord& key);
  virtual void OnKeyHeld(const input::KeyRecord& key);
  virtual void OnMouseMove(const Vec2& from, const Vec2& to);
  virtual void OnDoubleClick(const input::ButtonRecord& button, const Vec2& position);
  virtual void OnButtonDown(const input::ButtonRecord& button, const Vec2& position);
  virtual void OnButtonUp(const input::ButtonRecord& button, const Vec2& position);
  virtual void OnButtonHeld(const input::ButtonRecord& /*button*/, const Vec2& /*position*/) {}
  virtual void OnButtonRepeat(const input::ButtonRecord& /*button*/, const Vec2& /*position*/) {}
  virtual void OnWheel(int step, const Vec2& position);
  virtual void OnOpened() {}
  virtual void OnClosed() {}
  virtual void OnBrushFinished() {}
  virtual void ShowSaveDialog();
  virtual void ShowLoadDialog();
  // A spline brush hands over its spline (two points or more) when it is deleted.
  virtual void AddSpline(const math::SplineCache2D& /*spline*/) {}
  virtual bool IsEditing() { return true; }
  virtual bool CanSave(const std::string& /*path*/) { return true; }
  virtual bool CanLoad(const std::string& /*path*/) { return true; }
  virtual void OnSaved() {}
  virtual void OnLoaded() {}
  // After every load of the edited object (undo, redo, the load dialog), whether or not it
  // succeeded: an editor that points into the object finds its place again here.
  virtual void OnAfterLoad() {}
  virtual bool OnRightClick(const Vec2& /*position*/) { return false; }
  virtual bool OnLeftClick(const Vec2& /*position*/) { return false; }
  virtual bool OnKey(const input::KeyRecord& /*key*/) { return false; }
  virtual void RenderUnderBrush(const Vec2& /*origin*/, float /*scale*/) {}
  virtual void RenderOverlay(const Vec2& /*origin*/, float /*scale*/) {}

  // A name registered already keeps its first record.
  void RegisterBrush(const std::string& brushName, uint32_t hotKey, BrushCreator creator);
  void SetBrush(std::unique_ptr<EditorBrush> brush);
  std::unique_ptr<EditorBrush> CreateBrushForKey(uint32_t key);
  EditorBrush* GetBrush() const { return brush_.get(); }
  const std::vector<BrushRecord>& GetBrushRecords() const { return brushes_; }

  EditorPanel* OpenPanel(EditorBrush* receiver, const std::string& title);
  EditorSelection* OpenSelection(EditorBrush* receiver, const std::string& title);
  EditorSidePanel* GetSidePanel() const { return sidePanel_.get(); }
  // Deletes the side panel (Space does this).
  void DropSidePanel();
  // Whether the side panel's widget is visible.
  bool IsPanelShown() const;

  void SetDialog(std::unique_ptr<ChildEditor> dialog);
  ChildEditor* OpenPlugin(const std::string& typeName);
  void CloseDialog(bool immediately);
  ChildEditor* GetDialog() const { return dialog_.get(); }

  // A snapshot of the edited object under the current index. A save that fails is
  // reported and leaves index and count as they were.
  void AutoSave();
  void Undo();
  void Redo();
  // The user folder (vfs::FileSystem::GetUserFolder) + "autosave/<prefix>_<index, three
  // digits>", the part after the folder in lower case.
  static std::string AutoSaveName(int32_t index);

  bool IsOverlayOn();
  // The overlay switch on and no side panel showing.
  bool WantsDebugDraw() const;

  GameBase* GetEdited() const { return edited_; }
  const Vec2& GetMouse() const { return mouse_; }
  const Vec2& GetViewOrigin() const { return viewOrigin_; }
  float GetViewScale() const { return viewScale_; }
  bool IsSnapping() const { return snap_; }
  bool IsHelpShown() const { return helpShown_; }
  bool IsDoubleClickPress() const { return doubleClickAsPress_; }
  bool IsSafeAreaShown() const { return safeArea_; }
  const Vec2& GetGridStep() const { return gridStep_; }

  std::string helpText = kHelpText;
  std::string defaultExtension = "lua";
  std::string initialFolder;
  bool autoSaveOnFinish = false;
  Vec2 gridOrigin{0.0f, 0.0f};

 protected:
  // Dialog forwarding: true when the dialog takes all input (the editor then stops).
  bool ForwardKey(void (EditorMain::*op)(const input::KeyRecord&), const input::KeyRecord& key);
  bool ForwardMouse(void (EditorMain::*op)(const input::ButtonRecord&, const Vec2&),
                    const input::ButtonRecord& button, const Vec2& position);

  std::unique_ptr<EditorBrush> brush_;
  // The autosave that comes before a right-button release is running: the release goes to
  // the brush afterwards, so an edited object that drops the brush when it saves keeps it.
  bool savingBeforeRightRelease_ = false;
  GameBase* edited_ = nullptr;
  std::unique_ptr<ChildEditor> dialog_;
  Vec2 mouse_{0.0f, 0.0f};
  bool snap_ = false;
  Vec2 gridStep_;
  bool helpShown_ = true;
  bool doubleClickAsPress_ = true;
  bool overlay_ = true;
  bool safeArea_ = false;
  std::unique_ptr<EditorSidePanel> sidePanel_;
  Vec2 viewOrigin_{0.0f, 0.0f};
  float viewScale_ = 1.0f;
  std::vector<BrushRecord> brushes_;
};

// An editor another editor opens as its modal dialog.
class ChildEditor : public EditorMain {
 public:
  ChildEditor(EditorMain* owner, GameBase* edited, const std::string& autosavePrefix = "auto")
      : EditorMain(edited, autosavePrefix), owner_(owner) {}

  virtual bool BlocksParentTick() { return false; }
  virtual bool HidesParent() { return false; }
  virtual bool TakesAllInput() { return true; }
  virtual bool HandlesSaveLoad() { return false; }
  virtual bool IgnoresMouse() { return false; }
  virtual bool IgnoresKeys() { return false; }
  virtual void OnAttach() {}

  EditorMain* GetOwner() const { return owner_; }
  bool IsClosed() const { return closed_; }
  void MarkClosed() { closed_ = true; }

 private:
  EditorMain* owner_ = nullptr;
  bool closed_ = false;
};

class EditorPluginFactory {
 public:
  using Factory = num::MetaFactory2<ChildEditor, EditorMain*, GameBase*>;
  static Factory& Instance();
};

// The keyboard's modifier state; tests put a query in its place.
bool IsShiftDown();
bool IsCtrlDown();
bool IsAltDown();
enum Modifier : uint32_t { kModShift = 1, kModCtrl = 2, kModAlt = 4 };
using ModifierQuery = uint32_t (*)();
// Null puts the system query back; returns the previous one.
ModifierQuery SetModifierQuery(ModifierQuery query);
ModifierQuery GetModifierQuery();

// The program-wide autosave state shared by all editors.
struct AutoSaveState {
  std::string prefix = "auto";
  int32_t index = 0;
  int32_t count = 0;
  bool operator==(const AutoSaveState&) const = default;
};
AutoSaveState& GetAutoSaveState();
void SetAutoSavePrefix(const std::string& prefix);

// The file dialogs of the application's game script (a plain one when there is no
// application); "" for a cancel.
std::string SaveFileDialog(const std::string& extension, const std::string& title,
                           const std::string& folder);
std::string OpenFileDialog(const std::string& extension, const std::string& title,
                           const std::string& folder);

}  // namespace editor
