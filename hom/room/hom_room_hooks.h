// What rooms ask of the layers around them, and what they install below them. The story
// layer above asks for the current room by name. The framework's special-item interceptor
// takes nothing.
#pragma once

#include <cstdint>
#include <string>

namespace hom {

class HOMInventory;
class HOMItem;
class HOMRoom;
class ItemRecordView;

// Whether the item may be used now. With feedback a refusal shows its tooltip and runs its
// failure action; returnFail, when given, receives on a refusal whether it counts as a wrong
// click (a pass leaves it alone). An item without a prerequisite record always passes.
bool CheckPrerequisite(HOMItem* item, bool* returnFail, bool feedback);

// The special-item interceptor: at most one lives; the game installs its own. True means the
// interceptor handled the event and the room does nothing more. The framework's takes nothing.
class HOMIntercept {
 public:
  HOMIntercept();
  virtual ~HOMIntercept();
  HOMIntercept(const HOMIntercept&) = delete;
  HOMIntercept& operator=(const HOMIntercept&) = delete;

  static HOMIntercept* Current();

  virtual bool OnInventoryRelease(const ItemRecordView* record, HOMInventory* inventory);
  virtual bool OnClickRecord(const ItemRecordView* record, uint32_t word);
  virtual bool OnClickItem(HOMItem* item, uint32_t word);
  virtual bool OnInventoryHover(const ItemRecordView* record, HOMInventory* inventory);
  virtual bool OnHoverItem(HOMItem* item);
};

// The current room's name (with outermost, of the room it lies over, down to the first);
// empty when there is no current room. For the strategy guide's location query.
std::string CurrentRoomLocation(bool outermost);

}  // namespace hom
