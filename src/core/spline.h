// A 2D curve through control points (movement paths, puzzle and background paths, the path
// editors), with lazily measured segment lengths, position queries by distance or fraction
// of the length, projection of a point onto the curve, and a cache of evenly spaced samples.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/math_vector.h"
#include "core/seam.h"

namespace math {

// The Catmull-Rom point of the segment from p1 to p2 at t (t = 0 gives p1, t = 1 gives p2).
void CatmullRom(Vec2& out, const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t);

// Where a spline's debug drawing goes: the debug-draw queue of the graphics layer above
// registers itself; with none registered, DebugDraw walks the curve and queues nothing (after
// the seam's ERROR line).
class SplineDebugSink {
  VANTOR_SEAM(SplineDebugSink)

 public:
  virtual ~SplineDebugSink() = default;
  virtual void AddLine2D(const Vec2& from, const Vec2& to, uint32_t argb, bool flag) = 0;
  virtual void AddBox2D(const Vec2& min, const Vec2& max, uint32_t argb, bool flag) = 0;
};

// Position modes of GetPointAt and FindSegment.
constexpr int kSplineDistance = 0;    // distance along the curve
constexpr int kSplinePointIndex = 1;  // control-point index plus fraction
constexpr int kSplineFraction = 2;    // fraction of the total length

// Interpolation modes.
constexpr int kInterpCatmullRom = 0;
constexpr int kInterpHermite = 1;  // tangents (P2 - P0) / 2 and (P3 - P1) / 2
constexpr int kInterpLinear = 2;   // and above

class Spline2D {
 public:
  struct ControlPoint {
    Vec2 position;
    float segmentLength = -1.0f;  // to the next point; -1 while unmeasured
  };

  Spline2D() = default;
  virtual ~Spline2D();
  Spline2D(const Spline2D&) = delete;
  Spline2D& operator=(const Spline2D&) = delete;

  // Replaces this spline's points (with their measured lengths) and mode by the other's.
  void CopyFrom(const Spline2D& other);

  void AddControlPoint(const Vec2& position) { InsertControlPoint(position, -1); }
  // Any index outside 0..count-1 appends; ignored once the spline holds the maximum.
  void InsertControlPoint(const Vec2& position, int index);
  void RemoveControlPoint(int index);
  // Marks the point's own segment and the one before it unmeasured; segments further away
  // keep their cached lengths although their shape changes too.
  void SetControlPoint(int index, const Vec2& position);
  ControlPoint* GetControlPoint(int index);
  const ControlPoint* GetControlPoint(int index) const;
  int GetControlPointCount() const { return static_cast<int>(points_.size()); }
  // The first point closer than radius (y difference divided by yScale); radius <= 0 means
  // pickRadius.
  bool FindControlPoint(const Vec2& point, int* outIndex, float radius) const;

  virtual void Clear();

  float GetLength();
  // Measures segment i into its control point by 20 chords.
  void MeasureSegment(int i);
  void GetPointAt(Vec2& out, float position, int mode);
  int FindSegment(float position, int mode);
  void GetSegmentPoint(Vec2& out, int segment, float t) const;
  void EvaluateSegment(Vec2& out, const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3,
                       float t) const;

  // The first straight chord between neighbouring control points whose interior passes
  // closer than radius (<= 0: projectionRadius).
  bool FindControlSegment(const Vec2& point, int* outIndex, Vec2* outPoint, float radius) const;
  // The distance along the curve of the curve point nearest to point, when it lies within
  // radius (<= 0: projectionRadius).
  bool ProjectToDistance(const Vec2& point, float* outDistance, float radius);
  bool ProjectPoint(const Vec2& point, Vec2* outPoint, float radius);
  // Other names under which callers ask the projection question.
  bool FindNearest(const Vec2& point, float* outDistance, float radius) {
    return ProjectToDistance(point, outDistance, radius);
  }
  bool IsNear(const Vec2& point, float* outDistance, float radius) {
    return ProjectToDistance(point, outDistance, radius);
  }
  bool HitTest(const Vec2& point, float radius) {
    return ProjectToDistance(point, nullptr, radius);
  }

  // Walks the curve in 10 chords per segment and marks every control point, through
  // DrawSegmentLine and DrawControlPoint.
  void DebugDraw(float r, float g, float b, float a);
  void DebugDrawWhite() { DebugDraw(1.0f, 1.0f, 1.0f, 1.0f); }

  int maxControlPoints = 50;
  int drawSubdivisions = 10;
  int measureSubdivisions = 20;
  float yScale = 1.0f;
  float pickRadius = 0.02f;
  float projectionRadius = 0.02f;
  int interpolationMode = kInterpCatmullRom;

 protected:
  // Queue one debug line / one 10 by 10 pixel box to the debug sink.
  virtual void DrawSegmentLine(const Vec2& from, const Vec2& to, float r, float g, float b,
                               float a);
  virtual void DrawControlPoint(const ControlPoint& point, float r, float g, float b, float a);
  // Receives each point the spline drops (not those it holds at destruction).
  virtual void DeleteControlPoint(std::unique_ptr<ControlPoint> point);

  // Length of a step, with the y difference divided by yScale.
  float ScaledDistance(const Vec2& a, const Vec2& b) const;
  // Distance along the curve from segment 0 to the start of segment i (lengths measured).
  float DistanceToSegmentStart(int i);

  std::vector<std::unique_ptr<ControlPoint>> points_;
  float totalLength_ = -1.0f;
};

class SplineCache2D : public Spline2D {
 public:
  struct Sample {
    Vec2 position;
    float distance = 0.0f;
  };

  explicit SplineCache2D(const float& spacing) : spacing_(spacing) {}
  ~SplineCache2D() override;

  void Clear() override;

  // Samples about one spacing apart along the curve; none with fewer than two points or a
  // spacing that is not positive. Point edits do not rebuild it: owners clear it.
  void BuildCache();
  void ClearCache();
  int GetSampleCount();
  float GetSpacing() const { return spacing_; }

  // Sample positions; an index out of range gives the nearest end, no samples (0, 0).
  Vec2 GetSample(int index);
  Vec2 LerpSamples(int index, float fraction);
  using Spline2D::GetPointAt;
  // At a fractional sample index.
  void GetPointAt(Vec2& out, float position);
  // The nearest sample by dx^2 wx + dy^2 wy, as its index over the sample count; 0 without
  // samples.
  float FindNearestPosition(const Vec2& point, const Vec2& weights);

  const std::vector<Sample>& Samples() const { return samples_; }

 private:
  std::vector<Sample> samples_;
  float spacing_;
};

}  // namespace math
