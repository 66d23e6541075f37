/*
 * Implements a curve through owned control points. Segment lengths and the total length are
 * measured lazily by summing chords, and stay cached until an edit marks them -1. Every position
 * query reaches the curve through GetSegmentPoint, which clamps its inputs and picks four
 * neighbouring points for EvaluateSegment. Projection first finds a straight chord between control
 * points near the point, then refines along that segment's curve. SplineCache2D lays evenly spaced
 * samples by stepping the base distance query, and debug drawing goes out through the
 * SplineDebugSink seam.
 */
#include "core/spline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/screen_metrics.h"

namespace math {

namespace {

// Each component times 255, low 8 bits.
uint32_t PackColour(float r, float g, float b, float a) {
  auto channel = [](float v) -> uint32_t {
    float s = v * 255.0f;
    // The range test keeps the float-to-int32 conversion defined; NaN and huge values give 0.
    // Values beyond 0..1 wrap instead of clamping: 2.0 gives 510, whose low byte is 254.
    if (!(s > -2147483648.0f && s < 2147483648.0f)) return 0u;
    return static_cast<uint32_t>(static_cast<int32_t>(s)) & 0xFFu;
  };
  // Alpha goes in the top byte, then red, green and blue.
  return (channel(a) << 24) | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}

}  // namespace


// The four weights sum to 1 for every t; t = 0 gives weights (0, 1, 0, 0) and t = 1 gives (0, 0,
// 1, 0), so the segment passes through p1 and p2.
void CatmullRom(Vec2& out, const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3,
                float t) {
  float t2 = t * t;
  float t3 = t2 * t;
  float w0 = -0.5f * t3 + t2 - 0.5f * t;
  float w1 = 1.5f * t3 - 2.5f * t2 + 1.0f;
  float w2 = -1.5f * t3 + 2.0f * t2 + 0.5f * t;
  float w3 = 0.5f * t3 - 0.5f * t2;
  out.x = w0 * p0.x + w1 * p1.x + w2 * p2.x + w3 * p3.x;
  out.y = w0 * p0.y + w1 * p1.y + w2 * p2.y + w3 * p3.y;
}

// --- Spline2D -------------------------------------------------------------------------------

Spline2D::~Spline2D() = default;

void Spline2D::CopyFrom(const Spline2D& other) {
  // Without this guard, Clear would destroy the very points about to be copied. Only points,
  // lengths and mode are copied; radii, subdivisions, yScale and maxControlPoints stay this
  // spline's own.
  if (&other == this) return;
  Clear();
  for (const auto& p : other.points_) points_.push_back(std::make_unique<ControlPoint>(*p));
  totalLength_ = other.totalLength_;
  interpolationMode = other.interpolationMode;
}

void Spline2D::InsertControlPoint(const Vec2& position, int index) {
  int count = GetControlPointCount();
  if (count >= maxControlPoints) return;
  auto p = std::make_unique<ControlPoint>();
  p->position = position;
  if (index < 0 || index >= count) {
    // The old last point gains a segment to the new point, so its length must be measured afresh.
    if (count > 0) points_.back()->segmentLength = -1.0f;
    points_.push_back(std::move(p));
  } else {
    // The point before the insertion now ends its segment at the new point instead of its old
    // neighbour.
    if (index > 0) points_[index - 1]->segmentLength = -1.0f;
    points_.insert(points_.begin() + index, std::move(p));
  }
  totalLength_ = -1.0f;
}

void Spline2D::RemoveControlPoint(int index) {
  if (index < 0 || index >= GetControlPointCount()) return;
  if (index > 0) points_[index - 1]->segmentLength = -1.0f;
  totalLength_ = -1.0f;
  // The point is moved out before the erase so it can pass through the DeleteControlPoint hook.
  std::unique_ptr<ControlPoint> p = std::move(points_[index]);
  points_.erase(points_.begin() + index);
  DeleteControlPoint(std::move(p));
}

void Spline2D::SetControlPoint(int index, const Vec2& position) {
  if (index < 0 || index >= GetControlPointCount()) return;
  points_[index]->position = position;
  points_[index]->segmentLength = -1.0f;
  if (index > 0) points_[index - 1]->segmentLength = -1.0f;
  totalLength_ = -1.0f;
}

Spline2D::ControlPoint* Spline2D::GetControlPoint(int index) {
  if (index < 0 || index >= GetControlPointCount()) return nullptr;
  return points_[index].get();
}

const Spline2D::ControlPoint* Spline2D::GetControlPoint(int index) const {
  if (index < 0 || index >= GetControlPointCount()) return nullptr;
  return points_[index].get();
}

bool Spline2D::FindControlPoint(const Vec2& point, int* outIndex, float radius) const {
  // The first point in index order within the radius wins, not the nearest.
  float r = radius > 0.0f ? radius : pickRadius;
  for (int i = 0; i < GetControlPointCount(); ++i) {
    if (ScaledDistance(points_[i]->position, point) < r) {
      if (outIndex) *outIndex = i;
      return true;
    }
  }
  return false;
}

void Spline2D::Clear() {
  // Each point passes through the DeleteControlPoint hook before the vector is emptied.
  for (auto& p : points_) DeleteControlPoint(std::move(p));
  points_.clear();
  totalLength_ = -1.0f;
}

void Spline2D::DeleteControlPoint(std::unique_ptr<ControlPoint> point) {
  point.reset();
}

float Spline2D::ScaledDistance(const Vec2& a, const Vec2& b) const {
  float dx = b.x - a.x;
  // Example: with yScale 0.75, a step of dx 0 and dy 0.3 measures 0.4.
  float dy = (b.y - a.y) / yScale;
  return std::sqrt(dx * dx + dy * dy);
}

void Spline2D::MeasureSegment(int i) {
  int count = GetControlPointCount();
  // The last point has no segment, so asking for it leaves its length at -1.
  if (i < 0 || i >= count - 1) return;
  float length = 0.0f;
  Vec2 prev = points_[i]->position;
  // The chords start at t = 0 and end at t = 1; with 20 subdivisions the sampled t values are
  // 0.05, 0.10 up to 1.0. A chord sum never exceeds the true arc length.
  for (int k = 1; k <= measureSubdivisions; ++k) {
    Vec2 p;
    GetSegmentPoint(p, i, static_cast<float>(k) / static_cast<float>(measureSubdivisions));
    length += ScaledDistance(prev, p);
    prev = p;
  }
  points_[i]->segmentLength = length;
}

float Spline2D::GetLength() {
  // Any insert, remove, set or clear resets this to -1, so a non-negative value is always current.
  // Fewer than two points caches 0.
  if (totalLength_ >= 0.0f) return totalLength_;
  totalLength_ = 0.0f;
  int count = GetControlPointCount();
  if (count < 2) return totalLength_;
  for (int i = 0; i < count - 1; ++i) {
    if (points_[i]->segmentLength < 0.0f) MeasureSegment(i);
    totalLength_ += points_[i]->segmentLength;
  }
  return totalLength_;
}

void Spline2D::EvaluateSegment(Vec2& out, const Vec2& p0, const Vec2& p1, const Vec2& p2,
                               const Vec2& p3, float t) const {
  // Any mode other than Catmull-Rom or Hermite falls through to the straight line.
  if (interpolationMode == kInterpCatmullRom) {
    CatmullRom(out, p0, p1, p2, p3, t);
    return;
  }
  if (interpolationMode == kInterpHermite) {
    float t2 = t * t;
    float t3 = t2 * t;
    // With these tangents the Hermite form yields the same curve as Catmull-Rom, computed through
    // the Hermite basis.
    Vec2 m1 = (p2 - p0) * 0.5f;
    Vec2 m2 = (p3 - p1) * 0.5f;
    out = p1 * (2.0f * t3 - 3.0f * t2 + 1.0f) + m1 * (t3 - 2.0f * t2 + t) +
          p2 * (-2.0f * t3 + 3.0f * t2) + m2 * (t3 - t2);
    return;
  }
  out = p1 + (p2 - p1) * t;
}

void Spline2D::GetSegmentPoint(Vec2& out, int segment, float t) const {
  int count = GetControlPointCount();
  if (count < 2) {
    out = Vec2();
    return;
  }
  // Segment and t are clamped to the ends instead of extrapolating, so callers may pass any value.
  if (segment < 0) {
    out = points_[0]->position;
    return;
  }
  if (segment >= count - 1) {
    out = points_[count - 1]->position;
    return;
  }
  if (t < 0.0f) {
    out = points_[segment]->position;
    return;
  }
  if (t > 1.0f) {
    out = points_[segment + 1]->position;
    return;
  }
  // At the ends the missing neighbour is replaced by the end point itself. Example with 3 points,
  // segment 1: p0 is point 0 and p3 is point 2, since index 3 does not exist.
  const Vec2& p0 = points_[segment > 0 ? segment - 1 : 0]->position;
  const Vec2& p1 = points_[segment]->position;
  const Vec2& p2 = points_[segment + 1]->position;
  const Vec2& p3 = points_[segment + 2 < count ? segment + 2 : segment + 1]->position;
  EvaluateSegment(out, p0, p1, p2, p3, t);
}

void Spline2D::GetPointAt(Vec2& out, float position, int mode) {
  int count = GetControlPointCount();
  if (count < 2) {
    out = Vec2();
    return;
  }
  if (position <= 0.0f) {
    out = points_[0]->position;
    return;
  }
  const Vec2& last = points_[count - 1]->position;
  if (mode == kSplinePointIndex) {
    if (position >= static_cast<float>(count - 1)) {
      out = last;
      return;
    }
    // Example: position 1.25 picks segment 1 at t = 0.25.
    int i = static_cast<int>(std::floor(position));
    GetSegmentPoint(out, i, position - static_cast<float>(i));
    return;
  }
  float distance = position;
  // Example: fraction 0.5 of a length of 5 asks for distance 2.5.
  if (mode == kSplineFraction) distance = GetLength() * position;
  if (distance >= GetLength()) {
    out = last;
    return;
  }
  for (int i = 0; i < count - 1; ++i) {
    if (points_[i]->segmentLength < 0.0f) MeasureSegment(i);
    float len = points_[i]->segmentLength;
    // distance < len implies a segment of positive length.
    if (distance < len) {
      GetSegmentPoint(out, i, distance / len);
      return;
    }
    distance -= len;
  }
  // Reached only when float rounding of the subtractions leaves the distance at or past the last
  // segment's length.
  out = last;
}

int Spline2D::FindSegment(float position, int mode) {
  int count = GetControlPointCount();
  if (count < 2 || position <= 0.0f) return 0;
  // An unknown mode answers as if the position lay past the end: count - 1, the last point's
  // index, which starts no segment.
  if (mode < kSplineDistance || mode > kSplineFraction) return count - 1;
  if (mode == kSplinePointIndex) {
    if (position >= static_cast<float>(count - 1)) return count - 1;
    return static_cast<int>(std::floor(position));
  }
  float distance = position;
  if (mode == kSplineFraction) distance = GetLength() * position;
  if (distance >= GetLength()) return count - 1;
  for (int i = 0; i < count - 1; ++i) {
    if (points_[i]->segmentLength < 0.0f) MeasureSegment(i);
    float len = points_[i]->segmentLength;
    if (distance < len) return i;
    distance -= len;
  }
  return count - 1;
}

bool Spline2D::FindControlSegment(const Vec2& point, int* outIndex, Vec2* outPoint,
                                  float radius) const {
  float r = radius > 0.0f ? radius : projectionRadius;
  // Straight chords are tested, not the curve, and the distance ignores yScale.
  for (int i = 0; i + 1 < GetControlPointCount(); ++i) {
    const Vec2& a = points_[i]->position;
    Vec2 d = points_[i + 1]->position - a;
    float dd = d.Dot(d);
    // A chord of zero length has no interior.
    if (dd == 0.0f) continue;
    float t = (point - a).Dot(d) / dd;
    // A foot exactly on a chord's end, or beyond it, does not count; a point at a control point is
    // left to the neighbouring chord.
    if (!(t > 0.0f && t < 1.0f)) continue;
    Vec2 q = a + d * t;
    if ((point - q).Length() < r) {
      if (outIndex) *outIndex = i;
      if (outPoint) *outPoint = q;
      return true;
    }
  }
  return false;
}

float Spline2D::DistanceToSegmentStart(int i) {
  float sum = 0.0f;
  for (int k = 0; k < i; ++k) {
    if (points_[k]->segmentLength < 0.0f) MeasureSegment(k);
    sum += points_[k]->segmentLength;
  }
  return sum;
}

bool Spline2D::ProjectToDistance(const Vec2& point, float* outDistance, float radius) {
  float r = radius > 0.0f ? radius : projectionRadius;
  // The search radius grows in steps of r. Example: r 0.02, 20 subdivisions and length 1 give a
  // limit of min(0.4, 0.1) = 0.1, so about four radii are tried. Step 1 is tried whatever the
  // limit.
  float limit = std::min(static_cast<float>(measureSubdivisions) * r, 0.1f * GetLength());
  int segment = -1;
  for (int step = 1;; ++step) {
    float s = r * static_cast<float>(step);
    if (step > 1 && !(s < limit)) break;
    if (FindControlSegment(point, &segment, nullptr, s)) break;
    // limit is at most measureSubdivisions * r, so this stops after that many tries.
    if (step > measureSubdivisions) break;
  }
  if (segment < 0) return false;

  // Within the found segment, the curve is cut into n chords and the nearest perpendicular foot is
  // kept. Its position becomes tau = (k + u) / n; for example k 3, u 0.5 and n 20 give 0.175.
  const int n = measureSubdivisions;
  Vec2 start;
  GetSegmentPoint(start, segment, 0.0f);
  bool found = false;
  float best = 0.0f;
  float tau = 0.0f;
  for (int k = 0; k < n; ++k) {
    Vec2 end;
    GetSegmentPoint(end, segment, static_cast<float>(k + 1) / static_cast<float>(n));
    Vec2 chord = end - start;
    float cc = chord.Dot(chord);
    if (cc > 0.0f) {
      float u = (point - start).Dot(chord) / cc;
      if (u >= 0.0f && u <= 1.0f) {
        float dist = (point - (start + chord * u)).Length();
        if (!found || dist < best) {
          found = true;
          best = dist;
          tau = (static_cast<float>(k) + u) / static_cast<float>(n);
        }
      }
    }
    start = end;
  }
  // The grown radius only located the segment; the curve point itself must still lie within the
  // original r.
  if (!found || best > r) return false;
  if (outDistance) {
    float len = points_[segment]->segmentLength;
    if (len < 0.0f) {
      MeasureSegment(segment);
      len = points_[segment]->segmentLength;
    }
    *outDistance = DistanceToSegmentStart(segment) + tau * len;
  }
  return true;
}

bool Spline2D::ProjectPoint(const Vec2& point, Vec2* outPoint, float radius) {
  float distance = 0.0f;
  if (!ProjectToDistance(point, &distance, radius)) return false;
  // The distance is turned back into a point by the same linear mapping, so the point lies on the
  // curve.
  if (outPoint) GetPointAt(*outPoint, distance, kSplineDistance);
  return true;
}

void Spline2D::DebugDraw(float r, float g, float b, float a) {
  int count = GetControlPointCount();
  for (int i = 0; i + 1 < count; ++i) {
    Vec2 from;
    GetSegmentPoint(from, i, 0.0f);
    for (int k = 1; k <= drawSubdivisions; ++k) {
      Vec2 to;
      GetSegmentPoint(to, i, static_cast<float>(k) / static_cast<float>(drawSubdivisions));
      DrawSegmentLine(from, to, r, g, b, a);
      from = to;
    }
    // Each control point is marked after its outgoing segment's lines. The last point has no
    // segment, so it is marked after the loop.
    DrawControlPoint(*points_[i], r, g, b, a);
  }
  if (count > 0) DrawControlPoint(*points_[count - 1], r, g, b, a);
}

void Spline2D::DrawSegmentLine(const Vec2& from, const Vec2& to, float r, float g, float b,
                               float a) {
  if (SplineDebugSink* sink = SplineDebugSink::Get()) {
    sink->AddLine2D(from, to, PackColour(r, g, b, a), false);
  }
}

void Spline2D::DrawControlPoint(const ControlPoint& point, float r, float g, float b, float a) {
  SplineDebugSink* sink = SplineDebugSink::Get();
  if (!sink) return;
  // A 5-pixel half-size in screen fractions: at 800 x 600 this is 0.00625 by about 0.00833.
  Vec2 half(5.0f / static_cast<float>(ScreenMetrics.width),
            5.0f / static_cast<float>(ScreenMetrics.height));
  sink->AddBox2D(point.position - half, point.position + half, PackColour(r, g, b, a),
                        false);
}

// --- SplineCache2D --------------------------------------------------------------------------

SplineCache2D::~SplineCache2D() = default;

void SplineCache2D::Clear() {
  // Without the override, the samples would outlive the points they were built from.
  Spline2D::Clear();
  ClearCache();
}

void SplineCache2D::ClearCache() {
  samples_.clear();
  // The capacity is also released, so a cleared cache holds no memory.
  samples_.shrink_to_fit();
}

void SplineCache2D::BuildCache() {
  ClearCache();
  if (GetControlPointCount() < 2) return;
  // A spacing that is not positive cannot space anything out.
  if (!(spacing_ > 0.0f)) return;
  float total = GetLength();
  // Points that all coincide measure 0 and still hold the first sample.
  double wanted = std::ceil(static_cast<double>(total) / spacing_);
  // The bound keeps 4 * n, the loop's step limit, inside int.
  if (!(wanted < static_cast<double>(INT32_MAX / 4))) return;
  const int n = std::max(1, static_cast<int>(wanted));
  samples_.reserve(static_cast<size_t>(n));
  Vec2 prev = points_[0]->position;
  samples_.push_back({prev, 0.0f});
  float acc = 0.0f;
  // The walk steps a quarter spacing at a time. Chord lengths are added up, and a sample is
  // emitted each time the sum reaches the spacing. The carried remainder keeps later samples from
  // drifting. At most n samples are made, counting the one at the start.
  for (int k = 1; k < 4 * n && static_cast<int>(samples_.size()) < n; ++k) {
    float d = static_cast<float>(k) * spacing_ * 0.25f;
    if (d > total) break;
    Vec2 p;
    Spline2D::GetPointAt(p, d, kSplineDistance);
    acc += ScaledDistance(prev, p);
    if (acc >= spacing_) {
      samples_.push_back({p, d});
      acc -= spacing_;
    }
    prev = p;
  }
}

int SplineCache2D::GetSampleCount() {
  // An empty cache is rebuilt on each call, so a spline that yields no samples pays the full check
  // every time.
  if (samples_.empty()) BuildCache();
  return static_cast<int>(samples_.size());
}

Vec2 SplineCache2D::GetSample(int index) {
  if (samples_.empty()) BuildCache();
  if (samples_.empty()) return Vec2();
  if (index < 0) return samples_.front().position;
  if (static_cast<size_t>(index) >= samples_.size()) return samples_.back().position;
  return samples_[static_cast<size_t>(index)].position;
}

Vec2 SplineCache2D::LerpSamples(int index, float fraction) {
  float f = std::clamp(fraction, 0.0f, 1.0f);
  Vec2 a = GetSample(index);
  // The guard keeps index + 1 from overflowing; at INT32_MAX the result is that sample alone.
  Vec2 b = index < INT32_MAX ? GetSample(index + 1) : a;
  return a + (b - a) * f;
}

void SplineCache2D::GetPointAt(Vec2& out, float position) {
  int count = GetSampleCount();
  // Keeps the index conversion in range; every position past an end gives that end's sample.
  float pos = position;
  // A NaN position also ends up at 0 here. Example: 2.5 gives the point halfway between samples 2
  // and 3.
  if (!(pos >= 0.0f)) pos = 0.0f;
  if (pos > static_cast<float>(count)) pos = static_cast<float>(count);
  float whole = std::floor(pos);
  if (pos == whole) {
    out = GetSample(static_cast<int>(whole));
  } else {
    out = LerpSamples(static_cast<int>(whole), pos - whole);
  }
}

float SplineCache2D::FindNearestPosition(const Vec2& point, const Vec2& weights) {
  int count = GetSampleCount();
  if (count == 0) return 0.0f;
  float best = 1e11f;
  int bestIndex = 0;
  for (int i = 0; i < count; ++i) {
    const Vec2& s = samples_[static_cast<size_t>(i)].position;
    float dx = s.x - point.x;
    float dy = s.y - point.y;
    float d = dx * dx * weights.x + dy * dy * weights.y;
    // A strict comparison means ties keep the lower index.
    if (d < best) {
      best = d;
      bestIndex = i;
    }
  }
  // The result lies in 0 to (count - 1) / count. For example, nearest index 3 of 4 samples gives
  // 0.75.
  return static_cast<float>(bestIndex) / static_cast<float>(count);
}

}  // namespace math

VANTOR_SEAM_DEFINE(math::SplineDebugSink, "math::SplineDebugSink")
