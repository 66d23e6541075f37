/*
 * Draws a picture along the segment from start to end. Render either hands the whole segment to
 * one stretched quad or asks BuildTiles for rotated tiles and draws them all from the shared
 * scratch vertices in one call. BuildTiles works in pixels: it converts the line's ends and the
 * picture's height to pixels, chooses a step, splits the length according to the mode, and
 * converts each tile's centre and size back to screen fractions. Pixel snapping is off throughout
 * Render.
 */
#include "vfx/textured_line.h"

#include <algorithm>
#include <cmath>

#include "core/screen_metrics.h"
#include "graphics/graphics.h"
#include "graphics/quad_builder.h"

namespace vfx {

namespace {

// A step below this, or a NaN step, yields no tiles, so a tiny or negative tile length cannot
// produce a huge tile count.
constexpr float kTexturedLineMinStep = 2.0f;  // pixels
constexpr float kTexturedLineRadToDeg = 57.29578f;

// Clears the pixel-snapping switch for a scope and puts it back on every way out.
class TexturedLineNoSnap {
 public:
  // Saves the global switch and clears it; the destructor restores the saved value on any exit
  // from the scope.
  TexturedLineNoSnap() : saved_(PixelSnap) { PixelSnap = false; }
  ~TexturedLineNoSnap() { PixelSnap = saved_; }
  TexturedLineNoSnap(const TexturedLineNoSnap&) = delete;
  TexturedLineNoSnap& operator=(const TexturedLineNoSnap&) = delete;

 private:
  bool saved_;
};

}  // namespace

bool VFXTexturedLine::SetImage(const std::string& name, int32_t lineMode, float width) {
  // The picture is loaded before mode or width is touched, so a failed load leaves both as they
  // were.
  picture.SetImage(name, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  if (!picture.HasImage()) return false;
  mode = lineMode;
  if (width > 0.0f) {
    halfWidth = width;
  } else {
    Vec2 natural(0.0f, 0.0f);
    picture.GetSize(natural, 1.0f);
    // Half of the picture's natural width at unit scale.
    halfWidth = natural.x * 0.5f;
  }
  return true;
}

void VFXTexturedLine::SetPoints(const Vec2& from, const Vec2& to) {
  start = from;
  end = to;
}

void VFXTexturedLine::Update(float dt) {
  picture.Animate(dt);
}

void VFXTexturedLine::BuildTiles(std::vector<Tile>& tiles, const Vec2& origin, float scale) {
  tiles.clear();
  const float W = static_cast<float>(ScreenMetrics.width);
  const float H = static_cast<float>(ScreenMetrics.height);
  Vec2 a = (start - origin) * scale;
  Vec2 b = (end - origin) * scale;
  // Multiplying screen fractions by the screen size gives pixels, so the length and the angle are
  // measured in the same unit on both axes.
  a = Vec2(a.x * W, a.y * H);
  b = Vec2(b.x * W, b.y * H);
  Vec2 tileSize(0.0f, 0.0f);
  picture.GetSize(tileSize, scale);
  // A tile's extent along the line is the picture's height, in pixels.
  const float tileLength = tileSize.y * H;

  const Vec2 d = b - a;
  const float length = d.Length();
  // With overlap, the step shrinks by the half width in pixels, and each tile is drawn that much
  // longer than its step (see the height below).
  float o = overlap ? W * halfWidth : 0.0f;
  const float step = tileLength - o;
  // Returns no tiles when the step is under two pixels or NaN, or when the line is shorter than
  // half of the half width in pixels.
  if (!(step >= kTexturedLineMinStep) || W * halfWidth * 0.5f > length) return;

  const Vec2 u = d / length;
  // The direction's angle measured from the +y axis, in degrees, plus 180.
  const float rotation = std::atan2(u.x, u.y) * kTexturedLineRadToDeg + 180.0f;

  // The number of whole steps in the length; for example, 100 px with a 30 px step gives 3.
  int64_t n = static_cast<int64_t>(length / step);
  // Full tiles are laid a step apart (drawn a tile long): with overlapping tiles the count
  // and the places then agree, and the short tile never gets a negative length.
  float first = step;
  float middle = step;
  float last = step;
  if (mode == kShortFirstTile) {
    // The first tile takes what is left after n - 1 full steps: 100 - 2 x 30 = 40, followed by two
    // 30 px tiles.
    first = length - static_cast<float>(n - 1) * step;
  } else if (mode == kShortLastTile) {
    last = length - static_cast<float>(n - 1) * step;
  } else if (n >= 1) {
    // Stretch mode spreads the length evenly: 100 / 3 gives three tiles of about 33.3 px.
    first = middle = last = length / static_cast<float>(n);
  }
  // A line shorter than one step becomes a single tile of its own length, with no overlap added.
  if (n < 1) {
    n = 1;
    first = middle = last = length;
    o = 0.0f;
  }
  // Each tile is drawn as one quad of the scratch vertices.
  n = std::min<int64_t>(n, kScratchVertexCapacity / 6);

  tiles.reserve(static_cast<size_t>(n));
  float s = 0.0f;
  for (int64_t i = 0; i < n; ++i) {
    float tile = middle;
    if (i == 0) {
      tile = first;
    } else if (i == n - 1) {
      tile = last;
    }
    const float e = s + tile;
    // Tile ends come from the running distance s along d, so consecutive tiles meet end to end.
    const Vec2 ps = a + d * (s / length);
    const Vec2 pe = a + d * (e / length);
    const Vec2 centre = (ps + pe) * 0.5f;
    // The centre goes back to screen fractions. The width stays in screen-width fractions, while
    // the height (plus any overlap) becomes a fraction of the screen height.
    tiles.push_back({centre.x / W, centre.y / H, 2.0f * halfWidth, (e - s + o) / H, rotation});
    s = e;
  }
}

void VFXTexturedLine::RenderStretched(const Vec2& origin, float scale) {
  Graphics* g = Graphics::Instance();
  // Nothing is drawn without a graphics device or a current image.
  if (!g || !picture.CurrentImage()) return;
  ScreenVertex* out = GetScratchVertices();
  const int count = BuildLineQuad((start - origin) * scale, (end - origin) * scale,
                                  scale * halfWidth, color, color, out);
  picture.BindTexture();
  // Additive blending is switched on for this draw only and turned off afterwards.
  if (picture.additive) g->SetAdditiveBlend(true);
  g->DrawArray(out, static_cast<uint32_t>(count), GPT_TRIANGLELIST);
  if (picture.additive) g->SetAdditiveBlend(false);
}

void VFXTexturedLine::Render(const Vec2& origin, float scale) {
  // Snapping stays off until Render returns, on both paths.
  TexturedLineNoSnap noSnap;
  if (mode == kStretchedQuad) {
    RenderStretched(origin, scale);
    return;
  }
  Graphics* g = Graphics::Instance();
  if (!g || !picture.CurrentImage()) return;
  // tiles_ is refilled in place, so its capacity carries over between frames.
  BuildTiles(tiles_, origin, scale);
  if (tiles_.empty()) return;
  // All tiles in one draw: they share the picture.
  ScreenVertex* out = GetScratchVertices();
  uint32_t count = 0;
  // Each quad is written straight after the previous one; count grows by the vertex count each
  // call reports.
  for (const Tile& tile : tiles_) {
    count += static_cast<uint32_t>(BuildRotatedQuad(Vec2(tile.x, tile.y),
                                                    Vec2(tile.width, tile.height), tile.rotation,
                                                    picture.uv1, picture.uv2, color, out + count));
  }
  picture.BindTexture();
  if (picture.additive) g->SetAdditiveBlend(true);
  g->DrawArray(out, count, GPT_TRIANGLELIST);
  if (picture.additive) g->SetAdditiveBlend(false);
}

}  // namespace vfx
