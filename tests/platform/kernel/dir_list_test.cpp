// The Linux folder-listing layer shaped like find-first / find-next.
#include "platform/kernel/dir_list.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

using platform::WildcardMatch;
using testing_support::TempDir;

namespace {

// Collects every name a pattern yields, in the order returned. FindFirstFileA already fills d with
// the first match, so the do-while records it before each FindNextFileA call refills d, and stops
// when that call returns false. A pattern with no match gives an invalid handle and an empty list
// without a FindClose call; otherwise FindClose must report success.
std::vector<std::string> List(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA d;
  FindHandle h = FindFirstFileA(pattern.c_str(), &d);
  if (h == INVALID_FIND_HANDLE) return names;
  do {
    names.push_back(d.cFileName);
  } while (FindNextFileA(h, &d));
  EXPECT_TRUE(FindClose(h));
  return names;
}

}  // namespace

// A star matches any run of characters, including none, and a question mark matches exactly one
// character. The whole name must be used up, so *.ttf fails on sans.ttfx because the x is left
// over, and *a*b*c fails when the name goes on past its last c.
TEST(WildcardTest, StarAndQuestionMark) {
  EXPECT_TRUE(WildcardMatch("*", "anything"));
  EXPECT_TRUE(WildcardMatch("*", ""));
  EXPECT_TRUE(WildcardMatch("*.ttf", "sans.ttf"));
  EXPECT_FALSE(WildcardMatch("*.ttf", "sans.ttfx"));
  EXPECT_FALSE(WildcardMatch("*.ttf", "sans.tt"));
  EXPECT_TRUE(WildcardMatch("a?c", "abc"));
  EXPECT_FALSE(WildcardMatch("a?c", "ac"));
  EXPECT_TRUE(WildcardMatch("*a*b*c*", "xxaxxbxxcxx"));
  EXPECT_FALSE(WildcardMatch("*a*b*c", "xxaxxbxxcxxd"));
  EXPECT_TRUE(WildcardMatch("level??.lua", "level07.lua"));
  EXPECT_TRUE(WildcardMatch("exact.txt", "exact.txt"));
  EXPECT_FALSE(WildcardMatch("exact.txt", "exact.txt2"));
}

// Only ASCII letters compare without case, so *.TTF matches sans.ttf. The multi-byte names in the
// last check differ in bytes that are not ASCII letters, so they must not match.
TEST(WildcardTest, IgnoresAsciiCase) {
  EXPECT_TRUE(WildcardMatch("*.TTF", "sans.ttf"));
  EXPECT_TRUE(WildcardMatch("Fonts?.Ttf", "FONTS1.ttf"));
  EXPECT_FALSE(WildcardMatch("\xc3\xa9*", "\xc3\x89x")) << "only ASCII letters fold";
}

// A trailing .* also matches a name with no dot, so readme.* takes readme but not readme2. A
// trailing *. takes only names without an extension.
TEST(WildcardTest, WindowsDotRules) {
  EXPECT_TRUE(WildcardMatch("*.*", "readme"));
  EXPECT_TRUE(WildcardMatch("*.*", "a.b"));
  EXPECT_TRUE(WildcardMatch("*.*", "."));
  EXPECT_TRUE(WildcardMatch("*.*", ".."));
  EXPECT_TRUE(WildcardMatch("readme.*", "readme"));
  EXPECT_TRUE(WildcardMatch("readme.*", "README.TXT"));
  EXPECT_FALSE(WildcardMatch("readme.*", "readme2"));
  EXPECT_TRUE(WildcardMatch("*.", "noext"));
  EXPECT_FALSE(WildcardMatch("*.", "has.ext"));
  EXPECT_TRUE(WildcardMatch("..", ".."));
  EXPECT_FALSE(WildcardMatch("..", "x"));
}

// Matches come back sorted without regard to case, which puts c.txt before C2.txt because the dot
// sorts below the digit 2. The pattern *.* also lists the . and .. entries, and NOEXT finds noext
// but returns the name as stored on disk.
TEST(FindFileTest, SortedCaseInsensitiveMatches) {
  TempDir dir;
  for (const char* n : {"b.TXT", "A.txt", "c.txt", "C2.txt", "skip.bin", "noext"}) {
    dir.Write(n, "x");
  }
  EXPECT_EQ(List(dir.path() + "/*.txt"),
            (std::vector<std::string>{"A.txt", "b.TXT", "c.txt", "C2.txt"}));
  EXPECT_EQ(List(dir.path() + "\\*.TXT").size(), 4u) << "a backslash separates too";
  EXPECT_EQ(List(dir.path() + "/*.*"),
            (std::vector<std::string>{".", "..", "A.txt", "b.TXT", "c.txt", "C2.txt", "noext",
                                      "skip.bin"}));
  EXPECT_EQ(List(dir.path() + "/NOEXT"), std::vector<std::string>{"noext"});
}

// A pattern with no match, a missing folder, a bare trailing separator and a null pattern each
// give INVALID_FIND_HANDLE, and the next and close calls refuse that handle.
TEST(FindFileTest, NothingOrMissingFolderGivesInvalidHandle) {
  TempDir dir;
  WIN32_FIND_DATAA d;
  EXPECT_EQ(FindFirstFileA((dir.path() + "/*.none").c_str(), &d), INVALID_FIND_HANDLE);
  EXPECT_EQ(FindFirstFileA((dir.path() + "/missing/*").c_str(), &d), INVALID_FIND_HANDLE);
  EXPECT_EQ(FindFirstFileA((dir.path() + "/").c_str(), &d), INVALID_FIND_HANDLE);
  EXPECT_EQ(FindFirstFileA(nullptr, &d), INVALID_FIND_HANDLE);
  EXPECT_FALSE(FindNextFileA(INVALID_FIND_HANDLE, &d));
  EXPECT_FALSE(FindClose(INVALID_FIND_HANDLE));
}

// A regular file reports ARCHIVE and a folder reports DIRECTORY alone. A leading dot adds HIDDEN
// and mode 0444 adds READONLY. The size is split into 32-bit halves, so 1234 lies wholly in the
// low half, and an exact name matches one entry, so FindNextFileA returns false.
TEST(FindFileTest, AttributesAndSize) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("folder"));
  dir.Write("data.bin", std::string(1234, 'd'));
  dir.Write(".dot", "h");
  std::string ro = dir.Write("ro.txt", "r");
  ASSERT_EQ(chmod(ro.c_str(), 0444), 0);

  WIN32_FIND_DATAA d;
  FindHandle h = FindFirstFileA((dir.path() + "/data.bin").c_str(), &d);
  ASSERT_NE(h, INVALID_FIND_HANDLE);
  EXPECT_EQ(d.dwFileAttributes, FILE_ATTRIBUTE_ARCHIVE);
  EXPECT_EQ(d.nFileSizeLow, 1234u);
  EXPECT_EQ(d.nFileSizeHigh, 0u);
  EXPECT_FALSE(FindNextFileA(h, &d));
  FindClose(h);

  h = FindFirstFileA((dir.path() + "/folder").c_str(), &d);
  ASSERT_NE(h, INVALID_FIND_HANDLE);
  EXPECT_EQ(d.dwFileAttributes, FILE_ATTRIBUTE_DIRECTORY);
  FindClose(h);

  h = FindFirstFileA((dir.path() + "/.dot").c_str(), &d);
  ASSERT_NE(h, INVALID_FIND_HANDLE);
  EXPECT_EQ(d.dwFileAttributes, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
  FindClose(h);

  h = FindFirstFileA((dir.path() + "/ro.txt").c_str(), &d);
  ASSERT_NE(h, INVALID_FIND_HANDLE);
  EXPECT_EQ(d.dwFileAttributes, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE);
  FindClose(h);
}

TEST(FindFileTest, LastWriteTimeInUtc) {
  TempDir dir;
  std::string f = dir.Write("t.txt", "x");
  // The access time and the modification time are both set to the same second.
  struct timespec times[2] = {{1299315840, 0}, {1299315840, 0}};  // 2011-03-05 09:04:00 UTC
  ASSERT_EQ(utimensat(AT_FDCWD, f.c_str(), times, 0), 0);
  WIN32_FIND_DATAA d;
  FindHandle h = FindFirstFileA(f.c_str(), &d);
  ASSERT_NE(h, INVALID_FIND_HANDLE);
  FindClose(h);
  SYSTEMTIME st;
  ASSERT_TRUE(FileTimeToSystemTime(&d.ftLastWriteTime, &st));
  EXPECT_EQ(st.wYear, 2011);
  EXPECT_EQ(st.wMonth, 3);
  EXPECT_EQ(st.wDay, 5);
  EXPECT_EQ(st.wHour, 9);
  EXPECT_EQ(st.wMinute, 4);
  EXPECT_EQ(st.wSecond, 0);
  EXPECT_EQ(st.wDayOfWeek, 6);  // a Saturday
}

// UnixTimeToFileTime(0, 0) gives the epoch's tick count, and tick zero falls in 1601. Passing
// 250000000 nanoseconds reads back as 250 milliseconds. A FILETIME whose high word has its top bit
// set is refused.
TEST(FileTimeTest, KnownConversions) {
  FILETIME epoch = platform::UnixTimeToFileTime(0, 0);
  uint64_t ticks = (uint64_t{epoch.dwHighDateTime} << 32) | epoch.dwLowDateTime;
  EXPECT_EQ(ticks, 116444736000000000ull);
  SYSTEMTIME st;
  ASSERT_TRUE(FileTimeToSystemTime(&epoch, &st));
  EXPECT_EQ(st.wYear, 1970);
  EXPECT_EQ(st.wMonth, 1);
  EXPECT_EQ(st.wDay, 1);
  FILETIME zero{0, 0};
  ASSERT_TRUE(FileTimeToSystemTime(&zero, &st));
  EXPECT_EQ(st.wYear, 1601);
  FILETIME ms = platform::UnixTimeToFileTime(1, 250000000);
  ASSERT_TRUE(FileTimeToSystemTime(&ms, &st));
  EXPECT_EQ(st.wSecond, 1);
  EXPECT_EQ(st.wMilliseconds, 250);
  FILETIME bad{0, 0x80000000u};
  EXPECT_FALSE(FileTimeToSystemTime(&bad, &st));
}
