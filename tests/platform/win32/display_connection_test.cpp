// The X server going away under a running window, or before the first window: the message
// pump asks the program to quit (so that it saves and ends as a quit does) instead of Xlib
// ending the process at once, and shutting the video down afterwards neither hangs nor spins.
#include "platform/win32/display_connection.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/win32/window.h"
#include "support/own_x_server.h"

namespace {

// Exit codes of the child that runs the window.
constexpr int kQuitAsked = 0;
constexpr int kNoServer = 2;
constexpr int kNoWindow = 3;
constexpr int kNoQuit = 4;
constexpr int kQuitTooEarly = 5;
constexpr int kWindowOnLostDisplay = 6;

// The child: a real window on its own server, the server killed, then the pump.
int RunWindowThroughServerLoss() {
  alarm(30);  // a hang or a spin ends here, as a signal
  pid_t server = -1;
  const int number = testing_support::StartOwnXServer(&server);
  if (number < 0) return kNoServer;
  testing_support::UseOwnXServer(number);
  HWND window = platform::CreateAppWindow("display loss", 320, 240);
  if (!window || !platform::HasNativeWindow(window)) return kNoWindow;
  ShowWindow(window, SW_SHOW);
  for (int i = 0; i < 5; ++i) {
    if (!platform::PumpWindowEvents()) return kQuitTooEarly;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (platform::DisplayConnectionLost()) return kQuitTooEarly;
  kill(server, SIGKILL);
  waitpid(server, nullptr, 0);
  bool quit = false;
  for (int i = 0; i < 500 && !quit; ++i) {
    quit = !platform::PumpWindowEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (!quit || !platform::DisplayConnectionLost()) return kNoQuit;
  // The quit runs as usual: the window and the video go.
  platform::DestroyAppWindow(window);
  platform::EndVideo();
  return kQuitAsked;
}

// The child: the video started (its display open) but no window yet, the server killed. The
// loss is known without a call into X, and no window is made on the dead display (the GL
// library crashed on the server's missing answers, or Xlib ended the process).
int RunVideoWithoutWindowThroughServerLoss() {
  alarm(30);
  pid_t server = -1;
  const int number = testing_support::StartOwnXServer(&server);
  if (number < 0) return kNoServer;
  testing_support::UseOwnXServer(number);
  if (!platform::StartVideo()) return kNoWindow;
  if (platform::DisplayConnectionLost()) return kQuitTooEarly;
  kill(server, SIGKILL);
  waitpid(server, nullptr, 0);
  if (!platform::DisplayConnectionLost()) return kNoQuit;
  if (platform::CreateAppWindow("display loss", 320, 240)) return kWindowOnLostDisplay;
  platform::EndVideo();
  return kQuitAsked;
}

int ExitCodeOfChild(int (*run)()) {
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    const int code = run();
    testing_support::ReleaseOwnXServers();
    _exit(code);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return -1;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(DisplayConnectionTest, ALostServerAsksTheProgramToQuit) {
  if (access("/usr/bin/Xvfb", X_OK) != 0) GTEST_SKIP() << "no Xvfb";
  // The child starts the video on its own server: none may be held from before the fork.
  platform::EndVideo();
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "video held elsewhere";
  struct Case {
    const char* name;
    int (*run)();
  };
  for (const Case& c : {Case{"with a window", RunWindowThroughServerLoss},
                        Case{"before the window", RunVideoWithoutWindowThroughServerLoss}}) {
    EXPECT_EQ(ExitCodeOfChild(c.run), kQuitAsked)
        << c.name << "; 1: Xlib ended the process; 2: no server; 3: no window or the "
        << "program's end after a loss; 4: no quit; 5: quit too early; 6: a window on the "
        << "lost display; above 128: a signal (142: it hung)";
  }
}

}  // namespace
