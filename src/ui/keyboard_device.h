// The keyboard device and the base of every object that takes keys. The window's message
// handling feeds key messages in; listeners hear of fresh presses and releases, and once a
// frame of the keys held down. Also the modifier-key and clipboard helpers.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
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
  // Once a frame for every key that is down.
  virtual void OnKeyHeld(const KeyRecord& /*key*/) {}
  virtual void OnKeyExtra(const KeyRecord& /*key*/) {}
  // True when this listener answers the fresh press alone: it stands over the others (an open
  // menu), so the press, the key's held calls and its release reach no other listener.
  virtual bool TakesKey(const KeyRecord& /*key*/) const { return false; }

  bool IsEnabled() const { return enabled_; }
  // Under the device's lock: a loading task's worker switches listeners that the main
  // thread's input reaches.
  void SetEnabled(bool enabled);
  KeyboardDevice* GetDevice() const { return device_; }

 protected:
  // Registers already switched as given, so no key reaches a listener made on another
  // thread before it is whole.
  explicit KeyboardListener(bool enabled);
  // Leaves the device's list at once (the destructor does it too, too late for a listener
  // that another thread's input may still reach while its own destructor runs).
  void LeaveKeyboardDevice();

 private:
  bool enabled_ = true;
  KeyboardDevice* device_ = nullptr;
};

// Guards a device's listener list while a loading task's worker thread runs. Recursive: a
// listener called inside a pass may add or remove listeners.
class InputLock {
 public:
  void SetLocked(bool locked);
  bool IsLocked() const { return mutex_ != nullptr; }
  std::unique_lock<std::recursive_mutex> Hold() const;

 private:
  std::unique_ptr<std::recursive_mutex> mutex_;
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
  // Once a frame: false (every key up, no listener called) while the window is inactive;
  // else clears the changed flags and tells the listeners of every key held down.
  bool Update();

  bool IsKeyDown(uint32_t key) const { return key < kKeyCount && keys_[key].down; }
  const KeyRecord* GetKey(uint32_t key) const { return key < kKeyCount ? &keys_[key] : nullptr; }

  // Appends once; a listener already listed is not added again.
  void AddListener(KeyboardListener* listener);
  void RemoveListener(KeyboardListener* listener);
  // The listeners in order (a listener removed during a pass is gone from it).
  std::vector<KeyboardListener*> GetListeners() const;
  void SetLocked(bool locked) { lock_.SetLocked(locked); }
  bool IsLocked() const { return lock_.IsLocked(); }

  // Every key up and unchanged at time 0, as at start; listeners hear nothing.
  void ClearKeys();

 private:
  KeyboardDevice();
  KeyboardDevice(const KeyboardDevice&) = delete;
  KeyboardDevice& operator=(const KeyboardDevice&) = delete;

  void SetKey(uint32_t key, bool down);
  // Calls fn on every enabled listener in list order. A listener removed meanwhile leaves a
  // null entry until the outermost pass ends, so no other listener is skipped or repeated.
  template <typename Fn>
  void Notify(Fn fn);

  KeyRecord keys_[kKeyCount];
  // Per key, while it is down: taken by one listener's TakesKey at its press, and that
  // listener (null once it has gone). The release goes where the press went, so a menu that
  // closes on a key's press does not hand that key's release to what lies beneath it. Under
  // the lock, like the records: a loading task's worker clears the owner it removes.
  bool taken_[kKeyCount] = {};
  KeyboardListener* owner_[kKeyCount] = {};
  std::vector<KeyboardListener*> listeners_;
  int passDepth_ = 0;
  InputLock lock_;

  friend class KeyboardListener;
};

// True while the left or the right key of the modifier is down, as the system reports it
// now (not the key records).
bool IsCtrlDown();
bool IsShiftDown();
bool IsAltDown();

// The clipboard's text (UTF-8); false, leaving text as it was, when it holds none or cannot
// be opened.
bool GetClipboardText(std::string& text);
bool SetClipboardText(const std::u16string& text);

}  // namespace input
