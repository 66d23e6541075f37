// The cyclic effect: round-robin relaunches at a steady rate, straight motion with spin,
// colour over life and drawing in batches.
#include "vfx/cyclic_fx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "graphics/graphics.h"

namespace {

using vfx::CyclicFX;
using vfx::CyclicParticle;

struct Launches {
  std::vector<CyclicParticle*> particles;
  static void Record(CyclicParticle* p, void* context) {
    auto* self = static_cast<Launches*>(context);
    self->particles.push_back(p);
    p->life = math::Counter(2.0f, 2.0f);
    p->velocity = Vec2(0.1f, 0.0f);
    p->spin = 90.0f;
  }
};

TEST(CyclicFXTest, RelaunchesOneParticlePerPeriodRoundRobin) {
  CyclicFX fx(40);
  fx.SetCycleTime(40.0f);
  Launches launches;
  fx.SetCallback(&Launches::Record, &launches);
  fx.Spawn(2.5f);
  ASSERT_EQ(launches.particles.size(), 2u);
  EXPECT_EQ(launches.particles[0], &fx.GetParticles()[0]);
  EXPECT_EQ(launches.particles[1], &fx.GetParticles()[1]);
  EXPECT_FLOAT_EQ(fx.GetSpawnClock(), 0.5f);
  fx.Spawn(0.5f);  // exactly one period gathered: not yet
  EXPECT_EQ(launches.particles.size(), 2u);
  fx.Spawn(0.001f);
  EXPECT_EQ(launches.particles.size(), 3u);

  // The pool never grows: after a full round the first slot comes again, alive or not.
  CyclicFX small(3);
  small.SetCycleTime(3.0f);
  Launches round;
  small.SetCallback(&Launches::Record, &round);
  for (int i = 0; i < 4; ++i) small.Spawn(1.01f);
  ASSERT_EQ(round.particles.size(), 4u);
  EXPECT_EQ(round.particles[3], round.particles[0]);
}

TEST(CyclicFXTest, DegenerateCycleNeverLoopsForever) {
  Launches launches;
  CyclicFX zeroTime(5);
  zeroTime.SetCycleTime(0.0f);
  zeroTime.SetCallback(&Launches::Record, &launches);
  zeroTime.Spawn(0.1f);
  EXPECT_EQ(launches.particles.size(), 5u);  // one round per call
  EXPECT_FLOAT_EQ(zeroTime.GetSpawnClock(), 0.0f);

  CyclicFX empty(0);
  empty.SetCallback(&Launches::Record, &launches);
  empty.Spawn(10.0f);
  empty.Update(1.0f);
  empty.Render(Vec2(0, 0), 1.0f);
  EXPECT_EQ(launches.particles.size(), 5u);

  // A huge frame relaunches each particle at most once.
  launches.particles.clear();
  CyclicFX fx(4);
  fx.SetCycleTime(0.004f);
  fx.SetCallback(&Launches::Record, &launches);
  fx.Spawn(1.0e9f);
  EXPECT_EQ(launches.particles.size(), 4u);
  EXPECT_LE(fx.GetSpawnClock(), 0.001f);
}

TEST(CyclicFXTest, UpdateMovesSpinsAndCountsLiveParticles) {
  CyclicFX fx(3);
  Launches launches;
  fx.SetCallback(&Launches::Record, &launches);
  fx.SetCycleTime(3.0f);
  fx.Spawn(1.5f);  // launches slot 0
  fx.Update(0.5f);
  EXPECT_EQ(fx.GetLiveCount(), 1);
  const CyclicParticle& p = fx.GetParticles()[0];
  EXPECT_FLOAT_EQ(p.position.x, 0.05f);
  EXPECT_FLOAT_EQ(p.angle, 45.0f);
  EXPECT_FLOAT_EQ(p.life.remaining, 1.5f);
  fx.Update(1.6f);  // runs out in this update: still counted
  EXPECT_EQ(fx.GetLiveCount(), 1);
  fx.Update(0.1f);
  EXPECT_EQ(fx.GetLiveCount(), 0);
  EXPECT_FLOAT_EQ(p.position.x, 0.21f);
}

TEST(CyclicFXTest, ColourCurves) {
  CyclicFX fx(1);
  for (float t : {0.0f, 0.3f, 1.0f}) EXPECT_EQ(fx.ColourAt(t), 0xFFFFFFFFu);
  fx.SetSnowColours();
  EXPECT_EQ(fx.ColourAt(0.0f), 0xFFFFFFFFu);
  EXPECT_EQ(fx.ColourAt(0.75f), 0xFF7F7FFFu);  // (0.5, 0.5, 1, 1)
  EXPECT_EQ(fx.ColourAt(1.0f), 0x000000FFu);   // blue, transparent
  fx.ClearColours();
  EXPECT_EQ(fx.ColourAt(0.5f), 0u);
  fx.AddColourKey(1.0f, 0.0f, 0.0f, 1.0f, 7.0f);  // clamped to life 1
  fx.AddColourKey(0.0f, 0.0f, 1.0f, 1.0f, 0.0f);
  fx.BuildColours();
  EXPECT_EQ(fx.ColourAt(0.0f), 0xFF0000FFu);
  EXPECT_EQ(fx.ColourAt(1.0f), 0xFFFF0000u);
}

class CyclicFXDrawTest : public ::testing::Test {
 protected:
  CyclicFXDrawTest() {
    SetScreenMetrics(800, 600);
    gfx_.AddImage("flake.png", 40, 30);
  }
  graphics_test::FakeGraphics gfx_;
};

TEST_F(CyclicFXDrawTest, DrawsLiveParticlesInBatchesThatFitTheScratchArray) {
  CyclicFX fx(4000);
  fx.SetImage("flake.png");
  EXPECT_FLOAT_EQ(fx.GetImageSize().x, 0.05f);
  EXPECT_FLOAT_EQ(fx.GetImageSize().y, 0.05f);
  for (int i = 0; i < 4000; ++i) fx.GetParticles()[i].life = math::Counter(1.0f, 1.0f);
  fx.Render(Vec2(0, 0), 1.0f);
  ASSERT_EQ(gfx_.draws.size(), 2u);
  EXPECT_EQ(gfx_.draws[0].vertices.size(), 19992u);  // flushed before 12 free vertices remain
  EXPECT_EQ(gfx_.draws[1].vertices.size(), 4008u);
  ASSERT_NE(gfx_.draws[0].texture, nullptr);
  EXPECT_EQ(gfx_.draws[0].texture->name, "flake.png");
}

TEST_F(CyclicFXDrawTest, QuadSitsAtOriginPlusPositionMinusCameraTimesZoom) {
  CyclicFX fx(2);
  fx.SetImage("flake.png");
  fx.SetOrigin(Vec2(0.1f, 0.1f));
  CyclicParticle& p = fx.GetParticles()[1];
  p.life = math::Counter(1.0f, 0.25f);  // life fraction 0.75
  p.position = Vec2(0.3f, 0.2f);
  p.sizeScale = 2.0f;
  fx.SetSnowColours();
  fx.Render(Vec2(0.2f, 0.1f), 2.0f);
  ASSERT_EQ(gfx_.draws.size(), 1u);  // the dead particle draws nothing; one call in all
  const auto& v = gfx_.draws[0].vertices;
  ASSERT_EQ(v.size(), 6u);
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const auto& vert : v) {
    EXPECT_EQ(vert.color, 0xFF7F7FFFu);
    minX = std::min(minX, vert.x);
    maxX = std::max(maxX, vert.x);
    minY = std::min(minY, vert.y);
    maxY = std::max(maxY, vert.y);
  }
  // Centred on (0.4, 0.4) of the screen; size 0.05 x 2 x 2 = 0.2 of each axis.
  EXPECT_NEAR((minX + maxX) * 0.5f, 0.4f * 800.0f, 0.5f);
  EXPECT_NEAR((minY + maxY) * 0.5f, 0.4f * 600.0f, 0.5f);
  EXPECT_NEAR(maxX - minX, 0.2f * 800.0f, 0.5f);
  EXPECT_NEAR(maxY - minY, 0.2f * 600.0f, 0.5f);
  // Nothing alive: the empty batch is still drawn.
  gfx_.draws.clear();
  CyclicFX none(3);
  none.Render(Vec2(0, 0), 1.0f);
  ASSERT_EQ(gfx_.draws.size(), 1u);
  EXPECT_TRUE(gfx_.draws[0].vertices.empty());
}

}  // namespace
