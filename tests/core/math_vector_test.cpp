#include "core/math_vector.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/screen_metrics.h"

namespace {

constexpr float kTol = 1e-4f;
// The engine's degree-to-radian factor is 0.01745, so directions are off by up to ~1e-3.
constexpr float kAngleTol = 2e-3f;

void ExpectVec(const Vec2& v, float x, float y, float tol = kTol) {
  EXPECT_NEAR(v.x, x, tol);
  EXPECT_NEAR(v.y, y, tol);
}

// Sets the screen size for one test and puts the previous metrics back.
class ScreenSize {
 public:
  ScreenSize(uint32_t w, uint32_t h) : saved_(ScreenMetrics) { SetScreenMetrics(w, h); }
  ~ScreenSize() { ScreenMetrics = saved_; }

 private:
  ScreenMetricsValues saved_;
};

TEST(Vec2Test, ArithmeticAndNormalisation) {
  Vec2 a(3.0f, 4.0f);
  Vec2 b(1.0f, -2.0f);
  ExpectVec(a + b, 4.0f, 2.0f);
  ExpectVec(a.Sub(b), 2.0f, 6.0f);
  ExpectVec(a - b, 2.0f, 6.0f);
  ExpectVec(-a, -3.0f, -4.0f);
  ExpectVec(a * 2.0f, 6.0f, 8.0f);
  ExpectVec(ScaleVec2(0.5f, a), 1.5f, 2.0f);
  ExpectVec(a / 2.0f, 1.5f, 2.0f);
  EXPECT_FLOAT_EQ(a.Dot(b), -5.0f);
  EXPECT_FLOAT_EQ(a.Length(), 5.0f);

  Vec2 n = a;
  n.Normalize();
  ExpectVec(n, 0.6f, 0.8f);
  Vec2 zero;
  zero.Normalize();
  EXPECT_EQ(zero.x, 0.0f);
  EXPECT_EQ(zero.y, 0.0f);

  ExpectVec(Vec2(1.0f, 0.0f).PerpendicularUnit(), 0.0f, -1.0f);
  ExpectVec(Vec2(0.0f, 3.0f).PerpendicularUnit(), 1.0f, 0.0f);
  Vec2 perpZero = Vec2().PerpendicularUnit();
  EXPECT_EQ(perpZero.x, 0.0f);
  EXPECT_EQ(perpZero.y, 0.0f);
}

TEST(Vec2Test, RotateDegTurnsClockwiseOnScreen) {
  // The one exception to the counter-clockwise convention: up (0, -1) turned by 90 is right.
  Vec2 up(0.0f, -1.0f);
  up.RotateDeg(90.0f);
  ExpectVec(up, 1.0f, 0.0f, kAngleTol);
  // The angle helpers turn the other way: 90 is left.
  ExpectVec(math::AngleToVector(90.0f), -1.0f, 0.0f, kAngleTol);
}

TEST(Vec2Test, ToleranceIsStrictAndInFloat) {
  const float eps = 1e-6f;
  const float below = std::nextafter(eps, 0.0f);
  struct Case {
    float a, b;
    bool near;
  } cases[] = {
      {0.0f, eps, false},  // exactly the tolerance apart
      {eps, 0.0f, false},   {0.0f, below, true},  {0.0f, -below, true},
      {0.0f, 2e-6f, false}, {0.25f, 0.25f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
    EXPECT_EQ(math::NearlyEqual(c.a, c.b), c.near);
    EXPECT_EQ(Vec2(c.a, 1.0f).IsNear(Vec2(c.b, 1.0f)), c.near);
    EXPECT_EQ(Vec2(1.0f, c.a).IsNear(Vec2(1.0f, c.b)), c.near);
  }
}

TEST(Vec3Vec4Test, RecordsAndMatrices) {
  math::Vec3 v(0.0f, 0.0f, 0.0f);
  v.Normalize();
  EXPECT_EQ(v.Length(), 0.0f);
  math::Vec3 w(0.0f, 3.0f, 4.0f);
  w.Normalize();
  EXPECT_NEAR(w.y, 0.6f, kTol);
  EXPECT_NEAR(w.z, 0.8f, kTol);
  math::Vec3 c = math::Vec3(1, 0, 0).Cross(math::Vec3(0, 1, 0));
  EXPECT_FLOAT_EQ(c.z, 1.0f);

  math::Vec4 a;
  EXPECT_EQ(a.x + a.y + a.z + a.w, 0.0f);
  a.SetXYZW(1, 2, 3, 4);
  math::Vec4 b(0.5f, 0.5f, 0.5f, 0.5f);
  math::Vec4 sum, diff;
  math::Vec4::Add(sum, a, b);
  math::Vec4::Sub(diff, a, b);
  EXPECT_FLOAT_EQ(sum.w, 4.5f);
  EXPECT_FLOAT_EQ(diff.x, 0.5f);
  EXPECT_FLOAT_EQ(a.Scale(2.0f).z, 6.0f);
  EXPECT_FLOAT_EQ(math::Vec4::ScaledBy(3.0f, a).y, 6.0f);

  math::Plane p;
  EXPECT_EQ(p.y, 1.0f);
  EXPECT_EQ(p.x + p.z + p.d, 0.0f);

  math::Matrix4 m = math::Matrix4::Identity();
  for (int r = 0; r < 4; ++r)
    for (int col = 0; col < 4; ++col) EXPECT_EQ(m.m[r][col], r == col ? 1.0f : 0.0f);
  math::Matrix4 copy;
  copy.Assign(m);
  EXPECT_EQ(copy.Data()[15], 1.0f);
}

TEST(AngleTest, ScreenConvention) {
  struct Case {
    float angle;
    Vec2 dir;
  } cases[] = {
      {0.0f, {0.0f, -1.0f}},   // up
      {90.0f, {-1.0f, 0.0f}},  // left
      {180.0f, {0.0f, 1.0f}},  // down
      {270.0f, {1.0f, 0.0f}},  // right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    ExpectVec(math::AngleToVector(c.angle), c.dir.x, c.dir.y, kAngleTol);
    ExpectVec(math::AngleToVectorRef(c.angle), c.dir.x, c.dir.y, kAngleTol);
    // The side vector points 90 degrees further round.
    Vec2 side = math::AngleToVector(c.angle + 90.0f);
    ExpectVec(math::AngleToSideVectorRef(c.angle), side.x, side.y, kAngleTol);
    if (c.angle > 0.0f) {
      EXPECT_NEAR(math::VectorToAngleDeg(c.dir), c.angle, 0.01f);
    }
  }
  // Straight up reads as 360, not 0.
  EXPECT_NEAR(math::VectorToAngleDeg(Vec2(0.0f, -1.0f)), 360.0f, 0.01f);
  EXPECT_NEAR(math::AngleBetween(Vec2(0.3f, 0.2f), Vec2(0.3f, 0.7f)), 180.0f, 0.01f);
  EXPECT_NEAR(math::AngleBetween(Vec2(0.5f, 0.5f), Vec2(0.4f, 0.5f)), 90.0f, 0.01f);
  EXPECT_NEAR(math::AngleBetween(Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f)), 180.0f, 0.01f);
  // Not tied to the screen: mathematical convention, not wrapped.
  EXPECT_NEAR(math::AngleBetweenVectors(Vec2(1, 0), Vec2(0, 1)), 90.0f, 0.01f);
  EXPECT_NEAR(math::AngleBetweenVectors(Vec2(0, 1), Vec2(1, 0)), -90.0f, 0.01f);
}

TEST(AngleTest, ScreenShapedHelpers) {
  ScreenSize screen(1600, 900);
  const float k = 1600.0f / 900.0f;
  ExpectVec(math::AngleToScreenVector(0.0f), 0.0f, -k, kAngleTol);
  ExpectVec(math::AngleToVectorScaled(180.0f), 0.0f, k, kAngleTol);
  ExpectVec(math::AngleToScreenVector(90.0f), -1.0f, 0.0f, kAngleTol);
  // (0.1, 0.1) of a 1600 x 900 screen is 160 px across and 90 px down.
  float expected = std::atan2(160.0f, 90.0f) * 57.2957f + 180.0f;
  EXPECT_NEAR(math::ScreenAngleBetween(Vec2(0.2f, 0.2f), Vec2(0.3f, 0.3f)), expected, 0.01f);
}

TEST(AngleTest, WrapAngle) {
  struct Case {
    float in, out;
  } cases[] = {{-725.0f, 355.0f}, {720.0f, 0.0f},  {359.5f, 359.5f},
               {360.0f, 0.0f},    {-0.5f, 359.5f}, {0.0f, 0.0f}};
  for (const Case& c : cases) {
    float a = c.in;
    math::WrapAngle(a);
    EXPECT_NEAR(a, c.out, kTol) << c.in;
  }
  // Values too large for repeated steps of 360 still come back, and land in range.
  float huge = 1.0e30f;
  math::WrapAngle(huge);
  EXPECT_GE(huge, 0.0f);
  EXPECT_LT(huge, 360.0f);
  float inf = INFINITY;
  math::WrapAngle(inf);
  EXPECT_TRUE(std::isinf(inf));
}

TEST(AngleTest, SnapToStep) {
  struct Case {
    float value;
    int n;
    float min, max, out;
  } cases[] =
      {
          {0.12f, 4, 0.0f, 1.0f, 0.0f},    {0.125f, 4, 0.0f, 1.0f, 0.25f},  // midpoint goes up
          {1.3f, 4, 0.0f, 1.0f, 1.0f},     {-0.2f, 4, 0.0f, 1.0f, 0.0f},
          {0.9f, 4, 0.0f, 1.0f, 1.0f},     {0.6f, 4, 0.0f, 1.0f, 0.5f},
          {0.3f, 1, 0.0f, 1.0f, 0.3f},  // fewer than two steps: untouched
          {0.3f, 4, 1.0f, 0.0f, 0.3f},  // min above max: untouched
          {0.3f, 4, 0.5f, 0.5f, 0.5f},  // an empty range holds only min
          {12.4f, 2, 10.0f, 20.0f, 10.0f}, {14.0f, 2, 10.0f, 20.0f, 15.0f},
      };
  for (const Case& c : cases) {
    float v = c.value;
    math::SnapToStep(v, c.n, c.min, c.max);
    EXPECT_NEAR(v, c.out, kTol) << c.value << " n=" << c.n;
  }
  // Steps too small to advance a float must not spin forever.
  float big = 1.0e8f + 8.0f;
  math::SnapToStep(big, 1000000, 1.0e8f, 1.0e8f + 8.0f);
  EXPECT_TRUE(std::isfinite(big));
}

TEST(AngleFollowerTest, TurnsTheShortWayThroughZero) {
  math::AngleFollower f(10.0f, 10.0f);
  EXPECT_TRUE(f.active);
  f.target = 350.0f;
  bool passed359 = false;
  for (int i = 0; i < 100 && f.current != f.target; ++i) {
    f.Update(0.1f);
    float c = f.current;
    math::WrapAngle(c);
    // Never the long way round through 180.
    EXPECT_TRUE(c <= 10.0f || c >= 349.0f) << c;
    if (c > 358.5f && c < 360.0f) passed359 = true;
  }
  EXPECT_TRUE(passed359);
  EXPECT_EQ(f.current, 350.0f);
}

TEST(AngleFollowerTest, DistanceAndSnap) {
  math::AngleFollower f(90.0f, 359.0f);
  f.target = 1.0f;
  EXPECT_FLOAT_EQ(f.GetDistance(), 2.0f);

  // Speed 90 and dt 0.1: a step of 9 degrees, and anything closer than 18 snaps.
  struct Case {
    float from, to, after;
  } cases[] = {{0.0f, 17.9f, 17.9f},
               {0.0f, 18.1f, 9.0f},
               {10.0f, 355.0f, 355.0f},
               {100.0f, 50.0f, 91.0f},
               {350.0f, 20.0f, 359.0f}};
  for (const Case& c : cases) {
    math::AngleFollower g(90.0f, c.from);
    g.target = c.to;
    g.Update(0.1f);
    EXPECT_NEAR(g.current, c.after, kTol) << c.from << " -> " << c.to;
  }
}

TEST(GeometryTest, SegmentsIntersect) {
  Vec2 out(-7.0f, -7.0f);
  EXPECT_TRUE(math::SegmentsIntersect(Vec2(0, 0), Vec2(1, 1), Vec2(0, 1), Vec2(1, 0), out));
  ExpectVec(out, 0.5f, 0.5f);
  // Meeting at an end point counts.
  EXPECT_TRUE(math::SegmentsIntersect(Vec2(0, 0), Vec2(1, 0), Vec2(1, 0), Vec2(1, 1), out));
  ExpectVec(out, 1.0f, 0.0f);
  // Parallel and collinear segments do not.
  out = Vec2(-7.0f, -7.0f);
  EXPECT_FALSE(math::SegmentsIntersect(Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1), out));
  EXPECT_FALSE(math::SegmentsIntersect(Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0), Vec2(2, 0), out));
  // Lines that cross outside the segments leave the out point alone.
  EXPECT_FALSE(math::SegmentsIntersect(Vec2(0, 0), Vec2(1, 0), Vec2(2, -1), Vec2(2, 1), out));
  ExpectVec(out, -7.0f, -7.0f);
  EXPECT_TRUE(math::SegmentsCross(Vec2(0, 0), Vec2(1, 1), Vec2(0, 1), Vec2(1, 0), out));
}

TEST(GeometryTest, ClosestPointAndDistance) {
  Vec2 q;
  math::ClosestPointOnLine(q, Vec2(0, 0), Vec2(1, 0), Vec2(2, 1), false);
  ExpectVec(q, 2.0f, 0.0f);
  math::ClosestPointOnLine(q, Vec2(0, 0), Vec2(1, 0), Vec2(2, 1), true);
  ExpectVec(q, 1.0f, 0.0f);
  EXPECT_NEAR(math::DistanceToSegment(Vec2(0, 0), Vec2(1, 0), Vec2(0.5f, 0.3f)), 0.3f, kTol);
  EXPECT_NEAR(math::DistanceToSegment(Vec2(0, 0), Vec2(1, 0), Vec2(-3, 4)), 5.0f, kTol);
  // A line whose ends coincide is its one point.
  math::ClosestPointOnLine(q, Vec2(0.2f, 0.2f), Vec2(0.2f, 0.2f), Vec2(0.5f, 0.6f), false);
  ExpectVec(q, 0.2f, 0.2f);
  EXPECT_NEAR(math::DistanceToSegment(Vec2(1, 1), Vec2(1, 1), Vec2(4, 5)), 5.0f, kTol);
}

TEST(GeometryTest, RectsOverlap) {
  struct Case {
    Vec2 a0, a1, b0, b1;
    bool overlap;
  } cases[] = {
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {2, 2}, true},
      {{0, 0}, {1, 1}, {1, 0}, {2, 1}, false},             // shared edge only
      {{0, 0}, {1, 1}, {0, 1}, {1, 2}, false},             // shared edge only
      {{0, 0}, {1, 1}, {0.2f, 0.2f}, {0.4f, 0.4f}, true},  // inside
      {{0, 0}, {1, 1}, {3, 3}, {4, 4}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(math::RectsOverlap(c.a0, c.a1, c.b0, c.b1), c.overlap);
}

TEST(GeometryTest, PointInPolygon) {
  // An L shape: its notch is outside.
  const Vec2 l[] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
  EXPECT_TRUE(math::PointInPolygon(Vec2(0.5f, 1.5f), l, 6));
  EXPECT_TRUE(math::PointInPolygon(Vec2(1.5f, 0.5f), l, 6));
  EXPECT_FALSE(math::PointInPolygon(Vec2(1.5f, 1.5f), l, 6));
  EXPECT_FALSE(math::PointInPolygon(Vec2(3.0f, 0.5f), l, 6));
  EXPECT_FALSE(math::PointInPolygon(Vec2(0.5f, 0.5f), l, 0));
}

TEST(GeometryTest, PointInRotatedRect) {
  ScreenSize screen(800, 600);
  const Vec2 pos(0.5f, 0.5f);
  const Vec2 size(0.2f, 0.1f);
  // Unturned and centred: pos +- size / 2.
  EXPECT_TRUE(math::PointInRotatedRect(Vec2(0.59f, 0.54f), pos, size, 0.0f, true));
  EXPECT_FALSE(math::PointInRotatedRect(Vec2(0.61f, 0.5f), pos, size, 0.0f, true));
  EXPECT_FALSE(math::PointInRotatedRect(Vec2(0.5f, 0.56f), pos, size, 0.0f, true));
  // A quarter turn: the 0.2 side (160 px) now runs down the screen, 160 / 600 of its height.
  EXPECT_TRUE(math::PointInRotatedRect(Vec2(0.5f, 0.62f), pos, size, 90.0f, true));
  EXPECT_FALSE(math::PointInRotatedRect(Vec2(0.5f, 0.65f), pos, size, 90.0f, true));
  EXPECT_FALSE(math::PointInRotatedRect(Vec2(0.58f, 0.5f), pos, size, 90.0f, true));
  EXPECT_TRUE(math::PointInRotatedRect(Vec2(0.54f, 0.5f), pos, size, 90.0f, true));
}

TEST(GeometryTest, CircleSegmentContact) {
  float depth = -1.0f;
  Vec2 normal;
  EXPECT_TRUE(math::CircleSegmentContact(Vec2(0.5f, 0.2f), 0.2f, Vec2(0, 0), Vec2(1, 0), 0.05f,
                                         depth, normal));
  EXPECT_NEAR(depth, 0.05f, kTol);
  ExpectVec(normal, 0.0f, 1.0f);
  // Past an end the nearest point is that end.
  EXPECT_TRUE(math::CircleSegmentContact(Vec2(1.1f, 0.0f), 0.2f, Vec2(0, 0), Vec2(1, 0), 0.0f,
                                         depth, normal));
  ExpectVec(normal, 1.0f, 0.0f);
  EXPECT_FALSE(math::CircleSegmentContact(Vec2(0.5f, 0.3f), 0.1f, Vec2(0, 0), Vec2(1, 0), 0.1f,
                                          depth, normal));
  // A segment without length touches nothing.
  EXPECT_FALSE(
      math::CircleSegmentContact(Vec2(0, 0), 1.0f, Vec2(0, 0), Vec2(0, 0), 1.0f, depth, normal));
}

TEST(GeometryTest, ClipSegmentToBox) {
  const math::Vec3 mn(0, 0, 0), mx(1, 1, 1);
  EXPECT_EQ(math::BoxOutcode(math::Vec3(2, -1, 0.5f), mn, mx), math::kOutRight | math::kOutBelow);
  EXPECT_EQ(math::BoxOutcode(math::Vec3(-1, 2, 2), mn, mx),
            math::kOutLeft | math::kOutAbove | math::kOutFar);
  math::Vec3 out;
  // Start outside, end inside: the end point, not the entry point.
  EXPECT_TRUE(math::ClipSegmentToBox(mn, mx, math::Vec3(-1, 0.5f, 0.5f),
                                     math::Vec3(0.5f, 0.5f, 0.5f), out));
  EXPECT_FLOAT_EQ(out.x, 0.5f);
  // Start inside: the start.
  EXPECT_TRUE(
      math::ClipSegmentToBox(mn, mx, math::Vec3(0.25f, 0.5f, 0.5f), math::Vec3(3, 3, 3), out));
  EXPECT_FLOAT_EQ(out.x, 0.25f);
  // Right through: where it enters.
  EXPECT_TRUE(
      math::ClipSegmentToBox(mn, mx, math::Vec3(-1, 0.5f, 0.5f), math::Vec3(2, 0.5f, 0.5f), out));
  EXPECT_FLOAT_EQ(out.x, 0.0f);
  EXPECT_FLOAT_EQ(out.y, 0.5f);
  // Both on the same outside.
  EXPECT_FALSE(math::ClipSegmentToBox(mn, mx, math::Vec3(2, 0, 0), math::Vec3(3, 1, 1), out));
  // Passing by a corner.
  EXPECT_FALSE(
      math::ClipSegmentToBox(mn, mx, math::Vec3(-1, 0.5f, 0.5f), math::Vec3(0.5f, 3, 0.5f), out));
  Vec2 hit;
  EXPECT_TRUE(math::SegmentHitsRect(Vec2(0, 0), Vec2(1, 1), Vec2(0.5f, -1), Vec2(0.5f, 2), hit));
  ExpectVec(hit, 0.5f, 0.0f);
}

TEST(GeometryTest, OrthogonalVectors) {
  const math::Vec3 normals[] = {
      {0, 0, 1}, {0, 1, 0}, {1, 0, 0}, {0.6f, 0.0f, 0.8f}, {0.3f, 0.4f, 0.866f}};
  for (const math::Vec3& n : normals) {
    for (math::Vec3 o : {math::OrthogonalFromZ(n), math::OrthogonalFromX(n)}) {
      EXPECT_NEAR(o.Dot(n), 0.0f, kTol);
      EXPECT_NEAR(o.Length(), 1.0f, kTol);
    }
  }
}

TEST(KeyListTest, SegmentsAndFractions) {
  math::KeyList keys(0.0f, 1.0f);
  keys.AddKey(0.5f);
  keys.AddKey(0.5f + 5e-7f);  // within 1e-6 of a present key
  ASSERT_EQ(keys.Keys().size(), 3u);
  EXPECT_EQ(keys.Keys()[1], 0.5f);
  struct Case {
    float x;
    int segment;
    float fraction;
  } cases[] = {
      {0.25f, 1, 0.5f}, {0.75f, 2, 0.5f}, {1.5f, 2, 1.0f}, {-1.0f, 1, 0.0f}, {0.5f, 2, 0.0f}};
  for (const Case& c : cases) {
    EXPECT_EQ(keys.FindSegment(c.x), c.segment) << c.x;
    EXPECT_NEAR(keys.GetSegmentFraction(c.x), c.fraction, kTol) << c.x;
  }
  // Two equal keys make an empty segment: before it or past it, never a division by zero.
  math::KeyList flat(0.5f, 0.5f);
  EXPECT_EQ(flat.GetSegmentFraction(0.2f), 0.0f);
  EXPECT_EQ(flat.GetSegmentFraction(0.5f), 1.0f);
  EXPECT_EQ(flat.GetSegmentFraction(0.9f), 1.0f);
}

}  // namespace
