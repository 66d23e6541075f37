// The running system: births, timed emission, life and death, the colour ramp, copies,
// repeatability under a seeded generator and batched drawing on the recording device.
#include "particles/emitter_group.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/random_gen.h"
#include "graphics/graphics.h"
#include "graphics/quad_builder.h"
#include "particles/emitter_fixture.h"

namespace {

using part2d::Part2DEmitter;
using part2d::Part2DSystem;
using part2d::Particle;

// The shared fixture is enough here. Each test builds its system by hand or loads it from a file
// written into the fresh folder.
class Part2DSystemTest : public part2d_test::Part2DFixture {};

TEST_F(Part2DSystemTest, InertEmittersDoNothing) {
  Part2DSystem s;
  Part2DEmitter* noPool = AddLiveEmitter(s, 0);
  Part2DEmitter* noPicture = s.AddEmitter();
  // A pool of size zero gives no particle, and timed emission reports no birth.
  EXPECT_EQ(noPool->SpawnParticle(Vec2(0.5f, 0.5f)), nullptr);
  EXPECT_FALSE(noPool->EmitTimed(1.0f, Vec2(0, 0), Vec2(1, 1)));
  EXPECT_FALSE(noPicture->EmitTimed(1.0f, Vec2(0, 0), Vec2(1, 1)));
  noPicture->SpawnParticle(Vec2(0.5f, 0.5f));  // a pool takes births even without a picture
  // Even after that birth, the emitter without a picture returns false from both Tick and Render,
  // and nothing reaches the device.
  EXPECT_FALSE(noPicture->Tick(0.1f));
  EXPECT_FALSE(noPicture->Render(Vec2(0, 0), 1.0f));
  EXPECT_TRUE(gfx_.draws.empty());
  // A system with no emitters at all also ticks to false.
  EXPECT_FALSE(Part2DSystem().Tick(0.1f));
}

TEST_F(Part2DSystemTest, FullPoolRefusesBirthsAndFreedSlotsAreReused) {
  Part2DSystem s;
  Part2DEmitter* e = AddLiveEmitter(s, 3);
  e->Lifespan = Vec2(1.0f, 1.0f);
  for (int i = 0; i < 3; ++i) ASSERT_NE(e->SpawnParticle(Vec2(0, 0)), nullptr);
  // The fourth birth finds all three slots taken and gets nullptr rather than growing the pool.
  EXPECT_EQ(e->SpawnParticle(Vec2(0, 0)), nullptr);
  EXPECT_EQ(e->GetLiveCount(), 3);
  // Marking slot 1 as dying and then ticking with zero time is enough to free it, so the live
  // count drops to 2.
  e->GetPool()[1].dying = true;
  e->Tick(0.0f);
  EXPECT_EQ(e->GetLiveCount(), 2);
  // The next birth goes into the freed slot 1, so freed slots are found again instead of being
  // skipped.
  EXPECT_EQ(e->SpawnParticle(Vec2(0, 0)), &e->GetPool()[1]);
}

TEST_F(Part2DSystemTest, TimedEmissionDrainsItsBacklogOneBirthPerCall) {
  Part2DSystem s;
  Part2DEmitter* e = AddLiveEmitter(s, 10);
  e->GenRate = 0.1f;
  // 0.35 seconds against GenRate 0.1 gives one birth now and leaves 0.25 of backlog in birthClock.
  // A single call never yields more than one particle.
  EXPECT_TRUE(e->EmitTimed(0.35f, Vec2(0, 0), Vec2(1, 1)));
  EXPECT_EQ(e->GetLiveCount(), 1);
  EXPECT_NEAR(e->birthClock, 0.25f, 1e-6f);
  // Each zero-time call below takes one GenRate off the backlog and adds one birth, until less
  // than one GenRate remains.
  int births = 0;
  while (e->EmitTimed(0.0f, Vec2(0, 0), Vec2(1, 1))) ++births;
  EXPECT_EQ(births, 2);  // 0.25 -> 0.15 -> 0.05
  EXPECT_NEAR(e->birthClock, 0.05f, 1e-6f);
  EXPECT_EQ(e->GetLiveCount(), 3);
  e->GenRate = 0.0f;
  // With GenRate 0 nothing is born, however much time is passed in.
  EXPECT_FALSE(e->EmitTimed(10.0f, Vec2(0, 0), Vec2(1, 1)));
}

TEST_F(Part2DSystemTest, ParticleDiesInTheTickThatTakesItsLifeBelowZero) {
  Part2DSystem s;
  Part2DEmitter* e = AddLiveEmitter(s, 4);
  e->Lifespan = Vec2(1.0f, 1.0f);
  e->MinSpeed = e->MaxSpeed = Vec2(0.0f, 0.5f);
  // Lifespan 1 used up by four ticks of 0.25 leaves exactly zero, which still counts as alive. The
  // particle dies only when its life goes below zero.
  Particle* p = e->SpawnParticle(Vec2(0.5f, 0.0f));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 4; ++i) s.Tick(0.25f);
  EXPECT_TRUE(p->alive);
  EXPECT_TRUE(s.IsAlive());
  s.Tick(0.01f);
  EXPECT_FALSE(p->alive);
  EXPECT_FALSE(s.IsAlive());
  // A speed of 0.5 over 1.01 seconds gives 0.505, so the final 0.01 tick still moved the particle
  // before it died.
  EXPECT_NEAR(p->position.y, 0.505f, 1e-5f);  // it moved in its last tick
}

TEST_F(Part2DSystemTest, ColourRampBlendsKeysInEqualBlocksTimesTheTint) {
  Part2DSystem s;
  Part2DEmitter* e = s.AddEmitter();
  e->colorKeys = {math::Vec4(1, 0, 0, 1)};
  e->BuildColorRamp();
  // A single key fills all 256 entries with its packed ARGB red.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(e->GetColorRamp()[i], 0xFFFF0000u) << i;
  s.SetColor(math::Vec4(1, 1, 1, 0.5f));
  // Only SetColor was called after the build, yet alpha 0.5 turns 0xFF into 0x7F in every entry,
  // so the tint is applied to the ramp by SetColor itself.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(e->GetColorRamp()[i], 0x7FFF0000u) << i;

  s.SetColor(math::Vec4(1, 1, 1, 1));
  e->colorKeys = {math::Vec4(1, 0, 0, 1), math::Vec4(0, 1, 0, 1), math::Vec4(0, 0, 1, 1)};
  e->BuildColorRamp();
  const uint32_t* ramp = e->GetColorRamp();
  EXPECT_EQ(ramp[0], 0xFFFF0000u);
  // Three keys split the ramp into blocks of 256 / 3 = 85, so each key starts pure at 0, 85 and
  // 170.
  EXPECT_EQ(ramp[85], 0xFF00FF00u);
  EXPECT_EQ(ramp[170], 0xFF0000FFu);
  EXPECT_EQ(ramp[255], 0xFF0000FFu);  // after three blocks of 85 the last key repeats
  // Half way through the first block: 1 - 42/85 of red, 42/85 of green.
  EXPECT_EQ(ramp[42], PackColorARGB(1.0f - 42.0f / 85.0f, 42.0f / 85.0f, 0.0f, 1.0f));

  e->colorKeys = {math::Vec4(1, 1, 1, 1), math::Vec4(0, 0, 0, 0)};
  e->BuildColorRamp();
  // Two keys give blocks of 128, so entry 128 is the transparent black second key and packs to 0.
  EXPECT_EQ(e->GetColorRamp()[128], 0u);  // reaches the second key at half of the life
}

TEST_F(Part2DSystemTest, StartVelocityRules) {
  Part2DSystem s;
  Part2DEmitter* e = AddLiveEmitter(s, 10);
  // With a zero speed range and a least speed of 0.2, the particle still gets speed 0.2 with the
  // unit direction (0.6, 0.8).
  e->SetSpeedRange(Vec2(0, 0), Vec2(0, 0), 0.2f);
  Particle* p = e->SpawnParticle(Vec2(0, 0));
  EXPECT_FLOAT_EQ(p->direction.x, 0.6f);
  EXPECT_FLOAT_EQ(p->direction.y, 0.8f);
  EXPECT_FLOAT_EQ(p->speed, 0.2f);

  e->SetSpeedRange(Vec2(0.3f, 0.4f), Vec2(0.3f, 0.4f), 1.0f);  // |v| 0.5 below the least
  p = e->SpawnParticle(Vec2(0, 0));
  // The speed is raised to the least, 1.0, while the direction stays that of the velocity: 0.3 /
  // 0.5 = 0.6.
  EXPECT_FLOAT_EQ(p->speed, 1.0f);
  EXPECT_FLOAT_EQ(p->direction.x, 0.6f);

  // A zero velocity gives speed 0 with the diagonal unit direction sqrt(0.5) each way, rather than
  // a zero vector.
  p = e->SpawnWithVelocity(Vec2(0, 0), Vec2(0, 0));
  EXPECT_FLOAT_EQ(p->speed, 0.0f);
  EXPECT_FLOAT_EQ(p->direction.x, std::sqrt(0.5f));
  p = e->SpawnWithVelocity(Vec2(0, 0), Vec2(0, -2));  // the least speed does not apply
  EXPECT_FLOAT_EQ(p->speed, 2.0f);
  // (0, -2) splits into speed 2 and direction (0, -1).
  EXPECT_FLOAT_EQ(p->direction.y, -1.0f);
}

TEST_F(Part2DSystemTest, LockRectKeepsParticlesSquareAndLockSizeConstant) {
  Part2DSystem s;
  Part2DEmitter* e = AddLiveEmitter(s, 50);
  // LockRect is not set here, yet x and y always match, so an emitter made by AddLiveEmitter has
  // it on. The checks show the start size lying between 0.05 and 0.1.
  e->SetSizeRanges(Vec2(0.05f, 0.3f), Vec2(0.1f, 0.9f), Vec2(0.0f, 0.5f), Vec2(0.2f, 0.6f));
  for (int i = 0; i < 20; ++i) {
    Particle* p = e->SpawnParticle(Vec2(0, 0));
    EXPECT_EQ(p->startSize.x, p->startSize.y);
    EXPECT_EQ(p->sizeChange.x, p->sizeChange.y);
    EXPECT_GE(p->startSize.x, 0.05f);
    EXPECT_LE(p->startSize.x, 0.1f);
  }
  e->LockSize = true;
  Particle* p = e->SpawnParticle(Vec2(0, 0));
  // With LockSize the drawn size change is replaced by zero.
  EXPECT_FLOAT_EQ(p->sizeChange.x, 0.0f);
}

TEST_F(Part2DSystemTest, BirthPointIsOffsetPlusFuzz) {
  Part2DSystem s;
  Part2DEmitter* e = AddLiveEmitter(s, 50);
  e->Offset = Vec2(0.1f, 0.2f);
  e->FuzzyBirth = Vec2(0.01f, 0.02f);
  for (int i = 0; i < 20; ++i) {
    Particle* p = e->SpawnParticle(Vec2(0.5f, 0.5f));
    // The base point 0.5 plus Offset 0.1 gives 0.6, with FuzzyBirth allowing 0.01 either way. The
    // extra 1e-6 absorbs float rounding.
    EXPECT_NEAR(p->position.x, 0.6f, 0.01f + 1e-6f);
    EXPECT_NEAR(p->position.y, 0.7f, 0.02f + 1e-6f);
  }
}

// Everything the system does with randomness, run twice from one seed.
std::vector<float> RunScripted(Part2DSystem& s) {
  std::vector<float> trace;
  // Forty frames at 30 per second mix continuous emission, a line emission every tenth frame and
  // one burst at frame 5, so several random paths feed the trace.
  for (int frame = 0; frame < 40; ++frame) {
    s.EmitAlong(1.0f / 30.0f, Vec2(0.2f, 0.2f), Vec2(0.5f, 0.1f));
    if (frame % 10 == 0) s.EmitOnLine(Vec2(0, 1), Vec2(1, 1));
    if (frame == 5) s.BurstInRect(Vec2(0.4f, 0.4f), Vec2(0.6f, 0.6f));
    s.Tick(1.0f / 30.0f);
  }
  for (int32_t i = 0; i < s.GetEmitterCount(); ++i) {
    const Part2DEmitter* e = s.GetEmitter(i);
    for (int32_t k = 0; k < e->MaxC; ++k) {
      const Particle& p = e->GetPool()[k];
      if (!p.alive) continue;
      // Six values per live particle, in pool order, make a trace that differs as soon as any
      // random draw or pool slot differs.
      trace.insert(trace.end(), {p.position.x, p.position.y, p.speed, p.life.remaining,
                                 p.startSize.x, p.sizeChange.y});
    }
  }
  return trace;
}

TEST_F(Part2DSystemTest, SeededGeneratorRepeatsASystemExactly) {
  // The first emitter has two forces and a death action, and its TriggerIndex of 1 sends births
  // into the second emitter, which is marked secondary.
  Write("infos/fx.p2d", R"(Part2D = {
    { Image = "p.png", MaxC = 60, FuzzyBirth = {0.01, 0.01}, MinSpeed = {-0.1, -0.2},
      MaxSpeed = {0.1, 0}, Lifespan = {0.3, 0.9}, SizeFromMax = {0.02, 0.03},
      Forces = { { Force = {0, 0.4} }, { Type = "path", Amplitude = 0.5 } },
      PartDie = { Type = "part_direction", Group = 1 }, TriggerIndex = 1 },
    { Image = "p.png", MaxC = 80, IsSecondary = 1, MaxSpeed = {0.2, 0.2} } })");
  Part2DSystem a;
  ASSERT_TRUE(a.Load("infos/fx.p2d"));
  // With nullptr, Clone makes a new system, and b owns it.
  std::unique_ptr<Part2DSystem> b(a.Clone(nullptr));
  // Reseeding to 99 before each run gives both systems the same random sequence. Equal traces then
  // show that the clone matches the loaded system in everything that shapes a run.
  RandomGen::Instance().Seed(99);
  std::vector<float> first = RunScripted(a);
  RandomGen::Instance().Seed(99);
  std::vector<float> second = RunScripted(*b);
  // More than 60 floats means more than ten live particles, so the traces being compared are not
  // trivially empty.
  EXPECT_GT(first.size(), 60u);
  EXPECT_EQ(first, second);
  EXPECT_GT(b->GetEmitter(1)->GetLiveCount(), 0);  // deaths fed the secondary emitter
}

TEST_F(Part2DSystemTest, TriggerSpawnsIntoAnotherEmitterNeverItself) {
  Part2DSystem s;
  Part2DEmitter* a = AddLiveEmitter(s, 5);
  Part2DEmitter* b = AddLiveEmitter(s, 5);
  // Index 0 is emitter a itself, so its dying particle spawns nothing in either emitter.
  a->TriggerIndex = 0;
  a->SpawnParticle(Vec2(0.5f, 0.5f))->dying = true;
  s.Tick(0.0f);
  EXPECT_EQ(a->GetLiveCount(), 0);
  EXPECT_EQ(b->GetLiveCount(), 0);
  a->TriggerIndex = 1;
  Particle* p = a->SpawnParticle(Vec2(0.5f, 0.5f));
  p->direction = Vec2(0, -1);
  p->speed = 3.0f;
  p->dying = true;
  s.Tick(0.0f);
  ASSERT_EQ(b->GetLiveCount(), 1);
  // The child lands in slot 0 of b with the parent's direction (0, -1), but with speed 1 rather
  // than the parent's 3.
  EXPECT_FLOAT_EQ(b->GetPool()[0].speed, 1.0f);
  EXPECT_FLOAT_EQ(b->GetPool()[0].direction.y, -1.0f);
  a->TriggerIndex = 7;  // no such emitter
  a->SpawnParticle(Vec2(0.5f, 0.5f))->dying = true;
  s.Tick(0.0f);
  // An out-of-range index is ignored, and b keeps its single particle.
  EXPECT_EQ(b->GetLiveCount(), 1);
}

TEST_F(Part2DSystemTest, EmissionCallsSkipSecondaryEmittersButBurstFillsAll) {
  Part2DSystem s;
  Part2DEmitter* main = AddLiveEmitter(s, 4);
  Part2DEmitter* second = AddLiveEmitter(s, 6);
  second->IsSecondary = true;
  // Both SpawnParticle and EmitOnLine add one particle to the main emitter and none to the
  // secondary one, giving 2 and 0.
  s.SpawnParticle(Vec2(0, 0));
  s.EmitOnLine(Vec2(0, 0), Vec2(1, 0));
  EXPECT_EQ(main->GetLiveCount(), 2);
  EXPECT_EQ(second->GetLiveCount(), 0);
  // BurstInRect fills every pool to capacity, including the secondary's 6.
  s.BurstInRect(Vec2(0, 0), Vec2(1, 1));
  EXPECT_EQ(main->GetLiveCount(), 4);
  EXPECT_EQ(second->GetLiveCount(), 6);
  // With true the result is the largest pool counting secondaries, 6 rather than the sum 10. With
  // false the secondary is left out, giving 4.
  EXPECT_EQ(s.GetMaxCount(true), 6);
  EXPECT_EQ(s.GetMaxCount(false), 4);
  // Reset kills the ten live particles.
  s.Reset();
  EXPECT_FALSE(s.IsAlive());
}

TEST_F(Part2DSystemTest, SixthAndSeventhEmitterEachLogTheWarning) {
  const char* text =
      "You're creating a VERY VERY big particle system. Are you sure you know what you're "
      "doing?";
  Part2DSystem s;
  // Up to five emitters log nothing. From the sixth on, each added emitter logs the error again.
  for (int i = 0; i < 5; ++i) s.AddEmitter();
  EXPECT_EQ(Count(MSG_ERROR, text), 0);
  s.AddEmitter();
  EXPECT_EQ(Count(MSG_ERROR, text), 1);
  s.AddEmitter();
  EXPECT_EQ(Count(MSG_ERROR, text), 2);
  EXPECT_EQ(s.GetEmitterCount(), 7);
  // A plain AddEmitter gets a pool of 100.
  EXPECT_EQ(s.GetEmitter(6)->MaxC, 100);
  // Removing the first emitter shifts the others down, so index 6 is now out of range and gives
  // nullptr, as -1 does.
  s.RemoveEmitter(s.GetEmitter(0));
  EXPECT_EQ(s.GetEmitterCount(), 6);
  EXPECT_EQ(s.GetEmitter(6), nullptr);
  EXPECT_EQ(s.GetEmitter(-1), nullptr);
}

TEST_F(Part2DSystemTest, CloneCopiesSettingsButNotStateAndRebindsDeathAction) {
  Part2DSystem s;
  s.name = "infos/a.p2d";
  Part2DEmitter* e = AddLiveEmitter(s, 8);
  e->RenderDebug = true;
  e->GenRate = 0.5f;
  e->birthClock = 0.3f;
  e->colorKeys = {math::Vec4(0, 0, 1, 1)};
  e->CreateForce("steer");
  // The rebirth death action is bound to s. The clone must point its copy at the target instead.
  e->SetPartDie(part2d::MakePartDie("part_rebirth", &s, 0, 100));
  e->SpawnParticle(Vec2(0, 0));
  s.SetColor(math::Vec4(1, 1, 1, 0.5f));

  Part2DSystem target;
  target.position = Vec2(0.3f, 0.3f);
  target.AddEmitter();
  target.AddEmitter();
  // Cloning into an existing system returns that system, replaces its two emitters with the
  // source's one, and leaves the target's own position as it was.
  ASSERT_EQ(s.Clone(&target), &target);
  EXPECT_EQ(target.name, s.name);
  ASSERT_EQ(target.GetEmitterCount(), 1);
  EXPECT_FLOAT_EQ(target.position.x, 0.3f);
  const Part2DEmitter& c = *target.GetEmitter(0);
  EXPECT_EQ(c.MaxC, 8);
  EXPECT_EQ(c.GetLiveCount(), 0);
  // RenderDebug, the birth clock and the live particle are not copied, while GenRate is.
  EXPECT_FALSE(c.RenderDebug);
  EXPECT_FLOAT_EQ(c.birthClock, 0.0f);
  EXPECT_FLOAT_EQ(c.GenRate, 0.5f);
  EXPECT_EQ(c.GetColorRamp()[0], 0xFF0000FFu);  // the target's own white tint
  ASSERT_EQ(c.GetForces().size(), 1u);
  // The force is copied into a new object rather than shared between source and clone.
  EXPECT_NE(c.GetForces()[0].get(), e->GetForces()[0].get());
  ASSERT_NE(c.GetPartDie(), nullptr);
  EXPECT_EQ(c.GetPartDie()->GetSystem(), &target);
  // The clone has its own pool and picture, so it is not inert.
  EXPECT_FALSE(c.IsInert());
}

TEST_F(Part2DSystemTest, RemovingAForceClosesTheGapAndIgnoresStrangers) {
  Part2DSystem s;
  Part2DEmitter* e = AddLiveEmitter(s, 4);
  part2d::P2DForce* linear = e->CreateForce("linear");
  part2d::P2DForce* steer = e->CreateForce("steer");
  part2d::P2DForce* plane = e->CreateForce("killplane");
  Part2DEmitter* other = AddLiveEmitter(s, 4);
  part2d::P2DForce* foreign = other->CreateForce("linear");

  // Removing the middle force closes the gap and keeps the order: plane moves from index 2 to 1.
  e->RemoveForce(steer);
  ASSERT_EQ(e->GetForces().size(), 2u);
  EXPECT_EQ(e->GetForces()[0].get(), linear);
  EXPECT_EQ(e->GetForces()[1].get(), plane);
  e->RemoveForce(foreign);  // another emitter's: nothing here or there
  e->RemoveForce(nullptr);
  EXPECT_EQ(e->GetForces().size(), 2u);
  EXPECT_EQ(other->GetForces().size(), 1u);

  e->RemoveForce(linear);
  e->RemoveForce(linear);  // gone already
  ASSERT_EQ(e->GetForces().size(), 1u);
  EXPECT_EQ(e->GetForces()[0].get(), plane);
  e->RemoveForce(plane);
  EXPECT_TRUE(e->GetForces().empty());
}

TEST_F(Part2DSystemTest, SpawnCallbackSeesEveryBirth) {
  Part2DSystem s;
  AddLiveEmitter(s, 4);
  AddLiveEmitter(s, 4);
  // The lambda captures nothing, so it reports through statics. calls is zeroed here because a
  // static keeps its value between runs.
  static int calls;
  static uint32_t lastUser;
  calls = 0;
  s.SetEmitterCallback(
      [](Particle* p, uint32_t user) {
        ++calls;
        lastUser = user;
        p->speed = 9.0f;
      },
      42);
  s.SpawnParticle(Vec2(0, 0));
  // One system-level spawn reaches both emitters, so the callback runs twice, each time with the
  // user value 42.
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(lastUser, 42u);
  // The speed of 9 set in the callback stays on the particle, so the callback runs after the
  // particle's own setup.
  EXPECT_FLOAT_EQ(s.GetEmitter(1)->GetPool()[0].speed, 9.0f);
  s.SetEmitterCallback(nullptr, 0);
  s.SpawnParticle(Vec2(0, 0));
  // Passing nullptr removes the callback, so later births no longer call it.
  EXPECT_EQ(calls, 2);
}

TEST_F(Part2DSystemTest, RenderDrawsBatchesOfAtMost3333Quads) {
  Part2DSystem s;
  Part2DEmitter* e = AddLiveEmitter(s, 4000);
  e->Additive = true;
  e->Lifespan = Vec2(2.0f, 2.0f);
  // A lifespan of 2 keeps all 4000 particles alive for the render.
  for (int i = 0; i < 4000; ++i) e->SpawnParticle(Vec2(0.5f, 0.5f));
  gfx_.calls.clear();
  EXPECT_TRUE(s.Render(Vec2(0, 0), 1.0f, Vec2(0, 0), Vec2(1, 1)));
  // Each quad is two triangles of 6 vertices. 3333 quads give 19998 vertices, and the remaining
  // 667 give 4002.
  ASSERT_EQ(gfx_.draws.size(), 2u);
  EXPECT_EQ(gfx_.draws[0].vertices.size(), 19998u);
  EXPECT_EQ(gfx_.draws[1].vertices.size(), 4002u);
  for (const auto& d : gfx_.draws) {
    EXPECT_EQ(d.kind, static_cast<uint32_t>(GPT_TRIANGLELIST));
    ASSERT_NE(d.texture, nullptr);
    EXPECT_EQ(d.texture->name, "p.png");
  }
  // Additive on for the batches, back off after them.
  auto state = [](uint32_t id, uint32_t value) {
    return "SetRenderState(" + std::to_string(id) + ", " + std::to_string(value) + ")";
  };
  // Each search finds the first recorded call with that exact text, so comparing the two positions
  // checks the order.
  auto on = std::find(gfx_.calls.begin(), gfx_.calls.end(), state(GRS_DESTBLEND, GBLEND_ONE));
  auto off =
      std::find(gfx_.calls.begin(), gfx_.calls.end(), state(GRS_DESTBLEND, GBLEND_INVSRCALPHA));
  EXPECT_LT(on, off);
  EXPECT_NE(off, gfx_.calls.end());
}

TEST_F(Part2DSystemTest, RenderPlacesAQuadAlongTheMotionWithItsRampColour) {
  Part2DSystem s;
  Part2DEmitter* e = AddLiveEmitter(s, 2);
  e->LockRect = false;
  e->SetSizeRanges(Vec2(0.1f, 0.2f), Vec2(0.1f, 0.2f), Vec2(0.1f, 0.2f), Vec2(0.1f, 0.2f));
  e->SetSpeedRange(Vec2(0, 0.5f), Vec2(0, 0.5f), 0.0f);
  e->StretchSpeed = 0.2f;  // adds 0.1 of length at speed 0.5
  e->colorKeys = {math::Vec4(0, 1, 0, 1)};
  e->BuildColorRamp();
  e->SpawnParticle(Vec2(0.5f, 0.5f));
  // The render uses offset (0.25, 0) and scale 2 over the full screen rectangle.
  s.Render(Vec2(0.25f, 0.0f), 2.0f, Vec2(0, 0), Vec2(1, 1));
  ASSERT_EQ(gfx_.draws.size(), 1u);
  const auto& v = gfx_.draws[0].vertices;
  ASSERT_EQ(v.size(), 6u);
  float minY = 1e9f, maxY = -1e9f, minX = 1e9f, maxX = -1e9f;
  for (const auto& vert : v) {
    // Every vertex carries the ramp's single green key, packed as ARGB.
    EXPECT_EQ(vert.color, 0xFF00FF00u);
    minY = std::min(minY, vert.y);
    maxY = std::max(maxY, vert.y);
    minX = std::min(minX, vert.x);
    maxX = std::max(maxX, vert.x);
  }
  // Centre (0.5, 1.0) of the screen; the size scales (0.2 x 2), the stretch does not
  // (0.2 x speed 0.5); 0.1 x 2 wide.
  EXPECT_NEAR((minY + maxY) * 0.5f, 600.0f, 0.01f);
  EXPECT_NEAR(maxY - minY, 0.5f * 600.0f, 0.01f);
  EXPECT_NEAR((minX + maxX) * 0.5f, 400.0f, 0.01f);
  EXPECT_NEAR(maxX - minX, 0.2f * 800.0f, 0.01f);
}

}  // namespace
