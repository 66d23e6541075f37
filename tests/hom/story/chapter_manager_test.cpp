// Story chapters: starting, the corrections with and without warnings, the actions, the room
// change, the tutorial's navigation block, the chapter popup's timing and release, and the
// action START_CHAPTER.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "doubles/fake_scene_view.h"
#include "hom/room/hom_action.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/data/hom_data_recipes.h"
#include "hom/room/hom_inventory_items.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "hom/room/item_fixture.h"
#include "hom/state/hom_framework_content.h"
#include "hom/story/hom_chapter_actions.h"
#include "hom/story/hom_chapters.h"
#include "hom/story/hom_tutorial.h"
#include "support/temp_dir.h"
#include "ui/ui_manager.h"

namespace {

using hom::GetChapterManager;
using hom::HOMChapterManager;
using hom::HOMChapterPopup;

// Filled by the callbacks and the OPEN_DOOR action below. roomActions takes the list name of every
// OPEN_DOOR run, and the three counters count PopupShown, DisplayEnded and PopupFinished events.
struct ChapterWorld {
  std::vector<std::string> roomActions;
  int shown = 0;
  int ended = 0;
  int finished = 0;
};
// The free callbacks and the action get no fixture pointer, so they reach world_ through this
// global. It is valid only between the fixture's constructor and destructor.
ChapterWorld* g_chapterWorld = nullptr;

// The list OPEN_DOOR, run by a room, records itself.
class ChapterListAction : public hom::HOMAction {
 public:
  using hom::HOMAction::HOMAction;
  // Records the list name and sets done_, so the action counts as finished after one run.
  void Execute() override {
    g_chapterWorld->roomActions.push_back(GetListName());
    done_ = true;
  }
};
// Registered as the creator for OPEN_DOOR, so every OPEN_DOOR run by a chapter builds a
// ChapterListAction.
std::unique_ptr<hom::HOMAction> MakeChapterList(hom::HOMItem* item, hom::ActionInfo* record,
                                                hom::HOMRoom* room) {
  return std::make_unique<ChapterListAction>(item, record, room);
}
// The three callbacks ignore the popup and the user pointer and only count, so tests can check how
// often each event fired.
void ChapterShown(HOMChapterPopup*, void*) {
  ++g_chapterWorld->shown;
}
void ChapterEnded(HOMChapterPopup*, void*) {
  ++g_chapterWorld->ended;
}
void ChapterFinished(HOMChapterPopup*, void*) {
  ++g_chapterWorld->finished;
}

class ChapterTest : public item_test::ItemTest {
 protected:
  // Sets the global before anything can fire a callback. Chapter 'here' names room HALL while the
  // view's room is "Hall", and the tests expect these to match. 'away' needs a room change, and
  // 'film' queues a cutscene.
  ChapterTest() {
    g_chapterWorld = &world_;
    hom::HOMActionRegistry::Instance().Register("OPEN_DOOR", &MakeChapterList, true);
    room_.Name = "Hall";
    view_.stateRoom = &room_;
    HOMChapterManager& manager = GetChapterManager();
    manager.PopupShown.Register(this, &ChapterShown, nullptr);
    manager.DisplayEnded.Register(this, &ChapterEnded, nullptr);
    manager.PopupFinished.Register(this, &ChapterFinished, nullptr);
    dir_.Write("infos/chapters.lua",
               "Chapters = {\n"
               "  { Name = 'one', Desc = 'First', Image = 'pic', GainItems = 'gem[3],coin[0]',\n"
               "    UsedItems = 'key', Keywords = 'k[3],fresh', Actions = 'OPEN_DOOR' },\n"
               "  { Name = 'away', Room = 'cellar' },\n"
               "  { Name = 'here', Room = 'HALL' },\n"
               "  { Name = 'film', Cutscene = 'intro_story' },\n"
               "}\n");
    // Must run after the file is written, since it reads infos/chapters.lua from the test
    // directory.
    hom::ChapterData::Instance().Load();
  }
  ~ChapterTest() override {
    // Destroyed first so the manager's event registrations, which point at this fixture, go before
    // the fixture does.
    hom::DestroyChapterManager();
    // The story overlays hold the room and give its music back as they go: before the room.
    hom::HOMPopupManager::ResetInstance();
    // Cleared last, so any callback fired by the teardown above still finds world_.
    g_chapterWorld = nullptr;
  }

  // The queued chapter popup, opened by one popup-manager frame.
  HOMChapterPopup* OpenPopup() {
    // A chapter popup is only queued by StartChapter. One popup-manager frame opens it, and only
    // then can FindOverlay return it by its type.
    hom::HOMPopupManager& popups = hom::HOMPopupManager::Instance();
    popups.Update(0.001f);
    return static_cast<HOMChapterPopup*>(
        popups.FindOverlay("", HOMChapterManager::kChapterOverlayType, nullptr));
  }
  // Builds the panel named "chapter" with the three child names the popup looks for. The popup
  // test checks popup->chapterPanel against it, so the panel must exist before the popup opens.
  ui::UIWidget* ChapterPanel() {
    ui::UIWidget* panel = ui::UIManager::Instance().CreatePanel("chapter");
    for (const char* name : {"title_text", "desc_text", "image"}) {
      panel->AddChild(new ui::UIWidget(panel, name));
    }
    return panel;
  }

  // Declared before room_, so room_ is destroyed first, after the destructor body has already
  // reset the popup manager.
  ChapterWorld world_;
  test_doubles::FakeSceneView view_;
  hom::HOMRoom room_;
};

// Only one chapter can be current. An unknown name fails and logs, a second start is refused while
// 'here' runs, and Reset frees the slot again.
TEST_F(ChapterTest, OneChapterAtATime) {
  testing_support::DebugCapture log;
  HOMChapterManager& manager = GetChapterManager();
  EXPECT_FALSE(manager.StartChapter("nosuch", false));
  EXPECT_NE(log.text().find("Could not find data for chapter 'nosuch' !!"), std::string::npos);
  ASSERT_TRUE(manager.StartChapter("here", false));
  EXPECT_FALSE(manager.StartChapter("away", false));
  EXPECT_NE(log.text().find("Already started chapter 'here', cannot start another chapter 'away'"),
            std::string::npos);
  manager.Reset();
  EXPECT_TRUE(manager.StartChapter("away", false));
}

// Runs the same start twice, with and without warnings. In each run gem goes from 1 to 3, coin is
// added with quantity 1 although the record says coin[0], key is used up, and k goes from 1 to 3.
// The corrections happen in both runs, but the messages appear only when warn is true.
TEST_F(ChapterTest, CorrectionsBringItemsAndKeywordsInLine) {
  Items(
      "{ Name = 'gem', IsInventory = true, MaxQuantity = 9 },"
      "{ Name = 'coin', IsInventory = true }, { Name = 'key', IsInventory = true }");
  hom::HOMContent::Register(&hom::FrameworkContent());
  hom::HOMGameRMS& store = Keywords("k");
  for (bool warn : {true, false}) {
    hom::HOMInventory* inventory = hom::HOMInventory::Current();
    inventory->Clear(false);
    ASSERT_TRUE(inventory->Add("gem", true, 1));
    ASSERT_TRUE(inventory->Add("key", true, 1));
    store.SetKeywords("k[1]", false, 0, false);
    testing_support::DebugCapture log;
    // Without Reset the second loop's start would be refused, because 'one' would still be
    // current.
    GetChapterManager().Reset();
    ASSERT_TRUE(GetChapterManager().StartChapter("one", warn));
    EXPECT_EQ(inventory->Find("gem")->quantity, 3);
    ASSERT_NE(inventory->Find("coin"), nullptr);
    EXPECT_EQ(inventory->Find("coin")->quantity, 1);
    EXPECT_FALSE(inventory->HasItem("key", true, false));
    EXPECT_EQ(store.GetKeywordValue("k"), 3);
    EXPECT_EQ(store.GetKeywordValue("fresh"), 1);
    const bool logged =
        log.text().find("Reached chapter 'one' without enough of items 'gem'") !=
            std::string::npos &&
        log.text().find("item 'key' should have been completely used up!!") != std::string::npos &&
        log.text().find("without having keyword 'k' being set!!") != std::string::npos;
    EXPECT_EQ(logged, warn);
    EXPECT_EQ(log.text().find("Warning!!") != std::string::npos, warn);
  }
  // Two entries: chapter 'one' runs OPEN_DOOR once per start, and the loop starts it twice.
  EXPECT_EQ(world_.roomActions, (std::vector<std::string>{"OPEN_DOOR", "OPEN_DOOR"}));
}

// Chapter actions need a scene and a room in it. Each missing piece gets its own log line, and no
// action runs. 'here' has no actions, so starting it logs nothing about them.
TEST_F(ChapterTest, ActionsNeedAStateAndARoom) {
  testing_support::DebugCapture log;
  view_.hasScene = false;
  ASSERT_TRUE(GetChapterManager().StartChapter("one", false));
  EXPECT_NE(log.text().find("There is no active state to execute chapter actions"),
            std::string::npos);
  GetChapterManager().Reset();
  view_.hasScene = true;
  view_.stateRoom = nullptr;
  ASSERT_TRUE(GetChapterManager().StartChapter("one", false));
  EXPECT_NE(log.text().find("no room loaded in the active state"), std::string::npos);
  EXPECT_TRUE(world_.roomActions.empty());
  log.clear();
  GetChapterManager().Reset();
  ASSERT_TRUE(GetChapterManager().StartChapter("here", false));
  EXPECT_EQ(log.text().find("chapter actions"), std::string::npos);
}

// When the view's room already matches ('here' vs "Hall"), no room change is asked for and the
// popup shows at once. For 'away', one room change "cellar|-1|close" is requested, and the popup
// waits until a room whose name matches case-insensitively is loaded.
TEST_F(ChapterTest, RoomChangeThenPopupOnLoad) {
  HOMChapterManager& manager = GetChapterManager();
  ASSERT_TRUE(manager.StartChapter("here", false));
  EXPECT_TRUE(view_.nextRooms.empty());
  EXPECT_TRUE(manager.popupShown);
  manager.Reset();
  // Both singletons are rebuilt so the pending count checked at the end holds only the popup
  // queued by 'away'.
  hom::HOMPopupManager::ResetInstance();
  hom::DestroyChapterManager();
  HOMChapterManager& fresh = GetChapterManager();
  ASSERT_TRUE(fresh.StartChapter("away", false));
  EXPECT_EQ(view_.nextRooms, std::vector<std::string>{"cellar|-1|close"});
  EXPECT_FALSE(fresh.popupShown);
  // The room pool's own load event reaches the manager.
  hom::HOMRoom other;
  other.Name = "attic";
  // A loaded room with another name does not release the waiting popup.
  hom::HOMRoomPool::Instance().Loaded.Fire(&other);
  EXPECT_FALSE(fresh.popupShown);
  hom::HOMRoom cellar;
  cellar.Name = "Cellar";
  hom::HOMRoomPool::Instance().Loaded.Fire(&cellar);
  EXPECT_TRUE(fresh.popupShown);
  EXPECT_EQ(hom::HOMPopupManager::Instance().GetPending().size(), 1u);
}

// While a tutorial step blocks navigation, a chapter that needs a room change still returns true,
// but it is dropped: it logs, becomes no current chapter and asks for no room. A chapter needing
// no room change still starts afterwards.
TEST_F(ChapterTest, NavigationBlockDropsTheChapter) {
  dir_.Write("infos/tutorial.lua",
             "Tutorial = { { Name = 'lock', Type = 'wait', "
             "BlockNavigation = true } }");
  tutorial::TutorialData::Instance().Load();
  hom::HOMTutorial tut(nullptr);
  tut.Start("lock");
  testing_support::DebugCapture log;
  EXPECT_TRUE(GetChapterManager().StartChapter("away", false));
  EXPECT_NE(log.text().find("Cutscene unable to continue because tutorial blocks navigation!!"),
            std::string::npos);
  EXPECT_EQ(GetChapterManager().GetCurrentChapter(), nullptr);
  EXPECT_TRUE(view_.nextRooms.empty());
  EXPECT_TRUE(GetChapterManager().StartChapter("here", false));
}

// Timing trace. The first 0.001 s frame shows the panel, and four 1 s frames bring the text to
// full alpha without ending the display. The next 1.5 s ends it. During the fade, the panel is at
// 0.5 after 0.5 s, so it loses 1 per second, and after 1.1 s it is clamped at 0 while the text is
// still at 0.4. One more second finishes the popup.
TEST_F(ChapterTest, PopupWithoutStoryShowsFadesAndEndsTheChapter) {
  ui::UIWidget* panel = ChapterPanel();
  ASSERT_TRUE(GetChapterManager().StartChapter("here", false));
  HOMChapterPopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->chapterPanel, panel);
  EXPECT_EQ(popup->titleWidget->GetText(), "here");
  EXPECT_FALSE(panel->Visible);
  // No story is coming: the popup shows itself in its first frame.
  popup->UpdateAnims(0.001f);
  EXPECT_TRUE(panel->Visible);
  EXPECT_EQ(world_.shown, 1);
  for (int i = 0; i < 4; ++i) popup->UpdateAnims(1.0f);
  EXPECT_FLOAT_EQ(popup->textAlpha, 1.0f);
  EXPECT_EQ(world_.ended, 0);
  popup->UpdateAnims(1.5f);
  EXPECT_EQ(world_.ended, 1);
  popup->UpdateAnims(0.5f);
  EXPECT_FLOAT_EQ(popup->panelAlpha, 0.5f);
  EXPECT_TRUE(popup->IsFading());
  popup->UpdateAnims(0.6f);
  EXPECT_FLOAT_EQ(popup->panelAlpha, 0.0f);
  EXPECT_NEAR(popup->textAlpha, 0.4f, 1e-5f);
  EXPECT_FALSE(popup->done);
  popup->UpdateAnims(1.0f);
  EXPECT_TRUE(popup->done);
  EXPECT_EQ(world_.finished, 1);
  // Finishing the popup does not end the chapter; that happens only when the popup manager closes
  // it.
  EXPECT_NE(GetChapterManager().GetCurrentChapter(), nullptr);
  // The popup manager closes it: the chapter is over.
  hom::HOMPopupManager::Instance().Update(0.001f);
  EXPECT_EQ(GetChapterManager().GetCurrentChapter(), nullptr);
  EXPECT_TRUE(GetChapterManager().StartChapter("here", false));
}

// A press followed by a release on the panel ends the display once. A second press and release
// during the fade does not fire DisplayEnded again, and Close removes both delegates from the
// panel.
TEST_F(ChapterTest, ReleaseEndsTheDisplayOnce) {
  ui::UIWidget* panel = ChapterPanel();
  ASSERT_TRUE(GetChapterManager().StartChapter("here", false));
  HOMChapterPopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  popup->UpdateAnims(0.1f);
  ASSERT_TRUE(panel->delegates[ui::kEventLmbClick]);
  ASSERT_TRUE(panel->delegates[ui::kEventLmbRelease]);
  panel->delegates[ui::kEventLmbClick](ui::kEventLmbClick, panel);
  panel->delegates[ui::kEventLmbRelease](ui::kEventLmbRelease, panel);
  EXPECT_EQ(world_.ended, 1);
  popup->UpdateAnims(0.1f);
  panel->delegates[ui::kEventLmbClick](ui::kEventLmbClick, panel);
  panel->delegates[ui::kEventLmbRelease](ui::kEventLmbRelease, panel);
  EXPECT_EQ(world_.ended, 1);
  EXPECT_TRUE(popup->IsFading());
  popup->Close("");
  EXPECT_FALSE(panel->delegates[ui::kEventLmbRelease]);
  EXPECT_FALSE(panel->delegates[ui::kEventLmbClick]);
}

// The story under the popup ends on a click's press; on a slow machine its release comes a
// frame later, when the popup already shows. That release is not the player's answer to the
// popup: the texts still fade in fully and stay for the whole display time, at any frame
// time, slow frames (the clock's longest, 0.1 s) and uneven ones alike.
class ChapterFrameTest : public ChapterTest,
                         public ::testing::WithParamInterface<std::vector<float>> {};

// Frames repeat cyclically through i % frames.size(). The loop stops 0.2 s before the display
// time, so every checked frame lies inside it. A lone release must leave the panel fully opaque
// and fire no DisplayEnded.
TEST_P(ChapterFrameTest, AReleaseWithoutItsPressKeepsThePopup) {
  const std::vector<float>& frames = GetParam();
  ui::UIWidget* panel = ChapterPanel();
  ASSERT_TRUE(GetChapterManager().StartChapter("here", false));
  HOMChapterPopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  popup->UpdateAnims(frames[0]);
  ASSERT_TRUE(panel->Visible);
  panel->delegates[ui::kEventLmbRelease](ui::kEventLmbRelease, panel);
  float shown = frames[0];
  // The 0.2 s margin keeps the last frame short of display.duration, even with the longest 0.1 s
  // frame.
  for (size_t i = 1; shown < popup->display.duration - 0.2f; ++i) {
    const float dt = frames[i % frames.size()];
    popup->UpdateAnims(dt);
    shown += dt;
    ASSERT_FLOAT_EQ(popup->panelAlpha, 1.0f) << "after " << shown << " s";
  }
  EXPECT_FLOAT_EQ(popup->textAlpha, 1.0f);
  EXPECT_EQ(world_.ended, 0);
  // The player's own click, pressed and released on the popup, ends it.
  panel->delegates[ui::kEventLmbClick](ui::kEventLmbClick, panel);
  panel->delegates[ui::kEventLmbRelease](ui::kEventLmbRelease, panel);
  EXPECT_EQ(world_.ended, 1);
}

// Slow frames (the clock's longest, 0.1 s), quick ones and uneven ones.
INSTANTIATE_TEST_SUITE_P(FrameTimes, ChapterFrameTest,
                         ::testing::Values(std::vector<float>{0.1f}, std::vector<float>{0.0167f},
                                           std::vector<float>{0.1f, 0.004f, 0.05f}));

// 'film' queues a story, so the popup stays hidden with waitingForStory set. The next manager
// frame opens the story, found as an overlay tied to the popup. That clears the wait, yet the
// panel stays hidden until the story is done, and PopupShown fires only then.
TEST_F(ChapterTest, PopupWaitsHiddenWhileTheStoryPlays) {
  ui::UIWidget* panel = ChapterPanel();
  ASSERT_TRUE(GetChapterManager().StartChapter("film", false));
  HOMChapterPopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(GetChapterManager().IsStoryQueued());
  popup->UpdateAnims(0.1f);
  EXPECT_FALSE(panel->Visible);
  EXPECT_TRUE(popup->waitingForStory);
  hom::HOMPopupManager::Instance().Update(0.001f);
  hom::HOMOverlay* story =
      hom::HOMPopupManager::Instance().FindOverlay("", hom::HOMOverlay::kStory, popup);
  ASSERT_NE(story, nullptr);
  popup->UpdateAnims(0.1f);
  EXPECT_FALSE(popup->waitingForStory);
  EXPECT_FALSE(panel->Visible);
  story->done = true;
  popup->UpdateAnims(0.1f);
  EXPECT_TRUE(panel->Visible);
  EXPECT_EQ(world_.shown, 1);
}

// A popup from before Reset may close after a new chapter has started. Closing it removes the
// popup but must leave the new chapter current.
TEST_F(ChapterTest, ResetLetsAnOldPopupCloseWithoutEndingTheNewChapter) {
  ChapterPanel();
  ASSERT_TRUE(GetChapterManager().StartChapter("here", false));
  HOMChapterPopup* popup = OpenPopup();
  ASSERT_NE(popup, nullptr);
  GetChapterManager().Reset();
  ASSERT_TRUE(GetChapterManager().StartChapter("film", false));
  const hom::ChapterInfo* running = GetChapterManager().GetCurrentChapter();
  ASSERT_NE(running, nullptr);
  popup->done = true;
  hom::HOMPopupManager::Instance().Update(0.001f);
  // Closed and deleted in that frame.
  EXPECT_EQ(hom::HOMPopupManager::Instance().FindOverlay("here", -1, nullptr), nullptr);
  EXPECT_EQ(GetChapterManager().GetCurrentChapter(), running);
}

// The popup's type 5 has no name in TypeName, so dumps print "Unknown", and the popup covers what
// lies below it.
TEST_F(ChapterTest, PopupTypeIsDumpedAsUnknown) {
  HOMChapterPopup popup("one");
  EXPECT_EQ(popup.type, 5);
  EXPECT_STREQ(hom::HOMOverlay::TypeName(popup.type), "Unknown");
  EXPECT_TRUE(popup.CoversBelow());
}

// After RegisterChapterActions, both the lower-case name and the upper-case creator lookup
// succeed. Without Var1 the action logs its Name and starts nothing; with Var1 it starts the
// chapter of that name.
TEST_F(ChapterTest, StartChapterActionWarnsAndNeedsVar1) {
  // The table's own START_CHAPTER slot is empty until the chapters fill it.
  hom::RegisterChapterActions();
  EXPECT_TRUE(hom::HOMActionRegistry::Instance().IsRegistered("start_chapter"));
  EXPECT_NE(hom::HOMActionRegistry::Instance().FindCreator("START_CHAPTER"), nullptr);
  testing_support::DebugCapture log;
  hom::ActionInfo empty;
  empty.Name = "go";
  hom::HOMActionStartChapter refused(nullptr, &empty, &room_);
  refused.Run();
  EXPECT_NE(log.text().find("go Chapter start needs Var1 set!"), std::string::npos);
  EXPECT_EQ(GetChapterManager().GetCurrentChapter(), nullptr);
  hom::ActionInfo named;
  named.Name = "go";
  named.Var1 = "here";
  hom::HOMActionStartChapter start(nullptr, &named, &room_);
  start.Run();
  ASSERT_NE(GetChapterManager().GetCurrentChapter(), nullptr);
  EXPECT_EQ(GetChapterManager().GetCurrentChapter()->Name, "here");
}

}  // namespace
