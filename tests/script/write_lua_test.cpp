/*
 * Checks the Lua writer: the exact text of nested tables and fields, the number formats, the
 * escaping of strings, a round trip back through the script readers, and the rule that a writer
 * opens only one file.
 */
#include "script/write_lua.h"

#include <gtest/gtest.h>

#include <string>

#include "script/script_runtime.h"
#include "script/state_holder.h"
#include "script_fixture.h"

namespace {

using WriteLuaTest = script_test::ScriptFixture;

TEST_F(WriteLuaTest, WritesTheLayoutByteForByte) {
  {
    WriteLua w;
    ASSERT_TRUE(w.Open("infos/items.lua"));
    w.BeginTable("Items");
    w.BeginTable("");
    w.WriteString("Name", "door");
    w.WriteVec2("Pos", Vec2(0.5f, 0.25f));
    w.EndTable(true);
    w.BeginTable("");
    w.WriteColor("Color", math::Vec4(1, 1, 1, 1));
    w.EndTable(true);
    // Closing the outermost table with false writes "}" without a comma and ends with a blank
    // line; inner tables close with "}, ". Each level indents three spaces.
    w.EndTable(false);
    w.Close();
  }
  EXPECT_EQ(Read("infos/items.lua"),
            "Items = \n"
            "{ \n"
            "   { \n"
            "      Name = \"door\",\n"
            "      Pos = { 0.500000, 0.250000 },\n"
            "   }, \n"
            "   { \n"
            "      Color = { 1.000000, 1.000000, 1.000000, 1.000000 },\n"
            "   }, \n"
            "}\n"
            "\n");
}

TEST_F(WriteLuaTest, FieldFormats) {
  {
    WriteLua w;
    ASSERT_TRUE(w.Open("infos/f.lua"));
    w.WriteFloat("a", 0.1f);
    // Floats print with six decimals, so 1e-7 comes out as 0.000000.
    w.WriteFloat("b", 1e-7f);
    w.WriteFloat("c", 1024.0f);
    w.WriteFloat("d", -2.0f);
    w.WriteInt("e", -5);
    w.EndTable(true);  // closing more tables than were opened: depth stays 0
    EXPECT_EQ(w.GetDepth(), 0);
    // PrintLine ends its text with a newline; Printf does not.
    w.PrintLine("%d, %d", 1, 2);
    // There is no Close call: leaving the scope must still leave every byte in the file, as the
    // read below checks.
    w.Printf("x");
  }
  EXPECT_EQ(Read("infos/f.lua"),
            "a = 0.100000,\nb = 0.000000,\nc = 1024.000000,\nd = -2.000000,\ne = -5,\n}, \n"
            "1, 2\nx");
}

TEST_F(WriteLuaTest, EscapesQuotesControlCharactersAndBackslashes) {
  struct Case {
    std::string in, out;
  };
  // Backslashes become forward slashes. Quotes, newline, carriage return and tab get escaped.
  // Other control bytes and 0x7f become a backslash and three decimal digits, and bytes from 0x80
  // up pass as they are. For example, NUL followed by '9' gives "\000" then '9': the fixed three
  // digits keep the '9' from joining the escape.
  const Case cases[] = {
      {"plain text", "plain text"},
      {"data\\ui\\x.png", "data/ui/x.png"},
      {"say \"hi\"", "say \\\"hi\\\""},
      {"a\nb\rc\td", "a\\nb\\rc\\td"},
      {std::string("z\0"
                   "9",
                   3),
       "z\\0009"},
      {"\x01"
       "2\x7f",
       "\\0012\\127"},
      {"caf\xc3\xa9", "caf\xc3\xa9"},
  };
  for (const Case& c : cases) EXPECT_EQ(WriteLua::Escape(c.in), c.out) << c.in;
}

TEST_F(WriteLuaTest, WrittenFilesReadBackThroughTheReaders) {
  // sizeof minus one drops only the literal's terminator, so the embedded NUL and the final 'x'
  // are kept.
  const char raw[] = "line1\nline2\t\"q\" \x01 end\0x";
  const std::string tricky(raw, sizeof(raw) - 1);
  const std::string longText(5000, 'w');
  const std::string longKey(1500, 'k');
  // Each é is written from UTF-16 and must read back as its two UTF-8 bytes.
  std::u16string wide(1200, u'\u00e9');
  {
    WriteLua w;
    ASSERT_TRUE(w.Open("infos/round.lua"));
    w.BeginTable("Data");
    w.WriteString("Tricky", tricky);
    w.WriteString("Long", longText);
    w.WriteString(longKey, "v");
    w.WriteWideString("Wide", wide);
    // Written this way because 2147483648 does not fit in int, so -2147483648 cannot be a plain
    // int literal.
    w.WriteInt("Int", -2147483647 - 1);
    w.WriteFloat("Float", 3.25f);
    // Printed with %f, 1e30 has many integer digits, but it must read back to the same float.
    w.WriteFloat("Big", 1e30f);
    w.WriteVec2("Pos", Vec2(-0.5f, 2.0f));
    w.WriteColor("Color", math::Vec4(0.25f, 0.5f, 0.75f, 1.0f));
    w.BeginTable("Sub");
    w.WriteInt("N", 3);
    w.EndTable(true);
    w.EndTable(false);
    w.Close();
  }
  script::StateHolder h;
  h.Load("infos/round.lua");
  ASSERT_TRUE(h.HasState());
  LuaPlus::LuaObject d = h.GetObject("Data");
  EXPECT_EQ(script::ReadString(d, "Tricky", ""), tricky);
  EXPECT_EQ(script::ReadString(d, "Long", ""), longText);
  EXPECT_EQ(script::ReadString(d, longKey, ""), "v");
  std::string wideUtf8;
  for (int i = 0; i < 1200; ++i) wideUtf8 += "\xc3\xa9";
  EXPECT_EQ(script::ReadString(d, "Wide", ""), wideUtf8);
  EXPECT_EQ(script::ReadInt(d, "Int", 0), -2147483647 - 1);
  EXPECT_FLOAT_EQ(script::ReadFloat(d, "Float", 0), 3.25f);
  EXPECT_FLOAT_EQ(script::ReadFloat(d, "Big", 0), 1e30f);
  Vec2 p = script::ReadVec2(d, "Pos", Vec2());
  EXPECT_FLOAT_EQ(p.x, -0.5f);
  EXPECT_FLOAT_EQ(p.y, 2.0f);
  math::Vec4 c = script::ReadColor(d, "Color", math::Vec4());
  EXPECT_FLOAT_EQ(c.x, 0.25f);
  EXPECT_FLOAT_EQ(c.z, 0.75f);
  EXPECT_EQ(script::ReadInt(script::GetField(d, "Sub"), "N", 0), 3);
}

TEST_F(WriteLuaTest, AWriterOpensOnce) {
  WriteLua w;
  ASSERT_TRUE(w.Open("infos/once.lua"));
  w.WriteInt("a", 1);
  w.Close();
  // Both calls come after Close and write nothing, as the file's text shows.
  w.WriteInt("b", 2);
  w.BeginTable("T");
  EXPECT_FALSE(w.Open("infos/once.lua"));
  EXPECT_EQ(Count(MSG_WARNING, "WriteLua file already open: unable to open at infos/once.lua"), 1);
  EXPECT_EQ(Read("infos/once.lua"), "a = 1,\n");

  WriteLua bad;
  // A failed Open still counts as the writer's one open, so the second Open is refused too.
  EXPECT_FALSE(bad.Open("nofolder/x.lua"));
  EXPECT_EQ(Count(MSG_WARNING, "Unable to open WriteLua file at nofolder/x.lua"), 1);
  bad.WriteInt("a", 1);
  EXPECT_FALSE(bad.Open("infos/second.lua"));
}

}  // namespace
