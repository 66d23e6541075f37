// Random bytes as the tutorial step script: the steps are read from a state that ran the
// input, every step is found again by name, and its lists are asked about its own entries.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/log.h"
#include "hom/story/tutorial_step_file.h"
#include "lua_fuzz_budget.h"
#include "script/script_runtime.h"

namespace tutorial_steps_fuzz {

VANTOR_FUZZ_TARGET(tutorial_steps_fuzz)(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    return true;
  }();
  (void)quiet;
  if (size > fuzz_support::kMaxScriptInput) return 0;
  tutorial::TutorialData steps;
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state) return 0;
  fuzz_support::RunBudgetedScript(state, data, size, tutorial::TutorialData::kFile);
  steps.LoadFromState(state);
  if (steps.FirstStep && steps.Find(steps.FirstStep->Name) != steps.FirstStep) std::abort();
  bool levels = false;
  for (const auto& kv : steps.Records()) {
    const tutorial::TutorialInfo* info = kv.second.get();
    if (info->Name.empty() || !steps.Find(info->Name)) std::abort();
    for (const std::string& name : info->WhiteList) {
      if (name.empty() || !info->IsWhiteListed(name)) std::abort();
    }
    for (const std::string& name : info->BlackList) {
      if (name.empty() || !info->IsBlackListed(name)) std::abort();
    }
    levels = levels || info->UILevel >= 0;
  }
  // Dropped repeats may also set the flag, so only one direction holds.
  if (levels && !steps.UsesUILevels) std::abort();
  return 0;
}

}  // namespace tutorial_steps_fuzz
