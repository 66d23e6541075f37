/*
 * Gives each video object something to draw (a sprite, a biped, a biped drawn through a render
 * target of its own, a particle system or a soft body) and keeps it in step with its owning
 * object. Render places the drawable at (owner position - origin) x scale, copies the owner's
 * colour, flip and additive flags, and most visuals write the drawn box back to the owner. Tick
 * animates sprites, bipeds and soft bodies only while the owner is enabled and visible. The alpha
 * biped needs PreRender each frame before Render, since Render only draws the target that
 * PreRender filled. The factory registers every type name once, when it is first asked for.
 */
#include "cutscene/video_visuals.h"

#include <utility>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "cutscene/video.h"
#include "cutscene/video_objects.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "graphics/quad_builder.h"
#include "particles/effect_store.h"
#include "particles/emitter.h"
#include "particles/emitter_group.h"
#include "vfx/soft_body.h"

namespace cutscene {

namespace {

// One creator per visual type, so the factory can register each type by address.
template <typename T>
std::unique_ptr<VideoVis> MakeVideoVis(VideoObject* object) {
  return std::make_unique<T>(object);
}

// Unpacks ARGB into (r, g, b, a) from 0 to 1; 0x80FF0000 gives (1, 0, 0, about 0.502).
math::Vec4 VisColourOf(uint32_t argb) {
  return math::Vec4(static_cast<float>((argb >> 16) & 0xFFu) / 255.0f,
                    static_cast<float>((argb >> 8) & 0xFFu) / 255.0f,
                    static_cast<float>(argb & 0xFFu) / 255.0f,
                    static_cast<float>((argb >> 24) & 0xFFu) / 255.0f);
}

}  // namespace

// Starts at 2^1, so 0 and 1 both give 2; 600 gives 1024 at k = 10; a value above 2^31 gives 0.
uint32_t VideoTargetSide(uint32_t value) {
  for (uint32_t k = 1; k <= 31; ++k) {
    const uint32_t side = 1u << k;
    if (side >= value) return side;
  }
  return 0;
}

// A visual without an owner never animates.
bool VideoVis::OwnerAnimates() const {
  return owner && owner->enabled && owner->visible;
}

// The box is centred on the position with half the scaled size, edges included.
bool VideoVis::OwnerBoxHit(const Vec2& point) const {
  if (!owner) return false;
  const float hx = owner->size.x * owner->scale * 0.5f;
  const float hy = owner->size.y * owner->scale * 0.5f;
  return owner->position.x - hx <= point.x && point.x <= owner->position.x + hx &&
         owner->position.y - hy <= point.y && point.y <= owner->position.y + hy;
}

// --- Sprite ----------------------------------------------------------------------------------

void VideoVisSprite::SetImage(const std::string& name) {
  imageName = name;
  sprite.SetImage(name, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  // The owner takes the image's size at scale 1, and only when the image loaded.
  if (sprite.HasImage() && owner) sprite.GetSize(owner->size, 1.0f);
}

void VideoVisSprite::Render(const Vec2& origin, float scale) {
  if (!sprite.HasImage() || !owner) return;
  sprite.size = owner->size * (scale * owner->scale);
  sprite.position = (owner->position - origin) * scale;
  sprite.color = owner->color;
  sprite.rotation = owner->rotation;
  sprite.additive = owner->additive;
  // The u coordinates are swapped back after the draw so the next frame does not start from a
  // flipped sprite.
  if (owner->flipped) std::swap(sprite.uv1.x, sprite.uv2.x);
  sprite.RenderRotated();
  if (owner->flipped) std::swap(sprite.uv1.x, sprite.uv2.x);
  // Screen-space box around the sprite's centre, as the video's hit tests and bounds read it.
  owner->drawnMin = sprite.position - sprite.size * 0.5f;
  owner->drawnMax = sprite.position + sprite.size * 0.5f;
}

void VideoVisSprite::RenderMaskPreview(const Vec2& /*origin*/, float /*scale*/) {
  if (!mask || !sprite.HasImage()) return;
  // Drawn translucent red at the place of the last Render, then the real colour is put back.
  const uint32_t kept = sprite.color;
  sprite.color = 0xA0FF0000u;
  sprite.RenderRotated();
  sprite.color = kept;
}

void VideoVisSprite::Tick(float dt) {
  if (OwnerAnimates()) sprite.Animate(dt);
}

void VideoVisSprite::ReleaseResources() {
  sprite.UnloadResource();
}

bool VideoVisSprite::HitTest(const Vec2& point) {
  return sprite.HitTest(point, true);
}

// --- Biped -----------------------------------------------------------------------------------

VideoVisBiped::VideoVisBiped(VideoObject* object) : VideoVis(object) {
  // Makes the biped record drawnMin and drawnMax, which Render and SetImage copy to the owner.
  biped.trackBounds = true;
}

void VideoVisBiped::PlaceBiped(const Vec2& origin, float scale, uint32_t colour) {
  // The position already holds the offset, so the biped renders with a zero origin.
  biped.position = (owner->position - origin) * scale;
  biped.scale = scale * owner->scale;
  biped.color = colour;
  biped.SetMirrored(owner->flipped);
  biped.additive = owner->additive;
}

void VideoVisBiped::Render(const Vec2& origin, float scale) {
  if (!owner) return;
  PlaceBiped(origin, scale, owner->color);
  biped.Render(Vec2(0.0f, 0.0f));
  owner->drawnMin = biped.drawnMin;
  owner->drawnMax = biped.drawnMax;
}

void VideoVisBiped::RenderMaskPreview(const Vec2& origin, float scale) {
  if (!mask || !owner) return;
  PlaceBiped(origin, scale, 0x96FF0000u);
  biped.Render(Vec2(0.0f, 0.0f));
}

void VideoVisBiped::Tick(float dt) {
  if (OwnerAnimates()) biped.Update(dt);
}

void VideoVisBiped::SetImage(const std::string& name) {
  imageName = name;
  // Cleared first so no part of an earlier animation stays; the new one plays once, without
  // looping.
  biped.Clear();
  biped.SetAnimation(name, false);
  biped.LoadImages();
  biped.loop = false;
  if (!owner) return;
  Vec2 boxMin(0.0f, 0.0f);
  Vec2 boxMax(0.0f, 0.0f);
  // When no bounds can be found, the owner keeps its earlier size.
  if (biped.CalcBounds(boxMin, boxMax)) {
    owner->size = boxMax - boxMin;
    owner->drawnMin = owner->position + boxMin;
    owner->drawnMax = owner->position + boxMax;
  }
}

void VideoVisBiped::Rewind() {
  biped.Rewind();
}

bool VideoVisBiped::HitTest(const Vec2& point) {
  return biped.HitTest(point, 0.0f) != nullptr;
}

// --- Alpha biped -----------------------------------------------------------------------------

VideoVisAlphaBiped::VideoVisAlphaBiped(VideoObject* object) : VideoVisBiped(object) {
  // The target is taken at construction; Reset takes it again after ReleaseTargets.
  Reset();
}

VideoVisAlphaBiped::~VideoVisAlphaBiped() {
  // Qualified so this class's release runs and the target goes back to Graphics.
  VideoVisAlphaBiped::ReleaseTargets();
}

void VideoVisAlphaBiped::Reset() {
  // An existing target is kept; 1280 x 720 screens get a 2048 x 1024 target.
  if (target_) return;
  target_ = Graphics::AcquireRenderTarget(VideoTargetSide(ScreenMetrics.width),
                                          VideoTargetSide(ScreenMetrics.height), 32, "video_vis",
                                          "cutscene::VideoVisAlphaBiped::Renew", __LINE__);
}

void VideoVisAlphaBiped::ReleaseTargets() {
  if (target_) Graphics::ReleaseRenderTarget(target_);
  target_ = nullptr;
}

void VideoVisAlphaBiped::SetImage(const std::string& name) {
  imageName = name;
  biped.Clear();
  biped.SetAnimation(name, false);
  biped.LoadImages();
}

bool VideoVisAlphaBiped::PreRender(float /*dt*/) {
  // Nothing to prepare without a target; false only when the target cannot begin drawing.
  if (!target_ || !owner) return true;
  if (!target_->BeginRender()) return false;
  // Cleared so the last frame's pose leaves no trace.
  target_->Clear(0);
  Video* video = owner->GetVideo();
  const Vec2 origin = video ? video->GetOrigin() : Vec2(0.0f, 0.0f);
  const float scale = video ? video->GetScale() : 1.0f;
  // Drawn white, so the target keeps the biped's own colours and Render applies the owner's colour
  // to the whole picture.
  PlaceBiped(origin, scale, 0xFFFFFFFFu);
  biped.Render(Vec2(0.0f, 0.0f));
  target_->EndRender();
  boxMin_ = biped.drawnMin;
  boxMax_ = biped.drawnMax;
  owner->drawnMin = boxMin_;
  owner->drawnMax = boxMax_;
  return true;
}

void VideoVisAlphaBiped::Render(const Vec2& origin, float scale) {
  if (!owner) return;
  Graphics* graphics = Graphics::Instance();
  // Without a target or graphics, the biped is drawn directly, as a plain biped.
  if (!target_ || !graphics) {
    VideoVisBiped::Render(origin, scale);
    return;
  }
  target_->Bind(0);
  // Screen-to-target ratio for the UV lookup, e.g. 1280 / 2048 = 0.625; 0 for an empty target.
  const float sx = target_->width > 0 ? static_cast<float>(ScreenMetrics.width) /
                                            static_cast<float>(target_->width)
                                      : 0.0f;
  const float sy = target_->height > 0 ? static_cast<float>(ScreenMetrics.height) /
                                             static_cast<float>(target_->height)
                                       : 0.0f;
  const Vec2 uv1(target_->MapUV(boxMin_.x * sx), target_->MapUV(boxMin_.y * sy));
  const Vec2 uv2(target_->MapUV(boxMax_.x * sx), target_->MapUV(boxMax_.y * sy));
  ScreenVertex* quad = GetScratchVertices();
  // One quad over the box PreRender recorded, tinted with the owner's colour, so its alpha fades
  // the biped as one picture.
  const int count = BuildQuad(boxMin_, boxMax_ - boxMin_, uv1, uv2, owner->color, quad);
  // Additive blending is switched off again right after this draw.
  if (owner->additive) graphics->SetAdditiveBlend(true);
  graphics->DrawArray(quad, static_cast<uint32_t>(count), GPT_TRIANGLELIST);
  if (owner->additive) graphics->SetAdditiveBlend(false);
}

// --- Particles -------------------------------------------------------------------------------

VideoVisParticles::~VideoVisParticles() {
  // The system belongs to the particle cache, so it is released there, not deleted.
  if (system_) part2d::Part2DCache::Instance().Release(system_);
}

void VideoVisParticles::SetImage(const std::string& name) {
  imageName = name;
  part2d::Part2DCache& cache = part2d::Part2DCache::Instance();
  // The old system goes back to the cache before the new one is taken.
  if (system_) cache.Release(system_);
  system_ = cache.Acquire(name, 0, false);
}

void VideoVisParticles::Render(const Vec2& origin, float scale) {
  if (system_) system_->Render(origin, scale, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
}

void VideoVisParticles::Tick(float dt) {
  if (!system_ || !owner) return;
  system_->SetColor(VisColourOf(owner->color));
  system_->Tick(dt);
  // Particles keep ticking while hidden, but new ones are emitted only while the owner is visible.
  // Position (100, 100), size (40, 20), scale 2 give the corner (80, 90) and the extent (80, 40).
  if (owner->visible) {
    const Vec2 corner = owner->position - owner->size * 0.5f;
    const Vec2 extent = owner->size * owner->scale;
    system_->EmitAlong(dt, corner, extent);
    owner->drawnMin = corner;
    owner->drawnMax = corner + extent;
  }
}

void VideoVisParticles::Reset() {
  if (system_) system_->Reset();
}

void VideoVisParticles::Rewind() {
  if (!system_) return;
  system_->Reset();
  // Every emitter's birth clock is zeroed too, not only its particles.
  for (int32_t i = 0; i < system_->GetEmitterCount(); ++i) {
    system_->GetEmitter(i)->birthClock = 0.0f;
  }
}

// --- Soft body -------------------------------------------------------------------------------

VideoVisSoftbody::VideoVisSoftbody(VideoObject* object) : VideoVis(object) {}

VideoVisSoftbody::~VideoVisSoftbody() = default;

void VideoVisSoftbody::SetImage(const std::string& name) {
  imageName = name;
  // Each call builds a fresh soft body; the unique_ptr drops the previous one.
  body_ = std::make_unique<vfx::SFXSoftbody>(false);
  body_->Load(name);
}

void VideoVisSoftbody::Render(const Vec2& origin, float scale) {
  if (!body_ || !owner) return;
  body_->color = owner->color;
  body_->additive = owner->additive;
  body_->mirrored = owner->flipped;
  // The soft body applies origin and scale itself, so it gets the raw position as its offset.
  body_->offset = owner->position;
  body_->scale = owner->scale;
  body_->Render(origin, scale);
}

void VideoVisSoftbody::Tick(float dt) {
  if (body_ && OwnerAnimates()) body_->Update(dt);
}

// --- Factory ---------------------------------------------------------------------------------

VideoVisFactory& VideoVisFactory::Instance() {
  // Built on first use; the constructor's registrations happen then.
  static VideoVisFactory factory;
  return factory;
}

VideoVisFactory::VideoVisFactory() {
  // These names are the only types Create can build; any other name yields null.
  Register("sprite", &MakeVideoVis<VideoVisSprite>);
  Register("biped", &MakeVideoVis<VideoVisBiped>);
  Register("p2d", &MakeVideoVis<VideoVisParticles>);
  Register("alpha_biped", &MakeVideoVis<VideoVisAlphaBiped>);
  Register("softbody", &MakeVideoVis<VideoVisSoftbody>);
}

std::unique_ptr<VideoVis> VideoVisFactory::Create(const std::string& typeName,
                                                  VideoObject* object) {
  std::unique_ptr<VideoVis> vis =
      Instance().num::MetaFactory1<VideoVis, VideoObject*>::Create(typeName, object);
  if (!vis) {
    VLOG(MSG_ERROR, "unable to create visual object " << typeName);
    return nullptr;
  }
  // The type name is stored only on visuals that were made.
  vis->typeName = typeName;
  return vis;
}

}  // namespace cutscene
