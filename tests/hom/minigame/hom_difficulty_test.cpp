// The difficulty table: its file, the quotas of the weighted pick, what passes on when a class
// runs short, and the candidates it considers.
#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <utility>
#include <vector>

#include "hom/minigame/hom_difficulty.h"
#include "hom_minigame_ho_fixture.h"

namespace {

using ho_test::FixedRandoms;
using ho_test::HOTest;
using Candidates = std::vector<std::pair<int32_t, int32_t>>;

class DifficultyTest : public HOTest {
 protected:
  hom::DifficultyData& table() { return hom::DifficultyData::Instance(); }

  // Candidates 0..n-1 of the given classes, in order.
  static Candidates Of(const std::vector<int32_t>& classes) {
    Candidates made;
    for (size_t i = 0; i < classes.size(); ++i) {
      made.emplace_back(static_cast<int32_t>(i), classes[i]);
    }
    return made;
  }
  // How many picked indices are of each class.
  static std::vector<int> ClassCounts(const std::vector<int32_t>& picked,
                                      const std::vector<int32_t>& classes) {
    std::vector<int> counts(3, 0);
    for (int32_t index : picked) ++counts[static_cast<size_t>(classes[static_cast<size_t>(index)])];
    return counts;
  }
};

TEST_F(DifficultyTest, TheFileGivesNormalisedWeightsPerLevel) {
  Difficulty(
      "{ Difficulty = 'HARD', easy = 1, medium = 1, hard = 2 },"
      "{ Difficulty = 'medium', easy = 3, medium = -4, hard = 1 },"
      "{ Difficulty = 'tricky', easy = 0.5, medium = 0.5 },"
      "{ Difficulty = '', easy = 9 }, 'not a table',"
      "{ Difficulty = 'insane', easy = 2 }, { Difficulty = 'insane', hard = 1 }");
  const float third = 0.33333334f;
  const float expected[4][3] = {
      {0.5f, 0.5f, 0.0f},   // "tricky" is no level name: easy
      {0.75f, 0.0f, 0.25f}, // a negative weight counts as 0
      {0.25f, 0.25f, 0.5f},
      {0.0f, 0.0f, 1.0f},   // the later entry replaces all three
  };
  for (int level = 0; level < 4; ++level) {
    for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(table().weights[level][c], expected[level][c]);
  }
  Difficulty("{ Difficulty = 'easy', easy = 0, medium = 0, hard = 0 }");
  for (int level = 0; level < 4; ++level) {
    for (int c = 0; c < 3; ++c) EXPECT_EQ(table().weights[level][c], third);
  }
  std::filesystem::remove(dir_.File("infos/difficulty.lua"));
  table().Reload();
  EXPECT_EQ(table().weights[2][1], third);
}

TEST_F(DifficultyTest, NamesAndIndices) {
  EXPECT_EQ(hom::DifficultyData::LevelIndex("Insane"), 3);
  EXPECT_EQ(hom::DifficultyData::LevelIndex("whatever"), 0);
  EXPECT_EQ(hom::DifficultyData::LevelName(7), "easy");
  EXPECT_EQ(hom::DifficultyData::ClassName(2), "hard");
  EXPECT_EQ(hom::DifficultyData::ClassName(3), "easy");
}

TEST_F(DifficultyTest, QuotasRoundHalfUpAndShortClassesPassOn) {
  Difficulty("{ Difficulty = 'hard', easy = 1, medium = 1, hard = 2 },"
             "{ Difficulty = 'easy', easy = 0.5, medium = 0.5 },"
             "{ Difficulty = 'medium', easy = 2, medium = 2, hard = 1 }");
  const std::vector<int32_t> mixed = {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2};
  // Wanted 10 at 0.25, 0.25, 0.5: 2.5 rounds up, so 3, 3 and 4.
  std::vector<int32_t> picked = table().Pick(Of(mixed), 10, 2);
  EXPECT_EQ(ClassCounts(picked, mixed), (std::vector<int>{3, 3, 4}));
  // Quotas 2, 2, 1 without easy items: medium takes four, and what it cannot give goes on.
  const std::vector<int32_t> noEasy = {1, 1, 1, 2, 2, 2};
  picked = table().Pick(Of(noEasy), 5, 1);
  EXPECT_EQ(ClassCounts(picked, noEasy), (std::vector<int>{0, 3, 2}));
  // Wanted 1 at 0.5, 0.5: both quotas round up, one item too many.
  EXPECT_EQ(table().Pick(Of(mixed), 1, 0).size(), 2u);
  // Nothing for wanted 0 or a level outside 0..3; never more than the candidates.
  EXPECT_TRUE(table().Pick(Of(mixed), 0, 2).empty());
  EXPECT_TRUE(table().Pick(Of(mixed), 3, 4).empty());
  EXPECT_TRUE(table().Pick(Of(mixed), 3, -1).empty());
  EXPECT_EQ(table().Pick(Of({0, 2}), 8, 2).size(), 2u);
}

TEST_F(DifficultyTest, TheGeneratorChoosesWithinEachBucket) {
  Difficulty("{ Difficulty = 'easy', easy = 1 }");
  const std::vector<int32_t> easy = {0, 0, 0, 0};
  FixedRandoms() = {2, 5, 0};
  // 2 mod 4 takes index 2; 5 mod 3 takes index 3 (of 0, 1, 3); 0 then takes index 0.
  EXPECT_EQ(table().Pick(Of(easy), 3, 0), (std::vector<int32_t>{2, 3, 0}));
}

TEST_F(DifficultyTest, RecordClassesAreClampedAndInvisibleItemsSkipped) {
  Items("{ Name = 'seven', IsVisible = true, Difficulty = 7 },"
        "{ Name = 'minus', IsVisible = true, Difficulty = -2 },"
        "{ Name = 'hidden', IsVisible = false, Difficulty = 0 }");
  Difficulty("{ Difficulty = 'hard', hard = 1 }");
  hom::HOMItem* seven = Put("seven");
  hom::HOMItem* minus = Put("minus");
  hom::HOMItem* hidden = Put("hidden");
  hom::HOMItem* bare = Put("bare");
  std::vector<hom::HOMItem*> out;
  // Level "hard" wants only hard items first: 7 counts as hard.
  EXPECT_EQ(table().PickItems(out, {minus, hidden, seven, bare}, 1, 2, nullptr, 0), 1);
  EXPECT_EQ(out, (std::vector<hom::HOMItem*>{seven}));
  out.clear();
  EXPECT_EQ(table().PickItems(out, {minus, hidden, seven, bare}, 9, 2, nullptr, 0), 2);
  EXPECT_EQ(out, (std::vector<hom::HOMItem*>{seven, minus}));
  // A filter decides instead of the record's visibility.
  out.clear();
  auto onlyHidden = [](hom::HOMItem* item, uintptr_t wanted) {
    return item == reinterpret_cast<hom::HOMItem*>(wanted);
  };
  EXPECT_EQ(table().PickItems(out, {minus, hidden, seven}, 3, 0, onlyHidden,
                              reinterpret_cast<uintptr_t>(hidden)),
            1);
  EXPECT_EQ(out, (std::vector<hom::HOMItem*>{hidden}));
  out.clear();
  EXPECT_EQ(table().PickItems(out, {}, 3, 0, nullptr, 0), 0);
}

}  // namespace
