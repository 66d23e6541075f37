/*
 * Builds part-swap pieces only from item-list entries that carry CustomData, one piece for each
 * name EntryNames gives. A swap is allowed only between pieces whose slot-tag data has the same
 * label.
 */
#include "core/log.h"
#include "hom/data/hom_data_lists.h"
#include "hom/puzzles/hom_minigame_swap_kinds.h"

namespace hom {

void HOMMinigamePartSwap::AddLabelledPieces(const char* kind) {
  if (!itemList) return;
  for (const auto& entry : itemList->Entries) {
    if (!entry) continue;
    if (entry->CustomData.empty()) {
      VLOG(MSG_BADDATA, "Warning: List item " << entry->Item
                                              << " does not contain CustomData; excluding from "
                                              << kind << " game!");
      continue;
    }
    // One entry can yield several pieces, all sharing that entry as their tag.
    for (const std::string& name : EntryNames(*entry)) AddPiece(name, entry.get());
  }
}

// The kind name appears only in the warning for entries without data.
void HOMMinigamePartSwap::BuildPieces() { AddLabelledPieces("partswap"); }

bool HOMMinigamePartSwap::CanSwap(SwapPiece* a, SwapPiece* b) {
  return a && b && SameLabel(TagData(a->SlotTag), TagData(b->SlotTag));
}

}  // namespace hom
