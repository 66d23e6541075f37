// "teleport": a moved item jumps to its new place at once while the animation shows its
// image fading out at the old place and in at the new one; the item is given back to the
// room's drawing when the fade ends (or on Stop).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "hom/minigame/hom_item_anim.h"
#include "ui/ui_sprite.h"

namespace hom {

class HOMItemAnimTeleport : public HOMMinigameItemAnim {
 public:
  struct TeleportRecord {
    HOMItem* item = nullptr;
    ui::UISprite image;
    math::Counter timer{0.5f, 0.5f};
    Vec2 from;
    Vec2 to;
    Vec2 size;
  };

  static HOMMinigameItemAnim* Create(HOMMinigameBase* minigame);

  explicit HOMItemAnimTeleport(HOMMinigameBase* minigame) : HOMMinigameItemAnim(minigame) {}

  void Start() override {}
  void Stop() override;
  bool IsBusy() override { return !records.empty(); }
  bool IsItemBusy(HOMItem* item, int32_t extra) override;
  bool MoveItem(HOMItem* item, float x, float y, HOMItem* partner,
                HOMWaypoint* waypoint) override;
  bool SwapItems(HOMItem* itemA, HOMItem* itemB, bool flagA, bool flagB, const Vec2* posA,
                 const Vec2* posB, int32_t a7, int32_t a8) override;
  void ReleaseItem(HOMItem* item, int32_t extra) override;
  void Update(float seconds) override;
  void DrawTop(const Vec2& offset, float scale) override;

  bool TeleportItem(HOMItem* item, const Vec2& position);
  // Alpha and place of the record's image now: fading out at `from`, then in at `to`.
  static float FadeAlpha(const TeleportRecord& record, Vec2* place);

  std::vector<std::unique_ptr<TeleportRecord>> records;
};

}  // namespace hom
