// "spline_move": a minigame's items glide along splines through chains of layout waypoints
// that grow at random ahead of them (optionally only along links, optionally turning the item
// to its direction of travel). A sent item glides to its destination and vanishes there. The
// animation is busy while any item glides.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/counter.h"
#include "core/spline.h"
#include "hom/minigame/hom_item_anim.h"
#include "hom/minigame/hom_spline_anim_data.h"

namespace hom {

class HOMItemAnimSplineMove : public HOMMinigameItemAnim {
 public:
  struct SplineEntry {
    HOMItem* item = nullptr;
    math::Spline2D spline;
    // A distance gauge: duration the spline's length, remaining the distance still to go.
    math::Counter timer{1.0f, 1.0f};
    bool found = false;
    float speed = 0.0f;
    std::vector<HOMWaypoint*> waypoints;

    float Travelled() const { return timer.duration - timer.remaining; }
  };

  static HOMMinigameItemAnim* Create(HOMMinigameBase* minigame);

  explicit HOMItemAnimSplineMove(HOMMinigameBase* minigame) : HOMMinigameItemAnim(minigame) {}
  ~HOMItemAnimSplineMove() override;

  void Start() override;
  void Stop() override {}
  bool IsBusy() override { return !entries.empty(); }
  bool WantsRelease() override { return false; }
  void Update(float seconds) override;
  void DrawOverlay(const Vec2& offset, float scale) override;
  bool ShowItem(HOMItem* item, int32_t value, int32_t extra) override;
  bool HideItem(HOMItem* item, int32_t value, int32_t extra) override;
  bool TakeItem(HOMItem* item, int32_t extra) override { return HideItem(item, 0, extra); }
  void ReleaseItem(HOMItem* item, int32_t extra) override { HideItem(item, 0, extra); }
  bool MoveItem(HOMItem* item, float x, float y, HOMItem* partner,
                HOMWaypoint* waypoint) override;
  bool SwapItems(HOMItem*, HOMItem*, bool, bool, const Vec2*, const Vec2*, int32_t,
                 int32_t) override {
    return false;
  }

  // Appends one random waypoint to the entry's way; false when none can be had.
  bool ExtendPath(SplineEntry& entry);
  void DropFirstPoint(SplineEntry& entry);
  // Moves the gauge on by the distance; false when the entry ends.
  bool Advance(SplineEntry& entry, float distance);
  SplineEntry* FindEntry(const HOMItem* item) const;

  // The record's fields, or the table's defaults without a record.
  float Speed() const { return record ? record->Speed : 0.05f; }
  float FoundSpeed() const { return record ? record->FoundSpeed : 0.1f; }
  int32_t WaypointType() const { return record ? record->WaypointType : -1; }
  bool UseLinks() const { return record && record->UseLinks; }
  bool Rotate() const { return record && record->Rotate; }

  std::vector<SplineEntry*> entries;  // owned
  const SplineAnimInfo* record = nullptr;

 private:
  void SendEntry(SplineEntry& entry, const std::vector<Vec2>& points);
};

}  // namespace hom
