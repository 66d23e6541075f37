// The globals of the inventory and the held item.
#include "hom/core/hom_inventory.h"
#include "hom/room/hom_held_item.h"
#include "support/global_reset.h"

namespace testing_support {

void RegisterInventoryGlobals() {
  RegisterGlobal(
      "inventory counted slots", [] { return hom::HOMInventory::GetCountedSlots(); },
      [](int32_t count) { hom::HOMInventory::SetCountedSlots(count); });
  RegisterReset("fallback inventory", [] {
    hom::HOMInventory& inventory = hom::HOMInventory::Fallback();
    inventory.Clear(true);
    inventory.SetupPanel(nullptr, 0);
  });
  // A test's own held item is gone with its fixture; one made by Instance() is dropped.
  RegisterReset("held item", [] { delete hom::HOMMouseItem::Existing(); });
}

}  // namespace testing_support
