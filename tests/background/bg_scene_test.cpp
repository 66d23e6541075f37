/*
 * Tests BGScene's camera and loading. SetCameraPosition keeps the camera between the lower bound
 * and cameraMax minus one screen unless freeCamera is set. EdgeScroll moves the camera when the
 * mouse sits near a border of the normalized screen. Load records the requested file name whether
 * or not the file is found.
 */
#include "background/bg_scene.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace {

using background::BGScene;

TEST(BGSceneTest, CameraStaysWithinItsBounds) {
  struct Case {
    Vec2 max;
    Vec2 asked;
    Vec2 expected;
  };
  // Worked case: max (3, 2) less a one-unit screen gives an upper bound of (2, 1), so asking for
  // (5, 5) lands there. With max (0.5, 0.5) the upper bound falls below zero, so the lower bound
  // wins.
  const Case cases[] = {
      {{3, 2}, {5, 5}, {2, 1}},    // upper bound: Max minus one screen
      {{3, 2}, {-1, -1}, {0, 0}},  // lower bound: Min
      {{3, 2}, {1.5f, 0.5f}, {1.5f, 0.5f}},
      {{0.5f, 0.5f}, {0.3f, 0.3f}, {0, 0}},  // upper below Min: pinned to Min
  };
  for (const Case& c : cases) {
    // A fresh scene for each case, so no earlier position or bound carries over.
    BGScene scene;
    scene.cameraMax = c.max;
    scene.SetCameraPosition(c.asked);
    EXPECT_FLOAT_EQ(c.expected.x, scene.GetCameraPosition().x) << c.asked.x;
    EXPECT_FLOAT_EQ(c.expected.y, scene.GetCameraPosition().y) << c.asked.y;
  }
  // With freeCamera set no clamp applies, so a position outside the bounds, such as x = -4, is
  // kept as asked.
  BGScene free;
  free.freeCamera = true;
  free.SetCameraPosition(Vec2(-4, 9));
  EXPECT_FLOAT_EQ(-4.0f, free.GetCameraPosition().x);
}

TEST(BGSceneTest, EdgeScrollMovesAtTheBorders) {
  struct Case {
    Vec2 mouse;
    Vec2 expected;
  };
  // From (1, 1) in a 3 x 3 scene, 0.1 s: 0.08 a step.
  const Case cases[] = {
      {{0.01f, 0.5f}, {0.92f, 1.0f}},  {{0.99f, 0.5f}, {1.08f, 1.0f}},
      {{0.5f, 0.01f}, {1.0f, 0.92f}},  {{0.5f, 0.5f}, {1.0f, 1.0f}},
      {{0.99f, 0.99f}, {1.0f, 1.08f}},  // a corner: the vertical move wins
  };
  // Each case starts again at (1, 1), so moves never add up across cases. The mouse is in 0..1
  // screen units. Even the centre case (0.5, 0.5) expects EdgeScroll to return true, while the
  // camera stays put.
  for (const Case& c : cases) {
    BGScene scene;
    scene.cameraMax = Vec2(3, 3);
    scene.SetCameraPosition(Vec2(1, 1));
    EXPECT_TRUE(scene.EdgeScroll(c.mouse, 0.1f));
    EXPECT_NEAR(c.expected.x, scene.GetCameraPosition().x, 1e-6f) << c.mouse.x << "," << c.mouse.y;
    EXPECT_NEAR(c.expected.y, scene.GetCameraPosition().y, 1e-6f) << c.mouse.x << "," << c.mouse.y;
  }
}

// The temporary working folder lets the relative name resolve. After the failed second Load,
// GetFileName still reports the name that was asked for, not the last one found.
TEST(BGSceneTest, LoadRemembersTheNameAndFindsTheFile) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir.File("ui"));
  dir.Write("ui/menu.lua", "BGScene = {}");
  testing_support::ScopedWorkingFolder folder(dir.path());
  BGScene scene;
  EXPECT_TRUE(scene.Load("ui/menu.lua"));
  EXPECT_EQ("ui/menu.lua", scene.GetFileName());
  EXPECT_FALSE(scene.Load("ui/none.lua"));
  EXPECT_EQ("ui/none.lua", scene.GetFileName());
}

}  // namespace
