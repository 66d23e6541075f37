/*
 * Tests BipedInstance, which plays a named bone animation taken from the shared BipedAnimSet. Each
 * test registers an animation built from BoneSpec lists, binds it with SetAnimation and loads its
 * images. It then steps time with Update and checks the draw calls FakeGraphics records from
 * Render, along with hit tests and bounds. The fixture fixes a 1000 x 500 pixel screen, so a
 * screen fraction turns into pixels by those factors, and the worked numbers below rest on that.
 * Bone slots outlive a change of animation and are matched by bone name, and mirroring reorders
 * them by the right-hand sort keys.
 */
#include "ui/biped_instance.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "core/hash.h"
#include "graphics/fake_graphics.h"
#include "ui/biped_file.h"
#include "graphics/image.h"
#include "core/screen_metrics.h"

namespace {

using bones::BipedAnimation;
using bones::BipedAnimSet;
using bones::BipedBone;
using bones::BipedBoneDef;
using bones::BipedFrame;
using bones::BipedInstance;
using graphics_test::FakeDrawCall;
using graphics_test::FakeGraphics;

// One bone of a test animation: its name, default image path, the sort keys used unmirrored
// (sortL) and mirrored (sortR), its frames, and the height that HitTestCapsule and GetExtents use
// when the bone has no image.
struct BoneSpec {
  const char* name;
  const char* image;
  int16_t sortL;
  int16_t sortR;
  std::vector<BipedFrame> frames;
  float height = 0.0f;
};

// Bit 1 of flags marks the bone visible in that frame; passing false gives a frame that Render
// skips, as in frame 1 of the Arm bone below.
BipedFrame F(float rot, float x, float y, bool visible = true) {
  BipedFrame f;
  f.rotation = rot;
  f.x = x;
  f.y = y;
  f.flags = visible ? 1 : 0;
  return f;
}

// Animations live in the shared set for the whole program, as in the game; each test
// adds its own under a fresh name.
BipedAnimation* AddAnimation(const std::string& name, const std::vector<BoneSpec>& specs) {
  // The set takes ownership through Add, while the raw pointer is returned so a test can compare
  // it with the one the loop callback receives.
  auto owned = std::make_unique<BipedAnimation>();
  BipedAnimation* a = owned.get();
  a->name = name;
  for (const BoneSpec& s : specs) {
    BipedBoneDef d;
    d.name = s.name;
    d.nameHash = HashName(s.name, true);
    d.defaultImage = s.image;
    d.sortLeft = s.sortL;
    d.sortRight = s.sortR;
    d.frames = s.frames;
    d.height = s.height;
    for (const BipedFrame& f : s.frames) {
      // Extents grow from whatever the new BipedAnimation starts with, taking the smallest and
      // largest frame offset in pixels over all bones.
      a->extentsMin.x = std::min(a->extentsMin.x, f.x);
      a->extentsMin.y = std::min(a->extentsMin.y, f.y);
      a->extentsMax.x = std::max(a->extentsMax.x, f.x);
      a->extentsMax.y = std::max(a->extentsMax.y, f.y);
    }
    // The animation is as long as its longest bone; a bone with no frames adds nothing.
    a->frameCount = std::max(a->frameCount, d.FrameCount());
    a->bones.push_back(d);
  }
  // Each frame lasts about 1/30 s, so the 30-frame animations below get the duration of 1.0 that
  // the first test checks.
  a->duration = a->frameCount * 0.033333335f;
  EXPECT_TRUE(BipedAnimSet::Instance().Add(name, std::move(owned)));
  return a;
}

// Gives n identical visible frames, which makes a pose that does not move.
std::vector<BipedFrame> Still(int n, float rot = 0.0f, float x = 0.0f, float y = 0.0f) {
  return std::vector<BipedFrame>(static_cast<size_t>(n), F(rot, x, y));
}

// Slot names in slot order, with "-" for an empty slot, so a test can compare the stacking order
// as one vector.
std::vector<std::string> Order(const BipedInstance& b) {
  std::vector<std::string> out;
  for (const auto& s : b.Slots()) out.push_back(s ? s->name : "-");
  return out;
}

class BipedInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The screen metrics are global, so TearDown puts back 800 x 600 so that later tests do not
    // inherit this screen.
    SetScreenMetrics(1000, 500);
    VerticalDisplayScale = 1.0f;
    ScreenOffset = {0, 0};
    g_.AddImage("gfx/a.png", 20, 50);
    g_.AddImage("gfx/b.png", 20, 50);
    g_.AddImage("gfx/c.png", 20, 50);
    // Solid only in its left half.
    g_.AddImage("gfx/half.png", 20, 50, [](int x, int) { return x < 10; });
  }
  void TearDown() override { SetScreenMetrics(800, 600); }

  // The shared animation set outlives each test, so every name carries a running counter and the
  // test's own name to keep the Add in AddAnimation from meeting a name it already holds.
  std::string Fresh(const char* stem) {
    return std::string(stem) + std::to_string(counter_++) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  }

  FakeGraphics g_;
  int counter_ = 0;
};

TEST_F(BipedInstanceTest, SetAnimationByBaseNameAndCase) {
  const std::string name = Fresh("walk");
  AddAnimation(name, {{"Body", "gfx/a.png", 0, 0, Still(30)}});
  BipedInstance b;
  EXPECT_TRUE(b.SetAnimation("anim/" + name + ".sbp", false));
  EXPECT_EQ(30, b.GetFrameCount());
  EXPECT_FLOAT_EQ(1.0f, b.GetDuration());
  // Half a second at the default rate is 15 frames, so GetTime counts frames, not seconds.
  b.Update(0.5f);
  EXPECT_FLOAT_EQ(15.0f, b.GetTime());
  // Same name in other letters: no change without force, a restart with it.
  std::string upper = "ANIM/" + name + ".SBP";
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_FALSE(b.SetAnimation(upper, false));
  EXPECT_FLOAT_EQ(15.0f, b.GetTime());
  EXPECT_TRUE(b.SetAnimation(upper, true));
  EXPECT_FLOAT_EQ(0.0f, b.GetTime());
  // An unknown name leaves the biped without an animation.
  EXPECT_FALSE(b.SetAnimation("nothing_by_this_name", false));
  EXPECT_EQ(nullptr, b.GetAnimation());
  // With no animation, Update still returns true, and GetDuration reports 1.0 rather than 0.
  EXPECT_TRUE(b.Update(0.1f));
  EXPECT_FLOAT_EQ(1.0f, b.GetDuration());
  EXPECT_EQ(0, b.GetFrameCount());
}

struct LoopLog {
  int calls = 0;
  BipedAnimation* last = nullptr;
};
void OnLoop(BipedInstance*, BipedAnimation* a, void* user) {
  auto* log = static_cast<LoopLog*>(user);
  ++log->calls;
  log->last = a;
}

TEST_F(BipedInstanceTest, UpdateTimingAndLoopCallback) {
  const std::string name = Fresh("run");
  BipedAnimation* anim = AddAnimation(name, {{"Body", "gfx/a.png", 0, 0, Still(30)}});
  BipedInstance b;
  ASSERT_TRUE(b.SetAnimation(name, false));
  LoopLog log;
  b.loopCallback = &OnLoop;
  b.loopUser = &log;
  // 29.6/30 s gives time 29.6, frame 29, still inside the 30 frames, so there is no wrap and no
  // callback.
  EXPECT_TRUE(b.Update(29.6f / 30.0f));
  EXPECT_EQ(29, b.GetFrame());
  EXPECT_EQ(0, log.calls);
  // 29.6 + 15 = 44.6: frame 14, wrapped, one loop.
  EXPECT_FALSE(b.Update(0.5f));
  EXPECT_NEAR(44.6f, b.GetTime(), 1e-4f);
  EXPECT_EQ(14, b.GetFrame());
  EXPECT_EQ(1, log.calls);
  EXPECT_EQ(anim, log.last);
  // The time keeps growing past the frame count (44.6, not 14.6), and only an Update that crosses
  // the end returns false and calls the callback.
  EXPECT_TRUE(b.Update(0.1f));
  EXPECT_EQ(1, log.calls);
  // The rate scales time.
  b.rate = 60.0f;
  b.Rewind();
  // At rate 60 a quarter second is 15 frames, twice the default pace.
  b.Update(0.25f);
  EXPECT_FLOAT_EQ(15.0f, b.GetTime());
}

TEST_F(BipedInstanceTest, EmptyAnimationsAndOddTimesAreSafe) {
  const std::string empty = Fresh("empty");
  AddAnimation(empty, {{"Body", "gfx/a.png", 0, 0, {}}, {"Arm", "gfx/b.png", 0, 0, {}}});
  BipedInstance b;
  ASSERT_TRUE(b.SetAnimation(empty, false));
  b.LoadImages();
  // No frames: plays as one frame, draws nothing, hits nothing.
  for (float dt : {0.1f, -5.0f, 1e30f, NAN, INFINITY}) {
    b.Update(dt);
    EXPECT_EQ(0, b.GetFrame());
    b.Render(Vec2(0, 0));
    EXPECT_EQ(nullptr, b.HitTest(b.position, 0.0f));
    EXPECT_EQ(nullptr, b.HitTestCapsule(b.position));
  }
  EXPECT_TRUE(g_.draws.empty());
  Vec2 mn, mx;
  // With no frames there is nothing to measure, so CalcBounds reports false.
  EXPECT_FALSE(b.CalcBounds(mn, mx));

  // Negative and huge times still pick a frame inside the bone.
  const std::string three = Fresh("three");
  AddAnimation(three, {{"Body", "gfx/a.png", 0, 0, {F(0, 1, 0), F(0, 2, 0), F(0, 3, 0)}}});
  ASSERT_TRUE(b.SetAnimation(three, false));
  b.LoadImages();
  // Both looping and clamped play must map the bad steps into frames 0..2 of the three-frame bone.
  for (bool loop : {true, false}) {
    b.loop = loop;
    for (float dt : {-0.1f, 1e12f, NAN}) {
      b.Rewind();
      b.Update(dt);
      EXPECT_GE(b.GetFrame(), 0);
      EXPECT_LT(b.GetFrame(), 3);
      g_.draws.clear();
      b.Render(Vec2(0, 0));
      EXPECT_LE(g_.draws.size(), 1u);
    }
  }
}

TEST_F(BipedInstanceTest, DrawsEachVisibleBoneAsABandFromItsPivot) {
  const std::string name = Fresh("pose");
  // Body stands at (100, -50) pixels pointing up; Arm points left (90) and is hidden in
  // frame 1.
  AddAnimation(name, {{"Body", "gfx/a.png", 0, 0, {F(0, 100, -50), F(0, 100, -50)}},
                      {"Arm", "gfx/b.png", 1, 1, {F(90, 0, 0), F(90, 0, 0, false)}}});
  BipedInstance b;
  ASSERT_TRUE(b.SetAnimation(name, false));
  ASSERT_TRUE(b.LoadImages());
  b.position = Vec2(0.5f, 0.5f);
  // The colour goes unchanged into every vertex, which the loop below checks.
  b.color = 0x80FFFFFFu;
  b.Render(Vec2(0.1f, 0.0f));
  ASSERT_EQ(2u, g_.draws.size());
  const FakeDrawCall& body = g_.draws[0];
  EXPECT_EQ(6u, body.vertices.size());
  EXPECT_EQ(uint32_t{GPT_TRIANGLELIST}, body.kind);
  ASSERT_NE(nullptr, body.texture);
  EXPECT_EQ("gfx/a.png", body.texture->name);
  // Pivot at (0.5 - 0.1) * 1000 + 100 = 500, 0.5 * 500 - 50 = 200; the image (20 x 50)
  // runs 50 pixels up, 10 pixels either side.
  float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  for (const ScreenVertex& v : body.vertices) {
    minX = std::min(minX, v.x);
    maxX = std::max(maxX, v.x);
    minY = std::min(minY, v.y);
    maxY = std::max(maxY, v.y);
    EXPECT_EQ(0x80FFFFFFu, v.color);
  }
  EXPECT_NEAR(490.0f, minX, 1e-2f);
  EXPECT_NEAR(510.0f, maxX, 1e-2f);
  EXPECT_NEAR(150.0f, minY, 1e-2f);
  EXPECT_NEAR(200.0f, maxY, 1e-2f);

  // Frame 1: the arm is hidden.
  g_.draws.clear();
  // One thirtieth of a second moves to frame 1, where Arm's flag is 0, so only Body is drawn.
  b.Update(1.0f / 30.0f);
  b.Render(Vec2(0, 0));
  EXPECT_EQ(1u, g_.draws.size());
}

TEST_F(BipedInstanceTest, TurnedBonesKeepTheirPictureSquareOnAWideScreen) {
  // On a 1000 x 500 screen a bone turned part way must stay a 20 x 50 pixel rectangle: a
  // band built square to the bone in screen fractions leans and shears the picture.
  const std::string name = Fresh("turned");
  AddAnimation(name, {{"Leg", "gfx/a.png", 0, 0, {F(45, 0, 0)}},
                      {"Tail", "gfx/b.png", 1, 1, {F(288, 0, 0)}}});
  BipedInstance b;
  ASSERT_TRUE(b.SetAnimation(name, false));
  ASSERT_TRUE(b.LoadImages());
  b.position = Vec2(0.5f, 0.5f);
  b.Render(Vec2(0, 0));
  ASSERT_EQ(2u, g_.draws.size());
  for (const FakeDrawCall& d : g_.draws) {
    ASSERT_EQ(6u, d.vertices.size());
    // Vertices 0, 2 and 4 give the band's corner, its neighbour across the width and its neighbour
    // along the length; the checks below want lengths of 50 and 20 pixels and a dot product near
    // zero, which makes a right angle.
    const ScreenVertex& startA = d.vertices[0];
    const ScreenVertex& startB = d.vertices[2];
    const ScreenVertex& endA = d.vertices[4];
    const float ax = endA.x - startA.x, ay = endA.y - startA.y;
    const float cx = startB.x - startA.x, cy = startB.y - startA.y;
    EXPECT_NEAR(50.0f, std::hypot(ax, ay), 0.05f);
    EXPECT_NEAR(20.0f, std::hypot(cx, cy), 0.05f);
    EXPECT_NEAR(0.0f, (ax * cx + ay * cy) / (50.0f * 20.0f), 1e-3f);
    // The hit test follows the drawn band: its middle is inside, a point just past a long
    // side is not.
    const Vec2 mid(((startA.x + startB.x) * 0.5f + ax * 0.5f) / 1000.0f,
                   ((startA.y + startB.y) * 0.5f + ay * 0.5f) / 500.0f);
    EXPECT_NE(nullptr, b.HitTest(mid, 0.0f));
    // Moving 0.6 of the 20-pixel width from the centre goes 12 pixels across, 2 past the half
    // width of 10.
    const Vec2 out(mid.x + cx * 0.6f / 1000.0f, mid.y + cy * 0.6f / 500.0f);
    EXPECT_EQ(nullptr, b.HitTest(out, 0.0f));
  }
}

TEST_F(BipedInstanceTest, AdditiveBlendAndBoundsTracking) {
  const std::string name = Fresh("glow");
  AddAnimation(name, {{"Body", "gfx/a.png", 0, 0, Still(1)}});
  BipedInstance b;
  ASSERT_TRUE(b.SetAnimation(name, false));
  b.LoadImages();
  b.additive = true;
  b.trackBounds = true;
  b.position = Vec2(0.5f, 0.5f);
  // The tracked bounds are checked in screen fractions, so a zero viewport offset keeps them equal
  // to the pixels divided by the screen size.
  g_.SetViewportOffset(0, 0);
  b.Render(Vec2(0, 0));
  // FakeGraphics records every render-state call, so this comparison fixes both which states
  // additive drawing sets and their order.
  const std::vector<std::string> blend = {"SetRenderState(1, 0)", "SetRenderState(6, 7)",
                                          "SetRenderState(7, 3)", "SetRenderState(1, 1)",
                                          "SetRenderState(6, 7)", "SetRenderState(7, 8)"};
  EXPECT_EQ(blend, g_.calls);
  // The 20 x 50 image stands on the pivot at (500, 250) pixels: x 490..510 is 0.49..0.51, and y
  // 200..250 is 0.4..0.5.
  EXPECT_NEAR(0.49f, b.drawnMin.x, 1e-4f);
  EXPECT_NEAR(0.51f, b.drawnMax.x, 1e-4f);
  EXPECT_NEAR(0.4f, b.drawnMin.y, 1e-4f);
  EXPECT_NEAR(0.5f, b.drawnMax.y, 1e-4f);
}

TEST_F(BipedInstanceTest, MirroringFlipsPivotsUvsAndStacking) {
  const std::string name = Fresh("mirror");
  AddAnimation(name, {{"Back", "gfx/a.png", 1, 3, Still(1, 0, 100, 0)},
                      {"Front", "gfx/b.png", 2, 0, Still(1, 0, 100, 0)},
                      {"Mid", "gfx/c.png", 3, 1, Still(1, 0, 100, 0)}});
  BipedInstance b;
  ASSERT_TRUE(b.SetAnimation(name, false));
  b.LoadImages();
  // The unmirrored keys 1, 2, 3 give Back, Front, Mid; the mirrored keys 3, 0, 1 give Front, Mid,
  // Back, as checked after SetMirrored.
  EXPECT_EQ((std::vector<std::string>{"Back", "Front", "Mid"}), Order(b));
  b.position = Vec2(0.5f, 0.5f);
  b.Render(Vec2(0, 0));
  ASSERT_EQ(3u, g_.draws.size());
  auto meanX = [](const FakeDrawCall& d) {
    float sum = 0.0f;
    for (const ScreenVertex& v : d.vertices) sum += v.x;
    return sum / static_cast<float>(d.vertices.size());
  };
  // Body sits 100 pixels right of the position (500), so its vertices average x = 600; mirrored
  // about the centre they average 1000 - 600 = 400.
  const float normalX = meanX(g_.draws[0]);
  const float normalU = g_.draws[0].vertices[0].u;

  b.SetMirrored(true);
  EXPECT_EQ((std::vector<std::string>{"Front", "Mid", "Back"}), Order(b));
  g_.draws.clear();
  b.Render(Vec2(0, 0));
  ASSERT_EQ(3u, g_.draws.size());
  EXPECT_EQ("gfx/b.png", g_.draws[0].texture->name);
  const FakeDrawCall& back = g_.draws[2];
  // The pivot moves to the other side of the position, the U range is reversed.
  EXPECT_NEAR(1000.0f - normalX, meanX(back), 1e-3f);
  EXPECT_EQ(1.0f - normalU, back.vertices[0].u);
  b.SetMirrored(false);
  EXPECT_EQ((std::vector<std::string>{"Back", "Front", "Mid"}), Order(b));
}

TEST_F(BipedInstanceTest, HitTestFindsTheTopmostBone) {
  const std::string name = Fresh("hit");
  // Two bones on one spot, Lower drawn first; Side stands apart.
  AddAnimation(name, {{"Upper", "gfx/b.png", 5, 5, Still(1)},
                      {"Lower", "gfx/a.png", 1, 1, Still(1)},
                      {"Side", "gfx/c.png", 9, 9, Still(1, 0, 200, 0)}});
  BipedInstance b;
  ASSERT_TRUE(b.SetAnimation(name, false));
  b.LoadImages();
  b.position = Vec2(0.5f, 0.5f);
  // Sort keys 1, 5, 9 order the slots Lower, Upper, Side, so Upper is drawn over Lower and must
  // win where both cover the point.
  EXPECT_EQ((std::vector<std::string>{"Lower", "Upper", "Side"}), Order(b));
  // The bones span x 490..510, y 200..250 pixels (0.49..0.51, 0.4..0.5).
  struct Case {
    Vec2 point;
    const char* bone;
  } cases[] = {
      {{0.5f, 0.45f}, "Upper"}, {{0.495f, 0.41f}, "Upper"}, {{0.52f, 0.45f}, nullptr},
      {{0.5f, 0.39f}, nullptr}, {{0.7f, 0.45f}, "Side"},    {{0.5f, 0.51f}, nullptr},
  };
  for (const Case& c : cases) {
    BipedBone* hit = b.HitTest(c.point, 0.0f);
    if (!c.bone) {
      EXPECT_EQ(nullptr, hit) << c.point.x << ", " << c.point.y;
    } else {
      ASSERT_NE(nullptr, hit) << c.point.x << ", " << c.point.y;
      EXPECT_EQ(c.bone, hit->name);
    }
  }
  // Repeated tests at a scale give the same answer (the sprite's size is not compounded).
  b.scale = 2.0f;
  // At scale 2 the image is 100 pixels tall and reaches from 250 up to 150 (0.3), so 0.31 hits and
  // 0.29 misses; three calls in a row must agree.
  for (int i = 0; i < 3; ++i) EXPECT_NE(nullptr, b.HitTest(Vec2(0.5f, 0.31f), 0.0f));
  EXPECT_EQ(nullptr, b.HitTest(Vec2(0.5f, 0.29f), 0.0f));
}

TEST_F(BipedInstanceTest, HitTestWithMasksFollowsTheImageAndMirroring) {
  const std::string name = Fresh("mask");
  AddAnimation(name, {{"Half", "gfx/half.png", 0, 0, Still(1)}});
  BipedInstance b;
  ASSERT_TRUE(b.SetAnimation(name, false));
  b.LoadImages();
  b.position = Vec2(0.5f, 0.5f);
  // The band starts at pixel 490, so left (495) lands on image column 5, which is solid, and right
  // (505) lands on column 15, which is clear.
  const Vec2 left(0.495f, 0.45f);
  const Vec2 right(0.505f, 0.45f);
  EXPECT_NE(nullptr, b.HitTest(right, 0.0f));  // no mask: the whole band
  b.SetUseMask(true, false);
  EXPECT_NE(nullptr, b.HitTest(left, 0.0f));
  EXPECT_EQ(nullptr, b.HitTest(right, 0.0f));
  // Pixel 12 of the image is clear; a tolerance of 3 pixels reaches the solid pixel 9.
  EXPECT_EQ(nullptr, b.HitTest(Vec2(0.5021f, 0.45f), 2.0f));
  EXPECT_NE(nullptr, b.HitTest(Vec2(0.5021f, 0.45f), 3.0f));
  // Mirrored, the solid half is drawn on the right.
  b.SetMirrored(true);
  EXPECT_EQ(nullptr, b.HitTest(left, 0.0f));
  EXPECT_NE(nullptr, b.HitTest(right, 0.0f));
  // A change of animation switches masks off.
  ASSERT_TRUE(b.SetAnimation(name, true));
  EXPECT_FALSE(b.GetUseMask());
}

TEST_F(BipedInstanceTest, CapsuleBoundsAndExtents) {
  const std::string name = Fresh("capsule");
  // An empty image path leaves the bone with no picture, so its height of 100 pixels sets the
  // capsule and LoadImages returns false.
  AddAnimation(name, {{"Leg", "", 0, 0, {F(0, 0, 0), F(0, 0, -100)}, 100.0f}});
  BipedInstance b;
  ASSERT_TRUE(b.SetAnimation(name, false));
  EXPECT_FALSE(b.LoadImages());  // one slot, no image
  b.position = Vec2(0.5f, 0.5f);
  Vec2 mn, mx;
  b.GetExtents(mn, mx);
  // The second frame lifts the bone 100 pixels, which is 0.2 of the 500-pixel height.
  EXPECT_FLOAT_EQ(-0.2f, mn.y);
  EXPECT_FLOAT_EQ(0.0f, mx.y);
  // The segment runs from the pivot 100 pixels (0.2) up; r = 0.01.
  EXPECT_NE(nullptr, b.HitTestCapsule(Vec2(0.5f, 0.45f)));
  EXPECT_NE(nullptr, b.HitTestCapsule(Vec2(0.5f, 0.5f)));
  EXPECT_EQ(nullptr, b.HitTestCapsule(Vec2(0.5f, 0.55f)));     // outside the extents
  EXPECT_EQ(nullptr, b.HitTestCapsule(Vec2(0.5001f, 0.25f)));  // outside the extents' box
  // Without images the bounds are the extents.
  EXPECT_FALSE(b.CalcBounds(mn, mx));
  EXPECT_FLOAT_EQ(-0.2f, mn.y);

  // The bone name is matched without regard to case; until a suffix is set, "gfx/a" alone loads no
  // image.
  b.SetBoneImage("LEG", "gfx/a", 0);  // "gfx/a" + suffix
  EXPECT_EQ(nullptr, b.Slots()[0]->sprite.image);
  // With the ".png" suffix set, the same call resolves to gfx/a.png, which the fixture registered.
  b.SetBoneImageName("leg", ".png");
  b.SetBoneImage("leg", "gfx/a", 0);
  ASSERT_NE(nullptr, b.Slots()[0]->sprite.image);
  ASSERT_TRUE(b.CalcBounds(mn, mx));
  // Image 20 x 50: e = (0, -0.1), r = (0.02 + 0.1) / 4 = 0.03.
  EXPECT_NEAR(-0.03f, mn.x, 1e-6f);
  EXPECT_NEAR(-0.13f, mn.y, 1e-6f);
  EXPECT_NEAR(0.03f, mx.x, 1e-6f);
  EXPECT_NEAR(0.0f, mx.y, 1e-6f);
  // ReleaseBoneImage returns 0 for a bone it finds and -1 for an unknown name, and after Clear no
  // name is known.
  EXPECT_EQ(0, b.ReleaseBoneImage("Leg"));
  EXPECT_EQ(-1, b.ReleaseBoneImage("Tail"));
  b.Clear();
  EXPECT_EQ(-1, b.ReleaseBoneImage("Leg"));
}

TEST_F(BipedInstanceTest, SlotsAreReusedByNameAndNeverShrink) {
  std::vector<BoneSpec> ten;
  static const char* kNames[] = {"b0", "b1", "b2", "b3", "b4", "b5", "b6", "b7", "b8", "b9"};
  // Only the first three bones get an image path, giving the "3 of 10" below.
  for (int i = 0; i < 10; ++i) ten.push_back({kNames[i], i < 3 ? "gfx/a.png" : "", 0, 0, Still(1)});
  const std::string big = Fresh("ten");
  AddAnimation(big, ten);
  const std::string small = Fresh("five");
  AddAnimation(small, {{"x0", "gfx/a.png", 0, 0, Still(1)},
                       {"x1", "gfx/a.png", 0, 0, Still(1)},
                       {"x2", "gfx/a.png", 0, 0, Still(1)},
                       {"x3", "gfx/a.png", 0, 0, Still(1)},
                       {"x4", "gfx/a.png", 0, 0, Still(1)}});
  const std::string two = Fresh("two");
  AddAnimation(two, {{"b0", "gfx/b.png", 0, 0, Still(1)}, {"b1", "gfx/b.png", 0, 0, Still(1)}});

  BipedInstance b;
  ASSERT_TRUE(b.SetAnimation(big, false));
  EXPECT_TRUE(b.LoadImages());  // 3 of 10
  // Five new names find no empty slot: nothing is drawn.
  ASSERT_TRUE(b.SetAnimation(small, false));
  // The slot list keeps all ten entries even though the new animation has only five bones.
  EXPECT_EQ(10u, b.Slots().size());
  b.LoadImages();
  g_.draws.clear();
  b.Render(Vec2(0, 0));
  EXPECT_TRUE(g_.draws.empty());
  // Known names reuse their slots; the others stay detached.
  ASSERT_TRUE(b.SetAnimation(two, false));
  EXPECT_EQ(10u, b.Slots().size());
  // b1 is given an empty image name, which makes the count below "2 of 10" and turns the result
  // false.
  b.SetBoneImageName("b1", "");
  EXPECT_FALSE(b.LoadImages());  // 2 of 10
  b.Render(Vec2(0, 0));
  EXPECT_EQ(2u, g_.draws.size());
}

}  // namespace
