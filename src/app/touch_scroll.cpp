/*
 * Runs one frame of drag, fling, edge spring and zoom easing for a TouchScroll, reading the
 * pointer from the mouse device and the window state from the app's window handler. Impulses added
 * by Fling last for one Update only.
 */
#include "app/touch_scroll.h"

#include <algorithm>
#include <cmath>

#include "app/app_base.h"
#include "core/game_clock.h"
#include "core/screen_metrics.h"
#include "ui/mouse_device.h"

void TouchScroll::Reset() {
  held = false;
  secondHeld = false;
  velocity = Vec2(0.0f, 0.0f);
}

bool TouchScroll::IsMoving() {
  return velocity.Length() > ScreenMetrics.invWidth;
}

Vec2 TouchScroll::GetLimit() const {
  // Example: content 5 wide at zoom 2 leaves 5 - 0.5 = 4.5 to scroll.
  return Vec2(std::max(contentSize.x - 1.0f / zoom, 0.0f),
              std::max(contentSize.y - 1.0f / zoom, 0.0f));
}

Vec2 TouchScroll::GetPointerPoint() const {
  const Vec2 pointer = input::MouseDevice::Instance().position;
  return pointer - Vec2(zoom * 0.5f, 0.5f / zoom);
}

Vec2 TouchScroll::GetDragTarget() const {
  // The content moves against the pointer, divided by zoom, so a zoomed-in drag moves the position
  // less.
  return anchorPosition + (anchorPointer - GetPointerPoint()) / zoom;
}

bool TouchScroll::IsOutOfBounds() {
  const float margin = 2.0f * ScreenMetrics.invHeight;
  const Vec2 limit = GetLimit();
  return position.x + margin < 0.0f || position.x - margin > limit.x ||
         position.y + margin < 0.0f || position.y - margin > limit.y;
}

bool TouchScroll::HasDragMoved() {
  if (!anchored) return false;
  return (GetDragTarget() - position).Length() > kDragMoveThreshold;
}

void TouchScroll::Fling(float vx, float vy) {
  impulse += Vec2(vx, vy) * flingGain;
}

namespace {

// Past either end a drag moves at half the pointer's pace.
float BendTouchTarget(float p, float limit) {
  // Example with limit 4: -0.4 becomes -0.2 and 4.6 becomes 4.3.
  if (p < 0.0f) return p * 0.5f;
  if (p > limit) return limit + (p - limit) * 0.5f;
  return p;
}

}  // namespace

void TouchScroll::Update(float dt) {
  AppBase* app = AppBase::Get();
  WindowHandler* handler = app ? app->GetWindowHandler() : nullptr;
  if (!handler) return;
  // A locked scroller drops every hold, drag and speed, and skips the zoom easing and the spring.
  if (IsLocked()) {
    held = false;
    secondHeld = false;
    anchored = false;
    velocity = Vec2(0.0f, 0.0f);
    impulse = Vec2(0.0f, 0.0f);
    return;
  }
  // A hold ends when the window is inactive, or when the pointer leaves a window that is not full
  // screen.
  if (!handler->active || (!handler->mouseInside && !handler->fullScreen)) {
    held = false;
    secondHeld = false;
    anchored = false;
  }
  const float now = GameClock::Instance().totalTime;
  Vec2 limit = GetLimit();
  const float tapThreshold = 3.0f * ScreenMetrics.invHeight;
  if (CanDrag() && !IsZooming()) {
    if (held) {
      velocity = Vec2(0.0f, 0.0f);
      // The first held frame anchors the pointer and the position; each frame then eases a
      // kDragRate * dt share of the way, about 0.22 at 60 frames per second.
      if (!anchored) {
        anchored = true;
        anchorPointer = GetPointerPoint();
        anchorPosition = position;
        dragStartTime = now;
      }
      Vec2 p = GetDragTarget();
      p.x = BendTouchTarget(p.x, limit.x);
      p.y = BendTouchTarget(p.y, limit.y);
      position += (p - position) * (kDragRate * dt);
      lastActivityTime = now;
    } else {
      if (anchored) {
        const Vec2 delta = GetDragTarget() - position;
        // On release, a drag left out of bounds or ending within the tap threshold stops dead;
        // otherwise the remaining gap becomes a fling.
        if (IsOutOfBounds() || delta.Length() < tapThreshold) {
          velocity = Vec2(0.0f, 0.0f);
        } else {
          const Vec2 fling = delta * (GetFlingScale() * zoom);
          Fling(fling.x, fling.y);
        }
        anchored = false;
      }
      velocity += impulse * dt;
      position += velocity * dt;
    }
  } else {
    anchored = false;
    velocity = Vec2(0.0f, 0.0f);
  }
  // Clamping before the easing also catches a zoom the owner set out of range.
  zoom = std::clamp(zoom, minZoom, maxZoom);
  zoom += (targetZoom - zoom) * dt * kZoomRate;
  zoom = std::clamp(zoom, minZoom, maxZoom);
  if (IsZooming() && FollowsZoomFocus()) {
    position = zoomAnchor - focusOffset / zoom;
    zoomedPosition = position;
  }
  if (!held && !IsZooming()) {
    limit = GetLimit();
    const float f = std::exp(-dt / kSpringTimeConstant);
    float* pos[2] = {&position.x, &position.y};
    float* vel[2] = {&velocity.x, &velocity.y};
    const float lim[2] = {limit.x, limit.y};
    for (int axis = 0; axis < 2; ++axis) {
      float& p = *pos[axis];
      float& v = *vel[axis];
      // Overshoot, capped at 1, pulls back at kSpringSpeed while speed decays with
      // kSpringTimeConstant; a step that would cross the bound snaps to it. Example: p -0.2 with
      // dt 0.1 moves to -0.1.
      if (p < 0.0f) {
        const float o = std::min(1.0f, -p);
        lastActivityTime = now;
        v *= f;
        p += o * dt * kSpringSpeed;
        if (v * dt + p > 0.0f) {
          v = 0.0f;
          p = 0.0f;
        }
      } else if (p > lim[axis]) {
        const float o = std::min(1.0f, p - lim[axis]);
        lastActivityTime = now;
        v *= f;
        p -= o * dt * kSpringSpeed;
        if (v * dt + p < lim[axis]) {
          v = 0.0f;
          p = lim[axis];
        }
      }
    }
  }
  // Example: dt 0.1 with decayTime 0.8 keeps about 88% of the speed.
  velocity *= std::exp(-dt / decayTime);
  impulse = Vec2(0.0f, 0.0f);
}
