// The in-game editor of one background scene: brushes by number and letter keys place
// decals, particle systems, bipeds and soft bodies, paint tiles, draw spline paths, set
// waypoints and save a rectangle of the scene as a prefab; F9 and F10 save and load the scene
// and its autosaves give undo. The scene attaches it with the editor key while the cheat flag
// is set (see OpenBackgroundEditor).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "background/bg_scene.h"
#include "editor/editor_main.h"
#include "ui/ui_sprite.h"

namespace background {

// The scene as the framework saves, loads and resets it; its reset does nothing.
class BGSceneDocument : public editor::GameBase {
 public:
  explicit BGSceneDocument(BGScene* scene) : scene_(scene) {}
  bool Save(const std::string& fileName) override;
  bool Load(const std::string& fileName) override;

 private:
  BGScene* scene_;
};

namespace detail {
// Built before the framework editor, whose constructor takes the first autosave.
struct BGEditorDocumentHolder {
  explicit BGEditorDocumentHolder(BGScene* scene) : document(scene) {}
  BGSceneDocument document;
};
}  // namespace detail

class BGEditor : private detail::BGEditorDocumentHolder,
                 public editor::EditorMain,
                 public BGSceneEditor {
 public:
  static constexpr const char* kHelp =
      "Editor Help [H]:\t\t\t\t\t\t\n(1) : Edit Decals\t\t\t\t\t\t\n(2) : Edit Background "
      "Tiles\t\t\t\n(3) : Edit Particles\t\t\t\t\t\n(4) : Edit BG animations\t\t\t\t\n(5) : "
      "\tEdit spline\t\t\t\t\t\t\n(6) : Edit Softbody Objects\t\t\t\n(W) : Edit "
      "Waypoint\t\t\t\t\t\n(U) : Toggle UI off\t\t\t\t\t\n(H) : Toggle Help text off\t\t\t\n(G) "
      ": Toggle Snap To Grid on/off\t\t\n(D) : Toggle Debug Draw on/off\t\t\n(F7) : Store "
      "prefab\t\t\t\t\t\n(F8) : Load Background\t\t\t\t\t\n(F9) : Save\t\t\t\t\t\t\t\n(F10) : "
      "Load\t\t\t\t\t\t\t\n";
  static constexpr float kPathPickDistance = 0.0125f;

  explicit BGEditor(BGScene* scene);
  ~BGEditor() override;

  // Both bases' operations of the same name meet here.
  void Tick(float dt) override { EditorMain::Tick(dt); }
  void Render(const Vec2& camera, float zoom) override { EditorMain::Render(camera, zoom); }
  bool WantsDebugDraw() const override { return EditorMain::WantsDebugDraw(); }
  bool IsPanelShown() const override { return EditorMain::IsPanelShown(); }
  // Saving drops the brush, so that the element it holds is not written; but the snapshot
  // taken just before a right-button release keeps it, or the release (which deletes what is
  // under the pointer) would never reach the brush. The scene leaves the held element out.
  void DropBrush() override {
    if (!savingBeforeRightRelease_) SetBrush(nullptr);
  }
  // The answer: a dialog that takes all input took it; else, with the side panel hidden, a
  // left button goes to the brush (taken when there is one) and a right release to the
  // brush or the delete at point (always taken).
  bool TakeButtonDown(const input::ButtonRecord& button, const Vec2& position) override {
    const bool taken = TakesButton(button, false);
    EditorMain::OnButtonDown(button, position);
    return taken;
  }
  bool TakeButtonUp(const input::ButtonRecord& button, const Vec2& position) override {
    const bool taken = TakesButton(button, true);
    EditorMain::OnButtonUp(button, position);
    return taken;
  }
  void OnMouseMove(const Vec2& from, const Vec2& to) override { EditorMain::OnMouseMove(from, to); }
  void OnWheel(int step, const Vec2& position) override { EditorMain::OnWheel(step, position); }
  void OnKeyDown(const input::KeyRecord& key) override { EditorMain::OnKeyDown(key); }
  void OnKeyHeld(const input::KeyRecord& key) override { EditorMain::OnKeyHeld(key); }

  // A finished spline becomes a scene path with a new ID.
  void AddSpline(const math::SplineCache2D& spline) override;
  // Delete at point: an element, else a path takes the click without deleting, else a
  // waypoint.
  bool OnRightClick(const Vec2& position) override;

  BGScene* GetScene() const { return scene_; }
  // The scene point under a screen point, with the view of the last render.
  Vec2 ToScene(const Vec2& screen) const;

 private:
  bool TakesButton(const input::ButtonRecord& button, bool release) const;

  BGScene* scene_;
};

// The common part of the brushes that place one element of a kind.
class ElementBrush : public editor::EditorBrush {
 public:
  explicit ElementBrush(BGEditor* owner);
  // Takes the held element out of the scene.
  ~ElementBrush() override;

  void Render(const Vec2& camera, float zoom) override;
  void OnLeftUp() override { Click(); }
  void OnEnterKey() override { Click(); }
  bool OnRightUp(const Vec2& position) override;
  // Up lifts the layer by one, Down lowers it.
  void StepVertical(int direction) override;
  void StepHorizontal(int direction) override;
  void OnPanelSelect(const std::string& entry) override;

  virtual void FollowPosition(const Vec2& position);
  virtual void Resort();
  virtual void MakeElement(const std::string& resourceName);
  virtual void HoldElement(std::unique_ptr<BGElement> element);
  virtual bool SetsMotionWhileDragging() { return false; }
  virtual bool NeedsMotionDrag() { return false; }

  void Click();
  BGElement* GetHeld() const { return held_; }
  bool IsDragging() const { return dragging_; }
  float GetLayer() const { return layer_; }
  float GetRotation() const { return rotation_; }
  const std::string& GetResource() const { return resource_; }

 protected:
  virtual std::unique_ptr<BGElement> NewElement() = 0;
  BGScene* Scene() const;
  Vec2 SceneMouse();

  BGElement* held_ = nullptr;
  float rotation_ = 0.0f;
  float layer_ = 1.0f;
  Vec2 lastPosition_{0.0f, 0.0f};
  Vec2 dragStart_{0.0f, 0.0f};
  Vec2 dragVector_{0.0f, 0.0f};
  bool dragging_ = false;
  std::string resource_;
};

class DecalBrush : public ElementBrush {
 public:
  explicit DecalBrush(BGEditor* owner);
  void OnShiftKey() override;
  void OnCtrlKey() override;
  void OnShiftMove(const Vec2& delta) override;
  void AdjustValue(float delta) override;
  bool SetsMotionWhileDragging() override { return decalType_ != 1; }
  bool NeedsMotionDrag() override { return decalType_ >= 1 && decalType_ <= 4; }
  void MakeElement(const std::string& resourceName) override;
  int32_t GetDecalType() const { return decalType_; }

 protected:
  std::unique_ptr<BGElement> NewElement() override;

 private:
  void UpdateInfo();
  int32_t decalType_ = 0;
  bool additive_ = false;
};

class PartBrush : public ElementBrush {
 public:
  explicit PartBrush(BGEditor* owner) : ElementBrush(owner) { MakeElement(""); }
  void OnShiftMove(const Vec2& delta) override;

 protected:
  std::unique_ptr<BGElement> NewElement() override;
};

class SoftbodyBrush : public ElementBrush {
 public:
  explicit SoftbodyBrush(BGEditor* owner);
  void OnShiftKey() override;
  void OnShiftMove(const Vec2& delta) override;
  void AdjustValue(float delta) override;

 protected:
  std::unique_ptr<BGElement> NewElement() override;

 private:
  bool additive_ = false;
};

class BipedBrush : public ElementBrush {
 public:
  explicit BipedBrush(BGEditor* owner);
  void OnCtrlKey() override;

 protected:
  std::unique_ptr<BGElement> NewElement() override;
};

class BackgroundBrush : public editor::EditorBrush {
 public:
  explicit BackgroundBrush(BGEditor* owner);
  void Render(const Vec2& camera, float zoom) override;
  void OnLeftUp() override;
  bool OnRightUp(const Vec2& position) override;
  void StepHorizontal(int direction) override;
  void OnCtrlKey() override;
  void OnPanelSelect(const std::string& entry) override;

  int32_t GetOrientation() const { return orientation_; }
  bool IsReplaceAll() const { return replaceAll_; }

 private:
  bool CellUnderMouse(int32_t* column, int32_t* row);
  BGScene* Scene() const;
  ui::UISprite preview_;
  int32_t orientation_ = 0;
  bool replaceAll_ = false;
  std::string resource_;
};

class WayPointBrush : public editor::EditorBrush {
 public:
  explicit WayPointBrush(BGEditor* owner) : EditorBrush(owner) {}
  void Render(const Vec2& camera, float zoom) override;
  void OnLeftUp() override;
  bool OnRightUp(const Vec2& position) override;
};

class PrefabSaveBrush : public editor::EditorBrush {
 public:
  explicit PrefabSaveBrush(BGEditor* owner) : EditorBrush(owner) {}
  void Render(const Vec2& camera, float zoom) override;
  void OnLeftUp() override;

 private:
  Vec2 second_{0.0f, 0.0f};
  Vec2 first_{0.0f, 0.0f};
  bool firstSet_ = false;
};

// A new editor for the scene, with the brushes of the registered custom components; what the
// application opens when a scene's editor key is pressed while the cheat flag is set.
std::unique_ptr<BGSceneEditor> OpenBackgroundEditor(BGScene* scene);

}  // namespace background
