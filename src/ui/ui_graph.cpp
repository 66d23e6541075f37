/*
 * Draws a chart in five passes over an area that Layout derives: fill, columns, levels, line
 * points and marks. The screen heights of the nodes are cached in display by UpdateDisplay. Load
 * ends by running Layout and UpdateDisplay, so both must run again after the nodes, range or
 * geometry change. Rise and Drop only set the state. Tick then moves height between 0 and 1,
 * refreshes display while it moves, and Render only reads the cached values.
 */
#include "ui/ui_graph.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/screen_metrics.h"
#include "graphics/quad_builder.h"
#include "script/script_runtime.h"
#include "ui/ui_manager.h"

namespace ui {

namespace {

// The picture, colour and additive keys of one chart sprite.
void GraphLoadSpriteKeys(const LuaPlus::LuaObject& table, const char* prefix, TrSprite& sprite,
                         bool withColorAndAdditive) {
  // Every key is the prefix plus a fixed suffix, so "GraphFill" reads "GraphFillImage",
  // "GraphFillColor" and "GraphFillAdditive". An empty or missing image name leaves the sprite's
  // picture as it was.
  const std::string base(prefix);
  const std::string image = script::ReadString(table, base + "Image", std::string());
  if (!image.empty()) sprite.LoadImage(image);
  if (!withColorAndAdditive) return;
  const math::Vec4 c = script::ReadColor(table, base + "Color", math::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
  sprite.SetColor(PackColorARGB(c.x, c.y, c.z, c.w));
  sprite.additive = script::ReadBool(table, base + "Additive", false);
}

}  // namespace

UIGraph::UIGraph(UIWidget* parentWidget, const std::string& widgetName)
    : UIWidget(parentWidget, widgetName),
      GraphPointSize(4.0f * ScreenMetrics.invWidth, 4.0f * ScreenMetrics.invHeight),
      GraphColumnWidth(ScreenMetrics.invWidth),
      GraphLevelHeight(ScreenMetrics.invHeight),
      GraphMarkSize(8.0f * ScreenMetrics.invWidth, 8.0f * ScreenMetrics.invHeight) {
  typeId = kTypeGraph;
  speed = HeightSpeed;
}

bool UIGraph::Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) {
  UIWidget::Init(widgetName, pos, sz);
  return true;
}

bool UIGraph::Load(const LuaPlus::LuaObject& table) {
  using script::ReadBool;
  using script::ReadFloat;
  using script::ReadVec2;
  if (!UIWidget::Load(table)) return false;
  HeightSpeed = ReadFloat(table, "HeightSpeed", 1.0f);
  speed = HeightSpeed;
  HeightAxeleration = ReadFloat(table, "HeightAxeleration", 1.0f);
  TLOffset = ReadVec2(table, "TLOffset", Vec2(0.0f, 0.0f));
  BROffset = ReadVec2(table, "BROffset", Vec2(0.0f, 0.0f));
  RangeAuto = ReadBool(table, "RangeAuto", true);
  Range = ReadVec2(table, "Range", Vec2(0.0f, 100.0f));
  const LuaPlus::LuaObject list = script::GetField(table, "Nodes");
  // Nodes replaces the values only when it is a table of at least two entries. Lua indexes from 1,
  // hence i + 1.
  if (list.IsTable() && list.GetLength() > 1) {
    const int count = list.GetLength();
    nodes.assign(static_cast<size_t>(count), 0.0f);
    for (int i = 0; i < count; ++i) {
      nodes[static_cast<size_t>(i)] = script::ObjectToFloat(list.RawGetByIndex(i + 1), 0.0f);
    }
  }
  ZeroHeight = ReadFloat(table, "ZeroHeight", 0.0f);
  GraphLoadSpriteKeys(table, "GraphFill", fillSprite, true);
  GraphLoadSpriteKeys(table, "GraphPoint", pointSprite, true);
  GraphPointSize = ReadVec2(table, "GraphPointSize",
                            Vec2(4.0f * ScreenMetrics.invWidth, 4.0f * ScreenMetrics.invHeight));
  GraphLoadSpriteKeys(table, "GraphColumn", columnSprite, false);
  const math::Vec4 column =
      script::ReadColor(table, "GraphColumnColor", math::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
  GraphColumnColor[0] = column.x;
  GraphColumnColor[1] = column.y;
  GraphColumnColor[2] = column.z;
  GraphColumnColor[3] = column.w;
  GraphColumnWidth = ReadFloat(table, "GraphColumnWidth", ScreenMetrics.invWidth);
  GraphColumnEvery = script::ReadInt(table, "GraphColumnEvery", 1000);
  columnSprite.additive = ReadBool(table, "GraphColumnAdditive", false);
  GraphLoadSpriteKeys(table, "GraphLevel", levelSprite, false);
  GraphLevelHeight = ReadFloat(table, "GraphLevelHeight", ScreenMetrics.invHeight);
  GraphLevelYShift = ReadFloat(table, "GraphLevelYShift", 0.0f);
  GraphLoadSpriteKeys(table, "GraphMark", markSprite, false);
  GraphMarkSize = ReadVec2(table, "GraphMarkSize",
                           Vec2(8.0f * ScreenMetrics.invWidth, 8.0f * ScreenMetrics.invHeight));
  Layout();
  UpdateDisplay();
  return true;
}

void UIGraph::Layout() {
  // The chart is drawn in screen fractions: a graph inside a panel starts at its own place.
  areaOrigin = position + TLOffset;
  // Example: size.y 0.5 with 0.05 insets at top and bottom and ZeroHeight 0.1 gives areaSize.y
  // 0.3, with the zero-line strip below it. The area is valid because 0.3 - 0.1 is above 0.
  areaSize = size - TLOffset - BROffset;
  areaSize.y -= ZeroHeight;
  areaValid = areaSize.x > 0.0f && (areaSize.y - ZeroHeight) > 0.0f;
}

void UIGraph::UpdateDisplay() {
  if (!areaValid || nodes.size() < 2) return;
  display.resize(nodes.size(), 0.0f);
  if (RangeAuto) {
    const auto [lo, hi] = std::minmax_element(nodes.begin(), nodes.end());
    Range = Vec2(*lo, *hi);
  }
  // A flat set of values or a reversed range gives a span of at most 0, which is replaced by 1 so
  // the division below stays finite.
  float span = Range.y - Range.x;
  if (span <= 0.0f) span = 1.0f;
  const float zeroY = areaOrigin.y + areaSize.y + ZeroHeight;
  for (size_t i = 0; i < nodes.size(); ++i) {
    // Range.x maps to the bottom of the area and Range.y to its top, and height blends from the
    // zero line to that place. Example: area y 0.1, area height 0.3 and ZeroHeight 0.1 give zeroY
    // 0.5. Node 50 in 0..100 then has top 0.25 and is drawn at 0.375 when height is 0.5.
    const float top = areaOrigin.y + areaSize.y * (1.0f - (nodes[i] - Range.x) / span);
    display[i] = (1.0f - height) * zeroY + height * top;
  }
  for (Level& level : levels) {
    level.screenY = areaOrigin.y + areaSize.y * (1.0f - (level.value - Range.x) / span);
  }
}

// height is kept, so a rise started midway continues from there; only the speed restarts.
void UIGraph::Rise() {
  state = kRising;
  speed = HeightSpeed;
}

void UIGraph::Drop() {
  state = kDropping;
  speed = HeightSpeed;
}

bool UIGraph::Tick(float dt) {
  UIWidget::Tick(dt);
  if (state == kRising) {
    // speed grows before the move, so with HeightSpeed and HeightAxeleration both 1 and dt 0.1 the
    // first step gives speed 1.1 and height 0.11.
    if (height < 1.0f) {
      speed += dt * HeightAxeleration;
      height += speed * dt;
    }
    // The state change makes the event fire once. A rise started at full height fires it on the
    // next tick.
    if (height >= 1.0f) {
      height = 1.0f;
      state = kRisen;
      FireEvent(kEventGraphRisen);
    }
    // display is refreshed on every moving tick, the final one included, so Render sees the
    // clamped height.
    UpdateDisplay();
  } else if (state == kDropping) {
    if (height > 0.0f) {
      speed += dt * HeightAxeleration;
      height -= speed * dt;
    }
    if (height <= 0.0f) {
      height = 0.0f;
      state = kDropped;
      FireEvent(kEventGraphDropped);
    }
    UpdateDisplay();
  }
  return true;
}

bool UIGraph::Render(bool force) {
  UIWidget::Render(force);
  if (!force) {
    if (!Visible) return false;
    if (manager && manager->GetDragWidget() == this) return false;
  }
  // A chart with an invalid area or fewer than two cached heights draws nothing but still reports
  // true.
  if (!areaValid || display.size() < 2) return true;
  const size_t n = display.size();
  const float x0 = areaOrigin.x;
  // Dividing by n - 1 gaps puts the first node on the left edge and the last on the right. bottom
  // equals the zeroY used by UpdateDisplay.
  const float step = areaSize.x / static_cast<float>(n - 1);
  const float bottom = areaOrigin.y + ZeroHeight + areaSize.y;
  auto nodeX = [&](size_t i) { return x0 + static_cast<float>(i) * step; };

  if (fillSprite.HasImage()) {
    for (size_t i = 0; i + 1 < n; ++i) {
      fillSprite.corners[TrSprite::kTopLeft] = Vec2(nodeX(i), display[i]);
      fillSprite.corners[TrSprite::kTopRight] = Vec2(nodeX(i + 1), display[i + 1]);
      fillSprite.corners[TrSprite::kBottomRight] = Vec2(nodeX(i + 1), bottom);
      fillSprite.corners[TrSprite::kBottomLeft] = Vec2(nodeX(i), bottom);
      fillSprite.RenderPerspective(areaSize.y);
    }
  }
  if (columnSprite.HasImage() && height > 0.0f) {
    columnSprite.SetColor(PackColorARGB(GraphColumnColor[0], GraphColumnColor[1],
                                        GraphColumnColor[2], GraphColumnColor[3] * height));
    for (size_t i = 0; i < n; ++i) {
      // The first and last nodes always get a column, plus every GraphColumnEvery-th node; 0
      // leaves only the ends. Example: 7 nodes with 3 draw at 0, 3 and 6.
      const bool every = GraphColumnEvery != 0 && static_cast<int64_t>(i) % GraphColumnEvery == 0;
      if (i != 0 && i != n - 1 && !every) continue;
      columnSprite.SetRect(Vec2(nodeX(i) - GraphColumnWidth * 0.5f, display[i]),
                           Vec2(GraphColumnWidth, bottom - display[i]));
      columnSprite.Render();
    }
  }
  if (!levels.empty() && levelSprite.HasImage() && height > 0.0f) {
    for (const Level& level : levels) {
      levelSprite.SetColor(PackColorARGB(level.r, level.g, level.b, level.a * height));
      levelSprite.SetRect(Vec2(x0, level.screenY), Vec2(areaSize.x, GraphLevelHeight));
      // The shift moves all four corners after the rectangle is set, so it offsets the line
      // without changing its height.
      for (Vec2& corner : levelSprite.corners) corner.y += GraphLevelYShift;
      levelSprite.additive = level.additive;
      levelSprite.Render();
    }
  }
  if (pointSprite.HasImage()) {
    const float w = static_cast<float>(ScreenMetrics.width);
    const float h = static_cast<float>(ScreenMetrics.height);
    for (size_t i = 0; i + 1 < n; ++i) {
      const int across = static_cast<int>(step * w) + 2;
      const int down = static_cast<int>(std::fabs(display[i + 1] - display[i]) * h) + 2;
      // The sample count covers the segment's longer side in pixels, plus 2. Example: a step of
      // 0.125 on a 1920-wide screen gives 242 across, and a 0.25 rise on a 1080-high screen gives
      // 272 down, so 272 points are drawn.
      const int k = std::max(2, std::max(across, down));
      for (int j = 0; j < k; ++j) {
        const float t = static_cast<float>(j) / static_cast<float>(k);
        const Vec2 centre((1.0f - t) * nodeX(i) + t * nodeX(i + 1) - 0.5f / w,
                          (1.0f - t) * display[i] + t * display[i + 1] - 0.5f / h);
        pointSprite.SetCentred(centre, GraphPointSize);
        pointSprite.Render();
      }
    }
  }
  if (!marks.empty() && markSprite.HasImage()) {
    for (const Mark& mark : marks) {
      // Marks naming a node outside the chart are skipped.
      if (mark.node < 0 || static_cast<size_t>(mark.node) >= n) continue;
      const size_t i = static_cast<size_t>(mark.node);
      markSprite.SetColor(PackColorARGB(mark.r, mark.g, mark.b, mark.a * height));
      markSprite.additive = mark.additive;
      markSprite.SetCentred(Vec2(nodeX(i), display[i]), GraphMarkSize * 0.5f);
      markSprite.Render();
    }
  }
  return true;
}

}  // namespace ui
