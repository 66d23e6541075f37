// The demo's data folder with a save store of one player, the framework's room services and
// the game's effects and map actions: what the game's screens need to run without a window.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/game_rms.h"
#include "core/screen_metrics.h"
#include "game/screens/cuc_effects.h"
#include "game/screens/cuc_actions.h"
#include "game/screens/cuc_game_map_state.h"
#include "game/screens/cuc_game_rms.h"
#include "game/screens/cuc_game_state.h"
#include "gameflow/game_flow_manager.h"
#include "graphics/fake_graphics.h"
#include "hom/room/hom_actions_navigation.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/room/hom_actions_common.h"
#include "hom/room/hom_inventory_items.h"
#include "hom/room/hom_room_hooks.h"
#include "hom/room/hom_room_pool.h"
#include "hom/state/hom_framework_content.h"
#include "hom/state/hom_game_state.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace game_screen_test {

class GameScreenFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    SetScreenMetrics(1024, 768);
    store_ = std::make_unique<CucGameRMS>();
    store_->SetSaveLocation(temp_.path() + "/", "screens.rms");
    store_->Load();
    ASSERT_TRUE(store_->AddProfile("Ann", "", ""));
    GameRMS::SetInstance(store_.get());
    hom::RegisterRoomActions();
    hom::RegisterNavigationActions();
    hom::HOMContent::Register(&hom::FrameworkContent());
    hom::InstallGameStateServices();
    RegisterCucEffects();
    RegisterCucActions();
  }
  void TearDown() override {
    // The states give their rooms back before the pool deletes them.
    gameflow::GameFlowManager::Instance().Reset();
    hom::HOMGameState::ClearCurrent();
    hom::HOMRoomPool::Instance().DeleteAll();
    GameRMS::SetInstance(nullptr);
  }

  graphics_test::FakeGraphics gfx_;
  testing_support::ScopedWorkingFolder data_{std::string(VANTOR_TEST_DATA) + "/../../data"};
  testing_support::TempDir temp_;
  hom::HOMSysOpt options_;
  std::unique_ptr<CucGameRMS> store_;
};

}  // namespace game_screen_test
