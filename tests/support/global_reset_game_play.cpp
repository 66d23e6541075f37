// The globals of the play screen: the special items (the room's click interceptor), the
// running game's summary and the probe flag.
#include "game/screens/cuc_game_item.h"
#include "game/screens/cuc_game_summary_ui.h"
#include "game/screens/cuc_reward_items.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterGamePlayGlobals() {
  RegisterReset("special items", [] { CucSpecialItems::ResetInstance(); });
  RegisterReset("game summary", [] { CucGameSummaryUI::ResetInstance(); });
  RegisterGlobal(
      "room probe flag", [] { return hom::g_RoomProbeLoad; },
      [](bool saved) { hom::g_RoomProbeLoad = saved; });
}

}  // namespace testing_support
