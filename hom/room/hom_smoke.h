// Smoke, mist and steam in a room: a smoke file ("effects/" + name + ".lua") names states,
// each a texture set, colour, drift and puff timing; the smoke plays one state at a time and
// cross-fades to the next. The smoke item hides itself when its last puff is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/counter.h"
#include "core/math_vector.h"
#include "core/named_set.h"
#include "hom/room/hom_item.h"
#include "vfx/smoke.h"

namespace LuaPlus {
class LuaObject;
}

namespace hom {

struct HOMSmokeStateInfo {
  std::string Name;
  std::string TextureSet;
  int32_t SetC = 1;
  int32_t RebirthC = 3;
  int32_t XFadeBirthC = 3;
  float GenTime = 1.0f;
  float FadeMin = 2.0f;
  float FadeMax = 4.0f;
  float RotSpeed = 30.0f;
  math::Vec4 Color{1.0f, 1.0f, 1.0f, 1.0f};
  Vec2 MinSpeed{-0.05f, 0.0f};
  Vec2 MaxSpeed{0.05f, 0.0f};
  bool IsRotating = false;

  void Read(const LuaPlus::LuaObject& entry);
  bool IsValid() const;
};

class HOMSmokeGenerator : public vfx::SmokeGenerator {
 public:
  explicit HOMSmokeGenerator(const HOMSmokeStateInfo* state);

  void Update(float dt) override;
  std::unique_ptr<vfx::Smoke> CreateSmoke() override;

  // Stops spawning and fades the puffs towards the new state (none: transparent).
  void Retire(const HOMSmokeStateInfo* next);
  void MarkNext(const HOMSmokeStateInfo* own);

  const HOMSmokeStateInfo* State() const { return state_; }
  int32_t Mode() const { return mode_; }
  const math::Counter& FadeClock() const { return fade_; }
  const math::Vec4& Colour() const { return colour_; }

 private:
  const HOMSmokeStateInfo* state_;
  math::Counter fade_{1.0f, -1.0f};
  math::Vec4 colour_;
  Vec2 speedMin_;
  Vec2 speedMax_;
  int32_t mode_ = 0;
};

class HOMSmoke {
 public:
  HOMSmoke() = default;
  virtual ~HOMSmoke() = default;
  HOMSmoke(const HOMSmoke&) = delete;
  HOMSmoke& operator=(const HOMSmoke&) = delete;

  void Load(const std::string& path);
  // Reads the global table Smoke of a state that ran a smoke file.
  void LoadFromTable(const LuaPlus::LuaObject& smoke, const std::string& path);
  void SetState(const std::string& name);
  void Update(float dt);
  bool IsAlive() const;

  HOMSmokeGenerator* Current() const { return current_.get(); }
  HOMSmokeGenerator* Next() const { return next_.get(); }
  const std::string& DefaultState() const { return defaultState_; }
  const std::string& PendingState() const { return pendingState_; }
  bool HasPending() const { return pending_; }
  const num::NamedSet<HOMSmokeStateInfo*>& States() const { return states_; }

  Vec2 Position{0.0f, 0.0f};

 private:
  std::unique_ptr<HOMSmokeGenerator> current_;
  std::unique_ptr<HOMSmokeGenerator> next_;
  std::string pendingState_;
  bool pending_ = false;
  std::string defaultState_;
  num::NamedSet<HOMSmokeStateInfo*> states_{true};
};

class HOMItemSmoke : public HOMItem {
 public:
  explicit HOMItemSmoke(HOMRoom* room) : HOMItem(room) {}
  ~HOMItemSmoke() override;

  void Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
            int32_t width, int32_t height, int32_t layer, const std::string& extra) override;
  void Update(float dt) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  void SetCustomData(const std::string& text) override;
  std::string GetTypeName() const override { return "smoke"; }
  void* GetVisual() override { return smoke_.get(); }
  virtual void ReleaseSmoke() { smoke_.reset(); }
  // Draws both generators where they are.
  virtual void DrawInPlace(const Vec2& viewOrigin, float zoom);

  HOMSmoke* GetSmoke() const { return smoke_.get(); }

 private:
  std::unique_ptr<HOMSmoke> smoke_;
};

}  // namespace hom
