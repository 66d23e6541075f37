#include "hom/room/hom_item_combine.h"

#include "core/string_util.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_profile_data.h"
#include "hom/core/hom_sound_event_manager.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_held_item.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

constexpr float kCombineTextSeconds = 4.0f;

CombineJournalAdder& CombineJournalSlot() {
  static CombineJournalAdder adder = nullptr;
  return adder;
}

// An inventory side (no room item) takes part only while the inventory holds a piece of it.
bool CombineSideHeld(const HOMItem* item, const ItemInfo* record, HOMInventory* inventory) {
  if (item) return true;
  return inventory && inventory->HasItem(record->Name, true, false);
}

std::string CombineFailText(const CombinationInfo* combination, const ItemInfo* held,
                            const ItemInfo* target, HOMRoom& room) {
  if (combination && !combination->RequisiteString.empty()) return combination->RequisiteString;
  if (held && !held->CombineFailed.empty()) return held->CombineFailed;
  if (target && !target->CombineFailed.empty()) return target->CombineFailed;
  return room.GetCombineFailedText();
}

// A consumed side: a room item is deleted, an inventory record gives up a piece (all of it
// when forced).
void CombineConsume(HOMItem* item, const ItemInfo* record, bool force, HOMInventory* inventory) {
  if (item) {
    if (!item->IsKilled()) item->SetKilled(true);
    return;
  }
  if (inventory && record) inventory->Remove(record->Name, force);
}

void CombineGiveResult(const CombinationInfo& combination, HOMRoom* room, HOMInventory* inventory) {
  if (combination.Result.empty()) return;
  const ItemInfo* result = ItemData::Instance().Find(combination.Result);
  if (combination.KeepResultOnCursor) {
    if (inventory) inventory->Add(combination.Result, true, 1);
    if (result) {
      if (HOMMouseItem* mouse = HOMMouseItem::Instance()) mouse->PickUp(result);
    }
    return;
  }
  if (result && HOMTransitionManager::StartWithTarget("go_inv", result, room, 0, 1)) return;
  // Without a record to fly the result still arrives.
  if (inventory) inventory->Add(combination.Result, true, 1);
}

}  // namespace

static CombineHandler& CombineHandlerSlot() {
  static CombineHandler handler = nullptr;
  return handler;
}

CombineHandler SetCombineHandler(CombineHandler handler) {
  CombineHandler old = CombineHandlerSlot();
  CombineHandlerSlot() = handler;
  return old;
}

CombineHandler GetCombineHandler() {
  return CombineHandlerSlot();
}

CombineJournalAdder SetCombineJournalAdder(CombineJournalAdder adder) {
  CombineJournalAdder old = CombineJournalSlot();
  CombineJournalSlot() = adder;
  return old;
}

CombineJournalAdder GetCombineJournalAdder() {
  return CombineJournalSlot();
}

bool CombineItems(const CombineRequest& request) {
  if (CombineHandler handler = CombineHandlerSlot()) return handler(request);
  const ItemInfo* a = request.firstRecord;
  const ItemInfo* b = request.secondRecord;
  HOMInventory* inventory = HOMInventory::Current();
  HOMAudioManager& sounds = HOMAudioManager::Instance();
  const CombinationInfo* combination =
      a && b ? CombinationData::Instance().FindCombination(a->Name, b->Name) : nullptr;
  bool usable = combination != nullptr;
  if (usable && !combination->Prerequisite.empty()) {
    if (HOMGameRMS* rms = HOMGameRMS::Instance()) {
      usable = rms->TestKeywords(combination->Prerequisite, false);
    }
  }
  usable = usable && CombineSideHeld(request.first, a, inventory) &&
           CombineSideHeld(request.second, b, inventory);
  if (!usable) {
    if (a) sounds.FireItemInfoEvent(a, kEventOnWrong);
    if (request.room && !(request.mode & CombineRequest::kQuiet)) {
      request.room->ShowTooltip(CombineFailText(combination, a, b, *request.room),
                                kCombineTextSeconds, 0);
    }
    return false;
  }

  sounds.FireItemInfoEvent(a, kEventOnUse);
  if (b) sounds.FireItemInfoEvent(b, kEventOnUse);
  CombineGiveResult(*combination, request.room, inventory);
  if (!combination->PlayEffect.empty() && request.room) {
    HOMItem* on = request.second ? request.second : request.first;
    if (on) request.room->CreateEffectOnItem(combination->PlayEffect, on, on, 1);
  }
  if (!combination->Journal.empty() && JournalEnabled && CombineJournalSlot()) {
    CombineJournalSlot()(combination->Journal);
  }
  // Which side is the record's ItemA: the table may list the pair either way round.
  const bool firstIsA = util::ToLower(combination->ItemA) == util::ToLower(a->Name);
  HOMItem* itemA = firstIsA ? request.first : request.second;
  HOMItem* itemB = firstIsA ? request.second : request.first;
  const ItemInfo* recordA = firstIsA ? a : b;
  const ItemInfo* recordB = firstIsA ? b : a;
  if (combination->DeleteA) CombineConsume(itemA, recordA, combination->ForceDelete, inventory);
  if (combination->DeleteB) CombineConsume(itemB, recordB, combination->ForceDelete, inventory);
  if (!combination->Action.empty() && request.room) {
    request.room->RunActions(combination->Action, false, std::string());
  }
  return true;
}

}  // namespace hom
