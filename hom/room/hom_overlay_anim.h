// Opening and closing animations of overlays: zooms and fades of a captured picture of the
// overlay, a fade of a picture of the whole screen, and a cross-fade from the screen as it
// was. Made by request text ("type" or "type[parameter]") through the kinds registry, which
// the framework content hands the overlays' requests to.
#pragma once

#include <memory>
#include <string>

#include "core/counter.h"
#include "core/math_vector.h"
#include "core/named_set.h"
#include "hom/core/hom_overlay.h"

class ImageCache;

namespace hom {

class HOMOverlayAnimBase : public HOMOverlayAnim {
 public:
  static constexpr float kHurryFactor = 3.0f;

  explicit HOMOverlayAnimBase(HOMOverlay* overlay) : overlay_(overlay) {}

  void Start() override {}
  void Update(float dt) override;
  float GetRemaining() const override { return timer.remaining; }
  virtual void Finish() {}
  // Drawn in place of the overlay's content while Capturing is clear.
  virtual void Draw(const Vec2* offset, float zoom) = 0;
  bool IsDrawnInPlace() const override { return !capturing; }
  void DrawOverlay(const Vec2& scroll, float zoom) override { Draw(&scroll, zoom); }
  virtual float GetSpeedFactor() const { return kHurryFactor; }

  // The overlay asks its animation to hurry through the overlay's finish request.
  bool IsHurried() const { return hurry || finishNow; }
  HOMOverlay* GetOverlay() const { return overlay_; }

  std::string params;
  math::Counter timer{1.0f, 1.0f};
  bool capturing = false;
  bool hurry = false;

 protected:
  // Progress 0..1 of the timer.
  float Progress() const;

  HOMOverlay* overlay_ = nullptr;
  bool finished_ = false;
};

class HOMOverlayZoomFade : public HOMOverlayAnimBase {
 public:
  HOMOverlayZoomFade(HOMOverlay* overlay, const Vec2& alpha, bool noZoom, bool fixedAlpha,
                     bool finishesOverlay);
  ~HOMOverlayZoomFade() override;
  void Start() override;
  void Update(float dt) override;
  void Draw(const Vec2* offset, float zoom) override;
  void Finish() override;

  // Where and how the captured picture is drawn now.
  void GetPlacement(const Vec2* offset, float zoom, Vec2* position, Vec2* size, float* alpha) const;
  ImageCache* GetCapture() const { return capture_; }
  bool FinishesOverlay() const { return finishesOverlay_; }

 private:
  ImageCache* capture_ = nullptr;
  Vec2 alpha_;
  int32_t targetWidth_ = 1024;
  int32_t targetHeight_ = 1024;
  bool noZoom_ = false;
  bool fixedAlpha_ = false;
  bool finishesOverlay_ = false;
};

class HOMOverlayStateFade : public HOMOverlayAnimBase {
 public:
  HOMOverlayStateFade(HOMOverlay* overlay, const Vec2& alpha);
  // Shows the user interface again.
  ~HOMOverlayStateFade() override;
  void Start() override;
  void Draw(const Vec2* offset, float zoom) override;
  void Finish() override;

  ImageCache* GetCapture() const { return capture_; }
  float GetAlpha() const;

 private:
  ImageCache* capture_ = nullptr;
  Vec2 alpha_;
  int32_t targetWidth_ = 1024;
  int32_t targetHeight_ = 1024;
};

class HOMOverlayCrossfade : public HOMOverlayAnimBase {
 public:
  HOMOverlayCrossfade(HOMOverlay* overlay, bool opening, float duration);
  ~HOMOverlayCrossfade() override;
  void Start() override;
  void Update(float dt) override;
  void Draw(const Vec2* offset, float zoom) override;
  void Finish() override;

  ImageCache* GetStateCapture() const { return stateCapture_; }
  ImageCache* GetOverlayCapture() const { return overlayCapture_; }
  bool IsOpening() const { return opening_; }

 private:
  ImageCache* stateCapture_ = nullptr;
  ImageCache* overlayCapture_ = nullptr;
  int32_t targetWidth_ = 1024;
  int32_t targetHeight_ = 1024;
  bool opening_ = false;
};

// The overlay-animation kinds by name, letter case folded; the framework's content makes the
// overlays' animations with it.
class HOMOverlayAnimKinds {
 public:
  using Creator = std::unique_ptr<HOMOverlayAnimBase> (*)(HOMOverlay* overlay);
  struct Entry {
    std::string name;
    Creator create = nullptr;
  };

  static HOMOverlayAnimKinds& Instance();
  HOMOverlayAnimKinds();

  // Keeps an existing entry.
  void Register(const std::string& name, Creator create);
  const Entry* Find(const std::string& name) const { return kinds_.Find(name); }
  // "type" or "type[parameter]"; null for an empty or unknown type. Not started.
  std::unique_ptr<HOMOverlayAnimBase> Create(const std::string& request, HOMOverlay* overlay) const;
  // Back to the built-in kinds (for tests).
  void Reset();

 private:
  void RegisterBuiltIns();

  num::NamedSet<Entry*> kinds_;
};

// The overlay's drawing with its animation: the animation's picture while it runs and is not
// capturing, else the overlay's own content.
void DrawOverlayWithAnim(HOMOverlay* overlay, const Vec2& offset, float zoom);

// Screen-sized power-of-two render target (32 bits) from the pool; null when none is had.
ImageCache* AcquireSceneCapture(const char* tag, int line);

}  // namespace hom
