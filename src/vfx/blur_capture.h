// Blur capture: what the owner draws between BeginCapture and EndCapture goes into a reduced
// render target, is blurred there with a square box kernel and drawn back stretched with
// bilinear filtering. In windowed mode the captured pixels can be kept in system memory and
// put back later instead of drawing again.
#pragma once

#include <cstdint>
#include <memory>

#include "core/math_vector.h"

class ImageCache;

namespace vfx {

class VFXBlur {
 public:
  VFXBlur() = default;
  // Frees the memory copy and gives the target back to the pool.
  ~VFXBlur();
  VFXBlur(const VFXBlur&) = delete;
  VFXBlur& operator=(const VFXBlur&) = delete;

  // Only once: a second call keeps the first target and parameters.
  void Init(int32_t w, int32_t h, int32_t bitsPerPixel, float targetScale, int32_t kernel);
  // False when already capturing, without a target, or when the target refuses.
  bool BeginCapture(uint32_t clearColor);
  // Blurs what was captured; nothing without a running capture.
  void EndCapture();
  // Nothing while capturing, without a target, or when the target lost its contents.
  void Render(const Vec2& origin, float scale);
  // Windowed only: keeps / puts back a system-memory copy of the pixels.
  bool SaveContents();
  bool RestoreContents();

  ImageCache* GetTarget() const { return target_; }
  Vec2 GetTextureExtent() const { return textureExtent_; }
  int32_t GetTargetWidth() const { return targetWidth_; }
  int32_t GetTargetHeight() const { return targetHeight_; }
  float GetScale() const { return scale_; }
  int32_t GetKernelSize() const { return kernelSize_; }
  const int32_t* GetWeights() const { return weights_.get(); }
  bool IsCapturing() const { return capturing_; }
  bool NeedsRefresh() const { return needsRefresh_; }

  Vec2 position{0.0f, 0.0f};
  Vec2 size{1.0f, 1.0f};
  uint32_t color = 0xFFFFFFFF;

 private:
  ImageCache* target_ = nullptr;
  Vec2 textureExtent_{1.0f, 1.0f};
  int32_t targetWidth_ = 0;
  int32_t targetHeight_ = 0;
  float scale_ = 1.0f;
  int32_t kernelSize_ = 0;
  std::unique_ptr<int32_t[]> weights_;
  bool capturing_ = false;
  bool needsRefresh_ = true;
};

}  // namespace vfx
