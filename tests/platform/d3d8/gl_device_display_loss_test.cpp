// The device over a display that goes away while a worker thread draws (the start-up's
// splash): the frames, the context's way back to the main thread and the device's release
// all return, where a context switch used to wait for the dead server for ever.
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/d3d8_gl.h"
#include "platform/win32/display_connection.h"
#include "platform/win32/window.h"
#include "support/own_x_server.h"
#include "support/windowed_device.h"

// Xlib's display, by the name its functions' types carry (Xlib's header stays out of here).
struct _XDisplay;

namespace gl_device_display_loss_test {
namespace {

constexpr int kEnded = 0;
constexpr int kNoServer = 2;
constexpr int kNoDevice = 4;
constexpr int kNoQuit = 5;
constexpr int kNoSizeQuery = 6;
constexpr int kNoWindowSize = 7;

// A shown window with a device, on an X server of the child's own.
struct Session {
  pid_t server = -1;
  HWND window = nullptr;
  IDirect3D8* d3d = nullptr;
  IDirect3DDevice8* device = nullptr;
};

// kEnded, or why the session could not be opened.
int OpenSession(Session* s) {
  alarm(90);  // a hang ends here, as a signal (or by the program's own deadline, code 3)
  const int number = testing_support::StartOwnXServer(&s->server);
  if (number < 0) return kNoServer;
  testing_support::UseOwnXServer(number);
  s->window = platform::CreateAppWindow("display loss", 64, 64);
  if (!s->window ||
      testing_support::CreateWindowedDevice(s->window, 64, 64, &s->d3d, &s->device) != D3D_OK) {
    return kNoDevice;
  }
  ShowWindow(s->window, SW_SHOW);
  return kEnded;
}

int CloseSession(Session* s) {
  s->device->Release();
  s->d3d->Release();
  platform::DestroyAppWindow(s->window);
  platform::EndVideo();
  return kEnded;
}

int RunDeviceThroughServerLoss() {
  Session session;
  if (const int failed = OpenSession(&session)) return failed;
  IDirect3DDevice8* device = session.device;
  // As the splash does: the worker takes the context and draws while the main thread pumps.
  platform::d3d8::DetachContext(device);
  std::atomic<bool> stop{false};
  std::thread worker([&] {
    platform::d3d8::AttachContext(device);
    while (!stop.load()) {
      device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060, 1.0f, 0);
      device->Present(nullptr, nullptr, nullptr, nullptr);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    platform::d3d8::DetachContext(device);
  });
  // The window shown and the worker drawing before the server goes.
  for (int i = 0; i < 50; ++i) {
    platform::PumpWindowEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(session.server, SIGKILL);
  waitpid(session.server, nullptr, 0);
  bool quit = false;
  // Up to 20 s: a sanitizer build on two busy cores sees the loss late.
  for (int i = 0; i < 2000 && !quit; ++i) {
    quit = !platform::PumpWindowEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  stop = true;
  worker.join();
  if (!quit) return kNoQuit;
  // The task's end: the context comes back, a last frame, and the device goes.
  platform::d3d8::AttachContext(device);
  device->Present(nullptr, nullptr, nullptr, nullptr);
  return CloseSession(&session);
}

// Frames drawn and presented while the server still answers.
void PresentFrames(IDirect3DDevice8* device, int count) {
  for (int i = 0; i < count; ++i) {
    platform::PumpWindowEvents();
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060, 1.0f, 0);
    device->Present(nullptr, nullptr, nullptr, nullptr);
  }
}

// Frames presented, then the server killed and, before anything has looked at the display,
// more frames: the first drawing after a swap is where the driver asks the server for the
// window's size. They return at once and the loss is known.
int RunFrameAfterServerLoss() {
  Session session;
  if (const int failed = OpenSession(&session)) return failed;
  IDirect3DDevice8* device = session.device;
  PresentFrames(device, 3);
  kill(session.server, SIGKILL);
  waitpid(session.server, nullptr, 0);
  for (int i = 0; i < 3; ++i) {
    if (device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF604020, 1.0f, 0) != D3D_OK) {
      return kNoQuit;
    }
    device->Present(nullptr, nullptr, nullptr, nullptr);
  }
  if (!platform::DisplayConnectionLost()) return kNoQuit;
  return CloseSession(&session);
}

// True while the thread waits in poll: Xlib waiting for the server's answer.
bool WaitsInPoll(pid_t thread) {
  const std::string path = "/proc/self/task/" + std::to_string(thread) + "/syscall";
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) return false;
  long call = -1;
  const bool read = std::fscanf(file, "%ld", &call) == 1;
  std::fclose(file);
#ifdef SYS_poll
  if (call == SYS_poll) return true;
#endif
  return read && call == SYS_ppoll;
}

// The server stopped, so that the first drawing after a swap waits in the driver's question for
// the window's size; then killed under it. Xlib's failed answer leaves the size unset, and the
// driver used to make and clear a buffer of billions of pixels from it: seconds of work, past
// the deadline on a busy machine. The XGetGeometry the driver binds to answers 1 x 1.
int RunServerGoneDuringSizeQuery() {
  Session session;
  if (const int failed = OpenSession(&session)) return failed;
  IDirect3DDevice8* device = session.device;
  PresentFrames(device, 3);
  const auto self = static_cast<pid_t>(syscall(SYS_gettid));
  std::atomic<bool> drawn{false};
  std::atomic<bool> killedInQuery{false};
  kill(session.server, SIGSTOP);
  std::thread killer([&] {
    while (!drawn.load() && !killedInQuery.load()) {
      if (WaitsInPoll(self)) killedInQuery = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(session.server, SIGKILL);
    waitpid(session.server, nullptr, 0);
  });
  device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF604020, 1.0f, 0);
  drawn = true;
  killer.join();
  if (!killedInQuery.load()) return kNoSizeQuery;
  if (!platform::DisplayConnectionLost()) return kNoQuit;
  // What the driver calls, found as the driver finds it.
  using GetGeometry = int (*)(_XDisplay*, unsigned long, unsigned long*, int*, int*, unsigned*,
                              unsigned*, unsigned*, unsigned*);
  const auto geometry = reinterpret_cast<GetGeometry>(dlsym(RTLD_DEFAULT, "XGetGeometry"));
  const auto display =
      reinterpret_cast<_XDisplay* (*)()>(dlsym(RTLD_DEFAULT, "glXGetCurrentDisplay"));
  const auto drawable =
      reinterpret_cast<unsigned long (*)()>(dlsym(RTLD_DEFAULT, "glXGetCurrentDrawable"));
  if (!geometry || !display || !drawable) return kNoWindowSize;
  unsigned long root = 77;
  int x = 77777;
  int y = 77777;
  unsigned width = 0xDEADBEEF;
  unsigned height = 0xDEADBEEF;
  unsigned border = 77;
  unsigned depth = 77;
  geometry(display(), drawable(), &root, &x, &y, &width, &height, &border, &depth);
  if (width != 1 || height != 1 || x != 0 || y != 0) return kNoWindowSize;
  return CloseSession(&session);
}

TEST(GLDeviceDisplayLossTest, TheProgramEndsWhereverTheServerGoes) {
  if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb";
  platform::EndVideo();
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "video held elsewhere";
  struct Case {
    const char* name;
    int (*run)();
  };
  for (const Case& c : {Case{"a worker drawing", RunDeviceThroughServerLoss},
                        Case{"a frame before the loss is seen", RunFrameAfterServerLoss},
                        Case{"the window's size asked as the server goes",
                             RunServerGoneDuringSizeQuery}}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      const int code = c.run();
      testing_support::ReleaseOwnXServers();
      _exit(code);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status))
        << c.name << ": the child hung or crashed: signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kEnded)
        << c.name << "; 2: no server; 3: it waited on the dead display; 4: no device; "
        << "5: no quit; 6: the drawing never waited on the server; 7: the size of a lost "
        << "window is not 1 x 1";
  }
}

}  // namespace
}  // namespace gl_device_display_loss_test
