// The keyboard device and the base of every object that takes keys. The window's message
// handling feeds key messages in; listeners hear of fresh presses and releases.
#pragma once

#include <cstdint>
#include <vector>

namespace input {

// One record per Windows virtual-key code.
struct KeyRecord {
  uint32_t code = 0;
  bool changed = false;  // the last message changed the down state
  bool down = false;
  float time = 0.0f;  // game time of the last change
};

class KeyboardDevice;

// Registers itself with the keyboard device for its whole life. A disabled listener hears
// nothing but keeps its place in the list.
class KeyboardListener {
 public:
  KeyboardListener();
  virtual ~KeyboardListener();
  KeyboardListener(const KeyboardListener&) = delete;
  KeyboardListener& operator=(const KeyboardListener&) = delete;

  // Once per fresh press; auto-repeat while the key stays down does not call it again.
  virtual void OnKeyDown(const KeyRecord& /*key*/) {}
  virtual void OnKeyUp(const KeyRecord& /*key*/) {}
  virtual void OnChar(uint32_t /*code*/) {}
  virtual void OnKeyHeld(const KeyRecord& /*key*/) {}
  virtual void OnKeyExtra(const KeyRecord& /*key*/) {}

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  KeyboardDevice* GetDevice() const { return device_; }

 private:
  bool enabled_ = true;
  KeyboardDevice* device_ = nullptr;
};

class KeyboardDevice {
 public:
  static constexpr uint32_t kKeyCount = 512;

  static KeyboardDevice& Instance();

  // Entries for the window's message handling. Codes of 512 and above are ignored.
  void OnKeyDown(uint32_t key);
  void OnKeyUp(uint32_t key);
  // Characters below 32 reach no listener; their keys arrive through OnKeyDown.
  void OnChar(uint32_t code);

  bool IsKeyDown(uint32_t key) const { return key < kKeyCount && keys_[key].down; }
  const KeyRecord* GetKey(uint32_t key) const { return key < kKeyCount ? &keys_[key] : nullptr; }

  // Appends once; a listener already listed is not added again.
  void AddListener(KeyboardListener* listener);
  void RemoveListener(KeyboardListener* listener);
  const std::vector<KeyboardListener*>& GetListeners() const { return listeners_; }

  // Every key up and unchanged at time 0, as at start; listeners hear nothing.
  void ClearKeys();

 private:
  KeyboardDevice();
  KeyboardDevice(const KeyboardDevice&) = delete;
  KeyboardDevice& operator=(const KeyboardDevice&) = delete;

  void SetKey(uint32_t key, bool down);

  KeyRecord keys_[kKeyCount];
  std::vector<KeyboardListener*> listeners_;
};

}  // namespace input
