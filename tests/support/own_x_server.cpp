#include "support/own_x_server.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

namespace {

// The servers this process started: number and process.
std::vector<std::pair<int, pid_t>>& Started() {
  static std::vector<std::pair<int, pid_t>> started;
  return started;
}

// A display number's socket made in the last twenty minutes: a live server's, or one a test
// killed, whose program may still be reaching for it.
bool RecentlyUsed(int number) {
  struct stat info {};
  const std::string socket = "/tmp/.X11-unix/X" + std::to_string(number);
  return stat(socket.c_str(), &info) == 0 && time(nullptr) - info.st_mtime < 20 * 60;
}

// Starts Xvfb on the display number given; the number once it accepts connections, or -1.
int StartOn(int number, pid_t* server, int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  *server = fork();
  if (*server == 0) {
    close(fds[0]);
    const std::string display = ":" + std::to_string(number);
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    execl("/usr/bin/Xvfb", "Xvfb", display.c_str(), "-displayfd", fd.c_str(), "-nolisten", "tcp",
          "-screen", "0", screen.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  char text[16] = {};
  size_t got = 0;
  while (got < sizeof(text) - 1) {
    const ssize_t n = read(fds[0], text + got, 1);
    if (n <= 0 || text[got] == '\n') break;
    got += static_cast<size_t>(n);
  }
  close(fds[0]);
  if (got > 0) return std::atoi(text);
  kill(*server, SIGKILL);
  waitpid(*server, nullptr, 0);
  *server = -1;
  return -1;
}

}  // namespace

// The tests kill this server. A server that picks its own number (-displayfd, as every other
// test's does) takes the lowest free one, a just-killed server's among them: the program under
// test could then reach another test's new server. So these take numbers of their own range.
int StartOwnXServer(pid_t* server, int width, int height) {
  for (int number = 500; number < 600; ++number) {
    if (RecentlyUsed(number)) continue;
    const int started = StartOn(number, server, width, height);
    if (started >= 0) {
      Started().emplace_back(started, *server);
      return started;
    }
  }
  return -1;
}

void UseOwnXServer(int number) {
  setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
}

void ReleaseOwnXServers() {
  for (const auto& [number, server] : Started()) {
    if (kill(server, SIGKILL) == 0) waitpid(server, nullptr, 0);
    const std::string suffix = std::to_string(number);
    unlink(("/tmp/.X11-unix/X" + suffix).c_str());
    unlink(("/tmp/.X" + suffix + "-lock").c_str());
  }
  Started().clear();
}

}  // namespace testing_support
