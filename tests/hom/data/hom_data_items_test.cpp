// The item and room tables: defaults, readers of the wrong type, the group and connection
// lists, icon types, and the group test.
#include "hom/data/hom_data_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data_table_fixture.h"

namespace {

using data_test::DataTableTest;
using Names = std::vector<std::string>;

// MaxQuantity and ReuseQuantity default to 1 and Priority to -1; every other number, flag and text
// checked below starts at zero, false or empty.
TEST_F(DataTableTest, ItemWithOnlyANameTakesEveryDefault) {
  Script("items.lua", "Items = { { Name = 'cup' } }");
  hom::ItemData items;
  const hom::ItemInfo* cup = items.Find("CUP");
  ASSERT_NE(cup, nullptr);
  EXPECT_EQ(cup->MaxQuantity, 1);
  EXPECT_EQ(cup->ReuseQuantity, 1);
  EXPECT_EQ(cup->Priority, -1);
  EXPECT_EQ(cup->Difficulty, 0);
  EXPECT_EQ(cup->IconType, 0);
  EXPECT_FALSE(cup->IsInventory || cup->IsMultiItem || cup->UseIndexedIcon ||
               cup->ShowFindMessage || cup->IsGlowing || cup->ShowHint || cup->ShowExplicitHint ||
               cup->IsVisible || cup->IsActive || cup->IsSparkling || cup->CombinationClickThru ||
               cup->DisableGenericSound);
  EXPECT_EQ(cup->IconOffsetX, 0.0f);
  EXPECT_EQ(cup->ClickTolerance, 0.0f);
  EXPECT_TRUE(cup->OnUse.empty() && cup->HintFX.empty() && cup->State.empty());
  // ItemKeywords is a fixed array indexed by constants such as kKeywordVisible, so each slot is
  // checked in turn.
  for (const std::string& k : cup->ItemKeywords) EXPECT_TRUE(k.empty());
  EXPECT_TRUE(cup->GroupNames.empty());
  EXPECT_TRUE(cup->Connections.empty());
}

// A value of the wrong type falls back to the default rather than being converted, while 1 and 0
// are read as flags.
TEST_F(DataTableTest, ItemFieldsAndWrongTypes) {
  Script("items.lua",
         "Items = { { Name = 'key', IsInventory = true, IsVisible = 1, IsActive = 0,\n"
         "  MaxQuantity = 3, ReuseQuantity = 'two', Priority = 2.9, IconOffsetX = 4.5,\n"
         "  ClickTolerance = '3', OnPickup = 'PLAY_SOUND', Description = 12,\n"
         "  Keyword_Visible = 'A,B', Keyword_Active = 'C', IconType = 'Biped' } }");
  hom::ItemData items;
  const hom::ItemInfo* key = items.Find("key");
  ASSERT_NE(key, nullptr);
  EXPECT_TRUE(key->IsInventory);
  EXPECT_TRUE(key->IsVisible);
  EXPECT_FALSE(key->IsActive);
  EXPECT_EQ(key->MaxQuantity, 3);
  EXPECT_EQ(key->ReuseQuantity, 1);  // a text is no number
  // 2.9 reads back as 2: the fraction is dropped.
  EXPECT_EQ(key->Priority, 2);
  EXPECT_FLOAT_EQ(key->IconOffsetX, 4.5f);
  // Even a text that holds a number, '3', is not converted.
  EXPECT_EQ(key->ClickTolerance, 0.0f);
  EXPECT_EQ(key->OnPickup, "PLAY_SOUND");
  EXPECT_EQ(key->Description, "");  // a number is no text
  EXPECT_EQ(key->ItemKeywords[hom::kKeywordVisible], "A,B");
  EXPECT_EQ(key->ItemKeywords[hom::kKeywordActive], "C");
  // IconType is chosen from a word, and 'Biped' gives 1.
  EXPECT_EQ(key->IconType, 1);
}

// Group and MetaData both feed GroupNames, with Group's pieces first. Both split at commas, bars
// and full stops, trim spaces and drop empty pieces. Connections splits at semicolons and full
// stops in the same way, so 'door;;window. lamp' gives three names.
TEST_F(DataTableTest, GroupAndConnectionListsSplitAtTheirSeparators) {
  struct Case {
    const char* fields;
    Names groups;
    Names connections;
  };
  const Case cases[] = {
      {"Group = 'a, b', MetaData = 'c|d'", {"a", "b", "c", "d"}, {}},
      {"Group = '', MetaData = 'x'", {"x"}, {}},
      {"Group = 'g', MetaData = ''", {"g"}, {}},
      {"Group = 'v1.2', MetaData = ' ,|'", {"v1", "2"}, {}},  // a full stop splits
      {"Group = 'p;q'", {"p;q"}, {}},                         // a semicolon does not
      {"Connections = 'door;;window. lamp'", {}, {"door", "window", "lamp"}},
      {"Connections = ' , '", {}, {}},
  };
  for (const Case& c : cases) {
    // A fresh ItemData is built from each case's script, so one case cannot leak into the next.
    Script("items.lua", std::string("Items = { { Name = 'i', ") + c.fields + " } }");
    hom::ItemData items;
    const hom::ItemInfo* item = items.Find("i");
    ASSERT_NE(item, nullptr) << c.fields;
    EXPECT_EQ(item->GroupNames, c.groups) << c.fields;
    EXPECT_EQ(item->Connections, c.connections) << c.fields;
  }
}

// Type words match in any case, so 'VIDEO' gives 2. A number is not taken as a type and gives 0,
// the same as 'sprite'.
TEST_F(DataTableTest, IconTypesAndTheGroupTest) {
  Script("items.lua",
         "Items = { { Name = 'a', IconType = 'VIDEO', Group = 'Buttons, round' },\n"
         "  { Name = 'b', IconType = 'sprite' }, { Name = 'c', IconType = 7 } }");
  hom::ItemData items;
  EXPECT_EQ(items.Find("a")->IconType, 2);
  EXPECT_EQ(items.Find("b")->IconType, 0);
  EXPECT_EQ(items.Find("c")->IconType, 0);
  // IsInGroup compares whole, trimmed names without regard to case: 'round' comes from ' round',
  // 'button' does not match 'Buttons', and a null item gives false.
  EXPECT_TRUE(hom::ItemInfo::IsInGroup(items.Find("a"), "buttons"));
  EXPECT_TRUE(hom::ItemInfo::IsInGroup(items.Find("a"), "ROUND"));
  EXPECT_FALSE(hom::ItemInfo::IsInGroup(items.Find("a"), "button"));
  EXPECT_FALSE(hom::ItemInfo::IsInGroup(nullptr, "buttons"));
  // The record as the sound events see it.
  const hom::ItemRecordView* view = items.Find("a");
  EXPECT_EQ(view->GetGroupCount(), 2);
  // Group indices start at 0, so index 1 is the second name, and an index past the end gives an
  // empty text.
  EXPECT_EQ(view->GetGroupName(1), "round");
  EXPECT_EQ(view->GetGroupName(2), "");
}

// 'skip me' is not a table and is passed over. ScrollSpeed defaults to 1.5 and ScrollThreshold to
// 0.1. 'fast' is not a number, so it keeps 1.5, and Localized = 2 reads as true.
TEST_F(DataTableTest, RoomDefaultsAndWrongTypes) {
  Script("room.lua",
         "Room = { { Name = 'r1' }, 'skip me', { Name = 'r2', ScrollSpeed = 'fast',\n"
         "  ScrollThreshold = 0.5, CanScroll = true, Localized = 2, Ambient = 'harbour' } }");
  hom::RoomData rooms;
  const hom::RoomInfo* r1 = rooms.Find("r1");
  const hom::RoomInfo* r2 = rooms.Find("r2");
  ASSERT_TRUE(r1 && r2);
  EXPECT_TRUE(r1->File.empty() && r1->Layout.empty() && r1->Music.empty());
  EXPECT_FALSE(r1->UnmanagedAssets || r1->DisableGenericSound || r1->Localized || r1->CanScroll ||
               r1->CanMouseScroll);
  EXPECT_FLOAT_EQ(r1->ScrollSpeed, 1.5f);
  EXPECT_FLOAT_EQ(r1->ScrollThreshold, 0.1f);
  EXPECT_FLOAT_EQ(r2->ScrollSpeed, 1.5f);
  EXPECT_FLOAT_EQ(r2->ScrollThreshold, 0.5f);
  EXPECT_TRUE(r2->CanScroll);
  EXPECT_TRUE(r2->Localized);
  EXPECT_EQ(r2->Ambient, "harbour");
}

}  // namespace
