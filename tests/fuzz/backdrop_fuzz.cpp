// Random bytes as a backdrop file: run under a budget, read into a backdrop, then drifted,
// drawn, searched and written out again.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>

#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "lua_fuzz_budget.h"
#include "puzzle/backdrop.h"

namespace backdrop_fuzz {

VANTOR_FUZZ_TARGET(backdrop_fuzz)(const uint8_t* data, size_t size) {
  static graphics_test::FakeGraphics* gfx = [] {
    SetScreenMetrics(1024, 768);
    auto* g = new graphics_test::FakeGraphics();
    g->AddImage("a.png", 64, 64);
    g->AddImage("b.png", 2048, 1536);
    return g;
  }();
  LuaPlus::LuaState* state = fuzz_support::RunFuzzScript(data, size, "levels/fuzz.lua");
  if (!state) return 0;
  {
    TransientBackdrop backdrop;
    backdrop.LoadFromState(state);
    for (int i = 0; i < 3; ++i) {
      backdrop.Tick(0.5f, true);
      backdrop.RenderBackground();
      backdrop.RenderElements();
      if (TransientElement* e = backdrop.FindElementAt(Vec2(0.5f, 0.5f))) {
        backdrop.RemoveElement(e, true);
      }
    }
    backdrop.Save("/dev/null");
  }
  gfx->draws.clear();
  gfx->calls.clear();
  LuaPlus::LuaState::Destroy(state);
  return 0;
}

}  // namespace backdrop_fuzz
