// Item kinds that put running visuals into a room as ordinary items: the effect item (one
// scene effect), the graph item (a set of particle-grid graphs) and, in
// hom_item_anim_sprite.h, the animated sprites. Each takes the name of its content from the
// first non-empty of the extra text, the custom data text and the item name.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "hom/room/hom_item.h"
#include "particles/vfx_grid_set.h"

namespace hom {

class HOMEffect;
class HOMItemTypeFactory;

// Item kind "effect".
class HOMItemEffect : public HOMItem {
 public:
  using HOMItem::HOMItem;
  // Deletes the effect.
  ~HOMItemEffect() override;

  void Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
            int32_t width, int32_t height, int32_t layer, const std::string& extra) override;
  // Runs the effect; once it is done the item marks itself deleted. A followed item that
  // left the room, hid or was deleted stops the effect.
  void Update(float dt) override;
  // The effect takes the item's rectangle.
  void PrepareDraw(const Vec2& viewOrigin, float zoom) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  bool HitTest(const Vec2&) override { return false; }
  // Replaces the effect with one made from an effect text ("name" or "name[params]");
  // logs when that fails.
  void SetCustomData(const std::string& text) override;
  std::string GetTypeName() const override { return "effect"; }
  void* GetVisual() override { return effect_.get(); }

  HOMEffect* GetEffect() const { return effect_.get(); }
  // The item the effect plays on; handed to the effect factory at the next SetCustomData.
  void SetTargetItem(HOMItem* item) { target_ = item; }
  HOMItem* GetTargetItem() const { return target_; }
  // An item whose presence in the room keeps the effect alive; with track the effect item
  // copies its position and size every frame.
  void SetFollowedItem(HOMItem* item, bool track) {
    followed_ = item;
    trackPosition_ = track;
  }
  HOMItem* GetFollowedItem() const { return followed_; }
  bool TracksPosition() const { return trackPosition_; }

 private:
  std::unique_ptr<HOMEffect> effect_;
  HOMItem* target_ = nullptr;
  HOMItem* followed_ = nullptr;
  bool trackPosition_ = false;
};

// Item kind "graph": particle-grid graphs loaded from a file.
class HOMItemGraph : public HOMItem {
 public:
  using HOMItem::HOMItem;

  void Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
            int32_t width, int32_t height, int32_t layer, const std::string& extra) override;
  void Update(float dt) override;
  void Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) override;
  // Near one of the graphs' lines, while active and shown.
  bool HitTest(const Vec2& point) override;
  // Loads the graphs of that file.
  void SetCustomData(const std::string& text) override;
  virtual void ClearGraphs();
  virtual void DrawGraphs(const Vec2& viewOrigin, float zoom);
  std::string GetTypeName() const override { return "graphfx"; }
  void* GetVisual() override { return &graphs_; }

  vfx::VFXGridSet& GetGraphs() { return graphs_; }

 private:
  vfx::VFXGridSet graphs_;
};

// Registers "effect", "graph" and "animsprite" with the item kind factory.
void RegisterEffectItemKinds(HOMItemTypeFactory& factory);

}  // namespace hom
