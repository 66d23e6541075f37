#include "game/demo_room_state.h"

#include <algorithm>
#include <memory>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "gameflow/game_flow_manager.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_type_factory.h"
#include "hom/room/hom_room.h"
#include "platform/luaplus/luaplus.h"
#include "platform/win32/messages.h"
#include "script/script_runtime.h"
#include "ui/mouse_device.h"

CucDemoRoomState::CucDemoRoomState(camera::AbstractCamera* camera)
    : gameflow::UIState(camera, "", "", "") {}

CucDemoRoomState::~CucDemoRoomState() {
  ClearRoom();
}

bool CucDemoRoomState::Enter() {
  BuildRoom();
  return gameflow::UIState::Enter();
}

bool CucDemoRoomState::Exit() {
  ClearRoom();
  return gameflow::UIState::Exit();
}

void CucDemoRoomState::ClearRoom() {
  room_.reset();
}

bool CucDemoRoomState::BuildRoom() {
  ClearRoom();
  room_ = std::make_unique<hom::HOMRoom>();
  room_->Name = "demo_host";
  room_->BasePath = "rooms";
  room_->SetSize(static_cast<int32_t>(ScreenMetrics.width),
                 static_cast<int32_t>(ScreenMetrics.height));
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!script::LoadScriptFile(state, kItemFile)) {
    VLOG(MSG_ERROR, "Unable to load script " << kItemFile << "!");
    LuaPlus::LuaState::Destroy(state);
    return false;
  }
  LuaPlus::LuaObject list = script::GetGlobal(state, "HostItems");
  const int count = list.IsTable() ? list.GetTableCount() : 0;
  for (int i = 1; i <= count; ++i) {
    LuaPlus::LuaObject entry = list.RawGetByIndex(i);
    if (!entry.IsTable()) continue;
    const std::string data = script::ReadString(entry, "Data", "");
    std::string name, kind, extra;
    std::unique_ptr<hom::HOMItem> item =
        hom::HOMItemTypeFactory::Instance().Create(data, room_.get(), name, kind, extra);
    if (!item) continue;
    item->Init(name, data, script::ReadInt(entry, "X", 0), script::ReadInt(entry, "Y", 0),
               script::ReadInt(entry, "W", 0), script::ReadInt(entry, "H", 0),
               script::ReadInt(entry, "Layer", 0), extra);
    room_->Items.AddToItemList(item.release());
  }
  LuaPlus::LuaState::Destroy(state);
  // Drawn back to front by layer; items of one layer keep their file order.
  std::vector<hom::HOMItem*>& items = room_->Items.MutableItems();
  std::stable_sort(items.begin(), items.end(), [](const hom::HOMItem* a, const hom::HOMItem* b) {
    return a->GetLayer() < b->GetLayer();
  });
  return true;
}

hom::HOMItem* CucDemoRoomState::FindItemAt(const Vec2& point) const {
  if (!room_) return nullptr;
  const std::vector<hom::HOMItem*>& items = room_->Items.Items();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if ((*it)->GetItemClass() != hom::kItemClassBGScene && (*it)->HitTest(point)) return *it;
  }
  return nullptr;
}

bool CucDemoRoomState::Update(float dt) {
  gameflow::UIState::Update(dt);
  if (!room_) return true;
  room_->HoveredItem = FindItemAt(input::MouseDevice::Instance().position);
  room_->Items.BeginIteration();
  for (hom::HOMItem* item : room_->Items.Items()) item->Update(dt);
  room_->Items.EndIteration();
  return true;
}

bool CucDemoRoomState::RenderBeforeUI() {
  if (!room_) return true;
  for (hom::HOMItem* item : room_->Items.Items()) item->DrawInRoom(Vec2(0.0f, 0.0f), 1.0f);
  return true;
}

void CucDemoRoomState::OnKeyDown(const input::KeyRecord& key) {
  gameflow::UIState::OnKeyDown(key);
  if (key.code == VK_ESCAPE) gameflow::GameFlowManager::Instance().GoTo(kReturnState, 0.0f);
}
