// A busy room frame drawn through the engine (Dx8Graphics on the OpenGL device) and through
// a plain batched OpenGL program, in one run, and the load of a large PNG both ways. Needs a
// display (run under Xvfb); bench/run_busy_frame.sh runs it at 2 and at 8 renderer threads.
#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "busy_scene.h"
#include "core/screen_metrics.h"
#include "graphics/dx8_graphics.h"
#include "graphics/image.h"
#include "graphics/quad_builder.h"
#include "platform/d3d8/d3d8_gl.h"
#include "platform/d3dx8/d3dx8.h"

namespace {

using busy::BusyScene;
using busy::kScreenHeight;
using busy::kScreenWidth;

// The allocator set as the game's device sets it, before either path allocates, so a load's
// time does not depend on what ran before it.
const bool kAllocatorSet = [] {
  platform::d3d8::KeepLargeBlocksAllocated();
  return true;
}();

std::string Setting() {
  const char* v = std::getenv("LP_NUM_THREADS");
  return std::string("LP_NUM_THREADS=") + (v ? v : "default");
}

// The engine started once for the whole run, as the game starts it: a hidden window, a
// Dx8Graphics over the OpenGL device, the scene's pictures loaded as engine images. Left
// running at exit: the process ends with it.
struct Engine {
  HWND window = nullptr;
  Dx8Graphics* graphics = nullptr;
  std::vector<std::unique_ptr<Image>> images;
  std::string error;

  bool Start() {
    if (!platform::d3d8::DisplayAvailable()) return Fail("no display");
    window = platform::d3d8::CreateOffscreenWindow(kScreenWidth, kScreenHeight);
    if (!window) return Fail("no window");
    CreateGraphics();
    graphics = dynamic_cast<Dx8Graphics*>(Graphics::Instance());
    if (!graphics) return Fail("no graphics");
    graphics->SetWindowHandle(window);
    if (!graphics->Init() || !graphics->CreateDevice(kScreenWidth, kScreenHeight, false, 0)) {
      return Fail("no device");
    }
    graphics->SetDefaultRenderStates();
    graphics->SetBilinearFilter(false);  // sprites land 1:1 on pixels
    for (const busy::Picture& p : BusyScene().pictures) {
      images.push_back(graphics->CreateImage(p.png.data(), static_cast<uint32_t>(p.png.size())));
      if (!images.back()) return Fail("a picture did not load");
    }
    return true;
  }
  bool Fail(const char* why) {
    error = why;
    return false;
  }
  IDirect3DDevice8* device() const { return graphics->GetD3DDevice(); }
  void MakeCurrent() const { platform::d3d8::AttachContext(device()); }

  // One frame as the game's sprites draw: texture, quad, DrawArray, sprite by sprite.
  void DrawFrame() {
    const busy::Scene& scene = BusyScene();
    const float w = static_cast<float>(ScreenMetrics.width);
    const float h = static_cast<float>(ScreenMetrics.height);
    graphics->BeginFrame();
    graphics->Clear(0xFF000000, 1.0f, 0, true, false, false);
    ScreenVertex* v = GetScratchVertices();
    for (const busy::Sprite& s : scene.sprites) {
      const busy::Picture& p = scene.pictures[static_cast<size_t>(s.picture)];
      graphics->SetTexture(0, images[static_cast<size_t>(s.picture)].get());
      BuildQuad(Vec2(static_cast<float>(s.x) / w, static_cast<float>(s.y) / h),
                Vec2(static_cast<float>(p.width) / w, static_cast<float>(p.height) / h), Vec2(0, 0),
                Vec2(1, 1), s.color, v);
      graphics->DrawArray(v, 6, GPT_TRIANGLELIST);
    }
    graphics->EndFrame();
  }

  // Waits for the frame: one pixel of the back buffer read back through the device.
  uint32_t ReadPixel() {
    IDirect3DSurface8* bb = nullptr;
    uint32_t pixel = 0;
    if (FAILED(device()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &bb))) return 0;
    const RECT r{kScreenWidth / 2, kScreenHeight / 2, kScreenWidth / 2 + 1, kScreenHeight / 2 + 1};
    D3DLOCKED_RECT lr{};
    if (SUCCEEDED(bb->LockRect(&lr, &r, D3DLOCK_READONLY))) {
      pixel = *static_cast<const uint32_t*>(lr.pBits);
      bb->UnlockRect();
    }
    bb->Release();
    return pixel;
  }
};

Engine* TheEngine() {
  static Engine* engine = [] {
    auto* e = new Engine;
    e->Start();
    return e;
  }();
  return engine->error.empty() ? engine : nullptr;
}

busy::PlainGLFrame* ThePlainFrame() {
  static busy::PlainGLFrame* frame = [] {
    auto* f = new busy::PlainGLFrame;
    if (!f->Open(BusyScene())) std::fprintf(stderr, "plain GL frame: %s\n", f->error().c_str());
    return f;
  }();
  return frame->error().empty() ? frame : nullptr;
}

// What the benchmarks measured in this process, for the closing comparison.
struct Figures {
  double engineFrame = 0;  // seconds, draw merging on
  double engineFrameUnmerged = 0;
  double plainFrame = 0;
  double plainFrameUnbatched = 0;
  double glCallsPerSprite = 0;
  double glCallsPerSpriteUnmerged = 0;
  double decodeUpload = 0;      // RGBA as decoded
  double decodeUploadBgra = 0;  // swapped to the engine's byte order first
  double engineLoad = 0;        // D3DXCreateTextureFromFileInMemory: the full mip chain
  double engineImageLoad = 0;   // one level, as the engine's surfaces load
} figures;

double SecondsPerIteration(const benchmark::State& state, double total) {
  return state.iterations() ? total / static_cast<double>(state.iterations()) : 0.0;
}

void BM_BusyFrameEngine(benchmark::State& state) {
  Engine* engine = TheEngine();
  if (!engine) {
    state.SkipWithError("engine did not start");
    return;
  }
  engine->MakeCurrent();
  const bool merging = state.range(0) == 1;
  const bool wasMerging = platform::d3d8::DrawMerging();
  platform::d3d8::SetDrawMerging(merging);
  const int sprites = static_cast<int>(BusyScene().sprites.size());
  engine->DrawFrame();  // warm: first binds and sampler states
  engine->ReadPixel();
  uint64_t calls = 0;
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const uint64_t before = platform::d3d8::GLCallCount();
    engine->DrawFrame();
    calls += platform::d3d8::GLCallCount() - before;
    benchmark::DoNotOptimize(engine->ReadPixel());
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  platform::d3d8::SetDrawMerging(wasMerging);
  const double perSprite =
      state.iterations()
          ? static_cast<double>(calls) / static_cast<double>(state.iterations()) / sprites
          : 0.0;
  (merging ? figures.engineFrame : figures.engineFrameUnmerged) = SecondsPerIteration(state, total);
  (merging ? figures.glCallsPerSprite : figures.glCallsPerSpriteUnmerged) = perSprite;
  state.counters["gl_calls_per_sprite"] = perSprite;
  state.counters["draw_calls"] = engine->graphics->GetDrawCallsThisFrame();
  state.SetLabel(Setting() + (merging ? ", draw merging" : ", no draw merging"));
}
// Arg 1: the device merges consecutive draws (its default); arg 0: every draw goes alone.
BENCHMARK(BM_BusyFrameEngine)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

// Arg 1: one draw per texture; arg 0: one draw per sprite, OpenGL's own cost per draw.
void BM_BusyFramePlainGL(benchmark::State& state) {
  busy::PlainGLFrame* frame = ThePlainFrame();
  if (!frame) {
    state.SkipWithError("plain GL frame did not open");
    return;
  }
  const bool batched = state.range(0) == 1;
  frame->MakeCurrent();
  frame->DrawFrame(BusyScene(), batched);
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(frame->DrawFrame(BusyScene(), batched));
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  (batched ? figures.plainFrame : figures.plainFrameUnbatched) = SecondsPerIteration(state, total);
  state.counters["draw_calls"] = frame->DrawCallsPerFrame();
  state.SetLabel(Setting() + (batched ? ", one draw per texture" : ", one draw per sprite"));
}
BENCHMARK(BM_BusyFramePlainGL)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

// The 1024 x 1024 picture both loads read.
const std::string& LargePng() {
  static const std::string png = busy::MakePicture(1024, 1024, 7, 0).png;
  return png;
}

void BM_BusyPngDecode(benchmark::State& state) {
  const std::string& png = LargePng();
  for (auto _ : state) {
    if (!busy::DecodePng(png)) state.SkipWithError("decode failed");
  }
}
BENCHMARK(BM_BusyPngDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg 0: the decoder's RGBA bytes go up as they are; arg 1: swapped to BGRA first, the
// order the engine's textures take (OpenGL on Mesa converts RGBA texel by texel).
void BM_BusyPngDecodeAndUpload(benchmark::State& state) {
  busy::PlainGLFrame* frame = ThePlainFrame();
  if (!frame) {
    state.SkipWithError("plain GL frame did not open");
    return;
  }
  frame->MakeCurrent();
  const bool bgra = state.range(0) == 1;
  const std::string& png = LargePng();
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (!frame->DecodeAndUpload(png, bgra)) state.SkipWithError("decode failed");
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  (bgra ? figures.decodeUploadBgra : figures.decodeUpload) = SecondsPerIteration(state, total);
  state.SetLabel(bgra ? "BGRA upload" : "RGBA upload");
}
BENCHMARK(BM_BusyPngDecodeAndUpload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg 0: D3DXCreateTextureFromFileInMemory (a full mip chain); arg 1: one level with point
// filtering, as the engine's surfaces load their files.
void BM_BusyPngEngineLoad(benchmark::State& state) {
  Engine* engine = TheEngine();
  if (!engine) {
    state.SkipWithError("engine did not start");
    return;
  }
  engine->MakeCurrent();
  const std::string& png = LargePng();
  const bool oneLevel = state.range(0) == 1;
  const uint64_t uploadsBefore = platform::d3d8::TextureUploadCount();
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    IDirect3DTexture8* t = nullptr;
    HRESULT hr;
    if (oneLevel) {
      hr = D3DXCreateTextureFromFileInMemoryEx(
          engine->device(), png.data(), static_cast<UINT>(png.size()), D3DX_DEFAULT, D3DX_DEFAULT,
          1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_POINT, D3DX_FILTER_NONE, 0, nullptr,
          nullptr, &t);
    } else {
      hr = D3DXCreateTextureFromFileInMemory(engine->device(), png.data(),
                                             static_cast<UINT>(png.size()), &t);
    }
    if (FAILED(hr) || !t) {
      state.SkipWithError("load failed");
      break;
    }
    t->Release();
    glFinish();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  (oneLevel ? figures.engineImageLoad : figures.engineLoad) = SecondsPerIteration(state, total);
  if (state.iterations()) {
    state.counters["uploads_per_load"] =
        static_cast<double>(platform::d3d8::TextureUploadCount() - uploadsBefore) /
        static_cast<double>(state.iterations());
  }
  state.SetLabel(oneLevel ? "one level, point" : "full mip chain");
}
BENCHMARK(BM_BusyPngEngineLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The comparison of what ran before it (zeros for what the filter left out).
void BM_BusySummary(benchmark::State& state) {
  for (auto _ : state) {
  }
  const Figures& f = figures;
  auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
  std::printf(
      "\nbusy frame, %s: engine %.3f ms, plain GL %.3f ms, engine/plain %.2f, "
      "%.2f GL calls per sprite; without draw merging %.3f ms (%.2f), %.2f GL calls per "
      "sprite\n",
      Setting().c_str(), f.engineFrame * 1e3, f.plainFrame * 1e3,
      ratio(f.engineFrame, f.plainFrame), f.glCallsPerSprite, f.engineFrameUnmerged * 1e3,
      ratio(f.engineFrameUnmerged, f.plainFrame), f.glCallsPerSpriteUnmerged);
  std::printf("plain GL one draw per sprite %.3f ms (engine/that %.2f)\n",
              f.plainFrameUnbatched * 1e3, ratio(f.engineFrame, f.plainFrameUnbatched));
  std::printf(
      "1024x1024 png: decode+upload %.3f ms (RGBA), %.3f ms (BGRA); engine full chain %.3f ms "
      "(%.2fx, %.2fx); engine one level %.3f ms (%.2fx, %.2fx)\n\n",
      f.decodeUpload * 1e3, f.decodeUploadBgra * 1e3, f.engineLoad * 1e3,
      ratio(f.engineLoad, f.decodeUpload), ratio(f.engineLoad, f.decodeUploadBgra),
      f.engineImageLoad * 1e3, ratio(f.engineImageLoad, f.decodeUpload),
      ratio(f.engineImageLoad, f.decodeUploadBgra));
  std::fflush(stdout);
  state.counters["frame_ratio"] = ratio(f.engineFrame, f.plainFrame);
  state.counters["png_ratio"] = ratio(f.engineLoad, f.decodeUpload);
  state.counters["png_one_level_ratio"] = ratio(f.engineImageLoad, f.decodeUpload);
  state.counters["png_one_level_ratio_bgra"] = ratio(f.engineImageLoad, f.decodeUploadBgra);
  state.counters["gl_calls_per_sprite"] = f.glCallsPerSprite;
}
BENCHMARK(BM_BusySummary)->Iterations(1);

}  // namespace
