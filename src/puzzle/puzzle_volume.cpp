/*
 * Implements the board's plain shapes: volumes made of axis-aligned rectangles and paths made of
 * spline control points. A volume keeps each rectangle normalised so min never exceeds max,
 * recomputes an enclosing bounds box after each edit, and turns dead once its last rectangle goes,
 * at which point the puzzle system is asked to drop references to it. Both kinds take the lowest
 * ID unused in their owner's list, draw debug outlines, and save to and load from Lua tables, with
 * loading skipping degenerate rectangles and dropping paths with points off the board.
 */
#include "puzzle/puzzle_volume.h"

#include <algorithm>
#include <cmath>

#include "core/log.h"
#include "core/screen_metrics.h"
#include "graphics/debug_draw.h"
#include "puzzle/puzzle_object.h"
#include "puzzle/puzzle_system.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/font_manager.h"

namespace {

constexpr uint32_t kPuzVolumeOutline = 0xFF323232u;
constexpr uint32_t kPuzPathColour = 0xFFFFFF00u;

Vec2 PuzMapToScreen(const Vec2& p, const Vec2& offset, float scale) {
  // Same mapping as the visuals use: (p - offset) * scale.
  return Vec2((p.x - offset.x) * scale, (p.y - offset.y) * scale);
}

// The lowest ID from 0 up that no element of the list has, each candidate searched from
// the back.
template <typename T>
int32_t PuzLowestFreeId(const PuzList<T>& list) {
  // Rescans the list for each candidate: IDs {0, 1, 3} give 2. The loop ends because the list is
  // finite.
  for (int32_t candidate = 0;; ++candidate) {
    bool used = false;
    const auto& items = list.Items();
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
      if ((*it)->id == candidate) {
        used = true;
        break;
      }
    }
    if (!used) return candidate;
  }
}

}  // namespace

// --- PuzVolume ---------------------------------------------------------------------------

PuzVolume::~PuzVolume() {
  // Iterates a copy, so the loop is unaffected if ForgetHome edits occupants_.
  const std::vector<PuzObjectBase*> occupants = occupants_;
  for (PuzObjectBase* o : occupants) {
    if (auto* swap = dynamic_cast<PuzSwapObject*>(o)) swap->ForgetHome(this);
  }
  occupants_.clear();
  if (owner_) owner_->RemoveVolumeRefs(this);
}

void PuzVolume::AddRect(const Vec2& a, const Vec2& b) {
  // Corners may come in any order: a (2,5) and b (1,3) give the rectangle (1,3)-(2,5).
  rects_.push_back(
      PuzRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)});
  UpdateBounds();
}

void PuzVolume::RemoveRect(const PuzRect* rect) {
  for (auto it = rects_.begin(); it != rects_.end(); ++it) {
    // Matches by address, so the pointer must come from this volume's own rectangles; with no
    // match the list is unchanged but bounds are still recomputed.
    if (&*it == rect) {
      rects_.erase(it);
      break;
    }
  }
  UpdateBounds();
}

void PuzVolume::UpdateBounds() {
  if (rects_.empty()) {
    // bounds_ keeps its last values when the volume dies.
    dead_ = true;
    if (owner_) owner_->RemoveVolumeRefs(this);
    return;
  }
  // Seeded with the first rectangle so the min and max start from real values.
  bounds_ = rects_.front();
  for (const PuzRect& r : rects_) {
    bounds_.minX = std::min(bounds_.minX, r.minX);
    bounds_.minY = std::min(bounds_.minY, r.minY);
    bounds_.maxX = std::max(bounds_.maxX, r.maxX);
    bounds_.maxY = std::max(bounds_.maxY, r.maxY);
  }
}

void PuzVolume::Move(const Vec2& delta) {
  for (PuzRect& r : rects_) {
    r.minX += delta.x;
    r.maxX += delta.x;
    r.minY += delta.y;
    r.maxY += delta.y;
  }
  UpdateBounds();
}

void PuzVolume::Resize(const Vec2& delta) {
  for (PuzRect& r : rects_) {
    // Grows or shrinks each rectangle about its own centre; overshooting swaps the sides: 0..2
    // with delta.x -6 becomes 3..-1, then -1..3.
    r.maxX += delta.x * 0.5f;
    r.maxY += delta.y * 0.5f;
    r.minX -= delta.x * 0.5f;
    r.minY -= delta.y * 0.5f;
    if (r.minX > r.maxX) std::swap(r.minX, r.maxX);
    if (r.minY > r.maxY) std::swap(r.minY, r.maxY);
  }
  UpdateBounds();
}

const PuzRect* PuzVolume::FindRect(const Vec2& point) const {
  for (const PuzRect& r : rects_) {
    if (r.Contains(point)) return &r;
  }
  return nullptr;
}

bool PuzVolume::ContainsObject(const PuzObjectBase& object) const {
  // Each corner may lie in a different rectangle.
  for (const Vec2& corner : object.GetCorners()) {
    if (!ContainsPoint(corner)) return false;
  }
  return true;
}

Vec2 PuzVolume::GetCentre() const {
  return Vec2(bounds_.minX + (bounds_.maxX - bounds_.minX) * 0.5f,
              bounds_.minY + (bounds_.maxY - bounds_.minY) * 0.5f);
}

void PuzVolume::AddOccupant(PuzObjectBase* object) {
  // Adding an occupant twice keeps one entry.
  if (std::find(occupants_.begin(), occupants_.end(), object) == occupants_.end()) {
    occupants_.push_back(object);
  }
}

void PuzVolume::RemoveOccupant(PuzObjectBase* object) {
  occupants_.erase(std::remove(occupants_.begin(), occupants_.end(), object), occupants_.end());
}

int32_t PuzVolume::NewId() {
  // Clearing id first lets this volume's own old ID count as free when it is in the owner's list;
  // without an owner the ID is 0.
  id = -1;
  if (!owner_) return id = 0;
  return id = PuzLowestFreeId(owner_->Volumes());
}

void PuzVolume::RenderDebug(const Vec2& offset, float scale) {
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  for (const PuzRect& r : rects_) {
    const Vec2 a = PuzMapToScreen(Vec2(r.minX, r.minY), offset, scale);
    const Vec2 b = PuzMapToScreen(Vec2(r.maxX, r.maxY), offset, scale);
    draw.AddBox2D(a, b, kPuzVolumeOutline);
    FontManager::Instance().DrawTextCenteredF(Vec2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f), "%i",
                                              static_cast<int>(id));
  }
}

void PuzVolume::Save(WriteLua& writer) const {
  // An empty volume writes nothing, not even its ID.
  if (rects_.empty()) return;
  writer.BeginTable("");
  writer.WriteInt("ID", id);
  writer.BeginTable("Volumes");
  for (const PuzRect& r : rects_) {
    writer.BeginTable("");
    writer.WriteVec2("Min", Vec2(r.minX, r.minY));
    writer.WriteVec2("Max", Vec2(r.maxX, r.maxY));
    writer.EndTable(true);
  }
  writer.EndTable(true);
  writer.EndTable(true);
}

void PuzVolume::Load(const LuaPlus::LuaObject& table) {
  id = script::ReadInt(table, "ID", -1);
  LuaPlus::LuaObject list = script::GetField(table, "Volumes");
  if (!list.IsTable()) return;
  const int count = list.GetLength();
  bool added = false;
  for (int i = 1; i <= count; ++i) {
    LuaPlus::LuaObject entry = list.GetByIndex(i);
    // The defaults make a missing corner fail the lo.y < hi.y test, so such entries are skipped; x
    // is normalised but y must already be ordered.
    const Vec2 lo = script::ReadVec2(entry, "Min", Vec2(0.0f, 1.0f));
    const Vec2 hi = script::ReadVec2(entry, "Max", Vec2(0.0f, -1.0f));
    if (!(lo.y < hi.y)) continue;
    rects_.push_back(PuzRect{std::min(lo.x, hi.x), lo.y, std::max(lo.x, hi.x), hi.y});
    added = true;
  }
  // A volume read without rectangles stays alive but empty, and is written back as nothing.
  if (added) UpdateBounds();
}

// --- PuzPath -----------------------------------------------------------------------------

PuzPath::~PuzPath() {
  if (owner_) owner_->RemovePathRefs(this);
}

void PuzPath::SetDead(bool flag) {
  dead_ = flag;
  if (flag && owner_) owner_->RemovePathRefs(this);
}

bool PuzPath::HitTest(const Vec2& point) {
  // The 15-pixel tolerance is converted to board units through the screen's inverse height.
  return spline_.HitTest(point, kHitPixels * ScreenMetrics.invHeight);
}

void PuzPath::CopySpline(const math::Spline2D& spline) {
  spline_.Clear();
  for (int i = 0; i < spline.GetControlPointCount(); ++i) {
    // Only control point positions are copied; the cache is rebuilt from them.
    spline_.AddControlPoint(spline.GetControlPoint(i)->position);
  }
  spline_.ClearCache();
}

int32_t PuzPath::NewId() {
  id = -1;
  if (!owner_) return id = 0;
  return id = PuzLowestFreeId(owner_->Paths());
}

void PuzPath::RenderDebug(const Vec2& offset, float scale) {
  dd::DebugDraw::Instance().AddSpline2(&spline_, kPuzPathColour, true, offset, scale);
}

void PuzPath::Save(WriteLua& writer) const {
  // A path with fewer than two points is not written.
  if (spline_.GetControlPointCount() < 2) return;
  writer.BeginTable("");
  writer.WriteInt("ID", id);
  writer.BeginTable("Spline");
  for (int i = 0; i < spline_.GetControlPointCount(); ++i) {
    writer.BeginTable("");
    writer.WriteVec2("Pos", spline_.GetControlPoint(i)->position);
    writer.EndTable(true);
  }
  writer.EndTable(true);
  writer.EndTable(true);
}

void PuzPath::Load(const LuaPlus::LuaObject& table) {
  id = script::ReadInt(table, "ID", -1);
  LuaPlus::LuaObject list = script::GetField(table, "Spline");
  if (!list.IsTable()) return;
  const int count = list.GetLength();
  // Fewer than two entries leave the spline empty; skipped non-table entries can still leave fewer
  // than two points.
  if (count < 2) return;
  for (int i = 1; i <= count; ++i) {
    LuaPlus::LuaObject entry = list.GetByIndex(i);
    if (!entry.IsTable()) continue;
    const Vec2 p = script::ReadVec2(entry, "Pos", Vec2(0.0f, 0.0f));
    // The path is sampled every 0.001 along its length: a point far off the screen would
    // make millions of samples.
    if (!(std::fabs(p.x) <= kMaxCoordinate) || !(std::fabs(p.y) <= kMaxCoordinate)) {
      // NaN fails the <= test too and is dropped the same way; the points already added are
      // cleared.
      VLOG(MSG_BADDATA, "Puzzle path " << id << " has a point off the board; path dropped");
      spline_.Clear();
      return;
    }
    spline_.AddControlPoint(p);
  }
  spline_.ClearCache();
}
