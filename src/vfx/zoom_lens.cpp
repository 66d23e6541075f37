/*
 * Implements the lens. Setup sizes two render targets to the smallest powers of two covering the
 * requested screen fractions, and records what share of each target is actually used. Update fills
 * the lens target in two steps: first the mask's alpha, then the stretched source capture in the
 * colour channels only. Render then draws the lens target at the lens position. The owner must
 * fill the source target between Setup and Update; until Setup has produced both targets, Update
 * and Render return at once.
 */
#include "vfx/zoom_lens.h"

#include "core/screen_metrics.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "graphics/quad_builder.h"

namespace vfx {

namespace {

// The smallest 2^k (k 1..30) not below the value; 0 when there is none.
uint32_t ZoomPowerOfTwo(int64_t value) {
  // The loop starts at 2, so a value of 0 or 1 still yields a 2-pixel side. For example, 600 gives
  // 1024, because 512 is below 600. Values above 2^30 give 0.
  for (int k = 1; k <= 30; ++k) {
    if ((int64_t{1} << k) >= value) return 1u << k;
  }
  return 0;
}

// Converts a screen fraction to whole pixels by truncating. NaN, zero and negative products give
// 0, and huge ones are capped at 10^9. For example, 1280 times 0.25 gives 320.
int32_t ZoomPixels(uint32_t screen, float fraction) {
  const float v = static_cast<float>(screen) * fraction;
  if (!(v > 0.0f)) return 0;
  if (v > 1.0e9f) return 1000000000;
  return static_cast<int32_t>(v);
}

// A quad with the corners passed through the target's coordinate mapping.
void ZoomQuad(ImageCache* mapper, const Vec2& pos, const Vec2& size, const Vec2& uvMax) {
  // Draws nothing when there is no graphics instance.
  Graphics* g = Graphics::Instance();
  if (!g) return;
  Vec2 a(0.0f, 0.0f);
  Vec2 b = uvMax;
  // Only quads that sample the source target remap their corners; the final lens draw passes no
  // mapper and uses the extent as given.
  if (mapper) {
    a = Vec2(mapper->MapUV(a.x), mapper->MapUV(a.y));
    b = Vec2(mapper->MapUV(b.x), mapper->MapUV(b.y));
  }
  ScreenVertex* v = GetScratchVertices();
  // The vertices are built in shared scratch storage and drawn at once, so nothing must reuse that
  // storage in between.
  const int n = BuildQuad(pos, size, a, b, 0xFFFFFFFF, v);
  g->DrawArray(v, static_cast<uint32_t>(n), GPT_TRIANGLELIST);
}

}  // namespace

VFXZoom::~VFXZoom() {
  ReleaseTargets();
}

// Both pointers are nulled after release, so the destructor's later call releases nothing a second
// time.
void VFXZoom::ReleaseTargets() {
  if (source_) Graphics::ReleaseRenderTarget(source_);
  if (lens_) Graphics::ReleaseRenderTarget(lens_);
  source_ = nullptr;
  lens_ = nullptr;
}

void VFXZoom::Setup(const Vec2& sourcePos, const Vec2& sourceSize, const Vec2& targetPos,
                    const Vec2& targetSize, const std::string& maskName) {
  sourcePos_ = sourcePos;
  sourceSize_ = sourceSize;
  targetPos_ = targetPos;
  targetSize_ = targetSize;
  // The mask image spans the full 0..1 texture range.
  mask_.SetImage(maskName, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  if (mask_.HasImage()) mask_.BuildHitMask();
  // Targets from an earlier Setup are handed back before the new ones are acquired.
  ReleaseTargets();
  sourcePixels_[0] = ZoomPixels(ScreenMetrics.width, sourceSize.x);
  sourcePixels_[1] = ZoomPixels(ScreenMetrics.height, sourceSize.y);
  lensPixels_[0] = ZoomPixels(ScreenMetrics.width, targetSize.x);
  lensPixels_[1] = ZoomPixels(ScreenMetrics.height, targetSize.y);
  source_ = Graphics::AcquireRenderTarget(ZoomPowerOfTwo(sourcePixels_[0]),
                                          ZoomPowerOfTwo(sourcePixels_[1]), 32, __FILE__,
                                          "vfx::VFXZoom::Setup", __LINE__);
  lens_ =
      Graphics::AcquireRenderTarget(ZoomPowerOfTwo(lensPixels_[0]), ZoomPowerOfTwo(lensPixels_[1]),
                                    32, __FILE__, "vfx::VFXZoom::Setup", __LINE__);
  // Extents are set only when both targets exist with positive sizes; otherwise they keep their
  // old values. For example, 320 used pixels in a 512-wide target gives an extent of 0.625, the
  // share of the texture that holds the picture.
  if (source_ && lens_ && source_->width > 0 && source_->height > 0 && lens_->width > 0 &&
      lens_->height > 0) {
    sourceExtent_ =
        Vec2(static_cast<float>(sourcePixels_[0]) / static_cast<float>(source_->width),
             static_cast<float>(sourcePixels_[1]) / static_cast<float>(source_->height));
    lensExtent_ = Vec2(static_cast<float>(lensPixels_[0]) / static_cast<float>(lens_->width),
                       static_cast<float>(lensPixels_[1]) / static_cast<float>(lens_->height));
  }
}

void VFXZoom::SetCenter(const Vec2& point) {
  // position is the mask's top-left corner, so half the size is subtracted to centre it on the
  // point.
  mask_.position = point - mask_.size * 0.5f;
}

void VFXZoom::Update(float unused) {
  (void)unused;
  Graphics* g = Graphics::Instance();
  if (!g || !source_ || !lens_) return;
  // If the lens target cannot be made current, nothing is drawn and the colour-write state is left
  // as it was.
  if (!lens_->BeginRender()) return;
  lens_->Clear(0);
  // The shape only writes where the picture may show; the stretched capture only colours.
  g->SetRenderState(GRS_COLORWRITE, GCW_ALPHA);
  // Without a mask image, nothing writes alpha after the clear.
  if (mask_.HasImage()) {
    g->SetTexture(0, mask_.CurrentImage());
    ZoomQuad(source_, mask_.position, mask_.size, Vec2(1.0f, 1.0f));
  }
  g->SetRenderState(GRS_COLORWRITE, GCW_RED | GCW_GREEN | GCW_BLUE);
  source_->Bind(0);
  // The quad is drawn at sourcePos_ but with the lens size, which stretches the capture. Its UVs
  // stop at sourceExtent_, so the unused part of the power-of-two target is skipped.
  ZoomQuad(source_, sourcePos_, targetSize_, sourceExtent_);
  lens_->EndRender();
  // Restores writes to all channels, so later drawing is not limited to RGB.
  g->SetRenderState(GRS_COLORWRITE, GCW_ALL);
}

void VFXZoom::Render(const Vec2& unusedOrigin, float unusedScale) {
  (void)unusedOrigin, (void)unusedScale;
  if (!lens_ || !Graphics::Instance()) return;
  lens_->Bind(0);
  // With no mapper, the corners use lensExtent_ directly.
  ZoomQuad(nullptr, targetPos_, targetSize_, lensExtent_);
}

}  // namespace vfx
