// Random bytes as a sound bank and sound-map script run in one state, read as the
// framework's sound configuration, then every list, lookup and set walked.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/log.h"
#include "hom/core/hom_sound_bank.h"
#include "lua_fuzz_budget.h"
#include "script/script_runtime.h"

namespace sound_map_fuzz {

// Bank, music, sting, sound and loop lists are all read from one state that ran a single script,
// and Find is then checked against the names the bank itself reports.
VANTOR_FUZZ_TARGET(sound_map_fuzz)(const uint8_t* data, size_t size) {
  LuaPlus::LuaState* state = fuzz_support::RunFuzzScript(data, size, "infos/soundmap.lua");
  if (!state) return 0;
  {
    // The same state is passed for both sources, since the input script defines the sound bank and
    // the sound map together.
    hom::HOMSoundBank bank(state, state);
    using Count = int (hom::HOMSoundBank::*)();
    using Name = std::string (hom::HOMSoundBank::*)(int);
    using Find = int (hom::HOMSoundBank::*)(const std::string&);
    // Member-function pointers let the four lists share one checking loop.
    const struct {
      Count count;
      Name name;
      Find find;
    } lists[] = {
        {&hom::HOMSoundBank::GetMusicCount, &hom::HOMSoundBank::GetMusicName,
         &hom::HOMSoundBank::FindMusic},
        {&hom::HOMSoundBank::GetStingCount, &hom::HOMSoundBank::GetStingName,
         &hom::HOMSoundBank::FindSting},
        {&hom::HOMSoundBank::GetSoundCount, &hom::HOMSoundBank::GetSoundName,
         &hom::HOMSoundBank::FindSound},
        {&hom::HOMSoundBank::GetLoopCount, &hom::HOMSoundBank::GetLoopName,
         &hom::HOMSoundBank::FindLoop},
    };
    for (const auto& list : lists) {
      const int count = (bank.*list.count)();
      // The index runs one below and one past the range, so names for invalid indexes are looked
      // up too; for count 3, i takes -1 to 3 and all five answers must lie in 0..2.
      for (int i = -1; i <= count; ++i) {
        const int found = (bank.*list.find)((bank.*list.name)(i));
        // On an empty list every lookup must answer exactly 0.
        if (found < 0 || (count > 0 && found >= count) || (count == 0 && found != 0)) {
          __builtin_trap();
        }
      }
    }
    int index = 0;
    bank.NextSetMusic(index);
    (void)bank.FindSet("menu");
  }
  // The bank's block has closed, so it is gone before the state it read from.
  LuaPlus::LuaState::Destroy(state);
  return 0;
}

}  // namespace sound_map_fuzz
