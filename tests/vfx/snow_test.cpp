// Snow: the gusting wind, where flakes enter, their spawn rate and motion, dying off screen,
// and when the snow counts as finished.
#include "vfx/snow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/game_clock.h"
#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "graphics/graphics_fixture.h"

namespace {

using vfx::CyclicParticle;
using vfx::VFXSnow;
using vfx::VFXSnowPart;
using vfx::VFXSnowWind;

class SnowTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(800, 600);
    gfx_.AddImage("img/snow.png", 16, 12);
    gfx_.AddImage("img/flake.png", 80, 60);
    RandomGen::Instance().Seed(7);
  }
  // A wind of exactly (x, y): no spread or variance, in the middle of a gust.
  static void Steady(VFXSnowWind& wind, float x, float y) {
    wind.SetDirection(x, y);
    wind.spread = 0.0f;
    wind.strengthVariance = 0.0f;
    wind.gustTimer.remaining = -1.0f;
    wind.Update(0.0f);  // starts a gust
    wind.gustTimer.remaining = wind.gustTimer.duration * 0.5f;
    wind.Update(0.0f);
  }
  graphics_test::FakeGraphics gfx_;
};

TEST_F(SnowTest, WindDirectionAndGusts) {
  VFXSnowWind wind;
  wind.SetDirection(3.0f, 4.0f);
  EXPECT_FLOAT_EQ(wind.baseStrength, 5.0f);
  EXPECT_FLOAT_EQ(wind.calmStrength, 2.5f);
  EXPECT_FLOAT_EQ(wind.strengthVariance, 1.0f);
  EXPECT_FLOAT_EQ(wind.baseDirection.x, 0.6f);
  EXPECT_FLOAT_EQ(wind.baseDirection.y, 0.8f);

  wind.Update(0.1f);  // a gust starts; the wind itself waits for the next update
  EXPECT_FLOAT_EQ(wind.GetWind().x, 0.0f);
  EXPECT_GE(wind.gustTimer.duration, 4.0f);
  EXPECT_LE(wind.gustTimer.duration, 16.0f);
  EXPECT_GE(wind.gustStrength, 4.0f);
  EXPECT_LE(wind.gustStrength, 6.0f);
  EXPECT_NEAR(wind.gustDirection.Length(), 1.0f, 1e-5f);
  // Turned at most 0.2 of half a turn from the base direction.
  EXPECT_GE(wind.gustDirection.x * 0.6f + wind.gustDirection.y * 0.8f,
            std::cos(0.2f * 3.14159265f) - 1e-5f);
  // Calm at the very start, the full gust in the middle, calm again at the end.
  wind.gustTimer.remaining = wind.gustTimer.duration;
  wind.Update(0.0f);
  EXPECT_NEAR(wind.GetWind().Length(), 2.5f, 1e-4f);
  wind.gustTimer.remaining = wind.gustTimer.duration * 0.5f;
  wind.Update(0.0f);
  EXPECT_NEAR(wind.GetWind().Length(), wind.gustStrength, 1e-4f);
  wind.gustTimer.remaining = wind.gustTimer.duration * 0.95f;  // half way up the rise
  wind.Update(0.0f);
  EXPECT_NEAR(wind.GetWind().Length(), 0.5f * 2.5f + 0.5f * wind.gustStrength, 1e-3f);

  VFXSnowWind still;
  still.SetDirection(0.0f, 0.0f);
  EXPECT_FLOAT_EQ(still.baseDirection.x, 0.0f);
  still.Update(1.0f);
  still.Update(1.0f);
  EXPECT_FLOAT_EQ(still.GetWind().Length(), 0.0f);
}

TEST_F(SnowTest, FlakesEnterAtTheTopOrFromTheWindwardSide) {
  VFXSnowPart layer(10);
  CyclicParticle flake;
  GameClock::Instance().totalTime = 12.5f;
  for (int i = 0; i < 200; ++i) {
    VFXSnowPart::SpawnFlake(&flake, &layer);  // the layer's own wind is calm
    ASSERT_FLOAT_EQ(flake.position.y, 0.0f);
    EXPECT_GE(flake.sizeScale, 0.2f);
    EXPECT_LE(flake.sizeScale, 1.0f);
    EXPECT_FLOAT_EQ(flake.life.duration, 40.0f / flake.sizeScale);
    EXPECT_FLOAT_EQ(flake.life.remaining, flake.life.duration);
    EXPECT_FLOAT_EQ(std::fabs(flake.spin), flake.sizeScale * 90.0f);
    EXPECT_GE(flake.velocity.y * flake.life.duration, 4.0f - 1e-4f);
    EXPECT_LE(flake.velocity.y * flake.life.duration, 6.0f + 1e-4f);
    EXPECT_FLOAT_EQ(flake.user, 12.5f);
  }

  VFXSnowWind wind;
  Steady(wind, 0.5f, 0.0f);
  ASSERT_NEAR(wind.GetWind().x, 0.5f, 1e-5f);
  layer.SetWind(&wind);
  int fromLeft = 0;
  const int n = 4000;
  for (int i = 0; i < n; ++i) {
    VFXSnowPart::SpawnFlake(&flake, &layer);
    if (flake.position.x == 0.0f && flake.position.y != 0.0f) ++fromLeft;
  }
  EXPECT_NEAR(static_cast<float>(fromLeft) / n, 0.5f, 0.03f);  // 0.5 x 0.6 + 0.2

  Steady(wind, -2.0f, 0.0f);  // strong wind from the right: always from the right edge
  for (int i = 0; i < 50; ++i) {
    VFXSnowPart::SpawnFlake(&flake, &layer);
    EXPECT_FLOAT_EQ(flake.position.x, 1.0f);
  }
}

TEST_F(SnowTest, LayerSpawnsOneFlakeEveryFourSecondsAndFlakesMove) {
  VFXSnow snow;
  snow.AddLayer("");
  EXPECT_TRUE(snow.GetLayers().empty());
  snow.AddLayer("img/flake.png");
  ASSERT_EQ(snow.GetLayers().size(), 1u);
  VFXSnowPart& layer = *snow.GetLayers()[0];
  EXPECT_EQ(layer.GetWind(), snow.GetWind());
  EXPECT_EQ(layer.GetCount(), 10);
  EXPECT_FLOAT_EQ(layer.GetImageSize().x, 0.1f);
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(layer.GetParticles()[i].IsAlive());
  snow.Update(4.0f);
  EXPECT_EQ(layer.GetNext(), 0);
  snow.Update(0.01f);
  EXPECT_EQ(layer.GetNext(), 1);
  snow.Update(0.01f);
  EXPECT_EQ(layer.GetLiveCount(), 1);

  // Straight motion plus sway, spin; no wind yet.
  CyclicParticle& p = layer.GetParticles()[0];
  p.position = Vec2(0.5f, 0.2f);
  p.velocity = Vec2(0.0f, 0.1f);
  p.sizeScale = 0.5f;
  p.angle = 0.0f;
  p.spin = 45.0f;
  p.life = math::Counter(80.0f, 40.0f);  // half way
  layer.Update(1.0f);
  const float t = 41.0f / 80.0f;
  EXPECT_FLOAT_EQ(p.position.y, 0.3f);
  EXPECT_NEAR(p.position.x, 0.5f + std::sin(t * 0.5f * 40.0f) * 0.5f * 0.00015f, 1e-6f);
  EXPECT_FLOAT_EQ(p.angle, 45.0f);
}

TEST_F(SnowTest, FlakesDieOffScreenButNotInAnUpdateWithoutTime) {
  VFXSnowPart layer(3);
  VFXSnowWind wind;
  Steady(wind, 0.5f, 0.0f);
  layer.SetWind(&wind);
  CyclicParticle* f = layer.GetParticles();
  f[0].position = Vec2(0.5f, 1.2f);    // below the screen
  f[1].position = Vec2(1.2f, 0.5f);    // past the right edge, blown right
  f[2].position = Vec2(-0.02f, 0.5f);  // half in on the left edge
  for (int i = 0; i < 3; ++i) {
    f[i].life = math::Counter(10.0f, 5.0f);
    f[i].sizeScale = 1.0f;
  }
  layer.Update(0.0f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(f[i].IsAlive());
    EXPECT_FLOAT_EQ(f[i].life.remaining, 5.0f);
  }
  EXPECT_FLOAT_EQ(f[0].position.y, 1.2f);
  layer.Update(0.01f);
  EXPECT_FALSE(f[0].IsAlive());
  EXPECT_FALSE(f[1].IsAlive());
  EXPECT_TRUE(f[2].IsAlive());
  EXPECT_EQ(layer.GetLiveCount(), 1);
  EXPECT_NEAR(f[2].position.x, -0.02f + 0.5f * 0.01f, 1e-3f);  // pushed by the wind
}

TEST_F(SnowTest, FinishedOnlyAfterEmittingStopsAndTheLastFlakeIsGone) {
  VFXSnow snow;
  snow.flakesPerLayer = 4;
  snow.AddLayer("img/snow.png");
  snow.AddLayer("img/flake.png");
  snow.Update(0.1f);
  EXPECT_FALSE(snow.IsFinished());  // no live flake, but still emitting
  for (int i = 0; i < 200; ++i) snow.Update(0.1f);
  EXPECT_GT(snow.GetLayers()[0]->GetLiveCount(), 0);
  snow.Render(Vec2(0, 0), 1.0f);
  EXPECT_FALSE(gfx_.draws.empty());
  snow.emitting = false;
  for (int i = 0; i < 3000 && !snow.IsFinished(); ++i) snow.Update(0.1f);
  EXPECT_TRUE(snow.IsFinished());
}

}  // namespace
