// Combining two items, or using the held inventory item on a room item: the pair is looked
// up in the combination table, and a usable combination gives its result, plays its effect,
// removes what it consumes and runs its action.
#pragma once

#include <cstdint>

namespace hom {

class HOMItem;
class HOMRoom;
class ItemInfo;

struct CombineRequest {
  // Bit of mode: no failure text (drops of dragged items).
  static constexpr int32_t kQuiet = 2;

  HOMRoom* room = nullptr;
  HOMItem* first = nullptr;   // a room item, or none for an inventory record
  HOMItem* second = nullptr;  // a room item, or none for an inventory record
  const ItemInfo* firstRecord = nullptr;
  const ItemInfo* secondRecord = nullptr;
  int32_t mode = 0;
};

// True when the two combined (or the held item was used); the rules of hom_item_combination.h
// decide, with the request's mode as their flags.
bool CombineItems(const CombineRequest& request);

}  // namespace hom
