// The external-groups hidden-object minigame: its group-only list, totals taken as stated, the
// notes and warnings, and the warning colour while the room shows too few members.
#include <gtest/gtest.h>

#include <string>

#include "hom/minigame/hom_minigame_ho_extgroups.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom_minigame_ho_fixture.h"

namespace {

using ho_test::HOTest;

// p1 has no group, cup and pan are in kitchen, and shell is in sea. List l mixes a plain item, a
// missing group, sea without GroupC, and kitchen with GroupC 3 and HideIfUnused, against an ItemC
// of 6.
class HOExtGroupsTest : public HOTest {
 protected:
  HOExtGroupsTest() {
    Items(
        "{ Name = 'p1', IsVisible = true, IsActive = true },"
        "{ Name = 'cup', IsVisible = true, IsActive = true, Group = 'kitchen' },"
        "{ Name = 'pan', IsVisible = true, IsActive = true, Group = 'kitchen' },"
        "{ Name = 'shell', IsVisible = true, IsActive = true, Group = 'sea' }");
    Groups("{ Name = 'kitchen' }, { Name = 'sea' }");
    for (const char* name : {"p1", "cup", "pan", "shell"}) Put(name);
    ItemLists(
        "{ Name = 'l', Item = 'p1' },"
        "{ Name = 'l', Item = 'nogroup', IsGroup = true, GroupC = 2 },"
        "{ Name = 'l', Item = 'sea', IsGroup = true },"
        "{ Name = 'l', Item = 'kitchen', IsGroup = true, GroupC = 3, HideIfUnused = true }");
    Minigames("{ Name = 'x', Type = 'ho_extgroups', ItemList = 'l', ItemC = 6, "
              "Parameters = 'FoundTransition[none]', EndDelayFX = '' }");
  }
};

TEST_F(HOExtGroupsTest, GroupsAreTakenAsStatedAndBadLinesLogged) {
  auto* x = Load<hom::HOMMinigameHOExtGroups>("x");
  EXPECT_TRUE(Logged(
      "Warning! Non-group entry p1 found in itemlist for ho_extgroups variant!!! Ignoring..."));
  EXPECT_TRUE(Logged("Warning: group nogroup does not exist in groups data!!!"));
  EXPECT_TRUE(Logged("Warning: must specify GroupC for group sea !!!"));
  EXPECT_TRUE(Logged("Note: ho_extgroups ignores HideIfUnused for kitchen and assumes unbound groups."));
  // Only the kitchen line survives, so the list gives 3 items against the 6 asked for.
  EXPECT_TRUE(Logged("Note: Minigame x wants to find 6 items, but its ItemList provides 3 items"));
  EXPECT_TRUE(x->items.empty());
  ASSERT_EQ(x->groups.size(), 1u);
  // Both counts come from GroupC 3, although only cup and pan are in the room.
  EXPECT_EQ(x->groups[0]->required, 3);
  EXPECT_EQ(x->groups[0]->total, 3);
  EXPECT_TRUE(x->groups[0]->members.empty());
  // Running it again gives the same counters.
  x->SetUp();
  EXPECT_EQ(x->groupCount, 1);
  EXPECT_EQ(x->groupLineCount, 1);
  // More members in the room than stated raise the total.
  for (int i = 0; i < 3; ++i) Put("cup");
  x->SetUp();
  EXPECT_EQ(x->groups[0]->total, 5);
}

TEST_F(HOExtGroupsTest, TooFewShownMembersUseTheWarningColour) {
  auto* x = Load<hom::HOMMinigameHOExtGroups>("x");
  x->Begin();
  ASSERT_NE(panel_.Line("kitchen"), nullptr);
  // With two shown members against the three required, the line gets the warning colour, with x at
  // 0.75 and z at 0.
  EXPECT_FLOAT_EQ(panel_.Line("kitchen")->colour.z, 0.0f);
  EXPECT_FLOAT_EQ(panel_.Line("kitchen")->colour.x, 0.75f);
  Put("cup");
  // A third cup meets the requirement, and SetupItems recolours the line to full x and z.
  x->SetupItems();
  EXPECT_FLOAT_EQ(panel_.Line("kitchen")->colour.z, 1.0f);
  EXPECT_FLOAT_EQ(panel_.Line("kitchen")->colour.x, 1.0f);
}

}  // namespace
