// The splash reveal: mask target size, primitive timing, the spreading ink blots, the
// masked update pass and the reveal quad.
#include "vfx/splash_reveal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "effect_fakes.h"
#include "graphics/graphics_fixture.h"

namespace {

using effect_test::EffectGraphics;
using effect_test::FakeTarget;
using vfx::VFXSplash;
using vfx::VFXSplashInkBlob;
using vfx::VFXSplashPrimitive;
using vfx::VFXSplashSprite;

// SetUp resets the drawing globals, then sets a 1024 x 768 screen with no offset. It registers the
// three images with the fake graphics and points the base and reveal sprites at theirs. It seeds
// the random generator with a fixed value, so the inkblot spawn timers and spread come out the
// same on every run.
class SplashTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(1024, 768);
    ScreenOffset = {0, 0};
    gfx_.AddImage("img/circle.png", 64, 64);
    gfx_.AddImage("img/base.png", 32, 32);
    gfx_.AddImage("img/reveal.png", 32, 32);
    base_.SetImage("img/base.png", Vec2(0, 0), Vec2(1, 1), false);
    reveal_.SetImage("img/reveal.png", Vec2(0, 0), Vec2(1, 1), false);
    RandomGen::Instance().Seed(2024);
  }
  EffectGraphics gfx_;
  ui::UISprite base_;
  ui::UISprite reveal_;
};

TEST_F(SplashTest, MaskTargetIsAPowerOfTwoAndTheRevealQuadUsesItsPart) {
  VFXSplash splash(1024, 768);
  // The cast assumes that the fixture's EffectGraphics hands out FakeTarget objects, which record
  // size, clears, binds and begin/end counts.
  auto* target = static_cast<FakeTarget*>(splash.GetTarget());
  ASSERT_NE(target, nullptr);
  // A 1024 x 768 mask gets a square 1024 x 1024 target; it is cleared once to 0 on construction.
  EXPECT_EQ(target->width, 1024);
  EXPECT_EQ(target->height, 1024);
  EXPECT_EQ(target->bits, 32);
  EXPECT_EQ(target->clears, std::vector<uint32_t>{0u});
  // The splash reports ready only once both sprites are set. The last test shows that a missing
  // target keeps it unready even then.
  EXPECT_FALSE(splash.IsReady());
  splash.SetSprites(&base_, &reveal_);
  EXPECT_TRUE(splash.IsReady());
  // Render draws the base sprite first and then the reveal quad sampled from the mask target, so
  // the quad is the second draw.
  splash.Render(Vec2(0.1f, 0.2f), 2.0f);
  EXPECT_FLOAT_EQ(splash.GetScale(), 2.0f);
  ASSERT_EQ(gfx_.draws.size(), 2u);
  EXPECT_EQ(gfx_.draws[0].texture->name, "img/base.png");
  float maxU = 0.0f, maxV = 0.0f, maxX = 0.0f;
  for (const auto& v : gfx_.draws[1].vertices) {
    maxU = std::max(maxU, v.u);
    maxV = std::max(maxV, v.v);
    maxX = std::max(maxX, v.x);
    EXPECT_EQ(v.color, 0xFFFFFFFFu);
  }
  EXPECT_FLOAT_EQ(maxU, 1.0f);
  // The reveal quad samples only the screen-sized part of the square target: 768 / 1024 = 0.75 in
  // v, the full 1 in u.
  EXPECT_FLOAT_EQ(maxV, 0.75f);
  EXPECT_NEAR(maxX, 1024.0f, 1.0f);
  // The mask target is bound once, for the reveal draw.
  EXPECT_EQ(target->bound.size(), 1u);
  // Each test ends by clearing the sprite pointers, so the splash holds none of the fixture's
  // sprites when it is destroyed.
  splash.SetSprites(nullptr, nullptr);
}

TEST_F(SplashTest, PrimitivesByNameAndTheirTiming) {
  VFXSplash splash(64, 64);
  EXPECT_FALSE(splash.HitTest(Vec2(0.5f, 0.5f)));
  // An unknown primitive name yields nullptr and adds nothing to the list.
  EXPECT_EQ(splash.AddPrimitive("square"), nullptr);
  EXPECT_TRUE(splash.GetPrimitives().empty());
  auto* plain = static_cast<VFXSplashSprite*>(splash.AddPrimitive("sprite"));
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(plain->sprite.HasImage());
  auto* circle = static_cast<VFXSplashSprite*>(splash.AddPrimitive("circle"));
  EXPECT_EQ(circle->sprite.name, "img/circle.png");
  // dynamic_cast checks that "inkblot" builds a real VFXSplashInkBlob. The other primitives are
  // only static_cast.
  auto* blob = dynamic_cast<VFXSplashInkBlob*>(splash.AddPrimitive("inkblot"));
  ASSERT_NE(blob, nullptr);
  EXPECT_TRUE(blob->sprite.HasImage());
  // The blob's spawn delay is random, and the seed from SetUp keeps it within these bounds.
  EXPECT_GE(blob->spawnTimer.duration, 0.3f);
  EXPECT_LE(blob->spawnTimer.duration, 2.0f);
  EXPECT_EQ(splash.GetPrimitives().size(), 3u);

  // Worked example: with value 0.5 to 1.5 over 2 seconds, one second is halfway. The value is 0.5
  // + 1.0 x 0.5 = 1.0, and x is 0 + 0.4 x 0.5 = 0.2.
  circle->Setup(0.5f, 1.5f, 2.0f);
  circle->SetPositions(Vec2(0.0f, 0.0f), Vec2(0.4f, 0.2f));
  circle->Update(1.0f);
  EXPECT_FLOAT_EQ(circle->GetValue(), 1.0f);
  EXPECT_FLOAT_EQ(circle->GetPosition().x, 0.2f);
  circle->Update(5.0f);  // past the end: the final size and place stay
  EXPECT_FLOAT_EQ(circle->GetValue(), 1.5f);
  EXPECT_FLOAT_EQ(circle->GetPosition().y, 0.2f);
}

TEST_F(SplashTest, InkBlotSpreadsIntoThirtyOneDescendantsInCones) {
  VFXSplash splash(1024, 768);
  splash.SetSprites(&base_, &reveal_);
  splash.Render(Vec2(0, 0), 1.0f);
  auto* root = static_cast<VFXSplashPrimitive*>(splash.AddPrimitive("inkblot"));
  root->Setup(0.0f, 1.0f, 10.0f);
  root->SetPosition(Vec2(0.5f, 0.5f));
  // 400 steps of 0.05 give 20 seconds of updates. The count checked next proves that spreading
  // stops at 32 blobs.
  for (int i = 0; i < 400; ++i) splash.Update(0.05f);
  const auto& all = splash.GetPrimitives();
  ASSERT_EQ(all.size(), 32u);
  // A blob's children take 0.8 of its time: depths 0..5 in binomial numbers.
  std::map<int, int> byDepth;
  for (const auto& p : all) {
    // A blob at depth d lasts 10 x 0.8^d, so the depth is recovered by a log ratio. For example,
    // 6.4 gives log(0.64) / log(0.8) = 2.
    const int depth =
        static_cast<int>(std::lround(std::log(p->timer.duration / 10.0f) / std::log(0.8f)));
    ++byDepth[depth];
  }
  EXPECT_EQ(byDepth, (std::map<int, int>{{0, 1}, {1, 5}, {2, 10}, {3, 10}, {4, 5}, {5, 1}}));
  std::vector<float> firstDirections;
  for (const auto& p : all) {
    auto* b = static_cast<VFXSplashInkBlob*>(p.get());
    // Every blob, the root included, has used up its children by now.
    EXPECT_EQ(b->childrenLeft, 0);
    if (b == root) continue;
    // Each spawned blob carries a 60 degree cone whose centre, spawnAngleMin + 30, is its own
    // direction.
    EXPECT_FLOAT_EQ(b->spawnAngleMax - b->spawnAngleMin, 60.0f);
    EXPECT_FLOAT_EQ(b->valueFrom, 0.0f);
    EXPECT_FLOAT_EQ(b->valueTo, 1.0f);
    const float angle = b->spawnAngleMin + 30.0f;
    // A duration of 8 is 10 x 0.8, so only direct children of the root pass this check.
    if (std::fabs(b->timer.duration - 8.0f) < 1e-4f) {
      // A child of the root lies in its own direction from it.
      const Vec2 d = b->GetPosition() - Vec2(0.5f, 0.5f);
      const Vec2 dir = math::AngleToVectorScaled(angle);
      // A zero cross product puts the offset on the direction's line, and a non-negative dot
      // product puts it on the forward side.
      EXPECT_NEAR(d.x * dir.y - d.y * dir.x, 0.0f, 1e-5f);
      EXPECT_GE(d.x * dir.x + d.y * dir.y, 0.0f);
      firstDirections.push_back(angle);
    }
  }
  // A grandchild's direction stays within 30 degrees of one of the root's children.
  for (const auto& p : all) {
    auto* b = static_cast<VFXSplashInkBlob*>(p.get());
    // A duration of 6.4 is 10 x 0.8 x 0.8, which picks out the grandchildren.
    if (std::fabs(b->timer.duration - 6.4f) > 1e-3f) continue;
    const float angle = b->spawnAngleMin + 30.0f;
    bool near = false;
    for (float a : firstDirections) near |= std::fabs(angle - a) <= 30.0f + 1e-3f;
    EXPECT_TRUE(near) << angle;
  }
  splash.SetSprites(nullptr, nullptr);
}

TEST_F(SplashTest, UpdatePaintsAlphaThenTheRevealWithTheLastRenderView) {
  VFXSplash splash(1024, 768);
  splash.SetSprites(&base_, &reveal_);
  auto* circle = static_cast<VFXSplashSprite*>(splash.AddPrimitive("circle"));
  circle->SetPosition(Vec2(0.5f, 0.5f));
  auto* target = static_cast<FakeTarget*>(splash.GetTarget());
  // Before any render: origin (0, 0) and scale 0 give a zero-sized shape.
  splash.Update(0.1f);
  ASSERT_EQ(gfx_.draws.size(), 2u);
  for (const auto& v : gfx_.draws[0].vertices) {
    EXPECT_FLOAT_EQ(v.x, gfx_.draws[0].vertices[0].x);
    EXPECT_FLOAT_EQ(v.y, gfx_.draws[0].vertices[0].y);
  }
  EXPECT_EQ(gfx_.draws[1].texture->name, "img/reveal.png");
  // One clear comes from construction and one from this Update. Each of the two passes opens and
  // closes the target.
  EXPECT_EQ(target->clears.size(), 2u);
  EXPECT_EQ(target->beginCount, 2);
  EXPECT_EQ(target->endCount, 2);
  const std::vector<std::string> order(gfx_.calls.begin(), gfx_.calls.end());
  ASSERT_GE(order.size(), 3u);
  // The test pins the last three render-state calls and their order after the passes.
  EXPECT_EQ(order[order.size() - 3], "SetRenderState(10, 8)");
  EXPECT_EQ(order[order.size() - 2], "SetRenderState(10, 7)");
  EXPECT_EQ(order[order.size() - 1], "SetRenderState(10, 15)");

  splash.Render(Vec2(0.25f, 0.25f), 2.0f);
  gfx_.draws.clear();
  splash.Update(0.1f);
  float left = 1e9f, right = -1e9f;
  for (const auto& v : gfx_.draws[0].vertices) {
    left = std::min(left, v.x);
    right = std::max(right, v.x);
  }
  // Centre (0.5 - 0.25) * 2 = 0.5 of the screen, 64 pixels wide at scale 2.
  EXPECT_NEAR((left + right) * 0.5f, 512.0f, 1.0f);
  EXPECT_NEAR(right - left, 128.0f, 1.0f);
  // HitTest answers from the painted circle: the point at its centre hits, and a far corner
  // misses.
  EXPECT_TRUE(splash.HitTest(Vec2(0.5f, 0.5f)));
  EXPECT_FALSE(splash.HitTest(Vec2(0.9f, 0.9f)));
  splash.SetSprites(nullptr, nullptr);
}

TEST_F(SplashTest, WithoutATargetNothingIsDrawnButHitsAreAnswered) {
  // With bare built from false, the splash gets no target, so it is never ready. Neither Update
  // nor Render draws anything.
  EffectGraphics bare(false);
  bare.AddImage("img/circle.png", 64, 64);
  VFXSplash splash(100, 100);
  splash.SetSprites(&base_, &reveal_);
  EXPECT_FALSE(splash.IsReady());
  auto* circle = static_cast<VFXSplashSprite*>(splash.AddPrimitive("circle"));
  circle->sprite.position = Vec2(0.5f, 0.5f);
  circle->sprite.size = Vec2(0.1f, 0.1f);
  splash.Update(0.1f);
  splash.Render(Vec2(0, 0), 1.0f);
  EXPECT_TRUE(bare.draws.empty());
  // HitTest still works from the circle's own position and size: a point 0.02 from its centre
  // counts as a hit.
  EXPECT_TRUE(splash.HitTest(Vec2(0.52f, 0.5f)));
  splash.SetSprites(nullptr, nullptr);
}

}  // namespace
