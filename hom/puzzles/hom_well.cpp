/*
 * Implements the well's shared behaviour on top of the cell storage that subclasses supply through
 * GetBlockAt, PutBlock, UpdateBlocks, ApplyGravity and SweepDeadBlocks. Cells map to screen
 * positions through origin, scroll and cellSize, and decorations and blocks are placed with that
 * mapping. Update runs the blocks each frame, fires OnTick on the tick timer to apply gravity,
 * drop due pending placements and sweep dead blocks, and calls OnSettled when the well turns from
 * busy to idle. Save and Load write and read the Lua tables Blocks, Decorations and Info plus an
 * extra part, each chosen by a bit of the parts mask.
 */
#include "hom/puzzles/hom_well.h"

#include <algorithm>

#include "core/game_clock.h"
#include "core/log.h"
#include "hom/puzzles/hom_well_block.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"

namespace well {

// ---- decorations ---------------------------------------------------------------------------

void BaseDecoration::SetImage(const std::string& imageName) {
  image = imageName;
  // The drawn size is read from the sprite once the image is set, so a decoration keeps its
  // image's size and not a cell's size.
  sprite.SetImage(imageName, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  sprite.GetSize(size, 1.0f);
}

// The cell corner follows origin and scroll, so a decoration moves with the grid while its offset
// stays fixed.
Vec2 BaseDecoration::GetPosition() const { return well->CellToPosition(cellX, cellY) + offset; }

void BaseDecoration::Draw() { DrawAt(GetPosition()); }

void BaseDecoration::DrawAt(const Vec2& position) {
  sprite.SetRect(position, size, 0.0f, tint);
  sprite.rotation = static_cast<float>(rotation);
  sprite.Render();
}

void BaseDecoration::Update(float dt) {
  // A false return from Animate is taken as the end of the animation.
  if (!sprite.Animate(dt)) OnAnimationEnd();
}

void BaseDecoration::SetCell(int32_t x, int32_t y, const Vec2& offsetValue) {
  cellX = x;
  cellY = y;
  offset = offsetValue;
}

void BaseDecoration::SetPosition(const Vec2& point) {
  // Splits a free point into its cell and a remainder kept as offset, so GetPosition gives the
  // same point back while the scroll is unchanged. With cellSize 0.02 and zero origin and scroll,
  // point (0.05, 0.03) gives cell (2, 1) and offset (0.01, 0.01).
  well->PositionToCell(point, cellX, cellY);
  offset = point - well->CellToPosition(cellX, cellY);
}

void BaseDecoration::DrawClipped(const Vec2& clipMin, const Vec2& clipMax) {
  const Vec2 position = GetPosition();
  // A decoration wholly inside the clip draws the plain way; only one that crosses the clip edge
  // goes through RenderClipped.
  if (BaseBlock::IsInsideClip(position, size, clipMin, clipMax)) {
    DrawAt(position);
    return;
  }
  sprite.SetRect(position, size, 0.0f, tint);
  sprite.rotation = static_cast<float>(rotation);
  sprite.RenderClipped(clipMin, clipMax);
}

// ---- the well ------------------------------------------------------------------------------

BaseWell::BaseWell(void* ownerObject) : owner(ownerObject) {}

BaseWell::~BaseWell() {
  // The backdrop and the decorations are owned and deleted here; the overlay is not owned and is
  // left alone.
  delete backdrop;
  ClearDecorations();
}

// Pending due times use this global game clock, not the well's own time field, so they are
// absolute game times.
float BaseWell::RunningTime() { return GameClock::Instance().totalTime; }

Vec2 BaseWell::CellToPosition(int32_t x, int32_t y) const {
  // With cellSize (0.02, 0.02), origin (0.1, 0.2) and scroll (0, 0.04), cell (3, 5) lands at
  // (0.16, 0.26).
  return Vec2(static_cast<float>(x) * cellSize.x - scroll.x + origin.x,
              static_cast<float>(y) * cellSize.y - scroll.y + origin.y);
}

Vec2 BaseWell::CellsToSize(int32_t w, int32_t h) const {
  return Vec2(static_cast<float>(w) * cellSize.x, static_cast<float>(h) * cellSize.y);
}

void BaseWell::PositionToCell(const Vec2& point, int32_t& x, int32_t& y) const {
  // The inverse of CellToPosition; the casts truncate toward zero, so a point less than one cell
  // left of or above the grid still maps to column or row 0.
  const Vec2 q = point - origin + scroll;
  x = static_cast<int32_t>(q.x / cellSize.x);
  y = static_cast<int32_t>(q.y / cellSize.y);
}

bool BaseWell::IsAreaInside(int32_t x, int32_t y, int32_t w, int32_t h) const {
  // The sums are widened to 64 bits so x + w cannot overflow; an area must be at least one cell
  // wide and high.
  return x >= 0 && y >= 0 && w >= 1 && h >= 1 && static_cast<int64_t>(x) + w <= width &&
         static_cast<int64_t>(y) + h <= height;
}

bool BaseWell::IsAreaFree(int32_t x, int32_t y, int32_t w, int32_t h) {
  // The right and bottom edges are checked against the grid, then every covered cell is probed and
  // any occupied one makes the area not free; an area of zero width or height covers no cells and
  // counts as free once its edges fit.
  const auto sumX = static_cast<uint32_t>(x + w);
  const auto sumY = static_cast<uint32_t>(y + h);
  if (sumX > static_cast<uint32_t>(width) || sumY > static_cast<uint32_t>(height)) return false;
  for (int32_t cx = x; cx < x + w; ++cx) {
    for (int32_t cy = y; cy < y + h; ++cy) {
      if (GetBlockAt(cx, cy)) return false;
    }
  }
  return true;
}

int32_t BaseWell::CellIndex(int32_t x, int32_t y) const {
  // For a grid 8 wide, cell (3, 2) gives 8 * 2 + 3 = 19.
  if (!IsInside(x, y)) return 0;
  return width * y + x;
}

int32_t BaseWell::BlockCellIndex(const BaseBlock* block) const {
  // The target cell is used, so a moving block is indexed by where it is heading; a null block
  // gives 0.
  return block ? CellIndex(block->targetX, block->targetY) : 0;
}

void BaseWell::CollectBlocks(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                             std::vector<BaseBlock*>& out) {
  // The range is inclusive at both ends. A block covering several cells is met once per cell but
  // taken only where its target column and row begin, or wherever its corner lies before the
  // range, with std::find keeping it once; a 2 x 2 block targeted at (4, 4) is met at four cells
  // and taken only at (4, 4).
  OnBeforeChange();
  for (int32_t x = x0; x <= x1; ++x) {
    for (int32_t y = y0; y <= y1; ++y) {
      BaseBlock* block = GetBlockAt(x, y);
      if (!block) continue;
      const bool anchorX = block->targetX == x || block->targetX < x0;
      const bool anchorY = block->targetY == y || block->targetY < y0;
      if (!anchorX || !anchorY) continue;
      if (std::find(out.begin(), out.end(), block) == out.end()) out.push_back(block);
    }
  }
}

void BaseWell::CollectAllBlocks(std::vector<BaseBlock*>& out) {
  CollectBlocks(0, 0, width, height, out);
}

void BaseWell::PlaceBlock(BaseBlock* block, int32_t x, int32_t y, float delay) {
  // A positive delay queues the block with an absolute due time, marks the queue unsorted and
  // keeps the well busy; zero or a negative delay puts the block at once.
  if (delay > 0.0f) {
    pending.push_back(Pending{block, delay + RunningTime(), x, y});
    resort = true;
    busy = true;
    return;
  }
  PutBlock(block, x, y);
}

void BaseWell::ProcessPending() {
  if (pending.empty()) return;
  if (resort) {
    // The queue is sorted latest first so the earliest placement sits at the back and pops
    // cheaply; sorting runs only after new entries came in.
    std::sort(pending.begin(), pending.end(),
              [](const Pending& a, const Pending& b) { return a.due > b.due; });
    resort = false;
  }
  const float now = RunningTime();
  // Only placements strictly before now are put, each in its own OnBeforeChange and OnGridChanged
  // bracket.
  while (!pending.empty() && pending.back().due < now) {
    const Pending p = pending.back();
    OnBeforeChange();
    pending.pop_back();
    PutBlock(p.block, p.x, p.y);
    OnGridChanged();
  }
}

void BaseWell::OnTick() {
  // One change bracket covers gravity, then the due placements, then the sweep, in that order.
  OnBeforeChange();
  if (gravity) ApplyGravity();
  ProcessPending();
  SweepDeadBlocks();
  OnGridChanged();
}

void BaseWell::Update(float dt) {
  // busy is cleared so it reflects only this frame; a non-empty pending queue sets it again below.
  const bool wasBusy = busy;
  busy = false;
  UpdateBlocks(dt);
  // Placements still waiting keep the well busy.
  if (!pending.empty()) busy = true;
  time += dt;
  tickTimer.Advance(dt);
  // The timer is refilled to its full duration instead of carrying the overshoot, so at most one
  // tick runs per Update; a frame of 0.2 seconds still gives a single tick.
  if (tickTimer.remaining < 0.0f) {
    tickTimer.remaining = tickTimer.duration;
    OnTick();
  }
  // OnSettled runs only on the frame the well turns idle, and a sweep follows right away instead
  // of waiting for the next tick.
  if (wasBusy && !busy) {
    OnSettled();
    SweepDeadBlocks();
  }
  if (overlay) overlay->Update(dt);
  if (backdrop) backdrop->Update(dt);
}

void BaseWell::Draw() {
  // Only the overlay is drawn here; decorations are drawn through DrawDecorations.
  if (overlay) overlay->Draw();
}

BaseBlock* BaseWell::GetBlockAtPoint(const Vec2& point) {
  int32_t x = 0;
  int32_t y = 0;
  PositionToCell(point, x, y);
  return GetBlockAt(x, y);
}

// By default any block move is reported as a grid change.
void BaseWell::OnBlockMoved(BaseBlock*, int32_t, int32_t, int32_t, int32_t) { OnGridChanged(); }

bool BaseWell::SetGeometry(int32_t w, int32_t h, const Vec2& originValue, const Vec2& view,
                           const Vec2& cell) {
  // The negated comparisons also refuse a NaN cell size; zero width or height is accepted, and a
  // refused call leaves every field as it was.
  if (!(cell.x > 0.0f) || !(cell.y > 0.0f) || w < 0 || h < 0) {
    VLOG(MSG_BADDATA, "Well " << name << ": refused geometry of " << w << " x " << h
                              << " cells of size " << cell.x << " x " << cell.y);
    return false;
  }
  width = w;
  height = h;
  origin = originValue;
  viewSize = view;
  cellSize = cell;
  return true;
}

void BaseWell::ClearDecorations() {
  for (BaseDecoration* deco : decorations) delete deco;
  decorations.clear();
}

void BaseWell::AddDecoration(const std::string& imageName, int32_t x, int32_t y, int32_t /*w*/,
                             int32_t /*h*/, const Vec2& offset, int32_t layer, int32_t rotation) {
  auto* deco = new BaseDecoration(this);
  deco->SetImage(imageName);
  deco->SetCell(x, y, offset);
  // Negative layers become 0 and the width and height are not used; the stable sort puts the
  // highest layer first and keeps insertion order within a layer.
  deco->layer = std::max(layer, 0);
  deco->rotation = rotation;
  decorations.push_back(deco);
  std::stable_sort(decorations.begin(), decorations.end(),
                   [](const BaseDecoration* a, const BaseDecoration* b) {
                     return a->layer > b->layer;
                   });
}

void BaseWell::DrawDecorations(bool clipX, bool clipY, bool behind) {
  const Vec2 end = origin + viewSize;
  const Vec2 clipMin(0.0f, 0.0f);
  // The clipped axis ends at the view's end, the other one at 1.0; both start at 0.
  const Vec2 clipMax(clipX ? end.x : 1.0f, clipY ? end.y : 1.0f);
  for (BaseDecoration* deco : decorations) {
    // The behind pass draws layers below kFrontLayer and the front pass the rest, so the default
    // layer 3 is in front; within a pass the higher layers draw first and the lower ones end on
    // top.
    if ((deco->layer < kFrontLayer) != behind) continue;
    if (clipX || clipY) {
      deco->DrawClipped(clipMin, clipMax);
    } else {
      deco->Draw();
    }
  }
}

// ---- the level file ------------------------------------------------------------------------

namespace {

// Truncated towards zero; a value no int holds gives the default.
int32_t TruncateWellInt(float value, int32_t def) {
  // The negated range test also sends NaN to the default; 3.7 gives 3, -2.5 gives -2 and 3e9 gives
  // def.
  if (!(value > -2.0e9f && value < 2.0e9f)) return def;
  return static_cast<int32_t>(value);
}

}  // namespace

bool BaseWell::Save(const std::string& file, int32_t parts) {
  WriteLua writer;
  // A file that cannot be opened writes nothing; otherwise the result of Close is the result.
  // kPartAll is -1, so every part bit is set.
  if (!writer.Open(file)) return false;
  OnSaveBegin(writer);
  if (parts & kPartBlocks) WriteBlocks(writer);
  if (parts & kPartDecorations) WriteDecorations(writer);
  if (parts & kPartExtra) WriteExtra(writer);
  if (parts & kPartInfo) WriteInfo(writer);
  return writer.Close();
}

bool BaseWell::Load(const std::string& file, int32_t /*word*/, int32_t parts) {
  // The name is stored before loading, so a failed load still changes it; it is used in the block
  // error log.
  fileName = file;
  // Each load runs in a fresh Lua state that is destroyed on both the failure and the success
  // path.
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state) return false;
  if (!script::LoadScriptFile(state, file)) {
    VLOG(MSG_BADDATA, "Unable to load well from file " << file << "!");
    LuaPlus::LuaState::Destroy(state);
    return false;
  }
  // Once the script ran the load counts as a success, whatever tables it defined.
  LoadFromState(state, parts);
  LuaPlus::LuaState::Destroy(state);
  return true;
}

void BaseWell::LoadFromState(LuaPlus::LuaState* state, int32_t parts) {
  // A false OnLoadBegin stops every part; a well that keeps its look skips decorations and info,
  // and the extra part is read last.
  if (!OnLoadBegin(state)) return;
  // The negative delay makes every block placed at once.
  if (parts & kPartBlocks) ReadBlocks(state, -1.0f);
  if (!KeepsLook()) {
    if (parts & kPartDecorations) ReadDecorations(state);
    if (parts & kPartInfo) ReadInfo(state);
  }
  if (parts & kPartExtra) ReadExtra(state);
}

void BaseWell::ReadBlocks(LuaPlus::LuaState* state, float delay) {
  LuaPlus::LuaObject list = script::GetGlobal(state, "Blocks");
  // A missing Blocks table leaves the grid as it is; entries are read from 1 to the table's length
  // and non-table entries are skipped.
  if (!list.IsTable()) return;
  const int count = list.GetLength();
  for (int i = 1; i <= count; ++i) {
    LuaPlus::LuaObject entry = list.RawGetByIndex(i);
    if (!entry.IsTable()) continue;
    const std::string type = script::ReadString(entry, "Type", "normal");
    const std::string colourName = script::ReadString(entry, "Color", "red");
    const int32_t x = script::ReadInt(entry, "X", 0);
    const int32_t y = script::ReadInt(entry, "Y", 0);
    // A block of no height would stand in no row and fall out of the grid.
    const int32_t w = std::max(script::ReadInt(entry, "Width", 0), 1);
    const int32_t h = std::max(script::ReadInt(entry, "Height", 0), 1);
    // In a 10 x 12 grid a block at (9, 0) of 2 x 1 reaches column 11 and is logged and skipped; a
    // null from CreateBlock drops the entry without a log.
    if (!IsAreaInside(x, y, w, h)) {
      VLOG(MSG_BADDATA, "Well " << fileName << ": block " << i << " at " << x << ", " << y
                                << " of " << w << " x " << h << " lies outside the "
                                << width << " x " << height << " grid, skipped");
      continue;
    }
    BaseBlock* block = CreateBlock(type, colourName, x, y, w, h);
    if (block) PlaceBlock(block, x, y, delay);
  }
}

void BaseWell::WriteBlocks(WriteLua& writer) {
  std::vector<BaseBlock*> blocks;
  CollectAllBlocks(blocks);
  writer.BeginTable("Blocks");
  for (BaseBlock* block : blocks) {
    // Blocks without an image are left out, and the target cell is written, so a moving block is
    // saved where it is heading.
    if (!block->sprite.HasImage()) continue;
    writer.BeginTable("");
    writer.WriteString("Type", block->GetTypeName());
    writer.WriteString("Color", BaseBlock::ColorName(block->colour));
    writer.WriteInt("X", block->targetX);
    writer.WriteInt("Y", block->targetY);
    writer.WriteInt("Width", block->width);
    writer.WriteInt("Height", block->height);
    writer.EndTable(true);
  }
  writer.EndTable(false);
}

void BaseWell::ReadDecorations(LuaPlus::LuaState* state) {
  LuaPlus::LuaObject list = script::GetGlobal(state, "Decorations");
  // Reading only adds decorations; the ones already in the well stay.
  if (!list.IsTable()) return;
  const int count = list.GetLength();
  for (int i = 1; i <= count; ++i) {
    LuaPlus::LuaObject entry = list.RawGetByIndex(i);
    if (!entry.IsTable()) continue;
    const std::string imageName = script::ReadString(entry, "Image", "");
    // Entries without an image are skipped; Layer and Rotation are read as floats and truncated,
    // and the default layer 3 is the front layer.
    if (imageName.empty()) continue;
    const Vec2 offset(script::ReadFloat(entry, "OffsetX", 0.0f),
                      script::ReadFloat(entry, "OffsetY", 0.0f));
    const float layer = script::ReadFloat(entry, "Layer", 3.0f);
    const float rotation = script::ReadFloat(entry, "Rotation", 0.0f);
    AddDecoration(imageName, script::ReadInt(entry, "X", 0), script::ReadInt(entry, "Y", 0),
                  script::ReadInt(entry, "Width", 0), script::ReadInt(entry, "Height", 0), offset,
                  TruncateWellInt(layer, 3), TruncateWellInt(rotation, 0));
  }
}

void BaseWell::WriteDecorations(WriteLua& writer) {
  // An empty list writes no Decorations table at all, which reads back as no decorations.
  if (decorations.empty()) return;
  writer.BeginTable("Decorations");
  for (const BaseDecoration* deco : decorations) {
    writer.BeginTable("");
    writer.WriteString("Image", deco->image);
    writer.WriteInt("X", deco->cellX);
    writer.WriteInt("Y", deco->cellY);
    writer.WriteFloat("OffsetX", deco->offset.x);
    writer.WriteFloat("OffsetY", deco->offset.y);
    writer.WriteInt("Layer", deco->layer);
    writer.WriteInt("Rotation", deco->rotation);
    writer.EndTable(true);
  }
  writer.EndTable(false);
}

void BaseWell::ReadInfo(LuaPlus::LuaState* state) {
  LuaPlus::LuaObject info = script::GetGlobal(state, "Info");
  // Missing keys give "random" and "none".
  background = script::ReadString(info, "Background", "random");
  effect = script::ReadString(info, "Effect", "none");
}

void BaseWell::WriteInfo(WriteLua& writer) {
  writer.BeginTable("Info");
  writer.WriteString("Background", background);
  writer.WriteString("Effect", effect);
  writer.EndTable(false);
}

}  // namespace well
