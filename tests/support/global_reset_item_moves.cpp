// The globals of the item transitions, room clicks.
#include <map>

#include "hom/room/hom_item_transition.h"
#include "support/global_reset.h"

namespace testing_support {

// Resets the transition manager and empties its two event lists, and saves the transition
// factory's entry map as a whole copy, put back with SetEntries.
void RegisterItemMoveGlobals() {
  // The second lambda builds the manager at snapshot time rather than on its first use inside a
  // test.
  RegisterReset(
      "item transitions",
      [] {
        hom::HOMTransitionManager::Clear();
        hom::HOMTransitionManager& manager = hom::HOMTransitionManager::Instance();
        // Both event lists are emptied as well, so no handler a test subscribed stays.
        manager.OnStarted.Clear();
        manager.OnUpdated.Clear();
      },
      [] { hom::HOMTransitionManager::Instance(); });
  RegisterGlobal(
      "item transition kinds", [] { return hom::HOMTransitionFactory::Instance().Entries(); },
      [](const std::map<uint32_t, hom::HOMTransitionFactory::Entry>& saved) {
        hom::HOMTransitionFactory::Instance().SetEntries(saved);
      });
}

}  // namespace testing_support
