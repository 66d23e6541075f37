/*
 * Checks whether a UI widget's text can actually be read, in two ways. WhyNotReadable works on the
 * live widget tree: it takes the widgets in draw order and samples a grid over the text to find
 * opaque pictures drawn after it. WhyNotInFrame works on a captured frame: it predicts the text's
 * colour, counts matching pixels inside the text's rectangle and measures their contrast against
 * the background. Both return an empty string when the text passes, and otherwise a short reason
 * built from the figures they found. The occlusion test reads sprite pixels through a static cache
 * shared by every call, so each surface is read back only once.
 */
#include "play/play_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>

#include "graphics/font.h"
#include "graphics/image.h"
#include "play/play_shot.h"
#include "ui/sprite_set.h"
#include "ui/ui_manager.h"
#include "ui/ui_skin.h"
#include "ui/ui_sprite.h"
#include "ui/ui_widget.h"

namespace play {
namespace {

// Pictures with an alpha at least this high hide what lies under them.
constexpr uint32_t kOpaqueAlpha = 0xF0;
// Text is sampled at the centres of a 5×3 grid, 15 points in all, that spans its rectangle.
constexpr int kGridColumns = 5;
constexpr int kGridRows = 3;

// Row-major ARGB copy of a surface; argb stays null when the surface is empty or the read fails.
struct SurfacePixels {
  int width = 0;
  int height = 0;
  std::unique_ptr<uint32_t[]> argb;
};

// The pixels of the surfaces looked at so far; a surface is read once (a text check asks
// each frame until it holds).
const SurfacePixels* PixelsOf(Surface* surface, const std::string& name) {
  // The key includes width and height, so a resized surface is read again. An entry whose read
  // failed is also kept, so later lookups return null without retrying. Clearing everything past
  // 256 entries invalidates pointers returned earlier, so callers must use the result before the
  // next call.
  static std::map<std::tuple<const Surface*, std::string, int, int>, SurfacePixels> cache;
  const auto key = std::make_tuple(surface, name, surface->width, surface->height);
  auto found = cache.find(key);
  if (found != cache.end()) return found->second.argb ? &found->second : nullptr;
  if (cache.size() > 256) cache.clear();
  SurfacePixels& pixels = cache[key];
  pixels.width = surface->width;
  pixels.height = surface->height;
  if (pixels.width > 0 && pixels.height > 0) pixels.argb = surface->ReadPixels();
  return pixels.argb ? &pixels : nullptr;
}

// The alpha a sprite drawn over the rectangle gives the point, 0 outside it.
uint32_t SpriteAlphaAt(ui::UISprite& sprite, const Vec2& pos, const Vec2& size, const Vec2& p) {
  // Additive sprites only brighten what lies under them, so they never count as covering it. The
  // negated comparisons also reject NaN sizes.
  if (!sprite.HasImage() || sprite.additive || !(size.x > 0.0f) || !(size.y > 0.0f)) return 0;
  const float fx = (p.x - pos.x) / size.x;
  const float fy = (p.y - pos.y) / size.y;
  // Half-open test: a point on the right or bottom edge belongs to the next piece, not this one.
  if (fx < 0.0f || fx >= 1.0f || fy < 0.0f || fy >= 1.0f) return 0;
  Image* image = sprite.CurrentImage();
  Surface* surface = image ? image->GetSurface() : nullptr;
  if (!surface) return 0;
  const SurfacePixels* pixels = PixelsOf(surface, image->GetName());
  if (!pixels) return 0;
  Vec2 a = sprite.uv1;
  Vec2 b = sprite.uv2;
  // An animated sprite takes the UVs of its current frame in place of its fixed uv1/uv2.
  if (sprite.spriteEntry) sprite.spriteEntry->GetFrameUV(sprite.animationTime, a, b);
  if (sprite.mirror) std::swap(a.x, b.x);
  // Linear map from box fraction to texture coordinate, e.g. fx 0.5 with u from 0 to 0.5 gives u
  // 0.25, which is pixel 64 on a 256-wide surface.
  const double u = a.x + static_cast<double>(b.x - a.x) * fx;
  const double v = a.y + static_cast<double>(b.y - a.y) * fy;
  // The clamp keeps u at exactly 1.0, or UVs outside 0..1, from indexing past the row.
  const int x = std::clamp(static_cast<int>(u * pixels->width), 0, pixels->width - 1);
  const int y = std::clamp(static_cast<int>(v * pixels->height), 0, pixels->height - 1);
  return pixels->argb[static_cast<size_t>(y) * pixels->width + x] >> 24;
}

// Whether the widget's own picture (its skin or its state's image) hides the point.
bool OpaqueAt(ui::UIWidget* w, const Vec2& p) {
  // A tint more transparent than kOpaqueAlpha lets the text show through whatever the picture is.
  if ((w->color >> 24) < kOpaqueAlpha) return false;
  const Vec2 pos = w->position;
  const Vec2 size = w->size;
  if (p.x < pos.x || p.y < pos.y || p.x >= pos.x + size.x || p.y >= pos.y + size.y) return false;
  if (w->skinInstance) {
    ui::UISkinData* skin = w->skinInstance->GetSkin();
    if (!skin) return false;
    // An out-of-range visual state, or a state with no picture, falls back to the off element.
    const int state = w->visualState >= 0 && w->visualState < ui::kSkinStateCount ? w->visualState
                                                                                  : ui::kSkinOff;
    ui::UISkinElement* element = &skin->elements[state];
    if (!element->HasPicture()) element = &skin->elements[ui::kSkinOff];
    if (!element->HasPicture()) return false;
    if (element->singlePicture) {
      return SpriteAlphaAt(element->pieces[ui::UISkinElement::kSinglePiece], pos, size, p) >=
             kOpaqueAlpha;
    }
    // The nine pieces as the skin draws them.
    const Vec2 cell = element->cellSize;
    // Corners and edges keep cellSize and the centre stretches, e.g. size 0.3×0.2 with cell 0.05
    // gives an inner area of 0.2×0.1.
    const Vec2 inner = size - cell * 2.0f;
    const float columnX[3] = {pos.x, pos.x + cell.x, pos.x + cell.x + inner.x};
    const float rowY[3] = {pos.y, pos.y + cell.y, pos.y + cell.y + inner.y};
    const float columnW[3] = {cell.x, inner.x, cell.x};
    const float rowH[3] = {cell.y, inner.y, cell.y};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) {
        // Pieces are stored row by row, so column c of row r is at index c + 3r.
        if (SpriteAlphaAt(element->pieces[c + 3 * r], Vec2(columnX[c], rowY[r]),
                          Vec2(columnW[c], rowH[r]), p) >= kOpaqueAlpha) {
          return true;
        }
      }
    }
    return false;
  }
  // An invalid slot, or a slot without an image, falls back to sprite 0.
  int slot = w->GetImageSlot(w->visualState);
  if (slot < 0 || slot >= ui::UIWidget::kSpriteCount) slot = 0;
  ui::UISprite& sprite = w->sprites[slot].HasImage() ? w->sprites[slot] : w->sprites[0];
  // A rotated picture is not mapped back to its texture, so it is never counted as covering.
  if (w->rotation != 0.0f) return false;
  return SpriteAlphaAt(sprite, pos, size, p) >= kOpaqueAlpha;
}

// The widgets drawn, in the order they are drawn: panels in list order, each widget before
// its children, the tips panel last.
void CollectDrawn(ui::UIWidget* widget, std::vector<ui::UIWidget*>* out) {
  // An invisible widget hides its whole subtree, because its children are never visited.
  if (!widget->Visible) return;
  out->push_back(widget);
  std::vector<ui::UIWidget*> children;
  widget->CollectChildren(children);
  for (ui::UIWidget* child : children) {
    if (child) CollectDrawn(child, out);
  }
}

std::vector<ui::UIWidget*> DrawnWidgets() {
  std::vector<ui::UIWidget*> drawn;
  ui::UIManager& manager = ui::UIManager::Instance();
  // A hidden manager draws nothing, so every widget then counts as not drawn.
  if (!manager.visible) return drawn;
  for (ui::UIWidget* panel : manager.GetPanels()) {
    if (panel) CollectDrawn(panel, &drawn);
  }
  if (ui::UIWidget* tips = manager.GetTipsPanel()) CollectDrawn(tips, &drawn);
  return drawn;
}

// Unlike CollectDrawn this ignores visibility, so hidden widgets and their children are matched
// too.
void CollectNamed(const ui::UIWidget* widget, const std::string& name,
                  std::vector<const ui::UIWidget*>* out) {
  if (widget->GetName() == name) out->push_back(widget);
  std::vector<ui::UIWidget*> children;
  widget->CollectChildren(children);
  for (const ui::UIWidget* child : children) {
    if (child) CollectNamed(child, name, out);
  }
}

// The rectangle of a widget's text as laid out, or its box before any layout (screen
// fractions); false when it has no room.
bool TextRectangle(const ui::UIWidget* widget, Vec2* pos, Vec2* size) {
  const ui::UITextBlock& text = widget->text;
  *pos = text.textPos;
  *size = text.textSize;
  // Negated comparisons treat NaN like zero and fall back to the box.
  if (!(size->x > 0.0f) || !(size->y > 0.0f)) {
    *pos = text.boxPos;
    *size = text.boxSize;
  }
  return size->x > 0.0f && size->y > 0.0f;
}

uint32_t Channel(uint32_t colour, int shift) {
  return (colour >> shift) & 0xFF;
}

}  // namespace

std::string WhyNotInFrame(const ui::UIWidget* widget, const PlayPicture& frame) {
  Vec2 pos;
  Vec2 size;
  if (!TextRectangle(widget, &pos, &size)) return "no room for its text";
  constexpr float kAreaWidth = 1024.0f;
  constexpr float kAreaHeight = 768.0f;
  // Screen fractions are turned into pixels of a 1024×768 area. The far edges get one extra pixel
  // so that a partly covered pixel is included.
  const int rect[4] = {std::clamp(static_cast<int>(pos.x * kAreaWidth), 0, 1024),
                       std::clamp(static_cast<int>(pos.y * kAreaHeight), 0, 768),
                       std::clamp(static_cast<int>((pos.x + size.x) * kAreaWidth + 1.0f), 0, 1024),
                       std::clamp(static_cast<int>((pos.y + size.y) * kAreaHeight + 1.0f), 0, 768)};
  // Fewer than 2 pixels in either direction leaves too little to judge.
  if (rect[2] - rect[0] < 2 || rect[3] - rect[1] < 2) return "its text lies off the frame";
  const PlayPicture crop = CropGameArea(frame, rect);
  if (crop.argb.empty()) return "no frame";
  // The colour the font draws: the block's colour, tinted by the font.
  const ui::UITextBlock& text = widget->text;
  uint32_t colour = text.textColor;
  if (text.font) {
    uint32_t tinted = 0;
    for (int c = 0; c < 4; ++c) {
      // Channel c sits at shift 24−8c, so alpha uses tint[3] and red, green and blue use tint[0],
      // tint[1] and tint[2].
      const float tint = std::clamp(text.font->tint[(c + 3) % 4], 0.0f, 1.0f);
      tinted |= static_cast<uint32_t>(std::lround(Channel(colour, 24 - 8 * c) * tint))
                << (24 - 8 * c);
    }
    colour = tinted;
  }
  const uint32_t alpha = Channel(colour, 24);
  // snprintf truncates any message longer than this buffer instead of overflowing it.
  char figures[160];
  if (alpha < 0x40) {
    std::snprintf(figures, sizeof(figures), "its text is drawn transparent (alpha %u)", alpha);
    return figures;
  }
  uint32_t background = 0;
  uint32_t strongest = 0;
  // Only the background is used below; the strongest colour is ignored.
  TextContrast(crop, &background, &strongest);
  // A text drawn part transparent shows its colour over the background.
  uint32_t expected = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    // Alpha blend of the text over the background, e.g. red 200 at alpha 128 over black gives
    // 200·128/255 = 100.
    const uint32_t mixed =
        (Channel(colour, shift) * alpha + Channel(background, shift) * (255 - alpha)) / 255;
    expected |= mixed << shift;
  }
  constexpr int kNear = 40;
  size_t count = 0;
  uint64_t sum[3] = {0, 0, 0};
  for (uint32_t p : crop.argb) {
    // A pixel matches when each of red, green and blue lies within kNear of the expected colour;
    // alpha is ignored.
    bool near = true;
    for (int shift = 0; shift < 24 && near; shift += 8) {
      near = std::abs(static_cast<int>(Channel(p, shift)) -
                      static_cast<int>(Channel(expected, shift))) <= kNear;
    }
    if (!near) continue;
    ++count;
    for (int c = 0; c < 3; ++c) sum[c] += Channel(p, 8 * c);
  }
  // At least 0.5% of the crop must match, and never fewer than 3 pixels, e.g. a 100×20 crop needs
  // 10.
  const size_t needed = std::max<size_t>(3, crop.argb.size() / 200);
  if (count < needed) {
    std::snprintf(figures, sizeof(figures),
                  "the frame holds %zu pixels of its colour %06X in its rectangle (%d,%d-%d,%d), "
                  "not %zu; the background there is %06X",
                  count, expected & 0xFFFFFF, rect[0], rect[1], rect[2], rect[3], needed,
                  background);
    return figures;
  }
  uint32_t drawn = 0;
  // The matched pixels are averaged per channel; the loop only runs with count of at least 3, so
  // there is no division by zero.
  for (int c = 0; c < 3; ++c) drawn |= static_cast<uint32_t>(sum[c] / count) << (8 * c);
  const double contrast = ContrastRatio(drawn, background);
  if (contrast < kFrameTextContrast) {
    std::snprintf(figures, sizeof(figures),
                  "its colour %06X stands at %.2f:1 against the background %06X in the frame",
                  drawn, contrast, background);
    return figures;
  }
  // An empty string means the text was found with enough contrast.
  return "";
}

// Returns every widget with that exact name, in panel order with the tips panel last, whether
// shown or not.
std::vector<const ui::UIWidget*> WidgetsNamed(const std::string& name) {
  std::vector<const ui::UIWidget*> found;
  ui::UIManager& manager = ui::UIManager::Instance();
  for (const ui::UIWidget* panel : manager.GetPanels()) {
    if (panel) CollectNamed(panel, name, &found);
  }
  if (const ui::UIWidget* tips = manager.GetTipsPanel()) CollectNamed(tips, name, &found);
  return found;
}

std::string WhyNotReadable(const ui::UIWidget* widget) {
  // The IsShown check comes first, so a hidden widget reports "not shown" before draw order is
  // examined.
  if (!widget->IsShown()) return "not shown";
  const std::vector<ui::UIWidget*> drawn = DrawnWidgets();
  const auto at = std::find(drawn.begin(), drawn.end(), widget);
  if (at == drawn.end()) return "not drawn";
  Vec2 pos;
  Vec2 size;
  if (!TextRectangle(widget, &pos, &size)) return "no room for its text";
  // The rectangle is clipped to the unit screen; under 90% of its area on screen counts as off
  // screen.
  const float insideW = std::min(pos.x + size.x, 1.0f) - std::max(pos.x, 0.0f);
  const float insideH = std::min(pos.y + size.y, 1.0f) - std::max(pos.y, 0.0f);
  if (insideW <= 0.0f || insideH <= 0.0f ||
      insideW * insideH < 0.9f * size.x * size.y) {
    return "its text lies off the screen";
  }
  int covered = 0;
  for (int r = 0; r < kGridRows; ++r) {
    for (int c = 0; c < kGridColumns; ++c) {
      // Sample points are cell centres, e.g. the first one lies a tenth of the width and a sixth
      // of the height in from the corner.
      const Vec2 p(pos.x + size.x * (c + 0.5f) / kGridColumns,
                   pos.y + size.y * (r + 0.5f) / kGridRows);
      // Only widgets drawn after this one can cover it, and one opaque hit is enough for a point.
      for (auto later = at + 1; later != drawn.end(); ++later) {
        if (OpaqueAt(*later, p)) {
          ++covered;
          break;
        }
      }
    }
  }
  // With 15 points, 8 or more covered means most of the text is hidden.
  if (covered * 2 >= kGridColumns * kGridRows) return "its text lies under an opaque picture";
  return "";
}

}  // namespace play
