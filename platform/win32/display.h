// Display, system-metric and system queries in the shape the graphics code calls them:
// the current desktop mode and its change, frame metrics of windows, and the processor,
// version and memory records of the system-information log.
//
// Two forms stand behind the calls: the real desktop (SDL2; a desktop that reports no
// refresh rate counts as 60 Hz and a 24-bit desktop as 32 bits; without a display, one
// 1024 x 768 desktop), and whatever a test has installed with platform::SetDisplaySource.
//
// Full screen here is the desktop full screen: the desktop's own mode can always be "set",
// any other size is refused, and the game letter-boxes itself inside the desktop.
#pragma once

#include <cstdint>

#include "platform/win32/win_types.h"

// System metrics.
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CYBORDER = 6;
constexpr int SM_CXFIXEDFRAME = 7;
constexpr int SM_CYMENU = 15;
constexpr int SM_CYFIXEDFRAME = 8;
constexpr int SM_NETWORK = 63;

int GetSystemMetrics(int index);

// Display settings.
constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFFu;
constexpr DWORD ENUM_REGISTRY_SETTINGS = 0xFFFFFFFEu;
constexpr DWORD DM_BITSPERPEL = 0x00040000;
constexpr DWORD DM_PELSWIDTH = 0x00080000;
constexpr DWORD DM_PELSHEIGHT = 0x00100000;
constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000;
constexpr DWORD CDS_FULLSCREEN = 0x4;
constexpr LONG DISP_CHANGE_SUCCESSFUL = 0;
constexpr LONG DISP_CHANGE_FAILED = -1;
constexpr LONG DISP_CHANGE_BADMODE = -2;

struct DEVMODEA {
  DWORD dmSize = sizeof(DEVMODEA);
  DWORD dmFields = 0;
  DWORD dmBitsPerPel = 0;
  DWORD dmPelsWidth = 0;
  DWORD dmPelsHeight = 0;
  DWORD dmDisplayFrequency = 0;
};

// ENUM_CURRENT_SETTINGS (or the registry settings) gives the desktop's mode; other numbers
// walk the display's mode list. False past its end. The device name is not used.
BOOL EnumDisplaySettingsA(const char* deviceName, DWORD modeNum, DEVMODEA* mode);
// Null restores the desktop (always succeeds). A mode of the desktop's current size
// succeeds without a change; any other size is DISP_CHANGE_BADMODE.
LONG ChangeDisplaySettingsA(DEVMODEA* mode, DWORD flags);

// System records, with the fields the system-information log reads.
constexpr DWORD PROCESSOR_INTEL_386 = 386;
constexpr DWORD PROCESSOR_INTEL_486 = 486;
constexpr DWORD PROCESSOR_INTEL_PENTIUM = 586;
constexpr DWORD PROCESSOR_AMD_X8664 = 8664;

struct SYSTEM_INFO {
  DWORD dwPageSize = 0;
  DWORD dwNumberOfProcessors = 0;
  DWORD dwProcessorType = 0;
};
void GetSystemInfo(SYSTEM_INFO* info);

// The extended version record (156 bytes on the original platform). As there, the caller
// zeroes it and sets dwOSVersionInfoSize before the call; a record of another size is
// refused. This system is not one of that platform's versions: major and minor come out 0
// and the text is empty, so version tables name it as unknown.
struct OSVERSIONINFOEXA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  char szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
};
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
// False (GetLastError: ERROR_INSUFFICIENT_BUFFER) when dwOSVersionInfoSize is not the
// record's size.
BOOL GetVersionExA(OSVERSIONINFOEXA* info);

// Byte counts clipped to 32 bits, as the 32-bit record holds them.
struct MEMORYSTATUS {
  DWORD dwLength = sizeof(MEMORYSTATUS);
  DWORD dwMemoryLoad = 0;
  uint32_t dwTotalPhys = 0;
  uint32_t dwAvailPhys = 0;
  uint32_t dwTotalPageFile = 0;
  uint32_t dwAvailPageFile = 0;
  uint32_t dwTotalVirtual = 0;
  uint32_t dwAvailVirtual = 0;
};
void GlobalMemoryStatus(MEMORYSTATUS* status);

// The error number of the last failed window or display call of this thread (0 after a
// success).
DWORD GetLastError();
void SetLastError(DWORD error);

// Ends the process with the code (after the test hook, when one is installed).
[[noreturn]] void ExitProcess(UINT code);

namespace platform {

// Answers the display and system queries in place of the real desktop (tests).
class DisplaySource {
 public:
  // The desktop's mode; false when it cannot be read.
  virtual bool Desktop(DEVMODEA* mode) = 0;
  // Entry `index` of the display's mode list; false past its end.
  virtual bool Mode(DWORD index, DEVMODEA* mode) = 0;
  // The metrics other than the screen size (which is the desktop's).
  virtual int Metric(int index) = 0;
  // ChangeDisplaySettingsA was asked for this mode (null: a restore).
  virtual void ChangeAsked(const DEVMODEA* mode) = 0;
  virtual void System(SYSTEM_INFO* info) = 0;
  virtual void Memory(MEMORYSTATUS* status) = 0;
  // Fills a zeroed version record of the right size.
  virtual void Version(OSVERSIONINFOEXA* info) = 0;

 protected:
  ~DisplaySource() = default;
};

// Installs a source (none: the real desktop again). Returns the previous one.
DisplaySource* SetDisplaySource(DisplaySource* source);

// Replaces ExitProcess's ending of the process (tests); it must not return. An empty hook
// restores the real exit.
using ExitHook = void (*)(UINT code);
ExitHook SetExitHook(ExitHook hook);

// The desktop the real form sees (SDL2), or false without a display.
bool QueryRealDesktop(DEVMODEA* mode);

}  // namespace platform
