/*
 * Implements a handle item that sits over a target item. Attach binds the target, a callback and a
 * user word, and loads three icons (idle, over and click), whose names the options object may
 * replace. Each Update follows the target's position and size and centres the icons on it. It then
 * tracks the cursor over the idle icon's pixels and reports enter, leave, and click (a press
 * followed by a release inside the icon) to the callback. Draw renders the current icon, shifted
 * by the view origin and scaled by the zoom.
 */
#include "hom/puzzles/hom_item_manipulator.h"

#include "core/log.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_room.h"
#include "ui/mouse_device.h"

namespace hom {

namespace {

// With no options object the left button works the handle; otherwise the option chooses, and a
// false answer selects the right button.
bool HandleClickRotates() {
  HOMSysOpt* options = HOMSysOpt::Instance();
  return !options || options->UseLeftButton();
}

// The old image is always released first, so an empty name leaves the sprite without an image, and
// callers test HasImage to skip it. Only the idle icon asks for a hit mask, because IconHit tests
// that icon alone.
void LoadHandleIcon(ui::UISprite& icon, const std::string& name, bool mask) {
  icon.Release();
  if (name.empty()) return;
  icon.SetImage(name, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  if (mask && icon.HasImage()) icon.BuildHitMask();
}

}  // namespace

HOMItemManipulator::HOMItemManipulator(HOMRoom* room) : HOMItem(room) {}

HOMItemManipulator::~HOMItemManipulator() = default;

void HOMItemManipulator::Init(const std::string& name, const std::string& customData, int32_t x,
                              int32_t y, int32_t width, int32_t height, int32_t layer,
                              const std::string& extra) {
  // Detaching before the base init means a reused item starts with no target, no callback and no
  // leftover mouse state.
  Detach();
  HOMItem::Init(name, customData, x, y, width, height, layer, extra);
  SetActive(true);
}

void HOMItemManipulator::Detach() {
  target = nullptr;
  callback = nullptr;
  userWord = 0;
  mouseInside = false;
  mouseDown = false;
}

void HOMItemManipulator::Attach(HOMItem* item, Callback cb, uintptr_t user) {
  target = item;
  callback = cb;
  userWord = user;
  if (!item) return;
  // These default names apply only if no options object exists to overwrite them.
  std::string off = "icon_rotate_off";
  std::string over = "icon_rotate_over";
  std::string click = "icon_rotate_click";
  if (HOMSysOpt* options = HOMSysOpt::Instance()) options->GetRotateIconNames(&off, &over, &click);
  LoadHandleIcon(idleIcon, off, true);
  LoadHandleIcon(overIcon, over, false);
  LoadHandleIcon(clickIcon, click, false);
  currentIcon = &idleIcon;
  // The handle goes one layer below its target, the same way the jigsaw lifts a held piece to
  // frontOrder - 1. The owner room is then resorted so the new layer takes effect.
  SetLayer(item->GetLayer() - 1);
  if (HOMRoom* owner = item->GetRoom()) owner->SortItems(false);
}

void HOMItemManipulator::PlaceIcons() {
  const Vec2 centre = GetPosition(true) + GetSize() * 0.5f;
  for (ui::UISprite* icon : {&idleIcon, &overIcon, &clickIcon}) {
    if (!icon->HasImage()) continue;
    // The sprite's stored size is the starting value, which GetSize may replace with the image's
    // size at scale 1.
    Vec2 natural = icon->size;
    icon->GetSize(natural, 1.0f);
    icon->SetRect(centre - natural * 0.5f, natural, 0.0f, 0xFFFFFFFFu);
  }
}

// Only the idle icon's pixels count, even while the over or click icon is showing, so switching
// icons never changes the hit area.
bool HOMItemManipulator::IconHit(const Vec2& point, float tolerance) const {
  return idleIcon.HasImage() && idleIcon.HitTestPixel(point, false, tolerance);
}

Vec2 HOMItemManipulator::CursorPosition() const {
  return input::MouseDevice::Instance().GetCursorPos();
}

bool HOMItemManipulator::ButtonDown() const {
  return HandleClickRotates() ? leftButton.Held() : rightButton.Held();
}

// A hidden handle never takes a hit. The pixel tolerance comes from the item's record, and is 0
// when there is no record.
bool HOMItemManipulator::HitTest(const Vec2& point) {
  if (!IsShown()) return false;
  const ItemInfo* record = GetRecord();
  return IconHit(point, record ? record->ClickTolerance : 0.0f);
}

void HOMItemManipulator::Report(int32_t event) {
  if (callback) callback(this, event, userWord);
}

void HOMItemManipulator::Update(float dt) {
  HOMItem::Update(dt);
  // A target deleted behind the handle's back is forgotten, never read.
  if (target && !HOMItemRegistry::Instance().IsLive(target)) Detach();
  // While hidden, the target is dropped but the callback and user word stay. No leave event is
  // sent, even if the cursor was inside.
  if (!IsShown()) {
    target = nullptr;
    mouseInside = false;
    mouseDown = false;
    return;
  }
  if (target) {
    SetPositionField(target->GetPosition(true));
    SetSize(target->GetSize());
  }
  PlaceIcons();
  // Leave is reported once, on the frame the cursor exits. Clearing mouseDown here means a press
  // that is released outside the icon never becomes a click.
  if (!IconHit(CursorPosition(), 0.0f)) {
    if (mouseInside) {
      VLOG(MSG_COMMENT, "mouseout");
      Report(kEventLeave);
    }
    currentIcon = &idleIcon;
    mouseInside = false;
    mouseDown = false;
  } else {
    if (!mouseInside) {
      VLOG(MSG_COMMENT, "mouseinside");
      Report(kEventEnter);
    }
    // A click is the first frame with the button up after a frame with it down inside. Example:
    // frame 1 is down inside, so mouseDown becomes true; frame 2 is up inside, so kEventClick
    // fires. If the cursor left in between, mouseDown was cleared and no click fires.
    if (!ButtonDown()) {
      if (mouseDown) {
        VLOG(MSG_COMMENT, "mouseclick");
        mouseDown = false;
        Report(kEventClick);
      }
      // If there is no over icon, currentIcon keeps whatever it pointed to before.
      if (overIcon.HasImage()) currentIcon = &overIcon;
    } else {
      if (clickIcon.HasImage()) currentIcon = &clickIcon;
      mouseDown = true;
      VLOG(MSG_COMMENT, "mousedown");
    }
    mouseInside = true;
  }
  if (currentIcon) currentIcon->Animate(dt);
}

void HOMItemManipulator::Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  (void)position;
  if (!IsShown() || !currentIcon || !currentIcon->HasImage()) return;
  Vec2 natural = currentIcon->size;
  currentIcon->GetSize(natural, 1.0f);
  // The icon is centred on the item, shifted by the view origin, then scaled. Example: centre
  // (0.6, 0.5), origin (0.1, 0), natural size (0.1, 0.1) and zoom 2 give a rect at (0.9, 0.9) with
  // size (0.2, 0.2).
  const Vec2 centre = GetPosition(true) + GetSize() * 0.5f - viewOrigin;
  const Vec2 topLeft = centre - natural * 0.5f;
  currentIcon->SetRect(topLeft * zoom, natural * zoom, 0.0f, 0xFFFFFFFFu);
  currentIcon->Render();
  // The unzoomed rects are restored after rendering, so a HitTest that runs before the next Update
  // tests the icons at their item-space place.
  PlaceIcons();
}

}  // namespace hom
