/*
 * Hosts the demo room in a UI state. Enter binds the inventory to the panel's "inventory" widget,
 * loads the sprite set and takes a room from the pool. Exit deactivates the room, hands it back
 * and unbinds the inventory.
 */
#include "game/demo_room_state.h"

#include "core/log.h"
#include "gameflow/game_flow_manager.h"
#include "hom/core/hom_inventory.h"
#include "hom/room/hom_held_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "platform/win32/messages.h"
#include "ui/sprite_set.h"

CucDemoRoomState::CucDemoRoomState(camera::AbstractCamera* camera)
    : gameflow::UIState(camera, kInventoryPanel, "", "") {}

CucDemoRoomState::~CucDemoRoomState() {
  ClearRoom();
}

// The base state's result is returned even when the room fails to load; the state then runs with
// no room.
bool CucDemoRoomState::Enter() {
  const bool entered = gameflow::UIState::Enter();
  if (hom::HOMInventory* inventory = hom::HOMInventory::Current()) {
    inventory->SetupPanel(FindWidget("inventory"), 0);
  }
  // The fireflies' pictures are names of this sprite set.
  ui::LoadSpriteSet("anim/sprites.lua");
  BuildRoom();
  return entered;
}

bool CucDemoRoomState::Exit() {
  if (room_) room_->Deactivate();
  ClearRoom();
  if (hom::HOMInventory* inventory = hom::HOMInventory::Current()) {
    inventory->SetupPanel(nullptr, 0);
  }
  return gameflow::UIState::Exit();
}

void CucDemoRoomState::ClearRoom() {
  // room_ is cleared before the pool gets the room back, so the state never points at a room the
  // pool has reclaimed.
  if (!room_) return;
  hom::HOMRoom* room = room_;
  room_ = nullptr;
  hom::HOMRoomPool::Instance().Free(room);
}

bool CucDemoRoomState::BuildRoom() {
  ClearRoom();
  // The pool is given this state as the room's owner, and it is freed under that owner.
  hom::HOMRoom* room = hom::HOMRoomPool::Instance().Allocate(this);
  if (!room->Load(kRoomName)) {
    VLOG(MSG_ERROR, "Demo room " << kRoomName << " did not load");
    hom::HOMRoomPool::Instance().Free(room);
    return false;
  }
  room_ = room;
  return true;
}

bool CucDemoRoomState::Update(float dt) {
  gameflow::UIState::Update(dt);
  hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
  // Hover flags for this state's rooms are reset before the room updates. The pool's other idle
  // rooms of this state update after it.
  pool.ResetHoverFlags(this);
  if (room_) room_->Update(dt);
  pool.UpdateIdleRooms(this);
  if (hom::HOMMouseItem* held = hom::HOMMouseItem::Instance()) held->Update(dt);
  return true;
}

bool CucDemoRoomState::RenderBeforeUI() {
  if (room_) room_->Draw(Vec2(0.0f, 0.0f), 1.0f);
  return true;
}

bool CucDemoRoomState::RenderAfterUI() {
  if (hom::HOMMouseItem* held = hom::HOMMouseItem::Instance()) held->Render(Vec2(0.0f, 0.0f), 1.0f);
  return true;
}

void CucDemoRoomState::OnKeyDown(const input::KeyRecord& key) {
  gameflow::UIState::OnKeyDown(key);
  if (key.code == VK_ESCAPE) gameflow::GameFlowManager::Instance().GoTo(kReturnState, 0.0f);
}
