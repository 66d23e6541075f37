/*
 * Plays the selection game as Simon Says: the drawn correct set is a sequence that the player
 * repeats in order. After each draw a demonstration is pending; Update drives it through
 * AdvanceDemo, which shows each entry in turn at demoStep intervals while items are inactive, then
 * reactivates them. Clicks are refused while the demonstration runs or waits. A pick is correct
 * only if it equals the sequence element at the count already selected. Highlight timers put out
 * lit entries, and a wrong pick shows a suffixed image for wrongImage, then waits wrongHold before
 * it can fail the round.
 */
#include "hom/minigame/hom_minigame_simonsays.h"

#include "hom/minigame/hom_minigame_task.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

void HOMMinigameSimonSays::LoadData(const MinigameInfo* record) {
  HOMMinigameSelectionBase::LoadData(record);
  // The default of -1 keeps the demonstration on unless the parameter is positive.
  disableDemo = GetParam("DisableDemo", -1.0f) > 0.0f;
}

// A record without a start message uses the fixed keys for the start, correct, wrong and win
// messages alike.
std::u16string HOMMinigameSimonSays::GetStartMessage() {
  return startMessage.empty() ? u"SIMONSAYS_START_MSG" : startMessage;
}

std::u16string HOMMinigameSimonSays::GetCorrectMessage() {
  return startMessage.empty() ? u"SIMONSAYS_CORRECT_MSG" : correctMessage;
}

std::u16string HOMMinigameSimonSays::GetWrongMessage() {
  return startMessage.empty() ? u"SIMONSAYS_WRONG_MSG" : wrongMessage;
}

std::u16string HOMMinigameSimonSays::GetWinMessage() {
  return startMessage.empty() ? u"SIMONSAYS_WIN_MSG" : winMessage;
}

void HOMMinigameSimonSays::BuildCorrectSet() {
  HOMMinigameSelectionBase::BuildCorrectSet();
  // An empty draw (already logged) has nothing to show: no demonstration, items stay usable.
  if (!disableDemo && !correctSet.empty()) demoPending = true;
}

bool HOMMinigameSimonSays::IsCorrect(SelectionEntry* entry) {
  // With the sequence A,B,C and A already selected, only B is correct; once all are picked nothing
  // is, which also keeps the index in range.
  if (selected.size() >= correctSet.size()) return false;
  return correctSet[selected.size()] == entry;
}

bool HOMMinigameSimonSays::IsRoundComplete() {
  // When wrong picks stay selected, the count alone can match, so the whole sequence is compared.
  if (KeepsWrongSelections()) return selected == correctSet;
  return selected.size() == correctSet.size();
}

void HOMMinigameSimonSays::StartHighlightTimer(SelectionEntry* entry) {
  // A running timer is restarted instead of adding a second one, so an entry has at most one
  // timer.
  for (auto& timer : highlightTimers) {
    if (timer.first == entry) {
      timer.second = kHighlightSeconds;
      return;
    }
  }
  highlightTimers.emplace_back(entry, kHighlightSeconds);
}

void HOMMinigameSimonSays::Select(SelectionEntry* entry) {
  if (!entry) return;
  StartHighlightTimer(entry);
  HOMMinigameSelectionBase::Select(entry);
}

void HOMMinigameSimonSays::SetHighlight(SelectionEntry* entry, bool on) {
  if (!entry || !entry->item) return;
  // Entries with a sprite suffix use the base highlight; others only run DEMO_GLOW when lit, and
  // nothing happens when they are put out.
  if (!entry->spriteSuffix.empty()) {
    HOMMinigameSelectionBase::SetHighlight(entry, on);
    return;
  }
  if (on) entry->item->RunActions("DEMO_GLOW");
}

void HOMMinigameSimonSays::ShowEntry(SelectionEntry* entry) {
  if (!entry) return;
  OnItemCorrect(entry->item, true);
  SetHighlight(entry, true);
  StartHighlightTimer(entry);
}

void HOMMinigameSimonSays::SetEntriesActive(bool on) {
  for (SelectionEntry* entry : entries) {
    if (entry->item) entry->item->SetActive(on);
  }
}

void HOMMinigameSimonSays::StartDemo() {
  // demoIndex of -1 means no demonstration is running, so a running one is not restarted.
  if (disableDemo || demoIndex >= 0 || correctSet.empty()) return;
  demoPending = false;
  demoStep.remaining = demoStep.duration;
  demoIndex = 0;
  ShowEntry(correctSet.front());
}

bool HOMMinigameSimonSays::AdvanceDemo(float dt) {
  if (disableDemo) return false;
  demoStep.Advance(dt);
  // While demoStep has time left, true makes Update skip the rest of its work.
  if (demoStep.remaining >= 0.0f) return true;
  // A pending demonstration starts once the step has expired, and items are made inactive so they
  // cannot be clicked during it.
  if (demoPending) {
    if (correctSet.empty()) {
      demoPending = false;
      return false;
    }
    StartDemo();
    SetEntriesActive(false);
    return true;
  }
  if (demoIndex >= 0) {
    // Without highlight timers (the toggle variant) nothing else puts out a shown item: it
    // would stay lit as if the player had picked it.
    if (!UsesHighlightTimers() && demoIndex < static_cast<int32_t>(correctSet.size())) {
      SelectionEntry* shown = correctSet[static_cast<size_t>(demoIndex)];
      if (!IsSelected(shown)) SetHighlight(shown, false);
    }
    // With three entries, indexes 0, 1 and 2 are shown one step apart, and the step after the last
    // one ends the demonstration.
    ++demoIndex;
    if (demoIndex < static_cast<int32_t>(correctSet.size())) {
      ShowEntry(correctSet[static_cast<size_t>(demoIndex)]);
      demoStep.remaining = demoStep.duration;
      return true;
    }
    demoIndex = -1;
    SetEntriesActive(true);
    if (!disableMessage && ShowsReadyMessage()) {
      message = u"SIMONSAYS_READY_MSG";
      // A negative remaining marks the delay as already elapsed, so the ready message shows at
      // once.
      messageDelay.remaining = -1.0f;
    }
    return false;
  }
  return false;
}

void HOMMinigameSimonSays::AdvanceWrongFeedback(float dt) {
  if (!enableWrong || !wrongShowing) return;
  wrongImage.Advance(dt);
  // The wrong image runs first; after it, the item's custom data goes back to its name, and then
  // wrongHold runs.
  if (wrongImage.remaining >= 0.0f) return;
  if (wrongItem) {
    wrongItem->SetCustomData(wrongItem->GetName());
    wrongItem = nullptr;
  }
  wrongHold.Advance(dt);
  if (wrongHold.remaining >= 0.0f) return;
  if (ResetsRoundOnWrong()) {
    // The round fails without a message.
    if (resetAllRounds) round = 0;
    roundOver = true;
    roundWon = false;
  }
  wrongShowing = false;
}

void HOMMinigameSimonSays::Update(float dt) {
  if (UsesHighlightTimers() && !highlightTimers.empty()) {
    // Walking backwards keeps erasing index i from skipping an entry.
    for (size_t i = highlightTimers.size(); i-- > 0;) {
      highlightTimers[i].second -= dt;
      if (highlightTimers[i].second < 0.0f) {
        SelectionEntry* entry = highlightTimers[i].first;
        highlightTimers.erase(highlightTimers.begin() + static_cast<std::ptrdiff_t>(i));
        SetHighlight(entry, false);
      }
    }
    // While any highlight timer runs, the demonstration, wrong feedback and selection judging all
    // wait.
    HOMMinigameBase::Update(dt);
    return;
  }
  for (SelectionEntry* entry : correctSet) {
    // Any sequence item still running actions holds back everything but the base update.
    if (ItemHasRunningActions(entry->item)) {
      HOMMinigameBase::Update(dt);
      return;
    }
  }
  // The demonstration only advances while no message is shown.
  if (message.empty() && AdvanceDemo(dt)) {
    HOMMinigameBase::Update(dt);
    return;
  }
  AdvanceWrongFeedback(dt);
  HOMMinigameSelectionBase::Update(dt);
}

int32_t HOMMinigameSimonSays::OnClick(const HOMMinigameClick& click) {
  // A demonstration waiting for its start is part of it: a click before the sequence has been
  // shown is no answer (it would fail the round and draw a new sequence unseen by the player).
  if (demoIndex >= 0 || demoPending) return kClickNotTaken;
  return HOMMinigameSelectionBase::OnClick(click);
}

int32_t HOMMinigameSimonSays::Hint(int32_t) {
  // No hint is given during the end delay, after the round is over or past the last round.
  if (IsEndDelayRunning() || roundOver || round >= RoundCount()) return kHintNone;
  if (selected.size() >= correctSet.size()) return kHintNone;
  HOMItem* item = correctSet[selected.size()]->item;
  if (!item) return kHintNone;
  // The hint auto-clicks the next expected item of the sequence.
  QueueTask(HOMMinigameAutoClick::Create(this, {item}, -1.0f));
  if (room) room->ShowHintFXList({item});
  return kHintGiven;
}

void HOMMinigameSimonSays::OnItemWrong(HOMItem* item) {
  // A second wrong pick while feedback shows is ignored entirely, base handling included.
  if (wrongShowing) return;
  HOMMinigameSelectionBase::OnItemWrong(item);
  if (!item || wrongItem || !enableWrong || wrongShowing) return;
  wrongImage.remaining = wrongImage.duration;
  wrongHold.remaining = wrongHold.duration;
  wrongItem = item;
  wrongShowing = true;
  // The wrong image is chosen through the custom data name plus wrongSuffix, and
  // AdvanceWrongFeedback restores it.
  item->SetCustomData(item->GetName() + wrongSuffix);
}

void HOMMinigameSimonSays::End() {
  // Clearing the timers keeps them from putting out entries after the game ends.
  highlightTimers.clear();
  HOMMinigameSelectionBase::End();
}

}  // namespace hom
