// The Demo button's rooms play on a side of the profile of their own: what is found, taken or
// paid there does not show in the story, the story's progress does not show there, the time
// played counts both, and the save file keeps the story's side.
#include "game/screens/cuc_demo_branch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/keywords.h"
#include "core/file.h"
#include "core/file_system.h"
#include "doubles/fake_content.h"
#include "game/screens/cuc_game_rms.h"
#include "game/tables/game_variables.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/core/hom_minigame_save.h"
#include "hom/core/hom_records.h"
#include "hom/core/hom_save_io.h"
#include "hom/core/hom_tutorial_save.h"
#include "pet_fixture.h"

namespace {

class KeyRecord : public hom::ItemRecordView {
 public:
  const std::string& GetName() const override { return name_; }
  int GetGroupCount() const override { return 0; }
  std::string GetGroupName(int) const override { return ""; }
  bool DisablesGenericSound() const override { return false; }

 private:
  std::string name_ = "key";
};

// A board's saved progress: how many things were found.
class FoundSave : public hom::AbstractMinigameSave {
 public:
  using AbstractMinigameSave::AbstractMinigameSave;
  void RestoreMinigame(hom::HOMMinigameBase*) override {}
  bool StoreMinigame(hom::HOMMinigameBase*) override { return true; }
  uint32_t found = 0;
};
hom::AbstractMinigameSave* MakeFound(const std::string& type, hom::MinigameSaveReader read,
                                     hom::MinigameSaveWriter write) {
  return new FoundSave(type, read, write);
}
bool ReadFound(vfs::FileData& data, hom::AbstractMinigameSave* record) {
  return hom::ReadSaveU32(data, static_cast<FoundSave*>(record)->found);
}
bool WriteFound(util::AbstractFile& file, hom::AbstractMinigameSave* record) {
  return hom::WriteSaveU32(file, static_cast<FoundSave*>(record)->found);
}

class DemoBranchTest : public pet_test::PetFixture {
 protected:
  void SetUp() override {
    PetFixture::SetUp();
    content_.findItem = [this](const std::string& name) -> const hom::ItemRecordView* {
      return name == "key" ? &key_ : nullptr;
    };
    hom::HOMMinigameSaveRegistry::Instance().Add("ho_pair", &MakeFound, &ReadFound,
                                                 &WriteFound, false);
    store_ = Start();
    ASSERT_TRUE(store_->AddProfile("Ann", "english", ""));
  }
  void TearDown() override {
    CucDemoBranch::ResetInstance();
    GameRMS::SetInstance(nullptr);
    store_.reset();
    PetFixture::TearDown();
  }
  static std::unique_ptr<CucGameRMS> Start() {
    auto store = std::make_unique<CucGameRMS>();
    store->SetSaveLocation("", "demo_branch_test.rms");
    GameRMS::SetInstance(store.get());
    store->Load();
    return store;
  }
  static hom::ItemStateRecord State(const std::string& key) {
    hom::ItemStateRecord record;
    record.key = key;
    record.room = "demo_room";
    return record;
  }
  // What the story's harbour and the Demo's room each leave behind.
  struct Side {
    bool coinGiven;
    int32_t money;
    bool keyHeld;
    bool keyTaken;
  };
  Side Look() {
    return {store_->TestKeywords("COIN_GIVEN", false), GetGameVariable(kVarMoney),
            hom::HOMInventory::Current()->Find("key") != nullptr,
            hom::HOMItemStateStore::Current().Find("demo_room:key") != nullptr};
  }
  static void ExpectSide(const Side& seen, const Side& wanted) {
    EXPECT_EQ(seen.coinGiven, wanted.coinGiven);
    EXPECT_EQ(seen.money, wanted.money);
    EXPECT_EQ(seen.keyHeld, wanted.keyHeld);
    EXPECT_EQ(seen.keyTaken, wanted.keyTaken);
  }

  // The socks' search left with so many pairs found on the current side; 0 when it was
  // never left half done there (or starts afresh).
  static uint32_t SocksFound() {
    auto* record = static_cast<FoundSave*>(
        hom::HOMMinigameSaveRegistry::Instance().FindRecord("ho_pair", "demo_pairs"));
    return record && !record->pending ? record->found : 0;
  }
  static void LeaveSocks(uint32_t found) {
    auto* record = static_cast<FoundSave*>(
        hom::HOMMinigameSaveRegistry::Instance().FindRecord("ho_pair", "demo_pairs"));
    ASSERT_NE(record, nullptr);
    record->found = found;
    record->pending = false;
  }

  test_doubles::FakeContent content_;
  KeyRecord key_;
  std::unique_ptr<CucGameRMS> store_;
};

TEST_F(DemoBranchTest, EachSideKeepsItsOwnProgressAndTheTimeIsShared) {
  CucDemoBranch& demo = CucDemoBranch::Instance();
  store_->SetKeywords("HARBOUR_SEEN", false, 0, false);
  AddMoney(40);
  AddTimePlayed(100);

  demo.Enter();
  ASSERT_TRUE(demo.IsActive());
  // The Demo starts empty: none of the story's keywords or money.
  EXPECT_FALSE(store_->TestKeywords("HARBOUR_SEEN", false));
  ExpectSide(Look(), {false, 0, false, false});
  // Asked for the coin, took the key.
  store_->SetKeywords("COIN_GIVEN", false, 0, false);
  AddMoney(10);
  ASSERT_TRUE(hom::HOMInventory::Current()->Add("key", true, 1));
  ASSERT_TRUE(hom::HOMItemStateStore::Current().Insert(State("demo_room:key")));
  AddTimePlayed(30);
  demo.Leave();

  EXPECT_FALSE(demo.IsActive());
  EXPECT_TRUE(store_->TestKeywords("HARBOUR_SEEN", false));
  ExpectSide(Look(), {false, 40, false, false});
  EXPECT_EQ(GetGameVariable(kVarTotalSeconds), 130);

  // The guide pays in the harbour too; the Demo's side is as it was left.
  store_->SetKeywords("COIN_GIVEN", false, 0, false);
  AddMoney(10);
  demo.Enter();
  ExpectSide(Look(), {true, 10, true, true});
  EXPECT_EQ(GetGameVariable(kVarTotalSeconds), 130);
  demo.Leave();
  ExpectSide(Look(), {true, 50, false, false});
}

// A board left half done, and the room tutorial's step, stay on the side they were reached
// on, in memory and through the save file; another player's are not touched.
TEST_F(DemoBranchTest, BoardsAndTheTutorialStepStayOnTheirSide) {
  CucDemoBranch& demo = CucDemoBranch::Instance();
  ASSERT_TRUE(store_->AddProfile("Bo", "english", ""));
  LeaveSocks(3);  // Bo's story
  store_->SetProfile(0);
  LeaveSocks(1);  // Ann's story
  hom::HOMTutorialSave() = "story_step";

  demo.Enter();
  EXPECT_EQ(SocksFound(), 0u);
  EXPECT_EQ(hom::HOMTutorialSave(), "");
  LeaveSocks(2);
  hom::HOMTutorialSave() = "tut_bar";
  demo.Leave();
  EXPECT_EQ(SocksFound(), 1u);
  EXPECT_EQ(hom::HOMTutorialSave(), "story_step");
  EXPECT_EQ(static_cast<FoundSave*>(
                hom::HOMMinigameSaveRegistry::Instance().FindRecord("ho_pair", "demo_pairs", 1))
                ->found,
            3u);

  // Saved while in the Demo, read back by a fresh program.
  demo.Enter();
  ASSERT_TRUE(store_->Save());
  EXPECT_EQ(SocksFound(), 2u);
  demo.Leave();
  CucDemoBranch::ResetInstance();
  store_.reset();
  GameRMS::SetInstance(nullptr);
  hom::HOMTutorialSave().clear();
  store_ = Start();
  store_->SetProfile(0);
  EXPECT_EQ(SocksFound(), 1u);
  EXPECT_EQ(hom::HOMTutorialSave(), "story_step");
  // The fresh program's branch: the one before went with the reset.
  CucDemoBranch& restarted = CucDemoBranch::Instance();
  restarted.Enter();
  EXPECT_EQ(SocksFound(), 2u);
  EXPECT_EQ(hom::HOMTutorialSave(), "tut_bar");
  restarted.Leave();

  // Bo's Demo starts with neither.
  store_->SetProfile(1);
  CucDemoBranch::Instance().Enter();
  EXPECT_EQ(SocksFound(), 0u);
  EXPECT_EQ(hom::HOMTutorialSave(), "");
  CucDemoBranch::Instance().Leave();
  EXPECT_EQ(SocksFound(), 3u);
}

TEST_F(DemoBranchTest, ASaveDuringTheDemoHoldsTheStorysSide) {
  AddMoney(40);
  CucDemoBranch& demo = CucDemoBranch::Instance();
  demo.Enter();
  store_->SetKeywords("COIN_GIVEN", false, 0, false);
  AddMoney(10);
  ASSERT_TRUE(hom::HOMInventory::Current()->Add("key", true, 1));
  ASSERT_TRUE(store_->Save());
  // Still in the Demo, with its own side.
  EXPECT_TRUE(demo.IsActive());
  ExpectSide(Look(), {true, 10, true, false});

  CucDemoBranch::ResetInstance();
  store_.reset();
  GameRMS::SetInstance(nullptr);
  store_ = Start();
  ASSERT_TRUE(store_->HasCurrentProfile());
  ExpectSide(Look(), {false, 40, false, false});
  // The Demo's side came back from the file too.
  CucDemoBranch::Instance().Enter();
  ExpectSide(Look(), {true, 10, true, false});
  CucDemoBranch::Instance().Leave();
}

TEST_F(DemoBranchTest, ADamagedDemoBlockStartsTheDemoAfresh) {
  util::MemoryFile out;
  ASSERT_TRUE(out.Open("", 0));
  CucDemoBranch& demo = CucDemoBranch::Instance();
  demo.Enter();
  store_->SetKeywords("COIN_GIVEN", false, 0, false);
  AddMoney(10);
  demo.Leave();
  ASSERT_TRUE(demo.Write(out));
  const std::string bytes(reinterpret_cast<const char*>(out.GetBuffer()), out.GetPosition());
  // Whole, it reads back; cut anywhere, or with a count past its end, it does not, and no
  // Demo side is left half read.
  auto read = [&](std::string data) {
    vfs::FileData file;
    file.data = reinterpret_cast<uint8_t*>(data.data());
    file.size = static_cast<uint32_t>(data.size());
    file.ownsData = false;
    return demo.Read(file);
  };
  ASSERT_TRUE(read(bytes));
  for (size_t cut : {size_t{3}, size_t{4}, size_t{6}, bytes.size() / 2, bytes.size() - 1}) {
    SCOPED_TRACE(cut);
    EXPECT_FALSE(read(bytes.substr(0, cut)));
    demo.Enter();
    ExpectSide(Look(), {false, 0, false, false});
    demo.Leave();
  }
  std::string huge = bytes;
  huge[6] = '\x7f';  // the first side's keyword count
  EXPECT_FALSE(read(huge));
  // A block written before the boards were kept ends before their marker: it reads whole.
  const size_t boards = bytes.rfind(std::string("\x01vbd", 4));
  ASSERT_NE(boards, std::string::npos);
  ASSERT_TRUE(read(bytes.substr(0, boards)));
  demo.Enter();
  ExpectSide(Look(), {true, 10, false, false});
  demo.Leave();
}

TEST_F(DemoBranchTest, ProfileChangesDropTheDemosSide) {
  CucDemoBranch& demo = CucDemoBranch::Instance();
  demo.Enter();
  AddMoney(10);
  demo.Leave();
  // A second player's Demo starts empty too, and the first one's keeps nothing once reset.
  ASSERT_TRUE(store_->AddProfile("Bo", "english", ""));
  demo.Enter();
  EXPECT_EQ(GetGameVariable(kVarMoney), 0);
  demo.Leave();
  store_->ResetProfile(0);
  store_->SetProfile(0);
  demo.Enter();
  EXPECT_EQ(GetGameVariable(kVarMoney), 0);
  demo.Leave();
}

}  // namespace
