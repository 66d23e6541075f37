// Saved hidden-object lists: the record bytes inside the minigame save block, store and
// restore of plain and subset minigames, and damaged blocks.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/file_system.h"
#include "hom/core/hom_minigame_save.h"
#include "hom/data/hom_data_groups.h"
#include "hom/minigame/hom_minigame_ho_records.h"
#include "hom/minigame/hom_minigame_ho_subset.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom_minigame_ho_fixture.h"

namespace {

using ho_test::HOTest;

constexpr const char* kItems =
    "{ Name = 'p1', IsVisible = true, IsActive = true },"
    "{ Name = 'p2', IsVisible = true, IsActive = true },"
    "{ Name = 'p3', IsVisible = true, IsActive = true },"
    "{ Name = 'cup', IsVisible = true, IsActive = true, Group = 'kitchen' },"
    "{ Name = 'pan', IsVisible = true, IsActive = true, Group = 'kitchen' },"
    "{ Name = 'ext', IsVisible = true }";

// A subset minigame with a fixed size and refill rule.
class TestSubset : public hom::HOMMinigameHOSubset {
 public:
  using HOMMinigameHOSubset::HOMMinigameHOSubset;
  // The fields behind these two overrides can be set by a test before it loads. With the defaults
  // the running subset holds two members and is refilled when one is found.
  int32_t SubsetSize() override { return size; }
  bool RefillOnFound() override { return refill; }
  int32_t size = 2;
  bool refill = true;
};

// Writes every record of the registry into a memory file. Only the bytes up to the write position
// are copied out, so the string's length is what Write produced. A failed Write is reported
// through EXPECT_TRUE, but the bytes are still returned.
std::string BlockBytes(hom::HOMMinigameSaveRegistry& registry) {
  util::MemoryFile out;
  out.Open("", 0);
  EXPECT_TRUE(registry.Write(out));
  return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetPosition());
}

// The bytes are taken by value, so the string's buffer stays alive for the whole Read. ownsData is
// false because that buffer belongs to the string.
bool ReadBlock(hom::HOMMinigameSaveRegistry& registry, std::string bytes) {
  vfs::FileData file;
  file.data = reinterpret_cast<uint8_t*>(bytes.data());
  file.size = static_cast<uint32_t>(bytes.size());
  file.ownsData = false;
  return registry.Read(file);
}

class HORecordTest : public HOTest {
 protected:
  // Room holds p1, p2, p3, cup and pan, but never ext. An external entry therefore finds no room
  // item unless a test places one. Both record kinds are registered with registry_ before any
  // minigame loads.
  HORecordTest() {
    Items(kItems);
    Groups("{ Name = 'kitchen' }, { Name = 'sea' }");
    for (const char* name : {"p1", "p2", "p3", "cup", "pan"}) Put(name);
    AddKinds(registry_);
  }

  // Used for both registry_ and fresh_. This gives the read-back registry the same kind names that
  // the written block carries.
  static void AddKinds(hom::HOMMinigameSaveRegistry& registry) {
    registry.Add("ho_normal", &hom::HOSaveData::Create, &hom::HOSaveData::Read,
                 &hom::HOSaveData::Write, false);
    registry.Add("ho_subset", &hom::HOSubsetSaveData::Create, &hom::HOSubsetSaveData::Read,
                 &hom::HOSubsetSaveData::Write, false);
  }

  // The record through a written and read-back block.
  template <typename T>
  T* RoundTrip(const std::string& type, const std::string& name) {
    // The block is read into the separate fresh_ registry, so the returned record comes only from
    // the written bytes and not from the record held in registry_. dynamic_cast yields null if the
    // record found is of another class.
    const std::string bytes = BlockBytes(registry_);
    hom::HOMMinigameSaveRegistry& again = fresh_;
    AddKinds(again);
    EXPECT_TRUE(ReadBlock(again, bytes));
    return dynamic_cast<T*>(again.FindRecord(type, name, 0));
  }

  hom::HOMItem* Room(const std::string& name) { return parent_->Items.FindByName(name); }

  hom::HOMMinigameSaveRegistry registry_;
  hom::HOMMinigameSaveRegistry fresh_;
};

TEST_F(HORecordTest, AListSurvivesTheBlockAndComesBackIntoTheRoom) {
  // p1 and p2 are plain entries and ext is an external entry. The kitchen line becomes a group,
  // not an entry, which is why EntryNames lists three names and groups holds one.
  ItemLists(
      "{ Name = 'l', Item = 'p1', IsStatic = true }, { Name = 'l', Item = 'p2', IsStatic = true },"
      "{ Name = 'l', Item = 'ext', IsExternal = true, IsStatic = true },"
      "{ Name = 'l', Item = 'kitchen', IsGroup = true, IsStatic = true }");
  Minigames("{ Name = 'g', Type = 'ho_normal', ItemList = 'l', ItemC = 9, "
            "Parameters = 'FoundTransition[none]', EndDelayFX = '' }");
  hom::HOMMinigameHO* ho = Load("g");
  ASSERT_EQ(EntryNames(ho), (std::vector<std::string>{"p1", "p2", "ext"}));
  ASSERT_EQ(ho->groups.size(), 1u);
  ho->Begin();
  ASSERT_EQ(Click(ho, Room("p1")), hom::kClickTaken);
  // Every counter is set to a value other than its default, so the round trip shows which of them
  // the bytes carry.
  ho->groups[0]->members = {Room("cup"), Room("pan")};
  ho->groups[0]->found = 1;
  ho->externalCount = 1;
  ho->groupLineCount = 1;
  ho->groupCount = 1;
  ho->reserved = 7;

  auto* saved = static_cast<hom::HOSaveData*>(registry_.FindRecord("ho_normal", "g", 0));
  ASSERT_NE(saved, nullptr);
  ASSERT_TRUE(saved->StoreMinigame(ho));
  saved->pending = false;
  auto* read = RoundTrip<hom::HOSaveData>("ho_normal", "g");
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->items.size(), 3u);
  EXPECT_TRUE(read->items[0].found);
  EXPECT_FALSE(read->items[1].found);
  EXPECT_TRUE(read->items[2].external);
  EXPECT_FALSE(read->items[1].external);
  ASSERT_EQ(read->groups.size(), 1u);
  EXPECT_EQ(read->groups[0].members, (std::vector<std::string>{"cup", "pan"}));
  EXPECT_EQ(read->groups[0].found, 1);
  // The reserved word is never carried.
  EXPECT_EQ(read->reserved, 0);
  EXPECT_EQ(read->externalCount, 1);

  // The room now has an item named like the external entry, and p1 shows again.
  hom::HOMItem* extItem = Put("ext");
  // p1 is made visible again to show that Restore hides it once more because its entry was found.
  Room("p1")->SetVisible(true);
  auto restored = std::make_unique<hom::HOMMinigameHO>(parent_);
  ASSERT_TRUE(read->Restore(restored.get()));
  ASSERT_EQ(EntryNames(restored.get()), (std::vector<std::string>{"p1", "p2", "ext"}));
  EXPECT_TRUE(restored->items[0]->found);
  EXPECT_EQ(restored->items[0]->item, Room("p1"));
  EXPECT_FALSE(Room("p1")->IsVisible());
  EXPECT_TRUE(Room("p1")->IsMinigameOwned());
  EXPECT_TRUE(Room("p2")->IsVisible());
  EXPECT_EQ(restored->items[2]->item, nullptr);
  EXPECT_NE(extItem, nullptr);
  ASSERT_EQ(restored->groups.size(), 1u);
  EXPECT_EQ(restored->groups[0]->members, (std::vector<hom::HOMItem*>{Room("cup"), Room("pan")}));
  EXPECT_EQ(restored->groups[0]->required, read->groups[0].required);
  EXPECT_EQ(restored->groupCount, 1);
}

TEST_F(HORecordTest, NamesTheTablesNoLongerHoldAreDropped) {
  hom::HOSaveData save("ho_normal", &hom::HOSaveData::Read, &hom::HOSaveData::Write);
  // "gone" names no item record, so its entry is dropped. p2 and p3 are items in the tables and
  // are kept in their order.
  save.items = {{"gone", false, false}, {"p2", false, false}, {"p3", true, false}};
  // "nogroup" is no group, so that whole group is dropped. Of kitchen's members only "nothere" is
  // dropped, which leaves cup.
  save.groups = {{"nogroup", 0, 1, 1, {}}, {"kitchen", 0, 2, 2, {"cup", "nothere"}}};
  auto ho = std::make_unique<hom::HOMMinigameHO>(parent_);
  ASSERT_TRUE(save.Restore(ho.get()));
  EXPECT_EQ(EntryNames(ho.get()), (std::vector<std::string>{"p2", "p3"}));
  ASSERT_EQ(ho->groups.size(), 1u);
  EXPECT_EQ(ho->groups[0]->members, (std::vector<hom::HOMItem*>{Room("cup")}));

  // Without a room nothing changes.
  auto roomless = std::make_unique<hom::HOMMinigameHO>(nullptr);
  // With a null room, Restore returns false before it builds any entry.
  EXPECT_FALSE(save.Restore(roomless.get()));
  EXPECT_TRUE(roomless->items.empty());
}

TEST_F(HORecordTest, SubsetMembersKeepTheirPlacesAndUnknownNamesAreSkipped) {
  ItemLists(
      "{ Name = 'l', Item = 'p1', IsStatic = true }, { Name = 'l', Item = 'p2', IsStatic = true },"
      "{ Name = 'l', Item = 'p3', IsStatic = true },"
      "{ Name = 'l', Item = 'kitchen', IsGroup = true, IsStatic = true }");
  // There are four lines: p1, p2, p3 and the kitchen group. With size 2, two members run and two
  // wait in the pool, so 2 + 2 makes four saved members.
  Minigames("{ Name = 's', Type = 'ho_subset', ItemList = 'l', ItemC = 9 }");
  TestSubset* subset = Load<TestSubset>("s");
  ASSERT_EQ(subset->subset.size(), 2u);
  ASSERT_EQ(subset->pool.size(), 2u);

  auto* saved = static_cast<hom::HOSubsetSaveData*>(registry_.FindRecord("ho_subset", "s", 0));
  ASSERT_TRUE(saved->StoreMinigame(subset));
  saved->pending = false;
  ASSERT_EQ(saved->members.size(), 4u);
  EXPECT_FALSE(saved->members[0].running);
  EXPECT_TRUE(saved->members[3].running);
  // A member the list no longer has, and one differing only in case.
  saved->members.insert(saved->members.begin(), {"P1", false, true});
  saved->members.insert(saved->members.begin(), {"gone", false, true});

  auto* read = RoundTrip<hom::HOSubsetSaveData>("ho_subset", "s");
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->members.size(), 6u);
  auto restored = std::make_unique<TestSubset>(parent_);
  ASSERT_TRUE(read->Restore(restored.get()));
  ASSERT_EQ(restored->pool.size(), 2u);
  ASSERT_EQ(restored->subset.size(), 2u);
  auto name = [](const hom::HOMMinigameHOSubset::Member* m) {
    return m->itemEntry ? m->itemEntry->info->Name : m->groupEntry->group->Name;
  };
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(name(restored->pool[i]), name(subset->pool[i]));
    EXPECT_EQ(name(restored->subset[i]), name(subset->subset[i]));
  }
}

// With no items or groups, the block holds only zero-valued counts and counters.
TEST_F(HORecordTest, AnEmptyListWritesZeroCountsAndReadsBack) {
  hom::HOSaveData empty("ho_normal", &hom::HOSaveData::Read, &hom::HOSaveData::Write);
  util::MemoryFile out;
  out.Open("", 0);
  ASSERT_TRUE(hom::HOSaveData::Write(out, &empty));
  // Two counts and four counters.
  ASSERT_EQ(out.GetPosition(), 24u);
  std::string bytes(reinterpret_cast<const char*>(out.GetBuffer()), out.GetPosition());
  EXPECT_EQ(bytes, std::string(24, '\0'));
}

// A hand-made record: every field at its place.
std::string RecordBytes(uint32_t itemCount, const std::string& name, size_t cut = 0) {
  // Layout: a u32 item count; a 250-byte name field; a found byte (1) and an external byte (0); a
  // u32 group count (0); four u32 counters holding 0, 1, 2 and 3. That totals 4 + 250 + 2 + 4 + 16
  // = 276 bytes.
  std::string bytes;
  auto u32 = [&bytes](uint32_t v) { bytes.append(reinterpret_cast<const char*>(&v), 4); };
  u32(itemCount);
  // The field is prefilled with 'x' so a reader that ignores the zero terminator would pick up the
  // padding.
  std::string field(250, 'x');
  std::memcpy(field.data(), name.data(), std::min<size_t>(name.size(), 250));
  // A name of 250 bytes or more gets no terminator, which exercises the whole-field case.
  if (name.size() < 250) field[name.size()] = '\0';
  bytes += field;
  bytes += '\1';
  bytes += '\0';
  u32(0);
  for (int i = 0; i < 4; ++i) u32(static_cast<uint32_t>(i));
  // cut is clamped to the size, so an oversized cut leaves an empty string rather than wrapping.
  if (cut) bytes.erase(bytes.size() - std::min(cut, bytes.size()));
  return bytes;
}

bool ReadRecord(hom::HOSaveData& save, std::string bytes) {
  vfs::FileData file;
  file.data = reinterpret_cast<uint8_t*>(bytes.data());
  file.size = static_cast<uint32_t>(bytes.size());
  file.ownsData = false;
  // The position check holds even on a failed read: the reader must never move past the end.
  const bool read = hom::HOSaveData::Read(file, &save);
  EXPECT_LE(file.position, file.size);
  return read;
}

TEST(HORecordBytesTest, FieldsCountsAndTruncation) {
  hom::HOSaveData save("ho_normal", &hom::HOSaveData::Read, &hom::HOSaveData::Write);
  ASSERT_TRUE(ReadRecord(save, RecordBytes(1, "p1")));
  ASSERT_EQ(save.items.size(), 1u);
  EXPECT_EQ(save.items[0].name, "p1");
  EXPECT_TRUE(save.items[0].found);
  // The counters are written as 0, 1, 2, 3, so groupCount reading 3 places it at the fourth
  // counter.
  EXPECT_EQ(save.groupCount, 3);
  // A name field without its zero is taken whole.
  ASSERT_TRUE(ReadRecord(save, RecordBytes(1, std::string(250, 'n'))));
  EXPECT_EQ(save.items[0].name.size(), 250u);
  // Any truncation fails; so does a count the bytes left cannot hold.
  for (size_t cut : {1u, 4u, 17u, 260u}) {
    EXPECT_FALSE(ReadRecord(save, RecordBytes(1, "p1", cut))) << cut;
  }
  // Each item needs 252 bytes, so this count far exceeds the 272 bytes left after the count
  // itself.
  EXPECT_FALSE(ReadRecord(save, RecordBytes(0x7fffffffu, "p1")));
  // Two items need 504 bytes, but only one item and the 20-byte tail follow the count.
  EXPECT_FALSE(ReadRecord(save, RecordBytes(2, "p1")));
}

TEST(HORecordBytesTest, LongNamesAreCutAtACharacterBoundary) {
  hom::HOSaveData save("ho_normal", &hom::HOSaveData::Read, &hom::HOSaveData::Write);
  // 248 bytes, then a two-byte character that would end at byte 250.
  save.items = {{std::string(248, 'a') + "\xC3\xA9" + "tail", false, false}};
  util::MemoryFile out;
  out.Open("", 0);
  ASSERT_TRUE(hom::HOSaveData::Write(out, &save));
  hom::HOSaveData back("ho_normal", &hom::HOSaveData::Read, &hom::HOSaveData::Write);
  ASSERT_TRUE(ReadRecord(back, std::string(reinterpret_cast<const char*>(out.GetBuffer()),
                                           out.GetPosition())));
  ASSERT_EQ(back.items.size(), 1u);
  // The two-byte character is dropped whole rather than split, so the read-back name is just the
  // 248 plain bytes.
  EXPECT_EQ(back.items[0].name, std::string(248, 'a'));
}

TEST(HORecordRegistrationTest, SlaveListsAreSavedOnlyWithTheSwitch) {
  hom::HOMMinigameSaveRegistry& registry = hom::HOMMinigameSaveRegistry::Instance();
  // The registry is a process-wide instance. Resetting it keeps kinds registered by earlier tests
  // from answering FindRecord here.
  registry.Reset();
  hom::RegisterHOSaveRecords(false);
  hom::RegisterHOSubsetSaveRecord();
  for (const char* type : {"ho_normal", "ho_extgroups", "ho_pair"}) {
    EXPECT_NE(dynamic_cast<hom::HOSaveData*>(registry.FindRecord(type, "a", 0)), nullptr) << type;
  }
  EXPECT_NE(dynamic_cast<hom::HOSubsetSaveData*>(registry.FindRecord("ho_subset", "a", 0)),
            nullptr);
  // With the switch off, ho_slave has no record kind, so FindRecord finds nothing.
  EXPECT_EQ(registry.FindRecord("ho_slave", "a", 0), nullptr);
  hom::RegisterHOSaveRecords(true);
  EXPECT_NE(registry.FindRecord("ho_slave", "a", 0), nullptr);
}

}  // namespace
