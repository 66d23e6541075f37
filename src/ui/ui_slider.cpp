/*
 * Implements the horizontal and vertical sliders: reading the thumb sprite and value from a Lua
 * table, writing them back, turning a pointer position into a value in 0..1 and drawing the thumb
 * centred on that value. The horizontal slider tracks a press itself: OnButtonDown arms it on a
 * hit, Tick keeps feeding the mouse to OnButtonHeld while the armed pointer is outside the widget,
 * and OnButtonUp disarms it. The vertical slider has no pressed state and reacts only to drags and
 * held buttons that start inside it. The input handlers pass the event on to the children in order
 * until one handles it.
 */
#include "ui/ui_slider.h"

#include <algorithm>

#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/mouse_device.h"
#include "ui/ui_widget_clone.h"

namespace ui {

namespace {

// Below this extent a point cannot tell a value.
constexpr float kSliderMinExtent = 1e-6f;

// With a SliderIcon the thumb takes that picture, with the widget's uv corners and no additive
// blending; without one the thumb keeps what it had. iconSize then copies the thumb's size, which
// SetImage fills from the picture, so the thumb is drawn at its natural size.
void SliderLoadThumb(UIWidget& w, const LuaPlus::LuaObject& table, Vec2& iconSize) {
  const std::string icon = script::ReadString(table, "SliderIcon", std::string());
  UISprite& thumb = w.sprites[UISlider::kThumbSprite];
  if (!icon.empty()) {
    thumb.SetImage(icon, w.uv1, w.uv2, false);
    thumb.Animate(0.0f);
  }
  iconSize = thumb.size;
}

// Writes the keys that Load reads back; SliderIcon is left out when the thumb has no image.
void SliderSaveKeys(UIWidget& w, WriteLua& writer, float value, const Vec2& iconSize) {
  writer.WriteFloat("SliderValue", value);
  writer.WriteVec2("SliderSize", iconSize);
  const UISprite& thumb = w.sprites[UISlider::kThumbSprite];
  if (thumb.HasImage()) writer.WriteString("SliderIcon", thumb.name);
}

// Stops at the first child that returns true; false when there are no children or none handles the
// event.
template <typename Fn>
bool SliderFirstChild(UIWidget& w, Fn fn) {
  for (size_t i = 0; i < w.Size(); ++i) {
    if (fn(w.At(i))) return true;
  }
  return false;
}

}  // namespace

// --- Horizontal ----------------------------------------------------------------------------

UISlider::UISlider(UIWidget* parentWidget, const std::string& widgetName)
    : UIWidget(parentWidget, widgetName) {
  typeId = kTypeSlider;
}

bool UISlider::Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) {
  // The base Init's result is ignored; this returns true in every case.
  UIWidget::Init(widgetName, pos, sz);
  return true;
}

void UISlider::SetValue(float v) {
  value = std::clamp(v, 0.0f, 1.0f);
}

void UISlider::SetValueFromPoint(const Vec2& point) {
  if (size.x < kSliderMinExtent) return;
  // Example: position.x 0.2, size.x 0.4, point.x 0.5 gives (0.5 - 0.2) / 0.4 = 0.75; points past
  // either edge clamp to 0 or 1.
  SetValue((point.x - position.x) / size.x);
}

bool UISlider::Load(const LuaPlus::LuaObject& table) {
  // The base must load first. FollowWhileDown keeps its current value when the key is absent,
  // while a missing SliderValue resets the value to 0.
  if (!UIWidget::Load(table)) return false;
  SliderLoadThumb(*this, table, iconSize);
  FollowWhileDown = script::ReadBool(table, "FollowWhileDown", FollowWhileDown);
  SetValue(script::ReadFloat(table, "SliderValue", 0.0f));
  return true;
}

bool UISlider::SaveTypeKeys(WriteLua& writer) {
  SliderSaveKeys(*this, writer, value, iconSize);
  return true;
}

bool UISlider::Tick(float dt) {
  sprites[kThumbSprite].Animate(dt);
  UIWidget::Tick(dt);
  // While armed with the pointer outside the slider, Tick itself feeds the mouse position to
  // OnButtonHeld (as button 0), so the value keeps following, clamped at the ends.
  if (FollowWhileDown && pressed) {
    const Vec2 p = input::MouseDevice::Instance().position;
    if (!HitTest(p)) OnButtonHeld(p, 0);
  }
  return true;
}

bool UISlider::OnButtonDown(const Vec2& point, int32_t button) {
  // Only a press inside the slider arms it; the children see the press either way.
  if (HitTest(point)) pressed = true;
  return SliderFirstChild(*this, [&](UIWidget* c) { return c->OnButtonDown(point, button); });
}

bool UISlider::OnButtonUp(const Vec2& point, int32_t button) {
  // Any release, inside or not, fires the release event and disarms the slider before the children
  // see it.
  FireEvent(kEventLmbRelease);
  pressed = false;
  return SliderFirstChild(*this, [&](UIWidget* c) { return c->OnButtonUp(point, button); });
}

bool UISlider::OnButtonHeld(const Vec2& point, int32_t button) {
  // When armed, points outside the slider move the value too; otherwise only points inside do. The
  // change event fires on each such call, even if the value stays the same.
  if ((FollowWhileDown && pressed) || HitTest(point)) {
    SetValueFromPoint(point);
    FireEvent(kEventSliderChange);
  }
  return SliderFirstChild(*this, [&](UIWidget* c) { return c->OnButtonHeld(point, button); });
}

bool UISlider::OnDrop(const Vec2& start, const Vec2& point, UIWidget* /*dragWidget*/) {
  if (!Active || !Visible) return false;
  // A drop counts when armed or when the drag began inside. It sets the final value and fires
  // change, then release. The children are offered OnDrag, not OnDrop, and when none handles it
  // the result is BlockAll.
  if (!(FollowWhileDown && pressed) && !HitTest(start)) return false;
  SetValueFromPoint(point);
  FireEvent(kEventSliderChange);
  FireEvent(kEventLmbRelease);
  if (SliderFirstChild(*this, [&](UIWidget* c) { return c->OnDrag(start, point); })) return true;
  return BlockAll;
}

bool UISlider::Render(bool force) {
  if (!UIWidget::Render(force)) return false;
  // The thumb is centred across on value * width and centred down the height. Example: position.x
  // 0.1, size.x 0.5, value 0.5, iconSize.x 0.04 gives a centre of 0.35 and a left edge of 0.33.
  const float centreX = position.x + value * size.x;
  const Vec2 topLeft(centreX - iconSize.x * 0.5f, position.y + (size.y - iconSize.y) * 0.5f);
  UISprite& thumb = sprites[kThumbSprite];
  thumb.SetRect(topLeft, iconSize, rotation, color);
  thumb.Render();
  return true;
}

UIWidget* UISlider::Clone() {
  // The copy gets the same parent and a new name; pressed and FollowWhileDown are not copied, so
  // it starts unpressed with FollowWhileDown true.
  auto* copy = new UISlider(parent, NextCloneName());
  CopyWidgetBase(*this, *copy);
  copy->value = value;
  copy->iconSize = iconSize;
  return copy;
}

// --- Vertical ------------------------------------------------------------------------------

UIVerSlider::UIVerSlider(UIWidget* parentWidget, const std::string& widgetName)
    : UIWidget(parentWidget, widgetName) {
  typeId = kTypeVerSlider;
}

bool UIVerSlider::Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) {
  UIWidget::Init(widgetName, pos, sz);
  return true;
}

void UIVerSlider::SetValue(float v) {
  value = std::clamp(v, 0.0f, 1.0f);
}

void UIVerSlider::SetValueFromPoint(const Vec2& point) {
  if (size.y < kSliderMinExtent) return;
  SetValue((point.y - position.y) / size.y);
}

bool UIVerSlider::Load(const LuaPlus::LuaObject& table) {
  // Unlike the horizontal slider, no FollowWhileDown is read.
  if (!UIWidget::Load(table)) return false;
  SliderLoadThumb(*this, table, iconSize);
  SetValue(script::ReadFloat(table, "SliderValue", 0.0f));
  return true;
}

bool UIVerSlider::SaveTypeKeys(WriteLua& writer) {
  SliderSaveKeys(*this, writer, value, iconSize);
  return true;
}

bool UIVerSlider::Tick(float dt) {
  sprites[kThumbSprite].Animate(dt);
  UIWidget::Tick(dt);
  return true;
}

bool UIVerSlider::DragTo(const Vec2& start, const Vec2& point, bool dropped) {
  // Shared by drag and drop: the widget must be active and visible and the drag must have started
  // inside it. A drop also fires the release event. The result is only whether a child handled
  // OnDrag; there is no BlockAll fallback as in the horizontal drop.
  if (!Active || !Visible || !HitTest(start)) return false;
  SetValueFromPoint(point);
  FireEvent(kEventSliderChange);
  if (dropped) FireEvent(kEventLmbRelease);
  return SliderFirstChild(*this, [&](UIWidget* c) { return c->OnDrag(start, point); });
}

bool UIVerSlider::OnDrag(const Vec2& start, const Vec2& point) {
  return DragTo(start, point, false);
}

bool UIVerSlider::OnDrop(const Vec2& start, const Vec2& point, UIWidget* /*dragWidget*/) {
  return DragTo(start, point, true);
}

bool UIVerSlider::OnButtonHeld(const Vec2& point, int32_t button) {
  // An inactive, hidden or missed slider returns false without offering the event to the children.
  if (!Active || !Visible || !HitTest(point)) return false;
  SetValueFromPoint(point);
  FireEvent(kEventSliderChange);
  return SliderFirstChild(*this, [&](UIWidget* c) { return c->OnButtonHeld(point, button); });
}

bool UIVerSlider::Render(bool force) {
  if (!UIWidget::Render(force)) return false;
  // The thumb is centred down on value * height and centred across the width.
  const Vec2 topLeft(position.x + (size.x - iconSize.x) * 0.5f,
                     position.y + value * size.y - iconSize.y * 0.5f);
  UISprite& thumb = sprites[kThumbSprite];
  thumb.SetRect(topLeft, iconSize, rotation, color);
  thumb.Render();
  return true;
}

UIWidget* UIVerSlider::Clone() {
  auto* copy = new UIVerSlider(parent, NextCloneName());
  CopyWidgetBase(*this, *copy);
  copy->value = value;
  copy->iconSize = iconSize;
  return copy;
}

}  // namespace ui
