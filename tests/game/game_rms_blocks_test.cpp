// The game's save store: its three blocks behind the framework's, damaged files, the owned
// shop items, the fast shopper's records and the profile slots moving with the profiles.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/file_system.h"
#include "core/hash.h"
#include "core/log.h"
#include "game/pet/pet.h"
#include "game/screens/cuc_demo_branch.h"
#include "game/screens/cuc_game_rms.h"
#include "game/screens/cuc_pet_manager.h"
#include "game/screens/cuc_tutorial.h"
#include "game/tables/cuc_tables_shop.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/game_state.h"
#include "gameflow/popup_manager.h"
#include "doubles/fake_message_boxes.h"
#include "hom/core/hom_profile_data.h"
#include "hom/core/hom_save_bytes.h"
#include "hom/core/hom_tutorial_save.h"
#include "pet_fixture.h"
#include "ui/console.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

using hom_test::Bytes;

const char* kShopItems = R"(ShopItems = {
  { Name = "Rug_Plain", Group = "rug", Shop = "harbourshop" },
  { Name = "Rug_Red", Group = "Rug", Shop = "harbourshop", Cost = 100 },
  { Name = "Rug_Blue", Group = "RUG", Shop = "harbourshop", Cost = 150 },
  { Name = "Lamp", Group = "rug", Shop = "harbourshop", IsUnique = true },
  { Name = "Chair", Group = "seat", Shop = "harbourshop" },
})";

// Keeps every error code handed to OnError, in call order, and then passes it on to CucGameRMS so
// the base handling still runs; the damaged-file test checks that a second start adds none.
class RecordingGameStore : public CucGameRMS {
 public:
  void OnError(int code) override {
    errors.push_back(code);
    CucGameRMS::OnError(code);
  }
  std::vector<int> errors;
};

class GameRmsTest : public pet_test::PetFixture {
 protected:
  // The shop table file is written before ResetGameTables so the table is rebuilt from these five
  // items, and only then is the store started, so its Load can resolve saved item names against
  // them.
  void SetUp() override {
    PetFixture::SetUp();
    Write("infos/shopitems.lua", kShopItems);
    ResetGameTables();
    store_ = Start();
  }
  void TearDown() override {
    // The global instance is cleared before the store it points at is destroyed.
    GameRMS::SetInstance(nullptr);
    store_.reset();
    PetFixture::TearDown();
  }

  // A store of its own file in the working folder, loaded as at start-up.
  static std::unique_ptr<RecordingGameStore> Start() {
    auto store = std::make_unique<RecordingGameStore>();
    store->SetSaveLocation("", "game_rms_test.rms");
    // Registered as the global store before Load runs.
    GameRMS::SetInstance(store.get());
    store->Load();
    return store;
  }

  // Saves everything the store writes, the framework's blocks first and then the game's, into
  // memory. The length comes from GetPosition, so the string holds only the bytes written.
  static std::string SaveBlocks(CucGameRMS& store) {
    util::MemoryFile out;
    out.Open("", util::FILE_WRITE | util::FILE_BINARY);
    EXPECT_TRUE(store.SaveGameData(out));
    return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetPosition());
  }
  // Calls the base class's SaveGameData by name, so the game's override is bypassed and only the
  // framework's part is written. Tests cut that many bytes off the front of SaveBlocks' output to
  // reach the game's own blocks.
  static std::string SaveFrameworkBlocks(CucGameRMS& store) {
    util::MemoryFile out;
    out.Open("", util::FILE_WRITE | util::FILE_BINARY);
    EXPECT_TRUE(store.HOMGameRMS::SaveGameData(out));
    return std::string(reinterpret_cast<const char*>(out.GetBuffer()), out.GetPosition());
  }
  static bool LoadBlocks(CucGameRMS& store, const std::string& bytes) {
    vfs::FileData file;
    // The FileData borrows the string's bytes without copying; ownsData false keeps it from
    // freeing them, and the pointer is cleared before it goes out of scope.
    file.data = reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data()));
    file.size = static_cast<uint32_t>(bytes.size());
    file.ownsData = false;
    const bool ok = store.LoadGameData(file);
    // Even a cut or damaged input must never leave the reader past the end of the data.
    EXPECT_LE(file.position, file.size);
    file.data = nullptr;
    return ok;
  }

  // The name lookup ignores case: FillTwoProfiles asks for "rug_red" and the save holds "Rug_Red".
  const CucShopItemInfo* Item(const std::string& name) {
    return CucShopItemData::Instance().Find(name);
  }
  static std::vector<std::string> OwnedNames(const CucGameRMS& store, int slot) {
    std::vector<std::string> names;
    for (const auto& entry : store.GetOwnedItems(slot)) names.push_back(entry->Name);
    return names;
  }

  // Ann: two rugs' worth of buying, the dog Rex and two records; Bob: a chair, one record.
  void FillTwoProfiles(CucGameRMS& store) {
    // AddProfile makes the new profile the current one, so the calls that follow go to Ann's slot
    // 0 until Bob's AddProfile switches to slot 1.
    ASSERT_TRUE(store.AddProfile("Ann", "english", ""));
    // True sets the pending reveal and show flags. Lamp is unique, so buying it does not push
    // Rug_Red out of the rug group.
    store.AddOwnedShopItem(Item("rug_red"), true);
    store.AddOwnedShopItem(Item("lamp"), false);
    std::unique_ptr<pet::Pet> rex = pet::CreatePet("Rex");
    ASSERT_NE(rex, nullptr);
    rex->AddStat(pet::kFood, 7.0f);
    store.SetPet(std::move(rex));
    store.SetFastShopperRecord("shelf1", "apples", 3);
    // A negative number is written as its 32-bit pattern, uint32_t(-4) in the expected bytes
    // below.
    store.SetFastShopperRecord("shelf2", "pears", -4);
    ASSERT_TRUE(store.AddProfile("Bob", "english", ""));
    store.AddOwnedShopItem(Item("chair"), false);
    store.SetFastShopperRecord("counter", "", 9);
  }

  std::unique_ptr<RecordingGameStore> store_;
};

TEST_F(GameRmsTest, VersionAndDefaultVolumes) {
  // A fresh store with no save file behind it.
  EXPECT_EQ(store_->GetVersion(), 0x03000082u);
  EXPECT_FLOAT_EQ(store_->GetRecord().musicVolume, 75.0f);
  EXPECT_FLOAT_EQ(store_->GetRecord().soundVolume, 75.0f);
}

TEST_F(GameRmsTest, EmptyStoreWritesAllThreeBlocksForSevenSlots) {
  const std::string framework = SaveFrameworkBlocks(*store_);
  const std::string all = SaveBlocks(*store_);
  // The framework's blocks lead the file unchanged, and the game's blocks follow them.
  ASSERT_EQ(all.compare(0, framework.size(), framework), 0);
  Bytes expected;
  expected.U32(CucGameRMS::kOwnedItemsMarker);
  // Each block is its marker followed by one entry for each of the seven slots. Here that is a
  // zero item count, then an empty pet name, then a zero record count.
  for (int i = 0; i < 7; ++i) expected.U32(0);
  expected.U32(CucGameRMS::kPetsMarker);
  for (int i = 0; i < 7; ++i) expected.Text("");
  expected.U32(CucGameRMS::kRecordsMarker);
  for (int i = 0; i < 7; ++i) expected.U32(0);
  // Behind them the Demo's side of each profile, none held, then their boards (none).
  expected.U32(CucDemoBranch::kMarker);
  for (int i = 0; i < 7; ++i) expected.U8(0);
  expected.U32(CucDemoBranch::kBoardsMarker);
  EXPECT_EQ(all.substr(framework.size()), expected.str());
  // Text writes a fixed 250-byte field. Items: 4 + 7 × 4 = 32. Pets: 4 + 7 × 250 = 1754. Records:
  // 32 again. The Demo's part: 4 + 7 one-byte flags + 4 = 15.
  EXPECT_EQ(expected.str().size(), 32u + 1754u + 32u + 15u);
  // File bytes of the markers.
  EXPECT_EQ(all.substr(framework.size(), 4), std::string("\0vis", 4));
}

TEST_F(GameRmsTest, BlocksRoundTripThroughTheSaveFile) {
  FillTwoProfiles(*store_);
  const std::string framework = SaveFrameworkBlocks(*store_);
  const std::string first = SaveBlocks(*store_);

  Bytes game;
  // Each slot's count is followed by that many names, in the order bought.
  game.U32(CucGameRMS::kOwnedItemsMarker).U32(2).Text("Rug_Red").Text("Lamp").U32(1).Text("Chair");
  for (int i = 2; i < 7; ++i) game.U32(0);
  game.U32(CucGameRMS::kPetsMarker).Text("Rex");
  util::MemoryFile petBytes;
  petBytes.Open("", util::FILE_WRITE | util::FILE_BINARY);
  // A named pet's own bytes follow its name directly, in whatever layout Pet::Save gives them, so
  // they are taken from the pet itself.
  ASSERT_TRUE(store_->GetPetSlot(0).Pet->Save(petBytes));
  game.Raw(
      std::string(reinterpret_cast<const char*>(petBytes.GetBuffer()), petBytes.GetPosition()));
  // An empty slot is only the empty name, with no pet bytes behind it.
  for (int i = 1; i < 7; ++i) game.Text("");
  game.U32(CucGameRMS::kRecordsMarker).U32(2);
  // A record is its key, its value and its number.
  game.Text("shelf1").Text("apples").U32(3).Text("shelf2").Text("pears").U32(uint32_t(-4));
  game.U32(1).Text("counter").Text("").U32(9);
  for (int i = 2; i < 7; ++i) game.U32(0);
  game.U32(CucDemoBranch::kMarker);
  for (int i = 0; i < 7; ++i) game.U8(0);
  game.U32(CucDemoBranch::kBoardsMarker);
  EXPECT_EQ(first.substr(framework.size()), game.str());

  // A restart reads everything back; the pending flags are not saved.
  store_.reset();
  // A new store runs the start-up Load, and then the saved blocks are read into it.
  auto again = Start();
  ASSERT_TRUE(LoadBlocks(*again, first));
  EXPECT_EQ(OwnedNames(*again, 0), (std::vector<std::string>{"Rug_Red", "Lamp"}));
  // The purchase set both flags, but they are not stored, so after reading they come back false.
  EXPECT_FALSE(again->GetOwnedItems(0)[0]->RevealPending);
  EXPECT_FALSE(again->GetOwnedItems(0)[0]->ShowPending);
  EXPECT_EQ(OwnedNames(*again, 1), (std::vector<std::string>{"Chair"}));
  ASSERT_NE(again->GetPetSlot(0).Pet, nullptr);
  EXPECT_EQ(again->GetPetSlot(0).PetName, "Rex");
  EXPECT_EQ(again->GetPetSlot(1).Pet, nullptr);
  ASSERT_EQ(again->GetFastShopperRecords(0).size(), 2u);
  EXPECT_EQ(again->GetFastShopperRecords(0)[1]->Number, -4);
  // Saving the reloaded store gives identical bytes, so nothing was lost or reordered on the way.
  EXPECT_EQ(SaveBlocks(*again), first);
  // Handed to the fixture so TearDown clears the global instance before the store dies.
  store_ = std::move(again);
}

// Saved names are matched against the current table without case. The table's spelling replaces
// the saved one, and a name the table lacks is dropped while the load still succeeds.
TEST_F(GameRmsTest, LoadTakesTheTableSpellingAndDropsUnknownNames) {
  ASSERT_TRUE(store_->AddProfile("Ann", "english", ""));
  store_->AddOwnedShopItem(Item("Rug_Red"), false);
  store_->AddOwnedShopItem(Item("Chair"), false);
  const std::string saved = SaveBlocks(*store_);
  // The new table holds only RUG_RED, so the saved Chair has nothing to match.
  Write("infos/shopitems.lua", R"(ShopItems = {
    { Name = "RUG_RED", Group = "rug", Shop = "harbourshop" },
  })");
  ResetGameTables();
  ASSERT_TRUE(LoadBlocks(*store_, saved));
  EXPECT_EQ(OwnedNames(*store_, 0), (std::vector<std::string>{"RUG_RED"}));
  EXPECT_NE(store_->FindOwnedShopItem("rug_red"), nullptr);
}

// A block that does not read fails the load; that block starts afresh (nothing of the old
// data is left in it), the blocks before it stay as read and a later one is read where its
// marker is found.
TEST_F(GameRmsTest, CutOrMismatchedBlocksFailWhereTheyBreak) {
  FillTwoProfiles(*store_);
  const std::string framework = SaveFrameworkBlocks(*store_);
  const std::string full = SaveBlocks(*store_);
  const size_t game = framework.size();
  // blocksRead counts how many of the game's blocks were read whole before the failure.
  // recordsRead marks the case where the records block is still found by its marker after an
  // earlier block broke.
  struct Case {
    const char* what;
    std::string bytes;
    int blocksRead;  // of the game's three: owned items, pets, records
    bool recordsRead = false;
  };
  std::string wrongPetMarker = full;
  // Owned-items marker 4, Ann's count 4, her two names 2 × 250, Bob's count 4, Chair 250, then
  // five zero counts for slots 2 to 6 (20 bytes): the pets marker starts there.
  const size_t petsAt = game + 4 + 4 + 500 + 4 + 250 + 5 * 4;
  wrongPetMarker[petsAt] = 'X';
  Bytes hugeCount;
  // The largest positive 32-bit count, with no names behind it, must fail the load.
  hugeCount.U32(CucGameRMS::kOwnedItemsMarker).U32(0x7FFFFFFF);
  // The cut at 100 bytes into Chair's field breaks the first block. A wrong pets marker still
  // leaves the items block read and the records block found by its marker. A cut 30 bytes from the
  // end breaks only the records block.
  const std::vector<Case> cases = {
      {"no game blocks", full.substr(0, game), 0},
      {"wrong first marker", framework + std::string("\0viX", 4), 0},
      {"cut inside slot 1's names", full.substr(0, game + 4 + 4 + 500 + 4 + 100), 0},
      {"absurd count", framework + hugeCount.str(), 0},
      {"wrong pets marker", wrongPetMarker, 1, true},
      {"cut inside the records", full.substr(0, full.size() - 30), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Old data in every slot first, so that what is left of it shows.
    ASSERT_TRUE(LoadBlocks(*store_, full));
    store_->SetProfile(1);
    // Lamp is added so Bob's slot differs from the file. After the failed load, Chair alone shows
    // the slot was read again, and an empty slot shows it started afresh.
    store_->AddOwnedShopItem(Item("Lamp"), false);  // Bob: chair and lamp
    // Every case must fail the load.
    ASSERT_FALSE(LoadBlocks(*store_, c.bytes));
    const std::vector<std::string> bob = OwnedNames(*store_, 1);
    if (c.blocksRead >= 1) {
      EXPECT_EQ(bob, (std::vector<std::string>{"Chair"}));
    } else {
      EXPECT_TRUE(bob.empty());
    }
    // Ann's pet is there only when its block read; no record is left of the old data.
    store_->SetProfile(0);
    // Ann's pet is there exactly when the pets block was read whole.
    EXPECT_EQ(store_->GetPet() != nullptr, c.blocksRead >= 2);
    // Ann's shelf1 record survives only where the records block was read.
    EXPECT_EQ(store_->GetFastShopperRecord("shelf1", nullptr, nullptr), c.recordsRead);
  }
}

TEST_F(GameRmsTest, UnknownPetIsLoggedAndSkippedSoLaterSlotsLoad) {
  FillTwoProfiles(*store_);
  store_->SetProfile(1);
  // Both slots now hold a Rex.
  store_->SetPet(pet::CreatePet("Rex"));
  const std::string saved = SaveBlocks(*store_);
  // The pet table loses Rex: neither slot can make its pet.
  Write("infos/pets.lua", R"(pets = { { Name = "Fido", Class = "dog" } })");
  pet::ResetPetTables();
  // Clearing first means no pet can be left over from before the load.
  store_->ClearProfiles();
  // The load still succeeds, and the records behind the pet bytes are read for both slots.
  ASSERT_TRUE(LoadBlocks(*store_, saved));
  // One error for each slot whose pet could not be made.
  EXPECT_EQ(Count(MSG_ERROR, "Could not create pet Rex !!!"), 2);
  EXPECT_EQ(store_->GetPetSlot(0).Pet, nullptr);
  EXPECT_EQ(store_->GetPetSlot(1).Pet, nullptr);
  EXPECT_EQ(store_->GetFastShopperRecords(0).size(), 2u);
  EXPECT_EQ(store_->GetFastShopperRecords(1).size(), 1u);
}

TEST_F(GameRmsTest, BuyingReplacesTheGroupUnlessUnique) {
  EXPECT_EQ(store_->FindOwnedShopItem("Rug_Red"), nullptr);
  // With no profile, buying stores nothing.
  store_->AddOwnedShopItem(Item("Rug_Red"), true);  // no profile: nothing
  EXPECT_EQ(store_->GetOwnedItems(0).size(), 0u);
  ASSERT_TRUE(store_->AddProfile("Ann", "english", ""));
  store_->AddOwnedShopItem(Item("Rug_Plain"), false);
  store_->AddOwnedShopItem(Item("Chair"), false);
  // Lamp is unique, so it joins the rug group without removing Rug_Plain.
  store_->AddOwnedShopItem(Item("Lamp"), false);  // unique: the plain rug stays
  EXPECT_EQ(OwnedNames(*store_, 0), (std::vector<std::string>{"Rug_Plain", "Chair", "Lamp"}));
  // Groups match without case, so "Rug" takes out both Rug_Plain and the unique Lamp. The new item
  // goes on the end, after Chair.
  store_->AddOwnedShopItem(Item("Rug_Red"), true);  // "Rug" is "rug": all three go
  EXPECT_EQ(OwnedNames(*store_, 0), (std::vector<std::string>{"Chair", "Rug_Red"}));
  bool reveal = false;
  bool show = false;
  // The lookup name's case does not matter; the purchase set both flags to true.
  ASSERT_TRUE(store_->GetOwnedShopItemFlags(Item("rug_red"), &reveal, &show));
  EXPECT_TRUE(reveal);
  EXPECT_TRUE(show);
  store_->SetOwnedShopItemFlags(Item("Rug_Red"), false, false);
  // An item already owned is not bought again, so the cleared flags stay cleared.
  store_->AddOwnedShopItem(Item("Rug_Red"), true);  // owned already: nothing changes
  // A null pointer is accepted for a flag the caller does not want.
  ASSERT_TRUE(store_->GetOwnedShopItemFlags(Item("Rug_Red"), &reveal, nullptr));
  EXPECT_FALSE(reveal);
  // An item that is not owned returns false.
  EXPECT_FALSE(store_->GetOwnedShopItemFlags(Item("Rug_Blue"), &reveal, &show));
  EXPECT_TRUE(store_->OwnsItemOfGroup("RUG"));
  // An empty group never matches.
  EXPECT_FALSE(store_->OwnsItemOfGroup(""));
  EXPECT_FALSE(store_->OwnsItemOfGroup("table"));
}

TEST_F(GameRmsTest, FastShopperRecordsMatchKeysWithoutCase) {
  ASSERT_TRUE(store_->AddProfile("Ann", "english", ""));
  store_->SetFastShopperRecord("Shelf", "apples", 1);
  // The same key in another case overwrites the value and number but keeps the first key's
  // spelling.
  store_->SetFastShopperRecord("SHELF", "pears", 2);
  ASSERT_EQ(store_->GetFastShopperRecords(0).size(), 1u);
  EXPECT_EQ(store_->GetFastShopperRecords(0)[0]->Key, "Shelf");
  std::string value;
  int32_t number = 0;
  ASSERT_TRUE(store_->GetFastShopperRecord("shelf", &value, &number));
  EXPECT_EQ(value, "pears");
  EXPECT_EQ(number, 2);
  EXPECT_FALSE(store_->GetFastShopperRecord("door", &value, &number));
  // This clears the current profile's records.
  store_->ClearFastShopperRecords();
  EXPECT_FALSE(store_->GetFastShopperRecord("shelf", &value, &number));
}

TEST_F(GameRmsTest, DeletingAProfileMovesTheLaterSlotsDown) {
  const char* names[] = {"Ann", "Bob", "Cat", "Dan", "Eve"};
  const char* items[] = {"Rug_Plain", "Rug_Red", "Rug_Blue", "Lamp", "Chair"};
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(store_->AddProfile(names[i], "english", ""));
    store_->AddOwnedShopItem(Item(items[i]), false);
    // Each profile's record key is its own name, so it shows where that slot ended up.
    store_->SetFastShopperRecord(names[i], "", i);
  }
  // The last profile added, Eve in slot 4, is the current one.
  store_->SetPet(pet::CreatePet("Rex"));  // Eve's
  pet::Pet* evesPet = store_->GetPet();
  // Deleting Cat's slot 2 moves Dan to 2 and Eve to 3. Eve's pet moves as the same object, not a
  // copy.
  store_->DeleteProfile(2);
  EXPECT_EQ(OwnedNames(*store_, 2), (std::vector<std::string>{"Lamp"}));
  EXPECT_EQ(OwnedNames(*store_, 3), (std::vector<std::string>{"Chair"}));
  EXPECT_EQ(store_->GetPetSlot(3).Pet.get(), evesPet);
  EXPECT_EQ(store_->GetPetSlot(3).PetName, "Rex");
  EXPECT_EQ(store_->GetFastShopperRecords(2)[0]->Key, "Dan");
  // The slots behind the last profile are left empty.
  for (int slot = 4; slot < 7; ++slot) {
    EXPECT_TRUE(store_->GetOwnedItems(slot).empty());
    EXPECT_EQ(store_->GetPetSlot(slot).Pet, nullptr);
    EXPECT_TRUE(store_->GetFastShopperRecords(slot).empty());
  }
  // Slots before the deleted one are untouched.
  EXPECT_EQ(OwnedNames(*store_, 1), (std::vector<std::string>{"Rug_Red"}));
}

TEST_F(GameRmsTest, ResetAndClearLetThePetManagerGoFirst) {
  FillTwoProfiles(*store_);
  store_->SetProfile(0);
  pet::Pet* rex = store_->GetPetSlot(0).Pet.get();
  CucPetManager& pets = CucPetManager::Instance();
  // The manager is given a raw pointer to the slot's pet.
  pets.SetPet(rex);
  ASSERT_EQ(pets.GetPet(), rex);
  // The reset clears the manager's pet before the slot lets go of it, so the manager is left with
  // null.
  store_->ResetProfile(0);
  EXPECT_EQ(pets.GetPet(), nullptr);
  EXPECT_TRUE(store_->GetOwnedItems(0).empty());
  EXPECT_TRUE(store_->GetFastShopperRecords(0).empty());
  EXPECT_EQ(store_->GetPetSlot(0).PetName, "");
  EXPECT_EQ(OwnedNames(*store_, 1), (std::vector<std::string>{"Chair"}));
  store_->SetProfile(1);
  store_->SetPet(pet::CreatePet("Rex"));
  pets.SetPet(store_->GetPet());
  ASSERT_NE(pets.GetPet(), nullptr);
  store_->ClearProfiles();
  EXPECT_EQ(pets.GetPet(), nullptr);
  EXPECT_TRUE(store_->GetOwnedItems(1).empty());
  // Nine is beyond the seven slots.
  store_->ResetProfile(9);  // outside the slots: only the framework's part runs
}

// A state with no drawing, only so the flow manager has a state to jump to.
class RmsBareState : public gameflow::GameState {
 public:
  bool Render() override { return true; }
  void PreEnter() override {}
};

// The main menu's own refresh is tested with the real menu state (cuc_game_state_test).
TEST_F(GameRmsTest, ProfileChangesRefreshTutorialShopAndConsole) {
  // A step waiting to show: a profile change forgets it.
  CucTutorial& tutorial = CucTutorial::Instance();
  // Step 3 is scheduled to show after 5 seconds.
  tutorial.ShowStep(3, 5.0f);
  ASSERT_EQ(tutorial.GetScheduledStep(), 3);
  // The console is turned on first, so its being off afterwards comes from the profile change.
  console::Console::Instance().SetDisabled(false);
  ASSERT_TRUE(store_->AddProfile("Ann", "english", ""));
  EXPECT_EQ(tutorial.GetScheduledStep(), CucTutorial::kNoStep);
  // Taking the reload request also clears it.
  EXPECT_TRUE(store_->TakeShopReload());
  EXPECT_FALSE(store_->TakeShopReload());  // taken once
  EXPECT_TRUE(console::Console::Instance().IsDisabled());  // no developer switch
  // Registered as "MainMenu" and jumped to as "mainmenu": state names match without case.
  gameflow::GameFlowManager::Instance().Register("MainMenu", new RmsBareState());
  gameflow::GameFlowManager::Instance().Jump("mainmenu");
  tutorial.ShowStep(3, 5.0f);
  // With the main menu current, selecting the profile also cancels the step and asks for a shop
  // reload.
  store_->SetProfile(0);
  EXPECT_EQ(tutorial.GetScheduledStep(), CucTutorial::kNoStep);
  EXPECT_TRUE(store_->IsShopReloadDue());
}

TEST_F(GameRmsTest, ClearKeywordNeedsAProfile) {
  // The keyword is set while no profile is selected.
  store_->SetKeywords("GOLD", false, 0, false);
  store_->ClearKeyword("gold");  // no profile: nothing
  EXPECT_TRUE(store_->TestKeywords("GOLD", false));
  ASSERT_TRUE(store_->AddProfile("Ann", "english", ""));
  // Once a profile exists, the clear works and ignores case.
  store_->ClearKeyword("gold");
  EXPECT_FALSE(store_->TestKeywords("GOLD", false));
}

TEST_F(GameRmsTest, RefusedNamesPromptAndGiveTheFocusBack) {
  Write("ui/prompt.ui", R"(Panel = { Name = "Prompt", Children = {
    { Name = "namebox" }, { Name = "messagebox" }, { Name = "btn_ok" } } })");
  Write("ui/createprofile.ui", R"(Panel = { Name = "createprofile", Children = {
    { Name = "NAME", CanEdit = true }, { Name = "OKWidget" } } })");
  gameflow::UIPopupManager& popups = gameflow::UIPopupManager::Instance();
  // btn_ok is the prompt's button; the refusal messages are written into this popup's widgets.
  gameflow::UIPopup* prompt = popups.AddPopup("ui/prompt.ui", "btn_ok");
  gameflow::UIPopup* create = popups.AddPopup("ui/createprofile.ui", "");
  ASSERT_NE(prompt, nullptr);
  ASSERT_NE(create, nullptr);
  ASSERT_TRUE(store_->AddProfile("Ann", "english", ""));
  // Empty, 249 characters, blanks and tabs only, and a duplicate that differs only in case are all
  // refused, each with its own message.
  const std::pair<std::string, const char*> cases[] = {
      {"", "ERROR_NAME_EMPTY"},
      {std::string(249, 'a'), "ERROR_NAME_TOO_LONG"},
      {"  \t ", "ERROR_NAME_ALLSPACE"},
      {"ANN", "ERROR_NAME_DUPLICATE"},
  };
  for (const auto& [name, message] : cases) {
    SCOPED_TRACE(message);
    EXPECT_FALSE(store_->ValidateProfileName(name));
    EXPECT_EQ(prompt->FindWidget("messagebox")->GetText(), message);
    EXPECT_EQ(prompt->FindWidget("namebox")->GetText(), "NAME_ERROR");
  }
  ui::UIManager::Instance().SetFocus(nullptr);
  // The focus goes to the editable NAME widget of the create-profile popup.
  store_->FocusNameEntry(0, nullptr);
  EXPECT_EQ(ui::UIManager::Instance().GetFocusWidget(), create->FindWidget("NAME"));
}

TEST_F(GameRmsTest, FailedLoadsAndSavesAreLogged) {
  store_->OnError(GameRMS::kErrorVersion);
  store_->OnError(GameRMS::kErrorWrite);
  const std::vector<std::string> errors = Texts(MSG_ERROR);
  ASSERT_GE(errors.size(), 2u);
  // Each code appears in the last two error lines as "error" followed by its number.
  EXPECT_NE(errors[errors.size() - 2].find("error 5"), std::string::npos);
  EXPECT_NE(errors.back().find("error 10"), std::string::npos);
}

// What a save holds for three players, by content: each one's room, own keyword, shop item,
// pet and fast shopper record, and the tutorial step and a keyword shared by all.
class DamagedBlockTest : public GameRmsTest {
 protected:
  // Three players, so damage to the middle one shows that the players before and after it survive.
  static constexpr const char* kNames[3] = {"Ann", "Bob", "Cid"};

  // Each AddProfile switches the current profile, so the room, keyword, item, pet and record go to
  // that player. The keyword value 2 + i differs per player.
  void Fill(CucGameRMS& store) {
    const char* items[3] = {"rug_red", "chair", "lamp"};
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(store.AddProfile(kNames[i], "english", ""));
      hom::HOMProfileData::Instance().GetCurrent()->SetCurrentRoom(
          std::string("room_") + kNames[i], true);
      store.GetKeywords().SetValue(std::string("met_") + kNames[i], true, 2 + i, false);
      store.AddOwnedShopItem(Item(items[i]), false);
      std::unique_ptr<pet::Pet> rex = pet::CreatePet("Rex");
      ASSERT_NE(rex, nullptr);
      store.SetPet(std::move(rex));
      store.SetFastShopperRecord(std::string("shelf_") + kNames[i], "apples", i);
    }
    store.GetKeywords().SetValue("bell_rung", false, 1, false);
    // The tutorial step is one shared value, not per player.
    hom::HOMTutorialSave() = "open_bag";
  }

  // Everything the store holds, one line per thing ("room Ann").
  static std::set<std::string> Held(CucGameRMS& store) {
    std::set<std::string> held;
    if (store.GetKeywordValue("bell_rung") == 1) held.insert("global keyword");
    if (hom::HOMTutorialSave() == "open_bag") held.insert("tutorial");
    // Stepping through the profiles calls SetProfile on each, so GetKeywords and GetPet refer to
    // player i.
    for (int i = 0; i < store.GetRecord().profileCount; ++i) {
      const std::string name = store.GetProfile(i)->name;
      store.SetProfile(i);
      hom::HOMProfile* p = hom::HOMProfileData::Instance().GetProfile(i);
      // The room counts only when the profile in that slot has the same name, so a profile
      // restored into the wrong slot does not pass.
      if (p && p->GetName() == name && p->GetCurrentSubgame()->currentRoom == "room_" + name)
        held.insert("room " + name);
      if (store.GetKeywords().GetValue("met_" + name, true, false) == 2 + i)
        held.insert("keyword " + name);
      // Exactly one item, since each player bought one.
      if (store.GetOwnedItems(i).size() == 1) held.insert("item " + name);
      if (store.GetPet() != nullptr) held.insert("pet " + name);
      if (store.GetFastShopperRecord("shelf_" + name, nullptr, nullptr))
        held.insert("record " + name);
    }
    return held;
  }

  // Two shared things plus five for each of three players: 17 entries.
  static std::set<std::string> All() {
    std::set<std::string> all = {"global keyword", "tutorial"};
    for (const char* n : kNames) {
      for (const char* what : {"room ", "keyword ", "item ", "pet ", "record "})
        all.insert(what + std::string(n));
    }
    return all;
  }

  // The word's bytes are taken in memory order, as memcpy lays them out. A forward search starts
  // past the header record, and last searches backward from the end of the file.
  static size_t Find(const std::string& b, uint32_t word, bool last = false) {
    char w[4];
    std::memcpy(w, &word, 4);
    const std::string pattern(w, 4);
    return last ? b.rfind(pattern) : b.find(pattern, kRMSRecordSize);
  }
  // Names sit in zero-padded 250-byte fields, and the whole field is sought after the header
  // record.
  static size_t NameField(const std::string& b, const char* name) {
    std::string field(250, '\0');
    std::memcpy(field.data(), name, std::strlen(name));
    return b.find(field, kRMSRecordSize);
  }
  // Bytes 12 to 15 are zeroed, the whole file is hashed and the sum is written there, so the
  // damaged file passes the checksum and only the block contents can reveal the damage.
  static void Seal(std::string& b) {
    std::memset(b.data() + 12, 0, 4);
    const uint32_t sum = HashBytes(b.data(), static_cast<uint32_t>(b.size()));
    std::memcpy(b.data() + 12, &sum, 4);
  }
};

// One changed byte in each kind of block in turn (the checksum made right, no backup): only
// that part starts afresh, for the player whose part it is, and everything behind it is
// read. Two starts: the second loads what the first kept, without a word.
TEST_F(DamagedBlockTest, OnlyTheDamagedPartStartsAfresh) {
  Fill(*store_);
  ASSERT_EQ(Held(*store_), All());
  ASSERT_TRUE(store_->Save());
  // The undamaged file; each case changes its own copy.
  const std::string sound = Read("game_rms_test.rms");
  ASSERT_GT(sound.size(), kRMSRecordSize);
  struct Case {
    const char* what;
    std::function<size_t(const std::string&)> where;  // the byte changed
    std::vector<std::string> lost;
    const char* said;  // in the box
  };
  // Offsets, worked: Bob's item count is marker 4 + Ann's count 4 + her one name 250 = 258. Each
  // player's records take count 4 + key 250 + value 250 + number 4 = 508, so Cid's count is at
  // marker + 4 + 2 × 508. A keyword entry takes 254 bytes, as the comment inside shows.
  const std::vector<Case> cases = {
      // The profiles are read where they follow it: nothing is lost.
      {"profile block's word", [](const std::string&) { return kRMSRecordSize; }, {}, nullptr},
      {"Bob's sub-game count", [](const std::string& b) { return NameField(b, "Bob") + 250; },
       {"room Bob"}, "Started afresh: the rooms and inventory of Bob"},
      {"Ann's room", [](const std::string& b) { return NameField(b, "room_Ann") + 250 + 4; },
       {"room Ann"}, "Started afresh: the rooms and inventory of Ann"},
      {"Cid's item states", [](const std::string& b) { return Find(b, 0x49545307, true); },
       {"room Cid"}, "Started afresh: the rooms and inventory of Cid"},
      // Found again between the block's first word and its end word: nothing is lost.
      {"keyword block's word", [](const std::string& b) { return Find(b, Keywords::kStartTag); },
       {}, nullptr},
      {"Bob's keyword count",
       [](const std::string& b) {
         // The word, the shared set (one keyword), the set count, Ann's set (one keyword).
         return Find(b, Keywords::kStartTag) + 4 + 4 + 254 + 4 + 4 + 254;
       },
       {"keyword Bob"}, "Started afresh: the story progress of Bob"},
      {"the shared keywords' count",
       [](const std::string& b) { return Find(b, Keywords::kStartTag) + 4 + 1; },
       {"global keyword"}, "the story progress shared by every player"},
      {"tutorial block's word", [](const std::string& b) { return Find(b, 0x484D4701); },
       {"tutorial"}, "Started afresh: the tutorial"},
      {"trophy block's word",
       [](const std::string& b) { return Find(b, hom::HOMGameRMS::kAchievementStart); },
       {}, "Started afresh: the trophies"},
      {"shop item block's word",
       [](const std::string& b) { return Find(b, CucGameRMS::kOwnedItemsMarker); },
       {"item Ann", "item Bob", "item Cid"}, "the shop items of Bob"},
      {"Bob's shop item count",
       [](const std::string& b) { return Find(b, CucGameRMS::kOwnedItemsMarker) + 4 + 254; },
       {"item Bob"}, "Started afresh: the shop items of Bob\n"},
      {"Cid's record count",
       [](const std::string& b) { return Find(b, CucGameRMS::kRecordsMarker) + 4 + 2 * 508; },
       {"record Cid"}, "Started afresh: the shop records of Cid\n"},
      {"pet block's word", [](const std::string& b) { return Find(b, CucGameRMS::kPetsMarker); },
       {"pet Ann", "pet Bob", "pet Cid"}, "the pet of Cid"},
      {"record block's word",
       [](const std::string& b) { return Find(b, CucGameRMS::kRecordsMarker); },
       {"record Ann", "record Bob", "record Cid"}, "the shop records of Ann"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string damaged = sound;
    const size_t at = c.where(sound);
    ASSERT_LT(at, sound.size());
    ASSERT_GE(at, kRMSRecordSize);
    // XOR with 0x5A always changes the byte.
    damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
    Seal(damaged);
    // The other files of the same save name are removed, so each start sees only the damaged file.
    for (const char* f : {"game_rms_test.rms_", "game_rms_test.crc", "game_rms_test.crc_"})
      Remove(f);
    Write("game_rms_test.rms", damaged);
    std::set<std::string> expected = All();
    for (const std::string& l : c.lost) expected.erase(l);

    // The fake catches any message box shown during the start.
    platform::FakeMessageBoxes boxes;
    store_.reset();
    store_ = Start();
    EXPECT_EQ(Held(*store_), expected);
    if (!c.said) {
      EXPECT_TRUE(boxes.calls().empty());
      continue;
    }
    // Exactly one box, naming the lost part and listing every profile kept.
    ASSERT_EQ(boxes.calls().size(), 1u);
    EXPECT_NE(boxes.calls()[0].text.find(c.said), std::string::npos) << boxes.calls()[0].text;
    EXPECT_NE(boxes.calls()[0].text.find("Profiles kept: Ann, Bob, Cid"), std::string::npos);
    // The damaged bytes are kept as they were in the .crc file.
    EXPECT_EQ(Read("game_rms_test.crc"), damaged);

    // A second start shows no box and logs no error and holds the same things, so the first start
    // saved what it kept.
    boxes.clear();
    store_.reset();
    store_ = Start();
    EXPECT_TRUE(boxes.calls().empty());
    EXPECT_TRUE(store_->errors.empty());
    EXPECT_EQ(Held(*store_), expected);
  }
}

}  // namespace
