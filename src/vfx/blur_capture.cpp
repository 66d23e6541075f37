/*
 * Captures drawing into a reduced power-of-two render target, blurs it there and draws it back as
 * one stretched, bilinear-filtered quad. Init picks the target and kernel, and it must succeed
 * before BeginCapture can start a capture. BeginCapture and EndCapture bracket the owner's
 * drawing, and EndCapture applies the all-ones kernel. Render draws the result only while no
 * capture runs and the target still has its pixels. needsRefresh_ follows the target's hasContent
 * after EndCapture, Render, SaveContents and RestoreContents.
 */
#include "vfx/blur_capture.h"

#include <cmath>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"
#include "graphics/quad_builder.h"

namespace vfx {

namespace {

// The smallest 2^k (k from 1 to 30) not below n; 0 above 2^30.
int32_t BlurTargetSide(int64_t n) {
  // k starts at 1, so any n up to 2 gives 2, including zero and negatives; n = 600 gives 1024.
  for (int k = 1; k <= 30; ++k) {
    const int64_t side = int64_t{1} << k;
    if (side >= n) return static_cast<int32_t>(side);
  }
  return 0;
}

// Wider box kernels blur nothing more worth having and would make a huge weight table.
constexpr int32_t kBlurMaxKernel = 255;

}  // namespace

VFXBlur::~VFXBlur() {
  if (!target_) return;
  target_->FreeContent();
  Graphics::ReleaseRenderTarget(target_);
}

void VFXBlur::Init(int32_t w, int32_t h, int32_t bitsPerPixel, float targetScale, int32_t kernel) {
  if (target_) return;
  const int32_t pw = BlurTargetSide(w);
  const int32_t ph = BlurTargetSide(h);
  // The ratio of screen size to the power-of-two side of the unscaled request is the part of the
  // texture that holds the picture: a screen width of 800 with w = 800 gives 800 / 1024 = 0.78125.
  // A side of 0 makes it 0.
  textureExtent_ =
      Vec2(pw ? static_cast<float>(ScreenMetrics.width) / static_cast<float>(pw) : 0.0f,
           ph ? static_cast<float>(ScreenMetrics.height) / static_cast<float>(ph) : 0.0f);
  // The scale is applied before rounding up, and the cast truncates: w = 800 at scale 0.25 gives
  // 200, so the side is 256.
  targetWidth_ = BlurTargetSide(static_cast<int64_t>(static_cast<float>(w) * targetScale));
  targetHeight_ = BlurTargetSide(static_cast<int64_t>(static_cast<float>(h) * targetScale));
  scale_ = targetScale;
  kernelSize_ = kernel;
  // A side of 0 (a request above 2^30) or a non-positive depth leaves target_ null. Every later
  // call then returns early, and because of the check above Init may be called again.
  if (targetWidth_ > 0 && targetHeight_ > 0 && bitsPerPixel > 0) {
    target_ = Graphics::AcquireRenderTarget(
        static_cast<uint32_t>(targetWidth_), static_cast<uint32_t>(targetHeight_),
        static_cast<uint32_t>(bitsPerPixel), __FILE__, "vfx::VFXBlur::Init", __LINE__);
  }
  // With no weight table, EndCapture filters nothing; this holds for kernels above 255 and for
  // kernels of 1 or less. A kernel of 255 needs 65025 weights.
  if (kernel > kBlurMaxKernel) {
    VLOG(MSG_WARNING, "Blur kernel of " << kernel << " is too large; the picture stays sharp");
  } else if (kernel > 1) {
    const size_t count = static_cast<size_t>(kernel) * static_cast<size_t>(kernel);
    weights_ = std::make_unique<int32_t[]>(count);
    for (size_t i = 0; i < count; ++i) weights_[i] = 1;
  }
}

bool VFXBlur::BeginCapture(uint32_t clearColor) {
  // The target must accept BeginRender before it can be cleared; capturing_ is set only after that
  // succeeds.
  if (capturing_ || !target_ || !target_->BeginRender()) return false;
  target_->Clear(clearColor);
  capturing_ = true;
  return true;
}

void VFXBlur::EndCapture() {
  if (!capturing_ || !target_) return;
  // Rendering is closed before the filter runs, so the blur works on the finished capture.
  target_->EndRender();
  // Divisor 0: the sum of the weights, a box blur.
  if (weights_ && kernelSize_ > 1)
    target_->ApplyFilter(weights_.get(), kernelSize_, kernelSize_, 0);
  capturing_ = false;
  needsRefresh_ = !target_->hasContent;
}

void VFXBlur::Render(const Vec2& origin, float scale) {
  Graphics* g = Graphics::Instance();
  if (capturing_ || !target_ || !g) return;
  // The check is repeated on every draw, since the target can lose its pixels between frames.
  needsRefresh_ = !target_->hasContent;
  if (needsRefresh_) return;
  // The caller's bilinear and pixel-snap settings are kept here and put back after the draw.
  const bool bilinear = g->IsBilinear();
  const bool snap = PixelSnap;
  g->SetDefaultRenderStates();
  PixelSnap = false;
  target_->Bind(0);
  ScreenVertex* quad = GetScratchVertices();
  // UVs run from 0 to textureExtent_, so only the filled part of the target is stretched over the
  // quad at (position - origin) * scale.
  BuildSpriteQuad(0, (position - origin) * scale, size * scale,
                  Vec2(target_->MapUV(0.0f), target_->MapUV(0.0f)),
                  Vec2(target_->MapUV(textureExtent_.x), target_->MapUV(textureExtent_.y)), color,
                  quad);
  g->SetBilinearFilter(true);
  g->DrawArray(quad, 6, GPT_TRIANGLELIST);
  g->SetBilinearFilter(bilinear);
  PixelSnap = snap;
}

bool VFXBlur::SaveContents() {
  Graphics* g = Graphics::Instance();
  if (capturing_ || !target_ || !g || !g->IsWindowed()) return false;
  // The result of SaveContent is not checked, so a windowed call that gets this far returns true.
  target_->SaveContent();
  needsRefresh_ = !target_->hasContent;
  return true;
}

bool VFXBlur::RestoreContents() {
  Graphics* g = Graphics::Instance();
  if (capturing_ || !target_ || !g || !g->IsWindowed()) return false;
  const bool restored = target_->RestoreContent();
  needsRefresh_ = !target_->hasContent;
  return restored;
}

}  // namespace vfx
