// The ".p2d" file: what the reader accepts with its defaults, the writer's exact text and
// a round trip through both.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "particles/emitter_fixture.h"
#include "particles/emitter_group.h"

namespace {

using part2d::P2DForce;
using part2d::P2DForceAttractor;
using part2d::P2DForceLinear;
using part2d::P2DForcePath;
using part2d::P2DForceSphereEx;
using part2d::P2DForceSteer;
using part2d::Part2DEmitter;
using part2d::Part2DSystem;

class Part2DFileTest : public part2d_test::Part2DFixture {};

TEST_F(Part2DFileTest, EmptyEmitterTableGivesFileDefaults) {
  // An emitter table with no fields.
  Write("infos/empty.p2d", "Part2D = { {} }");
  Part2DSystem s;
  ASSERT_TRUE(s.Load("infos/empty.p2d"));
  // The loaded path becomes the system's name.
  EXPECT_EQ(s.name, "infos/empty.p2d");
  ASSERT_EQ(s.GetEmitterCount(), 1);
  const Part2DEmitter& e = *s.GetEmitter(0);
  // A 100-particle pool is allocated at load and starts empty.
  EXPECT_EQ(e.MaxC, 100);
  ASSERT_NE(e.GetPool(), nullptr);
  EXPECT_EQ(e.GetLiveCount(), 0);
  EXPECT_FLOAT_EQ(e.Lifespan.x, 0.4f);
  EXPECT_FLOAT_EQ(e.Lifespan.y, 1.0f);
  EXPECT_FLOAT_EQ(e.SizeFromMax.x, 0.0f);
  EXPECT_FLOAT_EQ(e.SizeToMin.x, 0.1f);
  EXPECT_FLOAT_EQ(e.SizeToMax.y, 0.01f);
  // File defaults differ from construction values: here MaxSpeed is (0.1, 0.01) and MinSpeedMag is
  // -1, while an emitter made in code writes (0, 0) and 0.
  EXPECT_FLOAT_EQ(e.MaxSpeed.x, 0.1f);
  EXPECT_FLOAT_EQ(e.MaxSpeed.y, 0.01f);
  EXPECT_FLOAT_EQ(e.GenRate, 1.0f / 60.0f);
  EXPECT_FLOAT_EQ(e.MinSpeedMag, -1.0f);
  EXPECT_FALSE(e.LockRect);  // true for an emitter made in code
  EXPECT_EQ(e.TriggerIndex, -1);
  EXPECT_TRUE(e.GetForces().empty());
  EXPECT_EQ(e.GetPartDie(), nullptr);
  // With no colour keys, the whole ramp is filled with the same value.
  for (int i = 0; i < Part2DEmitter::kRampSize; ++i) ASSERT_EQ(e.GetColorRamp()[i], 0xFFFFFFFFu);
  // No picture: the emitter is inert.
  EXPECT_TRUE(e.IsInert());
}

TEST_F(Part2DFileTest, ReaderSkipsWhatItCannotUseAndReadsTheRest) {
  Write("infos/odd.p2d", R"(
Part2D = {
  "not a table",
  {
    Image = "p.png", LockRect = 1, Additive = true, MaxC = 7,
    Color = { {1, 0, 0}, {0, 0, 1, 0.5}, 5 },
    Forces = { 12, { Type = "gravity" }, {}, { Type = "SphereEx" }, { Type = "AtTrAcToR",
               AttractorType = "INVSQR" } },
    PartDie = { Type = "part_direction", Group = 3, Probability = 0.5 },
  },
  { PartDie = { Type = "PART_REBIRTH" } },
  { PartDie = { Probability = 1.5 } },
  { PartDie = "part_rebirth" },
}
)");
  Part2DSystem s;
  ASSERT_TRUE(s.Load("infos/odd.p2d"));
  // The bare string is skipped, so four tables give four emitters.
  ASSERT_EQ(s.GetEmitterCount(), 4);
  const Part2DEmitter& e = *s.GetEmitter(0);
  EXPECT_EQ(e.MaxC, 7);
  EXPECT_TRUE(e.LockRect);
  EXPECT_TRUE(e.Additive);
  // Having an Image makes the emitter not inert.
  EXPECT_FALSE(e.IsInert());
  // Three entries give three keys, the number 5 included.
  ASSERT_EQ(e.colorKeys.size(), 3u);
  EXPECT_FLOAT_EQ(e.colorKeys[0].y, 1.0f);  // three numbers read as white
  EXPECT_FLOAT_EQ(e.colorKeys[1].w, 0.5f);
  EXPECT_FLOAT_EQ(e.colorKeys[2].x, 1.0f);
  // Of the five Forces entries, three give forces, in the order linear, sphere, attractor.
  ASSERT_EQ(e.GetForces().size(), 3u);
  auto* linear = dynamic_cast<P2DForceLinear*>(e.GetForces()[0].get());
  ASSERT_NE(linear, nullptr);
  // -0.98, not the factory's -9.8.
  EXPECT_FLOAT_EQ(linear->Force.y, -0.98f);
  auto* sphere = dynamic_cast<P2DForceSphereEx*>(e.GetForces()[1].get());
  ASSERT_NE(sphere, nullptr);
  // From the file a sphere takes Magnitude 0.1, RadiusSq 0.01 (0.1 squared), BounceForce 0.9 and
  // kMove, where the factory's defaults to kBounce.
  EXPECT_FLOAT_EQ(sphere->Magnitude, 0.1f);
  EXPECT_FLOAT_EQ(sphere->RadiusSq, 0.01f);
  EXPECT_FLOAT_EQ(sphere->BounceForce, 0.9f);
  EXPECT_EQ(sphere->ActionType, P2DForceSphereEx::kMove);
  auto* attractor = dynamic_cast<P2DForceAttractor*>(e.GetForces()[2].get());
  ASSERT_NE(attractor, nullptr);
  // Attractor type names are matched without regard to case.
  EXPECT_EQ(attractor->AttractorType, P2DForceAttractor::kInvSqr);
  ASSERT_NE(e.GetPartDie(), nullptr);
  EXPECT_STREQ(e.GetPartDie()->GetTypeName(), "part_direction");
  EXPECT_EQ(e.GetPartDie()->Group, 3);
  // Probability 0.5 is stored as the percentage 50, and the death action is tied to the loading
  // system.
  EXPECT_EQ(e.GetPartDie()->Probability, 50);
  EXPECT_EQ(e.GetPartDie()->GetSystem(), &s);

  EXPECT_EQ(s.GetEmitter(1)->GetPartDie(), nullptr);  // the type name is case-sensitive
  // A PartDie table with no Type gets part_rebirth, and Probability 1.5 becomes 150 rather than
  // being clamped.
  ASSERT_NE(s.GetEmitter(2)->GetPartDie(), nullptr);
  EXPECT_STREQ(s.GetEmitter(2)->GetPartDie()->GetTypeName(), "part_rebirth");
  EXPECT_EQ(s.GetEmitter(2)->GetPartDie()->Probability, 150);
  // A PartDie given as a string gives no death action.
  EXPECT_EQ(s.GetEmitter(3)->GetPartDie(), nullptr);
}

TEST_F(Part2DFileTest, UnreadableScriptIsRefusedAndNoTableIsEmpty) {
  Write("infos/broken.p2d", "Part2D = { {");
  Write("infos/none.p2d", "Other = 1");
  Part2DSystem s;
  // Marks the name, to show that a failed load leaves it alone.
  s.name = "before";
  EXPECT_FALSE(s.Load("infos/broken.p2d"));
  EXPECT_FALSE(s.Load("infos/missing.p2d"));
  EXPECT_EQ(s.name, "before");
  // Each failure logs exactly one error line naming the file.
  EXPECT_EQ(Count(MSG_ERROR, "\t Error loading Particle system object infos/missing.p2d"), 1);
  EXPECT_EQ(Count(MSG_ERROR, "\t Error loading Particle system object infos/broken.p2d"), 1);
  // A script that runs but has no Part2D table loads as an empty system.
  EXPECT_TRUE(s.Load("infos/none.p2d"));
  EXPECT_EQ(s.GetEmitterCount(), 0);
}

TEST_F(Part2DFileTest, WriterProducesTheFixedLayout) {
  Part2DSystem s;
  // AddEmitter gives construction values, so the text shows LockRect 1 and MinSpeed and MaxSpeed
  // of (0, 0).
  Part2DEmitter* e = s.AddEmitter();
  e->SetImage("p.png");
  e->SetMaxC(5);
  e->Additive = true;
  // RenderDebug is set here, but the writer leaves it out.
  e->RenderDebug = true;
  e->colorKeys.push_back(math::Vec4(1.0f, 0.5f, 0.0f, 1.0f));
  // Probability 50 percent is written as 0.500000.
  e->SetPartDie(part2d::MakePartDie("part_rebirth", &s, 1, 50));
  // The kind name is written in lower case, "linear", whatever case CreateForce got.
  static_cast<P2DForceLinear*>(e->CreateForce("Linear"))->Force = Vec2(0.0f, 0.5f);
  static_cast<P2DForceAttractor*>(e->CreateForce("attractor"))->AttractorType =
      P2DForceAttractor::kInvLinear;
  ASSERT_TRUE(s.Save("infos/out.p2d"));
  EXPECT_EQ(s.name, "infos/out.p2d");
  // Floats use six decimals, so 1/60 appears as 0.016667. Each block closes with "}, " and the
  // file ends with "}\n\n".
  const std::string expected =
      "Part2D = \n"
      "{ \n"
      "   { \n"
      "      Image = \"p.png\",\n"
      "      MaxC = 5,\n"
      "      Additive = 1,\n"
      "      LockRect = 1,\n"
      "      LockSize = 0,\n"
      "      FuzzyBirth = { 0.000000, 0.000000 },\n"
      "      SizeFromMin = { 0.000000, 0.000000 },\n"
      "      SizeFromMax = { 0.000000, 0.000000 },\n"
      "      SizeToMin = { 0.100000, 0.010000 },\n"
      "      SizeToMax = { 0.100000, 0.010000 },\n"
      "      Lifespan = { 0.400000, 1.000000 },\n"
      "      MinSpeed = { 0.000000, 0.000000 },\n"
      "      MaxSpeed = { 0.000000, 0.000000 },\n"
      "      Offset = { 0.000000, 0.000000 },\n"
      "      StretchSpeed = 0.000000,\n"
      "      MinSpeedMag = 0.000000,\n"
      "      GenRate = 0.016667,\n"
      "      IsSecondary = 0,\n"
      "      TriggerIndex = -1,\n"
      "      Color = \n"
      "      { \n"
      "         { 1.000000, 0.500000, 0.000000, 1.000000 }, \n"
      "      }, \n"
      "      PartDie = \n"
      "      { \n"
      "         Type = \"part_rebirth\",\n"
      "         Group = 1,\n"
      "         Probability = 0.500000,\n"
      "      }, \n"
      "      Forces = \n"
      "      { \n"
      "         { \n"
      "            Type = \"linear\",\n"
      "            Force = { 0.000000, 0.500000 },\n"
      "         }, \n"
      "         { \n"
      "            Type = \"attractor\",\n"
      "            Offset = { 0.000000, 0.000000 },\n"
      "            Magnitude = 1.000000,\n"
      "            AttractorType = \"InvLinear\",\n"
      "         }, \n"
      "      }, \n"
      "   }, \n"
      "}\n\n";
  EXPECT_EQ(Read("infos/out.p2d"), expected);
}

TEST_F(Part2DFileTest, WrittenFileReadsBackTheSameSystem) {
  Part2DSystem s;
  Part2DEmitter* a = s.AddEmitter();
  a->SetImage("p.png");
  a->SetMaxC(12);
  a->LockRect = false;
  a->LockSize = true;
  a->RenderDebug = true;
  a->IsSecondary = true;
  a->TriggerIndex = 1;
  a->FuzzyBirth = Vec2(0.01f, 0.02f);
  a->SetSizeRanges(Vec2(0.1f, 0.2f), Vec2(0.3f, 0.4f), Vec2(0.5f, 0.6f), Vec2(0.7f, 0.8f));
  a->SetSpeedRange(Vec2(-0.1f, -0.2f), Vec2(0.1f, 0.2f), 0.05f);
  a->Lifespan = Vec2(1.5f, 2.5f);
  a->Offset = Vec2(0.25f, -0.125f);
  a->StretchSpeed = 0.3f;
  a->GenRate = 1.0f / 60.0f;
  a->colorKeys = {math::Vec4(1, 0, 0, 1), math::Vec4(0, 1, 0, 0.5f)};
  a->SetPartDie(part2d::MakePartDie("part_direction", &s, 1, 75));
  auto* path = static_cast<P2DForcePath*>(a->CreateForce("path"));
  path->ClosePath = true;
  path->MinSpeed = 0.2f;
  auto* sphere = static_cast<P2DForceSphereEx*>(a->CreateForce("sphereex"));
  sphere->SetMagnitude(0.3f);
  sphere->ActionType = P2DForceSphereEx::kKill;
  static_cast<P2DForceSteer*>(a->CreateForce("steer"))->Destination = Vec2(0.5f, 0.25f);
  a->CreateForce("killplane");
  // A second emitter left at construction values with no picture checks that those survive too.
  s.AddEmitter();  // all construction values, no picture
  ASSERT_TRUE(s.Save("infos/round.p2d"));

  Part2DSystem r;
  ASSERT_TRUE(r.Load("infos/round.p2d"));
  ASSERT_EQ(r.GetEmitterCount(), 2);
  const Part2DEmitter& b = *r.GetEmitter(0);
  EXPECT_EQ(b.Image, "p.png");
  EXPECT_EQ(b.MaxC, 12);
  EXPECT_FALSE(b.LockRect);
  EXPECT_TRUE(b.LockSize);
  EXPECT_FALSE(b.RenderDebug);  // not written
  EXPECT_TRUE(b.IsSecondary);
  EXPECT_EQ(b.TriggerIndex, 1);
  EXPECT_FLOAT_EQ(b.SizeToMax.y, 0.8f);
  EXPECT_FLOAT_EQ(b.MinSpeed.y, -0.2f);
  EXPECT_FLOAT_EQ(b.MinSpeedMag, 0.05f);
  EXPECT_FLOAT_EQ(b.Offset.y, -0.125f);
  EXPECT_FLOAT_EQ(b.GenRate, 0.016667f);  // six decimals
  ASSERT_EQ(b.colorKeys.size(), 2u);
  EXPECT_FLOAT_EQ(b.colorKeys[1].w, 0.5f);
  ASSERT_NE(b.GetPartDie(), nullptr);
  EXPECT_STREQ(b.GetPartDie()->GetTypeName(), "part_direction");
  EXPECT_EQ(b.GetPartDie()->Probability, 75);
  // Forces keep their order, and the sphere's kind reads back as kForceSphere.
  ASSERT_EQ(b.GetForces().size(), 4u);
  const int32_t kinds[] = {part2d::kForcePath, part2d::kForceSphere, part2d::kForceSteer,
                           part2d::kForceKillPlane};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(b.GetForces()[i]->GetKind(), kinds[i]);
  auto* p2 = static_cast<const P2DForcePath*>(b.GetForces()[0].get());
  EXPECT_TRUE(p2->ClosePath);
  EXPECT_FLOAT_EQ(p2->MinSpeed, 0.2f);
  auto* s2 = static_cast<const P2DForceSphereEx*>(b.GetForces()[1].get());
  // RadiusSq comes back as 0.3 squared, 0.09.
  EXPECT_FLOAT_EQ(s2->RadiusSq, 0.09f);
  EXPECT_EQ(s2->ActionType, P2DForceSphereEx::kKill);
  EXPECT_FLOAT_EQ(static_cast<const P2DForceSteer*>(b.GetForces()[2].get())->Destination.y, 0.25f);
  // Construction values, MaxC 100 and LockRect true, are written out and read back, instead of the
  // file defaults.
  EXPECT_EQ(r.GetEmitter(1)->MaxC, 100);
  EXPECT_TRUE(r.GetEmitter(1)->LockRect);
}

TEST_F(Part2DFileTest, SaveReportsAFileThatWasNotWritten) {
  Part2DSystem s;
  s.AddEmitter();
  // Writing into a folder that does not exist reports false.
  EXPECT_FALSE(s.Save("no_such_folder/out.p2d"));
}

}  // namespace

namespace {

// The demo's own systems read as the program will read them.
TEST_F(Part2DFileTest, DemoSparklesLoad) {
  // The system is loaded from a particles folder under the working folder, so the demo file is
  // copied there.
  std::filesystem::create_directories("particles");
  Write("particles/sparkles.p2d",
        testing_support::TempDir::Read(std::string(VANTOR_TEST_DATA) +
                                       "/../../data/particles/sparkles.p2d"));
  // Registers a 32 x 32 image at particles/spark.png in the fixture's graphics before loading.
  gfx_.AddImage("particles/spark.png", 32, 32);
  Part2DSystem s;
  ASSERT_TRUE(s.Load("particles/sparkles.p2d"));
  ASSERT_EQ(s.GetEmitterCount(), 2);
  EXPECT_FALSE(s.GetEmitter(0)->IsInert());
  EXPECT_TRUE(s.GetEmitter(1)->IsSecondary);
  // 120 frames of 1/60 s, two seconds in all, each calling EmitAlong with the same points and then
  // Tick.
  for (int i = 0; i < 120; ++i) {
    s.EmitAlong(1.0f / 60.0f, Vec2(0.4f, 0.8f), Vec2(0.2f, 0.0f));
    s.Tick(1.0f / 60.0f);
  }
  // After two seconds emitter 0 holds more than 20 live particles, and the secondary emitter holds
  // some too.
  EXPECT_GT(s.GetEmitter(0)->GetLiveCount(), 20);
  EXPECT_GT(s.GetEmitter(1)->GetLiveCount(), 0);
  EXPECT_TRUE(s.Render(Vec2(0, 0), 1.0f, Vec2(0, 0), Vec2(1, 1)));
  // The render records two draw calls in the fixture's graphics.
  EXPECT_EQ(gfx_.draws.size(), 2u);
}

}  // namespace

namespace {

// A pool size no effect needs would only exhaust memory: it is cut, with a log line.
TEST_F(Part2DFileTest, OversizedPoolIsCut) {
  Write("infos/huge.p2d", "Part2D = { { MaxC = 99999999 }, { MaxC = -4 } }");
  Part2DSystem s;
  ASSERT_TRUE(s.Load("infos/huge.p2d"));
  // 99999999 is cut to 50000 with one warning, while -4 is kept as read and no pool is made for
  // it.
  EXPECT_EQ(s.GetEmitter(0)->MaxC, 50000);
  EXPECT_EQ(Count(MSG_WARNING, "Particle pool of 99999999 cut to 50000"), 1);
  EXPECT_EQ(s.GetEmitter(1)->MaxC, -4);
  EXPECT_EQ(s.GetEmitter(1)->GetPool(), nullptr);
}

}  // namespace
