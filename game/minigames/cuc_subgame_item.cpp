/*
 * Finds the room item named by a minigame row's AppData, hides it while the minigame runs, and
 * later plays the effects on it and reveals it.
 */
#include "game/minigames/cuc_subgame_item.h"

#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

void CucSubgameItem::Begin(hom::HOMMinigameBase& minigame) {
  item = nullptr;
  // The item is cleared first, so a missing room, data, AppData or shown item leaves none and
  // Complete then does nothing.
  if (!minigame.room || !minigame.data || minigame.data->AppData.empty()) return;
  hom::HOMItem* found = minigame.room->FindItem(minigame.data->AppData);
  if (!found || !found->IsShown()) return;
  item = found;
  if (!item->IsRemoved()) {
    item->SetRemoved(true);
    item->OnVisibilityChanged();
  }
}

// Pieces A, null and B give "subgame_fx[A,B]"; no pieces give "subgame_fx[]".
std::string CucSubgameItem::EffectName(const std::vector<hom::HOMItem*>& pieces) {
  std::string names;
  for (const hom::HOMItem* piece : pieces) {
    if (!piece) continue;
    if (!names.empty()) names += ",";
    names += piece->GetName();
  }
  return "subgame_fx[" + names + "]";
}

void CucSubgameItem::Complete(hom::HOMMinigameBase& minigame,
                              const std::vector<hom::HOMItem*>& pieces, bool reveal) {
  if (!item || !minigame.room) return;
  // The piece-named effect plays even without reveal. Reveal then unhides the item and adds a
  // second, plain "subgame_fx".
  minigame.room->CreateEffectOnItem(EffectName(pieces), item, nullptr, kEffectLayer);
  if (!reveal) return;
  if (item->IsRemoved()) {
    item->SetRemoved(false);
    item->OnVisibilityChanged();
  }
  minigame.room->CreateEffectOnItem("subgame_fx", item, item, kEffectLayer);
}
