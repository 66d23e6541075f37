// Particle effects and the hint ring: durations, bursts, trails, stop and kill, and the
// ring's radius and spin.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "effect_test_fixture.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_effect_kinds.h"
#include "hom/room/hom_effect_particles.h"
#include "hom/room/hom_sprite_point_set.h"
#include "particles/emitter_group.h"

namespace {

using effect_test::EffectTest;
using hom::HOMEffect;
using hom::HOMEffectFactory;
using hom::HOMEffectPart;

// Adds up the live count of each emitter of the system; a system without emitters gives 0.
int LiveParticles(const part2d::Part2DSystem& system) {
  int n = 0;
  for (int32_t i = 0; i < system.GetEmitterCount(); ++i) n += system.GetEmitter(i)->GetLiveCount();
  return n;
}

// Works on top of the effect table of EffectTest, which each test writes with Effects() before it
// starts its effects.
class PartEffectTest : public EffectTest {
 protected:
  // Writes the particle files before any test body runs, so every effect record below can name
  // them.
  PartEffectTest() {
    // Five particles per emitter, each living 0.5 s; every file has GenRate 0.01, zero speed and
    // no birth fuzz, so lives and places can be foreseen.
    Particles("short", 5, 0.5f);
    Particles("long", 50, 2.0f);
    // Two emitters of three particles each: a burst of this file gives six particles.
    Particles("two", 3, 0.5f, 2);
    Particles("mid", 100, 0.5f);
  }

  // A failed start is reported together with its text; the result is cast to the particle effect
  // kind without a check.
  HOMEffectPart* Part(const std::string& text, Vec2 position = Vec2(0.25f, 0.25f),
                      Vec2 size = Vec2(0.1f, 0.1f)) {
    HOMEffect* effect = Start(text, position, size);
    EXPECT_NE(effect, nullptr) << text;
    return static_cast<HOMEffectPart*>(effect);
  }
  // Frames of dt until the effect has gone; -1 when it is still there after `limit` frames.
  int FramesUntilGone(HOMEffect* effect, float dt, int limit) {
    // Counting starts at 1, so an effect gone after the first update gives 1, and 0 is never
    // returned.
    for (int frame = 1; frame <= limit; ++frame) {
      HOMEffectFactory::Instance().Update(dt);
      if (!HOMEffectFactory::Instance().IsRunning(effect)) return frame;
    }
    return -1;
  }
};

TEST_F(PartEffectTest, DurationDecidesHowLongAContinuousEffectRuns) {
  Effects(
      "{ Name = 'zero', Type = 'part', File = 'effects/short.p2d', Duration = 0 },"
      "{ Name = 'timed', Type = 'part', File = 'effects/mid.p2d', Duration = 2 },"
      "{ Name = 'forever', Type = 'part', File = 'effects/short.p2d', Duration = -1 },");
  // Duration 0 on a plain particle effect ends at the first update.
  EXPECT_EQ(FramesUntilGone(Part("zero"), 0.01f, 5), 1);

  HOMEffectPart* timed = Part("timed");
  // MaxLife takes the particles' lifespan from "mid" (0.5 s).
  EXPECT_FLOAT_EQ(timed->MaxLife, 0.5f);
  EXPECT_FALSE(timed->IsUntimed());
  EXPECT_TRUE(timed->HasActiveLoop());
  // Emits until the remaining time falls to the particles' life, then lets them live out.
  for (int i = 0; i < 160; ++i) HOMEffectFactory::Instance().Update(0.01f);
  // After 1.6 s the remaining 0.4 s is below the 0.5 s life, so emission has stopped, yet the
  // particles of the last half second still live.
  int live = LiveParticles(*timed->System);
  EXPECT_GT(live, 0);
  int frames = 160;
  // Capped at 300 frames; from here on the live count may only fall, since nothing more is born.
  while (HOMEffectFactory::Instance().IsRunning(timed) && frames < 300) {
    HOMEffectFactory::Instance().Update(0.01f);
    ++frames;
    if (!HOMEffectFactory::Instance().IsRunning(timed)) break;
    EXPECT_LE(LiveParticles(*timed->System), live);
    live = LiveParticles(*timed->System);
  }
  // It ends with its timer.
  EXPECT_NEAR(frames, 200, 2);

  HOMEffectPart* forever = Part("forever");
  EXPECT_TRUE(forever->IsUntimed());
  // 100 frames of 0.1 s are ten seconds, and an untimed effect still runs after them.
  EXPECT_EQ(FramesUntilGone(forever, 0.1f, 100), -1);
  EXPECT_GT(LiveParticles(*forever->System), 0);
  forever->Stop();
  EXPECT_TRUE(forever->Stopping);
  // No more births; gone once the last particle has died.
  const int gone = FramesUntilGone(forever, 0.1f, 20);
  // With 0.5 s particles and 0.1 s frames, the end falls about five frames after Stop, so a small
  // window is allowed.
  EXPECT_GE(gone, 4);
  EXPECT_LE(gone, 7);
}

TEST_F(PartEffectTest, StopShortensTheRemainingTimeAndKillClearsTheParticles) {
  Effects(
      "{ Name = 'timed', Type = 'part', File = 'effects/short.p2d', Duration = 3 },"
      "{ Name = 'forever', Type = 'part', File = 'effects/long.p2d', Duration = -1 },");
  HOMEffectPart* timed = Part("timed");
  HOMEffectFactory::Instance().Update(0.1f);
  timed->Stop();
  // Stop after 0.1 s: the 2.9 s still left are cut to MaxLife, 0.5 s.
  EXPECT_FLOAT_EQ(timed->Timer.remaining, 0.5f);
  // A remaining time below the particles' life stays.
  timed->Timer.remaining = 0.2f;
  timed->Stop();
  // 0.2 s is already below 0.5 s, so Stop leaves it as it is.
  EXPECT_FLOAT_EQ(timed->Timer.remaining, 0.2f);
  // A restart gives a running effect its whole time again.
  HOMEffectPart* again = Part("timed");
  // Twenty frames of 0.1 s leave 1.0 s of the 3 s.
  for (int i = 0; i < 20; ++i) HOMEffectFactory::Instance().Update(0.1f);
  again->Restart();
  EXPECT_FLOAT_EQ(again->Timer.remaining, 3.0f);
  // 25 frames are 2.5 s, still short of the renewed 3 s.
  EXPECT_EQ(FramesUntilGone(again, 0.1f, 25), -1);

  HOMEffectPart* forever = Part("forever");
  for (int i = 0; i < 10; ++i) HOMEffectFactory::Instance().Update(0.05f);
  ASSERT_GT(LiveParticles(*forever->System), 0);
  forever->Kill();
  // Kill empties the pools at once, without any update in between.
  EXPECT_EQ(LiveParticles(*forever->System), 0);
  EXPECT_EQ(FramesUntilGone(forever, 0.05f, 3), 1);
}

TEST_F(PartEffectTest, BurstsSpawnEveryParticleAtOnceAndEndWithTheLast) {
  Effects(
      "{ Name = 'burst', Type = 'part_trigger', File = 'effects/two.p2d', Duration = 100 },"
      "{ Name = 'dot', Type = 'part_trigpoint', File = 'effects/two.p2d' },");
  // centre picks the check: "part_trigpoint" must place every birth on the rectangle's centre,
  // "part_trigger" only inside the rectangle.
  struct Case {
    const char* name;
    bool centre;
  };
  for (const Case& c : {Case{"burst", false}, Case{"dot", true}}) {
    SCOPED_TRACE(c.name);
    // The rectangle spans x 0.2..0.4 and y 0.4..0.5, so its centre is (0.3, 0.45).
    HOMEffectPart* burst = Part(c.name, Vec2(0.2f, 0.4f), Vec2(0.2f, 0.1f));
    EXPECT_TRUE(burst->IsUntimed());
    EXPECT_FALSE(burst->HasActiveLoop());
    EXPECT_EQ(sounds_.Count(c.name, hom::kEventActiveLoop), 0);
    // 2 emitters x 3 particles, all born at creation, before any update.
    ASSERT_EQ(LiveParticles(*burst->System), 6);
    for (int32_t e = 0; e < 2; ++e) {
      const part2d::Part2DEmitter* emitter = burst->System->GetEmitter(e);
      // The whole pool is walked, which works because every slot is alive right after the burst.
      for (int32_t i = 0; i < emitter->MaxC; ++i) {
        const Vec2 p = emitter->GetPool()[i].position;
        if (c.centre) {
          EXPECT_FLOAT_EQ(p.x, 0.3f);
          EXPECT_FLOAT_EQ(p.y, 0.45f);
        } else {
          EXPECT_TRUE(p.x >= 0.2f && p.x <= 0.4f && p.y >= 0.4f && p.y <= 0.5f)
              << p.x << "," << p.y;
        }
      }
    }
    // Duration has no say: it ends when the half-second particles have died.
    const int gone = FramesUntilGone(burst, 0.1f, 20);
    // The end comes from the particles' 0.5 s life, not from Duration 100.
    EXPECT_GE(gone, 4);
    EXPECT_LE(gone, 7);
  }
}

TEST_F(PartEffectTest, TrailOfAStillRectangleEmitsAtItsCentre) {
  Effects("{ Name = 'trail', Type = 'part_trail', File = 'effects/long.p2d', Duration = -1 },");
  // The rectangle's centre is (0.5 + 0.1, 0.5 + 0.1) = (0.6, 0.6).
  HOMEffectPart* trail = Part("trail", Vec2(0.5f, 0.5f), Vec2(0.2f, 0.2f));
  for (int i = 0; i < 5; ++i) HOMEffectFactory::Instance().Update(0.02f);
  const part2d::Part2DEmitter* emitter = trail->System->GetEmitter(0);
  int seen = 0;
  for (int32_t i = 0; i < emitter->MaxC; ++i) {
    const part2d::Particle& p = emitter->GetPool()[i];
    if (!p.alive) continue;
    ++seen;
    // Zero speed keeps each particle where it was born.
    EXPECT_NEAR(p.position.x, 0.6f, 1e-5f);
    EXPECT_NEAR(p.position.y, 0.6f, 1e-5f);
  }
  EXPECT_GT(seen, 0);
  // Moved: each birth lies on the way from the last emission's place to the new one.
  trail->Position = Vec2(0.1f, 0.5f);
  // After the move the centre is (0.2, 0.6); TrailFrom takes the new position's x of 0.1.
  HOMEffectFactory::Instance().Update(0.02f);
  EXPECT_FLOAT_EQ(trail->TrailFrom.x, 0.1f);
  for (int32_t i = 0; i < emitter->MaxC; ++i) {
    const part2d::Particle& p = emitter->GetPool()[i];
    if (!p.alive) continue;
    // Births lie between the old centre x 0.6 and the new centre x 0.2.
    EXPECT_GE(p.position.x, 0.2f - 1e-5f);
    EXPECT_LE(p.position.x, 0.6f + 1e-5f);
    EXPECT_NEAR(p.position.y, 0.6f, 1e-5f);
  }
}

TEST_F(PartEffectTest, ItemsReplaceTheImagesOfExistingEmittersOnly) {
  // Only x.png is added here at 8 x 8; y.png and z.png are known to no fake device.
  graphics_.AddImage("x.png", 8, 8);
  Effects(
      "{ Name = 'many', Type = 'part', File = 'effects/two.p2d', Items = 'x.png,y.png,z.png' },"
      "{ Name = 'nofile', Type = 'part', File = 'effects/none.p2d' },");
  HOMEffectPart* many = Part("many");
  EXPECT_EQ(many->System->GetEmitter(0)->Image, "x.png");
  // Names go to the emitters in their order; the third name has no emitter and is dropped.
  EXPECT_EQ(many->System->GetEmitter(1)->Image, "y.png");
  EXPECT_EQ(many->System->GetEmitterCount(), 2);

  // none.p2d is never written, so the load fails, and the effect is marked Done right at creation.
  HOMEffectPart* missing = Part("nofile");
  EXPECT_TRUE(missing->Done);
  EXPECT_TRUE(Logged("Unable to load part2d effect effects/none.p2d !!!"));
  EXPECT_EQ(FramesUntilGone(missing, 0.01f, 2), 1);
}

// --- Edge effects ---------------------------------------------------------------------------

TEST_F(PartEffectTest, EdgeEffectsEmitFromTheRectangleOutline) {
  // Both records use the fixture's 1024 x 768 screen, which the pixel step below relies on.
  Effects(
      "{ Name = 'edge', Type = 'edge_part', File = 'effects/short.p2d', Duration = 0 },"
      "{ Name = 'spark', Type = 'edge_trigger', File = 'effects/two.p2d', Duration = 5 },");
  auto* edge = static_cast<hom::HOMEffectEdge*>(Start("edge"));
  EXPECT_FALSE(edge->IsUntimed());
  // For an edge effect a Duration of 0 gives a timer of 1 s, unlike the plain particle effect,
  // which ends at once.
  EXPECT_FLOAT_EQ(edge->Timer.duration, 1.0f);
  EXPECT_FALSE(edge->Points->Empty());
  // The 1 s timer at 0.1 s per frame ends after ten or eleven frames.
  const int ended = FramesUntilGone(edge, 0.1f, 30);
  EXPECT_GE(ended, 10);
  EXPECT_LE(ended, 11);

  // A burst: every particle at once, on the outline of the rectangle.
  auto* spark = static_cast<hom::HOMEffectEdge*>(Start("spark"));
  EXPECT_TRUE(spark->IsUntimed());
  EXPECT_FALSE(spark->HasActiveLoop());
  int on = 0;
  for (int32_t e = 0; e < spark->System->GetEmitterCount(); ++e) {
    const part2d::Part2DEmitter* emitter = spark->System->GetEmitter(e);
    for (int32_t i = 0; i < emitter->MaxC; ++i) {
      const Vec2 p = emitter->GetPool()[i].position;
      // One pixel in height on the 768-pixel screen.
      const float py = 1.0f / 768.0f;
      // The rectangle spans 0.25..0.35 on both axes; on the top and bottom edges the particles sit
      // one pixel outside it.
      const bool border = std::fabs(p.x - 0.25f) < 1e-5f || std::fabs(p.x - 0.35f) < 1e-5f ||
                          std::fabs(p.y - (0.25f - py)) < 1e-5f ||
                          std::fabs(p.y - (0.35f + py)) < 1e-5f;
      on += border;
    }
  }
  // All six burst particles must sit on the outline.
  EXPECT_EQ(on, 6);
  const int gone = FramesUntilGone(spark, 0.1f, 20);
  EXPECT_GE(gone, 4);
  EXPECT_LE(gone, 7);
}

// Stopped, an emitting edge effect keeps only its particles' life, births no more, and ends
// once the last particle has died.
TEST_F(PartEffectTest, StoppedEdgeEffectLetsItsParticlesLiveOut) {
  Effects("{ Name = 'edge', Type = 'edge_part', File = 'effects/short.p2d', Duration = 5 },");
  auto* edge = static_cast<hom::HOMEffectEdge*>(Start("edge"));
  // One second of emission fills the pool before stopping.
  for (int i = 0; i < 10; ++i) HOMEffectFactory::Instance().Update(0.1f);
  int live = LiveParticles(*edge->System);
  ASSERT_GT(live, 0);
  edge->Stop();
  EXPECT_TRUE(edge->Stopping);
  // Stop sets the remaining time to the particles' 0.5 s life.
  EXPECT_FLOAT_EQ(edge->Timer.remaining, edge->MaxLife);
  int frames = 0;
  while (HOMEffectFactory::Instance().IsRunning(edge) && frames < 20) {
    HOMEffectFactory::Instance().Update(0.1f);
    ++frames;
    if (!HOMEffectFactory::Instance().IsRunning(edge)) break;
    EXPECT_LE(LiveParticles(*edge->System), live);
    live = LiveParticles(*edge->System);
  }
  // Half a second of 0.1 s frames, with a little room for rounding.
  EXPECT_GE(frames, 4);
  EXPECT_LE(frames, 7);
}

TEST_F(PartEffectTest, EdgeParametersIgnoreCaseAndEmptyValues) {
  Effects("{ Name = 'edge', Type = 'edge_part', File = 'effects/short.p2d', Duration = 1 },");
  // The number of outline points of the 0.1 x 0.1 rectangle built with the parameters.
  auto count = [this](const std::string& params) {
    // The parameters go in brackets after the effect name.
    auto* edge = static_cast<hom::HOMEffectEdge*>(Start("edge[" + params + "]"));
    const size_t n = edge->Points->Size();
    // Each effect is removed at once, so every count comes from a single fresh effect.
    HOMEffectFactory::Instance().Remove(edge, true);
    return n;
  };
  // A step of 8 pixels gives the coarsest outline of these cases.
  const size_t coarse = count("granularity[8]");
  EXPECT_GT(coarse, 0u);
  // Parameter names are matched regardless of case.
  EXPECT_EQ(count("GRANULARITY[8]"), coarse);
  // ';' and '|' both separate parameters, "8.0" reads like 8, and the other two keys leave the
  // number of points as it is.
  EXPECT_EQ(count("type[edge];Granularity[8.0]|offset[0]"), coarse);
  // An empty value keeps the default of 4 pixels; without parameters a rectangle takes 2.
  const size_t fine = count("granularity[]");
  // A smaller step gives more points on the same outline.
  EXPECT_GT(fine, coarse);
  // An unknown key falls back to the same default as an empty value.
  EXPECT_EQ(count("unknown[3]"), fine);
  EXPECT_GT(count(""), fine);
}

// --- The hint ring --------------------------------------------------------------------------

class HintEffectTest : public PartEffectTest {
 protected:
  // Each ring stands on the rectangle that starts at (0.4, 0.4) with the given size.
  hom::HOMEffectHint* Hint(const std::string& text, Vec2 size = Vec2(0.1f, 0.1f)) {
    return static_cast<hom::HOMEffectHint*>(Start(text, Vec2(0.4f, 0.4f), size));
  }
};

TEST_F(HintEffectTest, RingClosesInToAtLeastTheLeastRadius) {
  Effects(
      "{ Name = 'hint', Type = 'hint', File = 'effects/short.p2d', Duration = 10 },"
      "{ Name = 'hint2', Type = 'hint2', File = 'effects/short.p2d', Duration = 10 },");
  struct Case {
    const char* name;
    Vec2 size;
    float target;
  };
  // The least radius depends on the rectangle: 0.09 for the 0.1 square, 0.12 for 0.4 x 0.2, the
  // same for both ring kinds.
  const Case cases[] = {{"hint", Vec2(0.1f, 0.1f), 0.09f},
                        {"hint", Vec2(0.4f, 0.2f), 0.12f},
                        {"hint2", Vec2(0.4f, 0.2f), 0.12f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.size.x));
    hom::HOMEffectHint* hint = Hint(c.name, c.size);
    EXPECT_NEAR(hint->TargetRadius, c.target, 1e-6f);
    const bool ring2 = std::string(c.name) == "hint2";
    // Only "hint2" turns off the enter and leave motion.
    EXPECT_EQ(hint->DisableEnterLeave, ring2);
    // "hint" starts wide at radius 1.0 and closes in; "hint2" starts right on its target.
    EXPECT_FLOAT_EQ(hint->Radius, ring2 ? c.target : 1.0f);
    // Two seconds, long enough for "hint" to finish closing in.
    for (int i = 0; i < 200; ++i) HOMEffectFactory::Instance().Update(0.01f);
    EXPECT_NEAR(hint->Radius, c.target, 1e-6f);
    // Closing in ends the fast spin; a ring that never closed in keeps it.
    EXPECT_EQ(hint->FastSpin, ring2);
    // Emission stands on the ring around the centre.
    EXPECT_GT(LiveParticles(*hint->System), 0);
    // Leaving: the ring flies outwards, except "hint2", which only stops emitting.
    hint->Stop();
    // One 0.1 s frame after Stop, "hint" has grown by 0.1.
    HOMEffectFactory::Instance().Update(0.1f);
    if (ring2) {
      EXPECT_NEAR(hint->Radius, c.target, 1e-6f);
    } else {
      EXPECT_NEAR(hint->Radius, c.target + 0.1f, 1e-5f);
    }
    // Removed at once, so the next case's ring is the only one running.
    HOMEffectFactory::Instance().Remove(hint, true);
  }
}

TEST_F(HintEffectTest, ParametersComeAfterTheClosingIn) {
  Effects(
      "{ Name = 'hint', Type = 'hint', File = 'effects/short.p2d', Duration = 10,"
      "  DefaultParams = 'DisableEnterLeave,RadiusFactor[2.0],SpeedFactor[0.5]' },");
  hom::HOMEffectHint* hint = Hint("hint");
  EXPECT_TRUE(hint->DisableEnterLeave);
  // The parameters are read, but the starting radius of 1.0 still stands: they act only after the
  // closing in.
  EXPECT_FLOAT_EQ(hint->Radius, 1.0f);
  EXPECT_FLOAT_EQ(hint->RadiusFactor, 2.0f);
  HOMEffectFactory::Instance().Update(0.1f);
  // From 1.0 down to 0.8 in 0.1 s.
  EXPECT_NEAR(hint->Radius, 0.8f, 1e-6f);
  // A spin rate of 4 scaled by SpeedFactor 0.5, over 0.1 s, gives 0.2.
  EXPECT_NEAR(hint->Angle, 4.0f * 0.5f * 0.1f, 1e-6f);
  // One more second, enough to reach the least radius.
  for (int i = 0; i < 100; ++i) HOMEffectFactory::Instance().Update(0.01f);
  // Closed in, still spinning fast, and it does not leave.
  EXPECT_NEAR(hint->Radius, 0.09f, 1e-6f);
  // FastSpin stays set after closing in here.
  EXPECT_TRUE(hint->FastSpin);
  hint->Stop();
  HOMEffectFactory::Instance().Update(0.1f);
  // With DisableEnterLeave, Stop does not send the ring outwards.
  EXPECT_NEAR(hint->Radius, 0.09f, 1e-6f);
}

TEST_F(HintEffectTest, UntimedHintWithLongLivedParticlesLeavesAtOnce) {
  Effects(
      "{ Name = 'long', Type = 'hint', File = 'effects/long.p2d', Duration = -1 },"
      "{ Name = 'short', Type = 'hint', File = 'effects/short.p2d', Duration = -1 },");
  hom::HOMEffectHint* longLived = Hint("long");
  hom::HOMEffectHint* shortLived = Hint("short");
  HOMEffectFactory::Instance().Update(0.01f);
  // The countdown never runs, so its remaining time stays at the constructed 1.0 s.
  EXPECT_TRUE(longLived->Stopping);
  // The 0.5 s particles fit in the remaining 1.0 s, while the 2 s ones of "long" do not, so only
  // "long" is stopping.
  EXPECT_FALSE(shortLived->Stopping);
  // It never checks for the end of its particles: its owner removes it.
  for (int i = 0; i < 100; ++i) HOMEffectFactory::Instance().Update(0.1f);
  // Ten seconds later it is still running: only its owner removes it.
  EXPECT_TRUE(HOMEffectFactory::Instance().IsRunning(longLived));
}

TEST_F(HintEffectTest, HalfRateOptionHalvesTheEmission) {
  // One emitter of up to 400 particles living 5 s, so nothing dies within the measured 0.2 s.
  dir_.Write("effects/dense.p2d",
             "Part2D = { { Image = 'particles/spark.png', MaxC = 400, GenRate = 0.05,"
             " Lifespan = { 5, 5 }, MinSpeed = { 0, 0 }, MaxSpeed = { 0, 0 } } }");
  Effects("{ Name = 'hint', Type = 'hint', File = 'effects/dense.p2d', Duration = 100 },");
  int counts[2] = {0, 0};
  for (const bool half : {false, true}) {
    // The option object exists only for this pass, so each pass sees just its own setting.
    hom::HOMSysOpt options;
    options.m_halfRateHintParticles = half;
    hom::HOMEffectHint* hint = Hint("hint");
    for (int i = 0; i < 10; ++i) HOMEffectFactory::Instance().Update(0.02f);
    // The bool indexes the array: 0 for full rate, 1 for half rate.
    counts[half] = LiveParticles(*hint->System);
    HOMEffectFactory::Instance().Remove(hint, true);
  }
  // Six ring points a frame share one birth clock: 10 x 6 x 0.02 s of it gives 24 births at
  // GenRate 0.05, half of it 12.
  EXPECT_NEAR(counts[0], 24, 1);
  // Half the emission gives about 12 births instead of 24.
  EXPECT_NEAR(counts[1], 12, 1);
}

}  // namespace
