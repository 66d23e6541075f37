#include "app/window_handler.h"

#include "core/log.h"
#include "graphics/dx8_graphics.h"
#include "core/screen_metrics.h"
#include "platform/win32/display.h"
#include "platform/win32/message_box.h"
#include "platform/win32/window.h"
#include "graphics/font.h"
#include "ui/font_manager.h"

WindowHandlerWin32::WindowHandlerWin32(uint32_t gameWidth, uint32_t gameHeight,
                                       std::string gameFolder)
    : WindowHandler(std::move(gameFolder)), gameWidth_(gameWidth), gameHeight_(gameHeight) {
  DEVMODEA mode;
  if (EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) {
    desktopWidth = mode.dmPelsWidth;
    desktopHeight = mode.dmPelsHeight;
    desktopBits = mode.dmBitsPerPel;
  } else {
    // Without the desktop's mode, take it to be the game area at 32 bits, so that a restore
    // asks for a real size.
    VLOG(MSG_WARNING, "Unable to read the desktop mode; assuming " << gameWidth << " x "
                                                                   << gameHeight << " x 32");
    desktopWidth = gameWidth;
    desktopHeight = gameHeight;
    desktopBits = 32;
  }
  desktopWide = desktopHeight > 0 &&
                static_cast<double>(desktopWidth) / static_cast<double>(desktopHeight) > 1.5 &&
                desktopWidth >= 801;
  if (desktopWide) {
    VLOG(MSG_INIT, "Wide screen Detected !");
  } else {
    VLOG(MSG_INIT, "Regular screen Detected !");
  }
  backBufferWidth = gameWidth;
  backBufferHeight = gameHeight;
}

WindowHandlerWin32::~WindowHandlerWin32() {
  DestroyGameWindow();
}

bool WindowHandlerWin32::CreateGameWindow(const std::string& title, bool headless) {
  window = platform::CreateAppWindow(title, static_cast<int>(gameWidth_),
                                     static_cast<int>(gameHeight_), headless);
  if (!window) {
    VLOG(MSG_FATAL, "Unable to create the game window");
    return false;
  }
  gameAreaWide =
      gameHeight_ > 0 && static_cast<double>(gameWidth_) / static_cast<double>(gameHeight_) > 1.5;
  SetScreenMetrics(gameWidth_, gameHeight_);
  windowHasFocus = true;
  return true;
}

void WindowHandlerWin32::DestroyGameWindow() {
  if (!window) return;
  platform::DestroyAppWindow(window);
  window = nullptr;
}

bool WindowHandlerWin32::ChangeDesktopResolution(uint32_t width, uint32_t height,
                                                 uint32_t bitsPerPixel) {
  if (static_cast<uint32_t>(GetSystemMetrics(SM_CXSCREEN)) == width &&
      static_cast<uint32_t>(GetSystemMetrics(SM_CYSCREEN)) == height) {
    return true;
  }
  DEVMODEA mode;
  mode.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
  mode.dmPelsWidth = width;
  mode.dmPelsHeight = height;
  mode.dmBitsPerPel = bitsPerPixel;
  if (ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL) {
    VLOG(MSG_WARNING, "Failed to change desktop resolution");
    return false;
  }
  VLOG(MSG_COMMENT, "Successfully switched desktop resolution to " << width << " x " << height);
  resolutionChanged =
      width != desktopWidth || height != desktopHeight || bitsPerPixel != desktopBits;
  return true;
}

bool WindowHandlerWin32::RestoreDesktopResolution() {
  return ChangeDesktopResolution(desktopWidth, desktopHeight, desktopBits);
}

bool WindowHandlerWin32::InitGraphics() {
  CreateGraphics();
  auto* graphics = dynamic_cast<Dx8Graphics*>(Graphics::Instance());
  if (graphics) {
    graphics->SetDisplayHost(this);
    graphics->SetWindowHandle(window);
  }
  if (graphics && graphics->Init()) {
    VLOG(MSG_INIT, "DX8 initialized ok!");
    return true;
  }
  MessageBoxA(window,
              "The graphics device could not be started.\n"
              "This game needs an OpenGL 2.1 capable graphics driver; please install or "
              "update the graphics drivers of this computer.",
              "Failed to init graphics. Exiting", MB_OK | MB_ICONERROR);
  DestroyGraphics();
  return false;
}

bool WindowHandlerWin32::ResetGraphicsDevice() {
  Graphics* graphics = Graphics::Instance();
  if (!graphics) return false;
  FontManager& fonts = FontManager::Instance();
  for (auto& entry : fonts) {
    if (entry.second) entry.second->ReleaseDeviceObjects();
  }
  graphics->ReleaseDeviceResources();
  if (!graphics->ResetDevice(backBufferWidth, backBufferHeight, fullScreen)) return false;
  for (auto& entry : fonts) {
    if (entry.second) entry.second->RestoreDeviceObjects();
  }
  return true;
}

void ComputeScreenOffset(int32_t displayWidth, int32_t displayHeight, int32_t gameWidth,
                         int32_t gameHeight, int32_t* x, int32_t* y) {
  int32_t ox = (displayWidth - gameWidth) / 2;
  int32_t oy = (displayHeight - gameHeight) / 2;
  if (oy < 0) {
    const bool gameWide = gameHeight > 0 && static_cast<double>(gameWidth) / gameHeight > 1.5;
    const bool displayWide =
        displayHeight > 0 && static_cast<double>(displayWidth) / displayHeight > 1.5;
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
