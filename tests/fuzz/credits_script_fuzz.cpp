// Random bytes as "scripts/credits.lua", read into credit lines as the credits screen does.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>

#include "game/screens/cuc_credits_state.h"
#include "lua_fuzz_budget.h"
#include "script/script_runtime.h"

namespace credits_script_fuzz {

VANTOR_FUZZ_TARGET(credits_script_fuzz)(const uint8_t* data, size_t size) {
  fuzz_support::QuietLog();
  LuaPlus::LuaState* state = fuzz_support::RunFuzzScript(data, size, "scripts/credits.lua");
  if (!state) return 0;
  for (const CucCreditLine& line : CucCreditsState::ReadLines(state)) {
    (void)CucCreditsState::FontOf(line.style);
  }
  LuaPlus::LuaState::Destroy(state);
  return 0;
}

}  // namespace credits_script_fuzz
