// The data archive reader: format, cache, listing, and hostile files.
#include "core/archive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "core/hash.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

using testing_support::ArchiveBuilder;
using testing_support::CountOccurrences;
using testing_support::DebugCapture;
using testing_support::LE32;
using testing_support::TempDir;
using testing_support::ZlibPack;

namespace {

// Builds the string from exactly size bytes, so embedded zeros or a missing terminator never cut
// the comparison short.
std::string Contents(const vfs::FileData& d) {
  return std::string(reinterpret_cast<const char*>(d.data), d.size);
}

// Keeps the mounted archive alive for later opens, along with Mount's return value, the debug text
// logged while mounting, and the written file's path.
struct MountResult {
  std::unique_ptr<vfs::Archive> archive;
  bool ok = false;
  std::string log;
  std::string path;
};

// Writes the bytes to a fresh file and mounts it, capturing the log.
MountResult MountBytes(const TempDir& dir, const std::string& bytes) {
  MountResult r;
  r.path = dir.Write("cuca.arc", bytes);
  r.archive = std::make_unique<vfs::Archive>();
  // The capture is made just before Mount, so log holds only the lines mounting wrote.
  DebugCapture cap;
  r.ok = r.archive->Mount(r.path);
  r.log = cap.text();
  return r;
}

bool OpenName(vfs::Archive& a, const std::string& name, vfs::FileData& out) {
  return a.Open(HashName(name, true), out);
}

// Filler whose bytes depend on their index, with i >> 5 adding a drift every 32 bytes. A read at
// the wrong offset or of the wrong length therefore shows up as a content mismatch.
std::string Bytes(size_t n, char seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(seed + i * 7 + (i >> 5));
  return s;
}

}  // namespace

// Mixes a stored entry, a packed 5000-byte entry and an empty entry. A clean mount logs nothing.
// Open hands back owned data positioned at 0, and even the empty entry gets a non-null data
// pointer.
TEST(ArchiveTest, ReadsStoredAndPackedEntries) {
  TempDir dir;
  ArchiveBuilder b;
  b.Add("ui/shop.ui", "shop panel").Add("infos/gamedata.lua", std::string(5000, 'x'), true);
  b.Add("sounds/empty.ogg", "");
  MountResult m = MountBytes(dir, b.Build());
  ASSERT_TRUE(m.ok) << m.log;
  EXPECT_EQ(m.log, "");
  EXPECT_EQ(m.archive->Size(), 3u);

  vfs::FileData d;
  ASSERT_TRUE(OpenName(*m.archive, "ui/shop.ui", d));
  EXPECT_EQ(Contents(d), "shop panel");
  EXPECT_EQ(d.position, 0u);
  EXPECT_TRUE(d.ownsData);
  ASSERT_TRUE(OpenName(*m.archive, "infos/gamedata.lua", d));
  EXPECT_EQ(Contents(d), std::string(5000, 'x'));
  ASSERT_TRUE(OpenName(*m.archive, "sounds/empty.ogg", d));
  EXPECT_EQ(d.size, 0u);
  EXPECT_NE(d.data, nullptr);
  EXPECT_FALSE(OpenName(*m.archive, "ui/missing.ui", d));
}

// Both paths, hashed lookup through Open and Find by name, match regardless of letter case.
TEST(ArchiveTest, LookupFoldsCase) {
  TempDir dir;
  ArchiveBuilder b;
  b.Add("ui/shop.ui", "s");
  MountResult m = MountBytes(dir, b.Build());
  ASSERT_TRUE(m.ok);
  vfs::FileData d;
  EXPECT_TRUE(OpenName(*m.archive, "UI/SHOP.UI", d));
  EXPECT_NE(m.archive->Find("Ui/Shop.Ui"), nullptr);
}

// A file that cannot be opened logs the path followed by two spaces and the [MSG_ERROR] tag, with
// no reason text.
TEST(ArchiveTest, MissingFileLogsPlainLine) {
  vfs::Archive a;
  DebugCapture cap;
  EXPECT_FALSE(a.Mount("/nonexistent/folder/cuca.arc"));
  EXPECT_NE(cap.text().find("Unable to load archive /nonexistent/folder/cuca.arc  [MSG_ERROR]"),
            std::string::npos)
      << cap.text();
}

// Both the version and the magic are wrong, yet only the version complaint appears, so the version
// is tested first. A refused mount leaves the archive empty.
TEST(ArchiveTest, VersionIsCheckedBeforeMagic) {
  TempDir dir;
  ArchiveBuilder b;
  b.Add("ui/a.ui", "a");
  b.version = 2;
  b.magic = 0x12345678;
  MountResult m = MountBytes(dir, b.Build());
  EXPECT_FALSE(m.ok);
  EXPECT_NE(m.log.find("Unable to load archive " + m.path + " : illegal version number"),
            std::string::npos)
      << m.log;
  EXPECT_EQ(m.log.find("illegal magic number"), std::string::npos);
  EXPECT_EQ(m.archive->Size(), 0u);
}

TEST(ArchiveTest, WrongMagicIsRefused) {
  TempDir dir;
  ArchiveBuilder b;
  b.Add("ui/a.ui", "a");
  b.magic = 0x53415244;
  MountResult m = MountBytes(dir, b.Build());
  EXPECT_FALSE(m.ok);
  EXPECT_NE(m.log.find("Unable to load archive " + m.path + " : illegal magic number"),
            std::string::npos)
      << m.log;
}

// "UI/B.UI" folds to the same name as "ui/b.ui", so four records yield two entries. In each clash
// the earlier record keeps its contents.
TEST(ArchiveTest, FirstOfTwoEqualNamesWins) {
  TempDir dir;
  ArchiveBuilder b;
  b.Add("ui/a.ui", "first").Add("ui/b.ui", "other").Add("ui/a.ui", "second");
  b.Add("UI/B.UI", "third, same name folded");
  MountResult m = MountBytes(dir, b.Build());
  ASSERT_TRUE(m.ok) << m.log;
  EXPECT_EQ(m.archive->Size(), 2u);
  vfs::FileData d;
  ASSERT_TRUE(OpenName(*m.archive, "ui/a.ui", d));
  EXPECT_EQ(Contents(d), "first");
  ASSERT_TRUE(OpenName(*m.archive, "ui/b.ui", d));
  EXPECT_EQ(Contents(d), "other");
}

// A header with zero records is a valid archive.
TEST(ArchiveTest, EmptyArchiveMounts) {
  TempDir dir;
  ArchiveBuilder b;
  MountResult m = MountBytes(dir, b.Build());
  EXPECT_TRUE(m.ok) << m.log;
  EXPECT_EQ(m.archive->Size(), 0u);
}

// The second open of a small packed entry is served from the cache (one disk read in total). Each
// caller still gets its own buffer: writing into one leaves the other caller's copy and the cached
// bytes untouched, as the third open shows.
TEST(ArchiveTest, SmallEntriesAreReadOnceAndEachCallerGetsACopy) {
  TempDir dir;
  ArchiveBuilder b;
  b.Add("ui/small.ui", "small contents", true);
  MountResult m = MountBytes(dir, b.Build());
  ASSERT_TRUE(m.ok);
  vfs::FileData one, two;
  ASSERT_TRUE(OpenName(*m.archive, "ui/small.ui", one));
  ASSERT_TRUE(OpenName(*m.archive, "ui/small.ui", two));
  EXPECT_EQ(m.archive->GetDiskReadCount(), 1u);
  EXPECT_NE(one.data, two.data);
  one.data[0] = 'X';
  EXPECT_EQ(Contents(two), "small contents");
  vfs::FileData three;
  ASSERT_TRUE(OpenName(*m.archive, "ui/small.ui", three));
  EXPECT_EQ(Contents(three), "small contents");
}

// Run once stored and once packed. The 16,384-byte entry is read once and then cached. The
// 16,385-byte entry is read on each of its two opens, so the count goes 1, then 1 + 2 = 3.
TEST(ArchiveTest, CacheBoundaryIs16384Bytes) {
  TempDir dir;
  for (bool packed : {false, true}) {
    ArchiveBuilder b;
    b.Add("big/at.bin", Bytes(16384, 'a'), packed).Add("big/over.bin", Bytes(16385, 'b'), packed);
    MountResult m = MountBytes(dir, b.Build());
    ASSERT_TRUE(m.ok);
    vfs::FileData d;
    ASSERT_TRUE(OpenName(*m.archive, "big/at.bin", d));
    ASSERT_TRUE(OpenName(*m.archive, "big/at.bin", d));
    EXPECT_EQ(Contents(d), Bytes(16384, 'a'));
    EXPECT_EQ(m.archive->GetDiskReadCount(), 1u) << "16,384 bytes stay cached";
    ASSERT_TRUE(OpenName(*m.archive, "big/over.bin", d));
    ASSERT_TRUE(OpenName(*m.archive, "big/over.bin", d));
    EXPECT_EQ(Contents(d), Bytes(16385, 'b'));
    EXPECT_EQ(m.archive->GetDiskReadCount(), 3u) << "16,385 bytes are read at each request";
    const vfs::ArchiveFileEntry* at = m.archive->Find("big/at.bin");
    const vfs::ArchiveFileEntry* over = m.archive->Find("big/over.bin");
    ASSERT_TRUE(at && over);
    EXPECT_TRUE(at->cached);
    EXPECT_FALSE(over->cached);
  }
}

// Reusing one FileData: Read moves position to 2. Opening another entry into the same record
// resets position to 0 and replaces the contents.
TEST(ArchiveTest, OpenReplacesTheRecordsOldData) {
  TempDir dir;
  ArchiveBuilder b;
  b.Add("ui/a.ui", "aaaa").Add("ui/b.ui", "bb");
  MountResult m = MountBytes(dir, b.Build());
  vfs::FileData d;
  ASSERT_TRUE(OpenName(*m.archive, "ui/a.ui", d));
  char tmp[2];
  ASSERT_TRUE(d.Read(tmp, 2));
  ASSERT_TRUE(OpenName(*m.archive, "ui/b.ui", d));
  EXPECT_EQ(d.position, 0u);
  EXPECT_EQ(Contents(d), "bb");
}

// The folder is everything before the last slash and must equal the asked folder, ignoring case.
// So "ui_img/a.ui" and "ui/sub.dir/x" are not in "ui". The extension also ignores case, and an
// empty one matches every file. Names are appended as stored, with their original case.
TEST(ArchiveTest, ListFilesMatchesFolderAndExtensionIgnoringCase) {
  TempDir dir;
  ArchiveBuilder b;
  b.Add("ui/shop.ui", "1").Add("ui_img/a.ui", "2").Add("noFolder.ui", "3");
  b.Add("ui/pic.png", "4").Add("UI/Menu.UI", "5").Add("ui/sub.dir/x", "6");
  MountResult m = MountBytes(dir, b.Build());
  ASSERT_TRUE(m.ok);

  std::vector<std::string> out;
  EXPECT_EQ(m.archive->ListFiles("ui", "UI", out), 2u);
  std::sort(out.begin(), out.end());
  EXPECT_EQ(out, (std::vector<std::string>{"UI/Menu.UI", "ui/shop.ui"}));

  out.clear();
  EXPECT_EQ(m.archive->ListFiles("UI", "", out), 3u);  // ui/sub.dir/x's folder is ui/sub.dir
  std::sort(out.begin(), out.end());
  EXPECT_EQ(out, (std::vector<std::string>{"UI/Menu.UI", "ui/pic.png", "ui/shop.ui"}));

  out.clear();
  EXPECT_EQ(m.archive->ListFiles("ui_img", "ui", out), 1u);
  EXPECT_EQ(out, std::vector<std::string>{"ui_img/a.ui"});

  // With no match the vector keeps what it held and the count is 0, so ListFiles appends rather
  // than replacing.
  out = {"kept"};
  EXPECT_EQ(m.archive->ListFiles("missing", "", out), 0u);
  EXPECT_EQ(out, std::vector<std::string>{"kept"});
}

// ---- hostile archives: each is refused with a clear line and mounts nothing ----

struct HostileCase {
  const char* what;
  // Changes the builder before Build, either through its header fields or through editFile and
  // editDirectory.
  std::function<void(ArchiveBuilder&)> damage;
  // A substring that must appear in the single error line.
  const char* expect;  // part of the log line
};

TEST(ArchiveHostileTest, DamagedArchivesAreRefused) {
  const uint32_t wrapCount = 15561476u;  // x 276 wraps 32 bits to 80
  std::vector<HostileCase> cases = {
      {"short header", [](ArchiveBuilder& b) { b.editFile = [](std::string& f) { f.resize(20); }; },
       "shorter than its 36-byte header"},
      {"empty file", [](ArchiveBuilder& b) { b.editFile = [](std::string& f) { f.clear(); }; },
       "shorter than its 36-byte header"},
      {"unpacked size disagrees", [](ArchiveBuilder& b) { b.dirUnpacked = 276 * 3; },
       "does not match"},
      {"count whose directory size wraps 32 bits",
       [wrapCount](ArchiveBuilder& b) {
         // wrapCount × 276 wraps in 32 bits to exactly the unpacked size given here. A size check
         // done in 32-bit arithmetic would agree, yet the mount must still report a mismatch.
         b.count = wrapCount;
         b.dirUnpacked = static_cast<uint32_t>(uint64_t{wrapCount} * 276);
       },
       "does not match"},
      {"huge count",
       [](ArchiveBuilder& b) {
         // The largest count, with an unpacked size that cannot equal any count × 276.
         b.count = 0xFFFFFFFFu;
         b.dirUnpacked = 0xFFFFFFFFu;
       },
       "does not match"},
      {"directory beyond the file", [](ArchiveBuilder& b) { b.dirOffset = 0xFFFFFFF0u; },
       "directory lies beyond"},
      {"directory packed size beyond the file", [](ArchiveBuilder& b) { b.dirPacked = 100000; },
       "directory lies beyond"},
      {"packed size too small for the count",
       [](ArchiveBuilder& b) {
         // The header agrees with itself (400,000 records of 276 bytes each), but the tiny packed
         // directory is refused as too small to inflate to 110,400,000 bytes.
         b.count = 400000;
         b.dirUnpacked = 400000 * 276;
       },
       "cannot come from its packed size"},
      {"directory is not zlib", [](ArchiveBuilder& b) { b.rawDirectory = std::string(64, '\x5a'); },
       "does not inflate"},
      {"directory truncated stream",
       [](ArchiveBuilder& b) {
         // Two zeroed records are packed, then cut to the first 6 bytes, so the stream ends early.
         std::string records(2 * 276, '\0');
         b.rawDirectory = ZlibPack(records).substr(0, 6);
       },
       "does not inflate"},
      {"directory inflates shorter than its count",
       [](ArchiveBuilder& b) { b.rawDirectory = ZlibPack(std::string(276, '\0')); },
       "does not inflate"},
      {"directory inflates longer than its count",
       [](ArchiveBuilder& b) { b.rawDirectory = ZlibPack(std::string(276 * 3, '\0')); },
       "does not inflate"},
      {"name without a terminator",
       [](ArchiveBuilder& b) {
         // The cases treat each directory record as 276 bytes and read little-endian fields at 256
         // (offset), 260 (packed size) and 268 (length). This fills the second record's 256-byte
         // name field with no zero byte.
         b.editDirectory = [](std::string& r) {
           for (size_t i = 276; i < 276 + 256; ++i) r[i] = 'n';
         };
       },
       "has a name without a terminator"},
      {"entry offset beyond the file",
       [](ArchiveBuilder& b) {
         b.editDirectory = [](std::string& r) { r.replace(256, 4, LE32(0xFFFFFF00u)); };
       },
       "lies beyond the end of the file"},
      {"stored entry size beyond the file",
       [](ArchiveBuilder& b) {
         b.editDirectory = [](std::string& r) { r.replace(268, 4, LE32(1000000)); };
       },
       "lies beyond the end of the file"},
      {"offset plus size wraps 32 bits",
       [](ArchiveBuilder& b) {
         b.editDirectory = [](std::string& r) {
           // 0x80000000 + 0x80000010 wraps in 32 bits to 0x10, so only a check that avoids the
           // wrap catches this end beyond the file.
           r.replace(256, 4, LE32(0x80000000u));
           r.replace(268, 4, LE32(0x80000010u));
         };
       },
       "lies beyond the end of the file"},
      {"packed entry size beyond the file",
       [](ArchiveBuilder& b) {
         // The second record is the packed one, so this hits its packed size.
         b.editDirectory = [](std::string& r) { r.replace(276 + 260, 4, LE32(0x7FFFFFFFu)); };
       },
       "lies beyond the end of the file"},
      {"packed entry claims an oversized length",
       [](ArchiveBuilder& b) {
         // The packed entry's declared length is near 4 GiB, and the mount refuses it before any
         // allocation is tried.
         b.editDirectory = [](std::string& r) { r.replace(276 + 268, 4, LE32(0xFFFFFFF0u)); };
       },
       "claims"},
  };
  // Each case builds a fresh archive of one stored and one packed entry in its own folder. It
  // expects a refused mount, an empty archive and exactly one error line carrying the mount
  // prefix.
  for (const HostileCase& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    ArchiveBuilder b;
    b.Add("ui/a.ui", "stored").Add("ui/b.ui", "packed packed packed", true);
    c.damage(b);
    MountResult m = MountBytes(dir, b.Build());
    EXPECT_FALSE(m.ok);
    EXPECT_EQ(m.archive->Size(), 0u);
    EXPECT_NE(m.log.find("Unable to load archive " + m.path + " : "), std::string::npos) << m.log;
    EXPECT_NE(m.log.find(c.expect), std::string::npos) << m.log;
    EXPECT_EQ(CountOccurrences(m.log, "[MSG_ERROR]"), 1u) << m.log;
  }
}

// The damage goes into the file after building: bytes just past the start of the second entry's
// data. The directory is still sound, so the mount succeeds and the failure appears only at Open.
// Open leaves the record empty, the entry uncached and the other entry readable.
TEST(ArchiveHostileTest, EntryThatDoesNotInflateIsRefusedAtOpen) {
  TempDir dir;
  ArchiveBuilder b;
  b.Add("ui/good.ui", "good").Add("ui/bad.ui", "will be damaged after packing", true);
  b.editFile = [&b](std::string& f) {
    uint32_t at = b.DataOffset(1);
    for (uint32_t i = at + 2; i < at + 10; ++i) f[i] = '\xff';
  };
  MountResult m = MountBytes(dir, b.Build());
  ASSERT_TRUE(m.ok) << m.log;
  vfs::FileData d;
  DebugCapture cap;
  EXPECT_FALSE(OpenName(*m.archive, "ui/bad.ui", d));
  EXPECT_NE(cap.text().find("Unable to read archive entry ui/bad.ui from " + m.path +
                            " : it does not inflate"),
            std::string::npos)
      << cap.text();
  EXPECT_EQ(d.data, nullptr);
  EXPECT_EQ(d.size, 0u);
  EXPECT_FALSE(m.archive->Find("ui/bad.ui")->cached);
  ASSERT_TRUE(OpenName(*m.archive, "ui/good.ui", d));
  EXPECT_EQ(Contents(d), "good");
}

// 300 packed bytes, but the length is patched to 100. Inflating past the declared size fails at
// Open.
TEST(ArchiveHostileTest, EntryInflatingBeyondItsSizeIsRefused) {
  TempDir dir;
  ArchiveBuilder b;
  b.Add("ui/x.ui", std::string(300, 'q'), true);
  b.editDirectory = [](std::string& r) { r.replace(268, 4, LE32(100)); };
  MountResult m = MountBytes(dir, b.Build());
  ASSERT_TRUE(m.ok) << m.log;
  vfs::FileData d;
  DebugCapture cap;
  EXPECT_FALSE(OpenName(*m.archive, "ui/x.ui", d));
  EXPECT_NE(cap.text().find("does not inflate"), std::string::npos);
}

// The declared length is 80, but the stream yields only 50 bytes. Open succeeds and the record
// holds those 50.
TEST(ArchiveHostileTest, EntryInflatingShorterTakesTheProducedLength) {
  TempDir dir;
  ArchiveBuilder b;
  b.Add("ui/x.ui", std::string(50, 'q'), true);
  b.editDirectory = [](std::string& r) { r.replace(268, 4, LE32(80)); };
  MountResult m = MountBytes(dir, b.Build());
  ASSERT_TRUE(m.ok) << m.log;
  vfs::FileData d;
  ASSERT_TRUE(OpenName(*m.archive, "ui/x.ui", d));
  EXPECT_EQ(Contents(d), std::string(50, 'q'));
}

// The file is cut to 40 bytes after a good mount, so reading the 100,000-byte stored entry at Open
// comes up short and says so.
TEST(ArchiveHostileTest, ArchiveCutShortAfterMountingGivesShortRead) {
  TempDir dir;
  ArchiveBuilder b;
  b.Add("ui/x.ui", std::string(100000, 'q'));  // more than the stream's buffer
  MountResult m = MountBytes(dir, b.Build());
  ASSERT_TRUE(m.ok);
  std::filesystem::resize_file(m.path, 40);
  vfs::FileData d;
  DebugCapture cap;
  EXPECT_FALSE(OpenName(*m.archive, "ui/x.ui", d));
  EXPECT_NE(cap.text().find("short read"), std::string::npos) << cap.text();
}
