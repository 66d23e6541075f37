// Keeps the drawing globals of a test from leaking into the next one.
#pragma once

#include <gtest/gtest.h>

#include "core/screen_metrics.h"

class DrawingGlobalsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedMetrics_ = ScreenMetrics;
    savedOffset_ = ScreenOffset;
    savedSnap_ = PixelSnap;
    savedScale_ = VerticalDisplayScale;
  }
  void TearDown() override {
    ScreenMetrics = savedMetrics_;
    ScreenOffset = savedOffset_;
    PixelSnap = savedSnap_;
    VerticalDisplayScale = savedScale_;
  }

 private:
  ScreenMetricsValues savedMetrics_{};
  ScreenOffsetValues savedOffset_{};
  bool savedSnap_ = false;
  float savedScale_ = 1.0f;
};
