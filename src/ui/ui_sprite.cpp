/*
 * Implements UISprite: a picture that comes either from a named entry of the sprite set, which may
 * be animated and localized, or from an image file the sprite loads and owns. It is drawn as a
 * textured quad through one shared vertex buffer. Load chooses the source, SetImage also sets the
 * size, uv and blending, and Animate takes the uv from the current animation frame. Hit tests go
 * from a point to the drawn rectangle, turned or not, then through the uv rectangle to a bit of
 * the hit mask. The mask is built from the picture's surface on request and rebuilt when a sprite
 * that had one changes picture.
 */
#include "ui/ui_sprite.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/res_man.h"
#include "core/screen_metrics.h"
#include "graphics/graphics.h"
#include "graphics/image.h"
#include "graphics/quad_builder.h"
#include "ui/sprite_set.h"

namespace ui {

namespace ui_sprite_detail {

std::string& Language() {
  // A function-local static, so the language exists on first use whatever the order of static
  // initialisation; it starts as English.
  static std::string language = "English";
  return language;
}

// The six vertices every sprite draw fills; drawing is sequential on one thread.
ScreenVertex g_quad[6];

float ScreenW() { return static_cast<float>(ScreenMetrics.width); }
float ScreenH() { return static_cast<float>(ScreenMetrics.height); }

// A vector in screen fractions turned by degrees in pixel space (positive is clockwise on
// screen, as Vec2::RotateDeg), so that it keeps its length on a non-square screen.
Vec2 TurnOnScreen(const Vec2& v, float degrees) {
  // Example: on a 1600 by 900 screen, (0.1, 0) is 160 pixels long; a 90-degree turn leaves 160
  // pixels along y, which is about 0.178 of the height, not 0.1.
  Vec2 p(v.x * ScreenW(), v.y * ScreenH());
  p.RotateDeg(degrees);
  return Vec2(p.x * ScreenMetrics.invWidth, p.y * ScreenMetrics.invHeight);
}

// A file name ends in a three-letter extension.
bool LooksLikeFileName(const std::string& n) {
  // Example: "ui.png" has size 6 and a dot at index 2, so it counts; "abc" and ".png" (size not
  // above 4) do not, nor do names with longer extensions.
  return n.size() > 4 && n[n.size() - 4] == '.';
}

}  // namespace ui_sprite_detail

void CallLoadingCallback() {
  // Does nothing when no LoadingProgress is registered.
  if (LoadingProgress* progress = LoadingProgress::Get()) progress->OnLoadingStep();
}

void SetUILanguage(const std::string& language) { ui_sprite_detail::Language() = language; }

const std::string& GetUILanguage() { return ui_sprite_detail::Language(); }

UISprite::~UISprite() { Release(); }

Image* UISprite::CurrentImage() {
  // A sprite-set entry loads its image lazily and the cached pointer is refreshed on each call,
  // because UnloadResource can drop the entry's image; a file image returns the stored pointer.
  if (spriteEntry) {
    if (!spriteEntry->IsLoaded()) spriteEntry->LoadImage();
    image = spriteEntry->image.get();
  }
  return image;
}

void UISprite::Release() {
  // Also drops the hit mask; name and uv are left as they were.
  spriteEntry = nullptr;
  if (ownsImage) ownedImage_.reset();
  image = nullptr;
  ownsImage = false;
  FreeHitMask();
}

void UISprite::Load(const std::string& spriteName) {
  // The order of choice: an empty name clears everything, a name found in the sprite set wins over
  // a file, a name that looks like a file is loaded and owned, and any other name just releases
  // the picture. A sprite that had a hit mask gets a new one for the new picture.
  if (spriteName.empty()) {
    Release();
    name.clear();
    localized = false;
    return;
  }
  ownsImage = false;
  if (SpriteInstance* entry = SpriteSet::Instance().Find(spriteName)) {
    const bool hadMask = hitMask != nullptr;
    Release();
    entry->LoadImage();
    // A new entry restarts its animation at time 0 with no cycles counted.
    animationTime = 0.0f;
    spriteEntry = entry;
    cycles = 0;
    image = entry->image.get();
    localized = entry->IsLocalized();
    name = spriteName;
    if (hadMask) BuildHitMask();
    return;
  }
  if (ui_sprite_detail::LooksLikeFileName(spriteName)) {
    const bool hadMask = hitMask != nullptr;
    Release();
    Graphics* graphics = Graphics::Instance();
    // Without a graphics device no file is loaded; the failure is logged below and the sprite is
    // left without a picture.
    std::unique_ptr<Image> loaded = graphics ? graphics->LoadTexture(spriteName) : nullptr;
    // An image without pixels behind it is as good as none.
    if (loaded && !loaded->GetSurface()) loaded.reset();
    if (!loaded) {
      VLOG(MSG_ERROR, "Unable to load image " << spriteName << " into the UI sprite");
      return;
    }
    ownedImage_ = std::move(loaded);
    image = ownedImage_.get();
    ownsImage = true;
    localized = false;
    name = spriteName;
    if (hadMask) BuildHitMask();
    return;
  }
  Release();
}

bool UISprite::SetImage(const std::string& spriteName, const Vec2& corner1, const Vec2& corner2,
                        bool add) {
  // Only an empty name returns false; unlike Load it releases the picture but keeps the name. A
  // failed load still returns true.
  if (spriteName.empty()) {
    Release();
    return false;
  }
  const bool hadMask = hitMask != nullptr;
  Load(spriteName);
  // GetSize writes nothing when no picture loaded, so the size stays as it was.
  GetSize(size, 1.0f);
  uv1 = corner1;
  uv2 = corner2;
  additive = add;
  animationTime = 0.0f;
  // For a sprite-set entry this replaces the corners just set with the first frame's uv.
  Animate(0.0f);
  if (hadMask && HasImage()) BuildHitMask();
  return true;
}

void UISprite::ReloadIfLocalized() {
  if (!localized) return;
  // A copy is passed because Load writes name.
  const std::string again = name;
  Load(again);
}

void UISprite::UnloadResource() {
  // A set entry's image is freed only when loaded and not forced; the next CurrentImage loads it
  // again.
  if (spriteEntry) {
    if (spriteEntry->IsLoaded() && !spriteEntry->IsForced()) {
      res::ResMan::Instance().UnloadResource(spriteEntry->image->GetName());
      spriteEntry->image.reset();
      image = nullptr;
    }
    return;
  }
  if (image) {
    res::ResMan::Instance().UnloadResource(image->GetName());
    FreeHitMask();
  }
}

// Only stores the rectangle; drawing happens in the Render calls.
void UISprite::SetRect(const Vec2& pos, const Vec2& sz, float degrees, uint32_t argb) {
  position = pos;
  size = sz;
  rotation = degrees;
  color = argb;
}

bool UISprite::BindTexture() {
  if (Graphics* g = Graphics::Instance()) g->SetTexture(0, CurrentImage());
  return true;
}

// The u ends are swapped for a mirrored sprite, and additive blending is switched on for this draw
// only. Rotation is not applied here; RenderRotated does that.
bool UISprite::Render() {
  Graphics* g = Graphics::Instance();
  if (!g || !CurrentImage()) return false;
  Vec2 a = uv1;
  Vec2 b = uv2;
  if (mirror) std::swap(a.x, b.x);
  BuildSpriteQuad(quadMode, position, size, a, b, color, ui_sprite_detail::g_quad);
  BindTexture();
  if (additive) g->SetAdditiveBlend(true);
  g->DrawArray(ui_sprite_detail::g_quad, 6, GPT_TRIANGLELIST);
  if (additive) g->SetAdditiveBlend(false);
  return true;
}

// Turns the quad by rotation; mirror is not applied on this path.
bool UISprite::RenderRotated() {
  Graphics* g = Graphics::Instance();
  if (!g || !CurrentImage()) return false;
  BuildRotatedQuad(position, size, rotation, uv1, uv2, color, ui_sprite_detail::g_quad);
  BindTexture();
  if (additive) g->SetAdditiveBlend(true);
  g->DrawArray(ui_sprite_detail::g_quad, 6, GPT_TRIANGLELIST);
  if (additive) g->SetAdditiveBlend(false);
  return true;
}

// Draws only the part inside the clip rectangle, cutting the uv in proportion to the cut edges. No
// additive blending or rotation is applied.
bool UISprite::RenderClipped(const Vec2& clipMin, const Vec2& clipMax) {
  Graphics* g = Graphics::Instance();
  if (!g || !CurrentImage()) return false;
  const Vec2 end = position + size;
  const Vec2 top(std::max(position.x, clipMin.x), std::max(position.y, clipMin.y));
  const Vec2 bottom(std::min(end.x, clipMax.x), std::min(end.y, clipMax.y));
  // Nothing visible: also a sprite that only touches the rectangle or has no area.
  if (!(bottom.x > top.x) || !(bottom.y > top.y)) return false;

  const Vec2 span = uv2 - uv1;
  Vec2 a = uv1;
  Vec2 b = uv2;
  const float cutLeft = top.x - position.x;
  const float cutTop = top.y - position.y;
  const float cutRight = end.x - bottom.x;
  const float cutBottom = end.y - bottom.y;
  // Example: position.x 0.2, size.x 0.4, clipMin.x 0.3 cuts 0.1 from the left, a quarter of the
  // width, so a.x moves a quarter of the uv span.
  a.x += span.x * (cutLeft / size.x);
  a.y += span.y * (cutTop / size.y);
  b.x -= span.x * (cutRight / size.x);
  b.y -= span.y * (cutBottom / size.y);
  if (mirror) std::swap(a.x, b.x);

  const bool cut = cutLeft > 0.0f || cutTop > 0.0f || cutRight > 0.0f || cutBottom > 0.0f;
  const bool snap = PixelSnap;
  // Pixel snapping is off for a cut quad and restored after, so the cut edges stay where the uv
  // cut puts them.
  if (cut) PixelSnap = false;
  BuildQuad(top, bottom - top, a, b, color, ui_sprite_detail::g_quad);
  PixelSnap = snap;
  BindTexture();
  g->DrawArray(ui_sprite_detail::g_quad, 6, GPT_TRIANGLELIST);
  return true;
}

// Draws the sprite as if orbiting the pivot: the offset from pivot to centre is turned by 360 -
// rotation in pixel space. Without turn the quad is drawn unrotated, centred on pivot + r. With
// turn, position becomes pivot + r, taken as the centre as in the rotated hit test; with face the
// rotation points from the pivot along r plus extraAngle, or keeps the current rotation plus
// extraAngle when r is zero. Position and rotation are restored after.
void UISprite::RenderAroundPoint(const Vec2& pivot, bool turn, bool face, float extraAngle) {
  const Vec2 savedPosition = position;
  const float savedRotation = rotation;
  const Vec2 centre = position + size * 0.5f;
  const Vec2 r = ui_sprite_detail::TurnOnScreen(centre - pivot, 360.0f - rotation);
  if (!turn) {
    position = pivot + r - size * 0.5f;
    Render();
  } else {
    position = pivot + r;
    if (face) {
      rotation = (r.x == 0.0f && r.y == 0.0f) ? rotation + extraAngle
                                              : math::AngleBetween(pivot, pivot + r) + extraAngle;
    }
    RenderRotated();
  }
  position = savedPosition;
  rotation = savedRotation;
}

bool UISprite::Animate(float dt) {
  // A frozen sprite still refreshes its uv, but time does not advance; without a set entry nothing
  // happens and false is returned.
  if (frozen) dt = 0.0f;
  if (!spriteEntry) return false;
  CurrentImage();
  spriteEntry->GetFrameUV(animationTime, uv1, uv2);
  return spriteEntry->Advance(cycles, animationTime, dt, looping);
}

int UISprite::GetFrame() const {
  if (!spriteEntry) return 0;
  const int32_t count = spriteEntry->Frames();
  // Wraps the index into 0..count-1, negatives included: with 4 frames, -1 % 4 is -1, which
  // becomes 3.
  int32_t f = spriteEntry->FrameIndexAt(animationTime) % count;
  return f < 0 ? f + count : f;
}

void UISprite::GetSize(Vec2& out, float scale) const {
  // An unloaded entry writes nothing. A file image gives its uv span times its pixel size over the
  // screen size: a 256-pixel-wide image with u from 0 to 0.5 on a 1024-wide screen gives 0.125.
  if (spriteEntry) {
    if (!spriteEntry->IsLoaded()) return;
    spriteEntry->GetFrameSize(out);
    out *= scale;
    return;
  }
  if (!image) return;
  out.x = (uv2.x - uv1.x) * static_cast<float>(image->GetWidth()) * scale *
          ScreenMetrics.invWidth;
  out.y = (uv2.y - uv1.y) * static_cast<float>(image->GetHeight()) * scale *
          ScreenMetrics.invHeight;
}

void UISprite::GetImageSize(Vec2& out) const {
  // Unlike GetSize, this uses the absolute uv span, no scale and no frame size, and yields zero
  // without a picture.
  const Image* picture = spriteEntry ? spriteEntry->image.get() : image;
  if (!picture) {
    out = Vec2(0.0f, 0.0f);
    return;
  }
  out.x = std::fabs(uv2.x - uv1.x) * static_cast<float>(picture->GetWidth()) *
          ScreenMetrics.invWidth;
  out.y = std::fabs(uv2.y - uv1.y) * static_cast<float>(picture->GetHeight()) *
          ScreenMetrics.invHeight;
}

bool UISprite::IsRotated() const { return std::fabs(rotation) > 1e-6f; }

bool UISprite::HitTest(const Vec2& point, bool rotated) const {
  if (!rotated) {
    return point.x >= position.x && point.x <= position.x + size.x && point.y >= position.y &&
           point.y <= position.y + size.y;
  }
  // Quick reject by distance from position, the centre, beyond r times the square root of 2: a 0.2
  // by 0.1 sprite gives r 0.1 and rejects beyond about 0.141.
  const float r = 0.5f * std::max(size.x, size.y);
  const Vec2 d = point - position;
  if (d.x * d.x + d.y * d.y > 2.0f * r * r) return false;
  return math::PointInRotatedRect(point, position, size, rotation, true);
}

bool UISprite::HitTestPixel(const Vec2& point, bool rotated, float tolerance) const {
  if (!hitMask) return false;
  // The tolerance is a fraction of the mask size on each side: a 64-bit-wide mask and 0.05 give 3
  // bits each way.
  const int32_t hx = static_cast<int32_t>(static_cast<float>(hitMask->width) * tolerance);
  const int32_t hy = static_cast<int32_t>(static_cast<float>(hitMask->height) * tolerance);
  return HitTestPixelSpan(point, rotated, hx, hy);
}

bool UISprite::HitTestPixelSpan(const Vec2& point, bool rotated, int32_t halfX,
                                int32_t halfY) const {
  if (!hitMask || !hitMask->bits || !HitTest(point, rotated)) return false;
  // A sprite with no area cannot be hit, which also keeps the divisions below from dividing by
  // zero.
  if (!(size.x > 0.0f) || !(size.y > 0.0f)) return false;
  // Where the point lies in the drawn rectangle, 0..1 from its top-left corner.
  float fx = 0.0f;
  float fy = 0.0f;
  if (!rotated) {
    fx = (point.x - position.x) / size.x;
    fy = (point.y - position.y) / size.y;
  } else {
    Vec2 d = point - position;
    if (d.x != 0.0f || d.y != 0.0f) {
      // Back into the picture's frame: the drawing turned it counter-clockwise.
      const float rad = rotation * math::kDegToRad;
      const float c = std::cos(rad);
      const float s = std::sin(rad);
      const float px = d.x * ui_sprite_detail::ScreenW();
      const float py = d.y * ui_sprite_detail::ScreenH();
      d = Vec2((c * px - s * py) * ScreenMetrics.invWidth,
               (c * py + s * px) * ScreenMetrics.invHeight);
    }
    fx = (d.x + size.x * 0.5f) / size.x;
    fy = (d.y + size.y * 0.5f) / size.y;
  }
  return MaskAt(fx, fy, !rotated, halfX, halfY);
}

bool UISprite::MaskAt(float fx, float fy, bool unturned, int32_t halfX, int32_t halfY) const {
  // Through the texture rectangle (the current frame's, flips and trims included) to a bit
  // of the mask, which covers the whole picture.
  Vec2 a = uv1;
  Vec2 b = uv2;
  if (spriteEntry) spriteEntry->GetFrameUV(animationTime, a, b);
  if (mirror && unturned) std::swap(a.x, b.x);  // as Render draws it
  // Example: a frame whose u runs from 0.5 to 0.75 and fx 0.5 give u 0.625, which on a
  // 128-bit-wide mask is bit 80. Points outside the mask, or not a number, miss; any set bit in
  // the window around the point counts as a hit.
  const double u = static_cast<double>(a.x) + static_cast<double>(b.x - a.x) * fx;
  const double v = static_cast<double>(a.y) + static_cast<double>(b.y - a.y) * fy;
  const double mxf = std::floor(u * hitMask->width);
  const double myf = std::floor(v * hitMask->height);
  if (!(mxf >= 0.0) || !(myf >= 0.0) || mxf >= hitMask->width || myf >= hitMask->height) {
    return false;
  }
  const int32_t mx = static_cast<int32_t>(mxf);
  const int32_t my = static_cast<int32_t>(myf);
  halfX = std::clamp(halfX, 0, hitMask->width);
  halfY = std::clamp(halfY, 0, hitMask->height);
  const int32_t x0 = std::max(0, mx - halfX);
  const int32_t x1 = std::min(hitMask->width - 1, mx + halfX);
  const int32_t y0 = std::max(0, my - halfY);
  const int32_t y1 = std::min(hitMask->height - 1, my + halfY);
  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) {
      if (hitMask->Test(x, y)) return true;
    }
  }
  return false;
}

bool UISprite::BuildHitMask() {
  FreeHitMask();
  Image* source = nullptr;
  // An unloaded set entry gives no mask; a file image gives one from its own surface. The result
  // tells whether a mask exists.
  if (spriteEntry && spriteEntry->IsLoaded()) {
    source = spriteEntry->image.get();
  } else if (!spriteEntry) {
    source = image;
  }
  Surface* surface = source ? source->GetSurface() : nullptr;
  if (surface) hitMask = surface->CreateHitMask();
  return hitMask != nullptr;
}

void UISprite::FreeHitMask() { hitMask.reset(); }

bool UISprite::OpaqueAt(const Vec2& point, const Vec2& rectPos, const Vec2& rectSize) {
  // The test uses the given rectangle, not the sprite's own, with inclusive edges. No picture
  // means false; a picture with no mask to build, or a mask without bits, counts as opaque
  // everywhere.
  if (!(rectSize.x > 0.0f) || !(rectSize.y > 0.0f)) return false;
  if (point.x < rectPos.x || point.y < rectPos.y || point.x > rectPos.x + rectSize.x ||
      point.y > rectPos.y + rectSize.y) {
    return false;
  }
  if (!CurrentImage()) return false;
  if (!hitMask && !BuildHitMask()) return true;
  if (!hitMask->bits) return true;
  return MaskAt((point.x - rectPos.x) / rectSize.x, (point.y - rectPos.y) / rectSize.y, true, 0, 0);
}

}  // namespace ui

VANTOR_SEAM_DEFINE(ui::LoadingProgress, "ui::LoadingProgress")
