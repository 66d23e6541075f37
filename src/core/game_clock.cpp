/*
 * Times frames with the performance counter: each Update takes the counter step since the last
 * call (or since construction), clamps it to 0..kMaxFrameTime and blends it into a running
 * average. It then adds that average to the total time and the frames-per-second count.
 */
#include "core/game_clock.h"

#include "platform/kernel/kernel.h"

GameClock& GameClock::Instance() {
  static GameClock clock;
  return clock;
}

GameClock::GameClock() : lastCounterTime(Now()) {}

float GameClock::Now() {
  int64_t count = 0;
  int64_t frequency = 1;
  QueryPerformanceCounter(&count);
  QueryPerformanceFrequency(&frequency);
  if (frequency <= 0) return 0.0f;
  return static_cast<float>(static_cast<double>(count) / static_cast<double>(frequency));
}

void GameClock::Update() {
  ++frameCount;
  float now = Now();
  float raw = now - lastCounterTime;
  lastCounterTime = now;
  if (raw < 0.0f) {
    raw = 0.0f;
  } else if (raw > kMaxFrameTime) {
    raw = kMaxFrameTime;
  }
  // With frameTime 0.05 and a raw step of 0.1, the new value is 0.9 * 0.05 + 0.1 * 0.1 = 0.055 s.
  frameTime = kSmoothPrevious * frameTime + kSmoothNew * raw;
  if (frameTime < 0.0f) {
    frameTime = 0.0f;
  } else if (frameTime > kMaxFrameTime) {
    frameTime = kMaxFrameTime;
  }
  totalTime += frameTime;
  ++framesThisSecond;
  secondAccumulator += frameTime;
  if (secondAccumulator >= 1.0f) {
    framesPerSecond = static_cast<float>(framesThisSecond) / secondAccumulator;
    framesThisSecond = 0;
    secondAccumulator -= 1.0f;
  }
}
