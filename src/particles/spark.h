// One entry of an emitter's particle pool.
#pragma once

#include "core/counter.h"
#include "core/math_vector.h"

namespace part2d {

struct Particle {
  Vec2 position{0.0f, 0.0f};
  // Unit direction of motion; after a bounce it may point against the motion with a
  // negative speed.
  Vec2 direction{0.0f, 0.0f};
  float speed = 0.0f;
  Vec2 startSize{0.0f, 0.0f};
  Vec2 sizeChange{0.0f, 0.0f};
  bool alive = false;
  // Dies at the next pass of the emitter's tick loop.
  bool dying = false;
  math::Counter life;
  float animationTime = 0.0f;

  // 0 at birth, 1 at the end of life.
  float LifeFraction() const;
  Vec2 Velocity() const { return direction * speed; }
  // speed = |v|, direction = v / speed; a zero velocity keeps the old direction so that
  // nothing downstream ever sees a direction that is not a number.
  void SetVelocity(const Vec2& v);
};

}  // namespace part2d
