// Particle effects: a particle system of the effect's record over its rectangle, at its
// centre or along its path, and edge effects that emit from points laid over an item.
#pragma once

#include <cstdint>
#include <memory>

#include "hom/room/hom_effect.h"

namespace part2d {
class Part2DSystem;
}

namespace hom {

class SpritePointSet;

// The longest particle life of a system: the largest upper Lifespan bound of its emitters.
float LongestParticleLife(const part2d::Part2DSystem& system);
// True while any emitter of the system has a live particle.
bool HasLiveParticles(const part2d::Part2DSystem& system);

// "part", "part_trigger", "part_point", "part_trigpoint", "part_trail".
class HOMEffectPart : public HOMEffect {
 public:
  HOMEffectPart(const EffectInfo* record, bool trigger, bool atCentre, bool trail);
  // Gives the system back to the particle cache.
  ~HOMEffectPart() override;

  void OnActivate() override;
  // No more emission; the remaining time shrinks to MaxLife.
  void Stop() override;
  // Every particle dies at once, then Stop.
  void Kill() override;
  bool IsUntimed() const override;
  bool HasActiveLoop() const override;
  void Update(float dt) override;
  void Render(const Vec2& origin, float scale) override;

  part2d::Part2DSystem* System = nullptr;  // the particle cache's
  Vec2 TrailFrom{0.0f, 0.0f};
  float MaxLife = 0.0f;
  bool Trigger;
  bool AtCentre;
  bool Trail;
  bool Stopping = false;

 protected:
  // Loads the system, applies the record's emitter images, the duration and the burst.
  // False (and Done) when there is no record or no system.
  bool StartSystem();
};

// "edge_trigger", "edge_part": particles from the points of an item's outline.
class HOMEffectEdge : public HOMEffect {
 public:
  HOMEffectEdge(const EffectInfo* record, bool trigger);
  ~HOMEffectEdge() override;

  void OnActivate() override;
  void Stop() override;
  bool IsUntimed() const override { return Trigger; }
  bool HasActiveLoop() const override { return !Trigger; }
  void Update(float dt) override;
  void Render(const Vec2& origin, float scale) override;

  // Builds Points from Params over the live target, else over the rectangle.
  void BuildPoints();

  part2d::Part2DSystem* System = nullptr;  // the particle cache's
  std::unique_ptr<SpritePointSet> Points;
  float MaxLife = 0.0f;
  bool Trigger;
  bool Stopping = false;
};

}  // namespace hom
