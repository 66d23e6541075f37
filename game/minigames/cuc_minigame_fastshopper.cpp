/*
 * Runs the fast-shopper hidden-object game, where customers request items from a pool and the
 * player finds them in the room. A found item flies either to its customer's spot on the panel or
 * to the inventory. Each flight is kept in flights_ until its arrival callback serves the item and
 * deletes the running request. End, the destructor and LandFlights detach or force pending
 * callbacks so no landing reaches a dead minigame or is lost before a save or solve. A restore
 * deletes already-found requests, and Begin pays their names to the panel. An idle timer paces
 * tutorial steps 3 and 5 to 8.
 */
#include "game/minigames/cuc_minigame_fastshopper.h"

#include <algorithm>

#include "core/log.h"
#include "core/string_util.h"
#include "game/minigames/cuc_minigame_pickycustomer.h"
#include "game/minigames/cuc_ui_fastshopper.h"
#include "game/screens/cuc_game_item.h"
#include "game/screens/cuc_game_room.h"
#include "game/screens/cuc_game_state.h"
#include "game/screens/cuc_game_ui.h"
#include "game/screens/cuc_reward_items.h"
#include "game/screens/cuc_tutorial.h"
#include "game/tables/cuc_tables_shop.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_minigame_save.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_difficulty.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/minigame/hom_minigame_services.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/room/hom_held_item.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_room.h"
#include "ui/mouse_device.h"

namespace {

// Seconds without activity before tutorial step 5 or 8 is shown. idle grows in Update and is reset
// by finding, by hint filtering and by each tutorial action.
constexpr float kStepIdle = 10.0f;
// Step 6 needs only this much idle time, but also at least two found targets.
constexpr float kStep6Idle = 2.0f;
// Checked in this order: the first one shown in the room is where step 6 points, and if none is
// shown step 6 is completed.
constexpr const char* kTreats[] = {"rmm001_doggytreat_001", "rmm001_doggytreat_002",
                                   "rmm001_doggytreat_003", "rmm001_doggytreat_004",
                                   "rmm001_doggytreat_005"};

// Registered as "ho_fastshopper" in RegisterCucCustomerGames.
hom::HOMMinigameBase* CreateFastShopper(hom::HOMRoom* room) {
  return new CucMinigameFastShopper(room);
}

// Looked up by the request name, so an item that adds an inventory entry is keyed by that entry. A
// null record gives null.
const CucSpecialItemInfo* SpecialOf(const hom::ItemInfo* record) {
  return record ? CucSpecialItemData::Instance().Find(CucRequestName(record)) : nullptr;
}

// OnClick swallows clicks that the base left untaken on these items.
bool IsSpecialInventory(const hom::ItemInfo* record) {
  return record && record->IsInventory && SpecialOf(record);
}

}  // namespace

// For example, a record with AddInventory "key" and Name "key_piece" yields "key". A null record
// yields an empty string.
std::string CucRequestName(const hom::ItemInfo* record) {
  if (!record) return std::string();
  return record->AddInventory.empty() ? record->Name : record->AddInventory;
}

// Counts waiting plus running requests, e.g. 3 in the pool and 2 running give 5. Any minigame that
// is not an HO subset gives 0.
int32_t GetSubsetRequestsLeft(const hom::HOMMinigameBase* minigame) {
  auto* subset = dynamic_cast<const hom::HOMMinigameHOSubset*>(minigame);
  return subset ? static_cast<int32_t>(subset->pool.size() + subset->subset.size()) : 0;
}

// --- CucFastShopperSaveData ---------------------------------------------------------------------

hom::AbstractMinigameSave* CucFastShopperSaveData::Create(const std::string& type,
                                                           hom::MinigameSaveReader reader,
                                                           hom::MinigameSaveWriter writer) {
  // Reading and writing go through HOSubsetSaveData's functions, as registered below.
  return new CucFastShopperSaveData(type, reader, writer);
}

void CucFastShopperSaveData::Register() {
  hom::HOMMinigameSaveRegistry::Instance().Add(kKind, &CucFastShopperSaveData::Create,
                                               &hom::HOSubsetSaveData::Read,
                                               &hom::HOSubsetSaveData::Write, false);
}

// --- CucMinigameFastShopper ---------------------------------------------------------------------

CucMinigameFastShopper::CucMinigameFastShopper(hom::HOMRoom* room) : hom::HOMMinigameHOSubset(room) {}

// ArrivalData holds this object, so any transition still alive must lose its callback before the
// object goes away.
CucMinigameFastShopper::~CucMinigameFastShopper() {
  for (Flight& flight : flights_) {
    if (hom::HOMTransitionManager::Contains(flight.transition)) {
      flight.transition->ArrivalCallback = nullptr;
    }
  }
}

// Null when the panel is missing or of another kind. Every caller checks for that.
CucFastShopperUI* CucMinigameFastShopper::GetPanel() const {
  return dynamic_cast<CucFastShopperUI*>(ui);
}

// Whether this run is the tutorial is fixed here, once per load, before the base load runs.
void CucMinigameFastShopper::LoadData(const hom::MinigameInfo* record) {
  tutorial = IsTutorialStepDue(3);
  idle = 0.0f;
  hom::HOMMinigameHOSubset::LoadData(record);
}

// idle counts real time since the last reset. The tutorial is driven only while it is on.
void CucMinigameFastShopper::Update(float dt) {
  hom::HOMMinigameHOSubset::Update(dt);
  idle += dt;
  if (IsTutorialOn()) UpdateTutorial(dt);
}

void CucMinigameFastShopper::End() {
  // Flights still in the air land in nothing.
  for (Flight& flight : flights_) {
    if (hom::HOMTransitionManager::Contains(flight.transition)) {
      flight.transition->ArrivalCallback = nullptr;
    }
  }
  // No flight survives End, and the inventory-item list is rebuilt on the next build or restore.
  flights_.clear();
  inventoryItems_.clear();
  hom::HOMMinigameHOSubset::End();
}

void CucMinigameFastShopper::LandFlights() {
  // Each landing takes its flight off the list; one whose landing did not is dropped here.
  while (!flights_.empty()) {
    hom::HOMItemTransition* transition = flights_.front().transition;
    if (hom::HOMTransitionManager::Contains(transition)) {
      transition->ArrivalCallback = nullptr;
    }
    const size_t before = flights_.size();
    // The callback was detached first, so this direct call is the only landing. The handler serves
    // the item and erases the flight.
    OnFoundItemArrived(transition, reinterpret_cast<uintptr_t>(this));
    if (flights_.size() == before) flights_.erase(flights_.begin());
  }
}

// Pending flights land first so their items reach the customers before the base marks the game
// solved.
void CucMinigameFastShopper::OnSolved() {
  LandFlights();
  hom::HOMMinigameHOSubset::OnSolved();
}

// An unsolved game lands its flights so the saved state already counts those items as served.
bool CucMinigameFastShopper::StoreSave(const hom::MinigameInfo* record) {
  if (!solved) LandFlights();
  return hom::HOMMinigameHOSubset::StoreSave(record);
}

// Only a successful restore rebuilds the inventory list and deletes requests that were already
// found.
bool CucMinigameFastShopper::RestoreSave(const hom::MinigameInfo* record) {
  const bool restored = hom::HOMMinigameHOSubset::RestoreSave(record);
  if (restored) {
    CollectInventoryItems();
    DropFoundRequests();
  }
  return restored;
}

// Found requests are deleted from both the pool and the running subset. An item member is judged
// only by found, a group member by IsComplete. i advances only when a member stays, because erase
// shifts the next member into slot i. The names wait in servedOnRestore_ for Begin.
void CucMinigameFastShopper::DropFoundRequests() {
  servedOnRestore_.clear();
  for (std::vector<Member*>* list : {&pool, &subset}) {
    for (size_t i = 0; i < list->size();) {
      Member* member = (*list)[i];
      const bool found = member->itemEntry ? member->itemEntry->found
                                           : member->groupEntry && member->groupEntry->IsComplete();
      if (!found) {
        ++i;
        continue;
      }
      if (member->itemEntry && member->itemEntry->info) {
        servedOnRestore_.push_back(member->itemEntry->info->Name);
      } else if (member->groupEntry && member->groupEntry->group) {
        servedOnRestore_.push_back(member->groupEntry->group->Name);
      }
      delete member;
      list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

// The panel is fetched after the base Begin. The names are cleared even when no panel exists, so
// each is paid at most once.
void CucMinigameFastShopper::Begin() {
  hom::HOMMinigameHOSubset::Begin();
  CucFastShopperUI* panel = GetPanel();
  if (panel && !servedOnRestore_.empty()) {
    for (const std::string& name : servedOnRestore_) panel->PayServedOnRestore(name);
  }
  servedOnRestore_.clear();
}

void CucMinigameFastShopper::BuildMembers() {
  // Inventory items are listed before the base builds its members.
  CollectInventoryItems();
  hom::HOMMinigameHOSubset::BuildMembers();
}

// Appends to the list without clearing it, keeping room items whose record is an inventory one.
// End is what empties it.
void CucMinigameFastShopper::CollectInventoryItems() {
  for (ItemEntry* entry : items) {
    if (entry->item && entry->info && entry->info->IsInventory) inventoryItems_.push_back(entry);
  }
}

void CucMinigameFastShopper::AdjustSetUp(std::vector<hom::HOMItem*>&, std::vector<hom::HOMItem*>&,
                                         std::vector<NamedLine>& externalItems,
                                         std::vector<NamedLine>&, std::vector<NamedLine>&,
                                         int32_t& remaining, hom::HOMItem*&) {
  // Only the external item lines and the open count are adjusted. The other set-up lists pass
  // through unchanged.
  TrimExternalItems(externalItems, remaining);
}

// Makes sure at least a third of ItemC is open by dropping random non-static external lines. For
// example, ItemC 12 and open 1 give third 4 and k 3: three random non-static lines are removed and
// open becomes 4. Static lines are never removed.
void CucMinigameFastShopper::TrimExternalItems(std::vector<NamedLine>& externalItems,
                                               int32_t& open) {
  if (!itemList || !data) return;
  const int32_t third = data->ItemC / 3;
  if (open >= third) return;
  int32_t k = third - open;
  std::vector<NamedLine> statics;
  std::vector<NamedLine> rest;
  // The lines are walked backwards. Statics therefore end up in reverse order, while the front
  // inserts keep rest in its original order. The result lists statics first, then rest.
  for (auto it = externalItems.rbegin(); it != externalItems.rend(); ++it) {
    if (it->second && it->second->IsStatic) {
      statics.push_back(*it);
    } else {
      rest.insert(rest.begin(), *it);
    }
  }
  while (k-- > 0 && !rest.empty()) {
    // MinigameRand may be negative and % keeps the sign, so the size is added back, e.g. -3 % 5 =
    // -3 becomes 2.
    int32_t index = hom::MinigameRand() % static_cast<int32_t>(rest.size());
    if (index < 0) index += static_cast<int32_t>(rest.size());
    rest.erase(rest.begin() + index);
    ++open;
  }
  externalItems = statics;
  externalItems.insert(externalItems.end(), rest.begin(), rest.end());
}

// The member always starts running. A special request's OnRequestAction then runs on its room
// item, or on the room when the item is not placed.
void CucMinigameFastShopper::ActivateEntry(Member* member) {
  subset.push_back(member);
  if (!member->itemEntry || !member->itemEntry->info) return;
  const CucSpecialItemInfo* special = SpecialOf(member->itemEntry->info);
  if (!special || special->OnRequestAction.empty()) return;
  if (member->itemEntry->item) {
    member->itemEntry->item->RunActions(special->OnRequestAction);
  } else if (room) {
    room->RunActions(special->OnRequestAction, false, std::string());
  }
}

void CucMinigameFastShopper::DrawMembers(int32_t count) {
  // 1. The tutorial's one request.
  if (tutorial) {
    // The tutorial item is matched by name without case and activated alone, ignoring count. If it
    // is not in the pool, the normal drawing below runs.
    for (size_t i = 0; i < pool.size(); ++i) {
      Member* member = pool[i];
      if (!member->itemEntry || !member->itemEntry->info ||
          !util::EqualsNoCase(member->itemEntry->info->Name, kTutorialItem)) {
        continue;
      }
      pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
      ActivateEntry(member);
      if (member->itemEntry->item) {
        CucTutorial::Instance().ShowStepAtItem(3, member->itemEntry->item, 1.0f);
      }
      return;
    }
  }
  // 2. Running inventory requests.
  size_t inventoryRequests = 0;
  for (const Member* member : subset) {
    if (member->itemEntry && member->itemEntry->info && member->itemEntry->info->IsInventory) {
      ++inventoryRequests;
    }
  }
  // 3. Candidates.
  std::vector<Member*> candidates;
  const CucSpecialItemData& specials = CucSpecialItemData::Instance();
  for (Member* member : pool) {
    const ItemEntry* entry = member->itemEntry;
    // During the tutorial only plain items placed in the room qualify.
    if (tutorial && (member->groupEntry || !entry || !entry->item)) continue;
    if (entry && entry->info) {
      const std::string name = CucRequestName(entry->info);
      // Specials are skipped in the tutorial, and so is any request whose required item is not
      // available.
      if ((tutorial && specials.Find(name)) || !specials.HasRequiredItem(name)) continue;
    }
    // While fewer inventory requests run than inventory items remain to find, only requests
    // findable in the room (a placed item or a group with members) qualify.
    if (inventoryRequests < inventoryItems_.size()) {
      const bool hasRoomItem = entry && entry->item;
      const bool groupInRoom = member->groupEntry && !member->groupEntry->members.empty();
      if (!hasRoomItem && !groupInRoom) continue;
    }
    candidates.push_back(member);
  }
  // 4. Nothing fits: the plain random fill.
  if (candidates.empty()) {
    hom::HOMMinigameHOSubset::DrawMembers(count);
    return;
  }
  // 5. Random picks among the candidates, the rest by the plain fill.
  int32_t m = SubsetSize() - static_cast<int32_t>(subset.size());
  if (count >= 1 && count <= m) m = count;
  while (m >= 1) {
    if (candidates.empty()) {
      // The remaining slots come from the plain fill once the candidates run out.
      hom::HOMMinigameHOSubset::DrawMembers(m);
      return;
    }
    int32_t index = hom::MinigameRand() % static_cast<int32_t>(candidates.size());
    if (index < 0) index += static_cast<int32_t>(candidates.size());
    Member* member = candidates[static_cast<size_t>(index)];
    candidates.erase(candidates.begin() + index);
    // Every candidate came from the pool, so find always hits here.
    pool.erase(std::find(pool.begin(), pool.end(), member));
    ActivateEntry(member);
    --m;
  }
}

void CucMinigameFastShopper::RequestCustomers(int32_t count) {
  // The new requests are drawn first, then the items are set up for them.
  DrawMembers(count);
  SetupItems();
}

// A group name, matched without case, gives the group's required count. Any other name gives 1.
int32_t CucMinigameFastShopper::GetWantedCount(const std::string& name) const {
  for (const GroupEntry* entry : groups) {
    if (entry->group && util::EqualsNoCase(entry->group->Name, name)) return entry->required;
  }
  return 1;
}

// Found items plus complete groups. Tutorial step 6 waits for at least 2.
int32_t CucMinigameFastShopper::CountFoundTargets() const {
  int32_t count = 0;
  for (const ItemEntry* entry : items) count += entry->found ? 1 : 0;
  for (const GroupEntry* entry : groups) count += entry->IsComplete() ? 1 : 0;
  return count;
}

// A negative index means the item has no running request. Otherwise the member is deleted and
// erased.
void CucMinigameFastShopper::RemoveActiveEntry(hom::HOMItem* item) {
  const int32_t at = FindRunning(item);
  if (at < 0) return;
  delete subset[static_cast<size_t>(at)];
  subset.erase(subset.begin() + at);
}

int32_t CucMinigameFastShopper::OnClick(const hom::HOMMinigameClick& click) {
  // While the base handles the click, CanBeFound takes its special-item branch.
  inClick_ = true;
  const int32_t result = hom::HOMMinigameHOSubset::OnClick(click);
  inClick_ = false;
  // Results below kClickTaken on a special inventory item are swallowed instead of falling
  // through.
  if (result < hom::kClickTaken && click.item && IsSpecialInventory(click.item->GetRecord())) {
    return hom::kClickSwallowed;
  }
  return result;
}

int32_t CucMinigameFastShopper::OnUseItem(const hom::HOMMinigameClick& click,
                                          const hom::ItemInfo*) {
  hom::HOMItem* item = click.item;
  // Only listed items, or members of listed groups, can be used on.
  if (!item || (!IsItemListed(item, false) && !IsItemInListedGroup(item, false))) {
    return hom::kClickNotTaken;
  }
  // Cleared so CanBeFound checks the required item rather than running the special handler. The
  // handler then decides with HandleClick.
  inClick_ = false;
  if (!CanBeFound(item)) return hom::kClickNotTaken;
  return CucSpecialItems::Instance().HandleClick(
             item, this, &OnSpecialItemDone)
             ? hom::kClickSwallowed
             : hom::kClickNotTaken;
}

// Called when a held item is used on nothing. Over an item with CombinationClickThru the item
// stays held. Otherwise the held item's CombineFailed text, or the room's default, is shown for 4
// seconds and the item is released.
void CucMinigameFastShopper::OnHeldItemUnused() {
  hom::HOMMouseItem* mouse = hom::HOMMouseItem::Existing();
  if (!mouse || !mouse->Held) return;
  if (room) {
    const Vec2 cursor = input::MouseDevice::Instance().GetCursorPos();
    hom::HOMItem* under = hom::MinigameItemUnderPoint(cursor, room, false);
    const hom::ItemInfo* record = under ? under->GetRecord() : nullptr;
    if (record && record->CombinationClickThru) return;
    const std::string& text = mouse->Held->CombineFailed;
    room->ShowTooltip(text.empty() ? room->GetCombineFailedText() : text, 4.0f, 0);
  }
  mouse->Release(true, 0);
}

// Runs after a special item's handling: the click on the item is replayed through OnClick, then
// the special's required item is taken from the inventory.
void CucMinigameFastShopper::OnSpecialItemDone(hom::HOMItem* item, hom::HOMMinigameBase* minigame,
                                               const CucSpecialItemInfo* special) {
  auto* self = dynamic_cast<CucMinigameFastShopper*>(minigame);
  if (!self || !item) return;
  hom::HOMMinigameClick click;
  click.item = item;
  self->OnClick(click);
  const CucSpecialItemInfo* record = special;
  if (record && !record->ReqItem.empty()) {
    if (hom::HOMInventory* inventory = hom::HOMInventory::Current()) {
      inventory->Remove(record->ReqItem, true);
    }
  }
}

// During a click, the item counts as findable only when the special handler does not take it.
// Outside a click, its request's required item must be available.
bool CucMinigameFastShopper::CanBeFound(hom::HOMItem* item) {
  if (!hom::HOMMinigameHOSubset::CanBeFound(item)) return false;
  if (inClick_) {
    return !CucSpecialItems::Instance().HandleClick(
        item, this, &OnSpecialItemDone);
  }
  const hom::ItemInfo* record = item->GetRecord();
  return record && CucSpecialItemData::Instance().HasRequiredItem(CucRequestName(record));
}

void CucMinigameFastShopper::FoundItem(hom::HOMItem* item, const hom::GroupInfo* group) {
  // Any find counts as activity for the tutorial timer.
  idle = 0.0f;
  const hom::ItemInfo* record = item ? item->GetRecord() : nullptr;
  // 1. Inventory items fly to the inventory.
  if (record && record->IsInventory) {
    // The item is no longer awaited, which can lift DrawMembers' room-only restriction.
    inventoryItems_.erase(std::remove_if(inventoryItems_.begin(), inventoryItems_.end(),
                                         [item](const ItemEntry* e) { return e->item == item; }),
                          inventoryItems_.end());
    item->SetMinigameOwned(true);
    hom::HOMItemTransition* flight = hom::HOMTransitionManager::Start("go_inv", item, room, 0);
    if (!flight) {
      // Without a flight the item is not tracked, yet step 7 is still completed below.
      VLOG(MSG_ERROR, "Failed to generate reward popup for item " << record->Name);
    } else {
      flight->RunsOverOverlays = true;
      flights_.push_back(Flight{item, group, flight});
      // The room copy is hidden while the flight carries the item.
      if (item->IsVisible()) item->SetVisible(false);
      flight->ArrivalCallback = &OnFoundItemArrived;
      flight->ArrivalData = reinterpret_cast<uintptr_t>(this);
    }
    CucTutorial::CompleteStep(7);
    return;
  }
  // 2. To the customer.
  CucFastShopperUI* panel = GetPanel();
  // The customer flight is used only with this game's own panel type. Any other UI takes the
  // framework's road.
  if (panel && data && util::EqualsNoCase(data->UIType, kUIType)) {
    // The customer is found by the group's name for group finds, otherwise by the item's name.
    const std::string name = group ? group->Name : (record ? record->Name : std::string());
    const Vec2 point = panel->GetCustomerPoint(name);
    hom::HOMItemTransition* flight =
        hom::HOMTransitionManager::Start("fs_found_item", item, room, 0);
    if (flight) {
      // The customer's place is known only here.
      flight->To = point;
      flight->RunsOverOverlays = true;
      flights_.push_back(Flight{item, group, flight});
      flight->ArrivalCallback = &OnFoundItemArrived;
      flight->ArrivalData = reinterpret_cast<uintptr_t>(this);
    }
    if (tutorial) CucTutorial::CompleteStep(3);
    return;
  }
  // 3. The framework's road.
  hom::HOMMinigameHOSubset::FoundItem(item, group);
}

void CucMinigameFastShopper::OnFoundItemArrived(hom::HOMItemTransition* transition,
                                                uintptr_t minigame) {
  // ArrivalData carries the minigame, set when the flight started.
  auto* self = reinterpret_cast<CucMinigameFastShopper*>(minigame);
  if (!self) return;
  auto it = std::find_if(self->flights_.begin(), self->flights_.end(),
                         [transition](const Flight& f) { return f.transition == transition; });
  if (it != self->flights_.end()) {
    // The flight is copied before it is erased, since the iterator dies with the erase.
    const Flight flight = *it;
    self->flights_.erase(it);
    CucFastShopperUI* panel = self->GetPanel();
    // With no panel the item counts as served and its request is deleted.
    const bool served = panel ? panel->ServeItem(flight.item, flight.group) : true;
    if (served) self->RemoveActiveEntry(flight.item);
  }
  // Items are set up again even when the transition was not one of ours.
  self->SetupItems();
}

int32_t CucMinigameFastShopper::HintItem(hom::HOMItem** out) {
  // The base hint comes first. Only when it gives none is a random sub-game starter wanted by a
  // running request used.
  const int32_t given = hom::HOMMinigameHOSubset::HintItem(out);
  if (given >= 1) return given;
  std::vector<hom::HOMItem*> starters;
  if (FindSubGameStarterItems(this, starters, &IsWantedByActiveEntry, this) == 0) return given;
  int32_t index = hom::MinigameRand() % static_cast<int32_t>(starters.size());
  if (index < 0) index += static_cast<int32_t>(starters.size());
  // With an out pointer the item is returned for the caller. Otherwise its hint effect is shown in
  // the room.
  if (out) {
    *out = starters[static_cast<size_t>(index)];
  } else if (room) {
    room->ShowHintFX(starters[static_cast<size_t>(index)], 0);
  }
  return hom::kHintGiven;
}

// With candidates, the panel picks one target and only that candidate is kept. Without candidates,
// the room items giving the required item of the first running special request that has any givers
// become the candidates.
void CucMinigameFastShopper::FilterHintCandidates(std::vector<HintCandidate>& candidates) {
  idle = 0.0f;
  CucFastShopperUI* panel = GetPanel();
  if (!panel) return;
  if (!candidates.empty()) {
    std::vector<hom::HOMItem*> items;
    for (const HintCandidate& c : candidates) items.push_back(c.first);
    hom::HOMItem* picked = panel->PickHintTarget(items);
    if (!picked) return;
    for (const HintCandidate& c : candidates) {
      if (c.first == picked) {
        const HintCandidate keep = c;
        candidates.assign(1, keep);
        return;
      }
    }
    return;
  }
  if (!room) return;
  for (const Member* member : subset) {
    if (!member->itemEntry || !member->itemEntry->info) continue;
    const CucSpecialItemInfo* special = SpecialOf(member->itemEntry->info);
    if (!special || special->ReqItem.empty()) continue;
    std::vector<hom::HOMItem*> givers;
    room->CountItemsGiving(special->ReqItem, &givers, true);
    for (hom::HOMItem* giver : givers) candidates.emplace_back(giver, special->ReqItem);
    if (!givers.empty()) return;
  }
}

// Wanted means the record is a running item, the required item of a running special, a member of a
// running group, or, for a group with no members, in that group by name. Here the special is
// looked up by Name, not by request name.
bool CucMinigameFastShopper::IsWantedByActiveEntry(const hom::ItemInfo* record, void* minigame) {
  auto* self = static_cast<CucMinigameFastShopper*>(minigame);
  if (!self || !record) return false;
  for (const Member* member : self->subset) {
    if (const ItemEntry* entry = member->itemEntry) {
      if (entry->info == record) return true;
      if (entry->info) {
        const CucSpecialItemInfo* special = CucSpecialItemData::Instance().Find(entry->info->Name);
        if (special && !special->ReqItem.empty() &&
            util::EqualsNoCase(special->ReqItem, record->Name)) {
          return true;
        }
      }
    } else if (const GroupEntry* group = member->groupEntry) {
      if (!group->members.empty()) {
        for (const hom::HOMItem* m : group->members) {
          if (m && m->GetRecord() == record) return true;
        }
      } else if (group->group && hom::ItemInfo::IsInGroup(record, group->group->Name)) {
        return true;
      }
    }
  }
  return false;
}

void CucMinigameFastShopper::UpdateGangwayTutorial() {
  // Step 7 is shown only while no running request has a room item. It points at the gangway, or
  // completes when the gangway is missing.
  if (!room || !IsTutorialStepDue(7)) return;
  for (const Member* member : subset) {
    if (member->itemEntry && member->itemEntry->item) return;
  }
  hom::HOMItem* gangway = room->FindItem(kGangway);
  if (gangway) {
    CucTutorial::Instance().ShowStepAtItem(7, gangway, 0.0f);
  } else {
    CucTutorial::CompleteStep(7);
  }
  idle = 0.0f;
}

void CucMinigameFastShopper::UpdateTutorial(float) {
  if (CucTutorial::IsSuspended()) idle = 0.0f;
  bool acted = false;
  // Step 5 (the hint button) takes priority over step 8, and step 8 is skipped while an item is
  // held.
  if (idle > kStepIdle) {
    if (IsTutorialStepDueAfter(5, 4)) {
      if (CucGameUI* gameUI = CucGameUI::Existing()) {
        ui::UIWidget* button = gameUI->GetPanel() ? gameUI->GetPanel()->FindByName("hint_btn")
                                                  : nullptr;
        CucTutorial::Instance().ShowStepAtWidget(5, button, 0.0f);
      }
      idle = 0.0f;
      acted = true;
    } else if (room && IsTutorialStepDueAfter(8, 7)) {
      hom::HOMMouseItem* mouse = hom::HOMMouseItem::Existing();
      if (!mouse || !mouse->Held) {
        hom::HOMItem* door = room->FindItem(kDoor);
        // A missing or shown door completes step 8. Otherwise the step points at the gangway's
        // inventory entry.
        if (!door || door->IsShown()) {
          CucTutorial::CompleteStep(8);
        } else if (hom::HOMInventory* inventory = hom::HOMInventory::Current()) {
          if (hom::HOMInventoryEntry* entry = inventory->Find(kGangway)) {
            CucTutorial::Instance().ShowStepAtWidget(8, inventory->GetEntryWidget(entry), 0.0f);
          }
        }
        idle = 0.0f;
        acted = true;
      }
    }
  }
  // Step 6 runs only when neither step above acted this frame.
  if (!acted && room) {
    if (IsTutorialStepDueAfter(6, 5)) {
      hom::HOMItem* treat = nullptr;
      for (const char* name : kTreats) {
        hom::HOMItem* candidate = room->FindItem(name);
        if (candidate && candidate->IsShown()) {
          treat = candidate;
          break;
        }
      }
      if (!treat) {
        CucTutorial::CompleteStep(6);
        idle = 0.0f;
        acted = true;
      } else if (idle > kStep6Idle && CountFoundTargets() >= 2) {
        const CucGameUI* gameUI = CucGameUI::Existing();
        // Step 6 shows only while the hint timer has not gone negative.
        if (gameUI && gameUI->GetHintTimer().remaining >= 0.0f) {
          CucTutorial::Instance().ShowStepAtItem(6, treat, 0.0f);
          idle = 0.0f;
          acted = true;
        }
      }
    }
  }
  // Picking up an item dismisses the pending step 8 prompt.
  if (!acted && IsTutorialStepPending(8)) {
    hom::HOMMouseItem* mouse = hom::HOMMouseItem::Existing();
    if (mouse && mouse->Held) CucTutorial::Instance().DismissPrompt();
  }
}

// Registers both customer games and their panels under their type names.
void RegisterCucCustomerGames() {
  hom::HOMMinigameTypeRegistry& types = hom::HOMMinigameTypeRegistry::Instance();
  types.Add("ho_fastshopper", &CreateFastShopper, true);
  types.Add("ho_pickycustomer", &CreatePickyCustomer, true);
  hom::HOMMinigameUIFactory& panels = hom::HOMMinigameUIFactory::Instance();
  panels.Add(CucMinigameFastShopper::kUIType, &CreateCucFastShopperUI, true);
  panels.Add(CucPickyCustomerUI::kKind, &CreateCucPickyCustomerUI, true);
}
