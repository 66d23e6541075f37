// The water item ("waterfx"): starts the room's water effect, covers the screen, makes waves
// where the player clicks or moves the mouse and draws the rippled picture at its layer.
#pragma once

#include <string>

#include "core/counter.h"
#include "core/math_vector.h"
#include "hom/room/hom_item.h"

namespace hom {

class HOMItemTypeFactory;
class HOMRoomFx;
class HOMWater;

// The kinds that host room effects and scenery: waterfx, smoke, book, lightning, critter,
// scroll.
void RegisterRoomFxItemKinds(HOMItemTypeFactory& factory);

class HOMItemWater : public HOMItem {
 public:
  explicit HOMItemWater(HOMRoom* room) : HOMItem(room) {}
  ~HOMItemWater() override;

  void Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
            int32_t width, int32_t height, int32_t layer, const std::string& extra) override;
  void Update(float dt) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  bool HitTest(const Vec2& /*point*/) override { return false; }
  bool HasBounds() const override { return false; }
  std::string GetTypeName() const override { return "water"; }
  void* GetVisual() override { return water_; }
  // The next update ripples at once.
  virtual void RestartRipples() { rippleTimer_.remaining = -1.0f; }

  HOMWater* GetWater() const { return water_; }
  HOMRoomFx* GetRoomEffect() const { return effect_; }

 private:
  // Forgets the effect when the room deletes it.
  bool EffectAlive() const;

  HOMRoomFx* effect_ = nullptr;  // the room's
  HOMWater* water_ = nullptr;    // the effect's
  math::Counter rippleTimer_{0.25f, 0.25f};
  Vec2 lastOrigin_{0.0f, 0.0f};
  bool pending_ = false;
};

}  // namespace hom
