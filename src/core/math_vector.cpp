/*
 * Implements the degree-based angle helpers, the angle follower's stepping, the 2D and 3D
 * geometric tests and the key list's segment search. The angle functions build directions from
 * sines of the angle plus fixed offsets; the screen variants then scale by ScreenMetrics.
 * PointInRotatedRect builds four corners from AngleToVector and hands them to PointInPolygon.
 * SegmentHitsRect lifts a 2D segment into a thin box for ClipSegmentToBox, which decides which
 * faces to try from BoxOutcode. GetSegmentFraction uses FindSegment and assumes the keys are in
 * ascending order.
 */
#include "core/math_vector.h"

#include <algorithm>

#include "core/screen_metrics.h"

namespace math {

// --- Angles ---------------------------------------------------------------------------------

Vec2 AngleToVector(float angle) {
  float r = angle * kDegToRad;
  // The second component, -sin(r + quarter turn), is -cos r. Angle 0 gives about (0, -1), which is
  // up; 90 gives about (-1, 0), which is left.
  return Vec2(-std::sin(r), -std::sin(r + kQuarterTurnRad));
}

Vec2 AngleToVectorRef(const float& angle) {
  return AngleToVector(angle);
}

Vec2 AngleToScreenVector(float angle) {
  Vec2 v = AngleToVector(angle);
  // Only y is scaled, so the result is no longer of unit length unless the screen is square.
  v.y *= ScreenMetrics.widthOverHeight;
  return v;
}

Vec2 AngleToVectorScaled(const float& angle) {
  return AngleToScreenVector(angle);
}

Vec2 AngleToSideVectorRef(const float& angle) {
  float r = angle * kDegToRad;
  // This is (-cos r, sin r), the direction of angle + 90. Angle 0 gives about (-1, 0), the same as
  // AngleToVector(90).
  return Vec2(-std::sin(r + kQuarterTurnRad), -std::sin(r + kHalfTurnRad));
}

float VectorToAngleDeg(const Vec2& v) {
  // The arguments are swapped so that up (0, -1) gives 180 + 180 = 360, left (-1, 0) gives -90 +
  // 180 = 90, and down (0, 1) gives 180.
  return std::atan2(v.x, v.y) * kRadToDeg + 180.0f;
}

float AngleBetween(const Vec2& a, const Vec2& b) {
  return VectorToAngleDeg(b - a);
}

float ScreenAngleBetween(const Vec2& a, const Vec2& b) {
  float w = static_cast<float>(ScreenMetrics.width);
  float h = static_cast<float>(ScreenMetrics.height);
  // Scaling dx by the width and dy by the height turns differences measured in screen fractions
  // into pixel differences before the angle is taken.
  return std::atan2(w * (b.x - a.x), h * (b.y - a.y)) * kRadToDeg + 180.0f;
}

float AngleBetweenVectors(const Vec2& a, const Vec2& b) {
  // The result lies in (-360, 360) and is not wrapped.
  return (std::atan2(b.y, b.x) - std::atan2(a.y, a.x)) * kRadToDeg;
}

void WrapAngle(float& angle) {
  // Adding 360 no longer changes a float this large (or infinite): the loops below would never
  // end, so reduce it first. Ordinary angles keep the repeated-addition result.
  if (!std::isfinite(angle)) return;
  if (std::fabs(angle) >= 1.0e6f) angle = std::fmod(angle, 360.0f);
  while (angle < 0.0f) angle += 360.0f;
  while (angle >= 360.0f) angle -= 360.0f;
}

void SnapToStep(float& value, int n, float min, float max) {
  if (n < 2 || min > max) return;
  if (value < min) {
    value = min;
    return;
  }
  if (value > max) {
    value = max;
    return;
  }
  // For example, min 0, max 10 and n 4 give a step of 2.5. A value of 3.7 falls in [2.5, 5] and
  // stays below 3.75, so it becomes 2.5, while 3.75 becomes 5. A value equal to max is caught by
  // the last step and stays at max.
  float step = (max - min) / static_cast<float>(n);
  for (float s = min; s < max; s += step) {
    if (s <= value && value <= s + step) {
      value = (value < s + step / 2.0f) ? s : s + step;
      return;
    }
    // A step too small to move s would never reach max.
    if (s + step <= s) return;
  }
}

void AngleFollower::Update(float dt) {
  float step = dt * speed;
  // Each update wraps an angle by only one turn, so a value several turns out of range takes
  // several updates to come back into range.
  if (current >= 360.0f) {
    current -= 360.0f;
  } else if (current < 0.0f) {
    current += 360.0f;
  }
  if (target >= 360.0f) {
    target -= 360.0f;
  } else if (target < 0.0f) {
    target += 360.0f;
  }
  float d = std::fabs(target - current);
  // A plain difference over 180 means the shorter way crosses 0/360, so the direction is flipped.
  // With current 350 and target 10, current -= (negative step) raises current toward 360, and the
  // next update wraps it.
  if (d > 180.0f) step = -step;
  float snap = std::fabs(2.0f * step);
  // The follower snaps when it is within two steps, either directly or across the wrap. With speed
  // 90 and dt 0.1 the step is 9 and the snap is 18, so a gap of 15 snaps.
  if (d < snap || d > 360.0f - snap) {
    current = target;
    return;
  }
  if (target > current) {
    current += step;
  } else {
    current -= step;
  }
}

float AngleFollower::GetDistance() const {
  float d = std::fabs(target - current);
  return d <= 180.0f ? d : 360.0f - d;
}

// --- Geometry -------------------------------------------------------------------------------

bool RectsOverlap(const Vec2& a0, const Vec2& a1, const Vec2& b0, const Vec2& b1) {
  Vec2 ca = a0 + (a1 - a0) / 2.0f;
  Vec2 cb = b0 + (b1 - b0) / 2.0f;
  float hx = (a1.x - a0.x) / 2.0f + (b1.x - b0.x) / 2.0f;
  float hy = (a1.y - a0.y) / 2.0f + (b1.y - b0.y) / 2.0f;
  // The rectangles overlap when the centres are closer on each axis than the sum of the
  // half-sizes. The test is strict, so shared edges do not count.
  return std::fabs(cb.x - ca.x) < hx && std::fabs(cb.y - ca.y) < hy;
}

void ClosestPointOnLine(Vec2& out, const Vec2& a, const Vec2& b, const Vec2& p, bool clamp) {
  Vec2 d = b - a;
  float dd = d.Dot(d);
  if (dd == 0.0f) {
    out = a;
    return;
  }
  // t is the projection of p onto a-b: 0 at a, 1 at b.
  float t = (p - a).Dot(d) / dd;
  if (clamp) t = std::clamp(t, 0.0f, 1.0f);
  out = a + d * t;
}

float DistanceToSegment(const Vec2& a, const Vec2& b, const Vec2& p) {
  Vec2 q;
  ClosestPointOnLine(q, a, b, p, true);
  return (q - p).Length();
}

bool SegmentsIntersect(const Vec2& a0, const Vec2& a1, const Vec2& b0, const Vec2& b1, Vec2& out) {
  float denom = (b1.y - b0.y) * (a1.x - a0.x) - (a1.y - a0.y) * (b1.x - b0.x);
  // Parallel and collinear segments both land here, even when collinear segments overlap.
  if (denom > -kEpsilon && denom < kEpsilon) return false;
  float ta = ((a0.y - b0.y) * (b1.x - b0.x) - (b1.y - b0.y) * (a0.x - b0.x)) / denom;
  float tb = ((a0.y - b0.y) * (a1.x - a0.x) - (a1.y - a0.y) * (a0.x - b0.x)) / denom;
  if (ta < 0.0f || ta > 1.0f || tb < 0.0f || tb > 1.0f) return false;
  out = a0 + (a1 - a0) * ta;
  return true;
}

bool PointInPolygon(const Vec2& p, const Vec2* corners, int count) {
  if (!corners || count <= 0) return false;
  bool inside = false;
  for (int i = 0, j = count - 1; i < count; j = i++) {
    const Vec2& ci = corners[i];
    const Vec2& cj = corners[j];
    // The edge straddles the horizontal line through p, which also guarantees that cj.y != ci.y
    // for the division.
    if ((ci.y > p.y) != (cj.y > p.y)) {
      float x = (cj.x - ci.x) * (p.y - ci.y) / (cj.y - ci.y) + ci.x;
      if (p.x < x) inside = !inside;
    }
  }
  return inside;
}

bool PointInRotatedRect(const Vec2& p, const Vec2& pos, const Vec2& size, float angle,
                        bool centred) {
  Vec2 up = AngleToVector(angle);
  // Only the side axis is corrected for the screen's shape.
  Vec2 side(-up.y, ScreenMetrics.widthOverHeight * up.x);
  Vec2 c[4];
  // Starting from the centre, the code moves half the width along side and back half the height
  // along up. The loop then walks up, across by -side, and down.
  c[0] = centred ? pos + side * (size.x / 2.0f) - up * (size.y / 2.0f) : pos;
  c[1] = c[0] + up * size.y;
  c[2] = c[1] - side * size.x;
  c[3] = c[2] - up * size.y;
  return PointInPolygon(p, c, 4);
}

bool CircleSegmentContact(const Vec2& centre, float radius, const Vec2& a, const Vec2& b,
                          float segmentRadius, float& depth, Vec2& normal) {
  Vec2 d = b - a;
  if (d.Length() < kEpsilon) return false;
  float t = (centre - a).Dot(d) / d.Dot(d);
  // t is clamped to the segment's ends, so q is the segment point nearest the centre.
  Vec2 q = t < 0.0f ? a : (t < 1.0f ? a + d * t : b);
  Vec2 n = centre - q;
  float len = n.Length();
  float reach = radius + segmentRadius;
  if (len > reach) return false;
  depth = reach - len;
  // A centre lying exactly on the segment gives len 0, and the normal then stays (0, 0).
  n.Normalize();
  normal = n;
  return true;
}

uint32_t BoxOutcode(const Vec3& p, const Vec3& min, const Vec3& max) {
  uint32_t code = 0;
  if (p.x > max.x) {
    code |= kOutRight;
  } else if (p.x < min.x) {
    code |= kOutLeft;
  }
  if (p.y > max.y) {
    code |= kOutAbove;
  } else if (p.y < min.y) {
    code |= kOutBelow;
  }
  if (p.z > max.z) {
    code |= kOutFar;
  } else if (p.z < min.z) {
    code |= kOutNear;
  }
  return code;
}

namespace {

bool Within(float v, float lo, float hi) {
  return lo <= v && v <= hi;
}

}  // namespace

bool ClipSegmentToBox(const Vec3& min, const Vec3& max, const Vec3& s, const Vec3& e, Vec3& out) {
  uint32_t c0 = BoxOutcode(s, min, max);
  if (c0 == 0) {
    out = s;
    return true;
  }
  uint32_t c1 = BoxOutcode(e, min, max);
  if (c1 == 0) {
    out = e;
    return true;
  }
  // Both ends lie outside the same face, so the segment cannot reach the box.
  if (c0 & c1) return false;
  // A face on the start's outside is crossed only when the end lies past its plane, so the
  // divisions below never see a zero span.
  Vec3 d = e - s;
  // Each face the start lies outside is tried in turn, and the first crossing inside the other two
  // ranges wins. out is partly written even when the function returns false.
  if (c0 & (kOutRight | kOutLeft)) {
    out.x = (c0 & kOutRight) ? max.x : min.x;
    float t = (out.x - s.x) / d.x;
    out.y = s.y + d.y * t;
    out.z = s.z + d.z * t;
    if (Within(out.y, min.y, max.y) && Within(out.z, min.z, max.z)) return true;
  }
  if (c0 & (kOutAbove | kOutBelow)) {
    out.y = (c0 & kOutAbove) ? max.y : min.y;
    float t = (out.y - s.y) / d.y;
    out.x = s.x + d.x * t;
    out.z = s.z + d.z * t;
    if (Within(out.x, min.x, max.x) && Within(out.z, min.z, max.z)) return true;
  }
  if (c0 & (kOutNear | kOutFar)) {
    out.z = (c0 & kOutFar) ? max.z : min.z;
    float t = (out.z - s.z) / d.z;
    out.x = s.x + d.x * t;
    out.y = s.y + d.y * t;
    if (Within(out.x, min.x, max.x) && Within(out.y, min.y, max.y)) return true;
  }
  return false;
}

bool SegmentHitsRect(const Vec2& rmin, const Vec2& rmax, const Vec2& s, const Vec2& e, Vec2& out) {
  Vec3 hit;
  // Both ends sit at z 0 inside the -1..1 slab, so z never clips and only x and y decide the
  // result.
  bool ok = ClipSegmentToBox(Vec3(rmin.x, rmin.y, -1.0f), Vec3(rmax.x, rmax.y, 1.0f),
                             Vec3(s.x, s.y, 0.0f), Vec3(e.x, e.y, 0.0f), hit);
  // out is set even when ok is false.
  out = Vec2(hit.x, hit.y);
  return ok;
}

Vec3 OrthogonalFromZ(const Vec3& n) {
  // The helper axis is chosen so that it is not nearly parallel to n, which keeps the cross
  // product away from zero.
  Vec3 a = std::fabs(n.z) > kAxisSwitch ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(0.0f, 0.0f, 1.0f);
  Vec3 r = a.Cross(n);
  r.Normalize();
  return r;
}

Vec3 OrthogonalFromX(const Vec3& n) {
  Vec3 a = std::fabs(n.x) > kAxisSwitch ? Vec3(0.0f, 1.0f, 0.0f) : Vec3(1.0f, 0.0f, 0.0f);
  Vec3 r = a.Cross(n);
  r.Normalize();
  return r;
}

// --- Key list -------------------------------------------------------------------------------

void KeyList::AddKey(float x) {
  for (float k : keys_) {
    if (x - kEpsilon < k && k < x + kEpsilon) return;
  }
  keys_.push_back(x);
  // The list is re-sorted on every added key.
  std::sort(keys_.begin(), keys_.end(), FloatLess);
}

int KeyList::FindSegment(float x) const {
  int n = static_cast<int>(keys_.size());
  for (int i = 1; i < n; ++i) {
    // With keys 0, 5 and 10, x = 3 gives 1, x = 7 gives 2, and both x = 12 and x = -1 give the end
    // segments 2 and 1. Fewer than two keys give 0 or -1.
    if (x < keys_[i]) return i;
  }
  return n - 1;
}

float KeyList::GetSegmentFraction(float x) const {
  int i = FindSegment(x);
  if (i < 1) return 0.0f;
  float lo = keys_[i - 1];
  float hi = keys_[i];
  // Two equal keys make an empty segment: x is either before it or past it.
  if (hi == lo) return x < hi ? 0.0f : 1.0f;
  // With keys 0, 5 and 10, x = 7 gives (7 - 5) / 5 = 0.4, and x = 12 is clamped to 1.
  return std::clamp((x - lo) / (hi - lo), 0.0f, 1.0f);
}

}  // namespace math
