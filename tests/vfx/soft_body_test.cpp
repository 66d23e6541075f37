/*
 * Tests the soft-body effect by writing small body files through the script fixture and loading
 * them. The checks cover refusals, file settings, spring families, pins, fixed sub-steps, the
 * floor, tilt, tension limits, keeping nodes apart, the wind and wave forces, saving forces, and
 * the drawn mesh or ribbon. SoftbodyGraphics captures each indexed draw together with the texture
 * bound at that moment, so the drawing tests read vertices, indices and texture from gfx_.indexed.
 * The random generator is reseeded to 77 in SetUp so wind gusts repeat from run to run.
 */
#include "vfx/soft_body.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "script/script_fixture.h"
#include "script/write_lua.h"
#include "vfx/soft_body_force.h"

namespace {

using vfx::SFXSoftbody;
using vfx::SFXSoftbodyForceWave;
using vfx::SFXSoftbodyForceWind;

// One captured indexed draw: copies of the vertex and index arrays and the texture bound when it
// was made.
struct SoftbodyDraw {
  std::vector<ScreenVertex> vertices;
  std::vector<uint16_t> indices;
  Image* texture = nullptr;
};

class SoftbodyGraphics : public graphics_test::FakeGraphics {
 public:
  // Does not call the base. It stores copies, so the effect's buffers can be reused after the
  // call.
  void DrawIndexedArray(const ScreenVertex* v, uint32_t vertexCount, const uint16_t* i,
                        uint32_t indexCount, uint32_t) override {
    indexed.push_back({std::vector<ScreenVertex>(v, v + vertexCount),
                       std::vector<uint16_t>(i, i + indexCount), bound});
  }
  std::vector<SoftbodyDraw> indexed;
};

// A 64 x 64 picture on a 1024 x 768 screen: 0.0625 by 0.083333 at scale 1.
class SoftbodyTest : public script_test::ScriptFixture {
 protected:
  // A 64 x 64 picture is 64 / 1024 = 0.0625 of the screen wide and 64 / 768 ≈ 0.0833 high.
  void SetUp() override {
    ScriptFixture::SetUp();
    SetScreenMetrics(1024, 768);
    gfx_.AddImage("sb.png", 64, 64);
    RandomGen::Instance().Seed(77);
  }

  // A body file with the given keys after the image's.
  bool LoadBody(SFXSoftbody& body, const std::string& keys) {
    // The keys go into the same table after the image. Each call overwrites body.sbd, so a later
    // Load of that name reads the last body written.
    Write("body.sbd", "Softbody = { Image = 'sb.png', " + keys + " }");
    return body.Load("body.sbd");
  }

  SoftbodyGraphics gfx_;
};

TEST_F(SoftbodyTest, LoadRefusesWhatItCannotBuild) {
  struct Case {
    const char* text;
    bool loads;
    bool built;
    bool logs;
  };
  // Each case gives whether the body loads, whether it is built, and whether an error line is
  // logged. Bad sizes, mass, friction or a missing image are refused silently. A file that will
  // not run, too many nodes or an image that will not load are refused with an error.
  const Case cases[] = {
      {"Other = {}", false, false, false},  // no Softbody table: silent
      {"Softbody = { Image = 'sb.png', Width = 0, Height = 3 }", false, false, false},
      {"Softbody = { Image = 'sb.png', Width = 3, Height = 3, Mass = 0 }", false, false, false},
      {"Softbody = { Image = 'sb.png', Width = 3, Height = 3, Friction = -1 }", false, false,
       false},
      {"Softbody = { Width = 3, Height = 3 }", false, false, false},  // no image name
      {"Softbody = {", false, false, true},                           // does not run
      // More nodes than the drawing arrays hold: refused with a line.
      {"Softbody = { Image = 'sb.png', Width = 200, Height = 101 }", false, false, true},
      {"Softbody = { Image = 'sb.png', Width = 10001, Height = 1 }", false, false, true},
      {"Softbody = { Image = 'sb.png', Width = 10000, Height = 1 }", true, true, false},
      // An image that does not load (the sprite says so) fails the load.
      {"Softbody = { Image = 'none.png', Width = 3, Height = 3 }", false, false, true},
      {"Softbody = { Image = 'sb.png', Width = 3, Height = 3 }", true, true, false},
  };
  for (const Case& c : cases) {
    // The log is cleared for each case, so Texts(MSG_ERROR) sees only this case's errors.
    Lines().clear();
    Write("body.sbd", c.text);
    SFXSoftbody body(true);
    EXPECT_EQ(c.loads, body.Load("body.sbd")) << c.text;
    EXPECT_EQ(c.built, body.IsBuilt()) << c.text;
    EXPECT_EQ(c.logs, !Texts(MSG_ERROR).empty()) << c.text;
  }
  EXPECT_TRUE(SFXSoftbody::FitsScratch(141, 141));   // 19,881 vertices, 117,600 indices
  EXPECT_FALSE(SFXSoftbody::FitsScratch(142, 142));  // 20,164 vertices
  EXPECT_FALSE(SFXSoftbody::FitsScratch(3, 10000));  // vertices fit, indices do not
}

TEST_F(SoftbodyTest, ReadsTheFileSettings) {
  SFXSoftbody body(true);
  // 'Cloth' selects neighbour and diagonal springs. The forces list mixes a known type, an unknown
  // one, an entry with no type, a bare string and an upper-case type.
  ASSERT_TRUE(LoadBody(body,
                       "Width = 3, Height = 2, Type = 'Cloth', SpringTension = { 0, 0 }, "
                       "Gravity = 2, Friction = 0.5, CanOverlap = false, "
                       "Forces = { { Type = 'wind' }, { Type = 'gravity' }, { Amplitude = 1 }, "
                       "'wave', { Type = 'WAVE' } }"));
  EXPECT_EQ(3, body.GetColumns());
  EXPECT_EQ(2, body.GetRows());
  EXPECT_EQ(SFXSoftbody::kSpringNeighbours | SFXSoftbody::kSpringDiagonals, body.GetSpringSet());
  // Tension limits are clamped: {0, 0} becomes a low of 0.0001 and a high of 1, and {2, 5} below
  // becomes a low of 1 and a high of 2.
  EXPECT_FLOAT_EQ(0.0001f, body.GetTensionLow());
  EXPECT_FLOAT_EQ(1.0f, body.GetTensionHigh());
  EXPECT_FLOAT_EQ(2.0f, body.gravity);
  // CanOverlap = false turns keepApart on.
  EXPECT_TRUE(body.keepApart);
  EXPECT_FALSE(body.hasFloor);  // the file's default
  // Unknown or missing force types and entries that are not tables are skipped.
  ASSERT_EQ(2u, body.GetForces().size());
  EXPECT_NE(nullptr, dynamic_cast<SFXSoftbodyForceWind*>(body.GetForces()[0].get()));
  // 'WAVE' is accepted, so force types match without regard to case.
  EXPECT_NE(nullptr, dynamic_cast<SFXSoftbodyForceWave*>(body.GetForces()[1].get()));
  EXPECT_NEAR(0.0625f, body.GetSize().x, 1e-6f);

  SFXSoftbody high(true);
  ASSERT_TRUE(LoadBody(high,
                       "Width = 2, Height = 2, SpringTension = { 2, 5 }, "
                       "Force = { Type = 'wave' }"));
  EXPECT_FLOAT_EQ(1.0f, high.GetTensionLow());
  EXPECT_FLOAT_EQ(2.0f, high.GetTensionHigh());
  EXPECT_EQ(1u, high.GetForces().size());  // "Force" is read when "Forces" is absent
  // With no Type, all four spring families are used, which is mask 15.
  EXPECT_EQ(15u, high.GetSpringSet());
}

TEST_F(SoftbodyTest, SpringFamiliesConnectTheGrid) {
  struct Case {
    uint32_t set;
    size_t springs;
  };
  // 3 x 3 grid: 12 neighbour springs, 8 diagonals, 6 + 1 second neighbours, 6 corner ones.
  const Case cases[] = {{1, 12}, {3, 20}, {7, 27}, {15, 33}, {8, 6}};
  for (const Case& c : cases) {
    SFXSoftbody body(true);
    // The last argument is the base stiffness, 3 here.
    body.Create("sb.png", 3, 3, c.set, 1.0f, 3.0f);
    EXPECT_EQ(c.springs, body.GetSprings().size()) << c.set;
  }
  SFXSoftbody paper(true);
  paper.Create("sb.png", 3, 3, 7, 1.0f, 3.0f);
  // Second-neighbour springs are twice as stiff and rest at two cells.
  int doubled = 0;
  for (const auto& spring : paper.GetSprings()) {
    // A stiffness of 6 = 2 x 3 marks the second-neighbour springs, which must span two columns or
    // two rows.
    if (spring->stiffness != 6.0f) continue;
    ++doubled;
    EXPECT_TRUE(spring->a->column == spring->b->column - 2 || spring->a->row == spring->b->row - 2);
  }
  EXPECT_EQ(7, doubled);
}

TEST_F(SoftbodyTest, ClampingPinsTheNamedBorderNodes) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> pinned;  // column, row of a 3 x 3 grid
  };
  // Names match without regard to case. flag_<side> pins the two ends of a side, a bare side pins
  // the whole side, banner pins the four corners, and an unknown name pins nothing.
  const Case cases[] = {
      {"flag_left", {{0, 0}, {0, 2}}},
      {"Flag_Right", {{2, 0}, {2, 2}}},
      {"flag_top", {{0, 0}, {2, 0}}},
      {"left", {{0, 0}, {0, 1}, {0, 2}}},
      {"right", {{2, 0}, {2, 1}, {2, 2}}},
      {"TOP", {{0, 0}, {1, 0}, {2, 0}}},
      {"banner", {{0, 0}, {2, 0}, {0, 2}, {2, 2}}},
      {"nowhere", {}},
  };
  for (const Case& c : cases) {
    SFXSoftbody body(true);
    ASSERT_TRUE(LoadBody(body, std::string("Width = 3, Height = 3, Clamping = '") + c.name + "'"));
    int count = 0;
    for (const auto& node : body.GetNodes()) count += node->pinned ? 1 : 0;
    EXPECT_EQ(static_cast<int>(c.pinned.size()), count) << c.name;
    for (const auto& at : c.pinned) {
      EXPECT_TRUE(body.GetNode(at.first, at.second)->pinned) << c.name;
    }
  }
  // Loading again rebuilds the body with its pins.
  SFXSoftbody twice(true);
  ASSERT_TRUE(LoadBody(twice, "Width = 3, Height = 3, Clamping = 'top'"));
  // Loading the same file again rebuilds the nodes, and the top pins come back.
  ASSERT_TRUE(twice.Load("body.sbd"));
  EXPECT_TRUE(twice.GetNode(1, 0)->pinned);

  // The same mask again changes nothing, even after the pins were undone by hand.
  SFXSoftbody body(true);
  body.Create("sb.png", 3, 3, 15, 1.0f, 3.0f);
  // A second SetClamping with the same mask does nothing, so a pin undone by hand stays undone.
  body.SetClamping(SFXSoftbody::PinMaskOf("top"));
  body.GetNode(1, 0)->pinned = false;
  body.SetClamping(SFXSoftbody::PinMaskOf("top"));
  EXPECT_FALSE(body.GetNode(1, 0)->pinned);
}

TEST_F(SoftbodyTest, UpdateRunsFixedSubSteps) {
  struct Case {
    float dt;
    int steps;
  };
  // Sub-steps are 0.004 s long, and their count is dt / 0.004 rounded up: 0.01 gives 2.5, so 3
  // steps, and 0.0041 gives 2. Zero and negative times run none.
  const Case cases[] = {{0.01f, 3}, {0.004f, 1}, {0.0f, 0}, {-1.0f, 0}, {0.0041f, 2}};
  for (const Case& c : cases) {
    SFXSoftbody body(true);
    ASSERT_TRUE(LoadBody(body,
                         "Width = 2, Height = 2, Force = { Type = 'wind', "
                         "Duration = { 10, 10 } }"));
    auto* wind = static_cast<SFXSoftbodyForceWind*>(body.GetForces()[0].get());
    body.Update(c.dt);
    // Each step takes a full 0.004 from the timer, so 0.01 s of time costs the wind 0.012.
    EXPECT_NEAR(10.0f - 0.004f * static_cast<float>(c.steps), wind->timer.remaining, 1e-5f) << c.dt;
  }
}

TEST_F(SoftbodyTest, PinnedNodesHoldAndTheFloorStopsTheFall) {
  SFXSoftbody hanging(true);
  ASSERT_TRUE(LoadBody(hanging, "Width = 3, Height = 3, Clamping = 'top', Gravity = 5"));
  const Vec2 top = hanging.GetNode(1, 0)->position;
  const float bottom = hanging.GetNode(1, 2)->position.y;
  hanging.Update(0.5f);
  EXPECT_EQ(top.x, hanging.GetNode(1, 0)->position.x);
  EXPECT_EQ(top.y, hanging.GetNode(1, 0)->position.y);
  EXPECT_GT(hanging.GetNode(1, 2)->position.y, bottom);  // the sheet sags, no floor

  SFXSoftbody falling(true);
  ASSERT_TRUE(LoadBody(falling, "Width = 3, Height = 3, HasFloor = true, Gravity = 5"));
  // The floor is the rest height of the bottom row.
  const float floor = falling.GetRestPosition(0, 2).y;
  falling.Update(1.0f);
  for (const auto& node : falling.GetNodes()) EXPECT_LE(node->position.y, floor + 1e-6f);
  // After 1 s of falling, the bottom row rests on the floor.
  EXPECT_NEAR(floor, falling.GetNode(0, 2)->position.y, 1e-6f);  // resting on it

  SFXSoftbody free(true);
  ASSERT_TRUE(LoadBody(free, "Width = 2, Height = 2, Gravity = 5"));
  free.Update(1.0f);
  // With no pins and no floor, the node that rests at 0.083 falls past 0.5 in a second.
  EXPECT_GT(free.GetNode(0, 1)->position.y, 0.5f);
}

TEST_F(SoftbodyTest, TiltRotatesTheRestShapeAboutTheCentre) {
  SFXSoftbody flat(true);
  // A tilt this small leaves the rest shape exactly flat.
  ASSERT_TRUE(LoadBody(flat, "Width = 2, Height = 2, Tilt = 0.004"));
  EXPECT_FLOAT_EQ(0.0625f, flat.GetRestPosition(1, 0).x);
  EXPECT_FLOAT_EQ(0.0f, flat.GetRestPosition(1, 0).y);

  SFXSoftbody tilted(true);
  ASSERT_TRUE(LoadBody(tilted, "Width = 2, Height = 2, Tilt = 30"));
  const Vec2 size = tilted.GetSize();
  // The code's degree-to-radian factor is 0.01745, so the test uses the same one.
  const float s = std::sin(30.0f * 0.01745f);
  const float k = std::cos(30.0f * 0.01745f);
  const Vec2 d(size.x / 2, -size.y / 2);  // top-right corner from the centre
  // The corner is rotated about the centre, and its x offset is then scaled by 0.75 (768 / 1024)
  // to keep the shape on the wider screen.
  EXPECT_NEAR(0.75f * (d.x * k - d.y * s) + size.x / 2, tilted.GetRestPosition(1, 0).x, 1e-6f);
  EXPECT_NEAR(d.x * s + d.y * k + size.y / 2, tilted.GetRestPosition(1, 0).y, 1e-6f);
  // Nodes start at their rest position; a negative tilt turns the other way.
  EXPECT_NEAR(tilted.GetRestPosition(1, 0).y, tilted.GetNode(1, 0)->position.y, 1e-6f);
  SFXSoftbody back(true);
  ASSERT_TRUE(LoadBody(back, "Width = 2, Height = 2, Tilt = -30"));
  EXPECT_NEAR(-d.x * s + d.y * k + size.y / 2, back.GetRestPosition(1, 0).y, 1e-6f);

  // Anchored bodies hang around the offset and divide by the counts.
  SFXSoftbody anchored(false);
  // A body built with false is centred on offset. Nodes are spaced by width / columns, 0.03125 for
  // two columns, so node (1, 0) lands exactly on 0.5.
  anchored.offset = Vec2(0.5f, 0.5f);
  anchored.Create("sb.png", 2, 2, 1, 1.0f, 3.0f);
  EXPECT_NEAR(0.5f - 0.5f * 0.0625f, anchored.GetNode(0, 0)->position.x, 1e-6f);
  EXPECT_NEAR(0.5f + 0.0625f / 2 - 0.0625f / 2, anchored.GetNode(1, 0)->position.x, 1e-6f);
}

TEST_F(SoftbodyTest, TensionLimitsStrengthenOverstretchedSprings) {
  // Two nodes, one spring of stiffness 3; the right node pulled to three times its length.
  auto pulled = [&](const std::string& tension) {
    SFXSoftbody body(true);
    EXPECT_TRUE(LoadBody(body,
                         "Width = 2, Height = 1, Type = 'cloth', Gravity = 0, "
                         "Friction = 1000, Clamping = 'flag_left'" +
                             tension));
    SFXSoftbody::Node* right = body.GetNode(1, 0);
    right->position.x = 3.0f * 0.0625f;
    body.Update(0.004f);
    return right->velocity.x / std::exp(-0.004f / 1000.0f);
  };
  const float rest = 0.0625f;
  // The stretch is 0.125, so f = 0.125 x 3 x 0.5 = 0.1875. With high 1.2 the expected velocity is
  // -0.1875 / 1.2 x 9 = -1.40625.
  const float f = (3.0f * rest - rest) * 3.0f * 0.5f;
  // High limit 1.2 (q = 3 above it): f / 1.2 x 3 x 3.
  EXPECT_NEAR(-f / 1.2f * 3.0f * 3.0f, pulled(", SpringTension = { 0.5, 1.2 }"), 1e-4f);
  // High limit 2 still below q = 3.
  EXPECT_NEAR(-f / 2.0f * 3.0f * 3.0f, pulled(", SpringTension = { 0.5, 4 }"), 1e-4f);

  // A squeezed spring (q = 0.25 below low 0.5) is weakened.
  SFXSoftbody body(true);
  ASSERT_TRUE(LoadBody(body,
                       "Width = 2, Height = 1, Type = 'cloth', Gravity = 0, "
                       "Friction = 1000, Clamping = 'flag_left', SpringTension = {0.5, 2}"));
  body.GetNode(1, 0)->position.x = 0.25f * rest;
  body.Update(0.004f);
  // A squeeze to 0.015625 gives -0.0703125 / 0.5 x 0.25 x 0.33 ≈ -0.0116, so the right node is
  // pushed back out to the right.
  const float squeeze = (0.25f * rest - rest) * 3.0f * 0.5f / 0.5f * 0.25f * 0.33f;
  EXPECT_NEAR(-squeeze, body.GetNode(1, 0)->velocity.x / std::exp(-0.004f / 1000.0f), 1e-5f);
}

TEST_F(SoftbodyTest, KeepApartHoldsNodesBetweenTheirNeighbours) {
  SFXSoftbody body(true);
  ASSERT_TRUE(LoadBody(body,
                       "Width = 3, Height = 3, CanOverlap = false, Gravity = 0, "
                       "SpringStrength = 0.0001"));
  // Every node except the middle is pinned, and the springs are so weak that only the keep-apart
  // rule moves it.
  for (const auto& node : body.GetNodes()) node->pinned = true;
  SFXSoftbody::Node* middle = body.GetNode(1, 1);
  middle->pinned = false;
  middle->position = Vec2(-1.0f, 5.0f);  // past its left and lower neighbours
  body.Update(0.004f);
  // The margin is two pixels of the 1024 width. The middle node ends just right of its left
  // neighbour and just above its lower neighbour.
  const float margin = 2.0f / 1024.0f;
  EXPECT_NEAR(body.GetNode(0, 1)->position.x + margin, middle->position.x, 1e-5f);
  EXPECT_NEAR(body.GetNode(1, 2)->position.y - margin, middle->position.y, 1e-5f);
}

TEST_F(SoftbodyTest, WindBlowsGustsWithPauses) {
  SFXSoftbody body(true);
  ASSERT_TRUE(LoadBody(body, "Width = 2, Height = 2, Force = { Type = 'wind' }"));
  auto* wind = static_cast<SFXSoftbodyForceWind*>(body.GetForces()[0].get());
  EXPECT_FLOAT_EQ(0.1f, wind->durationRange.x);
  EXPECT_FLOAT_EQ(1.0f, wind->durationRange.y);
  EXPECT_FLOAT_EQ(1.0f, wind->delayRange.y);
  EXPECT_FLOAT_EQ(0.01f, wind->accelerationRange.x);
  EXPECT_FLOAT_EQ(0.1f, wind->accelerationRange.y);
  // The first gust starts as soon as the body loads.
  EXPECT_TRUE(wind->blowing);  // it starts with a gust
  bool paused = false;
  bool blewAgain = false;
  // Up to 2000 steps of 0.004, which is 8 s, to see a pause and a new gust.
  for (int i = 0; i < 2000 && !blewAgain; ++i) {
    wind->Update(0.004f);
    if (!wind->blowing) {
      paused = true;
      EXPECT_EQ(0.0f, wind->strength);
      EXPECT_LE(wind->timer.duration, 1.0f);
    } else if (paused) {
      blewAgain = true;
      EXPECT_GE(wind->strength, 0.01f);
      EXPECT_LE(wind->strength, 0.1f);
      EXPECT_GE(wind->timer.duration, 0.1f);
    }
  }
  EXPECT_TRUE(blewAgain);

  // Easing: limited to half the gust, so full strength only at its middle.
  SFXSoftbody eased(true);
  ASSERT_TRUE(LoadBody(eased,
                       "Width = 2, Height = 2, Force = { Type = 'wind', "
                       "Smoothening = 0.8, Acceleration = { 1, 1 }, Duration = {1, 1} }"));
  auto* gust = static_cast<SFXSoftbodyForceWind*>(eased.GetForces()[0].get());
  // Smoothening is capped at half the gust, so 0.8 becomes 0.5.
  EXPECT_FLOAT_EQ(0.5f, gust->smoothening);
  struct Case {
    float remaining;
    float k;
  };
  // The gust lasts 1 s and eases over its first and last 0.5 s. Remaining 0.75 is half-way up,
  // giving k 0.5; 0.5 is the middle, giving k 1; 0.1 gives 0.1 / 0.5 = 0.2. Velocity gains
  // strength 1 x k x dt 0.5.
  const Case cases[] = {{0.75f, 0.5f}, {0.5f, 1.0f}, {0.1f, 0.2f}};
  for (const Case& c : cases) {
    vfx::SoftbodyNodeList nodes;
    nodes.push_back(std::make_unique<vfx::SoftbodyNode>());
    gust->timer.remaining = c.remaining;
    gust->ApplyToNodes(0.5f, nodes);
    EXPECT_NEAR(c.k * 0.5f, nodes[0]->velocity.x, 1e-6f) << c.remaining;
  }
}

TEST_F(SoftbodyTest, ForcesWriteTheirKeys) {
  SFXSoftbody body(true);
  ASSERT_TRUE(LoadBody(body,
                       "Width = 2, Height = 2, Forces = { { Type = 'wind' }, "
                       "{ Type = 'wind', Smoothening = 0.2 }, { Type = 'wave' } }"));
  WriteLua writer;
  ASSERT_TRUE(writer.Open("forces.lua"));
  // Only the second wind writes Smoothening. The wave writes all four of its keys, including their
  // zero defaults.
  for (const auto& force : body.GetForces()) force->Save(writer);
  writer.Close();
  EXPECT_EQ(
      "Type = \"wind\",\nDuration = { 0.100000, 1.000000 },\n"
      "Delay = { 0.000000, 1.000000 },\nAcceleration = { 0.010000, 0.100000 },\n"
      "Type = \"wind\",\nDuration = { 0.100000, 1.000000 },\n"
      "Delay = { 0.000000, 1.000000 },\nAcceleration = { 0.010000, 0.100000 },\n"
      "Smoothening = 0.200000,\n"
      "Type = \"wave\",\nAmplitude = 0.000000,\nHorzScale = 0.000000,\n"
      "TimeScale = 1.000000,\n",
      Read("forces.lua"));
}

TEST_F(SoftbodyTest, WaveMovesPositionsByItsChange) {
  SFXSoftbody still(true);
  ASSERT_TRUE(LoadBody(still, "Width = 1, Height = 1, Gravity = 0, Force = { Type = 'wave' }"));
  const Vec2 start = still.GetNode(0, 0)->position;
  still.Update(0.2f);
  // The default amplitude is 0, so the node does not move.
  EXPECT_EQ(start.y, still.GetNode(0, 0)->position.y);  // amplitude 0 by default

  SFXSoftbody body(true);
  ASSERT_TRUE(LoadBody(body,
                       "Width = 3, Height = 1, Gravity = 0, Type = 'cloth', "
                       "SpringStrength = 0.00001, Force = { Type = 'wave', "
                       "Amplitude = 0.02, HorzScale = 1, TimeScale = 0.5 }"));
  // 0.4 / 0.004 = 100 steps, and the phase is 100 x 0.004 x 0.5 = 0.2.
  body.Update(0.4f);  // 100 steps: phase 0.2
  auto* wave = static_cast<SFXSoftbodyForceWave*>(body.GetForces()[0].get());
  EXPECT_NEAR(0.2f, wave->phase, 1e-4f);
  for (int c = 0; c < 3; ++c) {
    const float restX = body.GetRestPosition(c, 0).x;
    // Each column's offset is sin((rest x + phase) x 2π) x 0.02. The node's y has followed it, and
    // lastOffsets holds the latest value per column.
    const float expected = std::sin((restX + wave->phase) * 6.28318f) * 0.02f;
    EXPECT_NEAR(expected, body.GetNode(c, 0)->position.y, 2e-4f) << c;
    EXPECT_NEAR(expected, wave->lastOffsets[static_cast<size_t>(c)], 1e-6f);
  }
}

TEST_F(SoftbodyTest, MeshDrawsTwoTrianglesPerCellInPixels) {
  SFXSoftbody body(true);
  ASSERT_TRUE(LoadBody(body, "Width = 3, Height = 2"));
  body.offset = Vec2(0.5f, 0.25f);
  body.color = 0x80FFFFFFu;
  body.additive = true;
  ScreenOffset = {10, 20};
  body.Render(Vec2(0.25f, 0.0f), 1.0f);
  ASSERT_EQ(1u, gfx_.indexed.size());
  const SoftbodyDraw& draw = gfx_.indexed[0];
  ASSERT_EQ(6u, draw.vertices.size());
  ASSERT_EQ(12u, draw.indices.size());
  EXPECT_NE(nullptr, draw.texture);
  // Vertex (column 2, row 1) is number 5: the image's bottom-right corner.
  const ScreenVertex& corner = draw.vertices[5];
  // Vertices go row by row, three to a row, so (2, 1) is vertex 1 x 3 + 2 = 5. Vertex 1 is the top
  // row's middle, with u 0.5.
  EXPECT_NEAR(64.0f + 1024.0f * 0.25f + 10.0f, corner.x, 1e-3f);
  EXPECT_NEAR(64.0f + 768.0f * 0.25f + 20.0f, corner.y, 1e-3f);
  EXPECT_FLOAT_EQ(1.0f, corner.u);
  EXPECT_FLOAT_EQ(1.0f, corner.v);
  EXPECT_EQ(0x80FFFFFFu, corner.color);
  EXPECT_FLOAT_EQ(0.5f, draw.vertices[1].u);
  // Every triangle keeps one winding.
  for (size_t t = 0; t < draw.indices.size(); t += 3) {
    const ScreenVertex& p0 = draw.vertices[draw.indices[t]];
    const ScreenVertex& p1 = draw.vertices[draw.indices[t + 1]];
    const ScreenVertex& p2 = draw.vertices[draw.indices[t + 2]];
    // The cross product of each triangle's edges must not be negative, so every triangle keeps the
    // same winding.
    EXPECT_GE((p1.x - p0.x) * (p2.y - p1.y) - (p1.y - p0.y) * (p2.x - p1.x), 0.0f) << t;
  }
  // Additive around the draw, then back to normal blending.
  const std::vector<std::string> blend = {"SetRenderState(1, 0)", "SetRenderState(6, 7)",
                                          "SetRenderState(7, 3)", "SetRenderState(1, 1)",
                                          "SetRenderState(6, 7)", "SetRenderState(7, 8)"};
  // The draw is wrapped by three render-state calls that set additive blending and three that
  // restore normal blending. Nothing else reaches calls.
  EXPECT_EQ(blend, gfx_.calls);

  body.mirrored = true;
  body.Render(Vec2(0.0f, 0.0f), 1.0f);
  // A mirrored body flips u, so the bottom-right vertex takes u 0.
  EXPECT_FLOAT_EQ(0.0f, gfx_.indexed[1].vertices[5].u);

  SFXSoftbody unbuilt(true);
  unbuilt.Render(Vec2(0.0f, 0.0f), 1.0f);
  // An unbuilt body draws nothing, so the count stays at two.
  EXPECT_EQ(2u, gfx_.indexed.size());
}

TEST_F(SoftbodyTest, SingleRowOrColumnDrawsARibbon) {
  SFXSoftbody row(true);
  ASSERT_TRUE(LoadBody(row, "Width = 4, Height = 1, Gravity = 0"));
  row.Render(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(1u, gfx_.indexed.size());
  const SoftbodyDraw& draw = gfx_.indexed[0];
  // A single row draws two vertices per node, 4 x 2 = 8. Its three segments take six indices each,
  // 18 in all.
  ASSERT_EQ(8u, draw.vertices.size());
  const std::vector<uint16_t> firstSegment = {0, 1, 3, 0, 3, 2};
  ASSERT_EQ(18u, draw.indices.size());
  EXPECT_EQ(firstSegment, std::vector<uint16_t>(draw.indices.begin(), draw.indices.begin() + 6));
  // Nodes run along x; the band is half the image width to each side, u across it.
  EXPECT_NEAR(0.0f, draw.vertices[0].x, 1e-3f);
  // (Half the width in screen widths, mapped as a height: 0.03125 x 768.)
  EXPECT_NEAR(24.0f, draw.vertices[0].y, 1e-3f);
  EXPECT_NEAR(-24.0f, draw.vertices[1].y, 1e-3f);
  EXPECT_FLOAT_EQ(0.0f, draw.vertices[0].u);
  EXPECT_FLOAT_EQ(1.0f, draw.vertices[1].u);
  // Vertex 4 belongs to node 2, and its v is 2 / 4 = 0.5.
  EXPECT_FLOAT_EQ(0.5f, draw.vertices[4].v);  // node 2 of 4

  SFXSoftbody column(true);
  ASSERT_TRUE(LoadBody(column, "Width = 1, Height = 3, Gravity = 0"));
  column.Render(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(2u, gfx_.indexed.size());
  EXPECT_EQ(6u, gfx_.indexed[1].vertices.size());
  // A single column runs the other way, so v goes across the band and u along it.
  EXPECT_FLOAT_EQ(0.0f, gfx_.indexed[1].vertices[0].v);
  EXPECT_FLOAT_EQ(1.0f, gfx_.indexed[1].vertices[1].v);
}

}  // namespace
