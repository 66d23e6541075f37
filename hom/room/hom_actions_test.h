// Actions that set and test game conditions and choose which further list runs: keywords,
// tests of room items, the inventory, puzzles and item states, a random choice, and lists
// for other rooms. A test never holds up the rest of its own list; it runs Var2 when it
// holds and Var3 when it does not.
#pragma once

#include "hom/room/hom_action.h"

namespace hom {

struct ItemStateInfo;

// SET_KEYWORD.
class HOMActionSetKeyword : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;
};

// COMMIT_KEYWORDS, CLEAR_KEYWORDS.
class HOMActionCommitKeywords : public HOMAction {
 public:
  HOMActionCommitKeywords(HOMItem* item, ActionInfo* record, HOMRoom* room, bool clear);
  void Execute() override;

 private:
  bool clear_;
};

// TEST_KEYWORD, TEST_KEYWORD_OR.
class HOMActionTestKeyword : public HOMAction {
 public:
  HOMActionTestKeyword(HOMItem* item, ActionInfo* record, HOMRoom* room, bool any);
  void Execute() override;

 private:
  bool any_;
};

// TEST_ITEM, TEST_VISIBLE.
class HOMActionTestItem : public HOMAction {
 public:
  HOMActionTestItem(HOMItem* item, ActionInfo* record, HOMRoom* room, bool visible);
  void Execute() override;

 private:
  bool visible_;
};

// TEST_INVENTORY.
class HOMActionTestInventory : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;
};

// TEST_PUZZLE.
class HOMActionTestPuzzle : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;
};

// TEST_STATE.
class HOMActionTestState : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;
};

// RANDOM_ACTION.
class HOMActionRandom : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;
};

// ROOM_ACTION.
class HOMActionRoomAction : public HOMAction {
 public:
  using HOMAction::HOMAction;
  void Execute() override;
};

// Whether the item's state record is the correct one: the record says so, or the item's
// rectangle lies wholly inside the record's correct volume of its room's layout.
bool IsItemStateCorrect(const HOMItem& item, const ItemStateInfo& state);

void RegisterTestActions();

}  // namespace hom
