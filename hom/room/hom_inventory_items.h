// Ties the inventory (which knows item records only by their name) to the item table: the
// lookup of a record by name and the record's counts, flags and icon type.
#pragma once

namespace hom {

class ItemRecordView;
struct InventoryItemTraits;

// The traits of an item-table record; the defaults for a record of another kind.
InventoryItemTraits InventoryTraitsOfItemInfo(const ItemRecordView* record);

// Installs the item table's lookup and traits into the inventory. Called once at start-up
// (after the options object exists).
void InstallInventoryItemTable();

}  // namespace hom
