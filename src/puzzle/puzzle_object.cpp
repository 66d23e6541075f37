/*
 * Defines the puzzle's movable objects, their pivot, pickup, slider and swap kinds, and the
 * factory that creates them by kind name. A PuzObjectBase holds a position, size, pivot, animated
 * angle, state and an optional visual that follows its position and state. It keeps links to
 * volumes marked as correct or optional targets. Save and Load write and read one Lua table per
 * object; a kind's SaveExtra and LoadExtra run after the shared fields, and volume and path ids
 * resolve only against lists the owner already holds. While no editor is open, each kind's Tick
 * reads the mouse through the owner's held object and moves the object toward volumes, along a
 * path or around its pivot.
 */
#include "puzzle/puzzle_object.h"

#include <cmath>

#include "core/log.h"
#include "core/random_gen.h"
#include "core/screen_metrics.h"
#include "graphics/debug_draw.h"
#include "puzzle/puzzle_system.h"
#include "puzzle/puzzle_visual.h"
#include "puzzle/puzzle_volume.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"
#include "ui/input_latch.h"
#include "ui/mouse_device.h"
#include "ui/ui_text_block.h"

namespace {

// Degrees to radians, about pi over 180.
constexpr float kPuzDegToRad = 0.01745f;
constexpr uint32_t kPuzWhite = 0xFFFFFFFFu;
constexpr uint32_t kPuzYellow = 0xFFFFFF00u;
constexpr uint32_t kPuzGreen = 0xFF00FF00u;
constexpr uint32_t kPuzRed = 0xFFFF0000u;
constexpr float kPuzPivotLinePixels = 30.0f;

Vec2 PuzToScreen(const Vec2& p, const Vec2& offset, float scale) {
  return Vec2((p.x - offset.x) * scale, (p.y - offset.y) * scale);
}

// A step of the glide toward the target at 2 puzzle units a second, or onto it.
void PuzGlide(Vec2& position, const Vec2& target, float dt) {
  // With dt 0.1, a distance of at least 0.2 makes a step of dt times kGlideSpeed along the unit
  // direction; a remaining 0.15 snaps straight onto the target.
  Vec2 d = target - position;
  const float length = d.Length();
  if (2.0f * dt <= length) {
    d.Normalize();
    position += d * (dt * PuzPickupObject::kGlideSpeed);
  } else {
    position = target;
  }
}

template <typename T>
std::unique_ptr<PuzObjectBase> PuzMake(PuzzleSystem* owner) {
  return std::make_unique<T>(owner);
}

}  // namespace

// --- PuzObjectBase ---------------------------------------------------------------------

PuzObjectBase::PuzObjectBase(PuzzleSystem* owner) : owner_(owner) {
  // A starting position that Load or the create brush overwrites.
  position_ = RandomGen::Instance().RandomVec2(0.5f, 0.5f);
}

PuzObjectBase::~PuzObjectBase() = default;

void PuzObjectBase::Render(const Vec2& offset, float scale) {
  if (visual_) visual_->Render(offset, scale);
}

std::array<Vec2, 4> PuzObjectBase::GetCorners() const {
  const float w = size_.x * 0.5f;
  const float h = size_.y * 0.5f;
  const float radians = -angle.current * kPuzDegToRad;
  // Corners in object space around the centre, then rotated by the negative current angle and
  // moved to the position.
  std::array<Vec2, 4> corners{Vec2(-w, h), Vec2(-w, -h), Vec2(w, h), Vec2(w, -h)};
  for (Vec2& c : corners) c = ui::UITextBlock::RotateScreenVector(c, radians) + position_;
  return corners;
}

void PuzObjectBase::RenderDebug(const Vec2& offset, float scale) {
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  std::array<Vec2, 4> c = GetCorners();
  for (Vec2& p : c) p = PuzToScreen(p, offset, scale);
  // Corners 0 and 1 share the first side, 2 and 3 the opposite one.
  draw.AddLine2D(c[0], c[1], kPuzWhite);
  draw.AddLine2D(c[1], c[3], kPuzWhite);
  draw.AddLine2D(c[3], c[2], kPuzWhite);
  draw.AddLine2D(c[2], c[0], kPuzWhite);
  const Vec2 at = PuzToScreen(position_, offset, scale);
  // A short yellow stroke from the centre, parallel to the side from corner 0 to corner 1, shows
  // which way the object faces.
  draw.AddLine2D(at, at + (c[1] - c[0]) * 0.2f, kPuzYellow);
  if (visual_) visual_->RenderDebug(offset, scale);
}

void PuzObjectBase::DrawVolumeLinks(const Vec2& offset, float scale) {
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  for (const VolumeLink& link : volumes_) {
    // Null links are skipped here, in Save and in every search.
    if (!link.volume) continue;
    draw.AddLine2D(PuzToScreen(link.volume->GetCentre(), offset, scale),
                   PuzToScreen(position_, offset, scale), link.correct ? kPuzGreen : kPuzRed);
  }
}

void PuzObjectBase::Tick(float dt) {
  if (visual_) visual_->Tick(dt);
  angle.Update(dt);
}

void PuzObjectBase::Save(WriteLua& writer) const {
  // Fields are written in a fixed order; SaveExtra adds the kind's own fields before the volume
  // list.
  writer.BeginTable("");
  writer.WriteString("Type", kindName_);
  writer.WriteInt("ID", id);
  writer.WriteVec2("Pos", position_);
  writer.WriteVec2("Size", size_);
  writer.WriteVec2("Pivot", pivot);
  writer.WriteFloat("Rotation", angle.current);
  writer.WriteFloat("SnapDistance", snapDistance);
  if (visual_) {
    writer.WriteString("Vis", visual_->GetKindName());
    // State 1 has no name of its own: "idle" stands twice and a reader sees state 1's.
    for (int32_t s = 0; s < kStateCount; ++s) {
      writer.WriteString(StateName(s), visual_->GetStateImage(s));
    }
  }
  SaveExtra(writer);
  if (!volumes_.empty()) {
    writer.BeginTable("Volumes");
    for (const VolumeLink& link : volumes_) {
      if (!link.volume) continue;
      writer.BeginTable("");
      writer.WriteInt("ID", link.volume->id);
      writer.WriteInt("Correct", link.correct ? 1 : 0);
      writer.EndTable(true);
    }
    writer.EndTable(true);
  }
  writer.EndTable(true);
}

void PuzObjectBase::Load(const LuaPlus::LuaObject& table) {
  id = script::ReadInt(table, "ID", -1);
  // A missing or negative id is replaced by the lowest free one.
  if (id < 0) NewId();
  position_ = script::ReadVec2(table, "Pos", Vec2(0.0f, 0.0f));
  size_ = script::ReadVec2(table, "Size", Vec2(0.0f, 0.0f));
  pivot = script::ReadVec2(table, "Pivot", Vec2(0.0f, 0.0f));
  angle.SetAngle(script::ReadFloat(table, "Rotation", 0.0f));
  // The default -1 turns off snapping, because the pickup's tick needs a positive snap distance.
  snapDistance = script::ReadFloat(table, "SnapDistance", -1.0f);
  SetVisual(script::ReadString(table, "Vis", ""));
  if (visual_) {
    for (int32_t s = 0; s < kStateCount; ++s) {
      visual_->SetStateImage(s, script::ReadString(table, StateName(s), ""));
    }
  }
  // LoadExtra runs after the shared fields, so a kind can override them, as the pivot does with
  // the rotation.
  LoadExtra(table);
  if (!TakesVolumes() || !owner_) return;
  LuaPlus::LuaObject list = script::GetField(table, "Volumes");
  if (!list.IsTable()) return;
  const int count = list.GetLength();
  for (int i = 1; i <= count; ++i) {
    LuaPlus::LuaObject entry = list.GetByIndex(i);
    if (!entry.IsTable()) continue;
    const int32_t volumeId = script::ReadInt(entry, "ID", -1);
    const bool correct = script::ReadBool(entry, "Correct", false);
    if (volumeId < 0) continue;
    const auto& volumes = owner_->Volumes().Items();
    // Searches from the end, so when ids repeat the last volume wins; ids not found in the owner's
    // current list are dropped.
    for (auto it = volumes.rbegin(); it != volumes.rend(); ++it) {
      if ((*it)->id == volumeId) {
        // AddVolume replaces an earlier link to the same volume, so a repeated entry keeps the
        // last Correct flag.
        AddVolume(*it, correct);
        break;
      }
    }
  }
}

void PuzObjectBase::SetState(int32_t state) {
  const int32_t old = state_;
  state_ = state;
  if (visual_) visual_->SetState(state);
  // The kind gets both the old and the new state.
  OnStateChanged(old, state);
}

void PuzObjectBase::SetStateImage(int32_t state, const std::string& image) {
  if (visual_) visual_->SetStateImage(state, image);
}

void PuzObjectBase::SetVisual(const std::string& kind) {
  // The old visual is released first; the new one starts in the current state, and the rest of the
  // class works with no visual at all.
  visual_.reset();
  visual_ = CreatePuzzleVisual(kind, this);
  if (visual_) visual_->SetState(state_);
}

void PuzObjectBase::AddVolume(PuzVolume* volume, bool correct) {
  if (!volume) return;
  // Removes any earlier link first, so each volume is linked once and carries the latest flag.
  RemoveVolume(volume);
  volumes_.push_back(VolumeLink{volume, correct});
}

void PuzObjectBase::RemoveVolume(PuzVolume* volume) {
  for (auto it = volumes_.begin(); it != volumes_.end(); ++it) {
    if (it->volume == volume) {
      volumes_.erase(it);
      return;
    }
  }
}

void PuzObjectBase::MoveToVolume(PuzVolume* volume) {
  if (!volume) return;
  SetPosition(volume->GetCentre());
}

void PuzObjectBase::OnRaised() {
  // Raising and lowering change only the visual's state, not state_.
  if (visual_) visual_->SetState(1);
}

void PuzObjectBase::OnLowered() {
  if (visual_) visual_->SetState(0);
}

bool PuzObjectBase::HitTest(const Vec2& point) const {
  // An axis-aligned box test against the unrotated size comes first; the visual, if any, has the
  // final say.
  if (std::fabs(position_.x - point.x) > size_.x * 0.5f) return false;
  if (std::fabs(position_.y - point.y) > size_.y * 0.5f) return false;
  return !visual_ || visual_->HitTest(point);
}

void PuzObjectBase::SetPosition(const Vec2& position) {
  position_ = position;
  if (visual_) visual_->SetPosition(position);
}

int32_t PuzObjectBase::NewId() {
  // Setting -1 first keeps the object's own old id from blocking itself. The lowest unused
  // non-negative id wins: with ids 0, 1 and 3 in use, it returns 2.
  id = -1;
  if (!owner_) return id = 0;
  const auto& items = owner_->Objects().Items();
  for (int32_t candidate = 0;; ++candidate) {
    bool used = false;
    for (auto it = items.rbegin(); it != items.rend() && !used; ++it) used = (*it)->id == candidate;
    if (!used) return id = candidate;
  }
}

PuzVolume* PuzObjectBase::FindNearestVolume() const {
  PuzVolume* best = nullptr;
  float bestDistance = 0.0f;
  for (const VolumeLink& link : volumes_) {
    if (!link.volume) continue;
    const float d = (link.volume->GetCentre() - position_).LengthSq();
    // Squared distances are compared; on a tie the earlier link wins, and null comes back when
    // there are no links.
    if (!best || d < bestDistance) {
      best = link.volume;
      bestDistance = d;
    }
  }
  return best;
}

bool PuzObjectBase::IsInCorrectVolume() const {
  for (const VolumeLink& link : volumes_) {
    // True when any correct link's volume holds this object; optional links never count.
    if (link.volume && link.correct && link.volume->ContainsObject(*this)) return true;
  }
  return false;
}

const char* PuzObjectBase::StateName(int32_t state) {
  switch (state) {
    case 2:
      return "start";
    case 3:
      return "moving";
    case 4:
      return "correct";
    case 5:
      return "action";
    default:
      // States 0, 1 and any value outside 2..5 are all named "idle".
      return "idle";
  }
}

bool PuzObjectBase::EditorOpen() const {
  return owner_ && owner_->HasEditor();
}

Vec2 PuzObjectBase::CursorInPuzzle() const {
  const Vec2 cursor = input::MouseDevice::Instance().position;
  return owner_ ? owner_->ToPuzzleSpace(cursor) : cursor;
}

bool PuzObjectBase::IsHeld() const {
  // Held means no editor is open, the owner's held object is this one and button 0 is down.
  return owner_ && !owner_->HasEditor() && owner_->GetHeld() == this &&
         input::IsButtonHeld(0);
}

// --- PuzPivotObject ---------------------------------------------------------------------

void PuzPivotObject::Tick(float dt) {
  PuzObjectBase::Tick(dt);
  if (EditorOpen()) return;
  const Vec2 cursor = input::MouseDevice::Instance().position;
  if (IsHeld()) {
    // While held and turning, each tick adds the change in the cursor's angle around the object's
    // screen centre to the target angle.
    if (turning_) {
      const Vec2 centre = owner_->ToScreen(position_);
      angle.target += math::AngleBetween(centre, cursor) - math::AngleBetween(centre, lastCursor_);
      angle.speed = kTurnSpeed;
      lastCursor_ = cursor;
    } else {
      lastCursor_ = cursor;
      // Turning starts only after the cursor has moved far enough from where it was just before
      // the press, so a plain click does not turn.
      if ((cursor - pressPoint_).LengthSq() > kTurnStartDistanceSq) turning_ = true;
    }
    return;
  }
  // After release the target snaps to the nearer multiple of snapAngle, and ties go up: with snap
  // 90, 100 goes to 90, 135 to 180 and -30 to 0.
  if (snapAngle > 0.0f) {
    const float k = std::floor(angle.target / snapAngle);
    const float lower = k * snapAngle;
    const float upper = (k + 1.0f) * snapAngle;
    angle.target =
        std::fabs(angle.target - upper) <= std::fabs(angle.target - lower) ? upper : lower;
    angle.speed = kSnapSpeed;
  }
  turning_ = false;
  // Kept up to date on every free tick, so the press point is the cursor's last position before
  // holding began.
  pressPoint_ = cursor;
}

void PuzPivotObject::RenderDebug(const Vec2& offset, float scale) {
  PuzObjectBase::RenderDebug(offset, scale);
  dd::DebugDraw& draw = dd::DebugDraw::Instance();
  const Vec2 from = PuzToScreen(pivot, offset, scale);
  const float length = kPuzPivotLinePixels * scale * ScreenMetrics.invHeight;
  draw.AddLine2D(from, from + math::AngleToVectorScaled(initialRotation) * length, kPuzGreen);
  draw.AddLine2D(from, from + math::AngleToVectorScaled(targetRotation) * length, kPuzRed);
}

bool PuzPivotObject::IsCorrect() const {
  // Counts as correct within one degree of the target rotation.
  return std::fabs(angle.current - targetRotation) < 1.0f;
}

bool PuzPivotObject::Solve() {
  angle.target = targetRotation;
  return true;
}

void PuzPivotObject::SaveExtra(WriteLua& writer) const {
  writer.WriteFloat("InitialRotation", initialRotation);
  writer.WriteFloat("TargetRotation", targetRotation);
  writer.WriteFloat("SnapAngle", snapAngle);
}

void PuzPivotObject::LoadExtra(const LuaPlus::LuaObject& table) {
  initialRotation = script::ReadFloat(table, "InitialRotation", 0.0f);
  targetRotation = script::ReadFloat(table, "TargetRotation", 0.0f);
  snapAngle = script::ReadFloat(table, "SnapAngle", -1.0f);
  // Overrides the Rotation read by the base Load: a loaded pivot always starts at its initial
  // rotation.
  angle.SetAngle(initialRotation);
}

// --- PuzPickupObject --------------------------------------------------------------------

bool PuzPickupObject::DragWhenHeld(float dt) {
  if (!IsHeld()) return false;
  if (dragging_) {
    // Keeps the offset from the grab, so the object does not jump to centre on the cursor.
    SetPosition(CursorInPuzzle() + grabOffset_);
  } else {
    // On the first held tick only the grab offset is computed; a view scale of zero is treated as
    // 1 to avoid dividing by zero.
    const float scale = owner_->GetViewScale() != 0.0f ? owner_->GetViewScale() : 1.0f;
    const Vec2 cursor = input::MouseDevice::Instance().position;
    grabOffset_ = (position_ - owner_->GetViewOffset()) - cursor / scale;
  }
  // Left true after the release, so the next free tick can tell that a drag has just ended.
  dragging_ = true;
  PuzObjectBase::Tick(dt);
  return true;
}

void PuzPickupObject::Tick(float dt) {
  if (EditorOpen()) return;
  if (DragWhenHeld(dt)) return;
  PuzVolume* v = FindNearestVolume();
  // Glides to the nearest linked volume only when the snap distance is positive and the volume's
  // centre is closer than it.
  if (v && snapDistance > 0.0f) {
    const Vec2 centre = v->GetCentre();
    if ((centre - position_).Length() < snapDistance) {
      Vec2 p = position_;
      PuzGlide(p, centre, dt);
      SetPosition(p);
    }
  }
  dragging_ = false;
  PuzObjectBase::Tick(dt);
}

bool PuzPickupObject::Solve() {
  for (const VolumeLink& link : volumes_) {
    // Moves at once to the first correct volume; false when there is none.
    if (link.volume && link.correct) {
      SetPosition(link.volume->GetCentre());
      return true;
    }
  }
  return false;
}

// --- PuzSliderObject --------------------------------------------------------------------

Vec2 PuzSliderObject::PathPoint(float position) const {
  Vec2 out(0.0f, 0.0f);
  math::SplineCache2D& spline = path_->Spline();
  // The fraction is scaled by the sample count: with 40 samples, 0.25 reads the point at 10.
  spline.GetPointAt(out, static_cast<float>(spline.GetSampleCount()) * position);
  return out;
}

void PuzSliderObject::Tick(float dt) {
  PuzObjectBase::Tick(dt);
  if (EditorOpen()) return;
  if (path_ && IsHeld()) {
    // While held, the target becomes the path position nearest the cursor, with the vertical
    // distance weighted by kVerticalWeight.
    target = path_->Spline().FindNearestPosition(CursorInPuzzle(), Vec2(1.0f, kVerticalWeight));
  }
  const float step = dt * speed;
  // Moves at most one step of dt times speed per tick: from 0.2 toward 0.5 with a step of 0.1 it
  // reaches 0.3, and it snaps onto the target once within a step.
  if (current < target - step) {
    current += step;
  } else if (current > target + step) {
    current -= step;
  } else {
    current = target;
  }
  if (path_) PlaceQuietly(PathPoint(current));
}

void PuzSliderObject::RenderDebug(const Vec2& offset, float scale) {
  PuzObjectBase::RenderDebug(offset, scale);
  if (!path_) return;
  dd::DebugDraw::Instance().AddLine2D(PuzToScreen(position_, offset, scale),
                                      PuzToScreen(PathPoint(current), offset, scale), kPuzRed);
}

void PuzSliderObject::SetPath(PuzPath* path, const Vec2& point) {
  // A path without samples has no positions: binding it would divide by zero.
  if (path && path->Spline().GetSampleCount() == 0) path = nullptr;
  path_ = path;
  if (!path_) return;
  // Binding places the slider at the point of the path nearest to the given point, with nothing
  // left to move toward.
  current = target = path_->Spline().FindNearestPosition(point, Vec2(1.0f, kVerticalWeight));
  PlaceQuietly(PathPoint(current));
}

void PuzSliderObject::OnPathRemoved(PuzPath* path) {
  // Unbinding only when the removed path is the bound one.
  if (path == path_) SetPath(nullptr, Vec2(0.0f, 0.0f));
}

void PuzSliderObject::SaveExtra(WriteLua& writer) const {
  if (!path_) return;
  writer.BeginTable("Path");
  writer.WriteInt("ID", path_->id);
  writer.EndTable(true);
}

void PuzSliderObject::LoadExtra(const LuaPlus::LuaObject& table) {
  const int32_t pathId = script::ReadInt(script::GetField(table, "Path"), "ID", -1);
  if (pathId < 0 || !owner_) return;
  const auto& paths = owner_->Paths().Items();
  for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
    if ((*it)->id != pathId) continue;
    // Bound without moving: the first tick places the slider at the path's start.
    if ((*it)->Spline().GetSampleCount() > 0) path_ = *it;
    return;
  }
}

// --- PuzSwapObject ----------------------------------------------------------------------

PuzSwapObject::~PuzSwapObject() {
  // Leaves the home volume's occupant list, so the volume keeps no pointer to the destroyed
  // object.
  if (home_) home_->RemoveOccupant(this);
}

void PuzSwapObject::SetHomeVolume(PuzVolume* volume) {
  // A null volume or the current home changes nothing; otherwise the object leaves the old home's
  // occupants before joining the new one's.
  if (!volume || volume == home_) return;
  if (home_) home_->RemoveOccupant(this);
  volume->AddOccupant(this);
  home_ = volume;
}

void PuzSwapObject::ForgetHome(PuzVolume* volume) {
  // Acts only when the given volume is the current home.
  if (volume != home_ || !home_) return;
  home_->RemoveOccupant(this);
  home_ = nullptr;
}

void PuzSwapObject::Tick(float dt) {
  if (EditorOpen()) return;
  if (DragWhenHeld(dt)) return;
  // A home that went away is no home: the nearest volume becomes the new one.
  if (home_ && home_->IsDead()) ForgetHome(home_);
  if (PuzVolume* v = FindNearestVolume()) {
    // Only on the first free tick after a drag, dropped near another volume: the objects there are
    // sent to this object's old home before it takes their volume.
    if (v != home_ && dragging_ && home_) {
      // The copy lets SetHomeVolume change the volume's occupant list while the loop runs.
      const std::vector<PuzObjectBase*> occupants = v->GetOccupants();
      for (PuzObjectBase* o : occupants) {
        if (auto* other = dynamic_cast<PuzSwapObject*>(o)) other->SetHomeVolume(home_);
      }
      SetHomeVolume(v);
    }
    // An object without a home takes the nearest linked volume.
    if (!home_) SetHomeVolume(v);
    if (home_) {
      Vec2 p = position_;
      PuzGlide(p, home_->GetCentre(), dt);
      SetPosition(p);
    }
  }
  dragging_ = false;
  PuzObjectBase::Tick(dt);
}

bool PuzSwapObject::Solve() {
  for (const VolumeLink& link : volumes_) {
    if (!link.volume || !link.correct) continue;
    const std::vector<PuzObjectBase*> occupants = link.volume->GetOccupants();
    for (PuzObjectBase* o : occupants) {
      // The objects in the first correct volume go to this object's current home, and this object
      // takes their place.
      if (auto* other = dynamic_cast<PuzSwapObject*>(o)) other->SetHomeVolume(home_);
    }
    SetHomeVolume(link.volume);
    return true;
  }
  return false;
}

// --- Factory ----------------------------------------------------------------------------

PuzObjectFactory& PuzObjectFactory::Instance() {
  static PuzObjectFactory factory;
  return factory;
}

void PuzObjectFactory::RestoreDefaults() {
  // Replaces the whole registry with the four built-in kinds, dropping any kinds registered since.
  factory_ = std::make_unique<num::MetaFactory1<PuzObjectBase, PuzzleSystem*>>();
  names_.clear();
  Register("pivot", &PuzMake<PuzPivotObject>);
  Register("pickup", &PuzMake<PuzPickupObject>);
  Register("slider", &PuzMake<PuzSliderObject>);
  Register("swap", &PuzMake<PuzSwapObject>);
}

void PuzObjectFactory::Register(const std::string& name, Creator creator, bool replace) {
  // A name is recorded only the first time it is registered, so a replacement leaves no duplicate
  // in the kind list.
  if (!factory_->IsRegistered(name)) names_.push_back(name);
  factory_->Register(name, creator, replace);
}

std::unique_ptr<PuzObjectBase> PuzObjectFactory::Create(const std::string& name,
                                                        PuzzleSystem* owner) const {
  return factory_->Create(name, owner);
}

void PuzObjectFactory::ListKinds(std::vector<std::string>& out) const {
  // Appends to out without clearing it.
  out.insert(out.end(), names_.begin(), names_.end());
}

std::unique_ptr<PuzObjectBase> CreatePuzObject(const std::string& kind, PuzzleSystem* owner) {
  std::unique_ptr<PuzObjectBase> object = PuzObjectFactory::Instance().Create(kind, owner);
  if (!object) {
    // An unknown kind is logged and yields null.
    VLOG(MSG_ERROR, "unable to create physics object " << kind);
    return nullptr;
  }
  // The kind name is what Save writes as "Type" and what the rotation brush compares with "pivot".
  object->SetKindName(kind);
  return object;
}
