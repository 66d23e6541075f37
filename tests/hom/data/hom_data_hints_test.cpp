// Hint records with keyword and room texts and the text chosen now; global hints named by
// their position.
#include "hom/data/hom_data_hints.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/game_rms.h"
#include "data_table_fixture.h"
#include "hom/core/hom_game_rms.h"
#include "hom/data/hom_data_items.h"

namespace {

using Names = std::vector<std::string>;

using data_test::DataTableTest;
using HintTableTest = data_test::KeywordStoreTest;

TEST_F(HintTableTest, EntriesEndAtTheFirstGapAndCountThemselves) {
  Script("hints.lua",
         "Hints = {\n"
         "  { Name = 'lamp', DefaultDesc = 'd', Keyword1 = 'k1', Desc1 = 'one',\n"
         "    Keyword3 = 'k3', Desc3 = 'three', Room1 = 'a', RoomDesc1 = 'ra', Room2 = 'b',\n"
         "    RoomDesc2 = 'rb', Room3 = 'c' },\n"
         "  { Name = 'LAMP', DefaultDesc = 'second' }, { DefaultDesc = 'nameless' },\n"
         "}\n");
  hom::HintData hints;
  // The repeated 'LAMP' and the nameless entry add nothing, and DefaultDesc 'd' comes from the
  // first entry.
  EXPECT_EQ(hints.Count(), 1u);
  const hom::HintInfo* h = hints.Find("lamp");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->DefaultDesc, "d");
  // Keyword/Desc pairs are read from 1 upward and stop at the first missing Keyword, so Keyword3
  // is never read. Rooms stop at the first missing Room, so Room3 counts even without a RoomDesc3.
  EXPECT_EQ(h->KeywordCount, 1);
  EXPECT_EQ(h->Keyword[0], "k1");
  EXPECT_EQ(h->Desc[0], "one");
  EXPECT_EQ(h->Keyword[1], "");
  EXPECT_EQ(h->RoomCount, 3);
  EXPECT_EQ(h->RoomDesc[1], "rb");
  EXPECT_EQ(h->RoomDesc[2], "");
}

TEST_F(HintTableTest, TextFollowsKeywordsThenRoomThenDefault) {
  Script("hints.lua",
         "Hints = { { Name = 'lamp', DefaultDesc = 'default', Keyword1 = 'A', Desc1 = 'kA',\n"
         "  Keyword2 = 'B;C', Desc2 = 'kBC', Room1 = 'hall', RoomDesc1 = 'rHall',\n"
         "  Room2 = 'Kitchen', RoomDesc2 = 'rKitchen' } }\n");
  hom::HintData hints;
  hom::RoomInfo kitchen;
  kitchen.Name = "kitchen";
  hom::RoomInfo cellar;
  cellar.Name = "cellar";
  struct Case {
    const char* keywords;  // null: no store
    const hom::RoomInfo* room;
    const char* text;
  };
  // Keywords are checked before the room, and the room before DefaultDesc. Room names match in any
  // case ('Kitchen' against 'kitchen'). 'B;C' needs both B and C pending, so 'A;B' gives kA, while
  // with A, B and C all pending Desc2 is chosen over Desc1.
  const Case cases[] = {
      {nullptr, nullptr, "default"}, {nullptr, &kitchen, "rKitchen"}, {"", &cellar, "default"},
      {"A", &kitchen, "kA"},         {"A;B", &kitchen, "kA"},         {"A;B;C", nullptr, "kBC"},
      {"B;C", &cellar, "kBC"},       {nullptr, &cellar, "default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keywords ? c.keywords : "(no store)");
    if (c.keywords) {
      // A fresh store is made for each case, so keywords never carry over, and an empty list
      // leaves none pending.
      Keywords(c.keywords);
    } else {
      // With no store, no keyword can match, so only the room text or the default applies.
      store_.reset();
      GameRMS::SetInstance(nullptr);
    }
    EXPECT_EQ(hints.Describe("LAMP", c.room), c.text);
  }
  // An unknown hint name comes back as the text itself.
  EXPECT_EQ(hints.Describe("no_such_hint", &kitchen), "no_such_hint");
}

TEST_F(DataTableTest, GlobalHintsAreNamedByTheirPosition) {
  Script("globalhints.lua",
         "GlobalHints = {\n"
         "  { Hint = 'first', Actions = 'GO_ROOM(hall)', IncludeKeywords = 'a; b|c',\n"
         "    ExcludeKeywords = 'x,,y' },\n"
         "  'not a table',\n"
         "  { Hint = 'third' },\n"
         "}\n");
  hom::GlobalHintData globals;
  // The string entry makes no record but still takes position 1. So the records are named '0' and
  // '2', and '1' finds nothing.
  EXPECT_EQ(globals.Count(), 2u);
  EXPECT_EQ(globals.Find("1"), nullptr);
  const hom::GlobalHintInfo* first = globals.Find("0");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Index, 0);
  EXPECT_EQ(first->Hint, "first");
  EXPECT_EQ(first->Actions, "GO_ROOM(hall)");
  EXPECT_EQ(first->IncludeKeywords, (Names{"a", "b", "c"}));
  // Keyword lists split like the other tables: spaces are trimmed and the empty piece in 'x,,y' is
  // dropped.
  EXPECT_EQ(first->ExcludeKeywords, (Names{"x", "y"}));
  const hom::GlobalHintInfo* third = globals.Find("2");
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->Name, "2");
  EXPECT_EQ(third->Index, 2);
  EXPECT_TRUE(third->IncludeKeywords.empty());
}

}  // namespace
