/*
 * Checks the util string helpers against fixed inputs and literal expected outputs. The areas
 * covered are integer and clock texts with digit grouping, and tokenizing with trimming and
 * bracket pairs that keep separators inside. Also covered are head[inner] splitting, integer range
 * lists, ASCII-only case changes and space/tab trimming, path pieces with either slash, and
 * UTF-8/UTF-16 conversion, whose output is cut to fit a fixed buffer.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/string_util.h"

using Strings = std::vector<std::string>;

TEST(StringUtilTest, NumberAndClockTexts) {
  struct Case {
    int32_t value;
    bool grouped;
    const char* text;
  } cases[] = {
      {-5, false, "-5"},        {0, true, "0"},           {1234567, true, "1,234,567"},
      {1000, true, "1,000"},    {123, true, "123"},       {-1234, true, "-1,234"},
      {-2147483647 - 1, true, "-2,147,483,648"},
  };
  for (const Case& c : cases) EXPECT_EQ(util::IntToString(c.value, c.grouped), c.text) << c.value;
  // Groups are counted from the right: with size 2, 1234567 becomes 1.23.45.67. A zero separator
  // or a zero group size turns grouping off.
  EXPECT_EQ(util::IntToGroupedString(1234567, '.', 2), "1.23.45.67");
  EXPECT_EQ(util::IntToGroupedString(1234567, 0, 3), "1234567");
  EXPECT_EQ(util::IntToGroupedString(1234567, ',', 0), "1234567");
  // 3725 seconds is 1 hour (3600) plus 2 minutes (120) plus 5 seconds, and minutes and seconds are
  // always shown with two digits.
  EXPECT_EQ(util::SecondsToClockText(3725), "1:02:05");
  EXPECT_EQ(util::SecondsToClockText(59), "0:00:59");
}

TEST(StringUtilTest, Tokenize) {
  // Empty tokens between repeated separators are dropped.
  EXPECT_EQ(util::Tokenize(",,a,,b,", ","), (Strings{"a", "b"}));
  EXPECT_EQ(util::Tokenize("a [b c] d", " ", true, "[]"), (Strings{"a", "[b c]", "d"}));
  // A bracket that opens in a later token does not glue the separators before it.
  EXPECT_EQ(util::Tokenize("x [y z]", " ", true, "[]"), (Strings{"x", "[y z]"}));
  EXPECT_EQ(util::Tokenize("tint[0.5 1] scale[2]", " ", true, "[]"),
            (Strings{"tint[0.5 1]", "scale[2]"}));
  EXPECT_EQ(util::Tokenize(" a , b ", ",", true), (Strings{"a", "b"}));
  EXPECT_EQ(util::Tokenize(" a , b ", ",", false), (Strings{" a ", " b "}));
  // With trimming on, tokens that trim to nothing are dropped, so " , " gives no tokens.
  EXPECT_EQ(util::Tokenize(" , ", ",", true), Strings{});
  EXPECT_EQ(util::Tokenize("", ","), Strings{});
  // Second pair tried only when the first's opening is not in the token.
  EXPECT_EQ(util::Tokenize("f(a b) c", " ", true, "[]()"), (Strings{"f(a b)", "c"}));
}

// The head is everything before the first '[' and the inner part runs to the last ']', so "a[b]c]"
// gives inner "b]c". A '[' at the very start, or no '[' before a ']', leaves the whole text as
// head and the inner part empty.
TEST(StringUtilTest, SplitEnclosed) {
  struct Case {
    const char* text;
    const char* head;
    const char* inner;
  } cases[] = {
      {"tint[0.5]", "tint", "0.5"},
      {"[0.5]", "[0.5]", ""},
      {"a]b[c", "a]b[c", ""},
      {"name", "name", ""},
      {"a[b]c]", "a", "b]c"},
  };
  for (const Case& c : cases) {
    std::string head, inner;
    util::SplitEnclosed(c.text, '[', ']', head, inner);
    EXPECT_EQ(head, c.head) << c.text;
    EXPECT_EQ(inner, c.inner) << c.text;
  }
}

TEST(StringUtilTest, ParseIntRanges) {
  using Ranges = std::vector<std::pair<int32_t, int32_t>>;
  // Comma, space and semicolon all separate items. A single number n becomes the range {n, n}.
  EXPECT_EQ(util::ParseIntRanges("1, 3-5;8"), (Ranges{{1, 1}, {3, 5}, {8, 8}}));
  // A range written high to low is stored low to high.
  EXPECT_EQ(util::ParseIntRanges("7-2"), (Ranges{{2, 7}}));
  // A leading '-' is read as a sign, not as a range separator.
  EXPECT_EQ(util::ParseIntRanges("-4"), (Ranges{{-4, -4}}));
  EXPECT_EQ(util::ParseIntRanges("1-2-3"), Ranges{});
  EXPECT_EQ(util::ParseIntRanges("5-|x"), (Ranges{{0, 0}}));
  // A number too large for int32 is clamped to 2147483647.
  EXPECT_EQ(util::ParseIntRanges("99999999999"), (Ranges{{2147483647, 2147483647}}));
}

TEST(StringUtilTest, CaseAndWhiteSpace) {
  // Only ASCII letters change case; the UTF-8 bytes of accented letters and ASCII signs such as
  // '{' are left as they are.
  EXPECT_EQ(util::ToLower("AbC-\xC3\x89"), "abc-\xC3\x89");
  EXPECT_EQ(util::ToUpper("aBc-z{\xC3\xA9"), "ABC-Z{\xC3\xA9");  // ASCII letters only
  EXPECT_EQ(util::TrimLeft(" \t a b "), "a b ");
  EXPECT_EQ(util::TrimRight(" a b \t"), " a b");
  EXPECT_EQ(util::TrimLeft(" \t"), "");
  EXPECT_EQ(util::TrimRight(""), "");
  EXPECT_EQ(util::TrimLeft("\na"), "\na");  // only space and tab are white
  EXPECT_TRUE(util::EqualsNoCase("Door", "dOOR"));
  EXPECT_FALSE(util::EqualsNoCase("Door", "Doors"));
  EXPECT_FALSE(util::EqualsNoCase("\xC3\x89", "\xC3\xA9"));  // ASCII letters only
}

TEST(StringUtilTest, PathPieces) {
  // Both '/' and '\\' count as folder separators.
  EXPECT_EQ(util::GetFileName("a/b\\c.png"), "c.png");
  EXPECT_EQ(util::GetFileName("c.png"), "c.png");
  EXPECT_EQ(util::GetFileFolder("a/b/c.png"), "a/b");
  // A bare file name has the folder "./".
  EXPECT_EQ(util::GetFileFolder("c.png"), "./");
  EXPECT_EQ(util::GetFileBaseName("ui/shop.ui"), "shop");
  EXPECT_EQ(util::GetFileBaseName("a.b/c"), "c");
  // The extension is lower-cased and cut to three characters, so "OGGX" gives "ogg".
  EXPECT_EQ(util::GetLowerExtension("Music.OGGX"), "ogg");
  EXPECT_EQ(util::GetLowerExtension("noext"), "");
  // The result is lower-cased, and a path with no dot gives an empty string rather than the path.
  EXPECT_EQ(util::GetPathNoExtension("Save.Dat"), "save");
  EXPECT_EQ(util::GetPathNoExtension("save"), "");
  // Only the last folder is kept, joined with '/'. With no folder, "./" is used, which yields the
  // double slash.
  EXPECT_EQ(util::GetFolderFileName("data\\ui\\shop.ui"), "ui/shop.ui");
  EXPECT_EQ(util::GetFolderFileName("shop.ui"), ".//shop.ui");
  // Without the flag, only the last extension is removed.
  EXPECT_EQ(util::GetPathFileName("c:\\x\\file.tar.gz", false), "file.tar");
  EXPECT_EQ(util::GetPathFileName("c:\\x\\file.tar.gz", true), "file.tar.gz");
}

TEST(StringUtilTest, ConversionsAreBounded) {
  EXPECT_EQ(util::Utf8ToWide(""), u"");
  EXPECT_EQ(util::Utf8ToWide("h\xC3\xA9llo \xF0\x9F\x98\x80"), u"h\u00e9llo \U0001F600");
  EXPECT_EQ(util::WideToUtf8(u"h\u00e9llo \U0001F600"), "h\xC3\xA9llo \xF0\x9F\x98\x80");
  // Up to 1020 units the text converts whole; 1030 units come back as 1014 bytes.
  EXPECT_EQ(util::WideToUtf8(std::u16string(1020, u'x')).size(), 1020u);
  EXPECT_EQ(util::WideToUtf8(std::u16string(1030, u'x')).size(), 1014u);
  // Outside text never grows past the conversion buffer.
  EXPECT_EQ(util::Utf8ToWide(std::string(5000, 'y')).size(), 1023u);
  // Each 'é' takes two UTF-8 bytes, so 1000 of them would need 2000 bytes. The result is cut to at
  // most 1023 bytes, and an even length shows no character was split.
  std::string wide = util::WideToUtf8(std::u16string(1000, u'\u00e9'));
  EXPECT_LE(wide.size(), 1023u);
  EXPECT_EQ(wide.size() % 2, 0u);  // cut at a whole character
  // Malformed UTF-8 becomes replacement characters, never a crash.
  EXPECT_EQ(util::Utf8ToWide("a\xC3"), u"a\uFFFD");
}
