// The tangram grid's editor, a dialog of the tangram editor: every seed placement and every
// displacement is a draggable picture of its shape (a handle); dragging, nudging, turning,
// adding and deleting handles edits the grid, whose places are rebuilt and drawn live.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "editor/editor_main.h"
#include "hom/puzzles/hom_tanagram_grid.h"
#include "ui/ui_sprite.h"

namespace hom {

struct TangramGridHandle {
  TanagramGridElement* element = nullptr;
  ui::UISprite picture;
  TangramGridHandle* parent = nullptr;  // a displacement's element handle
  int32_t index = -1;                   // the displacement's; -1 for an element handle
  Vec2 position{0.4f, 0.4f};            // the picture's centre
  float angle = 0.0f;

  const Vec2& Position() const { return position; }
  bool Contains(const Vec2& point);
};

class TangramGridEditor : public editor::ChildEditor {
 public:
  static constexpr const char* kHelp =
      "Editor Help [H]: \n"
      "(LMB dragging)\t: Move element (hold Ctrl to force 45 degree alignment) \n"
      "(1)\t\t\t: Add new element (choose sprite)\n"
      "(2)\t\t\t: Add clone of element under mouse\t \n"
      "(Del)\t\t\t: Delete element under mouse \n"
      "(Ctrl+Del)\t\t: Clear all                  \n"
      "(<)        : Rotate right               \n"
      "(>)        : Rotate left                \n"
      "(wheel)    : Increase/decrease rotation count\n"
      "(arrows)   : Move element under mouse   \n"
      "(F9)       : Save\t\t\t\t\t\t \n"
      "(F10)      : Load\t\t\t\t\t\t \n"
      "(E)        : Stop editing grid\n";
  static constexpr float kNudge = 0.00002f;
  static constexpr uint32_t kElementBoxColour = 0xff00ff00;
  static constexpr uint32_t kDisplacementBoxColour = 0xff0000c8;
  static constexpr uint32_t kDisplacementLineColour = 0xff00ffff;

  TangramGridEditor(editor::EditorMain* parent, TanagramGrid* grid);
  ~TangramGridEditor() override;

  void Tick(float dt) override;
  void Render(const Vec2& origin, float scale) override;
  void OnKeyDown(const input::KeyRecord& key) override;
  void OnButtonDown(const input::ButtonRecord& button, const Vec2& position) override;
  void OnButtonUp(const input::ButtonRecord& button, const Vec2& position) override;
  void OnWheel(int step, const Vec2& position) override;
  void OnClosed() override;
  // After every load of the grid, undo and redo included: the old handles point at
  // elements that are gone.
  void OnAfterLoad() override { RebuildHandles(); }
  // A save that fails is logged and shown, never taken as done.
  void ShowSaveDialog() override;

  void RebuildHandles();
  TangramGridHandle* MakeHandle(TanagramGridElement* element, int32_t index);
  // Writes the handle's place into the grid.
  void Apply(TangramGridHandle* handle);
  void DeleteHovered();

  TanagramGrid* GetGrid() const { return grid_; }
  const std::vector<std::unique_ptr<TangramGridHandle>>& GetHandles() const { return handles_; }
  TangramGridHandle* GetHovered() const { return hovered_; }
  TangramGridHandle* GetDragged() const { return dragged_; }
  const std::string& GetStatus() const { return status_; }

 private:
  float AngleOf(const TanagramGridElement* element) const;
  void TurnHandles(const TanagramGridElement* element);
  void AddElementFromDialog();

  TanagramGrid* grid_ = nullptr;
  std::vector<std::unique_ptr<TangramGridHandle>> handles_;
  TangramGridHandle* dragged_ = nullptr;
  TangramGridHandle* hovered_ = nullptr;
  std::string status_;
  float statusTime_ = 0.0f;
};

}  // namespace hom
