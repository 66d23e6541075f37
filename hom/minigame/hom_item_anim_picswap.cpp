/*
 * Animates two items trading places: a swap takes both out of the room's drawing, DrawTop draws
 * them along mirrored arcs for kSwapTime, and Update then sets their final positions, shows them
 * and calls the placement and done hooks. ReleaseItem ends a swap early for the partner only. The
 * lock variant keeps fading picture flashes, made by OnItemPlaced for items placed with their flag
 * set, advanced before the swaps and drawn over them.
 */
#include "hom/minigame/hom_item_anim_picswap.h"

#include <algorithm>
#include <cmath>

#include "hom/room/hom_item.h"

namespace hom {

namespace {

// Removed flag with a visibility refresh when it changes.
void SetSwapItemRemoved(HOMItem* item, bool on) {
  // Null items and unchanged flags do nothing, so no visibility refresh fires without a change.
  if (!item || item->IsRemoved() == on) return;
  item->SetRemoved(on);
  item->OnVisibilityChanged();
}

// Draws the item through its own draw operation at an absolute position.
void DrawSwapItemAt(HOMItem* item, const Vec2& at, const Vec2& offset, float scale) {
  if (!item) return;
  // Position and removed flag change only for the draw call, so afterwards the item keeps its
  // stored place and stays out of the room's drawing.
  const Vec2 kept = item->GetPosition(true);
  SetSwapItemRemoved(item, false);
  item->SetPositionField(at);
  item->DrawInRoom(offset, scale);
  item->SetPositionField(kept);
  SetSwapItemRemoved(item, true);
}

}  // namespace

HOMItemAnimPicSwap::~HOMItemAnimPicSwap() = default;

void HOMItemAnimPicSwap::Stop() {
  for (auto& swap : swaps) OnSwapDone(*swap);
  swaps.clear();
}

bool HOMItemAnimPicSwap::IsItemBusy(HOMItem* item, int32_t) {
  if (!item) return false;
  return std::any_of(swaps.begin(), swaps.end(), [item](const auto& swap) {
    return swap->itemA == item || swap->itemB == item;
  });
}

bool HOMItemAnimPicSwap::SwapItems(HOMItem* itemA, HOMItem* itemB, bool flagA, bool flagB,
                                   const Vec2* posA, const Vec2* posB, int32_t, int32_t) {
  if (!itemA || !itemB || itemA == itemB) return false;
  auto swap = std::make_unique<HOMItemSwap>();
  swap->itemA = itemA;
  swap->itemB = itemB;
  // By default each item heads for the other's current place: A at (0,0) and B at (4,0) give
  // targetA (4,0), targetB (0,0) and an arc 2 long.
  swap->targetA = posA ? *posA : itemB->GetPosition(true);
  swap->targetB = posB ? *posB : itemA->GetPosition(true);
  swap->flagA = flagA;
  swap->flagB = flagB;
  swap->timer = math::Counter(kSwapTime, kSwapTime);
  // Sideways to the line between the two places, half their distance long.
  const float angle = math::AngleBetween(swap->targetB, swap->targetA);
  const Vec2 side = math::AngleToSideVectorRef(angle);
  swap->arc = side * ((swap->targetA - swap->targetB).Length() * 0.5f);
  SetSwapItemRemoved(itemA, true);
  SetSwapItemRemoved(itemB, true);
  OnSwapStarted(*swap);
  swaps.push_back(std::move(swap));
  return true;
}

void HOMItemAnimPicSwap::DrawTop(const Vec2& offset, float scale) {
  for (const auto& swap : swaps) {
    // s rises from 0 to 1 at t = 0.5 and falls back to about 0, so each item leaves its start,
    // bulges by the full arc midway and ends on its target, A to one side and B to the other.
    const float t = swap->timer.GetProgress();
    const float s = std::sin(t * 3.141f);
    const Vec2 atA = swap->targetB + (swap->targetA - swap->targetB) * t + swap->arc * s;
    const Vec2 atB = swap->targetA + (swap->targetB - swap->targetA) * t - swap->arc * s;
    DrawSwapItemAt(swap->itemA, atA, offset, scale);
    DrawSwapItemAt(swap->itemB, atB, offset, scale);
  }
  DrawFlashes(offset, scale);
}

void HOMItemAnimPicSwap::Update(float seconds) {
  // Backwards, so erasing the current swap skips none; a swap ends once its counter runs below
  // zero.
  for (size_t i = swaps.size(); i-- > 0;) {
    HOMItemSwap& swap = *swaps[i];
    swap.timer.Advance(seconds);
    if (swap.timer.remaining >= 0.0f) continue;
    swap.itemA->SetPosition(swap.targetA, true);
    swap.itemB->SetPosition(swap.targetB, true);
    SetSwapItemRemoved(swap.itemA, false);
    SetSwapItemRemoved(swap.itemB, false);
    OnItemPlaced(swap.itemA, swap.flagA);
    OnItemPlaced(swap.itemB, swap.flagB);
    OnSwapDone(swap);
    // The hooks may have changed the list.
    if (i < swaps.size() && swaps[i].get() == &swap) swaps.erase(swaps.begin() + i);
  }
}

void HOMItemAnimPicSwap::ReleaseItem(HOMItem* item, int32_t) {
  if (!item) return;
  // Every swap holding the item ends; its partner is shown at its target at once, with no
  // placement hook.
  for (size_t i = swaps.size(); i-- > 0;) {
    HOMItemSwap& swap = *swaps[i];
    HOMItem* other = nullptr;
    Vec2 target;
    if (swap.itemA == item) {
      other = swap.itemB;
      target = swap.targetB;
    } else if (swap.itemB == item) {
      other = swap.itemA;
      target = swap.targetA;
    } else {
      continue;
    }
    SetSwapItemRemoved(other, false);
    other->SetPosition(target, true);
    OnSwapDone(swap);
    swaps.erase(swaps.begin() + i);
  }
}

void HOMItemAnimPicSwapLock::Update(float seconds) {
  // The flashes run first, so one made by a swap ending now starts in full.
  for (size_t i = flashes.size(); i-- > 0;) {
    flashes[i]->timer.Advance(seconds);
    if (flashes[i]->timer.remaining < 0.0f) flashes.erase(flashes.begin() + i);
  }
  HOMItemAnimPicSwap::Update(seconds);
}

void HOMItemAnimPicSwapLock::OnItemPlaced(HOMItem* item, bool flag) {
  // No flash without the flag, an image path or a sprite that accepts the image.
  if (!item || !flag) return;
  std::string path;
  bool bare = false;
  item->GetImagePath(path, bare);
  if (path.empty()) return;
  auto flash = std::make_unique<HOMItemFlash>();
  if (!flash->sprite.SetImage(path, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false)) return;
  Vec2 picture(0.0f, 0.0f);
  flash->sprite.GetSize(picture, 1.0f);
  // A picture that failed to load has no size to divide by: no flash then.
  if (picture.x <= 0.0f || picture.y <= 0.0f) return;
  const Vec2& size = item->GetSize();
  flash->sprite.size = size;
  // A 100 by 50 item with a 200 by 100 picture gives uv2 (0.5, 0.5).
  flash->sprite.uv2 = Vec2(size.x / picture.x, size.y / picture.y);
  flash->center = item->GetPosition(true) + size * 0.5f;
  flashes.push_back(std::move(flash));
}

void HOMItemAnimPicSwapLock::DrawFlashes(const Vec2& offset, float scale) {
  for (const auto& flash : flashes) {
    const float t = flash->timer.GetProgress();
    ui::UISprite& sprite = flash->sprite;
    const Vec2 kept = sprite.size;
    // Alpha falls from 191 to 0 and the size grows from 1 to 1.5 times; at t = 0.5 alpha is 95 and
    // the size 1.25 times.
    const auto alpha = static_cast<uint32_t>((1.0f - t) * 191.25f);
    sprite.SetRect((flash->center - offset) * scale, kept * (scale * (1.0f + 0.5f * t)), 0.0f,
                   (alpha << 24) | 0x00FFFFFFu);
    sprite.RenderRotated();
    // Restored so each frame scales from the item's size.
    sprite.size = kept;
  }
}

HOMMinigameItemAnim* CreatePicSwapAnim(HOMMinigameBase* minigame) {
  return new HOMItemAnimPicSwap(minigame);
}

HOMMinigameItemAnim* CreatePicSwapLockAnim(HOMMinigameBase* minigame) {
  return new HOMItemAnimPicSwapLock(minigame);
}

}  // namespace hom
