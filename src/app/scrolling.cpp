/*
 * Moves a view's scroll position either along an animated move from start to target, which takes
 * precedence, or by edge scrolling with the mouse, then clamps it to the owner's bounds. A
 * separate detector counts direction reversals of a pointer path and grades the strokes by length.
 */
#include "app/scrolling.h"

#include <algorithm>
#include <cmath>

#include "app/app_base.h"
#include "ui/mouse_device.h"

namespace math {

Scrolling::Scrolling() = default;
Scrolling::~Scrolling() = default;

void Scrolling::Reset() {
  position = target;
  countdown.remaining = -1.0f;
}

void Scrolling::ClampPosition(Vec2& p, const Vec2& lower, const Vec2& extent, float s) {
  if (!(s > 0.0f)) return;
  // The lower bound wins when the extent is smaller than one screen.
  p.x = std::max(std::min(p.x, extent.x * s - 1.0f / s), lower.x);
  p.y = std::max(std::min(p.y, extent.y * s - 1.0f / s), lower.y);
}

void Scrolling::UpdateScrolling(float dt) {
  if (!CanScroll()) return;
  bool movedBefore = moved;
  // A running move suppresses edge scrolling for the frame; clamping runs only after a move, and
  // OnScrollStopped fires once, on the first still update after moving.
  if (!UpdateAutoScroll(dt)) UpdateMouseScroll(dt);
  if (moved) {
    Vec2 lower(0.0f, 0.0f);
    Vec2 extent(0.0f, 0.0f);
    GetScrollBounds(lower, extent);
    ClampPosition(position, lower, extent, scale);
  } else if (movedBefore) {
    OnScrollStopped();
  }
}

namespace {

// Speed grows linearly with the depth of the cursor inside the edge band.
float EdgeVelocity(float m, float threshold, float speed, float dt) {
  // With threshold 0.1 and speed 1.5, a cursor at 0.05 gives -(0.05 * 1.5) * dt = -0.075 * dt, and
  // one at 0.97 gives +0.105 * dt.
  if (m < threshold) return -(threshold - m) * speed * dt;
  if (m > 1.0f - threshold) return (m - 1.0f + threshold) * speed * dt;
  return 0.0f;
}

}  // namespace

bool Scrolling::UpdateMouseScroll(float dt) {
  moved = false;
  if (!CanMouseScroll()) return false;
  float threshold = GetScrollThreshold();
  float speed = GetScrollSpeed();
  const input::MouseDevice& mouse = input::MouseDevice::Instance();
  float mx = mouse.GetX();
  float my = mouse.GetY();
  AppBase* app = UseLetterboxCorrection() ? AppBase::Get() : nullptr;
  if (app && app->IsGameAreaLetterboxed()) {
    // The 4:3 game area spans the middle three quarters of the wide window.
    mx = std::clamp((mx - 0.12500001f) * 1.3333334f, 0.0f, 1.0f);
  }
  float vx = EdgeVelocity(mx, threshold, speed, dt);
  float vy = EdgeVelocity(my, threshold, speed, dt);
  moved = vx != 0.0f || vy != 0.0f;
  if (moved) {
    position.x += scale * vx;
    position.y += scale * vy;
  }
  return moved;
}

bool Scrolling::UpdateAutoScroll(float dt) {
  moved = false;
  if (countdown.remaining < 0.0f) return false;
  countdown.Advance(dt);
  // Once the countdown runs past its end the position lands exactly on target and the move is
  // marked over; until then it interpolates linearly by the counter's progress.
  if (countdown.remaining < 0.0f) {
    position = target;
    countdown.remaining = -1.0f;
  } else {
    float progress = countdown.GetProgress();
    position.x = start.x + (target.x - start.x) * progress;
    position.y = start.y + (target.y - start.y) * progress;
  }
  moved = true;
  return true;
}

ScrubDetector::ScrubDetector() = default;

void ScrubDetector::Setup(int32_t requiredStrokes, float timeout, float t1, float t2, float t3) {
  requiredStrokes_ = requiredStrokes;
  timeout_ = timeout;
  t1_ = t1;
  t2_ = t2;
  t3_ = t3;
  strokeCount_ = 0;
  elapsed_ = 0.0f;
  level_ = 0;
  active_ = false;
}

void ScrubDetector::Reset(const Vec2* position) {
  strokeCount_ = 0;
  elapsed_ = 0.0f;
  level_ = 0;
  if (position) {
    Vec2 at = *position;  // may be last_ itself
    anchor_ = at;
    last_ = at;
    direction_ = Vec2(0.0f, 0.0f);
    active_ = true;
  } else {
    active_ = false;
  }
}

void ScrubDetector::Update(float dt) {
  if (!active_) return;
  elapsed_ += dt;
  // A pause longer than the timeout starts the gesture over at the last position, discarding the
  // counted strokes and the level.
  if (elapsed_ > timeout_) Reset(&last_);
}

int32_t ScrubDetector::AddPosition(const Vec2& p, bool* reversed) {
  if (reversed) *reversed = false;
  if (!active_) {
    Reset(&p);
    return 0;
  }
  Vec2 d(p.x - last_.x, p.y - last_.y);
  last_ = p;
  if (d.x == 0.0f && d.y == 0.0f) return 0;
  d.Normalize();
  // The first movement only fixes the direction; a reversal needs an angle over 90 degrees against
  // it (a negative dot product).
  if (direction_.x == 0.0f && direction_.y == 0.0f) {
    direction_ = d;
    elapsed_ = 0.0f;
    return 0;
  }
  if (d.Dot(direction_) >= 0.0f) return 0;

  // The stroke runs from the previous reversal point to this one. With t1 0.05, t2 0.1, t3 0.2 and
  // two strokes required: a 0.12 stroke gives level 2 and returns 0; a following 0.06 stroke
  // counts, the level stays 2, and 2 is returned. A stroke under t1 still moves the anchor but is
  // not counted.
  float stroke = Vec2(p.x - anchor_.x, p.y - anchor_.y).Length();
  anchor_ = p;
  direction_ = d;
  elapsed_ = 0.0f;
  if (reversed) *reversed = true;
  int32_t reached = stroke >= t3_ ? 3 : stroke >= t2_ ? 2 : stroke >= t1_ ? 1 : 0;
  if (reached > 0) {
    level_ = std::max(level_, reached);
    ++strokeCount_;
  }
  return strokeCount_ >= requiredStrokes_ ? level_ : 0;
}

}  // namespace math
