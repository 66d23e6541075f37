// The demo room's hidden-object search on the demo's own data, opened by the developer
// console's ":game": what it lists, and that every entry can be found.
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
#include "hom/minigame/hom_minigame_services.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_actions_common.h"
#include "hom/room/hom_inventory_items.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_hooks.h"
#include "hom/room/hom_room_pool.h"
#include "hom/state/hom_framework_content.h"
#include "hom/state/hom_game_state.h"
#include "support/archive_builder.h"

namespace {

struct DemoHOOptions : hom::HOMSysOpt {
  bool IsDeveloperMode() override { return true; }
};

TEST(DemoRoomHOTest, TheConsoleOpensTheSearchAndEveryEntryCanBeFound) {
  SetScreenMetrics(1024, 768);
  graphics_test::FakeGraphics gfx;
  testing_support::ScopedWorkingFolder data(std::string(VANTOR_TEST_DATA) + "/../../data");
  DemoHOOptions options;
  hom::RegisterRoomActions();
  hom::RegisterNavigationActions();
  hom::HOMContent::Register(&hom::FrameworkContent());
  hom::InstallGameStateServices();
  hom::InstallMinigameHooks();
  auto state = std::make_unique<CucDemoRoomState>(nullptr);
  gameflow::GameFlowManager::Instance().Enter(state.get());
  ASSERT_NE(state->GetRoom(), nullptr);
  state->Update(0.02f);

  EXPECT_TRUE(options.Execute(":game demo_room_ho"));
  auto* ho = dynamic_cast<hom::HOMMinigameHO*>(hom::HOMOpenMinigames::Instance().Top());
  ASSERT_NE(ho, nullptr);
  EXPECT_EQ(ho->room, state->GetRoom());
  // Every pool item is drawn (ItemC leaves room for all); items sharing a group with a
  // record are listed by that group.
  std::vector<std::string> items;
  for (const auto* entry : ho->items) items.push_back(entry->info->Name);
  std::sort(items.begin(), items.end());
  EXPECT_EQ(items, (std::vector<std::string>{"bell", "shell"}));
  std::vector<std::string> groups;
  for (const auto* entry : ho->groups) {
    groups.push_back(entry->group->Name + ":" + std::to_string(entry->required));
  }
  std::sort(groups.begin(), groups.end());
  EXPECT_EQ(groups, (std::vector<std::string>{"buttons:3", "kitchen:2", "soft:2"}));

  for (const char* name : {"cup", "clock", "shell", "feather", "ribbon", "button_001",
                           "button_002", "button_003", "bell"}) {
    hom::HOMMinigameClick click;
    click.item = state->GetRoom()->FindItem(name);
    ASSERT_NE(click.item, nullptr) << name;
    EXPECT_EQ(ho->OnClick(click), hom::kClickTaken) << name;
  }
  // All found: the holder's next poll wins it; tests/play/ho_search.play plays the end delay,
  // the reward and the closing in the running game.
  EXPECT_TRUE(ho->IsAllFound());
  // The search's overlay goes before its room.
  hom::HOMPopupManager::ResetInstance();
  state->Exit();
  state.reset();
  hom::HOMInventory::Current()->Clear(false);
  hom::HOMRoomPool::Instance().DeleteAll();
}

}  // namespace
