// Room-change transition pairs on an 800 x 600 screen with a recording render-target pool and
// a bare game state whose drawing and updates are counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "core/screen_metrics.h"
#include "gameflow/game_flow_manager.h"
#include "hom/data/hom_data_effects.h"
#include "hom/room/hom_room.h"
#include "bare_state.h"
#include "hom/state/hom_room_transition.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "vfx/recording_targets.h"

namespace room_transition_test {

// Resetting pool_ leaves the recording targets with no render-target pool, so a test can make
// every part run without a target to draw into.
class TransitionTargets : public vfx_test::RecordingTargets {
 public:
  void DropPool() { pool_.reset(); }
};

// Horizontal extent of one draw's vertices. The extreme starting values let the first vertex
// replace both bounds. For example, vertices at x 0 and 1024 give 1024, which is the
// one-texel-a-pixel check of the crossfade.
float SpanX(const graphics_test::FakeDrawCall& draw) {
  float lo = 1e9f;
  float hi = -1e9f;
  for (const ScreenVertex& v : draw.vertices) {
    lo = std::min(lo, v.x);
    hi = std::max(hi, v.x);
  }
  return hi - lo;
}

// Left edge of a draw. The pan test compares it with a page's position times 800; for example, a
// page at -0.9 starts at -720.
float MinX(const graphics_test::FakeDrawCall& draw) {
  float lo = 1e9f;
  for (const ScreenVertex& v : draw.vertices) lo = std::min(lo, v.x);
  return lo;
}

class RoomTransitionTest : public ::testing::Test {
 protected:
  RoomTransitionTest() {
    // Every expected pixel position and every picture fraction below derives from these 800 x 600.
    SetScreenMetrics(800, 600);
    // Gives the recording targets a pool, so the parts can capture pages and pictures. DropPool
    // takes it away again.
    graphics_.GivePool();
    // 0.4 x 0.5 and 0.5 x 0.4 of the screen.
    graphics_.AddImage("img/wide.png", 320, 300);
    graphics_.AddImage("img/tall.png", 400, 240);
    // A pan captures the old page only when the state has a room; one test sets it back to null.
    state_.SetRoom(&room_);
  }

  hom::HOMGameState* State() { return &state_; }

  // Makes the pair; the test owns both.
  bool MakePair(const std::string& kind, float duration = -1.0f, float speedUp = -1.0f,
                const std::string& sprite = std::string()) {
    // Negative duration and speed-up ask for the kind's own value; the case tables show pan_up at
    // -1 running 0.8 s. An empty sprite means no intermediate picture.
    record_.Name = "ab";
    record_.CustomTransitionName = kind;
    record_.Duration = duration;
    record_.SpeedUp = speedUp;
    record_.IntermediateSprite = sprite;
    gameflow::GameTransition* out = nullptr;
    gameflow::GameTransition* in = nullptr;
    // On failure Create leaves both outputs untouched, and out_ and in_ keep whatever they held.
    if (!hom::HOMRoomTransitionFactory::Instance().Create(&record_, "a", "b", State(), &out, &in)) {
      return false;
    }
    // The static_cast relies on the factory making only GameTransitionRoom kinds.
    out_.reset(static_cast<hom::GameTransitionRoom*>(out));
    in_.reset(static_cast<hom::GameTransitionRoom*>(in));
    return true;
  }

  // As the state does: ticks the outgoing part until it ends, then deletes it.
  void EndOutgoing(float dt = 0.01f) {
    // The cap of 10000 ticks, or 100 s at 0.01, stops a part that never ends from hanging the
    // test. The reset matters because the incoming part's main countdown is read only after its
    // partner has ended.
    for (int i = 0; i < 10000 && !out_->IsFinished(); ++i) out_->Tick(dt);
    out_.reset();
  }
  // Seconds the incoming part runs.
  float RunIncoming(float dt = 0.01f) {
    float t = 0.0f;
    // The time is summed per tick, so the result can overshoot the real length by up to one dt;
    // the callers allow 0.03 for this.
    for (int i = 0; i < 100000 && !in_->IsFinished(); ++i) {
      in_->Tick(dt);
      t += dt;
    }
    return t;
  }

  testing_support::TempDir dir_;
  // Declared after dir_, so the folder exists before it becomes the working folder, and the
  // working folder is restored before the folder goes.
  testing_support::ScopedWorkingFolder cwd_{dir_.path()};
  TransitionTargets graphics_;
  hom::HOMRoom room_;
  state_test::BareState state_;
  hom::TransitionInfo record_;
  std::unique_ptr<hom::GameTransitionRoom> out_;
  // Members are destroyed in reverse order, so in_ is deleted before out_. That is the order the
  // unlinking test shows to be sound.
  std::unique_ptr<hom::GameTransitionRoom> in_;
};

TEST_F(RoomTransitionTest, KindIsFoundByNameInAnyCaseAndPartsAreLinked) {
  struct Case {
    const char* name;
    bool (*isKind)(const hom::GameTransitionRoom*);
  };
  // The names mix upper and lower case to show that the kind lookup ignores case. The lambdas
  // capture nothing, so they convert to the function pointer.
  const Case cases[] = {
      {"CrossFade",
       [](const hom::GameTransitionRoom* t) {
         return dynamic_cast<const hom::GameTransitionCrossfade*>(t) != nullptr;
       }},
      {"PAN_Left",
       [](const hom::GameTransitionRoom* t) {
         auto* pan = dynamic_cast<const hom::GameTransitionPan*>(t);
         return pan && pan->GetDirection().x == -1.0f && pan->GetDirection().y == 0.0f;
       }},
      {"pan_DOWN",
       [](const hom::GameTransitionRoom* t) {
         auto* pan = dynamic_cast<const hom::GameTransitionPan*>(t);
         // Down is +1 in y, as screen coordinates grow downward.
         return pan && pan->GetDirection().x == 0.0f && pan->GetDirection().y == 1.0f;
       }},
      {"Sweep_Left",
       [](const hom::GameTransitionRoom* t) {
         auto* sweep = dynamic_cast<const hom::GameTransitionSweep*>(t);
         return sweep && sweep->SweepsLeft();
       }},
      {"SWIRL",
       [](const hom::GameTransitionRoom* t) {
         return dynamic_cast<const hom::GameTransitionRoomSwirl*>(t) != nullptr;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(MakePair(c.name));
    EXPECT_TRUE(c.isKind(out_.get()));
    EXPECT_TRUE(c.isKind(in_.get()));
    EXPECT_EQ(out_->GetRoomName(), "a");
    EXPECT_EQ(in_->GetRoomName(), "b");
    // The outgoing part runs forward and the incoming one reversed. Each holds the other, and the
    // outgoing one belongs to the flow manager's transition list.
    EXPECT_FALSE(out_->reversed);
    EXPECT_TRUE(in_->reversed);
    EXPECT_EQ(in_->GetOutLink(), out_.get());
    EXPECT_EQ(out_->GetInLink(), in_.get());
    EXPECT_EQ(out_->owner, &gameflow::GameFlowManager::Instance().GetTransitions());
    EXPECT_EQ(in_->color.r + in_->color.g + in_->color.b, 0);
    out_.reset();
    in_.reset();
  }

  // The sentinel is never dereferenced; it only shows that a failed Create writes neither output.
  gameflow::GameTransition* sentinel = reinterpret_cast<gameflow::GameTransition*>(&record_);
  gameflow::GameTransition* out = sentinel;
  gameflow::GameTransition* in = sentinel;
  record_.CustomTransitionName = "wobble";
  EXPECT_FALSE(
      hom::HOMRoomTransitionFactory::Instance().Create(&record_, "a", "b", State(), &out, &in));
  EXPECT_EQ(out, sentinel);
  EXPECT_EQ(in, sentinel);
  EXPECT_FALSE(
      hom::HOMRoomTransitionFactory::Instance().Create(nullptr, "a", "b", State(), &out, &in));
}

TEST_F(RoomTransitionTest, CountdownsFollowTheKindAndTheRecordDuration) {
  struct Case {
    const char* kind;
    float duration;
    float outMain;  // the outgoing part's main countdown when made
    float inMain;   // the incoming part's once its partner has ended
  };
  // The crossfade ignores the record: its outgoing part waits 0.1 s and its incoming part takes
  // 3.0 s. Pan, sweep and swirl take the record's duration, and pan and sweep fall back to 0.8
  // when it is negative.
  const Case cases[] = {
      {"crossfade", 2.5f, 0.1f, 3.0f},  {"crossfade", -1.0f, 0.1f, 3.0f},
      {"pan_left", 2.5f, 2.5f, 2.5f},   {"pan_up", -1.0f, 0.8f, 0.8f},
      {"sweep_left", 2.5f, 2.5f, 2.5f}, {"sweep_right", -1.0f, 0.8f, 0.8f},
      {"swirl", 2.5f, 2.5f, 2.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.duration));
    ASSERT_TRUE(MakePair(c.kind, c.duration));
    EXPECT_FLOAT_EQ(out_->main.duration, c.outMain);
    EXPECT_FLOAT_EQ(out_->hold.duration, 0.1f);
    EndOutgoing();
    EXPECT_FLOAT_EQ(in_->main.duration, c.inMain);
    // The hold follows the main countdown.
    EXPECT_NEAR(RunIncoming(), c.inMain + 0.1f, 0.03f);
    in_.reset();
  }
}

TEST_F(RoomTransitionTest, PanAndSweepEndTheirOutgoingPartAtItsFirstTick) {
  // Even with 2.5 s recorded, the outgoing part of these kinds ends at its first tick.
  for (const char* kind : {"pan_right", "sweep_left"}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(MakePair(kind, 2.5f));
    out_->Tick(0.01f);
    EXPECT_TRUE(out_->IsFinished());
    out_.reset();
    in_.reset();
  }
}

TEST_F(RoomTransitionTest, AClickSpeedsUpByTheRecordFactorOnce) {
  struct Case {
    float speedUp;
    bool listening;  // the outgoing part listens from the start
    float speed;     // after a click on the incoming part
  };
  // A factor of 4 sets the speed to 4. At 0.5 the part listens, yet a click leaves the speed at 1.
  // At 0 no part listens at all.
  const Case cases[] = {{4.0f, true, 4.0f}, {0.5f, true, 1.0f}, {0.0f, false, 1.0f}};
  const input::ButtonRecord button{};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speedUp);
    ASSERT_TRUE(MakePair("pan_left", -1.0f, c.speedUp));
    EXPECT_EQ(out_->IsEnabled(), c.listening);
    EXPECT_FALSE(in_->IsEnabled());
    EndOutgoing();
    // Only once its partner has ended does the incoming part take over the listening.
    EXPECT_EQ(in_->IsEnabled(), c.listening);
    in_->OnButtonDown(button, Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(in_->speed, c.speed);
    EXPECT_FALSE(in_->IsEnabled());
    // After one click the part stops listening, so a second click leaves the reset speed at 1.
    in_->speed = 1.0f;
    in_->OnButtonDown(button, Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(in_->speed, 1.0f);
    in_.reset();
  }
  // Four times as fast: 0.8 s of main countdown in 0.2 s.
  ASSERT_TRUE(MakePair("pan_left", -1.0f, 4.0f));
  EndOutgoing();
  in_->OnButtonDown(button, Vec2(0.5f, 0.5f));
  // Both countdowns run four times faster: the 0.8 s main takes 0.2 s and the 0.1 s hold takes
  // 0.025 s.
  EXPECT_NEAR(RunIncoming(), 0.2f + 0.1f / 4.0f, 0.03f);
}

TEST_F(RoomTransitionTest, PanScalesTheIntermediatePictureAndLeavesItsGap) {
  struct Case {
    const char* kind;
    const char* sprite;
    Vec2 size;
    Vec2 gap;
  };
  // The 320 x 300 picture is 0.4 x 0.5 of the screen. A sideways pan doubles it to the full
  // height, giving 0.8 x 1.0, and the gap is its 0.8 width. The 400 x 240 picture on pan_up
  // becomes 1.0 x 0.8 with a gap of 0.8 in y. A missing or absent picture leaves no gap.
  const Case cases[] = {
      {"pan_left", "img/wide.png", Vec2(0.8f, 1.0f), Vec2(0.8f, 0.0f)},
      {"pan_right", "img/wide.png", Vec2(0.8f, 1.0f), Vec2(0.8f, 0.0f)},
      {"pan_up", "img/tall.png", Vec2(1.0f, 0.8f), Vec2(0.0f, 0.8f)},
      {"pan_down", "", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f)},
      {"pan_right", "img/missing.png", Vec2(0.0f, 0.0f), Vec2(0.0f, 0.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(MakePair(c.kind, -1.0f, -1.0f, c.sprite));
    EndOutgoing();
    auto* pan = static_cast<hom::GameTransitionPan*>(in_.get());
    EXPECT_NEAR(pan->GetGap().x, c.gap.x, 1e-5f);
    EXPECT_NEAR(pan->GetGap().y, c.gap.y, 1e-5f);
    // A zero expected size marks the cases without a sprite, whose size is not checked.
    if (c.size.x > 0.0f) {
      EXPECT_NEAR(pan->GetSprite().size.x, c.size.x, 1e-5f);
      EXPECT_NEAR(pan->GetSprite().size.y, c.size.y, 1e-5f);
    }
    in_.reset();
  }
}

TEST_F(RoomTransitionTest, EveryPanStartsWithTheOldRoomAndEndsWithTheNewAtTheOrigin) {
  for (const char* kind : {"pan_left", "pan_right", "pan_up", "pan_down"}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(MakePair(kind, -1.0f, -1.0f, "img/wide.png"));
    EndOutgoing();
    auto* pan = static_cast<hom::GameTransitionPan*>(in_.get());
    // The old page is checked at the origin once the outgoing part has ended, and the new page
    // once the incoming part has run out.
    EXPECT_NEAR(pan->GetOldPagePos().x, 0.0f, 1e-5f);
    EXPECT_NEAR(pan->GetOldPagePos().y, 0.0f, 1e-5f);
    RunIncoming();
    EXPECT_NEAR(pan->GetNewPagePos().x, 0.0f, 1e-5f);
    EXPECT_NEAR(pan->GetNewPagePos().y, 0.0f, 1e-5f);
    in_.reset();
  }
}

TEST_F(RoomTransitionTest, PanDrawsOldPagePictureAndNewPageSideBySide) {
  // Halfway through 1.0 + 0.8: the old page at -0.9 (or 0.9), the picture in the gap between
  // it and the new page, whichever way the rooms move; the picture lies in the gap, not under
  // the new page.
  struct Case {
    const char* kind;
    float oldX, pictureX, newX;
  };
  // The path is 1.0 of page plus 0.8 of gap, so halfway the rooms have moved 0.9. For pan_left the
  // old page is at -0.9, the picture at -0.9+1.0=0.1 and the new page at 0.1+0.8=0.9. pan_right
  // mirrors this: the old page is at 0.9, the picture starts 0.8 lower at 0.1 and the new page is
  // at -0.9.
  const Case cases[] = {{"pan_left", -0.9f, 0.1f, 0.9f}, {"pan_right", 0.9f, 0.1f, -0.9f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(MakePair(c.kind, 1.0f, -1.0f, "img/wide.png"));
    EndOutgoing();
    ASSERT_NE(static_cast<hom::GameTransitionPan*>(in_.get())->GetOldPage(), nullptr);
    in_->Tick(0.5f);
    ASSERT_NEAR(in_->GetProgress(), 0.5f, 1e-4f);
    graphics_.draws.clear();
    in_->RenderExtra();
    // The draws come in the order old page, picture, new page.
    ASSERT_EQ(graphics_.draws.size(), 3u);
    EXPECT_NEAR(MinX(graphics_.draws[0]), c.oldX * 800.0f, 1.0f);
    EXPECT_NEAR(MinX(graphics_.draws[1]), c.pictureX * 800.0f, 1.0f);
    EXPECT_NEAR(MinX(graphics_.draws[2]), c.newX * 800.0f, 1.0f);
    // The texture check below reads the last case's draws.
    if (&c != &cases[1]) in_.reset();
  }
  // The pages' texture reaches the screen's part of the 1024 x 1024 target.
  float maxU = 0.0f;
  float maxV = 0.0f;
  // The pages fill only the upper-left 800 x 600 of a 1024-square target, so u reaches 800/1024
  // and v reaches 600/1024.
  for (const ScreenVertex& v : graphics_.draws[2].vertices) {
    maxU = std::max(maxU, v.u);
    maxV = std::max(maxV, v.v);
  }
  EXPECT_NEAR(maxU, 800.0f / 1024.0f, 1e-4f);
  EXPECT_NEAR(maxV, 600.0f / 1024.0f, 1e-4f);
}

TEST_F(RoomTransitionTest, SweepEdgeStandsWhereTheProgressIs) {
  struct Case {
    const char* kind;
    uint32_t alphas[3];
  };
  // Alpha is read from the top byte of each colour. At half progress sweep_right's columns are 0,
  // 127 and 255, and sweep_left reverses them.
  const Case cases[] = {{"sweep_right", {0, 127, 255}}, {"sweep_left", {255, 127, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_TRUE(MakePair(c.kind, 1.0f));
    EndOutgoing();
    in_->Tick(0.5f);
    graphics_.indexedDraws.clear();
    in_->RenderExtra();
    ASSERT_EQ(graphics_.indexedDraws.size(), 1u);
    const auto& draw = graphics_.indexedDraws[0];
    // Two rows of three vertices are drawn as four triangles, so 12 indices. The middle column
    // sits at 400, half of 800, and the bottom row at 600.
    ASSERT_EQ(draw.vertices.size(), 6u);
    ASSERT_EQ(draw.indices.size(), 12u);
    EXPECT_NEAR(draw.vertices[1].x, 400.0f, 1.0f);
    EXPECT_NEAR(draw.vertices[4].y, 600.0f, 1.0f);
    for (int column = 0; column < 3; ++column) {
      EXPECT_NEAR(static_cast<double>(draw.vertices[column].color >> 24), c.alphas[column], 1.0);
      // Each top vertex and the one below it share alpha, so the edge is vertical.
      EXPECT_EQ(draw.vertices[column].color >> 24, draw.vertices[column + 3].color >> 24);
    }
    in_.reset();
  }
}

TEST_F(RoomTransitionTest, CrossfadeCapturesTheStateAndFadesTheIntermediatePictureInAndOut) {
  ASSERT_TRUE(MakePair("crossfade", -1.0f, -1.0f, "img/wide.png"));
  EndOutgoing();
  auto* fade = static_cast<hom::GameTransitionCrossfade*>(in_.get());
  ASSERT_TRUE(fade->IsCaptured());
  ASSERT_NE(fade->GetPicture(), nullptr);
  EXPECT_EQ(fade->GetPicture()->width, 1024);
  // Capturing drew the state once, into a picture as wide as the 1024 target.
  EXPECT_EQ(state_.draws, 1);
  ASSERT_NE(fade->GetSprite(), nullptr);
  // Halfway through the 3.0 s main countdown, so both draws sit near half alpha, 127.
  in_->Tick(1.5f);
  graphics_.draws.clear();
  in_->RenderExtra();
  ASSERT_EQ(graphics_.draws.size(), 2u);
  // One texel a pixel.
  EXPECT_NEAR(SpanX(graphics_.draws[0]), 1024.0f, 1.0f);
  EXPECT_NEAR(static_cast<double>(graphics_.draws[0].vertices[0].color >> 24), 127.0, 1.0);
  EXPECT_NEAR(static_cast<double>(graphics_.draws[1].vertices[0].color >> 24), 127.0, 1.0);
}

TEST_F(RoomTransitionTest, ATargetThatCannotBeHadEndsThePartAtOnce) {
  // The pool goes before any pair is made, so no part of any kind can get a target.
  graphics_.DropPool();
  for (const char* kind : {"crossfade", "pan_left", "sweep_right", "swirl"}) {
    SCOPED_TRACE(kind);
    ASSERT_TRUE(MakePair(kind, 2.0f));
    EndOutgoing();
    // The first tick of the swirl asks for its target; the others asked at the partner's end.
    in_->Tick(0.01f);
    EXPECT_TRUE(in_->IsFinished());
    in_.reset();
  }
}

TEST_F(RoomTransitionTest, PanWithoutARoomCapturesNothingAndDrawsNothing) {
  // With no room, the pan captures no old page and renders nothing.
  state_.SetRoom(nullptr);
  ASSERT_TRUE(MakePair("pan_left"));
  EndOutgoing();
  EXPECT_EQ(static_cast<hom::GameTransitionPan*>(in_.get())->GetOldPage(), nullptr);
  in_->Tick(0.01f);
  graphics_.draws.clear();
  in_->RenderExtra();
  EXPECT_TRUE(graphics_.draws.empty());
}

TEST_F(RoomTransitionTest, DeletingTheIncomingPartFirstUnlinksItsPartner) {
  ASSERT_TRUE(MakePair("crossfade"));
  in_.reset();
  // Deleting the incoming part cleared the outgoing part's link to it.
  EXPECT_EQ(out_->GetInLink(), nullptr);
  // Would call into the deleted part without the unlinking.
  out_.reset();
}

TEST_F(RoomTransitionTest, SwirlDrawsTheStateIntoItsPictureAtItsFirstRealTick) {
  ASSERT_TRUE(MakePair("swirl", 1.0f));
  // A zero tick does not build the grid; the first tick with time does, drawing the state once
  // without updating it.
  out_->Tick(0.0f);
  EXPECT_EQ(static_cast<hom::GameTransitionRoomSwirl*>(out_.get())->GetGrid(), nullptr);
  out_->Tick(0.01f);
  EXPECT_NE(static_cast<hom::GameTransitionRoomSwirl*>(out_.get())->GetGrid(), nullptr);
  EXPECT_EQ(state_.draws, 1);
  EXPECT_EQ(state_.updates, 0);
  EndOutgoing();
  in_->Tick(0.01f);
  // The incoming part lets the state update once with 0 before drawing it.
  EXPECT_EQ(state_.updates, 1);
  EXPECT_EQ(state_.draws, 2);
  RunIncoming();
  // The incoming part releases its picture by the time it has run out.
  EXPECT_EQ(static_cast<hom::GameTransitionRoomSwirl*>(in_.get())->GetPicture(), nullptr);
}

}  // namespace room_transition_test
