/*
 * Runs a layered tile board: each layer is a fixed-size grid owning tile pointers, and the board
 * owns the layer stack, decorations, an optional move animation and draw queue, and a link to an
 * editor. Tiles sit on a half-cell lattice, and a layer refuses a tile whose 3x3 neighbourhood is
 * occupied. Ticking and refreshing visit only the cells GetVisibleRange finds on screen after the
 * layer's stacking offset. Rendering draws back decorations, then tiles or the move animation
 * instead, then front decorations and the overlay. Load and Save go through Lua tables, capped in
 * grid cells, layers and decorations; resizing the grid deletes tiles that fall off.
 */
#include "puzzle/table_base.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "puzzle/table_editor.h"
#include "puzzle/table_move_animation.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/ui_draw_queue.h"

namespace {

// The background shows the 800 x 600 texels of a 1024 x 1024 texture.
const Vec2 kTableBackgroundUv(0.78125f, 0.5859375f);
// Caps only what LoadDecorations reads from a file.
constexpr int32_t kTableMaxDecorations = 4096;

// Truncation toward zero of a cell coordinate; false for what no cell number can hold.
bool TableTruncCell(float value, int32_t& out) {
  // 2147483520 is the largest float below 2^31; rejecting from it outward keeps the cast within
  // int32.
  if (!std::isfinite(value) || value >= 2147483520.0f || value <= -2147483520.0f) return false;
  out = static_cast<int32_t>(value);
  return true;
}

// Truncation toward zero, kept within lo..hi (NaN gives lo).
int32_t TableClampTrunc(double value, int32_t lo, int32_t hi) {
  // NaN fails every comparison, so it returns lo.
  if (!(value >= static_cast<double>(lo))) return lo;
  if (value >= static_cast<double>(hi)) return hi;
  return static_cast<int32_t>(value);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// TableLayer

TableLayer::TableLayer(TableBase* owner, int32_t layerIndex)
    : index(layerIndex),
      board_(owner),
      width_(owner ? owner->gridWidth : 1),
      height_(owner ? owner->gridHeight : 1),
      cells_(static_cast<size_t>(width_) * static_cast<size_t>(height_), nullptr) {}

// The layer owns its tiles.
TableLayer::~TableLayer() {
  for (TableTile*& tile : cells_) {
    delete tile;
    tile = nullptr;
  }
}

void TableLayer::GetVisibleRange(int32_t& firstColumn, int32_t& firstRow, int32_t& lastColumn,
                                 int32_t& lastRow) const {
  firstColumn = 0;
  firstRow = 0;
  // Without a board or cell size the whole grid counts as visible.
  lastColumn = width_ - 1;
  lastRow = height_ - 1;
  if (!board_) return;
  const Vec2 h = board_->cellSize * 0.5f;
  // Without a cell size nothing can be culled.
  if (h.x == 0.0f || h.y == 0.0f) return;
  const Vec2 offset = GetLayerOffset();
  // The view's left and top edges in this layer's coordinates; the view spans one unit from there.
  const double px = -static_cast<double>(offset.x);
  const double py = -static_cast<double>(offset.y);
  const int32_t maxColumn = width_ - 1;
  const int32_t maxRow = height_ - 1;
  // Truncate first, then step one cell out, then keep within the grid.
  auto cell = [](double v, int32_t max) { return TableClampTrunc(v, -2, max + 2); };
  // Example: cell width 0.1 gives h.x 0.05; offset.x -0.3 gives px 0.3, so 6 - 1 = column 5 first
  // and (1.3 / 0.05) = 26 last, before clamping to the grid.
  firstColumn = std::clamp(cell(px / h.x, maxColumn) - 1, 0, maxColumn);
  firstRow = std::clamp(cell(py / h.y, maxRow) - 1, 0, maxRow);
  lastColumn = std::clamp(cell((px + 1.0) / h.x, maxColumn), 0, maxColumn);
  lastRow = std::clamp(cell((py + 1.0) / h.y, maxRow), 0, maxRow);
}

void TableLayer::Tick(float dt) {
  int32_t c0, r0, c1, r1;
  GetVisibleRange(c0, r0, c1, r1);
  for (int32_t r = r0; r <= r1; ++r) {
    for (int32_t c = c0; c <= c1; ++c) {
      // Tiles off screen do not tick.
      if (TableTile* tile = GetTile(c, r)) tile->Tick(dt);
    }
  }
}

void TableLayer::Render(bool visibleOnly) {
  int32_t c0, r0, c1, r1;
  GetVisibleRange(c0, r0, c1, r1);
  // Visible-only draws each visible column left to right.
  if (visibleOnly) {
    for (int32_t c = c0; c <= c1; ++c) {
      for (int32_t r = r0; r <= r1; ++r) {
        if (TableTile* tile = GetTile(c, r)) tile->Render();
      }
    }
    return;
  }
  // Right to left, so a tile's left edge lies over the tile left of it.
  for (int32_t c = c1; c >= c0; --c) {
    // Every row is drawn here, not just the visible ones.
    for (int32_t r = 0; r < height_; ++r) {
      if (TableTile* tile = GetTile(c, r)) tile->Render();
    }
  }
}

void TableLayer::Refresh() {
  int32_t c0, r0, c1, r1;
  GetVisibleRange(c0, r0, c1, r1);
  for (int32_t r = r0; r <= r1; ++r) {
    for (int32_t c = c0; c <= c1; ++c) {
      if (TableTile* tile = GetTile(c, r)) tile->Refresh();
    }
  }
}

void TableLayer::Load(const LuaPlus::LuaObject& table) {
  // A stored LayerID overrides the index the board gave.
  index = script::ReadInt(table, "LayerID", index);
  LuaPlus::LuaObject tiles = script::GetField(table, "Tiles");
  if (!tiles.IsTable() || !board_) return;
  const int count = tiles.GetLength();
  for (int i = 1; i <= count; ++i) {
    LuaPlus::LuaObject entry = tiles.RawGetByIndex(i);
    if (!entry.IsTable()) continue;
    // CreateTile makes no tile on the base board, so a base board loads layers without tiles.
    TableTile* tile = board_->CreateTile(script::ReadString(entry, "Name", ""),
                                         script::ReadInt(entry, "Value", 0));
    if (!tile) continue;
    // Straight onto this layer: a loaded tile does not get the board's draw queue.
    if (!PlaceTile(tile, script::ReadInt(entry, "X", 0), script::ReadInt(entry, "Y", 0))) {
      // A tile refused by the layer, blocked or off the grid, was never owned by anyone and is
      // freed here.
      delete tile;
    }
  }
}

void TableLayer::Save(WriteLua& writer) const {
  writer.BeginTable("");
  writer.WriteInt("LayerID", index);
  writer.BeginTable("Tiles");
  for (int32_t r = 0; r < height_; ++r) {
    for (int32_t c = 0; c < width_; ++c) {
      const TableTile* tile = GetTile(c, r);
      // Tiles with saveFlag unset are skipped; tiles go out row by row.
      if (!tile || !tile->saveFlag) continue;
      writer.BeginTable("");
      writer.WriteInt("X", tile->column);
      writer.WriteInt("Y", tile->row);
      writer.WriteString("Name", tile->name);
      writer.WriteInt("Value", tile->value);
      writer.EndTable(true);
    }
  }
  writer.EndTable(true);
  writer.EndTable(true);
}

void TableLayer::Resize(int32_t oldWidth, int32_t oldHeight, int32_t newWidth, int32_t newHeight) {
  newWidth = std::max(newWidth, 1);
  newHeight = std::max(newHeight, 1);
  // Keeps the overlap of old, current and new sizes: 10x10 to 6x12 keeps 6 columns and 10 rows.
  const int32_t keepColumns = std::min({oldWidth, width_, newWidth});
  const int32_t keepRows = std::min({oldHeight, height_, newHeight});
  std::vector<TableTile*> cells(static_cast<size_t>(newWidth) * static_cast<size_t>(newHeight),
                                nullptr);
  for (int32_t r = 0; r < height_; ++r) {
    for (int32_t c = 0; c < width_; ++c) {
      // Old cells are indexed with the old width, new ones with newWidth.
      TableTile*& tile = cells_[static_cast<size_t>(r) * width_ + c];
      if (!tile) continue;
      if (c < keepColumns && r < keepRows) {
        cells[static_cast<size_t>(r) * newWidth + c] = tile;
      } else {
        // Off the grid the board could neither draw, save nor free it.
        delete tile;
      }
      tile = nullptr;
    }
  }
  cells_ = std::move(cells);
  width_ = newWidth;
  height_ = newHeight;
}

bool TableLayer::PlaceTile(TableTile* tile, int32_t column, int32_t row) {
  // A tile already on this layer is refused even for another cell; a tile from another layer is
  // taken off it first.
  if (!tile || tile->layer == this || !IsAreaFree(column, row)) return false;
  if (tile->layer) tile->layer->RemoveTile(tile);
  // Cells are stored row-major: index = row * width + column.
  cells_[static_cast<size_t>(row) * width_ + column] = tile;
  tile->column = column;
  tile->row = row;
  tile->layer = this;
  return true;
}

void TableLayer::ForEachTile(TableTileFunction function, void* user, uint32_t flags) {
  if (!function) return;
  const bool columnsBack = (flags & kColumnsBackward) != 0;
  const bool rowsBack = (flags & kRowsBackward) != 0;
  const int32_t outerCount = (flags & kColumnsOuter) ? width_ : height_;
  const int32_t innerCount = (flags & kColumnsOuter) ? height_ : width_;
  for (int32_t o = 0; o < outerCount; ++o) {
    for (int32_t i = 0; i < innerCount; ++i) {
      // The flags pick order: with kColumnsOuter and kColumnsBackward on width 4, the first outer
      // pass visits column 3.
      int32_t c = (flags & kColumnsOuter) ? o : i;
      int32_t r = (flags & kColumnsOuter) ? i : o;
      if (columnsBack) c = width_ - 1 - c;
      if (rowsBack) r = height_ - 1 - r;
      // Empty cells are skipped; the function gets the tile, the board and the user pointer.
      if (TableTile* tile = GetTile(c, r)) function(tile, board_, user);
    }
  }
}

int32_t TableLayer::CountTiles() const {
  return static_cast<int32_t>(
      std::count_if(cells_.begin(), cells_.end(), [](const TableTile* t) { return t != nullptr; }));
}

TableTile* TableLayer::GetTile(int32_t column, int32_t row) const {
  if (column < 0 || row < 0 || column >= width_ || row >= height_) return nullptr;
  return cells_[static_cast<size_t>(row) * width_ + column];
}

bool TableLayer::IsOccupied(int32_t column, int32_t row) const {
  return GetTile(column, row) != nullptr;
}

bool TableLayer::IsAreaFree(int32_t column, int32_t row) const {
  // The centre cell must be on the grid; neighbours off the grid count as free because GetTile
  // returns null there.
  if (column < 0 || row < 0 || column >= width_ || row >= height_) return false;
  for (int32_t dr = -1; dr <= 1; ++dr) {
    for (int32_t dc = -1; dc <= 1; ++dc) {
      if (IsOccupied(column + dc, row + dr)) return false;
    }
  }
  return true;
}

bool TableLayer::RemoveTile(TableTile* tile) {
  // Refuses unless the tile really sits at its recorded cell of this layer.
  if (!tile || tile->layer != this || GetTile(tile->column, tile->row) != tile) return false;
  cells_[static_cast<size_t>(tile->row) * width_ + tile->column] = nullptr;
  tile->layer = nullptr;
  return true;
}

Vec2 TableLayer::GetLayerOffset() const {
  if (!board_) return Vec2(0.0f, 0.0f);
  const float i = static_cast<float>(index);
  // Each layer shifts by leftEdgeSize.x along x and -bottomEdgeSize.y along y per index, then by
  // the view offset: index 2 with leftEdgeSize.x 0.01 shifts 0.02.
  return Vec2(i * board_->leftEdgeSize.x, -i * board_->bottomEdgeSize.y) - board_->viewOffset;
}

bool TableLayer::IsOccupiedAbove(int32_t column, int32_t row) const {
  if (!board_) return false;
  // Uses the layer's place in the stack, not its index field.
  const int32_t position = board_->GetLayerPosition(this);
  if (position < 0) return false;
  const TableLayer* above = board_->GetLayer(position + 1);
  return above && above->IsOccupied(column, row);
}

// ---------------------------------------------------------------------------------------------
// TableBase

TableBase::TableBase() : TransientBackdropHolder(false) {}

TableBase::~TableBase() {
  // The editor drops its tool and its board link before the board's parts are freed.
  LetEditorGo();
  delete moveAnimation_;
  moveAnimation_ = nullptr;
  delete drawQueue_;
  drawQueue_ = nullptr;
  for (TableLayer* layer : layers_) delete layer;
  layers_.clear();
  for (TableDecoration* deco : decorations_) delete deco;
  decorations_.clear();
}

void TableBase::LetEditorGo() {
  if (!editor_) return;
  editor_->DropTool();
  editor_->ForgetBoard();
  editor_ = nullptr;
}

void TableBase::LiftEditorPreview() {
  if (editor_ && editor_->GetTool()) editor_->GetTool()->Lift();
}

void TableBase::Tick(float dt) {
  // The backdrop is told whether no editor is attached.
  if (backdrop_) backdrop_->Tick(dt, editor_ == nullptr);
  for (TableLayer* layer : layers_) layer->Tick(dt);
  if (editor_) editor_->ShowStatus();
  for (TableDecoration* deco : decorations_) deco->Tick(dt);
  if (moveAnimation_) {
    moveAnimation_->Tick(dt);
    // A finished animation is freed here, and tiles render directly again.
    if (moveAnimation_->IsFinished()) {
      delete moveAnimation_;
      moveAnimation_ = nullptr;
    }
  }
  if (overlay) overlay->Tick(dt);
}

void TableBase::Render(bool visibleOnly) {
  if (background_.HasImage()) background_.Render();
  if (backdrop_) {
    backdrop_->RenderBackground();
    backdrop_->RenderElements();
  }
  if (editor_) editor_->Render();
  for (TableDecoration* deco : decorations_) {
    // Decorations below kFrontLayer go under the tiles.
    if (deco->layer < TableDecoration::kFrontLayer) deco->Render(viewOffset);
  }
  // The queue is cleared before the tiles draw and drawn after them.
  if (drawQueue_) drawQueue_->Clear();
  if (moveAnimation_) {
    // While an animation runs it draws instead of the layers.
    moveAnimation_->Render();
  } else {
    for (TableLayer* layer : layers_) layer->Render(visibleOnly);
  }
  if (drawQueue_) drawQueue_->Render(Vec2(0.0f, 0.0f), 1.0f, false);
  for (TableDecoration* deco : decorations_) {
    if (deco->layer >= TableDecoration::kFrontLayer) deco->Render(viewOffset);
  }
  if (overlay) overlay->Render();
}

void TableBase::RefreshTiles() {
  for (TableLayer* layer : layers_) layer->Refresh();
}

bool TableBase::Load(const std::string& fileName, int32_t flags) {
  // Parts named by flags are cleared first, so the load replaces rather than adds to them.
  Clear(flags);
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state) return false;
  const bool ran = script::LoadScriptFile(state, fileName);
  // A state the file did not fill is read all the same: the game's extra step and the
  // backdrop find no tables there.
  if (!ran) VLOG(MSG_ERROR, "Unable to load board from " << fileName << "!");
  LoadFromState(state, flags);
  LuaPlus::LuaState::Destroy(state);
  // Reports whether the file ran, even though the state was read either way.
  return ran;
}

void TableBase::LoadFromState(LuaPlus::LuaState* state, int32_t flags) {
  LuaPlus::LuaObject top = script::GetGlobal(state, "TableTop");
  if (top.IsTable()) {
    if (flags & kFlagSettings) LoadSettings(top);
    if (flags & kFlagLayers) LoadLayers(top);
    if (flags & kFlagDecorations) LoadDecorations(top);
    // OnLoaded runs only when the file has a TableTop table.
    OnLoaded(state);
  }
  // Extra data is read whether or not TableTop exists.
  if (flags & kFlagExtra) LoadExtra(state);
  if ((flags & kFlagSettings) && backdrop_) {
    // A file with elements replaces those of the last load rather than adding to them.
    if (script::GetGlobal(state, "Transient").IsTable()) {
      while (!backdrop_->GetElements().empty()) {
        backdrop_->RemoveElement(backdrop_->GetElements().back(), true);
      }
    }
    backdrop_->LoadFromState(state);
  }
}

bool TableBase::Save(const std::string& fileName, int32_t flags) {
  // The preview tile must not be written.
  if (editor_) editor_->DropTool();
  WriteLua writer;
  if (!writer.Open(fileName)) return false;
  writer.BeginTable("TableTop");
  if (flags & kFlagSettings) SaveSettings(writer);
  if (flags & kFlagLayers) SaveLayers(writer);
  if ((flags & kFlagDecorations) && !decorations_.empty()) SaveDecorations(writer);
  writer.EndTable(false);
  // Extra data is written at the top level after TableTop closes.
  if (flags & kFlagExtra) SaveExtra(writer);
  OnSaved(writer);
  if (backdrop_) backdrop_->WriteTables(writer);
  return writer.Close();
}

void TableBase::SetGridSize(int32_t width, int32_t height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // The 64-bit product cannot overflow: 100000 x 100000 is 10^10.
  if (static_cast<int64_t>(width) * height > kMaxCells) {
    VLOG(MSG_BADDATA, "Board grid of " << width << " x " << height << " cells is too large, kept "
                                       << gridWidth << " x " << gridHeight);
    return;
  }
  if (width == gridWidth && height == gridHeight) return;
  // The preview is lifted before layers resize, which could otherwise delete it.
  LiftEditorPreview();
  // The old size goes with the new, so each layer can tell what to keep.
  for (TableLayer* layer : layers_) layer->Resize(gridWidth, gridHeight, width, height);
  gridWidth = width;
  gridHeight = height;
}

void TableBase::Clear(int32_t flags) {
  // The move animation is dropped whatever the flags.
  delete moveAnimation_;
  moveAnimation_ = nullptr;
  if (flags & kFlagLayers) {
    // The editor's preview would otherwise be deleted under it.
    LiftEditorPreview();
    for (TableLayer* layer : layers_) delete layer;
    layers_.clear();
  }
  if (flags & kFlagDecorations) {
    for (TableDecoration* deco : decorations_) delete deco;
    decorations_.clear();
  }
}

bool TableBase::PlaceTile(TableTile* tile, int32_t layerIndex, int32_t column, int32_t row) {
  if (!tile) return false;
  layerIndex = std::max(layerIndex, 0);
  // Past the top, a new layer is added unless the top one is empty or the cap is reached; then the
  // top is used. With 2 layers and a non-empty top, index 5 lands on new layer 2; with an empty
  // top it lands on layer 1.
  if (layerIndex >= GetLayerCount()) {
    const bool topEmpty = !layers_.empty() && layers_.back()->CountTiles() == 0;
    if (!topEmpty && GetLayerCount() < kMaxLayers) {
      layers_.push_back(new TableLayer(this, GetLayerCount()));
    }
    layerIndex = GetLayerCount() - 1;
  }
  // Only when no layer exists or could be added.
  if (layerIndex < 0) return false;
  // Tiles placed through the board take its draw queue; loaded tiles do not.
  if (drawQueue_) tile->drawQueue = drawQueue_;
  return layers_[layerIndex]->PlaceTile(tile, column, row);
}

TableTile* TableBase::CreateTile(const std::string& /*tileName*/, int32_t /*tileValue*/) {
  return nullptr;
}

void TableBase::OnButtonDown(const input::ButtonRecord& button, const Vec2& point) {
  if (editor_) editor_->OnButtonDown(button, point);
}

void TableBase::OnMouseMove(const Vec2& /*from*/, const Vec2& to) {
  if (editor_) editor_->OnMouseMove(to);
}

void TableBase::OnWheel(int delta) {
  if (editor_) editor_->OnWheel(delta);
}

void TableBase::OnKeyDown(const input::KeyRecord& key) {
  if (editor_) editor_->OnKeyDown(key);
}

TableLayer* TableBase::IsTileUncovered(TableTile* tile) {
  if (!tile || !tile->layer) return nullptr;
  const int32_t own = tile->layer->index;
  // An index at or past the stack size yields layer 0.
  if (own >= GetLayerCount()) return GetLayer(0);
  // Uncovered means no tile from a higher-index layer tops any cell of the 3x3 neighbourhood.
  for (int32_t dr = -1; dr <= 1; ++dr) {
    for (int32_t dc = -1; dc <= 1; ++dc) {
      const TableTile* top = GetTopTileAt(tile->column + dc, tile->row + dr);
      if (top && top->layer && top->layer->index > own) return nullptr;
    }
  }
  return tile->layer;
}

void TableBase::LoadSettings(const LuaPlus::LuaObject& table) {
  // A file without sizes gets 10 x 10; SetGridSize applies the cell cap.
  SetGridSize(script::ReadInt(table, "Width", 10), script::ReadInt(table, "Height", 10));
  SetBackground(script::ReadString(table, "Background", ""));
}

void TableBase::SaveSettings(WriteLua& writer) {
  writer.WriteInt("Width", gridWidth);
  writer.WriteInt("Height", gridHeight);
  writer.WriteString("Background", backgroundName_);
}

void TableBase::LoadLayers(const LuaPlus::LuaObject& table) {
  LuaPlus::LuaObject list = script::GetField(table, "Layers");
  if (!list.IsTable()) return;
  const int count = list.GetLength();
  for (int i = 1; i <= count; ++i) {
    LuaPlus::LuaObject entry = list.RawGetByIndex(i);
    if (!entry.IsTable()) continue;
    if (GetLayerCount() >= kMaxLayers) {
      VLOG(MSG_BADDATA,
           "Board holds " << kMaxLayers << " layers, refused the rest from entry " << i);
      break;
    }
    // The layer index is the entry's position, unless the entry stores a LayerID.
    auto* layer = new TableLayer(this, i - 1);
    layer->Load(entry);
    layers_.push_back(layer);
  }
}

void TableBase::SaveLayers(WriteLua& writer) {
  writer.BeginTable("Layers");
  for (const TableLayer* layer : layers_) layer->Save(writer);
  writer.EndTable(true);
}

void TableBase::LoadDecorations(const LuaPlus::LuaObject& table) {
  LuaPlus::LuaObject list = script::GetField(table, "Decos");
  if (!list.IsTable()) return;
  const int count = list.GetLength();
  for (int i = 1; i <= count; ++i) {
    LuaPlus::LuaObject entry = list.RawGetByIndex(i);
    if (!entry.IsTable()) continue;
    if (static_cast<int32_t>(decorations_.size()) >= kTableMaxDecorations) {
      VLOG(MSG_BADDATA, "Board holds " << kTableMaxDecorations
                                       << " decorations, refused the rest from entry " << i);
      break;
    }
    auto* deco = new TableDecoration();
    deco->SetImage(script::ReadString(entry, "Image", ""));
    deco->position = script::ReadVec2(entry, "Pos", Vec2(0.0f, 0.0f));
    // Without a layer the decoration goes in front of the tiles.
    deco->layer = script::ReadInt(entry, "Layer", TableDecoration::kFrontLayer);
    deco->SetRotation(script::ReadInt(entry, "Rotation", 0));
    // AddDecoration keeps the list sorted by layer.
    AddDecoration(deco);
  }
}

void TableBase::SaveDecorations(WriteLua& writer) {
  writer.BeginTable("Decos");
  for (const TableDecoration* deco : decorations_) {
    writer.BeginTable("");
    writer.WriteVec2("Pos", deco->position);
    writer.WriteString("Image", deco->imageName);
    writer.WriteInt("Layer", deco->layer);
    writer.WriteInt("Rotation", deco->GetRotation());
    writer.EndTable(true);
  }
  writer.EndTable(true);
}

Vec2 TableBase::GridToPosition(int32_t column, int32_t row) const {
  // Columns and rows step half a cell: column 3, cell width 0.1 and origin x 0.2 give 0.35.
  return Vec2(static_cast<float>(column) * cellSize.x * 0.5f + origin.x,
              static_cast<float>(row) * cellSize.y * 0.5f + origin.y);
}

Vec2 TableBase::GridStep(int32_t columns, int32_t rows) const {
  // Counts whole cells, unlike GridToPosition.
  return Vec2(static_cast<float>(columns) * cellSize.x, static_cast<float>(rows) * cellSize.y);
}

bool TableBase::PositionToGrid(const Vec2& point, int32_t& column, int32_t& row) const {
  const float hx = cellSize.x * 0.5f;
  const float hy = cellSize.y * 0.5f;
  if (hx == 0.0f || hy == 0.0f) return false;
  int32_t c = 0;
  int32_t r = 0;
  // Truncates toward zero, so a point just left of the origin maps to cell 0: -0.02 over 0.05 is
  // -0.4, giving 0.
  if (!TableTruncCell((point.x - origin.x) / hx, c) ||
      !TableTruncCell((point.y - origin.y) / hy, r)) {
    return false;
  }
  column = c;
  row = r;
  return true;
}

TableLayer* TableBase::GetLayer(int32_t layerIndex) const {
  if (layerIndex < 0 || layerIndex >= GetLayerCount()) return nullptr;
  return layers_[layerIndex];
}

int32_t TableBase::GetLayerPosition(const TableLayer* layer) const {
  auto it = std::find(layers_.begin(), layers_.end(), layer);
  return it == layers_.end() ? -1 : static_cast<int32_t>(it - layers_.begin());
}

TableTile* TableBase::GetTopTileAt(int32_t column, int32_t row) const {
  // Searches from the top layer down.
  for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
    if (TableTile* tile = (*it)->GetTile(column, row)) return tile;
  }
  return nullptr;
}

TableTile* TableBase::FindTileAt(const Vec2& point) const {
  for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
    const TableLayer* layer = *it;
    const float i = static_cast<float>(layer->index);
    // Takes off the layer's stacking shift; the view offset is not applied here.
    const Vec2 q = point - Vec2(i * leftEdgeSize.x, -i * bottomEdgeSize.y);
    int32_t c = 0;
    int32_t r = 0;
    if (!PositionToGrid(q, c, r)) continue;
    // A tile covers its own cell and the cells right of and below it.
    const int32_t dc[4] = {0, -1, 0, -1};
    const int32_t dr[4] = {0, 0, -1, -1};
    // Checks the cell, then left, above and diagonal, since a tile there covers this point.
    for (int k = 0; k < 4; ++k) {
      if (TableTile* tile = layer->GetTile(c + dc[k], r + dr[k])) return tile;
    }
  }
  return nullptr;
}

bool TableBase::RemoveTile(TableTile* tile) {
  if (!tile) return false;
  for (auto it = layers_.rbegin(); it != layers_.rend(); ++it) {
    // Tries each layer from the top down until one holds the tile.
    if ((*it)->RemoveTile(tile)) return true;
  }
  return false;
}

void TableBase::ForEachTile(TableTileFunction function, void* user, uint32_t flags) {
  const int32_t count = GetLayerCount();
  for (int32_t k = 0; k < count; ++k) {
    // kTopLayerFirst reverses the layer order.
    const int32_t i = (flags & kTopLayerFirst) ? count - 1 - k : k;
    // The function may have changed the stack.
    if (TableLayer* layer = GetLayer(i)) layer->ForEachTile(function, user, flags);
  }
}

int32_t TableBase::CountTiles() const {
  int32_t n = 0;
  for (const TableLayer* layer : layers_) n += layer->CountTiles();
  return n;
}

void TableBase::AddDecoration(TableDecoration* decoration) {
  if (!decoration) return;
  // Removing first keeps one entry; the stable sort leaves a re-added decoration last within its
  // layer.
  decorations_.erase(std::remove(decorations_.begin(), decorations_.end(), decoration),
                     decorations_.end());
  decorations_.push_back(decoration);
  std::stable_sort(
      decorations_.begin(), decorations_.end(),
      [](const TableDecoration* a, const TableDecoration* b) { return a->layer < b->layer; });
}

void TableBase::RemoveDecoration(TableDecoration* decoration) {
  // The decoration is not freed here.
  decorations_.erase(std::remove(decorations_.begin(), decorations_.end(), decoration),
                     decorations_.end());
}

TableDecoration* TableBase::FindDecorationAt(const Vec2& point) const {
  // The first hit in layer order wins, so lower layers are checked first.
  for (TableDecoration* deco : decorations_) {
    if (deco->HitTest(point)) return deco;
  }
  return nullptr;
}

void TableBase::SetBackground(const std::string& imageName) {
  backgroundName_ = imageName;
  // The UV range crops the texture to its used part.
  background_.SetImage(imageName, Vec2(0.0f, 0.0f), kTableBackgroundUv, false);
  background_.uv1 = Vec2(0.0f, 0.0f);
  background_.uv2 = kTableBackgroundUv;
  background_.SetRect(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), 0.0f, TableTile::kWhite);
}

void TableBase::SetMoveAnimation(TableMoveAnimation* animation) {
  // Setting the current animation again must not free it.
  if (animation == moveAnimation_) return;
  delete moveAnimation_;
  moveAnimation_ = animation;
}

void TableBase::SetDrawQueue(ui::UIDrawQueue* queue) {
  if (queue == drawQueue_) return;
  // Setting the current queue again must not free it.
  delete drawQueue_;
  drawQueue_ = queue;
}
