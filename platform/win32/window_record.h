// The window record shared by the window and message parts of this layer (not for callers
// outside platform/win32).
#pragma once

#include <set>
#include <string>

#include "platform/win32/messages.h"
#include "platform/win32/window.h"

namespace platform {

struct WindowRecord : HWND__ {
  DWORD style = WS_CAPTION | WS_SYSMENU;
  DWORD exStyle = WS_EX_APPWINDOW;
  RECT outer{0, 0, 0, 0};
  bool visible = false;

  // Made by CreateWindowExA: the class (as registered), its procedure and the title.
  std::string className;
  std::string title;
  WNDPROC proc = nullptr;
  HICON icon = nullptr;  // the class's large icon, else its small one
  bool holdsInstanceLock = false;

  // Message state.
  bool active = false;             // the last WM_ACTIVATE sent said active
  bool activationPending = false;  // shown; activate at the next pump unless focus came
  bool focusEventSeen = false;     // a focus event arrived in the current pump
  bool trackLeave = false;         // TrackMouseEvent asked for one WM_MOUSELEAVE
  bool mouseOutside = false;       // the last crossing was out of the window
  bool minimized = false;
  bool maximized = false;
  POINT mouse{0, 0};  // last mouse position, client pixels
};

// The live windows of the process.
const std::set<const HWND__*>& WindowList();
// The record of a live window; none (with the last error set) for anything else.
WindowRecord* FindWindowRecord(HWND window);
// The screen position of the client area's top-left corner.
POINT ClientOrigin(const WindowRecord* w);
// The handle FindWindowA gives for a window of another running copy.
HWND OtherCopyWindow();

// Forgets every registered window class.
void ForgetWindowClasses();

// Zero-terminated UTF-16 to UTF-8 and back; lone surrogates and bad bytes become U+FFFD.
std::string Utf16ToUtf8(const char16_t* text);
std::u16string Utf8ToUtf16(const std::string& text);

// A key as the original platform reports it: virtual key, set-1 scan code and whether
// the scan code carries the extended prefix.
struct KeyInfo {
  UINT vk = 0;
  UINT scan = 0;
  bool extended = false;
};
KeyInfo KeyInfoFromSdl(int32_t sdlKey, int32_t sdlScancode);

// Message-layer hooks the window part calls.
void NoteWindowShown(WindowRecord* w, bool activate);
void ForgetWindowMessages(WindowRecord* w);

}  // namespace platform
