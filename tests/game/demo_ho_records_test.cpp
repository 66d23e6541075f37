// The demo's pair, external-group and slave searches on the demo's own data, opened by the
// developer console's ":game" and played by clicks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "game/screens/demo_room_state.h"
#include "gameflow/game_flow_manager.h"
#include "graphics/fake_graphics.h"
#include "hom/room/hom_actions_navigation.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_items.h"
#include "hom/minigame/hom_minigame_ho.h"
#include "hom/minigame/hom_minigame_ho_extgroups.h"
#include "hom/minigame/hom_minigame_ho_pair.h"
#include "hom/minigame/hom_minigame_ho_slave.h"
#include "hom/minigame/hom_minigame_services.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_actions_common.h"
#include "hom/room/hom_inventory_items.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_hooks.h"
#include "hom/room/hom_room_pool.h"
#include "hom/state/hom_framework_content.h"
#include "hom/state/hom_game_state.h"
#include "support/archive_builder.h"

namespace {

// Reports developer mode, so the options object that runs the console commands below behaves as it
// would in a developer build.
struct DemoRecordOptions : hom::HOMSysOpt {
  bool IsDeveloperMode() override { return true; }
};

// Each test gets a fresh fixture, and its constructor builds the whole demo room host before the
// test body sends any console command.
class DemoHORecordsTest : public ::testing::Test {
 protected:
  // Member initialisers run before this body, so the working folder already points at the demo's
  // data when the room state is made and entered.
  DemoHORecordsTest() : data_(std::string(VANTOR_TEST_DATA) + "/../../data") {
    SetScreenMetrics(1024, 768);
    hom::RegisterRoomActions();
    hom::RegisterNavigationActions();
    hom::HOMContent::Register(&hom::FrameworkContent());
    hom::InstallGameStateServices();
    hom::InstallMinigameHooks();
    state_ = std::make_unique<CucDemoRoomState>(nullptr);
    gameflow::GameFlowManager::Instance().Enter(state_.get());
    state_->Update(0.02f);
  }
  ~DemoHORecordsTest() override {
    // The popup manager is reset before the state exits, so an open search's overlay is gone
    // before its room is torn down.
    hom::HOMPopupManager::ResetInstance();
    state_->Exit();
    state_.reset();
    // The inventory and room pool are shared between tests, so they are emptied here so that the
    // next test starts without this one's items or rooms.
    hom::HOMInventory::Current()->Clear(false);
    hom::HOMRoomPool::Instance().DeleteAll();
  }
  hom::HOMRoom* Room() { return state_->GetRoom(); }
  // Looks the name up in the search's own room; a missing room or item leaves the click's item
  // null, records a failure and still passes the click on, returning whatever OnClick answers.
  int32_t Click(hom::HOMMinigameHO* ho, const std::string& name) {
    hom::HOMMinigameClick click;
    click.item = ho->room ? ho->room->FindItem(name) : nullptr;
    EXPECT_NE(click.item, nullptr) << name;
    return ho->OnClick(click);
  }
  // Counts entries whose found flag is set; a finished pair search gives 6, two for each of its
  // three pairs.
  static size_t FoundCount(const hom::HOMMinigameHO* ho) {
    return static_cast<size_t>(std::count_if(ho->items.begin(), ho->items.end(),
                                             [](const auto* entry) { return entry->found; }));
  }

  graphics_test::FakeGraphics gfx_;
  testing_support::ScopedWorkingFolder data_;
  DemoRecordOptions options_;
  std::unique_ptr<CucDemoRoomState> state_;
};

TEST_F(DemoHORecordsTest, PairsAreJoinedByCustomDataAndFoundTwoByTwo) {
  ASSERT_TRUE(options_.Execute(":game demo_pairs"));
  auto* ho = dynamic_cast<hom::HOMMinigameHOPair*>(hom::HOMOpenMinigames::Instance().Top());
  ASSERT_NE(ho, nullptr);
  EXPECT_TRUE(ho->toggleSelection);
  EXPECT_TRUE(ho->resetOnWrong);
  std::vector<std::string> pairs;
  for (const auto* pair : ho->pairs) {
    ASSERT_TRUE(pair->first && pair->second) << pair->name;
    pairs.push_back(pair->name + ":" + pair->first->GetName() + "+" + pair->second->GetName());
  }
  // Sorting makes the check independent of the order the pairs are stored in.
  std::sort(pairs.begin(), pairs.end());
  EXPECT_EQ(pairs, (std::vector<std::string>{"kitchen:cup+clock", "light:feather+shell",
                                             "sewing:ribbon+button_001"}));
  // A wrong second thing drops the first; nothing is found.
  EXPECT_EQ(Click(ho, "cup"), hom::kClickTaken);
  Click(ho, "ribbon");
  EXPECT_EQ(ho->selection, nullptr);
  EXPECT_EQ(FoundCount(ho), 0u);
  // A wrong click may hold the clicks back a while.
  for (int i = 0; i < 300; ++i) state_->Update(0.02f);
  // The 300 frames of 0.02 s come to 6 s of game time; the names then go pair by pair, so each
  // second click completes a pair.
  for (const char* name : {"cup", "clock", "feather", "shell", "button_001", "ribbon"}) {
    Click(ho, name);
  }
  EXPECT_EQ(FoundCount(ho), 6u);
  EXPECT_TRUE(ho->IsAllFound());
}

// The required counts come from the group list, 3 + 2 + 2 = 7, which is exactly the seven things
// clicked below.
TEST_F(DemoHORecordsTest, ExternalGroupsTakeTheirCountsFromTheList) {
  ASSERT_TRUE(options_.Execute(":game demo_groups"));
  auto* ho = dynamic_cast<hom::HOMMinigameHOExtGroups*>(hom::HOMOpenMinigames::Instance().Top());
  ASSERT_NE(ho, nullptr);
  std::vector<std::string> groups;
  for (const auto* entry : ho->groups) {
    groups.push_back(entry->group->Name + ":" + std::to_string(entry->required));
  }
  std::sort(groups.begin(), groups.end());
  EXPECT_EQ(groups, (std::vector<std::string>{"buttons:3", "kitchen:2", "soft:2"}));
  for (const char* name :
       {"cup", "clock", "feather", "ribbon", "button_001", "button_002", "button_003"}) {
    EXPECT_EQ(Click(ho, name), hom::kClickTaken) << name;
  }
  EXPECT_TRUE(ho->IsAllFound());
}

TEST_F(DemoHORecordsTest, CrateCloseUpOpensAsTheQuaySearchsSlave) {
  ASSERT_TRUE(options_.Execute(":room demo_room2"));
  // Waits at most 300 frames (6 s) for the room change, stopping as soon as the state is no longer
  // busy.
  for (int i = 0; i < 300 && state_->IsBusy(); ++i) state_->Update(0.02f);
  ASSERT_NE(Room(), nullptr);
  ASSERT_EQ(Room()->GetName(), "demo_room2");
  ASSERT_NE(Room()->FindItem("quay_crate"), nullptr);
  ASSERT_TRUE(options_.Execute(":game quay_ho"));
  hom::HOMOpenMinigames& open = hom::HOMOpenMinigames::Instance();
  auto* quay = dynamic_cast<hom::HOMMinigameHO*>(open.Top());
  ASSERT_NE(quay, nullptr);
  // The quay search is opened before the close-up, and the close-up is expected to take the search
  // then on top as its parent.
  ASSERT_TRUE(options_.Execute(":game crate_closeup"));
  auto* crate = dynamic_cast<hom::HOMMinigameHOSlave*>(open.Top());
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->parent, quay);
  ASSERT_NE(crate->room, nullptr);
  EXPECT_NE(crate->room->FindItem("anchor"), nullptr);
  // What is found in the crate counts for the quay's search.
  EXPECT_EQ(quay->items.size(), 2u);
  EXPECT_EQ(Click(crate, "anchor"), hom::kClickTaken);
  EXPECT_EQ(FoundCount(quay), 1u);
}

}  // namespace
