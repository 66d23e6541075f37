/*
 * Tests GameClock, whose Update reads a fake performance counter and smooths the raw frame time
 * toward it by a tenth of the gap per frame, clamping long frames and treating a backward counter
 * as zero. Frames per second come from the smoothed times once they add up to a second. The rest
 * checks the profiler's named time groups and scopes, and a system error record that always
 * reports no error.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/game_clock.h"
#include "core/profiler.h"
#include "support/temp_dir.h"

using testing_support::FakeCounter;

// The smoothed time starts at 0, so the first frame gives 0.1 * 1/60 = 1/600. Each later frame
// closes 10% of the remaining gap to 1/60, so the gap shrinks by 0.9 per update.
TEST(GameClockTest, SmoothingTowardASteadyFrame) {
  FakeCounter counter;
  GameClock clock;
  counter.AdvanceSeconds(1.0 / 60.0);
  clock.Update();
  EXPECT_NEAR(clock.frameTime, 1.0f / 600.0f, 1e-6f);
  float gap = 1.0f / 60.0f - clock.frameTime;
  for (int i = 0; i < 5; ++i) {
    counter.AdvanceSeconds(1.0 / 60.0);
    clock.Update();
    float next = 1.0f / 60.0f - clock.frameTime;
    EXPECT_NEAR(next, gap * 0.9f, 2e-6f);
    gap = next;
  }
  EXPECT_EQ(clock.frameCount, 6);
}

// 5 s is clamped to 0.1, giving 0.1 * 0.1 = 0.01. A raw time of 0 then gives 0.01 * 0.9 = 0.009,
// and totalTime sums the smoothed values, 0.019.
TEST(GameClockTest, LongAndBackwardFrames) {
  FakeCounter counter;
  counter.SetSeconds(10.0);
  GameClock clock;
  counter.AdvanceSeconds(5.0);  // clamped to 0.1 before smoothing
  clock.Update();
  EXPECT_NEAR(clock.frameTime, 0.01f, 1e-6f);
  counter.SetSeconds(3.0);  // the counter went backwards: raw time 0
  clock.Update();
  EXPECT_NEAR(clock.frameTime, 0.009f, 1e-6f);
  EXPECT_NEAR(clock.totalTime, 0.019f, 1e-6f);
}

// With 0.1 s raw frames the smoothed sum first reaches a second at frame 18 (about 1.035 s; 0.95 s
// at frame 17), so the rate shown is 18 / 1.035, about 17.4.
TEST(GameClockTest, FramesPerSecondFromSmoothedTime) {
  FakeCounter counter;
  GameClock clock;
  int first = 0;
  for (int i = 1; i <= 40 && !first; ++i) {
    counter.AdvanceSeconds(0.1);
    clock.Update();
    if (clock.framesPerSecond > 0) first = i;
  }
  EXPECT_EQ(first, 18);
  EXPECT_NEAR(clock.framesPerSecond, 17.4f, 0.1f);
  for (int i = 0; i < 200; ++i) {
    counter.AdvanceSeconds(0.1);
    clock.Update();
  }
  EXPECT_NEAR(clock.framesPerSecond, 10.0f, 1.0f);  // 10 or 11 frames per carried second
}

// The four groups exist from the start. A scope adds the fake counter's elapsed time to its name,
// names match without case, and AddTime accumulates onto the same entry.
TEST(ProfilerTest, GroupsAndScopes) {
  util::Profiler& p = util::Profiler::Instance();
  for (const char* g : {"Rendering", "Network", "Scripts", "UI"}) EXPECT_TRUE(p.Contains(g));
  FakeCounter counter;
  {
    util::ProfilingScope scope("GameLoop");
    counter.AdvanceSeconds(0.25);
  }
  EXPECT_NEAR(p.GetTime("gameloop"), 0.25f, 1e-4f);
  p.AddTime("GameLoop", 0.5f);
  EXPECT_NEAR(p.GetTime("GameLoop"), 0.75f, 1e-4f);
}

// Show keeps the first code it is given and marks the record shown; a second Show does not replace
// the code.
TEST(SystemErrorTest, AlwaysNoError) {
  util::SystemError& e = util::SystemError::Instance();
  EXPECT_EQ(e.code, util::SystemError::kNoError);
  EXPECT_TRUE(e.Poll());
  util::SystemError record;
  util::SystemError::Show(record, 3);
  EXPECT_TRUE(record.shown);
  util::SystemError::Show(record, 4);
  EXPECT_EQ(record.code, 3);
}
