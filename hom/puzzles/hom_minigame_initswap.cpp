/*
 * Builds the pieces of the swap game from the room's current layout. Each piece's slot is the
 * index of the piece whose start position its item now stands on. Pieces standing on no start
 * position are removed.
 */
#include <cmath>

#include "core/log.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/puzzles/hom_minigame_swap_kinds.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

// Slot stays -1 until BuildPieces matches the item's position.
void HOMMinigameInitSwap::AddPiece(const std::string& name, const ItemListEntry* tag) {
  HOMItem* item = room ? room->FindItem(name) : nullptr;
  if (!item) {
    VLOG(MSG_BADDATA, "Warning: Item " << name << " does not exist in room!");
    return;
  }
  SwapPiece* piece = CreatePiece();
  piece->Item = item;
  piece->SlotTag = tag;
  piece->Step = 0;
  piece->Waypoint = nullptr;
  piece->SlotAngle = 0.0f;
  piece->Slot = -1;
  piece->PendingCorrect = false;
  Pieces.push_back(piece);
}

void HOMMinigameInitSwap::BuildPieces() {
  if (!itemList) return;
  for (const auto& entry : itemList->Entries) {
    if (entry) AddPiece(entry->Item, entry.get());
  }
  const int32_t count = static_cast<int32_t>(Pieces.size());
  // Positions must agree within 1e-6 on each axis. Example: if piece 2 stands where piece 0
  // started, its slot is 0. A piece on its own start is deactivated under LockCorrect.
  for (int32_t i = count - 1; i >= 0; --i) {
    SwapPiece* piece = Pieces[i];
    const Vec2 at = piece->Item->GetPosition(true);
    for (int32_t home = 0; home < count; ++home) {
      const Vec2 start = Pieces[home]->Item->GetStartPosition();
      if (std::fabs(start.x - at.x) < 1e-6f && std::fabs(start.y - at.y) < 1e-6f) {
        piece->Slot = home;
        break;
      }
    }
    if (piece->Slot == i && LockCorrect) piece->Item->SetActive(false);
  }
  // Pieces standing on no layout position leave the game; the slots of the others are
  // renumbered so that they keep naming the same homes.
  for (int32_t i = count - 1; i >= 0; --i) {
    SwapPiece* piece = Pieces[i];
    if (piece->Slot >= 0) continue;
    VLOG(MSG_ERROR, (data ? data->Name : std::string()) << " cannot find correct position for "
                                                        << piece->Item->GetName()
                                                        << ", item will be ignored.");
    // Example: with four pieces, removing index 1 turns a slot of 3 into 2, that home's new index.
    delete piece;
    Pieces.erase(Pieces.begin() + i);
    for (SwapPiece* other : Pieces) {
      if (other->Slot > i) --other->Slot;
    }
  }
}

}  // namespace hom
