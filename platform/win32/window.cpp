#include "platform/win32/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/display.h"
#include "platform/win32/display_connection.h"
#include "platform/win32/icon.h"
#include "platform/win32/window_record.h"

namespace platform {
namespace {

std::set<const HWND__*>& Windows() {
  static std::set<const HWND__*> windows;
  return windows;
}

WindowRecord* Find(HWND window) {
  return FindWindowRecord(window);
}

std::string FoldedClassName(const char* name) {
  std::string folded = name ? name : "";
  for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return folded;
}

struct RegisteredClass {
  std::string name;
  WNDPROC proc = nullptr;
  HICON icon = nullptr;
  HICON smallIcon = nullptr;
};

// Registered window classes by case-folded name.
std::map<std::string, RegisteredClass>& Classes() {
  static std::map<std::string, RegisteredClass> classes;
  return classes;
}

// Single-instance locks by lock path: the descriptor holding the flock and the windows
// sharing it (a second window of the class in this process must not lock against itself).
struct InstanceLock {
  int fd = -1;
  int windows = 0;
};

std::map<std::string, InstanceLock>& InstanceLocks() {
  static std::map<std::string, InstanceLock> locks;
  return locks;
}

bool AcquireInstanceLock(const std::string& className) {
  const std::string path = SingleInstanceLockPath(className);
  auto found = InstanceLocks().find(path);
  if (found != InstanceLocks().end()) {
    ++found->second.windows;
    return true;
  }
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  InstanceLocks()[path] = InstanceLock{fd, 1};
  return true;
}

void ReleaseInstanceLock(const std::string& className) {
  auto found = InstanceLocks().find(SingleInstanceLockPath(className));
  if (found == InstanceLocks().end() || --found->second.windows > 0) return;
  flock(found->second.fd, LOCK_UN);
  close(found->second.fd);
  InstanceLocks().erase(found);
}

// Whether another process holds the class's lock.
bool OtherCopyHoldsLock(const std::string& className) {
  const std::string path = SingleInstanceLockPath(className);
  if (InstanceLocks().count(path)) return false;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  const bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
  if (!held) flock(fd, LOCK_UN);
  close(fd);
  return held;
}

// Stands for the window of another running copy: calls on it do nothing.
HWND__& OtherCopy() {
  static HWND__ other;
  return other;
}

SDL_Window* Native(const WindowRecord* w) {
  // Over a lost display SDL waits for the server's answers to some requests (a window shown,
  // hidden or destroyed) for ever: the window is then left alone until the process ends.
  if (DisplayConnectionLost()) return nullptr;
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

// The reference StartVideo holds, given back by EndVideo or at exit, whichever comes first.
std::mutex& VideoHoldMutex() {
  static std::mutex mutex;
  return mutex;
}
bool g_videoHeld = false;

void QuitHeldVideo() {
  std::lock_guard<std::mutex> lock(VideoHoldMutex());
  if (!g_videoHeld) return;
  g_videoHeld = false;
  // Nothing answers over a lost display: its teardown would wait for ever.
  if (DisplayConnectionLost()) return;
  KeepLibrariesLoaded();
  ForgetDisplayConnection();
  ReleaseVideo();
  // Also frees what SDL keeps beside its subsystems (hints, error texts, the X and D-Bus
  // connections).
  SDL_Quit();
}

void QuitVideoAtExit() {
  QuitHeldVideo();
}

// Brings the SDL window in line with the record.
// The window system shows the class's icon picture; a system icon leaves its own.
void ShowIcon(WindowRecord* w) {
  SDL_Window* native = Native(w);
  const IconPixels picture = IconPicture(w->icon);
  if (!native || picture.width <= 0) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint8_t*>(picture.rgba), picture.width, picture.height, 32, picture.width * 4,
      SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(native, surface);
  SDL_FreeSurface(surface);
}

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
    // Without a window manager nobody carries the full-screen request out: the window is
    // also laid over the whole desktop by hand, frameless, so that it fills the screen
    // either way and its client pixels are the screen's.
    if (!(SDL_GetWindowFlags(native) & SDL_WINDOW_FULLSCREEN)) {
      SDL_SetWindowBordered(native, SDL_FALSE);
      SDL_SetWindowPosition(native, 0, 0);
      SDL_SetWindowSize(native, sw, sh);
    }
    SDL_SetWindowFullscreen(native, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(native, 0);
    SDL_SetWindowBordered(native, HasFrame(w->style) ? SDL_TRUE : SDL_FALSE);
    if (cw > 0 && ch > 0) SDL_SetWindowSize(native, cw, ch);
    SDL_SetWindowPosition(native, w->outer.left + l, w->outer.top + t);
  }
  if (w->visible && activate) SDL_RaiseWindow(native);
}

// Xlib's record of a failed request (XErrorEvent), declared here: Xlib's header defines
// macros (True, None, Bool, Status) that collide with the Windows names.
struct XRequestError {
  int type;
  void* display;
  unsigned long resource;
  unsigned long serial;
  unsigned char error_code;
  unsigned char request_code;
  unsigned char minor_code;
};
using XErrorHandler = int (*)(void*, XRequestError*);
using XSetErrorHandlerFn = XErrorHandler (*)(XErrorHandler);
using XGetErrorTextFn = int (*)(void*, int, char*, int);

XGetErrorTextFn g_x_error_text = nullptr;

int TellWindowSystemError(void* display, XRequestError* e) {
  char text[96] = "";
  if (g_x_error_text) g_x_error_text(display, e->error_code, text, sizeof(text));
  std::fprintf(stderr, "[window system] request %d.%d failed: %s (error %d, resource 0x%lx)\n",
               e->request_code, e->minor_code, text, e->error_code, e->resource);
  return 0;
}

// A failed X request (the window manager's frame of the window gone while SDL moves or
// resizes it, under a window manager that replaces the frame when the decorations change)
// ended the process through Xlib's default handler, and its exit handlers then tore the
// video down from inside Xlib and crashed. Such an error is told and the program carries
// on. SDL puts its own handler back each time its video starts, so this runs after every
// start.
void KeepGoingOnWindowSystemErrors() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") != 0) return;
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return;
  auto set = reinterpret_cast<XSetErrorHandlerFn>(dlsym(x11, "XSetErrorHandler"));
  g_x_error_text = reinterpret_cast<XGetErrorTextFn>(dlsym(x11, "XGetErrorText"));
  if (set) set(TellWindowSystemError);
  dlclose(x11);
  RecordDisplayLoss();
}

}  // namespace

const std::set<const HWND__*>& WindowList() {
  return Windows();
}

WindowRecord* FindWindowRecord(HWND window) {
  if (!window || !Windows().count(window)) {
    SetLastError(1400);  // invalid window handle
    return nullptr;
  }
  return static_cast<WindowRecord*>(window);
}

POINT ClientOrigin(const WindowRecord* w) {
  if (SDL_Window* native = Native(w)) {
    POINT p{0, 0};
    int x = 0, y = 0;
    SDL_GetWindowPosition(native, &x, &y);
    p.x = x;
    p.y = y;
    return p;
  }
  int l, t, r, b;
  FrameOf(w->style, &l, &t, &r, &b);
  return POINT{w->outer.left + l, w->outer.top + t};
}

HWND OtherCopyWindow() {
  return &OtherCopy();
}

void ForgetWindowClasses() {
  Classes().clear();
}

namespace {

// Two seconds of asking again for a display that did not answer (each SDL start that falls
// back to a windowless driver takes its own while, so the time is bounded, not the attempts).
constexpr auto kDisplayRetryTime = std::chrono::seconds(2);
constexpr int kDisplayRetryMs = 50;

// The display the environment names, or empty when it names none.
std::string NamedDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value;
  }
  return {};
}

bool WindowlessDriver() {
  const char* driver = SDL_GetCurrentVideoDriver();
  return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

std::string NoDisplayWhy(const std::string& display) {
  return display.empty() ? "DISPLAY is not set" : "display " + display + " cannot be reached";
}

// SDL turns SIGTERM and SIGINT into the window system's quit request while its video runs,
// but not SIGHUP, which a closed terminal or a dropped remote session sends: the game died
// unsaved. A hang-up goes the way a SIGTERM would go at that moment: the quit request that
// saves while SDL's handler is in place, the process's end where SIGTERM's is the default,
// nothing where it is ignored.
void HangUpAsTerminate(int) {
  const int savedErrno = errno;  // the interrupted code's
  struct sigaction term {};
  sigaction(SIGTERM, nullptr, &term);
  if (term.sa_handler == SIG_DFL) {
    signal(SIGHUP, SIG_DFL);
    raise(SIGHUP);
  } else if (term.sa_handler != SIG_IGN) {
    // To the process, not this thread: any thread that takes SIGTERM will do.
    kill(getpid(), SIGTERM);
  }
  errno = savedErrno;
}

// As SDL does for its two: only over the default, so that a program started with the
// hang-up ignored (nohup) keeps ignoring it.
void TakeHangUp() {
  struct sigaction now {};
  if (sigaction(SIGHUP, nullptr, &now) != 0 || now.sa_handler != SIG_DFL) return;
  struct sigaction forward {};
  forward.sa_handler = HangUpAsTerminate;
  sigemptyset(&forward.sa_mask);
  forward.sa_flags = SA_RESTART;
  sigaction(SIGHUP, &forward, nullptr);
}

void GiveHangUpBack() {
  struct sigaction now {};
  if (sigaction(SIGHUP, nullptr, &now) == 0 && now.sa_handler == HangUpAsTerminate) {
    signal(SIGHUP, SIG_DFL);
  }
}

}  // namespace

bool AcquireVideo() {
  // A display found missing stays missing: asking again would only wait again.
  if (!NoDisplay().empty()) return false;
  const bool first = SDL_WasInit(SDL_INIT_VIDEO) == 0;
  // A run that names its driver gets it, a windowless one included (tests, the runner).
  const char* forced = std::getenv("SDL_VIDEODRIVER");
  const bool asked = forced && *forced;
  const std::string display = NamedDisplay();
  if (first) WatchVideoStart();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    if (first && !asked) RecordNoDisplay(NoDisplayWhy(display));
    return false;
  }
  if (first && !asked && WindowlessDriver()) {
    // SDL falls back to a windowless driver when the named display does not answer. A
    // display that has only just started, or a busy one, answers a moment later: ask again
    // for a while. A game with no window would run unseen until killed: without a display
    // the video refuses, and no window is made.
    const auto giveUp = std::chrono::steady_clock::now() + kDisplayRetryTime;
    while (!display.empty() && WindowlessDriver() && std::chrono::steady_clock::now() < giveUp) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
      std::this_thread::sleep_for(std::chrono::milliseconds(kDisplayRetryMs));
      WatchVideoStart();
      if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) break;
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || WindowlessDriver()) {
      if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_QuitSubSystem(SDL_INIT_VIDEO);
      RecordNoDisplay(NoDisplayWhy(display));
      return false;
    }
  }
  KeepGoingOnWindowSystemErrors();
  TakeHangUp();
  return true;
}

void ReleaseVideo() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  // The last reference closed the display.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    ForgetDisplayConnection();
    GiveHangUpBack();
  }
}

void SavesWritten() {
  // SDL turns these into a quit request (SIGHUP by way of SIGTERM), read by a message pump
  // that no longer runs.
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) std::signal(sig, SIG_DFL);
  EndAtOnceOnDisplayLoss();
}

bool StartVideo() {
  static bool exitHandler = false;
  std::lock_guard<std::mutex> lock(VideoHoldMutex());
  if (g_videoHeld) return true;
  if (!AcquireVideo()) return false;
  g_videoHeld = true;
  if (!exitHandler) std::atexit(QuitVideoAtExit);
  exitHandler = true;
  return true;
}

void EndVideo() {
  QuitHeldVideo();
}

HWND CreateAppWindow(const std::string& title, int clientWidth, int clientHeight, bool headless) {
  auto* w = new WindowRecord;
  int l, t, r, b;
  FrameOf(w->style, &l, &t, &r, &b);
  w->outer = RECT{0, 0, clientWidth + l + r, clientHeight + t + b};
  w->title = title;
  if (!headless && StartVideo() && AcquireVideo()) {
    // Over a display that has gone the driver's answers are missing: no window is made.
    if (DisplayConnectionLost()) {
      ReleaseVideo();
      delete w;
      return nullptr;
    }
    LostDisplayCrashGuard guard;
    SDL_Window* native =
        SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, clientWidth,
                         clientHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!native) {
      ReleaseVideo();
      delete w;
      return nullptr;
    }
    w->native_window = native;
    WatchDisplayConnection(native);
    // Characters come from the window system's text input, wanted while a window exists.
    SDL_StartTextInput();
  } else if (!headless && !NoDisplay().empty()) {
    // No display, and no windowless run asked for: a window nobody sees is no window.
    delete w;
    return nullptr;
  }
  Windows().insert(w);
  return w;
}

void DestroyAppWindow(HWND window) {
  WindowRecord* w = Find(window);
  if (!w) return;
  ForgetWindowMessages(w);
  if (w->holdsInstanceLock) ReleaseInstanceLock(w->className);
  Windows().erase(w);
  if (SDL_Window* native = Native(w)) {
    SDL_DestroyWindow(native);
    bool nativeLeft = false;
    for (const HWND__* other : Windows()) nativeLeft = nativeLeft || other->native_window;
    if (!nativeLeft) SDL_StopTextInput();
    ReleaseVideo();
  }
  delete w;
}

bool HasNativeWindow(HWND window) {
  WindowRecord* w = Find(window);
  return w && w->native_window;
}

std::string SingleInstanceLockPath(const std::string& className) {
  std::string name;
  for (char c : className.substr(0, 200)) {
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_' || c == '-';
    name += kept ? static_cast<char>(std::tolower(static_cast<unsigned char>(c))) : '_';
  }
  if (name.empty()) name = "_";
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat info;
  if (runtime && runtime[0] == '/' && stat(runtime, &info) == 0 && S_ISDIR(info.st_mode)) {
    return std::string(runtime) + "/" + name + ".lock";
  }
  return "/tmp/" + name + "-" + std::to_string(getuid()) + ".lock";
}

bool WindowHasFocus(HWND window) {
  WindowRecord* w = Find(window);
  if (!w) return false;
  SDL_Window* native = Native(w);
  if (!native) return w->visible;
  // Without a window manager the focus may never be reported; the activation sent for a
  // shown window counts then.
  return w->active || (SDL_GetWindowFlags(native) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

bool RealClientSize(HWND window, int* width, int* height) {
  WindowRecord* w = Find(window);
  if (!w) return false;
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  int cw = client.right;
  int ch = client.bottom;
  if (SDL_Window* native = Native(w)) SDL_GetWindowSize(native, &cw, &ch);
  if (width) *width = cw;
  if (height) *height = ch;
  return true;
}

HICON WindowIcon(HWND window) {
  WindowRecord* w = Find(window);
  return w ? w->icon : nullptr;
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
  if (flags & SWP_SHOWWINDOW) {
    if (platform::Native(w)) SDL_ShowWindow(platform::Native(w));
    platform::NoteWindowShown(w, !(flags & SWP_NOACTIVATE));
  }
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
  if (window == platform::OtherCopyWindow()) return FALSE;
  WindowRecord* w = Find(window);
  if (!w) return FALSE;
  const BOOL was = w->visible ? TRUE : FALSE;
  constexpr int kShowNormal = 1, kShowMinimized = 2, kShowMaximized = 3, kShowMinNoActive = 7,
                kForceMinimize = 11;
  const bool minimize = command == kShowMinimized || command == SW_MINIMIZE ||
                        command == kShowMinNoActive || command == kForceMinimize;
  w->visible = command != SW_HIDE;
  SDL_Window* native = platform::Native(w);
  if (native) {
    if (!w->visible) {
      SDL_HideWindow(native);
    } else {
      SDL_ShowWindow(native);
      if (minimize) SDL_MinimizeWindow(native);
      if (command == kShowMaximized) SDL_MaximizeWindow(native);
      if (command == SW_RESTORE || command == kShowNormal) SDL_RestoreWindow(native);
    }
  }
  if (!native && (minimize || command == SW_RESTORE || command == kShowNormal)) {
    w->minimized = minimize;
  }
  const bool activates = command == SW_SHOW || command == kShowNormal ||
                         command == kShowMaximized || command == SW_RESTORE;
  if (activates) platform::NoteWindowShown(w, true);
  return was;
}

BOOL IsWindowVisible(HWND window) {
  WindowRecord* w = Find(window);
  return w && w->visible ? TRUE : FALSE;
}

// --- Window classes and windows made from them ------------------------------------------

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || !windowClass->lpszClassName[0]) {
    SetLastError(87);  // invalid parameter
    return 0;
  }
  const std::string key = platform::FoldedClassName(windowClass->lpszClassName);
  auto& classes = platform::Classes();
  if (classes.count(key)) {
    SetLastError(1410);  // class already exists
    return 0;
  }
  classes[key] = platform::RegisteredClass{windowClass->lpszClassName, windowClass->lpfnWndProc,
                                           windowClass->hIcon, windowClass->hIconSm};
  // Atoms of registered classes lie in 0xC000..0xFFFF.
  return static_cast<ATOM>(0xC000 + (classes.size() & 0x3FFF));
}

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x,
                     int y, int width, int height, HWND, void*, HINSTANCE, void*) {
  const auto found = platform::Classes().find(platform::FoldedClassName(className));
  if (found == platform::Classes().end()) {
    SetLastError(1407);  // class not found
    return nullptr;
  }
  constexpr int kUseDefault = INT_MIN;
  if (x == kUseDefault) x = y = 0;
  if (width == kUseDefault) width = height = 0;
  int l, t, r, b;
  platform::FrameOf(style, &l, &t, &r, &b);
  const int clientWidth = width - l - r > 0 ? width - l - r : 1;
  const int clientHeight = height - t - b > 0 ? height - t - b : 1;
  HWND window = platform::CreateAppWindow(title ? title : "", clientWidth, clientHeight,
                                          (exStyle & WS_EX_HEADLESS) != 0);
  if (!window) {
    SetLastError(31);  // the device failed
    return nullptr;
  }
  WindowRecord* w = static_cast<WindowRecord*>(window);
  w->className = found->second.name;
  w->proc = found->second.proc;
  w->icon = found->second.icon ? found->second.icon : found->second.smallIcon;
  platform::ShowIcon(w);
  w->style = style & ~WS_VISIBLE;
  w->exStyle = exStyle & ~WS_EX_HEADLESS;
  w->outer = RECT{x, y, x + (width > 0 ? width : 0), y + (height > 0 ? height : 0)};
  // A second copy still gets its window: telling the copies apart is FindWindowA's part.
  w->holdsInstanceLock = platform::AcquireInstanceLock(w->className);
  platform::Apply(w, false);
  if (style & WS_VISIBLE) ShowWindow(window, SW_SHOW);
  SetLastError(0);
  return window;
}

BOOL DestroyWindow(HWND window) {
  if (!Find(window)) return FALSE;
  platform::DestroyAppWindow(window);
  return TRUE;
}

BOOL UpdateWindow(HWND window) {
  return Find(window) ? TRUE : FALSE;
}

HWND FindWindowA(const char* className, const char* title) {
  if (!className) return nullptr;
  const std::string key = platform::FoldedClassName(className);
  for (const HWND__* each : platform::WindowList()) {
    auto* w = static_cast<WindowRecord*>(const_cast<HWND__*>(each));
    if (w->className.empty() || platform::FoldedClassName(w->className.c_str()) != key) continue;
    if (title && w->title != title) continue;
    return w;
  }
  return platform::OtherCopyHoldsLock(className) ? platform::OtherCopyWindow() : nullptr;
}

BOOL SetForegroundWindow(HWND window) {
  if (window == platform::OtherCopyWindow()) return TRUE;
  WindowRecord* w = Find(window);
  if (!w) return FALSE;
  if (SDL_Window* native = platform::Native(w)) SDL_RaiseWindow(native);
  return TRUE;
}

BOOL IsIconic(HWND window) {
  if (window == platform::OtherCopyWindow()) return FALSE;
  WindowRecord* w = Find(window);
  if (!w) return FALSE;
  if (SDL_Window* native = platform::Native(w)) {
    return (SDL_GetWindowFlags(native) & SDL_WINDOW_MINIMIZED) ? TRUE : FALSE;
  }
  return w->minimized ? TRUE : FALSE;
}

BOOL SetWindowTextA(HWND window, const char* text) {
  WindowRecord* w = Find(window);
  if (!w) return FALSE;
  w->title = text ? text : "";
  if (SDL_Window* native = platform::Native(w)) SDL_SetWindowTitle(native, w->title.c_str());
  return TRUE;
}

BOOL SetWindowTextW(HWND window, const char16_t* text) {
  return SetWindowTextA(window, platform::Utf16ToUtf8(text).c_str());
}
