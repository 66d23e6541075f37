/*
 * Runs minigames in which clicking a piece changes its layer, smaller layers lying in front. The
 * base class builds LayerPiece records from the item list and remembers each item's starting layer
 * as its home. It tracks the hovered piece for glow and, on a click, moves the piece to the layer
 * GetTargetLayer picks, shifting the pieces in between. Begin shuffles a fresh game through
 * NewGame, and IsWon polls IsSolved and starts the win sequence. The layer group scatters the
 * layers at start and counts as solved when, back to front, the pieces of each CustomData group
 * lie together.
 */
#include "hom/puzzles/hom_layer_minigame.h"

#include <algorithm>
#include <cctype>

#include "core/log.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_item_anim_apply.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/puzzles/hom_jigsaw.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "ui/mouse_device.h"

namespace hom {

namespace {

// Group names compare case-insensitively, lengths first.
bool LayerGroupNameEqual(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

void LayerGlow(LayerPiece* piece, bool on) {
  if (piece && piece->item) piece->item->SetGlow(on, false, false, std::string());
}

bool LayerCursorBusy() {
  const HOMCursorManager& cursors = HOMCursorManager::Instance();
  // The cursor counts as busy while any of its busy counters is positive.
  for (int32_t i = 0; i < HOMCursorManager::kBusyCounters; ++i) {
    if (cursors.GetBusy(i) > 0) return true;
  }
  return false;
}

// Pieces with items, largest layer first (ties keep their order).
std::vector<LayerPiece*> LayerPiecesBackToFront(
    const std::vector<std::unique_ptr<LayerPiece>>& pieces) {
  std::vector<LayerPiece*> out;
  for (const auto& p : pieces) {
    if (p->item) out.push_back(p.get());
  }
  // The stable sort keeps list order among equal layers.
  std::stable_sort(out.begin(), out.end(), [](const LayerPiece* a, const LayerPiece* b) {
    return a->item->GetLayer() > b->item->GetLayer();
  });
  return out;
}

}  // namespace

HOMMinigameLayerBase::HOMMinigameLayerBase(HOMRoom* minigameRoom) : HOMMinigameBase(minigameRoom) {
  familyCode = kFamilyLayer;
}

HOMMinigameLayerBase::~HOMMinigameLayerBase() {
  // hovered points into pieces, so it is cleared before they are freed.
  hovered = nullptr;
  pieces.clear();
}

LayerPiece* HOMMinigameLayerBase::FindPiece(const HOMItem* item) const {
  if (!item) return nullptr;
  for (const auto& p : pieces) {
    if (p->item == item) return p.get();
  }
  return nullptr;
}

void HOMMinigameLayerBase::LoadData(const MinigameInfo* record) {
  HOMMinigameBase::LoadData(record);
  if (!data) return;
  FindItemList(data);
  if (!data->ItemAnim.empty()) SetItemAnim(data->ItemAnim);
  StartEndDelay(false);
  if (!itemList) return;
  // A restored save skips CreatePieces and clears freshStart, so Begin does not shuffle again.
  if (RestoreSave(data)) {
    freshStart = false;
    return;
  }
  CreatePieces();
}

LayerPiece* HOMMinigameLayerBase::AddPiece(const std::string& name, const ItemListEntry* entry) {
  HOMItem* item = room ? room->FindItem(name) : nullptr;
  if (!item) {
    VLOG(MSG_BADDATA, "Warning! Could not find item " << name << " for minigame "
                                                      << (data ? data->Name : std::string())
                                                      << " !!!");
    return nullptr;
  }
  auto piece = std::make_unique<LayerPiece>();
  piece->item = item;
  piece->entry = entry;
  // The layer the item has now is its home, the one the group variant's IsPieceCorrect checks.
  piece->homeLayer = item->GetLayer();
  item->SetActive(true);
  pieces.push_back(std::move(piece));
  return pieces.back().get();
}

void HOMMinigameLayerBase::SetUpLayers() {
  // Starts from out-of-range bounds; pieces on layers 3, 5 and 7 give front 3 and back 7.
  frontLayer = 9999;
  backLayer = -9999;
  for (const auto& p : pieces) {
    if (!p->item) continue;
    frontLayer = std::min(frontLayer, p->item->GetLayer());
    backLayer = std::max(backLayer, p->item->GetLayer());
  }
  // Bounds still crossed means no piece had an item, and both fall back to 0.
  if (frontLayer > backLayer) {
    VLOG(MSG_WARNING, "Warning!!! No items or invalid layering of minigame "
                          << (data ? data->Name : std::string()) << " !!!");
    frontLayer = 0;
    backLayer = 0;
  }
}

void HOMMinigameLayerBase::Begin() {
  // Only a fresh game is shuffled, and the room re-sorts before the base Begin.
  if (freshStart) {
    NewGame();
    if (room) room->SortItems(false);
  }
  HOMMinigameBase::Begin();
}

void HOMMinigameLayerBase::End() {
  LayerGlow(hovered, false);
  hovered = nullptr;
  pieces.clear();
  HOMMinigameBase::End();
}

void HOMMinigameLayerBase::Update(float dt) {
  if (IsEndDelayRunning()) {
    // No hover glow is shown during the end delay.
    LayerGlow(hovered, false);
    hovered = nullptr;
  } else if (room) {
    // Only an active piece under the mouse counts, and the glow switches only when the hovered
    // piece changes.
    HOMItem* under = room->Items.FindAtPoint(input::MouseDevice::Instance().position, -1);
    LayerPiece* piece = nullptr;
    for (const auto& p : pieces) {
      if (under && p->item == under && IsPieceActive(p.get())) {
        piece = p.get();
        break;
      }
    }
    if (piece != hovered) {
      LayerGlow(hovered, false);
      hovered = piece;
      LayerGlow(hovered, true);
    }
  }
  HOMMinigameBase::Update(dt);
}

int32_t HOMMinigameLayerBase::OnClick(const HOMMinigameClick& click) {
  // Clicks are ignored once solved, when invalid, or while the cursor is busy.
  if (solved || invalid || LayerCursorBusy()) return kClickNotTaken;
  if (IsEndDelayRunning()) {
    SkipEndDelay(false);
    return kClickSwallowed;
  }
  // A click on a busy item is swallowed without effect.
  if (IsItemBusy(click.item, 0)) return kClickSwallowed;
  LayerPiece* piece = FindPiece(click.item);
  if (!piece || !IsPieceActive(piece)) return kClickNotTaken;
  LayerGlow(hovered, false);
  hovered = nullptr;
  const int32_t target = GetTargetLayer(piece);
  // A piece already on its target layer lets the click pass.
  if (piece->item->GetLayer() == target) return kClickNotTaken;
  SetPieceLayer(piece, target);
  return kClickTaken;
}

void HOMMinigameLayerBase::SetPieceLayer(LayerPiece* piece, int32_t layer) {
  if (!piece || !piece->item) return;
  // The list keeps the back-to-front order from here on.
  std::stable_sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) {
    const int32_t la = a->item ? a->item->GetLayer() : 0;
    const int32_t lb = b->item ? b->item->GetLayer() : 0;
    return la > lb;
  });
  const int32_t old = piece->item->GetLayer();
  int32_t carried = old;
  // Walking back to front, each piece between the target and the old layer takes the layer of the
  // one before it. Moving A from 7 to 3, with B on 5 and C on 3, gives B 7, C 5 and A 3.
  for (const auto& p : pieces) {
    if (p.get() == piece || !p->item) continue;
    const int32_t current = p->item->GetLayer();
    // The walk stops at the first piece in front of the target layer.
    if (current < layer) break;
    if (current <= old) {
      p->item->SetLayer(carried);
      carried = current;
    }
  }
  piece->item->SetLayer(layer);
  if (room) room->SortItems(false);
}

bool HOMMinigameLayerBase::IsWon() {
  // While the end delay runs, the game counts as won exactly when the delay is done.
  if (IsEndDelayRunning()) return IsEndDelayDone();
  if (!solved && IsSolved()) OnSolved();
  // Once solved and no longer busy, the win sequence starts, the item animation goes to the pieces
  // and, with ClickContinue, the continue text shows for 4 seconds.
  if (solved && !IsBusy()) {
    StartWinSequence(false);
    if (itemAnim) ApplyItemAnimToItems(pieces, itemAnim, false);
    if (data && data->ClickContinue && room) room->ShowTooltip(room->GetContinueText(), 4.0f, 0);
  }
  return false;
}

void HOMMinigameLayerBase::SetupItems() {
  if (!StartItemList()) return;
  for (const auto& p : pieces) {
    // Each piece's item-list line is ticked when the piece is correct.
    if (p->item) AddItemListLine(p->item).done = IsPieceCorrect(p.get());
  }
  PublishItemList();
}

void HOMMinigameLayerBase::RequestClose() {
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  // A tutorial may forbid leaving, and then the request is dropped.
  if (TutorialBlocksNavigation()) return;
  closeRequested = true;
}

// ---- layer group --------------------------------------------------------------------------

void HOMMinigameLayerGroup::CreatePieces() {
  if (!itemList) return;
  for (const auto& entry : itemList->Entries) {
    if (!entry || entry->Item.empty()) continue;
    // CustomData holds the group name, so entries without it are logged and left out.
    if (entry->CustomData.empty()) {
      VLOG(MSG_BADDATA, "Warning! layergroup minigame " << (data ? data->Name : std::string())
                                                        << " requires item " << entry->Item
                                                        << " to have CustomData!!!");
      continue;
    }
    AddPiece(entry->Item, entry.get());
  }
}

void HOMMinigameLayerGroup::NewGame() {
  const size_t n = pieces.size();
  // Each piece still on its home layer swaps layers with a random later piece whose layer differs
  // from that home. With layers 1, 2 and 3, if the first draw picks the third piece the order
  // becomes 3, 2, 1, and the second piece then swaps with the third, giving 3, 1, 2.
  for (size_t i = 0; n >= 2 && i + 1 < n; ++i) {
    LayerPiece* a = pieces[i].get();
    if (!a->item || a->item->GetLayer() != a->homeLayer) continue;
    std::vector<LayerPiece*> later;
    for (size_t j = i + 1; j < n; ++j) {
      LayerPiece* b = pieces[j].get();
      if (b->item && b->item->GetLayer() != a->homeLayer) later.push_back(b);
    }
    if (later.empty()) continue;
    LayerPiece* b = later[static_cast<size_t>(PuzzleRand()) % later.size()];
    const int32_t layer = a->item->GetLayer();
    a->item->SetLayer(b->item->GetLayer());
    b->item->SetLayer(layer);
  }
}

bool HOMMinigameLayerGroup::IsPieceCorrect(LayerPiece* piece) {
  return piece && piece->item && piece->item->GetLayer() == piece->homeLayer;
}

void HOMMinigameLayerGroup::SetPieceLayer(LayerPiece* piece, int32_t layer) {
  HOMMinigameLayerBase::SetPieceLayer(piece, layer);
  // Makes IsSolved look again after the move.
  reevaluate = true;
}

void HOMMinigameLayerGroup::AutoSolve() {
  for (const auto& p : pieces) {
    if (p->item) p->item->SetLayer(p->homeLayer);
  }
  // Every item is back on its home layer, and IsSolved is told to check.
  reevaluate = true;
  if (room) room->SortItems(false);
}

bool HOMMinigameLayerGroup::IsSolved() {
  // Checks only after a move or auto-solve and then clears the flag, so polls between moves return
  // false.
  if (!reevaluate) return false;
  reevaluate = false;
  std::vector<std::string> finished;
  std::string current;
  bool first = true;
  // Each group must form one run back to front, in any group order: A, A, B, B passes, while A, B,
  // A fails at the second A because A is already finished.
  for (LayerPiece* p : LayerPiecesBackToFront(pieces)) {
    const std::string group = p->entry ? p->entry->CustomData : std::string();
    if (first) {
      current = group;
      first = false;
      continue;
    }
    if (LayerGroupNameEqual(group, current)) continue;
    for (const std::string& done : finished) {
      if (LayerGroupNameEqual(done, group)) return false;
    }
    finished.push_back(current);
    current = group;
  }
  return true;
}

}  // namespace hom
