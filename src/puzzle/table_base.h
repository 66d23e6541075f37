// The table-top board: a stack of layers, each a grid of cells that hold tiles, free-standing
// decorations behind or in front of the tiles, a background picture, an optional drifting
// backdrop, an optional move animation that carries tiles to their places and an optional
// attached editor. Higher layers are drawn shifted so that the tiles below show their edges.
//
// The board reads and writes one Lua file with the table `TableTop` followed by the
// backdrop's tables. Games derive from it: they supply the tile class (CreateTile), set the
// geometry and deal values with a RandomBag.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "puzzle/backdrop.h"
#include "puzzle/table_tile.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"
#include "ui/ui_sprite.h"

class WriteLua;
class TableEditor;
class TableMoveAnimation;

namespace LuaPlus {
class LuaObject;
class LuaState;
}  // namespace LuaPlus

namespace ui {
class UIDrawQueue;
}

class TableBase;

// Called for each tile of a walk with the board and the caller's word.
using TableTileFunction = void (*)(TableTile* tile, TableBase* board, void* user);

class TableLayer {
 public:
  // Walk order of ForEachTile.
  static constexpr uint32_t kColumnsBackward = 2;
  static constexpr uint32_t kRowsBackward = 4;
  static constexpr uint32_t kColumnsOuter = 8;

  TableLayer(TableBase* owner, int32_t layerIndex);
  // Deletes its tiles.
  virtual ~TableLayer();
  TableLayer(const TableLayer&) = delete;
  TableLayer& operator=(const TableLayer&) = delete;

  // Tick, Refresh and (with a true flag) Render walk only the visible cells.
  virtual void Tick(float dt);
  virtual void Render(bool visibleOnly);
  virtual void Refresh();
  virtual void Load(const LuaPlus::LuaObject& table);
  virtual void Save(WriteLua& writer) const;
  // Tiles outside the new grid are deleted.
  virtual void Resize(int32_t oldWidth, int32_t oldHeight, int32_t newWidth, int32_t newHeight);
  // False when the tile is on this layer already or its area is not free; else it leaves its
  // old layer and takes the cell.
  virtual bool PlaceTile(TableTile* tile, int32_t column, int32_t row);

  void ForEachTile(TableTileFunction function, void* user, uint32_t flags);
  int32_t CountTiles() const;
  // None outside the grid.
  TableTile* GetTile(int32_t column, int32_t row) const;
  bool IsOccupied(int32_t column, int32_t row) const;
  // Inside the grid, and the cell and its neighbours within the grid are empty.
  bool IsAreaFree(int32_t column, int32_t row) const;
  // Lets the tile go (not deleted); false when it is not on this layer.
  bool RemoveTile(TableTile* tile);
  // (index x left-edge width, -index x bottom-edge height) less the view offset.
  Vec2 GetLayerOffset() const;
  void GetVisibleRange(int32_t& firstColumn, int32_t& firstRow, int32_t& lastColumn,
                       int32_t& lastRow) const;
  // The next layer up of the board holds a tile at the cell.
  bool IsOccupiedAbove(int32_t column, int32_t row) const;

  TableBase* GetBoard() const { return board_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }

  int32_t index = 0;

 private:
  TableBase* board_ = nullptr;
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::vector<TableTile*> cells_;  // row-major, owned
};

// A game object the board ticks and draws after everything else.
class TableOverlay {
 public:
  virtual ~TableOverlay() = default;
  virtual void Tick(float dt) = 0;
  virtual void Render() = 0;
};

class TableBase : public TransientBackdropHolder {
 public:
  // Load and save parts.
  static constexpr int32_t kFlagSettings = 1;  // and the backdrop
  static constexpr int32_t kFlagLayers = 2;
  static constexpr int32_t kFlagDecorations = 4;
  static constexpr int32_t kFlagExtra = 8;
  static constexpr int32_t kFlagAll = -1;
  // ForEachTile: the top layer first.
  static constexpr uint32_t kTopLayerFirst = 1;
  // Limits of what a file may ask for: cells of one layer, and layers.
  static constexpr int64_t kMaxCells = 16384;
  static constexpr int32_t kMaxLayers = 64;

  TableBase();
  ~TableBase() override;

  virtual void Tick(float dt);
  virtual void Render(bool visibleOnly);
  virtual void RefreshTiles();
  // False when the file did not run; what the flags cover is cleared either way.
  virtual bool Load(const std::string& fileName, int32_t flags);
  bool Load(const std::string& fileName) { return Load(fileName, kFlagAll); }
  // What Load reads once the file has run: `TableTop`, the game's extra data, the backdrop.
  void LoadFromState(LuaPlus::LuaState* state, int32_t flags);
  // False when the file cannot be opened or a write fails.
  virtual bool Save(const std::string& fileName, int32_t flags);
  bool Save(const std::string& fileName) { return Save(fileName, kFlagAll); }
  // Sizes below 1 count as 1; a grid past kMaxCells is refused.
  virtual void SetGridSize(int32_t width, int32_t height);
  virtual void Clear(int32_t flags);
  void Clear() { Clear(kFlagAll); }
  virtual bool PlaceTile(TableTile* tile, int32_t layerIndex, int32_t column, int32_t row);
  // The game's tile class; the base makes none.
  virtual TableTile* CreateTile(const std::string& tileName, int32_t tileValue);
  virtual TableTile* GetHintTile() { return nullptr; }
  // Input handed to the attached editor.
  virtual void OnButtonDown(const input::ButtonRecord& button, const Vec2& point);
  virtual void OnMouseMove(const Vec2& from, const Vec2& to);
  virtual void OnWheel(int delta);
  virtual void OnKeyDown(const input::KeyRecord& key);
  // The tile's layer when no tile of a higher layer lies in the nine cells around it; none
  // when covered.
  virtual TableLayer* IsTileUncovered(TableTile* tile);
  virtual void OnLoaded(LuaPlus::LuaState* /*state*/) {}
  virtual void OnSaved(WriteLua& /*writer*/) {}
  virtual void LoadSettings(const LuaPlus::LuaObject& table);
  virtual void SaveSettings(WriteLua& writer);
  virtual void LoadLayers(const LuaPlus::LuaObject& table);
  virtual void SaveLayers(WriteLua& writer);
  virtual void LoadDecorations(const LuaPlus::LuaObject& table);
  virtual void SaveDecorations(WriteLua& writer);
  virtual void LoadExtra(LuaPlus::LuaState* /*state*/) {}
  virtual void SaveExtra(WriteLua& /*writer*/) {}

  Vec2 GridToPosition(int32_t column, int32_t row) const;
  Vec2 GridStep(int32_t columns, int32_t rows) const;
  // The cell under a point; false (no lookup) while the cell size is 0 or the point lies
  // beyond any cell number.
  bool PositionToGrid(const Vec2& point, int32_t& column, int32_t& row) const;
  TableLayer* GetLayer(int32_t layerIndex) const;
  int32_t GetLayerCount() const { return static_cast<int32_t>(layers_.size()); }
  // Position of the layer in the stack, -1 when it is not this board's.
  int32_t GetLayerPosition(const TableLayer* layer) const;
  TableTile* GetTopTileAt(int32_t column, int32_t row) const;
  TableTile* FindTileAt(const Vec2& point) const;
  // Takes the tile off the board without deleting it.
  bool RemoveTile(TableTile* tile);
  void ForEachTile(TableTileFunction function, void* user, uint32_t flags);
  int32_t CountTiles() const;
  // Takes ownership; the list stays sorted by layer.
  void AddDecoration(TableDecoration* decoration);
  // Gives ownership back to the caller.
  void RemoveDecoration(TableDecoration* decoration);
  TableDecoration* FindDecorationAt(const Vec2& point) const;
  const std::vector<TableDecoration*>& GetDecorations() const { return decorations_; }
  void SetBackground(const std::string& imageName);
  ui::UISprite& GetBackground() { return background_; }
  const std::string& GetBackgroundName() const { return backgroundName_; }

  // Takes ownership; the old one is deleted.
  void SetMoveAnimation(TableMoveAnimation* animation);
  TableMoveAnimation* GetMoveAnimation() const { return moveAnimation_; }
  // Not owned; the editor detaches itself when it is deleted.
  void SetEditor(TableEditor* editor) { editor_ = editor; }
  TableEditor* GetEditor() const { return editor_; }
  // Takes ownership; tiles placed from now on draw into it.
  void SetDrawQueue(ui::UIDrawQueue* queue);
  ui::UIDrawQueue* GetDrawQueue() const { return drawQueue_; }

  std::string name;
  int32_t gridWidth = 10;
  int32_t gridHeight = 10;
  Vec2 cellSize{0.0f, 0.0f};  // a whole tile
  Vec2 cellSpare{0.0f, 0.0f};
  Vec2 leftEdgeSize{0.0f, 0.0f};    // its x is also the per-layer x shift
  Vec2 bottomEdgeSize{0.0f, 0.0f};  // its y is also the per-layer y shift
  Vec2 origin{0.0f, 0.0f};
  Vec2 originSpare{0.0f, 0.0f};
  Vec2 viewOffset{0.0f, 0.0f};
  TableOverlay* overlay = nullptr;

 protected:
  // Takes the editor tool's preview off the board before tiles are deleted under it.
  void LiftEditorPreview();
  // The board is going away: the editor drops its tool and forgets the board.
  void LetEditorGo();

  std::vector<TableLayer*> layers_;            // owned, bottom first
  std::vector<TableDecoration*> decorations_;  // owned, sorted by layer
  TableMoveAnimation* moveAnimation_ = nullptr;
  TableEditor* editor_ = nullptr;
  ui::UISprite background_;
  std::string backgroundName_;
  ui::UIDrawQueue* drawQueue_ = nullptr;
};
