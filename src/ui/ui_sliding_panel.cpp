/*
 * Runs the slide state machine: Open and Close start or reverse a slide, Update advances the timer
 * and moves the widget along the straight line between the two positions, and Snap ends a slide at
 * either end. Reversing half-way swaps the time left for the time already spent, so the reversed
 * slide covers just the ground already covered.
 */
#include "ui/ui_sliding_panel.h"

#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace ui {

void UIGenSlidingPanel::PlaceAt(const Vec2& point) {
  // Without a widget nothing moves; UsesScreenPos picks absolute or parent-relative placement.
  if (!widget) return;
  if (UsesScreenPos()) {
    widget->SetScreenPos(point);
  } else {
    widget->SetPos(point);
  }
}

void UIGenSlidingPanel::BringToFront() {
  if (!widget || !BringsToFront()) return;
  // Uses the widget's own manager and falls back to the global instance when it has none; the
  // whole tree, from its root, is raised.
  UIManager& ui = widget->manager ? *widget->manager : UIManager::Instance();
  ui.BringToFront(widget->GetRoot());
}

void UIGenSlidingPanel::Open() {
  // From closed the slide starts at the closed end; from closing it reverses. Opening or already
  // open does nothing.
  if (state == kClosed) {
    timer.remaining = timer.duration;
    state = kOpening;
    PlaceAt(closedPos);
    BringToFront();
  } else if (state == kClosing) {
    timer.remaining = timer.duration - timer.remaining;
    state = kOpening;
    BringToFront();
  }
}

void UIGenSlidingPanel::Close() {
  // The mirror of Open, except that closing never brings the panel to the front.
  if (state == kOpen) {
    timer.remaining = timer.duration;
    state = kClosing;
    PlaceAt(openPos);
  } else if (state == kOpening) {
    timer.remaining = timer.duration - timer.remaining;
    state = kClosing;
  }
}

void UIGenSlidingPanel::Snap(bool open) {
  // The remaining time goes back to -1, the value the timer starts with.
  timer.remaining = -1.0f;
  if (open) {
    state = kOpen;
    PlaceAt(openPos);
    BringToFront();
  } else {
    state = kClosed;
    PlaceAt(closedPos);
  }
}

void UIGenSlidingPanel::Update(float dt) {
  // Only the two moving states advance. A finished slide snaps, which places the widget exactly at
  // the end and, when opening, raises it again. Without a widget the timer still runs, so the
  // state still reaches its end.
  if (state == kOpening) {
    timer.Advance(dt);
    if (timer.IsFinished()) {
      Snap(true);
    } else if (widget) {
      PlaceAt(closedPos + (openPos - closedPos) * timer.GetProgress());
    }
  } else if (state == kClosing) {
    timer.Advance(dt);
    if (timer.IsFinished()) {
      Snap(false);
    } else if (widget) {
      PlaceAt(openPos + (closedPos - openPos) * timer.GetProgress());
    }
  }
}

void UIListenerSlidingPanel::Update(float dt) {
  UIGenSlidingPanel::Update(dt);
  // True in every state but closed, the open state included.
  moving = state != kClosed;
}

void UIListenerSlidingPanel::OnButtonUp(const input::ButtonRecord& /*button*/,
                                        const Vec2& /*position*/) {
  // Any button release closes an open or opening panel; a closing or closed one is left alone.
  if (state != kClosed) Close();
}

}  // namespace ui
