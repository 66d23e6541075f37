/*
 * Checks num::StringSet, which reads a comma-separated definition into one untyped default text
 * plus entries keyed by a bracketed type. An entry's %BASE% marker is replaced by the default when
 * the entry is looked up, not when it is parsed. Get matches types ignoring case, and its flag
 * chooses whether an unknown type falls back to the default or gives an empty string. Parse either
 * adds to the current entries or replaces them. A repeated default or type is ignored with a
 * warning that DebugCapture collects.
 */
#include "core/string_set.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace {

using testing_support::DebugCapture;

TEST(StringSetTest, TypedEntriesDeriveFromTheDefault) {
  // Both orders give the same result, so the default may come after an entry that uses it.
  for (const char* definition : {"img,%BASE%_hi[hover]", "%BASE%_hi[hover],img"}) {
    num::StringSet set(definition);
    EXPECT_EQ(set.Get("hover"), "img_hi") << definition;
    EXPECT_EQ(set.Get("HOVER"), "img_hi") << definition;
    EXPECT_EQ(set.Get("down", true), "img") << definition;
    EXPECT_EQ(set.Get("down", false), "") << definition;
    EXPECT_EQ(set.Get("", true), "img") << definition;
    EXPECT_EQ(set.Get("", false), "") << definition;
  }
}

// The expected value comes from Get(type, true), so an entry that is not read as typed ends up
// returned through the fallback to the default text. The "%BASE%_x[a]" case has no default, so the
// marker becomes nothing and leaves "_x".
TEST(StringSetTest, EntryForms) {
  struct {
    const char* definition;
    const char* type;
    const char* expected;
    const char* defaultText;
  } cases[] = {
      {"base,%BASE%[idle]", "idle", "base", "base"},
      {"base,pre_%BASE%[a]", "a", "pre_base", "base"},
      {"base,%BASE%%BASE%[a]", "a", "base%BASE%", "base"},  // only the first marker
      {"base,plain[a]", "a", "plain", "base"},
      {"base,v[a]tail", "a", "v", "base"},                  // text after ']' is dropped
      {"base,v[a[b]]", "a[b]", "v", "base"},                // first '[' to last ']'
      {"[hover]", "hover", "[hover]", "[hover]"},            // bracket first: default text
      {"v]a[", "a", "v]a[", "v]a["},                         // no pair: default text
      {"v[]", "", "v[]", "v[]"},                             // empty type: default text
      {"%BASE%_x[a]", "a", "_x", ""},                        // no default yet
      {",,base,,", "", "base", "base"},                      // empty entries skipped
      {" base , x[ a ]", " a ", " x", " base "},             // spaces are kept
  };
  for (const auto& c : cases) {
    num::StringSet set(c.definition);
    EXPECT_EQ(set.Get(c.type, true), c.expected) << c.definition;
    // GetDefault shows which entry, if any, was taken as the untyped default.
    EXPECT_EQ(set.GetDefault(), c.defaultText) << c.definition;
  }
}

TEST(StringSetTest, MarkerResolvesWithTheDefaultAtLookup) {
  num::StringSet set("%BASE%.png[img]");
  std::string out = "stale";
  // This overload writes into the caller's string, replacing "stale", and returns that same
  // string.
  EXPECT_EQ(&set.Get(out, "img", false), &out);
  EXPECT_EQ(out, ".png");
  // An entry without brackets becomes the default, and the earlier "%BASE%.png" entry picks it up
  // at the next lookup.
  set.AddEntry("door");
  EXPECT_EQ(set.Get("img"), "door.png");
}

TEST(StringSetTest, DuplicatesKeepTheFirstAndWarn) {
  num::StringSet set;
  DebugCapture cap;
  set.Parse("one,two", false);
  EXPECT_EQ(set.GetDefault(), "one");
  EXPECT_NE(cap.text().find("Warning!! String set already has default 'one', ignoring new "
                            "default 'two' !!"),
            std::string::npos)
      << cap.text();

  cap.clear();
  // "T" and "t" count as one type. Size counts only typed entries, so the existing default "one"
  // is not included.
  set.Parse("a[t],b[T]", false);
  EXPECT_EQ(set.Get("t"), "a");
  EXPECT_EQ(set.Size(), 1u);
  EXPECT_NE(cap.text().find("Warning!! String set already has type for 'b[T]', ignoring!!"),
            std::string::npos)
      << cap.text();
}

// With false, Parse keeps hover and adds down. With true, it drops the old default and every type
// before reading. Parsing "" with true therefore leaves nothing at all.
TEST(StringSetTest, ParseClearsOrAdds) {
  num::StringSet set("img,%BASE%_hi[hover]");
  set.Parse("x[down]", false);
  EXPECT_EQ(set.Get("hover"), "img_hi");
  EXPECT_EQ(set.Get("down"), "x");

  set.Parse("pic,%BASE%_dn[down]", true);
  EXPECT_EQ(set.GetDefault(), "pic");
  EXPECT_EQ(set.Get("down"), "pic_dn");
  EXPECT_EQ(set.Get("hover", false), "");
  EXPECT_EQ(set.Size(), 1u);

  set.Parse("", true);
  EXPECT_EQ(set.Size(), 0u);
  EXPECT_EQ(set.GetDefault(), "");
}

TEST(StringSetTest, EmptyDefinition) {
  num::StringSet set("");
  EXPECT_EQ(set.Size(), 0u);
  EXPECT_EQ(set.Get("any"), "");
  // An empty entry adds neither a default nor a type.
  set.AddEntry("");
  EXPECT_EQ(set.Size(), 0u);
  EXPECT_EQ(set.GetDefault(), "");
}

}  // namespace
