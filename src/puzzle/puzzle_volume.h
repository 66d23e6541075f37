// The plain shapes of a puzzle: volumes (target areas made of rectangles) and paths (splines
// along which sliders move). Objects refer to both by ID in the puzzle file.
#pragma once

#include <cstdint>
#include <vector>

#include "core/math_vector.h"
#include "core/spline.h"
#include "platform/luaplus/luaplus.h"

class WriteLua;
class PuzzleSystem;
class PuzObjectBase;

struct PuzRect {
  float minX = 0.0f;
  float minY = 0.0f;
  float maxX = 0.0f;
  float maxY = 0.0f;
  bool Contains(const Vec2& p) const {
    return minX <= p.x && p.x <= maxX && minY <= p.y && p.y <= maxY;
  }
  bool operator==(const PuzRect&) const = default;
};

class PuzVolume {
 public:
  explicit PuzVolume(PuzzleSystem* owner) : owner_(owner) {}
  // Swap objects at home here lose their home; every object drops the volume.
  virtual ~PuzVolume();
  PuzVolume(const PuzVolume&) = delete;
  PuzVolume& operator=(const PuzVolume&) = delete;

  virtual void Render(const Vec2& /*offset*/, float /*scale*/) {}
  virtual void RenderDebug(const Vec2& offset, float scale);
  virtual void Tick(float /*dt*/) {}
  virtual void Save(WriteLua& writer) const;
  virtual void Load(const LuaPlus::LuaObject& table);
  virtual bool MayDelete() const { return true; }
  virtual bool IsDead() const { return dead_; }

  void AddRect(const Vec2& a, const Vec2& b);
  void RemoveRect(const PuzRect* rect);
  // Without rectangles the volume is dead and no object keeps it.
  void UpdateBounds();
  void Move(const Vec2& delta);
  void Resize(const Vec2& delta);
  const PuzRect* FindRect(const Vec2& point) const;
  bool ContainsPoint(const Vec2& point) const { return FindRect(point) != nullptr; }
  bool HitTest(const Vec2& point) const { return ContainsPoint(point); }
  // Each of the object's four corners lies in some rectangle.
  bool ContainsObject(const PuzObjectBase& object) const;
  Vec2 GetCentre() const;
  void AddOccupant(PuzObjectBase* object);
  void RemoveOccupant(PuzObjectBase* object);
  int32_t NewId();

  PuzzleSystem* GetOwner() const { return owner_; }
  const PuzRect& GetBounds() const { return bounds_; }
  const std::vector<PuzRect>& GetRects() const { return rects_; }
  const std::vector<PuzObjectBase*>& GetOccupants() const { return occupants_; }
  int32_t id = -1;

 private:
  PuzzleSystem* owner_ = nullptr;
  bool dead_ = false;
  PuzRect bounds_;
  std::vector<PuzRect> rects_;
  std::vector<PuzObjectBase*> occupants_;
};

class PuzPath {
 public:
  static constexpr float kSampleSpacing = 0.001f;
  static constexpr float kHitPixels = 15.0f;
  // Control points read from a file lie within this distance of the origin on each axis.
  static constexpr float kMaxCoordinate = 100.0f;

  explicit PuzPath(PuzzleSystem* owner) : owner_(owner) {}
  // Sliders bound to the path let go of it.
  virtual ~PuzPath();
  PuzPath(const PuzPath&) = delete;
  PuzPath& operator=(const PuzPath&) = delete;

  virtual void Render(const Vec2& /*offset*/, float /*scale*/) {}
  virtual void RenderDebug(const Vec2& offset, float scale);
  virtual void Tick(float /*dt*/) {}
  virtual void Save(WriteLua& writer) const;
  virtual void Load(const LuaPlus::LuaObject& table);
  virtual bool MayDelete() const { return true; }
  virtual bool IsDead() const { return dead_; }

  void SetDead(bool flag);
  bool HitTest(const Vec2& point);
  void CopySpline(const math::Spline2D& spline);
  int32_t NewId();
  math::SplineCache2D& Spline() { return spline_; }
  const math::SplineCache2D& Spline() const { return spline_; }
  PuzzleSystem* GetOwner() const { return owner_; }

  int32_t id = -1;

 private:
  PuzzleSystem* owner_ = nullptr;
  bool dead_ = false;
  math::SplineCache2D spline_{kSampleSpacing};
};
