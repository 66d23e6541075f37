/*
 * Drives num::Combination, a dial lock whose pointer wraps over a fixed number of positions and
 * whose progress through its number sequence advances when the turn reverses on the current
 * target. It then covers CombinationSet and the Lua loader that fills it. Move returns a step
 * code, while Reset and SetPosition place the pointer. The file tests check the log lines captured
 * by the script fixture.
 */
#include "script/combination.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "script_fixture.h"

namespace {

using num::Combination;

Combination Dial(std::vector<int32_t> sequence, int32_t start) {
  Combination c(10, "lock");
  c.SetSequence(sequence);
  c.Reset(start);
  return c;
}

TEST(CombinationTest, DialWalkOpensTheLock) {
  Combination c = Dial({3, 7}, 0);
  struct Step {
    int32_t move;
    int result;
    int32_t current;
    int32_t progress;
  };
  // One row per Move: arriving on 3 returns 1, and reversing there returns 2 and targets 7. Going
  // down 2, 1, 0, 9, 8 to 7 returns 3 and solves the lock.
  const Step walk[] = {
      {+1, 0, 1, 0}, {+1, 0, 2, 0}, {+1, 1, 3, 0},  // on the first number
      {-1, 2, 2, 1},                                // reversing there advances
      {-1, 0, 1, 1}, {-1, 0, 0, 1}, {-1, 0, 9, 1}, {-1, 0, 8, 1}, {-1, 3, 7, 1},
  };
  for (const Step& s : walk) {
    SCOPED_TRACE(s.current);
    EXPECT_EQ(c.Move(s.move), s.result);
    EXPECT_EQ(c.GetCurrent(), s.current);
    EXPECT_EQ(c.GetProgress(), s.progress);
  }
  EXPECT_TRUE(c.IsSolved());
}

TEST(CombinationTest, ReversingAtTheWrongPlaceStartsOver) {
  Combination c = Dial({3, 7}, 0);
  c.Move(+2);
  EXPECT_EQ(c.Move(-1), Combination::kWrongReversal);
  EXPECT_EQ(c.GetCurrent(), 2);
  EXPECT_EQ(c.GetProgress(), 0);
  // A reversal off target, here at 2 when the target is 3, clears the progress and the direction
  // but leaves the pointer where it is.
  EXPECT_EQ(c.GetDirection(), 0);

  Combination d = Dial({3, 7}, 1);
  // A first turn has no direction to reverse, so this is a plain move: 1 - 3 = -2 wraps to 8.
  EXPECT_EQ(d.Move(-3), 0);
  EXPECT_EQ(d.GetCurrent(), 8);

  // A one-number lock does not treat turning back up as a reversal.
  Combination one = Dial({5}, 2);
  EXPECT_EQ(one.Move(-1), 0);
  EXPECT_EQ(one.Move(+4), Combination::kSolved);
}

TEST(CombinationTest, TargetsPositionsAndHugeSteps) {
  Combination c(10, "x");
  EXPECT_EQ(c.GetTarget(), -1);
  // With no sequence the target is -1 and Move leaves the pointer alone.
  EXPECT_EQ(c.Move(3), 0);  // no sequence: nothing moves
  EXPECT_EQ(c.GetCurrent(), 0);
  c.SetSequence({4, 9});
  EXPECT_EQ(c.GetTarget(), 4);
  // The earlier two numbers {4, 9} stay, as the later {4, 4} shows.
  c.SetSequence({1});
  EXPECT_EQ(c.GetSequence().size(), 2u);

  // One position is refused. A position past the end is clamped, 42 to 9, and shrinking to five
  // positions brings the pointer and the numbers down to 4.
  c.SetPositionCount(1);
  EXPECT_EQ(c.GetPositions(), 10);
  c.SetPosition(42);
  EXPECT_EQ(c.GetCurrent(), 9);
  c.SetPositionCount(5);
  EXPECT_EQ(c.GetCurrent(), 4);
  EXPECT_EQ(c.GetSequence(), (std::vector<int32_t>{4, 4}));

  c.Reset(0);
  // From 0 the pointer lands on INT_MAX % 5 = 2, and the second huge step still leaves it in 0..4.
  c.Move(INT_MAX);
  EXPECT_EQ(c.GetCurrent(), INT_MAX % 5);
  c.Move(INT_MAX);  // no reversal, no overflow
  EXPECT_GE(c.GetCurrent(), 0);
  EXPECT_LT(c.GetCurrent(), 5);
  c.Reset(-1);
  EXPECT_GE(c.GetCurrent(), 0);
  EXPECT_LT(c.GetCurrent(), 5);

  // Empty names get a generated name, different for each lock.
  Combination a(4, ""), b(4, "");
  EXPECT_NE(a.GetName(), b.GetName());
  EXPECT_EQ(a.GetName().rfind("combination_item_", 0), 0u);
}

TEST(CombinationTest, SetKeepsDuplicateNamesWithoutLeakOrDoubleFree) {
  num::CombinationSet set;
  // A one-position lock is refused.
  EXPECT_EQ(set.Add(1, "small"), nullptr);
  Combination* first = set.Add(10, "Dup");
  // Names match without regard to case, yet both entries are kept and Find gives the first one
  // added.
  Combination* second = set.Add(12, "DUP");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(set.Size(), 2u);
  EXPECT_EQ(set.Find("dup"), first);
  first->SetSequence({1});
  second->SetSequence({2});
  set.SolveAll();
  EXPECT_TRUE(first->IsSolved() && second->IsSolved());
  first->SetPosition(6);
  // With true the reset unsolves the lock but keeps the pointer at 6.
  num::ResetCombinations(set, true);
  EXPECT_FALSE(first->IsSolved());
  EXPECT_EQ(first->GetCurrent(), 6);
}

using CombinationFileTest = script_test::ScriptFixture;

TEST_F(CombinationFileTest, LoadsEntriesAndReportsBadOnes) {
  // Entry 1 keeps 3 and 7: the string and 1e20 are dropped and 7.8 is cut to 7. Entries 2 and 3
  // are refused, entry 4 is no table and is skipped, and entry 5's StartIdx 99 lies outside its 8
  // positions.
  Write("infos/locks.lua", R"(Combinations = {
    { Name = "safe", Positions = 10, StartIdx = 4, Combination = { 3, "x", 7.8, 1e20 } },
    { Positions = 1, Combination = { 1 } },
    { Name = "nolist", Positions = 6 },
    5,
    { Positions = 8, StartIdx = 99, Combination = { 2 } },
  })");
  num::CombinationSet set;
  EXPECT_TRUE(num::LoadCombinationSet(set, "infos/locks.lua"));
  ASSERT_EQ(set.Size(), 2u);
  Combination* safe = set.Find("SAFE");
  ASSERT_NE(safe, nullptr);
  EXPECT_EQ(safe->GetSequence(), (std::vector<int32_t>{3, 7}));
  EXPECT_EQ(safe->GetCurrent(), 4);
  EXPECT_GE(set.List()[1]->GetCurrent(), 0);
  EXPECT_LT(set.List()[1]->GetCurrent(), 8);
  EXPECT_EQ(Count(MSG_COMMENT, "Read combination index 1 with 10 positions and 2 elements"), 1);
  EXPECT_EQ(Count(MSG_WARNING, "Could not read combination index 2 !!"), 1);
  EXPECT_EQ(Count(MSG_WARNING, "Could not read combination index 3 !!"), 1);
  EXPECT_EQ(Count(MSG_COMMENT, "Read combination index 5 with 8 positions and 1 elements"), 1);
}

TEST_F(CombinationFileTest, FilesWithoutCombinationsFail) {
  num::CombinationSet set;
  EXPECT_FALSE(num::LoadCombinationSet(set, "infos/none.lua"));
  EXPECT_EQ(Count(MSG_ERROR, "Could not load combination set from file infos/none.lua !!"), 1);

  // A non-table Combinations warns twice and fails, as does a file whose only entry has zero
  // positions.
  Write("infos/wrong.lua", "Combinations = 'x'");
  EXPECT_FALSE(num::LoadCombinationSet(set, "infos/wrong.lua"));
  EXPECT_EQ(
      Count(MSG_WARNING, "Could not find table header 'Combinations' from file infos/wrong.lua !!"),
      1);
  EXPECT_EQ(Count(MSG_WARNING, "No combinations loaded from file infos/wrong.lua !!"), 1);

  Write("infos/bad.lua", "Combinations = { { Positions = 0, Combination = {1} } }");
  EXPECT_FALSE(num::LoadCombinationSet(set, "infos/bad.lua"));
  EXPECT_EQ(Count(MSG_WARNING, "No combinations loaded from file infos/bad.lua !!"), 1);
}

}  // namespace
