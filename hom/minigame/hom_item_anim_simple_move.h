// "simple_move": items slide in a straight line at 0.7 screen fractions a second; swapped
// items slide past each other; each arrival fires the `arrived` event with the item.
#pragma once

#include <cstdint>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "core/notify_event.h"
#include "hom/minigame/hom_item_anim.h"

namespace hom {

// Straight-line mover. IsBusy is always false, so callers learn of arrivals through `arrived` or
// IsItemBusy.
class HOMItemAnimSimpleMove : public HOMMinigameItemAnim {
 public:
  // One item's slide. The timer counts down the slide's duration, and its progress gives the
  // fraction of the way from start to target.
  struct SimpleMoveEntry {
    HOMItem* item = nullptr;
    Vec2 start;
    Vec2 target;
    math::Counter timer;
  };

  // The reciprocal of the speed of 0.7 units a second.
  static constexpr float kSecondsPerDistance = 1.4285715f;

  static HOMMinigameItemAnim* Create(HOMMinigameBase* minigame);

  explicit HOMItemAnimSimpleMove(HOMMinigameBase* minigame) : HOMMinigameItemAnim(minigame) {}
  ~HOMItemAnimSimpleMove() override;

  void Start() override {}
  void Stop() override {}
  bool IsBusy() override { return false; }
  bool IsItemBusy(HOMItem* item, int32_t extra) override;
  bool MoveItem(HOMItem* item, float x, float y, HOMItem* partner,
                HOMWaypoint* waypoint) override;
  bool SwapItems(HOMItem* itemA, HOMItem* itemB, bool flagA, bool flagB, const Vec2* posA,
                 const Vec2* posB, int32_t a7, int32_t a8) override;
  bool TakeItem(HOMItem* item, int32_t extra) override;
  // Id and index 0 expose `arrived`; every other value gives null.
  void* GetExtension(int32_t id) override { return id == 0 ? &arrived : nullptr; }
  ItemEvent* GetEvent(int32_t index) override { return index == 0 ? &arrived : nullptr; }
  void Update(float seconds) override;

  SimpleMoveEntry* FindEntry(const HOMItem* item) const;

  // Each entry is freed on arrival, on TakeItem, or in the destructor.
  std::vector<SimpleMoveEntry*> entries;  // owned
  num::NotifyEvent<HOMItem*> arrived;

 private:
  static void Aim(SimpleMoveEntry& entry, const Vec2& start, const Vec2& target);
};

}  // namespace hom
