/*
 * Registers the room-effect item kinds and implements the water item, which drives one water
 * effect held in the room's effect list. Init asks the room to start a "water[extra]" effect and
 * keeps both the effect and its water object. Each Update first checks that the room still lists
 * the effect and forgets both pointers once it does not. It switches the effect off while the item
 * or its parent is hidden, removed, or the room is being edited; otherwise it sends mouse waves on
 * a timer. Draw renders the water and then restores default render states.
 */
#include "hom/room/hom_item_water.h"

#include <algorithm>

#include "graphics/graphics.h"
#include "hom/room/hom_item_book.h"
#include "hom/room/hom_item_critter.h"
#include "hom/room/hom_item_type_factory.h"
#include "hom/room/hom_lightning.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_fx.h"
#include "hom/room/hom_room_water.h"
#include "hom/room/hom_smoke.h"
#include "ui/input_latch.h"
#include "ui/mouse_device.h"

namespace hom {

namespace {

template <typename T>
std::unique_ptr<HOMItem> MakeRoomFxItemKind(HOMRoom* room) {
  return std::make_unique<T>(room);
}

}  // namespace

void RegisterRoomFxItemKinds(HOMItemTypeFactory& factory) {
  factory.Register("waterfx", &MakeRoomFxItemKind<HOMItemWater>);
  factory.Register("critter", &MakeRoomFxItemKind<HOMItemCritter>);
  factory.Register("smoke", &MakeRoomFxItemKind<HOMItemSmoke>);
  factory.Register("lightning", &MakeRoomFxItemKind<HOMItemLightning>);
  factory.Register("scroll", &MakeRoomFxItemKind<HOMItemScroll>);
  factory.Register("book", &MakeRoomFxItemKind<HOMItemBook>);
}

HOMItemWater::~HOMItemWater() = default;

void HOMItemWater::Init(const std::string& name, const std::string& customData, int32_t x,
                        int32_t y, int32_t width, int32_t height, int32_t layer,
                        const std::string& extra) {
  HOMItem::Init(name, customData, x, y, width, height, layer, extra);
  if (!ItemScanOnly && room_) {
    effect_ = room_->StartRoomEffect("water[" + extra + "]");
    if (effect_) water_ = static_cast<HOMWater*>(effect_->GetEffectObject());
    if (water_) {
      water_->LayerLimit = layer_;
      pending_ = true;
    }
  }
  // Overrides whatever the base Init set: the item spans the whole screen in fractions, from 0,0
  // with size 1,1.
  position_ = startPosition_ = Vec2(0.0f, 0.0f);
  size_ = startSize_ = Vec2(1.0f, 1.0f);
}

bool HOMItemWater::EffectAlive() const {
  if (!effect_ || !room_) return false;
  // Only compares raw pointers against the room's list, so an effect the room has already deleted
  // is never dereferenced here.
  return std::any_of(room_->Effects.begin(), room_->Effects.end(),
                     [this](const std::unique_ptr<HOMRoomFx>& fx) { return fx.get() == effect_; });
}

void HOMItemWater::Update(float dt) {
  if (!water_) return;
  // The room deletes a finished effect (REMOVE_ROOMFX): its water goes with it.
  if (!EffectAlive()) {
    effect_ = nullptr;
    water_ = nullptr;
    return;
  }
  pending_ = false;
  if (parent_ && !parent_->IsShown()) {
    effect_->Enabled = false;
    return;
  }
  if (!visible_ || removed_) {
    effect_->Enabled = false;
    return;
  }
  // While the room's scene is edited the pond stands still and the room is drawn without
  // it: the water draws nothing then, and the items behind it would show nowhere.
  if (room_ && room_->IsEditing()) {
    effect_->Enabled = false;
    return;
  }
  const input::MouseDevice& mouse = input::MouseDevice::Instance();
  // A new press sets the timer negative, so this same frame makes a wave.
  if (input::WasButtonPressed(0)) rippleTimer_.remaining = -1.0f;
  if (rippleTimer_.remaining >= 0.0f) {
    rippleTimer_.Update(dt);
  } else {
    // After each wave the timer is reloaded with the record's WaveTime, or 0.25 without a record.
    // The next wave comes once the timer has run below zero again.
    water_->MakeWave(input::IsButtonHeld(0), mouse.position, true);
    const float t = water_->GetRecord() ? water_->GetRecord()->WaveTime : 0.25f;
    rippleTimer_.duration = t;
    rippleTimer_.remaining = t;
  }
  effect_->Enabled = true;
}

void HOMItemWater::Draw(const Vec2& /*position*/, const Vec2& viewOrigin, float /*zoom*/) {
  // Nothing is drawn while editing, matching Update switching the effect off then.
  if (!water_ || (room_ && room_->IsEditing())) return;
  if (!EffectAlive()) return;
  water_->Render();
  lastOrigin_ = viewOrigin;
  if (Graphics* g = Graphics::Instance()) g->SetDefaultRenderStates();
}

}  // namespace hom
