// Spline queries that moving items and path drags run every frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/spline.h"

namespace {

void FillPath(math::Spline2D& s, int points) {
  for (int i = 0; i < points; ++i) {
    float t = static_cast<float>(i) / static_cast<float>(points - 1);
    s.AddControlPoint(Vec2(0.05f + 0.9f * t, 0.5f + 0.3f * std::sin(t * 9.0f)));
  }
}

// A moving item asks for its position by distance once a frame; lengths are cached.
void BM_GetPointAtDistance(benchmark::State& state) {
  math::Spline2D s;
  FillPath(s, static_cast<int>(state.range(0)));
  float length = s.GetLength();
  float d = 0.0f;
  for (auto _ : state) {
    Vec2 p;
    s.GetPointAt(p, d, math::kSplineDistance);
    benchmark::DoNotOptimize(p);
    d += 0.0137f;
    if (d > length) d = 0.0f;
  }
}
BENCHMARK(BM_GetPointAtDistance)->Arg(4)->Arg(16)->Arg(50);

void BM_ProjectToDistance(benchmark::State& state) {
  math::Spline2D s;
  FillPath(s, 16);
  s.GetLength();
  float x = 0.05f;
  for (auto _ : state) {
    float d = 0.0f;
    bool hit = s.ProjectToDistance(Vec2(x, 0.5f), &d, 0.05f);
    benchmark::DoNotOptimize(hit);
    benchmark::DoNotOptimize(d);
    x += 0.013f;
    if (x > 0.95f) x = 0.05f;
  }
}
BENCHMARK(BM_ProjectToDistance);

// Layout and puzzle paths sample every 0.001 and search the nearest sample while dragging.
void BM_FindNearestPosition(benchmark::State& state) {
  math::SplineCache2D s(0.001f);
  FillPath(s, 16);
  s.BuildCache();
  state.counters["samples"] = s.GetSampleCount();
  float x = 0.05f;
  for (auto _ : state) {
    float f = s.FindNearestPosition(Vec2(x, 0.5f), Vec2(1.0f, 1.0f));
    benchmark::DoNotOptimize(f);
    x += 0.013f;
    if (x > 0.95f) x = 0.05f;
  }
}
BENCHMARK(BM_FindNearestPosition);

void BM_BuildCache(benchmark::State& state) {
  math::SplineCache2D s(0.001f);
  FillPath(s, 16);
  for (auto _ : state) {
    s.BuildCache();
    benchmark::DoNotOptimize(s.Samples().data());
  }
}
BENCHMARK(BM_BuildCache);

}  // namespace
