/*
 * Checks the data-table readers built on Lua scripts. ItemTable shows the intended use of
 * StateDataAbstract: LoadTable runs ReadRecord for each entry of a named global table, and
 * ReadRecord turns the entry into an Item and stores it under its name with AddRecord. Other tests
 * cover StateHolder's lookups of globals and table fields, with and without a loaded state. The
 * rest cover ScriptConstants, which reads named numbers from infos/constants.lua when it is built.
 */
#include "script/state_data.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "script/script_constants.h"
#include "script/state_holder.h"
#include "script_fixture.h"

namespace {

struct Item {
  std::string name;
  int32_t value = 0;
  Vec2 pos;
};

// Adds itself to the shared table list while alive and takes itself off on destruction, so the
// list never keeps a destroyed table.
class ItemTable : public script::StateDataAbstract<Item> {
 public:
  ItemTable() { script::DataHolderList::Instance().Add(this); }
  ~ItemTable() override { script::DataHolderList::Instance().Remove(this); }

  // A missing or ill-typed field gets the default: "" for the name, -1 for the value, (0, 0) for
  // the position.
  void ReadRecord(const LuaPlus::LuaObject& entry) override {
    auto item = std::make_unique<Item>();
    item->name = script::ReadString(entry, "Name", "");
    item->value = script::ReadInt(entry, "Value", -1);
    item->pos = script::ReadVec2(entry, "Pos", Vec2(0, 0));
    // The name is the key; the test below shows that lookups ignore case and the first record of a
    // key is kept.
    AddRecord(item->name, std::move(item));
  }
};

using StateDataTest = script_test::ScriptFixture;

TEST_F(StateDataTest, LoadTableReadsTheTableEntriesAndKeepsTheFirstOfAKey) {
  Write("infos/items.lua", R"(Items = {
    { Name = "a", Value = 1 },
    5,
    { Name = "Door", Value = 2, Pos = {0.5, 0.25} },
    { Name = "DOOR", Value = 3 },
    { Value = 4 },
    "text",
    { Name = "b", Value = "x" },
  })");
  ItemTable table;
  EXPECT_TRUE(table.LoadTable("infos/items.lua", "Items"));
  // Seven entries give three records, "a", "Door" and "b". The number and the string are not
  // tables, "DOOR" loses to the earlier "Door", and the entry without a name adds nothing.
  EXPECT_EQ(table.Records().Size(), 3u);
  ASSERT_NE(table.Find("A"), nullptr);
  ASSERT_NE(table.Find("door"), nullptr);
  EXPECT_EQ(table.Find("door")->value, 2);
  EXPECT_FLOAT_EQ(table.Find("door")->pos.y, 0.25f);
  ASSERT_NE(table.Find("b"), nullptr);
  // Value is the string "x", not a number, so ReadInt gives the default -1.
  EXPECT_EQ(table.Find("b")->value, -1);
  EXPECT_EQ(table.Find("c"), nullptr);
  // The constructor appended this table last to the shared list.
  EXPECT_EQ(script::DataHolderList::Instance().Tables().back(), &table);
}

TEST_F(StateDataTest, LoadTableFailsWithoutRecords) {
  Write("infos/nokeys.lua", "Items = { { Value = 1 }, { Name = '' } }");
  Write("infos/notable.lua", "Items = 5");
  Write("infos/broken.lua", "Items = {");
  struct Case {
    const char* file;
    const char* table;
  };
  // In order: entries without usable names, a global that is not a table, a table name that is
  // absent, a syntax error, and a missing file.
  for (const Case& c : {Case{"infos/nokeys.lua", "Items"}, Case{"infos/notable.lua", "Items"},
                        Case{"infos/nokeys.lua", "Other"}, Case{"infos/broken.lua", "Items"},
                        Case{"infos/absent.lua", "Items"}}) {
    SCOPED_TRACE(std::string(c.file) + " " + c.table);
    ItemTable table;
    EXPECT_FALSE(table.LoadTable(c.file, c.table));
    EXPECT_EQ(table.Records().Size(), 0u);
  }
  // Only the last two fail to load; the others load but yield no record.
  EXPECT_EQ(Count(MSG_ERROR, "Unable to load Script from infos/broken.lua!"), 1);
  EXPECT_EQ(Count(MSG_ERROR, "Unable to load Script from infos/absent.lua!"), 1);
}

TEST_F(StateDataTest, HolderLooksUpPlainGlobalNamesOnly) {
  Write("infos/config.lua",
        "Items = { Name = 'x' } Config = { Width = 800, Full = 1, Title = 'T' }");
  script::StateHolder holder;
  holder.Load("infos/config.lua");
  ASSERT_TRUE(holder.HasState());
  EXPECT_TRUE(holder.GetObject("Items").IsTable());
  // The dotted string is taken as one global name, not a path into Items.
  EXPECT_TRUE(holder.GetObject("Items.Name").IsNil());
  EXPECT_EQ(holder.GetTableInt("Config", "Width", 0), 800);
  EXPECT_TRUE(holder.GetTableBool("Config", "Full", false));
  EXPECT_EQ(holder.GetTableString("Config", "Title", ""), "T");
  EXPECT_EQ(holder.GetTableInt("Missing", "Width", 7), 7);
  // With a state loaded, even the absent table "Missing" gives its default without a warning.
  EXPECT_TRUE(Texts(MSG_WARNING).empty());

  // Loading again replaces the state; closing keeps nothing.
  holder.Load("infos/config.lua");
  EXPECT_TRUE(holder.HasState());
  holder.CloseState();
  EXPECT_FALSE(holder.HasState());
}

TEST_F(StateDataTest, HolderWithoutStateWarnsAndGivesDefaults) {
  script::StateHolder holder;
  holder.Load("infos/nofile.lua");
  EXPECT_FALSE(holder.HasState());
  EXPECT_EQ(Count(MSG_ERROR, "Unable to load Script from infos/nofile.lua!"), 1);
  EXPECT_EQ(holder.GetTableInt("Config", "Width", 640), 640);
  EXPECT_EQ(holder.GetTableString("Config", "Title", "d"), "d");
  // Without a state, GetObject gives an empty object, not a nil one.
  EXPECT_TRUE(holder.GetObject("Config").IsEmpty());
  // One warning for each of the three lookups above.
  EXPECT_EQ(Count(MSG_WARNING, "Unable to find Object Config : Invalid script file"), 3);
}

TEST_F(StateDataTest, RecordsOutliveTheClosedState) {
  Write("infos/items.lua", "Items = { { Name = 'a', Value = 9 } }");
  ItemTable table;
  ASSERT_TRUE(table.LoadTable("infos/items.lua", "Items"));
  // The Items are held by the table, not by the Lua state, so they stay after CloseState.
  table.CloseState();
  ASSERT_NE(table.Find("a"), nullptr);
  EXPECT_EQ(table.Find("a")->value, 9);
}

using ScriptConstantsTest = script_test::ScriptFixture;

TEST_F(ScriptConstantsTest, ReadsNamedConstantsOnce) {
  Write("infos/constants.lua", R"(Constants = {
    { Name = "HINT_TIME", Data = 12 },
    { Name = "TEXT", Data = "x" },
    { Name = "NODATA" },
    { Name = "Dup", Data = 1 },
    { Name = "DUP", Data = 2 },
    { Data = 5 },
    7,
    { Name = "SCALE", Data = 0.75 },
  })");
  // The constructor reads the file and closes its state. Five constants remain: "DUP" loses to the
  // earlier "Dup", and the nameless entry and the bare 7 are skipped.
  script::ScriptConstants constants;
  EXPECT_FALSE(constants.HasState());
  EXPECT_EQ(constants.Size(), 5u);
  EXPECT_FLOAT_EQ(constants.Get("hint_time", -1), 12.0f);
  // A named entry whose Data is not a number, or is missing, is stored as 0 rather than falling
  // back to the default.
  EXPECT_FLOAT_EQ(constants.Get("TEXT", -1), 0.0f);
  EXPECT_FLOAT_EQ(constants.Get("NODATA", -1), 0.0f);
  EXPECT_FLOAT_EQ(constants.Get("dup", -1), 1.0f);
  EXPECT_FLOAT_EQ(constants.Get("SCALE", -1), 0.75f);
  EXPECT_FLOAT_EQ(constants.Get("ABSENT", -1), -1.0f);

  // The one object reads the same file on first use.
  EXPECT_FLOAT_EQ(script::ScriptConstants::Lookup("Hint_Time", 3), 12.0f);
}

TEST_F(ScriptConstantsTest, WithoutTheFileEveryLookupGivesItsDefault) {
  script::ScriptConstants constants;
  EXPECT_EQ(constants.Size(), 0u);
  EXPECT_FLOAT_EQ(constants.Get("HINT_TIME", 4.5f), 4.5f);
  EXPECT_EQ(Count(MSG_ERROR, "Unable to load Script from infos/constants.lua!"), 1);

  // A Constants global that is not a table yields no constants.
  Write("infos/constants.lua", "Constants = 5");
  script::ScriptConstants notTable;
  EXPECT_EQ(notTable.Size(), 0u);
}

}  // namespace
