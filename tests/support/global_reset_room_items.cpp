// The globals of room items, their events and registry.
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterRoomItemGlobals() {
  RegisterGlobal(
      "item scan only", [] { return hom::ItemScanOnly; }, [](bool on) { hom::ItemScanOnly = on; });
  RegisterReset(
      "item registry", [] { hom::HOMItemRegistry::Instance().ResetForTests(); },
      [] { hom::HOMItemRegistry::Instance(); });
}

}  // namespace testing_support
