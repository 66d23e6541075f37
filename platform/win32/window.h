// Windows in the shape the graphics code handles them: styles, placement, rectangles and
// showing. A window made here carries an SDL window with OpenGL support (what the graphics
// device draws into) when a display can be reached, and is a record only without one.
//
// The outer rectangle includes the frame that the style asks for (caption and fixed
// frame, from GetSystemMetrics); the client rectangle is the outer one less that frame.
// A popup window as large as the desktop is shown as the desktop full screen.
#pragma once

#include <string>

#include "platform/win32/win_types.h"

constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_VISIBLE = 0x10000000;

constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;
constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000;

constexpr int GWL_EXSTYLE = -20;
constexpr int GWL_STYLE = -16;

inline HWND const HWND_TOP = nullptr;
inline HWND const HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<intptr_t>(-2));

constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_FRAMECHANGED = 0x0020;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_NOCOPYBITS = 0x0100;

constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

// Returns the previous value; 0 (with GetLastError set) for a bad window or index.
LONG SetWindowLongA(HWND window, int index, LONG value);
LONG GetWindowLongA(HWND window, int index);
// Places and sizes the outer rectangle. False for a bad window.
BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL GetWindowRect(HWND window, RECT* rect);
// The client area from (0, 0).
BOOL GetClientRect(HWND window, RECT* rect);
// Returns whether the window was visible before.
BOOL ShowWindow(HWND window, int command);
BOOL IsWindowVisible(HWND window);

namespace platform {

// SDL's video subsystem. The first success of StartVideo holds it for the rest of the
// process and shuts SDL down at exit; the display queries and the graphics device start it
// this way. A window holds its own reference (AcquireVideo) and gives it back when it is
// destroyed (ReleaseVideo). Both starts answer false when no display can be reached.
bool StartVideo();
bool AcquireVideo();
void ReleaseVideo();
// Gives the held reference back now and shuts SDL down: the display connection closes and
// the GL driver's screen ends with its worker threads, so none of them is still running
// while the process exits (the exit handlers and the leak checker after them). A later
// StartVideo starts SDL again.
void EndVideo();
// The program is ending and its saves are written: from now on a terminating signal, or the
// loss of the display, ends it at once.
void SavesWritten();

// Makes a hidden, unplaced window of the given client size with a caption, or a record
// only when no display can be reached (or headless is asked for). None when the display
// refuses the window.
HWND CreateAppWindow(const std::string& title, int clientWidth, int clientHeight,
                     bool headless = false);
void DestroyAppWindow(HWND window);
// True when the window carries a real SDL window.
bool HasNativeWindow(HWND window);

// Handles the pending window-system events and drops the messages they became; false once
// the user asked to close the program (the window's close box, or the session ending) or
// the display connection was lost.
bool PumpWindowEvents();

// The lock file a window of the class holds while it lives (single instance): the class
// name, folded to lower case with every character outside [a-z0-9._-] made '_', in
// $XDG_RUNTIME_DIR, else in /tmp with the user id added.
std::string SingleInstanceLockPath(const std::string& className);

// Puts the message layer back to its start: queue emptied (dropped-file handles freed), no
// key or button down, no text or drop waiting, no window class registered, clipboard closed,
// no lost display connection recorded.
void ResetWindowMessages();

// Whether the window has the input focus.
bool WindowHasFocus(HWND window);
// The size the window system really gives the client area, in the pixels mouse positions
// come in. It may differ from the rectangle asked for: a full-screen request that the
// display cannot honour leaves the window as it was. The record's client size for a
// window without a native one; false for a bad window.
bool RealClientSize(HWND window, int* width, int* height);

}  // namespace platform
