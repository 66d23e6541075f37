// A countdown timer: duration and remaining time in seconds. Owners set both fields to the
// same value to start it; a remaining time below 0 means finished.
#pragma once

namespace math {

class Counter {
 public:
  Counter() = default;
  Counter(float durationSeconds, float remainingSeconds)
      : duration(durationSeconds), remaining(remainingSeconds) {}
  virtual ~Counter() = default;

  // remaining -= dt, with no lower limit.
  virtual void Advance(float dt);
  // Advance, then keeps remaining at or above -0.00001.
  virtual void Update(float dt);

  bool IsFinished() const { return remaining < 0.0f; }
  // 1 - remaining / duration, clamped to 0..1.
  float GetProgress() const;

  float duration = 0.0f;
  float remaining = 0.0f;
};

}  // namespace math
