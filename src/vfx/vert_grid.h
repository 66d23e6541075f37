// Vertex grids: a picture drawn through a regular grid of vertices that can be moved,
// re-textured and coloured one by one; the alpha grid that fades out round zones (the
// lighting scenes cut holes into a darkening picture with it); and the swirl grid that twists
// its inner vertices round the centre as its countdown runs (the swirl screen transitions
// draw a captured screen through it).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "ui/ui_sprite.h"

class ImageCache;

namespace vfx {

// The small base of screen effects that are updated and drawn every frame.
class SFXSet {
 public:
  explicit SFXSet(void* owner) : owner_(owner) {}
  virtual ~SFXSet() = default;
  SFXSet(const SFXSet&) = delete;
  SFXSet& operator=(const SFXSet&) = delete;
  // Draws a point p of the effect at (p - origin) x scale.
  virtual void Render(const Vec2& origin, float scale) = 0;
  virtual void Update(float dt) = 0;

 protected:
  void* owner_ = nullptr;  // not read by the effects here
};

struct GridVertex {
  Vec2 position{0.0f, 0.0f};  // grid space, 0..1 across the grid's rectangle
  Vec2 rest{0.0f, 0.0f};      // (column / (columns - 1), row / (rows - 1))
  Vec2 uv{0.0f, 0.0f};        // 0..1 across the texture rectangle
  float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
};

class VFXVertGrid : public SFXSet {
 public:
  explicit VFXVertGrid(void* owner) : SFXSet(owner) {}
  ~VFXVertGrid() override = default;

  // Replaces the vertices by (across + 1) x (down + 1) at rest; nothing unless both are at
  // least 1 and the grid fits the shared scratch arrays it is drawn from (logged).
  virtual void Resize(uint32_t across, uint32_t down);
  void SetGridSize(uint32_t across, uint32_t down) { Resize(across, down); }
  // One green tick per vertex (developer overlay).
  virtual void DebugRender(const Vec2& origin, float scale);
  // Whether the blended alpha of the vertices round the point exceeds the threshold.
  virtual bool TestAlpha(const Vec2& point, float threshold);
  virtual void ResetVertices();

  // Keeps the texture rectangle and binds the sprite's picture (none: no texture) on stage 0.
  void SetFromSprite(ui::UISprite* sprite, const Vec2& uvMin, const Vec2& uvMax);
  // The same with a render target of the pool.
  void BindTarget(ImageCache* target, const Vec2& uvMin, const Vec2& uvMax);
  void Draw(ImageCache* target, const Vec2& uvMin, const Vec2& uvMax) {
    BindTarget(target, uvMin, uvMax);
  }
  // Nothing without vertices.
  void Render(const Vec2& origin, float scale) override;
  void Update(float dt) override { (void)dt; }

  GridVertex* GetVertices() { return vertices_.get(); }
  const GridVertex* GetVertices() const { return vertices_.get(); }
  GridVertex* GetVertex(uint32_t column, uint32_t row) {
    return vertices_ && column < columns_ && row < rows_ ? &vertices_[row * columns_ + column]
                                                         : nullptr;
  }
  uint32_t GetColumns() const { return columns_; }
  uint32_t GetRows() const { return rows_; }

  Vec2 position{0.0f, 0.0f};
  Vec2 size{1.0f, 1.0f};
  Vec2 textureMin{0.0f, 0.0f};
  Vec2 textureMax{1.0f, 1.0f};
  float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};

 protected:
  virtual void PrepareDraw() {}
  virtual void AfterBind() {}
  // Every triangle is drawn with one winding however far its vertices were moved.
  virtual bool KeepsWinding() const { return false; }

  std::unique_ptr<GridVertex[]> vertices_;
  uint32_t columns_ = 0;
  uint32_t rows_ = 0;
};

// A circle (or a picture) in grid space round which the alpha grid fades out.
struct AlphaZone {
  Vec2 position{0.0f, 0.0f};
  float radius = 0.000001f;
  float falloff = 0.0f;  // share of the radius that is fully cut out
  float scale = 1.0f;
  ui::UISprite shape;  // with an image, its opaque pixels are cut out instead of the circle
  bool enabled = true;
};

class VFXAlphaGrid : public VFXVertGrid {
 public:
  static constexpr float kMinRadius = 0.000001f;

  explicit VFXAlphaGrid(void* owner) : VFXVertGrid(owner) {}
  ~VFXAlphaGrid() override = default;

  // None for a radius below kMinRadius; the grid keeps the zone.
  AlphaZone* AddZone(const Vec2& at, float radius, float falloff);
  // Nothing for a zone that is not the grid's.
  void RemoveZone(AlphaZone* zone, bool destroy);
  void Invalidate() { dirty = true; }
  const std::vector<std::unique_ptr<AlphaZone>>& GetZones() const { return zones_; }

  bool inverted = false;
  bool dirty = true;

 protected:
  // Recomputes the vertex alphas from the zones, only after a change.
  void PrepareDraw() override;

 private:
  float ZoneFactor(AlphaZone& zone, const Vec2& at) const;

  std::vector<std::unique_ptr<AlphaZone>> zones_;
};

class VFXSwirlGrid : public VFXVertGrid {
 public:
  explicit VFXSwirlGrid(void* owner) : VFXVertGrid(owner) {}
  // Advances the countdown and turns every inner vertex round the centre by up to the swirl
  // amount, less with its distance from the centre.
  void Update(float dt) override;

  math::Counter countdown{1.0f, 1.0f};
  float maxAngle = 180.0f;  // degrees at the centre at full progress
  bool reversed = false;

 protected:
  bool KeepsWinding() const override { return true; }
};

}  // namespace vfx
