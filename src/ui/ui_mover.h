// A timed action queued on a widget: after a delay it changes the widget over a duration,
// or does one thing at once, and on finishing runs an optional line of script and a native
// callback. The widget owns its queue, runs only the front action and deletes done ones.
#pragma once

#include <string>

#include "core/counter.h"
#include "core/delegate.h"
#include "core/math_vector.h"

namespace ui {

class UIWidget;
class UIMover;

using MoverDelegate = Delegate<void(UIMover*)>;

class UIMover {
 public:
  // Queueing helpers: each makes an action, puts it at the back of the widget's queue and
  // returns it; a null widget queues nothing and gives null. The kinds are in
  // ui_mover_kinds.h.
  static UIMover* AddSetImage(UIWidget* widget, float delay, const std::string& image,
                              const std::string& script = std::string());
  // The colour's red, green and blue are the widget's at the time of queueing.
  static UIMover* AddXFade(UIWidget* widget, float delay, float duration, const Vec2& alpha,
                           const std::string& script = std::string());
  static UIMover* AddHide(UIWidget* widget);
  // Positions relative to the widget's parent.
  static UIMover* AddMove(UIWidget* widget, float delay, float duration, const Vec2& from,
                          const Vec2& to, const std::string& script = std::string());
  static UIMover* AddPart(UIWidget* widget, float delay, float duration,
                          const std::string& particleFile,
                          const std::string& script = std::string());
  static UIMover* AddPartZoom(UIWidget* widget, float delay, float duration, bool zoomIn,
                              const std::string& particleFile,
                              const std::string& script = std::string());
  static UIMover* AddPartZoomHide(UIWidget* widget, float delay, float duration, bool zoomIn,
                                  const std::string& particleFile,
                                  const std::string& script = std::string());

  // A duration of 0 or less makes the action instant: it finishes in its first tick after
  // the delay.
  UIMover(UIWidget* widget, float delay, float duration, bool doneOnFinish,
          const std::string& finishScript = std::string());
  virtual ~UIMover();
  UIMover(const UIMover&) = delete;
  UIMover& operator=(const UIMover&) = delete;

  // The same for every kind: the delay first, then Update and the timer; Finish when the
  // timer runs out (or at once for an instant action).
  virtual void Tick(float dt);
  // Before the widget draws anything.
  virtual void RenderBefore() {}
  // After the widget's children.
  virtual void RenderAfter() {}
  // While such an action is queued the widget's button handlers fire no events.
  virtual bool BlocksInput() { return true; }
  // Nothing once stopped; else done (when done on finish), the finish script, the callback.
  virtual void Finish();
  virtual void Update(float dt) = 0;

  // Counted out; the timer no longer runs and the finish never comes (the widget uses this).
  void Stop() {
    timer.remaining = -1.0f;
    stopped = true;
  }

  UIWidget* widget = nullptr;  // not owned
  std::string finishScript;
  math::Counter timer;
  math::Counter delay;
  bool doneOnFinish = false;
  bool stopped = false;
  bool instant = false;
  bool done = false;
  bool runningScript = false;
  MoverDelegate finishCallback;
  bool drawText = true;
  bool drawImage = true;
};

}  // namespace ui
