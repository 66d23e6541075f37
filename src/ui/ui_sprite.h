// A picture of a widget or a biped bone: an image with a UV rectangle, a position and a size
// in screen fractions, an additive flag and an optional pixel hit mask.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/math_vector.h"
#include "graphics/image.h"

namespace ui {

class UISprite {
 public:
  UISprite() = default;
  ~UISprite();
  UISprite(const UISprite&) = delete;
  UISprite& operator=(const UISprite&) = delete;

  // Loads the image through the graphics device with the UV corners and the additive flag,
  // takes the size from the image, rewinds the animation and rebuilds a hit mask the sprite
  // already has. An image that does not load leaves the sprite without one.
  void SetImage(const std::string& name, const Vec2& uv1, const Vec2& uv2, bool additive);
  // Drops the image and the hit mask.
  void Release();
  bool HasImage() const { return image != nullptr; }
  // Advances the sprite's own animation by the frame time in seconds.
  void Animate(float dt);
  // The size in screen fractions (UV span times image size over screen size) times scale.
  void GetSize(Vec2& out, float scale) const;

  void BuildHitMask();
  void FreeHitMask();
  // point is relative to the sprite's position, in screen fractions. True when it lies in
  // the sprite's rectangle and a set mask pixel lies within tolerance pixels of it; false
  // without a mask.
  bool HitTestPixel(const Vec2& point, bool rotated, float tolerance) const;

  std::unique_ptr<Image> image;
  Vec2 uv1{0.0f, 0.0f};
  Vec2 uv2{1.0f, 1.0f};
  Vec2 position{0.0f, 0.0f};
  Vec2 size{0.0f, 0.0f};
  bool additive = false;
  float animationTime = 0.0f;
  std::unique_ptr<HitMask> hitMask;
};

// The user-interface manager's loading callback: a function and a user word that the
// application installs for its loading screen; loaders call it to advance the loading bar.
using LoadingCallback = void (*)(void* user);
void SetLoadingCallback(LoadingCallback callback, void* user);
// The installed callback (none when none is) and its user word.
LoadingCallback GetLoadingCallback(void** user);
// Calls the installed callback with its user word; nothing when none is installed.
void CallLoadingCallback();

}  // namespace ui
