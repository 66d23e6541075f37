#include "platform/win32/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/win32/display.h"

namespace platform {
namespace {

struct WindowRecord : HWND__ {
  DWORD style = WS_CAPTION | WS_SYSMENU;
  DWORD exStyle = WS_EX_APPWINDOW;
  RECT outer{0, 0, 0, 0};
  bool visible = false;
};

std::set<const HWND__*>& Windows() {
  static std::set<const HWND__*> windows;
  return windows;
}

WindowRecord* Find(HWND window) {
  if (!window || !Windows().count(window)) {
    SetLastError(1400);  // invalid window handle
    return nullptr;
  }
  return static_cast<WindowRecord*>(window);
}

SDL_Window* Native(const WindowRecord* w) {
  return static_cast<SDL_Window*>(w->native_window);
}

bool HasFrame(DWORD style) {
  return (style & WS_CAPTION) == WS_CAPTION;
}

// Frame widths the style adds around the client area.
void FrameOf(DWORD style, int* left, int* top, int* right, int* bottom) {
  *left = *top = *right = *bottom = 0;
  if (!HasFrame(style)) return;
  const int fx = GetSystemMetrics(SM_CXFIXEDFRAME) + GetSystemMetrics(SM_CXBORDER);
  const int fy = GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYBORDER);
  *left = *right = fx;
  *bottom = fy;
  *top = fy + GetSystemMetrics(SM_CYCAPTION);
}

// Leak checkers report after the exit handlers. A library that SDL_Quit unloads (the GL
// driver, D-Bus) would leave its own leaks without a module name to suppress them by, and
// nothing needs unmapping at exit: every loaded library stays.
void KeepLibrariesLoaded() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && info->dlpi_name[0]) {
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        }
        return 0;
      },
      &names);
  for (const std::string& name : names) {
    dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
  }
}

void QuitVideoAtExit() {
  KeepLibrariesLoaded();
  ReleaseVideo();
  // Also frees what SDL keeps beside its subsystems (hints, error texts, the X and D-Bus
  // connections).
  SDL_Quit();
}

// Brings the SDL window in line with the record.
void Apply(WindowRecord* w, bool activate) {
  SDL_Window* native = Native(w);
  if (!native) return;
  int l, t, r, b;
  FrameOf(w->style, &l, &t, &r, &b);
  const int cw = w->outer.right - w->outer.left - l - r;
  const int ch = w->outer.bottom - w->outer.top - t - b;
  // A desktop of unknown size (0) is covered by no window.
  const int sw = GetSystemMetrics(SM_CXSCREEN);
  const int sh = GetSystemMetrics(SM_CYSCREEN);
  const bool coversDesktop = !HasFrame(w->style) && w->outer.left <= 0 && w->outer.top <= 0 &&
                             sw > 0 && sh > 0 && cw >= sw && ch >= sh;
  if (coversDesktop) {
    SDL_SetWindowFullscreen(native, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(native, 0);
    SDL_SetWindowBordered(native, HasFrame(w->style) ? SDL_TRUE : SDL_FALSE);
    if (cw > 0 && ch > 0) SDL_SetWindowSize(native, cw, ch);
    SDL_SetWindowPosition(native, w->outer.left + l, w->outer.top + t);
  }
  if (w->visible && activate) SDL_RaiseWindow(native);
}

}  // namespace

bool AcquireVideo() {
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

void ReleaseVideo() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool StartVideo() {
  static std::mutex mutex;
  static bool held = false;
  std::lock_guard<std::mutex> lock(mutex);
  if (held) return true;
  if (!AcquireVideo()) return false;
  held = true;
  std::atexit(QuitVideoAtExit);
  return true;
}

HWND CreateAppWindow(const std::string& title, int clientWidth, int clientHeight, bool headless) {
  auto* w = new WindowRecord;
  int l, t, r, b;
  FrameOf(w->style, &l, &t, &r, &b);
  w->outer = RECT{0, 0, clientWidth + l + r, clientHeight + t + b};
  if (!headless && StartVideo() && AcquireVideo()) {
    SDL_Window* native =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, clientWidth,
                         clientHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!native) {
      ReleaseVideo();
      delete w;
      return nullptr;
    }
    w->native_window = native;
  }
  Windows().insert(w);
  return w;
}

void DestroyAppWindow(HWND window) {
  WindowRecord* w = Find(window);
  if (!w) return;
  Windows().erase(w);
  if (SDL_Window* native = Native(w)) {
    SDL_DestroyWindow(native);
    ReleaseVideo();
  }
  delete w;
}

bool HasNativeWindow(HWND window) {
  WindowRecord* w = Find(window);
  return w && w->native_window;
}

bool PumpWindowEvents() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return true;
  bool goOn = true;
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) goOn = false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
      goOn = false;
    }
  }
  return goOn;
}

bool WindowHasFocus(HWND window) {
  WindowRecord* w = Find(window);
  if (!w) return false;
  SDL_Window* native = Native(w);
  if (!native) return w->visible;
  return (SDL_GetWindowFlags(native) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

}  // namespace platform

using platform::Find;
using platform::WindowRecord;

LONG SetWindowLongA(HWND window, int index, LONG value) {
  WindowRecord* w = Find(window);
  if (!w) return 0;
  DWORD* field = index == GWL_STYLE ? &w->style : index == GWL_EXSTYLE ? &w->exStyle : nullptr;
  if (!field) {
    SetLastError(1413);  // invalid index
    return 0;
  }
  const LONG previous = static_cast<LONG>(*field);
  // The visible bit follows ShowWindow, not the style.
  *field = static_cast<DWORD>(value) & (index == GWL_STYLE ? ~WS_VISIBLE : ~0u);
  SetLastError(0);
  return previous;
}

LONG GetWindowLongA(HWND window, int index) {
  WindowRecord* w = Find(window);
  if (!w) return 0;
  if (index == GWL_STYLE) return static_cast<LONG>(w->style | (w->visible ? WS_VISIBLE : 0));
  if (index == GWL_EXSTYLE) return static_cast<LONG>(w->exStyle);
  SetLastError(1413);
  return 0;
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int cx, int cy, UINT flags) {
  WindowRecord* w = Find(window);
  if (!w) return FALSE;
  if (!(flags & SWP_NOMOVE)) {
    const LONG width = w->outer.right - w->outer.left;
    const LONG height = w->outer.bottom - w->outer.top;
    w->outer = RECT{x, y, x + width, y + height};
  }
  if (!(flags & SWP_NOSIZE)) {
    w->outer.right = w->outer.left + (cx > 0 ? cx : 0);
    w->outer.bottom = w->outer.top + (cy > 0 ? cy : 0);
  }
  if (flags & SWP_SHOWWINDOW) w->visible = true;
  platform::Apply(w, !(flags & SWP_NOACTIVATE));
  if ((flags & SWP_SHOWWINDOW) && platform::Native(w)) SDL_ShowWindow(platform::Native(w));
  SetLastError(0);
  return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  WindowRecord* w = Find(window);
  if (!w || !rect) return FALSE;
  *rect = w->outer;
  return TRUE;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  WindowRecord* w = Find(window);
  if (!w || !rect) return FALSE;
  int l, t, r, b;
  platform::FrameOf(w->style, &l, &t, &r, &b);
  const LONG cw = w->outer.right - w->outer.left - l - r;
  const LONG ch = w->outer.bottom - w->outer.top - t - b;
  *rect = RECT{0, 0, cw > 0 ? cw : 0, ch > 0 ? ch : 0};
  return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
  WindowRecord* w = Find(window);
  if (!w) return FALSE;
  const BOOL was = w->visible ? TRUE : FALSE;
  w->visible = command != SW_HIDE;
  if (SDL_Window* native = platform::Native(w)) {
    if (w->visible) {
      SDL_ShowWindow(native);
    } else {
      SDL_HideWindow(native);
    }
  }
  return was;
}

BOOL IsWindowVisible(HWND window) {
  WindowRecord* w = Find(window);
  return w && w->visible ? TRUE : FALSE;
}
