/*
 * Opens a minigame by name and owns everything it needs while it runs: the data record, a room
 * loaded from the pool or borrowed from the parent room, the trigger and exit items, the minigame
 * made by the type registry and its panel made by the UI factory. Activate and Deactivate bracket
 * a run; Update drives room, panel and minigame each frame and decides round advances, completion
 * and closing. Input handlers pass through InputGuards, then route each event to the minigame or
 * to the room. The holder listens to the room pool so it can follow its parent when that room is
 * replaced, and Release undoes all of it.
 */
#include "hom/minigame/hom_minigame_holder.h"

#include <cmath>

#include "core/file_system.h"
#include "core/game_clock.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/data/hom_data_misc.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/minigame/hom_minigame_overlay.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/minigame/hom_minigame_services.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_held_item.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_hooks.h"
#include "hom/room/hom_room_pool.h"
#include "hom/room/hom_reward_popup.h"
#include "hom/room/hom_scene_view.h"
#include "hom/room/hom_item_transition.h"
#include "ui/input_latch.h"
#include "ui/mouse_device.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace hom {

namespace {

// A second press this soon after the board opened and this close (pixels) to where the
// pointer was is the second click of a double click (the system's own defaults).
constexpr float kDoubleClickSeconds = 0.5f;
// Multiplied by ScreenMetrics.invWidth and invHeight in PressRepeatsOpening before it is compared
// with the pointer's movement, so it is scaled into the units of the mouse position.
constexpr float kDoubleClickSlop = 4.0f;

// False without the RMS instance or with an empty keyword string, so a record with no
// CompletionKeyword never counts as completed.
bool HolderKeywordSet(const std::string& keywords) {
  HOMGameRMS* rms = HOMGameRMS::Instance();
  return rms && !keywords.empty() && rms->TestKeywords(keywords, false);
}

// Takes the caller's pointer by reference and nulls it after deleting, so a holder field passed in
// is cleared too; a null pointer does nothing.
void HolderDeleteMinigame(HOMMinigameBase*& minigame) {
  if (!minigame) return;
  // Out of the open list first, so that its events reach a whole object.
  HOMOpenMinigames& open = HOMOpenMinigames::Instance();
  if (open.Contains(minigame)) open.Remove(minigame);
  delete minigame;
  minigame = nullptr;
}

// Reuses a panel the UI manager already has under that name; otherwise loads "ui/<name>.ui" (e.g.
// "board" gives "ui/board.ui"). If the file cannot be opened, only its name is set before
// LoadPanel is tried. A freshly loaded panel starts hidden.
ui::UIWidget* HolderLoadPanel(const std::string& name) {
  ui::UIManager& manager = ui::UIManager::Instance();
  if (ui::UIWidget* found = manager.FindPanel(name)) return found;
  const std::string path = "ui/" + name + ".ui";
  vfs::FileData file;
  if (!vfs::FileSystem::Instance().Open(path, file)) file.name = path;
  ui::UIWidget* panel = manager.LoadPanel(file);
  if (panel) panel->SetVisible(false);
  return panel;
}

}  // namespace

// Registers with the room pool at once so a parent replaced before Open is still followed.
HOMMinigameHolder::HOMMinigameHolder(HOMRoom* parentRoom) : parent(parentRoom) {
  ListenToPool();
}

// When this holder's minigame is the only open one, keywords are committed before teardown.
HOMMinigameHolder::~HOMMinigameHolder() {
  ForgetPool();
  HOMOpenMinigames& open = HOMOpenMinigames::Instance();
  if (minigame && open.Count() == 1 && open.Top() == minigame) {
    if (HOMGameRMS* rms = HOMGameRMS::Instance()) rms->CommitKeywords(0);
  }
  Release();
}

// listening_ keeps the holder registered at most once; ForgetPool clears it so ListenToPool can
// register again, as ChangeData does after Release.
void HOMMinigameHolder::ListenToPool() {
  if (listening_) return;
  HOMRoomPool::Instance().AddListener(this, &HOMMinigameHolder::OnRoomReplaced, this);
  listening_ = true;
}

void HOMMinigameHolder::ForgetPool() {
  if (!listening_) return;
  HOMRoomPool::Instance().RemoveListener(this);
  listening_ = false;
}

// Static pool callback; user is the holder. It reacts only when the replaced room is the parent:
// the holder moves to the room over it (null if there is none) and, when it has a room of its own,
// hangs that room under the new parent as its sub-room.
void HOMMinigameHolder::OnRoomReplaced(HOMRoom* replaced, void* user) {
  auto* holder = static_cast<HOMMinigameHolder*>(user);
  if (!holder || !replaced || replaced != holder->parent) return;
  holder->parent = replaced->OverRoom;
  if (holder->parent && holder->room && holder->room != holder->parent) {
    holder->parent->SetSubRoom(holder->room);
  }
}

// The minigame goes first (leaving the open list), then the panel, the pool listener and the room;
// the trigger and exit items belong to the room, so their pointers are cleared with it.
void HOMMinigameHolder::Release() {
  HolderDeleteMinigame(minigame);
  delete ui;
  ui = nullptr;
  ForgetPool();
  FreeRoom();
  triggerItem = nullptr;
  exitItem = nullptr;
}

// A room is unhooked from the parent only when it is a separate room still hung there as sub-room,
// and returned to the pool only when this holder counted a reference to it, so a borrowed parent
// whose AddRef gave 0 is not freed.
void HOMMinigameHolder::FreeRoom() {
  if (room && parent && room != parent && parent->SubRoom == room) parent->SetSubRoom(nullptr);
  if (room && roomCounted_) HOMRoomPool::Instance().Free(room);
  room = nullptr;
  roomCounted_ = false;
}

// Returns false at each failed step. refusedAsCompleted is reset each call and set only when the
// completion keyword refuses the open. Steps already done by a failed call (such as a loaded room)
// remain until Release.
bool HOMMinigameHolder::Open(const std::string& name) {
  refusedAsCompleted = false;
  if (name.empty()) return false;
  data = MinigameData::Instance().Find(name);
  if (!data) {
    VLOG(MSG_BADDATA, "Could not find minigame data " << name << " !!!");
    return false;
  }
  // One holder per data record at a time.
  if (HOMOpenMinigames::Instance().IsDataOpen(data)) {
    VLOG(MSG_WARNING, "Minigame " << data->Name << " is already open!!!");
    return false;
  }
  // ignoreCompletion lets a completed minigame be played again; otherwise the parent shows
  // CompletedMessage for 4 seconds.
  if (!ignoreCompletion && HolderKeywordSet(data->CompletionKeyword)) {
    if (parent && !data->CompletedMessage.empty()) {
      parent->ShowTooltip(data->CompletedMessage, 4.0f, 0);
    }
    VLOG(MSG_COMMENT, "Not opening minigame " << name << " because it was already completed.");
    refusedAsCompleted = true;
    return false;
  }
  room = LoadRoom(data);
  if (!room) return false;
  // The items are looked up in the room, so this must follow LoadRoom.
  FindItems();
  minigame = CreateMinigame(data, room);
  if (!minigame) return false;
  // The panel may be null when no UI type is given; Open still succeeds.
  ui = CreateUI(data, minigame);
  return true;
}

void HOMMinigameHolder::FindItems() {
  triggerItem = FindTriggerItem(data);
  exitItem = FindExitItem(data);
}

// An empty Room field, or one naming the parent room (case ignored), borrows the parent and counts
// it only if AddRef returns a positive count. Otherwise a pool room is allocated, given the
// excluded items, loaded and hung under the parent; a failed load returns it to the pool.
HOMRoom* HOMMinigameHolder::LoadRoom(const MinigameInfo* record) {
  if (!record) return nullptr;
  HOMRoomPool& pool = HOMRoomPool::Instance();
  if (record->Room.empty() ||
      (parent && parent->Info && util::EqualsNoCase(parent->Info->Name, record->Room))) {
    if (!parent) {
      VLOG(MSG_BADDATA,
           "Could not load room for minigame " << record->Name << " !!! (no parent room)");
      return nullptr;
    }
    roomCounted_ = pool.AddRef(parent) > 0;
    return parent;
  }
  HOMRoom* loaded = pool.Allocate(nullptr);
  if (loaded) {
    loaded->SetExcludedItems(record->BlackList);
    if (loaded->Load(record->Room)) {
      if (parent) parent->SetSubRoom(loaded);
      roomCounted_ = true;
      return loaded;
    }
    pool.Free(loaded);
  }
  VLOG(MSG_BADDATA, "Could not load room for minigame " << record->Name << " !!!");
  return nullptr;
}

// Null without a room, a record or an item name; the lookup is in the minigame's own room, which
// may be the borrowed parent.
HOMItem* HOMMinigameHolder::FindTriggerItem(const MinigameInfo* record) {
  if (!room || !record || record->TriggerItem.empty()) return nullptr;
  return room->FindItem(record->TriggerItem);
}

HOMItem* HOMMinigameHolder::FindExitItem(const MinigameInfo* record) {
  if (!room || !record || record->ExitItem.empty()) return nullptr;
  return room->FindItem(record->ExitItem);
}

// Made by the type registry from the record's Type, with this holder as owner. A minigame that
// comes out flagged invalid is deleted at once and null returned.
HOMMinigameBase* HOMMinigameHolder::CreateMinigame(const MinigameInfo* record,
                                                   HOMRoom* minigameRoom) {
  if (!record) return nullptr;
  HOMMinigameBase* made =
      HOMMinigameTypeRegistry::Instance().Create(record->Type, record, minigameRoom, this);
  if (!made) {
    VLOG(MSG_BADDATA, "Could not create minigame type " << record->Type << " !!!");
    return nullptr;
  }
  if (made->invalid) {
    HolderDeleteMinigame(made);
    return nullptr;
  }
  return made;
}

// A UI type forced by the minigame overrides the record's UIType, and an empty result means no
// panel. The panel widget is loaded only when UIPanel names one. The UI is built on the minigame's
// room, then linked both ways with the minigame and back to this holder.
HOMMinigameUIBase* HOMMinigameHolder::CreateUI(const MinigameInfo* record,
                                               HOMMinigameBase* forMinigame) {
  if (!record || !forMinigame) return nullptr;
  std::string type = record->UIType;
  const std::string forced = forMinigame->GetForcedUIType();
  if (!forced.empty()) {
    type = forced;
    VLOG(MSG_COMMENT, "Minigame " << record->Name << " forcing UI type to " << type);
  }
  if (type.empty()) return nullptr;
  ui::UIWidget* panel = record->UIPanel.empty() ? nullptr : HolderLoadPanel(record->UIPanel);
  HOMMinigameUIBase* made = HOMMinigameUIFactory::Instance().Create(type, forMinigame->room, panel);
  if (made) {
    made->minigame = forMinigame;
    made->holder = this;
    forMinigame->ui = made;
  }
  return made;
}

// Switches a running holder to another data record. The same record restarts fully: Release (which
// also drops the pool listener), listen again, Open. A different record keeps the current room
// unless it names another one, builds a fresh minigame, keeps or rebuilds the panel, and only then
// deletes the old minigame.
bool HOMMinigameHolder::ChangeData(const std::string& name, bool activate) {
  const MinigameInfo* record = MinigameData::Instance().Find(name);
  if (!record) {
    VLOG(MSG_WARNING,
         "Warning!!! Could not change to data " << name << " because it doesn't exist!!!");
    return false;
  }
  if (record == data) {
    Release();
    ListenToPool();
    return Open(name);
  }
  data = record;
  bool roomChanged = false;
  // Example: current room "Attic" and data Room "attic" compare equal, so no reload; an empty data
  // Room also keeps the current room.
  if (!data->Room.empty() &&
      (!room || (room->Info && !util::EqualsNoCase(room->Info->Name, data->Room)))) {
    FreeRoom();
    room = LoadRoom(data);
    roomChanged = true;
    // Without a room nothing can run, so the panel, the minigame and the item pointers are all
    // dropped.
    if (!room) {
      delete ui;
      ui = nullptr;
      if (minigame) minigame->ui = nullptr;
      HolderDeleteMinigame(minigame);
      triggerItem = nullptr;
      exitItem = nullptr;
      return false;
    }
  }
  // The items of a room that went are gone with it.
  if (roomChanged) FindItems();
  // Made before the old one is deleted; if it fails, the old minigame and the panel are dropped
  // and false returned.
  HOMMinigameBase* fresh = CreateMinigame(data, room);
  if (!fresh) {
    if (minigame) minigame->ui = nullptr;
    HolderDeleteMinigame(minigame);
    delete ui;
    ui = nullptr;
    return false;
  }
  std::string kind = data->UIType;
  const std::string forced = fresh->GetForcedUIType();
  if (!forced.empty()) kind = forced;
  // A panel is dropped when the new record wants none but the old panel has a kind name.
  if (ui && kind.empty() && !ui->GetKindName().empty()) {
    if (minigame) minigame->ui = nullptr;
    delete ui;
    ui = nullptr;
  }
  // An existing panel is relinked to the fresh minigame rather than built anew; one is built only
  // when none is left and a kind is named.
  if (!ui && !kind.empty()) {
    ui = CreateUI(data, fresh);
  } else if (ui) {
    ui->minigame = fresh;
    ui->holder = this;
    fresh->ui = ui;
  }
  // The old minigame is unlinked from the panel, which now belongs to the fresh one, before it is
  // deleted.
  if (minigame) minigame->ui = nullptr;
  HolderDeleteMinigame(minigame);
  minigame = fresh;
  // Cleared so the fresh minigame does not inherit the old one's closing state.
  closing = false;
  if (activate) Activate();
  return true;
}

// With LockMouseItem, an item of that name already in hand is made sticky; otherwise the hand is
// emptied and the item picked up only when the inventory has it and item data exists.
// ClearMouseItem just empties the hand. OnStart is queued, not run: Update runs it on the first
// frame with dt above zero. Then the minigame begins and onOpened fires.
void HOMMinigameHolder::Activate() {
  HOMCursorManager::Instance().SetCursor(0, false, false);
  if (data) {
    HOMMouseItem* mouse = HOMMouseItem::Existing();
    if (!data->LockMouseItem.empty()) {
      if (mouse && mouse->Held && util::EqualsNoCase(mouse->Held->Name, data->LockMouseItem)) {
        mouse->Sticky = true;
      } else {
        if (mouse && mouse->Held) mouse->Release(false, 0);
        HOMInventory* inventory = HOMInventory::Current();
        HOMInventoryEntry* entry = inventory ? inventory->Find(data->LockMouseItem) : nullptr;
        const ItemInfo* record = ItemData::Instance().Find(data->LockMouseItem);
        if (entry && record) {
          mouse = HOMMouseItem::Instance();
          mouse->PickUp(record);
          mouse->Sticky = true;
        }
      }
    } else if (data->ClearMouseItem && mouse && mouse->Held) {
      mouse->Release(false, 0);
    }
    if (!data->OnStart.empty()) pendingStart = data->OnStart;
  }
  if (minigame) {
    HOMAudioManager::Instance().FireMinigameEvent(minigame, kEventOnActivate);
    minigame->Begin();
    HOMOpenMinigames::Instance().onOpened.Fire(minigame, nullptr);
  }
  active = true;
  // The press that opened the board, still held, is not the board's; nor is the second click
  // of a double click on what opened it, which may still come.
  if (minigame && input::IsButtonHeld(0)) minigame->IgnoreHeldPress();
  // The opening point, time and press count are what PressRepeatsOpening measures the next new
  // press against; judgedPresses_ starts equal so that press counts as new.
  openingPoint_ = input::MouseDevice::Instance().position;
  openingTime_ = GameClock::Instance().totalTime;
  awaitingRepeat_ = true;
  openingPresses_ = judgedPresses_ = input::ButtonPresses(0);
  repeatIgnored_ = false;
}

// The room is deactivated only when the pool holds fewer than two references to it, so a room
// still counted elsewhere stays active. An unsolved minigame stores its save before End; a locked
// mouse item is unstuck and released; OnClose runs in the parent; the tooltip is cleared with the
// record's ClearTooltip value.
void HOMMinigameHolder::Deactivate() {
  active = false;
  HOMCursorManager::Instance().SetCursor(0, false, false);
  if (room && HOMRoomPool::Instance().GetRefCount(room) < 2) room->Deactivate();
  if (parent && parent != room) parent->StartAmbience(true);
  if (minigame) {
    if (!minigame->solved && data) minigame->StoreSave(data);
    HOMAudioManager::Instance().FireMinigameEvent(minigame, kEventOnDeactivate);
    minigame->End();
    HOMOpenMinigames::Instance().onDeactivated.Fire(minigame, nullptr);
  }
  if (data && !data->LockMouseItem.empty()) {
    if (HOMMouseItem* mouse = HOMMouseItem::Existing()) {
      mouse->Sticky = false;
      if (mouse->Held) mouse->Release(false, 0);
    }
  }
  if (data && !data->OnClose.empty()) RunInParent(data->OnClose);
  if (data && room) room->ShowTooltip(std::string(), 4.0f, data->ClearTooltip);
}

// A leading '@' is stripped and the actions run with true: "@open" runs "open" with true. A lone
// "@" is too short to strip and runs as written with false.
void HOMMinigameHolder::RunInParent(const std::string& actions) {
  if (actions.empty()) return;
  if (!parent) {
    VLOG(MSG_ERROR, "Parent is invalid, unable to set parent action!!");
    return;
  }
  if (actions.size() > 1 && actions[0] == '@') {
    parent->RunActions(actions.substr(1), true, std::string());
  } else {
    parent->RunActions(actions, false, std::string());
  }
}

void HOMMinigameHolder::Update(float dt) {
  // Before the room: its board may read a new press in its own update.
  if (awaitingRepeat_) PressRepeatsOpening();
  if (dt > 0.0f && !pendingStart.empty() && room) {
    // Copied and cleared first, so the queued actions run once and anything they queue again waits
    // for a later frame.
    const std::string start = pendingStart;
    pendingStart.clear();
    room->RunActions(start, false, std::string());
  }
  if (room) room->Update(dt);
  // Frames with zero or negative dt update only the room.
  if (dt <= 0.0f) return;
  // A modal panel pauses the minigame: it gets UpdatePaused instead of the checks below.
  if (ui && ui->IsModal()) {
    ui->Update(dt);
    if (minigame) minigame->UpdatePaused();
    return;
  }
  if (minigame) {
    minigame->Update(dt);
    if (minigame->IsEditing()) return;
    HOMCursorManager& cursors = HOMCursorManager::Instance();
    // The cursor is set only when the cursor manager is not busy and the pointer is not on a UI:
    // inside the board (or full screen) ForceCursor, outside ExitCursor unless the tutorial blocks
    // navigation.
    if (data && cursors.GetBusy(0) <= 0 &&
        (!data->ForceCursor.empty() || !data->ExitCursor.empty())) {
      const Vec2 mouse = input::MouseDevice::Instance().position;
      if (!ui::UIManager::Instance().IsPointOnActiveUI(mouse)) {
        if (minigame->IsFullScreen() || minigame->HitTest(mouse)) {
          if (!data->ForceCursor.empty()) cursors.SetCursorByName(data->ForceCursor, true, true);
        } else if (!data->ExitCursor.empty() && !TutorialBlocksNavigation()) {
          cursors.SetCursorByName(data->ExitCursor, true, true);
        }
      }
    }
  }
  if (room && room->IsBusy(false)) return;
  if (ui && ui->IsBusy()) return;
  HOMSysOpt* options = HOMSysOpt::Instance();
  const bool coveredRuns = options && options->m_holdersAlwaysActive;
  // A minigame covered by another open one is not judged unless the system option keeps holders
  // active.
  if (!minigame || (HOMOpenMinigames::Instance().Top() != minigame && !coveredRuns)) return;
  if (!active) return;
  if (ui && ui->IsBusyAfterUpdate()) return;

  bool roundChecked = false;
  bool completedNow = false;
  // Wins are checked only without a trigger item, once a click has armed the trigger, or after a
  // skip. Example with Rounds 3: first win makes round 1 and NextRound starts the next, second
  // makes 2, third makes 3 and completes. A NextRound refusal completes early.
  if (!triggerItem || triggerArmed || minigame->skipped) {
    roundChecked = true;
    if (minigame->IsWon()) {
      ++round;
      if (data && round < data->Rounds && minigame->NextRound(round)) {
        HOMOpenMinigames::Instance().onRoundAdvanced.Fire(minigame, nullptr);
        triggerArmed = false;
        return;
      }
      completedNow = true;
      // completeWith names another record whose rewards and actions are used, completed or not.
      if (!completeWith.empty()) {
        Complete(true, MinigameData::Instance().Find(completeWith));
      } else {
        Complete(false, nullptr);
      }
    }
  }
  // A completion keyword set from outside completes the minigame too, but not while a transition
  // is running.
  if (!completedNow && !ignoreCompletion && data && !data->CompletionKeyword.empty()) {
    if (HOMTransitionManager::IsBusy()) return;
    if (HolderKeywordSet(data->CompletionKeyword)) Complete(true, nullptr);
  }
  if (!minigame) return;
  // An armed trigger whose check did not win reports failure and disarms, unless the end delay is
  // still running.
  if (roundChecked && triggerItem && triggerArmed && !minigame->won &&
      !minigame->IsEndDelayRunning()) {
    minigame->RunTriggerFailed(triggerItem);
    triggerArmed = false;
  }
  // A minigame's close request is latched into closing.
  if (!closing && minigame->closeRequested) closing = true;
}

// Always stores the save, sets closing and fires onClosing; rewards, keywords and actions follow
// only for a completion or a win. The record passed in takes the place of data. NextGame comes
// last so the other actions run first.
void HOMMinigameHolder::Complete(bool completed, const MinigameInfo* record) {
  if (!minigame) return;
  if (data) minigame->StoreSave(data);
  closing = true;
  HOMOpenMinigames::Instance().onClosing.Fire(minigame, nullptr);
  const MinigameInfo* r = record ? record : data;
  if (!completed && !minigame->won) return;
  if (!r) return;
  HOMAudioManager::Instance().FireMinigameEvent(minigame, kEventOnCorrect);
  HOMGameRMS* rms = HOMGameRMS::Instance();
  if (!r->CompletedKeyword.empty() && rms) rms->SetKeywords(r->CompletedKeyword, false, 0, true);
  if (!r->RewardItem.empty()) {
    // Entries split on ',', ';' or '|' with brackets kept whole: "key[2]" gives item "key" with 2,
    // "coin" gives 1.
    for (const std::string& entry : util::Tokenize(r->RewardItem, ",;|", true, "[]")) {
      std::string item;
      std::string count;
      util::SplitEnclosed(entry, '[', ']', item, count);
      // atoi gives 0 for a count that is not a number.
      const int32_t quantity = count.empty() ? 1 : std::atoi(count.c_str());
      RewardPopup::Instance().Add(item, std::string(), quantity, parent, nullptr);
    }
  }
  if (!r->OnWinGame.empty() && minigame->won && !minigame->skipped) RunInParent(r->OnWinGame);
  if (!r->OnComplete.empty()) RunInParent(r->OnComplete);
  // The RMS is saved only at save level 3 or higher.
  if (SaveLevel >= 3 && rms) rms->Save();
  if (!r->NextGame.empty()) NextGame(r->NextGame);
}

// Text "name[anims]" names the next game. The minigame may continue itself; otherwise a new
// overlay opens it. A transition record for the pair wins; otherwise anims "a,b" give the new
// holder opening "a" and this one closing "b", and a single "a" is used for both.
void HOMMinigameHolder::NextGame(const std::string& text) {
  if (text.empty()) return;
  std::string name;
  std::string anims;
  util::SplitEnclosed(text, '[', ']', name, anims);
  if (name.empty()) return;
  if (minigame && minigame->ContinueWith(name, anims)) return;
  auto* overlay = new HOMMinigameOverlay(parent, false);
  // A failed open deletes the overlay and leaves this minigame as it is.
  if (!overlay->OpenMinigame(name, false)) {
    VLOG(MSG_BADDATA, "Could not continue to NextGame " << text << " !!!");
    delete overlay;
    return;
  }
  if (!ApplyTransition(this, overlay->holder) && !anims.empty()) {
    std::vector<std::string> parts = util::Tokenize(anims, ",;|", true);
    const std::string first = parts.empty() ? anims : parts[0];
    const std::string second = parts.size() > 1 ? parts[1] : first;
    closeAnim = second;
    if (overlay->holder) overlay->holder->openAnim = first;
  }
  HOMMinigameBase* fresh = overlay->holder ? overlay->holder->minigame : nullptr;
  HOMPopupManager::Instance().AddOverlay(overlay, true, std::string(), std::string(),
                                         std::string());
  HOMOpenMinigames::Instance().onNextGame.Fire(fresh, minigame);
}

// The transition record is found by the two names joined: "cellar" then "vault" look up
// "cellarvault". Empty animations become "none". ForceClose closes the source, asking an unsolved
// minigame to close as well.
bool HOMMinigameHolder::ApplyTransition(HOMMinigameHolder* from, HOMMinigameHolder* to) {
  if (!from || !to || !from->data || !to->data) return false;
  const MinigameTransitionInfo* record =
      MinigameTransitionData::Instance().Find(from->data->Name + to->data->Name);
  if (!record) return false;
  to->openAnim = record->StartAnim.empty() ? std::string("none") : record->StartAnim;
  from->closeAnim = record->CloseAnim.empty() ? std::string("none") : record->CloseAnim;
  if (record->ForceClose && !from->closing) {
    if (from->minigame && !from->minigame->solved) from->minigame->closeRequested = true;
    from->closing = true;
  }
  return true;
}

bool HOMMinigameHolder::ApplyTransitionOverlays(HOMMinigameOverlay* from, HOMMinigameOverlay* to) {
  if (!from || !to) return false;
  return ApplyTransition(from->holder, to->holder);
}

bool HOMMinigameHolder::ApplyTransitionTo(HOMMinigameHolder* from, HOMMinigameOverlay* to) {
  return to && ApplyTransition(from, to->holder);
}

// The drawing point is the offset less the minigame's drawOffset. Order: minigame, room, then the
// minigame's top layer. CaptureAlpha follows intoImage only during the room draw, and the editor
// overlay is drawn only for a room with nothing over it.
void HOMMinigameHolder::Draw(const Vec2& offset, float scale, bool drawRoom, bool intoImage) {
  if (!minigame) return;
  const Vec2 p = offset - minigame->drawOffset;
  minigame->drawingIntoImage = intoImage;
  minigame->Draw(p, scale);
  if (room && drawRoom) {
    room->CaptureAlpha = intoImage;
    room->Draw(p, scale);
    if (!room->OverRoom) room->DrawEditorOverlay(p, scale);
    room->CaptureAlpha = false;
  }
  minigame->DrawTop(p, scale);
  minigame->drawingIntoImage = false;
}

void HOMMinigameHolder::DrawRoomEditor(const Vec2& offset, float scale) {
  if (room && room->IsEditing()) room->DrawEditorOverlay(offset, scale);
}

// The handlers below return true whether or not this passes; they dereference room and minigame
// only after it, which it needs both set.
bool HOMMinigameHolder::InputGuards() {
  if (ui && ui->IsBusy()) return false;
  if (!room || !minigame) return false;
  if (room->IsBusy(true)) return false;
  return !minigame->IsEditing();
}

bool HOMMinigameHolder::OnKeyDown(const input::KeyRecord& key) {
  if (!InputGuards()) return true;
  HOMSysOpt* options = HOMSysOpt::Instance();
  const bool developer = options && options->IsDeveloperMode();
  // The editor key opens the editor when the minigame has one and the editor is enabled; in
  // developer mode the alternate key skips a skippable minigame; any other key goes to the
  // minigame, then to the room if unhandled and allowed.
  if (minigame->HasEditor() && options && key.code == uint32_t(options->GetMinigameEditorKey()) &&
      options->IsEditorEnabled()) {
    minigame->OpenEditor(true);
  } else if (minigame->CanSkip() && developer &&
             key.code == uint32_t(options->GetMinigameEditorAltKey())) {
    minigame->SkipNow();
  } else if (!minigame->OnKey(key) && minigame->AllowsRoomInput()) {
    room->OnKeyDown(key);
  }
  return true;
}

bool HOMMinigameHolder::OnKeyHeld(const input::KeyRecord& key) {
  if (!InputGuards()) return true;
  // Forwards the key to the room's OnKeyUp.
  if (minigame->AllowsRoomInput()) room->OnKeyUp(key);
  return true;
}

// An unchanged press count repeats the last answer, so Update and OnMouseDown agree within one
// press. Only the first new press after Activate is judged: it must be within 0.5 seconds, exactly
// one press after the opening, and within the slop. Example: opening count 7, count 8 at 0.3 s and
// 2 pixels away is ignored; count 9, or 0.6 s later, is not.
bool HOMMinigameHolder::PressRepeatsOpening() {
  const uint32_t presses = input::ButtonPresses(0);
  if (presses == judgedPresses_) return repeatIgnored_;
  judgedPresses_ = presses;
  repeatIgnored_ = false;
  const float age = GameClock::Instance().totalTime - openingTime_;
  if (awaitingRepeat_ && age <= kDoubleClickSeconds && presses == openingPresses_ + 1) {
    const Vec2 gap = input::MouseDevice::Instance().position - openingPoint_;
    repeatIgnored_ = std::fabs(gap.x) <= kDoubleClickSlop * ScreenMetrics.invWidth &&
                     std::fabs(gap.y) <= kDoubleClickSlop * ScreenMetrics.invHeight;
    if (repeatIgnored_ && minigame) minigame->IgnoreHeldPress();
  }
  awaitingRepeat_ = false;
  return repeatIgnored_;
}

bool HOMMinigameHolder::OnMouseDown(const Vec2& point, bool secondary) {
  // A double click on the thing that opened the board: its second click lands on the board
  // just opened, where it would pick a piece or close the board as a click beside it.
  if (!secondary && PressRepeatsOpening()) return true;
  if (!InputGuards()) return true;
  // Converted into scene coordinates when a scene view exists: zoom 2, scroll (10, 0) and point
  // (100, 50) give (60, 25). A click off the board closes it.
  Vec2 q = point;
  Vec2 scroll;
  float zoom = 1.0f;
  HOMSceneView* view = HOMSceneView::Get();
  const bool hasScene = view && view->HasScene();
  if (hasScene) view->GetView(&scroll, &zoom);
  if (hasScene && zoom > 0.0f) {
    q = point * (1.0f / zoom) + scroll;
  }
  if (!minigame->HitTest(q)) {
    minigame->RequestClose();
    return true;
  }
  // A minigame that passes input to the room skips the item handling and the room takes the click.
  bool passOn = minigame->PassesInputToRoom() != 0;
  if (!passOn) {
    HOMItem* item = MinigameItemUnderPoint(point, room, !secondary);
    HOMMouseItem* mouse = HOMMouseItem::Existing();
    const ItemInfo* held = mouse ? mouse->Held : nullptr;
    if (!item) {
      minigame->OnClickRefused();
      return true;
    }
    if (!TutorialAllowsClick(item->GetName())) {
      minigame->OnClickRefused();
      return true;
    }
    HOMIntercept* intercept = HOMIntercept::Current();
    if (!secondary && intercept && intercept->OnClickItem(item, 1)) return true;
    bool returnFail = false;
    // A failed prerequisite marks the item wrong when returnFail is set, else hands the click to
    // the room; an item with a blocking action refuses it.
    if (!CheckPrerequisite(item, &returnFail, true)) {
      if (returnFail) {
        minigame->OnItemWrong(item);
        return true;
      }
      passOn = true;
    } else if (item->HasBlockingAction()) {
      minigame->OnClickRefused();
      return true;
    }
    if (!passOn) {
      HOMMinigameClick click;
      click.item = item;
      click.point = q;
      // kClicked fires for primary clicks only; the generic use sound plays only for items without
      // OnUse actions.
      if (!secondary) HOMItemRegistry::Instance().Fire(HOMItemRegistry::kClicked, item);
      const ItemInfo* record = item->GetRecord();
      if (!record || record->OnUse.empty()) {
        HOMAudioManager::Instance().FireItemEvent(item, kEventOnUse);
      }
      int32_t result = 0;
      // Secondary clicks go to the minigame; the trigger clicked with an empty hand arms it; the
      // exit item asks to close when the minigame allows clicks; a held item is tried for use,
      // then as a plain click for locked items; anything else is a click. A result of 1 or more
      // means handled.
      if (secondary) {
        result = minigame->OnSecondaryClick(click);
      } else if (item == triggerItem && !held) {
        triggerArmed = true;
        result = 1;
      } else if (item == exitItem) {
        if (minigame->CanClick(true)) {
          if (ui) ui->RequestClose();
          minigame->closeRequested = true;
        }
        result = 1;
      } else if (held) {
        result = minigame->OnUseItem(click, held);
        if (result < 1 && data && !data->LockMouseItem.empty()) result = minigame->OnClick(click);
        if (result < 1) {
          if (auto* search = dynamic_cast<HOMMinigameHO*>(minigame)) {
            search->OnHeldItemUnused();
            // A search that let the held item go has answered the click.
            if (!mouse->Held) return true;
          }
        }
      } else {
        result = minigame->OnClick(click);
      }
      if (result >= 1) {
        // The item's OnMinigameClick runs only if the item is still live after the handler.
        if (room && HOMItemRegistry::Instance().IsLive(item)) {
          const ItemInfo* live = item->GetRecord();
          if (live && !live->OnMinigameClick.empty()) {
            room->RunActions(live->OnMinigameClick, false, item->GetName());
          }
        }
        return true;
      }
    }
  }
  // Clicks not handled above reach the room when the minigame allows room input.
  if (minigame->AllowsRoomInput() && room) room->OnClick(point, secondary);
  return true;
}

// Same scene conversion and off-board close as OnMouseDown; a primary click during the end delay
// skips it, otherwise the click is treated as a release.
bool HOMMinigameHolder::OnPanelClick(const Vec2& point, bool secondary) {
  if (!InputGuards()) return true;
  Vec2 q = point;
  Vec2 scroll;
  float zoom = 1.0f;
  HOMSceneView* view = HOMSceneView::Get();
  if (view && view->HasScene()) {
    view->GetView(&scroll, &zoom);
    if (zoom > 0.0f) q = point * (1.0f / zoom) + scroll;
  }
  if (!minigame->HitTest(q)) {
    minigame->RequestClose();
    return true;
  }
  if (!secondary && minigame->IsEndDelayRunning()) {
    minigame->SkipEndDelay(false);
    return true;
  }
  return OnMouseUp(point, secondary);
}

bool HOMMinigameHolder::OnMouseUp(const Vec2& point, bool secondary) {
  // Secondary releases are ignored.
  if (secondary || !InputGuards()) return true;
  if (minigame->AllowsRoomInput() && room) room->OnRelease(point, false);
  return true;
}

bool HOMMinigameHolder::OnMouseMove(const Vec2& from, const Vec2& to) {
  if (!InputGuards()) return true;
  if (minigame->AllowsRoomInput() && room) room->OnPointerMove(from, to);
  // Hover is reported only for an item under the pointer on the board when input is not passed to
  // the room, and not for items with a blocking action.
  if (minigame->HitTest(to) && minigame->PassesInputToRoom() == 0) {
    HOMItem* item = MinigameItemUnderPoint(to, room, false);
    if (item && !item->HasBlockingAction()) {
      HOMMinigameClick click;
      click.item = item;
      click.point = to;
      HOMMouseItem* mouse = HOMMouseItem::Existing();
      minigame->OnHover(click, mouse ? mouse->Held : nullptr);
    }
  }
  return true;
}

// Hint sources in order: the record's OnHint actions, the minigame's own hint, room hint effects
// when the minigame takes no room input, the room's hint, and finally a state hint from the scene
// view.
bool HOMMinigameHolder::OnHintRequest(int32_t value) {
  if (!InputGuards() || !active || minigame->solved) return true;
  HOMOpenMinigames::Instance().onHintRequested.Fire(minigame, nullptr);
  if (data && !data->OnHint.empty()) {
    room->RunActions(data->OnHint, false, std::string());
    return true;
  }
  if (minigame->Hint(0) >= 1) return true;
  if (!minigame->AllowsRoomInput()) {
    if (room) room->ShowHintFX(nullptr, 0);
    return true;
  }
  const bool given = room && room->ShowHint(value);
  if (!given && minigame->PassesHintToState()) {
    if (HOMSceneView* view = HOMSceneView::Get()) view->ShowStateHint(value, room);
  }
  return true;
}

bool HOMMinigameHolder::OnGlintRequest() {
  if (!InputGuards()) return true;
  // The room sparkles a random item only when the minigame gives no glint and allows room input.
  if (minigame->GiveGlint(0) < 1 && minigame->AllowsRoomInput() && room) {
    room->SparkleRandomItem();
  }
  return true;
}

}  // namespace hom
