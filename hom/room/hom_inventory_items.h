// What the inventory (which knows item records only by their name) reads of an item-table
// record: its counts, flags and icon type.
#pragma once

namespace hom {

class ItemRecordView;
struct InventoryItemTraits;

// The traits of an item-table record; the defaults for a record of another kind.
InventoryItemTraits InventoryTraitsOfItemInfo(const ItemRecordView* record);

}  // namespace hom
