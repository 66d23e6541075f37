// "rotscale": items appear by growing from nothing while spinning and disappear by shrinking
// while spinning, in one second; the parameter is the number of whole turns (at least 1).
#pragma once

#include <cstdint>
#include <vector>

#include "core/counter.h"
#include "hom/minigame/hom_item_anim.h"

namespace hom {

class HOMItemAnimRotScale : public HOMMinigameItemAnim {
 public:
  struct RotScaleRecord {
    HOMItem* item = nullptr;
    math::Counter timer{1.0f, 1.0f};
    float from = 0.0f;
    float to = 1.0f;
    int32_t turns = 1;
  };

  static HOMMinigameItemAnim* Create(HOMMinigameBase* minigame);

  explicit HOMItemAnimRotScale(HOMMinigameBase* minigame) : HOMMinigameItemAnim(minigame) {}

  void Start() override {}
  void Stop() override {}
  bool IsBusy() override { return false; }
  void Update(float seconds) override;
  bool ShowItem(HOMItem* item, int32_t, int32_t) override { return Animate(item, true); }
  bool HideItem(HOMItem* item, int32_t, int32_t) override { return Animate(item, false); }
  bool RestoreItem(HOMItem* item, int32_t) override { return Animate(item, true); }
  bool TakeItem(HOMItem* item, int32_t) override { return Animate(item, false); }
  void ReleaseItem(HOMItem* item, int32_t extra) override;

  bool Animate(HOMItem* item, bool grow);
  // The turns the parameter asks for: its leading integer, at least 1.
  int32_t Turns() const;

  std::vector<RotScaleRecord> records;
};

}  // namespace hom
