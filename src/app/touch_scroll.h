// Moves a view over content larger than the screen the way a finger moves a page: the
// content follows a held pointer, glides on with decaying speed after a quick release,
// resists being pulled past its ends and springs back, and eases towards a requested zoom.
// The owner sets held while the pointer button is down over the scrolled area and reads
// position and zoom after every Update. Positions and sizes are in screen units.
#pragma once

#include "core/math_vector.h"

class TouchScroll {
 public:
  static constexpr float kDragRate = 13.0f;
  static constexpr float kSpringSpeed = 5.0f;
  static constexpr float kSpringTimeConstant = 0.7f;
  static constexpr float kZoomRate = 10.0f;
  static constexpr float kDragMoveThreshold = 0.02f;

  TouchScroll() = default;
  virtual ~TouchScroll() = default;

  virtual void Reset();
  virtual void Update(float dt);
  virtual void SetLocked(bool flag) { locked = flag; }
  virtual bool IsLocked() { return locked; }
  virtual bool IsMoving();
  virtual bool IsZooming() { return zooming; }
  virtual bool CanDrag() { return true; }
  virtual bool FollowsZoomFocus() { return true; }
  virtual bool IsOutOfBounds();
  virtual bool IsEnabled() { return true; }
  virtual bool HasDragMoved();
  virtual float GetFlingScale() { return 50.0f; }

  // Adds (vx, vy) times the fling gain to this frame's impulse.
  void Fling(float vx, float vy);

  // Per axis: content size minus the visible part, not below 0.
  Vec2 GetLimit() const;
  // The pointer relative to the zoomed view's centre.
  Vec2 GetPointerPoint() const;
  // Where the current drag wants the position to be.
  Vec2 GetDragTarget() const;

  Vec2 contentSize{5.0f, 5.0f};
  Vec2 position{0.0f, 0.0f};
  float zoom = 1.0f;
  bool zooming = false;
  float lastActivityTime = 0.0f;
  bool locked = false;
  Vec2 impulse{0.0f, 0.0f};
  Vec2 velocity{0.0f, 0.0f};
  Vec2 zoomAnchor{0.0f, 0.0f};
  Vec2 zoomedPosition{0.0f, 0.0f};
  Vec2 focusOffset{0.0f, 0.0f};
  float decayTime = 0.8f;
  float flingGain = 6.0f;
  float dragStartTime = 0.0f;
  float targetZoom = 1.0f;
  bool held = false;
  bool secondHeld = false;
  bool anchored = false;
  Vec2 anchorPointer{0.0f, 0.0f};
  Vec2 anchorPosition{0.0f, 0.0f};
  float minZoom = 0.4f;
  float maxZoom = 2.0f;
};
