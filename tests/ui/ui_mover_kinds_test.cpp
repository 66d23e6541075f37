/*
 * Checks the queued widget actions: moves, cross-fades, hides, image swaps, particle bursts and
 * zooms. Each test queues actions on one widget, ticks it with fixed steps, and compares its
 * position, alpha, draws and a shared journal of events. The fixture sends finish scripts through
 * a console handler and particle systems through a fake factory, and both write their notes to
 * that journal. SetUp must point the journal at the fixture before any action runs, and TearDown
 * clears it and removes the handler.
 */
#include "ui/ui_mover_kinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "doubles/fake_app_services.h"
#include "graphics/fake_graphics.h"
#include "graphics/graphics_fixture.h"
#include "graphics/quad_builder.h"
#include "ui/console.h"
#include "ui/ui_manager.h"
#include "ui/ui_widget.h"

namespace {

using ui::UIMover;
using ui::UIWidget;

// Null outside a test, so NoteMover drops any note made then, such as a particle system released
// after TearDown.
std::vector<std::string>* g_moverJournal = nullptr;
// Read by every fake particle system; a test keeps a burst alive by setting this above zero.
int32_t g_liveParticles = 0;

void NoteMover(const std::string& what) {
  if (g_moverJournal) g_moverJournal->push_back(what);
}

// The console command that takes the finish scripts.
constexpr uintptr_t kMoverScriptCommand = 0x3B7;
// Each finish script lands in the journal as "script " plus its text, so a test can check both its
// order and its count; the context value registered in SetUp is ignored.
bool RecordMoverScript(const std::string& chunk, uintptr_t) {
  NoteMover("script " + chunk);
  return true;
}

// A particle system whose first emitter holds 8 particles at most (two emit rounds) and
// whose live count the test sets.
class FakeMoverParticles : public ui::MoverParticles {
 public:
  // The "released" note lets a test see that the burst frees its particle system, and that this
  // happens after the burst's script.
  ~FakeMoverParticles() override { NoteMover("released"); }
  int32_t GetEmitterCount() override { return 1; }
  int32_t GetFirstEmitterMax() override { return 8; }
  bool FirstEmitterHasLive() override { return g_liveParticles > 0; }
  // std::to_string prints six decimals, so a point at 0.25 appears as "0.250000" in the expected
  // strings.
  void EmitOnLine(const Vec2& a, const Vec2& b) override {
    NoteMover("line " + std::to_string(a.x) + "," + std::to_string(a.y) + " " +
              std::to_string(b.x) + "," + std::to_string(b.y));
  }
  void Tick(float) override {}
  void Render() override { NoteMover("render"); }
};

// Any other file name gives no particle system, which is how the "missing.p2d" case runs a burst
// without particles.
std::unique_ptr<ui::MoverParticles> MakeFakeParticles(const std::string& file) {
  if (file != "burst.p2d") return nullptr;
  return std::make_unique<FakeMoverParticles>();
}

// Alpha is the top byte of the packed colour, so 0x80 gives 128/255, about 0.502.
float AlphaOf(const UIWidget& w) {
  return static_cast<float>(w.color >> 24) / 255.0f;
}

int CountLines(const std::vector<std::string>& journal) {
  int n = 0;
  // rfind from position 0 matches only when an entry starts with "line ".
  for (const std::string& s : journal) n += s.rfind("line ", 0) == 0 ? 1 : 0;
  return n;
}

class UIMoverKindsTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    // Widget positions and sizes below are fractions of this 1000 by 500 screen.
    SetScreenMetrics(1000, 500);
    gfx_.AddImage("off.png", 100, 50);
    gfx_.AddImage("new.png", 100, 50);
    g_moverJournal = &journal_;
    g_liveParticles = 0;
    console::Console::Instance().SetCommandHandler(kMoverScriptCommand, &RecordMoverScript, 0);
    services_.moverParticles = &MakeFakeParticles;
    // The 0.2 by 0.1 size sets the border traced by the particle burst test.
    widget_.Init("w", Vec2(0.0f, 0.0f), Vec2(0.2f, 0.1f));
  }
  void TearDown() override {
    console::Console::Instance().RemoveCommandHandler(kMoverScriptCommand);
    g_moverJournal = nullptr;
    DrawingGlobalsTest::TearDown();
  }

  // Ticks until the queue is empty (at most 100 ticks); the number of ticks.
  int TickUntilEmpty(float dt) {
    int n = 0;
    // The 100-tick cap ends the loop even when an action never leaves the queue, so the test fails
    // instead of hanging.
    while (widget_.HasMovers() && n < 100) {
      widget_.Tick(dt);
      ++n;
    }
    return n;
  }

  graphics_test::FakeGraphics gfx_;
  std::vector<std::string> journal_;
  ui::FakeAppServices services_;
  UIWidget widget_{nullptr, "w"};
};

TEST_F(UIMoverKindsTest, QueuedActionsRunOneAfterAnotherAndADelayFollowsThePrevious) {
  // A delay of -1 starts the move after whatever is ahead of it; here nothing is, so the move runs
  // for 0.5 s from x 0 to x 1.
  UIMover::AddMove(&widget_, -1.0f, 0.5f, Vec2(0.0f, 0.0f), Vec2(1.0f, 0.0f));
  UIMover::AddXFade(&widget_, 0.25f, 0.5f, Vec2(1.0f, 0.0f));
  std::vector<float> xs;
  std::vector<float> alphas;
  for (int i = 0; i < 9; ++i) {
    widget_.Tick(0.25f);
    xs.push_back(widget_.GetRelativePos().x);
    alphas.push_back(AlphaOf(widget_));
  }
  // The move ends in tick 3 and goes in tick 4; the fade's delay runs in ticks 4 and 5.
  const std::vector<float> wantX = {0.0f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
  // Entry i holds the value after tick i+1, so the 0.5 alpha is read after the seventh tick and
  // the 1.0 x after the third.
  const std::vector<float> wantA = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 0.5f, 0.0f, 0.0f};
  for (size_t i = 0; i < xs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(wantX[i], xs[i], 1e-5f);
    EXPECT_NEAR(wantA[i], alphas[i], 1.0f / 255.0f);
  }
  EXPECT_FALSE(widget_.HasMovers());
  // An action queued on a null widget is refused with a null result.
  EXPECT_EQ(nullptr, UIMover::AddMove(nullptr, 0.0f, 1.0f, Vec2(), Vec2()));
}

TEST_F(UIMoverKindsTest, FadeThenHideClosesTheWidgetAndOnlyTheFadeRunsItsScript) {
  widget_.SetColor(0.5f, 0.25f, 1.0f, 1.0f);
  UIMover::AddXFade(&widget_, 0.0f, 0.5f, Vec2(1.0f, 0.0f), "faded()");
  UIMover::AddHide(&widget_);
  bool hiddenBeforeFadeEnded = false;
  while (widget_.HasMovers()) {
    widget_.Tick(0.1f);
    // The hide is counted as early if the widget turns invisible while any alpha remains.
    if (!widget_.Visible && AlphaOf(widget_) > 0.0f) hiddenBeforeFadeEnded = true;
  }
  EXPECT_FALSE(hiddenBeforeFadeEnded);
  EXPECT_FALSE(widget_.Visible);
  EXPECT_EQ(0u, widget_.color >> 24);
  // The fade keeps the colour the widget had when it was queued.
  EXPECT_EQ(PackColorARGB(0.5f, 0.25f, 1.0f, 0.0f), widget_.color);
  // The hide carries no script, so the fade's script is the only note.
  EXPECT_EQ(std::vector<std::string>{"script faded()"}, journal_);
}

// A cross-fade changes the panel's own colour only: a picture inside it keeps its own colour
// in every frame of a fade-in, a fade-out and a fade-out followed by the hide that closes a
// popup, while the panel's picture goes through the fade.
TEST_F(UIMoverKindsTest, AFadingPanelsChildKeepsItsOwnColour) {
  widget_.SetStateImage(UIWidget::kStateOff, "off.png");
  auto* child = new UIWidget(&widget_, "child");
  child->Init("child", Vec2(0.1f, 0.05f), Vec2(0.05f, 0.02f));
  child->SetStateImage(UIWidget::kStateOff, "new.png");
  child->SetColor(0.2f, 0.4f, 0.6f, 0.8f);
  ASSERT_TRUE(widget_.AddChild(child));
  // The child's colour is captured before any fade, so every frame can be compared with it.
  const uint32_t own = child->color;
  struct Case {
    const char* name;
    float from;
    float to;
    bool hide;
  };
  const Case cases[] = {
      {"fade-in", 0.0f, 1.0f, false},
      {"fade-out", 1.0f, 0.0f, false},
      {"fade-out, hide", 1.0f, 0.0f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    widget_.SetVisible(true);
    // Each case starts visible and at the fade's starting alpha, because the case before it may
    // have left the panel hidden or transparent.
    widget_.SetColor(1.0f, 1.0f, 1.0f, c.from);
    UIMover::AddXFade(&widget_, 0.0f, 0.5f, Vec2(c.from, c.to));
    if (c.hide) UIMover::AddHide(&widget_);
    int halfway = 0;
    // Ten 0.1 s frames cover the 0.5 s fade with time to spare for the fade, and the optional
    // hide, to leave the queue.
    for (int frame = 0; frame < 10; ++frame) {
      SCOPED_TRACE(frame);
      widget_.Tick(0.1f);
      gfx_.draws.clear();
      // A false result means the panel is hidden and nothing was drawn; only the hide case may
      // reach this.
      if (!widget_.Render(false)) {
        EXPECT_TRUE(c.hide);
        EXPECT_TRUE(gfx_.draws.empty());
        continue;
      }
      // The panel is drawn before its child, so draw 0 is the panel and draw 1 is the child.
      ASSERT_EQ(2u, gfx_.draws.size());
      EXPECT_EQ(widget_.color, gfx_.draws[0].vertices[0].color);  // the panel, by its fade
      EXPECT_EQ(own, gfx_.draws[1].vertices[0].color);            // the child, its own
      const uint32_t panelAlpha = gfx_.draws[0].vertices[0].color >> 24;
      if (panelAlpha > 0u && panelAlpha < 255u) ++halfway;
    }
    // With a 0.5 s fade and 0.1 s frames, at least four frames must show a partial panel alpha,
    // which proves the fade was gradual.
    EXPECT_GE(halfway, 4);
    EXPECT_FALSE(widget_.HasMovers());
    EXPECT_EQ(!c.hide, widget_.Visible);
  }
}

TEST_F(UIMoverKindsTest, SetImageWaitsForThePrecedingActionsAndAppliesEvenWhenStopped) {
  widget_.SetStateImage(UIWidget::kStateOff, "off.png");
  UIMover::AddMove(&widget_, -1.0f, 0.2f, Vec2(0.0f, 0.0f), Vec2(0.1f, 0.0f));
  UIMover::AddSetImage(&widget_, -1.0f, "new.png", "imaged()");
  // The reference stays on the off-state sprite, so later name checks see each image swap.
  const ui::UISprite& normal = widget_.sprites[widget_.GetImageSlot(UIWidget::kStateOff)];
  widget_.Tick(0.1f);
  widget_.Tick(0.1f);
  widget_.Tick(0.1f);  // the move finishes
  EXPECT_EQ("off.png", normal.name);
  widget_.Tick(0.1f);  // the move goes, the image action runs at once
  EXPECT_EQ("new.png", normal.name);
  EXPECT_EQ(std::vector<std::string>{"script imaged()"}, journal_);

  // Stopped: the image still changes, the script does not run.
  journal_.clear();
  widget_.Tick(0.1f);
  UIMover::AddSetImage(&widget_, -1.0f, "off.png", "again()");
  // Stopping the queue skips the image action's script but still applies its image, as the checks
  // below show.
  widget_.StopMovers();
  TickUntilEmpty(0.1f);
  EXPECT_EQ("off.png", normal.name);
  EXPECT_TRUE(journal_.empty());
}

TEST_F(UIMoverKindsTest, StoppingAMoveJumpsToItsEndWithoutTheFinish) {
  UIMover::AddMove(&widget_, -1.0f, 1.0f, Vec2(0.0f, 0.0f), Vec2(1.0f, 0.5f), "moved()");
  // After 0.5 s of a 1 s move, x has not yet reached 1.
  widget_.Tick(0.25f);
  widget_.Tick(0.25f);
  EXPECT_LT(widget_.GetRelativePos().x, 1.0f);
  widget_.StopMovers();
  widget_.Tick(0.25f);
  EXPECT_FLOAT_EQ(1.0f, widget_.GetRelativePos().x);
  EXPECT_FLOAT_EQ(0.5f, widget_.GetRelativePos().y);
  // The stopped move, already at its end, leaves in one more tick without running "moved()".
  EXPECT_EQ(1, TickUntilEmpty(0.25f));
  EXPECT_TRUE(journal_.empty());
}

TEST_F(UIMoverKindsTest, EveryKindButTheParticleBurstBlocksInput) {
  struct Case {
    const char* kind;
    UIMover* (*add)(UIWidget*);
    bool blocks;
  };
  const Case cases[] = {
      {"set image", [](UIWidget* w) { return UIMover::AddSetImage(w, 0.0f, "new.png"); }, true},
      {"fade", [](UIWidget* w) { return UIMover::AddXFade(w, 0.0f, 1.0f, Vec2(0, 1)); }, true},
      {"hide", [](UIWidget* w) { return UIMover::AddHide(w); }, true},
      {"move", [](UIWidget* w) { return UIMover::AddMove(w, 0.0f, 1.0f, Vec2(), Vec2()); }, true},
      {"part", [](UIWidget* w) { return UIMover::AddPart(w, 0.0f, 1.0f, "burst.p2d"); }, false},
      {"zoom", [](UIWidget* w) { return UIMover::AddPartZoom(w, 0.0f, 1.0f, true, ""); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Clearing first leaves only this case's action in the queue, so HasBlockingMover judges that
    // kind alone.
    widget_.ClearMovers();
    ASSERT_NE(nullptr, c.add(&widget_));
    EXPECT_EQ(c.blocks, widget_.HasBlockingMover());
  }
}

TEST_F(UIMoverKindsTest, ParticleBurstGoesRoundTheBorderAndWaitsForLiveParticles) {
  widget_.SetPos(Vec2(0.25f, 0.5f));
  UIMover::AddPart(&widget_, -1.0f, 0.5f, "burst.p2d", "burst()");
  g_liveParticles = 3;
  widget_.Tick(0.25f);
  // Two rounds of the four edges, clockwise from the top-left corner.
  ASSERT_EQ(8, CountLines(journal_));
  EXPECT_EQ("line 0.250000,0.500000 0.450000,0.500000", journal_[0]);
  EXPECT_EQ("line 0.450000,0.500000 0.450000,0.600000", journal_[1]);
  EXPECT_EQ("line 0.450000,0.600000 0.250000,0.600000", journal_[2]);
  EXPECT_EQ("line 0.250000,0.600000 0.250000,0.500000", journal_[3]);
  // Seven ticks of 0.25 s give 1.75 s, far past the 0.5 s duration, yet three live particles keep
  // the burst queued.
  for (int i = 0; i < 6; ++i) widget_.Tick(0.25f);
  EXPECT_TRUE(widget_.HasMovers());  // the timer ran out long ago; particles live on
  g_liveParticles = 0;
  journal_.clear();
  // Once no particles live, the script runs and the particle system is released, in that order.
  EXPECT_EQ(2, TickUntilEmpty(0.25f));
  EXPECT_EQ((std::vector<std::string>{"script burst()", "released"}), journal_);
}

TEST_F(UIMoverKindsTest, ParticleBurstIsDrawnAfterTheWidgetWhileItRuns) {
  widget_.SetStateImage(UIWidget::kStateOff, "off.png");
  UIMover::AddPart(&widget_, -1.0f, 0.0f, "burst.p2d");
  widget_.Tick(0.1f);
  journal_.clear();
  ASSERT_TRUE(widget_.Render(false));
  // The burst adds no draw of its own to gfx_; the fake only notes "render".
  EXPECT_EQ(1u, gfx_.draws.size());  // the widget's own picture is still drawn
  EXPECT_EQ(std::vector<std::string>{"render"}, journal_);

  widget_.Tick(0.1f);  // the burst is over
  ASSERT_FALSE(widget_.HasMovers());
  journal_.clear();
  widget_.Render(false);
  EXPECT_TRUE(journal_.empty());
}

TEST_F(UIMoverKindsTest, ParticleActionRunsItsFinishOnceWithoutParticles) {
  // No such file: no particles. The finish at the timer's end must not come again in the
  // next tick.
  UIMover::AddPart(&widget_, -1.0f, 0.5f, "missing.p2d", "burst()");
  // The factory returns nothing for this file, so the burst ends on its timer alone and its script
  // must appear once.
  TickUntilEmpty(0.25f);
  EXPECT_EQ(std::vector<std::string>{"script burst()"}, journal_);

  // Duration 0: one emission, deleted in the next tick.
  journal_.clear();
  UIMover::AddPart(&widget_, -1.0f, 0.0f, "burst.p2d");
  widget_.Tick(0.1f);
  EXPECT_EQ(8, CountLines(journal_));
  EXPECT_TRUE(widget_.HasMovers());
  widget_.Tick(0.1f);
  EXPECT_FALSE(widget_.HasMovers());
}

TEST_F(UIMoverKindsTest, ParticleBurstTargetsAClickableChildAndForgetsItWhenDestroyed) {
  auto* child = new UIWidget(&widget_, "button");
  widget_.AddChild(child);
  child->Init("button", Vec2(0.5f, 0.5f), Vec2(0.1f, 0.1f));
  child->SetStateImage(UIWidget::kStateOff, "off.png");
  // AddPart returns the generic action type; the cast reaches the burst's target and emitted
  // fields.
  auto* part = static_cast<UIPart*>(UIMover::AddPart(&widget_, -1.0f, 0.5f, "burst.p2d"));
  EXPECT_EQ(child, part->target);
  widget_.RemoveChild(child, true);
  // Destroying the child clears the burst's target rather than leaving it pointing at the freed
  // child.
  EXPECT_EQ(nullptr, part->target);
  widget_.Tick(0.1f);
  // Without a target no lines are drawn, yet the burst still counts as having emitted.
  EXPECT_EQ(0, CountLines(journal_));
  EXPECT_TRUE(part->emitted);
}

TEST_F(UIMoverKindsTest, ZoomLeavesTheWidgetInactiveWhileQueuedAndAsItsEndSays) {
  struct Case {
    const char* name;
    bool zoomIn;
    bool hide;
    bool activeAfter;
    bool visibleAfter;
  };
  const Case cases[] = {
      {"zoom in", true, false, true, true},
      {"zoom out", false, false, true, true},
      {"zoom out and hide", false, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    widget_.Active = true;
    widget_.Visible = true;
    UIMover::AddMove(&widget_, -1.0f, 0.2f, Vec2(), Vec2());
    if (c.hide) {
      UIMover::AddPartZoomHide(&widget_, -1.0f, 0.2f, c.zoomIn, "");
    } else {
      UIMover::AddPartZoom(&widget_, -1.0f, 0.2f, c.zoomIn, "");
    }
    // Queuing a zoom makes the widget inactive at once, even while the move is still ahead of it.
    EXPECT_FALSE(widget_.Active);  // at once, before the zoom reaches the front
    TickUntilEmpty(0.1f);
    EXPECT_EQ(c.activeAfter, widget_.Active);
    EXPECT_EQ(c.visibleAfter, widget_.Visible);
  }
  // Shown again later, a widget hidden by a zoom stays inactive.
  widget_.Visible = true;
  // One tick after the widget is made visible again, it is still inactive.
  widget_.Tick(0.1f);
  EXPECT_FALSE(widget_.Active);
}

}  // namespace
