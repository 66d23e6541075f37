#include "vfx/vert_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/screen_metrics.h"
#include "graphics/debug_draw.h"
#include "graphics/fake_graphics.h"
#include "graphics/graphics_fixture.h"

namespace {

using vfx::AlphaZone;
using vfx::VFXAlphaGrid;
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
  grid.color[3] = 0.5f;
  grid.position = Vec2(0.2f, 0.1f);
  grid.size = Vec2(0.5f, 0.5f);
  grid.Draw(nullptr, Vec2(0.0f, 0.0f), Vec2(0.5f, 0.25f));
  grid.Render(Vec2(0.1f, 0.0f), 2.0f);
  ASSERT_EQ(gfx.indexedDraws.size(), 1u);
  const VertGridDraw& d = gfx.indexedDraws[0];
  EXPECT_EQ(d.kind, static_cast<uint32_t>(GPT_TRIANGLELIST));
  ASSERT_EQ(d.vertices.size(), 6u);
  EXPECT_EQ(d.indices, (std::vector<uint16_t>{0, 1, 4, 0, 4, 3, 1, 2, 5, 1, 5, 4}));
  const ScreenVertex& last = d.vertices[5];  // column 2, row 1
  EXPECT_FLOAT_EQ(last.x, 960.0f);           // (0.2 + 0.5 - 0.1) x 2 x 800
  EXPECT_FLOAT_EQ(last.y, 720.0f);           // (0.1 + 0.5) x 2 x 600
  EXPECT_FLOAT_EQ(last.u, 0.5f);
  EXPECT_FLOAT_EQ(last.v, 0.25f);
  EXPECT_EQ(last.color, 0x7F7FFFFFu);
  SetScreenMetrics(800, 600);
}

// Larger grids than one draw of the scratch arrays can hold are refused, not drawn in part.
TEST(VertGridTest, ResizeRefusesGridsBeyondTheScratchArrays) {
  VFXVertGrid grid(nullptr);
  grid.Resize(140, 140);  // 141 x 141 = 19881 vertices, 117600 indices
  EXPECT_EQ(grid.GetColumns(), 141u);
  grid.Resize(200, 10);  // 201 x 11 = 2211 vertices but 12000 cells
  EXPECT_EQ(grid.GetColumns(), 201u);
  for (const auto& [across, down] : std::vector<std::pair<uint32_t, uint32_t>>{
           {141, 141}, {19999, 1}, {0xFFFFFFFFu, 0xFFFFFFFFu}, {0xFFFFFFFFu, 1}}) {
    grid.Resize(across, down);
    EXPECT_EQ(grid.GetColumns(), 201u) << across << " x " << down;
    EXPECT_EQ(grid.GetRows(), 11u);
  }
}

// Alphas of the vertices on row 0 of a 10 x 1 grid, one per column.
std::vector<float> RowAlphas(VFXAlphaGrid& grid) {
  grid.BindTarget(nullptr, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
  std::vector<float> alphas;
  for (uint32_t c = 0; c < grid.GetColumns(); ++c) alphas.push_back(grid.GetVertex(c, 0)->color[3]);
  return alphas;
}

class AlphaGridTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(1024, 768);
  }
};

// A zone of radius 0.2, falloff 0.5: cut out nearer than 0.1, a ramp to 0.2; distances down
// the screen count by the height-to-width ratio.
TEST_F(AlphaGridTest, ZoneFadesWithDistanceAndAspect) {
  VertGridGraphics gfx;
  VFXAlphaGrid grid(nullptr);
  grid.Resize(20, 20);  // vertices every 0.05
  ASSERT_NE(grid.AddZone(Vec2(0.5f, 0.5f), 0.2f, 0.5f), nullptr);
  grid.BindTarget(nullptr, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
  EXPECT_FALSE(grid.dirty);
  const struct {
    uint32_t column, row;
    float alpha;
  } cases[] = {
      {10, 10, 0.0f}, {12, 10, 0.0f}, {13, 10, 0.5f}, {14, 10, 1.0f},
      {16, 10, 1.0f}, {7, 10, 0.5f},  {10, 14, 0.5f},  // 0.2 below counts as 0.15
      {10, 12, 0.0f},                                  // 0.1 below counts as 0.075
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(grid.GetVertex(c.column, c.row)->color[3], c.alpha, 1e-4f)
        << c.column << ", " << c.row;
  }

  grid.inverted = true;
  grid.Invalidate();
  grid.BindTarget(nullptr, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
  EXPECT_NEAR(grid.GetVertex(10, 10)->color[3], 1.0f, 1e-6f);
  EXPECT_NEAR(grid.GetVertex(0, 0)->color[3], 0.0f, 1e-6f);
}

TEST_F(AlphaGridTest, ZonesMultiplyAndRecomputeOnlyWhenDirty) {
  VertGridGraphics gfx;
  VFXAlphaGrid grid(nullptr);
  grid.Resize(10, 1);  // row 0 at x = 0, 0.1, ..., 1
  EXPECT_EQ(grid.AddZone(Vec2(0.5f, 0.0f), 0.0000001f, 0.5f), nullptr);
  AlphaZone* left = grid.AddZone(Vec2(0.3f, 0.0f), 0.2f, 0.0f);
  AlphaZone* right = grid.AddZone(Vec2(0.7f, 0.0f), 0.4f, -3.0f);
  ASSERT_NE(left, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_FLOAT_EQ(right->falloff, 0.0f);
  // At x = 0.4: 0.1 / 0.2 from the left zone times 0.3 / 0.4 from the right one.
  EXPECT_NEAR(RowAlphas(grid)[4], 0.5f * 0.75f, 1e-5f);

  // Not dirty: a changed zone shows only after the grid is told.
  left->enabled = false;
  EXPECT_NEAR(RowAlphas(grid)[4], 0.375f, 1e-5f);
  grid.Invalidate();
  EXPECT_NEAR(RowAlphas(grid)[4], 0.75f, 1e-5f);

  AlphaZone stranger;
  grid.RemoveZone(&stranger, true);  // not the grid's: nothing
  EXPECT_FALSE(grid.dirty);
  grid.RemoveZone(right, true);
  EXPECT_TRUE(grid.dirty);
  EXPECT_EQ(grid.GetZones().size(), 1u);
  EXPECT_NEAR(RowAlphas(grid)[4], 1.0f, 1e-6f);
}

// A zone with a shape cuts out the vertices on its opaque pixels, sized by the zone's scale.
TEST_F(AlphaGridTest, ShapedZoneCutsOutOpaquePixels) {
  VertGridGraphics gfx;
  // 512 x 384 pixels: half the screen each way; only the left half is opaque.
  gfx.AddImage("shape.png", 512, 384, [](int x, int) { return x < 256; });
  VFXAlphaGrid grid(nullptr);
  grid.Resize(10, 10);
  AlphaZone* zone = grid.AddZone(Vec2(0.5f, 0.5f), 0.01f, 0.0f);
  ASSERT_NE(zone, nullptr);
  zone->shape.SetImage("shape.png", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  ASSERT_TRUE(zone->shape.HasImage());
  grid.BindTarget(nullptr, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
  EXPECT_FLOAT_EQ(grid.GetVertex(3, 5)->color[3], 0.0f);  // x 0.3: left half of the shape
  EXPECT_FLOAT_EQ(grid.GetVertex(6, 5)->color[3], 1.0f);  // right half: transparent
  EXPECT_FLOAT_EQ(grid.GetVertex(1, 5)->color[3], 1.0f);  // outside the shape
  zone->scale = 2.0f;
  grid.Invalidate();
  grid.BindTarget(nullptr, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
  EXPECT_FLOAT_EQ(grid.GetVertex(1, 5)->color[3], 0.0f);
}

TEST_F(AlphaGridTest, TestAlphaBlendsTheCellCorners) {
  VFXVertGrid grid(nullptr);
  EXPECT_FALSE(grid.TestAlpha(Vec2(0.5f, 0.5f), -1.0f));  // no vertices
  grid.Resize(2, 2);
  grid.position = Vec2(0.2f, 0.2f);
  grid.size = Vec2(0.4f, 0.4f);
  EXPECT_FALSE(grid.TestAlpha(Vec2(0.1f, 0.3f), -1.0f));  // outside the rectangle
  // All alphas 1: on a vertex the blend is 0.125 x (2 cx + 2 cy) = 0.25 for 2 x 2 cells.
  EXPECT_TRUE(grid.TestAlpha(Vec2(0.2f, 0.2f), 0.24f));
  EXPECT_FALSE(grid.TestAlpha(Vec2(0.2f, 0.2f), 0.26f));
  EXPECT_TRUE(grid.TestAlpha(Vec2(0.6f, 0.6f), 0.24f));  // the far corner stands alone
  for (uint32_t i = 0; i < 9; ++i) grid.GetVertices()[i].color[3] = 0.0f;
  EXPECT_FALSE(grid.TestAlpha(Vec2(0.35f, 0.45f), 0.0f));
  grid.size = Vec2(0.0f, 0.4f);
  EXPECT_FALSE(grid.TestAlpha(Vec2(0.2f, 0.3f), -1.0f));
}

TEST(VertGridTest, SpriteBindingAndDebugTicks) {
  VertGridGraphics gfx;
  gfx.AddImage("pic.png", 64, 64);
  ui::UISprite sprite;
  sprite.SetImage("pic.png", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  VFXVertGrid grid(nullptr);
  grid.SetFromSprite(&sprite, Vec2(0.25f, 0.0f), Vec2(0.75f, 1.0f));
  EXPECT_EQ(gfx.bound, sprite.image);
  EXPECT_FLOAT_EQ(grid.textureMin.x, 0.25f);
  grid.SetFromSprite(nullptr, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
  EXPECT_EQ(gfx.bound, nullptr);

  dd::DebugDraw::Instance().Clear();
  grid.Resize(1, 1);
  grid.DebugRender(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(dd::DebugDraw::Instance().GetLine2DCount(), 4u);
  dd::DebugDraw::Instance().Clear();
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
