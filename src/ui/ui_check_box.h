// A two-state picture that flips on a click: sprite 7 when checked, sprite 8 when not.
#pragma once

#include "ui/ui_widget.h"

namespace ui {

class UICheckBox : public UIWidget {
 public:
  static constexpr int32_t kCheckedSprite = 7;
  static constexpr int32_t kUncheckedSprite = 8;

  UICheckBox(UIWidget* parentWidget, const std::string& widgetName);

  bool Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) override;
  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  bool OnButtonUp(const Vec2& point, int32_t button) override;
  UIWidget* Clone() override;
  bool SaveTypeKeys(WriteLua& writer) override;

  void SetChecked(bool flag) { IsChecked = flag; }

  bool IsChecked = false;
};

}  // namespace ui
