// The keyframe timeline of a video object: keyframes sorted by frame, sampled into curves of
// position, rotation, scale and colour; picture, flags, sound and event change in steps, a
// keyframe being current from the frame after its own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/curve_table.h"
#include "core/math_vector.h"
#include "platform/luaplus/luaplus.h"

class WriteLua;

namespace cutscene {

class Video;
class VideoObject;

// One frame time; the clock runs on float seconds.
constexpr float kVideoFrameTime = 0.033333335f;
// Frames per second as the frame numbers are taken (just below 30).
constexpr float kVideoFrameRate = 29.999998f;

struct VideoKeyframe {
  int32_t frame = 0;
  Vec2 position{0.0f, 0.0f};
  float rotation = 0.0f;
  float scale = 1.0f;
  math::Vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  bool visible = true;
  bool flipped = false;
  bool additive = false;
  std::string event;
  std::string sound;
  std::string image;
  int32_t sort = 0;  // kept for the file; playback ignores it
};

class VideoTimeline {
 public:
  explicit VideoTimeline(Video* owner) : video(owner) {}
  virtual ~VideoTimeline();
  VideoTimeline(const VideoTimeline&) = delete;
  VideoTimeline& operator=(const VideoTimeline&) = delete;

  // Writes the `Timeline` table into the object's entry.
  virtual void Save(WriteLua& writer) const;
  // Reads the `Timeline` table of the object's entry; the next evaluation reports the
  // current keyframe whether or not it changed.
  virtual void Load(const LuaPlus::LuaObject& entry);

  void Rebuild();
  // Writes the sampled channels into the object (when given) and returns the keyframe that
  // became current between the two times, or none.
  VideoKeyframe* Evaluate(float lastTime, float time, VideoObject* object);
  Vec2 GetPosition(float time) const;
  // Packed ARGB, times the video's tint.
  uint32_t GetColor(float time) const;
  float GetRotation(float time) const { return rotation_.Lookup(Fraction(time)); }
  float GetScale(float time) const { return scale_.Lookup(Fraction(time)); }

  // Takes the keyframe and rebuilds.
  void AddKeyframe(VideoKeyframe* keyframe);
  // False when the keyframe is not on this timeline; else deletes it and rebuilds.
  bool RemoveKeyframe(VideoKeyframe* keyframe);
  void ClearKeyframes();
  VideoKeyframe* FindCurrentKeyframe(int32_t frame) const;
  VideoKeyframe* FindKeyframeAtOrBefore(int32_t frame) const;
  VideoKeyframe* FindKeyframeAfter(int32_t frame) const;

  const std::vector<VideoKeyframe*>& Keyframes() const { return keyframes_; }
  float GetStartTime() const { return start_; }
  float GetEndTime() const { return end_; }
  float GetSpan() const { return span_; }

  Video* video = nullptr;
  bool useSpline = false;
  bool forceTrigger = false;

 private:
  float Fraction(float time) const { return (time - start_) / span_; }
  void SetCurvesFrom(const std::vector<VideoKeyframe*>& keys);

  std::vector<VideoKeyframe*> keyframes_;  // owned
  math::CurveTable posX_;
  math::CurveTable posY_;
  math::CurveTable red_;
  math::CurveTable green_;
  math::CurveTable blue_;
  math::CurveTable alpha_;
  math::CurveTable rotation_;
  math::CurveTable scale_;
  float start_ = 0.0f;
  float end_ = 0.0f;
  float span_ = 1.0f;
};

}  // namespace cutscene
