/*
 * Converts an item-table record, seen through the inventory's record view, into the counts, flags
 * and icon type the inventory reads, and yields default traits for a record of any other kind.
 */
#include "hom/room/hom_inventory_items.h"

#include "hom/core/hom_inventory.h"
#include "hom/data/hom_data_items.h"

namespace hom {

InventoryItemTraits InventoryTraitsOfItemInfo(const ItemRecordView* record) {
  InventoryItemTraits traits;
  const auto* info = dynamic_cast<const ItemInfo*>(record);
  if (!info) return traits;
  traits.maxQuantity = info->MaxQuantity;
  traits.reuseQuantity = info->ReuseQuantity;
  traits.isMultiItem = info->IsMultiItem;
  traits.useIndexedIcon = info->UseIndexedIcon;
  traits.iconType = info->IconType;
  return traits;
}

}  // namespace hom
