// The directory listing.
#include "core/directory.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <filesystem>
#include <string>

#include "support/archive_builder.h"
#include "support/temp_dir.h"

using testing_support::ScopedWorkingFolder;
using testing_support::TempDir;

namespace {

// Sets the file's last-write time to a calendar time in UTC.
void SetWriteTimeUtc(const std::string& path, int year, int month, int day, int hour, int minute) {
  // timegm reads the fields as UTC, so the stamp does not depend on the machine's zone. utimes
  // then sets both the access and the modification time to it.
  struct tm t = {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  time_t secs = timegm(&t);
  struct timeval times[2] = {{secs, 0}, {secs, 0}};
  ASSERT_EQ(utimes(path.c_str(), times), 0);
}

}  // namespace

// Scan matches a wildcard pattern against the working folder and ignores case in the extension
// ("*.ttf" finds "Serif.TTF"). Each entry keeps the pattern's folder prefix, while the title drops
// both the folder and the extension. Plain files carry the archive flag and not the directory
// flag.
TEST(DirectoryListTest, ScanListsMatchesWithFolderPrefixAndTitles) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("fonts"));
  dir.Write("fonts/sans.ttf", "s");
  dir.Write("fonts/Serif.TTF", "s");
  dir.Write("fonts/readme.txt", "r");
  ScopedWorkingFolder work(dir.path());

  DirectoryList list;
  list.Scan("fonts/*.ttf");
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetEntry(0), "fonts/sans.ttf");
  EXPECT_EQ(list.GetEntry(1), "fonts/Serif.TTF");
  EXPECT_EQ(list.GetEntryTitle(0), "sans");
  EXPECT_EQ(list.GetEntryTitle(1), "Serif");
  EXPECT_EQ(list.GetEntryRecord(0)->flags & DIR_FLAG_DIRECTORY, 0u);
  EXPECT_NE(list.GetEntryRecord(0)->flags & DIR_FLAG_ARCHIVE, 0u);

  // The backslash pattern finds the same files. The prefix keeps the separator as written, and
  // this second scan adds to the list instead of replacing it.
  list.Scan("fonts\\*.ttf");
  ASSERT_EQ(list.GetCount(), 4) << "a second scan appends";
  EXPECT_EQ(list.GetEntry(2), "fonts\\sans.ttf");

  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
}

TEST(DirectoryListTest, PatternWithoutFolderHasNoPrefix) {
  TempDir dir;
  dir.Write("one.lua", "1");
  ScopedWorkingFolder work(dir.path());
  DirectoryList list;
  list.Scan("*.lua");
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetEntry(0), "one.lua");
}

// An absolute pattern works without changing folder, and "*.BIN" still matches "a.bin".
TEST(DirectoryListTest, AbsolutePatternKeepsItsFolder) {
  TempDir dir;
  dir.Write("a.bin", "1");
  DirectoryList list;
  list.Scan(dir.path() + "/*.BIN");
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetEntry(0), dir.path() + "/a.bin");
  EXPECT_EQ(list.GetEntryTitle(0), "a");
}

// Neither a pattern with no match nor a missing folder adds anything or fails.
TEST(DirectoryListTest, NothingMatchesOrFolderMissing) {
  TempDir dir;
  DirectoryList list;
  list.Scan(dir.path() + "/*.none");
  list.Scan(dir.path() + "/missing/*.*");
  EXPECT_EQ(list.GetCount(), 0);
}

// The time text is day:month:year-hourminute, with day, month, hour and minute space-padded to two
// characters, for 15 characters in all. The expected text is the UTC time set above.
TEST(DirectoryListTest, TimeTextOfALastWrite) {
  TempDir dir;
  std::string f = dir.Write("dated.txt", "x");
  SetWriteTimeUtc(f, 2011, 3, 5, 9, 4);
  DirectoryList list;
  list.Scan(dir.path() + "/dated.txt");
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_EQ(list.GetEntryRecord(0)->time, " 5: 3:2011- 9 4");
  EXPECT_EQ(list.GetEntryRecord(0)->time.size(), 15u);

  SetWriteTimeUtc(f, 1999, 12, 31, 23, 59);
  list.Clear();
  list.Scan(dir.path() + "/dated.txt");
  EXPECT_EQ(list.GetEntryRecord(0)->time, "31:12:1999-2359");
}

// "*" also lists "." and "..", each flagged only as a directory, ahead of the files, which come in
// name order here.
TEST(DirectoryListTest, DirectoriesAndDotEntriesAreListed) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("sub"));
  dir.Write("file", "f");
  DirectoryList list;
  list.Scan(dir.path() + "/*");
  ASSERT_EQ(list.GetCount(), 4);
  EXPECT_EQ(list.GetEntry(0), dir.path() + "/.");
  EXPECT_EQ(list.GetEntry(1), dir.path() + "/..");
  EXPECT_EQ(list.GetEntry(2), dir.path() + "/file");
  EXPECT_EQ(list.GetEntry(3), dir.path() + "/sub");
  EXPECT_EQ(list.GetEntryRecord(3)->flags, DIR_FLAG_DIRECTORY);
  EXPECT_EQ(list.GetEntryRecord(0)->flags, DIR_FLAG_DIRECTORY);
  EXPECT_EQ(list.GetEntryTitle(2), "file") << "no extension: the file name itself";
}

// The title ends at the last dot only when that dot follows the last separator. So the dot in
// folder "a.b" is ignored and "two.dots.txt" keeps "two.dots". Indexes outside 0..count-1 give
// empty text and a null record.
TEST(DirectoryListTest, TitlesAndBadIndexes) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("a.b"));
  dir.Write("a.b/noext", "x");
  dir.Write("a.b/two.dots.txt", "x");
  DirectoryList list;
  list.Scan(dir.File("a.b/*"));
  // ".", "..", "noext", "two.dots.txt"
  ASSERT_EQ(list.GetCount(), 4);
  EXPECT_EQ(list.GetEntryTitle(2), "noext") << "the last dot lies before the separator";
  EXPECT_EQ(list.GetEntryTitle(3), "two.dots");
  EXPECT_EQ(list.GetEntry(-1), "");
  EXPECT_EQ(list.GetEntry(4), "");
  EXPECT_EQ(list.GetEntryTitle(-1), "");
  EXPECT_EQ(list.GetEntryTitle(4), "");
  EXPECT_EQ(list.GetEntryRecord(4), nullptr);
}

// A leading dot gives the hidden flag and mode 0444 the read-only flag. Both files still carry the
// archive flag.
TEST(DirectoryListTest, HiddenAndReadOnlyFlags) {
  TempDir dir;
  std::string hidden = dir.Write(".hidden", "h");
  std::string ro = dir.Write("locked.txt", "l");
  ASSERT_EQ(chmod(ro.c_str(), 0444), 0);
  DirectoryList list;
  list.Scan(dir.path() + "/.hidden");
  list.Scan(dir.path() + "/locked.txt");
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(list.GetEntryRecord(0)->flags, DIR_FLAG_HIDDEN | DIR_FLAG_ARCHIVE);
  EXPECT_EQ(list.GetEntryRecord(1)->flags, DIR_FLAG_READONLY | DIR_FLAG_ARCHIVE);
}

namespace {
// Static counters record each destructor run. Deleting a Derived through a Base pointer bumps both
// counters only when the delete dispatches through the virtual destructor.
struct Base {
  virtual ~Base() { ++destroyed; }
  static int destroyed;
};
int Base::destroyed = 0;
struct Derived : Base {
  ~Derived() override { ++derivedDestroyed; }
  static int derivedDestroyed;
};
int Derived::derivedDestroyed = 0;
}  // namespace

// SafeDelete destroys the object and sets the caller's pointer to null. Calling it again on that
// null pointer changes no counter.
TEST(SafeDeleteTest, DeletesThroughTheVirtualDestructorAndClears) {
  // The counters are the test's own; earlier runs of it (repeats) have counted already.
  Base::destroyed = 0;
  Derived::derivedDestroyed = 0;
  Base* p = new Derived();
  SafeDelete(p);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(Base::destroyed, 1);
  EXPECT_EQ(Derived::derivedDestroyed, 1);
  SafeDelete(p);  // none: nothing happens
  EXPECT_EQ(Base::destroyed, 1);
}
