// What the graphics back end reads and writes of the window that shows the game: the game
// area's size, the desktop it was started on, focus, and the desktop-resolution changes.
// The application's window handler implements it and hands itself to the device.
#pragma once

#include <cstdint>

class DisplayHost {
 public:
  virtual ~DisplayHost() = default;

  virtual uint32_t GetWidth() const = 0;
  virtual uint32_t GetHeight() const = 0;
  // Switches the display to the size for full screen. True without a change when the
  // screen already has that size.
  virtual bool ChangeDesktopResolution(uint32_t width, uint32_t height, uint32_t bitsPerPixel) = 0;
  // Back to the desktop mode read at start.
  virtual bool RestoreDesktopResolution() = 0;

  uint32_t desktopWidth = 0;
  uint32_t desktopHeight = 0;
  uint32_t desktopBits = 0;
  bool desktopWide = false;
  bool gameAreaWide = false;
  bool windowHasFocus = true;
  bool applicationIdle = false;
  bool exclusiveFullscreenAllowed = false;
};
