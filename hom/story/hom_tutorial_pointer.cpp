/*
 * Keeps a single effect as the tutorial pointer. FitSize stores the target size, PlaceAt replaces
 * the effect with a new one centred on the point, and Update drops the effect once it has run out.
 */
#include "hom/story/hom_tutorial_pointer.h"

#include "core/log.h"
#include "hom/room/hom_effect.h"

namespace hom {

HOMTutorialEffectPointer::~HOMTutorialEffectPointer() {
  Clear();
}

float HOMTutorialEffectPointer::FitSize(Vec2& size, bool) {
  size_ = size;
  return 1.0f;
}

void HOMTutorialEffectPointer::PlaceAt(const Vec2& point, float scale) {
  Clear();
  // Size 100x40 at scale 2 makes a 200x80 effect whose corner lies 100 left and 40 above the
  // point.
  const Vec2 size = size_ * scale;
  effect_ =
      HOMEffectFactory::Instance().Create(kEffect, point - size * 0.5f, size, false, 0, nullptr);
  if (!effect_) {
    VLOG(MSG_BADDATA, "The tutorial pointer needs the effect " << kEffect << "!");
    return;
  }
  effect_->OnActivate();
}

void HOMTutorialEffectPointer::Update(float dt) {
  if (!effect_) return;
  effect_->Update(dt);
  if (effect_->Done) Clear();
}

void HOMTutorialEffectPointer::Render(const Vec2& origin, float scale) {
  if (effect_) effect_->Render(origin, scale);
}

void HOMTutorialEffectPointer::Clear() {
  if (!effect_) return;
  if (!effect_->Done) effect_->OnDeactivate();
  delete effect_;
  effect_ = nullptr;
}

}  // namespace hom
