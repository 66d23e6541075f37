// Random bytes as infos/tripeaks.lua and tripeaks/anim.lua: both tables read the state that
// ran the input; every record found has a name, and its key finds it again.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/log.h"
#include "hom/puzzles/hom_tripeaks_data.h"
#include "lua_fuzz_budget.h"
#include "script/script_runtime.h"

namespace tripeaks_data_fuzz {

VANTOR_FUZZ_TARGET(tripeaks_data_fuzz)(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    return true;
  }();
  (void)quiet;
  if (size > fuzz_support::kMaxScriptInput) return 0;
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state) return 0;
  fuzz_support::RunBudgetedScript(state, data, size, TripeaksData::kFile);
  TripeaksData& layouts = TripeaksData::Instance();
  TripeaksAnimData& flights = TripeaksAnimData::Instance();
  layouts.LoadFromState(state);
  flights.LoadFromState(state);
  LuaPlus::LuaState::Destroy(state);
  for (const char* name : {"demo", "DEMO", "a", ""}) {
    for (int32_t round : {1, 2, -1}) {
      const TripeaksInfo* info = layouts.Find(name, round);
      if (info && (info->Name.empty() || layouts.Find(info->Name, info->Round) != info)) {
        std::abort();
      }
      if (info && info->DeckRepeats() < 1) std::abort();
    }
    const TripeaksAnim* anim = flights.Find(name);
    if (anim && (anim->Name.empty() || flights.Find(anim->Name) != anim)) std::abort();
  }
  return 0;
}

}  // namespace tripeaks_data_fuzz
