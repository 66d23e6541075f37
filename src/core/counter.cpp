#include "core/counter.h"

namespace math {

void Counter::Advance(float dt) {
  remaining -= dt;
}

void Counter::Update(float dt) {
  Advance(dt);
  if (remaining < -0.00001f) remaining = -0.00001f;
}

float Counter::GetProgress() const {
  float p = 1.0f - remaining / duration;
  // A zero duration gives an infinite or NaN quotient; the clamp settles both ends, NaN
  // counts as done.
  if (!(p >= 0.0f)) return p < 0.0f ? 0.0f : 1.0f;
  return p > 1.0f ? 1.0f : p;
}

}  // namespace math
