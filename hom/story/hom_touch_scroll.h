// The framework's touch scroll: drags a zoomed room view with the left mouse button, flings
// it with the drag's recent speed, springs it back at the edges and eases the zoom. The
// view spans one screen (extent 1, 1) and zooms between 1 and 2; at zoom 1 nothing moves.
#pragma once

#include <cstdint>
#include <string>

#include "app/touch_scroll.h"

namespace hom {

class HOMTouchScroll : public TouchScroll {
 public:
  static constexpr int32_t kSpeedSamples = 10;
  static constexpr float kZoomedAbove = 1.00001f;
  static constexpr float kFlingSpeedScale = 50.0f;
  static constexpr float kMaxFlingSpeed = 100.0f;

  HOMTouchScroll();

  void Reset() override;
  void Update(float dt) override;
  virtual bool IsZoomed();
  virtual bool ReservedQuery() { return false; }

  // Per axis (zoom - 1) / zoom times the extent, not below 0.
  Vec2 GetBounds() const;
  // Where the drag wants the offset: the start offset plus the pointer's movement at the
  // current zoom, pulled halfway back towards the range past either end.
  Vec2 GetBentDragTarget(const Vec2& mouse) const;

  bool dragging = false;  // a drag is in progress (held since it began)
  Vec2 lastMouse{0.0f, 0.0f};
  Vec2 lastMove{0.0f, 0.0f};  // the pointer's movement over the last speed sample
  float lastSampleTime = 0.0f;
  float speedSamples[kSpeedSamples] = {};
  int32_t sampleIndex = 0;
  int32_t sampleCount = 0;
  bool gameFlag = true;
  std::string gameText;

 private:
  void ClearSamples();
  void Spring(float dt, const Vec2& bounds);
};

// The one touch scroll, made through the options object on the first call that gets one.
// While the options object uses it, every finished room load resets it.
HOMTouchScroll* GetTouchScroll();
// Deletes it (for tests; the program keeps it to the end).
void ResetTouchScroll();

}  // namespace hom
