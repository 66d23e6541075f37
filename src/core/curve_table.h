// A piecewise-linear curve of (value, key) points sampled into a table: colour and size
// ramps over a life, scrolling curves.
#pragma once

#include <vector>

namespace math {

// A piecewise-linear curve of (value, key) points, keys in 0..1, sampled into 256 entries.
class CurveTable {
 public:
  struct Point {
    float value;
    float key;
  };
  static constexpr int kSamples = 256;

  CurveTable();
  // Clamps the key to 0..1 and appends the point; nothing is rebuilt until Build.
  void AddPoint(float value, float key);
  void Build();
  // The sample at trunc(t * 256), clamped to the table; no interpolation.
  float Lookup(float t) const;
  void Clear();
  static bool PointLess(const Point& a, const Point& b) { return a.key < b.key; }

  const std::vector<Point>& GetPoints() const { return points_; }

 private:
  std::vector<Point> points_;
  float samples_[kSamples];
};

}  // namespace math
