// Random bytes as the keyword file, run under the script budget and read as keyword
// information: every record has a name, and names are unique without case.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/log.h"
#include "hom/core/hom_keyword_data.h"
#include "lua_fuzz_budget.h"
#include "script/script_runtime.h"

namespace keyword_file_fuzz {

VANTOR_FUZZ_TARGET(keyword_file_fuzz)(const uint8_t* data, size_t size) {
  LuaPlus::LuaState* state = fuzz_support::RunFuzzScript(data, size, "infos/keywords.lua");
  if (!state) return 0;
  hom::KeywordData table;
  table.ReadState(state);
  LuaPlus::LuaState::Destroy(state);
  for (const auto& info : table.GetAll()) {
    if (info->Name.empty() || table.Find(info->Name) != info.get()) std::abort();
  }
  return 0;
}

}  // namespace keyword_file_fuzz
