// The one picture type of the user interface: a whole image file or a named entry of the
// sprite set (possibly animated through its frames), with a texture rectangle, position,
// size, rotation, colour, additive and mirror flags and an optional pixel hit mask.
// A plain record: callers set the public fields directly where no operation exists.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/math_vector.h"
#include "core/seam.h"
#include "graphics/image.h"

namespace ui {

struct SpriteInstance;

class UISprite {
 public:
  UISprite() = default;
  ~UISprite();
  UISprite(const UISprite&) = delete;
  UISprite& operator=(const UISprite&) = delete;

  // An image or a sprite-set entry is present.
  bool HasImage() const { return image != nullptr || spriteEntry != nullptr; }
  // A sprite-set name, else a file name with a three-letter extension; an empty name
  // empties the sprite, any other name leaves it without a picture.
  void Load(const std::string& spriteName);
  // Load, then the natural size, the texture corners and the additive flag; rewinds the
  // animation. False for an empty name.
  bool SetImage(const std::string& spriteName, const Vec2& corner1, const Vec2& corner2,
                bool add);
  // Forgets the sprite entry or deletes an owned image; frees the hit mask.
  void Release();
  // After a language change: loads a localized entry's name again.
  void ReloadIfLocalized();
  // Gives the picture's texture back to the resource manager; the next use loads it again.
  void UnloadResource();
  void SetRect(const Vec2& pos, const Vec2& sz, float degrees, uint32_t argb);
  bool BindTexture();

  // Top-left at the position; mirror swaps u. False without a picture.
  bool Render();
  // Centred on the position, turned by the rotation; no mirror swap.
  bool RenderRotated();
  // Only the part inside [clipMin, clipMax], with the texture cut to match; never additive.
  bool RenderClipped(const Vec2& clipMin, const Vec2& clipMax);
  // The sprite's centre carried around the pivot by the rotation (the rotated caret).
  void RenderAroundPoint(const Vec2& pivot, bool turn, bool face, float extraAngle);

  // Advances a sprite-set entry's animation; false without an entry or when a cycle ended.
  bool Animate(float dt);
  float GetAnimTime() const { return animationTime; }
  int GetFrame() const;
  // Natural size in screen fractions times scale; out is left alone without a picture.
  void GetSize(Vec2& out, float scale) const;
  void GetImageSize(Vec2& out) const;
  bool IsRotated() const;

  // Rectangle test; with rotated set the position is the centre.
  bool HitTest(const Vec2& point, bool rotated) const;
  // Mask test within a square of tolerance times the mask's size around the point.
  bool HitTestPixel(const Vec2& point, bool rotated, float tolerance) const;
  // Mask test within halfX, halfY mask pixels around the point.
  bool HitTestPixelSpan(const Vec2& point, bool rotated, int32_t halfX, int32_t halfY) const;
  bool BuildHitMask();
  void FreeHitMask();
  // Whether the picture, drawn unturned over the rectangle, shows a pixel that is not
  // transparent at the point: the mask test of a widget's UseMask, whether or not the mask was
  // asked for (it is made on first use). A picture whose pixels cannot be read (a video)
  // counts as drawn all over its rectangle.
  bool OpaqueAt(const Vec2& point, const Vec2& rectPos, const Vec2& rectSize);

  // The picture drawn now: a sprite-set entry's image is taken from the entry (loading it
  // when it was forgotten), so the sprite never holds on to a picture the entry dropped.
  Image* CurrentImage();

  bool ownsImage = false;
  Image* image = nullptr;
  bool additive = false;
  Vec2 uv1{0.0f, 0.0f};
  Vec2 uv2{1.0f, 1.0f};
  Vec2 position{0.0f, 0.0f};
  Vec2 size{0.0f, 0.0f};
  float rotation = 0.0f;
  bool mirror = false;
  uint32_t color = 0xFFFFFFFF;
  std::string name;
  SpriteInstance* spriteEntry = nullptr;  // the set's
  float animationTime = 0.0f;
  int32_t quadMode = 0;
  bool frozen = false;
  bool looping = true;
  int32_t cycles = 0;
  bool localized = false;
  std::unique_ptr<HitMask> hitMask;

 private:
  // The mask's bits within halfX, halfY of the point fx, fy of the drawn rectangle (0..1 from
  // its top-left corner), through the current frame's texture rectangle.
  bool MaskAt(float fx, float fy, bool unturned, int32_t halfX, int32_t halfY) const;

  std::unique_ptr<Image> ownedImage_;
};

// The user-interface manager's loading callback: long loads call it once per item to advance
// the application's loading bar. The application above registers it for its life and draws
// its loading screen from it while one is shown.
class LoadingProgress {
  VANTOR_SEAM(LoadingProgress)

 public:
  virtual ~LoadingProgress() = default;
  virtual void OnLoadingStep() = 0;
};
// Calls the registered loading callback once (an ERROR line when none is registered).
void CallLoadingCallback();

// The language whose folder localized pictures come from ("English" until set). The
// application writes it after a language change.
void SetUILanguage(const std::string& language);
const std::string& GetUILanguage();

}  // namespace ui
