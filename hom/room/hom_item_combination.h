// Using one item on another: the held inventory item on a room item, one inventory item on
// another, or a room item dragged onto another. The pair's record in the combination table
// says what it makes, which of the two are used up, and which effect, journal entry and action
// follow; a pair without a record, or whose prerequisite keywords are not set, is refused with
// the wrong-item sound and a message.
#pragma once

#include <cstdint>
#include <string>

namespace hom {

class HOMItem;
class HOMRoom;
class ItemInfo;
struct CombinationInfo;

struct CombineContext {
  // A refused pair plays no sound, shows no message and keeps the held item on the cursor.
  static constexpr uint32_t kQuiet = 1;
  // A refused pair shows no message.
  static constexpr uint32_t kSilent = 2;

  HOMRoom* room = nullptr;
  HOMItem* roomItemA = nullptr;  // none for an inventory item
  HOMItem* roomItemB = nullptr;
  const ItemInfo* recordA = nullptr;
  const ItemInfo* recordB = nullptr;
  uint32_t flags = 0;
  const CombinationInfo* combination = nullptr;
  bool usedA = false;
  bool usedB = false;
};

// True when the pair combined.
bool CombineItems(CombineContext& context);
// A = the held inventory record, B = the room item.
bool UseItemOnRoomItem(const ItemInfo* held, HOMItem* roomItem, HOMRoom* room, uint32_t flags);
bool CombineInventoryItems(const ItemInfo* recordA, const ItemInfo* recordB, HOMRoom* room,
                           uint32_t flags);
bool CombineRoomItems(HOMItem* itemA, HOMItem* itemB, HOMRoom* room, uint32_t flags);

// Uses up the item of the name (A or B of the context). With the same item named twice,
// preferB picks B. release becomes false while the held item stays in use.
void RemoveUsedItem(CombineContext& context, const std::string& name, bool& release, bool force,
                    bool preferB);

}  // namespace hom
