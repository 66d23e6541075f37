// The prerequisite table: fields and defaults, keys, the first record per item, and the open
// state of a per-record table.
#include <gtest/gtest.h>

#include "data_table_fixture.h"
#include "hom/data/hom_data_prerequisites.h"

namespace {

using data_test::DataTableTest;

TEST_F(DataTableTest, PrerequisitesReadEveryFieldAndKeepTheFirstRecordPerItem) {
  Script("prerequisites.lua",
         "Prerequisites = {\n"
         "  { Item = 'chest', Inventory = 'coin', MouseItem = 'key', Keyword = 'A;B',\n"
         "    FailTooltip = 'TIP', FailAction = 'shake', ReturnFail = true },\n"
         "  { Item = 'CHEST', Keyword = 'second' },\n"
         "  { Inventory = 'nameless' }, 'not a table',\n"
         "  { Item = 'door', ReturnFail = 1, Keyword = 7 },\n"
         "}\n");
  hom::PrerequisiteData table;
  EXPECT_EQ(table.Count(), 2u);
  const hom::PrerequisiteInfo* chest = table.Find("Chest");
  ASSERT_NE(chest, nullptr);
  EXPECT_EQ(chest->Item, "chest");
  EXPECT_EQ(chest->Inventory, "coin");
  EXPECT_EQ(chest->MouseItem, "key");
  EXPECT_EQ(chest->Keyword, "A;B");
  EXPECT_EQ(chest->FailTooltip, "TIP");
  EXPECT_EQ(chest->FailAction, "shake");
  EXPECT_TRUE(chest->ReturnFail);
  // A number counts as a flag but not as a text.
  const hom::PrerequisiteInfo* door = table.Find("door");
  ASSERT_NE(door, nullptr);
  EXPECT_TRUE(door->ReturnFail);
  EXPECT_EQ(door->Keyword, "");
  EXPECT_EQ(door->FailAction, "");
  EXPECT_EQ(table.Find(""), nullptr);
  // Per-record form: the state stays open while the table lives.
  EXPECT_TRUE(table.HasState());
}

TEST_F(DataTableTest, MissingPrerequisiteFileLeavesTheTableEmptyOnce) {
  hom::PrerequisiteData& table = hom::PrerequisiteData::Instance();
  EXPECT_EQ(table.Count(), 0u);
  Script("prerequisites.lua", "Prerequisites = { { Item = 'late' } }");
  EXPECT_EQ(&hom::PrerequisiteData::Instance(), &table);
  EXPECT_EQ(table.Find("late"), nullptr);
}

}  // namespace
