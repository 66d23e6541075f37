// "rotate": turns items from one angle to another at 360 degrees per second about a pivot,
// queueing turns per item; `rotated` fires with the item when its last queued turn ended.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "core/math_vector.h"
#include "core/notify_event.h"
#include "hom/minigame/hom_item_anim.h"

namespace hom {

struct HOMItemTurn {
  HOMItemTurn(float from, float to) : fromAngle(from), angle(360.0f, from) { angle.target = to; }
  float fromAngle;
  math::AngleFollower angle;
  Vec2 offset;  // the item's centre relative to the pivot
  bool flag = false;
  bool started = false;
};

struct HOMItemTurning {
  HOMItem* item = nullptr;  // not owned
  std::deque<std::unique_ptr<HOMItemTurn>> turns;
};

class HOMItemAnimRotate : public HOMMinigameItemAnim {
 public:
  static constexpr float kTurnSpeed = 360.0f;
  // GetExtension's id of `rotated`.
  static constexpr int32_t kRotatedEvent = 1;

  using HOMMinigameItemAnim::HOMMinigameItemAnim;
  ~HOMItemAnimRotate() override;

  void Start() override {}
  // Drops every turn without firing `rotated`.
  void Stop() override { turning.clear(); }
  bool IsBusy() override { return !turning.empty(); }
  // False for extra 0 and 2; otherwise whether the item has queued turns.
  bool IsItemBusy(HOMItem* item, int32_t extra) override;
  bool SwapItems(HOMItem*, HOMItem*, bool, bool, const Vec2*, const Vec2*, int32_t,
                 int32_t) override {
    return false;
  }
  // Before the minigame begins the item takes toAngle at once.
  bool RotateItem(HOMItem* item, float fromAngle, float toAngle, float pivotX, float pivotY,
                  bool flag, int32_t a7) override;
  void Update(float seconds) override;
  // Forgets the item's turns (the minigame may delete it); `rotated` does not fire.
  void ReleaseItem(HOMItem* item, int32_t extra) override;
  void* GetExtension(int32_t id) override {
    return id == kRotatedEvent ? &rotated : nullptr;
  }
  ItemEvent* GetEvent(int32_t index) override {
    return index == kRotatedEvent ? &rotated : nullptr;
  }
  // A piece still turning is not where it will end up.
  bool HoldsItem(HOMItem* item, int32_t /*kind*/) override { return FindTurning(item) != nullptr; }

  std::vector<std::unique_ptr<HOMItemTurning>> turning;
  num::NotifyEvent<HOMItem*> rotated;

 private:
  HOMItemTurning* FindTurning(HOMItem* item) const;
  // Steps the first turn of a record; true when the record's last turn ended.
  bool Step(HOMItemTurning& record, float seconds);
};

HOMMinigameItemAnim* CreateRotateAnim(HOMMinigameBase* minigame);

}  // namespace hom
