// The game's six effect types, made by name through the framework's effect factory:
// "quickfind", "subgame_fx", "heart_flyout", "mapbanner_fx", "reveal_mapnode" and
// "reveal_mapcontinent". Each effect touches its target (and the items it lists) only while
// the item registry still knows them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "hom/room/hom_effect.h"
#include "ui/ui_sprite.h"

namespace part2d {
class Part2DSystem;
}
namespace hom {
class SpritePointSet;
}

// Registers the six creators, replacing framework types of the same names.
void RegisterCucEffects();

// The frame of the game's effects: the record's particle system, taken from the cache on
// activation when the record names a file, and given back on deletion.
class CucEffect : public hom::HOMEffect {
 public:
  explicit CucEffect(const hom::EffectInfo* record);
  ~CucEffect() override;

  part2d::Part2DSystem* GetSystem() const { return system_; }

 protected:
  // Takes the particle system when the record has a file.
  void AcquireSystem();
  // Every emitter spawns MaxC particles at random points of the rectangle a..b.
  void BurstBetween(const Vec2& a, const Vec2& b);
  void TickSystem(float dt);
  void RenderSystem(const Vec2& origin, float scale);
  bool SystemAlive() const;
  // The target exists and is still a live item.
  bool TargetLive() const;

  part2d::Part2DSystem* system_ = nullptr;  // the cache's
};

class CucQuickFindFX : public CucEffect {
 public:
  // The icon at progress p: size factor, alpha and rotation in degrees.
  struct Pose {
    float size = 0.0f;
    float alpha = 0.0f;
    float rotation = 0.0f;
  };
  static Pose PoseAt(float p);

  explicit CucQuickFindFX(const hom::EffectInfo* record);
  void OnActivate() override;
  void Update(float dt) override;
  void Render(const Vec2& origin, float scale) override;

  ui::UISprite icon;
  Vec2 centre{0.0f, 0.0f};
};

class CucSubgameWinFX : public CucEffect {
 public:
  static constexpr float kFirstSeconds = 0.5f;
  static constexpr float kShortest = 0.6f;

  explicit CucSubgameWinFX(const hom::EffectInfo* record);
  void OnActivate() override;
  void OnDeactivate() override;
  void Update(float dt) override;
  void Render(const Vec2& origin, float scale) override;

  math::Counter first{kFirstSeconds, kFirstSeconds};
  math::Counter second{0.0f, 0.0f};
  float pulseStartScale = 1.0f;
  float pulseEndScale = 1.2f;
  float pulseStartAlpha = 0.5f;
  float pulseEndAlpha = 0.0f;
  ui::UISprite copy;
  bool burstDone = false;
  std::vector<hom::HOMItem*> itemsToHide;
};

class CucHeartFlyOutFX : public CucEffect {
 public:
  explicit CucHeartFlyOutFX(const hom::EffectInfo* record);
  bool IsUntimed() const override { return true; }
  void OnActivate() override;
  void Update(float dt) override;
  void Render(const Vec2& origin, float scale) override;

  ui::UISprite heart;
  Vec2 from{0.0f, 0.0f};
  Vec2 to{0.0f, 0.0f};
  bool flying = false;
};

class CucMapBannerFX : public CucEffect {
 public:
  explicit CucMapBannerFX(const hom::EffectInfo* record);
  bool IsUntimed() const override { return true; }
  void OnActivate() override;
  void Update(float dt) override;
  void Render(const Vec2& origin, float scale) override;

  Vec2 from{0.0f, 0.0f};
  Vec2 to{0.0f, 0.0f};
  bool arrived = false;
};

class CucRevealMapNodeFX : public CucEffect {
 public:
  static constexpr float kGrowSeconds = 0.1f;

  explicit CucRevealMapNodeFX(const hom::EffectInfo* record);
  ~CucRevealMapNodeFX() override;
  bool IsUntimed() const override { return true; }
  void OnActivate() override;
  void OnDeactivate() override;
  void Update(float dt) override;
  void Render(const Vec2& origin, float scale) override;
  virtual void ApplyProgress(hom::HOMItem* item, float value);

  std::unique_ptr<hom::SpritePointSet> points;
  math::Counter pulse{0.0f, -1.0f};
  bool bursting = false;
  bool hasParameter = false;
};

class CucRevealMapContinentFx : public CucRevealMapNodeFX {
 public:
  static constexpr float kGrowSeconds = 0.2f;

  explicit CucRevealMapContinentFx(const hom::EffectInfo* record);
  void OnActivate() override;
  void ApplyProgress(hom::HOMItem* item, float value) override;

  Vec2 from{0.0f, 0.0f};
  Vec2 to{0.0f, 0.0f};
};
