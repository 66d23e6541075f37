// The frame clock: the raw frame time from the performance counter, clamped to 0..0.1 s and
// smoothed; total game time, frame count and frames per second.
#pragma once

#include <cstdint>

#include "core/relaxed_atomic.h"

class GameClock {
 public:
  static constexpr float kMaxFrameTime = 0.1f;
  static constexpr float kSmoothPrevious = 0.9f;
  static constexpr float kSmoothNew = 0.1f;

  static GameClock& Instance();
  GameClock();

  void Update();
  // Counter seconds as a float, without touching the clock.
  static float Now();

  float frameTime = 0.0f;
  float secondAccumulator = 0.0f;
  int32_t framesThisSecond = 0;
  int32_t frameCount = 0;
  // Read by the main thread (focus changes, key times) while the splash ticks the clock on
  // the loading thread.
  RelaxedAtomic<float> totalTime = 0.0f;
  float framesPerSecond = 0.0f;
  float lastCounterTime = 0.0f;
};
