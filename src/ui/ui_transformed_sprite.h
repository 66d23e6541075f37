// A free-form textured quad: four independent corners in screen fractions, a texture
// rectangle, one colour per corner, and switches for additive blending, mip filtering and
// alpha testing. Widgets that draw more than their rectangle move its corners before each
// draw.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/math_vector.h"

class Image;

namespace ui {

struct SpriteInstance;

class TrSprite {
 public:
  // Corner order of corners and cornerColors.
  static constexpr int kTopLeft = 0;
  static constexpr int kTopRight = 1;
  static constexpr int kBottomRight = 2;
  static constexpr int kBottomLeft = 3;
  // Texture-stage state and values of the mip filter switch.
  static constexpr uint32_t kMipFilterState = 6;
  static constexpr uint32_t kMipFilterLinear = 10;
  static constexpr uint32_t kMipFilterNone = 11;

  TrSprite() = default;
  ~TrSprite();
  TrSprite(const TrSprite&) = delete;
  TrSprite& operator=(const TrSprite&) = delete;

  // A sprite-set entry of that name lends its picture; any other name loads an image file
  // (logged when it fails). "###" stands for the UI language.
  void LoadImage(const std::string& imageName);
  // A borrowed picture is only forgotten; an owned one is deleted.
  void ReleaseImage();
  void Setup(const std::string& imageName, bool isAdditive, bool mipFilter, bool isEnabled,
             bool alphaTestOn, uint32_t colour, const Vec2& texMin, const Vec2& texMax);

  // Axis-aligned corners; min above max mirrors the picture.
  void SetCorners(const Vec2& min, const Vec2& max);
  void SetRect(const Vec2& pos, const Vec2& sz) { SetCorners(pos, pos + sz); }
  void SetCentred(const Vec2& centre, const Vec2& halfSize) {
    SetCorners(centre - halfSize, centre + halfSize);
  }
  void SetColor(uint32_t colour);

  bool HasImage() const { return image != nullptr; }
  // False (nothing drawn) when disabled or without a picture.
  bool Render() { return Draw(0.0f); }
  // The texture follows a quad whose left and right edges differ in height; depth scales
  // the reciprocal w of each edge.
  bool RenderPerspective(float depth) { return Draw(depth); }

  bool enabled = true;
  Vec2 corners[4];
  Vec2 uv1{0.0f, 0.0f};
  Vec2 uv2{1.0f, 1.0f};
  uint32_t cornerColors[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
  Image* image = nullptr;
  Vec2 naturalSize{0.0f, 0.0f};
  bool additive = false;
  bool mipFilter = false;
  bool alphaTest = false;
  SpriteInstance* sprite = nullptr;  // the entry the picture is borrowed from
  bool localized = false;
  std::string name;

 private:
  // depth 0: plain drawing with rhw 0.5.
  bool Draw(float depth);

  std::unique_ptr<Image> ownedImage_;
};

}  // namespace ui
