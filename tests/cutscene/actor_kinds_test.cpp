// The biped and decal actors: update and wrap rules, drawing, clicks.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/hash.h"
#include "core/screen_metrics.h"
#include "cutscene/cutscene_actors.h"
#include "graphics/fake_graphics.h"
#include "ui/biped_file.h"

namespace {

using cutscene::BipedActor;
using cutscene::DecalActor;

// Counts the ends its kind reports.
template <typename Base>
class Counting : public Base {
 public:
  // The base kind is given a null constructor argument; each call to OnAnimationEnd adds one to
  // ends.
  Counting() : Base(nullptr) {}
  void OnAnimationEnd() override { ++ends; }
  int ends = 0;
};

// The 1000×500 screen lets pixel sizes turn into screen fractions; the destructor puts back
// 800×600 for the other tests. pic.png is solid everywhere, while top.png's predicate makes only
// rows y < 50 solid.
class ActorKindsTest : public ::testing::Test {
 protected:
  ActorKindsTest() {
    SetScreenMetrics(1000, 500);
    VerticalDisplayScale = 1.0f;
    ScreenOffset = {0, 0};
    graphics_.AddImage("gfx/pic.png", 100, 50);
    // Solid only in its top half.
    graphics_.AddImage("gfx/top.png", 20, 100, [](int, int y) { return y < 50; });
  }
  ~ActorKindsTest() override { SetScreenMetrics(800, 600); }

  // One bone of image `image`, `frames` frames, standing at (500, 250) px.
  static void AddAnimation(const std::string& animName, const char* image, int frames) {
    auto anim = std::make_unique<bones::BipedAnimation>();
    anim->name = animName;
    bones::BipedBoneDef bone;
    bone.name = "body";
    bone.nameHash = HashName("body", true);
    bone.defaultImage = image;
    bones::BipedFrame f;
    f.flags = bones::kFrameVisible;
    bone.frames.assign(static_cast<size_t>(frames), f);
    anim->bones.push_back(bone);
    anim->frameCount = frames;
    anim->duration = static_cast<float>(frames) / 30.0f;
    ASSERT_TRUE(bones::BipedAnimSet::Instance().Add(animName, std::move(anim)));
  }

  graphics_test::FakeGraphics graphics_;
};

TEST_F(ActorKindsTest, BipedActorEndsOncePerLoopAndKeepsFrames) {
  AddAnimation("actor_loop", "gfx/pic.png", 4);
  Counting<BipedActor> actor;
  EXPECT_EQ(actor.kind, cutscene::kObjectBiped);
  actor.Init("actor_loop");
  EXPECT_EQ(actor.frameCount, 4);
  // One tick of 0.0334 s at 30 frames a second and speed 2 advances about 2.004 frames. The
  // running totals are 2.004, 4.008, 6.012, 8.016 and 10.02. In a 4-frame loop these show frames
  // 2, 0, 2, 0 and 2, with an end counted each time the total passes a multiple of 4.
  actor.SetSpeed(2.0f);  // a little over 2 frames a tick
  const int expectedFrames[] = {2, 0, 2, 0, 2};
  const int expectedEnds[] = {0, 1, 1, 2, 2};
  for (int i = 0; i < 5; ++i) {
    actor.Update(0.0334f);
    EXPECT_EQ(actor.frame, expectedFrames[i]) << i;
    EXPECT_EQ(actor.ends, expectedEnds[i]) << i;
  }
  // The same name again does not rewind.
  actor.Update(0.5f / 30.0f);
  const float time = actor.GetBiped().GetTime();
  // The name differs only in case from the current animation, so the playing time is kept.
  actor.SetAnimation("ACTOR_LOOP");
  EXPECT_FLOAT_EQ(actor.GetBiped().GetTime(), time);
}

TEST_F(ActorKindsTest, BipedActorDrawsMirroredWithBothScalesAndIsHitOnOpaqueBones) {
  AddAnimation("actor_stand", "gfx/top.png", 1);
  BipedActor actor(nullptr);
  actor.SetAnimation("actor_stand");
  actor.SetPosition(Vec2(0.5f, 0.5f));
  actor.SetScale(2.0f);
  actor.SetFlipped(true);
  actor.Render(Vec2(0.1f, 0.2f), 0.5f);
  bones::BipedInstance& biped = actor.GetBiped();
  EXPECT_NEAR(biped.position.x, 0.2f, 1e-6f);
  EXPECT_NEAR(biped.position.y, 0.15f, 1e-6f);
  // The biped's scale is the actor's scale, 2, times the render scale, 0.5.
  EXPECT_FLOAT_EQ(biped.scale, 1.0f);
  EXPECT_TRUE(biped.IsMirrored());
  EXPECT_FALSE(graphics_.draws.empty());

  // The points inside the bone's band (no mask yet); of those, the mask decides.
  actor.SetFlipped(false);
  actor.Render(Vec2(0.0f, 0.0f), 1.0f);
  std::vector<Vec2> inBand;
  for (int i = -25; i <= 25; ++i) {
    for (int j = -25; j <= 25; ++j) {
      const Vec2 p(0.5f + 0.01f * static_cast<float>(i), 0.5f + 0.01f * static_cast<float>(j));
      if (biped.HitTest(p, 0.0f) != nullptr) inBand.push_back(p);
    }
  }
  ASSERT_FALSE(inBand.empty());
  int hits = 0;
  int misses = 0;
  for (const Vec2& p : inBand) (actor.HitTest(p) ? hits : misses)++;
  EXPECT_GT(hits, 0);
  EXPECT_GT(misses, 0);
}

TEST_F(ActorKindsTest, DecalDrawsItsPictureInOpaqueWhiteAndNeverTakesClicks) {
  // Before Init there is no picture to draw.
  Counting<DecalActor> decal;
  EXPECT_EQ(decal.kind, cutscene::kObjectDecal);
  // No picture: nothing drawn, size kept.
  decal.size = Vec2(0.3f, 0.4f);
  decal.Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(graphics_.draws.empty());
  EXPECT_FLOAT_EQ(decal.size.x, 0.3f);

  decal.Init("gfx/pic.png");
  decal.SetPosition(Vec2(0.4f, 0.3f));
  decal.SetScale(2.0f);
  decal.SetAlpha(0.25f);
  decal.SetFlipped(true);
  // Rendering twice gives the same numbers, so Render does not build on the size it set last time.
  for (int pass = 0; pass < 2; ++pass) {
    graphics_.draws.clear();
    decal.Render(Vec2(0.2f, 0.1f), 0.5f);
    ASSERT_EQ(graphics_.draws.size(), 1u);
    for (const ScreenVertex& v : graphics_.draws[0].vertices) EXPECT_EQ(v.color, 0xFFFFFFFFu);
    // 100 px on a 1000 px wide screen is 0.1; times the decal scale of 2 and the render scale of
    // 0.5, that is still 0.1.
    EXPECT_NEAR(decal.size.x, 0.1f, 1e-6f);
    EXPECT_NEAR(decal.GetSprite().size.x, 0.1f, 1e-6f);
    EXPECT_NEAR(decal.GetSprite().position.x, 0.1f, 1e-6f);
    EXPECT_NEAR(decal.GetSprite().position.y, 0.1f, 1e-6f);
  }
  // The point lies on the drawn picture, yet the decal still takes no click.
  EXPECT_FALSE(decal.HitTest(Vec2(0.12f, 0.12f)));

  // A plain picture ends on every update.
  for (int i = 0; i < 3; ++i) decal.Update(0.1f);
  EXPECT_EQ(decal.ends, 3);
  // The frame stays at 0 because the picture has no further frames.
  EXPECT_EQ(decal.frame, 0);
}

}  // namespace
