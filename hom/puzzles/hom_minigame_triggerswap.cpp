/*
 * Runs the trigger-swap minigame, where clicking a trigger piece swaps the pieces in the two slots
 * that trigger names. BuildPieces walks the item list into Pieces and then reads each piece's
 * slot-tag CustomData. Entries of the form trigger[first,second] or trig[...] become SwapTrigger
 * records holding the clicked piece and two numbers from FindLabel. Shuffle and OnClick both act
 * through these records: Shuffle by random pulls with Instant set, OnClick by a swap,
 * FinishExchange and an item-list refresh.
 */
#include "core/log.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_item_list_walker.h"
#include "hom/puzzles/hom_minigame_swap_kinds.h"
#include "hom/room/hom_item.h"

namespace hom {

namespace {

// This is the item-list walker callback; user must be the HOMMinigameTriggerSwap passed to
// ForEachItemListEntry.
void AddTriggerEntry(const std::string& name, const ItemListEntry* entry, void* user) {
  static_cast<HOMMinigameTriggerSwap*>(user)->AddPiece(name, entry);
}

// Empty parts are kept: "a,b" gives {a, b}, "a," gives {a, ""}, and an empty text gives one empty
// part.
std::vector<std::string> SwapSplitAt(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t at = text.find(separator, start);
    if (at == std::string::npos) {
      parts.push_back(text.substr(start));
      break;
    }
    parts.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  return parts;
}

}  // namespace

// Pieces move by clicking triggers here, so dragging and the locking of correct pieces are turned
// off after the base load.
void HOMMinigameTriggerSwap::LoadData(const MinigameInfo* record) {
  HOMMinigameSwapBase::LoadData(record);
  LockCorrect = false;
  DragItems = false;
}

SwapPiece* HOMMinigameTriggerSwap::PieceInSlot(int32_t slot) const {
  for (SwapPiece* piece : Pieces) {
    if (piece->Slot == slot) return piece;
  }
  return nullptr;
}

// Returns the index in Pieces of the first matching piece, or -1. BuildPieces stores these indexes
// as a trigger's slots, and Pull and OnClick look them up through PieceInSlot.
int32_t HOMMinigameTriggerSwap::FindLabel(const std::string& label) const {
  for (size_t i = 0; i < Pieces.size(); ++i) {
    if (Pieces[i]->SlotTag && SameLabel(Pieces[i]->SlotTag->CustomData, label)) {
      return static_cast<int32_t>(i);
    }
  }
  return -1;
}

void HOMMinigameTriggerSwap::BuildPieces() {
  Triggers.clear();
  if (!itemList) return;
  ForEachItemListEntry(this, itemList, &AddTriggerEntry, this, kWalkPassAlong | kWalkRoundFilter);
  for (SwapPiece* piece : Pieces) {
    if (!piece->Item || !piece->SlotTag) continue;
    const ItemListEntry* entry = piece->SlotTag;
    if (entry->CustomData.empty()) {
      VLOG(MSG_BADDATA, "Warning! ItemList entry " << entry->Item
                                                   << "does not have any CustomData assigned!!!");
      continue;
    }
    const std::string& text = entry->CustomData;
    // For example, "trigger[left,right]" gives head "trigger" and inside "left,right". Without a
    // closing bracket, inside runs to the end of the text.
    const size_t open = text.find('[');
    const std::string head = open == std::string::npos ? text : text.substr(0, open);
    if (!SameLabel(head, "trigger") && !SameLabel(head, "trig")) continue;
    std::string inside;
    if (open != std::string::npos) {
      const size_t close = text.find(']', open + 1);
      inside = text.substr(open + 1,
                           close == std::string::npos ? std::string::npos : close - open - 1);
    }
    const std::vector<std::string> parts = SwapSplitAt(inside, ',');
    // Text with no bracket or fewer than two parts is rejected; parts after the second are
    // ignored.
    if (open == std::string::npos || parts.size() < 2) {
      VLOG(MSG_BADDATA, "Warning! Trigger item " << entry->Item
                                                 << " contains invalid CustomData!!!");
      continue;
    }
    const int32_t a = FindLabel(parts[0]);
    const int32_t b = FindLabel(parts[1]);
    // A trigger naming the same piece twice is refused, since it would swap a piece with itself.
    if (a < 0 || b < 0 || a == b) {
      VLOG(MSG_BADDATA, "Warning! Trigger item " << entry->Item
                                                 << " contains incorrect CustomData!!!");
      continue;
    }
    Triggers.push_back(SwapTrigger{piece, a, b});
  }
  if (Triggers.empty()) {
    VLOG(MSG_BADDATA, "Warning! No triggers found in minigame "
                          << (data ? data->Name : std::string()) << " !!!");
  }
}

bool HOMMinigameTriggerSwap::CanPick(SwapPiece* piece) {
  for (const SwapTrigger& trigger : Triggers) {
    if (trigger.piece == piece) return true;
  }
  return false;
}

bool HOMMinigameTriggerSwap::Pull(const SwapTrigger& trigger) {
  SwapPiece* a = PieceInSlot(trigger.slotA);
  SwapPiece* b = PieceInSlot(trigger.slotB);
  // Returns false, leaving the layout unchanged, when a slot is empty or both slots hold the same
  // piece.
  if (!a || !b || a == b) return false;
  SwapPieces(a, b);
  return true;
}

void HOMMinigameTriggerSwap::Shuffle() {
  if (Triggers.empty()) return;
  // Instant is set only across the random pulls. Visuals and the correct-state hook are then
  // applied once per piece, from the final layout.
  Instant = true;
  for (int32_t i = 0; i < kShufflePulls; ++i) {
    Pull(Triggers[Random15() % static_cast<int32_t>(Triggers.size())]);
  }
  Instant = false;
  for (SwapPiece* piece : Pieces) {
    if (!piece->Item) continue;
    UpdatePieceVisual(piece);
    if (itemAnim) itemAnim->ExtraHook2(piece->Item, IsPieceCorrect(piece, -1) ? 1 : 0, 0);
  }
}

int32_t HOMMinigameTriggerSwap::OnClick(const HOMMinigameClick& click) {
  if (ClicksBlocked()) return kClickNotTaken;
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return kClickSwallowed;
  }
  if (IsItemBusy(click.item, 0)) return kClickSwallowed;
  const SwapTrigger* pulled = nullptr;
  for (const SwapTrigger& trigger : Triggers) {
    if (trigger.piece && trigger.piece->Item && trigger.piece->Item == click.item) {
      pulled = &trigger;
      break;
    }
  }
  if (!pulled) return kClickNotTaken;
  SwapPiece* a = PieceInSlot(pulled->slotA);
  SwapPiece* b = PieceInSlot(pulled->slotB);
  if (!a || !b) return kClickNotTaken;
  if (IsItemBusy(a->Item, 1) || IsItemBusy(b->Item, 1)) return kClickNotTaken;
  // The click counts as taken even when both slots hold the same piece and nothing is swapped.
  if (a != b) {
    SwapPieces(a, b);
    FinishExchange(a, b);
    SetupItems();
  }
  return kClickTaken;
}

}  // namespace hom
