#include "platform/win32/shell.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>

namespace platform {

bool HasDesktopSession() {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0))
    return false;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

bool GetAppDataFolder(std::string* out) {
  if (!out) return false;
  const char* xdg = std::getenv("XDG_DATA_HOME");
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

}  // namespace platform

bool CreateDirectoryA(const char* path) {
  return path && ::mkdir(path, 0755) == 0;
}

bool DirectoryExists(const char* path) {
  struct stat st;
  return path && ::stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}
