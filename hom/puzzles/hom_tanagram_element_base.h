// One tangram shape: its images (colour variants, overlay, main picture), its symmetry period
// in rotation steps, and the drawing and hit testing of the shape at a place.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/math_vector.h"
#include "platform/luaplus/luaplus.h"
#include "ui/ui_sprite.h"

class WriteLua;

namespace hom {

class TanagramGrid;

class TanagramElementBase {
 public:
  static constexpr int32_t kImageSlots = 17;
  static constexpr int32_t kOverlaySlot = 13;
  static constexpr int32_t kMainSlot = 16;

  explicit TanagramElementBase(TanagramGrid* grid);

  void Load(const LuaPlus::LuaObject& table);
  void Save(WriteLua& writer) const;
  bool SetImage(int32_t slot, const std::string& name);
  bool SetRotationCount(int32_t n);
  bool IsSameOrientation(int32_t r1, int32_t r2) const;
  int32_t GetStepCount() const;
  float GetStepDegrees() const { return 360.0f / static_cast<float>(GetStepCount()); }
  Vec2 GetImageSize() const;
  bool HasMainImage() const { return images[kMainSlot].HasImage(); }
  const std::string& GetImageName() const { return images[kMainSlot].name; }

  // The position is the shape's centre; the image turns by angle + rotation x step degrees,
  // the same turn the hit test uses.
  void Draw(const Vec2& position, int32_t tint, int32_t rotation, float angle);
  bool HitTest(const Vec2& point, int32_t rotation, float angle);
  float TurnDegrees(int32_t rotation, float angle) const {
    return angle + static_cast<float>(rotation) * GetStepDegrees();
  }

  int32_t RotationCount = 1;
  int32_t index = -1;
  std::array<ui::UISprite, kImageSlots> images;
  TanagramGrid* grid = nullptr;
};

}  // namespace hom
