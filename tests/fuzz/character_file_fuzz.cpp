// Random bytes as a character file: run under a budget, read into the record set, then a
// character of it plays every animation, is drawn, hit and clicked without a device.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cutscene/character.h"
#include "graphics/debug_draw.h"
#include "lua_fuzz_budget.h"

namespace character_file_fuzz {

VANTOR_FUZZ_TARGET(character_file_fuzz)(const uint8_t* data, size_t size) {
  LuaPlus::LuaState* state = fuzz_support::RunFuzzScript(data, size, "character/fuzz.lua");
  if (!state) return 0;
  cutscene::CharacterInfoSet& set = cutscene::CharacterInfoSet::Instance();
  if (set.ReadFromState(state, "fuzz")) {
    cutscene::Character character;
    character.Init("fuzz");
    std::vector<std::string> names;
    for (const auto& kv : character.GetInfo()->animations) names.push_back(kv.second->name);
    names.emplace_back("not an animation");
    for (const std::string& name : names) {
      character.SetAnimation(name);
      for (int i = 0; i < 3; ++i) character.Update(0.05f);
      character.SetFlipped(!character.flipped);
      character.Render(Vec2(0.0f, 0.0f), 1.0f);
      character.HitTest(Vec2(0.5f, 0.5f));
      character.OnClick(Vec2(0.5f, 0.5f));
      character.Update(0.05f);
    }
  }
  cutscene::CharacterInfoSet::Shutdown();
  dd::DebugDraw::Instance().Clear();
  LuaPlus::LuaState::Destroy(state);
  return 0;
}

}  // namespace character_file_fuzz
