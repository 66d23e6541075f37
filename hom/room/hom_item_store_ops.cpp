// The item-state store's operations on room items.
#include <string>
#include <vector>

#include "core/string_util.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_state.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

// The room text used when the item has no room or no room info.
constexpr const char* kStoreUnknownRoom = "UNKNOWN_ROOM";

std::string StoreRoomText(const HOMItem& item) {
  const HOMRoom* room = item.GetRoom();
  return room && room->Info ? room->Info->Name : std::string(kStoreUnknownRoom);
}

void StoreCopyFlags(const HOMItem& item, ItemStateRecord& r) {
  // The slot order is shared with Apply and UpdateFlags.
  r.flags[0] = item.IsActive();
  r.flags[1] = item.IsVisible();
  r.flags[2] = item.IsHint();
  r.flags[3] = item.IsSparkle();
  r.flags[4] = item.IsKilled();
  r.flags[5] = item.IsGlowOnHover();
}

// The state object's text; empty without a state object.
std::string StoreStateText(const HOMItem& item) {
  const HOMItemState* state = item.GetState();
  return state ? state->GetStateName() : std::string();
}

void StoreSetFlag(bool& field, int value) {
  // A negative value leaves the flag as it is, 0 clears it and a positive value sets it.
  // UpdateFlags(item, -1, 1, ...) changes only the visible flag.
  if (value >= 0) field = value > 0;
}

}  // namespace

void HOMItemStateStore::Apply(HOMItem& item) {
  // Mode 2 or above, or an item that does not restore changes, skips restoring; mode 1 still
  // restores while Record is blocked.
  if (mode >= 2 || !item.GetRestoreChanges()) return;
  const ItemStateRecord* r = Find(item.GetPersistentKey());
  if (!r) return;
  item.SetActiveFlag(r->flags[0]);
  item.SetVisibleFlag(r->flags[1]);
  item.SetHintFlag(r->flags[2]);
  item.SetSparkleFlag(r->flags[3]);
  item.SetKilledFlag(r->flags[4]);
  item.SetGlowOnHover(r->flags[5]);
  item.SetPositionField(Vec2(r->x, r->y));
  item.SetRotationField(r->rotation);
  item.SetCursorName(r->cursor);
  if (!r->state.empty()) {
    // Copied first: the restore records the item into this record.
    const std::string text = r->state;
    // The item is asked for a state with an empty name when it has no state object.
    if (!item.GetState()) item.SetState(std::string(), false);
    if (HOMItemState* state = item.GetState()) state->Restore(text);
  }
  // A localized room keeps its laid-out rectangles.
  const HOMRoom* room = item.GetRoom();
  if (room && room->Info && room->Info->Localized) {
    item.SetPositionField(item.GetStartPosition());
    item.SetSize(item.GetStartSize());
  }
  // Saves only outside room loading, and only for items that record changes.
  if (room && !room->Loading && item.GetRecordChanges()) SaveIfParanoid();
}

void HOMItemStateStore::Record(HOMItem& item) {
  // Mode 1 or above blocks recording.
  if (mode >= 1 || !item.GetRecordChanges()) return;
  const std::string key = item.GetPersistentKey();
  ItemStateRecord* r = FindMutable(key);
  if (!r) {
    ItemStateRecord made;
    made.key = key;
    made.room = StoreRoomText(item);
    Insert(made);
    // Inserted, then looked up again to get a writable record.
    r = FindMutable(key);
  }
  const Vec2 position = item.GetPosition(true);
  r->x = position.x;
  r->y = position.y;
  r->rotation = item.GetRotation();
  StoreCopyFlags(item, *r);
  r->cursor = item.GetCursorName();
  r->state = StoreStateText(item);
  SaveIfParanoid();
}

void HOMItemStateStore::UpdateFlags(HOMItem& item, int active, int visible, int hint, int sparkle,
                                    int deleted, int glow, const std::string& cursor) {
  if (mode >= 1 || !item.GetRecordChanges()) return;
  ItemStateRecord* r = FindMutable(item.GetPersistentKey());
  if (!r) {
    // With no record yet, a full Record is made instead.
    Record(item);
    return;
  }
  StoreSetFlag(r->flags[0], active);
  StoreSetFlag(r->flags[1], visible);
  StoreSetFlag(r->flags[2], hint);
  StoreSetFlag(r->flags[3], sparkle);
  StoreSetFlag(r->flags[4], deleted);
  StoreSetFlag(r->flags[5], glow);
  if (!cursor.empty()) r->cursor = cursor;
  SaveIfParanoid();
}

void HOMItemStateStore::Forget(HOMItem& item) {
  if (mode >= 1 || !item.GetRecordChanges()) return;
  Erase(item.GetPersistentKey());
  SaveIfParanoid();
}

void HOMItemStateStore::ForgetRoom(const std::string& roomName) {
  if (roomName.empty()) return;
  // Rooms are matched case-insensitively.
  const std::string wanted = util::ToLower(roomName);
  std::vector<std::string> keys;
  for (const auto& r : records_) {
    if (util::ToLower(r->room) == wanted) keys.push_back(r->key);
  }
  // Keys are collected before erasing, so records_ is not changed while it is being iterated.
  for (const std::string& key : keys) Erase(key);
}

}  // namespace hom
