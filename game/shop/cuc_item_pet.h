// The pet as a room item (kind "pet", type name "cucpet"): it stands, draws and is clicked in
// a room through the pet manager's current pet. Beside it the game's three item flights:
// "pet_item" (to the pet), "fs_found_item" (the fast shopper's) and "found_item_ui", each
// bending away from the screen's middle and turning once on its way.
#pragma once

#include <memory>
#include <string>

#include "hom/room/hom_item.h"
#include "hom/room/hom_item_transition.h"

namespace hom {
class ItemInfo;
}

class CucItemPet : public hom::HOMItem {
 public:
  explicit CucItemPet(hom::HOMRoom* room);
  ~CucItemPet() override;

  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  bool HitTest(const Vec2& point) override;
  void OnHover(const Vec2& point) override;
  void OnClick(const Vec2& point) override;
  void SetCustomData(const std::string& text) override;
  std::string GetTypeName() const override { return "cucpet"; }
  bool UsesRectHitTest() const override { return false; }

  float GetPetScale() const { return petScale_; }
  void SetPetScale(float scale) { petScale_ = scale; }

  static std::unique_ptr<hom::HOMItem> Create(hom::HOMRoom* room);

 private:
  float petScale_ = 1.0f;
};

// +0.1 right of the screen's middle, else -0.1 (the middle itself bends left).
float CucFlightBend(const hom::HOMItem* item);

class CucItemTransitionPetAction : public hom::HOMItemTransitionGenSprite {
 public:
  CucItemTransitionPetAction(hom::HOMItem* item, hom::HOMRoom* room, const hom::ItemInfo* record);
  void Start() override;
  float ArcHeight() override { return bend_; }
  int32_t Spins() override { return 1; }
  float GetBend() const { return bend_; }

 private:
  float bend_;
};

class CucItemTransitionFastShopper : public hom::HOMItemTransitionGenSprite {
 public:
  CucItemTransitionFastShopper(hom::HOMItem* item, hom::HOMRoom* room,
                               const hom::ItemInfo* record);
  void Start() override;
  // Customers are served one after another while earlier things are still in the air: the
  // flight must not hold the room's input (a click during it would be lost).
  bool IsBlocking() override { return false; }
  float ArcHeight() override { return bend_; }
  int32_t Spins() override { return 1; }
  float GetBend() const { return bend_; }

 private:
  float bend_;
};

class CucItemTransitionFoundToUI : public hom::HOMItemTransitionFoundToUI {
 public:
  CucItemTransitionFoundToUI(hom::HOMItem* item, hom::HOMRoom* room, const hom::ItemInfo* record);
  float ArcHeight() override { return bend_; }
  int32_t Spins() override { return 1; }
  float GetBend() const { return bend_; }

 private:
  float bend_;
};

// The record's AddInventory; else its Name when it is an inventory item or keepName is set.
std::string CucInventoryName(const hom::ItemInfo* record, bool keepName);

// "fs_found_item", "pet_item" and "found_item_ui", replacing earlier ones of those names.
void RegisterCucItemTransitions();
// The room item kind "pet".
void RegisterCucItemPet();
