#include "ui/ui_mover.h"

#include "ui/ui_widget.h"

namespace ui {

UIMover::UIMover(UIWidget* target, float delaySeconds, float duration, bool finishMarksDone,
                 const std::string& script)
    : widget(target),
      finishScript(script),
      timer(duration, duration),
      delay(delaySeconds, delaySeconds),
      doneOnFinish(finishMarksDone),
      instant(duration <= 0.0f) {}

UIMover::~UIMover() = default;

void UIMover::Tick(float dt) {
  if (!delay.IsFinished()) {
    delay.Advance(dt);
    return;
  }
  if (instant) {
    Finish();
    done = true;
    return;
  }
  // Decided before this tick's update, so the last update still runs at full progress.
  done = timer.IsFinished() && delay.IsFinished();
  Update(dt);
  if (timer.duration > 0.0f) {
    timer.Advance(dt);
    if (timer.IsFinished() && !stopped) Finish();
  }
}

void UIMover::Finish() {
  if (stopped) return;
  if (doneOnFinish) done = true;
  if (!finishScript.empty()) {
    // Keeps the widget from deleting this action while its own script runs.
    runningScript = true;
    RunChunk(finishScript, widget);
    runningScript = false;
  }
  if (finishCallback) finishCallback(this);
}

}  // namespace ui
