/*
 * Tests the two light-scene variants against recording graphics doubles. The factory picks a
 * light-map scene when a render-target pool exists and an alpha-grid scene otherwise. The default
 * scene maps darkness onto ambient colour and light intensity, and the alpha grid keeps one zone
 * per light. Each test calls Init before adding lights, then drives Render and Update and inspects
 * the handle each light exposes: a SceneLight record for the default scene and an AlphaZone for
 * the grid.
 */
#include "vfx/light_scene.h"

#include <gtest/gtest.h>

#include "core/screen_metrics.h"
#include "graphics/graphics_fixture.h"
#include "vfx/lighting_scene.h"
#include "vfx/recording_targets.h"
#include "vfx/vert_grid.h"

namespace {

using vfx::VFXLightObj;
using vfx::VFXLightScene;
using vfx::VFXLightSceneAlphaGrid;
using vfx::VFXLightSceneDefault;
using vfx::VFXLightSceneFactory;
using vfx_test::RecordingTargets;

// A 1000 x 500 screen; "lamp.png" is 0.2 by 0.1 of it.
class LightSceneTest : public DrawingGlobalsTest {
 protected:
  // Screen metrics are set before the images are registered so that picture sizes read as screen
  // fractions. For example, lamp.png at 200 x 50 pixels on a 1000 x 500 screen is 0.2 by 0.1.
  // black_bg.png is registered as well, because the alpha-grid test expects its sprite to hold an
  // image after Init.
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(1000, 500);
    gfx_.AddImage("lamp.png", 200, 50);
    gfx_.AddImage("ui_img/black_bg.png", 16, 16);
  }
  RecordingTargets gfx_;
};

// DecideKind depends only on whether a pool exists. Create(kPreferred) follows preferredKind, id 1
// gives the alpha grid, and both 2 and an unlisted 7 give the default scene.
TEST_F(LightSceneTest, FactoryPrefersTheLightMapOnlyWithAPool) {
  EXPECT_EQ(VFXLightSceneFactory::DecideKind(), VFXLightSceneFactory::kAlphaGrid);
  gfx_.GivePool();
  EXPECT_EQ(VFXLightSceneFactory::DecideKind(), VFXLightSceneFactory::kDefault);

  VFXLightSceneFactory& factory = VFXLightSceneFactory::Instance();
  EXPECT_EQ(&factory, &VFXLightSceneFactory::Instance());
  factory.preferredKind = VFXLightSceneFactory::kAlphaGrid;
  auto preferred = factory.Create(VFXLightSceneFactory::kPreferred);
  EXPECT_NE(dynamic_cast<VFXLightSceneAlphaGrid*>(preferred.get()), nullptr);
  factory.preferredKind = VFXLightSceneFactory::kDefault;
  EXPECT_NE(dynamic_cast<VFXLightSceneDefault*>(factory.Create(2).get()), nullptr);
  EXPECT_NE(dynamic_cast<VFXLightSceneAlphaGrid*>(factory.Create(1).get()), nullptr);
  EXPECT_NE(dynamic_cast<VFXLightSceneDefault*>(factory.Create(7).get()), nullptr);
}

// The 1000 x 500 screen gets a 1024 x 512 map, which is the next power of two on each side.
TEST_F(LightSceneTest, DefaultSceneTurnsDarknessIntoAmbientAndIntensity) {
  gfx_.GivePool();
  VFXLightSceneDefault scene;
  scene.Init("");
  ImageCache* map = scene.GetRenderer().GetLightMap();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->width, 1024);
  EXPECT_EQ(map->height, 512);
  EXPECT_EQ(map->bits, 16);

  VFXLightObj* light = scene.AddLight("lamp.png", Vec2(0.5f, 0.5f), 0xFFFFFFFF);
  ASSERT_NE(light, nullptr);
  // The wrapper's handle is the renderer's own record, so each setter on the light shows up in it
  // at once.
  auto* record = static_cast<vfx::SceneLight*>(light->GetHandle());
  light->SetPosition(Vec2(0.3f, 0.4f));
  light->SetScale(2.0f);
  light->SetEnabled(false);
  EXPECT_FLOAT_EQ(record->position.x, 0.3f);
  EXPECT_FLOAT_EQ(record->lightScale, 2.0f);
  EXPECT_FALSE(record->enabled);

  // A darkness of 0.25 gives an ambient channel of 255 x 0.75 = 191.25, truncated to 0xBF. The
  // light's intensity is expected to take the same 0.25.
  scene.darkness = 0.25f;
  scene.Render(Vec2(0.1f, 0.0f), 1.0f);
  scene.Update(0.016f);
  EXPECT_EQ(scene.GetRenderer().ambientColor, 0xFFBFBFBFu);
  EXPECT_FLOAT_EQ(record->intensity, 0.25f);
  EXPECT_EQ(map->beginCount, 2);  // the clear at set-up and this redraw

  // RemoveLight must tolerate a pointer it has already removed and a null pointer. The scene's
  // list and the renderer's list must both drop to the one remaining light.
  VFXLightObj* other = scene.AddLight("lamp.png", Vec2(0.5f, 0.5f), 0xFFFFFFFF);
  scene.RemoveLight(light);
  scene.RemoveLight(light);  // no longer the scene's: nothing
  scene.RemoveLight(nullptr);
  ASSERT_EQ(scene.GetLights().size(), 1u);
  EXPECT_EQ(scene.GetLights()[0].get(), other);
  EXPECT_EQ(scene.GetRenderer().GetLights().size(), 1u);
}

// On a 51-column grid, vertex 25 * 51 + 25 is row 25, column 25, the centre under a light at (0.5,
// 0.5). A darkness of 0.5 gives alpha 255 x 0.5 = 127.5, truncated to 127.
TEST_F(LightSceneTest, AlphaGridSceneCutsAZonePerLight) {
  VFXLightSceneAlphaGrid scene;
  scene.Init("");
  EXPECT_EQ(scene.GetGrid().GetColumns(), 51u);
  EXPECT_TRUE(scene.GetSprite().HasImage());

  EXPECT_EQ(scene.AddLight("missing.png", Vec2(0.5f, 0.5f), 0xFFFFFFFF), nullptr);
  EXPECT_TRUE(scene.GetLights().empty());
  EXPECT_TRUE(scene.GetGrid().GetZones().empty());

  VFXLightObj* light = scene.AddLight("lamp.png", Vec2(0.5f, 0.5f), 0xFFFFFFFF);
  ASSERT_NE(light, nullptr);
  auto* zone = static_cast<vfx::AlphaZone*>(light->GetHandle());
  EXPECT_FLOAT_EQ(zone->radius, 0.075f);  // (0.2 + 0.1) / 4
  EXPECT_FLOAT_EQ(zone->falloff, 0.5f);

  scene.darkness = 0.5f;
  scene.Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_FALSE(scene.GetGrid().dirty);
  ASSERT_EQ(gfx_.indexedDraws.size(), 1u);
  EXPECT_EQ(gfx_.bound, scene.GetSprite().image);
  const auto& drawn = gfx_.indexedDraws[0].vertices;
  EXPECT_EQ(drawn[25 * 51 + 25].color >> 24, 0u);  // the centre lies in the hole
  EXPECT_EQ(drawn[0].color >> 24, 127u);           // elsewhere: darkness 0.5

  // Moving, scaling or switching a light marks the grid for recomputation.
  for (int change = 0; change < 3; ++change) {
    // Rendering first clears the dirty flag, so each pass proves that this one change alone sets
    // it again.
    scene.Render(Vec2(0.0f, 0.0f), 1.0f);
    if (change == 0) light->SetPosition(Vec2(0.1f, 0.1f));
    if (change == 1) light->SetScale(0.5f);
    if (change == 2) light->SetEnabled(false);
    EXPECT_TRUE(scene.GetGrid().dirty) << change;
  }
  EXPECT_FLOAT_EQ(zone->position.x, 0.1f);
  EXPECT_FLOAT_EQ(zone->scale, 0.5f);
  EXPECT_FALSE(zone->enabled);

  // The render before removal clears dirty, so the later true comes from the removal itself.
  scene.Render(Vec2(0.0f, 0.0f), 1.0f);
  scene.RemoveLight(light);
  EXPECT_TRUE(scene.GetGrid().GetZones().empty());
  EXPECT_TRUE(scene.GetLights().empty());
  EXPECT_TRUE(scene.GetGrid().dirty);
}

}  // namespace
