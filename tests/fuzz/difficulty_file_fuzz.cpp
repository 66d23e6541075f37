// Random bytes as infos/difficulty.lua: the weights read from a state that ran the input are
// finite, never negative, and every level's three add up to 1.
#include "fuzz/fuzz_target.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/log.h"
#include "hom/minigame/hom_difficulty.h"
#include "lua_fuzz_budget.h"
#include "script/script_runtime.h"

namespace difficulty_file_fuzz {

VANTOR_FUZZ_TARGET(difficulty_file_fuzz)(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    return true;
  }();
  (void)quiet;
  if (size > fuzz_support::kMaxScriptInput) return 0;
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state) return 0;
  fuzz_support::RunBudgetedScript(state, data, size, hom::DifficultyData::kFile);
  hom::DifficultyData& table = hom::DifficultyData::Instance();
  table.LoadFromState(state);
  LuaPlus::LuaState::Destroy(state);
  for (const auto& level : table.weights) {
    float sum = 0.0f;
    for (float w : level) {
      if (!std::isfinite(w) || w < 0.0f) std::abort();
      sum += w;
    }
    if (std::fabs(sum - 1.0f) > 1e-3f) std::abort();
  }
  return 0;
}

}  // namespace difficulty_file_fuzz
