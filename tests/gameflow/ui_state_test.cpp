/*
 * Exercises the panel-backed game state: construction that loads a hidden panel and its companion
 * scene, entering and exiting with music, console commands and sounds, per-frame update, the
 * layered render order, widget lookup and binding, and keyboard-style navigation over a widget
 * list. The test doubles for graphics, camera, widgets, the state's hooks, console and audio all
 * append to one journal, which is the graphics fake's call list. Each test therefore clears it and
 * compares the exact sequence of effects. The fixture resets the UI manager, writes panel files
 * into a temporary working folder, and registers the console handler and audio in SetUp, then
 * undoes them in TearDown.
 */
#include "gameflow/ui_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "audio/audio_manager.h"
#include "core/game_clock.h"
#include "doubles/listed_sound_map.h"
#include "doubles/recording_audio.h"
#include "gameflow/popup_manager.h"
#include "gameflow/game_flow_manager.h"
#include "graphics/camera.h"
#include "graphics/debug_draw.h"
#include "graphics/fake_graphics.h"
#include "support/archive_builder.h"
#include "support/global_reset.h"
#include "support/temp_dir.h"
#include "ui/console.h"
#include "ui/font_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

using gameflow::GameFlowManager;
using gameflow::UIState;
using testing_support::CountOccurrences;
using testing_support::DebugCapture;
using testing_support::ScopedWorkingFolder;
using testing_support::TempDir;
using ui::UIManager;
using ui::UIWidget;

using Journal = std::vector<std::string>;

// Where the test doubles below write; the fixture points it at its journal.
Journal* g_journal = nullptr;

// Does nothing while no fixture has pointed the journal somewhere, so doubles that fire before
// SetUp or after TearDown record nothing.
void Note(const std::string& what) {
  if (g_journal) g_journal->push_back(what);
}

// The graphics fake, also journaling the render-state calls this state makes and every draw.
class RecordingGraphics : public graphics_test::FakeGraphics {
 public:
  void SetDefaultRenderStates() override { calls.push_back("SetDefaultRenderStates"); }
  // Forwards to the fake after journaling, so the fake's own filter state, which the render test
  // reads back through IsBilinear, stays current.
  void SetBilinearFilter(bool on) override {
    calls.push_back(on ? "SetBilinearFilter(1)" : "SetBilinearFilter(0)");
    FakeGraphics::SetBilinearFilter(on);
  }
  void DrawArray(const ScreenVertex* v, uint32_t count, uint32_t kind) override {
    // Consecutive draws collapse into one "DrawArray" entry, so expected sequences count draw
    // batches between other calls rather than individual submissions.
    if (calls.empty() || calls.back() != "DrawArray") calls.push_back("DrawArray");
    FakeGraphics::DrawArray(v, count, kind);
  }
};

class RecordingCamera : public camera::FbCamera {
 public:
  // Eye at the origin looking along +z with +y up, a 60 field of view, aspect 1, and near and far
  // planes at 1 and 5000.
  RecordingCamera()
      : FbCamera(math::Vec3(0, 0, 0), math::Vec3(0, 0, 1), math::Vec3(0, 1, 0), 60.0f, 1.0f,
                 Vec2(1.0f, 5000.0f)) {}
  bool Begin() override {
    Note("Camera.Begin");
    // Returning beginResult lets a test make the frame fail to start.
    return beginResult;
  }
  bool End() override {
    Note("Camera.End");
    return true;
  }
  void Present() override { Note("Camera.Present"); }
  // Idle is journaled as "Camera.Update", the name the update test expects.
  void Idle() override { Note("Camera.Update"); }
  bool beginResult = true;
};

// A widget type that notes its ticks (with its active flag) and its drawing.
class ProbeWidget : public UIWidget {
 public:
  explicit ProbeWidget(UIWidget* parentWidget) : UIWidget(parentWidget, "") {}
  bool Tick(float dt) override {
    // Records the Active flag at tick time, so the update test can see whether the state
    // deactivated the panel before ticking it.
    Note(std::string("Panel.Tick active=") + (Active ? "1" : "0"));
    return UIWidget::Tick(dt);
  }
  bool Render(bool force) override {
    Note("UI");
    return UIWidget::Render(force);
  }
};

// A state noting its own drawing hooks.
class NotingState : public UIState {
 public:
  using UIState::UIState;
  // Each hook returns true so the state carries on with the rest of the frame or entry.
  bool RenderBeforeUI() override {
    Note("BeforeUI");
    return true;
  }
  bool RenderAfterUI() override {
    Note("AfterUI");
    return true;
  }
  bool OnEntered() override {
    Note("OnEntered");
    return true;
  }
};

// The console lines the state runs, into the journal.
bool RunLine(const std::string& line, uintptr_t) {
  // Accepts every line, so the state never sees a console failure.
  Note("Console " + line);
  return true;
}
constexpr uintptr_t kStateConsoleHandler = 0x5374617465;

// The audio object's samples and music starts, into the journal ("play name 1" becomes
// "Sample name"; a music start "Music started").
void NoteAudio(const std::string& line) {
  // rfind(prefix, 0) == 0 is a prefix test. For "play button_rollover 1", the last space is at
  // index 20, so substr(5, 15) gives "button_rollover".
  if (line.rfind("play ", 0) == 0) {
    Note("Sample " + line.substr(5, line.rfind(' ') - 5));
  } else if (line.rfind("music ", 0) == 0 && line.rfind("music volume", 0) != 0) {
    Note("Music started");
  }
}

// The root uses the "probe" type so its ticks and draws are journaled. "Back" is the only child
// with a position, and "Field" and "Outside" are both editable, but only "Field" joins the
// navigation list.
constexpr const char* kCreditsPanel = R"(
Panel = { Name = "Credits", Size = {1, 1}, Type = "probe", Children = {
  { Name = "Back", Pos = {0.1, 0.1}, Size = {0.2, 0.1} },
  { Name = "Up", Size = {0.2, 0.1} },
  { Name = "Field", Size = {0.2, 0.1}, CanEdit = true },
  { Name = "Outside", Size = {0.2, 0.1}, CanEdit = true },
} })";

class UIStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Widget, hook, console and audio notes go into the graphics fake's own call list, so all of
    // them interleave with graphics calls in one order.
    g_journal = &gfx_.calls;
    // Resetting before registering "probe" keeps panels and focus from earlier tests out of this
    // one.
    ui_.Reset();
    ui_.RegisterWidgetType("probe",
                           [](UIWidget* parent) -> UIWidget* { return new ProbeWidget(parent); });
    // Files for each companion-scene case follow. credits has a .lua, plain has none, ui.v2 puts a
    // dot in the folder name, and nodot has no extension, which pairs it with the bare ".lua" at
    // the folder root.
    dir_.Write("ui/credits.ui", kCreditsPanel);
    dir_.Write("ui/credits.lua", "BGScene = {}");
    dir_.Write("ui/plain.ui", R"(Panel = { Name = "Plain", Children = { { Name = "Back" } } })");
    dir_.Write("ui.v2/menu.ui", R"(Panel = { Name = "Menu" })");
    dir_.Write("ui.v2/menu.lua", "BGScene = {}");
    dir_.Write("ui/nodot", R"(Panel = { Name = "NoDot" })");
    dir_.Write(".lua", "BGScene = {}");
    // The working folder changes only after the files exist, so relative panel paths resolve
    // inside the temporary directory.
    folder_ = std::make_unique<ScopedWorkingFolder>(dir_.path());
    // The fade image is registered under the state's own constant so Enter finds a fade
    // background.
    gfx_.AddImage(UIState::kFadeImage, 4, 4);
    audio_->onCall = &NoteAudio;
    music_.music = {"intro", "theme"};
    audio::AudioManager::Instance().Init(&music_, false, false);
    // The key pairs this registration with the removal in TearDown.
    console::Console::Instance().SetCommandHandler(kStateConsoleHandler, &RunLine, 0);
  }
  void TearDown() override {
    // Removal and resets run before the journal pointer is cleared, so nothing registered by this
    // test outlives it.
    console::Console::Instance().RemoveCommandHandler(kStateConsoleHandler);
    audio::AudioManager::ResetInstance();
    audio_->onCall = nullptr;
    // States are destroyed before the UI manager is reset.
    states_.clear();
    ui_.Reset();
    g_journal = nullptr;
  }

  // Every state is named "credits", which is the name the exit log and the missing-widget error
  // quote. The fixture keeps ownership unless a test releases the state.
  NotingState* Make(const std::string& panel, const std::string& enter = "",
                    const std::string& exit = "") {
    states_.push_back(std::make_unique<NotingState>(&camera_, panel, enter, exit));
    states_.back()->SetName("credits");
    return states_.back().get();
  }
  Journal& journal() { return gfx_.calls; }

  // Runs during member initialisation through made_, so "ui" and "ui.v2" exist before SetUp writes
  // into them.
  static std::string MakeTempDirFolders(const TempDir& dir) {
    std::filesystem::create_directories(dir.File("ui"));
    std::filesystem::create_directories(dir.File("ui.v2"));
    return dir.path();
  }

  UIManager& ui_ = UIManager::Instance();
  TempDir dir_;
  // Declared after dir_, so dir_ is already constructed when this initialiser uses it; reordering
  // the members would break that.
  std::string made_ = MakeTempDirFolders(dir_);
  std::unique_ptr<ScopedWorkingFolder> folder_;
  RecordingGraphics gfx_;
  RecordingCamera camera_;
  DebugCapture log_;
  audio::ScopedRecordingAudio audio_;
  audio::ListedSoundMap music_;
  std::vector<std::unique_ptr<NotingState>> states_;
};

TEST_F(UIStateTest, ConstructionLoadsThePanelHiddenWithItsCompanionScene) {
  struct Case {
    const char* panel;
    const char* scene;  // the scene file loaded; empty: none
  };
  const Case cases[] = {
      {"ui/credits.ui", "ui/credits.lua"},
      {"ui/Credits.UI", "ui/credits.lua"},  // read in lower case, companion too
      {"ui/plain.ui", ""},
      {"ui.v2/menu.ui", "ui.v2/menu.lua"},  // only the last "." counts
      {"ui/nodot", ".lua"},                 // no extension: the bare ".lua"
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    UIState* state = Make(c.panel);
    ASSERT_EQ(1u, state->GetPanels().size());
    // The panel is hidden and both listeners are off until the state is entered.
    EXPECT_FALSE(state->GetPanels()[0]->Visible);
    EXPECT_EQ(std::vector<std::string>{c.panel}, state->GetPanelFiles());
    EXPECT_EQ(c.scene, state->GetScene().GetFileName());
    EXPECT_FALSE(state->input::KeyboardListener::IsEnabled());
    EXPECT_FALSE(state->input::MouseListener::IsEnabled());
  }

  // A panel that does not load leaves the list empty; an empty name loads nothing.
  EXPECT_TRUE(Make("ui/missing.ui")->GetPanels().empty());
  UIState* bare = Make("");
  EXPECT_TRUE(bare->GetPanels().empty());
  EXPECT_TRUE(bare->GetPanelFiles().empty());
}

// The type names states answer by: a state that does not name itself is a "state", a panel
// state (and the states made from it that keep its name) a "ui_state".
TEST_F(UIStateTest, StatesAnswerTheirTypeNames) {
  // Only the required overrides are given, so the type name stays the base class's default.
  class PlainState : public gameflow::GameState {
   public:
    bool Render() override { return true; }
    void PreEnter() override {}
  };
  PlainState plain;
  EXPECT_EQ(plain.GetTypeName(), "state");
  gameflow::GameState* panel = Make("ui/plain.ui");
  EXPECT_EQ(panel->GetTypeName(), "ui_state");
}

TEST_F(UIStateTest, LoadPanelAppendsOrClears) {
  UIState* state = Make("ui/credits.ui");
  // false appends the panel to the list; the later call with true clears the list first.
  state->LoadPanel("ui/plain.ui", false);
  ASSERT_EQ(2u, state->GetPanels().size());
  // Both panels hold a "Back": the first in list order answers.
  UIWidget* back = state->FindWidget("Back");
  ASSERT_NE(nullptr, back);
  // The match is the child of the first loaded panel, credits, not of plain.
  EXPECT_EQ(state->GetPanels()[0], back->parent);
  state->LoadPanel("ui/plain.ui", true);
  ASSERT_EQ(1u, state->GetPanels().size());
  back = state->FindWidget("Back");
  ASSERT_NE(nullptr, back);
  EXPECT_EQ(state->GetPanels()[0], back->parent);
}

TEST_F(UIStateTest, EnterTwiceThenExit) {
  NotingState* state = Make("ui/credits.ui", "enter_cmd", "exit_cmd");
  state->music = "theme";
  UIWidget* panel = state->GetPanels()[0];

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    journal().clear();
    // The panel is hidden and the camera moved each round to show that Enter redoes both, not just
    // the first time.
    panel->Visible = false;
    camera_.LookAt(math::Vec3(1, 2, 3), math::Vec3(0, 0, 0), math::Vec3(0, 1, 0));
    EXPECT_TRUE(state->Enter());
    EXPECT_TRUE(panel->Visible);
    EXPECT_TRUE(state->IsActive());
    EXPECT_TRUE(state->input::KeyboardListener::IsEnabled());
    EXPECT_TRUE(state->input::MouseListener::IsEnabled());
    // Selecting the current track again does not restart it.
    Journal expected;
    if (round == 0) expected.push_back("Music started");
    expected.insert(expected.end(), {"OnEntered", "Console enter_cmd"});
    EXPECT_EQ(expected, journal());
    // Enter places the eye at z -20 and y 0 whatever LookAt set before it.
    EXPECT_FLOAT_EQ(-20.0f, camera_.eye.z);
    EXPECT_FLOAT_EQ(0.0f, camera_.eye.y);
    EXPECT_TRUE(state->GetFadeBackground().HasImage());
    // The particle widgets of the panels draw only once the manager holds a camera.
    EXPECT_EQ(&camera_, ui_.camera);
  }

  journal().clear();
  EXPECT_TRUE(state->Exit());
  EXPECT_FALSE(panel->Visible);
  EXPECT_FALSE(state->IsActive());
  EXPECT_FALSE(state->input::KeyboardListener::IsEnabled());
  EXPECT_FALSE(state->input::MouseListener::IsEnabled());
  // Exit plays the transition sample before running the exit command, and logs its exit once.
  EXPECT_EQ((Journal{"Sample screen_transition", "Console exit_cmd"}), journal());
  EXPECT_EQ(1u, CountOccurrences(log_.text(), "Exiting game state credits"));
}

TEST_F(UIStateTest, UpdateScrollsAndDeactivatesThePanelOnlyWithTheEditor) {
  UIState* state = Make("ui/credits.ui");
  state->Enter();
  state->GetScene().freeCamera = true;
  // The mouse sits near the left edge with a free camera, which is what makes the scene scroll.
  input::MouseDevice::Instance().position = Vec2(0.01f, 0.5f);
  GameClock::Instance().frameTime = 0.1f;

  state->GetScene().SetEditorAttached(true);
  journal().clear();
  EXPECT_TRUE(state->Update(0.05f));
  // With the editor attached the panel ticks while inactive, and the camera is updated after it.
  EXPECT_EQ((Journal{"Panel.Tick active=0", "Camera.Update"}), journal());
  EXPECT_NEAR(-0.08f, state->GetScene().GetCameraPosition().x, 1e-6f);

  state->GetScene().SetEditorAttached(false);
  journal().clear();
  EXPECT_TRUE(state->Update(0.05f));
  EXPECT_EQ((Journal{"Panel.Tick active=1", "Camera.Update"}), journal());
  // Without the editor the x position stays where the first update left it, so there is no further
  // scroll.
  EXPECT_NEAR(-0.08f, state->GetScene().GetCameraPosition().x, 1e-6f);
  // Both calls count, including the one made while the editor was attached.
  EXPECT_EQ(2, state->updateCount);
}

TEST_F(UIStateTest, RenderDrawsTheFrameInLayerOrder) {
  NotingState* state = Make("ui/credits.ui");
  state->Enter();
  // Frame rate display, a queued debug box and a running transition give every optional layer
  // something to draw.
  state->showFrameRate = true;
  GameClock::Instance().framesPerSecond = 12.5f;
  dd::DebugDraw::Instance().AddBox2D(Vec2(0.1f, 0.1f), Vec2(0.2f, 0.2f), 0xFFFF0000u, true);
  GameFlowManager::Instance().GetTransitions().Start("fade", "elsewhere", "", {});
  journal().clear();

  EXPECT_TRUE(state->Render());
  Journal drawn;
  for (const std::string& call : journal()) {
    // Render-state and transform calls are filtered out so the expectation checks layer order
    // only.
    if (call.rfind("SetRenderState", 0) != 0 && call.rfind("SetTransform", 0) != 0) {
      drawn.push_back(call);
    }
  }
  const Journal expected = {"Camera.Begin",
                            "SetDefaultRenderStates",
                            "BeforeUI",
                            "SetBilinearFilter(1)",
                            "UI",
                            "AfterUI",
                            "SetBilinearFilter(0)",  // the setting from before
                            "DrawArray",             // the queued debug box
                            "SetDefaultRenderStates",
                            "DrawArray",  // the transition
                            "Camera.End",
                            "Camera.Present"};
  EXPECT_EQ(expected, drawn);
  EXPECT_TRUE(FontManager::Instance().GetQueue().empty());

  // Without the transition switch the frame carries none; a filter that was on stays on.
  state->drawTransitions = false;
  // With the filter already on, the state puts back the prior setting after the UI rather than
  // forcing it off.
  gfx_.SetBilinearFilter(true);
  journal().clear();
  state->Render();
  EXPECT_TRUE(gfx_.IsBilinear());
  // Without the transition pass, default render states are set once instead of twice.
  EXPECT_EQ(1, std::count(journal().begin(), journal().end(), "SetDefaultRenderStates"));
}

TEST_F(UIStateTest, RenderFailsWhenTheFrameCannotBegin) {
  NotingState* state = Make("ui/credits.ui");
  camera_.beginResult = false;
  journal().clear();
  EXPECT_FALSE(state->Render());
  // A failed Begin stops the frame before any layer draws or End is called.
  EXPECT_EQ((Journal{"Camera.Begin"}), journal());

  // A state built with no camera also cannot render.
  NotingState cameraless(nullptr, "", "", "");
  EXPECT_FALSE(cameraless.Render());
}

TEST_F(UIStateTest, DrawWithFlagsDrawsTheChosenLayers) {
  NotingState* state = Make("ui/credits.ui");
  state->Enter();
  struct Case {
    bool front, ui;
    Journal expected;
  };
  // BeforeUI draws in every case; the ui flag controls the widgets and the front flag controls
  // AfterUI.
  const Case cases[] = {
      {true, true, {"BeforeUI", "UI", "AfterUI"}},
      {false, true, {"BeforeUI", "UI"}},
      {true, false, {"BeforeUI", "AfterUI"}},
  };
  for (const Case& c : cases) {
    journal().clear();
    state->DrawWithFlags(c.front, c.ui);
    EXPECT_EQ(c.expected, journal()) << c.front << c.ui;
  }
}

TEST_F(UIStateTest, MissingWidgetsAreLoggedAndBindNothing) {
  UIState* state = Make("ui/credits.ui");
  // The error quotes the state's name, "credits".
  const std::string error = "No ui Widget Nope exists in the panel/state credits";

  EXPECT_EQ(nullptr, state->FindWidget("Nope"));
  EXPECT_EQ(1u, CountOccurrences(log_.text(), error));
  log_.clear();

  ui::EventDelegate callback;
  callback.BindFunction([](int32_t, UIWidget*) {});
  state->SetWidgetCallback("Nope", callback, ui::kEventLmbRelease);
  EXPECT_EQ(1u, CountOccurrences(log_.text(), error));
  log_.clear();

  // Logged by the lookup and once more by the binding.
  state->BindStateButton("Nope", "menu", "", {}, {});
  EXPECT_EQ(2u, CountOccurrences(log_.text(), error));
  // A missing widget registers no transition binding.
  EXPECT_TRUE(GameFlowManager::Instance().GetTransitions().GetBindings().empty());
}

// The captureless callbacks report through these globals.
UIWidget* g_clicked = nullptr;
int32_t g_clickedEvent = -1;

TEST_F(UIStateTest, BindingsReachTheirWidgets) {
  UIState* state = Make("ui/credits.ui");
  UIWidget* back = state->FindWidget("Back");
  ASSERT_NE(nullptr, back);

  g_clicked = nullptr;
  ui::EventDelegate callback;
  callback.BindFunction([](int32_t id, UIWidget* w) {
    g_clickedEvent = id;
    g_clicked = w;
  });
  state->SetWidgetCallback("Back", callback, ui::kEventLmbRelease);
  EXPECT_TRUE(back->FireEvent(ui::kEventLmbRelease));
  EXPECT_EQ(back, g_clicked);
  EXPECT_EQ(ui::kEventLmbRelease, g_clickedEvent);

  // Names are matched whatever their letter case.
  EXPECT_EQ(back, state->FindWidget("bACK"));
  g_clicked = nullptr;
  state->SetWidgetCallback("BACK", callback, ui::kEventLmbRelease);
  EXPECT_TRUE(back->FireEvent(ui::kEventLmbRelease));
  EXPECT_EQ(back, g_clicked);
  EXPECT_EQ(0u, CountOccurrences(log_.text(), "No ui Widget"));

  // The lookup ignores case, so "back" binds the same widget.
  state->BindStateButton("back", "menu", "fade", {}, {});
  const auto& bindings = GameFlowManager::Instance().GetTransitions().GetBindings();
  ASSERT_EQ(1u, bindings.size());
  EXPECT_EQ(back, bindings[0].widget);
  EXPECT_EQ("menu", bindings[0].stateName);

  // The popup binding goes to the popup manager, which takes a widget once; a missing widget
  // is left out.
  state->BindPopupButton("BACK", "settings", {}, {});
  state->BindPopupButton("Nope", "settings", {}, {});
  EXPECT_EQ(0u, CountOccurrences(log_.text(), "There's already a popup registered"));
  state->BindPopupButton("Back", "settings", {}, {});
  EXPECT_EQ(1u, CountOccurrences(log_.text(), "There's already a popup registered for Back"));
  // The popup manager is a singleton holding this registration, so it is reset before the next
  // test.
  gameflow::UIPopupManager::Instance().Reset();
}

class UIStateNavigateTest : public UIStateTest {
 protected:
  // The list holds Back, Up and Field and leaves Outside out. The journal is cleared so only
  // Navigate's effects are compared.
  void SetUp() override {
    UIStateTest::SetUp();
    state_ = Make("ui/credits.ui");
    for (const char* n : {"Back", "Up", "Field"}) nav_.push_back(state_->FindWidget(n));
    state_->navigationWidgets = nav_;
    journal().clear();
  }
  UIState* state_ = nullptr;
  std::vector<UIWidget*> nav_;
};

TEST_F(UIStateNavigateTest, VerticalStepsWrapAround) {
  struct Case {
    int32_t from;
    int step;
    int32_t to;
  };
  // From 2 a +1 step wraps to 0, from 0 a -1 step wraps to 2, and from 0 a +1 step goes to 1.
  const Case cases[] = {{2, 1, 0}, {0, -1, 2}, {0, 1, 1}};
  for (const Case& c : cases) {
    journal().clear();
    state_->navigationIndex = c.from;
    state_->Navigate(0, c.step, 0);
    EXPECT_EQ(c.to, state_->navigationIndex) << c.from << " " << c.step;
    EXPECT_EQ(nav_[static_cast<size_t>(c.to)], ui_.GetFocusWidget());
    EXPECT_EQ((Journal{"Sample button_rollover"}), journal());
  }
  // No step: no sound, the selection just takes the focus.
  journal().clear();
  ui_.SetFocusWidget(nullptr);
  // The last case left the index at 1, so that widget regains the focus.
  state_->Navigate(0, 0, 0);
  EXPECT_TRUE(journal().empty());
  EXPECT_EQ(nav_[1], ui_.GetFocusWidget());
}

TEST_F(UIStateNavigateTest, PressClicksTheSelectedWidget) {
  UIWidget* back = nav_[0];
  g_clicked = nullptr;
  ui::EventDelegate callback;
  callback.BindFunction([](int32_t id, UIWidget* w) {
    g_clickedEvent = id;
    g_clicked = w;
  });
  // The widget has both a delegate and a script chunk. A press fires the delegate, runs the chunk
  // through the console, then plays the press sound.
  back->SetEventDelegate(ui::kEventLmbRelease, callback);
  back->eventChunks[ui::kEventLmbRelease] = "go_back()";
  state_->Navigate(0, 0, 1);
  EXPECT_EQ(back, g_clicked);
  EXPECT_EQ(ui::kEventLmbRelease, g_clickedEvent);
  EXPECT_EQ((Journal{"Console go_back()", "Sample button_press"}), journal());

  // Nothing to run: no press sound.
  journal().clear();
  state_->navigationIndex = 1;
  // Up has neither a chunk nor a delegate.
  state_->Navigate(0, 0, 1);
  EXPECT_TRUE(journal().empty());
}

TEST_F(UIStateNavigateTest, PressBackGoesToTheNextStateWhateverTheList) {
  GameFlowManager& flow = GameFlowManager::Instance();
  // Ownership moves to the flow manager, so the state is released from states_ to avoid a second
  // delete; state_ still points at it.
  flow.Register("credits", states_.back().release());
  flow.Jump("credits");
  ASSERT_EQ(state_, flow.GetCurrentState());
  // The cleared list shows that a back press does not depend on the navigation widgets.
  state_->navigationWidgets.clear();
  state_->nextState = "menu";
  state_->Navigate(0, 0, -1);
  EXPECT_TRUE(flow.GetTransitions().IsRunning());
  EXPECT_EQ("menu", flow.GetTransitions().GetTarget());

  // Without a next state the press does nothing more.
  flow.GetTransitions().Reset();
  state_->nextState.clear();
  state_->Navigate(0, 0, -1);
  EXPECT_FALSE(flow.GetTransitions().IsRunning());
}

TEST_F(UIStateNavigateTest, SideKeysFireEventsAndTheSelectionFollowsTheFocus) {
  UIWidget* back = nav_[0];
  UIWidget* up = nav_[1];
  state_->navigationIndex = 1;

  // No handler and no link: nothing happens.
  state_->Navigate(-1, 0, 0);
  EXPECT_TRUE(journal().empty());
  EXPECT_EQ(up, ui_.GetFocusWidget());

  // A handler that keeps the focus: the press sound, the selection stays.
  ui::EventDelegate callback;
  callback.BindFunction([](int32_t id, UIWidget*) { Note("Event " + std::to_string(id)); });
  up->SetEventDelegate(ui::kEventRightKey, callback);
  state_->Navigate(1, 0, 0);
  // The handler prints the right-key event id it receives.
  EXPECT_EQ((Journal{"Event 24", "Sample button_press"}), journal());
  EXPECT_EQ(1, state_->navigationIndex);

  // The left link moves the focus to an editable listed widget: the selection follows.
  up->previous = "Field";
  journal().clear();
  state_->Navigate(-1, 0, 0);
  EXPECT_EQ((Journal{"Sample button_press"}), journal());
  EXPECT_EQ(2, state_->navigationIndex);
  EXPECT_EQ(nav_[2], ui_.GetFocusWidget());

  // Focus moved to a widget outside the list: it goes back to the selected one.
  back->Next = "Outside";
  state_->navigationIndex = 0;
  state_->Navigate(1, 0, 0);
  EXPECT_EQ(0, state_->navigationIndex);
  EXPECT_EQ(back, ui_.GetFocusWidget());
}

}  // namespace
