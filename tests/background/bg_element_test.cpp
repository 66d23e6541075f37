/*
 * Checks how each background element kind moves, draws, copies and saves: panning, rotating,
 * glowing, UV-scrolling and bobbing decals, bipeds, soft bodies, particle systems and a custom
 * component. Tests build a BGScene, mostly from scene text through LoadText, then drive elements
 * with Tick and Render. They read back fields, or what the fake device recorded once the scene's
 * batch is flushed. Clones carry the kind, common fields and resource name but load nothing until
 * SetResource is called. Pixel values follow the fixture's 1024 x 768 screen and picture sizes.
 */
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
    // Needs a flushed draw of at least six vertices. A quad is two triangles whose shared
    // diagonal's corners appear twice. A rectangle's two diagonals share a midpoint, so the mean
    // of the six is its centre. The half-pixel shift cancels when two centres are subtracted.
    const auto& v = gfx_.draws.back().vertices;
    Vec2 sum(0.0f, 0.0f);
    for (size_t i = 0; i < 6; ++i) sum += Vec2(v[i].x, v[i].y);
    return sum * (1.0f / 6.0f);
  }
};

// Tick moves the decal by direction times the time, a 0.01 step here. Once out of view, it is set
// just beyond the opposite edge, at minus its size or at 1, and its other coordinate is taken from
// panOrigin. In case one, x 1.1 is off the right, so x becomes -0.1 and y becomes 0.3, not 0.4.
// Equal movement in x and y follows the vertical rule.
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
    // The extent is taken once the size is fixed at 0.1, which is the distance the wrapped decals
    // sit beyond the edge.
    decal.UpdateExtent();
    decal.position = c.start;
    decal.panOrigin = Vec2(0.5f, 0.3f);
    decal.direction = c.dir;
    decal.Tick(0.1f);
    EXPECT_NEAR(c.expected.x, decal.position.x, 1e-6f) << c.dir.x << "," << c.dir.y;
    EXPECT_NEAR(c.expected.y, decal.position.y, 1e-6f) << c.dir.x << "," << c.dir.y;
  }
}

// With this direction, one second of Tick turns the decal 300 degrees. The glow's alpha follows
// its phase at each Render: phases 0 to 3.99 reach both ends, 0.5 and 1. The trackers start
// outside that range, so the first Render sets both.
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
  // Only a flush sends the drawing and its render states to the fake device, so the call check
  // must come after it.
  scene.GetBatch().Flush();
  EXPECT_NEAR(0.5f, low, 1e-3f);
  EXPECT_NEAR(1.0f, high, 1e-3f);
  EXPECT_TRUE(glow.additive);
  EXPECT_NE(std::find(gfx_.calls.begin(), gfx_.calls.end(), "SetRenderState(7, 3)"),
            gfx_.calls.end());  // drawn additive
}

// Each Render moves the offset by direction times 2 times the clock's frame time, which is 2/60
// here. Near 3.0, about 90 frames in, the offset is brought back by 3, so the new value is the
// previous one plus one step minus 3. Ninety-five frames are enough to see this happen.
TEST_F(BGElementTest, UVDecalScrollsAndWrapsOnlyUpward) {
  // Render takes its step from the game clock, not from its arguments.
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
  // With no resource and no Tick the offset still moves, and going negative it is never wrapped:
  // 200 steps reach about -6.67.
  for (int frame = 0; frame < 200; ++frame) backward.Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_NEAR(-200.0f * 2.0f / 60.0f, backward.textureOffset.x, 1e-3f);
}

// Only the phase changes, from 0 to π/2, and the quad moves a tenth of the direction times the
// Render scale 2, in pixels: x is 0.2 x 0.1 x 2 x 1024 = 40.96 and y is 0.1 x 0.1 x 2 x 768 =
// 15.36.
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

// The copy keeps the sprite name, position, direction, Sort and Rotation. Its first Tick sizes it
// from the picture, 128 / 1024 = 0.125 by 64 / 768. The original, never ticked, still holds the
// 0.5 it read.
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

// With no Biped key the animation stays null. The read size is kept, and a Tick and a foreground
// Render draw nothing.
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

// Records each indexed draw's counts and first vertex, which is the route the soft body's mesh
// takes; batched quads still go to draws.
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

// The 3 by 2 node grid gives 6 vertices and two cells of two triangles, so 12 indices. The
// 64-pixel picture sets size.x to 64 / 1024 = 0.0625 in place of the read 0.9. Tilt becomes the
// rotation once ticked, and alpha 0.5 puts 0x7F in the colour's top byte.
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
  // There is still one indexed draw, because the unloaded body added none.
  EXPECT_EQ(1u, gfx.indexed.size());

  // The empty name (the soft body brush's first element) loads nothing and logs nothing.
  Lines().clear();
  background::BGSoftbody blank(&scene);
  blank.SetResource("");
  EXPECT_EQ(nullptr, blank.softbody);
  EXPECT_FLOAT_EQ(0.1f, blank.size.x);
  EXPECT_TRUE(Texts(MSG_ERROR).empty());
}

// Ten ticks of 0.05 s at GenRate 0.01 leave live particles. The extent follows the read Size, 0.2,
// and ResetState empties the emitter.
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
  // Tick and Render then run with the system gone.
  scene.Tick(0.05f);
  scene.RenderForeground(1.0f);
}

// A component that only draws: every other operation is the element's own.
class BareComponent : public BGElement {
 public:
  using BGElement::BGElement;
  // Drawing nothing and keeping no name, it leaves GetResourceName and UsesResource to BGElement.
  void Render(const Vec2&, float) override {}
  void SetResource(const std::string&) override {}
};

// 'Bare' is found from 'bare', so kind names match regardless of case. UsesResource asks whether
// the text occurs inside the resource name, case counting: 'cloud' and 'd.png' occur in
// 'cloud.png', while 'Cloud' and 'cloud.png2' do not. With no name, nothing counts.
TEST_F(BGElementTest, ResourceQueriesNameTheFileOrNothing) {
  background::CustomComponentFactory::Instance().Register(
      "Bare", 'B', [](BGScene* s) -> BGElement* { return new BareComponent(s); }, nullptr);
  BGScene scene;
  LoadText(scene,
           "BGScene = { Background = { { Type = 'bare', Pos = { 0.2, 0.3 }, Sort = 1 }, "
           "{ Type = 'decal', SpriteImg = 'cloud.png', Sort = 2 } } }");
  ASSERT_EQ(2u, scene.GetFrontLayer().size());
  BGElement& bare = *scene.GetFrontLayer()[0];
  BGElement& decal = *scene.GetFrontLayer()[1];
  ASSERT_EQ(background::kBGCustom, bare.kind);
  EXPECT_EQ("", bare.GetResourceName());
  EXPECT_FALSE(bare.UsesResource(""));
  EXPECT_FALSE(bare.UsesResource("bare"));
  EXPECT_EQ("cloud.png", decal.GetResourceName());
  struct Case {
    const char* text;
    bool uses;
  } cases[] = {{"cloud", true},  {"d.png", true}, {"cloud.png", true},
               {"Cloud", false}, {"rock", false}, {"cloud.png2", false}};
  for (const Case& c : cases) EXPECT_EQ(c.uses, decal.UsesResource(c.text)) << c.text;

  // Put back as loaded, the component keeps no state of its own beyond the common fields.
  bare.position = Vec2(0.9f, 0.9f);
  bare.sort = 5.0f;
  // Even after UnloadResources, Reset restores the loaded position 0.2 and Sort 1 and keeps both
  // elements.
  scene.UnloadResources();
  scene.Reset();
  EXPECT_FLOAT_EQ(0.2f, bare.position.x);
  EXPECT_FLOAT_EQ(1.0f, bare.sort);
  EXPECT_EQ(2u, scene.GetFrontLayer().size());
}

// Copies hold the kind's 0.1 size and a null body, animation or system until SetResource is
// called. Given its own name, the body copy loads and matches the original's size.
TEST_F(BGElementTest, CopiesTakeTheCommonFieldsAndTheResourceNameButLoadNothing) {
  Write("flag.sbd", "Softbody = { Image = 'sb.png', Width = 3, Height = 2 }");
  Write("fx.p2d", "Part2D = { { Image = 'sb.png', MaxC = 20 } }");
  BGScene scene;
  LoadText(scene,
           "BGScene = { Background = { "
           "{ Type = 'softbody', Softbody = 'flag.sbd', Pos = { 0.25, 0.5 }, Dir = { 0.1, 0.2 }, "
           "  Sort = 3, Rotation = 20, Alpha = 0.5, Additive = true }, "
           "{ Type = 'biped', Biped = 'walker', Pos = { 0.3, 0.1 }, Sort = 4, Rotation = 5 }, "
           "{ Type = 'partsys', PartSys = 'fx.p2d', Pos = { 0.6, 0.7 }, Size = { 0.3, 0.3 }, "
           "  Sort = 5 } } }");
  ASSERT_EQ(3u, scene.GetFrontLayer().size());
  for (const auto& original : scene.GetFrontLayer()) {
    // Names the kind in any failure inside this loop.
    SCOPED_TRACE(original->GetTypeName());
    std::unique_ptr<BGElement> copy = background::CloneElement(*original);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(original->kind, copy->kind);
    EXPECT_EQ(original->GetResourceName(), copy->GetResourceName());
    EXPECT_FALSE(copy->GetResourceName().empty());
    EXPECT_EQ(original->position.x, copy->position.x);
    EXPECT_EQ(original->position.y, copy->position.y);
    EXPECT_EQ(original->direction.y, copy->direction.y);
    EXPECT_EQ(original->sort, copy->sort);
    EXPECT_EQ(original->rotation, copy->rotation);
    // The size is the kind's own until the copy's resource is set.
    EXPECT_FLOAT_EQ(0.1f, copy->size.x);
  }
  auto* body = dynamic_cast<background::BGSoftbody*>(scene.GetFrontLayer()[0].get());
  ASSERT_NE(nullptr, body);
  std::unique_ptr<BGElement> bodyCopy = background::CloneElement(*body);
  EXPECT_EQ(nullptr, static_cast<background::BGSoftbody*>(bodyCopy.get())->softbody);
  std::unique_ptr<BGElement> bipedCopy = background::CloneElement(*scene.GetFrontLayer()[1]);
  EXPECT_EQ(nullptr, static_cast<background::BGBiped*>(bipedCopy.get())->animation);
  std::unique_ptr<BGElement> systemCopy = background::CloneElement(*scene.GetFrontLayer()[2]);
  EXPECT_EQ(nullptr, static_cast<background::BGPartSys*>(systemCopy.get())->system);
  // Given its resource, the copy loads it as the original did.
  bodyCopy->SetResource(bodyCopy->GetResourceName());
  EXPECT_NE(nullptr, static_cast<background::BGSoftbody*>(bodyCopy.get())->softbody);
  EXPECT_FLOAT_EQ(body->size.x, bodyCopy->size.x);
}

// Common keys such as Rotation come before Softbody, Alpha and Additive. Floats are written with
// six decimals and the flag as 1 or 0. The second body, given neither, writes Additive 0 and reads
// back with alpha 1.
TEST_F(BGElementTest, ASoftbodyIsWrittenWithItsFileAlphaAndBlend) {
  Write("flag.sbd", "Softbody = { Image = 'sb.png', Width = 3, Height = 2 }");
  BGScene scene;
  LoadText(scene,
           "BGScene = { Background = { { Type = 'softbody', Softbody = 'flag.sbd', "
           "Pos = { 0.25, 0.5 }, Alpha = 0.5, Additive = true }, "
           "{ Type = 'softbody', Softbody = 'flag.sbd' } } }");
  ASSERT_TRUE(scene.Save("out.lua"));
  const std::string text = Read("out.lua");
  // The kind's keys follow the common ones, in this order.
  const size_t file = text.find("Softbody = \"flag.sbd\",");
  // Each search starts at the previous match, so finding all three proves their order.
  const size_t alpha = text.find("Alpha = 0.500000,", file);
  const size_t additive = text.find("Additive = 1,", alpha);
  ASSERT_NE(std::string::npos, file) << text;
  EXPECT_LT(text.find("Rotation = "), file);
  EXPECT_NE(std::string::npos, alpha) << text;
  EXPECT_NE(std::string::npos, additive) << text;
  EXPECT_NE(std::string::npos, text.find("Additive = 0,", additive)) << text;

  BGScene back;
  ASSERT_TRUE(back.Load("out.lua"));
  ASSERT_EQ(2u, back.GetFrontLayer().size());
  const auto* first = dynamic_cast<const background::BGSoftbody*>(back.GetFrontLayer()[0].get());
  ASSERT_NE(nullptr, first);
  EXPECT_EQ("flag.sbd", first->softbodyFile);
  EXPECT_FLOAT_EQ(0.5f, first->alpha);
  EXPECT_TRUE(first->additive);
  EXPECT_NE(nullptr, first->softbody);
  EXPECT_FLOAT_EQ(0.25f, first->position.x);
  const auto* second = dynamic_cast<const background::BGSoftbody*>(back.GetFrontLayer()[1].get());
  ASSERT_NE(nullptr, second);
  EXPECT_FLOAT_EQ(1.0f, second->alpha);
  EXPECT_FALSE(second->additive);
}

}  // namespace
