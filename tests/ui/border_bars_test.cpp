#include <gtest/gtest.h>

#include <string>

#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "platform/luaplus/luaplus.h"
#include "script/script_runtime.h"
#include "ui/sprite_set.h"
#include "ui/ui_screen_border.h"

namespace {

using graphics_test::FakeGraphics;
using ui::UIScreenBorder;

constexpr BorderRect kNone{0, 0, 0, 0};

// A 1024 x 768 game area with 256 x 768 pictures for the side bars.
class BorderBarsTest : public ::testing::Test {
 protected:
  BorderBarsTest() {
    gfx_.SetBackBufferSize(1024, 768);
    gfx_.AddImage("border_left.png", 256, 768);
    gfx_.AddImage("border_right.png", 256, 768);
    gfx_.AddImage("wide.png", 512, 768);
  }

  FakeGraphics gfx_;
};

TEST_F(BorderBarsTest, SideBarsShowTheEndsNextToTheGameArea) {
  UIScreenBorder border("border_left.png", "border_right.png", "", "");
  ASSERT_TRUE(border.GetSprite(UIScreenBorder::kLeft).HasImage());
  EXPECT_FALSE(border.GetSprite(UIScreenBorder::kTop).HasImage());
  // The top bar has no picture: it is skipped and does not fail the set-up.
  ASSERT_TRUE(border.Setup({0, 0, 100, 768}, {1124, 0, 100, 768}, {0, 0, 1224, 20}, kNone));
  EXPECT_TRUE(border.IsPrepared());

  const UIScreenBorder::Window& l = border.GetBar(UIScreenBorder::kLeft).window;
  EXPECT_FLOAT_EQ(156.0f / 256.0f, l.left);  // the right-most 100 pixels
  EXPECT_FLOAT_EQ(1.0f, l.right);
  EXPECT_FLOAT_EQ(0.0f, l.top);
  EXPECT_FLOAT_EQ(1.0f, l.bottom);
  const UIScreenBorder::Window& r = border.GetBar(UIScreenBorder::kRight).window;
  EXPECT_FLOAT_EQ(0.0f, r.left);  // the left-most 100 pixels
  EXPECT_FLOAT_EQ(100.0f / 256.0f, r.right);

  border.Render();
  ASSERT_EQ(2u, gfx_.draws.size());
  const auto& left = gfx_.draws[0];
  ASSERT_EQ(6u, left.vertices.size());
  EXPECT_EQ(static_cast<uint32_t>(GPT_TRIANGLELIST), left.kind);
  EXPECT_EQ("border_left.png", left.texture->name);
  // (x, y, u, v) of the six corners, two triangles.
  const float expect[6][4] = {{0, 0, l.left, 0},     {100, 0, 1, 0}, {100, 768, 1, 1},
                              {0, 0, l.left, 0},     {100, 768, 1, 1}, {0, 768, l.left, 1}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(expect[i][0], left.vertices[i].x) << i;
    EXPECT_FLOAT_EQ(expect[i][1], left.vertices[i].y) << i;
    EXPECT_FLOAT_EQ(expect[i][2], left.vertices[i].u) << i;
    EXPECT_FLOAT_EQ(expect[i][3], left.vertices[i].v) << i;
  }
  EXPECT_EQ("border_right.png", gfx_.draws[1].texture->name);
  EXPECT_FLOAT_EQ(1124.0f, gfx_.draws[1].vertices[0].x);
}

TEST_F(BorderBarsTest, WindowStaysInsideThePicturesOwnRectangle) {
  UIScreenBorder border("wide.png", "wide.png", "", "");
  // The right half of the texture, as a sprite of an atlas would have it: 256 pixels.
  for (int bar : {UIScreenBorder::kLeft, UIScreenBorder::kRight}) {
    ui::UISprite& s = border.GetSprite(bar);
    s.uv1 = Vec2(0.5f, 0.0f);
    s.uv2 = Vec2(1.0f, 1.0f);
  }
  ASSERT_TRUE(border.Setup({0, 0, 64, 768}, {1088, 0, 64, 768}, kNone, kNone));
  EXPECT_FLOAT_EQ(1.0f - 0.5f * 64.0f / 256.0f, border.GetBar(UIScreenBorder::kLeft).window.left);
  EXPECT_FLOAT_EQ(0.5f, border.GetBar(UIScreenBorder::kRight).window.left);
  EXPECT_FLOAT_EQ(0.5f + 0.5f * 64.0f / 256.0f,
                  border.GetBar(UIScreenBorder::kRight).window.right);
}

TEST_F(BorderBarsTest, NoBarsPrepareAndDrawNothing) {
  UIScreenBorder border("border_left.png", "border_right.png", "", "");
  ASSERT_TRUE(border.Setup({0, 0, 100, 768}, {1124, 0, 100, 768}, kNone, kNone));
  // A later mode without bars must not draw the bars of the earlier one.
  ASSERT_TRUE(border.Setup(kNone, kNone, {0, 0, 1024, 0}, kNone));
  border.Render();
  EXPECT_TRUE(gfx_.draws.empty());
}

TEST_F(BorderBarsTest, BarLargerThanItsPictureLeavesTheDevicesBars) {
  UIScreenBorder border("border_left.png", "border_right.png", "", "");
  gfx_.SetScreenBorder(&border);

  ScreenOffset = {100, 0};
  gfx_.DrawScreenBorder();
  ASSERT_EQ(2u, gfx_.draws.size());
  EXPECT_EQ("border_left.png", gfx_.draws[0].texture->name);

  // 300 pixels of bar from a 256-pixel picture: the device draws its own plain bars.
  gfx_.draws.clear();
  ScreenOffset = {300, 0};
  gfx_.DrawScreenBorder();
  EXPECT_FALSE(border.IsPrepared());
  ASSERT_EQ(1u, gfx_.draws.size());
  EXPECT_EQ(nullptr, gfx_.draws[0].texture);
  EXPECT_EQ(12u, gfx_.draws[0].vertices.size());
  gfx_.draws.clear();
  border.Render();
  EXPECT_TRUE(gfx_.draws.empty());

  // A bar taller than its picture fails as well; a bar without a picture is left out and
  // the others are drawn.
  UIScreenBorder missing("nothing.png", "border_right.png", "", "");
  EXPECT_FALSE(missing.GetSprite(UIScreenBorder::kLeft).HasImage());
  EXPECT_FALSE(missing.Setup(kNone, {1124, 0, 100, 800}, kNone, kNone));
  ASSERT_TRUE(missing.Setup({0, 0, 100, 768}, {1124, 0, 100, 768}, kNone, kNone));
  missing.Render();
  ASSERT_EQ(1u, gfx_.draws.size());
  EXPECT_EQ("border_right.png", gfx_.draws[0].texture->name);
  gfx_.SetScreenBorder(nullptr);
}

TEST_F(BorderBarsTest, TickAnimatesOnlyTheBarsWithAnAnimatedPicture) {
  // Two frames of 128 pixels side by side, ten frames a second.
  LuaPlus::LuaState* state = script::CreateState(false);
  const std::string table =
      "Sprites = {{ Name = 'border_anim', ImageFile = 'border_left.png', SpriteC = 2, "
      "ClipX = 128, ClipY = 768, FrameTime = 10 }}";
  ASSERT_EQ(0, state->DoBuffer(table.data(), table.size(), "sprites"));
  ui::SpriteSet::Instance().ReadState(state, "sprites", false);
  LuaPlus::LuaState::Destroy(state);

  UIScreenBorder border("border_anim", "border_right.png", "", "");
  ASSERT_TRUE(border.GetSprite(UIScreenBorder::kLeft).HasImage());
  EXPECT_EQ(0, border.GetSprite(UIScreenBorder::kLeft).GetFrame());
  border.Tick(0.15f);
  EXPECT_EQ(1, border.GetSprite(UIScreenBorder::kLeft).GetFrame());
  EXPECT_EQ(0, border.GetSprite(UIScreenBorder::kRight).GetFrame());
  border.Tick(0.1f);
  EXPECT_EQ(0, border.GetSprite(UIScreenBorder::kLeft).GetFrame());  // round again
  ui::SpriteSet::Instance().Clear();
}

}  // namespace
