/*
 * Turns rectangles, rotated rectangles, sprites and line bands given in screen fractions into
 * pixel-space ScreenVertex triangle lists, and packs colours and copies pixel rows for the draw
 * path. Each builder scales by the ScreenMetrics width and height, adds ScreenOffset and writes
 * two triangles through SetVertex. Axis-aligned quads get their edges from QuadEdges, which also
 * applies PixelSnap, while the corner, rotated and band builders map each point themselves.
 * BuildQuad and BuildSpriteQuad hand off to BuildQuadGradient or BuildCornerQuad, which emit the
 * same vertex order: bottom-left, top-left, bottom-right, then top-right, bottom-right, top-left.
 */
#include "graphics/quad_builder.h"

#include <cmath>
#include <cstring>

#include "core/screen_metrics.h"

namespace {

// Every builder writes through here, so depth is always 0 and rhw always 1; only position, colour
// and texture coordinates vary.
void SetVertex(ScreenVertex* v, float x, float y, uint32_t color, float u, float tv) {
  v->x = x;
  v->y = y;
  v->z = 0.0f;
  v->rhw = 1.0f;
  v->color = color;
  v->u = u;
  v->v = tv;
}

// Worked example: -0.1 scales to -25.5, truncates to -25, and its low byte packs as 231.
uint32_t PackComponent(float c) {
  // Truncation toward zero, low 8 bits kept: the wrap is part of the packing. A value no
  // integer can hold (NaN, infinities) packs as 0.
  const float scaled = c * 255.0f;
  // 9.0e18 lies below the int64 limit, so the cast that follows is defined; the negated test also
  // sends NaN here, because NaN fails every comparison.
  if (!(std::fabs(scaled) < 9.0e18f)) return 0;
  const int64_t i = static_cast<int64_t>(scaled);
  return static_cast<uint32_t>(i) & 0xFFu;
}

struct Edges {
  float left, right, top, bottom;
};

// Worked example: on an 800-wide screen with x 0.25 and width 0.1, px is 200 and sx is 80, giving
// left 199.5 and right 279.5. All four edges take the same half-pixel shift, so the size is
// unchanged.
Edges QuadEdges(const Vec2& position, const Vec2& size) {
  const float w = static_cast<float>(ScreenMetrics.width);
  const float h = static_cast<float>(ScreenMetrics.height);
  float px = w * position.x;
  float py = h * position.y;
  float sx = w * size.x;
  float sy = h * size.y;
  // The position rounds to the nearest pixel. The size rounds up, with a 0.0005 slack so float
  // noise does not add a pixel: 100.0002 stays 100, but 100.3 becomes 101.
  if (PixelSnap) {
    px = std::floor(px + 0.5f);
    py = std::floor(py + 0.5f);
    sx = std::ceil(sx - 0.0005f);
    sy = std::ceil(sy - 0.0005f);
  }
  const float ox = static_cast<float>(ScreenOffset.x);
  const float oy = static_cast<float>(ScreenOffset.y);
  return {px - 0.5f + ox, px + sx - 0.5f + ox, py - 0.5f + oy, py + sy - 0.5f + oy};
}

}  // namespace

// Alpha goes in the top byte, then red, green and blue.
uint32_t PackColorARGB(float r, float g, float b, float a) {
  return (PackComponent(a) << 24) | (PackComponent(r) << 16) | (PackComponent(g) << 8) |
         PackComponent(b);
}

// uv1 goes to the top-left corner and uv2 to the bottom-right; the two triangles share the
// top-left to bottom-right diagonal.
int BuildQuadGradient(const Vec2& position, const Vec2& size, const Vec2& uv1, const Vec2& uv2,
                      uint32_t topLeft, uint32_t topRight, uint32_t bottomRight,
                      uint32_t bottomLeft, ScreenVertex* out) {
  const Edges e = QuadEdges(position, size);
  SetVertex(&out[0], e.left, e.bottom, bottomLeft, uv1.x, uv2.y);
  SetVertex(&out[1], e.left, e.top, topLeft, uv1.x, uv1.y);
  SetVertex(&out[2], e.right, e.bottom, bottomRight, uv2.x, uv2.y);
  SetVertex(&out[3], e.right, e.top, topRight, uv2.x, uv1.y);
  SetVertex(&out[4], e.right, e.bottom, bottomRight, uv2.x, uv2.y);
  SetVertex(&out[5], e.left, e.top, topLeft, uv1.x, uv1.y);
  return 6;
}

int BuildQuad(const Vec2& position, const Vec2& size, const Vec2& uv1, const Vec2& uv2,
              uint32_t color, ScreenVertex* out) {
  return BuildQuadGradient(position, size, uv1, uv2, color, color, color, color, out);
}

// The first null fallback below gives the unit square, the second gives opaque white. Corners are
// mapped straight to pixels here, without PixelSnap.
int BuildCornerQuad(ScreenVertex* out, const Vec2* uvs, const Vec2* corners,
                    const uint32_t* colors) {
  static const Vec2 kUnitUV[4] = {Vec2(0, 0), Vec2(0, 1), Vec2(1, 0), Vec2(1, 1)};
  static const uint32_t kWhite[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  if (!uvs) uvs = kUnitUV;
  if (!colors) colors = kWhite;
  const float w = static_cast<float>(ScreenMetrics.width);
  const float h = static_cast<float>(ScreenMetrics.height);
  const float ox = static_cast<float>(ScreenOffset.x);
  const float oy = static_cast<float>(ScreenOffset.y);
  // Indexes into the top-left, bottom-left, top-right, bottom-right input order, producing the
  // same vertex order as BuildQuadGradient.
  static const int kOrder[6] = {1, 0, 3, 2, 3, 0};
  for (int i = 0; i < 6; ++i) {
    const int c = kOrder[i];
    SetVertex(&out[i], w * corners[c].x - 0.5f + ox, h * corners[c].y - 0.5f + oy, colors[c],
              uvs[c].x, uvs[c].y);
  }
  return 6;
}

// 0.01745 approximates degrees to radians, and the sine of the angle plus a quarter turn serves as
// the cosine. The aspect ratios in a and b keep the turned shape square in pixels. At 0 degrees, a
// and b are 0, so the corners are the centre plus or minus half the size.
int BuildRotatedQuad(const Vec2& center, const Vec2& size, float degrees, const Vec2& uv1,
                     const Vec2& uv2, uint32_t color, ScreenVertex* out) {
  const float radians = degrees * 0.01745f;
  const float s = std::sin(radians);
  const float c = std::sin(radians + 1.57079f);
  const float a = ScreenMetrics.widthOverHeight * size.x * s * -0.5f;
  const float b = ScreenMetrics.heightOverWidth * size.y * s * 0.5f;
  const float cc = c * size.y * 0.5f;
  const float d = c * size.x * 0.5f;

  const float w = static_cast<float>(ScreenMetrics.width);
  const float h = static_cast<float>(ScreenMetrics.height);
  const float ox = static_cast<float>(ScreenOffset.x);
  const float oy = static_cast<float>(ScreenOffset.y);
  auto px = [&](float fx) { return fx * w + ox; };
  auto py = [&](float fy) { return fy * h + oy; };

  const float tlx = px(center.x - d - b), tly = py(center.y - a - cc);
  const float trx = px(center.x + d - b), try_ = py(center.y + a - cc);
  const float brx = px(center.x + d + b), bry = py(center.y + a + cc);
  const float blx = px(center.x - d + b), bly = py(center.y - a + cc);

  SetVertex(&out[0], tlx, tly, color, uv1.x, uv1.y);
  SetVertex(&out[1], trx, try_, color, uv2.x, uv1.y);
  SetVertex(&out[2], brx, bry, color, uv2.x, uv2.y);
  SetVertex(&out[3], tlx, tly, color, uv1.x, uv1.y);
  SetVertex(&out[4], brx, bry, color, uv2.x, uv2.y);
  SetVertex(&out[5], blx, bly, color, uv1.x, uv2.y);
  return 6;
}

// Mode 2 swaps uv1 and uv2, which flips both axes and gives the half turn. Modes 1 and 3 go
// through BuildCornerQuad instead, so they are not pixel-snapped.
int BuildSpriteQuad(int mode, const Vec2& position, const Vec2& size, const Vec2& uv1,
                    const Vec2& uv2, uint32_t color, ScreenVertex* out) {
  if (mode == 2) return BuildQuad(position, size, uv2, uv1, color, out);
  if (mode != 1 && mode != 3) return BuildQuad(position, size, uv1, uv2, color, out);

  // A quarter turn swaps the extent so the image keeps its pixel size.
  const float across = ScreenMetrics.heightOverWidth * size.y;
  // Worked example: on 1600 by 900 with size (0.1, 0.2), the image is 160 by 180 pixels. Turned,
  // across is 0.1125 of the width (180 pixels) and down is 0.178 of the height (160 pixels).
  const float down = ScreenMetrics.widthOverHeight * size.x;
  const Vec2 corners[4] = {position, Vec2(position.x, position.y + down),
                           Vec2(position.x + across, position.y),
                           Vec2(position.x + across, position.y + down)};
  const uint32_t colors[4] = {color, color, color, color};
  // Mode 1 puts the texture's top-left at the screen top-right, so the image reads turned
  // clockwise; mode 3 mirrors that.
  if (mode == 1) {
    const Vec2 uvs[4] = {Vec2(uv1.x, uv2.y), Vec2(uv2.x, uv2.y), Vec2(uv1.x, uv1.y),
                         Vec2(uv2.x, uv1.y)};
    return BuildCornerQuad(out, uvs, corners, colors);
  }
  const Vec2 uvs[4] = {Vec2(uv2.x, uv1.y), Vec2(uv1.x, uv1.y), Vec2(uv2.x, uv2.y),
                       Vec2(uv1.x, uv2.y)};
  return BuildCornerQuad(out, uvs, corners, colors);
}

// The side offset is the segment's direction turned a quarter, taken in screen fractions and then
// scaled to pixels by thickness.
int BuildLineQuadUV(const Vec2& start, const Vec2& end, float thickness, uint32_t colorA,
                    uint32_t colorB, const Vec2& uvA, const Vec2& uvB, ScreenVertex* out) {
  const float w = static_cast<float>(ScreenMetrics.width);
  const float h = static_cast<float>(ScreenMetrics.height);
  const float dx = end.x - start.x;
  const float ny = start.y - end.y;
  float length = std::sqrt(dx * dx + ny * ny);
  // When start equals end, the offsets come out 0 instead of dividing by zero, which leaves a
  // zero-area band.
  if (length == 0.0f) length = 1.0f;
  const float nx = (ny / length) * w * thickness;
  const float my = ScreenMetrics.widthOverHeight * (dx / length) * h * thickness;

  const float ox = static_cast<float>(ScreenOffset.x);
  const float oy = static_cast<float>(ScreenOffset.y);
  const float x0 = w * start.x + ox, y0 = h * start.y + oy;
  const float x1 = w * end.x + ox, y1 = h * end.y + oy;

  SetVertex(&out[0], x0 - nx, y0 - my, colorA, uvA.x, uvB.y);
  SetVertex(&out[1], x1 + nx, y1 + my, colorA, uvB.x, uvA.y);
  SetVertex(&out[2], x0 + nx, y0 + my, colorB, uvB.x, uvB.y);
  SetVertex(&out[3], x0 - nx, y0 - my, colorA, uvA.x, uvB.y);
  SetVertex(&out[4], x1 - nx, y1 - my, colorB, uvA.x, uvA.y);
  SetVertex(&out[5], x1 + nx, y1 + my, colorB, uvB.x, uvA.y);
  return 6;
}

int BuildSquareBandUV(const Vec2& start, const Vec2& end, float thickness, uint32_t colorA,
                      uint32_t colorB, const Vec2& uvA, const Vec2& uvB, ScreenVertex* out) {
  const float w = static_cast<float>(ScreenMetrics.width);
  const float h = static_cast<float>(ScreenMetrics.height);
  const float ox = static_cast<float>(ScreenOffset.x);
  const float oy = static_cast<float>(ScreenOffset.y);
  const float x0 = w * start.x + ox, y0 = h * start.y + oy;
  const float x1 = w * end.x + ox, y1 = h * end.y + oy;
  // The side offset is taken square to the segment in pixels: square to it in screen
  // fractions it would lean on a screen that is not square, and a turned picture shears.
  float length = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
  // Same zero-length guard; both offsets use the width, so thickness counts screen-width fractions
  // on both axes.
  if (length == 0.0f) length = 1.0f;
  const float nx = ((y0 - y1) / length) * w * thickness;
  const float my = ((x1 - x0) / length) * w * thickness;

  SetVertex(&out[0], x0 - nx, y0 - my, colorA, uvA.x, uvB.y);
  SetVertex(&out[1], x1 + nx, y1 + my, colorA, uvB.x, uvA.y);
  SetVertex(&out[2], x0 + nx, y0 + my, colorB, uvB.x, uvB.y);
  SetVertex(&out[3], x0 - nx, y0 - my, colorA, uvA.x, uvB.y);
  SetVertex(&out[4], x1 - nx, y1 - my, colorB, uvA.x, uvA.y);
  SetVertex(&out[5], x1 + nx, y1 + my, colorB, uvB.x, uvA.y);
  return 6;
}

int BuildLineQuad(const Vec2& start, const Vec2& end, float thickness, uint32_t colorA,
                  uint32_t colorB, ScreenVertex* out) {
  // u goes from 0 to 1 across the band while v stays at 0.5, so a texture is sampled along a
  // single middle row.
  return BuildLineQuadUV(start, end, thickness, colorA, colorB, Vec2(0.0f, 0.5f), Vec2(1.0f, 0.5f),
                         out);
}

bool CopyPixelRows(void* destination, const void* source, int32_t width, int32_t height,
                   int32_t destinationPitch, int32_t bytesPerPixel) {
  const int64_t rowBytes = static_cast<int64_t>(width) * bytesPerPixel;
  auto* dst = static_cast<uint8_t*>(destination);
  const auto* src = static_cast<const uint8_t*>(source);
  // When rows are packed at the destination too, a single memcpy moves the whole block. A zero
  // height or width copies nothing but still succeeds.
  if (destinationPitch == rowBytes) {
    if (height > 0 && rowBytes > 0) {
      std::memcpy(dst, src, static_cast<size_t>(rowBytes) * static_cast<size_t>(height));
    }
    return true;
  }
  if (destinationPitch < rowBytes) return false;
  // Worked example: width 100 at 4 bytes gives 400 bytes per row. With a pitch of 512, each row
  // copies 400 bytes, the source advances 400 and the destination advances 512.
  for (int32_t y = 0; y < height; ++y) {
    if (rowBytes > 0) std::memcpy(dst, src, static_cast<size_t>(rowBytes));
    src += rowBytes;
    dst += destinationPitch;
  }
  return true;
}
