/*
 * Checks how TrSprite turns a loaded picture into one draw of six vertices in pixel space, on a
 * 1000 by 500 screen, with a fake graphics layer that records each draw and call. Loading sets the
 * natural size and the localized name. Corners and uv values map onto two triangles, and
 * RenderPerspective gives each vertex an rhw from its edge's height over a depth.
 */
#include "ui/ui_transformed_sprite.h"

#include <gtest/gtest.h>

#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "graphics/graphics_fixture.h"
#include "ui/ui_manager.h"

namespace {

using ui::TrSprite;

class TrSpriteTest : public DrawingGlobalsTest {
 protected:
  void SetUp() override {
    DrawingGlobalsTest::SetUp();
    // At this size a 100 by 50 picture has natural size 0.1 by 0.1. A screen fraction f maps to
    // f*1000-0.5 across and f*500-0.5 down.
    SetScreenMetrics(1000, 500);
    // A zero offset keeps pixel positions in the first two tests plain scaled corners; the
    // perspective test sets its own.
    ScreenOffset = {0, 0};
    gfx_.AddImage("pic.png", 100, 50);
  }
  graphics_test::FakeGraphics gfx_;
};

TEST_F(TrSpriteTest, LoadsFilesReplacesTheLanguageMarkAndRefusesMissingPictures) {
  TrSprite sprite;
  sprite.LoadImage("pic.png");
  ASSERT_TRUE(sprite.HasImage());
  EXPECT_FLOAT_EQ(0.1f, sprite.naturalSize.x);
  EXPECT_FLOAT_EQ(0.1f, sprite.naturalSize.y);

  gfx_.AddImage("ui/English/title.png", 10, 10);
  // The ### mark is replaced by the language folder, English here, and the sprite is marked
  // localized.
  sprite.LoadImage("ui/###/title.png");
  EXPECT_TRUE(sprite.HasImage());
  EXPECT_TRUE(sprite.localized);
  EXPECT_EQ("ui/English/title.png", sprite.name);

  sprite.LoadImage("missing.png");
  EXPECT_FALSE(sprite.HasImage());
  // Even with a rect set, a sprite without a picture draws nothing and Render reports false.
  sprite.SetRect(Vec2(0.1f, 0.1f), Vec2(0.1f, 0.1f));
  EXPECT_FALSE(sprite.Render());
  EXPECT_TRUE(gfx_.draws.empty());

  sprite.LoadImage("");
  EXPECT_TRUE(sprite.name.empty());
}

TEST_F(TrSpriteTest, CornersColoursAndTextureFollowTheSetOrder) {
  TrSprite sprite;
  sprite.LoadImage("pic.png");
  // Min beyond max: the picture comes out mirrored both ways.
  sprite.SetCorners(Vec2(0.3f, 0.4f), Vec2(0.1f, 0.2f));
  sprite.cornerColors[TrSprite::kTopLeft] = 0xFF000001;
  sprite.uv1 = Vec2(0.25f, 0.0f);
  sprite.uv2 = Vec2(0.75f, 1.0f);
  ASSERT_TRUE(sprite.Render());
  ASSERT_EQ(1u, gfx_.draws.size());
  const auto& v = gfx_.draws[0].vertices;
  ASSERT_EQ(6u, v.size());
  EXPECT_EQ(3u, gfx_.draws[0].kind);
  EXPECT_EQ("pic.png", gfx_.draws[0].texture->name);
  // Triangles (bottom-left, top-left, top-right) and (top-right, bottom-right, bottom-left).
  EXPECT_FLOAT_EQ(299.5f, v[1].x);  // top-left corner = (0.3, 0.4)
  // 0.4*500-0.5 = 199.5. Its texture coordinate comes straight from uv1.
  EXPECT_FLOAT_EQ(199.5f, v[1].y);
  EXPECT_EQ(0xFF000001u, v[1].color);
  EXPECT_FLOAT_EQ(0.25f, v[1].u);
  EXPECT_FLOAT_EQ(0.0f, v[1].v);
  EXPECT_FLOAT_EQ(299.5f, v[0].x);  // bottom-left = (0.3, 0.2)
  EXPECT_FLOAT_EQ(99.5f, v[0].y);
  EXPECT_FLOAT_EQ(0.25f, v[0].u);
  EXPECT_FLOAT_EQ(1.0f, v[0].v);
  EXPECT_FLOAT_EQ(99.5f, v[4].x);  // bottom-right = (0.1, 0.2)
  EXPECT_FLOAT_EQ(0.75f, v[4].u);
  // Plain Render gives rhw 0.5 here, unlike the perspective path below.
  EXPECT_FLOAT_EQ(0.5f, v[4].rhw);
  // Vertices 0 and 5 are both bottom-left, and 2 and 3 both top-right, because the two triangles
  // share that diagonal.
  EXPECT_EQ(v[0].x, v[5].x);
  EXPECT_EQ(v[2].y, v[3].y);

  // A disabled sprite returns false and adds no draw, so the count stays at one.
  sprite.enabled = false;
  EXPECT_FALSE(sprite.Render());
  EXPECT_EQ(1u, gfx_.draws.size());
}

TEST_F(TrSpriteTest, PerspectiveGivesEachEdgeItsHeightOverTheDepth) {
  ScreenOffset = {10, 20};
  TrSprite sprite;
  sprite.LoadImage("pic.png");
  sprite.alphaTest = true;
  sprite.corners[TrSprite::kTopLeft] = Vec2(0.1f, 0.1f);
  sprite.corners[TrSprite::kTopRight] = Vec2(0.3f, 0.2f);
  sprite.corners[TrSprite::kBottomRight] = Vec2(0.3f, 0.4f);
  sprite.corners[TrSprite::kBottomLeft] = Vec2(0.1f, 0.4f);
  // The left edge, 0.3 high, gives 0.3/0.5 = 0.6. The right edge runs 0.2 to 0.4 and gives 0.2/0.5
  // = 0.4.
  ASSERT_TRUE(sprite.RenderPerspective(0.5f));
  const auto& v = gfx_.draws.at(0).vertices;
  EXPECT_FLOAT_EQ(0.6f, v[0].rhw);  // left edge: 0.3 high
  EXPECT_FLOAT_EQ(0.6f, v[1].rhw);
  EXPECT_FLOAT_EQ(0.4f, v[2].rhw);  // right edge: 0.2 high
  EXPECT_FLOAT_EQ(0.4f, v[4].rhw);
  EXPECT_FLOAT_EQ(0.6f, v[5].rhw);
  EXPECT_FLOAT_EQ(109.5f, v[1].x);  // the game area's offset is added
  // 0.1*500 + 20 - 0.5 = 69.5, just as x is 0.1*1000 + 10 - 0.5.
  EXPECT_FLOAT_EQ(69.5f, v[1].y);
  // Setting alphaTest leaves a render-state call as the last one recorded.
  EXPECT_EQ("SetRenderState(1, 1)", gfx_.calls.back());
}

}  // namespace
