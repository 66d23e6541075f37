/*
 * Registers the effect, animsprite and graph item kinds with the item factory and implements the
 * effect and graph items. Init hands each item's content name to SetCustomData: the effect item
 * builds an unstarted effect from it, runs and draws that effect itself, marks itself deleted once
 * the effect is done, and stops the effect when a followed item leaves, hides or is deleted. The
 * graph item loads graphs from the named file and updates, draws and hit-tests them only while
 * active and shown.
 */
#include "hom/room/hom_item_effect_kinds.h"

#include "core/log.h"
#include "hom/room/hom_effect.h"
#include "hom/room/hom_item_anim_sprite.h"
#include "hom/room/hom_item_type_factory.h"
#include "hom/room/hom_room.h"

namespace hom {

namespace {

template <typename T>
std::unique_ptr<HOMItem> MakeEffectItemKind(HOMRoom* room) {
  return std::make_unique<T>(room);
}

// The content's name: the extra text, else the custom data, else the item's name.
const std::string& EffectItemContentName(const std::string& name, const std::string& customData,
                                         const std::string& extra) {
  if (!extra.empty()) return extra;
  return customData.empty() ? name : customData;
}

}  // namespace

void RegisterEffectItemKinds(HOMItemTypeFactory& factory) {
  factory.Register("effect", &MakeEffectItemKind<HOMItemEffect>);
  factory.Register("animsprite", &MakeEffectItemKind<HOMItemAnimSprite>);
  factory.Register("graph", &MakeEffectItemKind<HOMItemGraph>);
}

// --- HOMItemEffect -------------------------------------------------------------------------

HOMItemEffect::~HOMItemEffect() = default;

void HOMItemEffect::Init(const std::string& name, const std::string& customData, int32_t x,
                         int32_t y, int32_t width, int32_t height, int32_t layer,
                         const std::string& extra) {
  HOMItem::Init(name, customData, x, y, width, height, layer, extra);
  if (!ItemScanOnly) SetCustomData(EffectItemContentName(name, customData, extra));
}

void HOMItemEffect::SetCustomData(const std::string& text) {
  // The old effect goes first, so a failed creation leaves the item with no effect rather than the
  // previous one.
  effect_.reset();
  // Made unstarted: the item runs, draws and deletes the effect itself.
  effect_.reset(
      HOMEffectFactory::Instance().Create(text, GetPosition(true), size_, false, layer_, target_));
  if (!effect_) {
    VLOG(MSG_WARNING, "Unable to create item effect " << text << " !!!");
    return;
  }
  effect_->Layer = layer_;
  // The effect was made unstarted, so the item activates it here, on the item's layer.
  effect_->OnActivate();
}

void HOMItemEffect::Update(float dt) {
  HOMItem::Update(dt);
  if (effect_) {
    effect_->Update(dt);
    if (effect_->Done) {
      effect_->OnDeactivate();
      effect_.reset();
      // Marks the item deleted (the room sets it aside) and records that.
      SetKilled(true);
      return;
    }
  }
  if (!followed_ || !room_) return;
  // Compared by address only: a followed item that left the list may be gone already.
  if (room_->Items.Contains(followed_) && followed_->IsShown() && !followed_->IsKilled()) {
    if (trackPosition_) {
      SetPositionField(followed_->GetPosition(true));
      size_ = followed_->GetSize();
    }
    return;
  }
  // The effect is stopped once and the followed item forgotten, so later frames no longer look it
  // up.
  if (effect_) effect_->Stop();
  followed_ = nullptr;
}

void HOMItemEffect::PrepareDraw(const Vec2& /*viewOrigin*/, float /*zoom*/) {
  if (!effect_) return;
  effect_->Position = GetPosition(true);
  effect_->Size = size_;
}

void HOMItemEffect::Draw(const Vec2& position, const Vec2& viewOrigin, float zoom) {
  if (!effect_) return;
  const Vec2 saved = effect_->Position;
  // The draw position holds only during Render; the room position set in PrepareDraw is put back
  // afterwards.
  effect_->Position = position;
  effect_->Render(viewOrigin, zoom);
  effect_->Position = saved;
}

// --- HOMItemGraph --------------------------------------------------------------------------

void HOMItemGraph::Init(const std::string& name, const std::string& customData, int32_t x,
                        int32_t y, int32_t width, int32_t height, int32_t layer,
                        const std::string& extra) {
  HOMItem::Init(name, customData, x, y, width, height, layer, extra);
  if (!ItemScanOnly) SetCustomData(EffectItemContentName(name, customData, extra));
}

void HOMItemGraph::Update(float dt) {
  HOMItem::Update(dt);
  // A hidden or inactive graph item freezes its graphs rather than running them unseen.
  if (IsShown() && active_) graphs_.Update(dt);
}

void HOMItemGraph::Draw(const Vec2& /*position*/, const Vec2& viewOrigin, float zoom) {
  DrawGraphs(viewOrigin, zoom);
}

void HOMItemGraph::DrawGraphs(const Vec2& viewOrigin, float zoom) {
  if (active_ && IsShown()) graphs_.Render(viewOrigin, zoom);
}

bool HOMItemGraph::HitTest(const Vec2& point) {
  if (!active_ || !IsShown()) return false;
  for (int32_t i = 0; i < graphs_.GetGridCount(); ++i) {
    const vfx::VFXPartGrid* grid = graphs_.GetGrid(i);
    if (grid && grid->IsNearLine(point)) return true;
  }
  return false;
}

void HOMItemGraph::SetCustomData(const std::string& text) {
  // The base item's handling comes first, then the text is loaded as a graphs file.
  HOMItem::SetCustomData(text);
  graphs_.Load(text);
}

void HOMItemGraph::ClearGraphs() {
  graphs_.Clear();
}

}  // namespace hom
