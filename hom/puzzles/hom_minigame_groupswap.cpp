#include <algorithm>
#include <map>
#include <vector>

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

namespace {

// Draws a random order of the values (Fisher-Yates over the runtime's random values).
template <typename T>
void RandomOrder(std::vector<T>& values) {
  for (size_t i = values.size(); i > 1; --i) {
    const size_t j = static_cast<size_t>(HOMMinigameSwapBase::Random15()) % i;
    std::swap(values[i - 1], values[j]);
  }
}

// Kuhn's augmenting path: gives piece p a slot, moving earlier pieces to other allowed slots
// where that frees one.
bool Augment(int32_t p, const std::vector<std::vector<int32_t>>& allowed,
             std::vector<int32_t>& pieceOfSlot, std::vector<bool>& seen) {
  for (int32_t s : allowed[static_cast<size_t>(p)]) {
    if (seen[static_cast<size_t>(s)]) continue;
    seen[static_cast<size_t>(s)] = true;
    const int32_t holder = pieceOfSlot[static_cast<size_t>(s)];
    if (holder < 0 || Augment(holder, allowed, pieceOfSlot, seen)) {
      pieceOfSlot[static_cast<size_t>(s)] = p;
      return true;
    }
  }
  return false;
}

}  // namespace

// Every piece goes to a slot of another group. Taking a partner for each piece in turn (as
// the plain shuffle does) can carry an earlier piece back into its own group, so the whole
// arrangement is drawn at once: a random matching of pieces to slots of other groups. Where
// a group holds more than half the slots no such arrangement exists; the pieces left over
// take the remaining slots, off their own slots where they can.
void HOMMinigameGroupSwap::Shuffle() {
  if (SameGroupSwap) {
    HOMMinigameSwapBase::Shuffle();
    return;
  }
  if (Pieces.empty()) return;
  Instant = true;
  // The pieces that take part, and the slots they stand in with each slot's label.
  std::vector<SwapPiece*> playing;
  std::map<int32_t, std::string> labelOfSlot;
  for (SwapPiece* piece : Pieces) {
    if (!piece->Item) continue;
    playing.push_back(piece);
    labelOfSlot[piece->Slot] = TagData(piece->SlotTag);
  }
  std::vector<int32_t> slots;
  for (const auto& entry : labelOfSlot) slots.push_back(entry.first);
  const size_t count = playing.size();
  if (slots.size() == count) {
    // Work in positions: piece k, slot position t (slots[t]).
    std::vector<std::vector<int32_t>> allowed(count);
    for (size_t k = 0; k < count; ++k) {
      const auto home = labelOfSlot.find(IndexOf(playing[k]));
      const std::string* own = home == labelOfSlot.end() ? nullptr : &home->second;
      for (size_t t = 0; t < count; ++t) {
        if (!own || !SameLabel(*own, labelOfSlot[slots[t]])) {
          allowed[k].push_back(static_cast<int32_t>(t));
        }
      }
      RandomOrder(allowed[k]);
    }
    std::vector<int32_t> order(count);
    for (size_t k = 0; k < count; ++k) order[k] = static_cast<int32_t>(k);
    RandomOrder(order);
    std::vector<int32_t> pieceOfSlot(count, -1);
    for (int32_t k : order) {
      std::vector<bool> seen(count, false);
      Augment(k, allowed, pieceOfSlot, seen);
    }
    // Pieces no slot of another group was left for take the free slots; one left on its own
    // slot trades with the next one, so none stays home when two or more are left.
    std::vector<bool> placed(count, false);
    for (int32_t p : pieceOfSlot) {
      if (p >= 0) placed[static_cast<size_t>(p)] = true;
    }
    std::vector<int32_t> leftPieces;
    std::vector<int32_t> freeSlots;
    for (size_t k = 0; k < count; ++k) {
      if (!placed[k]) leftPieces.push_back(static_cast<int32_t>(k));
      if (pieceOfSlot[k] < 0) freeSlots.push_back(static_cast<int32_t>(k));
    }
    const size_t left = leftPieces.size();
    for (size_t i = 0; left > 1 && i < left; ++i) {
      const auto home = [&](size_t n) {
        return slots[static_cast<size_t>(freeSlots[n])] ==
               IndexOf(playing[static_cast<size_t>(leftPieces[n])]);
      };
      if (home(i)) std::swap(freeSlots[i], freeSlots[(i + 1) % left]);
    }
    for (size_t i = 0; i < left; ++i) {
      pieceOfSlot[static_cast<size_t>(freeSlots[i])] = leftPieces[i];
    }
    // Exchange pieces into place slot by slot; a placed slot is never touched again.
    for (size_t t = 0; t < count; ++t) {
      SwapPiece* wanted = playing[static_cast<size_t>(pieceOfSlot[t])];
      SwapPiece* there = nullptr;
      for (SwapPiece* piece : playing) {
        if (piece->Slot == slots[t]) there = piece;
      }
      if (there && there != wanted) SwapPieces(there, wanted);
    }
  }
  FinishShuffle();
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
