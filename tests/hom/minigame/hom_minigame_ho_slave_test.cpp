// The slave hidden-object minigame: what it lists of its own room, clicks forwarded to its
// parent, groups, staying open when empty, and its parent leaving first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame_ho_slave.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "hom_minigame_ho_fixture.h"

namespace {

using ho_test::HOTest;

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
        "{ Name = 'se', Type = 'ho_slave', Parameters = 'FoundTransition[none],DontCloseEmpty' }");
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

}  // namespace
