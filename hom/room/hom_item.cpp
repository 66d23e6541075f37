/*
 * Implements a room item: construction registers it with the item registry and destruction
 * unregisters it and detaches it from its room, parent and children. Init finds the item's record
 * by name, copies the record's flags, maps its priority, creates the glow and selected effects,
 * turns the pixel rectangle into screen fractions and lets the item-state store apply saved state.
 * RefreshFromKeywords re-checks the game's keyword conditions to delete, activate, show, hint or
 * sparkle the item. Each frame, Update runs the item's actions and state and switches between the
 * glow, selected and named effects that DrawInRoom then draws around the item. Setters record
 * changes in the item-state store, and moving a parent moves its children with it.
 */
#include "hom/room/hom_item.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "core/str_man.h"
#include "core/string_set.h"
#include "core/string_util.h"
#include "hom/room/hom_action.h"
#include "hom/core/hom_game_rms.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/room/hom_layout.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_groups.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_item_events.h"
#include "hom/room/hom_item_registry.h"
#include "hom/room/hom_item_state.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_visual_fx.h"
#include "ui/font_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_sprite.h"

namespace hom {

bool ItemScanOnly = false;

namespace {

// Below this alpha, DrawInRoom skips the item and HitTest rejects it; DrawInRoom also skips items
// whose scale is below it.
constexpr float kItemMinAlpha = 0.001f;
// IsRotated treats a rotation within this many degrees of zero as none, so such items keep the
// axis-aligned hit test and size.
constexpr float kItemRotationEpsilon = 1e-6f;
// SetRectFromPixels corrects only aspect gaps larger than this, e.g. a 4:3 room (1.333) on a 16:9
// screen (1.778) differs by 0.444.
constexpr float kItemAspectTolerance = 0.05f;
// Vertical gap between debug text lines, in screen fractions.
constexpr float kItemInfoLineStep = 0.015f;

// The options object's hint priorities; the framework's values without one.
int32_t ItemPriorityHigh() {
  HOMSysOpt* opt = HOMSysOpt::Instance();
  return opt ? opt->GetHintPriorityPickup() : 3;
}
int32_t ItemPriorityMedium() {
  HOMSysOpt* opt = HOMSysOpt::Instance();
  return opt ? opt->GetHintPriorityUseTarget() : 2;
}
int32_t ItemPriorityLow() {
  HOMSysOpt* opt = HOMSysOpt::Instance();
  return opt ? opt->GetHintPriorityOther() : 1;
}

// The factory's unique_ptr gives up ownership here; the item then owns the effect through a raw
// pointer and frees it only through DeleteItemEffect.
HOMVisualFx* MakeItemEffect(const std::string& text, HOMItem* item) {
  return HOMVisualFxFactory::Instance().Create(text, item).release();
}

// Nulls the caller's pointer after deleting, so a second call on the same pointer returns at once.
void DeleteItemEffect(HOMVisualFx*& effect) {
  if (!effect) return;
  effect->Release();
  delete effect;
  effect = nullptr;
}

const char* ItemYesNo(bool on) {
  return on ? "YES" : "NO";
}

// One pair of keyword conditions switching one flag: show forces it on, hide off, and
// valued keywords compare their values.
void ApplyItemKeywordPair(HOMGameRMS& rms, bool& flag, const std::string& show,
                          const std::string& hide, bool base) {
  bool forced = false;
  // The show test runs only when the flag is not already on in both the current value and the
  // base; a match forces the flag on, a miss returns it to the base.
  if (!(flag && base) && !show.empty()) {
    if (rms.TestKeywords(show, false)) {
      flag = true;
      forced = true;
    } else {
      flag = base;
    }
  }
  // The hide test runs when either value is on; a match turns the flag off even over a forced
  // show, while a miss returns it to the base unless show forced it.
  if ((flag || base) && !hide.empty()) {
    if (rms.TestKeywords(hide, false)) {
      flag = false;
    } else if (!forced) {
      flag = base;
    }
  }
  // When both keywords exist, their values win whenever either is large: show 3 and hide 2 gives a
  // > 1, so the flag becomes 3 > 2, true; show 1 and hide 1 leaves the flag as set above.
  if (!show.empty() && !hide.empty()) {
    const int32_t a = rms.GetKeywordValue(show);
    const int32_t b = rms.GetKeywordValue(hide);
    if (a > 1 || b >= 2) flag = a > b;
  }
}

}  // namespace

// Null records give false; GetHintPriority gives high priority to items for which this is true.
bool ItemFeedsInventory(const ItemInfo* record) {
  return record && (record->IsInventory || !record->AddInventory.empty());
}

HOMItem::HOMItem(HOMRoom* room) : room_(room) {
  HOMItemRegistry::Instance().Add(this);
}

// Clears the room's layout and hover references so the room keeps no pointer to this item.
HOMItem::~HOMItem() {
  if (room_) {
    if (room_->Layout) room_->Layout->ForgetLayeredItem(this);
    if (room_->HoveredItem == this) room_->HoveredItem = nullptr;
  }
  if (parent_) parent_->RemoveChild(this);
  // Children are not deleted, only orphaned.
  for (HOMItem* child : children_) child->parent_ = nullptr;
  children_.clear();
  HOMItemRegistry::Instance().Remove(this);
  for (std::unique_ptr<HOMAction>& action : actions_) action.reset();
  actions_.clear();
  // currentEffect_ only aliases one of the three owned effects, so it is nulled rather than
  // deleted.
  currentEffect_ = nullptr;
  DeleteItemEffect(selectedEffect_);
  DeleteItemEffect(glowEffect_);
  DeleteItemEffect(namedEffect_);
  // state_ is owned here and made lazily by SetState.
  delete state_;
  state_ = nullptr;
}

// Resets the run-time flags to the record's defaults; Init and Reset call it only after checking
// that record_ is set.
void HOMItem::CopyRecordFlags() {
  visible_ = record_->IsVisible;
  active_ = record_->IsActive;
  sparkle_ = record_->IsSparkling;
  hint_ = record_->ShowHint;
  glowOnHover_ = record_->IsGlowing;
  cursorName_ = record_->Cursor;
}

void HOMItem::Init(const std::string& name, const std::string& customData, int32_t x, int32_t y,
                   int32_t width, int32_t height, int32_t layer, const std::string& extra) {
  name_ = name;
  customData_ = customData;
  extra_ = extra;
  layer_ = layer;
  // May be null; every record-dependent step below then takes the no-record path.
  record_ = ItemData::Instance().Find(name);

  // A second Init makes the effects again.
  currentEffect_ = nullptr;
  DeleteItemEffect(selectedEffect_);
  DeleteItemEffect(glowEffect_);
  DeleteItemEffect(namedEffect_);

  if (record_) {
    CopyRecordFlags();
    removed_ = false;
    itemClass_ = kItemClassRecord;
    // Record priorities 1 to 3 map to the options object's low, medium and high values; any other
    // value leaves hintPriority_ unchanged, and GetHintPriority works out a priority itself while
    // it is below 0.
    switch (record_->Priority) {
      case 1:
        hintPriority_ = ItemPriorityLow();
        break;
      case 2:
        hintPriority_ = ItemPriorityMedium();
        break;
      case 3:
        hintPriority_ = ItemPriorityHigh();
        break;
      default:
        break;
    }
    glowEffect_ = MakeItemEffect(record_->GlowFX, this);
    selectedEffect_ = MakeItemEffect(record_->SelectedFX, this);
    // Glow starts as the current effect; Update swaps the selected effect in while the item is
    // selected.
    currentEffect_ = glowEffect_;
    if (!record_->State.empty()) SetState(record_->State, false);
  } else {
    // Without a record there is no selected effect, so Update never switches to one; if the
    // factory returns nothing, Update returns early.
    glowEffect_ = MakeItemEffect(std::string(), this);
    currentEffect_ = glowEffect_;
  }

  SetRectFromPixels(x, y, width, height);
  // Runs after the flags and rectangle are set, so whatever the store applies replaces these
  // defaults.
  HOMItemStateStore::Current().Apply(*this);
  // The registry is told last, once the item is fully set up.
  HOMItemRegistry::Instance().NotifyInit(this);
}

int32_t HOMItem::RoomWidth() const {
  return room_ ? room_->Width : static_cast<int32_t>(ScreenMetrics.width);
}

int32_t HOMItem::RoomHeight() const {
  return room_ ? room_->Height : static_cast<int32_t>(ScreenMetrics.height);
}

void HOMItem::SetRectFromPixels(int32_t x, int32_t y, int32_t width, int32_t height) {
  HOMSysOpt* opt = HOMSysOpt::Instance();
  // Without an options object both room scaling and aspect correction are on.
  const bool pixelScale = opt ? opt->UseRoomScale() : true;
  const bool fitAspect = opt ? opt->CorrectRoomScale() : true;
  const float screenW = static_cast<float>(ScreenMetrics.width);
  const float screenH = static_cast<float>(ScreenMetrics.height);
  // Without a room the screen stands in for it.
  const float roomW = static_cast<float>(RoomWidth());
  const float roomH = static_cast<float>(RoomHeight());
  const bool scrolls = room_ && room_->IsScrollEnabled();

  // Room-relative fractions are used unless the room scrolls and is larger than the screen: in a
  // 1024-wide room x = 512 gives 0.5, while a scrolling 2048-wide room on a 1024 screen uses
  // screen fractions, so x = 512 gives 0.5 screen widths.
  if (pixelScale && (!scrolls || (roomW <= screenW && roomH <= screenH))) {
    const float invW = 1.0f / roomW;
    const float invH = 1.0f / roomH;
    position_ = Vec2(static_cast<float>(x) * invW, static_cast<float>(y) * invH);
    size_ = Vec2(static_cast<float>(width) * invW, static_cast<float>(height) * invH);
  } else {
    position_ = Vec2(static_cast<float>(x) / screenW, static_cast<float>(y) / screenH);
    size_ = Vec2(static_cast<float>(width) / screenW, static_cast<float>(height) / screenH);
  }

  const float roomAspect = roomW / roomH;
  const float screenAspect = screenW / screenH;
  // Example: a 1440x1080 room on a 1920x1080 screen gives k = 0.75 and margin = 480 / 1920 * 0.5 =
  // 0.125, so x = 0 becomes 0.125 and x = 0.5 stays 0.5.
  if (fitAspect && std::fabs(roomAspect - screenAspect) > kItemAspectTolerance &&
      roomAspect < screenAspect) {
    // Narrower room: shrink horizontally and centre it between margins.
    const float k = roomW / screenW;
    const float margin = (screenW - roomW) / screenW * 0.5f;
    position_.x = k * position_.x + margin;
    size_.x = k * size_.x;
  }
  // Reset restores this starting rectangle.
  startPosition_ = position_;
  startSize_ = size_;
}

void HOMItem::RefreshFromKeywords() {
  // Items without a record and items a minigame owns keep their flags as they are.
  if (!record_ || minigameOwned_) return;
  // The state hears of the change even when no keyword manager exists.
  if (state_) state_->NoteKeywordsChanged();
  HOMGameRMS* rms = HOMGameRMS::Instance();
  if (!rms) return;
  // An array indexed by the kKeyword constants.
  const std::string* kw = record_->ItemKeywords;

  const std::string& del = kw[kKeywordDelete];
  // A matching delete condition kills the item and skips every other keyword check.
  if (!deleted_ && !del.empty() && rms->TestKeywords(del, false)) {
    SetKilled(true);
    return;
  }

  const std::string& act = kw[kKeywordActive];
  // Re-checked only when the item is not already active in both value and record; a miss restores
  // the record's default, which can switch off an item activated at run time.
  if (!(active_ && record_->IsActive) && !act.empty()) {
    active_ = rms->TestKeywords(act, false) ? true : record_->IsActive;
  }

  const std::string& done = kw[kKeywordDone];
  // Highlights are reset only when some highlight flag is on and the done condition matches.
  if ((active_ || hint_ || sparkle_ || glowOnHover_) && !done.empty() &&
      rms->TestKeywords(done, false)) {
    if (HOMSysOpt* options = HOMSysOpt::Instance()) {
      options->ResetItemHighlights(this);
    } else {
      VLOG(MSG_ERROR, "No options object to reset the highlights of item '" << name_ << "'");
    }
  }

  const bool oldVisible = visible_;
  ApplyItemKeywordPair(*rms, visible_, kw[kKeywordVisible], kw[kKeywordHide], record_->IsVisible);
  // The visibility hook fires only on a real change.
  if (visible_ != oldVisible) OnVisibilityChanged();

  ApplyItemKeywordPair(*rms, hint_, kw[kKeywordHint], kw[kKeywordUnhint], record_->ShowHint);

  const bool oldSparkle = sparkle_;
  ApplyItemKeywordPair(*rms, sparkle_, kw[kKeywordSparkle], kw[kKeywordUnsparkle],
                       record_->IsSparkling);
  // Turning sparkle off stops the room's sparkle effect for this item; turning it on shows the
  // effect only while the item is active and visible and the room is not loading.
  if (oldSparkle && !sparkle_) {
    if (room_ && !record_->SparkleFX.empty()) room_->StopItemEffects(record_->SparkleFX, this, 0);
  } else if (!oldSparkle && sparkle_) {
    if (room_ && active_ && visible_ && !room_->Loading) room_->ShowSparkleFX(this);
  }
}

void HOMItem::RecordState() {
  HOMItemStateStore::Current().Record(*this);
}

void HOMItem::StopGlow() {
  SetGlow(false, false, false, std::string());
}

bool HOMItem::IsGlowingNow() const {
  // On when SetGlow forced it, or when the room hovers this item and its record glows on hover.
  return glowForced_ || (room_ && room_->HoveredItem == this && glowOnHover_);
}

void HOMItem::Update(float dt) {
  // Pausing stops actions and state, but effects keep running.
  if (!paused_) UpdateActions(dt);
  if (state_ && !paused_) state_->Update(dt);
  alpha_ = std::clamp(alpha_, 0.0f, 1.0f);
  if (!currentEffect_ || !glowEffect_) return;

  const bool glowNow = IsGlowingNow();
  // Selection is the registry's updating mark, which SetGlow sets only for on and selected
  // together.
  const bool selected = selectedEffect_ && IsUpdating();
  // A named effect replaces glow and selection: it just starts and stops with the glow.
  if (namedEffect_) {
    currentEffect_ = namedEffect_;
    if (currentEffect_->IsActive() && !glowNow) {
      currentEffect_->Stop();
    } else if (!currentEffect_->IsActive() && glowNow) {
      currentEffect_->Start();
    }
  } else if (currentEffect_->IsActive()) {
    // When glow ends while the selected effect runs, glow becomes current again and is stopped
    // too.
    if (!glowNow) {
      HOMVisualFx* was = currentEffect_;
      was->Stop();
      if (was == selectedEffect_) {
        currentEffect_ = glowEffect_;
        glowEffect_->Stop();
      }
    } else if (selected && currentEffect_ == glowEffect_) {
      if (glowEffect_->CanStopFor(selectedEffect_) && selectedEffect_->CanStartAfter(glowEffect_)) {
        glowEffect_->StopNow();
        selectedEffect_->Start();
        currentEffect_ = selectedEffect_;
      } else {
        glowEffect_->Stop();
      }
    } else if (!selected && currentEffect_ == selectedEffect_) {
      if (selectedEffect_->CanStopFor(glowEffect_) && glowEffect_->CanStartAfter(selectedEffect_)) {
        selectedEffect_->StopNow();
        glowEffect_->Start();
        currentEffect_ = glowEffect_;
      } else {
        selectedEffect_->Stop();
      }
    }
  } else if (glowNow) {
    currentEffect_ = selected ? selectedEffect_ : glowEffect_;
    currentEffect_->Start();
  }
  // Only an active effect is advanced.
  if (currentEffect_->IsActive()) currentEffect_->Update(dt);
}

void HOMItem::DrawInRoom(const Vec2& viewOrigin, float zoom) {
  // A speaker talking in a dialog is drawn by the dialog only, also where a room effect (the
  // water's reflection) draws the room's items itself.
  if (removed_ || !visible_ || talking_ || alpha_ < kItemMinAlpha || scale_ < kItemMinAlpha) {
    return;
  }
  const bool glowNow = IsGlowingNow();
  const bool running = currentEffect_ && currentEffect_->IsActive();
  PrepareDraw(viewOrigin, zoom);
  if (running) {
    currentEffect_->DrawBehind(position_, viewOrigin, zoom);
    // An effect whose DrawItem returns true has drawn the item itself.
    if (!currentEffect_->DrawItem(position_, viewOrigin, zoom)) Draw(position_, viewOrigin, zoom);
  } else {
    Draw(position_, viewOrigin, zoom);
  }
  // The overlay steps run only while glowing or while an effect runs.
  if (!glowNow && !running) return;
  if (glowNow && currentEffect_) currentEffect_->Pulse();
  // A front layer drawn by the effect replaces the item's own overlay.
  if (currentEffect_ && currentEffect_->DrawFront(position_, viewOrigin, zoom)) return;
  DrawOverlay(position_, viewOrigin, zoom);
}

void HOMItem::PrepareDraw(const Vec2&, float) {}

void HOMItem::DrawOverlay(const Vec2&, const Vec2&, float) {}

bool HOMItem::HitTest(const Vec2& point) {
  if (removed_ || !visible_ || !active_ || alpha_ < kItemMinAlpha) return false;
  // Item kinds without rectangle testing take every point once shown, active and opaque.
  if (!UsesRectHitTest()) return true;
  if (!room_) {
    PROGRAMMER_ASSERT();
    return false;
  }
  // Screen to scene: point / zoom + view origin.
  Vec2 p = point;
  // With a positive room scale the point becomes scene space, e.g. scale 2 and view origin (0.25,
  // 0) turn (0.5, 0.5) into (0.5, 0.25).
  if (room_->scale > 0.0f) p = point * (1.0f / room_->scale) + room_->position;
  if (!IsRotated()) {
    // Edges count as inside.
    return position_.x <= p.x && p.x <= position_.x + size_.x && position_.y <= p.y &&
           p.y <= position_.y + size_.y;
  }
  const float r = 0.5f * std::max(size_.x, size_.y);
  const Vec2 centre = position_ + size_ * 0.5f;
  const Vec2 d = p - centre;
  // Quick reject: half the larger side times the square root of 2 bounds the half-diagonal, so a
  // 0.2x0.1 item rejects points more than 0.1414 from its centre before the exact test.
  if (d.x * d.x + d.y * d.y > 2.0f * r * r) return false;
  return math::PointInRotatedRect(p, centre, size_, rotation_, true);
}

void HOMItem::SetPosition(const Vec2& position, bool absolute) {
  if (!absolute && parent_) {
    // A relative position is made absolute from the parent's absolute position.
    SetPosition(parent_->GetPosition(true) + position, true);
    return;
  }
  const Vec2 delta = position - position_;
  position_ = position;
  // Loops over a copy so changes to children_ during the calls do not disturb the iteration.
  const std::vector<HOMItem*> children = children_;
  // Children move by the same delta, keeping their offsets, and each records its own state.
  for (HOMItem* child : children) child->SetPosition(child->position_ + delta, true);
  HOMItemStateStore::Current().Record(*this);
}

void HOMItem::SetActive(bool on) {
  active_ = on;
  // Activating also sets the class back to kItemClassRecord; deactivating leaves the class as it
  // is.
  if (on) itemClass_ = kItemClassRecord;
  HOMItemStateStore::Current().Record(*this);
}

void HOMItem::SetVisible(bool on) {
  // An unchanged value neither fires the hook nor records state.
  if (on == visible_) return;
  visible_ = on;
  OnVisibilityChanged();
  HOMItemStateStore::Current().Record(*this);
}

void HOMItem::SetKilled(bool on) {
  deleted_ = on;
  HOMItemStateStore::Current().Record(*this);
}

void HOMItem::SetRotation(float degrees) {
  rotation_ = degrees;
  HOMItemStateStore::Current().Record(*this);
}

void HOMItem::SetCustomData(const std::string& text) {
  // Unlike the other setters, this does not record state.
  customData_ = text;
}

bool HOMItem::IsHintable(int32_t mode) {
  // CanHint also requires hint_, so mode 1 needs both the explicit-hint flag and the run-time hint
  // flag.
  if (mode == 1) return record_ && record_->ShowExplicitHint && CanHint();
  return hint_ && CanHint();
}

bool HOMItem::CanHint() {
  if (!record_) return false;
  // Items without a hint id can be hinted only when the options object allows it, or when there is
  // none.
  if (record_->HintID.empty()) {
    HOMSysOpt* opt = HOMSysOpt::Instance();
    if (!(opt ? opt->CanHintUnownedItems() : true)) return false;
  }
  // IsShown also checks every parent.
  if (!hint_ || !IsShown() || !active_ || HasBlockingAction()) return false;
  return room_ ? room_->CanHintItem(this) : true;
}

int32_t HOMItem::GetHintPriority() {
  // A priority fixed from the record by Init wins.
  if (hintPriority_ >= 0) return hintPriority_;
  if (ItemFeedsInventory(record_)) return ItemPriorityHigh();
  // Something complete in the inventory that can be used on this item.
  HOMInventory* inventory = HOMInventory::Current();
  if (room_ && inventory) {
    for (int i = 0; i < inventory->GetEntryCount(); ++i) {
      const HOMInventoryEntry* entry = inventory->GetEntry(i);
      if (!entry || !entry->record || entry->inFlight > 0) continue;
      // Only complete entries count: quantity 2 of a maximum 3 is skipped, as are entries still in
      // flight.
      if (entry->quantity != GetInventoryItemTraits(entry->record).maxQuantity) continue;
      if (room_->CanCombine(this, entry->record->GetName(), 0)) return ItemPriorityMedium();
    }
  }
  return ItemPriorityLow();
}

// Base defaults, overridden by item kinds: no type name, no visual, bounds and rectangle hit
// testing.
std::string HOMItem::GetTypeName() const {
  return std::string();
}

void* HOMItem::GetVisual() {
  return nullptr;
}

bool HOMItem::HasBounds() const {
  return true;
}

bool HOMItem::UsesRectHitTest() const {
  return true;
}

int HOMItem::GetGroupCount() const {
  return record_ ? static_cast<int>(record_->GroupNames.size()) : 0;
}

std::string HOMItem::GetGroupName(int index) const {
  // Out-of-range indexes and items without a record give an empty name.
  if (!record_ || index < 0 || index >= static_cast<int>(record_->GroupNames.size())) {
    return std::string();
  }
  return record_->GroupNames[static_cast<size_t>(index)];
}

const ItemRecordView* HOMItem::GetItemRecord() const {
  return record_;
}

Vec2 HOMItem::GetPosition(bool absolute) const {
  // Relative positions are offsets from the parent's position.
  if (!absolute && parent_) return position_ - parent_->position_;
  return position_;
}

Vec2 HOMItem::GetCenter(bool absolute) const {
  // The size is scaled by scale_, the position is not.
  Vec2 c = position_ + size_ * (0.5f * scale_);
  if (!absolute && parent_) c = c - parent_->position_;
  return c;
}

bool HOMItem::IsRotated() const {
  return rotation_ < -kItemRotationEpsilon || rotation_ > kItemRotationEpsilon;
}

Vec2 HOMItem::GetRotatedSize() const {
  // Axis-aligned box of the rotated rectangle in screen fractions; the aspect factors rotate in
  // square pixels, so at 90 degrees on 16:9 a 0.1x0.1 item (192x108 px) becomes 0.05625 wide and
  // 0.1778 tall.
  if (!IsRotated()) return size_;
  const Vec2 half = size_ * 0.5f;
  const Vec2 centre = position_ + half;
  const float a = rotation_ * math::kDegToRad;
  const float c = std::cos(a);
  const float s = std::sin(a);
  const float hOverW = ScreenMetrics.heightOverWidth;
  const float wOverH = ScreenMetrics.widthOverHeight;
  const Vec2 corners[4] = {Vec2(half.x, half.y), Vec2(-half.x, half.y), Vec2(half.x, -half.y),
                           Vec2(-half.x, -half.y)};
  Vec2 lo(1.0f, 1.0f);
  Vec2 hi(0.0f, 0.0f);
  for (const Vec2& k : corners) {
    const Vec2 t(k.x * c - k.y * s * hOverW, k.x * s * wOverH + k.y * c);
    const Vec2 q = t + centre;
    lo.x = std::min(lo.x, q.x);
    lo.y = std::min(lo.y, q.y);
    hi.x = std::max(hi.x, q.x);
    hi.y = std::max(hi.y, q.y);
  }
  return hi - lo;
}

bool HOMItem::IsShown() const {
  if (!visible_ || removed_ || talking_) return false;
  // Hidden whenever any ancestor is hidden.
  return !parent_ || parent_->IsShown();
}

void HOMItem::SetTalking(bool on) {
  // Fires the visibility hook on change but records no state.
  if (talking_ == on) return;
  talking_ = on;
  OnVisibilityChanged();
}

void HOMItem::AddChild(HOMItem* item) {
  // Null, self and existing children are ignored.
  if (!item || item == this || HasChild(item) || item->parent_ == this) return;
  // An ancestor as child would make the parent chain a loop.
  for (const HOMItem* p = parent_; p; p = p->parent_) {
    if (p == item) return;
  }
  // An item moves from its old parent rather than having two.
  if (item->parent_) item->parent_->RemoveChild(item);
  item->parent_ = this;
  children_.push_back(item);
}

void HOMItem::RemoveChild(HOMItem* item) {
  auto it = std::find(children_.begin(), children_.end(), item);
  if (it == children_.end()) return;
  item->parent_ = nullptr;
  children_.erase(it);
}

bool HOMItem::HasChild(const HOMItem* item) const {
  return std::find(children_.begin(), children_.end(), item) != children_.end();
}

void HOMItem::RemoveAllChildren() {
  while (!children_.empty()) RemoveChild(children_.front());
}

// The state is made on first use; the result is always true.
bool HOMItem::SetState(const std::string& name, bool immediate) {
  if (!state_) state_ = new HOMItemState(this);
  state_->SetState(name, immediate);
  return true;
}

void HOMItem::DropNamedEffect() {
  if (!namedEffect_) return;
  // Falls back to glow before deleting, so currentEffect_ never points at the freed effect.
  if (currentEffect_ == namedEffect_) currentEffect_ = glowEffect_;
  namedEffect_->Stop();
  DeleteItemEffect(namedEffect_);
}

void HOMItem::SetGlow(bool on, bool selected, bool keepActions, const std::string& effectName) {
  glowForced_ = on;
  if (on && !keepActions) {
    // Walks backwards so erasing does not skip the next action; each glow action is finished
    // first.
    for (size_t i = actions_.size(); i > 0; --i) {
      if (!actions_[i - 1]->IsGlowAction()) continue;
      actions_[i - 1]->Finish();
      // Moved out so the action is destroyed only after its slot is erased.
      std::unique_ptr<HOMAction> glow = std::move(actions_[i - 1]);
      actions_.erase(actions_.begin() + static_cast<std::ptrdiff_t>(i - 1));
    }
  }
  // Update reads this mark as selection.
  HOMItemRegistry::Instance().SetUpdating(this, on && selected);
  if (!currentEffect_ || !glowEffect_) return;
  if (effectName.empty()) {
    DropNamedEffect();
    return;
  }
  if (namedEffect_) {
    std::string head;
    std::string inner;
    util::SplitEnclosed(effectName, '[', ']', head, inner);
    // The name is split around its bracketed part; the same name and parameter keep the running
    // effect.
    if (namedEffect_->name == head && namedEffect_->parameter == inner) return;
    DropNamedEffect();
  }
  namedEffect_ = MakeItemEffect(effectName, this);
  // Falls back to glow when the factory makes nothing.
  currentEffect_ = namedEffect_ ? namedEffect_ : glowEffect_;
}

bool HOMItem::IsUpdating() const {
  return HOMItemRegistry::Instance().IsUpdating(this);
}

void HOMItem::GetImagePath(std::string& path, bool& bare) const {
  // Empty custom data uses the record's name, or the item's own name, as a bare image name.
  if (customData_.empty()) {
    bare = true;
    path = record_ ? record_->Name : name_;
    return;
  }
  // Text without a dot is also a bare name.
  if (customData_.find('.') == std::string::npos) {
    bare = true;
    path = customData_;
    return;
  }
  bare = false;
  if (customData_.find('/') == std::string::npos) {
    // A file name without a folder is joined to the room's base path, e.g. door.png in base
    // rooms/hall gives rooms/hall/door.png.
    path = (room_ ? room_->BasePath : std::string()) + "/" + customData_;
  } else {
    path = customData_;
  }
}

std::string HOMItem::GetPersistentKey() const {
  // Prefixed with the room's name so items with the same name in different rooms stay apart.
  if (room_ && room_->Info) return room_->Info->Name + "_" + name_;
  return name_;
}

bool HOMItem::SetCustomDataFromStrings(const num::StringSet& strings, const std::string& key,
                                       bool force) {
  const std::string text = strings.Get(key, false);
  // A missing string leaves the custom data untouched.
  if (text.empty()) return false;
  // Returns true even when the text equals the current data ignoring case and nothing changes.
  if (force || customData_.empty() || !util::EqualsNoCase(text, customData_)) SetCustomData(text);
  return true;
}

std::string HOMItem::LocalizePath(const std::string& path) const {
  // Paths without an extension are returned unchanged.
  if (path.empty() || path.find('.') == std::string::npos) return path;
  const size_t slash = path.find('/');
  if (slash != std::string::npos) {
    if (!localized_) return path;
    // A localized path swaps everything up to the first slash for the language name, so
    // gfx/a/door.png becomes the language followed by /a/door.png, in lower case.
    return util::ToLower(ui::UIManager::Instance().GetLanguageName() + "/" +
                         path.substr(slash + 1));
  }
  if (localized_) return util::ToLower(ui::UIManager::Instance().GetLanguageName() + "/" + path);
  // A bare file name is prefixed with the language when localized, else with the room's base path.
  return (room_ ? room_->BasePath : std::string()) + "/" + path;
}

float HOMItem::GetClickTolerance() const {
  return record_ ? record_->ClickTolerance : 0.0f;
}

std::string HOMItem::GetDescription() const {
  return record_ ? record_->Description : std::string();
}

bool HOMItem::HasGroups() const {
  return record_ && !record_->GroupNames.empty();
}

bool HOMItem::HasGroupName(const std::string& name, bool firstOnly) const {
  if (!firstOnly) return ItemInfo::IsInGroup(record_, name);
  // firstOnly compares only the first group name, ignoring case.
  return record_ && !record_->GroupNames.empty() &&
         util::EqualsNoCase(record_->GroupNames.front(), name);
}

bool HOMItem::IsInGroup(const GroupInfo* group, bool firstOnly) const {
  if (!record_ || !group) return false;
  for (const std::string& groupName : record_->GroupNames) {
    // Names are resolved through the group table and compared by record, not by text.
    if (GroupData::Instance().Find(groupName) == group) return true;
    if (firstOnly) break;
  }
  return false;
}

void HOMItem::Reset() {
  // Back to the starting rectangle, unrotated and not deleted; scale and alpha are kept.
  position_ = startPosition_;
  size_ = startSize_;
  rotation_ = 0.0f;
  removed_ = false;
  deleted_ = false;
  if (!record_) return;
  CopyRecordFlags();
  if (!record_->State.empty()) SetState(record_->State, false);
  // The store drops the item's saved state, so a later Apply does not bring the old values back.
  HOMItemStateStore::Current().Forget(*this);
}

void HOMItem::GetInfoText(const Vec2& screenPos, float lineScale, bool verbose) {
  FontManager& fonts = FontManager::Instance();
  // Text starts at the item's centre, scaled into screen space.
  Vec2 at = screenPos + GetCenter(true) * lineScale;
  HOMSysOpt* opt = HOMSysOpt::Instance();
  if (opt && opt->ShowHintPriorityInfo() && IsHintable(0)) {
    fonts.DrawTextF(at, "Hint priority : %i", GetHintPriority());
    at.y += kItemInfoLineStep;
  }
  if (verbose) {
    std::string shown = name_;
    if (record_) {
      const std::u16string text = lang::StrMan::Instance().GetString(name_);
      // The localized name is appended only when the string table has one.
      if (!text.empty()) shown += "\n" + util::WideToUtf8(text);
    }
    fonts.DrawTextF(at, "Name : %s\nRotation : %d\nScale : %d\nActive : %i", shown.c_str(),
                    static_cast<int>(rotation_), static_cast<int>(scale_ * 100.0f),
                    active_ ? 1 : 0);
    at.y += kItemInfoLineStep;
  }
  if (state_) {
    state_->DrawDebug(screenPos, lineScale);
    fonts.DrawTextF(at, "State : %s", state_->GetStateName().c_str());
  }
}

void HOMItem::Dump() {
  VLOG(MSG_COMMENT, "ITEM: " << name_);
  VLOG(MSG_COMMENT, "----------------");
  VLOG(MSG_COMMENT, "    Has Data?    : " << ItemYesNo(record_ != nullptr));
  VLOG(MSG_COMMENT, "    Active       : " << ItemYesNo(active_));
  VLOG(MSG_COMMENT, "    Visible      : " << ItemYesNo(visible_ || removed_));
  VLOG(MSG_COMMENT, "    Hint         : " << ItemYesNo(hint_));
  VLOG(MSG_COMMENT, "    Glint        : " << ItemYesNo(sparkle_));
  VLOG(MSG_COMMENT, "    Glow         : " << ItemYesNo(glowOnHover_));
  VLOG(MSG_COMMENT, "    Custom Type  : " << GetTypeName());
  VLOG(MSG_COMMENT, "    Image        : " << customData_);
  VLOG(MSG_COMMENT, "    State        : " << (state_ ? state_->GetStateName() : "NONE"));
}

bool LoadItemSprite(ui::UISprite& sprite, const HOMItem& item) {
  std::string path;
  bool bare = false;
  item.GetImagePath(path, bare);
  // Resolves the path with GetImagePath, then loads it.
  return LoadItemSpriteFrom(sprite, item, path, bare);
}

bool LoadItemSpriteFrom(ui::UISprite& sprite, const HOMItem& item, const std::string& path,
                        bool bare) {
  // The full image first; an empty image fails the load.
  sprite.SetImage(path, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  if (!sprite.HasImage()) return false;
  if (!bare) {
    Vec2 picture(0.0f, 0.0f);
    sprite.GetSize(picture, 1.0f);
    if (picture.x > 0.0f && picture.y > 0.0f) {
      // An item smaller than its picture shows the picture's top-left part.
      const Vec2& size = item.GetSize();
      sprite.size = size;
      // Cropping uses the ratio of item size to picture size, e.g. an item half as wide as its
      // picture gives uv2.x = 0.5, showing the left half; ratios above 1 clamp to the whole
      // picture.
      sprite.uv2 = Vec2(std::clamp(size.x / picture.x, 0.0f, 1.0f),
                        std::clamp(size.y / picture.y, 0.0f, 1.0f));
    }
  }
  return true;
}

}  // namespace hom
