#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "graphics/fake_graphics.h"
#include "ui/ui_draw_queue.h"
#include "ui/ui_sprite.h"

namespace {

using graphics_test::FakeDrawCall;
using graphics_test::FakeGraphics;
using ui::UIDrawQueue;
using ui::UISprite;

struct Box {
  float x0, y0, x1, y1, u0, u1;
};

// Pixel and u bounds of the quad starting at vertex first.
Box QuadBox(const FakeDrawCall& d, size_t first = 0) {
  Box b{1e9f, 1e9f, -1e9f, -1e9f, 1e9f, -1e9f};
  for (size_t i = first; i < first + 6 && i < d.vertices.size(); ++i) {
    const ScreenVertex& v = d.vertices[i];
    b.x0 = std::min(b.x0, v.x);
    b.y0 = std::min(b.y0, v.y);
    b.x1 = std::max(b.x1, v.x);
    b.y1 = std::max(b.y1, v.y);
    b.u0 = std::min(b.u0, v.u);
    b.u1 = std::max(b.u1, v.u);
  }
  return b;
}

// A 1000 x 1000 game area; "a.png" and "b.png" are two textures.
class SpriteQueueTest : public ::testing::Test {
 protected:
  SpriteQueueTest() {
    SetScreenMetrics(1000, 1000);
    gfx_.AddImage("a.png", 100, 100);
    gfx_.AddImage("b.png", 100, 100);
    Make(a1_, "a.png", {0.1f, 0.1f});
    Make(a2_, "a.png", {0.3f, 0.1f});  // its own image object of the same texture
    Make(b_, "b.png", {0.5f, 0.1f});
  }

  static void Make(UISprite& s, const std::string& file, const Vec2& pos) {
    s.SetImage(file, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
    s.SetRect(pos, Vec2(0.1f, 0.1f), 0.0f, 0xFFFFFFFFu);
  }

  // (texture, vertex count) of each draw.
  std::vector<std::pair<std::string, size_t>> Draws() const {
    std::vector<std::pair<std::string, size_t>> out;
    for (const FakeDrawCall& d : gfx_.draws) {
      out.emplace_back(d.texture ? d.texture->name : "", d.vertices.size());
    }
    return out;
  }

  FakeGraphics gfx_;
  UISprite a1_, a2_, b_, empty_;
  UIDrawQueue queue_;
};

using DrawList = std::vector<std::pair<std::string, size_t>>;

TEST_F(SpriteQueueTest, ThousandthEntryIsTheLastAndOneTextureIsOneDraw) {
  for (int i = 0; i < 1000; ++i) queue_.PushAt(i % 2 ? &a1_ : &a2_, Vec2(0.001f * i, 0.0f));
  queue_.PushAt(&b_, Vec2(0.0f, 0.0f));
  queue_.Push(&b_, 0.0f);
  queue_.PushSprite(&b_, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
  queue_.PushAt(nullptr, Vec2(0.0f, 0.0f));
  EXPECT_EQ(1000u, queue_.GetCount());

  queue_.Render(Vec2(0.0f, 0.0f), 1.0f, false);
  EXPECT_EQ((DrawList{{"a.png", 6000}}), Draws());
  EXPECT_EQ(0u, queue_.GetCount());
  // The last queued quad is the 1000th: x = 0.999 of the screen.
  EXPECT_NEAR(999.0f, QuadBox(gfx_.draws[0], 5994).x0, 1.0f);

  // Emptied: the next frame queues again, a null sprite never.
  queue_.PushSprite(nullptr, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f));
  EXPECT_EQ(0u, queue_.GetCount());
  queue_.PushAt(&b_, Vec2(0.0f, 0.0f));
  EXPECT_EQ(1u, queue_.GetCount());
}

TEST_F(SpriteQueueTest, BatchesFollowTextureChanges) {
  struct Case {
    const char* name;
    bool sort;
    DrawList expected;
  } cases[] = {
      {"push order", false, {{"a.png", 12}, {"b.png", 6}, {"a.png", 12}}},
      {"sorted", true, {}},  // filled below: the order of the two textures is the keys'
  };
  for (Case& c : cases) {
    gfx_.draws.clear();
    queue_.PushAt(&a1_, a1_.position);
    queue_.PushAt(&empty_, Vec2(0.0f, 0.0f));  // no picture: does not split the batch
    queue_.PushAt(&a2_, a2_.position);
    queue_.PushAt(&b_, b_.position);
    queue_.PushAt(&a1_, a1_.position);
    queue_.PushAt(&a2_, a2_.position);
    queue_.Render(Vec2(0.0f, 0.0f), 1.0f, c.sort);
    DrawList got = Draws();
    if (c.sort) {
      std::sort(got.begin(), got.end());
      c.expected = {{"a.png", 24}, {"b.png", 6}};
    }
    EXPECT_EQ(c.expected, got) << c.name;
  }
}

TEST_F(SpriteQueueTest, PlacesScaledRotatedAndClippedEntries) {
  // Axis-aligned: top-left at (position - origin) * scale, size times scale.
  queue_.PushAt(&a1_, Vec2(0.3f, 0.3f));
  // Rotated: centred on the scaled position.
  queue_.Push(&a2_, 90.0f);
  EXPECT_FLOAT_EQ(90.0f, a2_.rotation);
  // Clipped: the left half is cut off, with the left half of the texture; not scaled.
  b_.SetRect(Vec2(0.1f, 0.1f), Vec2(0.2f, 0.2f), 0.0f, 0xFFFFFFFFu);
  queue_.PushSprite(&b_, Vec2(0.1f, 0.0f), Vec2(1.0f, 1.0f));
  // Wholly outside its clip rectangle: nothing is written for it.
  queue_.PushSprite(&a1_, Vec2(0.5f, 0.5f), Vec2(1.0f, 1.0f));
  queue_.Render(Vec2(0.1f, 0.1f), 2.0f, false);

  ASSERT_EQ((DrawList{{"a.png", 12}, {"b.png", 6}}), Draws());
  const Box plain = QuadBox(gfx_.draws[0], 0);
  EXPECT_NEAR(400.0f, plain.x0, 1.0f);
  EXPECT_NEAR(600.0f, plain.x1, 1.0f);
  const Box turned = QuadBox(gfx_.draws[0], 6);  // centre ((0.3, 0.1) - 0.1) * 2
  EXPECT_NEAR(300.0f, turned.x0, 1.0f);
  EXPECT_NEAR(500.0f, turned.x1, 1.0f);
  EXPECT_NEAR(-100.0f, turned.y0, 1.0f);
  EXPECT_NEAR(100.0f, turned.y1, 1.0f);
  const Box clipped = QuadBox(gfx_.draws[1], 0);  // 0 .. 0.2 unscaled, cut at 0.1
  EXPECT_NEAR(100.0f, clipped.x0, 1.0f);
  EXPECT_NEAR(200.0f, clipped.x1, 1.0f);
  EXPECT_NEAR(0.0f, clipped.y0, 1.0f);
  EXPECT_NEAR(200.0f, clipped.y1, 1.0f);
  EXPECT_FLOAT_EQ(0.5f, clipped.u0);
  EXPECT_FLOAT_EQ(1.0f, clipped.u1);
  // The queue leaves the sprites where their owners put them.
  EXPECT_FLOAT_EQ(0.1f, b_.position.x);
}

}  // namespace
