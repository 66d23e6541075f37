// Small controllers embedded by rooms, game states, particles and cutscenes: the scroll
// state of a view larger than the screen, a rubbing-gesture detector and a 256-entry curve
// lookup table.
#pragma once

#include <cstdint>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"

namespace math {

// Moves a scroll position by edge scrolling with the mouse or by an animated move to a
// target, kept inside bounds the owner supplies. An owner starts a move by setting start,
// target and the countdown (remaining = duration).
class Scrolling {
 public:
  Scrolling();
  virtual ~Scrolling();

  virtual bool CanScroll() { return true; }
  virtual bool CanScrollContent() { return true; }
  virtual bool CanMouseScroll() { return true; }
  virtual bool UseLetterboxCorrection() { return true; }
  virtual float GetScrollThreshold() { return 0.1f; }
  virtual float GetScrollSpeed() { return 1.5f; }
  virtual void GetScrollBounds(Vec2& lower, Vec2& extent) = 0;
  virtual void UpdateScrolling(float dt);
  // Edge scrolling; true when the position moved.
  virtual bool UpdateMouseScroll(float dt);
  // The animated move; true while one runs.
  virtual bool UpdateAutoScroll(float dt);
  virtual void OnScrollStopped() {}

  // Jumps to the target and stops any move.
  void Reset();
  // Each component becomes min(p, extent * scale - 1 / scale), then at least lower; nothing
  // when scale is not above 0.
  static void ClampPosition(Vec2& position, const Vec2& lower, const Vec2& extent, float scale);

  Vec2 position;
  float scale = 1.0f;
  Counter countdown{1.0f, -1.0f};
  Vec2 start;
  Vec2 target;
  bool moved = false;
};

// Recognises a back-and-forth rubbing of the pointer: direction reversals with long enough
// strokes, graded 1 to 3 by stroke length.
class ScrubDetector {
 public:
  ScrubDetector();
  void Setup(int32_t requiredStrokes, float timeout, float t1, float t2, float t3);
  // Starts a new gesture at the position, or goes inactive with null.
  void Reset(const Vec2* position);
  void Update(float dt);
  // Feeds a pointer position; returns the level once enough strokes were counted, else 0.
  int32_t AddPosition(const Vec2& p, bool* reversed);

  int32_t GetLevel() const { return level_; }
  int32_t GetStrokeCount() const { return strokeCount_; }
  bool IsActive() const { return active_; }

 private:
  int32_t requiredStrokes_ = 0;
  float timeout_ = 0.0f;
  float t1_ = 0.0f;
  float t2_ = 0.0f;
  float t3_ = 0.0f;
  Vec2 anchor_;
  Vec2 last_;
  Vec2 direction_;
  int32_t strokeCount_ = 0;
  float elapsed_ = 0.0f;
  int32_t level_ = 0;
  bool active_ = false;
};

}  // namespace math
