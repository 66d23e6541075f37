#include "platform/win32/display_connection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <dirent.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

// Xlib's headers come with SDL_syswm.h here; this file is compiled on its own so that their
// macros (True, None, Bool, Status) stay away from the Windows names of the others.

namespace platform {
namespace {

std::atomic<bool> g_lost{false};
std::atomic<bool> g_told{false};
// The socket of the watched display, or -1.
std::atomic<int> g_socket{-1};

std::mutex g_noDisplayMutex;
std::string g_noDisplay;

// Xlib is not to be trusted once it has met a dead connection on one thread while another
// waits in it (a later call may wait for ever, or spin): after a loss nothing calls into X
// again, and what still waits there is ended by this alarm.
constexpr unsigned kEndAfterLossSeconds = 8;

void EndStuckProgram(int) {
  static const char line[] =
      "[window system] the program still runs 8 s after its display went away: ending it\n";
  ssize_t told = write(STDERR_FILENO, line, sizeof(line) - 1);
  (void)told;
  _exit(3);
}

// The display gone before the window was there: the program's code for a window that could
// not be made (-1).
constexpr int kNoWindowExitCode = 255;

// Set once the program's saves are written: what is left of its end is the window system's.
std::atomic<bool> g_endAtOnce{false};

// SetDisplayLossExit: the code a saved program ends with at the loss, and why.
std::atomic<int> g_lossExitCode{0};
std::atomic<const char*> g_lossExitWhy{nullptr};

void WriteLine(const char* line) {
  ssize_t told = write(STDERR_FILENO, line, std::strlen(line));
  (void)told;
}

[[noreturn]] void EndSaved(int code) {
  if (code == 0) {
    code = g_lossExitCode.load();
    if (const char* why = g_lossExitWhy.load()) WriteLine(why);
  }
  _exit(code);
}

void EndNow() {
  WriteLine("[window system] the connection to the display was lost: the program ends\n");
  EndSaved(0);
}

void MarkLost() {
  if (g_endAtOnce.load()) EndNow();
  if (g_lost.exchange(true)) return;
  struct sigaction end {};
  end.sa_handler = EndStuckProgram;
  sigemptyset(&end.sa_mask);
  sigaction(SIGALRM, &end, nullptr);
  alarm(kEndAfterLossSeconds);
}

// The server gone shows on the socket before Xlib has read from it: a loss found here is
// never met inside an Xlib call.
bool SocketClosed() {
  const int fd = g_socket.load();
  if (fd < 0) return false;
  pollfd p{fd, POLLIN | POLLRDHUP, 0};
  if (poll(&p, 1, 0) <= 0) return false;
  return (p.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) != 0;
}

using IOErrorHandler = int (*)(Display*);
using IOErrorExitHandler = void (*)(Display*, void*);
using SetIOErrorHandlerFn = IOErrorHandler (*)(IOErrorHandler);
using SetIOErrorExitHandlerFn = void (*)(Display*, IOErrorExitHandler, void*);

// The display whose lost connection the program survives (its exit handler is ours).
std::atomic<void*> g_watched{nullptr};

int OnConnectionLost(Display* display) {
  if (display != g_watched.load()) {
    // Met while the video starts, before the window: Xlib would end the process after this
    // handler returns, its exit handlers then waiting on the dead display. Nothing is saved
    // yet, so it ends here, saying why in one line.
    static const char line[] =
        "[window system] the display went away while the game was starting: ending\n";
    ssize_t told = write(STDERR_FILENO, line, sizeof(line) - 1);
    (void)told;
    _exit(kNoWindowExitCode);
  }
  MarkLost();
  return 0;
}

// Returning here (rather than exiting, Xlib's default) lets the program save and quit; the
// connection is marked dead and nothing calls into X after it.
void StayAfterConnectionLost(Display*, void*) {
  MarkLost();
}

// The socket that leads to an X server (its peer's name holds ".X11-unix/X"), or -1. Before
// the first window SDL tells no connection, but its display is open already.
int FindServerSocket() {
  DIR* folder = opendir("/proc/self/fd");
  if (!folder) return -1;
  int found = -1;
  while (dirent* entry = readdir(folder)) {
    char* end = nullptr;
    const long fd = std::strtol(entry->d_name, &end, 10);
    if (end == entry->d_name || *end || fd == dirfd(folder)) continue;
    struct stat info {};
    if (fstat(static_cast<int>(fd), &info) != 0 || !S_ISSOCK(info.st_mode)) continue;
    sockaddr_un peer{};
    socklen_t length = sizeof(peer);
    if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
        peer.sun_family != AF_UNIX || length <= offsetof(sockaddr_un, sun_path)) {
      continue;
    }
    // An abstract name starts with a zero byte.
    const std::string name(peer.sun_path + 1, length - offsetof(sockaddr_un, sun_path) - 1);
    if (name.find(".X11-unix/X") != std::string::npos) found = static_cast<int>(fd);
  }
  closedir(folder);
  return found;
}

struct sigaction g_crashSaved {};
std::atomic<int> g_crashGuards{0};

void EndCrashOnLostDisplay(int sig) {
  if (SocketClosed()) {
    static const char line[] =
        "[window system] the display went away while the window was being made: ending\n";
    ssize_t told = write(STDERR_FILENO, line, sizeof(line) - 1);
    (void)told;
    _exit(kNoWindowExitCode);
  }
  // A crash of its own: as it would have gone without the guard.
  sigaction(sig, &g_crashSaved, nullptr);
}

template <typename Fn>
Fn XlibFunction(const char* name) {
  void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (!x11) return nullptr;
  auto fn = reinterpret_cast<Fn>(dlsym(x11, name));
  dlclose(x11);
  return fn;
}

using GetGeometryFn = Status (*)(Display*, Drawable, Window*, int*, int*, unsigned int*,
                                 unsigned int*, unsigned int*, unsigned int*);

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
  if (setExit && display) {
    setExit(display, StayAfterConnectionLost, nullptr);
    g_watched.store(display);
  }
  if (display) g_socket.store(ConnectionNumber(display));
}

LostDisplayCrashGuard::LostDisplayCrashGuard() {
  if (g_crashGuards.fetch_add(1) != 0) return;
  struct sigaction end {};
  end.sa_handler = EndCrashOnLostDisplay;
  sigemptyset(&end.sa_mask);
  end.sa_flags = SA_RESETHAND;
  sigaction(SIGSEGV, &end, &g_crashSaved);
}

LostDisplayCrashGuard::~LostDisplayCrashGuard() {
  if (g_crashGuards.fetch_sub(1) != 1) return;
  sigaction(SIGSEGV, &g_crashSaved, nullptr);
}

void ForgetDisplayConnection() {
  g_socket.store(-1);
  g_watched.store(nullptr);
}

void WatchVideoStart() {
  if (!XlibFunction<SetIOErrorExitHandlerFn>("XSetIOErrorExitHandler")) return;
  if (auto set = XlibFunction<SetIOErrorHandlerFn>("XSetIOErrorHandler")) set(OnConnectionLost);
}

void RecordDisplayLoss() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || SDL_strcmp(driver, "x11") != 0) return;
  // Without the exit handler of each display a handler that returns still ends the
  // process: then Xlib's own stays.
  if (!XlibFunction<SetIOErrorExitHandlerFn>("XSetIOErrorExitHandler")) return;
  if (auto set = XlibFunction<SetIOErrorHandlerFn>("XSetIOErrorHandler")) set(OnConnectionLost);
  if (g_socket.load() < 0) g_socket.store(FindServerSocket());
}

bool DisplayConnectionLost() {
  if (!g_lost.load()) {
    if (!SocketClosed()) return false;
    MarkLost();
  }
  if (!g_told.exchange(true)) {
    std::fprintf(stderr, "[window system] the connection to the display was lost: quitting\n");
  }
  return true;
}

bool DisplayConnectionLossKnown() {
  return g_lost.load();
}

void ResetDisplayConnectionLoss() {
  RecordNoDisplay(std::string());
  SetDisplayLossExit(0, nullptr);
  g_endAtOnce.store(false);
  if (g_lost.load()) alarm(0);
  g_lost.store(false);
  g_told.store(false);
}

void EndAtOnceOnDisplayLoss() {
  g_endAtOnce.store(true);
  if (g_lost.load() || SocketClosed()) EndNow();
}

void EndIfDisplayLost(int code) {
  if (!g_lost.load()) return;
  // The window-system libraries' exit handlers would still talk to the display (and wait
  // for it for ever); everything of the program's own is done.
  std::fflush(nullptr);
  EndSaved(code);
}

void SetDisplayLossExit(int code, const char* why) {
  g_lossExitWhy.store(why);
  g_lossExitCode.store(code);
}

void RecordNoDisplay(const std::string& why) {
  std::lock_guard<std::mutex> lock(g_noDisplayMutex);
  g_noDisplay = why;
}

std::string NoDisplay() {
  std::lock_guard<std::mutex> lock(g_noDisplayMutex);
  return g_noDisplay;
}

}  // namespace platform

// Mesa's software GLX asks for the window's size with XGetGeometry at a frame's first drawing
// and uses the answer unchecked. When the server goes away during that round trip, Xlib's
// failed call leaves the outputs as they were (stack garbage in the driver), and the driver
// then makes and clears a buffer of billions of pixels: seconds of work, past the deadline on
// a busy machine, while the program should be saving. The programs export this definition
// (platform/CMakeLists.txt), so the driver's calls come here: a failed answer, or any call
// once the display is known lost (Xlib is not called again then), is a 1 x 1 window.
extern "C" Status XGetGeometry(Display* display, Drawable drawable, Window* root, int* x, int* y,
                               unsigned int* width, unsigned int* height,
                               unsigned int* borderWidth, unsigned int* depth) {
  static const platform::GetGeometryFn xlib =
      platform::XlibFunction<platform::GetGeometryFn>("XGetGeometry");
  const bool lost = display == platform::g_watched.load() && platform::g_lost.load();
  if (!lost && xlib) {
    const Status answered = xlib(display, drawable, root, x, y, width, height, borderWidth, depth);
    if (answered != 0) return answered;
  }
  *root = 0;
  *x = *y = 0;
  *width = *height = 1;
  *borderWidth = 0;
  *depth = 0;
  return 0;
}
