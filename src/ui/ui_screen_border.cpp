/*
 * Fills the device's border bars with pictures. The constructor loads one sprite per bar. Setup,
 * called through Prepare, checks each bar's rectangle against its picture's pixel size and
 * computes the texture window to show. Render, called through Draw, draws each placed bar as two
 * triangles in screen pixels. Nothing draws until a Setup succeeds, and every Setup first clears
 * all bars.
 */
#include "ui/ui_screen_border.h"

#include <cmath>
#include <cstdint>

#include "core/screen_metrics.h"
#include "graphics/graphics.h"

namespace ui {

namespace {

// Image spans computed from fractions carry float noise; an exact 256 must not become 257.
int32_t ScreenBorderPixels(float fraction, uint32_t screen) {
  // Example: 0.2 × 1280 can come out as 256.00002. ceil alone would give 257, but subtracting 1e-3
  // first gives 256.
  return static_cast<int32_t>(std::ceil(fraction * static_cast<float>(screen) - 1e-3f));
}

bool ScreenBorderBarExists(const BorderRect& r) {
  return r.width >= 1 && r.height >= 1;
}

}  // namespace

UIScreenBorder::UIScreenBorder(const std::string& left, const std::string& right,
                               const std::string& top, const std::string& bottom) {
  const std::string* names[kBarCount] = {&left, &right, &top, &bottom};
  for (int i = 0; i < kBarCount; ++i) {
    // Left and right are loaded even with an empty name; an empty top or bottom is skipped.
    if (i >= kTop && names[i]->empty()) continue;
    bars_[i].sprite.SetImage(*names[i], Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  }
}

void UIScreenBorder::Tick(float dt) {
  for (BarEntry& bar : bars_) {
    if (bar.sprite.HasImage()) bar.sprite.Animate(dt);
  }
}

bool UIScreenBorder::Setup(const BorderRect& left, const BorderRect& right,
                           const BorderRect& top, const BorderRect& bottom) {
  // prepared_ stays false until every bar is placed, so a refused bar makes Render draw nothing.
  prepared_ = false;
  const BorderRect* rects[kBarCount] = {&left, &right, &top, &bottom};
  for (int i = 0; i < kBarCount; ++i) {
    // A bar of an earlier mode must not be drawn again when it is gone now.
    bars_[i].rect = BorderRect{0, 0, 0, 0};
    if (!ScreenBorderBarExists(*rects[i])) continue;
    // Setup stops at the first refused bar, leaving the later bars' rectangles zeroed.
    if (!PlaceBar(i, *rects[i])) return false;
  }
  prepared_ = true;
  return true;
}

bool UIScreenBorder::PlaceBar(int bar, const BorderRect& rect) {
  BarEntry& entry = bars_[bar];
  UISprite& sprite = entry.sprite;
  // A bar without a picture is accepted, but its rectangle stays zero, so it is not drawn.
  if (!sprite.HasImage()) return true;

  Vec2 size(0.0f, 0.0f);
  sprite.GetSize(size, 1.0f);
  const int32_t imageW = ScreenBorderPixels(size.x, ScreenMetrics.width);
  const int32_t imageH = ScreenBorderPixels(size.y, ScreenMetrics.height);
  // Refused when the bar is wider or taller in pixels than the picture.
  if (imageW < 1 || imageH < 1 || rect.width > imageW || rect.height > imageH) return false;

  entry.rect = rect;
  // The window is cut from the sprite's own texture rectangle, so a picture from an atlas
  // shows its own pixels and not its neighbour's.
  const float u1 = sprite.uv1.x, u2 = sprite.uv2.x, v1 = sprite.uv1.y, v2 = sprite.uv2.y;
  const float shownW = static_cast<float>(rect.width) / static_cast<float>(imageW);
  const float shownH = static_cast<float>(rect.height) / static_cast<float>(imageH);
  Window w{u1, v1, u2, v2};
  switch (bar) {
    case kLeft:  // the right-hand end of the picture touches the game area
      // Example: a 100-pixel left bar over a 256-pixel picture with u from 0 to 1 gives shownW
      // 0.390625 and left = 0.609375, which is the picture's rightmost 100 pixels.
      w.left = u2 - (u2 - u1) * shownW;
      break;
    case kRight:
      w.right = u1 + (u2 - u1) * shownW;
      break;
    case kTop:  // the bottom end
      w.top = v2 - (v2 - v1) * shownH;
      break;
    default:
      w.bottom = v1 + (v2 - v1) * shownH;
      break;
  }
  entry.window = w;
  return true;
}

void UIScreenBorder::Render() {
  Graphics* graphics = Graphics::Instance();
  if (!prepared_ || !graphics) return;
  graphics->SetDefaultRenderStates();
  // The same scratch vertices serve every bar; each bar is drawn before the next one overwrites
  // them.
  ScreenVertex* v = GetScratchVertices();
  const uint32_t white = 0xFFFFFFFFu;
  for (BarEntry& bar : bars_) {
    if (!bar.sprite.HasImage() || !ScreenBorderBarExists(bar.rect)) continue;
    const BorderRect& r = bar.rect;
    const Window& w = bar.window;
    const int32_t x1 = r.x + r.width;
    const int32_t y1 = r.y + r.height;
    // Two triangles, vertices 0-1-2 and 3-4-5, cover the bar from (x, y) to (x + width, y +
    // height) in pixels, with white vertices.
    SetPretransformedVertex(&v[0], white, r.x, r.y, w.left, w.top);
    SetPretransformedVertex(&v[1], white, x1, r.y, w.right, w.top);
    SetPretransformedVertex(&v[2], white, x1, y1, w.right, w.bottom);
    SetPretransformedVertex(&v[3], white, r.x, r.y, w.left, w.top);
    SetPretransformedVertex(&v[4], white, x1, y1, w.right, w.bottom);
    SetPretransformedVertex(&v[5], white, r.x, y1, w.left, w.bottom);
    bar.sprite.BindTexture();
    graphics->DrawArray(v, 6, GPT_TRIANGLELIST);
  }
}

}  // namespace ui
