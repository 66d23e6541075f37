// Lightning in a room: a lightning file ("effects/" + name + ".lua") gives bolt paths, bolt
// shape and timing; bursts of strikes come at random intervals, each flashing a room item
// (the flash layer) and running a trigger action list and sound.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "hom/room/hom_item.h"

namespace LuaPlus {
class LuaObject;
}
namespace vfx {
class Lightning;
}

namespace hom {

struct LightningBoltPath {
  Vec2 From{0.0f, 0.0f};
  Vec2 To{0.0f, 0.0f};
};

class HOMLightning {
 public:
  explicit HOMLightning(HOMRoom* room);
  virtual ~HOMLightning();
  HOMLightning(const HOMLightning&) = delete;
  HOMLightning& operator=(const HOMLightning&) = delete;

  void Load(const std::string& path);
  // Reads the global table Lightning of a state that ran a lightning file.
  void LoadFromTable(const LuaPlus::LuaObject& table);
  void Update(float dt);
  static void OnStrikeEnd(const Vec2* start, const Vec2* end, int32_t flashesDone, void* user);

  // Hides the flash item when it is shown.
  void HideFlash();
  void ForgetFlashItem() { flashItem_ = nullptr; }

  vfx::Lightning* GetEffect() const { return effect_.get(); }
  HOMItem* GetFlashItem() const { return flashItem_; }
  const std::vector<LightningBoltPath>& GetBolts() const { return bolts_; }
  const math::Counter& GetIntervalClock() const { return interval_; }
  int32_t GetStrikesLeft() const { return strikesLeft_; }
  // Strikes made since loading.
  int32_t GetStrikeCount() const { return strikeCount_; }

  std::string FlashLayer;
  std::string TriggerEvent;
  std::string TriggerSound;
  float MinInterval = 5.0f;
  float MaxInterval = 10.0f;
  int32_t MinTrigger = 1;
  int32_t MaxTrigger = 1;

 private:
  void RestartInterval();
  static void OnItemDestroyed(HOMItem* item, void* user);

  std::unique_ptr<vfx::Lightning> effect_;
  HOMRoom* room_;
  HOMItem* flashItem_ = nullptr;
  math::Counter interval_{10.0f, 10.0f};
  int32_t strikesLeft_ = 0;
  int32_t strikeCount_ = 0;
  bool flashPending_ = false;
  std::vector<LightningBoltPath> bolts_;
};

class HOMItemLightning : public HOMItem {
 public:
  explicit HOMItemLightning(HOMRoom* room) : HOMItem(room) {}
  ~HOMItemLightning() override;

  void Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
            int32_t width, int32_t height, int32_t layer, const std::string& extra) override;
  void Update(float dt) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  bool HitTest(const Vec2& /*point*/) override { return false; }
  void SetCustomData(const std::string& text) override;
  std::string GetTypeName() const override { return "lightning"; }
  void* GetVisual() override { return lightning_.get(); }

  HOMLightning* GetLightning() const { return lightning_.get(); }

 private:
  std::unique_ptr<HOMLightning> lightning_;
  bool shown_ = false;
};

}  // namespace hom
