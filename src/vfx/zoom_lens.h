// Zoom lens: the owner draws an area of the scene into the source target; the lens stretches
// it to its own size inside a second target, keeps it only where the mask picture is opaque,
// and draws the result at the lens position.
#pragma once

#include <cstdint>
#include <string>

#include "core/math_vector.h"
#include "ui/ui_sprite.h"

class ImageCache;

namespace vfx {

class VFXZoom {
 public:
  VFXZoom() = default;
  virtual ~VFXZoom();
  VFXZoom(const VFXZoom&) = delete;
  VFXZoom& operator=(const VFXZoom&) = delete;

  virtual void Render(const Vec2& unusedOrigin, float unusedScale);
  virtual void Update(float unused);

  // Replaces both targets; sizes and positions in screen fractions.
  void Setup(const Vec2& sourcePos, const Vec2& sourceSize, const Vec2& targetPos,
             const Vec2& targetSize, const std::string& maskName);
  // Centres the mask shape on the point.
  void SetCenter(const Vec2& point);
  void SetTargetPosition(const Vec2& point) { targetPos_ = point; }

  // The owner draws the captured area into this one (none before a good setup).
  ImageCache* GetSourceTarget() const { return source_; }
  ImageCache* GetLensTarget() const { return lens_; }
  const Vec2& GetSourceExtent() const { return sourceExtent_; }
  const Vec2& GetLensExtent() const { return lensExtent_; }
  int32_t GetSourcePixelWidth() const { return sourcePixels_[0]; }
  int32_t GetSourcePixelHeight() const { return sourcePixels_[1]; }
  int32_t GetLensPixelWidth() const { return lensPixels_[0]; }
  int32_t GetLensPixelHeight() const { return lensPixels_[1]; }
  ui::UISprite& GetMask() { return mask_; }

 private:
  void ReleaseTargets();

  ui::UISprite mask_;
  ImageCache* source_ = nullptr;
  ImageCache* lens_ = nullptr;
  Vec2 sourcePos_{0.0f, 0.0f};
  Vec2 sourceSize_{0.0f, 0.0f};
  Vec2 targetPos_{0.0f, 0.0f};
  Vec2 targetSize_{0.0f, 0.0f};
  Vec2 lensExtent_{0.0f, 0.0f};
  Vec2 sourceExtent_{0.0f, 0.0f};
  int32_t sourcePixels_[2] = {0, 0};
  int32_t lensPixels_[2] = {0, 0};
};

}  // namespace vfx
