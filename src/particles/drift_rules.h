// Forces on an emitter's particles (applied once per tick, before the particles move) and
// the death actions that give birth to a particle in another emitter of the same system.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/math_vector.h"
#include "particles/spark.h"
#include "platform/luaplus/luaplus.h"

class WriteLua;

namespace part2d {

class Part2DSystem;

enum P2DForceKind : int32_t {
  kForceLinear = 0,
  kForceAttractor = 1,
  kForcePath = 2,
  kForceKillPlane = 3,
  kForceSphere = 4,
  kForceSteer = 5,
};

class P2DForce {
 public:
  explicit P2DForce(int32_t kind) : kind_(kind) {}
  virtual ~P2DForce() = default;
  P2DForce(const P2DForce&) = delete;
  P2DForce& operator=(const P2DForce&) = delete;

  // Reads the kind's keys; a missing key gives the file default.
  virtual bool Read(const LuaPlus::LuaObject& table) = 0;
  // Writes the force as an unnamed table.
  virtual bool Write(WriteLua& writer) const = 0;
  // Queues the kind's debug shape at screen point p.
  virtual bool DrawDebug(const Vec2&) const { return true; }
  // Changes every alive particle of the pool; P is the system position.
  virtual bool Apply(const Vec2& P, Particle* pool, int32_t count, float dt) = 0;
  virtual std::unique_ptr<P2DForce> Clone() const = 0;

  int32_t GetKind() const { return kind_; }
  // "linear", "attractor", "path", "killplane", "sphereex" or "steer".
  static const char* KindName(int32_t kind);
  // The kind of a lower-cased name, -1 for none.
  static int32_t KindFromName(const std::string& name);
  // A force of the kind with its construction values; null for an unknown name.
  static std::unique_ptr<P2DForce> Create(const std::string& name);

 private:
  int32_t kind_;
};

class P2DForceLinear : public P2DForce {
 public:
  P2DForceLinear() : P2DForce(kForceLinear) {}
  bool Read(const LuaPlus::LuaObject& table) override;
  bool Write(WriteLua& writer) const override;
  bool DrawDebug(const Vec2& p) const override;
  bool Apply(const Vec2& P, Particle* pool, int32_t count, float dt) override;
  std::unique_ptr<P2DForce> Clone() const override;

  Vec2 Force{0.0f, -9.8f};
};

class P2DForceAttractor : public P2DForce {
 public:
  enum Falloff : int32_t { kConstant = 0, kLinear = 1, kInvLinear = 2, kInvSqr = 3 };
  P2DForceAttractor() : P2DForce(kForceAttractor) {}
  bool Read(const LuaPlus::LuaObject& table) override;
  bool Write(WriteLua& writer) const override;
  bool DrawDebug(const Vec2& p) const override;
  bool Apply(const Vec2& P, Particle* pool, int32_t count, float dt) override;
  std::unique_ptr<P2DForce> Clone() const override;

  Vec2 Offset{0.0f, 0.0f};
  int32_t AttractorType = kConstant;
  float Magnitude = 1.0f;
};

class P2DForcePath : public P2DForce {
 public:
  P2DForcePath() : P2DForce(kForcePath) {}
  bool Read(const LuaPlus::LuaObject& table) override;
  bool Write(WriteLua& writer) const override;
  bool Apply(const Vec2& P, Particle* pool, int32_t count, float dt) override;
  std::unique_ptr<P2DForce> Clone() const override;

  float Speed = 1.0f;
  float Amplitude = 1.0f;
  bool ClosePath = false;
  float MinSpeed = 0.0f;
};

class P2DForceKillPlane : public P2DForce {
 public:
  P2DForceKillPlane() : P2DForce(kForceKillPlane) {}
  bool Read(const LuaPlus::LuaObject& table) override;
  bool Write(WriteLua& writer) const override;
  bool DrawDebug(const Vec2& p) const override;
  bool Apply(const Vec2& P, Particle* pool, int32_t count, float dt) override;
  std::unique_ptr<P2DForce> Clone() const override;

  float Height = 0.0f;
};

class P2DForceSphereEx : public P2DForce {
 public:
  enum Action : int32_t { kMove = 0, kBounce = 1, kKill = 2 };
  P2DForceSphereEx() : P2DForce(kForceSphere) {}
  bool Read(const LuaPlus::LuaObject& table) override;
  bool Write(WriteLua& writer) const override;
  bool DrawDebug(const Vec2& p) const override;
  bool Apply(const Vec2& P, Particle* pool, int32_t count, float dt) override;
  std::unique_ptr<P2DForce> Clone() const override;

  static int32_t ParseAction(const std::string& text);
  static const char* ActionName(int32_t action);
  // Keeps the radius squared in step with the radius.
  void SetMagnitude(float radius);

  Vec2 Offset{0.0f, 0.0f};
  float Magnitude = 0.0f;
  float RadiusSq = 0.0f;
  float BounceForce = 0.0f;
  int32_t ActionType = kBounce;
};

class P2DForceSteer : public P2DForce {
 public:
  P2DForceSteer() : P2DForce(kForceSteer) {}
  bool Read(const LuaPlus::LuaObject& table) override;
  bool Write(WriteLua& writer) const override;
  bool Apply(const Vec2& P, Particle* pool, int32_t count, float dt) override;
  std::unique_ptr<P2DForce> Clone() const override;

  float SteeringForce = 1.0f;
  float MaxSpeed = 1.0f;
  Vec2 Destination{0.0f, 0.0f};
};

// Rebirth: the target emitter spawns one particle where the dying one was.
class PartDie {
 public:
  PartDie(Part2DSystem* system, int32_t group, int32_t probability)
      : system_(system), Group(group), Probability(probability) {}
  virtual ~PartDie() = default;
  PartDie(const PartDie&) = delete;
  PartDie& operator=(const PartDie&) = delete;

  virtual void OnDeath(const Particle& particle);
  virtual const char* GetTypeName() const { return "part_rebirth"; }
  std::unique_ptr<PartDie> Clone(Part2DSystem* system) const;

  Part2DSystem* GetSystem() const { return system_; }

 protected:
  // The chance roll (standard rand) and the target emitter; null when nothing happens.
  class Part2DEmitter* Target() const;

  Part2DSystem* system_;

 public:
  int32_t Group;
  // A whole percentage; 100 or more always fires, 0 or less never.
  int32_t Probability;
};

// Rebirth with a velocity read from the target's start-velocity range in the dying
// particle's frame (y backwards along the motion, x to the side), scaled by its speed.
class PartDieDirection : public PartDie {
 public:
  using PartDie::PartDie;
  void OnDeath(const Particle& particle) override;
  const char* GetTypeName() const override { return "part_direction"; }
};

// The death action of a table, or null (not a table, or an unknown Type).
std::unique_ptr<PartDie> ReadPartDie(const LuaPlus::LuaObject& table, Part2DSystem* system);
// By type name, compared exactly; null for any other name.
std::unique_ptr<PartDie> MakePartDie(const std::string& type, Part2DSystem* system, int32_t group,
                                     int32_t probability);

}  // namespace part2d
