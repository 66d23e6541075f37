// The mouse device: the cursor position as fractions 0..1 of the window's client area
// (y down), kept up to date by the window's message handling before each frame.
#pragma once

namespace input {

class MouseDevice {
 public:
  static MouseDevice& Instance();

  float GetX() const { return x_; }
  float GetY() const { return y_; }
  void SetPosition(float x, float y) {
    x_ = x;
    y_ = y;
  }

 private:
  MouseDevice() = default;
  MouseDevice(const MouseDevice&) = delete;
  MouseDevice& operator=(const MouseDevice&) = delete;

  // The centre until the first mouse message, so nothing scrolls at start-up.
  float x_ = 0.5f;
  float y_ = 0.5f;
};

}  // namespace input
