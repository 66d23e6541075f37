#include "hom/room/hom_room_hooks.h"

#include "core/string_util.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_inventory.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_prerequisites.h"
#include "hom/room/hom_held_item.h"
#include "hom/room/hom_inventory_items.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"

namespace hom {

namespace {

HOMIntercept*& InterceptSlot() {
  static HOMIntercept* intercept = nullptr;
  return intercept;
}

// Inventory first, then the cursor, then the keywords; the first unmet one decides.
bool PrerequisiteMet(const PrerequisiteInfo& info) {
  if (!info.Inventory.empty()) {
    HOMInventory* inventory = HOMInventory::Current();
    if (inventory && !inventory->HasItem(info.Inventory, true, true)) return false;
  }
  if (!info.MouseItem.empty()) {
    HOMMouseItem* mouse = HOMMouseItem::Existing();
    const ItemInfo* held = mouse ? mouse->Held : nullptr;
    if (!held || !util::EqualsNoCase(held->GetName(), info.MouseItem)) return false;
  }
  if (info.Keyword.empty()) return true;
  // Without a profile store no keyword can be set, so the condition does not hold.
  HOMGameRMS* rms = HOMGameRMS::Instance();
  return rms && rms->TestKeywords(info.Keyword, false);
}

}  // namespace

bool CheckPrerequisite(HOMItem* item, bool* returnFail, bool feedback) {
  if (!item) return true;
  const PrerequisiteInfo* info = PrerequisiteData::Instance().Find(item->GetName());
  if (!info) return true;
  if (PrerequisiteMet(*info)) return true;
  if (feedback) {
    HOMRoom* room = item->GetRoom();
    if (!info->FailTooltip.empty() && room) room->ShowTooltip(info->FailTooltip, 4.0f, 0);
    if (!info->FailAction.empty()) item->RunActions(info->FailAction);
  }
  // Written only on a refusal: a pass leaves the caller's flag as it was.
  if (returnFail) *returnFail = info->ReturnFail;
  return false;
}

HOMIntercept::HOMIntercept() {
  InterceptSlot() = this;
}

HOMIntercept::~HOMIntercept() {
  // Only the current one clears the slot: an older interceptor deleted after its successor
  // was made must not leave the live successor without its clicks.
  if (InterceptSlot() == this) InterceptSlot() = nullptr;
}

HOMIntercept* HOMIntercept::Current() {
  return InterceptSlot();
}

bool HOMIntercept::OnInventoryRelease(const ItemRecordView*, HOMInventory*) {
  return false;
}

bool HOMIntercept::OnClickRecord(const ItemRecordView*, uint32_t) {
  return false;
}

bool HOMIntercept::OnClickItem(HOMItem* item, uint32_t word) {
  return item && item->GetItemRecord() ? OnClickRecord(item->GetItemRecord(), word) : false;
}

bool HOMIntercept::OnInventoryHover(const ItemRecordView*, HOMInventory*) {
  return false;
}

bool HOMIntercept::OnHoverItem(HOMItem*) {
  return false;
}

std::string CurrentRoomLocation(bool outermost) {
  HOMRoom* room = HOMRoomPool::Instance().CurrentRoom(nullptr);
  if (!room) return std::string();
  // Bounded: a broken chain of rooms must not loop.
  for (int depth = 0; outermost && room->SubRoom && depth < 64; ++depth) room = room->SubRoom;
  return room->Info ? room->Info->Name : room->Name;
}

}  // namespace hom
