// Smoke puffs and their generator: picture choice, the puff's life, spin and cross-fade.
#include "vfx/smoke.h"

#include <gtest/gtest.h>

#include <string>

#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "graphics/graphics_fixture.h"

namespace {

using vfx::Smoke;
using vfx::SmokeGenerator;

// Four mist pictures of 80 x 60 on an 800 x 600 screen give a natural width of 0.1. The seed 5
// makes the picture choices repeat.
class SmokeTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    SetScreenMetrics(800, 600);
    for (int i = 1; i <= 4; ++i)
      gfx_.AddImage("effects/mist_" + std::to_string(i) + ".png", 80, 60);
    RandomGen::Instance().Seed(5);
  }
  graphics_test::FakeGraphics gfx_;
};

TEST_F(SmokeTest, PicturesAreChosenAmongTheSetWithoutRepeats) {
  Smoke puff;
  puff.frameCount = 4;
  // Picture names are built as effects/<name>_<frame>.png, with frame running from 1 to
  // frameCount.
  puff.SetImageName("mist");
  int previous = puff.frame;
  for (int i = 0; i < 200; ++i) {
    ASSERT_GE(puff.frame, 1);
    ASSERT_LE(puff.frame, 4);
    EXPECT_EQ(puff.current.name, "effects/mist_" + std::to_string(puff.frame) + ".png");
    EXPECT_FLOAT_EQ(puff.naturalSize.x, 0.1f);
    EXPECT_FLOAT_EQ(puff.rect.w, 0.1f);
    EXPECT_GE(puff.frameTimer.duration, 2.0f);
    EXPECT_LE(puff.frameTimer.duration, 4.0f);
    puff.NextPicture();
    // With more than one picture, the next one always differs from the last, and the old picture
    // moves to previous for the cross-fade.
    ASSERT_NE(puff.frame, previous);
    EXPECT_EQ(puff.previous.name, "effects/mist_" + std::to_string(previous) + ".png");
    previous = puff.frame;
  }
  EXPECT_FALSE(puff.finished);  // endless

  Smoke single;
  // With only one picture there is nothing else to choose, so frame stays 1.
  single.frameCount = 1;
  single.SetImageName("mist");
  for (int i = 0; i < 5; ++i) {
    single.NextPicture();
    EXPECT_EQ(single.frame, 1);
  }
}

TEST_F(SmokeTest, GeneratorReleasesPuffsThatLiveTheirFramesAndAreDeleted) {
  SmokeGenerator gen;
  gen.position = Vec2(0.5f, 0.6f);
  // No puff appears after 0.4 s, but one appears once a further 0.01 s has passed.
  gen.Update(0.4f);
  EXPECT_TRUE(gen.GetPuffs().empty());
  gen.Update(0.01f);
  ASSERT_EQ(gen.GetPuffs().size(), 1u);
  Smoke* puff = gen.GetPuffs()[0].get();
  EXPECT_EQ(puff->framesLeft, 4);  // the first picture counts
  EXPECT_EQ(puff->frameCount, 4);
  EXPECT_FLOAT_EQ(puff->GetPosition().y, 0.6f);

  // Pictures 2..4, then a hold in which only the last one fades, then finished.
  gen.spawnTimer.duration = gen.spawnTimer.remaining = 1000.0f;
  for (int i = 0; i < 3; ++i) {
    // A negative remaining time makes the frame timer expire even on an update with no time.
    puff->frameTimer.remaining = -0.5f;
    puff->Update(0.0f);
    EXPECT_TRUE(puff->current.HasImage());
  }
  EXPECT_EQ(puff->framesLeft, 1);
  puff->frameTimer.remaining = -0.5f;
  puff->Update(0.0f);
  // After the last picture, current is emptied while previous keeps the picture that is fading
  // out.
  EXPECT_FALSE(puff->current.HasImage());
  EXPECT_TRUE(puff->previous.HasImage());
  EXPECT_FALSE(puff->finished);
  // The 0.01 s step runs out the 0.001 s hold, and the generator then drops the finished puff.
  puff->frameTimer.remaining = 0.001f;
  gen.Update(0.01f);
  EXPECT_TRUE(gen.GetPuffs().empty());
}

TEST_F(SmokeTest, SpinDriftAndCrossFade) {
  Smoke puff;
  puff.frameCount = 4;
  puff.SetSpin(40.0f);
  EXPECT_TRUE(puff.spinEnabled);
  // SetSpin picks a starting spin within ±40.
  EXPECT_LE(std::abs(puff.currentSpin), 40.0f);
  puff.SetImageName("mist");
  puff.velocity = Vec2(0.1f, 0.0f);
  puff.currentSpin = 10.0f;
  const float angle = puff.currentAngle;
  puff.Update(0.5f);
  // The angle moves by 10 x 0.5 = 5 degrees and the position by 0.1 x 0.5 = 0.05.
  EXPECT_FLOAT_EQ(puff.currentAngle, angle + 5.0f);
  EXPECT_FLOAT_EQ(puff.GetPosition().x, 0.05f);
  puff.SetSpin(0.0f);
  puff.Update(0.5f);
  EXPECT_FLOAT_EQ(puff.currentAngle, angle + 5.0f);  // kept, no longer turning

  // Just after a new picture: it is invisible and the old one fully there.
  puff.NextPicture();
  puff.SetPosition(Vec2(0.5f, 0.5f));
  // Red at 0.5 gives the 0x7F red channel in both colours below.
  puff.colour.x = 0.5f;
  puff.Render(Vec2(0, 0), 1.0f);
  ASSERT_EQ(gfx_.draws.size(), 2u);
  // Just after NextPicture the new picture (draw 0) is at alpha 0 and the old one (draw 1) is
  // opaque.
  EXPECT_EQ(gfx_.draws[0].vertices[0].color, 0x007FFFFFu);
  EXPECT_EQ(gfx_.draws[1].vertices[0].color, 0xFF7FFFFFu);
  // Centred 0.4 of the picture's height above the puff.
  float top = 1e9f, bottom = -1e9f;
  for (const auto& v : gfx_.draws[0].vertices) {
    top = std::min(top, v.y);
    bottom = std::max(bottom, v.y);
  }
  // The picture is 60 / 600 = 0.1 high, so its centre sits 0.04 above the puff.
  EXPECT_NEAR((top + bottom) * 0.5f, (0.5f - 0.04f) * 600.0f, 1.0f);
  gfx_.draws.clear();
  // Once the frame timer reaches zero the cross-fade is complete: new opaque, old transparent.
  puff.frameTimer.remaining = 0.0f;
  puff.Render(Vec2(0, 0), 1.0f);
  EXPECT_EQ(gfx_.draws[0].vertices[0].color >> 24, 0xFFu);
  EXPECT_EQ(gfx_.draws[1].vertices[0].color >> 24, 0u);
}

TEST_F(SmokeTest, ANewDriftIsDrawnSidewaysOnly) {
  Smoke puff;
  RandomGen reference;
  // A second generator with the same seed replays the one draw ResetDrift makes, so the exact x
  // can be compared.
  reference.Seed(77);
  RandomGen::Instance().Seed(77);
  puff.velocity = Vec2(0.3f, 0.2f);
  puff.ResetDrift();
  EXPECT_FLOAT_EQ(puff.velocity.x, reference.RangeFloat(-0.05f, 0.05f));
  EXPECT_FLOAT_EQ(puff.velocity.y, 0.2f);
  for (int i = 0; i < 50; ++i) {
    puff.ResetDrift();
    EXPECT_GE(puff.velocity.x, -0.05f);
    EXPECT_LE(puff.velocity.x, 0.05f);
  }
}

TEST_F(SmokeTest, NoPicturesToChooseFromKeepsTheTimingAndDrawsNothing) {
  SmokeGenerator gen;
  gen.Setup(0.1f, 3, "mist", 0);
  for (int i = 0; i < 400; ++i) gen.Update(0.05f);
  ASSERT_FALSE(gen.GetPuffs().empty());
  EXPECT_FALSE(gen.GetPuffs()[0]->current.HasImage());
  gen.Render(Vec2(0, 0), 1.0f);
  EXPECT_TRUE(gfx_.draws.empty());
  // Puffs still run out: with holds of 2..4 s and two pictures none lives past 12 s.
  EXPECT_LE(gen.GetPuffs().size(), 121u);
}

}  // namespace
