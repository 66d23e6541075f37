// The framework save store: the five blocks in the save file, damaged files, profiles
// across a restart, and the keyword logic.
#include "hom/core/hom_game_rms.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "doubles/fake_content.h"
#include "shell/game_app.h"
#include "app/window_handler.h"
#include "core/file.h"
#include "core/file_system.h"
#include "core/hash.h"
#include "core/log.h"
#include "doubles/fake_message_boxes.h"
#include "hom/core/hom_deferred_room.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/core/hom_keyword_data.h"
#include "hom/core/hom_minigame_save.h"
#include "hom/core/hom_profile_data.h"
#include "hom/core/hom_records.h"
#include "hom/core/hom_save_io.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom_save_bytes.h"
#include "platform/kernel/file_ops.h"
#include "support/temp_dir.h"

namespace {

using hom::HOMGameRMS;
using hom::HOMProfileData;
using hom_test::Bytes;
using testing_support::TempDir;

// Points the save folder at the test's temporary directory, so the store reads and writes only
// there.
class RmsFolderHandler : public WindowHandlerWin32 {
 public:
  explicit RmsFolderHandler(std::string folder)
      : WindowHandlerWin32(1024, 768), folder_(std::move(folder)) {}
  std::string GetSaveFolder() override { return folder_; }

 private:
  std::string folder_;
};

// Names the save file "hom_test.rms", which SavePath and DamagedPath both build on.
class RmsTestApp : public GameApp {
 public:
  explicit RmsTestApp(const std::string& folder)
      : GameApp(std::make_unique<RmsFolderHandler>(folder)) {}
  std::string GetSaveFileName() override { return "hom_test.rms"; }
};

// Collects each code OnError receives, in order, so a test can compare the whole list of errors
// from one start.
class RecordingStore : public HOMGameRMS {
 public:
  void OnError(int code) override { errors.push_back(code); }
  std::vector<int> errors;
};

// Item record for the one item "key", with no groups and the generic sound left on.
class ItemView : public hom::ItemRecordView {
 public:
  const std::string& GetName() const override { return name_; }
  int GetGroupCount() const override { return 0; }
  std::string GetGroupName(int) const override { return ""; }
  bool DisablesGenericSound() const override { return false; }

 private:
  std::string name_ = "key";
};
// Wired into the fixture's content: only "key" resolves, and every other name gives null.
const hom::ItemRecordView* FindKeyRecord(const std::string& name) {
  static ItemView key;
  return name == "key" ? &key : nullptr;
}

// Minigame record carrying a single u32; restoring does nothing and storing reports success, so
// only the read and write hooks touch the file.
class TickSave : public hom::AbstractMinigameSave {
 public:
  using AbstractMinigameSave::AbstractMinigameSave;
  void RestoreMinigame(hom::HOMMinigameBase*) override {}
  bool StoreMinigame(hom::HOMMinigameBase*) override { return true; }
  uint32_t value = 0;
};
// When set, WriteTick fails, which makes a whole Save fail; the fixture's destructor clears it for
// the next test.
bool g_tickWriteFails = false;
// Factory the registry uses to build "ho_normal" records; the casts in ReadTick and WriteTick rely
// on every such record being a TickSave.
hom::AbstractMinigameSave* MakeTick(const std::string& t, hom::MinigameSaveReader r,
                                    hom::MinigameSaveWriter w) {
  return new TickSave(t, r, w);
}
bool ReadTick(vfs::FileData& d, hom::AbstractMinigameSave* r) {
  return hom::ReadSaveU32(d, static_cast<TickSave*>(r)->value);
}
// With the flag set the value is not written at all and false comes back.
bool WriteTick(util::AbstractFile& f, hom::AbstractMinigameSave* r) {
  return !g_tickWriteFails && hom::WriteSaveU32(f, static_cast<TickSave*>(r)->value);
}

class HOMGameRMSTest : public ::testing::Test {
 protected:
  // dir_ is declared before app_, so the directory already exists when app_ takes its path; the
  // trailing slash lets the app join the file name directly.
  HOMGameRMSTest() : app_(dir_.path() + "/") {
    content_.findItem = &FindKeyRecord;
    hom::HOMMinigameSaveRegistry::Instance().Add("ho_normal", &MakeTick, &ReadTick, &WriteTick,
                                                 false);
  }
  ~HOMGameRMSTest() override {
    // Uninstalls the global store so a store freed with the fixture is not left reachable by the
    // next test.
    GameRMS::SetInstance(nullptr);
    g_tickWriteFails = false;
  }

  std::string SavePath() const { return dir_.File("hom_test.rms"); }
  std::string DamagedPath() const { return dir_.File("hom_test.crc"); }

  // A store loaded from the folder, as at start-up.
  std::unique_ptr<RecordingStore> Start() {
    // The installed instance is cleared and store_ freed before the new store is built, so the old
    // store is never reached while the new one loads.
    GameRMS::SetInstance(nullptr);
    store_.reset();
    auto store = std::make_unique<RecordingStore>();
    // ConfigureRMS runs before SetInstance and Load, so the store knows the folder and file name
    // before it reads anything.
    app_.ConfigureRMS(*store);
    GameRMS::SetInstance(store.get());
    store->Load();
    return store;
  }

  // One profile "Ann" in room Hall holding a key, a door record, the keyword gold[2],
  // a minigame record and the tutorial step "intro".
  void Fill(RecordingStore& store) {
    // AddProfile makes Ann the current profile; every later step fills in her state.
    ASSERT_TRUE(store.AddProfile("Ann", "english", ""));
    hom::HOMProfile* p = HOMProfileData::Instance().GetCurrent();
    ASSERT_NE(p, nullptr);
    p->SetCurrentRoom("Hall", false);
    p->GetCurrentSubgame()->GetInventory()->AddEntry({FindKeyRecord("key"), 1, 0, false});
    hom::ItemStateRecord door;
    door.key = "Hall_door";
    door.room = "Hall";
    // Two of the door's flags are set; the expected blocks write them as the first two of six flag
    // bytes.
    door.flags[0] = door.flags[1] = true;
    door.x = 0.5f;
    door.y = 0.25f;
    door.state = "open";
    p->GetItemStates()->Insert(door);
    // No "+" in the brackets, so gold is set to 2 rather than raised by 2.
    store.SetKeywords("gold[2]", false, 0, false);
    auto* tick = static_cast<TickSave*>(
        hom::HOMMinigameSaveRegistry::Instance().FindRecord("ho_normal", "Kitchen", 0));
    tick->value = 42;
    tick->pending = false;
    hom::HOMTutorialSave() = "intro";
  }

  // The blocks Fill leaves behind the record.
  static std::string ExpectedBlocks() {
    Bytes b;
    // Profile block: its start word, one profile, Ann's name, one sub-game "main", an empty text
    // field and the room Hall.
    b.U32(0x48505203).U32(1).Text("Ann").U32(1).Text("main").Text("").Text("Hall");
    // Inventory block: one entry "key" with quantity 1, followed by two zero words.
    b.U32(0x494E5601).U32(1).Text("key").U32(1).U32(0).U32(0);
    // Item state block: one record with its key, its room and an empty text field.
    b.U32(0x49545307).U32(1).Text("Hall_door").Text("Hall").Text("");
    // Six flag bytes (two set), x 0.5, y 0.25 and a zero, then the state as a length byte of 5 and
    // "open" with its terminating zero byte.
    b.U8(1).U8(1).U8(0).U8(0).U8(0).U8(0).F32(0.5f).F32(0.25f).F32(0.0f).U8(5).Raw(
        std::string("open\0", 5));
    const size_t profileEnd = b.str().size();
    // The player's own keyword: no global ones, gold in the first profile's set.
    b.U32(0x6B776400).U32(0).U32(7).U32(1).Text("gold").U32(2);
    for (int i = 0; i < 6; ++i) b.U32(0);
    // End word of the keyword block.
    b.U32(0x075DB389);
    // Minigame block: one record of type ho_normal in Kitchen at index 0, carrying the value 42,
    // then the block's end word.
    b.U32(0x484D4701).U32(1).Text("ho_normal").Text("Kitchen").U32(0).U32(42).U32(0x454F4301);
    // The tutorial block uses the same start and end words as the minigame block and holds only
    // the step name.
    b.U32(0x484D4701).Text("intro").U32(0x454F4301);
    b.U32(0x61636800);
    // The last block carries five empty keyword sets before its end word.
    for (int i = 0; i < 5; ++i) b.EmptyKeywords();
    b.U32(0x0156773C);
    (void)profileEnd;
    return b.str();
  }

  // Zeroes the checksum field, hashes the whole file and writes the hash back low byte first, so a
  // cut or edited file still passes the checksum and only its blocks are at fault; a sum of
  // 0x11223344 is stored as 44 33 22 11.
  static void Reseal(std::string& file) {
    for (int i = 0; i < 4; ++i) file[kRMSChecksumOffset + i] = 0;
    uint32_t sum = HashBytes(file.data(), static_cast<uint32_t>(file.size()));
    for (int i = 0; i < 4; ++i) file[kRMSChecksumOffset + i] = static_cast<char>(sum >> (8 * i));
  }

  test_doubles::FakeContent content_;
  TempDir dir_;
  RmsTestApp app_;
  platform::FakeMessageBoxes boxes_;
  // Holds the store from a loop's previous pass until the next Start frees it.
  std::unique_ptr<RecordingStore> store_;
};

TEST_F(HOMGameRMSTest, GoldenBlocksFollowTheRecordAndLoadBack) {
  auto store = Start();
  Fill(*store);
  ASSERT_TRUE(store->Save());
  std::string file = TempDir::Read(SavePath());
  // The file opens with a fixed record of kRMSRecordSize bytes; the blocks follow it.
  ASSERT_GE(file.size(), kRMSRecordSize);
  EXPECT_EQ(file.substr(kRMSRecordSize), ExpectedBlocks());

  // A restart: the profile made is selected again, without a reset.
  HOMProfileData::Instance().ResetToFresh();
  hom::HOMMinigameSaveRegistry::Instance().ClearAll();
  hom::HOMTutorialSave().clear();
  store.reset();
  auto again = Start();
  EXPECT_TRUE(again->errors.empty());
  ASSERT_EQ(HOMProfileData::Instance().GetCount(), 1);
  hom::HOMProfile* p = HOMProfileData::Instance().GetCurrent();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->GetName(), "Ann");
  EXPECT_EQ(p->GetCurrentSubgame()->currentRoom, "Hall");
  EXPECT_EQ(p->GetCurrentSubgame()->GetInventory()->GetEntryCount(), 1);
  // Looked up in lower case, "hall_door" still finds the record stored as "Hall_door".
  EXPECT_EQ(p->GetItemStates()->Find("hall_door")->state, "open");
  EXPECT_EQ(again->GetKeywordValue("gold"), 2);
  EXPECT_EQ(hom::HOMTutorialSave(), "intro");
  EXPECT_EQ(hom::HOMMinigameSaveRegistry::Instance().RecordCount(), 1u);
  ASSERT_TRUE(again->Save());
  // Saving right after loading gives a byte-identical file, so load and save round-trip.
  EXPECT_EQ(TempDir::Read(SavePath()), file);
}

// Without a backup, a file cut at a block's end keeps the profile and every block before
// the cut; the blocks from there on start afresh, and the damaged file is kept.
std::vector<std::string>* g_dumpLines = nullptr;
bool DumpLine(const char* line) {
  if (g_dumpLines) g_dumpLines->push_back(line);
  return true;
}

TEST_F(HOMGameRMSTest, DebugDumpShowsEachInventoryEntryAgainstItsLimits) {
  // With a limit of 3 and 2 reuses, the key's line in the dump should read "1/3" and "(Uses:
  // 0/2)".
  content_.traits = [](const hom::ItemRecordView*) {
    hom::InventoryItemTraits traits;
    traits.maxQuantity = 3;
    traits.reuseQuantity = 2;
    return traits;
  };
  auto store = Start();
  Fill(*store);
  std::vector<std::string> lines;
  g_dumpLines = &lines;
  Log& log = Log::Instance();
  // The log's callback and decoration are saved and put back after the dump, so later tests log as
  // before; with decoration off the lines carry only their text.
  const Log::LineCallback before = log.lineCallback;
  const bool decorate = log.decorate;
  log.lineCallback = &DumpLine;
  log.decorate = false;
  store->DebugDump();
  log.lineCallback = before;
  log.decorate = decorate;
  g_dumpLines = nullptr;
  bool found = false;
  for (const std::string& line : lines) {
    // The dump prints other lines as well, so any line containing the entry's text counts.
    found = found || line.find("        1) key    1/3    (Uses: 0/2)") != std::string::npos;
  }
  EXPECT_TRUE(found);
}

TEST_F(HOMGameRMSTest, FileCutAtEachBlockBoundaryKeepsWhatReadsAndIsKept) {
  auto store = Start();
  Fill(*store);
  ASSERT_TRUE(store->Save());
  const std::string full = TempDir::Read(SavePath());
  // Ends of the blocks, measured from the record's end.
  const size_t profileEnd = 4 + 4 + 250 + 4 + 750 + 8 + 262 + 8 + 774;
  const size_t keywordsEnd = profileEnd + 4 + 4 + 254 + 4 + 28 + 4;
  const size_t minigameEnd = keywordsEnd + 8 + 504 + 4 + 4 + 4;
  const size_t tutorialEnd = minigameEnd + 258;
  const size_t allEnd = full.size() - kRMSRecordSize;
  // Cuts at the very start, at each block end, and one byte short of the full file, so the last
  // block is always incomplete.
  for (size_t cut : {size_t{0}, profileEnd, keywordsEnd, minigameEnd, tutorialEnd, allEnd - 1}) {
    SCOPED_TRACE(cut);
    std::string damaged = full.substr(0, kRMSRecordSize + cut);
    // Resealed, the cut file passes the checksum and the load reports kErrorVersion instead.
    Reseal(damaged);
    dir_.Write("hom_test.rms", damaged);
    // Deletes the damaged copy and the file with a trailing underscore left by the previous pass,
    // so neither can be read back on this start.
    platform::DeleteDiskFile(DamagedPath());
    platform::DeleteDiskFile(SavePath() + "_");
    auto loaded = Start();
    EXPECT_EQ(loaded->errors, (std::vector<int>{GameRMS::kErrorVersion}));
    ASSERT_EQ(loaded->GetRecord().profileCount, 1);
    EXPECT_STREQ(loaded->GetProfile(0)->name, "Ann");
    ASSERT_EQ(HOMProfileData::Instance().GetCount(), 1);
    EXPECT_EQ(HOMProfileData::Instance().GetCurrent()->GetName(), "Ann");
    // The room comes back only when the whole profile block survived the cut.
    EXPECT_EQ(HOMProfileData::Instance().GetCurrent()->GetCurrentSubgame()->currentRoom,
              cut >= profileEnd ? "Hall" : "");
    EXPECT_EQ(loaded->GetKeywordValue("gold"), cut >= keywordsEnd ? 2 : 0);
    EXPECT_EQ(hom::HOMMinigameSaveRegistry::Instance().RecordCount(), cut >= minigameEnd ? 1u : 0u);
    EXPECT_EQ(hom::HOMTutorialSave(), cut >= tutorialEnd ? "intro" : "");
    // The damaged file is kept unchanged beside the save under the .crc name.
    EXPECT_EQ(TempDir::Read(DamagedPath()), damaged);
    // What was kept is saved at once: the next start reads it without a word.
    loaded.reset();
    boxes_.clear();
    // This start reads the file written from the kept state: no errors and no message box, and the
    // damaged copy is still there.
    auto again = Start();
    EXPECT_TRUE(again->errors.empty());
    EXPECT_TRUE(boxes_.calls().empty());
    EXPECT_EQ(again->GetRecord().profileCount, 1);
    EXPECT_EQ(TempDir::Read(DamagedPath()), damaged);
    store_ = std::move(again);
  }
}

// A writer and a reader that disagree leave a file whose checksum is right and whose blocks
// do not read. With a sound backup no profile is lost, on this start or the next; the
// damaged file stays beside the save.
TEST_F(HOMGameRMSTest, UnreadableBlocksWithASoundBackupKeepEveryProfile) {
  auto store = Start();
  Fill(*store);
  ASSERT_TRUE(store->Save());
  ASSERT_TRUE(store->Save());  // the backup now holds the profile too
  std::string damaged = TempDir::Read(SavePath());
  // The keyword block's start word, behind the profile block, and Ann's sub-game count in
  // it: a start word alone is found again, a count that does not fit is not.
  const size_t keywords = kRMSRecordSize + 4 + 4 + 250 + 4 + 750 + 8 + 262 + 8 + 774;
  // The block's start word as it lies in the file, low byte first.
  ASSERT_EQ(damaged.substr(keywords, 4), std::string("\x00\x64\x77\x6B", 4));
  damaged[keywords] = 1;
  // Byte 258 past the record holds Ann's sub-game count; 0x5B is too many to fit, so the profile
  // block no longer reads.
  damaged[kRMSRecordSize + 4 + 4 + 250] = 0x5B;
  Reseal(damaged);
  dir_.Write("hom_test.rms", damaged);
  store.reset();

  // On the first start the load falls back to the backup with one version error and one message
  // box; the second start reads the file the first one saved, with no errors.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start);
    HOMProfileData::Instance().ResetToFresh();
    boxes_.clear();
    auto loaded = Start();
    EXPECT_EQ(loaded->errors, start == 0 ? std::vector<int>{GameRMS::kErrorVersion}
                                         : std::vector<int>{});
    EXPECT_EQ(boxes_.calls().size(), start == 0 ? 1u : 0u);
    ASSERT_EQ(loaded->GetRecord().profileCount, 1);
    EXPECT_STREQ(loaded->GetProfile(0)->name, "Ann");
    ASSERT_EQ(HOMProfileData::Instance().GetCount(), 1);
    EXPECT_EQ(HOMProfileData::Instance().GetCurrent()->GetCurrentSubgame()->currentRoom, "Hall");
    EXPECT_EQ(loaded->GetKeywordValue("gold"), 2);
    EXPECT_EQ(TempDir::Read(DamagedPath()), damaged);
    // Saving here writes the profiles taken from the backup, which the second pass then reads.
    ASSERT_TRUE(loaded->Save());
    store_ = std::move(loaded);
  }
}

TEST_F(HOMGameRMSTest, FailedBlockWriteKeepsThePreviousFile) {
  auto store = Start();
  Fill(*store);
  ASSERT_TRUE(store->Save());
  const std::string before = TempDir::Read(SavePath());
  // Changing a keyword means a successful save would produce a different file.
  store->SetKeywords("silver", false, 0, false);
  g_tickWriteFails = true;
  EXPECT_FALSE(store->Save());
  // The failed save left the earlier file untouched on disk.
  EXPECT_EQ(TempDir::Read(SavePath()), before);
  EXPECT_EQ(store->errors.back(), GameRMS::kErrorWrite);
}

TEST_F(HOMGameRMSTest, ProfileSelectionClearsDeferredChangesAndPending) {
  auto store = Start();
  ASSERT_TRUE(store->AddProfile("Ann", "english", ""));
  ASSERT_TRUE(store->AddProfile("Bob", "english", ""));
  EXPECT_EQ(HOMProfileData::Instance().GetCount(), 2);
  EXPECT_EQ(HOMProfileData::Instance().GetCurrent()->GetName(), "Bob");
  hom::HOMRoomChanges::Instance().Add("Attic", "SHOW_ITEM", "", true);
  // True with owner 3 queues the keyword as pending instead of setting it.
  store->SetKeywords("p", true, 3, false);
  // Selecting a profile drops both the deferred room changes and the pending keywords.
  store->SetProfile(0);
  EXPECT_EQ(HOMProfileData::Instance().GetCurrent()->GetName(), "Ann");
  EXPECT_EQ(hom::HOMRoomChanges::Instance().RoomCount(), 0u);
  EXPECT_EQ(store->GetPendingCount(), 0u);
  // Deleting profile 0 moves Bob to index 0.
  store->DeleteProfile(0);
  EXPECT_EQ(HOMProfileData::Instance().GetCount(), 1);
  EXPECT_EQ(HOMProfileData::Instance().GetProfile(0)->GetName(), "Bob");
}

int g_keywordNotes = 0;
void CountKeywordNote(void*, const std::string&, uint32_t) {
  ++g_keywordNotes;
}

// Loads the keyword list from an in-memory Lua buffer that holds a second "lvl1" with Level 5 and
// an entry with an empty name.
class HOMKeywordTest : public HOMGameRMSTest {
 protected:
  HOMKeywordTest() {
    hom::KeywordData::ResetInstance();
    std::string lua =
        "Keywords = { {Name='lvl1', Level=1}, {Name='lvl2', Level=2}, {Name='mine'},"
        " {Name='shared', Global=1}, {Name='lvl1', Level=5}, {Name=''} }";
    vfs::FileData f;
    f.name = "infos/keywords.lua";
    f.data = reinterpret_cast<uint8_t*>(lua.data());
    f.size = static_cast<uint32_t>(lua.size());
    // The buffer points into lua and is not owned by f, so lua must outlive LoadBuffer; it lives
    // to the end of the constructor.
    f.ownsData = false;
    hom::KeywordData::Instance().LoadBuffer(f);
    g_keywordNotes = 0;
  }
};

TEST_F(HOMKeywordTest, KeywordDataKeepsTheFirstOfANameAndDropsEmptyNames) {
  const auto& all = hom::KeywordData::Instance().GetAll();
  // Six entries give four: the second "lvl1" and the empty name are dropped.
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(hom::KeywordData::Instance().Find("LVL1")->Level, 1);
  EXPECT_TRUE(hom::KeywordData::Instance().Find("shared")->Global);
  // A keyword listed without a Level reads as -1.
  EXPECT_EQ(hom::KeywordData::Instance().Find("mine")->Level, -1);
}

TEST_F(HOMKeywordTest, SettingValuesAndExpressions) {
  auto store = Start();
  ASSERT_TRUE(store->AddProfile("Ann", "english", ""));
  // Two additive steps of +2 from nothing give 4; the plain "k[3]" that follows sets the value to
  // 3.
  store->SetKeywords("k[+2]", false, 0, false);
  store->SetKeywords("k[+2]", false, 0, false);
  EXPECT_EQ(store->GetKeywordValue("k"), 4);
  store->SetKeywords("k[3]", false, 0, false);
  EXPECT_EQ(store->GetKeywordValue("k"), 3);

  const struct {
    const char* text;
    const char* name;
    int value;
    bool additive;
  } cases[] = {
      {"a[0]", "a", 1, false},    {"a[-4]", "a", 1, false},
      {"[a]", "[a]", 1, false},   {"a[7x]", "a", 7, false},
      {"a", "a", 1, false},       {"a[+5]", "a", 5, true},
      {"a]b[", "a]b[", 1, false}, {"a[99999999999]", "a", 2147483647, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    hom::KeywordExpression e = hom::ParseKeywordExpression(c.text, true);
    EXPECT_EQ(e.name, c.name);
    EXPECT_EQ(e.value, c.value);
    EXPECT_EQ(e.additive, c.additive);
  }
  EXPECT_FALSE(hom::ParseKeywordExpression("a[+5]", false).additive);  // not when testing

  // Only Global keywords go to the global set; listed and unlisted ones to the profile's, so
  // a second player does not inherit the first one's progress.
  store->SetKeywords("unlisted, shared; mine", false, 0, false);
  Keywords& kw = store->GetKeywords();
  // The second argument chooses the profile's set (true) or the global one (false).
  EXPECT_EQ(kw.Find("unlisted", false), nullptr);
  EXPECT_NE(kw.Find("unlisted", true), nullptr);
  EXPECT_NE(kw.Find("shared", false), nullptr);
  EXPECT_EQ(kw.Find("mine", false), nullptr);
  EXPECT_NE(kw.Find("mine", true), nullptr);
  ASSERT_TRUE(store->AddProfile("Bo", "english", ""));
  // Bo is the new current profile, so Ann's profile keywords are not visible while the global
  // "shared" still is.
  EXPECT_FALSE(store->TestKeywords("unlisted", true));
  EXPECT_FALSE(store->TestKeywords("mine", true));
  EXPECT_TRUE(store->TestKeywords("shared", false));
}

TEST_F(HOMKeywordTest, TestingListsPendingAndListeners) {
  auto store = Start();
  ASSERT_TRUE(store->AddProfile("Ann", "english", ""));
  int listener = 0;
  // Registers a listener; a SetKeywords call whose last argument is true sends it a note.
  store->AddListener(&listener, &CountKeywordNote, 0, false);
  store->SetKeywords("a", false, 0, true);
  EXPECT_EQ(g_keywordNotes, 1);
  // Only "a" is set: with false every name must hold, with true any one is enough, and an empty
  // list is true for "every" and false for "any".
  EXPECT_FALSE(store->TestKeywords("a,b", false));
  EXPECT_TRUE(store->TestKeywords("a,b", true));
  EXPECT_TRUE(store->TestKeywords("", false));
  EXPECT_FALSE(store->TestKeywords("", true));
  // A leading "!" tests that the keyword is not set.
  EXPECT_TRUE(store->TestKeywords("!b", false));

  // Pending for owner 9 with value 2: TestKeyword already sees 2, while GetKeywordValue stays 0
  // until the commit.
  store->SetKeywords("p[2]", true, 9, false);
  EXPECT_TRUE(store->TestKeyword("p[2]"));
  EXPECT_FALSE(store->TestKeyword("p[3]"));
  EXPECT_EQ(store->GetKeywordValue("p"), 0);
  store->DiscardKeywords(4, true);  // no record of that owner: nothing, no note
  EXPECT_EQ(g_keywordNotes, 1);
  EXPECT_EQ(store->GetPendingCount(), 1u);
  store->CommitKeywords(9);
  EXPECT_EQ(store->GetKeywordValue("p"), 2);
  EXPECT_EQ(store->GetPendingCount(), 1u);  // committed records stay pending
  store->DiscardKeywords(9, true);
  EXPECT_EQ(store->GetPendingCount(), 0u);
  // The notes rise from 1 to 3 across the commit and the discard.
  EXPECT_EQ(g_keywordNotes, 3);
  store->RemoveListener(&listener);
  store->SetKeywords("c", false, 0, true);
  // Once the listener is removed, a noting SetKeywords reaches nobody.
  EXPECT_EQ(g_keywordNotes, 3);
}

TEST_F(HOMKeywordTest, HigherLevelKeywordsAreTrueUntilTheFirstRecompute) {
  // A store that is not loaded starts with level mark 0, where lvl2, at Level 2, tests true
  // without being set.
  RecordingStore fresh;
  GameRMS::SetInstance(&fresh);
  EXPECT_EQ(fresh.GetLevelMark(), 0);
  EXPECT_TRUE(fresh.TestKeyword("lvl2"));
  fresh.RecomputeKeywordLevel();
  // After the recompute the mark is 2 and lvl2 is false until it is set.
  EXPECT_EQ(fresh.GetLevelMark(), 2);
  EXPECT_FALSE(fresh.TestKeyword("lvl2"));
  fresh.SetKeywords("lvl2", false, 0, false);
  EXPECT_TRUE(fresh.TestKeyword("lvl2"));
  GameRMS::SetInstance(nullptr);
}

}  // namespace
