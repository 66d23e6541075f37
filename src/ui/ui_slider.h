// Sliders: a horizontal one with its value 0 at the left edge and 1 at the right, and a
// vertical twin, 0 at the top and 1 at the bottom. The thumb picture is sprite 5.
#pragma once

#include "ui/ui_widget.h"

namespace ui {

class UISlider : public UIWidget {
 public:
  static constexpr int32_t kThumbSprite = 5;

  UISlider(UIWidget* parentWidget, const std::string& widgetName);

  bool Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) override;
  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  bool OnDrop(const Vec2& start, const Vec2& point, UIWidget* dragWidget) override;
  bool OnButtonDown(const Vec2& point, int32_t button) override;
  bool OnButtonUp(const Vec2& point, int32_t button) override;
  bool OnButtonHeld(const Vec2& point, int32_t button) override;
  UIWidget* Clone() override;
  bool SaveTypeKeys(WriteLua& writer) override;

  // Clamped to 0..1.
  void SetValue(float v);
  // From the point's x across the width; a slider without width keeps its value.
  void SetValueFromPoint(const Vec2& point);

  float value = 0.0f;
  Vec2 iconSize{0.0f, 0.0f};
  bool pressed = false;
  bool FollowWhileDown = true;
};

class UIVerSlider : public UIWidget {
 public:
  static constexpr int32_t kThumbSprite = 5;

  UIVerSlider(UIWidget* parentWidget, const std::string& widgetName);

  bool Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) override;
  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;
  bool OnDrag(const Vec2& start, const Vec2& point) override;
  bool OnDrop(const Vec2& start, const Vec2& point, UIWidget* dragWidget) override;
  bool OnButtonHeld(const Vec2& point, int32_t button) override;
  UIWidget* Clone() override;
  bool SaveTypeKeys(WriteLua& writer) override;

  void SetValue(float v);
  // From the point's y across the height; a slider without height keeps its value.
  void SetValueFromPoint(const Vec2& point);

  float value = 0.0f;
  Vec2 iconSize{0.0f, 0.0f};

 private:
  bool DragTo(const Vec2& start, const Vec2& point, bool dropped);
};

}  // namespace ui
