#include <algorithm>

#include "hom/data/hom_data_lists.h"
#include "hom/puzzles/hom_minigame_swap_kinds.h"

namespace hom {

void HOMMinigameGroupSwap::BuildPieces() {
  Groups.clear();
  AddLabelledPieces("groupswap");
  for (size_t i = 0; i < Pieces.size(); ++i) {
    const std::string& label = TagData(Pieces[i]->SlotTag);
    auto it = std::find_if(Groups.begin(), Groups.end(),
                           [&](const Group& g) { return SameLabel(g.name, label); });
    if (it == Groups.end()) {
      Groups.push_back(Group{label, {}});
      it = Groups.end() - 1;
    }
    it->slots.push_back(static_cast<int32_t>(i));
  }
}

const HOMMinigameGroupSwap::Group* HOMMinigameGroupSwap::FindGroup(const std::string& label) const {
  for (const Group& group : Groups) {
    if (SameLabel(group.name, label)) return &group;
  }
  return nullptr;
}

bool HOMMinigameGroupSwap::CanSwap(SwapPiece* a, SwapPiece* b) {
  if (!a || !b) return false;
  if (SameGroupSwap) return true;
  return !SameLabel(TagData(a->SlotTag), TagData(b->SlotTag));
}

bool HOMMinigameGroupSwap::IsPieceCorrect(SwapPiece* piece, int32_t slot) {
  const int32_t index = IndexOf(piece);
  if (index < 0) return false;
  if (slot < 0) slot = index;
  if (piece->Slot == slot) return true;
  const Group* group = FindGroup(TagData(piece->SlotTag));
  return group && std::find(group->slots.begin(), group->slots.end(), slot) != group->slots.end();
}

}  // namespace hom
