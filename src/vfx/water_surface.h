// Water surface: a grid of integer wave heights run by the two-buffer ripple rule, disturbed
// from outside and drawn as a vertex grid that samples a captured background with texture
// coordinates bent, and colours shaded, by the local slope. Ground cells carry no waves.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/math_vector.h"
#include "ui/ui_sprite.h"

class ImageCache;
struct ScreenVertex;

namespace vfx {

struct WaterExtents {
  int32_t firstX = 0;
  int32_t lastX = 0;
  int32_t firstY = 0;
  int32_t lastY = 0;
};

class VFXWater {
 public:
  // Heights are kept within this range.
  static constexpr int32_t kMaxHeight = 75;

  VFXWater(const Vec2& position, const Vec2& size);
  virtual ~VFXWater();
  VFXWater(const VFXWater&) = delete;
  VFXWater& operator=(const VFXWater&) = delete;

  virtual void Update(float dt, const Vec2& view);
  virtual void Render(const Vec2& view, float unused);
  virtual void RenderDebug(const Vec2& view, float unused);
  virtual void OnUpdated(const Vec2& view, float factor) { (void)view, (void)factor; }

  // False (logged) when the grid cannot be made or no capture target is available.
  bool Create(int32_t columns, int32_t rows, const std::string& background);
  void SetBackground(const std::string& name);
  void ClearGround();
  bool IsGround(int32_t x, int32_t y) const;
  // Marks or clears a ground cell; nothing outside the grid.
  void SetGround(int32_t x, int32_t y, bool ground);
  void SetHeight(int32_t x, int32_t y, int32_t value);
  void Disturb(const Vec2& point, float strength);
  bool BeginBackground(const Vec2& offset, float unused);
  void EndBackground();
  WaterExtents GetExtents(const Vec2& view) const;

  int32_t GetHeight(int32_t x, int32_t y) const;
  int32_t GetColumns() const { return columns_; }
  int32_t GetRows() const { return rows_; }
  int32_t GetVertexColumns() const { return vertexColumns_; }
  int32_t GetVertexRows() const { return vertexRows_; }
  uint32_t GetIndexCount() const { return indexCount_; }
  const uint16_t* GetIndices() const { return indices_.get(); }
  float GetStepClock() const { return stepClock_; }
  ImageCache* GetTarget() const { return target_; }
  int32_t GetTargetWidth() const { return targetWidth_; }
  int32_t GetTargetHeight() const { return targetHeight_; }

  float baseColour[3] = {200.0f, 200.0f, 200.0f};

 private:
  bool HasGrid() const { return current_ && last_ && ground_; }

  int32_t targetWidth_ = 0;
  int32_t targetHeight_ = 0;
  int32_t columns_ = 0;
  int32_t rows_ = 0;
  std::unique_ptr<int32_t[]> current_;
  std::unique_ptr<int32_t[]> last_;
  float stepClock_ = 0.0f;
  ui::UISprite background_;
  std::unique_ptr<uint8_t[]> ground_;
  Vec2 position_;
  Vec2 size_;
  float cellWidth_ = 0.0f;
  float cellHeight_ = 0.0f;
  int32_t vertexColumns_ = 0;
  int32_t vertexRows_ = 0;
  std::unique_ptr<uint16_t[]> indices_;
  uint32_t indexCount_ = 0;
  std::unique_ptr<ScreenVertex[]> vertices_;
  ImageCache* target_ = nullptr;
};

}  // namespace vfx
