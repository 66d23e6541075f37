// The window handler of the running program: the game window, the desktop it was started
// on, and the graphics device's start and reset. The graphics back end reads its state and
// calls its desktop-resolution operations.
#pragma once

#include <cstdint>
#include <string>

#include "app/game_app.h"
#include "graphics/display_host.h"
#include "platform/win32/win_types.h"

class WindowHandlerWin32 : public WindowHandler, public DisplayHost {
 public:
  // Reads the desktop's current mode (the game area at 32 bits when it cannot be read) and
  // decides whether the desktop is wide.
  WindowHandlerWin32(uint32_t gameWidth, uint32_t gameHeight, std::string gameFolder = "");
  ~WindowHandlerWin32() override;

  // Makes the game window at the game area's size and sets the screen metrics to it.
  // headless: a window record without a display (tests, tools). False when the window
  // cannot be made.
  bool CreateGameWindow(const std::string& title, bool headless = false);
  void DestroyGameWindow();

  // Switches the display to the size for full screen. True without a change when the
  // screen already has that size.
  bool ChangeDesktopResolution(uint32_t width, uint32_t height, uint32_t bitsPerPixel) override;
  // Back to the desktop mode read at construction.
  bool RestoreDesktopResolution() override;

  // Makes and starts the graphics object for the game window; on failure tells the user,
  // drops the object and returns false.
  bool InitGraphics();
  // Releases the device's resources and resets it for the handler's back-buffer size and
  // window mode. False when the reset failed.
  bool ResetGraphicsDevice();

  uint32_t GetWidth() const override { return gameWidth_; }
  uint32_t GetHeight() const override { return gameHeight_; }
  bool IsDesktopWide() const override { return desktopWide; }
  bool IsGameAreaWide() const override { return gameAreaWide; }

  HWND window = nullptr;
  // The last successful change differs from the desktop's saved mode.
  bool resolutionChanged = false;
  // What ResetGraphicsDevice resets to.
  uint32_t backBufferWidth = 0;
  uint32_t backBufferHeight = 0;
  bool fullScreen = false;

 private:
  uint32_t gameWidth_;
  uint32_t gameHeight_;
};

// The game area's offset inside a back buffer of the display's size, centred; when the
// display is shorter than the game area, the area is shifted only sideways, or not at all
// when both are equally wide or narrow (aspect above 1.5 counts as wide).
void ComputeScreenOffset(int32_t displayWidth, int32_t displayHeight, int32_t gameWidth,
                         int32_t gameHeight, int32_t* x, int32_t* y);
