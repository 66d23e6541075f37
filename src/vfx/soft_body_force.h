// Forces that move a soft body beyond gravity: gusts of wind and a travelling wave. Each is
// made by name while its body loads, reads its own table and is called once per step.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "platform/luaplus/luaplus.h"

class WriteLua;

namespace vfx {

class SFXSoftbody;

// One point mass of a soft body (screen fractions, per second).
struct SoftbodyNode {
  Vec2 position{0.0f, 0.0f};
  Vec2 velocity{0.0f, 0.0f};
  int32_t column = 0;
  int32_t row = 0;
  float mass = 1.0f;
  bool pinned = false;
};

// A spring between two nodes; the rest length is their distance when it was made.
struct SoftbodySpring {
  SoftbodyNode* a = nullptr;
  SoftbodyNode* b = nullptr;
  float restLength = 0.0f;
  float stiffness = 0.0f;
};

using SoftbodyNodeList = std::vector<std::unique_ptr<SoftbodyNode>>;
using SoftbodySpringList = std::vector<std::unique_ptr<SoftbodySpring>>;

class SFXSoftbodyForce {
 public:
  explicit SFXSoftbodyForce(SFXSoftbody* owner) : owner_(owner) {}
  virtual ~SFXSoftbodyForce() = default;
  SFXSoftbodyForce(const SFXSoftbodyForce&) = delete;
  SFXSoftbodyForce& operator=(const SFXSoftbodyForce&) = delete;

  virtual void Start() = 0;
  virtual void Update(float /*h*/) {}
  virtual void ApplyToSprings(float /*h*/, SoftbodySpringList&) {}
  virtual void ApplyToNodes(float /*h*/, SoftbodyNodeList&) {}
  // Reads the force's keys, then starts it.
  virtual void Load(const LuaPlus::LuaObject& table) = 0;
  virtual void Save(WriteLua& writer) const = 0;

  SFXSoftbody* GetOwner() const { return owner_; }

 protected:
  SFXSoftbody* owner_;
};

// Gusts of random length and strength separated by random pauses.
class SFXSoftbodyForceWind : public SFXSoftbodyForce {
 public:
  explicit SFXSoftbodyForceWind(SFXSoftbody* owner) : SFXSoftbodyForce(owner) {}

  void Start() override;
  void Update(float h) override;
  void ApplyToNodes(float h, SoftbodyNodeList& nodes) override;
  void Load(const LuaPlus::LuaObject& table) override;
  void Save(WriteLua& writer) const override;

  Vec2 durationRange{0.0f, 0.0f};
  Vec2 delayRange{0.0f, 0.0f};
  Vec2 accelerationRange{0.0f, 0.0f};
  math::Counter timer;
  float strength = 0.0f;
  // Share of a gust spent easing in and again easing out; 0 or less: none.
  float smoothening = -1.0f;
  bool blowing = false;
};

// Lifts and lowers the points along the body's rest shape; moves positions, not velocities.
class SFXSoftbodyForceWave : public SFXSoftbodyForce {
 public:
  explicit SFXSoftbodyForceWave(SFXSoftbody* owner) : SFXSoftbodyForce(owner) {}

  void Start() override;
  void ApplyToNodes(float h, SoftbodyNodeList& nodes) override;
  void Load(const LuaPlus::LuaObject& table) override;
  void Save(WriteLua& writer) const override;

  float phase = 0.0f;
  float amplitude = 0.1f;
  float horizontalScale = 0.1f;
  float timeScale = 1.0f;
  // What each node was given by the previous step.
  std::vector<float> lastOffsets;
};

}  // namespace vfx
