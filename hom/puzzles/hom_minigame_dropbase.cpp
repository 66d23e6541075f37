/*
 * Shared play of the drop minigames. LoadData reads the flags and either restores a save or builds
 * one record per usable item-list entry. Begin scrambles the targets on a fresh start. Clicks then
 * pick a source up as held and drop its value on targets. The records vector owns every record and
 * held only points into it, so DeleteRecords clears held first.
 */
#include "hom/puzzles/hom_minigame_dropbase.h"

#include <memory>

#include "core/log.h"
#include "core/string_util.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_difficulty.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_minigame_task.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

// Parameters default to -1, so a flag is on only when the data gives a positive value.
bool DropFlag(float value) { return value > 0.0f; }

// True while any of the cursor manager's busy counters is above zero; OnClick then leaves clicks
// untaken.
bool DropCursorBusy() {
  const HOMCursorManager& cursors = HOMCursorManager::Instance();
  for (int32_t i = 0; i < HOMCursorManager::kBusyCounters; ++i) {
    if (cursors.GetBusy(i) > 0) return true;
  }
  return false;
}

// Picks by MinigameRand modulo the size, so the list must not be empty; every caller here checks
// that first.
template <typename T>
T* DropPick(const std::vector<T*>& list) {
  return list[static_cast<size_t>(MinigameRand()) % list.size()];
}

}  // namespace

HOMMinigameDropBase::HOMMinigameDropBase(HOMRoom* minigameRoom) : HOMMinigameBase(minigameRoom) {
  familyCode = kFamilyDrop;
}

HOMMinigameDropBase::~HOMMinigameDropBase() { DeleteRecords(); }

void HOMMinigameDropBase::DeleteRecords() {
  // Nothing may keep pointing at a record that goes.
  held = nullptr;
  for (DropItemRecord* record : records) delete record;
  records.clear();
}

// Linear search by item pointer. A null item, or one with no record, gives null, which OnClick
// reads as a click that is not its own.
DropItemRecord* HOMMinigameDropBase::FindRecord(const HOMItem* item) const {
  if (!item) return nullptr;
  for (DropItemRecord* record : records) {
    if (record->item == item) return record;
  }
  return nullptr;
}

// ---- loading -------------------------------------------------------------------------------

void HOMMinigameDropBase::LoadParams() {
  lockCorrect = DropFlag(GetParam("LockCorrect", -1.0f));
  keepCursor = DropFlag(GetParam("KeepCursor", -1.0f));
}

// Without a record, LockCorrect and KeepCursor keep their defaults. A restored save clears
// freshStart so Begin keeps the saved values; only otherwise are the records built from the item
// list.
void HOMMinigameDropBase::LoadData(const MinigameInfo* record) {
  data = record;
  if (record) LoadParams();
  FindItemList(record);
  enableFX = DropFlag(GetParam("EnableFX", -1.0f));
  if (record && !record->ItemAnim.empty()) SetItemAnim(record->ItemAnim);
  StartEndDelay(false);
  if (!itemList) return;
  if (RestoreSave(record)) {
    freshStart = false;
    return;
  }
  BuildDropItems();
}

// With a bracket, the text before it names the kind and the bracketed text is the value: "Source
// [red]" gives a source with value red. Without one, "red,blue" (or ; or |) gives a target needing
// red that starts blue, and any other text is the value whole.
bool HOMMinigameDropBase::ReadDropData(DropItemRecord* record, const std::string& customData) {
  std::string head;
  std::string inner;
  util::SplitEnclosed(customData, '[', ']', head, inner);
  if (customData.find('[') != std::string::npos) {
    record->value = inner;
    const std::string kind = util::ToLower(util::Trim(head));
    record->source = kind == "source" || kind == "src" || kind == "s";
    return true;
  }
  const std::vector<std::string> parts = util::Tokenize(customData, ",;|");
  record->source = false;
  if (parts.size() >= 2) {
    record->value = parts[0];
    record->startValue = parts[1];
  } else {
    record->value = customData;
  }
  return true;
}

bool HOMMinigameDropBase::IsMatch(const DropItemRecord* record, const std::string& value) {
  return record && util::EqualsNoCase(record->value, value);
}

// Entries with empty CustomData, or whose data or room item cannot be resolved, are logged and
// left out. The unique_ptr frees a rejected record.
void HOMMinigameDropBase::BuildDropItems() {
  DeleteRecords();
  if (!itemList) return;
  for (const auto& owned : itemList->Entries) {
    const ItemListEntry* entry = owned.get();
    if (entry->CustomData.empty()) {
      VLOG(MSG_BADDATA, "Item " << entry->Item
                                << " from ItemList does not have valid CustomData property!");
      continue;
    }
    auto record = std::make_unique<DropItemRecord>();
    record->entry = entry;
    if (!ReadDropData(record.get(), entry->CustomData) || !FindDropItem(record.get())) {
      VLOG(MSG_BADDATA, "Unable to initialize CustomData for item " << entry->Item << " !");
      continue;
    }
    if (record->item) record->item->SetActive(true);
    records.push_back(record.release());
  }
}

// Needs at least one source and one target, or nothing is applied; a target without an item keeps
// no start value.
void HOMMinigameDropBase::ScrambleTargets() {
  std::vector<DropItemRecord*> sources;
  std::vector<DropItemRecord*> targets;
  for (DropItemRecord* record : records) (record->source ? sources : targets).push_back(record);
  if (sources.empty()) {
    VLOG(MSG_BADDATA, "No valid source items found!");
    return;
  }
  if (targets.empty()) {
    VLOG(MSG_BADDATA, "No valid target items found!");
    return;
  }
  for (DropItemRecord* target : targets) {
    if (!target->item) continue;
    std::string start = target->startValue;
    if (start.empty()) {
      // Draw among the sources that leave the target wrong; when every source fits, the
      // target starts done.
      std::vector<DropItemRecord*> wrong;
      for (DropItemRecord* source : sources) {
        if (!IsMatch(target, source->value)) wrong.push_back(source);
      }
      // Example: a target needing red, with sources red and blue, starts blue; with only red
      // sources it starts red and is already done.
      start = DropPick(wrong.empty() ? sources : wrong)->value;
    }
    ApplyValue(target, start);
    target->done = IsMatch(target, start);
    if (itemAnim) itemAnim->ShowItem(target->item, 0, 0);
  }
}

// ---- life cycle ----------------------------------------------------------------------------

void HOMMinigameDropBase::Begin() {
  if (freshStart) ScrambleTargets();
  StartEndDelay(false);
  HOMMinigameBase::Begin();
}

void HOMMinigameDropBase::End() {
  DeleteRecords();
  HOMMinigameBase::End();
}

void HOMMinigameDropBase::Update(float dt) {
  if (IsEndDelayRunning()) held = nullptr;
  HOMMinigameBase::Update(dt);
}

void HOMMinigameDropBase::DrawTop(const Vec2& offset, float scale) {
  HOMMinigameBase::DrawTop(offset, scale);
  if (held) DrawHeld(held, offset, scale);
}

// Returns true only from the end-delay branch. While unsolved, any target with an item that is not
// done keeps it false. Once solved and not busy, the win sequence starts and shown items hide.
bool HOMMinigameDropBase::IsWon() {
  if (IsEndDelayRunning()) return IsEndDelayDone();
  if (!solved) {
    for (DropItemRecord* record : records) {
      if (!record->source && record->item && !record->done) return false;
    }
    OnSolved();
  }
  if (solved && !IsBusy()) {
    StartWinSequence(false);
    if (itemAnim) {
      for (DropItemRecord* record : records) {
        if (record->item && record->item->IsShown()) itemAnim->HideItem(record->item, 1, 0);
      }
    }
    if (data && data->ClickContinue && room) {
      room->ShowTooltip(room->GetContinueText(), 4.0f, 0);
    }
  }
  return false;
}

// Only sources whose item has a record get a line, keyed by the item's name.
void HOMMinigameDropBase::SetupItems() {
  if (!StartItemList()) return;
  for (DropItemRecord* record : records) {
    if (!record->source || !record->item || !record->item->GetRecord()) continue;
    MinigameListRecord& line = AddItemListLine(record->item);
    line.key = record->item->GetName();
    line.done = record->done;
  }
  PublishItemList();
}

// ---- clicks --------------------------------------------------------------------------------

int32_t HOMMinigameDropBase::OnClick(const HOMMinigameClick& click) {
  // A running end delay is skipped by any click before items are looked at, and a busy item
  // swallows the click.
  if (solved || invalid || DropCursorBusy()) return kClickNotTaken;
  if (IsEndDelayRunning()) {
    SkipEndDelay(false);
    return kClickSwallowed;
  }
  if (IsItemBusy(click.item, 0)) return kClickSwallowed;
  DropItemRecord* record = FindRecord(click.item);
  if (!record) return kClickNotTaken;
  if (record->source) {
    held = record;
    SetupItems();
    return kClickTaken;
  }
  // With LockCorrect, a done target ignores drops. A click with nothing held still counts as
  // taken.
  if (held && !(lockCorrect && record->done)) {
    ApplyValue(record, held->value);
    record->done = IsMatch(record, held->value);
    if (record->done) {
      OnItemCorrect(record->item, true);
      if (itemAnim) itemAnim->RestoreItem(record->item, 0);
    } else {
      OnItemWrong(record->item);
    }
  }
  SetupItems();
  return kClickTaken;
}

// Drops the held source unless KeepCursor is set, in which case the click is passed on.
int32_t HOMMinigameDropBase::OnSecondaryClick(const HOMMinigameClick&) {
  if (keepCursor) return kClickNotTaken;
  held = nullptr;
  return kClickTaken;
}

void HOMMinigameDropBase::OnClickRefused() {
  if (IsEndDelayRunning()) SkipEndDelay(false);
}

void HOMMinigameDropBase::RequestClose() {
  // Forced: a timed delay ignores an unforced skip, and the press would then do nothing.
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  if (!TutorialBlocksNavigation()) closeRequested = true;
}

// ---- hints and the skip --------------------------------------------------------------------

int32_t HOMMinigameDropBase::Hint(int32_t) {
  // Only undone records with items count. The held source is kept when some undone target fits it.
  // Otherwise the first target that any undone source fits is chosen, with that source. Example:
  // holding red while the undone targets need blue and green, with a blue source, held becomes
  // blue.
  if (IsEndDelayRunning() || IsBusy()) return kHintNone;
  std::vector<DropItemRecord*> sources;
  std::vector<DropItemRecord*> targets;
  for (DropItemRecord* record : records) {
    if (!record->item || record->done) continue;
    (record->source ? sources : targets).push_back(record);
  }
  if (sources.empty() || targets.empty()) return kHintNone;
  DropItemRecord* source = held ? held : DropPick(sources);
  std::vector<DropItemRecord*> fitting;
  for (DropItemRecord* target : targets) {
    if (IsMatch(target, source->value)) fitting.push_back(target);
  }
  DropItemRecord* target = nullptr;
  if (!fitting.empty()) {
    target = DropPick(fitting);
  } else {
    for (DropItemRecord* t : targets) {
      for (DropItemRecord* s : sources) {
        if (IsMatch(t, s->value)) {
          target = t;
          source = s;
          break;
        }
      }
      if (target) break;
    }
  }
  if (!target) return kHintNone;
  if (source != held) {
    held = source;
    SetupItems();
  }
  QueueTask(HOMMinigameAutoClick::Create(this, {target->item}, -1.0f));
  if (room) room->ShowHintFXList({target->item});
  return kHintGiven;
}

// A running end delay is finished by force instead of solving. Otherwise each undone target with
// an item gets its own value and is reported correct; sources are untouched.
void HOMMinigameDropBase::AutoSolve() {
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  for (DropItemRecord* record : records) {
    if (record->source || !record->item || record->done) continue;
    ApplyValue(record, record->value);
    record->done = true;
    OnItemCorrect(record->item, true);
    if (itemAnim) itemAnim->RestoreItem(record->item, 0);
  }
}

}  // namespace hom
