/*
 * Tests the blur capture effect against recording targets taken from a pool, with the screen at
 * 1024 by 768. Init picks the target once and builds a weight table. BeginCapture and EndCapture
 * bracket one capture, and the filter runs once at its end. Render stretches only the used part of
 * the target. The memory copy works only in windowed mode, and destruction hands the target back
 * to the pool.
 */
#include "vfx/blur_capture.h"

#include <gtest/gtest.h>

#include <string>

#include "core/screen_metrics.h"
#include "graphics/graphics_fixture.h"
#include "vfx/recording_targets.h"

namespace {

using vfx::VFXBlur;
using vfx_test::RecordingTarget;
using vfx_test::RecordingTargets;

class BlurCaptureTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(1024, 768);
    // Without a pool, Init would have no target to take.
    gfx_.GivePool();
  }
  std::string Calls() const {
    std::string all;
    for (const auto& c : gfx_.calls) all += c + ";";
    return all;
  }
  RecordingTargets gfx_;
};

TEST_F(BlurCaptureTest, InitSizesTheTargetOnceAndMakesTheKernel) {
  VFXBlur blur;
  EXPECT_FALSE(blur.BeginCapture(0));  // no target yet
  // Scale 0.5 turns 1024 by 768 into 512 by 384, and both sides round up to 512. The used part is
  // then 1.0 by 0.75 of the texture, and a kernel of 3 gives nine weights of 1.
  blur.Init(1024, 768, 32, 0.5f, 3);
  ASSERT_NE(blur.GetTarget(), nullptr);
  EXPECT_EQ(blur.GetTargetWidth(), 512);
  EXPECT_EQ(blur.GetTargetHeight(), 512);
  EXPECT_EQ(blur.GetTarget()->width, 512);
  EXPECT_EQ(blur.GetTarget()->bits, 32);
  EXPECT_FLOAT_EQ(blur.GetTextureExtent().x, 1.0f);
  EXPECT_FLOAT_EQ(blur.GetTextureExtent().y, 0.75f);
  ASSERT_NE(blur.GetWeights(), nullptr);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(blur.GetWeights()[i], 1);

  ImageCache* first = blur.GetTarget();
  // A second Init keeps the first target, its size and its kernel.
  blur.Init(64, 64, 16, 1.0f, 5);
  EXPECT_EQ(blur.GetTarget(), first);
  EXPECT_EQ(blur.GetTargetWidth(), 512);
  EXPECT_EQ(blur.GetKernelSize(), 3);

  VFXBlur plain;
  plain.Init(100, 3, 32, 1.0f, 1);  // no kernel; the smallest side is 2
  EXPECT_EQ(plain.GetWeights(), nullptr);
  EXPECT_EQ(plain.GetTargetWidth(), 128);
  // 100 rounds up to 128 and 3 rounds up to 4.
  EXPECT_EQ(plain.GetTargetHeight(), 4);

  VFXBlur wide;
  wide.Init(64, 64, 32, 1.0f, 100000);  // no weight table of 10^10 entries
  EXPECT_EQ(wide.GetWeights(), nullptr);
  EXPECT_NE(wide.GetTarget(), nullptr);
}

TEST_F(BlurCaptureTest, CaptureBlursOnceAndRenderStretchesTheUsedPart) {
  VFXBlur blur;
  blur.Init(1024, 768, 32, 0.5f, 3);
  auto* target = static_cast<RecordingTarget*>(blur.GetTarget());
  blur.EndCapture();  // nothing running: nothing
  EXPECT_EQ(target->endCount, 0);
  EXPECT_TRUE(blur.NeedsRefresh());
  blur.Render(Vec2(0.0f, 0.0f), 1.0f);  // never captured: nothing to show
  EXPECT_TRUE(gfx_.draws.empty());

  ASSERT_TRUE(blur.BeginCapture(0xFF102030));
  EXPECT_FALSE(blur.BeginCapture(0));  // the capture goes on
  EXPECT_TRUE(blur.IsCapturing());
  EXPECT_EQ(target->clears.back(), 0xFF102030u);
  blur.Render(Vec2(0.0f, 0.0f), 1.0f);  // while capturing: nothing
  EXPECT_TRUE(gfx_.draws.empty());
  blur.EndCapture();
  EXPECT_FALSE(blur.IsCapturing());
  EXPECT_FALSE(blur.NeedsRefresh());
  EXPECT_EQ(target->filtered, (std::vector<std::vector<int32_t>>{{1, 3, 3, 0}}));

  blur.position = Vec2(0.25f, 0.0f);
  blur.size = Vec2(0.5f, 0.5f);
  blur.color = 0x80FFFFFF;
  PixelSnap = true;
  gfx_.calls.clear();
  blur.Render(Vec2(0.125f, 0.0f), 2.0f);
  // Render leaves PixelSnap as it found it and switches bilinear filtering on only around its
  // single draw.
  EXPECT_TRUE(PixelSnap);
  EXPECT_FALSE(gfx_.IsBilinear());
  EXPECT_EQ(Calls(), "Defaults;Bilinear(1);Draw;Bilinear(0);");
  ASSERT_EQ(gfx_.draws.size(), 1u);
  EXPECT_EQ(gfx_.drawTargets[0], target);
  float maxU = 0.0f, maxV = 0.0f, minX = 1e9f;
  for (const auto& v : gfx_.draws[0].vertices) {
    maxU = std::max(maxU, v.u);
    maxV = std::max(maxV, v.v);
    minX = std::min(minX, v.x);
    EXPECT_EQ(v.color, 0x80FFFFFFu);
  }
  EXPECT_FLOAT_EQ(maxU, 1.0f);
  EXPECT_FLOAT_EQ(maxV, 0.75f);
  EXPECT_NEAR(minX, 256.0f, 0.6f);  // (0.25 - 0.125) x 2 of 1024 pixels

  // A target without content makes Render draw nothing and ask for a new capture.
  target->hasContent = false;  // lost with the device
  gfx_.draws.clear();
  blur.Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(gfx_.draws.empty());
  EXPECT_TRUE(blur.NeedsRefresh());
}

TEST_F(BlurCaptureTest, MemoryCopyOnlyInWindowedMode) {
  VFXBlur blur;
  EXPECT_FALSE(blur.SaveContents());
  blur.Init(256, 256, 32, 1.0f, 0);
  auto* target = static_cast<RecordingTarget*>(blur.GetTarget());
  gfx_.SetWindowed(false);
  EXPECT_FALSE(blur.SaveContents());
  EXPECT_FALSE(blur.RestoreContents());
  EXPECT_EQ(target->saves + target->restores, 0);

  gfx_.SetWindowed(true);
  ASSERT_TRUE(blur.BeginCapture(0));
  EXPECT_FALSE(blur.SaveContents());  // not mid-capture
  blur.EndCapture();
  EXPECT_TRUE(target->filtered.empty());  // no kernel
  EXPECT_TRUE(blur.SaveContents());
  EXPECT_EQ(target->saves, 1);
  target->restoreResult = false;
  EXPECT_FALSE(blur.RestoreContents());
  target->restoreResult = true;
  EXPECT_TRUE(blur.RestoreContents());
  // The failed restore is counted too, so there are two restores.
  EXPECT_EQ(target->restores, 2);
}

TEST_F(BlurCaptureTest, DestructionFreesTheCopyAndGivesTheTargetBack) {
  RecordingTarget* target = nullptr;
  {
    VFXBlur blur;
    blur.Init(128, 128, 32, 1.0f, 2);
    target = static_cast<RecordingTarget*>(blur.GetTarget());
  }
  // Leaving scope frees the memory copy once and moves the target from the pool's used list to its
  // free list.
  EXPECT_EQ(target->frees, 1);
  EXPECT_EQ(gfx_.GetPool()->GetFree().size(), 1u);
  EXPECT_TRUE(gfx_.GetPool()->GetUsed().empty());
}

}  // namespace
