// A busy room frame drawn through the engine (Dx8Graphics on the OpenGL device) and through
// plain OpenGL programs that order their draws three ways, side by side in rounds, at several
// sprite counts, and the load of a large PNG both ways. Needs a display (run under Xvfb);
// bench/run_busy_frame.sh runs it at 2 and at 8 renderer threads.
#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <sys/resource.h>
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

// The desktop a full-screen frame is scaled to (the X screen run_busy_frame.sh starts).
constexpr int kDesktopWidth = 1280;
constexpr int kDesktopHeight = 1024;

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

  // The window the desktop's size (full screen: the picture scaled into it) or the back
  // buffer's, and the back buffer drawn into the window or a target of its own. Both take
  // effect at a Present: one frame is drawn for it when something changed.
  void Use(bool fullScreen, bool ownTarget, const busy::Scene& scene) {
    if (fullScreen == full_screen_ && ownTarget == own_target_) return;
    auto* w = static_cast<SDL_Window*>(window->native_window);
    if (fullScreen != full_screen_) {
      SDL_SetWindowSize(w, fullScreen ? kDesktopWidth : kScreenWidth,
                        fullScreen ? kDesktopHeight : kScreenHeight);
    }
    platform::d3d8::SetWindowDrawing(!ownTarget);
    full_screen_ = fullScreen;
    own_target_ = ownTarget;
    DrawFrame(scene);
  }
  bool full_screen_ = false;
  bool own_target_ = false;

  // One frame as the game's sprites draw: texture, quad, DrawArray, sprite by sprite; then
  // presented in the window, and waited for.
  void DrawFrame(const busy::Scene& scene) {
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
    graphics->Present();
    glFinish();
  }

  // The back buffer, rows from the top.
  std::vector<uint32_t> ReadFrame() {
    std::vector<uint32_t> px(static_cast<size_t>(kScreenWidth) * kScreenHeight);
    IDirect3DSurface8* bb = nullptr;
    if (FAILED(device()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &bb))) return px;
    D3DLOCKED_RECT lr{};
    if (SUCCEEDED(bb->LockRect(&lr, nullptr, D3DLOCK_READONLY))) {
      for (int y = 0; y < kScreenHeight; ++y) {
        const auto* row = static_cast<const uint8_t*>(lr.pBits) + static_cast<size_t>(y) * lr.Pitch;
        std::copy_n(reinterpret_cast<const uint32_t*>(row), kScreenWidth,
                    px.begin() + static_cast<ptrdiff_t>(y) * kScreenWidth);
      }
      bb->UnlockRect();
    }
    bb->Release();
    return px;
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

// What the load benchmarks measured in this process, for the closing comparison.
struct Figures {
  double decodeUpload = 0;      // RGBA as decoded
  double decodeUploadBgra = 0;  // swapped to the engine's byte order first
  double engineLoad = 0;        // D3DXCreateTextureFromFileInMemory: the full mip chain
  double engineImageLoad = 0;   // one level, as the engine's surfaces load
} figures;

double SecondsPerIteration(const benchmark::State& state, double total) {
  return state.iterations() ? total / static_cast<double>(state.iterations()) : 0.0;
}

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

// CPU seconds of the whole process (the renderer's threads too) so far.
double ProcessCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// One thing drawn in the rounds: the engine, or a plain program in one order, at one scene.
struct Variant {
  std::string name;
  const busy::Scene* scene = nullptr;
  bool engine = false;
  busy::PlainOrder order = busy::PlainOrder::kReordered;
  bool direct = false;  // plain: straight into the window
  bool full = false;    // engine: every vertex with all its components (no flat vertices)
  bool own_target = false;   // engine: the back buffer a target of its own, not the window
  bool full_screen = false;  // engine: the window the desktop's size, the picture scaled
  std::vector<double> ms;     // per frame, one figure per round
  std::vector<double> cpuMs;  // CPU of the process per frame, one figure per round
  double binds = 0;        // texture binds per frame
  double draws = 0;        // plain: draw calls per frame
};

// Every variant in rounds, one after the other within a round, so that what the machine does
// meanwhile falls on all alike; medians of the rounds. BUSY_ROUNDS (5) rounds of BUSY_FRAMES
// (8) frames each.
void BM_BusyFrames(benchmark::State& state) {
  Engine* engine = TheEngine();
  busy::PlainGLFrame* plain = ThePlainFrame();
  if (!engine || !plain) {
    state.SkipWithError("engine or plain GL frame did not start");
    return;
  }
  const int rounds = EnvInt("BUSY_ROUNDS", 5);
  const int frames = EnvInt("BUSY_FRAMES", 8);
  const std::string loadBefore = LoadAverage();
  std::vector<Variant> variants;
  auto add = [&](std::string name, const busy::Scene* scene, bool isEngine,
                 busy::PlainOrder order = busy::PlainOrder::kSameOrder, bool direct = false) {
    Variant v;
    v.name = std::move(name);
    v.scene = scene;
    v.engine = isEngine;
    v.order = order;
    v.direct = direct;
    variants.push_back(std::move(v));
  };
  const busy::Scene& floor = BusyScene(0, 0);
  add("background only: engine", &floor, true);
  add("background only: engine, back buffer a target of its own", &floor, true);
  variants.back().own_target = true;
  add("background only: plain, into an FBO then the window", &floor, false,
                      busy::PlainOrder::kSameOrder);
  add("background only: plain, straight into the window", &floor, false,
                      busy::PlainOrder::kSameOrder, true);
  const int counts[] = {100, 300, 1000, 3000};
  for (int n : counts) {
    const busy::Scene* scene = &BusyScene(n, busy::kLargeSprites);
    const std::string prefix = std::to_string(n) + " sprites: ";
    add(prefix + "engine", scene, true);
    add(prefix + "plain, reordered, straight into the window", scene, false,
        busy::PlainOrder::kReordered, true);
    for (busy::PlainOrder order : {busy::PlainOrder::kReordered, busy::PlainOrder::kSorted,
                                   busy::PlainOrder::kSameOrder}) {
      add(prefix + "plain, " + busy::PlainOrderName(order) + ", FBO then the window", scene,
          false, order);
    }
    add(prefix + "engine, back buffer a target of its own", scene, true);
    variants.back().own_target = true;
    add(prefix + "engine, every vertex component", scene, true);
    variants.back().full = true;
    add(prefix + "engine, full screen (scaled to 1280x1024)", scene, true);
    variants.back().full_screen = true;
  }
  // BUSY_ONLY: the variants whose name holds it (or one of its parts between "|"), alone (for a
  // profiler: nothing else draws; or fewer variants, so more rounds fit).
  const char* only = std::getenv("BUSY_ONLY");
  if (only) {
    std::vector<std::string> parts;
    for (std::string rest = only;;) {
      const size_t bar = rest.find('|');
      parts.push_back(rest.substr(0, bar));
      if (bar == std::string::npos) break;
      rest = rest.substr(bar + 1);
    }
    std::erase_if(variants, [&](const Variant& v) {
      return std::none_of(parts.begin(), parts.end(), [&](const std::string& part) {
        return v.name.find(part) != std::string::npos;
      });
    });
  }
  auto run = [&](Variant& v, int count) {
    if (v.engine) {
      engine->MakeCurrent();
      engine->Use(v.full_screen, v.own_target, *v.scene);
      platform::d3d8::SetFlatVertices(!v.full);
      const uint64_t binds = platform::d3d8::TextureBindCount();
      const auto start = std::chrono::steady_clock::now();
      for (int i = 0; i < count; ++i) engine->DrawFrame(*v.scene);
      const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      platform::d3d8::SetFlatVertices(true);
      v.binds = static_cast<double>(platform::d3d8::TextureBindCount() - binds) / count;
      return took / count;
    }
    plain->MakeCurrent();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) plain->DrawFrame(*v.scene, v.order, v.direct);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    v.binds = plain->TextureBindsPerFrame();
    v.draws = plain->DrawCallsPerFrame();
    return took / count;
  };
  // Pixels of each plain order that differ from the engine's frame (the same picture: 0).
  std::vector<std::string> sameness;
  for (int n : counts) {
    const busy::Scene& scene = BusyScene(n, busy::kLargeSprites);
    engine->MakeCurrent();
    engine->DrawFrame(scene);
    const std::vector<uint32_t> ours = engine->ReadFrame();
    auto differing = [&](const std::vector<uint32_t>& theirs) {
      size_t differ = 0;
      for (size_t i = 0; i < ours.size(); ++i) differ += (ours[i] & 0xFFFFFF) != (theirs[i] & 0xFFFFFF);
      return std::to_string(differ);
    };
    std::string line = std::to_string(n) + " sprites, pixels unlike the engine's (" +
                       (platform::d3d8::BackBufferIsWindow(engine->device())
                            ? "drawn into the window"
                            : "back buffer a target of its own: no clip control here") +
                       "):";
    engine->Use(false, true, scene);
    engine->DrawFrame(scene);
    line += " engine with its own target " + differing(engine->ReadFrame()) + ";";
    engine->Use(false, false, scene);
    plain->MakeCurrent();
    plain->KeepNextDirectFrame();
    plain->DrawFrame(scene, busy::PlainOrder::kReordered, true);
    line += " plain reordered straight into the window " + differing(plain->ReadFrame(true)) + ";";
    for (busy::PlainOrder order : {busy::PlainOrder::kReordered, busy::PlainOrder::kSorted,
                                   busy::PlainOrder::kSameOrder}) {
      plain->MakeCurrent();
      plain->DrawFrame(scene, order);
      line += std::string(" ") + busy::PlainOrderName(order) + " " +
              differing(plain->ReadFrame()) + ";";
    }
    sameness.push_back(line);
  }
  for (auto _ : state) {
    for (Variant& v : variants) run(v, 1);  // warm: first binds, sampler states
    for (int r = 0; r < rounds; ++r) {
      for (Variant& v : variants) {
        const double cpu = ProcessCpuSeconds();
        v.ms.push_back(run(v, frames) * 1e3);
        v.cpuMs.push_back((ProcessCpuSeconds() - cpu) * 1e3 / frames);
      }
    }
  }
  engine->Use(false, false, floor);
  std::printf("\nbusy frames, %s, %d rounds of %d frames, medians; load average before %s, after %s\n",
              Setting().c_str(), rounds, frames, loadBefore.c_str(), LoadAverage().c_str());
  const Variant* engineAt = nullptr;
  for (const Variant& v : variants) {
    const double ms = Median(v.ms);
    if (v.engine && !v.full && !v.own_target && !v.full_screen) engineAt = &v;
    const double cpu = Median(v.cpuMs);
    std::printf("  %-56s %8.3f ms (CPU %8.3f ms) %5.0f texture binds", v.name.c_str(), ms, cpu,
                v.binds);
    if (&v != engineAt && engineAt && engineAt->scene == v.scene && ms > 0 && cpu > 0) {
      std::printf("  engine %.2fx (CPU %.2fx)", Median(engineAt->ms) / ms,
                  Median(engineAt->cpuMs) / cpu);
    }
    std::printf("\n");
  }
  for (const std::string& line : sameness) std::printf("  %s\n", line.c_str());
  std::printf("\n");
  std::fflush(stdout);
  for (const Variant& v : variants) {
    if (v.name.rfind("300 sprites: ", 0) != 0) continue;
    if (v.engine && !v.full && !v.own_target && !v.full_screen) {
      state.counters["engine_ms"] = Median(v.ms);
    }
    if (!v.engine && v.order == busy::PlainOrder::kReordered) {
      state.counters["reordered_ms"] = Median(v.ms);
    }
  }
  state.SetLabel(Setting());
}
BENCHMARK(BM_BusyFrames)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Where a full-screen frame's time goes beyond the windowed one: the plain program presents
// one drawn frame (300 sprites) again and again, step by step, in rounds: the swap of a
// window the back buffer's size and of one the desktop's, the bars cleared (all of the window
// or the bars alone), the picture blitted 1:1 or scaled (nearest or filtered).
void BM_BusyFullScreenPresent(benchmark::State& state) {
  busy::PlainGLFrame* plain = ThePlainFrame();
  if (!plain) {
    state.SkipWithError("plain GL frame did not start");
    return;
  }
  struct Step {
    const char* name;
    bool desktop, clearAll, blit, linear;
    std::vector<double> ms;
  };
  std::vector<Step> steps = {
      {"window 1024x768: swap only", false, false, false, false, {}},
      {"window 1024x768: 1:1 blit, swap", false, false, true, false, {}},
      {"desktop 1280x1024: swap only", true, false, false, false, {}},
      {"desktop 1280x1024: bars cleared, swap", true, false, false, false, {}},
      {"desktop 1280x1024: window cleared, swap", true, true, false, false, {}},
      {"desktop 1280x1024: bars cleared, nearest scaled blit, swap", true, false, true, false, {}},
      {"desktop 1280x1024: bars cleared, filtered scaled blit, swap", true, false, true, true, {}},
      {"desktop 1280x1024: window cleared, filtered scaled blit, swap", true, true, true, true, {}},
  };
  const int rounds = EnvInt("BUSY_ROUNDS", 5);
  const int frames = EnvInt("BUSY_FRAMES", 8) * 2;
  plain->MakeCurrent();
  plain->DrawFrame(BusyScene(300, busy::kLargeSprites), busy::PlainOrder::kReordered);
  for (auto _ : state) {
    for (int r = 0; r < rounds; ++r) {
      for (Step& s : steps) {
        const int w = s.desktop ? kDesktopWidth : kScreenWidth;
        const int h = s.desktop ? kDesktopHeight : kScreenHeight;
        plain->PresentOnly(w, h, s.clearAll, s.blit, s.linear);  // a resize settles
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) plain->PresentOnly(w, h, s.clearAll, s.blit, s.linear);
        s.ms.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() *
                       1e3 / frames);
      }
    }
  }
  plain->PresentOnly(kScreenWidth, kScreenHeight, false, false, false);
  std::printf("\nfull-screen present, %s, %d rounds of %d presents, medians, load average %s\n",
              Setting().c_str(), rounds, frames, LoadAverage().c_str());
  for (const Step& s : steps) std::printf("  %-62s %7.3f ms\n", s.name, Median(s.ms));
  std::printf("\n");
  std::fflush(stdout);
  state.SetLabel(Setting());
}
BENCHMARK(BM_BusyFullScreenPresent)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
      "\n1024x1024 png: decode+upload %.3f ms (RGBA), %.3f ms (BGRA); engine full chain %.3f ms "
      "(%.2fx, %.2fx); engine one level %.3f ms (%.2fx, %.2fx)\n\n",
      f.decodeUpload * 1e3, f.decodeUploadBgra * 1e3, f.engineLoad * 1e3,
      ratio(f.engineLoad, f.decodeUpload), ratio(f.engineLoad, f.decodeUploadBgra),
      f.engineImageLoad * 1e3, ratio(f.engineImageLoad, f.decodeUpload),
      ratio(f.engineImageLoad, f.decodeUploadBgra));
  std::fflush(stdout);
  state.counters["png_ratio"] = ratio(f.engineLoad, f.decodeUpload);
  state.counters["png_one_level_ratio"] = ratio(f.engineImageLoad, f.decodeUpload);
  state.counters["png_one_level_ratio_bgra"] = ratio(f.engineImageLoad, f.decodeUploadBgra);
}
BENCHMARK(BM_BusySummary)->Iterations(1);

}  // namespace
