/*
 * Runs the hidden-object game. LoadData takes the record, reads the params and finds the item
 * list, then either restores a save or resets the listed room items and calls SetUp. Begin resets
 * the entries on a fresh start, hides unwanted items and starts the end delay. OnClick checks the
 * clicked item against the item entries first and then the group entries, marks it found, sends it
 * through the item animation and found transition, and rebuilds the panel list. IsWon polls for
 * completion and starts the win sequence, and store changes also rebuild the list.
 */
#include "hom/minigame/hom_minigame_ho.h"

#include <algorithm>

#include "core/log.h"
#include "core/str_man.h"
#include "core/string_util.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_cheat_minigame_ho.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_minigame_services.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/minigame/hom_difficulty.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_room.h"
#include "ui/debug_menu.h"

namespace hom {

namespace {

// Clicks are ignored while the cursor manager's click block counter is above 0, hints while
// its hint block counter is.
constexpr int32_t kClickBlockCounter = 6;
constexpr int32_t kHintBlockCounter = 2;

// The list's third colour: unlisted or external entries not yet found.
const math::Vec4 kMissingColour(0.75f, 0.75f, 0.0f, 1.0f);

// The visibility check skips an item that is already hidden, so it is not recorded in the store a
// second time.
void HideFoundItem(HOMItem* item) {
  if (!item->IsVisible()) return;
  // SetVisible refreshes the item and records it in the current item-state store.
  item->SetVisible(false);
}

}  // namespace

HOMMinigameBase* CreateHOMinigame(HOMRoom* room) {
  return new HOMMinigameHO(room);
}

HOMMinigameHO::HOMMinigameHO(HOMRoom* minigameRoom) : HOMMinigameBase(minigameRoom) {
  familyCode = kFamilyHiddenObject;
  if (HOMGameRMS* rms = HOMGameRMS::Instance()) {
    // The listener receives this object as its first argument, which OnStoreChanged casts back.
    // The destructor removes the listener before the entries are freed.
    rms->AddListener(this, &HOMMinigameHO::OnStoreChanged, 0, true);
  }
}

HOMMinigameHO::~HOMMinigameHO() {
  if (HOMGameRMS* rms = HOMGameRMS::Instance()) rms->RemoveListener(this);
  ClearEntries();
}

void HOMMinigameHO::OnStoreChanged(void* object, const std::string&, uint32_t) {
  // A solved or invalid game keeps its last list; only a game still in play rebuilds it.
  auto* self = static_cast<HOMMinigameHO*>(object);
  if (!self->solved && !self->invalid) self->SetupItems();
}

void HOMMinigameHO::ClearEntries() {
  // The owned entries are deleted, then the vectors are emptied, so no dangling pointers remain in
  // them.
  for (ItemEntry* entry : items) delete entry;
  for (GroupEntry* entry : groups) delete entry;
  items.clear();
  groups.clear();
}

void HOMMinigameHO::LoadData(const MinigameInfo* record) {
  data = record;
  if (data) LoadParams();
  FindItemList(data);
  // Cleared before the null check, so a null record leaves no list records from an earlier load.
  itemRecords.clear();
  if (!data) return;
  if (!data->ItemAnim.empty()) SetItemAnim(data->ItemAnim);
  // A restored save skips both the reset and SetUp. With freshStart false, Begin also skips
  // ResetEntries unless AlwaysReset is on.
  if (!alwaysReset && RestoreSave(data)) {
    freshStart = false;
    return;
  }
  if (room) {
    // The reset brings back what the search lists, found before or hidden since; the room's
    // keywords hold again at once (a key taken into the inventory stays out). What it does not
    // list keeps its state, stored ones too: a thing another search found stays found when
    // the room is entered again. Without a list every thing of the room is reset.
    const std::vector<HOMItem*> reset =
        itemList ? ListedRoomItems() : std::vector<HOMItem*>(room->Items.Items().begin(),
                                                             room->Items.Items().end());
    // Two passes: every item is reset before any item is refreshed from its keywords.
    for (HOMItem* item : reset) item->Reset();
    for (HOMItem* item : reset) item->RefreshFromKeywords();
  }
  SetUp();
}

std::vector<HOMItem*> HOMMinigameHO::ListedRoomItems() const {
  // Duplicates are dropped by a linear search, so an item named by two lines, or by a line and a
  // group, appears once. A name not found in the room gives null, and null is skipped.
  std::vector<HOMItem*> listed;
  if (!room || !itemList) return listed;
  HOMSysOpt* options = HOMSysOpt::Instance();
  const auto add = [&listed](HOMItem* item) {
    if (item && std::find(listed.begin(), listed.end(), item) == listed.end()) {
      listed.push_back(item);
    }
  };
  for (const auto& line : itemList->Entries) {
    if (line->IsGroup) {
      std::vector<HOMItem*> members;
      room->GetItemsInGroup(line->Item, &members, false, false);
      for (HOMItem* member : members) add(member);
    } else if (line->VariationC < 2) {
      add(room->Items.FindByName(line->Item));
    } else {
      for (int32_t i = 1; i <= line->VariationC; ++i) {
        const std::string name = options ? options->FormatIndexedName(line->Item, i, -1)
                                         : FormatIndexedNameText(line->Item, i, -1);
        add(room->Items.FindByName(name));
      }
    }
  }
  return listed;
}

void HOMMinigameHO::LoadParams() {
  foundTransition = GetParamString("FoundTransition", std::string());
  // Each flag is on only for a positive value. With the default -1, a param that is not set keeps
  // the flag off.
  alwaysReset = GetParam("AlwaysReset", -1.0f) > 0.0f;
  multigroup = GetParam("Multigroup", -1.0f) > 0.0f;
  randomExternal = GetParam("RandomExternal", -1.0f) > 0.0f;
}

// An external entry has no item, so only the record test can match it. An entry with a null info
// never matches by record.
bool HOMMinigameHO::MatchesEntry(const ItemEntry& entry, const HOMItem* item) const {
  if (!item) return false;
  if (entry.item && entry.item == item) return true;
  return entry.info && item->GetRecord() == entry.info;
}

bool HOMMinigameHO::MatchesGroup(const GroupEntry& entry, const HOMItem* item) const {
  return item && entry.group && item->IsInGroup(entry.group, !multigroup);
}

bool HOMMinigameHO::PanelAccepts(const void* record) {
  // Without a panel, every entry is accepted.
  return !ui || ui->AcceptsEntry(record);
}

// Also true when there are no entries at all.
bool HOMMinigameHO::IsAllFound() {
  for (const ItemEntry* entry : items) {
    if (!entry->found) return false;
  }
  for (const GroupEntry* entry : groups) {
    if (!entry->IsComplete()) return false;
  }
  return true;
}

// Once the end delay runs, the answer depends only on it finishing. Otherwise, with everything
// found, OnSolved may set solved. The game waits while it is unsolved or busy, then starts the win
// sequence and reports won only if that started no end delay.
bool HOMMinigameHO::IsWon() {
  if (!data) return true;
  if (IsEndDelayRunning()) return IsEndDelayDone();
  if (!IsAllFound()) return false;
  OnSolved();
  if (!solved) return false;
  if (IsBusy()) return false;
  StartWinSequence(!WantsDefaultEndDelay());
  return !IsEndDelayRunning();
}

// Returns taken, swallowed or not taken. Item entries are tried before groups, and the first
// unfound matching entry takes the click. With multigroup off, the first matching incomplete group
// takes the click. With multigroup on, every matching incomplete group counts the item once, and
// the list is rebuilt once after the loop.
int32_t HOMMinigameHO::OnClick(const HOMMinigameClick& click) {
  HOMItem* item = click.item;
  if (solved || invalid || HOMCursorManager::Instance().GetBusy(kClickBlockCounter) > 0) {
    return kClickNotTaken;
  }
  if (IsEndDelayRunning()) {
    SkipEndDelay(false);
    return kClickSwallowed;
  }
  if (!item) return kClickNotTaken;
  if (IsItemBusy(item, 0)) return kClickSwallowed;
  const ItemInfo* record = item->GetRecord();
  if (!record) {
    OnItemWrong(NamesWrongItem() ? item : nullptr);
    return kClickSwallowed;
  }
  for (ItemEntry* entry : items) {
    if (entry->found || !MatchesEntry(*entry, item)) continue;
    // Both refusals return before found is set, so a blocked item or a refusing panel leaves the
    // entry open for a later click.
    if (!CanBeFound(item)) return kClickSwallowed;
    if (!PanelAccepts(entry->info)) return kClickSwallowed;
    OnItemCorrect(item, true);
    entry->found = true;
    TakeFoundItem(item, nullptr);
    SetupItems();
    return kClickTaken;
  }
  bool counted = false;
  for (GroupEntry* entry : groups) {
    if (entry->IsComplete() || !MatchesGroup(*entry, item)) continue;
    if (!CanBeFound(item)) return kClickSwallowed;
    if (!PanelAccepts(entry->group)) return kClickSwallowed;
    OnItemCorrect(item, true);
    ++entry->found;
    TakeFoundItem(item, entry->group);
    if (!multigroup) {
      SetupItems();
      return kClickTaken;
    }
    counted = true;
  }
  if (counted) {
    SetupItems();
    return kClickTaken;
  }
  // An item with a pickup or use action, or one known to the combination data, is not reported as
  // wrong. Either way the click is returned as not taken.
  const bool usable = !record->OnPickup.empty() || !record->OnUse.empty() ||
                      CombinationData::Instance().FindItem(record->Name) != nullptr;
  if (!usable) OnItemWrong(NamesWrongItem() ? item : nullptr);
  return kClickNotTaken;
}

bool HOMMinigameHO::CanBeFound(HOMItem* item) {
  // A null item counts as findable.
  return !item || !item->HasBlockingAction();
}

void HOMMinigameHO::TakeFoundItem(HOMItem* item, const GroupInfo* group) {
  // The item animation goes first: while it takes the item out, the found transition leaves
  // the item in view and hides it when it ends, so the animation is seen.
  animTakesFound_ = itemAnim && item && itemAnim->TakeItem(item, 0) && itemAnim->IsItemBusy(item, 0);
  FoundItem(item, group);
  // Reset at once, so the flag reaches only the FoundItem call made here; any other FoundItem call
  // sees it false.
  animTakesFound_ = false;
}

// The minigame's own transition name wins over the options default, and without an options object
// the name is found_item. An item in no room, or a transition that does not start, is hidden at
// once instead.
void HOMMinigameHO::FoundItem(HOMItem* item, const GroupInfo*) {
  if (!item) return;
  item->SetMinigameOwned(true);
  if (HOMRoom* itemRoom = item->GetRoom()) {
    std::string name = GetFoundTransition();
    if (name.empty()) {
      HOMSysOpt* options = HOMSysOpt::Instance();
      name = options ? options->GetFoundItemTransition() : std::string("found_item");
    }
    if (HOMItemTransition* transition =
            HOMTransitionManager::Start(name, item, itemRoom, 0, animTakesFound_)) {
      // The minigame is an overlay itself: its found items fly while it is open.
      transition->RunsOverOverlays = true;
      OnFoundTransition(transition);
      return;
    }
  }
  HideFoundItem(item);
}

// An item with a visible keyword goes back under keyword control: it is hidden, released from the
// minigame and then refreshed, so the keyword decides whether it shows. Any other item stays
// minigame-owned and is made visible.
void HOMMinigameHO::RestoreItem(HOMItem* item) {
  if (!item) return;
  const ItemInfo* record = item->GetRecord();
  if (record && !record->ItemKeywords[kKeywordVisible].empty()) {
    HideFoundItem(item);
    item->SetMinigameOwned(false);
    item->RefreshFromKeywords();
    return;
  }
  item->SetMinigameOwned(true);
  if (!item->IsVisible()) item->SetVisible(true);
}

// With skipFound, entries already found are passed over, so their items count as unlisted.
bool HOMMinigameHO::IsItemListed(HOMItem* item, bool skipFound) {
  for (const ItemEntry* entry : items) {
    if (skipFound && entry->found) continue;
    if (MatchesEntry(*entry, item)) return true;
  }
  return false;
}

// Only the item's first group is checked. A matching entry with no members accepts any item of
// that group; otherwise the item must be among its members.
bool HOMMinigameHO::IsItemInListedGroup(HOMItem* item, bool skipComplete) {
  if (!item || !item->HasGroups()) return false;
  const GroupInfo* group = GroupData::Instance().Find(item->GetGroupName(0));
  if (!group) return false;
  for (const GroupEntry* entry : groups) {
    if (skipComplete && entry->IsComplete()) continue;
    if (entry->group != group) continue;
    if (entry->members.empty()) return true;
    if (std::find(entry->members.begin(), entry->members.end(), item) != entry->members.end()) {
      return true;
    }
  }
  return false;
}

// Builds one record per shown item entry and one per shown group entry, with left = required minus
// found. For example, required 5 and found 2 give left 3 and the plural text filled with 3; left 1
// gives the singular text and left 0 the zero text.
void HOMMinigameHO::SetupItems() {
  if (!ui || !ui->ShowsItemList()) return;
  // Sized to the current entries each time: the entries may have grown since the last fill.
  itemRecords.clear();
  for (const ItemEntry* entry : items) {
    if (!ShowsEntry(entry, nullptr)) continue;
    auto line = std::make_unique<MinigameListRecord>();
    const std::string name = entry->info ? entry->info->Name : std::string();
    line->key = name;
    line->text = name;
    line->done = entry->found;
    line->kind = 1;
    line->record = entry->info;
    line->left = 1;
    line->wanted = 1;
    // An unfound entry gets the missing colour when it is external or its item is not shown.
    if (!entry->found && (!entry->item || !entry->item->IsShown())) line->colour = kMissingColour;
    itemRecords.push_back(std::move(line));
  }
  for (const GroupEntry* entry : groups) {
    if (!ShowsEntry(nullptr, entry)) continue;
    auto line = std::make_unique<MinigameListRecord>();
    const GroupInfo* group = entry->group;
    line->key = group ? group->Name : std::string();
    line->kind = 2;
    line->record = group;
    line->done = entry->IsComplete();
    line->left = entry->required - entry->found;
    line->wanted = entry->required;
    if (group) {
      if (line->left > 1) {
        // Only the plural is looked up; the singular and zero texts are shown as written.
        line->text = util::WideToUtf8(
            lang::GetStringWithParams(group->Plural, {std::to_string(line->left)}));
      } else if (line->left == 1) {
        line->text = group->Singular;
      } else {
        line->text = group->Zero;
      }
    }
    itemRecords.push_back(std::move(line));
  }
  std::vector<MinigameListRecord*> list;
  list.reserve(itemRecords.size());
  // The panel receives raw pointers into itemRecords. They stay valid only until the next
  // SetupItems or LoadData clears that vector.
  for (auto& line : itemRecords) list.push_back(line.get());
  const int32_t count = static_cast<int32_t>(list.size());
  OnListBuilt(count);
  ui->SetItemList(list.data(), count, false);
}

int32_t HOMMinigameHO::Hint(int32_t) {
  return HintItem(nullptr);
}

// Refused during the end delay or while the hint block counter is up. Candidates are shown,
// findable items of unfound entries that the panel accepts, plus shown, findable members of
// incomplete groups; a group with no fixed members takes the room's members. After the subclass
// filter, one candidate is picked by modulo. For example, 3 candidates and a random value of 7
// pick index 1.
int32_t HOMMinigameHO::HintItem(HOMItem** out) {
  if (IsEndDelayRunning() || HOMCursorManager::Instance().GetBusy(kHintBlockCounter) > 0) {
    return kHintNone;
  }
  std::vector<HintCandidate> candidates;
  for (const ItemEntry* entry : items) {
    if (entry->found || !entry->item || !entry->item->IsShown()) continue;
    if (!CanBeFound(entry->item) || !PanelAccepts(entry->info)) continue;
    candidates.emplace_back(entry->item, entry->info ? entry->info->Name : std::string());
  }
  for (const GroupEntry* entry : groups) {
    if (entry->IsComplete() || !entry->group || !PanelAccepts(entry->group)) continue;
    std::vector<HOMItem*> members = entry->members;
    if (members.empty() && room) {
      room->GetItemsInGroup(entry->group->Name, &members, true, !multigroup);
    }
    for (HOMItem* member : members) {
      if (member->IsShown() && CanBeFound(member)) {
        candidates.emplace_back(member, entry->group->Name);
      }
    }
  }
  FilterHintCandidates(candidates);
  if (candidates.empty()) return kHintNone;
  const HintCandidate& picked =
      candidates[static_cast<size_t>(MinigameRand()) % candidates.size()];
  if (out) {
    *out = picked.first;
  } else if (room) {
    room->ShowHintFX(picked.first, 0);
  }
  if (ui) ui->OnItemHinted(picked.second);
  return kHintGiven;
}

// During the end delay, the delay is skipped instead. Open item entries are collected first and
// then clicked through OnClick, so each goes through the usual checks and transitions; an item
// that CanBeFound refuses stays unfound. Groups are set complete directly, without taking their
// items.
void HOMMinigameHO::AutoSolve() {
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  std::vector<HOMItem*> open;
  for (const ItemEntry* entry : items) {
    if (!entry->found && entry->item) open.push_back(entry->item);
  }
  for (HOMItem* item : open) {
    HOMMinigameClick click;
    click.item = item;
    OnClick(click);
  }
  for (GroupEntry* entry : groups) entry->found = entry->required;
  SetupItems();
}

// During the end delay, a close request skips the delay instead. The request is ignored while a
// transition runs or the tutorial blocks navigation.
void HOMMinigameHO::RequestClose() {
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  if (HOMTransitionManager::IsBusy() || TutorialBlocksNavigation()) return;
  closeRequested = true;
}

bool HOMMinigameHO::OnKey(const input::KeyRecord& key) {
  // Only the cheat key is consumed.
  if (!IsCheatKey(key)) return false;
  OpenCheatCopy(this);
  return true;
}

// Clears every found count and brings back each entry's items through RestoreItem and the item
// animation. A group entry without fixed members uses the room's members of its group.
void HOMMinigameHO::ResetEntries() {
  reserved = 0;
  for (ItemEntry* entry : items) {
    entry->found = false;
    if (!entry->item) continue;
    RestoreItem(entry->item);
    if (itemAnim) itemAnim->ShowItem(entry->item, 0, 0);
  }
  for (GroupEntry* entry : groups) {
    entry->found = 0;
    std::vector<HOMItem*> members = entry->members;
    if (members.empty() && room && entry->group) {
      room->GetItemsInGroup(entry->group->Name, &members, true, !multigroup);
    }
    for (HOMItem* member : members) {
      RestoreItem(member);
      if (itemAnim) itemAnim->ShowItem(member, 0, 0);
    }
  }
}

// Removes from the room the items of lines marked HideIfUnused (every line when HidesAllUnused)
// that no entry wants. When not resetting, found entries and complete groups do not count as
// wanting, so their items are removed too.
void HOMMinigameHO::HideUnused(bool resetting) {
  if (!itemList || !room) return;
  const bool all = HidesAllUnused();
  for (const auto& line : itemList->Entries) {
    if (!all && !line->HideIfUnused) continue;
    if (line->IsGroup) {
      std::vector<HOMItem*> members;
      room->GetItemsInGroup(line->Item, &members, true, !multigroup);
      for (HOMItem* member : members) {
        if (IsItemInListedGroup(member, !resetting)) continue;
        member->SetRemoved(true);
        member->OnVisibilityChanged();
      }
    } else if (HOMItem* item = room->Items.FindByName(line->Item)) {
      if (IsItemListed(item, !resetting)) continue;
      item->SetRemoved(true);
      item->OnVisibilityChanged();
    }
  }
}

void HOMMinigameHO::Begin() {
  const bool resetting = alwaysReset || freshStart;
  // The reset comes before HideUnused, so on a reset every entry is unfound when the check runs.
  if (resetting) ResetEntries();
  HideUnused(resetting);
  StartEndDelay(!WantsDefaultEndDelay());
  HOMMinigameBase::Begin();
}

void HOMMinigameHO::End() {
  // The entries are freed before the base End.
  ClearEntries();
  HOMMinigameBase::End();
}

// A hidden item is brought back only if it was removed. Any item that is shown afterwards gets the
// glow, with colorize_y as the glow when there is no options object.
void HOMMinigameHO::RevealItem(HOMItem* item) {
  if (!item) return;
  if (!item->IsShown() && item->IsRemoved()) {
    item->SetRemoved(false);
    item->OnVisibilityChanged();
  }
  if (item->IsShown()) {
    HOMSysOpt* options = HOMSysOpt::Instance();
    item->SetGlow(true, false, false, options ? options->GetFoundGlowEffect() : "colorize_y");
  }
}

// Without everything, only the items of unfound entries and incomplete groups are revealed. With
// everything, every line of the item list is revealed, found or not, with variations expanded as
// in ListedRoomItems.
void HOMMinigameHO::Reveal(bool everything) {
  if (!room) return;
  if (!everything) {
    for (const ItemEntry* entry : items) {
      if (!entry->found && entry->item) RevealItem(entry->item);
    }
    for (const GroupEntry* entry : groups) {
      if (entry->IsComplete() || !entry->group) continue;
      std::vector<HOMItem*> members = entry->members;
      if (members.empty()) room->GetItemsInGroup(entry->group->Name, &members, false, false);
      for (HOMItem* member : members) RevealItem(member);
    }
    return;
  }
  if (!itemList) return;
  HOMSysOpt* options = HOMSysOpt::Instance();
  for (const auto& line : itemList->Entries) {
    if (line->IsGroup) {
      std::vector<HOMItem*> members;
      room->GetItemsInGroup(line->Item, &members, false, false);
      for (HOMItem* member : members) RevealItem(member);
    } else if (line->VariationC < 2) {
      RevealItem(room->Items.FindByName(line->Item));
    } else {
      for (int32_t i = 1; i <= line->VariationC; ++i) {
        const std::string name = options ? options->FormatIndexedName(line->Item, i, -1)
                                         : FormatIndexedNameText(line->Item, i, -1);
        RevealItem(room->Items.FindByName(name));
      }
    }
  }
}

void HOMMinigameHO::RevealItemsFromMenu(uintptr_t minigame, uintptr_t) {
  // The menu passes back the address given at registration, which must still point to a live
  // HOMMinigameHO.
  reinterpret_cast<HOMMinigameHO*>(minigame)->Reveal(false);
}

void HOMMinigameHO::RevealEverythingFromMenu(uintptr_t minigame, uintptr_t) {
  reinterpret_cast<HOMMinigameHO*>(minigame)->Reveal(true);
}

void HOMMinigameHO::AddDeveloperMenu() {
  HOMMinigameBase::AddDeveloperMenu();
  // The entries are filed under the record's name, so none are added when no record is loaded.
  if (!data) return;
  dd::DebugMenu& menu = dd::DebugMenu::Instance();
  const uintptr_t self = reinterpret_cast<uintptr_t>(this);
  menu.AddItem("Reveal Items", data->Name, 0, true, &HOMMinigameHO::RevealItemsFromMenu, self);
  menu.AddItem("Reveal Everything", data->Name, 0, true, &HOMMinigameHO::RevealEverythingFromMenu,
               self);
}

}  // namespace hom
