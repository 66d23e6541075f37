/*
 * Points collect unsorted through AddPoint and reach the 256-entry sample table only when Build
 * runs; Lookup reads that table and never the points. Build sorts by key, fills the table with the
 * last value, then draws straight lines between neighbouring points over the indices their keys
 * map to. The table therefore shows the curve as of the last Build or Clear.
 */
#include "core/curve_table.h"

#include <algorithm>

namespace math {

CurveTable::CurveTable() {
  std::fill(samples_, samples_ + kSamples, 0.0f);
}

void CurveTable::AddPoint(float value, float key) {
  points_.push_back({value, std::clamp(key, 0.0f, 1.0f)});
}

void CurveTable::Clear() {
  points_.clear();
  std::fill(samples_, samples_ + kSamples, 0.0f);
}

namespace {

int CurveSampleIndex(float key, float kmin, float range) {
  float at = (key - kmin) / range * CurveTable::kSamples;
  if (!(at >= 0.0f)) return 0;  // also NaN
  if (at >= CurveTable::kSamples - 1) return CurveTable::kSamples - 1;
  return static_cast<int>(at);
}

}  // namespace

void CurveTable::Build() {
  if (points_.empty()) {
    Clear();
    return;
  }
  // stable_sort keeps points with equal keys in the order they were added, so Build gives the same
  // table for the same sequence of AddPoint calls.
  std::stable_sort(points_.begin(), points_.end(), PointLess);
  float kmin = points_.front().key;
  float kmax = points_.back().key;
  std::fill(samples_, samples_ + kSamples, points_.back().value);
  float range = kmax - kmin;
  // All keys equal: the stretch is undefined and the last value already fills the table.
  if (!(range > 0.0f)) return;
  for (size_t i = 0; i + 1 < points_.size(); ++i) {
    const Point& a = points_[i];
    const Point& b = points_[i + 1];
    int ia = CurveSampleIndex(a.key, kmin, range);
    int ib = CurveSampleIndex(b.key, kmin, range);
    if (ia > ib) continue;
    if (ia == ib) {
      samples_[ia] = a.value;
      continue;
    }
    // Steps linearly from a.value at ia to b.value at ib, writing both ends; the next segment
    // rewrites ib with its own start, which is the same point. Example: values 0 to 1 over indices
    // 0..128 give a step of 1/128.
    float step = (b.value - a.value) / static_cast<float>(ib - ia);
    for (int k = 0; k <= ib - ia; ++k) samples_[ia + k] = a.value + k * step;
  }
}

float CurveTable::Lookup(float t) const {
  float at = t * kSamples;
  if (!(at >= 0.0f)) return samples_[0];
  if (at >= kSamples - 1) return samples_[kSamples - 1];
  return samples_[static_cast<int>(at)];
}

}  // namespace math
