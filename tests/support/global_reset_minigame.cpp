// The globals of the minigame framework: registries, open minigames, holders, overlays and
// interceptors.
#include "hom/minigame/hom_end_delay.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_minigame_overlay_anim.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/minigame/hom_minigame_services.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_item_transition.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterMinigameGlobals() {
  // Minigames are owned by holders, which tests delete; what a test left listed is forgotten.
  RegisterReset("open minigames", [] { hom::HOMOpenMinigames::Instance().Reset(); });
  RegisterGlobal(
      "minigame type registry", [] { return hom::HOMMinigameTypeRegistry::Instance().Entries(); },
      [](const std::map<uint32_t, hom::HOMMinigameTypeRegistry::Entry>& entries) {
        hom::HOMMinigameTypeRegistry::Instance().SetEntries(entries);
      });
  // Built on first use, the panel factory registers the reward popup; build it now, before the
  // popup managers' first reset, so that no test finds that registration left over.
  hom::HOMMinigameUIFactory::Instance();
  RegisterReset("minigame panel kinds", [] { hom::HOMMinigameUIFactory::Instance().Reset(); });
  RegisterReset("minigame end delay kinds", [] { hom::HOMEndDelayFactory::Instance().Reset(); });
  RegisterReset("minigame overlay animation commands",
                [] { hom::HOMMinigameOverlayAnimCommands::Instance().Clear(); });
  RegisterReset("minigame item animation kinds",
                [] { hom::HOMItemAnimFactory::Instance().Reset(); });
}

}  // namespace testing_support
