#include "vfx/vert_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"

namespace {

using vfx::VFXSwirlGrid;
using vfx::VFXVertGrid;

struct VertGridDraw {
  std::vector<ScreenVertex> vertices;
  std::vector<uint16_t> indices;
  uint32_t kind = 0;
};

class VertGridGraphics : public graphics_test::FakeGraphics {
 public:
  void DrawIndexedArray(const ScreenVertex* v, uint32_t vertexCount, const uint16_t* i,
                        uint32_t indexCount, uint32_t kind) override {
    indexedDraws.push_back({std::vector<ScreenVertex>(v, v + vertexCount),
                            std::vector<uint16_t>(i, i + indexCount), kind});
  }
  std::vector<VertGridDraw> indexedDraws;
};

int MovedInnerVertices(const VFXVertGrid& grid) {
  int moved = 0;
  const uint32_t n = grid.GetColumns() * grid.GetRows();
  for (uint32_t i = 0; i < n; ++i) {
    const auto& v = grid.GetVertices()[i];
    if (std::fabs(v.position.x - v.rest.x) + std::fabs(v.position.y - v.rest.y) > 1e-6f) ++moved;
  }
  return moved;
}

TEST(VertGridTest, SetGridSizeBuildsVerticesAtRest) {
  VFXVertGrid grid(nullptr);
  grid.SetGridSize(0, 10);
  EXPECT_EQ(grid.GetVertices(), nullptr);
  grid.SetGridSize(50, 50);
  ASSERT_EQ(grid.GetColumns(), 51u);
  ASSERT_EQ(grid.GetRows(), 51u);
  grid.SetGridSize(10, 0);
  EXPECT_EQ(grid.GetColumns(), 51u);
  grid.SetGridSize(4, 2);
  const auto& v = grid.GetVertices()[1 * 5 + 3];  // row 1, column 3
  EXPECT_FLOAT_EQ(v.rest.x, 0.75f);
  EXPECT_FLOAT_EQ(v.rest.y, 0.5f);
  EXPECT_FLOAT_EQ(v.uv.x, 0.75f);
  EXPECT_FLOAT_EQ(v.position.y, 0.5f);
  EXPECT_FLOAT_EQ(v.color[3], 1.0f);
}

// Only inner vertices move, and only on grids of more than three vertices a side; the
// centre vertex turns by the whole angle, the border stays.
TEST(VertGridTest, SwirlTurnsInnerVerticesWithProgress) {
  VFXSwirlGrid small(nullptr);
  small.SetGridSize(2, 2);
  small.Update(0.5f);
  EXPECT_EQ(MovedInnerVertices(small), 0);

  VFXSwirlGrid grid(nullptr);
  grid.SetGridSize(3, 3);
  grid.Update(0.0f);
  EXPECT_EQ(MovedInnerVertices(grid), 0);  // no progress yet
  grid.Update(0.5f);
  EXPECT_FLOAT_EQ(grid.countdown.remaining, 0.5f);
  EXPECT_EQ(MovedInnerVertices(grid), 4);
  // Inner vertex (1, 1): d = (-1/6, -1/6), w = 1 - |d| / 0.5, angle = w x 180 x 0.5 degrees.
  const auto& v = grid.GetVertices()[1 * 4 + 1];
  const float dx = 1.0f / 3.0f - 0.5f;
  const float w = (0.5f - std::sqrt(2.0f * dx * dx)) / 0.5f;
  const float a = w * 90.0f * 3.14159265f / 180.0f;
  EXPECT_NEAR(v.position.x, 0.5f + dx * std::cos(a) - dx * std::sin(a), 1e-5f);
  EXPECT_NEAR(v.position.y, 0.5f + dx * std::sin(a) + dx * std::cos(a), 1e-5f);

  grid.reversed = true;  // progress 0.5 either way; at the end reversed means rest
  grid.Update(0.5f);
  EXPECT_EQ(MovedInnerVertices(grid), 0);
}

TEST(VertGridTest, RenderMapsVerticesColoursAndTextureRange) {
  VertGridGraphics gfx;
  SetScreenMetrics(800, 600);
  VFXVertGrid grid(nullptr);
  grid.Render(Vec2(0.0f, 0.0f), 1.0f);  // no vertices: nothing
  EXPECT_TRUE(gfx.indexedDraws.empty());

  grid.SetGridSize(2, 1);
  grid.color[0] = 0.5f;
  grid.Draw(nullptr, Vec2(0.0f, 0.0f), Vec2(0.5f, 0.25f));
  grid.Render(Vec2(0.1f, 0.0f), 0.5f);
  ASSERT_EQ(gfx.indexedDraws.size(), 1u);
  const VertGridDraw& d = gfx.indexedDraws[0];
  EXPECT_EQ(d.kind, static_cast<uint32_t>(GPT_TRIANGLELIST));
  ASSERT_EQ(d.vertices.size(), 6u);
  EXPECT_EQ(d.indices, (std::vector<uint16_t>{0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4}));
  const ScreenVertex& last = d.vertices[5];  // column 2, row 1
  EXPECT_FLOAT_EQ(last.x, 880.0f);           // (0.1 + 1) x 800
  EXPECT_FLOAT_EQ(last.y, 600.0f);
  EXPECT_FLOAT_EQ(last.u, 0.5f);
  EXPECT_FLOAT_EQ(last.v, 0.25f);
  EXPECT_EQ(last.color, 0x7F7FFFFFu);
  SetScreenMetrics(800, 600);
}

// However far the swirl turns them, the swirl grid's triangles keep one winding.
TEST(VertGridTest, SwirlKeepsOneWinding) {
  VertGridGraphics gfx;
  VFXSwirlGrid grid(nullptr);
  grid.SetGridSize(30, 30);
  grid.maxAngle = 540.0f;
  grid.Update(0.7f);
  grid.Draw(nullptr, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
  grid.Render(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(gfx.indexedDraws.size(), 1u);
  const VertGridDraw& d = gfx.indexedDraws[0];
  ASSERT_EQ(d.indices.size(), 30u * 30u * 6u);
  int positive = 0;
  for (size_t i = 0; i < d.indices.size(); i += 3) {
    const ScreenVertex& a = d.vertices[d.indices[i]];
    const ScreenVertex& b = d.vertices[d.indices[i + 1]];
    const ScreenVertex& c = d.vertices[d.indices[i + 2]];
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) > 0.0f) ++positive;
  }
  EXPECT_EQ(positive, 0);
}

}  // namespace
