// Vertex grids: a picture drawn through a regular grid of vertices that can be moved one by
// one, and the swirl grid that twists its inner vertices round the centre as its countdown
// runs (the swirl screen transitions draw a captured screen through it).
#pragma once

#include <cstdint>
#include <memory>

#include "core/counter.h"
#include "core/math_vector.h"

class ImageCache;

namespace vfx {

// The small base of screen effects that are updated and drawn every frame.
class SFXSet {
 public:
  explicit SFXSet(void* owner) : owner_(owner) {}
  virtual ~SFXSet() = default;
  SFXSet(const SFXSet&) = delete;
  SFXSet& operator=(const SFXSet&) = delete;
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
  // least 1.
  void SetGridSize(uint32_t across, uint32_t down);
  // Binds the render target (none: no texture) on stage 0 and keeps the part of it to show.
  void Draw(ImageCache* picture, const Vec2& uv1, const Vec2& uv2);
  // Draws the grid with its top-left at the position (screen fractions), alpha multiplied
  // into every vertex colour. Nothing without vertices.
  void Render(const Vec2& position, float alpha);
  void Update(float dt) override { (void)dt; }

  const GridVertex* GetVertices() const { return vertices_.get(); }
  uint32_t GetColumns() const { return columns_; }
  uint32_t GetRows() const { return rows_; }

  Vec2 position{0.0f, 0.0f};
  Vec2 size{1.0f, 1.0f};
  Vec2 textureMin{0.0f, 0.0f};
  Vec2 textureMax{1.0f, 1.0f};
  float color[4] = {1.0f, 1.0f, 1.0f, 1.0f};

 protected:
  void ResetVertices();
  // Every triangle is drawn with one winding however far its vertices were moved.
  virtual bool KeepsWinding() const { return false; }

  std::unique_ptr<GridVertex[]> vertices_;
  uint32_t columns_ = 0;
  uint32_t rows_ = 0;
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
