// "popanim": items pop into play (grow from nothing, optionally spinning, then swell once)
// and shrink out of play. Parameter: time[s] of the grow or shrink, pop[s] of the swell (0
// for none), spin[n] full turns, and the flag nostart (items shown while the minigame starts
// appear plainly).
#pragma once

#include <memory>
#include <vector>

#include "core/counter.h"
#include "hom/minigame/hom_item_anim.h"

namespace hom {

struct HOMItemPop {
  HOMItem* item = nullptr;  // not owned
  float startRotation = 0.0f;
  math::Counter timer;
  bool bouncing = false;
  bool growing = true;
};

class HOMItemAnimPop : public HOMMinigameItemAnim {
 public:
  using HOMMinigameItemAnim::HOMMinigameItemAnim;
  ~HOMItemAnimPop() override;

  void Start() override;
  // Ends every pop at once: an item popping in stands at full size, one popping out is
  // hidden (a minigame closed mid-pop must not leave its items shrunk in the room).
  void Stop() override;
  bool IsBusy() override { return !pops.empty(); }
  bool IsItemBusy(HOMItem* item, int32_t extra) override;
  bool ShowItem(HOMItem* item, int32_t value, int32_t extra) override;
  bool RestoreItem(HOMItem* item, int32_t extra) override;
  bool HideItem(HOMItem* item, int32_t value, int32_t extra) override;
  bool TakeItem(HOMItem* item, int32_t extra) override;
  // Runs only once the minigame has begun.
  void Update(float seconds) override;
  // Drops the item's pop; it keeps its current scale and rotation.
  void ReleaseItem(HOMItem* item, int32_t extra) override;

  std::vector<std::unique_ptr<HOMItemPop>> pops;
  float time = 0.5f;
  float pop = 0.2f;
  int32_t spin = 0;
  bool playOnStart = true;
  bool starting = true;

 private:
  bool PopIn(HOMItem* item);
  bool PopOut(HOMItem* item);
  void Begin(HOMItem* item, bool growing);
};

HOMMinigameItemAnim* CreatePopAnim(HOMMinigameBase* minigame);

}  // namespace hom
