// Random bytes as an SFXGrid script: run, read into a grid set, then updated and asked for
// points for a few frames, as the effect's owners would.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>

#include "core/file_system.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "lua_fuzz_budget.h"
#include "particles/vfx_grid_set.h"
#include "script/script_runtime.h"

namespace sfx_grid_fuzz {

namespace {

// Every entry of the list becomes a grid: a few hundred of them is all a run affords.
constexpr int kSfxGridFuzzMaxGrids = 256;

}  // namespace

VANTOR_FUZZ_TARGET(sfx_grid_fuzz)(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    SetScreenMetrics(800, 600);
    return true;
  }();
  (void)quiet;
  if (size > fuzz_support::kMaxScriptInput) return 0;
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state) return 0;
  fuzz_support::RunBudgetedScript(state, data, size, "effects/fuzz.lua");

  LuaPlus::LuaObject list = script::GetGlobal(state, "SFXGrid");
  if (!list.IsTable() || list.GetLength() <= kSfxGridFuzzMaxGrids) {
    vfx::VFXGridSet set;
    set.ReadFromState(state);
    for (int frame = 0; frame < 3; ++frame) {
      set.Update(0.05f);
      for (int32_t i = 0; i < set.GetGridCount(); ++i) {
        vfx::VFXPartGrid* grid = set.GetGrid(i);
        (void)grid->PointAt(0.5f);
        (void)grid->PointAt(grid->progress.GetProgress());
        grid->ComputeShares();
      }
    }
    (void)set.IsFinished();
  }
  list = LuaPlus::LuaObject();
  LuaPlus::LuaState::Destroy(state);
  return 0;
}

}  // namespace sfx_grid_fuzz
