#include "app/loading_task.h"

#include <chrono>
#include <mutex>
#include <system_error>
#include <utility>

#include "app/boot_loader.h"
#include "app/app_base.h"
#include "core/log.h"
#include "graphics/dx8_graphics.h"
#include "platform/d3d8/d3d8_gl.h"
#include "platform/kernel/kernel.h"
#include "platform/win32/display_connection.h"
#include "ui/biped_file.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"
#include "ui/sprite_set.h"
#include "ui/ui_skin.h"

namespace {

Thread::CreateHook g_threadCreateHook = nullptr;
std::atomic<bool> g_taskRunning{false};

// A resize kept while a task runs; written and read on the main thread only.
struct PendingResize {
  bool set = false;
  uint32_t width = 0;
  uint32_t height = 0;
};
PendingResize g_pendingResize;

// The device of the running graphics object when it is the OpenGL-backed one.
IDirect3DDevice8* TaskGLDevice() {
  auto* graphics = dynamic_cast<Dx8Graphics*>(Graphics::Instance());
  return graphics ? static_cast<IDirect3DDevice8*>(graphics->GetDevice()) : nullptr;
}

// Lets go of the context on this thread; true when there is none to hand over.
bool ReleaseTaskContext() {
  IDirect3DDevice8* device = TaskGLDevice();
  if (!device) return true;
  if (!platform::d3d8::DetachContext(device)) {
    VLOG(MSG_ERROR, "Unable to release the graphics context for the loading task");
    return false;
  }
  return true;
}

void TakeTaskContext() {
  IDirect3DDevice8* device = TaskGLDevice();
  // Over a lost display no context moves: the task ends and the program quits.
  if (device && !platform::d3d8::AttachContext(device) && !platform::DisplayConnectionLost()) {
    VLOG(MSG_ERROR, "Unable to take the graphics context for the loading task");
  }
}

bool StartStdThread(Thread* thread) {
  try {
    thread->handle = std::make_unique<std::thread>(&Thread::EntryPoint, thread);
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

}  // namespace

// --- Thread ----------------------------------------------------------------------------------

Thread::CreateHook Thread::SetCreateHook(CreateHook hook) {
  return std::exchange(g_threadCreateHook, hook);
}

bool Thread::Start(Thread* thread) {
  if (thread->state.load() != kNotStarted) {
    VLOG(MSG_ERROR, "Thread is in an invalid state for starting!");
    return false;
  }
  // The state is running before the thread can look at it.
  thread->state.store(kRunning);
  const bool made = g_threadCreateHook ? g_threadCreateHook(thread) : StartStdThread(thread);
  if (!made) {
    VLOG(MSG_ERROR, "Unable to intialize thread!");
    thread->state.store(kFailed);
    return false;
  }
  return true;
}

bool Thread::Wait(Thread* thread) {
  if (thread->state.load() == kNotStarted) return false;
  if (thread->handle && thread->handle->joinable()) thread->handle->join();
  return true;
}

void Thread::Stop(Thread* thread) {
  if (!thread->handle) return;
  if (thread->handle->joinable()) thread->handle->join();
  thread->handle.reset();
}

int32_t Thread::EntryPoint(Thread* thread) {
  thread->exitCode = thread->function ? thread->function(thread) : 0;
  return thread->exitCode;
}

// --- TaskLoader ------------------------------------------------------------------------------

TaskLoader::TaskLoader(AppBase* app) : app_(app) {}

TaskLoader::~TaskLoader() = default;

bool TaskLoader::IsTaskRunning() {
  return g_taskRunning.load();
}

bool TaskLoader::DeferResize(uint32_t width, uint32_t height) {
  if (!g_taskRunning.load()) return false;
  g_pendingResize = PendingResize{true, width, height};
  return true;
}

bool TaskLoader::RunWorker(Thread::Function worker) {
  Log::Instance().SetThreadSafe(true);
  input::MouseDevice::Instance().SetLocked(true);
  input::KeyboardDevice::Instance().SetLocked(true);
  g_pendingResize = PendingResize{};

  // The worker draws: it holds the context for the task's length.
  const bool handOver = ReleaseTaskContext();
  running_.store(true);
  g_taskRunning.store(true);
  Thread thread;
  thread.user = this;
  thread.function = worker;
  WindowHandler* handler = app_ ? app_->GetWindowHandler() : nullptr;
  if (handOver && Thread::Start(&thread)) {
    for (;;) {
      Sleep(kPumpIntervalMs);
      if (!running_.load()) break;
      if (handler && !handler->quit) {
        handler->SleepIfInactive();
        handler->PumpMessages(0.0f);
        quitRequested_.store(handler->quit);
      }
    }
    Thread::Wait(&thread);
  } else {
    // Nothing runs that would ever clear the flag.
    running_.store(false);
  }
  g_taskRunning.store(false);
  TakeTaskContext();

  Log::Instance().SetThreadSafe(false);
  input::MouseDevice::Instance().SetLocked(false);
  input::KeyboardDevice::Instance().SetLocked(false);
  Thread::Stop(&thread);

  if (g_pendingResize.set) {
    const PendingResize resize = std::exchange(g_pendingResize, PendingResize{});
    if (Graphics* graphics = Graphics::Instance()) {
      graphics->SetBackBufferSize(resize.width, resize.height);
    }
  }
  return true;
}

// --- The splash ------------------------------------------------------------------------------

// A display that waits for its refresh holds each page's frame for one refresh; one that does
// not (a software renderer, a remote display) would have the worker draw as fast as it can,
// taking the processors the start-up needs for no picture anyone sees.
void TaskLoaderSplash::PaceSplashFrame(std::chrono::steady_clock::time_point* next) {
  using Clock = std::chrono::steady_clock;
  const auto now = Clock::now();
  *next += std::chrono::microseconds(1000000 / kSplashFramesPerSecond);
  // A slow frame starts the count again rather than drawing the lost ones at full speed.
  if (*next <= now) {
    *next = now;
    return;
  }
  Sleep(static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(*next - now).count()));
}

TaskLoaderSplash::TaskLoaderSplash(AppBase* app, std::string pageFile)
    : TaskLoader(app), pageFile_(std::move(pageFile)) {}

bool TaskLoaderSplash::Run() {
  return RunWorker(&TaskLoaderSplash::Worker);
}

int32_t TaskLoaderSplash::Worker(Thread* thread) {
  auto* task = static_cast<TaskLoaderSplash*>(thread->user);
  TakeTaskContext();
  int32_t code = 0;
  {
    BootLoader loader(true);
    loader.Load(task->pageFile_);
    auto next = std::chrono::steady_clock::now();
    while (!loader.IsDone()) {
      loader.Tick();
      if (task->IsQuitRequested()) {
        code = -1;
        break;
      }
      loader.Render();
      PaceSplashFrame(&next);
    }
    // The pages' sounds stop and their videos go back before the main thread goes on.
  }
  ReleaseTaskContext();
  task->ClearRunning();
  return code;
}

// --- The preload -----------------------------------------------------------------------------

TaskLoaderAssets::TaskLoaderAssets(AppBase* app, const std::vector<std::string>& spriteFiles,
                                   const std::vector<std::string>& skinFiles,
                                   bool loadSkeletalAnimations, bool packedSpriteSets)
    : TaskLoader(app),
      spriteFiles_(spriteFiles),
      skinFiles_(skinFiles),
      loadSkeletalAnimations_(loadSkeletalAnimations),
      packedSpriteSets_(packedSpriteSets) {}

bool TaskLoaderAssets::Run() {
  return RunWorker(&TaskLoaderAssets::Worker);
}

int32_t TaskLoaderAssets::Worker(Thread* thread) {
  auto* task = static_cast<TaskLoaderAssets*>(thread->user);
  TakeTaskContext();
  bool stopped = false;
  for (const std::string& file : task->spriteFiles_) {
    if (task->packedSpriteSets_) {
      ui::SpriteSet::Instance().LoadBinary(file);
    } else {
      ui::SpriteSet::Instance().Load(file, true);
    }
    if (task->IsQuitRequested()) {
      stopped = true;
      break;
    }
  }
  if (!stopped) {
    for (const std::string& file : task->skinFiles_) {
      ui::UISkin::Instance().Load(file);
      if (task->IsQuitRequested()) {
        stopped = true;
        break;
      }
    }
  }
  if (!stopped && task->loadSkeletalAnimations_) bones::BipedAnimSet::Instance();
  ReleaseTaskContext();
  task->ClearRunning();
  return 0;
}
