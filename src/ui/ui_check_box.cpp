/*
 * A two-state widget. Load reads the state and the two pictures, and OnButtonUp toggles the state
 * on a click inside the widget. Render draws the picture for the current state and then the
 * children on top. Render does not call the base Render, so only the state picture and the
 * children are drawn.
 */
#include "ui/ui_check_box.h"

#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/ui_manager.h"
#include "ui/ui_text_block.h"
#include "ui/ui_widget_clone.h"

namespace ui {

UICheckBox::UICheckBox(UIWidget* parentWidget, const std::string& widgetName)
    : UIWidget(parentWidget, widgetName) {
  typeId = kTypeCheckBox;
}

bool UICheckBox::Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) {
  UIWidget::Init(widgetName, pos, sz);
  return true;
}

bool UICheckBox::Load(const LuaPlus::LuaObject& table) {
  if (!UIWidget::Load(table)) return false;
  IsChecked = script::ReadBool(table, "IsChecked", false);
  const Vec2 uvMin(0.0f, 0.0f);
  const Vec2 uvMax(1.0f, 1.0f);
  sprites[kUncheckedSprite].SetImage(script::ReadString(table, "UncheckedImg", std::string()),
                                     uvMin, uvMax, false);
  sprites[kCheckedSprite].SetImage(script::ReadString(table, "CheckedImg", std::string()), uvMin,
                                   uvMax, false);
  return true;
}

bool UICheckBox::SaveTypeKeys(WriteLua& writer) {
  writer.WriteInt("IsChecked", IsChecked ? 1 : 0);
  writer.WriteString("UncheckedImg", sprites[kUncheckedSprite].name);
  writer.WriteString("CheckedImg", sprites[kCheckedSprite].name);
  return true;
}

bool UICheckBox::Tick(float dt) {
  UIWidget::Tick(dt);
  sprites[kUncheckedSprite].Animate(dt);
  sprites[kCheckedSprite].Animate(dt);
  return true;
}

bool UICheckBox::OnButtonUp(const Vec2& point, int32_t button) {
  // A click on an inactive or hidden widget, or one that misses it, leaves the state unchanged.
  if (!Active || !Visible || !HitTest(point)) return false;
  IsChecked = !IsChecked;
  PlayUISound("button_press", 1.0f);
  // The toggle and the sound happen before the children are asked. A child that takes the click
  // stops only the release event, not the toggle.
  for (size_t i = 0; i < Size(); ++i) {
    if (At(i)->OnButtonHeld(point, button)) return true;
  }
  FireEvent(kEventLmbRelease);
  return false;
}

bool UICheckBox::Render(bool force) {
  if (!force) {
    if (!Visible) return false;
    // Unless forced, a hidden widget or the one the manager is dragging is not drawn.
    if (manager && manager->GetDragWidget() == this) return false;
  }
  hovered = false;
  UISprite& picture = sprites[IsChecked ? kCheckedSprite : kUncheckedSprite];
  picture.SetRect(position, size, rotation, color);
  picture.Render();
  for (size_t i = 0; i < Size(); ++i) At(i)->Render(false);
  return true;
}

UIWidget* UICheckBox::Clone() {
  auto* copy = new UICheckBox(parent, NextCloneName());
  CopyWidgetBase(*this, *copy);
  // Beyond the base fields, only the checked state is copied.
  copy->IsChecked = IsChecked;
  return copy;
}

}  // namespace ui
