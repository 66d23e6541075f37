#include "ui/ui_graph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "panel_table_fixture.h"

namespace {

using ui::UIGraph;

std::vector<int32_t>& GraphEvents() {
  static std::vector<int32_t> events;
  return events;
}
void GraphEventSeen(int32_t id, ui::UIWidget*) {
  GraphEvents().push_back(id);
}

class GraphTest : public PanelTableTest {
 protected:
  void SetUp() override {
    PanelTableTest::SetUp();
    GraphEvents().clear();
    for (const char* name : {"fill.png", "point.png", "column.png", "level.png", "mark.png"}) {
      gfx_.AddImage(name, 8, 8);
    }
  }
  std::unique_ptr<UIGraph> Make(const std::string& keys) {
    auto graph = Build<UIGraph>(
        "{ Type = 'graph', Name = 'G', Pos = {0.1, 0.1}, "
        "Size = {0.5, 0.4}, " +
        keys + " }");
    if (graph) {
      for (int32_t id : {ui::kEventGraphRisen, ui::kEventGraphDropped}) {
        ui::EventDelegate d;
        d.BindFunction(&GraphEventSeen);
        graph->SetEventDelegate(id, d);
      }
    }
    return graph;
  }
  size_t Drawn(const std::string& name) const {
    const auto names = DrawnNames();
    return static_cast<size_t>(std::count(names.begin(), names.end(), name));
  }
};

TEST_F(GraphTest, ANodesTableOfOneEntryKeepsTheTwoZeroNodes) {
  auto graph = Make("Nodes = {7}");
  ASSERT_NE(nullptr, graph);
  EXPECT_EQ((std::vector<float>{0.0f, 0.0f}), graph->nodes);
  auto other = Make("Nodes = {1, 'x', 3}");
  EXPECT_EQ((std::vector<float>{1.0f, 0.0f, 3.0f}), other->nodes);
}

// The chart is drawn on the screen, so a graph inside a panel draws inside its own rectangle.
TEST_F(GraphTest, AGraphInsideAPanelLaysItsChartOverItsOwnRectangle) {
  auto panel = Build(
      "{ Name = 'P', Pos = {0.2, 0.3}, Size = {0.6, 0.6}, Children = { { Type = 'graph', "
      "Name = 'G', Pos = {0.1, 0.1}, Size = {0.4, 0.2}, TLOffset = {0.01, 0.02}, "
      "Nodes = {0, 10} } } }");
  ASSERT_NE(nullptr, panel);
  auto* graph = dynamic_cast<UIGraph*>(panel->FindByName("G"));
  ASSERT_NE(nullptr, graph);
  EXPECT_FLOAT_EQ(0.31f, graph->areaOrigin.x);
  EXPECT_FLOAT_EQ(0.42f, graph->areaOrigin.y);
  // At height 0 both nodes lie on the zero line, the bottom of the graph's rectangle.
  EXPECT_FLOAT_EQ(0.6f, graph->display[0]);
}

TEST_F(GraphTest, RiseAcceleratesToTheValuesOnceAndDropFallsBackToTheZeroLine) {
  auto graph = Make("Nodes = {10, 20, 30, 40, 50}");
  ASSERT_NE(nullptr, graph);
  EXPECT_EQ(UIGraph::kDropped, graph->state);
  // Zero line at the bottom of the area; every node on it at height 0.
  for (float y : graph->display) EXPECT_FLOAT_EQ(0.5f, y);

  graph->Rise();
  int ticks = 0;
  while (graph->state == UIGraph::kRising && ticks < 100) {
    graph->Tick(0.1f);
    ++ticks;
  }
  EXPECT_EQ(8, ticks);  // under a second at speed 1 gaining 1 per second
  EXPECT_EQ(UIGraph::kRisen, graph->state);
  EXPECT_FLOAT_EQ(1.0f, graph->height);
  EXPECT_FLOAT_EQ(0.5f, graph->display[0]);  // the minimum at the bottom of the range
  EXPECT_FLOAT_EQ(0.1f, graph->display[4]);  // the maximum at the top
  EXPECT_FLOAT_EQ(0.3f, graph->display[2]);
  graph->Tick(0.1f);
  EXPECT_EQ((std::vector<int32_t>{ui::kEventGraphRisen}), GraphEvents());

  graph->Drop();
  for (int i = 0; i < 100 && graph->state == UIGraph::kDropping; ++i) graph->Tick(0.1f);
  EXPECT_EQ(UIGraph::kDropped, graph->state);
  for (float y : graph->display) EXPECT_FLOAT_EQ(0.5f, y);
  EXPECT_EQ((std::vector<int32_t>{ui::kEventGraphRisen, ui::kEventGraphDropped}), GraphEvents());
}

TEST_F(GraphTest, EqualNodesSpanOneAndZeroHeightLowersTheZeroLine) {
  auto graph = Make("Nodes = {5, 5, 5}, ZeroHeight = 0.1");
  ASSERT_NE(nullptr, graph);
  // Area 0.4 high less the 0.1 band; the zero line at the bottom of the band.
  EXPECT_FLOAT_EQ(0.3f, graph->areaSize.y);
  EXPECT_FLOAT_EQ(0.5f, graph->display[1]);
  graph->Rise();
  for (int i = 0; i < 20; ++i) graph->Tick(0.1f);
  EXPECT_FLOAT_EQ(5.0f, graph->Range.x);
  EXPECT_FLOAT_EQ(5.0f, graph->Range.y);
  for (float y : graph->display) EXPECT_FLOAT_EQ(0.4f, y);
}

TEST_F(GraphTest, ColumnsStandAtTheEndsOnlyAndNeedHeight) {
  auto graph = Make(
      "Nodes = {1, 2, 3, 4, 5}, GraphFillImage = 'fill.png', GraphColumnImage = 'column.png', "
      "GraphLevelImage = 'level.png', GraphMarkImage = 'mark.png'");
  ASSERT_NE(nullptr, graph);
  graph->levels.push_back(UIGraph::Level{3.0f});
  graph->marks.push_back(UIGraph::Mark{2});
  graph->marks.push_back(UIGraph::Mark{9});  // outside the nodes: skipped
  graph->UpdateDisplay();

  // Height 0: the fill quads are flat and nothing else is drawn.
  ASSERT_TRUE(graph->Render(false));
  EXPECT_EQ(4u, Drawn("fill.png"));
  EXPECT_EQ(0u, Drawn("column.png"));
  EXPECT_EQ(0u, Drawn("level.png"));
  for (const auto& d : gfx_.draws) {
    if (d.texture && d.texture->name == "mark.png") {
      EXPECT_EQ(0u, d.vertices[0].color >> 24);
    }
  }
  const auto& flat = gfx_.draws.at(0).vertices;
  EXPECT_FLOAT_EQ(flat[0].y, flat[1].y);

  graph->Rise();
  for (int i = 0; i < 20; ++i) graph->Tick(0.1f);
  gfx_.draws.clear();
  graph->Render(false);
  EXPECT_EQ(2u, Drawn("column.png"));  // every 1000th node: only the first and the last
  EXPECT_EQ(1u, Drawn("level.png"));
  EXPECT_EQ(1u, Drawn("mark.png"));
  // The first column: one pixel wide, from the node down to the bottom of the chart.
  for (const auto& d : gfx_.draws) {
    if (!d.texture || d.texture->name != "column.png") continue;
    EXPECT_FLOAT_EQ(1.0f, d.vertices[2].x - d.vertices[1].x);
    EXPECT_FLOAT_EQ(0.5f * 500.0f - 0.5f, d.vertices[0].y);
    break;
  }
}

TEST_F(GraphTest, ThePointsRunAboutOnePerPixelAndACloneHasNoChart) {
  auto graph = Make("Nodes = {0, 1}, Size = {0.1, 0.4}, GraphPointImage = 'point.png'");
  ASSERT_NE(nullptr, graph);
  graph->Render(false);
  // One segment 100 pixels wide and flat at height 0: 102 points.
  EXPECT_EQ(102u, Drawn("point.png"));

  std::unique_ptr<ui::UIWidget> copy(graph->Clone());
  EXPECT_EQ(nullptr, dynamic_cast<UIGraph*>(copy.get()));
}

}  // namespace
