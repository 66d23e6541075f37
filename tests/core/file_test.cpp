/*
 * Tests util::FileIO, a disk file opened with a numeric mode, and util::MemoryFile, a growable
 * buffer that can also take a whole disk file through CacheFrom. The FileIO tests cover size
 * queries that rewind, text and binary string writes, and calls on a file that failed to open,
 * including a folder. The MemoryFile tests cover its growth rule, clamped seeks and reads,
 * resizing, and caching from an opened or unopened FileIO.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "core/file.h"
#include "support/temp_dir.h"

using testing_support::DebugCapture;
using testing_support::TempDir;

// After 2 bytes have been read, GetSize reports 5 and rewinds, so the next read returns "he"
// again. A zero-length read and a read longer than the file both fail.
TEST(FileIOTest, GetSizeRewindsAndReadsWhole) {
  TempDir dir;
  std::string path = dir.Write("a.bin", "hello");
  util::FileIO f;
  ASSERT_TRUE(f.Open(path, 37));
  char c[3] = {};
  ASSERT_TRUE(f.Read(c, 2));
  EXPECT_EQ(f.GetSize(), 5u);
  ASSERT_TRUE(f.Read(c, 2));  // from the beginning again
  EXPECT_EQ(std::string(c, 2), "he");
  EXPECT_FALSE(f.Read(c, 0));
  char big[10];
  EXPECT_FALSE(f.Read(big, 10));
}

TEST(FileIOTest, WriteStringModes) {
  TempDir dir;
  {
    util::FileIO f;
    ASSERT_TRUE(f.Open(dir.File("text"), 10));
    f.WriteString("ab");
  }
  EXPECT_EQ(TempDir::Read(dir.File("text")), "ab");
  {
    util::FileIO f;
    ASSERT_TRUE(f.Open(dir.File("bin"), 6));
    f.WriteString("ab");
  }
  EXPECT_EQ(TempDir::Read(dir.File("bin")), std::string("ab\0", 3));
}

TEST(FileIOTest, MissingFileDoesNothing) {
  TempDir dir;
  EXPECT_FALSE(util::FileIO::Exists(dir.File("missing")));
  EXPECT_TRUE(TempDir::Read(dir.File("missing")).empty());
  // The unopened file reports size 0 and fails reads and writes. WriteString and Seek are called
  // only to show they return.
  util::FileIO f;
  EXPECT_FALSE(f.Open(dir.File("missing"), 5));
  EXPECT_EQ(f.GetSize(), 0u);
  char c;
  EXPECT_FALSE(f.Read(&c, 1));
  EXPECT_FALSE(f.Write("x", 1));
  f.WriteString("x");
  f.Seek(3);
  EXPECT_TRUE(util::FileIO::Exists(dir.Write("there", "x")));
}

// A folder opens for reading on Linux and then tells a size of 4 GiB; caching it would
// allocate all of that before the first read fails.
TEST(FileIOTest, AFolderIsNotAFile) {
  TempDir dir;
  const std::string folder = dir.File("sprites.bin");
  std::filesystem::create_directories(folder);
  EXPECT_FALSE(util::FileIO::Exists(folder));
  // None of the three modes opens a folder, and each leaves the file closed with size 0.
  for (uint32_t mode : {5u, 37u, 165u}) {
    util::FileIO f;
    EXPECT_FALSE(f.Open(folder, mode)) << mode;
    EXPECT_FALSE(f.IsOpen()) << mode;
    EXPECT_EQ(f.GetSize(), 0u) << mode;
  }
  util::FileIO f;
  ASSERT_FALSE(f.Open(folder, 37)) << "caching it now would take 4 GiB";
  DebugCapture debug;
  util::MemoryFile m;
  // Caching from the unopened file fails, logs the error and allocates nothing.
  EXPECT_FALSE(m.CacheFrom(f));
  EXPECT_EQ(m.GetCapacity(), 0u);
  EXPECT_NE(debug.text().find("Unable to cache data!"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_directory(folder)) << "left as it was";
}

// Open ignores its arguments and names the buffer "memory". A 65535-byte write fits a capacity of
// 65536. The next byte makes the needed size 65536 + 1, and growth takes 1.5 times that, 98305.
TEST(MemoryFileTest, GrowthAtTheCapacity) {
  util::MemoryFile m;
  ASSERT_TRUE(m.Open("ignored", 0));
  EXPECT_EQ(m.GetName(), "memory");
  EXPECT_EQ(m.GetMode(), util::FILE_MEMORY);
  std::string block(65535, 'x');
  ASSERT_TRUE(m.Write(block.data(), 65535));
  EXPECT_EQ(m.GetCapacity(), 65536u);
  ASSERT_TRUE(m.Write("y", 1));
  EXPECT_EQ(m.GetCapacity(), static_cast<uint32_t>((65536 + 1) * 1.5));
  EXPECT_EQ(m.GetSize(), 65536u);
  EXPECT_EQ(m.GetBuffer()[65535], 'y');
  ASSERT_TRUE(m.WriteZeros(4));
  EXPECT_EQ(m.GetSize(), 65540u);
}

// Before Open there is no buffer, so reads and writes fail. Seek(70000) clamps to 65535, the last
// byte of the 65536 capacity. A 2-byte read from there fails without moving the position, unlike
// FileData, whose failed read moves to the end.
TEST(MemoryFileTest, ReadsSeeksAndClosedFile) {
  util::MemoryFile m;
  char c = 0;
  EXPECT_FALSE(m.Write("a", 1));  // no buffer yet
  EXPECT_FALSE(m.Read(&c, 1));
  ASSERT_TRUE(m.Open("", 0));
  m.WriteString("abc");
  EXPECT_EQ(m.GetSize(), 3u);
  m.Seek(1);
  ASSERT_TRUE(m.Read(&c, 1));
  EXPECT_EQ(c, 'b');
  m.Seek(70000);
  EXPECT_EQ(m.GetPosition(), 65535u);
  char two[2];
  EXPECT_FALSE(m.Read(two, 2));  // would pass the capacity: nothing copied
  EXPECT_EQ(m.GetPosition(), 65535u);
  m.Close();
  EXPECT_FALSE(m.Write("a", 1));
  m.Seek(5);  // no buffer: stays inside
  EXPECT_FALSE(m.Read(&c, 1));
}

// Shrinking 6 bytes to 4 keeps "abcd" and clamps the position from 6 to 3, the last byte. Growing
// back to 8 shows byte 5 as zero, not the old 'f'.
TEST(MemoryFileTest, ResizeKeepsPrefixAndClampsPosition) {
  util::MemoryFile m;
  ASSERT_TRUE(m.Open("", 0));
  m.WriteString("abcdef");
  ASSERT_TRUE(m.Resize(4));
  EXPECT_EQ(m.GetPosition(), 3u);
  EXPECT_EQ(std::memcmp(m.GetBuffer(), "abcd", 4), 0);
  ASSERT_TRUE(m.Resize(8));
  EXPECT_EQ(m.GetBuffer()[5], 0);
}

// The capacity is set to exactly the file's 5 bytes and the position to 0. A zero-byte source
// fails with the logged error and leaves no buffer.
TEST(MemoryFileTest, CacheFrom) {
  TempDir dir;
  util::FileIO src;
  ASSERT_TRUE(src.Open(dir.Write("data", "12345"), 37));
  util::MemoryFile m;
  ASSERT_TRUE(m.CacheFrom(src));
  EXPECT_EQ(m.GetCapacity(), 5u);
  EXPECT_EQ(m.GetPosition(), 0u);
  char buf[5];
  ASSERT_TRUE(m.Read(buf, 5));
  EXPECT_EQ(std::string(buf, 5), "12345");

  DebugCapture debug;
  util::FileIO empty;
  ASSERT_TRUE(empty.Open(dir.Write("empty", ""), 37));
  util::MemoryFile e;
  EXPECT_FALSE(e.CacheFrom(empty));  // a zero-byte disk read fails
  EXPECT_NE(debug.text().find("Unable to cache data!  [MSG_ERROR]"), std::string::npos);
  EXPECT_EQ(e.GetBuffer(), nullptr);
}
