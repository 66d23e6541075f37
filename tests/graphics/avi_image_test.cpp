/*
 * Tests the video-clip texture against a fake Direct3D 8 device and generated AVI files. It covers
 * loading and its log trail, time-driven frame advance with catch-up, the row order of the
 * uploaded picture, looping versus holding, recreation after the texture is released, and failure
 * paths. The fixture installs the fake, creates a device and hands it to the graphics fake, and
 * zeroes the clock's frame time. Step sets the frame time and calls Update, so each test drives
 * playback itself. Texel locks the texture read-only so a pixel can be compared with the colour
 * the generator gives each frame.
 */
#include "graphics/avi_image.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/file_system.h"
#include "core/game_clock.h"
#include "doubles/d3d8_fake.h"
#include "fake_graphics.h"
#include "platform/d3d8/d3d8.h"
#include "platform/vfw/avi_fixture.h"
#include "support/archive_builder.h"
#include "support/temp_dir.h"

namespace {

using graphics_test::FakeGraphics;
using platform::d3d8::FakeD3D;
using testing_support::ArchiveBuilder;
using testing_support::ColourOfFrame;
using testing_support::DebugCapture;
using testing_support::FlatFramesTopWhite;
using testing_support::MakeAvi;
using testing_support::TempDir;

class AviImageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The fake is installed before Direct3DCreate8 so that creation returns fake objects.
    platform::d3d8::UseFake(&fake_);
    d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(nullptr, d3d_);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 1024;
    pp.BackBufferHeight = 768;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    ASSERT_EQ(D3D_OK, d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr,
                                         D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device_));
    graphics_.device = device_;
    GameClock::Instance().frameTime = 0.0f;
  }
  void TearDown() override {
    // The clip is released before the device and interface that own its default-pool texture.
    avi_.reset();
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
    platform::d3d8::UseFake(nullptr);
    GameClock::Instance().frameTime = 0.0f;
  }

  // n_ gives each clip a new file name, so a test that opens several clips never overwrites one.
  std::string Clip(int frames, uint32_t fps, int w = 8, int h = 6) {
    return dir_.Write("clip" + std::to_string(n_++) + ".avi",
                      MakeAvi(w, h, frames, fps, 1, FlatFramesTopWhite()));
  }
  Dx8AVI& Open(const std::string& path) {
    avi_ = std::make_unique<Dx8AVI>();
    EXPECT_TRUE(avi_->Load(path));
    return *avi_;
  }
  // Texel (x, row) of the texture, rows in memory order, without alpha.
  uint32_t Texel(int x, int row) {
    D3DLOCKED_RECT lr{};
    EXPECT_EQ(D3D_OK, avi_->texture->LockRect(0, &lr, nullptr, D3DLOCK_READONLY));
    // Advances by Pitch in bytes, since rows may be padded, then indexes 32-bit texels.
    uint32_t v = static_cast<const uint32_t*>(
        static_cast<const void*>(static_cast<uint8_t*>(lr.pBits) + row * lr.Pitch))[x];
    avi_->texture->UnlockRect(0);
    // Alpha is masked off so comparisons cover colour only.
    return v & 0xFFFFFF;
  }
  bool Step(float seconds) {
    GameClock::Instance().frameTime = seconds;
    return avi_->Update();
  }

  FakeD3D fake_;
  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
  FakeGraphics graphics_;
  TempDir dir_;
  int n_ = 0;
  std::unique_ptr<Dx8AVI> avi_;
};

TEST_F(AviImageTest, LoadOpensTheStreamAndUploadsTheBlankSection) {
  DebugCapture log;
  const std::string path = Clip(10, 25);
  Dx8AVI& avi = Open(path);
  EXPECT_EQ(8, avi.width);
  EXPECT_EQ(6, avi.height);
  EXPECT_EQ(10, avi.frameCount);
  // 25 frames per second gives 1000 / 25 = 40 ms per frame.
  EXPECT_EQ(40, avi.msPerFrame);
  EXPECT_EQ(path, avi.name);
  EXPECT_TRUE(avi.playing);
  EXPECT_EQ(0x00617669u, avi.GetType());
  EXPECT_EQ(nullptr, avi.GetSurface());
  ASSERT_NE(nullptr, avi.texture);
  // A dynamic default-pool texture of 32-bit pixels (the 24-bit format asked first is
  // swapped for one when the device keeps it).
  D3DSURFACE_DESC desc{};
  ASSERT_EQ(D3D_OK, avi.texture->GetLevelDesc(0, &desc));
  EXPECT_EQ(4u, platform::d3d8::BytesPerPixel(desc.Format));
  EXPECT_EQ(D3DPOOL_DEFAULT, desc.Pool);
  EXPECT_EQ(DWORD{D3DUSAGE_DYNAMIC}, desc.Usage);
  // The one live default-pool object is the clip's texture.
  EXPECT_EQ(1, fake_.LiveDefaultPoolObjects());
  // Nothing has been drawn into the section yet.
  EXPECT_EQ(0u, Texel(0, 0));
  const char* steps[] = {"Loading AVI file ",
                         "\tFile Loaded into memory",
                         "\tDevice Independent Bitmap open",
                         "\tAVI files initialized",
                         "\tAVI stream open from ",
                         "\tAVI : [8 x 6] Frames : 10",
                         "\tBitmap created",
                         "\tBitmap selected as drawing context",
                         "\tFile stream open. Frame acquired",
                         "\tAttempting to intialize texture",
                         "\tTexture successfully initialized",
                         "\tFinished initial blit to set up texture"};
  // Each step is searched from the previous match, so the log must hold these lines in this order.
  size_t at = 0;
  for (const char* s : steps) {
    size_t next = log.text().find(s, at);
    ASSERT_NE(std::string::npos, next) << s;
    at = next;
  }
  // Bind sets the texture on the stage.
  fake_.ClearJournal();
  EXPECT_TRUE(avi.Bind(0));
  EXPECT_EQ(1, fake_.Count("SetTexture"));
}

TEST_F(AviImageTest, CatchUpDecodesOnlyTheLastFrameReached) {
  Dx8AVI& avi = Open(Clip(10, 25));
  fake_.ClearJournal();
  // 0.04 - 0.1 = -0.06, -0.02, then 0.02: two frames at once, one upload.
  EXPECT_FALSE(Step(0.1f));
  EXPECT_EQ(2, avi.frameIndex);
  EXPECT_NEAR(0.02f, avi.timeToNextFrame, 1e-5f);
  EXPECT_EQ(1, fake_.Count("LockRect"));
  EXPECT_EQ(ColourOfFrame(2), Texel(0, 0));
  // Less than a period: nothing changes and nothing is uploaded.
  fake_.ClearJournal();
  EXPECT_FALSE(Step(0.01f));
  EXPECT_EQ(2, avi.frameIndex);
  EXPECT_EQ(0, fake_.Count("LockRect"));
}

TEST_F(AviImageTest, RowsKeepTheBottomUpOrder) {
  Open(Clip(3, 10));
  // At 10 frames per second, 0.1 s advances to frame 1.
  Step(0.1f);
  // The picture's top row is white; in the texture it is the last row.
  EXPECT_EQ(0xFFFFFFu, Texel(3, 5));
  EXPECT_EQ(ColourOfFrame(1), Texel(3, 0));
}

TEST_F(AviImageTest, LoopWrapsAndHoldStaysOnTheLastFrame) {
  struct Case {
    bool looping;
    std::vector<int> frames;
    std::vector<bool> ended;
  } cases[] = {
      {true, {1, 2, 3, 0, 1, 2, 3, 0}, {false, false, false, true, false, false, false, true}},
      {false, {1, 2, 3, 3, 3}, {false, false, false, true, true}},
  };
  for (const Case& c : cases) {
    Dx8AVI& avi = Open(Clip(4, 10));
    avi.looping = c.looping;
    for (size_t i = 0; i < c.frames.size(); ++i) {
      EXPECT_EQ(c.ended[i], Step(0.1f)) << "looping " << c.looping << " step " << i;
      EXPECT_EQ(c.frames[i], avi.frameIndex);
      EXPECT_EQ(ColourOfFrame(c.frames[i]), Texel(0, 0));
    }
  }
  // A holder rewinds by setting the frame index.
  avi_->frameIndex = 0;
  Step(0.1f);
  EXPECT_EQ(1, avi_->frameIndex);
}

TEST_F(AviImageTest, TextureIsMadeAgainAfterADeviceReset) {
  Dx8AVI& avi = Open(Clip(5, 10));
  // Releasing drops the texture, and no default-pool object stays live.
  avi.ReleaseDeviceTexture();
  EXPECT_EQ(nullptr, avi.texture);
  EXPECT_EQ(0, fake_.LiveDefaultPoolObjects());
  DebugCapture log;
  Step(0.1f);
  ASSERT_NE(nullptr, avi.texture);
  EXPECT_NE(std::string::npos, log.text().find("  AVI: Initializing texture"));
  EXPECT_NE(std::string::npos, log.text().find("  AVI: Texture initialized"));
  EXPECT_EQ(ColourOfFrame(1), Texel(0, 0));

  // A failed re-creation at an upload keeps the clip open; the next frame tries again.
  avi.ReleaseDeviceTexture();
  // One queued failure, after which creation succeeds again.
  fake_.QueueResults("CreateTexture", {D3DERR_OUTOFVIDEOMEMORY});
  Step(0.1f);
  EXPECT_EQ(nullptr, avi.texture);
  EXPECT_TRUE(avi.playing);
  Step(0.1f);
  ASSERT_NE(nullptr, avi.texture);
  // Three 0.1 s steps since the open give frame 3.
  EXPECT_EQ(ColourOfFrame(3), Texel(0, 0));

  // A restore makes it at once.
  avi.ReleaseDeviceTexture();
  avi.RestoreDeviceTexture();
  EXPECT_NE(nullptr, avi.texture);
}

TEST_F(AviImageTest, BadLoadsLogAndLeaveNoTexture) {
  ArchiveBuilder arc;
  arc.Add("movies/intro.avi", MakeAvi(4, 4, 2, 10, 1, FlatFramesTopWhite()));
  dir_.Write("data.arc", arc.Build());
  // The clip exists only inside the mounted archive, not on disk.
  ASSERT_NE(nullptr, vfs::FileSystem::Instance().MountArchive(dir_.File("data.arc")));
  testing_support::ScopedWorkingFolder cwd(dir_.path());
  struct Case {
    std::string path;
    const char* line;
  } cases[] = {
      {"", "Unable to find AVI "},
      {"movies/intro.avi", "Unable to load Video movies/intro.avi"},  // archive only
      {dir_.File("missing.avi"), "Unable to load Video "},
      {dir_.Write("junk.avi", "RIFF junk"), "Unable to load Video "},
      {dir_.Write("empty.avi", MakeAvi(4, 4, 0, 10, 1, FlatFramesTopWhite())),
       "Unable to load Video "},
  };
  for (const Case& c : cases) {
    DebugCapture log;
    Dx8AVI avi;
    EXPECT_FALSE(avi.Load(c.path)) << c.path;
    EXPECT_NE(std::string::npos, log.text().find(c.line)) << c.path << ": " << log.text();
    EXPECT_EQ(nullptr, avi.texture);
    EXPECT_FALSE(avi.Update());
  }
  vfs::FileSystem::Instance().UnmountAll();
  // A use count of zero shows that each failed load let go of the AVI library.
  EXPECT_EQ(0, vfw::AVIFileUseCount());
}

TEST_F(AviImageTest, FailedTextureCreationClosesTheClip) {
  DebugCapture log;
  fake_.SetResult("CreateTexture", D3DERR_OUTOFVIDEOMEMORY);
  avi_ = std::make_unique<Dx8AVI>();
  EXPECT_FALSE(avi_->Load(Clip(3, 10)));
  EXPECT_NE(std::string::npos,
            log.text().find("Unable to create a 8 x 6 texture surface for the AVI file"));
  EXPECT_FALSE(avi_->playing);
  // A failed texture leaves no stream or decoder open.
  EXPECT_EQ(nullptr, avi_->stream);
  EXPECT_EQ(nullptr, avi_->frameDecoder);
  EXPECT_EQ(0, vfw::AVIFileUseCount());
  EXPECT_FALSE(Step(0.5f));
  fake_.SetResult("CreateTexture", D3D_OK);
}

}  // namespace
