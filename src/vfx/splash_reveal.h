// Splash reveal: a picture laid over another and uncovered only where small timed shapes
// (sprites, circles, self-spreading ink blots) have been painted into the alpha channel of
// an off-screen target that holds the revealed picture in its colour channels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "ui/ui_sprite.h"

class ImageCache;

namespace vfx {

class VFXSplash;

// The picture ink blots use unless told otherwise.
extern const std::string kSplashDefaultBlobImage;

class VFXSplashPrimitive {
 public:
  explicit VFXSplashPrimitive(VFXSplash* owner) : owner_(owner) {}
  virtual ~VFXSplashPrimitive() = default;
  VFXSplashPrimitive(const VFXSplashPrimitive&) = delete;
  VFXSplashPrimitive& operator=(const VFXSplashPrimitive&) = delete;

  virtual void Update(float dt);
  virtual void Render(const Vec2& origin, float scale) = 0;
  virtual bool SetImage(const std::string& name) = 0;
  virtual void Setup(float from, float to, float duration);
  virtual void SetPositions(const Vec2& from, const Vec2& to);
  virtual void SetPosition(const Vec2& p);
  // Between the value range (and the two positions) by the timer's progress.
  virtual float GetValue() const;
  virtual Vec2 GetPosition() const;
  virtual bool HitTest(const Vec2& point) = 0;

  VFXSplash* GetOwner() const { return owner_; }
  float valueFrom = 1.0f;
  float valueTo = 1.0f;
  math::Counter timer{1.0f, 1.0f};
  Vec2 positionFrom{0.0f, 0.0f};
  Vec2 positionTo{0.0f, 0.0f};

 protected:
  VFXSplash* owner_;
};

class VFXSplashSprite : public VFXSplashPrimitive {
 public:
  explicit VFXSplashSprite(VFXSplash* owner) : VFXSplashPrimitive(owner) {}
  void Update(float dt) override;
  void Render(const Vec2& origin, float scale) override;
  bool SetImage(const std::string& name) override;
  bool HitTest(const Vec2& point) override;

  ui::UISprite sprite;
};

// Grows like a sprite and, one interval after another, spreads child blobs around itself.
class VFXSplashInkBlob : public VFXSplashSprite {
 public:
  explicit VFXSplashInkBlob(VFXSplash* owner);
  void Update(float dt) override;

  float spawnAngleMin = 0.0f;
  float spawnAngleMax = 360.0f;
  float coneHalfAngle = 30.0f;
  int32_t childrenLeft = 5;
  math::Counter spawnTimer{0.0f, 0.0f};
  float intervalMax = 2.0f;
  float intervalMin = 0.3f;
};

class VFXSplash {
 public:
  // Width and height of the covered area in pixels.
  VFXSplash(int32_t width, int32_t height);
  virtual ~VFXSplash();
  VFXSplash(const VFXSplash&) = delete;
  VFXSplash& operator=(const VFXSplash&) = delete;

  virtual void Render(const Vec2& origin, float scale);
  virtual void Update(float dt);
  virtual bool IsReady() const;
  virtual void RenderBase();
  virtual void RenderReveal();

  // Neither is owned.
  void SetSprites(ui::UISprite* base, ui::UISprite* reveal) {
    base_ = base;
    reveal_ = reveal;
  }
  // "sprite", "circle" or "inkblot"; none for another name.
  VFXSplashPrimitive* AddPrimitive(const std::string& type);
  // Takes a primitive made elsewhere (the blobs' children).
  void Append(std::unique_ptr<VFXSplashPrimitive> primitive);
  bool HitTest(const Vec2& point);

  const std::vector<std::unique_ptr<VFXSplashPrimitive>>& GetPrimitives() const {
    return primitives_;
  }
  ImageCache* GetTarget() const { return target_; }
  int32_t GetWidth() const { return width_; }
  int32_t GetHeight() const { return height_; }
  const Vec2& GetOrigin() const { return origin_; }
  float GetScale() const { return scale_; }

 private:
  std::vector<std::unique_ptr<VFXSplashPrimitive>> primitives_;
  ui::UISprite* base_ = nullptr;
  ui::UISprite* reveal_ = nullptr;
  ImageCache* target_ = nullptr;
  Vec2 origin_{0.0f, 0.0f};
  float scale_ = 0.0f;
  int32_t width_;
  int32_t height_;
};

}  // namespace vfx
