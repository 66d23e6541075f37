// Window messages in the shape the engine's window procedure handles them. The window
// system's events become Win32-shaped messages: input is queued and taken out with
// PeekMessageA; activation, size and system commands are sent straight to the window's
// class procedure, as the original platform does. Key codes are Windows virtual-key codes
// throughout, characters UTF-16 units.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/win32/win_types.h"

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using ATOM = WORD;
using SHORT = int16_t;
using LANGID = WORD;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
struct HICON__;
using HICON = HICON__*;
struct HCURSOR__;
using HCURSOR = HCURSOR__*;
struct HDROP__;
using HDROP = HDROP__*;
struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

struct WNDCLASSEXA {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  void* hbrBackground;
  const char* lpszMenuName;
  const char* lpszClassName;
  HICON hIconSm;
};

struct TRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
};

constexpr WORD LOWORD(uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr int GET_X_LPARAM(LPARAM v) { return static_cast<SHORT>(LOWORD(static_cast<uintptr_t>(v))); }
constexpr int GET_Y_LPARAM(LPARAM v) { return static_cast<SHORT>(HIWORD(static_cast<uintptr_t>(v))); }
constexpr SHORT GET_WHEEL_DELTA_WPARAM(WPARAM v) { return static_cast<SHORT>(HIWORD(v)); }
constexpr LPARAM MAKELPARAM(int lo, int hi) {
  return static_cast<LPARAM>((static_cast<uint32_t>(lo) & 0xFFFF) |
                             ((static_cast<uint32_t>(hi) & 0xFFFF) << 16));
}

// Messages.
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_DROPFILES = 0x0233;
constexpr UINT WM_NCMOUSELEAVE = 0x02A2;
constexpr UINT WM_MOUSELEAVE = 0x02A3;

// WM_ACTIVATE (low word of wParam; the high word is non-zero while minimised).
constexpr WORD WA_INACTIVE = 0;
constexpr WORD WA_ACTIVE = 1;
constexpr WORD WA_CLICKACTIVE = 2;
// WM_SIZE (wParam).
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;
constexpr WPARAM SIZE_MAXSHOW = 3;
constexpr WPARAM SIZE_MAXHIDE = 4;
// WM_SYSCOMMAND (wParam & 0xFFF0).
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_MONITORPOWER = 0xF170;
// Key message lParam: the Alt key was down (context code).
constexpr LPARAM KF_ALTDOWN_BIT = LPARAM{1} << 29;

// Extended style of CreateWindowExA asking for a record-only window without a display
// window (tests and tools); not a style the original platform has.
constexpr DWORD WS_EX_HEADLESS = 0x80000000;

constexpr UINT PM_NOREMOVE = 0;
constexpr UINT PM_REMOVE = 1;
constexpr SHORT WHEEL_DELTA = 120;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// Virtual-key codes.
constexpr UINT VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_CANCEL = 0x03, VK_MBUTTON = 0x04;
constexpr UINT VK_BACK = 0x08, VK_TAB = 0x09, VK_CLEAR = 0x0C, VK_RETURN = 0x0D;
constexpr UINT VK_SHIFT = 0x10, VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13;
constexpr UINT VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21;
constexpr UINT VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26;
constexpr UINT VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_SELECT = 0x29, VK_PRINT = 0x2A;
constexpr UINT VK_EXECUTE = 0x2B, VK_SNAPSHOT = 0x2C, VK_INSERT = 0x2D, VK_DELETE = 0x2E;
constexpr UINT VK_HELP = 0x2F;
// '0'..'9' are 0x30..0x39, 'A'..'Z' are 0x41..0x5A.
constexpr UINT VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D, VK_SLEEP = 0x5F;
constexpr UINT VK_NUMPAD0 = 0x60;  // ..VK_NUMPAD9 = 0x69
constexpr UINT VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SEPARATOR = 0x6C, VK_SUBTRACT = 0x6D;
constexpr UINT VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F;
constexpr UINT VK_F1 = 0x70;  // ..VK_F24 = 0x87
constexpr UINT VK_F10 = 0x79;
constexpr UINT VK_NUMLOCK = 0x90, VK_SCROLL = 0x91;
constexpr UINT VK_LSHIFT = 0xA0, VK_RSHIFT = 0xA1, VK_LCONTROL = 0xA2, VK_RCONTROL = 0xA3;
constexpr UINT VK_LMENU = 0xA4, VK_RMENU = 0xA5;
constexpr UINT VK_VOLUME_MUTE = 0xAD, VK_VOLUME_DOWN = 0xAE, VK_VOLUME_UP = 0xAF;
constexpr UINT VK_MEDIA_NEXT_TRACK = 0xB0, VK_MEDIA_PREV_TRACK = 0xB1, VK_MEDIA_STOP = 0xB2;
constexpr UINT VK_MEDIA_PLAY_PAUSE = 0xB3;
constexpr UINT VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB, VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD;
constexpr UINT VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF, VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB;
constexpr UINT VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD, VK_OEM_7 = 0xDE, VK_OEM_102 = 0xE2;

// Clipboard formats.
constexpr UINT CF_TEXT = 1;
constexpr UINT CF_OEMTEXT = 7;
constexpr UINT CF_UNICODETEXT = 13;
constexpr UINT GMEM_MOVEABLE = 0x0002;

// Registers a window class; 0 when the name is empty or registered already.
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
// A window of a registered class: the class procedure receives the window's sent messages.
// The window is hidden and carries an SDL window with OpenGL support when a display can be
// reached (a record only without one, or with the headless style bit of CreateAppWindow).
// While it lives, the process holds the class's single-instance lock (see FindWindowA).
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style,
                     int x, int y, int width, int height, HWND parent, void* menu,
                     HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND window);
BOOL UpdateWindow(HWND window);
// A window of the class made by another running copy of the program (its lock file is
// held), or this process's own window of the class; none when there is neither.
HWND FindWindowA(const char* className, const char* title);
BOOL SetForegroundWindow(HWND window);
BOOL IsIconic(HWND window);
BOOL SetWindowTextA(HWND window, const char* text);
BOOL SetWindowTextW(HWND window, const char16_t* text);

// Takes the next queued message for any window (window none) after turning pending window
// system events into messages. FALSE when the queue is empty.
BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT remove);
// Queues the characters a WM_KEYDOWN / WM_SYSKEYDOWN produces (text the window system
// typed for that key, and the control characters of Backspace, Tab, Enter and Escape).
BOOL TranslateMessage(const MSG* msg);
// Default handling: Alt+F4 (WM_SYSKEYDOWN of F4 with Alt) and SC_CLOSE send WM_CLOSE.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Calls the class procedure of the window now.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Appends a message to the queue.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// One WM_MOUSELEAVE when the cursor leaves the window's client area.
BOOL TrackMouseEvent(TRACKMOUSEEVENT* track);
// High bit set while the key is down, as the window system last reported it.
SHORT GetKeyState(int virtualKey);
// The cursor in screen coordinates.
BOOL GetCursorPos(POINT* point);
BOOL ScreenToClient(HWND window, POINT* point);

// Files dropped on the window (WM_DROPFILES carries the HDROP in wParam). Index 0xFFFFFFFF
// gives the count; a buffer of none gives the name's length.
UINT DragQueryFileA(HDROP drop, UINT index, char* buffer, UINT size);
void DragFinish(HDROP drop);

// The interface language: primary language in the low 10 bits, from LC_ALL, LC_MESSAGES or
// LANG (English when none names a language).
LANGID GetUserDefaultUILanguage();

// The clipboard, over the window system's text clipboard.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
BOOL IsClipboardFormatAvailable(UINT format);
// CF_TEXT / CF_OEMTEXT: a zero-terminated narrow string; the handle stays the clipboard's.
HGLOBAL GetClipboardData(UINT format);
// CF_UNICODETEXT: the block (zero-terminated UTF-16) becomes the clipboard's.
HGLOBAL SetClipboardData(UINT format, HGLOBAL data);
HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
HGLOBAL GlobalFree(HGLOBAL block);

namespace platform {

// Where input comes from. kWindowSystem: the window system's events (the program, or a
// person's play being recorded). kScripted: only the script's input
// (PostInputMessage, PushWindowSystemInput); the window system's key, text, mouse, focus and
// crossing events are dropped (a window shown is activated all the same). In every mode
// GetCursorPos answers the point of the last mouse event translated (or posted), in screen
// pixels.
enum class InputMode { kWindowSystem, kScripted };
void SetInputMode(InputMode mode);

// Queues an input message (key, character, mouse button, move or wheel) as the translation
// of a window-system event would: the key or button state it brings applies when it is
// taken, a mouse message moves the cursor's point (a wheel's point is in screen pixels,
// the others' in client pixels), and a key-down's text is typed when it is translated.
// False for a window that does not exist.
BOOL PostInputMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                      const std::u16string& text = std::u16string());

// Told of each input message PeekMessageA takes out with PM_REMOVE (not the characters
// TranslateMessage makes), with the text its key-down typed. Returns the previous observer;
// an empty one stops the telling.
using MessageObserver = std::function<void(const MSG& msg, const std::u16string& text)>;
MessageObserver SetMessageObserver(MessageObserver observer);

// A person's input as the window system reports it, for the window: made into a window-system
// event and translated at once, as if it had been polled, so it goes through the whole
// translation (driving a recording without a person). Main thread only.
struct WindowSystemInput {
  enum class Kind { kMove, kButton, kWheel, kKey, kText, kClose, kFocus };
  Kind kind = Kind::kMove;
  int x = 0, y = 0;     // client pixels (move, button)
  int button = 0;       // 0 left, 1 right, 2 middle
  bool down = false;    // button, key; focus: gained (true) or lost
  int wheelSteps = 0;   // notches, up positive
  UINT vk = 0;          // key
  std::string text;     // UTF-8 (text)
};
// kClose is the window's close box; kFocus the keyboard focus coming to the window or
// going to another. False without a native window, off the main thread, or for a key without a scan code.
bool PushWindowSystemInput(HWND window, const WindowSystemInput& input);

// Turns the window system's events into messages now (PeekMessageA does it too).
void TranslateWindowEvents();
// The SDL key code's virtual-key code, 0 for keys without one.
UINT VirtualKeyFromSdl(int32_t sdlKey, int32_t sdlScancode);

}  // namespace platform
