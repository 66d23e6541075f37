/*
 * Each action here marks itself done at the start of Execute, checks the Var fields its record
 * needs, and refuses through HOM_ACTION_REFUSE when they are missing. The tests work out a
 * condition and pass Var2 (it holds) or Var3 (it does not) to RunActionBranch. The conditions are
 * keywords in the shared HOMGameRMS store, whether a room item exists or is shown, an inventory
 * count, a puzzle's solved flag, and item states. Keyword actions can tag their keywords with an
 * owner value taken from the room pointer. RegisterTestActions maps each action name to a creator,
 * and template arguments supply the constructor's bool flag.
 */
#include "hom/room/hom_actions_test.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/log.h"
#include "core/string_util.h"
#include "hom/core/hom_deferred_room.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_inventory.h"
#include "hom/room/hom_layout.h"
#include "hom/data/hom_data_item_states.h"
#include "hom/room/hom_actions_common.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_state.h"
#include "hom/room/hom_scene_item_kinds.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"

namespace hom {

namespace {

// Pending keywords are tagged with the room that set them.
uint32_t TestActionOwnerTag(const HOMRoom* room) {
  // The tag is the room's address cut to 32 bits. Callers pass 0 instead when the record leaves
  // the relevant Var empty, so 0 means no room owner.
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(room));
}

// Args are non-type template values added after the three shared constructor arguments, so one
// class with a bool flag can serve two action names. With no Args, the inherited three-argument
// constructor is used.
template <typename T, auto... Args>
std::unique_ptr<HOMAction> TestActionMake(HOMItem* item, ActionInfo* record, HOMRoom* room) {
  return std::make_unique<T>(item, record, room, Args...);
}

}  // namespace

void HOMActionSetKeyword::Execute() {
  // done_ is set before any check, so every return path below, refusals included, leaves the
  // action marked done.
  done_ = true;
  if (record_->Var1.empty()) {
    HOM_ACTION_REFUSE(this, " Keywords need at least Var1 set!");
    return;
  }
  HOMGameRMS* store = HOMGameRMS::Instance();
  if (!store) return;
  // A non-empty Var3 tags the keywords in Var1 with this room. A non-empty Var2 sets the flag
  // passed as the second argument.
  const uint32_t owner = record_->Var3.empty() ? 0 : TestActionOwnerTag(room_);
  store->SetKeywords(record_->Var1, !record_->Var2.empty(), owner, true);
}

HOMActionCommitKeywords::HOMActionCommitKeywords(HOMItem* item, ActionInfo* record, HOMRoom* room,
                                                 bool clear)
    : HOMAction(item, record, room), clear_(clear) {}

void HOMActionCommitKeywords::Execute() {
  done_ = true;
  HOMGameRMS* store = HOMGameRMS::Instance();
  if (!store) return;
  // Var1 here only scopes the action to this room's tag. clear_ is true for CLEAR_KEYWORDS, which
  // discards the owner's keywords instead of committing them.
  const uint32_t owner = record_->Var1.empty() ? 0 : TestActionOwnerTag(room_);
  if (clear_) {
    store->DiscardKeywords(owner, true);
  } else {
    store->CommitKeywords(owner);
  }
}

HOMActionTestKeyword::HOMActionTestKeyword(HOMItem* item, ActionInfo* record, HOMRoom* room,
                                           bool any)
    : HOMAction(item, record, room), any_(any) {}

void HOMActionTestKeyword::Execute() {
  done_ = true;
  // Only one branch list has to be present. When the condition selects the empty one, an empty
  // list is run.
  if (record_->Var1.empty() || (record_->Var2.empty() && record_->Var3.empty())) {
    HOM_ACTION_REFUSE(this, " Keyword tests need at least Var1 and (Var2 or Var3) set!");
    return;
  }
  // RunActionBranch takes both pointers, and at least one must be valid.
  if (!item_ && !room_) {
    HOM_ACTION_REFUSE(this, " Keyword tests need a valid item or room!");
    return;
  }
  HOMGameRMS* store = HOMGameRMS::Instance();
  if (!store) return;
  // any_ is true only for TEST_KEYWORD_OR.
  const bool holds = store->TestKeywords(record_->Var1, any_);
  RunActionBranch(item_, room_, holds ? record_->Var2 : record_->Var3);
}

HOMActionTestItem::HOMActionTestItem(HOMItem* item, ActionInfo* record, HOMRoom* room, bool visible)
    : HOMAction(item, record, room), visible_(visible) {}

void HOMActionTestItem::Execute() {
  done_ = true;
  if (record_->Var1.empty() || (record_->Var2.empty() && record_->Var3.empty())) {
    HOM_ACTION_REFUSE(this, " Item tests need at least Var1 and (Var2 or Var3) set!");
    return;
  }
  if (!room_) {
    HOM_ACTION_REFUSE(this, " Item tests need a valid room!");
    return;
  }
  HOMItem* found = FindActionRoomItem(room_, record_->Var1);
  // TEST_ITEM branches on existence alone. TEST_VISIBLE instead refuses when the item is missing,
  // rather than taking Var3.
  if (!visible_) {
    RunActionBranch(item_, room_, found ? record_->Var2 : record_->Var3);
    return;
  }
  if (!found) {
    HOM_ACTION_REFUSE(this, " TEST_VISIBLE cannot find item " << record_->Var1 << "!");
    return;
  }
  // Always through the room, whatever item the action has.
  RunActionBranch(nullptr, room_, found->IsShown() ? record_->Var2 : record_->Var3);
}

void HOMActionTestInventory::Execute() {
  done_ = true;
  if (record_->Var1.empty() || (record_->Var2.empty() && record_->Var3.empty())) {
    HOM_ACTION_REFUSE(this, " Inv tests need at least Var1 and (Var2 or Var3) set!");
    return;
  }
  if (!item_ && !room_) {
    HOM_ACTION_REFUSE(this, " Inv tests need a valid item or room!");
    return;
  }
  HOMInventory* inventory = HOMInventory::Current();
  if (!inventory) {
    VLOG(MSG_ERROR, "Inventory has dieded. Check if it was killed.");
    return;
  }
  const HOMInventoryEntry* entry = inventory->Find(record_->Var1);
  // Holds only when the entry exists, has a record, and its quantity has reached the traits'
  // maxQuantity. For example, quantity 2 with maxQuantity 3 runs Var3, and so does a missing
  // entry.
  const bool holds = entry && entry->record &&
                     entry->quantity >= GetInventoryItemTraits(entry->record).maxQuantity;
  RunActionBranch(item_, room_, holds ? record_->Var2 : record_->Var3);
}

void HOMActionTestPuzzle::Execute() {
  done_ = true;
  if (record_->Var1.empty() || (record_->Var2.empty() && record_->Var3.empty())) {
    HOM_ACTION_REFUSE(this, " Puzzle tests need at least Var1 and (Var2 or Var3) set!");
    return;
  }
  if (!room_) {
    HOM_ACTION_REFUSE(this, " Puzzle tests need a valid room!");
    return;
  }
  HOMItem* puzzle = FindActionRoomItem(room_, record_->Var1);
  if (!puzzle) {
    HOM_ACTION_REFUSE(this, " Could not find item " << record_->Var1 << " for puzzle test!!!");
    return;
  }
  // The exact type name check is what makes the static_cast below valid.
  if (puzzle->GetTypeName() != "puzzle") {
    HOM_ACTION_REFUSE(this,
                      " Item " << record_->Var1 << " is not a valid puzzle for puzzle test!!!");
    return;
  }
  const bool holds = static_cast<HOMItemPuzzle*>(puzzle)->IsSolved();
  RunActionBranch(item_, room_, holds ? record_->Var2 : record_->Var3);
}

bool IsItemStateCorrect(const HOMItem& item, const ItemStateInfo& state) {
  if (state.IsCorrect) return true;
  // CorrectVolume counts from 1, and 0 or less means there is no volume to test. So CorrectVolume
  // 3 checks layout volume index 2.
  if (state.CorrectVolume <= 0) return false;
  const HOMRoom* room = item.GetRoom();
  if (!room || !room->Layout) return false;
  // The rectangle runs from the item's position, fetched with true, to that position plus its
  // size.
  const Vec2 min = item.GetPosition(true);
  const Vec2 max = min + item.GetSize();
  return room->Layout->IsRectInVolume(min, max, state.CorrectVolume - 1);
}

void HOMActionTestState::Execute() {
  done_ = true;
  if (!room_) {
    HOM_ACTION_REFUSE(this, " Test state requires a valid room!!");
    return;
  }
  if (record_->Var1.empty()) {
    HOM_ACTION_REFUSE(this, " Test state requires VAR1 set!!");
    return;
  }
  if (record_->Var2.empty() && record_->Var3.empty()) {
    HOM_ACTION_REFUSE(this, " Test state requires VAR2 or VAR3 set!!");
    return;
  }
  std::vector<HOMItem*> items;
  // Names may be separated by commas, semicolons or bars. Names not found are logged and skipped
  // rather than failing the test.
  for (const std::string& name : util::Tokenize(record_->Var1, ",;|", true)) {
    HOMItem* found = FindActionRoomItem(room_, name);
    if (!found) {
      VLOG(MSG_BADDATA, record_->Name << " Test state could not find item " << name << " !!");
      continue;
    }
    items.push_back(found);
  }
  // When no items are found the loop below does nothing, so the test still counts as holding and
  // Var2 runs.
  bool holds = true;
  if (items.empty()) {
    VLOG(MSG_BADDATA, record_->Name << " Test state did not find any items to test!!");
  }
  // The first item with no current state, or with a state that is not correct, stops the loop and
  // selects Var3.
  for (HOMItem* item : items) {
    const HOMItemState* itemState = item->GetState();
    const ItemStateInfo* state = itemState ? itemState->GetCurrent() : nullptr;
    if (!state) {
      VLOG(MSG_COMMENT, "Item " << item->GetName() << " does not have any state to test");
      holds = false;
      break;
    }
    if (!IsItemStateCorrect(*item, *state)) {
      holds = false;
      break;
    }
  }
  RunActionBranch(item_, room_, holds ? record_->Var2 : record_->Var3);
}

void HOMActionRandom::Execute() {
  done_ = true;
  if (record_->Var1.empty() || record_->Var2.empty()) {
    HOM_ACTION_REFUSE(this, " Random action needs at least VAR1 and VAR2 to work!");
    return;
  }
  if (!item_ && !room_) {
    HOM_ACTION_REFUSE(this, " Random action needs a valid item or room to work!");
    return;
  }
  // Unlike the tests, Var1 is itself a candidate list. With Var3 empty only two lists are drawn
  // from; for example, rand() returning 7 gives 7 % 2 = 1, which selects Var2.
  const std::string* lists[3] = {&record_->Var1, &record_->Var2, &record_->Var3};
  const int count = record_->Var3.empty() ? 2 : 3;
  RunActionBranch(item_, room_, *lists[std::rand() % count]);
}

void HOMActionRoomAction::Execute() {
  done_ = true;
  if (record_->Var1.empty() || record_->Var2.empty()) {
    HOM_ACTION_REFUSE(this, " Room action need at Var1 and Var2 set!");
    return;
  }
  // When the named room is not in the pool, the list name and item id are queued in HOMRoomChanges
  // under that room's name instead of being run.
  HOMRoom* room = HOMRoomPool::Instance().FindRoomByName(record_->Var1);
  if (!room) {
    HOMRoomChanges::Instance().Add(record_->Var1, record_->Var2, record_->ItemID, true);
    return;
  }
  room->RunActions(record_->Var2, ActionParamOn(record_->Var3), record_->ItemID);
}

// The boolean template values pick the variant: clear, any or visible.
void RegisterTestActions() {
  ProvideActionCreator("SET_KEYWORD", &TestActionMake<HOMActionSetKeyword>);
  ProvideActionCreator("COMMIT_KEYWORDS", &TestActionMake<HOMActionCommitKeywords, false>);
  ProvideActionCreator("CLEAR_KEYWORDS", &TestActionMake<HOMActionCommitKeywords, true>);
  ProvideActionCreator("TEST_KEYWORD", &TestActionMake<HOMActionTestKeyword, false>);
  ProvideActionCreator("TEST_KEYWORD_OR", &TestActionMake<HOMActionTestKeyword, true>);
  ProvideActionCreator("TEST_ITEM", &TestActionMake<HOMActionTestItem, false>);
  ProvideActionCreator("TEST_VISIBLE", &TestActionMake<HOMActionTestItem, true>);
  ProvideActionCreator("TEST_INVENTORY", &TestActionMake<HOMActionTestInventory>);
  ProvideActionCreator("TEST_PUZZLE", &TestActionMake<HOMActionTestPuzzle>);
  ProvideActionCreator("TEST_STATE", &TestActionMake<HOMActionTestState>);
  ProvideActionCreator("RANDOM_ACTION", &TestActionMake<HOMActionRandom>);
  ProvideActionCreator("ROOM_ACTION", &TestActionMake<HOMActionRoomAction>);
}

}  // namespace hom
