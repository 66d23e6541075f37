/*
 * Holds a video object's keyframes as owned raw pointers sorted by frame. It turns them into
 * curves for position, scale, rotation and colour over a normalized 0..1 span. Load reads them
 * from a Lua table and Save writes the same fields back, and Load, AddKeyframe and RemoveKeyframe
 * all end in Rebuild. Evaluate writes the interpolated state into an object and returns a keyframe
 * only when the current one changes, or once right after Load.
 */
#include "cutscene/keyframe_timeline.h"

#include <algorithm>
#include <cmath>

#include "core/spline.h"
#include "cutscene/video.h"
#include "cutscene/video_objects.h"
#include "script/script_runtime.h"
#include "script/write_lua.h"

namespace cutscene {

namespace {

// Used with stable_sort, so keyframes that share a frame keep their insertion order.
bool KeyframeFrameLess(const VideoKeyframe* a, const VideoKeyframe* b) {
  return a->frame < b->frame;
}

uint32_t TimelineChannel(float value, float tint) {
  // The negated comparison also sends NaN to zero; in range the value is truncated and only its
  // low byte kept: 1.0 at full tint gives 255, 0.5 gives 127.
  const float scaled = value * tint * 255.0f;
  // A colour far outside 0..1 in a file has no 32-bit value: it packs as zero.
  if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) return 0;
  return static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu;
}

int32_t TimelineFrameOf(float time) {
  // Truncates toward zero, so a positive time between two frames maps to the earlier one.
  return static_cast<int32_t>(time * kVideoFrameRate);
}

}  // namespace

VideoTimeline::~VideoTimeline() {
  ClearKeyframes();
}

void VideoTimeline::ClearKeyframes() {
  for (VideoKeyframe* k : keyframes_) delete k;
  keyframes_.clear();
}

void VideoTimeline::Save(WriteLua& writer) const {
  writer.BeginTable("Timeline");
  for (const VideoKeyframe* k : keyframes_) {
    // Each keyframe is an unnamed entry in the Timeline table, with booleans written as 0 or 1.
    writer.BeginTable("");
    writer.WriteInt("Frame", k->frame);
    writer.WriteVec2("Pos", k->position);
    writer.WriteFloat("Scale", k->scale);
    writer.WriteFloat("Rotation", k->rotation);
    writer.WriteColor("Color", k->color);
    writer.WriteInt("IsVisible", k->visible ? 1 : 0);
    writer.WriteInt("IsAdditive", k->additive ? 1 : 0);
    writer.WriteInt("IsFlipped", k->flipped ? 1 : 0);
    writer.WriteString("TriggerEvent", k->event);
    writer.WriteString("TriggerSound", k->sound);
    writer.WriteString("Image", k->image);
    writer.WriteInt("Sort", k->sort);
    writer.EndTable(true);
  }
  writer.EndTable(true);
}

void VideoTimeline::Load(const LuaPlus::LuaObject& entry) {
  ClearKeyframes();
  // Makes the next Evaluate report the current keyframe even if it did not change.
  forceTrigger = true;
  const LuaPlus::LuaObject table = script::GetField(entry, "Timeline");
  if (table.IsTable()) {
    const int count = table.GetLength();
    // Lua arrays are 1-based; entries that are not tables are skipped and missing fields take the
    // defaults below.
    for (int i = 1; i <= count; ++i) {
      const LuaPlus::LuaObject item = table.GetByIndex(i);
      if (!item.IsTable()) continue;
      auto* k = new VideoKeyframe();
      k->frame = script::ReadInt(item, "Frame", 0);
      k->position = script::ReadVec2(item, "Pos", Vec2(0.0f, 0.0f));
      if (video) k->position = video->NativeToScreen(k->position);
      k->rotation = script::ReadFloat(item, "Rotation", 0.0f);
      k->scale = script::ReadFloat(item, "Scale", 1.0f);
      k->color = script::ReadColor(item, "Color", math::Vec4(1.0f, 1.0f, 1.0f, 1.0f));
      k->visible = script::ReadBool(item, "IsVisible", true);
      k->flipped = script::ReadBool(item, "IsFlipped", false);
      k->additive = script::ReadBool(item, "IsAdditive", false);
      k->event = script::ReadString(item, "TriggerEvent", "");
      k->sound = script::ReadString(item, "TriggerSound", "");
      k->image = script::ReadString(item, "Image", "");
      k->sort = script::ReadInt(item, "Sort", 0);
      keyframes_.push_back(k);
    }
  }
  Rebuild();
}

void VideoTimeline::SetCurvesFrom(const std::vector<VideoKeyframe*>& keys) {
  math::CurveTable* curves[] = {&posX_, &posY_,  &scale_, &rotation_,
                                &red_,  &green_, &blue_,  &alpha_};
  for (math::CurveTable* c : curves) c->Clear();
  for (const VideoKeyframe* k : keys) {
    // u places the key on the 0..1 span: with keys at frames 0 and 60, a key at frame 30 gets u =
    // 0.5; a lone key sits at 0.
    const float u =
        keys.size() < 2 ? 0.0f : (static_cast<float>(k->frame) * kVideoFrameTime - start_) / span_;
    posX_.AddPoint(k->position.x, u);
    posY_.AddPoint(k->position.y, u);
    scale_.AddPoint(k->scale, u);
    rotation_.AddPoint(k->rotation, u);
    red_.AddPoint(k->color.x, u);
    green_.AddPoint(k->color.y, u);
    blue_.AddPoint(k->color.z, u);
    alpha_.AddPoint(k->color.w, u);
  }
  for (math::CurveTable* c : curves) c->Build();
}

void VideoTimeline::Rebuild() {
  std::stable_sort(keyframes_.begin(), keyframes_.end(), KeyframeFrameLess);
  // span_ stays 1 unless two keyframes lie on different frames, and start_ and end_ change only in
  // that case.
  span_ = 1.0f;
  // With no keyframes the curves keep their old points; Evaluate returns early in that case.
  if (keyframes_.empty()) return;
  if (keyframes_.size() >= 2) {
    const float start = static_cast<float>(keyframes_.front()->frame) * kVideoFrameTime;
    const float end = static_cast<float>(keyframes_.back()->frame) * kVideoFrameTime;
    // Keyframes that all share one frame count as one keyframe: no span to divide by.
    if (end - start > 0.0f) {
      start_ = start;
      end_ = end;
      span_ = end - start;
      SetCurvesFrom(keyframes_);
      return;
    }
  }
  // One keyframe, or several on one frame: the curves are built from the first keyframe alone.
  SetCurvesFrom({keyframes_.front()});
}

Vec2 VideoTimeline::GetPosition(float time) const {
  const float u = Fraction(time);
  const int n = static_cast<int>(keyframes_.size());
  if (useSpline && n > 2) {
    // Splits u into n equal parts whatever the keyframes' frames: with 4 keys and u = 0.6, f = 2.4
    // and i = 2, and the spline runs through keys 1, 2, 3 and 3 (clamped) at t = 0.4.
    const float f = static_cast<float>(n) * u;
    const int i = static_cast<int>(f);
    // Indices before the first or past the last keyframe clamp to the end keys.
    auto point = [&](int k) -> const Vec2& {
      if (k < 0) return keyframes_.front()->position;
      if (k >= n) return keyframes_.back()->position;
      return keyframes_[static_cast<size_t>(k)]->position;
    };
    Vec2 out;
    math::CatmullRom(out, point(i - 1), point(i), point(i + 1), point(i + 2),
                     f - static_cast<float>(i));
    return out;
  }
  return Vec2(posX_.Lookup(u), posY_.Lookup(u));
}

uint32_t VideoTimeline::GetColor(float time) const {
  const float u = Fraction(time);
  const math::Vec4 tint = video ? video->tint : math::Vec4(1.0f, 1.0f, 1.0f, 1.0f);
  // Packs one 32-bit value with alpha in the top byte, then red, green and blue, each scaled by
  // the video tint, or by white without a video.
  return TimelineChannel(alpha_.Lookup(u), tint.w) << 24 |
         TimelineChannel(red_.Lookup(u), tint.x) << 16 |
         TimelineChannel(green_.Lookup(u), tint.y) << 8 | TimelineChannel(blue_.Lookup(u), tint.z);
}

VideoKeyframe* VideoTimeline::Evaluate(float lastTime, float time, VideoObject* object) {
  if (keyframes_.empty()) return nullptr;
  if (object) {
    const float u = Fraction(time);
    object->color = GetColor(time);
    object->position = GetPosition(time);
    object->rotation = rotation_.Lookup(u);
    object->scale = scale_.Lookup(u);
  }
  VideoKeyframe* before = FindCurrentKeyframe(TimelineFrameOf(lastTime));
  VideoKeyframe* now = FindCurrentKeyframe(TimelineFrameOf(time));
  if (forceTrigger) {
    forceTrigger = false;
    return now;
  }
  // Compares the keyframes current at the previous and the new time, so a keyframe is returned
  // once as playback crosses into it.
  return before != now ? now : nullptr;
}

void VideoTimeline::AddKeyframe(VideoKeyframe* keyframe) {
  if (!keyframe) return;
  // The timeline takes ownership; a null pointer is ignored.
  keyframes_.push_back(keyframe);
  Rebuild();
}

bool VideoTimeline::RemoveKeyframe(VideoKeyframe* keyframe) {
  auto it = std::find(keyframes_.begin(), keyframes_.end(), keyframe);
  if (it == keyframes_.end()) return false;
  // The keyframe is deleted, so the caller's pointer is no longer valid; a pointer not held here
  // is left alone and false is returned.
  delete *it;
  keyframes_.erase(it);
  Rebuild();
  return true;
}

VideoKeyframe* VideoTimeline::FindCurrentKeyframe(int32_t frame) const {
  if (keyframes_.empty()) return nullptr;
  // With frames 0, 10 and 20, frames 5 and 10 both give the key at 0, frame 11 gives the key at
  // 10, and anything past 20 gives the last.
  if (keyframes_.front()->frame >= frame) return keyframes_.front();
  for (size_t i = 0; i + 1 < keyframes_.size(); ++i) {
    if (keyframes_[i + 1]->frame >= frame) return keyframes_[i];
  }
  return keyframes_.back();
}

VideoKeyframe* VideoTimeline::FindKeyframeAtOrBefore(int32_t frame) const {
  VideoKeyframe* found = nullptr;
  for (VideoKeyframe* k : keyframes_) {
    // Scanning every keyframe in frame order leaves the last one at or before the frame, or null
    // when all are later.
    if (k->frame <= frame) found = k;
  }
  return found;
}

VideoKeyframe* VideoTimeline::FindKeyframeAfter(int32_t frame) const {
  for (VideoKeyframe* k : keyframes_) {
    if (k->frame > frame) return k;
  }
  return nullptr;
}

}  // namespace cutscene
