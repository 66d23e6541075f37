#include "platform/win32/display_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>

// Xlib's headers come with SDL_syswm.h here; this file is compiled on its own so that their
// macros (True, None, Bool, Status) stay away from the Windows names of the others.

namespace platform {
namespace {

std::atomic<bool> g_lost{false};
std::atomic<bool> g_told{false};

using IOErrorHandler = int (*)(Display*);
using IOErrorExitHandler = void (*)(Display*, void*);
using SetIOErrorHandlerFn = IOErrorHandler (*)(IOErrorHandler);
using SetIOErrorExitHandlerFn = void (*)(Display*, IOErrorExitHandler, void*);

int OnConnectionLost(Display*) {
  g_lost.store(true);
  return 0;
}

// Returning here (rather than exiting, Xlib's default) leaves the connection marked dead:
// Xlib's later calls on it return at once.
void StayAfterConnectionLost(Display*, void*) {
  g_lost.store(true);
}

template <typename Fn>
Fn XlibFunction(const char* name) {
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return nullptr;
  auto fn = reinterpret_cast<Fn>(dlsym(x11, name));
  dlclose(x11);
  return fn;
}

}  // namespace

void WatchDisplayConnection(void* sdlWindow) {
  auto* window = static_cast<SDL_Window*>(sdlWindow);
  if (!window) return;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  // libX11 1.7 and later only; an older one keeps its own way.
  auto setExit = XlibFunction<SetIOErrorExitHandlerFn>("XSetIOErrorExitHandler");
  Display* display = info.info.x11.display;
  if (setExit && display) setExit(display, StayAfterConnectionLost, nullptr);
}

void RecordDisplayLoss() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcmp(driver, "x11") != 0) return;
  // Without the exit handler of each display a handler that returns still ends the
  // process: then Xlib's own stays.
  if (!XlibFunction<SetIOErrorExitHandlerFn>("XSetIOErrorExitHandler")) return;
  if (auto set = XlibFunction<SetIOErrorHandlerFn>("XSetIOErrorHandler")) set(OnConnectionLost);
}

bool DisplayConnectionLost() {
  if (!g_lost.load()) return false;
  if (!g_told.exchange(true)) {
    std::fprintf(stderr, "[window system] the connection to the display was lost: quitting\n");
  }
  return true;
}

void ResetDisplayConnectionLoss() {
  g_lost.store(false);
  g_told.store(false);
}

}  // namespace platform
