// Two actor kinds of cutscenes and dialog scenes: a skeletal biped ("biped") and a flat
// picture or sprite-set animation ("decal"). Position, size, scale, speed, sort, alpha and
// the flipped flag are the base's; neither kind applies alpha.
#pragma once

#include <string>

#include "cutscene/cutscene_object.h"
#include "ui/biped_instance.h"
#include "ui/ui_sprite.h"

namespace cutscene {

class BipedActor : public CutsceneObject {
 public:
  explicit BipedActor(void* holder);
  ~BipedActor() override;

  // The frame field follows the biped; a wrap back to a lower frame ends the animation.
  void Update(float dt) override;
  void Render(const Vec2& origin, float scale) override;
  void Init(const std::string& dataName) override;
  // Only opaque pixels of the bones take a click.
  bool HitTest(const Vec2& point) override;
  // A running animation of the same name continues.
  void SetAnimation(const std::string& animName) override;

  bones::BipedInstance& GetBiped() { return biped_; }

 private:
  bones::BipedInstance biped_;
};

class DecalActor : public CutsceneObject {
 public:
  explicit DecalActor(void* holder);
  ~DecalActor() override;

  // A plain picture ends its "animation" on every update.
  void Update(float dt) override;
  // Drawn in the sprite's own colour, whatever the alpha.
  void Render(const Vec2& origin, float scale) override;
  void Init(const std::string& dataName) override;
  void SetAnimation(const std::string& animName) override;

  ui::UISprite& GetSprite() { return sprite_; }

 private:
  ui::UISprite sprite_;
};

}  // namespace cutscene
