// "icon_move": a moved item leaves the room's drawing and its small inventory icon flies to
// the destination in a straight line; an item sent with a partner meets it halfway and may
// fly on. Finished icons stay drawn at their target for as long as the animation lives.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "hom/minigame/hom_item_anim.h"
#include "ui/ui_sprite.h"

namespace hom {

class HOMItemAnimIconMove : public HOMMinigameItemAnim {
 public:
  struct IconFlight {
    Vec2 start;
    Vec2 target;
    math::Counter timer;
    ui::UISprite icon;
    bool active = true;
    bool deleteOnFinish = true;
    IconFlight* next = nullptr;
  };

  // Seconds per screen fraction flown (0.7 fractions a second).
  static constexpr float kSecondsPerDistance = 1.4285715f;

  static HOMMinigameItemAnim* Create(HOMMinigameBase* minigame);

  explicit HOMItemAnimIconMove(HOMMinigameBase* minigame) : HOMMinigameItemAnim(minigame) {}
  ~HOMItemAnimIconMove() override;

  void Start() override {}
  void Stop() override {}
  bool IsBusy() override { return busy; }
  bool WantsRelease() override { return false; }
  bool MoveItem(HOMItem* item, float x, float y, HOMItem* partner,
                HOMWaypoint* waypoint) override;
  bool SwapItems(HOMItem*, HOMItem*, bool, bool, const Vec2*, const Vec2*, int32_t,
                 int32_t) override {
    return false;
  }
  bool SetItemImage(HOMItem*, const std::string&, int32_t, int32_t) override { return false; }
  void Update(float seconds) override;
  void DrawTop(const Vec2& offset, float scale) override;

  // A flight of the item's icon between two top-left item positions, centred on the item.
  IconFlight* MakeFlight(HOMItem* item, const Vec2& from, const Vec2& to);

  std::vector<IconFlight*> flights;  // owned
  bool busy = false;
};

}  // namespace hom
