// Item visual effects: the registry, their timings and hand-over rules, and what they draw.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/game_clock.h"
#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "hom/room/hom_visual_fx.h"
#include "hom/room/item_fixture.h"
#include "particles/emitter_group.h"
#include "ui/mouse_device.h"

namespace {

using hom::HOMVisualFx;
using hom::HOMVisualFxFactory;
using item_test::TestItem;

// Takes the top byte of a 32-bit ARGB colour, so 0x7FFFFFFF gives 127 and 0xFF00FF00 gives 255.
uint32_t AlphaOf(uint32_t argb) {
  return argb >> 24;
}

// Each test gets a fresh 100 by 100 item named box, and every effect under test is attached to it,
// so its draw counter and its look start from the fixture's values in each test.
class VisualFxTest : public item_test::ItemTest {
 protected:
  VisualFxTest() {
    Items("");
    item_ = Make("box", nullptr, 0, 0, 100, 100);
  }

  // The effect keeps item_.get() as a raw pointer, so it must be destroyed before the fixture's
  // item; effects held in locals of a test body are.
  std::unique_ptr<HOMVisualFx> Fx(const std::string& text) {
    return HOMVisualFxFactory::Instance().Create(text, item_.get());
  }

  // Updates in equal steps until `seconds` have passed.
  static void Run(HOMVisualFx& fx, float seconds, int steps = 100) {
    // Each step passes seconds / steps, so Run(fx, 0.2f, 4) gives four updates of 0.05 s; many
    // small float steps can fall a hair short of the total, which is why the tests overshoot a
    // little.
    for (int i = 0; i < steps; ++i) fx.Update(seconds / static_cast<float>(steps));
  }

  // Owned by the fixture and outliving every effect made in a test body.
  std::unique_ptr<TestItem> item_;
};

// The text before a bracket is the name, kept in its own case, and everything inside the outer
// brackets is the parameter, nested brackets included ("button[a[1]]" gives "a[1]").
TEST_F(VisualFxTest, RegistryNamesAndParameters) {
  struct Case {
    std::string text;
    std::string name;
    std::string parameter;
  };
  const Case cases[] = {
      {"glow[0.5]", "glow", "0.5"},
      {"GLOW", "GLOW", ""},
      {"spec_glow_y", "spec_glow_y", ""},
      {"bobbing[4,2]", "bobbing", "4,2"},
      {"button[a[1]]", "button", "a[1]"},
      // An unknown name gives the default effect without its parameter.
      {"sparkly[2]", "default", ""},
      {"", "default", ""},
  };
  // Every effect the factory makes starts inactive and points at the item it was made for.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto fx = Fx(c.text);
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->name, c.name);
    EXPECT_EQ(fx->parameter, c.parameter);
    EXPECT_EQ(fx->item, item_.get());
    EXPECT_FALSE(fx->IsActive());
  }
  // The count check below, together with IsRegistered for each of these 32 names, pins the
  // registry to exactly this set.
  const char* all[] = {"default",     "glow",        "highlight",   "highlight_s", "highlight_f",
                       "colorize_r",  "colorize_g",  "colorize_b",  "colorize_r2", "colorize_g2",
                       "colorize_y",  "spectral",    "spectral_r",  "spectral_g",  "spectral_b",
                       "float",       "sprite",      "animate",     "throb",       "partfx",
                       "partfx_in",   "spec_glow",   "spec_glow_r", "spec_glow_g", "spec_glow_b",
                       "spec_glow_c", "spec_glow_m", "spec_glow_y", "outline",     "button",
                       "bobbing",     "video"};
  EXPECT_EQ(HOMVisualFxFactory::Instance().Entries().Size(), std::size(all));
  for (const char* n : all) EXPECT_TRUE(HOMVisualFxFactory::Instance().IsRegistered(n)) << n;
}

// The alpha is the glow's parameter times 255, truncated: 0.5 gives 127.5, which becomes 127;
// without a parameter, and for the default or an unknown name, it is 255.
TEST_F(VisualFxTest, GlowOpacityComesFromTheParameter) {
  // Pulse reads the clock's frame time rather than an argument, so the frame time is set before
  // any pulse.
  GameClock::Instance().frameTime = 0.1f;
  GameClock::Instance().totalTime = 0.0f;  // sin(0): no pulse wobble
  struct Case {
    std::string text;
    uint32_t alpha;
  };
  for (const Case& c :
       {Case{"glow", 255}, Case{"glow[0.5]", 127}, Case{"default", 255}, Case{"sparkly[2]", 255}}) {
    SCOPED_TRACE(c.text);
    auto fx = Fx(c.text);
    fx->Start();
    // Update(0) advances no time, so only the pulses move the level, and ten of them drive it well
    // past full.
    for (int i = 0; i < 10; ++i) {
      fx->Update(0.0f);
      fx->Pulse();  // +2 a pulse at 0.1 s frames: full at once
    }
    EXPECT_EQ(AlphaOf(fx->GetTint()), c.alpha);
    // Only the alpha carries the glow's strength; the colour stays white.
    EXPECT_EQ(fx->GetTint() & 0xFFFFFF, 0xFFFFFFu);
  }
}

// Unlike the fade effects, the glow stays active after Stop and ends only once its level has died
// out during updates.
TEST_F(VisualFxTest, GlowDiesOutWhenPulsesStop) {
  GameClock::Instance().frameTime = 0.05f;
  auto fx = Fx("glow");
  fx->Start();
  fx->Update(0.05f);
  fx->Pulse();
  EXPECT_TRUE(fx->IsActive());
  fx->Stop();  // the glow ends by itself
  EXPECT_TRUE(fx->IsActive());
  // Four updates of 0.05 s; the fall finishes inside the first 0.1 s, and the later updates let
  // the effect report that it is inactive.
  Run(*fx, 0.2f, 4);  // 10 per second: gone within 0.1 s, reported at the next update
  EXPECT_FALSE(fx->IsActive());
}

// Each phase is checked at 90% of its time, when the effect must still be short of full or still
// active, and at 101%, when it must be full or gone; for highlight that is 0.225 s, then 0.2525 s
// in all.
TEST_F(VisualFxTest, FadeTimings) {
  struct Case {
    std::string text;
    float rise;  // seconds to full strength
    float fall;  // seconds from full strength to gone
  };
  const Case cases[] = {
      {"highlight", 0.25f, 0.25f}, {"highlight_s", 0.5f, 0.5f}, {"highlight_f", 0.05f, 0.05f},
      {"colorize_r", 0.1f, 0.1f},  {"spectral_b", 0.1f, 0.1f},  {"float", 0.25f, 0.125f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto fx = Fx(c.text);
    fx->Start();
    // The float effect's tint stays at full white, so only its active state is checked.
    const bool tinted = c.text != "float";  // the float effect lifts, it does not tint
    Run(*fx, c.rise * 0.9f);
    if (tinted) {
      EXPECT_LT(AlphaOf(fx->GetTint()), 255u);
    }
    // Ten steps covering 11% more bring the total to 101% of the rise, a margin for float
    // rounding.
    Run(*fx, c.rise * 0.11f, 10);
    if (tinted) {
      EXPECT_EQ(AlphaOf(fx->GetTint()), 255u);
    }
    // Stop starts the fall from full; the effect must stay active for all of the fall time.
    fx->Stop();
    EXPECT_TRUE(fx->IsActive());
    Run(*fx, c.fall * 0.9f);
    EXPECT_TRUE(fx->IsActive());
    Run(*fx, c.fall * 0.11f, 10);
    EXPECT_FALSE(fx->IsActive());
  }
}

// A spec_glow starts at level 0.9 without any update, so its alpha is 0.9 times 255, which is
// 229.5 and becomes 229; the other kinds are run for 1 s, longer than any rise measured above.
TEST_F(VisualFxTest, TintColours) {
  struct Case {
    std::string text;
    uint32_t rgb;
    uint32_t alpha;  // at full level (a glow: at its 0.9 start)
  };
  const Case cases[] = {
      {"colorize_r", 0xFF0000, 255},  {"colorize_g", 0x00FF00, 255},
      {"colorize_b", 0x0000FF, 255},  {"colorize_r2", 0xF93859, 102},
      {"colorize_g2", 0x66E511, 178}, {"colorize_y", 0xFFFF00, 255},
      {"spectral", 0xFFFFFF, 255},    {"spec_glow_c", 0x00FFFF, 229},
      {"spec_glow_m", 0xFF00FF, 229}, {"spec_glow", 0xFFFFFF, 229},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto fx = Fx(c.text);
    fx->Start();
    // The rfind at position 0 tests for the prefix: it is not 0 only when the text does not begin
    // with spec_glow.
    if (c.text.rfind("spec_glow", 0) != 0) Run(*fx, 1.0f, 10);
    EXPECT_EQ(fx->GetTint() & 0xFFFFFF, c.rgb);
    // The tolerance of one covers rounding in either direction.
    EXPECT_NEAR(static_cast<double>(AlphaOf(fx->GetTint())), c.alpha, 1.0);
  }
}

// Two hundred updates of 0.02 s give 4 s, long enough to reach both turning points; the level must
// touch 0.1 and 0.9 and never pass them.
TEST_F(VisualFxTest, SpecGlowSwingsBetweenItsBounds) {
  auto fx = std::make_unique<hom::HOMVisualFxSpecGlow>(item_.get(), 0);
  fx->Start();
  float low = 1.0f, high = 0.0f;
  for (int i = 0; i < 200; ++i) {
    fx->Update(0.02f);
    low = std::min(low, fx->level);
    high = std::max(high, fx->level);
  }
  EXPECT_NEAR(low, 0.1f, 1e-5f);
  EXPECT_NEAR(high, 0.9f, 1e-5f);
  // Unlike the glow, this effect has no fall after Stop: it is inactive at once.
  EXPECT_TRUE(fx->IsActive());
  fx->Stop();
  EXPECT_FALSE(fx->IsActive());
}

// The effect may be stopped for another only while it is still on the ground, right after Start;
// once lifted it neither hands over nor takes over.
TEST_F(VisualFxTest, FloatLiftsAndHandsOverOnlyNearTheGround) {
  auto fx = Fx("float");
  Vec2 offset;
  EXPECT_FALSE(fx->GetOffset(offset));
  fx->Start();
  EXPECT_TRUE(fx->CanStopFor(nullptr));
  Run(*fx, 0.5f);
  EXPECT_FALSE(fx->CanStopFor(nullptr));
  EXPECT_FALSE(fx->CanStartAfter(nullptr));
  ASSERT_TRUE(fx->GetOffset(offset));
  // The offset is five pixels up and to the left, in fractions of a 1024 by 768 screen.
  EXPECT_FLOAT_EQ(offset.x, -5.0f / 1024.0f);
  EXPECT_FLOAT_EQ(offset.y, -5.0f / 768.0f);
  EXPECT_FALSE(fx->IsAdditive());
  EXPECT_EQ(fx->GetTint(), 0xFFFFFFFFu);
}

// The level rises at 3 a second to 1 after 1/3 s and then falls at the same rate (0.3 in 0.1 s,
// leaving 0.7); after a further second it is at 0, the rest where another effect may start after
// it.
TEST_F(VisualFxTest, ThrobSwellsAndRestsBetweenSwells) {
  auto fx = std::make_unique<hom::HOMVisualFxThrob>(item_.get());
  fx->Start();
  fx->Update(1.0f / 3.0f);
  EXPECT_FLOAT_EQ(fx->level, 1.0f);
  EXPECT_FALSE(fx->CanStopFor(nullptr));
  fx->Update(0.1f);
  EXPECT_NEAR(fx->level, 0.7f, 1e-5f);
  fx->Update(1.0f);
  EXPECT_FLOAT_EQ(fx->level, 0.0f);
  EXPECT_TRUE(fx->CanStartAfter(nullptr));
  // The tint follows the item's own colour: opaque red becomes 0xFFFF0000.
  item_->SetColor(math::Vec4(1.0f, 0.0f, 0.0f, 1.0f));
  EXPECT_EQ(fx->GetTint(), 0xFFFF0000u);
}

TEST_F(VisualFxTest, BobbingAmplitudeSpeedAndRest) {
  auto fx = std::make_unique<hom::HOMVisualFxBobbing>(item_.get());
  fx->parameter = "4,2";
  fx->Start();
  float most = 0.0f;
  for (int i = 0; i < 100; ++i) {
    fx->Update(0.005f);
    most = std::max(most, std::fabs(fx->GetBobOffset()));
  }
  // Two cycles a second: one full cycle in 0.5 s.
  EXPECT_LT(std::min(fx->phase, 1.0f - fx->phase), 1e-4f);
  // The greatest offset is 4 pixels of a 768-pixel height.
  EXPECT_NEAR(most, 4.0f / 768.0f, 1e-5f);
  struct Case {
    float phase;
    bool rest;
  };
  // The rest counts only very close to phase 0, 0.5 or 1: 0.005 and 0.995 count, 0.02 and 0.502 do
  // not.
  for (const Case c : {Case{0.005f, true}, Case{0.02f, false}, Case{0.25f, false}, Case{0.5f, true},
                       Case{0.502f, false}, Case{0.995f, true}}) {
    fx->phase = c.phase;
    EXPECT_EQ(fx->CanStopFor(nullptr), c.rest) << c.phase;
    EXPECT_EQ(fx->CanStartAfter(nullptr), c.rest) << c.phase;
  }
  auto plain = Fx("bobbing");
  plain->Start();
  // Without a parameter the amplitude is 8 pixels.
  EXPECT_FLOAT_EQ(static_cast<hom::HOMVisualFxBobbing*>(plain.get())->amplitudePixels, 8.0f);
  // The glow overlay takes the item's own colour, not additive.
  item_->SetColor(math::Vec4(0.0f, 1.0f, 0.0f, 0.5f));
  EXPECT_EQ(fx->GetTint() & 0xFFFFFFu, 0x00FF00u);
  // Half alpha is 127.5 of 255, so either rounding is accepted.
  EXPECT_NEAR(static_cast<double>(fx->GetTint() >> 24), 127.5, 1.0);
  EXPECT_FALSE(fx->IsAdditive());
}

// Effects that answer true have drawn the item themselves (or chosen not to draw it), so the
// caller must not draw it again; glow and highlight leave the drawing to the caller.
TEST_F(VisualFxTest, DrawingThroughTheItem) {
  struct Case {
    std::string text;
    int draws;     // the item's own drawing during DrawItem
    bool skipped;  // DrawItem answers that the item was drawn
  };
  const Case cases[] = {
      {"glow", 0, false},   {"highlight", 0, false}, {"spec_glow", 1, true},
      {"outline", 1, true}, {"throb", 1, true},      {"bobbing", 1, true},
      {"float", 1, true},   {"sprite", 0, true},     {"button", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The item's counter is shared by all cases and is zeroed before each effect draws.
    item_->draws = 0;
    auto fx = Fx(c.text);
    fx->Start();
    EXPECT_EQ(fx->DrawItem(Vec2(0, 0), Vec2(0, 0), 1.0f), c.skipped);
    EXPECT_EQ(item_->draws, c.draws);
    // The item's look is put back after the draw.
    EXPECT_FLOAT_EQ(item_->GetScale(), 1.0f);
    EXPECT_FLOAT_EQ(item_->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(item_->GetColor().x, 1.0f);
  }
}

// Half way through the rise the item is drawn faded; at full level DrawItem still answers true but
// draws nothing, so the count stays at 1.
TEST_F(VisualFxTest, SpectralAtFullLevelHidesTheItem) {
  auto fx = Fx("spectral");
  fx->Start();
  fx->Update(0.05f);  // half way: the item is drawn faded
  EXPECT_TRUE(fx->DrawItem(Vec2(0, 0), Vec2(0, 0), 1.0f));
  EXPECT_EQ(item_->draws, 1);
  fx->Update(0.1f);
  EXPECT_TRUE(fx->DrawItem(Vec2(0, 0), Vec2(0, 0), 1.0f));
  EXPECT_EQ(item_->draws, 1);
  EXPECT_TRUE(fx->IsAdditive());
  EXPECT_EQ(fx->GetTint(), 0xFFFFFFFFu);  // full white overlay
}

// On 100 by 100 pixels, 8 extra pixels give a factor of 1.08; a second Start after the item
// shrinks keeps the first measure.
TEST_F(VisualFxTest, OutlineMeasuresEightPixelsOnce) {
  auto fx = std::make_unique<hom::HOMVisualFxOutline>(item_.get());
  fx->Start();
  // 100 x 100 pixels: the width gains 8 of 100 pixels, the height as much.
  EXPECT_NEAR(fx->factor, 1.08f, 1e-5f);
  item_->SetSize(Vec2(1.0f, 1.0f));
  fx->Start();
  EXPECT_NEAR(fx->factor, 1.08f, 1e-5f);
}

// On an item that is no biped, Start and Stop only switch the active flag and never touch the
// item's custom data.
TEST_F(VisualFxTest, AnimateOnAnItemThatIsNoBipedOnlySetsActive) {
  const int calls = item_->customDataCalls;
  auto fx = Fx("animate[wave]");
  fx->Start();
  EXPECT_TRUE(fx->IsActive());
  fx->Stop();
  EXPECT_FALSE(fx->IsActive());
  EXPECT_EQ(item_->customDataCalls, calls);
}

// With no picture loaded, DrawFront still answers true while the mouse button is down; the button
// is released straight away because the mouse device is shared by every test.
TEST_F(VisualFxTest, ButtonWithoutPicturesDrawsNothing) {
  auto fx = Fx("button[nothing_here.png]");
  fx->Start();
  input::MouseDevice::Instance().buttons[0].down = true;
  EXPECT_TRUE(fx->DrawFront(Vec2(0, 0), Vec2(0, 0), 1.0f));
  input::MouseDevice::Instance().buttons[0].down = false;
  EXPECT_FALSE(static_cast<hom::HOMVisualFxButton*>(fx.get())->normal.HasImage());
}

// A video item as the "video" effect sees it.
class VideoItem : public hom::HOMVideoEvents, public TestItem {
 public:
  using TestItem::TestItem;
  // The type name is what the video effect checks before it treats the item as a video.
  std::string GetTypeName() const override { return "video"; }
};

// Start swaps the item's clip for the parameter and listens to its video event; Stop puts the old
// clip back; an event fired while the flag is set ends the effect; destroying the effect removes
// its listener, and it must go before the stack item does.
TEST_F(VisualFxTest, VideoSwitchesClipsAndLeavesTheEventWhenDeleted) {
  VideoItem video(nullptr);
  video.Init("tv", "", 0, 0, 10, 10, 0, "");
  video.SetCustomData("news");
  auto fx = HOMVisualFxFactory::Instance().Create("video[cartoon]", &video);
  fx->Start();
  EXPECT_EQ(video.GetCustomData(), "cartoon");
  EXPECT_TRUE(video.GetVideoEvent().HasListeners());
  video.GetVideoEvent().Fire(&video);
  EXPECT_TRUE(fx->IsActive());  // still started
  fx->Stop();
  EXPECT_EQ(video.GetCustomData(), "news");
  fx->active = true;
  video.GetVideoEvent().Fire(&video);
  EXPECT_FALSE(fx->IsActive());
  fx.reset();
  EXPECT_FALSE(video.GetVideoEvent().HasListeners());
  // Firing after the effect is gone reaches nothing.
  video.GetVideoEvent().Fire(&video);
}

// Without its particle file the effect still starts, reports a drawn front and ends after one
// update following Stop.
TEST_F(VisualFxTest, ParticlesWithoutAFileDoNothing) {
  auto fx = Fx("partfx_in[no_such_file]");
  fx->Start();
  fx->Update(0.1f);
  EXPECT_TRUE(fx->IsActive());
  EXPECT_TRUE(fx->DrawFront(Vec2(0, 0), Vec2(0, 0), 1.0f));
  fx->Stop();
  fx->Update(0.1f);
  EXPECT_FALSE(fx->IsActive());
}

}  // namespace

namespace {

// Particles over an item in a room, from a one-emitter file with a wide birth spread.
class PartFxTest : public VisualFxTest {
 protected:
  // Sets up one room of 1024 by 768 with an item placed over a quarter of the screen in each
  // direction; the effect file and its picture must exist before the factory creates the effect.
  PartFxTest() {
    std::filesystem::create_directories(dir_.File("effects"));
    // Minimum and maximum speeds are zero, so each particle stays where it was born; the 5 s
    // lifespan outlives the two 0.01 s frames of the test.
    dir_.Write("effects/spread.p2d",
               "Part2D = { { Image = 'particles/spark.png', MaxC = 200, GenRate = 0.01,\n"
               "  FuzzyBirth = { 0.3, 0.3 }, Lifespan = { 5.0, 5.0 },\n"
               "  MinSpeed = { 0, 0 }, MaxSpeed = { 0, 0 },\n"
               "  SizeFromMin = { 0.01, 0.01 }, SizeFromMax = { 0.01, 0.01 } } }\n");
    graphics_.AddImage("particles/spark.png", 32, 32);
    room_.SetSize(1024, 768);
    placed_ = Make("box", &room_, 256, 192, 256, 192);  // (0.25, 0.25) to (0.5, 0.5)
  }

  // Live particles inside and outside the item's rectangle.
  static void Count(hom::HOMVisualFx& fx, int& inside, int& outside) {
    // Walks every slot of every emitter's pool up to MaxC and skips dead particles; the bounds are
    // inclusive, and fx must be a particle effect for the cast to hold.
    inside = outside = 0;
    auto* system = static_cast<hom::HOMVisualFxPartFx&>(fx).system;
    for (int32_t e = 0; e < system->GetEmitterCount(); ++e) {
      part2d::Part2DEmitter* emitter = system->GetEmitter(e);
      for (int32_t i = 0; i < emitter->MaxC; ++i) {
        const part2d::Particle& p = emitter->GetPool()[i];
        if (!p.alive) continue;
        const bool in = p.position.x >= 0.25f && p.position.x <= 0.5f && p.position.y >= 0.25f &&
                        p.position.y <= 0.5f;
        ++(in ? inside : outside);
      }
    }
  }

  graphics_test::FakeGraphics graphics_;
  hom::HOMRoom room_;
  // The item the particles are laid over, owned by the fixture alongside the room it sits in.
  std::unique_ptr<TestItem> placed_;
};

TEST_F(PartFxTest, InsideKeepsOnlyParticlesBornOnTheItem) {
  for (const bool keepInside : {false, true}) {
    SCOPED_TRACE(keepInside);
    auto fx = HOMVisualFxFactory::Instance().Create(
        keepInside ? "partfx_in[spread]" : "partfx[spread]", placed_.get());
    // A null system would mean the file was not loaded, and every count below would be zero.
    ASSERT_NE(static_cast<hom::HOMVisualFxPartFx*>(fx.get())->system, nullptr);
    fx->Start();
    // Two frames give particles time to be born.
    fx->Update(0.01f);
    fx->Update(0.01f);
    int inside = 0, outside = 0;
    Count(*fx, inside, outside);
    EXPECT_GT(inside, 0);
    // With keepInside on, particles born off the item are dropped; without it the birth spread
    // puts some outside.
    if (keepInside) {
      EXPECT_EQ(outside, 0);
    } else {
      EXPECT_GT(outside, 0);
    }
    // Stopped: every particle is gone and the effect ends.
    fx->Stop();
    // One update after Stop clears every particle and ends the effect.
    fx->Update(0.01f);
    Count(*fx, inside, outside);
    EXPECT_EQ(inside + outside, 0);
    EXPECT_FALSE(fx->IsActive());
  }
}

}  // namespace
