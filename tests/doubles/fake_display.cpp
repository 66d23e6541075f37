/*
 * Serves the display queries from fields a test sets and logs each requested mode change;
 * UseFakeDisplay installs it through SetDisplaySource.
 */
#include "doubles/fake_display.h"

namespace platform {

bool FakeDisplay::Desktop(DEVMODEA* mode) {
  // On failure *mode is left untouched.
  if (desktop_unreadable) return false;
  *mode = desktop;
  return true;
}

bool FakeDisplay::Mode(DWORD index, DEVMODEA* mode) {
  // Indices past the list fail, so an enumeration stops after modes.size() entries; an empty list
  // fails at index 0.
  if (index >= modes.size()) return false;
  *mode = modes[index];
  return true;
}

int FakeDisplay::Metric(int index) {
  switch (index) {
    case SM_CYCAPTION:
      return caption;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return border;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
      return fixed_frame;
    case SM_NETWORK:
      return network;
    default:
      return 0;
  }
}

void FakeDisplay::ChangeAsked(const DEVMODEA* mode) {
  DEVMODEA record;
  if (mode) record = *mode;
  record.dmPelsWidth = mode ? mode->dmPelsWidth : 0;
  record.dmPelsHeight = mode ? mode->dmPelsHeight : 0;
  changes.push_back(record);
}

DisplaySource* UseFakeDisplay(FakeDisplay* display) {
  return SetDisplaySource(display);
}

}  // namespace platform
