#include "hom/state/hom_game_state.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/window_handler.h"
#include "shell/game_app.h"
#include "gameflow/achievements.h"
#include "background/bg_scene.h"
#include "core/directory.h"
#include "core/log.h"
#include "core/random_gen.h"
#include "core/string_util.h"
#include "editor/part_grid_editor.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/game_transition.h"
#include "gameflow/popup_manager.h"
#include "gameflow/transition_manager.h"
#include "graphics/graphics.h"
#include "graphics/quad_builder.h"
#include "hom/room/hom_actions_navigation.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_game_rms.h"
#include "hom/room/hom_layout.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/room/hom_story_player.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom/data/hom_data_effects.h"
#include "hom/data/hom_data_hints.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_asset_list.h"
#include "hom/room/hom_blocking_effects.h"
#include "hom/room/hom_dialog.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_held_item.h"
#include "hom/room/hom_reward_popup.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_cache.h"
#include "hom/room/hom_room_pool.h"
#include "hom/state/hom_room_transition.h"
#include "hom/state/hom_console_commands.h"
#include "hom/state/hom_state_links.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_minigame_holder.h"
#include "hom/minigame/hom_minigame_ho_ui.h"
#include "hom/minigame/hom_minigame_overlay.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/room/hom_story_overlay.h"
#include "hom/story/hom_chapters.h"
#include "hom/story/hom_goal_tracker.h"
#include "hom/story/hom_journal_popup.h"
#include "hom/story/hom_touch_scroll.h"
#include "hom/story/hom_tutorial.h"
#include "hom/story/hom_tutorial_message_overlay.h"
#include "particles/vfx_grid_set.h"
#include "platform/win32/message_box.h"
#include "platform/win32/messages.h"
#include "ui/console.h"
#include "ui/debug_menu.h"
#include "ui/keyboard_device.h"
#include "ui/ui_manager.h"

namespace hom {

namespace {

HOMGameState*& CurrentGameStateSlot() {
  static HOMGameState* state = nullptr;
  return state;
}

constexpr int32_t kDebugMenuFps = 9996;
constexpr int32_t kDebugMenuRendering = 9997;
constexpr int32_t kDebugMenuLog = 9998;
constexpr const char* kDebugMenuGroup = "System";
constexpr const char* kDebugMenuFpsLabel = "Toggle FPS";
constexpr const char* kDebugMenuRenderingLabel = "Toggle Debug Rendering";
constexpr const char* kDebugMenuLogLabel = "Output Log";
constexpr int32_t kDebugMenuAssetCheck = 9994;
constexpr int32_t kDebugMenuAssetLog = 9995;
constexpr const char* kDebugMenuAssetCheckLabel = "Asset Check";
constexpr const char* kDebugMenuAssetLogLabel = "Asset List To Log";
constexpr uint32_t kGridEditorKey = 'T';
constexpr size_t kDumpWidth = 80;
constexpr uint32_t kSafeFrameColour = 0xC80000FF;

const char* const kSaveLevelNames[] = {"default",
                                       "per main room load",
                                       "per room load",
                                       "minigame completion mode",
                                       "per inventory mode",
                                       "paranoid mode"};

HOMSysOpt* StateOptions() {
  return HOMSysOpt::Instance();
}

bool StateDeveloperMode() {
  HOMSysOpt* options = StateOptions();
  return options && options->IsDeveloperMode();
}

bool StateDebugMenuEnabled() {
  HOMSysOpt* options = StateOptions();
  return options && options->IsDebugMenuEnabled();
}

bool StateUsesTouchScroll() {
  HOMSysOpt* options = StateOptions();
  return options && options->UseTouchScroll() && GetTouchScroll() != nullptr;
}

// Touch scrolling starts over; clearFlag also drops the game's own flag.
void ResetStateTouchScroll(bool clearFlag) {
  HOMTouchScroll* scroll = GetTouchScroll();
  if (!scroll) return;
  scroll->Reset();
  if (clearFlag) scroll->gameFlag = false;
}

std::string DumpBoxLine(const std::string& text) {
  std::string line = text;
  if (line.size() < kDumpWidth - 1) line.append(kDumpWidth - 1 - line.size(), ' ');
  line += '+';
  return line;
}

void LogDumpBox(const char* text) {
  const std::string border(kDumpWidth, '+');
  VLOG(MSG_COMMENT, border);
  VLOG(MSG_COMMENT, DumpBoxLine(text));
  VLOG(MSG_COMMENT, border);
}

void ToggleFpsItem(uintptr_t state, uintptr_t) {
  auto* s = reinterpret_cast<HOMGameState*>(state);
  s->showFrameRate = !s->showFrameRate;
}

void ToggleDebugRenderingItem(uintptr_t state, uintptr_t) {
  reinterpret_cast<HOMGameState*>(state)->ToggleDebugRendering();
}

// The asset check collects the rooms loaded from now on.
void AssetCheckItem(uintptr_t, uintptr_t) {
  AssetCheckSwitch() = !AssetCheckSwitch();
}

std::string AssetCheckValue(const dd::DebugMenu::Item&, uintptr_t) {
  return AssetCheckSwitch() ? "on" : "off";
}

void AssetLogItem(uintptr_t, uintptr_t) {
  HOMAssetList::Instance().WriteToLog();
}

void OutputLogItem(uintptr_t state, uintptr_t) {
  reinterpret_cast<HOMGameState*>(state)->DebugDump();
}

void StateTakeCursorZero() {
  HOMCursorManager::Instance().SetCursor(0, true, true);
}

// Four thin bars around the rectangle.
void DrawSafeFrameBox(const Vec2& topLeft, const Vec2& bottomRight, uint32_t colour) {
  Graphics* g = Graphics::Instance();
  if (!g) return;
  const float t = 0.002f;
  const Vec2 size = bottomRight - topLeft;
  ScreenVertex quads[24];
  const Vec2 uv1(0.0f, 0.0f);
  const Vec2 uv2(1.0f, 1.0f);
  BuildQuad(topLeft, Vec2(size.x, t), uv1, uv2, colour, quads);
  BuildQuad(Vec2(topLeft.x, bottomRight.y - t), Vec2(size.x, t), uv1, uv2, colour, quads + 6);
  BuildQuad(topLeft, Vec2(t, size.y), uv1, uv2, colour, quads + 12);
  BuildQuad(Vec2(bottomRight.x - t, topLeft.y), Vec2(t, size.y), uv1, uv2, colour, quads + 18);
  g->SetTexture(0, nullptr);
  g->DrawArray(quads, 24, GPT_TRIANGLELIST);
}

}  // namespace

HOMGameState::HOMGameState(camera::AbstractCamera* camera, const std::string& panelFile,
                           const std::string& enterCommand, const std::string& exitCommand)
    : gameflow::UIState(camera, panelFile, enterCommand, exitCommand),
      gridSet_(std::make_unique<vfx::VFXGridSet>()) {}

HOMGameState::~HOMGameState() {
  if (CurrentGameStateSlot() == this) {
    CurrentGameStateSlot() = nullptr;
    if (HOMRoomPool::GetDefaultOwner() == this) HOMRoomPool::SetDefaultOwner(nullptr);
  }
  if (entered_) {
    HOMPopupManager& popups = HOMPopupManager::Instance();
    popups.CloseAll(false);
    // An overlay queued in the last frame before the program's end (a level's game opened
    // just as a SIGTERM came) holds a room of this state.
    popups.DeleteUnlisted();
  }
  // Called during destruction, so this runs the framework's own release.
  HOMGameState::ReleaseRoom();
  DeleteRoomTransitions();
  HOMRoomPool::Instance().CheckOwnerReleased(this, GetName());
}

HOMGameState* HOMGameState::Current() {
  return CurrentGameStateSlot();
}

void HOMGameState::ClearCurrent() {
  CurrentGameStateSlot() = nullptr;
}

Vec2 HOMGameState::ScreenToWorld(const Vec2& screenPos, Vec2 offset, float scale) {
  if (HOMGameState* state = Current()) {
    offset = offset + state->position;
    scale *= state->scale;
  }
  if (scale <= 0.0f) return screenPos;
  return Vec2(screenPos.x / scale + offset.x, screenPos.y / scale + offset.y);
}

void HOMGameState::DeleteRoomTransitions() {
  // The incoming part first: deleting the outgoing part would start it once more.
  roomTransitionIn_.reset();
  roomTransitionOut_.reset();
  transitionStarted_ = false;
}

void HOMGameState::HandToRegistry() {
  if (registerRoomNames && StateDeveloperMode() && room_) {
    HOMRoomAssets::Instance().CollectAll(room_);
  }
}

bool HOMGameState::Enter() {
  CurrentGameStateSlot() = this;
  HOMRoomPool::SetDefaultOwner(this);
  entered_ = true;
  journalPopup_ = GetJournalPopup() != nullptr;
  inputLock_ = kLockEntered;
  pressTakenByUI_ = false;
  nextStateName_.clear();
  playTime_ = 0.0f;
  delete editedLayout_;
  editedLayout_ = nullptr;
  gridEditor_.reset();
  DeleteRoomTransitions();
  if (!nextRoomName_.empty()) {
    const std::string name = nextRoomName_;
    nextRoomName_.clear();
    changeDelay_ = -1.0f;
    Load(name);
    HandToRegistry();
  } else if (room_) {
    room_->StartAmbience(true);
  }
  if (HOMGoalTracker* goals = GetGoalTracker()) goals->Refresh();
  StartMusic(true);
  HOMRoomPool::Instance().ResetHoverFlags(this);
  HOMBlockingEffects::Instance().Clear(true);
  if (StateDebugMenuEnabled()) BuildDebugMenu();
  if (StateUsesTouchScroll()) ResetStateTouchScroll(true);
  StateTakeCursorZero();
  return gameflow::UIState::Enter();
}

bool HOMGameState::Exit() {
  if (CurrentGameStateSlot() == this) {
    CurrentGameStateSlot() = nullptr;
    if (HOMRoomPool::GetDefaultOwner() == this) HOMRoomPool::SetDefaultOwner(nullptr);
  }
  if (StateDebugMenuEnabled()) RemoveDebugMenuItems();
  if (StateUsesTouchScroll()) ResetStateTouchScroll(false);
  // An Escape held for a popup of this visit is not the next visit's.
  heldEscapeFor_ = nullptr;
  // No popup yet: nothing is pending.
  if (RewardPopup* rewards = RewardPopup::Existing()) rewards->GrantPending();
  if (room_) room_->Deactivate();
  HOMTransitionManager::CancelFor(nullptr, nullptr);
  HOMPopupManager::Instance().CloseAll(false);
  if (HOMMouseItem* held = HOMMouseItem::Existing()) {
    held->Release(false, 0);
    held->ClearReturning();
  }
  if (HOMStoryPlayer::Existing()) HOMStoryPlayer::ResetInstance();
  HOMGameRMS* rms = HOMGameRMS::Instance();
  if (SaveLevel >= 1 && rms) rms->Save();
  if (exitMode != 2) HOMAudioManager::Instance().Reset(true);
  inputLock_ = kLockExited;
  pressTakenByUI_ = false;
  nextStateName_.clear();
  nextRoomName_.clear();
  roomRequest_.clear();
  changeDelay_ = -1.0f;
  math::Scrolling::Reset();
  exitMode = 0;
  if (rms) rms->DiscardKeywords(0, true);
  StateTakeCursorZero();
  HOMBlockingEffects::Instance().Clear(true);
  return gameflow::UIState::Exit();
}

void HOMGameState::Reload() {
  HOMRoomPool::Instance().RefreshLocalizedLayers(this);
}

void HOMGameState::ReleaseRoom() {
  HOMTransitionManager::CancelFor(nullptr, nullptr);
  if (room_) {
    HOMRoom* room = room_;
    room_ = nullptr;
    HOMRoomPool::Instance().Free(room);
  }
  delete editedLayout_;
  editedLayout_ = nullptr;
  gridEditor_.reset();
  tutorial_.reset();
}

bool HOMGameState::EditorOpen() const {
  return editedLayout_ != nullptr || gridEditor_ != nullptr;
}

bool HOMGameState::Blocked(bool mouse) const {
  return HOMCursorManager::Instance().GetBusy(mouse ? kMouseBlockCounter : kKeyBlockCounter) > 0;
}

void HOMGameState::SetNextRoom(const std::string& name, float delay, bool closeOverlays) {
  nextRoomName_ = name;
  changeDelay_ = delay;
  if (closeOverlays) HOMPopupManager::Instance().CloseAll(true);
}

void HOMGameState::SetNextState(const std::string& name, float delay, bool closeOverlays) {
  nextStateName_ = name;
  changeDelay_ = delay;
  if (closeOverlays) HOMPopupManager::Instance().CloseAll(true);
}

bool HOMGameState::IsBusy() const {
  return roomTransitionOut_ || roomTransitionIn_ || !nextStateName_.empty() ||
         !nextRoomName_.empty() || !roomRequest_.empty();
}

void HOMGameState::AddPlayTime(float dt) {
  if (!gameflow::GameFlowManager::Instance().IsPaused()) playTime_ += dt;
}

bool HOMGameState::UpdateInTransition(float dt) {
  const bool before = inScreenTransition_;
  inScreenTransition_ = true;
  const bool result = Update(dt);
  inScreenTransition_ = before;
  return result;
}

bool HOMGameState::Update(float dt) {
  ReleaseHeldEscape();
  EndBarDragUnderPopup();
  HOMRoomPool& pool = HOMRoomPool::Instance();
  HOMPopupManager& popups = HOMPopupManager::Instance();
  pool.ResetHoverFlags(this);
  // The debug view reaches the rooms' own debug texts (a lock's dial state).
  for (const HOMRoomPool::Entry& entry : pool.GetEntries()) {
    if (entry.room) entry.room->Debug = debugRendering_;
  }
  if (StateUsesTouchScroll()) {
    HOMTouchScroll* scroll = GetTouchScroll();
    scroll->Update(dt);
    if (scroll->zoom > 0.0f) scale = scroll->zoom;
    position = scroll->position;
  }

  // Steps 3 to 9; a carried-out change returns at once, every other frame reaches the tail.
  bool tail = true;
  if (editedLayout_) {
    if (editor::EditorMain* layoutEditor = editedLayout_->GetEditor()) {
      layoutEditor->Tick(dt);
    } else {
      // The editor was closed: its layout's preview items leave the room with it.
      editedLayout_->ClearLayeredItems();
      delete editedLayout_;
      editedLayout_ = nullptr;
    }
    SetRoomTransitionFlag(false);
    inputLock_ = kLockBusy;
  } else if (gridEditor_) {
    gridSet_->Update(dt);
    gridEditor_->Tick(dt);
  } else {
    AddPlayTime(dt);
    bool paused = false;
    if (tutorial_) {
      tutorial_->Tick(dt);
      if (tutorial_->IsStopped()) {
        OnTutorialFinished();
        tutorial_.reset();
      } else if (tutorial_->IsGamePaused()) {
        if (inputLock_ < kLockTutorialPause) inputLock_ = kLockTutorialPause;
        paused = true;
      } else if (tutorial_->IsNavigationBlocked()) {
        nextRoomName_.clear();
        if (!nextStateName_.empty() && IsNavigation(nextStateName_)) nextStateName_.clear();
        roomRequest_.clear();
      }
    }
    if (!paused) {
      if (TicksAchievements() && g_app && g_app->GetAchievements()) {
        g_app->GetAchievements()->Update(dt);
      }
      HOMTransitionManager::Update(dt);
      if (HOMMouseItem* held = HOMMouseItem::Existing()) held->Update(dt);
      // A bar entry pressed under a search or a close-up follows the pointer out of the bar.
      if (room_ && popups.IsPausing()) room_->UpdateBarDrag();
      popups.Update(dt);
      // A reward that waited for another popup comes once that one has gone.
      if (RewardPopup* rewards = RewardPopup::Existing()) rewards->ShowWaiting();
      overlaysShowRoom_ = popups.AllOverlaysShowRoom();
      if (popups.IsPausing()) {
        SetRoomTransitionFlag(popups.IsNoPopupOpen());
        inputLock_ = kLockBusy;
        if (!nextStateName_.empty()) popups.CloseAll(false);
      } else {
        SetRoomTransitionFlag(true);
        if (!nextStateName_.empty()) {
          inputLock_ = kLockBusy;
          changeDelay_ -= dt;
          if (changeDelay_ < 0.0f) {
            const std::string name = nextStateName_;
            nextStateName_.clear();
            popups.CloseAll(false);
            gameflow::GameFlowManager::Instance().TransitionTo(
                GetTransitionNameFor(name), name, std::string(), gameflow::TransitionCallback());
            return true;
          }
        } else {
          tail = UpdateRoomChange(dt);
          if (!tail) return true;
        }
      }
    }
  }

  // The common tail.
  pool.UpdateIdleRooms(this);
  if (RunsBlockingEffects()) HOMBlockingEffects::Instance().Update(dt);
  if (roomTransitionOut_) {
    roomTransitionOut_->Tick(dt);
    if (roomTransitionOut_->IsFinished()) roomTransitionOut_.reset();
  } else if (roomTransitionIn_) {
    roomTransitionIn_->Tick(dt);
    if (roomTransitionIn_->IsFinished()) {
      roomTransitionIn_.reset();
      if (room_) room_->OnTransitionEnd();
    }
  }
  HOMEffectFactory::Instance().Update(dt);
  HOMCursorManager::Instance().Update(false);
  HOMAudioManager::Instance().Update(dt);
  return gameflow::UIState::Update(dt);
}

std::string HOMGameState::RoomChangeFault(const std::string& name) {
  return RoomScriptFault(name);
}

void HOMGameState::ReportRoomNotLoaded(const std::string& name, const std::string& file) {
  const std::string text = "The room " + name + " (" + file + ") could not be loaded.";
  VLOG(MSG_ERROR, text << " The player stays in " << (room_ ? room_->Name : std::string()));
  WindowHandler* window = WindowHandler::Instance();
  const std::string caption = window && !window->GetTitle().empty() ? window->GetTitle()
                                                                      : std::string("Error");
  MessageBoxA(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONERROR);
}

bool HOMGameState::UpdateRoomChange(float dt) {
  if (nextRoomName_.empty() && !roomRequest_.empty()) {
    nextRoomName_ = roomRequest_;
    changeDelay_ = -1.0f;
    roomRequest_.clear();
  }
  // A room the player is in is not left for one that cannot load (a black screen).
  if (!nextRoomName_.empty() && !roomTransitionOut_ && changeDelay_ <= 0.0f &&
      !transitionStarted_ && !roomTransitionIn_ && room_ && room_->Info) {
    const std::string fault = RoomChangeFault(nextRoomName_);
    if (!fault.empty()) {
      ReportRoomNotLoaded(nextRoomName_, fault);
      nextRoomName_.clear();
    }
  }
  if (!nextRoomName_.empty() && !roomTransitionOut_) {
    inputLock_ = kLockBusy;
    if (changeDelay_ > 0.0f) {
      changeDelay_ -= dt;
      return true;
    }
    if (!roomTransitionIn_ && !transitionStarted_ && room_ && room_->Info) {
      StartRoomTransition(room_->Info, nextRoomName_);
      return true;
    }
    const std::string name = nextRoomName_;
    nextRoomName_.clear();
    transitionStarted_ = false;
    if (room_) room_->Deactivate();
    HOMPopupManager::Instance().CloseAll(false);
    HOMAudioManager::Instance().Reset(false);
    if (HOMGameRMS* rms = HOMGameRMS::Instance()) rms->DiscardKeywords(0, true);
    Load(name);
    HandToRegistry();
    StartMusic(false);
    StateTakeCursorZero();
    return false;
  }
  // No change waits (or its out-half still runs): a change queued later gets its own.
  if (nextRoomName_.empty()) transitionStarted_ = false;
  UpdateScrolling(dt);
  if (!roomTransitionOut_ && !roomTransitionIn_) {
    inputLock_ = 0;
    if (room_) room_->Update(dt);
    OnUpdate(dt, false);
  } else {
    inputLock_ = kLockBusy;
    if (!roomTransitionOut_ && room_) {
      room_->Update(roomTransitionIn_->KeepsStateUpdating() ? dt : 0.0f);
    }
  }
  return true;
}

void HOMGameState::StartRoomTransition(const RoomInfo* fromRecord, const std::string& toName) {
  const std::string fromName = fromRecord ? fromRecord->Name : std::string();
  const TransitionInfo* record = TransitionData::Instance().Find(fromName + toName);
  bool made = false;
  if (record) {
    gameflow::GameTransition* out = nullptr;
    gameflow::GameTransition* in = nullptr;
    made = HOMRoomTransitionFactory::Instance().Create(record, fromName, toName, this, &out, &in);
    roomTransitionOut_.reset(made ? out : nullptr);
    roomTransitionIn_.reset(made ? in : nullptr);
    if (!made) {
      delete out;
      delete in;
    }
  }
  if (!made) {
    gameflow::GameFlowManager::Instance().GetTransitions().CreateTransition(
        "fade", &roomTransitionOut_, &roomTransitionIn_);
  }
  transitionStarted_ = true;
  if (room_) room_->OnTransitionStart();
}

void HOMGameState::StartMusic(bool entering) {
  const std::string set = GetMusicSetName();
  if (!set.empty()) {
    HOMAudioManager::Instance().PlaySet(set, false);
    return;
  }
  const std::string music = GetMusicName();
  if (music.empty()) return;
  HOMAudioManager::Instance().PlayMusic(music, entering ? std::string() : GetMusicIntroName());
}

void HOMGameState::DrawWithFlags(bool drawFront, bool drawUI) {
  const bool showRoom = overlaysShowRoom_;
  const bool transitions = roomTransitionsShown_;
  overlaysShowRoom_ = true;
  roomTransitionsShown_ = false;
  // The room knows it is drawn into a picture (a transition's snapshot), not on screen.
  HOMRoom* room = room_;
  if (room) room->DrawingSnapshot = true;
  gameflow::UIState::DrawWithFlags(drawFront, drawUI);
  if (room) room->DrawingSnapshot = false;
  overlaysShowRoom_ = showRoom;
  roomTransitionsShown_ = transitions;
}

void HOMGameState::WarmUp() {
  gameflow::UIState::WarmUp();
  RenderBelowUI();
  RenderAboveUI();
}

namespace {

// A popup panel is up (the pause menu, the settings, the help, the strategy guide): the
// overlays' top layer (a dialog's speaker) then stays below the panels like the room.
bool AnyPopupPanelShown() {
  if (!HOMPopupManager::Instance().IsNoPopupOpen()) return true;
  const gameflow::UIPopup* top = gameflow::UIPopupManager::Instance().GetTopPopup();
  return top && top->IsVisible();
}

}  // namespace

bool HOMGameState::RenderBelowUI() {
  if (editedLayout_) {
    editedLayout_->DrawEditedRoom(position, scale);
    return true;
  }
  if (gridEditor_) {
    gridEditor_->Render(position, scale);
    gridSet_->Render(position, scale);
    return true;
  }
  const bool covered =
      roomTransitionsShown_ && ((roomTransitionOut_ && !roomTransitionOut_->IsOverlay()) ||
                                (roomTransitionIn_ && !roomTransitionIn_->IsOverlay()));
  if (!covered) {
    if (overlaysShowRoom_ && room_) {
      room_->Draw(position, scale);
      // "Editing BG ..." while the room's background editor is open.
      room_->DrawEditorOverlay(position, scale);
    }
    HOMEffectFactory::Instance().RenderRoomLayer(position, scale);
    HOMPopupManager::Instance().RenderOverlays(position, scale);
    if (AnyPopupPanelShown()) {
      HOMPopupManager::Instance().RenderTop(position, scale);
      // The effects that normally sparkle over the game's panels (a heart flying out of the
      // bar) stay under a popup panel, which is drawn with the user interface.
      HOMEffectFactory::Instance().RenderTopLayer(position, scale);
    }
    if (tutorial_) tutorial_->RenderBelowUI(position, scale);
  }
  if (roomTransitionsShown_) {
    if (roomTransitionOut_) {
      roomTransitionOut_->RenderExtra();
    } else if (roomTransitionIn_) {
      roomTransitionIn_->RenderExtra();
    }
  }
  return true;
}

bool HOMGameState::RenderAboveUI() {
  HOMPopupManager& popups = HOMPopupManager::Instance();
  if (editedLayout_) {
    editedLayout_->Draw(position, scale);
    return true;
  }
  if (gridEditor_) {
    gridSet_->DebugRender(position, scale);
    return true;
  }
  HOMJournalPopup* journal = journalPopup_ ? GetJournalPopup() : nullptr;
  if (journal) journal->RenderLayer(0, position, scale);
  if (room_ && debugRendering_ && popups.GetOverlays().empty()) room_->DrawDebug(position, scale);
  HOMTransitionManager::Render(position, scale);
  const bool popupShown = AnyPopupPanelShown();
  if (!popupShown) popups.RenderTop(position, scale);
  if (debugRendering_) popups.RenderDebug(position, scale);
  if (journal) journal->RenderLayer(1, position, scale);
  if (tutorial_) tutorial_->RenderAboveUI(position, scale);
  const bool blocking = RunsBlockingEffects() && HOMBlockingEffects::Instance().IsRunning();
  if (popups.IsNoPopupOpen() && !blocking) {
    if (HOMMouseItem* held = HOMMouseItem::Existing()) held->Render(position, scale);
  }
  if (!popupShown) HOMEffectFactory::Instance().RenderTopLayer(position, scale);
  if (StateDebugMenuEnabled()) dd::DebugMenu::Instance().Render();
  if (ShowSafeFrame()) {
    DrawSafeFrameBox(Vec2(0.12500001f, 0.0f), Vec2(0.875f, 1.0f), kSafeFrameColour);
  }
  if (RunsBlockingEffects()) HOMBlockingEffects::Instance().Render();
  if (roomTransitionsShown_) {
    if (roomTransitionOut_) {
      roomTransitionOut_->Render();
    } else if (roomTransitionIn_) {
      roomTransitionIn_->Render();
    }
  }
  return true;
}

// --- Input ---------------------------------------------------------------------------------

bool HOMGameState::OfferRoom(const RoomInputEvent& event) {
  if (inputLock_ >= 1 || !room_) return false;
  // The room acts on releases, presses, held buttons, moves and wheel turns; held keys go
  // on to its background scene's editor.
  input::ButtonRecord button;
  button.button = event.button;
  button.changed = true;
  switch (event.kind) {
    case RoomInputEvent::kUp:
      room_->OnButtonRelease(button, event.position);
      return true;
    case RoomInputEvent::kUpOverUI:
      room_->OnButtonReleaseOverUI(button, event.position);
      return true;
    case RoomInputEvent::kDown:
      room_->OnButtonPress(button, event.position);
      return true;
    case RoomInputEvent::kDownOverUI:
      room_->OnButtonPressOverUI(button, event.position);
      return true;
    case RoomInputEvent::kHeld:
      room_->OnButtonHeld(button, event.position);
      return true;
    case RoomInputEvent::kMove:
      room_->OnPointerMove(event.from, event.position);
      return true;
    case RoomInputEvent::kWheel:
      room_->OnWheel(event.wheel, event.position);
      return true;
    case RoomInputEvent::kKeyHeld: {
      input::KeyRecord key;
      key.code = event.key;
      key.down = true;
      room_->OnKeyUp(key);
      return true;
    }
    default:
      return false;
  }
}

background::BGScene* HOMGameState::AcceptingReceiver() const {
  background::BGScene* receiver = HOMPopupManager::Instance().GetInputReceiver();
  return receiver && receiver->HasEditor() ? receiver : nullptr;
}

template <typename ToGrid, typename ToScene, typename ToReceiver>
bool HOMGameState::RouteToFront(ToGrid toGrid, ToScene toScene, ToReceiver toReceiver) {
  if (editedLayout_) {
    if (editor::EditorMain* layoutEditor = editedLayout_->GetEditor()) toGrid(*layoutEditor);
    return true;
  }
  if (gridEditor_) {
    toGrid(*gridEditor_);
    return true;
  }
  if (sceneTakesInput) {
    sceneTookLast_ = toScene(GetScene());
    return sceneTookLast_;
  }
  if (background::BGScene* receiver = AcceptingReceiver()) {
    toReceiver(*receiver);
    return true;
  }
  return false;
}

namespace {

// A panel over the whole screen is a backdrop (a popup's shade, a page), not a piece of the
// interface lying over the room: it keeps clicks from the room by its own flag, as the popup
// that shows it sets it.
bool CoversScreen(const ui::UIWidget& panel) {
  return panel.position.x <= 0.0f && panel.position.y <= 0.0f &&
         panel.position.x + panel.size.x >= 1.0f && panel.position.y + panel.size.y >= 1.0f;
}

// A shown panel over part of the screen draws over the room at the point: where one of its
// widgets shows a pixel that is not transparent, not where the room shows through.
bool IsPointOnDrawnPanel(const Vec2& at) {
  const ui::UIManager& interface = ui::UIManager::Instance();
  if (!interface.visible) return false;
  for (ui::UIWidget* panel : interface.GetPanels()) {
    if (panel && panel->IsShown() && !CoversScreen(*panel) && ui::CoversPoint(*panel, at)) {
      return true;
    }
  }
  return false;
}

// While an overlay has the room's input, the first overlay that takes input decides about a
// press, as it does about the release: a minigame's (a search over the room, a close-up, a
// board in a room of its own) passes its clicks to its room; a dialog or a popup keeps them.
// The minigame's holder when it passes them, else null.
HOMMinigameHolder* FrontMinigameHolder() {
  HOMPopupManager& popups = HOMPopupManager::Instance();
  if (popups.openPopupCount > 0 || !popups.GetPending().empty()) return nullptr;
  for (const HOMPopupManager::OverlayEntry& entry : popups.GetOverlays()) {
    HOMOverlay* overlay = entry.overlay;
    if (!overlay->opened || !overlay->visible || overlay->closed) continue;
    if (overlay->inTransition) return nullptr;
    auto* board = dynamic_cast<HOMMinigameOverlay*>(overlay);
    HOMMinigameHolder* holder = board ? board->holder : nullptr;
    if (!holder || !holder->room || !holder->minigame || holder->minigame->IsEditing()) {
      return nullptr;
    }
    if ((holder->ui && holder->ui->IsBusy()) || holder->room->IsBusy(true)) return nullptr;
    return holder;
  }
  return nullptr;
}

// The puzzle items of the front minigame's room hear the press.
void OfferPressToOverlayRoom(const Vec2& at) {
  if (HOMMinigameHolder* holder = FrontMinigameHolder()) holder->room->OfferPressToPuzzles(at);
}

}  // namespace

void HOMGameState::OnButtonDown(const input::ButtonRecord& button, const Vec2& at) {
  // A press on a panel drawn over the room (a list, a sign, the bar's frame) is the panel's,
  // whether or not it answers clicks: the room beneath never hears it as a pick or a miss.
  pressTakenByUI_ = ui::UIManager::Instance().IsPointOnActiveUI(at) || IsPointOnDrawnPanel(at);
  if (pressTakenByUI_) {
    // The inventory bar's entries can be dragged onto the room.
    if (!EditorOpen() && !Blocked(true) && HOMPopupManager::Instance().IsNoPopupOpen()) {
      RoomInputEvent event;
      event.kind = RoomInputEvent::kDownOverUI;
      event.button = button.button;
      event.notLeft = button.button != 0;
      event.position = at;
      // Over a minigame that has the room's input (a level's search, a close-up) the bar
      // is the room's all the same: its entries are dragged onto what the minigame shows.
      if (!OfferRoom(event) && room_ && !IsBusy() && FrontMinigameHolder()) {
        room_->OnButtonPressOverUI(button, at);
      }
    }
    return;
  }
  if (RouteToFront([&](editor::EditorMain& grid) { grid.OnButtonDown(button, at); },
                   [&](background::BGScene& scene) { return scene.OnButtonDown(button, at); },
                   [&](background::BGScene& receiver) { receiver.OnButtonDown(button, at); })) {
    return;
  }
  if (Blocked(true)) return;
  RoomInputEvent event;
  event.kind = RoomInputEvent::kDown;
  event.button = button.button;
  event.notLeft = button.button != 0;
  event.position = at;
  if (!OfferRoom(event) && button.button == 0) OfferPressToOverlayRoom(at);
}

void HOMGameState::OnButtonUp(const input::ButtonRecord& button, const Vec2& at) {
  const bool pressOnUI = pressTakenByUI_;
  pressTakenByUI_ = false;
  const bool notLeft = button.button != 0;
  HOMPopupManager& popups = HOMPopupManager::Instance();
  RoomInputEvent event;
  event.button = button.button;
  event.notLeft = notLeft;
  event.position = at;
  if (!pressOnUI && !ui::UIManager::Instance().IsPointOnActiveUI(at)) {
    if (editedLayout_) {
      if (editor::EditorMain* layoutEditor = editedLayout_->GetEditor()) {
        layoutEditor->OnButtonUp(button, at);
      }
      return;
    }
    if (gridEditor_) {
      gridEditor_->OnButtonUp(button, at);
      return;
    }
    if (sceneTakesInput) {
      sceneTookLast_ = GetScene().OnButtonUp(button, at);
      if (sceneTookLast_) return;
    }
    if (background::BGScene* receiver = AcceptingReceiver()) {
      receiver->OnButtonUp(button, at);
      return;
    }
    if (Blocked(true)) return;
    if (popups.OnMouseUp(at, notLeft)) return;
    event.kind = RoomInputEvent::kUp;
    OfferRoom(event);
    return;
  }
  // The press or the release was on the interface: no click reaches the room.
  if (EditorOpen()) return;
  if (sceneTakesInput && sceneTookLast_) return;
  if (background::BGScene* receiver = AcceptingReceiver()) {
    receiver->OnButtonUp(button, at);
    return;
  }
  if (Blocked(true)) return;
  // A bar entry dragged off the bar: its drop is a click with the entry held, answered by the
  // overlay in front (a level's search, a close-up) as its clicks are, else by the room.
  const ItemInfo* dragged = nullptr;
  if (room_ && room_->EndBarDrag(button, at, &dragged)) {
    if (dragged) {
      if (!popups.OnMouseUp(at, notLeft) && inputLock_ < 1) room_->OnClick(at, false);
      room_->ReturnBarDrag(dragged);
    }
    return;
  }
  if (popups.OnMouseUpOverUI(at, notLeft)) return;
  event.kind = RoomInputEvent::kUpOverUI;
  OfferRoom(event);
}

void HOMGameState::OnButtonHeld(const input::ButtonRecord& button, const Vec2& at) {
  if (editedLayout_) {
    if (editor::EditorMain* layoutEditor = editedLayout_->GetEditor()) {
      layoutEditor->OnButtonHeld(button, at);
    }
    return;
  }
  if (gridEditor_) {
    gridEditor_->OnButtonHeld(button, at);
    return;
  }
  if (sceneTakesInput) {
    if (sceneTookLast_) return;
  } else if (AcceptingReceiver()) {
    return;
  }
  if (Blocked(true)) return;
  RoomInputEvent event;
  event.kind = RoomInputEvent::kHeld;
  event.button = button.button;
  event.notLeft = button.button != 0;
  event.position = at;
  OfferRoom(event);
}

void HOMGameState::OnMove(const Vec2& from, const Vec2& to) {
  if (pressTakenByUI_) return;
  if (RouteToFront([&](editor::EditorMain& grid) { grid.OnMouseMove(from, to); },
                   [&](background::BGScene& scene) {
                     scene.OnMouseMove(from, to);
                     return scene.HasEditor();
                   },
                   [&](background::BGScene& receiver) { receiver.OnMouseMove(from, to); })) {
    return;
  }
  if (Blocked(true)) return;
  if (HOMPopupManager::Instance().OnMouseMove(from, to)) return;
  RoomInputEvent event;
  event.kind = RoomInputEvent::kMove;
  event.from = from;
  event.position = to;
  OfferRoom(event);
}

void HOMGameState::OnWheel(int step, const Vec2& at) {
  if (RouteToFront([&](editor::EditorMain& grid) { grid.OnWheel(step, at); },
                   [&](background::BGScene& scene) {
                     scene.OnWheel(step, at);
                     return scene.HasEditor();
                   },
                   [&](background::BGScene& receiver) { receiver.OnWheel(step, at); })) {
    return;
  }
  if (Blocked(true)) return;
  RoomInputEvent event;
  event.kind = RoomInputEvent::kWheel;
  event.wheel = step;
  event.position = at;
  OfferRoom(event);
}

void HOMGameState::OnKeyHeld(const input::KeyRecord& key) {
  if (console::Console::Instance().open) return;
  if (RouteToFront([&](editor::EditorMain& grid) { grid.OnKeyHeld(key); },
                   [&](background::BGScene& scene) {
                     scene.OnKeyHeld(key);
                     return scene.HasEditor();
                   },
                   [&](background::BGScene& receiver) { receiver.OnKeyHeld(key); })) {
    return;
  }
  if (Blocked(false)) return;
  // A minigame's room takes held keys as it takes pressed ones: through its overlay.
  if (HOMPopupManager::Instance().OnKeyHeld(key)) return;
  RoomInputEvent event;
  event.kind = RoomInputEvent::kKeyHeld;
  event.key = key.code;
  OfferRoom(event);
}

bool HOMGameState::OnDeveloperKey(const input::KeyRecord& key) {
  if (key.code < '1' || key.code > '6' || !StateDeveloperMode()) return false;
  const input::KeyboardDevice& keyboard = input::KeyboardDevice::Instance();
  if (!keyboard.IsKeyDown(VK_CONTROL) || !keyboard.IsKeyDown(VK_MENU)) return false;
  SaveLevel = static_cast<int32_t>(key.code - '1');
  VLOG(MSG_COMMENT, "Save level set to " << kSaveLevelNames[SaveLevel]);
  return true;
}

void HOMGameState::OnKeyDown(const input::KeyRecord& key) {
  // The console's keys, the one that opens and closes it included, are the console's alone.
  const console::Console& console = console::Console::Instance();
  if (console.open || (!console.IsDisabled() && key.code == console.toggleKey)) return;
  if (OnDeveloperKey(key)) return;
  HOMSysOpt* options = StateOptions();
  if (editedLayout_) {
    if (options && static_cast<int32_t>(key.code) == options->GetLayoutEditorKey()) {
      editedLayout_->CloseEditor();
      // The room shows what was saved under its own layout's name.
      if (room_ && room_->Layout && !editedLayout_->name.empty() &&
          util::EqualsNoCase(room_->Layout->name, editedLayout_->name)) {
        const std::string layoutName = room_->Layout->name;
        room_->LoadLayout(layoutName);
      }
    } else if (editor::EditorMain* layoutEditor = editedLayout_->GetEditor()) {
      layoutEditor->OnKeyDown(key);
    }
    return;
  }
  if (gridEditor_) {
    if (key.code == kGridEditorKey) {
      gridEditor_.reset();
    } else {
      gridEditor_->OnKeyDown(key);
    }
    return;
  }
  if (sceneTakesInput) {
    GetScene().OnKeyDown(key);
    sceneTookLast_ = GetScene().HasEditor();
    if (sceneTookLast_) return;
  } else if (background::BGScene* receiver = HOMPopupManager::Instance().GetInputReceiver()) {
    const bool before = receiver->HasEditor();
    receiver->OnKeyDown(key);
    if (before || receiver->HasEditor()) return;
  }
  if (options && options->IsDebugMenuEnabled()) {
    bool ctrlRequired = false;
    const int32_t menuKey = options->GetDebugMenuKey(&ctrlRequired);
    if (static_cast<int32_t>(key.code) == menuKey &&
        (!ctrlRequired || input::KeyboardDevice::Instance().IsKeyDown(VK_CONTROL))) {
      dd::DebugMenu::Instance().Show();
      return;
    }
  }
  if (options && options->IsDeveloperMode() &&
      static_cast<int32_t>(key.code) == options->GetDebugViewKey()) {
    debugRendering_ = !debugRendering_;
    return;
  }
  if (key.code == VK_ESCAPE && StepBack()) return;
  if (Blocked(false)) return;
  if (HOMPopupManager::Instance().OnKey(key)) return;
  if (options && options->IsEditorEnabled() &&
      static_cast<int32_t>(key.code) == options->GetLayoutEditorKey() && OpenLayoutEditor()) {
    return;
  }
  if (options && options->IsEditorEnabled() && key.code == kGridEditorKey) {
    gridEditor_ = std::make_unique<vfx::VFXPartGridEditor>(gridSet_.get());
    return;
  }
  if (inputLock_ < 1 && room_) room_->OnKeyDown(key);
}

namespace {

bool WidgetShown(const ui::UIWidget* widget) {
  return widget && widget->IsShown();
}

// A board or close-up closes as its Close button does, or, without one, as a click beside it
// does; the room's own search is no layer of its own and stays. True when the key was taken.
bool StepBackMinigame(HOMMinigameOverlay* overlay) {
  HOMMinigameHolder* holder = overlay->holder;
  HOMMinigameBase* minigame = holder ? holder->minigame : nullptr;
  // The room's own search, ended or not, leaves the key to the screen (which pauses).
  if (!minigame || !holder->room || holder->room == holder->parent) return false;
  // Won (all found, the last find maybe still in the air): its end is under way and a close
  // now would lose the win; the key continues it as a click on it does.
  if (minigame->solved || minigame->IsAllFound()) {
    if (minigame->IsEndDelayRunning()) minigame->SkipEndDelay(false);
    return true;
  }
  // Closing already: the key is spent on it.
  if (minigame->closeRequested) return true;
  if (holder->ui && holder->ui->IsBusy()) return true;
  if (auto* panel = dynamic_cast<HOMGenUI*>(holder->ui)) {
    if (WidgetShown(panel->closeButton)) {
      panel->closeButton->FireEvent(ui::kEventLmbRelease);
      return true;
    }
  }
  if (!holder->room->IsBusy(true) && !minigame->IsEditing()) minigame->RequestClose();
  return true;
}

}  // namespace

bool StepBackPopup(gameflow::UIPopup* popup) {
  if (!popup || !popup->IsVisible()) return false;
  const bool escape = !popup->escapeWidget.empty();
  const std::string& name = escape ? popup->escapeWidget : popup->closeWidget;
  ui::UIWidget* widget = name.empty() ? nullptr : popup->FindWidget(name);
  if (!WidgetShown(widget)) return false;
  // As a click on it, so that the box's own handler runs (a prompt's OK calls back); a button
  // that answers the press rather than the release (a gift's OK) is pressed.
  if (widget->FireEvent(ui::kEventLmbRelease)) return true;
  if (escape && widget->FireEvent(ui::kEventLmbClick)) return true;
  if (!escape) popup->CloseFromWidget();
  return true;
}

bool StepBackOwnSearch() {
  for (const HOMPopupManager::OverlayEntry& entry : HOMPopupManager::Instance().GetOverlays()) {
    HOMOverlay* overlay = entry.overlay;
    if (!overlay->opened || !overlay->visible || overlay->closed || entry.closeRequested) {
      continue;
    }
    // Only the top layer: under anything else the key is not the search's.
    auto* board = dynamic_cast<HOMMinigameOverlay*>(overlay);
    HOMMinigameHolder* holder = board ? board->holder : nullptr;
    HOMMinigameBase* minigame = holder ? holder->minigame : nullptr;
    if (!minigame || (holder->room && holder->room != holder->parent)) return false;
    auto* list = dynamic_cast<HOMMinigameHOListUI*>(holder->ui);
    if (!list || !WidgetShown(list->leaveButton)) return false;
    // Closing already: the key is spent on it.
    if (!minigame->closeRequested) list->leaveButton->FireEvent(ui::kEventLmbRelease);
    return true;
  }
  return false;
}

namespace {

// The popup an Escape must wait for: the top one while its start animation runs (it cannot
// be hidden yet, and answering it now would leave it up with its answer given), or, with
// none shown, the last one on its way in.
gameflow::UIPopup* PopupStillOpening(gameflow::UIPopupManager& popups) {
  gameflow::UIPopup* top = popups.GetTopPopup();
  if (top && top->IsVisible()) {
    return !top->hiding && top->panel->HasBlockingMover() ? top : nullptr;
  }
  const std::vector<gameflow::UIPopupManager::PopupData>& shows = popups.GetPendingShows();
  return shows.empty() ? nullptr : popups.GetPopup(shows.back().name, false);
}

}  // namespace

void HOMGameState::ReleaseHeldEscape() {
  if (!heldEscapeFor_) return;
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  if (PopupStillOpening(popups) == heldEscapeFor_) return;
  const gameflow::UIPopup* top = popups.GetTopPopup();
  const bool opened = top == heldEscapeFor_ && top->IsVisible() && !top->hiding;
  heldEscapeFor_ = nullptr;
  if (!opened) return;
  input::KeyRecord escape;
  escape.code = VK_ESCAPE;
  escape.down = true;
  OnKeyDown(escape);
}

void HOMGameState::EndBarDragUnderPopup() {
  const int32_t shown = gameflow::UIPopupManager::Instance().CountActivePopups(true);
  if (!room_ || !room_->IsBarDragging()) {
    barDragPopups_ = shown;
    return;
  }
  // The pause menu on Escape, a prompt: the release that would drop the entry is theirs.
  if (shown > barDragPopups_) {
    room_->CancelBarDrag();
    barDragPopups_ = shown;
    return;
  }
  barDragPopups_ = std::min(barDragPopups_, shown);
}

void HOMGameState::OnFocusLost() {
  if (room_) room_->CancelBarDrag();
}

bool HOMGameState::StepBack() {
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  if (gameflow::UIPopup* opening = PopupStillOpening(popups)) {
    heldEscapeFor_ = opening;
    return true;
  }
  gameflow::UIPopup* top = popups.GetTopPopup();
  if (top && top->IsVisible()) {
    // On its way out it has been answered: its escape button would answer it a second time.
    if (top->hiding) return true;
    return StepBackPopup(top);
  }
  // A box on its way in: the key is its.
  if (popups.CountActivePopups(true) > 0) return true;
  HOMPopupManager& layers = HOMPopupManager::Instance();
  if (!layers.GetPending().empty()) return true;
  // A scene the player watches (cinema bars in) cannot be left: the key is spent on it.
  if (HOMBlockingEffects::Instance().IsRunning()) return true;
  // The layers over the room, the top one first.
  for (const HOMPopupManager::OverlayEntry& entry : layers.GetOverlays()) {
    HOMOverlay* overlay = entry.overlay;
    if (!overlay->opened || !overlay->visible || overlay->closed || entry.closeRequested) {
      continue;
    }
    if (auto* board = dynamic_cast<HOMMinigameOverlay*>(overlay)) {
      if (overlay->inTransition) return true;
      return StepBackMinigame(board);
    }
    if (dynamic_cast<HOMStoryOverlay*>(overlay)) {
      if (overlay->inTransition) return true;
      // Any key skips a story; Escape too.
      input::KeyRecord escape;
      escape.code = VK_ESCAPE;
      escape.down = true;
      overlay->OnKey(escape);
      return true;
    }
    if (auto* dialog = dynamic_cast<HOMDialog*>(overlay)) {
      // The conversation the player reads ends as its closing option ends it: the speakers
      // walk out. While they walk out it is still the top layer: the key is spent on it, not
      // on the screen under it. One not on screen otherwise leaves the key to the screen.
      cutscene::DialogScenePlayer* player = dialog->player.get();
      if (player && player->IsEnding()) return true;
      if (!player || !player->panel || !player->panel->IsShown()) return false;
      if (overlay->inTransition) return true;
      return player->Dismiss();
    }
    if (auto* message = dynamic_cast<HOMTutorialMessageOverlay*>(overlay)) {
      if (overlay->inTransition) return true;
      return message->AnswerEscape();
    }
    if (auto* chapter = dynamic_cast<HOMChapterPopup*>(overlay)) {
      // Still waiting for its story: the key is the story's, under it in the list.
      if (!chapter->IsShowing()) continue;
      return chapter->AnswerEscape();
    }
    return false;
  }
  return false;
}

bool HOMGameState::OpenLayoutEditor() {
  if (!room_) return false;
  HOMRoom* shown = room_;
  // Bounded: a broken chain of sub-rooms must not loop.
  for (int depth = 0; shown->SubRoom && depth < 64; ++depth) shown = shown->SubRoom;
  if (!shown->Info) return false;
  const std::string roomName = shown->Info->Name;
  HOMRoomPool& pool = HOMRoomPool::Instance();
  HOMRoom* fresh = pool.Allocate(this);
  if (!fresh) return false;
  if (!fresh->Load(roomName)) {
    pool.Free(fresh);
    return false;
  }
  HOMLayout* layout = fresh->Layout;
  if (layout) {
    // Detached: the fresh room's own layout would go with the room's next unload.
    layout->ClearLayeredItems();
    fresh->Layout = nullptr;
    layout->editable = true;
  } else {
    layout = new HOMLayout(fresh, true);
    layout->Load("layouts/" + roomName + ".lua");
  }
  delete editedLayout_;
  editedLayout_ = layout;
  editedLayout_->OpenEditor();
  return true;
}

bool HOMGameState::IsInputCaptured() {
  if (EditorOpen()) return true;
  if (sceneTakesInput) {
    if (sceneTookLast_) return true;
  } else if (AcceptingReceiver()) {
    return true;
  }
  // A minigame whose editor is open keeps its holder waiting.
  for (const HOMPopupManager::OverlayEntry& entry : HOMPopupManager::Instance().GetOverlays()) {
    auto* overlay = dynamic_cast<HOMMinigameOverlay*>(entry.overlay);
    HOMMinigameHolder* holder = overlay ? overlay->holder : nullptr;
    if (holder && holder->minigame && holder->minigame->IsEditing()) return true;
  }
  return false;
}

bool HOMGameState::CanScroll() {
  if (inScreenTransition_ || inputLock_ >= 1 || !room_) return false;
  return room_->CanScroll();
}

void HOMGameState::GetScrollBounds(Vec2& lower, Vec2& upper) {
  if (!room_) {
    lower = Vec2(0.0f, 0.0f);
    upper = Vec2(1.0f, 1.0f);
    return;
  }
  room_->GetScrollBounds(lower, upper);
}

// --- Hints ---------------------------------------------------------------------------------

bool HOMGameState::ShowHint(int32_t mode) {
  if (EditorOpen()) return false;
  if (HOMPopupManager::Instance().OnHint(mode)) return true;
  if (room_ && room_->ShowHint(mode)) return true;
  ShowGlobalHint(mode, nullptr);
  return true;
}

void HOMGameState::ShowSparkle() {
  if (EditorOpen()) return;
  if (HOMPopupManager::Instance().OnSparkle()) return;
  if (!room_) return;
  std::vector<HOMItem*> candidates;
  for (HOMItem* item : room_->Items.Items()) {
    if (item && item->IsSparkle()) candidates.push_back(item);
  }
  if (candidates.empty()) return;
  const int32_t last = static_cast<int32_t>(candidates.size()) - 1;
  room_->ShowSparkleFX(candidates[RandomGen::Instance().RangeInt(0, last)]);
}

bool HOMGameState::IsGlobalHintAvailable(const GlobalHintInfo* record) {
  if (!record) return false;
  HOMGameRMS* rms = HOMGameRMS::Instance();
  if (!rms) return true;
  for (const std::string& keyword : record->IncludeKeywords) {
    if (!rms->TestKeyword(keyword)) return false;
  }
  for (const std::string& keyword : record->ExcludeKeywords) {
    if (rms->TestKeyword(keyword)) {
      // Done: the cursor moves past it when it is the first one not known done.
      if (record->Index == globalHintCursor_) ++globalHintCursor_;
      return false;
    }
  }
  return true;
}

const GlobalHintInfo* HOMGameState::GetNextGlobalHint() {
  GlobalHintData& table = GlobalHintData::Instance();
  const int32_t count = static_cast<int32_t>(table.Count());
  for (int32_t i = globalHintCursor_; i < count; ++i) {
    char key[16];
    std::snprintf(key, sizeof(key), "%i", i);
    const GlobalHintInfo* record = table.Find(key);
    if (IsGlobalHintAvailable(record)) return record;
  }
  return nullptr;
}

bool HOMGameState::ShowGlobalHint(int32_t mode, HOMRoom* room) {
  const GlobalHintInfo* hint = GetNextGlobalHint();
  HOMRoom* target = room ? room : room_;
  if (!hint || !target) return false;
  // The bare key: the room's hint message adds the explicit suffix itself in mode 1.
  if (!hint->Hint.empty()) {
    target->ShowHintText(hint->Hint, kGlobalHintSeconds, kGlobalHintValue, mode);
  }
  if (!hint->Actions.empty()) target->RunActions(hint->Actions, false, std::string());
  return true;
}

// --- Tutorial ------------------------------------------------------------------------------

void HOMGameState::StartTutorial(const std::string& stepName) {
  tutorial_.reset();
  HOMSysOpt* options = HOMSysOpt::Instance();
  tutorial_.reset(options ? options->CreateTutorial(this) : nullptr);
  if (tutorial_) tutorial_->Start(stepName);
}

void HOMGameState::RestoreTutorial() {
  tutorial_.reset();
  const std::string step = HOMTutorialSave();
  if (!step.empty()) StartTutorial(step);
}

void HOMGameState::ReleaseTutorial() {
  tutorial_.reset();
}

// --- Developer aids ------------------------------------------------------------------------

void HOMGameState::ToggleDebugRendering() {
  debugRendering_ = !debugRendering_;
}

void HOMGameState::BuildDebugMenu() {
  dd::DebugMenu& menu = dd::DebugMenu::Instance();
  const auto self = reinterpret_cast<uintptr_t>(this);
  menu.AddItem(kDebugMenuFpsLabel, kDebugMenuGroup, kDebugMenuFps, false, &ToggleFpsItem, self);
  menu.AddItem(kDebugMenuRenderingLabel, kDebugMenuGroup, kDebugMenuRendering, false,
               &ToggleDebugRenderingItem, self);
  menu.AddItem(kDebugMenuLogLabel, kDebugMenuGroup, kDebugMenuLog, true, &OutputLogItem, self);
  menu.AddItem(kDebugMenuAssetCheckLabel, kDebugMenuGroup, kDebugMenuAssetCheck, false,
               &AssetCheckItem, 0, 0, &AssetCheckValue);
  menu.AddItem(kDebugMenuAssetLogLabel, kDebugMenuGroup, kDebugMenuAssetLog, true, &AssetLogItem);
}

void HOMGameState::RemoveDebugMenuItems() {
  dd::DebugMenu& menu = dd::DebugMenu::Instance();
  menu.RemoveItem(kDebugMenuFpsLabel, kDebugMenuGroup);
  menu.RemoveItem(kDebugMenuRenderingLabel, kDebugMenuGroup);
  menu.RemoveItem(kDebugMenuLogLabel, kDebugMenuGroup);
  menu.RemoveItem(kDebugMenuAssetCheckLabel, kDebugMenuGroup);
  menu.RemoveItem(kDebugMenuAssetLogLabel, kDebugMenuGroup);
}

void HOMGameState::DebugDump() {
  LogDumpBox("+ START DEBUG LOG OUTPUT");
  VLOG(MSG_COMMENT, "");
  VLOG(MSG_COMMENT, "");
  VLOG(MSG_COMMENT, "CURRENT STATE: " << GetName());
  VLOG(MSG_COMMENT, "STATE TYPE:    " << GetTypeName());
  if (room_ && room_->Info) {
    VLOG(MSG_COMMENT, "CURRENT ROOM:  " << room_->Info->Name);
    VLOG(MSG_COMMENT, "ROOM FILE:     " << room_->Info->File);
    VLOG(MSG_COMMENT, "");
    room_->DumpDebug();
  }
  HOMPopupManager::Instance().DebugDump();
  if (HOMGameRMS* rms = HOMGameRMS::Instance()) rms->DebugDump();
  LogDumpBox("+ END DEBUG LOG OUTPUT");
}

// --- Services for the folders below ------------------------------------------------------

void InstallGameStateServices() {
  if (HOMSysOpt* options = HOMSysOpt::Instance()) RegisterFrameworkConsoleCommands(*options);
  RegisterEndSurveyAction();
}

}  // namespace hom
