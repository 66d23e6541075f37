/*
 * Runs the two queued minigame tasks frame by frame. A move task owns its MoveRecords, times each
 * one from its squared distance, and on every started frame places each item on the straight line
 * from start to target until all timers have run out. An auto-click task waits out its timer, then
 * clicks the front item through the minigame's own OnClick, skipping frames while the cursor
 * manager reports input busy. The click's answer decides whether the same item is tried again or
 * dropped.
 */
#include "hom/minigame/hom_minigame_task.h"

#include <algorithm>

#include "hom/core/hom_cursor_manager.h"
#include "hom/room/hom_item.h"

namespace hom {

namespace {

// The cursor manager's counter raised while the game state blocks minigame input.
constexpr int32_t kInputBusyCounter = 6;

bool InputBusy() {
  return HOMCursorManager::Instance().GetBusy(kInputBusyCounter) > 0;
}

}  // namespace

HOMMinigameMoveTask* HOMMinigameMoveTask::Create(HOMMinigameBase* minigame,
                                                 std::vector<MoveRecord*>& records) {
  auto* task = new HOMMinigameMoveTask(minigame);
  for (MoveRecord* record : records) task->AddRecord(record);
  // Emptying the caller's list leaves the task as the only holder of the records, which its
  // destructor deletes.
  records.clear();
  return task;
}

HOMMinigameMoveTask::~HOMMinigameMoveTask() {
  for (MoveRecord* record : records) delete record;
}

void HOMMinigameMoveTask::AddRecord(MoveRecord* record) {
  if (!record) return;
  const Vec2 d = record->target - record->start;
  // Squared length, not length: a move of (1, 1) lasts 2 seconds and one of (3, 0) is capped at 3.
  // A zero-length move gets duration 0, for which Update takes t as 1 instead of dividing by zero.
  const float seconds = std::min(d.x * d.x + d.y * d.y, 3.0f);
  record->timer.duration = seconds;
  record->timer.remaining = seconds;
  records.push_back(record);
}

void HOMMinigameMoveTask::Update(float dt) {
  // Nothing moves and the task never finishes until the started flag is set.
  if (!started) return;
  bool running = false;
  for (MoveRecord* record : records) {
    record->timer.Advance(dt);
    // A record whose timer has run out is snapped to its target on every later frame and no longer
    // counts as running.
    if (record->timer.remaining < 0.0f) {
      if (record->item) record->item->SetPosition(record->target, true);
      continue;
    }
    // Fraction of the move done: duration 2 with 0.5 remaining gives t = 0.75, three quarters of
    // the way from start to target.
    float t = record->timer.duration > 0.0f
                  ? 1.0f - record->timer.remaining / record->timer.duration
                  : 1.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    if (record->item) {
      record->item->SetPosition(record->start + (record->target - record->start) * t, true);
    }
    running = true;
  }
  // The task finishes only when every record has passed its end; an empty task finishes on its
  // first started frame.
  if (!running) finished = true;
}

bool HOMMinigameMoveTask::IsItemBusy(HOMItem* item) {
  for (const MoveRecord* record : records) {
    // A remaining time of exactly 0 still counts as busy, matching Update, which only snaps an
    // item once remaining drops below 0.
    if (record->item == item && record->timer.remaining >= 0.0f) return true;
  }
  return false;
}

HOMMinigameAutoClick* HOMMinigameAutoClick::Create(HOMMinigameBase* minigame,
                                                   const std::vector<HOMItem*>& items,
                                                   float interval) {
  auto* task = new HOMMinigameAutoClick(minigame);
  task->items = items;
  if (interval > 0.0f) {
    task->timer.duration = interval;
    task->timer.remaining = interval;
  }
  return task;
}

void HOMMinigameAutoClick::Update(float dt) {
  // An empty list finishes at once, before the input-busy check.
  if (items.empty()) {
    finished = true;
    return;
  }
  // The timer is not advanced while input is blocked, so the wait resumes where it stopped.
  if (InputBusy()) return;
  timer.Advance(dt);
  if (timer.remaining >= 0.0f) return;
  // With no minigame the answer stays not-taken, so the item is retried until its retries run out
  // and is then dropped.
  int32_t answer = kClickNotTaken;
  if (minigame) {
    HOMMinigameClick click;
    click.item = items.front();
    clicking = true;
    answer = minigame->OnClick(click);
    clicking = false;
  }
  if (answer == kClickSwallowed) {
    // Busy: the same item again after the wait, as often as it takes.
    timer.remaining = timer.duration;
    return;
  }
  if (answer == kClickNotTaken) {
    // Counts not-taken answers for the current item; with maxRetries 3 the item is clicked at most
    // 4 times, and the fourth refusal (before = 3) drops it.
    const int32_t before = retries++;
    if (before < maxRetries) {
      timer.remaining = timer.duration;
      return;
    }
  }
  // Any other answer, or a refusal with retries used up, drops the front item and starts the next
  // one with a fresh count.
  retries = 0;
  items.erase(items.begin());
  if (items.empty()) {
    finished = true;
  } else {
    timer.remaining = timer.duration;
  }
}

}  // namespace hom
