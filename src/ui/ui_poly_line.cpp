/*
 * Draws a chain of axis-aligned bars through points offset by the widget's position. Load reads
 * the points, thickness, picture, colour and additive flag. Render sets one sprite to each
 * segment's bar in turn and draws it.
 */
#include "ui/ui_poly_line.h"

#include "core/screen_metrics.h"
#include "graphics/quad_builder.h"
#include "script/script_runtime.h"
#include "ui/ui_manager.h"

namespace ui {

UIPolyLine::UIPolyLine(UIWidget* parentWidget, const std::string& widgetName)
    : UIWidget(parentWidget, widgetName),
      lineWidth(ScreenMetrics.invWidth, ScreenMetrics.invHeight) {
  typeId = kTypePolyLine;
}

bool UIPolyLine::Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) {
  UIWidget::Init(widgetName, pos, sz);
  return true;
}

bool UIPolyLine::Load(const LuaPlus::LuaObject& table) {
  if (!UIWidget::Load(table)) return false;
  lineWidth =
      script::ReadVec2(table, "LineWidth", Vec2(ScreenMetrics.invWidth, ScreenMetrics.invHeight));
  const LuaPlus::LuaObject list = script::GetField(table, "Points");
  // Fewer than two points are ignored. Points are appended to any already held, with (0, 0) as the
  // fallback for an entry.
  if (list.IsTable() && list.GetLength() >= 2) {
    for (int i = 1; i <= list.GetLength(); ++i) {
      points.push_back(script::ObjectToVec2(list.RawGetByIndex(i), Vec2(0.0f, 0.0f)));
    }
  }
  const std::string image = script::ReadString(table, "SegmentImage", std::string());
  if (!image.empty()) segmentSprite.LoadImage(image);
  const math::Vec4 c = script::ReadColor(table, "SegmentColor", math::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
  segmentColor[0] = c.x;
  segmentColor[1] = c.y;
  segmentColor[2] = c.z;
  segmentColor[3] = c.w;
  segmentSprite.additive = script::ReadBool(table, "SegmentAdditive", false);
  // The sprite always spans the whole image.
  segmentSprite.uv1 = Vec2(0.0f, 0.0f);
  segmentSprite.uv2 = Vec2(1.0f, 1.0f);
  return true;
}

bool UIPolyLine::Tick(float dt) {
  UIWidget::Tick(dt);
  return true;
}

bool UIPolyLine::Render(bool force) {
  // The base render runs before the visibility checks; force skips both the Visible and the drag
  // test.
  UIWidget::Render(force);
  if (!force) {
    if (!Visible) return false;
    if (manager && manager->GetDragWidget() == this) return false;
  }
  segmentSprite.enabled = true;
  // alphaFactor scales only the alpha.
  segmentSprite.SetColor(PackColorARGB(segmentColor[0], segmentColor[1], segmentColor[2],
                                       segmentColor[3] * alphaFactor));
  const Vec2 half = lineWidth * 0.5f;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec2 a = points[i] + position;
    const Vec2 b = points[i + 1] + position;
    Vec2 min;
    Vec2 max;
    // A vertical bar uses half.x for thickness and half.y to extend the ends. Example: a (0.1,
    // 0.2), b (0.1, 0.5) and half (0.005, 0.01) give min (0.095, 0.19) and max (0.105, 0.51).
    if (a.x == b.x && a.y != b.y) {
      min = (a.y < b.y ? a : b) - half;
      max = (a.y < b.y ? b : a) + half;
    } else if (a.y == b.y && a.x != b.x) {
      min = (a.x < b.x ? a : b) - half;
      max = (a.x < b.x ? b : a) + half;
    } else {
      continue;  // diagonal or empty: not a bar
    }
    segmentSprite.SetCorners(min, max);
    segmentSprite.Render();
  }
  // Returns true even when no segment was drawn.
  return true;
}

}  // namespace ui
