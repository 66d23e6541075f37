/*
 * Breaks a picture into a grid of pieces, throws them outward and draws them. SetElement takes the
 * element to cut, and the subclass's BuildPieces lays out triangle or quad pieces, each with a
 * centre, a size, unit corners and texture coordinates across the whole picture. Explode gives
 * every piece a speed away from the element's centre, a spin and a lifetime. Update then moves the
 * pieces under gravity, or through the move hook, until their lives run out. Render turns the live
 * pieces into vertices with an optional fade and hands them to the element in batches, which maps
 * the coordinates into its sprite and draws them.
 */
#include "vfx/shatter.h"

#include <cmath>

#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "graphics/graphics.h"

namespace vfx {

namespace {

// Render hands over a batch before the next piece could take it to this many vertices.
constexpr uint32_t kShatterBatchLimit = 20000;

void ShatterCorner(ShatterPiece& piece, int index, float sx, float sy, float u, float v) {
  piece.corners[index] = Vec2(sx, sy);
  piece.uvs[index] = Vec2(u, v);
}

}  // namespace

// --- The picture -----------------------------------------------------------------------------

VFXShatterSprite::VFXShatterSprite(const ui::UISprite& source) {
  // The image is set by name, and the size and texture rectangle are copied into this object's own
  // sprite.
  name = source.name;
  sprite.SetImage(source.name, source.uv1, source.uv2, source.additive);
  sprite.size = source.size;
  sprite.uv1 = source.uv1;
  sprite.uv2 = source.uv2;
}

void VFXShatterSprite::Update(float dt) {
  sprite.Animate(dt);
}

void VFXShatterSprite::Render(ScreenVertex* vertices, uint32_t count) {
  Graphics* g = Graphics::Instance();
  if (!g || count == 0) return;
  const Vec2 lo = sprite.uv1;
  const Vec2 hi = sprite.uv2;
  // Pieces carry 0..1 across the picture; a sprite cut from a sheet maps that into its cell.
  if (lo.x > 0.0f || lo.y > 0.0f || hi.x < 1.0f || hi.y < 1.0f) {
    for (uint32_t i = 0; i < count; ++i) {
      vertices[i].u = lo.x + (hi.x - lo.x) * vertices[i].u;
      vertices[i].v = lo.y + (hi.y - lo.y) * vertices[i].v;
    }
  }
  g->SetTexture(0, sprite.CurrentImage());
  // Additive sprites are drawn with alpha test off and a destination factor of one. Afterwards the
  // states are set to alpha test on with source-alpha and inverse-source-alpha blending.
  if (sprite.additive) {
    g->SetRenderState(GRS_ALPHATEST, 0);
    g->SetRenderState(GRS_SRCBLEND, GBLEND_SRCALPHA);
    g->SetRenderState(GRS_DESTBLEND, GBLEND_ONE);
  }
  g->DrawArray(vertices, count, GPT_TRIANGLELIST);
  if (sprite.additive) {
    g->SetRenderState(GRS_ALPHATEST, 1);
    g->SetRenderState(GRS_SRCBLEND, GBLEND_SRCALPHA);
    g->SetRenderState(GRS_DESTBLEND, GBLEND_INVSRCALPHA);
  }
}

// --- The effect ------------------------------------------------------------------------------

VFXShatterFXBase::~VFXShatterFXBase() = default;

void VFXShatterFXBase::SetSprite(const ui::UISprite& source, int32_t across, int32_t down) {
  SetElement(std::make_unique<VFXShatterSprite>(source), across, down);
}

void VFXShatterFXBase::SetElement(std::unique_ptr<VFXShatterElement> element, int32_t across,
                                  int32_t down) {
  // Everything from an earlier cut is dropped: the pieces, the counts and the exploded flag, so
  // the new pieces can be exploded again. built_ stays false when BuildPieces refuses, and
  // Update's element animation and Render then do nothing.
  element_ = std::move(element);
  pieces_.reset();
  pieceCount_ = 0;
  across_ = across;
  down_ = down;
  aliveCount_ = 0;
  built_ = false;
  exploded_ = false;
  built_ = BuildPieces();
}

void VFXShatterFXBase::Explode(const Vec2& speed, const Vec2& life, const Vec2& spin,
                               const Vec2& topLeft) {
  // Runs once per build; further calls return at once until SetElement cuts again.
  if (!pieces_ || pieceCount_ == 0 || exploded_) return;
  RandomGen& rng = RandomGen::Instance();
  const Vec2 size = element_ ? element_->GetSize() : Vec2(0.0f, 0.0f);
  // Each piece flies along the line from topLeft + size / 2 through its own centre.
  const Vec2 centre = topLeft + size * 0.5f;
  for (uint32_t i = 0; i < pieceCount_; ++i) {
    ShatterPiece& p = pieces_[i];
    const Vec2 d = p.centre - centre;
    const float lengthSq = d.x * d.x + d.y * d.y;
    // A piece right at the centre has no direction of its own: it goes up.
    const Vec2 direction = lengthSq > 0.0f ? d / std::sqrt(lengthSq) : Vec2(0.0f, -1.0f);
    // Speed, spin and life are each drawn with RangeFloat between the x and y of their range. The
    // spin then gets a random sign, so a spin range of (90, 180) turns either way.
    p.velocity = direction * rng.RangeFloat(speed.x, speed.y);
    p.spin = rng.RangeFloat(spin.x, spin.y);
    if (rng.Next() & 1u) p.spin = -p.spin;
    p.life.duration = p.life.remaining = rng.RangeFloat(life.x, life.y);
    p.alive = true;
    // Every piece is counted alive here. UpdatePiece counts them down as their lives end, and
    // Update stops moving pieces once none are left.
    ++aliveCount_;
  }
  // The hook runs after all pieces are set, once per piece with its index, and may overwrite any
  // of their values.
  if (explodeHook_) {
    for (uint32_t i = 0; i < pieceCount_; ++i) explodeHook_(&pieces_[i], i, this, explodeUser_);
  }
  exploded_ = true;
}

void VFXShatterFXBase::Update(float dt) {
  // The element animates whenever the cut succeeded, both before and after the explosion.
  if (built_ && element_) element_->Update(dt);
  if (!pieces_ || aliveCount_ <= 0) return;
  for (uint32_t i = 0; i < pieceCount_; ++i) UpdatePiece(pieces_[i], dt);
}

void VFXShatterFXBase::UpdatePiece(ShatterPiece& piece, float dt) {
  // Nothing moves before Explode, even though BuildPieces marks the pieces alive.
  if (!piece.alive || !exploded_) return;
  piece.life.Advance(dt);
  // A piece dies in the update in which its life goes below zero, and it is not moved that frame.
  if (piece.life.remaining < 0.0f) {
    piece.alive = false;
    --aliveCount_;
    return;
  }
  // The move hook replaces the built-in motion entirely, so gravity and spin are then up to the
  // hook.
  if (moveHook_) {
    moveHook_(&piece, dt, this, moveUser_);
    return;
  }
  // Velocity takes gravity before the position moves, so the fall already counts in this step.
  // fmod keeps the rotation within -360 to 360 degrees.
  piece.velocity += gravity * dt;
  piece.centre += piece.velocity * dt;
  piece.rotation = std::fmod(piece.rotation + piece.spin * dt, 360.0f);
}

void VFXShatterFXBase::Render(const Vec2& origin, float scale) {
  if (!element_ || !pieces_ || !built_) return;
  ScreenVertex* vertices = GetScratchVertices();
  uint32_t count = 0;
  // 3 * GetTrianglesPerPiece vertices are reserved per piece to test whether the next piece still
  // fits in the batch.
  const uint32_t perPiece = 3u * static_cast<uint32_t>(GetTrianglesPerPiece());
  for (uint32_t i = 0; i < pieceCount_; ++i) {
    const ShatterPiece& p = pieces_[i];
    if (!p.alive) continue;
    uint32_t c = colour;
    const float progress = p.life.GetProgress();
    if (fades_ && progress > fadeStart) {
      // Past fadeStart, alpha falls at fadeRate per unit of progress. For example, fadeStart 0.5
      // and fadeRate 2 at progress 0.75 give (1 - 0.5) * 255 = 127.5, stored as 127. Only the
      // alpha byte of colour is replaced.
      float a = (1.0f - (progress - fadeStart) * fadeRate) * 255.0f;
      a = a < 0.0f ? 0.0f : (a > 255.0f ? 255.0f : a);
      c = (c & 0x00FFFFFFu) | (static_cast<uint32_t>(a) << 24);
    }
    EmitPiece(p, origin, scale, c, vertices, count);
    // The test runs after the piece is added, so a batch is handed over as soon as one more piece
    // might reach the limit.
    if (count + perPiece >= kShatterBatchLimit) {
      element_->Render(vertices, count);
      count = 0;
    }
  }
  if (count > 0) element_->Render(vertices, count);
}

void VFXShatterFXBase::PlaceCorners(const ShatterPiece& piece, const Vec2& origin, float scale,
                                    Vec2* out) const {
  // Corners are unit offsets of -1 or 1 scaled by half the piece size. scale enlarges the pieces
  // but not their positions, which are moved only by position minus origin.
  const Vec2 half = piece.size * (scale * 0.5f);
  const float w = static_cast<float>(ScreenMetrics.width);
  const float h = static_cast<float>(ScreenMetrics.height);
  // An unrotated piece skips the rotation. A turned one is rotated by rotation - 90 degrees,
  // converted to radians with pi / 180.
  const bool turned = std::fabs(piece.rotation) > 0.000001f;
  const float a = std::fmod(piece.rotation - 90.0f, 360.0f) * 0.0174532925f;
  const float cs = std::cos(a);
  const float sn = std::sin(a);
  for (int32_t k = 0; k < piece.cornerCount; ++k) {
    Vec2 corner(piece.centre.x + piece.corners[k].x * half.x,
                piece.centre.y + piece.corners[k].y * half.y);
    if (turned) {
      const Vec2 d = corner - piece.centre;
      // The rotated y offset is multiplied by widthOverHeight before the corner is converted to
      // pixels.
      corner = Vec2(piece.centre.x + d.x * cs - d.y * sn,
                    piece.centre.y + ScreenMetrics.widthOverHeight * (d.x * sn + d.y * cs));
    }
    out[k] =
        Vec2(static_cast<float>(ScreenOffset.x) + (corner.x + position.x - origin.x) * w - 0.5f,
             static_cast<float>(ScreenOffset.y) + (corner.y + position.y - origin.y) * h - 0.5f);
  }
}

// --- The two cuts ----------------------------------------------------------------------------

bool VFXShatterTriangles::BuildPieces() {
  // No element or an empty grid gives no pieces and a false result, which leaves the effect
  // unbuilt.
  if (!element_ || across_ <= 0 || down_ <= 0) return false;
  const Vec2 size = element_->GetSize();
  const float n = static_cast<float>(across_);
  const float m = static_cast<float>(down_);
  const Vec2 cell(size.x / n, size.y / m);
  // Two pieces per cell: a 4 by 3 grid gives 24. Cell (x, y) uses index 2 * (across * y + x) and
  // the one after it.
  pieceCount_ = static_cast<uint32_t>(across_) * static_cast<uint32_t>(down_) * 2u;
  pieces_ = std::make_unique<ShatterPiece[]>(pieceCount_);
  for (int32_t y = 0; y < down_; ++y) {
    for (int32_t x = 0; x < across_; ++x) {
      const float u0 = static_cast<float>(x) / n, u1 = static_cast<float>(x + 1) / n;
      const float v0 = static_cast<float>(y) / m, v1 = static_cast<float>(y + 1) / m;
      const uint32_t index = 2u * static_cast<uint32_t>(across_ * y + x);
      // Both halves share the cell's centre and size, so they start together and part only by
      // their own velocities. half records which of the two a piece is.
      for (uint32_t k = 0; k < 2; ++k) {
        ShatterPiece& p = pieces_[index + k];
        p.centre =
            Vec2((static_cast<float>(x) + 0.5f) * cell.x, (static_cast<float>(y) + 0.5f) * cell.y);
        p.size = cell;
        p.cornerCount = 3;
        p.half = static_cast<int32_t>(k);
        p.alive = true;
      }
      ShatterPiece& first = pieces_[index];
      // The cell is cut along the diagonal from top-right to bottom-left: the first half keeps the
      // top-left corner and the second the bottom-right. Texture coordinates are the cell's share
      // of 0..1.
      ShatterCorner(first, 0, -1, -1, u0, v0);
      ShatterCorner(first, 1, 1, -1, u1, v0);
      ShatterCorner(first, 2, -1, 1, u0, v1);
      ShatterPiece& second = pieces_[index + 1];
      ShatterCorner(second, 0, 1, -1, u1, v0);
      ShatterCorner(second, 1, 1, 1, u1, v1);
      ShatterCorner(second, 2, -1, 1, u0, v1);
    }
  }
  return true;
}

bool VFXShatterQuads::BuildPieces() {
  if (!element_ || across_ <= 0 || down_ <= 0) return false;
  const Vec2 size = element_->GetSize();
  const float n = static_cast<float>(across_);
  const float m = static_cast<float>(down_);
  const Vec2 cell(size.x / n, size.y / m);
  // One piece per cell, at index across * y + x.
  pieceCount_ = static_cast<uint32_t>(across_) * static_cast<uint32_t>(down_);
  pieces_ = std::make_unique<ShatterPiece[]>(pieceCount_);
  for (int32_t y = 0; y < down_; ++y) {
    for (int32_t x = 0; x < across_; ++x) {
      const float u0 = static_cast<float>(x) / n, u1 = static_cast<float>(x + 1) / n;
      const float v0 = static_cast<float>(y) / m, v1 = static_cast<float>(y + 1) / m;
      ShatterPiece& p = pieces_[static_cast<uint32_t>(across_ * y + x)];
      p.centre =
          Vec2((static_cast<float>(x) + 0.5f) * cell.x, (static_cast<float>(y) + 0.5f) * cell.y);
      p.size = cell;
      p.cornerCount = 4;
      p.alive = true;
      // Corners go in the order top-left, top-right, bottom-left, bottom-right, as this class's
      // EmitPiece reads them.
      ShatterCorner(p, 0, -1, -1, u0, v0);
      ShatterCorner(p, 1, 1, -1, u1, v0);
      ShatterCorner(p, 2, -1, 1, u0, v1);
      ShatterCorner(p, 3, 1, 1, u1, v1);
    }
  }
  return true;
}

void VFXShatterTriangles::EmitPiece(const ShatterPiece& piece, const Vec2& origin, float scale,
                                    uint32_t colour, ScreenVertex* vertices, uint32_t& count) {
  // Four slots let one PlaceCorners serve both cuts; only the first three are filled and used
  // here.
  Vec2 pixels[4];
  PlaceCorners(piece, origin, scale, pixels);
  for (int k = 0; k < 3; ++k) {
    vertices[count++] =
        ScreenVertex{pixels[k].x, pixels[k].y, 0.0f, 1.0f, colour, piece.uvs[k].x, piece.uvs[k].y};
  }
}

void VFXShatterQuads::EmitPiece(const ShatterPiece& piece, const Vec2& origin, float scale,
                                uint32_t colour, ScreenVertex* vertices, uint32_t& count) {
  Vec2 pixels[4];
  PlaceCorners(piece, origin, scale, pixels);
  // Two triangles: top-left, top-right, bottom-left, and then bottom-right, bottom-left,
  // top-right.
  static constexpr int kShatterQuadOrder[6] = {0, 1, 2, 3, 2, 1};
  for (int k : kShatterQuadOrder) {
    vertices[count++] =
        ScreenVertex{pixels[k].x, pixels[k].y, 0.0f, 1.0f, colour, piece.uvs[k].x, piece.uvs[k].y};
  }
}

}  // namespace vfx
