// Minigame save records by profile slot: records of the save store's current slot, clearing
// and removing them, deleting and resetting profiles, and what the block leaves out.
#include "hom/core/hom_minigame_save.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/file.h"
#include "core/file_system.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_save_io.h"

namespace {

class SlotSave : public hom::AbstractMinigameSave {
 public:
  using AbstractMinigameSave::AbstractMinigameSave;
  void RestoreMinigame(hom::HOMMinigameBase*) override {}
  bool StoreMinigame(hom::HOMMinigameBase*) override { return true; }
};

hom::AbstractMinigameSave* MakeSlotSave(const std::string& type, hom::MinigameSaveReader r,
                                        hom::MinigameSaveWriter w) {
  return new SlotSave(type, r, w);
}
bool ReadSlotSave(vfs::FileData& data, hom::AbstractMinigameSave*) {
  uint32_t word = 0;
  return hom::ReadSaveU32(data, word) && word == 0xABCDu;
}
bool WriteSlotSave(util::AbstractFile& file, hom::AbstractMinigameSave*) {
  return hom::WriteSaveU32(file, 0xABCDu);
}

std::string WrittenBlock(hom::HOMMinigameSaveRegistry& reg) {
  util::MemoryFile out;
  out.Open("", util::FILE_WRITE | util::FILE_BINARY);
  EXPECT_TRUE(reg.Write(out));
  return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetPosition());
}

// Reads from the bytes in place.
void Over(vfs::FileData& f, std::string& bytes) {
  f.data = reinterpret_cast<uint8_t*>(bytes.data());
  f.size = static_cast<uint32_t>(bytes.size());
  f.position = 0;
  f.ownsData = false;
}

// The number of records written into a block.
uint32_t WrittenCount(hom::HOMMinigameSaveRegistry& reg) {
  const std::string block = WrittenBlock(reg);
  if (block.size() < 8) return 0;
  uint32_t count = 0;
  for (int i = 3; i >= 0; --i) count = (count << 8) | static_cast<uint8_t>(block[4 + i]);
  return count;
}

class MinigameSaveTest : public ::testing::Test {
 protected:
  MinigameSaveTest() {
    reg_.Add("ho_normal", &MakeSlotSave, &ReadSlotSave, &WriteSlotSave, false);
    reg_.Add("nowriter", &MakeSlotSave, &ReadSlotSave, nullptr, false);
  }
  // A current record of (type, name) in the slot.
  hom::AbstractMinigameSave* Current(const std::string& type, const std::string& name,
                                     int32_t slot) {
    hom::AbstractMinigameSave* r = reg_.FindRecord(type, name, slot);
    if (r) r->pending = false;
    return r;
  }

  hom::HOMMinigameSaveRegistry reg_;
};

TEST_F(MinigameSaveTest, RecordsOfTheCurrentSlotNeedTheSaveStore) {
  GameRMS* saved = GameRMS::Instance();
  GameRMS::SetInstance(nullptr);
  EXPECT_EQ(reg_.FindRecord("ho_normal", "Kitchen"), nullptr);
  Current("ho_normal", "Kitchen", 0);
  reg_.ClearRecord("ho_normal", "Kitchen", true);  // no store: nothing
  EXPECT_EQ(reg_.RecordCount(), 1u);

  hom::HOMGameRMS store;
  GameRMS::SetInstance(&store);
  int32_t& slot = store.GetRecord().currentProfile;
  const int32_t savedSlot = slot;
  slot = 1;
  hom::AbstractMinigameSave* second = reg_.FindRecord("ho_normal", "Kitchen");
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->pending);
  EXPECT_EQ(second->profileSlot, 1);
  EXPECT_EQ(hom::HOMMinigameSaveRegistry::RecordKey("ho_normal", "Kitchen", 1),
            "ho_normal_Kitchen_2");
  EXPECT_EQ(reg_.RecordCount(), 2u);  // slots 0 and 1 keep their own records
  second->pending = false;
  EXPECT_EQ(WrittenCount(reg_), 2u);
  // Cleared without remove: kept but left out of the block until stored again.
  reg_.ClearRecord("HO_NORMAL", "kitchen", false);
  EXPECT_TRUE(second->pending);
  EXPECT_EQ(WrittenCount(reg_), 1u);
  reg_.ClearRecord("ho_normal", "Kitchen", true);
  EXPECT_EQ(reg_.RecordCount(), 1u);
  EXPECT_EQ(reg_.FindRecord("ho_normal", "Kitchen", 0)->profileSlot, 0);
  slot = savedSlot;
  GameRMS::SetInstance(saved);
}

TEST_F(MinigameSaveTest, DeletingAProfileRenumbersAndResettingOneDoesNot) {
  for (bool renumber : {true, false}) {
    reg_.ClearAll();
    Current("ho_normal", "Kitchen", 0);
    Current("ho_normal", "Kitchen", 1);
    Current("ho_normal", "Attic", 1);
    Current("ho_normal", "Kitchen", 2);
    reg_.RemoveProfile(1, renumber);
    EXPECT_EQ(reg_.RecordCount(), 2u) << renumber;
    const size_t before = reg_.RecordCount();
    // The survivor of slot 2 answers under its (new) key without a new record being made.
    hom::AbstractMinigameSave* moved = reg_.FindRecord("ho_normal", "Kitchen", renumber ? 1 : 2);
    ASSERT_NE(moved, nullptr);
    EXPECT_FALSE(moved->pending) << renumber;
    EXPECT_EQ(reg_.RecordCount(), before);
    EXPECT_FALSE(reg_.FindRecord("ho_normal", "Kitchen", 0)->pending);
  }
}

TEST_F(MinigameSaveTest, RecordsWithoutWriterAreNeverWrittenAndReadsStartAfresh) {
  Current("nowriter", "Shelf", 0);
  EXPECT_EQ(WrittenCount(reg_), 0u);
  Current("ho_normal", "Kitchen", 0);
  const std::string block = WrittenBlock(reg_);
  EXPECT_EQ(WrittenCount(reg_), 1u);
  // A block cut in its second record keeps the records read before it.
  std::string two = block;
  two[4] = 2;
  two += two.substr(8);
  two.resize(two.size() - 3);
  vfs::FileData data;
  Over(data, two);
  EXPECT_FALSE(reg_.Read(data));
  EXPECT_EQ(reg_.RecordCount(), 1u);
  EXPECT_EQ(data.position, data.size);
  // The whole block reads back.
  vfs::FileData whole;
  std::string copy = block;
  Over(whole, copy);
  EXPECT_TRUE(reg_.Read(whole));
  EXPECT_EQ(whole.position, whole.size);
  // Without any record type the block is empty: nothing is read.
  hom::HOMMinigameSaveRegistry empty;
  vfs::FileData same;
  Over(same, two);
  EXPECT_TRUE(empty.Read(same));
  EXPECT_EQ(same.position, 0u);
}

}  // namespace
