// The combination locks over a room of the minigame fixture: dials stepped by clicks, the
// direction options, hints counted as queued clicks, safe-dial sequences from a lock file,
// the rotating kinds' turns, and the switch locks' triggers moving groups of dials.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/random_sources.h"
#include "hom/data/hom_data_lists.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_difficulty.h"
#include "hom/minigame/hom_end_delay.h"
#include "hom/minigame/hom_minigame_fixture.h"
#include "hom/minigame/hom_minigame_task.h"
#include "hom/puzzles/hom_minigame_combi.h"
#include "hom/puzzles/hom_minigame_combi_switch.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_registry.h"
#include "script/combination.h"
#include "ui/font_manager.h"

namespace {

// Tests the combination-lock minigames on the shared minigame fixture. Each test writes an item
// list and minigame records, lays items out in a row and opens a record through the type registry.
// It then drives the game with clicks, secondary clicks, hints, skips, drag events and frame
// updates, and checks dial variations, item looks, rotations, logged warnings and notices. The
// CombiTest fixture pins the minigame random source to a function returning 0 so starts and hint
// picks repeat. Open resets the single owned game, so any pointer from an earlier Open must not be
// used afterwards.
int32_t CombiRandZero() { return 0; }

// A function-local static, so the plain-function callbacks below can reach it without captures; it
// outlives each fixture, which is why the fixture constructor clears it.
std::vector<std::string>& Notices() {
  static std::vector<std::string> notices;
  return notices;
}

// Registered for correct items: the untyped item argument is cast back to HOMItem and recorded as
// "correct:" plus its name; the other arguments are ignored.
void NoteCorrect(void*, void* item, uint64_t, uintptr_t) {
  Notices().push_back("correct:" + static_cast<hom::HOMItem*>(item)->GetName());
}

// The wrong-item counterpart of NoteCorrect, recording "wrong:" plus the item's name.
void NoteWrong(void*, void* item, uint64_t, uintptr_t) {
  Notices().push_back("wrong:" + static_cast<hom::HOMItem*>(item)->GetName());
}

class CombiTest : public minigame_test::MinigameTest {
 protected:
  // Order matters: the combi types are registered before any record is opened, and the zero random
  // source is installed before any game scrambles its dials. Both notice callbacks are registered
  // under key 7 with the open-minigames singleton.
  CombiTest() {
    hom::RegisterCombiMinigames();
    testing_support::UseMinigameRandom(&CombiRandZero);
    Notices().clear();
    hom::HOMOpenMinigames& open = hom::HOMOpenMinigames::Instance();
    open.onItemCorrect.RegisterItem(7, &NoteCorrect, 0);
    open.onItemWrong.RegisterItem(7, &NoteWrong, 0);
  }
  // Resetting here, in the derived destructor body, destroys the minigame before the base
  // fixture's destructor runs and tears down the room it points into.
  ~CombiTest() override { game_.reset(); }

  // Overwrites the whole item list file, so a later call replaces every earlier entry rather than
  // adding to them.
  void Lists(const std::string& entries) {
    dir_.Write("infos/itemlist.lua", "ItemList = {" + entries + "}");
  }
  // Each name gets an item at x = 0, 110, 220 and so on, with 100 for each remaining argument;
  // tests reach the items back by name through Item.
  void Row(const std::vector<std::string>& names) {
    int x = 0;
    for (const std::string& name : names) {
      AddItem(parent_, name, x, 100, 100, 100);
      x += 110;
    }
  }
  template <typename Kind>
  Kind* Open(const std::string& record, bool begin = true) {
    // A missing record fails the expectation and returns nullptr; a created game of the wrong kind
    // is still kept in game_ but also yields nullptr. Begin runs only when the cast succeeds and
    // begin is true, so callers can read options before the game starts.
    const hom::MinigameInfo* info = hom::MinigameData::Instance().Find(record);
    EXPECT_NE(info, nullptr) << record;
    if (!info) return nullptr;
    game_.reset(hom::HOMMinigameTypeRegistry::Instance().Create(info->Type, info, parent_,
                                                                nullptr));
    Kind* game = dynamic_cast<Kind*>(game_.get());
    EXPECT_NE(game, nullptr) << info->Type;
    if (game && begin) game->Begin();
    return game;
  }
  hom::HOMItem* Item(const std::string& name) { return parent_->FindItem(name); }
  int32_t Click(const std::string& name) {
    hom::HOMMinigameClick click;
    // The click targets the named item as the room finds it; the return is the game's answer code,
    // such as kClickTaken or kClickNotTaken.
    click.item = Item(name);
    return game_->OnClick(click);
  }
  int32_t AltClick(const std::string& name) {
    hom::HOMMinigameClick click;
    click.item = Item(name);
    return game_->OnSecondaryClick(click);
  }
  // The number of clicks a hint queued, or -1 without one.
  int QueuedClicks() {
    // Only the newest task is examined, so a hint that queued something other than an auto-click
    // also reads as -1.
    if (game_->tasks.empty()) return -1;
    auto* task = dynamic_cast<hom::HOMMinigameAutoClick*>(game_->tasks.back());
    return task ? static_cast<int>(task->items.size()) : -1;
  }
  void Frames(int n, float dt = 0.05f) {
    // With the default step, 20 frames make one second of game time.
    for (int i = 0; i < n; ++i) game_->Update(dt);
  }

  std::unique_ptr<hom::HOMMinigameBase> game_;
};

// Two dials of four variations, both starting at variation 1 (0-based).
class CombiStepTest : public CombiTest {
 protected:
  // Both entries share list name 'l', so the single list holds the two dials in the row's order:
  // dial is part 0 and knob part 1.
  CombiStepTest() {
    Row({"dial_001", "knob_001"});
    Lists("{ Name = 'l', Item = 'dial', VariationC = 4 }, { Name = 'l', Item = 'knob', VariationC = 4 }");
  }
};

TEST_F(CombiStepTest, ClickDirectionsAndHintCounts) {
  struct Case {
    std::string params;
    bool alternate;        // the other mouse button
    int32_t answer;        // of each click
    int32_t dial, knob;    // variations after one click on each
    int hintDial, hintKnob;  // clicks a hint queues for each
  };
  // With four variations and a start at 1, a forward click lands on 2 and a forward hint needs 3
  // clicks (1, 2, 3, 0). Reversed, a click lands on 0 and a hint needs 1. AlternateDirection turns
  // the second part the other way. With AltClick the other button steps back to 0, yet hints still
  // count forward clicks.
  const std::vector<Case> cases = {
      {"", false, 1, 2, 2, 3, 3},
      {"ReverseDirection", false, 1, 0, 0, 1, 1},
      {"AlternateDirection", false, 1, 2, 0, 3, 1},
      {"AltClick", true, 1, 0, 0, 3, 3},
      {"", true, 0, 1, 1, 3, 3},  // the other button does nothing without AltClick
  };
  // One record per case, named c0, c1 and so on; the case with no parameter leaves a trailing
  // comma after InitialVariation[2].
  std::string rows;
  for (size_t i = 0; i < cases.size(); ++i) {
    rows += "{ Name = 'c" + std::to_string(i) + "', Type = 'combi', ItemList = 'l'," +
            " Parameters = 'InitialVariation[2]," + cases[i].params + "' },";
  }
  Minigames(rows);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.params + (c.alternate ? " (other button)" : ""));
    // Each case opens a fresh game, so variations never carry over between cases.
    auto* game = Open<hom::HOMMinigameCombi>("c" + std::to_string(i));
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->parts.size(), 2u);
    // Hints before any click: the random pick is 0, so the first wrong part.
    EXPECT_EQ(game->Hint(0), hom::kHintGiven);
    EXPECT_EQ(QueuedClicks(), c.hintDial);
    // Dropping the queued hint clicks keeps them from running, so the clicks below still start
    // from variation 1.
    game->ClearTasks(false);
    EXPECT_EQ(c.alternate ? AltClick("dial_001") : Click("dial_001"), c.answer);
    EXPECT_EQ(c.alternate ? AltClick("knob_001") : Click("knob_001"), c.answer);
    EXPECT_EQ(game->parts[0]->currentVariation, c.dial);
    EXPECT_EQ(game->parts[1]->currentVariation, c.knob);
    // The dial's image follows its variation.
    EXPECT_EQ(Item("dial_001")->GetCustomData(), "dial_00" + std::to_string(c.dial + 1));
    // Worked example: a dial at variation 2 shows the image "dial_003", its variation plus one
    // appended to the base name.
    game->parts[0]->currentVariation = 0;  // leave only the knob wrong for the hint
    // The knob is put back at 1, so the expected count is the clicks from 1 in the knob's own
    // direction; the cases whose click left the knob at 0 skip this check.
    if (c.knob != 0) {
      game->parts[1]->currentVariation = 1;
      EXPECT_EQ(game->Hint(0), hom::kHintGiven);
      EXPECT_EQ(QueuedClicks(), c.hintKnob);
    }
    // Ending before the next Open lets each case close its game the normal way before it is
    // replaced.
    game_->End();
  }
}

TEST_F(CombiStepTest, LockCorrectRefusesCorrectPartsAndTheLockOpens) {
  // InitialVariation[4] starts both dials at 3, so one forward click wraps each to 0. The empty
  // EndDelayFX still leaves an end delay that must run out.
  Minigames("{ Name = 'c', Type = 'combi', ItemList = 'l', EndDelayFX = '',"
            "  Parameters = 'InitialVariation[4],LockCorrect' }");
  auto* game = Open<hom::HOMMinigameCombi>("c");
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(Click("dial_001"), hom::kClickTaken);  // 3 -> 0
  EXPECT_EQ(Notices(), (std::vector<std::string>{"correct:dial_001"}));
  // LockCorrect refuses further clicks on a part that is already right, and the refused click does
  // not move it.
  EXPECT_EQ(Click("dial_001"), hom::kClickNotTaken);
  EXPECT_EQ(game->parts[0]->currentVariation, 0);
  EXPECT_FALSE(game->IsWon());
  EXPECT_FALSE(game->solved);
  ASSERT_EQ(Click("knob_001"), hom::kClickTaken);
  EXPECT_FALSE(game->IsWon());  // solved; the end delay runs first
  EXPECT_TRUE(game->solved);
  bool won = false;
  // Up to 200 frames of 0.05 s, ten seconds in all, for the end delay to finish and the game to
  // report a win.
  for (int i = 0; i < 200 && !won; ++i) {
    game->Update(0.05f);
    won = game->IsWon();
  }
  EXPECT_TRUE(won);
}

TEST_F(CombiTest, RandomStartsAreNeverRightAndBadEntriesAreSkipped) {
  // The zero source is replaced with nullptr here, and 30 rounds check that no part ever starts at
  // variation 0.
  testing_support::UseMinigameRandom(nullptr);
  Row({"a_001", "b_001"});
  // 'one' has too few variations and 'gone' has no gone_001 item in the row; both are logged and
  // skipped, leaving the two parts a and b. Record 'e' names a list that does not exist.
  Lists("{ Name = 'l', Item = 'a', VariationC = 3 }, { Name = 'l', Item = 'b', VariationC = 2 },"
        "{ Name = 'l', Item = 'one', VariationC = 1 }, { Name = 'l', Item = 'gone', VariationC = 3 }");
  Minigames("{ Name = 'c', Type = 'combi', ItemList = 'l' },"
            "{ Name = 'e', Type = 'combi', ItemList = 'nolist' }");
  for (int round = 0; round < 30; ++round) {
    auto* game = Open<hom::HOMMinigameCombi>("c");
    ASSERT_NE(game, nullptr);
    ASSERT_EQ(game->parts.size(), 2u);
    for (hom::CombiPart* part : game->parts) EXPECT_NE(part->currentVariation, 0);
    game_->End();
  }
  EXPECT_TRUE(Logged("Item one does not have enough variations for combination minigame!!!"));
  EXPECT_TRUE(Logged("Warning: Could not find switch gone_001 in room!!!"));
  auto* empty = Open<hom::HOMMinigameCombi>("e");
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(Logged("Warning: No valid list nolist for minigame e !!!"));
  EXPECT_TRUE(empty->IsWon());  // no parts: won at the first poll
}

// ---- combination dials ---------------------------------------------------------------------

class CombiLockTest : public CombiTest {
 protected:
  // The lock file gives dial_001 the sequence 2, 1, 3 over 4 positions, and knob_001 the sequence
  // 1 over 5 positions, which clashes with its 4 variations. Record c loads the file, n has no
  // CustomData, and m names a file that is not written.
  CombiLockTest() {
    Row({"dial_001", "knob_001"});
    Lists("{ Name = 'l', Item = 'dial', VariationC = 4 }, { Name = 'l', Item = 'knob', VariationC = 4 }");
    dir_.Write("levels/lock.lua",
               "Combinations = {"
               "  { Name = 'dial_001', Positions = 4, Combination = { 2, 1, 3 } },"
               "  { Name = 'knob_001', Positions = 5, Combination = { 1 } } }");
    Minigames("{ Name = 'c', Type = 'combi', ItemList = 'l', CustomData = 'levels/lock.lua',"
              "  Parameters = 'InitialVariation[1],IsCombinationLock,AlternateDirection' },"
              "{ Name = 'n', Type = 'combi', ItemList = 'l', Parameters = 'IsCombinationLock' },"
              "{ Name = 'm', Type = 'combi', ItemList = 'l', CustomData = 'levels/none.lua',"
              "  Parameters = 'IsCombinationLock' }");
  }
};

TEST_F(CombiLockTest, DialledSequenceDecidesAndResultsNotify) {
  auto* game = Open<hom::HOMMinigameCombi>("c");
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->combinations, nullptr);
  EXPECT_TRUE(game->isCombinationLock);
  // On a combination lock the AlternateDirection parameter shows up as altClick set and
  // alternateDirection cleared.
  EXPECT_TRUE(game->altClick);
  EXPECT_FALSE(game->alternateDirection);
  EXPECT_TRUE(Logged("Warning!! Number of positions for combination index 1 does not math data "
                     "knob that has 4 variations!!"));
  // After the warning, the knob's positions follow its 4 variations rather than the file's 5.
  EXPECT_EQ(game->combinations->Find("knob_001")->GetPositions(), 4);
  EXPECT_EQ(game->Hint(0), hom::kHintNone);  // never with dials

  // A wrong reversal (at 1, the first number is 2) starts over.
  ASSERT_EQ(Click("dial_001"), hom::kClickTaken);  // 0 -> 1
  Notices().clear();
  ASSERT_EQ(AltClick("dial_001"), hom::kClickTaken);  // reversal at 1
  // The reversal also stepped the dial back from 1 to 0, and it produced two wrong notices.
  EXPECT_EQ(Notices(), (std::vector<std::string>{"wrong:dial_001", "wrong:dial_001"}));

  // 2, then back to 1, then forward to 3.
  Click("dial_001");
  Click("dial_001");  // 0 -> 1 -> 2
  ASSERT_EQ(game->parts[0]->currentVariation, 2);
  Notices().clear();
  // The reversal steps the dial from 2 to 1 and counts the first number.
  AltClick("dial_001");  // 2 reached: advanced (result 2)
  EXPECT_EQ(Notices().front(), "correct:dial_001");
  // Turning forward again at 1 counts the second number and leaves the dial at 2, so one more
  // forward click reaches 3.
  Click("dial_001");  // 1 reached: advanced again
  Notices().clear();
  Click("dial_001");  // 3: the whole sequence (result 3)
  EXPECT_EQ(game->parts[0]->currentVariation, 3);
  EXPECT_TRUE(game->IsPartCorrect(game->parts[0]));  // not variation 0, yet dialled
  EXPECT_EQ(Notices(), (std::vector<std::string>{"correct:dial_001", "correct:dial_001"}));
  // The knob was never dialled, so it stays wrong even though its file sequence is a single
  // number.
  EXPECT_FALSE(game->IsPartCorrect(game->parts[1]));
  // The skip brings every part of a dial lock to correct, including the undialled knob.
  game->AutoSolve();
  EXPECT_TRUE(game->AreAllPartsCorrect());
}

// With the room's debug flag each dial shows its name, its position against the next number
// of its sequence and how far the sequence is dialled, at the dial; never on a plain lock.
TEST_F(CombiLockTest, DebugOverlayFollowsTheRoomsDebugFlag) {
  FontManager& fonts = FontManager::Instance();
  auto* game = Open<hom::HOMMinigameCombi>("c");
  ASSERT_NE(game, nullptr);
  ASSERT_EQ(game->room, parent_);
  // The queue is cleared so only this draw counts; with the debug flag still off nothing is
  // queued.
  fonts.ClearQueue();
  game->DrawTop(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(fonts.GetQueue().empty());

  parent_->Debug = true;
  Click("dial_001");
  Click("dial_001");
  AltClick("dial_001");  // 2 dialled; the next number is 1
  game->DrawTop(Vec2(0.0f, 0.0f), 1.0f);
  // One entry per dial: the dial and the knob.
  ASSERT_EQ(fonts.GetQueue().size(), 2u);
  // The dial sits at 1, the next number is 1 and it has 4 positions; with one of three numbers
  // dialled, the step reads 2 / 3.
  EXPECT_EQ(fonts.GetQueue()[0].text,
            "Combi Lock: dial_001\nStatus: 1 / 1 / 4\nWe're at step 2 / 3");
  // The text is placed at the dial's position as GetPosition(true) reports it.
  const Vec2 dial = Item("dial_001")->GetPosition(true);
  EXPECT_FLOAT_EQ(fonts.GetQueue()[0].position.x, dial.x);
  EXPECT_FLOAT_EQ(fonts.GetQueue()[0].position.y, dial.y);
  // rfind with a start of 0 only matches at the beginning, so this is a prefix test on the knob's
  // text.
  EXPECT_EQ(fonts.GetQueue()[1].text.rfind("Combi Lock: knob_001\n", 0), 0u);
  fonts.ClearQueue();

  auto* plain = Open<hom::HOMMinigameCombi>("n");
  ASSERT_NE(plain, nullptr);
  plain->DrawTop(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(fonts.GetQueue().empty());
  // Restores the room flag so later draws in this fixture start without the overlay.
  parent_->Debug = false;
}

TEST_F(CombiLockTest, MissingOrBadLockFileFallsBackToThePlainLock) {
  auto* bare = Open<hom::HOMMinigameCombi>("n");
  ASSERT_NE(bare, nullptr);
  EXPECT_FALSE(bare->isCombinationLock);
  // Without CustomData the lock option is dropped entirely: no combinations object, and a warning
  // naming the record.
  EXPECT_EQ(bare->combinations, nullptr);
  EXPECT_TRUE(Logged("Warning!! Minigame n requires CustomData in order to use combination lock "
                     "properly!!"));
  auto* missing = Open<hom::HOMMinigameCombi>("m");
  ASSERT_NE(missing, nullptr);
  EXPECT_FALSE(missing->isCombinationLock);
  EXPECT_FALSE(missing->altClick);
  EXPECT_TRUE(Logged("Warning!! Minigame m unable to load combination levels/none.lua !!"));
  // Once it falls back to a plain lock, hints work again, unlike the dial lock where Hint returns
  // kHintNone.
  EXPECT_EQ(missing->Hint(0), hom::kHintGiven);
}

// A failed trigger starts the dialled sequences over and scrambles the dials again, then runs
// the record's failure actions; a plain lock keeps its dials and only runs the actions.
TEST_F(CombiLockTest, FailedTriggerStartsTheSequencesOver) {
  Minigames("{ Name = 't', Type = 'combi', ItemList = 'l', CustomData = 'levels/lock.lua',"
            "  OnTriggerFailed = 'ROOMTEST_MARK[failed]',"
            "  Parameters = 'InitialVariation[1],IsCombinationLock' },"
            "{ Name = 'p', Type = 'combi', ItemList = 'l', OnTriggerFailed = 'ROOMTEST_MARK[plain]',"
            "  Parameters = 'InitialVariation[2]' }");
  auto* game = Open<hom::HOMMinigameCombi>("t");
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->combinations, nullptr);
  // The start is read back rather than assumed; the test expects the rescramble after a failed
  // trigger to land on the same value.
  const int32_t start = game->parts[0]->currentVariation;
  Click("dial_001");
  Click("dial_001");
  AltClick("dial_001");  // the first number dialled
  num::Combination* dial = game->combinations->Find("dial_001");
  // After two forward clicks and a reversal at 2, one number of the dial's sequence is dialled.
  ASSERT_EQ(dial->GetProgress(), 1);
  ASSERT_NE(game->parts[0]->currentVariation, start);
  game->RunTriggerFailed(Item("dial_001"));
  EXPECT_EQ(dial->GetProgress(), 0);
  EXPECT_EQ(game->parts[0]->currentVariation, start);
  EXPECT_EQ(dial->GetCurrent(), start);
  // The failed trigger runs the record's OnTriggerFailed actions, which leave the mark "failed".
  EXPECT_EQ(room_test::MarkedRuns(), (std::vector<std::string>{"failed"}));

  auto* plain = Open<hom::HOMMinigameCombi>("p");
  ASSERT_NE(plain, nullptr);
  Click("dial_001");
  const int32_t moved = plain->parts[0]->currentVariation;
  plain->RunTriggerFailed(nullptr);  // no item: the actions run in the room
  EXPECT_EQ(plain->parts[0]->currentVariation, moved);
  // The marks accumulate across games in the same test, so the plain lock's mark follows the first
  // one.
  EXPECT_EQ(room_test::MarkedRuns(), (std::vector<std::string>{"failed", "plain"}));
}

// ---- rotating locks ------------------------------------------------------------------------

TEST_F(CombiTest, RotateSpeedOption) {
  // Without the option the speed is 180; a negative value is used as its size, 90. A value of 10
  // falls back to 180, while 15 is kept.
  const std::vector<std::pair<std::string, float>> cases = {
      {"", 180.0f}, {"RotateSpeed[-90]", 90.0f}, {"RotateSpeed[10]", 180.0f},
      {"RotateSpeed[15]", 15.0f}};
  Row({"d_001"});
  Lists("{ Name = 'l', Item = 'd', VariationC = 4 }");
  std::string rows;
  for (size_t i = 0; i < cases.size(); ++i) {
    rows += "{ Name = 'r" + std::to_string(i) + "', Type = 'combi_rot', ItemList = 'l'," +
            " Parameters = '" + cases[i].first + "' },";
  }
  Minigames(rows);
  for (size_t i = 0; i < cases.size(); ++i) {
    // Opened without Begin, since only the parsed option is read.
    auto* game = Open<hom::HOMMinigameCombiRot>("r" + std::to_string(i), false);
    ASSERT_NE(game, nullptr);
    EXPECT_FLOAT_EQ(game->rotateSpeed, cases[i].second) << cases[i].first;
  }
}

TEST_F(CombiTest, TurnsTakeTheShortWayAndQueueUpToTheLimit) {
  Row({"d_001"});
  Lists("{ Name = 'l', Item = 'd', VariationC = 4 }");
  Minigames("{ Name = 'r', Type = 'combi_rot', ItemList = 'l',"
            "  Parameters = 'InitialVariation[4],DarkenIncorrect' }");
  auto* game = Open<hom::HOMMinigameCombiRot>("r");
  ASSERT_NE(game, nullptr);
  hom::HOMItem* dial = Item("d_001");
  // With four variations each step is 90 degrees, so the start at variation 3 shows as 270.
  // DarkenIncorrect dims a wrong dial to 0.5.
  EXPECT_FLOAT_EQ(dial->GetRotation(), 270.0f);
  EXPECT_EQ(dial->GetCustomData(), "d_001");  // always the first image
  EXPECT_FLOAT_EQ(dial->GetColor().x, 0.5f);

  ASSERT_EQ(Click("d_001"), hom::kClickTaken);
  EXPECT_EQ(game->parts[0]->currentVariation, 0);  // at once; the picture lags
  EXPECT_TRUE(game->IsBusy());
  game->Update(0.1f);
  // From 270 the turn to 0 goes forward through 360, the 90-degree short way, rather than back 270
  // degrees.
  EXPECT_GT(dial->GetRotation(), 270.0f);  // forward through 360, not back through 180
  // At 180 degrees a second, 20 frames of 0.05 s cover the remaining quarter turn. Once the dial
  // is correct its color is back to full.
  Frames(20);
  EXPECT_FALSE(game->IsBusy());
  EXPECT_FLOAT_EQ(dial->GetRotation(), 0.0f);
  EXPECT_FLOAT_EQ(dial->GetColor().x, 1.0f);

  // Clicks faster than the turn queue targets: one more than the variations, then refused.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Click("d_001"), hom::kClickTaken) << i;
  EXPECT_EQ(Click("d_001"), hom::kClickNotTaken);
  // Five clicks from 0 wrap to 1 (0 + 5 mod 4), though the picture still has five queued targets
  // to work through.
  EXPECT_EQ(game->parts[0]->currentVariation, 1);
  ASSERT_EQ(game->rotations.size(), 1u);
  EXPECT_EQ(game->rotations[0]->targets.size(), 5u);
  // 200 frames are ten seconds, enough for all five quarter turns at 180 degrees a second, ending
  // at 90 for variation 1.
  Frames(200);
  EXPECT_TRUE(game->rotations.empty());
  EXPECT_FLOAT_EQ(dial->GetRotation(), 90.0f);
}

TEST_F(CombiTest, DragEndSnapsToAVariation) {
  Row({"d_001", "plain"});
  Lists("{ Name = 'l', Item = 'd', VariationC = 4 }");
  Minigames("{ Name = 'g', Type = 'combi_dragrot', ItemList = 'l', Parameters = 'InitialVariation[2]' }");
  auto* game = Open<hom::HOMMinigameCombiDragRot>("g");
  ASSERT_NE(game, nullptr);
  hom::HOMItem* dial = Item("d_001");
  const std::vector<std::pair<float, int32_t>> cases = {
      {100.0f, 1}, {44.0f, 0}, {46.0f, 1}, {350.0f, 0}, {400.0f, 0}, {-20.0f, 0}, {200.0f, 2}};
  for (const auto& [angle, variation] : cases) {
    hom::HOMItemRegistry::Instance().Fire(hom::HOMItemRegistry::kDragStarted, dial);
    EXPECT_TRUE(game->dragging);
    EXPECT_TRUE(game->IsBusy());
    dial->SetRotation(angle);
    hom::HOMItemRegistry::Instance().Fire(hom::HOMItemRegistry::kDragEnded, dial);
    EXPECT_FALSE(game->dragging);
    EXPECT_EQ(game->parts[0]->currentVariation, variation) << angle;
    EXPECT_FLOAT_EQ(dial->GetRotation(), 90.0f * static_cast<float>(variation)) << angle;
  }
  hom::HOMItemRegistry::Instance().Fire(hom::HOMItemRegistry::kDragStarted, dial);
  // While a drag is in progress the hint is swallowed rather than given.
  EXPECT_EQ(game->Hint(0), hom::kClickSwallowed);
  // A drag ending on another item still clears the dragging flag, but leaves the dial at 2 from
  // the last case.
  hom::HOMItemRegistry::Instance().Fire(hom::HOMItemRegistry::kDragEnded, Item("plain"));
  EXPECT_FALSE(game->dragging);
  EXPECT_EQ(game->parts[0]->currentVariation, 2);
  // The hint clicks through the task even though the part is turned by dragging.
  EXPECT_EQ(game->Hint(0), hom::kHintGiven);
  // From 2, forward clicks 3 and 0 make two queued clicks.
  EXPECT_EQ(QueuedClicks(), 2);
}

// The other button steps a dial back only with AltClick; the skip clicks every wrong dial
// the way its hint would, and does nothing while the end delay runs.
TEST_F(CombiTest, RotatingLockOtherButtonAndSkip) {
  Row({"d_001", "e_001"});
  Lists("{ Name = 'l', Item = 'd', VariationC = 4 }, { Name = 'l', Item = 'e', VariationC = 4 }");
  Minigames("{ Name = 'a', Type = 'combi_rot', ItemList = 'l', Parameters = 'InitialVariation[2],AltClick' },"
            "{ Name = 'n', Type = 'combi_rot', ItemList = 'l', Parameters = 'InitialVariation[2]' },"
            "{ Name = 'r', Type = 'combi_rot', ItemList = 'l',"
            "  Parameters = 'InitialVariation[2],ReverseDirection' }");
  auto* plain = Open<hom::HOMMinigameCombiRot>("n");
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(AltClick("d_001"), hom::kClickNotTaken);
  EXPECT_EQ(plain->parts[0]->currentVariation, 1);
  plain->AutoSolve();
  // Each dial needs 3 forward clicks from 1 (2, 3, 0), so the skip queues 6.
  EXPECT_EQ(QueuedClicks(), 6);  // both dials from 1 forward to 0
  Frames(200);
  EXPECT_TRUE(plain->AreAllPartsCorrect());
  EXPECT_TRUE(plain->rotations.empty());

  auto* alt = Open<hom::HOMMinigameCombiRot>("a");
  ASSERT_NE(alt, nullptr);
  EXPECT_EQ(AltClick("d_001"), hom::kClickTaken);
  EXPECT_EQ(alt->parts[0]->currentVariation, 0);

  auto* reverse = Open<hom::HOMMinigameCombiRot>("r");
  ASSERT_NE(reverse, nullptr);
  // The end delay is started by hand, and while it runs the skip queues no task.
  reverse->StartEndDelay(false);
  reverse->endDelay->Start();
  reverse->AutoSolve();
  EXPECT_TRUE(reverse->tasks.empty());
  reverse->endDelay->Reset();
  reverse->AutoSolve();
  // With ReverseDirection each dial goes from 1 back to 0, one click each, so 2 in all.
  EXPECT_EQ(QueuedClicks(), 2);  // backward from 1 to 0, one click each
}

// Dials turned by dragging refuse the player's clicks but not the skip's, are left alone by a
// skip during a drag, and cannot be dragged once the lock is solved.
TEST_F(CombiTest, DragTurnedDialsAndTheSkip) {
  Row({"d_001"});
  Lists("{ Name = 'l', Item = 'd', VariationC = 4 }");
  Minigames("{ Name = 'g', Type = 'combi_dragrot', ItemList = 'l', EndDelayFX = '',"
            "  Parameters = 'InitialVariation[2]' }");
  auto* game = Open<hom::HOMMinigameCombiDragRot>("g");
  ASSERT_NE(game, nullptr);
  hom::HOMItem* dial = Item("d_001");
  // With a state set on the dial, a click is swallowed and the dial stays at 1.
  dial->SetState("turn", true);
  ASSERT_NE(dial->GetState(), nullptr);
  EXPECT_EQ(Click("d_001"), hom::kClickSwallowed);
  EXPECT_EQ(game->parts[0]->currentVariation, 1);

  hom::HOMItemRegistry::Instance().Fire(hom::HOMItemRegistry::kDragStarted, dial);
  // A skip during a drag queues nothing.
  game->AutoSolve();
  EXPECT_TRUE(game->tasks.empty());
  hom::HOMItemRegistry::Instance().Fire(hom::HOMItemRegistry::kDragEnded, dial);

  game->AutoSolve();
  // After the drag, the skip queues the three forward clicks from 1 (2, 3, 0), even though the
  // player's clicks are swallowed.
  EXPECT_EQ(QueuedClicks(), 3);
  EXPECT_TRUE(dial->IsActive());
  bool won = false;
  // Up to 400 frames, twenty seconds, for the queued clicks, the turns and the end delay; once won
  // the dial is no longer active, so it cannot be dragged.
  for (int i = 0; i < 400 && !won; ++i) {
    game->Update(0.05f);
    won = game->IsWon();
  }
  EXPECT_TRUE(won);
  EXPECT_EQ(game->parts[0]->currentVariation, 0);
  EXPECT_FALSE(dial->IsActive());
}

// ---- switch locks --------------------------------------------------------------------------

class CombiSwitchTest : public CombiTest {
 protected:
  CombiSwitchTest() {
    Row({"lever_001", "pull_001", "d1_001", "d2_001", "d3_001"});
    // lever triggers group GroupA with amount 2 and group b with amount 1, and pull triggers b.
    // The dials' groups match ignoring case (GroupA and groupa, b and B). d3's only trigger,
    // ghost, has no item, and bare has no CustomData, so both are logged. That leaves two triggers
    // and three dials.
    Lists("{ Name = 'l', Item = 'lever', VariationC = 4, CustomData = 't[GroupA:2,b]' },"
          "{ Name = 'l', Item = 'pull', VariationC = 4, CustomData = 't[b]' },"
          "{ Name = 'l', Item = 'd1', VariationC = 4, CustomData = 'groupa' },"
          "{ Name = 'l', Item = 'd2', VariationC = 4, CustomData = 'B' },"
          "{ Name = 'l', Item = 'd3', VariationC = 4, CustomData = 'c' },"
          "{ Name = 'l', Item = 'ghost', VariationC = 4, CustomData = 't[c]' },"
          "{ Name = 'l', Item = 'bare', VariationC = 4 }");
  }
  // Reads the parts of whatever game is open, so it only suits games that are HOMMinigameCombi or
  // derive from it.
  std::vector<int32_t> Dials() {
    std::vector<int32_t> v;
    for (hom::CombiPart* part : static_cast<hom::HOMMinigameCombi*>(game_.get())->parts)
      v.push_back(part->currentVariation);
    return v;
  }
};

TEST_F(CombiSwitchTest, TriggersMoveTheirGroupsFromTheirStartAmounts) {
  Minigames("{ Name = 's', Type = 'combi_switch', ItemList = 'l',"
            "  Parameters = 'InitialVariation[4]' },"
            "{ Name = 'a', Type = 'combi_switch', ItemList = 'l',"
            "  Parameters = 'InitialVariation[2],AlternateDirection' }");
  auto* game = Open<hom::HOMMinigameCombiSwitch>("s");
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(Logged("Warning! Could not find trigger item ghost_001 in room!!!"));
  EXPECT_TRUE(Logged("Item bare does not have valid CustomData for switched combination minigame!!!"));
  ASSERT_EQ(game->triggers.size(), 2u);
  ASSERT_EQ(game->parts.size(), 3u);
  EXPECT_EQ(game->triggers[0]->effects[0].amount, 2);
  EXPECT_EQ(game->triggers[0]->effects[1].amount, 1);
  // Both triggers start at 3: lever moves d1 by 3 x 2 and d2 by 3; pull moves d2 by 3.
  EXPECT_EQ(Dials(), (std::vector<int32_t>{2, 2, 0}));
  // A trigger shows its variation like a dial: variation 3 gives "lever_004".
  EXPECT_EQ(Item("lever_001")->GetCustomData(), "lever_004");
  EXPECT_EQ(Click("d1_001"), hom::kClickNotTaken);  // dials are not clicked
  ASSERT_EQ(Click("lever_001"), hom::kClickTaken);
  EXPECT_EQ(game->triggers[0]->currentVariation, 0);
  EXPECT_EQ(Dials(), (std::vector<int32_t>{2, 2, 0}));  // effects wait for the update
  game->Update(0.01f);
  // lever goes 3 to 0; d1 moves 2 + 2 to 0 (mod 4), and d2 moves 2 + 1 to 3.
  EXPECT_EQ(Dials(), (std::vector<int32_t>{0, 3, 0}));
  Click("pull_001");
  game->Update(0.01f);
  // pull goes 3 to 0 and moves d2 by 1, from 3 to 0 (mod 4), so every dial is right.
  EXPECT_EQ(Dials(), (std::vector<int32_t>{0, 0, 0}));
  EXPECT_TRUE(game->AreAllPartsCorrect());

  // Odd list positions turn the other way, and so do their start amounts.
  auto* alt = Open<hom::HOMMinigameCombiSwitch>("a");
  ASSERT_NE(alt, nullptr);
  // lever at 1 (even): d1 +2, d2 +1; pull at 1 (odd): d2 + (4 - 1).
  EXPECT_EQ(Dials(), (std::vector<int32_t>{2, 0, 0}));
  Click("pull_001");  // odd: steps back to 0
  EXPECT_EQ(alt->triggers[1]->currentVariation, 0);
  EXPECT_EQ(alt->Hint(0), hom::kHintGiven);
  EXPECT_EQ(QueuedClicks(), 3);  // lever from 1 forward to 0
}

TEST_F(CombiSwitchTest, ScrambleGivesUpAfterFiveTriesAndMoveHintsAtOnce) {
  // The minigame records are written first, and the item list is rewritten before any Open. List
  // m's lever triggers a group nothing belongs to, so d1 can never be moved off 0.
  Minigames("{ Name = 'x', Type = 'combi_switch', ItemList = 'm' },"
            "{ Name = 'h', Type = 'combi_switchmove', ItemList = 'l',"
            "  Parameters = 'InitialVariation[2]' },"
            "{ Name = 'k', Type = 'combi_switch', ItemList = 'l',"
            "  Parameters = 'InitialVariation[2],TriggerSkip' }");
  dir_.Write("infos/itemlist.lua",
             "ItemList = {"
             "{ Name = 'm', Item = 'lever', VariationC = 4, CustomData = 't[nothing]' },"
             "{ Name = 'm', Item = 'd1', VariationC = 4, CustomData = 'groupa' },"
             "{ Name = 'l', Item = 'lever', VariationC = 4, CustomData = 't[GroupA:2,b]' },"
             "{ Name = 'l', Item = 'd1', VariationC = 4, CustomData = 'groupa' },"
             "{ Name = 'l', Item = 'd2', VariationC = 4, CustomData = 'B' } }");
  auto* stuck = Open<hom::HOMMinigameCombiSwitch>("x");
  ASSERT_NE(stuck, nullptr);
  // Every scramble leaves the parts correct, so after giving up the lock starts solved.
  EXPECT_TRUE(Logged("Cannot shuffle items to non-correct combination!"));
  EXPECT_TRUE(stuck->AreAllPartsCorrect());

  auto* move = Open<hom::HOMMinigameCombiSwitchMove>("h");
  ASSERT_NE(move, nullptr);
  // lever at 1 moves d1 by 2 and d2 by 1.
  EXPECT_EQ(Dials(), (std::vector<int32_t>{2, 1}));
  EXPECT_EQ(move->Hint(0), hom::kHintGiven);
  // The switchmove hint sets the trigger and dials at once instead of queuing clicks.
  EXPECT_TRUE(move->tasks.empty());
  EXPECT_EQ(move->triggers[0]->currentVariation, 0);
  EXPECT_EQ(Dials(), (std::vector<int32_t>{0, 0}));

  // The trigger skip clicks the triggers (lever from 1 forward to 0) instead of setting dials.
  auto* skip = Open<hom::HOMMinigameCombiSwitch>("k");
  ASSERT_NE(skip, nullptr);
  skip->AutoSolve();
  EXPECT_EQ(QueuedClicks(), 3);
  // The dials are unchanged until the queued trigger clicks run.
  EXPECT_EQ(Dials(), (std::vector<int32_t>{2, 1}));
}

// The other button works a trigger backwards only with AltClick, in both switch locks.
TEST_F(CombiSwitchTest, OtherButtonNeedsAltClick) {
  Minigames("{ Name = 'a', Type = 'combi_switch', ItemList = 'l', Parameters = 'InitialVariation[2],AltClick' },"
            "{ Name = 'n', Type = 'combi_switch', ItemList = 'l', Parameters = 'InitialVariation[2]' },"
            "{ Name = 'ra', Type = 'combi_switchrot', ItemList = 'l',"
            "  Parameters = 'InitialVariation[2],AltClick' },"
            "{ Name = 'rn', Type = 'combi_switchrot', ItemList = 'l', Parameters = 'InitialVariation[2]' }");
  for (const std::string& name : std::vector<std::string>{"a", "n", "ra", "rn"}) {
    SCOPED_TRACE(name);
    // The rotating switch lock opens through the HOMMinigameCombiSwitch cast too, so the same
    // checks serve all four records.
    auto* game = Open<hom::HOMMinigameCombiSwitch>(name);
    ASSERT_NE(game, nullptr);
    const bool alt = name.back() == 'a';
    // At the start, lever at 1 puts d1 at 2 and d2 at 1; pull at 1 adds 1 more to d2, giving 2, 2,
    // 0.
    ASSERT_EQ(game->triggers[0]->currentVariation, 1);
    EXPECT_EQ(AltClick("lever_001"), alt ? hom::kClickTaken : hom::kClickNotTaken);
    EXPECT_EQ(game->triggers[0]->currentVariation, alt ? 0 : 1);
    // 100 frames give the rotating records time to finish their turns before the dials are read.
    Frames(100);
    // Every trigger click, either way, moves the dials by the trigger's amounts once more.
    EXPECT_EQ(Dials(), alt ? (std::vector<int32_t>{0, 3, 0}) : (std::vector<int32_t>{2, 2, 0}));
  }
}

TEST_F(CombiSwitchTest, StaticTriggersKeepTheirLookAndRotatingDialsTurn) {
  Minigames("{ Name = 'r', Type = 'combi_switchrot', ItemList = 'l',"
            "  Parameters = 'InitialVariation[2],StaticTriggers' }");
  auto* game = Open<hom::HOMMinigameCombiSwitchRot>("r");
  ASSERT_NE(game, nullptr);
  // The rotating switch lock's auto-click interval is 0.001 s.
  EXPECT_FLOAT_EQ(game->autoClickInterval, 0.001f);
  const std::string look = Item("lever_001")->GetCustomData();
  // The start is applied to the picture at once: variation 2 of 4 shows as 180 degrees.
  EXPECT_FLOAT_EQ(Item("d1_001")->GetRotation(), 180.0f);  // started at 2 of 4, at once
  Click("lever_001");
  // With StaticTriggers the lever keeps its image after the click.
  EXPECT_EQ(Item("lever_001")->GetCustomData(), look);
  game->Update(0.01f);
  EXPECT_FALSE(game->rotations.empty());
  // The game is not won while a dial is still turning.
  EXPECT_FALSE(game->IsWon());
  Frames(100);
  EXPECT_TRUE(game->rotations.empty());
  // After the turn, d1 shows 0 degrees; lever from 1 to 2 moved it 2 + 2 to variation 0.
  EXPECT_FLOAT_EQ(Item("d1_001")->GetRotation(), 0.0f);
  EXPECT_EQ(game->parts[0]->currentVariation, 0);
}

}  // namespace
