/*
 * Swaps which pieces look like which, rather than where they stand: the items keep their places
 * and only their image names change. BuildPieces walks the item list with CollectSpriteEntry. That
 * function splits each entry's custom data into a category and a suffix, stores the info under the
 * lowercased full name (item name plus suffix), and adds a piece under that full name. CanSwap and
 * UpdatePieceVisual find a piece's info again by its item's name, so room items must carry those
 * full names.
 */
#include <cctype>

#include "core/log.h"
#include "hom/data/hom_data_lists.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_item_list_walker.h"
#include "hom/puzzles/hom_minigame_swap_kinds.h"
#include "hom/room/hom_item.h"

namespace hom {

namespace {

// The unsigned char cast keeps std::tolower defined for bytes above 127.
std::string SwapFolded(const std::string& text) {
  std::string out = text;
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// user is the sprite swap minigame. For example, name "lamp" with custom data "red[_a]" gives
// category "red", suffix "_a" and full name "lamp_a", and the room item "lamp_a" becomes the
// piece.
void CollectSpriteEntry(const std::string& name, const ItemListEntry* entry, void* user) {
  auto* self = static_cast<HOMMinigameSpriteSwap*>(user);
  if (!entry) return;
  if (entry->CustomData.empty()) {
    VLOG(MSG_BADDATA, "Warning! ItemList entry " << entry->Item
                                                 << " does not have CustomData! Ignoring for "
                                                    "spriteswap minigame...");
    return;
  }
  auto info = std::make_unique<SpriteSwapInfo>();
  HOMMinigameSpriteSwap::SplitCustomData(entry->CustomData, &info->category, &info->suffix);
  info->prefix = name;
  info->fullName = name + info->suffix;
  const std::string key = SwapFolded(info->fullName);
  // Keys are case-folded, so "Lamp_A" after "lamp_a" counts as a duplicate, and the first entry
  // wins.
  if (self->SpriteInfos.count(key)) {
    VLOG(MSG_BADDATA, "Warning! Duplicate item " << info->fullName
                                                 << " found! Ignoring for spriteswap "
                                                    "minigame...");
    return;
  }
  // The name is copied before info is moved into the map.
  const std::string fullName = info->fullName;
  self->SpriteInfos.emplace(key, std::move(info));
  self->AddPiece(fullName, entry);
}

}  // namespace

// Unlike the sequencer's split, the suffix ends at the first "]" after the "[", and it runs to the
// end of the text when there is none. "red[_a" gives "red" and "_a", and "_a" alone gives an empty
// category.
void HOMMinigameSpriteSwap::SplitCustomData(const std::string& text, std::string* category,
                                            std::string* suffix) {
  const size_t open = text.find('[');
  if (open == std::string::npos) {
    category->clear();
    *suffix = text;
    return;
  }
  *category = text.substr(0, open);
  const size_t close = text.find(']', open + 1);
  *suffix = text.substr(open + 1, close == std::string::npos ? std::string::npos
                                                             : close - open - 1);
}

const SpriteSwapInfo* HOMMinigameSpriteSwap::FindInfo(const std::string& fullName) const {
  auto it = SpriteInfos.find(SwapFolded(fullName));
  return it == SpriteInfos.end() ? nullptr : it->second.get();
}

// The infos are rebuilt from scratch on each call.
void HOMMinigameSpriteSwap::BuildPieces() {
  SpriteInfos.clear();
  if (!itemList) return;
  ForEachItemListEntry(this, itemList, &CollectSpriteEntry, this,
                       kWalkPassAlong | kWalkRoundFilter);
}

// Two uncategorized pieces may always swap. Otherwise the categories must match without regard to
// case, so an uncategorized piece never swaps with a categorized one.
bool HOMMinigameSpriteSwap::CanSwap(SwapPiece* a, SwapPiece* b) {
  if (!a || !b || !a->Item || !b->Item) return false;
  const SpriteSwapInfo* infoA = FindInfo(a->Item->GetName());
  const SpriteSwapInfo* infoB = FindInfo(b->Item->GetName());
  if (!infoA || !infoB) return false;
  if (infoA->category.empty() && infoB->category.empty()) return true;
  return SameLabel(infoA->category, infoB->category);
}

// A piece standing in its home slot shows its full name. Elsewhere it joins its own prefix to the
// suffix of the piece whose home that slot is. For example, prefix "lamp" in the home slot of
// "vase_c" (suffix "_c") gives "lamp_c". The animation sets the image when it can, and custom data
// is the fallback. The base call then applies rotation and tint.
void HOMMinigameSpriteSwap::UpdatePieceVisual(SwapPiece* piece) {
  if (!piece || !piece->Item) return;
  const SpriteSwapInfo* info = FindInfo(piece->Item->GetName());
  if (info) {
    const bool home = piece->Slot == IndexOf(piece);
    std::string image;
    if (home) {
      image = info->fullName;
    } else {
      const SpriteSwapInfo* other = nullptr;
      if (piece->Slot >= 0 && piece->Slot < static_cast<int32_t>(Pieces.size())) {
        SwapPiece* owner = Pieces[piece->Slot];
        if (owner->Item) other = FindInfo(owner->Item->GetName());
      }
      image = info->prefix + (other ? other->suffix : info->suffix);
    }
    const bool done = itemAnim && itemAnim->SetItemImageFlagged(piece->Item, image, home, 0, 0);
    if (!done) piece->Item->SetCustomData(image);
  }
  HOMMinigameSwapBase::UpdatePieceVisual(piece);
}

}  // namespace hom
