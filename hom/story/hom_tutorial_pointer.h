// The framework tutorial's pointer: the effect "vfx_tutorial" over the item or widget that a
// tutorial hint points at, kept and drawn by the tutorial above the interface.
#pragma once

#include "core/math_vector.h"
#include "hom/room/hom_complex_light.h"

namespace hom {

class HOMEffect;

class HOMTutorialEffectPointer : public HOMTutorialPointer {
 public:
  static constexpr const char* kEffect = "vfx_tutorial";

  HOMTutorialEffectPointer() = default;
  ~HOMTutorialEffectPointer() override;
  HOMTutorialEffectPointer(const HOMTutorialEffectPointer&) = delete;
  HOMTutorialEffectPointer& operator=(const HOMTutorialEffectPointer&) = delete;

  // Covers the target as it is: the size stays, the scale is 1.
  float FitSize(Vec2& size, bool isItem) override;
  // A new effect over the fitted rectangle, centred on the point; the one before goes.
  void PlaceAt(const Vec2& point, float scale) override;
  // An effect that has run out goes.
  void Update(float dt) override;
  void Render(const Vec2& origin, float scale) override;
  void Clear();

  HOMEffect* GetEffect() const { return effect_; }

 private:
  HOMEffect* effect_ = nullptr;  // owned, outside the effect manager's list
  Vec2 size_{0.0f, 0.0f};
};

}  // namespace hom
