#include "ui/ui_sprite.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "support/temp_dir.h"
#include "ui/sprite_set.h"

namespace {

using graphics_test::FakeGraphics;
using testing_support::DebugCapture;
using ui::SpriteSet;
using ui::UISprite;

class UISpriteTest : public ::testing::Test {
 protected:
  UISpriteTest() {
    SetScreenMetrics(1000, 500);
    gfx_.AddImage("button.png", 100, 50);
    gfx_.AddImage("gfx/anim.png", 80, 10);
    // One solid pixel at (30, 20).
    gfx_.AddImage("dot.png", 100, 50, [](int x, int y) { return x == 30 && y == 20; });
  }

  ui::SpriteInstance* AddEntry(const std::string& name, const std::string& file, int frames,
                               int fps, bool force = false) {
    return SpriteSet::Instance().CreateInstance(name, file, frames, fps, false, false, 0, 0,
                                                force, -1, false);
  }

  FakeGraphics gfx_;
  DebugCapture log_;
};

TEST_F(UISpriteTest, LoadResolvesSetNamesThenFileNames) {
  UISprite s;
  s.Load("button.png");
  ASSERT_TRUE(s.HasImage());
  EXPECT_TRUE(s.ownsImage);
  EXPECT_EQ(nullptr, s.spriteEntry);
  EXPECT_EQ("button.png", s.name);

  // Not a set name, not a file name: quietly empty.
  s.Load("button");
  EXPECT_FALSE(s.HasImage());
  EXPECT_EQ("", log_.text());

  s.Load("button.png");
  s.Load("missing.png");
  EXPECT_FALSE(s.HasImage());
  EXPECT_EQ("button.png", s.name);  // the name stays
  EXPECT_NE(std::string::npos,
            log_.text().find("Unable to load image missing.png into the UI sprite"));
  EXPECT_FALSE(s.Render());
  EXPECT_FALSE(s.RenderRotated());
  EXPECT_FALSE(s.HitTestPixel(Vec2(0.0f, 0.0f), false, 0.0f));

  // A set entry wins over a file of that name.
  ui::SpriteInstance* entry = AddEntry("button.png", "gfx/anim.png", 8, 10);
  ASSERT_NE(nullptr, entry);
  s.Load("BUTTON.PNG");
  EXPECT_EQ(entry, s.spriteEntry);
  EXPECT_FALSE(s.ownsImage);
  EXPECT_EQ(entry->image.get(), s.image);

  s.Load("");
  EXPECT_FALSE(s.HasImage());
  EXPECT_EQ("", s.name);
  EXPECT_FALSE(s.SetImage("", Vec2(0, 0), Vec2(1, 1), false));
}

TEST_F(UISpriteTest, FramesAnimateAndFreeze) {
  ASSERT_NE(nullptr, AddEntry("Anim", "gfx/anim.png", 8, 10));
  UISprite s;
  ASSERT_TRUE(s.SetImage("anim", Vec2(0, 0), Vec2(1, 1), false));
  Vec2 size;
  s.GetSize(size, 2.0f);  // one 10 x 10 frame at scale 2
  EXPECT_NEAR(0.02f, size.x, 1e-6f);
  EXPECT_NEAR(0.04f, size.y, 1e-6f);
  EXPECT_NEAR(0.125f, s.uv2.x, 1e-6f);  // the first frame's rectangle

  s.animationTime = 0.95f;
  EXPECT_EQ(1, s.GetFrame());  // frame 9 of 8
  s.animationTime = 0.15f;
  EXPECT_TRUE(s.Animate(0.0f));
  EXPECT_NEAR(0.125f, s.uv1.x, 1e-6f);
  EXPECT_NEAR(0.25f, s.uv2.x, 1e-6f);

  s.frozen = true;
  for (int i = 0; i < 5; ++i) s.Animate(0.1f);
  EXPECT_EQ(1, s.GetFrame());

  s.frozen = false;
  s.looping = false;
  s.animationTime = 0.7f;
  s.cycles = 0;
  EXPECT_FALSE(s.Animate(0.2f));  // ends the cycle and holds it
  EXPECT_NEAR(0.8f, s.GetAnimTime(), 1e-6f);
  EXPECT_EQ(1, s.cycles);
  EXPECT_TRUE(s.Animate(0.2f));
  EXPECT_NEAR(0.8f, s.GetAnimTime(), 1e-6f);

  UISprite plain;
  plain.Load("button.png");
  EXPECT_FALSE(plain.Animate(0.1f));
  EXPECT_EQ(0, plain.GetFrame());
}

TEST_F(UISpriteTest, MirrorAdditiveAndRotatedDrawing) {
  UISprite s;
  ASSERT_TRUE(s.SetImage("button.png", Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), true));
  EXPECT_NEAR(0.1f, s.size.x, 1e-6f);
  EXPECT_NEAR(0.1f, s.size.y, 1e-6f);
  s.mirror = true;
  ASSERT_TRUE(s.Render());
  ASSERT_EQ(1u, gfx_.draws.size());
  const auto& v = gfx_.draws[0].vertices;
  ASSERT_EQ(6u, v.size());
  EXPECT_EQ(1.0f, v[1].u);  // top-left shows the right edge
  EXPECT_EQ(0.0f, v[3].u);
  EXPECT_EQ(s.image, gfx_.draws[0].texture);
  // Additive on, then back to normal blending.
  EXPECT_EQ("SetRenderState(7, 3)", gfx_.calls[2]);
  EXPECT_EQ("SetRenderState(7, 8)", gfx_.calls.back());

  s.rotation = 90.0f;
  s.position = Vec2(0.5f, 0.5f);
  ASSERT_TRUE(s.RenderRotated());
  const auto& r = gfx_.draws[1].vertices;
  EXPECT_EQ(0.0f, r[0].u);  // no mirror swap when rotated
  // Turned a quarter: the 100-pixel-wide quad is 100 pixels tall on screen.
  float minY = 1e9f;
  float maxY = -1e9f;
  for (const ScreenVertex& p : r) {
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  EXPECT_NEAR(100.0f, maxY - minY, 0.1f);
}

TEST_F(UISpriteTest, ClippedDrawingCutsQuadAndTexture) {
  UISprite s;
  s.SetImage("button.png", Vec2(0, 0), Vec2(1, 1), false);
  s.position = Vec2(0.1f, 0.1f);  // 0.1 x 0.1
  EXPECT_FALSE(s.RenderClipped(Vec2(0.3f, 0.0f), Vec2(1.0f, 1.0f)));  // fully left
  EXPECT_TRUE(gfx_.draws.empty());

  PixelSnap = true;
  ASSERT_TRUE(s.RenderClipped(Vec2(0.15f, 0.0f), Vec2(1.0f, 1.0f)));  // right half visible
  EXPECT_TRUE(PixelSnap);  // restored
  const auto& v = gfx_.draws[0].vertices;
  EXPECT_NEAR(0.5f, v[1].u, 1e-5f);
  EXPECT_NEAR(1.0f, v[3].u, 1e-5f);
  EXPECT_NEAR(150.0f - 0.5f, v[1].x, 1e-3f);
  EXPECT_NEAR(200.0f - 0.5f, v[3].x, 1e-3f);

  s.mirror = true;
  ASSERT_TRUE(s.RenderClipped(Vec2(0.0f, 0.0f), Vec2(0.15f, 0.15f)));  // left, top halves
  const auto& m = gfx_.draws[1].vertices;
  EXPECT_NEAR(0.5f, m[1].u, 1e-5f);  // mirrored after the cut
  EXPECT_NEAR(0.0f, m[3].u, 1e-5f);
  EXPECT_NEAR(0.5f, m[0].v, 1e-5f);
}

TEST_F(UISpriteTest, HitTestsWithMaskAndTolerance) {
  UISprite s;
  s.SetImage("dot.png", Vec2(0, 0), Vec2(1, 1), false);
  ASSERT_TRUE(s.BuildHitMask());
  s.position = Vec2(0.2f, 0.2f);  // 0.1 x 0.1 on screen, a mask pixel is 0.001 x 0.002
  // Rectangle edges are inside.
  EXPECT_TRUE(s.HitTest(Vec2(0.3f, 0.3f), false));
  EXPECT_FALSE(s.HitTest(Vec2(0.30001f, 0.3f), false));

  const Vec2 dot(0.2f + 0.0305f, 0.2f + 0.041f);
  EXPECT_TRUE(s.HitTestPixel(dot, false, 0.0f));
  const Vec2 off(dot.x + 0.002f, dot.y);  // two pixels right
  EXPECT_FALSE(s.HitTestPixel(off, false, 0.0f));
  // Tolerance 0.1 on a 100 x 50 mask: 10 pixels across, 5 down either way.
  EXPECT_TRUE(s.HitTestPixel(Vec2(dot.x + 0.010f, dot.y + 0.010f), false, 0.1f));
  EXPECT_FALSE(s.HitTestPixel(Vec2(dot.x + 0.011f, dot.y), false, 0.1f));
  EXPECT_FALSE(s.HitTestPixel(Vec2(dot.x, dot.y + 0.012f), false, 0.1f));

  // Rotated: the position is the centre; a quarter turn counter-clockwise carries the
  // pixel at (-19.5, -4.5) pixels from the centre to (-4.5, +19.5) on screen.
  s.position = Vec2(0.5f, 0.5f);
  s.rotation = 90.0f;
  const Vec2 turned(0.5f - 0.0045f, 0.5f + 0.039f);
  EXPECT_TRUE(s.HitTestPixel(turned, true, 0.0f));
  EXPECT_FALSE(s.HitTestPixel(Vec2(0.5f + 0.0045f, 0.5f - 0.039f), true, 0.0f));
  EXPECT_FALSE(s.HitTestPixel(Vec2(0.5f - 0.0195f, 0.5f - 0.009f), true, 0.0f));  // unturned
  EXPECT_FALSE(s.HitTestPixel(Vec2(0.9f, 0.9f), true, 1.0f));  // outside the circle

  s.FreeHitMask();
  EXPECT_FALSE(s.HitTestPixel(turned, true, 1.0f));
}

TEST_F(UISpriteTest, LazyForcedAndUnloadedPictures) {
  SpriteSet& set = SpriteSet::Instance();
  set.SetLazyLoading(true);
  ui::SpriteInstance* lazy = AddEntry("Lazy", "button.png", 1, 10);
  ui::SpriteInstance* forced = AddEntry("Forced", "gfx/anim.png", 1, 10, true);
  ASSERT_NE(nullptr, lazy);
  ASSERT_NE(nullptr, forced);
  EXPECT_FALSE(lazy->IsLoaded());
  EXPECT_TRUE(forced->IsLoaded());

  UISprite s;
  s.Load("lazy");
  EXPECT_TRUE(lazy->IsLoaded());
  s.size = Vec2(0.1f, 0.1f);
  s.UnloadResource();
  EXPECT_FALSE(lazy->IsLoaded());
  EXPECT_TRUE(s.HasImage());
  // The next draw loads the picture again and draws from it.
  ASSERT_TRUE(s.Render());
  EXPECT_TRUE(lazy->IsLoaded());
  EXPECT_EQ(lazy->image.get(), gfx_.draws.back().texture);

  UISprite f;
  f.Load("forced");
  f.UnloadResource();
  EXPECT_TRUE(forced->IsLoaded());

  // A missing lazy picture: the entry is there, the sprite draws nothing.
  ASSERT_NE(nullptr, AddEntry("Gone", "none.png", 1, 10));
  UISprite g;
  g.Load("gone");
  EXPECT_TRUE(g.HasImage());
  EXPECT_FALSE(g.Render());
}

TEST_F(UISpriteTest, RenderAroundPointCarriesTheCentre) {
  UISprite s;
  s.SetImage("button.png", Vec2(0, 0), Vec2(1, 1), false);  // 0.1 x 0.1
  s.position = Vec2(0.55f, 0.45f);                           // centre (0.6, 0.5)
  s.rotation = 90.0f;
  s.RenderAroundPoint(Vec2(0.5f, 0.5f), false, false, 0.0f);
  // 100 pixels right of the pivot turns to 100 pixels above it (0.2 of the height).
  const auto& v = gfx_.draws.back().vertices;
  EXPECT_NEAR(500.0f - 50.0f - 0.5f, v[1].x, 0.2f);
  EXPECT_NEAR(150.0f - 25.0f - 0.5f, v[1].y, 0.2f);
  EXPECT_NEAR(0.55f, s.position.x, 1e-6f);  // restored
  EXPECT_EQ(90.0f, s.rotation);
}

}  // namespace
