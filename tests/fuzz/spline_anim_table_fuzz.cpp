// Random bytes as infos/splineanim.lua: every record read from a state that ran the input has
// a name and is found by it.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/log.h"
#include "hom/minigame/hom_spline_anim_data.h"
#include "lua_fuzz_budget.h"
#include "script/script_runtime.h"

namespace spline_anim_table_fuzz {

VANTOR_FUZZ_TARGET(spline_anim_table_fuzz)(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    return true;
  }();
  (void)quiet;
  if (size > fuzz_support::kMaxScriptInput) return 0;
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state) return 0;
  fuzz_support::RunBudgetedScript(state, data, size, hom::SplineAnimData::kFile);
  hom::SplineAnimData& table = hom::SplineAnimData::Instance();
  table.LoadFromState(state);
  for (const auto& kv : table.Records()) {
    const hom::SplineAnimInfo* record = table.Records().FindKey(kv.first);
    if (!record || record->Name.empty()) std::abort();
    if (table.Find(record->Name) != record) std::abort();
  }
  return 0;
}

}  // namespace spline_anim_table_fuzz
