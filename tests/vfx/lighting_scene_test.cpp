/*
 * Tests LightingScene, the light-map renderer. A light's natural size comes from its picture, and
 * it counts as visible while touching the screen edges. A pulse swings the sprite's size and the
 * scene intensity scales its alpha. The map comes from the pool on Init and goes back on
 * destruction. RenderLights clears and redraws it only when lights exist, while Apply always
 * blends it onto the screen. RecordingTargets records draws, render-state calls and each target's
 * begin, end and clear history.
 */
#include "vfx/lighting_scene.h"

#include <gtest/gtest.h>

#include <string>

#include "core/game_clock.h"
#include "core/screen_metrics.h"
#include "graphics/graphics_fixture.h"
#include "vfx/recording_targets.h"

namespace {

using vfx::LightingScene;
using vfx::SceneLight;
using vfx_test::RecordingTargets;

// A 1000 x 500 screen; "glow.png" is 100 x 100 pixels, 0.1 by 0.2 of the screen.
class LightingSceneTest : public DrawingGlobalsTest {
 protected:
  // The pool is given here so that Init can take a target from it; without Init the scene has no
  // map at all.
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(1000, 500);
    gfx_.AddImage("glow.png", 100, 100);
    gfx_.GivePool();
  }
  RecordingTargets gfx_;
};

TEST_F(LightingSceneTest, LightVisibilityCountsTouchingEdges) {
  LightingScene scene;
  // The phase is random, so only its range [0, 20] is checked.
  SceneLight* light = scene.AddLight("glow.png", Vec2(0.5f, 0.5f), 0xFFFFFFFF, false);
  ASSERT_NE(light, nullptr);
  EXPECT_FLOAT_EQ(light->naturalSize.x, 0.1f);
  EXPECT_FLOAT_EQ(light->naturalSize.y, 0.2f);
  EXPECT_FALSE(light->flag2);
  EXPECT_GE(light->pulsePhase, 0.0f);
  EXPECT_LE(light->pulsePhase, 20.0f);
  // The light is 0.1 wide, so at x = -0.05 its right edge lands exactly on 0. Moving just 0.001
  // further out makes it invisible.
  const struct {
    Vec2 at;
    float scale;
    bool visible;
  } cases[] = {
      {Vec2(-0.05f, 0.5f), 1.0f, true},  // right edge exactly at 0
      {Vec2(-0.051f, 0.5f), 1.0f, false},
      {Vec2(1.05f, 0.5f), 1.0f, true},  // left edge exactly at 1
      {Vec2(0.5f, 1.2f), 1.0f, false},
      {Vec2(0.6f, 0.5f), 2.0f, false},  // (0.55 x 2) is past the right edge
      {Vec2(0.5f, 0.5f), 2.0f, true},
  };
  for (const auto& c : cases) {
    light->position = c.at;
    EXPECT_EQ(light->IsVisible(Vec2(0.0f, 0.0f), c.scale), c.visible) << c.at.x << ", " << c.at.y;
  }
  light->position = Vec2(0.5f, 0.5f);
  // A disabled light is invisible even when centred on screen.
  light->enabled = false;
  EXPECT_FALSE(light->IsVisible(Vec2(0.0f, 0.0f), 1.0f));
}

// The pulse scales the natural width: 0.1 x (1 + 0.5 x sin(2t)) is 0.15 at the peak and 0.05 at
// the trough. The sprite stays centred, so 0.5 - 0.05 / 2 = 0.475.
TEST_F(LightingSceneTest, PulseSwingsTheSizeAndIntensityTakesTheAlpha) {
  LightingScene scene;
  SceneLight* light = scene.AddLight("glow.png", Vec2(0.5f, 0.5f), 0x80FF0000, true);
  light->pulsing = true;
  light->pulseFrequency = 2.0f;
  light->pulseAmplitude = 0.5f;
  light->pulsePhase = 0.0f;
  // The pulse reads time from the GameClock singleton, so the test sets totalTime directly.
  GameClock::Instance().totalTime = 3.14159265f / 4.0f;  // sin(2t) = 1
  light->Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_NEAR(light->sprite.size.x, 0.15f, 1e-5f);
  GameClock::Instance().totalTime = 3.0f * 3.14159265f / 4.0f;  // sin(2t) = -1
  light->Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_NEAR(light->sprite.size.x, 0.05f, 1e-5f);
  EXPECT_NEAR(light->sprite.position.x, 0.475f, 1e-5f);  // centred
  EXPECT_EQ(light->sprite.color, 0x80FF0000u);

  scene.SetIntensity(0.0f);
  light->Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(light->sprite.color, 0x00FF0000u);
  scene.SetIntensity(0.5f);
  light->Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(light->sprite.color >> 24, 64u);  // 128 / 255 x 0.5 x 255, truncated
}

// Before Init there is no map, so both RenderLights and Apply do nothing. Init clears the map once
// to opaque black and ends its render.
TEST_F(LightingSceneTest, LightMapIsDrawnOnlyWithLightsAndAppliedAlways) {
  LightingScene scene;
  scene.RenderLights(Vec2(0.0f, 0.0f), 1.0f);  // no map: nothing
  scene.Apply();
  EXPECT_TRUE(gfx_.draws.empty());

  scene.Init(1024, 512, 16);
  auto* map = static_cast<vfx_test::RecordingTarget*>(scene.GetLightMap());
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->width, 1024);
  EXPECT_EQ(map->bits, 16);
  EXPECT_EQ(map->clears, (std::vector<uint32_t>{0xFF000000u}));
  EXPECT_EQ(map->endCount, 1);

  scene.RenderLights(Vec2(0.0f, 0.0f), 1.0f);  // no lights: the map stays
  EXPECT_EQ(map->beginCount, 1);
  scene.Apply();
  ASSERT_EQ(gfx_.draws.size(), 1u);
  EXPECT_EQ(gfx_.drawTargets[0], map);
  const ScreenVertex& corner = gfx_.draws[0].vertices[2];  // bottom-right
  EXPECT_EQ(corner.color, 0x80808080u);
  // The map is wider than the screen, so Apply uses only the screen's share of its texture: 1000 /
  // 1024 in u.
  EXPECT_NEAR(std::max(corner.u, gfx_.draws[0].vertices[0].u), 1000.0f / 1024.0f, 1e-6f);
  std::string calls;
  for (const auto& c : gfx_.calls) calls += c + ";";
  EXPECT_NE(calls.find("Stage(0, 4, 2);SetRenderState(1, 0);SetRenderState(6, 9);"
                       "SetRenderState(7, 5);Draw;SetRenderState(6, 7);SetRenderState(7, 8);"
                       "SetRenderState(1, 1);Stage(0, 4, 0);"),
            std::string::npos)
      << calls;

  // The off-screen light fails IsVisible and the missing picture has nothing to draw, so only one
  // light reaches the map. The map is cleared to the ambient colour and its render is ended.
  scene.AddLight("glow.png", Vec2(0.5f, 0.5f), 0xFFFFFFFF, true);
  SceneLight* offScreen = scene.AddLight("glow.png", Vec2(3.0f, 0.5f), 0xFFFFFFFF, true);
  scene.AddLight("missing.png", Vec2(0.5f, 0.5f), 0xFFFFFFFF, true);  // draws nothing
  scene.ambientColor = 0xFF404040;
  gfx_.draws.clear();
  gfx_.drawTargets.clear();
  scene.RenderLights(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(map->clears.back(), 0xFF404040u);
  ASSERT_EQ(gfx_.draws.size(), 1u);  // only the visible light with a picture
  EXPECT_FALSE(map->rendering);

  // A SceneLight that the scene does not own is ignored, leaving two of the three lights.
  scene.RemoveLight(offScreen);
  SceneLight stranger;
  scene.RemoveLight(&stranger);
  EXPECT_EQ(scene.GetLights().size(), 2u);
}

// Destruction must move the map from the pool's used list to its free list.
TEST_F(LightingSceneTest, DestructionGivesTheMapBack) {
  {
    LightingScene scene;
    scene.Init(64, 64, 16);
    EXPECT_EQ(gfx_.GetPool()->GetUsed().size(), 1u);
  }
  EXPECT_EQ(gfx_.GetPool()->GetUsed().size(), 0u);
  EXPECT_EQ(gfx_.GetPool()->GetFree().size(), 1u);
}

}  // namespace
