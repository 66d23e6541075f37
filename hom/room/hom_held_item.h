// The inventory item held on the mouse cursor: its icon at the cursor (a picture, a skeletal
// animation or a keyframed video), the room item it would be used on, which inventory
// entries may be taken, and the icons that fly back to their slots when it is let go.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"
#include "ui/biped_instance.h"
#include "ui/ui_sprite.h"

namespace cutscene {
class Video;
}

namespace hom {

class HOMItem;
class HOMItemList;
class HOMRoom;
class ItemInfo;
struct HOMInventoryEntry;

// The item of the asked class whose hit test takes the point, searched from the last
// (topmost) item back when direction is below 0, else from the first; an inactive item of
// class 0 counts as class 1.
HOMItem* FindItemAt(const HOMItemList& list, const Vec2& point, int32_t itemClass,
                    int32_t direction);

// One icon flying back to its inventory slot.
class HOMReturnIcon {
 public:
  HOMReturnIcon() = default;
  virtual ~HOMReturnIcon() = default;
  HOMReturnIcon(const HOMReturnIcon&) = delete;
  HOMReturnIcon& operator=(const HOMReturnIcon&) = delete;

  virtual void Render(const Vec2& origin, float scale, const Vec2& position, float degrees,
                      float iconScale, uint32_t colour);

  const ItemInfo* record = nullptr;
  Vec2 start{0.0f, 0.0f};
  Vec2 end{0.0f, 0.0f};
  Vec2 size{0.0f, 0.0f};
  int32_t turns = 0;
  float startScale = 1.0f;
  float endScale = 1.0f;
  float startAlpha = 1.0f;
  float endAlpha = 1.0f;
  math::Counter timer;
  float spare = 0.0f;
};

class HOMReturnPicture : public HOMReturnIcon {
 public:
  void Render(const Vec2& origin, float scale, const Vec2& position, float degrees, float iconScale,
              uint32_t colour) override;
  ui::UISprite picture;
};

class HOMReturnBiped : public HOMReturnIcon {
 public:
  void Render(const Vec2& origin, float scale, const Vec2& position, float degrees, float iconScale,
              uint32_t colour) override;
  bones::BipedInstance biped;
};

class HOMReturnVideo : public HOMReturnIcon {
 public:
  ~HOMReturnVideo() override;
  void Render(const Vec2& origin, float scale, const Vec2& position, float degrees, float iconScale,
              uint32_t colour) override;
  cutscene::Video* video = nullptr;  // the video cache's, given back at the end
};

class HOMMouseItem {
 public:
  static constexpr int32_t kIconPicture = 0;
  static constexpr int32_t kIconBiped = 1;
  static constexpr int32_t kIconVideo = 2;

  // Made through the options object when there is none yet (the base one without it).
  static HOMMouseItem* Instance();
  // The one made so far, or none.
  static HOMMouseItem* Existing();

  HOMMouseItem();
  virtual ~HOMMouseItem();
  HOMMouseItem(const HOMMouseItem&) = delete;
  HOMMouseItem& operator=(const HOMMouseItem&) = delete;

  // Every returning icon arrives at once; Sticky clears.
  virtual void ClearReturning();
  virtual void Update(float dt);
  virtual void Render(const Vec2& origin, float scale);
  virtual void PickUp(const ItemInfo* record);
  virtual void Release(bool returnIcon, uint32_t data);
  virtual HOMItem* ItemUnderCursor(const Vec2& point, HOMRoom* room, bool redirect);
  // The connection item under the point, else the nearest active and shown one, else the
  // item itself.
  virtual HOMItem* RedirectToConnection(const Vec2& point, HOMItem* item);
  virtual const ItemInfo* GetPickableEntry(const Vec2& point, HOMInventoryEntry** entry);
  virtual void AlignIcon(Vec2& out, const Vec2& point, const Vec2& size, int32_t mode);
  virtual void UpdateReturning(float dt);
  virtual void AdvanceReturning(HOMReturnIcon* icon, float dt);
  virtual void RenderReturningAll(const Vec2& origin, float scale);
  virtual void RenderReturning(HOMReturnIcon* icon, const Vec2& origin, float scale);
  virtual void ReturnToInventory(uint32_t data);
  virtual void ReturnArrived(HOMReturnIcon* icon);
  virtual float ReturnTime() { return 0.5f; }
  virtual float TurnDegrees() { return 360.0f; }
  // Called when an icon really starts flying back; the data word is the releaser's.
  virtual void OnReturnStarted(HOMReturnIcon* icon, uint32_t data);

  // Whether an icon is shown for the held item.
  bool HasIcon() const;
  const std::vector<std::unique_ptr<HOMReturnIcon>>& GetReturning() const { return Returning; }

  const ItemInfo* Held = nullptr;
  ui::UISprite IconSprite;
  bones::BipedInstance IconBiped;
  cutscene::Video* IconVideo = nullptr;  // the video cache's
  Vec2 IconSize{0.0f, 0.0f};
  int32_t AlignMode = 0;
  float AlignFactor = 1.0f;
  bool Sticky = false;
  std::vector<std::unique_ptr<HOMReturnIcon>> Returning;

 private:
  void GiveBackVideo();
  int32_t HeldIconType() const;
};

}  // namespace hom
