// The in-game editor of one puzzle: creates objects of the four kinds, draws paths, builds
// volumes out of rectangles, assigns volumes to objects as correct or optional targets,
// sets pivot points, rotations and snap angles, and picks each object's visual and state
// images. Number keys 1 to 7 choose the brushes; a click on an object moves it.
#pragma once

#include <cstdint>
#include <string>

#include "editor/editor_main.h"
#include "editor/spline_edit_brush.h"

class PuzzleSystem;
class PuzObjectBase;
class PuzVolume;

class PuzzleEditor : public editor::ChildEditor {
 public:
  static constexpr uint32_t kCloseKey = 0x73;  // F4
  static constexpr const char* kPuzzleHelp =
      "Editor Help [H]:\t\t\t\t\t\t\n(1) : Create object\t\t\t\t\t\n(2) : Create "
      "paths\t\t\t\t\t\t\n"
      "(3) : Create and edit volumes\t\t\t\n\t\t\t\t\t\t\t\t\t\t\n(4) : assign volumes\t\t\t\t\t\n"
      "(5) : Set pivot point on object\t\t\n(6) : Set initial rotation of object\t\n"
      "(7) : Set Animations\t\t\t\t\t\n\t\t\t\t\t\t\t\t\t\t\n"
      "(F4) : Shutdown                        \n(F9) : Save\t\t\t\t\t\t\t\n"
      "(F10) : Load\t\t\t\t\t\t\t\n";

  // owner: the hosting editor, or null when the puzzle opens it.
  PuzzleEditor(editor::EditorMain* owner, PuzzleSystem* puzzle);
  ~PuzzleEditor() override;

  // The framework's handling first; then a click on an object starts the move brush, one
  // on a volume the volume brush.
  void OnButtonDown(const input::ButtonRecord& button, const Vec2& position) override;
  // A spline brush going away with two points or more: a new path.
  void AddSpline(const math::SplineCache2D& spline) override;
  // The delete request: marks the object under the point deleted (no brush active).
  bool OnRightClick(const Vec2& position) override;
  // The editor's key hook: OnKeyHook.
  bool OnKey(const input::KeyRecord& key) override { return OnKeyHook(key); }
  // F4 asks the host to close the editor.
  bool OnKeyHook(const input::KeyRecord& key);
  bool BlocksParentTick() override { return true; }
  bool HidesParent() override { return true; }
  bool TakesAllInput() override { return true; }
  bool HandlesSaveLoad() override { return true; }

  PuzzleSystem* GetPuzzle() const { return puzzle_; }
  // Edits another puzzle from now on (drop the brush first: brushes keep their puzzle).
  void SetPuzzle(PuzzleSystem* puzzle);
  // The first object, in list order, hit at the point in puzzle space.
  PuzObjectBase* ObjectAt(const Vec2& point) const;
  PuzVolume* VolumeAt(const Vec2& point) const;

 private:
  PuzzleSystem* puzzle_ = nullptr;
};

// The base of the puzzle brushes: the edited puzzle and the cursor in puzzle space.
class PuzBrushBase : public editor::EditorBrush {
 public:
  explicit PuzBrushBase(editor::EditorMain* owner);
  PuzzleSystem* Puzzle() const { return puzzle_; }
  // The cursor in puzzle space (the editor's mouse through the puzzle's last view).
  Vec2 Cursor() const;
  PuzObjectBase* ObjectUnderCursor() const;
  PuzVolume* VolumeUnderCursor() const;
  void DrawVolumes(const Vec2& offset, float scale) const;
  void DrawPaths(const Vec2& offset, float scale) const;

 private:
  PuzzleSystem* puzzle_ = nullptr;
};

// Made by a click on an object: the object follows the cursor until the next click.
class PuzMoveBrush : public PuzBrushBase {
 public:
  static constexpr const char* kHelp = "Select an Object using the LMB. \n";
  PuzMoveBrush(editor::EditorMain* owner, PuzObjectBase* object);
  void Tick(float dt) override;
  void Render(const Vec2& origin, float scale) override;
  void OnLeftDown() override;
  PuzObjectBase* selected = nullptr;
};

class PuzCreateObjectBrush : public PuzBrushBase {
 public:
  explicit PuzCreateObjectBrush(editor::EditorMain* owner);
  void Tick(float dt) override;
  void Render(const Vec2& origin, float scale) override;
  void OnLeftDown() override;
  void OnPanelSelect(const std::string& entry) override;
  PuzObjectBase* placing = nullptr;
};

class PuzCreatePathBrush : public SplineEditBrush {
 public:
  explicit PuzCreatePathBrush(editor::EditorMain* owner) : SplineEditBrush(owner) {}
  void Render(const Vec2& origin, float scale) override;
  bool OnRightUp(const Vec2& position) override;
};

class PuzzleVolumeBrush : public PuzBrushBase {
 public:
  static constexpr const char* kHelp =
      "Volume creator and editor\nLMB to select volume for edit\nLMB click-drag to add a "
      "sub-volume \nRMB to delete a sub-volume\t\t\nCTRL+LMB to create a new volume\t\n"
      "Arrows to resize selected volume\nCTRL+Arrows to move selected volume\nSpace to exit "
      "volume creator\n";
  static constexpr float kMinDrag = 0.01f;
  static constexpr float kStep = 0.0001f;

  explicit PuzzleVolumeBrush(editor::EditorMain* owner, PuzVolume* volume = nullptr);
  void Render(const Vec2& origin, float scale) override;
  void OnLeftDown() override;
  void OnLeftUp() override;
  bool OnRightUp(const Vec2& position) override;
  void StepHorizontal(int direction) override;
  void StepVertical(int direction) override;

  bool dragging = false;
  Vec2 dragStart{0.0f, 0.0f};
  PuzVolume* selected = nullptr;

 private:
  void Step(const Vec2& delta);
};

class PuzAssignVolumesBrush : public PuzBrushBase {
 public:
  static constexpr const char* kHelpSelect =
      "Assigning target volumes to Objects: \nSelect an Object using the LMB. \n";
  static constexpr const char* kHelpAssign =
      "Assigning target volumes to Objects: \nLMB to add an optional volume to the currently "
      "selected object \nCTRL+LMB to add a correct volume to the currently selected object \n"
      "RMB to remove a volume from the currently selected object\n";

  explicit PuzAssignVolumesBrush(editor::EditorMain* owner);
  void Render(const Vec2& origin, float scale) override;
  void OnLeftDown() override;
  bool OnRightUp(const Vec2& position) override;
  PuzObjectBase* selected = nullptr;
};

class PuzObjectPivotBrush : public PuzBrushBase {
 public:
  static constexpr const char* kHelp =
      "Select an Object using the LMB. \nUse Up/Down and Left/Right to adjust the pivot-point "
      "of it\nUse Ctrl to center pivot\n";
  explicit PuzObjectPivotBrush(editor::EditorMain* owner);
  void Render(const Vec2& origin, float scale) override;
  void OnLeftDown() override;
  void OnCtrlKey() override;
  void StepHorizontal(int direction) override;
  void StepVertical(int direction) override;
  PuzObjectBase* selected = nullptr;
};

class PuzSetRotationBrush : public PuzBrushBase {
 public:
  explicit PuzSetRotationBrush(editor::EditorMain* owner);
  void Render(const Vec2& origin, float scale) override;
  void OnLeftDown() override;
  void OnCtrlKey() override;
  void StepHorizontal(int direction) override;
  void StepVertical(int direction) override;
  void RebuildHelp();

  PuzObjectBase* selected = nullptr;
  bool editingInitial = true;
  float snapAngle = 0.0f;
  float angle = 0.0f;
  bool isPivot = false;

 private:
  void TurnTo(float degrees);
};

class PuzSetImageBrush : public PuzBrushBase {
 public:
  explicit PuzSetImageBrush(editor::EditorMain* owner);
  void Render(const Vec2& origin, float scale) override;
  void OnLeftDown() override;
  void OnShiftKey() override;
  void OnCtrlKey() override;
  void OnEnterKey() override;
  void OnPanelSelect(const std::string& entry) override;
  void RebuildHelp();

  // The state being edited, shared by every image brush (0..5).
  static int32_t& EditedState();

  PuzObjectBase* selected = nullptr;
};
