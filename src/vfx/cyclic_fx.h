// A small self-contained particle effect: a fixed pool of sprites relaunched one after
// another in a steady cycle by an owner's callback, moved in straight lines with spin,
// coloured over their life and drawn as rotated quads in batches.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/curve_table.h"
#include "core/math_vector.h"
#include "ui/ui_sprite.h"

namespace vfx {

struct CyclicParticle {
  Vec2 position{0.0f, 0.0f};
  Vec2 velocity{0.0f, 0.0f};  // per second
  float user = 0.0f;          // the owner's
  float frameSpeed = 0.0f;    // scales a sprite-set picture's frame index over the life
  float angle = 0.0f;         // degrees
  float spin = 0.0f;          // degrees per second
  math::Counter life{0.0f, -1.0f};
  float sizeScale = 1.0f;

  bool IsAlive() const { return life.remaining >= 0.0f; }
};

class CyclicFX {
 public:
  using SpawnCallback = void (*)(CyclicParticle* particle, void* context);

  explicit CyclicFX(int32_t count);
  virtual ~CyclicFX();
  CyclicFX(const CyclicFX&) = delete;
  CyclicFX& operator=(const CyclicFX&) = delete;

  // By image or sprite-set name; keeps the picture's size at scale 1.
  virtual void SetImage(const std::string& name);
  virtual void Update(float dt);
  virtual void Render(const Vec2& camera, float zoom);

  // Relaunches particles round-robin, one per cycle time / count seconds.
  void Spawn(float dt);

  void AddColourKey(float r, float g, float b, float a, float life);
  void BuildColours();
  void ClearColours();
  void SetSnowColours();
  // ARGB at the life fraction.
  uint32_t ColourAt(float t) const;

  void SetCallback(SpawnCallback callback, void* context) {
    callback_ = callback;
    context_ = context;
  }
  void SetOrigin(const Vec2& origin) { origin_ = origin; }
  void SetCycleTime(float seconds) { cycleTime_ = seconds; }
  float GetCycleTime() const { return cycleTime_; }
  float GetSpawnClock() const { return spawnClock_; }
  int32_t GetLiveCount() const { return live_; }
  int32_t GetCount() const { return count_; }
  int32_t GetNext() const { return next_; }
  CyclicParticle* GetParticles() { return particles_.get(); }
  const Vec2& GetImageSize() const { return imageSize_; }
  ui::UISprite& GetSprite() { return image_; }

 protected:
  SpawnCallback callback_ = nullptr;
  void* context_ = nullptr;
  Vec2 origin_{0.0f, 0.0f};
  ui::UISprite image_;
  Vec2 imageSize_{0.0f, 0.0f};
  math::CurveTable red_;
  math::CurveTable green_;
  math::CurveTable blue_;
  math::CurveTable alpha_;
  std::unique_ptr<CyclicParticle[]> particles_;
  int32_t count_;
  int32_t live_ = 0;
  int32_t next_ = 0;
  float cycleTime_ = 1.0f;
  float spawnClock_ = 0.0f;
};

}  // namespace vfx
