// The selection kind (exact picks, taking back) and the timer kind (rotate windows, picks
// gated by their timers, ordered picks, timer items as picks, hints picking one valid item).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame_fixture.h"
#include "hom/minigame/hom_minigame_registry.h"
#include "hom/puzzles/hom_minigame_pair_kinds.h"
#include "hom/puzzles/hom_minigame_timer.h"
#include "hom/minigame/hom_end_delay.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_scene_item_kinds.h"

namespace {

using minigame_test::MinigameTest;

// With Angle1 above Angle2 the window wraps through 0 and neither end counts, so 301, 0 and 59 are
// inside (300, 60) while 300, 60 and 180 are not; -90 counts as 270, so 280 is inside and 260 is
// not; a plain (20, 80) window keeps both ends.
TEST(SelectionTimerRotateTest, TheWindowWrapsWhenTheFirstAngleIsAboveTheSecond) {
  struct Case {
    const char* params;
    float angle;
    bool inside;
  };
  const Case cases[] = {
      {"Angle1[300],Angle2[60]", 300.0f, false}, {"Angle1[300],Angle2[60]", 60.0f, false},
      {"Angle1[300],Angle2[60]", 301.0f, true},  {"Angle1[300],Angle2[60]", 0.0f, true},
      {"Angle1[300],Angle2[60]", 59.0f, true},   {"Angle1[300],Angle2[60]", 180.0f, false},
      {"Angle1[-90],Angle2[0]", 280.0f, true},   {"Angle1[-90],Angle2[0]", 260.0f, false},
      {"Angle1[20],Angle2[80]", 20.0f, true},    {"Angle1[20],Angle2[80]", 80.0f, true},
      {"Angle1[20],Angle2[80]", 81.0f, false},   {"Angle1[45],Angle2[45]", 180.0f, true},
      {"Angle1[45],Angle2[45]", 181.0f, false},  {"Angle1[-900],Angle2[900]", 10.0f, true},
  };
  for (const Case& c : cases) {
    hom::ItemListEntry entry;
    entry.SetParams(c.params);
    // The timer is built from the entry's Params alone, with no game behind it.
    hom::SelectionTimerRotate timer(nullptr, &entry);
    EXPECT_EQ(timer.InWindow(c.angle), c.inside) << c.params << " at " << c.angle;
  }
  // A negative angle is read as its turn from 360: -90 gives an angle1 of 270, and the test
  // expects a Time of 0.05 to give a countdown duration of 5.
  hom::ItemListEntry entry;
  entry.SetParams("Angle1[-90],Time[0.05]");
  hom::SelectionTimerRotate timer(nullptr, &entry);
  EXPECT_FLOAT_EQ(timer.angle1, 270.0f);
  EXPECT_FLOAT_EQ(timer.countdown.duration, 5.0f);
  // The kind name is matched regardless of case here ("ROTATE") and in the video test ("Video",
  // "video"); an unknown name such as "spin" yields null.
  std::unique_ptr<hom::SelectionTimer> made(hom::CreateSelectionTimer("ROTATE", nullptr, &entry));
  EXPECT_NE(made, nullptr);
  EXPECT_EQ(hom::CreateSelectionTimer("spin", nullptr, &entry), nullptr);
}

// Builds a room with a rotating wheel and three pickable items, and item lists 't' (timer kind)
// and 's' (selection kind), loaded before any game opens.
class TimerTest : public MinigameTest {
 protected:
  TimerTest() {
    // Fixes the seed of std::rand so any random choice the games make is the same on every run.
    std::srand(3);
    hom::RegisterPairSelectionSequencerKinds();
    for (const char* name : {"wheel", "a", "b", "c"}) AddItem(parent_, name);
    // a then b are the correct set (static, ordered by their keys); both wait for the wheel.
    dir_.Write("infos/itemlist.lua",
               "ItemList = {"
               "{ Name = 't', Item = 'wheel', Params = \"Timer['rotate'],Angle1[300],Angle2[60],Time[4]\" },"
               "{ Name = 't', Item = 'b', IsStatic = true, CustomData = '2', Params = \"UseTimer['nothing,wheel']\" },"
               "{ Name = 't', Item = 'a', IsStatic = true, CustomData = '1', Params = \"UseTimer['wheel']\" },"
               "{ Name = 't', Item = 'c' },"
               "{ Name = 's', Item = 'a', IsStatic = true }, { Name = 's', Item = 'b', IsStatic = true },"
               "{ Name = 's', Item = 'c' } }");
    // Must follow the Write above, or the lists would lack the entries just written.
    hom::ItemListData::Instance().Load();
  }
  // Ends a game still running before destroying it, while the fixture's room still exists.
  ~TimerTest() override {
    if (game_) game_->End();
    game_.reset();
  }
  template <typename T>
  T* Open(const std::string& type, const std::string& list, const std::string& params) {
    // Parameters always starts with DisableMessage; the test's own flags follow the comma, which
    // stays even when params is empty.
    Minigames("{ Name = 'm', Type = '" + type + "', ItemList = '" + list +
              "', ItemC = 2, EndDelayFX = '', Parameters = 'DisableMessage," + params + "' }");
    hom::MinigameData::Instance().Load();
    game_.reset(hom::HOMMinigameTypeRegistry::Instance().Create(
        type, hom::MinigameData::Instance().Find("m"), parent_, nullptr));
    // A game of another kind casts to null and is not begun; the tests assert on that null.
    T* game = dynamic_cast<T*>(game_.get());
    if (game) game->Begin();
    return game;
  }
  hom::HOMItem* Item(const std::string& name) { return parent_->FindItem(name); }
  int32_t Click(const std::string& name) {
    hom::HOMMinigameClick click;
    click.item = Item(name);
    return game_->OnClick(click);
  }
  // The rotate timer reads the wheel's rotation, so this places the wheel in or out of the 300 to
  // 60 window.
  void Wheel(float degrees) { Item("wheel")->SetRotation(degrees); }
  std::unique_ptr<hom::HOMMinigameBase> game_;
};

TEST_F(TimerTest, APickCountsOnlyWhileItsTimersAreInTheirWindowsAndStopsThem) {
  auto* game = Open<hom::HOMMinigameTimer>("timer", "t", "");
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->timers.size(), 1u);
  // Without ActiveTimers the timer items do not become pickable entries at all.
  EXPECT_EQ(game->FindEntry(Item("wheel")), nullptr);  // ActiveTimers off: not pickable
  ASSERT_EQ(game->correctSet.size(), 2u);
  EXPECT_TRUE(game->timers[0]->active);
  auto* a = static_cast<hom::TimerSelectionEntry*>(game->FindEntry(Item("a")));
  ASSERT_EQ(a->timers.size(), 1u);  // "nothing" links nothing

  // 200 lies outside the wrapped window, so a is not yet a valid pick.
  Wheel(200.0f);
  EXPECT_FALSE(game->IsCorrect(a));
  Wheel(10.0f);
  EXPECT_EQ(Click("a"), hom::kClickTaken);
  EXPECT_TRUE(game->IsSelected(a));
  // The correct pick stops the timer it waited for, so the wheel no longer turns.
  EXPECT_FALSE(game->timers[0]->active);
  // b is still needed, so one pick of two leaves the round open.
  EXPECT_FALSE(game->roundOver);
}

TEST_F(TimerTest, OrderedPicksFollowTheCorrectSetAndNothingFitsOnceItIsFull) {
  auto* game = Open<hom::HOMMinigameTimer>("timer", "t", "Ordered");
  ASSERT_EQ(game->correctSet.size(), 2u);
  // a heads the set because its CustomData key 1 sorts before b's 2.
  ASSERT_EQ(game->correctSet[0]->item, Item("a"));
  Wheel(10.0f);
  EXPECT_FALSE(game->IsCorrect(game->FindEntry(Item("b"))));  // out of turn
  EXPECT_TRUE(game->IsCorrect(game->FindEntry(Item("a"))));

  game->selected = game->correctSet;  // every place taken
  for (const char* name : {"a", "b", "c"}) {
    EXPECT_FALSE(game->IsCorrect(game->FindEntry(Item(name)))) << name;
  }
  EXPECT_TRUE(game->IsRoundComplete());
  // With Ordered the same picks in the wrong order do not complete the round.
  std::reverse(game->selected.begin(), game->selected.end());
  EXPECT_FALSE(game->IsRoundComplete());
  game->selected.clear();

  // b is in the correct set but not next, and in Ordered mode that loses the round at once.
  EXPECT_EQ(Click("b"), hom::kClickTaken);  // a right item out of turn fails the round
  EXPECT_TRUE(game->roundOver);
  EXPECT_FALSE(game->roundWon);
}

TEST_F(TimerTest, WithActiveTimersATimerIsPickableOnlyInsideItsOwnWindow) {
  auto* game = Open<hom::HOMMinigameTimer>("timer", "t", "ActiveTimers");
  hom::SelectionEntry* wheel = game->FindEntry(Item("wheel"));
  ASSERT_NE(wheel, nullptr);
  // The wheel is made a correct item so that its own window decides IsCorrect.
  game->correctSet.push_back(wheel);
  Wheel(120.0f);
  EXPECT_FALSE(game->IsCorrect(wheel));
  EXPECT_TRUE(game->timers[0]->active);
  Wheel(350.0f);
  EXPECT_TRUE(game->IsCorrect(wheel));
  // Picking the wheel stops its own timer, just as picking a linked item does.
  EXPECT_FALSE(game->timers[0]->active);
}

TEST_F(TimerTest, AHintPicksOneItemValidAtTheNextFrameAndNoneWhileNoneIsValid) {
  auto* game = Open<hom::HOMMinigameTimer>("timer", "t", "");
  // Stopping the timer keeps Update from turning the wheel away from the set angle.
  game->timers[0]->Stop();  // hold the wheel where the test puts it
  Wheel(180.0f);
  // At 180 nothing is valid, so the hint only arms autoPick and waits.
  EXPECT_EQ(game->Hint(0), hom::kHintGiven);
  game->Update(0.01f);
  EXPECT_TRUE(game->selected.empty());
  EXPECT_TRUE(game->autoPick);
  // At 30 both a and b are valid, yet the hint picks one and then clears autoPick.
  Wheel(30.0f);
  game->Update(0.01f);
  EXPECT_EQ(game->selected.size(), 1u);
  EXPECT_FALSE(game->autoPick);
  EXPECT_FALSE(game->IsRoundComplete());
}

// Here the kind has no timers: a wrong item can be picked, and the round stays unsolved until it
// is clicked again.
TEST_F(TimerTest, AWrongPickInTheSelectionKindKeepsItUnsolvedUntilTakenBack) {
  auto* game = Open<hom::HOMMinigameSelection>("selection", "s", "");
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->GetStartMessage(), u"SELECTION_START_MSG");
  EXPECT_EQ(Click("c"), hom::kClickTaken);
  EXPECT_EQ(Click("a"), hom::kClickTaken);
  EXPECT_EQ(Click("b"), hom::kClickTaken);
  EXPECT_EQ(game->selected.size(), 3u);
  EXPECT_FALSE(game->IsRoundComplete());
  EXPECT_FALSE(game->solved);
  EXPECT_EQ(Click("c"), hom::kClickTaken);  // taken back
  EXPECT_TRUE(game->IsRoundComplete());
}

// A video whose frame the test sets.
class FramedVideo : public hom::HOMItemVideo {
 public:
  using hom::HOMItemVideo::HOMItemVideo;
  // Lets the test choose the frame the video timer checks.
  int32_t GetFrame() const override { return frame; }
  int32_t frame = 0;
};

// A video timer runs its video while started, pauses it when stopped, and is in its window
// on the frames of its ranges, both ends included; on an item that is no video it is never.
TEST_F(TimerTest, VideoTimerWindowIsItsFrameRanges) {
  auto* tv = new FramedVideo(parent_);
  tv->HOMItem::Init("tv", "", 0, 0, 100, 100, 0, "");
  parent_->Items.AddToItemList(tv);
  hom::ItemListEntry entry;
  // The reversed range 4-2 still covers frames 2 to 4, both ends included, and 9 stands alone.
  entry.SetParams("Frames['4-2,9']");
  std::unique_ptr<hom::SelectionTimer> timer(hom::CreateSelectionTimer("Video", tv, &entry));
  ASSERT_NE(dynamic_cast<hom::SelectionTimerVideo*>(timer.get()), nullptr);
  tv->SetPaused(true);
  timer->Start();
  EXPECT_FALSE(tv->IsPaused());
  EXPECT_TRUE(timer->active);
  const std::pair<int32_t, bool> frames[] = {{1, false}, {2, true},  {3, true},
                                             {4, true},  {5, false}, {9, true}, {10, false}};
  for (const auto& [frame, inside] : frames) {
    tv->frame = frame;
    EXPECT_EQ(timer->IsInWindow(), inside) << frame;
  }
  timer->Stop();
  EXPECT_TRUE(tv->IsPaused());
  EXPECT_FALSE(timer->active);

  hom::HOMItem* plain = Item("a");
  plain->SetPaused(true);
  // The same entry on an item that is no video still yields a timer, but one never in its window.
  std::unique_ptr<hom::SelectionTimer> other(hom::CreateSelectionTimer("video", plain, &entry));
  ASSERT_NE(other, nullptr);
  other->Start();
  EXPECT_TRUE(plain->IsPaused());  // only a video is set running
  EXPECT_TRUE(other->active);
  EXPECT_FALSE(other->IsInWindow());
  plain->SetPaused(false);
  other->Stop();
  // Stop pauses the item even though Start did not set it running.
  EXPECT_TRUE(plain->IsPaused());
}

// A finished round that is not the last shows the kind's own correct message.
TEST_F(TimerTest, AFinishedRoundShowsTheCorrectMessage) {
  // Two rounds, so finishing the first is not the last round and shows the kind's correct message.
  Minigames("{ Name = 'sel', Type = 'selection', ItemList = 's', ItemC = 2, Rounds = 2, EndDelayFX = '' },"
            "{ Name = 'tim', Type = 'timer', ItemList = 't', ItemC = 2, Rounds = 2, EndDelayFX = '' }");
  hom::MinigameData::Instance().Load();
  const std::pair<const char*, std::u16string> cases[] = {{"sel", u"SELECTION_CORRECT_MSG"},
                                                         {"tim", u"TIMER_CORRECT_MSG"}};
  for (const auto& [name, text] : cases) {
    SCOPED_TRACE(name);
    const hom::MinigameInfo* info = hom::MinigameData::Instance().Find(name);
    ASSERT_NE(info, nullptr);
    game_.reset(hom::HOMMinigameTypeRegistry::Instance().Create(info->Type, info, parent_, nullptr));
    auto* game = dynamic_cast<hom::HOMMinigameSelectionBase*>(game_.get());
    ASSERT_NE(game, nullptr);
    game->Begin();
    // Puts the wheel in its window for the timer kind; the selection kind has no wheel timer.
    Wheel(10.0f);
    // Loops over a copy, so the clicks cannot disturb the iteration even if the game changes
    // correctSet.
    for (hom::SelectionEntry* entry : std::vector<hom::SelectionEntry*>(game->correctSet)) {
      EXPECT_EQ(Click(entry->item->GetName()), hom::kClickTaken);
    }
    EXPECT_EQ(game->round, 1);
    EXPECT_TRUE(game->roundWon);
    EXPECT_EQ(game->message, text);
    game_->End();
    game_.reset();
  }
}

// The skip stops a pending hint from ending after one pick: every item is picked as its
// timers come into their windows, and the player's clicks are no longer taken. While the end
// delay runs the skip only ends it.
TEST_F(TimerTest, TheSkipPicksEveryItemAsItsTimersAllow) {
  auto* game = Open<hom::HOMMinigameTimer>("timer", "t", "");
  ASSERT_NE(game, nullptr);
  game->timers[0]->Stop();
  Wheel(180.0f);
  ASSERT_EQ(game->Hint(0), hom::kHintGiven);
  // The skip replaces the pending hint: autoPick is cleared and picking now runs until the round
  // is complete.
  game->Skip();
  EXPECT_TRUE(game->skipped);
  EXPECT_FALSE(game->autoPick);
  // After the skip the player's clicks are refused.
  EXPECT_EQ(Click("c"), hom::kClickNotTaken);
  game->Update(0.01f);
  EXPECT_TRUE(game->selected.empty());
  Wheel(30.0f);
  game->Update(0.01f);
  // Both items wait on the same wheel, so one frame in its window picks both.
  EXPECT_EQ(game->selected.size(), 2u);
  EXPECT_TRUE(game->IsRoundComplete());

  // With the end delay running, AutoSolve only ends the delay: its remaining time goes below zero
  // and autoPick stays as set.
  game->StartEndDelay(false);
  game->endDelay->Start();
  game->autoPick = true;
  game->AutoSolve();
  EXPECT_LT(game->endDelay->timer.remaining, 0.0f);
  EXPECT_TRUE(game->autoPick);
}

}  // namespace
