#include "game/screens/demo_room_state.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/log.h"
#include "game/screens/cuc_demo_branch.h"
#include "game/screens/cuc_game_state.h"
#include "game/screens/cuc_game_ui.h"
#include "game/screens/cuc_gen_ui.h"
#include "game/tables/game_variables.h"
#include "gameflow/game_flow_manager.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "platform/win32/messages.h"
#include "ui/console.h"
#include "ui/sprite_set.h"
#include "ui/ui_widget.h"

CucDemoRoomState::CucDemoRoomState(camera::AbstractCamera* camera)
    : hom::HOMGameState(camera, kInventoryPanel, "", ""), clock_(&CucClock::System()) {}

CucDemoRoomState::~CucDemoRoomState() {
  ClearRoom();
}

bool CucDemoRoomState::Enter() {
  // The Demo's rooms play on their own keywords, variables, inventory and item states.
  CucDemoBranch::Instance().Enter();
  enterTime_ = clock_->Now();
  if (hom::HOMInventory* inventory = hom::HOMInventory::Current()) {
    inventory->SetupPanel(FindWidget(kInventoryWidget), 0);
  }
  // The fireflies' pictures are names of this sprite set, read once for every visit.
  const std::vector<std::string>& loaded = ui::SpriteSet::Instance().GetLoadedFiles();
  if (std::find(loaded.begin(), loaded.end(), kSpriteFile) == loaded.end()) {
    ui::LoadSpriteSet(kSpriteFile);
  }
  // The rooms' hint texts, messages and tooltips show where the game shows them.
  CucGameUI::Instance().BeginTooltipOnly();
  boardPanelOut_ = false;
  if (ui::UIWidget* bar = FindWidget(kInventoryWidget)) bar->SetVisible(true);
  // Entering loads the queued room: the demo room (or the one asked for) unless one is queued
  // already.
  if (!GetRoom() && GetNextRoomName().empty()) {
    SetNextRoom(requestedRoom_.empty() ? std::string(kRoomName) : requestedRoom_, -1.0f, false);
  }
  requestedRoom_.clear();
  const bool entered = hom::HOMGameState::Enter();
  BeginTutorial();
  return entered;
}

void CucDemoRoomState::BeginTutorial() {
  // Once made, the tutorial lives as long as this state, through every visit of the player it
  // was made for; another player goes on from that player's own step.
  hom::HOMGameRMS* store = hom::HOMGameRMS::Instance();
  std::string player;
  if (store) {
    const RMSProfile* profile = store->GetCurrentProfile();
    player = std::to_string(store->GetRecord().currentProfile) + ":" +
             (profile ? std::string(profile->name) : std::string());
  }
  if (GetTutorial()) {
    if (player == tutorialPlayer_) return;
    ReleaseTutorial();
  }
  tutorialPlayer_ = player;
  // A saved profile goes on from the step it reached; a player who has not met it yet starts
  // it from its first step.
  if (!hom::HOMTutorialSave().empty()) {
    RestoreTutorial();
    return;
  }
  if (store && !store->TestKeywords(kTutorialMetKeyword, false)) StartTutorial("");
}

bool CucDemoRoomState::Exit() {
  const bool left = hom::HOMGameState::Exit();
  ClearRoom();
  if (CucGameUI* ui = CucGameUI::Existing()) ui->EndTooltipOnly();
  if (hom::HOMInventory* inventory = hom::HOMInventory::Current()) {
    inventory->SetupPanel(nullptr, 0);
  }
  // The Demo's side stays in place until the Demo screen or the main menu: a game the room
  // starts is played on it too.
  // The Demo's rooms count as time played, as the story's do.
  AddTimePlayed(static_cast<int64_t>(clock_->Now() - enterTime_));
  return left;
}

void CucDemoRoomState::ClearRoom() {
  if (!room_) return;
  hom::HOMRoom* room = room_;
  room_ = nullptr;
  hom::HOMRoomPool::Instance().Free(room);
}

void CucDemoRoomState::Load(const std::string& roomName) {
  ClearRoom();
  hom::HOMRoom* room = hom::HOMRoomPool::Instance().Allocate(this);
  if (!room->Load(roomName)) {
    VLOG(MSG_ERROR, "Demo room " << roomName << " did not load");
    hom::HOMRoomPool::Instance().Free(room);
    return;
  }
  room_ = room;
}

bool CucDemoRoomState::BuildRoom() {
  Load(kRoomName);
  return room_ != nullptr;
}

void CucDemoRoomState::OnUpdate(float /*dt*/, bool /*flag*/) {
  // The demo rooms run their own actions; the host has no per-frame work beside them.
}

bool CucDemoRoomState::Update(float dt) {
  const bool result = hom::HOMGameState::Update(dt);
  // The tooltip fades and times out also while the room changes, as on the game screen; a
  // board's minigame panel slides in and out as there.
  CucGameUI& gameUI = CucGameUI::Instance();
  gameUI.UpdateTooltip(dt);
  gameUI.UpdateSubPanels(dt);
  // The board's panel takes the bottom of the screen, where the inventory bar lies: the bar
  // gives way while the panel is out and comes back once it has slid away.
  const bool boardPanel =
      gameUI.GetSubPanel(CucGenUI::kGameScreenPanel).state != CucGameUI::kHidden;
  if (boardPanel != boardPanelOut_) {
    boardPanelOut_ = boardPanel;
    if (ui::UIWidget* inventory = FindWidget(kInventoryWidget)) inventory->SetVisible(!boardPanel);
  }
  return result;
}

void CucDemoRoomState::OnKeyDown(const input::KeyRecord& key) {
  // Escape steps back one layer: an open box, board, close-up, search, conversation or story
  // closes first; the room is left for the Demo screen only when none is open.
  if (key.code == VK_ESCAPE && !console::Console::Instance().open) {
    // The notebook's search is opened by the player here: Escape is its Leave.
    if (!StepBack() && !hom::StepBackOwnSearch()) {
      gameflow::GameFlowManager::Instance().GoTo(kReturnState, 0.0f);
    }
    return;
  }
  hom::HOMGameState::OnKeyDown(key);
}
