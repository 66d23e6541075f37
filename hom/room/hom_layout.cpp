/*
 * Holds a room's layout: waypoints, links between pairs of them, paths through ordered waypoints
 * smoothed by a spline, rectangular typed volumes, and "layered" items placed at waypoints. Load
 * reads these from the Lua globals Waypoints, Links, Paths and Volumes, resolving links and paths
 * by waypoint UID; Save writes the same tables back and reloads the cached state. Waypoints sit in
 * a list that queues additions and removals while a pass is open, so drawing can iterate it while
 * changes arrive. The layout listens for its room being released and then drops its room pointer
 * and layered entries. An editable layout frees its room to the pool on destruction.
 */
#include "hom/room/hom_layout.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "graphics/debug_draw.h"
#include "hom/core/hom_cursor_manager.h"
#include "hom/core/hom_item_state_store.h"
#include "hom/room/hom_item.h"
#include "hom/room/hom_item_type_factory.h"
#include "hom/room/hom_layout_editor.h"
#include "hom/room/hom_room.h"
#include "hom/room/hom_room_pool.h"
#include "platform/luaplus/luaplus.h"
#include "script/script_runtime.h"
#include "script/state_cache.h"
#include "script/write_lua.h"
#include "ui/font_manager.h"
#include "ui/ui_sprite.h"

namespace hom {

namespace {

// N pixels as screen fractions: N screen-pixel widths.
float LayoutPixels(float n) {
  // Scaled by ScreenMetrics.invWidth only, so these pick and hover radii follow the screen width.
  return n * ScreenMetrics.invWidth;
}

float LayoutLengthSq(const Vec2& v) {
  return v.x * v.x + v.y * v.y;
}

// Layered items are placed by their layout, not kept in the item-state store.
void ForgetStoredState(HOMItem* item) {
  // With both flags off the store neither records nor restores the item's changes, since its
  // waypoint decides where it goes.
  item->SetRecordChanges(false);
  item->SetRestoreChanges(false);
}

// Set-aside items are the room's too.
void RemoveFromRoom(HOMRoom* room, HOMItem* item, bool destroy) {
  // Tries the main item list first and falls back to SetAside only when that list did not hold the
  // item.
  if (room->Items.Remove(item, destroy)) return;
  room->SetAside.Remove(item, destroy);
}

template <typename T>
void LayoutDeleteAll(std::vector<T*>& list) {
  // Swapping first leaves the member list empty before any delete runs, so nothing reachable
  // through it points at a deleted object.
  std::vector<T*> old;
  old.swap(list);
  for (T* p : old) delete p;
}

}  // namespace

// Waypoints, links, paths, volumes.

bool HOMWaypoint::HitTest(const Vec2& point) const {
  // A hit lies within 15 pixels of Pos; comparing squared lengths avoids a square root.
  float r = LayoutPixels(15.0f);
  return LayoutLengthSq(point - Pos) < r * r;
}

Vec2 HOMWaypoint::GetAlignedPosition(const Vec2& size) const {
  return HOMLayout::AlignPoint(Alignment, Pos, size);
}

bool HOMPath::Holds(const HOMWaypoint* waypoint) const {
  return std::find(points.begin(), points.end(), waypoint) != points.end();
}

bool HOMPath::AddPoint(HOMWaypoint* waypoint) {
  // Null and duplicates are rejected, so a path never visits the same waypoint twice.
  if (!waypoint || Holds(waypoint)) return false;
  points.push_back(waypoint);
  return true;
}

bool HOMVolume::Contains(const Vec2& p) const {
  // Bounds are inclusive; AddVolume orders the corners so From is never above To on either axis.
  return From.x <= p.x && p.x <= To.x && From.y <= p.y && p.y <= To.y;
}

bool HOMVolume::ContainsRect(const Vec2& min, const Vec2& max, bool whole) const {
  // With whole false an overlap is enough; with whole true all four corners must be inside, which
  // for two axis-aligned boxes means full containment.
  if (!whole) return math::RectsOverlap(min, max, From, To);
  return Contains(min) && Contains(max) && Contains(Vec2(max.x, min.y)) &&
         Contains(Vec2(min.x, max.y));
}

HOMWaypointList::~HOMWaypointList() {
  // Zeroing the pass depth makes Clear delete at once instead of queuing.
  inPass_ = 0;
  Clear();
}

void HOMWaypointList::Add(HOMWaypoint* waypoint) {
  // During a pass new waypoints wait in additions_, so the vector being iterated does not grow.
  if (InPass()) {
    additions_.push_back(waypoint);
  } else {
    items_.push_back(waypoint);
  }
}

bool HOMWaypointList::Remove(HOMWaypoint* waypoint, bool destroy) {
  bool listed = std::find(items_.begin(), items_.end(), waypoint) != items_.end();
  // During a pass the removal is only queued; the waypoint counts as listed if it is in items_ or
  // in the pending additions.
  if (InPass()) {
    auto added = std::find(additions_.begin(), additions_.end(), waypoint);
    if (added != additions_.end()) listed = true;
    if (listed) removals_.push_back({waypoint, destroy});
    return listed;
  }
  if (!listed) return false;
  items_.erase(std::find(items_.begin(), items_.end(), waypoint));
  if (destroy) delete waypoint;
  return true;
}

void HOMWaypointList::Clear() {
  if (InPass()) {
    // Queues every listed and pending waypoint for deletion; the deletes happen in EndPass.
    for (HOMWaypoint* w : items_) removals_.push_back({w, true});
    for (HOMWaypoint* w : additions_) removals_.push_back({w, true});
    return;
  }
  LayoutDeleteAll(additions_);
  LayoutDeleteAll(items_);
  removals_.clear();
}

void HOMWaypointList::EndPass() {
  // Passes nest: after two BeginPass calls the first EndPass only drops the depth to 1 and the
  // second applies the changes. Additions are moved in before removals run, so a waypoint added
  // and removed in the same pass ends up removed.
  if (inPass_ > 0 && --inPass_ > 0) return;
  std::vector<HOMWaypoint*> added;
  added.swap(additions_);
  for (HOMWaypoint* w : added) items_.push_back(w);
  std::vector<Removal> removed;
  removed.swap(removals_);
  for (const Removal& r : removed) {
    auto it = std::find(items_.begin(), items_.end(), r.waypoint);
    if (it == items_.end()) continue;  // already gone: never delete twice
    items_.erase(it);
    if (r.destroy) delete r.waypoint;
  }
}

// Layout.

HOMLayout::HOMLayout(HOMRoom* owner, bool isEditable) : room(owner), editable(isEditable) {
  // Passes this layout as the user pointer for the static callback; the destructor must unregister
  // before the layout goes away.
  RoomReleasedEvent().Register(this, &HOMLayout::OnRoomFreed, this);
}

HOMLayout::~HOMLayout() {
  RoomReleasedEvent().Unregister(this);
  // The editor closes before the room is freed and the lists are deleted, since its teardown may
  // still use them.
  CloseEditor();
  if (editable && room) {
    // Only an editable layout returns its room to the pool; a non-editable one leaves the room
    // alone.
    HOMRoomPool::Instance().Free(room);
  }
  // Only the entries go: the items belong to the room.
  layered.clear();
  DeleteAll();
}

void HOMLayout::DeleteAll() {
  LayoutDeleteAll(links);
  LayoutDeleteAll(paths);
  LayoutDeleteAll(volumes);
  waypoints.Clear();
}

bool HOMLayout::Reset() {
  // With a room the layered items are taken out of it and destroyed.
  if (room && !layered.empty()) {
    ClearLayeredItems();
  } else {
    // Without a room nothing owns the items here; only the entries go.
    layered.clear();
  }
  waypoints.Clear();
  LayoutDeleteAll(links);
  LayoutDeleteAll(paths);
  LayoutDeleteAll(volumes);
  return true;
}

uint32_t HOMLayout::TypeColor(int32_t type) {
  static constexpr uint32_t kColours[] = {0xFF00FF00, 0xFFFF0000, 0xFF0000FF,
                                          0xFFFFFF00, 0xFF00FFFF, 0xFFFF00FF,
                                          0xFF80FF00, 0xFF0080FF, 0xFF8000FF};
  // Types 0 to 8 index the table; any other type gets the fallback colour.
  if (type < 0 || type > 8) return 0xFFFFFFFF;
  return kColours[type];
}

Vec2 HOMLayout::AlignPoint(int32_t alignment, const Vec2& point, const Vec2& size) {
  // Returns the top-left corner of a box of the given size. Bottom-centre puts the point at the
  // middle of the bottom edge; any other value centres the box. Example: point (0.5,0.8) and size
  // (0.2,0.1) give (0.4,0.7) bottom-centred and (0.4,0.75) centred.
  if (alignment == HOMWaypoint::kAlignBottomCenter) {
    return Vec2(point.x - size.x * 0.5f, point.y - size.y);
  }
  return Vec2(point.x - size.x * 0.5f, point.y - size.y * 0.5f);
}

const char* HOMLayout::AlignmentName(int32_t alignment) {
  return alignment == HOMWaypoint::kAlignBottomCenter ? "bottomcenter" : "middle";
}

// Files.

bool HOMLayout::Load(const std::string& fileName) {
  // Reset and the renaming happen before the state is fetched, so a missing file still leaves the
  // layout empty under the new name.
  Reset();
  name = fileName;
  uidCounter = 0;
  script::StateCache& cache = script::StateCache::Instance();
  LuaPlus::LuaState* state = cache.Get(fileName);
  if (!state) return false;
  ReadFromState(state, fileName);
  // The cached state is released only after every table has been read from it.
  cache.Release(state);
  return true;
}

void HOMLayout::ReadFromState(LuaPlus::LuaState* state, const std::string& fileName) {
  LuaPlus::LuaObject list = script::GetGlobal(state, "Waypoints");
  if (list.IsTable()) {
    int32_t count = list.GetLength();
    for (int32_t i = 1; i <= count; ++i) {
      LuaPlus::LuaObject record = list.RawGetByIndex(i);
      if (!record.IsTable()) continue;
      auto* w = new HOMWaypoint();
      w->UID = script::ReadInt(record, "UID", 0);
      // A missing or zero UID falls back to the record's 1-based index, so the third record gets
      // 3.
      if (w->UID == 0) w->UID = i;
      w->Pos = script::ReadVec2(record, "Pos", Vec2(0.0f, 0.0f));
      w->Type = script::ReadInt(record, "Type", 0);
      w->Rot = script::ReadFloat(record, "Rot", 0.0f);
      w->Layer = script::ReadInt(record, "Layer", -1);
      // A stored layer of 0 is read as -1, the same as a missing one.
      if (w->Layer == 0) w->Layer = -1;
      w->Alignment = script::ReadInt(record, "Alignment", 0);
      // uidCounter ends at the highest UID read, so AddWaypoint numbers continue above it.
      uidCounter = std::max(uidCounter, static_cast<uint32_t>(w->UID));
      waypoints.Add(w);
    }
  }

  // Links are read after waypoints because they are resolved by UID; a pair that does not resolve
  // is logged and skipped.
  list = script::GetGlobal(state, "Links");
  if (list.IsTable()) {
    int32_t count = list.GetLength();
    for (int32_t i = 1; i <= count; ++i) {
      LuaPlus::LuaObject record = list.RawGetByIndex(i);
      if (!record.IsTable()) continue;
      int32_t from = script::ReadInt(record, "LinkFrom", 0);
      int32_t to = script::ReadInt(record, "LinkTo", 0);
      if (from == 0 || to == 0) continue;
      if (!LinkWaypoints(from, to)) {
        VLOG(MSG_WARNING, "Could not load links " << from << ", " << to << " from layout "
                                                  << fileName << " !!!");
      }
    }
  }

  list = script::GetGlobal(state, "Paths");
  if (list.IsTable()) {
    int32_t count = list.GetLength();
    for (int32_t i = 1; i <= count; ++i) {
      LuaPlus::LuaObject record = list.RawGetByIndex(i);
      if (!record.IsTable()) continue;
      HOMPath* path = nullptr;
      // Each path record is a plain array of UIDs. Non-numbers, zeros and unknown UIDs are
      // skipped, and the first valid entry creates the path.
      int32_t entries = record.GetLength();
      for (int32_t j = 1; j <= entries; ++j) {
        LuaPlus::LuaObject entry = record.RawGetByIndex(j);
        if (!entry.IsNumber()) continue;
        int32_t uid = script::ObjectToInt(entry, 0);
        if (uid == 0) continue;
        HOMWaypoint* w = FindWaypointByUid(uid);
        if (!w) continue;
        if (!path) {
          path = CreatePath(w);
        } else {
          path->AddPoint(w);
        }
      }
      // A path left with fewer than two points is deleted straight away.
      if (path && path->points.size() < 2) RemovePath(path, true);
    }
    // Splines are built once, after all paths are read.
    if (!paths.empty()) RebuildPaths(nullptr);
  }

  list = script::GetGlobal(state, "Volumes");
  if (list.IsTable()) {
    int32_t count = list.GetLength();
    for (int32_t i = 1; i <= count; ++i) {
      LuaPlus::LuaObject record = list.RawGetByIndex(i);
      if (!record.IsTable()) continue;
      Vec2 from = script::ReadVec2(record, "From", Vec2(0.0f, 0.0f));
      Vec2 to = script::ReadVec2(record, "To", Vec2(0.0f, 0.0f));
      int32_t type = script::ReadInt(record, "Type", 0);
      // A volume whose corners coincide is dropped; AddVolume sorts out corner order.
      if (LayoutLengthSq(from - to) > 0.0f) AddVolume(from, to, type);
    }
  }
}

bool HOMLayout::Save(const std::string& fileName) {
  WriteLua out;
  // This returns before name is set, so a failed open keeps the old name.
  if (!out.Open(fileName)) {
    VLOG(MSG_ERROR, "Unable to save layout file " << fileName << "!");
    return false;
  }
  name = fileName;
  out.BeginTable("Waypoints");
  for (const HOMWaypoint* w : waypoints.Items()) {
    out.BeginTable("");
    out.WriteInt("UID", w->UID);
    out.WriteVec2("Pos", w->Pos);
    out.WriteInt("Type", w->Type);
    out.WriteFloat("Rot", w->Rot);
    out.WriteInt("Layer", w->Layer);
    out.WriteInt("Alignment", w->Alignment);
    out.EndTable(true);
  }
  out.EndTable(false);
  out.BeginTable("Links");
  for (const HOMLink* l : links) {
    out.BeginTable("");
    out.WriteInt("LinkFrom", l->from->UID);
    out.WriteInt("LinkTo", l->to->UID);
    out.EndTable(true);
  }
  out.EndTable(false);
  out.BeginTable("Paths");
  for (const HOMPath* p : paths) {
    // Paths under two points are not written, matching what Load keeps.
    if (p->points.size() < 2) continue;
    out.BeginTable("");
    for (const HOMWaypoint* w : p->points) {
      // Path entries are bare UIDs, one per line at the current indent: the numeric array Load
      // reads.
      out.Printf("%s%i,\n", out.GetIndent().c_str(), w->UID);
    }
    out.EndTable(true);
  }
  out.EndTable(false);
  out.BeginTable("Volumes");
  for (const HOMVolume* v : volumes) {
    out.BeginTable("");
    out.WriteVec2("From", v->From);
    out.WriteVec2("To", v->To);
    out.WriteInt("Type", v->Type);
    out.EndTable(true);
  }
  out.EndTable(false);
  if (!out.Close()) {
    VLOG(MSG_ERROR, "Unable to save layout file " << fileName << "!");
    return false;
  }
  // Refreshing the cache lets a later Load of this file see what was just written.
  script::StateCache::Instance().Reload(fileName);
  return true;
}

// Waypoints.

HOMWaypoint* HOMLayout::AddWaypoint(const Vec2& pos, int32_t type, float rot, int32_t layer) {
  auto* w = new HOMWaypoint();
  // UIDs continue from uidCounter, the highest one read or handed out.
  w->UID = static_cast<int32_t>(++uidCounter);
  w->Type = type;
  w->Pos = pos;
  w->Rot = rot;
  w->Layer = layer;
  waypoints.Add(w);
  return w;
}

bool HOMLayout::RemoveWaypoint(HOMWaypoint* waypoint, bool withReferences) {
  if (!waypoint) return false;
  // With references, the layered item, links and path entries go too, paths left under two points
  // are deleted, and the waypoint itself is freed. Without references only the list entry is
  // removed.
  if (withReferences) {
    RemoveLayeredItem(waypoint, true);
    RemoveLinksOf(waypoint);
    RemoveWaypointFromPaths(waypoint, nullptr, true);
    RebuildPaths(nullptr);
  }
  return waypoints.Remove(waypoint, withReferences);
}

bool HOMLayout::RemoveWaypointAt(const Vec2& point, int32_t type, bool withReferences) {
  HOMWaypoint* w = PickWaypoint(point, type);
  return w ? RemoveWaypoint(w, withReferences) : false;
}

HOMWaypoint* HOMLayout::PickWaypoint(const Vec2& point, int32_t type) const {
  const std::vector<HOMWaypoint*>& items = waypoints.Items();
  // Searched newest first, so the waypoint drawn last, on top, wins; a type below 0 matches any
  // type.
  for (size_t n = items.size(); n-- > 0;) {
    HOMWaypoint* w = items[n];
    if (type >= 0 && w->Type != type) continue;
    if (w->HitTest(point)) return w;
  }
  return nullptr;
}

HOMWaypoint* HOMLayout::FindNearestWaypoint(const Vec2& point, int32_t type) const {
  HOMWaypoint* best = nullptr;
  // Starts far above any screen distance; with no match the result is null.
  float bestDistance = 1e11f;
  for (HOMWaypoint* w : waypoints.Items()) {
    if (type >= 0 && w->Type != type) continue;
    float d = std::sqrt(LayoutLengthSq(point - w->Pos));
    if (d < bestDistance) {
      bestDistance = d;
      best = w;
    }
  }
  return best;
}

HOMWaypoint* HOMLayout::FindWaypointByUid(int32_t uid) const {
  for (HOMWaypoint* w : waypoints.Items()) {
    if (w->UID == uid) return w;
  }
  return nullptr;
}

int32_t HOMLayout::GetWaypoints(std::vector<HOMWaypoint*>& out, int32_t type,
                                const std::function<bool(const Vec2&)>& filter) const {
  int32_t n = 0;
  for (HOMWaypoint* w : waypoints.Items()) {
    if (type >= 0 && w->Type != type) continue;
    if (filter && !filter(w->Pos)) continue;
    out.push_back(w);
    ++n;
  }
  return n;
}

void HOMLayout::RenumberWaypoints() {
  // Renumbers 1..n in list order. Links and paths hold pointers and stay valid, and the next Save
  // writes the new numbers.
  uint32_t uid = 0;
  for (HOMWaypoint* w : waypoints.Items()) w->UID = static_cast<int32_t>(++uid);
  uidCounter = uid;
}

// Links.

HOMLink* HOMLayout::AddLink(HOMWaypoint* from, HOMWaypoint* to) {
  auto* link = new HOMLink{from, to};
  links.push_back(link);
  return link;
}

bool HOMLayout::LinkWaypoints(int32_t uidFrom, int32_t uidTo) {
  // A waypoint never links to itself, even when two waypoints share the UID.
  if (uidFrom == uidTo) return false;
  HOMWaypoint* a = nullptr;
  HOMWaypoint* b = nullptr;
  // One loop finds both ends; the else keeps a single waypoint from filling both.
  for (HOMWaypoint* w : waypoints.Items()) {
    if (!a && w->UID == uidFrom) {
      a = w;
    } else if (!b && w->UID == uidTo) {
      b = w;
    }
  }
  if (!a || !b) return false;
  AddLink(a, b);
  return true;
}

HOMLink* HOMLayout::FindLink(const HOMWaypoint* a, const HOMWaypoint* b) const {
  for (HOMLink* l : links) {
    // Direction is ignored: a→b and b→a both match.
    if ((l->from == a && l->to == b) || (l->from == b && l->to == a)) return l;
  }
  return nullptr;
}

HOMLink* HOMLayout::FindLinkAt(const Vec2& point) const {
  HOMLink* best = nullptr;
  // Only links closer than 6 pixels qualify, and the closest one wins.
  float bestDistance = LayoutPixels(6.0f);
  for (HOMLink* l : links) {
    float d = math::DistanceToSegment(l->from->Pos, l->to->Pos, point);
    if (d < bestDistance) {
      bestDistance = d;
      best = l;
    }
  }
  return best;
}

int32_t HOMLayout::GetLinks(const HOMWaypoint* waypoint, std::vector<HOMLink*>& out) const {
  int32_t n = 0;
  for (HOMLink* l : links) {
    // A null waypoint collects every link.
    if (waypoint && l->from != waypoint && l->to != waypoint) continue;
    out.push_back(l);
    ++n;
  }
  return n;
}

void HOMLayout::RemoveLink(HOMLink* link, bool destroy) {
  auto it = std::find(links.begin(), links.end(), link);
  if (it == links.end()) return;
  links.erase(it);
  if (destroy) delete link;
}

void HOMLayout::RemoveLinksOf(const HOMWaypoint* waypoint) {
  // Walks backwards so that erasing does not skip the following element.
  for (size_t n = links.size(); n-- > 0;) {
    HOMLink* l = links[n];
    if (l->from != waypoint && l->to != waypoint) continue;
    links.erase(links.begin() + static_cast<std::ptrdiff_t>(n));
    delete l;
  }
}

void HOMLayout::ClearLinks() {
  LayoutDeleteAll(links);
}

// Paths.

HOMPath* HOMLayout::CreatePath(HOMWaypoint* first) {
  auto* path = new HOMPath();
  path->points.push_back(first);
  paths.push_back(path);
  return path;
}

void HOMLayout::AddPath(HOMPath* path) {
  if (path) paths.push_back(path);
}

void HOMLayout::BuildPathSpline(HOMPath* path) {
  if (!path) return;
  if (path->points.size() < 2) {
    path->spline.reset();
    return;
  }
  // The spline is made on first need and refilled from the waypoints' current positions on every
  // call, so moved waypoints are picked up.
  if (!path->spline) path->spline = std::make_unique<math::SplineCache2D>(0.001f);
  path->spline->Clear();
  path->spline->ClearCache();
  for (const HOMWaypoint* w : path->points) path->spline->AddControlPoint(w->Pos);
}

void HOMLayout::RebuildPaths(const HOMWaypoint* waypoint) {
  // Iterates a copy of the path list rather than the member itself.
  std::vector<HOMPath*> copy = paths;
  for (HOMPath* p : copy) {
    // A null waypoint rebuilds every path; otherwise only the paths holding it.
    if (!waypoint || p->Holds(waypoint)) BuildPathSpline(p);
  }
}

int32_t HOMLayout::GetPaths(const HOMWaypoint* waypoint, std::vector<HOMPath*>& out) const {
  int32_t n = 0;
  for (HOMPath* p : paths) {
    if (waypoint && !p->Holds(waypoint)) continue;
    out.push_back(p);
    ++n;
  }
  return n;
}

HOMPath* HOMLayout::FindPathAt(const Vec2& point, float radius) const {
  // A radius of zero or less defaults to 6 pixels.
  if (radius <= 0.0f) radius = LayoutPixels(6.0f);
  HOMPath* best = nullptr;
  float bestDistance = 0.0f;
  for (HOMPath* p : paths) {
    if (!p->spline) continue;
    // Compared by how far the curve passes from the point, not by where along it.
    Vec2 onCurve;
    if (!p->spline->ProjectPoint(point, &onCurve, radius)) continue;
    float d = LayoutLengthSq(onCurve - point);
    if (!best || d < bestDistance) {
      best = p;
      bestDistance = d;
    }
  }
  return best;
}

void HOMLayout::RemovePath(HOMPath* path, bool destroy) {
  auto it = std::find(paths.begin(), paths.end(), path);
  if (it == paths.end()) return;
  paths.erase(it);
  if (destroy) delete path;
}

void HOMLayout::RemoveWaypointFromPaths(HOMWaypoint* waypoint, HOMPath* path, bool deleteShort) {
  std::vector<HOMPath*> targets;
  if (path) {
    targets.push_back(path);
  } else {
    // Without a given path, every path holding the waypoint is collected first, because RemovePath
    // below edits paths.
    GetPaths(waypoint, targets);
  }
  for (HOMPath* p : targets) {
    auto it = std::find(p->points.begin(), p->points.end(), waypoint);
    if (it == p->points.end()) continue;
    p->points.erase(it);
    // Splines are not rebuilt here; RemoveWaypoint calls RebuildPaths afterwards.
    if (deleteShort && p->points.size() < 2) RemovePath(p, true);
  }
}

void HOMLayout::ClearPaths() {
  LayoutDeleteAll(paths);
}

// Volumes.

HOMVolume* HOMLayout::AddVolume(const Vec2& a, const Vec2& b, int32_t type) {
  auto* v = new HOMVolume();
  // Corners are normalised, so (0.6,0.2) and (0.3,0.5) give From (0.3,0.2) and To (0.6,0.5).
  v->From = Vec2(std::min(a.x, b.x), std::min(a.y, b.y));
  v->To = Vec2(std::max(a.x, b.x), std::max(a.y, b.y));
  v->Type = type;
  volumes.push_back(v);
  return v;
}

bool HOMLayout::IsInVolume(const Vec2& point, int32_t type) const {
  for (const HOMVolume* v : volumes) {
    if ((type < 0 || v->Type == type) && v->Contains(point)) return true;
  }
  return false;
}

bool HOMLayout::IsRectInVolume(const Vec2& min, const Vec2& max, int32_t type) const {
  for (const HOMVolume* v : volumes) {
    if ((type < 0 || v->Type == type) && v->ContainsRect(min, max, true)) return true;
  }
  return false;
}

int32_t HOMLayout::GetVolumesAt(const Vec2& point, std::vector<HOMVolume*>& out,
                                int32_t type) const {
  int32_t n = 0;
  for (HOMVolume* v : volumes) {
    if ((type < 0 || v->Type == type) && v->Contains(point)) {
      out.push_back(v);
      ++n;
    }
  }
  return n;
}

int32_t HOMLayout::GetVolumes(std::vector<HOMVolume*>& out, int32_t type) const {
  int32_t n = 0;
  for (HOMVolume* v : volumes) {
    if (type < 0 || v->Type == type) {
      out.push_back(v);
      ++n;
    }
  }
  return n;
}

bool HOMLayout::ConstrainToVolume(HOMItem* item, int32_t type, bool testOnly, Vec2* outOffset) {
  if (volumes.empty() || !item) return false;
  Vec2 min = item->GetPosition(true);
  Vec2 max = min + item->GetSize();
  // Already wholly inside a matching volume: no move is needed, so it returns false.
  if (IsRectInVolume(min, max, type)) return false;
  // testOnly without an out offset just reports that the item lies outside.
  if (testOnly && !outOffset) return true;
  bool any = false;
  Vec2 best(0.0f, 0.0f);
  for (const HOMVolume* v : volumes) {
    if (type >= 0 && v->Type != type) continue;
    Vec2 c = min;
    // For each volume the box is shifted so its low edge meets From, or else its high edge meets
    // To; the smallest shift over all volumes wins. Example: a box spanning x 0.1..0.3 in a volume
    // spanning 0.2..0.9 moves +0.1 in x.
    if (min.x < v->From.x) {
      c.x = v->From.x;
    } else if (max.x > v->To.x) {
      c.x = min.x + (v->To.x - max.x);
    }
    if (min.y < v->From.y) {
      c.y = v->From.y;
    } else if (max.y > v->To.y) {
      c.y = min.y + (v->To.y - max.y);
    }
    Vec2 offset = c - min;
    if (!any || LayoutLengthSq(offset) < LayoutLengthSq(best)) {
      best = offset;
      any = true;
    }
  }
  // A zero best shift, as when no volume matches the type, returns false and moves nothing.
  if (!(LayoutLengthSq(best) > 0.0f)) return false;
  if (!testOnly) item->SetPosition(min + best, true);
  if (outOffset) *outOffset = best;
  return true;
}

void HOMLayout::RemoveVolume(HOMVolume* volume, bool destroy) {
  auto it = std::find(volumes.begin(), volumes.end(), volume);
  if (it == volumes.end()) return;
  volumes.erase(it);
  if (destroy) delete volume;
}

void HOMLayout::ClearVolumes() {
  LayoutDeleteAll(volumes);
}

// Layered items.

HOMItem* HOMLayout::AddLayeredItem(const std::string& itemText, const std::string& imageName,
                                   HOMWaypoint* waypoint) {
  if (!room || !waypoint) return nullptr;
  ui::UISprite sprite;
  // The sprite is only used to check that the image loads and to measure it.
  sprite.SetImage(imageName, Vec2(0.0f, 0.0f), Vec2(1.0f, 1.0f), false);
  if (!sprite.HasImage()) {
    VLOG(MSG_WARNING,
         "Could not add layered item because failed to load sprite " << imageName << " !!!");
    return nullptr;
  }
  Vec2 size(0.0f, 0.0f);
  sprite.GetSize(size, 1.0f);
  Vec2 pos = waypoint->GetAlignedPosition(size);
  // Rounds a screen fraction to the nearest pixel: 0.25 on a width of 1024 gives 256.
  auto px = [](float v, uint32_t screen) {
    return static_cast<int32_t>(std::floor(v * static_cast<float>(screen) + 0.5f));
  };
  HOMItem* item = nullptr;
  {
    std::string name;
    std::string kind;
    std::string extra;
    // The factory's out strings are discarded here; the text is parsed again below for Init.
    item = HOMItemTypeFactory::Instance().Create(itemText, room, name, kind, extra).release();
  }
  if (!item) return nullptr;
  ForgetStoredState(item);
  std::string name;
  std::string kind;
  std::string extra;
  // A layered item names its picture apart from its text: a sprite-set name the item loads
  // as its image, where the name alone would be looked for in the room's folder.
  HOMItemTypeFactory::ParseCustomData(itemText, name, kind, extra);
  // Position and size are passed in pixels; when imageName is empty the parsed extra text is
  // passed in its place.
  item->Init(name, imageName, px(pos.x, ScreenMetrics.width), px(pos.y, ScreenMetrics.height),
             px(size.x, ScreenMetrics.width), px(size.y, ScreenMetrics.height), waypoint->Layer,
             imageName.empty() ? extra : imageName);
  // This fails when the waypoint already has an item or the item is already listed; the new item
  // is then deleted.
  if (!AttachLayeredItem(item, waypoint, true)) {
    VLOG(MSG_WARNING, "Could not add layered item "
                          << itemText
                          << " because it already exists, or waypoint is already occupied!!!");
    delete item;
    return nullptr;
  }
  return item;
}

bool HOMLayout::AttachLayeredItem(HOMItem* item, HOMWaypoint* waypoint, bool place) {
  if (!item || !waypoint) return false;
  for (const LayeredItem& e : layered) {
    // One item per waypoint and one waypoint per item.
    if (e.waypoint == waypoint || e.item == item) return false;
  }
  LayeredItem entry{waypoint, item};
  // Without a room the entry is still recorded, but it is neither placed nor added to any item
  // list.
  if (room) {
    if (place) PlaceOne(entry);
    ForgetStoredState(item);
    room->Items.AddToItemList(item);
  }
  layered.push_back(entry);
  return true;
}

HOMItem* HOMLayout::GetLayeredItem(const HOMWaypoint* waypoint) const {
  for (const LayeredItem& e : layered) {
    if (e.waypoint == waypoint) return e.item;
  }
  return nullptr;
}

int32_t HOMLayout::GetLayeredItems(std::vector<HOMItem*>& out, int32_t type) const {
  int32_t n = 0;
  for (const LayeredItem& e : layered) {
    // Only -1 means any type here.
    if (!e.item || (type != -1 && e.waypoint->Type != type)) continue;
    out.push_back(e.item);
    ++n;
  }
  return n;
}

void HOMLayout::PlaceOne(const LayeredItem& entry) {
  if (!entry.item) return;
  HOMItem* item = entry.item;
  // The state store records the item after its position and rotation are set but before the layer
  // changes.
  item->SetPosition(entry.waypoint->GetAlignedPosition(item->GetSize()), true);
  item->SetRotation(entry.waypoint->Rot);
  HOMItemStateStore::Current().Record(*item);
  item->SetLayer(entry.waypoint->Layer);
}

void HOMLayout::PlaceLayeredItem(const HOMWaypoint* waypoint) {
  if (!room) return;
  for (const LayeredItem& e : layered) {
    if (e.waypoint != waypoint) continue;
    PlaceOne(e);
    // The room's items are re-sorted because the layer may have changed.
    room->SortItems(false);
    return;
  }
}

void HOMLayout::PlaceLayeredItems() {
  if (!room || layered.empty()) return;
  for (const LayeredItem& e : layered) PlaceOne(e);
  room->SortItems(false);
}

void HOMLayout::RemoveLayeredItem(const HOMWaypoint* waypoint, bool destroy) {
  for (size_t i = 0; i < layered.size(); ++i) {
    if (layered[i].waypoint != waypoint) continue;
    HOMItem* item = layered[i].item;
    layered.erase(layered.begin() + static_cast<std::ptrdiff_t>(i));
    // The item is removed from the room's item list or set-aside list and destroyed when asked.
    if (room && item) RemoveFromRoom(room, item, destroy);
    return;
  }
}

void HOMLayout::ClearLayeredItems() {
  std::vector<LayeredItem> old;
  // Swapping first leaves layered empty while the items are destroyed.
  old.swap(layered);
  if (!room) return;
  for (const LayeredItem& e : old) {
    if (e.item) RemoveFromRoom(room, e.item, true);
  }
}

// Drops only the entry; the item stays in the room and is not deleted.
void HOMLayout::ForgetLayeredItem(const HOMItem* item) {
  for (size_t i = 0; i < layered.size(); ++i) {
    if (layered[i].item == item) {
      layered.erase(layered.begin() + static_cast<std::ptrdiff_t>(i));
      return;
    }
  }
}

// Static callback whose user pointer is the layout registered in the constructor. The items belong
// to the released room, so only the entries go, and the null room pointer makes the destructor
// skip freeing it.
void HOMLayout::OnRoomFreed(HOMRoom* released, void* user) {
  auto* layout = static_cast<HOMLayout*>(user);
  if (!released || released != layout->room) return;
  layout->CloseEditor();
  layout->layered.clear();
  layout->room = nullptr;
}

// Editor.

void HOMLayout::OpenEditor() {
  if (editor) return;
  editor = CreateLayoutEditor(this);
  if (!editor) return;
  editor->OnOpened();
  // The cursor is set only once an editor exists and has been opened.
  HOMCursorManager::Instance().SetCursor(0, false, true);
}

void HOMLayout::CloseEditor() {
  if (!editor) return;
  // Detached first: the editor's teardown may ask the layout about itself.
  editor::EditorMain* closing = editor;
  editor = nullptr;
  closing->OnClosed();
  delete closing;
  // Link arrows switch off along with the editor.
  linkArrows = false;
}

// Drawing.

void HOMLayout::DrawEditedRoom(const Vec2& offset, float scale) {
  if (!editable || !room) return;
  room->Draw(offset, scale);
  room->DrawEditorOverlay(offset, scale);
}

void HOMLayout::Draw(const Vec2& offset, float scale) {
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  FontManager& fonts = FontManager::Instance();
  // Maps layout space to the screen: subtract the view offset, then scale.
  auto at = [&](const Vec2& p) { return (p - offset) * scale; };
  for (const HOMVolume* v : volumes) {
    Vec2 a = at(v->From);
    Vec2 b = at(v->To);
    draw.AddBox2D(a, b, TypeColor(v->Type));
    fonts.DrawTextCenteredF((a + b) * 0.5f, "%d", v->Type);
  }
  const HOMLink* hovered = nullptr;
  if (editor) {
    const Vec2& m = editor->GetMouse();
    // The mouse is taken back to layout space; a zero scale falls back to the offset itself.
    hovered = FindLinkAt(scale != 0.0f ? m / scale + offset : offset);
  }
  const float pixel = LayoutPixels(1.0f);
  for (const HOMLink* l : links) {
    // Links use a default colour; while editing, the hovered link and any link crossing another
    // get their own colours.
    uint32_t colour = 0x80FFFF00;
    if (editor) {
      if (l == hovered) {
        colour = 0xFFFFFF00;
      } else {
        for (const HOMLink* other : links) {
          if (other == l) continue;
          Vec2 cross;
          if (!math::SegmentsIntersect(l->from->Pos, l->to->Pos, other->from->Pos,
                                       other->to->Pos, cross)) {
            continue;
          }
          // Links that only share an end point do not cross.
          const float limit = pixel * pixel;
          // A crossing counts only when it lies at least one pixel from all four end points.
          if (LayoutLengthSq(cross - l->from->Pos) >= limit &&
              LayoutLengthSq(cross - l->to->Pos) >= limit &&
              LayoutLengthSq(cross - other->from->Pos) >= limit &&
              LayoutLengthSq(cross - other->to->Pos) >= limit) {
            colour = 0x80FF0000;
            break;
          }
        }
      }
    }
    // Arrows are drawn only while editing with linkArrows set.
    draw.AddLine2D(at(l->from->Pos), at(l->to->Pos), colour, editor && linkArrows);
  }
  for (const HOMPath* p : paths) {
    if (p->spline) draw.AddSpline2(p->spline.get(), 0xFFFFFFFF, false, offset, scale);
  }
  const float box = LayoutPixels(5.0f);
  const float arm = LayoutPixels(25.0f);
  // Iterating inside a pass queues any waypoint additions or removals made meanwhile until
  // EndPass.
  waypoints.BeginPass();
  for (const HOMWaypoint* w : waypoints.Items()) {
    uint32_t colour = TypeColor(w->Type);
    Vec2 p = at(w->Pos);
    draw.AddBox2D(p - Vec2(box, box), p + Vec2(box, box), colour);
    // Rot is in degrees: 0 points the arm up (towards -y) and 90 points it left.
    const float radians = w->Rot * 3.14159265f / 180.0f;
    draw.AddLine2D(p, p + Vec2(-std::sin(radians), -std::cos(radians)) * arm, colour);
    fonts.DrawTextF(p - Vec2(0.0f, 0.02f), "UID: %i", w->UID);
  }
  waypoints.EndPass();
  // The editor overlay is drawn last, on top of the layout.
  if (editor) editor->Render(offset, scale);
}

}  // namespace hom
