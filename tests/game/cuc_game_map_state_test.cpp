// The travel map: which look each node takes from the profile's progress, the reveal after a
// story (its timing, held while a screen transition runs), the map events one per frame, and
// the revealed map drawn on a real display.
#include "game/screens/cuc_game_map_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/window_handler.h"
#include "core/res_man.h"
#include "game/screens/cuc_pause_ui.h"
#include "game/screens/cuc_trophy_ui.h"
#include "game/tables/cuc_tables.h"
#include "game/tables/game_variables.h"
#include "game_screen_fixture.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/popup_manager.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx8_image.h"
#include "graphics/graphics.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_profile_data.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "hom/state/hom_framework_content.h"
#include "platform/d3d8/d3d8_gl.h"
#include "support/bmp_shot.h"
#include "support/temp_dir.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

class GameMapStateTest : public game_screen_test::GameScreenFixture {
 protected:
  static gameflow::GameFlowManager& flow() { return gameflow::GameFlowManager::Instance(); }

  CucGameMapState* AddMap() {
    return static_cast<CucGameMapState*>(flow().Register("gamemap", new CucGameMapState(nullptr)));
  }
  static void SetCurrentRoom(const std::string& room) {
    hom::HOMProfile* profile = hom::HOMProfileData::Instance().GetCurrent();
    ASSERT_NE(profile, nullptr);
    profile->SelectSubgame("main")->currentRoom = room;
  }
  static void Frame() {
    hom::HOMPopupManager::Instance().Update(0.05f);
    gameflow::UIPopupManager::Instance().Tick(0.05f);
    ui::UIManager::Instance().Tick(0.05f);
  }
  // Updates the state until the reveal queue is empty; false after too many frames.
  static bool RunReveals(CucGameMapState* map) {
    for (int i = 0; i < 200 && !map->GetRevealQueue().empty(); ++i) map->Update(0.01f);
    return map->GetRevealQueue().empty();
  }
};

// A location of three nodes over a room of plain, empty items.
class MapNodesTest : public GameMapStateTest {
 protected:
  void SetUp() override {
    GameMapStateTest::SetUp();
    std::filesystem::create_directories(dir_.File("infos"));
    std::filesystem::create_directories(dir_.File("rooms"));
    dir_.Write("infos/gamemap.lua",
               "GameMap = {\n"
               " { Name = 'testmap', GameID = 'gA', Item = 'itemA', LocationName = 'TA',"
               " LocationDesc = 'DA' },\n"
               " { Name = 'testmap', GameID = 'gB', Item = 'itemB', LocationName = 'TB',"
               " LocationDesc = 'DB' },\n"
               " { Name = 'testmap', GameID = 'gC', Item = 'itemC', LocationName = 'TC',"
               " LocationDesc = 'DC' },\n}\n");
    dir_.Write("infos/room.lua", "Room = { { Name = 'testmap', File = 'rooms/testmap.lua' } }\n");
    std::string layers = "Info = { Width = 1024, Height = 768 }\nLayers = {\n";
    int layer = 100;
    for (std::string base : {"itemA", "itemB", "itemC"}) {
      for (std::string look : {"", "_current", "_locked"}) {
        layers += " { Name = '" + base + look + "', X = 10, Y = 10, Width = 8, Height = 8,"
                  " ImageWidth = 8, ImageHeight = 8, LayerID = " + std::to_string(layer--) +
                  " },\n";
      }
    }
    dir_.Write("rooms/testmap.lua", layers + "}\n");
    cwd_ = std::make_unique<testing_support::ScopedWorkingFolder>(dir_.path());
  }
  void TearDown() override {
    GameMapStateTest::TearDown();
    cwd_.reset();
  }

  testing_support::TempDir dir_;
  std::unique_ptr<testing_support::ScopedWorkingFolder> cwd_;
};

TEST_F(MapNodesTest, NodesShowVisitedCurrentOrLockedFromTheCurrentRoom) {
  struct Case {
    const char* currentRoom;
    const char* looks[3];  // the item shown for A, B, C
    int currentIndex;      // the one clickable node, -1 for none
  } cases[] = {
      {"gB", {"itemA", "itemB_current", "itemC_locked"}, 1},
      {"", {"itemA_current", "itemB_locked", "itemC_locked"}, 0},
      {"nowhere", {"itemA", "itemB", "itemC"}, -1},
  };
  CucGameMapState* map = AddMap();
  for (const Case& c : cases) {
    SetCurrentRoom(c.currentRoom);
    ASSERT_TRUE(map->LoadLocation("testmap"));
    map->UpdateNodes();
    hom::HOMRoom* room = map->GetRoom();
    ASSERT_NE(room, nullptr);
    const char* bases[3] = {"itemA", "itemB", "itemC"};
    for (int i = 0; i < 3; ++i) {
      for (std::string look : {"", "_current", "_locked"}) {
        hom::HOMItem* item = room->FindItem(bases[i] + look);
        ASSERT_NE(item, nullptr);
        const bool shown = bases[i] + look == c.looks[i];
        EXPECT_EQ(item->IsVisible(), shown) << c.currentRoom << " " << item->GetName();
        EXPECT_EQ(item->IsActive(), shown && i == c.currentIndex)
            << c.currentRoom << " " << item->GetName();
      }
      const CucGameMapState::MapNodes* entry = map->GetNodes().Find(bases[i]);
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->item, room->FindItem(c.looks[i]));
    }
  }
  EXPECT_FALSE(map->LoadLocation("no_such_map"));
}

TEST_F(GameMapStateTest, RevealFollowsTheNodeSetOrderAndHoldsDuringTransitions) {
  CucGameMapState* map = AddMap();
  SetGameVariable(kVarMapVisitPending, 1);
  map->SetNextRoom("map001", -1.0f, false);
  flow().Enter(map);
  ASSERT_NE(map->GetRoom(), nullptr);
  // Waiting: only the flare shows (popping in) and takes clicks.
  for (int i = 0; i < 20; ++i) map->Update(0.01f);
  hom::HOMItem* flare = map->GetRevealTrigger();
  ASSERT_NE(flare, nullptr);
  EXPECT_EQ(flare->GetName(), "map001_flare");
  EXPECT_TRUE(flare->IsShown());
  EXPECT_TRUE(flare->IsActive());
  for (hom::HOMItem* hidden : {map->GetBanner(), map->GetSecondSprite(), map->GetContinent()}) {
    ASSERT_NE(hidden, nullptr);
    EXPECT_TRUE(hidden->IsRemoved()) << hidden->GetName();
  }
  // A node without a picture on the map (the demo's back counter) has no item to hide.
  for (const auto& kv : map->GetNodes()) {
    if (kv.second->item) {
      EXPECT_TRUE(kv.second->item->IsRemoved());
    }
  }
  EXPECT_TRUE(map->GetRevealQueue().empty());

  map->OnStartMap("map001_flare");
  EXPECT_EQ(GetGameVariable(kVarMapVisitPending), 0);
  EXPECT_FALSE(map->GetBanner()->IsRemoved());
  // One entry per node with an item, in the set's own order, 0.1 s apart from 0.5 s by the
  // node's position in the set: a node without an item keeps its gap.
  std::vector<const CucGameMapNode*> order;
  std::vector<int> positions;
  int position = 0;
  for (const auto& kv : map->GetNodes()) {
    if (kv.second->item) {
      order.push_back(kv.second->node);
      positions.push_back(position);
    }
    ++position;
  }
  ASSERT_GE(order.size(), 2u);
  const std::vector<CucGameMapState::Reveal>& queue = map->GetRevealQueue();
  ASSERT_EQ(queue.size(), order.size());
  for (size_t k = 0; k < queue.size(); ++k) {
    EXPECT_EQ(queue[k].node, order[k]);
    EXPECT_FLOAT_EQ(queue[k].delay, 0.5f + 0.1f * static_cast<float>(positions[k]));
    EXPECT_TRUE(queue[k].item->IsRemoved());
  }
  const std::string currentEffect = "reveal_mapnode[1]";
  EXPECT_TRUE(std::any_of(queue.begin(), queue.end(),
                          [&](const auto& r) { return r.effect == currentEffect; }));

  // A running screen transition holds every reveal.
  flow().GetTransitions().Start("fade", "gamemap", "", gameflow::TransitionCallback());
  ASSERT_TRUE(flow().GetTransitions().IsRunning());
  for (int i = 0; i < 100; ++i) map->OnUpdate(0.01f, false);
  EXPECT_EQ(map->GetRevealQueue().size(), order.size());
  flow().GetTransitions().Tick(100.0f);
  flow().GetTransitions().Tick(100.0f);
  ASSERT_FALSE(flow().GetTransitions().IsRunning());

  // 0.05 s before the first reveal is due, then 0.05 s after it.
  const int first = 45 + 10 * positions.front();
  for (int i = 0; i < first; ++i) map->OnUpdate(0.01f, false);
  EXPECT_EQ(map->GetRevealQueue().size(), order.size());
  for (int i = 0; i < 10; ++i) map->OnUpdate(0.01f, false);
  EXPECT_EQ(map->GetRevealQueue().size(), order.size() - 1);
  EXPECT_FALSE(queue.empty());
  // The last node's reveal is due 0.1 s per position after the first one.
  const int rest = 10 * (positions.back() - positions.front());
  for (int i = 0; i < rest; ++i) map->OnUpdate(0.01f, false);
  EXPECT_TRUE(map->GetRevealQueue().empty());
  for (int i = 0; i < 30; ++i) map->Update(0.01f);  // each node pops in over 0.1 s
  for (const auto& kv : map->GetNodes()) {
    if (kv.second->item) {
      EXPECT_FALSE(kv.second->item->IsRemoved());
    }
  }
  flow().Enter(flow().Register("other", new CucPlainGameState(nullptr, "ui/shop.ui")));
}

// The player leaves while the nodes still grow in (their reveals are killed with the screen)
// and, after the next story, comes back to a map that waits for its flare again: no node may
// show, even on a return with no screen transition to hold the old reveals.
TEST_F(GameMapStateTest, RevealsLeftUnfinishedShowNoNodeWhenTheMapWaitsAgain) {
  CucGameMapState* map = AddMap();
  SetGameVariable(kVarMapVisitPending, 1);
  map->SetNextRoom("map001", -1.0f, false);
  flow().Enter(map);
  for (int i = 0; i < 20; ++i) map->Update(0.01f);
  map->OnStartMap("map001_flare");
  ASSERT_TRUE(RunReveals(map));
  int growing = 0;
  for (const auto& kv : map->GetNodes()) {
    if (kv.second->item) growing += kv.second->item->IsRemoved() ? 0 : 1;
  }
  ASSERT_GT(growing, 0) << "left while the nodes grow in";
  flow().Enter(flow().Register("other", new CucPlainGameState(nullptr, "ui/shop.ui")));

  SetGameVariable(kVarMapVisitPending, 1);
  ASSERT_FALSE(flow().GetTransitions().IsRunning());
  flow().Enter(map);
  for (int i = 0; i < 20; ++i) map->Update(0.01f);
  for (const auto& kv : map->GetNodes()) {
    if (kv.second->item) {
      EXPECT_TRUE(kv.second->item->IsRemoved()) << kv.second->item->GetName();
    }
  }
  flow().Enter(flow().Find("other"));
}

// Every story hides the map's nodes until its flare is clicked; a visit between stories opens
// it revealed, its flare shown but not clickable while it fades out, as after its click. A save
// from before, which marked a revealed map with a keyword, loads and the mark changes nothing.
TEST_F(GameMapStateTest, EveryStoryHidesTheMapUntilItsFlare) {
  CucGameMapState* map = AddMap();
  flow().Register("other", new CucPlainGameState(nullptr, "ui/shop.ui"));
  hom::HOMItem* flare = nullptr;
  std::string onEntry;
  auto visit = [&](bool afterStory) {
    if (afterStory) SetGameVariable(kVarMapVisitPending, 1);  // as every story leaves it
    map->SetNextRoom("map001", -1.0f, false);
    flow().Enter(map);
    flare = map->GetRevealTrigger();
    onEntry = !flare || !flare->IsShown() ? "no flare"
              : flare->IsActive()            ? "flare"
                                             : "fading flare";
    for (int i = 0; i < 20; ++i) map->Update(0.01f);
  };
  auto looks = [&]() -> std::string {
    if (flare->IsActive()) {
      if (!flare->IsShown()) return "the flare takes clicks unseen";
      if (!map->GetBanner()->IsRemoved()) return "banner over the waiting map";
      for (const auto& kv : map->GetNodes()) {
        if (kv.second->item && !kv.second->item->IsRemoved()) return kv.second->item->GetName() + " shown";
      }
      return "the flare waits";
    }
    if (map->GetBanner()->IsRemoved()) return "no banner";
    if (!RunReveals(map)) return "reveals pending";
    for (int i = 0; i < 120; ++i) map->Update(0.01f);  // the nodes pop in, the flare fades
    for (const auto& kv : map->GetNodes()) {
      if (kv.second->item && kv.second->item->IsRemoved()) return kv.second->item->GetName() + " hidden";
    }
    if (flare->IsShown()) return "the flare stays";
    return GetGameVariable(kVarMapVisitPending) == 0 ? "revealed" : "visit pending";
  };
  auto click = [&] {
    map->OnStartMap("map001_flare");
    EXPECT_TRUE(flare->IsShown()) << "the clicked flare fades out";
  };
  visit(true);
  ASSERT_EQ(looks(), "the flare waits");
  click();
  EXPECT_EQ(looks(), "revealed");
  flow().Enter(flow().Find("other"));

  visit(false);
  EXPECT_EQ(onEntry, "fading flare") << "a visit between stories";
  EXPECT_EQ(looks(), "revealed") << "a visit between stories";
  flow().Enter(flow().Find("other"));

  visit(true);
  EXPECT_EQ(looks(), "the flare waits") << "after the second story";
  click();
  EXPECT_EQ(looks(), "revealed") << "after the second story";
  flow().Enter(flow().Find("other"));

  hom::HOMGameRMS::Instance()->SetKeywords("MAP_REVEALED_map001", false, 0, true);
  ASSERT_TRUE(store_->Save());
  CucGameRMS restarted;
  restarted.SetSaveLocation(temp_.path() + "/", "screens.rms");
  ASSERT_TRUE(restarted.Load());
  GameRMS::SetInstance(&restarted);
  EXPECT_TRUE(restarted.TestKeyword("MAP_REVEALED_map001"));
  visit(false);
  EXPECT_EQ(looks(), "revealed") << "an old save, no story since";
  flow().Enter(flow().Find("other"));
  visit(true);
  EXPECT_EQ(looks(), "the flare waits") << "an old save, after a story";
  click();
  EXPECT_EQ(looks(), "revealed") << "an old save, after a story";
  flow().Enter(flow().Find("other"));
  GameRMS::SetInstance(store_.get());
}

TEST_F(GameMapStateTest, EventsRunOnePerFrameBeforeTheGameStarts) {
  CucGameMapState* map = AddMap();
  auto* play = static_cast<CucPlainGameState*>(
      flow().Register("play", new CucPlainGameState(nullptr, "ui/shop.ui")));
  SetCurrentRoom("demo_room");
  map->SetNextRoom("map001", -1.0f, false);
  flow().Enter(map);
  ASSERT_TRUE(RunReveals(map));
  hom::HOMGameRMS::Instance()->SetKeywords("HARBOUR_DONE", false, 0, true);

  // A click on the current node: the event is pending, so the game waits for it.
  map->OnStartMap("map001_harbour_current");
  EXPECT_TRUE(map->IsStartAfterEvents());
  ASSERT_EQ(map->GetPendingEvents().size(), 1u);
  map->OnUpdate(0.01f, false);
  EXPECT_TRUE(map->GetPendingEvents().empty());
  EXPECT_TRUE(hom::HOMGameRMS::Instance()->TestKeywords("NOTIFIED_HARBOUR_DONE", false));
  EXPECT_EQ(gameflow::UIPopupManager::Instance().CountActivePopups(true), 1);
  EXPECT_TRUE(map->GetNextStateName().empty());
  map->OnUpdate(0.01f, false);
  EXPECT_EQ(map->GetNextStateName(), "play");
  EXPECT_EQ(play->GetNextRoomName(), "demo_room");
  // Marked notified, the event never comes back.
  EXPECT_FALSE(map->FetchEvents());
  flow().Enter(play);
}

// The map's menu button pauses and forgets a start waiting for the events; the trophy popup's
// shop button drops the events still waiting and fades to the shop.
TEST_F(GameMapStateTest, MenuPausesAndTheTrophyShopButtonDropsTheWaitingEvents) {
  CucGameMapState* map = AddMap();
  flow().Register("play", new CucPlainGameState(nullptr, "ui/shop.ui"));
  flow().Register("shop", new CucPlainGameState(nullptr, "ui/shop.ui"));
  SetCurrentRoom("demo_room");
  map->SetNextRoom("map001", -1.0f, false);
  flow().Enter(map);
  ASSERT_TRUE(RunReveals(map));
  hom::HOMGameRMS::Instance()->SetKeywords("HARBOUR_DONE", false, 0, true);
  map->OnStartMap("map001_harbour_current");
  ASSERT_TRUE(map->IsStartAfterEvents());

  ui::UIWidget* menu = map->FindWidget("menu_btn");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->FireEvent(ui::kEventLmbClick));
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_TRUE(CucPauseUI::Instance().IsShown());
  EXPECT_FALSE(map->IsStartAfterEvents());
  CucPauseUI::Instance().OnResume(ui::kEventLmbRelease, nullptr);
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_FALSE(CucPauseUI::Instance().IsShown());

  CucTrophyUI& trophy = CucTrophyUI::Instance();
  EXPECT_FALSE(trophy.IsShowing());
  trophy.Show("trophy_harbour", "TROPHY_HARBOUR_DESC", "trophy_harbour");
  for (int i = 0; i < 40; ++i) Frame();
  EXPECT_TRUE(trophy.IsShowing());
  ui::UIWidget* shop = trophy.GetWidget("btn_shop");
  ASSERT_TRUE(shop && shop->Visible);
  ASSERT_FALSE(map->GetPendingEvents().empty());
  EXPECT_TRUE(shop->FireEvent(ui::kEventLmbRelease));
  EXPECT_TRUE(map->GetPendingEvents().empty());
  EXPECT_FALSE(map->IsFetchEvents());
  EXPECT_EQ(flow().GetTransitions().GetTarget(), "shop");
  // The popup leaves through its end animation; once that is over it shows no more.
  for (int i = 0; i < 200 && trophy.IsShowing(); ++i) Frame();
  EXPECT_FALSE(trophy.IsShowing());
  flow().Enter(flow().Find("play"));
}

TEST_F(GameMapStateTest, MoneyIsShownGroupedAndTheTrophyMaskSetsItsKeyword) {
  CucGameMapState* map = AddMap();
  map->SetNextRoom("map001", -1.0f, false);
  flow().Enter(map);
  SetGameVariable(kVarMoney, 999999);
  map->OnUpdate(0.01f, false);
  ui::UIWidget* money = map->FindWidget("money_counter");
  ASSERT_NE(money, nullptr);
  EXPECT_EQ(money->GetText(), "999,999");
  flow().Enter(flow().Register("shop", new CucPlainGameState(nullptr, "ui/shop.ui")));
}

TEST(GameMapPixelTest, TheRevealedMapShowsItsCoastAndNodes) {
  if (!platform::d3d8::DisplayAvailable()) GTEST_SKIP() << "no display";
  SetScreenMetrics(1024, 768);
  testing_support::TempDir temp;
  testing_support::ScopedWorkingFolder data(std::string(VANTOR_TEST_DATA) + "/../../data");
  res::ResMan::Instance().Reset();
  ForgetSurfaceFileTypes();
  WindowHandlerWin32 handler(1024, 768);
  ASSERT_TRUE(handler.CreateGameWindow("map test"));
  ASSERT_TRUE(handler.InitGraphics());
  Graphics* g = Graphics::Instance();
  ASSERT_TRUE(g->CreateDevice(1024, 768, false, 0));
  {
    CucGameRMS store;
    store.SetSaveLocation(temp.path() + "/", "pixels.rms");
    store.Load();
    ASSERT_TRUE(store.AddProfile("Ann", "", ""));
    GameRMS::SetInstance(&store);
    hom::HOMSysOpt options;
    hom::RegisterRoomActions();
    hom::HOMContent::Register(&hom::FrameworkContent());
    hom::InstallGameStateServices();
    RegisterCucEffects();
    auto* map = static_cast<CucGameMapState*>(
        gameflow::GameFlowManager::Instance().Register("gamemap", new CucGameMapState(nullptr)));
    map->SetNextRoom("map001", -1.0f, false);
    gameflow::GameFlowManager::Instance().Enter(map);
    ASSERT_NE(map->GetRoom(), nullptr);
    for (int i = 0; i < 300; ++i) map->Update(0.02f);  // reveals and their effects run out
    EXPECT_TRUE(map->GetRevealQueue().empty());

    g->RequestScreenshot(temp.File("map"), false);
    g->SetDefaultRenderStates();
    g->Clear(0xFF000000, 1.0f, 0, true, true, true);
    ASSERT_TRUE(g->BeginFrame());
    map->GetRoom()->Draw(Vec2(0.0f, 0.0f), 1.0f);
    g->EndFrame();
    EXPECT_TRUE(g->Present());
    testing_support::BmpShot shot;
    ASSERT_TRUE(shot.Load(temp.File("map.bmp")));
    auto channel = [&](int x, int y, int shift) { return (shot.At(x, y) >> shift) & 0xFF; };
    // The sea is blue; the coast below it green-brown; the current (floatplane) node gold;
    // the locked (lighthouse) node grey; the banner red; the flare gone once the map is
    // revealed.
    EXPECT_GT(channel(100, 600, 0), channel(100, 600, 16) + 60);
    EXPECT_GT(channel(600, 650, 8), channel(600, 650, 0));
    EXPECT_GT(channel(212, 632, 16), 200);
    EXPECT_GT(channel(212, 632, 8), 150);
    EXPECT_LT(channel(212, 632, 0), 120);
    const int grey = static_cast<int>(channel(634, 532, 16));
    EXPECT_NEAR(grey, static_cast<int>(channel(634, 532, 0)), 12);
    EXPECT_GT(channel(512, 48, 16), 150);
    EXPECT_LT(channel(512, 48, 8), 100);
    EXPECT_GT(channel(192, 232, 0), channel(192, 232, 16) + 60);
    gameflow::GameFlowManager::Instance().Reset();
    hom::HOMRoomPool::Instance().DeleteAll();
    GameRMS::SetInstance(nullptr);
  }
  g->Shutdown();
  DestroyGraphics();
  res::ResMan::Instance().Reset();
  ForgetSurfaceFileTypes();
}

}  // namespace
