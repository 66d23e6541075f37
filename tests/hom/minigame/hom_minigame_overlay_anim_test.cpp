// The minigame overlay's open and close animation on an 800 x 600 screen with a recording
// render-target pool: its image, where and how the captured minigame is drawn, the command
// list, hurrying and the failed starts.
#include "hom/minigame/hom_minigame_overlay_anim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "core/screen_metrics.h"
#include "hom/minigame/hom_minigame_overlay.h"
#include "hom_minigame_fixture.h"
#include "vfx/recording_targets.h"

namespace {

// Compares two Vec2 values one component at a time within 1e-5. Each argument is evaluated only
// once, and a failure is tagged with the text of the first expression.
#define EXPECT_VEC2(a, b)                   \
  do {                                      \
    const Vec2 va_ = (a);                   \
    const Vec2 vb_ = (b);                   \
    EXPECT_NEAR(va_.x, vb_.x, 1e-5f) << #a; \
    EXPECT_NEAR(va_.y, vb_.y, 1e-5f) << #a; \
  } while (0)

using minigame_test::FakeMinigame;
using minigame_test::MinigameTest;

// The drawn quad in screen fractions: centre, size and alpha.
struct DrawnQuad {
  Vec2 centre;
  Vec2 size;
  // The top byte of the first vertex's colour, from 0 to 255.
  uint32_t alpha = 0;
};

// Takes the vertices of the latest draw, finds their bounding box and turns it into fractions of
// the 800 x 600 screen. For example, a box from x 285 to 435 gives centre 360/800 = 0.45 and width
// 150/800 = 0.1875. Alpha is read from the first vertex alone.
DrawnQuad LastQuad(const graphics_test::FakeGraphics& g) {
  // Needs at least one recorded draw with at least one vertex, or back() and v[0] are undefined.
  const std::vector<ScreenVertex>& v = g.draws.back().vertices;
  float x0 = v[0].x, x1 = v[0].x, y0 = v[0].y, y1 = v[0].y;
  for (const ScreenVertex& p : v) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return {Vec2((x0 + x1) * 0.5f / 800.0f, (y0 + y1) * 0.5f / 600.0f),
          Vec2((x1 - x0) / 800.0f, (y1 - y0) / 600.0f), v[0].color >> 24};
}

class MinigameOverlayAnimTest : public MinigameTest {
 protected:
  // Screen size and pool come first, so the animation's fraction maths uses 800 x 600 and it can
  // get a render target. RegisterCommands lets the kinds factory create the animations in the
  // first test.
  MinigameOverlayAnimTest() {
    SetScreenMetrics(800, 600);
    graphics_.GivePool();
    hom::HOMMinigameOverlayAnim::RegisterCommands();
    Minigames("{ Name = 'g', Type = 'fake' }");
    overlay_ = std::make_unique<hom::HOMMinigameOverlay>(parent_, false);
    EXPECT_TRUE(overlay_->OpenMinigame("g", false));
    // The cast holds because the configured minigame has Type 'fake'.
    game_ = static_cast<FakeMinigame*>(overlay_->holder->minigame);
    // 300 x 240 pixels with its centre at (0.4, 0.35).
    game_->playTopLeft = Vec2(0.2125f, 0.15f);
    // 0.2125 to 0.5875 of 800 is 170 to 470 pixels, and 0.15 to 0.55 of 600 is 90 to 330 pixels.
    game_->playBottomRight = Vec2(0.5875f, 0.55f);
  }
  ~MinigameOverlayAnimTest() override {
    // The destructor body runs before the members are destroyed, so the animation goes while the
    // overlay and the pool it drew from still exist.
    if (overlay_) overlay_->transitionAnim.reset();
  }

  // A started animation of the overlay, which keeps it until the next one replaces it.
  hom::HOMMinigameOverlayAnim* Started(bool opening, const std::string& params) {
    // params must be set before Start, which reads them.
    auto made = std::make_unique<hom::HOMMinigameOverlayAnim>(overlay_.get(), opening);
    hom::HOMMinigameOverlayAnim* anim = made.get();
    anim->params = params;
    // This replaces and destroys the previous animation, so a pointer from an earlier Started call
    // must not be used after the next one.
    overlay_->transitionAnim = std::move(made);
    anim->Start();
    return anim;
  }

  vfx_test::RecordingTargets graphics_;
  std::unique_ptr<hom::HOMMinigameOverlay> overlay_;
  FakeMinigame* game_ = nullptr;
};

TEST_F(MinigameOverlayAnimTest, KindsAreRegisteredWithTheirCommandList) {
  // The text in the brackets is stored as params, without the brackets.
  std::unique_ptr<hom::HOMOverlayAnimBase> start =
      hom::HOMOverlayAnimKinds::Instance().Create("GameStart[nozoom|rotate]", overlay_.get());
  auto* opening = dynamic_cast<hom::HOMMinigameOverlayAnim*>(start.get());
  ASSERT_NE(opening, nullptr);
  EXPECT_TRUE(opening->opening);
  EXPECT_EQ(opening->params, "nozoom|rotate");
  std::unique_ptr<hom::HOMOverlayAnimBase> end =
      hom::HOMOverlayAnimKinds::Instance().Create("gameend", overlay_.get());
  auto* closing = dynamic_cast<hom::HOMMinigameOverlayAnim*>(end.get());
  ASSERT_NE(closing, nullptr);
  EXPECT_TRUE(closing->closing);
  // A closing animation runs its range from 1 down to 0.
  EXPECT_VEC2(closing->range, Vec2(1.0f, 0.0f));
}

TEST_F(MinigameOverlayAnimTest, OpeningCapturesTheMinigameAndGrowsItOutOfTheScreenCentre) {
  auto anim = Started(true, "");
  ASSERT_NE(anim->image, nullptr);
  // 300 x 240 pixels need a 512 x 256 image, of which the minigame fills the top-left part.
  EXPECT_EQ(anim->imageWidth, 512);
  EXPECT_EQ(anim->imageHeight, 256);
  // Only the 0.586 x 0.9375 corner of the image is sampled.
  EXPECT_NEAR(anim->uvMax.x, 300.0f / 512.0f, 1e-5f);
  EXPECT_NEAR(anim->uvMax.y, 240.0f / 256.0f, 1e-5f);
  EXPECT_NEAR(anim->endPoint.x, 0.4f, 1e-5f);
  EXPECT_NEAR(anim->endPoint.y, 0.35f, 1e-5f);
  // The first Update performs the capture: one clear to colour 0, then the minigame draws itself
  // into the image.
  anim->Update(0.0f);
  auto* target = static_cast<vfx_test::RecordingTarget*>(anim->image);
  EXPECT_EQ(target->clears, std::vector<uint32_t>{0u});
  EXPECT_TRUE(game_->drewIntoImage);
  EXPECT_FALSE(anim->capturing);
  // Halfway: halfway between the centres, at half size and half alpha.
  anim->Update(0.25f);
  anim->Draw(nullptr, 1.0f);
  DrawnQuad q = LastQuad(graphics_);
  // The start is the screen centre (0.5, 0.5) and the end is (0.4, 0.35). At 0.25 of the 0.5 s
  // default this gives (0.45, 0.425), with the full 0.375 x 0.4 size halved and alpha 255 / 2.
  EXPECT_NEAR(q.centre.x, 0.45f, 0.002f);
  EXPECT_NEAR(q.centre.y, 0.425f, 0.002f);
  EXPECT_NEAR(q.size.x, 0.1875f, 0.002f);
  EXPECT_NEAR(q.size.y, 0.2f, 0.002f);
  EXPECT_NEAR(static_cast<float>(q.alpha), 127.5f, 1.0f);
  // Opening leaves the overlay open when its time is up.
  anim->Update(0.3f);
  EXPECT_FALSE(overlay_->closed);
}

TEST_F(MinigameOverlayAnimTest, ClosingShrinksTowardsTheCentreAndFinishesTheOverlay) {
  auto anim = Started(false, "nofade");
  anim->Update(0.0f);
  anim->Update(0.25f);
  anim->Draw(nullptr, 1.0f);
  DrawnQuad q = LastQuad(graphics_);
  // Closing halfway gives the same geometry as opening halfway. "nofade" keeps alpha at 255.
  EXPECT_NEAR(q.centre.x, 0.45f, 0.002f);
  EXPECT_NEAR(q.size.x, 0.1875f, 0.002f);
  EXPECT_EQ(q.alpha, 255u);
  anim->Update(0.3f);
  EXPECT_TRUE(overlay_->closed);
}

TEST_F(MinigameOverlayAnimTest, CommandsSetPointsTimeAndTurns) {
  // "self" zooms in place; "move" then slides it in from one screen height above.
  auto slide = Started(true, "self|NoZoom|nofade|move[0,-1]");
  EXPECT_FALSE(slide->zoom || slide->fade);
  EXPECT_NEAR(slide->startPoint.x, 0.4f, 1e-5f);
  // "self" first puts the start on the minigame centre (0.4, 0.35). The move then subtracts one
  // screen height, giving y = 0.35 - 1 = -0.65. "NoZoom" is honoured despite its capitals.
  EXPECT_NEAR(slide->startPoint.y, -0.65f, 1e-5f);
  const struct {
    const char* params;
    float seconds;
    int32_t turns;
  } cases[] = {{"rotate", 0.5f, 1},  {"rotate[-2]", 0.5f, -2}, {"TIME[1.5]", 1.5f, 0},
               {"time[0]", 0.5f, 0}, {"time[-1]", 0.5f, 0},    {"time[2]|time[0]", 2.0f, 0}};
  for (const auto& c : cases) {
    auto anim = Started(true, c.params);
    EXPECT_FLOAT_EQ(anim->timer.duration, c.seconds) << c.params;
    EXPECT_FLOAT_EQ(anim->timer.remaining, c.seconds) << c.params;
    EXPECT_EQ(anim->turns, c.turns) << c.params;
  }
  auto pixels = Started(false, "px[400,150]");
  // For a closing animation, "px" sets the end point from pixels: 400/800 and 150/600. The start
  // stays at the minigame centre.
  EXPECT_VEC2(pixels->endPoint, Vec2(0.5f, 0.25f));
  EXPECT_NEAR(pixels->startPoint.x, 0.4f, 1e-5f);
  auto pos = Started(true, "pos[0.2,0.3]");
  EXPECT_VEC2(pos->startPoint, Vec2(0.2f, 0.3f));
}

TEST_F(MinigameOverlayAnimTest, BadCommandsAreLoggedAndTheOthersStillRun) {
  // Each malformed command is logged and skipped. "pos" with one number leaves the default (0.5,
  // 0.5), a bare "time" keeps 0.5 s, and a later "nofade" still applies.
  auto anim = Started(true, "pos[0.7]|bogus|item[nobody]|time|nofade");
  EXPECT_VEC2(anim->startPoint, Vec2(0.5f, 0.5f));
  EXPECT_FLOAT_EQ(anim->timer.duration, 0.5f);
  EXPECT_FALSE(anim->fade);
  EXPECT_TRUE(Logged("Property 'pos' requires two numbers!!!"));
  EXPECT_TRUE(Logged("Unrecognized parameter bogus !!!"));
  EXPECT_TRUE(Logged("Could not find item nobody !!!"));
  EXPECT_TRUE(Logged("Property 'time' requires a valid floating point number!!!"));
}

TEST_F(MinigameOverlayAnimTest, HurriedTransitionRunsThreeTimesAsFast) {
  auto anim = Started(true, "");
  anim->hurry = true;
  anim->Update(0.1f);
  // At triple speed, 0.1 s uses 0.3 of the 0.5 s, which leaves 0.2.
  EXPECT_NEAR(anim->timer.remaining, 0.2f, 1e-5f);
}

TEST_F(MinigameOverlayAnimTest, FailedStartsEndAtTheFirstUpdate) {
  // A zero width fails the size check at Start, and no image is made.
  game_->playBottomRight.x = game_->playTopLeft.x;  // zero width
  auto flat = Started(false, "");
  EXPECT_TRUE(Logged("Invalid minigame size!!!"));
  EXPECT_EQ(flat->image, nullptr);
  flat->Update(0.0f);
  EXPECT_TRUE(overlay_->closed);  // a closing one still finishes the overlay

  // A plain overlay that is not the minigame kind, so Start rejects it.
  struct PlainOverlay : hom::HOMOverlay {
    PlainOverlay() : HOMOverlay("plain", nullptr) {}
    void Render(const Vec2&, float) override {}
  } plain;
  hom::HOMMinigameOverlayAnim wrong(&plain, true);
  wrong.Start();
  EXPECT_TRUE(Logged("Overlay is not the correct type!!! Expecting minigame overlay!!!"));
  // A failed Start leaves remaining below zero, so the first Update ends the animation.
  EXPECT_LT(wrong.timer.remaining, 0.0f);
}

}  // namespace
