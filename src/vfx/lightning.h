// Lightning: jagged bolts between two points made by midpoint displacement with random side
// branches, flashed a few times each (a new shape per flash) and faded out, drawn as
// textured strips with mitred joins.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "ui/ui_sprite.h"
#include "vfx/vert_grid.h"

namespace vfx {

struct LightningBranch {
  Vec2 start{0.0f, 0.0f};
  Vec2 end{0.0f, 0.0f};
  float jitter = 0.0f;
  float weight = 1.0f;
  int32_t levels = 0;
};

struct LightningRay {
  Vec2 start{0.0f, 0.0f};
  Vec2 end{0.0f, 0.0f};
  Vec2 normal{0.0f, 0.0f};
  float weight = 1.0f;
  float jitter = 0.0f;
};

// Called at the end of every flash of a strike's main bolt.
using LightningCallback = void (*)(const Vec2* start, const Vec2* end, int32_t flashesDone,
                                   void* user);

struct LightningBolt {
  std::vector<LightningBranch> pending;
  std::vector<LightningRay> rays;
  math::Counter delay{0.0f, 0.0f};
  math::Counter flash{0.0f, 0.0f};
  int32_t flashes = 0;
  int32_t flashesDone = 0;
  bool notify = true;
  Vec2 start{0.0f, 0.0f};
  Vec2 end{0.0f, 0.0f};
  LightningCallback callback = nullptr;
  void* user = nullptr;
};

class Lightning : public SFXSet {
 public:
  explicit Lightning(void* owner);
  ~Lightning() override;

  void Render(const Vec2& origin, float scale) override;
  void Update(float dt) override;

  // Two bolts of different shapes: the first shows at once and reports its flashes, the
  // second follows half a flash later.
  void Strike(const Vec2& start, const Vec2& end, LightningCallback callback, void* user);
  LightningBolt* CreateBolt(const Vec2& start, const Vec2& end);
  void SetImage(const std::string& name);
  static int32_t LevelsForLength(const Vec2& start, const Vec2& end);

  const std::vector<std::unique_ptr<LightningBolt>>& GetBolts() const { return bolts_; }
  ui::UISprite& GetSprite() { return ray_; }

  float Jitter = 0.14f;
  float JitterReduction = 0.3f;
  int32_t Recursions = 5;
  int32_t BranchProb = 30;
  float BranchDeviation = 0.2f;
  float BranchAlpha = 0.3f;
  float BranchLength = 0.55f;
  float Duration = 0.1f;
  int32_t RepeatC = 3;
  float RayWidth = 1.0f;
  math::Vec4 Color{1.0f, 1.0f, 1.0f, 1.0f};  // red, green, blue, alpha

 private:
  void BuildShape(LightningBolt& bolt);
  void Subdivide(LightningBolt& bolt, const Vec2& a, const Vec2& b, float jitter, int32_t levels,
                 float weight);

  std::vector<std::unique_ptr<LightningBolt>> bolts_;  // oldest first
  ui::UISprite ray_;
};

}  // namespace vfx
