/*
 * Turns the window's key and character messages into per-key records on one shared device, and
 * passes them to registered listeners in list order. The first enabled listener whose TakesKey
 * accepts a fresh press claims it, and that key's held calls and release then go to that listener
 * alone. Update runs once a frame. It clears the press latch and the changed flags and sends held
 * calls, or, while the window is inactive, marks every key up without telling anyone. An optional
 * recursive lock guards the records, the ownership tables and the listener list. A listener
 * removed during a pass leaves a null entry until the outermost pass ends, and the modifier and
 * clipboard helpers ask the system directly.
 */
#include "ui/keyboard_device.h"

#include <algorithm>
#include <cstring>

#include "core/game_clock.h"
#include "ui/app_services.h"
#include "ui/input_latch.h"
#include "platform/win32/messages.h"

namespace input {

namespace {

// Keys pressed since the last Update (see input_latch.h).
bool* KeyLatch() {
  // Set by SetKey on a fresh press and cleared at the start of each Update, so IsKeyHeld still
  // sees a key that was pressed and released between two updates.
  static bool pressed[KeyboardDevice::kKeyCount] = {};
  return pressed;
}

// Without an application there is no window, and keys count.
bool WindowInactive() {
  return ui::AppServices::IsRegistered() && !ui::AppServices::Get()->IsWindowActive();
}

}  // namespace

void InputLock::SetLocked(bool locked) {
  if (locked) {
    // A second lock request keeps the mutex already made; Hold returns an empty lock while none
    // exists, so nothing is guarded then.
    if (!mutex_) mutex_ = std::make_unique<std::recursive_mutex>();
    return;
  }
  if (!mutex_) return;
  // Entered once, so that a thread still inside lets go before the lock goes.
  { std::lock_guard<std::recursive_mutex> wait(*mutex_); }
  mutex_.reset();
}

std::unique_lock<std::recursive_mutex> InputLock::Hold() const {
  return mutex_ ? std::unique_lock<std::recursive_mutex>(*mutex_)
                : std::unique_lock<std::recursive_mutex>();
}

KeyboardListener::KeyboardListener() : KeyboardListener(true) {}

KeyboardListener::KeyboardListener(bool enabled)
    : enabled_(enabled), device_(&KeyboardDevice::Instance()) {
  device_->AddListener(this);
}

void KeyboardListener::SetEnabled(bool enabled) {
  auto held = KeyboardDevice::Instance().lock_.Hold();
  enabled_ = enabled;
}

void KeyboardListener::LeaveKeyboardDevice() {
  KeyboardDevice::Instance().RemoveListener(this);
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
  auto held = lock_.Hold();
  std::fill(KeyLatch(), KeyLatch() + kKeyCount, false);
  std::fill(taken_, taken_ + kKeyCount, false);
  std::fill(owner_, owner_ + kKeyCount, nullptr);
  for (uint32_t i = 0; i < kKeyCount; ++i) {
    keys_[i] = KeyRecord{};
    keys_[i].code = i;
  }
}

template <typename Fn>
void KeyboardDevice::Notify(Fn fn) {
  auto held = lock_.Hold();
  // Counts nested passes: a listener may raise another pass through the recursive lock, and
  // compaction waits for the outermost one so no outer loop's indices shift.
  ++passDepth_;
  // The size is read each step: a listener added during the pass is told too.
  for (size_t i = 0; i < listeners_.size(); ++i) {
    KeyboardListener* listener = listeners_[i];
    if (listener && listener->IsEnabled()) fn(listener);
  }
  if (--passDepth_ == 0) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), nullptr), listeners_.end());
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
  // The whole key under the lock: a loading task's worker removes listeners, and with them
  // their keys' owners, while the main thread's keys arrive.
  auto held = lock_.Hold();
  KeyRecord& record = keys_[key];
  // An auto-repeated press finds down already true, so changed is false and the return below
  // reaches no listener.
  record.changed = record.down != down;
  record.down = down;
  if (!record.changed) return;
  if (down) KeyLatch()[key] = true;
  record.time = GameClock::Instance().totalTime;
  if (down) {
    taken_[key] = false;
    owner_[key] = nullptr;
    // The first enabled listener in list order that accepts the press owns it; later listeners are
    // not asked.
    for (KeyboardListener* listener : listeners_) {
      if (listener && listener->IsEnabled() && listener->TakesKey(record)) {
        taken_[key] = true;
        owner_[key] = listener;
        break;
      }
    }
  }
  // Read before a release clears the tables, so the release still goes where the press went.
  const bool taken = taken_[key];
  KeyboardListener* owner = owner_[key];
  if (!down) {
    taken_[key] = false;
    owner_[key] = nullptr;
  }
  Notify([&record, down, taken, owner](KeyboardListener* listener) {
    // If the owner was removed, owner is null and no listener matches, so the event reaches
    // nobody.
    if (taken && listener != owner) return;
    if (down) {
      listener->OnKeyDown(record);
    } else {
      listener->OnKeyUp(record);
    }
  });
}

void KeyboardDevice::OnChar(uint32_t code) {
  if (code < 32) return;
  Notify([code](KeyboardListener* listener) { listener->OnChar(code); });
}

bool KeyboardDevice::Update() {
  auto held = lock_.Hold();
  std::fill(KeyLatch(), KeyLatch() + kKeyCount, false);
  // No OnKeyUp is sent for keys dropped here; a key still held when the window returns arrives as
  // a fresh press with its next down message.
  if (WindowInactive()) {
    for (KeyRecord& record : keys_) {
      record.changed = false;
      record.down = false;
    }
    std::fill(taken_, taken_ + kKeyCount, false);
    std::fill(owner_, owner_ + kKeyCount, nullptr);
    return false;
  }
  for (KeyRecord& record : keys_) {
    record.changed = false;
    if (record.down) {
      const bool taken = taken_[record.code];
      KeyboardListener* owner = owner_[record.code];
      Notify([&record, taken, owner](KeyboardListener* listener) {
        if (!taken || listener == owner) listener->OnKeyHeld(record);
      });
    }
  }
  return true;
}

void KeyboardDevice::AddListener(KeyboardListener* listener) {
  auto held = lock_.Hold();
  if (!listener) return;
  if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
  listeners_.push_back(listener);
}

void KeyboardDevice::RemoveListener(KeyboardListener* listener) {
  auto held = lock_.Hold();
  auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  if (it == listeners_.end()) return;
  // Its keys stay taken: their releases reach nobody.
  std::replace(owner_, owner_ + kKeyCount, listener, static_cast<KeyboardListener*>(nullptr));
  if (passDepth_ > 0) {
    *it = nullptr;  // compacted when the pass ends
  } else {
    listeners_.erase(it);
  }
}

std::vector<KeyboardListener*> KeyboardDevice::GetListeners() const {
  auto held = lock_.Hold();
  std::vector<KeyboardListener*> out;
  for (KeyboardListener* listener : listeners_) {
    if (listener) out.push_back(listener);
  }
  return out;
}

namespace {

bool EitherKeyDown(int left, int right) {
  // GetKeyState sets the high bit while the key is down.
  return (GetKeyState(left) & 0x8000) != 0 || (GetKeyState(right) & 0x8000) != 0;
}

}  // namespace

bool IsCtrlDown() {
  return EitherKeyDown(VK_LCONTROL, VK_RCONTROL);
}

bool IsShiftDown() {
  return EitherKeyDown(VK_LSHIFT, VK_RSHIFT);
}

bool IsAltDown() {
  return EitherKeyDown(VK_LMENU, VK_RMENU);
}

bool GetClipboardText(std::string& text) {
  if (!OpenClipboard(nullptr)) return false;
  if (IsClipboardFormatAvailable(CF_TEXT) || IsClipboardFormatAvailable(CF_OEMTEXT)) {
    if (HGLOBAL data = GetClipboardData(CF_OEMTEXT)) {
      if (const char* chars = static_cast<const char*>(GlobalLock(data))) {
        text = chars;
        GlobalUnlock(data);
      }
    }
  }
  CloseClipboard();
  // Judged by the text after the read, so an empty clipboard string counts as none.
  return !text.empty();
}

bool SetClipboardText(const std::u16string& text) {
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  // The terminator is copied too: "ab" needs (2 + 1) * 2 = 6 bytes.
  const size_t bytes = (text.size() + 1) * sizeof(char16_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (!block) {
    CloseClipboard();
    return false;
  }
  if (void* target = GlobalLock(block)) {
    std::memcpy(target, text.c_str(), bytes);
    GlobalUnlock(block);
  }
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
  return true;
}

bool IsKeyHeld(uint32_t key) {
  if (key >= KeyboardDevice::kKeyCount) return false;
  // Down now, or pressed since the last Update even if it has already been released.
  return KeyboardDevice::Instance().IsKeyDown(key) || KeyLatch()[key];
}

}  // namespace input
