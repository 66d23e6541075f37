// What a press looks like to code that reads the input devices once a frame instead of
// listening to them. The devices deliver every press and release to their listeners as it
// comes; a reader of the down flags alone misses a press released within the same frame (a
// touchpad's tap). Here a press is kept until the device's next Update, so such a press
// reads as held for that frame, as a held click would; the next frame reads up.
#pragma once

#include <cstdint>
#include <vector>

#include "core/math_vector.h"

namespace input {

// Down now, or pressed since the mouse device's last Update by a press numbered above
// `after` (see ButtonPoll). False for buttons other than 0..2.
bool IsButtonHeld(uint32_t button, uint32_t after = 0);
// Pressed since the mouse device's last Update (released again or not).
bool WasButtonPressed(uint32_t button);
// Presses of the button so far (never reset), and updates of the mouse device so far.
uint32_t ButtonPresses(uint32_t button);
uint32_t MouseUpdates();

// Down now, or pressed since the keyboard device's last Update.
bool IsKeyHeld(uint32_t key);

// A button as one reader that looks at it once a frame sees it. A press counts only when the
// reader was there for it: made after the poll was made or restarted (the click that opened
// a board is not the board's), and in a frame after one the reader looked in (a reader that
// slept under a pause or a popup does not take the click that woke it). Asked twice in a
// frame, it answers the same.
class ButtonPoll {
 public:
  explicit ButtonPoll(uint32_t button = 0);
  bool Held() const;
  bool WasPressed() const;
  // Presses so far are not this reader's.
  void Restart();

 private:
  void Look() const;

  uint32_t button_;
  mutable uint32_t after_ = 0;
  mutable uint32_t lookedAt_ = 0;
};

// One press or release of a button, where the cursor was when it came.
struct ButtonEvent {
  bool down = false;
  Vec2 position;
};

// A button's presses and releases as one reader that looks once a frame sees them: every one,
// in the order they came, however many came between two looks (a tap, two clicks in one
// frame). As with ButtonPoll, only those that came after the reader was made or restarted,
// and none that came while it slept (did not look in the frame before).
class ButtonEvents {
 public:
  explicit ButtonEvents(uint32_t button = 0);
  // The presses and releases since the last Take, oldest first.
  std::vector<ButtonEvent> Take();
  // Those so far are not this reader's.
  void Restart();

 private:
  uint32_t button_;
  uint64_t after_ = 0;
  uint32_t lookedAt_ = 0;
};

}  // namespace input
