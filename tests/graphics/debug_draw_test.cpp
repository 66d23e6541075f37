/*
 * Tests the debug-draw singleton, which queues 2D lines, boxes, circles and splines and turns them
 * into line-list and triangle-list draws on the recording graphics. Shapes wholly off screen are
 * dropped as they are added, and each Render empties the queue whether or not anything was drawn.
 * The fixture sets a 1024 x 768 screen with no offset and renders once before the device exists,
 * because the singleton keeps its queue from one test to the next. RenderPass clears the journals
 * first, so a test sees the draws of one pass only. Expected vertices are in pixels: a coordinate
 * from 0 to 1, times the screen size, plus ScreenOffset.
 */
#include "graphics/debug_draw.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/spline.h"
#include "graphics/fake_graphics.h"
#include "graphics/graphics_fixture.h"
#include "core/screen_metrics.h"

namespace {

using dd::DebugDraw;

// The shared fake, with the texture and texture-stage calls journalled as well.
class RecordingGraphics : public graphics_test::FakeGraphics {
 public:
  // Records the call, then passes it on, so the base fake still keeps its own texture bookkeeping.
  void SetTexture(uint32_t stage, Image* image) override {
    calls.push_back("SetTexture(" + std::to_string(stage) + (image ? ", image)" : ", none)"));
    FakeGraphics::SetTexture(stage, image);
  }
  // Only records the call: unlike SetTexture, nothing is passed on to the base fake.
  void SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value) override {
    calls.push_back("SetTextureStageState(" + std::to_string(stage) + ", " + std::to_string(state) +
                    ", " + std::to_string(value) + ")");
  }
};

class DebugDrawTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(1024, 768);
    ScreenOffset = {0, 0};
    DebugDraw::Instance().Render();  // no device yet: forgets what earlier tests left
    // Made after the clearing Render, so the render in SetUp finds no device. Resetting this
    // pointer, as the last test does, leaves later renders without one again.
    gfx = std::make_unique<RecordingGraphics>();
  }
  void TearDown() override {
    // Released before the base fixture tears down the drawing globals it sits on.
    gfx.reset();
    DrawingGlobalsTest::TearDown();
  }

  // Renders and returns the draws of that pass.
  std::vector<graphics_test::FakeDrawCall> RenderPass() {
    // Both journals are cleared, so the returned draws and gfx->calls hold this one render only,
    // never what was added or set up earlier.
    gfx->draws.clear();
    gfx->calls.clear();
    DebugDraw::Instance().Render();
    return gfx->draws;
  }

  std::unique_ptr<RecordingGraphics> gfx;
};

// Positions are matched to within a hundredth of a pixel because they come from float products
// such as 0.6 * 1024. Colours must match exactly.
void ExpectVertex(const ScreenVertex& v, float x, float y, uint32_t colour) {
  EXPECT_NEAR(v.x, x, 0.01f);
  EXPECT_NEAR(v.y, y, 0.01f);
  EXPECT_EQ(v.color, colour);
}

// Even with an empty queue, Render sets the transform, texture, render states and texture-stage
// states. The list fixes their exact order, and the values are compared as the raw numbers passed
// to the device.
TEST_F(DebugDrawTest, RenderSetsTheDeviceStateInOrderAndDrawsNothingWhenEmpty) {
  auto draws = RenderPass();
  EXPECT_TRUE(draws.empty());
  EXPECT_EQ(gfx->calls, (std::vector<std::string>{
                            "SetTransform(0, identity)",
                            "SetTexture(0, none)",
                            "SetRenderState(5, 0)",
                            "SetRenderState(4, 0)",
                            "SetRenderState(3, 0)",
                            "SetRenderState(0, 1)",
                            "SetRenderState(6, 7)",
                            "SetRenderState(7, 8)",
                            "SetTextureStageState(0, 4, 3)",
                            "SetTextureStageState(0, 0, 6)",
                            "SetTextureStageState(0, 1, 8)",
                            "SetTextureStageState(0, 5, 3)",
                            "SetTextureStageState(0, 2, 6)",
                            "SetTextureStageState(0, 3, 8)",
                            "SetTextureStageState(1, 4, 5)",
                        }));
}

// The count is read right after each add, which shows that culling happens when a shape is added.
// A shape is dropped only when both points lie beyond the same edge. The diagonal case has both
// points outside, but on opposite sides, so it is kept.
TEST_F(DebugDrawTest, ShapesWhollyBeyondOneEdgeAreNotQueued) {
  struct Case {
    const char* what;
    Vec2 a, b;
    bool queued;
  };
  const Case lines[] = {
      {"left of the screen", {-0.5f, 0.5f}, {-0.1f, 0.7f}, false},
      {"crossing from the left", {-0.5f, 0.5f}, {0.5f, 0.5f}, true},
      {"right of the screen", {1.1f, 0.2f}, {1.5f, 0.9f}, false},
      {"above", {0.2f, -0.1f}, {0.9f, -0.2f}, false},
      {"below", {0.2f, 1.1f}, {0.9f, 1.2f}, false},
      {"across without a point inside", {-0.5f, 1.5f}, {1.5f, -0.5f}, true},
  };
  for (const Case& c : lines) {
    DebugDraw::Instance().AddLine2D(c.a, c.b, 0xFFFFFFFF);
    DebugDraw::Instance().AddBox2D(c.a, c.b, 0xFFFFFFFF);
    EXPECT_EQ(DebugDraw::Instance().GetLine2DCount(), c.queued ? 1u : 0u) << c.what;
    EXPECT_EQ(DebugDraw::Instance().GetBox2DCount(), c.queued ? 1u : 0u) << c.what;
    // Emptying the queue between cases lets each count start again from zero.
    RenderPass();
  }

  struct CircleCase {
    Vec2 centre;
    float radius;
    bool queued;
  };
  // Centre -0.2 with radius 0.1 stays left of the screen and is dropped. Centre -0.05 reaches past
  // the left edge and is kept. Centre y 1.05 reaches back above the bottom edge and is kept.
  const CircleCase circles[] = {
      {{-0.2f, 0.5f}, 0.1f, false}, {{-0.05f, 0.5f}, 0.1f, true}, {{0.5f, -0.2f}, 0.1f, false},
      {{1.2f, 0.5f}, 0.1f, false},  {{0.5f, 1.05f}, 0.1f, true},
  };
  for (const CircleCase& c : circles) {
    DebugDraw::Instance().AddCircle2D(c.centre, c.radius, 0xFFFFFFFF);
    EXPECT_EQ(DebugDraw::Instance().GetCircle2DCount(), c.queued ? 1u : 0u)
        << c.centre.x << ", " << c.centre.y;
    RenderPass();
  }
}

TEST_F(DebugDrawTest, ALineIsDrawnInExactlyOnePassWithTheScreenOffset) {
  // Expected pixels: (0, 0.5) gives 0 + 128 and 384 + 16 = 400. (1, 0.25) gives 1024 + 128 = 1152
  // and 192 + 16 = 208.
  ScreenOffset = {128, 16};
  DebugDraw::Instance().AddLine2D(Vec2(0.0f, 0.5f), Vec2(1.0f, 0.25f), 0xFF112233);
  auto draws = RenderPass();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].kind, GPT_LINELIST);
  ASSERT_EQ(draws[0].vertices.size(), 2u);
  ExpectVertex(draws[0].vertices[0], 128.0f, 400.0f, 0xFF112233);
  ExpectVertex(draws[0].vertices[1], 1152.0f, 208.0f, 0xFF112233);
  EXPECT_EQ(draws[0].vertices[0].rhw, 1.0f);
  // A second pass draws nothing, because Render emptied the queue.
  EXPECT_TRUE(RenderPass().empty());
}

// 2000 lines make 4000 vertices. The batch is flushed at 2998 vertices, which is 1499 whole lines,
// so no line is split, and the other 501 lines give 1002 vertices.
TEST_F(DebugDrawTest, TwoThousandLinesFlushAt2998AndDrawTheRemaining1002) {
  for (int i = 0; i < 2000; ++i) {
    DebugDraw::Instance().AddLine2D(Vec2(0.1f, 0.1f), Vec2(0.2f, 0.2f), 0xFFFFFFFF);
  }
  auto draws = RenderPass();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].kind, GPT_LINELIST);
  EXPECT_EQ(draws[0].vertices.size(), 2998u);
  EXPECT_EQ(draws[1].kind, GPT_LINELIST);
  EXPECT_EQ(draws[1].vertices.size(), 1002u);
}

TEST_F(DebugDrawTest, AFullPoolDropsTheShapesBeyondIt) {
  for (uint32_t i = 0; i < DebugDraw::kMaxLines2D + 10; ++i) {
    DebugDraw::Instance().AddLine2D(Vec2(0.1f, 0.1f), Vec2(0.2f, 0.2f), 0xFFFFFFFF);
  }
  for (uint32_t i = 0; i < DebugDraw::kMaxCircles2D + 1; ++i) {
    DebugDraw::Instance().AddCircle2D(Vec2(0.5f, 0.5f), 0.1f, 0xFFFFFFFF);
  }
  EXPECT_EQ(DebugDraw::Instance().GetLine2DCount(), DebugDraw::kMaxLines2D);
  EXPECT_EQ(DebugDraw::Instance().GetCircle2DCount(), DebugDraw::kMaxCircles2D);
  size_t vertices = 0;
  for (const auto& draw : RenderPass()) vertices += draw.vertices.size();
  // Each line adds two vertices and each circle adds 32, its outline as 16 chords. Shapes over the
  // pool limit add nothing.
  EXPECT_EQ(vertices, 2u * DebugDraw::kMaxLines2D + 32u * DebugDraw::kMaxCircles2D);
}

TEST_F(DebugDrawTest, AFilledBoxInterruptsTheLinesWithItsFixedColour) {
  DebugDraw::Instance().AddLine2D(Vec2(0.0f, 0.0f), Vec2(0.5f, 0.5f), 0xFF0000FF);
  // The fill ignores the given colour and uses a fixed translucent red. Because it needs a
  // triangle list, the pending line batch is drawn before it, which gives three draws.
  DebugDraw::Instance().AddBox2D(Vec2(0.6f, 0.6f), Vec2(0.4f, 0.4f), 0xFF00FF00, true);
  auto reversed = RenderPass();
  ASSERT_EQ(reversed.size(), 3u);
  EXPECT_EQ(reversed[0].kind, GPT_LINELIST);  // the pending line goes first
  EXPECT_EQ(reversed[0].vertices.size(), 2u);
  EXPECT_EQ(reversed[1].kind, GPT_TRIANGLELIST);
  ASSERT_EQ(reversed[1].vertices.size(), 6u);
  EXPECT_EQ(reversed[2].kind, GPT_LINELIST);
  ASSERT_EQ(reversed[2].vertices.size(), 8u);
  for (const auto& v : reversed[1].vertices) EXPECT_EQ(v.color, 0x80FF3A3Au);
  for (const auto& v : reversed[2].vertices) EXPECT_EQ(v.color, 0xFF00FF00u);
  // Outline from the corners as given.
  ExpectVertex(reversed[2].vertices[0], 614.4f, 460.8f, 0xFF00FF00);
  ExpectVertex(reversed[2].vertices[1], 409.6f, 460.8f, 0xFF00FF00);

  // The same box with its corners in order must give the same fill: the fill starts at the smaller
  // corner, 0.4 * 1024 = 409.6 and 0.4 * 768 = 307.2, whichever way round the corners came.
  DebugDraw::Instance().AddBox2D(Vec2(0.4f, 0.4f), Vec2(0.6f, 0.6f), 0xFF00FF00, true);
  auto ordered = RenderPass();
  ASSERT_EQ(ordered.size(), 2u);
  ASSERT_EQ(ordered[0].vertices.size(), 6u);
  const float expected[6][2] = {{409.6f, 307.2f}, {614.4f, 307.2f}, {614.4f, 460.8f},
                                {409.6f, 307.2f}, {614.4f, 460.8f}, {409.6f, 460.8f}};
  for (int i = 0; i < 6; ++i) {
    ExpectVertex(reversed[1].vertices[i], expected[i][0], expected[i][1], 0x80FF3A3A);
    ExpectVertex(ordered[0].vertices[i], expected[i][0], expected[i][1], 0x80FF3A3A);
  }
}

TEST_F(DebugDrawTest, CirclesAreRoundInPixelsAndFillInFaintRed) {
  // The radius is scaled by the screen height on both axes, so 0.1 is 76.8 pixels across and down,
  // and the circle stays round on a 4:3 screen.
  DebugDraw::Instance().AddCircle2D(Vec2(0.5f, 0.5f), 0.1f, 0xFFFFFF00, true);
  auto draws = RenderPass();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].kind, GPT_TRIANGLELIST);
  // 48 vertices are 16 triangles, each starting at the centre. The fill has its own fixed faint
  // red, whatever colour was given.
  ASSERT_EQ(draws[0].vertices.size(), 48u);
  for (const auto& v : draws[0].vertices) EXPECT_EQ(v.color, 0x3AFF3A3Au);
  ExpectVertex(draws[0].vertices[0], 512.0f, 384.0f, 0x3AFF3A3A);  // the centre
  EXPECT_EQ(draws[1].kind, GPT_LINELIST);
  ASSERT_EQ(draws[1].vertices.size(), 32u);
  // Point 0 lies right of the centre, point 4 a quarter turn clockwise below it: 76.8 pixels
  // each way at 1024 by 768.
  ExpectVertex(draws[1].vertices[0], 512.0f + 76.8f, 384.0f, 0xFFFFFF00);
  // Vertex 8 is point 4, because each chord adds two vertices.
  ExpectVertex(draws[1].vertices[8], 512.0f, 384.0f + 76.8f, 0xFFFFFF00);
}

TEST_F(DebugDrawTest, ArrowheadGrowsWithTheLine) {
  // Worked numbers: d = b - a = (0.5, 0), so the heads sit at x = 0.5 - 0.1 = 0.4 and y = 0.5 -+
  // 0.05. A longer line moves them further out.
  DebugDraw::Instance().AddLine2D(Vec2(0.0f, 0.5f), Vec2(0.5f, 0.5f), 0xFFFFFFFF, true);
  auto draws = RenderPass();
  ASSERT_EQ(draws.size(), 1u);
  const auto& v = draws[0].vertices;
  ASSERT_EQ(v.size(), 10u);
  // d = (0.5, 0), n = (0, -0.5): heads at b - 0.2 d +- 0.1 n.
  ExpectVertex(v[2], 512.0f, 384.0f, 0xFFFFFFFF);
  ExpectVertex(v[3], 512.0f, 384.0f, 0xFFFFFFFF);
  ExpectVertex(v[5], 0.4f * 1024.0f, 0.45f * 768.0f, 0xFFFFFFFF);
  ExpectVertex(v[9], 0.4f * 1024.0f, 0.55f * 768.0f, 0xFFFFFFFF);
}

TEST_F(DebugDrawTest, SplinesDrawTheirCurveMovedAndScaledWithControlPointSquares) {
  math::Spline2D spline;
  spline.AddControlPoint(Vec2(0.2f, 0.2f));
  spline.AddControlPoint(Vec2(0.4f, 0.3f));
  spline.AddControlPoint(Vec2(0.6f, 0.2f));
  math::Spline2D single;
  single.AddControlPoint(Vec2(0.5f, 0.5f));

  // A null spline and a spline with one control point both add nothing, so only the third spline
  // is drawn.
  DebugDraw::Instance().AddSpline2(nullptr, 0xFFFFFFFF, true, Vec2(), 1.0f);
  DebugDraw::Instance().AddSpline2(&single, 0xFFFFFFFF, true, Vec2(), 1.0f);
  DebugDraw::Instance().AddSpline2(&spline, 0xFF00FFFF, true, Vec2(0.1f, 0.1f), 2.0f);
  auto draws = RenderPass();
  ASSERT_EQ(draws.size(), 1u);
  const auto& v = draws[0].vertices;
  // Two segments of 10 chords give 20 lines, and three control squares of 4 sides give 12 more.
  // All 32 lines go in a single line-list draw.
  ASSERT_EQ(v.size(), 2u * (20u + 12u));  // 10 chords per segment, 4 sides per point
  // The first curve point is (0.2 - 0.1) * 2 = 0.2 on both axes. The last, v[39], is (0.6 - 0.1) *
  // 2 = 1.0 and (0.2 - 0.1) * 2 = 0.2.
  ExpectVertex(v[0], 0.2f * 1024.0f, 0.2f * 768.0f, 0xFF00FFFF);   // (p0 - origin) * 2
  ExpectVertex(v[39], 1.0f * 1024.0f, 0.2f * 768.0f, 0xFF00FFFF);  // the last curve point
  // The first square: half-sizes 2 * 0.00625 and 2 * 0.008333 around (0.2, 0.2).
  ExpectVertex(v[40], (0.2f - 0.0125f) * 1024.0f, (0.2f - 0.0166667f) * 768.0f, 0xFF00FFFF);
  ExpectVertex(v[41], (0.2f + 0.0125f) * 1024.0f, (0.2f - 0.0166667f) * 768.0f, 0xFF00FFFF);
}

TEST_F(DebugDrawTest, SplineDebugDrawingQueuesHere) {
  // Routes the spline's own DebugDraw calls into this queue. Without the sink, the counts below
  // would stay at zero.
  DebugDraw::Instance().InstallSplineSink();
  math::Spline2D spline;
  spline.AddControlPoint(Vec2(0.1f, 0.1f));
  spline.AddControlPoint(Vec2(0.5f, 0.3f));
  spline.AddControlPoint(Vec2(0.9f, 0.1f));
  spline.DebugDraw(1.0f, 0.5f, 0.0f, 1.0f);
  EXPECT_EQ(DebugDraw::Instance().GetLine2DCount(), 20u);
  EXPECT_EQ(DebugDraw::Instance().GetBox2DCount(), 3u);
  auto draws = RenderPass();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].vertices.size(), 2u * (20u + 3u * 4u));
  // The colour arguments (1, 0.5, 0, 1) are packed as ARGB: 0.5 becomes 0x7F, giving 0xFFFF7F00.
  EXPECT_EQ(draws[0].vertices[0].color, 0xFFFF7F00u);
}

TEST_F(DebugDrawTest, WithoutADeviceTheQueueIsForgotten) {
  gfx.reset();
  DebugDraw::Instance().AddLine2D(Vec2(0.1f, 0.1f), Vec2(0.2f, 0.2f), 0xFFFFFFFF);
  // With no device, Render still empties the queue, so nothing is carried into a later pass.
  DebugDraw::Instance().Render();
  EXPECT_EQ(DebugDraw::Instance().GetLine2DCount(), 0u);
}

}  // namespace
