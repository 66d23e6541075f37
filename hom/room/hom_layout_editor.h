// The developer's editor of a room layout, opened over a second copy of the shown room:
// waypoints placed with the keys 1 to 9, links, paths and volumes drawn with their brushes,
// an alignment grid, a list of rooms to change the picture under the layout, preview images
// on every waypoint, a position snapshot, and the puzzle editor of the room as a plugin.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "editor/editor_main.h"

namespace ui {
class UIWidget;
class UIListWidget;
struct UIListRow;
}  // namespace ui

namespace hom {

class HOMLayout;
struct HOMWaypoint;
struct HOMPath;

class HOMLayoutEditor : public editor::EditorMain {
 public:
  static constexpr const char* kHelp =
      "Editor Help [H]: \n1-9          : Add waypoint type [1-9] \nL            : Edit Links \n"
      "S            : Edit Spline paths \nV            : Edit Volumes \n \n"
      "P            : Refresh preview images \nCtrl+P       : Load preview image \n"
      "R            : Load Room \n \nD            : Toggle Link Arrows visible \n"
      "G            : Toggle Grid \nCtrl+G       : Increase Grid Size \n"
      "Shift+G      : Decrease Grid Size \nZ            : Take waypoint position Snapshot \n"
      "Ctrl+Z       : Restore waypoint positions \n \nF9           : Save \n"
      "F10          : Load \n \nPlugins: \nCtrl+1       : Puzzle Editor \n";
  static constexpr int32_t kMinGrid = 4;
  static constexpr int32_t kMaxGrid = 256;
  static constexpr uint32_t kGridColour = 0x40FF0000;

  explicit HOMLayoutEditor(HOMLayout* layout);
  ~HOMLayoutEditor() override;

  void Tick(float dt) override;
  // Activation: the game's panels stop taking the pointer, so clicks reach the editor.
  void OnOpened() override;
  void OnClosed() override;
  void OnLoaded() override;
  bool OnRightClick(const Vec2& position) override;
  bool OnLeftClick(const Vec2& position) override;
  bool OnKey(const input::KeyRecord& key) override;
  void RenderUnderBrush(const Vec2& origin, float scale) override;

  // R: the room list over the layout.
  void ShowLevelList();
  static void OnLevelChosen(ui::UIListRow* row, bool selected, ui::UIListWidget* list,
                            void* user);
  void ChooseLevel(const std::string& roomName);
  // P (choose false, with a name set) or Ctrl+P (choose true).
  void RefreshPreviewItems(bool choose);
  void TakeSnapshot();
  void RestoreSnapshot();
  void ChangeGrid(int32_t step);

  // Registered under "puzzle" among the editor plugins.
  static std::unique_ptr<editor::ChildEditor> CreatePuzzlePlugin(editor::EditorMain* owner,
                                                                 editor::GameBase* edited);

  HOMLayout* GetLayout() const { return layout_; }
  int32_t GetGridSize() const { return gridSize_; }
  bool IsGridOn() const { return gridOn_; }
  const Vec2& GetGridCell() const { return gridCell_; }
  ui::UIWidget* GetLevelPanel() const { return levelPanel_; }
  ui::UIListWidget* GetLevelList() const { return levelList_; }

  struct SnapshotEntry {
    int32_t uid = 0;
    Vec2 position{0.0f, 0.0f};
  };
  const std::vector<SnapshotEntry>& GetSnapshot() const { return snapshot_; }

 private:
  HOMLayout* layout_ = nullptr;
  ui::UIWidget* levelPanel_ = nullptr;
  ui::UIListWidget* levelList_ = nullptr;
  Vec2 gridCell_{0.0f, 0.0f};
  int32_t gridSize_ = 32;
  bool gridOn_ = false;
  std::vector<SnapshotEntry> snapshot_;
};

// The preview image shared by every layout editor of the run.
std::string& LayoutPreviewImage();

class HOMLayoutBrush : public editor::EditorBrush {
 public:
  explicit HOMLayoutBrush(HOMLayoutEditor* owner);
  HOMLayoutEditor* Editor() const { return static_cast<HOMLayoutEditor*>(editor); }
  HOMLayout* Layout() const;
  // The raw mouse position the editor received last.
  Vec2 MousePosition() const;
};

class HOMLayoutWaypointBrush : public HOMLayoutBrush {
 public:
  static constexpr const char* kInfo =
      "Mouse wheel to rotate, Up/Down to change layers, Ctrl to change alignment";
  // Placing: waypoints of the type, the first made at once.
  HOMLayoutWaypointBrush(HOMLayoutEditor* owner, int32_t type);
  // Moving: carries the waypoint until the next click.
  HOMLayoutWaypointBrush(HOMLayoutEditor* owner, HOMWaypoint* waypoint);
  ~HOMLayoutWaypointBrush() override;

  void Tick(float dt) override;
  void Render(const Vec2& origin, float scale) override;
  void OnLeftUp() override;
  bool OnRightUp(const Vec2& position) override;
  void StepVertical(int direction) override;
  void StepHorizontal(int amount) override;
  void OnCtrlKey() override;

  HOMWaypoint* carried = nullptr;
  Vec2 position{0.0f, 0.0f};
  int32_t type = 0;
  int32_t rotation = 0;
  int32_t layer = -1;
  int32_t alignment = 0;
  bool moving = false;
  bool lockX = false;  // horizontal position kept
  bool lockY = false;  // vertical position kept

 private:
  void CreateNext();
  void Refresh();
};

class HOMLayoutLinkBrush : public HOMLayoutBrush {
 public:
  static constexpr const char* kInfo =
      "Click on two waypoints to link them\nCtrl to clear selection";
  explicit HOMLayoutLinkBrush(HOMLayoutEditor* owner);
  void Render(const Vec2& origin, float scale) override;
  void OnLeftUp() override;
  bool OnRightUp(const Vec2& position) override;
  void OnCtrlKey() override;

  HOMWaypoint* first = nullptr;
  HOMWaypoint* second = nullptr;
};

class HOMLayoutPathBrush : public HOMLayoutBrush {
 public:
  static constexpr const char* kInfo =
      "Place points or select existing waypoints to form a path\nUse cursor keys LEFT and "
      "RIGHT to change waypoint types\nUse cursor keys UP and DOWN to change waypoint layer";
  explicit HOMLayoutPathBrush(HOMLayoutEditor* owner);
  ~HOMLayoutPathBrush() override;
  void Tick(float dt) override;
  void Render(const Vec2& origin, float scale) override;
  void OnLeftUp() override;
  bool OnRightUp(const Vec2& position) override;
  bool OnKeyDown(const input::KeyRecord& key) override;

  HOMPath* path = nullptr;
  int32_t type = 0;
  int32_t layer = -1;
  Vec2 lastPointer{-9999.0f, -9999.0f};
};

class HOMLayoutVolumeBrush : public HOMLayoutBrush {
 public:
  static constexpr const char* kInfo =
      "Click twice to define volume boundaries\nUse cursor keys LEFT and RIGHT to change "
      "waypoint types";
  explicit HOMLayoutVolumeBrush(HOMLayoutEditor* owner);
  void Render(const Vec2& origin, float scale) override;
  void OnLeftUp() override;
  bool OnRightUp(const Vec2& position) override;
  bool OnKeyDown(const input::KeyRecord& key) override;

  Vec2 corner{0.0f, 0.0f};
  int32_t type = 0;
  bool started = false;
};

// The rooms' link that makes the editor for a layout.
editor::EditorMain* CreateLayoutEditor(HOMLayout* layout);

}  // namespace hom
