// Random bytes as a background-scene script: run, read into a scene with its pictures on the
// recording fake device, then ticked and drawn for a few frames, as a screen would.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>

#include "background/bg_scene.h"
#include "core/file_system.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "lua_fuzz_budget.h"
#include "script/script_runtime.h"

namespace bg_scene_fuzz {

namespace {

// The reader accepts grids up to 65,536 tiles; a run affords a few thousand.
constexpr int64_t kBGFuzzMaxTiles = 4096;

bool BGGridAffordable(LuaPlus::LuaState* state) {
  LuaPlus::LuaObject info = script::GetField(script::GetGlobal(state, "BGScene"), "Info");
  const int64_t w = script::ReadInt(info, "Width", 9);
  const int64_t h = script::ReadInt(info, "Height", 9);
  return w <= 0 || h <= 0 || w * h <= kBGFuzzMaxTiles;
}

}  // namespace

VANTOR_FUZZ_TARGET(bg_scene_fuzz)(const uint8_t* data, size_t size) {
  static graphics_test::FakeGraphics* gfx = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    SetScreenMetrics(1024, 768);
    auto* g = new graphics_test::FakeGraphics();
    g->AddImage("a.png", 512, 512);
    g->AddImage("b.png", 64, 32);
    return g;
  }();
  if (size > fuzz_support::kMaxScriptInput) return 0;
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state) return 0;
  fuzz_support::RunBudgetedScript(state, data, size, "ui/fuzz.lua");

  if (BGGridAffordable(state)) {
    background::BGScene scene;
    scene.LoadFromScript(state, true);
    for (int i = 0; i < 3; ++i) {
      scene.Tick(0.05f);
      scene.RenderBackground(1.0f);
      scene.RenderForeground(1.0f);
      scene.SetCameraPosition(scene.GetCameraPosition() + Vec2(0.3f, 0.2f));
    }
    scene.Reset();
    gfx->draws.clear();
    gfx->calls.clear();
  }
  LuaPlus::LuaState::Destroy(state);
  return 0;
}

}  // namespace bg_scene_fuzz
