/*
 * Paints a reveal mask off screen and draws it over a base picture. Primitives are made by name
 * from a factory built on first use and are owned by the VFXSplash. Each Update clears the target
 * and lets every primitive advance and paint into alpha only, then draws the reveal sprite into
 * colour only. Render draws the base sprite and then the used part of the target as a quad. It
 * also stores the origin and scale that the next Update draws primitives with. Ink blobs add
 * children to the owner's list while that list is being walked.
 */
#include "vfx/splash_reveal.h"

#include <cmath>

#include "core/math_vector.h"
#include "core/named_set.h"
#include "core/random_gen.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "graphics/quad_builder.h"

namespace vfx {

const std::string kSplashDefaultBlobImage = "img/circle.png";

namespace {

// Returns the smallest power of two from 2 up to 2^30 that is at least value, so 600 gives 1024
// and 1 gives 2. Anything above 2^30 gives 0.
uint32_t SplashPowerOfTwo(int64_t value) {
  for (int k = 1; k <= 30; ++k) {
    if ((int64_t{1} << k) >= value) return 1u << k;
  }
  return 0;
}

class VFXSplashPrimitiveFactory : public num::MetaFactory1<VFXSplashPrimitive, VFXSplash*> {
 public:
  VFXSplashPrimitiveFactory() {
    Register("sprite", [](VFXSplash* owner) -> std::unique_ptr<VFXSplashPrimitive> {
      return std::make_unique<VFXSplashSprite>(owner);
    });
    // Same as "sprite" but with the circle picture already set.
    Register("circle", [](VFXSplash* owner) -> std::unique_ptr<VFXSplashPrimitive> {
      auto s = std::make_unique<VFXSplashSprite>(owner);
      s->SetImage("img/circle.png");
      return s;
    });
    Register("inkblot", [](VFXSplash* owner) -> std::unique_ptr<VFXSplashPrimitive> {
      return std::make_unique<VFXSplashInkBlob>(owner);
    });
  }
};

// A function-local static, so the factory and its registrations are built on the first
// AddPrimitive.
VFXSplashPrimitiveFactory& SplashFactory() {
  static VFXSplashPrimitiveFactory factory;
  return factory;
}

}  // namespace

// --- Primitives ------------------------------------------------------------------------------

void VFXSplashPrimitive::Update(float dt) {
  timer.Advance(dt);
}

void VFXSplashPrimitive::Setup(float from, float to, float duration) {
  valueFrom = from;
  valueTo = to;
  timer.duration = timer.remaining = duration;
}

void VFXSplashPrimitive::SetPositions(const Vec2& from, const Vec2& to) {
  positionFrom = from;
  positionTo = to;
}

void VFXSplashPrimitive::SetPosition(const Vec2& p) {
  positionFrom = positionTo = p;
}

float VFXSplashPrimitive::GetValue() const {
  // The timer's progress moves the value linearly between the two ends; GetPosition does the same
  // for the two positions.
  return valueFrom + (valueTo - valueFrom) * timer.GetProgress();
}

Vec2 VFXSplashPrimitive::GetPosition() const {
  return positionFrom + (positionTo - positionFrom) * timer.GetProgress();
}

void VFXSplashSprite::Update(float dt) {
  VFXSplashPrimitive::Update(dt);
  sprite.Animate(dt);
}

void VFXSplashSprite::Render(const Vec2& origin, float scale) {
  Vec2 natural(0.0f, 0.0f);
  sprite.GetSize(natural, 1.0f);
  // The picture's own size is scaled by the animated value and the view scale, and positions are
  // taken relative to origin.
  sprite.size = natural * (GetValue() * scale);
  sprite.position = (GetPosition() - origin) * scale;
  sprite.RenderRotated();
}

bool VFXSplashSprite::SetImage(const std::string& name) {
  return sprite.SetImage(name, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
}

bool VFXSplashSprite::HitTest(const Vec2& point) {
  return sprite.HitTest(point, true);
}

VFXSplashInkBlob::VFXSplashInkBlob(VFXSplash* owner) : VFXSplashSprite(owner) {
  spawnTimer.duration = spawnTimer.remaining =
      RandomGen::Instance().RangeFloat(intervalMin, intervalMax);
  if (!kSplashDefaultBlobImage.empty()) SetImage(kSplashDefaultBlobImage);
}

void VFXSplashInkBlob::Update(float dt) {
  VFXSplashSprite::Update(dt);
  if (childrenLeft <= 0) return;
  spawnTimer.Advance(dt);
  // Spawning waits until the remaining time has dropped below zero, then the timer restarts.
  if (spawnTimer.remaining >= 0.0f) return;
  spawnTimer.remaining = spawnTimer.duration;
  // The count is lowered before being copied to the child. A blob starting with 5 spawns up to
  // five children, and they start with 4, 3, 2, 1 and 0 children of their own.
  --childrenLeft;
  RandomGen& rng = RandomGen::Instance();
  auto child = std::make_unique<VFXSplashInkBlob>(owner_);
  // This replaces the restart above with a fresh random interval, so gaps between children vary.
  spawnTimer.duration = spawnTimer.remaining = rng.RangeFloat(intervalMin, intervalMax);
  const float angle = rng.RangeFloat(spawnAngleMin, spawnAngleMax);
  Vec2 natural(0.0f, 0.0f);
  sprite.GetSize(natural, 1.0f);
  const float value = GetValue();
  const float s = rng.RangeFloat(0.5f * value, 1.5f * value);
  // The child lands at 0.35 times the picture's diagonal, times a random scale around the current
  // value. For a 64×64 picture and s = 1, that is about 90.5 × 0.35 ≈ 31.7.
  const float distance = std::sqrt(natural.x * natural.x + natural.y * natural.y) * s * 0.35f;
  child->SetPosition(GetPosition() + math::AngleToVectorScaled(angle) * distance);
  child->childrenLeft = childrenLeft;
  // Children spread within a cone around their own direction, using the child's default half
  // angle, since this one is not copied.
  child->spawnAngleMin = angle - coneHalfAngle;
  child->spawnAngleMax = angle + coneHalfAngle;
  child->valueFrom = 0.0f;
  child->valueTo = valueTo;
  child->intervalMin = intervalMin;
  child->intervalMax = intervalMax;
  child->spawnTimer.duration = child->spawnTimer.remaining =
      rng.RangeFloat(intervalMin, intervalMax);
  // Each generation grows from nothing to the parent's final value in 0.8 of the parent's
  // duration.
  child->timer.duration = child->timer.remaining = timer.duration * 0.8f;
  if (owner_) owner_->Append(std::move(child));
}

// --- The effect ------------------------------------------------------------------------------

VFXSplash::VFXSplash(int32_t width, int32_t height) : width_(width), height_(height) {
  // The target is rounded up to powers of two; Render samples only the width and height share of
  // it.
  const uint32_t w = SplashPowerOfTwo(width);
  const uint32_t h = SplashPowerOfTwo(height);
  target_ =
      Graphics::AcquireRenderTarget(w, h, 32, __FILE__, "vfx::VFXSplash::VFXSplash", __LINE__);
  // The target starts fully cleared so nothing is revealed before the first update.
  if (target_ && target_->BeginRender()) {
    target_->Clear(0);
    target_->EndRender();
  }
}

VFXSplash::~VFXSplash() {
  // The target is handed back before the primitives are destroyed.
  if (target_) Graphics::ReleaseRenderTarget(target_);
  primitives_.clear();
}

bool VFXSplash::IsReady() const {
  return base_ && reveal_ && target_;
}

void VFXSplash::RenderBase() {
  if (base_) base_->Render();
}

void VFXSplash::RenderReveal() {
  if (reveal_) reveal_->Render();
}

VFXSplashPrimitive* VFXSplash::AddPrimitive(const std::string& type) {
  std::unique_ptr<VFXSplashPrimitive> p = SplashFactory().CreateObject(type, this);
  if (!p) return nullptr;
  primitives_.push_back(std::move(p));
  return primitives_.back().get();
}

void VFXSplash::Append(std::unique_ptr<VFXSplashPrimitive> primitive) {
  if (primitive) primitives_.push_back(std::move(primitive));
}

bool VFXSplash::HitTest(const Vec2& point) {
  for (auto& p : primitives_) {
    if (p->HitTest(point)) return true;
  }
  return false;
}

void VFXSplash::Update(float dt) {
  Graphics* g = Graphics::Instance();
  if (!IsReady() || !g) return;
  if (!target_->BeginRender()) return;
  target_->Clear(0);
  // Primitives draw into alpha only, so their shapes form the mask.
  g->SetRenderState(GRS_COLORWRITE, GCW_ALPHA);
  // Blobs append children while this runs: index, never iterators, and the size read anew.
  for (size_t i = 0; i < primitives_.size(); ++i) {
    VFXSplashPrimitive* p = primitives_[i].get();
    p->Update(dt);
    p->Render(origin_, scale_);
  }
  // The reveal picture then fills the colour channels without touching the mask.
  g->SetRenderState(GRS_COLORWRITE, GCW_RED | GCW_GREEN | GCW_BLUE);
  RenderReveal();
  target_->EndRender();
  g->SetRenderState(GRS_COLORWRITE, GCW_ALL);
}

void VFXSplash::Render(const Vec2& origin, float scale) {
  Graphics* g = Graphics::Instance();
  if (!IsReady() || !g) return;
  // These values are used by the next Update, so primitives trail the view by one frame.
  origin_ = origin;
  scale_ = scale;
  RenderBase();
  // This is the share of the target that the area uses, for example 600/1024 ≈ 0.586 across.
  const Vec2 extent(static_cast<float>(width_) / static_cast<float>(target_->width),
                    static_cast<float>(height_) / static_cast<float>(target_->height));
  const Vec2 a(target_->MapUV(0.0f), target_->MapUV(0.0f));
  const Vec2 b(target_->MapUV(extent.x), target_->MapUV(extent.y));
  ScreenVertex* v = GetScratchVertices();
  const int n = BuildQuad(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), a, b, 0xFFFFFFFF, v);
  target_->Bind(0);
  g->DrawArray(v, static_cast<uint32_t>(n), GPT_TRIANGLELIST);
}

}  // namespace vfx
