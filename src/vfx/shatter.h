// Shatter: a picture cut into a grid of pieces that fly apart from its centre, spin, fall
// and fade. The cut (triangles or quads) is chosen by the derived kind.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/counter.h"
#include "core/math_vector.h"
#include "ui/ui_sprite.h"

struct ScreenVertex;

namespace vfx {

// The picture the pieces are cut from.
class VFXShatterElement {
 public:
  VFXShatterElement() = default;
  virtual ~VFXShatterElement() = default;
  VFXShatterElement(const VFXShatterElement&) = delete;
  VFXShatterElement& operator=(const VFXShatterElement&) = delete;

  virtual void Update(float dt) = 0;
  // Draws pre-transformed vertices as a triangle list with the picture bound.
  virtual void Render(ScreenVertex* vertices, uint32_t count) = 0;
  virtual Vec2 GetSize() const = 0;

  std::string name;
};

class VFXShatterSprite : public VFXShatterElement {
 public:
  // A copy of the source's picture, size, texture rectangle and blending.
  explicit VFXShatterSprite(const ui::UISprite& source);

  void Update(float dt) override;
  void Render(ScreenVertex* vertices, uint32_t count) override;
  Vec2 GetSize() const override { return sprite.size; }

  ui::UISprite sprite;
};

struct ShatterPiece {
  Vec2 centre{0.0f, 0.0f};  // relative to the effect's position
  Vec2 size{0.0f, 0.0f};
  Vec2 corners[4];  // each corner's side of the centre: (-1 or 1, -1 or 1)
  Vec2 uvs[4];
  int32_t cornerCount = 4;
  Vec2 velocity{0.0f, 0.0f};
  float rotation = 0.0f;  // degrees
  float spin = 0.0f;      // degrees per second
  math::Counter life{0.0f, 0.0f};
  int32_t half = 0;  // triangles: 0 upper-left, 1 lower-right
  bool alive = false;
};

class VFXShatterFXBase {
 public:
  using ExplodeHook = void (*)(ShatterPiece* piece, uint32_t index, VFXShatterFXBase* fx,
                               void* user);
  using MoveHook = void (*)(ShatterPiece* piece, float dt, VFXShatterFXBase* fx, void* user);

  explicit VFXShatterFXBase(bool fades) : fades_(fades) {}
  virtual ~VFXShatterFXBase();
  VFXShatterFXBase(const VFXShatterFXBase&) = delete;
  VFXShatterFXBase& operator=(const VFXShatterFXBase&) = delete;

  virtual int32_t GetTrianglesPerPiece() const = 0;
  virtual bool BuildPieces() = 0;
  virtual void UpdatePiece(ShatterPiece& piece, float dt);
  virtual void EmitPiece(const ShatterPiece& piece, const Vec2& origin, float scale,
                         uint32_t colour, ScreenVertex* vertices, uint32_t& count) = 0;

  void SetSprite(const ui::UISprite& source, int32_t across, int32_t down);
  void SetElement(std::unique_ptr<VFXShatterElement> element, int32_t across, int32_t down);
  // Ranges are (minimum, maximum); topLeft is the picture's corner in the pieces' space.
  void Explode(const Vec2& speed, const Vec2& life, const Vec2& spin, const Vec2& topLeft);
  void Update(float dt);
  void Render(const Vec2& origin, float scale);

  void SetExplodeHook(ExplodeHook hook, void* user) {
    explodeHook_ = hook;
    explodeUser_ = user;
  }
  void SetMoveHook(MoveHook hook, void* user) {
    moveHook_ = hook;
    moveUser_ = user;
  }
  ShatterPiece* GetPieces() { return pieces_.get(); }
  uint32_t GetPieceCount() const { return pieceCount_; }
  int32_t GetAliveCount() const { return aliveCount_; }
  bool IsBuilt() const { return built_; }
  bool HasExploded() const { return exploded_; }
  VFXShatterElement* GetElement() { return element_.get(); }

  Vec2 position{0.0f, 0.0f};
  Vec2 gravity{0.0f, 1.0f};
  uint32_t colour = 0xFFFFFFFF;
  float fadeStart = 0.0f;
  float fadeRate = 1.0f;

 protected:
  // Rotates the piece's corners about its centre and writes one vertex per listed corner.
  void PlaceCorners(const ShatterPiece& piece, const Vec2& origin, float scale, Vec2* out) const;

  std::unique_ptr<VFXShatterElement> element_;
  std::unique_ptr<ShatterPiece[]> pieces_;
  uint32_t pieceCount_ = 0;
  int32_t across_ = 0;
  int32_t down_ = 0;
  int32_t aliveCount_ = 0;
  bool fades_;
  bool built_ = false;
  bool exploded_ = false;
  ExplodeHook explodeHook_ = nullptr;
  void* explodeUser_ = nullptr;
  MoveHook moveHook_ = nullptr;
  void* moveUser_ = nullptr;
};

// Two triangles per cell.
class VFXShatterTriangles : public VFXShatterFXBase {
 public:
  explicit VFXShatterTriangles(bool fades) : VFXShatterFXBase(fades) {}
  int32_t GetTrianglesPerPiece() const override { return 1; }
  bool BuildPieces() override;
  void EmitPiece(const ShatterPiece& piece, const Vec2& origin, float scale, uint32_t colour,
                 ScreenVertex* vertices, uint32_t& count) override;
};

// One quad per cell.
class VFXShatterQuads : public VFXShatterFXBase {
 public:
  explicit VFXShatterQuads(bool fades) : VFXShatterFXBase(fades) {}
  int32_t GetTrianglesPerPiece() const override { return 2; }
  bool BuildPieces() override;
  void EmitPiece(const ShatterPiece& piece, const Vec2& origin, float scale, uint32_t colour,
                 ScreenVertex* vertices, uint32_t& count) override;
};

}  // namespace vfx
