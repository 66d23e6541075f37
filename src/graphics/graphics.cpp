/*
 * Implements the device-independent parts of Graphics: the global instance pointer, the shared
 * scratch vertex and index arrays, primitive counting, recording the back-buffer size, the two
 * blend presets, and the black margins around the game area. DrawScreenBorder works out the margin
 * rectangles from the global ScreenOffset and the stored back-buffer size. It hands them to an
 * installed ScreenBorder first, and otherwise writes two-triangle quads into the scratch vertices
 * and draws them untextured.
 */
#include "graphics/graphics.h"

#include "core/screen_metrics.h"
#include "graphics/avi_image.h"
#include "graphics/image_cache.h"

Graphics* Graphics::instance_ = nullptr;

namespace {

// Other subsystems write up to 19,998 vertices in one draw; the array keeps a margin.
ScreenVertex g_scratchVertices[kScratchVertexCapacity];
uint16_t g_scratchIndices[kScratchIndexCapacity];

// Writes six opaque black vertices, as two triangles: top-left, top-right, bottom-right and
// top-left, bottom-right, bottom-left. out needs room for all six.
void WriteBar(ScreenVertex* out, const BorderRect& r) {
  const int32_t x1 = r.x + r.width;
  const int32_t y1 = r.y + r.height;
  const uint32_t black = 0xFF000000u;
  SetPretransformedVertex(&out[0], black, r.x, r.y, 0.0f, 0.0f);
  SetPretransformedVertex(&out[1], black, x1, r.y, 0.0f, 0.0f);
  SetPretransformedVertex(&out[2], black, x1, y1, 0.0f, 0.0f);
  SetPretransformedVertex(&out[3], black, r.x, r.y, 0.0f, 0.0f);
  SetPretransformedVertex(&out[4], black, x1, y1, 0.0f, 0.0f);
  SetPretransformedVertex(&out[5], black, r.x, y1, 0.0f, 0.0f);
}

}  // namespace

// Example: a strip of 5 vertices gives 3 triangles, and a list of 7 gives 2, because the remainder
// is dropped. The default case covers GPT_TRIANGLELIST and any unknown kind.
uint32_t PrimitiveCount(uint32_t kind, uint32_t n) {
  switch (kind) {
    case GPT_POINTLIST:
      return n;
    case GPT_LINELIST:
      return n / 2;
    case GPT_LINESTRIP:
    case GPT_TRIANGLEFAN:
      return n >= 1 ? n - 1 : 0;
    case GPT_TRIANGLESTRIP:
      return n >= 2 ? n - 2 : 0;
    default:
      return n / 3;
  }
}

Graphics::Graphics() = default;

Graphics::~Graphics() = default;

// The stored size is cut to 16 bits, but SetScreenMetrics gets the full values.
bool Graphics::SetBackBufferSize(uint32_t width, uint32_t height) {
  width_ = static_cast<uint16_t>(width);
  height_ = static_cast<uint16_t>(height);
  SetScreenMetrics(width, height);
  return true;
}

// With additive on, the destination factor is one, so colours add, and alpha test is off. With it
// off, the usual source-over blend applies and alpha test is on.
void Graphics::SetAdditiveBlend(bool additive) {
  if (additive) {
    SetRenderState(GRS_ALPHATEST, 0);
    SetRenderState(GRS_SRCBLEND, GBLEND_SRCALPHA);
    SetRenderState(GRS_DESTBLEND, GBLEND_ONE);
  } else {
    SetRenderState(GRS_ALPHATEST, 1);
    SetRenderState(GRS_SRCBLEND, GBLEND_SRCALPHA);
    SetRenderState(GRS_DESTBLEND, GBLEND_INVSRCALPHA);
  }
}

void Graphics::DrawScreenBorder() {
  const int32_t w = width_;
  const int32_t h = height_;
  const int32_t x0 = ScreenOffset.x;
  const int32_t y0 = ScreenOffset.y;
  // Example: width_ 1280 and ScreenOffset.x 160 give a left bar over x 0..160 and a right bar over
  // x 1440..1600, each height_ tall.
  const bool sides = x0 >= 1;
  const bool bars = y0 >= 1;
  if (!sides && !bars) return;

  BorderRect left{0, 0, 0, 0}, right{0, 0, 0, 0}, top{0, 0, 0, 0}, bottom{0, 0, 0, 0};
  if (sides) {
    left = {0, 0, x0, h};
    right = {w + x0, 0, x0, h};
  }
  if (bars) {
    top = {x0, 0, w, y0};
    bottom = {x0, h + y0, w, y0};
  }

  // A false result from Prepare falls back to the plain black bars.
  if (screenBorder_ && screenBorder_->Prepare(left, right, top, bottom)) {
    screenBorder_->Draw();
    return;
  }

  // At most 24 vertices go here, overwriting whatever prefix another client left in the shared
  // array.
  ScreenVertex* v = GetScratchVertices();
  uint32_t count = 0;
  if (sides) {
    WriteBar(v + count, left);
    WriteBar(v + count + 6, right);
    count += 12;
  }
  if (bars) {
    WriteBar(v + count, top);
    WriteBar(v + count + 6, bottom);
    count += 12;
  }
  // Unbinding stage 0 keeps an earlier texture from showing in the bars.
  SetTexture(0, nullptr);
  DrawArray(v, count, GPT_TRIANGLELIST);
}

ScreenVertex* GetScratchVertices() {
  return g_scratchVertices;
}

uint16_t* GetScratchIndices() {
  return g_scratchIndices;
}

void SetPretransformedVertex(ScreenVertex* vertex, uint32_t color, int32_t x, int32_t y, float u,
                             float v) {
  vertex->x = static_cast<float>(x);
  vertex->y = static_cast<float>(y);
  vertex->z = 0.0f;
  vertex->rhw = 1.0f;
  vertex->color = color;
  vertex->u = u;
  vertex->v = v;
}
