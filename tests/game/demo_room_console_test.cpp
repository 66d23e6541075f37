// The demo room host on the demo's own data, driven by the developer console: the key goes into
// the inventory and the second room replaces the first after its transition.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/screen_metrics.h"
#include "game/screens/cuc_demo_branch.h"
#include "game/screens/cuc_game_rms.h"
#include "game/screens/cuc_game_state.h"
#include "game/tables/game_variables.h"
#include "game/screens/demo_room_state.h"
#include "game/screens/demo_state.h"
#include "gameflow/game_flow_manager.h"
#include "graphics/fake_graphics.h"
#include "hom/room/hom_actions_navigation.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/room/hom_actions_common.h"
#include "hom/room/hom_inventory_items.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_hooks.h"
#include "hom/room/hom_room_pool.h"
#include "hom/state/hom_console_commands.h"
#include "hom/state/hom_framework_content.h"
#include "hom/state/hom_game_state.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace {

struct DemoConsoleOptions : hom::HOMSysOpt {
  bool IsDeveloperMode() override { return true; }
};

struct DemoClock : CucClock {
  std::time_t Now() const override { return now; }
  std::time_t now = 1000;
};

TEST(DemoRoomConsoleTest, ActionAddsTheKeyAndRoomChangesRoom) {
  SetScreenMetrics(1024, 768);
  graphics_test::FakeGraphics gfx;
  testing_support::ScopedWorkingFolder data(std::string(VANTOR_TEST_DATA) + "/../../data");
  DemoConsoleOptions options;
  hom::RegisterRoomActions();
  hom::RegisterNavigationActions();
  hom::HOMContent::Register(&hom::FrameworkContent());
  hom::InstallGameStateServices();
  auto state = std::make_unique<CucDemoRoomState>(nullptr);
  EXPECT_EQ(state->GetTypeName(), "demo_room_state");
  {
    CucDemoState menu(nullptr);
    EXPECT_EQ(menu.GetTypeName(), "demo_state");
  }
  gameflow::GameFlowManager::Instance().Enter(state.get());
  ASSERT_NE(state->GetRoom(), nullptr);
  EXPECT_EQ(state->GetRoom()->GetName(), "demo_room");
  state->Update(0.02f);

  hom::HOMInventory* inventory = hom::HOMInventory::Current();
  EXPECT_TRUE(options.Execute(":action ADD_INVENTORY[key]"));
  for (int i = 0; i < 100 && !inventory->Find("key"); ++i) state->Update(0.02f);
  EXPECT_NE(inventory->Find("key"), nullptr);

  EXPECT_TRUE(options.Execute(":room demo_room2"));
  for (int i = 0; i < 300 && state->IsBusy(); ++i) state->Update(0.02f);
  ASSERT_NE(state->GetRoom(), nullptr);
  EXPECT_EQ(state->GetRoom()->GetName(), "demo_room2");
  // The door leads back through the room's own request.
  EXPECT_NE(state->GetRoom()->FindItem("door_room1"), nullptr);

  state->Exit();
  state.reset();
  inventory->Clear(false);
  hom::HOMRoomPool::Instance().DeleteAll();
}

// The Demo's rooms count as time played, and what is taken there stays on the Demo's side:
// the player's inventory outside holds no key, the Demo's holds it again on the next visit.
TEST(DemoRoomConsoleTest, TheDemosTimeCountsAndItsKeyStaysInItsRooms) {
  SetScreenMetrics(1024, 768);
  graphics_test::FakeGraphics gfx;
  testing_support::TempDir saves;
  testing_support::ScopedWorkingFolder data(std::string(VANTOR_TEST_DATA) + "/../../data");
  CucGameRMS store;
  store.SetSaveLocation(saves.path() + "/", "demo_time.rms");
  GameRMS::SetInstance(&store);
  store.Load();
  ASSERT_TRUE(store.AddProfile("Ann", "english", ""));
  DemoConsoleOptions options;
  hom::RegisterRoomActions();
  hom::RegisterNavigationActions();
  hom::HOMContent::Register(&hom::FrameworkContent());
  hom::InstallGameStateServices();
  DemoClock clock;
  auto state = std::make_unique<CucDemoRoomState>(nullptr);
  state->SetClock(clock);
  SetGameVariable(kVarTotalSeconds, 20);

  gameflow::GameFlowManager::Instance().Enter(state.get());
  state->Update(0.02f);
  EXPECT_TRUE(options.Execute(":action ADD_INVENTORY[key]"));
  for (int i = 0; i < 100 && !hom::HOMInventory::Current()->Find("key"); ++i) state->Update(0.02f);
  ASSERT_NE(hom::HOMInventory::Current()->Find("key"), nullptr);
  clock.now += 75;
  state->Exit();
  EXPECT_EQ(GetGameVariable(kVarTotalSeconds), 95);
  // The Demo screen takes the player back to the story's side.
  CucDemoBranch::Instance().Leave();
  EXPECT_EQ(hom::HOMInventory::Current()->Find("key"), nullptr);

  // A clock set back adds nothing.
  state->Enter();
  EXPECT_NE(hom::HOMInventory::Current()->Find("key"), nullptr);
  clock.now -= 30;
  state->Exit();
  EXPECT_EQ(GetGameVariable(kVarTotalSeconds), 95);
  CucDemoBranch::Instance().Leave();

  state.reset();
  GameRMS::SetInstance(nullptr);
  hom::HOMRoomPool::Instance().DeleteAll();
}

}  // namespace
