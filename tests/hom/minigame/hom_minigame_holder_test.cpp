// The holder over fake minigames: opening and its failures, rounds, completion with its
// rewards and actions, the trigger item, next games and transitions, click routing, glints
// and the developer menu's skip.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/log.h"
#include "doubles/fake_content.h"
#include "doubles/fake_scene_view.h"
#include "gameflow/popup_manager.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame_actions.h"
#include "hom/minigame/hom_minigame_overlay.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_overlay_anim.h"
#include "hom/room/hom_reward_popup.h"
#include "hom/minigame/hom_end_delay.h"
#include "ui/debug_menu.h"
#include "hom_minigame_fixture.h"

namespace {

using minigame_test::FakeMinigame;
using minigame_test::MinigameTest;

// Fixture over fake minigames. The destructor deletes every holder before resetting the popup
// manager singleton, so the next test starts with no holder and an empty manager.
class HolderTest : public MinigameTest {
 protected:
  ~HolderTest() override {
    holders_.clear();
    hom::HOMPopupManager::ResetInstance();
  }

  // Each call adds another holder over the fixture's parent room and keeps ownership of it.
  // Setting ignoreCompletion to true lets the holder open a minigame whose completion keyword is
  // already set.
  hom::HOMMinigameHolder* Holder(bool ignoreCompletion = false) {
    holders_.push_back(std::make_unique<hom::HOMMinigameHolder>(parent_));
    holders_.back()->ignoreCompletion = ignoreCompletion;
    return holders_.back().get();
  }
  // Opens and activates the record; the fake minigame it made.
  FakeMinigame* Run(hom::HOMMinigameHolder* holder, const std::string& name) {
    EXPECT_TRUE(holder->Open(name)) << name;
    holder->Activate();
    // The cast is unchecked, so the record's Type must make a FakeMinigame or a subclass of it.
    return static_cast<FakeMinigame*>(holder->minigame);
  }

  std::vector<std::unique_ptr<hom::HOMMinigameHolder>> holders_;
};

TEST_F(HolderTest, OpeningFailsWithItsLogLines) {
  Minigames(
      "{ Name = 'g', Type = 'fake' },"
      "{ Name = 'done', Type = 'fake', CompletionKeyword = 'DONE_KW' },"
      "{ Name = 'badroom', Type = 'fake', Room = 'nowhere' },"
      "{ Name = 'badtype', Type = 'nothing' },"
      "{ Name = 'broken', Type = 'fake', Parameters = 'Invalid' }");
  Keywords("DONE_KW");
  // The first holder keeps 'g' open, so the 'g' case below meets it as already open.
  ASSERT_TRUE(Holder()->Open("g"));
  // Each case names a record and the log line its refusal writes. 'broken' has an empty line, so
  // only the failure itself is checked for it.
  struct Case {
    const char* name;
    const char* line;
  } cases[] = {
      {"nope", "Could not find minigame data nope !!!"},
      {"g", "Minigame g is already open!!!"},
      {"done", "Not opening minigame done because it was already completed."},
      {"badroom", "Could not load room for minigame badroom !!!"},
      {"badtype", "Could not create minigame type nothing !!!"},
      {"broken", ""},
  };
  for (const Case& c : cases) {
    // The log is cleared per case, so Logged can only match the line written by that case.
    room_test::RoomLogLines().clear();
    hom::HOMMinigameHolder* holder = Holder();
    EXPECT_FALSE(holder->Open(c.name)) << c.name;
    EXPECT_EQ(holder->minigame, nullptr) << c.name;
    if (*c.line) {
      EXPECT_TRUE(Logged(c.line)) << c.line;
    }
  }
  EXPECT_EQ(hom::HOMOpenMinigames::Instance().Count(), 1u);  // the invalid one is gone
  // An empty name fails as well.
  EXPECT_FALSE(Holder()->Open(""));
  // The developer's console opens completed minigames.
  EXPECT_TRUE(Holder(true)->Open("done"));
}

TEST_F(HolderTest, RoundsAdvanceUntilTheLastThenTheHolderCompletes) {
  Minigames(
      "{ Name = 'three', Type = 'fake', Rounds = 3 },"
      "{ Name = 'stops', Type = 'fake', Rounds = 3 }");
  NoteEvents();
  hom::HOMMinigameHolder* holder = Holder();
  FakeMinigame* game = Run(holder, "three");
  // Each round takes two updates, one before and one after the fake reports a win. The fake noted
  // rounds 1 and 2 only, because the third win completes the holder instead.
  for (int i = 0; i < 3; ++i) {
    holder->Update(0.1f);
    game->wonAnswer = true;
    holder->Update(0.1f);
  }
  EXPECT_EQ(game->rounds, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(holder->round, 3);
  EXPECT_TRUE(holder->closing);
  // These are the events recorded by NoteEvents: the open, one entry per round change, then the
  // closing.
  EXPECT_EQ(room_test::MarkedRuns(), (std::vector<std::string>{"opened:three", "round:three",
                                                               "round:three", "closing:three"}));

  hom::HOMMinigameHolder* second = Holder();
  FakeMinigame* stops = Run(second, "stops");
  // A minigame that declines the next round ends after its first win, in a single update, although
  // three rounds were set.
  stops->nextRoundAnswer = false;
  stops->wonAnswer = true;
  second->Update(0.1f);
  EXPECT_EQ(stops->rounds, (std::vector<int32_t>{1}));
  EXPECT_TRUE(second->closing);
}

TEST_F(HolderTest, CompletionPaysOnlyForAWinAndASkipLosesOnlyTheWinActions) {
  Minigames(
      "{ Name = 'g', Type = 'fake', CompletedKeyword = 'WON_KW', RewardItem = 'gem;coin[3]',"
      "  OnWinGame = 'ROOMTEST_MARK[win]', OnComplete = 'ROOMTEST_MARK[complete]' }");
  Items("{ Name = 'coin' }, { Name = 'gem' }");
  NoteEvents();
  // Unsolved, the holder still closes but records no completion, sets no WON_KW and pays nothing.
  // A skip completes and pays but runs only OnComplete. A win runs OnWinGame before OnComplete.
  struct Case {
    const char* how;
    std::vector<std::string> runs;
    bool paid;
  } cases[] = {
      {"unsolved", {"opened:g", "closing:g"}, false},
      {"skipped", {"opened:g", "completed:g", "closing:g", "complete"}, true},
      {"won", {"opened:g", "completed:g", "closing:g", "win", "complete"}, true},
  };
  for (const Case& c : cases) {
    room_test::MarkedRuns().clear();
    // Takes the keyword store so the case can check WON_KW after the update.
    hom::HOMGameRMS& store = Keywords("");
    hom::HOMMinigameHolder* holder = Holder();
    FakeMinigame* game = Run(holder, "g");
    const std::string how = c.how;
    if (how == "skipped") {
      // With solveOnAutoSolve set, the fake's skip ends solved, so the holder counts it as
      // completed.
      game->solveOnAutoSolve = true;
      game->Skip();
    } else if (how == "won") {
      game->OnSolved();
    }
    // wonAnswer is set in every case so that the single update ends the minigame; the cases differ
    // only in how the fake was solved.
    game->wonAnswer = true;
    holder->Update(0.1f);
    EXPECT_TRUE(holder->closing) << how;
    EXPECT_EQ(room_test::MarkedRuns(), c.runs) << how;
    EXPECT_EQ(store.TestKeywords("WON_KW", false), c.paid) << how;
    // The first reward shows in the parent room, the others wait behind it.
    hom::RewardPopup* rewards = hom::RewardPopup::Existing();
    std::vector<std::pair<std::string, int32_t>> queued;
    if (rewards) {
      for (const auto& entry : rewards->GetQueue()) {
        EXPECT_EQ(entry->room, parent_);
        queued.emplace_back(entry->itemName, entry->count);
      }
    }
    if (c.paid) {
      ASSERT_NE(rewards, nullptr) << how;
      EXPECT_TRUE(rewards->IsShown()) << how;
      ASSERT_NE(rewards->GetRecord(), nullptr) << how;
      EXPECT_EQ(rewards->GetRecord()->Name, "gem") << how;
      EXPECT_EQ(rewards->GetRoom(), parent_) << how;
      // RewardItem 'gem;coin[3]' is split at the semicolon, with a count in brackets. The gem
      // shows first and the coin waits behind it with count 3.
      EXPECT_EQ(queued, (std::vector<std::pair<std::string, int32_t>>{{"coin", 3}}));
    } else {
      EXPECT_TRUE(!rewards || !rewards->IsShown()) << how;
      EXPECT_TRUE(queued.empty()) << how;
    }
    // The reward goes, with its panel and its flight, while the case's data still stands.
    hom::RewardPopup::ResetInstance();
    hom::HOMPopupManager::ResetInstance();
    gameflow::UIPopupManager::Instance().Reset();
    hom::HOMTransitionManager::Clear();
    holders_.clear();
  }
}

// A hint that neither the minigame nor its room gives goes on to the game state, when the
// minigame passes hints on.
TEST_F(HolderTest, AHintNobodyGivesGoesToTheStateWhenTheMinigamePassesIt) {
  Minigames("{ Name = 'g', Type = 'fake' }");
  // The fake scene view lives through the test and collects the hints passed on to the game state.
  test_doubles::FakeSceneView view;
  hom::HOMMinigameHolder* holder = Holder();
  FakeMinigame* game = Run(holder, "g");
  // The request is taken either way. Only with passHint set does hint 3 reach the view, paired
  // with the holder's room.
  EXPECT_TRUE(holder->OnHintRequest(3));
  EXPECT_TRUE(view.stateHints.empty());
  game->passHint = true;
  EXPECT_TRUE(holder->OnHintRequest(3));
  ASSERT_EQ(view.stateHints.size(), 1u);
  EXPECT_EQ(view.stateHints[0].first, 3);
  EXPECT_EQ(view.stateHints[0].second, holder->room);
}

TEST_F(HolderTest, ActionsWithAnAtSignRunDeferredInTheParentRoom) {
  Minigames(
      "{ Name = 'g', Type = 'fake', OnClose = '@ROOMTEST_MARK[later]' },"
      "{ Name = 'h', Type = 'fake', OnClose = 'ROOMTEST_MARK[now]' }");
  hom::HOMMinigameHolder* holder = Holder();
  // On Deactivate, 'g' runs its OnClose. The leading '@' defers it to the parent room's next
  // Update, while 'h' has no '@' and runs at once.
  Run(holder, "g");
  holder->Deactivate();
  EXPECT_TRUE(room_test::MarkedRuns().empty());
  parent_->Update(0.1f);
  EXPECT_EQ(room_test::MarkedRuns(), (std::vector<std::string>{"later"}));
  hom::HOMMinigameHolder* second = Holder();
  Run(second, "h");
  second->Deactivate();
  EXPECT_EQ(room_test::MarkedRuns(), (std::vector<std::string>{"later", "now"}));
  // Without a parent room the list is dropped and logged.
  hom::HOMMinigameHolder orphan(nullptr);
  orphan.RunInParent("ROOMTEST_MARK[lost]");
  EXPECT_TRUE(Logged("Parent is invalid, unable to set parent action!!"));
}

TEST_F(HolderTest, TheTriggerItemArmsOnePollAndReportsAFailure) {
  Items("{ Name = 'lever', IsVisible = true, IsActive = true }");
  Minigames(
      "{ Name = 'g', Type = 'fake', TriggerItem = 'LEVER',"
      "  OnTriggerFailed = 'ROOMTEST_MARK[failed]' }");
  // The lever covers pixels 100 to 200 on both axes of the 1024 by 768 screen.
  hom::HOMItem* lever = AddItem(parent_, "lever", 100, 100, 100, 100);
  hom::HOMMinigameHolder* holder = Holder();
  FakeMinigame* game = Run(holder, "g");
  // TriggerItem 'LEVER' found the item named lever without regard to case.
  EXPECT_EQ(holder->triggerItem, lever);
  holder->Update(0.1f);
  // An update without an armed trigger does not ask the minigame whether it won.
  EXPECT_EQ(game->wonPolls, 0);
  // The point (150, 150) in pixels lies on the lever. The click arms the trigger and never reaches
  // the minigame.
  holder->OnMouseDown(Vec2(150.0f / 1024.0f, 150.0f / 768.0f), false);
  EXPECT_TRUE(holder->triggerArmed);
  EXPECT_TRUE(game->clicked.empty());
  // The armed update polls once and disarms. The fake has not won, so OnTriggerFailed runs; a
  // further update polls no more.
  holder->Update(0.1f);
  EXPECT_EQ(game->wonPolls, 1);
  EXPECT_FALSE(holder->triggerArmed);
  EXPECT_EQ(room_test::MarkedRuns(), (std::vector<std::string>{"failed"}));
  holder->Update(0.1f);
  EXPECT_EQ(game->wonPolls, 1);
}

TEST_F(HolderTest, NextGameTextsAndTransitionRecordsSetTheAnimations) {
  Minigames(
      "{ Name = 'first', Type = 'fake', NextGame = 'second[zoom]' },"
      "{ Name = 'pair', Type = 'fake', NextGame = 'second[in,out]' },"
      "{ Name = 'table', Type = 'fake', NextGame = 'second[in,out]' },"
      "{ Name = 'broken', Type = 'fake', NextGame = 'nowhere[x]' },"
      "{ Name = 'second', Type = 'fake' }");
  dir_.Write("infos/minigame_transition.lua",
             "MinigameTransitions = { { From = 'table', To = 'second', StartAnim = 'fade',"
             "  ForceClose = true } }");
  // One name in brackets sets both animations, and two names set the opening and then the closing
  // one. The transition record from table to second supplies fade; it has no CloseAnim, so the
  // close reads "none".
  struct Case {
    const char* name;
    const char* closeAnim;
    const char* openAnim;
  } cases[] = {{"first", "zoom", "zoom"}, {"pair", "out", "in"}, {"table", "none", "fade"}};
  hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
  for (const Case& c : cases) {
    hom::HOMMinigameHolder* holder = Holder();
    FakeMinigame* game = Run(holder, c.name);
    game->OnSolved();
    game->wonAnswer = true;
    holder->Update(0.1f);
    // Winning leaves the next minigame's overlay pending in the popup manager, and its holder
    // carries the opening animation.
    ASSERT_EQ(popups.GetPending().size(), 1u) << c.name;
    auto* next = static_cast<hom::HOMMinigameOverlay*>(popups.GetPending()[0].entry.overlay);
    EXPECT_EQ(holder->closeAnim, c.closeAnim) << c.name;
    EXPECT_EQ(next->holder->openAnim, c.openAnim) << c.name;
    // The manager is reset so the next case again sees exactly one pending overlay.
    hom::HOMPopupManager::ResetInstance();
  }
  hom::HOMMinigameHolder* holder = Holder();
  FakeMinigame* game = Run(holder, "broken");
  game->OnSolved();
  game->wonAnswer = true;
  holder->Update(0.1f);
  // A NextGame that names no record logs its line and queues nothing.
  EXPECT_TRUE(Logged("Could not continue to NextGame nowhere[x] !!!"));
  EXPECT_TRUE(popups.GetPending().empty());
}

// A minigame kind with an editor, and an editor switch that can be turned off.
class EditingFake : public FakeMinigame {
 public:
  using FakeMinigame::FakeMinigame;
  // Reports an editor and counts each OpenEditor call instead of opening one.
  bool HasEditor() override { return true; }
  void OpenEditor(bool) override { ++opened; }
  int opened = 0;
};
// Factory for the "editing" type that the editor test registers.
hom::HOMMinigameBase* MakeEditingFake(hom::HOMRoom* room) {
  return new EditingFake(room);
}
// Options whose IsEditorEnabled answers with the on switch.
struct EditorSwitch : hom::HOMSysOpt {
  bool on = true;
  bool IsEditorEnabled() override { return on; }
};

// The editor key opens the editor of a minigame that has one while the editor switch is on;
// a minigame without an editor is left as it was.
TEST_F(HolderTest, TheEditorKeyOpensOnlyAnEditorThereIs) {
  EditorSwitch options;
  hom::HOMMinigameTypeRegistry::Instance().Add("editing", &MakeEditingFake, true);
  Minigames("{ Name = 'plain', Type = 'fake' }, { Name = 'ed', Type = 'editing' }");
  input::KeyRecord key;
  // The key pressed is whatever the options give as the minigame editor key.
  key.code = static_cast<uint32_t>(options.GetMinigameEditorKey());
  key.down = true;
  hom::HOMMinigameHolder* first = Holder();
  FakeMinigame* plain = Run(first, "plain");
  ASSERT_NE(plain, nullptr);
  // The plain minigame takes the key, but it has no editor, so nothing starts editing.
  EXPECT_TRUE(first->OnKeyDown(key));
  EXPECT_FALSE(plain->HasEditor());
  EXPECT_FALSE(plain->IsEditing());

  hom::HOMMinigameHolder* second = Holder();
  auto* editing = dynamic_cast<EditingFake*>(Run(second, "ed"));
  ASSERT_NE(editing, nullptr);
  second->OnKeyDown(key);
  EXPECT_EQ(editing->opened, 1);
  // With the switch off, the same key opens nothing and the count stays at 1. The test expects the
  // holder to read this options object.
  options.on = false;
  second->OnKeyDown(key);
  EXPECT_EQ(editing->opened, 1);
}

TEST_F(HolderTest, ClicksGoToTheExitItemTheMinigameOrItsRefusal) {
  hom::HOMSysOpt options;
  Items(
      "{ Name = 'door', IsVisible = true, IsActive = true },"
      "{ Name = 'cup', IsVisible = true, IsActive = true, OnMinigameClick = 'ROOMTEST_MARK[c]' }");
  Minigames("{ Name = 'g', Type = 'fake', ExitItem = 'door' }");
  // The active_area item spans pixels 256 to 768 across and 192 to 576 down and bounds where
  // clicks count as inside. With it in place, the minigame is not full screen.
  AddItem(parent_, "active_area", 256, 192, 512, 384);
  hom::HOMItem* door = AddItem(parent_, "door", 300, 200, 50, 50);
  hom::HOMItem* cup = AddItem(parent_, "cup", 500, 400, 50, 50);
  hom::HOMMinigameHolder* holder = Holder();
  FakeMinigame* game = Run(holder, "g");
  EXPECT_FALSE(game->fullScreen);
  auto at = [](float x, float y) { return Vec2(x / 1024.0f, y / 768.0f); };
  // A click outside that area is taken and asks the fake to close.
  EXPECT_TRUE(holder->OnMouseDown(at(100, 100), false));  // outside
  EXPECT_EQ(game->closeRequests, 1);
  holder->OnMouseDown(at(700, 300), false);  // inside, on nothing
  EXPECT_EQ(game->refused, 1);
  // The point (520, 420) lands on the cup, which spans 500 to 550 by 400 to 450. The fake takes
  // the item, and the cup's OnMinigameClick runs.
  holder->OnMouseDown(at(520, 420), false);
  EXPECT_EQ(game->clicked, (std::vector<hom::HOMItem*>{cup}));
  EXPECT_EQ(room_test::MarkedRuns(), (std::vector<std::string>{"c"}));
  game->clickAnswer = 0;  // not taken: no item action
  holder->OnMouseDown(at(520, 420), false);
  EXPECT_EQ(room_test::MarkedRuns().size(), 1u);
  // The point (320, 220) lands on the door, the record's ExitItem. The holder keeps that click,
  // requests the close, and the next update starts closing.
  holder->OnMouseDown(at(320, 220), false);
  EXPECT_EQ(game->clicked.size(), 2u);  // the exit item is not the minigame's
  EXPECT_TRUE(game->closeRequested);
  EXPECT_EQ(holder->exitItem, door);
  holder->Update(0.1f);
  EXPECT_TRUE(holder->closing);
}

// The room's own move handler (its editors) follows the mouse over the minigame.
class MovedRoom : public hom::HOMRoom {
 public:
  // Records every move before passing it on to the room's own handler.
  void OnPointerMove(const Vec2& from, const Vec2& to) override {
    moves.emplace_back(from, to);
    hom::HOMRoom::OnPointerMove(from, to);
  }
  std::vector<std::pair<Vec2, Vec2>> moves;
};

TEST_F(HolderTest, MouseMovesReachTheRoom) {
  Minigames("{ Name = 'g', Type = 'fake' }");
  MovedRoom room;
  // This holder is built over the stack room rather than the fixture's parent.
  holders_.push_back(std::make_unique<hom::HOMMinigameHolder>(&room));
  hom::HOMMinigameHolder* holder = holders_.back().get();
  Run(holder, "g");
  ASSERT_EQ(holder->room, &room);
  EXPECT_TRUE(holder->OnMouseMove(Vec2(0.1f, 0.2f), Vec2(0.3f, 0.4f)));
  ASSERT_EQ(room.moves.size(), 1u);
  EXPECT_FLOAT_EQ(room.moves[0].first.x, 0.1f);
  EXPECT_FLOAT_EQ(room.moves[0].second.y, 0.4f);
  // Holders are deleted here, while the stack room they point at still exists.
  holders_.clear();
}

TEST_F(HolderTest, ChangeDataFindsTheItemsOfANewRoomAndAFailureClearsWhatItDeleted) {
  Items("{ Name = 'lever', IsVisible = true, IsActive = true }");
  Minigames(
      "{ Name = 'g', Type = 'fake', TriggerItem = 'lever' },"
      "{ Name = 'h', Type = 'fake', TriggerItem = 'lever' },"
      "{ Name = 'badtype', Type = 'nothing' }");
  AddItem(parent_, "lever");
  hom::HOMMinigameHolder* holder = Holder();
  Run(holder, "g");
  // The round is set by hand so the test can show that ChangeData keeps it.
  holder->round = 2;
  EXPECT_FALSE(holder->ChangeData("missing", true));
  EXPECT_TRUE(Logged("Warning!!! Could not change to data missing because it doesn't exist!!!"));
  // Changing to 'h' swaps the data while the minigame stays registered once. It also keeps the
  // round and looks up h's trigger item again.
  ASSERT_TRUE(holder->ChangeData("h", true));
  EXPECT_EQ(holder->minigame->data, hom::MinigameData::Instance().Find("h"));
  EXPECT_EQ(hom::HOMOpenMinigames::Instance().Count(), 1u);
  EXPECT_EQ(holder->round, 2);
  EXPECT_NE(holder->triggerItem, nullptr);
  // A type that cannot be made leaves the holder with no minigame and no UI, and the old minigame
  // is no longer registered as open.
  EXPECT_FALSE(holder->ChangeData("badtype", true));
  EXPECT_EQ(holder->minigame, nullptr);
  EXPECT_EQ(holder->ui, nullptr);
  EXPECT_EQ(hom::HOMOpenMinigames::Instance().Count(), 0u);
}

TEST_F(HolderTest, OverlayOpensOverTheParentAndClosesWhenTheMinigameAsks) {
  Minigames("{ Name = 'g', Type = 'fake' }");
  // Until a minigame opens, the overlay carries the generic name. After the manager's update it
  // carries the record's name, and its holder is active.
  auto* overlay = new hom::HOMMinigameOverlay(parent_, false);
  EXPECT_EQ(overlay->name, "minigame_generic");
  ASSERT_TRUE(overlay->OpenMinigame("g", false));
  hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
  popups.AddOverlay(overlay, true, "", "", "");
  popups.Update(0.1f);
  EXPECT_EQ(overlay->name, "g");
  EXPECT_TRUE(overlay->holder->active);
  auto* game = static_cast<FakeMinigame*>(overlay->holder->minigame);
  // An animation shows its own picture, except while it captures the minigame.
  struct CountingAnim : hom::HOMOverlayAnimBase {
    using HOMOverlayAnimBase::HOMOverlayAnimBase;
    void Draw(const Vec2*, float) override { ++draws; }
    int draws = 0;
  };
  auto made = std::make_unique<CountingAnim>(overlay);
  CountingAnim* anim = made.get();
  // The timer is set so the animation is still running at each Render below.
  anim->timer = math::Counter(5.0f, 5.0f);
  overlay->transitionAnim = std::move(made);
  // While the animation runs and does not capture, only the animation draws.
  overlay->Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(anim->draws, 1);
  EXPECT_EQ(game->draws, 0);
  // While capturing, the minigame draws once into an image, and its drawing-into flag is off again
  // once Render returns.
  anim->capturing = true;
  overlay->Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(game->draws, 1);
  EXPECT_TRUE(game->drewIntoImage);
  EXPECT_FALSE(game->drawingIntoImage);
  overlay->transitionAnim.reset();
  // With no animation, the minigame draws on its own and not into an image.
  overlay->Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_FALSE(game->drewIntoImage);
  // Listeners of the closed event meet the whole minigame, not its destroyed base.
  static int wholeClosed;
  wholeClosed = 0;
  // Listener id 4. Its first argument is the minigame as a HOMMinigameBase pointer, and the
  // dynamic_cast succeeds only while the whole FakeMinigame still exists.
  hom::HOMOpenMinigames::Instance().onClosed.AddListener(
      4,
      [](void* first, uint64_t, uintptr_t) {
        if (dynamic_cast<FakeMinigame*>(static_cast<hom::HOMMinigameBase*>(first))) {
          ++wholeClosed;
        }
      },
      0);
  game->closeRequested = true;
  popups.Update(0.1f);  // the holder marks itself closing
  popups.Update(0.1f);  // the manager closes and deletes the overlay
  EXPECT_TRUE(popups.GetOverlays().empty());
  EXPECT_EQ(wholeClosed, 1);
  EXPECT_EQ(hom::HOMOpenMinigames::Instance().Count(), 0u);
  EXPECT_EQ(hom::HOMRoomPool::Instance().GetRefCount(parent_), 1);  // its reference went back
}

TEST_F(HolderTest, MinigameActionsOpenOverTheRoomAndCloseByName) {
  Minigames(
      "{ Name = 'g', Type = 'fake' }, { Name = 'h', Type = 'fake' },"
      "{ Name = 'done', Type = 'fake', CompletionKeyword = 'DONE_KW',"
      "  CompletedMessage = 'All found.' }");
  hom::RegisterMinigameActions();
  hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
  parent_->RunActions("START_MINIGAME[g]", false, "");
  popups.Update(0.1f);
  ASSERT_EQ(popups.GetOverlays().size(), 1u);
  hom::HOMOverlay* first = popups.GetOverlays()[0].overlay;
  EXPECT_EQ(first->name, "g");
  // A completed one is refused with its message, which is no content error; a missing one is.
  Keywords("DONE_KW");
  room_test::RoomLogLines().clear();
  parent_->RunActions("START_MINIGAME[done]", false, "");
  EXPECT_TRUE(Logged("Not opening minigame done because it was already completed."));
  EXPECT_FALSE(Logged("Start minigame failed -- Invalid minigame data!"));
  parent_->RunActions("START_MINIGAME[missing]", false, "");
  EXPECT_TRUE(Logged("Start minigame failed -- Invalid minigame data!"));
  // Opening another with a closing animation asks the open one to close.
  ASSERT_TRUE(hom::OpenMinigameOverlay(parent_, "h", false, "", "slide"));
  auto* firstGame = static_cast<hom::HOMMinigameOverlay*>(first)->holder->minigame;
  EXPECT_TRUE(firstGame->closeRequested);
  EXPECT_EQ(static_cast<hom::HOMMinigameOverlay*>(first)->holder->closeAnim, "slide");
  firstGame->closeRequested = false;
  firstGame->solved = true;  // refuses clicks: only a forced close goes through
  // Without the force flag, the solved minigame stays open. Adding "|1" after the name forces the
  // close and marks the overlay done.
  parent_->RunActions("CLOSE_MINIGAME[g]", false, "");
  EXPECT_FALSE(first->done);
  parent_->RunActions("CLOSE_MINIGAME[g|1]", false, "");
  EXPECT_TRUE(first->done);
  EXPECT_TRUE(firstGame->closeRequested);
}

// START_MINIGAME takes every refusal of the holder for a content error but the one of a
// completed minigame: one already open is, also when its keyword was set while it was open
// (a search that sets its own keyword when won).
TEST_F(HolderTest, StartMinigameLogsEveryRefusalButACompletedOne) {
  Minigames(
      "{ Name = 'g', Type = 'fake' },"
      "{ Name = 'search', Type = 'fake', CompletionKeyword = 'SEARCH_KW' },"
      "{ Name = 'done', Type = 'fake', CompletionKeyword = 'DONE_KW' }");
  hom::RegisterMinigameActions();
  hom::HOMGameRMS& store = Keywords("DONE_KW");
  parent_->RunActions("START_MINIGAME[g]", false, "");
  parent_->RunActions("START_MINIGAME[search]", false, "");
  ASSERT_EQ(hom::HOMOpenMinigames::Instance().Count(), 2u);
  store.SetKeywords("SEARCH_KW", false, 1, false);
  struct Case {
    const char* name;
    const char* refusal;
    bool invalid;
  } cases[] = {
      {"g", "Minigame g is already open!!!", true},
      {"search", "Minigame search is already open!!!", true},
      {"done", "Not opening minigame done because it was already completed.", false},
  };
  for (const Case& c : cases) {
    // Adds the case name to every failure reported in this iteration.
    SCOPED_TRACE(c.name);
    room_test::RoomLogLines().clear();
    parent_->RunActions(std::string("START_MINIGAME[") + c.name + "]", false, "");
    EXPECT_TRUE(Logged(c.refusal));
    // Every case must log its refusal; only the cases for open minigames also log the invalid-data
    // line.
    EXPECT_EQ(c.invalid, Logged("Start minigame failed -- Invalid minigame data!"));
  }
  // No refusal opened or closed anything, so the two minigames stay open.
  EXPECT_EQ(hom::HOMOpenMinigames::Instance().Count(), 2u);
}

TEST_F(HolderTest, AMinigameWithItsOwnRoomLoadsItOverTheParentAndGivesItBack) {
  hom::HOMSysOpt options;
  Rooms("{Name = 'desk_view', File = 'rooms/desk_view.lua'}, {Name = 'hall', File = 'x.lua'}");
  // The own room's active_area spans 256 to 768 across and 128 to 640 down. HitTest therefore
  // takes the centre (512, 384) and refuses (102, 384).
  dir_.Write("rooms/desk_view.lua",
             "Layers = { {Name = 'active_area', X = 256, Y = 128, Width = 512, Height = 512,"
             "  ImageWidth = 512, ImageHeight = 512, LayerID = 2},"
             "  {Name = 'exit', X = 700, Y = 140, Width = 32, Height = 32, ImageWidth = 32,"
             "  ImageHeight = 32, LayerID = 1} }");
  Items("{ Name = 'exit', IsVisible = true, IsActive = true }");
  Minigames(
      "{ Name = 'own', Type = 'closeup', Room = 'desk_view', ExitItem = 'exit' },"
      "{ Name = 'same', Type = 'fake', Room = 'HALL' }");
  hom::RoomInfo hall;
  hall.Name = "hall";
  // parent_ is named hall, so a record whose Room is 'HALL' matches it without regard to case.
  parent_->Info = &hall;
  hom::HOMRoomPool& pool = hom::HOMRoomPool::Instance();
  hom::HOMMinigameHolder* holder = Holder();
  ASSERT_TRUE(holder->Open("own"));
  hom::HOMRoom* own = holder->room;
  ASSERT_NE(own, parent_);
  // The loaded room is linked under the parent in both directions, and the exit item is found in
  // it.
  EXPECT_EQ(parent_->SubRoom, own);
  EXPECT_EQ(own->OverRoom, parent_);
  EXPECT_NE(holder->exitItem, nullptr);
  EXPECT_FALSE(holder->minigame->fullScreen);
  EXPECT_TRUE(holder->minigame->HitTest(Vec2(0.5f, 0.5f)));
  EXPECT_FALSE(holder->minigame->HitTest(Vec2(0.1f, 0.5f)));
  // Deleting the holder unlinks the room and drops its pool reference to 0.
  holders_.clear();
  EXPECT_EQ(parent_->SubRoom, nullptr);
  EXPECT_EQ(pool.GetRefCount(own), 0);

  // A record naming the parent's room plays in it; only the added reference goes back.
  holder = Holder();
  ASSERT_TRUE(holder->Open("same"));
  EXPECT_EQ(holder->room, parent_);
  // Playing in the parent adds one reference, making 2, and deleting the holder gives back only
  // that one.
  EXPECT_EQ(pool.GetRefCount(parent_), 2);
  holders_.clear();
  EXPECT_EQ(pool.GetRefCount(parent_), 1);
  // Info is cleared while hall, a local, still exists, so parent_ keeps no pointer to it.
  parent_->Info = nullptr;
  // A parent the pool does not know is never given back to it.
  {
    hom::HOMRoom loose;
    loose.Info = &hall;
    // loose is not in the pool. The holder still plays in it and is deleted at the end of the
    // block, before loose.
    hom::HOMMinigameHolder looseHolder(&loose);
    ASSERT_TRUE(looseHolder.Open("same"));
    EXPECT_EQ(looseHolder.room, &loose);
  }
}

// A function-static list, so the capture-less animation callback can record the names it is asked
// for.
std::vector<std::string>& HolderAnimRequests() {
  static std::vector<std::string> requests;
  return requests;
}

TEST_F(HolderTest, TheClosingAnimationPlaysOnceBeforeTheOverlayGoes) {
  Minigames("{ Name = 'g', Type = 'fake', StartAnim = 'grow', CloseAnim = 'shut' }");
  HolderAnimRequests().clear();
  struct ShortAnim : hom::HOMOverlayAnimBase {
    using HOMOverlayAnimBase::HOMOverlayAnimBase;
    void Draw(const Vec2*, float) override {}
  };
  test_doubles::FakeContent content;
  // Each requested animation is a ShortAnim with a short timer, so it finishes inside the bounded
  // update loops below.
  content.overlayAnim = [](const std::string& name,
                           hom::HOMOverlay* overlay) -> hom::HOMOverlayAnim* {
    HolderAnimRequests().push_back(name);
    auto* anim = new ShortAnim(overlay);
    anim->timer = math::Counter(0.2f, 0.2f);
    return anim;
  };
  ASSERT_TRUE(hom::OpenMinigameOverlay(parent_, "g", false));
  hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
  // Five updates open the overlay and let the opening animation run.
  for (int i = 0; i < 5; ++i) popups.Update(0.1f);
  ASSERT_EQ(popups.GetOverlays().size(), 1u);
  hom::HOMOverlay* overlay = popups.GetOverlays()[0].overlay;
  static_cast<hom::HOMMinigameOverlay*>(overlay)->holder->minigame->closeRequested = true;
  // Updates until the overlay goes, at most ten times; grow and shut must each have been requested
  // once.
  for (int i = 0; i < 10 && !popups.GetOverlays().empty(); ++i) popups.Update(0.1f);
  EXPECT_TRUE(popups.GetOverlays().empty());
  EXPECT_EQ(HolderAnimRequests(), (std::vector<std::string>{"grow", "shut"}));
}

// Target of the log callback, which is a plain function pointer. It is null outside DumpOf, so
// stray lines are dropped.
std::vector<std::string>* g_holderDumpLines = nullptr;
bool HolderDumpLine(const char* line) {
  if (g_holderDumpLines) g_holderDumpLines->push_back(line);
  return true;
}

// The overlay's log dump, lines without their endings.
std::vector<std::string> DumpOf(hom::HOMOverlay& overlay) {
  std::vector<std::string> lines;
  g_holderDumpLines = &lines;
  Log& log = Log::Instance();
  // The log's callback, comment mask and decoration are saved, replaced for the dump and then
  // restored, so later tests find the log as it was.
  const Log::LineCallback callback = log.lineCallback;
  const uint32_t mask = log.outputMask[MSG_COMMENT];
  const bool decorate = log.decorate;
  log.lineCallback = &HolderDumpLine;
  log.outputMask[MSG_COMMENT] |= LOG_OUT_CALLBACK;
  log.decorate = false;
  overlay.DebugDump();
  log.lineCallback = callback;
  log.outputMask[MSG_COMMENT] = mask;
  log.decorate = decorate;
  g_holderDumpLines = nullptr;
  // Trailing newlines and spaces are stripped from each line.
  for (std::string& line : lines) {
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
  }
  return lines;
}

TEST_F(HolderTest, OverlayDumpNamesTheMinigameAndDumpsItsRoom) {
  Minigames("{ Name = 'g', Type = 'fake' }");
  hom::HOMMinigameOverlay overlay(parent_, false);
  // Before a minigame opens, the dump holds only the type line.
  EXPECT_EQ(DumpOf(overlay), std::vector<std::string>{"OVERLAY TYPE : Minigame"});
  ASSERT_TRUE(overlay.OpenMinigame("g", false));
  const std::vector<std::string> lines = DumpOf(overlay);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "OVERLAY TYPE : Minigame");
  // After opening, the dump adds the data name, then a room header, an 80-dash rule and the room's
  // own dump.
  EXPECT_EQ(lines[1], "    Minigame Data : g");
  // Without a room of its own the minigame plays in its parent room, whose dump follows.
  ASSERT_EQ(overlay.holder->room, parent_);
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[2], "    Minigame Room Data :");
  EXPECT_EQ(lines[3], std::string(80, '-'));
  EXPECT_EQ(lines[4], " START ROOM DEBUG INFO");
}

}  // namespace

namespace {

// A room whose glint goes to "cup" alone and is noted instead of shown.
class GlintRoom : public hom::HOMRoom {
 public:
  // Only an item named cup can glint; a null item cannot.
  bool CanSparkle(hom::HOMItem* item) override { return item && item->GetName() == "cup"; }
  void ShowSparkleFX(hom::HOMItem* item) override { sparkled.push_back(item->GetName()); }
  std::vector<std::string> sparkled;
};

TEST_F(HolderTest, AGlintTheMinigameDoesNotGiveSparklesARoomItemThroughTheOverlay) {
  Minigames("{ Name = 'g', Type = 'fake' }");
  // The default end delay is registered so that StartEndDelay below can make one.
  hom::HOMEndDelayFactory::Instance().Add(
      "default", [](hom::HOMMinigameBase* m) { return new hom::HOMMinigameEndDelay(m); }, false);
  GlintRoom room;
  AddItem(&room, "cup");
  AddItem(&room, "pan");
  {
    hom::HOMMinigameOverlay overlay(&room, false);
    EXPECT_TRUE(overlay.OnSparkle());  // nothing open yet: taken, nothing shown
    EXPECT_TRUE(room.sparkled.empty());
    ASSERT_TRUE(overlay.OpenMinigame("g", false));
    overlay.holder->Activate();
    auto* game = static_cast<FakeMinigame*>(overlay.holder->minigame);
    // The fake gives no glint of its own, so the room shows one on the cup and passes over the
    // pan.
    EXPECT_TRUE(overlay.OnSparkle());
    EXPECT_EQ(game->glints, 1);
    EXPECT_EQ(room.sparkled, std::vector<std::string>{"cup"});
    // The minigame gives its own glint: the room shows none.
    game->glintAnswer = 1;
    EXPECT_TRUE(overlay.OnSparkle());
    EXPECT_EQ(game->glints, 2);
    EXPECT_EQ(room.sparkled.size(), 1u);
    // While the end delay holds the room's input, neither glints.
    game->glintAnswer = 0;
    // With the end delay started, the room shows no glint, although the fake gives none.
    game->StartEndDelay(false);
    ASSERT_NE(game->endDelay, nullptr);
    game->endDelay->Start();
    EXPECT_TRUE(overlay.OnSparkle());
    EXPECT_EQ(room.sparkled.size(), 1u);
    // The overlay tells whether its minigame is done with, and a plain minigame is no
    // extension of the room.
    EXPECT_FALSE(overlay.IsRoomExtension());
    EXPECT_FALSE(overlay.WantsClose());
    // MarkFinished sets solved but not won. Solved alone makes the overlay want to close, and so
    // does a close request.
    game->MarkFinished();
    EXPECT_TRUE(game->solved);
    EXPECT_FALSE(game->won);
    EXPECT_TRUE(overlay.WantsClose());
    game->solved = false;
    EXPECT_FALSE(overlay.WantsClose());
    game->closeRequested = true;
    EXPECT_TRUE(overlay.WantsClose());
  }
}

TEST_F(HolderTest, TransitionRecordsApplyFromAHolderToAnOverlay) {
  Minigames(
      "{ Name = 'first', Type = 'fake' }, { Name = 'second', Type = 'fake' },"
      "{ Name = 'third', Type = 'fake' }");
  dir_.Write("infos/minigame_transition.lua",
             "MinigameTransitions = { { From = 'first', To = 'second', StartAnim = 'fade',"
             "  CloseAnim = 'zoom' } }");
  hom::HOMMinigameHolder* first = Holder();
  Run(first, "first");
  auto second = std::make_unique<hom::HOMMinigameOverlay>(parent_, false);
  ASSERT_TRUE(second->OpenMinigame("second", false));
  // With no target overlay, nothing applies.
  EXPECT_FALSE(hom::HOMMinigameHolder::ApplyTransitionTo(first, nullptr));
  // No record from the second to the third: nothing changes.
  auto back = std::make_unique<hom::HOMMinigameOverlay>(parent_, false);
  ASSERT_TRUE(back->OpenMinigame("third", false));
  EXPECT_FALSE(hom::HOMMinigameHolder::ApplyTransitionTo(second->holder, back.get()));
  EXPECT_TRUE(back->holder->openAnim.empty());
  // The record from first to second sets fade as the second's opening animation and zoom as the
  // first's closing one.
  ASSERT_TRUE(hom::HOMMinigameHolder::ApplyTransitionTo(first, second.get()));
  EXPECT_EQ(second->holder->openAnim, "fade");
  EXPECT_EQ(first->closeAnim, "zoom");
  EXPECT_FALSE(first->closing);  // the record does not force the close
}

// A family that adds no rule for outside clicks nor for the secondary button.
class PlainGame : public hom::HOMMinigameBase {
 public:
  using HOMMinigameBase::HOMMinigameBase;
  // Never won, with no item setup and no auto-solve of its own.
  bool IsWon() override { return false; }
  void SetupItems() override {}
  void AutoSolve() override {}
};

TEST_F(HolderTest, AFamilyWithoutCloseOrSecondaryRulesTakesNeitherClick) {
  // The "plain" type makes a PlainGame for the room it is given.
  hom::HOMMinigameTypeRegistry::Instance().Add(
      "plain", [](hom::HOMRoom* r) -> hom::HOMMinigameBase* { return new PlainGame(r); }, true);
  Items("{ Name = 'cup', IsVisible = true, IsActive = true,"
        "  OnMinigameClick = 'ROOMTEST_MARK[c]' }");
  Minigames("{ Name = 'p', Type = 'plain' }, { Name = 'f', Type = 'fake' }");
  AddItem(parent_, "active_area", 256, 192, 512, 384);
  AddItem(parent_, "cup", 500, 400, 50, 50);
  auto at = [](float x, float y) { return Vec2(x / 1024.0f, y / 768.0f); };
  hom::HOMMinigameHolder* holder = Holder();
  ASSERT_TRUE(holder->Open("p"));
  holder->Activate();
  // The outside click is taken, yet the update that follows neither requests a close nor starts
  // closing.
  EXPECT_TRUE(holder->OnMouseDown(at(100, 100), false));  // outside the play rectangle
  holder->Update(0.1f);
  EXPECT_FALSE(holder->minigame->closeRequested);
  EXPECT_FALSE(holder->closing);
  // The secondary click on the cup is taken but runs none of the cup's actions.
  EXPECT_TRUE(holder->OnMouseDown(at(520, 420), true));  // secondary, on the cup
  EXPECT_TRUE(room_test::MarkedRuns().empty());
  // A minigame that takes the primary click runs the item's minigame-click actions; the
  // secondary button still takes nothing.
  FakeMinigame* game = Run(Holder(), "f");
  // The fake's secondary click reaches neither the fake nor the cup's actions, while its primary
  // click runs the cup's OnMinigameClick.
  game->holder->OnMouseDown(at(520, 420), true);
  EXPECT_TRUE(game->clicked.empty());
  EXPECT_TRUE(room_test::MarkedRuns().empty());
  game->holder->OnMouseDown(at(520, 420), false);
  EXPECT_EQ(room_test::MarkedRuns(), std::vector<std::string>{"c"});
}

// The user value carries the address of the vector; each skip appends the minigame pointer it was
// given.
void CountSkip(void* first, uint64_t, uintptr_t user) {
  reinterpret_cast<std::vector<void*>*>(user)->push_back(first);
}

TEST_F(HolderTest, TheDeveloperMenuSkipsOnlyTheTopMinigameWhenItMaySkip) {
  Minigames("{ Name = 'g', Type = 'fake' }, { Name = 'h', Type = 'fake' }");
  hom::HOMEndDelayFactory::Instance().Add(
      "default", [](hom::HOMMinigameBase* m) { return new hom::HOMMinigameEndDelay(m); }, false);
  std::vector<void*> skips;
  // Listener id 9. It is removed at the end because the open-minigame registry outlives the test.
  hom::HOMOpenMinigames::Instance().onSkipped.AddListener(9, &CountSkip,
                                                          reinterpret_cast<uintptr_t>(&skips));
  dd::DebugMenu& menu = dd::DebugMenu::Instance();
  FakeMinigame* below = Run(Holder(), "g");
  // Each fake adds a "Skip Game" entry to a menu group named after its record.
  below->AddDeveloperMenu();
  FakeMinigame* top = Run(Holder(), "h");
  top->AddDeveloperMenu();
  // The ASSERTs return only from the lambda, so a missing entry fails the test without any action
  // being called.
  auto press = [&](const char* group) {
    dd::DebugMenu::Item* item = menu.FindItem("Skip Game", group);
    ASSERT_NE(item, nullptr) << group;
    ASSERT_NE(item->action, nullptr) << group;
    item->action(item->actionArg1, item->actionArg2);
  };
  press("g");  // covered by h
  EXPECT_FALSE(below->skipped);
  EXPECT_EQ(below->autoSolves, 0);
  top->StartEndDelay(false);
  top->endDelay->Start();
  press("h");  // its end delay runs: no skip now
  EXPECT_FALSE(top->skipped);
  EXPECT_TRUE(skips.empty());
  // The end delay is deleted and cleared, so the next press may skip.
  delete top->endDelay;
  top->endDelay = nullptr;
  press("h");
  EXPECT_TRUE(top->skipped);
  EXPECT_EQ(top->autoSolves, 1);
  // The skip auto-solves the top minigame once and notifies onSkipped with it as a HOMMinigameBase
  // pointer, the same address the vector is compared against. The covered minigame stays
  // untouched.
  EXPECT_EQ(skips, std::vector<void*>{static_cast<hom::HOMMinigameBase*>(top)});
  EXPECT_EQ(below->autoSolves, 0);
  hom::HOMOpenMinigames::Instance().onSkipped.RemoveListener(9);
}

}  // namespace
