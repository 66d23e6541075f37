// Point sets over sprites, items, rectangles and drawn shapes in their five modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/screen_metrics.h"
#include "graphics/image.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_sprite_point_set.h"
#include "hom/room/item_fixture.h"
#include "ui/ui_sprite.h"

namespace {

using hom::SpritePointSet;

constexpr float kPx = 1.0f / 1024.0f;  // one pixel across
constexpr float kPy = 1.0f / 768.0f;   // one pixel down

// A filled disk of a radius in pixels; samples are counted.
class DiskSource : public SpritePointSet::PixelSource {
 public:
  DiskSource(Vec2 position, float sizePixels) : position_(position), sizePixels_(sizePixels) {}
  bool IsSolid(const Vec2& p) override {
    ++samples;
    const float dx = (p.x - position_.x) * 1024.0f - sizePixels_ * 0.5f;
    const float dy = (p.y - position_.y) * 768.0f - sizePixels_ * 0.5f;
    return dx * dx + dy * dy <= Radius() * Radius();
  }
  Vec2 GetPosition() const override { return position_; }
  Vec2 GetSize() const override { return Vec2(sizePixels_ * kPx, sizePixels_ * kPy); }
  float Radius() const { return sizePixels_ * 0.4f; }
  // Distance of a point of the set from the disk's centre, in pixels.
  float DistanceOf(const Vec2& relative) const {
    const float dx = relative.x * 1024.0f - sizePixels_ * 0.5f;
    const float dy = relative.y * 768.0f - sizePixels_ * 0.5f;
    return std::sqrt(dx * dx + dy * dy);
  }

  int samples = 0;

 private:
  Vec2 position_;
  float sizePixels_;
};

class PointSetTest : public ::testing::Test {
 protected:
  PointSetTest() { SetScreenMetrics(1024, 768); }
};

TEST_F(PointSetTest, ModeNames) {
  struct Case {
    std::string name;
    int32_t mode;
  };
  const Case cases[] = {{"line", 0},    {"EDGE", 1},   {"radial", 2}, {"RADIAL_REV", 3},
                        {"Outline", 4}, {"circle", 0}, {"", 0},       {"radial ", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SpritePointSet::ModeFromName(c.name), c.mode);
  }
  EXPECT_STREQ(SpritePointSet::ModeName(3), "radial_rev");
  EXPECT_STREQ(SpritePointSet::ModeName(4), "outline");
  EXPECT_STREQ(SpritePointSet::ModeName(7), "line");
  EXPECT_STREQ(SpritePointSet::ModeName(-1), "line");
}

TEST_F(PointSetTest, EmptySetGivesOrigin) {
  SpritePointSet set;
  EXPECT_EQ(set.RandomPoint().x, 0.0f);
  EXPECT_EQ(set.RandomPoint().y, 0.0f);
  set.BuildFromRect(Vec2(0.1f, 0.1f), Vec2(0.05f, 0.05f), 4.0f, 0.0f, true, 0);
  ASSERT_FALSE(set.Empty());
  for (int i = 0; i < 20; ++i) {
    const Vec2 p = set.RandomPoint();
    EXPECT_NE(std::find_if(set.GetPoints().begin(), set.GetPoints().end(),
                           [&](const Vec2& q) { return q.x == p.x && q.y == p.y; }),
              set.GetPoints().end());
  }
}

// Granularity decides both the angle step and the march step; 0 and below count as 1
// (the angle loop would never end otherwise).
TEST_F(PointSetTest, RadialPointCounts) {
  struct Case {
    float granularity;
    size_t points;
  };
  const Case cases[] = {{30.0f, 12}, {45.0f, 8},   {29.5f, 12},  {0.5f, 360},
                        {0.0f, 360}, {-3.0f, 360}, {1e-9f, 360}, {400.0f, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.granularity);
    for (int32_t mode : {2, 3}) {
      ui::UISprite sprite;
      SpritePointSet set;
      set.BuildFromImage(sprite, c.granularity, 0.0f, false, mode);
      // An empty sprite still has a rectangle of its own (0 by 0 at the origin).
      EXPECT_EQ(set.Size(), c.points);
    }
  }
}

// The ray from the centre of a disk leaves it at its rim; the offset pushes it out along
// the ray, measured across the screen.
TEST_F(PointSetTest, RadialFindsTheRimAndPushesOut) {
  DiskSource disk(Vec2(0.2f, 0.2f), 100.0f);
  for (bool interpolate : {false, true}) {
    SCOPED_TRACE(interpolate);
    SpritePointSet set;
    set.Build(disk, 2.0f, 0.0f, interpolate, SpritePointSet::kModeRadial);
    ASSERT_EQ(set.Size(), 180u);
    for (const Vec2& p : set.GetPoints()) EXPECT_NEAR(disk.DistanceOf(p), disk.Radius(), 3.0f);
  }
  SpritePointSet plain;
  plain.Build(disk, 2.0f, 0.0f, true, SpritePointSet::kModeRadial);
  SpritePointSet pushed;
  pushed.Build(disk, 2.0f, 10.0f, true, SpritePointSet::kModeRadial);
  ASSERT_EQ(pushed.Size(), plain.Size());
  for (size_t i = 0; i < plain.Size(); ++i) {
    const Vec2 d = pushed.GetPoints()[i] - plain.GetPoints()[i];
    EXPECT_NEAR(d.Length(), 10.0f * kPx, 1e-5f);
    EXPECT_GT(disk.DistanceOf(pushed.GetPoints()[i]), disk.DistanceOf(plain.GetPoints()[i]));
  }
  // A vanishing granularity marches in tenths of a pixel: it ends, and finds the rim.
  SpritePointSet fine;
  fine.Build(disk, 1e-9f, 0.0f, true, SpritePointSet::kModeRadial);
  ASSERT_EQ(fine.Size(), 360u);
  for (const Vec2& p : fine.GetPoints()) EXPECT_NEAR(disk.DistanceOf(p), disk.Radius(), 0.5f);
  // Angle 0 points straight up.
  EXPECT_NEAR(plain.GetPoints()[0].x * 1024.0f, 50.0f, 0.01f);
  EXPECT_NEAR(plain.GetPoints()[0].y * 768.0f, 50.0f - disk.Radius(), 3.0f);
}

// The rectangle's border grown by the offset across and by one pixel up and down, walked
// counter-clockwise from its top-left corner.
TEST_F(PointSetTest, OutlineWalksTheGrownBorder) {
  const Vec2 position(0.5f, 0.25f);
  const Vec2 size(21.0f * kPx, 9.0f * kPy);
  SpritePointSet set;
  set.BuildFromRect(position, size, 2.0f, 0.0f, false, SpritePointSet::kModeLine);
  // Sides of 11 px (down, up) and 21 px (along) in steps of 2: 6 + 11 + 6 + 11.
  ASSERT_EQ(set.Size(), 34u);
  const std::vector<Vec2>& p = set.GetPoints();
  EXPECT_NEAR(p[0].x, 0.0f, 1e-6f);
  EXPECT_NEAR(p[0].y, -kPy, 1e-6f);
  EXPECT_NEAR(p[5].y, 9.0f * kPy, 1e-5f);    // last of the left side, going down
  EXPECT_NEAR(p[6].y, 10.0f * kPy, 1e-5f);   // the bottom side
  EXPECT_NEAR(p[17].x, 21.0f * kPx, 1e-5f);  // the right side, going up
  EXPECT_GT(p[17].y, p[18].y);
  EXPECT_NEAR(p[23].y, -kPy, 1e-5f);  // the top side, going left
  EXPECT_GT(p[23].x, p[24].x);

  // A negative offset narrows the border across.
  set.BuildFromRect(position, size, 2.0f, -5.0f, false, 0);
  EXPECT_NEAR(set.GetPoints()[0].x, 5.0f * kPx, 1e-5f);
  // An offset without a size does not hang the walk.
  set.BuildFromRect(position, size, 2.0f, std::numeric_limits<float>::infinity(), false, 0);
  EXPECT_EQ(set.Size(), 34u);
}

// Nothing visible: the line scan finds no point and falls back to the outline.
TEST_F(PointSetTest, TransparentSpriteFallsBackToOutline) {
  ui::UISprite sprite;
  sprite.position = Vec2(0.3f, 0.3f);
  sprite.size = Vec2(32.0f * kPx, 32.0f * kPy);
  sprite.hitMask = std::make_unique<HitMask>();
  sprite.hitMask->Create(32, 32);

  SpritePointSet line;
  line.BuildFromImage(sprite, 3.0f, 2.0f, true, SpritePointSet::kModeLine);
  SpritePointSet outline;
  outline.BuildFromImage(sprite, 3.0f, 2.0f, true, SpritePointSet::kModeOutline);
  ASSERT_FALSE(outline.Empty());
  ASSERT_EQ(line.Size(), outline.Size());
  for (size_t i = 0; i < line.Size(); ++i) {
    EXPECT_EQ(line.GetPoints()[i].x, outline.GetPoints()[i].x);
    EXPECT_EQ(line.GetPoints()[i].y, outline.GetPoints()[i].y);
  }
  // The edge trace has no solid cell to start from.
  SpritePointSet edge;
  edge.BuildFromImage(sprite, 3.0f, 0.0f, true, SpritePointSet::kModeEdge);
  EXPECT_TRUE(edge.Empty());
}

// Below one pixel the grid modes sample as with one pixel.
TEST_F(PointSetTest, SubPixelGranularityCountsAsOne) {
  DiskSource disk(Vec2(0.1f, 0.1f), 40.0f);
  for (int32_t mode : {0, 1, 4}) {
    SCOPED_TRACE(mode);
    SpritePointSet half;
    half.Build(disk, 0.5f, 1.0f, true, mode);
    SpritePointSet one;
    one.Build(disk, 1.0f, 1.0f, true, mode);
    ASSERT_FALSE(one.Empty());
    ASSERT_EQ(half.Size(), one.Size());
    for (size_t i = 0; i < one.Size(); ++i) {
      EXPECT_EQ(half.GetPoints()[i].x, one.GetPoints()[i].x);
      EXPECT_EQ(half.GetPoints()[i].y, one.GetPoints()[i].y);
    }
  }
}

// The line and edge modes put their points on the shape's rim, in order round it.
TEST_F(PointSetTest, LineAndEdgeFollowTheShape) {
  DiskSource disk(Vec2(0.4f, 0.4f), 60.0f);
  for (int32_t mode : {0, 1}) {
    SCOPED_TRACE(mode);
    SpritePointSet set;
    set.Build(disk, 2.0f, 0.0f, false, mode);
    ASSERT_GT(set.Size(), 20u);
    float minX = 1.0f, maxX = 0.0f, minY = 1.0f, maxY = 0.0f;
    for (const Vec2& p : set.GetPoints()) {
      EXPECT_NEAR(disk.DistanceOf(p), disk.Radius(), 3.0f);
      minX = std::min(minX, p.x * 1024.0f);
      maxX = std::max(maxX, p.x * 1024.0f);
      minY = std::min(minY, p.y * 768.0f);
      maxY = std::max(maxY, p.y * 768.0f);
    }
    // All four sides of the disk are reached.
    EXPECT_LT(minX, 30.0f - disk.Radius() + 3.0f);
    EXPECT_GT(maxX, 30.0f + disk.Radius() - 3.0f);
    EXPECT_LT(minY, 30.0f - disk.Radius() + 3.0f);
    EXPECT_GT(maxY, 30.0f + disk.Radius() - 3.0f);
    // Neighbouring points lie close together: one walk round, no jumps across.
    size_t jumps = 0;
    for (size_t i = 1; i < set.Size(); ++i) {
      const Vec2 d = set.GetPoints()[i] - set.GetPoints()[i - 1];
      jumps += std::hypot(d.x * 1024.0f, d.y * 768.0f) > 12.0f;
    }
    EXPECT_LE(jumps, 1u);
  }
  // The edge walk pushes its points away from the middle by the offset.
  SpritePointSet pushed;
  pushed.Build(disk, 2.0f, 6.0f, false, SpritePointSet::kModeEdge);
  ASSERT_FALSE(pushed.Empty());
  for (const Vec2& p : pushed.GetPoints()) EXPECT_GT(disk.DistanceOf(p), disk.Radius() + 1.5f);
}

// An item source samples through the item's own hit test and its rectangle.
TEST_F(PointSetTest, ItemSourceUsesTheItem) {
  hom::HOMRoom room;
  item_test::TestItem item(&room);
  item.Init("box", "", 100, 200, 40, 20, 0, "");
  SpritePointSet set;
  set.BuildFromItem(item, 4.0f, 0.0f, false, SpritePointSet::kModeLine);
  ASSERT_FALSE(set.Empty());
  for (const Vec2& p : set.GetPoints()) {
    EXPECT_GE(p.x, -kPx * 0.5f);
    EXPECT_LE(p.x, 40.0f * kPx + kPx * 0.5f);
    EXPECT_GE(p.y, -kPy * 0.5f);
    EXPECT_LE(p.y, 20.0f * kPy + 4.0f * kPy);
  }
  // A hidden item hits nowhere: the outline of its rectangle.
  item.SetVisibleFlag(false);
  set.BuildFromItem(item, 4.0f, 0.0f, false, SpritePointSet::kModeLine);
  SpritePointSet outline;
  outline.BuildFromRect(Vec2(100.0f * kPx, 200.0f * kPy), Vec2(40.0f * kPx, 20.0f * kPy), 4.0f,
                        0.0f, false, 0);
  EXPECT_EQ(set.Size(), outline.Size());
}

}  // namespace
