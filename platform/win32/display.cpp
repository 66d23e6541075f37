#include "platform/win32/display.h"

#include <SDL.h>
#include <sys/sysinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "platform/win32/window.h"

namespace platform {
namespace {

DisplaySource* g_source = nullptr;
ExitHook g_exitHook = nullptr;
thread_local DWORD g_lastError = 0;

// Frame metrics of the real form: the window manager draws the real frame, so these only
// need to agree with the window layer, which takes them off again.
constexpr int kCaption = 19;
constexpr int kBorder = 1;
constexpr int kFixedFrame = 3;
constexpr int kMenu = 20;

bool VideoReady() {
  return StartVideo();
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

// False only when an installed source cannot read its desktop.
bool CurrentDesktop(DEVMODEA* mode) {
  if (g_source) return g_source->Desktop(mode);
  if (!QueryRealDesktop(mode)) *mode = HeadlessDesktop();
  return true;
}

// Byte counts beyond what the 32-bit record holds saturate at 4080 MiB, which still reads as
// a size (a full 32-bit value would wrap to nothing when rounded up to whole 16 MiB).
uint32_t Clip32(uint64_t v) {
  return v > 0xFF000000ull ? 0xFF000000u : static_cast<uint32_t>(v);
}

}  // namespace

DisplaySource* SetDisplaySource(DisplaySource* source) {
  DisplaySource* previous = g_source;
  g_source = source;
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

using platform::g_source;

// 0 for an unknown index, and for the screen size while the desktop cannot be read.
int GetSystemMetrics(int index) {
  if (index == SM_CXSCREEN || index == SM_CYSCREEN) {
    DEVMODEA desktop;
    if (!platform::CurrentDesktop(&desktop)) return 0;
    return static_cast<int>(index == SM_CXSCREEN ? desktop.dmPelsWidth : desktop.dmPelsHeight);
  }
  if (g_source) return g_source->Metric(index);
  switch (index) {
    case SM_CYCAPTION:
      return platform::kCaption;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return platform::kBorder;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
      return platform::kFixedFrame;
    case SM_CYMENU:
      return platform::kMenu;
    case SM_NETWORK:
      return 1;
    default:
      return 0;
  }
}

BOOL EnumDisplaySettingsA(const char*, DWORD modeNum, DEVMODEA* mode) {
  if (!mode) return FALSE;
  if (modeNum == ENUM_CURRENT_SETTINGS || modeNum == ENUM_REGISTRY_SETTINGS) {
    return platform::CurrentDesktop(mode) ? TRUE : FALSE;
  }
  if (g_source) return g_source->Mode(modeNum, mode) ? TRUE : FALSE;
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
  if (g_source) g_source->ChangeAsked(mode);
  if (!mode) {
    SetLastError(0);
    return DISP_CHANGE_SUCCESSFUL;
  }
  DEVMODEA desktop;
  if (!platform::CurrentDesktop(&desktop)) {
    SetLastError(DWORD(DISP_CHANGE_FAILED));
    return DISP_CHANGE_FAILED;
  }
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
  if (g_source) {
    g_source->System(info);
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

static_assert(sizeof(OSVERSIONINFOEXA) == 156, "the record keeps the original layout");

BOOL GetVersionExA(OSVERSIONINFOEXA* info) {
  if (!info || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXA)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  *info = OSVERSIONINFOEXA{};
  if (g_source) g_source->Version(info);
  info->dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
  SetLastError(0);
  return TRUE;
}

void GlobalMemoryStatus(MEMORYSTATUS* status) {
  if (!status) return;
  if (g_source) {
    g_source->Memory(status);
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
