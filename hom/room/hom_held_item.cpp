/*
 * The held item is one global object that draws the picked-up inventory item's icon at the cursor,
 * as a picture, a biped animation or a cached video depending on the record's IconType. The system
 * options can supply it. When the item is let go, a copy of its icon can fly back to its inventory
 * slot. The inventory entry's held flag is set on pickup and cleared when that icon arrives, or at
 * once when no icon flies. Update and Render handle the flying icons before the held one. Helpers
 * find the item under the cursor and redirect it to a connected item.
 */
#include "hom/room/hom_held_item.h"

#include <algorithm>
#include <cmath>

#include "core/hash.h"
#include "core/screen_metrics.h"
#include "cutscene/video.h"
#include "hom/core/hom_inventory.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/data/hom_data_items.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"
#include "ui/mouse_device.h"

namespace hom {

namespace {

// Set by the constructor and cleared only by the destructor of that same object.
HOMMouseItem* g_homMouseItem = nullptr;

std::string HeldLargeIconName(const std::string& name) {
  HOMSysOpt* opt = HOMSysOpt::Instance();
  // Without an options object the name is built here: "key" gives "icon_key_lg".
  return opt ? opt->GetLargeIconName(name) : "icon_" + name + "_lg";
}

Vec2 HeldBipedSize(const bones::BipedInstance& biped) {
  Vec2 lo(0.0f, 0.0f);
  Vec2 hi(0.0f, 0.0f);
  // The size is the width and height of the biped's extents box.
  biped.GetExtents(lo, hi);
  return hi - lo;
}

// A video's own size in screen fractions: its native size when it has one, else the box
// of its last draws.
Vec2 HeldVideoSize(cutscene::Video& video) {
  // The native pixel size is turned into screen fractions with the inverse screen factors.
  if (video.nativeWidth > 0 && video.nativeHeight > 0) {
    return Vec2(static_cast<float>(video.nativeWidth) * ScreenMetrics.invWidth,
                static_cast<float>(video.nativeHeight) * ScreenMetrics.invHeight);
  }
  return video.ComputeBounds();
}

// Smallest distance from the point to the four edges of the item's rectangle.
float HeldEdgeDistance(const HOMItem& item, const Vec2& point) {
  const Vec2 p = item.GetPosition(true);
  const Vec2 s = item.GetSize();
  // The corners go round the rectangle, so edge i joins corner i to corner (i + 1) % 4, and the
  // last edge closes back to the first corner. A point inside still gets its distance to the
  // nearest edge, not zero.
  const Vec2 corners[4] = {p, Vec2(p.x + s.x, p.y), p + s, Vec2(p.x, p.y + s.y)};
  float best = math::DistanceToSegment(corners[0], corners[1], point);
  for (int i = 1; i < 4; ++i) {
    best = std::min(best, math::DistanceToSegment(corners[i], corners[(i + 1) % 4], point));
  }
  return best;
}

HOMItem* HeldFindRoomItem(HOMRoom& room, const std::string& name) {
  // Names are compared by hash; the first item in list order whose hash matches is returned.
  const uint32_t key = HashName(name, true);
  for (HOMItem* item : room.Items.Items()) {
    if (item && HashName(item->GetName(), true) == key) return item;
  }
  return nullptr;
}

}  // namespace

HOMItem* FindItemAt(const HOMItemList& list, const Vec2& point, int32_t itemClass,
                    int32_t direction) {
  return list.FindAt(point, itemClass, direction);
}

// ---- returning icons ----

void HOMReturnIcon::Render(const Vec2&, float, const Vec2&, float, float, uint32_t) {}

void HOMReturnPicture::Render(const Vec2&, float, const Vec2& position, float degrees,
                              float iconScale, uint32_t colour) {
  Vec2 own(0.0f, 0.0f);
  picture.GetSize(own, 1.0f);
  // The unscaled icon's centre stays fixed while it scales and turns about it.
  picture.SetRect(position + own * 0.5f, own * iconScale, degrees, colour);
  picture.RenderRotated();
}

void HOMReturnBiped::Render(const Vec2& origin, float, const Vec2& position, float, float iconScale,
                            uint32_t colour) {
  // The biped is placed at its centre like the picture; the turn is ignored.
  biped.position = position + HeldBipedSize(biped) * 0.5f;
  biped.scale = iconScale;
  biped.color = colour;
  biped.Render(origin);
}

HOMReturnVideo::~HOMReturnVideo() {
  if (video) cutscene::VideoCache::Instance().Release(video);
}

void HOMReturnVideo::Render(const Vec2& origin, float scale, const Vec2& position, float,
                            float iconScale, uint32_t) {
  // The video is placed by shifting the origin and is sized by scale times iconScale; the turn and
  // colour are not used.
  if (video) video->Render(origin - position, scale * iconScale);
}

// ---- the held item ----

HOMMouseItem* HOMMouseItem::Instance() {
  // Created on first use; the options may supply their own kind of held item.
  if (!g_homMouseItem) {
    HOMSysOpt* opt = HOMSysOpt::Instance();
    HOMMouseItem* made = opt ? opt->CreateMouseItem() : nullptr;
    // The base options object cannot make room objects: the framework's own then.
    if (!made) made = new HOMMouseItem();
    g_homMouseItem = made;
  }
  return g_homMouseItem;
}

HOMMouseItem* HOMMouseItem::Existing() {
  return g_homMouseItem;
}

HOMMouseItem::HOMMouseItem() {
  // The instance registers itself, so a held item built anywhere else becomes the instance.
  g_homMouseItem = this;
}

HOMMouseItem::~HOMMouseItem() {
  // Flying icons are destroyed here without their arrival handling.
  Returning.clear();
  GiveBackVideo();
  IconBiped.Clear();
  IconSprite.Release();
  if (g_homMouseItem == this) g_homMouseItem = nullptr;
}

void HOMMouseItem::GiveBackVideo() {
  if (IconVideo) cutscene::VideoCache::Instance().Release(IconVideo);
  IconVideo = nullptr;
}

int32_t HOMMouseItem::HeldIconType() const {
  // With nothing held, the type falls back to the picture.
  return Held ? Held->IconType : kIconPicture;
}

bool HOMMouseItem::HasIcon() const {
  return IconSprite.HasImage() || IconBiped.GetAnimation() != nullptr || IconVideo != nullptr;
}

void HOMMouseItem::ClearReturning() {
  // Every flying icon counts as arrived, so each held flag is cleared before the list is dropped.
  for (auto& icon : Returning) ReturnArrived(icon.get());
  Returning.clear();
  Sticky = false;
}

void HOMMouseItem::Update(float dt) {
  // Flying icons keep moving even when nothing is held.
  UpdateReturning(dt);
  if (!Held) {
    Sticky = false;
    return;
  }
  // Only the icon of the held item's type is animated.
  switch (HeldIconType()) {
    case kIconVideo:
      if (IconVideo) IconVideo->Tick(dt);
      break;
    case kIconBiped:
      IconBiped.Update(dt);
      break;
    default:
      IconSprite.Animate(dt);
      break;
  }
}

void HOMMouseItem::Render(const Vec2& origin, float scale) {
  RenderReturningAll(origin, scale);
  if (!Held) return;
  Vec2 corner(0.0f, 0.0f);
  AlignIcon(corner, input::MouseDevice::Instance().position, IconSize, AlignMode);
  // The record's icon offset is in pixels and becomes screen fractions here.
  corner +=
      Vec2(Held->IconOffsetX * ScreenMetrics.invWidth, Held->IconOffsetY * ScreenMetrics.invHeight);
  switch (HeldIconType()) {
    case kIconVideo:
      if (IconVideo) IconVideo->Render(origin - corner, scale);
      break;
    case kIconBiped:
      IconBiped.position = corner;
      IconBiped.Render(origin);
      break;
    default:
      // The picture is stretched to IconSize, unturned and opaque white.
      IconSprite.SetRect(corner, IconSize, 0.0f, 0xFFFFFFFFu);
      IconSprite.Render();
      break;
  }
}

void HOMMouseItem::PickUp(const ItemInfo* record) {
  HOMInventory* inventory = HOMInventory::Current();
  // Picking up the item already held, or picking up with no inventory, does nothing.
  if (!inventory || record == Held) return;
  // Sticky is cleared first so the previous item really is released, with its icon sent flying
  // back.
  Sticky = false;
  Release(true, 1);
  Held = record;
  if (!record) return;
  const std::string icon = HeldLargeIconName(record->Name);
  switch (record->IconType) {
    case kIconVideo:
      // Each case loads its own kind of icon and frees the other two, so only one kind is ever
      // held.
      GiveBackVideo();
      IconVideo = cutscene::VideoCache::Instance().Acquire(icon);
      if (IconVideo) {
        // The video is advanced by zero before its size is taken.
        IconVideo->Tick(0.0f);
        IconSize = HeldVideoSize(*IconVideo);
      }
      IconBiped.Clear();
      IconSprite.Release();
      break;
    case kIconBiped:
      IconBiped.SetAnimation(icon, true);
      IconBiped.LoadImages();
      IconSize = HeldBipedSize(IconBiped);
      IconSprite.Release();
      GiveBackVideo();
      break;
    default:
      IconSprite.Load(icon);
      IconSprite.uv1 = Vec2(0.0f, 0.0f);
      IconSprite.uv2 = Vec2(1.0f, 1.0f);
      IconSprite.GetSize(IconSize, 1.0f);
      IconBiped.Clear();
      GiveBackVideo();
      break;
  }
  // Setting the held flag and refreshing the inventory bar keeps the item from showing in the bar
  // while it is at the cursor.
  if (HOMInventoryEntry* entry = inventory->Find(record->Name)) {
    entry->held = true;
    inventory->Refresh(false, true);
  }
}

void HOMMouseItem::Release(bool returnIcon, uint32_t data) {
  if (!Held) return;
  // A sticky item stays held while the inventory still has it; once it is gone, the release goes
  // ahead.
  if (Sticky) {
    HOMInventory* inventory = HOMInventory::Current();
    if (inventory && !inventory->HasItem(Held->Name, true, true)) Sticky = false;
    if (Sticky) return;
  }
  // The size before the call tells whether ReturnToInventory added an icon.
  const size_t flying = Returning.size();
  if (returnIcon) ReturnToInventory(data);
  // No icon flies back to clear the entry's held flag on arrival (no icon, or none asked for):
  // clear it now, or the bar would keep hiding the item.
  if (Returning.size() == flying) {
    HOMInventory* inventory = HOMInventory::Current();
    const HOMInventoryEntry* entry = inventory ? inventory->Find(Held->Name) : nullptr;
    if (entry && entry->held) inventory->ClearHeld(Held->Name);
  }
  Held = nullptr;
}

void HOMMouseItem::ReturnToInventory(uint32_t data) {
  HOMInventory* inventory = HOMInventory::Current();
  // Nothing flies without an inventory, a held item or an icon; Release then clears the held flag
  // itself.
  if (!inventory || !Held || !HasIcon()) return;
  std::unique_ptr<HOMReturnIcon> icon;
  // The video is handed over rather than acquired again; the flying icon releases it. The biped
  // and the picture are loaded afresh by name, so the held icons stay as they are.
  if (IconVideo) {
    auto video = std::make_unique<HOMReturnVideo>();
    video->video = IconVideo;
    IconVideo = nullptr;
    video->size = IconSize;
    icon = std::move(video);
  } else if (IconBiped.GetAnimation()) {
    auto biped = std::make_unique<HOMReturnBiped>();
    biped->biped.SetAnimation(IconBiped.GetAnimationName(), true);
    biped->biped.LoadImages();
    biped->size = HeldBipedSize(biped->biped);
    icon = std::move(biped);
  } else {
    auto picture = std::make_unique<HOMReturnPicture>();
    picture->picture.Load(IconSprite.name);
    picture->picture.GetSize(picture->size, 1.0f);
    icon = std::move(picture);
  }
  icon->record = Held;
  // No turns and a fixed scale and alpha, so the icon moves in a straight line without turning or
  // fading.
  icon->turns = 0;
  icon->startScale = icon->endScale = 1.0f;
  icon->startAlpha = icon->endAlpha = 1.0f;
  icon->spare = TurnDegrees();
  Vec2 slot(0.0f, 0.0f);
  // placed is false when the record has no slot, and then the icon does not fly.
  const bool placed = inventory->GetRecordSlotPosition(slot, Held, true, nullptr);
  // The start and end are aligned the same way about the cursor and the slot, so the icon keeps
  // its alignment as it moves.
  AlignIcon(icon->start, input::MouseDevice::Instance().position, icon->size, AlignMode);
  AlignIcon(icon->end, slot, icon->size, AlignMode);
  icon->timer.duration = icon->timer.remaining = ReturnTime();
  HOMReturnIcon* raw = icon.get();
  Returning.push_back(std::move(icon));
  const Vec2 gap = raw->end - raw->start;
  const float distance = std::sqrt(gap.x * gap.x + gap.y * gap.y);
  // The icon flies only when its slot was found and is at least half the icon's width away. With
  // an icon 0.1 wide and a gap of 0.03, the gap is under 0.05, so the icon arrives at once.
  if (placed && distance >= raw->size.x * 0.5f) {
    OnReturnStarted(raw, data);
  } else {
    // Nothing to fly to, or already there: it arrives at the next update.
    raw->timer.remaining = -1.0f;
  }
}

void HOMMouseItem::OnReturnStarted(HOMReturnIcon*, uint32_t) {}

void HOMMouseItem::UpdateReturning(float dt) {
  // The list is walked backwards so that erasing an entry does not skip the next one.
  for (size_t k = Returning.size(); k-- > 0;) {
    HOMReturnIcon* icon = Returning[k].get();
    AdvanceReturning(icon, dt);
    // Arrival is a remaining time below zero; ReturnToInventory forces it with -1.
    if (icon->timer.remaining < 0.0f) {
      ReturnArrived(icon);
      Returning.erase(Returning.begin() + static_cast<std::ptrdiff_t>(k));
    }
  }
}

void HOMMouseItem::AdvanceReturning(HOMReturnIcon* icon, float dt) {
  icon->timer.Advance(dt);
}

void HOMMouseItem::ReturnArrived(HOMReturnIcon* icon) {
  HOMInventory* inventory = HOMInventory::Current();
  if (inventory && icon && icon->record) inventory->ClearHeld(icon->record->Name);
}

void HOMMouseItem::RenderReturningAll(const Vec2& origin, float scale) {
  for (auto& icon : Returning) RenderReturning(icon.get(), origin, scale);
}

void HOMMouseItem::RenderReturning(HOMReturnIcon* icon, const Vec2& origin, float scale) {
  // t runs from 0 to 1 over the flight; a zero duration counts as arrived.
  float t =
      icon->timer.duration != 0.0f ? 1.0f - icon->timer.remaining / icon->timer.duration : 1.0f;
  if (t < 0.0f) t = 0.0f;
  if (t >= 1.0f) t = 1.0f;
  const Vec2 position = icon->start + (icon->end - icon->start) * t;
  // The full turn, TurnDegrees times turns, is reached at arrival.
  const float degrees = TurnDegrees() * static_cast<float>(icon->turns) * t;
  const float iconScale = icon->startScale + (icon->endScale - icon->startScale) * t;
  const float alpha = icon->startAlpha + (icon->endAlpha - icon->startAlpha) * t;
  // Alpha becomes a byte in the top eight bits over white: 0.5 gives 127, so the colour is
  // 0x7FFFFFFF.
  const uint32_t a = static_cast<uint32_t>(static_cast<int32_t>(alpha * 255.0f)) & 0xFFu;
  icon->Render(origin, scale, position, degrees, iconScale, a << 24 | 0x00FFFFFFu);
}

void HOMMouseItem::AlignIcon(Vec2& out, const Vec2& point, const Vec2& size, int32_t mode) {
  const float k = AlignFactor;
  // Mode 1 puts the top-left corner on the point. Mode 2 puts the point at AlignFactor of the
  // size. Mode 3 mirrors that across. Any other mode centres the icon. For mode 3 with factor
  // 0.25, point (0.5, 0.5) and size (0.2, 0.2), the result is (0.35, 0.45).
  switch (mode) {
    case 1:
      out = point;
      break;
    case 2:
      out = point - size * k;
      break;
    case 3:
      out = Vec2(point.x - (1.0f - k) * size.x, point.y - k * size.y);
      break;
    default:
      out = point - size * 0.5f;
      break;
  }
}

HOMItem* HOMMouseItem::ItemUnderCursor(const Vec2& point, HOMRoom* room, bool redirect) {
  if (!room) return nullptr;
  HOMItem* item = FindItemAt(room->Items, point, kItemClassRecord, -1);
  if (!item) return nullptr;
  return redirect ? RedirectToConnection(point, item) : item;
}

HOMItem* HOMMouseItem::RedirectToConnection(const Vec2& point, HOMItem* item) {
  // Items with no record, no connections or no room are returned as they are.
  if (!item || !item->GetRecord() || item->GetRecord()->Connections.empty() || !item->GetRoom()) {
    return item;
  }
  HOMItem* nearest = nullptr;
  float best = 0.0f;
  // The first shown, active connected item that contains the point wins. Otherwise the one with
  // the nearest edge is chosen, and if none qualifies the original item stays.
  for (const std::string& name : item->GetRecord()->Connections) {
    HOMItem* other = HeldFindRoomItem(*item->GetRoom(), name);
    if (!other || !other->IsActive() || !other->IsShown()) continue;
    if (other->HitTest(point)) return other;
    const float distance = HeldEdgeDistance(*other, point);
    if (!nearest || distance < best) {
      nearest = other;
      best = distance;
    }
  }
  return nearest ? nearest : item;
}

const ItemInfo* HOMMouseItem::GetPickableEntry(const Vec2& point, HOMInventoryEntry** out) {
  HOMInventory* inventory = HOMInventory::Current();
  HOMInventoryEntry* entry = inventory ? inventory->GetEntryAt(point) : nullptr;
  if (!entry || !entry->record) return nullptr;
  // An entry needs a spare unit: a held entry needs at least two, and units in flight do not
  // count. Quantity 1 while held is refused; quantity 2 with 1 in flight passes. The entry is
  // refused outright while an icon of its record is still flying back.
  if (entry->quantity < 1) return nullptr;
  if (entry->held && entry->quantity < 2) return nullptr;
  if (entry->quantity - entry->inFlight < 1) return nullptr;
  const auto* record = dynamic_cast<const ItemInfo*>(entry->record);
  if (!record) return nullptr;
  for (const auto& icon : Returning) {
    if (icon->record == record) return nullptr;
  }
  if (out) *out = entry;
  return record;
}

}  // namespace hom
