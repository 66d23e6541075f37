// The process-wide drawing globals that turn screen fractions into back-buffer pixels.
// Plain globals but the offset: the thread that currently draws reads and writes them
// without a lock.
#pragma once

#include <cstdint>

#include "core/relaxed_atomic.h"

struct ScreenMetricsValues {
  uint32_t width;
  uint32_t height;
  float invWidth;
  float invHeight;
  float heightOverWidth;
  float widthOverHeight;
};

// Written by the thread that draws (the loading thread during the splash) and read by the
// main thread's pointer handling, hence atomic.
struct ScreenOffsetValues {
  RelaxedAtomic<int32_t> x;
  RelaxedAtomic<int32_t> y;
};

// Size of the game area in pixels with its reciprocals and aspect ratios; 800 x 600 until
// the first SetScreenMetrics.
extern ScreenMetricsValues ScreenMetrics;
// Where the game area's top-left corner lies in the back buffer.
extern ScreenOffsetValues ScreenOffset;
// Chosen game height over the available height of the display mode.
extern float VerticalDisplayScale;
// While set, the axis-aligned quad builders snap to whole pixels.
extern bool PixelSnap;

void SetScreenMetrics(uint32_t width, uint32_t height);
