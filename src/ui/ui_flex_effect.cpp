/*
 * Runs the base widget's tick and drawing, then returns the matching hook's result, or true when
 * no hook is set. Unless forced, a hidden widget or the one being dragged returns false without
 * calling the render hook.
 */
#include "ui/ui_flex_effect.h"

#include "ui/ui_manager.h"

namespace ui {

UIFlexEffect::UIFlexEffect(UIWidget* parentWidget, const std::string& widgetName)
    : UIWidget(parentWidget, widgetName) {
  typeId = kTypeFlexEffect;
}

bool UIFlexEffect::Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) {
  UIWidget::Init(widgetName, pos, sz);
  return true;
}

bool UIFlexEffect::Load(const LuaPlus::LuaObject& table) {
  UIWidget::Load(table);
  return true;
}

bool UIFlexEffect::Tick(float dt) {
  UIWidget::Tick(dt);
  return tickHook ? tickHook(dt) : true;
}

bool UIFlexEffect::Render(bool force) {
  UIWidget::Render(force);
  if (!force) {
    if (!Visible) return false;
    if (manager && manager->GetDragWidget() == this) return false;
  }
  return renderHook ? renderHook(force) : true;
}

}  // namespace ui
