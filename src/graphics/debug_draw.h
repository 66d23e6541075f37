// Developer overlays: simple 2D shapes in screen fractions (0..1 of the game area, y down),
// queued from anywhere in a frame into fixed pools and drawn over the frame's content by
// one render pass, which then forgets them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/math_vector.h"
#include "graphics/graphics.h"

namespace math {
class Spline2D;
}

namespace dd {

// The growing line list that every primitive draws into. Filled shapes interrupt it with a
// triangle-list draw of their own.
class DrawContext {
 public:
  static constexpr uint32_t kCapacity = 3000;

  // Takes the device and the game area's size for one render pass; makes the buffer once.
  void Begin(Graphics* graphics);
  // Writes one vertex at a screen-fraction point, drawing the pending lines first when the
  // buffer is nearly full.
  void AddVertex(const Vec2& point, uint32_t colour);
  void AddLine(const Vec2& a, const Vec2& b, uint32_t colour);
  // Draws the pending vertices as a line list and empties the buffer.
  void FlushLines();
  // Draws the buffer as a triangle list and empties it.
  void DrawTriangles();

 private:
  void FlushIfFull();
  void Write(const Vec2& point, uint32_t colour);

  Graphics* graphics_ = nullptr;
  std::unique_ptr<ScreenVertex[]> vertices_;
  uint32_t capacity_ = kCapacity;
  uint32_t count_ = 0;
  float width_ = 0.0f;
  float height_ = 0.0f;
};

class PrimitiveBase2D {
 public:
  virtual ~PrimitiveBase2D() = default;
  virtual void Draw(DrawContext& context) const = 0;

  uint32_t colour = 0;  // ARGB
};

class Line2D : public PrimitiveBase2D {
 public:
  void Init(const Vec2& a, const Vec2& b, uint32_t argb, bool withArrow);
  void Draw(DrawContext& context) const override;

  Vec2 a, b;
  bool arrow = false;
  Vec2 head[4];  // lines from b to each; the head grows with the line
};

class Box2D : public PrimitiveBase2D {
 public:
  static constexpr uint32_t kFillColour = 0x80FF3A3A;

  void Init(const Vec2& a, const Vec2& b, uint32_t argb, bool fill);
  void Draw(DrawContext& context) const override;

  Vec2 a, b;
  bool filled = false;
};

class Circle2D : public PrimitiveBase2D {
 public:
  static constexpr uint32_t kFillColour = 0x3AFF3A3A;
  static constexpr int kSegments = 16;

  void Init(const Vec2& c, float r, uint32_t argb, bool fill);
  void Draw(DrawContext& context) const override;

  Vec2 centre;
  float radius = 0.0f;  // fraction of the game area's height
  bool filled = false;
};

class Spline2 : public PrimitiveBase2D {
 public:
  void Init(const math::Spline2D* s, uint32_t argb, bool withControlPoints, const Vec2& o,
            float sc);
  void Draw(DrawContext& context) const override;

  Vec2 origin;
  const math::Spline2D* spline = nullptr;  // not owned; must live until the render pass
  float scale = 1.0f;
  bool controlPoints = false;
};

class DebugDraw {
 public:
  static constexpr uint32_t kMaxLines2D = 5000;
  static constexpr uint32_t kMaxBoxes2D = 4000;
  static constexpr uint32_t kMaxCircles2D = 1000;
  static constexpr uint32_t kMaxSplines2 = 400;

  static DebugDraw& Instance();
  ~DebugDraw();
  DebugDraw(const DebugDraw&) = delete;
  DebugDraw& operator=(const DebugDraw&) = delete;

  // Shapes wholly off one side of the screen are not queued; a full pool drops the shape.
  void AddLine2D(const Vec2& a, const Vec2& b, uint32_t colour, bool arrow = false);
  void AddBox2D(const Vec2& a, const Vec2& b, uint32_t colour, bool filled = false);
  void AddCircle2D(const Vec2& centre, float radius, uint32_t colour, bool filled = false);
  // Draws the spline's points moved by -origin and scaled; never rejected.
  void AddSpline2(const math::Spline2D* spline, uint32_t colour, bool controlPoints,
                  const Vec2& origin, float scale);

  // Draws everything queued since the last pass and empties the pools. Without a graphics
  // device the queue is emptied all the same.
  void Render();
  // Empties the pools without drawing anything.
  void Clear();

  // Makes the splines' debug drawing queue here; the constructor does it.
  void InstallSplineSink();

  uint32_t GetLine2DCount() const { return lines_.count; }
  // A queued line, index below the count.
  const Line2D& GetLine2D(uint32_t index) const { return lines_.records[index]; }
  uint32_t GetBox2DCount() const { return boxes_.count; }
  // A queued box, index below the count.
  const Box2D& GetBox2D(uint32_t index) const { return boxes_.records[index]; }
  uint32_t GetCircle2DCount() const { return circles_.count; }
  // A queued circle, index below the count.
  const Circle2D& GetCircle2D(uint32_t index) const { return circles_.records[index]; }
  uint32_t GetSpline2Count() const { return splines_.count; }

 private:
  template <typename T>
  struct Pool {
    explicit Pool(uint32_t size) : records(size) {}
    T* Next() { return count < records.size() ? &records[count++] : nullptr; }
    std::vector<T> records;
    uint32_t count = 0;
  };

  DebugDraw();

  Pool<Line2D> lines_{kMaxLines2D};
  Pool<Box2D> boxes_{kMaxBoxes2D};
  Pool<Circle2D> circles_{kMaxCircles2D};
  Pool<Spline2> splines_{kMaxSplines2};
  DrawContext context_;
};

}  // namespace dd
