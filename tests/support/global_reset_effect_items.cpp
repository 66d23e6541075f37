// The globals of the effect-based item kinds: the behaviour registry of animated sprites.
#include <string>
#include <utility>
#include <vector>

#include "hom/room/hom_item_anim_sprite.h"
#include "support/global_reset.h"

namespace testing_support {

// Saves the animated sprite behaviour registry as a list of name and creator pairs, and restores
// it by clearing the registry and registering each pair again.
void RegisterEffectItemGlobals() {
  using Behaviours = std::vector<std::pair<std::string, hom::HOMBehaviourRegistry::Creator>>;
  RegisterGlobal(
      "animated sprite behaviours",
      [] {
        Behaviours behaviours;
        // Only the name and creator are copied out of each record, so the snapshot is a plain list
        // apart from the registry's own storage.
        for (const auto& kv : hom::HOMBehaviourRegistry::Instance().Records()) {
          behaviours.emplace_back(kv.second->name, kv.second->creator);
        }
        return behaviours;
      },
      [](const Behaviours& behaviours) {
        hom::HOMBehaviourRegistry& registry = hom::HOMBehaviourRegistry::Instance();
        // Clearing first drops any behaviour a test registered that the snapshot lacks.
        registry.Clear();
        for (const auto& [name, creator] : behaviours) registry.Register(name, creator, true);
      });
}

}  // namespace testing_support
