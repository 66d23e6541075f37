// Random bytes as "infos/tangram.lua": the TangramData records read from a state that ran
// the input under a budget, looked up and their image sets split.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>

#include "hom/puzzles/hom_minigame_tanagram.h"
#include "lua_fuzz_budget.h"
#include "script/script_runtime.h"

namespace tangram_info_fuzz {

VANTOR_FUZZ_TARGET(tangram_info_fuzz)(const uint8_t* data, size_t size) {
  LuaPlus::LuaState* state = fuzz_support::RunFuzzScript(data, size, "infos/tangram.lua");
  if (!state) return 0;
  {
    hom::TangramData table;
    table.LoadFromState(state);
    table.Records().ForEach(
        [](hom::TangramInfo* info, void* set) {
          auto* found = static_cast<hom::TangramData*>(set)->Find(info->Name);
          if (!found) return;
          hom::SplitTangramImageSet(found->OverlayImageSet);
          hom::SplitTangramImageSet(found->ColorImageSet);
        },
        &table);
    table.Find("demo");
  }
  LuaPlus::LuaState::Destroy(state);
  return 0;
}

}  // namespace tangram_info_fuzz
