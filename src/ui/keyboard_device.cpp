#include "ui/keyboard_device.h"

#include <algorithm>

#include "core/game_clock.h"

namespace input {

KeyboardListener::KeyboardListener() : device_(&KeyboardDevice::Instance()) {
  device_->AddListener(this);
}

KeyboardListener::~KeyboardListener() {
  KeyboardDevice::Instance().RemoveListener(this);
}

KeyboardDevice& KeyboardDevice::Instance() {
  static KeyboardDevice device;
  return device;
}

KeyboardDevice::KeyboardDevice() {
  ClearKeys();
}

void KeyboardDevice::ClearKeys() {
  for (uint32_t i = 0; i < kKeyCount; ++i) {
    keys_[i] = KeyRecord{};
    keys_[i].code = i;
  }
}

void KeyboardDevice::OnKeyDown(uint32_t key) {
  SetKey(key, true);
}

void KeyboardDevice::OnKeyUp(uint32_t key) {
  SetKey(key, false);
}

void KeyboardDevice::SetKey(uint32_t key, bool down) {
  if (key >= kKeyCount) return;
  KeyRecord& record = keys_[key];
  record.changed = record.down != down;
  record.down = down;
  if (!record.changed) return;
  record.time = GameClock::Instance().totalTime;
  // By index with the size read each step: a listener may add or remove listeners (itself
  // included) while it is being told.
  for (size_t i = 0; i < listeners_.size(); ++i) {
    KeyboardListener* listener = listeners_[i];
    if (!listener->IsEnabled()) continue;
    if (down) {
      listener->OnKeyDown(record);
    } else {
      listener->OnKeyUp(record);
    }
  }
}

void KeyboardDevice::OnChar(uint32_t code) {
  if (code < 32) return;
  for (size_t i = 0; i < listeners_.size(); ++i) {
    KeyboardListener* listener = listeners_[i];
    if (listener->IsEnabled()) listener->OnChar(code);
  }
}

void KeyboardDevice::AddListener(KeyboardListener* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
  listeners_.push_back(listener);
}

void KeyboardDevice::RemoveListener(KeyboardListener* listener) {
  auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it != listeners_.end()) listeners_.erase(it);
}

}  // namespace input
