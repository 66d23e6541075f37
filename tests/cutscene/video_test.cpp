// Keyframed videos: the file as text, the clock, playback past the end, keyframe triggers,
// object ids and hit tests, the native-size mapping, and the video cache.
#include "cutscene/video.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/boot_loader.h"
#include "core/hash.h"
#include "core/screen_metrics.h"
#include "cutscene/video_hooks.h"
#include "cutscene/video_objects.h"
#include "cutscene/video_visuals.h"
#include "graphics/fake_graphics.h"
#include "shell/game_app.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"
#include "ui/biped_file.h"
#include "ui/biped_instance.h"
#include "ui/ui_video_widget.h"

namespace {

using cutscene::Video;
using cutscene::VideoCache;
using cutscene::VideoObject;

// Objects without visuals (their Vis names none) keep the tests free of pictures.
const char* const kTwoKeyVideo = R"(
VideoSettings = { Looping = 1, DisableMask = 0, NativeWidth = 1024, NativeHeight = 768 }
VideoObjects = {
  { Type = "sprite", Name = "a", ID = 0, Pos = { 0.5, 0.5 }, Size = { 0.2, 0.1 },
    Vis = "none",
    Timeline = {
      { Frame = 0, Pos = { 0.1, 0.5 }, TriggerEvent = "start" },
      { Frame = 9, Pos = { 0.9, 0.5 }, TriggerEvent = "end", Color = { 1, 0, 0, 1 } },
    } },
}
)";

// Each test gets a fresh temporary folder as its working folder, a 1024 x 768 screen and a
// cutscenes subfolder. Videos are written there and loaded by their relative path.
class VideoTest : public ::testing::Test {
 protected:
  VideoTest() : cwd_(dir_.path()) {
    // The native-size test expects this screen. A video authored at 512 x 384 halves its distances
    // from the centre only because the screen is twice that size.
    SetScreenMetrics(1024, 768);
    std::filesystem::create_directories(dir_.File("cutscenes"));
  }
  // A name such as "clip" becomes cutscenes/clip.lua. The cache test expects the cache to resolve
  // the bare name to the same path.
  void WriteVideo(const std::string& name, const std::string& text) {
    dir_.Write("cutscenes/" + name + ".lua", text);
  }
  // Has the signature of the video's eventCallback. The user pointer is the
  // std::vector<std::string> given as eventUser, and each fired keyframe's event string is
  // appended in firing order.
  static void CountEvent(VideoObject* /*object*/, cutscene::VideoKeyframe* keyframe, void* user) {
    static_cast<std::vector<std::string>*>(user)->push_back(keyframe->event);
  }

  // Members are built in declaration order, so the folder exists before cwd_ moves into it. On
  // teardown the working folder is restored before the folder is removed.
  testing_support::TempDir dir_;
  testing_support::ScopedWorkingFolder cwd_;
};

// The expected text lists the partsys (ID 1) before the sprite (ID 3), although the file gives the
// sprite first, so saved objects follow their IDs. Defaults are filled in (empty Name, CanClick 0,
// CanMask 1), and the object whose Vis is "nothing" is written without Vis, VisImage or Mask
// lines.
TEST_F(VideoTest, FileIsWrittenAsLuaTablesAndReadsBackTheSame) {
  WriteVideo("golden", R"(
VideoSettings = { Looping = 0, DisableMask = 1, NativeWidth = 1024, NativeHeight = 768 }
VideoObjects = {
  { Type = "sprite", Name = "hero", ID = 3, Pos = { 0.25, 0.5 }, Size = { 0.125, 0.25 },
    CanClick = 1, Vis = "sprite", VisImage = "", Mask = 1, UseSpline = 1,
    Timeline = { { Frame = 4, Pos = { 0.25, 0.5 }, Scale = 1.5, Rotation = 90,
                   Color = { 1, 0.5, 0, 1 }, IsFlipped = 1, TriggerEvent = "ev",
                   TriggerSound = "snd", Image = "pic", Sort = 2 } } },
  { Type = "partsys", ID = 1, Vis = "nothing" },
}
)");
  Video video;
  ASSERT_TRUE(video.Load("cutscenes/golden.lua"));
  ASSERT_TRUE(video.Save("out.lua"));
  const std::string expected =
      "VideoSettings = \n"
      "{ \n"
      "   Looping = 0,\n"
      "   DisableMask = 1,\n"
      "   NativeWidth = 1024,\n"
      "   NativeHeight = 768,\n"
      "}\n\n"
      "VideoObjects = \n"
      "{ \n"
      "   { \n"
      "      Type = \"partsys\",\n"
      "      Name = \"\",\n"
      "      ID = 1,\n"
      "      Pos = { 0.000000, 0.000000 },\n"
      "      Size = { 0.000000, 0.000000 },\n"
      "      CanClick = 0,\n"
      "      CanMask = 1,\n"
      "      Timeline = \n"
      "      { \n"
      "      }, \n"
      "      UseSpline = 0,\n"
      "   }, \n"
      "   { \n"
      "      Type = \"sprite\",\n"
      "      Name = \"hero\",\n"
      "      ID = 3,\n"
      "      Pos = { 0.250000, 0.500000 },\n"
      "      Size = { 0.125000, 0.250000 },\n"
      "      CanClick = 1,\n"
      "      CanMask = 1,\n"
      "      Vis = \"sprite\",\n"
      // The keyframe applied at load set the visual's image.
      "      VisImage = \"pic\",\n"
      "      Mask = 1,\n"
      "      Timeline = \n"
      "      { \n"
      "         { \n"
      "            Frame = 4,\n"
      "            Pos = { 0.250000, 0.500000 },\n"
      "            Scale = 1.500000,\n"
      "            Rotation = 90.000000,\n"
      "            Color = { 1.000000, 0.500000, 0.000000, 1.000000 },\n"
      "            IsVisible = 1,\n"
      "            IsAdditive = 0,\n"
      "            IsFlipped = 1,\n"
      "            TriggerEvent = \"ev\",\n"
      "            TriggerSound = \"snd\",\n"
      "            Image = \"pic\",\n"
      "            Sort = 2,\n"
      "         }, \n"
      "      }, \n"
      "      UseSpline = 1,\n"
      "   }, \n"
      "}\n\n";
  // The comparison is byte for byte, so any change to Save's spacing, trailing commas or
  // six-decimal floats must also change this text.
  EXPECT_EQ(testing_support::TempDir::Read(dir_.File("out.lua")), expected);
  // What was written reads back into the same text.
  Video again;
  ASSERT_TRUE(again.Load("out.lua"));
  // Loading and saving the saved file again must give identical text, so Save's output is itself
  // valid input and the round trip is stable.
  ASSERT_TRUE(again.Save("out2.lua"));
  EXPECT_EQ(testing_support::TempDir::Read(dir_.File("out2.lua")), expected);
}

// The frame is the ceiling of time over the frame time. At 0.0001 s that is frame 1, at exactly
// one frame time still frame 1 (not 2), and at 1.0 s frame 30.
TEST_F(VideoTest, FrameIsTheCeilingAndTimeIsClampedToThirtySeconds) {
  Video video;
  struct Case {
    float time;
    int32_t frame;
  };
  for (const Case& c : std::vector<Case>{{0.0f, 0},
                                         {0.0001f, 1},
                                         {1.0f / 30.0f, 1},
                                         {cutscene::kVideoFrameTime, 1},
                                         {1.0f, 30}}) {
    SCOPED_TRACE(c.time);
    video.SetTime(c.time);
    EXPECT_EQ(video.GetFrame(), c.frame);
  }
  // A thousand frames would be about 33 s, so this checks the 30 s ceiling on the clock.
  video.SetFrame(1000);
  EXPECT_FLOAT_EQ(video.GetTime(), 30.0f);
  video.SetTime(-1.0f);
  EXPECT_FLOAT_EQ(video.GetTime(), 0.0f);
  video.SetFrame(3);
  // SetFrame stores frame times the float frame time: 3 x 0.033333335 s.
  EXPECT_FLOAT_EQ(video.GetTime(), 3.0f * 0.033333335f);
  // frameCount is set directly here; GetDuration multiplies it by the frame time.
  video.frameCount = 30;
  EXPECT_FLOAT_EQ(video.GetDuration(), 30.0f * 0.033333335f);
}

// kTwoKeyVideo's last keyframe is frame 9, which gives 10 frames, about 0.333 s. Two 0.2 s ticks
// pass the end once. The time then reads 0.0 rather than the 0.067 s overshoot, so the leftover is
// dropped on wrap-around.
TEST_F(VideoTest, LoopingVideoFiresFinishedOncePerPassAndRestarts) {
  WriteVideo("loop", kTwoKeyVideo);
  Video video;
  ASSERT_TRUE(video.Load("cutscenes/loop.lua"));
  EXPECT_EQ(video.frameCount, 10);
  int finished = 0;
  video.finishedEvent.Register(
      &finished, [](Video*, void* user) { ++*static_cast<int*>(user); }, &finished);
  video.Tick(0.2f);
  video.Tick(0.2f);
  EXPECT_EQ(finished, 1);  // 0.4 s passed the 0.333 s end once
  EXPECT_FLOAT_EQ(video.GetTime(), 0.0f);
  // After the restart a further 0.2 s tick stays inside the pass: the time simply advances and
  // finished does not fire again.
  video.Tick(0.2f);
  EXPECT_EQ(finished, 1);
  EXPECT_FLOAT_EQ(video.GetTime(), 0.2f);
}

// A non-looping video clamps its clock at the duration. finishedEvent fires on the tick that
// reaches the end and again on each later tick, 3 times here, so listeners must tolerate repeats.
TEST_F(VideoTest, NonLoopingVideoStaysAtTheEndAndFiresOnEveryLaterTick) {
  WriteVideo("once", kTwoKeyVideo);
  Video video;
  ASSERT_TRUE(video.Load("cutscenes/once.lua"));
  video.looping = false;
  int finished = 0;
  video.finishedEvent.Register(
      &finished, [](Video*, void* user) { ++*static_cast<int*>(user); }, &finished);
  video.Tick(0.5f);
  EXPECT_FLOAT_EQ(video.GetTime(), video.GetDuration());
  EXPECT_TRUE(video.IsFinished());
  video.Tick(0.1f);
  video.Tick(0.1f);
  EXPECT_EQ(finished, 3);
  EXPECT_FLOAT_EQ(video.GetTime(), video.GetDuration());
}

// With no Timeline the object gives 0 frames and a zero duration. Each tick of a non-looping video
// is therefore already at the end and fires finished.
TEST_F(VideoTest, ObjectsWithoutKeyframesEndAtOnceAndNoObjectsMeansNoTime) {
  WriteVideo("still", R"(VideoObjects = { { Type = "sprite", Vis = "none" } })");
  Video video;
  ASSERT_TRUE(video.Load("cutscenes/still.lua"));
  EXPECT_EQ(video.frameCount, 0);
  int finished = 0;
  video.finishedEvent.Register(
      &finished, [](Video*, void* user) { ++*static_cast<int*>(user); }, &finished);
  video.looping = false;
  video.Tick(0.01f);
  video.Tick(0.01f);
  EXPECT_EQ(finished, 2);

  // A Video that was never loaded has no objects, and its Tick leaves the clock at zero.
  Video empty;
  empty.Tick(1.0f);
  EXPECT_FLOAT_EQ(empty.GetTime(), 0.0f);
}

// Nine ticks of one frame each keep the frame at 9 or below, and nothing fires. The tenth moves
// past keyframe 9 and fires "end". The extra quarter frame stays at the clamped end and fires
// nothing, so an event fires once per crossing.
TEST_F(VideoTest, KeyframeEventFiresOncePerCrossingNotEveryFrame) {
  WriteVideo("events", kTwoKeyVideo);
  Video video;
  ASSERT_TRUE(video.Load("cutscenes/events.lua"));
  video.looping = false;
  std::vector<std::string> events;
  video.eventCallback = &VideoTest::CountEvent;
  video.eventUser = &events;
  // The load already applied the first keyframe (no callback was set then).
  for (int i = 0; i < 9; ++i) video.Tick(1.0f / 30.0f);
  EXPECT_TRUE(events.empty());
  video.Tick(1.0f / 30.0f);  // frame 10: past keyframe 9
  video.Tick(1.0f / 30.0f / 4.0f);
  ASSERT_EQ(events, std::vector<std::string>{"end"});
  const VideoObject* object = video.Objects().Items().front();
  // Color { 1, 0, 0, 1 } packs with red in bits 16 to 23. Masking off the top byte leaves 0xFF0000
  // whatever the alpha is.
  EXPECT_EQ(object->color & 0x00FFFFFFu, 0xFF0000u);
  // NativeWidth 1024 equals the screen width here, so keyframe positions are taken as written.
  EXPECT_NEAR(object->position.x, 0.9f, 1e-5f);
}

// The cache resolves "clip" to cutscenes/clip.lua. Release clears the event callback and finished
// listeners and moves the video from the active list to the released list.
TEST_F(VideoTest, ReleasedVideoStopsAndComesBackRewoundForItsPath) {
  WriteVideo("clip", kTwoKeyVideo);
  VideoCache& cache = VideoCache::Instance();
  Video* video = cache.Acquire("clip");
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->GetPath(), "cutscenes/clip.lua");
  int fired = 0;
  video->finishedEvent.Register(
      &fired, [](Video*, void* user) { ++*static_cast<int*>(user); }, &fired);
  video->eventCallback = &VideoTest::CountEvent;
  video->looping = false;
  video->Tick(0.2f);
  cache.Release(video);
  EXPECT_EQ(video->eventCallback, nullptr);
  EXPECT_FALSE(video->finishedEvent.HasListeners());
  EXPECT_TRUE(cache.Active().empty());
  ASSERT_EQ(cache.Released().size(), 1u);

  // Acquiring a released video, by either name form, hands back the same object rewound to time 0.
  // Its looping flag is reset from the file (Looping = 1), undoing the false set above.
  EXPECT_EQ(cache.Acquire("cutscenes/clip.lua"), video);  // the full path finds it too
  EXPECT_FLOAT_EQ(video->GetTime(), 0.0f);
  EXPECT_TRUE(video->looping);  // back at the file's value
  cache.Release(video);
  EXPECT_EQ(cache.Acquire("clip"), video);

  // Lookup keys are case-sensitive: "CLIP" is not matched to the cached "clip", so a second Video
  // is loaded and both are active.
  Video* other = cache.Acquire("CLIP");  // another letter case: another copy
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other, video);
  EXPECT_EQ(cache.Active().size(), 2u);
  // Shutdown empties both lists. The cache is a process-wide singleton, so this keeps the test
  // from leaving videos behind for others.
  cache.Shutdown();
  EXPECT_TRUE(cache.Active().empty());
  EXPECT_TRUE(cache.Released().empty());
}

// A video the cache never handed out still goes onto the released list. Releasing it again adds no
// duplicate, and nullptr is ignored.
TEST_F(VideoTest, ReleasingTwiceOrOffTheActiveListKeepsOneReleasedEntry) {
  Video* loose = new Video();  // never acquired
  VideoCache& cache = VideoCache::Instance();
  cache.Release(loose);
  cache.Release(loose);
  cache.Release(nullptr);
  EXPECT_EQ(cache.Released().size(), 1u);
  // The cache deletes released videos on Shutdown, so it owns loose from the first Release and the
  // test must not delete it.
  cache.Shutdown();  // deletes it once
  EXPECT_TRUE(cache.Released().empty());
}

// A truncated table fails to parse. Load returns false and logs the tab-prefixed error with the
// path.
TEST_F(VideoTest, UnreadableFileIsRefusedAndTheCacheGivesNothing) {
  WriteVideo("broken", "VideoObjects = {");
  testing_support::DebugCapture log;
  Video video;
  EXPECT_FALSE(video.Load("cutscenes/broken.lua"));
  EXPECT_NE(log.text().find("\t Error loading Video system object cutscenes/broken.lua"),
            std::string::npos);
  // Acquire gives nullptr both for a file that does not parse and for one that does not exist, and
  // neither leaves an entry in the active list.
  EXPECT_EQ(VideoCache::Instance().Acquire("broken"), nullptr);
  EXPECT_EQ(VideoCache::Instance().Acquire("missing"), nullptr);
  EXPECT_TRUE(VideoCache::Instance().Active().empty());
}

// The bare 7 is skipped because it is not a table. The "blob" type is refused with a log line. Vis
// "none" only logs that no visual was made; the object itself is still created.
TEST_F(VideoTest, UnknownTypesAndNonTablesAreSkippedAndMissingIdsFilled) {
  WriteVideo("ids", R"(VideoObjects = {
    { Type = "sprite", ID = 0, Vis = "none" }, 7, { Type = "blob" },
    { Type = "sprite", ID = 2, Vis = "none" }, { Type = "sprite", ID = 5, Vis = "none" },
    { Type = "sprite", Vis = "none" } })");
  testing_support::DebugCapture log;
  Video video;
  ASSERT_TRUE(video.Load("cutscenes/ids.lua"));
  EXPECT_NE(log.text().find("unable to create physics object blob"), std::string::npos);
  EXPECT_NE(log.text().find("unable to create visual object none"), std::string::npos);
  std::vector<int32_t> ids;
  for (const VideoObject* o : video.Objects().Items()) ids.push_back(o->id);
  // The ID-less object was listed last but receives 1, the lowest unused ID after 0, 2 and 5. The
  // list is kept in ID order, giving 0, 1, 2, 5.
  EXPECT_EQ(ids, (std::vector<int32_t>{0, 1, 2, 5}));
}

TEST_F(VideoTest, ObjectWithoutVisualHitTestsItsInclusiveBox) {
  WriteVideo("box", R"(VideoObjects = {
    { Type = "sprite", ID = 0, Vis = "none", Pos = { 0.5, 0.5 }, Size = { 0.25, 0.5 } },
    { Type = "sprite", ID = 1, Vis = "none", Pos = { 0.1, 0.1 }, Size = { 0.1, 0.1 },
      CanClick = 1 } })");
  Video video;
  ASSERT_TRUE(video.Load("cutscenes/box.lua"));
  VideoObject* box = video.Objects().Items()[0];
  EXPECT_FALSE(box->canClick);
  EXPECT_TRUE(box->canMask);
  EXPECT_EQ(box->GetVisual(), nullptr);
  // Centre 0.5, 0.5 and size 0.25 x 0.5 give half-extents of 0.125 and 0.25. The four points lie
  // exactly on the edges, so the box includes its edges.
  for (const Vec2& p :
       {Vec2(0.375f, 0.5f), Vec2(0.625f, 0.5f), Vec2(0.5f, 0.25f), Vec2(0.5f, 0.75f)}) {
    EXPECT_TRUE(box->HitTest(p)) << p.x << "," << p.y;
  }
  EXPECT_FALSE(box->HitTest(Vec2(0.63f, 0.5f)));
  // Scale multiplies the half-extents. At 2 the right edge moves from 0.625 to 0.75, so 0.74 now
  // hits.
  box->scale = 2.0f;
  EXPECT_TRUE(box->HitTest(Vec2(0.74f, 0.5f)));
  // Only the clickable object counts.
  EXPECT_FALSE(video.IsClickableAt(Vec2(0.5f, 0.5f)));
  // The clickable object spans 0.05 to 0.15 on each axis around 0.1, so 0.12, 0.08 is inside it.
  EXPECT_TRUE(video.IsClickableAt(Vec2(0.12f, 0.08f)));
  std::vector<VideoObject*> under;
  // GetObjectsAt ignores canClick: the unclickable box is reported. The clickable object is not,
  // because it is nowhere near 0.5.
  video.GetObjectsAt(Vec2(0.5f, 0.5f), under);
  EXPECT_EQ(under, std::vector<VideoObject*>{box});
}

TEST_F(VideoTest, PositionsAuthoredOnAnotherScreenKeepTheirPixelDistanceFromTheCentre) {
  // Authored at 512 x 384 on this 1024 x 768 screen: half the fractions about the centre.
  WriteVideo("small", R"(VideoSettings = { NativeWidth = 512, NativeHeight = 384 }
    VideoObjects = { { Type = "sprite", Vis = "none", Pos = { 0, 1 }, Size = { 0.5, 0.5 },
      Timeline = { { Frame = 0, Pos = { 1, 0 } } } } })");
  Video video;
  ASSERT_TRUE(video.Load("cutscenes/small.lua"));
  const VideoObject* o = video.Objects().Items().front();
  EXPECT_FLOAT_EQ(o->size.x, 0.5f);  // 0.25 + 0.5 x 0.5
  // The mapping is 0.5 + (p - 0.5) x 512 / 1024 on x and x 384 / 768 on y. So x 0 becomes 0.25 and
  // y 1 becomes 0.75.
  EXPECT_FLOAT_EQ(video.NativeToScreen(Vec2(0.0f, 1.0f)).x, 0.25f);
  EXPECT_FLOAT_EQ(video.NativeToScreen(Vec2(0.0f, 1.0f)).y, 0.75f);
  // The keyframe's x of 1 maps to 0.75 as well, so timeline positions go through the same mapping
  // as object positions.
  EXPECT_NEAR(o->timeline.Keyframes().front()->position.x, 0.75f, 1e-6f);
  // Its keyframe applied at load: the object stands at the keyframe.
  EXPECT_NEAR(o->position.x, 0.75f, 1e-6f);

  // Without a native size the positions stay as written.
  WriteVideo("bare", R"(VideoObjects = { { Type = "sprite", Vis = "none", Pos = { 0.1, 0.9 } } })");
  Video bare;
  ASSERT_TRUE(bare.Load("cutscenes/bare.lua"));
  EXPECT_FLOAT_EQ(bare.Objects().Items().front()->position.x, 0.1f);
  EXPECT_FLOAT_EQ(bare.Objects().Items().front()->position.y, 0.9f);
}

// The objects load sorted by ID into 1, 2, 4, so the one with ID 4 is last.
TEST_F(VideoTest, MovingObjectsSwapsIdsAndResorts) {
  WriteVideo("order", R"(VideoObjects = { { Type = "sprite", ID = 4, Vis = "none" },
    { Type = "sprite", ID = 1, Vis = "none" }, { Type = "sprite", ID = 2, Vis = "none" } })");
  Video video;
  ASSERT_TRUE(video.Load("cutscenes/order.lua"));
  auto& items = video.Objects().Items();
  VideoObject* last = items[2];
  EXPECT_EQ(last->id, 4);
  // Moving back swaps the object with its neighbour and swaps their IDs too. It lands at index 1
  // taking ID 2, and the neighbour takes ID 4, so the list stays in ID order.
  video.MoveObjectBack(last);
  EXPECT_EQ(items[1], last);
  EXPECT_EQ(last->id, 2);
  video.MoveObjectForward(items[2]);  // already last: nothing
  EXPECT_EQ(items[1], last);
  // Deleting through the finished mark happens at the end of the next tick.
  last->finished = true;
  video.Tick(0.0f);
  EXPECT_EQ(items.size(), 2u);
}

// Opens the boot pages' videos as the game's application does.
class BootVideoApp : public GameApp {
 public:
  // The null argument and the save file name are only what GameApp needs for construction. This
  // app exists to route boot pages to cutscene::OpenBootVideo.
  BootVideoApp() : GameApp(nullptr) {}
  std::string GetSaveFileName() override { return "unused.rms"; }
  std::unique_ptr<BootVideo> OpenBootVideo(const std::string& name) override {
    return cutscene::OpenBootVideo(name);
  }
};

// Removing from the object list: absent objects are refused, a removal asked while the list is
// walked waits for the walk's end, and only an owning list with the delete flag deletes.
TEST_F(VideoTest, ObjectListRemovalsWaitForTheWalkAndDeleteOnlyWhenAsked) {
  WriteVideo("three", R"(VideoObjects = {
  { Type = "sprite", Name = "a", ID = 0, Vis = "none" },
  { Type = "sprite", Name = "b", ID = 1, Vis = "none" },
  { Type = "sprite", Name = "c", ID = 2, Vis = "none" } })");
  Video video;
  ASSERT_TRUE(video.Load("cutscenes/three.lua"));
  cutscene::VideoObjectList& list = video.Objects();
  ASSERT_EQ(list.Size(), 3u);
  VideoObject* a = list.Items()[0];
  VideoObject* b = list.Items()[1];
  VideoObject* c = list.Items()[2];

  // The purge of a hands it to the callback, which removes b: b stays listed until the walk
  // has ended.
  struct Walk {
    cutscene::VideoObjectList* list;
    VideoObject* other;
    bool queued = false;
    size_t sizeInWalk = 0;
  } walk{&list, b};
  a->finished = true;
  // The callback is a captureless lambda and cannot capture, so the list and the target object
  // travel to it through the Walk struct passed as the void pointer.
  list.Purge(
      [](VideoObject*, void* arg) {
        auto* w = static_cast<Walk*>(arg);
        // Remove returns true while the walk is still running, meaning the removal is accepted and
        // queued. The size read inside the walk is still 3.
        w->queued = w->list->Remove(w->other, true);
        w->sizeInWalk = w->list->Size();
      },
      &walk);
  EXPECT_TRUE(walk.queued);
  EXPECT_EQ(walk.sizeInWalk, 3u);
  EXPECT_EQ(list.Items(), std::vector<VideoObject*>{c});

  // Once the walk has ended b is no longer listed, so a second Remove is refused with false.
  EXPECT_FALSE(list.Remove(b, true)) << "already gone";
  // Taken out without the delete flag, the object is the caller's.
  EXPECT_TRUE(list.Remove(c, false));
  EXPECT_EQ(list.Size(), 0u);
  EXPECT_EQ(c->name, "c");
  delete c;
}

// A biped visual plays with its video, goes back to its start when the video is rewound, and
// is hit only where its drawn picture is.
TEST_F(VideoTest, BipedVisualRewindsWithItsVideoAndIsHitOnItsPicture) {
  // FakeGraphics records draw calls and supplies a 40 x 40 image. The animation has 30 frames over
  // one second, all visible, and is added to the process-wide animation set.
  graphics_test::FakeGraphics graphics;
  graphics.AddImage("gfx/video_body.png", 40, 40);
  {
    auto anim = std::make_unique<bones::BipedAnimation>();
    anim->name = "video_biped_walk";
    bones::BipedBoneDef bone;
    bone.name = "body";
    bone.nameHash = HashName("body", true);
    bone.defaultImage = "gfx/video_body.png";
    bones::BipedFrame frame;
    frame.flags = bones::kFrameVisible;
    bone.frames.assign(30, frame);
    anim->bones.push_back(bone);
    anim->frameCount = 30;
    anim->duration = 1.0f;
    ASSERT_TRUE(bones::BipedAnimSet::Instance().Add(anim->name, std::move(anim)));
  }
  WriteVideo("walker", R"(VideoObjects = {
  { Type = "biped", Name = "w", ID = 0, Pos = { 0.5, 0.5 }, Vis = "biped",
    VisImage = "video_biped_walk",
    Timeline = { { Frame = 0, Pos = { 0.5, 0.5 }, Image = "video_biped_walk" },
                 { Frame = 29, Pos = { 0.5, 0.5 }, Image = "video_biped_walk" } } } })");
  Video video;
  ASSERT_TRUE(video.Load("cutscenes/walker.lua"));
  VideoObject* walker = video.Objects().Items()[0];
  // Vis "biped" yields a VideoVisBiped; the cast checks the concrete visual type.
  auto* visual = dynamic_cast<cutscene::VideoVisBiped*>(walker->visual.get());
  ASSERT_NE(visual, nullptr);
  ASSERT_NE(visual->biped.GetAnimation(), nullptr);
  video.Tick(0.1f);
  video.Tick(0.1f);
  ASSERT_TRUE(walker->visible && walker->enabled);
  EXPECT_GT(visual->biped.GetTime(), 0.0f);
  // Rewinding the video resets its biped visuals' animation time to 0, not only the video clock.
  video.Rewind();
  EXPECT_FLOAT_EQ(visual->biped.GetTime(), 0.0f);

  // VerticalDisplayScale is global, so it is saved, set to 1 for a predictable picture and
  // restored afterwards. Render runs before hit testing because hits follow the drawn picture.
  const float savedScale = VerticalDisplayScale;
  VerticalDisplayScale = 1.0f;
  video.Render(Vec2(0.0f, 0.0f), 1.0f);
  int hits = 0;
  // The 41 x 41 grid spans 0.1 on each side of the centre in 0.005 steps. Some hits but not all
  // show that the test follows the picture, not the whole area.
  for (int i = -20; i <= 20; ++i) {
    for (int j = -20; j <= 20; ++j) {
      hits += walker->HitTest(Vec2(0.5f + 0.005f * i, 0.5f + 0.005f * j)) ? 1 : 0;
    }
  }
  EXPECT_GT(hits, 0);
  EXPECT_LT(hits, 41 * 41);
  EXPECT_FALSE(walker->HitTest(Vec2(0.05f, 0.05f)));
  VerticalDisplayScale = savedScale;
}

// A mask biped previews itself in translucent red where it stands; a plain biped has no
// preview. The video answers the editable objects' shared type name.
TEST_F(VideoTest, MaskBipedPreviewsInTranslucentRed) {
  graphics_test::FakeGraphics graphics;
  graphics.AddImage("gfx/video_mask.png", 40, 40);
  // The animation set is process-wide, so the mask animation is added only if absent; this keeps
  // Add from failing on a repeated run.
  if (!bones::BipedAnimSet::Instance().Find("video_biped_mask")) {
    auto anim = std::make_unique<bones::BipedAnimation>();
    anim->name = "video_biped_mask";
    bones::BipedBoneDef bone;
    bone.name = "body";
    bone.nameHash = HashName("body", true);
    bone.defaultImage = "gfx/video_mask.png";
    bones::BipedFrame frame;
    frame.flags = bones::kFrameVisible;
    bone.frames.assign(2, frame);
    anim->bones.push_back(bone);
    anim->frameCount = 2;
    anim->duration = 0.1f;
    ASSERT_TRUE(bones::BipedAnimSet::Instance().Add(anim->name, std::move(anim)));
  }
  WriteVideo("masked", R"(VideoObjects = {
  { Type = "biped", Name = "m", ID = 0, Pos = { 0.5, 0.5 }, Vis = "biped",
    VisImage = "video_biped_mask", Mask = 1 },
  { Type = "biped", Name = "p", ID = 1, Pos = { 0.2, 0.2 }, Vis = "biped",
    VisImage = "video_biped_mask" } })");
  Video video;
  ASSERT_TRUE(video.Load("cutscenes/masked.lua"));
  // Every video answers the shared type name "gamebase" used for editable objects.
  EXPECT_STREQ(video.GetTypeName(), "gamebase");
  ASSERT_EQ(video.Objects().Size(), 2u);
  cutscene::VideoVis* mask = video.Objects().Items()[0]->visual.get();
  cutscene::VideoVis* plain = video.Objects().Items()[1]->visual.get();
  ASSERT_NE(mask, nullptr);
  ASSERT_NE(plain, nullptr);

  // A biped without Mask draws no preview, so no draw is recorded.
  plain->RenderMaskPreview(Vec2(0.0f, 0.0f), 1.0f);
  EXPECT_TRUE(graphics.draws.empty());
  mask->Render(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(graphics.draws.size(), 1u);
  const std::vector<ScreenVertex> drawn = graphics.draws[0].vertices;
  graphics.draws.clear();
  mask->RenderMaskPreview(Vec2(0.0f, 0.0f), 1.0f);
  ASSERT_EQ(graphics.draws.size(), 1u);
  const std::vector<ScreenVertex>& preview = graphics.draws[0].vertices;
  ASSERT_EQ(preview.size(), drawn.size());
  for (size_t i = 0; i < preview.size(); ++i) {
    // The preview reuses the drawn vertices' positions exactly and only replaces every vertex
    // colour with the one constant.
    EXPECT_EQ(preview[i].color, 0x96FF0000u);
    EXPECT_FLOAT_EQ(preview[i].x, drawn[i].x);
    EXPECT_FLOAT_EQ(preview[i].y, drawn[i].y);
  }
}

TEST_F(VideoTest, WidgetAndBootLoaderReachTheCache) {
  WriteVideo("intro", kTwoKeyVideo);
  // Installing the hooks makes UIVideoCache::Get return a cache backed by VideoCache. A clip
  // acquired through the widget side then appears in VideoCache's active list.
  cutscene::InstallVideoHooks();
  ui::UIVideoCache* ui = ui::UIVideoCache::Get();
  ASSERT_NE(ui, nullptr);
  ui::UIVideoClip* clip = ui->Acquire("cutscenes/intro.lua");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(VideoCache::Instance().Active().size(), 1u);
  EXPECT_TRUE(clip->GetLooping());
  ui->Release(clip);
  EXPECT_EQ(VideoCache::Instance().Released().size(), 1u);

  // A boot page with the video stays for its length.
  BootVideoApp app;
  dir_.Write("pages.lua", R"(Pages = { { Type = "video", Image = "intro", FadeIn = 0 } })");
  {
    BootLoader loader(true);
    loader.Load("pages.lua");
    ASSERT_EQ(loader.GetPageCount(), 1u);
    EXPECT_EQ(VideoCache::Instance().Active().size(), 1u);
    // The page's stay time comes from the video's length, about 0.333 s, so it is positive even
    // with FadeIn 0.
    EXPECT_GT(loader.GetPage(0)->stay.remaining, 0.0f);
  }
  EXPECT_TRUE(VideoCache::Instance().Active().empty());
  // Once the loader is destroyed its video is released. The released list still holds one entry,
  // not two, so the page reused the video released above.
  EXPECT_EQ(VideoCache::Instance().Released().size(), 1u);
}

TEST(VideoObjectTypesTest, TheEditorListsEveryKindTheFactoryMakes) {
  std::vector<std::string> types{"kept"};
  // ListTypes appends without clearing, so "kept" stays first. Only the appended part is sorted,
  // because the factory's order is not asserted.
  cutscene::VideoObjectFactory::ListTypes(types);
  std::sort(types.begin() + 1, types.end());
  EXPECT_EQ(types, (std::vector<std::string>{"kept", "alpha_biped", "biped", "partsys", "softbody",
                                             "sprite"}));
}

}  // namespace
