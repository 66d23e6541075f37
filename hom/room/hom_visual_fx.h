// Visual effects that change how one room item is drawn while they run: glows, tints,
// fades, lifts, throbs, bobbing, outlines, replacement pictures and particles. The item
// owns its effects and drives them from its update and drawing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/math_vector.h"
#include "core/named_set.h"
#include "core/notify_event.h"
#include "ui/ui_sprite.h"

namespace part2d {
class Part2DSystem;
}

namespace hom {

class HOMItem;

class HOMVisualFx {
 public:
  explicit HOMVisualFx(HOMItem* owner) : item(owner) {}
  virtual ~HOMVisualFx() = default;
  HOMVisualFx(const HOMVisualFx&) = delete;
  HOMVisualFx& operator=(const HOMVisualFx&) = delete;

  // Reads the parameter.
  virtual void Setup() {}
  // Called before the item deletes the effect.
  virtual void Release() {}
  virtual void Start() { active = true; }
  // Asks the effect to end; a fading effect keeps running until it has faded.
  virtual void Stop() { active = false; }
  virtual void StopNow() { active = false; }
  virtual void Update(float) {}
  // Once per drawn frame while the item glows.
  virtual void Pulse() {}
  virtual void DrawBehind(const Vec2&, const Vec2&, float) {}
  // True: the effect drew the item, its own drawing is skipped.
  virtual bool DrawItem(const Vec2&, const Vec2&, float) { return false; }
  // True: the kind's glow overlay is skipped.
  virtual bool DrawFront(const Vec2&, const Vec2&, float) { return false; }
  virtual uint32_t GetColor() { return 0xFFFFFFFFu; }
  // ARGB tint of the kind's glow overlay; 0xFFFFFFFF for none.
  virtual uint32_t GetTint() { return 0xFFFFFFFFu; }
  virtual bool IsAdditive() { return true; }
  virtual bool IsActive() { return active; }
  // True when the effect moves the item on screen by `offset`.
  virtual bool GetOffset(Vec2&) { return false; }
  // Asked of an effect that is to take over from the running one.
  virtual bool CanStartAfter(HOMVisualFx*) { return true; }
  // Asked of the running effect before it hands over.
  virtual bool CanStopFor(HOMVisualFx*) { return true; }

  HOMItem* item;          // not owned
  std::string name;       // the registered name it was made under
  std::string parameter;  // the text inside the effect text's square brackets
  bool active = false;
};

// The registry of effects by name; one instance.
class HOMVisualFxFactory : public num::MetaFactory1<HOMVisualFx, HOMItem*> {
 public:
  static HOMVisualFxFactory& Instance();

  // "name[parameter]" for the item; an unknown name gives the "default" effect without the
  // parameter. Setup has run; the caller owns the effect.
  std::unique_ptr<HOMVisualFx> Create(const std::string& text, HOMItem* item) const;

 private:
  HOMVisualFxFactory();
};

// White (0xFFFFFF) with alpha v in 0..1.
uint32_t WhiteWithAlpha(float v);

// "default", "glow": a pulsing white overlay that builds while the item glows and dies out
// by itself.
class HOMVisualFxGlow : public HOMVisualFx {
 public:
  using HOMVisualFx::HOMVisualFx;
  void Setup() override;
  void Start() override;
  void Stop() override {}
  void Update(float dt) override;
  void Pulse() override;
  uint32_t GetTint() override;

  float strength = 0.0f;
  float fallRate = 10.0f;
  float riseFactor = 2.0f;
  float opacity = 1.0f;
};

// "highlight*": a white overlay fading in while started and out once stopped.
class HOMVisualFxHighlight : public HOMVisualFx {
 public:
  HOMVisualFxHighlight(HOMItem* owner, float speedPerSecond)
      : HOMVisualFx(owner), speed(speedPerSecond) {}
  void Start() override;
  void Stop() override { rising = false; }
  void Update(float dt) override;
  uint32_t GetTint() override { return WhiteWithAlpha(level); }

  float level = 0.0f;
  float speed;
  bool rising = false;
};

// "colorize_*": a highlight in one of the tint colours.
class HOMVisualFxColorize : public HOMVisualFxHighlight {
 public:
  HOMVisualFxColorize(HOMItem* owner, float speedPerSecond, int32_t colourNumber)
      : HOMVisualFxHighlight(owner, speedPerSecond), colour(colourNumber) {}
  uint32_t GetTint() override;

  int32_t colour;
};

// "spectral*": the item fades out while its tinted overlay fades in.
class HOMVisualFxSpectral : public HOMVisualFxColorize {
 public:
  using HOMVisualFxColorize::HOMVisualFxColorize;
  bool DrawItem(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
};

// "spec_glow*": the item and a coloured overlay swap strength back and forth until stopped.
class HOMVisualFxSpecGlow : public HOMVisualFx {
 public:
  HOMVisualFxSpecGlow(HOMItem* owner, int32_t colourNumber)
      : HOMVisualFx(owner), colour(colourNumber) {}
  void Update(float dt) override;
  bool DrawItem(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  uint32_t GetTint() override;

  float level = 0.9f;
  float direction = -1.0f;
  float speed = 1.5f;
  int32_t colour;
};

// "float": the item lifts off its shadow and grows a little.
class HOMVisualFxFloat : public HOMVisualFx {
 public:
  using HOMVisualFx::HOMVisualFx;
  void Start() override;
  void Stop() override { rising = false; }
  void Update(float dt) override;
  bool DrawItem(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  bool DrawFront(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  bool IsAdditive() override { return false; }
  bool GetOffset(Vec2& offset) override;
  bool CanStartAfter(HOMVisualFx*) override { return level < 0.05f; }
  bool CanStopFor(HOMVisualFx*) override { return level < 0.05f; }
  Vec2 LiftOffset() const;

  Vec2 liftPixels{-5.0f, -5.0f};
  float shadowOpacity = 0.75f;
  float level = 0.0f;
  float speed = 4.0f;
  float growth = 1.05f;
  bool rising = false;
};

// "sprite": another picture drawn in the item's place.
class HOMVisualFxSprite : public HOMVisualFx {
 public:
  using HOMVisualFx::HOMVisualFx;
  void Setup() override;
  bool DrawItem(const Vec2&, const Vec2&, float) override { return true; }
  bool DrawFront(const Vec2& position, const Vec2& viewOrigin, float zoom) override;

  ui::UISprite sprite;
  Vec2 itemSize;
};

// "animate": a biped item plays another animation while the effect runs.
class HOMVisualFxAnimate : public HOMVisualFx {
 public:
  using HOMVisualFx::HOMVisualFx;
  void Setup() override;
  void Start() override;
  void Stop() override;
  bool DrawFront(const Vec2&, const Vec2&, float) override { return true; }

  std::string savedAnimation;
};

// "throb": the item swells and shrinks.
class HOMVisualFxThrob : public HOMVisualFx {
 public:
  using HOMVisualFx::HOMVisualFx;
  void Start() override;
  void Update(float dt) override;
  bool DrawItem(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  bool DrawFront(const Vec2&, const Vec2&, float) override { return true; }
  uint32_t GetTint() override;
  bool IsAdditive() override { return false; }
  bool CanStartAfter(HOMVisualFx*) override { return level < 0.05f; }
  bool CanStopFor(HOMVisualFx*) override { return level < 0.05f; }

  float level = 0.0f;
  float speed = 3.0f;
  float growth = 1.1f;
  int32_t direction = 1;
};

// "partfx", "partfx_in": particles over the item ("_in": only those born on the item).
class HOMVisualFxPartFx : public HOMVisualFx {
 public:
  HOMVisualFxPartFx(HOMItem* owner, bool keepInside) : HOMVisualFx(owner), inside(keepInside) {}
  ~HOMVisualFxPartFx() override;
  void Setup() override;
  void Start() override;
  void Stop() override;
  void Update(float dt) override;
  bool DrawFront(const Vec2& position, const Vec2& viewOrigin, float zoom) override;

  part2d::Part2DSystem* system = nullptr;  // the particle cache's
  bool emitting = false;
  bool inside;
  uint32_t spawnId = 0;  // the spawn callback's key, 0 without one
};

// "outline": an 8-pixel black outline around the item.
class HOMVisualFxOutline : public HOMVisualFx {
 public:
  using HOMVisualFx::HOMVisualFx;
  void Start() override;
  bool DrawItem(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  bool DrawFront(const Vec2& position, const Vec2& viewOrigin, float zoom) override;

  float factor = 1.0f;
  bool measured = false;
};

// "button": a normal and a pressed picture in the item's place.
class HOMVisualFxButton : public HOMVisualFx {
 public:
  using HOMVisualFx::HOMVisualFx;
  void Setup() override;
  bool DrawItem(const Vec2&, const Vec2&, float) override { return true; }
  bool DrawFront(const Vec2& position, const Vec2& viewOrigin, float zoom) override;

  ui::UISprite normal;
  ui::UISprite pressed;
};

// "bobbing": the item moves up and down; hands over only at rest.
class HOMVisualFxBobbing : public HOMVisualFx {
 public:
  using HOMVisualFx::HOMVisualFx;
  void Start() override;
  void Update(float dt) override;
  bool DrawItem(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  bool DrawFront(const Vec2&, const Vec2&, float) override { return true; }
  uint32_t GetTint() override;
  bool IsAdditive() override { return false; }
  bool CanStartAfter(HOMVisualFx*) override { return IsAtRest(); }
  bool CanStopFor(HOMVisualFx*) override { return IsAtRest(); }
  // Vertical offset in screen fractions; positive moves down.
  virtual float GetBobOffset() const;
  virtual bool IsAtRest() const;

  float phase = 0.0f;
  float amplitudePixels = 8.0f;
  float speed = 1.0f;
};

// What the "video" effect needs of a video item: the event its video fires. A video kind
// lists this base before HOMItem so the event outlives the item's effects.
class HOMVideoEvents {
 public:
  virtual ~HOMVideoEvents() = default;
  num::NotifyEvent<HOMItem*>& GetVideoEvent() { return videoEvent_; }

 private:
  num::NotifyEvent<HOMItem*> videoEvent_;
};

// "video": a video item shows another clip while the effect runs.
class HOMVisualFxVideo : public HOMVisualFx {
 public:
  using HOMVisualFx::HOMVisualFx;
  // Leaves the item's video event.
  ~HOMVisualFxVideo() override;
  void Start() override;
  void Stop() override;
  bool DrawFront(const Vec2&, const Vec2&, float) override { return true; }

  std::string savedClip;
  bool started = false;
  num::NotifyEvent<HOMItem*>* listenedEvent = nullptr;

 private:
  static void OnVideoEvent(HOMItem* item, num::ListenerKey key, void* user);
};

}  // namespace hom
