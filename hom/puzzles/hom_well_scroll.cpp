/*
 * Keeps the well's blocks in a flat row-major grid with one pointer per anchor cell, index width *
 * y + x, and moves them through placement, moves, swaps and removal. Blocks that leave the grid
 * undestroyed pass through Retire, which first calls OnBlockGone so subclasses drop their
 * references. Update retires dying and cleared blocks directly, while SweepDeadBlocks runs their
 * dying and removal callbacks first. Scrolling is clamped to the board, drawing covers the visible
 * range, and a snapshot can rebuild the grid. WellMoveEnd moves blocks freely under velocity and
 * acceleration.
 */
#include "hom/puzzles/hom_well_scroll.h"

#include <algorithm>
#include <array>

#include "core/log.h"
#include "hom/puzzles/hom_well_block.h"

namespace well {

GameScrollWell::GameScrollWell(void* ownerObject) : BaseWell(ownerObject) {}

// Grid blocks join the retired list, which is then sorted and made unique, so a block both in the
// grid and retired is deleted once; pending blocks are freed separately.
GameScrollWell::~GameScrollWell() {
  for (BaseBlock* block : grid) {
    if (block) retired.push_back(block);
  }
  std::sort(retired.begin(), retired.end());
  retired.erase(std::unique(retired.begin(), retired.end()), retired.end());
  for (BaseBlock* block : retired) delete block;
  retired.clear();
  grid.clear();
  for (Pending& p : pending) delete p.block;
  pending.clear();
}

// Repeated calls add a block once. It stays allocated and is deleted by the destructor, or earlier
// by RemoveBlock with destroy.
void GameScrollWell::Retire(BaseBlock* block) {
  if (!block) return;
  OnBlockGone(block);
  if (std::find(retired.begin(), retired.end(), block) == retired.end()) retired.push_back(block);
}

void GameScrollWell::DeleteGridBlocks() {
  for (BaseBlock*& block : grid) {
    if (!block) continue;
    BaseBlock* gone = block;
    // The entry is cleared before OnBlockGone so the callback sees the grid without the block.
    block = nullptr;
    OnBlockGone(gone);
    // A block both in the grid and retired is deleted once, here.
    retired.erase(std::remove(retired.begin(), retired.end(), gone), retired.end());
    delete gone;
  }
}

bool GameScrollWell::Reset() {
  DeleteGridBlocks();
  ClearDecorations();
  return true;
}

// Appends to out without clearing it first.
void GameScrollWell::CollectBlocksOfColor(int32_t colour, std::vector<BaseBlock*>& out) {
  for (BaseBlock* block : grid) {
    if (block && block->colour == colour) out.push_back(block);
  }
}

BaseBlock* GameScrollWell::GetBlockByIndex(int32_t index) {
  // Only even indices are answered (the walk steps by two).
  for (int32_t i = 0; i < static_cast<int32_t>(grid.size()); i += 2) {
    // Returns the entry at that index, which may itself be null.
    if (i == index) return grid[static_cast<size_t>(i)];
  }
  return nullptr;
}

BaseBlock* GameScrollWell::GetBlockAt(int32_t x, int32_t y) {
  // IsInside checks both axes, so the flat index is always within the grid.
  if (grid.empty() || !IsInside(x, y)) return nullptr;
  return grid[static_cast<size_t>(width * y + x)];
}

void GameScrollWell::RemoveBlock(BaseBlock* block, bool destroy) {
  if (!block) return;
  if (IsInside(block->targetX, block->targetY) && !grid.empty()) {
    // The entry is cleared only if it still holds this block, so a cell already taken by another
    // block is left alone.
    BaseBlock*& entry = grid[static_cast<size_t>(width * block->targetY + block->targetX)];
    if (entry == block) entry = nullptr;
  }
  OnBlockGone(block);
  if (destroy) {
    // Removing it from the retired list first keeps the destructor from deleting it a second time.
    retired.erase(std::remove(retired.begin(), retired.end(), block), retired.end());
    delete block;
  }
}

void GameScrollWell::PutBlock(BaseBlock* block, int32_t x, int32_t y) {
  if (!block) return;
  // The whole footprint must fit, though only the anchor cell is written.
  if (grid.empty() || !IsAreaInside(x, y, block->width, block->height)) {
    VLOG(MSG_BADDATA, "Well " << name << ": a block of " << block->width << " x "
                              << block->height << " cannot stand at " << x << ", " << y
                              << " in the " << width << " x " << height << " grid, deleted");
    // It may still hold a grid entry from an earlier placement.
    RemoveBlock(block, true);
    return;
  }
  OnBeforeChange();
  block->SetCell(x, y);
  BaseBlock*& entry = grid[static_cast<size_t>(width * y + x)];
  // A different block already at the anchor is retired, not deleted.
  if (entry && entry != block) Retire(entry);
  entry = block;
  block->OnPlaced();
}

void GameScrollWell::OnBlockMoved(BaseBlock* block, int32_t oldX, int32_t oldY, int32_t newX,
                                  int32_t newY) {
  if (grid.empty()) return;
  // Only a block the grid holds at its old cell is moved; moves of any other block are ignored.
  const bool held = IsInside(oldX, oldY) && grid[static_cast<size_t>(width * oldY + oldX)] == block;
  if (!held) return;
  grid[static_cast<size_t>(width * oldY + oldX)] = nullptr;
  if (!IsAreaInside(newX, newY, block->width, block->height)) {
    VLOG(MSG_BADDATA, "Well " << name << ": a block moved to " << newX << ", " << newY
                              << " outside the grid, retired");
    Retire(block);
    return;
  }
  BaseBlock*& entry = grid[static_cast<size_t>(width * newY + newX)];
  if (entry && entry != block) Retire(entry);
  entry = block;
}

void GameScrollWell::Update(float dt) {
  BaseWell::Update(dt);
  for (BaseBlock*& block : grid) {
    // Unlike SweepDeadBlocks, this path retires without calling OnDying or OnRemoved.
    if (block && (block->state == kBlockDying || block->state == kBlockCleared)) {
      BaseBlock* gone = block;
      block = nullptr;
      Retire(gone);
    }
  }
}

void GameScrollWell::SweepDeadBlocks() {
  std::array<BaseBlock*, kSweepCapacity> swept{};
  size_t count = 0;
  // Blocks beyond the buffer stay in the grid for the next sweep.
  for (BaseBlock*& block : grid) {
    // The scan stops once kSweepCapacity blocks are collected.
    if (count == kSweepCapacity) break;
    if (block && (block->state == kBlockDying || block->state == kBlockCleared)) {
      swept[count++] = block;
      block = nullptr;
    }
  }
  // Callbacks run only after every swept entry is cleared, so each sees the grid without any of
  // them; OnGridChanged fires once per block.
  for (size_t i = 0; i < count; ++i) {
    BaseBlock* block = swept[i];
    // Cleared blocks skip OnDying; dying ones get both callbacks.
    if (block->state != kBlockCleared) block->OnDying();
    block->OnRemoved();
    OnGridChanged();
  }
  for (size_t i = 0; i < count; ++i) Retire(swept[i]);
}

bool GameScrollWell::SetGeometry(int32_t w, int32_t h, const Vec2& originValue, const Vec2& view,
                                 const Vec2& cell) {
  if (!BaseWell::SetGeometry(w, h, originValue, view, cell)) return false;
  // The blocks of an old grid are not deleted; they wait with the retired ones.
  for (BaseBlock* block : grid) Retire(block);
  grid.assign(static_cast<size_t>(w) * static_cast<size_t>(h), nullptr);
  // The snapshot is resized to the new grid and its count reset, so an earlier snapshot cannot be
  // restored.
  snapshot.assign(grid.size(), SnapshotRecord());
  snapshotCount = 0;
  return true;
}

void GameScrollWell::UpdateBlocks(float dt) {
  for (size_t i = 0; i < grid.size(); ++i) {
    BaseBlock* block = grid[i];
    // Sets busy when any block's Update returns true; nothing here clears it.
    if (block && block->Update(dt)) busy = true;
  }
}

void GameScrollWell::ApplyGravity() {
  if (!gravity) return;
  for (size_t i = 0; i < grid.size(); ++i) {
    if (BaseBlock* block = grid[i]) block->TryFall();
  }
}

GameScrollWell::VisibleRange GameScrollWell::GetVisibleRange(bool queued) const {
  VisibleRange r;
  // With scroll.x 100 and cells 64 wide, firstColumn is 1; with 5 visible columns endColumn is 6,
  // or 7 when queued, clamped to width, and drawing starts kDrawMargin columns earlier but not
  // below 0.
  r.firstColumn = std::max(static_cast<int32_t>(scroll.x / cellSize.x), 0);
  r.firstRow = std::max(static_cast<int32_t>(scroll.y / cellSize.y), 0);
  const int32_t extra = queued ? 1 : 0;
  r.endColumn = std::min(width, r.firstColumn + visibleColumns + extra);
  r.endRow = std::min(height, r.firstRow + visibleRows + extra);
  r.fromColumn = std::max(0, r.firstColumn - kDrawMargin);
  r.fromRow = std::max(0, r.firstRow - kDrawMargin);
  return r;
}

void GameScrollWell::Draw() {
  if (grid.empty()) return;
  DrawBackDecorations();
  if (backdrop) backdrop->Draw();
  const Vec2 clipMin = origin;
  const Vec2 clipMax = origin + viewSize;
  ForVisibleBlocks(false, [&](BaseBlock* block) {
    block->DrawClipped(block->GetDrawPosition(), clipMin, clipMax);
  });
  DrawDecorations(true, true, false);
  BaseWell::Draw();
}

void GameScrollWell::DrawQueued() {
  if (grid.empty()) return;
  firstQueue.Clear();
  secondQueue.Clear();
  const Vec2 clipMin = origin;
  const Vec2 clipMax = origin + viewSize;
  ForVisibleBlocks(true, [&](BaseBlock* block) {
    block->QueueDrawClipped(firstQueue, secondQueue, clipMin, clipMax);
  });
  firstQueue.Render(Vec2(0.0f, 0.0f), 1.0f, false);
  secondQueue.Render(Vec2(0.0f, 0.0f), 1.0f, false);
  DrawDecorations(true, true, false);
  BaseWell::Draw();
}

void GameScrollWell::DrawBackDecorations() { DrawDecorations(true, true, true); }

void GameScrollWell::TakeSnapshot() {
  snapshotCount = 0;
  for (BaseBlock* block : grid) {
    // At most snapshot.size() records are kept, one per grid block, in grid order.
    if (!block || snapshotCount >= static_cast<int32_t>(snapshot.size())) continue;
    SnapshotRecord& r = snapshot[static_cast<size_t>(snapshotCount++)];
    r.type = block->GetTypeName();
    r.colour = block->colour;
    r.x = block->targetX;
    r.y = block->targetY;
    r.width = block->width;
    r.height = block->height;
  }
}

void GameScrollWell::RestoreSnapshot() {
  // The current blocks are deleted before the recorded ones are rebuilt; a record CreateBlock
  // cannot make is skipped.
  DeleteGridBlocks();
  for (int32_t i = 0; i < snapshotCount; ++i) {
    const SnapshotRecord& r = snapshot[static_cast<size_t>(i)];
    BaseBlock* block =
        CreateBlock(r.type, BaseBlock::ColorName(r.colour), r.x, r.y, r.width, r.height);
    if (block) PlaceBlock(block, r.x, r.y, 0.0f);
  }
}

void GameScrollWell::SetScroll(const Vec2& point) {
  scroll = point;
  // Clamping keeps the view over the board: 10 columns of 64 with a 300-wide view give maxX 340,
  // and a board narrower than the view gives 0.
  const float maxX = std::max(0.0f, static_cast<float>(width) * cellSize.x - viewSize.x);
  const float maxY = std::max(0.0f, static_cast<float>(height) * cellSize.y - viewSize.y);
  scroll.x = std::clamp(scroll.x, 0.0f, maxX);
  scroll.y = std::clamp(scroll.y, 0.0f, maxY);
}

void GameScrollWell::SwapBlocks(BaseBlock* a, BaseBlock* b) {
  if (!a || !b || grid.empty()) return;
  const int32_t ax = a->targetX;
  const int32_t ay = a->targetY;
  const int32_t bx = b->targetX;
  const int32_t by = b->targetY;
  if (!IsInside(ax, ay) || !IsInside(bx, by)) return;
  // Both anchor entries are written directly, so nothing is retired.
  grid[static_cast<size_t>(width * ay + ax)] = nullptr;
  grid[static_cast<size_t>(width * by + bx)] = nullptr;
  a->SetCell(bx, by);
  b->SetCell(ax, ay);
  grid[static_cast<size_t>(width * by + bx)] = a;
  grid[static_cast<size_t>(width * ay + ax)] = b;
  a->OnArrived();
  b->OnArrived();
}

// ---- free movers ---------------------------------------------------------------------------

WellMoveEnd::~WellMoveEnd() {
  // Entries own their blocks and delete them here.
  for (Entry& e : entries) delete e.block;
  entries.clear();
}

void WellMoveEnd::Step(Entry& entry, float dt) {
  // Velocity is updated first, so the position step already uses the new velocity.
  entry.velocity = entry.velocity + entry.acceleration * dt;
  entry.position = entry.position + entry.velocity * dt;
}

void WellMoveEnd::InitEntry(Entry& entry) {
  // Each entry starts moving at (0, -2) per second with no acceleration.
  entry.velocity = Vec2(0.0f, -2.0f);
  entry.acceleration = Vec2(0.0f, 0.0f);
}

void WellMoveEnd::AddBlock(BaseBlock* block) {
  if (!block) return;
  Entry e;
  e.block = block;
  e.position = block->GetDrawPosition();
  InitEntry(e);
  entries.push_back(e);
}

void WellMoveEnd::Update(float dt) {
  for (Entry& e : entries) {
    if (e.block) Step(e, dt);
  }
}

void WellMoveEnd::Draw() {
  for (Entry& e : entries) {
    if (e.block) e.block->DrawAt(e.position);
  }
}

}  // namespace well
