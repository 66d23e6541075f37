// Effects between an overlay and what lies below it: a drop shadow, a blur of the screen
// behind (optionally darkened), a cached picture of the background and a fade to black.
// Made by request text ("type" or "type[parameter]") through the kinds registry, which the
// framework content hands the overlays' requests to. The overlay owns its effect.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "core/named_set.h"
#include "hom/core/hom_overlay.h"
#include "ui/ui_sprite.h"

class ImageCache;

namespace vfx {
class VFXBlur;
}

namespace hom {

class HOMBackgroundFxBase : public HOMBackgroundFx {
 public:
  explicit HOMBackgroundFxBase(HOMOverlay* overlay) : overlay_(overlay) {}

  void Start() override { OnStart(); }
  void Stop() override { OnStop(); }
  void Update(float /*dt*/) override {}
  bool IsFinished() const override { return done; }
  bool LetsBelowShow() const override { return KeepsSceneDrawn(); }
  bool DrawsInTransition() const override { return DrawnWhileAnimating(); }
  void Render(const Vec2& scroll, float zoom) override { Draw(&scroll, zoom); }

  virtual void OnStart() = 0;
  virtual void OnStop() { done = true; }
  virtual void Draw(const Vec2* offset, float zoom) = 0;
  // False: the popup manager draws neither the room nor the overlays below this one.
  virtual bool KeepsSceneDrawn() const { return true; }
  virtual bool DrawnWhileAnimating() const { return false; }

  HOMOverlay* GetOverlay() const { return overlay_; }

  std::string params;
  bool done = false;

 protected:
  HOMOverlay* overlay_ = nullptr;
};

class HOMBackgroundShadow : public HOMBackgroundFxBase {
 public:
  static constexpr const char* kDefaultPicture = "ui_img/dropshadow.png";
  using HOMBackgroundFxBase::HOMBackgroundFxBase;
  void OnStart() override;
  void Draw(const Vec2* offset, float zoom) override;
  ui::UISprite& GetSprite() { return sprite_; }

 private:
  ui::UISprite sprite_;
};

class HOMBackgroundBlur : public HOMBackgroundFxBase {
 public:
  HOMBackgroundBlur(HOMOverlay* overlay, float grey, float downsample, float targetAlpha,
                    int32_t passes);
  // Leaves the live list; the newest remaining blur shows again.
  ~HOMBackgroundBlur() override;
  void OnStart() override;
  void OnStop() override;
  void Update(float dt) override;
  void Draw(const Vec2* offset, float zoom) override;
  bool KeepsSceneDrawn() const override;
  bool DrawnWhileAnimating() const override { return true; }

  // Forgets the list (for tests; the blurs themselves belong to their overlays).
  static void ClearLiveBlurs();

  float GetAlpha() const { return alpha_; }
  float GetTargetAlpha() const { return targetAlpha_; }
  float GetDownsample() const { return downsample_; }
  int32_t GetPasses() const { return passes_; }
  float GetGrey() const { return red_; }
  bool IsSuppressed() const { return suppressed_; }
  bool IsFadingOut() const { return fadingOut_; }
  vfx::VFXBlur* GetBlur() const { return blur_.get(); }

 private:
  void Capture(bool force);
  void TakeOverScreen();

  std::unique_ptr<vfx::VFXBlur> blur_;
  float red_ = 1.0f;
  float green_ = 1.0f;
  float blue_ = 1.0f;
  float downsample_ = 0.25f;
  float alpha_ = 0.0f;
  float targetAlpha_ = 0.67f;
  int32_t passes_ = 5;
  bool fadingOut_ = false;
  bool suppressed_ = false;
  bool skipUpdate_ = false;
};

class HOMBackgroundCache : public HOMBackgroundFxBase {
 public:
  using HOMBackgroundFxBase::HOMBackgroundFxBase;
  // Gives the picture back also when the overlay is deleted without closing.
  ~HOMBackgroundCache() override;
  void OnStart() override;
  void OnStop() override;
  void Draw(const Vec2* offset, float zoom) override;
  bool KeepsSceneDrawn() const override { return !restored_; }
  bool DrawnWhileAnimating() const override { return restored_; }

  ImageCache* GetPicture() const { return picture_; }
  bool IsRestored() const { return restored_; }

 private:
  ImageCache* picture_ = nullptr;
  bool restored_ = false;
};

class HOMBackgroundFadeToBlack : public HOMBackgroundFxBase {
 public:
  using HOMBackgroundFxBase::HOMBackgroundFxBase;
  void OnStart() override;
  void OnStop() override { fadingIn_ = false; }
  void Update(float dt) override;
  void Draw(const Vec2* offset, float zoom) override;
  bool KeepsSceneDrawn() const override { return alpha_ < 0.99f; }
  bool DrawnWhileAnimating() const override { return true; }

  float GetAlpha() const { return alpha_; }

 private:
  float alpha_ = 0.0f;
  float speed_ = 1.0f;
  bool fadingIn_ = true;
};

// The background-effect kinds by name, letter case folded; the framework's content makes the
// overlays' background effects with it.
class HOMBackgroundFxKinds {
 public:
  using Creator = std::unique_ptr<HOMBackgroundFxBase> (*)(HOMOverlay* overlay);
  struct Entry {
    std::string name;
    Creator create = nullptr;
  };

  static HOMBackgroundFxKinds& Instance();
  HOMBackgroundFxKinds();

  // An existing entry gets the new creator only with replace.
  void Register(const std::string& name, Creator create, bool replace);
  const Entry* Find(const std::string& name) const { return kinds_.Find(name); }
  // "type" or "type[parameter]"; null for an empty request or an unknown type. Not started.
  std::unique_ptr<HOMBackgroundFxBase> Create(const std::string& request,
                                              HOMOverlay* overlay) const;
  // Back to the built-in kinds (for tests).
  void Reset();

 private:
  void RegisterBuiltIns();

  num::NamedSet<Entry*> kinds_;
};

}  // namespace hom
