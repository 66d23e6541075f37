// The tutorial runner over scripted frames: advancing, poll and repeat timing, the four engine
// kinds with the engine's boxes, end hooks, click lists and UI levels.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/string_util.h"
#include "gameflow/popup_manager.h"
#include "hom/data/data_table_fixture.h"
#include "hom/story/hom_tutorial.h"
#include "support/archive_builder.h"
#include "ui/step_list.h"

namespace {

using tutorial::Tutorial;
using tutorial::TutorialEvent;

// What the recording condition and action saw.
struct RunnerWorld {
  // Keyed by the condition's data string. RunnerFlag reads it with operator[], so a flag the test
  // never set reads false, which keeps 'never' and 'x' conditions failing for good.
  std::map<std::string, bool> flags;
  // Bumped on every call of the "flag" condition. The poll tests compare it before and after each
  // Tick to learn in which frames the condition ran.
  int tests = 0;
  // One "data@target" entry per action run, in order; a step with no ActionTarget records "data@".
  std::vector<std::string> actions;
  // Count of End hooks run on steps of the "counted" kind.
  int ends = 0;
};
// Set by the fixture constructor and cleared in its destructor. The handlers below dereference it
// unchecked, so they may only run while a TutorialRunnerTest is alive.
RunnerWorld* g_runnerWorld = nullptr;

// Condition handler registered as "flag": counts the call, then answers with the named flag.
bool RunnerFlag(const std::string& data, TutorialEvent*) {
  ++g_runnerWorld->tests;
  return g_runnerWorld->flags[data];
}

// Action handler registered as "rec": records what the step asked for instead of acting on it.
void RunnerAction(const std::string& data, const std::string& target, TutorialEvent*) {
  g_runnerWorld->actions.push_back(data + "@" + target);
}

// A "wait" step that counts its end hooks.
class EndCountingEvent : public TutorialEvent {
 public:
  using TutorialEvent::TutorialEvent;
  // Only the count changes; the kind otherwise behaves as the base step.
  void End() override { ++g_runnerWorld->ends; }
};

// Factory registered for Type = 'counted'; the step gets the runner and its step record.
std::unique_ptr<TutorialEvent> MakeEndCounting(Tutorial* owner,
                                               const tutorial::TutorialInfo* info) {
  return std::make_unique<EndCountingEvent>(owner, info);
}

class TutorialRunnerTest : public data_test::DataTableTest {
 protected:
  // Registers the three handlers under the names the scripted steps use, before any step file is
  // loaded.
  TutorialRunnerTest() {
    g_runnerWorld = &world_;
    tutorial::TutorialConditionTester::Instance().Add("flag", &RunnerFlag, true);
    tutorial::TutorialActionHandler::Instance().Add("rec", &RunnerAction, true);
    tutorial::TutorialEventFactory::Instance().Register("counted", &MakeEndCounting, true);
  }
  ~TutorialRunnerTest() override { g_runnerWorld = nullptr; }

  // The engine's Prompt and Yes/No boxes, from the demo's panels.
  void SetUp() override {
    // The popup panels are loaded with the demo's data folder as the working folder.
    testing_support::ScopedWorkingFolder data(std::string(VANTOR_TEST_DATA) + "/../../data");
    // The names are lower case here, while ShowAsked looks for "Prompt" and "YesNo"; that match
    // ignores case.
    prompt_ = popups_.AddPopup("prompt", "");
    yesNo_ = popups_.AddPopup("yesno", "");
    // A missing panel stops the test in SetUp, before any Press could look up widgets on it.
    ASSERT_NE(prompt_->panel, nullptr);
    ASSERT_NE(yesNo_->panel, nullptr);
  }

  std::string BoxText(gameflow::UIPopup* box, const std::string& widget) const {
    ui::UIWidget* w = box->FindWidget(widget);
    // A missing widget yields a readable marker instead of a crash, so a failed comparison names
    // the widget.
    return w ? w->GetText() : std::string("(no " + widget + ")");
  }
  // What the box's button does when released.
  ui::EventDelegate ButtonAnswer(gameflow::UIPopup* box, const std::string& widget) const {
    ui::UIWidget* w = box->FindWidget(widget);
    // A copy of the release delegate, or an empty one. Comparing copies taken before and after
    // shows whether the step left, re-pointed or cleared the button.
    return w ? w->delegates[ui::kEventLmbRelease] : ui::EventDelegate();
  }
  void Press(gameflow::UIPopup* box, const std::string& widget) {
    ui::UIWidget* w = box->FindWidget(widget);
    ASSERT_NE(w, nullptr) << widget;
    // Simulates a click by calling the release delegate directly, as a left-button release would.
    w->delegates[ui::kEventLmbRelease](ui::kEventLmbRelease, w);
  }
  bool ShowAsked(const std::string& box) const {
    // Looks only at show requests still pending in the popup manager, matching names without
    // regard to case.
    for (const auto& request : popups_.GetPendingShows()) {
      if (util::EqualsNoCase(request.name, box)) return true;
    }
    return false;
  }

  void Steps(const std::string& body) {
    // Wraps the body in a Tutorial table, writes it as the step file and reloads the shared
    // TutorialData, so each test's steps replace the last ones.
    Script("tutorial.lua", "Tutorial = {\n" + body + "}\n");
    tutorial::TutorialData::Instance().Load();
  }
  std::string Running() const {
    // "-" stands for no current step, so the expectations read as plain strings.
    return runner_.GetEvent() ? runner_.GetEvent()->info->Name : std::string("-");
  }
  void Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) runner_.Tick(dt);
  }

  RunnerWorld world_;
  gameflow::UIPopupManager& popups_ = gameflow::UIPopupManager::Instance();
  gameflow::UIPopup* prompt_ = nullptr;
  gameflow::UIPopup* yesNo_ = nullptr;
  Tutorial runner_;
};

TEST_F(TutorialRunnerTest, DefaultStepAdvancesInItsFirstTickAndTheEndStops) {
  Steps(
      "{ Name = 'a', Type = 'default', Next = 'b', ActionType = 'rec', ActionData = 'go',"
      "  ActionTarget = 'door' },\n"
      "{ Name = 'b', Type = 'wait', EndConditionType = 'flag', EndConditionData = 'done' },\n");
  runner_.Start("");
  EXPECT_EQ(Running(), "a");
  // A 'default' step runs its action and moves to Next within its first Tick: "go" on "door" gives
  // "go@door", and 'b' becomes current.
  runner_.Tick(0.1f);
  EXPECT_EQ(Running(), "b");
  EXPECT_EQ(world_.actions, std::vector<std::string>{"go@door"});
  // 'b' holds while its end flag "done" is false, however many frames pass.
  Frames(3, 0.1f);
  EXPECT_EQ(Running(), "b");
  world_.flags["done"] = true;
  // With the flag set, 'b' ends; having no Next, the runner drops its step and reports stopped.
  runner_.Tick(0.1f);
  EXPECT_EQ(Running(), "-");
  EXPECT_TRUE(runner_.IsStopped());
}

TEST_F(TutorialRunnerTest, UnknownNamesAndKinds) {
  Steps("{ Name = 'a', Type = 'nosuch' },\n{ Name = 'b', Type = 'default', Next = 'gone' },\n");
  // An unknown name starts nothing and leaves the runner neither running nor stopped.
  runner_.Start("missing");
  EXPECT_EQ(Running(), "-");
  EXPECT_FALSE(runner_.IsStopped());
  // A step of an unregistered Type stops the runner straight away.
  runner_.Start("a");
  EXPECT_TRUE(runner_.IsStopped());
  // A fresh runner, so 'b' is tried without runner_'s stopped state; its Next names no step, and
  // the first Tick stops it.
  Tutorial second;
  second.Start("b");
  second.Tick(0.1f);
  EXPECT_TRUE(second.IsStopped());
}

struct PollCase {
  // Seconds between condition tests, written into the step's PollInterval.
  float poll;
  // Frame time passed to each Tick.
  float dt;
  std::vector<int> testedFrames;  // 1-based frames in which the condition ran
};

class TutorialPollTest : public TutorialRunnerTest,
                         public ::testing::WithParamInterface<PollCase> {};

TEST_P(TutorialPollTest, ConditionIsTestedOnThePollTimer) {
  Steps(
      "{ Name = 'p', Type = 'wait', ConditionType = 'flag', ConditionData = 'never',"
      "  PollInterval = " +
      std::to_string(GetParam().poll) + " },\n");
  runner_.Start("p");
  std::vector<int> tested;
  // The 'never' flag stays false, so the step waits all 13 frames and only the timing of the tests
  // shows.
  for (int frame = 1; frame <= 13; ++frame) {
    const int before = world_.tests;
    runner_.Tick(GetParam().dt);
    if (world_.tests != before) tested.push_back(frame);
  }
  EXPECT_EQ(tested, GetParam().testedFrames);
}

// With a 0 interval the condition runs every frame. With 2 s it runs six frames apart at 0.5 s
// frames and four apart at 1 s frames, so each gap is two frames longer than the interval alone:
// 2.0 / 0.5 = 4 frames plus 2 gives 6.
INSTANTIATE_TEST_SUITE_P(
    Timing, TutorialPollTest,
    ::testing::Values(PollCase{0.0f, 0.5f, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
                      // Waiting runs while the remaining time is 0 or more.
                      PollCase{2.0f, 0.5f, {1, 7, 13}}, PollCase{2.0f, 1.0f, {1, 5, 9, 13}}));

TEST_F(TutorialRunnerTest, RepeatTimeCountsOnlyFailedTests) {
  Steps(
      "{ Name = 'every', Type = 'wait', ConditionType = 'flag', ConditionData = 'never',"
      "  RepeatInterval = 5, Repeat = 'r' },\n"
      "{ Name = 'polled', Type = 'wait', ConditionType = 'flag', ConditionData = 'never',"
      "  RepeatInterval = 5, Repeat = 'r', PollInterval = 1 },\n"
      "{ Name = 'r', Type = 'wait', EndConditionType = 'flag', EndConditionData = 'never' },\n");
  // 'every' has no PollInterval, so its condition fails once per frame. RepeatInterval 5 with 1 s
  // frames is not yet passed after five failures, and the sixth sends the runner to the Repeat
  // step 'r'.
  runner_.Start("every");
  Frames(5, 1.0f);
  EXPECT_EQ(Running(), "every");
  runner_.Tick(1.0f);
  EXPECT_EQ(Running(), "r");

  // A second runner, since runner_ now sits in 'r'.
  Tutorial polled;
  polled.Start("polled");
  // Tested in frames 1, 4, 7, ...: the sixth failed test is in frame 16.
  for (int i = 0; i < 15; ++i) polled.Tick(1.0f);
  // After fifteen frames only five tests have failed, one short of the jump.
  EXPECT_EQ(polled.GetEvent()->info->Name, "polled");
  polled.Tick(1.0f);
  EXPECT_EQ(polled.GetEvent()->info->Name, "r");
}

TEST_F(TutorialRunnerTest, RepeatWithoutStepRestartsTheWait) {
  Steps(
      "{ Name = 'w', Type = 'wait', ConditionType = 'flag', ConditionData = 'go',"
      "  RepeatInterval = 2 },\n");
  // With no Repeat step, expiry of the repeat interval restarts the wait instead of leaving it.
  runner_.Start("w");
  Frames(10, 1.0f);
  EXPECT_EQ(Running(), "w");
  EXPECT_FALSE(runner_.GetEvent()->ended);
  // After ten 1 s frames the repeat timer is one frame into a fresh period, not run out.
  EXPECT_FLOAT_EQ(runner_.GetEvent()->repeatTimer.remaining,
                  runner_.GetEvent()->repeatTimer.duration - 1.0f);
  world_.flags["go"] = true;
  // A true condition marks the step triggered.
  runner_.Tick(1.0f);
  EXPECT_TRUE(runner_.GetEvent()->triggered);
}

TEST_F(TutorialRunnerTest, PromptShowsItsBoxAndEndsOnOk) {
  Steps(
      "{ Name = 'ask', Type = 'prompt', Message = 'Read this', Next = 'after',"
      "  ActionType = 'rec', ActionData = 'a1' },\n"
      "{ Name = 'quiet', Type = 'prompt', ActionType = 'rec', ActionData = 'a2', Next = 'after' "
      "},\n"
      "{ Name = 'after', Type = 'wait', EndConditionType = 'flag', EndConditionData = 'x' },\n");
  runner_.Start("ask");
  // The first Tick shows the box and runs the action at once; the empty target gives "a1@".
  runner_.Tick(0.1f);
  ASSERT_TRUE(ShowAsked("Prompt"));
  // The Prompt box shows the step's name, its Message and the OK label text "OK_TXT" as read back
  // from the widget.
  EXPECT_EQ(BoxText(prompt_, "namebox") + "|" + BoxText(prompt_, "messagebox") + "|" +
                BoxText(prompt_, "btn_ok"),
            "ask|Read this|OK_TXT");
  EXPECT_EQ(world_.actions, std::vector<std::string>{"a1@"});
  // Kept so that, after the answer, the test can check that the OK button was left as it was.
  const ui::EventDelegate answer = ButtonAnswer(prompt_, "btn_ok");
  // Without a press, the prompt holds its step across frames.
  Frames(3, 0.1f);
  EXPECT_EQ(Running(), "ask");
  // The press is acted on in the next Tick, which moves to Next.
  Press(prompt_, "btn_ok");
  runner_.Tick(0.1f);
  EXPECT_EQ(Running(), "after");
  // The box answered: nothing to forget.
  EXPECT_TRUE(ButtonAnswer(prompt_, "btn_ok") == answer);

  // A prompt with no Message shows no box: it runs its action and advances in one Tick.
  runner_.Start("quiet");
  runner_.Tick(0.1f);
  EXPECT_EQ(Running(), "after");
  EXPECT_EQ(BoxText(prompt_, "namebox"), "ask");  // no box for it
  EXPECT_EQ(world_.actions.back(), "a2@");
}

TEST_F(TutorialRunnerTest, PromptDeletedWithItsBoxOpenIsForgotten) {
  Steps("{ Name = 'ask', Type = 'prompt', Message = 'm' },\n{ Name = 'b', Type = 'wait' },\n");
  runner_.Start("ask");
  runner_.Tick(0.1f);
  // The OK delegate as set while 'ask' is current.
  const ui::EventDelegate answer = ButtonAnswer(prompt_, "btn_ok");
  ASSERT_TRUE(answer);
  // Starting another step deletes 'ask' while its box is still open, so the OK delegate must
  // change and no longer reach the deleted step.
  runner_.Start("b");
  EXPECT_FALSE(ButtonAnswer(prompt_, "btn_ok") == answer);
  Press(prompt_, "btn_ok");  // only closes the box
  EXPECT_EQ(Running(), "b");
}

TEST_F(TutorialRunnerTest, StarterYesRunsTheActionNoStops) {
  Steps(
      "{ Name = 's', Type = 'starter', Message = 'Play?', ActionType = 'rec', ActionData = 'y',"
      "  Next = 'after' },\n"
      "{ Name = 'silent', Type = 'starter', ActionType = 'rec', ActionData = 'n', Next = 'after' "
      "},\n"
      "{ Name = 'after', Type = 'wait', EndConditionType = 'flag', EndConditionData = 'x' },\n");
  runner_.Start("s");
  // A starter with a Message asks Yes/No, and its action waits for the answer.
  runner_.Tick(0.1f);
  ASSERT_TRUE(ShowAsked("YesNo"));
  EXPECT_EQ(BoxText(yesNo_, "YesNoText"), "Play?");
  EXPECT_TRUE(world_.actions.empty());
  const ui::EventDelegate answer = ButtonAnswer(yesNo_, "YesWidget");
  // Yes runs the action within the press, before any Tick; the following Tick moves on to 'after'.
  Press(yesNo_, "YesWidget");
  EXPECT_EQ(world_.actions, std::vector<std::string>{"y@"});
  runner_.Tick(0.1f);
  EXPECT_EQ(Running(), "after");
  // The step is gone: its buttons only close the box now.
  EXPECT_FALSE(ButtonAnswer(yesNo_, "YesWidget") == answer);
  EXPECT_FALSE(ButtonAnswer(yesNo_, "NoWidget") == answer);

  // Marks the text, so the check below shows whether the next starter writes to the box.
  yesNo_->FindWidget("YesNoText")->SetText("unasked");
  // With no Message the starter neither asks nor runs its action ("n" is never recorded), yet it
  // still moves to Next.
  runner_.Start("silent");
  runner_.Tick(0.1f);
  EXPECT_EQ(Running(), "after");
  EXPECT_EQ(world_.actions.size(), 1u);
  EXPECT_EQ(BoxText(yesNo_, "YesNoText"), "unasked");

  // A third runner shows the box again for 's'.
  Tutorial refused;
  refused.Start("s");
  refused.Tick(0.1f);
  // No stops the runner on the next Tick but leaves 's' as its current step.
  Press(yesNo_, "NoWidget");
  refused.Tick(0.1f);
  EXPECT_TRUE(refused.IsStopped());
  EXPECT_EQ(refused.GetEvent()->info->Name, "s");
}

TEST_F(TutorialRunnerTest, StartReplacesWithoutTheEndHookAdvanceAndStopCallIt) {
  Steps(
      "{ Name = 'c1', Type = 'counted', EndConditionType = 'flag', EndConditionData = 'x' },\n"
      "{ Name = 'c2', Type = 'counted', EndConditionType = 'flag', EndConditionData = 'x' },\n");
  // Start replacing c1 with c2 runs no End hook on c1.
  runner_.Start("c1");
  runner_.Start("c2");
  EXPECT_EQ(world_.ends, 0);
  runner_.QueueStep("c1");
  // Advance ends c2 (one End) and starts the queued c1.
  runner_.Advance();
  EXPECT_EQ(world_.ends, 1);
  EXPECT_EQ(Running(), "c1");
  // Stop ends c1, which is the second End.
  runner_.Stop();
  EXPECT_EQ(world_.ends, 2);
  EXPECT_TRUE(runner_.IsStopped());
}

TEST_F(TutorialRunnerTest, ClickListsPauseAndNavigation) {
  Steps(
      "{ Name = 'white', Type = 'wait', WhiteList = 'key', PauseGame = true },\n"
      "{ Name = 'black', Type = 'wait', BlackList = 'cat', BlockNavigation = true },\n");
  // Without a step, every click is allowed and the game is not paused.
  EXPECT_TRUE(runner_.IsClickAllowed("anything"));
  EXPECT_FALSE(runner_.IsGamePaused());
  runner_.Start("white");
  // The white list matches without regard to case and allows nothing outside it.
  EXPECT_TRUE(runner_.IsClickAllowed("KEY"));
  EXPECT_FALSE(runner_.IsClickAllowed("door"));
  EXPECT_TRUE(runner_.IsGamePaused());
  EXPECT_FALSE(runner_.IsNavigationBlocked());
  runner_.Start("black");
  // A black list blocks its names, again without regard to case, and allows the rest.
  EXPECT_TRUE(runner_.IsClickAllowed("door"));
  EXPECT_FALSE(runner_.IsClickAllowed("Cat"));
  EXPECT_TRUE(runner_.IsNavigationBlocked());
}

TEST_F(TutorialRunnerTest, UILevelsRevealAndStopShowsEverything) {
  Steps(
      "{ Name = 'one', Type = 'wait', UILevel = 1, EndConditionType = 'flag',"
      "  EndConditionData = 'x' },\n");
  // Two widgets with no parent, shown or hidden by step number through the shared UIStepList.
  ui::UIWidget early(nullptr, "early");
  ui::UIWidget late(nullptr, "late");
  ui::UIStepList& steps = ui::UIStepList::Instance();
  ui::UIStepList::Entry e;
  e.controlsVisible = true;
  e.widget = &early;
  e.step = 1;
  steps.entries.push_back(e);
  e.widget = &late;
  e.step = 2;
  steps.entries.push_back(e);
  // Starting a step with UILevel 1 sets the list to step 1: the step-1 widget is shown and the
  // step-2 widget hidden.
  runner_.Start("one");
  EXPECT_EQ(steps.GetCurrentStep(), 1);
  EXPECT_TRUE(early.Visible);
  EXPECT_FALSE(late.Visible);
  // Stopping shows every listed widget.
  runner_.Stop();
  EXPECT_TRUE(late.Visible);
  // The list is shared and holds the addresses of these locals, so it must be emptied before they
  // go out of scope.
  steps.entries.clear();
}

}  // namespace

namespace {

// The engine's Prompt box from the demo panel: once the step that showed it is gone, its OK
// button only closes the box.
TEST(TutorialEngineBoxTest, DeletedPromptStepIsNotReachedByItsBox) {
  // The same demo data folder the fixture uses, since this test builds its own Prompt box.
  testing_support::ScopedWorkingFolder folder(std::string(VANTOR_TEST_DATA) + "/../../data");
  gameflow::UIPopupManager& boxes = gameflow::UIPopupManager::Instance();
  gameflow::UIPopup* prompt = boxes.AddPopup("Prompt", "");
  ASSERT_NE(prompt, nullptr);
  ASSERT_NE(prompt->panel, nullptr);
  // A local record whose address is passed to the step, so it must outlive the step.
  tutorial::TutorialInfo ask;
  ask.Name = "ask";
  ask.Type = "prompt";
  ask.Message = "Read this";
  Tutorial owner;
  auto step = std::make_unique<tutorial::TutorialPrompt>(&owner, &ask);
  // Start, then Trigger, shows the box and points its OK button at the step.
  step->Start();
  step->Trigger();
  ui::UIWidget* ok = prompt->FindWidget("btn_ok");
  ASSERT_NE(ok, nullptr);
  ASSERT_TRUE(ok->delegates[ui::kEventLmbRelease]);
  // Deletes the step with its box still open.
  step.reset();
  // Reaching the deleted step here would be a use after free.
  ok->delegates[ui::kEventLmbRelease](ui::kEventLmbRelease, ok);
  // Reaching this line means the press above ran without reaching the deleted step.
  SUCCEED();
}

}  // namespace
