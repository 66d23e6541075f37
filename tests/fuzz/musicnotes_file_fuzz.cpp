// Random bytes as infos/musicnotes.lua: every stored melody has a name and at least one step,
// each step a guide name and a positive time, and a lookup by its own name finds it.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/log.h"
#include "hom/puzzles/hom_minigame_musicnotes.h"
#include "lua_fuzz_budget.h"
#include "script/script_runtime.h"

namespace musicnotes_file_fuzz {

VANTOR_FUZZ_TARGET(musicnotes_file_fuzz)(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    return true;
  }();
  (void)quiet;
  if (size > fuzz_support::kMaxScriptInput) return 0;
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state) return 0;
  fuzz_support::RunBudgetedScript(state, data, size, hom::MusicNotesData::kFile);
  hom::MusicNotesData& table = hom::MusicNotesData::Instance();
  table.Clear();
  table.LoadFromState(state);
  LuaPlus::LuaState::Destroy(state);
  for (const auto& [key, entry] : table.entries) {
    if (entry.Name.empty() || entry.Sequence.empty()) std::abort();
    if (table.Find(entry.Name) != &entry) std::abort();
    for (const hom::MusicNotesStep& step : entry.Sequence) {
      if (step.Guide.empty() || !(step.Time > 0.0f)) std::abort();
    }
  }
  return 0;
}

}  // namespace musicnotes_file_fuzz
