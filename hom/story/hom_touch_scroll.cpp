/*
 * Runs the framework's touch scroll. Each Update reads the left mouse button and the pointer;
 * while zoomed, a held button anchors a drag that eases the offset toward a target bent past the
 * edges and records per-frame pointer speeds in a ring of samples. On release the samples' average
 * becomes a fling along the last movement, after which impulse and velocity move the offset, the
 * zoom eases toward its target, and Spring pulls an offset outside 0..bounds back. One instance
 * lives in a function-local slot; it is made lazily through the options object and reset after
 * each finished room load while touch scrolling is in use.
 */
#include "hom/story/hom_touch_scroll.h"

#include <algorithm>
#include <cmath>

#include "core/game_clock.h"
#include "core/screen_metrics.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/room/hom_held_item.h"
#include "hom/room/hom_room_pool.h"
#include "ui/mouse_device.h"

namespace hom {

namespace {

// A reference to a static pointer, so GetTouchScroll and ResetTouchScroll share and replace the
// same instance; its address also keys the room-load listener.
HOMTouchScroll*& TouchScrollSlot() {
  static HOMTouchScroll* scroll = nullptr;
  return scroll;
}

// Past either end of 0..bound a drag target is pulled halfway back.
float TouchBendAxis(float target, float bound) {
  // Example: a target of -0.2 becomes -0.1; with bound 0.5, a target of 0.7 becomes 0.5 + 0.1 =
  // 0.6.
  if (target < 0.0f) return target * 0.5f;
  if (target > bound) return bound + (target - bound) * 0.5f;
  return target;
}

bool TouchScrollInUse() {
  // With no options object, touch scrolling counts as unused, so room loads leave the scroll
  // alone.
  HOMSysOpt* options = HOMSysOpt::Instance();
  return options && options->UseTouchScroll();
}

// Every finished room load starts the view afresh. Keyed by the slot, so a scroll made
// again after a reset does not listen twice.
void TouchScrollOnRoomLoaded(HOMRoom*, void*) {
  HOMTouchScroll* scroll = TouchScrollSlot();
  if (scroll && TouchScrollInUse()) scroll->Reset();
}

}  // namespace

HOMTouchScroll::HOMTouchScroll() {
  contentSize = Vec2(1.0f, 1.0f);
  minZoom = 1.0f;
  maxZoom = 2.0f;
}

void HOMTouchScroll::ClearSamples() {
  // Every slot is zeroed, not just the counters, because a fling sums the whole array; stale
  // values would inflate the average.
  std::fill(std::begin(speedSamples), std::end(speedSamples), 0.0f);
  sampleIndex = 0;
  sampleCount = 0;
}

void HOMTouchScroll::Reset() {
  TouchScroll::Reset();
  held = false;
  dragging = false;
  anchored = false;
  velocity = Vec2(0.0f, 0.0f);
  position = Vec2(0.0f, 0.0f);
  zoom = 1.0f;
  targetZoom = 1.0f;
  ClearSamples();
  anchorPointer = Vec2(0.0f, 0.0f);
  anchorPosition = Vec2(0.0f, 0.0f);
  dragStartTime = 0.0f;
  lastSampleTime = 0.0f;
  lastMouse = Vec2(0.0f, 0.0f);
  lastMove = Vec2(0.0f, 0.0f);
}

bool HOMTouchScroll::IsZoomed() {
  return zoom > kZoomedAbove;
}

Vec2 HOMTouchScroll::GetBounds() const {
  // A zoom of 0 or below is treated as 1 so the division cannot fail. Example: zoom 2 gives f =
  // 0.5 and bounds (0.5, 0.5) for extent (1, 1); zoom 1 gives (0, 0).
  const float z = zoom > 0.0f ? zoom : 1.0f;
  const float f = (z - 1.0f) / z;
  return Vec2(std::max(f * contentSize.x, 0.0f), std::max(f * contentSize.y, 0.0f));
}

Vec2 HOMTouchScroll::GetBentDragTarget(const Vec2& mouse) const {
  const Vec2 bounds = GetBounds();
  // Moving the pointer right shrinks the target, so the content follows the pointer. Dividing by
  // zoom scales the move: at zoom 2, a pointer move of 0.2 shifts the target by 0.1.
  Vec2 target = anchorPosition + (anchorPointer - mouse) / zoom;
  target.x = TouchBendAxis(target.x, bounds.x);
  target.y = TouchBendAxis(target.y, bounds.y);
  return target;
}

void HOMTouchScroll::Update(float dt) {
  // While an item is held on the pointer, the whole update is skipped, so position, velocity and
  // impulse stay as they were.
  if (HOMMouseItem* mouseItem = HOMMouseItem::Existing()) {
    if (mouseItem->Held) return;
  }
  if (IsLocked()) {
    velocity = Vec2(0.0f, 0.0f);
    impulse = Vec2(0.0f, 0.0f);
    held = false;
    dragging = false;
    Reset();
    return;
  }
  const input::MouseDevice& mouseDevice = input::MouseDevice::Instance();
  held = mouseDevice.buttons[0].down;
  const Vec2 mouse = mouseDevice.position;
  const float now = GameClock::Instance().totalTime;
  Vec2 bounds = GetBounds();
  // Three pixels in screen-height units. A release whose target lies closer than this to the
  // offset gets no fling.
  const float threshold = 3.0f * ScreenMetrics.invHeight;

  // At zoom 1, or while a zoom is easing, nothing drags or coasts; the position is then set only
  // by the zoom anchor further down.
  if (!IsZoomed() || IsZooming()) {
    velocity = Vec2(0.0f, 0.0f);
    anchored = false;
    dragging = false;
  } else if (held) {
    // On the first held frame, the pointer and offset are remembered so later frames measure
    // movement from here, and old speed samples are dropped.
    if (!anchored) {
      anchored = true;
      dragging = true;
      anchorPointer = mouse;
      anchorPosition = position;
      dragStartTime = now;
      lastSampleTime = now;
      lastMouse = mouse;
      lastMove = Vec2(0.0f, 0.0f);
      ClearSamples();
    }
    const Vec2 target = GetBentDragTarget(mouse);
    // Each frame closes a kDragRate * dt share of the remaining gap, so the offset eases toward
    // the target instead of jumping.
    position += (target - position) * (kDragRate * dt);
    // A sample needs time to have passed: the drag's first frame (and any frame of a
    // stopped clock) has none.
    const float elapsed = now - lastSampleTime;
    if (elapsed > 0.0f) {
      const Vec2 moved = mouse - lastMouse;
      // The speed is pointer distance per second. The index wraps at kSpeedSamples while
      // sampleCount keeps counting, which is why the average below uses min(sampleCount,
      // kSpeedSamples).
      speedSamples[sampleIndex] = moved.Length() / elapsed;
      sampleIndex = (sampleIndex + 1) % kSpeedSamples;
      ++sampleCount;
      lastMove = moved;
      lastMouse = mouse;
      lastSampleTime = now;
    }
  } else {
    if (anchored) {
      const Vec2 target = GetBentDragTarget(mouse);
      // A release near the target means the pointer had come to rest, so the offset stops.
      if ((target - position).Length() < threshold) {
        velocity = Vec2(0.0f, 0.0f);
      } else if (sampleCount > 0) {
        // Example: three samples of 0.02 sum to 0.06; 0.06 / 3 * 50 gives a speed of 1.0, clamped
        // to 0..100, so the push is lastMove * -1.0 / zoom.
        const int32_t n = std::min(sampleCount, kSpeedSamples);
        float sum = 0.0f;
        for (float s : speedSamples) sum += s;
        const float speed =
            std::clamp(sum / static_cast<float>(n) * kFlingSpeedScale, 0.0f, kMaxFlingSpeed);
        // The content keeps going the way the pointer last pushed it.
        const Vec2 push = lastMove * (-speed / zoom);
        Fling(push.x, push.y);
      }
      anchored = false;
      dragging = false;
    }
    // After a release, impulse (including a Fling) accelerates the offset and velocity carries it.
    velocity += impulse * dt;
    position += velocity * dt;
  }

  // Clamping both before and after easing keeps the zoom within minZoom..maxZoom, even when
  // targetZoom lies outside that range.
  zoom = std::clamp(zoom, minZoom, maxZoom);
  zoom += (targetZoom - zoom) * dt * kZoomRate;
  zoom = std::clamp(zoom, minZoom, maxZoom);
  // While zooming, the offset is derived from zoomAnchor, so it shifts as focusOffset / zoom
  // shrinks or grows.
  if (IsZooming()) position = zoomAnchor - focusOffset / zoom;

  // Bounds are recomputed because the zoom changed above. The spring works only when the button is
  // up and no zoom is easing, so a drag can hold the offset past an edge.
  if (!held && !IsZooming()) {
    bounds = GetBounds();
    Spring(dt, bounds);
  }
  // Exponential decay is independent of frame rate: after decayTime seconds the velocity is down
  // to about 37%.
  velocity *= std::exp(-dt / decayTime);
  // An impulse acts for a single frame only.
  impulse = Vec2(0.0f, 0.0f);
}

void HOMTouchScroll::Spring(float dt, const Vec2& bounds) {
  const float f = std::exp(-dt / kSpringTimeConstant);
  float* pos[2] = {&position.x, &position.y};
  float* vel[2] = {&velocity.x, &velocity.y};
  const float bound[2] = {bounds.x, bounds.y};
  for (int axis = 0; axis < 2; ++axis) {
    float& p = *pos[axis];
    float& v = *vel[axis];
    if (p < 0.0f) {
      // The overshoot is capped at 1, so the push back is at most kSpringSpeed per second.
      const float over = std::clamp(-p, 0.0f, 1.0f);
      v *= f;
      p += over * dt * kSpringSpeed;
      // If the next step would carry the offset back inside, it snaps to the edge and stops there
      // instead of crossing.
      if (p + v * dt > 0.0f) {
        p = 0.0f;
        v = 0.0f;
      }
    } else if (p > bound[axis]) {
      const float over = std::clamp(p - bound[axis], 0.0f, 1.0f);
      v *= f;
      p -= over * dt * kSpringSpeed;
      if (p + v * dt < bound[axis]) {
        p = bound[axis];
        v = 0.0f;
      }
    }
  }
}

// If the options object is missing or makes nothing, the slot stays null and the next call tries
// again.
HOMTouchScroll* GetTouchScroll() {
  HOMTouchScroll*& slot = TouchScrollSlot();
  if (slot) return slot;
  HOMSysOpt* options = HOMSysOpt::Instance();
  slot = options ? options->CreateTouchScroll() : nullptr;
  // Registering with &slot as the key lets ResetTouchScroll unregister the same listener.
  if (slot) HOMRoomPool::Instance().Loaded.Register(&slot, &TouchScrollOnRoomLoaded, nullptr);
  return slot;
}

void ResetTouchScroll() {
  HOMTouchScroll*& slot = TouchScrollSlot();
  if (slot) HOMRoomPool::Instance().Loaded.Unregister(&slot);
  delete slot;
  slot = nullptr;
}

}  // namespace hom
