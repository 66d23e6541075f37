// Random bytes as "distro/moregames.lua", read into the more-games buttons' entries.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/shop/cuc_moregames_ui.h"
#include "lua_fuzz_budget.h"

namespace moregames_file_fuzz {

VANTOR_FUZZ_TARGET(moregames_file_fuzz)(const uint8_t* data, size_t size) {
  LuaPlus::LuaState* state = fuzz_support::RunFuzzScript(data, size, "distro/moregames.lua");
  if (!state) return 0;
  // Four blank entries for ReadLinks to fill from the state, with 1/1024 and 1/768 passed as its
  // two scale arguments.
  std::vector<CucMoregamesUI::Entry> entries(4);
  (void)CucMoregamesUI::ReadLinks(state, entries, 1.0f / 1024.0f, 1.0f / 768.0f);
  // Every entry's URL is checked, whether ReadLinks filled it or left it blank.
  for (const CucMoregamesUI::Entry& entry : entries) (void)CucMoregamesUI::IsOpenableLink(entry.URL);
  LuaPlus::LuaState::Destroy(state);
  return 0;
}

}  // namespace moregames_file_fuzz
