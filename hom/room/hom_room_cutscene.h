// A small scripted scene played inside a room: actors made by type name, each working through
// its own list of timed frames. A frame may wait (time, a named event, the end of the actor's
// animation), then place, move, flip and sort the actor, start an animation or a sound, and at
// its end raise an event, hand an action list to the holder, or remove the actor.
// File: a global table "Cutscene" ({Music, Waypoints, NextCutscene, Actors = {names}}) and one
// global table per actor ({Type, FromData, Frames = {...}}).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/counter.h"
#include "core/math_vector.h"

namespace cutscene {
class CutsceneObject;
}
namespace LuaPlus {
class LuaObject;
}

namespace hom {

class HOMRoomCutscene;

// {index, x, y}, all -1 when not set; x and y in pixels, index a waypoint.
struct CutscenePoint {
  int32_t index = -1;
  int32_t x = -1;
  int32_t y = -1;
  bool IsSet() const { return x > 0 || y > 0 || index >= 0; }
};

struct CutsceneFrame {
  static constexpr int32_t kWaiting = 0;
  static constexpr int32_t kRunning = 1;
  static constexpr int32_t kMoved = 2;
  static constexpr int32_t kFinished = 3;

  int32_t state = kWaiting;
  float DelayTime = -1.0f;
  std::string DelayEvent;
  bool DelayAnimation = false;
  std::string SetAnimation;
  std::string TriggerEvent;
  std::string TriggerAudio;
  std::string TriggerVFX;
  std::string RoomAction;
  std::string CustomAction;
  std::string CustomTarget;
  int32_t SetSort = 0;
  CutscenePoint From;
  CutscenePoint To;
  float Duration = -1.0f;
  float MoveSpeed = 1.0f;
  bool ToDelete = false;
  bool Flip = false;
};

struct CutsceneActor {
  HOMRoomCutscene* cutscene = nullptr;
  std::string name;
  bool started = false;
  bool updatedByOwner = false;
  bool removed = false;
  cutscene::CutsceneObject* object = nullptr;
  std::vector<CutsceneFrame> frames;
  int32_t frameIndex = 0;
  math::Counter moveTimer{0.0f, 0.0f};
  Vec2 start{0.0f, 0.0f};
  Vec2 target{0.0f, 0.0f};
  Vec2 current{0.0f, 0.0f};
  float delayTime = 0.0f;
  int32_t objectFrame = 0;

  CutsceneFrame* CurrentFrame() {
    return frameIndex >= 0 && frameIndex < static_cast<int32_t>(frames.size())
               ? &frames[static_cast<size_t>(frameIndex)]
               : nullptr;
  }
};

class HOMRoomCutscene {
 public:
  // (action list, target name, actor, user word).
  using CustomActionHandler = void (*)(const std::string& action, const std::string& target,
                                       CutsceneActor* actor, void* user);
  struct RaisedEvent {
    std::string name;
    CutsceneActor* actor = nullptr;
  };

  HOMRoomCutscene() = default;
  // Deletes every actor with its object.
  ~HOMRoomCutscene();
  HOMRoomCutscene(const HOMRoomCutscene&) = delete;
  HOMRoomCutscene& operator=(const HOMRoomCutscene&) = delete;

  void Update(float dt);
  void Render(const Vec2& origin, float scale);
  // Called once by the holder; false (logged) when the file does not run or lacks its tables.
  bool Load(const std::string& path);

  // Records the event with the actor unless one of that name (ignoring case) is raised.
  void RaiseEvent(const std::string& name, CutsceneActor* actor);
  bool IsRaised(const std::string& name) const;
  // Screen fractions of a point; every waypoint index lands on (0, 0).
  Vec2 ResolvePoint(const CutscenePoint& point) const;
  static Vec2 WaypointPosition(int32_t index);

  CutsceneActor* FindActor(const std::string& name) const;
  const std::vector<std::unique_ptr<CutsceneActor>>& Actors() const { return actors_; }
  const std::vector<RaisedEvent>& Events() const { return events_; }
  bool IsFinished() const { return finished_; }
  const std::string& GetFileName() const { return fileName_; }

  CustomActionHandler handler = nullptr;
  void* user = nullptr;
  std::string Music;
  std::string Waypoints;
  std::string NextCutscene;

 private:
  void LoadActor(const std::string& name, const LuaPlus::LuaObject& table);
  CutsceneActor* AddActor(cutscene::CutsceneObject* object);
  bool CanStartFrame(CutsceneActor& actor, CutsceneFrame& frame);
  void StartFrame(CutsceneActor& actor, CutsceneFrame& frame);
  void MoveStep(CutsceneActor& actor, CutsceneFrame& frame, float dt);
  void FinishFrame(CutsceneActor& actor, CutsceneFrame& frame);

  std::vector<RaisedEvent> events_;
  std::string fileName_;
  std::vector<std::unique_ptr<CutsceneActor>> actors_;
  bool finished_ = false;
};

}  // namespace hom
