/*
 * Runs the playing screen for one game record. LoadGame finds the record and takes a room from the
 * pool. Unless the game is resumed, PrepareGame clears item keywords, minigame save records and
 * the game's special items. LoadGame then marks the main minigame to open once the screen
 * transition is over. Enter calls Listen, which subscribes to popup, inventory and open-minigame
 * events keyed by this object. The handlers track the main minigame, start the clock, flag the end
 * when the last minigame of the chain completes and run the quick-find streak with its bonus and
 * shopper counters. OnUpdate opens the main minigame or calls EndGame to route onward, room
 * changes asked for during play are refused or dropped, and KeepEndOfLeftGame records a won game's
 * end when the player leaves first.
 */
#include "game/screens/cuc_play_state.h"

#include <cmath>
#include <set>

#include "shell/game_app.h"
#include "gameflow/achievements.h"
#include "core/game_rms.h"
#include "core/log.h"
#include "core/string_util.h"
#include "game/screens/cuc_game_rms.h"
#include "game/screens/cuc_game_room.h"
#include "game/screens/cuc_game_summary_ui.h"
#include "game/screens/cuc_game_ui.h"
#include "game/screens/cuc_pause_ui.h"
#include "game/screens/cuc_reward_items.h"
#include "game/tables/cuc_tables.h"
#include "game/tables/cuc_tables_shop.h"
#include "game/tables/game_variables.h"
#include "gameflow/game_flow_manager.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/core/hom_minigame_save.h"
#include "hom/core/hom_overlay.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_profile_data.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_overlay.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "platform/win32/messages.h"
#include "script/script_constants.h"
#include "ui/console.h"
#include "ui/keyboard_device.h"
#include "ui/mouse_device.h"

namespace {

// Each row pairs an achievement with its counter; quick finds increment the counter and a broken
// streak zeroes it, only while that achievement is not yet held.
constexpr const char* const kShopperAchievements[3][2] = {
    {"FASTSHOPPER", "FASTSHOPPER_TRIG"},
    {"QUICKSHOPPER", "QUICKSHOPPER_TRIG"},
    {"RAPIDSHOPPER", "RAPIDSHOPPER_TRIG"},
};

void ProgrammerAssert() {
  VLOG(MSG_FATAL, "--- PROGRAMMER ASSERT!!! ---");
}

Achievements* AppAchievements() {
  return g_app ? g_app->GetAchievements() : nullptr;
}

// A step counts as done only when its variable holds exactly 2.
bool TutorialStepDone(int step) {
  return GetGameVariable(kVarTutorialStepFirst + step) == 2;
}

// Empty lists are skipped, so ClearKeyword never receives one.
void ClearKeywordList(CucGameRMS* store, const std::string& list) {
  if (!store || list.empty()) return;
  store->ClearKeyword(list);
}

// Compared case-insensitively; a minigame without data is never a slave, and slaves do not break
// the quick-find streak.
bool IsSlave(const hom::HOMMinigameBase* minigame) {
  return minigame->data && util::EqualsNoCase(minigame->data->Type, "ho_slave");
}

// The user value is this object's address, as passed in Listen.
CucPlayState* FromUser(uintptr_t user) {
  return reinterpret_cast<CucPlayState*>(user);
}

}  // namespace

// For each record: clears its save record, forgets the item states of its room and clears both
// keyword lists; follow walks NextGame.
void ResetMinigameChain(const std::string& name, bool follow) {
  CucGameRMS* store = CucGameRMS::Instance();
  // A chain that leads back to a record it passed would never end.
  std::set<const hom::MinigameInfo*> visited;
  const hom::MinigameInfo* record = hom::MinigameData::Instance().Find(name);
  // insert fails on a repeated record, so a chain A → B → A stops at the second A.
  while (record && visited.insert(record).second) {
    hom::HOMMinigameSaveRegistry::Instance().ClearRecord(record->Type, record->Name, false);
    if (!record->Room.empty()) hom::HOMItemStateStore::Current().ForgetRoom(record->Room);
    if (store) {
      ClearKeywordList(store, record->CompletedKeyword);
      ClearKeywordList(store, record->CompletionKeyword);
    }
    // Without follow, only the named record is reset.
    if (!follow || record->NextGame.empty()) break;
    record = hom::MinigameData::Instance().Find(record->NextGame);
  }
}

void BreakQuickFindStreak() {
  gameflow::GameFlowManager& flow = gameflow::GameFlowManager::Instance();
  // Acts only when the current state's name matches, compared case-insensitively.
  if (!util::EqualsNoCase(flow.GetCurrentStateName(), CucPlayState::kStateName)) return;
  if (auto* play = dynamic_cast<CucPlayState*>(flow.GetCurrentState())) play->ResetQuickFindStreak();
}

CucPlayState::CucPlayState(camera::AbstractCamera* camera) : CucGameState(camera, kPanelFile) {}

CucPlayState::~CucPlayState() {
  Unlisten();
}

CucPlayState* CucPlayState::Find() {
  return dynamic_cast<CucPlayState*>(gameflow::GameFlowManager::Instance().Find(kStateName));
}

void CucPlayState::Load(const std::string& name) {
  LoadGame(name);
}

// Empty when the game is unknown or has no room; otherwise the room's script fault.
std::string CucPlayState::RoomChangeFault(const std::string& name) {
  const CucGameInfo* game = CucGameData::Instance().Find(name);
  return game && !game->Room.empty() ? hom::RoomScriptFault(game->Room) : std::string();
}

bool CucPlayState::LoadGame(const std::string& name) {
  game_ = CucGameData::Instance().Find(name);
  // Flags are cleared before any check, so a failed load leaves no stale start or end pending.
  minigame_ = nullptr;
  startPending_ = false;
  endPending_ = false;
  gameOver_ = false;
  endKept_ = false;
  if (!game_) {
    VLOG(MSG_WARNING, "Could not load game data " << name << " !!!");
    return false;
  }
  if (game_->Room.empty()) {
    VLOG(MSG_WARNING, "Game data " << name << " contains empty room information!!!");
    return false;
  }
  hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
  if (room_) {
    // The member is cleared before the old room goes back to the pool.
    hom::HOMRoom* old = room_;
    room_ = nullptr;
    pool.Free(old);
  }
  room_ = pool.Allocate(this);
  if (!room_) return false;
  if (const hom::MinigameInfo* main = hom::MinigameData::Instance().Find(game_->Minigame)) {
    // The black list applies only when the minigame names no room or names this game's room, and
    // it is set before the room loads.
    if (!main->BlackList.empty() &&
        (main->Room.empty() || util::EqualsNoCase(main->Room, game_->Room))) {
      room_->SetExcludedItems(main->BlackList);
    }
  }
  // On failure the room stays allocated and nothing is pending.
  if (!room_->Load(game_->Room)) return false;
  CucSpecialItems::Instance().SetupForGame(game_);
  CucGameSummaryUI::Instance().ResetGame(game_, resumed_);
  // A start is pending only when the game names a main minigame.
  startPending_ = !game_->Minigame.empty();
  endPending_ = false;
  // PrepareGame does nothing for a resumed game.
  PrepareGame();
  CucGameSummaryUI::Instance().ClearCounters();
  RememberGame();
  // Saves right after loading only at save level 1.
  if (hom::SaveLevel == 1) {
    if (GameRMS* rms = GameRMS::Instance()) rms->Save();
  }
  return true;
}

void CucPlayState::PrepareGame() {
  // A resumed game keeps its room state, keywords and minigame saves.
  if (resumed_ || !game_ || !room_) return;
  room_->Reset();
  if (CucGameRMS* store = CucGameRMS::Instance()) {
    for (hom::HOMItem* item : room_->Items.Items()) {
      const hom::ItemInfo* record = item ? item->GetRecord() : nullptr;
      if (!record) continue;
      // Each item's keywords are cleared, so finds made in an earlier play do not count.
      for (const std::string& keyword : record->ItemKeywords) ClearKeywordList(store, keyword);
    }
  }
  if (!game_->Minigame.empty()) ResetMinigameChain(game_->Minigame, true);
  // The main chain and each sub-game chain are reset in full.
  for (const std::string& sub : game_->SubGames) ResetMinigameChain(sub, true);
  CucGameRMS* store = CucGameRMS::Instance();
  hom::HOMInventory* inventory = hom::HOMInventory::Current();
  if (inventory) {
    std::vector<CucSpecialItemInfo*> specials;
    CucSpecialItemData::Instance().GetItemsForGame(specials, game_->Name, true);
    // Special items tied to this game are taken out of the current inventory.
    for (const CucSpecialItemInfo* special : specials) inventory->Remove(special->Name, true);
  }
  if (store) store->ClearFastShopperRecords();
}

void CucPlayState::RememberGame() {
  // A game left won is over: the next game stays the current one as its overlays close.
  if (!game_ || endKept_) return;
  if (hom::HOMProfile* profile = hom::HOMProfileData::Instance().GetCurrent()) {
    profile->SetCurrentRoom(game_->Name, true);
  }
}

std::string CucPlayState::GetMusicSetName() {
  return game_ ? game_->MusicSet : std::string();
}

void CucPlayState::OnFocusLost() {
  // A drag out of the bar ends whether or not the cover opens (it does not over a framework
  // popup).
  CucGameState::OnFocusLost();
  CucLoseFocusUI::Instance().Show();
}

bool CucPlayState::Enter() {
  CucGameState::Enter();
  CucGameUI::Instance().BeginGame();
  CucGameUI::Instance().SetClock(false, false, 0.0f);
  Listen();
  // Duration and remaining both get the window, but ResetQuickFindStreak then sets remaining to
  // -1, so the timer stays idle until the first correct find arms it.
  const float window = script::ScriptConstants::Lookup("QUICK_FIND_TIME", kDefaultQuickFindTime);
  quickFind_.duration = window;
  quickFind_.remaining = window;
  ResetQuickFindStreak();
  return true;
}

bool CucPlayState::Exit() {
  // Stops the clock, clears the level name and special items, banks money and drops listeners
  // before the base exit.
  CucGameUI::Instance().SetClock(false, false, 0.0f);
  CucGameUI::Instance().ShowLevelName(std::string());
  CucSpecialItems::Instance().Clear();
  CucGameSummaryUI::Instance().BankMoney();
  Unlisten();
  minigame_ = nullptr;
  CucGameState::Exit();
  return true;
}

void CucPlayState::Listen() {
  hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
  popups.opened.Register(this, &CucPlayState::OnOverlayOpened, this);
  popups.closing.Register(this, &CucPlayState::OnOverlayClosing, this);
  if (hom::HOMInventory* inventory = hom::HOMInventory::Current()) {
    // Remembered, so Unlisten can unregister from this same inventory.
    inventory_ = inventory;
    inventory->AddedEvent().Register(this, &CucPlayState::OnInventoryAdd, this);
    inventory->UsedEvent().Register(this, &CucPlayState::OnInventoryUsed, this);
  }
  hom::HOMOpenMinigames& open = hom::HOMOpenMinigames::Instance();
  // Key and user are both this object's address; Unlisten removes listeners by the same key.
  const auto key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(this));
  const auto user = reinterpret_cast<uintptr_t>(this);
  open.onOpened.AddListener(key, &CucPlayState::OnMinigameOpened, user);
  open.onCompleted.AddListener(key, &CucPlayState::OnMinigameCompleted, user);
  open.onNextGame.AddListener(key, &CucPlayState::OnNextMinigame, user);
  open.onClosed.AddListener(key, &CucPlayState::OnMinigameClosed, user);
  open.onResumed.RegisterItem(key, &CucPlayState::OnMinigameResumed, user);
  open.onItemCorrect.RegisterItem(key, &CucPlayState::OnItemCorrect, user);
  open.onItemWrong.RegisterItem(key, &CucPlayState::OnItemWrong, user);
}

void CucPlayState::Unlisten() {
  hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
  popups.opened.Unregister(this);
  popups.closing.Unregister(this);
  // When another inventory has become current since Listen, the old one is left untouched.
  if (inventory_ && inventory_ == hom::HOMInventory::Current()) {
    auto* inventory = static_cast<hom::HOMInventory*>(inventory_);
    inventory->AddedEvent().Unregister(this);
    inventory->UsedEvent().Unregister(this);
  }
  inventory_ = nullptr;
  hom::HOMOpenMinigames& open = hom::HOMOpenMinigames::Instance();
  const auto key = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(this));
  for (hom::HOMMinigameEvent* event :
       {&open.onOpened, &open.onCompleted, &open.onNextGame, &open.onClosed, &open.onResumed,
        &open.onItemCorrect, &open.onItemWrong}) {
    event->RemoveListener(key);
  }
}

void CucPlayState::ResetQuickFindStreak() {
  // -1 marks the timer idle; counters are zeroed only for achievements not yet earned.
  quickFind_.remaining = -1.0f;
  Achievements* achievements = AppAchievements();
  if (!achievements) return;
  for (const auto& pair : kShopperAchievements) {
    if (!achievements->HasAchievement(pair[0], 1)) achievements->SetCounter(pair[1], 0);
  }
}

bool CucPlayState::Update(float dt) {
  // Before the framework's frame, which would carry the change out ahead of the game hook.
  if (endPending_) DropRoomChangeOfEndedGame();
  CucGameState::Update(dt);
  CucGameUI& ui = CucGameUI::Instance();
  ui.UpdateHintButton(dt);
  // The timer counts down only while the clock runs and level time is not held. With a 5-second
  // window, no find for 5 seconds takes remaining below zero and resets the streak.
  if (quickFind_.remaining >= 0.0f && ui.IsClockRunning() && !ui.IsLevelTimeHeld()) {
    quickFind_.remaining -= dt;
    if (quickFind_.remaining < 0.0f) ResetQuickFindStreak();
  }
  return true;
}

void CucPlayState::OnUpdate(float, bool) {
  if (startPending_) {
    // The screen fades in first: a start dialog opened under the fade never shows.
    if (!gameflow::GameFlowManager::Instance().GetTransitions().IsRunning()) OpenMainMinigame();
  } else if (endPending_) {
    EndGame();
  }
  // Before its main minigame opens and once it is over, the game's room takes no clicks: a
  // sub-search's hatch or a close-up's crate has no search to belong to then.
  if ((startPending_ || gameOver_) && inputLock_ < kLockBusy) inputLock_ = kLockBusy;
}

void CucPlayState::OpenMainMinigame() {
  startPending_ = false;
  minigame_ = nullptr;
  if (!game_) return;
  // The save record is cleared only for a fresh play.
  if (!resumed_) {
    if (const hom::MinigameInfo* record = hom::MinigameData::Instance().Find(game_->Minigame)) {
      hom::HOMMinigameSaveRegistry::Instance().ClearRecord(record->Type, record->Name, false);
    }
  }
  auto* overlay = new hom::HOMMinigameOverlay(room_, false);
  if (overlay->OpenMinigame(game_->Minigame, false)) {
    hom::HOMPopupManager::Instance().AddOverlay(overlay, true, std::string(), std::string(),
                                                std::string());
    // Null when the overlay has no holder.
    minigame_ = overlay->holder ? overlay->holder->minigame : nullptr;
    // The level is played for this search; the game opens it, nothing in the room can again.
    if (minigame_) minigame_->leavable = false;
  } else {
    VLOG(MSG_WARNING,
         "Start minigame " << game_->Minigame << " failed -- Invalid minigame data!");
    // The overlay is deleted here only when it could not open the minigame.
    delete overlay;
  }
  // The level name shows even when the minigame failed to open.
  CucGameUI::Instance().ShowLevelName(game_->Name);
}

bool CucPlayState::IsGameWon() const {
  // Once the end has been flagged, the game stays won.
  if (gameOver_) return true;
  // The last find may still be flying to the list: the search is won, and it reports its
  // completion as the find lands.
  return minigame_ && minigame_->data && minigame_->data->NextGame.empty() &&
         minigame_->IsAllFound();
}

bool CucPlayState::KeepEndOfLeftGame() {
  // Returns false with no game, with an end already kept, or when the game is not won; once kept,
  // the end is never kept a second time.
  if (!game_ || endKept_ || !IsGameWon()) return false;
  endKept_ = true;
  // The end must not lead on from here: the change of screen it queued, or would queue while
  // the screen fades out, would take the player to the map over the pause's choice.
  endPending_ = false;
  resumed_ = false;
  DropRoomChangeOfEndedGame();
  // Clears any next state.
  SetNextState(std::string(), -1.0f, false);
  // The search's own end as its holder gives it once the end delay is over (its reward item,
  // its keywords): the level closes before then. A last find still flying is counted first.
  if (minigame_ && minigame_->holder && !minigame_->holder->closing) {
    // The last find is counted before the holder completes.
    if (!minigame_->won) minigame_->OnSolved();
    minigame_->holder->Complete(true, nullptr);
  }
  CucGameSummaryUI::Instance().GiveEndWithoutPopup(CucGameUI::Instance().GetClock());
  // Updates the profile as EndGame would, without changing screen; a last game with a completion
  // keyword sets the final flag.
  if (!game_->Next.empty()) {
    if (IsTutorialOn()) {
      for (int step = 5; step <= 8; ++step) CompleteTutorialStep(step);
    }
    if (hom::HOMProfile* profile = hom::HOMProfileData::Instance().GetCurrent()) {
      profile->SetCurrentRoom(game_->Next, false);
    }
  } else if (!game_->CompletedKeyword.empty()) {
    SetGameVariable(kVarFinalGameDone, 1);
  }
  VLOG(MSG_COMMENT, "Game " << game_->Name << " is left won: its end is kept for the next Play");
  return true;
}

bool CucPlayState::KeepEndAsProgramEnds() {
  // Acts only when the current state is a play state.
  auto* play =
      dynamic_cast<CucPlayState*>(gameflow::GameFlowManager::Instance().GetCurrentState());
  if (!play) return false;
  const bool kept = play->KeepEndOfLeftGame();
  // No exit of the screen comes before the last save.
  if (play->endKept_) CucGameSummaryUI::Instance().BankMoney();
  return kept;
}

void CucPlayState::EndGame() {
  // Queued changes are dropped on every attempt, even one deferred as busy.
  DropRoomChangeOfEndedGame();
  // Busy (an action or a transition still running): the end waits for a later frame rather
  // than being lost, which would leave the player in a game that is over.
  if (IsBusy()) return;
  endPending_ = false;
  resumed_ = false;
  if (!game_) return;
  // When a next game exists and the tutorial is on, steps 5 through 8 are completed.
  if (!game_->Next.empty()) {
    if (IsTutorialOn()) {
      for (int step = 5; step <= 8; ++step) CompleteTutorialStep(step);
    }
    // A next game in the same screen goes through RequestRoom when a room exists, otherwise
    // through SetNextRoom.
    if (!game_->ReturnToShop) {
      if (room_) {
        RequestRoom(game_->Next);
      } else {
        SetNextRoom(game_->Next, -1.0f, false);
      }
      return;
    }
    // A return to the shop first moves the profile to the next game, then plays a pending story,
    // or else opens the shop if the next game has a shop dialog, or else the map.
    if (hom::HOMProfile* profile = hom::HOMProfileData::Instance().GetCurrent()) {
      profile->SetCurrentRoom(game_->Next, false);
    }
    if (const CucStoryboardInfo* story = CucStoryboardData::Instance().GetNextPendingStory()) {
      GoToCutsceneState(story->Name, this);
      return;
    }
    const CucGameInfo* next = CucGameData::Instance().Find(game_->Next);
    if (next && !next->ShopDialog.empty()) {
      GoToShopState(std::string(), this);
    } else {
      GoToGameMapState(std::string(), this);
    }
    return;
  }
  // The last game goes to the map unless it has a completion keyword; with one, it sets the final
  // flag and plays the last story, or else the credits.
  if (game_->CompletedKeyword.empty()) {
    GoToGameMapState(std::string(), this);
    return;
  }
  SetGameVariable(kVarFinalGameDone, 1);
  if (const CucStoryboardInfo* last = CucStoryboardData::Instance().GetLastStory()) {
    GoToCutsceneState(last->Name, this);
  } else {
    gameflow::GameFlowManager::Instance().TransitionTo("fade", "credits", std::string(),
                                                       gameflow::TransitionCallback());
  }
}

// Every room change asked for by name is refused and only logged.
void CucPlayState::TakeRoomAction(const std::string& name) {
  // A door or a general hint of the room asks for a room by name; on this screen that name
  // is a game's, so the change would replay the running game or swap it for another in the
  // middle. A game gives way only at its end, or to the map, the shop and the level list.
  VLOG(MSG_COMMENT, "Game " << (game_ ? game_->Name : std::string())
                            << " is played: its room's change to " << name << " is not made");
}

void CucPlayState::DropRoomChangeOfEndedGame() {
  // A change asked for while the game ran waits under the game's overlays until the last one
  // closes; made then, it would replay this game or jump to another in place of the end.
  // One whose transition already runs is left to finish.
  const std::string queued = transitionStarted_ ? std::string() : nextRoomName_;
  if (roomRequest_.empty() && queued.empty()) return;
  VLOG(MSG_COMMENT, "Game " << (game_ ? game_->Name : std::string()) << " is over: its room's "
                            << "change to " << (queued.empty() ? roomRequest_ : queued)
                            << " is not made");
  roomRequest_.clear();
  if (!transitionStarted_) nextRoomName_.clear();
}

void CucPlayState::OnKeyDown(const input::KeyRecord& key) {
  // While the console is open, keys reach neither the base class nor the cheats.
  if (console::Console::Instance().open) return;
  CucGameState::OnKeyDown(key);
  hom::HOMSysOpt* options = hom::HOMSysOpt::Instance();
  const bool developer = options && options->IsDeveloperMode();
  // Code 72 in developer mode opens the "testgame" minigame without Control, and runs the room's
  // TEST_CHEAT actions with it.
  if (key.code == 72 && developer) {
    if (!input::KeyboardDevice::Instance().IsKeyDown(VK_CONTROL)) {
      auto* overlay = new hom::HOMMinigameOverlay(room_, false);
      if (overlay->OpenMinigame("testgame", false)) {
        hom::HOMPopupManager::Instance().AddOverlay(overlay, true, std::string(), std::string(),
                                                    std::string());
      } else {
        delete overlay;
      }
    } else if (room_) {
      room_->RunActions("TEST_CHEAT", false, std::string());
    }
  }
  // The level cheat screen opens only while no change runs and the room is not being edited.
  if (!IsChanging() && !(room_ && room_->IsEditing())) {
    if (key.code == 82 && developer && room_) {
      CucLevelCheatUI::Instance().Show(room_);
    }
  }
}

// --- listeners --------------------------------------------------------------------------------

namespace {

bool IsMinigameOverlay(hom::HOMOverlay* overlay) {
  auto* holderOverlay = dynamic_cast<hom::HOMMinigameOverlay*>(overlay);
  // The dynamic type and the type field must agree, and the holder must carry a minigame.
  return overlay && overlay->type == hom::HOMOverlay::kMinigame && holderOverlay &&
         holderOverlay->holder && holderOverlay->holder->minigame;
}

}  // namespace

void CucPlayState::OnOverlayOpened(hom::HOMOverlay* overlay, void* user) {
  auto* self = static_cast<CucPlayState*>(user);
  // Each minigame overlay that opens records this game as the profile's current room.
  if (self && IsMinigameOverlay(overlay)) self->RememberGame();
}

void CucPlayState::OnOverlayClosing(hom::HOMOverlay* overlay, void* user) {
  auto* self = static_cast<CucPlayState*>(user);
  // Closing records the game only when not busy.
  if (self && !self->IsBusy() && IsMinigameOverlay(overlay)) self->RememberGame();
}

void CucPlayState::OnInventoryAdd(const hom::ItemRecordView* record, void* user) {
  auto* self = static_cast<CucPlayState*>(user);
  if (!self || !record) return;
  // The gangway item is matched case-insensitively and completes step 7 while it is still open.
  if (!TutorialStepDone(7) && util::EqualsNoCase(record->GetName(), "rmm001_gangway001")) {
    CompleteTutorialStep(7);
  }
  // Items of the main minigame are set up again after every addition.
  if (self->minigame_) self->minigame_->SetupItems();
}

void CucPlayState::OnInventoryUsed(const hom::ItemRecordView*, void* user) {
  auto* self = static_cast<CucPlayState*>(user);
  // Once step 8 is done, a use does nothing here, including no item refresh.
  if (!self || TutorialStepDone(8)) return;
  CompleteTutorialStep(8);
  if (self->minigame_) self->minigame_->SetupItems();
}

void CucPlayState::OnMinigameOpened(void* first, uint64_t, uintptr_t user) {
  CucPlayState* self = FromUser(user);
  auto* minigame = static_cast<hom::HOMMinigameBase*>(first);
  if (!self || !minigame) return;
  if (!minigame->data) {
    ProgrammerAssert();
    return;
  }
  // Any non-slave minigame other than the main one breaks the streak as it opens.
  if (minigame != self->minigame_ && !IsSlave(minigame)) self->ResetQuickFindStreak();
  if (minigame != self->minigame_ || !self->game_) return;
  float seconds = 0.0f;
  // A resumed game starts its clock from the saved seconds; a fresh one opens its start dialog
  // with the clock at 0.
  if (self->resumed_) {
    seconds = static_cast<float>(GetGameVariable(kVarPlayClock));
  } else if (!self->game_->StartDialog.empty()) {
    OpenCucDialog(self->room_, self->game_->StartDialog);
  }
  CucGameUI::Instance().SetClock(true, true, seconds);
}

void CucPlayState::OnMinigameCompleted(void* first, uint64_t, uintptr_t user) {
  CucPlayState* self = FromUser(user);
  auto* minigame = static_cast<hom::HOMMinigameBase*>(first);
  if (!self || !minigame) return;
  if (!minigame->data) {
    ProgrammerAssert();
    return;
  }
  if (!IsSlave(minigame)) self->ResetQuickFindStreak();
  // The end is flagged only for the main minigame, when it is the last of its chain and no end has
  // been kept.
  if (minigame == self->minigame_ && minigame->data->NextGame.empty() && !self->endKept_) {
    self->endPending_ = true;
    self->gameOver_ = true;
  }
}

void CucPlayState::OnNextMinigame(void*, uint64_t, uintptr_t user) {
  if (CucPlayState* self = FromUser(user)) self->ResetQuickFindStreak();
}

void CucPlayState::OnMinigameClosed(void* first, uint64_t, uintptr_t user) {
  // The minigame object goes with its overlay; no pointer to it may stay.
  CucPlayState* self = FromUser(user);
  // Only the main minigame's pointer is cleared; other closings are ignored.
  if (self && first && first == self->minigame_) self->minigame_ = nullptr;
}

void CucPlayState::OnMinigameResumed(void* first, void* second, uint64_t, uintptr_t user) {
  CucPlayState* self = FromUser(user);
  auto* resumed = static_cast<hom::HOMMinigameBase*>(first);
  auto* closed = static_cast<hom::HOMMinigameBase*>(second);
  if (!self || !resumed) return;
  if (!resumed->data) {
    ProgrammerAssert();
    return;
  }
  if (resumed != self->minigame_ && !IsSlave(resumed)) self->ResetQuickFindStreak();
  // A solved minigame that closes runs its completions for the resumed one; otherwise, returning
  // to the main minigame cancels them.
  if (closed && closed->solved) {
    CucSpecialItems::Instance().RunCompletions(resumed);
    return;
  }
  if (resumed == self->minigame_) CucSpecialItems::Instance().CancelCompletions();
}

void CucPlayState::OnItemCorrect(void* first, void* second, uint64_t, uintptr_t user) {
  CucPlayState* self = FromUser(user);
  auto* minigame = static_cast<hom::HOMMinigameBase*>(first);
  if (self && minigame) self->HandleItemCorrect(minigame, static_cast<hom::HOMItem*>(second));
}

void CucPlayState::OnItemWrong(void* first, void* second, uint64_t, uintptr_t user) {
  CucPlayState* self = FromUser(user);
  auto* minigame = static_cast<hom::HOMMinigameBase*>(first);
  if (self && minigame) self->HandleItemWrong(minigame, static_cast<hom::HOMItem*>(second));
}

void CucPlayState::HandleItemCorrect(hom::HOMMinigameBase* minigame, hom::HOMItem* item) {
  if (!minigame->data) {
    ProgrammerAssert();
    return;
  }
  // A find is quick only while the timer is armed and has run for some time, and only in
  // hidden-object or collection minigames. With a duration of 5 and 3 remaining, 2 seconds have
  // passed and the find counts; an idle timer at -1 only gets armed.
  const bool quick = quickFind_.remaining >= 0.0f &&
                     quickFind_.duration - quickFind_.remaining > 0.0f &&
                     (minigame->familyCode == hom::kFamilyHiddenObject ||
                      minigame->familyCode == hom::kFamilyCollection);
  if (quick) {
    const float bonus = script::ScriptConstants::Lookup("QUICK_TIME_BONUS", kDefaultQuickTimeBonus);
    // Truncated toward zero, so a bonus of 2.9 pays 2.
    const auto whole = static_cast<int32_t>(std::trunc(bonus));
    AddMoney(whole);
    CucGameSummaryUI::Instance().AddEarnings(CucGameSummaryUI::kQuickFind,
                                             static_cast<float>(whole));
    // Without a room this returns after paying and before rearming the timer.
    if (!minigame->room) {
      ProgrammerAssert();
      return;
    }
    if (item) {
      hom::HOMEffectFactory::Instance().Create("quickfind", item->GetPosition(true),
                                               item->GetSize(), true, -1, nullptr);
    }
    if (Achievements* achievements = AppAchievements()) {
      for (const auto& pair : kShopperAchievements) {
        if (!achievements->HasAchievement(pair[0], 1)) achievements->IncCounter(pair[1]);
      }
    }
  }
  // Every find that gets this far rearms the full window.
  quickFind_.remaining = quickFind_.duration;
}

void CucPlayState::HandleItemWrong(hom::HOMMinigameBase* minigame, hom::HOMItem* item) {
  const hom::ItemInfo* record = item ? item->GetRecord() : nullptr;
  // Items with pickup or use scripts are not wrong clicks and leave the streak intact.
  if (record && (!record->OnPickup.empty() || !record->OnUse.empty())) return;
  ResetQuickFindStreak();
  // The effect shows at the cursor, only in hidden-object minigames that have a room.
  if (minigame->familyCode == hom::kFamilyHiddenObject && minigame->room) {
    const Vec2 mouse = input::MouseDevice::Instance().position;
    minigame->room->CreateEffectAt("wrongclickfx", mouse, Vec2(0.0f, 0.0f), -1, nullptr, item);
  }
}
