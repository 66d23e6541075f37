/*
 * Tests the transition manager: the out and in pair it runs, how it blocks and restores UI input,
 * the named and random transition kinds, the shapes each kind draws, the swirl's screen capture,
 * and widget bindings. A fixture routes warning and error log lines and console commands into
 * globals, registers an "old" and a "new" state, and clears the shared singletons before and after
 * each test. Fake states, render targets and graphics record each call made to them so that tests
 * can compare counts, sizes and colours. A scripted random source makes the random kind choice
 * predictable.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "gameflow/game_flow_manager.h"
#include "gameflow/game_state.h"
#include "gameflow/transition_manager.h"
#include "graphics/fake_graphics.h"
#include "graphics/image_cache.h"
#include "ui/console.h"
#include "ui/mouse_device.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"
#include "vfx/vert_grid.h"

namespace {

using gameflow::GameFlowManager;
using gameflow::GameTransition;
using gameflow::TransitionCallback;
using gameflow::TransitionManager;

// Gathers the text of each warning and error line while a test runs; tests search it with find, so
// lines can run together.
std::string g_transitionLog;
// The transitions' console lines, taken by a console command handler before the script.
std::vector<std::string> g_transitionCommands;
// Key for registering the command recorder; ResetAll removes the handler by the same key.
constexpr uintptr_t kRecorderId = 0x7e57;
// Scripted values for the random source; ScriptedTransitionRandom cycles through them from
// g_transitionRandomAt.
std::vector<int> g_transitionRandoms;
size_t g_transitionRandomAt = 0;

// Installed as the log's line callback by SetUp; it only receives the levels whose output mask
// SetUp extends.
bool KeepTransitionLogLine(const char* line) {
  g_transitionLog += line;
  return true;
}
// Keeps each console line the transitions issue, in order, so tests can compare the whole list.
bool RecordTransitionCommand(const std::string& line, uintptr_t) {
  g_transitionCommands.push_back(line);
  return true;
}
// Wraps around the script, so {5} returns 5 on every call and an eight-value script repeats after
// eight calls.
int ScriptedTransitionRandom() {
  return g_transitionRandoms[g_transitionRandomAt++ % g_transitionRandoms.size()];
}

// A game state that logs each Update frame time and each DrawWithFlags pair, so tests can see
// whether and how a transition drove it.
class TransitionTestState : public gameflow::GameState {
 public:
  bool Render() override { return true; }
  void PreEnter() override {}
  bool Update(float dt) override {
    updates.push_back(dt);
    return true;
  }
  void DrawWithFlags(bool front, bool ui) override { draws.push_back({front, ui}); }
  std::vector<float> updates;
  std::vector<std::pair<bool, bool>> draws;
};

// Callback target that counts how often it fired and keeps the transition it was given; a jump
// with no transition passes nullptr.
struct CallbackCounter {
  void Fired(GameTransition* t) {
    ++count;
    last = t;
  }
  int count = 0;
  GameTransition* last = nullptr;
};

// Render targets of a pool, recording what happens to them.
class TransitionFakeTarget : public ImageCache {
 public:
  // Records the requested size so the swirl test can check that the capture was rounded up to 1024
  // by 1024.
  bool Create(int32_t w, int32_t h, int32_t bitsPerPixel) override {
    width = w;
    height = h;
    bits = bitsPerPixel;
    return true;
  }
  void Clear(uint32_t color) override { clears.push_back(color); }
  void ReleaseDeviceObjects() override {}
  bool Recreate() override { return true; }
  void Bind(uint32_t stage) override { bound.push_back(stage); }
  std::vector<uint32_t> clears;
  std::vector<uint32_t> bound;
};

// Pool whose entries are recording fake targets; the graphics object has one only after GivePool.
class TransitionFakePool : public ImageCachePool {
 public:
  std::unique_ptr<ImageCache> CreateEntry() override {
    return std::make_unique<TransitionFakeTarget>();
  }
};

// Fake graphics that also records each indexed draw as a pair of vertex count and index count; the
// swirl grid is drawn through this path.
class TransitionGraphics : public graphics_test::FakeGraphics {
 public:
  // Without this call the swirl has no render target and ends in its first tick.
  void GivePool() { pool_ = std::make_unique<TransitionFakePool>(); }
  void DrawIndexedArray(const ScreenVertex*, uint32_t vertexCount, const uint16_t*,
                        uint32_t indexCount, uint32_t) override {
    indexed.push_back({vertexCount, indexCount});
  }
  std::vector<std::pair<uint32_t, uint32_t>> indexed;
};

class TransitionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The drawing tests turn screen fractions into pixels using these 800 by 600 metrics.
    SetScreenMetrics(800, 600);
    // Clears whatever an earlier test left in the singletons before this test saves and changes
    // any settings.
    ResetAll();
    Log& log = Log::Instance();
    savedCallback_ = log.lineCallback;
    savedMaskWarning_ = log.outputMask[MSG_WARNING];
    savedMaskError_ = log.outputMask[MSG_ERROR];
    log.lineCallback = &KeepTransitionLogLine;
    // Routes warnings and errors to the callback as well; TearDown restores the saved masks and
    // callback.
    log.outputMask[MSG_WARNING] |= LOG_OUT_CALLBACK;
    log.outputMask[MSG_ERROR] |= LOG_OUT_CALLBACK;
    g_transitionLog.clear();
    g_transitionCommands.clear();
    // Transition commands reach RecordTransitionCommand rather than running as real console
    // commands.
    console::Console::Instance().SetCommandHandler(kRecorderId, &RecordTransitionCommand, 0);
    oldState = AddState("old");
    newState = AddState("new");
  }
  void TearDown() override {
    Log& log = Log::Instance();
    log.lineCallback = savedCallback_;
    log.outputMask[MSG_WARNING] = savedMaskWarning_;
    log.outputMask[MSG_ERROR] = savedMaskError_;
    ResetAll();
  }
  // Returns the singletons to a known state: no flow state, input on, no recorder, and the default
  // random source.
  static void ResetAll() {
    GameFlowManager::Instance().Reset();
    ui::UIManager::Instance().EnableInput(true);
    console::Console::Instance().RemoveCommandHandler(kRecorderId);
    TransitionManager::SetRandomSource(nullptr);
  }
  // Registers a fresh recording state under the name, so Start can resolve its target name to it.
  static TransitionTestState* AddState(const std::string& name) {
    auto* s = new TransitionTestState;
    GameFlowManager::Instance().Register(name, s);
    return s;
  }
  TransitionManager& Manager() { return GameFlowManager::Instance().GetTransitions(); }
  static bool InputOn() { return ui::UIManager::Instance().IsInputEnabled(); }

  // Tests read the draws recorded here after each Render call.
  TransitionGraphics gfx;
  TransitionTestState* oldState = nullptr;
  TransitionTestState* newState = nullptr;

 private:
  Log::LineCallback savedCallback_ = nullptr;
  uint32_t savedMaskWarning_ = 0;
  uint32_t savedMaskError_ = 0;
};

// A fade pair over 1/16 s frames: main (0.8 s) ends in frame 13, hold (0.1 s) in frame 14,
// where the callback and the command run once and the state is asked for; the in transition
// starts opaque and ends 14 frames later with the input back on.
TEST_F(TransitionTest, PairRunsOutHoldsChangesStateThenRunsIn) {
  GameFlowManager::Instance().Enter(oldState);
  CallbackCounter cb;
  // Starts a fade from the old state to "new" with the command "do_it" and a counting callback.
  Manager().Start("fade", "new", "do_it", TransitionCallback::Make<&CallbackCounter::Fired>(&cb));
  GameTransition* out = Manager().GetOut();
  ASSERT_NE(out, nullptr);
  ASSERT_NE(Manager().GetIn(), nullptr);
  // The in transition is created reversed, so it plays the fade backwards.
  EXPECT_TRUE(Manager().GetIn()->reversed);
  const float dt = 1.0f / 16.0f;
  // 13 frames of 1/16 s total 0.8125 s, the first multiple of 1/16 past the 0.8 s main phase;
  // input stays off and the same out transition stays in place.
  for (int frame = 1; frame <= 13; ++frame) {
    Manager().Tick(dt);
    EXPECT_FALSE(InputOn()) << frame;
    EXPECT_EQ(Manager().GetOut(), out) << frame;
  }
  EXPECT_LT(out->main.remaining, 0.0f);
  EXPECT_GT(out->hold.remaining, 0.0f);
  EXPECT_EQ(cb.count, 0);
  EXPECT_EQ(GameFlowManager::Instance().GetPendingState(), nullptr);

  // Frame 14 ends the hold: the callback and the command each run once, the out transition is
  // dropped and "new" becomes pending.
  Manager().Tick(dt);
  EXPECT_EQ(cb.count, 1);
  EXPECT_EQ(cb.last, out);
  EXPECT_EQ(g_transitionCommands, std::vector<std::string>{"do_it"});
  EXPECT_EQ(Manager().GetOut(), nullptr);
  EXPECT_EQ(GameFlowManager::Instance().GetPendingState(), newState);
  EXPECT_EQ(Manager().GetTarget(), "new");

  gfx.draws.clear();
  Manager().Render();
  ASSERT_EQ(gfx.draws.size(), 1u);
  EXPECT_EQ(gfx.draws[0].vertices[0].color, 0xFF000000u);  // the in transition starts opaque

  // The in transition also lasts 14 frames; input returns only on the last one.
  for (int frame = 1; frame <= 13; ++frame) Manager().Tick(dt);
  EXPECT_TRUE(Manager().IsRunning());
  EXPECT_FALSE(InputOn());
  Manager().Tick(dt);
  EXPECT_FALSE(Manager().IsRunning());
  EXPECT_TRUE(InputOn());
  EXPECT_EQ(cb.count, 1);  // the in transition has no callback or command
  EXPECT_EQ(g_transitionCommands.size(), 1u);
}

// At 60 frames a second the fade is opaque after 0.8 s and the state change follows within
// the 0.1 s hold.
TEST_F(TransitionTest, FadeAtSixtyFramesReachesOpaqueThenChangesState) {
  // Drives the out transition at 60 frames a second and reads the alpha of each frame it still
  // exists.
  GameFlowManager::Instance().Enter(oldState);
  Manager().Start("fade", "new", "", TransitionCallback());
  int frames = 0;
  uint32_t lastAlpha = 0;
  // The cap of 100 frames makes a transition that never ends fail the test rather than hang it.
  while (Manager().GetOut() && frames < 100) {
    ++frames;
    Manager().Tick(1.0f / 60.0f);
    if (Manager().GetOut()) {
      gfx.draws.clear();
      Manager().Render();
      // The top byte of the vertex colour holds alpha; the last value read falls in the hold,
      // after the fade has reached full cover.
      lastAlpha = gfx.draws.at(0).vertices[0].color >> 24;
    }
  }
  EXPECT_EQ(lastAlpha, 255u);
  // 0.8 s is 48 frames and 0.1 s is 6 more, so 54 frames; the range allows for float rounding in
  // the timer.
  EXPECT_GE(frames, 54);
  EXPECT_LE(frames, 56);
  EXPECT_EQ(GameFlowManager::Instance().GetPendingState(), newState);
}

TEST_F(TransitionTest, FadeWhiteIsShorterBlackAndNeverRandom) {
  std::unique_ptr<GameTransition> out, in;
  // Name lookup ignores case; the transition keeps the name as it was passed.
  Manager().CreateTransition("FadeWhite", &out, &in);
  ASSERT_NE(out, nullptr);
  EXPECT_FLOAT_EQ(out->main.duration, 0.3f);
  EXPECT_FLOAT_EQ(out->hold.duration, 0.1f);
  // The three channels sum to 0, so the colour is black despite the kind's name.
  EXPECT_EQ(out->color.r + out->color.g + out->color.b, 0);
  EXPECT_EQ(out->name, "FadeWhite");
  // The random list excludes the white fade and both swirls.
  for (const auto* creator : Manager().GetRandomKinds()) {
    EXPECT_NE(creator->name, "fadewhite");
    EXPECT_NE(creator->name, "swirl");
    EXPECT_NE(creator->name, "swirl_all");
  }
}

// An empty name picks rand() modulo the six random kinds, in registration order.
TEST_F(TransitionTest, EmptyNamePicksAmongTheSixRandomKinds) {
  // Values 0 to 5 select each of the six random kinds in turn; 6 % 6 = 0 gives XWipe again and 13
  // % 6 = 1 gives Circle.
  g_transitionRandoms = {0, 1, 2, 3, 4, 5, 6, 13};
  g_transitionRandomAt = 0;
  TransitionManager::SetRandomSource(&ScriptedTransitionRandom);
  const std::vector<const std::type_info*> expected = {
      &typeid(gameflow::GameTransitionXWipe), &typeid(gameflow::GameTransitionCircle),
      &typeid(gameflow::GameTransitionGrid),  &typeid(gameflow::GameTransitionRoll),
      &typeid(gameflow::GameTransitionIris),  &typeid(gameflow::GameTransitionFade),
      &typeid(gameflow::GameTransitionXWipe), &typeid(gameflow::GameTransitionCircle)};
  for (size_t i = 0; i < expected.size(); ++i) {
    std::unique_ptr<GameTransition> out, in;
    Manager().CreateTransition("", &out, &in);
    ASSERT_TRUE(out && in) << i;
    const GameTransition& outRef = *out;
    const GameTransition& inRef = *in;
    EXPECT_EQ(typeid(outRef), *expected[i]) << i;
    EXPECT_EQ(typeid(inRef), *expected[i]) << i;
    // A random pick leaves the name empty; only the in half is reversed, and both halves point
    // back at the manager.
    EXPECT_TRUE(out->name.empty());
    EXPECT_FALSE(out->reversed);
    EXPECT_TRUE(in->reversed);
    EXPECT_EQ(out->owner, &Manager());
    EXPECT_EQ(in->owner, &Manager());
  }
}

TEST_F(TransitionTest, RegistryKeepsFirstKindAndRefusesUnknownNames) {
  // Registering an existing name in another case logs a warning and keeps the first creator; the
  // random list stays at six although the flag is set.
  Manager().RegisterKind("FADE", nullptr, true);
  EXPECT_NE(g_transitionLog.find("already created a transition FADE"), std::string::npos);
  EXPECT_NE(Manager().FindKind("fade")->create, nullptr);
  EXPECT_EQ(Manager().GetRandomKinds().size(), 6u);

  std::unique_ptr<GameTransition> out, in;
  // An unknown name leaves both outputs null and logs the name.
  Manager().CreateTransition("nope", &out, &in);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(in, nullptr);
  EXPECT_NE(g_transitionLog.find("Couldn't find transition nope"), std::string::npos);
}

// A new start throws the running pair away without its callback or command; an unknown
// name ends with no pair and the input on again.
TEST_F(TransitionTest, RestartDropsRunningPairAndUnknownNameRestoresInput) {
  GameFlowManager::Instance().Enter(oldState);
  CallbackCounter first, second;
  // The grid's callback and command must never run, because the roll start discards that pair.
  Manager().Start("grid", "new", "first",
                  TransitionCallback::Make<&CallbackCounter::Fired>(&first));
  Manager().Tick(0.5f);
  EXPECT_FALSE(InputOn());
  Manager().Start("roll", "new", "second",
                  TransitionCallback::Make<&CallbackCounter::Fired>(&second));
  // The new pair starts from its full 0.8 s main phase, whatever time the dropped pair had used.
  EXPECT_FLOAT_EQ(Manager().GetOut()->main.remaining, 0.8f);
  // 1.5 s passes both the 0.8 s main phase and the hold, so only the second pair's callback and
  // command run.
  for (int i = 0; i < 3; ++i) Manager().Tick(0.5f);
  EXPECT_EQ(first.count, 0);
  EXPECT_EQ(second.count, 1);
  EXPECT_EQ(g_transitionCommands, std::vector<std::string>{"second"});

  Manager().Tick(0.1f);  // the in transition runs
  ASSERT_TRUE(Manager().IsRunning());
  EXPECT_FALSE(InputOn());
  // An unknown kind stops the running in transition and turns input back on, but still records
  // "old" as the target.
  Manager().Start("nope", "old", "", TransitionCallback());
  EXPECT_FALSE(Manager().IsRunning());
  EXPECT_TRUE(InputOn());
  EXPECT_EQ(Manager().GetTarget(), "old");
}

// --- Drawing ---------------------------------------------------------------------------------

// Whether a drawn triangle covers the point (screen fractions).
bool TransitionPointCovered(const std::vector<graphics_test::FakeDrawCall>& draws, float fx,
                            float fy) {
  const float px = fx * 800.0f;
  const float py = fy * 600.0f;
  for (const auto& d : draws) {
    for (size_t i = 0; i + 2 < d.vertices.size(); i += 3) {
      const ScreenVertex* t = &d.vertices[i];
      auto edge = [&](const ScreenVertex& a, const ScreenVertex& b) {
        // Edge function: its sign tells which side of the line from a to b the point lies on.
        return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
      };
      const float e0 = edge(t[0], t[1]);
      const float e1 = edge(t[1], t[2]);
      const float e2 = edge(t[2], t[0]);
      // Testing both all-nonnegative and all-nonpositive accepts either winding; a point exactly
      // on an edge counts as covered.
      if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) return true;
    }
  }
  return false;
}

// One expectation: whether the out or in transition of a kind covers a point at half progress.
struct CoverageCase {
  const char* kind;
  bool in;
  float x, y;  // a cell (cell kinds) or a screen fraction
  bool cell;
  bool covered;
};

// Main at half progress; the in transitions use the opposite comparison.
TEST_F(TransitionTest, KindsCoverTheirShapeAtHalfProgress) {
  const CoverageCase cases[] = {
      {"grid", false, 20, 30, true, true},        {"grid", false, 21, 30, true, false},
      {"grid", true, 21, 30, true, true},         {"grid", true, 20, 29, true, false},
      {"circle", false, 48, 20, true, true},      {"circle", false, 49, 20, true, false},
      {"circle", false, 0, 0, true, false},       {"circle", true, 49, 20, true, true},
      {"circle", true, 30, 20, true, false},      {"xwipe", false, 30, 0, true, true},
      {"xwipe", false, 29, 3, true, false},       {"xwipe", false, 30, 4, true, true},
      {"xwipe", false, 31, 7, true, false},       {"xwipe", true, 29, 0, true, true},
      {"xwipe", true, 31, 0, true, false},        {"roll", false, 0.25f, 0.5f, false, true},
      {"roll", false, 0.75f, 0.5f, false, false}, {"roll", true, 0.75f, 0.5f, false, true},
      {"roll", true, 0.25f, 0.5f, false, false},  {"iris", false, 0.5f, 0.5f, false, false},
      {"iris", false, 0.02f, 0.02f, false, true}, {"iris", false, 0.5f, 0.1f, false, false},
      {"iris", false, 0.5f, 0.01f, false, true},  {"iris", true, 0.5f, 0.5f, false, false},
  };
  for (const CoverageCase& c : cases) {
    std::unique_ptr<GameTransition> out, in;
    Manager().CreateTransition(c.kind, &out, &in);
    GameTransition* t = c.in ? in.get() : out.get();
    ASSERT_NE(t, nullptr) << c.kind;
    // The screen kinds have no speed of their own for a room transition to take.
    EXPECT_FLOAT_EQ(t->GetSpeed(), -1.0f) << c.kind;
    // 0.4 s left of the 0.8 s main phase is half progress.
    t->main.remaining = 0.4f;
    gfx.draws.clear();
    t->Render();
    ASSERT_EQ(gfx.draws.size(), 1u) << c.kind;
    // Every kind draws opaque black, untextured, in one draw call.
    EXPECT_EQ(gfx.draws[0].texture, nullptr);
    EXPECT_EQ(gfx.draws[0].vertices.at(0).color, 0xFF000000u);
    // Cell kinds use a 60 by 40 grid and test the cell's centre, so cell (20, 30) gives 20.5 / 60
    // and 30.5 / 40 of the screen.
    const float fx = c.cell ? (c.x + 0.5f) / 60.0f : c.x;
    const float fy = c.cell ? (c.y + 0.5f) / 40.0f : c.y;
    EXPECT_EQ(TransitionPointCovered(gfx.draws, fx, fy), c.covered)
        << c.kind << (c.in ? " in " : " out ") << c.x << "," << c.y;
  }
}

TEST_F(TransitionTest, DrawSizesAndFadeAlpha) {
  std::unique_ptr<GameTransition> out, in;
  Manager().CreateTransition("grid", &out, &in);
  // A negative remaining time is past the end, so every cell is drawn: 60 × 40 cells × 6 vertices
  // = 14400.
  out->main.remaining = -0.01f;  // full cover: every cell in one draw
  gfx.draws.clear();
  out->Render();
  ASSERT_EQ(gfx.draws.size(), 1u);
  EXPECT_EQ(gfx.draws[0].vertices.size(), 14400u);

  // Iris at its default state draws a fixed 192 vertices in one call.
  Manager().CreateTransition("iris", &out, &in);
  gfx.draws.clear();
  out->Render();
  ASSERT_EQ(gfx.draws.size(), 1u);
  EXPECT_EQ(gfx.draws[0].vertices.size(), 192u);

  Manager().CreateTransition("fade", &out, &in);
  out->main.remaining = 0.4f;
  in->main.remaining = 0.2f;
  gfx.draws.clear();
  out->Render();
  in->Render();
  ASSERT_EQ(gfx.draws.size(), 2u);
  // The fade is one full-screen quad made of two triangles.
  EXPECT_EQ(gfx.draws[0].vertices.size(), 6u);
  // Out with 0.4 of 0.8 s left is at progress 0.5; 0.5 × 255 = 127.5 truncates to 0x7F.
  EXPECT_EQ(gfx.draws[0].vertices[0].color, 0x7F000000u);  // 0.5 x 255 truncated
  // In with 0.2 s left is at progress 0.75 and, being reversed, uses 0.25 × 255 = 63.75, truncated
  // to 63.
  EXPECT_EQ(gfx.draws[1].vertices[0].color >> 24, 63u);    // in: 1 - 0.75
}

// --- Swirl -----------------------------------------------------------------------------------

// Without a render target the swirl ends in its first tick, silently, and the state change
// happens in that frame.
TEST_F(TransitionTest, SwirlWithoutTargetEndsAtOnce) {
  // gfx has no pool in this test, so the swirl cannot get a render target.
  GameFlowManager::Instance().Enter(oldState);
  CallbackCounter cb;
  Manager().Start("swirl", "new", "cmd", TransitionCallback::Make<&CallbackCounter::Fired>(&cb));
  // The swirl stops the state from updating while it runs.
  EXPECT_FALSE(Manager().GetOut()->KeepsStateUpdating());
  Manager().Tick(1.0f / 60.0f);
  EXPECT_EQ(Manager().GetOut(), nullptr);
  EXPECT_EQ(GameFlowManager::Instance().GetPendingState(), newState);
  // No callback or command runs during this single tick, though the state change does.
  EXPECT_EQ(cb.count, 0);
  EXPECT_TRUE(g_transitionCommands.empty());
}

TEST_F(TransitionTest, SwirlCapturesOnceDrawsThroughGridAndGivesTargetBack) {
  gfx.GivePool();
  GameFlowManager::Instance().Enter(oldState);
  std::unique_ptr<GameTransition> out, in;
  // "swirl_all" captures the front layer and the UI too, runs at speed 2, and is not drawn as an
  // overlay.
  Manager().CreateTransition("swirl_all", &out, &in);
  auto* swirl = dynamic_cast<gameflow::GameTransitionSwirl*>(out.get());
  ASSERT_NE(swirl, nullptr);
  EXPECT_TRUE(swirl->CapturesAll());
  EXPECT_FLOAT_EQ(swirl->GetSpeed(), 2.0f);
  EXPECT_FALSE(swirl->IsOverlay());

  // A zero frame time neither captures nor builds the grid.
  swirl->Tick(0.0f);  // a frame time of 0 captures nothing
  EXPECT_EQ(swirl->GetGrid(), nullptr);
  swirl->Tick(0.1f);
  ASSERT_NE(swirl->GetPicture(), nullptr);
  ASSERT_NE(swirl->GetGrid(), nullptr);
  // Both screen sides round up to powers of two: 800 and 600 each become 1024.
  EXPECT_EQ(swirl->GetPicture()->width, 1024);
  EXPECT_EQ(swirl->GetPicture()->height, 1024);
  // One draw of the old state with both flags set, and no update first, because the out transition
  // captures the screen as it stands.
  EXPECT_EQ(oldState->draws, (std::vector<std::pair<bool, bool>>{{true, true}}));
  EXPECT_TRUE(oldState->updates.empty());  // only the in transition updates the state first
  EXPECT_EQ(swirl->GetGrid()->GetColumns(), 31u);
  EXPECT_FLOAT_EQ(swirl->GetGrid()->maxAngle, 540.0f);
  // A second tick does not capture again; the state has still been drawn only once.
  swirl->Tick(0.1f);
  EXPECT_EQ(oldState->draws.size(), 1u);
  // The colour is set before the tick advances main: the progress of the frame before.
  EXPECT_NEAR(swirl->GetGrid()->color[0], 1.0f - 0.1f / 0.8f, 1e-5f);

  gfx.draws.clear();
  swirl->Render();
  ASSERT_EQ(gfx.draws.size(), 1u);  // the black backing
  EXPECT_EQ(gfx.draws[0].vertices[0].color, 0xFF000000u);
  ASSERT_EQ(gfx.indexed.size(), 1u);
  // A grid of 31 by 31 vertices makes 30 by 30 quads, each split into two triangles of 3 indices.
  EXPECT_EQ(gfx.indexed[0], (std::pair<uint32_t, uint32_t>{31 * 31, 30 * 30 * 6}));
  // The screen fills only part of the 1024 texture, so the texture coordinates stop at 800/1024
  // and 600/1024.
  EXPECT_NEAR(swirl->GetGrid()->textureMax.x, 800.0f / 1024.0f, 1e-6f);
  EXPECT_NEAR(swirl->GetGrid()->textureMax.y, 600.0f / 1024.0f, 1e-6f);

  ImageCachePool* pool = gfx.GetPool();
  // The capture holds one pool entry until the swirl ends; then the swirl drops its picture and
  // returns the entry.
  EXPECT_EQ(pool->GetUsed().size(), 1u);
  while (!swirl->IsFinished()) swirl->Tick(0.1f);
  EXPECT_EQ(swirl->GetPicture(), nullptr);
  EXPECT_TRUE(pool->GetUsed().empty());

  // The in transition updates the new state once with 0 before capturing it; "swirl" draws
  // without the front layer and the user interface.
  Manager().CreateTransition("swirl", &out, &in);
  in->Tick(0.1f);
  // oldState is still the current state, since this transition was made directly rather than
  // through Start.
  EXPECT_EQ(oldState->updates, std::vector<float>{0.0f});
  EXPECT_EQ(oldState->draws.back(), (std::pair<bool, bool>{false, false}));
  // Destroying the in transition after its capture also returns its target to the pool.
  in.reset();
  EXPECT_TRUE(pool->GetUsed().empty());
  pool->DeleteAll();
}

// Counts left-button releases delivered to the widget.
struct ReleaseCounter {
  void On(int32_t, ui::UIWidget*) { ++count; }
  int count = 0;
};

// The screen the in transition uncovers is already there: a click on it is held while the
// interface is deaf and reaches it, once, when the transition ends. A click on the old screen
// during the out transition, or the release of a press made there, reaches nothing.
TEST_F(TransitionTest, ClickDuringTheInTransitionReachesTheNewScreenWhenItEnds) {
  ui::UIManager& manager = ui::UIManager::Instance();
  // Full-screen panel with a "Yes" widget over 0.4–0.6 by 0.4–0.5; the pointer at (0.5, 0.45) sits
  // inside it.
  ui::UIWidget* panel = manager.CreatePanel("Question");
  panel->SetPos(Vec2(0.0f, 0.0f));
  panel->SetSize(Vec2(1.0f, 1.0f));
  auto* yes = new ui::UIWidget(panel, "Yes");
  ASSERT_TRUE(panel->AddChild(yes));
  yes->SetPos(Vec2(0.4f, 0.4f));
  yes->SetSize(Vec2(0.2f, 0.1f));
  ReleaseCounter clicks;
  yes->SetEventDelegate(ui::kEventLmbRelease,
                        ui::EventDelegate::Make<&ReleaseCounter::On>(&clicks));
  input::MouseDevice& mouse = input::MouseDevice::Instance();
  mouse.OnMove(Vec2(0.5f, 0.45f));
  const float dt = 1.0f / 16.0f;

  Manager().Start("fade", "new", "", TransitionCallback());
  Manager().Tick(dt);
  // This tap happens while the old screen is shown and must never count.
  mouse.OnButtonDown(0);  // a tap on the old screen
  mouse.OnButtonUp(0);
  for (int frame = 2; frame <= 13; ++frame) Manager().Tick(dt);
  mouse.OnButtonDown(0);  // pressed on the old screen, released on the new one
  Manager().Tick(dt);
  // After 14 ticks the out transition has ended and the in transition has taken over.
  ASSERT_EQ(Manager().GetOut(), nullptr);
  ASSERT_NE(Manager().GetIn(), nullptr);
  mouse.OnButtonUp(0);
  Manager().Tick(dt);
  mouse.OnButtonDown(0);  // a tap on the new screen
  mouse.OnButtonUp(0);
  Manager().Tick(dt);
  // Nothing reaches the widget while input is off, even releases made over the new screen.
  EXPECT_EQ(clicks.count, 0);
  EXPECT_FALSE(InputOn());
  // The cap of 20 frames ends the loop if the in transition never stops.
  for (int frame = 0; frame < 20 && Manager().IsRunning(); ++frame) Manager().Tick(dt);
  EXPECT_FALSE(Manager().IsRunning());
  EXPECT_TRUE(InputOn());
  // Exactly one held click is delivered when input returns: the tap made on the new screen.
  EXPECT_EQ(clicks.count, 1);
  mouse.OnButtonDown(0);  // and the interface listens as before
  mouse.OnButtonUp(0);
  EXPECT_EQ(clicks.count, 2);
  manager.RemovePanel(panel, true);
}

TEST(TransitionNextPowerOfTwo, Table) {
  // The result is at least 2, exact powers stay unchanged, and anything above 2^31 gives 0 because
  // no larger power fits in 32 bits.
  const std::pair<uint32_t, uint32_t> cases[] = {{0, 2},
                                                 {1, 2},
                                                 {2, 2},
                                                 {3, 4},
                                                 {800, 1024},
                                                 {1024, 1024},
                                                 {0x80000000u, 0x80000000u},
                                                 {0x80000001u, 0}};
  for (const auto& [in, want] : cases) EXPECT_EQ(gameflow::NextPowerOfTwo(in), want) << in;
}

// --- Widget bindings -------------------------------------------------------------------------

TEST_F(TransitionTest, BoundWidgetClickJumpsOrStartsRandomTransition) {
  // One value, 5, selects the sixth random kind, the fade.
  g_transitionRandoms = {5};  // "fade"
  g_transitionRandomAt = 0;
  TransitionManager::SetRandomSource(&ScriptedTransitionRandom);
  ui::UIWidget button(nullptr, "Play");
  CallbackCounter first, second;
  Manager().BindWidget(&button, "new", "swirl",
                       TransitionCallback::Make<&CallbackCounter::Fired>(&first),
                       TransitionCallback::Make<&CallbackCounter::Fired>(&second));
  // A second binding for the same widget is refused with a log line; a null widget adds nothing.
  Manager().BindWidget(&button, "old", "", TransitionCallback(), TransitionCallback());
  EXPECT_NE(g_transitionLog.find("There's already a transition state registered for Play"),
            std::string::npos);
  ASSERT_EQ(Manager().GetBindings().size(), 1u);
  Manager().BindWidget(nullptr, "old", "", TransitionCallback(), TransitionCallback());
  EXPECT_EQ(Manager().GetBindings().size(), 1u);

  // No current state: a jump, no transition.
  button.FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(first.count, 1);
  EXPECT_EQ(first.last, nullptr);
  EXPECT_EQ(GameFlowManager::Instance().GetCurrentState(), newState);
  EXPECT_FALSE(Manager().IsRunning());

  // With a state: a random kind whatever the binding names, the second callback on the out.
  button.FireEvent(ui::kEventLmbRelease);
  EXPECT_EQ(first.count, 2);
  ASSERT_NE(Manager().GetOut(), nullptr);
  const GameTransition& started = *Manager().GetOut();
  EXPECT_EQ(typeid(started), typeid(gameflow::GameTransitionFade));
  EXPECT_EQ(Manager().GetOut()->callback,
            TransitionCallback::Make<&CallbackCounter::Fired>(&second));
  EXPECT_EQ(Manager().GetTarget(), "new");
}

}  // namespace

namespace {

// Starts another transition from the out transition's callback, while it is still ticking.
struct Restarter {
  void Fired(GameTransition*) {
    ++count;
    GameFlowManager::Instance().GetTransitions().Start("fade", "old", "", TransitionCallback());
  }
  int count = 0;
};

TEST_F(TransitionTest, ACallbackMayStartAnotherTransitionAndDestroyedWidgetsLoseTheirBinding) {
  Restarter restarter;
  Manager().Start("swirl", "new", "", TransitionCallback::Make<&Restarter::Fired>(&restarter));
  // Ticks stop as soon as the callback has run once, with at most 40 ticks of 1/16 s.
  for (int i = 0; i < 40 && restarter.count == 0; ++i) Manager().Tick(1.0f / 16.0f);
  EXPECT_EQ(restarter.count, 1);  // the swirl lived on until its tick ended (ASan would tell)
  ASSERT_TRUE(Manager().IsRunning());
  // The restart made from the callback took over, so the target is now "old".
  EXPECT_EQ(Manager().GetTarget(), "old");

  {
    ui::UIWidget button(nullptr, "Gone");
    Manager().BindWidget(&button, "new", "", TransitionCallback(), TransitionCallback());
    ASSERT_EQ(Manager().GetBindings().size(), 1u);
  }
  EXPECT_TRUE(Manager().GetBindings().empty());
}

}  // namespace
