// The image-change kinds: "swapimage", "fadeimage", "flipimage_v", "flipimage_h" and
// "scaleimage". An item's new image name takes effect at once; while the minigame runs, the
// old picture turns into the new one over a short time (sliding, cross-fading, flipping like
// a card, or growing over / shrinking away), drawn here while the item is out of the room's
// drawing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "hom/minigame/hom_item_anim.h"
#include "ui/ui_sprite.h"

namespace hom {

struct HOMItemImageChange {
  ui::UISprite oldSprite;
  ui::UISprite newSprite;
  math::Counter timer;
  HOMItem* item = nullptr;  // not owned
  Vec2 position;            // absolute, when the change began
  bool playEffect = false;
  bool mode = false;  // "scaleimage": true shrinks the old picture away
};

class HOMItemAnimImage : public HOMMinigameItemAnim {
 public:
  static constexpr float kChangeTime = 0.3f;

  using HOMMinigameItemAnim::HOMMinigameItemAnim;
  ~HOMItemAnimImage() override;

  void Start() override {}
  // Shows the changing items again; the changes stay.
  void Stop() override;
  bool IsBusy() override { return false; }
  bool IsItemBusy(HOMItem* item, int32_t extra) override;
  bool SetItemImage(HOMItem* item, const std::string& image, int32_t playEffect,
                    int32_t a4) override;
  void DrawTop(const Vec2& offset, float scale) override;
  void Update(float seconds) override;
  // Drops the item's change; the item stays hidden.
  void ReleaseItem(HOMItem* item, int32_t extra) override;

  virtual void DrawChange(HOMItemImageChange& change, const Vec2& offset, float scale) = 0;
  virtual void OnChangeStarted(HOMItemImageChange& /*change*/) {}
  virtual void OnChangeEnded(HOMItemImageChange& /*change*/, bool /*finished*/) {}
  virtual float GetChangeTime() { return kChangeTime; }

  std::vector<std::unique_ptr<HOMItemImageChange>> changes;
  bool mode = false;

 protected:
  // Draws a sprite with its top-left at and of the size given (drawing coordinates); the
  // sprite keeps its own size.
  static void DrawSprite(ui::UISprite& sprite, const Vec2& at, const Vec2& size, uint32_t color);
  HOMItemImageChange* FindChange(HOMItem* item) const;
};

class HOMItemAnimSwapImage : public HOMItemAnimImage {
 public:
  using HOMItemAnimImage::HOMItemAnimImage;
  void DrawChange(HOMItemImageChange& change, const Vec2& offset, float scale) override;
};

class HOMItemAnimFadeImage : public HOMItemAnimImage {
 public:
  using HOMItemAnimImage::HOMItemAnimImage;
  void DrawChange(HOMItemImageChange& change, const Vec2& offset, float scale) override;
};

// mode true flips vertically, false horizontally.
class HOMItemAnimFlipImage : public HOMItemAnimImage {
 public:
  HOMItemAnimFlipImage(HOMMinigameBase* minigame, bool vertical) : HOMItemAnimImage(minigame) {
    mode = vertical;
  }
  void DrawChange(HOMItemImageChange& change, const Vec2& offset, float scale) override;
};

class HOMItemAnimScaleImage : public HOMItemAnimImage {
 public:
  using HOMItemAnimImage::HOMItemAnimImage;
  // mode = flag for this one call.
  bool SetItemImageFlagged(HOMItem* item, const std::string& image, bool flag, int32_t a4,
                           int32_t a5) override;
  void OnChangeStarted(HOMItemImageChange& change) override { change.mode = mode; }
  void DrawChange(HOMItemImageChange& change, const Vec2& offset, float scale) override;
};

// Loads the picture an item would show with the image name (the name as its custom data).
bool LoadItemImageSprite(ui::UISprite& sprite, const HOMItem& item, const std::string& image);

// The factory's creators of the five kinds.
HOMMinigameItemAnim* CreateSwapImageAnim(HOMMinigameBase* minigame);
HOMMinigameItemAnim* CreateFadeImageAnim(HOMMinigameBase* minigame);
HOMMinigameItemAnim* CreateFlipImageVAnim(HOMMinigameBase* minigame);
HOMMinigameItemAnim* CreateFlipImageHAnim(HOMMinigameBase* minigame);
HOMMinigameItemAnim* CreateScaleImageAnim(HOMMinigameBase* minigame);

}  // namespace hom
