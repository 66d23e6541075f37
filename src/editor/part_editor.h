// The particle editor: builds and tunes one particle system in the running game, runs it at
// the middle of the screen through a spawner, shows every emitter's debug shapes and offers
// one brush per property. The editor calls an emitter a group.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "editor/editor_main.h"
#include "editor/spline_edit_brush.h"
#include "ui/ui_sprite.h"

namespace part2d {

class Part2DSystem;
class Part2DEmitter;
class PartEditor;

// Keeps a system emitting: mode 1 refills every pool each interval, the others give each
// emitter one birth per interval.
class PartSpawner {
 public:
  explicit PartSpawner(Part2DSystem* system) : system_(system) {}
  virtual ~PartSpawner() = default;
  virtual void Update(float dt);
  // 0 -> 1 (interval 2 s) -> 2 (interval 0.01 s) -> 0.
  void CycleMode();

  float clock = 0.0f;
  float interval = 0.01f;
  int32_t mode = 2;

 private:
  Part2DSystem* system_;
};

}  // namespace part2d

// The framework's edited object: saving and loading go to the open particle editor.
class PartScene : public editor::GameBase {
 public:
  // Writes the edited system when it has groups; false without an open editor (one being
  // opened counts: the framework's first snapshot comes before it is open) or when the file
  // cannot be written.
  bool Save(const std::string& fileName) override;
  // Loads through the open editor; false when it did not take the file.
  bool Load(const std::string& fileName) override;
};

namespace part2d {

namespace detail {
// Built before the framework editor, whose constructor already autosaves through the scene:
// from here until the particle editor is open, it counts as opening.
struct PartEditorSceneHolder {
  PartEditorSceneHolder();
  PartScene scene;
};
}  // namespace detail

class PartEditor : private detail::PartEditorSceneHolder, public editor::EditorMain {
 public:
  static const char* const kHelp;
  static constexpr float kGroupPickPixels = 20.0f;

  // Edits the given system, or a new empty one.
  explicit PartEditor(Part2DSystem* system = nullptr);
  ~PartEditor() override;

  void OnKeyDown(const input::KeyRecord& key) override;
  void Tick(float dt) override;
  void Render(const Vec2& origin, float scale) override;

  // False, the editor unchanged, when the file does not load or has no groups.
  bool LoadFile(const std::string& fileName);
  // The hit box of group i (centre +- half-extent); false for a bad index.
  bool GetGroupBox(int32_t index, Vec2* min, Vec2* max) const;
  // The first group whose box holds the point, -1 for none.
  int32_t FindGroupAt(const Vec2& point) const;
  // System position plus the selected group's Offset.
  Vec2 GetBasePoint() const;

  Part2DSystem* GetSystem() const { return system_; }
  PartSpawner* GetSpawner() const { return spawner_.get(); }
  Part2DEmitter* GetSelected() const { return selected_; }
  void SetSelected(Part2DEmitter* group) { selected_ = group; }
  bool IsCentring() const { return centring_; }

  // The one open particle editor, or none.
  static PartEditor* GetOpen();

 private:
  void Adopt(std::unique_ptr<Part2DSystem> system);

  std::unique_ptr<Part2DSystem> owned_;
  Part2DSystem* system_ = nullptr;
  std::unique_ptr<PartSpawner> spawner_;
  Part2DEmitter* selected_ = nullptr;
  bool centring_ = false;
};

}  // namespace part2d

// Brushes of the particle editor.
class PartEditorBrush : public editor::EditorBrush {
 public:
  explicit PartEditorBrush(editor::EditorMain* owner) : EditorBrush(owner) {}

 protected:
  part2d::PartEditor* Editor() const { return static_cast<part2d::PartEditor*>(editor); }
  part2d::Part2DEmitter* Group() const { return Editor()->GetSelected(); }
};

class GroupBrush : public PartEditorBrush {
 public:
  explicit GroupBrush(editor::EditorMain* owner);
  void Render(const Vec2& /*origin*/, float /*scale*/) override {}
  void Tick(float dt) override;
  void OnLeftUp() override;
  bool OnRightUp(const Vec2& position) override;
  float count = 100.0f;
};

class SpriteSelectBrush : public PartEditorBrush {
 public:
  explicit SpriteSelectBrush(editor::EditorMain* owner) : PartEditorBrush(owner) {}
  void Render(const Vec2& /*origin*/, float /*scale*/) override {}
  void OnPanelSelect(const std::string& entry) override;
};

// N nodes from the base point; each click fixes the current one.
class Force2Brush : public PartEditorBrush {
 public:
  Force2Brush(editor::EditorMain* owner, int32_t nodes, const char* info);
  void Tick(float dt) override;
  void OnLeftUp() override;
  bool OnRightUp(const Vec2& position) override;
  void Render(const Vec2& origin, float scale) override;

  int32_t GetCurrent() const { return current_; }
  const std::vector<Vec2>& GetNodes() const { return nodes_; }

 protected:
  virtual void Apply() = 0;
  virtual std::string Label(int32_t /*node*/) const { return std::string(); }

  int32_t count_;
  int32_t current_ = 0;
  std::vector<Vec2> nodes_;
};

class InitialForceBrush : public Force2Brush {
 public:
  explicit InitialForceBrush(editor::EditorMain* owner);

 protected:
  void Apply() override;
};

class LifespanBrush : public Force2Brush {
 public:
  explicit LifespanBrush(editor::EditorMain* owner);

 protected:
  void Apply() override;
  std::string Label(int32_t node) const override;
};

class GravityBrush : public Force2Brush {
 public:
  explicit GravityBrush(editor::EditorMain* owner);

 protected:
  void Apply() override;
  std::string Label(int32_t) const override { return "gravity"; }
};

class StretchPartBrush : public Force2Brush {
 public:
  explicit StretchPartBrush(editor::EditorMain* owner);
  bool OnRightUp(const Vec2& position) override;

 protected:
  void Apply() override;
  std::string Label(int32_t) const override { return "Stretch force"; }
};

// Four size nodes, each measured from a fixed anchor on the screen.
class Box2Brush : public PartEditorBrush {
 public:
  Box2Brush(editor::EditorMain* owner, int32_t nodes, const char* info);
  static Vec2 Anchor(int32_t node);
  void Tick(float dt) override;
  void OnLeftUp() override;
  bool OnRightUp(const Vec2& position) override;
  void Render(const Vec2& origin, float scale) override;

  int32_t GetCurrent() const { return current_; }
  const std::vector<Vec2>& GetNodes() const { return nodes_; }

 protected:
  virtual void Apply() = 0;
  int32_t count_;
  int32_t current_ = 0;
  std::vector<Vec2> nodes_;
};

class ParticleSizeBrush : public Box2Brush {
 public:
  explicit ParticleSizeBrush(editor::EditorMain* owner);

 protected:
  void Apply() override;
};

class ColorRampBrush : public editor::ColorPickerBrush {
 public:
  explicit ColorRampBrush(editor::EditorMain* owner);
  void OnColorChanged(float r, float g, float b, float a) override;
  void OnColorChosen(float r, float g, float b, float a) override;
  bool OnRightUp(const Vec2& position) override;
  void Render(const Vec2& origin, float scale) override;
  void ApplyRamp();

  std::vector<math::Vec4> ramp;

 private:
  part2d::Part2DEmitter* Group() const;
};
