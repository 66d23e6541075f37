#include "support/own_x_server.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace testing_support {

int StartOwnXServer(pid_t* server, int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  *server = fork();
  if (*server == 0) {
    close(fds[0]);
    const std::string fd = std::to_string(fds[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
          screen.c_str(), static_cast<char*>(nullptr));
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
  return got > 0 ? std::atoi(text) : -1;
}

void UseOwnXServer(int number) {
  setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace testing_support
