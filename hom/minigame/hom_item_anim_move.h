// "move": a minigame's items wander between free waypoints of the layout, driving at a steady
// speed and turning like a vehicle, never two heading for one waypoint. A sent item turns fast
// and drives to its destination, drawn above the room, optionally through a midpoint.
#pragma once

#include <cstdint>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "hom/minigame/hom_item_anim.h"

namespace hom {

class HOMLayout;

// The layout the motion kinds move items over: the minigame's own, else the layout of the
// minigame's room (a hidden-object search has no layout of its own).
HOMLayout* ItemAnimLayout(HOMMinigameBase* minigame);
// Sets or clears the item's removed flag (the room does not draw a removed item), refreshing
// its visibility when the flag changed.
void SetItemAnimRemoved(HOMItem* item, bool on);

class HOMItemAnimMove : public HOMMinigameItemAnim {
 public:
  struct MoveEntry {
    MoveEntry(HOMItem* item, float rotationSpeed);

    HOMItem* item;
    Vec2 position;
    math::AngleFollower heading;
    bool waiting = true;
    bool wandering = true;
    bool drawn = false;
    bool finishOnArrival = false;
    bool matchOnArrival = false;
    HOMWaypoint* waypoint = nullptr;
    std::vector<Vec2> path;
    float speed = 0.0f;
    math::Counter wait{0.0f, -1.0f};
  };

  static constexpr float kSentTurnSpeed = 3600.0f;
  // Squared distance a new goal must lie beyond.
  static constexpr float kMinGoalDistanceSq = 0.025f;

  static HOMMinigameItemAnim* Create(HOMMinigameBase* minigame);

  explicit HOMItemAnimMove(HOMMinigameBase* minigame) : HOMMinigameItemAnim(minigame) {}
  ~HOMItemAnimMove() override;

  void Start() override;
  void Stop() override;
  bool IsBusy() override { return busy; }
  void Update(float seconds) override;
  void DrawTop(const Vec2& offset, float scale) override;
  bool ShowItem(HOMItem* item, int32_t value, int32_t extra) override;
  bool HideItem(HOMItem* item, int32_t value, int32_t extra) override;
  bool TakeItem(HOMItem* item, int32_t extra) override;
  bool MoveItem(HOMItem* item, float x, float y, HOMItem* partner,
                HOMWaypoint* waypoint) override;
  void ReleaseItem(HOMItem* item, int32_t extra) override;
  // Drops every entry of the item (a sent item with a partner has two), giving their
  // waypoints back; the item itself is not changed.
  virtual void ForgetItem(HOMItem* item);

  // The first entry of the item, or none.
  MoveEntry* FindEntry(const HOMItem* item) const;

  std::vector<MoveEntry*> entries;  // owned
  std::vector<HOMWaypoint*> freeWaypoints;
  bool busy = false;
  float randomMoveSpeed = 0.1f;
  float moveToFoundSlotSpeed = 0.6f;
  float rotationSpeed = 90.0f;

 private:
  void LeavePoint(MoveEntry& entry);
  void Drive(MoveEntry& entry, float seconds);
  void PickGoal(MoveEntry& entry);
};

}  // namespace hom
