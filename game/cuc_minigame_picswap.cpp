/*
 * Takes over the framework's picture-swap minigame under the "pictureswap" type and adds a subgame
 * item. On begin, the room item named by the minigame's AppData is hidden for the game's length,
 * but only when it is shown. On completion, an effect named after the collected records plays on
 * that item, the item is shown again, and a second effect plays from the item onto itself.
 */
#include "game/cuc_minigame_picswap.h"

#include <string>

#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

HOMMinigameBase* MakePicswap(HOMRoom* room) { return new CucMinigamePicswap(room); }

constexpr int32_t kPicswapEffectLayer = 99;

}  // namespace

CucMinigamePicswap::~CucMinigamePicswap() = default;

void CucMinigamePicswap::Register() {
  HOMMinigameTypeRegistry::Instance().Add("pictureswap", &MakePicswap, true);
}

void CucMinigamePicswap::Begin() {
  subgameItem = nullptr;
  if (room && data && !data->AppData.empty()) {
    HOMItem* item = room->FindItem(data->AppData);
    if (item && item->IsShown()) {
      subgameItem = item;
      if (!item->IsRemoved()) {
        item->SetRemoved(true);
        item->OnVisibilityChanged();
      }
    }
  }
  HOMMinigamePictureSwap::Begin();
}

void CucMinigamePicswap::OnComplete() {
  if (subgameItem && room) {
    std::string names;
    // Joins the keys of records that hold a record, comma-separated: keys "cup" and "lamp" give
    // "subgame_fx[cup,lamp]".
    for (const auto& record : itemRecords) {
      if (!record || !record->record) continue;
      if (!names.empty()) names += ",";
      names += record->key;
    }
    room->CreateEffectOnItem("subgame_fx[" + names + "]", subgameItem, nullptr,
                             kPicswapEffectLayer);
    if (subgameItem->IsRemoved()) {
      subgameItem->SetRemoved(false);
      subgameItem->OnVisibilityChanged();
    }
    room->CreateEffectOnItem("subgame_fx", subgameItem, subgameItem, kPicswapEffectLayer);
  }
  HOMMinigameBase::OnComplete();
}

}  // namespace hom
