// A picture drawn along a straight line: one quad stretched from end to end, or a row of
// copies of the picture turned to the line's direction, the leftover length taken up by
// stretching every copy or by one shorter copy at the start or at the end.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "ui/ui_sprite.h"

namespace vfx {

class VFXTexturedLine {
 public:
  enum Mode : int32_t {
    kStretchTiles = 0,    // whole tiles, each stretched so that they fill the line
    kShortFirstTile = 1,  // full tiles, the first one shorter
    kShortLastTile = 2,   // full tiles, the last one shorter
    kStretchedQuad = 3,   // one quad from end to end
  };

  // One copy of the picture: centre, size (screen fractions) and rotation in degrees.
  struct Tile {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float rotation = 0.0f;
  };

  VFXTexturedLine() = default;
  virtual ~VFXTexturedLine() = default;
  VFXTexturedLine(const VFXTexturedLine&) = delete;
  VFXTexturedLine& operator=(const VFXTexturedLine&) = delete;

  // False, changing nothing else, when the picture cannot be loaded. A width of 0 or less
  // takes half the picture's natural width.
  virtual bool SetImage(const std::string& name, int32_t lineMode, float width);
  virtual void SetPoints(const Vec2& from, const Vec2& to);
  // Animates the picture.
  virtual void Update(float dt);
  virtual void Render(const Vec2& origin, float scale);
  // Empties the list and fills it with the tiles of the line as seen through origin and scale.
  virtual void BuildTiles(std::vector<Tile>& tiles, const Vec2& origin, float scale);
  virtual void RenderStretched(const Vec2& origin, float scale);

  int32_t mode = kStretchTiles;
  ui::UISprite picture;
  Vec2 start{0.25f, 0.25f};
  Vec2 end{0.75f, 0.75f};
  float halfWidth = 0.01f;  // of the screen width
  uint32_t color = 0xFFFFFFFF;
  bool overlap = false;  // tiles overlap by the half width

 private:
  std::vector<Tile> tiles_;  // kept between frames to draw without allocating
};

}  // namespace vfx
