/*
 * Keeps the game window's size, focus, full-screen and desktop-mode state, and in its Win32-shaped
 * part creates the window, drains the message queue and turns messages into keyboard, mouse,
 * focus, resize and file-drop events. One handler at a time is the global instance: the Win32
 * constructor installs it, RequestQuit and the destructor clear it, and the static window
 * procedure forwards to it. Switching between full screen and windowed picks a size, releases the
 * device-bound font and UI objects, resets the graphics device and restores them. Free functions
 * map pointer pixels through the presented back buffer and letter-box offsets to game-area
 * coordinates in 0..1.
 */
#include "app/window_handler.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "app/app_base.h"
#include "app/loading_task.h"
#include "app/save_folder.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "graphics/dx8_graphics.h"
#include "graphics/font.h"
#include "platform/d3d8/d3d8_gl.h"
#include "platform/kernel/kernel.h"
#include "platform/win32/cursor.h"
#include "platform/win32/display.h"
#include "platform/win32/display_connection.h"
#include "platform/win32/error_text.h"
#include "platform/win32/icon.h"
#include "platform/win32/message_box.h"
#include "platform/win32/window.h"
#include "ui/font_manager.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"
#include "ui/ui_manager.h"

namespace {

// The handler that Instance, StaticWindowProc and the static helpers use; null before a Win32
// handler is built and after RequestQuit.
WindowHandler* g_windowHandler = nullptr;

// Buffer size each dropped file name is read into.
constexpr size_t kDroppedNameLength = 512;

// While one lives, the log's lines go to its file and its line callback, not the terminal.
class LogFileOnly {
 public:
  // Saves every level's mask and clears only its debugger output bit; the destructor writes the
  // saved masks back, so changes made to the masks meanwhile do not survive.
  LogFileOnly() {
    Log& log = Log::Instance();
    for (int level = 0; level < kLevels; ++level) {
      saved_[level] = log.outputMask[level];
      log.outputMask[level] &= ~LOG_OUT_DEBUGGER;
    }
  }
  ~LogFileOnly() {
    Log& log = Log::Instance();
    for (int level = 0; level < kLevels; ++level) log.outputMask[level] = saved_[level];
  }
  LogFileOnly(const LogFileOnly&) = delete;
  LogFileOnly& operator=(const LogFileOnly&) = delete;

 private:
  // Derived from the array, so it follows however many levels the log declares, as long as each
  // mask is a uint32_t.
  static constexpr int kLevels = static_cast<int>(sizeof(Log::outputMask) / sizeof(uint32_t));
  uint32_t saved_[kLevels];
};

}  // namespace

// Written by FitWindowToDesktop with the fitted window size over the desktop size.
WindowScaleValues WindowScale;

// Strictly above 3:2: 1280 x 720 (1.78) is wide, while 1024 x 768 (1.33) and an exact 1.5 are not.
bool IsWideAspect(float ratio) {
  return ratio > 1.5f;
}

// ---------------------------------------------------------------------------------------
// The window-system independent part.

WindowHandler::WindowHandler(uint32_t width, uint32_t height, std::string gameFolder)
    : currentWidth(width),
      currentHeight(height),
      configuredWidth(width),
      configuredHeight(height),
      gameFolder_(std::move(gameFolder)) {}

WindowHandler::~WindowHandler() = default;

WindowHandler* WindowHandler::Instance() {
  return g_windowHandler;
}

void WindowHandler::SetInstance(WindowHandler* handler) {
  g_windowHandler = handler;
}

bool WindowHandler::IsCurrentActive() {
  WindowHandler* handler = Instance();
  return !handler || handler->active;
}

// Only a Win32 handler that is active and has a window answers; the system pointer is read in
// screen pixels, moved to client pixels and normalised without clamping, so it can fall outside
// 0..1.
bool WindowHandler::GetCurrentCursor(Vec2* position) {
  auto* handler = dynamic_cast<WindowHandlerWin32*>(Instance());
  if (!handler || !handler->active || !handler->window) return false;
  POINT point{0, 0};
  if (!GetCursorPos(&point) || !ScreenToClient(handler->window, &point)) return false;
  *position = handler->ToNormalized(point.x, point.y);
  return true;
}

// Panels snap inside the part of the screen the game area lies on.
void WindowHandler::GetCurrentViewRect(float* x0, float* y0, float* x1, float* y1) {
  if (WindowHandler* handler = Instance()) {
    handler->GetViewRect(x0, y0, x1, y1, false);
  } else {
    *x0 = *y0 = 0.0f;
    *x1 = *y1 = 1.0f;
  }
}

// The app is told before active and windowHasFocus are set, so it still sees the old active value.
bool WindowHandler::OnFocusGained() {
  // A change of focus is ordinary: the log file keeps it, the terminal does not.
  VLOG(MSG_COMMENT, "GAINED FOCUS");
  if (AppBase* app = AppBase::Get()) app->OnWindowFocus(true);
  active = true;
  windowHasFocus = true;
  return true;
}

// active stays as it is here; the window procedure clears it after calling. The desktop mode is
// put back only for a wide desktop in full screen whose mode was changed and is not the desktop's
// own, and the window is minimised first.
bool WindowHandler::OnFocusLost() {
  if (AppBase* app = AppBase::Get()) app->OnWindowFocus(false);
  windowHasFocus = false;
  if (desktopWide && fullScreen && desktopChanged && !modeIsDesktop) {
    VLOG(MSG_COMMENT, "Resolution was changed. Restoring...");
    Minimize();
    RestoreDesktopMode();
  }
  return true;
}

// Inactive with no app, or with an app that sleeps when inactive: 100 ms and sleeping set;
// otherwise a 1 ms pause. Always true.
bool WindowHandler::SleepIfInactive() {
  AppBase* app = active ? nullptr : AppBase::Get();
  if (!active && (!app || app->SleepsWhenInactive())) {
    Sleep(100);
    sleeping = true;
  } else {
    Sleep(1);
    sleeping = false;
  }
  return true;
}

// Hands out the cached desktop mode, not a fresh query; any null pointer is skipped.
bool WindowHandler::GetDesktopMode(uint32_t* width, uint32_t* height, uint32_t* depth) {
  if (width) *width = desktopWidth;
  if (height) *height = desktopHeight;
  if (depth) *depth = desktopBits;
  return true;
}

void WindowHandler::GetViewRect(float* x0, float* y0, float* x1, float* y1, bool windowed) {
  *x0 = *y0 = 0.0f;
  *x1 = *y1 = 1.0f;
  const float gameAspect = configuredHeight ? static_cast<float>(configuredWidth) /
                                                  static_cast<float>(configuredHeight)
                                            : 0.0f;
  const float aspect =
      currentHeight ? static_cast<float>(currentWidth) / static_cast<float>(currentHeight) : 0.0f;
  // The full rect stays unless the game area is wide, the current aspect is narrower than the
  // configured one, and either the windowed argument or full screen is set. In full screen a
  // ScreenOffset.x of -160 on a 1280-pixel screen gives x0 0.125 and x1 0.875; windowed, the
  // middle three quarters are fixed.
  if (!gameAreaWide || aspect >= gameAspect || (!windowed && !fullScreen)) return;
  if (fullScreen) {
    const float screenWidth = static_cast<float>(GetSystemMetrics(SM_CXSCREEN));
    const float screenHeight = static_cast<float>(GetSystemMetrics(SM_CYSCREEN));
    *x0 = ScreenOffset.x < 0 && screenWidth > 0.0f ? -ScreenOffset.x / screenWidth : 0.0f;
    *y0 = ScreenOffset.y < 0 && screenHeight > 0.0f ? -ScreenOffset.y / screenHeight : 0.0f;
  } else {
    *x0 = 0.125f;
    *y0 = 0.0f;
  }
  *x1 = 1.0f - *x0;
  *y1 = 1.0f - *y0;
}

// Stores the title as UTF-8; the Win32 override also sets the window text.
void WindowHandler::SetTitleW(const std::u16string& title) {
  SetTitle(util::WideToUtf8(title));
}

void WindowHandler::SetTitle(const std::string& title) {
  title_ = title;
}

// ---------------------------------------------------------------------------------------
// The Win32-shaped implementation.

WindowHandlerWin32::WindowHandlerWin32(uint32_t width, uint32_t height, std::string gameFolder)
    : WindowHandler(width, height, std::move(gameFolder)) {
  // Building a second handler replaces the global one; the destructor clears it only while it is
  // still this one.
  SetInstance(this);
  // Also fills desktopWidth, desktopHeight and desktopBits.
  desktopWide = WindowHandlerWin32::DetectWideScreen();
}

WindowHandlerWin32::~WindowHandlerWin32() {
  if (g_windowHandler == this) SetInstance(nullptr);
  for (auto& entry : cursorFiles_) {
    if (entry.second && entry.second->cursor) DestroyCursor(entry.second->cursor);
  }
  DestroyGameWindow();
}

bool WindowHandlerWin32::DetectWideScreen() {
  DEVMODEA mode;
  if (EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) {
    desktopWidth = mode.dmPelsWidth;
    desktopHeight = mode.dmPelsHeight;
    desktopBits = mode.dmBitsPerPel;
  } else {
    // Without the desktop's mode, take it to be the game area at 32 bits, so that a restore
    // asks for a real size.
    VLOG(MSG_WARNING, "Unable to read the desktop mode; assuming "
                          << configuredWidth << " x " << configuredHeight << " x 32");
    desktopWidth = configuredWidth;
    desktopHeight = configuredHeight;
    desktopBits = 32;
  }
  // Wide needs both an aspect above 1.5 and more than 800 pixels across: 1280 x 800 is wide, 800 x
  // 480 is not.
  const bool wide = desktopHeight > 0 &&
                    IsWideAspect(static_cast<float>(desktopWidth) /
                                 static_cast<float>(desktopHeight)) &&
                    desktopWidth > 800;
  VLOG(MSG_COMMENT, (wide ? "Wide screen Detected !" : "Regular screen Detected !"));
  return wide;
}

HICON WindowHandlerWin32::GetIcon() {
  return LoadIconA(nullptr, IDI_APPLICATION);
}

HICON WindowHandlerWin32::GetSmallIcon() {
  return LoadIconA(nullptr, IDI_WINLOGO);
}

// The two unnamed position arguments are ignored: the window is centred on the desktop.
bool WindowHandlerWin32::Create(const std::string& className, const std::string& title, int,
                                int, int width, int height) {
  className_ = className;
  title_ = title;
  VLOG(MSG_COMMENT, "Starting up application " << className);

  // A window of the same class in any process counts as a running copy: it is brought forward,
  // restored if minimised, and this start fails.
  if (HWND other = FindWindowA(className.c_str(), nullptr)) {
    VLOG(MSG_FATAL, "Already one instance of game running!");
    SetForegroundWindow(other);
    if (IsIconic(other)) ShowWindow(other, SW_RESTORE);
    return false;
  }

  WNDCLASSEXA windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &WindowHandlerWin32::StaticWindowProc;
  windowClass.lpszClassName = className_.c_str();
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.hIcon = GetIcon();
  windowClass.hIconSm = GetSmallIcon();
  // A class this process registered before (an earlier handler) serves again.
  constexpr DWORD kClassAlreadyExists = 1410;
  if (!RegisterClassExA(&windowClass) && GetLastError() != kClassAlreadyExists) {
    VLOG(MSG_FATAL, "Unable to create class!");
    ReportLastError();
    return false;
  }

  // A fixed-size captioned window with a system menu and a minimise box, but no sizing frame or
  // maximise box.
  style = WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  exStyle = 0;
  const int caption = GetSystemMetrics(SM_CYCAPTION);
  const int borderX = GetSystemMetrics(SM_CXBORDER);
  const int borderY = GetSystemMetrics(SM_CYBORDER);
  const int frameX = GetSystemMetrics(SM_CXFIXEDFRAME);
  const int frameY = GetSystemMetrics(SM_CYFIXEDFRAME);
  // Refreshes the desktop size; a failed query leaves the values DetectWideScreen set.
  QueryDesktopMode(&desktopWidth, &desktopHeight, &desktopBits);

  // When the handler asks for it, a window larger than the desktop is shrunk and WindowScale set.
  if (FitsWindowToDesktop()) {
    FitWindowToDesktop(&width, &height, static_cast<int>(desktopWidth),
                       static_cast<int>(desktopHeight));
  }
  // Centred: an 800 x 600 window on a 1920 x 1080 desktop starts at 560, 240; a window larger than
  // the desktop gets a negative origin.
  windowX = (static_cast<int32_t>(desktopWidth) - width) / 2;
  windowY = (static_cast<int32_t>(desktopHeight) - height) / 2;
  // The configured size becomes the fitted one, so EnterWindowed later returns to it.
  currentWidth = configuredWidth = static_cast<uint32_t>(width);
  currentHeight = configuredHeight = static_cast<uint32_t>(height);
  gameAreaWide = height > 0 && IsWideAspect(static_cast<float>(width) / height);
  SetScreenMetrics(static_cast<uint32_t>(width), static_cast<uint32_t>(height));

  // The outer rectangle adds frame and border on both sides and the caption on top, so that the
  // client area can come out at width x height.
  const int right = windowX + width + 2 * (frameX + borderX);
  const int bottom = windowY + height + 2 * (frameY + borderY) + caption;
  // this goes in as the creation parameter, and WS_EX_HEADLESS is added only for a headless
  // window. Creation messages already reach WindowProc through the global instance before window
  // is assigned.
  window = CreateWindowExA(exStyle | (headless_ ? WS_EX_HEADLESS : 0), className_.c_str(),
                           title_.c_str(), style, windowX, windowY, right - windowX,
                           bottom - windowY, nullptr, nullptr, nullptr, this);
  VLOG(MSG_COMMENT, "Window created");
  if (!window) {
    // A lost display connection or a missing display leaves the reason in the log file only; any
    // other failure also shows the system's text in a box.
    const bool lost = platform::DisplayConnectionLost();
    const std::string noDisplay = platform::NoDisplay();
    if (lost || !noDisplay.empty()) {
      // No box has anywhere to show, and the terminal has its one plain line already (the
      // window system's, or the program entry's): the log file alone gets why.
      LogFileOnly quiet;
      if (lost) {
        VLOG(MSG_WARNING, "The connection to the display was lost: quitting");
      } else {
        VLOG(MSG_WARNING, "No display to show the window on: " << noDisplay);
      }
      VLOG(MSG_FATAL, "Unable to create window!");
      return false;
    }
    VLOG(MSG_FATAL, "Unable to create window!");
    ReportLastError();
    return false;
  }
  // The arrow pointer is set, the client rect read, and focus assumed before any activation
  // message.
  UpdateWindow(window);
  SetCursor(LoadCursorA(nullptr, IDC_ARROW));
  UpdateClientRect();
  windowHasFocus = true;
  return true;
}

// The title also serves as the class name, so the running-copy check matches another start that
// uses the same title.
bool WindowHandlerWin32::CreateGameWindow(const std::string& title, bool headless) {
  headless_ = headless;
  return Create(title, title, 0, 0, static_cast<int>(configuredWidth),
                static_cast<int>(configuredHeight));
}

void WindowHandlerWin32::DestroyGameWindow() {
  if (!window) return;
  DestroyWindow(window);
  window = nullptr;
}

// Logs and shows the system text for the last error code, titled with the code; when the system
// has no text for it, nothing is logged or shown.
void WindowHandlerWin32::ReportLastError() {
  const DWORD code = GetLastError();
  char text[512];
  if (FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
                     text, sizeof(text), nullptr) == 0) {
    return;
  }
  char title[64];
  std::snprintf(title, sizeof(title), "Windows Error: %d", static_cast<int>(code));
  VLOG(MSG_ERROR, title);
  MessageBoxA(nullptr, text, title, MB_OK | MB_ICONINFORMATION);
}

bool WindowHandlerWin32::InitGraphics() {
  CreateGraphics();
  // Only a Dx8Graphics gets the host and the window handle before Init; any other Graphics, or
  // none, counts as failure.
  auto* graphics = dynamic_cast<Dx8Graphics*>(Graphics::Instance());
  if (graphics) {
    graphics->SetDisplayHost(this);
    graphics->SetWindowHandle(window);
  }
  if (graphics && graphics->Init()) {
    VLOG(MSG_INIT, "DX8 initialized ok!");
    return true;
  }
  if (platform::DisplayConnectionLost()) {
    // No box can show, and the driver is not at fault.
    VLOG(MSG_WARNING, "The connection to the display was lost: quitting");
    DestroyGraphics();
    return false;
  }
  MessageBoxA(window,
              "Unable to initialize graphics. This game needs an OpenGL 2.1 capable graphics "
              "driver; please install or update the graphics drivers of this computer.",
              "Failed to init graphics. Exiting", MB_OK | MB_ICONERROR);
  DestroyGraphics();
  return false;
}

// Clearing the global instance sends any later message to the default procedure, and Instance then
// returns null, so IsCurrentActive reports true.
bool WindowHandlerWin32::RequestQuit() {
  if (g_windowHandler == this) SetInstance(nullptr);
  sleeping = true;
  quit = true;
  return true;
}

bool WindowHandlerWin32::OnFocusGained() {
  WindowHandler::OnFocusGained();
  // Power suspension ends with the focus, so the next input is not taken for a resume again.
  suspendedByPower = false;
  return true;
}

// Drains the queue without waiting; the frame time is unused. Each message goes straight to
// WindowProc with the game window as target, without TranslateMessage or DispatchMessage, and
// WM_QUIT never reaches it.
bool WindowHandlerWin32::PumpMessages(float) {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // A lost display ends the game like a quit, its saves included.
      if (platform::DisplayConnectionLost() && !quit) {
        VLOG(MSG_WARNING, "The connection to the display was lost: saving and quitting");
      }
      RequestQuit();
      continue;
    }
    // pumped_ holds the message under way so the key-down case can translate the original, with
    // its time and point; it is cleared afterwards so a call from the system never matches a stale
    // one.
    pumped_ = msg;
    WindowProc(window, msg.message, msg.wParam, msg.lParam);
    pumped_ = MSG{};
  }
  return true;
}

// Before a Win32 handler exists and after RequestQuit, messages get only default handling.
LRESULT WindowHandlerWin32::StaticWindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  auto* handler = dynamic_cast<WindowHandlerWin32*>(g_windowHandler);
  if (!handler) return DefWindowProcA(window, message, wParam, lParam);
  return handler->WindowProc(window, message, wParam, lParam);
}

LRESULT WindowHandlerWin32::WindowProc(HWND target, UINT message, WPARAM wParam,
                                       LPARAM lParam) {
  // After a monitor-power suspend, the first mouse move, left or middle press, wheel turn or key
  // press counts as regaining focus.
  if (suspendedByPower && (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN ||
                           message == WM_MBUTTONDOWN || message == WM_MOUSEWHEEL ||
                           message == WM_KEYDOWN)) {
    OnFocusGained();
  }
  input::KeyboardDevice& keyboard = input::KeyboardDevice::Instance();
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  // A button comes where the window system saw it: when no move brought the pointer there
  // first, the move comes before the button, so that the press or release lands there.
  if (message >= WM_LBUTTONDOWN && message <= WM_MBUTTONUP &&
      (GET_X_LPARAM(lParam) != mousePixelX || GET_Y_LPARAM(lParam) != mousePixelY)) {
    OnMouseMove(lParam);
  }
  switch (message) {
    // Keys are ignored while inactive. TranslateMessage posts the WM_CHAR that reaches OnChar on a
    // later pump.
    case WM_KEYDOWN:
      if (active) {
        MSG msg{target, message, wParam, lParam, 0, {0, 0}};
        if (pumped_.message == message && pumped_.wParam == wParam && pumped_.lParam == lParam) {
          msg = pumped_;
        }
        TranslateMessage(&msg);
        keyboard.OnKeyDown(static_cast<uint32_t>(wParam));
      }
      break;
    case WM_KEYUP:
      if (active) keyboard.OnKeyUp(static_cast<uint32_t>(wParam));
      break;
    case WM_CHAR:
      if (active) keyboard.OnChar(static_cast<uint32_t>(wParam));
      break;
    case WM_SYSKEYDOWN:
      // An Alt key-down with KF_ALTDOWN_BIT set returns before default handling; F10 is fed as an
      // ordinary key while active and also skips default handling, which would otherwise treat it
      // as the menu key.
      if (wParam == VK_MENU && (lParam & KF_ALTDOWN_BIT)) return 0;
      if (wParam == VK_F10 && active) {
        MSG msg{target, message, wParam, lParam, 0, {0, 0}};
        TranslateMessage(&msg);
        keyboard.OnKeyDown(VK_F10);
        return 0;
      }
      break;
    case WM_SYSKEYUP:
      if (wParam == VK_F10 && active) keyboard.OnKeyUp(VK_F10);
      break;
    case WM_CLOSE:
      // Returning 0 keeps the default procedure from destroying the window. With confirmation on,
      // an app whose AskQuitQuestion returns true keeps running for now; otherwise the handler
      // quits at once.
      if (ConfirmsQuit()) {
        AppBase* app = AppBase::Get();
        if (!app || !app->AskQuitQuestion()) RequestQuit();
      } else {
        OnCloseRequest(8, 0);
        RequestQuit();
      }
      return 0;
    case WM_ACTIVATE:
      // Active only for an activation of a window that is not minimised (high word 0); anything
      // else, deactivation included, is a focus loss.
      if (HIWORD(wParam) == 0 && (LOWORD(wParam) == WA_ACTIVE || LOWORD(wParam) == WA_CLICKACTIVE)) {
        OnFocusGained();
      } else {
        VLOG(MSG_COMMENT, "LOST FOCUS");
        OnFocusLost();
        active = false;
      }
      break;
    case WM_SIZE:
      // Restored and maximised sizes, and the max-show and max-hide kinds, never reach the back
      // buffer here; any other kind for the game window with a nonzero size passes its width (low
      // word) and height (high word) on.
      if (wParam != SIZE_RESTORED && lParam > 0 && target == window) {
        if (wParam == SIZE_MAXIMIZED) return 0;
        if (wParam != SIZE_MAXSHOW && wParam != SIZE_MAXHIDE) {
          const uint32_t w = LOWORD(static_cast<uintptr_t>(lParam));
          const uint32_t h = HIWORD(static_cast<uintptr_t>(lParam));
          // The worker holds the device during a task: the size waits for its end.
          if (TaskLoader::DeferResize(w, h)) break;
          if (Graphics* graphics = Graphics::Instance()) graphics->SetBackBufferSize(w, h);
        }
      }
      break;
    case WM_SYSCOMMAND: {
      // The system uses the low four bits internally, so they are masked off. Screen savers never
      // start; monitor power-down is refused in full screen and, in a window, counts as a focus
      // loss marked as a power suspend.
      const WPARAM command = wParam & 0xFFF0;
      if (command == SC_SCREENSAVE) return 0;
      if (command == SC_MONITORPOWER) {
        if (fullScreen) return 0;
        if (active) {
          VLOG(MSG_WARNING, "SCREENSAVER\\SLEEP STARTS. LOST_FOCUS");
          OnFocusLost();
          active = false;
          suspendedByPower = true;
        }
      }
      break;
    }
    case WM_MOUSEMOVE:
      OnMouseMove(lParam);
      break;
    // Buttons are numbered 0 left, 1 right and 2 middle.
    case WM_LBUTTONDOWN:
      mouse.OnButtonDown(0);
      break;
    case WM_LBUTTONUP:
      mouse.OnButtonUp(0);
      break;
    case WM_RBUTTONDOWN:
      mouse.OnButtonDown(1);
      break;
    case WM_RBUTTONUP:
      mouse.OnButtonUp(1);
      break;
    case WM_MBUTTONDOWN:
      mouse.OnButtonDown(2);
      break;
    case WM_MBUTTONUP:
      mouse.OnButtonUp(2);
      break;
    case WM_MOUSEWHEEL:
      mouse.OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
      break;
    case WM_DROPFILES: {
      auto* drop = reinterpret_cast<HDROP>(wParam);
      // The all-ones index asks for the count; names that read back empty are skipped, and
      // DragFinish frees the drop.
      const UINT count = DragQueryFileA(drop, 0xFFFFFFFFu, nullptr, 0);
      for (UINT i = 0; i < count; ++i) {
        char name[kDroppedNameLength] = {};
        if (DragQueryFileA(drop, i, name, sizeof(name)) > 0) OnFileDropped(name);
      }
      DragFinish(drop);
      break;
    }
    case WM_NCMOUSEMOVE:
    case WM_NCMOUSELEAVE:
    case WM_MOUSELEAVE:
      // Leaving the client area, including over the frame, ends tracking, so the next move inside
      // arms it again.
      trackingMouseLeave = false;
      OnMouseLeave();
      break;
    default:
      break;
  }
  return DefWindowProcA(target, message, wParam, lParam);
}

void WindowHandlerWin32::OnMouseMove(LPARAM lParam) {
  const bool wasInside = mouseInside;
  mouseInside = true;
  mousePixelX = GET_X_LPARAM(lParam);
  mousePixelY = GET_Y_LPARAM(lParam);
  // A point outside 0..1, as over a letter-box bar, counts as outside and is clamped to the
  // nearest edge: -0.05 becomes 0. Enter and leave go out only on a change.
  mousePosition = ToNormalized(mousePixelX, mousePixelY);
  if (mousePosition.x < 0.0f || mousePosition.x > 1.0f || mousePosition.y < 0.0f ||
      mousePosition.y > 1.0f) {
    mouseInside = false;
    mousePosition.x = std::clamp(mousePosition.x, 0.0f, 1.0f);
    mousePosition.y = std::clamp(mousePosition.y, 0.0f, 1.0f);
  }
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  mouse.OnMove(mousePosition);
  if (mouseInside && !wasInside) mouse.OnEnterWindow();
  if (!mouseInside && wasInside) mouse.OnLeaveWindow();
  if (mouseInside && !trackingMouseLeave) TrackMouseLeave();
}

void WindowHandlerWin32::TrackMouseLeave() {
  // Asks for one WM_MOUSELEAVE; the flag stops a new request on every move until that leave
  // arrives.
  TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, HOVER_DEFAULT};
  trackingMouseLeave = TrackMouseEvent(&track) != FALSE;
}

void WindowHandlerWin32::OnMouseLeave() {
  // Nothing happens when already outside, so the leave event goes out once.
  if (!mouseInside) return;
  mouseInside = false;
  input::MouseDevice::Instance().OnLeaveWindow();
}

void WindowHandlerWin32::UpdateClientRect() {
  // The client area the window system really gave the window, full screen or not: a
  // full-screen request the display could not honour (no mode switching) leaves a window
  // smaller than the screen, and the pointer comes in that window's pixels.
  int width = 0;
  int height = 0;
  // ScreenToClient of the screen origin gives minus the client's screen position: a client at 100,
  // 50 yields -100, -50 and a rect from 100, 50. Not in full screen and without a real size,
  // clientRect keeps its last value.
  if (window && platform::RealClientSize(window, &width, &height)) {
    POINT origin{0, 0};
    ScreenToClient(window, &origin);
    clientRect = RECT{-origin.x, -origin.y, -origin.x + width, -origin.y + height};
  } else if (fullScreen) {
    clientRect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  windowX = clientRect.left;
  windowY = clientRect.top;
}

Vec2 WindowHandlerWin32::ToNormalized(int x, int y) {
  // Reads the client rect afresh on every call, so moves and mode switches are picked up.
  UpdateClientRect();
  return ClientToGameArea(clientRect.right - clientRect.left, clientRect.bottom - clientRect.top,
                          static_cast<int>(currentWidth), static_cast<int>(currentHeight),
                          ScreenOffset.x, ScreenOffset.y, x, y);
}

void WindowHandlerWin32::GetFrameSize(int* width, int* height) {
  *width = 2 * GetSystemMetrics(SM_CXBORDER);
  *height = GetSystemMetrics(SM_CYMENU) + GetSystemMetrics(SM_CYCAPTION);
}

bool WindowHandlerWin32::Minimize() {
  ShowWindow(window, SW_MINIMIZE);
  return true;
}

bool WindowHandlerWin32::Restore() {
  ShowWindow(window, SW_SHOW);
  return true;
}

void WindowHandlerWin32::EnterFullScreen(int, int) {
  Graphics* graphics = Graphics::Instance();
  // A wide desktop takes a widescreen mode, and a wide game area on a regular desktop a 4:3 one;
  // with neither, or with no graphics, the current size stays.
  if (graphics && (desktopWide || gameAreaWide)) {
    uint32_t w = currentWidth;
    uint32_t h = currentHeight;
    if (desktopWide) {
      graphics->FindWidescreenMode(&w, &h, true);
    } else {
      graphics->Find4By3Mode(&w, &h, true);
    }
    currentWidth = w;
    currentHeight = h;
  }
  if (AppBase* app = AppBase::Get()) app->ComputeLetterbox();
  fullScreen = true;
  // The styles are read back before hiding, so they reflect the window as it was shown.
  style = static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE));
  exStyle = static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE));
  ShowWindow(window, SW_HIDE);
  ApplyDisplayMode();
  ShowWindow(window, SW_SHOW);
}

void WindowHandlerWin32::EnterWindowed(int, int) {
  currentWidth = configuredWidth;
  currentHeight = configuredHeight;
  ScreenOffset.x = 0;
  ScreenOffset.y = 0;
  fullScreen = false;
  ShowWindow(window, SW_HIDE);
  ApplyDisplayMode();
  ShowWindow(window, SW_SHOW);
}

void WindowHandlerWin32::ApplyDisplayMode() {
  Graphics* graphics = Graphics::Instance();
  if (!graphics) return;
  FontManager& fonts = FontManager::Instance();
  // Fonts, the Flash UI and device resources are released before the reset and restored after it;
  // a failed reset returns with them released. Fonts come back only when a default font exists.
  for (auto& entry : fonts) {
    if (entry.second) entry.second->ReleaseDeviceObjects();
  }
  ui::UIManager& ui = ui::UIManager::Instance();
  ui.ShutdownFlash();
  graphics->ReleaseDeviceResources();
  if (!graphics->ResetDevice(currentWidth, currentHeight, fullScreen)) return;
  ui.InitFlash();
  ui.RestoreDeviceObjects();
  if (fonts.defaultFont) {
    for (auto& entry : fonts) {
      if (entry.second) entry.second->RestoreDeviceObjects();
    }
  }
}

std::string WindowHandlerWin32::GetOSLanguage() {
  AppBase* app = AppBase::Get();
  std::string language;
  // The low ten bits hold the primary language; any other language becomes the app's default, or
  // English without an app.
  switch (GetUserDefaultUILanguage() & 0x3FF) {
    case 0x04: language = "chinese"; break;
    case 0x07: language = "german"; break;
    case 0x09: language = "english"; break;
    case 0x0A: language = "spanish"; break;
    case 0x0C: language = "french"; break;
    case 0x11: language = "japanese"; break;
    case 0x12: language = "korean"; break;
    case 0x13: language = "dutch"; break;
    case 0x16: language = "portuguese"; break;
    case 0x1D: language = "swedish"; break;
    default: language = app ? app->GetDefaultLanguage() : "english"; break;
  }
  if (app) {
    // A language is kept only when its localisation file opens for reading; otherwise the app's
    // default is used unchecked.
    const std::string path = app->GetLocalizationPath(language);
    if (FILE* file = std::fopen(path.c_str(), "r")) {
      std::fclose(file);
    } else {
      language = app->GetDefaultLanguage();
    }
  }
  return language;
}

std::string WindowHandlerWin32::GetSaveFolder() {
  std::string folder;
  std::string error;
  // On failure the focus-loss steps run before the box, which can minimise a full-screen window
  // and put the desktop mode back; the returned folder is then empty.
  if (!app::MakeSaveFolder(GetGameFolderName(), &folder, &error)) {
    OnFocusLost();
    VLOG(MSG_ERROR, error);
    MessageBoxA(nullptr, error.c_str(), "Unable to Create Save Folder", MB_OK | MB_ICONERROR);
  }
  return folder;
}

bool WindowHandlerWin32::SetCursorFile(const std::string& fileName) {
  // Records are kept per file name, a failed load included, so each file is read once.
  CursorData* record = cursorFiles_.Find(fileName);
  if (!record) {
    auto made = std::make_unique<CursorData>();
    made->file = fileName;
    made->cursor = LoadCursorFromFileA(fileName.c_str());
    if (!made->cursor) VLOG(MSG_WARNING, "Unable to load cursor " << fileName);
    record = made.get();
    cursorFiles_.Add(fileName, std::move(made));
  }
  // A file that did not load keeps the pointer as it is rather than hiding it.
  if (record->cursor) SetCursor(record->cursor);
  return true;
}

bool WindowHandlerWin32::QueryDesktopMode(uint32_t* width, uint32_t* height, uint32_t* depth) {
  DEVMODEA mode;
  // A failed query leaves the outputs as they were and still returns true.
  if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return true;
  *width = mode.dmPelsWidth;
  *height = mode.dmPelsHeight;
  *depth = mode.dmBitsPerPel;
  return true;
}

bool WindowHandlerWin32::ChangeDesktopMode(uint32_t width, uint32_t height, uint32_t depth) {
  // Nothing happens when the screen already has that width and height; the depth is not compared.
  if (static_cast<uint32_t>(GetSystemMetrics(SM_CXSCREEN)) == width &&
      static_cast<uint32_t>(GetSystemMetrics(SM_CYSCREEN)) == height) {
    return true;
  }
  DEVMODEA mode;
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  mode.dmPelsWidth = width;
  mode.dmPelsHeight = height;
  mode.dmBitsPerPel = depth;
  if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) {
    VLOG(MSG_WARNING, "Failed to change desktop resolution");
    return false;
  }
  VLOG(MSG_COMMENT, "Successfully switched desktop resolution to " << width << " x " << height);
  // desktopChanged is set when the new mode differs from the remembered desktop mode, and cleared
  // by switching back to it.
  desktopChanged = width != desktopWidth || height != desktopHeight || depth != desktopBits;
  return true;
}

bool WindowHandlerWin32::RestoreDesktopMode() {
  return ChangeDesktopMode(desktopWidth, desktopHeight, desktopBits);
}

void WindowHandlerWin32::SetTitleW(const std::u16string& title) {
  WindowHandler::SetTitleW(title);
  if (window) SetWindowTextW(window, title.c_str());
}

void WindowHandlerWin32::SetTitle(const std::string& title) {
  WindowHandler::SetTitle(title);
  if (window) SetWindowTextA(window, title.c_str());
}

bool WindowHandlerWin32::FitWindowToDesktop(int* width, int* height, int desktopWidth,
                                            int desktopHeight) {
  // Nothing changes for a window that fits or for zero sizes.
  if (*width < 1 || *height < 1 || desktopWidth == 0 || desktopHeight == 0) return false;
  if (*width <= desktopWidth && *height <= desktopHeight) return false;
  *width = IsWideAspect(static_cast<float>(*width) / static_cast<float>(*height)) ? 1024 : 800;
  *height = std::min(600, desktopHeight);
  // The fitted size is 1024 or 800 across by at most 600: 1024 x 768 on a 1280 x 720 desktop
  // becomes 800 x 600, with scale 0.625 by 0.833.
  WindowScale.x = static_cast<float>(*width) / static_cast<float>(desktopWidth);
  WindowScale.y = static_cast<float>(*height) / static_cast<float>(desktopHeight);
  return true;
}

Vec2 ClientToGameArea(int clientWidth, int clientHeight, int backWidth, int backHeight,
                      int32_t offsetX, int32_t offsetY, int x, int y) {
  // A zero client size gives the origin; a zero back buffer is taken to match the client.
  if (clientWidth <= 0 || clientHeight <= 0) return Vec2(0.0f, 0.0f);
  if (backWidth <= 0 || backHeight <= 0) {
    backWidth = clientWidth;
    backHeight = clientHeight;
  }
  // The back buffer as the device presents it into the client area.
  const RECT shown = platform::d3d8::PresentRect(clientWidth, clientHeight, backWidth, backHeight);
  const double shownWidth = static_cast<double>(shown.right - shown.left);
  const double shownHeight = static_cast<double>(shown.bottom - shown.top);
  if (shownWidth <= 0.0 || shownHeight <= 0.0) return Vec2(0.0f, 0.0f);
  // Example: if a 1280-wide back buffer is shown across a 1280-pixel client from 0, pixel 640
  // stays 640, and with offsetX 160 the area is 960 wide, giving (640 - 160) / 960 = 0.5.
  const double bx = (x - shown.left) * backWidth / shownWidth;
  const double by = (y - shown.top) * backHeight / shownHeight;
  // The game area inside the back buffer, between the letter-box bars.
  const double areaWidth = backWidth - 2.0 * offsetX;
  const double areaHeight = backHeight - 2.0 * offsetY;
  if (areaWidth <= 0.0 || areaHeight <= 0.0) return Vec2(0.0f, 0.0f);
  return Vec2(static_cast<float>((bx - offsetX) / areaWidth),
              static_cast<float>((by - offsetY) / areaHeight));
}

void ComputeScreenOffset(int32_t displayWidth, int32_t displayHeight, int32_t gameWidth,
                         int32_t gameHeight, int32_t* x, int32_t* y) {
  // Centres the game on the display. When the game is taller, the vertical offset is dropped and,
  // if exactly one of the two is wide, its overflow is added across: game 1024 x 768 on display
  // 1280 x 720 gives 128 + 24 = 152, 0.
  int32_t ox = (displayWidth - gameWidth) / 2;
  int32_t oy = (displayHeight - gameHeight) / 2;
  if (oy < 0) {
    const bool gameWide =
        gameHeight > 0 && IsWideAspect(static_cast<float>(gameWidth) / gameHeight);
    const bool displayWide =
        displayHeight > 0 && IsWideAspect(static_cast<float>(displayWidth) / displayHeight);
    if (gameWide == displayWide) {
      ox = 0;
    } else {
      ox = ox - oy;
    }
    oy = 0;
  }
  *x = ox;
  *y = oy;
}
