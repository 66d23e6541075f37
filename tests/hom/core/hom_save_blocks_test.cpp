// The framework's save blocks on their own: profile data, inventory, item states, minigame
// records and the tutorial step, in their stored forms, with damaged input.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/file.h"
#include "core/file_system.h"
#include "doubles/fake_content.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/core/hom_minigame_save.h"
#include "hom/core/hom_profile_data.h"
#include "hom/core/hom_records.h"
#include "hom/core/hom_save_io.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom_save_bytes.h"

namespace {

using hom::HOMProfile;
using hom::HOMProfileData;
using hom_test::Bytes;
using hom_test::FileOver;
using hom_test::ToBytes;

// The first checks expect the single default profile "YO!", so they hold only while no earlier
// test has changed this shared instance.
TEST(HOMProfileDataTest, FreshDeleteAndSelect) {
  HOMProfileData& data = HOMProfileData::Instance();
  ASSERT_EQ(data.GetCount(), 1);
  EXPECT_EQ(data.GetCurrent()->GetName(), "YO!");
  EXPECT_EQ(data.GetCurrent()->GetCurrentSubgame()->GetName(), "main");

  data.Clear();
  // Index -1 appends, and nothing here deletes the raw pointers, so the data object takes
  // ownership of each profile it accepts.
  for (const char* n : {"a", "b", "c"}) data.SetProfile(new HOMProfile(n), -1);
  EXPECT_EQ(data.GetCurrent()->GetName(), "a");  // the first taken with none current
  // Deleting the current profile at index 2 makes index 1, "b", current, while deleting the
  // current one at index 0 below leaves none current.
  data.SelectProfile(2);
  data.DeleteProfile(2);
  EXPECT_EQ(data.GetCurrent()->GetName(), "b");
  data.SelectProfile(0);
  data.DeleteProfile(0);
  EXPECT_EQ(data.GetCurrent(), nullptr);
  EXPECT_EQ(data.GetCount(), 1);
  EXPECT_EQ(data.GetProfile(0)->GetName(), "b");
  // Selecting past the end returns null; with one profile left, index 5 is out of range.
  EXPECT_EQ(data.SelectProfile(5), nullptr);

  // Seven held: an eighth is not taken and stays with the caller.
  data.Clear();
  // Each call hands over a fresh heap profile, bringing the count to the limit of seven.
  for (int i = 0; i < 7; ++i) data.SetProfile(new HOMProfile("p"), -1);
  auto extra = std::make_unique<HOMProfile>("x");
  // A refused profile is not stored: SetProfile answers with the current profile instead, and the
  // unique_ptr still frees the extra when the test ends.
  EXPECT_EQ(data.SetProfile(extra.get(), 9), data.GetCurrent());
  EXPECT_EQ(data.GetCount(), 7);
}

// With false, a room equal to the current one without case is ignored and previousRoom stays
// empty; with true the room is replaced anyway and the old one moves to previousRoom.
TEST(HOMProfileDataTest, CurrentRoomChangesUnlessEqualWithoutCase) {
  HOMProfile p("p");
  p.SetCurrentRoom("Hall", false);
  p.SetCurrentRoom("HALL", false);
  EXPECT_EQ(p.GetCurrentSubgame()->currentRoom, "Hall");
  EXPECT_EQ(p.GetCurrentSubgame()->previousRoom, "");
  p.SetCurrentRoom("HALL", true);
  EXPECT_EQ(p.GetCurrentSubgame()->currentRoom, "HALL");
  EXPECT_EQ(p.GetCurrentSubgame()->previousRoom, "Hall");
  // Sub-game names also match without case, so the second call returns the "Bonus" made by the
  // first, and the count is "main" plus one.
  EXPECT_EQ(p.SelectSubgame("Bonus"), p.SelectSubgame("BONUS"));
  EXPECT_EQ(p.GetSubgameCount(), 2);
}

// One profile record: name, one sub-game with an empty inventory, an empty item store.
Bytes ProfileRecord(const std::string& name) {
  // Stored order: the 250-byte name, a sub-game count of 1, the sub-game's name "main", an empty
  // text field, then the current room; 250 × 4 + 4 = 1004 bytes before the two 8-byte blocks, 1020
  // in all.
  Bytes b;
  b.Text(name).U32(1).Text("main").Text("").Text("room_" + name);
  // These magic words match what HOMInventory::Save and HOMItemStateStore::Write put before their
  // counts, as the tests below check.
  b.U32(0x494E5601).U32(0);
  b.U32(0x49545307).U32(0);
  return b;
}

TEST(HOMProfileDataTest, LoadCountsAndSurplusProfiles) {
  HOMProfileData& data = HOMProfileData::Instance();
  {
    // The right magic with zero profiles is valid: Load succeeds and leaves nothing current.
    std::string bytes = Bytes().U32(0x48505203).U32(0).str();
    vfs::FileData f;
    FileOver(f, bytes);
    EXPECT_TRUE(data.Load(f));
    EXPECT_EQ(data.GetCount(), 0);
    EXPECT_EQ(data.GetCurrent(), nullptr);
  }
  {
    // Nine profiles, then a marker word: the last two are read through and dropped.
    Bytes b;
    b.U32(0x48505203).U32(9);
    // Every record is read in full, even past the seventh, so the stream ends on the marker word
    // rather than inside profile p7.
    for (int i = 0; i < 9; ++i) b.Append(ProfileRecord("p" + std::to_string(i)));
    b.U32(0xABCD0123);
    std::string bytes = b.str();
    vfs::FileData f;
    FileOver(f, bytes);
    ASSERT_TRUE(data.Load(f));
    EXPECT_EQ(data.GetCount(), 7);
    EXPECT_EQ(data.GetProfile(6)->GetName(), "p6");
    EXPECT_EQ(data.GetProfile(6)->GetCurrentSubgame()->currentRoom, "room_p6");
    // The file position after Load must sit exactly on the marker.
    uint32_t marker = 0;
    EXPECT_TRUE(hom::ReadSaveU32(f, marker));
    EXPECT_EQ(marker, 0xABCD0123u);
  }
  // Each case must make Load return false. "cut inventory" keeps 1010 of the record's 1020 bytes:
  // the text fields and sub-game count end at 1004, so the cut falls inside the inventory count
  // word at bytes 1008 to 1012.
  const struct {
    const char* what;
    std::string bytes;
  } damaged[] = {
      {"wrong magic", Bytes().U32(0x48505204).U32(0).str()},
      {"short", Bytes().U32(0x48505203).str()},
      {"huge count", Bytes().U32(0x48505203).U32(0x7FFFFFFF).Append(ProfileRecord("a")).str()},
      {"huge sub-game count",
       Bytes().U32(0x48505203).U32(1).Text("a").U32(0x40000000).str() + std::string(800, '\0')},
      {"cut inventory", ProfileRecord("a").str().substr(0, 1010)},
  };
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.what);
    // The string is copied because FileOver needs a mutable string that outlives f, and the table
    // entries are const.
    std::string bytes = d.bytes;
    vfs::FileData f;
    FileOver(f, bytes);
    EXPECT_FALSE(data.Load(f));
  }
}

TEST(HOMSaveTextTest, FieldsAreBoundedAndCutAtCharacters) {
  // A field without its zero gives all 250 bytes and no more.
  std::string field(250, 'z');
  std::string bytes = field + "tail";
  vfs::FileData f;
  FileOver(f, bytes);
  std::string text;
  ASSERT_TRUE(hom::ReadSaveText(f, text));
  EXPECT_EQ(text, field);
  // Position 250 shows that "tail" stays unread for the next field.
  EXPECT_EQ(f.position, 250u);
  // 248 ASCII bytes and a two-byte character: the character does not fit the 249.
  std::string name = std::string(248, 'a') + "\xC3\xA9";
  util::MemoryFile out;
  out.Open("", util::FILE_WRITE | util::FILE_BINARY);
  // One of the 250 bytes is kept for the terminating zero. 248 + 2 = 250 would overflow, so the
  // two-byte character is dropped whole rather than split, and byte 248 is the zero.
  ASSERT_TRUE(hom::WriteSaveText(out, name));
  std::string written(reinterpret_cast<const char*>(out.GetBuffer()), out.GetPosition());
  ASSERT_EQ(written.size(), 250u);
  EXPECT_EQ(written.substr(0, 248), std::string(248, 'a'));
  EXPECT_EQ(written[248], '\0');
  // 247 + 2 = 249 bytes fits exactly, so FitSaveText returns the name unchanged.
  EXPECT_EQ(hom::FitSaveText(std::string(247, 'a') + "\xC3\xA9"),
            std::string(247, 'a') + "\xC3\xA9");
}

// A minimal item record with only a name: it has no groups and does not disable generic sounds.
class FixtureItem : public hom::ItemRecordView {
 public:
  explicit FixtureItem(std::string name) : name_(std::move(name)) {}
  const std::string& GetName() const override { return name_; }
  int GetGroupCount() const override { return 0; }
  std::string GetGroupName(int) const override { return ""; }
  bool DisablesGenericSound() const override { return false; }

 private:
  std::string name_;
};

// Function-local statics give each name one stable address, so every call returns the same
// pointer; any other name yields null.
const hom::ItemRecordView* FindFixtureItemRecord(const std::string& name) {
  static FixtureItem key("key");
  static FixtureItem coin("coin");
  if (name == "key") return &key;
  if (name == "coin") return &coin;
  return nullptr;
}

TEST(HOMInventoryBlockTest, RoundTripDropsUnknownItems) {
  test_doubles::FakeContent content;
  // Routes item lookups to the table above, so a stored name outside it counts as unknown when the
  // inventory loads.
  content.findItem = &FindFixtureItemRecord;
  hom::HOMInventory inv;
  // Fields in order are record, quantity, uses and reserved, as the checks after the reload read
  // them back.
  inv.AddEntry({FindFixtureItemRecord("key"), 1, 2, true});
  inv.AddEntry({FindFixtureItemRecord("coin"), 3, 0, false});
  util::MemoryFile out;
  out.Open("", util::FILE_WRITE | util::FILE_BINARY);
  ASSERT_TRUE(inv.Save(out));
  std::string bytes = ToBytes(out);
  // An 8-byte magic and count come first. Each entry is a 250-byte name and three words for
  // quantity, uses and reserved, with reserved saved as 1 or 0: 2 × (250 + 12) = 524.
  EXPECT_EQ(bytes.size(), 8u + 524u);
  EXPECT_EQ(bytes, Bytes()
                       .U32(0x494E5601)
                       .U32(2)
                       .Text("key")
                       .U32(1)
                       .U32(2)
                       .U32(1)
                       .Text("coin")
                       .U32(3)
                       .U32(0)
                       .U32(0)
                       .str());
  // "coin" is gone from the table by the next load.
  std::string renamed = bytes;
  // Offset 8 + 262 is the first byte of the second entry's name, so "coin" becomes "xoin", which
  // the lookup rejects; Load still succeeds and keeps only the key entry.
  renamed[8 + 262] = 'x';
  vfs::FileData f;
  FileOver(f, renamed);
  hom::HOMInventory back;
  ASSERT_TRUE(back.Load(f));
  ASSERT_EQ(back.GetEntryCount(), 1);
  EXPECT_EQ(back.GetEntry(0)->quantity, 1);
  EXPECT_EQ(back.GetEntry(0)->uses, 2);
  EXPECT_TRUE(back.GetEntry(0)->reserved);
}

TEST(HOMItemStateStoreTest, BlockSizesAndDamage) {
  hom::HOMItemStateStore store;
  util::MemoryFile out;
  out.Open("", util::FILE_WRITE | util::FILE_BINARY);
  ASSERT_TRUE(store.Write(out));
  // An empty store still writes its header: the magic in little-endian byte order, then a zero
  // count.
  EXPECT_EQ(ToBytes(out), std::string("\x07\x53\x54\x49\0\0\0\0", 8));

  hom::ItemStateRecord a;
  a.key = "Hall_door";
  a.room = "Hall";
  a.flags[1] = true;
  a.x = 0.5f;
  hom::ItemStateRecord b = a;
  b.key = "Hall_box";
  b.state = "open";
  store.Insert(a);
  store.Insert(b);
  EXPECT_FALSE(store.Insert(a));  // one record per key, without case
  util::MemoryFile two;
  two.Open("", util::FILE_WRITE | util::FILE_BINARY);
  ASSERT_TRUE(store.Write(two));
  std::string bytes = ToBytes(two);
  // Each record is 768 fixed bytes, then a length byte and that many state bytes. An empty state
  // adds only the length byte (769), while "open" adds 1 + 5 with its zero (774).
  ASSERT_EQ(bytes.size(), 8u + 769u + 774u);
  EXPECT_EQ(bytes[8 + 769 + 768], 5);
  EXPECT_EQ(bytes.substr(8 + 769 + 769), std::string("open\0", 5));

  hom::HOMItemStateStore back;
  vfs::FileData f;
  FileOver(f, bytes);
  ASSERT_TRUE(back.Read(f));
  // Lookups ignore case, so either spelling finds the "Hall_box" record.
  ASSERT_NE(back.Find("HALL_BOX"), nullptr);
  EXPECT_EQ(back.Find("hall_box")->state, "open");
  EXPECT_TRUE(back.Find("Hall_door")->flags[1]);
  EXPECT_FLOAT_EQ(back.Find("Hall_door")->x, 0.5f);

  // Cut inside the second record: false, the first stays.
  std::string cut = bytes.substr(0, 8 + 769 + 300);
  vfs::FileData g;
  FileOver(g, cut);
  hom::HOMItemStateStore partial;
  EXPECT_FALSE(partial.Read(g));
  EXPECT_EQ(partial.Size(), 1u);
  // A count that cannot fit fails at once.
  std::string huge = Bytes().U32(0x49545307).U32(0x7FFFFFFF).str() + bytes.substr(8);
  vfs::FileData h;
  FileOver(h, huge);
  EXPECT_FALSE(partial.Read(h));
}

// A test save kind holding one word; restoring and storing do nothing, so only block reading and
// writing are exercised.
class CounterSave : public hom::AbstractMinigameSave {
 public:
  using AbstractMinigameSave::AbstractMinigameSave;
  void RestoreMinigame(hom::HOMMinigameBase*) override {}
  bool StoreMinigame(hom::HOMMinigameBase*) override { return true; }
  uint32_t value = 0;
};
hom::AbstractMinigameSave* MakeCounterSave(const std::string& type, hom::MinigameSaveReader r,
                                           hom::MinigameSaveWriter w) {
  return new CounterSave(type, r, w);
}
// The casts assume the record came from MakeCounterSave, the factory registered together with
// these functions.
bool ReadCounterSave(vfs::FileData& data, hom::AbstractMinigameSave* record) {
  return hom::ReadSaveU32(data, static_cast<CounterSave*>(record)->value);
}
bool WriteCounterSave(util::AbstractFile& file, hom::AbstractMinigameSave* record) {
  return hom::WriteSaveU32(file, static_cast<CounterSave*>(record)->value);
}

TEST(HOMMinigameSaveRegistryTest, BlockRoundTripPendingAndProfiles) {
  auto& reg = hom::HOMMinigameSaveRegistry::Instance();
  util::MemoryFile none;
  none.Open("", util::FILE_WRITE | util::FILE_BINARY);
  ASSERT_TRUE(reg.Write(none));
  // Relies on no kind having been added to the shared registry yet; the Add below is the only one
  // in this file.
  EXPECT_EQ(none.GetPosition(), 0u);  // no kinds: no block at all

  reg.Add("ho_normal", &MakeCounterSave, &ReadCounterSave, &WriteCounterSave, false);
  // FindRecord makes a record on first use. New records stay pending, and only the ones cleared
  // here are written.
  static_cast<CounterSave*>(reg.FindRecord("ho_normal", "Kitchen", 0))->value = 7;
  reg.FindRecord("ho_normal", "Kitchen", 0)->pending = false;
  reg.FindRecord("ho_normal", "Attic", 2);  // pending: not written
  // The type matches "ho_normal" without case, yet the record keeps the spelling it was given, as
  // the written bytes show.
  reg.FindRecord("HO_NORMAL", "Cellar", 3)->pending = false;
  EXPECT_EQ(reg.RecordCount(), 3u);
  util::MemoryFile out;
  out.Open("", util::FILE_WRITE | util::FILE_BINARY);
  ASSERT_TRUE(reg.Write(out));
  std::string bytes = ToBytes(out);
  // Each record holds type and room text, a profile number, the kind's own word from
  // WriteCounterSave and an end word. The header count is 2 because Attic is still pending.
  EXPECT_EQ(bytes, Bytes()
                       .U32(0x484D4701)
                       .U32(2)
                       .Text("ho_normal")
                       .Text("Kitchen")
                       .U32(0)
                       .U32(7)
                       .U32(0x454F4301)
                       .Text("HO_NORMAL")
                       .Text("Cellar")
                       .U32(3)
                       .U32(0)
                       .U32(0x454F4301)
                       .str());

  vfs::FileData f;
  FileOver(f, bytes);
  // Read replaces the records with the two stored ones, so the pending Attic record is gone.
  ASSERT_TRUE(reg.Read(f));
  EXPECT_EQ(reg.RecordCount(), 2u);
  // Removing profile 0 drops Kitchen and shifts Cellar down from profile 3.
  reg.RemoveProfile(0, true);
  EXPECT_EQ(reg.RecordCount(), 1u);
  EXPECT_FALSE(reg.FindRecord("ho_normal", "Cellar", 2)->pending);  // renumbered 3 -> 2

  std::string unknown = bytes;
  unknown[8] = 'x';  // "xo_normal"
  vfs::FileData g;
  FileOver(g, unknown);
  EXPECT_FALSE(reg.Read(g));
  std::string badEnd = bytes;
  badEnd[8 + 504 + 4 + 4] ^= 1;
  vfs::FileData h;
  FileOver(h, badEnd);
  EXPECT_FALSE(reg.Read(h));
}

TEST(HOMTutorialSaveTest, StepBlock) {
  util::MemoryFile out;
  out.Open("", util::FILE_WRITE | util::FILE_BINARY);
  // The tutorial step is one text field between the same begin and end words the minigame block
  // uses.
  ASSERT_TRUE(hom::WriteTutorialData("intro", out));
  std::string bytes = ToBytes(out);
  EXPECT_EQ(bytes, Bytes().U32(0x484D4701).Text("intro").U32(0x454F4301).str());
  std::string step;
  vfs::FileData f;
  FileOver(f, bytes);
  ASSERT_TRUE(hom::ReadTutorialData(step, f));
  EXPECT_EQ(step, "intro");
  // Flipping a bit in the last byte changes the end word, so the read must fail.
  bytes[bytes.size() - 1] ^= 1;
  vfs::FileData g;
  FileOver(g, bytes);
  EXPECT_FALSE(hom::ReadTutorialData(step, g));
}

}  // namespace
