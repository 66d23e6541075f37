/*
 * Simulates ripples on a grid of integer heights and draws a background through them. Create sizes
 * the two height buffers, the ground map, a power-of-two render target, and a fixed vertex and
 * index grid taken from the extents at view (0, 0). Disturb and SetHeight raise inner water cells.
 * Update runs the two-buffer wave rule over the cells in view, at most one step per call, once
 * accumulated time exceeds 1/30 s, and then swaps the buffers. Each frame the background is drawn
 * into the target between BeginBackground and EndBackground. Render then turns height slopes into
 * texture offsets and colours and draws the target through the grid.
 */
#include "vfx/water_surface.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "graphics/debug_draw.h"
#include "graphics/graphics.h"
#include "graphics/image.h"
#include "graphics/image_cache.h"
#include "graphics/quad_builder.h"

namespace vfx {

namespace {

// Bounds the two height arrays and the ground map that a bad grid size would ask for.
constexpr int64_t kWaterMaxCells = int64_t{1} << 22;
// The number of vertices a 16-bit index can address.
constexpr int64_t kWaterMaxVertices = 65536;
// Length of one simulation step, in seconds.
constexpr float kWaterStep = 1.0f / 30.0f;

// Smallest power of two that is at least value, from 2 up to 2^30. For example, 800 gives 1024,
// 1024 gives 1024 and 1 gives 2; anything above 2^30 gives 0.
uint32_t WaterPowerOfTwo(int64_t value) {
  for (int k = 1; k <= 30; ++k) {
    if ((int64_t{1} << k) >= value) return 1u << k;
  }
  return 0;
}

int32_t WaterTrunc(float v) {
  // NaN and values beyond about 2e9 either way become 0, so the cast to int32 always receives a
  // value in range.
  if (!(v > -2.0e9f && v < 2.0e9f)) return 0;
  return static_cast<int32_t>(v);
}

uint32_t WaterChannel(float v) {
  // Truncates, then clamps to 0..255: 300.7 gives 255 and -3 gives 0.
  const int32_t c = std::clamp(WaterTrunc(v), 0, 255);
  return static_cast<uint32_t>(c);
}

}  // namespace

VFXWater::VFXWater(const Vec2& position, const Vec2& size) : position_(position), size_(size) {}

// Each buffer is logged only if it was allocated. The render target goes back through Graphics
// rather than being deleted here.
VFXWater::~VFXWater() {
  if (current_) VLOG(MSG_COMMENT, "   Erasing grid");
  current_.reset();
  if (last_) VLOG(MSG_COMMENT, "   Erasing last grid");
  last_.reset();
  if (ground_) VLOG(MSG_COMMENT, "   Erasing Ground-definition");
  ground_.reset();
  if (indices_) VLOG(MSG_COMMENT, "   Erasing Index Array");
  indices_.reset();
  if (vertices_) VLOG(MSG_COMMENT, "   Erasing Vertex Array");
  vertices_.reset();
  if (target_) {
    VLOG(MSG_COMMENT, "   Erasing Texture Cache");
    Graphics::ReleaseRenderTarget(target_);
    target_ = nullptr;
  }
  background_.Release();
}

bool VFXWater::Create(int32_t columns, int32_t rows, const std::string& background) {
  // The rule reads the four neighbours of every inner cell, so a grid needs an inner cell.
  if (columns < 3 || rows < 3 ||
      static_cast<int64_t>(columns) * static_cast<int64_t>(rows) > kWaterMaxCells) {
    VLOG(MSG_ERROR, "Water grid of " << columns << " x " << rows << " refused");
    return false;
  }
  columns_ = columns;
  rows_ = rows;
  // A cell's size, in the same units as position and size.
  cellWidth_ = size_.x / static_cast<float>(columns);
  cellHeight_ = size_.y / static_cast<float>(rows);
  const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
  current_ = std::make_unique<int32_t[]>(cells);
  last_ = std::make_unique<int32_t[]>(cells);
  ground_ = std::make_unique<uint8_t[]>(cells);
  VLOG(MSG_COMMENT, "    Grid reset");
  // The ground map starts as all water.
  ClearGround();
  VLOG(MSG_COMMENT, "    Ground Cleared");
  SetBackground(background);
  VLOG(MSG_COMMENT, "    Background texture " << background);

  // The target is the smallest power of two covering the screen each way; for example, 1280 x 720
  // gives 2048 x 1024.
  targetWidth_ = static_cast<int32_t>(WaterPowerOfTwo(ScreenMetrics.width));
  targetHeight_ = static_cast<int32_t>(WaterPowerOfTwo(ScreenMetrics.height));
  // A second Create releases the earlier target before acquiring a new one.
  if (target_) Graphics::ReleaseRenderTarget(target_);
  target_ = Graphics::AcquireRenderTarget(static_cast<uint32_t>(targetWidth_),
                                          static_cast<uint32_t>(targetHeight_), 16, __FILE__,
                                          "vfx::VFXWater::Create", __LINE__);
  if (!target_) {
    VLOG(MSG_ERROR,
         "Failed to create a Render Target that's " << targetWidth_ << " x " << targetHeight_);
    return false;
  }
  // Cleared once here; BeginBackground clears it again every frame.
  target_->Clear(0xFF00FF);
  VLOG(MSG_COMMENT, "    cache Cleared");

  // The extents at view (0, 0) fix the vertex grid's size from now on; Render fills the same
  // number of vertices for every view.
  const WaterExtents e = GetExtents(Vec2(0.0f, 0.0f));
  const int32_t vc = e.lastX - e.firstX + 1;
  const int32_t vr = e.lastY - e.firstY + 1;
  VLOG(MSG_COMMENT, "    Extents calculated : " << vc << "x" << vr);
  // This limit also keeps every index below 65536.
  if (vc < 1 || vr < 1 || static_cast<int64_t>(vc) * vr > kWaterMaxVertices) {
    VLOG(MSG_ERROR, "Water vertex grid of " << vc << " x " << vr << " does not fit 16-bit indices");
    vertexColumns_ = vertexRows_ = 0;
    return false;
  }
  vertexColumns_ = vc;
  vertexRows_ = vr;
  vertices_ = std::make_unique<ScreenVertex[]>(static_cast<size_t>(vc) * static_cast<size_t>(vr));
  // Two triangles per quad; for example, 40 x 30 vertices give 39 x 29 x 6 = 6786 indices.
  indexCount_ = static_cast<uint32_t>((vc - 1) * (vr - 1) * 6);
  // At least one element, so the array exists even when there are no quads.
  indices_ = std::make_unique<uint16_t[]>(std::max<uint32_t>(indexCount_, 1));
  uint32_t n = 0;
  const int32_t w = vc;
  for (int32_t c = 0; c + 1 < vc; ++c) {
    for (int32_t r = 0; r + 1 < vr; ++r) {
      // Indices are row-major (w * r + c) whatever the loop order, and each quad is split along
      // its top-left to bottom-right diagonal.
      indices_[n++] = static_cast<uint16_t>(w * r + c);
      indices_[n++] = static_cast<uint16_t>(w * r + c + 1);
      indices_[n++] = static_cast<uint16_t>(w * (r + 1) + c + 1);
      indices_[n++] = static_cast<uint16_t>(w * r + c);
      indices_[n++] = static_cast<uint16_t>(w * (r + 1) + c + 1);
      indices_[n++] = static_cast<uint16_t>(w * (r + 1) + c);
    }
  }
  VLOG(MSG_COMMENT, "    Index buffer setup");
  return true;
}

void VFXWater::SetBackground(const std::string& name) {
  background_.SetImage(name, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
}

void VFXWater::ClearGround() {
  if (ground_) std::fill_n(ground_.get(), static_cast<size_t>(columns_) * rows_, uint8_t{0});
}

bool VFXWater::IsGround(int32_t x, int32_t y) const {
  if (!ground_ || x < 0 || y < 0 || x >= columns_ || y >= rows_) return false;
  return ground_[static_cast<size_t>(columns_) * y + x] != 0;
}

void VFXWater::SetGround(int32_t x, int32_t y, bool ground) {
  if (!ground_ || x < 0 || y < 0 || x >= columns_ || y >= rows_) return;
  ground_[static_cast<size_t>(columns_) * y + x] = ground ? 1 : 0;
}

int32_t VFXWater::GetHeight(int32_t x, int32_t y) const {
  if (!current_ || x < 0 || y < 0 || x >= columns_ || y >= rows_) return 0;
  return current_[static_cast<size_t>(columns_) * y + x];
}

WaterExtents VFXWater::GetExtents(const Vec2& view) const {
  WaterExtents e;
  // The struct's default extents are returned before a grid exists or while a cell size is zero.
  if (!(cellWidth_ != 0.0f) || !(cellHeight_ != 0.0f) || columns_ < 3 || rows_ < 3) return e;
  // The window runs from 0.05 before the position to 1.1 after it, shifted by the view, in cells.
  // For example, position 0, view 0 and cell width 0.02 give -2 to 55 before clamping.
  e.firstX = WaterTrunc((position_.x - 0.05f + view.x) / cellWidth_);
  e.lastX = WaterTrunc((position_.x + 1.1f + view.x) / cellWidth_);
  e.firstY = WaterTrunc((position_.y - 0.05f + view.y) / cellHeight_);
  e.lastY = WaterTrunc((position_.y + 1.1f + view.y) / cellHeight_);
  // Clamped to the inner cells 1..columns - 2, so the four-neighbour reads in Update and Render
  // stay within the arrays; the -2 above becomes 1.
  e.firstX = std::clamp(e.firstX, 1, columns_ - 2);
  e.lastX = std::clamp(e.lastX, 1, columns_ - 2);
  e.firstY = std::clamp(e.firstY, 1, rows_ - 2);
  e.lastY = std::clamp(e.lastY, 1, rows_ - 2);
  return e;
}

void VFXWater::SetHeight(int32_t x, int32_t y, int32_t value) {
  // Border cells and ground cells are never changed here. Border cells keep the zero they were
  // allocated with, and heights are clamped to 0..kMaxHeight.
  if (!current_ || x <= 0 || y <= 0 || x >= columns_ - 1 || y >= rows_ - 1) return;
  if (IsGround(x, y)) return;
  current_[static_cast<size_t>(columns_) * y + x] = std::clamp(value, 0, kMaxHeight);
}

void VFXWater::Disturb(const Vec2& point, float strength) {
  if (!HasGrid()) return;
  // The nearest cell, rounding half up; for example, x 0.05 with cell width 0.02 gives floor(3.0)
  // = 3.
  const float fx = std::floor((point.x - position_.x) / cellWidth_ + 0.5f);
  const float fy = std::floor((point.y - position_.y) / cellHeight_ + 0.5f);
  // Written as a negated range test, so a NaN is rejected too.
  if (!(fx >= 0.0f && fx < static_cast<float>(columns_)) ||
      !(fy >= 0.0f && fy < static_cast<float>(rows_))) {
    return;
  }
  // Strength is truncated toward zero here, then clamped by SetHeight.
  SetHeight(static_cast<int32_t>(fx), static_cast<int32_t>(fy), WaterTrunc(strength));
}

void VFXWater::Update(float dt, const Vec2& view) {
  if (!HasGrid()) return;
  background_.Animate(dt);
  OnUpdated(view, 1.0f);
  stepClock_ += dt;
  // Time builds up until it passes one step. Then one step runs and the clock goes back to 0, so
  // any leftover is dropped and at most one step runs per call.
  if (!(stepClock_ > kWaterStep)) return;
  const WaterExtents e = GetExtents(view);
  const int32_t c = columns_;
  // The loops stop before lastX and lastY, so the last column and row of the extents are not
  // stepped.
  for (int32_t y = e.firstY; y < e.lastY; ++y) {
    for (int32_t x = e.firstX; x < e.lastX; ++x) {
      const size_t i = static_cast<size_t>(c) * y + x;
      if (ground_[i]) continue;
      int32_t& p = last_[i];
      // The new height is half the sum of the four neighbours in current_, minus this cell's older
      // height, written over last_. For example, neighbours 8, 0, 0, 0 and an old height of 1 give
      // 4 - 1 = 3.
      p = ((current_[i - c] + current_[i + c] + current_[i - 1] + current_[i + 1]) >> 1) - p;
      // Damps the value by 1/64 using an arithmetic shift: 640 loses 10, while 3 >> 6 is 0, so 3
      // stays 3.
      p -= p >> 6;
    }
  }
  stepClock_ = 0.0f;
  // The new heights become current_, and the old current becomes the previous step for the next
  // rule.
  std::swap(current_, last_);
}

bool VFXWater::BeginBackground(const Vec2& offset, float unused) {
  (void)unused;
  Graphics* g = Graphics::Instance();
  // Returns false when there is no target or it cannot begin rendering; otherwise the target stays
  // open until EndBackground.
  if (!target_ || !target_->BeginRender()) return false;
  target_->Clear(0);
  Image* image = background_.CurrentImage();
  if (g && image && image->width > 0 && image->height > 0) {
    g->SetTexture(0, image);
    // Ratio of screen size to image size; for example, a 1024-wide screen over a 512-wide image
    // gives fx 2.
    const float fx = static_cast<float>(ScreenMetrics.width) / static_cast<float>(image->width);
    const float fy = static_cast<float>(ScreenMetrics.height) / static_cast<float>(image->height);
    const Vec2 t0(fx * offset.x, fy * offset.y);
    const Vec2 t1 = -(t0 + Vec2(fx, fy));
    ScreenVertex* v = GetScratchVertices();
    const int n = BuildQuad(Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), t0, t1, 0xFFFFFFFF, v);
    // Alpha blending is off for this copy and turned back on afterwards.
    g->SetRenderState(GRS_ALPHABLEND, 0);
    g->DrawArray(v, static_cast<uint32_t>(n), GPT_TRIANGLELIST);
    g->SetRenderState(GRS_ALPHABLEND, 1);
  }
  return true;
}

void VFXWater::EndBackground() {
  if (target_) target_->EndRender();
}

void VFXWater::Render(const Vec2& view, float unused) {
  (void)unused;
  Graphics* g = Graphics::Instance();
  if (!HasGrid() || !vertices_ || !indices_ || !g || vertexColumns_ < 1 || vertexRows_ < 1) {
    return;
  }
  const WaterExtents e = GetExtents(view);
  // Vertices are filled from firstX for at most vertexColumns_ columns, stopping before the last
  // grid column. Near the far edge this can make fewer columns than the vertex grid holds.
  const int32_t xEnd = std::max(0, std::min(e.firstX + vertexColumns_, columns_ - 1));
  const int32_t yEnd = std::max(0, std::min(e.firstY + vertexRows_, rows_ - 1));
  const int32_t madeX = xEnd - e.firstX;
  const int32_t madeY = yEnd - e.firstY;
  if (madeX < 1 || madeY < 1) return;
  const float sw = static_cast<float>(ScreenMetrics.width);
  const float sh = static_cast<float>(ScreenMetrics.height);
  const float tw = static_cast<float>(std::max(targetWidth_, 1));
  const float th = static_cast<float>(std::max(targetHeight_, 1));
  // v is negated for one card class reported by the device.
  const float vSign = g->GetGraphicsCardClass() == 4 ? -1.0f : 1.0f;
  const int32_t c = columns_;
  const int32_t w = vertexColumns_;
  for (int32_t y = e.firstY; y < yEnd; ++y) {
    for (int32_t x = e.firstX; x < xEnd; ++x) {
      const size_t i = static_cast<size_t>(c) * y + x;
      // Slopes across the cell, taken from its left and right neighbours and from its top and
      // bottom neighbours.
      const float dx = static_cast<float>(current_[i - 1] - current_[i + 1]);
      const float dy = static_cast<float>(current_[i - c] - current_[i + c]);
      // A vertex sits one cell before its index (x - 1), shifted by the view.
      const float px = static_cast<float>(x - 1) * cellWidth_ + position_.x - view.x;
      const float py = static_cast<float>(y - 1) * cellHeight_ + position_.y - view.y;
      // The texture coordinate is the screen position within the power-of-two target plus the
      // slope offset, clamped one texel inside the edges; for a width of 1024, that range is
      // 1/1024..1023/1024.
      const float u = std::clamp(dx * 0.1f / static_cast<float>(columns_) + px * sw / tw, 1.0f / tw,
                                 (tw - 1.0f) / tw);
      const float v = std::clamp(dy * 0.1f / static_cast<float>(rows_) + py * sh / th, 1.0f / th,
                                 (th - 1.0f) / th);
      uint32_t colour = 0;
      if (!ground_[i]) {
        // Ground vertices get colour 0. Water vertices are opaque, with dx added to each base
        // channel and the result clamped to 0..255.
        colour = 0xFF000000u | WaterChannel(dx + baseColour[0]) << 16 |
                 WaterChannel(dx + baseColour[1]) << 8 | WaterChannel(dx + baseColour[2]);
      }
      vertices_[static_cast<size_t>(w) * (y - e.firstY) + (x - e.firstX)] =
          ScreenVertex{px * sw + static_cast<float>(ScreenOffset.x),
                       py * sh + static_cast<float>(ScreenOffset.y),
                       0.0f,
                       1.0f,
                       colour,
                       u,
                       v * vSign};
    }
  }
  // A view pushed past the grid's far edges makes fewer vertices than the index list spans:
  // the missing ones repeat the last made one of their row or column, so those triangles
  // have no area and every index still reads a vertex of this frame.
  for (int32_t r = 0; r < vertexRows_; ++r) {
    for (int32_t col = 0; col < vertexColumns_; ++col) {
      // For example, if only 3 of 5 columns were made, columns 3 and 4 copy column 2 of the same
      // row.
      if (r < madeY && col < madeX) continue;
      vertices_[static_cast<size_t>(w) * r + col] =
          vertices_[static_cast<size_t>(w) * std::min(r, madeY - 1) + std::min(col, madeX - 1)];
    }
  }
  // Without a target nothing is drawn, though the vertices have already been refreshed.
  if (!target_) return;
  target_->Bind(0);
  // All w x vertexRows vertices are passed, since the index list spans them all.
  g->DrawIndexedArray(vertices_.get(), static_cast<uint32_t>(w * vertexRows_), indices_.get(),
                      indexCount_, GPT_TRIANGLELIST);
}

void VFXWater::RenderDebug(const Vec2& view, float unused) {
  (void)unused;
  dd::DebugDraw& dd = dd::DebugDraw::Instance();
  // One box per vertex-grid quad, starting at cell (0, 0) rather than at the extents, coloured by
  // IsGround of (col, r).
  for (int32_t col = 0; col + 1 < vertexColumns_; ++col) {
    for (int32_t r = 0; r + 1 < vertexRows_; ++r) {
      const Vec2 corner(static_cast<float>(col) * cellWidth_ + position_.x - view.x,
                        static_cast<float>(r) * cellHeight_ + position_.y - view.y);
      dd.AddBox2D(corner, corner + Vec2(cellWidth_, cellHeight_),
                  IsGround(col, r) ? 0xFF0000FFu : 0xFFFFFFFFu);
    }
  }
}

}  // namespace vfx
