// The scene effects that are not plain particle emitters: the hint ring, sprite pictures and
// animations, keyframed videos, animated texts, and pictures that fade out or shatter.
#pragma once

#include <cstdint>
#include <memory>

#include "core/param_set.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_effect_particles.h"
#include "ui/ui_sprite.h"

namespace cutscene {
class Video;
}
namespace vfx {
class SimpleTextSFX;
class VFXShatterFXBase;
}  // namespace vfx

namespace hom {

// "hint", "hint2": six particle streams on a spinning ring that closes in on the rectangle,
// circles it and flies off again at the end ("hint2" neither closes in nor leaves).
class HOMEffectHint : public HOMEffectPart {
 public:
  HOMEffectHint(const EffectInfo* record, bool disableEnterLeave);

  void OnActivate() override;
  bool IsUntimed() const override;
  void Update(float dt) override;

  float Radius = 1.0f;
  float TargetRadius = 0.09f;
  float Angle = 0.0f;
  float Wobble = 0.0f;
  float SpeedFactor = 1.0f;
  float RadiusFactor = 1.0f;
  bool FastSpin = true;
  bool DisableEnterLeave;
};

// "sprite": a picture or sprite-set animation centred on the rectangle, optionally cycling
// through the record's Items.
class HOMEffectSprite : public HOMEffect {
 public:
  using HOMEffect::HOMEffect;

  void OnActivate() override;
  bool IsUntimed() const override;
  void Update(float dt) override;
  void Render(const Vec2& origin, float scale) override;

  ui::UISprite Sprite;
  int32_t ItemIndex = -1;  // the Items entry shown, -1 for the record's File
};

// "video": a keyframed video from the video cache; it places itself.
class HOMEffectVideo : public HOMEffect {
 public:
  using HOMEffect::HOMEffect;
  // Gives the video back to the cache.
  ~HOMEffectVideo() override;

  void OnActivate() override;
  void Restart() override;
  void Stop() override { Done = true; }
  bool IsUntimed() const override { return true; }
  void Update(float dt) override;
  void Render(const Vec2& origin, float scale) override;

  cutscene::Video* Video = nullptr;  // the video cache's
  num::ParamSet Options;
};

// "text": the parameter text (a localisation key) shown as a rising, fading text.
class HOMEffectText : public HOMEffect {
 public:
  explicit HOMEffectText(const EffectInfo* record);
  ~HOMEffectText() override;

  void OnActivate() override;
  void Update(float dt) override;
  void Render(const Vec2& origin, float scale) override;

  std::unique_ptr<vfx::SimpleTextSFX> Text;
  uint32_t Colour = 0xFFFFFFFFu;
  bool Rises = true;
};

// "fadeimage": a picture (or the target item's) that grows about its centre and fades out.
class HOMEffectFadeImage : public HOMEffect {
 public:
  using HOMEffect::HOMEffect;

  void OnActivate() override;
  void Update(float dt) override;
  void Render(const Vec2& origin, float scale) override;

  ui::UISprite Sprite;
  num::ParamSet Options;
  float EndScale = 1.5f;
};

// "shatter": a picture (or the target item's) that breaks into flying pieces.
class HOMEffectShatter : public HOMEffect {
 public:
  explicit HOMEffectShatter(const EffectInfo* record);
  ~HOMEffectShatter() override;

  void OnActivate() override;
  void Update(float dt) override;
  void Render(const Vec2& origin, float scale) override;

  ui::UISprite Sprite;
  num::ParamSet Options;
  std::unique_ptr<vfx::VFXShatterFXBase> Shatter;
};

}  // namespace hom
