/*
 * Moves items between a point outside the screen and their place in the room. For the edge kinds,
 * RestoreItem (and ShowItem through it) and TakeItem each queue a Flight through AddFlight, which
 * staggers its start by how many flights are already queued. Update then waits out the delay,
 * carries the item along a straight line bent by Swerve while it spins once, records each step in
 * the item state store, and drops the flight when it lands. The central kind collects shown items,
 * lays them all out on its first Update about their common centre, then slides them in over 0.5 s,
 * pausing while the minigame UI animates.
 */
#include "hom/minigame/hom_item_anim_fly.h"

#include <algorithm>
#include <cmath>

#include "core/random_gen.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/minigame/hom_difficulty.h"
#include "hom/minigame/hom_item_anim_move.h"
#include "hom/minigame/hom_minigame.h"
#include "hom/minigame/hom_minigame_ui.h"
#include "hom/room/hom_item.h"

namespace hom {

bool HOMItemAnimFly::IsItemBusy(HOMItem* item, int32_t) {
  // True only for a non-null item with a queued or running flight, so ReleaseItem is what ends its
  // busy state early.
  return item && std::any_of(flights.begin(), flights.end(),
                             [item](const auto& f) { return f->item == item; });
}

Vec2 HOMItemAnimFly::OffScreenPoint(const Vec2& p, const Vec2& s, bool entering) const {
  // Coordinates are screen fractions: 1.0 is the right or bottom edge, and minus the size places
  // the item just past the top or left edge.
  int32_t side = direction;
  if (!entering) {
    // An item that came in from one side leaves through the opposite one.
    if (side == kTop) side = kBottom;
    else if (side == kBottom) side = kTop;
    else if (side == kLeft) side = kRight;
    else if (side == kRight) side = kLeft;
  }
  // Example: an item of size (0.1, 0.2) at (0.3, 0.6) entering from the top starts at (0.3, -0.2),
  // wholly above the screen; leaving under kTop it turns to kBottom and ends at (0.3, 1.0).
  switch (side) {
    case kTop:
      return Vec2(p.x, -s.y);
    case kBottom:
      return Vec2(p.x, 1.0f);
    case kLeft:
      return Vec2(-s.x, p.y);
    case kRight:
      return Vec2(1.0f, p.y);
    default:
      break;
  }
  // Reached for kSurround or any other value: a side is drawn at random, and the point lies at
  // random along it, between fully off the near end and the far edge.
  RandomGen& random = RandomGen::Instance();
  switch (MinigameRand() % 4) {
    case 0:
      return Vec2(random.RangeFloat(-s.x, 1.0f), -s.y);
    case 1:
      return Vec2(random.RangeFloat(-s.x, 1.0f), 1.0f);
    case 2:
      return Vec2(-s.x, random.RangeFloat(-s.y, 1.0f));
    default:
      return Vec2(1.0f, random.RangeFloat(-s.y, 1.0f));
  }
}

Vec2 HOMItemAnimFly::Swerve(float t) const {
  // sin(pi t) is 0 at both ends and peaks at t = 0.5, so the bend adds at most 0.1 at mid-flight
  // and the item still lands exactly on its target.
  const float s = std::sin(t * 3.14159265f) * kSwerve;
  // The bend runs across the line of travel: sideways for top and bottom, vertical for left and
  // right, with the sign flipped for the opposite side; kSurround flies straight.
  switch (direction) {
    case kTop:
      return Vec2(s, 0.0f);
    case kBottom:
      return Vec2(-s, 0.0f);
    case kLeft:
      return Vec2(0.0f, -s);
    case kRight:
      return Vec2(0.0f, s);
    default:
      return Vec2(0.0f, 0.0f);
  }
}

void HOMItemAnimFly::AddFlight(HOMItem* item, const Vec2& from, const Vec2& to) {
  auto flight = std::make_unique<Flight>();
  flight->item = item;
  flight->from = from;
  flight->to = to;
  flight->startRotation = item->GetRotation();
  // One direction of spin for a zero draw, the other for any other value.
  flight->spin = MinigameRand() == 0 ? 1 : -1;
  // Each new flight waits stagger times the flights now in the list; with two queued, the third
  // waits 0.2 s. The count is taken now, so once earlier flights have landed a new one starts
  // sooner.
  const float wait = stagger * static_cast<float>(flights.size());
  flight->delay = math::Counter(wait, wait);
  flight->flight = math::Counter(kFlightSeconds, kFlightSeconds);
  flights.push_back(std::move(flight));
}

bool HOMItemAnimFly::RestoreItem(HOMItem* item, int32_t) {
  if (!item) return false;
  const Vec2 to = item->GetPosition(true);
  // The item is placed off screen and kept out of the room's drawing through its delay; Update
  // brings it back on its first frame of flight.
  const Vec2 from = OffScreenPoint(to, item->GetSize(), true);
  AddFlight(item, from, to);
  item->SetPosition(from, true);
  SetItemAnimRemoved(item, true);
  return true;
}

bool HOMItemAnimFly::TakeItem(HOMItem* item, int32_t) {
  if (!item) return false;
  const Vec2 from = item->GetPosition(true);
  // Unlike RestoreItem, the item stays in the room's drawing while it waits, and it ends its
  // flight off screen rather than hidden.
  AddFlight(item, from, OffScreenPoint(from, item->GetSize(), false));
  item->SetPosition(from, true);
  return true;
}

void HOMItemAnimFly::ReleaseItem(HOMItem* item, int32_t) {
  // Drops the item's flights without moving it back or changing whether it is drawn.
  std::erase_if(flights, [item](const auto& f) { return f->item == item; });
}

void HOMItemAnimFly::Update(float seconds) {
  // Walks backwards so erasing a landed flight does not skip the next one.
  for (size_t i = flights.size(); i-- > 0;) {
    Flight& f = *flights[i];
    // The delay is tested before it is advanced, so the item stays pinned at its start through the
    // frame in which the delay runs out and begins to move on the next one.
    if (f.delay.remaining >= 0.0f) {
      f.delay.Advance(seconds);
      f.item->SetPosition(f.from, true);
      continue;
    }
    f.flight.Advance(seconds);
    if (f.flight.remaining >= 0.0f) {
      const float t = f.flight.GetProgress();
      f.item->SetPosition(f.from + (f.to - f.from) * t + Swerve(t), true);
      // spin times t times 360 gives one full turn, in either direction, over the flight.
      f.item->SetRotationField(f.startRotation + static_cast<float>(f.spin) * t * 360.0f);
      HOMItemStateStore::Current().Record(*f.item);
      SetItemAnimRemoved(f.item, false);
      continue;
    }
    // Landing snaps to the exact target and the start rotation, since the last moving frame's
    // progress can stop short of 1.
    f.item->SetPosition(f.to, true);
    f.item->SetRotationField(f.startRotation);
    HOMItemStateStore::Current().Record(*f.item);
    SetItemAnimRemoved(f.item, false);
    flights.erase(flights.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

HOMMinigameItemAnim* HOMItemAnimFlyCentral::Create(HOMMinigameBase* minigame) {
  return new HOMItemAnimFlyCentral(minigame);
}

bool HOMItemAnimFlyCentral::ShowItem(HOMItem* item, int32_t, int32_t) {
  if (!item) return false;
  // Kept out of the room's drawing until Update lays it out, so it is not seen at its final place
  // first.
  SetItemAnimRemoved(item, true);
  auto flight = std::make_unique<Flight>();
  flight->item = item;
  flights.push_back(std::move(flight));
  // Layout waits for Update so that every item shown before then shares one centre.
  pending = true;
  return true;
}

void HOMItemAnimFlyCentral::ReleaseItem(HOMItem* item, int32_t) {
  std::erase_if(flights, [item](const auto& f) { return f->item == item; });
}

void HOMItemAnimFlyCentral::LayOut(Flight& flight) {
  HOMItem* item = flight.item;
  // The item's current place becomes its destination, and the start lies one unit further out
  // along the line from the centre: an item whose centre is right of the centre starts at to + (1,
  // 0).
  flight.to = item->GetPosition(true);
  // Along the line from the centre of all items through the item's own centre, so that a lone
  // item stays in place.
  Vec2 direction = flight.to + item->GetSize() * 0.5f - centre;
  direction.Normalize();
  flight.from = flight.to + direction;
  flight.timer = math::Counter(0.5f, 0.5f);
  flight.laidOut = true;
  item->SetPosition(flight.from, true);
  SetItemAnimRemoved(item, false);
}

void HOMItemAnimFlyCentral::Update(float seconds) {
  // pending and laidOut are never cleared, so the first layout and its centre hold for the rest of
  // this animation's life.
  if (!pending) return;
  if (!laidOut) {
    laidOut = true;
    if (!flights.empty()) {
      Vec2 sum(0.0f, 0.0f);
      for (const auto& f : flights) sum += f->item->GetPosition(true) + f->item->GetSize() * 0.5f;
      // Example: item centres (0.2, 0.5) and (0.6, 0.5) give the centre (0.4, 0.5).
      centre = sum * (1.0f / static_cast<float>(flights.size()));
    }
    for (const auto& f : flights) LayOut(*f);
    // Returns so the flights begin on the next frame, with every item already at its start.
    return;
  }
  // Items shown after the first layout fly in on their own about the same centre.
  for (const auto& f : flights) {
    if (!f->laidOut) LayOut(*f);
  }
  HOMMinigameUIBase* ui = minigame ? minigame->GetUI() : nullptr;
  // While the minigame UI animates, the timers are not advanced and the items wait at their
  // starts.
  if (ui && ui->IsAnimating()) return;
  for (size_t i = flights.size(); i-- > 0;) {
    Flight& f = *flights[i];
    f.timer.Advance(seconds);
    if (f.timer.remaining < 0.0f) {
      f.item->SetPosition(f.to, true);
      flights.erase(flights.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    f.item->SetPosition(f.from + (f.to - f.from) * f.timer.GetProgress(), true);
  }
}

}  // namespace hom
