// Snow: layers of cyclically re-spawned flakes that fall, sway and drift with one shared
// wind blowing in gusts of random length, strength and direction round a base direction.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "vfx/cyclic_fx.h"

namespace vfx {

class VFXSnowWind {
 public:
  VFXSnowWind() = default;
  virtual ~VFXSnowWind() = default;

  virtual void Update(float dt);
  // A zero vector leaves the base direction at zero: calm.
  void SetDirection(float x, float y);
  const Vec2& GetWind() const { return wind_; }

  math::Counter gustTimer{0.0f, -1.0f};
  Vec2 baseDirection{0.0f, 0.0f};
  float spread = 0.2f;  // of half a turn, 0..1
  float gustPeriod = 8.0f;
  float calmStrength = 0.0f;
  float baseStrength = 0.5f;
  float strengthVariance = 0.5f * 0.2f;
  Vec2 gustDirection{0.0f, 0.0f};
  float gustStrength = 0.0f;

 private:
  Vec2 wind_{0.0f, 0.0f};
};

class VFXSnowPart : public CyclicFX {
 public:
  static constexpr float kCycleTime = 40.0f;

  explicit VFXSnowPart(int32_t flakes);
  ~VFXSnowPart() override;

  void Update(float dt) override;
  static void SpawnFlake(CyclicParticle* flake, void* layer);

  // Follows another wind (not owned) and drops its own.
  void SetWind(VFXSnowWind* wind);
  VFXSnowWind* GetWind() const { return wind_; }

 private:
  std::unique_ptr<VFXSnowWind> ownWind_;
  VFXSnowWind* wind_ = nullptr;
};

class VFXSnow {
 public:
  VFXSnow();
  virtual ~VFXSnow();
  VFXSnow(const VFXSnow&) = delete;
  VFXSnow& operator=(const VFXSnow&) = delete;

  virtual void Update(float dt);
  virtual void Render(const Vec2& origin, float scale);

  void AddLayer(const std::string& imageName);
  void SetWind(const Vec2& vector);
  // Never while emitting; afterwards once no layer had a live flake in its last update.
  bool IsFinished() const;

  VFXSnowWind* GetWind() const { return wind_.get(); }
  const std::vector<std::unique_ptr<VFXSnowPart>>& GetLayers() const { return layers_; }

  int32_t flakesPerLayer = 10;
  bool emitting = true;

 private:
  std::vector<std::unique_ptr<VFXSnowPart>> layers_;
  std::unique_ptr<VFXSnowWind> wind_;
};

}  // namespace vfx
