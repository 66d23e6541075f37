// A scripted desktop: while installed, the display and system queries of
// platform/win32/display.h answer from it, and ChangeDisplaySettingsA follows the same
// desktop rule as the real form and is recorded.
//
//   platform::FakeDisplay display;
//   platform::UseFakeDisplay(&display);
//   ...
//   platform::UseFakeDisplay(nullptr);
#pragma once

#include <vector>

#include "platform/win32/display.h"

namespace platform {

struct FakeDisplay final : DisplaySource {
  DEVMODEA desktop{sizeof(DEVMODEA), 0, 32, 1280, 1024, 60};
  bool desktop_unreadable = false;  // reading the desktop's mode fails
  std::vector<DEVMODEA> modes;      // the EnumDisplaySettingsA list
  int caption = 19;                 // SM_CYCAPTION
  int border = 1;                   // SM_CXBORDER, SM_CYBORDER
  int fixed_frame = 3;              // SM_CXFIXEDFRAME, SM_CYFIXEDFRAME
  int network = 1;
  SYSTEM_INFO system{4096, 2, PROCESSOR_INTEL_PENTIUM};
  MEMORYSTATUS memory{};
  OSVERSIONINFOEXA version{};  // GetVersionExA, for a record of the right size
  // Sizes passed to ChangeDisplaySettingsA (0 x 0 for a restore), in order.
  std::vector<DEVMODEA> changes;

  bool Desktop(DEVMODEA* mode) override;
  bool Mode(DWORD index, DEVMODEA* mode) override;
  int Metric(int index) override;
  void ChangeAsked(const DEVMODEA* mode) override;
  void System(SYSTEM_INFO* info) override { *info = system; }
  void Memory(MEMORYSTATUS* status) override { *status = memory; }
  void Version(OSVERSIONINFOEXA* info) override { *info = version; }
};

// Installs a scripted desktop (none: the real one again). Returns the previous source.
DisplaySource* UseFakeDisplay(FakeDisplay* display);

}  // namespace platform
