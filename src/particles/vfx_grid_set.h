// Particle grids: each grid runs one particle system whose emission point travels along a
// chain of drawn lines over its progress time (or, in continuous mode, emits at random points
// along all of them), with an optional sprite riding on the point. A set of grids is saved
// and loaded as an SFXGrid file (a Lua script with the tables SFXGridData and SFXGrid).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "platform/luaplus/luaplus.h"
#include "ui/ui_sprite.h"

class WriteLua;

namespace part2d {
class Part2DSystem;
}

namespace vfx {

struct PartGridLine {
  Vec2 from{0.0f, 0.0f};
  Vec2 to{0.0f, 0.0f};
  float length = 0.0f;
  // This line's part of the whole path, 0..1.
  float share = 1.0f;
};

class VFXPartGrid {
 public:
  static constexpr float kNearPixels = 10.0f;
  static constexpr float kDefaultProgress = 10.0f;
  // Particles are spawned in a box this many pixels wide and high at the point.
  static constexpr float kEmitBoxPixels = 3.0f;

  VFXPartGrid();
  virtual ~VFXPartGrid();
  VFXPartGrid(const VFXPartGrid&) = delete;
  VFXPartGrid& operator=(const VFXPartGrid&) = delete;

  void Update(float dt, bool looping, int32_t continuousCount);
  // The point at fraction t of the path; (0, 0) without lines.
  Vec2 PointAt(float t) const;
  void Render(const Vec2& origin, float scale);
  void DebugRender(const Vec2& origin, float scale);
  void SetParticleSystem(const std::string& name);
  void SetSprite(const std::string& name);
  void CopySettings(const VFXPartGrid& other);
  // With unique set, a line equal to an existing one (either direction) is not added.
  void AddLine(const Vec2& from, const Vec2& to, bool unique);
  bool RemoveLinesNear(const Vec2& point);
  void MovePoint(const Vec2& fromPoint, const Vec2& toPoint);
  bool IsNearLine(const Vec2& point) const;
  // Lengths and shares again; the progress restarts.
  void ComputeShares();
  void Restart();
  // Reads one grid table of an SFXGrid file.
  void Read(const LuaPlus::LuaObject& table);
  void Write(WriteLua& writer) const;

  const std::vector<PartGridLine>& GetLines() const { return lines_; }
  part2d::Part2DSystem* GetSystem() const { return system_; }
  const std::string& GetParticleSystemName() const { return systemName_; }
  const std::string& GetSpriteName() const { return spriteName_; }

  math::Counter progress{kDefaultProgress, kDefaultProgress};
  math::Counter delay{0.0f, 0.0f};
  bool selected = false;
  ui::UISprite sprite;

 private:
  static float NearDistance();

  std::vector<PartGridLine> lines_;
  part2d::Part2DSystem* system_ = nullptr;
  std::string systemName_;
  std::string spriteName_;
};

class VFXGridSet {
 public:
  VFXGridSet() = default;
  virtual ~VFXGridSet();
  VFXGridSet(const VFXGridSet&) = delete;
  VFXGridSet& operator=(const VFXGridSet&) = delete;

  // Writes the SFXGrid file; false when it could not be written.
  virtual bool Save(const std::string& fileName);
  // Clears, then reads the file; false when it cannot be run.
  virtual bool Load(const std::string& fileName);
  virtual bool Reset() {
    Clear();
    return true;
  }
  virtual const char* GetTypeName() const { return "gamebase"; }
  virtual void Clear();
  virtual void Render(const Vec2& origin, float scale);
  virtual void DebugRender(const Vec2& origin, float scale);
  virtual void Update(float dt);

  // Reads the tables of a script that ran (the set is not cleared first).
  void ReadFromState(LuaPlus::LuaState* state);
  // Every grid's progress ran out (true for an empty set).
  bool IsFinished() const;
  VFXPartGrid* AddGrid();
  // Deletes the grid at the index; false outside the list.
  bool RemoveGrid(int32_t index);
  VFXPartGrid* GetGrid(int32_t index) const;
  int32_t GetGridCount() const { return static_cast<int32_t>(grids_.size()); }

  bool looping = true;
  int32_t continuousCount = -1;

 private:
  std::vector<std::unique_ptr<VFXPartGrid>> grids_;
};

}  // namespace vfx
