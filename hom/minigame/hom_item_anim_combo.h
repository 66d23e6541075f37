// "combo": several item animations as one. Its parameter joins kind texts with "+"; each
// handled request is offered to the parts from the last to the first until one takes it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hom/minigame/hom_item_anim.h"

namespace hom {

class HOMItemAnimCombo : public HOMMinigameItemAnim {
 public:
  using HOMMinigameItemAnim::HOMMinigameItemAnim;
  ~HOMItemAnimCombo() override;

  // Makes a part for each kind of the parameter split at "+".
  void Start() override;
  void Stop() override;
  bool IsBusy() override;
  bool IsItemBusy(HOMItem* item, int32_t extra) override;
  // Drops the parts that finished.
  void Update(float seconds) override;
  void Draw(const Vec2& offset, float scale) override;
  void DrawTop(const Vec2& offset, float scale) override;
  void DrawOverlay(const Vec2& offset, float scale) override;
  bool ShowItem(HOMItem* item, int32_t value, int32_t extra) override;
  bool HideItem(HOMItem* item, int32_t value, int32_t extra) override;
  bool RestoreItem(HOMItem* item, int32_t extra) override;
  bool TakeItem(HOMItem* item, int32_t extra) override;
  bool MoveItem(HOMItem* item, float x, float y, HOMItem* partner,
                HOMWaypoint* waypoint) override;
  bool OnItemCorrect(HOMItem* item, int32_t extra) override;
  bool OnItemWrong(HOMItem* item, int32_t extra) override;
  bool SwapItems(HOMItem* itemA, HOMItem* itemB, bool flagA, bool flagB, const Vec2* posA,
                 const Vec2* posB, int32_t a7, int32_t a8) override;
  bool SetItemImage(HOMItem* item, const std::string& image, int32_t a3, int32_t a4) override;
  bool SetItemImageFlagged(HOMItem* item, const std::string& image, bool flag, int32_t a4,
                           int32_t a5) override;
  bool RotateItem(HOMItem* item, float fromAngle, float toAngle, float pivotX, float pivotY,
                  bool flag, int32_t a7) override;
  bool ExtraHook1(HOMItem* item, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                  int32_t a7) override;
  bool ExtraHook2(HOMItem* item, int32_t a2, int32_t a3) override;
  void ReleaseItem(HOMItem* item, int32_t extra) override;
  void SetMatchEffect(bool on) override;
  void SetActive(bool on) override;
  void SetMinigameFlag(bool on) override;
  void* GetExtension(int32_t id) override;
  ItemEvent* GetEvent(int32_t index) override;
  bool HoldsItem(HOMItem* item, int32_t kind) override;

  std::vector<std::unique_ptr<HOMMinigameItemAnim>> parts;

 private:
  // Offers a request to the parts from the last to the first; true once one handles it.
  template <typename Fn>
  bool Offer(Fn fn);
};

HOMMinigameItemAnim* CreateComboAnim(HOMMinigameBase* minigame);

}  // namespace hom
