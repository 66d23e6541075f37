// The navigation, overlay and popup actions: their refusals, the room requests and
// tooltips, dialogs and stories through the popup manager, the fade-story effect text, the
// prompt box and the yes/no box with its answers, late answers included.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gameflow/popup_manager.h"
#include "graphics/fake_graphics.h"
#include "hom/room/hom_actions_navigation.h"
#include "hom/room/hom_dialog.h"
#include "hom/core/hom_popup_manager.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_fx.h"
#include "hom/room/hom_story_overlay.h"
#include "doubles/fake_scene_view.h"
#include "item_fixture.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace navigation_action_test {

using hom::ActionInfo;
using hom::HOMAction;
using testing_support::DebugCapture;
using testing_support::ScopedWorkingFolder;
using testing_support::TempDir;

// The fixture's room and its one item while a test runs.
hom::HOMRoom* kNavRoom = nullptr;
// Both pointers are set in SetUp and cleared in TearDown, so outside a test they are null.
hom::HOMItem* kNavItem = nullptr;

// What the state, the room's tooltip and the list runners were asked, one line each.
std::vector<std::string>* g_navCalls = nullptr;

// Lines are kept only while a test has pointed g_navCalls at its vector, and are dropped
// otherwise.
void NavCall(const std::string& line) {
  if (g_navCalls) g_navCalls->push_back(line);
}

// A room that says which tooltips it was asked to show.
class NavRoom : public hom::HOMRoom {
 public:
  // The text goes into a 160-byte buffer, so longer text is cut off. The seconds are printed with
  // one decimal, giving lines like "tooltip 'HINT_DOOR' 4.0 -1".
  void ShowTooltip(const std::string& text, float seconds, int32_t style) override {
    char line[160];
    std::snprintf(line, sizeof line, "tooltip '%s' %.1f %d", text.c_str(), seconds, style);
    NavCall(line);
  }
};

// The branch lists "leave" and "stay" say whether the room or the item ran them.
class NavListAction : public HOMAction {
 public:
  using HOMAction::HOMAction;
  // Says whether an item or only the room ran it, then finishes at once so the caller never waits
  // on it.
  void Execute() override {
    NavCall((GetItem() ? "item runs " : "room runs ") + GetListName());
    done_ = true;
  }
};
// A creator with the registry's signature that stands in for the branch lists.
std::unique_ptr<HOMAction> MakeNavList(hom::HOMItem* item, ActionInfo* record, hom::HOMRoom* room) {
  return std::make_unique<NavListAction>(item, record, room);
}

class NavigationActionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The yes/no and prompt layouts are copied from the demo data into the temporary folder, which
    // then becomes the working folder so the popups load them by relative path.
    std::filesystem::create_directories(dir_.File("ui"));
    const std::string demo = std::string(VANTOR_TEST_DATA) + "/../../data/ui/";
    dir_.Write("ui/yesno.ui", TempDir::Read(demo + "yesno.ui"));
    dir_.Write("ui/prompt.ui", TempDir::Read(demo + "prompt.ui"));
    folder_ = std::make_unique<ScopedWorkingFolder>(dir_.path());
    hom::RegisterNavigationActions();
    g_navCalls = &calls_;
    // The two branch names are registered to MakeNavList, so a yes/no answer runs a recording stub
    // in place of a real list.
    for (const char* list : {"leave", "stay"})
      hom::HOMActionRegistry::Instance().Register(list, &MakeNavList, true);
    SetScreenMetrics(1024, 768);
    // The item list owns the speaker; it is the one item that tests can pass as the running item.
    auto* speaker = new item_test::TestItem(&room_);
    speaker->Init("speaker", "", 0, 0, 100, 100, 0, "");
    room_.Items.AddToItemList(speaker);
    kNavRoom = &room_;
    kNavItem = speaker;
  }
  void TearDown() override {
    // The actions are destroyed first, while the popup managers and the room they may refer to
    // still exist.
    actions_.clear();
    hom::HOMPopupManager::ResetInstance();
    gameflow::UIPopupManager::Instance().Reset();
    ui::UIManager::Instance().Reset();
    g_navCalls = nullptr;
    room_.Items.Clear();
    kNavRoom = nullptr;
    kNavItem = nullptr;
  }

  // Makes the action of the record through the registry and runs it.
  HOMAction* Run(const std::string& type, const std::string& v1, const std::string& v2 = "",
                 const std::string& v3 = "", hom::HOMRoom* room = kNavRoom,
                 hom::HOMItem* item = nullptr) {
    // The action gets the record's raw pointer, then takes ownership of it through TakeRecord, so
    // the record lives exactly as long as the action.
    auto record = std::make_unique<ActionInfo>();
    record->Name = "rec";
    record->Action = type;
    record->Var1 = v1;
    record->Var2 = v2;
    record->Var3 = v3;
    hom::HOMActionCreator creator = hom::HOMActionRegistry::Instance().FindCreator(type);
    // A missing creator fails the check with the type name and returns null, so the caller's null
    // check catches it.
    EXPECT_NE(creator, nullptr) << type;
    if (!creator) return nullptr;
    std::unique_ptr<HOMAction> action = creator(item, record.get(), room);
    action->TakeRecord(std::move(record));
    // The action runs at once; actions_ keeps it alive so later updates or popup answers can still
    // reach it.
    action->Run();
    actions_.push_back(std::move(action));
    return actions_.back().get();
  }
  hom::HOMPopupManager& Manager() { return hom::HOMPopupManager::Instance(); }
  template <typename T>
  T* PendingOverlay(size_t i) {
    const auto& pending = Manager().GetPending();
    return i < pending.size() ? dynamic_cast<T*>(pending[i].entry.overlay) : nullptr;
  }

  TempDir dir_;
  std::unique_ptr<ScopedWorkingFolder> folder_;
  graphics_test::FakeGraphics gfx_;
  DebugCapture capture_;
  std::vector<std::string> calls_;
  test_doubles::FakeSceneView view_;
  NavRoom room_;
  std::vector<std::unique_ptr<HOMAction>> actions_;
};

TEST_F(NavigationActionTest, RefusalsLogTheirLineAndEndAtOnce) {
  struct Case {
    const char* type;
    const char* var1;
    bool room;
    const char* line;
  };
  // Each row leaves out Var1 or the room. START_YESNO reports the same line as START_PROMPT, and a
  // row whose room flag is false runs with a null room.
  const Case cases[] = {
      {"GO_ROOM", "hall", false, "No valid room passed to Go_room hall"},
      {"START_DIALOG", "", true, "rec Start dialog need at least Var1 to be set!"},
      {"START_DIALOG_HIDE", "", true, "rec Start dialog need at least Var1 to be set!"},
      {"START_STORY", "", true, "rec Start story needs at least Var1 to be set!"},
      {"START_STORY_FADE", "", true, "rec Start story needs at least Var1 to be set!"},
      {"START_STORY_FADE", "intro", false, "rec Start story needs a valid room!"},
      {"START_PROMPT", "", true, "rec Start Prompt requires at least Var1 set!!"},
      {"START_YESNO", "", true, "rec Start Prompt requires at least Var1 set!!"},
      {"START_GENPOPUP", "", true, "rec start gen popup requires at least VAR1 set!!"},
      {"SET_TOOLTIP", "hello", false, "rec Set tooltip needs a valid room!"},
      {"SET_TOOLTIP", "", true, "rec Set tooltip need at least Var1 set!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " '" + c.var1 + "'");
    capture_.clear();
    HOMAction* action = Run(c.type, c.var1, "", "", c.room ? kNavRoom : nullptr);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(action->IsDone());
    EXPECT_NE(capture_.text().find(c.line), std::string::npos) << capture_.text();
  }
  // No refusal reached the room, the scene view or the popup manager.
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(view_.requestedRooms.empty());
  EXPECT_TRUE(Manager().GetPending().empty());
}

TEST_F(NavigationActionTest, RoomRequestsAndTooltips) {
  struct Case {
    const char* type;
    const char* v1;
    const char* v2;
    const char* v3;
    const char* call;  // empty: none
    const char* requested;  // the room the state was asked for; empty: none
  };
  // GO_ROOM with an empty name requests no room. SET_TOOLTIP defaults to 4.0 s with style -1, and
  // Var2 "2.5" is expected to come out as 2.0 s with Var3 as the style. CLEAR_TOOLTIP shows empty
  // text for 0 s with style 100.
  const Case cases[] = {
      {"GO_ROOM", "hall", "", "", "", "hall"},
      {"GO_ROOM", "", "", "", "", ""},
      {"SET_TOOLTIP", "HINT_DOOR", "", "", "tooltip 'HINT_DOOR' 4.0 -1", ""},
      {"SET_TOOLTIP", "HINT_DOOR", "2.5", "6", "tooltip 'HINT_DOOR' 2.0 6", ""},
      {"CLEAR_TOOLTIP", "", "", "", "tooltip '' 0.0 100", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.v1 + " " + c.v2);
    calls_.clear();
    view_.requestedRooms.clear();
    EXPECT_TRUE(Run(c.type, c.v1, c.v2, c.v3)->IsDone());
    // An empty string in the case means no call is expected.
    const std::vector<std::string> expected =
        *c.call ? std::vector<std::string>{c.call} : std::vector<std::string>{};
    EXPECT_EQ(calls_, expected);
    const std::vector<std::string> requested =
        *c.requested ? std::vector<std::string>{c.requested} : std::vector<std::string>{};
    EXPECT_EQ(view_.requestedRooms, requested);
  }
  calls_.clear();
  // With no room, clearing the tooltip is still accepted but records nothing.
  Run("CLEAR_TOOLTIP", "", "", "", nullptr);
  EXPECT_TRUE(calls_.empty());
  // Without a current state the request goes nowhere.
  view_.hasScene = false;
  view_.requestedRooms.clear();
  EXPECT_TRUE(Run("GO_ROOM", "hall")->IsDone());
  EXPECT_TRUE(view_.requestedRooms.empty());
}

TEST_F(NavigationActionTest, DialogsOpenOnceAndCloseByName) {
  // The dialog is opened with the speaker as its item and after_talk as the list to run when it
  // closes.
  Run("START_DIALOG_HIDE", "talk", "after_talk", "", kNavRoom, kNavItem);
  // The second one in the same frame finds the first already listed.
  capture_.clear();
  Run("START_DIALOG", "talk");
  EXPECT_NE(capture_.text().find("rec Adding the same dialog twice."), std::string::npos);
  ASSERT_EQ(Manager().GetPending().size(), 1u);
  auto* dialog = PendingOverlay<hom::HOMDialog>(0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->name, "talk");
  EXPECT_EQ(dialog->closeActions, "after_talk");
  EXPECT_EQ(dialog->item, kNavItem);
  // A dialog's pending entry is modal.
  EXPECT_TRUE(Manager().GetPending()[0].modal);
  // After the update the dialog has left the pending list, yet starting it again is still refused
  // as a duplicate and adds nothing.
  Manager().Update(0.01f);
  capture_.clear();
  Run("START_DIALOG", "talk");
  EXPECT_NE(capture_.text().find("twice"), std::string::npos);
  EXPECT_EQ(Manager().GetPending().size(), 0u);

  // END_DIALOG closes only the dialog whose name matches Var1.
  Run("END_DIALOG", "someone_else");
  EXPECT_FALSE(dialog->closed);
  Run("END_DIALOG", "talk");
  EXPECT_TRUE(dialog->closed);
}

TEST_F(NavigationActionTest, StoryOverlayAndFadeStoryEffect) {
  // Var3 is split at the semicolon, with the spaces trimmed, into the opening and the closing
  // transition.
  Run("START_STORY", "Intro[video]", "after_story", "fade_in ; fade_out");
  auto* story = PendingOverlay<hom::HOMStoryOverlay>(0);
  ASSERT_NE(story, nullptr);
  EXPECT_EQ(story->room, kNavRoom);
  EXPECT_EQ(story->specification, "Intro[video]");
  EXPECT_EQ(story->endActions, "after_story");
  EXPECT_EQ(story->openTransition, "fade_in");
  EXPECT_EQ(story->closeTransition, "fade_out");
  // Starting the story also clears the tooltip, showing empty text for 0.1 s with style 9999.
  EXPECT_EQ(calls_, std::vector<std::string>{"tooltip '' 0.1 9999"});

  // The fade story starts the room's fade effect with the scene and the action list.
  calls_.clear();
  struct Fade {
    const char* scene;
    const char* actions;
  };
  // Each fade starts the room effect named fadestory with Var1 as its scene and Var2 as its action
  // list. The effect is stopped after each pass so the next one starts fresh.
  for (const Fade& f : {Fade{"intro", ""}, Fade{"X", "Y"}}) {
    SCOPED_TRACE(f.scene);
    Run("START_STORY_FADE", f.scene, f.actions);
    auto* fade = dynamic_cast<hom::HOMRoomFxFadeStory*>(room_.FindRoomEffect("fadestory", nullptr));
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->Scene, f.scene);
    EXPECT_EQ(fade->Action, f.actions);
    room_.StopRoomEffect("fadestory", false);
  }
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(capture_.text().find("Failed to start cutscene"), std::string::npos);
  // A room without the effect kind refuses it.
  hom::HOMRoomFxFactory::Instance().Clear();
  Run("START_STORY_FADE", "intro");
  EXPECT_NE(capture_.text().find("rec Failed to start cutscene 'intro' with fade effect!!"),
            std::string::npos);
  EXPECT_EQ(Manager().GetPending().size(), 1u);  // the effect opens no overlay
}

TEST_F(NavigationActionTest, PromptSplitsHeadAndName) {
  struct Case {
    const char* var1;
    const char* message;
    const char* name;
  };
  // Text in brackets becomes the name and the text before it the message; with no brackets the
  // name is empty.
  for (const Case& c : {Case{"Well done[Ada]", "Well done", "Ada"}, Case{"Hello", "Hello", ""}}) {
    SCOPED_TRACE(c.var1);
    EXPECT_TRUE(Run("START_PROMPT", c.var1)->IsDone());
    gameflow::UIPopup* prompt = gameflow::UIPopupManager::Instance().GetPopup("Prompt", false);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->FindWidget("messagebox")->GetText(), c.message);
    EXPECT_EQ(prompt->FindWidget("namebox")->GetText(), c.name);
  }
}

TEST_F(NavigationActionTest, YesNoRunsTheChosenBranchAndEnds) {
  struct Case {
    bool yes;
    hom::HOMItem* item;
    const char* v3;
    std::vector<std::string> calls;
  };
  // Yes runs the Var2 list, run by the item when one is given. No runs the Var3 list, and a No
  // with an empty Var3 runs nothing.
  const Case cases[] = {
      {true, nullptr, "stay", {"room runs leave"}},
      {true, kNavItem, "stay", {"item runs leave"}},
      {false, nullptr, "stay", {"room runs stay"}},
      {false, nullptr, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.yes ? "yes " : "no ") + c.v3);
    calls_.clear();
    // START_YESNO makes an HOMActionStartYesNo, so the cast exposes its box state.
    auto* action = static_cast<hom::HOMActionStartYesNo*>(
        Run("START_YESNO", "Leave?", "leave", c.v3, kNavRoom, c.item));
    // The action waits for an answer, keeping the box up and itself not done.
    EXPECT_FALSE(action->IsDone());
    EXPECT_TRUE(action->IsBoxShown());
    gameflow::UIPopup* box = gameflow::UIPopupManager::Instance().GetPopup("YesNo", false);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->FindWidget("YesNoText")->GetText(), "Leave?");
    // A left-button release on a button widget is the answer, ending the action and hiding the
    // box.
    box->FindWidget(c.yes ? "YesWidget" : "NoWidget")->FireEvent(ui::kEventLmbRelease);
    EXPECT_TRUE(action->IsDone());
    EXPECT_FALSE(action->IsBoxShown());
    EXPECT_EQ(calls_, c.calls);
  }
}

TEST_F(NavigationActionTest, YesNoAnswerAfterTheActionEndedRunsNothing) {
  auto* action =
      static_cast<hom::HOMActionStartYesNo*>(Run("START_YESNO", "Leave?", "leave", "stay"));
  gameflow::UIPopup* box = gameflow::UIPopupManager::Instance().GetPopup("YesNo", false);
  ASSERT_NE(box, nullptr);
  ui::UIWidget* yes = box->FindWidget("YesWidget");
  // One popup tick is what makes the box visible.
  gameflow::UIPopupManager::Instance().Tick(0.01f);
  ASSERT_TRUE(box->IsVisible());
  // Its timer runs out (4 s of room updates): an answer before the list finishes it comes too
  // late, and Finish hides the box still shown.
  action->Update(4.1f);
  ASSERT_TRUE(action->IsDone());
  // The action has already ended, so a click on its box runs no branch.
  yes->FireEvent(ui::kEventLmbRelease);
  EXPECT_TRUE(calls_.empty());
  // After the reset a fresh box is fetched and shown by hand, so Finish has a visible box to hide.
  gameflow::UIPopupManager::Instance().Reset();
  box = gameflow::UIPopupManager::Instance().GetPopup("YesNo", false);
  ASSERT_NE(box, nullptr);
  box->Show(gameflow::PopupDoneCallback(), true);
  ASSERT_TRUE(box->IsVisible());
  // Finish on the ended action queues the hide of "yesno" and clears the current asker.
  action->Finish();
  EXPECT_FALSE(action->IsBoxShown());
  EXPECT_EQ(hom::HOMActionStartYesNo::CurrentAsker(), nullptr);
  bool hiding = false;
  for (const auto& d : gameflow::UIPopupManager::Instance().GetPendingHides())
    hiding = hiding || d.name == "yesno";
  EXPECT_TRUE(hiding);
  // The widget is looked up again because the reset replaced the box it belonged to.
  yes = box->FindWidget("YesWidget");
  yes->FireEvent(ui::kEventLmbRelease);
  EXPECT_TRUE(calls_.empty());

  // Deleted while waiting (its room went away): a late answer reaches nobody.
  Run("START_YESNO", "Again?", "leave", "stay");
  // A new yes/no action becomes the current asker while it waits.
  EXPECT_NE(hom::HOMActionStartYesNo::CurrentAsker(), nullptr);
  // Destroying the action removes it as the asker, so the later click finds no one to answer.
  actions_.clear();
  EXPECT_EQ(hom::HOMActionStartYesNo::CurrentAsker(), nullptr);
  yes->FireEvent(ui::kEventLmbRelease);
  EXPECT_TRUE(calls_.empty());
}

}  // namespace navigation_action_test
