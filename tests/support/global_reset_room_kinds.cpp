// The globals of item kinds, item visual effects and the item-state store.
#include <string>
#include <utility>
#include <vector>

#include "hom/core/hom_item_state_store.h"
#include "hom/room/hom_item_kinds.h"
#include "hom/room/hom_item_type_factory.h"
#include "hom/room/hom_visual_fx.h"
#include "support/global_reset.h"

namespace testing_support {

// Saves the item kind factory as name and creator pairs and rebuilds it from them, builds the
// visual effect factory at the snapshot, clears the background scene cache, releases the edited
// backdrop and empties the fallback item-state store.
void RegisterRoomKindGlobals() {
  using Kinds = std::vector<std::pair<std::string, hom::HOMItemTypeFactory::Creator>>;
  RegisterGlobal(
      "item kind factory",
      [] {
        Kinds kinds;
        // Only name and creator are copied out of each entry, so the snapshot is a plain list
        // apart from the factory's storage.
        for (const auto& kv : hom::HOMItemTypeFactory::Instance().Entries()) {
          kinds.emplace_back(kv.second->name, kv.second->creator);
        }
        return kinds;
      },
      [](const Kinds& kinds) {
        hom::HOMItemTypeFactory& factory = hom::HOMItemTypeFactory::Instance();
        // Clearing first drops any kind a test registered that the snapshot lacks; here Register
        // takes no third argument, unlike the other registries' restores.
        factory.Clear();
        for (const auto& [name, creator] : kinds) factory.Register(name, creator);
      });
  // Filled once at construction; nothing registers effects later.
  RegisterReset(
      "item visual effect factory", [] {}, [] { hom::HOMVisualFxFactory::Instance(); });
  RegisterReset("background scene cache", [] { hom::HOMBGSceneCache::Instance().Clear(); });
  RegisterReset("edited scene backdrop", [] { hom::HOMItemBGScene::ReleaseBackdrop(); });
  // The fallback store is reached by reference and kept: its records are cleared and its mode set
  // back to 0 instead of the store being replaced.
  RegisterReset("fallback item-state store", [] {
    hom::HOMItemStateStore& store = hom::HOMItemStateStore::Fallback();
    store.ClearRecords();
    store.mode = 0;
  });
}

}  // namespace testing_support
