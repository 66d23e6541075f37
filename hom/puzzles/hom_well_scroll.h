// The concrete well of the engine: blocks stored in a grid of cells, updated and swept, a
// grid larger than its window that scrolls, and drawing of only the visible window plus a
// margin of three cells. Beside it the free movers: blocks that left the grid and fly with
// a velocity and an acceleration until their owner discards them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hom/puzzles/hom_well.h"
#include "hom/puzzles/hom_well_block.h"
#include "ui/ui_draw_queue.h"

namespace well {

class GameScrollWell : public BaseWell {
 public:
  static constexpr int32_t kDrawMargin = 3;
  static constexpr size_t kSweepCapacity = 300;

  struct SnapshotRecord {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 1;
    int32_t height = 1;
    std::string type;
    int32_t colour = 0;
  };

  explicit GameScrollWell(void* ownerObject);
  ~GameScrollWell() override;

  bool Reset() override;
  void OnSettled() override {}
  void CollectBlocksOfColor(int32_t colour, std::vector<BaseBlock*>& out) override;
  BaseBlock* GetBlockByIndex(int32_t index) override;
  BaseBlock* GetBlockAt(int32_t x, int32_t y) override;
  void RemoveBlock(BaseBlock* block, bool destroy) override;
  void PutBlock(BaseBlock* block, int32_t x, int32_t y) override;
  BaseBlock* CreateBlock(const std::string&, const std::string&, int32_t, int32_t, int32_t,
                         int32_t) override {
    return nullptr;
  }
  void Draw() override;
  void Update(float dt) override;
  void OnBlockMoved(BaseBlock* block, int32_t oldX, int32_t oldY, int32_t newX,
                    int32_t newY) override;
  void SweepDeadBlocks() override;
  bool SetGeometry(int32_t w, int32_t h, const Vec2& originValue, const Vec2& view,
                   const Vec2& cell) override;
  void UpdateBlocks(float dt) override;
  void ApplyGravity() override;

  virtual void DrawQueued();
  virtual void DrawBackDecorations();
  virtual void TakeSnapshot();
  virtual void RestoreSnapshot();

  void SetScroll(const Vec2& point);
  void SwapBlocks(BaseBlock* a, BaseBlock* b);
  // Takes the block into the retired list (once), where it waits to be deleted with the well.
  void Retire(BaseBlock* block);
  // Deletes every block in the grid and empties it.
  void DeleteGridBlocks();

  // The cells the visible range examines and the window's first cell.
  struct VisibleRange {
    int32_t firstColumn = 0;
    int32_t firstRow = 0;
    int32_t fromColumn = 0;
    int32_t fromRow = 0;
    int32_t endColumn = 0;
    int32_t endRow = 0;
  };
  VisibleRange GetVisibleRange(bool queued) const;
  // Calls fn for every block the visible range draws.
  template <typename Fn>
  void ForVisibleBlocks(bool queued, Fn fn);

  std::vector<BaseBlock*> grid;
  int32_t visibleColumns = 10;
  int32_t visibleRows = 10;
  ui::UIDrawQueue secondQueue;
  ui::UIDrawQueue firstQueue;
  std::vector<SnapshotRecord> snapshot;  // one record per cell
  int32_t snapshotCount = 0;
};

template <typename Fn>
void GameScrollWell::ForVisibleBlocks(bool queued, Fn fn) {
  if (grid.empty()) return;
  const VisibleRange r = GetVisibleRange(queued);
  for (int32_t x = r.fromColumn; x < r.endColumn; ++x) {
    for (int32_t y = r.fromRow; y < r.endRow; ++y) {
      BaseBlock* block = grid[static_cast<size_t>(width * y + x)];
      if (!block || !block->sprite.HasImage()) continue;
      const bool inside = x >= r.firstColumn && y >= r.firstRow;
      const bool reaches = x + block->width >= r.firstColumn || y + block->height >= r.firstRow;
      if (inside || reaches) fn(block);
    }
  }
}

// Blocks flying freely out of the grid; owns them.
class WellMoveEnd {
 public:
  struct Entry {
    BaseBlock* block = nullptr;
    Vec2 position{0.0f, 0.0f};
    Vec2 velocity{0.0f, 0.0f};
    Vec2 acceleration{0.0f, 0.0f};
  };

  WellMoveEnd() = default;
  virtual ~WellMoveEnd();
  WellMoveEnd(const WellMoveEnd&) = delete;
  WellMoveEnd& operator=(const WellMoveEnd&) = delete;

  virtual void Step(Entry& entry, float dt);
  virtual void InitEntry(Entry& entry);

  void AddBlock(BaseBlock* block);
  void Update(float dt);
  void Draw();

  std::vector<Entry> entries;
};

}  // namespace well
