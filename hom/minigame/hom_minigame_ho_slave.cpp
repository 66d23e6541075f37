/*
 * Runs a hidden-object search nested inside an open parent search. LoadData finds the parent among
 * the open minigames and keeps only the room's items the parent lists, or, with AllowGroups, items
 * in a group the parent lists. It also subscribes to the open list's closing event. Nearly every
 * later call first goes through LiveParent, which drops the parent pointer and requests a close
 * once the parent is gone, and then forwards to the parent. The parent answers each click, and
 * this game then mirrors the find into its own entries. Begin, End, OnResumed and SetupItems call
 * the parent's SetupItems so its list reflects finds made here.
 */
#include "hom/minigame/hom_minigame_ho_slave.h"

#include <vector>

#include "core/log.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

// The same thing lying in the parent's room: an item of the same name and record.
HOMItem* TwinInRoom(HOMRoom* other, const HOMItem* item) {
  // An item that already lies in the other room is never its own twin.
  if (!other || !item || item->GetRoom() == other) return nullptr;
  HOMItem* twin = other->FindItem(item->GetName());
  // A name hit that is the item itself, or that carries a different record, does not count as a
  // twin.
  if (!twin || twin == item || twin->GetRecord() != item->GetRecord()) return nullptr;
  return twin;
}

}  // namespace

HOMMinigameBase* CreateHOSlaveMinigame(HOMRoom* room) {
  return new HOMMinigameHOSlave(room);
}

HOMMinigameHOSlave::HOMMinigameHOSlave(HOMRoom* room) : HOMMinigameHO(room) {}

HOMMinigameHOSlave::~HOMMinigameHOSlave() {
  // Removes the close listener in case End never ran, so the open list cannot call back into a
  // destroyed object through the stored address.
  Unlisten();
}

uint64_t HOMMinigameHOSlave::ListenerKey() const {
  // The object's address is the listener key, so each instance adds and removes exactly its own
  // callback.
  return static_cast<uint64_t>(reinterpret_cast<uintptr_t>(this));
}

void HOMMinigameHOSlave::Unlisten() {
  // The event list defers a removal made while it fires.
  if (listening_) HOMOpenMinigames::Instance().onClosing.RemoveListener(ListenerKey());
  listening_ = false;
}

HOMMinigameHO* HOMMinigameHOSlave::LiveParent() {
  // A parent that left the open list without the close event is never touched again.
  if (parent && !HOMOpenMinigames::Instance().Contains(parent)) {
    parent = nullptr;
    closeRequested = true;
  }
  return parent;
}

void HOMMinigameHOSlave::OnMinigameClosing(void* closing, uint64_t, uintptr_t user) {
  // The user value is this object's address, as registered in LoadData.
  auto* self = reinterpret_cast<HOMMinigameHOSlave*>(user);
  // Closes of other minigames are ignored by comparing the closing pointer with the parent seen as
  // its base class.
  if (!self->parent || closing != static_cast<HOMMinigameBase*>(self->parent)) return;
  // The parent is leaving: never touch it again.
  self->parent = nullptr;
  self->closeRequested = true;
}

void HOMMinigameHOSlave::LoadData(const MinigameInfo* record) {
  data = record;
  if (data) {
    LoadParams();
    // Each flag's default of -1 means off; only a value above zero turns it on.
    allowGroups = GetParam("AllowGroups", -1.0f) > 0.0f;
    showAllItems = GetParam("ShowAllItems", -1.0f) > 0.0f;
    dontCloseEmpty = GetParam("DontCloseEmpty", -1.0f) > 0.0f;
  }
  itemRecords.clear();
  HOMOpenMinigames& open = HOMOpenMinigames::Instance();
  // Looks up an open minigame of the hidden-object family, passing this along to the search. A
  // result that is not a HOMMinigameHO is dropped by the dynamic_cast.
  parent = dynamic_cast<HOMMinigameHO*>(open.FindByKind(kFamilyHiddenObject, -1, this));
  if (parent) {
    // A reset forced by either this game or its parent makes the start fresh.
    freshStart = alwaysReset || parent->alwaysReset;
    // The room takes the parent's black list only when this record has none of its own and the
    // subclass keeps UsesParentBlackList on.
    if (UsesParentBlackList() && data && data->BlackList.empty() && parent->data &&
        !parent->data->BlackList.empty() && room) {
      room->SetExcludedItems(parent->data->BlackList);
    }
    open.onClosing.AddListener(ListenerKey(), &HOMMinigameHOSlave::OnMinigameClosing,
                               reinterpret_cast<uintptr_t>(this));
    // Set only when a parent was found, so Unlisten removes the callback at most once.
    listening_ = true;
  } else {
    VLOG(MSG_BADDATA, "ho_slave minigame could not find a valid parent!!!");
  }
  // The reset runs before the usable list below is built.
  if (alwaysReset && room) {
    for (HOMItem* item : room->Items.Items()) item->Reset();
  }
  if (data) {
    std::vector<HOMItem*> usable;
    if (room) {
      for (HOMItem* item : room->Items.Items()) {
        // IsItemUsable is false for every item when there is no parent, so a parentless game gets
        // an empty list.
        if (IsItemUsable(item)) usable.push_back(item);
      }
    }
    // With DontCloseEmpty an empty list is accepted. Otherwise an empty list marks the game
    // invalid, and the warning is logged only when a parent exists, since the missing parent was
    // already reported above.
    if (!usable.empty() || dontCloseEmpty) {
      SetItems(usable);
    } else {
      if (parent) {
        VLOG(MSG_COMMENT, "Warning: ho_slave minigame " << data->Name
                                                        << " does not contain any items required "
                                                           "by parent "
                                                        << (parent->data ? parent->data->Name : "")
                                                        << " !!!");
      }
      invalid = true;
    }
  }
  HOMSysOpt* options = HOMSysOpt::Instance();
  // Saved progress is restored only when the slave-minigames option is on and a record was loaded.
  if (options && options->m_slaveMinigames && data) RestoreSave(data);
}

bool HOMMinigameHOSlave::IsItemUsable(HOMItem* item) {
  LiveParent();
  if (!parent || !item) return false;
  // Both parent checks pass false as their second flag.
  if (parent->IsItemListed(item, false)) return true;
  return allowGroups && item->HasGroups() && parent->IsItemInListedGroup(item, false);
}

void HOMMinigameHOSlave::Begin() {
  LiveParent();
  HOMMinigameHO::Begin();
  // Unless ShowAllItems is set, each item with a record, no OnUse action and no use here is
  // hidden. Items without a record, and items already removed, are left alone.
  if (!showAllItems && room) {
    for (HOMItem* item : room->Items.Items()) {
      const ItemInfo* record = item->GetRecord();
      if (!record || !record->OnUse.empty() || IsItemUsable(item) || item->IsRemoved()) continue;
      item->SetRemoved(true);
      item->OnVisibilityChanged();
    }
  }
  // A thing found already in the parent's room is not found here a second time.
  if (parent) {
    for (ItemEntry* entry : items) {
      HOMItem* twin = TwinInRoom(parent->room, entry->item);
      // Only a twin that a minigame owns and that is no longer shown counts. OnClick leaves a twin
      // in that state when the thing is found from here.
      if (entry->found || !twin || !twin->IsMinigameOwned() || twin->IsShown()) continue;
      entry->found = true;
      entry->item->SetRemoved(true);
      entry->item->OnVisibilityChanged();
    }
  }
  // Lets the parent's list reflect the entries just marked found.
  if (parent) parent->SetupItems();
}

void HOMMinigameHOSlave::End() {
  // The parent is refreshed before the base End runs, and the pointer is cleared only after the
  // listener is removed.
  if (LiveParent()) parent->SetupItems();
  HOMMinigameHO::End();
  Unlisten();
  parent = nullptr;
}

void HOMMinigameHOSlave::Update(float dt) {
  LiveParent();
  HOMMinigameHO::Update(dt);
  // Without a panel of its own, this game updates the parent's panel so the list shown while
  // playing here keeps updating.
  if (parent && !ui) {
    if (HOMMinigameUIBase* panel = parent->GetUI()) panel->Update(dt);
  }
}

bool HOMMinigameHOSlave::IsWon() {
  // With DontCloseEmpty the game never reports itself won, so it stays open until closed another
  // way.
  if (dontCloseEmpty) return false;
  return HOMMinigameHO::IsWon();
}

void HOMMinigameHOSlave::SetupItems() {
  LiveParent();
  if (parent) parent->SetupItems();
}

void HOMMinigameHOSlave::AutoSolve() {
  LiveParent();
  HOMMinigameHO::AutoSolve();
  if (parent) parent->AutoSolve();
}

bool HOMMinigameHOSlave::StoreSave(const MinigameInfo* record) {
  LiveParent();
  const bool own = HOMMinigameHO::StoreSave(record);
  // At SaveLevel 2 or more the parent is saved as well. A failed parent save makes the result
  // false even when this game's own save succeeded.
  if (SaveLevel >= 2 && parent && parent->data) {
    if (!parent->StoreSave(parent->data)) return false;
  }
  return own;
}

int32_t HOMMinigameHOSlave::OnClick(const HOMMinigameClick& click) {
  LiveParent();
  // Without a parent the base class handles the click. Otherwise the parent decides, and this game
  // only mirrors a click the parent took on an item.
  if (!parent) return HOMMinigameHO::OnClick(click);
  const int32_t answer = parent->OnClick(click);
  if (answer != kClickTaken || !click.item) return answer;
  HOMItem* item = click.item;
  // Found here, the same thing leaves the parent's room too: it is neither drawn there nor
  // found there a second time.
  if (HOMItem* twin = TwinInRoom(parent->room, item); twin && twin->IsShown()) {
    twin->SetMinigameOwned(true);
    twin->SetVisible(false);
  }
  // A matching unfound item entry takes the find and ends the call; groups are tried only when no
  // item entry matches.
  for (ItemEntry* entry : items) {
    if (!entry->found && entry->item == item) {
      entry->found = true;
      return answer;
    }
  }
  if (!allowGroups) return answer;
  // Each incomplete group that matches gets one more find; without multigroup only the first such
  // group counts.
  for (GroupEntry* entry : groups) {
    if (entry->IsComplete() || !MatchesGroup(*entry, item)) continue;
    ++entry->found;
    if (!multigroup) break;
  }
  return answer;
}

int32_t HOMMinigameHOSlave::OnUseItem(const HOMMinigameClick& click, const ItemInfo* held) {
  LiveParent();
  // Without a parent, use and hover both report 0.
  return parent ? parent->OnUseItem(click, held) : 0;
}

int32_t HOMMinigameHOSlave::OnHover(const HOMMinigameClick& click, const ItemInfo* held) {
  LiveParent();
  return parent ? parent->OnHover(click, held) : 0;
}

void HOMMinigameHOSlave::OnResumed(HOMMinigameBase*) {
  LiveParent();
  if (!parent) return;
  // Reopens the parent's panel and refreshes its items when this game comes back to the front.
  if (HOMMinigameUIBase* panel = parent->GetUI()) panel->Open();
  parent->SetupItems();
}

HOMMinigameUIBase* HOMMinigameHOSlave::GetUI() {
  LiveParent();
  // This game's own panel wins; the parent's panel is used only when this game has none.
  if (ui || !parent) return ui;
  return parent->GetUI();
}

bool HOMMinigameHOSlave::CanBeFound(HOMItem* item) {
  LiveParent();
  // With no parent, any item may be found and no wrong item is named.
  return parent ? parent->CanBeFound(item) : true;
}

bool HOMMinigameHOSlave::NamesWrongItem() {
  LiveParent();
  return parent ? parent->NamesWrongItem() : false;
}

std::string HOMMinigameHOSlave::GetFoundTransition() {
  LiveParent();
  // A transition set on this game wins over the parent's.
  if (!foundTransition.empty()) return foundTransition;
  return parent ? parent->GetFoundTransition() : std::string();
}

}  // namespace hom
