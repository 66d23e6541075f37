/*
 * Picks one of the three pairings of hom_item_combination.h by which sides of the request are room
 * items, and passes the request's mode on as the pairing's flags.
 */
#include "hom/room/hom_item_combine.h"

#include "hom/room/hom_item_combination.h"

namespace hom {

// The request's mode bits are the combination's flags.
bool CombineItems(const CombineRequest& request) {
  // Thus CombineRequest::kQuiet (2) arrives as CombineContext::kSilent (2).
  const uint32_t flags = static_cast<uint32_t>(request.mode);
  if (request.first && request.second) {
    return CombineRoomItems(request.first, request.second, request.room, flags);
  }
  if (!request.first && request.second) {
    return UseItemOnRoomItem(request.firstRecord, request.second, request.room, flags);
  }
  if (request.first && !request.second) {
    return UseItemOnRoomItem(request.secondRecord, request.first, request.room, flags);
  }
  return CombineInventoryItems(request.firstRecord, request.secondRecord, request.room, flags);
}

}  // namespace hom
