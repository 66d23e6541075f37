/*
 * Builds and runs the concrete widget actions. The static UIMover::Add* helpers reject a null
 * widget, build one action and hand it to the widget's queue through QueueMover; from then on the
 * widget ticks it. Each kind's Update interpolates from its timer's progress, and its Finish snaps
 * to the end state before calling UIMover::Finish. The particle kinds take a running system from
 * AppServices and emit it round a rectangle a set number of rounds. They hold themselves open in
 * Finish by clearing done until the emission has happened and the first emitter has no live
 * particles.
 */
#include "ui/ui_mover_kinds.h"

#include "graphics/quad_builder.h"
#include "ui/app_services.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace ui {

namespace {

// Unpacks the packed colour with alpha in the top byte, then red, green and blue, each scaled to
// 0..1; for 0x80FF0000 it gives (1, 0, 0, 128/255 ≈ 0.50).
math::Vec4 MoverColorOf(const UIWidget* w) {
  const uint32_t c = w->color;
  return math::Vec4(
      static_cast<float>((c >> 16) & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
      static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>((c >> 24) & 0xFF) / 255.0f);
}

// A running copy and its emit rounds (a quarter of the first emitter's maximum).
std::unique_ptr<MoverParticles> TakeMoverParticles(const std::string& file, int32_t& rounds) {
  // Cleared first, so every early null return leaves no rounds to emit; with a first-emitter
  // maximum of 100 the integer division gives 25 rounds.
  rounds = 0;
  if (file.empty()) return nullptr;
  AppServices* services = AppServices::Get();
  if (!services) return nullptr;
  std::unique_ptr<MoverParticles> p = services->TakeMoverParticles(file);
  if (p && p->GetEmitterCount() > 0) rounds = p->GetFirstEmitterMax() / 4;
  return p;
}

// Round the rectangle's border clockwise from the top-left corner, once per round.
void EmitMoverBorder(MoverParticles* p, int32_t rounds, const Vec2& pos, const Vec2& size) {
  if (!p) return;
  const Vec2 tl = pos;
  const Vec2 tr(pos.x + size.x, pos.y);
  const Vec2 br = pos + size;
  const Vec2 bl(pos.x, pos.y + size.y);
  // Each round emits along all four edges, so 25 rounds make 100 line emissions; zero or negative
  // rounds emit nothing.
  for (int32_t i = 0; i < rounds; ++i) {
    p->EmitOnLine(tl, tr);
    p->EmitOnLine(tr, br);
    p->EmitOnLine(br, bl);
    p->EmitOnLine(bl, tl);
  }
}

// A null system, or one without emitters, counts as finished, so the particle kinds stop waiting
// for it at once.
bool MoverParticlesAlive(MoverParticles* p) {
  return p && p->GetEmitterCount() > 0 && p->FirstEmitterHasLive();
}

template <typename T>
UIMover* QueueMover(UIWidget* widget, T* mover) {
  // The widget takes ownership; the pointer returned is the same object, now at the back of the
  // widget's queue.
  widget->AddMover(mover);
  return mover;
}

}  // namespace

UIMover* UIMover::AddSetImage(UIWidget* widget, float delay, const std::string& image,
                              const std::string& script) {
  if (!widget) return nullptr;
  return QueueMover(widget, new UISetImage(widget, delay, image, script));
}

UIMover* UIMover::AddXFade(UIWidget* widget, float delay, float duration, const Vec2& alpha,
                           const std::string& script) {
  if (!widget) return nullptr;
  // alpha.x becomes the start alpha and alpha.y the end alpha; red, green and blue stay the
  // widget's current values at both ends.
  math::Vec4 from = MoverColorOf(widget);
  math::Vec4 to = from;
  from.w = alpha.x;
  to.w = alpha.y;
  return QueueMover(widget, new UIXFade(widget, delay, duration, from, to, script));
}

UIMover* UIMover::AddHide(UIWidget* widget) {
  if (!widget) return nullptr;
  return QueueMover(widget, new UIHide(widget));
}

UIMover* UIMover::AddMove(UIWidget* widget, float delay, float duration, const Vec2& from,
                          const Vec2& to, const std::string& script) {
  if (!widget) return nullptr;
  return QueueMover(widget, new UIMove(widget, delay, duration, from, to, script));
}

UIMover* UIMover::AddPart(UIWidget* widget, float delay, float duration,
                          const std::string& particleFile, const std::string& script) {
  if (!widget) return nullptr;
  return QueueMover(widget, new UIPart(widget, delay, duration, particleFile, script));
}

UIMover* UIMover::AddPartZoom(UIWidget* widget, float delay, float duration, bool zoomIn,
                              const std::string& particleFile, const std::string& script) {
  if (!widget) return nullptr;
  return QueueMover(widget,
                    new UIPartZoom(widget, delay, duration, zoomIn, false, particleFile, script));
}

UIMover* UIMover::AddPartZoomHide(UIWidget* widget, float delay, float duration, bool zoomIn,
                                  const std::string& particleFile, const std::string& script) {
  if (!widget) return nullptr;
  return QueueMover(widget,
                    new UIPartZoom(widget, delay, duration, zoomIn, true, particleFile, script));
}

}  // namespace ui

using ui::UIMover;
using ui::UIWidget;

// A duration of -1 makes the action instant, so the image is set in the first tick after the
// delay.
UISetImage::UISetImage(UIWidget* w, float delaySeconds, const std::string& image,
                       const std::string& script)
    : UIMover(w, delaySeconds, -1.0f, true, script), imageName(image) {}

void UISetImage::Finish() {
  // The image changes even for a stopped action; only the script and callback are skipped.
  widget->SetStateImage(UIWidget::kStateOff, imageName);
  UIMover::Finish();
}

UIXFade::UIXFade(UIWidget* w, float delaySeconds, float duration, const math::Vec4& fromColor,
                 const math::Vec4& toColor, const std::string& script)
    : UIMover(w, delaySeconds, duration, true, script), from(fromColor), to(toColor) {}

void UIXFade::Update(float) {
  // The colour is interpolated linearly by timer progress. The last update may stop short of 1, so
  // Finish sets the end colour exactly.
  const float t = timer.GetProgress();
  widget->SetColor(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t,
                   from.z + (to.z - from.z) * t, from.w + (to.w - from.w) * t);
}

void UIXFade::Finish() {
  widget->SetColor(to.x, to.y, to.z, to.w);
  UIMover::Finish();
}

// No delay and no duration make the action instant, so it hides the widget on its first tick.
UIHide::UIHide(UIWidget* w) : UIMover(w, 0.0f, 0.0f, true) {}

void UIHide::Finish() {
  // Setting stopped before the base call makes UIMover::Finish return at once, so a hide runs no
  // finish script or callback. The done test keeps a repeated Finish from redoing the hide.
  if (!done) {
    done = true;
    stopped = true;
    widget->Visible = false;
  }
  UIMover::Finish();
}

UIMove::UIMove(UIWidget* w, float delaySeconds, float duration, const Vec2& fromPos,
               const Vec2& toPos, const std::string& script)
    : UIMover(w, delaySeconds, duration, true, script), from(fromPos), to(toPos) {}

void UIMove::Update(float) {
  // The position is interpolated linearly, and Finish places the widget exactly at the end point.
  widget->SetPos(from + (to - from) * timer.GetProgress());
}

void UIMove::Finish() {
  widget->SetPos(to);
  UIMover::Finish();
}

// doneOnFinish is false, so the action ends only when its own Finish sets done.
UIPart::UIPart(UIWidget* w, float delaySeconds, float duration, const std::string& particleFile,
               const std::string& script)
    : UIMover(w, delaySeconds, duration, false, script) {
  particles = ui::TakeMoverParticles(particleFile, emitRounds);
  target = w;
  // A widget that cannot be clicked hands the burst to its first clickable child, if it has one.
  // Otherwise the widget itself stays the target.
  if (!w->IsClickable()) {
    for (size_t i = 0; i < w->Size(); ++i) {
      if (w->At(i)->IsClickable()) {
        target = w->At(i);
        break;
      }
    }
  }
  // A child target may be deleted before this action; it is then forgotten.
  if (w->manager) w->manager->widgetDestroyed.Register(this, &UIPart::OnWidgetGone, this);
}

UIPart::~UIPart() {
  // Unregisters through the widget's manager, matching the registration made in the constructor.
  if (widget->manager) widget->manager->widgetDestroyed.Unregister(this);
}

void UIPart::OnWidgetGone(UIWidget* gone, void* user) {
  auto* self = static_cast<UIPart*>(user);
  if (self->target == gone) self->target = nullptr;
}

void UIPart::Emit() {
  emitted = true;
  // The action is marked emitted even when there is no target. This keeps a forgotten target from
  // leaving Finish waiting for an emission.
  if (target) ui::EmitMoverBorder(particles.get(), emitRounds, target->position, target->size);
}

void UIPart::Update(float dt) {
  if (stopped) return;
  // The burst happens on the first update after the delay; after that the system advances every
  // tick.
  if (!emitted) Emit();
  if (particles) particles->Tick(dt);
}

void UIPart::Finish() {
  if (stopped) return;
  // Once the timer has run out, UIMover::Tick sets done from the timer and then calls Finish on
  // every tick. Clearing done here keeps the action queued until the burst has been emitted and
  // its particles have died out.
  if (!emitted) {
    Emit();
    done = false;
    return;
  }
  if (ui::MoverParticlesAlive(particles.get())) {
    done = false;
    return;
  }
  UIMover::Finish();
  // Done now, so the finish (script and callback) is not repeated by the next tick.
  done = true;
}

void UIPart::RenderAfter() {
  if (particles) particles->Render();
}

UIPartZoom::UIPartZoom(UIWidget* w, float delaySeconds, float duration, bool in, bool hide,
                       const std::string& particleFile, const std::string& script)
    : UIMover(w, delaySeconds, duration, false, script), zoomIn(in), hideAtEnd(hide) {
  particles = ui::TakeMoverParticles(particleFile, emitRounds);
  // The picture takes the off-state image over its full texture, along with the widget's own
  // rectangle and colour.
  const ui::UISprite& first = w->sprites[w->GetImageSlot(UIWidget::kStateOff)];
  if (!first.name.empty()) {
    picture.SetImage(first.name, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  }
  picture.uv1 = Vec2(0.0f, 0.0f);
  picture.uv2 = Vec2(1.0f, 1.0f);
  color = ui::MoverColorOf(w);
  startPos = w->position;
  startSize = w->size;
  picture.position = startPos;
  picture.size = startSize;
  // A zoom-in starts fully transparent; a zoom-out starts at the widget's own alpha.
  picture.color = PackColorARGB(color.x, color.y, color.z, zoomIn ? 0.0f : color.w);
  // While the picture runs, the widget stays inactive with its text and image flags cleared. A
  // zoom-in turns them back on in Finish.
  w->Active = false;
  drawText = false;
  drawImage = false;
}

UIPartZoom::~UIPartZoom() {
  // On deletion, a zoom-out with hideAtEnd hides the widget; every other case makes the widget
  // active again.
  if (!zoomIn && hideAtEnd) {
    widget->Visible = false;
  } else {
    widget->Active = true;
  }
}

void UIPartZoom::Emit() {
  emitted = true;
  ui::EmitMoverBorder(particles.get(), emitRounds, widget->position, widget->size);
}

void UIPartZoom::Update(float dt) {
  // Refreshed every tick, even after a stop, so the picture follows the widget if it moves.
  startPos = widget->position;
  if (stopped) return;
  const float progress = timer.GetProgress();
  // t runs from 0 to 1 for a zoom-in and from 1 to 0 for a zoom-out. The picture is scaled by t
  // about the rectangle's centre, so a 100 by 50 widget at t = 0.5 draws 50 by 25, offset by (25,
  // 12.5).
  const float t = zoomIn ? progress : 1.0f - progress;
  picture.size = startSize * t;
  picture.position = startPos + startSize * 0.5f - startSize * t * 0.5f;
  picture.color = PackColorARGB(color.x, color.y, color.z, color.w * t);
  // A zoom-out bursts at its start; a zoom-in bursts in Finish, once the picture is full size.
  if (!zoomIn && !emitted) Emit();
  if (particles) particles->Tick(dt);
}

void UIPartZoom::Finish() {
  if (stopped) return;
  // A zoom-in hands drawing back to the widget; a zoom-out leaves the widget inactive.
  if (zoomIn) {
    widget->Active = true;
    drawText = true;
    drawImage = true;
  } else {
    widget->Active = false;
  }
  // As in UIPart, clearing done makes the next tick call Finish again, until the burst is out and
  // its particles are gone.
  if (zoomIn && !emitted) {
    Emit();
    done = false;
    return;
  }
  if (ui::MoverParticlesAlive(particles.get())) {
    done = false;
    return;
  }
  UIMover::Finish();
  done = true;
}

void UIPartZoom::RenderAfter() {
  // The picture is drawn only while the timer runs, but the particles keep drawing while Finish
  // waits for them.
  if (!timer.IsFinished()) {
    picture.SetRect(picture.position, picture.size, 0.0f, picture.color);
    picture.Render();
  }
  if (particles) particles->Render();
}
