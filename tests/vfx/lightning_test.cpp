// Lightning: bolt depth by length, the main path and its branches, flash timing with the
// callback, the delayed second bolt and the strips' fading colour.
#include "vfx/lightning.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "graphics/graphics_fixture.h"

namespace {

using vfx::Lightning;
using vfx::LightningBolt;

// Collects the count each flash callback reports, in order; Strike passes the log in as the user
// pointer.
struct FlashLog {
  std::vector<int> flashes;
  static void Record(const Vec2*, const Vec2*, int32_t done, void* user) {
    static_cast<FlashLog*>(user)->flashes.push_back(done);
  }
};

class LightningTest : public DrawingGlobalsTest {
 protected:
  // Seeding the random generator makes the jittered paths and branch choices repeat on every run.
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(800, 600);
    ScreenOffset = {0, 0};
    gfx_.AddImage("effects/lightning.png", 16, 16);
    RandomGen::Instance().Seed(99);
  }
  graphics_test::FakeGraphics gfx_;
};

// With BranchProb at 0 only the main path is built, and its depth grows with length: 0.05 gives
// depth 3 and 8 rays, while 0.5 gives 64. The rays must chain end to start from a to b.
TEST_F(LightningTest, MainPathHasTwoToTheDepthRaysInOrder) {
  Lightning fx(nullptr);
  fx.BranchProb = 0;
  struct Case {
    float length;
    size_t rays;
  };
  for (const Case c : {Case{0.05f, 8}, Case{0.15f, 16}, Case{0.3f, 32}, Case{0.5f, 64}}) {
    const Vec2 a(0.2f, 0.3f);
    const Vec2 b(0.2f + c.length, 0.3f);
    LightningBolt* bolt = fx.CreateBolt(a, b);
    ASSERT_EQ(bolt->rays.size(), c.rays) << c.length;
    EXPECT_FLOAT_EQ(bolt->rays.front().start.x, a.x);
    EXPECT_FLOAT_EQ(bolt->rays.back().end.x, b.x);
    for (size_t i = 0; i + 1 < bolt->rays.size(); ++i) {
      EXPECT_FLOAT_EQ(bolt->rays[i].end.x, bolt->rays[i + 1].start.x);
      EXPECT_FLOAT_EQ(bolt->rays[i].end.y, bolt->rays[i + 1].start.y);
    }
    EXPECT_NEAR(bolt->rays[0].normal.Length(), 1.0f, 1e-5f);
    EXPECT_TRUE(bolt->pending.empty());
  }

  // Every subdivided segment grows a branch: 7 for depth 3, each of lighter weight.
  fx.BranchProb = 100;
  // A 0.05 bolt has depth 3, so its first 8 rays are the main path at weight 1 and the branch rays
  // follow at 0.3 or less.
  LightningBolt* bolt = fx.CreateBolt(Vec2(0.1f, 0.1f), Vec2(0.15f, 0.1f));
  ASSERT_GT(bolt->rays.size(), 8u);
  for (size_t i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(bolt->rays[i].weight, 1.0f);
  EXPECT_FLOAT_EQ(bolt->rays[8].weight, 0.3f);
  EXPECT_LT(bolt->rays.back().weight, 0.3f);  // a branch of a branch

  // Coincident ends give no direction, so the normal is expected to be the zero vector instead of
  // a unit one.
  LightningBolt* still = fx.CreateBolt(Vec2(0.4f, 0.4f), Vec2(0.4f, 0.4f));
  EXPECT_FLOAT_EQ(still->rays[0].normal.x, 0.0f);
  EXPECT_FLOAT_EQ(still->rays[0].normal.y, 0.0f);
}

TEST_F(LightningTest, MainBoltReportsEachFlashAndBothBoltsDie) {
  Lightning fx(nullptr);
  FlashLog log;
  fx.Strike(Vec2(0.1f, 0.1f), Vec2(0.5f, 0.5f), &FlashLog::Record, &log);
  ASSERT_EQ(fx.GetBolts().size(), 2u);
  EXPECT_TRUE(fx.GetBolts()[0]->notify);
  EXPECT_FALSE(fx.GetBolts()[1]->notify);
  EXPECT_LT(fx.GetBolts()[0]->delay.remaining, 0.0f);
  EXPECT_FLOAT_EQ(fx.GetBolts()[1]->delay.remaining, 0.05f);
  std::vector<float> times;
  float now = 0.0f;
  // The 100-step cap ends the loop even if the bolts never die. The times list notes when each new
  // flash is logged, 0.02 apart.
  for (int i = 0; i < 100 && !fx.GetBolts().empty(); ++i) {
    const size_t before = log.flashes.size();
    fx.Update(0.02f);
    if (log.flashes.size() > before) times.push_back(now);
    now += 0.02f;
  }
  EXPECT_TRUE(fx.GetBolts().empty());
  EXPECT_EQ(log.flashes, (std::vector<int>{1, 2, 3}));
  ASSERT_EQ(times.size(), 3u);
  EXPECT_GT(times[1] - times[0], 0.09f);

  Lightning once(nullptr);
  // With RepeatC at 1, forcing the flash timer below zero ends the main bolt after reporting flash
  // 1, while the delayed bolt remains.
  once.RepeatC = 1;
  FlashLog single;
  once.Strike(Vec2(0.1f, 0.1f), Vec2(0.2f, 0.1f), &FlashLog::Record, &single);
  LightningBolt* main = once.GetBolts()[0].get();
  main->flash.remaining = -0.01f;
  once.Update(0.0f);
  EXPECT_EQ(single.flashes, std::vector<int>{1});
  ASSERT_EQ(once.GetBolts().size(), 1u);  // the main one is gone, the second still waits
  EXPECT_FALSE(once.GetBolts()[0]->notify);
}

TEST_F(LightningTest, DelayedBoltIsHiddenAndFlashesFadeOut) {
  Lightning fx(nullptr);
  fx.BranchProb = 0;
  // Color.x lands in the red byte: 0.5 x 255 truncates to 0x7F, as the first vertex colour shows.
  fx.Color.x = 0.5f;
  fx.Strike(Vec2(0.1f, 0.5f), Vec2(0.15f, 0.5f), nullptr, nullptr);
  fx.Render(Vec2(0, 0), 1.0f);
  ASSERT_EQ(gfx_.draws.size(), 1u);
  EXPECT_EQ(gfx_.draws[0].vertices.size(), 8u * 6u);  // only the main bolt
  EXPECT_EQ(gfx_.draws[0].texture->name, "effects/lightning.png");
  EXPECT_EQ(gfx_.draws[0].vertices[0].color, 0xFF7FFFFFu);  // full at the flash's start
  // Strips are two pixel widths across: one to each side of the path.
  const auto& v = gfx_.draws[0].vertices;
  EXPECT_NEAR(std::hypot((v[1].x - v[0].x) / 800.0f, (v[1].y - v[0].y) / 600.0f), 2.0f / 800.0f,
              1e-5f);

  gfx_.draws.clear();
  // After 0.06 the 0.05 delay has passed, so both 8-ray bolts are drawn: 16 rays of 6 vertices.
  fx.Update(0.06f);  // the second bolt's delay is over, the main flash runs on
  fx.Update(0.01f);
  fx.Render(Vec2(0, 0), 1.0f);
  ASSERT_EQ(gfx_.draws.size(), 1u);
  EXPECT_EQ(gfx_.draws[0].vertices.size(), 16u * 6u);

  gfx_.draws.clear();
  // With no flash time left, the strips fade fully out to alpha 0.
  for (auto& bolt : fx.GetBolts()) bolt->flash.remaining = 0.0f;
  fx.Render(Vec2(0, 0), 1.0f);
  EXPECT_EQ(gfx_.draws[0].vertices[0].color >> 24, 0u);  // gone at its end
}

TEST_F(LightningTest, ManyRaysAreDrawnInBatches) {
  Lightning fx(nullptr);
  fx.BranchProb = 0;
  for (int i = 0; i < 60; ++i)
    fx.CreateBolt(Vec2(0.1f, 0.2f), Vec2(0.9f, 0.8f))->delay.remaining = -1.0f;
  fx.Render(Vec2(0, 0), 1.0f);  // 60 x 64 rays x 6 vertices
  ASSERT_EQ(gfx_.draws.size(), 2u);
  EXPECT_LT(gfx_.draws[0].vertices.size(), 20000u);
  EXPECT_EQ(gfx_.draws[0].vertices.size() + gfx_.draws[1].vertices.size(), 60u * 64u * 6u);
}

}  // namespace
