/*
 * Teleports items and covers the jump with a fading sprite. TeleportItem moves the item at once,
 * stops the room drawing it, and keeps a record holding a sprite of the item's image. DrawTop
 * shows the sprite fading out at the old place, then in at the new one, over the record's
 * half-second counter. When the counter runs out, Update gives the item back to the room's
 * drawing. Stop does the same for every record at once.
 */
#include "hom/minigame/hom_item_anim_teleport.h"

#include <algorithm>

#include "graphics/quad_builder.h"
#include "hom/minigame/hom_item_anim_move.h"
#include "hom/room/hom_item.h"

namespace hom {

HOMMinigameItemAnim* HOMItemAnimTeleport::Create(HOMMinigameBase* minigame) {
  return new HOMItemAnimTeleport(minigame);
}

bool HOMItemAnimTeleport::IsItemBusy(HOMItem* item, int32_t) {
  for (const auto& record : records) {
    if (record->item == item) return true;
  }
  return false;
}

bool HOMItemAnimTeleport::TeleportItem(HOMItem* item, const Vec2& position) {
  if (!item) return false;
  for (const auto& record : records) {
    if (record->item != item) continue;
    // A second teleport during the fade only retargets the record: `from` and the timer are kept.
    record->to = position;
    item->SetPosition(position, true);
    return true;
  }
  auto record = std::make_unique<TeleportRecord>();
  std::string path;
  bool bare = false;
  item->GetImagePath(path, bare);
  record->image.SetImage(path, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  // An item without a loadable image is neither moved nor recorded.
  if (!record->image.HasImage()) return false;
  record->item = item;
  record->from = item->GetPosition(true);
  record->to = position;
  record->image.GetSize(record->size, 1.0f);
  item->SetPosition(position, true);
  // The room stops drawing the item while its record lasts; the sprite shows the item instead.
  SetItemAnimRemoved(item, true);
  records.push_back(std::move(record));
  return true;
}

bool HOMItemAnimTeleport::MoveItem(HOMItem* item, float x, float y, HOMItem*, HOMWaypoint*) {
  return item && TeleportItem(item, Vec2(x, y));
}

bool HOMItemAnimTeleport::SwapItems(HOMItem* itemA, HOMItem* itemB, bool, bool, const Vec2* posA,
                                    const Vec2* posB, int32_t, int32_t) {
  if (!itemA && !itemB) return false;
  // A missing position keeps the item where it is.
  if (itemA) TeleportItem(itemA, posA ? *posA : itemA->GetPosition(true));
  if (itemB) TeleportItem(itemB, posB ? *posB : itemB->GetPosition(true));
  return true;
}

void HOMItemAnimTeleport::Stop() {
  for (const auto& record : records) SetItemAnimRemoved(record->item, false);
  records.clear();
}

void HOMItemAnimTeleport::ReleaseItem(HOMItem* item, int32_t) {
  // Drops the item's record without calling SetItemAnimRemoved.
  std::erase_if(records, [item](const auto& record) { return record->item == item; });
}

void HOMItemAnimTeleport::Update(float seconds) {
  for (size_t i = records.size(); i-- > 0;) {
    TeleportRecord& record = *records[i];
    record.timer.Advance(seconds);
    if (record.timer.remaining < 0.0f) {
      SetItemAnimRemoved(record.item, false);
      records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
}

float HOMItemAnimTeleport::FadeAlpha(const TeleportRecord& record, Vec2* place) {
  const float t = record.timer.GetProgress();
  if (t < 0.5f) {
    if (place) *place = record.from;
    return 1.0f - std::clamp(t / 0.5f, 0.0f, 1.0f);
  }
  if (place) *place = record.to;
  return std::clamp((t - 0.5f) / 0.5f, 0.0f, 1.0f);
}

void HOMItemAnimTeleport::DrawTop(const Vec2& offset, float scale) {
  for (const auto& record : records) {
    Vec2 place;
    const float alpha = FadeAlpha(*record, &place);
    // World place to screen: offset subtracted, then scaled; the size scales too.
    record->image.position = (place - offset) * scale;
    record->image.size = record->size * scale;
    record->image.color = PackColorARGB(1.0f, 1.0f, 1.0f, alpha);
    record->image.Render();
  }
}

}  // namespace hom
