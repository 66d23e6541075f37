// The in-room cutscene: loading its tables, the actors' frames (waits, moves, events, custom
// actions, removal) tick by tick, and the drawing order.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/game_clock.h"
#include "cutscene/cutscene_object.h"
#include "hom/room/hom_room_cutscene.h"
#include "hom/room/hom_scene_item_kinds.h"
#include "room_fixture.h"

namespace {

// What the probes did, in order: "<name>:<call>".
std::vector<std::string>& ProbeCalls() {
  // Shared by every probe, so calls from different actors are seen in one order.
  static std::vector<std::string> calls;
  return calls;
}

// Counts its updates and logs each render, Init and animation change as "<name>:<call>", using the
// name held by the base object.
class ProbeObject : public cutscene::CutsceneObject {
 public:
  using cutscene::CutsceneObject::CutsceneObject;
  void Update(float) override { ++updates; }
  void Render(const Vec2&, float) override { ProbeCalls().push_back(name + ":render"); }
  void Init(const std::string& data) override { ProbeCalls().push_back(name + ":init " + data); }
  void SetAnimation(const std::string& anim) override {
    ProbeCalls().push_back(name + ":anim " + anim);
  }
  int updates = 0;
};

// Factory registered for the "probe" type. Each call makes a new ProbeObject for the owner it is
// given.
cutscene::CutsceneObject* MakeProbe(void* owner) {
  return new ProbeObject(owner);
}

// One call of the custom-action handler, as RecordCustom received it.
struct CustomRun {
  std::string action;
  std::string target;
  std::string actor;
  void* user = nullptr;
};

std::vector<CustomRun>& CustomRuns() {
  static std::vector<CustomRun> runs;
  return runs;
}

void RecordCustom(const std::string& action, const std::string& target, hom::CutsceneActor* actor,
                  void* user) {
  // An empty actor name is stored when the handler is called without an actor.
  CustomRuns().push_back({action, target, actor ? actor->name : std::string(), user});
}

class RoomCutsceneTest : public room_test::RoomTest {
 protected:
  // Registers the probe type and clears both records. It sets the clock's frame time to zero
  // because delays count by that time, not by the time passed to Update, so DelayTime never runs
  // out unless a test sets it.
  RoomCutsceneTest() {
    std::filesystem::create_directories(dir_.File("cutscenes"));
    hom::HOMCutsceneActorTypes::Instance().Register("probe", &MakeProbe, true);
    ProbeCalls().clear();
    CustomRuns().clear();
    // The clock is shared by every test, so its frame time is saved here and restored in the
    // destructor.
    savedFrameTime_ = GameClock::Instance().frameTime;
    GameClock::Instance().frameTime = 0.0f;
  }
  ~RoomCutsceneTest() override { GameClock::Instance().frameTime = savedFrameTime_; }

  // Loads a file of the actor tables (Lua text) whose names are listed.
  void Load(const std::string& names, const std::string& actors) {
    // The Cutscene table lists the actor names. Each actor's own table follows as a global of that
    // name, which is where the loader finds it.
    dir_.Write("cutscenes/t.lua", "Cutscene = { Actors = { " + names + " } }\n" + actors);
    ASSERT_TRUE(scene_.Load("cutscenes/t.lua"));
  }
  ProbeObject* Probe(const std::string& name) {
    hom::CutsceneActor* actor = scene_.FindActor(name);
    // Every actor in these tests is built by MakeProbe, so the cast holds. Returns null when no
    // actor has the name.
    return actor ? static_cast<ProbeObject*>(actor->object) : nullptr;
  }
  // Requires the actor to exist. frameIndex is the next frame to play, so it reads 1 once the
  // first frame has run.
  int FrameIndex(const std::string& name) { return scene_.FindActor(name)->frameIndex; }

  hom::HOMRoomCutscene scene_;
  float savedFrameTime_ = 0.0f;
};

TEST_F(RoomCutsceneTest, RefusedFilesAndActorsAreLogged) {
  struct Case {
    const char* text;  // nullptr: no file
    bool loads;
    const char* message;
  };
  // A missing file or bad Lua fails to load, and a file without Cutscene or without its Actors
  // fails to parse. An actor with no frames or an unknown type is only logged and left out, while
  // the load still succeeds.
  const Case cases[] = {
      {nullptr, false, "Unable to load cutscene data cutscenes/t.lua!"},
      {"this is not lua", false, "Unable to load cutscene data cutscenes/t.lua!"},
      {"Actors = {}", false, "Unable to parse cutscene data cutscenes/t.lua!"},
      {"Cutscene = { Music = 'm' }", false, "Unable to parse actor data cutscenes/t.lua!"},
      {"Cutscene = { Actors = { 'a' } } a = { Type = 'probe' }", true,
       "Actor contains no frames! Unable to load a"},
      {"Cutscene = { Actors = { 'a' } } a = { Type = 'nosuch', Frames = {} }", true,
       "Invalid Type/FromData: Unable to load actor a"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir_.File("cutscenes/t.lua"));
    if (c.text) dir_.Write("cutscenes/t.lua", c.text);
    room_test::RoomLogLines().clear();
    // A fresh scene for each case, so actors left from an earlier case cannot hide an empty
    // result.
    hom::HOMRoomCutscene scene;
    EXPECT_EQ(scene.Load("cutscenes/t.lua"), c.loads) << (c.text ? c.text : "(none)");
    EXPECT_TRUE(Logged(c.message)) << c.message;
    EXPECT_TRUE(scene.Actors().empty());
  }
}

TEST_F(RoomCutsceneTest, ActorsComeFromTheListInOrderAndAreSetUpFromTheirData) {
  dir_.Write("cutscenes/t.lua", R"(
Cutscene = { Music = "theme", Waypoints = "wp", NextCutscene = "next",
             Actors = { "a", 7, "b", "notatable" } }
notatable = 3
a = { Type = "PROBE", FromData = "guide", Frames = { { }, "skip", { ToDelete = true } } }
b = { Type = "probe", Frames = { } })");
  // In the actor list the number 7 and the name bound to 3 are skipped, and so is the string
  // "skip" among a's frames. The type compares without letter case, and only an actor with
  // FromData gets Init.
  ASSERT_TRUE(scene_.Load("cutscenes/t.lua"));
  ASSERT_EQ(scene_.Actors().size(), 2u);
  EXPECT_EQ(scene_.Actors()[0]->name, "a");
  EXPECT_EQ(scene_.Actors()[1]->name, "b");
  EXPECT_EQ(scene_.Actors()[0]->frames.size(), 2u) << "elements that are not tables skipped";
  EXPECT_TRUE(scene_.Actors()[0]->frames[1].ToDelete);
  EXPECT_EQ(ProbeCalls(), std::vector<std::string>{"a:init guide"}) << "no data, no Init";
  EXPECT_EQ(scene_.Music, "theme");
  EXPECT_EQ(scene_.Waypoints, "wp");
  EXPECT_EQ(scene_.NextCutscene, "next");
}

TEST_F(RoomCutsceneTest, PointsResolveToScreenFractionsAndWaypointsToTheOrigin) {
  struct Case {
    const char* lua;
    bool set;
    Vec2 at;
  };
  // Pixel points are divided by 1024 and 768, so 512 and 384 both give 0.5. A non-number
  // coordinate reads as -1, giving -1/1024. A single number is a waypoint and resolves to the
  // origin here. A three-element table or a string leaves the point unset.
  const Case cases[] = {
      {"{ 512, 384 }", true, Vec2(0.5f, 0.5f)},
      {"{ 0, 384 }", true, Vec2(0.0f, 0.5f)},
      {"{ 'x', 384 }", true, Vec2(-1.0f / 1024.0f, 0.5f)},
      {"3", true, Vec2(0.0f, 0.0f)},
      {"{ 1, 2, 3 }", false, Vec2(0.0f, 0.0f)},
      {"'here'", false, Vec2(0.0f, 0.0f)},
  };
  std::string actors;
  std::string names;
  // One actor per case, named p0 to p5, each with a single frame whose From is the case's text.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const std::string n = "p" + std::to_string(i);
    names += "'" + n + "',";
    actors += n + " = { Type = 'probe', Frames = { { From = " + cases[i].lua + " } } }\n";
  }
  Load(names, actors);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const hom::CutscenePoint& p = scene_.FindActor("p" + std::to_string(i))->frames[0].From;
    EXPECT_EQ(p.IsSet(), cases[i].set) << cases[i].lua;
    const Vec2 at = scene_.ResolvePoint(p);
    EXPECT_FLOAT_EQ(at.x, cases[i].at.x) << cases[i].lua;
    EXPECT_FLOAT_EQ(at.y, cases[i].at.y) << cases[i].lua;
  }
  // An unset From does not move the object.
  Probe("p4")->position = Vec2(0.3f, 0.3f);
  scene_.Update(0.1f);
  EXPECT_FLOAT_EQ(Probe("p4")->position.x, 0.3f);
  EXPECT_FLOAT_EQ(Probe("p0")->position.x, 0.5f);
}

TEST_F(RoomCutsceneTest, FramesWithoutAMoveRunOnePerTickAndRemovalStopsTheActor) {
  Load("'a', 'b'", R"(
a = { Type = "probe", Frames = { { SetAnimation = "one" }, { SetAnimation = "two" },
                                 { ToDelete = true }, { SetAnimation = "never" } } }
b = { Type = "probe", Frames = { } })");
  // Nothing starts before the first Update. Each Update then plays one frame that has no move, so
  // a's index goes 1, then 2. The third tick reaches ToDelete and removes a before "never" can
  // play.
  EXPECT_FALSE(scene_.FindActor("a")->started);
  scene_.Update(0.1f);
  EXPECT_TRUE(scene_.FindActor("a")->started);
  EXPECT_FALSE(scene_.FindActor("b")->started) << "an actor without frames never shows";
  EXPECT_EQ(FrameIndex("a"), 1);
  scene_.Update(0.1f);
  EXPECT_EQ(FrameIndex("a"), 2);
  EXPECT_FALSE(scene_.IsFinished());
  scene_.Update(0.1f);
  EXPECT_TRUE(scene_.FindActor("a")->removed);
  const int updates = Probe("a")->updates;
  scene_.Update(0.1f);
  EXPECT_TRUE(scene_.IsFinished()) << "a removed actor has no frame left to play";
  EXPECT_EQ(Probe("a")->updates, updates) << "a removed actor is not updated";
  EXPECT_EQ(ProbeCalls(), (std::vector<std::string>{"a:anim one", "a:anim two"}));
  // b never starts, yet it is updated on all four ticks.
  EXPECT_EQ(Probe("b")->updates, 4) << "updated after its frames are done";

  ProbeCalls().clear();
  scene_.Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(ProbeCalls().empty()) << "removed and never-started actors are not drawn";
}

TEST_F(RoomCutsceneTest, MoveRunsLinearlyOverItsTimeAndStopsShortOfTheTarget) {
  Load("'a', 'b', 'c'", R"(
a = { Type = "probe", Frames = { { From = { 0, 384 }, To = { 1024, 384 }, Duration = 2,
                                   SetSort = 5, Flip = true } } }
b = { Type = "probe", Frames = { { To = { 512, 384 }, MoveSpeed = 0.5 } } }
c = { Type = "probe", Frames = { { To = { 512, 384 }, MoveSpeed = 0 } } })");
  ProbeObject* a = Probe("a");
  // a runs from x 0 to x 1 over 2 s. After 0.5 s x is 0.25 and after 1.5 s it is 0.75. The tick
  // that brings the total to 2.1 s ends the frame without placing a at 1.0.
  scene_.Update(0.5f);
  EXPECT_NEAR(a->position.x, 0.25f, 1e-5f);
  EXPECT_FLOAT_EQ(a->position.y, 0.5f);
  EXPECT_FLOAT_EQ(a->sort, 5.0f);
  EXPECT_TRUE(a->flipped);
  scene_.Update(1.0f);
  EXPECT_NEAR(a->position.x, 0.75f, 1e-5f);
  scene_.Update(0.6f);
  EXPECT_NEAR(a->position.x, 0.75f, 1e-5f) << "the tick that runs out sets no position";
  EXPECT_EQ(FrameIndex("a"), 1);
  // Distance ~0.707 at 0.5 per second: ~1.41 s. MoveSpeed 0: one second.
  EXPECT_FLOAT_EQ(scene_.FindActor("b")->moveTimer.duration, std::sqrt(0.5f) / 0.5f);
  EXPECT_FLOAT_EQ(scene_.FindActor("c")->moveTimer.duration, 1.0f);
}

TEST_F(RoomCutsceneTest, EventsGateFramesAndDelayTimeCountsOnlyAfterTheEvent) {
  // Delays now count 0.25 per tick whatever Update is given, so a DelayTime of 0.5 takes two
  // ticks.
  GameClock::Instance().frameTime = 0.25f;
  // Actors are walked from the last: "late" (first) sees "early"'s event a tick later,
  // "waiter" (last) sees nothing raised before it in its tick.
  Load("'late', 'early', 'waiter'", R"(
late = { Type = "probe", Frames = { { DelayEvent = "GO", SetAnimation = "late" } } }
early = { Type = "probe", Frames = { { DelayTime = 0.5, TriggerEvent = "go" },
                                     { TriggerEvent = "GO" } } }
waiter = { Type = "probe", Frames = { { DelayEvent = "go", DelayTime = 0.5,
                                        SetAnimation = "waited" } } })");
  scene_.Update(0.1f);  // early: 0.25 of 0.5 waited
  EXPECT_TRUE(scene_.Events().empty());
  scene_.Update(0.1f);  // early raises "go"; late is handled after it in the same tick
  ASSERT_EQ(scene_.Events().size(), 1u);
  EXPECT_EQ(scene_.Events()[0].actor, scene_.FindActor("early"));
  EXPECT_EQ(ProbeCalls(), std::vector<std::string>{"late:anim late"});
  // waiter counts nothing until "go" is raised, and in this tick it was walked before early raised
  // it.
  EXPECT_EQ(scene_.FindActor("waiter")->delayTime, 0.0f) << "no counting before the event";
  scene_.Update(0.1f);  // "GO" again: recorded once; waiter counts 0.25
  // Event names compare without letter case: "GO" after "go" adds no second event, and late's
  // DelayEvent "GO" was met by "go".
  EXPECT_EQ(scene_.Events().size(), 1u);
  EXPECT_EQ(ProbeCalls().size(), 1u);
  // waiter's second counted tick reaches 0.5, so it plays its animation.
  scene_.Update(0.1f);
  EXPECT_EQ(ProbeCalls().back(), "waiter:anim waited");
}

TEST_F(RoomCutsceneTest, DelayAnimationWaitsForTheEndOfTheObjectsAnimation) {
  Load("'counted', 'character', 'other'", R"(
counted = { Type = "probe", Frames = { { DelayAnimation = true } } }
character = { Type = "probe", Frames = { { DelayAnimation = true } } }
other = { Type = "probe", Frames = { { DelayAnimation = true } } })");
  // A counted animation waits for its last frame, frameCount - 1 = 9. A character waits for its
  // frame to come back to 0. Any other kind does not wait.
  Probe("counted")->frameCount = 10;
  Probe("counted")->frame = 3;
  Probe("character")->kind = cutscene::kObjectCharacter;
  Probe("character")->frame = 1;
  scene_.Update(0.1f);
  EXPECT_EQ(FrameIndex("counted"), 0);
  // The frame the object was at on the waiting tick is kept on the actor.
  EXPECT_EQ(scene_.FindActor("counted")->objectFrame, 3);
  EXPECT_EQ(FrameIndex("character"), 0);
  EXPECT_EQ(FrameIndex("other"), 1) << "a kind without an animation end does not wait";
  Probe("counted")->frame = 9;
  Probe("character")->frame = 0;
  scene_.Update(0.1f);
  EXPECT_EQ(FrameIndex("counted"), 1);
  EXPECT_EQ(FrameIndex("character"), 1);
  scene_.Update(0.1f);
  EXPECT_TRUE(scene_.IsFinished());
}

TEST_F(RoomCutsceneTest, CustomActionsGoToTheHandlerAndDrawingOrderIsStableBySort) {
  int userWord = 0;
  // The handler and its user pointer are handed on with each CustomAction.
  scene_.handler = &RecordCustom;
  scene_.user = &userWord;
  Load("'a', 'b', 'c'", R"(
a = { Type = "probe", Frames = { { CustomAction = "RUN[x]", CustomTarget = "box" },
                                 { CustomTarget = "ignored" } } }
b = { Type = "probe", Frames = { { } } }
c = { Type = "probe", Frames = { { } } })");
  // b and c share sort 1, so the stable order keeps b before c, and a, at sort 2, draws last.
  Probe("a")->sort = 2.0f;
  Probe("b")->sort = 1.0f;
  Probe("c")->sort = 1.0f;
  scene_.Update(0.1f);
  scene_.Update(0.1f);
  // A CustomTarget alone, as in a's second frame, calls nothing.
  ASSERT_EQ(CustomRuns().size(), 1u) << "a frame without CustomAction calls nothing";
  EXPECT_EQ(CustomRuns()[0].action, "RUN[x]");
  EXPECT_EQ(CustomRuns()[0].target, "box");
  EXPECT_EQ(CustomRuns()[0].actor, "a");
  EXPECT_EQ(CustomRuns()[0].user, &userWord);

  ProbeCalls().clear();
  scene_.Render(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(ProbeCalls(), (std::vector<std::string>{"b:render", "c:render", "a:render"}));
  EXPECT_EQ(scene_.Actors()[0]->name, "b") << "the list itself is reordered";
}

}  // namespace
