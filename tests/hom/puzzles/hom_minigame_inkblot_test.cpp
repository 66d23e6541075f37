// The ink blots and the colour blot over a room of the minigame fixture with a recording
// device: options, the coverage grid (its step, its floor, volumes), where ink may fall,
// the blots' random values, the judgement with the display factor, the locked axis of
// "inkblot_h", and the colour blot's palette clicks and volume filter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/game_app.h"
#include "app/options_test_app.h"
#include "core/random_gen.h"
#include "hom/room/hom_layout.h"
#include "hom/puzzles/hom_draw_kinds.h"
#include "hom/puzzles/hom_minigame_colorblots.h"
#include "hom/puzzles/hom_minigame_inkblot.h"
#include "hom/room/hom_item_kinds.h"
#include "puzzle_drag_fixture.h"
#include "vfx/effect_fakes.h"
#include "vfx/splash_reveal.h"

namespace {

using hom::HOMMinigameColorBlots;
using hom::HOMMinigameInkBlot;

// Each test uses the same room. The backdrop spans 1024 x 768 pixels, and both pictures sit at
// (256, 192) with a size of 512 x 384, so they cover normalised (0.25, 0.25) to (0.75, 0.75). The
// two pots lie below the pictures, at y = 600.
class InkBlotTest : public puzzle_test::PuzzleDragTest {
 protected:
  InkBlotTest() {
    // Registers the draw kinds whose type names the records and OpenInk use. It must run before
    // any Open.
    hom::RegisterDrawMinigameKinds();
    gfx_.AddImage("from.png", 512, 384);
    gfx_.AddImage("to.png", 512, 384);
    gfx_.AddImage("ink.png", 128, 128);
    gfx_.AddImage("ink_small.png", 20, 20);
    gfx_.AddImage("icon_pot_red_lg.png", 32, 32);
    // A fixed seed makes the blots' random values repeatable. The blot test copies this generator
    // to predict them.
    RandomGen::Instance().Seed(77);
    // The room spans the screen; the two pictures lie in its middle.
    AddItem(parent_, "backdrop", 0, 0, 1024, 768);
    Picture("pic_from", "from.png");
    Picture("pic_to", "to.png");
    AddItem(parent_, "pot_red", 20, 600, 64, 64);
    AddItem(parent_, "pot_blue", 100, 600, 64, 64);
    // The "from" and "to" custom data mark the two pictures' roles. "paint" adds both pots, red
    // with a volume of 2. "lone" holds only the pots, so it has no picture pair.
    Lists("{ Name = 'ink', Item = 'pic_from', CustomData = 'from' },"
          "{ Name = 'ink', Item = 'pic_to', CustomData = 'to' },"
          "{ Name = 'paint', Item = 'pic_from', CustomData = 'from' },"
          "{ Name = 'paint', Item = 'pic_to', CustomData = 'to' },"
          "{ Name = 'paint', Item = 'pot_red', CustomData = 'red', Params = 'vol[2]' },"
          "{ Name = 'paint', Item = 'pot_blue', CustomData = 'blue' },"
          "{ Name = 'lone', Item = 'pot_red', CustomData = 'red' },"
          "{ Name = 'lone', Item = 'pot_blue', CustomData = 'blue' }");
    // Left half type 2, right half type 0 (the right starts below the top).
    Layout("halves", {}, "{ From = { 0.0, 0.0 }, To = { 0.5, 1.0 }, Type = 2 },"
                         "{ From = { 0.5, 0.2 }, To = { 1.0, 1.0 }, Type = 0 }");
  }

  // Each picture is a sprite over the middle of the screen, added to the room the minigames open
  // in.
  hom::HOMItem* Picture(const std::string& name, const std::string& image) {
    auto* item = new hom::HOMItemSprite(parent_);
    item->Init(name, image, 256, 192, 512, 384, 5, "");
    parent_->Items.AddToItemList(item);
    return item;
  }
  // Opens a record and moves the play rectangle's bottom-right corner to the screen corner, so
  // points anywhere below and right of the top-left corner are inside it.
  template <typename Kind = HOMMinigameInkBlot>
  Kind* OpenInk(const std::string& record, const std::string& type = "inkblot") {
    Kind* game = Open<Kind>(type, record);
    if (game) game->playBottomRight = Vec2(1.0f, 1.0f);
    return game;
  }
  // One frame of the splash as the room draws and updates it.
  void Paint(HOMMinigameInkBlot* game, float dt = 0.1f) {
    // Records without a complete picture pair have no splash, so there is nothing to paint.
    if (!game->splash) return;
    // Drawing comes before updating, as in a room frame. Tests call Paint twice when a freshly
    // added blot must show in hit tests or in the grid.
    game->splash->Draw(game->splash->GetPosition(true), Vec2(0.0f, 0.0f), 1.0f);
    game->splash->Update(dt);
  }

  effect_test::EffectGraphics gfx_;
};

// The first record lists MaxTime below MinTime, ScaleVariance above 0.9 and ProximityFactor below
// 0.1; the second record pushes each bound the other way. Both show each option read back after
// clamping.
TEST_F(InkBlotTest, OptionsAreClampedInOrder) {
  Minigames("{ Name = 'a', Type = 'inkblot', ItemList = 'ink', CustomData = 'ink.png',"
            "  Parameters = 'MinTime[0.5],MaxTime[0.2],ScaleVariance[1.5],ProximityFactor[0]' },"
            "{ Name = 'b', Type = 'inkblot', ItemList = 'ink', CustomData = 'ink.png',"
            "  Parameters = 'MinTime[0],MinScale[3],MaxScale[1],ScaleVariance[-1],"
            "ProximityFactor[4],CorrectRatio[0.5]' }");
  HOMMinigameInkBlot* a = OpenInk("a");
  ASSERT_NE(a, nullptr);
  // MaxTime 0.2 lies below MinTime 0.5, so it is raised to 0.5.
  EXPECT_FLOAT_EQ(a->maxTime, 0.5f);
  // 1.5 is cut to 0.9 and 0 is raised to 0.1. CorrectRatio, which is not given, reads 0.8.
  EXPECT_FLOAT_EQ(a->scaleVariance, 0.9f);
  EXPECT_FLOAT_EQ(a->proximityFactor, 0.1f);
  EXPECT_FLOAT_EQ(a->correctRatio, 0.8f);
  HOMMinigameInkBlot* b = OpenInk("b");
  ASSERT_NE(b, nullptr);
  // MinTime 0 is raised to 0.01. MaxTime, which is not given, reads 1.0.
  EXPECT_FLOAT_EQ(b->minTime, 0.01f);
  EXPECT_FLOAT_EQ(b->maxTime, 1.0f);
  // MaxScale 1 lies below MinScale 3, so it is raised to 3.
  EXPECT_FLOAT_EQ(b->maxScale, 3.0f);
  // A negative variance is raised to 0, and ProximityFactor 4 is cut to 1.
  EXPECT_FLOAT_EQ(b->scaleVariance, 0.0f);
  EXPECT_FLOAT_EQ(b->proximityFactor, 1.0f);
  EXPECT_FLOAT_EQ(b->correctRatio, 0.5f);
  // This game keeps a point limit of 0 and shows no ribbon line.
  EXPECT_EQ(b->GetMaxPoints(), 0);
  EXPECT_FALSE(b->IsLineVisible());
}

TEST_F(InkBlotTest, GridStepFollowsTheInkImageWithAFloor) {
  Minigames("{ Name = 'big', Type = 'inkblot', ItemList = 'ink', CustomData = 'ink.png' },"
            "{ Name = 'small', Type = 'inkblot', ItemList = 'ink', CustomData = 'ink_small.png' },"
            "{ Name = 'vols', Type = 'inkblot', ItemList = 'ink', CustomData = 'ink_small.png',"
            "  Layout = 'halves' }");
  // For each record: the expected brush size in pixels, the number of grid positions, and whether
  // the small-grid warning is logged.
  struct Case {
    const char* record;
    float brush;
    size_t positions;
    bool warned;
  } cases[] = {
      // 128 x 128 pixels: brush 1024 x (0.125 + 0.1667) / 4 = 74.7; step 37.3 pixels: 28 x 28.
      {"big", 74.6667f, 28u * 28u, false},
      // 20 x 20 pixels: a step of 7 pixels is raised to 32, the brush to 64: 32 x 32.
      {"small", 64.0f, 32u * 32u, true},
      // Only positions inside a volume count (edges included): 17 columns of 32 rows up to
      // x = 0.5, then 15 columns of the 25 rows from y = 0.2 down (1/32 steps on both axes).
      {"vols", 64.0f, 17u * 32u + 15u * 25u, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.record);
    // Clearing the log makes Logged see only the lines written while this record opens.
    room_test::RoomLogLines().clear();
    HOMMinigameInkBlot* game = OpenInk(c.record);
    ASSERT_NE(game, nullptr);
    EXPECT_NEAR(game->brushSize, c.brush, 1e-3f);
    EXPECT_EQ(game->grid.size(), c.positions);
    // No ink has fallen yet, so the starting count equals the grid as built.
    EXPECT_EQ(game->initialGridCount, static_cast<int32_t>(c.positions));
    EXPECT_EQ(Logged("Warning!! Grid size too small -- please use a larger inkblot texture!!"),
              c.warned);
    // The shortest segment a stroke takes equals the brush size in pixels.
    EXPECT_FLOAT_EQ(game->GetMinSegmentLength(), c.brush);
  }
}

TEST_F(InkBlotTest, InkFallsOnlyOnBarePaperAndInsideVolumes) {
  Minigames("{ Name = 'plain', Type = 'inkblot_h', ItemList = 'ink', CustomData = 'ink.png' },"
            "{ Name = 'vols', Type = 'inkblot_h', ItemList = 'ink', CustomData = 'ink.png',"
            "  Layout = 'halves' }");
  for (const char* record : {"plain", "vols"}) {
    SCOPED_TRACE(record);
    HOMMinigameInkBlot* game = OpenInk(record, "inkblot_h");
    ASSERT_NE(game, nullptr);
    ASSERT_NE(game->splash, nullptr);
    const bool volumes = std::string(record) == "vols";
    // With the halves layout, (0.7, 0.1) lies right of x = 0.5 but above the right volume's top at
    // y = 0.2, so it is outside both volumes. Without the layout, it is accepted.
    EXPECT_EQ(game->AcceptPoint(Vec2(0.7f, 0.1f)), !volumes);  // outside every volume
    // The centre lies on the edge shared by both volumes, and edges count as inside.
    EXPECT_TRUE(game->AcceptPoint(Vec2(0.5f, 0.5f)));
    // A blot painted at the centre: the same place takes no second one.
    game->BeginStroke(Vec2(0.5f, 0.5f));
    ASSERT_EQ(game->splash->effect->GetPrimitives().size(), 1u);
    Paint(game);
    Paint(game);
    EXPECT_TRUE(game->splash->HitTest(Vec2(0.5f, 0.5f)));
    // A point 0.01 to the right lies within the inked area, so it is refused.
    EXPECT_FALSE(game->AcceptPoint(Vec2(0.51f, 0.5f)));
    game->AddStrokePoint(Vec2(0.52f, 0.52f), 0.1f);
    // The stroke point at 0.52 is also refused, so the stroke keeps its single first point and
    // gains no second blot.
    EXPECT_EQ(game->points.size(), 1u);
    EXPECT_EQ(game->splash->effect->GetPrimitives().size(), 1u);
    // The stroke is ended before the next record opens.
    game->EndStroke(Vec2(0.52f, 0.52f));
  }
}

TEST_F(InkBlotTest, BlotsTakeTimeThenScalesFromTheRandomGenerator) {
  Minigames("{ Name = 'h', Type = 'inkblot_h', ItemList = 'ink', CustomData = 'ink.png',"
            "  Parameters = 'MinTime[1],MaxTime[2],MinScale[0.5],MaxScale[3],ScaleVariance[0.2]' }");
  HOMMinigameInkBlot* game = OpenInk("h", "inkblot_h");
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->splash, nullptr);
  // The splash item is named after the "from" picture and replaces it in the room.
  EXPECT_EQ(game->splash->GetName(), "pic_from_splashfx");
  EXPECT_EQ(game->splash->GetTypeName(), "mg_inkblot_vx");
  EXPECT_TRUE(parent_->FindItem("pic_from")->IsRemoved());
  // A copy of the generator, taken before the stroke, yields the three values in the order the
  // blot draws them. The duration comes first, in 1..2. The end scale is next, within 20% of
  // MaxScale 3 (2.4..3.6). The start scale is last, within 20% of MinScale 0.5 (0.4..0.6). Any
  // change in that order breaks these expectations.
  RandomGen expected = RandomGen::Instance();
  const float time = expected.RangeFloat(1.0f, 2.0f);
  const float end = expected.RangeFloat(0.8f * 3.0f, 1.2f * 3.0f);
  const float start = expected.RangeFloat(0.8f * 0.5f, 1.2f * 0.5f);
  game->BeginStroke(Vec2(0.4f, 0.5f));
  ASSERT_EQ(game->splash->effect->GetPrimitives().size(), 1u);
  const vfx::VFXSplashPrimitive* blot = game->splash->effect->GetPrimitives()[0].get();
  EXPECT_FLOAT_EQ(blot->timer.duration, time);
  EXPECT_FLOAT_EQ(blot->valueTo, end);
  EXPECT_FLOAT_EQ(blot->valueFrom, start);
  // Relative to the splash item, which lies on the pictures at (0.25, 0.25).
  EXPECT_FLOAT_EQ(blot->GetPosition().x, 0.15f);
  // The offsets are 0.4 - 0.25 = 0.15 and 0.5 - 0.25 = 0.25.
  EXPECT_FLOAT_EQ(blot->GetPosition().y, 0.25f);
  EXPECT_EQ(static_cast<const vfx::VFXSplashSprite*>(blot)->sprite.name, "ink.png");
}

TEST_F(InkBlotTest, HorizontalVariantPaintsAtTheStartHeight) {
  Minigames("{ Name = 'h', Type = 'inkblot_h', ItemList = 'ink', CustomData = 'ink_small.png' },"
            "{ Name = 'v', Type = 'inkblot_v', ItemList = 'ink', CustomData = 'ink_small.png' }");
  HOMMinigameInkBlot* h = OpenInk("h", "inkblot_h");
  ASSERT_NE(h, nullptr);
  // The drag runs from (300, 300) to (700, 500) pixels in 8 steps. The horizontal variant locks y
  // to the starting height of 300 pixels.
  Drag(Px(300, 300), Px(700, 500), 8);
  ASSERT_GE(h->points.size(), 3u);
  for (const hom::DrawStrokePoint& p : h->points) EXPECT_FLOAT_EQ(p.position.y, 300.0f / 768.0f);
  // x still follows the mouse, passing 600 pixels.
  EXPECT_GT(h->points.back().position.x, 600.0f / 1024.0f);
  HOMMinigameInkBlot* v = OpenInk("v", "inkblot_v");
  ASSERT_NE(v, nullptr);
  // The vertical variant locks x to the starting 300 pixels instead. Its run is only 200 pixels
  // long, so fewer points are required.
  Drag(Px(300, 300), Px(700, 500), 8);
  ASSERT_GE(v->points.size(), 2u);
  for (const hom::DrawStrokePoint& p : v->points) EXPECT_FLOAT_EQ(p.position.x, 300.0f / 1024.0f);
}

TEST_F(InkBlotTest, JudgementComparesUninkedPositionsWithTheDisplayFactor) {
  Minigames("{ Name = 'plain', Type = 'inkblot', ItemList = 'lone', CustomData = 'ink.png' },"
            "{ Name = 'vols', Type = 'inkblot', ItemList = 'lone', CustomData = 'ink.png',"
            "  Layout = 'halves' }");
  // The handler moves into the app, and the raw pointer lets each case change the display flags.
  auto handler = std::make_unique<testing_support::ScriptedWindowHandler>();
  testing_support::ScriptedWindowHandler* display = handler.get();
  // A local app that overrides only the save file name.
  struct App : GameApp {
    using GameApp::GameApp;
    std::string GetSaveFileName() override { return "draw"; }
  } app(std::move(handler));
  // Of 100 positions, 20 may stay uninked (26.7 with the factor 0.75); the boundary itself is
  // left to float rounding.
  struct Case {
    const char* record;
    bool nativeWide, wideWindow, fullScreen;
    size_t passes, fails;
  } cases[] = {
      {"plain", false, false, false, 19, 21}, {"plain", true, false, false, 19, 21},
      {"plain", true, true, true, 19, 21},    {"plain", false, false, true, 19, 21},
      {"plain", true, false, true, 26, 27},   {"vols", true, false, true, 19, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.record) + (c.nativeWide ? " native" : "") +
                 (c.wideWindow ? " wide" : "") + (c.fullScreen ? " full" : ""));
    display->exclusiveFullscreenAllowed = c.nativeWide;
    display->gameAreaWide = c.wideWindow;
    app.SetFullScreen(c.fullScreen);
    HOMMinigameInkBlot* game = OpenInk(c.record);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->splash, nullptr);  // no pictures in this list: nothing inks the grid
    EXPECT_TRUE(Logged("Could not find a complete FROM and/or TO image to use for inkblot"));
    // The grid holds the uninked positions, so the test sets both counts by hand, with no ink.
    game->initialGridCount = 100;
    game->grid.assign(c.passes, Vec2(0.5f, 0.5f));
    EXPECT_TRUE(game->JudgeStrokes());
    game->grid.assign(c.fails, Vec2(0.5f, 0.5f));
    EXPECT_FALSE(game->JudgeStrokes());
  }
  // These display arguments give a factor of 0.75.
  EXPECT_FLOAT_EQ(hom::InkBlotDisplayFactor(true, false, true, false), 0.75f);
}

TEST_F(InkBlotTest, EnoughInkWinsTheGame) {
  Minigames("{ Name = 'ink', Type = 'inkblot', ItemList = 'ink', CustomData = 'ink.png' }");
  HOMMinigameInkBlot* game = OpenInk("ink");
  ASSERT_NE(game, nullptr);
  ASSERT_NE(game->splash, nullptr);
  const size_t all = game->grid.size();
  // One large blot over the left half of the screen.
  vfx::VFXSplashPrimitive* blot = game->splash->effect->AddPrimitive("sprite");
  ASSERT_TRUE(blot->SetImage("ink.png"));
  blot->Setup(4.0f, 4.0f, 0.01f);
  blot->SetPosition(Vec2(0.0f, 0.25f));
  // After two frames the scale-4 blot has inked part of the grid. More than a fifth stays uninked,
  // which misses the 0.8 ratio.
  Paint(game);
  Paint(game);
  EXPECT_FALSE(game->JudgeStrokes());
  EXPECT_LT(game->grid.size(), all);
  EXPECT_GT(game->grid.size(), all / 5);
  // Growing the blot to scale 12 inks enough positions, and one more frame registers it.
  blot->Setup(12.0f, 12.0f, 0.01f);
  Paint(game);
  EXPECT_TRUE(game->JudgeStrokes());
}

TEST_F(InkBlotTest, BadItemListsAreReported) {
  Lists("{ Name = 'one', Item = 'pic_from', CustomData = 'from' },"
        "{ Name = 'bad', Item = 'pot_red', CustomData = '' },"
        "{ Name = 'bad', Item = 'nowhere', CustomData = 'from' },"
        "{ Name = 'bad', Item = 'pot_red', CustomData = 'from' },"
        "{ Name = 'bad', Item = 'pic_to', CustomData = 'paper' }");
  Minigames("{ Name = 'one', Type = 'inkblot', ItemList = 'one', CustomData = 'ink.png' },"
            "{ Name = 'bad', Type = 'inkblot', ItemList = 'bad', CustomData = 'ink.png' }");
  HOMMinigameInkBlot* one = OpenInk("one");
  ASSERT_NE(one, nullptr);
  // A single picture is reported before anything else.
  EXPECT_TRUE(Logged("Error: Inkblot minigame one requires valid ItemList with at least 2 items"));
  // There is no splash, so no stroke can start.
  EXPECT_FALSE(one->AcceptPoint(Vec2(0.5f, 0.5f)));  // no splash: no stroke can start
  HOMMinigameInkBlot* bad = OpenInk("bad");
  ASSERT_NE(bad, nullptr);
  EXPECT_EQ(bad->splash, nullptr);
  // Each bad entry logs its own line: missing custom data, an item absent from the room, a
  // non-sprite item, and an unknown role. After these comes the missing-pair error.
  for (const char* line : {"Item in list pot_red does not have any CustomData for inkblot!!",
                           "Could not find item nowhere in room!!",
                           "Invalid item specified, expecting item pot_red to be a sprite!!",
                           "Unrecognized CustomData paper, expecting either 'from' or 'to' !!",
                           "Error: Could not find a complete FROM and/or TO image"}) {
    EXPECT_TRUE(Logged(line)) << line;
  }
}

// ---- the colour blot --------------------------------------------------------------------------

TEST_F(InkBlotTest, ColourBlotPicksPaintsFromThePalette) {
  Minigames("{ Name = 'paint', Type = 'colorblot', ItemList = 'paint', CustomData = 'ink.png',"
            "  Layout = 'halves' }");
  auto* game = OpenInk<HOMMinigameColorBlots>("paint", "colorblot");
  ASSERT_NE(game, nullptr);
  // The palette follows the pots in list order. Red takes its "vol[2]" as volume type 2, and blue
  // defaults to 0.
  ASSERT_EQ(game->palette.size(), 2u);
  EXPECT_EQ(game->palette[0]->volumeType, 2);
  EXPECT_EQ(game->palette[1]->volumeType, 0);
  ASSERT_NE(game->splash, nullptr);
  // The "to" picture is hidden while the game runs.
  EXPECT_FALSE(parent_->FindItem("pic_to")->IsVisible());
  EXPECT_FALSE(game->AcceptPoint(Vec2(0.25f, 0.5f)));  // no colour yet
  auto click = [&](const std::string& name) {
    hom::HOMMinigameClick c;
    c.item = parent_->FindItem(name);
    return game->OnClick(c);
  };
  // A picture is no palette entry, so the click is not taken and nothing is selected.
  EXPECT_EQ(click("pic_to"), hom::kClickNotTaken);
  EXPECT_EQ(game->selected, nullptr);
  EXPECT_EQ(click("pot_red"), hom::kClickTaken);
  EXPECT_EQ(game->selected, game->palette[0]);
  // Clicking the colour already chosen is still taken.
  EXPECT_EQ(click("pot_red"), hom::kClickTaken);
  // Red paints the type-2 volume only; blue the type-0 one.
  EXPECT_TRUE(game->AcceptPoint(Vec2(0.25f, 0.5f)));
  EXPECT_FALSE(game->AcceptPoint(Vec2(0.75f, 0.5f)));
  EXPECT_EQ(click("pot_blue"), hom::kClickTaken);
  EXPECT_FALSE(game->AcceptPoint(Vec2(0.25f, 0.5f)));
  EXPECT_TRUE(game->AcceptPoint(Vec2(0.75f, 0.5f)));
  // (0.75, 0.1) lies above the type-0 volume, which starts at y = 0.2.
  EXPECT_FALSE(game->AcceptPoint(Vec2(0.75f, 0.1f)));
  // A stroke crossing into the other colour's half takes points only on its own side.
  Drag(Px(900, 400), Px(100, 400), 10);
  ASSERT_FALSE(game->points.empty());
  for (const hom::DrawStrokePoint& p : game->points) EXPECT_GE(p.position.x, 0.5f);
  // A solved game takes no clicks; a running end delay is skipped.
  game->StartWinSequence(false);
  EXPECT_EQ(click("pot_red"), hom::kClickSwallowed);
  game->solved = true;
  EXPECT_EQ(click("pot_red"), hom::kClickNotTaken);
}

TEST_F(InkBlotTest, ColourBlotWithoutPicturesStillPaintsNothing) {
  Minigames("{ Name = 'lone', Type = 'colorblot', ItemList = 'lone', CustomData = 'ink.png',"
            "  Layout = 'halves' }");
  auto* game = OpenInk<HOMMinigameColorBlots>("lone", "colorblot");
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(Logged("Error: Could not find a complete FROM and/or TO image to use for colorblot"));
  EXPECT_EQ(game->splash, nullptr);
  hom::HOMMinigameClick c;
  c.item = parent_->FindItem("pot_red");
  // Without pictures there is no splash, yet the palette is still built and clicks still select.
  EXPECT_EQ(game->OnClick(c), hom::kClickTaken);
  EXPECT_EQ(game->palette[0]->volumeType, 0);  // no "vol": volumes of type 0
  // The points follow the chosen colour's volume alone, type 0 on the right, even with no splash.
  // The plain ink blot without a splash refuses every point.
  EXPECT_FALSE(game->AcceptPoint(Vec2(0.25f, 0.5f)));
  EXPECT_TRUE(game->AcceptPoint(Vec2(0.75f, 0.5f)));
}

}  // namespace
