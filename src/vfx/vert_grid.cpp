#include "vfx/vert_grid.h"

#include <cmath>
#include <utility>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"

namespace vfx {

namespace {

constexpr float kVertGridDegToRad = 0.017453292f;

uint32_t VertGridChannel(float v) {
  return static_cast<uint32_t>(static_cast<int32_t>(v * 255.0f)) & 0xFF;
}

}  // namespace

void VFXVertGrid::SetGridSize(uint32_t across, uint32_t down) {
  if (across < 1 || down < 1) return;
  columns_ = across + 1;
  rows_ = down + 1;
  vertices_ = std::make_unique<GridVertex[]>(static_cast<size_t>(columns_) * rows_);
  ResetVertices();
}

void VFXVertGrid::ResetVertices() {
  if (!vertices_) return;
  for (uint32_t r = 0; r < rows_; ++r) {
    for (uint32_t c = 0; c < columns_; ++c) {
      GridVertex& v = vertices_[r * columns_ + c];
      v.rest = Vec2(static_cast<float>(c) / static_cast<float>(columns_ - 1),
                    static_cast<float>(r) / static_cast<float>(rows_ - 1));
      v.position = v.rest;
      v.uv = v.rest;
      for (float& channel : v.color) channel = 1.0f;
    }
  }
}

void VFXVertGrid::Draw(ImageCache* picture, const Vec2& uv1, const Vec2& uv2) {
  textureMin = uv1;
  textureMax = uv2;
  if (picture) {
    picture->Bind(0);
  } else if (Graphics* g = Graphics::Instance()) {
    g->SetTexture(0, nullptr);
  }
}

void VFXVertGrid::Render(const Vec2& at, float alpha) {
  Graphics* g = Graphics::Instance();
  if (!vertices_ || !g) return;
  const uint32_t count = columns_ * rows_;
  const uint32_t indexCount = (columns_ - 1) * (rows_ - 1) * 6;
  if (count > kScratchVertexCapacity || indexCount > kScratchIndexCapacity) return;

  ScreenVertex* out = GetScratchVertices();
  const float width = static_cast<float>(ScreenMetrics.width);
  const float height = static_cast<float>(ScreenMetrics.height);
  const Vec2 uvSpan = textureMax - textureMin;
  for (uint32_t i = 0; i < count; ++i) {
    const GridVertex& v = vertices_[i];
    const float sx = at.x + v.position.x * size.x;
    const float sy = at.y + v.position.y * size.y;
    const uint32_t argb = VertGridChannel(v.color[3] * color[3] * alpha) << 24 |
                          VertGridChannel(v.color[0] * color[0]) << 16 |
                          VertGridChannel(v.color[1] * color[1]) << 8 |
                          VertGridChannel(v.color[2] * color[2]);
    SetPretransformedVertex(&out[i], argb, static_cast<int32_t>(std::floor(width * sx + 0.5f)),
                            static_cast<int32_t>(std::floor(height * sy + 0.5f)),
                            textureMin.x + uvSpan.x * v.uv.x, textureMin.y + uvSpan.y * v.uv.y);
  }

  uint16_t* indices = GetScratchIndices();
  uint32_t n = 0;
  const bool keepWinding = KeepsWinding();
  for (uint32_t r = 0; r + 1 < rows_; ++r) {
    for (uint32_t c = 0; c + 1 < columns_; ++c) {
      const uint16_t i00 = static_cast<uint16_t>(r * columns_ + c);
      const uint16_t i01 = static_cast<uint16_t>(i00 + 1);
      const uint16_t i11 = static_cast<uint16_t>(i01 + columns_);
      const uint16_t i10 = static_cast<uint16_t>(i00 + columns_);
      const uint16_t triangles[2][3] = {{i00, i01, i11}, {i00, i11, i10}};
      for (const auto& t : triangles) {
        uint16_t* tri = indices + n;
        tri[0] = t[0];
        tri[1] = t[1];
        tri[2] = t[2];
        if (keepWinding) {
          const ScreenVertex& a = out[tri[0]];
          const ScreenVertex& b = out[tri[1]];
          const ScreenVertex& d = out[tri[2]];
          const float cross = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
          if (cross >= 0.0f) std::swap(tri[1], tri[2]);
        }
        n += 3;
      }
    }
  }
  g->DrawIndexedArray(out, count, indices, n, GPT_TRIANGLELIST);
}

void VFXSwirlGrid::Update(float dt) {
  countdown.Advance(dt);
  if (!vertices_ || columns_ <= 3 || rows_ <= 3) return;
  const GridVertex& first = vertices_[0];
  const GridVertex& last = vertices_[columns_ * rows_ - 1];
  const Vec2 centre = (first.rest + last.rest) * 0.5f;
  const Vec2 extent = last.rest - first.rest;
  const float radius = std::fmax(std::fabs(extent.x), std::fabs(extent.y)) * 0.5f;
  if (!(radius > 0.0f)) {
    PROGRAMMER_ASSERT();
    return;
  }
  float p = countdown.GetProgress();
  if (reversed) p = 1.0f - p;
  for (uint32_t r = 1; r + 1 < rows_; ++r) {
    for (uint32_t c = 1; c + 1 < columns_; ++c) {
      GridVertex& v = vertices_[r * columns_ + c];
      const Vec2 d = v.rest - centre;
      const float w = (radius - d.Length()) / radius;
      if (w > 0.0f) {
        const float a = w * maxAngle * p * kVertGridDegToRad;
        const float ca = std::cos(a);
        const float sa = std::sin(a);
        v.position = centre + Vec2(d.x * ca - d.y * sa, d.x * sa + d.y * ca);
      } else {
        v.position = v.rest;
      }
    }
  }
}

}  // namespace vfx
