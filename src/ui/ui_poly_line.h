// A chain of horizontal and vertical line segments through a list of points, each segment
// drawn as a textured bar half a line width longer than its points at both ends.
#pragma once

#include <vector>

#include "ui/ui_transformed_sprite.h"
#include "ui/ui_widget.h"

namespace ui {

class UIPolyLine : public UIWidget {
 public:
  UIPolyLine(UIWidget* parentWidget, const std::string& widgetName);

  bool Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) override;
  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;

  // Bar thickness: x for vertical segments, y for horizontal ones.
  Vec2 lineWidth;
  std::vector<Vec2> points;  // relative to the widget's position
  TrSprite segmentSprite;
  float segmentColor[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  // Multiplied into the segment alpha when drawing; code fades the line with it.
  float alphaFactor = 1.0f;
};

}  // namespace ui
