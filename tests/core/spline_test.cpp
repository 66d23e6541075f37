/*
 * Tests Spline2D, a curve through up to fifty control points, and SplineCache2D, which resamples
 * it at a fixed spacing. Spline2D interpolates each segment from four neighbouring points,
 * doubling the end points at either end. It caches each segment's length on its starting point,
 * with -1 meaning not yet measured, and measures lazily when a query needs a length. Queries take
 * a position read in one of three modes (distance, fraction of total length, or point index),
 * clamped to the curve's ends. Edits mark only nearby segments as unmeasured. Debug drawing goes
 * to whichever SplineDebugSink is registered at the time.
 */
#include "core/spline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/screen_metrics.h"

namespace {

using math::Spline2D;
using math::SplineCache2D;

// Default tolerance for ExpectVec. Some checks pass a looser one where the curve is only sampled.
constexpr float kTol = 1e-5f;

void ExpectVec(const Vec2& v, float x, float y, float tol = kTol) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
}

void AddPoints(Spline2D& s, std::initializer_list<Vec2> points) {
  for (const Vec2& p : points) s.AddControlPoint(p);
}

// Starts at p1 because the segment runs from p1 at t=0 to p2 at t=1. It sums the distances between
// chords+1 evenly spaced parameter values, matching how the spline measures a segment.
float ChordLength(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, int chords) {
  float sum = 0.0f;
  Vec2 prev = p1;
  for (int k = 1; k <= chords; ++k) {
    Vec2 p;
    math::CatmullRom(p, p0, p1, p2, p3, static_cast<float>(k) / static_cast<float>(chords));
    sum += (p - prev).Length();
    prev = p;
  }
  return sum;
}

TEST(SplineTest, CatmullRomWeights) {
  const Vec2 p0(0, 0), p1(1, 0), p2(2, 1), p3(3, 3);
  Vec2 out;
  math::CatmullRom(out, p0, p1, p2, p3, 0.0f);
  ExpectVec(out, 1.0f, 0.0f);
  math::CatmullRom(out, p0, p1, p2, p3, 1.0f);
  ExpectVec(out, 2.0f, 1.0f);
  // Weights at 0.5: -1/16, 9/16, 9/16, -1/16.
  math::CatmullRom(out, p0, p1, p2, p3, 0.5f);
  // x = 9/16 * 1 + 9/16 * 2 - 1/16 * 3 = 1.5 and y = 9/16 * 1 - 1/16 * 3 = 0.375.
  ExpectVec(out, 1.5f, 0.375f);
}

TEST(SplineTest, TooFewPoints) {
  Spline2D s;
  Vec2 out(5, 5);
  // With no points, the output is overwritten with the origin rather than left at 5,5.
  s.GetPointAt(out, 0.5f, math::kSplineDistance);
  ExpectVec(out, 0, 0);
  s.AddControlPoint(Vec2(0.3f, 0.4f));
  // A single point has length 0, and every query gives the origin, not the point itself.
  EXPECT_EQ(s.GetLength(), 0.0f);
  for (int mode : {math::kSplineDistance, math::kSplinePointIndex, math::kSplineFraction}) {
    out = Vec2(5, 5);
    s.GetPointAt(out, 0.5f, mode);
    ExpectVec(out, 0, 0);
    EXPECT_EQ(s.FindSegment(0.5f, mode), 0);
  }
  s.GetSegmentPoint(out, 0, 0.5f);
  ExpectVec(out, 0, 0);
  EXPECT_FALSE(s.ProjectToDistance(Vec2(0.3f, 0.4f), nullptr, 0.0f));
}

TEST(SplineTest, StraightLineQueries) {
  Spline2D s;
  AddPoints(s, {{0, 0}, {1, 0}});
  // The end segment doubles its end points and stays a straight line.
  EXPECT_NEAR(s.GetLength(), 1.0f, kTol);
  Vec2 out;
  struct Case {
    float position;
    int mode;
    Vec2 want;
  } cases[] = {
      {0.5f, math::kSplineDistance, {0.5f, 0}},   {0.5f, math::kSplineFraction, {0.5f, 0}},
      {1.0f, math::kSplineDistance, {1, 0}},      {7.0f, math::kSplineDistance, {1, 0}},
      {-0.5f, math::kSplineDistance, {0, 0}},     {-0.5f, math::kSplineFraction, {0, 0}},
      {0.5f, math::kSplinePointIndex, {0.5f, 0}}, {3.0f, math::kSplinePointIndex, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.position << " mode " << c.mode);
    s.GetPointAt(out, c.position, c.mode);
    ExpectVec(out, c.want.x, c.want.y, 1e-4f);
  }
}

TEST(SplineTest, FindSegmentWalk) {
  Spline2D s;
  // Four points one unit apart, so distance d falls in segment floor(d) up to the last index, 3.
  AddPoints(s, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  struct Case {
    float position;
    int mode;
    int segment;
  } cases[] = {
      {0.5f, math::kSplineDistance, 0},
      {1.5f, math::kSplineDistance, 1},
      {2.5f, math::kSplineDistance, 2},
      {3.0f, math::kSplineDistance, 3},
      {9.0f, math::kSplineDistance, 3},
      {-1.0f, math::kSplineDistance, 0},
      {0.0f, math::kSplineFraction, 0},
      {0.5f, math::kSplineFraction, 1},
      {2.5f, math::kSplinePointIndex, 2},
      {0.5f, 5, 3},
      {0.5f, -1, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(s.FindSegment(c.position, c.mode), c.segment) << c.position << " mode " << c.mode;
  }
}

TEST(SplineTest, SegmentsAreMeasuredByTwentyChords) {
  Spline2D s;
  const Vec2 a(0, 0), b(0.3f, 0.5f), c(0.9f, 0.1f);
  AddPoints(s, {a, b, c});
  // Segment 0 doubles a as its outer neighbour, and segment 1 doubles c.
  float seg0 = ChordLength(a, a, b, c, 20);
  float seg1 = ChordLength(a, b, c, c, 20);
  EXPECT_NEAR(s.GetLength(), seg0 + seg1, 1e-6f);
  EXPECT_NEAR(s.GetControlPoint(0)->segmentLength, seg0, 1e-6f);
  // Far enough from the true arc length that another chord count would show.
  EXPECT_GT(ChordLength(a, a, b, c, 2000) - seg0, 1e-5f);
  // The last point has no segment of its own.
  EXPECT_EQ(s.GetControlPoint(2)->segmentLength, -1.0f);

  // y differences count in units of the y scale.
  Spline2D tall;
  tall.yScale = 2.0f;
  AddPoints(tall, {{0, 0}, {0, 1}});
  // A rise of 1 in y divided by the y scale of 2 measures 0.5.
  EXPECT_NEAR(tall.GetLength(), 0.5f, kTol);
}

TEST(SplineTest, EditsMarkOnlyNeighbouringSegments) {
  Spline2D s;
  AddPoints(s, {{0, 0}, {0.2f, 0.1f}, {0.4f, 0}, {0.6f, 0.1f}, {0.8f, 0}});
  s.GetLength();
  std::vector<float> before;
  for (int i = 0; i < 4; ++i) before.push_back(s.GetControlPoint(i)->segmentLength);

  // Moving point 2 marks only segments 1 and 2, the two whose ends meet at that point.
  s.SetControlPoint(2, Vec2(0.4f, 0.3f));
  EXPECT_EQ(s.GetControlPoint(1)->segmentLength, -1.0f);
  EXPECT_EQ(s.GetControlPoint(2)->segmentLength, -1.0f);
  Vec2 out;
  s.GetPointAt(out, 0.1f, math::kSplineFraction);
  // The query measures segment 1 again, and raising point 2 by 0.3 makes it longer.
  EXPECT_GT(s.GetControlPoint(1)->segmentLength, before[1]);
  // Segments 0 and 3 change shape too but keep their cached lengths.
  EXPECT_EQ(s.GetControlPoint(0)->segmentLength, before[0]);
  EXPECT_EQ(s.GetControlPoint(3)->segmentLength, before[3]);

  s.SetControlPoint(9, Vec2(1, 1));  // out of range: ignored
  // Inserting at index 2 shifts later points up and marks the segments on either side of the new
  // point.
  s.InsertControlPoint(Vec2(0.3f, 0.2f), 2);
  EXPECT_EQ(s.GetControlPointCount(), 6);
  EXPECT_EQ(s.GetControlPoint(1)->segmentLength, -1.0f);
  EXPECT_EQ(s.GetControlPoint(2)->segmentLength, -1.0f);
  ExpectVec(s.GetControlPoint(2)->position, 0.3f, 0.2f);
  // Every segment is measured here, so the -1 below comes only from removing point 3, which joins
  // segment 2 to the old point 4.
  s.GetLength();
  s.RemoveControlPoint(3);
  EXPECT_EQ(s.GetControlPoint(2)->segmentLength, -1.0f);
  // Out-of-range removal indices are ignored, so the count stays at 5.
  s.RemoveControlPoint(-1);
  s.RemoveControlPoint(5);
  EXPECT_EQ(s.GetControlPointCount(), 5);
  EXPECT_EQ(s.GetControlPoint(5), nullptr);
  EXPECT_EQ(s.GetControlPoint(-1), nullptr);
}

TEST(SplineTest, HoldsAtMostFiftyPoints) {
  Spline2D s;
  // The 51st add is dropped, and the later insert at the front is refused too, leaving point 0 in
  // place.
  for (int i = 0; i < 51; ++i) s.AddControlPoint(Vec2(static_cast<float>(i), 0));
  EXPECT_EQ(s.GetControlPointCount(), 50);
  ExpectVec(s.GetControlPoint(49)->position, 49.0f, 0);
  s.InsertControlPoint(Vec2(-1, 0), 0);
  ExpectVec(s.GetControlPoint(0)->position, 0, 0);
}

TEST(SplineTest, FindControlPoint) {
  Spline2D s;
  // Points 1 and 2 are only 0.01 apart, so both lie within the pick radius of 0.505.
  AddPoints(s, {{0, 0}, {0.5f, 0.5f}, {0.51f, 0.5f}});
  int index = -1;
  // Radius 0 means the pick radius 0.02; exactly at the radius is not found.
  EXPECT_TRUE(s.FindControlPoint(Vec2(0.019f, 0), &index, 0.0f));
  EXPECT_EQ(index, 0);
  EXPECT_FALSE(s.FindControlPoint(Vec2(0.02f, 0), &index, 0.0f));
  EXPECT_TRUE(s.FindControlPoint(Vec2(0.03f, 0), &index, 0.05f));
  // The first in list order wins.
  EXPECT_TRUE(s.FindControlPoint(Vec2(0.505f, 0.5f), &index, 0.0f));
  EXPECT_EQ(index, 1);
  // With a y scale of 4, a y offset of 0.07 counts as 0.0175, which is inside the 0.02 radius.
  s.yScale = 4.0f;
  EXPECT_TRUE(s.FindControlPoint(Vec2(0, 0.07f), nullptr, 0.0f));
}

TEST(SplineTest, Projection) {
  // Evenly spaced on a line: the middle segment's parameter runs evenly with distance.
  Spline2D s;
  // Points 0.3 apart on y = 0.5, giving a total length of 0.9.
  AddPoints(s, {{0.1f, 0.5f}, {0.4f, 0.5f}, {0.7f, 0.5f}, {1.0f, 0.5f}});
  float d = -1.0f;
  EXPECT_TRUE(s.ProjectToDistance(Vec2(0.55f, 0.51f), &d, 0.0f));
  // The foot of (0.55, 0.51) is at x = 0.55, which is 0.45 from the start at x = 0.1.
  EXPECT_NEAR(d, 0.45f, 1e-3f);
  Vec2 on;
  EXPECT_TRUE(s.ProjectPoint(Vec2(0.6f, 0.49f), &on, 0.0f));
  ExpectVec(on, 0.6f, 0.5f, 1e-3f);
  EXPECT_TRUE(s.FindNearest(Vec2(0.55f, 0.51f), &d, 0.0f));
  EXPECT_TRUE(s.HitTest(Vec2(0.55f, 0.51f), 0.0f));

  // Farther than the radius: false, even though the grown search finds the chord.
  EXPECT_FALSE(s.ProjectToDistance(Vec2(0.55f, 0.555f), &d, 0.0f));
  EXPECT_TRUE(s.ProjectToDistance(Vec2(0.55f, 0.555f), &d, 0.07f));
  // Beyond either end of the curve, though close to the end point.
  EXPECT_FALSE(s.ProjectToDistance(Vec2(1.005f, 0.5f), &d, 0.0f));
  // x = 0.095 lies before the start point at 0.1.
  EXPECT_FALSE(s.IsNear(Vec2(0.095f, 0.5f), &d, 0.0f));

  // A repeated point makes a chord of no length; it is skipped, not divided by.
  Spline2D dup;
  AddPoints(dup, {{0.1f, 0.5f}, {0.1f, 0.5f}, {0.5f, 0.5f}});
  EXPECT_TRUE(dup.ProjectToDistance(Vec2(0.3f, 0.5f), &d, 0.0f));
  // The distance is segment 0's length plus 0.2 along the segment from 0.1 to 0.5.
  EXPECT_NEAR(d, dup.GetControlPoint(0)->segmentLength + 0.2f, 2e-3f);
  EXPECT_FALSE(dup.FindControlSegment(Vec2(0.1f, 0.5f), nullptr, nullptr, 0.0f));
}

TEST(SplineTest, InterpolationModesAndCopy) {
  const Vec2 pts[] = {{0, 0}, {0.3f, 0.5f}, {0.9f, 0.1f}, {1.0f, 0.8f}};
  Spline2D cr, hermite, linear;
  for (const Vec2& p : pts) {
    cr.AddControlPoint(p);
    hermite.AddControlPoint(p);
    linear.AddControlPoint(p);
  }
  // The Hermite form is expected to trace the same cubic as Catmull-Rom, so the two outputs must
  // agree.
  hermite.interpolationMode = math::kInterpHermite;
  linear.interpolationMode = math::kInterpLinear;
  Vec2 a, b;
  cr.GetSegmentPoint(a, 1, 0.3f);
  hermite.GetSegmentPoint(b, 1, 0.3f);
  ExpectVec(b, a.x, a.y);  // the same cubic written another way
  linear.GetSegmentPoint(b, 1, 0.5f);
  // Linear interpolation halfway between (0.3, 0.5) and (0.9, 0.1) gives (0.6, 0.3).
  ExpectVec(b, 0.6f, 0.3f);

  Spline2D copy;
  copy.AddControlPoint(Vec2(7, 7));
  // CopyFrom replaces the existing point (7, 7) rather than appending, and it copies the
  // interpolation mode too.
  copy.CopyFrom(linear);
  EXPECT_EQ(copy.GetControlPointCount(), 4);
  EXPECT_EQ(copy.interpolationMode, math::kInterpLinear);
  EXPECT_FLOAT_EQ(copy.GetLength(), linear.GetLength());
}

// Records every shape it is given so the test can check colours, ends and flags.
class RecordingSink : public math::SplineDebugSink {
 public:
  void AddLine2D(const Vec2& from, const Vec2& to, uint32_t argb, bool flag) override {
    lines.push_back({from, to, argb, flag});
  }
  void AddBox2D(const Vec2& mn, const Vec2& mx, uint32_t argb, bool flag) override {
    boxes.push_back({mn, mx, argb, flag});
  }
  struct Shape {
    Vec2 a, b;
    uint32_t argb;
    bool flag;
  };
  std::vector<Shape> lines, boxes;
};

TEST(SplineTest, DebugDrawWalksTheCurve) {
  Spline2D s;
  AddPoints(s, {{0.1f, 0.1f}, {0.5f, 0.3f}, {0.9f, 0.1f}});
  // Register returns the sink it replaces, which is put back once drawing is done.
  math::SplineDebugSink* before = math::SplineDebugSink::Register(nullptr);
  s.DebugDrawWhite();  // no sink registered: nothing to queue to

  // The metrics are saved and restored around SetScreenMetrics(1000, 500), which sets the pixel
  // size used for the boxes.
  ScreenMetricsValues saved = ScreenMetrics;
  SetScreenMetrics(1000, 500);
  RecordingSink sink;
  math::SplineDebugSink::Register(&sink);
  s.DebugDraw(1.0f, 0.5f, 0.0f, 1.0f);
  math::SplineDebugSink::Register(before);
  ScreenMetrics = saved;

  ASSERT_EQ(sink.lines.size(), 20u);  // 10 chords per segment
  ASSERT_EQ(sink.boxes.size(), 3u);   // every control point
  // The colour from (1, 0.5, 0, 1) packs as alpha FF, red FF, green 7F (0.5 * 255 = 127.5,
  // truncated to 127) and blue 00.
  EXPECT_EQ(sink.lines[0].argb, 0xFFFF7F00u);
  EXPECT_FALSE(sink.lines[0].flag);
  ExpectVec(sink.lines[0].a, 0.1f, 0.1f);
  ExpectVec(sink.lines[9].b, 0.5f, 0.3f);
  ExpectVec(sink.lines[19].b, 0.9f, 0.1f);
  // The chords join end to start, so together they form one unbroken path.
  for (size_t i = 1; i < sink.lines.size(); ++i) {
    ExpectVec(sink.lines[i].a, sink.lines[i - 1].b.x, sink.lines[i - 1].b.y);
  }
  // A 10 by 10 pixel box round each point.
  ExpectVec(sink.boxes[2].a, 0.9f - 0.005f, 0.1f - 0.01f);
  ExpectVec(sink.boxes[2].b, 0.9f + 0.005f, 0.1f + 0.01f);
}

TEST(SplineCacheTest, SamplesAlongAStraightLine) {
  SplineCache2D s(0.1f);
  // At a spacing of 0.1, the unit line gives 9 or 10 samples. The first sample sits at the start
  // with distance 0.
  AddPoints(s, {{0, 0.5f}, {1, 0.5f}});
  int count = s.GetSampleCount();
  ASSERT_GE(count, 9);
  ASSERT_LE(count, 10);
  const auto& samples = s.Samples();
  ExpectVec(samples[0].position, 0, 0.5f);
  EXPECT_EQ(samples[0].distance, 0.0f);
  for (int i = 1; i < count; ++i) {
    EXPECT_NEAR(samples[i].position.x - samples[i - 1].position.x, 0.1f, 0.03f);
    EXPECT_GT(samples[i].distance, samples[i - 1].distance);
  }

  // GetSample clamps its index to the first and last sample.
  ExpectVec(s.GetSample(-3), 0, 0.5f);
  Vec2 last = samples.back().position;
  ExpectVec(s.GetSample(count + 5), last.x, last.y);
  // LerpSamples(i, t) blends sample i with sample i+1, and t is clamped, so 7 gives sample 2.
  Vec2 mid = s.LerpSamples(1, 0.5f);
  EXPECT_NEAR(mid.x, (samples[1].position.x + samples[2].position.x) / 2.0f, 1e-6f);
  ExpectVec(s.LerpSamples(1, 7.0f), samples[2].position.x, 0.5f);
  Vec2 out;
  // The one-argument GetPointAt takes a fractional sample index: 1.5 lands midway between samples
  // 1 and 2, and out-of-range values clamp to the ends.
  s.GetPointAt(out, 1.5f);
  ExpectVec(out, mid.x, mid.y);
  s.GetPointAt(out, 2.0f);
  ExpectVec(out, samples[2].position.x, 0.5f);
  s.GetPointAt(out, 1e30f);
  ExpectVec(out, last.x, last.y);
  s.GetPointAt(out, -4.5f);
  ExpectVec(out, 0, 0.5f);
  // The spline's own distance query is still there.
  s.GetPointAt(out, 0.5f, math::kSplineDistance);
  ExpectVec(out, 0.5f, 0.5f, 1e-4f);

  // Weights (1, 0) ignore y; the result is the index over the count.
  float f = s.FindNearestPosition(Vec2(0.3f, 40.0f), Vec2(1, 0));
  // x = 0.3 is nearest sample 3 (0.3 / 0.1), and the result is that index divided by the count.
  EXPECT_NEAR(f, 3.0f / static_cast<float>(count), 1e-6f);
  EXPECT_LT(s.FindNearestPosition(Vec2(2.0f, 0.5f), Vec2(1, 1)), 1.0f);
}

TEST(SplineCacheTest, EditsNeedAClear) {
  SplineCache2D s(0.1f);
  AddPoints(s, {{0, 0}, {1, 0}});
  int before = s.GetSampleCount();
  // Adding a point does not rebuild the samples. ClearCache makes the next count resample the
  // longer curve.
  s.AddControlPoint(Vec2(2, 0));
  EXPECT_EQ(s.GetSampleCount(), before);
  s.ClearCache();
  EXPECT_GT(s.GetSampleCount(), before);
  // Clear drops both the points and the samples.
  s.Clear();
  EXPECT_EQ(s.GetControlPointCount(), 0);
  EXPECT_EQ(s.GetSampleCount(), 0);
}

TEST(SplineCacheTest, DegenerateCachesGiveDefinedResults) {
  Vec2 out(9, 9);
  // No points at all.
  SplineCache2D none(0.1f);
  EXPECT_EQ(none.GetSampleCount(), 0);
  EXPECT_EQ(none.FindNearestPosition(Vec2(0.5f, 0.5f), Vec2(1, 1)), 0.0f);
  ExpectVec(none.GetSample(0), 0, 0);
  none.GetPointAt(out, 0.5f);
  ExpectVec(out, 0, 0);

  // A spacing of 0 cannot place samples.
  SplineCache2D zeroSpacing(0.0f);
  AddPoints(zeroSpacing, {{0, 0}, {1, 0}});
  EXPECT_EQ(zeroSpacing.GetSampleCount(), 0);
  EXPECT_EQ(zeroSpacing.FindNearestPosition(Vec2(0.5f, 0), Vec2(1, 1)), 0.0f);
  // A negative spacing places no samples either, just like 0.
  SplineCache2D negative(-0.1f);
  AddPoints(negative, {{0, 0}, {1, 0}});
  EXPECT_EQ(negative.GetSampleCount(), 0);

  // Points that coincide measure exactly 0 (straight interpolation makes that exact) and
  // still hold their first sample.
  SplineCache2D still(0.1f);
  still.interpolationMode = math::kInterpLinear;
  AddPoints(still, {{0.4f, 0.4f}, {0.4f, 0.4f}});
  EXPECT_EQ(still.GetLength(), 0.0f);
  ASSERT_EQ(still.GetSampleCount(), 1);
  ExpectVec(still.GetSample(0), 0.4f, 0.4f);
  EXPECT_EQ(still.FindNearestPosition(Vec2(0, 0), Vec2(1, 1)), 0.0f);
  still.GetPointAt(out, 0.5f, math::kSplineFraction);
  ExpectVec(out, 0.4f, 0.4f);
}

}  // namespace
