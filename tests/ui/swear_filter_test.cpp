/*
 * Checks the singleton swear-word filter: matching with `?` wildcards and A-Z-only case folding,
 * applying entries in list order, `FindWord`, and reading entries from a Lua script. Every test
 * shares `SwearFilter::Instance()`, so each one first replaces the whole entry list, either
 * through `FilterWith` or the file fixture's constructor. The file tests run inside a fresh
 * temporary working folder that holds a `scripts` directory. They capture debug output so a failed
 * load can be recognised by its message.
 */
#include "ui/swear_filter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace {

using testing_support::DebugCapture;
using testing_support::ScopedWorkingFolder;
using testing_support::TempDir;
using Entry = SwearFilter::Entry;

// Setting the entries replaces the previous case's list, so no case sees another's words. `out`
// starts as "stale" so that a `FilterW` that leaves its output untouched fails every case; no
// expected value equals "stale".
std::u16string FilterWith(const std::vector<Entry>& entries, const std::u16string& text) {
  SwearFilter::Instance().SetEntries(entries);
  std::u16string out = u"stale";
  SwearFilter::Instance().FilterW(text, out);
  return out;
}

TEST(SwearFilterTest, FiltersWithOneEntry) {
  struct Case {
    const char* what;
    std::vector<std::u16string> words;
    std::u16string replacement;
    std::u16string text;
    std::u16string expected;
  };
  // A replacement can join its neighbours into a new match. For word "ab" with "a", "aabb" becomes
  // "aab" and then "aa". With an empty replacement, "dadadarnrnrn!" loses "darn" three times:
  // "dadarnrn!", then "darn!", then "!".
  const Case cases[] = {
      {"every occurrence, any case", {u"darn"}, u"-", u"Darn it, DARN!", u"- it, -!"},
      {"? matches any one character", {u"d?rn"}, u"-", u"darn dern d\u00e9rn", u"- - -"},
      {"? still needs a character", {u"dar?"}, u"-", u"dar", u"dar"},
      {"all words of an entry", {u"heck", u"drat"}, u"#", u"heck and DRAT", u"# and #"},
      {"empty text", {u"darn"}, u"-", u"", u""},
      {"no listed word", {u"darn"}, u"-", u"hello there", u"hello there"},
      {"word longer than text", {u"darnit"}, u"-", u"darn", u"darn"},
      {"empty word is skipped", {u"", u"x"}, u"-", u"abc", u"abc"},
      {"empty replacement removes", {u"darn"}, u"", u"a darn b", u"a  b"},
      // A replacement that its own word matches must not be matched again.
      {"replacement holds the word", {u"darn"}, u"darn!!", u"darn darn", u"darn!! darn!!"},
      {"replacement is the word in capitals", {u"darn"}, u"DARN", u"darn", u"DARN"},
      {"replacement grows the run", {u"aa"}, u"aaa", u"aaaa", u"aaaaaa"},
      {"lone ? word", {u"?"}, u"??", u"ab", u"????"},
      // Each replacement starts the search again: what it makes with its neighbours goes too.
      {"match made by a replacement", {u"ab"}, u"a", u"aabb", u"aa"},
      {"word hidden inside itself", {u"ab"}, u"", u"aabb", u""},
      {"nested deeper", {u"darn"}, u"", u"dadadarnrnrn!", u"!"},
      // Only A-Z fold, as in the C locale: bytes above 0x7F keep their case.
      {"Latin-1 capitals do not fold", {u"\u00e4rger"}, u"-", u"\u00c4RGER!", u"\u00c4RGER!"},
      {"Latin-1 same case matches", {u"\u00e4rger"}, u"-", u"\u00e4RGER!", u"-!"},
      {"thorn does not fold", {u"\u00fe"}, u"-", u"\u00de", u"\u00de"},
      {"multiplication and division signs do not fold", {u"\u00f7"}, u"-", u"\u00d7", u"\u00d7"},
      // Beyond Latin-1 only the low byte counts.
      {"low byte of U+0161 is a", {u"a"}, u"-", u"\u0161", u"-"},
      {"low byte of U+0141 is A", {u"a"}, u"-", u"\u0141", u"-"},
  };
  for (const Case& c : cases) {
    // Each case becomes a single entry holding all of its words. `c.what` names the failing case
    // in the output.
    EXPECT_EQ(c.expected, FilterWith({Entry{c.words, c.replacement}}, c.text)) << c.what;
  }
}

TEST(SwearFilterTest, EntriesApplyInListOrder) {
  const Entry heck{{u"heck"}, u"darn"};
  const Entry darn{{u"darn"}, u"-"};
  // The later entry catches what the earlier one's replacement made, not the other way.
  EXPECT_EQ(u"- -", FilterWith({heck, darn}, u"heck darn"));
  // Reversed, the `darn` entry runs first and turns "heck darn" into "heck -". Then `heck` turns
  // "heck" into "darn", which nothing catches afterwards.
  EXPECT_EQ(u"darn -", FilterWith({darn, heck}, u"heck darn"));
  // An empty list leaves the text as it was.
  EXPECT_EQ(u"anything", FilterWith({}, u"anything"));
}

// Returns the index of the first case-insensitive match, or the text's length when there is none.
// This holds for a word longer than the text (4 for "darn") and for empty text (0).
TEST(SwearFilterTest, FindWordGivesFirstMatchOrEnd) {
  EXPECT_EQ(2u, SwearFilter::FindWord(u"a darn darn", u"DARN"));
  EXPECT_EQ(0u, SwearFilter::FindWord(u"darn", u"????"));
  EXPECT_EQ(4u, SwearFilter::FindWord(u"darn", u"?????"));
  EXPECT_EQ(5u, SwearFilter::FindWord(u"hello", u"x"));
  EXPECT_EQ(0u, SwearFilter::FindWord(u"", u"x"));
}

// `dir_` is declared before `cwd_`, so the folder exists before the working folder moves into it.
// Entries are cleared because `Load` appends. The destructor unmounts everything so no mounted
// file state reaches the next test.
class SwearFilterFileTest : public ::testing::Test {
 protected:
  SwearFilterFileTest() : cwd_(dir_.path()) {
    std::filesystem::create_directories(dir_.File("scripts"));
    SwearFilter::Instance().SetEntries({});
  }
  ~SwearFilterFileTest() override { vfs::FileSystem::Instance().UnmountAll(); }

  TempDir dir_;
  ScopedWorkingFolder cwd_;
  DebugCapture log_;
};

// Of the five items in the script, 'not a table' gives no entry. A `From` without `To` gets "-",
// the number 7 becomes an empty word, and `{ To = 'nothing' }` gives an entry with no words.
TEST_F(SwearFilterFileTest, ReadsEntriesAndAppendsOnSecondLoad) {
  dir_.Write("scripts/swear.lua",
             "Swear = {\n"
             "  { From = 'blorf', To = '****' },\n"
             "  'not a table',\n"
             "  { From = { 'snarg', 7, 'zib?it' } },\n"
             "  { To = 'nothing' },\n"
             "  { From = '\xC3\xA4rger', To = 'grr' },\n"
             "}\n");
  SwearFilter& filter = SwearFilter::Instance();
  ASSERT_TRUE(filter.Load("scripts/swear.lua"));
  const std::vector<Entry>& entries = filter.GetEntries();
  ASSERT_EQ(4u, entries.size());
  EXPECT_EQ(std::vector<std::u16string>{u"blorf"}, entries[0].words);
  EXPECT_EQ(u"****", entries[0].replacement);
  EXPECT_EQ((std::vector<std::u16string>{u"snarg", u"", u"zib?it"}), entries[1].words);
  EXPECT_EQ(u"-", entries[1].replacement);
  EXPECT_TRUE(entries[2].words.empty());
  EXPECT_EQ(u"nothing", entries[2].replacement);

  std::string out;
  // "Blorf" and "SNARG" match regardless of case, and "zibbit" matches "zib?it". The first
  // non-ASCII word matches its entry exactly. The second differs in a byte above 0x7F, which does
  // not fold, so it stays. "nothing" stays because its entry has no words.
  filter.Filter("Blorf! SNARG zibbit \xC3\xA4RGER \xC3\x84RGER nothing", out);
  EXPECT_EQ("****! - - grr \xC3\x84RGER nothing", out);

  ASSERT_TRUE(filter.Load("scripts/swear.lua"));
  // The same four entries are appended again, giving 4 + 4.
  EXPECT_EQ(8u, filter.GetEntries().size());
}

TEST_F(SwearFilterFileTest, FilesThatGiveNoEntries) {
  struct Case {
    const char* what;
    const char* file;
    const char* text;  // nullptr: no file at all
    bool loads;
  };
  const Case cases[] = {
      {"missing file", "scripts/missing.lua", nullptr, false},
      {"broken file", "scripts/broken.lua", "Swear = {", false},
      {"empty list", "scripts/empty.lua", "Swear = {}", true},
      {"no Swear table", "scripts/other.lua", "Other = { { From = 'a' } }", true},
      {"Swear not a table", "scripts/string.lua", "Swear = 'darn'", true},
  };
  SwearFilter& filter = SwearFilter::Instance();
  for (const Case& c : cases) {
    // The missing-file case writes nothing.
    if (c.text) dir_.Write(c.file, c.text);
    // Cleared so the check below sees only this `Load`'s output.
    log_.clear();
    EXPECT_EQ(c.loads, filter.Load(c.file)) << c.what;
    EXPECT_TRUE(filter.GetEntries().empty()) << c.what;
    const bool logged =
        log_.text().find(std::string("Unable to load swear words ") + c.file) != std::string::npos;
    EXPECT_EQ(!c.loads, logged) << c.what << ": " << log_.text();
    std::u16string out;
    filter.FilterW(u"a darn text", out);
    EXPECT_EQ(u"a darn text", out) << c.what;
  }
}

// The failed second load leaves the first file's entry in place, with its default replacement "-".
TEST_F(SwearFilterFileTest, FailedLoadKeepsEarlierEntries) {
  dir_.Write("scripts/swear.lua", "Swear = { { From = 'darn' } }");
  SwearFilter& filter = SwearFilter::Instance();
  ASSERT_TRUE(filter.Load("scripts/swear.lua"));
  EXPECT_FALSE(filter.Load("scripts/missing.lua"));
  std::string out;
  filter.Filter("darn", out);
  EXPECT_EQ("-", out);
}

TEST_F(SwearFilterFileTest, DemoWordListLoads) {
  // The demo game's data folder, beside tests/.
  const std::filesystem::path data =
      std::filesystem::path(VANTOR_TEST_DATA).parent_path().parent_path() / "data";
  ScopedWorkingFolder demo(data.string());
  SwearFilter& filter = SwearFilter::Instance();
  ASSERT_TRUE(filter.Load("scripts/swear.lua"));
  EXPECT_FALSE(filter.GetEntries().empty());
  std::string out;
  filter.Filter("Blorf", out);
  // Only checks that something changed; the list's actual replacements are not pinned here.
  EXPECT_NE("Blorf", out);
}

}  // namespace
