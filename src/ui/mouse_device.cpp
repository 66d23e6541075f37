/*
 * Turns the window's pointer messages into a shared device's position and three button records,
 * and passes each event to registered listeners in list order. Update runs once a frame with the
 * frame time. It raises rest after the cursor stays still long enough, drags and drops of the left
 * button, and held calls for each button that is down. Fresh presses also go into a latch that
 * each Update clears, which keeps running press counts, and into a numbered log of recent presses
 * and releases. ButtonPoll and ButtonEvents read these and use the update count to ignore what
 * came while they were not looking. Removing a listener only nulls its entry, and adding one
 * refills the first null.
 */
#include "ui/mouse_device.h"

#include <algorithm>
#include <cmath>
#include <deque>

#include "ui/app_services.h"
#include "ui/input_latch.h"

namespace input {

namespace {

// The presses the devices keep until their next Update (see input_latch.h).
struct ButtonLatch {
  // Set by a fresh press and cleared by each Update.
  bool pressed[MouseDevice::kButtonCount] = {};
  // Per-button press counts that only grow, so a reader compares them with a count it saved.
  uint32_t presses[MouseDevice::kButtonCount] = {};
  // Counts Update calls; a reader that misses one sees a gap greater than one.
  uint32_t updates = 0;
};

ButtonLatch& Latch() {
  static ButtonLatch latch;
  return latch;
}

// Every press and release, numbered, for the readers of ButtonEvents. A reader looks once a
// frame, so the last few hundred are plenty.
struct LoggedButtonEvent {
  // Starts at 1, so a reader whose mark is 0 takes every logged event.
  uint64_t serial = 0;
  uint32_t button = 0;
  ButtonEvent event;
};

struct ButtonEventLog {
  std::deque<LoggedButtonEvent> events;
  uint64_t serial = 0;
};

ButtonEventLog& EventLog() {
  static ButtonEventLog log;
  return log;
}

// The log keeps at most this many entries, dropping the oldest first.
constexpr size_t kLoggedButtonEvents = 256;

}  // namespace

MouseListener::MouseListener() : MouseListener(true) {}

MouseListener::MouseListener(bool enabled) : enabled_(enabled), device_(&MouseDevice::Instance()) {
  device_->AddListener(this);
}

void MouseListener::SetEnabled(bool enabled) {
  auto held = MouseDevice::Instance().lock_.Hold();
  enabled_ = enabled;
}

void MouseListener::LeaveMouseDevice() {
  MouseDevice::Instance().RemoveListener(this);
}

MouseListener::~MouseListener() {
  MouseDevice::Instance().RemoveListener(this);
}

MouseDevice& MouseDevice::Instance() {
  static MouseDevice device;
  return device;
}

MouseDevice::MouseDevice() {
  Reset();
}

void MouseDevice::Reset() {
  auto held = lock_.Hold();
  position = previousPosition = Vec2(0.5f, 0.5f);
  // Each record knows its own button number.
  for (int i = 0; i < kButtonCount; ++i) buttons[i] = ButtonRecord{static_cast<uint32_t>(i)};
  restTime = kRestTime;
  restTimer = 0.0f;
  pressed = dragging = false;
  // The counts run on: a reader made before the reset still tells old presses from new.
  for (bool& kept : Latch().pressed) kept = false;
  dragStart = Vec2(0.0f, 0.0f);
  dragThreshold = kDragThreshold;
}

template <typename Fn>
void MouseDevice::Notify(Fn fn) {
  auto held = lock_.Hold();
  // By index: a listener removed meanwhile leaves a null entry, so none is skipped.
  for (size_t i = 0; i < listeners_.size(); ++i) {
    MouseListener* listener = listeners_[i];
    if (listener && listener->IsEnabled()) fn(listener);
  }
}

void MouseDevice::OnMove(const Vec2& to) {
  auto held = lock_.Hold();
  // Listeners hear the move before position changes, so during OnMove the device still reports
  // from.
  const Vec2 from = position;
  Notify([&from, &to](MouseListener* listener) { listener->OnMove(from, to); });
  position = to;
}

void MouseDevice::SetButton(uint32_t button, bool down) {
  if (button >= kButtonCount) return;  // the window system knows more buttons than these
  auto held = lock_.Hold();
  ButtonRecord& record = buttons[button];
  // Every release pairs with a press: one whose press never came here (pressed before the
  // window had the pointer, or on its frame) is nobody's click.
  if (!down && !record.down) return;
  // A second down for a button already down leaves changed false, so there is no latch, count or
  // log entry, though listeners still get OnButtonDown.
  record.changed = record.down != down;
  record.down = down;
  if (down && record.changed) {
    Latch().pressed[button] = true;
    ++Latch().presses[button];
  }
  if (record.changed) {
    ButtonEventLog& log = EventLog();
    // Pre-increment gives serials 1, 2, 3 and so on, and each entry keeps the position at the
    // change.
    log.events.push_back(LoggedButtonEvent{++log.serial, button, ButtonEvent{down, position}});
    if (log.events.size() > kLoggedButtonEvents) log.events.pop_front();
  }
  const Vec2 at = position;
  Notify([&record, &at, down](MouseListener* listener) {
    if (down) {
      listener->OnButtonDown(record, at);
    } else {
      listener->OnButtonUp(record, at);
    }
  });
}

void MouseDevice::OnButtonDown(uint32_t button) {
  SetButton(button, true);
}

void MouseDevice::OnButtonUp(uint32_t button) {
  SetButton(button, false);
}

void MouseDevice::OnWheel(int delta) {
  // Only the sign counts: a delta of 120 gives 1, -240 gives -1 and 0 gives 0.
  const int step = delta >= 1 ? 1 : (delta < 0 ? -1 : 0);
  const Vec2 at = position;
  Notify([step, &at](MouseListener* listener) { listener->OnWheel(step, at); });
}

void MouseDevice::OnEnterWindow() {
  const Vec2 at = position;
  Notify([&at](MouseListener* listener) { listener->OnEnterWindow(at); });
}

void MouseDevice::OnLeaveWindow() {
  const Vec2 at = position;
  Notify([&at](MouseListener* listener) { listener->OnLeaveWindow(at); });
}

bool MouseDevice::Update(float dt) {
  auto held = lock_.Hold();
  const Vec2 at = position;
  // Distance moved since the last Update, in fractions of the game area.
  const float moved = std::hypot(position.x - previousPosition.x, position.y - previousPosition.y);
  if (moved < 0.001f) {
    restTimer += dt;
    // OnRest repeats on every still frame once the timer passes restTime: with dt 0.15 and
    // restTime 0.2 it first fires on the second still frame, at 0.3.
    if (restTimer > restTime) {
      Notify([&at](MouseListener* listener) { listener->OnRest(at); });
    }
  } else {
    restTimer = 0.0f;
    // Drag calls come only on frames where the cursor moved after the drag threshold was crossed.
    if (dragging) {
      const Vec2 start = dragStart;
      Notify([&start, &at](MouseListener* listener) { listener->OnDrag(start, at); });
    }
  }
  // The latch is cleared before the held calls, so presses that arrive after this Update show
  // until the next one.
  for (bool& kept : Latch().pressed) kept = false;
  ++Latch().updates;
  for (ButtonRecord& record : buttons) {
    record.changed = false;
    if (record.down) {
      Notify([&record, &at](MouseListener* listener) { listener->OnButtonHeld(record, at); });
    }
  }
  // The drag start is the position on the first Update that sees the left button down. Later
  // frames compare squared distances: dx 0.003 and dy 0.004 give 0.000025, which is over 0.000001,
  // so dragging begins.
  if (buttons[0].down) {
    if (!pressed) {
      pressed = true;
      dragging = false;
      dragStart = position;
    } else if (!dragging) {
      const float dx = position.x - dragStart.x;
      const float dy = position.y - dragStart.y;
      dragging = dx * dx + dy * dy >= dragThreshold * dragThreshold;
    }
  }
  // On release after a drag, listeners get OnDrop with the start and the current position; a plain
  // click ends without one.
  if (pressed && !buttons[0].down) {
    if (dragging) {
      const Vec2 start = dragStart;
      Notify([&start, &at](MouseListener* listener) { listener->OnDrop(start, at); });
    }
    pressed = false;
    dragging = false;
  }
  // Kept for the next Update's movement test.
  previousPosition = position;
  return true;
}

bool IsButtonHeld(uint32_t button, uint32_t after) {
  if (button >= MouseDevice::kButtonCount) return false;
  const ButtonLatch& latch = Latch();
  // Held when down now, or when pressed since the last Update with a press count beyond after, so
  // a short click between frames still counts for a reader that has not seen it.
  return MouseDevice::Instance().buttons[button].down ||
         (latch.pressed[button] && latch.presses[button] > after);
}

bool WasButtonPressed(uint32_t button) {
  return button < MouseDevice::kButtonCount && Latch().pressed[button];
}

uint32_t ButtonPresses(uint32_t button) {
  return button < MouseDevice::kButtonCount ? Latch().presses[button] : 0;
}

uint32_t MouseUpdates() { return Latch().updates; }

ButtonPoll::ButtonPoll(uint32_t button) : button_(button) { Restart(); }

void ButtonPoll::Look() const {
  // More than one Update since the last look means the reader slept, and presses made meanwhile
  // are taken as seen; the unsigned subtraction stays right across wraparound.
  if (MouseUpdates() - lookedAt_ > 1) after_ = ButtonPresses(button_);
  lookedAt_ = MouseUpdates();
}

bool ButtonPoll::Held() const {
  Look();
  return IsButtonHeld(button_, after_);
}

bool ButtonPoll::WasPressed() const {
  Look();
  // Pressed since the last Update, and by a press this reader has not counted yet.
  return WasButtonPressed(button_) && ButtonPresses(button_) > after_;
}

void ButtonPoll::Restart() {
  after_ = ButtonPresses(button_);
  lookedAt_ = MouseUpdates();
}

ButtonEvents::ButtonEvents(uint32_t button) : button_(button) { Restart(); }

std::vector<ButtonEvent> ButtonEvents::Take() {
  const ButtonEventLog& log = EventLog();
  // A reader that did not look in the frame before slept: what came meanwhile is not its.
  if (MouseUpdates() - lookedAt_ > 1) after_ = log.serial;
  lookedAt_ = MouseUpdates();
  std::vector<ButtonEvent> taken;
  for (const LoggedButtonEvent& logged : log.events) {
    // Only this button's entries newer than the reader's mark; entries already trimmed from the
    // log are lost.
    if (logged.serial > after_ && logged.button == button_) taken.push_back(logged.event);
  }
  // The mark moves to the newest serial of any button, so the next Take starts after it.
  after_ = log.serial;
  return taken;
}

void ButtonEvents::Restart() {
  after_ = EventLog().serial;
  lookedAt_ = MouseUpdates();
}

Vec2 MouseDevice::GetCursorPos() const {
  Vec2 at;
  // Without an application there is no window to ask.
  if (ui::AppServices::IsRegistered() && ui::AppServices::Get()->GetWindowCursor(&at)) {
    // A cursor outside the area is pulled to the edge, so x 1.3 becomes 1.
    return Vec2(std::clamp(at.x, 0.0f, 1.0f), std::clamp(at.y, 0.0f, 1.0f));
  }
  return position;
}

void MouseDevice::AddListener(MouseListener* listener) {
  auto held = lock_.Hold();
  if (!listener) return;
  if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
  // A free null slot is reused before the list grows.
  auto hole = std::find(listeners_.begin(), listeners_.end(), nullptr);
  if (hole != listeners_.end()) {
    *hole = listener;
  } else {
    listeners_.push_back(listener);
  }
}

std::vector<MouseListener*> MouseDevice::GetListeners() const {
  auto held = lock_.Hold();
  // A copy, so a caller can walk it while the list changes.
  return listeners_;
}

void MouseDevice::RemoveListener(MouseListener* listener) {
  auto held = lock_.Hold();
  auto it = std::find(listeners_.begin(), listeners_.end(), listener);
  // Nulled in place and never erased, so a running pass keeps its indices.
  if (it != listeners_.end()) *it = nullptr;
}

}  // namespace input
