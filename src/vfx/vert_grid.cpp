/*
 * Runs the vertex grids. A grid owns columns x rows vertices stored row by row: Resize allocates
 * them, and ResetVertices puts each one at rest with a matching uv and white colour. SetFromSprite
 * and BindTarget store the texture rectangle, call PrepareDraw, bind stage 0 and then call
 * AfterBind. Render maps every vertex to pixels and issues one indexed draw from the shared
 * scratch arrays. The alpha grid recomputes vertex alphas from its zones in PrepareDraw, only
 * while marked dirty; the swirl grid turns its inner vertices round the centre in Update.
 */
#include "vfx/vert_grid.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "graphics/debug_draw.h"
#include "graphics/graphics.h"
#include "graphics/image_cache.h"

namespace vfx {

namespace {

constexpr float kVertGridDegToRad = 0.017453292f;
constexpr uint32_t kVertGridDebugColour = 0xFF00FF00;

uint32_t VertGridChannel(float v) {
  // Scales 0..1 to 0..255, truncates, and keeps only the low eight bits; 0.5 gives 127 and 1.0
  // gives 255.
  return static_cast<uint32_t>(static_cast<int32_t>(v * 255.0f)) & 0xFF;
}

}  // namespace

void VFXVertGrid::Resize(uint32_t across, uint32_t down) {
  // A dimension of zero leaves the grid as it was.
  if (across < 1 || down < 1) return;
  // One indexed draw from the scratch arrays with 16-bit indices: a larger grid cannot be
  // drawn, so it is refused rather than kept undrawable.
  const uint64_t vertexCount = (uint64_t{across} + 1) * (uint64_t{down} + 1);
  const uint64_t indexCount = uint64_t{across} * down * 6;
  // 65536 is the number of vertices a 16-bit index can reach.
  if (vertexCount > kScratchVertexCapacity || vertexCount > 65536 ||
      indexCount > kScratchIndexCapacity) {
    VLOG(MSG_WARNING, "Vertex grid of " << across << " x " << down << " cells is too large");
    return;
  }
  // Columns and rows count vertices, one more than cells; ResetVertices, Render and TestAlpha all
  // rely on this.
  columns_ = across + 1;
  rows_ = down + 1;
  // The old vertices are freed and all new ones are reset, so earlier moves and colours are lost.
  vertices_ = std::make_unique<GridVertex[]>(static_cast<size_t>(vertexCount));
  ResetVertices();
}

void VFXVertGrid::ResetVertices() {
  if (!vertices_) return;
  for (uint32_t r = 0; r < rows_; ++r) {
    for (uint32_t c = 0; c < columns_; ++c) {
      GridVertex& v = vertices_[r * columns_ + c];
      // Rest positions span 0..1 inclusive: with 3 columns, c = 0, 1, 2 gives 0, 0.5, 1. After
      // Resize, columns_ - 1 is at least 1.
      v.rest = Vec2(static_cast<float>(c) / static_cast<float>(columns_ - 1),
                    static_cast<float>(r) / static_cast<float>(rows_ - 1));
      v.position = v.rest;
      v.uv = v.rest;
      for (float& channel : v.color) channel = 1.0f;
    }
  }
}

void VFXVertGrid::SetFromSprite(ui::UISprite* sprite, const Vec2& uvMin, const Vec2& uvMax) {
  textureMin = uvMin;
  textureMax = uvMax;
  // PrepareDraw runs before the bind and AfterBind after it; these are the points a subclass can
  // hook.
  PrepareDraw();
  if (sprite) {
    sprite->BindTexture();
  } else if (Graphics* g = Graphics::Instance()) {
    // With no sprite, stage 0 is left with no texture.
    g->SetTexture(0, nullptr);
  }
  AfterBind();
}

void VFXVertGrid::BindTarget(ImageCache* target, const Vec2& uvMin, const Vec2& uvMax) {
  textureMin = uvMin;
  textureMax = uvMax;
  PrepareDraw();
  if (target) {
    target->Bind(0);
  } else if (Graphics* g = Graphics::Instance()) {
    g->SetTexture(0, nullptr);
  }
  AfterBind();
}

void VFXVertGrid::Render(const Vec2& origin, float scale) {
  Graphics* g = Graphics::Instance();
  if (!vertices_ || !g) return;
  const uint32_t count = columns_ * rows_;
  const uint32_t indexCount = (columns_ - 1) * (rows_ - 1) * 6;
  // Checked again here, so the loops below stay within the scratch arrays whatever the column and
  // row counts are.
  if (count > kScratchVertexCapacity || indexCount > kScratchIndexCapacity) return;

  ScreenVertex* out = GetScratchVertices();
  const float width = static_cast<float>(ScreenMetrics.width);
  const float height = static_cast<float>(ScreenMetrics.height);
  // A vertex uv of 0..1 is mapped onto the stored texture rectangle.
  const Vec2 uvSpan = textureMax - textureMin;
  for (uint32_t i = 0; i < count; ++i) {
    const GridVertex& v = vertices_[i];
    // A vertex position is placed in the grid's rectangle, then taken through origin and scale.
    // For example, position 0.2, size 0.5, v.position 0.5, origin 0 and scale 1 give 0.45.
    const float sx = (position.x + v.position.x * size.x - origin.x) * scale;
    const float sy = (position.y + v.position.y * size.y - origin.y) * scale;
    // Each channel is the vertex's value times the grid's, packed as ARGB from color indices 3, 0,
    // 1, 2.
    const uint32_t argb = VertGridChannel(v.color[3] * color[3]) << 24 |
                          VertGridChannel(v.color[0] * color[0]) << 16 |
                          VertGridChannel(v.color[1] * color[1]) << 8 |
                          VertGridChannel(v.color[2] * color[2]);
    // Pixel coordinates are rounded to the nearest integer with floor(x + 0.5).
    SetPretransformedVertex(&out[i], argb, static_cast<int32_t>(std::floor(width * sx + 0.5f)),
                            static_cast<int32_t>(std::floor(height * sy + 0.5f)),
                            textureMin.x + uvSpan.x * v.uv.x, textureMin.y + uvSpan.y * v.uv.y);
  }

  uint16_t* indices = GetScratchIndices();
  uint32_t n = 0;
  const bool keepWinding = KeepsWinding();
  // Each cell gives two triangles, (i00, i01, i11) and (i00, i11, i10), both split along the same
  // diagonal.
  for (uint32_t r = 0; r + 1 < rows_; ++r) {
    for (uint32_t c = 0; c + 1 < columns_; ++c) {
      // The casts to 16 bits hold because Resize capped the vertex count at 65536.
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
          // Cross product of the triangle's edges in pixels. Any triangle with a value of 0 or
          // more has its last two corners swapped, so every triangle ends at 0 or below, however
          // far the vertices moved.
          const float cross = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
          if (cross >= 0.0f) std::swap(tri[1], tri[2]);
        }
        n += 3;
      }
    }
  }
  // The whole grid goes out in one call.
  g->DrawIndexedArray(out, count, indices, n, GPT_TRIANGLELIST);
}

void VFXVertGrid::DebugRender(const Vec2& origin, float scale) {
  if (!vertices_) return;
  // Each tick spans one pixel either side of the vertex.
  const Vec2 pixel(ScreenMetrics.invWidth, ScreenMetrics.invHeight);
  dd::DebugDraw& debug = dd::DebugDraw::Instance();
  for (uint32_t i = 0; i < columns_ * rows_; ++i) {
    const Vec2& v = vertices_[i].position;
    const Vec2 s((position.x + v.x * size.x - origin.x) * scale,
                 (position.y + v.y * size.y - origin.y) * scale);
    // Ticks follow the current positions, not the rest positions, so moved vertices show where
    // they are drawn.
    debug.AddLine2D(s - pixel, s + pixel, kVertGridDebugColour);
  }
}

bool VFXVertGrid::TestAlpha(const Vec2& point, float threshold) {
  // Without vertices, or with a near-zero size, there is nothing to sample.
  if (!vertices_ || size.x < 0.000001f || size.y < 0.000001f) return false;
  if (point.x < position.x || point.y < position.y || point.x > position.x + size.x ||
      point.y > position.y + size.y) {
    return false;
  }
  const float cx = 1.0f / static_cast<float>(columns_ - 1);
  const float cy = 1.0f / static_cast<float>(rows_ - 1);
  // fx and fy are the point's offset in cells. For example, with 4 columns over size 0.6, a point
  // 0.3 in gives cx = 1/3 and fx = 0.3 / 0.2 = 1.5, so ix = 1 and dx = 0.5.
  const float fx = (point.x - position.x) / (size.x * cx);
  const float fy = (point.y - position.y) / (size.y * cy);
  // The min keeps a point on the far edge (fx equal to the cell count) on the last vertex.
  const uint32_t ix = std::min(static_cast<uint32_t>(std::floor(fx)), columns_ - 1);
  const uint32_t iy = std::min(static_cast<uint32_t>(std::floor(fy)), rows_ - 1);
  const float dx = fx - static_cast<float>(ix);
  const float dy = fy - static_cast<float>(iy);
  // A corner beyond the point's own cell stands in only when the point leans towards it
  // (never past the last row or column).
  const uint32_t nx = dx > 0.0f ? std::min(ix + 1, columns_ - 1) : ix;
  const uint32_t ny = dy > 0.0f ? std::min(iy + 1, rows_ - 1) : iy;
  const float a00 = vertices_[iy * columns_ + ix].color[3];
  const float a10 = vertices_[iy * columns_ + nx].color[3];
  const float a01 = vertices_[ny * columns_ + ix].color[3];
  const float a11 = vertices_[ny * columns_ + nx].color[3];
  // The blend averages the corner alphas along x with weights (cx - dx, dx) and along y with
  // weights (cy - dy, dy), and scales the sum by 1/8. For example, all alphas 1, dx = dy = 0 and
  // cx = cy = 0.5 give 0.125 x (1 + 1) = 0.25.
  const float blend = 0.125f * ((cx - dx) * (a00 + a01) + dx * (a10 + a11) +
                                (cy - dy) * (a00 + a10) + dy * (a01 + a11));
  // Only a blend strictly above the threshold counts.
  return blend > threshold;
}

AlphaZone* VFXAlphaGrid::AddZone(const Vec2& at, float radius, float falloff) {
  // The negated test also refuses a NaN radius.
  if (!(radius >= kMinRadius)) return nullptr;
  auto zone = std::make_unique<AlphaZone>();
  zone->position = at;
  zone->radius = radius;
  // Falloff is clamped into 0..1.
  zone->falloff = std::clamp(falloff, 0.0f, 1.0f);
  zones_.push_back(std::move(zone));
  // Marks the alphas for recomputation at the next bind.
  dirty = true;
  // The grid owns the zone; the pointer stays valid while the zone is in the list.
  return zones_.back().get();
}

void VFXAlphaGrid::RemoveZone(AlphaZone* zone, bool destroy) {
  auto it = std::find_if(zones_.begin(), zones_.end(),
                         [zone](const std::unique_ptr<AlphaZone>& z) { return z.get() == zone; });
  if (it == zones_.end()) return;
  // The grid holds its zones; one that is not to be destroyed goes to the caller.
  if (!destroy || !zone) (void)it->release();
  zones_.erase(it);
  dirty = true;
}

float VFXAlphaGrid::ZoneFactor(AlphaZone& zone, const Vec2& at) const {
  // A disabled zone leaves the alpha untouched (factor 1).
  if (!zone.enabled) return 1.0f;
  // A zone with an image cuts fully where its pixel test hits, and nothing elsewhere.
  if (zone.shape.HasImage()) return zone.shape.HitTestPixel(at, false, 0.0f) ? 0.0f : 1.0f;
  Vec2 d = at - zone.position;
  // y is scaled by the screen's height-to-width ratio, so the distance is measured in the same
  // unit on both axes.
  d.y *= ScreenMetrics.heightOverWidth;
  const float distance = d.Length();
  const float r = zone.scale * zone.radius;
  const float inner = r * zone.falloff;
  // For example, radius 0.2, scale 1 and falloff 0.5 give inner 0.1: distance 0.25 gives 1, 0.15
  // gives 0.5, and 0.05 gives 0.
  if (distance >= r) return 1.0f;
  if (distance < inner) return 0.0f;
  return (distance - inner) / (r - inner);
}

void VFXAlphaGrid::PrepareDraw() {
  if (!dirty) return;
  dirty = false;
  if (!vertices_) return;
  for (const auto& zone : zones_) {
    ui::UISprite& shape = zone->shape;
    if (!zone->enabled || !shape.HasImage()) continue;
    Vec2 sized = shape.size;
    // The shape is sized by the zone's scale and centred on the zone. Its hit mask is built only
    // once and kept.
    shape.GetSize(sized, zone->scale);
    shape.size = sized;
    shape.position = zone->position - sized * 0.5f;
    if (!shape.hitMask) shape.BuildHitMask();
  }
  // Each vertex alpha is the product of every zone's factor (or of 1 - factor when inverted), so
  // overlapping zones multiply; two factors of 0.5 give 0.25.
  for (uint32_t i = 0; i < columns_ * rows_; ++i) {
    GridVertex& v = vertices_[i];
    float alpha = 1.0f;
    for (const auto& zone : zones_) {
      const float factor = ZoneFactor(*zone, v.position);
      alpha *= inverted ? 1.0f - factor : factor;
    }
    // Only alpha is written; the vertex's colour channels stay as they were set.
    v.color[3] = alpha;
  }
}

void VFXSwirlGrid::Update(float dt) {
  // The countdown advances even when there is nothing to swirl.
  countdown.Advance(dt);
  // Needs more than three vertices each way; the border row and column are never moved.
  if (!vertices_ || columns_ <= 3 || rows_ <= 3) return;
  const GridVertex& first = vertices_[0];
  const GridVertex& last = vertices_[columns_ * rows_ - 1];
  // Centre and radius come from the first and last rest positions; for an unmoved grid, that is
  // (0.5, 0.5) and 0.5.
  const Vec2 centre = (first.rest + last.rest) * 0.5f;
  const Vec2 extent = last.rest - first.rest;
  const float radius = std::fmax(std::fabs(extent.x), std::fabs(extent.y)) * 0.5f;
  if (!(radius > 0.0f)) {
    PROGRAMMER_ASSERT();
    return;
  }
  float p = countdown.GetProgress();
  // Reversed runs the twist from full back to none.
  if (reversed) p = 1.0f - p;
  for (uint32_t r = 1; r + 1 < rows_; ++r) {
    for (uint32_t c = 1; c + 1 < columns_; ++c) {
      GridVertex& v = vertices_[r * columns_ + c];
      const Vec2 d = v.rest - centre;
      // The weight falls linearly from 1 at the centre to 0 at the radius. A vertex resting 0.25
      // from the centre with radius 0.5 gets 0.5, so at maxAngle 180 and full progress it turns 90
      // degrees.
      const float w = (radius - d.Length()) / radius;
      if (w > 0.0f) {
        const float a = w * maxAngle * p * kVertGridDegToRad;
        const float ca = std::cos(a);
        const float sa = std::sin(a);
        // d is rotated by angle a about the centre.
        v.position = centre + Vec2(d.x * ca - d.y * sa, d.x * sa + d.y * ca);
      } else {
        // Vertices at or beyond the radius go back to rest, undoing any turn from earlier frames.
        v.position = v.rest;
      }
    }
  }
}

}  // namespace vfx
