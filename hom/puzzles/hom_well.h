// The well: the grid of blocks of the match-3 games. Its geometry on screen, the conversion
// between cells and positions, block placement at once or after a delay, the housekeeping
// tick, the decorations drawn behind and in front of the blocks, and the level file (Lua
// tables Blocks, Decorations, Info and the extra part) in which a well is saved and loaded.
// The storage of blocks in cells belongs to the scroll well.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "core/random_gen.h"
#include "ui/ui_sprite.h"

class WriteLua;
namespace LuaPlus {
class LuaState;
}

namespace well {

class BaseBlock;
class BaseWell;

// An object the well ticks and draws: its backdrop, or an overlay it does not own.
class WellAttachment {
 public:
  virtual ~WellAttachment() = default;
  virtual void Update(float dt) = 0;
  virtual void Draw() = 0;
  bool busy = false;
};

// A picture pinned to a cell.
class BaseDecoration {
 public:
  explicit BaseDecoration(BaseWell* owner) : well(owner) {}
  virtual ~BaseDecoration() = default;
  BaseDecoration(const BaseDecoration&) = delete;
  BaseDecoration& operator=(const BaseDecoration&) = delete;

  virtual void SetImage(const std::string& name);
  virtual void Draw();
  virtual void DrawAt(const Vec2& position);
  virtual void Update(float dt);
  virtual void OnHookA() {}
  virtual void OnHookB() {}
  virtual void OnAnimationEnd() {}

  void SetCell(int32_t x, int32_t y, const Vec2& offsetValue);
  void SetPosition(const Vec2& point);
  void DrawClipped(const Vec2& clipMin, const Vec2& clipMax);
  Vec2 GetPosition() const;

  BaseWell* well;
  int32_t cellX = 0;
  int32_t cellY = 0;
  Vec2 size{0.0f, 0.0f};
  Vec2 offset{0.0f, 0.0f};
  uint32_t tint = 0xFFFFFFFF;
  ui::UISprite sprite;
  std::string image;
  int32_t layer = 3;
  int32_t rotation = 0;
};

// Parts of a level file.
enum WellFileParts : int32_t {
  kPartBlocks = 1,
  kPartDecorations = 2,
  kPartExtra = 4,
  kPartInfo = 8,
  kPartAll = -1,
};

class BaseWell {
 public:
  static constexpr int32_t kFrontLayer = 3;
  static constexpr float kTickTime = 0.05f;

  explicit BaseWell(void* ownerObject);
  virtual ~BaseWell();
  BaseWell(const BaseWell&) = delete;
  BaseWell& operator=(const BaseWell&) = delete;

  // Geometry.
  Vec2 CellToPosition(int32_t x, int32_t y) const;
  Vec2 CellsToSize(int32_t w, int32_t h) const;
  void PositionToCell(const Vec2& point, int32_t& x, int32_t& y) const;
  bool IsInside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  // The whole area of w by h cells at (x, y) lies in the grid.
  bool IsAreaInside(int32_t x, int32_t y, int32_t w, int32_t h) const;
  bool IsAreaFree(int32_t x, int32_t y, int32_t w, int32_t h);
  void SetBlockSpeed(float speed) { blockSpeed = speed; }
  // width * y + x, or 0 outside the grid (the same as cell (0, 0)).
  int32_t CellIndex(int32_t x, int32_t y) const;
  int32_t BlockCellIndex(const BaseBlock* block) const;
  void CollectBlocks(int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                     std::vector<BaseBlock*>& out);
  void CollectAllBlocks(std::vector<BaseBlock*>& out);
  void PlaceBlock(BaseBlock* block, int32_t x, int32_t y, float delay);
  void ClearDecorations();
  void DrawDecorations(bool clipX, bool clipY, bool behind);
  // Reads the parts of a level script that ran in the state (the body of Load).
  void LoadFromState(LuaPlus::LuaState* state, int32_t parts);

  virtual bool Reset() = 0;
  virtual void OnSettled() = 0;
  virtual void CollectBlocksOfColor(int32_t colour, std::vector<BaseBlock*>& out) = 0;
  virtual BaseBlock* GetBlockByIndex(int32_t index) = 0;
  virtual BaseBlock* GetBlockAtPoint(const Vec2& point);
  virtual BaseBlock* GetBlockAt(int32_t x, int32_t y) = 0;
  virtual void RemoveBlock(BaseBlock* block, bool destroy) = 0;
  virtual void PutBlock(BaseBlock* block, int32_t x, int32_t y) = 0;
  virtual BaseBlock* CreateBlock(const std::string& type, const std::string& colourName,
                                 int32_t x, int32_t y, int32_t w, int32_t h) = 0;
  virtual bool Save(const std::string& fileName, int32_t parts);
  virtual bool SaveAll(const std::string& fileName) { return Save(fileName, kPartAll); }
  virtual void Draw();
  virtual void Update(float dt);
  virtual BaseBlock* SpawnBlock(int32_t /*x*/, int32_t /*y*/, float /*delay*/) { return nullptr; }
  virtual bool Load(const std::string& fileName, int32_t word, int32_t parts);
  virtual bool LoadAll(const std::string& fileName, int32_t word) {
    return Load(fileName, word, kPartAll);
  }
  virtual void WriteExtra(WriteLua& /*writer*/) {}
  virtual void ReadExtra(LuaPlus::LuaState* /*state*/) {}
  virtual void OnSaveBegin(WriteLua& /*writer*/) {}
  virtual bool OnLoadBegin(LuaPlus::LuaState* /*state*/) { return true; }
  virtual void OnBlockMoved(BaseBlock* block, int32_t oldX, int32_t oldY, int32_t newX,
                            int32_t newY);
  virtual void OnGridChanged() {}
  // A block left the grid for good (swept, retired, removed, deleted).
  virtual void OnBlockGone(BaseBlock* /*block*/) {}
  virtual bool IsOverlayBusy() { return overlay && overlay->busy; }
  virtual bool IsComplete() { return complete; }
  virtual void SetComplete() { complete = true; }
  virtual void ClearComplete() { complete = false; }
  virtual WellAttachment* GetBackdrop() { return backdrop; }
  virtual bool KeepsLook() { return false; }
  virtual bool IsEditing() { return false; }
  virtual const std::string& GetName() { return name; }
  virtual void SetName(const std::string& text) { name = text; }
  virtual const std::string& GetLabel() { return label; }
  virtual void SetLabel(const std::string& text) { label = text; }
  virtual void AddDecoration(const std::string& imageName, int32_t x, int32_t y, int32_t w,
                             int32_t h, const Vec2& offset, int32_t layer, int32_t rotation);
  virtual void OnTick();
  virtual void ProcessPending();
  virtual void SweepDeadBlocks() = 0;
  virtual void ReadBlocks(LuaPlus::LuaState* state, float delay);
  virtual void WriteBlocks(WriteLua& writer);
  virtual void ReadDecorations(LuaPlus::LuaState* state);
  virtual void WriteDecorations(WriteLua& writer);
  virtual void ReadInfo(LuaPlus::LuaState* state);
  virtual void WriteInfo(WriteLua& writer);
  virtual void OnBeforeChange() {}
  // A non-positive cell size is refused (the old geometry stays).
  virtual bool SetGeometry(int32_t w, int32_t h, const Vec2& originValue, const Vec2& view,
                           const Vec2& cell);
  virtual void UpdateBlocks(float dt) = 0;
  virtual void ApplyGravity() = 0;

  struct Pending {
    BaseBlock* block = nullptr;
    float due = 0.0f;
    int32_t x = 0;
    int32_t y = 0;
  };
  // The clock the placements are due on.
  static float RunningTime();

  std::string name;
  std::string label;
  void* owner;
  WellAttachment* backdrop = nullptr;  // owned
  std::vector<Pending> pending;
  bool resort = false;
  int32_t width = 0;
  int32_t height = 0;
  Vec2 cellSize{0.02f, 0.02f};
  Vec2 origin{0.0f, 0.0f};
  Vec2 viewSize{0.0f, 0.0f};
  float blockSpeed = 1.0f;
  Vec2 scroll{0.0f, 0.0f};
  bool busy = false;
  bool gravity = true;
  bool complete = false;
  WellAttachment* overlay = nullptr;  // not owned
  math::Counter tickTimer{kTickTime, kTickTime};
  std::string background;
  std::string effect;
  std::vector<BaseDecoration*> decorations;  // owned, highest layer first
  std::string fileName;
  float time = 0.0f;
  std::vector<BaseBlock*> retired;
  RandomGen random;
};

}  // namespace well
