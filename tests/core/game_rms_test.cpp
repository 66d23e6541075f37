#include "core/game_rms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "shell/game_app.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/hash.h"
#include "doubles/fake_message_boxes.h"
#include "platform/kernel/file_ops.h"
#include "support/temp_dir.h"
#include "core/lang_rules.h"

namespace {

using testing_support::TempDir;

class FolderHandler : public WindowHandlerWin32 {
 public:
  explicit FolderHandler(std::string folder)
      : WindowHandlerWin32(1024, 768), folder_(std::move(folder)) {}
  std::string GetSaveFolder() override { return folder_; }

 private:
  std::string folder_;
};

class TestApp : public GameApp {
 public:
  TestApp(const std::string& folder, std::string fileName)
      : GameApp(std::make_unique<FolderHandler>(folder)), fileName_(std::move(fileName)) {}
  std::string GetSaveFileName() override { return fileName_; }

 private:
  std::string fileName_;
};

// Records the hooks; optionally appends one block behind the record and reads it back.
class RecordingRMS : public GameRMS {
 public:
  void OnError(int code) override { errors.push_back(code); }
  bool LoadGameData(vfs::FileData& data) override {
    blockPosition = data.position;
    if (block.empty()) return true;
    std::string got(block.size(), 0);
    if (!data.Read(got.data(), static_cast<uint32_t>(got.size()))) return false;
    loadedBlock = got;
    return true;
  }
  bool SaveGameData(util::AbstractFile& file) override {
    return block.empty() || file.Write(block.data(), static_cast<uint32_t>(block.size()));
  }
  void OnProfileDeleted(int index) override { deleted.push_back(index); }
  void ResetProfile(int index) override { resetProfiles.push_back(index); }

  std::vector<int> errors;
  std::vector<int> deleted;
  std::vector<int> resetProfiles;
  std::string block;
  std::string loadedBlock;
  uint32_t blockPosition = 0;
};

uint32_t U32At(const std::string& b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

float F32At(const std::string& b, size_t at) {
  float v;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

void PutU32(std::string& b, size_t at, uint32_t v) {
  std::memcpy(b.data() + at, &v, 4);
}

// Stores the checksum a sound file carries.
void Seal(std::string& b) {
  PutU32(b, 12, 0);
  PutU32(b, 12, HashBytes(b.data(), static_cast<uint32_t>(b.size())));
}

bool Exists(const std::string& path) {
  return util::FileIO::Exists(path);
}

constexpr size_t kSlot0 = 285;

class GameRMSTest : public ::testing::Test {
 protected:
  GameRMSTest() : app_(dir_.path() + "/", "Cuca_Test.rms") {}

  std::string SavePath() const { return dir_.File("Cuca_Test.rms"); }
  std::string BackupPath() const { return SavePath() + "_"; }
  std::string CrcPath() const { return dir_.File("cuca_test.crc"); }
  std::string TmpPath() const { return dir_.File("cuca_test.tmp"); }

  // A new store loaded from the folder, as at start-up.
  std::unique_ptr<RecordingRMS> LoadStore(const std::string& block = "") {
    auto store = std::make_unique<RecordingRMS>();
    app_.ConfigureRMS(*store);
    store->block = block;
    store->Load();
    return store;
  }

  // A sound file holding one profile of the given name.
  std::string SoundFileWith(const std::string& name) {
    auto store = LoadStore();
    store->AddProfile(name, "english", "");
    EXPECT_TRUE(store->Save());
    std::string bytes = TempDir::Read(SavePath());
    platform::DeleteDiskFile(SavePath());
    platform::DeleteDiskFile(BackupPath());
    return bytes;
  }

  TempDir dir_;
  TestApp app_;
  platform::FakeMessageBoxes boxes_;
};

TEST_F(GameRMSTest, MissingFileWritesFreshRecordWithExactLayout) {
  testing_support::DebugCapture log;
  auto store = LoadStore();
  // A fresh save folder is a player's first start, said as a warning and not an error.
  EXPECT_NE(log.text().find("Savegame doesn't exist. Recreating!: " + SavePath()),
            std::string::npos);
  EXPECT_NE(log.text().find("[MSG_WARNING]"), std::string::npos);
  EXPECT_EQ(log.text().find("[MSG_ERROR]"), std::string::npos) << log.text();
  EXPECT_TRUE(store->IsLoaded());
  EXPECT_TRUE(store->errors.empty());
  EXPECT_TRUE(boxes_.calls().empty());

  std::string b = TempDir::Read(SavePath());
  ASSERT_EQ(b.size(), 285549u);
  EXPECT_EQ(U32At(b, 0), 0x64666C74u);
  EXPECT_EQ(U32At(b, 4), 130u);
  EXPECT_EQ(U32At(b, 8), 0u);
  EXPECT_EQ(b[16], 0);  // system cursor
  EXPECT_EQ(b[17], 1);  // full screen
  EXPECT_EQ(b[18], 0);  // hints
  EXPECT_EQ(F32At(b, 19), 100.0f);
  EXPECT_EQ(F32At(b, 23), 100.0f);
  EXPECT_EQ(b[27], 0);
  EXPECT_EQ(U32At(b, 277), 0u);
  EXPECT_EQ(U32At(b, 281), 0u);
  for (size_t slot : {size_t{0}, size_t{6}}) {
    size_t base = kSlot0 + slot * 40752;
    for (size_t e : {size_t{0}, size_t{1999}}) {
      EXPECT_EQ(U32At(b, base + 750 + e * 12), 0u);
      EXPECT_EQ(U32At(b, base + 750 + e * 12 + 8), 10000u);
    }
  }
  uint32_t stored = U32At(b, 12);
  PutU32(b, 12, 0);
  EXPECT_EQ(stored, HashBytes(b.data(), static_cast<uint32_t>(b.size())));

  EXPECT_FALSE(Exists(TmpPath()));
  EXPECT_FALSE(Exists(BackupPath()));
}

TEST_F(GameRMSTest, ProfileFieldsSitAtTheirOffsetsAndRoundTrip) {
  auto store = LoadStore("BLOCK");
  store->SetLanguage("french");
  ASSERT_TRUE(store->AddProfile("Ann", "english", "Paris"));
  store->SetProfileValue(0, -5);
  store->SetProfileValue(2999, 77);
  store->GetRecord().soundVolume = 42.5f;
  ASSERT_TRUE(store->Save());

  std::string b = TempDir::Read(SavePath());
  ASSERT_EQ(b.size(), 285549u + 5);
  EXPECT_EQ(b.substr(285549), "BLOCK");
  EXPECT_EQ(F32At(b, 19), 42.5f);
  EXPECT_STREQ(b.c_str() + 27, "french");
  EXPECT_EQ(U32At(b, 277), 1u);
  EXPECT_STREQ(b.c_str() + kSlot0, "Ann");
  EXPECT_STREQ(b.c_str() + kSlot0 + 250, "english");
  EXPECT_STREQ(b.c_str() + kSlot0 + 500, "Paris");
  EXPECT_EQ(static_cast<int32_t>(U32At(b, kSlot0 + 24750)), -5);
  EXPECT_EQ(U32At(b, kSlot0 + 24750 + 2999 * 4), 77u);

  auto again = LoadStore("BLOCK");
  EXPECT_TRUE(again->errors.empty());
  EXPECT_EQ(again->blockPosition, 285549u);
  EXPECT_EQ(again->loadedBlock, "BLOCK");
  EXPECT_EQ(again->GetLanguageText(), "french");
  EXPECT_EQ(again->GetRecord().soundVolume, 42.5f);
  ASSERT_NE(again->GetCurrentProfile(), nullptr);
  EXPECT_STREQ(again->GetCurrentProfile()->name, "Ann");
  EXPECT_EQ(again->GetProfileValue(0), -5);
  EXPECT_EQ(again->GetProfileValue(2999), 77);
}

// A save that is not sound and has no backup: kept aside under ".crc", and what of it reads
// as this store's record is kept (here the profile), else the store starts afresh.
TEST_F(GameRMSTest, DamagedFilesAreKeptAsCrcAndWhatReadsIsKept) {
  std::string sound = SoundFileWith("Ann");
  struct Case {
    const char* what;
    std::string bytes;
    int profiles;  // what the store holds after it
    const char* said = "Profiles kept: Ann";
  };
  const char* reset = "Your profile has been corrupted, and is being reset.";
  std::string flippedBlock = sound + "xyz";
  Seal(flippedBlock);
  flippedBlock[flippedBlock.size() - 1] = 'Z';
  std::string count8 = sound;
  PutU32(count8, 277, 8);
  Seal(count8);
  std::string countNegative = sound;
  PutU32(countNegative, 277, 0xFFFFFFFFu);
  Seal(countNegative);
  std::string wrongSum = sound;
  PutU32(wrongSum, 12, U32At(sound, 12) + 1);
  std::string noise(300000, '\0');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>((i * 7919u) >> 3);
  const Case cases[] = {
      {"one byte short", sound.substr(0, 285548), 1},
      {"cut inside the first slot's values", sound.substr(0, kSlot0 + 30000), 1},
      {"cut inside the first name", sound.substr(0, kSlot0 + 100), 0, "Profiles kept: -"},
      {"empty", "", 0, reset},
      {"random bytes", noise, 0, reset},
      {"checksum wrong", wrongSum, 1},
      {"block byte changed", flippedBlock, 1},
      {"profile count 8", count8, 1},
      {"profile count -1", countNegative, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* f : {"Cuca_Test.rms", "Cuca_Test.rms_", "cuca_test.crc"})
      platform::DeleteDiskFile(dir_.File(f));
    dir_.Write("Cuca_Test.rms", c.bytes);
    boxes_.clear();
    auto store = LoadStore();
    EXPECT_EQ(store->errors, std::vector<int>{6});
    EXPECT_TRUE(store->IsLoaded());
    ASSERT_EQ(store->GetRecord().profileCount, c.profiles);
    if (c.profiles == 1) {
      EXPECT_STREQ(store->GetProfile(0)->name, "Ann");
    }
    ASSERT_EQ(boxes_.calls().size(), 1u);
    EXPECT_EQ(boxes_.calls()[0].caption, "Saved Game Corrupted");
    const std::string& text = boxes_.calls()[0].text;
    EXPECT_NE(text.find(c.said), std::string::npos) << text;
    EXPECT_NE(text.find("The damaged file is kept as: " + CrcPath()), std::string::npos) << text;
    EXPECT_EQ(TempDir::Read(CrcPath()), c.bytes);
    EXPECT_FALSE(Exists(BackupPath()));
    // The next start finds a sound save holding the same.
    boxes_.clear();
    auto again = LoadStore();
    EXPECT_TRUE(again->errors.empty());
    EXPECT_TRUE(boxes_.calls().empty());
    EXPECT_EQ(again->GetRecord().profileCount, c.profiles);
    EXPECT_EQ(TempDir::Read(CrcPath()), c.bytes);
  }
}

TEST_F(GameRMSTest, UnreadableSaveIsKeptAsideNotOverwritten) {
  std::filesystem::create_directory(SavePath());  // there, but no file to read
  auto store = LoadStore();
  EXPECT_EQ(store->errors, std::vector<int>{6});
  EXPECT_TRUE(std::filesystem::is_directory(CrcPath()));
  EXPECT_EQ(TempDir::Read(SavePath()).size(), 285549u);
}

TEST_F(GameRMSTest, DamagedSaveWithSoundBackupLoadsTheBackup) {
  dir_.Write("Cuca_Test.rms_", SoundFileWith("Ann"));
  dir_.Write("Cuca_Test.rms", "damaged");
  auto store = LoadStore();
  EXPECT_EQ(store->errors, std::vector<int>{6});
  ASSERT_EQ(boxes_.calls().size(), 1u);
  // The box says what happened: the backup came back, nothing was reset.
  EXPECT_NE(boxes_.calls()[0].text.find("replaced by its backup"), std::string::npos)
      << boxes_.calls()[0].text;
  ASSERT_EQ(store->GetRecord().profileCount, 1);
  EXPECT_STREQ(store->GetProfile(0)->name, "Ann");
  EXPECT_EQ(TempDir::Read(CrcPath()), "damaged");
  EXPECT_FALSE(Exists(BackupPath()));
}

TEST_F(GameRMSTest, DamagedSaveAndDamagedBackupAreBothKeptAndReset) {
  dir_.Write("Cuca_Test.rms_", "old damage");
  dir_.Write("Cuca_Test.rms", "damaged");
  auto store = LoadStore();
  EXPECT_EQ(store->errors, (std::vector<int>{6, 6}));
  // One box, with the outcome: the profile was reset; it names both copies.
  ASSERT_EQ(boxes_.calls().size(), 1u);
  EXPECT_EQ(boxes_.calls()[0].text,
            "Your profile has been corrupted, and is being reset.\nThe damaged files are kept "
            "as: " + CrcPath() + ", " + CrcPath() + "_");
  EXPECT_EQ(TempDir::Read(CrcPath()), "damaged");
  EXPECT_EQ(TempDir::Read(CrcPath() + "_"), "old damage");
  EXPECT_EQ(store->GetRecord().profileCount, 0);
  EXPECT_EQ(TempDir::Read(SavePath()).size(), 285549u);
}

// Damaged loads one after another: every damaged file keeps a name of its own, and each box
// names the copy its load made.
TEST_F(GameRMSTest, EveryDamagedFileKeepsANameOfItsOwn) {
  const std::string sound = SoundFileWith("Ann");
  const std::vector<std::string> damaged = {"first damage", "second damage", "third damage"};
  const std::vector<std::string> names = {CrcPath(), CrcPath() + "_", CrcPath() + "_2"};
  for (size_t i = 0; i < damaged.size(); ++i) {
    SCOPED_TRACE(i);
    dir_.Write("Cuca_Test.rms", damaged[i]);
    boxes_.clear();
    auto store = LoadStore();
    ASSERT_EQ(boxes_.calls().size(), 1u);
    EXPECT_NE(boxes_.calls()[0].text.find("kept as: " + names[i]), std::string::npos)
        << boxes_.calls()[0].text;
    for (size_t j = 0; j <= i; ++j) EXPECT_EQ(TempDir::Read(names[j]), damaged[j]);
  }
}

TEST_F(GameRMSTest, MissingSaveWithSoundBackupLoadsTheBackup) {
  dir_.Write("Cuca_Test.rms_", SoundFileWith("Ann"));
  auto store = LoadStore();
  EXPECT_TRUE(store->errors.empty());
  EXPECT_TRUE(boxes_.calls().empty());
  ASSERT_EQ(store->GetRecord().profileCount, 1);
  EXPECT_STREQ(store->GetProfile(0)->name, "Ann");
}

// A sound file of another release is never read, written over or moved onto the backup: it
// is set aside whole under a name of its own, the backup is loaded when it is this version's
// and sound, and a box says what was set aside and why. Two starts each.
TEST_F(GameRMSTest, OtherVersionIsSetAsideAndTheBackupLoaded) {
  std::string foreign = SoundFileWith("Ann");
  PutU32(foreign, 4, 0x03000083);
  Seal(foreign);
  const std::string backup = SoundFileWith("Bob");
  std::string foreignBackup = backup;
  PutU32(foreignBackup, 4, 0x03000081);
  Seal(foreignBackup);
  const std::string kept = dir_.File("cuca_test.v03000083");
  struct Case {
    const char* what;
    std::string backup;     // empty: none
    const char* profile;    // what the store holds, or none
    const char* outcome;    // in the box
  };
  const Case cases[] = {
      {"no backup", "", nullptr, "The game starts with a new saved game."},
      {"sound backup", backup, "Bob", "Its backup, the save before it, has been loaded"},
      {"damaged backup", "old damage", nullptr, "is being reset"},
      {"backup of another version too", foreignBackup, nullptr, "new saved game"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& e : std::filesystem::directory_iterator(dir_.path()))
      std::filesystem::remove(e.path());
    dir_.Write("Cuca_Test.rms", foreign);
    if (!c.backup.empty()) dir_.Write("Cuca_Test.rms_", c.backup);
    boxes_.clear();
    auto store = LoadStore();
    EXPECT_EQ(store->errors.front(), 5);
    ASSERT_EQ(store->GetRecord().profileCount, c.profile ? 1 : 0);
    if (c.profile) {
      EXPECT_STREQ(store->GetProfile(0)->name, c.profile);
    }
    ASSERT_EQ(boxes_.calls().size(), 1u);
    const std::string& text = boxes_.calls()[0].text;
    EXPECT_NE(text.find("written by another version of the game"), std::string::npos) << text;
    EXPECT_NE(text.find("kept unchanged as: " + kept), std::string::npos) << text;
    EXPECT_NE(text.find(c.outcome), std::string::npos) << text;
    EXPECT_EQ(U32At(TempDir::Read(SavePath()), 4), 130u);

    // The second start loads this version's save without a word; the foreign file is kept
    // byte for byte, and it never became the backup.
    boxes_.clear();
    auto again = LoadStore();
    EXPECT_TRUE(again->errors.empty());
    EXPECT_TRUE(boxes_.calls().empty());
    ASSERT_TRUE(again->Save());
    ASSERT_EQ(again->GetRecord().profileCount, c.profile ? 1 : 0);
    EXPECT_EQ(TempDir::Read(kept), foreign);
    EXPECT_NE(TempDir::Read(BackupPath()), foreign);
    if (c.what == std::string("backup of another version too")) {
      EXPECT_EQ(TempDir::Read(dir_.File("cuca_test.v03000081")), foreignBackup);
    }
  }
}

// A sound checksum over blocks that do not read is a damaged save: kept aside, and the
// backup, when there is a sound one, is loaded instead; without one, what reads of the
// damaged save is kept (its record, so every profile) and the player is told where the
// damaged copy lies.
TEST_F(GameRMSTest, BlocksThatDoNotLoadFallBackToTheBackupOrKeepWhatReads) {
  const std::string recordOnly = SoundFileWith("Bob");  // no block behind the record
  std::string withBlock;
  {
    auto store = LoadStore("BLOCK");
    store->AddProfile("Ann", "english", "");
    ASSERT_TRUE(store->Save());
    withBlock = TempDir::Read(SavePath());
  }
  struct Case {
    const char* what;
    const char* backup;  // the backup's bytes, or none
    const char* profile;  // the profile loaded
    std::vector<int> errors;
  };
  for (const Case& c : {Case{"sound backup", "with block", "Ann", {5}},
                        Case{"no backup", nullptr, "Bob", {5}},
                        Case{"damaged backup", "old damage", "Bob", {5, 6}}}) {
    SCOPED_TRACE(c.what);
    for (const char* f : {"Cuca_Test.rms", "Cuca_Test.rms_", "cuca_test.crc", "cuca_test.crc_"})
      platform::DeleteDiskFile(dir_.File(f));
    dir_.Write("Cuca_Test.rms", recordOnly);
    const std::string backup = !c.backup                          ? ""
                               : std::string(c.backup) == "with block" ? withBlock
                                                                       : c.backup;
    if (c.backup) dir_.Write("Cuca_Test.rms_", backup);
    boxes_.clear();
    auto store = LoadStore("BLOCK");
    EXPECT_EQ(store->errors, c.errors);
    EXPECT_TRUE(store->IsLoaded());
    EXPECT_EQ(TempDir::Read(CrcPath()), recordOnly);
    ASSERT_EQ(boxes_.calls().size(), 1u);
    ASSERT_EQ(store->GetRecord().profileCount, 1);
    EXPECT_STREQ(store->GetProfile(0)->name, c.profile);
    if (std::string(c.profile) == "Ann") {
      EXPECT_EQ(TempDir::Read(SavePath()), withBlock);
    } else {
      const std::string& text = boxes_.calls()[0].text;
      EXPECT_NE(text.find("Profiles kept: Bob\n"), std::string::npos) << text;
      EXPECT_NE(text.find(c.backup ? "The damaged files are kept as: " + CrcPath() + ", "
                                   : "The damaged file is kept as: " + CrcPath()),
                std::string::npos)
          << text;
      if (c.backup) {
        EXPECT_EQ(TempDir::Read(CrcPath() + "_"), backup);
      }
    }
    // The next start loads what this one left, without a word.
    boxes_.clear();
    auto again = LoadStore("BLOCK");
    EXPECT_TRUE(again->errors.empty());
    EXPECT_TRUE(boxes_.calls().empty());
    ASSERT_EQ(again->GetRecord().profileCount, 1);
    EXPECT_STREQ(again->GetProfile(0)->name, c.profile);
    EXPECT_EQ(again->loadedBlock, "BLOCK");
  }
}

// A save stopped between its two renames: no save, the previous one as the backup and the
// new one complete as ".tmp". The ".tmp" is put in place when it passes the save's check.
TEST_F(GameRMSTest, CompleteTempFileIsRolledForward) {
  const std::string older = SoundFileWith("Old");
  const std::string newer = SoundFileWith("New");
  std::string cut = newer.substr(0, newer.size() - 1);
  std::string flipped = newer;
  flipped[kSlot0] = 'M';  // checksum no longer matches
  struct Case {
    const char* what;
    std::string temp;
    const char* loaded;
  };
  for (const Case& c : {Case{"complete", newer, "New"}, Case{"cut short", cut, "Old"},
                        Case{"flipped", flipped, "Old"}}) {
    SCOPED_TRACE(c.what);
    for (const char* f : {"Cuca_Test.rms", "Cuca_Test.rms_", "cuca_test.tmp"})
      platform::DeleteDiskFile(dir_.File(f));
    dir_.Write("Cuca_Test.rms_", older);
    dir_.Write("cuca_test.tmp", c.temp);
    auto store = LoadStore();
    EXPECT_TRUE(store->errors.empty());
    EXPECT_TRUE(boxes_.calls().empty());
    ASSERT_EQ(store->GetRecord().profileCount, 1);
    EXPECT_STREQ(store->GetProfile(0)->name, c.loaded);
    // A rolled-forward ".tmp" leaves the backup for later; a bad one is left to the next save.
    EXPECT_EQ(Exists(BackupPath()), std::string(c.loaded) == "New");
  }
  // With a save in place the ".tmp" is never looked at.
  dir_.Write("Cuca_Test.rms", older);
  dir_.Write("cuca_test.tmp", newer);
  auto store = LoadStore();
  EXPECT_STREQ(store->GetProfile(0)->name, "Old");
}

// A full disk or a folder that cannot be written: the previous save stays byte for byte, and
// the player is told once per run, however many saves fail.
TEST_F(GameRMSTest, FailedSavesKeepThePreviousFileAndTellThePlayerOnce) {
  for (platform::FileOp op : {platform::FileOp::kOpen, platform::FileOp::kWrite}) {
    SCOPED_TRACE(static_cast<int>(op));
    auto store = LoadStore();
    store->AddProfile("Ann", "", "");
    ASSERT_TRUE(store->Save());
    const std::string before = TempDir::Read(SavePath());
    const std::string backup = TempDir::Read(BackupPath());
    store->AddProfile("Bob", "", "");
    boxes_.clear();
    platform::SetFileOpFaultHook([op](platform::FileOp at, const std::string& path) {
      return !(at == op && path.find(".tmp") != std::string::npos);
    });
    EXPECT_FALSE(store->Save());
    EXPECT_FALSE(store->Save());
    platform::SetFileOpFaultHook(nullptr);
    EXPECT_EQ(store->errors,
              (std::vector<int>(2, op == platform::FileOp::kOpen ? 9 : 10)));
    EXPECT_EQ(TempDir::Read(SavePath()), before);
    EXPECT_EQ(TempDir::Read(BackupPath()), backup);
    EXPECT_FALSE(Exists(TmpPath()));
    ASSERT_EQ(boxes_.calls().size(), 1u);
    EXPECT_EQ(boxes_.calls()[0].caption, "Game Not Saved");
    EXPECT_NE(boxes_.calls()[0].text.find(SavePath()), std::string::npos);
    // Once the folder takes files again, saving works and says nothing.
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(boxes_.calls().size(), 1u);
  }
}

// A folder standing at the temporary name refuses the file: the temporary file cannot be
// opened (9), not a failed write (10), and the folder stays as it was.
TEST_F(GameRMSTest, AFolderAtTheTemporaryNameCannotBeOpened) {
  auto store = LoadStore();
  store->AddProfile("Ann", "", "");
  ASSERT_TRUE(store->Save());
  const std::string before = TempDir::Read(SavePath());
  std::filesystem::create_directories(TmpPath());
  store->AddProfile("Bob", "", "");
  store->errors.clear();
  EXPECT_FALSE(store->Save());
  EXPECT_EQ(store->errors, std::vector<int>{9});
  EXPECT_EQ(TempDir::Read(SavePath()), before);
  EXPECT_TRUE(std::filesystem::is_directory(TmpPath()));
  EXPECT_FALSE(Exists(TmpPath()));
}

TEST_F(GameRMSTest, SavingTwiceKeepsPreviousAsBackup) {
  auto store = LoadStore();
  store->AddProfile("Ann", "", "");
  ASSERT_TRUE(store->Save());
  std::string first = TempDir::Read(SavePath());
  store->AddProfile("Bob", "", "");
  ASSERT_TRUE(store->Save());
  EXPECT_EQ(TempDir::Read(BackupPath()), first);
  EXPECT_NE(TempDir::Read(SavePath()), first);
  EXPECT_FALSE(Exists(TmpPath()));
}

// Fails the n-th disk step of a save and, when `crash`, every step after it too (nothing
// runs after a crash, not even clean-up). Whatever the step, a later load must find either
// the old or the new profiles, never a reset record.
TEST_F(GameRMSTest, InterruptedSaveAlwaysLeavesALoadableSave) {
  for (bool crash : {false, true}) {
    for (int failAt = 0;; ++failAt) {
      SCOPED_TRACE(testing::Message() << "crash " << crash << " step " << failAt);
      for (const char* f : {"Cuca_Test.rms", "Cuca_Test.rms_", "cuca_test.tmp"})
        platform::DeleteDiskFile(dir_.File(f));
      {
        auto store = LoadStore();
        store->AddProfile("Old", "", "");
        ASSERT_TRUE(store->Save());
      }
      std::string previous = TempDir::Read(SavePath());
      auto store = LoadStore();
      ASSERT_EQ(store->GetRecord().profileCount, 1);
      store->AddProfile("New", "", "");

      int step = 0;
      bool failed = false;
      platform::SetFileOpFaultHook([&](platform::FileOp, const std::string&) {
        bool fail = crash ? step >= failAt : step == failAt;
        ++step;
        failed = failed || fail;
        return !fail;
      });
      bool saved = store->Save();
      platform::SetFileOpFaultHook(nullptr);
      EXPECT_EQ(saved, !failed);
      EXPECT_EQ(store->errors.empty(), !failed);
      // Open, write, sync and close of the ".tmp" come first: failing any of them leaves the
      // previous save untouched in place.
      if (failAt < 4) {
        EXPECT_EQ(TempDir::Read(SavePath()), previous);
      }

      // A failed save tells the player once; the load after it says nothing.
      EXPECT_EQ(boxes_.calls().size(), failed ? 1u : 0u);
      boxes_.clear();
      auto reloaded = LoadStore();
      EXPECT_TRUE(reloaded->errors.empty());
      EXPECT_TRUE(boxes_.calls().empty());
      int count = reloaded->GetRecord().profileCount;
      EXPECT_TRUE(count == 1 || count == 2) << count;
      // Stopped after the save went to the backup: the complete ".tmp" is rolled forward.
      if (failAt == 5) {
        EXPECT_EQ(count, 2);
      }
      EXPECT_STREQ(reloaded->GetProfile(0)->name, "Old");
      if (!failed) {
        EXPECT_EQ(count, 2);
        break;
      }
    }
  }
}

TEST_F(GameRMSTest, UnterminatedTextsAreCutAtTheirField) {
  std::string b = SoundFileWith("Ann");
  std::memset(b.data() + 27, 'L', 250);
  std::memset(b.data() + kSlot0, 'N', 750);
  Seal(b);
  dir_.Write("Cuca_Test.rms", b);
  auto store = LoadStore();
  EXPECT_TRUE(store->errors.empty());
  EXPECT_EQ(store->GetLanguageText(), std::string(249, 'L'));
  EXPECT_EQ(std::strlen(store->GetProfile(0)->name), 249u);
  EXPECT_EQ(std::strlen(store->GetProfile(0)->location), 249u);
}

TEST_F(GameRMSTest, DerivedNamesLowerCaseOnlyTheFileName) {
  TempDir other;
  std::string folder = other.path() + "/Saves.Dir/";
  GameRMS store;
  store.SetSaveLocation(folder, "Cuca_Big.RMS");
  EXPECT_EQ(store.GetSavePath(), folder + "Cuca_Big.RMS");
  EXPECT_EQ(store.GetBackupName(), folder + "Cuca_Big.RMS_");
  EXPECT_EQ(store.GetTempName(), folder + "cuca_big.tmp");
  EXPECT_EQ(store.GetDamagedName(), folder + "cuca_big.crc");

  GameRMS bare;
  bare.SetSaveLocation(folder, "nodot");
  EXPECT_EQ(bare.GetTempName(), folder + "nodot.tmp");
}

TEST_F(GameRMSTest, ProfilesAddSelectAndDelete) {
  auto store = LoadStore();
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(store->AddProfile("P" + std::to_string(i), "", ""));
  EXPECT_FALSE(store->AddProfile("P7", "", ""));
  EXPECT_EQ(store->GetRecord().profileCount, 7);
  EXPECT_EQ(store->resetProfiles.size(), 7u);

  store->SetProfile(3);
  store->DeleteProfile(1);  // a later profile follows its slot down
  EXPECT_EQ(store->GetRecord().currentProfile, 2);
  EXPECT_STREQ(store->GetCurrentProfile()->name, "P3");
  EXPECT_STREQ(store->GetProfile(1)->name, "P2");
  EXPECT_EQ(store->deleted, std::vector<int>{1});

  store->SetProfile(9);  // ignored
  EXPECT_EQ(store->GetRecord().currentProfile, 2);
  store->DeleteProfile(6);  // only 6 left: ignored
  EXPECT_EQ(store->GetRecord().profileCount, 6);

  store->SetProfile(0);
  store->DeleteProfile(0);
  EXPECT_EQ(store->GetRecord().currentProfile, -1);
  EXPECT_EQ(store->GetCurrentProfile(), nullptr);
  EXPECT_STREQ(store->GetProfileOrDummy()->name, "");
  EXPECT_STREQ(store->GetProfile(-1)->name, "");
  EXPECT_EQ(store->GetProfileValue(5), 0);
  store->SetProfileValue(5, 9);  // no current profile: nothing stored

  store->SetProfile(0);
  store->SetProfileValue(-1, 9);
  store->SetProfileValue(3000, 9);
  EXPECT_EQ(store->GetProfileValue(3000), 0);
  EXPECT_EQ(store->GetProfileValue(-1), 0);

  std::string tooLong(250, 'x');
  int before = store->GetRecord().profileCount;
  EXPECT_FALSE(store->AddProfile(tooLong, "", ""));
  EXPECT_FALSE(store->AddProfile("ok", "", tooLong));
  EXPECT_EQ(store->GetRecord().profileCount, before);
}

TEST_F(GameRMSTest, CheatNameSetsTheFlag) {
  struct Case {
    std::string setting;
    std::string name;
    bool cheat;
  };
  const Case cases[] = {
      {"o_po_y_lumbrel", "O_PO_Y_Lumbrel", true},
      {"o_po_y_lumbrel", "o_po_y_lumbrel and more", true},
      {"o_po_y_lumbrel", "o_po_y_lumbre", false},
      {"o_po_y_lumbrel", "Ann", false},
      {"velmorund", "Velmorund", true},
      {"", "", false},
      {"", "o_po_y_lumbrel", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting + " / " + c.name);
    app_.SetCheatName(c.setting);
    auto store = LoadStore();
    store->AddProfile(c.name, "", "");
    ASSERT_NE(store->GetCurrentProfile(), nullptr);
    EXPECT_EQ(store->GetCurrentProfile()->cheat, c.cheat ? 1 : 0);
    app_.SetRMS(std::move(store));
    EXPECT_EQ(app_.IsCheatProfile(), c.cheat);
    app_.SetRMS(nullptr);
  }
  EXPECT_TRUE(app_.IsCheatProfile());  // no store
  EXPECT_EQ(std::string(GameApp::kDefaultCheatName), "o_po_y_lumbrel");
}

TEST_F(GameRMSTest, NameValidationCodes) {
  auto store = LoadStore();
  store->AddProfile("Ann", "", "");
  struct Case {
    std::u16string name;
    int code;  // 0: valid
  };
  const Case cases[] = {
      {u"", 11},
      {std::u16string(249, u'a'), 12},
      {std::u16string(248, u'a'), 0},
      {std::u16string(124, u'\u00e9') + u"a", 12},  // 125 characters, 249 bytes
      {std::u16string(124, u'\u00e9'), 0},
      {u"   ", 13},
      {u" \t\r\n\v\f", 13},
      {u"aNN", 14},
      {u"Ann2", 0},
  };
  for (const Case& c : cases) {
    store->errors.clear();
    EXPECT_EQ(store->ValidateProfileNameW(c.name), c.code == 0);
    EXPECT_EQ(store->errors, c.code ? std::vector<int>{c.code} : std::vector<int>{});
  }
}

TEST_F(GameRMSTest, SettingsAccessors) {
  auto store = LoadStore();
  store->SetLanguage(std::string(300, 'g'));
  EXPECT_EQ(store->GetLanguageText(), std::string(249, 'g'));
  store->SetFullScreen(false);
  EXPECT_FALSE(store->GetFullScreen());
  EXPECT_EQ(store->GetRecord().fullScreen, 0);
  EXPECT_EQ(GameRMS::Instance(), nullptr);
  auto made = std::make_unique<RecordingRMS>();
  RecordingRMS* held = made.get();
  app_.SetRMS(std::move(made));
  EXPECT_EQ(GameRMS::Instance(), held);
}

TEST(GameRMSLanguageTest, LanguageSelectsTheLineBreakingRule) {
  GameRMS store;
  store.SetLanguage("japanese");
  EXPECT_EQ(lang::Rules::Instance().GetKind(), lang::Rules::Kind::kJapanese);
  store.SetLanguage("japanese2");
  EXPECT_EQ(lang::Rules::Instance().GetKind(), lang::Rules::Kind::kLatin);
  EXPECT_EQ(lang::Rules::Instance().GetLanguage(), "japanese2");
}

namespace game_rms_memory_test {

// The in-memory read judges the bytes as a load judges the file, without the disk.
TEST_F(GameRMSTest, LoadFromMemoryReadsOnlySoundSaves) {
  const std::string sound = SoundFileWith("Ann");
  std::string wrongSum = sound;
  PutU32(wrongSum, 12, U32At(sound, 12) + 1);
  struct Case {
    const char* what;
    std::string bytes;
    int profiles;
  };
  for (const Case& c : {Case{"sound", sound, 1}, Case{"checksum wrong", wrongSum, 0},
                        Case{"short", sound.substr(0, 100), 0}, Case{"empty", "", 0}}) {
    SCOPED_TRACE(c.what);
    std::string buffer = c.bytes;
    vfs::FileData file;
    file.data = reinterpret_cast<uint8_t*>(buffer.data());
    file.size = static_cast<uint32_t>(buffer.size());
    file.ownsData = false;
    RecordingRMS store;
    EXPECT_EQ(store.LoadFromMemory(file), c.profiles == 1);
    EXPECT_TRUE(store.IsLoaded());
    EXPECT_EQ(store.GetRecord().profileCount, c.profiles);
  }
  EXPECT_FALSE(Exists(SavePath()));
  EXPECT_TRUE(boxes_.calls().empty());
}

}  // namespace game_rms_memory_test

}  // namespace
