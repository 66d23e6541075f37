// The scrollable, layered background of a screen: a grid of picture tiles (or one picture),
// a back layer of elements drawn before the user interface and a front layer drawn after
// it, spline paths and numbered waypoints, and a camera clamped to the scene's bounds. It
// is read from and written as the Lua table `BGScene`.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "background/bg_draw_batch.h"
#include "background/bg_element.h"
#include "core/math_vector.h"
#include "core/spline.h"
#include "platform/luaplus/luaplus.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"
#include "ui/ui_sprite.h"

class WriteLua;

namespace background {

class BGScene;

// One cell of the tile grid.
struct BGTile {
  ui::UISprite sprite;
  std::string img;
  int32_t x = 0;
  int32_t y = 0;
  int32_t rot = 0;
};

struct BGPath {
  BGScene* scene = nullptr;
  math::SplineCache2D spline{kSampleSpacing};
  int32_t id = -1;
  static constexpr float kSampleSpacing = 0.001f;
};

struct BGWaypoint {
  Vec2 position{0.0f, 0.0f};
  int32_t id = -1;
};

using BGElementList = std::vector<std::unique_ptr<BGElement>>;

// The background editor as the scene sees it. The editor lives above this layer: the
// application opens one (ui::AppServices::OpenBackgroundEditor); the scene owns it.
class BGSceneEditor {
 public:
  virtual ~BGSceneEditor() = default;
  virtual void Tick(float dt) = 0;
  virtual void Render(const Vec2& camera, float zoom) = 0;
  // The editor's debug-draw switch on and its side panel not showing.
  virtual bool WantsDebugDraw() const = 0;
  virtual bool IsPanelShown() const = 0;
  virtual void DropBrush() = 0;
  // The button goes to the editor; the answer: whether the editor took it.
  virtual bool TakeButtonDown(const input::ButtonRecord& button, const Vec2& position) = 0;
  virtual bool TakeButtonUp(const input::ButtonRecord& button, const Vec2& position) = 0;
  virtual void OnMouseMove(const Vec2& from, const Vec2& to) = 0;
  virtual void OnWheel(int step, const Vec2& position) = 0;
  virtual void OnKeyDown(const input::KeyRecord& key) = 0;
  virtual void OnKeyHeld(const input::KeyRecord& key) = 0;
};

class BGScene {
 public:
  // Screen per second, and the border width that scrolls.
  static constexpr float kEdgeScrollSpeed = 0.8f;
  static constexpr float kEdgeScrollBorder = 0.02f;
  // A grid larger than this many tiles is refused when read.
  static constexpr int64_t kMaxTiles = 65536;
  // Waypoint IDs handed out for a negative ID: 1 up to this.
  static constexpr int32_t kLastFreeWaypointId = 254;
  // The F2 key attaches the background editor.
  static constexpr int32_t kDefaultEditorKey = 0x71;

  // Stores the current screen size as the reference size of read-time rescaling.
  BGScene();
  virtual ~BGScene();
  BGScene(const BGScene&) = delete;
  BGScene& operator=(const BGScene&) = delete;

  // Remembers the name, runs the file and reads its table `BGScene` with images. False
  // (the scene unchanged) when the script cannot be run.
  virtual bool Load(const std::string& fileName);
  const std::string& GetFileName() const { return fileName_; }
  // Reads the table `BGScene` of a script that ran; false when there is none (the scene is
  // cleared all the same).
  bool LoadFromScript(LuaPlus::LuaState* state, bool loadImages = true);
  void LoadFromTable(const LuaPlus::LuaObject& table, bool loadImages);
  // False when the file could not be written.
  virtual bool Save(const std::string& fileName);
  void WriteTables(WriteLua& writer) const;

  // Deletes the elements, paths and waypoints and releases the tiles' pictures; the grid,
  // the camera and the background image name stay.
  void Clear();
  void UnloadResources();
  // The scene becomes one picture tile of that name (no grid when it does not load).
  void SetBackgroundImage(const std::string& imageName);
  const std::string& GetBackgroundImage() const { return backgroundImage_; }
  // Detaches the editor and puts every element back to what it loaded.
  void Reset();

  void Tick(float dt);
  // Moves the camera at kEdgeScrollSpeed while the mouse is within kEdgeScrollBorder of a
  // screen edge; a corner moves it vertically only. Always true.
  bool EdgeScroll(const Vec2& mouse, float dt);
  // Clamps into [Min, Max - 1 / zoom] unless wrap or free camera is set.
  void SetCameraPosition(const Vec2& position);
  const Vec2& GetCameraPosition() const { return camera_; }

  // Tiles or picture, then the back layer.
  void RenderBackground(float zoom);
  // The front layer.
  void RenderForeground(float zoom);
  // Outlines, paths and waypoints on the debug drawer.
  void DrawDebug(const Vec2& camera, float zoom);

  // Elements: sorted into the back (Sort < 0) or front layer.
  BGElement* AddElement(std::unique_ptr<BGElement> element);
  // Takes the element out of its layer and hands it back; none when it is in neither.
  std::unique_ptr<BGElement> RemoveElement(BGElement* element);
  bool DeleteElementAt(const Vec2& point);
  const BGElementList& GetBackLayer() const { return backLayer_; }
  const BGElementList& GetFrontLayer() const { return frontLayer_; }

  // Paths: an ID of -1 becomes one above the highest so far.
  BGPath* AddPath(const math::Spline2D& spline, int32_t id);
  BGPath* FindPathAt(const Vec2& point);
  bool DeletePathAt(const Vec2& point);
  const std::vector<std::unique_ptr<BGPath>>& GetPaths() const { return paths_; }
  int32_t GetHighestPathId() const { return highestPathId_; }

  // Waypoints: a negative ID becomes the smallest free one from 1.
  BGWaypoint* AddWaypoint(const Vec2& position, int32_t id);
  BGWaypoint* FindWaypoint(int32_t id) const;
  // Within 3 screen pixels on each axis.
  BGWaypoint* FindWaypointAt(const Vec2& point) const;
  std::unique_ptr<BGWaypoint> TakeWaypointAt(const Vec2& point);
  const std::vector<std::unique_ptr<BGWaypoint>>& GetWaypoints() const { return waypoints_; }

  // Copies of the elements overlapping [a, b], moved by -b, in a new scene without a grid.
  std::unique_ptr<BGScene> MakePrefab(const Vec2& a, const Vec2& b) const;

  // Grid.
  void ResizeGrid(int32_t width, int32_t height, const Vec2& tileSize);
  void SetTile(int32_t x, int32_t y, const std::string& imageName, int32_t mode);
  void DeleteTiles();
  BGTile* GetTile(int32_t x, int32_t y) const;
  bool HasGrid() const { return !tiles_.empty(); }
  int32_t GetGridWidth() const { return gridWidth_; }
  int32_t GetGridHeight() const { return gridHeight_; }
  const Vec2& GetTileSize() const { return tileSize_; }
  ui::UISprite& GetBackgroundSprite() { return backgroundSprite_; }

  // Where decals queue their quads; flushed at the end of each layer and before anything
  // that draws on its own.
  BGDrawBatch& GetBatch() { return batch_; }

  // The read-time rescaling: reference size over the current screen size, per axis.
  static Vec2 RescaleFactor();
  static Vec2 GetReferenceSize();
  static void SetReferenceSize(const Vec2& size);

  // Input from the host. Button operations answer true when the point lies on an active
  // widget (the editor is then not told), else whether the editor took it: false without
  // an editor.
  virtual bool OnButtonDown(const input::ButtonRecord& button, const Vec2& position);
  virtual bool OnButtonUp(const input::ButtonRecord& button, const Vec2& position);
  virtual void OnMouseMove(const Vec2& from, const Vec2& to);
  virtual void OnWheel(int step, const Vec2& position);
  virtual void OnKeyDown(const input::KeyRecord& key);
  virtual void OnKeyHeld(const input::KeyRecord& key);

  // Whether the background editor is attached. The flag stands for an editor where a test
  // or host wants the editing behaviour without one.
  bool HasEditor() const { return editorAttached_ || editor_ != nullptr; }
  void SetEditorAttached(bool attached) { editorAttached_ = attached; }
  BGSceneEditor* GetEditor() const { return editor_.get(); }
  // Attaches an editor the application opens, or deletes the attached one.
  void ToggleEditor();

  Vec2 cameraMin{0.0f, 0.0f};
  Vec2 cameraMax{1.0f, 1.0f};
  float zoom = 1.0f;
  // Tiles repeat and element positions wrap around Max; the camera is not clamped.
  bool wrap = false;
  // The camera is not clamped.
  bool freeCamera = false;
  int32_t editorKey = kDefaultEditorKey;

 private:
  bool OnPointerButton(const Vec2& position) const;
  void RenderLayer(const BGElementList& layer, float zoom);
  void RenderTiles(float zoom);
  void RenderBackgroundSprite(float zoom);
  void ReadInfo(const LuaPlus::LuaObject& info, const LuaPlus::LuaObject& tiles, bool loadImages);

  Vec2 tileSize_;
  int32_t gridWidth_ = 9;
  int32_t gridHeight_ = 9;
  std::vector<std::unique_ptr<BGTile>> tiles_;
  ui::UISprite backgroundSprite_;
  std::string backgroundImage_;
  BGElementList backLayer_;
  BGElementList frontLayer_;
  std::vector<std::unique_ptr<BGPath>> paths_;
  std::vector<std::unique_ptr<BGWaypoint>> waypoints_;
  int32_t highestPathId_ = 0;
  Vec2 camera_{0.0f, 0.0f};
  std::string fileName_;
  bool editorAttached_ = false;
  std::unique_ptr<BGSceneEditor> editor_;
  BGDrawBatch batch_;
};

}  // namespace background
