// The minigame base: play rectangle, rounds, skipping, parameters, bounds, tasks, end delays
// and the item notices; the hint text offered while the minigame is unsolved.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_end_delay.h"
#include "hom/room/hom_room.h"
#include "hom_minigame_fixture.h"

namespace {

using minigame_test::FakeMinigame;
using minigame_test::MinigameTest;

TEST_F(MinigameTest, PlayRectangleComesFromTheActiveAreaOnlyWhenTheRoomHasItems) {
  // options is kept alive for the whole test.
  hom::HOMSysOpt options;
  {
    // A room without items gives a full-screen minigame whose hit test takes any point, even one
    // outside 0..1.
    FakeMinigame empty(parent_);
    EXPECT_TRUE(empty.fullScreen);
    EXPECT_TRUE(empty.HitTest(Vec2(-5.0f, 7.0f)));
  }
  struct Case {
    int x, y, w, h;
    bool full;
  } cases[] = {{0, 0, 1024, 768, true}, {0, 0, 1023, 768, false}, {256, 192, 512, 384, false}};
  for (const Case& c : cases) {
    // Each case gets its own pooled room and frees it, so no case sees an earlier case's
    // active_area.
    hom::HOMRoom* room = hom::HOMRoomPool::Instance().Allocate(nullptr);
    AddItem(room, "active_area", c.x, c.y, c.w, c.h);
    FakeMinigame game(room);
    EXPECT_EQ(game.fullScreen, c.full) << c.w;
    hom::HOMRoomPool::Instance().Free(room);
  }
  hom::HOMRoom* room = hom::HOMRoomPool::Instance().Allocate(nullptr);
  // 256..768 by 192..576 pixels on a 1024x768 screen is 0.25..0.75 on both axes, so 0.2 lies left
  // of the area and 0.8 lies below it.
  AddItem(room, "active_area", 256, 192, 512, 384);
  FakeMinigame game(room);
  // Both edges count as inside.
  EXPECT_TRUE(game.HitTest(Vec2(0.25f, 0.25f)));
  EXPECT_TRUE(game.HitTest(Vec2(0.75f, 0.75f)));
  EXPECT_FALSE(game.HitTest(Vec2(0.2f, 0.5f)));
  EXPECT_FALSE(game.HitTest(Vec2(0.5f, 0.8f)));
}

// As an editable object a minigame keeps the base's answers: it saves, loads and clears
// nothing and names itself with the shared type name.
TEST_F(MinigameTest, AsAnEditableObjectAMinigameKeepsTheBaseAnswers) {
  FakeMinigame game(parent_);
  EXPECT_STREQ(game.GetTypeName(), "gamebase");
  // Save and Load both report success, yet no file is written.
  EXPECT_TRUE(game.Save("nowhere.lua"));
  EXPECT_TRUE(game.Load("nowhere.lua"));
  EXPECT_FALSE(std::filesystem::exists("nowhere.lua"));
}

TEST_F(MinigameTest, RoundsWithoutHolderOrWithOneRoundAreAlwaysInRangeAndLast) {
  // 'one' names no Rounds; 'three' names 3.
  Minigames("{ Name = 'one', Type = 'fake' }, { Name = 'three', Type = 'fake', Rounds = 3 }");
  FakeMinigame game(parent_);
  EXPECT_TRUE(game.IsLastRound());  // no holder, no record
  EXPECT_TRUE(game.IsRoundInRange(2, 3));
  // With a holder and a one-round record, the game is still on its last round and inside any
  // range.
  hom::HOMMinigameHolder holder(parent_);
  game.holder = &holder;
  game.LoadData(hom::MinigameData::Instance().Find("one"));
  EXPECT_TRUE(game.IsLastRound());
  EXPECT_TRUE(game.IsRoundInRange(2, 3));
  game.LoadData(hom::MinigameData::Instance().Find("three"));
  EXPECT_FALSE(game.IsLastRound());
  // At the holder's starting round a three-round game is neither on its last round nor inside
  // rounds 2..3.
  EXPECT_FALSE(game.IsRoundInRange(2, 3));
  EXPECT_TRUE(game.IsRoundInRange(0, 3));  // from below 1
  EXPECT_TRUE(game.IsRoundInRange(3, 2));  // to below from
  // Round 2 of 3 is the last one, so rounds count from 0 and the last round is Rounds - 1.
  holder.round = 2;
  EXPECT_TRUE(game.IsLastRound());
  EXPECT_TRUE(game.IsRoundInRange(2, 3));
}

TEST_F(MinigameTest, SkipTwiceSolvesOnceAndAPendingSkipWithoutEndDelayIsDropped) {
  FakeMinigame game(parent_);
  int skips = 0;
  // The listener, registered under 7, gets the counter's address as user data and counts each skip
  // notice.
  hom::HOMOpenMinigames::Instance().onSkipped.AddListener(
      7, [](void*, uint64_t, uintptr_t user) { ++*reinterpret_cast<int*>(user); },
      reinterpret_cast<uintptr_t>(&skips));
  // The second Skip is ignored, so there is one auto-solve and one notice, and both skipped and
  // skipPending stay set.
  game.Skip();
  game.Skip();
  EXPECT_EQ(game.autoSolves, 1);
  EXPECT_EQ(skips, 1);
  EXPECT_TRUE(game.skipped && game.skipPending);
  // Without an end delay the pending skip is simply cleared on the next update.
  game.Update(0.1f);
  EXPECT_FALSE(game.skipPending);
  EXPECT_EQ(game.endDelay, nullptr);  // nothing is started
  // SkipNow has no guard.
  game.SkipNow();
  game.SkipNow();
  EXPECT_EQ(game.autoSolves, 3);
}

TEST_F(MinigameTest, PendingSkipStartsAndSkipsTheEndDelayOnceIdle) {
  Minigames("{ Name = 'g', Type = 'fake' }");
  // The 'default' kind lets StartEndDelay build a delay for record 'g', which names none itself.
  hom::HOMEndDelayFactory::Instance().Add(
      "default", [](hom::HOMMinigameBase* m) { return new hom::HOMMinigameEndDelay(m); }, false);
  FakeMinigame game(parent_);
  game.LoadData(hom::MinigameData::Instance().Find("g"));
  game.StartEndDelay(false);
  ASSERT_NE(game.endDelay, nullptr);
  // The skip stays pending until the update, which then starts and skips the end delay, so the
  // delay is finished and counted as done.
  game.Skip();
  game.Update(0.1f);
  EXPECT_TRUE(game.endDelay->finished);
  EXPECT_TRUE(game.IsEndDelayDone());
}

TEST_F(MinigameTest, ParametersReadFlagsValuesAndDefaults) {
  // A bare flag reads 1, 'AlwaysReset[0]' reads its bracketed 0, and a record without the flag
  // gives the default; Param1 with Value1 is read as a named value.
  Minigames(
      "{ Name = 'alone', Type = 'fake', Parameters = 'AlwaysReset' },"
      "{ Name = 'zero', Type = 'fake', Parameters = 'AlwaysReset[0]' },"
      "{ Name = 'none', Type = 'fake', Param1 = 'Speed', Value1 = 2.5 }");
  struct Case {
    const char* record;
    float expected;
  } cases[] = {{"alone", 1.0f}, {"zero", 0.0f}, {"none", -1.0f}};
  FakeMinigame game(parent_);
  EXPECT_FLOAT_EQ(game.GetParam("AlwaysReset", -1.0f), -1.0f);  // no record
  for (const Case& c : cases) {
    game.LoadData(hom::MinigameData::Instance().Find(c.record));
    EXPECT_FLOAT_EQ(game.GetParam("AlwaysReset", -1.0f), c.expected) << c.record;
  }
  EXPECT_FLOAT_EQ(game.GetParam("Speed", -1.0f), 2.5f);
  // The string form falls back to its default as well.
  EXPECT_EQ(game.GetParamString("Missing", "x"), "x");
}

TEST_F(MinigameTest, KeepItemInBoundsMovesOnlyItemsCrossingThePlayRectangle) {
  hom::HOMSysOpt options;
  AddItem(parent_, "active_area", 256, 192, 512, 384);
  FakeMinigame game(parent_);
  // This item lies wholly inside 0.25..0.75, so it is left where it is and the call answers false.
  hom::HOMItem* inside = AddItem(parent_, "inside", 300, 200, 100, 100);
  const Vec2 before = inside->GetPosition(true);
  EXPECT_FALSE(game.KeepItemInBounds(inside));
  EXPECT_EQ(inside->GetPosition(true).x, before.x);
  // Its left edge, at 200 pixels, is outside 256, so the item is moved to x = 256 / 1024 = 0.25
  // while its y stays at 300 / 768.
  hom::HOMItem* left = AddItem(parent_, "left", 200, 300, 128, 96);
  EXPECT_TRUE(game.KeepItemInBounds(left));
  EXPECT_FLOAT_EQ(left->GetPosition(true).x, 0.25f);
  EXPECT_FLOAT_EQ(left->GetPosition(true).y, 300.0f / 768.0f);
  EXPECT_FALSE(game.KeepItemInBounds(nullptr));
}

// Logs start, stop and destruction, and finishes on the first update after finishNext is set.
class CountingTask : public hom::HOMMinigameTask {
 public:
  explicit CountingTask(std::vector<std::string>* log, std::string name)
      : log_(log), name_(std::move(name)) {}
  ~CountingTask() override { log_->push_back("delete " + name_); }
  void Start() override { log_->push_back("start " + name_); }
  void Stop() override { log_->push_back("stop " + name_); }
  void Update(float) override { finished = finishNext; }
  bool finishNext = false;

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

TEST_F(MinigameTest, OnlyTheFirstTaskRunsAndTheNextStartsWhenItFinishes) {
  std::vector<std::string> log;
  auto game = std::make_unique<FakeMinigame>(parent_);
  auto* a = new CountingTask(&log, "a");
  auto* b = new CountingTask(&log, "b");
  // Only the head of the queue is started; b and c wait without a start entry.
  game->QueueTask(a);
  game->QueueTask(b);
  game->QueueTask(new CountingTask(&log, "c"));
  EXPECT_EQ(log, (std::vector<std::string>{"start a"}));
  game->Update(0.1f);
  EXPECT_EQ(log.size(), 1u);
  // When a finishes, it is stopped and deleted before b is started, in that order.
  a->finishNext = true;
  game->Update(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"start a", "stop a", "delete a", "start b"}));
  EXPECT_EQ(game->tasksDone, 1);
  log.clear();
  game.reset();  // deletion stops nothing
  // The tasks still queued are deleted in queue order.
  EXPECT_EQ(log, (std::vector<std::string>{"delete b", "delete c"}));
}

TEST_F(MinigameTest, EndDelaysAreMadeOnlyAsTheRecordNamesThem) {
  // 'plain' names an empty EndDelayFX; 'rounds' has two rounds and a WinRoundFX with a parameter.
  Minigames(
      "{ Name = 'plain', Type = 'fake', EndDelayFX = '' },"
      "{ Name = 'rounds', Type = 'fake', Rounds = 2, WinRoundFX = 'flash[2]' }");
  hom::HOMEndDelayFactory::Instance().Add(
      "default", [](hom::HOMMinigameBase* m) { return new hom::HOMMinigameEndDelay(m); }, false);
  FakeMinigame game(parent_);
  game.LoadData(hom::MinigameData::Instance().Find("plain"));
  // With true no end delay is made for 'plain'; with false one is still made through the default
  // kind.
  game.StartEndDelay(true);
  EXPECT_EQ(game.endDelay, nullptr);
  game.StartEndDelay(false);
  EXPECT_NE(game.endDelay, nullptr);

  FakeMinigame second(parent_);
  second.LoadData(hom::MinigameData::Instance().Find("plain"));
  // Without a holder no round delay is made.
  second.StartRoundDelay();
  EXPECT_EQ(second.roundDelay, nullptr);
  hom::HOMMinigameHolder holder(parent_);
  second.holder = &holder;
  // Reloading with a holder at its starting round leaves a round to play, so a win starts a
  // running round delay and no end delay.
  second.LoadData(hom::MinigameData::Instance().Find("rounds"));
  second.StartWinSequence(false);  // rounds remain: the round delay
  ASSERT_NE(second.roundDelay, nullptr);
  EXPECT_TRUE(second.roundDelay->running);
  EXPECT_EQ(second.roundDelay->param, "");  // "flash" is unknown: the default kind, bare
  EXPECT_EQ(second.endDelay, nullptr);
}

TEST_F(MinigameTest, ItemNoticesFireTheirEventsAndRunTheRecordsActions) {
  Items(
      "{ Name = 'cup', OnMinigameCorrect = 'ROOMTEST_MARK[right]',"
      "  OnMinigameWrong = 'ROOMTEST_MARK[wrong]' }");
  hom::HOMItem* cup = AddItem(parent_, "cup");
  FakeMinigame game(parent_);
  int corrects = 0;
  // The correct-item listener, registered under 3, checks that both pointers are set and counts
  // each call.
  hom::HOMOpenMinigames::Instance().onItemCorrect.RegisterItem(
      3,
      [](void* m, void* item, uint64_t, uintptr_t user) {
        EXPECT_NE(m, nullptr);
        EXPECT_NE(item, nullptr);
        ++*reinterpret_cast<int*>(user);
      },
      reinterpret_cast<uintptr_t>(&corrects));
  // Only the correct notice with an item is counted; the correct and wrong notices on cup each run
  // the record's matching action, so the marks come out right, then wrong.
  game.OnItemCorrect(cup, false);
  game.OnItemWrong(cup);
  game.OnItemCorrect(nullptr, true);
  EXPECT_EQ(corrects, 1);
  EXPECT_EQ(room_test::MarkedRuns(), (std::vector<std::string>{"right", "wrong"}));
}

}  // namespace

// A room that keeps the texts shown on it and never reports one as showing.
class TextRoom : public hom::HOMRoom {
 public:
  // Collects every tooltip text in the order it was offered.
  void ShowTooltip(const std::string& text, float, int32_t) override { shown.push_back(text); }
  std::vector<std::string> shown;
};

TEST_F(MinigameTest, TheHintTextIsOfferedEveryFrameUntilTheMinigameIsSolved) {
  Minigames("{ Name = 'g', Type = 'fake', HintID = 'g_hint' }");
  // The room is declared outside the block so that it outlives the game that shows texts on it.
  TextRoom room;
  {
    FakeMinigame game(&room);
    game.LoadData(hom::MinigameData::Instance().Find("g"));
    // The HintID text is offered once per update, so two updates give two entries.
    game.Update(0.1f);
    game.Update(0.1f);
    EXPECT_EQ(room.shown, (std::vector<std::string>{"g_hint", "g_hint"}));
    // Won: the level's end follows, and a hint at a finished search would stand under it.
    game.solved = true;
    game.Update(0.1f);
    EXPECT_EQ(room.shown.size(), 2u);
  }
}
