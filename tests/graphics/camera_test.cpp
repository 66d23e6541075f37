/*
 * Checks the frame camera against the graphics fake. Begin opens a frame, sets identity transforms
 * and clears, and End and Present close it. Begin stops on a failed frame or a missing device.
 * Further checks cover construction values, the basis LookAt builds, and a target placed on the
 * eye.
 */
#include "graphics/camera.h"

#include <gtest/gtest.h>

#include "fake_graphics.h"
#include "core/screen_metrics.h"
#include "support/temp_dir.h"

namespace {

using camera::FbCamera;
using graphics_test::FakeGraphics;
using math::Vec3;

// Eye at (0, 0, 1) looking at the origin with +y up; the caller owns the result.
FbCamera* MakeStartUpCamera() {
  return new FbCamera(Vec3(0, 0, 1), Vec3(0, 0, 0), Vec3(0, 1, 0), 60.0f, 1.0f, Vec2(1, 5000));
}

TEST(CameraTest, BeginOpensClearsAndHandsIdentityTransforms) {
  FakeGraphics g;
  std::unique_ptr<FbCamera> cam(MakeStartUpCamera());
  // Aiming and a new view area change no matrix.
  cam->LookAt(Vec3(0, 20, -20), Vec3(0, 0, 0), Vec3(0, 1, 0));
  cam->SetViewArea(30.0f, 4.0f / 3.0f, Vec2(5, 4000));
  ASSERT_TRUE(cam->Begin());
  EXPECT_TRUE(cam->End());
  cam->Present();
  // The earlier LookAt and SetViewArea still leave both transforms as identity.
  const std::vector<std::string> expected = {
      "BeginFrame",
      "SetTransform(1, identity)",
      "SetTransform(2, identity)",
      "Clear(FF000000, 1, 0, 1, 1, 1)",
      "EndFrame",
      "Present",
  };
  EXPECT_EQ(expected, g.calls);
}

TEST(CameraTest, FailedFrameStopsBegin) {
  FakeGraphics g;
  g.beginResult = false;
  std::unique_ptr<FbCamera> cam(MakeStartUpCamera());
  // No clear is issued, colour or not, once the frame fails to begin.
  cam->clearColor = 0xFF102030u;
  EXPECT_FALSE(cam->Begin());
  EXPECT_EQ(std::vector<std::string>{"BeginFrame"}, g.calls);
}

TEST(CameraTest, BeginWithoutDeviceFails) {
  // No graphics fake exists here, so there is no device; End still succeeds.
  std::unique_ptr<FbCamera> cam(MakeStartUpCamera());
  EXPECT_FALSE(cam->Begin());
  EXPECT_TRUE(cam->End());
}

TEST(CameraTest, BasisAndViewValues) {
  // The aspect comes from these metrics, not from the 1.0 argument; the test restores 800 x 600 at
  // the end.
  SetScreenMetrics(1024, 768);
  testing_support::DebugCapture log;
  std::unique_ptr<FbCamera> cam(MakeStartUpCamera());
  EXPECT_NE(std::string::npos, log.text().find("Camera created"));
  // The device camera takes its aspect from the screen, the rest as given.
  EXPECT_FLOAT_EQ(60.0f, cam->fieldOfView);
  EXPECT_FLOAT_EQ(1024.0f / 768.0f, cam->aspect);
  EXPECT_EQ(5000.0f, cam->nearFar.y);

  cam->LookAt(Vec3(0, 0, -20), Vec3(0, 0, 0), Vec3(0, 2, 0));
  EXPECT_FLOAT_EQ(1.0f, cam->forward.z);
  // (0, 1, 0) × (0, 0, 1) = (1, 0, 0); up is also normalised from length 2 to 1.
  EXPECT_FLOAT_EQ(1.0f, cam->right.x);  // up x forward
  EXPECT_FLOAT_EQ(1.0f, cam->up.y);

  // A target on the eye: forward and right stay zero, without a division by zero.
  cam->LookAt(Vec3(3, 4, 5), Vec3(3, 4, 5), Vec3(0, 1, 0));
  for (const Vec3& v : {cam->forward, cam->right, cam->up}) {
    EXPECT_EQ(0.0f, v.x);
    EXPECT_EQ(0.0f, v.y);
    EXPECT_EQ(0.0f, v.z);
  }
  // Refresh keeps the eye as given even with the degenerate basis.
  cam->Refresh();
  EXPECT_EQ(3.0f, cam->eye.x);
  log.clear();
  cam.reset();
  EXPECT_NE(std::string::npos, log.text().find("Camera Destroyed"));
  SetScreenMetrics(800, 600);
}

}  // namespace
