/*
 * Tests for the line-break rules. Rules::Instance() is a process-wide selector that turns a
 * language name into a rule object. Each rule answers CanBreakAt for a boundary in UTF-16 text,
 * where position p is the gap between text[p-1] and text[p]. FindBreak walks back from a candidate
 * gap toward the line start. ExpectBreaks runs a table of BreakCase rows against one rule. The
 * selection test calls Reset first, because the singleton keeps whatever an earlier test chose.
 */
#include "core/lang_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One table row: a label shown on failure, the text, the gap to test (5 in "well-known" is just
// after the hyphen), and the expected answer.
struct BreakCase {
  const char* what;
  std::u16string text;
  int position;
  bool allowed;
};

void ExpectBreaks(const lang::RuleData& rule, const std::vector<BreakCase>& cases) {
  for (const BreakCase& c : cases) {
    // Streaming c.what into the expectation tags each failure with its row label, so one loop can
    // cover many rows.
    EXPECT_EQ(rule.CanBreakAt(c.text, c.position), c.allowed) << c.what;
  }
}

TEST(LangRulesTest, LanguageNameSelectsTheRule) {
  lang::Rules& rules = lang::Rules::Instance();
  // After Reset no rule is chosen, so GetRule is null until SetLanguage runs.
  rules.Reset();
  EXPECT_EQ(rules.GetRule(), nullptr);
  // With no rule chosen, FindBreak returns the candidate unchanged.
  EXPECT_EQ(rules.FindBreak(u"abcdef", 0, 3), 3);  // no rule: breaks stay put

  // Only "japanese" in any letter case selects Kinsoku. Every other name falls back to Latin,
  // including the empty name, a trailing space and a prefix. GetLanguage returns the name exactly
  // as it was given.
  struct {
    const char* name;
    lang::Rules::Kind kind;
  } cases[] = {
      {"japanese", lang::Rules::Kind::kJapanese}, {"JaPaNeSe", lang::Rules::Kind::kJapanese},
      {"english", lang::Rules::Kind::kLatin},     {"", lang::Rules::Kind::kLatin},
      {"japanese ", lang::Rules::Kind::kLatin},   {"japan", lang::Rules::Kind::kLatin},
  };
  for (const auto& c : cases) {
    rules.SetLanguage(c.name);
    EXPECT_EQ(rules.GetKind(), c.kind) << c.name;
    EXPECT_EQ(rules.GetLanguage(), c.name);
    // ASSERT ends the test at once, because the later dynamic_cast would be meaningless without a
    // rule.
    ASSERT_NE(rules.GetRule(), nullptr);
  }
  rules.SetLanguage("japanese");
  // The kind enum alone doesn't prove which class was built, so the concrete rule type is checked
  // as well.
  EXPECT_NE(dynamic_cast<const lang::Rule_KinsokuShori*>(rules.GetRule()), nullptr);
}

// Latin breaks come after a hyphen or en dash but never before one, and on either side of a space.
// Runs of letters or of digits stay whole, but a letter next to a digit may break. Gaps at or
// outside the text ends are always allowed, even negative ones.
TEST(LangRulesTest, LatinRule) {
  lang::Rule_GenericLatin rule;
  ExpectBreaks(rule, {
                         {"after a hyphen", u"well-known", 5, true},
                         {"before a hyphen", u"well-known", 4, false},
                         {"after an en dash", u"a\u2013b", 2, true},
                         {"before an en dash", u"a\u2013b", 1, false},
                         {"hyphen after hyphen", u"a--b", 2, true},
                         {"before a space", u"abc def", 3, true},
                         {"after a space", u"abc def", 4, true},
                         {"inside a word", u"abc def", 1, false},
                         {"between digits", u"12", 1, false},
                         {"letter then digit", u"a1", 1, true},
                         {"digit then letter", u"1a", 1, true},
                         {"accented letters", u"\u00e9\u00e8", 1, false},
                         {"Cyrillic letters", u"\u0434\u0430", 1, false},
                         {"letter then punctuation", u"a,b", 2, true},
                         {"kanji are not Latin letters", u"\u4e00\u4e01", 1, true},
                         {"line start", u"ab", 0, true},
                         {"before the text", u"ab", -3, true},
                         {"end of text", u"ab", 2, true},
                         {"past the end", u"ab", 9, true},
                         {"empty text", u"", 0, true},
                     });
}

// IsBreakDigit accepts only ASCII 0 to 9. IsBreakLetter accepts Latin letters including accented
// ones, Greek and Cyrillic letters. It rejects the multiplication and division signs, the no-break
// space, kana and kanji.
TEST(LangRulesTest, CharacterClassesIgnoreTheLocale) {
  EXPECT_TRUE(lang::IsBreakDigit(u'0'));
  EXPECT_TRUE(lang::IsBreakDigit(u'9'));
  EXPECT_FALSE(lang::IsBreakDigit(u'a'));
  EXPECT_FALSE(lang::IsBreakDigit(0x0660));  // Arabic-Indic digits count as other text
  for (char16_t c : std::u16string(u"azAZ\u00c0\u00ff\u0153\u03b1\u044f")) {
    EXPECT_TRUE(lang::IsBreakLetter(c)) << static_cast<int>(c);
  }
  for (char16_t c : std::u16string(u" -_.,0\u00d7\u00f7\u3042\u4e00\u00a0")) {
    EXPECT_FALSE(lang::IsBreakLetter(c)) << static_cast<int>(c);
  }
}

// Kinsoku forbids a break before closing punctuation or small kana, and after an opening bracket.
// It keeps runs of one script together and glues digits to kanji on both sides. Whether a kanji
// may break before kana depends on the whole following text, not just the next character. Unlike
// Latin, gap 0 is checked too: a full stop at the start refuses it, and so does gap -1.
TEST(LangRulesTest, KinsokuRule) {
  lang::Rule_KinsokuShori rule;
  const std::u16string kanji2 = u"\u65e5\u672c";
  ExpectBreaks(rule, {
                         {"before ideographic comma", u"\u3042\u3001", 1, false},
                         {"before ideographic full stop", u"\u65e5\u3002", 1, false},
                         {"a line never begins with a full stop", u"\u3002\u3042", 0, false},
                         {"before a small tsu", u"\u30a2\u30c3", 1, false},
                         {"before small katakana U+31F5", u"\u65e5\u31f5", 1, false},
                         {"after an opening bracket", u"\u300c\u65e5", 1, false},
                         {"after an opening parenthesis", u"(\u65e5", 1, false},
                         {"before an opening bracket", u"\u3002\u300c", 1, true},
                         {"two kanji", kanji2, 1, false},
                         {"two katakana", u"\u30ab\u30ca", 1, false},
                         {"two hiragana", u"\u3072\u3089", 1, false},
                         {"hiragana then kanji", u"\u3092\u65e5", 1, true},
                         {"kanji then katakana", u"\u65e5\u30ab", 1, true},
                         {"kanji then attached word", u"\u5bdd\u306d\u308b", 1, false},
                         {"kana then attached word", u"\u30ab\u306d\u308b", 1, true},
                         {"kanji then half the word", u"\u5bdd\u306d", 1, true},
                         {"two inseparables", u"\u2026\u2026", 1, false},
                         {"one inseparable", u"\u65e5\u2026", 1, true},
                         {"digit after kanji", u"\u65e51", 1, false},
                         {"digit before kanji", u"1\u65e5", 1, false},
                         {"first position", u"\u65e5", 0, true},
                         {"end of text", kanji2, 2, true},
                         {"empty text", u"", 0, true},
                         {"before the text", u"\u3002", -1, false},
                     });
}

// FindBreak returns the candidate if it is allowed. Otherwise it steps back to the nearest allowed
// gap that lies strictly after lineStart, and keeps the candidate if there is none. Example: "abc
// defgh" with candidate 6 tests 5, which is inside a word, then 4, just after the space, and
// returns 4. For "ab cdefgh" with lineStart 3, gaps 5 and 4 fail and 3 is excluded, so 6 comes
// back. A candidate past the end is clamped to the text size.
TEST(LangRulesTest, FindBreakMovesBackToAnAllowedPosition) {
  lang::Rule_GenericLatin latin;
  lang::Rule_KinsokuShori japanese;
  struct {
    const char* what;
    const lang::RuleData* rule;
    std::u16string text;
    int lineStart;
    int candidate;
    int expected;
  } cases[] = {
      {"allowed at once", &latin, u"abc def", 0, 3, 3},
      {"back to the space", &latin, u"abc defgh", 0, 6, 4},
      {"back to after the hyphen", &latin, u"well-known", 0, 8, 5},
      {"no allowed position keeps the candidate", &latin, u"abcdefgh", 0, 5, 5},
      {"never at or before the line start", &latin, u"ab cdefgh", 3, 6, 6},
      {"candidate at the line start", &latin, u"abc", 2, 2, 2},
      {"candidate before the line start", &latin, u"abc", 2, 1, 1},
      {"candidate past the text is its end", &latin, u"abc", 0, 40, 3},
      {"kanji run moves before it", &japanese, u"\u3092\u65e5\u672c\u8a9e", 0, 3, 1},
      {"full stop stays with its word", &japanese, u"\u3092\u65e5\u3002\u3042", 0, 2, 1},
  };
  for (const auto& c : cases) {
    // The call goes through a RuleData pointer, so each row reaches its own rule's override.
    EXPECT_EQ(c.rule->FindBreak(c.text, c.lineStart, c.candidate), c.expected) << c.what;
  }
}

}  // namespace
