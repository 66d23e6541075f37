#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "background/bg_element.h"
#include "background/bg_fixture.h"
#include "background/bg_scene.h"
#include "graphics/image.h"

namespace {

using background::BGDecal;
using background::BGElement;
using background::BGScene;

class BGSceneRenderTest : public background_test::BackgroundFixture {
 protected:
  // A decal of the picture at the position, with its picture loaded.
  BGDecal* AddDecal(BGScene& scene, const std::string& picture, const Vec2& position, float sort) {
    auto decal = std::make_unique<BGDecal>(&scene);
    decal->SetResource(picture);
    decal->position = position;
    decal->size = Vec2(0.1f, 0.1f);
    decal->keepSize = true;
    decal->sort = sort;
    decal->Tick(0.0f);
    return static_cast<BGDecal*>(scene.AddElement(std::move(decal)));
  }

  // The top-left corner of each quad drawn with that picture, in pixels (the quad builders
  // move every corner half a pixel up and left).
  std::vector<Vec2> QuadsOf(const std::string& picture) const {
    std::vector<Vec2> out;
    for (const auto& draw : gfx_.draws) {
      if (!draw.texture || draw.texture->name != picture) continue;
      for (size_t i = 0; i + 6 <= draw.vertices.size(); i += 6) {
        float x = draw.vertices[i].x;
        float y = draw.vertices[i].y;
        for (size_t k = 1; k < 6; ++k) {
          x = std::min(x, draw.vertices[i + k].x);
          y = std::min(y, draw.vertices[i + k].y);
        }
        out.emplace_back(x, y);
      }
    }
    return out;
  }
};

TEST_F(BGSceneRenderTest, TileWalkDrawsOnlyTilesInView) {
  BGScene scene;
  scene.ResizeGrid(9, 9, Vec2(0.5f, 512.0f / 768.0f));
  for (int y = 0; y < 9; ++y) {
    for (int x = 0; x < 9; ++x) scene.SetTile(x, y, "a.png", 0);
  }
  scene.RenderBackground(1.0f);
  // Columns 0 and 1 of rows 0 and 1: a tile starting at the right or bottom edge is skipped.
  // They share a picture, so one draw carries them, with alpha blending off around it.
  ASSERT_EQ(1u, gfx_.draws.size());
  const std::vector<Vec2> quads = QuadsOf("a.png");
  ASSERT_EQ(4u, quads.size());
  EXPECT_NEAR(511.5f, quads[2].x, 1e-3f);  // column 1, row 0
  EXPECT_NEAR(-0.5f, quads[2].y, 1e-3f);
  EXPECT_EQ((std::vector<std::string>{"SetRenderState(0, 0)", "SetRenderState(0, 1)"}), gfx_.calls);

  // Scrolled by half a tile: a third column shows.
  gfx_.draws.clear();
  scene.SetCameraPosition(Vec2(0.25f, 0.0f));
  scene.RenderBackground(1.0f);
  EXPECT_EQ(6u, QuadsOf("a.png").size());
}

TEST_F(BGSceneRenderTest, WrappedTilesRepeatWithoutClamp) {
  BGScene scene;
  scene.ResizeGrid(3, 1, Vec2(0.5f, 1.0f));
  scene.SetTile(0, 0, "a.png", 0);
  scene.SetTile(1, 0, "b.png", 0);
  scene.SetTile(2, 0, "a.png", 0);
  scene.wrap = true;
  scene.SetCameraPosition(Vec2(-0.3f, 0.0f));
  EXPECT_FLOAT_EQ(-0.3f, scene.GetCameraPosition().x);  // no clamp
  scene.RenderBackground(1.0f);
  // Column -1 starts at -0.5 - (-0.3) = -0.2 screens and shows column 1's picture.
  const std::vector<Vec2> b = QuadsOf("b.png");
  bool columnMinusOne = false;
  for (const Vec2& q : b) columnMinusOne |= std::fabs(q.x - (-0.2f * 1024.0f - 0.5f)) < 1e-2f;
  EXPECT_TRUE(columnMinusOne);
  EXPECT_EQ(2u, b.size());                 // columns -1 and 1
  EXPECT_EQ(1u, QuadsOf("a.png").size());  // column 0; column 2 starts past the edge
}

TEST_F(BGSceneRenderTest, LayersDrawAroundTheInterfaceInSortOrder) {
  BGScene scene;
  AddDecal(scene, "cloud.png", Vec2(0.1f, 0.1f), 0.0f);
  AddDecal(scene, "a.png", Vec2(0.2f, 0.1f), -0.5f);
  AddDecal(scene, "b.png", Vec2(0.3f, 0.1f), -2.0f);
  AddDecal(scene, "cloud.png", Vec2(3.0f, 0.1f), 1.0f);  // out of view
  ASSERT_EQ(2u, scene.GetBackLayer().size());
  EXPECT_FLOAT_EQ(-2.0f, scene.GetBackLayer()[0]->sort);

  scene.RenderBackground(1.0f);
  ASSERT_EQ(2u, gfx_.draws.size());
  EXPECT_EQ("b.png", gfx_.draws[0].texture->name);  // lower Sort first
  EXPECT_EQ("a.png", gfx_.draws[1].texture->name);
  gfx_.draws.clear();
  scene.RenderForeground(1.0f);
  ASSERT_EQ(1u, gfx_.draws.size());
  EXPECT_EQ(6u, gfx_.draws[0].vertices.size());  // Sort 0 is in front; the far one is not drawn
}

TEST_F(BGSceneRenderTest, DecalsSharingAPictureDrawTogether) {
  BGScene scene;
  for (int i = 0; i < 3; ++i) AddDecal(scene, "cloud.png", Vec2(0.1f * i, 0.2f), 1.0f + i);
  AddDecal(scene, "a.png", Vec2(0.5f, 0.2f), 5.0f);
  AddDecal(scene, "cloud.png", Vec2(0.6f, 0.2f), 6.0f);
  scene.GetFrontLayer()[4]->rotation = 90.0f;
  static_cast<BGDecal*>(scene.GetFrontLayer()[1].get())->alpha = 0.5f;
  scene.RenderForeground(1.0f);
  ASSERT_EQ(3u, gfx_.draws.size());
  EXPECT_EQ(18u, gfx_.draws[0].vertices.size());
  EXPECT_EQ(0xFFFFFFFFu, gfx_.draws[0].vertices[0].color);
  EXPECT_EQ(0x7FFFFFFFu, gfx_.draws[0].vertices[6].color);
  EXPECT_EQ("a.png", gfx_.draws[1].texture->name);
  EXPECT_EQ(6u, gfx_.draws[2].vertices.size());
}

TEST_F(BGSceneRenderTest, OnlyVisibleElementsTick) {
  BGScene scene;
  scene.cameraMax = Vec2(10.0f, 10.0f);
  auto near = std::make_unique<background::BGRotDecal>(&scene);
  near->position = Vec2(1.02f, 0.5f);  // inside the 0.05 margin
  near->direction = Vec2(1.0f, 0.0f);
  auto far = std::make_unique<background::BGRotDecal>(&scene);
  far->position = Vec2(1.2f, 0.5f);
  far->direction = Vec2(1.0f, 0.0f);
  BGElement* a = scene.AddElement(std::move(near));
  BGElement* b = scene.AddElement(std::move(far));
  scene.Tick(0.1f);
  EXPECT_FLOAT_EQ(30.0f, a->rotation);
  EXPECT_FLOAT_EQ(0.0f, b->rotation);
  scene.SetCameraPosition(Vec2(0.5f, 0.0f));
  scene.Tick(0.1f);
  EXPECT_FLOAT_EQ(30.0f, b->rotation);
}

TEST_F(BGSceneRenderTest, WrappedElementsAreSeenAcrossTheSeam) {
  BGScene scene;
  scene.wrap = true;
  scene.cameraMax = Vec2(4.0f, 2.0f);
  BGDecal* decal = AddDecal(scene, "cloud.png", Vec2(3.9f, 0.2f), 0.0f);
  // 3.9 - 0 is beyond Max - 1, so it is drawn 4 to the left, over the left edge.
  const Vec2 s = decal->ScreenCentre(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_NEAR(-0.05f, s.x, 1e-5f);
  EXPECT_TRUE(decal->IsVisible(Vec2(0.0f, 0.0f), 1.0f));
}

TEST_F(BGSceneRenderTest, ElementsAreFoundRemovedAndCopiedByArea) {
  BGScene scene;
  AddDecal(scene, "a.png", Vec2(0.1f, 0.1f), -1.0f);
  BGDecal* front = AddDecal(scene, "b.png", Vec2(0.15f, 0.15f), 1.0f);
  AddDecal(scene, "cloud.png", Vec2(0.8f, 0.8f), 1.0f);
  std::unique_ptr<BGScene> prefab = scene.MakePrefab(Vec2(0.0f, 0.0f), Vec2(0.2f, 0.2f));
  EXPECT_FALSE(prefab->HasGrid());
  EXPECT_FLOAT_EQ(0.0f, prefab->cameraMax.x);
  ASSERT_EQ(1u, prefab->GetFrontLayer().size());
  ASSERT_EQ(1u, prefab->GetBackLayer().size());
  EXPECT_NEAR(-0.05f, prefab->GetFrontLayer()[0]->position.x, 1e-6f);
  // The prefab is saved before its copies ever tick: they keep their elements' sizes.
  EXPECT_FLOAT_EQ(0.1f, prefab->GetFrontLayer()[0]->size.x);
  EXPECT_FLOAT_EQ(0.1f, prefab->GetBackLayer()[0]->size.y);
  EXPECT_EQ(prefab.get(), prefab->GetFrontLayer()[0]->GetScene());

  front->selectable = false;
  EXPECT_TRUE(scene.DeleteElementAt(Vec2(0.2f, 0.2f)));  // edges count; the held one is skipped
  EXPECT_TRUE(scene.GetBackLayer().empty());
  EXPECT_FALSE(scene.DeleteElementAt(Vec2(0.5f, 0.5f)));
  std::unique_ptr<BGElement> taken = scene.RemoveElement(front);
  EXPECT_EQ(front, taken.get());
  EXPECT_EQ(1u, scene.GetFrontLayer().size());
  EXPECT_EQ(nullptr, scene.RemoveElement(taken.get()));  // in neither layer now
}

TEST_F(BGSceneRenderTest, ResetPutsElementsBackAsLoaded) {
  BGScene scene;
  LoadText(scene,
           "BGScene = { Background = { { Type = 'glowdecal', Pos = { 0.2, 0.3 }, "
           "Size = { 0.1, 0.1 }, Alpha = 0.4, SpriteImg = 'cloud.png' } } }");
  auto* glow = static_cast<background::BGGlowDecal*>(scene.GetFrontLayer()[0].get());
  glow->position = Vec2(0.9f, 0.9f);
  glow->alpha = 0.9f;
  glow->additive = true;
  scene.SetEditorAttached(true);
  scene.Reset();
  EXPECT_FALSE(scene.HasEditor());
  EXPECT_FLOAT_EQ(0.2f, glow->position.x);
  EXPECT_FLOAT_EQ(0.4f, glow->alpha);
  EXPECT_FALSE(glow->additive);
}

}  // namespace
