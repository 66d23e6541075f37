// Keyframe timelines: sampled channels, the spline path, keyframe order and which keyframe
// is current at a frame.
#include "cutscene/keyframe_timeline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cutscene/video.h"
#include "cutscene/video_objects.h"

namespace {

using cutscene::VideoKeyframe;
using cutscene::VideoTimeline;

// Builds a keyframe at the given frame and position. Every other channel keeps the value
// VideoKeyframe gives it.
VideoKeyframe* Key(int32_t frame, float x, float y = 0.0f) {
  auto* k = new VideoKeyframe();
  k->frame = frame;
  k->position = Vec2(x, y);
  return k;
}

// A single keyframe gives constant channels even far past its own frame. GetColor packs alpha,
// red, green, blue from the high byte down, so here that is 0x7F, 0xFF, 0x00, 0x00.
TEST(KeyframeTimelineTest, OneKeyframeHoldsEveryChannelAtAnyTime) {
  VideoTimeline timeline(nullptr);
  VideoKeyframe* k = Key(12, 0.3f, 0.7f);
  k->rotation = 45.0f;
  k->scale = 2.0f;
  k->color = math::Vec4(1.0f, 0.0f, 0.0f, 0.5f);
  timeline.AddKeyframe(k);
  for (float t : {0.0f, 0.4f, 1.0f, 29.0f}) {
    SCOPED_TRACE(t);
    EXPECT_FLOAT_EQ(timeline.GetPosition(t).x, 0.3f);
    EXPECT_FLOAT_EQ(timeline.GetPosition(t).y, 0.7f);
    EXPECT_FLOAT_EQ(timeline.GetRotation(t), 45.0f);
    EXPECT_FLOAT_EQ(timeline.GetScale(t), 2.0f);
    // Alpha 0.5 x 255 truncates to 127.
    EXPECT_EQ(timeline.GetColor(t), 0x7FFF0000u);
  }
  // The span comes out as 1.0 even though one keyframe covers no frames.
  EXPECT_FLOAT_EQ(timeline.GetSpan(), 1.0f);
}

TEST(KeyframeTimelineTest, ChannelsAreSampledNotInterpolatedExactly) {
  VideoTimeline timeline(nullptr);
  timeline.AddKeyframe(Key(0, 0.2f));
  timeline.AddKeyframe(Key(30, 0.8f));
  // A span of 1.0 for frames 0 to 30 ties one frame to about 1/30 of a time unit.
  EXPECT_NEAR(timeline.GetSpan(), 1.0f, 1e-6f);
  // Sample 128 of 256: 0.2 + 128 x 0.6 / 255.
  const float mid = timeline.GetPosition(0.5f).x;
  EXPECT_NEAR(mid, 0.2f + 128.0f * 0.6f / 255.0f, 1e-5f);
  // 0.2 + 128 × 0.6 / 255 is about 0.50118, so an exact linear blend would fail this check.
  EXPECT_NE(mid, 0.5f);
  EXPECT_NEAR(timeline.GetPosition(1.0f).x, 0.8f, 1e-6f);
  EXPECT_NEAR(timeline.GetPosition(5.0f).x, 0.8f, 1e-6f);  // past the end: the last sample
  EXPECT_NEAR(timeline.GetPosition(0.0f).x, 0.2f, 1e-6f);
}

// With frames 0, 3, 50 and 60, half the span is frame 30, which lies between the second and third
// keyframes. The spline instead lands exactly on the third keyframe's position.
TEST(KeyframeTimelineTest, SplineTreatsKeyframesAsEvenlySpaced) {
  VideoTimeline timeline(nullptr);
  timeline.useSpline = true;
  timeline.AddKeyframe(Key(0, 0.1f, 0.1f));
  timeline.AddKeyframe(Key(3, 0.2f, 0.4f));
  timeline.AddKeyframe(Key(50, 0.6f, 0.3f));  // frames far from even
  timeline.AddKeyframe(Key(60, 0.9f, 0.9f));
  // Taking the halfway time from GetStartTime and GetSpan keeps the check independent of where the
  // timeline starts.
  const float half = timeline.GetStartTime() + timeline.GetSpan() * 0.5f;
  const Vec2 p = timeline.GetPosition(half);
  EXPECT_NEAR(p.x, 0.6f, 1e-5f);
  EXPECT_NEAR(p.y, 0.3f, 1e-5f);
}

TEST(KeyframeTimelineTest, KeyframesPlayInFrameOrderWhateverTheirOrderOfAddition) {
  VideoTimeline timeline(nullptr);
  timeline.AddKeyframe(Key(20, 0.9f));
  timeline.AddKeyframe(Key(0, 0.1f));
  timeline.AddKeyframe(Key(10, 0.5f));
  // Keyframes() returns the keyframes sorted by frame, not in the order they were added.
  ASSERT_EQ(timeline.Keyframes().size(), 3u);
  EXPECT_EQ(timeline.Keyframes()[0]->frame, 0);
  EXPECT_EQ(timeline.Keyframes()[2]->frame, 20);
  EXPECT_NEAR(timeline.GetPosition(0.0f).x, 0.1f, 1e-6f);
  EXPECT_NEAR(timeline.GetPosition(20.0f * cutscene::kVideoFrameTime).x, 0.9f, 1e-6f);
}

TEST(KeyframeTimelineTest, KeyframeIsCurrentFromTheFrameAfterItsOwn) {
  VideoTimeline timeline(nullptr);
  timeline.AddKeyframe(Key(0, 0.0f));
  timeline.AddKeyframe(Key(10, 1.0f));
  timeline.AddKeyframe(Key(20, 1.0f));
  const auto& keys = timeline.Keyframes();
  struct Case {
    int32_t frame;
    size_t expected;
  };
  // A keyframe becomes current only on the frame after its own: frame 10 still gives key 0 and
  // frame 11 gives key 1. Frames at or before the first keyframe give the first keyframe rather
  // than null.
  for (const Case& c :
       std::vector<Case>{{-5, 0}, {0, 0}, {10, 0}, {11, 1}, {20, 1}, {21, 2}, {500, 2}}) {
    SCOPED_TRACE(c.frame);
    EXPECT_EQ(timeline.FindCurrentKeyframe(c.frame), keys[c.expected]);
  }
  // AtOrBefore includes the given frame and returns null before the first keyframe. After is
  // strict, so frame 20 has no later keyframe.
  EXPECT_EQ(timeline.FindKeyframeAtOrBefore(15), keys[1]);
  EXPECT_EQ(timeline.FindKeyframeAtOrBefore(-1), nullptr);
  EXPECT_EQ(timeline.FindKeyframeAfter(10), keys[2]);
  EXPECT_EQ(timeline.FindKeyframeAfter(20), nullptr);
}

TEST(KeyframeTimelineTest, KeyframesSharingOneFrameCountAsOne) {
  VideoTimeline timeline(nullptr);
  timeline.AddKeyframe(Key(7, 0.25f));
  timeline.AddKeyframe(Key(7, 0.75f));
  // Two keyframes on one frame still give a span of 1.0 and finite positions. The one added first
  // supplies the value.
  EXPECT_FLOAT_EQ(timeline.GetSpan(), 1.0f);
  for (float t : {0.0f, 7.0f * cutscene::kVideoFrameTime, 2.0f}) {
    const Vec2 p = timeline.GetPosition(t);
    EXPECT_TRUE(std::isfinite(p.x));
    EXPECT_FLOAT_EQ(p.x, 0.25f);
  }
}

TEST(KeyframeTimelineTest, EvaluateReportsOnlyTheLaterOfTwoCrossedKeyframes) {
  VideoTimeline timeline(nullptr);
  timeline.AddKeyframe(Key(0, 0.0f));
  timeline.AddKeyframe(Key(5, 0.0f));
  timeline.AddKeyframe(Key(10, 0.0f));
  const auto& keys = timeline.Keyframes();
  // No forced report pending: the first report waits for a change.
  EXPECT_EQ(timeline.Evaluate(0.0f, 0.1f, nullptr), nullptr);
  // Frames 3 to 12 cross both keyframes 5 and 10.
  EXPECT_EQ(timeline.Evaluate(0.1f, 0.4f, nullptr), keys[2]);
  // Times 0.4 to 0.5 are frames 12 to 15, which cross no keyframe, so nothing is reported.
  EXPECT_EQ(timeline.Evaluate(0.4f, 0.5f, nullptr), nullptr);
  // With forceTrigger set, even a zero-length interval reports the keyframe current at frame 15,
  // which is key 10. The flag is then cleared.
  timeline.forceTrigger = true;
  EXPECT_EQ(timeline.Evaluate(0.5f, 0.5f, nullptr), keys[2]);
  EXPECT_FALSE(timeline.forceTrigger);
}

TEST(KeyframeTimelineTest, ColourIsTintedByTheVideo) {
  cutscene::Video video;
  video.tint = math::Vec4(0.5f, 1.0f, 1.0f, 1.0f);
  VideoTimeline timeline(&video);
  VideoKeyframe* k = Key(0, 0.0f);
  k->color = math::Vec4(1.0f, 1.0f, 0.0f, 1.0f);
  timeline.AddKeyframe(k);
  // Tint multiplies each channel: red 1 × 0.5 becomes 0x7F, green stays 0xFF, blue 0, alpha 0xFF.
  EXPECT_EQ(timeline.GetColor(0.0f), 0xFF7FFF00u);
}

TEST(KeyframeTimelineTest, RemoveKeyframeRebuilds) {
  VideoTimeline timeline(nullptr);
  VideoKeyframe* a = Key(0, 0.2f);
  timeline.AddKeyframe(a);
  timeline.AddKeyframe(Key(30, 0.8f));
  VideoKeyframe stray;
  // A keyframe that is not in the timeline gives false.
  EXPECT_FALSE(timeline.RemoveKeyframe(&stray));
  EXPECT_TRUE(timeline.RemoveKeyframe(a));
  // After removal the samples are rebuilt, so the remaining keyframe holds from time 0.
  EXPECT_NEAR(timeline.GetPosition(0.0f).x, 0.8f, 1e-6f);
}

}  // namespace
