// The start's two threads side by side, as the game starts: in full screen with a letter-box,
// the loading thread plays the game's own splash pages (the logo and the keyframed video),
// then preloads sprite sets, a skin and the skeletal animations, drawing the loading screen,
// while the main thread pumps focus changes, pointer moves, clicks and key presses and
// releases into the same objects. CI builds this under ThreadSanitizer (tools/run_tests.sh),
// where any unguarded value the two threads share fails the program; it holds in any build.
// Two smaller cases pin orders a timed run meets only now and then: input that arrives after
// the worker changed the devices' listeners, and a boot loader joining them while input flows.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/boot_loader.h"
#include "app/loading_task.h"
#include "audio/audio.h"
#include "core/game_clock.h"
#include "core/res_man.h"
#include "core/screen_metrics.h"
#include "cutscene/video_hooks.h"
#include "gameflow/game_flow_manager.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_image.h"
#include "platform/kernel/kernel.h"
#include "platform/win32/messages.h"
#include "platform/win32/window.h"
#include "shell/game_app.h"
#include "ui/biped_file.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"
#include "ui/sprite_set.h"
#include "ui/ui_manager.h"
#include "ui/ui_skin.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Posts a round of input before each real pump, as a player busy during the start would: the
// focus lost and back, a move and a letter key pressed; every so often a click, and the
// letters let go (each release cuts the splash page short, so not every round, or the video
// never plays).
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
      PostMessageA(window, WM_KEYDOWN, 'A' + pumps % 26, 0);
      if (pumps % 50 == 1) {
        PostMessageA(window, WM_LBUTTONDOWN, 0, at);
        PostMessageA(window, WM_LBUTTONUP, 0, at);
        for (WPARAM key = 'A'; key <= 'Z'; ++key) PostMessageA(window, WM_KEYUP, key, 0);
      }
    }
    return WindowHandlerWin32::PumpMessages(dt);
  }

  int pumps = 0;
  int lastX = 0;
  int lastY = 0;
};

// The game's start in full screen, with the game's keyframed videos for the splash.
class ThreadsApp : public GameApp {
 public:
  explicit ThreadsApp(std::unique_ptr<WindowHandler> handler) : GameApp(std::move(handler)) {}
  std::string GetSaveFileName() override { return "threads.rms"; }
  bool WantsFullScreen() override { return true; }
  std::unique_ptr<BootVideo> OpenBootVideo(const std::string& name) override {
    std::unique_ptr<BootVideo> video = cutscene::OpenBootVideo(name);
    if (video) ++videosOpened;
    return video;
  }
  int videosOpened = 0;
};

// Hears, on the main thread, the clicks and key releases that reach the devices' listeners.
struct InputCount : input::KeyboardListener, input::MouseListener {
  void OnKeyUp(const input::KeyRecord& /*key*/) override { ++keyUps; }
  void OnButtonUp(const input::ButtonRecord& /*button*/, const Vec2& /*at*/) override { ++clicks; }
  int keyUps = 0;
  int clicks = 0;
};

// The keys of a named set, and the removal (so deletion) of every entry added since.
template <typename Set>
std::set<uint32_t> KeysOf(const Set& set) {
  std::set<uint32_t> keys;
  for (const auto& entry : set) keys.insert(entry.first);
  return keys;
}

template <typename Set>
void RemoveKeysNotIn(Set& set, const std::set<uint32_t>& keep) {
  std::vector<uint32_t> added;
  for (const auto& entry : set) {
    if (!keep.count(entry.first)) added.push_back(entry.first);
  }
  for (uint32_t key : added) set.RemoveKey(key);
}

size_t CountListeners() {
  size_t count = 0;
  for (input::MouseListener* listener : input::MouseDevice::Instance().GetListeners()) {
    if (listener) ++count;
  }
  return count + input::KeyboardDevice::Instance().GetListeners().size();
}

TEST(SplashThreads, TheGamesStartInFullScreenWithInputPumpedOnTheMainThread) {
  if (!platform::StartVideo()) GTEST_SKIP() << "no display";
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(VANTOR_DATA_DIR);

  auto owned = std::make_unique<BusyPlayerHandler>();
  BusyPlayerHandler* handler = owned.get();
  ASSERT_TRUE(handler->CreateGameWindow("splash threads"));
  {
    ThreadsApp app(std::move(owned));
    ASSERT_TRUE(handler->InitGraphics());
    // As the game sets its display up: full screen on the wide screen this test's display
    // has (tests/CMakeLists.txt), the 4:3 game area between bars.
    ASSERT_TRUE(app.SetupDisplay());
    ASSERT_TRUE(app.IsFullScreen());
    Graphics* g = Graphics::Instance();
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
    auto heard = std::make_unique<InputCount>();

    // As the game's splash (its ShowSplash): the distribution's sprites, then its pages.
    ui::SpriteSet::Instance().SetLazyLoading(true);
    ui::LoadSpriteSet("distro/sprites.lua");
    TaskLoaderSplash splash(&app, "distro/distro.lua");
    EXPECT_TRUE(splash.Run());
    EXPECT_EQ(app.videosOpened, 1) << "the video page opened its video";
    EXPECT_GT(heard->keyUps, 0) << "key releases reached the listeners during the splash";
    EXPECT_GT(heard->clicks, 0);
    // The focus came back during the splash at a time of the clock the worker kept.
    const float gained = gameflow::GameFlowManager::Instance().focusGainTime;
    EXPECT_GE(gained, clockBefore);
    EXPECT_LE(gained, GameClock::Instance().totalTime);

    // As the game's preload (its LoadResources): the loading screen drawn from the worker at
    // every sprite set, the skin, the skeletal animations.
    const std::set<uint32_t> skinsBefore = KeysOf(ui::UISkin::Instance());
    app.SetLoadingScreenShown(true);
    TaskLoaderAssets assets(&app, {"ui_img/sprites.lua", "effects/sprites.lua"}, {"ui/skins.skin"},
                            true, false);
    EXPECT_TRUE(assets.Run());
    app.SetLoadingScreenShown(false);
    platform::SetSleepHook(previousSleep);

    // The worker drew between bars, and the main thread mapped the pointer through them.
    EXPECT_GT(ScreenOffset.x, 0) << "a letter-box";
    const Vec2 expected = ClientToGameArea(
        handler->clientRect.right - handler->clientRect.left,
        handler->clientRect.bottom - handler->clientRect.top,
        static_cast<int>(handler->currentWidth), static_cast<int>(handler->currentHeight),
        ScreenOffset.x, ScreenOffset.y, handler->lastX, handler->lastY);
    // A point over a bar stands at the game area's edge.
    EXPECT_NEAR(input::MouseDevice::Instance().GetX(), std::clamp(expected.x, 0.0f, 1.0f), 0.01f);
    EXPECT_NEAR(input::MouseDevice::Instance().GetY(), std::clamp(expected.y, 0.0f, 1.0f), 0.01f);
    heard.reset();
    EXPECT_EQ(CountListeners(), listenersBefore) << "the boot loader left the input devices";

    RemoveKeysNotIn(ui::UISkin::Instance(), skinsBefore);
    RemoveKeysNotIn(bones::BipedAnimSet::Instance(), {});
    cutscene::DestroyCachedVideos();
    audio::Audio::ResetInstance();
    g->Shutdown();
    DestroyGraphics();
  }
  ScreenOffset.x = 0;
  ScreenOffset.y = 0;
  ui::SpriteSet::Instance().Clear();
  ui::SpriteSet::Instance().SetLazyLoading(false);
  res::ResMan::Instance().Reset();
  ForgetSurfaceFileTypes();
  input::KeyboardDevice::Instance().ClearKeys();
  input::MouseDevice::Instance().Reset();
  std::filesystem::current_path(previous);
}

// The worker's work on the devices, then the main thread's keys and clicks, ordered only by a
// relaxed flag, which orders nothing for the sanitizer: the devices' locks alone may order
// the two threads' work on their tables and listeners.
TEST(SplashThreads, InputAfterTheWorkerChangedTheDevicesWaitsForTheirLocks) {
  input::KeyboardDevice& keys = input::KeyboardDevice::Instance();
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  keys.SetLocked(true);
  mouse.SetLocked(true);
  {
    input::KeyboardListener keyListener;
    input::MouseListener mouseListener;
    struct Case {
      const char* name;
      std::function<void()> work;
    };
    const Case cases[] = {
        {"a keyboard listener joins and leaves", [] { input::KeyboardListener joinsAndLeaves; }},
        {"a keyboard listener switched", [&keyListener] { keyListener.SetEnabled(false); }},
        {"a mouse listener switched", [&mouseListener] { mouseListener.SetEnabled(false); }},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      std::atomic<bool> done{false};
      std::thread worker([&c, &done] {
        c.work();
        done.store(true, std::memory_order_relaxed);
      });
      while (!done.load(std::memory_order_relaxed)) std::this_thread::yield();
      keys.OnKeyDown(VK_SPACE);
      keys.OnKeyUp(VK_SPACE);
      mouse.OnButtonDown(0);
      mouse.OnButtonUp(0);
      worker.join();
    }
  }
  keys.SetLocked(false);
  mouse.SetLocked(false);
  keys.ClearKeys();
  mouse.Reset();
}

// Holds a device's lock from inside a pass on another thread until let go.
class Gate {
 public:
  void Hold() {
    std::unique_lock<std::mutex> lock(mutex_);
    held_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return open_; });
  }
  void WaitHeld() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return held_; });
  }
  void Open() {
    std::lock_guard<std::mutex> lock(mutex_);
    open_ = true;
    changed_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool held_ = false;
  bool open_ = false;
};

struct MouseGate : input::MouseListener, Gate {
  void OnMove(const Vec2& /*from*/, const Vec2& /*to*/) override { Hold(); }
};

struct KeyGate : input::KeyboardListener, Gate {
  void OnChar(uint32_t /*code*/) override { Hold(); }
};

// Waits until the device lists a listener it did not before.
template <typename Listener, typename Device>
Listener* WaitForNewListener(Device& device, const std::vector<Listener*>& before) {
  for (;;) {
    for (Listener* listener : device.GetListeners()) {
      if (listener && std::find(before.begin(), before.end(), listener) == before.end()) {
        return listener;
      }
    }
    std::this_thread::yield();
  }
}

// The splash's worker makes the boot loader while the main thread delivers input: from the
// moment it is listed by either device, it is deaf. Each device's lock is held by a pass on
// another thread at the moment that matters, so the loader's construction stops right after
// it joined that device, whatever the machine's speed.
TEST(SplashThreads, TheBootLoaderIsDeafFromTheMomentEachDeviceListsIt) {
  input::KeyboardDevice& keys = input::KeyboardDevice::Instance();
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  keys.SetLocked(true);
  mouse.SetLocked(true);
  auto mouseGate = std::make_unique<MouseGate>();
  auto keyGate = std::make_unique<KeyGate>();
  const std::vector<input::KeyboardListener*> keysBefore = keys.GetListeners();
  const std::vector<input::MouseListener*> miceBefore = mouse.GetListeners();

  // The mouse held: the loader joins the keyboard and waits to join the mouse.
  std::thread moving([&mouse] { mouse.OnMove(Vec2(0.25f, 0.25f)); });
  mouseGate->WaitHeld();
  std::unique_ptr<BootLoader> loader;
  std::thread making([&loader] { loader = std::make_unique<BootLoader>(true); });
  input::KeyboardListener* joinedKeys = WaitForNewListener(keys, keysBefore);
  EXPECT_FALSE(joinedKeys->IsEnabled()) << "listed by the keyboard, and hearing keys";

  // The keyboard held, the mouse let go: the loader joins the mouse and its construction
  // goes no further than the keyboard's lock.
  std::thread typing([&keys] { keys.OnChar('a'); });
  keyGate->WaitHeld();
  mouseGate->Open();
  input::MouseListener* joinedMouse = WaitForNewListener(mouse, miceBefore);
  EXPECT_FALSE(joinedMouse->IsEnabled()) << "listed by the mouse, and hearing clicks";

  keyGate->Open();
  moving.join();
  typing.join();
  making.join();
  ASSERT_TRUE(loader);
  EXPECT_FALSE(loader->input::KeyboardListener::IsEnabled());
  EXPECT_FALSE(loader->input::MouseListener::IsEnabled());
  loader.reset();
  keyGate.reset();
  mouseGate.reset();
  keys.SetLocked(false);
  mouse.SetLocked(false);
  mouse.Reset();
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
