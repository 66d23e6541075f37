// The localisation table: file format, stop conditions, hostile files and
// %PARAM% filling.
#include "core/str_man.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/archive.h"
#include "core/file_system.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

using testing_support::ArchiveBuilder;
using testing_support::CountOccurrences;
using testing_support::DebugCapture;
using testing_support::LE32;
using testing_support::LocBuilder;
using testing_support::ScopedWorkingFolder;
using testing_support::TempDir;

namespace {

// The line names the file.
const char* const kDamaged =
    "Error in reading Loc file localization/test.bin: cut short or damaged after ";

// Each test starts with no mounted archives, a fresh temporary folder holding an empty
// localization folder as the working folder, and an empty table; TearDown repeats the clearing
// because StrMan::Instance and FileSystem::Instance are process-wide and would otherwise carry
// records or mounts into the next test.
class StrManTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Unmounting first stops an archive mounted by an earlier test from answering localization
    // paths before the disk file is read.
    vfs::FileSystem::Instance().UnmountAll();
    std::filesystem::create_directories(dir_.File("localization"));
    // Relative paths such as localization/test.bin resolve inside dir_ only while this object
    // lives.
    work_ = std::make_unique<ScopedWorkingFolder>(dir_.path());
    table().Clear();
  }
  void TearDown() override {
    table().Clear();
    vfs::FileSystem::Instance().UnmountAll();
    // The working folder is restored only after the archives are unmounted, the reverse of the
    // order SetUp used.
    work_.reset();
  }
  lang::StrMan& table() { return lang::StrMan::Instance(); }

  // Writes the file as localization/test.bin and loads it, capturing the log.
  bool LoadBytes(const std::string& bytes) {
    // The same path is overwritten on every call, so one test can load several byte strings in
    // turn.
    dir_.Write("localization/test.bin", bytes);
    DebugCapture cap;
    // log_ receives only the text logged during this Load, replacing what the previous call
    // captured.
    bool ok = table().Load("localization/test.bin");
    log_ = cap.text();
    return ok;
  }

  // dir_ is declared before work_, so it is built before work_ needs its path and destroyed after
  // it.
  TempDir dir_;
  std::unique_ptr<ScopedWorkingFolder> work_;
  std::string log_;
};

// Keys match whatever the case of their letters, through both the narrow and the wide lookup. A
// missing or empty key gives an empty string, not an error. The text keeps a character outside the
// 16-bit range, stored as two UTF-16 units.
TEST_F(StrManTest, LoadsRecordsAndLooksKeysUpIgnoringCase) {
  LocBuilder b;
  b.Add(u"ok", u"Fine").Add(u"menu_play", u"Spielen \u00e4\u00f6\u00fc \U0001F600");
  ASSERT_TRUE(LoadBytes(b.Build()));
  EXPECT_EQ(log_, "");
  EXPECT_EQ(table().Size(), 2u);
  EXPECT_EQ(table().GetString("ok"), u"Fine");
  EXPECT_EQ(table().GetString("OK"), u"Fine");
  EXPECT_EQ(table().GetString("menu_play"), u"Spielen \u00e4\u00f6\u00fc \U0001F600");
  EXPECT_EQ(table().GetStringW(u"MENU_PLAY"), u"Spielen \u00e4\u00f6\u00fc \U0001F600");
  EXPECT_EQ(table().GetString("missing"), u"");
  EXPECT_EQ(table().GetString(""), u"");
  EXPECT_EQ(table().GetStringW(u""), u"");
  EXPECT_TRUE(table().Contains("Menu_Play"));
}

// The UTF-16 key is stored as UTF-8, so the lookup spells the accented letter as its two UTF-8
// bytes.
TEST_F(StrManTest, NonAsciiKeysBecomeUtf8) {
  LocBuilder b;
  b.Add(u"cl\u00e9", u"key");
  ASSERT_TRUE(LoadBytes(b.Build()));
  EXPECT_EQ(table().GetString("cl\xc3\xa9"), u"key");
}

// Only the lower-case file exists on disk; Load still succeeds, but it logs the case mismatch.
TEST_F(StrManTest, UpperCasePathFindsLowerCaseFile) {
  LocBuilder b;
  b.Add(u"k", u"v");
  dir_.Write("localization/english.bin", b.Build());
  DebugCapture cap;
  EXPECT_TRUE(table().Load("Localization/English.bin"));
  EXPECT_EQ(table().GetString("k"), u"v");
  EXPECT_NE(cap.text().find("Case sensitivity error!"), std::string::npos);
}

// The file exists only inside the mounted archive, so a successful load shows that Load reads
// through the file system rather than straight from disk.
TEST_F(StrManTest, LoadsFromTheArchive) {
  LocBuilder loc;
  loc.Add(u"title", u"From the archive");
  ArchiveBuilder arc;
  arc.Add("localization/english.bin", loc.Build(), true);
  dir_.Write("cuca.arc", arc.Build());
  ASSERT_NE(vfs::FileSystem::Instance().MountArchive(dir_.File("cuca.arc")), nullptr);
  EXPECT_TRUE(table().Load("localization/english.bin"));
  EXPECT_EQ(table().GetString("title"), u"From the archive");
}

TEST_F(StrManTest, MagicOnlyIsAnEmptyTable) {
  // Four bytes holding only the accepted magic value give a table with no records, no error and no
  // log.
  EXPECT_TRUE(LoadBytes(LE32(0x6C6F6362)));
  EXPECT_EQ(table().Size(), 0u);
  EXPECT_EQ(log_, "");
}

// A good file is loaded first, so the size checks afterwards can only pass if a failed Load
// empties the table.
TEST_F(StrManTest, MissingFileOrWrongMagicIsRefused) {
  LocBuilder b;
  b.Add(u"k", u"v");
  ASSERT_TRUE(LoadBytes(b.Build()));
  ASSERT_EQ(table().Size(), 1u);

  DebugCapture cap;
  EXPECT_FALSE(table().Load("localization/klingon.bin"));
  EXPECT_NE(cap.text().find("Unable to load Language file localization/klingon.bin!  [MSG_ERROR]"),
            std::string::npos)
      << cap.text();
  EXPECT_EQ(table().Size(), 0u) << "the table is cleared first";

  // The three refused inputs are an empty file, three bytes (too short for the four-byte magic),
  // and a well-formed file whose magic is one above the accepted value. Each one is loaded over a
  // freshly loaded good file.
  for (const std::string& bytes : {std::string(), std::string("bco"), b.Build(0x6C6F6363)}) {
    ASSERT_TRUE(LoadBytes(b.Build()));
    EXPECT_FALSE(LoadBytes(bytes));
    EXPECT_NE(log_.find("Unable to load Language file localization/test.bin!"), std::string::npos);
    EXPECT_EQ(table().Size(), 0u);
  }
}

// 1023 UTF-16 units is the longest key accepted. A 1024-unit key stops reading with one
// damaged-file line, yet Load returns true: records before it stay and records after it are lost.
TEST_F(StrManTest, KeyLengthLimit) {
  LocBuilder ok;
  ok.Add(std::u16string(1023, u'k'), u"long key").Add(u"after", u"yes");
  ASSERT_TRUE(LoadBytes(ok.Build()));
  EXPECT_EQ(log_, "");
  EXPECT_EQ(table().GetString("after"), u"yes");
  EXPECT_EQ(table().GetString(std::string(1023, 'k')), u"long key");

  LocBuilder bad;
  bad.Add(u"before", u"kept").Add(std::u16string(1024, u'k'), u"too long").Add(u"after", u"no");
  EXPECT_TRUE(LoadBytes(bad.Build()));
  EXPECT_EQ(CountOccurrences(log_, kDamaged), 1u) << log_;
  EXPECT_EQ(table().GetString("before"), u"kept");
  EXPECT_EQ(table().GetString("after"), u"");
}

// Text has the same 1023-unit limit. Because the too-long record is the only one here, the table
// ends up empty even though Load reports success.
TEST_F(StrManTest, TextLengthLimit) {
  LocBuilder ok;
  ok.Add(u"k", std::u16string(1023, u't'));
  ASSERT_TRUE(LoadBytes(ok.Build()));
  EXPECT_EQ(table().GetString("k").size(), 1023u);

  LocBuilder bad;
  bad.Add(u"k", std::u16string(1024, u't'));
  EXPECT_TRUE(LoadBytes(bad.Build()));
  EXPECT_EQ(CountOccurrences(log_, kDamaged), 1u);
  EXPECT_EQ(table().Size(), 0u);
}

// Keys are compared ignoring case, so "OK" is a duplicate of "ok"; the later record is dropped and
// the first text stays.
TEST_F(StrManTest, FirstRecordOfAKeyWins) {
  LocBuilder b;
  b.Add(u"ok", u"first").Add(u"OK", u"second");
  ASSERT_TRUE(LoadBytes(b.Build()));
  EXPECT_EQ(table().Size(), 1u);
  EXPECT_EQ(table().GetString("Ok"), u"first");
}

TEST_F(StrManTest, TextStopsAtAZeroUnit) {
  LocBuilder b;
  // The record declares five units, but the stored text ends at the zero unit, leaving "ab".
  b.Add(u"k", std::u16string(u"ab\0cd", 5));
  ASSERT_TRUE(LoadBytes(b.Build()));
  EXPECT_EQ(table().GetString("k"), u"ab");
}

// A record with an empty key or empty text is dropped without a log line, and reading carries on
// to the records after it.
TEST_F(StrManTest, EmptyKeyOrTextIsSkipped) {
  LocBuilder b;
  b.Add(u"", u"no key").Add(u"no_text", u"").Add(u"k", u"v");
  ASSERT_TRUE(LoadBytes(b.Build()));
  EXPECT_EQ(log_, "");
  EXPECT_EQ(table().Size(), 1u);
  EXPECT_FALSE(table().Contains("no_text"));
}

// Lengths count UTF-16 units, so LE32(1) is followed by the two bytes "k\0". A key length that is
// the file's last four bytes ends reading quietly, even when it is huge. Any other cut-short or
// oversized field logs one damaged-file line. For example, LE32(3) promises six text bytes where
// only four ("abcd") remain. In every case the good record is kept.
TEST_F(StrManTest, StopConditions) {
  struct Case {
    const char* what;
    std::string tail;  // bytes after one good record
    // Whether the tail must produce exactly one damaged-file line, or none.
    bool logged;
  };
  const Case cases[] = {
      {"a key length that ends the data exactly", LE32(5), false},
      {"a huge key length that ends the data exactly", LE32(0xFFFFFFFFu), false},
      {"one to three bytes left", "\x01\x02\x03", true},
      {"one byte left", "\x01", true},
      {"huge key length", LE32(0xFFFFFFFFu) + "xx", true},
      {"key longer than the data", LE32(10) + "ab", true},
      {"no text length", LE32(1) + std::string("k\0", 2), true},
      {"part of a text length", LE32(1) + std::string("k\0\x01\x00", 4), true},
      {"text length that ends the data", LE32(1) + std::string("k\0", 2) + LE32(1), true},
      {"huge text length", LE32(1) + std::string("k\0", 2) + LE32(0x80000000u) + "abcd", true},
      {"text longer than the data", LE32(1) + std::string("k\0", 2) + LE32(3) + "abcd", true},
      {"odd byte after a text",
       LE32(1) + std::string("k\0", 2) + LE32(1) + std::string("v\0", 2) + "z", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LocBuilder b;
    // AddRaw appends the tail bytes unchanged after the good record.
    b.Add(u"good", u"kept").AddRaw(c.tail);
    EXPECT_TRUE(LoadBytes(b.Build()));
    EXPECT_EQ(CountOccurrences(log_, kDamaged), c.logged ? 1u : 0u) << log_;
    EXPECT_EQ(table().GetString("good"), u"kept");
  }
}

// Markers are filled from the first parameter onward, each replacing the first remaining %PARAM%.
// Surplus parameters are ignored and missing ones leave markers in place. An empty parameter ends
// the filling, so {"", "10"} fills nothing. With {"%PARAM%!", "a", "b"}: the first pass gives
// "Found %PARAM%! of %PARAM%", "a" then gives "Found a! of %PARAM%", and "b" gives "Found a! of
// b". Parameters are UTF-8, and the key lookup ignores case.
TEST_F(StrManTest, GetStringWithParamsFillsMarkersInTurn) {
  LocBuilder b;
  b.Add(u"found", u"Found %PARAM% of %PARAM%").Add(u"plain", u"No markers");
  ASSERT_TRUE(LoadBytes(b.Build()));
  EXPECT_EQ(lang::GetStringWithParams("found", {"3", "10"}), u"Found 3 of 10");
  EXPECT_EQ(lang::GetStringWithParams("found", 2, "3", "10"), u"Found 3 of 10");
  EXPECT_EQ(lang::GetStringWithParams("found", {"3", ""}), u"Found 3 of %PARAM%");
  EXPECT_EQ(lang::GetStringWithParams("found", {"", "10"}), u"Found %PARAM% of %PARAM%");
  EXPECT_EQ(lang::GetStringWithParams("found", {"3"}), u"Found 3 of %PARAM%");
  EXPECT_EQ(lang::GetStringWithParams("found", {"1", "2", "3"}), u"Found 1 of 2");
  EXPECT_EQ(lang::GetStringWithParams("FOUND", {"\xc3\xa9"}), u"Found \u00e9 of %PARAM%");
  // Each search starts at the beginning: a parameter holding the marker takes the next one.
  EXPECT_EQ(lang::GetStringWithParams("found", {"%PARAM%!", "a", "b"}), u"Found a! of b");
  EXPECT_EQ(lang::GetStringWithParams("plain", {"x"}), u"No markers");
}

// For an unknown key the result is the key text itself, and it is not filled even when it contains
// the marker.
TEST_F(StrManTest, GetStringWithParamsOfAMissingKeyIsTheKey) {
  EXPECT_EQ(lang::GetStringWithParams("menu_missing", {"1", "2"}), u"menu_missing");
  EXPECT_EQ(lang::GetStringWithParams("menu_%PARAM%", 1, "x"), u"menu_%PARAM%");
}

}  // namespace
