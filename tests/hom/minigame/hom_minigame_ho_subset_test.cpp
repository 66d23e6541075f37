// The subset hidden-object minigame: the running subset drawn from the pool, refills,
// swallowed clicks on waiting entries and group members leaving with their first item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hom/data/hom_data_groups.h"
#include "hom/minigame/hom_minigame_ho_subset.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom_minigame_ho_fixture.h"

namespace {

using ho_test::HOTest;

// The subset size is fixed at three, and only refill is switchable.
class SizedSubset : public hom::HOMMinigameHOSubset {
 public:
  using HOMMinigameHOSubset::HOMMinigameHOSubset;
  int32_t SubsetSize() override { return 3; }
  bool RefillOnFound() override { return refill; }
  bool refill = true;
};

class HOSubsetTest : public HOTest {
 protected:
  // All seven items are placed in the room. Minigame s names list l, which each test defines with
  // ItemLists before it loads.
  HOSubsetTest() {
    std::string items;
    for (const char* name : {"p1", "p2", "p3", "p4", "p5"}) {
      items += std::string("{ Name = '") + name + "', IsVisible = true, IsActive = true },";
    }
    Items(items +
          "{ Name = 'cup', IsVisible = true, IsActive = true, Group = 'kitchen' },"
          "{ Name = 'pan', IsVisible = true, IsActive = true, Group = 'kitchen' }");
    for (const char* name : {"p1", "p2", "p3", "p4", "p5", "cup", "pan"}) Put(name);
    Groups("{ Name = 'kitchen' }");
    Minigames("{ Name = 's', Type = 'ho_subset', ItemList = 'l', ItemC = 9, "
              "Parameters = 'FoundTransition[none]', EndDelayFX = '' }");
  }
  hom::HOMItem* Room(const std::string& name) { return parent_->Items.FindByName(name); }

  // A member holds either an item entry or a group entry; for a group, the group's name stands in.
  static std::vector<std::string> Shown(const hom::HOMMinigameHOSubset* s) {
    std::vector<std::string> names;
    for (const auto* m : s->subset) {
      names.push_back(m->itemEntry ? m->itemEntry->info->Name : m->groupEntry->group->Name);
    }
    return names;
  }
};

// Five plain static lines: with a subset of three, p1–p3 run and p4 and p5 wait in the pool.
constexpr const char* kFive =
    "{ Name = 'l', Item = 'p1', IsStatic = true }, { Name = 'l', Item = 'p2', IsStatic = true },"
    "{ Name = 'l', Item = 'p3', IsStatic = true }, { Name = 'l', Item = 'p4', IsStatic = true },"
    "{ Name = 'l', Item = 'p5', IsStatic = true }";

TEST_F(HOSubsetTest, FoundEntriesMakeRoomUntilThePoolIsEmpty) {
  ItemLists(kFive);
  SizedSubset* s = Load<SizedSubset>("s");
  s->Begin();
  EXPECT_EQ(Shown(s), (std::vector<std::string>{"p1", "p2", "p3"}));
  EXPECT_EQ(panel_.lines.size(), 3u);
  // A waiting entry's item is swallowed and not found.
  EXPECT_EQ(Click(s, Room("p4")), hom::kClickSwallowed);
  EXPECT_FALSE(s->items[3]->found);
  // Finding p1 removes it from the subset, and the refill appends the pool's front, p4, after p2
  // and p3.
  EXPECT_EQ(Click(s, Room("p1")), hom::kClickTaken);
  EXPECT_EQ(Shown(s), (std::vector<std::string>{"p2", "p3", "p4"}));
  ASSERT_NE(panel_.Line("p4"), nullptr);
  // After the four further finds, the pool empties first and then the subset. All five entries are
  // found, which wins the game.
  for (const char* name : {"p2", "p3", "p4", "p5"}) {
    EXPECT_EQ(Click(s, Room(name)), hom::kClickTaken) << name;
  }
  EXPECT_TRUE(s->subset.empty());
  EXPECT_TRUE(s->IsWon());
}

TEST_F(HOSubsetTest, DrawsOnlyWhatFitsAndRefillsOnlyWhenAsked) {
  ItemLists(kFive);
  SizedSubset* s = Load<SizedSubset>("s");
  s->refill = false;
  // With refill off, finding p1 leaves two running members and two in the pool.
  ASSERT_EQ(Click(s, Room("p1")), hom::kClickTaken);
  EXPECT_EQ(s->subset.size(), 2u);
  // Two are asked for but only one is drawn, since the subset is held at SubsetSize 3. That leaves
  // one member in the pool.
  s->DrawMembers(2);
  EXPECT_EQ(s->subset.size(), 3u);
  EXPECT_EQ(s->pool.size(), 1u);
}

TEST_F(HOSubsetTest, AGroupMemberLeavesWithItsFirstItem) {
  // The kitchen group with GroupC 2 is one member and p1 is the other, so both fit in a subset of
  // three.
  ItemLists("{ Name = 'l', Item = 'kitchen', IsGroup = true, IsStatic = true, GroupC = 2 },"
            "{ Name = 'l', Item = 'p1', IsStatic = true }");
  SizedSubset* s = Load<SizedSubset>("s");
  ASSERT_EQ(s->groups.size(), 1u);
  ASSERT_EQ(s->subset.size(), 2u);
  // The group member leaves the subset with cup even though only 1 of the 2 required has been
  // found.
  EXPECT_EQ(Click(s, Room("cup")), hom::kClickTaken);
  EXPECT_EQ(Shown(s), (std::vector<std::string>{"p1"}));
  EXPECT_FALSE(s->groups[0]->IsComplete());
  // Its other item now waits nowhere: swallowed.
  EXPECT_EQ(Click(s, Room("pan")), hom::kClickSwallowed);
}

TEST_F(HOSubsetTest, SkipFindsEveryEntryWaitingOrShownWithoutClicks) {
  ItemLists("{ Name = 'l', Item = 'kitchen', IsGroup = true, IsStatic = true, GroupC = 2 },"
            + std::string(kFive));
  SizedSubset* s = Load<SizedSubset>("s");
  s->Begin();
  const size_t lines = panel_.lines.size();
  EXPECT_FALSE(s->IsWon());
  // Skip also finds the entries still waiting in the pool, not only those running.
  s->Skip();
  EXPECT_TRUE(s->skipped);
  for (const auto* entry : s->items) EXPECT_TRUE(entry->found) << entry->info->Name;
  ASSERT_EQ(s->groups.size(), 1u);
  EXPECT_TRUE(s->groups[0]->IsComplete());
  EXPECT_EQ(s->groups[0]->found, s->groups[0]->required);
  EXPECT_TRUE(s->IsWon());
  EXPECT_EQ(panel_.lines.size(), lines);  // the list is not refreshed
  // The room's items stay where they were: nothing was clicked.
  EXPECT_NE(Room("p5"), nullptr);
}

TEST_F(HOSubsetTest, AnEmptyListIsLogged) {
  // The only line names an item absent from the tables, so no member can be built.
  ItemLists("{ Name = 'l', Item = 'nothing', IsStatic = true }");
  SizedSubset* s = Load<SizedSubset>("s");
  EXPECT_TRUE(Logged("No subsets founds!"));
  EXPECT_TRUE(s->subset.empty());
}

}  // namespace
