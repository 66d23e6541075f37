// "picswap" and "picswaplock": two swapped items travel to each other's places along opposite
// arcs; "picswaplock" also flashes a copy of an item's picture when the swap puts it into its
// right place. While they travel the items are out of the room's drawing and drawn here.
#pragma once

#include <memory>
#include <vector>

#include "core/counter.h"
#include "hom/minigame/hom_item_anim.h"
#include "ui/ui_sprite.h"

namespace hom {

struct HOMItemSwap {
  HOMItem* itemA = nullptr;  // not owned
  HOMItem* itemB = nullptr;  // not owned
  Vec2 targetB;              // where itemB ends and itemA starts
  Vec2 targetA;              // where itemA ends and itemB starts
  Vec2 arc;                  // sideways offset of the paths at their middle
  math::Counter timer{0.5f, 0.5f};
  bool flagA = false;
  bool flagB = false;
};

class HOMItemAnimPicSwap : public HOMMinigameItemAnim {
 public:
  static constexpr float kSwapTime = 0.5f;

  using HOMMinigameItemAnim::HOMMinigameItemAnim;
  ~HOMItemAnimPicSwap() override;

  void Start() override {}
  // Drops every swap; the items stay where and as hidden as they are.
  void Stop() override;
  bool IsBusy() override { return !swaps.empty(); }
  bool IsItemBusy(HOMItem* item, int32_t extra) override;
  // False for a null item or the same item twice (the minigame swaps plainly).
  bool SwapItems(HOMItem* itemA, HOMItem* itemB, bool flagA, bool flagB, const Vec2* posA,
                 const Vec2* posB, int32_t a7, int32_t a8) override;
  void DrawTop(const Vec2& offset, float scale) override;
  void Update(float seconds) override;
  // Ends the item's swap at once for its partner; the released item is not touched.
  void ReleaseItem(HOMItem* item, int32_t extra) override;

  virtual void OnSwapStarted(HOMItemSwap& /*swap*/) {}
  virtual void OnSwapDone(HOMItemSwap& /*swap*/) {}
  // For each item when its swap ends; flag is the item's flag of the swap.
  virtual void OnItemPlaced(HOMItem* /*item*/, bool /*flag*/) {}

  std::vector<std::unique_ptr<HOMItemSwap>> swaps;

 protected:
  virtual void DrawFlashes(const Vec2& /*offset*/, float /*scale*/) {}
};

struct HOMItemFlash {
  ui::UISprite sprite;
  math::Counter timer{1.0f, 1.0f};
  Vec2 center;
};

class HOMItemAnimPicSwapLock : public HOMItemAnimPicSwap {
 public:
  using HOMItemAnimPicSwap::HOMItemAnimPicSwap;

  void Update(float seconds) override;
  void OnItemPlaced(HOMItem* item, bool flag) override;

  std::vector<std::unique_ptr<HOMItemFlash>> flashes;

 protected:
  void DrawFlashes(const Vec2& offset, float scale) override;
};

// The factory's creators of "picswap" and "picswaplock".
HOMMinigameItemAnim* CreatePicSwapAnim(HOMMinigameBase* minigame);
HOMMinigameItemAnim* CreatePicSwapLockAnim(HOMMinigameBase* minigame);

}  // namespace hom
