/*
 * Implements the biped and decal actors by passing the base object's fields on to a held skeletal
 * instance or sprite. Update advances that animation by dt times speed, copies its frame into the
 * base's frame field and calls OnAnimationEnd when the animation ends. Render turns the object's
 * position into origin-relative, scaled coordinates before drawing. Init only sets the animation
 * named by the data name.
 */
#include "cutscene/cutscene_actors.h"

namespace cutscene {

// --- Biped actor -------------------------------------------------------------------------

BipedActor::BipedActor(void* holder) : CutsceneObject(holder) {
  kind = kObjectBiped;
}

BipedActor::~BipedActor() = default;

void BipedActor::Update(float dt) {
  const int before = biped_.GetFrame();
  biped_.Update(dt * speed);
  // A frame lower than before the step means the biped wrapped (say from frame 11 back to 2), and
  // that counts as the end of the animation.
  if (biped_.GetFrame() < before) OnAnimationEnd();
  frame = biped_.GetFrame();
}

void BipedActor::Render(const Vec2& origin, float renderScale) {
  // The biped is drawn with a zero offset, so this field carries the whole placement; e.g.
  // position (5,3), origin (1,1) and render scale 2 give (8,4).
  biped_.position = (position - origin) * renderScale;
  biped_.SetMirrored(flipped);
  biped_.scale = renderScale * scale;
  biped_.Render(Vec2(0.0f, 0.0f));
}

void BipedActor::Init(const std::string& dataName) {
  SetAnimation(dataName);
}

bool BipedActor::HitTest(const Vec2& point) {
  biped_.SetUseMask(true, false);
  return biped_.HitTest(point, 0.0f) != nullptr;
}

void BipedActor::SetAnimation(const std::string& animName) {
  // Loading the images rewinds, so only a switch loads them.
  if (biped_.SetAnimation(animName, false)) biped_.LoadImages();
  // The frame count is refreshed even when the name was unchanged and nothing was loaded.
  frameCount = biped_.GetFrameCount();
}

// --- Decal actor -------------------------------------------------------------------------

DecalActor::DecalActor(void* holder) : CutsceneObject(holder) {
  kind = kObjectDecal;
}

DecalActor::~DecalActor() = default;

void DecalActor::Update(float dt) {
  // A false return from Animate is taken as the end of the animation.
  if (!sprite_.Animate(dt * speed)) OnAnimationEnd();
  frame = sprite_.GetFrame();
}

void DecalActor::Render(const Vec2& origin, float renderScale) {
  if (!sprite_.HasImage()) return;
  // The sprite's own size goes into the base's size field and is then scaled by both the render
  // scale and the object scale.
  sprite_.GetSize(size, 1.0f);
  sprite_.size = size * (renderScale * scale);
  sprite_.position = (position - origin) * renderScale;
  sprite_.Render();
}

void DecalActor::Init(const std::string& dataName) {
  SetAnimation(dataName);
}

void DecalActor::SetAnimation(const std::string& animName) {
  sprite_.SetImage(animName, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
}

}  // namespace cutscene
