/*
 * Balance-scale swap: each piece's CustomData names a pan and a weight. Pieces can trade places
 * only across pans. Each trade moves the two pieces' indices between the pans' slot lists and
 * re-sums the pans. All pieces count as correct exactly when every pan weighs the same.
 */
#include <algorithm>
#include <cstdlib>

#include "core/log.h"
#include "hom/data/hom_data_lists.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/puzzles/hom_minigame_swap_kinds.h"

namespace hom {

namespace {

// Leading digits (after an optional sign); 0 when there are none.
int32_t SwapLeadingInteger(const std::string& text) {
  // strtol reads "12kg" as 12 and "abc" as 0.
  return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

}  // namespace

HOMMinigameScaleSwap::Pan* HOMMinigameScaleSwap::PanOf(int32_t home) {
  for (Pan& pan : Pans) {
    // Returns the first pan listing the index; an index of -1, or one on no pan, gives null.
    if (std::find(pan.slots.begin(), pan.slots.end(), home) != pan.slots.end()) return &pan;
  }
  return nullptr;
}

void HOMMinigameScaleSwap::BuildPieces() {
  Pans.clear();
  Weights.clear();
  Balanced = false;
  if (!itemList) return;
  for (const auto& entry : itemList->Entries) {
    if (!entry) continue;
    if (entry->CustomData.empty()) {
      if (!needleEntries_) {
        VLOG(MSG_BADDATA, "Warning: List item " << entry->Item
                                                << " does not contain CustomData for scaleswap.");
      }
      continue;
    }
    for (const std::string& name : EntryNames(*entry)) AddPiece(name, entry.get());
  }
  // Weights is indexed by piece index, so it must cover every piece before AddToPan fills it.
  Weights.assign(Pieces.size(), 0);
  for (SwapPiece* piece : Pieces) AddToPan(piece);
}

void HOMMinigameScaleSwap::AddToPan(SwapPiece* piece) {
  const int32_t home = IndexOf(piece);
  if (home < 0) return;
  if (Weights.size() < Pieces.size()) Weights.resize(Pieces.size(), 0);
  const std::string& text = TagData(piece->SlotTag);
  // The expected form is "pan|weight", with anything after a second bar ignored. "left|5|x" puts
  // the piece on pan "left" with weight 5.
  const size_t bar = text.find('|');
  std::string panName = bar == std::string::npos ? text : text.substr(0, bar);
  std::string weight;
  if (bar != std::string::npos) {
    weight = text.substr(bar + 1);
    const size_t next = weight.find('|');
    if (next != std::string::npos) weight.resize(next);
  }
  if (bar == std::string::npos || panName.empty() || weight.empty()) {
    VLOG(MSG_BADDATA, "Warning: List item " << (piece->SlotTag ? piece->SlotTag->Item : "")
                                            << " does not contain proper CustomData for "
                                               "scaleswap.");
    // A malformed piece gets weight 0 and no pan, so CanSwap never pairs it.
    Weights[home] = 0;
    return;
  }
  Weights[home] = SwapLeadingInteger(weight);
  auto it = std::find_if(Pans.begin(), Pans.end(),
                         [&](const Pan& pan) { return SameLabel(pan.name, panName); });
  // Pans are matched by SameLabel and created in first-seen order.
  if (it == Pans.end()) {
    Pans.push_back(Pan{panName, {}, 0});
    it = Pans.end() - 1;
  }
  it->slots.push_back(home);
}

bool HOMMinigameScaleSwap::CanSwap(SwapPiece* a, SwapPiece* b) {
  // A piece on no pan has no partner.
  const Pan* panA = PanOf(IndexOf(a));
  const Pan* panB = PanOf(IndexOf(b));
  return panA && panB && !SameLabel(panA->name, panB->name);
}

void HOMMinigameScaleSwap::SwapPieces(SwapPiece* a, SwapPiece* b) {
  const int32_t homeA = IndexOf(a);
  const int32_t homeB = IndexOf(b);
  Pan* panA = PanOf(homeA);
  Pan* panB = PanOf(homeB);
  if (!panA || !panB) return;
  // The two indices trade pans, so each piece's weight now counts for the other pan before the
  // base swap and the re-sum.
  panA->slots.erase(std::find(panA->slots.begin(), panA->slots.end(), homeA));
  panA->slots.push_back(homeB);
  panB->slots.erase(std::find(panB->slots.begin(), panB->slots.end(), homeB));
  panB->slots.push_back(homeA);
  HOMMinigameSwapBase::SwapPieces(a, b);
  UpdatePanWeights();
}

bool HOMMinigameScaleSwap::IsPieceCorrect(SwapPiece* piece, int32_t slot) {
  // Correctness is the same for every piece on the scale: it follows the global balance.
  if (slot == -1 && IndexOf(piece) < 0) return false;
  return Balanced;
}

void HOMMinigameScaleSwap::UpdatePanWeights() {
  for (Pan& pan : Pans) {
    pan.weight = 0;
    for (int32_t home : pan.slots) {
      if (home >= 0 && home < static_cast<int32_t>(Weights.size())) pan.weight += Weights[home];
    }
  }
  CheckBalance();
}

void HOMMinigameScaleSwap::CheckBalance() {
  Balanced = true;
  for (const Pan& pan : Pans) {
    // Balanced means every pan weighs the same as the first; with no pans it stays true.
    if (pan.weight != Pans.front().weight) Balanced = false;
  }
}

void HOMMinigameScaleSwap::Shuffle() {
  const int32_t count = static_cast<int32_t>(Pieces.size());
  if (count < 2) {
    VLOG(MSG_BADDATA, "Warning: too few items for scaleswap to shuffle!");
    return;
  }
  Instant = true;
  // Shuffling aims for count / 4 exchanges, so 8 pieces give 2. With 2 or 3 pieces no exchange is
  // made, but the visuals are still refreshed.
  const int32_t wanted = count / 4;
  int32_t made = 0;
  auto partnersOf = [this](SwapPiece* piece) {
    std::vector<SwapPiece*> partners;
    for (int32_t j = 0; j < static_cast<int32_t>(Pieces.size()); ++j) {
      SwapPiece* other = Pieces[j];
      // Only pieces still at home can be partners, so a piece is never moved twice by the shuffle.
      if (other->Item && other->Slot == j && CanSwap(piece, other)) partners.push_back(other);
    }
    return partners;
  };
  while (made < wanted) {
    // Drawing on would never end once no piece at home has a partner on another pan.
    bool possible = false;
    for (int32_t i = 0; i < count && !possible; ++i) {
      SwapPiece* piece = Pieces[i];
      possible = piece->Item && piece->Slot == i && !partnersOf(piece).empty();
    }
    if (!possible) {
      VLOG(MSG_BADDATA, "Warning: scaleswap shuffle stopped after " << made << " of " << wanted
                                                                    << " exchanges: no piece "
                                                                       "at home has a partner "
                                                                       "on another pan.");
      break;
    }
    const int32_t drawn = Random15() % count;
    SwapPiece* piece = Pieces[drawn];
    // A draw that lands on a moved piece, or on one without partners, is retried without counting.
    // The possible check above guarantees that some draw can succeed.
    if (!piece->Item || piece->Slot != drawn) continue;
    std::vector<SwapPiece*> partners = partnersOf(piece);
    if (partners.empty()) continue;
    SwapPiece* chosen = partners.size() == 1
                            ? partners.front()
                            : partners[Random15() % static_cast<int32_t>(partners.size())];
    SwapPieces(piece, chosen);
    ++made;
  }
  // Instant is turned off before the visual refresh, so pieces show their final state.
  Instant = false;
  for (SwapPiece* piece : Pieces) {
    if (!piece->Item) continue;
    UpdatePieceVisual(piece);
    if (itemAnim) itemAnim->ExtraHook2(piece->Item, IsPieceCorrect(piece, -1) ? 1 : 0, 0);
  }
}

void HOMMinigameScaleSwap::SolveStep() {
  // Solving stays true while any piece is away from home, including pieces held back by a busy
  // item.
  Solving = false;
  const int32_t count = static_cast<int32_t>(Pieces.size());
  for (int32_t i = 0; i < count; ++i) {
    SwapPiece* piece = Pieces[i];
    if (!piece->Item || piece->Slot == i) continue;
    Solving = true;
    if (IsItemBusy(piece->Item, 1)) continue;
    const int32_t j = piece->Slot;
    // Handling only j > i visits each misplaced pair once, from its lower index.
    if (j <= i || j >= count) continue;
    SwapPiece* other = Pieces[j];
    if (!other->Item || other->Slot == j || IsItemBusy(other->Item, 1)) continue;
    SwapPieces(piece, other);
  }
}

}  // namespace hom
