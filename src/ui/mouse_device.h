// The mouse device and the base of every object that takes mouse input. The window's
// message handling feeds moves, buttons and the wheel in; once a frame the device raises
// held buttons, the cursor at rest and drags of the left button. The cursor position is in
// fractions 0..1 of the game area (y down).
#pragma once

#include <cstdint>
#include <vector>

#include "core/math_vector.h"
#include "ui/keyboard_device.h"

namespace input {

struct ButtonRecord {
  uint32_t button = 0;  // 0 left, 1 right, 2 middle
  bool changed = false;
  bool down = false;
};

class MouseDevice;

// Registers itself with the mouse device for its whole life. A disabled listener hears
// nothing but keeps its place.
class MouseListener {
 public:
  MouseListener();
  virtual ~MouseListener();
  MouseListener(const MouseListener&) = delete;
  MouseListener& operator=(const MouseListener&) = delete;

  virtual void OnButtonDown(const ButtonRecord& /*button*/, const Vec2& /*position*/) {}
  virtual void OnDoubleClick(const ButtonRecord& /*button*/, const Vec2& /*position*/) {}
  virtual void OnButtonUp(const ButtonRecord& /*button*/, const Vec2& /*position*/) {}
  virtual void OnButtonHeld(const ButtonRecord& /*button*/, const Vec2& /*position*/) {}
  virtual void OnButtonRepeat(const ButtonRecord& /*button*/, const Vec2& /*position*/) {}
  virtual void OnWheel(int /*step*/, const Vec2& /*position*/) {}
  virtual void OnRest(const Vec2& /*position*/) {}
  virtual void OnMove(const Vec2& /*from*/, const Vec2& /*to*/) {}
  virtual void OnDrag(const Vec2& /*start*/, const Vec2& /*position*/) {}
  virtual void OnDrop(const Vec2& /*start*/, const Vec2& /*position*/) {}
  virtual void OnEnterWindow(const Vec2& /*position*/) {}
  virtual void OnLeaveWindow(const Vec2& /*position*/) {}

  bool IsEnabled() const { return enabled_; }
  // Under the device's lock: a loading task's worker switches listeners that the main
  // thread's input reaches.
  void SetEnabled(bool enabled);
  MouseDevice* GetDevice() const { return device_; }

 protected:
  // Registers already switched as given, so no input reaches a listener made on another
  // thread before it is whole.
  explicit MouseListener(bool enabled);
  // Leaves the device's list at once (the destructor does it too, too late for a listener
  // that another thread's input may still reach while its own destructor runs).
  void LeaveMouseDevice();

 private:
  bool enabled_ = true;
  MouseDevice* device_ = nullptr;
};

class MouseDevice {
 public:
  static constexpr int kButtonCount = 3;
  static constexpr float kRestTime = 0.2f;
  static constexpr float kDragThreshold = 0.001f;

  static MouseDevice& Instance();

  // Entries for the window's message handling. Buttons other than 0..2 are ignored.
  void OnMove(const Vec2& to);
  void OnButtonDown(uint32_t button);
  void OnButtonUp(uint32_t button);
  void OnWheel(int delta);
  void OnEnterWindow();
  void OnLeaveWindow();
  // Once a frame with the frame time: rest, drags, held buttons.
  bool Update(float dt);

  // The system's cursor over the game area, clamped into 0..1, while the window is active;
  // else (or when the system cannot tell) the stored position.
  Vec2 GetCursorPos() const;

  void AddListener(MouseListener* listener);
  // Leaves a null entry: the others keep their places, also during a pass.
  void RemoveListener(MouseListener* listener);
  // The list as it stands, null entries kept; under the lock, as another thread may change it.
  std::vector<MouseListener*> GetListeners() const;
  void SetLocked(bool locked) { lock_.SetLocked(locked); }
  bool IsLocked() const { return lock_.IsLocked(); }

  float GetX() const { return position.x; }
  float GetY() const { return position.y; }
  void SetPosition(float x, float y) { position = Vec2(x, y); }
  // Buttons up, not dragging, at rest for no time, at the centre; listeners stay.
  void Reset();

  // The cursor over the game area as the window handler computes it, or false when it
  // cannot tell (inactive window); the handler installs it.

  // Read directly by rooms, minigames and editors. The centre until the first mouse
  // message, so nothing scrolls at start-up.
  Vec2 position{0.5f, 0.5f};
  Vec2 previousPosition{0.5f, 0.5f};
  ButtonRecord buttons[kButtonCount];
  float restTime = kRestTime;
  float restTimer = 0.0f;
  bool pressed = false;
  bool dragging = false;
  Vec2 dragStart;
  float dragThreshold = kDragThreshold;

 private:
  MouseDevice();
  MouseDevice(const MouseDevice&) = delete;
  MouseDevice& operator=(const MouseDevice&) = delete;

  template <typename Fn>
  void Notify(Fn fn);
  void SetButton(uint32_t button, bool down);

  std::vector<MouseListener*> listeners_;
  InputLock lock_;

  friend class MouseListener;
};

}  // namespace input
