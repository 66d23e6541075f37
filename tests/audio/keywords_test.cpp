// Keyword sets: the global set and the seven profile sets, their tests, profile deletion,
// and the saved block.
#include "audio/keywords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file.h"
#include "core/file_system.h"
#include "core/game_rms.h"
#include "support/temp_dir.h"

namespace {

using testing_support::DebugCapture;

// A save store whose current profile the test picks.
class KeywordsTest : public ::testing::Test {
 protected:
  // Swaps in this fixture's own save store as the global instance, so the profile that SetProfile
  // picks is the one Keywords sees; TearDown puts the previous instance back.
  void SetUp() override {
    saved_ = GameRMS::Instance();
    GameRMS::SetInstance(&rms_);
    SetProfile(0);
  }
  void TearDown() override { GameRMS::SetInstance(saved_); }
  // Profile indexes 0 to 6 name the seven profile sets; the tests also use 7, 9 and -1 to check
  // that an out-of-range profile stores and finds nothing.
  void SetProfile(int index) { rms_.GetRecord().currentProfile = index; }

  // The block as written by Save.
  static std::vector<uint8_t> Saved(const Keywords& k) {
    // Save writes into an empty memory file, and the block is its bytes up to the write position.
    util::MemoryFile out;
    out.Open("", 0);
    EXPECT_TRUE(k.Save(out));
    return std::vector<uint8_t>(out.GetBuffer(), out.GetBuffer() + out.GetPosition());
  }
  static bool LoadFrom(Keywords& k, std::vector<uint8_t>& bytes) {
    vfs::FileData file;
    file.data = bytes.data();
    file.size = static_cast<uint32_t>(bytes.size());
    // The vector keeps the bytes, so a test can damage them and load again.
    file.ownsData = false;
    return k.Load(file);
  }

  GameRMS rms_;
  GameRMS* saved_ = nullptr;
};

TEST_F(KeywordsTest, TestsWithAndWithoutTheBang) {
  Keywords k;
  // An empty name is never true, with or without the bang.
  EXPECT_FALSE(k.Test("", true, true));
  // The bang turns the test over: an unset keyword passes "!door" and fails "door".
  EXPECT_TRUE(k.Test("!door", true, true));
  EXPECT_FALSE(k.Test("door", true, true));
  k.SetValue("door", true, 1, false);
  EXPECT_FALSE(k.Test("!door", true, true));
  EXPECT_TRUE(k.Test("door", true, true));

  struct Case {
    int value;
    bool bang;  // TestAtLeast("!count", 3)
    bool plain;  // TestAtLeast("count", 3)
  };
  // The bang case holds for values below 3. For example, a value of 2 gives "!count" true and
  // "count" false, and a value of 3 flips both.
  for (const Case& c : {Case{0, true, false}, Case{2, true, false}, Case{3, false, true},
                        Case{7, false, true}}) {
    k.SetValue("count", true, c.value, false);
    EXPECT_EQ(k.TestAtLeast("!count", 3, true, true), c.bang) << c.value;
    EXPECT_EQ(k.TestAtLeast("count", 3, true, true), c.plain) << c.value;
  }
  EXPECT_FALSE(k.TestAtLeast("", 0, true, true));
}

TEST_F(KeywordsTest, ValuesAddUpPerProfileWithTheGlobalSetAsFallback) {
  Keywords k;
  // With the last argument true the value is added to what is there, and the new total is
  // returned, so 5 then 5 gives 10; names match without regard to case.
  EXPECT_EQ(k.SetValue("Coins", true, 5, true), 5);
  EXPECT_EQ(k.SetValue("coins", true, 5, true), 10);
  ASSERT_NE(k.Find("COINS", true), nullptr);
  // The first spelling is kept, so "Coins" stays even after "coins" and "COINS" are used.
  EXPECT_EQ(k.Find("COINS", true)->name, "Coins");
  EXPECT_EQ(k.SetValue("coins", false, 2, false), 2);
  EXPECT_EQ(k.GetValue("coins", true, true), 10);
  SetProfile(1);
  EXPECT_EQ(k.GetValue("coins", true, false), 0);
  // With the fallback argument true, a profile that has no local value gets the global value, here
  // 2.
  EXPECT_EQ(k.GetValue("coins", true, true), 2);
  // Without a current profile nothing local is stored or found.
  SetProfile(7);
  EXPECT_EQ(k.SetValue("coins", true, 3, true), 0);
  EXPECT_EQ(k.Find("coins", true), nullptr);
  EXPECT_EQ(k.GetValue("coins", true, true), 2);
  SetProfile(0);
  // With the third argument true the global value goes as well, so even the fallback now reads 0.
  k.Remove("coins", true, true, false);
  EXPECT_EQ(k.GetValue("coins", true, true), 0);
}

TEST_F(KeywordsTest, DeletingAProfileMovesTheLaterOnesDown) {
  Keywords k;
  auto fill = [&k, this] {
    k.ClearAll();
    for (int i = 0; i < Keywords::kProfileCount; ++i) {
      SetProfile(i);
      // Profile i gets one keyword named by the letter 'A' + i, with the value i + 1, so names()
      // reads "ABCDEFG" after a fill.
      k.SetValue(std::string(1, static_cast<char>('A' + i)), true, i + 1, false);
    }
  };
  auto names = [&k] {
    std::string out;
    for (int i = 0; i < Keywords::kProfileCount; ++i) {
      const Keywords::KeywordSet& set = k.GetProfileSet(i);
      out += set.Empty() ? std::string("-") : set.begin()->second->name;
    }
    return out;
  };
  fill();
  k.DeleteProfile(2);
  // The sets after the deleted one shift down one place, and the last set is left empty.
  EXPECT_EQ(names(), "ABDEFG-");
  SetProfile(2);
  // The value travels with its set: "D", set with 4 in profile 3, is now found under profile 2.
  EXPECT_EQ(k.GetValue("D", true, false), 4);
  fill();
  k.DeleteProfile(6);
  EXPECT_EQ(names(), "ABCDEF-");
  fill();
  k.DeleteProfile(7);
  // Deleting or clearing an index outside 0 to 6 leaves every set as it was.
  k.DeleteProfile(-1);
  k.ClearProfile(9);
  EXPECT_EQ(names(), "ABCDEFG");
  // With the last argument true the name is removed from every profile set, even though the
  // current profile is 6 after fill.
  k.Remove("C", true, false, true);
  k.Remove("A", true, false, true);
  EXPECT_EQ(names(), "-B-DEFG");
}

TEST_F(KeywordsTest, TheSavedBlockRoundTrips) {
  Keywords empty;
  std::vector<uint8_t> bytes = Saved(empty);
  // An empty store still writes a fixed 44-byte block.
  EXPECT_EQ(bytes.size(), 44u);
  Keywords loaded;
  loaded.SetValue("stale", false, 1, false);
  ASSERT_TRUE(LoadFrom(loaded, bytes));
  // Load replaces the sets, so the stale global keyword set before loading is gone.
  EXPECT_TRUE(loaded.GetGlobalSet().Empty());

  Keywords k;
  k.SetValue("global", false, -3, false);
  SetProfile(4);
  k.SetValue("Local", true, 12, false);
  k.SetValue(std::string(300, 'x'), true, 1, false);  // cut to the field
  bytes = Saved(k);
  // Each keyword adds kRecordBytes: here one global and two local records.
  EXPECT_EQ(bytes.size(), 44u + 3 * Keywords::kRecordBytes);
  ASSERT_TRUE(LoadFrom(loaded, bytes));
  EXPECT_EQ(loaded.GetValue("global", false, true), -3);
  EXPECT_EQ(loaded.GetValue("local", true, false), 12);
  EXPECT_EQ(loaded.Find("local", true)->name, "Local");
  // The 300-character name is stored as its first 249 characters.
  EXPECT_EQ(loaded.GetValue(std::string(249, 'x'), true, false), 1);
  SetProfile(3);
  EXPECT_EQ(loaded.GetValue("local", true, false), 0);
}

TEST_F(KeywordsTest, DamagedBlocksAreRefused) {
  Keywords k;
  k.SetValue("g", false, 1, false);
  k.SetValue("p", true, 2, false);
  const std::vector<uint8_t> good = Saved(k);

  // A wrong start tag changes nothing.
  Keywords loaded;
  loaded.SetValue("kept", false, 1, false);
  std::vector<uint8_t> bad = good;
  // Flipping a bit of the first byte spoils the start tag.
  bad[0] ^= 1;
  EXPECT_FALSE(LoadFrom(loaded, bad));
  EXPECT_EQ(loaded.GetValue("kept", false, true), 1);

  // Later faults fail after the global records were read.
  bad = good;
  // With one global record, the byte after it lies in the profile count, which is not allowed to
  // read 6.
  bad[8 + Keywords::kRecordBytes] = 6;  // profile count
  EXPECT_FALSE(LoadFrom(loaded, bad));
  EXPECT_EQ(loaded.GetValue("g", false, true), 1);
  // Load has already cleared the old sets and read "g" before it failed, so "kept" is gone.
  EXPECT_EQ(loaded.GetValue("kept", false, true), 0);
  bad = good;
  // The last byte is checked too, so a damaged tail fails the load.
  bad.back() ^= 1;
  EXPECT_FALSE(LoadFrom(loaded, bad));
  for (size_t cut : {size_t{3}, size_t{20}, good.size() - 1}) {
    bad.assign(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_FALSE(LoadFrom(loaded, bad)) << cut;
  }
  // A huge count is not believed beyond the bytes there are.
  bad = good;
  // Bytes 4 to 7 hold a count, and setting all four to 0xFF makes it larger than the block can
  // hold.
  bad[4] = bad[5] = bad[6] = bad[7] = 0xFF;
  EXPECT_FALSE(LoadFrom(loaded, bad));

  // A name field without a zero byte names the whole field.
  bad = good;
  // This fills the first record's name field from byte 8 to its end, leaving no zero byte.
  for (uint32_t i = 0; i < Keywords::kNameBytes; ++i) bad[8 + i] = 'n';
  ASSERT_TRUE(LoadFrom(loaded, bad));
  EXPECT_EQ(loaded.GetValue(std::string(Keywords::kNameBytes, 'n'), false, true), 1);
}

// Accepts the given number of bytes, then fails every write.
class ShortFile : public util::MemoryFile {
 public:
  explicit ShortFile(uint32_t room) : room_(room) { Open("", 0); }
  bool Write(const void* data, uint32_t count) override {
    // A write larger than the room left fails whole and writes nothing, so Save sees the failure
    // at the first write that does not fit.
    if (count > room_) return false;
    room_ -= count;
    return util::MemoryFile::Write(data, count);
  }

 private:
  uint32_t room_;
};

TEST_F(KeywordsTest, AFailedWriteFailsTheSave) {
  Keywords k;
  k.SetValue("g", false, 1, false);
  const uint32_t whole = 44 + Keywords::kRecordBytes;
  // This cuts the write off at the start, after 8 bytes, after the one record, and one byte short
  // of the end, so every one of these must fail the save.
  for (uint32_t room : {0u, 8u, 8u + Keywords::kRecordBytes, whole - 1}) {
    ShortFile out(room);
    EXPECT_FALSE(k.Save(out)) << room;
  }
  ShortFile enough(whole);
  EXPECT_TRUE(k.Save(enough));
}

TEST_F(KeywordsTest, DumpListsGlobalAndLocalKeywords) {
  Keywords k;
  k.SetValue("flag", false, 1, false);
  k.SetValue("coins", true, 40, false);
  {
    DebugCapture log;
    k.Dump();
    // The start banner is followed by 51 spaces of padding.
    EXPECT_NE(log.text().find("= START LOGGING KEYWORDS" + std::string(51, ' ')),
              std::string::npos);
    EXPECT_NE(log.text().find("GLOBAL KEYWORDS:"), std::string::npos);
    EXPECT_NE(log.text().find("   -> flag   :: 1"), std::string::npos);
    EXPECT_NE(log.text().find("LOCAL KEYWORDS:"), std::string::npos);
    EXPECT_NE(log.text().find("   -> coins   :: 40"), std::string::npos);
  }
  // With no current profile, Dump leaves out the local section and still writes the end banner.
  SetProfile(-1);
  DebugCapture log;
  k.Dump();
  EXPECT_EQ(log.text().find("LOCAL KEYWORDS:"), std::string::npos);
  EXPECT_NE(log.text().find("= END LOGGING KEYWORDS"), std::string::npos);
}

}  // namespace

namespace {

class KeywordOrderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = GameRMS::Instance();
    GameRMS::SetInstance(&rms_);
    // This uses the same swap of the save store as KeywordsTest, with profile 0 current.
    rms_.GetRecord().currentProfile = 0;
  }
  void TearDown() override { GameRMS::SetInstance(saved_); }
  GameRMS rms_;
  GameRMS* saved_ = nullptr;
};

// A set is written in the order its records were made, and a block read and written again is
// the same bytes: an idle start writes back what it loaded.
TEST_F(KeywordOrderTest, ReadAndWrittenAgainKeepsTheOrder) {
  Keywords k;
  const std::vector<std::string> names = {"zebra", "apple", "mango", "kiwi", "fig", "banana",
                                          "cherry", "date", "elder", "grape"};
  for (size_t i = 0; i < names.size(); ++i) {
    k.SetValue(names[i], false, static_cast<int32_t>(i + 1), false);
    k.SetValue(names[i] + "_local", true, 1, false);
  }
  util::MemoryFile out;
  out.Open("", 0);
  ASSERT_TRUE(k.Save(out));
  std::vector<uint8_t> first(out.GetBuffer(), out.GetBuffer() + out.GetPosition());
  // The global set's names in the file, in the order they were set.
  for (size_t i = 0; i < names.size(); ++i) {
    // Global record i starts at byte 8 + i * kRecordBytes, and its name is read up to the zero
    // byte.
    const char* at = reinterpret_cast<const char*>(first.data()) + 8 + i * Keywords::kRecordBytes;
    EXPECT_EQ(std::string(at), names[i]) << i;
  }
  std::vector<uint8_t> bytes = first;
  for (int round = 0; round < 2; ++round) {
    Keywords loaded;
    vfs::FileData file;
    file.data = bytes.data();
    file.size = static_cast<uint32_t>(bytes.size());
    file.ownsData = false;
    ASSERT_TRUE(loaded.Load(file));
    util::MemoryFile again;
    again.Open("", 0);
    ASSERT_TRUE(loaded.Save(again));
    bytes.assign(again.GetBuffer(), again.GetBuffer() + again.GetPosition());
    // Two rounds of load and save must give back the first block byte for byte.
    EXPECT_EQ(bytes, first) << "round " << round;
  }
}

}  // namespace
