// Smoke: a drifting puff that cross-fades through a small numbered set of pictures while
// turning, and a generator that releases puffs at a steady interval from one point.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "ui/ui_sprite.h"

namespace vfx {

class Smoke {
 public:
  Smoke();
  virtual ~Smoke() = default;
  Smoke(const Smoke&) = delete;
  Smoke& operator=(const Smoke&) = delete;

  virtual void Update(float dt);
  virtual void Render(const Vec2& origin, float scale);
  virtual void Hook(void* a, void* b) { (void)a, (void)b; }
  // A new sideways drift.
  virtual void ResetDrift();
  // Stores the base name and shows the first picture.
  virtual void SetImageName(const std::string& name);

  // A maximum of 0 or less stops the turning and keeps the angles.
  void SetSpin(float maximum);
  // Moves on to the next picture, or marks the puff finished when none is left.
  void NextPicture();

  std::string imageName;
  math::Counter frameTimer{0.0f, 0.0f};
  int32_t frameCount = 5;
  ui::UISprite current;
  ui::UISprite previous;
  Vec2 naturalSize{0.0f, 0.0f};
  float sizeFactor = 1.0f;
  int32_t frame = -1;
  float previousAngle = 0.0f;
  float currentAngle = 0.0f;
  bool spinEnabled = true;
  float previousSpin = 0.0f;
  float currentSpin = 0.0f;
  Vec2 velocity{0.0f, 0.0f};
  float maxSpin = 30.0f;
  float holdMin = 2.0f;
  float holdMax = 4.0f;
  int32_t framesLeft = -1;                  // -1: endless
  math::Vec4 rect{0.0f, 0.0f, 0.0f, 0.0f};  // position x, y; natural size in z, w
  math::Vec4 colour{1.0f, 1.0f, 1.0f, 1.0f};
  bool finished = false;

  Vec2 GetPosition() const { return Vec2(rect.x, rect.y); }
  void SetPosition(const Vec2& p) {
    rect.x = p.x;
    rect.y = p.y;
  }
};

class SmokeGenerator {
 public:
  SmokeGenerator() = default;
  virtual ~SmokeGenerator() = default;
  SmokeGenerator(const SmokeGenerator&) = delete;
  SmokeGenerator& operator=(const SmokeGenerator&) = delete;

  virtual void Update(float dt);
  virtual void Render(const Vec2& origin, float scale);
  virtual void Hook(void* a, void* b) { (void)a, (void)b; }
  virtual std::unique_ptr<Smoke> CreateSmoke() { return std::make_unique<Smoke>(); }

  void Setup(float interval, int32_t framesPerPuff, const std::string& name, int32_t pictureCount);

  const std::vector<std::unique_ptr<Smoke>>& GetPuffs() const { return puffs_; }

  std::string imageName = "mist";
  int32_t framesPerPuff = 5;
  int32_t pictureCount = 4;
  math::Counter spawnTimer{0.4f, 0.4f};
  Vec2 position{0.0f, 0.0f};

 private:
  std::vector<std::unique_ptr<Smoke>> puffs_;  // oldest first
};

}  // namespace vfx
