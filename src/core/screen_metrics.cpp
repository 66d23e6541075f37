/*
 * Defines the drawing globals, starting at 800 x 600 with matching reciprocals and aspect ratios.
 * SetScreenMetrics recomputes all six size fields together and leaves the offset, scale and snap
 * flag untouched.
 */
#include "core/screen_metrics.h"

ScreenMetricsValues ScreenMetrics = {800, 600, 1.0f / 800.0f, 1.0f / 600.0f, 0.75f, 4.0f / 3.0f};
ScreenOffsetValues ScreenOffset = {0, 0};
float VerticalDisplayScale = 1.0f;
bool PixelSnap = false;

void SetScreenMetrics(uint32_t width, uint32_t height) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  ScreenMetrics.width = width;
  ScreenMetrics.height = height;
  ScreenMetrics.invWidth = 1.0f / w;
  ScreenMetrics.invHeight = 1.0f / h;
  ScreenMetrics.heightOverWidth = h / w;
  ScreenMetrics.widthOverHeight = w / h;
}
