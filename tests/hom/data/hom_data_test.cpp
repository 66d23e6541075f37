// The table frame (first record of a key stays, case-folded keys, entries that are not
// tables, states closed or kept, the built-once object), the value parsers and the start-up
// listing.
#include "hom/data/hom_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "data_table_fixture.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_misc.h"
#include "script/state_holder.h"
#include "support/temp_dir.h"

namespace {

using data_test::DataTableTest;

// Empty text returns the default. Otherwise parsing follows the C library in base 10: it skips
// leading blanks, takes one sign, and stops at the first non-digit. Text with no digits reads 0,
// not the default. "0x10" reads 0, and a value above the int32 range clamps to 2147483647.
TEST(HOMDataParsers, StringToIntAndFloatFollowTheCLibrary) {
  struct IntCase {
    const char* text;
    int32_t def;
    int32_t want;
  };
  const IntCase ints[] = {{"", 7, 7},     {"12abc", 7, 12}, {"abc", 7, 0},
                          {" -3", 7, -3}, {"+8", 0, 8},     {"\t42 ", 0, 42},
                          {"- 3", 9, 0},  {"0x10", 5, 0},   {"99999999999", 0, 2147483647}};
  for (const IntCase& c : ints) EXPECT_EQ(hom::StringToInt(c.text, c.def), c.want) << c.text;

  // Floats work the same way: only empty text gives the default, trailing junk after "-1.5e2" is
  // ignored, and "none" reads 0.
  EXPECT_FLOAT_EQ(hom::StringToFloat("", 4.0f), 4.0f);
  EXPECT_FLOAT_EQ(hom::StringToFloat("0.25", 4.0f), 0.25f);
  EXPECT_FLOAT_EQ(hom::StringToFloat(" -1.5e2x", 4.0f), -150.0f);
  EXPECT_FLOAT_EQ(hom::StringToFloat("none", 4.0f), 0.0f);
}

TEST(HOMDataParsers, IconTypeAndIndexedNames) {
  // Icon names are matched without case. Any other name, including an empty one, gives 0.
  EXPECT_EQ(hom::ParseIconType("Biped"), 1);
  EXPECT_EQ(hom::ParseIconType("VIDEO"), 2);
  EXPECT_EQ(hom::ParseIconType("sprite"), 0);
  EXPECT_EQ(hom::ParseIconType(""), 0);
  // The same names with and without an options object.
  for (int pass = 0; pass < 2; ++pass) {
    std::unique_ptr<hom::HOMSysOpt> options;
    if (pass == 1) options = std::make_unique<hom::HOMSysOpt>();
    // The first index gets three digits with no separator, and the second gets an underscore and
    // three digits. An index of -1 is left out, and a wider number such as 1234 is not cut.
    EXPECT_EQ(hom::IndexedName("drip", 1, -1), "drip001");
    EXPECT_EQ(hom::IndexedName("coin", -1, 2), "coin_002");
    EXPECT_EQ(hom::IndexedName("a", 3, 12), "a003_012");
    EXPECT_EQ(hom::IndexedName("a", -1, -1), "a");
    EXPECT_EQ(hom::IndexedName("a", 1234, -1), "a1234");
  }
}

// 'HALL' repeats 'Hall' once case is ignored, so the first record stays. The nameless and
// empty-named entries are never stored, which leaves a count of 1.
TEST_F(DataTableTest, FirstRecordOfAKeyStaysAndLookupsFoldCase) {
  Script("room.lua",
         "Room = {\n"
         "  { Name = 'Hall', File = 'rooms/hall.lua' },\n"
         "  { Name = 'HALL', File = 'rooms/other.lua' },\n"
         "  { File = 'rooms/nameless.lua' },\n"
         "  { Name = '', File = 'rooms/empty.lua' },\n"
         "}\n");
  hom::RoomData rooms;
  EXPECT_EQ(rooms.Count(), 1u);
  const hom::RoomInfo* hall = rooms.Find("hALL");
  ASSERT_NE(hall, nullptr);
  EXPECT_EQ(hall->File, "rooms/hall.lua");
  EXPECT_EQ(rooms.Find(""), nullptr);
  EXPECT_EQ(rooms.Find("cellar"), nullptr);
}

TEST_F(DataTableTest, EveryIntegerKeyUpToTheEntryCountIsTried) {
  // Eight entries in all: keys 1, 2, 4, 5, 6 and three named ones. 5 is not a table and 3
  // is missing; 6 lies beyond the array part but within the count.
  Script("room.lua",
         "Room = { [1] = { Name = 'a' }, [2] = { Name = 'b' }, [4] = { Name = 'c' },\n"
         "  [5] = 'not a table', [6] = { Name = 'd' }, x = { Name = 'x' }, y = 1, z = 2 }\n");
  hom::RoomData rooms;
  EXPECT_EQ(rooms.Count(), 4u);
  for (const char* name : {"a", "b", "c", "d"}) EXPECT_NE(rooms.Find(name), nullptr) << name;
  // 'x' holds a table but sits under a string key, and only integer keys are read.
  EXPECT_EQ(rooms.Find("x"), nullptr);
}

TEST_F(DataTableTest, MissingFileBrokenScriptOrWrongGlobalLeaveTheTableEmpty) {
  {
    // DebugCapture collects whatever is logged while it lives.
    testing_support::DebugCapture log;
    // No script has been written yet at this point.
    hom::RoomData rooms;
    EXPECT_EQ(rooms.Count(), 0u);
    EXPECT_NE(log.text().find("Unable to load Script from infos/room.lua"), std::string::npos);
  }
  // Each fault is told with the file and what is wrong with it.
  struct Case {
    const char* text;
    const char* line;
  };
  // Each script fails differently: a syntax error, a global that is not a table, a missing global,
  // or a runtime error. Each row pairs it with the log text expected as a substring.
  const Case cases[] = {
      {"Room = {", "Unable to load Script from infos/room.lua"},
      {"Room = 'text'", "Data table infos/room.lua: Room is a string, not a table; no records"},
      {"Room = 5", "Data table infos/room.lua: Room is a number, not a table; no records read"},
      {"Rooms = { { Name = 'a' } }", "Data table infos/room.lua defines no table Room"},
      {"error('stop')", "Unable to load Script from infos/room.lua"},
  };
  for (const Case& c : cases) {
    Script("room.lua", c.text);
    testing_support::DebugCapture log;
    hom::RoomData rooms;
    EXPECT_EQ(rooms.Count(), 0u) << c.text;
    EXPECT_NE(log.text().find(c.line), std::string::npos) << c.text << "\n" << log.text();
  }
}

// Room reads its whole file and then closes its script state. MinigameTransitions keeps its state
// open. Both tables are still registered in the shared DataHolderList.
TEST_F(DataTableTest, WholeFileTablesCloseTheirStatePerRecordTablesKeepIt) {
  Script("room.lua", "Room = { { Name = 'a' } }");
  Script("minigame_transition.lua", "MinigameTransitions = { { From = 'a', To = 'b' } }");
  hom::RoomData rooms;
  hom::MinigameTransitionData transitions;
  EXPECT_FALSE(rooms.HasState());
  EXPECT_TRUE(transitions.HasState());
  const auto& listed = script::DataHolderList::Instance().Tables();
  EXPECT_NE(std::find(listed.begin(), listed.end(), &rooms), listed.end());
  EXPECT_NE(std::find(listed.begin(), listed.end(), &transitions), listed.end());
}

TEST_F(DataTableTest, InstanceIsBuiltOnceAndReadsTheFileOnce) {
  // No file at the first call: the table stays empty, and a file written later is not read.
  hom::RoomData& first = hom::RoomData::Instance();
  EXPECT_EQ(first.Count(), 0u);
  Script("room.lua", "Room = { { Name = 'late' } }");
  EXPECT_EQ(&hom::RoomData::Instance(), &first);
  EXPECT_EQ(hom::RoomData::Instance().Find("late"), nullptr);
  // After a reset the next call builds and reads again.
  hom::ResetDataTables();
  EXPECT_NE(hom::RoomData::Instance().Find("late"), nullptr);
}

// Only items.lua is written here. Tables whose files are missing are still named in the listing.
TEST_F(DataTableTest, StartUpListingNamesEveryTableWithItsCount) {
  Script("items.lua", "Items = { { Name = 'a' }, { Name = 'b' } }");
  testing_support::DebugCapture log;
  hom::LogDataTables();
  // The line gives the file path, the global's name and the record count.
  EXPECT_NE(log.text().find("Data table infos/items.lua (Items): 2 records"), std::string::npos);
  for (const char* file :
       {"room.lua", "groups.lua", "combinations.lua", "actions.lua", "journal.lua", "itemlist.lua",
        "help.lua", "story_summary.lua", "minigame_transition.lua", "ambientsfx.lua"}) {
    EXPECT_NE(log.text().find(std::string("Data table infos/") + file), std::string::npos) << file;
  }
}

}  // namespace
