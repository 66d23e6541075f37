/*
 * Loads a scripted scene from a Lua file into actors, each an object built by type name plus its
 * own list of frames, and then plays it. Update visits every actor once per call and moves its
 * current frame from waiting through running and moved to finished. Render draws the started
 * actors in sort order. Actors coordinate only through the shared list of raised event names: one
 * actor's finished frame adds a name, and another frame's DelayEvent waits for it. Load must run
 * before Update.
 */
#include "hom/room/hom_room_cutscene.h"

#include <algorithm>
#include <cmath>

#include "audio/audio.h"
#include "core/game_clock.h"
#include "core/log.h"
#include "core/screen_metrics.h"
#include "core/string_util.h"
#include "cutscene/cutscene_object.h"
#include "hom/room/hom_scene_item_kinds.h"
#include "platform/luaplus/luaplus.h"
#include "script/script_runtime.h"

namespace hom {

namespace {

// A number is a waypoint index; a table of exactly two elements is {x, y} in pixels (an
// element that is not a number reads -1); anything else leaves the point unset.
CutscenePoint RoomCutsceneReadPoint(const LuaPlus::LuaObject& table, const char* key) {
  CutscenePoint point;
  const LuaPlus::LuaObject value = script::GetField(table, key);
  if (value.IsNumber()) {
    point.index = static_cast<int32_t>(value.GetNumber());
  } else if (value.IsTable() && value.GetLength() == 2) {
    const LuaPlus::LuaObject x = value.GetByIndex(1);
    const LuaPlus::LuaObject y = value.GetByIndex(2);
    point.x = x.IsNumber() ? static_cast<int32_t>(x.GetNumber()) : -1;
    point.y = y.IsNumber() ? static_cast<int32_t>(y.GetNumber()) : -1;
  }
  return point;
}

// Fields the entry leaves out keep the struct defaults for DelayTime, Duration and MoveSpeed (-1,
// -1 and 1), and are empty, false or 0 for the rest. So {To = 3} waits for nothing, has no
// Duration and moves at speed 1.
CutsceneFrame RoomCutsceneReadFrame(const LuaPlus::LuaObject& e) {
  CutsceneFrame f;
  f.DelayTime = script::ReadFloat(e, "DelayTime", f.DelayTime);
  f.DelayEvent = script::ReadString(e, "DelayEvent", std::string());
  f.DelayAnimation = script::ReadBool(e, "DelayAnimation", false);
  f.SetAnimation = script::ReadString(e, "SetAnimation", std::string());
  f.TriggerEvent = script::ReadString(e, "TriggerEvent", std::string());
  f.TriggerAudio = script::ReadString(e, "TriggerAudio", std::string());
  f.TriggerVFX = script::ReadString(e, "TriggerVFX", std::string());
  f.RoomAction = script::ReadString(e, "RoomAction", std::string());
  f.CustomAction = script::ReadString(e, "CustomAction", std::string());
  f.CustomTarget = script::ReadString(e, "CustomTarget", std::string());
  f.SetSort = script::ReadInt(e, "SetSort", 0);
  f.From = RoomCutsceneReadPoint(e, "From");
  f.To = RoomCutsceneReadPoint(e, "To");
  f.Duration = script::ReadFloat(e, "Duration", f.Duration);
  f.MoveSpeed = script::ReadFloat(e, "MoveSpeed", f.MoveSpeed);
  f.ToDelete = script::ReadBool(e, "ToDelete", false);
  f.Flip = script::ReadBool(e, "Flip", false);
  return f;
}

// Whether the object's animation stands at its end. Kinds without a frame count: a
// character keeps 0 in its frame once its animation ended; the others have no end to wait
// for and go on at once.
bool RoomCutsceneAnimationAtEnd(const cutscene::CutsceneObject& object) {
  if (object.frameCount > 0) return object.frame == object.frameCount - 1;
  if (object.kind == cutscene::kObjectCharacter) return object.frame == 0;
  return true;
}

}  // namespace

HOMRoomCutscene::~HOMRoomCutscene() {
  // Every object came from the actor types for this cutscene alone; one its owner updates
  // (a room-item actor) is still held by nobody else.
  for (auto& actor : actors_) {
    delete actor->object;
    actor->object = nullptr;
  }
  actors_.clear();
  events_.clear();
}

// The path is kept even when loading fails. The Lua state lives only for this call and is
// destroyed on every return path, so every value read from it is copied into strings and frames
// first.
bool HOMRoomCutscene::Load(const std::string& path) {
  fileName_ = path;
  LuaPlus::LuaState* state = script::CreateState(false);
  if (!state || !script::LoadScriptFile(state, path)) {
    VLOG(MSG_ERROR, "Unable to load cutscene data " << path << "!");
    if (state) LuaPlus::LuaState::Destroy(state);
    return false;
  }
  const LuaPlus::LuaObject table = script::GetGlobal(state, "Cutscene");
  if (!table.IsTable()) {
    VLOG(MSG_ERROR, "Unable to parse cutscene data " << path << "!");
    LuaPlus::LuaState::Destroy(state);
    return false;
  }
  Music = script::ReadString(table, "Music", std::string());
  Waypoints = script::ReadString(table, "Waypoints", std::string());
  NextCutscene = script::ReadString(table, "NextCutscene", std::string());
  const LuaPlus::LuaObject names = script::GetField(table, "Actors");
  if (!names.IsTable()) {
    VLOG(MSG_ERROR, "Unable to parse actor data " << path << "!");
    LuaPlus::LuaState::Destroy(state);
    return false;
  }
  // Lua arrays count from 1. Each listed name is looked up as its own global table; entries that
  // are not strings, and names with no such table, are skipped without a log.
  for (int i = 1; i <= names.GetLength(); ++i) {
    const LuaPlus::LuaObject entry = names.GetByIndex(i);
    if (!entry.IsString()) continue;
    const std::string name(entry.GetString(), entry.GetStringLength());
    const LuaPlus::LuaObject actorTable = script::GetGlobal(state, name);
    if (actorTable.IsTable()) LoadActor(name, actorTable);
  }
  LuaPlus::LuaState::Destroy(state);
  return true;
}

// An actor is added only when it has a Frames table and its Type yields an object. Frame entries
// that are not tables are skipped, so an actor can end up with no frames; such an actor is never
// started or drawn.
void HOMRoomCutscene::LoadActor(const std::string& name, const LuaPlus::LuaObject& table) {
  const LuaPlus::LuaObject frames = script::GetField(table, "Frames");
  if (!frames.IsTable()) {
    VLOG(MSG_BADDATA, "Actor contains no frames! Unable to load " << name);
    return;
  }
  const std::string type = script::ReadString(table, "Type", std::string());
  const std::string fromData = script::ReadString(table, "FromData", std::string());
  cutscene::CutsceneObject* object = HOMCutsceneActorTypes::Instance().CreateObject(type, this);
  if (!object) {
    VLOG(MSG_BADDATA, "Invalid Type/FromData: Unable to load actor " << name);
    return;
  }
  // Without its data a character has no record and a room-item actor no item.
  object->name = name;
  if (!fromData.empty()) object->Init(fromData);
  CutsceneActor* actor = AddActor(object);
  actor->name = name;
  for (int i = 1; i <= frames.GetLength(); ++i) {
    const LuaPlus::LuaObject entry = frames.GetByIndex(i);
    if (entry.IsTable()) actor->frames.push_back(RoomCutsceneReadFrame(entry));
  }
}

// The scene takes ownership of the object and deletes it in the destructor. Whether the owner
// updates the object is read only once, here.
CutsceneActor* HOMRoomCutscene::AddActor(cutscene::CutsceneObject* object) {
  auto actor = std::make_unique<CutsceneActor>();
  actor->cutscene = this;
  actor->object = object;
  actor->updatedByOwner = object && object->IsUpdatedByOwner();
  actors_.push_back(std::move(actor));
  return actors_.back().get();
}

// Matching ignores case, and the first match in the current order wins. Render re-sorts that
// order.
CutsceneActor* HOMRoomCutscene::FindActor(const std::string& name) const {
  for (const auto& actor : actors_) {
    if (util::EqualsNoCase(actor->name, name)) return actor.get();
  }
  return nullptr;
}

bool HOMRoomCutscene::IsRaised(const std::string& name) const {
  return std::any_of(events_.begin(), events_.end(),
                     [&](const RaisedEvent& e) { return util::EqualsNoCase(e.name, name); });
}

void HOMRoomCutscene::RaiseEvent(const std::string& name, CutsceneActor* actor) {
  if (!IsRaised(name)) events_.push_back(RaisedEvent{name, actor});
}

Vec2 HOMRoomCutscene::WaypointPosition(int32_t) {
  return Vec2(0.0f, 0.0f);
}

// An index takes priority over coordinates. Pixels become screen fractions: at 1024 wide, x = 512
// gives 0.5. With neither coordinate above 0 the point resolves to (0, 0).
Vec2 HOMRoomCutscene::ResolvePoint(const CutscenePoint& point) const {
  if (point.index >= 0) return WaypointPosition(point.index);
  if (point.x <= 0 && point.y <= 0) return Vec2(0.0f, 0.0f);
  return Vec2(static_cast<float>(point.x) * ScreenMetrics.invWidth,
              static_cast<float>(point.y) * ScreenMetrics.invHeight);
}

// Walks actors from last to first; removed actors, and actors past their last frame, neither
// update nor count. A frame may start, move and finish in one call, but the next frame waits for
// the next call. finished_ is set once no actor has a frame left and is never cleared.
void HOMRoomCutscene::Update(float dt) {
  bool anyLeft = false;
  for (size_t i = actors_.size(); i > 0; --i) {
    CutsceneActor& actor = *actors_[i - 1];
    if (actor.removed) continue;
    if (actor.object && !actor.updatedByOwner) actor.object->Update(dt);
    CutsceneFrame* frame = actor.CurrentFrame();
    if (!frame) continue;
    if (frame->state == CutsceneFrame::kWaiting && CanStartFrame(actor, *frame)) {
      StartFrame(actor, *frame);
    }
    MoveStep(actor, *frame, dt);
    if (frame->state == CutsceneFrame::kMoved) FinishFrame(actor, *frame);
    anyLeft = true;
  }
  if (!anyLeft) finished_ = true;
}

// The checks run in order, so the delay only counts once the awaited event is raised. It adds the
// clock's frame time rather than dt: DelayTime 0.5 with 0.02-second frames passes at about the
// 25th check. A negative DelayTime means no wait.
bool HOMRoomCutscene::CanStartFrame(CutsceneActor& actor, CutsceneFrame& frame) {
  if (!actor.object) return false;
  if (!frame.DelayEvent.empty() && !IsRaised(frame.DelayEvent)) return false;
  if (frame.DelayTime > 0.0f) {
    actor.delayTime += GameClock::Instance().frameTime;
    if (actor.delayTime < frame.DelayTime) return false;
  }
  if (!frame.DelayAnimation) return true;
  actor.objectFrame = actor.object->frame;
  return RoomCutsceneAnimationAtEnd(*actor.object);
}

// The move time is Duration if positive, otherwise distance divided by MoveSpeed, otherwise one
// second. From (0.1, 0.1) to (0.4, 0.5) the distance is 0.5, so MoveSpeed 1 gives 0.5 s. Without a
// To the move time is 0 and the frame counts as moved on the next step.
void HOMRoomCutscene::StartFrame(CutsceneActor& actor, CutsceneFrame& frame) {
  cutscene::CutsceneObject* object = actor.object;
  if (!object) return;
  frame.state = CutsceneFrame::kRunning;
  actor.started = true;
  actor.delayTime = 0.0f;
  actor.objectFrame = 0;
  if (frame.From.IsSet()) object->SetPosition(ResolvePoint(frame.From));
  actor.start = object->position;
  actor.current = object->position;
  float moveTime = 0.0f;
  if (frame.To.IsSet()) {
    actor.target = ResolvePoint(frame.To);
    if (frame.Duration > 0.0f) {
      moveTime = frame.Duration;
    } else if (frame.MoveSpeed > 0.0f) {
      const Vec2 d = actor.target - actor.start;
      moveTime = std::sqrt(d.x * d.x + d.y * d.y) / frame.MoveSpeed;
    } else {
      moveTime = 1.0f;
    }
  } else {
    actor.target = object->position;
  }
  actor.moveTimer.duration = moveTime;
  actor.moveTimer.remaining = moveTime;
  object->SetFlipped(frame.Flip);
  if (!frame.SetAnimation.empty()) object->SetAnimation(frame.SetAnimation);
  if (!frame.TriggerAudio.empty()) audio::Audio::Instance().PlaySample(frame.TriggerAudio, 1.0f);
}

// Each step places the object on the straight line from start to target at the timer's progress.
// The step in which remaining drops below zero only marks the frame moved.
void HOMRoomCutscene::MoveStep(CutsceneActor& actor, CutsceneFrame& frame, float dt) {
  if (frame.state != CutsceneFrame::kRunning || !actor.object) return;
  if (actor.moveTimer.duration <= 0.0f) {
    frame.state = CutsceneFrame::kMoved;
    return;
  }
  actor.moveTimer.Advance(dt);
  if (actor.moveTimer.remaining < 0.0f) {
    frame.state = CutsceneFrame::kMoved;
    return;
  }
  const float p = actor.moveTimer.GetProgress();
  actor.object->SetFlipped(frame.Flip);
  // A SetSort of 0 leaves the sort alone; any other value is reapplied on every step.
  if (frame.SetSort != 0) actor.object->SetSort(static_cast<float>(frame.SetSort));
  actor.current = actor.start + (actor.target - actor.start) * p;
  actor.object->SetPosition(actor.current);
}

// The state check makes a repeat call do nothing, so the event, the handler call and the index
// step each happen once per frame. ToDelete hides the actor from Update and Render, but the scene
// keeps it and its object until destruction.
void HOMRoomCutscene::FinishFrame(CutsceneActor& actor, CutsceneFrame& frame) {
  if (frame.state == CutsceneFrame::kFinished) return;
  frame.state = CutsceneFrame::kFinished;
  if (!frame.TriggerEvent.empty()) RaiseEvent(frame.TriggerEvent, &actor);
  if (handler && !frame.CustomAction.empty()) {
    handler(frame.CustomAction, frame.CustomTarget, &actor, user);
  }
  if (frame.ToDelete) actor.removed = true;
  ++actor.frameIndex;
}

// Sorts actors_ itself, so later Updates and FindActor see ascending sort order; actors without an
// object sort as 0, and ties keep their order. An actor stays hidden until its first frame starts.
void HOMRoomCutscene::Render(const Vec2& origin, float scale) {
  std::stable_sort(
      actors_.begin(), actors_.end(),
      [](const std::unique_ptr<CutsceneActor>& a, const std::unique_ptr<CutsceneActor>& b) {
        const float sa = a->object ? a->object->sort : 0.0f;
        const float sb = b->object ? b->object->sort : 0.0f;
        return sa < sb;
      });
  for (const auto& actor : actors_) {
    if (!actor->removed && actor->object && actor->started) actor->object->Render(origin, scale);
  }
}

}  // namespace hom
