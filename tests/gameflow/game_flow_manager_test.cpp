/*
 * Drives the GameFlowManager singleton through JournalState, which writes each call it gets as
 * "name.Call" into a shared journal, so tests can check the order of entries, exits and updates.
 * The fixture also records audio calls, console lines, sleep times and display resets, and clears
 * the recorders in its constructor. Frame sets the clock's frame time and calls Tick, which in
 * these tests runs delayed commands, pending state changes, the state update, the frame hook,
 * audio and drawing. The final test uses its own manager instances to show that only Shutdown
 * deletes the registered states.
 */
#include "gameflow/game_flow_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "shell/game_app.h"
#include "app/window_handler.h"
#include "core/game_clock.h"
#include "doubles/recording_audio.h"
#include "graphics/fake_graphics.h"
#include "platform/kernel/kernel.h"
#include "support/global_reset.h"
#include "support/temp_dir.h"
#include "ui/console.h"

namespace {

using gameflow::GameFlowManager;
using gameflow::GameState;

using Journal = std::vector<std::string>;

// A state that writes what is done to it into a journal and draws its frame through the
// graphics device.
class JournalState : public GameState {
 public:
  // deleted, when given, is set by the destructor, so a test can see when the manager deletes the
  // state.
  JournalState(Journal* journal, bool* deleted = nullptr) : journal_(journal), deleted_(deleted) {}
  ~JournalState() override {
    if (deleted_) *deleted_ = true;
  }

  // Calls the base Enter after noting, so the base class's own entry work still runs.
  bool Enter() override {
    Note("Enter");
    return GameState::Enter();
  }
  bool Exit() override {
    Note("Exit");
    return GameState::Exit();
  }
  void PreEnter() override { Note("PreEnter"); }
  // onUpdate runs after the note and before the base update, letting a test call GoTo from inside
  // a state's update.
  bool Update(float dt) override {
    Note("Update(" + Seconds(dt) + ")");
    if (onUpdate) onUpdate();
    return GameState::Update(dt);
  }
  // Returns true without calling the base class.
  bool UpdateInTransition(float dt) override {
    Note("UpdateInTransition(" + Seconds(dt) + ")");
    return true;
  }
  // Returns false when there is no device or BeginFrame fails. The frame-not-shown test uses this
  // to reach the sleep and display-reset path.
  bool Render() override {
    Graphics* g = Graphics::Instance();
    if (!g || !g->BeginFrame()) return false;
    g->Clear(0xFF000000u, 1.0f, 0, true, false, false);
    g->EndFrame();
    return g->Present();
  }
  void OnLanguageChanged() override { Note("OnLanguageChanged"); }
  void OnFocusGained() override { Note("OnFocusGained"); }
  void OnFocusLost() override { Note("OnFocusLost"); }
  void Navigate(int h, int v, int press) override {
    Note("Navigate(" + std::to_string(h) + "," + std::to_string(v) + "," + std::to_string(press) +
         ")");
  }

  std::function<void()> onUpdate;

 private:
  // %g gives short forms such as "0.25" and "0", as the expected journals spell them.
  static std::string Seconds(float dt) {
    char buf[32];
    std::snprintf(buf, sizeof(buf), "%g", dt);
    return buf;
  }
  void Note(const std::string& what) { journal_->push_back(name + "." + what); }

  Journal* journal_;
  bool* deleted_;
};

int g_displayResets = 0;

// The window handler of a headless application: its flags, and the display asked back.
class FlowTestHandler : public WindowHandlerWin32 {
 public:
  FlowTestHandler() : WindowHandlerWin32(800, 600) {}
  // Counts each display reset instead of applying a display mode.
  void ApplyDisplayMode() override { ++g_displayResets; }
};

class FlowTestApp : public GameApp {
 public:
  FlowTestApp() : GameApp(std::make_unique<FlowTestHandler>()) {}
  std::string GetSaveFileName() override { return "unused.rms"; }
};

std::vector<float> g_frameHookCalls;
std::vector<std::string> g_consoleLines;

// Takes every console line the manager runs.
bool RecordFlowConsoleLine(const std::string& line, uintptr_t) {
  g_consoleLines.push_back(line);
  return true;
}
constexpr uintptr_t kFlowConsoleHandler = 0x466c6f77;

class GameFlowTest : public ::testing::Test {
 protected:
  GameFlowTest() : flow_(GameFlowManager::Instance()) {
    g_frameHookCalls.clear();
    g_consoleLines.clear();
    g_displayResets = 0;
    // Registered here and removed in the destructor, so lines run by the manager land in
    // g_consoleLines only during the test.
    console::Console::Instance().SetCommandHandler(kFlowConsoleHandler, &RecordFlowConsoleLine, 0);
    // Records each sleep the platform layer is asked for, in milliseconds.
    platform::SetSleepHook([this](uint32_t ms) { sleeps_.push_back(ms); });
    // Most tests run outside the pause that follows a focus gain.
    flow_.pauseWhenInactive = false;
  }

  ~GameFlowTest() override { console::Console::Instance().RemoveCommandHandler(kFlowConsoleHandler); }

  std::vector<std::string> AudioUpdates() const { return audio_->Calls("update"); }

  // Register returns the state on success, and the manager owns it from then on.
  JournalState* Add(const std::string& name) {
    auto* state = new JournalState(&journal_);
    EXPECT_EQ(flow_.Register(name, state), state);
    return state;
  }

  // One frame with this frame time.
  void Frame(float dt) {
    // Tick takes its frame time from the game clock.
    GameClock::Instance().frameTime = dt;
    flow_.Tick();
  }

  audio::ScopedRecordingAudio audio_;
  GameFlowManager& flow_;
  Journal journal_;
  std::vector<uint32_t> sleeps_;
};

TEST_F(GameFlowTest, NamesFoldCaseAndADuplicateIsDeletedAndRefused) {
  testing_support::DebugCapture log;
  JournalState* menu = Add("MainMenu");
  EXPECT_EQ(menu->GetName(), "MainMenu");
  EXPECT_FALSE(menu->active);

  bool deleted = false;
  // A name differing only in letter case counts as a duplicate: the new state is deleted at once
  // and nullptr returned.
  EXPECT_EQ(flow_.Register("mainmenu", new JournalState(&journal_, &deleted)), nullptr);
  EXPECT_TRUE(deleted);
  EXPECT_NE(log.text().find("Duplicating the same game name into the game flow manager: mainmenu"),
            std::string::npos);
  EXPECT_EQ(flow_.Size(), 1u);

  // "unknown" stands in while no state is current.
  EXPECT_EQ(flow_.GetCurrentStateName(), "unknown");
  flow_.Jump("MAINMENU");
  EXPECT_EQ(flow_.GetCurrentState(), menu);
  EXPECT_EQ(flow_.GetCurrentStateName(), "MainMenu");
  // Jump calls PreEnter, then Enter, and marks the state active.
  EXPECT_EQ(journal_, (Journal{"MainMenu.PreEnter", "MainMenu.Enter"}));
  EXPECT_TRUE(menu->active);
}

TEST_F(GameFlowTest, UnknownNamesChangeNothing) {
  testing_support::DebugCapture log;
  JournalState* a = Add("a");
  JournalState* b = Add("b");
  flow_.Jump("a");
  flow_.GoTo("b", 0.5f);
  journal_.clear();

  flow_.Jump("nowhere");
  flow_.GoTo("nowhere", 0.0f);
  // Invalid targets log an error and leave the current state, the pending state and its delay as
  // they were.
  flow_.Enter(nullptr);
  EXPECT_NE(log.text().find("Trying to jump to an invalid state"), std::string::npos);
  EXPECT_NE(log.text().find("Unable to go to state nowhere"), std::string::npos);
  EXPECT_NE(log.text().find("Trying to enter an invalid state into game flow manager"),
            std::string::npos);
  EXPECT_EQ(flow_.GetCurrentState(), a);
  EXPECT_EQ(flow_.GetPendingState(), b);
  EXPECT_FLOAT_EQ(flow_.GetPendingDelay(), 0.5f);
  EXPECT_TRUE(journal_.empty());
}

TEST_F(GameFlowTest, EnteringExitsTheCurrentStateEvenWhenItIsTheSameOne) {
  testing_support::DebugCapture log;
  JournalState* a = Add("a");
  Add("b");
  flow_.Jump("a");
  flow_.Jump("b");
  flow_.Jump("b");
  // Jumping to the current state still exits and re-enters it. Of the three jumps only the two
  // made with a state already current play the transition sound.
  EXPECT_EQ(journal_, (Journal{"a.PreEnter", "a.Enter", "a.Exit", "b.PreEnter", "b.Enter", "b.Exit",
                               "b.PreEnter", "b.Enter"}));
  EXPECT_FALSE(a->active);
  EXPECT_TRUE(flow_.GetCurrentState()->active);
  EXPECT_EQ(audio_->Calls("play"),
            (std::vector<std::string>{"play screen_transition 1", "play screen_transition 1"}));
  EXPECT_NE(log.text().find("Entering game state b"), std::string::npos);
  EXPECT_NE(log.text().find("Exiting game state a"), std::string::npos);
}

// GoTo(name, 0) from inside Update: entered at the end of the same frame when the frame time
// is above 0; a frame time of 0 leaves the delay at 0, which is not below 0.
TEST_F(GameFlowTest, GoToWithNoDelayWaitsForAFrameWithTime) {
  struct Case {
    std::vector<float> frames;
    size_t frameThatEnters;  // index into frames
  };
  // A 0.016 s frame enters b in frame 0. Two 0 s frames keep a, and the third frame, with time,
  // enters b.
  for (const Case& c : {Case{{0.016f}, 0}, Case{{0.0f, 0.0f, 0.016f}, 2}}) {
    flow_.Reset();
    flow_.pauseWhenInactive = false;
    JournalState* a = Add("a");
    JournalState* b = Add("b");
    flow_.Jump("a");
    bool asked = false;
    // GoTo is asked once only, from inside a's update.
    a->onUpdate = [&] {
      if (!asked) flow_.GoTo("b", 0.0f);
      asked = true;
    };
    for (size_t i = 0; i < c.frames.size(); ++i) {
      Frame(c.frames[i]);
      EXPECT_EQ(flow_.GetCurrentState(), i >= c.frameThatEnters ? b : a) << "frame " << i;
    }
    // Once entered, nothing stays pending.
    EXPECT_EQ(flow_.GetPendingState(), nullptr);
  }
}

TEST_F(GameFlowTest, TheLatestGoToWinsWithItsOwnDelay) {
  Add("a");
  Add("b");
  JournalState* c = Add("c");
  flow_.Jump("a");
  flow_.GoTo("b", 0.05f);
  // The second GoTo replaces the first, target and delay alike.
  flow_.GoTo("c", 0.1f);
  // 0.06 of c's 0.1 s has passed, so the change is still pending.
  Frame(0.06f);
  EXPECT_EQ(flow_.GetCurrentStateName(), "a") << "c's delay, not b's";
  // 0.12 s is past 0.1, so c is entered.
  Frame(0.06f);
  EXPECT_EQ(flow_.GetCurrentState(), c);

  // To the current state's own name: exited and entered again once the delay ran out.
  journal_.clear();
  // Case is folded, so "C" names the current state c.
  flow_.GoTo("C", 0.01f);
  Frame(0.02f);
  EXPECT_EQ(flow_.GetCurrentState(), c);
  // The update comes first, then the exit and re-entry, in the same frame.
  EXPECT_EQ(journal_, (Journal{"c.Update(0.02)", "c.Exit", "c.PreEnter", "c.Enter"}));
}

TEST_F(GameFlowTest, JumpDropsThePendingState) {
  Add("a");
  Add("b");
  JournalState* c = Add("c");
  flow_.Jump("a");
  flow_.GoTo("b", 0.01f);
  // Jump switches at once and drops the pending b for good.
  flow_.Jump("c");
  EXPECT_EQ(flow_.GetCurrentState(), c);
  EXPECT_EQ(flow_.GetPendingState(), nullptr);
  for (int i = 0; i < 3; ++i) Frame(0.1f);
  EXPECT_EQ(flow_.GetCurrentState(), c);
}

// Without a current state nothing is ticked, updated or drawn, but a pending state still
// comes in and the audio is updated.
TEST_F(GameFlowTest, WithoutACurrentStateOnlyThePendingStateAndTheAudioMove) {
  graphics_test::FakeGraphics graphics;
  FlowTestApp app;
  JournalState* a = Add("a");
  int hookCalls = 0;
  // The hook lambdas capture nothing, so the counter is reached through a static pointer.
  static int* hookCounter = nullptr;
  hookCounter = &hookCalls;
  flow_.SetFrameHook([](float) { ++*hookCounter; });
  flow_.AddDelayedCommand("later", 0.0f);
  flow_.GoTo("a", 0.015f);

  // 0.01 s is below the 0.015 s delay, so a is not yet entered.
  Frame(0.01f);
  EXPECT_EQ(flow_.GetCurrentState(), nullptr);
  // 0.02 s passes the delay: a comes in even though no state was current.
  Frame(0.01f);
  EXPECT_EQ(flow_.GetCurrentState(), a);
  EXPECT_EQ(hookCalls, 0);
  EXPECT_TRUE(graphics.calls.empty());
  EXPECT_TRUE(g_consoleLines.empty()) << "delayed commands wait for a state";
  // Audio is updated in both frames.
  EXPECT_EQ(AudioUpdates().size(), 2u);
}

// Due commands run one a frame in list order; the frame that runs one counts down none of
// the entries behind it and skips the state change and the audio.
TEST_F(GameFlowTest, DelayedCommandsRunOneAFrameAndEndTheFrame) {
  Add("a");
  JournalState* b = Add("b");
  flow_.Jump("a");
  flow_.AddDelayedCommand("first", 0.05f);
  flow_.AddDelayedCommand("second", 0.01f);
  flow_.AddDelayedCommand("third", 0.01f);
  // GoTo with no delay queues b behind the commands.
  flow_.GoTo("b", 0.0f);

  // second's 0.01 runs out and it runs. first counts down to 0.03, and third, behind it, is not
  // counted this frame.
  Frame(0.02f);
  EXPECT_EQ(g_consoleLines, (std::vector<std::string>{"second"}));
  ASSERT_EQ(flow_.GetDelayedCommands().size(), 2u);
  EXPECT_FLOAT_EQ(flow_.GetDelayedCommands()[0].delay, 0.03f);
  EXPECT_FLOAT_EQ(flow_.GetDelayedCommands()[1].delay, 0.01f) << "not counted this frame";
  EXPECT_EQ(flow_.GetCurrentStateName(), "a");
  EXPECT_TRUE(AudioUpdates().empty());

  // Frame two runs third (0.01 - 0.02 < 0), leaving first at 0.01. Frame three runs first, so each
  // frame runs exactly one command.
  Frame(0.02f);
  Frame(0.02f);
  EXPECT_EQ(g_consoleLines, (std::vector<std::string>{"second", "third", "first"}));
  EXPECT_EQ(flow_.GetCurrentStateName(), "a");
  EXPECT_FLOAT_EQ(flow_.GetPendingDelay(), 0.0f) << "the pending delay waited too";

  // With no commands left, this frame finally enters b and updates the audio.
  Frame(0.02f);
  EXPECT_EQ(flow_.GetCurrentState(), b);
  EXPECT_EQ(AudioUpdates(), (std::vector<std::string>{"update 0.02"}));
}

TEST_F(GameFlowTest, AnUnpausedFrameUpdatesTheStateThenTheHook) {
  JournalState* a = Add("a");
  flow_.Jump("a");
  static Journal* journal = nullptr;
  journal = &journal_;
  flow_.SetFrameHook([](float dt) { journal->push_back("hook(" + std::to_string(dt) + ")"); });
  journal_.clear();
  Frame(0.25f);
  // The hook receives the same frame time as the state. std::to_string prints it as "0.250000".
  EXPECT_EQ(journal_, (Journal{"a.Update(0.25)", "hook(0.250000)"}));
  EXPECT_EQ(a->updateCount, 1);
  EXPECT_EQ(AudioUpdates(), (std::vector<std::string>{"update 0.25"}));
}

TEST_F(GameFlowTest, PausedAfterAFocusGainAndWhileTheWindowSleeps) {
  struct Case {
    const char* what;
    bool app;
    bool pauseWhenInactive;
    float sinceFocus;
    bool sleeping;
    bool paused;
  };
  // 0.25 s after a focus gain is still paused and 0.35 s is not. A sleeping window pauses only
  // when an application exists and pausing is on.
  const Case cases[] = {
      {"just after the focus came back", false, true, 0.25f, false, true},
      {"long after the focus came back", false, true, 0.35f, false, false},
      {"sleeping without an application does not count", false, true, 5.0f, true, false},
      {"sleeping window", true, true, 5.0f, true, true},
      {"awake window", true, true, 5.0f, false, false},
      {"pausing switched off", true, false, 0.0f, true, false},
  };
  for (const Case& c : cases) {
    std::unique_ptr<FlowTestApp> app;
    if (c.app) {
      app = std::make_unique<FlowTestApp>();
      app->GetWindowHandler()->sleeping = c.sleeping;
    }
    flow_.pauseWhenInactive = c.pauseWhenInactive;
    GameClock::Instance().totalTime = 100.0f;
    flow_.focusGainTime = 100.0f - c.sinceFocus;
    EXPECT_EQ(flow_.IsPaused(), c.paused) << c.what;
  }
}

// While paused the state gets a frame time of 0 (or no update at all), while the popups and
// the pending delay keep the real frame time.
TEST_F(GameFlowTest, APausedFrameUpdatesWithZeroAndKeepsCountingDown) {
  JournalState* a = Add("a");
  Add("b");
  flow_.Jump("a");
  flow_.pauseWhenInactive = true;
  flow_.GoTo("b", 0.05f);
  journal_.clear();

  GameClock::Instance().totalTime = 10.0f;
  // OnWindowFocus stores the clock's total time and tells the current state.
  GameFlowManager::OnWindowFocus(true);
  EXPECT_FLOAT_EQ(flow_.focusGainTime, 10.0f);
  EXPECT_EQ(journal_, (Journal{"a.OnFocusGained"}));
  journal_.clear();

  // Paused with no time since focus: the state is updated with 0, while the audio gets the real
  // 0.03 and the pending delay drops from 0.05 to 0.02.
  Frame(0.03f);
  EXPECT_EQ(journal_, (Journal{"a.Update(0)"}));
  EXPECT_EQ(a->updateCount, 1);
  EXPECT_EQ(AudioUpdates(), (std::vector<std::string>{"update 0.03"}));

  flow_.updateWhilePaused = false;
  journal_.clear();
  // Another 0.03 s runs out b's delay. With updateWhilePaused off, a gets no update before it
  // exits.
  Frame(0.03f);
  EXPECT_EQ(journal_, (Journal{"a.Exit", "b.PreEnter", "b.Enter"})) << "not updated";
}

// A frame that was not shown: 100 ms of sleep, then the display is asked back unless the
// window sleeps, or, in full screen, is inactive or has Alt held. Once the state draws again,
// neither happens.
TEST_F(GameFlowTest, AFrameNotShownSleepsAndAsksForTheDisplayUntilItDrawsAgain) {
  graphics_test::FakeGraphics graphics;
  FlowTestApp app;
  WindowHandler* handler = app.GetWindowHandler();
  Add("a");
  flow_.Jump("a");
  // Makes every Render fail, so no frame is shown.
  graphics.beginResult = false;

  struct Case {
    const char* what;
    bool sleeping;
    bool fullScreen;
    bool active;
    bool reset;
  };
  // Display resets are expected windowed, and in full screen only when active. A sleeping window
  // gets none.
  const Case cases[] = {
      {"windowed", false, false, false, true},
      {"sleeping window", true, false, true, false},
      {"full screen, active", false, true, true, true},
      {"full screen, inactive", false, true, false, false},
  };
  for (const Case& c : cases) {
    handler->sleeping = c.sleeping;
    handler->fullScreen = c.fullScreen;
    handler->active = c.active;
    sleeps_.clear();
    g_displayResets = 0;
    Frame(0.016f);
    // Every frame not shown sleeps 100 ms, whatever the window's state.
    EXPECT_EQ(sleeps_, (std::vector<uint32_t>{100})) << c.what;
    EXPECT_EQ(g_displayResets, c.reset ? 1 : 0) << c.what;
  }

  graphics.beginResult = true;
  graphics.calls.clear();
  sleeps_.clear();
  g_displayResets = 0;
  Frame(0.016f);
  EXPECT_TRUE(sleeps_.empty());
  EXPECT_EQ(g_displayResets, 0);
  // Once drawing succeeds, the frame ends with Present, with no sleep and no reset.
  EXPECT_EQ(graphics.calls.back(), "Present");
}

TEST_F(GameFlowTest, OnlyAnActiveCurrentStateIsDrawnAndOnlyWithAnApplication) {
  graphics_test::FakeGraphics graphics;
  JournalState* a = Add("a");
  flow_.Jump("a");
  Frame(0.016f);
  // No GameApp exists, so nothing is drawn.
  EXPECT_TRUE(graphics.calls.empty()) << "no application";

  FlowTestApp app;
  a->active = false;
  Frame(0.016f);
  EXPECT_TRUE(graphics.calls.empty()) << "inactive";
  a->active = true;
  Frame(0.016f);
  EXPECT_FALSE(graphics.calls.empty());
}

TEST_F(GameFlowTest, TransitionToAtStartUpSwitchesAtOnce) {
  JournalState* a = Add("a");
  // With no current state the change happens at once and no transition starts.
  flow_.TransitionTo("fade", "A", "", gameflow::TransitionCallback());
  EXPECT_EQ(flow_.GetCurrentState(), a);
  EXPECT_FALSE(flow_.GetTransitions().IsRunning());
}

// Under a running transition the state gets UpdateInTransition, navigation is ignored, and
// the state changes in the frame in which the out transition ends.
TEST_F(GameFlowTest, UnderATransitionTheStateRunsInTransitionAndChangesWhenOutEnds) {
  Add("a");
  JournalState* b = Add("b");
  flow_.Jump("a");
  flow_.TransitionTo("fade", "b", "", gameflow::TransitionCallback());
  ASSERT_TRUE(flow_.GetTransitions().IsRunning());
  journal_.clear();

  // Navigation is not passed on while the transition runs.
  flow_.Navigate(1, 0, 0);
  Frame(0.1f);
  EXPECT_EQ(journal_, (Journal{"a.UpdateInTransition(0.1)"}));
  // 0.8 s of main and 0.1 s of hold: the out transition ends in the ninth or tenth frame.
  int frames = 1;
  // Bounded at 20 frames, so a transition that never ends fails the test instead of hanging.
  while (flow_.GetCurrentState() != b && frames < 20) {
    Frame(0.1f);
    ++frames;
  }
  EXPECT_GE(frames, 9);
  EXPECT_LE(frames, 10);
  EXPECT_TRUE(flow_.GetTransitions().IsRunning()) << "the in transition follows";
  journal_.clear();
  Frame(0.1f);
  EXPECT_EQ(journal_, (Journal{"b.UpdateInTransition(0.1)"}));

  // Reset also stops the running transition.
  flow_.Reset();
  EXPECT_FALSE(flow_.GetTransitions().IsRunning());
}

TEST_F(GameFlowTest, NavigateReachesTheCurrentStateAndLanguageChangesReachEveryState) {
  flow_.Navigate(1, 0, 0);  // no state: nothing
  Add("a");
  Add("b");
  flow_.Jump("a");
  journal_.clear();
  flow_.Navigate(0, -1, 1);
  EXPECT_EQ(journal_, (Journal{"a.Navigate(0,-1,1)"}));

  journal_.clear();
  flow_.OnLanguageChanged();
  // Sorted, since the order in which states hear of the change is not checked.
  std::sort(journal_.begin(), journal_.end());
  EXPECT_EQ(journal_, (Journal{"a.OnLanguageChanged", "b.OnLanguageChanged"}));
}

TEST_F(GameFlowTest, TheBaseStateKeepsItsEntryTimeAndGoesToItsNextState) {
  testing_support::FakeCounter counter;
  // The fake counter is the clock that enterTime is read from.
  counter.SetSeconds(12.5);
  JournalState* a = Add("a");
  JournalState* b = Add("b");
  // With an empty nextState, no state is entered.
  a->GoToNextState();  // no next state: nothing
  EXPECT_EQ(flow_.GetCurrentState(), nullptr);

  a->nextState = "a";
  // With no current state the switch happens at once, with no transition.
  a->GoToNextState();  // nothing runs yet: straight in
  EXPECT_EQ(flow_.GetCurrentState(), a);
  EXPECT_FLOAT_EQ(a->enterTime, 12.5f);
  EXPECT_FALSE(flow_.GetTransitions().IsRunning());

  a->nextState = "b";
  // With a current state the change goes through a transition that targets b, and a stays current
  // meanwhile.
  a->GoToNextState();  // through a random transition
  EXPECT_TRUE(flow_.GetTransitions().IsRunning());
  EXPECT_EQ(flow_.GetTransitions().GetTarget(), "b");
  EXPECT_EQ(flow_.GetCurrentState(), a);
  EXPECT_FALSE(b->active);
}

TEST_F(GameFlowTest, ResetDeletesTheStatesAndClearsEverything) {
  bool deleted = false;
  flow_.Register("a", new JournalState(&journal_, &deleted));
  flow_.Jump("a");
  flow_.GoTo("a", 1.0f);
  flow_.AddDelayedCommand("x", 1.0f);
  flow_.SetFrameHook([](float) {});
  flow_.updateWhilePaused = false;
  // Reset deletes the states, clears the pending state, commands and hook, and sets both flags
  // back to true.
  flow_.Reset();
  EXPECT_TRUE(deleted);
  EXPECT_TRUE(flow_.Empty());
  EXPECT_EQ(flow_.GetCurrentState(), nullptr);
  EXPECT_EQ(flow_.GetPendingState(), nullptr);
  EXPECT_TRUE(flow_.GetDelayedCommands().empty());
  EXPECT_EQ(flow_.GetFrameHook(), nullptr);
  EXPECT_TRUE(flow_.pauseWhenInactive);
  EXPECT_TRUE(flow_.updateWhilePaused);
}

}  // namespace

// exit() from a fatal path ends the process without the shut-down: the manager's own end
// must not run the states' destructors, which reach managers already gone by then. The
// shut-down itself deletes them.
TEST(GameFlowEndTest, ShutDownDeletesTheStatesAndAnEndWithoutItLeavesThem) {
  Journal journal;
  bool shutDeleted = false;
  {
    GameFlowManager flow;
    flow.Register("a", new JournalState(&journal, &shutDeleted));
    // Shutdown deletes the registered state.
    flow.Shutdown();
    EXPECT_TRUE(shutDeleted);
  }
  bool leftDeleted = false;
  auto* left = new JournalState(&journal, &leftDeleted);
  {
    GameFlowManager flow;
    // The manager's own destructor leaves the state alone, so the test deletes it.
    flow.Register("a", left);
  }
  EXPECT_FALSE(leftDeleted);
  delete left;
}
