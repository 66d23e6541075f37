// The boot splash in the real window (Xvfb in CI): the worker thread takes the OpenGL
// context, draws the page and gives the context back, and the main thread draws again after.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shell/game_app.h"
#include "app/loading_task.h"
#include "core/game_clock.h"
#include "core/res_man.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_image.h"
#include "graphics/graphics_fixture.h"
#include "platform/win32/window.h"
#include "support/archive_builder.h"
#include "support/bmp_shot.h"
#include "support/png_writer.h"
#include "support/temp_dir.h"

namespace {

// Gives the app a fixed save-file name and nothing else.
class SplashTestApp : public GameApp {
 public:
  explicit SplashTestApp(std::unique_ptr<WindowHandler> handler) : GameApp(std::move(handler)) {}
  std::string GetSaveFileName() override { return "splash.rms"; }
};

class SplashWindowTest : public DrawingGlobalsTest {};

TEST_F(SplashWindowTest, TheWorkerDrawsTheSplashPageInTheWindowAndHandsTheContextBack) {
  // Needs a real display, so the test is skipped when video cannot start.
  if (!platform::StartVideo()) GTEST_SKIP() << "no display";
  testing_support::TempDir dir;
  testing_support::ScopedWorkingFolder cwd(dir.path());
  // Clearing the resource manager and the surface file types makes logo.png load from this
  // temporary folder.
  res::ResMan::Instance().Reset();
  ForgetSurfaceFileTypes();
  // A 128x64 image in which every pixel is 0xFFFF2010; the screenshot's 24-bit pixels should read
  // 0xFF2010.
  const std::vector<uint32_t> red(128 * 64, 0xFFFF2010u);
  ASSERT_TRUE(testing_support::WritePng(dir.File("logo.png"), 128, 64, red.data()));
  // Full brightness from the first frame; short, and no click can cut it.
  dir.Write("pages.lua",
            "Pages = { { Type = 'sprite', Image = 'logo.png', FadeIn = 0, StayTime = 0.3,"
            " FadeOut = 0, AllowSkip = false } }");

  // The raw pointer outlives the move into app only as long as app lives. The window is created
  // before the app takes the handler, and graphics are set up after.
  auto owned = std::make_unique<WindowHandlerWin32>(640, 480);
  WindowHandlerWin32* handler = owned.get();
  ASSERT_TRUE(handler->CreateGameWindow("splash test"));
  SplashTestApp app(std::move(owned));
  ASSERT_TRUE(handler->InitGraphics());
  Graphics* g = Graphics::Instance();
  ASSERT_TRUE(g->CreateDevice(640, 480, false, 0));

  GameClock& clock = GameClock::Instance();
  // Gives the clock a 16 ms frame and a fresh counter time before the splash starts.
  clock.frameTime = 0.016f;
  clock.lastCounterTime = GameClock::Now();
  // Requested before Run, so the worker's Present writes splash.bmp.
  g->RequestScreenshot(dir.File("splash"), false);
  TaskLoaderSplash splash(&app, "pages.lua");
  EXPECT_TRUE(splash.Run());
  EXPECT_FALSE(TaskLoader::IsTaskRunning());

  testing_support::BmpShot shot;
  ASSERT_TRUE(shot.Load(dir.File("splash.bmp"))) << "the worker presented no frame";
  ASSERT_EQ(shot.width, 640);
  // Centred in 640x480, the 128x64 page spans x 256..383 and y 208..271. So 260,212 is inside it,
  // while 250,240 and 20,20 are outside.
  EXPECT_EQ(shot.At(320, 240), 0xFF2010u) << "the page, centred";
  EXPECT_EQ(shot.At(320 - 60, 240 - 28), 0xFF2010u);
  EXPECT_EQ(shot.At(20, 20), 0x000000u) << "black around it";
  EXPECT_EQ(shot.At(320 - 70, 240), 0x000000u) << "at its natural size";

  // The main thread has the context again and draws.
  g->RequestScreenshot(dir.File("after"), false);
  // After Run the main thread sets states, clears to green and presents again. A green centre
  // proves that the context came back to it.
  g->SetDefaultRenderStates();
  g->Clear(0xFF00FF00u, 1.0f, 0, true, true, true);
  ASSERT_TRUE(g->BeginFrame());
  g->EndFrame();
  EXPECT_TRUE(g->Present());
  testing_support::BmpShot after;
  ASSERT_TRUE(after.Load(dir.File("after.bmp")));
  EXPECT_EQ(after.At(320, 240), 0x00FF00u);

  // Shuts graphics down and clears the resource and file-type state so later tests start fresh.
  g->Shutdown();
  DestroyGraphics();
  res::ResMan::Instance().Reset();
  ForgetSurfaceFileTypes();
}

}  // namespace
