// One image drawn as a deformable sheet, rope or flag: a grid of point masses joined by
// springs, simulated in fixed steps with gravity, damping, an optional floor, pinned edges
// and external forces, and drawn as a textured mesh (or a ribbon for a single row or
// column) that follows the points.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "graphics/graphics.h"
#include "platform/luaplus/luaplus.h"
#include "ui/ui_sprite.h"
#include "vfx/soft_body_force.h"

namespace vfx {

class SFXSoftbody {
 public:
  using Node = SoftbodyNode;
  using Spring = SoftbodySpring;

  // The fixed physics step in seconds.
  static constexpr float kStep = 0.004f;

  // Spring families of the spring set: neighbours, diagonals, second neighbours, corners.
  static constexpr uint32_t kSpringNeighbours = 1;
  static constexpr uint32_t kSpringDiagonals = 2;
  static constexpr uint32_t kSpringSecond = 4;
  static constexpr uint32_t kSpringCorners = 8;

  // Pin mask bits of SetClamping.
  static constexpr uint32_t kPinTopLeft = 1;
  static constexpr uint32_t kPinTopRight = 2;
  static constexpr uint32_t kPinBottomLeft = 4;
  static constexpr uint32_t kPinBottomRight = 8;
  static constexpr uint32_t kPinLeftEdge = 16;
  static constexpr uint32_t kPinRightEdge = 32;
  static constexpr uint32_t kPinTopEdge = 64;
  static constexpr uint32_t kPinBottomEdge = 128;

  // In image space the rest shape spans the image from its top-left; otherwise it hangs
  // around the offset (cutscene actors).
  explicit SFXSoftbody(bool imageSpace);
  virtual ~SFXSoftbody();
  SFXSoftbody(const SFXSoftbody&) = delete;
  SFXSoftbody& operator=(const SFXSoftbody&) = delete;

  // Runs the script and builds the body from its table `Softbody`. False when the script
  // fails, the table is missing or invalid, the picture does not load, or the grid would
  // not fit the scratch arrays.
  bool Load(const std::string& fileName);
  // Rebuilds from scratch; stays unbuilt without an image or when the grid would not fit
  // the scratch arrays.
  virtual void Create(const std::string& imageName, int32_t columns, int32_t rows,
                      uint32_t springSet, float mass, float strength);
  void SetClamping(uint32_t pinMask);
  virtual void Update(float dt);
  virtual void Render(const Vec2& camera, float zoom);
  virtual void RenderDebug(const Vec2& camera, float zoom);
  void Clear();

  // The rest shape's point of a grid node (without the offset).
  Vec2 GetRestPosition(int32_t column, int32_t row) const;
  // Whether a grid of that many nodes can be drawn from the shared scratch arrays.
  static bool FitsScratch(int32_t columns, int32_t rows);
  // "wind" or "wave" (any case); none for anything else.
  static std::unique_ptr<SFXSoftbodyForce> CreateForce(const std::string& typeName,
                                                       SFXSoftbody* owner);
  // The spring set of a "Type" and the pin mask of a "Clamping" name.
  static uint32_t SpringSetOf(const std::string& typeName);
  static uint32_t PinMaskOf(const std::string& clampingName);

  bool IsBuilt() const { return built_; }
  const Vec2& GetSize() const { return size_; }
  float GetTilt() const { return tilt_; }
  int32_t GetColumns() const { return columns_; }
  int32_t GetRows() const { return rows_; }
  uint32_t GetSpringSet() const { return springSet_; }
  uint32_t GetPinMask() const { return pinMask_; }
  Node* GetNode(int32_t column, int32_t row) const;
  const SoftbodyNodeList& GetNodes() const { return nodes_; }
  const SoftbodySpringList& GetSprings() const { return springs_; }
  const std::vector<std::unique_ptr<SFXSoftbodyForce>>& GetForces() const { return forces_; }
  float GetTensionLow() const { return tensionLow_; }
  float GetTensionHigh() const { return tensionHigh_; }
  ui::UISprite& GetImage() { return image_; }

  // Set by the owner before each update and draw.
  Vec2 offset{0.0f, 0.0f};
  float scale = 1.0f;
  uint32_t color = 0xFFFFFFFFu;
  bool additive = false;
  bool mirrored = false;

  // Simulation settings; Load sets them from the file.
  float gravity = 1.0f;
  float friction = 0.2f;
  bool hasFloor = true;
  bool keepApart = false;

 private:
  void Step(float h);
  void AddSpring(Node* a, Node* b, float stiffness);
  void RenderMesh(const Vec2& camera, float zoom, ScreenVertex* v, uint16_t* ix,
                  uint32_t* vertexCount, uint32_t* indexCount);
  void RenderRibbon(const Vec2& camera, float zoom, ScreenVertex* v, uint16_t* ix,
                    uint32_t* vertexCount, uint32_t* indexCount);

  SoftbodyNodeList nodes_;
  SoftbodySpringList springs_;
  float strength_ = 3.0f;
  float mass_ = 1.0f;
  int32_t columns_ = 1;
  int32_t rows_ = 1;
  float tilt_ = 0.0f;
  uint32_t springSet_ = 15;
  uint32_t pinMask_ = 0;
  std::vector<Node*> grid_;
  ui::UISprite image_;
  Vec2 size_{0.0f, 0.0f};
  float tensionLow_ = 0.0f;
  float tensionHigh_ = 0.0f;
  Vec2 startTime_{0.0f, 0.0f};
  bool inStep_ = false;
  std::vector<std::unique_ptr<SFXSoftbodyForce>> forces_;
  float tiltSin_ = 0.0f;
  float tiltCos_ = 0.0f;
  bool built_ = false;
  bool imageSpace_;
};

}  // namespace vfx
