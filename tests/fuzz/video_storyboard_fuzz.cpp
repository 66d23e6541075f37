// Random bytes as the video storyboard's slide table: the slides are read from a state that
// ran the input, then a storyboard starts at every slide, building its chain (with its loop
// check), and is stepped forward, back, through an update and to its finish.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/log.h"
#include "cutscene/video.h"
#include "cutscene/video_storyboard.h"
#include "lua_fuzz_budget.h"
#include "script/script_runtime.h"

namespace video_storyboard_fuzz {

VANTOR_FUZZ_TARGET(video_storyboard_fuzz)(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    for (uint32_t& mask : Log::Instance().outputMask) mask = 0;
    return true;
  }();
  (void)quiet;
  if (size > fuzz_support::kMaxScriptInput) return 0;

  cutscene::VideoStoryboardData& slides = cutscene::VideoStoryboardData::Instance();
  slides.ClearSlides();
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state) return 0;
  fuzz_support::RunBudgetedScript(state, data, size, cutscene::VideoStoryboardData::kPath);
  {
    LuaPlus::LuaObject table = state->GetGlobal("VideoStoryboard");
    if (table.IsTable()) {
      const int count = table.GetLength();
      for (int i = 1; i <= count && i <= 256; ++i) {
        LuaPlus::LuaObject entry = table.RawGetByIndex(i);
        if (entry.IsTable()) slides.ReadRecord(entry);
      }
    }
  }
  LuaPlus::LuaState::Destroy(state);

  std::vector<std::string> names;
  for (const auto& kv : slides.Records()) names.push_back(kv.second->name);
  for (const std::string& name : names) {
    cutscene::VideoStoryboard story;
    story.Start(name);
    story.Next();
    story.Update(0.1f);
    story.Prev();
    story.Finish();
    (void)story.GetCurrentSlide();
  }
  slides.ClearSlides();
  cutscene::VideoCache::Instance().Shutdown();
  return 0;
}

}  // namespace video_storyboard_fuzz
