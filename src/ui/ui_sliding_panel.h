// Moves one widget (usually a panel's root) between a closed and an open position in a
// fixed time; an open or close request half-way reverses the slide from where it is.
// Not a widget: its owner updates it every frame.
#pragma once

#include <cstdint>

#include "core/counter.h"
#include "core/math_vector.h"
#include "ui/mouse_device.h"

namespace ui {

class UIWidget;

class UIGenSlidingPanel {
 public:
  enum State : int32_t { kClosed = 0, kOpening = 1, kOpen = 2, kClosing = 3 };

  UIGenSlidingPanel() = default;
  virtual ~UIGenSlidingPanel() = default;
  UIGenSlidingPanel(const UIGenSlidingPanel&) = delete;
  UIGenSlidingPanel& operator=(const UIGenSlidingPanel&) = delete;

  virtual void Open();
  virtual void Close();
  // Jumps to either end and stops the slide.
  virtual void Snap(bool open);
  virtual void Update(float dt);
  // Finds the widget and sets the positions and the duration.
  virtual void Setup() = 0;
  // True: opening brings the widget's panel to the front.
  virtual bool BringsToFront() { return false; }
  // True: the positions are absolute (SetScreenPos), else relative to the parent (SetPos).
  virtual bool UsesScreenPos() { return false; }

  int32_t state = kClosed;
  UIWidget* widget = nullptr;  // not owned
  math::Counter timer{0.5f, -1.0f};
  Vec2 openPos{0.0f, 0.0f};
  Vec2 closedPos{0.0f, 0.0f};

 protected:
  void PlaceAt(const Vec2& point);
  void BringToFront();
};

// Closes on the next mouse-button release anywhere.
class UIListenerSlidingPanel : public UIGenSlidingPanel, public input::MouseListener {
 public:
  void Update(float dt) override;
  void OnButtonUp(const input::ButtonRecord& button, const Vec2& position) override;

  bool moving = false;  // the panel is not closed
};

}  // namespace ui
