// The kinds of timed widget action: set the normal image, cross-fade the colour, hide, move,
// burst particles round the widget, and zoom its picture in or out with a burst.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/math_vector.h"
#include "ui/ui_mover.h"
#include "ui/ui_sprite.h"

namespace ui {

// A running particle system as the particle actions use it. The particle layer sits above
// this one, so the application hands these out (AppServices::TakeMoverParticles); deleting
// one gives its system back to the particle cache.
class MoverParticles {
 public:
  virtual ~MoverParticles() = default;
  virtual int32_t GetEmitterCount() = 0;
  // The first emitter's maximum particle count.
  virtual int32_t GetFirstEmitterMax() = 0;
  virtual bool FirstEmitterHasLive() = 0;
  virtual void EmitOnLine(const Vec2& from, const Vec2& to) = 0;
  virtual void Tick(float dt) = 0;
  // At offset (0, 0), scale 1.
  virtual void Render() = 0;
};

}  // namespace ui

class UISetImage : public ui::UIMover {
 public:
  UISetImage(ui::UIWidget* widget, float delay, const std::string& image,
             const std::string& script);
  void Update(float) override {}
  void Finish() override;

  std::string imageName;
};

class UIXFade : public ui::UIMover {
 public:
  UIXFade(ui::UIWidget* widget, float delay, float duration, const math::Vec4& fromColor,
          const math::Vec4& toColor, const std::string& script);
  void Update(float dt) override;
  void Finish() override;

  math::Vec4 from;
  math::Vec4 to;
};

class UIHide : public ui::UIMover {
 public:
  explicit UIHide(ui::UIWidget* widget);
  void Update(float) override {}
  void Finish() override;
};

class UIMove : public ui::UIMover {
 public:
  UIMove(ui::UIWidget* widget, float delay, float duration, const Vec2& fromPos, const Vec2& toPos,
         const std::string& script);
  void Update(float dt) override;
  void Finish() override;

  Vec2 from;
  Vec2 to;
};

class UIPart : public ui::UIMover {
 public:
  UIPart(ui::UIWidget* widget, float delay, float duration, const std::string& particleFile,
         const std::string& script);
  ~UIPart() override;
  void Update(float dt) override;
  void Finish() override;
  void RenderAfter() override;
  bool BlocksInput() override { return false; }

  std::unique_ptr<ui::MoverParticles> particles;
  int32_t emitRounds = 0;
  bool emitted = false;
  // The widget or one of its clickable children; forgotten (null) when it is destroyed.
  ui::UIWidget* target = nullptr;

 private:
  static void OnWidgetGone(ui::UIWidget* gone, void* user);
  void Emit();
};

class UIPartZoom : public ui::UIMover {
 public:
  UIPartZoom(ui::UIWidget* widget, float delay, float duration, bool zoomIn, bool hideAtEnd,
             const std::string& particleFile, const std::string& script);
  ~UIPartZoom() override;
  void Update(float dt) override;
  void Finish() override;
  void RenderAfter() override;

  std::unique_ptr<ui::MoverParticles> particles;
  ui::UISprite picture;
  int32_t emitRounds = 0;
  math::Vec4 color;
  Vec2 startPos;
  Vec2 startSize;
  bool emitted = false;
  bool zoomIn = false;
  bool hideAtEnd = false;

 private:
  void Emit();
};
