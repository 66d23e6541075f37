// The scrollable, layered background of a screen. For now only what a UI state needs of it:
// the file name it was loaded from, the camera with its clamp and edge scrolling, the frame
// calls and the input calls. Tiles, elements, paths, waypoints and the editor come with the
// full scene; until then Load reads nothing and the render calls draw nothing.
#pragma once

#include <string>

#include "core/math_vector.h"
#include "platform/luaplus/luaplus.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"

namespace background {

class BGScene {
 public:
  // Screen per second, and the border width that scrolls.
  static constexpr float kEdgeScrollSpeed = 0.8f;
  static constexpr float kEdgeScrollBorder = 0.02f;

  BGScene() = default;
  virtual ~BGScene() = default;
  BGScene(const BGScene&) = delete;
  BGScene& operator=(const BGScene&) = delete;

  // Remembers the file name; true when the file exists. Its table is not read yet.
  virtual bool Load(const std::string& fileName);
  const std::string& GetFileName() const { return fileName_; }

  // Story pages' stage: empties the scene (the file name and the single picture); gives
  // back what it loaded (nothing yet).
  void Clear();
  void UnloadResources() {}
  // The scene becomes one picture of that name.
  void SetBackgroundImage(const std::string& imageName) { backgroundImage_ = imageName; }
  const std::string& GetBackgroundImage() const { return backgroundImage_; }
  // Reads the scene from the table `BGScene` of a script that ran; false without it.
  bool LoadFromScript(LuaPlus::LuaState* state);

  // Re-clamps the camera (nothing else to animate yet).
  void Tick(float dt);
  // Moves the camera at kEdgeScrollSpeed while the mouse is within kEdgeScrollBorder of a
  // screen edge; a corner moves it vertically only. Always true.
  bool EdgeScroll(const Vec2& mouse, float dt);
  // Clamps into [Min, Max - 1 / zoom] unless wrap or free camera is set.
  void SetCameraPosition(const Vec2& position);
  const Vec2& GetCameraPosition() const { return camera_; }

  // Store the zoom; nothing is drawn yet.
  void RenderBackground(float zoom);
  void RenderForeground(float zoom);

  // Input from the host. Button operations answer true when the point lies on an active
  // widget (the editor is then not told), else whether the editor took it: false without
  // an editor.
  virtual bool OnButtonDown(const input::ButtonRecord& button, const Vec2& position);
  virtual bool OnButtonUp(const input::ButtonRecord& button, const Vec2& position);
  virtual void OnMouseMove(const Vec2& from, const Vec2& to);
  virtual void OnWheel(int step, const Vec2& position);
  virtual void OnKeyDown(const input::KeyRecord& key);
  virtual void OnKeyHeld(const input::KeyRecord& key);

  // Whether the background editor is attached. There is no editor to attach yet: the flag
  // stands for it, so hosts can already behave as they will with one.
  bool HasEditor() const { return editorAttached_; }
  void SetEditorAttached(bool attached) { editorAttached_ = attached; }

  Vec2 cameraMin{0.0f, 0.0f};
  Vec2 cameraMax{1.0f, 1.0f};
  float zoom = 1.0f;
  // Tiles repeat and the camera is not clamped.
  bool wrap = false;
  // The camera is not clamped.
  bool freeCamera = false;

 private:
  bool OnPointerButton(const Vec2& position) const;

  Vec2 camera_{0.0f, 0.0f};
  std::string fileName_;
  std::string backgroundImage_;
  bool editorAttached_ = false;
};

}  // namespace background
