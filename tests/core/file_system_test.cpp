// The virtual file system: the path rule and its refusals, lower-cased lookups,
// archives before the disk, existence tests and archive listings.
#include "core/file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/archive.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

// Its own namespace: test files are compiled in batches.
namespace file_system_test {

using testing_support::ArchiveBuilder;
using testing_support::CountOccurrences;
using testing_support::DebugCapture;
using testing_support::ScopedWorkingFolder;
using testing_support::TempDir;

namespace {

// Prefix that Open logs when a request had capitals; tests count it to check it is logged exactly
// once, and look for the "X corrected to Y" text after it.
const char* const kCaseError =
    "Case sensitivity error! The filename you're using is case sensitive. Use lowercase only! : ";

// Copies exactly d.size bytes, so the zero byte that ReadDiskFile puts after the data (see the
// last fixture test) is not part of the string.
std::string Contents(const vfs::FileData& d) {
  return std::string(reinterpret_cast<const char*>(d.data), d.size);
}

class FileSystemTest : public ::testing::Test {
 protected:
  // The file system is one shared instance, so a mount left by an earlier test would be read
  // before the disk here; unmounting in both SetUp and TearDown keeps every test starting with no
  // archives. The working folder is the temp dir, so relative paths passed to Open resolve inside
  // it.
  void SetUp() override {
    vfs::FileSystem::Instance().UnmountAll();
    work_ = std::make_unique<ScopedWorkingFolder>(dir_.path());
  }
  void TearDown() override {
    vfs::FileSystem::Instance().UnmountAll();
    work_.reset();
  }
  // Creates the parent folders first, so names with a folder part such as "ui/dialog.ui" land
  // under the temp dir.
  void WriteLoose(const std::string& name, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(dir_.File(name)).parent_path());
    dir_.Write(name, bytes);
  }
  // Writes the built bytes to a file in the temp dir and mounts it by full path; nullptr means the
  // mount failed. Tests that mount two archives pass distinct names, because a second write under
  // the same name would replace the first archive's file.
  vfs::Archive* MountBuilt(const ArchiveBuilder& b, const std::string& name = "cuca.arc") {
    dir_.Write(name, b.Build());
    return vfs::FileSystem::Instance().MountArchive(dir_.File(name));
  }

  vfs::FileSystem& fs() { return vfs::FileSystem::Instance(); }
  TempDir dir_;
  std::unique_ptr<ScopedWorkingFolder> work_;
};

// NormalizePath rewrites its argument in place and returns false on refusal; mapping refusal to
// "<refused>" makes a failed EXPECT_EQ show what happened.
std::string Normalized(std::string p) {
  bool ok = vfs::FileSystem::NormalizePath(p);
  return ok ? p : "<refused>";
}

// Both separators split the path, and only the last folder and the file name are kept:
// "a\\b/c\\d.png" splits into a, b, c, d.png and becomes "c/d.png". Climbing parts in
// "../../ui/x.ui" fall outside the kept two and disappear.
TEST(PathRuleTest, ReducesToLastFolderAndFileName) {
  EXPECT_EQ(Normalized("data\\ui\\dialog.ui"), "ui/dialog.ui");
  EXPECT_EQ(Normalized("ui/dialog.ui"), "ui/dialog.ui");
  EXPECT_EQ(Normalized("dialog.ui"), "dialog.ui");
  EXPECT_EQ(Normalized("a/b/c/d.png"), "c/d.png");
  EXPECT_EQ(Normalized("a\\b/c\\d.png"), "c/d.png");
  // A leading separator before two more parts still leaves a relative path.
  EXPECT_EQ(Normalized("/etc/passwd"), "etc/passwd");
  EXPECT_EQ(Normalized("../../ui/x.ui"), "ui/x.ui");
}

// Each refused path leaves a ".." or "." as the kept folder or name, or has an empty part, a drive
// letter or an embedded zero byte. "a/../x.ui" is refused because its last two parts are ".." and
// "x.ui". The last entry is built with an explicit length of 6 so the zero byte stays in the
// string.
TEST(PathRuleTest, RefusesAbsoluteClimbingAndDrivePaths) {
  const std::vector<std::string> refused = {
      "/passwd", "\\passwd", "../x.ui",   "..\\x.ui", "a/../x.ui",
      "./x.ui",  "a//x.ui",  "a\\\\x.ui", "c:/x.ui",  "c:\\x.ui",
      "c:x.ui",  "ui/..",    "ui/.",      "ui/",      "..",
      ".",       "/",        "//",        "ui/c:",    std::string("ui/a\0b", 6)};
  for (const std::string& p : refused) {
    SCOPED_TRACE(p);
    DebugCapture cap;
    // A copy lets the test check that a refused path is not rewritten.
    std::string copy = p;
    EXPECT_FALSE(vfs::FileSystem::NormalizePath(copy));
    EXPECT_EQ(copy, p) << "a refused path is left as it was";
    EXPECT_NE(cap.text().find("Refused path "), std::string::npos);
    EXPECT_NE(cap.text().find("[MSG_ERROR]"), std::string::npos);
  }
}

// Open lower-cases the request before looking it up. The returned name is the normalized
// lower-case path, and one case error naming both spellings is logged.
TEST_F(FileSystemTest, UpperCaseRequestFindsLowerCaseFileOnDisk) {
  WriteLoose("ui/dialog.ui", "dialog on disk");
  vfs::FileData d;
  DebugCapture cap;
  ASSERT_TRUE(fs().Open("UI/Dialog.ui", d));
  EXPECT_EQ(Contents(d), "dialog on disk");
  EXPECT_EQ(d.name, "ui/dialog.ui");
  EXPECT_EQ(CountOccurrences(cap.text(), kCaseError), 1u) << cap.text();
  EXPECT_NE(cap.text().find(std::string(kCaseError) + "UI/Dialog.ui corrected to ui/dialog.ui"),
            std::string::npos)
      << cap.text();
}

TEST_F(FileSystemTest, UpperCaseFileOnDiskIsNotFound) {
  // Data on disk is kept in lower case: a file named with capitals is never looked up.
  WriteLoose("ui/Dialog.ui", "capitals");
  vfs::FileData d;
  DebugCapture cap;
  // Both spellings fold to "ui/dialog.ui", which is not on disk.
  EXPECT_FALSE(fs().Open("ui/Dialog.ui", d));
  EXPECT_FALSE(fs().Open("ui/dialog.ui", d));
}

TEST_F(FileSystemTest, LowerCasePathLogsNothing) {
  WriteLoose("ui/dialog.ui", "x");
  vfs::FileData d;
  DebugCapture cap;
  // An already lower-case path must leave the captured log empty.
  ASSERT_TRUE(fs().Open("ui/dialog.ui", d));
  EXPECT_EQ(cap.text(), "");
}

// Disk and archive are both searched with the reduced key "c/d.png". Once the archive is mounted,
// its copy is returned instead of the loose file.
TEST_F(FileSystemTest, DeepPathIsLookedUpByLastFolderAndName) {
  WriteLoose("c/d.png", "loose c/d");
  vfs::FileData d;
  ASSERT_TRUE(fs().Open("a/b/c/d.png", d));
  EXPECT_EQ(Contents(d), "loose c/d");
  EXPECT_EQ(d.name, "c/d.png");

  ArchiveBuilder b;
  b.Add("c/d.png", "archived c/d");
  ASSERT_NE(MountBuilt(b), nullptr);
  ASSERT_TRUE(fs().Open("a/b/c/d.png", d));
  EXPECT_EQ(Contents(d), "archived c/d");
  EXPECT_EQ(d.name, "c/d.png");
}

// Lookup order is the archives in mount order, then the disk. "shop.ui" is in both archives and on
// disk and comes from the first archive; "other.ui" is only in the second; "loose.ui" falls
// through to the disk; "nowhere.ui" fails.
TEST_F(FileSystemTest, ArchiveIsReadBeforeDiskInMountOrder) {
  WriteLoose("ui/shop.ui", "disk");
  WriteLoose("ui/loose.ui", "only on disk");
  ArchiveBuilder first, second;
  first.Add("ui/shop.ui", "first archive");
  second.Add("ui/shop.ui", "second archive").Add("ui/other.ui", "second only");
  ASSERT_NE(MountBuilt(first, "one.arc"), nullptr);
  ASSERT_NE(MountBuilt(second, "two.arc"), nullptr);
  EXPECT_EQ(fs().GetArchiveCount(), 2u);

  vfs::FileData d;
  ASSERT_TRUE(fs().Open("ui/shop.ui", d));
  EXPECT_EQ(Contents(d), "first archive");
  ASSERT_TRUE(fs().Open("ui/other.ui", d));
  EXPECT_EQ(Contents(d), "second only");
  ASSERT_TRUE(fs().Open("ui/loose.ui", d));
  EXPECT_EQ(Contents(d), "only on disk");
  EXPECT_FALSE(fs().Open("ui/nowhere.ui", d));
}

TEST_F(FileSystemTest, RefusedPathsReadNothing) {
  // A file one level above the data folder and an absolute one.
  std::filesystem::create_directories(dir_.File("data"));
  WriteLoose("secret.txt", "outside");
  // With the working folder moved into "data", "../secret.txt" would reach the file written above
  // if it were not refused. All four requests must log a refusal and leave d.data null.
  ScopedWorkingFolder inData(dir_.File("data"));
  vfs::FileData d;
  DebugCapture cap;
  EXPECT_FALSE(fs().Open("../secret.txt", d));
  EXPECT_FALSE(fs().Open("/secret.txt", d));
  EXPECT_FALSE(fs().Open("..", d));
  EXPECT_FALSE(fs().Open("ui/", d));
  EXPECT_EQ(d.data, nullptr);
  EXPECT_EQ(CountOccurrences(cap.text(), "Refused path "), 4u) << cap.text();
}

TEST_F(FileSystemTest, EmptyPathFailsSilently) {
  vfs::FileData d;
  DebugCapture cap;
  // Unlike "." or "/", an empty path fails without logging a refusal.
  EXPECT_FALSE(fs().Open("", d));
  EXPECT_EQ(cap.text(), "");
}

// A folder bearing a file's name is neither opened nor read. Exists agrees with Open on it, both
// by relative and by full path.
TEST_F(FileSystemTest, FolderIsNotReadAsAFile) {
  std::filesystem::create_directories(dir_.File("ui/shop.ui"));
  vfs::FileData d;
  EXPECT_FALSE(fs().Open("ui/shop.ui", d));
  EXPECT_FALSE(fs().ReadDiskFile(dir_.File("ui"), d));
  // What does not open does not exist either.
  EXPECT_FALSE(fs().Exists("ui/shop.ui"));
  EXPECT_FALSE(fs().Exists(dir_.File("ui")));
}

// Exists matches archive entries without case and without logging. On disk it checks the path
// exactly as passed: it neither lower-cases nor reduces to the last two parts, which is why
// "er/file.txt" fails while "deep/er/file.txt" passes.
TEST_F(FileSystemTest, ExistsFoldsCaseInArchivesAndUsesFullPathOnDisk) {
  ArchiveBuilder b;
  b.Add("ui/shop.ui", "s");
  ASSERT_NE(MountBuilt(b), nullptr);
  DebugCapture cap;
  EXPECT_TRUE(fs().Exists("UI/SHOP.UI"));
  EXPECT_EQ(cap.text(), "") << "Exists does not lower-case and logs no case error";
  vfs::FileData d;
  EXPECT_TRUE(fs().Open("UI/SHOP.UI", d));
  EXPECT_EQ(CountOccurrences(cap.text(), kCaseError), 1u);

  WriteLoose("deep/er/file.txt", "x");
  EXPECT_TRUE(fs().Exists("deep/er/file.txt"));
  EXPECT_FALSE(fs().Exists("er/file.txt")) << "the disk test uses the path as passed";
  EXPECT_TRUE(fs().Exists(dir_.File("deep/er/file.txt")));
  EXPECT_FALSE(fs().Exists("DEEP/ER/FILE.TXT")) << "not lower-cased for the disk";
  EXPECT_FALSE(fs().Exists(""));
}

// The count is returned, and matching names from every mounted archive are appended to out.
// "readme.txt" and "ui/a.ui" are left out by extension and folder. Order across archives is not
// checked, hence the sort.
TEST_F(FileSystemTest, ListArchiveFilesAsksEveryArchive) {
  ArchiveBuilder first, second;
  first.Add("localization/english.bin", "e").Add("ui/a.ui", "a");
  second.Add("localization/german.bin", "g").Add("localization/readme.txt", "r");
  ASSERT_NE(MountBuilt(first, "one.arc"), nullptr);
  ASSERT_NE(MountBuilt(second, "two.arc"), nullptr);
  std::vector<std::string> out;
  EXPECT_EQ(fs().ListArchiveFiles("localization", "bin", out), 2u);
  std::sort(out.begin(), out.end());
  EXPECT_EQ(out, (std::vector<std::string>{"localization/english.bin", "localization/german.bin"}));
}

// A failed mount adds nothing to the count and logs the full path it tried. For a folder, no
// "shorter than" message may appear.
TEST_F(FileSystemTest, MountFailureLeavesNothingMounted) {
  DebugCapture cap;
  EXPECT_EQ(fs().MountArchive(dir_.File("missing.arc")), nullptr);
  EXPECT_EQ(fs().GetArchiveCount(), 0u);
  EXPECT_NE(cap.text().find("Unable to load archive " + dir_.File("missing.arc")),
            std::string::npos);
  // A folder of an archive's name does not open: it is not read as a short file.
  std::filesystem::create_directories(dir_.File("folder.arc"));
  cap.clear();
  EXPECT_EQ(fs().MountArchive(dir_.File("folder.arc")), nullptr);
  EXPECT_EQ(fs().GetArchiveCount(), 0u);
  EXPECT_NE(cap.text().find("Unable to load archive " + dir_.File("folder.arc")),
            std::string::npos);
  EXPECT_EQ(cap.text().find("shorter than"), std::string::npos) << cap.text();
}

// The name keeps the path as given, mixed case included. One zero byte follows the data, so even a
// zero-length file yields a non-null buffer with data[0] == 0.
TEST_F(FileSystemTest, ReadDiskFileKeepsThePathAndAddsAZeroByte) {
  std::string full = dir_.Write("Save.DAT", "abc");
  vfs::FileData d;
  ASSERT_TRUE(fs().ReadDiskFile(full, d));
  EXPECT_EQ(d.name, full);
  EXPECT_EQ(d.size, 3u);
  EXPECT_EQ(d.data[3], 0);
  std::string empty = dir_.Write("empty.dat", "");
  ASSERT_TRUE(fs().ReadDiskFile(empty, d));
  EXPECT_EQ(d.size, 0u);
  ASSERT_NE(d.data, nullptr);
  EXPECT_EQ(d.data[0], 0);
  EXPECT_FALSE(fs().ReadDiskFile(dir_.File("nope.dat"), d));
}

// Reading 3 of 4 bytes succeeds. The 2-byte read that would pass the end returns false yet leaves
// the position at 4, and a 0-byte read at the end succeeds. FreeData drops only the bytes; Release
// also clears the name.
TEST(FileDataTest, ReadStopsAtTheEnd) {
  vfs::FileData d;
  d.data = new uint8_t[4]{1, 2, 3, 4};
  d.size = 4;
  uint8_t out[4] = {};
  EXPECT_TRUE(d.Read(out, 3));
  EXPECT_EQ(out[2], 3);
  EXPECT_FALSE(d.Read(out, 2));
  EXPECT_EQ(d.position, 4u);
  EXPECT_TRUE(d.Read(out, 0));
  d.name = "n";
  d.FreeData();
  EXPECT_EQ(d.name, "n");
  EXPECT_EQ(d.data, nullptr);
  d.Release();
  EXPECT_EQ(d.name, "");
}

}  // namespace

}  // namespace file_system_test
