#include "ui/mouse_device.h"

namespace input {

MouseDevice& MouseDevice::Instance() {
  static MouseDevice device;
  return device;
}

}  // namespace input
