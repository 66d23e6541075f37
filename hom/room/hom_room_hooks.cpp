#include "hom/room/hom_room_hooks.h"

#include "core/string_util.h"
#include "hom/core/hom_action.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/core/hom_room_links.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_prerequisites.h"
#include "hom/room/hom_held_item.h"
#include "hom/room/hom_inventory_items.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_item_type_factory.h"
#include "hom/room/hom_layout_editor.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"

namespace hom {

namespace {

HOMIntercept*& InterceptSlot() {
  static HOMIntercept* intercept = nullptr;
  return intercept;
}

RoomServiceHooks& RoomServiceSlot() {
  static RoomServiceHooks hooks;
  return hooks;
}

void HookFreeRoom(HOMRoom* room) {
  HOMRoomPool::Instance().Free(room);
}

HOMRoom* HookParentRoom(HOMRoom* room) {
  return room ? room->SubRoom : nullptr;
}

// The context word is the caller's own object (a dialog), not an item of the room.
void HookRunActions(HOMRoom* room, const std::string& actions, void*) {
  if (room) room->RunActions(actions, false, std::string());
}

void HookAddItem(HOMRoom* room, HOMItem* item) {
  if (room) room->Items.AddToItemList(item);
}

void HookRemoveItem(HOMRoom* room, HOMItem* item, bool destroy) {
  if (!room || room->Items.Remove(item, destroy)) return;
  room->SetAside.Remove(item, destroy);
}

void HookSortItems(HOMRoom* room, bool now) {
  if (room) room->SortItems(now);
}

void HookDrawRoom(HOMRoom* room, const Vec2& offset, float scale) {
  if (room) room->Draw(offset, scale);
}

void HookDrawRoomOverlay(HOMRoom* room, const Vec2& offset, float scale) {
  if (room) room->DrawEditorOverlay(offset, scale);
}

HOMItem* HookCreateItem(const std::string& text, HOMRoom* room) {
  std::string name;
  std::string kind;
  std::string extra;
  return HOMItemTypeFactory::Instance().Create(text, room, name, kind, extra).release();
}

void HookInitItem(HOMItem* item, const std::string& text, const std::string& second, int32_t x,
                  int32_t y, int32_t w, int32_t h, int32_t layer, const std::string& image) {
  if (!item) return;
  std::string name;
  std::string kind;
  std::string extra;
  HOMItemTypeFactory::ParseCustomData(text, name, kind, extra);
  // A layered item names its picture apart from its text: a sprite-set name the item loads
  // as its image, where the second text alone would be looked for in the room's folder.
  item->Init(name, second, x, y, w, h, layer, image.empty() ? extra : image);
}

void HookDeleteItem(HOMItem* item) {
  delete item;
}

Vec2 HookItemSize(HOMItem* item) {
  return item ? item->GetSize() : Vec2(0.0f, 0.0f);
}

Vec2 HookItemPosition(HOMItem* item, bool absolute) {
  return item ? item->GetPosition(absolute) : Vec2(0.0f, 0.0f);
}

void HookSetItemPosition(HOMItem* item, const Vec2& p, bool absolute) {
  if (item) item->SetPosition(p, absolute);
}

void HookSetItemRotation(HOMItem* item, float degrees) {
  if (item) item->SetRotation(degrees);
}

void HookSetItemLayer(HOMItem* item, int32_t layer) {
  if (item) item->SetLayer(layer);
}

void HookClearStoreFlags(HOMItem* item) {
  if (!item) return;
  item->SetRecordChanges(false);
  item->SetRestoreChanges(false);
}

void HookRecordItemState(HOMItem* item) {
  if (item) HOMItemStateStore::Current().Record(*item);
}

bool HookIsItemTalking(HOMItem* item) {
  return item && item->IsTalking();
}

void HookSetItemTalking(HOMItem* item, bool on) {
  if (item) item->SetTalking(on);
}

HOMItem* HookFindRoomItem(HOMRoom* room, const std::string& name) {
  return room ? room->FindItem(name) : nullptr;
}

void HookRunRoomActions(HOMRoom* room, const std::string& list, bool defer,
                        const std::string& itemName) {
  if (room) room->RunActions(list, defer, itemName);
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

RoomServiceHooks SetRoomServiceHooks(RoomServiceHooks hooks) {
  RoomServiceHooks old = RoomServiceSlot();
  RoomServiceSlot() = hooks;
  return old;
}

const RoomServiceHooks& GetRoomServiceHooks() {
  return RoomServiceSlot();
}

std::string CurrentRoomLocation(bool outermost) {
  HOMRoom* room = HOMRoomPool::Instance().CurrentRoom(nullptr);
  if (!room) return std::string();
  // Bounded: a broken chain of rooms must not loop.
  for (int depth = 0; outermost && room->SubRoom && depth < 64; ++depth) room = room->SubRoom;
  return room->Info ? room->Info->Name : room->Name;
}

void InstallRoomHooks() {
  InstallInventoryItemTable();

  RoomLinks links = GetRoomLinks();
  links.freeRoom = &HookFreeRoom;
  links.parentRoom = &HookParentRoom;
  links.runActions = &HookRunActions;
  links.addItem = &HookAddItem;
  links.removeItem = &HookRemoveItem;
  links.sortItems = &HookSortItems;
  links.drawRoom = &HookDrawRoom;
  links.drawRoomEditorOverlay = &HookDrawRoomOverlay;
  links.createItem = &HookCreateItem;
  links.initItem = &HookInitItem;
  links.deleteItem = &HookDeleteItem;
  links.itemSize = &HookItemSize;
  links.itemPosition = &HookItemPosition;
  links.setItemPosition = &HookSetItemPosition;
  links.setItemRotation = &HookSetItemRotation;
  links.setItemLayer = &HookSetItemLayer;
  links.clearItemStoreFlags = &HookClearStoreFlags;
  links.recordItemState = &HookRecordItemState;
  links.isItemTalking = &HookIsItemTalking;
  links.setItemTalking = &HookSetItemTalking;
  links.createLayoutEditor = &CreateLayoutEditor;
  SetRoomLinks(links);

  ActionLookups lookups = GetActionLookups();
  lookups.findRoomItem = &HookFindRoomItem;
  lookups.runRoomActions = &HookRunRoomActions;
  SetActionLookups(lookups);
}

}  // namespace hom

// The table's entries for the lists of empty ones.
namespace {
void ListRoomServiceHooksEntries(std::vector<vantor::HookState>& out) {
  const hom::RoomServiceHooks& t = hom::GetRoomServiceHooks();
  vantor::CollectHooks(out, t.refreshGoals);
}
const vantor::HookTableRegistration kRoomServiceHooksTable("RoomServiceHooks", &ListRoomServiceHooksEntries);
}  // namespace
