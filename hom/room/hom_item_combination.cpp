/*
 * Combines two items, each either a room item or an inventory item given by its record, by looking
 * up their combination record. A match whose prerequisite keywords hold gives the result, plays
 * the effect, adds the journal entry, uses up the named items and runs the action. A missing or
 * blocked combination plays the wrong sound and shows a refusal text unless the flags silence it.
 * The three entry functions fill a CombineContext and all go through CombineItems, which also
 * decides whether the cursor lets go of its item.
 */
#include "hom/room/hom_item_combination.h"

#include "core/string_util.h"
#include "hom/core/hom_content.h"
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

constexpr float kCombineMessageSeconds = 4.0f;

// At least one of the keywords (split at any of ",;/&") is set.
bool AnyKeywordSet(HOMGameRMS& store, const std::string& text) {
  for (const std::string& keyword : util::Tokenize(text, ",;/&", true)) {
    if (store.TestKeyword(keyword)) return true;
  }
  return false;
}

// The held inventory item stays in use: the inventory still has a piece with uses left.
bool StillInUse(HOMInventory& inventory, const ItemInfo* record) {
  if (!record) return false;
  HOMInventoryEntry* entry = inventory.Find(record->Name);
  // A piece stays in use while its uses are below ReuseQuantity: with ReuseQuantity 3, 2 uses keep
  // it and 3 do not.
  return entry && entry->quantity > 0 && entry->uses < record->ReuseQuantity;
}

bool IsHeld(const ItemInfo* record) {
  HOMMouseItem* mouse = HOMMouseItem::Existing();
  return record && mouse && mouse->Held == record;
}

std::string RefusalText(const CombineContext& context, bool prerequisiteFailed) {
  // Order of choice: the requisite text when the prerequisite failed, then B's failure text, then
  // A's, then the room's text or the default key.
  if (prerequisiteFailed && context.combination &&
      !context.combination->RequisiteString.empty()) {
    return context.combination->RequisiteString;
  }
  if (!context.recordB->CombineFailed.empty()) return context.recordB->CombineFailed;
  if (!context.recordA->CombineFailed.empty()) return context.recordA->CombineFailed;
  return context.room ? context.room->GetCombineFailedText() : "DEFAULT_COMBINE_FAILED";
}

void GiveResult(CombineContext& context, HOMInventory& inventory, bool& release) {
  const CombinationInfo& combination = *context.combination;
  if (combination.Result.empty()) return;
  const ItemInfo* result = ItemData::Instance().Find(combination.Result);
  // The result goes into the inventory and replaces what the cursor holds; clearing release makes
  // CombineItems leave the new item on the cursor.
  if (combination.KeepResultOnCursor) {
    inventory.Add(combination.Result, true, 1);
    if (HOMMouseItem* mouse = HOMMouseItem::Instance()) {
      mouse->Release(false, 0);
      if (result) mouse->PickUp(result);
    }
    release = false;
    return;
  }
  if (result) HOMAudioManager::Instance().FireItemInfoEvent(result, kEventOnInventory);
  // When the go_inv transition toward the result starts, the item is not added here; otherwise it
  // is added directly with a found message.
  if (result && context.room &&
      HOMTransitionManager::StartWithTarget("go_inv", result, context.room, 0, 1)) {
    return;
  }
  inventory.Add(combination.Result, true, 1);
  if (context.room) context.room->ShowFoundMessage(combination.Result);
}

}  // namespace

void RemoveUsedItem(CombineContext& context, const std::string& name, bool& release, bool force,
                    bool preferB) {
  // B is chosen when preferB is set and B has the name, or whenever A lacks it; a name matching
  // neither side falls to B, and two records with the same name go to A unless preferB is set.
  const bool isB = (preferB && context.recordB && util::EqualsNoCase(context.recordB->Name, name)) ||
                   !(context.recordA && util::EqualsNoCase(context.recordA->Name, name));
  (isB ? context.usedB : context.usedA) = true;
  HOMItem* item = isB ? context.roomItemB : context.roomItemA;
  const ItemInfo* record = isB ? context.recordB : context.recordA;
  if (item) {
    // Drops the room's hover pointer so it never points at an item being killed or hidden.
    if (context.room && context.room->HoveredItem == item) context.room->HoveredItem = nullptr;
    if (force) {
      item->SetKilled(true);
    } else {
      item->RunActions("HIDE_ITEM");
    }
    return;
  }
  HOMInventory* inventory = HOMInventory::Current();
  if (!inventory || !record) return;
  HOMAudioManager::Instance().FireItemInfoEvent(record, kEventOnDrop);
  const bool usedUp = inventory->Remove(record->Name, false);
  // For the held record, release stays set only when Remove returns true and no piece with uses
  // left remains.
  if (release && IsHeld(record)) release = usedUp && !StillInUse(*inventory, record);
}

bool CombineItems(CombineContext& context) {
  if (!context.recordA || !context.recordB) return false;
  HOMInventory* inventory = HOMInventory::Current();
  HOMGameRMS* store = HOMGameRMS::Instance();
  if (!inventory || !store) return false;
  bool release = true;
  bool allowed = true;
  bool result = false;
  // Each side must be a room item or something the inventory has; otherwise nothing happens and
  // false is returned.
  if (!context.roomItemA && !inventory->HasItem(context.recordA->Name, true, true)) return false;
  if (!context.roomItemB && !inventory->HasItem(context.recordB->Name, true, true)) return false;
  context.combination =
      CombinationData::Instance().FindCombination(context.recordA->Name, context.recordB->Name);
  const CombinationInfo* combination = context.combination;
  // A prerequisite list with none of its keywords set blocks the combination, and the refusal then
  // uses the requisite text.
  if (combination && !combination->Prerequisite.empty() &&
      !AnyKeywordSet(*store, combination->Prerequisite)) {
    allowed = false;
  }
  HOMAudioManager& sounds = HOMAudioManager::Instance();
  // The one room item of a pair with an inventory item, which the room may veto on.
  HOMItem* single = nullptr;
  // Exactly one side is a room item: the two null tests differ.
  if ((context.roomItemA != nullptr) != (context.roomItemB != nullptr)) {
    single = context.roomItemA ? context.roomItemA : context.roomItemB;
  }
  if (combination && allowed) {
    // A room veto returns true with nothing else done: no sound, no result and no cursor change.
    if (single && context.room && !context.room->AllowsCombination(single, combination)) {
      return true;
    }
    result = true;
    sounds.FireItemInfoEvent(context.recordA, kEventOnCorrect);
    GiveResult(context, *inventory, release);
    // The effect plays on B's room item when there is one, else on A's.
    HOMItem* onItem = context.roomItemB ? context.roomItemB : context.roomItemA;
    if (!combination->PlayEffect.empty() && onItem && context.room) {
      context.room->CreateEffectOnItem(combination->PlayEffect, onItem, onItem, 1);
    }
    if (!combination->Journal.empty() && JournalEnabled) {
      if (HOMContent* content = HOMContent::Get()) content->AddJournalEntry(combination->Journal);
    }
    if (combination->DeleteA) {
      RemoveUsedItem(context, combination->ItemA, release, combination->ForceDelete, false);
    }
    if (combination->DeleteB) {
      // With the same item named twice, B is the one used up here.
      RemoveUsedItem(context, combination->ItemB, release, combination->ForceDelete, true);
    }
    if (!combination->Action.empty()) {
      // The action runs on a room item the deletes did not use up, B first, else on the room.
      if (context.roomItemB && !context.usedB) {
        context.roomItemB->RunActions(combination->Action);
      } else if (context.roomItemA && !context.usedA) {
        context.roomItemA->RunActions(combination->Action);
      } else if (context.room) {
        context.room->RunActions(combination->Action, false, std::string());
      }
    }
    const ItemInfo* heldSide = nullptr;
    if (!context.roomItemA && IsHeld(context.recordA)) {
      heldSide = context.recordA;
    } else if (!context.roomItemB && IsHeld(context.recordB)) {
      heldSide = context.recordB;
    }
    // The cursor keeps its item when release was cleared or the held inventory side still has a
    // usable piece; the inventory is refreshed and the call returns early.
    if (!release || (heldSide && StillInUse(*inventory, heldSide))) {
      inventory->Refresh(false, true);
      return result;
    }
  } else if (single && context.room && !context.room->AllowsRefusal(single, combination)) {
    return false;
  } else if (!(context.flags & CombineContext::kQuiet)) {
    sounds.FireItemInfoEvent(context.recordA, kEventOnWrong);
    if (!(context.flags & CombineContext::kSilent) && context.room) {
      context.room->ShowTooltip(RefusalText(context, !allowed), kCombineMessageSeconds, 0);
    }
  }
  // A quiet failure refreshes the inventory and leaves the cursor alone.
  if ((context.flags & CombineContext::kQuiet) && !result) {
    inventory->Refresh(false, true);
    return false;
  }
  if (HOMMouseItem* mouse = HOMMouseItem::Existing()) {
    // A held item is let go here, with !result as the first argument.
    if (mouse->Held) mouse->Release(!result, 0);
  }
  return result;
}

// The held item is side A and the room item side B, so B is the item an action or effect targets.
bool UseItemOnRoomItem(const ItemInfo* held, HOMItem* roomItem, HOMRoom* room, uint32_t flags) {
  if (!held || !roomItem || !room) return false;
  CombineContext context;
  context.room = room;
  context.roomItemB = roomItem;
  context.recordA = held;
  context.recordB = roomItem->GetRecord();
  context.flags = flags;
  return CombineItems(context);
}

// Both sides are inventory records, so no room veto applies and any action runs on the room.
bool CombineInventoryItems(const ItemInfo* recordA, const ItemInfo* recordB, HOMRoom* room,
                           uint32_t flags) {
  if (!recordA || !recordB || !room) return false;
  CombineContext context;
  context.room = room;
  context.recordA = recordA;
  context.recordB = recordB;
  context.flags = flags;
  return CombineItems(context);
}

// Both sides are room items, so the room's veto checks, which need exactly one room item, are not
// made.
bool CombineRoomItems(HOMItem* itemA, HOMItem* itemB, HOMRoom* room, uint32_t flags) {
  if (!itemA || !itemB || !room) return false;
  CombineContext context;
  context.room = room;
  context.roomItemA = itemA;
  context.roomItemB = itemB;
  context.recordA = itemA->GetRecord();
  context.recordB = itemB->GetRecord();
  context.flags = flags;
  return CombineItems(context);
}

}  // namespace hom
