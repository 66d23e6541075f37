/*
 * Moves items along splines. ShowItem opens an entry at the item's position. On each Update,
 * Advance keeps the entry's way ahead filled with random waypoints and drops points behind it,
 * then moves the entry's distance gauge on by seconds times speed; the item is placed at the
 * distance travelled. MoveItem "sends" an entry: it replaces the way with fixed points and sets
 * `found`, so the way no longer grows and the entry ends, hiding its item, when the gauge runs
 * out. Start must run first so that ShowItem sees the record's speed.
 */
#include "hom/minigame/hom_item_anim_spline_move.h"

#include <algorithm>

#include "core/log.h"
#include "hom/room/hom_layout.h"
#include "hom/minigame/hom_difficulty.h"
#include "hom/minigame/hom_item_anim_move.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_room.h"

namespace hom {

HOMMinigameItemAnim* HOMItemAnimSplineMove::Create(HOMMinigameBase* minigame) {
  return new HOMItemAnimSplineMove(minigame);
}

HOMItemAnimSplineMove::~HOMItemAnimSplineMove() {
  for (SplineEntry* entry : entries) delete entry;
}

void HOMItemAnimSplineMove::Start() {
  // An empty parameter leaves `record` null, and the getters then fall back to defaults.
  if (!param.empty()) record = SplineAnimData::Instance().Find(param);
}

HOMItemAnimSplineMove::SplineEntry* HOMItemAnimSplineMove::FindEntry(const HOMItem* item) const {
  for (SplineEntry* entry : entries) {
    if (entry && entry->item == item) return entry;
  }
  return nullptr;
}

bool HOMItemAnimSplineMove::ShowItem(HOMItem* item, int32_t, int32_t) {
  HOMLayout* layout = ItemAnimLayout(minigame);
  // Each item gets at most one entry, and none without a layout.
  if (!item || !layout || FindEntry(item)) return false;
  auto* entry = new SplineEntry;
  entry->item = item;
  // The nearest waypoint is the way's first, while the spline starts at the item itself. The two
  // lists stay paired so that DropFirstPoint trims both.
  entry->waypoints.push_back(layout->FindNearestWaypoint(item->GetPosition(true), -1));
  entry->spline.AddControlPoint(item->GetPosition(true));
  entry->speed = Speed();
  entries.push_back(entry);
  return true;
}

bool HOMItemAnimSplineMove::HideItem(HOMItem* item, int32_t, int32_t) {
  if (!item) return false;
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (!*it || (*it)->item != item) continue;
    delete *it;
    entries.erase(it);
    return true;
  }
  return false;
}

bool HOMItemAnimSplineMove::ExtendPath(SplineEntry& entry) {
  HOMLayout* layout = ItemAnimLayout(minigame);
  std::vector<HOMWaypoint*> candidates;
  if (layout) layout->GetWaypoints(candidates, WaypointType());
  HOMWaypoint* last = entry.waypoints.empty() ? nullptr : entry.waypoints.back();
  const bool links = UseLinks();
  // Removes the waypoint just reached and, with links on, every waypoint not linked from it.
  for (size_t i = candidates.size(); i-- > 0;) {
    HOMWaypoint* c = candidates[i];
    if (c == last || (links && last && !layout->FindLink(last, c))) {
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  // Waypoints still ahead are avoided while there is a choice.
  for (size_t i = candidates.size(); i-- > 0 && candidates.size() > 1;) {
    if (std::find(entry.waypoints.begin(), entry.waypoints.end(), candidates[i]) !=
        entry.waypoints.end()) {
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  if (candidates.empty()) {
    if (links && last) {
      VLOG(MSG_BADDATA, "No path from" << last->UID << ". Add more links.");
    } else {
      VLOG(MSG_BADDATA, "Not enough waypoints for movement. Add more waypoints.");
    }
    return false;
  }
  // MinigameRand picks uniformly among what is left, so a single survivor is always taken.
  HOMWaypoint* pick = candidates[static_cast<size_t>(MinigameRand()) % candidates.size()];
  entry.waypoints.push_back(pick);
  // `travelled` is read before the spline grows, and `remaining` is then rebuilt from the new
  // length. For example, length 10 with 4 left is 6 travelled; a new length of 15 leaves 9 to go,
  // so the item does not jump.
  const float travelled = entry.Travelled();
  entry.spline.AddControlPoint(pick->GetAlignedPosition(entry.item->GetSize()));
  const float length = entry.spline.GetLength();
  // A zero-length spline leaves the gauge unchanged.
  if (length <= 0.0f) return true;
  entry.timer.duration = length;
  entry.timer.remaining = length - travelled;
  if (length < travelled || travelled < 0.0f) {
    PROGRAMMER_ASSERT();
    return false;
  }
  return true;
}

void HOMItemAnimSplineMove::DropFirstPoint(SplineEntry& entry) {
  entry.spline.RemoveControlPoint(0);
  if (!entry.waypoints.empty()) entry.waypoints.erase(entry.waypoints.begin());
  // `remaining` is kept while `duration` shrinks, so the distance travelled is now counted from
  // the new first point.
  entry.timer.duration = entry.spline.GetLength();
  if (entry.timer.remaining < 0.0f || entry.timer.remaining > entry.timer.duration) {
    PROGRAMMER_ASSERT();
  }
}

bool HOMItemAnimSplineMove::Advance(SplineEntry& entry, float distance) {
  // A sent entry does not grow its way and ends once its gauge is used up.
  if (entry.found && entry.timer.remaining < 0.0f) return false;
  if (!entry.found) {
    // A wandering entry gathers up to four control points, stopping early when no waypoint can be
    // added.
    while (entry.spline.GetControlPointCount() < 4) {
      if (!ExtendPath(entry)) break;
    }
  }
  // With a single point, e.g. no waypoints at all, there is nothing to move along and the entry
  // ends.
  if (entry.spline.GetControlPointCount() < 2) return false;
  if (!entry.found) {
    // Once the item has passed segment 1, the oldest point is dropped and a new one added. This
    // keeps the item near the start of a short spline. If no point can be added, the entry ends.
    while (entry.spline.FindSegment(entry.Travelled(), math::kSplineDistance) > 1) {
      DropFirstPoint(entry);
      if (!ExtendPath(entry)) return false;
    }
  }
  entry.timer.Advance(distance);
  return true;
}

void HOMItemAnimSplineMove::Update(float seconds) {
  for (size_t i = 0; i < entries.size();) {
    SplineEntry* entry = entries[i];
    if (!entry) {
      PROGRAMMER_ASSERT();
      ++i;
      continue;
    }
    HOMItem* item = entry->item;
    if (entry->found && entry->speed <= 0.0f) {
      // Without speed a sent item would glide for ever and keep its minigame busy: it arrives
      // at the end of its way at once.
      if (const auto* end = entry->spline.GetControlPoint(entry->spline.GetControlPointCount() - 1)) {
        item->SetPosition(end->position, true);
      }
      entry->timer.remaining = -1.0f;
    }
    if (!Advance(*entry, seconds * entry->speed)) {
      // Out of the list first: hiding the item tells its listeners, which may ask us again.
      entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
      // Only sent items are hidden at the end; a wandering entry that runs out of waypoints leaves
      // its item visible where it stopped.
      if (entry->found && item->IsVisible()) item->SetVisible(false);
      delete entry;
      continue;
    }
    const float travelled = entry->Travelled();
    Vec2 point;
    entry->spline.GetPointAt(point, travelled, math::kSplineDistance);
    item->SetPosition(point, true);
    if (Rotate()) {
      Vec2 ahead;
      // The direction looks one frame's distance ahead. When that is zero, the previous rotation
      // is kept.
      entry->spline.GetPointAt(ahead, travelled + seconds * entry->speed, math::kSplineDistance);
      const Vec2 direction = ahead - item->GetPosition(true);
      if (!direction.IsNear(Vec2(0.0f, 0.0f))) item->SetRotation(math::VectorToAngleDeg(direction));
    }
    ++i;
  }
}

void HOMItemAnimSplineMove::SendEntry(SplineEntry& entry, const std::vector<Vec2>& points) {
  entry.spline.Clear();
  for (const Vec2& p : points) entry.spline.AddControlPoint(p);
  const float length = entry.spline.GetLength();
  // A full gauge restarts the glide at the first of the new points.
  entry.timer = math::Counter(length, length);
  if (!entry.item->IsVisible()) entry.item->SetVisible(true);
  entry.speed = FoundSpeed();
  entry.found = true;
}

bool HOMItemAnimSplineMove::MoveItem(HOMItem* item, float x, float y, HOMItem* partner,
                                     HOMWaypoint* waypoint) {
  // An item with no entry is left alone and the call returns false. With a partner, x and y are
  // unused: the item glides to the midpoint between the two, and then on to the waypoint if one is
  // given, while the partner glides only to the midpoint.
  bool handled = false;
  for (SplineEntry* entry : entries) {
    if (!entry || !item) continue;
    const Vec2 at = item->GetPosition(true);
    if (entry->item == item) {
      std::vector<Vec2> points{at};
      if (partner) {
        points.push_back((partner->GetPosition(true) + at) * 0.5f);
        if (waypoint) points.push_back(waypoint->GetAlignedPosition(item->GetSize()));
      } else {
        points.push_back(Vec2(x, y));
      }
      SendEntry(*entry, points);
      handled = true;
    } else if (partner && entry->item == partner) {
      const Vec2 from = partner->GetPosition(true);
      SendEntry(*entry, {from, (from + at) * 0.5f});
      handled = true;
    }
  }
  return handled;
}

void HOMItemAnimSplineMove::DrawOverlay(const Vec2&, float) {
  // The ways are a developer's drawing: shown while an editor is open over the room, never
  // over a player's search.
  if (!minigame || !minigame->room || !minigame->room->IsEditing()) return;
  for (SplineEntry* entry : entries) {
    if (entry) entry->spline.DebugDrawWhite();
  }
}

}  // namespace hom
