/*
 * Keeps one lazily built CucSpecialItems and, for each game, fills it with that game's
 * special-item records keyed by inventory name, then answers the room's clicks and hovers through
 * it. A click on one of its own items collects it: coins go into the purse and the level summary,
 * and pet treats fly to the pet by a transition. A request instead checks the held item and opens
 * the record's minigame, storing a completion that RunCompletions calls once a minigame is won.
 * Items of another game's records block clicks and hovers, and items entering the current
 * inventory can open their record's dialog.
 */
#include "game/screens/cuc_reward_items.h"

#include <memory>
#include <vector>

#include "shell/game_app.h"
#include "gameflow/achievements.h"
#include "audio/audio_manager.h"
#include "core/log.h"
#include "core/string_util.h"
#include "game/pet/pet.h"
#include "game/screens/cuc_game_rms.h"
#include "game/screens/cuc_game_room.h"
#include "game/screens/cuc_game_state.h"
#include "game/screens/cuc_game_summary_ui.h"
#include "game/screens/cuc_game_ui.h"
#include "game/screens/cuc_pet_manager.h"
#include "game/tables/cuc_tables.h"
#include "game/tables/cuc_tables_shop.h"
#include "game/tables/game_variables.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/data/hom_data_items.h"
#include "hom/minigame/hom_minigame_overlay.h"
#include "hom/room/hom_held_item.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"

namespace {

// The single instance lives in this slot so that ResetInstance and the destructor can empty it and
// the next Instance call builds a fresh one.
std::unique_ptr<CucSpecialItems>& SpecialSlot() {
  static std::unique_ptr<CucSpecialItems> slot;
  return slot;
}

// The record of the item the mouse holds, or null when nothing is held or no mouse item exists.
const hom::ItemInfo* HeldRecord() {
  hom::HOMMouseItem* mouse = hom::HOMMouseItem::Existing();
  return mouse ? mouse->Held : nullptr;
}

void ReleaseHeld() {
  if (hom::HOMMouseItem* mouse = hom::HOMMouseItem::Existing()) mouse->Release(true, 1);
}

}  // namespace

// Records that share an inventory entry through AddInventory resolve to one name. For example, a
// record named X with AddInventory Y is looked up as Y. A null record gives an empty name.
std::string CucInventoryName(const hom::ItemInfo* record) {
  if (!record) return std::string();
  return record->AddInventory.empty() ? record->Name : record->AddInventory;
}

// Built on first use; the static inventory callback reaches the object through here rather than
// through its user pointer.
CucSpecialItems& CucSpecialItems::Instance() {
  std::unique_ptr<CucSpecialItems>& slot = SpecialSlot();
  if (!slot) slot = std::make_unique<CucSpecialItems>();
  return *slot;
}

void CucSpecialItems::ResetInstance() {
  SpecialSlot().reset();
}

CucSpecialItems::CucSpecialItems() = default;

CucSpecialItems::~CucSpecialItems() {
  // Deleted as the framework's interceptor by someone else: the slot must not keep it.
  if (SpecialSlot().get() == this) (void)SpecialSlot().release();
  Unlisten();
  set_.Clear();
}

void CucSpecialItems::Unlisten() {
  // The inventory may have gone since: only a live current inventory is told.
  if (inventory_ && inventory_ == hom::HOMInventory::Current()) {
    inventory_->AddedEvent().Unregister(this);
  }
  inventory_ = nullptr;
}

// Entries of the previous game are dropped, along with any request still waiting on them. A null
// game asks the table for an empty name.
void CucSpecialItems::SetupForGame(const CucGameInfo* game) {
  set_.Clear();
  std::vector<CucSpecialItemInfo*> records;
  CucSpecialItemData::Instance().GetItemsForGame(records, game ? game->Name : std::string(), true);
  for (const CucSpecialItemInfo* record : records) {
    auto entry = std::make_unique<SPECIAL_DATA>();
    entry->record = record;
    set_.Add(record->Name, std::move(entry));
  }
  // Unlisten first, so that calling this twice does not register twice on the same inventory.
  Unlisten();
  if (hom::HOMInventory* inventory = hom::HOMInventory::Current()) {
    inventory_ = inventory;
    inventory->AddedEvent().Register(this, &CucSpecialItems::OnInventoryAdd, inventory);
  }
}

void CucSpecialItems::Clear() {
  set_.Clear();
}

// Foreign means known to the special-item table but not in this game's set: another game's special
// item, which the interceptor slots block. A null record is not foreign.
bool CucSpecialItems::IsForeignRecord(const hom::ItemInfo* record) const {
  if (!record) return false;
  const std::string name = CucInventoryName(record);
  return CucSpecialItemData::Instance().Find(name) != nullptr && !set_.Find(name);
}

bool CucSpecialItems::IsForeignItem(hom::HOMItem* item) const {
  if (!item || !item->GetRecord()) return false;
  return IsForeignRecord(item->GetRecord());
}

// An item without a record is looked up by its own name. A name unknown to the table returns
// false, leaving the click unhandled here.
bool CucSpecialItems::OnClick(hom::HOMItem* item, uint32_t) {
  if (!item) return false;
  const std::string name = item->GetRecord() ? CucInventoryName(item->GetRecord()) : item->GetName();
  if (SPECIAL_DATA* entry = set_.Find(name)) {
    return entry->record && Collect(entry->record, item);
  }
  // Another game's special item swallows the click.
  return CucSpecialItemData::Instance().Find(name) != nullptr;
}

// With ReqItem set, the held item must match it case-insensitively and is released; otherwise the
// record's NoReq dialog and/or actions run and the click counts as handled. A record without a
// minigame, or one whose minigame fails to open, is collected directly. A second request on an
// entry that is already waiting returns false.
bool CucSpecialItems::HandleClick(hom::HOMItem* item, hom::HOMMinigameBase* caller,
                                  Completion completion) {
  if (!item || !caller || !completion || !item->GetRecord()) return false;
  SPECIAL_DATA* entry = set_.Find(CucInventoryName(item->GetRecord()));
  if (!entry || !entry->record || entry->completion) return false;
  const CucSpecialItemInfo* record = entry->record;
  if (!record->ReqItem.empty()) {
    const hom::ItemInfo* held = HeldRecord();
    if (held && util::EqualsNoCase(held->Name, record->ReqItem)) {
      ReleaseHeld();
    } else {
      if (!record->NoReqDialog.empty()) {
        OpenCucDialog(item->GetRoom(), record->NoReqDialog);
        CompleteTutorialStep(11);
      }
      if (!record->NoReqAction.empty()) {
        item->RunActions(record->NoReqAction);
        CompleteTutorialStep(11);
      }
      return true;
    }
  }
  if (OpenMinigame(entry)) {
    entry->completion = completion;
    entry->target = item;
    CompleteTutorialStep(11);
    return true;
  }
  return Collect(record, item);
}

// Every waiting entry is served, whichever minigame was won. The completion and target are cleared
// even when the target item is no longer live.
void CucSpecialItems::RunCompletions(hom::HOMMinigameBase* won) {
  for (auto& [key, entry] : set_) {
    if (!entry || !entry->completion || !entry->target) continue;
    // Called before the entry is cleared: the completion clicks the request's item again,
    // and that click must still see the request as running to be served.
    // The clicked item may have gone with its room while the minigame ran.
    if (hom::HOMItemRegistry::Instance().IsLive(entry->target)) {
      entry->completion(entry->target, won, entry->record);
    }
    entry->completion = nullptr;
    entry->target = nullptr;
  }
}

// Drops every waiting request without calling its completion.
void CucSpecialItems::CancelCompletions() {
  for (auto& [key, entry] : set_) {
    if (!entry) continue;
    entry->completion = nullptr;
    entry->target = nullptr;
  }
}

// user is the inventory given at registration. A multi-item or single-quantity record shows its
// dialog at once; any other record shows it only when the inventory's HasItem reports the record.
void CucSpecialItems::OnInventoryAdd(const hom::ItemRecordView* view, void* user) {
  const auto* record = dynamic_cast<const hom::ItemInfo*>(view);
  if (!record) return;
  CucSpecialItems& self = Instance();
  SPECIAL_DATA* entry = self.set_.Find(record->Name);
  if (!entry) return;
  auto* inventory = static_cast<hom::HOMInventory*>(user);
  if (record->IsMultiItem || record->MaxQuantity < 2 ||
      (inventory && inventory->HasItem(record->Name, false, true))) {
    self.ShowDialog(entry);
  }
}

// Packs the flag into bit 0 of the record pointer, which is free because the record type is
// aligned to more than one byte. For example, a record at 0x1000 with an inactive pet gives
// 0x1001, and OnPetItemArrived masks bit 0 off to get 0x1000 back.
uintptr_t CucSpecialItems::MakeArrivalData(const CucSpecialItemInfo* record, bool petWasInactive) {
  static_assert(alignof(CucSpecialItemInfo) > 1, "the low bit of a record's address is free");
  return reinterpret_cast<uintptr_t>(record) | (petWasInactive ? 1u : 0u);
}

void CucSpecialItems::OnPetItemArrived(hom::HOMItemTransition*, uintptr_t data) {
  const auto* record = reinterpret_cast<const CucSpecialItemInfo*>(data & ~uintptr_t{1});
  if (!record) return;
  // Only a tired pet acts on a treat. The click already woke it, so the state it had then
  // counts as well as the state it has now.
  const bool wasInactive = (data & 1u) != 0;
  CucPetManager* manager = CucPetManager::Existing();
  const bool inactive = manager && manager->GetState() == CucPetManager::kInactive;
  if (wasInactive || inactive) {
    if (CucGameRMS* store = CucGameRMS::Instance()) {
      if (pet::Pet* pet = store->GetPet()) {
        pet->MakeAction(record->PetAction, nullptr, nullptr, false);
      }
    }
  }
  // The counter rises on every treat that arrives, whether or not the pet acted.
  if (g_app && g_app->GetAchievements()) g_app->GetAchievements()->IncCounter("GOODBOY_TRIG");
}

// Coins and treats are both refused while an item is held: the held item is dropped and the
// combine-failed tooltip is shown. Returns false only for a null argument or a record with neither
// money nor pet action.
bool CucSpecialItems::Collect(const CucSpecialItemInfo* record, hom::HOMItem* item) {
  if (!record || !item) return false;
  if (record->Money > 0) {
    if (HeldRecord()) {
      RejectClick(item);
      return true;
    }
    AddMoney(record->Money);
    CucGameSummaryUI::Instance().AddLevelMoney(record->Money);
    if (!record->MoneyFX.empty() && item->GetRoom()) {
      item->GetRoom()->CreateEffectOnItem(record->MoneyFX, item, nullptr, 1);
    }
    item->RunActions("HIDE_ITEM");
    audio::AudioManager::Instance().PlaySound("cash_register", false);
    return true;
  }
  if (record->PetAction.empty()) return false;
  if (HeldRecord()) {
    RejectClick(item);
    return true;
  }
  // A second click on a treat still in flight is swallowed, so the treat is not sent twice.
  if (hom::HOMTransitionManager::IsInTransit(item, nullptr, nullptr)) return true;
  if (!record->PetActionFX.empty() && item->GetRoom()) {
    item->GetRoom()->CreateEffectOnItem(record->PetActionFX, item, nullptr, 1);
  }
  CucPetManager& pets = CucPetManager::Instance();
  // Read before SetPetState below wakes the pet, so the arrival still learns that the pet was
  // tired at the click.
  const bool petWasInactive = pets.GetState() == CucPetManager::kInactive;
  if (hom::HOMItemTransition* transition =
          hom::HOMTransitionManager::Start("pet_item", item, item->GetRoom(), 0)) {
    transition->ArrivalCallback = &CucSpecialItems::OnPetItemArrived;
    transition->ArrivalData = MakeArrivalData(record, petWasInactive);
  }
  item->SetActive(false);
  CucGameUI::Instance().SpeedUpHint();
  CompleteTutorialStep(6);
  // A treat wakes a tired pet.
  if (petWasInactive) pets.SetPetState(CucPetManager::kDefault, true);
  return true;
}

void CucSpecialItems::RejectClick(hom::HOMItem* item) {
  ReleaseHeld();
  if (hom::HOMRoom* room = item ? item->GetRoom() : nullptr) {
    room->ShowTooltip(room->GetCombineFailedText(), 4.0f, 0);
  }
}

// Dialogs open in the pool's current room, not in the room of the clicked item.
bool CucSpecialItems::ShowDialog(const SPECIAL_DATA* entry) {
  if (!entry || !entry->record || entry->record->Dialog.empty()) return false;
  hom::HOMRoom* room = hom::HOMRoomPool::Instance().CurrentRoom(nullptr);
  if (!room) return false;
  return OpenCucDialog(room, entry->record->Dialog) != nullptr;
}

// The overlay opens over the pool's current room. True is returned only once the popup manager
// holds the overlay.
bool CucSpecialItems::OpenMinigame(const SPECIAL_DATA* entry) {
  if (!entry || !entry->record || entry->record->Minigame.empty()) return false;
  hom::HOMRoom* room = hom::HOMRoomPool::Instance().CurrentRoom(nullptr);
  if (!room) return false;
  auto* overlay = new hom::HOMMinigameOverlay(room, false);
  if (!overlay->OpenMinigame(entry->record->Minigame, false)) {
    VLOG(MSG_WARNING, "Special item " << entry->record->Name << " minigame "
                                      << entry->record->Minigame
                                      << " failed -- Invalid minigame data!");
    delete overlay;
    // No minigame runs, so no completion may wait for one.
    return false;
  }
  hom::HOMPopupManager::Instance().AddOverlay(overlay, true, std::string(), std::string(),
                                              std::string());
  return true;
}

// Record clicks are blocked only for foreign records; this game's own records are never collected
// from here.
bool CucSpecialItems::OnClickRecord(const hom::ItemRecordView* record, uint32_t) {
  return IsForeignRecord(dynamic_cast<const hom::ItemInfo*>(record));
}

bool CucSpecialItems::OnClickItem(hom::HOMItem* item, uint32_t word) {
  return OnClick(item, word);
}

bool CucSpecialItems::OnHoverItem(hom::HOMItem* item) {
  return IsForeignItem(item);
}
