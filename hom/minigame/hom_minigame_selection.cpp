/*
 * Runs selection minigames, in which the player picks the right items of a room. The room items
 * named in the record's item list become SelectionEntry objects, each carrying its CustomData
 * key:value pairs. Each round a correct set is drawn from them: static entries always join, the
 * others are picked at random. Duplicates are optional, and the pairs can order the set. Clicks
 * select, deselect and report right or wrong picks and advance rounds. Update shows delayed
 * messages and rebuilds the set when a round is over, and IsWon drives the end sequence.
 */
#include "hom/minigame/hom_minigame_selection.h"

#include <algorithm>
#include <cstdlib>

#include "core/log.h"
#include "core/string_util.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_end_delay.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_item_anim_apply.h"
#include "hom/minigame/hom_item_list_walker.h"
#include "hom/minigame/hom_minigame_task.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/room/hom_action.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

constexpr int32_t kSelectionInputBusyCounter = 6;

int32_t SelectionParseInt(const std::string& text) {
  return static_cast<int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

bool SelectionFlag(const HOMMinigameBase& game, const char* name) {
  // A missing parameter reads as -1, so a flag is on only for a positive value.
  return game.GetParam(name, -1.0f) > 0.0f;
}

}  // namespace

bool ItemHasRunningActions(const HOMItem* item) {
  // True while any of the item's actions is not done; a null item has none.
  if (!item) return false;
  for (const std::unique_ptr<HOMAction>& action : item->GetActions()) {
    if (action && !action->IsDone()) return true;
  }
  return false;
}

// ---- pair list ----

void CustomPairList::Parse(const std::string& text) {
  // Comma-separated parts are "key:value" or a bare value, which gets key -1 and matches every
  // round. For example, "1:5,7" gives (1,5),(-1,7). Non-numbers read as 0, and a trailing comma
  // adds (-1,0).
  pairs.clear();
  if (text.empty()) return;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    const std::string part =
        text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    const size_t colon = part.find(':');
    if (colon == std::string::npos) {
      pairs.emplace_back(-1, SelectionParseInt(part));
    } else {
      pairs.emplace_back(SelectionParseInt(part.substr(0, colon)),
                         SelectionParseInt(part.substr(colon + 1)));
    }
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

bool CustomPairList::Matches(int32_t key) const {
  return std::any_of(pairs.begin(), pairs.end(),
                     [key](const auto& p) { return p.first == -1 || p.first == key; });
}

int32_t CustomPairList::CountMatches(int32_t key) const {
  return static_cast<int32_t>(std::count_if(
      pairs.begin(), pairs.end(), [key](const auto& p) { return p.first == -1 || p.first == key; }));
}

// Returns the n-th matching value, counting from 0, or 0 past the end. With (1,5),(-1,7),(2,9):
// ValueAt(1,1) is 7 and ValueAt(2,0) is 7.
int32_t CustomPairList::ValueAt(int32_t key, int32_t n) const {
  for (const auto& p : pairs) {
    if (p.first != -1 && p.first != key) continue;
    if (n-- == 0) return p.second;
  }
  return 0;
}

// ---- selection base ----

HOMMinigameSelectionBase::HOMMinigameSelectionBase(HOMRoom* room) : HOMMinigameBase(room) {
  familyCode = kFamilySelection;
}

HOMMinigameSelectionBase::~HOMMinigameSelectionBase() {
  selected.clear();
  correctSet.clear();
  // Entries are owned here; selected and correctSet only point into them.
  for (SelectionEntry* entry : entries) delete entry;
  entries.clear();
}

// Without a record the game has one round.
int32_t HOMMinigameSelectionBase::RoundCount() const { return data ? data->Rounds : 1; }

void HOMMinigameSelectionBase::LoadData(const MinigameInfo* record) {
  HOMMinigameBase::LoadData(record);
  if (!record) return;
  FindItemList(record);
  resetAllRounds = SelectionFlag(*this, "ResetAllRounds");
  customSprite = SelectionFlag(*this, "CustomSprite");
  disableMessage = SelectionFlag(*this, "DisableMessage");
  allowDuplicates = SelectionFlag(*this, "AllowDuplicates");
  enableFX = SelectionFlag(*this, "EnableFX");
  roundScaling = static_cast<int32_t>(GetParam("RoundScaling", -1.0f));
  maxScaling = static_cast<int32_t>(GetParam("MaxScaling", -1.0f));
  enableWrong = SelectionFlag(*this, "EnableWrong");
  if (roundScaling < 0) roundScaling = 0;
  // A negative RoundScaling counts as none. MaxScaling is never below ItemC.
  if (maxScaling < record->ItemC) maxScaling = record->ItemC;
  if (!record->ItemAnim.empty()) SetItemAnim(record->ItemAnim);
  StartEndDelay(!NeedsEndDelay());
  if (itemList) {
    // A restored save clears freshStart, so Begin keeps the saved round and set. Otherwise entries
    // are built from the item list.
    if (RestoreSave(record)) {
      freshStart = false;
    } else {
      BuildEntries();
    }
  }
}

void HOMMinigameSelectionBase::DeselectAll() {
  while (!selected.empty()) Deselect(selected.front());
}

void HOMMinigameSelectionBase::ClearEntries() {
  correctSet.clear();
  for (SelectionEntry* entry : entries) delete entry;
  entries.clear();
}

void HOMMinigameSelectionBase::OnListName(const std::string& name, const ItemListEntry* entry,
                                          void* user) {
  auto* self = static_cast<HOMMinigameSelectionBase*>(user);
  // user is the game itself. Names that the room lacks are logged and skipped.
  if (self->SkipListEntry(name, entry, user)) return;
  HOMItem* item = self->room ? self->room->FindItem(name) : nullptr;
  if (!item) {
    VLOG(MSG_BADDATA, "Could not find item " << name << " in room!!!");
    return;
  }
  SelectionEntry* made = self->CreateEntry();
  made->item = item;
  made->listEntry = entry;
  std::string pairText;
  if (self->customSprite) {
    if (entry && !entry->CustomData.empty()) {
      // With CustomSprite, CustomData such as "_lit[1:2]" gives the sprite suffix "_lit" and the
      // pairs "1:2". Otherwise all of CustomData is the pair list.
      util::SplitEnclosed(entry->CustomData, '[', ']', made->spriteSuffix, pairText);
    }
  } else if (entry) {
    pairText = entry->CustomData;
  }
  made->pairs->Parse(pairText);
  item->SetVisible(true);
  item->SetActive(true);
  self->entries.push_back(made);
  if (self->customSprite && made->spriteSuffix.empty()) {
    VLOG(MSG_BADDATA,
         "CustomSprite is ON, but item " << name << " does not have valid CustomData!!!");
  }
}

void HOMMinigameSelectionBase::BuildEntries() {
  // Deselect clears each highlight while the entries still exist, so it must run before they are
  // deleted.
  DeselectAll();
  ClearEntries();
  ForEachItemListEntry(this, itemList, &HOMMinigameSelectionBase::OnListName, this,
                       kWalkPassAlong | kWalkRoundFilter);
}

int32_t HOMMinigameSelectionBase::CountInCorrectSet(const SelectionEntry* entry) const {
  return static_cast<int32_t>(std::count(correctSet.begin(), correctSet.end(), entry));
}

void HOMMinigameSelectionBase::BuildCorrectSet() {
  const int32_t itemC = data ? data->ItemC : 0;
  // Example: ItemC 3, RoundScaling 2 and round 2 give 7, which MaxScaling 5 caps to 5.
  int32_t n = itemC + roundScaling * round;
  if (n > maxScaling) n = maxScaling;
  const bool duplicates = AllowsDuplicates();
  std::vector<SelectionEntry*> pool;
  for (SelectionEntry* entry : entries) {
    if (!entry->item || !entry->listEntry) continue;
    // Entries whose round range excludes the current round never join.
    if (!IsSelectionRoundInRange(entry->listEntry->RoundMin, entry->listEntry->RoundMax)) continue;
    if (entry->listEntry->IsStatic) {
      // A static entry without pairs joins once. With pairs it joins as many times as its pairs
      // match the round, but only when duplicates are allowed, and only while the count lasts.
      const int32_t c0 = entry->pairs->Empty() ? 1 : entry->pairs->CountMatches(round);
      if (c0 < 1) continue;
      if (duplicates && c0 > 1) {
        for (int32_t c = c0; n > 0 && c > 0; --c, --n) correctSet.push_back(entry);
      } else {
        // Added even when the count is already used up.
        correctSet.push_back(entry);
        --n;
      }
      // The break ends the whole scan, so entries after it never reach the random pool.
      if (n < 1) break;
      continue;
    }
    if (!entry->pairs->Empty() && !entry->pairs->Matches(round)) continue;
    pool.push_back(entry);
  }
  // Without duplicates no more can be drawn than the pool holds. With duplicates the loop also
  // ends if the pool empties.
  if (!duplicates) n = std::min(n, static_cast<int32_t>(pool.size()));
  while (n > 0 && !pool.empty()) {
    --n;
    const size_t i = static_cast<size_t>(std::rand()) % pool.size();
    SelectionEntry* picked = pool[i];
    correctSet.push_back(picked);
    // A picked entry stays drawable only with duplicates, and only while it has no matching pairs
    // or has joined fewer times than its pairs match. An entry without pairs can therefore fill
    // the whole count.
    const bool stays = duplicates && (picked->pairs->Empty() || !picked->pairs->Matches(round) ||
                                      CountInCorrectSet(picked) < picked->pairs->CountMatches(round));
    if (!stays) pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (!correctSet.empty()) {
    OrderCorrectSet();
  } else {
    VLOG(MSG_BADDATA, "Correct set is empty!!!");
  }
}

void HOMMinigameSelectionBase::OrderCorrectSet() {
  // Entries with matching pairs are placed by their pair value. A strict comparison keeps equal
  // values in arrival order, so values 3,1,2 end as 1,2,3. The others are then inserted at random
  // positions.
  if (correctSet.size() < 2) return;
  const bool duplicates = AllowsDuplicates();
  std::vector<SelectionEntry*> old;
  old.swap(correctSet);
  std::vector<SelectionEntry*> unordered;
  for (SelectionEntry* entry : old) {
    if (entry->pairs->Empty() || !entry->pairs->Matches(round)) {
      unordered.push_back(entry);
      continue;
    }
    // o counts copies already placed, so the second copy of an entry is ordered by its second
    // matching value.
    const int32_t o = duplicates ? CountInCorrectSet(entry) : 0;
    const int32_t key = entry->pairs->ValueAt(round, o);
    size_t at = correctSet.size();
    for (size_t i = 0; i < correctSet.size(); ++i) {
      SelectionEntry* e = correctSet[i];
      int32_t oe = 0;
      if (duplicates) {
        // oe is the occurrence index of e at position i, so each copy compares by its own value.
        oe = static_cast<int32_t>(std::count(correctSet.begin(),
                                             correctSet.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                             e)) -
             1;
      }
      if (e->pairs->ValueAt(round, oe) > key) {
        at = i;
        break;
      }
    }
    correctSet.insert(correctSet.begin() + static_cast<std::ptrdiff_t>(at), entry);
  }
  for (SelectionEntry* entry : unordered) {
    const size_t p = static_cast<size_t>(std::rand()) % (correctSet.size() + 1);
    correctSet.insert(correctSet.begin() + static_cast<std::ptrdiff_t>(p), entry);
  }
}

void HOMMinigameSelectionBase::SetMessage(const std::u16string& text) {
  message = text;
  // Every new message waits the full delay. Begin sets remaining to -1 so the start message shows
  // on the first Update.
  messageDelay.remaining = messageDelay.duration;
}

void HOMMinigameSelectionBase::Begin() {
  StartEndDelay(!NeedsEndDelay());
  roundOver = false;
  if (!disableMessage) {
    message = GetStartMessage();
    messageDelay.remaining = -1.0f;
  }
  // Only a fresh start resets the round and draws a set; a restored game keeps both.
  if (freshStart) {
    round = 0;
    BuildCorrectSet();
    if (itemAnim) ApplyItemAnimToItems(entries, itemAnim, true);
  }
  HOMMinigameBase::Begin();
}

void HOMMinigameSelectionBase::Update(float dt) {
  HOMMinigameBase::Update(dt);
  // Nothing advances during the end delay. A pending message holds back the round change until it
  // has been shown, and a disabled message is simply dropped.
  if (IsEndDelayRunning()) return;
  if (!message.empty()) {
    if (disableMessage) {
      message.clear();
      return;
    }
    messageDelay.Advance(dt);
    if (messageDelay.remaining >= 0.0f) return;
    if (ui && ui->ShowsMessages()) ui->ShowMessage(message, std::u16string());
    message.clear();
    return;
  }
  if (!roundOver) return;
  // When a round is over, the selected items get the wrong animation. The round end is reported
  // unless this was the last round, and a new set is drawn for the current round.
  if (itemAnim) {
    for (SelectionEntry* entry : selected) {
      if (entry->item) itemAnim->OnItemWrong(entry->item, 0);
    }
  }
  if (!IsLastRound()) OnRoundEnd(false, roundWon);
  DeselectAll();
  correctSet.clear();
  BuildCorrectSet();
  roundOver = false;
  roundWon = false;
}

SelectionEntry* HOMMinigameSelectionBase::FindEntry(const HOMItem* item) const {
  if (!item) return nullptr;
  for (SelectionEntry* entry : entries) {
    if (entry->item == item) return entry;
  }
  return nullptr;
}

bool HOMMinigameSelectionBase::IsSelected(const SelectionEntry* entry) const {
  return std::find(selected.begin(), selected.end(), entry) != selected.end();
}

int32_t HOMMinigameSelectionBase::OnClick(const HOMMinigameClick& click) {
  // Order of checks: the game is finished, input is busy, a running end delay (which the click
  // skips), a busy item, and a round that is over or past the last.
  if (solved || invalid) return kClickNotTaken;
  if (HOMCursorManager::Instance().GetBusy(kSelectionInputBusyCounter) > 0) return kClickNotTaken;
  if (IsEndDelayRunning()) {
    SkipEndDelay(false);
    return kClickSwallowed;
  }
  HOMItem* item = click.item;
  if (HOMMinigameBase::IsItemBusy(item, 0)) return kClickSwallowed;
  if (roundOver || round >= RoundCount()) return kClickNotTaken;
  SelectionEntry* entry = FindEntry(item);
  if (!entry) return kClickNotTaken;
  // Clicking an already selected item deselects it only in toggle games; otherwise it just
  // refreshes the list.
  if (!AllowsDuplicates() && IsSelected(entry)) {
    if (IsToggle()) {
      Deselect(entry);
      // Taking back a right pick counts as a wrong pick.
      if (IsCorrect(entry)) OnItemWrong(item);
      CheckRoundComplete();
    }
    SetupItems();
    return kClickTaken;
  }
  if (IsCorrect(entry)) {
    OnItemCorrect(item, true);
    Select(entry);
    CheckRoundComplete();
    SetupItems();
    return kClickTaken;
  }
  OnItemWrong(item);
  // With EnableWrong a wrong pick is only reported. Reset games lose the round (and with
  // ResetAllRounds go back to round 0), and Update then rebuilds the set. Toggle or keep-wrong
  // games select the item instead.
  if (enableWrong) {
    // Reported only.
  } else if (ResetsRoundOnWrong()) {
    if (!disableMessage) SetMessage(GetWrongMessage());
    if (resetAllRounds) round = 0;
    roundOver = true;
    roundWon = false;
  } else if (IsToggle() || KeepsWrongSelections()) {
    Select(entry);
  }
  SetupItems();
  return kClickTaken;
}

void HOMMinigameSelectionBase::Select(SelectionEntry* entry) {
  if (!entry) return;
  selected.push_back(entry);
  SetHighlight(entry, true);
}

void HOMMinigameSelectionBase::Deselect(SelectionEntry* entry) {
  if (!entry) return;
  SetHighlight(entry, false);
  auto it = std::find(selected.begin(), selected.end(), entry);
  if (it != selected.end()) selected.erase(it);
}

void HOMMinigameSelectionBase::CheckRoundComplete() {
  if (!IsRoundComplete()) return;
  // With Rounds 3, the third completion makes round 3. No message or roundOver is set then, and
  // IsWon sees the last round.
  ++round;
  if (round < RoundCount()) {
    if (!disableMessage) SetMessage(GetCorrectMessage());
    roundOver = true;
    roundWon = true;
  }
}

void HOMMinigameSelectionBase::SetHighlight(SelectionEntry* entry, bool on) {
  if (!entry || !entry->item) return;
  HOMItem* item = entry->item;
  // An entry with a sprite suffix swaps to the image named by the item name plus the suffix, and
  // back again. The item animation may handle the swap; otherwise the item's custom data takes the
  // image name. Entries without a suffix glow.
  if (!entry->spriteSuffix.empty()) {
    const std::string image = on ? item->GetName() + entry->spriteSuffix : item->GetName();
    if (itemAnim && itemAnim->SetItemImageFlagged(item, image, !on, 0, 0)) return;
    item->SetCustomData(image);
    return;
  }
  item->SetGlow(on, false, false, std::string());
}

bool HOMMinigameSelectionBase::IsSelectionRoundInRange(int32_t from, int32_t to) {
  // A from below 1 or a to below from means no limit, and single-round games ignore ranges. Data
  // rounds count from 1, so round 0 is checked as 1.
  if (from < 1 || to < from) return true;
  if (RoundCount() < 2) return true;
  return from <= round + 1 && round + 1 <= to;
}

bool HOMMinigameSelectionBase::IsLastRound() { return round >= RoundCount(); }

bool HOMMinigameSelectionBase::IsWon() {
  // Once the end delay runs, its end decides. Otherwise, after the last round the game is marked
  // solved. The win sequence then starts once nothing is busy, and the game is won at once only
  // when no end delay was started.
  if (IsEndDelayRunning()) return IsEndDelayDone();
  if (roundOver) return false;
  if (!solved && IsLastRound()) OnSolved();
  if (!solved || IsBusy() || !IsReadyToFinish()) return false;
  StartWinSequence(!NeedsEndDelay());
  return !IsEndDelayRunning();
}

bool HOMMinigameSelectionBase::IsBusy() {
  // A pending message keeps the game busy, which delays the win sequence.
  if (!message.empty()) return true;
  return HOMMinigameBase::IsBusy();
}

void HOMMinigameSelectionBase::OnComplete() {
  if (!disableMessage) {
    SetMessage(GetWinMessage());
    if (itemAnim) ApplyItemAnimToItems(entries, itemAnim, false);
  }
  HOMMinigameBase::OnComplete();
}

void HOMMinigameSelectionBase::OnItemCorrect(HOMItem* item, bool playSound) {
  HOMMinigameBase::OnItemCorrect(item, playSound);
  if (enableFX && item) PlayItemEffect("_oncorrectselect", item, item->GetPosition(true));
}

void HOMMinigameSelectionBase::OnItemWrong(HOMItem* item) {
  HOMMinigameBase::OnItemWrong(item);
  if (enableFX && item) PlayItemEffect("_onwrongselect", item, item->GetPosition(true));
}

void HOMMinigameSelectionBase::OnRoundEnd(bool lastRound, bool won) {
  if (enableFX) {
    if (!won) {
      for (SelectionEntry* entry : selected) {
        if (entry->item) PlayItemEffect("_onreset", entry->item, entry->item->GetPosition(true));
      }
    } else {
      for (SelectionEntry* entry : entries) {
        if (!entry->item) continue;
        const bool right =
            std::find(correctSet.begin(), correctSet.end(), entry) != correctSet.end();
        PlayItemEffect(right ? "_oncorrect" : "_onwrong", entry->item,
                       entry->item->GetPosition(true));
      }
    }
  }
  HOMMinigameBase::OnRoundEnd(lastRound, won);
}

int32_t HOMMinigameSelectionBase::Hint(int32_t) {
  // Hints go to the right entries, or in toggle games to entries whose selection differs from
  // rightness. One is picked at random, auto-clicked and shown with the hint effect.
  if (IsEndDelayRunning() || roundOver || round >= RoundCount()) return kHintNone;
  std::vector<SelectionEntry*> candidates;
  for (SelectionEntry* entry : entries) {
    if (!entry->item) continue;
    const bool right = IsCorrect(entry);
    if (IsToggle() ? right != IsSelected(entry) : right) candidates.push_back(entry);
  }
  if (candidates.empty()) return kHintNone;
  SelectionEntry* pick = candidates[static_cast<size_t>(std::rand()) % candidates.size()];
  QueueTask(HOMMinigameAutoClick::Create(this, {pick->item}, -1.0f));
  if (room) room->ShowHintFXList({pick->item});
  return kHintGiven;
}

void HOMMinigameSelectionBase::AutoSolve() {
  // A running end delay is skipped. Otherwise the round jumps to the count and the set's entries
  // are selected, so IsWon then sees the last round.
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  round = RoundCount();
  for (SelectionEntry* entry : entries) {
    if (!entry->item) continue;
    if (std::find(correctSet.begin(), correctSet.end(), entry) != correctSet.end()) Select(entry);
  }
}

void HOMMinigameSelectionBase::RequestClose() {
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  // A request during the end delay skips it instead of closing. Tutorial navigation blocks can
  // refuse the close.
  if (!TutorialBlocksNavigation()) closeRequested = true;
}

void HOMMinigameSelectionBase::SetupItems() {
  // Sized to the entries each time: a later round may have more of them.
  if (!StartItemList()) return;
  for (SelectionEntry* entry : entries) {
    if (!entry->item || !entry->item->GetRecord()) continue;
    AddItemListLine(entry->item).done = IsCorrect(entry);
  }
  PublishItemList();
}

void HOMMinigameSelectionBase::End() {
  // Highlights are cleared before the entries they refer to are deleted.
  DeselectAll();
  ClearEntries();
  HOMMinigameBase::End();
}

}  // namespace hom
