/*
 * Runs sequence puzzles, in which the player builds up an order of items and asks for it to be
 * judged. LoadData reads the item list, layout and item animation. It then either restores a save
 * or has InitItems build one SequenceRecord per usable item-list entry, holding the room item, the
 * entry, a type parsed from the entry's custom data and its bracketed extra data. OnClick routes
 * each click by record type. A trigger click only sets checkRequested, and the next Update calls
 * CheckSequence and may clear order. IsWon moves through the rounds with StartRound, and after the
 * last round asks CanSolve before OnSolved and the win sequence. records owns every record, while
 * order only points into it.
 */
#include "hom/puzzles/hom_minigame_sequencer.h"

#include <algorithm>

#include "core/log.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_item_anim_apply.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

// The type is the text before the first "[" and the data is what lies between that "[" and the
// last "]". For example, "node[3]" gives "node" and "3", and "a[b]c]" gives "a" and "b]c".
void SplitSequenceCustomData(const std::string& text, std::string& type, std::string& data) {
  const size_t open = text.find('[');
  const size_t close = text.rfind(']');
  // Malformed or bare text yields empty data. "node" gives type "node", and "node[3" keeps only
  // "node" because there is no closing bracket.
  if (open == std::string::npos || close == std::string::npos || close < open) {
    type = open == std::string::npos ? text : text.substr(0, open);
    data.clear();
    return;
  }
  type = text.substr(0, open);
  data = text.substr(open + 1, close - open - 1);
}

HOMMinigameSequencer::HOMMinigameSequencer(HOMRoom* room) : HOMMinigameBase(room) {
  familyCode = kFamilySequencer;
}

// order holds pointers that alias records, so it is emptied before the records it points to are
// deleted.
HOMMinigameSequencer::~HOMMinigameSequencer() {
  order.clear();
  for (SequenceRecord* record : records) delete record;
  records.clear();
}

// A null record stops after the base load. A restored save takes the place of InitItems and clears
// freshStart.
void HOMMinigameSequencer::LoadData(const MinigameInfo* record) {
  HOMMinigameBase::LoadData(record);
  if (!record) return;
  FindItemList(record);
  if (!record->Layout.empty()) LoadLayout(record->Layout);
  if (!record->ItemAnim.empty()) SetItemAnim(record->ItemAnim);
  StartEndDelay(false);
  if (!RestoreSave(record)) {
    InitItems();
  } else {
    freshStart = false;
  }
}

void HOMMinigameSequencer::InitItems() {
  // Without minigame data the game has a single round.
  roundCount = data ? data->Rounds : 1;
  if (!itemList) {
    VLOG(MSG_BADDATA, "Unable to init sequencer game due to missing ItemList data!!");
    return;
  }
  // An entry is skipped, with a log line, when its item is absent from the room or its type is
  // unknown. HandleEntry lets a family consume an entry so that it gets no record.
  for (const auto& owned : itemList->Entries) {
    const ItemListEntry* entry = owned.get();
    HOMItem* item = room ? room->FindItem(entry->Item) : nullptr;
    if (!item) {
      VLOG(MSG_WARNING, "Unable to find item " << entry->Item << " in room!!");
      continue;
    }
    std::string typeName;
    std::string extra;
    SplitSequenceCustomData(entry->CustomData, typeName, extra);
    if (HandleEntry(entry, typeName, extra)) continue;
    const int32_t type = TypeFromName(typeName);
    if (type == -1) {
      VLOG(MSG_BADDATA, "Unrecognized type '" << typeName << "' for ItemList node '"
                                              << entry->Item << "' !!");
      continue;
    }
    // MakeRecord is virtual, so a family can allocate a larger record. AddRecord leaves every new
    // record inactive until StartRound decides its round.
    SequenceRecord* record = MakeRecord();
    record->item = item;
    record->entry = entry;
    record->type = type;
    record->data = extra;
    AddRecord(record);
  }
}

// Matching is exact and case-sensitive, so "Node" yields -1 and its entry is dropped. Families
// override this to add their types 3 to 8.
int32_t HOMMinigameSequencer::TypeFromName(const std::string& name) {
  if (name == "node") return kNode;
  if (name == "trigger") return kTrigger;
  if (name == "guide") return kGuide;
  return -1;
}

void HOMMinigameSequencer::AddRecord(SequenceRecord* record) {
  if (!record) return;
  record->active = false;
  records.push_back(record);
}

// Judging is deferred to the next Update, which also keeps the game busy until then.
int32_t HOMMinigameSequencer::OnTriggerClick(SequenceRecord*) {
  checkRequested = true;
  return kClickTaken;
}

bool HOMMinigameSequencer::IsActiveNode(const SequenceRecord* record) {
  return record && record->active && record->type == kNode;
}

// A linear search rejects a record already in order, but only when the family forbids repeats.
bool HOMMinigameSequencer::AppendToOrder(SequenceRecord* record) {
  if (!record) return false;
  if (!AllowRepeats() && std::find(order.begin(), order.end(), record) != order.end()) {
    return false;
  }
  order.push_back(record);
  return true;
}

// Appends to out without clearing it, in records order, and returns how many were added by this
// call.
int32_t HOMMinigameSequencer::CollectRecords(std::vector<SequenceRecord*>& out, int32_t type,
                                             bool activeOnly) const {
  int32_t count = 0;
  for (SequenceRecord* record : records) {
    if (record->type != type || (activeOnly && !record->active)) continue;
    out.push_back(record);
    ++count;
  }
  return count;
}

// Returns the first position, so with repeats in order a later occurrence is never reported. An
// absent record gives -1.
int32_t HOMMinigameSequencer::FindRecordIndex(const SequenceRecord* record, bool inOrder) const {
  const std::vector<SequenceRecord*>& list = inOrder ? order : records;
  auto it = std::find(list.begin(), list.end(), record);
  return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

SequenceRecord* HOMMinigameSequencer::FindRecordByItemName(const std::string& name) const {
  for (SequenceRecord* record : records) {
    if (record->item && record->item->GetName() == name) return record;
  }
  return nullptr;
}

SequenceRecord* HOMMinigameSequencer::FindRecordByItem(const HOMItem* item) const {
  if (!item) return nullptr;
  for (SequenceRecord* record : records) {
    if (record->item == item) return record;
  }
  return nullptr;
}

// StartRound runs before the base Begin, so items already show or hide for the current round.
void HOMMinigameSequencer::Begin() {
  StartRound(currentRound);
  StartEndDelay(false);
  HOMMinigameBase::Begin();
}

void HOMMinigameSequencer::SetupItems() {
  if (itemAnim) itemAnim->Start();
}

// Ranges that are unset (from below 1, to below from) and games with fewer than two rounds always
// count as in range. With roundCount 3, RoundMin 1 and RoundMax 2, round 0 is out of range and
// rounds 1 and 2 are in it.
bool HOMMinigameSequencer::IsRoundInRange(int32_t from, int32_t to) {
  if (from < 1 || to < from || roundCount < 2) return true;
  return from <= currentRound && currentRound <= to;
}

// The item animation gets the first chance. Only when it declines is the removed flag toggled
// directly.
void HOMMinigameSequencer::ShowRecordItem(SequenceRecord* record, bool show) {
  HOMItem* item = record->item;
  if (ApplyItemAnimToItem(item, itemAnim, show, 0)) return;
  item->SetRemoved(!show);
  item->OnVisibilityChanged();
}

// A record with no entry is never active. Round 0 sets every item's removed flag at once without
// animation. Later rounds show or hide, through ShowRecordItem, only the items whose shown state
// differs from their activity.
void HOMMinigameSequencer::StartRound(int32_t round) {
  currentRound = round;
  for (SequenceRecord* record : records) {
    record->active =
        record->entry && IsRoundInRange(record->entry->RoundMin, record->entry->RoundMax);
    HOMItem* item = record->item;
    if (!item) continue;
    if (round == 0) {
      const bool removed = !record->active;
      if (item->IsRemoved() != removed) {
        item->SetRemoved(removed);
        item->OnVisibilityChanged();
      }
    } else if (record->active && !item->IsShown()) {
      ShowRecordItem(record, true);
    } else if (!record->active && item->IsShown()) {
      ShowRecordItem(record, false);
    }
  }
}

// While the end delay runs, this only skips it. Otherwise it drops any pending check and marks the
// round complete, so IsWon advances as if it were solved.
void HOMMinigameSequencer::AutoSolve() {
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  checkRequested = false;
  roundComplete = true;
}

bool HOMMinigameSequencer::IsBusy() {
  if (checkRequested) return true;
  return HOMMinigameBase::IsBusy();
}

// The order of tests matters. A finished round or a pending check swallows the click, a solved,
// invalid or cursor-busy game refuses it, and a click during the end delay only skips that delay.
int32_t HOMMinigameSequencer::OnClick(const HOMMinigameClick& click) {
  if (roundComplete || checkRequested) return kClickSwallowed;
  if (solved || invalid || HOMCursorManager::Instance().GetBusy(6) > 0) return kClickNotTaken;
  if (IsEndDelayRunning()) {
    SkipEndDelay(false);
    return kClickSwallowed;
  }
  if (IsItemBusy(click.item, 0)) return kClickSwallowed;
  SequenceRecord* record = FindRecordByItem(click.item);
  if (!record) return kClickNotTaken;
  switch (record->type) {
    case kNode:
      return OnNodeClick(record);
    case kTrigger:
      return OnTriggerClick(record);
    case kGuide:
      return OnGuideClick(record);
    default:
      // Values 3 to 8 belong to family types and go to OnOtherClick. Any other value is refused.
      if (record->type >= 3 && record->type <= 8) return OnOtherClick(record);
      return kClickNotTaken;
  }
}

// The check runs before the base update. After a wrong answer, order is emptied only when the
// family resets on a wrong answer and has not locked the order.
void HOMMinigameSequencer::Update(float dt) {
  if (checkRequested) {
    checkRequested = false;
    roundComplete = CheckSequence();
    if (!roundComplete && ResetOnWrong() && !IsOrderLocked()) order.clear();
  }
  HOMMinigameBase::Update(dt);
}

// Returns true only through IsEndDelayDone while the end delay runs. With roundCount 3, completing
// round 0 starts round 1 and completing round 1 starts round 2. Only after round 2 do CanSolve and
// OnSolved run.
bool HOMMinigameSequencer::IsWon() {
  if (IsEndDelayRunning()) return IsEndDelayDone();
  if (!solved) {
    if (!roundComplete || !CanFinishRound()) return false;
    if (currentRound < roundCount - 1) {
      roundComplete = false;
      ++currentRound;
      StartRound(currentRound);
      return false;
    }
    if (!CanSolve()) return false;
    OnSolved();
  }
  if (!IsBusy()) {
    StartWinSequence(false);
    if (ui) {
      // Only active node records are released from the item animation. The callback receives this
      // as its untyped self argument.
      ApplyItemAnimToItems(
          records, itemAnim, false, nullptr, nullptr,
          [](const SequenceRecord& record, void* self) {
            return static_cast<HOMMinigameSequencer*>(self)->IsActiveNode(&record);
          },
          this);
    }
    if (data && data->ClickContinue && room) {
      room->ShowTooltip(room->GetContinueText(), 4.0f, 0);
    }
  }
  return false;
}

}  // namespace hom
