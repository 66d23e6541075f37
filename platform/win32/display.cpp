#include "platform/win32/display.h"

#include <SDL.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

namespace platform {
namespace {

FakeDisplay* g_fake = nullptr;
ExitHook g_exitHook = nullptr;
thread_local DWORD g_lastError = 0;

// Frame metrics of the real form: the window manager draws the real frame, so these only
// need to agree with the window layer, which takes them off again.
constexpr int kCaption = 19;
constexpr int kBorder = 1;
constexpr int kFixedFrame = 3;

bool VideoReady() {
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// A desktop that reports no refresh rate counts as 60 Hz, a 24-bit one as 32 bits.
DEVMODEA FromSdl(const SDL_DisplayMode& m) {
  DEVMODEA out;
  out.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
  const uint32_t bits = SDL_BITSPERPIXEL(m.format);
  out.dmBitsPerPel = bits == 24 || bits == 0 ? 32 : bits;
  out.dmPelsWidth = static_cast<DWORD>(m.w);
  out.dmPelsHeight = static_cast<DWORD>(m.h);
  out.dmDisplayFrequency = m.refresh_rate > 0 ? static_cast<DWORD>(m.refresh_rate) : 60;
  return out;
}

// Without a display: one 1024 x 768 desktop at 32 bits, the game's own size.
DEVMODEA HeadlessDesktop() {
  DEVMODEA out;
  out.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
  out.dmBitsPerPel = 32;
  out.dmPelsWidth = 1024;
  out.dmPelsHeight = 768;
  out.dmDisplayFrequency = 60;
  return out;
}

DEVMODEA CurrentDesktop() {
  if (g_fake) return g_fake->desktop;
  DEVMODEA mode;
  if (QueryRealDesktop(&mode)) return mode;
  return HeadlessDesktop();
}

// Byte counts beyond what the 32-bit record holds saturate at 4080 MiB, which still reads as
// a size (a full 32-bit value would wrap to nothing when rounded up to whole 16 MiB).
uint32_t Clip32(uint64_t v) {
  return v > 0xFF000000ull ? 0xFF000000u : static_cast<uint32_t>(v);
}

}  // namespace

FakeDisplay* UseFakeDisplay(FakeDisplay* display) {
  FakeDisplay* previous = g_fake;
  g_fake = display;
  return previous;
}

ExitHook SetExitHook(ExitHook hook) {
  ExitHook previous = g_exitHook;
  g_exitHook = hook;
  return previous;
}

bool QueryRealDesktop(DEVMODEA* mode) {
  if (!VideoReady()) return false;
  SDL_DisplayMode m;
  if (SDL_GetDesktopDisplayMode(0, &m) != 0) return false;
  *mode = FromSdl(m);
  return true;
}

}  // namespace platform

using platform::g_fake;

int GetSystemMetrics(int index) {
  const int caption = g_fake ? g_fake->caption : platform::kCaption;
  const int border = g_fake ? g_fake->border : platform::kBorder;
  const int frame = g_fake ? g_fake->fixed_frame : platform::kFixedFrame;
  switch (index) {
    case SM_CXSCREEN:
      return static_cast<int>(platform::CurrentDesktop().dmPelsWidth);
    case SM_CYSCREEN:
      return static_cast<int>(platform::CurrentDesktop().dmPelsHeight);
    case SM_CYCAPTION:
      return caption;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return border;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
      return frame;
    case SM_NETWORK:
      return g_fake ? g_fake->network : 1;
    default:
      return 0;
  }
}

BOOL EnumDisplaySettingsA(const char*, DWORD modeNum, DEVMODEA* mode) {
  if (!mode) return FALSE;
  if (modeNum == ENUM_CURRENT_SETTINGS || modeNum == ENUM_REGISTRY_SETTINGS) {
    *mode = platform::CurrentDesktop();
    return TRUE;
  }
  if (g_fake) {
    if (modeNum >= g_fake->modes.size()) return FALSE;
    *mode = g_fake->modes[modeNum];
    return TRUE;
  }
  if (!platform::VideoReady()) {
    if (modeNum > 0) return FALSE;
    *mode = platform::HeadlessDesktop();
    return TRUE;
  }
  SDL_DisplayMode m;
  const int count = SDL_GetNumDisplayModes(0);
  if (count <= 0 || modeNum >= static_cast<DWORD>(count)) return FALSE;
  if (SDL_GetDisplayMode(0, static_cast<int>(modeNum), &m) != 0) return FALSE;
  *mode = platform::FromSdl(m);
  return TRUE;
}

LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD) {
  if (g_fake) {
    DEVMODEA record;
    if (mode) record = *mode;
    record.dmPelsWidth = mode ? mode->dmPelsWidth : 0;
    record.dmPelsHeight = mode ? mode->dmPelsHeight : 0;
    g_fake->changes.push_back(record);
  }
  if (!mode) {
    SetLastError(0);
    return DISP_CHANGE_SUCCESSFUL;
  }
  const DEVMODEA desktop = platform::CurrentDesktop();
  if ((mode->dmFields & DM_PELSWIDTH) && mode->dmPelsWidth != desktop.dmPelsWidth) {
    SetLastError(DWORD(DISP_CHANGE_BADMODE));
    return DISP_CHANGE_BADMODE;
  }
  if ((mode->dmFields & DM_PELSHEIGHT) && mode->dmPelsHeight != desktop.dmPelsHeight) {
    SetLastError(DWORD(DISP_CHANGE_BADMODE));
    return DISP_CHANGE_BADMODE;
  }
  SetLastError(0);
  return DISP_CHANGE_SUCCESSFUL;
}

void GetSystemInfo(SYSTEM_INFO* info) {
  if (!info) return;
  if (g_fake) {
    *info = g_fake->system;
    return;
  }
  info->dwPageSize = static_cast<DWORD>(sysconf(_SC_PAGESIZE));
  const unsigned n = std::thread::hardware_concurrency();
  info->dwNumberOfProcessors = n ? n : 1;
#if defined(__x86_64__)
  info->dwProcessorType = PROCESSOR_AMD_X8664;
#else
  info->dwProcessorType = PROCESSOR_INTEL_PENTIUM;
#endif
}

BOOL GetVersionExA(OSVERSIONINFOEXA* info) {
  if (!info) return FALSE;
  const DWORD size = info->dwOSVersionInfoSize;
  *info = OSVERSIONINFOEXA{};
  info->dwOSVersionInfoSize = size;
  return TRUE;
}

void GlobalMemoryStatus(MEMORYSTATUS* status) {
  if (!status) return;
  if (g_fake) {
    *status = g_fake->memory;
    return;
  }
  *status = MEMORYSTATUS{};
  struct sysinfo si;
  if (sysinfo(&si) != 0) return;
  const uint64_t unit = si.mem_unit ? si.mem_unit : 1;
  status->dwTotalPhys = platform::Clip32(si.totalram * unit);
  status->dwAvailPhys = platform::Clip32((si.freeram + si.bufferram) * unit);
  status->dwTotalPageFile = platform::Clip32((si.totalram + si.totalswap) * unit);
  status->dwAvailPageFile = platform::Clip32((si.freeram + si.freeswap) * unit);
  // A 32-bit process sees 2 GiB of address space.
  status->dwTotalVirtual = 0x7FFE0000u;
  status->dwAvailVirtual = status->dwTotalVirtual;
  if (si.totalram > 0) {
    status->dwMemoryLoad = static_cast<DWORD>(100 - (100 * si.freeram) / si.totalram);
  }
}

DWORD GetLastError() {
  return platform::g_lastError;
}

void SetLastError(DWORD error) {
  platform::g_lastError = error;
}

void ExitProcess(UINT code) {
  if (platform::g_exitHook) platform::g_exitHook(code);
  std::exit(static_cast<int>(code));
}
