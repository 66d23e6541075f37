/*
 * Binds a cutscene actor to an item of the current room by name and forwards hit tests and
 * animation changes to it. The room pool's freed-room event clears both room and item, so a freed
 * room is never touched. Each update checks that the item is still in the room's list and forgets
 * it if not; the forwarding calls do nothing while no item is bound.
 */
#include "hom/room/hom_item_actor.h"

#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"

namespace hom {

cutscene::CutsceneObject* HOMCutsceneRoomItem::Create(void* owner) {
  return new HOMCutsceneRoomItem(owner);
}

HOMCutsceneRoomItem::HOMCutsceneRoomItem(void* owner) : cutscene::CutsceneObject(owner) {
  HOMRoomPool::Instance().AddListener(this, &HOMCutsceneRoomItem::OnRoomFreed, this);
}

HOMCutsceneRoomItem::~HOMCutsceneRoomItem() {
  HOMRoomPool::Instance().RemoveListener(this);
}

void HOMCutsceneRoomItem::Update(float) {
  GetItemIndex();
}

void HOMCutsceneRoomItem::Render(const Vec2&, float) {}

void HOMCutsceneRoomItem::Init(const std::string& name) {
  SetTarget(name);
}

HOMItem* HOMCutsceneRoomItem::SetTarget(const std::string& name) {
  // The room is taken only on the first call; later calls search the same room even if the pool's
  // current room has changed.
  if (!room_) room_ = HOMRoomPool::Instance().CurrentRoom(HOMRoomPool::GetDefaultOwner());
  if (!room_) return nullptr;
  item_ = room_->Items.FindByName(name);
  return item_;
}

int32_t HOMCutsceneRoomItem::GetItemIndex() {
  if (!room_ || !item_) return -1;
  const std::vector<HOMItem*>& items = room_->Items.Items();
  for (size_t i = items.size(); i > 0; --i) {
    if (items[i - 1] == item_) return static_cast<int32_t>(i - 1);
  }
  // Not found: clearing the item makes HitTest and SetAnimation no-ops from now on.
  item_ = nullptr;
  return -1;
}

bool HOMCutsceneRoomItem::HitTest(const Vec2& point) {
  return item_ && item_->HitTest(point);
}

void HOMCutsceneRoomItem::SetAnimation(const std::string& name) {
  if (item_) item_->SetCustomData(name);
}

void HOMCutsceneRoomItem::OnRoomFreed(HOMRoom* room, void* user) {
  auto* self = static_cast<HOMCutsceneRoomItem*>(user);
  // Frees of other rooms are ignored.
  if (!self || room != self->room_) return;
  self->room_ = nullptr;
  self->item_ = nullptr;
}

}  // namespace hom
