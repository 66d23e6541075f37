/*
 * Builds a list of points around the shape of an item, a sprite or a rectangle, for effects that
 * pick spawn positions. Each source is wrapped in a PixelSource that answers whether a point is
 * solid and gives its bounds. Build clears the list and dispatches on the mode to one of four
 * builders: row and column scans, a boundary walk over a sampling grid, rays from the centre, or
 * the bounding box. Pixel parameters are divided by the screen size, so points are in screen units
 * and relative to the source position. RandomPoint picks one of the built points.
 */
#include "hom/room/hom_sprite_point_set.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "hom/room/hom_item.h"
#include "ui/ui_sprite.h"

namespace hom {

namespace {

// Mode indices returned by ModeFromName feed Build's switch, so this order has to stay in step
// with the kMode constants.
const char* const kPointSetModeNames[] = {"line", "edge", "radial", "radial_rev", "outline"};
// This has to equal the number of names in the table above.
constexpr int32_t kPointSetModeCount = 5;

// The eight neighbours of a cell, counter-clockwise on the y-down grid: down the left
// column, along the bottom row to the right, up the right column, along the top row back.
const int32_t kPointSetRingX[8] = {-1, -1, -1, 0, 1, 1, 1, 0};
// For example, index 6 is (1, -1): one column right, one row up.
const int32_t kPointSetRingY[8] = {-1, 0, 1, 1, 1, 0, -1, -1};
// The neighbour one column right and one row up.
constexpr int32_t kPointSetRingUpRight = 6;

// Pixel granularity and offsets are divided by these values to give screen units.
float PointSetScreenW() {
  return static_cast<float>(ScreenMetrics.width);
}
float PointSetScreenH() {
  return static_cast<float>(ScreenMetrics.height);
}

// Sampling steps below one pixel would only repeat samples; non-finite ones never end.
float PointSetGridStep(float granularity) {
  // NaN fails the finite test and also becomes 1.
  if (!std::isfinite(granularity) || granularity < 1.0f) return 1.0f;
  return granularity;
}

float PointSetFiniteOffset(float offset) {
  return std::isfinite(offset) ? offset : 0.0f;
}

// The item's own hit test decides which points are solid.
class ItemPixelSource : public SpritePointSet::PixelSource {
 public:
  explicit ItemPixelSource(HOMItem& item) : item_(item) {}
  bool IsSolid(const Vec2& point) override { return item_.HitTest(point); }
  Vec2 GetPosition() const override { return item_.GetPosition(true); }
  Vec2 GetSize() const override { return item_.GetSize(); }

 private:
  HOMItem& item_;
};

class SpritePixelSource : public SpritePointSet::PixelSource {
 public:
  explicit SpritePixelSource(ui::UISprite& sprite) : sprite_(sprite) {}
  bool IsSolid(const Vec2& point) override {
    // Without a hit mask, the whole sprite rectangle counts as solid; with one, the pixel test is
    // used.
    if (!sprite_.hitMask) return sprite_.HitTest(point, false);
    return sprite_.HitTestPixel(point, false, 0.0f);
  }
  Vec2 GetPosition() const override { return sprite_.position; }
  Vec2 GetSize() const override { return sprite_.size; }

 private:
  ui::UISprite& sprite_;
};

class RectPixelSource : public SpritePointSet::PixelSource {
 public:
  RectPixelSource(const Vec2& position, const Vec2& size) : position_(position), size_(size) {}
  // The bounds are inclusive, so points on the border are solid.
  bool IsSolid(const Vec2& p) override {
    return p.x >= position_.x && p.x <= position_.x + size_.x && p.y >= position_.y &&
           p.y <= position_.y + size_.y;
  }
  Vec2 GetPosition() const override { return position_; }
  Vec2 GetSize() const override { return size_; }

 private:
  Vec2 position_;
  Vec2 size_;
};

// A tenth of a pixel is as fine as a ray is marched: tinier steps from effect parameters
// would take for ever without finding a better edge.
constexpr float kPointSetFinestMarch = 0.1f;

// Where a ray from start leaves the shape, pushed outwards by the offset (pixels).
Vec2 PointSetMarch(SpritePointSet::PixelSource& source, const Vec2& start, const Vec2& direction,
                   float granularity, float offset, bool interpolate) {
  // Samples are taken at t = 0, step, 2·step, … up to 1 along direction. For example, granularity
  // 2 on a 1000-pixel-wide screen gives step 0.002, so at most 501 samples. If the shape is never
  // left, the last sample is returned.
  const float step = std::max(granularity, kPointSetFinestMarch) / PointSetScreenW();
  bool seenSolid = false;
  Vec2 previous = start;
  Vec2 p = start;
  for (int64_t i = 0;; ++i) {
    const float t = static_cast<float>(i) * step;
    if (t > 1.0f) return p;
    p = start + direction * t;
    const bool solid = source.IsSolid(p);
    // An edge counts only after something solid has been seen, so a start in an empty centre still
    // marches out to the shape. Leaving the bounds also ends the march.
    if (seenSolid && (!solid || source.IsOutside(p))) {
      // Interpolation takes the midpoint between the last solid sample and the first empty one.
      if (interpolate) p = (p + previous) * 0.5f;
      return p + direction * (offset / PointSetScreenW());
    }
    seenSolid = seenSolid || solid;
    previous = p;
  }
}

// The solid cells of the sampling grid of the edge mode.
class PointSetGrid {
 public:
  // All cells start empty.
  PointSetGrid(int32_t columns, int32_t rows) : columns_(columns), rows_(rows) {
    solid_.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
  }
  bool At(int32_t c, int32_t r) const {
    // Cells outside the grid read as empty, so the boundary walk treats the grid's border as open
    // space.
    if (c < 0 || r < 0 || c >= columns_ || r >= rows_) return false;
    return solid_[static_cast<size_t>(r) * static_cast<size_t>(columns_) +
                  static_cast<size_t>(c)] != 0;
  }
  void Set(int32_t c, int32_t r, bool on) {
    solid_[static_cast<size_t>(r) * static_cast<size_t>(columns_) + static_cast<size_t>(c)] =
        on ? 1 : 0;
  }

 private:
  int32_t columns_;
  int32_t rows_;
  std::vector<uint8_t> solid_;
};

struct PointSetCell {
  int32_t c = 0;
  int32_t r = 0;
};

// Any cell that is not a neighbour maps to index 0.
int32_t PointSetRingIndex(const PointSetCell& centre, const PointSetCell& other) {
  for (int32_t i = 0; i < 8; ++i) {
    if (centre.c + kPointSetRingX[i] == other.c && centre.r + kPointSetRingY[i] == other.r) {
      return i;
    }
  }
  return 0;
}

// The next boundary cell after the current one, walking counter-clockwise round it.
std::optional<PointSetCell> PointSetNextCell(const PointSetGrid& grid, const PointSetCell& cell,
                                             const std::optional<PointSetCell>& previous) {
  // The walk is a neighbour trace. It scans the ring counter-clockwise from where the walk came
  // from and steps to the first solid neighbour that follows an empty one.
  auto solidAt = [&](int32_t index) {
    return grid.At(cell.c + kPointSetRingX[index], cell.r + kPointSetRingY[index]);
  };
  int32_t candidate = 0;
  bool passedEmpty = false;
  if (!previous) {
    // First step: clockwise to a solid neighbour, then on to the first empty one.
    candidate = kPointSetRingUpRight;
    bool metSolid = false;
    for (int32_t move = 0; move < 8; ++move) {
      candidate = (candidate + 7) % 8;
      const bool solid = solidAt(candidate);
      if (!metSolid) {
        metSolid = solid;
      } else if (!solid) {
        break;
      }
    }
    passedEmpty = true;
  } else {
    // For later steps the scan starts at the previous cell and needs an empty neighbour before it
    // accepts a solid one.
    candidate = PointSetRingIndex(cell, *previous);
  }
  for (int32_t move = 0; move < 8; ++move) {
    candidate = (candidate + 1) % 8;
    const bool solid = solidAt(candidate);
    if (passedEmpty && solid) {
      return PointSetCell{cell.c + kPointSetRingX[candidate], cell.r + kPointSetRingY[candidate]};
    }
    if (!solid) passedEmpty = true;
  }
  // This is reached for an isolated cell, or when every neighbour after the previous one is solid.
  return std::nullopt;
}

}  // namespace

// The check is strict, so points on the border are inside.
bool SpritePointSet::PixelSource::IsOutside(const Vec2& point) const {
  const Vec2 position = GetPosition();
  const Vec2 size = GetSize();
  return point.x < position.x || point.y < position.y || point.x > position.x + size.x ||
         point.y > position.y + size.y;
}

void SpritePointSet::BuildFromItem(HOMItem& item, float granularity, float offset, bool interpolate,
                                   int32_t mode) {
  ItemPixelSource source(item);
  Build(source, granularity, offset, interpolate, mode);
}

void SpritePointSet::BuildFromImage(ui::UISprite& sprite, float granularity, float offset,
                                    bool interpolate, int32_t mode) {
  SpritePixelSource source(sprite);
  Build(source, granularity, offset, interpolate, mode);
}

// Rectangles always use the outline mode; interpolate and mode are ignored.
void SpritePointSet::BuildFromRect(const Vec2& position, const Vec2& size, float granularity,
                                   float offset, bool /*interpolate*/, int32_t /*mode*/) {
  RectPixelSource source(position, size);
  points_.clear();
  BuildOutline(source, granularity, offset);
}

void SpritePointSet::Build(PixelSource& source, float granularity, float offset, bool interpolate,
                           int32_t mode) {
  points_.clear();
  // NaN or infinite offsets become 0. Radial and reversed radial build the same points here, and
  // unknown modes use the line scan.
  offset = PointSetFiniteOffset(offset);
  switch (mode) {
    case kModeEdge:
      BuildEdge(source, granularity, offset);
      break;
    case kModeRadial:
    case kModeRadialRev:
      BuildRadial(source, granularity, offset, interpolate);
      break;
    case kModeOutline:
      BuildOutline(source, granularity, offset);
      break;
    default:
      BuildLine(source, granularity, offset, interpolate);
      break;
  }
}

Vec2 SpritePointSet::RandomPoint() const {
  // With no points, the origin is returned.
  if (points_.empty()) return Vec2(0.0f, 0.0f);
  return points_[static_cast<size_t>(std::rand()) % points_.size()];
}

const char* SpritePointSet::ModeName(int32_t mode) {
  // Out-of-range modes are named "line".
  if (mode < 0 || mode >= kPointSetModeCount) return kPointSetModeNames[kModeLine];
  return kPointSetModeNames[mode];
}

int32_t SpritePointSet::ModeFromName(const std::string& name) {
  // Names are matched case-insensitively, and unknown names give the line mode.
  const std::string lower = util::ToLower(name);
  for (int32_t i = 0; i < kPointSetModeCount; ++i) {
    if (lower == kPointSetModeNames[i]) return i;
  }
  return kModeLine;
}

// Samples the bounding box, widened sideways by the offset and by one pixel above and below. Each
// side starts at its own corner, so each corner appears once.
void SpritePointSet::BuildOutline(PixelSource& source, float granularity, float offset) {
  const float g = PointSetGridStep(granularity);
  const float sx = g / PointSetScreenW();
  const float sy = g / PointSetScreenH();
  const float ox = PointSetFiniteOffset(offset) / PointSetScreenW();
  const float py = 1.0f / PointSetScreenH();
  const Vec2 position = source.GetPosition();
  const Vec2 size = source.GetSize();
  const float left = position.x - ox;
  const float top = position.y - py;
  const float right = position.x + size.x + ox;
  const float bottom = position.y + size.y + py;
  const float width = right - left;
  const float height = bottom - top;
  // Counter-clockwise: down the left side, right along the bottom, up the right side and
  // back along the top. Counted steps, so that float sums cannot stall.
  for (int64_t i = 0; static_cast<float>(i) * sy < height; ++i) {
    points_.push_back(Vec2(left, top + static_cast<float>(i) * sy) - position);
  }
  for (int64_t i = 0; static_cast<float>(i) * sx < width; ++i) {
    points_.push_back(Vec2(left + static_cast<float>(i) * sx, bottom) - position);
  }
  // The right side counts down from the bottom corner, and the top counts back from the right.
  for (int64_t i = 0; height - static_cast<float>(i) * sy > 0.0f; ++i) {
    points_.push_back(Vec2(right, top + height - static_cast<float>(i) * sy) - position);
  }
  for (int64_t i = 0; width - static_cast<float>(i) * sx > 0.0f; ++i) {
    points_.push_back(Vec2(left + width - static_cast<float>(i) * sx, top) - position);
  }
}

void SpritePointSet::BuildRadial(PixelSource& source, float granularity, float offset,
                                 bool interpolate) {
  // Below one degree the angle loop would never end.
  const float g = (std::isfinite(granularity) && granularity > 0.0f) ? granularity : 1.0f;
  // The step is rounded up to whole degrees, between 1 and 360. For example, 7.5 gives 8, so there
  // are 45 rays at 0, 8, …, 352.
  const int32_t angleStep = std::max(1, static_cast<int32_t>(std::ceil(std::min(g, 360.0f))));
  const Vec2 position = source.GetPosition();
  // Rays start at the centre of the bounds and are subtracted from position, so points are
  // relative.
  const Vec2 centre = position + source.GetSize() * 0.5f;
  for (int32_t angle = 0; angle < 360; angle += angleStep) {
    const Vec2 direction = math::AngleToVector(static_cast<float>(angle));
    points_.push_back(PointSetMarch(source, centre, direction, g, offset, interpolate) - position);
  }
}

void SpritePointSet::BuildEdge(PixelSource& source, float granularity, float offset) {
  const float g = PointSetGridStep(granularity);
  const float sx = g / PointSetScreenW();
  const float sy = g / PointSetScreenH();
  const Vec2 position = source.GetPosition();
  const Vec2 size = source.GetSize();
  // Zero, negative or NaN sizes build nothing.
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return;
  // Each cell samples its top-left corner. For example, width 0.1 with sx 0.004 gives 25 columns.
  const int32_t columns = static_cast<int32_t>(std::ceil(size.x / sx));
  const int32_t rows = static_cast<int32_t>(std::ceil(size.y / sy));
  if (columns <= 0 || rows <= 0) return;

  PointSetGrid grid(columns, rows);
  for (int32_t r = 0; r < rows; ++r) {
    for (int32_t c = 0; c < columns; ++c) {
      const Vec2 sample = position + Vec2(static_cast<float>(c) * sx, static_cast<float>(r) * sy);
      grid.Set(c, r, source.IsSolid(sample));
    }
  }
  // The start: the first solid cell, rows taken from the middle one on, wrapping round.
  std::optional<PointSetCell> start;
  // Starting at the middle row and wrapping, the first solid cell from the left is taken. It lies
  // on a left edge, where the walk can begin.
  for (int32_t i = 0; i < rows && !start; ++i) {
    const int32_t r = (rows / 2 + i) % rows;
    for (int32_t c = 0; c < columns; ++c) {
      if (grid.At(c, r)) {
        start = PointSetCell{c, r};
        break;
      }
    }
  }
  if (!start) return;

  const Vec2 middle = size * 0.5f;
  // The offset is divided by the screen width on both axes. Each point is pushed that far away
  // from the middle of the bounds.
  const float push = offset / PointSetScreenW();
  auto addPoint = [&](const PointSetCell& cell) {
    Vec2 p(static_cast<float>(cell.c) * sx, static_cast<float>(cell.r) * sy);
    Vec2 away = p - middle;
    away.Normalize();
    points_.push_back(p + away * push);
  };

  // This cap stops a walk that never gets back near its start.
  const size_t limit = 8u * (static_cast<size_t>(columns) + static_cast<size_t>(rows));
  PointSetCell cell = *start;
  std::optional<PointSetCell> previous;
  addPoint(cell);
  // The walk ends after two consecutive steps within Manhattan distance 2 of the start, but only
  // once more than four points exist. Short early moves near the start are therefore not taken as
  // closing the loop.
  int32_t nearStart = 0;
  while (points_.size() <= limit) {
    const std::optional<PointSetCell> next = PointSetNextCell(grid, cell, previous);
    // An isolated start cell leaves a single point.
    if (!next) break;
    previous = cell;
    cell = *next;
    addPoint(cell);
    const int32_t distance = std::abs(cell.c - start->c) + std::abs(cell.r - start->r);
    if (points_.size() > 4 && distance < 3) {
      if (++nearStart >= 2) break;
    } else {
      nearStart = 0;
    }
  }
}

// Each row gives its first solid sample from the left and from the right. Columns across the first
// row's span give points from the top, and columns across the last row's span give points from the
// bottom. All points are relative to the source position.
void SpritePointSet::BuildLine(PixelSource& source, float granularity, float offset,
                               bool interpolate) {
  const float g = PointSetGridStep(granularity);
  const float sx = g / PointSetScreenW();
  const float sy = g / PointSetScreenH();
  const float ox = offset / PointSetScreenW();
  const float oy = offset / PointSetScreenH();
  const Vec2 position = source.GetPosition();
  const Vec2 size = source.GetSize();
  const float w = size.x;
  const float h = size.y;
  auto solid = [&](float x, float y) { return source.IsSolid(position + Vec2(x, y)); };

  std::vector<Vec2> lefts;
  std::vector<Vec2> rights;
  std::vector<Vec2> tops;
  std::vector<Vec2> bottoms;

  // Rows: the first solid sample from the left, then from the right.
  for (int64_t row = 0;; ++row) {
    const float y = static_cast<float>(row) * sy;
    // Rows run while y < h + sy, so the last row can lie past the bottom. For example, h 0.1 and
    // sy 0.03 gives rows at 0, 0.03, 0.06, 0.09 and 0.12.
    if (!(y < h + sy)) break;
    // Rows below the middle shift by -oy and rows above by +oy.
    const float py = y > h * 0.5f ? y - oy : y + oy;
    std::optional<Vec2> left;
    float previous = 0.0f;
    for (int64_t col = 0;; ++col) {
      const float x = static_cast<float>(col) * sx;
      if (!(x < w)) break;
      if (solid(x, y)) {
        float lx = x + ox;
        // The midpoint is taken with the previous sample, which is 0 for the first column.
        if (interpolate) lx = (lx + previous) * 0.5f;
        left = Vec2(lx, py);
        break;
      }
      previous = x;
    }
    // Rows with nothing solid add no points, so lefts and rights can differ in count.
    if (!left) continue;
    lefts.push_back(*left);
    // A left point pushed below zero by a negative offset skips the right scan for that row.
    if (left->x < 0.0f) continue;
    previous = w;
    for (int64_t col = 0;; ++col) {
      const float x = w - static_cast<float>(col) * sx;
      // The right scan stops before the left point, so a row solid only at one sample gets no
      // right point.
      if (!(x > left->x)) break;
      if (solid(x, y)) {
        float rx = x - ox;
        if (interpolate) rx = (rx + previous) * 0.5f;
        rights.push_back(Vec2(rx, py));
        break;
      }
      previous = x;
    }
  }

  if (!lefts.empty() && !rights.empty()) {
    // Columns between the first row's ends: the first solid sample from the top.
    for (int64_t col = 0;; ++col) {
      const float x = lefts.front().x + static_cast<float>(col) * sx;
      if (!(x < rights.front().x)) break;
      const float px = x > w * 0.5f ? x - ox : x + ox;
      float previous = 0.0f;
      for (int64_t row = 0;; ++row) {
        const float y = static_cast<float>(row) * sy;
        if (!(y < h)) break;
        if (solid(x, y)) {
          float ty = y + oy;
          if (interpolate) ty = (ty + previous) * 0.5f;
          tops.push_back(Vec2(px, ty));
          break;
        }
        previous = y;
      }
    }
    // Columns between the last row's ends: the first solid sample from the bottom, above
    // the last top point.
    const float floor = tops.empty() ? -1.0f : tops.back().y;
    for (int64_t col = 0;; ++col) {
      const float x = lefts.back().x + static_cast<float>(col) * sx;
      if (!(x < rights.back().x)) break;
      const float px = x > w * 0.5f ? x - ox : x + ox;
      float previous = h;
      for (int64_t row = 0;; ++row) {
        const float y = h - static_cast<float>(row) * sy;
        // The scan stops at or above the last top point, so a bottom point is never taken above
        // it.
        if (!(y > floor)) break;
        if (solid(x, y)) {
          float by = y - oy;
          if (interpolate) by = (by + previous) * 0.5f;
          bottoms.push_back(Vec2(px, by));
          break;
        }
        previous = y;
      }
    }
  }

  // If the scans find nothing solid, the bounding box is used instead; interpolation is dropped.
  if (lefts.empty() && rights.empty() && tops.empty() && bottoms.empty()) {
    BuildOutline(source, granularity, offset);
    return;
  }
  // The order follows the outline: lefts top to bottom, bottoms left to right, rights bottom to
  // top, and tops right to left.
  points_.insert(points_.end(), lefts.begin(), lefts.end());
  points_.insert(points_.end(), bottoms.begin(), bottoms.end());
  points_.insert(points_.end(), rights.rbegin(), rights.rend());
  points_.insert(points_.end(), tops.rbegin(), tops.rend());
}

}  // namespace hom
