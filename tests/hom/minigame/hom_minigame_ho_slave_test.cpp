// The slave hidden-object minigame: what it lists of its own room, clicks forwarded to its
// parent, groups, staying open when empty, its parent leaving first, and what it hands on to
// the parent (held items, the found transition, the panel, the solve and the save).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_minigame_save.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame_ho_slave.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "hom_minigame_ho_fixture.h"

namespace {

using ho_test::HOTest;

// A parent that notes the held-item clicks it is given and takes them.
class NotingParent : public hom::HOMMinigameHO {
 public:
  using HOMMinigameHO::HOMMinigameHO;
  int32_t OnUseItem(const hom::HOMMinigameClick& click, const hom::ItemInfo* held) override {
    used.emplace_back(click.item, held);
    return hom::kClickTaken;
  }
  std::vector<std::pair<hom::HOMItem*, const hom::ItemInfo*>> used;
};

// Save records that note which minigame they stored; the one named "g" fails while told to.
std::vector<std::string>& StoredGames() {
  static std::vector<std::string> stored;
  return stored;
}
bool& ParentStoreFails() {
  static bool fails = false;
  return fails;
}

class NotedSave : public hom::AbstractMinigameSave {
 public:
  using AbstractMinigameSave::AbstractMinigameSave;
  void RestoreMinigame(hom::HOMMinigameBase*) override {}
  bool StoreMinigame(hom::HOMMinigameBase* minigame) override {
    StoredGames().push_back(minigame->GetDataName());
    return !(ParentStoreFails() && minigame->GetDataName() == "g");
  }
};

hom::AbstractMinigameSave* MakeNotedSave(const std::string& type, hom::MinigameSaveReader r,
                                         hom::MinigameSaveWriter w) {
  return new NotedSave(type, r, w);
}

class HOSlaveTest : public HOTest {
 protected:
  HOSlaveTest() {
    Items(
        "{ Name = 'p1', IsVisible = true, IsActive = true },"
        "{ Name = 'p2', IsVisible = true, IsActive = true },"
        "{ Name = 'p3', IsVisible = true, IsActive = true },"
        "{ Name = 'cup', IsVisible = true, IsActive = true, Group = 'kitchen' },"
        "{ Name = 'pan', IsVisible = true, IsActive = true, Group = 'kitchen' }");
    Groups("{ Name = 'kitchen' }");
    for (const char* name : {"p1", "p2", "cup", "pan"}) Put(name);
    ItemLists(
        "{ Name = 'l', Item = 'p1', IsStatic = true }, { Name = 'l', Item = 'p2', IsStatic = true },"
        "{ Name = 'l', Item = 'kitchen', IsGroup = true, IsStatic = true, GroupC = 2 }");
    Minigames(
        "{ Name = 'g', Type = 'ho_normal', ItemList = 'l', ItemC = 9, "
        "Parameters = 'FoundTransition[none]', EndDelayFX = '' },"
        "{ Name = 's', Type = 'ho_slave', Parameters = 'FoundTransition[none]' },"
        "{ Name = 'sg', Type = 'ho_slave', Parameters = 'FoundTransition[none],AllowGroups' },"
        "{ Name = 'se', Type = 'ho_slave', Parameters = 'FoundTransition[none],DontCloseEmpty' },"
        "{ Name = 'gf', Type = 'ho_normal', ItemList = 'l', ItemC = 9, "
        "Parameters = \"FoundTransition['fade']\", EndDelayFX = '' },"
        "{ Name = 'st', Type = 'ho_slave' },"
        "{ Name = 'so', Type = 'ho_slave', Parameters = \"FoundTransition['spin']\" }");
    room_ = hom::HOMRoomPool::Instance().Allocate(nullptr);
    for (const char* name : {"p1", "p3", "cup"}) AddItem(room_, name);
  }

  hom::HOMMinigameHOSlave* Slave(const std::string& name) {
    auto made = std::make_unique<hom::HOMMinigameHOSlave>(room_);
    hom::HOMMinigameHOSlave* slave = made.get();
    slave->LoadData(hom::MinigameData::Instance().Find(name));
    minigames_.push_back(std::move(made));
    return slave;
  }

  hom::HOMItem* Own(const std::string& name) { return room_->Items.FindByName(name); }

  hom::HOMRoom* room_ = nullptr;
};

TEST_F(HOSlaveTest, ListsWhatTheParentNamesAndFindsItInBothLists) {
  hom::HOMMinigameHO* parent = Load("g");
  parent->Begin();
  hom::HOMMinigameHOSlave* slave = Slave("s");
  ASSERT_EQ(slave->parent, parent);
  ASSERT_FALSE(slave->invalid);
  EXPECT_EQ(EntryNames(slave), (std::vector<std::string>{"p1"}));
  // The slave shows the parent's panel.
  EXPECT_EQ(slave->GetUI(), &panel_);
  slave->Begin();
  // Unlisted items of its room are taken out of play.
  EXPECT_TRUE(Own("p3")->IsRemoved());
  EXPECT_FALSE(Own("p1")->IsRemoved());

  EXPECT_EQ(Click(slave, Own("p1")), hom::kClickTaken);
  EXPECT_TRUE(slave->items[0]->found);
  EXPECT_TRUE(parent->items[0]->found);
  ASSERT_NE(panel_.Line("p1"), nullptr);
  EXPECT_TRUE(panel_.Line("p1")->done);
}

TEST_F(HOSlaveTest, GroupItemsCountOnlyWithAllowGroups) {
  hom::HOMMinigameHO* parent = Load("g");
  parent->Begin();
  hom::HOMMinigameHOSlave* plain = Slave("s");
  EXPECT_FALSE(plain->IsItemUsable(Own("cup")));
  // A slave is a hidden-object minigame too: the newest one would become the parent.
  minigames_.pop_back();
  hom::HOMMinigameHOSlave* slave = Slave("sg");
  ASSERT_EQ(slave->parent, parent);
  // The one kitchen item of its room is listed as an item of its own.
  ASSERT_EQ(EntryNames(slave), (std::vector<std::string>{"p1", "cup"}));
  slave->Begin();
  EXPECT_EQ(Click(slave, Own("cup")), hom::kClickTaken);
  EXPECT_TRUE(slave->items[1]->found);
  EXPECT_EQ(parent->groups[0]->found, 1);
}

// The same thing lies in both rooms (an item of one name and record): found in either, it
// leaves the other too and is never found a second time there, by name or by group.
TEST_F(HOSlaveTest, AThingFoundInOneRoomLeavesItsTwinInTheOther) {
  hom::HOMMinigameHO* parent = Load("g");
  parent->Begin();
  hom::HOMItem* parentP1 = parent_->Items.FindByName("p1");
  hom::HOMItem* parentCup = parent_->Items.FindByName("cup");
  hom::HOMMinigameHOSlave* slave = Slave("sg");
  slave->Begin();
  // Hidden, the room offers no click on it any more.
  ASSERT_EQ(Click(slave, Own("p1")), hom::kClickTaken);
  EXPECT_FALSE(parentP1->IsShown());
  ASSERT_EQ(Click(slave, Own("cup")), hom::kClickTaken);
  EXPECT_FALSE(parentCup->IsShown());
  EXPECT_EQ(parent->groups[0]->found, 1);
  EXPECT_TRUE(parentP1->IsMinigameOwned() && parentCup->IsMinigameOwned());
  // The parent's own finds stay theirs.
  EXPECT_EQ(Click(parent, parent_->Items.FindByName("p2")), hom::kClickTaken);
}

TEST_F(HOSlaveTest, AThingFoundInTheParentsRoomIsNotInTheSlavesAgain) {
  hom::HOMMinigameHO* parent = Load("g");
  parent->Begin();
  ASSERT_EQ(Click(parent, parent_->Items.FindByName("cup")), hom::kClickTaken);
  ASSERT_EQ(parent->groups[0]->found, 1);
  hom::HOMMinigameHOSlave* slave = Slave("sg");
  slave->Begin();
  EXPECT_TRUE(Own("cup")->IsRemoved());
  EXPECT_FALSE(Own("cup")->IsShown());
  EXPECT_FALSE(Own("p1")->IsRemoved());
  EXPECT_EQ(parent->groups[0]->found, 1);
  // Its entry counts as found, so the slave's list is done once the rest is found.
  ASSERT_EQ(Click(slave, Own("p1")), hom::kClickTaken);
  for (const auto* entry : slave->items) EXPECT_TRUE(entry->found) << entry->info->Name;
}

TEST_F(HOSlaveTest, DontCloseEmptyKeepsAFinishedOrEmptySlaveOpen) {
  hom::HOMMinigameHO* parent = Load("g");
  parent->Begin();
  hom::HOMMinigameHOSlave* slave = Slave("se");
  slave->Begin();
  ASSERT_EQ(Click(slave, Own("p1")), hom::kClickTaken);
  EXPECT_FALSE(slave->IsWon());
}

TEST_F(HOSlaveTest, WithoutAParentItIsLoggedAndInvalid) {
  hom::HOMMinigameHOSlave* slave = Slave("s");
  EXPECT_EQ(slave->parent, nullptr);
  EXPECT_TRUE(slave->invalid);
  EXPECT_TRUE(Logged("ho_slave minigame could not find a valid parent!!!"));
  EXPECT_TRUE(slave->CanBeFound(Own("p1")));
  EXPECT_FALSE(slave->NamesWrongItem());
}

TEST_F(HOSlaveTest, AParentThatClosesFirstIsForgotten) {
  hom::HOMMinigameHO* parent = Load("g");
  parent->Begin();
  hom::HOMMinigameHOSlave* slave = Slave("s");
  slave->Begin();
  hom::HOMOpenMinigames::Instance().onClosing.Fire(parent, nullptr);
  EXPECT_EQ(slave->parent, nullptr);
  EXPECT_TRUE(slave->closeRequested);
  // The parent is gone for good: nothing reaches it.
  minigames_.erase(minigames_.begin());
  EXPECT_EQ(slave->GetUI(), nullptr);
  slave->SetupItems();
  slave->End();
}

TEST_F(HOSlaveTest, AParentGoneWithoutTheEventIsNotTouched) {
  Load("g")->Begin();
  hom::HOMMinigameHOSlave* slave = Slave("s");
  ASSERT_NE(slave->parent, nullptr);
  // Deleted while no close event ran: it left the open list all the same.
  minigames_.erase(minigames_.begin());
  EXPECT_EQ(slave->GetUI(), nullptr);
  EXPECT_EQ(slave->parent, nullptr);
  EXPECT_TRUE(slave->closeRequested);
  EXPECT_EQ(Click(slave, Own("p3")), hom::kClickNotTaken);
  slave->End();
}

TEST_F(HOSlaveTest, HeldItemsTheFoundTransitionAndAReopenedPanelAreTheParents) {
  auto* parent = Load<NotingParent>("gf");
  parent->Begin();
  hom::HOMMinigameHOSlave* slave = Slave("st");
  ASSERT_EQ(slave->parent, parent);
  slave->Begin();
  EXPECT_EQ(slave->GetFoundTransition(), "fade");
  EXPECT_EQ(Slave("so")->GetFoundTransition(), "spin");  // its own comes first
  minigames_.pop_back();
  hom::HOMMinigameClick click;
  click.item = Own("p1");
  const hom::ItemInfo* held = hom::ItemData::Instance().Find("p2");
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(slave->OnUseItem(click, held), hom::kClickTaken);
  ASSERT_EQ(parent->used.size(), 1u);
  EXPECT_EQ(parent->used[0].first, Own("p1"));
  EXPECT_EQ(parent->used[0].second, held);
  // Another minigame's panel closed over the slave: the parent's panel comes back with its
  // list rebuilt.
  const int lists = panel_.lists;
  const int opens = panel_.opens;
  slave->OnResumed(nullptr);
  EXPECT_EQ(panel_.opens, opens + 1);
  EXPECT_EQ(panel_.lists, lists + 1);
  // Once the parent has gone, held items are not taken and nothing is inherited.
  hom::HOMOpenMinigames::Instance().onClosing.Fire(parent, nullptr);
  EXPECT_EQ(slave->OnUseItem(click, held), hom::kClickNotTaken);
  EXPECT_EQ(parent->used.size(), 1u);
  EXPECT_EQ(slave->GetFoundTransition(), "");
  slave->OnResumed(nullptr);
  EXPECT_EQ(panel_.opens, opens + 1);
}

TEST_F(HOSlaveTest, SolvingTheSlaveSolvesTheParentToo) {
  hom::HOMMinigameHO* parent = Load("g");
  parent->Begin();
  hom::HOMMinigameHOSlave* slave = Slave("s");
  slave->Begin();
  slave->AutoSolve();
  ASSERT_EQ(slave->items.size(), 1u);
  EXPECT_TRUE(slave->items[0]->found);
  // Its own room holds only p1 of the parent's list: the rest is found by the parent's solve.
  for (const auto* entry : parent->items) EXPECT_TRUE(entry->found) << entry->info->Name;
  ASSERT_EQ(parent->groups.size(), 1u);
  EXPECT_TRUE(parent->groups[0]->IsComplete());
}

TEST_F(HOSlaveTest, FromTheSecondSaveLevelOnTheSlaveStoresTheParentToo) {
  hom::HOMMinigameSaveRegistry& saves = hom::HOMMinigameSaveRegistry::Instance();
  saves.Add("ho_normal", &MakeNotedSave, nullptr, nullptr, true);
  saves.Add("ho_slave", &MakeNotedSave, nullptr, nullptr, true);
  GameRMS* savedStore = GameRMS::Instance();
  hom::HOMGameRMS store;
  GameRMS::SetInstance(&store);
  hom::HOMMinigameHO* parent = Load("g");
  parent->Begin();
  hom::HOMMinigameHOSlave* slave = Slave("s");
  struct Case {
    int32_t level;
    bool parentFails;
    bool answer;
    std::vector<std::string> stored;
  } cases[] = {
      {1, false, true, {"s"}},
      {1, true, true, {"s"}},
      {2, false, true, {"s", "g"}},
      {2, true, false, {"s", "g"}},
  };
  const int32_t savedLevel = hom::SaveLevel;
  for (const Case& c : cases) {
    hom::SaveLevel = c.level;
    ParentStoreFails() = c.parentFails;
    StoredGames().clear();
    EXPECT_EQ(slave->StoreSave(slave->data), c.answer) << c.level << c.parentFails;
    EXPECT_EQ(StoredGames(), c.stored) << c.level << c.parentFails;
  }
  hom::SaveLevel = savedLevel;
  ParentStoreFails() = false;
  GameRMS::SetInstance(savedStore);
}

}  // namespace
