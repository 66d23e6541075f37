// One emitter of a particle system: a fixed pool of particles, birth ranges, a colour ramp
// over life, forces and an optional death action.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "particles/drift_rules.h"
#include "particles/spark.h"
#include "platform/luaplus/luaplus.h"
#include "ui/ui_sprite.h"

class WriteLua;

namespace part2d {

class Part2DSystem;

using SpawnCallback = void (*)(Particle* particle, uint32_t user);

class Part2DEmitter {
 public:
  static constexpr int kRampSize = 256;

  explicit Part2DEmitter(Part2DSystem* system);
  ~Part2DEmitter();
  Part2DEmitter(const Part2DEmitter&) = delete;
  Part2DEmitter& operator=(const Part2DEmitter&) = delete;

  // Null when the pool is full (or there is none).
  Particle* SpawnParticle(const Vec2& position);
  Particle* SpawnWithVelocity(const Vec2& position, const Vec2& velocity);
  // At most one birth per call; the birth clock keeps any backlog.
  bool EmitTimed(float dt, const Vec2& corner, const Vec2& size);
  bool Tick(float dt);
  bool Render(const Vec2& origin, float scale);
  void DrawDebug(const Vec2& origin, float scale);
  // Every particle dead; the birth clock stays.
  void Reset();
  void SetMaxC(int32_t n);
  void SetImage(const std::string& name);
  void Setup(int32_t n, const std::string& imageName);
  void BuildColorRamp();
  // Copies the settings (not the particles, callback, clock or RenderDebug) into a fresh
  // emitter of another system.
  void CopyTo(Part2DEmitter& target) const;

  P2DForce* CreateForce(const std::string& kindName);
  P2DForce* ReadForce(const LuaPlus::LuaObject& table);
  void RemoveForce(P2DForce* force);
  void SetSizeRanges(const Vec2& fromMin, const Vec2& fromMax, const Vec2& toMin,
                     const Vec2& toMax);
  void SetSpeedRange(const Vec2& minSpeed, const Vec2& maxSpeed, float leastSpeed);

  // Reads one Part2D entry (file defaults for missing keys) and writes it back.
  void Read(const LuaPlus::LuaObject& table);
  void Write(WriteLua& writer) const;

  // Neither a picture nor a pool: emits, ticks and draws nothing.
  bool IsInert() const { return !pool_ || !sprite.HasImage(); }
  Particle* FindFreeParticle();

  Part2DSystem* GetSystem() const { return system_; }
  const Particle* GetPool() const { return pool_.get(); }
  Particle* GetPool() { return pool_.get(); }
  int32_t GetLiveCount() const { return liveCount_; }
  const uint32_t* GetColorRamp() const { return ramp_; }
  const std::vector<std::unique_ptr<P2DForce>>& GetForces() const { return forces_; }
  PartDie* GetPartDie() const { return partDie_.get(); }
  void SetPartDie(std::unique_ptr<PartDie> action) { partDie_ = std::move(action); }
  void SetCallback(SpawnCallback callback, uint32_t user) {
    callback_ = callback;
    callbackUser_ = user;
  }

  int32_t MaxC = 0;
  Vec2 FuzzyBirth{0.0f, 0.0f};
  Vec2 SizeFromMin{0.0f, 0.0f};
  Vec2 SizeFromMax{0.0f, 0.0f};
  Vec2 SizeToMin{0.1f, 0.01f};
  Vec2 SizeToMax{0.1f, 0.01f};
  Vec2 MinSpeed{0.0f, 0.0f};
  Vec2 MaxSpeed{0.0f, 0.0f};
  float MinSpeedMag = 0.0f;
  Vec2 Lifespan{0.4f, 1.0f};
  Vec2 Offset{0.0f, 0.0f};
  bool Additive = false;
  bool LockRect = true;
  bool LockSize = false;
  bool RenderDebug = false;
  bool IsSecondary = false;
  int32_t TriggerIndex = -1;
  std::string Image;
  ui::UISprite sprite;
  float StretchSpeed = 0.0f;
  std::vector<math::Vec4> colorKeys;
  float GenRate = 1.0f / 60.0f;
  float birthClock = 0.0f;

 private:
  void DrawBatch(int32_t vertexCount);

  SpawnCallback callback_ = nullptr;
  uint32_t callbackUser_ = 0;
  Part2DSystem* system_;
  std::unique_ptr<Particle[]> pool_;
  int32_t liveCount_ = 0;
  int32_t cursor_ = 0;
  std::vector<std::unique_ptr<P2DForce>> forces_;
  uint32_t ramp_[kRampSize];
  std::unique_ptr<PartDie> partDie_;
};

}  // namespace part2d
