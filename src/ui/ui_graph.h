// A line chart of a list of values inside the widget's rectangle: an area fill under the
// line, the line as a dense row of point pictures, columns at regular nodes, horizontal
// level lines and marks on chosen nodes. The chart rises from its zero line to the values
// and drops back with an accelerating motion, raising "graph_risen" and "graph_dropped".
#pragma once

#include <cstdint>
#include <vector>

#include "ui/ui_transformed_sprite.h"
#include "ui/ui_widget.h"

namespace ui {

class UIGraph : public UIWidget {
 public:
  static constexpr int32_t kRising = 0;
  static constexpr int32_t kDropping = 1;
  static constexpr int32_t kRisen = 2;
  static constexpr int32_t kDropped = 3;

  struct Level {
    float value = 0.0f;
    float screenY = 0.0f;  // computed by UpdateDisplay
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool additive = false;
  };
  struct Mark {
    int32_t node = 0;
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    bool additive = false;
  };

  UIGraph(UIWidget* parentWidget, const std::string& widgetName);

  bool Init(const std::string& widgetName, const Vec2& pos, const Vec2& sz) override;
  bool Load(const LuaPlus::LuaObject& table) override;
  bool Tick(float dt) override;
  bool Render(bool force) override;

  // The chart area from the position relative to the parent, the insets and ZeroHeight.
  void Layout();
  // The screen y of every node and level at the current height.
  void UpdateDisplay();
  // Start a rise or a drop from the present height at HeightSpeed.
  void Rise();
  void Drop();

  float HeightSpeed = 1.0f;
  float HeightAxeleration = 1.0f;
  bool RangeAuto = true;
  Vec2 Range{0.0f, 100.0f};
  Vec2 TLOffset{0.0f, 0.0f};
  Vec2 BROffset{0.0f, 0.0f};
  std::vector<float> nodes{0.0f, 0.0f};
  float ZeroHeight = 0.0f;
  Vec2 GraphPointSize;
  float GraphColumnWidth;
  float GraphColumnColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  int32_t GraphColumnEvery = 1000;
  float GraphLevelHeight;
  float GraphLevelYShift = 0.0f;
  Vec2 GraphMarkSize;
  TrSprite fillSprite;
  TrSprite pointSprite;
  TrSprite columnSprite;
  TrSprite levelSprite;
  TrSprite markSprite;
  Vec2 areaOrigin{0.0f, 0.0f};
  Vec2 areaSize{0.0f, 0.0f};
  bool areaValid = false;
  std::vector<float> display{0.0f, 0.0f};
  float height = 0.0f;
  float speed = 1.0f;
  int32_t state = kDropped;
  std::vector<Level> levels;
  std::vector<Mark> marks;
};

}  // namespace ui
