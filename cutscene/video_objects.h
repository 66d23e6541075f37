// The actors of a keyframed video: one object class with a name, a box, a drawing order
// (its ID), flags, one visual and one keyframe timeline; the five object types differ only
// in the visual they are made with.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/math_vector.h"
#include "core/named_set.h"
#include "cutscene/keyframe_timeline.h"
#include "platform/luaplus/luaplus.h"

class WriteLua;

namespace cutscene {

class Video;
class VideoVis;

class VideoObject {
 public:
  explicit VideoObject(Video* owner);
  virtual ~VideoObject();
  VideoObject(const VideoObject&) = delete;
  VideoObject& operator=(const VideoObject&) = delete;

  virtual void Render(const Vec2& origin, float scale);
  // The drawn box, the mask preview and the motion path.
  virtual void RenderDebug(const Vec2& origin, float scale);
  virtual void Tick(float dt);
  // Evaluates the timeline since the last time and applies a keyframe that became current.
  virtual void SetTime(float time);
  virtual void Save(WriteLua& writer);
  virtual void Load(const LuaPlus::LuaObject& entry);
  // Only when the name differs from the visual's current one.
  virtual void SetImage(const std::string& imageName);
  virtual void ReleaseTargets();
  virtual void Reset();
  virtual bool CanPurge() { return true; }
  virtual bool IsFinished() { return finished; }
  virtual void SaveExtra(WriteLua& /*writer*/) {}
  virtual void LoadExtra(const LuaPlus::LuaObject& /*entry*/) {}

  bool HitTest(const Vec2& point);
  void Rewind();
  // Replaces the visual; none for a name that is not registered.
  VideoVis* SetVisual(const std::string& typeName);
  // The smallest ID that no object of the owner's list carries.
  void AssignNewId();
  VideoKeyframe* FindKeyframeAtVideoFrame() const;
  void SetKeyframe(int32_t frame);
  void CaptureKeyframe(VideoKeyframe* keyframe) const;

  bool IsEnabled() const { return enabled; }
  VideoVis* GetVisual() const { return visual.get(); }
  Video* GetVideo() const { return owner; }

  Video* owner = nullptr;
  std::string type;
  std::string name;
  Vec2 size{0.1f, 0.1f};
  Vec2 position{0.0f, 0.0f};
  bool visible = true;
  bool flipped = false;
  bool additive = false;
  bool enabled = true;
  bool canClick = false;
  bool canMask = true;
  // Set to delete the object: the list drops it at the end of the video's next Tick.
  bool finished = false;
  uint32_t color = 0xFFFFFFFFu;
  int32_t id = -1;
  std::unique_ptr<VideoVis> visual;
  VideoTimeline timeline;
  float rotation = 0.0f;
  float scale = 1.0f;
  Vec2 drawnMin{0.0f, 0.0f};
  Vec2 drawnMax{0.0f, 0.0f};
  float lastTime = 0.0f;
};

class VideoObjectFactory : public num::MetaFactory1<VideoObject, Video*> {
 public:
  static VideoObjectFactory& Instance();
  // The object with its type name stored; none, with an error line, for an unknown type.
  static std::unique_ptr<VideoObject> Create(const std::string& typeName, Video* video);
  static void ListTypes(std::vector<std::string>& out);

 private:
  VideoObjectFactory();
};

}  // namespace cutscene
