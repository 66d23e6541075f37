/*
 * Runs the shell services on a POSIX desktop. It reads the environment to find the data folder and
 * to tell whether a display is present, and it opens files or addresses by handing them to
 * xdg-open. ShellExecuteA checks the request, then passes the argument list to the starter set
 * with SetProgramStarter, or to SpawnDetached when no starter is set. A detached thread reaps each
 * spawned child. The folder calls wrap mkdir and stat.
 */
#include "platform/win32/shell.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>

// Handed to posix_spawnp so the started program inherits this process's environment.
extern char** environ;

namespace platform {

bool HasDesktopSession() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // The dummy and offscreen drivers mean SDL draws nowhere, so there is no session even with
  // DISPLAY set.
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
    return false;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A set but empty variable counts as absent.
  return (x11 && *x11) || (wayland && *wayland);
}

// Trailing slashes are trimmed, but a lone "/" is kept: "/data//" becomes "/data".
bool GetAppDataFolder(std::string* out) {
  if (!out) return false;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // Only an absolute XDG_DATA_HOME is taken; a relative one falls back to HOME.
  if (xdg && *xdg == '/') {
    *out = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return false;
    *out = std::string(home) + "/.local/share";
  }
  while (out->size() > 1 && out->back() == '/') out->pop_back();
  return true;
}

namespace {

bool SpawnDetached(const std::vector<std::string>& args) {
  if (args.empty()) return false;
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child's stdin reads /dev/null, so it cannot take the game's terminal input.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  // posix_spawnp searches PATH for argv[0] and returns an error number rather than setting errno.
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  // The opener may wait for the program it starts: reap it aside, so the game never waits.
  std::thread([pid] {
    int status = 0;
    // Retries only on EINTR; any other failure ends the wait.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

ProgramStarter& StarterSlot() {
  // An empty starter means ShellExecuteA uses SpawnDetached.
  static ProgramStarter starter;
  return starter;
}

}  // namespace

ProgramStarter SetProgramStarter(ProgramStarter starter) {
  ProgramStarter old = StarterSlot();
  StarterSlot() = std::move(starter);
  return old;
}

}  // namespace platform

intptr_t ShellExecuteA(HWND__*, const char* verb, const char* file, const char* parameters,
                       const char* folder, int) {
  constexpr intptr_t kFileNotFound = 2;
  constexpr intptr_t kUnsupported = 31;
  constexpr intptr_t kDone = 33;
  if (!file || !*file) return kFileNotFound;
  // Any verb but "open", and any non-empty parameters or folder, is refused before anything
  // starts.
  if ((verb && std::strcmp(verb, "open") != 0) || (parameters && *parameters) ||
      (folder && *folder)) {
    return kUnsupported;
  }
  // The address is one argument of the opener, never a command line.
  const std::vector<std::string> args = {"xdg-open", file};
  const platform::ProgramStarter& starter = platform::StarterSlot();
  const bool started = starter ? starter(args) : platform::SpawnDetached(args);
  return started ? kDone : kFileNotFound;
}

bool CreateDirectoryA(const char* path) {
  // The mode is reduced by the process umask.
  return path && ::mkdir(path, 0755) == 0;
}

bool DirectoryExists(const char* path) {
  struct stat st;
  return path && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}
