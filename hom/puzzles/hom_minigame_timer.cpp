/*
 * Implements two selection minigames and the timers behind the second. Rotate timers spin an item
 * and video timers watch a video's frame, and each reports whether the item is now inside its
 * window. The timer game builds one timer for each item-list entry with a "Timer" parameter. It
 * links selection entries to timers by the names in "UseTimer", and a pick counts only while the
 * linked timers are in their windows; a correct pick stops those timers. Hints and skipping set
 * flags that Update acts on by picking correct entries itself.
 */
#include "hom/puzzles/hom_minigame_timer.h"

#include <algorithm>
#include <cmath>

#include "core/hash.h"
#include "core/string_util.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_scene_item_kinds.h"

namespace hom {

HOMMinigameBase* CreateSelectionMinigame(HOMRoom* room) {
  return new HOMMinigameSelection(room);
}

HOMMinigameBase* CreateTimerMinigame(HOMRoom* room) {
  return new HOMMinigameTimer(room);
}

namespace {

// An empty own text falls back to the fixed message key.
std::u16string TimerKeyOr(const std::u16string& own, const char16_t* key) {
  return own.empty() ? std::u16string(key) : own;
}

bool TimerInCorrectSet(const std::vector<SelectionEntry*>& set, const SelectionEntry* entry) {
  return std::find(set.begin(), set.end(), entry) != set.end();
}

// Empty pieces are kept: "a,,b" gives "a", "", "b", and "" gives one empty string.
std::vector<std::string> TimerSplitAtComma(const std::string& text) {
  std::vector<std::string> out;
  size_t from = 0;
  while (true) {
    const size_t at = text.find(',', from);
    out.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  return out;
}

}  // namespace

// ---- selection ----

std::u16string HOMMinigameSelection::GetStartMessage() {
  return TimerKeyOr(startMessage, u"SELECTION_START_MSG");
}
std::u16string HOMMinigameSelection::GetCorrectMessage() {
  return TimerKeyOr(correctMessage, u"SELECTION_CORRECT_MSG");
}
std::u16string HOMMinigameSelection::GetWinMessage() {
  return TimerKeyOr(winMessage, u"SELECTION_WIN_MSG");
}

bool HOMMinigameSelection::IsCorrect(SelectionEntry* entry) {
  return TimerInCorrectSet(correctSet, entry);
}

// Order does not matter here: sizes must match, then each selected entry must be in the correct
// set.
bool HOMMinigameSelection::IsRoundComplete() {
  if (selected.size() != correctSet.size()) return false;
  return std::all_of(selected.begin(), selected.end(),
                     [this](const SelectionEntry* e) { return TimerInCorrectSet(correctSet, e); });
}

// ---- timers ----

SelectionTimerRotate::SelectionTimerRotate(HOMItem* item, const ItemListEntry* entry)
    : SelectionTimer(item, entry) {
  // A missing entry leaves both angles at 0 and the time at 0, so the fallbacks below apply.
  int32_t a1 = entry ? entry->Params.GetInt("Angle1", 0) : 0;
  int32_t a2 = entry ? entry->Params.GetInt("Angle2", 0) : 0;
  float time = entry ? entry->Params.GetFloat("Time", 0.0f) : 0.0f;
  // Angles are clamped to [-360, 360] and negatives shifted up: -90 becomes 270, -360 becomes 0,
  // and 360 stays 360.
  a1 = std::clamp(a1, -360, 360);
  a2 = std::clamp(a2, -360, 360);
  if (a1 < 0) a1 += 360;
  if (a2 < 0) a2 += 360;
  angle1 = static_cast<float>(a1);
  angle2 = static_cast<float>(a2);
  // Equal angles would give no usable window, so they fall back to 0..180.
  if (std::fabs(angle1 - angle2) < 0.01f) {
    angle1 = 0.0f;
    angle2 = 180.0f;
  }
  // The negated test also catches NaN: anything not at least 0.1 seconds becomes 5 seconds.
  if (!(time >= 0.1f)) time = 5.0f;
  countdown.duration = time;
  countdown.remaining = time;
}

// With angle1 below angle2 the window is inclusive. Otherwise it wraps through 0: with angle1 =
// 300 and angle2 = 60, angles under 60 or over 300 count, and the endpoints do not.
bool SelectionTimerRotate::InWindow(float angle) const {
  if (angle1 < angle2) return angle1 <= angle && angle <= angle2;
  return angle < angle2 || angle > angle1;
}

bool SelectionTimerRotate::IsInWindow() {
  return item && InWindow(item->GetRotation());
}

void SelectionTimerRotate::Update(float dt) {
  if (!active || !item) return;
  countdown.Advance(dt);
  // The countdown restarts once it drops below zero, so the item keeps turning in a loop.
  if (countdown.remaining < 0.0f) countdown.remaining = countdown.duration;
  item->SetRotation(countdown.GetProgress() * 360.0f);
}

SelectionTimerVideo::SelectionTimerVideo(HOMItem* item, const ItemListEntry* entry)
    : SelectionTimer(item, entry) {
  // Ranges are checked inclusively in IsInWindow; a missing "Frames" value gives whatever the
  // parser makes of an empty string.
  if (entry) ranges = util::ParseIntRanges(entry->Params.GetString("Frames", std::string()));
}

void SelectionTimerVideo::Start() {
  // Only an item typed "video" is unpaused, while Stop pauses any item.
  if (item && item->GetTypeName() == "video") item->SetPaused(false);
  active = true;
}

void SelectionTimerVideo::Stop() {
  if (item) item->SetPaused(true);
  active = false;
}

// An item that is not a video is never in its window.
bool SelectionTimerVideo::IsInWindow() {
  auto* video = dynamic_cast<HOMItemVideo*>(item);
  if (!video) return false;
  const int32_t frame = video->GetFrame();
  return std::any_of(ranges.begin(), ranges.end(), [frame](const std::pair<int32_t, int32_t>& r) {
    return r.first <= frame && frame <= r.second;
  });
}

// The kind is hashed with the same flag as the table keys. An unknown kind returns nullptr, and
// callers then make no timer.
SelectionTimer* CreateSelectionTimer(const std::string& kind, HOMItem* item,
                                     const ItemListEntry* entry) {
  using Maker = SelectionTimer* (*)(HOMItem*, const ItemListEntry*);
  struct Kind {
    uint32_t key;
    Maker make;
  };
  static const Kind kinds[] = {
      {HashName("rotate", true),
       [](HOMItem* i, const ItemListEntry* e) -> SelectionTimer* {
         return new SelectionTimerRotate(i, e);
       }},
      {HashName("video", true),
       [](HOMItem* i, const ItemListEntry* e) -> SelectionTimer* {
         return new SelectionTimerVideo(i, e);
       }},
  };
  const uint32_t key = HashName(kind, true);
  for (const Kind& k : kinds) {
    if (k.key == key) return k.make(item, entry);
  }
  return nullptr;
}

// ---- timer minigame ----

HOMMinigameTimer::~HOMMinigameTimer() {
  ClearTimers();
}

void HOMMinigameTimer::ClearTimers() {
  // The game owns its timers; each one is deleted here.
  for (SelectionTimer* timer : timers) delete timer;
  timers.clear();
}

std::u16string HOMMinigameTimer::GetStartMessage() {
  return TimerKeyOr(startMessage, u"TIMER_START_MSG");
}
std::u16string HOMMinigameTimer::GetCorrectMessage() {
  return TimerKeyOr(correctMessage, u"TIMER_CORRECT_MSG");
}
std::u16string HOMMinigameTimer::GetWrongMessage() {
  return TimerKeyOr(wrongMessage, u"TIMER_WRONG_MSG");
}
std::u16string HOMMinigameTimer::GetWinMessage() {
  return TimerKeyOr(winMessage, u"TIMER_WIN_MSG");
}

SelectionTimer* HOMMinigameTimer::FindTimer(const HOMItem* item) const {
  for (SelectionTimer* timer : timers) {
    if (timer->item == item) return timer;
  }
  return nullptr;
}

// Returns true, skipping the list entry, only when a timer was made and ActiveTimers is off. An
// entry without "Timer", without a room item or with an unknown kind stays in the list.
bool HOMMinigameTimer::SkipListEntry(const std::string& name, const ItemListEntry* entry, void*) {
  if (!entry) return false;
  const std::string kind = entry->Params.GetString("Timer", std::string());
  if (kind.empty()) return false;
  HOMItem* item = room ? room->FindItem(name) : nullptr;
  if (!item) return false;
  SelectionTimer* timer = CreateSelectionTimer(kind, item, entry);
  if (!timer) return false;
  timers.push_back(timer);
  return !activeTimers;
}

void HOMMinigameTimer::BuildEntries() {
  ordered = GetParam("Ordered", -1.0f) > 0.0f;
  activeTimers = GetParam("ActiveTimers", -1.0f) > 0.0f;
  // Old timers are deleted before the base rebuilds the entries, and each entry's timer list is
  // refilled below.
  ClearTimers();
  HOMMinigameSelectionBase::BuildEntries();
  for (SelectionEntry* base : entries) {
    // Entries are assumed to be TimerSelectionEntry objects.
    auto* entry = static_cast<TimerSelectionEntry*>(base);
    entry->timers.clear();
    if (!entry->listEntry) continue;
    const std::string names = entry->listEntry->Params.GetString("UseTimer", std::string());
    if (names.empty()) continue;
    for (const std::string& piece : TimerSplitAtComma(names)) {
      for (SelectionTimer* timer : timers) {
        // A name matching several timers' items links every one of them; names that match nothing
        // are ignored.
        if (timer->item && timer->item->GetName() == piece) entry->timers.push_back(timer);
      }
    }
  }
}

bool HOMMinigameTimer::IsCorrect(SelectionEntry* base) {
  auto* entry = static_cast<TimerSelectionEntry*>(base);
  if (!entry) return false;
  if (ordered) {
    // Once every correct item is picked, no further pick has a place in the order.
    const size_t at = selected.size();
    // With two entries already selected, only correctSet[2] can be correct next.
    if (at >= correctSet.size() || correctSet[at] != entry) return false;
  } else if (!TimerInCorrectSet(correctSet, entry)) {
    return false;
  }
  if (activeTimers) {
    // With active timers, an entry whose own item has a timer is decided by that timer alone, and
    // a correct pick stops it.
    if (SelectionTimer* own = FindTimer(entry->item)) {
      if (!own->IsInWindow()) return false;
      own->Stop();
      return true;
    }
  }
  // An entry with no linked timers is correct by set membership alone.
  for (SelectionTimer* timer : entry->timers) {
    if (!timer->IsInWindow()) return false;
  }
  // Timers are stopped only after every one has passed, so a wrong pick leaves them all running.
  for (SelectionTimer* timer : entry->timers) timer->Stop();
  return true;
}

bool HOMMinigameTimer::IsRoundComplete() {
  if (selected.size() != correctSet.size()) return false;
  for (size_t i = 0; i < selected.size(); ++i) {
    // In ordered mode each pick must sit at its own position in the correct set.
    if (ordered ? selected[i] != correctSet[i] : !TimerInCorrectSet(correctSet, selected[i])) {
      return false;
    }
  }
  return true;
}

void HOMMinigameTimer::Begin() {
  HOMMinigameSelectionBase::Begin();
  for (SelectionTimer* timer : timers) timer->Start();
}

void HOMMinigameTimer::End() {
  HOMMinigameSelectionBase::End();
  for (SelectionTimer* timer : timers) timer->Stop();
}

void HOMMinigameTimer::Update(float dt) {
  HOMMinigameSelectionBase::Update(dt);
  for (SelectionTimer* timer : timers) timer->Update(dt);
  // Only a pending hint pick or a skip lets the game pick entries itself. IsCorrect stops timers
  // as a side effect, so checking an entry can change the timers.
  if (!autoPick && !skipped) return;
  bool picked = false;
  for (SelectionEntry* entry : entries) {
    if (IsSelected(entry) || !IsCorrect(entry)) continue;
    OnItemCorrect(entry->item, true);
    Select(entry);
    picked = true;
    // A hint takes just the first pickable entry and checks the round at once. A skip goes on
    // through the list and checks the round once, after the loop.
    if (autoPick) {
      autoPick = false;
      CheckRoundComplete();
      return;
    }
  }
  if (picked) CheckRoundComplete();
}

void HOMMinigameTimer::AutoSolve() {
  // During the end delay, auto-solving skips the delay; otherwise it cancels a pending hint pick.
  if (IsEndDelayRunning()) {
    SkipEndDelay(true);
    return;
  }
  autoPick = false;
}

int32_t HOMMinigameTimer::OnClick(const HOMMinigameClick& click) {
  // While skipped, every click is refused.
  if (skipped) return kClickNotTaken;
  return HOMMinigameSelectionBase::OnClick(click);
}

int32_t HOMMinigameTimer::Hint(int32_t) {
  // No hint is given during the end delay, after a lost round, past the last round or once
  // skipped.
  if (IsEndDelayRunning() || (roundOver && !roundWon) || round >= RoundCount() || skipped) {
    return kHintNone;
  }
  if (room) room->ShowHintFXList({});
  // The pick itself happens in the next Update that finds an entry in its window.
  autoPick = true;
  return kHintGiven;
}

void HOMMinigameTimer::OnRoundEnd(bool lastRound, bool won) {
  // After a lost round every stopped timer restarts, with a reset effect when effects are on,
  // before the base ends the round; running timers are left as they are.
  if (!won) {
    for (SelectionTimer* timer : timers) {
      if (timer->active) continue;
      if (enableFX && timer->item) {
        PlayItemEffect("_onresettimer", timer->item, timer->item->GetPosition(true));
      }
      timer->Start();
    }
  }
  HOMMinigameSelectionBase::OnRoundEnd(lastRound, won);
}

}  // namespace hom
