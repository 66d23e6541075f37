/*
 * Supplies the default implementations behind the ActionCalls table of hooks and the current table
 * that GetActionCalls returns. A table passed to SetActionCalls or built by DefaultActionCalls has
 * each unset slot that has a default here filled with it; slots without a default, such as
 * ShowFoundMessage or AddReward, stay as given. The current table is built with the defaults on
 * first use. At the end a registration lists every slot under the name "ActionCalls" for a
 * hook-table registry.
 */
#include "hom/room/hom_action_calls.h"

#include "app/game_app.h"
#include "audio/audio_manager.h"
#include "core/screen_metrics.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_complex_light.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_effect_kinds.h"
#include "hom/room/hom_item_state.h"
#include "hom/room/hom_scene_item_kinds.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

// Fires the item's hint event, then, if its record names a HintFX, makes that effect through the
// current table, so a replaced CreateEffectOnItem is used; the item is both target and followed,
// with an offset of 9999. The integer argument is ignored.
void CallsShowHintFX(HOMRoom* room, HOMItem* item, int32_t) {
  if (!item) return;
  HOMAudioManager::Instance().FireItemEvent(item, kEventOnHint);
  const ItemInfo* record = item->GetRecord();
  if (record && !record->HintFX.empty()) {
    GetActionCalls().CreateEffectOnItem(room, record->HintFX, item, item, 9999);
  }
}
// An effect item on the item's rectangle, drawn offset layers in front of it; none when the
// effect cannot be made.
HOMItem* CallsCreateEffectOnItem(HOMRoom* room, const std::string& name, HOMItem* item,
                                 HOMItem* followed, int32_t offset) {
  if (!room || !item) return nullptr;
  // The effect item is deleted here if it cannot be made; otherwise the room's item list receives
  // it.
  auto* made = new HOMItemEffect(room);
  made->SetTargetItem(item);
  made->SetRestoreChanges(false);
  made->SetRecordChanges(false);
  const Vec2 position = item->GetPosition(true);
  const Vec2 size = item->GetSize();
  // Position and size are scaled by the screen size into pixels; for example x 0.25 on a width of
  // 1024 gives 256.
  const float w = static_cast<float>(ScreenMetrics.width);
  const float h = static_cast<float>(ScreenMetrics.height);
  made->Init(name, name, static_cast<int32_t>(position.x * w), static_cast<int32_t>(position.y * h),
             static_cast<int32_t>(size.x * w), static_cast<int32_t>(size.y * h),
             item->GetLayer() - offset, std::string());
  if (!made->GetEffect()) {
    delete made;
    return nullptr;
  }
  made->SetFollowedItem(followed, followed == item);
  room->Items.AddToItemList(made);
  // Set so the room sorts its items again now that one with a new layer has been added.
  room->SortPending = true;
  return made;
}
// Without item transitions the flight lands at once: the item goes into the inventory.
void CallsStartItemTransition(HOMRoom*, HOMItem* item, const std::string&) {
  const ItemInfo* record = item ? item->GetRecord() : nullptr;
  HOMInventory* inventory = HOMInventory::Current();
  // Nothing happens for a null item, an item without record, or when there is no current
  // inventory.
  if (record && inventory) inventory->Add(record->Name, true, 1);
}
bool CallsIsPuzzleSolved(HOMItem* item) {
  // Only items whose type name is "puzzle" are cast and asked; every other item counts as
  // unsolved.
  if (!item || item->GetTypeName() != "puzzle") return false;
  return static_cast<HOMItemPuzzle*>(item)->IsSolved();
}
const ItemStateInfo* CallsGetStateInfo(HOMItem* item) {
  const HOMItemState* state = item ? item->GetState() : nullptr;
  // Null for a null item or an item without state.
  return state ? state->GetCurrent() : nullptr;
}
HOMAction* CallsCreateComplexLight(HOMItem* item, ActionInfo* record, HOMRoom* room) {
  return CreateComplexLight(item, record, room);
}
Achievements* CallsGetAchievements() {
  // Null while there is no g_app.
  return g_app ? g_app->GetAchievements() : nullptr;
}
void CallsPlaySound(const std::string& name) {
  audio::AudioManager::Instance().PlaySound(name, false);
}
void CallsStartLoop(const std::string& name) {
  audio::AudioManager::Instance().StartLoop(name);
}
void CallsPlayMusic(const std::string& name) {
  audio::AudioManager::Instance().PlayMusic(name);
}
void CallsSetMusicTrack(const std::string& name, bool start) {
  audio::AudioManager::Instance().SetMusicTrack(name, start);
}

template <typename H>
void CallsFill(H& slot, typename H::Fn least) {
  // Only unset slots are filled, so hooks supplied by the caller are kept.
  if (!slot.IsSet()) slot = least;
}

ActionCalls CallsFilled(ActionCalls c) {
  CallsFill(c.ShowHintFX, &CallsShowHintFX);
  CallsFill(c.CreateEffectOnItem, &CallsCreateEffectOnItem);
  CallsFill(c.StartItemTransition, &CallsStartItemTransition);
  CallsFill(c.IsPuzzleSolved, &CallsIsPuzzleSolved);
  CallsFill(c.GetStateInfo, &CallsGetStateInfo);
  CallsFill(c.CreateComplexLight, &CallsCreateComplexLight);
  CallsFill(c.GetAchievements, &CallsGetAchievements);
  CallsFill(c.PlaySound, &CallsPlaySound);
  CallsFill(c.StartLoop, &CallsStartLoop);
  CallsFill(c.PlayMusic, &CallsPlayMusic);
  CallsFill(c.SetMusicTrack, &CallsSetMusicTrack);
  return c;
}

ActionCalls& CallsSlot() {
  // A function-local static, initialized once with the defaults on first use.
  static ActionCalls calls = CallsFilled(ActionCalls());
  return calls;
}

}  // namespace

ActionCalls DefaultActionCalls() {
  return CallsFilled(ActionCalls());
}

// Returns the previous table so a caller can restore it later; the new one is completed with
// defaults before it becomes current.
ActionCalls SetActionCalls(const ActionCalls& calls) {
  ActionCalls old = CallsSlot();
  CallsSlot() = CallsFilled(calls);
  return old;
}

const ActionCalls& GetActionCalls() {
  return CallsSlot();
}

}  // namespace hom

// The table's entries for the lists of empty ones.
namespace {
// Reads the current table at call time, so it reports whatever SetActionCalls last installed.
void ListActionCallsEntries(std::vector<vantor::HookState>& out) {
  const hom::ActionCalls& t = hom::GetActionCalls();
  vantor::CollectHooks(out, t.ShowHintFX,
                       t.ShowFoundMessage,
                       t.CreateEffectOnItem,
                       t.StartItemTransition,
                       t.ClearClickedItem,
                       t.StartWithTarget,
                       t.IsPuzzleSolved,
                       t.GetStateInfo,
                       t.PointAtItem,
                       t.PointAtWidget,
                       t.AddReward,
                       t.CreateComplexLight,
                       t.GetAchievements,
                       t.PlaySound,
                       t.StartLoop,
                       t.PlayMusic,
                       t.SetMusicTrack);
}
// A namespace-scope object, so the registration is made during static initialization.
const vantor::HookTableRegistration kActionCallsTable("ActionCalls", &ListActionCallsEntries);
}  // namespace
