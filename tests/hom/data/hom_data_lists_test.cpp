// Journal pages gathered by ID with their layouts, and item lists: expansion of index ranges,
// copies of the parameter and image sets, and matching by name, variation and group.
#include "hom/data/hom_data_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_table_fixture.h"
#include "hom/data/hom_data.h"
#include "hom/data/hom_data_items.h"

namespace {

using data_test::DataTableTest;

// Records share an entry when their IDs match in any case, so 'A' and 'a' make one entry of two
// pages, whose Type and Group come from the first record. The record without an ID is dropped
// together with its layout.
TEST_F(DataTableTest, JournalEntriesGatherPagesByID) {
  Script("journal.lua",
         "Journal = {\n"
         "  { ID = 'A', Type = 'note', Group = 'g1', Title = 't1', Layout = 'Wide' },\n"
         "  { ID = 'B', Type = 'clue', Title = 'b1', Layout = 'narrow' },\n"
         "  { ID = 'a', Type = 'other', Group = 'g2', Title = 't2', Layout = 'WIDE' },\n"
         "  { Title = 'no id', Layout = 'lost' },\n"
         "  { ID = 'B', Body = 'body', Layout = '' },\n"
         "}\n");
  hom::JournalData journal;
  EXPECT_EQ(journal.Count(), 2u);
  const hom::JournalInfo* a = journal.Find("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Type, "note");
  EXPECT_EQ(a->Group, "g1");
  ASSERT_EQ(a->Pages.size(), 2u);
  EXPECT_EQ(a->Pages[0].Title, "t1");
  EXPECT_EQ(a->Pages[1].Title, "t2");
  // The later 'B' record adds a second page that carries its Body.
  EXPECT_EQ(journal.Find("b")->Pages.size(), 2u);
  EXPECT_EQ(journal.Find("b")->Pages[1].Body, "body");
  // Layouts keeps distinct names in first-seen order with their first spelling, so 'WIDE' folds
  // into 'Wide' and the empty layout is left out.
  EXPECT_EQ(journal.Layouts(), (std::vector<std::string>{"Wide", "narrow"}));
}

// Only records with both a Name and an Item count, so 'other' makes no list, which is why Count is
// 1.
TEST_F(DataTableTest, ItemListDefaultsAndRangeExpansion) {
  Script("itemlist.lua",
         "ItemList = {\n"
         "  { Name = 'ho', Item = 'cup' },\n"
         "  { Name = 'ho', Item = 'drip', FromIdx = 1, ToIdx = 3, RoundMin = 2, IsStatic = true,\n"
         "    Params = 'Speed[1.5],Count[3]', ImageSet = 'img,img_hi[hover]' },\n"
         "  { Name = 'ho', Item = 'one', FromIdx = 5, ToIdx = 5 },\n"
         "  { Name = 'ho', Item = 'back', FromIdx = 3, ToIdx = 2 },\n"
         "  { Name = 'HO', Item = 'bell' },\n"
         "  { Name = 'other' }, { Item = 'nameless' },\n"
         "}\n");
  hom::ItemListData lists;
  EXPECT_EQ(lists.Count(), 1u);
  const hom::ItemListInfo* ho = lists.Find("ho");
  ASSERT_NE(ho, nullptr);
  std::vector<std::string> items;
  for (const auto& e : ho->Entries) items.push_back(e->Item);
  // A range appends each index from FromIdx to ToIdx inclusive, written as three digits: 1..3
  // gives drip001 to drip003, and 5..5 gives one005. A reversed range (3..2) and a record without
  // indices keep the plain name, and 'HO' joins 'ho'.
  EXPECT_EQ(items, (std::vector<std::string>{"cup", "drip001", "drip002", "drip003", "one005",
                                             "back", "bell"}));
  const hom::ItemListEntry& cup = *ho->Entries[0];
  // VariationC defaults to 0, while the variation, round and group numbers default to -1 and every
  // flag to false.
  EXPECT_EQ(cup.VariationC, 0);
  EXPECT_EQ(cup.InitialVariation, -1);
  EXPECT_EQ(cup.RoundMin, -1);
  EXPECT_EQ(cup.RoundMax, -1);
  EXPECT_EQ(cup.GroupC, -1);
  EXPECT_FALSE(cup.IsGroup || cup.IsExternal || cup.IsStatic || cup.HideIfUnused);
  // Each expanded entry carries every field and its own copy of both sets.
  for (size_t i = 1; i <= 3; ++i) {
    const hom::ItemListEntry& drip = *ho->Entries[i];
    EXPECT_EQ(drip.RoundMin, 2);
    EXPECT_TRUE(drip.IsStatic);
    // Parameter names match in any case, so 'speed' finds Speed. In the image set a bare name sits
    // under the empty key, and img_hi[hover] sits under 'hover'.
    EXPECT_FLOAT_EQ(drip.Params.GetFloat("speed", 0.0f), 1.5f);
    EXPECT_EQ(drip.Params.GetInt("Count", 0), 3);
    EXPECT_EQ(drip.ImageSet.Get("hover"), "img_hi");
    EXPECT_EQ(drip.ImageSet.Get(""), "img");
  }
  // The distinct addresses show that each expanded entry owns its set instead of sharing one.
  EXPECT_NE(&ho->Entries[1]->Params, &ho->Entries[2]->Params);
}

// A range from 0 up to 2147483647 is refused whole, with a 'too long' warning and no entries,
// while 0..999 still expands to 1000 names.
TEST_F(DataTableTest, ItemListRefusesARangeTooLongToExpand) {
  Script("itemlist.lua",
         "ItemList = { { Name = 'l', Item = 'x', FromIdx = 0, ToIdx = 2147483647 },\n"
         "  { Name = 'l', Item = 'y', FromIdx = 0, ToIdx = 999 } }");
  testing_support::DebugCapture log;
  hom::ItemListData lists;
  const hom::ItemListInfo* l = lists.Find("l");
  ASSERT_NE(l, nullptr);
  ASSERT_EQ(l->Entries.size(), 1000u);
  EXPECT_EQ(l->Entries.front()->Item, "y000");
  EXPECT_EQ(l->Entries.back()->Item, "y999");
  EXPECT_NE(log.text().find("is too long"), std::string::npos);
}

// A plain entry matches its whole name in any case, and not the empty name. With VariationC = 2,
// 'coin' matches only coin_001 and coin_002: the suffix must be an underscore followed by exactly
// three digits from 1 up to the count.
TEST_F(DataTableTest, ItemListEntriesMatchByNameVariationOrGroup) {
  Script("items.lua", "Items = { { Name = 'button_001', Group = 'Buttons' }, { Name = 'shell' } }");
  Script("itemlist.lua",
         "ItemList = { { Name = 'l', Item = 'cup' },\n"
         "  { Name = 'l', Item = 'coin', VariationC = 2 },\n"
         "  { Name = 'l', Item = 'buttons', IsGroup = true } }");
  hom::ItemListData lists;
  const hom::ItemListInfo* l = lists.Find("l");
  ASSERT_TRUE(l && l->Entries.size() == 3u);
  const hom::ItemListEntry& cup = *l->Entries[0];
  const hom::ItemListEntry& coin = *l->Entries[1];
  const hom::ItemListEntry& group = *l->Entries[2];
  struct Case {
    const hom::ItemListEntry* entry;
    const char* name;
    bool match;
  };
  // A group entry matches an item whose record in Items carries that group, in any case. 'shell'
  // has no group, 'unknown' has no record, and the group's own name is not an item of it.
  const Case cases[] = {
      {&cup, "CUP", true},          {&cup, "", false},
      {&cup, "cup_001", false},     {&coin, "coin_001", true},
      {&coin, "COIN_002", true},    {&coin, "coin", false},
      {&coin, "coin_003", false},   {&coin, "coin_000", false},
      {&coin, "coin_01", false},    {&coin, "coin_0001", false},
      {&coin, "coin_x01", false},   {&coin, "coin001", false},
      {&group, "button_001", true}, {&group, "BUTTON_001", true},
      {&group, "shell", false},     {&group, "unknown", false},
      {&group, "buttons", false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.entry->Matches(c.name), c.match) << c.name;
}

}  // namespace
