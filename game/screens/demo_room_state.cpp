#include "game/screens/demo_room_state.h"

#include "core/log.h"
#include "gameflow/game_flow_manager.h"
#include "hom/core/hom_inventory.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "platform/win32/messages.h"
#include "ui/sprite_set.h"

CucDemoRoomState::CucDemoRoomState(camera::AbstractCamera* camera)
    : hom::HOMGameState(camera, kInventoryPanel, "", "") {}

CucDemoRoomState::~CucDemoRoomState() {
  ClearRoom();
}

bool CucDemoRoomState::Enter() {
  if (hom::HOMInventory* inventory = hom::HOMInventory::Current()) {
    inventory->SetupPanel(FindWidget("inventory"), 0);
  }
  // The fireflies' pictures are names of this sprite set.
  ui::LoadSpriteSet("anim/sprites.lua");
  // Entering loads the queued room: the demo room unless one is queued already.
  if (!GetRoom() && GetNextRoomName().empty()) SetNextRoom(kRoomName, -1.0f, false);
  return hom::HOMGameState::Enter();
}

bool CucDemoRoomState::Exit() {
  const bool left = hom::HOMGameState::Exit();
  ClearRoom();
  if (hom::HOMInventory* inventory = hom::HOMInventory::Current()) {
    inventory->SetupPanel(nullptr, 0);
  }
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

void CucDemoRoomState::OnKeyDown(const input::KeyRecord& key) {
  if (key.code == VK_ESCAPE) {
    gameflow::GameFlowManager::Instance().GoTo(kReturnState, 0.0f);
    return;
  }
  hom::HOMGameState::OnKeyDown(key);
}
