/*
 * Moves items about inside a room along waypoints of the minigame's layout. ShowItem gives an item
 * a wandering MoveEntry that Update and LeavePoint send from one free waypoint to another chosen
 * at random; MoveItem turns an entry into a sent one that heads through a halfway point or a
 * waypoint and, when asked, vanishes on arrival. The pool freeWaypoints is shared: an entry holds
 * at most one waypoint and returns it when it is sent, forgotten or picks another. Drive steers
 * each entry along a heading that turns towards its goal, and DrawTop draws the entries marked
 * drawn at their own position while their items stay out of the room's drawing.
 */
#include "hom/minigame/hom_item_anim_move.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "hom/room/hom_layout.h"
#include "hom/data/hom_data_effects.h"
#include "hom/data/hom_data_minigames.h"
#include "hom/minigame/hom_difficulty.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

HOMLayout* ItemAnimLayout(HOMMinigameBase* minigame) {
  // The minigame's own layout comes first, then its room's.
  if (!minigame) return nullptr;
  if (minigame->layout) return minigame->layout;
  return minigame->room ? minigame->room->Layout : nullptr;
}

void SetItemAnimRemoved(HOMItem* item, bool on) {
  // Acts only on a real change, so the visibility hook fires once per switch.
  if (!item || item->IsRemoved() == on) return;
  item->SetRemoved(on);
  item->OnVisibilityChanged();
}

HOMItemAnimMove::MoveEntry::MoveEntry(HOMItem* item, float rotationSpeed)
    : item(item), position(item->GetPosition(true)), heading(rotationSpeed, 0.0f) {}

HOMMinigameItemAnim* HOMItemAnimMove::Create(HOMMinigameBase* minigame) {
  return new HOMItemAnimMove(minigame);
}

HOMItemAnimMove::~HOMItemAnimMove() {
  for (MoveEntry* entry : entries) delete entry;
}

void HOMItemAnimMove::Start() {
  if (!param.empty()) {
    // When the named record is missing, the current speeds stay.
    if (const ItemAnimInfo* info = ItemAnimData::Instance().Find(param)) {
      // The record replaces all three speeds; its absent fields read 0.
      randomMoveSpeed = info->RandomMoveSpeed;
      moveToFoundSlotSpeed = info->MoveToFoundSlotSpeed;
      rotationSpeed = info->RotationSpeed;
    }
  }
  if (HOMLayout* layout = ItemAnimLayout(minigame)) {
    // Fills the pool of free waypoints that wandering entries pick their goals from.
    layout->GetWaypoints(freeWaypoints, 0);
  } else {
    VLOG(MSG_BADDATA, "Cannot animate movement, no valid layout for minigame "
                          << (minigame && minigame->data ? minigame->data->Name : std::string()));
  }
}

void HOMItemAnimMove::Stop() {
  // The items are left as they are, and the waypoints held by entries go with the pool.
  for (MoveEntry* entry : entries) delete entry;
  entries.clear();
  freeWaypoints.clear();
}

HOMItemAnimMove::MoveEntry* HOMItemAnimMove::FindEntry(const HOMItem* item) const {
  for (MoveEntry* entry : entries) {
    if (entry->item == item) return entry;
  }
  return nullptr;
}

bool HOMItemAnimMove::ShowItem(HOMItem* item, int32_t, int32_t) {
  // One entry per item; a repeat call or a null item is accepted without change.
  if (!item || FindEntry(item)) return true;
  auto* entry = new MoveEntry(item, rotationSpeed);
  entry->speed = randomMoveSpeed;
  entries.push_back(entry);
  return true;
}

bool HOMItemAnimMove::HideItem(HOMItem* item, int32_t, int32_t) {
  ForgetItem(item);
  return true;
}

bool HOMItemAnimMove::TakeItem(HOMItem* item, int32_t) {
  if (!item) return true;
  // Runs the item's HIDE_ITEM actions before it stops being moved.
  item->RunActions("HIDE_ITEM");
  ForgetItem(item);
  return true;
}

void HOMItemAnimMove::ReleaseItem(HOMItem* item, int32_t) {
  ForgetItem(item);
}

void HOMItemAnimMove::ForgetItem(HOMItem* item) {
  if (!item) return;
  for (auto it = entries.begin(); it != entries.end();) {
    MoveEntry* entry = *it;
    if (entry->item != item) {
      ++it;
      continue;
    }
    // Every entry of the item goes, and each one's held waypoint returns to the pool before the
    // entry is deleted.
    if (entry->waypoint) freeWaypoints.push_back(entry->waypoint);
    delete entry;
    it = entries.erase(it);
  }
}

bool HOMItemAnimMove::MoveItem(HOMItem* item, float x, float y, HOMItem* partner,
                               HOMWaypoint* waypoint) {
  MoveEntry* entry = item ? FindEntry(item) : nullptr;
  // Only items with an entry, that is items shown first, can be sent; others return false.
  if (!entry) return false;
  entry->path.clear();
  if (partner) {
    // With a partner, the entry first stops at the midpoint between its position and (x, y), and a
    // second entry starts at (x, y), meets it there and finishes on arrival; both 0.5 s pauses
    // count from this call, since Update advances wait every frame.
    const Vec2 mid = (item->GetPosition(true) + Vec2(x, y)) * 0.5f;
    entry->path.push_back(mid);
    entry->wait = math::Counter(0.5f, 0.5f);
    auto* second = new MoveEntry(item, rotationSpeed);
    second->path.push_back(mid);
    second->wandering = false;
    second->position = Vec2(x, y);
    second->heading.speed = kSentTurnSpeed;
    second->drawn = true;
    second->waiting = false;
    second->finishOnArrival = true;
    second->speed = moveToFoundSlotSpeed;
    second->wait = math::Counter(0.5f, 0.5f);
    entries.push_back(second);
  }
  if (entry->waypoint) freeWaypoints.push_back(entry->waypoint);
  entry->waypoint = nullptr;
  entry->wandering = false;
  entry->heading.speed = kSentTurnSpeed;
  // Without a waypoint the path ends at the midpoint, or is empty when there is no partner; an
  // empty path leaves the entry waiting, and once its wait is over LeavePoint hides the item at
  // once.
  if (waypoint) {
    entry->path.push_back(waypoint->GetAlignedPosition(item->GetSize()));
  } else {
    entry->finishOnArrival = true;
  }
  // The entry heads for the first new point even when it rested: leaving a reached point
  // drops the path's first point, which is now the destination.
  entry->waiting = entry->path.empty();
  SetItemAnimRemoved(item, true);
  entry->drawn = true;
  entry->speed = moveToFoundSlotSpeed;
  // The match effect is only for collection minigames with the effect switched on.
  entry->matchOnArrival = matchEffect && minigame && minigame->familyCode == kFamilyCollection;
  busy = true;
  return true;
}

void HOMItemAnimMove::PickGoal(MoveEntry& entry) {
  std::vector<HOMWaypoint*> candidates;
  const Vec2& size = entry.item->GetSize();
  for (HOMWaypoint* w : freeWaypoints) {
    // Only waypoints farther than the minimum distance from the entry count; when none do, the
    // entry keeps waiting with an empty path.
    if ((w->GetAlignedPosition(size) - entry.position).LengthSq() > kMinGoalDistanceSq) {
      candidates.push_back(w);
    }
  }
  if (candidates.empty()) return;
  HOMWaypoint* pick = candidates[static_cast<size_t>(MinigameRand()) % candidates.size()];
  HOMWaypoint* previous = entry.waypoint;
  entry.waypoint = pick;
  // The pick leaves the pool before the old goal returns to it, so the entry never picks the point
  // it already holds.
  freeWaypoints.erase(std::find(freeWaypoints.begin(), freeWaypoints.end(), pick));
  if (previous) freeWaypoints.push_back(previous);
  entry.path.push_back(pick->GetAlignedPosition(size));
  entry.waiting = false;
}

void HOMItemAnimMove::LeavePoint(MoveEntry& entry) {
  if (entry.matchOnArrival) {
    entry.matchOnArrival = false;
    // The effect plays once, where the entry reached the point.
    if (minigame) minigame->PlayItemEffect("_onmatch", entry.item, entry.position);
  }
  if (!entry.path.empty()) {
    entry.path.erase(entry.path.begin());
    if (!entry.path.empty()) {
      entry.waiting = false;
      return;
    }
  }
  // A sent entry with nothing left and finishOnArrival stops being drawn, and its item is made
  // invisible.
  if (!entry.wandering && entry.finishOnArrival) {
    entry.drawn = false;
    SetItemAnimRemoved(entry.item, true);
    entry.item->SetVisible(false);
  }
  if (entry.wandering) PickGoal(entry);
}

void HOMItemAnimMove::Drive(MoveEntry& entry, float seconds) {
  const Vec2 goal = entry.path.front();
  const float step = seconds * entry.speed;
  // The entry moves along its current heading, not straight at the goal; the heading is then
  // re-aimed at the goal and turns at its own speed in heading.Update, so paths curve.
  const Vec2 direction = math::AngleToVector(entry.heading.current);
  // A sent item without speed would never arrive and keep its minigame busy: it arrives now.
  const bool stalled = !entry.wandering && entry.speed <= 0.0f;
  // It arrives once the goal is nearer than one step: at speed 0.5 and a 0.02 s frame a step is
  // 0.01, so within 0.01 the entry snaps to the goal and waits.
  if (!stalled && (goal - entry.position).LengthSq() >= step * step) {
    entry.item->SetRotation(entry.heading.current);
    entry.position += direction * step;
    entry.item->SetPosition(entry.position, true);
    entry.heading.target = math::AngleBetween(entry.position, goal);
  } else {
    entry.waiting = true;
    entry.position = goal;
  }
  entry.heading.Update(seconds);
}

void HOMItemAnimMove::Update(float seconds) {
  busy = false;
  for (size_t i = 0; i < entries.size(); ++i) {
    MoveEntry& entry = *entries[i];
    entry.wait.Advance(seconds);
    if (entry.waiting && entry.wait.remaining < 0.0f) {
      LeavePoint(entry);
    }
    if (!entry.waiting && !entry.path.empty()) Drive(entry, seconds);
    // Only sent entries with points left keep the animation busy; wanderers never do.
    if (!entry.path.empty() && !entry.wandering) busy = true;
  }
}

void HOMItemAnimMove::DrawTop(const Vec2& offset, float scale) {
  for (MoveEntry* entry : entries) {
    if (!entry->drawn) continue;
    // The item is let back into drawing just for its own Draw at the entry's position, then
    // removed again so the room does not draw it as well.
    SetItemAnimRemoved(entry->item, false);
    entry->item->Draw(entry->position, offset, scale);
    SetItemAnimRemoved(entry->item, true);
  }
}

}  // namespace hom
