// The framework tutorial: its six world conditions and the "action" handler, the saved step
// across Advance and Stop, the waits of its tick, the message kinds over the popup manager,
// and the saved step block.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/file.h"
#include "doubles/fake_scene_view.h"
#include "hom/room/hom_action.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_overlay.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/core/hom_save_bytes.h"
#include "hom/core/hom_tutorial_save.h"
#include "hom/data/hom_data_items.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/room/hom_complex_light.h"
#include "hom/room/hom_item_transition.h"
#include "hom/room/hom_room_pool.h"
#include "hom/room/hom_inventory_items.h"
#include "hom/room/item_fixture.h"
#include "hom/state/hom_framework_content.h"
#include "hom/story/hom_tutorial.h"
#include "ui/ui_manager.h"

namespace {

using hom::HOMTutorial;
using hom_test::FileOver;
using hom_test::ToBytes;

// Runs the tutorial hooks against a small scripted world and checks what they change. Conditions
// are checked through the tutorial condition tester, actions through the action handler in the
// pool's current room, and whole tutorials by ticking a HOMTutorial and the popup manager in turn.
// Each fixture registers a "hook_flight" transition, a SHOW_DOOR action that logs into a shared
// HookWorld through a global pointer, and both tutorial hook sets, then clears every transition
// and that pointer on teardown. Step tables are written as Lua and reloaded by Steps, which must
// come before any Find or Start of a step. The last two tests round-trip the fixed-size saved step
// block through memory files without a fixture.
struct HookWorld {
  std::vector<std::string> roomActions;
};
// The fixture points this at its own world_ and nulls it on teardown; HookListAction writes
// through it, so SHOW_DOOR must only run while a fixture lives.
HookWorld* g_hookWorld = nullptr;

// An item flying somewhere: the tutorial waits for it.
std::unique_ptr<hom::HOMItemTransition> MakeHookFlight(hom::HOMItem* item, hom::HOMRoom* room) {
  // Factory for "hook_flight": it builds a transition for the given item and room. While one
  // exists, the flight-aware conditions and the tutorial tick wait.
  return std::make_unique<hom::HOMItemTransition>(item, room, nullptr);
}

// A minigame that only stands open under its record.
class HookMinigame : public hom::HOMMinigameBase {
 public:
  // Passes no owner to the base and sets data to the record, whose Name and Type are all the
  // minigame conditions compare. The test at 494 sees the game as soon as it is constructed.
  explicit HookMinigame(const hom::MinigameInfo* record) : HOMMinigameBase(nullptr) {
    data = record;
  }
  // Never won, with no items to set up and nothing to solve, so the game stays open until it is
  // destroyed.
  bool IsWon() override { return false; }
  void SetupItems() override {}
  void AutoSolve() override {}
};
// The list SHOW_DOOR, run by a room, records itself.
class HookListAction : public hom::HOMAction {
 public:
  using hom::HOMAction::HOMAction;
  // Logs its list name into the shared world and sets done_ at once, so one Execute finishes the
  // action.
  void Execute() override {
    g_hookWorld->roomActions.push_back(GetListName());
    done_ = true;
  }
};
// Factory registered for SHOW_DOOR; it hands the item, record and room straight to HookListAction.
std::unique_ptr<hom::HOMAction> MakeHookList(hom::HOMItem* item, hom::ActionInfo* record,
                                             hom::HOMRoom* room) {
  return std::make_unique<HookListAction>(item, record, room);
}

class TutorialHooksTest : public item_test::ItemTest {
 protected:
  // The registrations run per test, so every test has the flight, the logging action and all
  // conditions and events before any step runs.
  TutorialHooksTest() {
    g_hookWorld = &world_;
    hom::HOMTransitionFactory::Instance().Register("hook_flight", &MakeHookFlight, nullptr, true);
    hom::HOMActionRegistry::Instance().Register("SHOW_DOOR", &MakeHookList, true);
    hom::RegisterTutorialConditions();
    hom::RegisterTutorialEvents();
  }
  ~TutorialHooksTest() override {
    // Member destructors run after this body, so clearing here removes any flight before flyer_,
    // the item it moves, is freed.
    hom::HOMTransitionManager::Clear();
    g_hookWorld = nullptr;
  }

  // The pool's current room.
  hom::HOMRoom* CurrentRoom() { return hom::HOMRoomPool::Instance().Allocate(nullptr); }
  // Fly(true) makes a roomless "flyer" item and starts a hook_flight on it. Fly(false) clears
  // every transition, not just that one.
  void Fly(bool flying) {
    if (!flying) {
      hom::HOMTransitionManager::Clear();
      return;
    }
    flyer_ = Make("flyer", nullptr);
    ASSERT_NE(hom::HOMTransitionManager::Start("hook_flight", flyer_.get(), nullptr, 0), nullptr);
  }

  void Steps(const std::string& body) {
    // For example, Steps("{ Name = 'B', Type = 'wait' },\n") writes "Tutorial = {\n{ Name = 'B',
    // Type = 'wait' },\n}\n", then reloads the data so later lookups see these steps.
    dir_.Write("infos/tutorial.lua", "Tutorial = {\n" + body + "}\n");
    tutorial::TutorialData::Instance().Load();
  }
  bool Test(const std::string& type, const std::string& data,
            tutorial::TutorialEvent* event = nullptr) {
    // The tester takes data before type, the reverse of this helper's order. The event defaults to
    // null, and the inventory condition reads its step from it.
    return tutorial::TutorialConditionTester::Instance().Test(data, type, event, false);
  }

  // Receives the names logged by HookListAction.
  HookWorld world_;
  // Its State() is handed to tutorials, and its stateBusy flag makes their tick wait.
  test_doubles::FakeSceneView view_;
  // Keeps the flying item alive for as long as its transition may use it.
  std::unique_ptr<item_test::TestItem> flyer_;
};

TEST_F(TutorialHooksTest, KeywordAndRoomConditions) {
  // Keywords("k1") then sets k1. A list passes when any of its entries is set, so "x,k1" passes
  // and "x;y", with neither set, fails.
  EXPECT_FALSE(Test("keyword", "k1"));
  Keywords("k1");
  EXPECT_TRUE(Test("keyword", "x,k1"));
  EXPECT_FALSE(Test("keyword", "x;y"));

  // The room has no Info record yet, so neither room condition can pass.
  EXPECT_FALSE(Test("room", "hall"));
  EXPECT_FALSE(Test("roomitem", "key"));
  hom::HOMRoom& room = *CurrentRoom();
  hom::RoomInfo info;
  info.Name = "Hall";
  room.Info = &info;
  // Room names compare regardless of case: "Hall" matches "HALL".
  EXPECT_TRUE(Test("room", "HALL"));
  EXPECT_FALSE(Test("room", "cellar"));

  auto* key = Make("key", &room).release();
  room.Items.AddToItemList(key);
  // roomitem holds when the named item is not there to use. A present, visible key fails, an
  // unknown name passes, and a removed key passes with case ignored.
  EXPECT_FALSE(Test("roomitem", "key"));
  EXPECT_TRUE(Test("roomitem", "nothing_here"));
  key->SetRemoved(true);
  EXPECT_TRUE(Test("roomitem", "KEY"));
  key->SetRemoved(false);
  // A hidden key still fails while the flyer is in the air, and passes once flights are cleared.
  Fly(true);
  key->SetVisibleFlag(false);
  EXPECT_FALSE(Test("roomitem", "key"));
  Fly(false);
  EXPECT_TRUE(Test("roomitem", "key"));
  // Info points at a local record, so it is unset before that record goes out of scope.
  room.Info = nullptr;
}

TEST_F(TutorialHooksTest, InventoryWaitsForFlightsUnlessTheStepPauses) {
  Items("{ Name = 'gem', IsInventory = true }");
  hom::HOMContent::Register(&hom::FrameworkContent());
  Steps("{ Name = 'plain', Type = 'wait' },\n{ Name = 'paused', Type = 'wait', PauseGame = 1 },\n");
  tutorial::Tutorial owner;
  tutorial::TutorialEvent plain(&owner, tutorial::TutorialData::Instance().Find("plain"));
  tutorial::TutorialEvent paused(&owner, tutorial::TutorialData::Instance().Find("paused"));
  // The gem is not held yet; the Add below must succeed before the condition can pass.
  EXPECT_FALSE(Test("inventory", "gem", &plain));
  ASSERT_TRUE(hom::HOMInventory::Current()->Add("gem", true, 1));
  EXPECT_TRUE(Test("inventory", "gem", &plain));
  Fly(true);
  // A running flight makes the plain step wait even with the gem held.
  EXPECT_FALSE(Test("inventory", "gem", &plain));
  // A step with PauseGame set ignores the flight.
  EXPECT_TRUE(Test("inventory", "gem", &paused));
}

TEST_F(TutorialHooksTest, MinigameConditionsAskTheTopMinigame) {
  EXPECT_FALSE(Test("minigame", "mg1"));
  hom::MinigameInfo record;
  record.Name = "MG1";
  record.Type = "HO_Normal";
  HookMinigame game(&record);
  // "minigame" matches the record Name regardless of case, and "minigame_type" matches its Type.
  // Neither condition looks at the other field.
  EXPECT_TRUE(Test("minigame", "mg1"));
  EXPECT_FALSE(Test("minigame", "ho_normal"));
  EXPECT_TRUE(Test("minigame_type", "ho_normal"));
  EXPECT_FALSE(Test("minigame_type", "mg1"));
}

TEST_F(TutorialHooksTest, ActionHandlerRunsInTheCurrentRoom) {
  tutorial::TutorialActionHandler& actions = tutorial::TutorialActionHandler::Instance();
  // No room has been allocated yet, so the action runs nowhere.
  actions.Run("action", "SHOW_DOOR", "", nullptr);
  EXPECT_TRUE(world_.roomActions.empty());
  CurrentRoom();
  // The handler type matches regardless of case, and the list runs in the newly allocated room.
  actions.Run("ACTION", "SHOW_DOOR", "", nullptr);
  EXPECT_EQ(world_.roomActions, std::vector<std::string>{"SHOW_DOOR"});
  // A target the room does not have runs nothing.
  actions.Run("action", "OPEN", "missing", nullptr);
  EXPECT_EQ(world_.roomActions.size(), 1u);
}

TEST_F(TutorialHooksTest, SavedStepFollowsAdvanceAndClearsAtTheEnd) {
  Steps(
      "{ Name = 'A', Type = 'default', Next = 'B' },\n"
      "{ Name = 'B', Type = 'wait', EndConditionType = 'keyword', EndConditionData = 'done' },\n");
  // HOMTutorialSave returns something assignable, and the test seeds it to see when it is
  // overwritten.
  hom::HOMTutorialSave() = "old";
  Keywords("");
  {
    HOMTutorial tut(nullptr);
    EXPECT_EQ(hom::CurrentTutorial(), &tut);
    // An empty name starts at A, and the save keeps "old" until a step is advanced to.
    tut.Start("");
    EXPECT_EQ(hom::HOMTutorialSave(), "old");
    tut.Tick(0.1f);
    // The default step A ends on the first tick, and moving to B writes "B".
    EXPECT_EQ(hom::HOMTutorialSave(), "B");
    store_->SetKeywords("done", false, 0, false);
    // The first tick after the keyword is set leaves the tutorial running. The next one stops it,
    // since B has no Next, and stopping empties the save.
    tut.Tick(0.1f);
    EXPECT_FALSE(tut.IsStopped());
    tut.Tick(0.1f);
    EXPECT_TRUE(tut.IsStopped());
    EXPECT_EQ(hom::HOMTutorialSave(), "");
    // A stopped tutorial changes nothing any more.
    hom::HOMTutorialSave() = "kept";
    tut.QueueStep("A");
    tut.Advance();
    EXPECT_EQ(hom::HOMTutorialSave(), "kept");
  }
  // Destroying the tutorial unregisters it as the current one.
  EXPECT_EQ(hom::CurrentTutorial(), nullptr);
}

TEST_F(TutorialHooksTest, TickWaitsWhileTheGameIsBusy) {
  Steps("{ Name = 'A', Type = 'default', Next = 'B' },\n{ Name = 'B', Type = 'wait' },\n");
  HOMTutorial tut(view_.State());
  tut.Start("A");
  // A busy state holds step A, and so does a running flight below. Only when neither holds does A
  // advance to B.
  view_.stateBusy = true;
  tut.Tick(0.1f);
  EXPECT_EQ(tut.GetEvent()->info->Name, "A");
  view_.stateBusy = false;
  Fly(true);
  tut.Tick(0.1f);
  EXPECT_EQ(tut.GetEvent()->info->Name, "A");
  Fly(false);
  tut.Tick(0.1f);
  EXPECT_EQ(tut.GetEvent()->info->Name, "B");
}

TEST_F(TutorialHooksTest, QueriesBelowTheStoryLayerAskTheCurrentTutorial) {
  hom::HOMContent::Register(&hom::FrameworkContent());
  Steps(
      "{ Name = 'only', Type = 'wait', WhiteList = 'key', BlockNavigation = true,"
      "  PauseGame = true },\n");
  // With no tutorial running, every click is allowed and navigation is free.
  EXPECT_TRUE(hom::TutorialAllowsClick("door"));
  EXPECT_FALSE(hom::TutorialBlocksNavigation());
  auto tut = std::make_unique<HOMTutorial>(nullptr);
  tut->Start("only");
  // While 'only' runs, only the white-listed "key" may be clicked, and navigation and play are
  // blocked.
  EXPECT_FALSE(hom::TutorialAllowsClick("door"));
  EXPECT_TRUE(hom::TutorialAllowsClick("key"));
  EXPECT_TRUE(hom::TutorialBlocksNavigation());
  EXPECT_TRUE(hom::TutorialPausesGame());
  tut.reset();
  // Destroying the tutorial restores the defaults.
  EXPECT_TRUE(hom::TutorialAllowsClick("door"));
  EXPECT_FALSE(hom::TutorialPausesGame());
}

// A game's tutorial that makes a pointer: it records where the hints place it.
class PlacedPointer : public hom::HOMTutorialPointer {
 public:
  // Records the size asked for and returns 2. The hint passes that 2 on as the scale to PlaceAt,
  // as checked at 639.
  float FitSize(Vec2& size, bool) override {
    fitted = size;
    return 2.0f;
  }
  // Counts each placement so the tests can see when a hint moved the pointer.
  void PlaceAt(const Vec2& point, float scale) override {
    placed = point;
    placedScale = scale;
    ++places;
  }
  void Update(float dt) override { updated += dt; }
  Vec2 fitted{0.0f, 0.0f};
  Vec2 placed{0.0f, 0.0f};
  float placedScale = 0.0f;
  float updated = 0.0f;
  int places = 0;
};
class PointingTutorial : public HOMTutorial {
 public:
  using HOMTutorial::HOMTutorial;
  // Starting this tutorial keeps the pointer it creates.
  hom::HOMTutorialPointer* CreatePointer() override { return new PlacedPointer(); }
};

// The framework's own tutorial keeps no pointer, so its hints move nothing. A tutorial that
// makes one keeps it from its start to its end; the hints below the story layer move it over
// their item or widget, and it runs on while the steps wait.
TEST_F(TutorialHooksTest, TheTutorialHintsMoveThePointerOfTheRunningTutorial) {
  // Connects the hint functions below the story layer to the running tutorial.
  hom::InstallStoryHooks();
  Steps("{ Name = 'only', Type = 'wait' },\n");
  auto item = Make("key", nullptr, 100, 200, 64, 32);
  ui::UIWidget widget(nullptr, "slot");
  widget.position = Vec2(0.5f, 0.75f);
  widget.size = Vec2(0.1f, 0.2f);

  EXPECT_EQ(hom::GetRunningTutorialPointer(), nullptr);
  hom::PointRunningTutorialAtItem(item.get());  // no tutorial: nothing, and no complaint
  {
    auto plain = std::make_unique<HOMTutorial>(nullptr);
    plain->Start("only");
    // A tutorial that creates no pointer exposes none, so the hint above changed nothing.
    EXPECT_EQ(plain->pointer, nullptr);
    EXPECT_EQ(hom::GetRunningTutorialPointer(), nullptr);
    hom::PointRunningTutorialAtItem(item.get());
  }

  auto tut = std::make_unique<PointingTutorial>(view_.State());
  tut->Start("only");
  auto* pointer = dynamic_cast<PlacedPointer*>(tut->pointer.get());
  ASSERT_NE(pointer, nullptr);
  EXPECT_EQ(hom::GetRunningTutorialPointer(), pointer);
  // Starting makes the pointer but places it nowhere.
  EXPECT_EQ(pointer->places, 0);

  hom::PointRunningTutorialAtItem(item.get());
  // The offsets are half the item in screen fractions: 32 / 1024 = 0.03125 across and 16 / 768 ≈
  // 0.0208 down.
  EXPECT_EQ(pointer->places, 1);
  // At the centre of the 64 x 32 item, of the 1024 x 768 screen.
  EXPECT_NEAR(pointer->placed.x, item->GetPosition(true).x + 32.0f / 1024.0f, 1e-5f);
  EXPECT_NEAR(pointer->placed.y, item->GetPosition(true).y + 16.0f / 768.0f, 1e-5f);
  EXPECT_NEAR(pointer->fitted.x, item->GetSize().x, 1e-5f);
  EXPECT_FLOAT_EQ(pointer->placedScale, 2.0f);

  hom::PointRunningTutorialAtWidget(&widget);
  EXPECT_EQ(pointer->places, 2);
  // Centre: 0.5 + 0.1 / 2 = 0.55 across and 0.75 + 0.2 / 2 = 0.85 down.
  EXPECT_NEAR(pointer->placed.x, 0.55f, 1e-5f);  // the widget's centre
  EXPECT_NEAR(pointer->placed.y, 0.85f, 1e-5f);

  view_.stateBusy = true;
  // The step waits on the busy state, yet the pointer still gets the whole 0.1 s.
  tut->Tick(0.1f);
  EXPECT_FLOAT_EQ(pointer->updated, 0.1f);

  tut.reset();
  // Destroying the tutorial drops its pointer from the hints.
  EXPECT_EQ(hom::GetRunningTutorialPointer(), nullptr);
}

TEST_F(TutorialHooksTest, MessageStepEndsOnceItsOverlayHasClosed) {
  Steps(
      "{ Name = 'hello', Type = 'message', Message = 'Hi', Next = 'B' },\n"
      "{ Name = 'B', Type = 'wait' },\n");
  hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
  HOMTutorial tut(nullptr);
  tut.Start("hello");
  tut.Tick(0.1f);
  // The first tick only triggers the step; the overlay opens on the popup manager's update.
  ASSERT_TRUE(tut.GetEvent()->triggered);
  popups.Update(0.1f);
  hom::HOMOverlay* shown = popups.FindOverlay("hello", hom::HOMOverlay::kTutorial, nullptr);
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->opened);
  // The step stays while its overlay is open.
  for (int i = 0; i < 3; ++i) tut.Tick(0.1f);
  EXPECT_EQ(tut.GetEvent()->info->Name, "hello");
  // A click closes a message whose step names nothing that may be clicked.
  shown->OnMouseUp(Vec2(0.5f, 0.5f), false);
  EXPECT_TRUE(shown->done);
  // Two popup updates pass after the click before the tick moves on to B.
  popups.Update(0.1f);
  popups.Update(0.1f);
  tut.Tick(0.1f);
  EXPECT_EQ(tut.GetEvent()->info->Name, "B");
}

TEST_F(TutorialHooksTest, MessageOverEndsOnItsPanelAndHidesIt) {
  ui::UIManager& ui = ui::UIManager::Instance();
  // The step works on the "tutorial_over" panel, which must hold a main_panel child.
  ui::UIWidget* panel = ui.CreatePanel("tutorial_over");
  ASSERT_TRUE(panel->AddChild(new ui::UIWidget(panel, "main_panel")));
  Steps(
      "{ Name = 'over', Type = 'message_over', Message = 'Hi', Next = 'B' },\n"
      "{ Name = 'B', Type = 'wait' },\n");
  hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
  HOMTutorial tut(nullptr);
  tut.Start("over");
  tut.Tick(0.1f);
  popups.Update(0.1f);
  hom::HOMOverlay* shown = popups.FindOverlay("over", hom::HOMOverlay::kTutorial, nullptr);
  ASSERT_NE(shown, nullptr);
  ui::UIWidget* found = panel->FindByName("main_panel");
  ASSERT_NE(found, nullptr);
  // The step stays while its overlay is shown.
  for (int i = 0; i < 3; ++i) tut.Tick(0.1f);
  EXPECT_EQ(tut.GetEvent()->info->Name, "over");
  // Opening hooks a left-release handler on main_panel, and calling it stands in for the click.
  ASSERT_TRUE(found->delegates[ui::kEventLmbRelease]);
  found->delegates[ui::kEventLmbRelease](ui::kEventLmbRelease, found);
  tut.Tick(0.1f);
  EXPECT_EQ(tut.GetEvent()->info->Name, "B");
  EXPECT_FALSE(panel->Visible);
  EXPECT_TRUE(shown->done);
  // Ending the step hides the panel, marks the overlay done and unhooks the handler.
  EXPECT_FALSE(found->delegates[ui::kEventLmbRelease]);
}

TEST_F(TutorialHooksTest, DialogWithoutRoomShowsNothingAndEnds) {
  Steps(
      "{ Name = 'talk', Type = 'dialog', Message = 'intro_dialog', Next = 'B' },\n"
      "{ Name = 'B', Type = 'wait' },\n");
  HOMTutorial tut(nullptr);
  tut.Start("talk");
  tut.Tick(0.1f);
  // With no state the dialog shows nothing: the step stays for one tick and moves to B on the
  // next.
  EXPECT_EQ(tut.GetEvent()->info->Name, "talk");
  tut.Tick(0.1f);
  EXPECT_EQ(tut.GetEvent()->info->Name, "B");
}

TEST(TutorialSaveBlockTest, NamesAreCutAtACharacterAndReadUpToTheField) {
  struct Case {
    std::string name;
    std::string expected;
  };
  const std::string long249(249, 'a');
  // "é" is two bytes: at bytes 248-249 it would be split, so it goes.
  const std::string split = std::string(248, 'b') + "\xC3\xA9" + "cc";
  // Cases: 249 bytes round-trip whole, extra bytes past 249 are cut, the split character is
  // dropped, and an empty name round-trips.
  for (const Case& c : {Case{long249, long249}, Case{long249 + "zz", long249},
                        Case{split, std::string(248, 'b')}, Case{"", ""}}) {
    util::MemoryFile out;
    out.Open("", util::FILE_WRITE | util::FILE_BINARY);
    ASSERT_TRUE(hom::WriteTutorialData(c.name, out));
    std::string bytes = ToBytes(out);
    // Every name gives a block of the same fixed size.
    ASSERT_EQ(bytes.size(), hom::kTutorialSaveBlockBytes);
    vfs::FileData in;
    FileOver(in, bytes);
    std::string step = "before";
    // step starts as "before", so even an empty name shows that the read replaced it.
    ASSERT_TRUE(hom::ReadTutorialData(step, in));
    EXPECT_EQ(step, c.expected);
  }
}

TEST(TutorialSaveBlockTest, DamagedBlocks) {
  util::MemoryFile out;
  out.Open("", util::FILE_WRITE | util::FILE_BINARY);
  ASSERT_TRUE(hom::WriteTutorialData("step", out));
  const std::string good = ToBytes(out);
  std::string step;
  {
    // A field without a zero ends after 250 bytes.
    std::string bytes = good;
    // Bytes 4 through 253 hold the name, so filling all 250 leaves no zero.
    for (size_t i = 4; i < 254; ++i) bytes[i] = 'x';
    vfs::FileData in;
    FileOver(in, bytes);
    ASSERT_TRUE(hom::ReadTutorialData(step, in));
    EXPECT_EQ(step, std::string(250, 'x'));
  }
  {
    // A wrong end word fails, but the name read stays.
    std::string bytes = good;
    // Flips one bit in the block's last byte, which belongs to the end word.
    bytes[255] ^= 1;
    vfs::FileData in;
    FileOver(in, bytes);
    step.clear();
    EXPECT_FALSE(hom::ReadTutorialData(step, in));
    EXPECT_EQ(step, "step");
  }
  {
    // Three bytes cannot hold the block: the read fails, takes the rest of the input and leaves
    // step as it was.
    std::string bytes = good.substr(0, 3);
    vfs::FileData in;
    FileOver(in, bytes);
    step = "kept";
    EXPECT_FALSE(hom::ReadTutorialData(step, in));
    EXPECT_EQ(in.position, in.size);
    EXPECT_EQ(step, "kept");
  }
  {
    // A block cut inside the name field also fails, and the name is not assigned, so step keeps
    // "kept".
    std::string bytes = good.substr(0, 100);
    vfs::FileData in;
    FileOver(in, bytes);
    EXPECT_FALSE(hom::ReadTutorialData(step, in));
    EXPECT_EQ(step, "kept");
  }
}

}  // namespace
