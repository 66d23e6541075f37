// The splash's two threads side by side: the loading thread ticks the boot pages (the game
// clock, the pages' switch of the input listeners) and draws them through the real device
// in a window, while the main thread pumps focus changes, pointer moves, clicks and keys into
// the same objects. CI builds this under ThreadSanitizer (tools/run_tests.sh), where any
// unguarded value the two threads share fails the program; it holds in any build.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/loading_task.h"
#include "audio/audio.h"
#include "core/game_clock.h"
#include "core/res_man.h"
#include "core/screen_metrics.h"
#include "gameflow/game_flow_manager.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_image.h"
#include "platform/kernel/kernel.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "shell/game_app.h"
#include "support/png_writer.h"
#include "support/wav_builder.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"
#include "ui/ui_manager.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Posts a round of input before each real pump, as a player busy during the splash would.
class BusyPlayerHandler : public WindowHandlerWin32 {
 public:
  BusyPlayerHandler() : WindowHandlerWin32(kWidth, kHeight) {}

  bool PumpMessages(float dt) override {
    if (window) {
      ++pumps;
      lastX = 40 + (pumps * 37) % (kWidth - 80);
      lastY = 30 + (pumps * 23) % (kHeight - 60);
      const LPARAM at = MAKELPARAM(lastX, lastY);
      PostMessageA(window, WM_ACTIVATE, WA_INACTIVE, 0);
      PostMessageA(window, WM_ACTIVATE, WA_ACTIVE, 0);
      PostMessageA(window, WM_MOUSEMOVE, 0, at);
      PostMessageA(window, WM_LBUTTONDOWN, 0, at);
      PostMessageA(window, WM_LBUTTONUP, 0, at);
      PostMessageA(window, WM_KEYDOWN, VK_SPACE, 0);
      PostMessageA(window, WM_KEYUP, VK_SPACE, 0);
    }
    return WindowHandlerWin32::PumpMessages(dt);
  }

  int pumps = 0;
  int lastX = 0;
  int lastY = 0;
};

class ThreadsApp : public GameApp {
 public:
  explicit ThreadsApp(std::unique_ptr<WindowHandler> handler) : GameApp(std::move(handler)) {}
  std::string GetSaveFileName() override { return "threads.rms"; }
};

size_t CountListeners() {
  size_t count = 0;
  for (input::MouseListener* listener : input::MouseDevice::Instance().GetListeners()) {
    if (listener) ++count;
  }
  return count + input::KeyboardDevice::Instance().GetListeners().size();
}

TEST(SplashThreads, InputPumpedOnTheMainThreadWhileTheSplashTicksAndDraws) {
  if (!platform::StartVideo()) GTEST_SKIP() << "no display";
  std::error_code error;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("splash-threads-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  const std::vector<uint32_t> red(128 * 64, 0xFFFF2010u);
  ASSERT_TRUE(testing_support::WritePng("logo.png", 128, 64, red.data()));
  std::ofstream("chime.wav", std::ios::binary) << testing_support::MakeWav(22050, 22050);
  // Two pages no click cuts short, so the main thread pumps through both and the end; the
  // first plays a sound while focus changes pause and resume the output.
  std::ofstream("pages.lua")
      << "Pages = {"
         " { Type = 'sprite', Image = 'logo.png', FadeIn = 0.2, StayTime = 0.4, FadeOut = 0.2,"
         "   AllowSkip = false, Sound = 'chime.wav', SoundTime = 0 },"
         " { Type = 'sprite', Image = 'logo.png', FadeIn = 0, StayTime = 0.6, FadeOut = 0,"
         "   AllowSkip = false } }";

  auto owned = std::make_unique<BusyPlayerHandler>();
  BusyPlayerHandler* handler = owned.get();
  ASSERT_TRUE(handler->CreateGameWindow("splash threads"));
  {
    ThreadsApp app(std::move(owned));
    ASSERT_TRUE(handler->InitGraphics());
    Graphics* g = Graphics::Instance();
    ASSERT_TRUE(g->CreateDevice(kWidth, kHeight, false, 0));
    // As the game starts: the sound output is up on the main thread before the splash.
    audio::Audio::Instance().Init("", false);
    // And the interface manager, which hears the same input as the boot loader.
    ui::UIManager::Instance();
    // The main thread's 100 ms waits are cut short, so it pumps many rounds per page.
    const platform::SleepHook previousSleep = platform::SetSleepHook(
        [](uint32_t) { std::this_thread::sleep_for(std::chrono::milliseconds(2)); });
    const size_t listenersBefore = CountListeners();
    const float clockBefore = GameClock::Instance().totalTime;
    gameflow::GameFlowManager::Instance().focusGainTime = -1.0f;

    TaskLoaderSplash splash(&app, "pages.lua");
    EXPECT_TRUE(splash.Run());
    platform::SetSleepHook(previousSleep);

    EXPECT_GE(handler->pumps, 20) << "the main thread pumped through the splash";
    EXPECT_GT(GameClock::Instance().totalTime, clockBefore + 1.0f) << "the pages ran their time";
    // The focus came back during the splash at a time of the clock the worker kept.
    const float gained = gameflow::GameFlowManager::Instance().focusGainTime;
    EXPECT_GE(gained, clockBefore);
    EXPECT_LE(gained, GameClock::Instance().totalTime);
    // The last pointer move reached the mouse device, normalised to the window.
    EXPECT_NEAR(input::MouseDevice::Instance().GetX(), static_cast<float>(handler->lastX) / kWidth,
                0.01f);
    EXPECT_NEAR(input::MouseDevice::Instance().GetY(), static_cast<float>(handler->lastY) / kHeight,
                0.01f);
    EXPECT_EQ(ScreenOffset.x, 0);
    EXPECT_EQ(CountListeners(), listenersBefore) << "the boot loader left the input devices";

    audio::Audio::ResetInstance();
    g->Shutdown();
    DestroyGraphics();
  }
  res::ResMan::Instance().Reset();
  ForgetSurfaceFileTypes();
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir, error);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
