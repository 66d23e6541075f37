// The editing front-end a board can have attached: the current tool, clicks that place and
// delete tiles, decorations and backdrop elements, a help text and the current layer. Games
// derive their editors from it and supply the help text and the tile kinds.
#pragma once

#include <cstdint>
#include <string>

#include "core/math_vector.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"

class TableBase;
class TableEditor;
class TableTile;

// The common base of the editor's tools.
class TableTool {
 public:
  TableTool(TableEditor* owner, const std::string& tile) : editor(owner), tileName(tile) {}
  virtual ~TableTool() = default;
  TableTool(const TableTool&) = delete;
  TableTool& operator=(const TableTool&) = delete;

  // Shows what a click would do (every editor render).
  virtual void Preview() {}
  virtual void Place() {}
  virtual void SetPosition(const Vec2& point) { position = point; }
  virtual void LayerUp() {}
  virtual void LayerDown() {}
  // Takes the preview off the board (every tick).
  virtual void Lift() {}
  // After the status and after a deletion.
  virtual void Refresh() {}

  Vec2 position{0.0f, 0.0f};  // the cursor, screen fractions
  TableEditor* editor = nullptr;
  std::string tileName;
};

// Places tiles of one name and value on one layer, with a red preview under the cursor.
class TableTileTool : public TableTool {
 public:
  static constexpr uint32_t kPreviewColour = 0xFFFF0000;
  static constexpr uint32_t kPlacedColour = 0xFFFFFFFF;

  TableTileTool(TableEditor* owner, const std::string& tile, int32_t tileValue);
  ~TableTileTool() override;

  void Preview() override;
  // A tile the board takes stays and a new preview is made; a refused one stays the preview.
  void Place() override;
  void LayerUp() override { ChangeLayer(1); }
  void LayerDown() override { ChangeLayer(-1); }
  void Lift() override;
  // Within 0 and the board's layer count (the count is a new layer on top).
  void ChangeLayer(int32_t step);

  TableTile* GetPreview() const { return preview_; }

  int32_t layerIndex = 0;
  int32_t value = 0;

 private:
  // Puts the preview in the cell under the tool in the colour; true when the board took it.
  bool PutPreview(uint32_t colour);

  TableTile* preview_ = nullptr;  // owned while on no layer
};

class TableEditor {
 public:
  static constexpr uint32_t kKeySpace = 32;
  static constexpr uint32_t kKeyUp = 38;
  static constexpr uint32_t kKeyDown = 40;
  static constexpr uint32_t kKeyHelp = 72;

  explicit TableEditor(TableBase* board);
  // Deletes the tool and detaches from the board when attached.
  virtual ~TableEditor();
  TableEditor(const TableEditor&) = delete;
  TableEditor& operator=(const TableEditor&) = delete;

  // The tool's preview, then the help text.
  virtual void Render();
  // The layer and top-tile texts; lifts the preview until the next render.
  virtual void ShowStatus();
  virtual void OnButtonDown(const input::ButtonRecord& button, const Vec2& point);
  // Paints while the left button is held.
  virtual void OnButtonHeld(const input::ButtonRecord& button, const Vec2& point);
  virtual void OnMouseMove(const Vec2& point);
  virtual void OnWheel(int delta);
  virtual void OnKeyDown(const input::KeyRecord& key);

  void SelectTileTool(const std::string& tileName, int32_t value);
  // Deletes the tool (a board about to be saved drops it so that no preview is written).
  void DropTool();
  // The board is going away; the editor then does nothing more.
  void ForgetBoard() { board_ = nullptr; }

  TableTool* GetTool() const { return tool_; }
  TableBase* GetBoard() const { return board_; }

  bool active = false;
  bool helpShown = true;
  std::string helpText;

 private:
  TableTool* tool_ = nullptr;  // owned
  TableBase* board_ = nullptr;
};
