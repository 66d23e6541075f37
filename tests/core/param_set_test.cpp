// Parameter strings.
#include "core/param_set.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>

#include "core/keyed_list.h"

using num::ParamSet;

// Each bracketed number can be read as a float or an int; with the default rounding mode the int
// reading of 1.5 comes out as 1, and the whole number 3 reads back as 3.0.
TEST(ParamSetTest, NumbersInBothForms) {
  ParamSet p("Speed[1.5],Count[3]");
  EXPECT_FLOAT_EQ(p.GetFloat("Speed", 0), 1.5f);
  EXPECT_EQ(p.GetInt("Speed", 0), 1);
  EXPECT_EQ(p.GetInt("Count", 0), 3);
  EXPECT_FLOAT_EQ(p.GetFloat("Count", 0), 3.0f);
}

// A bare name is a flag, but a name with a value is not, so GetFlag returns its default. Empty
// brackets still count as a flag, and a missing name returns the given default, here true.
TEST(ParamSetTest, FlagsAndValues) {
  ParamSet p("Loop,Other[1]");
  EXPECT_TRUE(p.GetFlag("Loop", false));
  EXPECT_FALSE(p.GetFlag("Other", false));
  EXPECT_EQ(p.GetInt("Other", 0), 1);
  EXPECT_TRUE(p.GetFlag("Missing", true));
  ParamSet q("Loop[1]");
  EXPECT_FALSE(q.GetFlag("Loop", false));
  EXPECT_EQ(q.GetInt("Loop", 0), 1);
  ParamSet e("Empty[]");
  EXPECT_TRUE(e.GetFlag("Empty", false));
}

// Lookup ignores case, so a name stored as SPEED is found as speed.
TEST(ParamSetTest, NamesIgnoreCase) {
  ParamSet p("SPEED[2]");
  EXPECT_EQ(p.GetInt("speed", 0), 2);
}

// Inside quotes, the comma, colon and bar lose their separator role and spaces are kept. Only the
// quoted span is kept, so ab'cd'ef stores just cd.
TEST(ParamSetTest, QuotedTextKeepsSeparators) {
  ParamSet p("Title['a,b'],Other['x:y|z'],Spaces[' two words ']");
  EXPECT_EQ(p.GetString("Title", "def"), "a,b");
  EXPECT_EQ(p.GetString("Other", ""), "x:y|z");
  EXPECT_EQ(p.GetString("Spaces", ""), " two words ");
  ParamSet q("T[ab'cd'ef]");
  EXPECT_EQ(q.GetString("T", ""), "cd");
}

// A parenthesised pair is stored as TYPE_PAIR, which GetFloat does not return, so the default 7
// comes back. FindTyped gives the pair's x and y. Spaces around the numbers are accepted, and
// FindTyped matches pos case-insensitively.
TEST(ParamSetTest, PairsAreStoredButNotReturned) {
  ParamSet p("Pos[(1,2)],Bad[(1,2,3)]");
  EXPECT_FLOAT_EQ(p.GetFloat("Pos", 7.f), 7.f);
  const ParamSet::ParamSetData* pos = p.FindTyped("Pos", ParamSet::TYPE_PAIR);
  ASSERT_NE(pos, nullptr);
  EXPECT_FLOAT_EQ(pos->x, 1.f);
  EXPECT_FLOAT_EQ(pos->y, 2.f);
  EXPECT_EQ(p.Values().Find("Bad"), nullptr) << "three pieces store nothing at all";
  ParamSet q("Pos[( 10.5 , -20 )]");
  const ParamSet::ParamSetData* pq = q.FindTyped("pos", ParamSet::TYPE_PAIR);
  ASSERT_NE(pq, nullptr);
  EXPECT_FLOAT_EQ(pq->x, 10.5f);
  EXPECT_FLOAT_EQ(pq->y, -20.f);
}

// With duplicate names the first entry stays. A later A['x'] of another type is not stored either,
// so GetString on A falls back to its default.
TEST(ParamSetTest, FirstOccurrenceWins) {
  ParamSet p("A[1],A[2]");
  EXPECT_EQ(p.GetInt("A", 0), 1);
  ParamSet q("A[1],A['x']");
  EXPECT_EQ(q.GetInt("A", 0), 1);
  EXPECT_EQ(q.GetString("A", "default"), "default");
}

TEST(ParamSetTest, NumberEdgeCases) {
  ParamSet p("Value[.5],Neg[-0.5],Word[abc],Exp[1e3],Lead[  42x]");
  // A '.' in the first position does not make the text a float, so .5 reads as the integer 0, and
  // the float reading is 0 too. Text with no digits also stores 0 rather than leaving the default
  // 9.
  EXPECT_EQ(p.GetInt("Value", 9), 0);
  EXPECT_FLOAT_EQ(p.GetFloat("Value", 9), 0.f);
  EXPECT_FLOAT_EQ(p.GetFloat("Neg", 0), -0.5f);
  // -0.5 is a float, and the default truncating mode turns it into 0.
  EXPECT_EQ(p.GetInt("Neg", 9), 0);
  EXPECT_EQ(p.GetInt("Word", 9), 0);
  EXPECT_EQ(p.GetInt("Exp", 0), 1) << "no '.' after the start: read as an integer";
  // Leading spaces are skipped and reading stops at the first non-digit, so "  42x" gives 42.
  EXPECT_EQ(p.GetInt("Lead", 0), 42);
  // Out-of-range floats saturate when read as int: 1e300 gives INT_MAX (2147483647) and -1e300
  // gives INT_MIN.
  ParamSet big("Huge[1.0e300],Tiny[-1.0e300]");
  EXPECT_EQ(big.GetInt("Huge", 0), 2147483647);
  EXPECT_EQ(big.GetInt("Tiny", 0), -2147483647 - 1);
}

TEST(ParamSetTest, EmptyTextAndEmptyNames) {
  ParamSet p("");
  EXPECT_EQ(p.Values().Size(), 0u);
  // Comma, colon and bar all split tokens. The blank tokens between them add nothing, so only one
  // entry results.
  p.Parse(", : | ,[3]");
  EXPECT_EQ(p.Values().Size(), 1u) << "[3] is a name (a '[' first counts as absent)";
  EXPECT_TRUE(p.GetFlag("[3]", false));
}

// The space before '[' becomes part of the name, so only "Speed " with its trailing space finds
// the value.
TEST(ParamSetTest, NamesAndValuesAreNotTrimmedInsideAToken) {
  ParamSet p("Speed [2]");
  EXPECT_EQ(p.GetInt("Speed", -1), -1);
  EXPECT_EQ(p.GetInt("Speed ", -1), 2);
}

TEST(ParamSetTest, RoundingModes) {
  ParamSet t("", ParamSet::ROUND_TRUNCATE);
  ParamSet h("", ParamSet::ROUND_HALF_UP);
  ParamSet c("", ParamSet::ROUND_CEIL);
  EXPECT_EQ(t.ToInt(2.7f), 2);
  EXPECT_EQ(t.ToInt(-2.7f), -2);
  EXPECT_EQ(h.ToInt(2.5f), 3);
  EXPECT_EQ(h.ToInt(-2.5f), -2);
  EXPECT_EQ(h.ToInt(2.4f), 2);
  EXPECT_EQ(c.ToInt(2.1f), 3);
  EXPECT_EQ(c.ToInt(-2.1f), -2);
  ParamSet ph("V[1.5]", ParamSet::ROUND_HALF_UP);
  EXPECT_EQ(ph.GetInt("V", 0), 2);
}

// Without replace, a setter leaves an existing entry alone, so the second SetInt keeps 4. With
// replace, SetFloat on "N" overwrites the int entry "n" because names ignore case, and GetInt then
// truncates 6.75 to 6.
TEST(ParamSetTest, SettersAndReplace) {
  ParamSet p;
  p.SetInt("n", 4, false);
  EXPECT_FLOAT_EQ(p.GetFloat("n", 0), 4.f);
  p.SetInt("n", 5, false);
  EXPECT_EQ(p.GetInt("n", 0), 4);
  p.SetFloat("N", 6.75f, true);
  EXPECT_EQ(p.GetInt("n", 0), 6);
  EXPECT_FLOAT_EQ(p.GetFloat("n", 0), 6.75f);
  p.SetString("n", "text", true);  // another type: nothing changes
  EXPECT_EQ(p.GetString("n", "d"), "d");
  // SetFlag on a name that already holds a number leaves it as a number, so it still does not read
  // as a flag.
  p.SetFlag("n");
  EXPECT_FALSE(p.GetFlag("n", false));
  p.SetFlag("f");
  p.SetInt("f", 1, true);
  EXPECT_TRUE(p.GetFlag("f", false)) << "a flag is never replaced";
  p.SetString("s", "one", false);
  p.SetString("s", "two", true);
  EXPECT_EQ(p.GetString("s", ""), "two");
  p.SetPair("p", 1, 2, false);
  p.SetPair("p", 3, 4, true);
  EXPECT_FLOAT_EQ(p.FindTyped("p", ParamSet::TYPE_PAIR)->x, 3.f);

  // "S" matches the existing string entry "s" regardless of case, which is why AddValue refuses it
  // and does not take ownership.
  auto rec = std::make_unique<ParamSet::ParamSetData>();
  EXPECT_FALSE(p.AddValue("S", std::move(rec)));
  EXPECT_NE(rec, nullptr);  // refused: still the caller's
}

TEST(ParamSetTest, ParseWithClear) {
  ParamSet p("A[1]");
  // Parse without clear adds to what is there. A new A would lose to the held one, because the
  // first entry wins.
  p.Parse("B[2]");
  EXPECT_EQ(p.GetInt("A", 0), 1);
  // With clear set, the old entries go first, so A takes the new value 3 and B is gone.
  p.Parse("A[3]", true);
  EXPECT_EQ(p.GetInt("A", 0), 3);
  EXPECT_EQ(p.GetInt("B", 0), 0);
}

// The process locale must not change how numbers read.
TEST(ParamSetTest, NumbersIgnoreTheProcessLocale) {
  // These are common names for locales whose decimal separator is a comma. The first one that
  // setlocale accepts stays active.
  const char* names[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                         "ru_RU.UTF-8", "de_DE",      "fr_FR"};
  const char* found = nullptr;
  for (const char* n : names) {
    if (std::setlocale(LC_ALL, n)) {
      found = n;
      break;
    }
  }
  if (!found) GTEST_SKIP() << "no locale with a decimal comma is installed";
  // Records whether atof now misreads "1.5" as 1, which proves the locale took effect. It is
  // checked only after the locale is restored.
  const bool commaLocale = std::atof("1.5") == 1.0;
  // Both ParamSet parsing and ParseIntList run while the comma locale is active.
  ParamSet p("Speed[1.5],Pos[(0.25,-3.75)],Count[12]");
  util::IntList ints;
  util::ParseIntList(ints, "1.234,-7");
  // The C locale comes back before any expectation runs, so a failure below cannot leave later
  // tests in the comma locale.
  std::setlocale(LC_ALL, "C");
  EXPECT_TRUE(commaLocale) << found << " should read \"1.5\" as 1 with atof";
  EXPECT_FLOAT_EQ(p.GetFloat("Speed", 0), 1.5f);
  EXPECT_FLOAT_EQ(p.FindTyped("Pos", ParamSet::TYPE_PAIR)->x, 0.25f);
  EXPECT_FLOAT_EQ(p.FindTyped("Pos", ParamSet::TYPE_PAIR)->y, -3.75f);
  EXPECT_EQ(p.GetInt("Count", 0), 12);
  EXPECT_EQ(ints, (util::IntList{1, -7}));
}

// ReadFloat skips leading spaces, accepts a sign, a leading '.' and an exponent, and stops at the
// first character it cannot use. Empty or wordy text gives 0, and "1,5" stops at the comma, giving
// 1.
TEST(ParamSetTest, ReadFloatReadsLikeAtofInTheCLocale) {
  EXPECT_DOUBLE_EQ(ParamSet::ReadFloat("  -2.5e2xyz"), -250.0);
  EXPECT_DOUBLE_EQ(ParamSet::ReadFloat("abc"), 0.0);
  EXPECT_DOUBLE_EQ(ParamSet::ReadFloat("+.75"), 0.75);
  EXPECT_DOUBLE_EQ(ParamSet::ReadFloat(""), 0.0);
  EXPECT_DOUBLE_EQ(ParamSet::ReadFloat("1,5"), 1.0);
}
