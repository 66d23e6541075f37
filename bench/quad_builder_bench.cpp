// Building the quads of a busy screen: every item, widget and particle of a frame ends here.
#include <benchmark/benchmark.h>

#include <vector>

#include "graphics/graphics.h"
#include "graphics/quad_builder.h"
#include "core/screen_metrics.h"

namespace {

// Axis-aligned sprites, as most room items and widgets draw.
void BM_BuildQuads(benchmark::State& state) {
  SetScreenMetrics(1024, 768);
  const int count = static_cast<int>(state.range(0));
  std::vector<ScreenVertex> out(static_cast<size_t>(count) * 6);
  for (auto _ : state) {
    ScreenVertex* v = out.data();
    for (int i = 0; i < count; ++i) {
      const float f = static_cast<float>(i) / static_cast<float>(count);
      v += BuildQuad(Vec2(f, 1.0f - f), Vec2(0.05f, 0.05f), Vec2(0, 0), Vec2(1, 1),
                     PackColorARGB(1.0f, f, 0.5f, 1.0f), v);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BuildQuads)->Arg(500)->Arg(3000);

// Rotated sprites, as particles and turning items draw.
void BM_BuildRotatedQuads(benchmark::State& state) {
  SetScreenMetrics(1024, 768);
  const int count = static_cast<int>(state.range(0));
  std::vector<ScreenVertex> out(static_cast<size_t>(count) * 6);
  for (auto _ : state) {
    ScreenVertex* v = out.data();
    for (int i = 0; i < count; ++i) {
      const float f = static_cast<float>(i) / static_cast<float>(count);
      v += BuildRotatedQuad(Vec2(f, 0.5f), Vec2(0.02f, 0.02f), 360.0f * f, Vec2(0, 0),
                            Vec2(1, 1), 0xFFFFFFFFu, v);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BuildRotatedQuads)->Arg(500)->Arg(3000);

}  // namespace
