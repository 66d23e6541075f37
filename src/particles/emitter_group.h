// A running particle system: an ordered list of emitters driven from outside. Each frame
// its owner calls an emission operation, then Tick, then Render.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "particles/emitter.h"
#include "platform/luaplus/luaplus.h"

namespace part2d {

class Part2DSystem {
 public:
  Part2DSystem();
  ~Part2DSystem();
  Part2DSystem(const Part2DSystem&) = delete;
  Part2DSystem& operator=(const Part2DSystem&) = delete;

  // Appends one emitter per table entry of Part2D; false only when the script cannot be
  // read or run.
  bool Load(const std::string& fileName);
  // Appends the emitters of the global Part2D of a state that already ran the file.
  void ReadFromState(LuaPlus::LuaState* state);
  // False when the file could not be written.
  bool Save(const std::string& fileName);
  // Copies into the target (its emitters are replaced) or into a new system.
  Part2DSystem* Clone(Part2DSystem* target) const;

  Part2DEmitter* AddEmitter();
  void RemoveEmitter(Part2DEmitter* emitter);
  Part2DEmitter* GetEmitter(int32_t index) const;
  int32_t GetEmitterCount() const { return static_cast<int32_t>(emitters_.size()); }
  void SetColor(const math::Vec4& colour);

  // Timed emission in the box from corner to corner + size; true when any emitter reached
  // a birth.
  bool EmitAlong(float dt, const Vec2& corner, const Vec2& size);
  void SpawnParticle(const Vec2& position);
  void EmitOnLine(const Vec2& a, const Vec2& b);
  // MaxC attempts per emitter, secondary ones included.
  void BurstInRect(const Vec2& a, const Vec2& b);
  bool Tick(float dt);
  // p is drawn at (p - origin) x scale; the last two points are not used.
  bool Render(const Vec2& origin, float scale, const Vec2& unusedA, const Vec2& unusedB);
  void Reset();
  bool IsAlive() const;
  int32_t GetMaxCount(bool largest) const;
  void SetEmitterCallback(SpawnCallback callback, uint32_t user);

  std::string name;
  Vec2 position{0.0f, 0.0f};
  math::Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};

 private:
  std::vector<std::unique_ptr<Part2DEmitter>> emitters_;
};

}  // namespace part2d
