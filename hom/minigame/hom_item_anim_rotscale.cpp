/*
 * Spins items while growing them in or shrinking them out. Animate starts a record, or restarts
 * the item's existing one. Update moves every record on by its one-second counter, interpolating
 * the scale and turning the item Turns() whole times. When the counter runs out, Update sets the
 * final scale at rotation 0 and drops the record. Every change is written to the item state store
 * through RotScaleApply. ReleaseItem drops a record without the final step.
 */
#include "hom/minigame/hom_item_anim_rotscale.h"

#include <cmath>
#include <cstdlib>

#include "hom/core/hom_item_state_store.h"
#include "hom/room/hom_item.h"

namespace hom {

namespace {

void RotScaleApply(HOMItem* item, float scale, float rotation) {
  item->SetScale(scale);
  item->SetRotationField(rotation);
  HOMItemStateStore::Current().Record(*item);
}

}  // namespace

HOMMinigameItemAnim* HOMItemAnimRotScale::Create(HOMMinigameBase* minigame) {
  return new HOMItemAnimRotScale(minigame);
}

int32_t HOMItemAnimRotScale::Turns() const {
  const long turns = std::strtol(param.c_str(), nullptr, 10);
  // A parameter with no leading digits parses as 0 and so becomes 1; large values are capped, e.g.
  // "3abc" gives 3 and "-2" gives 1.
  return turns < 1 ? 1 : static_cast<int32_t>(std::min(turns, 1000000L));
}

bool HOMItemAnimRotScale::Animate(HOMItem* item, bool grow) {
  if (!item) return true;
  for (RotScaleRecord& record : records) {
    if (record.item != item) continue;
    // A restart keeps the record's turn count and applies no scale at once; the next Update takes
    // it from `from`.
    record.timer.remaining = record.timer.duration;
    record.from = grow ? 0.0f : 1.0f;
    record.to = grow ? 1.0f : 0.0f;
    return true;
  }
  RotScaleRecord record;
  record.item = item;
  record.from = grow ? 0.0f : 1.0f;
  record.to = grow ? 1.0f : 0.0f;
  record.turns = Turns();
  records.push_back(record);
  RotScaleApply(item, record.from, 0.0f);
  return true;
}

void HOMItemAnimRotScale::Update(float seconds) {
  // Walking backwards lets a record be erased without skipping the one after it.
  for (size_t i = records.size(); i-- > 0;) {
    RotScaleRecord& record = records[i];
    record.timer.Advance(seconds);
    if (record.timer.remaining < 0.0f) {
      RotScaleApply(record.item, record.to, 0.0f);
      records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const float t = record.timer.GetProgress();
    // The angle wraps per turn, e.g. turns 2 at t 0.75 gives 540 mod 360 = 180 degrees.
    RotScaleApply(record.item, record.from + (record.to - record.from) * t,
            std::fmod(static_cast<float>(record.turns) * t * 360.0f, 360.0f));
  }
}

void HOMItemAnimRotScale::ReleaseItem(HOMItem* item, int32_t) {
  for (size_t i = records.size(); i-- > 0;) {
    if (records[i].item == item) records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

}  // namespace hom
