// A busy particle effect: 10,000 live particles under two forces, ticked and drawn in
// batches every frame (the device does nothing, so this is the CPU side of a frame).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "graphics/graphics.h"
#include "graphics/image.h"
#include "particles/emitter_group.h"
#include "tests/doubles/null_graphics.h"

namespace {

class CountingGraphics : public NullGraphics {
 public:
  CountingGraphics() { SetInstance(this); }
  ~CountingGraphics() override { SetInstance(nullptr); }
  void DrawArray(const ScreenVertex*, uint32_t count, uint32_t) override {
    ++drawCalls;
    vertices += count;
  }
  int64_t drawCalls = 0;
  int64_t vertices = 0;
};

void BM_Part2DTickAndRender(benchmark::State& state) {
  SetScreenMetrics(1024, 768);
  CountingGraphics graphics;
  Image picture;
  const int32_t count = static_cast<int32_t>(state.range(0));
  part2d::Part2DSystem system;
  part2d::Part2DEmitter* e = system.AddEmitter();
  e->sprite.image = &picture;  // stands in for a loaded picture; drawing is counted only
  e->SetMaxC(count);
  e->Lifespan = Vec2(1.0e6f, 1.0e6f);  // everyone stays alive for the whole run
  e->SetSizeRanges(Vec2(0.01f, 0.01f), Vec2(0.02f, 0.02f), Vec2(0.0f, 0.0f), Vec2(0.01f, 0.01f));
  e->SetSpeedRange(Vec2(-0.1f, -0.1f), Vec2(0.1f, 0.1f), 0.0f);
  e->colorKeys = {math::Vec4(1, 1, 0.5f, 1), math::Vec4(1, 0.5f, 0, 1), math::Vec4(1, 0, 0, 0)};
  e->BuildColorRamp();
  static_cast<part2d::P2DForceLinear*>(e->CreateForce("linear"))->Force = Vec2(0.0f, 0.05f);
  e->CreateForce("attractor");
  system.position = Vec2(0.5f, 0.5f);
  RandomGen::Instance().Seed(7);
  system.BurstInRect(Vec2(0.2f, 0.2f), Vec2(0.8f, 0.8f));
  const Vec2 origin(0.0f, 0.0f);
  for (auto _ : state) {
    system.Tick(1.0f / 60.0f);
    system.Render(origin, 1.0f, origin, Vec2(1.0f, 1.0f));
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["live"] = e->GetLiveCount();
  state.counters["draws_per_frame"] =
      static_cast<double>(graphics.drawCalls) / static_cast<double>(state.iterations());
  e->sprite.image = nullptr;
}
BENCHMARK(BM_Part2DTickAndRender)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
