#include "background/bg_element.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "background/bg_fixture.h"
#include "background/bg_scene.h"
#include "core/game_clock.h"
#include "particles/emitter_group.h"
#include "vfx/soft_body.h"

namespace {

using background::BGDecal;
using background::BGElement;
using background::BGScene;

class BGElementTest : public background_test::BackgroundFixture {
 protected:
  // The middle of the first quad of the latest draw, in pixels.
  Vec2 LastQuadCentre() const {
    const auto& v = gfx_.draws.back().vertices;
    Vec2 sum(0.0f, 0.0f);
    for (size_t i = 0; i < 6; ++i) sum += Vec2(v[i].x, v[i].y);
    return sum * (1.0f / 6.0f);
  }
};

TEST_F(BGElementTest, PanningDecalComesBackAtTheFarSide) {
  struct Case {
    Vec2 dir;
    Vec2 start;
    Vec2 expected;
  };
  // Camera (0, 0), size 0.1, pan origin (0.5, 0.3).
  const Case cases[] = {
      {{0.1f, 0.0f}, {1.1f, 0.4f}, {-0.1f, 0.3f}},   // out to the right: back at the left
      {{0.0f, 0.1f}, {0.4f, 1.1f}, {0.5f, -0.1f}},   // out at the bottom: back at the top
      {{0.1f, 0.1f}, {1.1f, 1.1f}, {0.5f, -0.1f}},   // equal: the vertical rule
      {{-0.1f, 0.0f}, {-0.3f, 0.4f}, {1.0f, 0.3f}},  // out to the left: back at the right
      {{0.1f, 0.0f}, {0.5f, 0.5f}, {0.51f, 0.5f}},   // still in view: it only moves
  };
  BGScene scene;
  for (const Case& c : cases) {
    background::BGPanDecal decal(&scene);
    decal.size = Vec2(0.1f, 0.1f);
    decal.keepSize = true;
    decal.UpdateExtent();
    decal.position = c.start;
    decal.panOrigin = Vec2(0.5f, 0.3f);
    decal.direction = c.dir;
    decal.Tick(0.1f);
    EXPECT_NEAR(c.expected.x, decal.position.x, 1e-6f) << c.dir.x << "," << c.dir.y;
    EXPECT_NEAR(c.expected.y, decal.position.y, 1e-6f) << c.dir.x << "," << c.dir.y;
  }
}

TEST_F(BGElementTest, RotatingAndGlowingDecals) {
  BGScene scene;
  background::BGRotDecal rot(&scene);
  rot.direction = Vec2(0.5f, 0.5f);
  rot.Tick(1.0f);
  EXPECT_FLOAT_EQ(300.0f, rot.rotation);

  background::BGGlowDecal glow(&scene);
  glow.SetResource("cloud.png");
  glow.Tick(0.0f);
  float low = 2.0f;
  float high = -1.0f;
  for (int i = 0; i < 400; ++i) {
    glow.phase = static_cast<float>(i) * 0.01f;
    glow.Render(Vec2(0.0f, 0.0f), 1.0f);
    low = std::min(low, glow.alpha);
    high = std::max(high, glow.alpha);
  }
  scene.GetBatch().Flush();
  EXPECT_NEAR(0.5f, low, 1e-3f);
  EXPECT_NEAR(1.0f, high, 1e-3f);
  EXPECT_TRUE(glow.additive);
  EXPECT_NE(std::find(gfx_.calls.begin(), gfx_.calls.end(), "SetRenderState(7, 3)"),
            gfx_.calls.end());  // drawn additive
}

TEST_F(BGElementTest, UVDecalScrollsAndWrapsOnlyUpward) {
  GameClock::Instance().frameTime = 1.0f / 60.0f;
  BGScene scene;
  background::BGUVDecal forward(&scene);
  forward.SetResource("cloud.png");
  forward.size = Vec2(0.1f, 0.1f);
  forward.keepSize = true;
  forward.Tick(0.0f);
  forward.direction = Vec2(1.0f, 0.0f);
  float before = 0.0f;
  bool wrapped = false;
  for (int frame = 0; frame < 95; ++frame) {
    forward.Render(Vec2(0.0f, 0.0f), 1.0f);
    if (forward.textureOffset.x < before) {
      wrapped = true;
      EXPECT_GE(frame, 89);  // after 1.5 s, past 3.0
      EXPECT_NEAR(before + 2.0f / 60.0f - 3.0f, forward.textureOffset.x, 1e-4f);
    }
    before = forward.textureOffset.x;
  }
  EXPECT_TRUE(wrapped);
  scene.GetBatch().Flush();
  // The offset moved the drawn texture; the picture's own rectangle is left as it was.
  const auto& v = gfx_.draws.back().vertices;
  float leftU = v.back().u;
  for (size_t i = v.size() - 6; i < v.size(); ++i) leftU = std::min(leftU, v[i].u);
  EXPECT_NEAR(forward.textureOffset.x, leftU, 1e-5f);
  EXPECT_FLOAT_EQ(0.0f, forward.picture.uv1.x);

  background::BGUVDecal backward(&scene);
  backward.direction = Vec2(-1.0f, 0.0f);
  for (int frame = 0; frame < 200; ++frame) backward.Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_NEAR(-200.0f * 2.0f / 60.0f, backward.textureOffset.x, 1e-3f);
}

TEST_F(BGElementTest, BobDecalSwingsByATenthOfItsDirection) {
  BGScene scene;
  background::BGBobDecal bob(&scene);
  bob.SetResource("cloud.png");
  bob.size = Vec2(0.1f, 0.1f);
  bob.keepSize = true;
  bob.Tick(0.0f);
  bob.direction = Vec2(0.2f, 0.1f);
  bob.phase = 0.0f;
  bob.Render(Vec2(0.0f, 0.0f), 2.0f);
  scene.GetBatch().Flush();
  const Vec2 rest = LastQuadCentre();
  bob.phase = 1.5707963f;
  bob.Render(Vec2(0.0f, 0.0f), 2.0f);
  scene.GetBatch().Flush();
  const Vec2 swung = LastQuadCentre();
  EXPECT_NEAR(0.2f * 0.1f * 2.0f * 1024.0f, swung.x - rest.x, 1e-2f);
  EXPECT_NEAR(0.1f * 0.1f * 2.0f * 768.0f, swung.y - rest.y, 1e-2f);
}

TEST_F(BGElementTest, CloneOfABobDecalTakesItsPictureSize) {
  BGScene scene;
  LoadText(scene,
           "BGScene = { Background = { { Type = 'bobdecal', Pos = { 0.2, 0.3 }, "
           "Size = { 0.5, 0.5 }, Dir = { 0.1, 0.2 }, Sort = 2, Rotation = 45, "
           "SpriteImg = 'cloud.png' } } }");
  const BGElement& original = *scene.GetFrontLayer()[0];
  std::unique_ptr<BGElement> copy = background::CloneElement(original);
  auto* bob = dynamic_cast<background::BGBobDecal*>(copy.get());
  ASSERT_NE(nullptr, bob);
  EXPECT_EQ("cloud.png", bob->spriteImg);
  EXPECT_FLOAT_EQ(0.2f, bob->position.x);
  EXPECT_FLOAT_EQ(0.2f, bob->direction.y);
  EXPECT_FLOAT_EQ(2.0f, bob->sort);
  EXPECT_FLOAT_EQ(45.0f, bob->rotation);
  bob->Tick(0.0f);
  EXPECT_FLOAT_EQ(0.125f, bob->size.x);  // 128 pixels of 1024
  EXPECT_NEAR(64.0f / 768.0f, bob->size.y, 1e-6f);
  EXPECT_FLOAT_EQ(0.5f, original.size.x);  // the original keeps the size it read
}

TEST_F(BGElementTest, BipedWithoutAnimationKeepsItsSizeAndDrawsNothing) {
  BGScene scene;
  LoadText(scene, "BGScene = { Background = { { Type = 'biped', Size = { 0.3, 0.2 } } } }");
  auto* biped = dynamic_cast<background::BGBiped*>(scene.GetFrontLayer()[0].get());
  ASSERT_NE(nullptr, biped);
  EXPECT_EQ(nullptr, biped->animation);
  EXPECT_FLOAT_EQ(0.3f, biped->size.x);
  scene.Tick(0.1f);
  scene.RenderForeground(1.0f);
  EXPECT_TRUE(gfx_.draws.empty());
}

class BGSoftbodyGraphics : public graphics_test::FakeGraphics {
 public:
  void DrawIndexedArray(const ScreenVertex* v, uint32_t vertexCount, const uint16_t*,
                        uint32_t indexCount, uint32_t) override {
    indexed.emplace_back(vertexCount, indexCount);
    firstVertex.push_back(v[0]);
  }
  std::vector<std::pair<uint32_t, uint32_t>> indexed;
  std::vector<ScreenVertex> firstVertex;
};

TEST_F(BGElementTest, SoftbodyElementTakesItsBodysSizeAndDraws) {
  BGSoftbodyGraphics gfx;
  gfx.AddImage("sb.png", 64, 64);
  Write("flag.sbd",
        "Softbody = { Image = 'sb.png', Width = 3, Height = 2, Tilt = 10, "
        "Clamping = 'left' }");
  BGScene scene;
  LoadText(scene,
           "BGScene = { Background = { { Type = 'softbody', Softbody = 'flag.sbd', "
           "Pos = { 0.25, 0.5 }, Size = { 0.9, 0.9 }, Alpha = 0.5, Sort = 1 }, "
           "{ Type = 'decal', SpriteImg = 'sb.png', Size = { 0.1, 0.1 } } } }");
  auto* element = dynamic_cast<background::BGSoftbody*>(scene.GetFrontLayer()[1].get());
  ASSERT_NE(nullptr, element);
  ASSERT_NE(nullptr, element->softbody);
  EXPECT_FLOAT_EQ(0.0625f, element->size.x);
  scene.Tick(0.02f);
  EXPECT_FLOAT_EQ(10.0f, element->rotation);
  scene.RenderForeground(1.0f);
  // The decal's batch went out before the body's mesh.
  ASSERT_EQ(1u, gfx.draws.size());
  ASSERT_EQ(1u, gfx.indexed.size());
  EXPECT_EQ(6u, gfx.indexed[0].first);
  EXPECT_EQ(12u, gfx.indexed[0].second);
  EXPECT_EQ(0x7FFFFFFFu, gfx.firstVertex[0].color);
  // The pinned top-left node sits at the element's position.
  const Vec2 rest = element->softbody->GetRestPosition(0, 0);
  EXPECT_NEAR((0.25f + rest.x) * 1024.0f, gfx.firstVertex[0].x, 1e-2f);

  // A file that does not load: the element keeps its size and draws nothing.
  LoadText(scene,
           "BGScene = { Background = { { Type = 'softbody', Softbody = 'none.sbd', "
           "Size = { 0.4, 0.4 } } } }");
  EXPECT_FLOAT_EQ(0.4f, scene.GetFrontLayer()[0]->size.x);
  scene.RenderForeground(1.0f);
  EXPECT_EQ(1u, gfx.indexed.size());

  // The empty name (the soft body brush's first element) loads nothing and logs nothing.
  Lines().clear();
  background::BGSoftbody blank(&scene);
  blank.SetResource("");
  EXPECT_EQ(nullptr, blank.softbody);
  EXPECT_FLOAT_EQ(0.1f, blank.size.x);
  EXPECT_TRUE(Texts(MSG_ERROR).empty());
}

TEST_F(BGElementTest, ParticleElementEmitsInsideItsRectangle) {
  Write("fx.p2d",
        "Part2D = { { Image = 'sb.png', MaxC = 20, GenRate = 0.01, "
        "Lifespan = { 1, 1 }, SizeFromMax = { 0.02, 0.02 } } }");
  BGScene scene;
  LoadText(scene,
           "BGScene = { Background = { { Type = 'partsys', PartSys = 'fx.p2d', "
           "Pos = { 0.4, 0.4 }, Size = { 0.2, 0.1 } } } }");
  auto* element = dynamic_cast<background::BGPartSys*>(scene.GetFrontLayer()[0].get());
  ASSERT_NE(nullptr, element);
  ASSERT_NE(nullptr, element->system);
  for (int i = 0; i < 10; ++i) scene.Tick(0.05f);
  EXPECT_GT(element->system->GetEmitter(0)->GetLiveCount(), 0);
  EXPECT_FLOAT_EQ(0.2f, element->extent.x);
  scene.RenderForeground(1.0f);
  EXPECT_FALSE(gfx_.draws.empty());
  element->ResetState();
  EXPECT_EQ(0, element->system->GetEmitter(0)->GetLiveCount());
  EXPECT_EQ("fx.p2d", element->GetResourceName());

  // The empty name (the particle brush's first element) drops the system and logs nothing.
  Lines().clear();
  element->SetResource("");
  EXPECT_EQ(nullptr, element->system);
  EXPECT_TRUE(Texts(MSG_ERROR).empty());
  scene.Tick(0.05f);
  scene.RenderForeground(1.0f);
}

}  // namespace
