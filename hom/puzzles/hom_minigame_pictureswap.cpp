/*
 * Picture-swap pieces come from every entry, with or without CustomData. With CustomCorrectSprite,
 * each piece's image is its item name, plus its slot tag's data when it sits correctly.
 */
#include "hom/data/hom_data_lists.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/puzzles/hom_minigame_swap_kinds.h"
#include "hom/room/hom_item.h"

namespace hom {

void HOMMinigamePictureSwap::LoadData(const MinigameInfo* record) {
  HOMMinigameSwapBase::LoadData(record);
  CustomCorrectSprite = GetParam("CustomCorrectSprite", -1.0f) > 0.0f;
  CorrectAfterComplete = GetParam("CorrectAfterComplete", -1.0f) > 0.0f;
}

void HOMMinigamePictureSwap::BuildPieces() {
  if (!itemList) return;
  for (const auto& entry : itemList->Entries) {
    if (!entry) continue;
    for (const std::string& name : EntryNames(*entry)) AddPiece(name, entry.get());
  }
}

void HOMMinigamePictureSwap::UpdatePieceVisual(SwapPiece* piece) {
  HOMMinigameSwapBase::UpdatePieceVisual(piece);
  if (!CustomCorrectSprite || !piece || !piece->Item) return;
  const bool correct = IsPieceCorrect(piece, -1);
  std::string image = piece->Item->GetName();
  // With CorrectAfterComplete set, the suffix appears only once the end delay runs. An item
  // "frame" with tag data "_ok" then shows "frame_ok".
  if (correct && (!CorrectAfterComplete || IsEndDelayRunning())) image += TagData(piece->SlotTag);
  const bool done = itemAnim && itemAnim->SetItemImageFlagged(piece->Item, image, correct, 0, 0);
  // Falls back to setting the image directly when there is no itemAnim or the call returns false.
  if (!done) piece->Item->SetCustomData(image);
}

void HOMMinigamePictureSwap::OnWinVisuals() {
  // Reruns the visuals at the win, so the correct suffixes held back until completion show up.
  if (!CorrectAfterComplete) return;
  for (SwapPiece* piece : Pieces) {
    if (piece->Item) UpdatePieceVisual(piece);
  }
}

}  // namespace hom
