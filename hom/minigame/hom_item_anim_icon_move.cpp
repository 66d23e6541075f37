/*
 * Stands in for moved items: each item leaves the room's drawing while a sprite of its small icon,
 * centred on the item, slides at a fixed speed to the destination. MoveItem builds owned
 * IconFlight objects, Update advances them, starts any chained flight and deletes those marked for
 * it, and DrawTop renders every active one.
 */
#include "hom/minigame/hom_item_anim_icon_move.h"

#include "core/log.h"
#include "hom/room/hom_layout.h"
#include "hom/core/hom_sys_opt.h"
#include "hom/minigame/hom_item_anim_move.h"
#include "hom/room/hom_item.h"

namespace hom {

namespace {

// The text the item's image is named from.
std::string IconMoveBaseName(const HOMItem& item) {
  // Non-empty custom data wins over the image path; the path's bare flag is not used.
  if (!item.GetCustomData().empty()) return item.GetCustomData();
  std::string path;
  bool bare = false;
  item.GetImagePath(path, bare);
  return path;
}

}  // namespace

HOMMinigameItemAnim* HOMItemAnimIconMove::Create(HOMMinigameBase* minigame) {
  return new HOMItemAnimIconMove(minigame);
}

HOMItemAnimIconMove::~HOMItemAnimIconMove() {
  for (IconFlight* flight : flights) delete flight;
}

HOMItemAnimIconMove::IconFlight* HOMItemAnimIconMove::MakeFlight(HOMItem* item, const Vec2& from,
                                                                  const Vec2& to) {
  auto* flight = new IconFlight;
  // Time grows with distance: a flight of 0.35 takes 0.35 × 1.4285715 = 0.5 s.
  const float time = (to - from).Length() * kSecondsPerDistance;
  flight->timer = math::Counter(time, time);
  HOMSysOpt* options = HOMSysOpt::Instance();
  const std::string base = IconMoveBaseName(*item);
  // Without the options object the name is built as icon_<base>_sm.
  const std::string name = options ? options->GetSmallIconName(base) : "icon_" + base + "_sm";
  flight->icon.SetImage(name, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  Vec2 iconSize = flight->icon.size;
  // Reads the icon's own size at scale 1 back into the sprite, which the centring below needs.
  flight->icon.GetSize(iconSize, 1.0f);
  flight->icon.size = iconSize;
  // Shifts both ends by half the item's size less half the icon's, so the icon flies centred over
  // where the item sits.
  const Vec2 shift = item->GetSize() * 0.5f - iconSize * 0.5f;
  flight->start = from + shift;
  flight->target = to + shift;
  flight->icon.position = flight->start;
  return flight;
}

bool HOMItemAnimIconMove::MoveItem(HOMItem* item, float x, float y, HOMItem* partner,
                                   HOMWaypoint* waypoint) {
  const Vec2 point(x, y);
  // When the animation is not active the move is applied at once, with no flight; a partner goes
  // to the waypoint if one is given, else to the same point.
  if (!active) {
    if (item) item->SetPosition(point, true);
    if (partner) {
      partner->SetPosition(waypoint ? waypoint->GetAlignedPosition(partner->GetSize()) : point,
                           true);
    }
    return true;
  }
  if (!item) return false;
  const Vec2 from = item->GetPosition(true);
  // With a partner, both icons fly to the midpoint; the partner's flight is deleted when it ends,
  // and the item's either ends there too or hands over to a third flight on to the waypoint.
  if (partner) {
    const Vec2 mid = (from + point) * 0.5f;
    IconFlight* a = MakeFlight(item, from, mid);
    IconFlight* b = MakeFlight(partner, point, mid);
    flights.push_back(a);
    flights.push_back(b);
    SetItemAnimRemoved(partner, true);
    if (waypoint) {
      IconFlight* c = MakeFlight(item, mid, waypoint->GetAlignedPosition(item->GetSize()));
      // The onward flight waits inactive until the first one finishes, and is kept afterwards so
      // its icon stays at the waypoint.
      c->active = false;
      c->deleteOnFinish = false;
      a->next = c;
      flights.push_back(c);
    }
  } else {
    IconFlight* flight =
        MakeFlight(item, from, waypoint ? waypoint->GetAlignedPosition(item->GetSize()) : point);
    flight->deleteOnFinish = false;
    flights.push_back(flight);
  }
  SetItemAnimRemoved(item, true);
  // Set now so that IsBusy answers true before the first Update.
  busy = true;
  return true;
}

void HOMItemAnimIconMove::Update(float seconds) {
  // Rebuilt each frame from the flights still running or just handing over.
  busy = false;
  // Backwards, so an erase does not skip an element; a chained flight sits after its predecessor,
  // so it was already passed this frame and starts moving on the next.
  for (size_t i = flights.size(); i-- > 0;) {
    IconFlight* flight = flights[i];
    if (!flight) {
      PROGRAMMER_ASSERT();
      continue;
    }
    // Chained flights wait here until their predecessor activates them.
    if (!flight->active) continue;
    flight->timer.Advance(seconds);
    if (flight->timer.remaining < 0.0f) {
      if (flight->next) {
        busy = true;
        flight->next->active = true;
      } else {
        flight->icon.position = flight->target;
      }
      // Flights not marked for deletion stay active and keep their icon at the target.
      if (flight->deleteOnFinish) {
        flights.erase(flights.begin() + static_cast<std::ptrdiff_t>(i));
        delete flight;
      }
      continue;
    }
    busy = true;
    const float t = flight->timer.GetProgress();
    flight->icon.position = flight->start + (flight->target - flight->start) * t;
  }
}

void HOMItemAnimIconMove::DrawTop(const Vec2&, float) {
  // Backwards order draws earlier flights last, over later ones; offset and scale are not applied.
  for (size_t i = flights.size(); i-- > 0;) {
    IconFlight* flight = flights[i];
    if (!flight) {
      PROGRAMMER_ASSERT();
      continue;
    }
    if (flight->active) flight->icon.Render();
  }
}

}  // namespace hom
