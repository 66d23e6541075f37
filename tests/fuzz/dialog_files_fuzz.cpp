// Random bytes as each of the three dialog files: run under a budget, then read as panel
// settings, as scenes (with the counts just read) and as stage animation kinds, and every
// record read is looked up the way the dialog player does.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cutscene/dialog_data.h"
#include "lua_fuzz_budget.h"

namespace dialog_files_fuzz {

VANTOR_FUZZ_TARGET(dialog_files_fuzz)(const uint8_t* data, size_t size) {
  std::vector<std::string> names;
  {
    cutscene::DialogDataSet set;
    LuaPlus::LuaState* settings = fuzz_support::RunFuzzScript(data, size, "dialog/fuzz.lua");
    if (!settings) return 0;
    set.ReadPanelSettings(settings);
    LuaPlus::LuaState::Destroy(settings);
    if (set.SlotC < 1 || set.SlotC > cutscene::kDialogSlotCount) __builtin_trap();
    if (set.OptionC < 1 || set.OptionC > cutscene::kDialogOptionCount) __builtin_trap();
    for (int32_t i = -1; i <= cutscene::kDialogSlotCount + 1; ++i) set.GetSlotPosition(i);

    set.ReadScenes(fuzz_support::RunFuzzScript(data, size, "dialog/fuzz.lua"));
    for (const auto& kv : set.Records()) {
      const cutscene::DialogScene* scene = kv.second.get();
      if (scene->OptionCount < 0 || scene->OptionCount > set.OptionC) __builtin_trap();
      if (set.Find(scene->Name) != scene) __builtin_trap();
      names.push_back(scene->Name);
      for (const std::string& slot : scene->SlotName) names.push_back(slot);
    }
  }
  cutscene::DialogAnimSet anims;
  anims.LoadFromState(fuzz_support::RunFuzzScript(data, size, "dialog/fuzz.lua"));
  for (const auto& kv : anims.Records()) names.push_back(kv.second->name);
  // Enough names to meet every kind of entry without a quadratic crawl.
  if (names.size() > 48) names.resize(48);
  names.emplace_back("");
  names.emplace_back("default");
  for (const std::string& name : names) {
    for (const std::string& scene : names) {
      if (anims.GetEnter(name, scene).empty() || anims.GetLeave(name, scene).empty() ||
          anims.GetSlide(name, scene).empty()) {
        __builtin_trap();
      }
    }
  }
  return 0;
}

}  // namespace dialog_files_fuzz
