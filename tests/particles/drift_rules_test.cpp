// The six forces by their formulas, the particle at an attractor's centre, the factory by
// kind name and the two death actions.
#include "particles/drift_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <memory>

#include "graphics/debug_draw.h"
#include "particles/emitter_fixture.h"
#include "particles/emitter_group.h"

namespace {

using namespace part2d;

// A live particle with a life counter built from (1, 1). The path test lowers life.remaining to
// 0.5 to put a particle in mid-life.
Particle MovingParticle(Vec2 pos, Vec2 dir, float speed) {
  Particle p;
  p.alive = true;
  p.position = pos;
  p.direction = dir;
  p.speed = speed;
  p.life = math::Counter(1.0f, 1.0f);
  return p;
}

// Used after forces that divide by a distance, to catch NaN or infinity.
bool IsFinite(const Particle& p) {
  return std::isfinite(p.direction.x) && std::isfinite(p.direction.y) && std::isfinite(p.speed) &&
         std::isfinite(p.position.x) && std::isfinite(p.position.y);
}

TEST(Part2DForceTest, LinearAddsItsAccelerationTimesDt) {
  P2DForceLinear f;
  f.Force = Vec2(0.0f, 0.5f);
  Particle p[2] = {MovingParticle(Vec2(0, 0), Vec2(0.6f, 0.8f), 0.0f), Particle()};
  // From rest, (0, 0.5) x 0.1 gives velocity (0, 0.05): speed 0.05 and direction (0, 1), replacing
  // the old (0.6, 0.8). The count of 2 includes the default dead particle.
  f.Apply(Vec2(0, 0), p, 2, 0.1f);
  EXPECT_FLOAT_EQ(p[0].speed, 0.05f);
  EXPECT_FLOAT_EQ(p[0].direction.x, 0.0f);
  EXPECT_FLOAT_EQ(p[0].direction.y, 1.0f);
  EXPECT_FLOAT_EQ(p[1].speed, 0.0f);  // dead entries untouched
  // A result of exactly zero keeps the old direction.
  f.Force = Vec2(0.0f, -0.5f);
  // (0, 0.05) + (0, -0.5) x 0.1 = (0, 0).
  f.Apply(Vec2(0, 0), p, 1, 0.1f);
  EXPECT_FLOAT_EQ(p[0].speed, 0.0f);
  EXPECT_FLOAT_EQ(p[0].direction.y, 1.0f);
}

TEST(Part2DForceTest, AttractorFalloffs) {
  struct Case {
    int32_t type;
    Vec2 pos;
    float expectedSpeed;  // from rest, Magnitude 2, dt 0.5, centre (0.5, 0.5)
  };
  const Case cases[] = {
      {P2DForceAttractor::kConstant, Vec2(0.5f, 0.1f), 1.0f},
      {P2DForceAttractor::kConstant, Vec2(0.5f, 0.49f), 1.0f},
      {P2DForceAttractor::kLinear, Vec2(0.5f, 0.1f), 0.4f},
      {P2DForceAttractor::kInvLinear, Vec2(0.5f, 0.1f), 2.5f},
      {P2DForceAttractor::kInvSqr, Vec2(0.5f, 0.1f), 6.25f},
  };
  for (const Case& c : cases) {
    P2DForceAttractor f;
    f.Magnitude = 2.0f;
    f.AttractorType = c.type;
    f.Offset = Vec2(0.25f, 0.0f);
    Particle p = MovingParticle(c.pos, Vec2(1, 0), 0.0f);
    // The centre is the position plus Offset, (0.25, 0.5) + (0.25, 0) = (0.5, 0.5), which lies 0.4
    // from (0.5, 0.1). With Magnitude 2 and dt 0.5, constant gives 2 x 0.5 = 1; linear 2 x 0.4 x
    // 0.5 = 0.4; inverse linear 2 / 0.4 x 0.5 = 2.5; inverse square 2 / 0.16 x 0.5 = 6.25.
    // Constant ignores distance, so 0.01 away also gives 1.
    f.Apply(Vec2(0.25f, 0.5f), &p, 1, 0.5f);
    EXPECT_NEAR(p.speed, c.expectedSpeed, 1e-4f) << c.type;
    EXPECT_NEAR(p.direction.y, 1.0f, 1e-5f) << c.type;  // towards the centre
  }
}

TEST(Part2DForceTest, ParticleAtAnAttractorCentreNeverBecomesNaN) {
  // Attractor types 0 to 4; at the centre the distance is zero, and the direction must stay (0.6,
  // 0.8).
  for (int32_t type = 0; type <= 4; ++type) {
    P2DForceAttractor f;
    f.AttractorType = type;
    Particle p = MovingParticle(Vec2(0.5f, 0.5f), Vec2(0.6f, 0.8f), 0.0f);
    f.Apply(Vec2(0.5f, 0.5f), &p, 1, 0.1f);
    EXPECT_TRUE(IsFinite(p)) << type;
    EXPECT_FLOAT_EQ(p.direction.x, 0.6f) << type;
  }
  // A particle at its steering destination, and a sphere's centre, are no worse.
  P2DForceSteer steer;
  steer.Destination = Vec2(0.5f, 0.5f);
  Particle q = MovingParticle(Vec2(0.5f, 0.5f), Vec2(1, 0), 1.0f);
  steer.Apply(Vec2(0, 0), &q, 1, 1.0f);
  EXPECT_TRUE(IsFinite(q));
  P2DForceSphereEx sphere;
  sphere.SetMagnitude(0.1f);
  // r sits exactly on the point passed to Apply.
  Particle r = MovingParticle(Vec2(0, 0), Vec2(1, 0), 1.0f);
  sphere.Apply(Vec2(0, 0), &r, 1, 0.1f);
  EXPECT_TRUE(IsFinite(r));
}

TEST(Part2DForceTest, SphereMovesBouncesAndKills) {
  P2DForceSphereEx f;
  // SetMagnitude sets the radius as well: the file tests read RadiusSq 0.01 for 0.1 and 0.09 for
  // 0.3.
  f.SetMagnitude(0.1f);
  f.ActionType = P2DForceSphereEx::kMove;
  Particle p[2] = {MovingParticle(Vec2(0.55f, 0.5f), Vec2(1, 0), 0.0f),
                   MovingParticle(Vec2(0.65f, 0.5f), Vec2(1, 0), 0.0f)};
  // With radius 0.1 around (0.5, 0.5), the particle 0.05 inside is pushed out to the surface at
  // 0.6. The one at 0.65 is outside and stays.
  f.Apply(Vec2(0.5f, 0.5f), p, 2, 0.1f);
  EXPECT_FLOAT_EQ(p[0].position.x, 0.6f);
  EXPECT_FLOAT_EQ(p[1].position.x, 0.65f);

  f.ActionType = P2DForceSphereEx::kBounce;
  f.BounceForce = 0.5f;
  Particle b = MovingParticle(Vec2(0.45f, 0.5f), Vec2(1, 0), 1.0f);  // heading at the centre
  // Inside at 0.45, it is put on the surface at 0.4, and its speed becomes -1 x BounceForce = -0.5
  // with the direction kept, so the velocity points away.
  f.Apply(Vec2(0.5f, 0.5f), &b, 1, 0.1f);
  EXPECT_FLOAT_EQ(b.position.x, 0.4f);
  EXPECT_FLOAT_EQ(b.speed, -0.5f);
  EXPECT_FLOAT_EQ(b.direction.x, 1.0f);
  EXPECT_FLOAT_EQ(b.Velocity().x, -0.5f);  // leaves straight away at half speed

  f.ActionType = P2DForceSphereEx::kKill;
  Particle k = MovingParticle(Vec2(0.5f, 0.52f), Vec2(1, 0), 1.0f);
  // 0.02 from the centre is inside the radius, so the particle is marked dying.
  f.Apply(Vec2(0.5f, 0.5f), &k, 1, 0.1f);
  EXPECT_TRUE(k.dying);
}

TEST(Part2DForceTest, KillPlaneIsStrictAndAbsolute) {
  P2DForceKillPlane f;
  f.Height = 0.9f;
  Particle p[2] = {MovingParticle(Vec2(0, 0.95f), Vec2(1, 0), 0.0f),
                   MovingParticle(Vec2(0, 0.9f), Vec2(1, 0), 0.0f)};
  // Height is absolute, so the Apply position (0, 5) is not added. 0.95 lies beyond 0.9 and dies;
  // exactly 0.9 does not.
  f.Apply(Vec2(0, 5.0f), p, 2, 0.1f);
  EXPECT_TRUE(p[0].dying);
  EXPECT_FALSE(p[1].dying);
}

TEST(Part2DForceTest, PathWithClosePathLeavesTheEndsAlone) {
  P2DForcePath f;
  f.ClosePath = true;
  f.Speed = 3.0f;
  f.Amplitude = 2.0f;
  Particle start = MovingParticle(Vec2(0, 0), Vec2(1, 0), 1.0f);
  // At full life sin(1 x 3.14) is close to zero, so the start keeps its direction within 1e-6.
  f.Apply(Vec2(0, 0), &start, 1, 0.1f);
  EXPECT_NEAR(start.direction.x, 1.0f, 1e-6f);
  Particle mid = MovingParticle(Vec2(0, 0), Vec2(1, 0), 1.0f);
  mid.life.remaining = 0.5f;
  f.Apply(Vec2(0, 0), &mid, 1, 0.1f);
  // At remaining 0.5 the expected slope is sin(0.5 x Speed) x sin(0.5 x 3.14) x Amplitude. The
  // direction is turned to that angle, measured with y flipped, and the speed is kept.
  const float w = std::sin(0.5f * 3.0f) * std::sin(0.5f * 3.14f) * 2.0f;
  EXPECT_NEAR(std::atan2(-mid.direction.y, mid.direction.x), std::atan(w), 1e-5f);
  EXPECT_FLOAT_EQ(mid.speed, 1.0f);
  f.MinSpeed = 0.7f;
  Particle slow = MovingParticle(Vec2(0, 0), Vec2(1, 0), 0.1f);
  // MinSpeed lifts the slower particle from 0.1 to 0.7.
  f.Apply(Vec2(0, 0), &slow, 1, 0.1f);
  EXPECT_FLOAT_EQ(slow.speed, 0.7f);
}

TEST(Part2DForceTest, SteerKeepsMaxSpeedWhileTurning) {
  P2DForceSteer f;
  f.MaxSpeed = 0.5f;
  f.SteeringForce = 2.0f;
  f.Destination = Vec2(1.0f, 0.0f);
  Particle p = MovingParticle(Vec2(0, 0), Vec2(0, 1), 0.2f);
  // The Apply position (9, 9) plays no part. The speed comes out at MaxSpeed, 0.5, though (0.1,
  // 0.24) is only 0.26 long; that vector sets the direction alone.
  f.Apply(Vec2(9, 9), &p, 1, 0.1f);
  // D = (-0.5, 0); V = (0, 0.2); A = (D - V) x 0.2; V - A = (0.1, 0.24).
  EXPECT_FLOAT_EQ(p.speed, 0.5f);
  EXPECT_NEAR(p.direction.x, 0.1f / std::hypot(0.1f, 0.24f), 1e-5f);
}

TEST(Part2DForceTest, DebugShapesOfEachKindAtTheScreenPoint) {
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  draw.Clear();
  const Vec2 p(0.5f, 0.4f);
  P2DForceLinear linear;
  linear.Force = Vec2(1.0f, -2.0f);
  P2DForceAttractor attractor;
  attractor.Offset = Vec2(0.1f, 0.0f);
  attractor.Magnitude = 2.0f;
  P2DForceSphereEx sphere;
  sphere.Offset = Vec2(0.0f, 0.1f);
  sphere.Magnitude = 0.2f;
  P2DForceKillPlane plane;
  plane.Height = 0.9f;
  const std::unique_ptr<P2DForce> path = P2DForce::Create("path");
  const std::unique_ptr<P2DForce> steer = P2DForce::Create("steer");
  ASSERT_TRUE(path && steer);
  for (const P2DForce* force : std::initializer_list<const P2DForce*>{
           &linear, &attractor, &sphere, &plane, path.get(), steer.get()}) {
    // Each kind reports that it drew, path and steer included.
    EXPECT_TRUE(force->DrawDebug(p));
  }
  // Path and steer queue nothing: two lines and two circles in all.
  ASSERT_EQ(draw.GetLine2DCount(), 2u);
  ASSERT_EQ(draw.GetCircle2DCount(), 2u);
  const dd::Line2D& push = draw.GetLine2D(0);
  // The linear arrow ends at the point plus Force x 0.1: (0.5, 0.4) + (0.1, -0.2) = (0.6, 0.2).
  EXPECT_FLOAT_EQ(push.b.x, 0.6f);
  EXPECT_FLOAT_EQ(push.b.y, 0.2f);
  EXPECT_TRUE(push.arrow);
  EXPECT_EQ(push.colour, 0xFFFF0000u);
  const dd::Circle2D& pull = draw.GetCircle2D(0);
  // The attractor circle sits at the point plus Offset, x 0.6, with radius Magnitude x 0.1 = 0.2.
  EXPECT_FLOAT_EQ(pull.centre.x, 0.6f);
  EXPECT_FLOAT_EQ(pull.radius, 0.2f);
  EXPECT_EQ(pull.colour, 0xFFFFFFFFu);
  const dd::Circle2D& ball = draw.GetCircle2D(1);
  // The sphere circle sits at the point plus Offset, y 0.5, with radius equal to Magnitude as set
  // directly, 0.2.
  EXPECT_FLOAT_EQ(ball.centre.y, 0.5f);
  EXPECT_FLOAT_EQ(ball.radius, 0.2f);
  EXPECT_EQ(ball.colour, 0x0050FF00u);
  const dd::Line2D& floor = draw.GetLine2D(1);
  EXPECT_FLOAT_EQ(floor.a.x, -1.0f);
  EXPECT_FLOAT_EQ(floor.a.y, 0.9f);
  EXPECT_FLOAT_EQ(floor.b.x, 1.5f);
  EXPECT_FLOAT_EQ(floor.b.y, 1.3f);
  EXPECT_EQ(floor.colour, 0xFFFFFFFFu);
  // Clears the shared queue so later users start empty.
  draw.Clear();
}

TEST(Part2DForceTest, FactoryByLowerCasedKindName) {
  // Kind names are matched without regard to case, and an unknown name gives null.
  EXPECT_EQ(P2DForce::Create("KillPlane")->GetKind(), kForceKillPlane);
  EXPECT_EQ(P2DForce::Create("gravity"), nullptr);
  auto sphere = P2DForce::Create("SPHEREEX");
  // The factory's sphere defaults to kBounce and its linear force to Force.y -9.8; the file reader
  // gives kMove and -0.98 instead.
  EXPECT_EQ(static_cast<P2DForceSphereEx*>(sphere.get())->ActionType, P2DForceSphereEx::kBounce);
  EXPECT_FLOAT_EQ(static_cast<P2DForceLinear*>(P2DForce::Create("linear").get())->Force.y, -9.8f);
  EXPECT_EQ(P2DForceSphereEx::ParseAction("KILL"), P2DForceSphereEx::kKill);
  // An unknown action name falls back to kMove, and an out-of-range index gives an empty name.
  EXPECT_EQ(P2DForceSphereEx::ParseAction("explode"), P2DForceSphereEx::kMove);
  EXPECT_STREQ(P2DForceSphereEx::ActionName(7), "");
}

class Part2DDeathTest : public part2d_test::Part2DFixture {};

TEST_F(Part2DDeathTest, RebirthFiresByProbabilityIntoTheGroup) {
  Part2DSystem s;
  Part2DEmitter* a = AddLiveEmitter(s, 50);
  Part2DEmitter* b = AddLiveEmitter(s, 50);
  Particle dead = MovingParticle(Vec2(0.3f, 0.7f), Vec2(1, 0), 1.0f);
  // PartDie takes the system, a group and a probability in percent. 'always' fires into group 1,
  // which is b; 'never' has 0 percent; 'nowhere' names group 5, which this system lacks.
  PartDie always(&s, 1, 100);
  PartDie never(&s, 1, 0);
  PartDie nowhere(&s, 5, 100);
  for (int i = 0; i < 20; ++i) {
    never.OnDeath(dead);
    nowhere.OnDeath(dead);
  }
  EXPECT_EQ(b->GetLiveCount(), 0);
  EXPECT_EQ(a->GetLiveCount(), 0);
  always.OnDeath(dead);
  ASSERT_EQ(b->GetLiveCount(), 1);
  // The new particle is born where the dead one was.
  EXPECT_FLOAT_EQ(b->GetPool()[0].position.x, 0.3f);
}

TEST_F(Part2DDeathTest, DirectionReadsTheTargetRangeInTheDyingParticlesFrame) {
  Part2DSystem s;
  AddLiveEmitter(s, 5);
  Part2DEmitter* b = AddLiveEmitter(s, 5);
  b->MinSpeed = b->MaxSpeed = Vec2(0.0f, 1.0f);  // straight back along the motion
  PartDieDirection action(&s, 1, 100);
  // Moving along +x at speed 2, the dying particle gives a child with velocity (-2, 0), back along
  // its motion.
  action.OnDeath(MovingParticle(Vec2(0.5f, 0.5f), Vec2(1, 0), 2.0f));
  ASSERT_EQ(b->GetLiveCount(), 1);
  const Particle& p = b->GetPool()[0];
  EXPECT_FLOAT_EQ(p.Velocity().x, -2.0f);
  EXPECT_NEAR(p.Velocity().y, 0.0f, 1e-6f);
  // Clone keeps the type and Group but takes the system passed in, here null.
  std::unique_ptr<PartDie> copy = action.Clone(nullptr);
  EXPECT_STREQ(copy->GetTypeName(), "part_direction");
  EXPECT_EQ(copy->Group, 1);
  EXPECT_EQ(copy->GetSystem(), nullptr);
}

TEST_F(Part2DDeathTest, TickRunsTheDeathActionOfEachDyingParticle) {
  Part2DSystem s;
  Part2DEmitter* a = AddLiveEmitter(s, 5);
  a->Lifespan = Vec2(0.1f, 0.1f);
  // Group 0 is a itself, so each death refills a.
  a->SetPartDie(MakePartDie("part_rebirth", &s, 0, 100));  // into itself
  a->SpawnParticle(Vec2(0, 0));
  a->SpawnParticle(Vec2(0, 0));
  // The 0.1 lifespan runs out within one 0.2 tick: both particles die, and each death spawns one.
  s.Tick(0.2f);
  EXPECT_EQ(a->GetLiveCount(), 2);  // each death gave one new particle
}

}  // namespace
