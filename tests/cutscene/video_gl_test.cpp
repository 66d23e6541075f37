// Videos drawn on a real device (Xvfb with Mesa in CI) and read back through screenshots:
// mask objects cut out what CanMask objects show, DisableMask draws masks as pictures, the
// alpha biped fades as one picture, and a video taken again from the cache starts its
// particles as a freshly loaded one.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../vfx/vfx_gl_fixture.h"
#include "core/hash.h"
#include "cutscene/video.h"
#include "cutscene/video_objects.h"
#include "cutscene/video_visuals.h"
#include "particles/emitter.h"
#include "particles/emitter_group.h"
#include "ui/biped_file.h"

namespace {

// Green everywhere (not cut), red everywhere (cut), and a mask over the left half; each
// 64 x 48 picture scaled 16 times to the whole screen (the mask 8 x 16 to the left half).
std::string MaskedVideo(bool disableMask) {
  std::string text =
      "VideoSettings = { Looping = 1, NativeWidth = 1024, NativeHeight = 768, DisableMask = ";
  text += disableMask ? "1" : "0";
  text += R"( }
VideoObjects = {
  { Type = "sprite", ID = 0, CanMask = 0, Vis = "sprite", VisImage = "img/green.png",
    Timeline = { { Frame = 0, Pos = { 0.5, 0.5 }, Scale = 16, Image = "img/green.png" } } },
  { Type = "sprite", ID = 1, Vis = "sprite", VisImage = "img/red.png",
    Timeline = { { Frame = 0, Pos = { 0.5, 0.5 }, Scale = 16, Image = "img/red.png" } } },
  { Type = "sprite", ID = 2, Vis = "sprite", VisImage = "img/mask.png", Mask = 1,
    Timeline = { { Frame = 0, Pos = { 0.25, 0.5 }, Scale = 16, Image = "img/mask.png" } } },
}
)";
  return text;
}

class VideoGLTest : public vfx_test::VfxGLTest {
 protected:
  bool Open() {
    if (!VfxGLTest::Open("video test")) return false;
    std::filesystem::create_directories(dir_->File("cutscenes"));
    WriteSolidPng("img/green.png", 64, 48, 0xFF00FF00);
    WriteSolidPng("img/red.png", 64, 48, 0xFFFF0000);
    WriteSolidPng("img/mask.png", 32, 48, 0xFFFFFFFF);
    return true;
  }
  void Play(cutscene::Video& video) {
    BeginFrame(0xFF000000);
    video.Tick(0.0f);
    video.Render(Vec2(0, 0), 1.0f);
    ASSERT_TRUE(EndFrame());
  }
};

TEST_F(VideoGLTest, MaskShowsCutObjectsOnlyUnderItself) {
  if (!Open()) GTEST_SKIP() << "no display";
  std::ofstream(dir_->File("cutscenes/masked.lua")) << MaskedVideo(false);
  {
    cutscene::Video video;
    ASSERT_TRUE(video.Load("cutscenes/masked.lua"));
    Play(video);
    EXPECT_TRUE(video.IsMaskingActive());
    EXPECT_NE(video.GetMaskTarget(), nullptr);
    video.ReleaseResources();
  }
  EXPECT_EQ(At(0.1f, 0.5f), 0xFF0000u);  // under the mask: the cut picture
  EXPECT_EQ(At(0.4f, 0.2f), 0xFF0000u);
  EXPECT_EQ(At(0.6f, 0.5f), 0x00FF00u);  // beside it: what is not cut
  EXPECT_EQ(At(0.9f, 0.9f), 0x00FF00u);
}

TEST_F(VideoGLTest, DisabledMaskDrawsMasksAsPicturesWithoutATarget) {
  if (!Open()) GTEST_SKIP() << "no display";
  std::ofstream(dir_->File("cutscenes/plain.lua")) << MaskedVideo(true);
  {
    cutscene::Video video;
    ASSERT_TRUE(video.Load("cutscenes/plain.lua"));
    Play(video);
    EXPECT_FALSE(video.IsMaskingActive());
    EXPECT_EQ(video.GetMaskTarget(), nullptr);
  }
  EXPECT_EQ(At(0.1f, 0.5f), 0xFFFFFFu);  // the mask drawn as a white picture
  EXPECT_EQ(At(0.9f, 0.5f), 0xFF0000u);  // the red picture over the green one
}

// Two white bones on one spot: drawn one by one at half alpha their overlap shows
// brighter; drawn as one picture it shows at half brightness.
TEST_F(VideoGLTest, AlphaBipedFadesAsOnePicture) {
  if (!Open()) GTEST_SKIP() << "no display";
  WriteSolidPng("img/bone.png", 64, 64, 0xFFFFFFFF);
  auto animation = std::make_unique<bones::BipedAnimation>();
  animation->name = "video_two_bones";
  for (const char* bone : {"front", "back"}) {
    bones::BipedBoneDef def;
    def.name = bone;
    def.nameHash = HashName(bone, true);
    def.defaultImage = "img/bone.png";
    bones::BipedFrame frame;
    frame.flags = bones::kFrameVisible;
    def.frames.assign(30, frame);
    animation->bones.push_back(def);
  }
  animation->frameCount = 30;
  animation->duration = 1.0f;
  animation->extentsMin = Vec2(0.0f, 0.0f);
  animation->extentsMax = Vec2(0.0f, 0.0f);
  ASSERT_TRUE(bones::BipedAnimSet::Instance().Add("video_two_bones", std::move(animation)));
  const char* const objects = R"(
VideoSettings = { NativeWidth = 1024, NativeHeight = 768 }
VideoObjects = {
  { Type = "%s", ID = 0, Vis = "%s", VisImage = "video_two_bones",
    Timeline = { { Frame = 0, Pos = { %s, 0.3 }, Color = { 1, 1, 1, 0.5 },
                   Image = "video_two_bones" } } },
}
)";
  char text[1024];
  std::snprintf(text, sizeof text, objects, "alpha_biped", "alpha_biped", "0.25");
  std::ofstream(dir_->File("cutscenes/whole.lua")) << text;
  std::snprintf(text, sizeof text, objects, "biped", "biped", "0.75");
  std::ofstream(dir_->File("cutscenes/bones.lua")) << text;
  Vec2 wholeMin, wholeMax, bonesMin, bonesMax;
  {
    cutscene::Video whole;
    cutscene::Video apart;
    ASSERT_TRUE(whole.Load("cutscenes/whole.lua"));
    ASSERT_TRUE(apart.Load("cutscenes/bones.lua"));
    auto* vis =
        dynamic_cast<cutscene::VideoVisAlphaBiped*>(whole.Objects().Items()[0]->GetVisual());
    ASSERT_NE(vis, nullptr);
    ASSERT_NE(vis->GetTarget(), nullptr);
    BeginFrame(0xFF000000);
    whole.Tick(0.0f);
    apart.Tick(0.0f);
    whole.Render(Vec2(0, 0), 1.0f);
    apart.Render(Vec2(0, 0), 1.0f);
    ASSERT_TRUE(EndFrame());
    wholeMin = whole.Objects().Items()[0]->drawnMin;
    wholeMax = whole.Objects().Items()[0]->drawnMax;
    bonesMin = apart.Objects().Items()[0]->drawnMin;
    bonesMax = apart.Objects().Items()[0]->drawnMax;
    whole.ReleaseResources();
  }
  ASSERT_LT(wholeMin.x, wholeMax.x);
  ASSERT_LT(bonesMin.x, bonesMax.x);
  const Vec2 wholeMid = (wholeMin + wholeMax) * 0.5f;
  const Vec2 bonesMid = (bonesMin + bonesMax) * 0.5f;
  EXPECT_NEAR(vfx_test::ChannelOf(At(wholeMid.x, wholeMid.y), 0), 128, 4);
  EXPECT_NEAR(vfx_test::ChannelOf(At(bonesMid.x, bonesMid.y), 0), 191, 4);
  // Nothing of the picture lands outside its box.
  EXPECT_EQ(At(wholeMid.x, wholeMax.y + 0.05f), 0u);
}

// The boot splash plays a video in real time and gives it back to the cache; a story that
// takes it again must not inherit the splash's emission time, or its first held frames
// (a fade-in ticks the video with no time) emit as many sparks as the splash happened to
// leave owing.
TEST_F(VideoGLTest, VideoTakenAgainFromTheCacheStartsItsParticlesAfresh) {
  if (!Open()) GTEST_SKIP() << "no display";
  WriteSolidPng("img/spark.png", 8, 8, 0xFFFFFFFF);
  std::filesystem::create_directories(dir_->File("particles"));
  std::ofstream(dir_->File("particles/rewind.p2d"))
      << "Part2D = { { Image = \"img/spark.png\", MaxC = 50, Lifespan = { 5, 5 }, "
         "GenRate = 0.05 } }\n";
  std::ofstream(dir_->File("cutscenes/sparks.lua")) << R"(
VideoSettings = { NativeWidth = 1024, NativeHeight = 768 }
VideoObjects = {
  { Type = "partsys", ID = 0, Pos = { 0.5, 0.5 }, Size = { 0.1, 0.1 }, Vis = "p2d",
    VisImage = "particles/rewind.p2d",
    Timeline = { { Frame = 0, Pos = { 0.5, 0.5 }, IsVisible = 1,
                   Image = "particles/rewind.p2d" } } },
}
)";
  cutscene::VideoCache& cache = cutscene::VideoCache::Instance();
  cutscene::Video* video = cache.Acquire("sparks");
  ASSERT_NE(video, nullptr);
  auto* vis =
      dynamic_cast<cutscene::VideoVisParticles*>(video->Objects().Items()[0]->GetVisual());
  ASSERT_NE(vis, nullptr);
  ASSERT_NE(vis->GetSystem(), nullptr);
  const part2d::Part2DEmitter* emitter = vis->GetSystem()->GetEmitter(0);
  ASSERT_NE(emitter, nullptr);
  // One long real-time frame: one spark, and most of a second of emission still owed.
  video->Tick(1.0f);
  ASSERT_EQ(emitter->GetLiveCount(), 1);
  cache.Release(video);

  ASSERT_EQ(cache.Acquire("sparks"), video);
  EXPECT_EQ(emitter->GetLiveCount(), 0);
  for (int i = 0; i < 5; ++i) video->Tick(0.0f);
  EXPECT_EQ(emitter->GetLiveCount(), 0);
  // From then on it emits by its frames' time alone, as a fresh one does.
  video->Tick(0.06f);
  EXPECT_EQ(emitter->GetLiveCount(), 1);
  cache.Shutdown();
}

}  // namespace
