// The fly-in kinds. "fly_top", "fly_bottom", "fly_left", "fly_right" and "fly_surround" bring
// items in from outside the screen (and send them out through the opposite side), staggered
// 0.1 s apart, each flight 0.5 s long with one full turn and a sideways swerve. "fly_central"
// sends every shown item in along the line from the centre of all shown items through it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "hom/minigame/hom_item_anim.h"

namespace hom {

class HOMItemAnimFly : public HOMMinigameItemAnim {
 public:
  enum Direction : int32_t { kTop = 0, kBottom = 1, kLeft = 2, kRight = 3, kSurround = 4 };

  struct Flight {
    HOMItem* item = nullptr;
    Vec2 from;
    Vec2 to;
    math::Counter delay;
    math::Counter flight{0.5f, 0.5f};
    float startRotation = 0.0f;
    int32_t spin = -1;
  };

  static constexpr float kFlightSeconds = 0.5f;
  static constexpr float kSwerve = 0.1f;

  template <int32_t D>
  static HOMMinigameItemAnim* Create(HOMMinigameBase* minigame) {
    return new HOMItemAnimFly(minigame, D);
  }

  HOMItemAnimFly(HOMMinigameBase* minigame, int32_t direction)
      : HOMMinigameItemAnim(minigame), direction(direction) {}

  void Start() override {}
  void Stop() override { flights.clear(); }
  bool IsBusy() override { return !flights.empty(); }
  bool IsItemBusy(HOMItem* item, int32_t extra) override;
  bool ShowItem(HOMItem* item, int32_t, int32_t extra) override { return RestoreItem(item, extra); }
  bool HideItem(HOMItem* item, int32_t, int32_t extra) override { return TakeItem(item, extra); }
  bool RestoreItem(HOMItem* item, int32_t extra) override;
  bool TakeItem(HOMItem* item, int32_t extra) override;
  void Update(float seconds) override;
  void ReleaseItem(HOMItem* item, int32_t extra) override;

  // The point outside the screen an item at p of size s enters from (or leaves to).
  Vec2 OffScreenPoint(const Vec2& p, const Vec2& s, bool entering) const;
  // The sideways bend of the flight at progress t.
  Vec2 Swerve(float t) const;

  int32_t direction;
  float stagger = 0.1f;
  std::vector<std::unique_ptr<Flight>> flights;

 private:
  void AddFlight(HOMItem* item, const Vec2& from, const Vec2& to);
};

class HOMItemAnimFlyCentral : public HOMMinigameItemAnim {
 public:
  struct Flight {
    HOMItem* item = nullptr;
    Vec2 from;
    Vec2 to;
    math::Counter timer;
    bool laidOut = false;
  };

  static HOMMinigameItemAnim* Create(HOMMinigameBase* minigame);

  explicit HOMItemAnimFlyCentral(HOMMinigameBase* minigame) : HOMMinigameItemAnim(minigame) {}

  void Start() override {}
  void Stop() override {}
  bool IsBusy() override { return !flights.empty(); }
  bool ShowItem(HOMItem* item, int32_t value, int32_t extra) override;
  void Update(float seconds) override;
  void ReleaseItem(HOMItem* item, int32_t extra) override;

  std::vector<std::unique_ptr<Flight>> flights;
  Vec2 centre{0.0f, 0.0f};
  bool pending = false;
  bool laidOut = false;

 private:
  void LayOut(Flight& flight);
};

}  // namespace hom
