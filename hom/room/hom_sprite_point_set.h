// Points laid over the visible pixels of a sprite, a room item or a rectangle. Edge particle
// effects emit from random points of such a set; the reveal effects of the game use it too.
// Points are screen fractions relative to the top-left corner of the source they were built
// over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math_vector.h"

namespace ui {
class UISprite;
}

namespace hom {

class HOMItem;

class SpritePointSet {
 public:
  enum Mode : int32_t {
    kModeLine = 0,
    kModeEdge = 1,
    kModeRadial = 2,
    kModeRadialRev = 3,
    kModeOutline = 4,
  };

  // What a build samples: a solid test and the rectangle the samples are taken in.
  class PixelSource {
   public:
    virtual ~PixelSource() = default;
    virtual bool IsSolid(const Vec2& point) = 0;
    virtual Vec2 GetPosition() const = 0;
    virtual Vec2 GetSize() const = 0;
    // Outside the rectangle from position to position + size (edges count as inside).
    virtual bool IsOutside(const Vec2& point) const;
  };

  // Granularity and offset are pixels; interpolate puts edge points midway between the last
  // empty and the first solid sample.
  void BuildFromItem(HOMItem& item, float granularity, float offset, bool interpolate,
                     int32_t mode);
  void BuildFromImage(ui::UISprite& sprite, float granularity, float offset, bool interpolate,
                      int32_t mode);
  // Always the outline of the rectangle; interpolate and mode are not used.
  void BuildFromRect(const Vec2& position, const Vec2& size, float granularity, float offset,
                     bool interpolate, int32_t mode);
  // Any source; the other builds end here.
  void Build(PixelSource& source, float granularity, float offset, bool interpolate, int32_t mode);

  // A point at random (rand() modulo the count); (0, 0) for an empty set.
  Vec2 RandomPoint() const;

  // Any number that is no mode gives "line".
  static const char* ModeName(int32_t mode);
  // Letter case ignored; 0 ("line") for a name that is no mode.
  static int32_t ModeFromName(const std::string& name);

  const std::vector<Vec2>& GetPoints() const { return points_; }
  size_t Size() const { return points_.size(); }
  bool Empty() const { return points_.empty(); }

 private:
  void BuildLine(PixelSource& source, float granularity, float offset, bool interpolate);
  void BuildEdge(PixelSource& source, float granularity, float offset);
  void BuildRadial(PixelSource& source, float granularity, float offset, bool interpolate);
  void BuildOutline(PixelSource& source, float granularity, float offset);

  std::vector<Vec2> points_;
};

}  // namespace hom
