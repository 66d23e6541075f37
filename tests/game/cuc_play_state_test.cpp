// The play screen on a small game table of its own: loading a game (unknown, without room,
// with a black list, resumed), where a finished game leads, the quick-find bonus and its
// clock, and the wrong clicks that keep the streak.
#include "game/screens/cuc_play_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/log.h"
#include "game/minigames/cuc_minigame_ho.h"
#include "game/screens/cuc_game_room.h"
#include "game/screens/cuc_game_summary_ui.h"
#include "game/screens/cuc_game_ui.h"
#include "game/screens/cuc_level_end.h"
#include "game/tables/cuc_tables.h"
#include "game/tables/game_variables.h"
#include "game_screen_fixture.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_profile_data.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_open_minigames.h"
#include "hom/room/hom_action.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_effect_kinds.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_scene_view.h"
#include "hom/state/hom_game_state.h"
#include "hom/state/hom_state_links.h"

namespace {

// Games gA -> gB (the last, with a completed keyword), a game returning to the shop, a game
// without room, a last game without keyword; one room "ra" with three items.
class PlayStateTest : public game_screen_test::GameScreenFixture {
 protected:
  void SetUp() override {
    GameScreenFixture::SetUp();
    std::filesystem::create_directories(dir_.File("infos"));
    std::filesystem::create_directories(dir_.File("rooms"));
    dir_.Write("infos/gamedata.lua",
               "GameData = {\n"
               " { Name = 'gA', Room = 'ra', Minigame = 'mA', Next = 'gB' },\n"
               " { Name = 'gB', Room = 'ra', Minigame = 'mB', CompletedKeyword = 'ALL_DONE' },\n"
               " { Name = 'gShop', Room = 'ra', Next = 'gShopNext', ReturnToShop = true },\n"
               " { Name = 'gShopNext', Room = 'ra', ShopDialog = 'hello' },\n"
               " { Name = 'gMap', Room = 'ra', Next = 'gA', ReturnToShop = true },\n"
               " { Name = 'gPlain', Room = 'ra' },\n"
               " { Name = 'gNoRoom', Minigame = 'mA' },\n"
               " { Name = 'gBroken', Room = 'broken' },\n"
               " { Name = 'gWon', Room = 'ra', Minigame = 'mB', Next = 'gA', ReturnToShop = true,"
               " CompletedKeyword = 'WON_DONE', RewardTime1 = 100, RewardMoney1 = 300 },\n"
               "}\n");
    dir_.Write("infos/minigames.lua",
               "Minigames = {\n"
               " { Name = 'mA', Type = 'ho_normal', Room = 'ra', ItemList = 'la', ItemC = 2,"
               " BlackList = 'black' },\n"
               " { Name = 'mB', Type = 'ho_normal', Room = 'ra', ItemList = 'la', ItemC = 2 },\n"
               // A chain that leads back to where it started.
               " { Name = 'loop1', Type = 'ho_normal', Room = 'ra', NextGame = 'loop2' },\n"
               " { Name = 'loop2', Type = 'ho_normal', Room = 'ra', NextGame = 'LOOP1' },\n"
               "}\n");
    dir_.Write("infos/itemlist.lua",
               "ItemList = {\n"
               " { Name = 'la', Item = 'itemA' },\n"
               " { Name = 'la', Item = 'itemB' },\n"
               " { Name = 'black', Item = 'blocked' },\n"
               "}\n");
    dir_.Write("infos/items.lua",
               "Items = {\n"
               " { Name = 'itemA', IsVisible = true, IsActive = true },\n"
               " { Name = 'itemB', IsVisible = true, IsActive = true, OnUse = 'SOMETHING' },\n"
               " { Name = 'blocked', IsVisible = true, IsActive = true },\n"
               "}\n");
    dir_.Write("infos/room.lua", "Room = { { Name = 'ra', File = 'rooms/ra.lua' },"
                                 " { Name = 'broken', File = 'rooms/broken.lua' } }\n");
    dir_.Write("rooms/broken.lua", "Info = { Width = 1024,\nLayers = {\n");
    dir_.Write("rooms/ra.lua",
               "Info = { Width = 1024, Height = 768 }\nLayers = {\n"
               " { Name = 'itemA', X = 10, Y = 10, Width = 8, Height = 8, ImageWidth = 8,"
               " ImageHeight = 8, LayerID = 3 },\n"
               " { Name = 'itemB', X = 40, Y = 10, Width = 8, Height = 8, ImageWidth = 8,"
               " ImageHeight = 8, LayerID = 2 },\n"
               " { Name = 'blocked', X = 70, Y = 10, Width = 8, Height = 8, ImageWidth = 8,"
               " ImageHeight = 8, LayerID = 1 },\n}\n");
    WriteStories(false);
    cwd_ = std::make_unique<testing_support::ScopedWorkingFolder>(dir_.path());
    for (const char* name : {"cutscene", "gamemap", "shop", "credits"}) {
      flow().Register(name, new CucPlainGameState(nullptr, ""));
    }
    play_ = static_cast<CucPlayState*>(flow().Register("play", new CucPlayState(nullptr)));
  }
  void TearDown() override {
    // Overlays give their rooms back while the pool still has them.
    hom::HOMPopupManager::ResetInstance();
    GameScreenFixture::TearDown();
    cwd_.reset();
  }
  void WriteStories(bool withStories) {
    dir_.Write("infos/gamestory.lua",
               withStories ? "Gamestory = {\n { Name = 'opening', Storyboard = 'x' },\n"
                             " { Name = 'closing', Storyboard = 'y' },\n}\n"
                           : "Gamestory = {\n}\n");
  }
  static gameflow::GameFlowManager& flow() { return gameflow::GameFlowManager::Instance(); }

  testing_support::TempDir dir_;
  std::unique_ptr<testing_support::ScopedWorkingFolder> cwd_;
  CucPlayState* play_ = nullptr;
};

TEST_F(PlayStateTest, LoadRefusesUnknownGamesAndGamesWithoutRoom) {
  ASSERT_TRUE(play_->LoadGame("gPlain"));
  hom::HOMRoom* first = play_->GetRoom();
  ASSERT_NE(first, nullptr);

  EXPECT_FALSE(play_->LoadGame("nowhere"));
  EXPECT_EQ(play_->GetCurrentGame(), nullptr);
  // The room is replaced only once both checks passed.
  EXPECT_EQ(play_->GetRoom(), first);

  EXPECT_FALSE(play_->LoadGame("gNoRoom"));
  ASSERT_NE(play_->GetCurrentGame(), nullptr);
  EXPECT_EQ(play_->GetRoom(), first);
  EXPECT_FALSE(play_->IsStartPending());
}

TEST_F(PlayStateTest, LoadLeavesBlackListedItemsOutAndRemembersTheGame) {
  hom::HOMProfile* profile = hom::HOMProfileData::Instance().GetCurrent();
  ASSERT_NE(profile, nullptr);
  profile->SelectSubgame("main");
  ASSERT_TRUE(play_->LoadGame("gA"));
  hom::HOMRoom* room = play_->GetRoom();
  ASSERT_NE(room, nullptr);
  EXPECT_NE(room->FindItem("itemA"), nullptr);
  EXPECT_EQ(room->FindItem("blocked"), nullptr);
  EXPECT_TRUE(play_->IsStartPending());
  EXPECT_EQ(profile->GetCurrentSubgame()->currentRoom, "gA");

  // A game whose main minigame has no black list keeps every item.
  ASSERT_TRUE(play_->LoadGame("gB"));
  EXPECT_NE(play_->GetRoom()->FindItem("blocked"), nullptr);
  // Without a main minigame nothing is opened.
  ASSERT_TRUE(play_->LoadGame("gPlain"));
  EXPECT_FALSE(play_->IsStartPending());
}

TEST_F(PlayStateTest, ResettingAChainThatLoopsEnds) {
  ResetMinigameChain("loop1", true);
  ResetMinigameChain("loop2", false);
  SUCCEED();
}

TEST_F(PlayStateTest, AResumedGameKeepsItsStoredSummaryAndAFreshOneClearsIt) {
  for (bool resumed : {true, false}) {
    SetGameVariable(kVarSummaryFirst, 42);
    SetGameVariable(kVarSummaryFirst + 1, 77);
    play_->SetResumed(resumed);
    ASSERT_TRUE(play_->LoadGame("gA"));
    EXPECT_EQ(GetGameVariable(kVarSummaryFirst), resumed ? 42 : 0) << resumed;
    EXPECT_EQ(GetGameVariable(kVarSummaryFirst + 1), resumed ? 77 : 0) << resumed;
    // The record's own copies start at zero either way.
    EXPECT_EQ(CucGameSummaryUI::Instance().GetCounter(CucGameSummaryUI::kBonusMoney).target,
              0.0f);
  }
}

TEST_F(PlayStateTest, AFinishedGameLeadsOnByItsRecord) {
  struct Case {
    const char* game;
    bool stories;
    const char* roomRequest;  // the next game loaded in place
    const char* nextState;
    int finalDone;
  } cases[] = {
      {"gA", false, "gB", "", 0},
      {"gShop", false, "", "shop", 0},
      {"gMap", false, "", "gamemap", 0},
      {"gPlain", false, "", "gamemap", 0},
      {"gB", true, "", "cutscene", 1},
  };
  for (const Case& c : cases) {
    WriteStories(c.stories);
    CucStoryboardData::Instance().Load();
    SetGameVariable(kVarFinalGameDone, 0);
    play_->RequestRoom(std::string());
    play_->SetNextState(std::string(), -1.0f, false);
    play_->SetResumed(true);
    // The finished game's overlays are gone before the next one loads.
    hom::HOMPopupManager::ResetInstance();
    ASSERT_TRUE(play_->LoadGame(c.game)) << c.game;
    play_->OnUpdate(0.0f, false);  // opens the main minigame first
    ASSERT_FALSE(play_->IsStartPending());
    play_->SetEndPending();
    play_->OnUpdate(0.0f, false);
    EXPECT_EQ(play_->GetRoomRequest(), c.roomRequest) << c.game;
    EXPECT_EQ(play_->GetNextStateName(), c.nextState) << c.game;
    EXPECT_EQ(GetGameVariable(kVarFinalGameDone), c.finalDone) << c.game;
    EXPECT_FALSE(play_->IsResumed()) << c.game;
  }
}

TEST_F(PlayStateTest, TheLastGameWithoutStoriesGoesToTheCredits) {
  ASSERT_TRUE(play_->LoadGame("gB"));
  play_->OnUpdate(0.0f, false);
  play_->SetEndPending();
  play_->OnUpdate(0.0f, false);
  EXPECT_EQ(GetGameVariable(kVarFinalGameDone), 1);
  EXPECT_TRUE(play_->GetNextStateName().empty());
  EXPECT_TRUE(flow().GetTransitions().IsRunning() ||
              flow().GetCurrentState() == flow().Find("credits"));
}

// gWon's main minigame is won and the player leaves by the pause before the end led on, at
// two moments: before its end ran, and after its end queued the next screen. Its rewards and
// keyword are given once (not again by a summary prepared before), the next game becomes
// current, the end leads nowhere from here even when the minigame reports again as its
// overlay goes, and the story due after it waits for the next Play.
TEST_F(PlayStateTest, AWonGameLeftThroughThePauseKeepsItsEndForTheNextPlay) {
  dir_.Write("infos/gamestory.lua",
             "Gamestory = {\n { Name = 'opening', Storyboard = 'x' },\n"
             " { Name = 'won_story', Storyboard = 'y', Keyword = 'WON_DONE' },\n}\n");
  CucStoryboardData::Instance().Load();
  hom::HOMProfile* profile = hom::HOMProfileData::Instance().GetCurrent();
  ASSERT_NE(profile, nullptr);
  profile->SelectSubgame("main");
  CucGameRMS* rms = store_.get();
  SetGameVariable(kVarPlayMode, 1);
  for (const char* moment : {"in the end delay", "end queued", "summary prepared"}) {
    const std::string at = moment;
    rms->ClearKeyword("WON_DONE");
    // The last round's overlays are gone before the game is played again.
    hom::HOMPopupManager::ResetInstance();
    play_->SetNextRoom("gWon", -1.0f, false);
    flow().Enter(play_);
    play_->OnUpdate(0.0f, false);  // opens the main minigame
    hom::HOMMinigameBase* main = play_->GetCurrentMinigame();
    ASSERT_NE(main, nullptr) << at;
    // Not won: leaving keeps nothing.
    EXPECT_FALSE(play_->KeepEndOfLeftGame()) << at;
    CucGameUI::Instance().SetClock(false, true, 40.0f);
    hom::HOMOpenMinigames::Instance().onCompleted.Fire(main, nullptr);
    ASSERT_TRUE(play_->IsEndPending()) << at;
    if (at == "end queued") {
      // The end runs once the overlays are gone: the minigame goes with them.
      hom::HOMPopupManager::ResetInstance();
      play_->OnUpdate(0.0f, false);
      ASSERT_EQ(play_->GetNextStateName(), "gamemap") << at;
      main = play_->GetCurrentMinigame();
    }
    if (at == "summary prepared") CucGameSummaryUI::Instance().Prepare(40.0f);
    const int32_t money = GetGameVariable(kVarMoney);
    const int32_t unbanked = GetGameVariable(kVarUnbankedMoney);

    EXPECT_TRUE(play_->KeepEndOfLeftGame()) << at;
    EXPECT_FALSE(play_->KeepEndOfLeftGame()) << at;
    EXPECT_TRUE(rms->TestKeywords("WON_DONE", false)) << at;
    EXPECT_EQ(profile->GetCurrentSubgame()->currentRoom, "gA") << at;
    EXPECT_FALSE(play_->IsEndPending()) << at;
    // The search's end delay or end dialog ending as the level closes shows and pays nothing.
    const int32_t given = GetGameVariable(kVarUnbankedMoney);
    if (main) {
      CucLevelEnd::Instance().OnEndDelayEnd(main);
      EXPECT_EQ(GetGameVariable(kVarUnbankedMoney), given) << at;
      hom::HOMOpenMinigames::Instance().onCompleted.Fire(main, nullptr);
    }
    play_->OnUpdate(0.0f, false);
    EXPECT_TRUE(play_->GetNextStateName().empty()) << at;
    EXPECT_TRUE(play_->GetRoomRequest().empty()) << at;
    // Leaving banks the time bonus, paid once.
    flow().Enter(flow().Find("shop"));
    const int32_t bonus = at == "summary prepared" ? 0 : 300;
    EXPECT_EQ(GetGameVariable(kVarMoney), money + unbanked + bonus) << at;
    EXPECT_EQ(GetGameVariable(kVarUnbankedMoney), 0) << at;
    EXPECT_EQ(GetGameVariable(kVarFinalGameDone), 0) << at;

    // The next Play (here the shop's) leads on by the story due after the game, once.
    auto* shop = static_cast<hom::HOMGameState*>(flow().Find("shop"));
    ASSERT_TRUE(GoToPendingStory(shop)) << at;
    EXPECT_EQ(shop->GetNextStateName(), "cutscene") << at;
    EXPECT_EQ(static_cast<hom::HOMGameState*>(flow().Find("cutscene"))->GetNextRoomName(),
              "won_story")
        << at;
    shop->SetNextState(std::string(), -1.0f, false);
    rms->SetKeywords("SBDONE_WON_DONE", false, 0, true);
    EXPECT_FALSE(GoToPendingStory(shop)) << at;
    rms->ClearKeyword("SBDONE_WON_DONE");
  }
}

// The program ends with gWon won and its end under way (before its end ran, after it queued
// the map, while its summary counts): before the last save the game keeps its end as a left
// game does, and the time bonus not yet counted into the purse is banked, once, with no exit of
// the screen. A game not won, or another screen, keeps nothing.
TEST_F(PlayStateTest, AWonGameKeepsItsEndAsTheProgramEnds) {
  hom::HOMProfile* profile = hom::HOMProfileData::Instance().GetCurrent();
  ASSERT_NE(profile, nullptr);
  profile->SelectSubgame("main");
  CucGameRMS* rms = store_.get();
  SetGameVariable(kVarPlayMode, 1);
  for (const char* moment : {"end pending", "end queued", "summary counting"}) {
    const std::string at = moment;
    rms->ClearKeyword("WON_DONE");
    hom::HOMPopupManager::ResetInstance();
    play_->SetNextRoom("gWon", -1.0f, false);
    flow().Enter(play_);
    play_->OnUpdate(0.0f, false);
    hom::HOMMinigameBase* main = play_->GetCurrentMinigame();
    ASSERT_NE(main, nullptr) << at;
    SetGameVariable(kVarMoney, 500);
    SetGameVariable(kVarUnbankedMoney, 0);
    EXPECT_FALSE(CucPlayState::KeepEndAsProgramEnds()) << at;
    EXPECT_FALSE(rms->TestKeywords("WON_DONE", false)) << at;
    CucGameUI::Instance().SetClock(false, true, 40.0f);
    hom::HOMOpenMinigames::Instance().onCompleted.Fire(main, nullptr);
    if (at == "end queued") {
      hom::HOMPopupManager::ResetInstance();
      play_->OnUpdate(0.0f, false);
      ASSERT_EQ(play_->GetNextStateName(), "gamemap") << at;
    }
    if (at == "summary counting") {
      CucGameSummaryUI::Instance().Prepare(40.0f);
      // A third of the time bonus counted up so far.
      AddMoney(100);
      SetGameVariable(kVarUnbankedMoney, GetGameVariable(kVarUnbankedMoney) - 100);
    }

    EXPECT_TRUE(CucPlayState::KeepEndAsProgramEnds()) << at;
    EXPECT_FALSE(CucPlayState::KeepEndAsProgramEnds()) << at;
    EXPECT_TRUE(rms->TestKeywords("WON_DONE", false)) << at;
    EXPECT_EQ(profile->GetCurrentSubgame()->currentRoom, "gA") << at;
    EXPECT_EQ(GetGameVariable(kVarMoney), 800) << at;
    EXPECT_EQ(GetGameVariable(kVarUnbankedMoney), 0) << at;
    EXPECT_TRUE(play_->GetNextStateName().empty()) << at;
    EXPECT_EQ(flow().GetCurrentState(), play_) << at;
    // The screen's exit, at the shut-down, pays nothing more.
    flow().Enter(flow().Find("shop"));
    EXPECT_EQ(GetGameVariable(kVarMoney), 800) << at;
    EXPECT_FALSE(CucPlayState::KeepEndAsProgramEnds()) << at;
  }
}

// The last game left won: it counts as the final one, whose closing story the next Play plays.
TEST_F(PlayStateTest, TheLastGameLeftWonCountsAsDone) {
  SetGameVariable(kVarFinalGameDone, 0);
  play_->SetNextRoom("gB", -1.0f, false);
  flow().Enter(play_);
  play_->OnUpdate(0.0f, false);
  ASSERT_NE(play_->GetCurrentMinigame(), nullptr);
  hom::HOMOpenMinigames::Instance().onCompleted.Fire(play_->GetCurrentMinigame(), nullptr);
  EXPECT_TRUE(play_->KeepEndOfLeftGame());
  EXPECT_EQ(GetGameVariable(kVarFinalGameDone), 1);
  EXPECT_TRUE(store_->TestKeywords("ALL_DONE", false));
}

// Quick finds: the play state entered on gA, a hidden-object minigame reporting finds.
// A game whose room script does not read is not switched to; the fault names the script.
TEST_F(PlayStateTest, ARoomChangeIsRefusedOnlyForAGameWhoseRoomScriptFails) {
  for (const char* game : {"gPlain", "gNoRoom", "nowhere"}) {
    EXPECT_EQ(play_->RoomChangeFault(game), "") << game;
  }
  const std::string fault = play_->RoomChangeFault("gBroken");
  EXPECT_NE(fault.find("broken.lua"), std::string::npos) << fault;
}

// The room asked for a room change while the game ran (a general hint's GO_ROOM, which waits
// under the game's overlays): once the game is over its end decides where the player goes,
// whether the request names this game or another one.
TEST_F(PlayStateTest, AGameThatEndsLeavesByItsRecordThoughItsRoomAskedForAnotherRoom) {
  for (const char* request : {"gMap", "gA"}) {
    play_->SetNextRoom("gMap", -1.0f, false);
    flow().Enter(play_);
    ASSERT_EQ(play_->GetCurrentGame()->Name, "gMap");
    play_->RequestRoom(request);
    play_->SetEndPending();
    play_->Update(0.02f);
    EXPECT_EQ(play_->GetNextStateName(), "gamemap") << request;
        EXPECT_TRUE(play_->GetNextRoomName().empty()) << request;
    EXPECT_EQ(play_->GetCurrentGame()->Name, "gMap") << request;
    flow().Enter(flow().Find("shop"));
  }
}

// A room's own GO_ROOM (a door's, a general hint's) names a room, which here is a game: the
// game being played is neither replayed nor swapped for another, not even once the search
// over it is left and the request would no longer wait under an overlay.
TEST_F(PlayStateTest, ARoomsGoRoomLeavesTheGameBeingPlayedInPlace) {
  hom::HOMSceneView::Register(&hom::FrameworkSceneView());
  for (const char* request : {"gA", "gB"}) {
    play_->SetNextRoom("gA", -1.0f, false);
    flow().Enter(play_);
    for (int frame = 0; frame < 5; ++frame) play_->Update(0.02f);  // the search opens
    ASSERT_EQ(play_->GetCurrentGame()->Name, "gA");
    hom::HOMItem* found = play_->GetRoom()->FindItem("itemB");
    ASSERT_NE(found, nullptr);
    found->SetVisible(false);  // as the game left it; a reload would show it again
    auto record = std::make_unique<hom::ActionInfo>();
    record->Name = "go";
    record->Action = "GO_ROOM";
    record->Var1 = request;
    hom::HOMActionCreator creator = hom::HOMActionRegistry::Instance().FindCreator("GO_ROOM");
    ASSERT_NE(creator, nullptr);
    std::unique_ptr<hom::HOMAction> action = creator(nullptr, record.get(), play_->GetRoom());
    action->TakeRecord(std::move(record));
    action->Run();
    EXPECT_TRUE(play_->GetRoomRequest().empty()) << request;
    // The search is left: nothing waits under an overlay any more.
    hom::HOMPopupManager::Instance().CloseAll(false);
    for (int frame = 0; frame < 200; ++frame) play_->Update(0.02f);
    EXPECT_EQ(play_->GetCurrentGame()->Name, "gA") << request;
    EXPECT_TRUE(play_->GetNextRoomName().empty()) << request;
    EXPECT_FALSE(play_->IsStartPending()) << request;
    hom::HOMItem* after = play_->GetRoom()->FindItem("itemB");
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(after->IsShown()) << request;
    flow().Enter(flow().Find("shop"));
  }
}

// The room's glint: a sparkling item of the play screen's own room, and only while that
// screen is the current one.
TEST_F(PlayStateTest, TheGlintPicksASparklingItemOfTheCurrentScreensRoom) {
  dir_.Write("infos/items.lua",
             "Items = {\n"
             " { Name = 'itemA', IsVisible = true, IsActive = true, IsSparkling = true },\n"
             " { Name = 'itemB', IsVisible = true, IsActive = true },\n"
             " { Name = 'blocked', IsVisible = true, IsActive = true },\n"
             "}\n");
  dir_.Write("infos/effects.lua",
             "Effects = { { Name = 'vfx_glint', Type = 'sprite', File = 'spark.png',"
             " Duration = 1 } }\n");
  gfx_.AddImage("spark.png", 8, 8);
  // The game's options make the game's rooms.
  struct GameRooms : hom::HOMSysOpt {
    hom::HOMRoom* CreateRoom() override { return new CucRoom; }
  } rooms;
  auto glints = [](hom::HOMRoom* room) {
    std::vector<hom::HOMItem*> effects;
    room->GetItemsOfType("effect", &effects, false);
    std::vector<std::string> targets;
    for (hom::HOMItem* e : effects) {
      hom::HOMItem* target = static_cast<hom::HOMItemEffect*>(e)->GetTargetItem();
      targets.push_back(target ? target->GetName() : "-");
    }
    return targets;
  };
  play_->SetNextRoom("gPlain", -1.0f, false);
  flow().Enter(play_);
  auto* room = dynamic_cast<CucRoom*>(play_->GetRoom());
  ASSERT_NE(room, nullptr);
  CucRoom other;
  ASSERT_TRUE(other.Load("ra"));
  other.GlintRandomItem();  // not the screen's room
  EXPECT_TRUE(glints(&other).empty());
  room->GlintRandomItem();
  room->GlintRandomItem();
  EXPECT_EQ(glints(room), (std::vector<std::string>{"itemA", "itemA"}));
  hom::HOMGameState::ClearCurrent();
  room->GlintRandomItem();  // no current screen
  EXPECT_EQ(glints(room).size(), 2u);
}

class QuickFindTest : public PlayStateTest {
 protected:
  void SetUp() override {
    PlayStateTest::SetUp();
    play_->SetNextRoom("gA", -1.0f, false);
    flow().Enter(play_);
    ASSERT_NE(play_->GetRoom(), nullptr);
    search_ = std::make_unique<CucMinigameHO>(play_->GetRoom());
    search_->data = hom::MinigameData::Instance().Find("mA");
    search_->familyCode = hom::kFamilyHiddenObject;
    CucGameUI::Instance().SetClock(true, true, 0.0f);
  }
  void TearDown() override {
    search_.reset();
    PlayStateTest::TearDown();
  }
  void Correct() {
    hom::HOMOpenMinigames::Instance().onItemCorrect.FireItem(search_.get(),
                                                             play_->GetRoom()->FindItem("itemA"));
  }
  void Tick(float dt) { play_->Update(dt); }

  std::unique_ptr<CucMinigameHO> search_;
};

TEST_F(QuickFindTest, OnlyAFindAfterTimePassedSinceTheRestartPays) {
  const int32_t money = GetGameVariable(kVarMoney);
  // The timer starts stopped: the first find pays nothing but starts it.
  Correct();
  EXPECT_EQ(GetGameVariable(kVarMoney), money);
  EXPECT_GE(play_->GetQuickFindTimer().remaining, 0.0f);
  // Two finds in one frame pay once.
  Tick(0.5f);
  Correct();
  Correct();
  EXPECT_EQ(GetGameVariable(kVarMoney), money + 10);
  EXPECT_EQ(GetGameVariable(kVarSummaryFirst + 3), 10);
  // A blocked clock holds the window: no time passes, no bonus.
  CucGameUI::Instance().SetClockBlocker(true, this);
  Tick(0.5f);
  Correct();
  EXPECT_EQ(GetGameVariable(kVarMoney), money + 10);
  CucGameUI::Instance().SetClockBlocker(false, this);
  // Past the window the streak breaks and the timer stops.
  Tick(6.0f);
  EXPECT_LT(play_->GetQuickFindTimer().remaining, 0.0f);
}

TEST_F(QuickFindTest, AHintThatCostsTimeBreaksTheStreak) {
  Correct();
  ASSERT_GE(play_->GetQuickFindTimer().remaining, 0.0f);
  const float clock = CucGameUI::Instance().GetClock();
  CucGameUI::Instance().AddHintPenalty();
  EXPECT_FLOAT_EQ(CucGameUI::Instance().GetClock(), clock + 10.0f);
  EXPECT_LT(play_->GetQuickFindTimer().remaining, 0.0f);
}

TEST_F(QuickFindTest, TheCurrentMinigameIsForgottenWhenItGoes) {
  search_.reset();  // the same record may be open only once
  play_->OnUpdate(0.0f, false);
  ASSERT_NE(play_->GetCurrentMinigame(), nullptr);
  hom::HOMPopupManager::ResetInstance();
  EXPECT_EQ(play_->GetCurrentMinigame(), nullptr);
}

TEST_F(QuickFindTest, TheNextMinigameOfAChainStartsTheStreakAfresh) {
  Correct();
  ASSERT_GE(play_->GetQuickFindTimer().remaining, 0.0f);
  hom::HOMOpenMinigames::Instance().onNextGame.Fire(search_.get(), search_.get());
  EXPECT_LT(play_->GetQuickFindTimer().remaining, 0.0f);
}

TEST_F(QuickFindTest, AWrongClickOnAnItemWithActionsKeepsTheStreak) {
  Correct();
  ASSERT_GE(play_->GetQuickFindTimer().remaining, 0.0f);
  hom::HOMOpenMinigames& open = hom::HOMOpenMinigames::Instance();
  open.onItemWrong.FireItem(search_.get(), play_->GetRoom()->FindItem("itemB"));
  EXPECT_GE(play_->GetQuickFindTimer().remaining, 0.0f);
  open.onItemWrong.FireItem(search_.get(), play_->GetRoom()->FindItem("itemA"));
  EXPECT_LT(play_->GetQuickFindTimer().remaining, 0.0f);
}

}  // namespace
