// A plain widget with two optional native hooks, one called after its tick and one after
// its drawing, so code can attach a custom effect to a panel.
#pragma once

#include <functional>
#include <string>

#include "ui/ui_widget.h"

namespace ui {

class UIFlexEffect : public UIWidget {
 public:
  using TickHook = std::function<bool(float dt)>;
  using RenderHook = std::function<bool(bool force)>;

  UIFlexEffect(UIWidget* parentWidget, const std::string& widgetName);

  bool Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) override;
  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;

  // Set by code; the widget's result is the hook's when it is set.
  TickHook tickHook;
  RenderHook renderHook;
};

}  // namespace ui
