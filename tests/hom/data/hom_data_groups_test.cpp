// Groups, combinations with their item index, and action lists gathered by name.
#include "hom/data/hom_data_groups.h"

#include <gtest/gtest.h>

#include "data_table_fixture.h"

namespace {

using data_test::DataTableTest;

TEST_F(DataTableTest, GroupTextsWithDefaults) {
  Script("groups.lua",
         "Groups = { { Name = 'buttons', Singular = 'button', Plural = 'buttons' },\n"
         "  { Description = 'nameless' }, { Name = 'BUTTONS', Zero = 'late' } }");
  hom::GroupData groups;
  // Only 'buttons' is kept. The second entry has no Name, and 'BUTTONS' repeats it in another
  // letter case.
  EXPECT_EQ(groups.Count(), 1u);
  const hom::GroupInfo* g = groups.Find("Buttons");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Singular, "button");
  // Zero stays empty because the later entry's Zero = 'late' is not merged into the kept record.
  EXPECT_EQ(g->Zero, "");
}

TEST_F(DataTableTest, CombinationsByKeyAndByItem) {
  Script("combinations.lua",
         "Combinations = {\n"
         "  { ItemA = 'key', ItemB = 'chest', Result = 'coins', DeleteA = true },\n"
         "  { ItemA = 'KEY', ItemB = 'Chest', Result = 'second' },\n"
         "  { ItemA = 'rope', ItemB = 'hook', ForceDelete = 1, KeepResultOnCursor = true },\n"
         "  { ItemA = 'lonely' },\n"
         "}\n");
  hom::CombinationData combos;
  // Count is 2. 'KEY'/'Chest' repeats the key/chest pair in other letter case, and 'lonely' has no
  // ItemB. The repeat still appears in both items' lists below.
  EXPECT_EQ(combos.Count(), 2u);
  // The table key is ItemA and ItemB joined by an underscore.
  const hom::CombinationInfo* first = combos.Find("key_chest");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Result, "coins");
  EXPECT_TRUE(first->DeleteA);
  EXPECT_FALSE(first->DeleteB);
  // Either order finds the pair; a lone item name finds nothing.
  EXPECT_EQ(combos.FindCombination("chest", "key"), first);
  EXPECT_EQ(combos.FindCombination("key", "chest"), first);
  EXPECT_EQ(combos.FindCombination("key", "rope"), nullptr);
  // Pair lookup ignores letter case as well as the order of the two names.
  const hom::CombinationInfo* rope = combos.FindCombination("HOOK", "rope");
  ASSERT_NE(rope, nullptr);
  // ForceDelete = 1 reads as true.
  EXPECT_TRUE(rope->ForceDelete && rope->KeepResultOnCursor);

  // The second combination of one pair is listed for both items, after the first.
  for (const char* item : {"key", "CHEST"}) {
    // 'CHEST' finds the same list as 'chest'. Each list holds the kept combination first, then the
    // repeated pair.
    const hom::CombinationListInfo* list = combos.FindItem(item);
    ASSERT_NE(list, nullptr) << item;
    ASSERT_EQ(list->Entries.size(), 2u) << item;
    EXPECT_EQ(list->Entries[0], first);
    EXPECT_EQ(list->Entries[1]->Result, "second");
  }
  EXPECT_EQ(combos.FindItem("key")->Name, "key");
  EXPECT_EQ(combos.FindItem("lonely"), nullptr);
  // Four items are indexed: key, chest, rope and hook. 'lonely', from the dropped entry, is not.
  EXPECT_EQ(combos.ItemIndex().Size(), 4u);
}

TEST_F(DataTableTest, ActionStepsGatherUnderTheirNameInFileOrder) {
  Script("actions.lua",
         "Actions = {\n"
         "  { Name = 'open', Action = 'PLAY_SOUND', Var1 = 'creak', Delay = 2.5 },\n"
         "  { Name = 'close', Action = 'HIDE_ITEM', ItemID = 'door' },\n"
         "  { Action = 'nameless' },\n"
         "  { Name = 'OPEN', Action = 'SHOW_ITEM', Delay = 0, Var3 = 7 },\n"
         "}\n");
  hom::ActionData actions;
  // Steps gather into one list per Name, ignoring letter case. So 'open' and 'OPEN' make one list,
  // and the nameless step is dropped.
  EXPECT_EQ(actions.Count(), 2u);
  const hom::ActionListInfo* open = actions.Find("open");
  ASSERT_NE(open, nullptr);
  // The list keeps its Name as first written.
  EXPECT_EQ(open->Name, "open");
  ASSERT_EQ(open->Steps.size(), 2u);
  EXPECT_EQ(open->Steps[0]->Action, "PLAY_SOUND");
  EXPECT_EQ(open->Steps[0]->Var1, "creak");
  EXPECT_FLOAT_EQ(open->Steps[0]->Delay, 2.5f);
  EXPECT_EQ(open->Steps[1]->Action, "SHOW_ITEM");
  // A Delay of 0 written in the file stays 0. A missing Delay gives -1 instead, as the 'close'
  // step shows below.
  EXPECT_FLOAT_EQ(open->Steps[1]->Delay, 0.0f);
  EXPECT_EQ(open->Steps[1]->Var3, "");
  const hom::ActionListInfo* close = actions.Find("close");
  ASSERT_NE(close, nullptr);
  ASSERT_EQ(close->Steps.size(), 1u);
  EXPECT_EQ(close->Steps[0]->ItemID, "door");
  EXPECT_FLOAT_EQ(close->Steps[0]->Delay, -1.0f);
}

// The table's lists are found by name, steps in file order.
TEST_F(DataTableTest, TableListsAreFoundByName) {
  Script("actions.lua",
         "Actions = {\n"
         "  { Name = 'open', Action = 'PLAY_SOUND' },\n"
         "  { Name = 'open', Action = 'SHOW_ITEM' },\n"
         "}\n");
  // No ActionData is made in this test, yet the free function finds both steps of
  // infos/actions.lua. It returns them in file order and ignores letter case.
  const auto* steps = hom::FindActionTableList("OPEN");
  ASSERT_NE(steps, nullptr);
  ASSERT_EQ(steps->size(), 2u);
  EXPECT_EQ((*steps)[0]->Action, "PLAY_SOUND");
  EXPECT_EQ((*steps)[1]->Action, "SHOW_ITEM");
  // An unknown name gives null rather than an empty list.
  EXPECT_EQ(hom::FindActionTableList("missing"), nullptr);
}

}  // namespace
