/*
 * Tests the loading tasks, which run a worker thread while the main thread keeps pumping window
 * messages. The tests cover the Thread record's start, wait and stop, TaskLoaderSplash and
 * TaskLoaderAssets runs, the log and input locks held during a task, quit handling, deferred
 * resizes and splash frame pacing. The fixture installs a fake display and a short sleep hook,
 * then builds a TaskTestApp around a TaskTestHandler. That handler's PumpMessages counts each call
 * and runs a per-test step, so a test can both act on and watch the main thread while the worker
 * runs.
 */
#include "app/loading_task.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/boot_loader.h"
#include "shell/game_app.h"
#include "core/log.h"
#include "doubles/fake_display.h"
#include "graphics/fake_graphics.h"
#include "platform/kernel/kernel.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"

namespace {

// A window handler whose message pump runs a test's step on the main thread.
class TaskTestHandler : public WindowHandlerWin32 {
 public:
  TaskTestHandler() : WindowHandlerWin32(1024, 768) {}
  // Ignores the frame time. It counts every pump, so tests can tell whether the main thread pumped
  // at all, and runs onPump with this handler before returning true.
  bool PumpMessages(float) override {
    ++pumps;
    if (onPump) onPump(*this);
    return true;
  }
  std::string GetSaveFolder() override { return ""; }
  std::string GetOSLanguage() override { return "english"; }

  // Runs on the main thread inside each pump. Tests use it to set quit, click the mouse, request a
  // resize or sample lock state while the worker is busy.
  std::function<void(TaskTestHandler&)> onPump;
  int pumps = 0;
};

class TaskTestApp : public GameApp {
 public:
  explicit TaskTestApp(std::unique_ptr<WindowHandler> handler) : GameApp(std::move(handler)) {}
  std::string GetSaveFileName() override { return "task.rms"; }
};

class LoadingTaskTest : public ::testing::Test {
 protected:
  // cwd_ can take dir_.path() in the initializer because dir_ is declared first and so is built
  // first. The fake display is installed before the app exists, so the app only ever sees the
  // fake.
  LoadingTaskTest() : cwd_(dir_.path()) {
    previousDisplay_ = platform::UseFakeDisplay(&display_);
    auto handler = std::make_unique<TaskTestHandler>();
    // The raw pointer is taken before ownership moves into app_, so it stays valid only while app_
    // lives.
    handler_ = handler.get();
    app_ = std::make_unique<TaskTestApp>(std::move(handler));
    // The main thread's 100 ms waits are cut short; the worker's pace is its own.
    previousSleep_ = platform::SetSleepHook(
        [](uint32_t) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); });
  }
  // Teardown runs in a fixed order: the sleep hook is restored, then the app is destroyed while
  // the fake display is still in place, and only then is the previous display source put back.
  ~LoadingTaskTest() override {
    platform::SetSleepHook(previousSleep_);
    app_.reset();
    platform::SetDisplaySource(previousDisplay_);
  }

  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_;
  // Collects debug output so tests can search it for the exact messages the code logs.
  testing_support::DebugCapture log_;
  platform::FakeDisplay display_;
  platform::DisplaySource* previousDisplay_ = nullptr;
  platform::SleepHook previousSleep_;
  TaskTestHandler* handler_ = nullptr;
  std::unique_ptr<TaskTestApp> app_;
};

// A page of about 0.3 s that no click cuts short.
constexpr const char* kShortPage =
    "Pages = { { Type = 'sprite', Image = 'logo.png', FadeIn = 0, StayTime = 0.3, FadeOut = 0,"
    " AllowSkip = false } }";

// A Thread that was never started makes Wait return false. A second Start on the same record is
// refused and logs an error. After Stop, the exit code from the function is kept and the handle is
// cleared.
TEST_F(LoadingTaskTest, ThreadRecordStartsOnceAndIsJoined) {
  Thread never;
  EXPECT_FALSE(Thread::Wait(&never)) << "a thread never started is not waited for";

  std::atomic<int> runs{0};
  Thread thread;
  thread.user = &runs;
  // The lambda captures nothing, so the counter reaches it through the user pointer.
  thread.function = [](Thread* t) {
    ++*static_cast<std::atomic<int>*>(t->user);
    return int32_t{7};
  };
  ASSERT_TRUE(Thread::Start(&thread));
  EXPECT_FALSE(Thread::Start(&thread));
  EXPECT_NE(log_.text().find("Thread is in an invalid state for starting!"), std::string::npos);
  EXPECT_TRUE(Thread::Wait(&thread));
  Thread::Stop(&thread);
  EXPECT_EQ(runs.load(), 1);
  EXPECT_EQ(thread.exitCode, 7);
  EXPECT_EQ(thread.handle, nullptr);
}

TEST_F(LoadingTaskTest, AWorkerThatCannotStartDoesNotHangTheTask) {
  // The create hook fails every thread creation. Run must still return true without pumping once,
  // log the failure, and leave the log and the mouse unlocked.
  Thread::CreateHook previous = Thread::SetCreateHook([](Thread*) { return false; });
  dir_.Write("pages.lua", "Pages = { { Type = 'video', Image = 'x' } }");
  TaskLoaderSplash task(app_.get(), "pages.lua");
  EXPECT_TRUE(task.Run());
  // The hook is put back before the assertions, so a failed expectation cannot leave creation
  // disabled.
  Thread::SetCreateHook(previous);
  EXPECT_FALSE(task.IsRunning());
  EXPECT_FALSE(TaskLoader::IsTaskRunning());
  EXPECT_EQ(handler_->pumps, 0);
  // The expected text is matched exactly as the code logs it.
  EXPECT_NE(log_.text().find("Unable to intialize thread!"), std::string::npos);
  EXPECT_FALSE(Log::Instance().IsThreadSafe());
  EXPECT_FALSE(input::MouseDevice::Instance().IsLocked());
}

TEST_F(LoadingTaskTest, NoPagesEndTheWorkerAtOnceAfterOneWait) {
  dir_.Write("pages.lua", "Pages = {}");
  // The worker and the main thread both sleep through the hook.
  std::atomic<int> sleeps{0};
  // Counts every sleep from both threads without sleeping, so each wait returns at once. An empty
  // page list still costs at least one wait.
  platform::SetSleepHook([&sleeps](uint32_t) { ++sleeps; });
  TaskLoaderSplash task(app_.get(), "pages.lua");
  EXPECT_TRUE(task.Run());
  EXPECT_GE(sleeps.load(), 1);
  EXPECT_FALSE(task.IsRunning());
}

// While the worker runs, each pump sees the log in thread-safe mode, the keyboard and mouse
// locked, and IsTaskRunning true. All of these are cleared once Run returns.
TEST_F(LoadingTaskTest, MainThreadPumpsWithLocksWhileTheWorkerRuns) {
  dir_.Write("pages.lua", kShortPage);
  graphics_test::FakeGraphics graphics;
  graphics.AddImage("logo.png", 256, 128);
  bool lockedDuringTask = false;
  bool runningDuringTask = false;
  // Only the last pump's sample survives, so the check reflects the state late in the task.
  handler_->onPump = [&](TaskTestHandler&) {
    lockedDuringTask = Log::Instance().IsThreadSafe() &&
                       input::KeyboardDevice::Instance().IsLocked() &&
                       input::MouseDevice::Instance().IsLocked();
    runningDuringTask = TaskLoader::IsTaskRunning();
  };
  TaskLoaderSplash task(app_.get(), "pages.lua");
  EXPECT_TRUE(task.Run());
  ASSERT_GE(handler_->pumps, 1);
  EXPECT_TRUE(lockedDuringTask);
  EXPECT_TRUE(runningDuringTask);
  EXPECT_FALSE(TaskLoader::IsTaskRunning());
  EXPECT_FALSE(task.IsRunning());
  EXPECT_FALSE(Log::Instance().IsThreadSafe());
  EXPECT_FALSE(input::KeyboardDevice::Instance().IsLocked());
}

// Every pump clicks the left button, and the 30 s page must then end well inside 10 s through its
// 0.05 s fade-out. A Present in the fake's call log shows that the worker drew.
TEST_F(LoadingTaskTest, AClickPumpedOnTheMainThreadSkipsTheSplashPage) {
  // Thirty seconds unless the click cuts the page short.
  dir_.Write("pages.lua",
             "Pages = { { Type = 'sprite', Image = 'logo.png', FadeIn = 0, StayTime = 30,"
             " FadeOut = 0.05 } }");
  graphics_test::FakeGraphics graphics;
  graphics.AddImage("logo.png", 256, 128);
  handler_->onPump = [](TaskTestHandler&) {
    input::MouseDevice::Instance().OnButtonDown(0);
    input::MouseDevice::Instance().OnButtonUp(0);
  };
  const auto start = std::chrono::steady_clock::now();
  TaskLoaderSplash task(app_.get(), "pages.lua");
  EXPECT_TRUE(task.Run());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_GE(handler_->pumps, 1);
  EXPECT_NE(std::find(graphics.calls.begin(), graphics.calls.end(), "Present"),
            graphics.calls.end())
      << "the worker drew the page";
}

// The quit flag is set at the first pump. The page ends even though AllowSkip is false, and after
// that the main thread stops pumping, so the pump count stays at one.
TEST_F(LoadingTaskTest, ClosingTheWindowEndsTheSplashAndStopsPumping) {
  dir_.Write(
      "pages.lua",
      "Pages = { { Type = 'sprite', Image = 'logo.png', StayTime = 30, AllowSkip = false } }");
  graphics_test::FakeGraphics graphics;
  graphics.AddImage("logo.png", 256, 128);
  handler_->onPump = [](TaskTestHandler& h) { h.quit = true; };
  const auto start = std::chrono::steady_clock::now();
  TaskLoaderSplash task(app_.get(), "pages.lua");
  EXPECT_TRUE(task.Run());
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_TRUE(task.IsQuitRequested());
  EXPECT_EQ(handler_->pumps, 1) << "once the quit flag is set the main thread only waits";
}

// With no worker, each Tick pumps once on the calling thread. The 0.3 s page is not over after one
// tick, but the tick after the window closes reports done.
TEST_F(LoadingTaskTest, ALoaderTickedOnTheMainThreadPumpsAndEndsWhenTheWindowCloses) {
  dir_.Write("pages.lua", kShortPage);
  graphics_test::FakeGraphics graphics;
  graphics.AddImage("logo.png", 256, 128);
  BootLoader loader(true);
  loader.Load("pages.lua");
  ASSERT_EQ(loader.GetPageCount(), 1u);
  loader.Tick();
  EXPECT_EQ(handler_->pumps, 1);
  EXPECT_FALSE(loader.IsDone());
  handler_->onPump = [](TaskTestHandler& h) { h.quit = true; };
  loader.Tick();
  EXPECT_TRUE(loader.IsDone());
}

// The preload's worker holds at its first file until the main thread has seen the close.
TaskLoaderAssets* g_heldTask = nullptr;

// None of the files exist, so each load logs a failure. The sink stalls the first failure for up
// to 5000 ms, polling IsQuitRequested, and the test then checks that b.lua and skins.skin were
// never reached.
TEST_F(LoadingTaskTest, ClosingTheWindowDuringThePreloadSkipsTheRestOfTheFiles) {
  std::vector<std::string> sprites = {"a.lua", "b.lua", "c.lua"};
  TaskLoaderAssets task(app_.get(), sprites, {"skins.skin"}, true, false);
  g_heldTask = &task;
  handler_->onPump = [](TaskTestHandler& h) { h.quit = true; };
  std::string seen;
  platform::DebugSink previous = platform::SetDebugOutputSink([&seen](const char* text) {
    seen += text;
    if (std::string(text).find("Unable to load Sprite set a.lua!") == std::string::npos) return;
    for (int i = 0; i < 5000 && !g_heldTask->IsQuitRequested(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  EXPECT_TRUE(task.Run());
  // Restores the sink and clears the global before checking, so later output is not appended to
  // seen.
  platform::SetDebugOutputSink(previous);
  g_heldTask = nullptr;
  EXPECT_NE(seen.find("Unable to load Sprite set a.lua!"), std::string::npos);
  EXPECT_EQ(seen.find("b.lua"), std::string::npos) << seen;
  EXPECT_EQ(seen.find("skins.skin"), std::string::npos) << seen;
  EXPECT_FALSE(task.IsRunning());
}

// Outside a task DeferResize returns false and the caller applies the size itself. During a task
// it returns true and the back buffer stays 1024 wide, and the 800x600 size is applied once Run
// ends.
TEST_F(LoadingTaskTest, AResizeDuringATaskIsAppliedAfterIt) {
  dir_.Write("pages.lua", kShortPage);
  graphics_test::FakeGraphics graphics;
  graphics.AddImage("logo.png", 256, 128);
  graphics.SetBackBufferSize(1024, 768);
  EXPECT_FALSE(TaskLoader::DeferResize(640, 480)) << "no task: applied at once by the caller";
  bool deferred = false;
  uint32_t widthDuringTask = 0;
  handler_->onPump = [&](TaskTestHandler&) {
    deferred = TaskLoader::DeferResize(800, 600);
    widthDuringTask = graphics.GetWidth();
  };
  TaskLoaderSplash task(app_.get(), "pages.lua");
  task.Run();
  ASSERT_GE(handler_->pumps, 1);
  EXPECT_TRUE(deferred);
  EXPECT_EQ(widthDuringTask, 1024u);
  EXPECT_EQ(graphics.GetWidth(), 800u);
}

// The splash draws one frame per sixtieth of a second however fast the device presents, and
// a frame that came late is not made up for by frames at full speed.
TEST_F(LoadingTaskTest, SplashFramesArePacedToTheRefresh) {
  std::vector<uint32_t> asked;
  // Records each requested wait without sleeping.
  platform::SetSleepHook([&asked](uint32_t ms) { asked.push_back(ms); });
  auto next = std::chrono::steady_clock::now();
  // With next at the present moment, one wait of about one 60 Hz frame is requested; 10 to 17 ms
  // allows for rounding and the time spent getting here.
  TaskLoaderSplash::PaceSplashFrame(&next);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_GE(asked[0], 10u);
  EXPECT_LE(asked[0], 17u);

  // When next lies a second in the past, no wait is requested and next is brought forward to near
  // now. Otherwise about sixty frames would be drawn back to back to catch up.
  next = std::chrono::steady_clock::now() - std::chrono::seconds(1);
  TaskLoaderSplash::PaceSplashFrame(&next);
  EXPECT_EQ(asked.size(), 1u);
  EXPECT_GE(next, std::chrono::steady_clock::now() - std::chrono::milliseconds(100));
}

// The splash worker itself keeps to sixty frames a second on a device that presents at once:
// its page of about 0.3 s takes about eighteen frames, not as many as the processor can draw.
TEST_F(LoadingTaskTest, TheSplashWorkerDrawsAtMostSixtyFramesASecond) {
  dir_.Write("pages.lua", kShortPage);
  graphics_test::FakeGraphics graphics;
  graphics.AddImage("logo.png", 256, 128);
  // The worker's waits are real; the main thread's stay short.
  const std::thread::id main = std::this_thread::get_id();
  // The worker sleeps for the real requested time, so its pacing can be measured, while the main
  // thread's waits stay at 1 ms.
  platform::SetSleepHook([main](uint32_t ms) {
    const bool onMain = std::this_thread::get_id() == main;
    std::this_thread::sleep_for(std::chrono::milliseconds(onMain ? 1 : ms));
  });
  const auto start = std::chrono::steady_clock::now();
  TaskLoaderSplash task(app_.get(), "pages.lua");
  EXPECT_TRUE(task.Run());
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const auto frames = std::count(graphics.calls.begin(), graphics.calls.end(), "Present");
  EXPECT_GE(frames, 1) << "the worker drew the page";
  // The bound allows 20 % slack plus two frames. For example, a 0.4 s run at 60 fps allows 0.4 ×
  // 60 × 1.2 + 2 = 30.8 Present calls.
  EXPECT_LE(static_cast<double>(frames),
            seconds * TaskLoaderSplash::kSplashFramesPerSecond * 1.2 + 2.0)
      << frames << " frames in " << seconds << " s";
}

}  // namespace
