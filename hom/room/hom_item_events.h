// The item side of mouse events, sound events, visibility listeners and action lists. The
// operations are members of hom::HOMItem (hom_item.h); this holds what they share.
#pragma once

namespace hom {

class ItemInfo;

// An item whose record puts something into the inventory: its visibility and finished
// blocking actions concern the inventory display.
bool ItemFeedsInventory(const ItemInfo* record);

}  // namespace hom
