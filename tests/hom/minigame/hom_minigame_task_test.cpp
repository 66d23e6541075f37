// Queued minigame tasks: straight moves timed by the squared distance, and automatic clicks
// that wait, retry busy answers without end and give up on ignored items after four tries.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "hom/core/hom_cursor_manager.h"
#include "hom/minigame/hom_minigame_task.h"
#include "hom_minigame_fixture.h"

namespace {

using minigame_test::FakeMinigame;
using minigame_test::MinigameTest;

class MinigameTaskTest : public MinigameTest {
 protected:
  hom::MoveRecord* Move(hom::HOMItem* item, Vec2 start, Vec2 target) {
    auto* record = new hom::MoveRecord();
    record->item = item;
    record->start = start;
    record->target = target;
    return record;
  }
  FakeMinigame game_{parent_};
};

TEST_F(MinigameTaskTest, MoveLastsTheSquaredDistanceCappedAtThree) {
  hom::HOMItem* a = AddItem(parent_, "a");
  hom::HOMItem* b = AddItem(parent_, "b");
  hom::HOMItem* c = AddItem(parent_, "c");
  // Duration traced per record: a moves by (0.5, 0.5), squared length 0.25 + 0.25 = 0.5; b moves 2
  // along x, squared 4, capped at 3; c does not move, so its duration is 0.
  std::vector<hom::MoveRecord*> records = {Move(a, {0.0f, 0.0f}, {0.5f, 0.5f}),
                                           Move(b, {0.0f, 0.0f}, {2.0f, 0.0f}),
                                           Move(c, {0.3f, 0.3f}, {0.3f, 0.3f})};
  // Create empties the caller's vector, so the task now holds the records and the test keeps no
  // pointers to them.
  auto* task = hom::HOMMinigameMoveTask::Create(&game_, records);
  EXPECT_TRUE(records.empty());
  ASSERT_EQ(task->records.size(), 3u);
  EXPECT_FLOAT_EQ(task->records[0]->timer.duration, 0.5f);
  EXPECT_FLOAT_EQ(task->records[1]->timer.duration, 3.0f);
  EXPECT_FLOAT_EQ(task->records[2]->timer.duration, 0.0f);
  // Queuing the only task starts it at once, and from then on the game reports itself busy.
  game_.QueueTask(task);
  EXPECT_TRUE(task->started);
  EXPECT_TRUE(game_.IsBusy());
  // After 0.25 s, a is half way through its 0.5 s move, so x is 0.25; c had zero duration, so it
  // already stands on its target and is no longer busy.
  game_.Update(0.25f);
  EXPECT_NEAR(a->GetPosition(true).x, 0.25f, 1e-5f);
  EXPECT_FLOAT_EQ(c->GetPosition(true).x, 0.3f);
  EXPECT_FALSE(game_.IsItemBusy(c, 0));
  EXPECT_TRUE(game_.IsItemBusy(a, 0));
  // 0.55 s in total passes a's 0.5 s, so a lands exactly on its target and is idle, while b still
  // needs its 3 s.
  game_.Update(0.3f);
  EXPECT_FLOAT_EQ(a->GetPosition(true).x, 0.5f);
  EXPECT_FALSE(game_.IsItemBusy(a, 0));
  EXPECT_TRUE(game_.IsItemBusy(b, 0));
  // 3.05 s in total covers b's 3 s, the longest record, so the task finishes, leaves the queue and
  // is counted once.
  game_.Update(2.5f);
  EXPECT_EQ(game_.tasks.size(), 0u);
  EXPECT_FLOAT_EQ(b->GetPosition(true).x, 2.0f);
  EXPECT_EQ(game_.tasksDone, 1);
}

TEST_F(MinigameTaskTest, EmptyMoveFinishesInItsFirstUpdateOnlyOnceStarted) {
  std::vector<hom::MoveRecord*> none;
  // Never queued, so the unique_ptr owns the task and Start has to be called by hand.
  std::unique_ptr<hom::HOMMinigameMoveTask> task(hom::HOMMinigameMoveTask::Create(&game_, none));
  task->Update(0.1f);
  EXPECT_FALSE(task->finished);
  task->Start();
  task->Update(0.1f);
  EXPECT_TRUE(task->finished);
}

TEST_F(MinigameTaskTest, AutoClickIntervals) {
  // Zero and negative intervals both fall back to 0.25 s; only a positive interval is kept, and
  // the timer starts out full.
  for (float interval : {0.0f, -1.0f, 0.6f}) {
    std::unique_ptr<hom::HOMMinigameAutoClick> task(
        hom::HOMMinigameAutoClick::Create(&game_, {}, interval));
    const float expected = interval > 0.0f ? interval : 0.25f;
    EXPECT_FLOAT_EQ(task->timer.duration, expected) << interval;
    EXPECT_FLOAT_EQ(task->timer.remaining, expected) << interval;
  }
}

TEST_F(MinigameTaskTest, AutoClickRetriesBusyWithoutEndAndIgnoredFourTimes) {
  hom::HOMItem* a = AddItem(parent_, "a");
  hom::HOMItem* b = AddItem(parent_, "b");
  // A swallowed click counts as busy: each 0.11 s tick passes the 0.1 s interval and clicks a
  // again, and the retry count stays 0, so 50 ticks give 50 clicks on a.
  game_.clickAnswer = hom::kClickSwallowed;
  auto* task = hom::HOMMinigameAutoClick::Create(&game_, {a, b}, 0.1f);
  game_.QueueTask(task);
  EXPECT_TRUE(game_.IsBusy());
  for (int i = 0; i < 50; ++i) game_.Update(0.11f);
  EXPECT_EQ(game_.clicked.size(), 50u);
  EXPECT_EQ(game_.clicked.back(), a);
  EXPECT_EQ(task->retries, 0);

  game_.clicked.clear();
  game_.clickAnswer = hom::kClickNotTaken;
  // An ignored click is retried on a four times; the tick after that already moves on to b, and
  // once b's click is taken the list is done and the task leaves the queue.
  for (int i = 0; i < 4; ++i) game_.Update(0.11f);
  EXPECT_EQ(game_.clicked, (std::vector<hom::HOMItem*>{a, a, a, a}));
  game_.clickAnswer = hom::kClickTaken;
  game_.Update(0.11f);
  EXPECT_EQ(game_.clicked.back(), b);
  EXPECT_TRUE(game_.tasks.empty());
}

TEST_F(MinigameTaskTest, AutoClickWaitsWhileInputIsBlockedAndIsIdleDuringItsClick) {
  hom::HOMItem* a = AddItem(parent_, "a");
  auto* task = hom::HOMMinigameAutoClick::Create(&game_, {a}, 0.1f);
  game_.QueueTask(task);
  // While the cursor manager is held busy, a whole second passes without a click and the timer is
  // not wound down at all.
  hom::HOMCursorManager::Instance().PushBusy(6);
  game_.Update(1.0f);
  EXPECT_TRUE(game_.clicked.empty());
  EXPECT_FLOAT_EQ(task->timer.remaining, 0.1f);
  hom::HOMCursorManager::Instance().PopBusy(6);
  EXPECT_TRUE(task->IsBusy());
  // IsBusy turns false only while clicking is set; the flag is cleared again before the update so
  // that the click goes ahead.
  task->clicking = true;
  EXPECT_FALSE(task->IsBusy());
  task->clicking = false;
  game_.Update(0.11f);
  EXPECT_EQ(game_.clicked, (std::vector<hom::HOMItem*>{a}));
  EXPECT_TRUE(game_.tasks.empty());
}

TEST_F(MinigameTaskTest, EmptyAutoClickFinishesAtOnce) {
  // With no items, a zero-length update already removes the task, and nothing is clicked.
  auto* task = hom::HOMMinigameAutoClick::Create(&game_, {}, -1.0f);
  game_.QueueTask(task);
  game_.Update(0.0f);
  EXPECT_TRUE(game_.tasks.empty());
  EXPECT_TRUE(game_.clicked.empty());
}

}  // namespace
