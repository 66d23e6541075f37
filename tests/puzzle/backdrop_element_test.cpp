// The drifting backdrop: wrap-around, element order, the background's texture rectangle,
// hit tests, and its own file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "puzzle/backdrop.h"
#include "script/script_fixture.h"

namespace {

// The screen is set to 1024 x 768, so bird.png's 205 x 77 pixels come to about 0.2 x 0.1 in screen
// units. huge.png is twice the screen on each side, and small.png is smaller than it.
class BackdropTest : public script_test::ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    SetScreenMetrics(1024, 768);
    gfx_.AddImage("bird.png", 205, 77);  // 0.2 x 0.1 of the screen
    gfx_.AddImage("huge.png", 2048, 1536);
    gfx_.AddImage("small.png", 800, 600);
  }

  graphics_test::FakeGraphics gfx_;
};

// Each element moves by its direction times the tick's seconds. right goes 0.95 → 1.05, past the
// right edge, and the test expects it at -w. left goes -0.15 → -0.25, where its right edge -0.25 +
// 0.2 lies below 0, and the test expects it at 1.0. down goes 0.99 → 1.19 and is expected at -h.
TEST_F(BackdropTest, ElementsWrapRoundTheScreenEdges) {
  TransientBackdrop backdrop;
  TransientElement* right =
      backdrop.CreateElement("bird.png", Vec2(0.95f, 0.5f), Vec2(0.1f, 0.0f), 0);
  TransientElement* left =
      backdrop.CreateElement("bird.png", Vec2(-0.15f, 0.5f), Vec2(-0.1f, 0.0f), 0);
  TransientElement* down =
      backdrop.CreateElement("bird.png", Vec2(0.5f, 0.99f), Vec2(0.0f, 0.2f), 0);
  const float w = right->sprite.size.x;
  const float h = right->sprite.size.y;
  ASSERT_NEAR(w, 0.2f, 1e-3f);
  backdrop.Tick(1.0f, true);
  EXPECT_FLOAT_EQ(right->position.x, -w);
  EXPECT_FLOAT_EQ(left->position.x, 1.0f);  // its right edge passed 0
  EXPECT_FLOAT_EQ(down->position.y, -h);
  // Without drift nothing moves.
  backdrop.Tick(1.0f, false);
  EXPECT_FLOAT_EQ(right->position.x, -w);
  // Where it is drawn follows where it is.
  EXPECT_FLOAT_EQ(right->sprite.position.x, -w);
  // The creation position is kept apart from the moving one. Saving writes it, as the save test
  // checks.
  EXPECT_FLOAT_EQ(right->startPosition.x, 0.95f);
}

TEST_F(BackdropTest, EqualLayersKeepTheOrderOfAddition) {
  TransientBackdrop backdrop;
  TransientElement* a = backdrop.CreateElement("bird.png", Vec2(0.0f, 0.0f), Vec2(), 2);
  TransientElement* b = backdrop.CreateElement("bird.png", Vec2(0.1f, 0.0f), Vec2(), 2);
  TransientElement* c = backdrop.CreateElement("bird.png", Vec2(0.0f, 0.0f), Vec2(), 1);
  // Elements are ordered by ascending layer. c (layer 1) comes first, and a and b (layer 2) keep
  // the order they were added in.
  EXPECT_EQ(backdrop.GetElements(), (std::vector<TransientElement*>{c, a, b}));
  // Hit tests take the last element first and skip hidden ones.
  EXPECT_EQ(backdrop.FindElementAt(Vec2(0.15f, 0.05f)), b);
  b->visible = false;
  EXPECT_EQ(backdrop.FindElementAt(Vec2(0.15f, 0.05f)), a);
  EXPECT_EQ(backdrop.FindElementAt(Vec2(0.9f, 0.9f)), nullptr);
  backdrop.RemoveElement(a, true);
  EXPECT_EQ(backdrop.GetElements(), (std::vector<TransientElement*>{c, b}));
  EXPECT_FALSE(backdrop.IsEmpty());
  // A holder built with false has no backdrop. The test expects its lookups to give null and its
  // removal to do nothing.
  TransientBackdropHolder holder(false);
  EXPECT_EQ(holder.FindElementAt(Vec2(0.0f, 0.0f)), nullptr);
  holder.RemoveElement(b, true);  // nothing without a backdrop
}

TEST_F(BackdropTest, LargeBackgroundsShowOneTexelPerPixel) {
  struct Case {
    const char* image;
    float u;
    float v;
  };
  // huge.png is 2048 x 1536 on a 1024 x 768 screen, so only half of it on each axis (uv 0.5) is
  // shown, one texel per pixel. small.png is stretched over the full uv range. Both cover the
  // whole screen.
  for (const Case& c : {Case{"huge.png", 0.5f, 0.5f}, Case{"small.png", 1.0f, 1.0f}}) {
    TransientBackdrop backdrop;
    backdrop.SetBackground(c.image);
    ui::UISprite& bg = backdrop.GetBackground();
    EXPECT_FLOAT_EQ(bg.uv2.x, c.u) << c.image;
    EXPECT_FLOAT_EQ(bg.uv2.y, c.v) << c.image;
    EXPECT_FLOAT_EQ(bg.size.x, 1.0f);
    EXPECT_FLOAT_EQ(bg.size.y, 1.0f);
  }
}

TEST_F(BackdropTest, RenderingElementsLeavesPixelSnappingAsItWas) {
  TransientBackdrop backdrop;
  backdrop.SetBackground("small.png");
  backdrop.CreateElement("bird.png", Vec2(0.1f, 0.1f), Vec2(), 0);
  // nothing.png was never added to the fake graphics. The two expected draws are the background
  // and the bird.
  backdrop.CreateElement("nothing.png", Vec2(0.1f, 0.1f), Vec2(), 0);  // draws nothing
  PixelSnap = true;
  backdrop.RenderBackground();
  backdrop.RenderElements();
  EXPECT_TRUE(PixelSnap);
  EXPECT_EQ(gfx_.draws.size(), 2u);
}

TEST_F(BackdropTest, SavingWritesStartPositionsAndLoadingReadsThemBack) {
  TransientBackdrop backdrop;
  backdrop.SetBackground("huge.png");
  backdrop.CreateElement("bird.png", Vec2(0.25f, 0.5f), Vec2(0.5f, 0.0f), 3);
  // The tick moves the element to 0.5, yet the loaded copy has 0.25. The file holds the start
  // position, not the current one.
  backdrop.Tick(0.5f, true);
  ASSERT_TRUE(backdrop.Save("backdrop.lua"));
  EXPECT_EQ(backdrop.GetFileName(), "backdrop.lua");

  TransientBackdrop copy;
  ASSERT_TRUE(copy.Load("backdrop.lua", true));
  ASSERT_EQ(copy.GetElements().size(), 1u);
  const TransientElement* e = copy.GetElements()[0];
  EXPECT_FLOAT_EQ(e->position.x, 0.25f);
  EXPECT_FLOAT_EQ(e->direction.x, 0.5f);
  EXPECT_EQ(e->layer, 3);
  EXPECT_EQ(e->owner, &copy);
  EXPECT_EQ(copy.GetBackground().name, "huge.png");
  // An empty backdrop writes neither table.
  TransientBackdrop empty;
  ASSERT_TRUE(empty.Save("empty.lua"));
  EXPECT_EQ(Read("empty.lua"), "");
}

TEST_F(BackdropTest, LoadReportsWhetherTheElementTableWasThere) {
  Write("bg_only.lua", "Transient_Background = { Image = 'small.png' }\n");
  TransientBackdrop backdrop;
  EXPECT_FALSE(backdrop.Load("bg_only.lua", true));
  EXPECT_TRUE(backdrop.GetBackground().HasImage());
  // The first entry has an empty image and the second has none, and the test expects both to be
  // skipped, leaving one element. Loading with false keeps the background from the earlier load.
  Write("skip.lua", "Transient = { { Image = '' }, { Pos = { 1, 1 } }, { Image = 'bird.png' } }\n");
  EXPECT_TRUE(backdrop.Load("skip.lua", false));
  EXPECT_EQ(backdrop.GetElements().size(), 1u);
  EXPECT_TRUE(backdrop.GetBackground().HasImage());  // kept without the clear flag
  // A missing file logs one error and returns false. Because the clear flag is true, the backdrop
  // is left empty with no background.
  EXPECT_FALSE(backdrop.Load("missing.lua", true));
  EXPECT_EQ(Count(MSG_ERROR, "Unable to load transient backdrop from file missing.lua!"), 1);
  EXPECT_TRUE(backdrop.IsEmpty());
  EXPECT_FALSE(backdrop.GetBackground().HasImage());
}

}  // namespace
