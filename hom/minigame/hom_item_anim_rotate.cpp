/*
 * Turns items about a pivot over time: each item has one record holding a queue of turns, and
 * Update steps the front turn of every record, moving the item's centre around the pivot as its
 * angle follows toward the target. When a queue empties, the record is dropped and rotated fires
 * for the item. While inactive a rotation is applied at once.
 */
#include "hom/minigame/hom_item_anim_rotate.h"

#include <algorithm>
#include <cmath>

#include "hom/minigame/hom_minigame.h"
#include "hom/room/hom_item.h"
#include "ui/ui_text_block.h"

namespace hom {

namespace {

constexpr float kRotateDegToRad = 0.0174532925f;
// A turn ends once its remaining angle falls below this.
constexpr float kRotateTurnDone = 0.000001f;

Vec2 TurnRotateOffset(const Vec2& v, float radians) {
  return ui::UITextBlock::RotateScreenVector(v, radians);
}

}  // namespace

HOMItemAnimRotate::~HOMItemAnimRotate() = default;

HOMItemTurning* HOMItemAnimRotate::FindTurning(HOMItem* item) const {
  for (const auto& record : turning) {
    if (record->item == item) return record.get();
  }
  return nullptr;
}

bool HOMItemAnimRotate::IsItemBusy(HOMItem* item, int32_t extra) {
  // Queries with extra 0 or 2 never report busy.
  if (extra == 0 || extra == 2) return false;
  const HOMItemTurning* record = item ? FindTurning(item) : nullptr;
  return record && !record->turns.empty();
}

bool HOMItemAnimRotate::RotateItem(HOMItem* item, float fromAngle, float toAngle, float pivotX,
                                   float pivotY, bool flag, int32_t) {
  if (!item) return false;
  // Inactive: the item jumps to toAngle without moving around the pivot.
  if (!active) {
    item->SetRotation(toAngle);
    return true;
  }
  HOMItemTurning* record = FindTurning(item);
  if (!record) {
    turning.push_back(std::make_unique<HOMItemTurning>());
    record = turning.back().get();
    record->item = item;
  }
  auto turn = std::make_unique<HOMItemTurn>(fromAngle, toAngle);
  // The pivot-to-centre vector, rotated by the item's current rotation in radians.
  turn->offset = TurnRotateOffset(item->GetCenter(true) - Vec2(pivotX, pivotY),
                              item->GetRotation() * kRotateDegToRad);
  turn->flag = flag;
  record->turns.push_back(std::move(turn));
  return true;
}

bool HOMItemAnimRotate::Step(HOMItemTurning& record, float seconds) {
  HOMItem& item = *record.item;
  HOMItemTurn& turn = *record.turns.front();
  if (!turn.started) {
    // First step only: the offset is turned back by the start angle, so each later step rotates it
    // by the difference between the start and current angle.
    turn.offset = TurnRotateOffset(turn.offset, -turn.fromAngle * kRotateDegToRad);
    turn.started = true;
  }
  const float a0 = (turn.fromAngle - turn.angle.current) * kRotateDegToRad;
  turn.angle.Update(seconds);
  const float a1 = (turn.fromAngle - turn.angle.current) * kRotateDegToRad;
  // The centre turns about the pivot with the item.
  const Vec2 center =
      item.GetCenter(true) + TurnRotateOffset(turn.offset, a1) - TurnRotateOffset(turn.offset, a0);
  // Adding only the change between the old and new angle keeps moves made elsewhere between
  // frames, such as bounds keeping.
  item.SetPosition(center - item.GetSize() * 0.5f, true);
  item.SetRotation(turn.angle.current);
  if (minigameFlag && minigame && !minigame->skipped) minigame->KeepItemInBounds(&item);
  if (turn.angle.GetDistance() >= kRotateTurnDone) return false;
  record.turns.pop_front();
  if (record.turns.empty()) return true;
  // The next turn starts from where the item is now.
  HOMItemTurn& next = *record.turns.front();
  next.fromAngle = item.GetRotation();
  next.angle.current = item.GetRotation();
  return false;
}

void HOMItemAnimRotate::Update(float seconds) {
  for (size_t i = turning.size(); i-- > 0;) {
    // A listener of `rotated` may have changed the list.
    if (i >= turning.size()) continue;
    HOMItemTurning& record = *turning[i];
    if (record.turns.empty() || !record.item) {
      turning.erase(turning.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    if (!Step(record, seconds)) continue;
    HOMItem* item = record.item;
    // Erased before rotated fires, so listeners already see the item as not turning.
    turning.erase(turning.begin() + static_cast<std::ptrdiff_t>(i));
    rotated.Fire(item);
  }
}

void HOMItemAnimRotate::ReleaseItem(HOMItem* item, int32_t) {
  // All of the item's turns are dropped; it stays at its current angle and place.
  if (!item) return;
  turning.erase(std::remove_if(turning.begin(), turning.end(),
                               [item](const auto& r) { return r->item == item; }),
                turning.end());
}

HOMMinigameItemAnim* CreateRotateAnim(HOMMinigameBase* minigame) {
  return new HOMItemAnimRotate(minigame);
}

}  // namespace hom
