/*
 * Checks the Graphics base class: its defaults, how SetBackBufferSize updates the ScreenMetrics
 * globals, the render-state sequence of additive blending, and how DrawScreenBorder covers the
 * letter-box margins with an attached ScreenBorder or with black bars. It also covers the global
 * instance, the scratch arrays, PrimitiveCount and DxErrorText. RecordingGraphics journals the
 * back-end calls the base class makes. ScriptedBorder answers Prepare with a fixed result, to
 * steer between the border and the bars.
 */
#include "graphics/graphics.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "doubles/null_graphics.h"
#include "graphics/dx_error_text.h"
#include "graphics/graphics_fixture.h"
#include "core/screen_metrics.h"

// Its own namespace: test files are compiled in batches.
namespace graphics_test {

namespace {

// A back end that records what the base class asks of it.
class RecordingGraphics : public NullGraphics {
 public:
  struct Draw {
    std::vector<ScreenVertex> vertices;
    uint32_t kind;
  };
  std::vector<std::pair<uint32_t, uint32_t>> renderStates;
  std::vector<std::string> calls;
  std::vector<Draw> draws;

  void SetRenderState(uint32_t id, uint32_t value) override {
    renderStates.emplace_back(id, value);
  }
  void SetTexture(uint32_t stage, Image* image) override {
    // Records the stage and whether an image was given, so the bar draw can be shown to unbind
    // texture stage 0.
    calls.push_back("SetTexture(" + std::to_string(stage) + (image ? ", image)" : ", none)"));
  }
  void DrawArray(const ScreenVertex* vertices, uint32_t count, uint32_t kind) override {
    calls.push_back("DrawArray");
    // Copies the count vertices, so the test can inspect them after the call returns.
    draws.push_back({std::vector<ScreenVertex>(vertices, vertices + count), kind});
  }
};

class ScriptedBorder : public ScreenBorder {
 public:
  explicit ScriptedBorder(bool prepared) : prepared_(prepared) {}
  // Records the four rectangles in left, right, top, bottom order and returns the preset answer. A
  // false answer makes Graphics draw its own bars.
  bool Prepare(const BorderRect& left, const BorderRect& right, const BorderRect& top,
               const BorderRect& bottom) override {
    ++prepares;
    rects = {left, right, top, bottom};
    return prepared_;
  }
  void Draw() override { ++drawn; }
  int prepares = 0;
  int drawn = 0;
  std::vector<BorderRect> rects;

 private:
  bool prepared_;
};

class GraphicsTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    // A 1024 x 768 game area, against which the bar positions below are measured.
    g_.SetBackBufferSize(1024, 768);
  }
  RecordingGraphics g_;
};

struct Rect {
  float x, y, w, h;
};

// The six vertices of a bar: (x, y), (x+w, y), (x+w, y+h), (x, y), (x+w, y+h), (x, y+h).
void ExpectBar(const ScreenVertex* v, Rect r) {
  const float xs[6] = {r.x, r.x + r.w, r.x + r.w, r.x, r.x + r.w, r.x};
  const float ys[6] = {r.y, r.y, r.y + r.h, r.y, r.y + r.h, r.y + r.h};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(v[i].x, xs[i]) << i;
    EXPECT_EQ(v[i].y, ys[i]) << i;
    EXPECT_EQ(v[i].z, 0.0f);
    EXPECT_EQ(v[i].rhw, 1.0f);
    EXPECT_EQ(v[i].color, 0xFF000000u);
    EXPECT_EQ(v[i].u, 0.0f);
    EXPECT_EQ(v[i].v, 0.0f);
  }
}

TEST_F(GraphicsTest, BaseStateAndBackBufferSize) {
  RecordingGraphics fresh;
  // Before any back-buffer size is set, the width is 0.
  EXPECT_EQ(fresh.GetWidth(), 0);
  EXPECT_EQ(fresh.GetGraphicsCardClass(), 3);
  EXPECT_FALSE(fresh.IsBilinear());
  EXPECT_TRUE(fresh.IsDeviceReady());
  EXPECT_EQ(fresh.GetDevice(), nullptr);
  EXPECT_EQ(fresh.GetGraphicsInfo(), "Unknown Graphics Info");
  EXPECT_EQ(fresh.GetSystemInfo(), "Unknown System Info");

  EXPECT_TRUE(fresh.SetBackBufferSize(640, 480));
  EXPECT_EQ(fresh.GetWidth(), 640);
  EXPECT_EQ(fresh.GetHeight(), 480);
  EXPECT_EQ(ScreenMetrics.width, 640u);
  // 480 / 640 is exactly 0.75, so exact equality holds.
  EXPECT_EQ(ScreenMetrics.heightOverWidth, 0.75f);
  fresh.SetBilinearFilter(true);
  EXPECT_TRUE(fresh.IsBilinear());

  int32_t x = 1, y = 1;
  fresh.SetViewportOffset(128, -4);
  fresh.GetViewportOffset(&x, &y);
  EXPECT_EQ(x, 128);
  EXPECT_EQ(y, -4);
}

TEST_F(GraphicsTest, AdditiveBlendSequence) {
  // Each call sets three render states in a fixed order: two for the alpha test and source factor,
  // then one destination factor.
  g_.SetAdditiveBlend(true);
  g_.SetAdditiveBlend(false);
  const std::vector<std::pair<uint32_t, uint32_t>> expected = {
      {1, 0}, {6, 7}, {7, 3},  // alpha test off, source alpha, one
      {1, 1}, {6, 7}, {7, 8},  // alpha test on, source alpha, inverse source alpha
  };
  EXPECT_EQ(g_.renderStates, expected);  // blending, reference and function untouched
}

TEST_F(GraphicsTest, ScreenBorderWithoutOffsetDrawsNothing) {
  ScriptedBorder border(true);
  g_.SetScreenBorder(&border);
  ScreenOffset = {0, 0};
  // A zero offset, and then a negative one, leaves no margin: the border is not prepared and
  // nothing is drawn.
  g_.DrawScreenBorder();
  ScreenOffset = {-3, 0};
  g_.DrawScreenBorder();
  EXPECT_EQ(border.prepares, 0);
  EXPECT_TRUE(g_.calls.empty());
}

TEST_F(GraphicsTest, ScreenBorderBars) {
  ScreenOffset = {128, 0};
  g_.DrawScreenBorder();
  ASSERT_EQ(g_.draws.size(), 1u);
  EXPECT_EQ(g_.calls, (std::vector<std::string>{"SetTexture(0, none)", "DrawArray"}));
  ASSERT_EQ(g_.draws[0].vertices.size(), 12u);
  EXPECT_EQ(g_.draws[0].kind, GPT_TRIANGLELIST);
  // The left bar fills x 0 to 128 and the right bar starts at 128 + 1024 = 1152. Both are as tall
  // as the 768-pixel game area.
  ExpectBar(&g_.draws[0].vertices[0], {0, 0, 128, 768});
  ExpectBar(&g_.draws[0].vertices[6], {1152, 0, 128, 768});

  ScreenOffset = {128, 16};
  g_.DrawScreenBorder();
  ASSERT_EQ(g_.draws.size(), 2u);
  const auto& v = g_.draws[1].vertices;
  ASSERT_EQ(v.size(), 24u);
  ExpectBar(&v[0], {0, 0, 128, 768});  // the side bars cover only the game area's height
  ExpectBar(&v[6], {1152, 0, 128, 768});
  // Top and bottom bars span only the game width at x 128. The bottom bar starts at 16 + 768 =
  // 784.
  ExpectBar(&v[12], {128, 0, 1024, 16});
  ExpectBar(&v[18], {128, 784, 1024, 16});

  ScreenOffset = {0, 16};
  g_.DrawScreenBorder();
  ASSERT_EQ(g_.draws.size(), 3u);
  ASSERT_EQ(g_.draws[2].vertices.size(), 12u);
  // With no horizontal offset only the top and bottom bars are drawn, 12 vertices, the first at x
  // 0 and 1024 wide.
  ExpectBar(&g_.draws[2].vertices[0], {0, 0, 1024, 16});
}

TEST_F(GraphicsTest, AttachedBorderDrawsOrFallsBackToBars) {
  ScreenOffset = {128, 0};
  ScriptedBorder accepts(true);
  g_.SetScreenBorder(&accepts);
  g_.DrawScreenBorder();
  EXPECT_EQ(accepts.prepares, 1);
  EXPECT_EQ(accepts.drawn, 1);
  // An accepted Prepare means the border draws itself and no bars are sent.
  EXPECT_TRUE(g_.draws.empty());
  ASSERT_EQ(accepts.rects.size(), 4u);
  EXPECT_EQ(accepts.rects[1].x, 1152);
  // With no vertical offset the top and bottom rectangles are passed but empty.
  EXPECT_EQ(accepts.rects[2].width, 0);  // no top bar: empty
  EXPECT_EQ(accepts.rects[3].height, 0);

  ScriptedBorder refuses(false);
  g_.SetScreenBorder(&refuses);
  g_.DrawScreenBorder();
  EXPECT_EQ(refuses.prepares, 1);
  EXPECT_EQ(refuses.drawn, 0);
  ASSERT_EQ(g_.draws.size(), 1u);
  // A refused Prepare falls back to the two side bars.
  EXPECT_EQ(g_.draws[0].vertices.size(), 12u);
}

TEST(GraphicsGlobalsTest, InstanceAndScratchArrays) {
  // The global instance starts null, and it is cleared again before the local graphics object is
  // destroyed.
  EXPECT_EQ(Graphics::Instance(), nullptr);
  {
    RecordingGraphics g;
    Graphics::SetInstance(&g);
    EXPECT_EQ(Graphics::Instance(), &g);
    Graphics::SetInstance(nullptr);
  }
  // Other subsystems draw up to 19,998 vertices at once from the scratch array.
  static_assert(kScratchVertexCapacity >= 20000);
  static_assert(kScratchIndexCapacity == 120000);
  ScreenVertex* v = GetScratchVertices();
  // Writing the last slot of each scratch array shows the whole stated capacity is usable.
  v[kScratchVertexCapacity - 1].x = 1.0f;
  GetScratchIndices()[kScratchIndexCapacity - 1] = 7;
  EXPECT_EQ(GetScratchIndices()[kScratchIndexCapacity - 1], 7);

  ScreenVertex one;
  // Arguments are colour, x, y, u, v. z is fixed at 0 and rhw at 1.
  SetPretransformedVertex(&one, 0x80FF0000u, 3, -2, 0.25f, 0.75f);
  EXPECT_EQ(one.x, 3.0f);
  EXPECT_EQ(one.y, -2.0f);
  EXPECT_EQ(one.z, 0.0f);
  EXPECT_EQ(one.rhw, 1.0f);
  EXPECT_EQ(one.color, 0x80FF0000u);
  EXPECT_EQ(one.u, 0.25f);
  EXPECT_EQ(one.v, 0.75f);
}

TEST(GraphicsGlobalsTest, PrimitiveCounts) {
  struct Case {
    uint32_t kind, n, count;
  };
  // Each case gives a primitive kind, a vertex count and the expected primitive count. The last
  // three show that a count below a kind's minimum gives 0 rather than a negative number.
  const Case cases[] = {{0, 5, 5}, {1, 5, 2}, {2, 5, 4}, {3, 7, 2}, {4, 6, 4},
                        {5, 6, 5}, {9, 6, 2}, {4, 1, 0}, {2, 0, 0}, {5, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(PrimitiveCount(c.kind, c.n), c.count) << c.kind;
}

TEST(DxErrorTextTest, NameOrNoError) {
  // A known result code maps to its name. Zero and an unknown code both read "no error".
  EXPECT_EQ(DxErrorText(static_cast<int32_t>(0x88760868u)), "D3DERR_DEVICELOST");
  EXPECT_EQ(DxErrorText(0), "no error");
  EXPECT_EQ(DxErrorText(0x1234), "no error");
}

}  // namespace

}  // namespace graphics_test
