/*
 * Exercises the render-target pool through a local DX8CachePool on a started device. Targets are
 * acquired by a width, height and depth key, handed back with Release, and matched again by that
 * key. The tests check reuse and its description suffix, the peak count, Reserve, duplicate
 * release, clearing on mid-frame reuse, recycling when creation fails, the screen offset while
 * rendering, content kept across ReleaseAll, and the in-place filter. FirstPixel and
 * BackBufferPixel read the top-left 32-bit pixel through a read-only lock.
 */
#include "graphics/image_cache.h"

#include <gtest/gtest.h>

#include "dx8_fixture.h"
#include "graphics/dx8_image_cache.h"
#include "core/screen_metrics.h"

namespace {

using dx8_test::Dx8Test;

class ImageCacheTest : public Dx8Test {
 protected:
  void SetUp() override {
    Dx8Test::SetUp();
    StartDevice();
    pool = &local;  // without the two targets reserved at creation
  }
  void TearDown() override {
    local.DeleteAll();
    Dx8Test::TearDown();
  }
  ImageCache* Acquire(int w, int h) { return pool->Acquire(w, h, 32, "fx.cpp", "Draw", 7); }

  // The first pixel of a target's texture.
  uint32_t FirstPixel(ImageCache* target) {
    auto* t = static_cast<DX8ImageCache*>(target);
    D3DLOCKED_RECT locked{};
    // A failed lock returns a value that no test expects, so the comparison fails instead of
    // reading unlocked memory.
    if (FAILED(t->surface->LockRect(&locked, nullptr, D3DLOCK_READONLY))) return 0xDEADBEEF;
    uint32_t p;
    std::memcpy(&p, locked.pBits, 4);
    t->surface->UnlockRect();
    return p;
  }
  uint32_t BackBufferPixel() {
    IDirect3DSurface8* back = nullptr;
    // GetBackBuffer adds a reference to the surface, which is why it is released after unlocking.
    g->GetD3DDevice()->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back);
    D3DLOCKED_RECT locked{};
    back->LockRect(&locked, nullptr, D3DLOCK_READONLY);
    uint32_t p;
    std::memcpy(&p, locked.pBits, 4);
    back->UnlockRect();
    back->Release();
    return p;
  }

  DX8CachePool local;
  ImageCachePool* pool = nullptr;
};

// Trace: a is made, released and handed back with "Reused", so the peak stays 1. Then b and c
// raise it to 3. After all three are released, the 256 key can only match c. Reserve then adds two
// 1024 targets to the free a and b, giving 4.
TEST_F(ImageCacheTest, ReleasedTargetsAreReusedByKey) {
  ImageCache* a = Acquire(512, 512);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->description, "[512x512x32] fx.cpp : 7 (Draw) New");
  pool->Release(a);
  EXPECT_EQ(Acquire(512, 512), a);
  EXPECT_EQ(a->description, "[512x512x32] fx.cpp : 7 (Draw) Reused");
  EXPECT_EQ(pool->GetPeak(), 1u);

  ImageCache* b = Acquire(512, 512);
  ImageCache* c = Acquire(256, 256);
  EXPECT_EQ(pool->GetPeak(), 3u);
  pool->Release(a);
  pool->Release(b);
  pool->Release(c);
  EXPECT_EQ(Acquire(256, 256), c);

  pool->Reserve(2, 1024, 1024, 32);
  EXPECT_EQ(pool->GetFree().size(), 4u);
}

// Because a is listed once, the first 64x64 acquisition takes it and the second has to create a
// new target.
TEST_F(ImageCacheTest, TargetReleasedTwiceIsListedOnce) {
  ImageCache* a = Acquire(64, 64);
  pool->Release(a);
  pool->Release(a);
  EXPECT_EQ(pool->GetFree().size(), 1u);
  ImageCache* first = Acquire(64, 64);
  ImageCache* second = Acquire(64, 64);
  EXPECT_EQ(first, a);
  EXPECT_NE(second, a);
}

// The target is filled green and released. Inside a frame whose back buffer was cleared red,
// reusing it leaves its first pixel at 0, and the back buffer keeps its red.
TEST_F(ImageCacheTest, ReuseMidFrameClearsTheTargetNotTheBackBuffer) {
  ImageCache* a = Acquire(64, 64);
  ASSERT_TRUE(a->BeginRender());
  a->Clear(0xFF00FF00);
  a->EndRender();
  EXPECT_EQ(FirstPixel(a), 0xFF00FF00u);
  EXPECT_TRUE(a->hasContent);
  pool->Release(a);

  ASSERT_TRUE(g->BeginFrame());
  g->Clear(0xFFFF0000, 1.0f, 0, true, false, false);
  EXPECT_EQ(Acquire(64, 64), a);
  EXPECT_EQ(FirstPixel(a), 0u);
  EXPECT_EQ(BackBufferPixel(), 0xFFFF0000u);
  g->EndFrame();
}

// a is stamped at clock 10 by rendering and b is set back to 4. When CreateTexture fails at clock
// 12, the pool hands out b, the least recently used target of the 128x128x32 key, and the used
// count stays at 2.
TEST_F(ImageCacheTest, FailedCreationRecyclesTheOldestTargetOfTheKey) {
  GameClock::Instance().totalTime = 10.0f;
  ImageCache* a = Acquire(128, 128);
  ImageCache* b = Acquire(128, 128);
  ASSERT_TRUE(a->BeginRender());
  a->EndRender();  // last used 10
  b->lastUsed = 4.0f;
  GameClock::Instance().totalTime = 12.0f;
  fake.SetResult("CreateTexture", D3DERR_OUTOFVIDEOMEMORY);
  log.clear();
  EXPECT_EQ(Acquire(128, 128), b);
  EXPECT_TRUE(Logged("Render Cache status"));
  EXPECT_TRUE(Logged("We're recycling this target: \n      [128x128x32] fx.cpp"));
  EXPECT_EQ(pool->GetUsed().size(), 2u);
  EXPECT_EQ(Acquire(32, 32), nullptr);  // nothing of that key to share
  fake.SetResult("CreateTexture", D3D_OK);
}

// BeginRender zeroes the global offset and EndRender puts back both components. The rfind at
// position 0 checks the status text only as a prefix.
TEST_F(ImageCacheTest, RenderingZeroesTheOffsetAndRecreatesAfterARelease) {
  ScreenOffset = {100, 50};
  ImageCache* a = Acquire(64, 64);
  ASSERT_TRUE(a->BeginRender());
  EXPECT_EQ(ScreenOffset.x, 0);
  EXPECT_FALSE(g->IsBilinear());
  a->EndRender();
  EXPECT_EQ(ScreenOffset.x, 100);
  EXPECT_EQ(ScreenOffset.y, 50);
  EXPECT_EQ(a->StatusText().rfind("[64x64x32] fx.cpp : 7 (Draw) New : Locks[1/1]", 0), 0u);

  EXPECT_TRUE(a->SaveContent());
  pool->ReleaseAll();
  EXPECT_FALSE(a->hasContent);
  EXPECT_TRUE(a->RestoreContent());
  EXPECT_TRUE(Logged("recreating render target 64x64"));
  EXPECT_TRUE(a->hasContent);
}

// A 16-bit target is skipped by ApplyFilter, so no texture update reaches the device.
TEST_F(ImageCacheTest, NeverRenderedTargetHasNoContentToSaveAndFilterNeeds32Bits) {
  ImageCache* a = Acquire(16, 16);
  EXPECT_FALSE(a->SaveContent());
  ImageCache* b = pool->Acquire(16, 16, 16, "fx.cpp", "Draw", 9);
  ASSERT_NE(b, nullptr);
  fake.ClearJournal();
  const int32_t weights[9] = {1, 1, 1, 1, 1, 1, 1, 1, 1};
  b->ApplyFilter(weights, 3, 3, 0);
  EXPECT_EQ(fake.Count("UpdateTexture"), 0);
}

// The row's blue bytes are 0, 0x90, 0, 0. Averaged in place, pixel 1 becomes 0x90/2 = 0x48 and
// pixel 2 becomes 0x48/2 = 0x24. Pixel 0's alpha 0xFF comes out halved to 0x7F.
TEST_F(ImageCacheTest, FilterAveragesInPlace) {
  ImageCache* a = Acquire(4, 1);
  ASSERT_TRUE(a->BeginRender());
  a->Clear(0xFF000000);
  a->EndRender();
  auto* t = static_cast<DX8ImageCache*>(a);
  D3DLOCKED_RECT locked{};
  ASSERT_EQ(t->surface->LockRect(&locked, nullptr, 0), D3D_OK);
  const uint32_t row[4] = {0xFF000000, 0xFF000090, 0xFF000000, 0xFF000000};
  std::memcpy(locked.pBits, row, sizeof(row));
  t->surface->UnlockRect();
  const int32_t weights[2] = {1, 1};
  // Window of two: the pixel and the one before it; the first result feeds the second.
  a->ApplyFilter(weights, 2, 1, 0);
  ASSERT_EQ(t->surface->LockRect(&locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  uint32_t out[4];
  std::memcpy(out, locked.pBits, sizeof(out));
  t->surface->UnlockRect();
  EXPECT_EQ(out[0], 0x7F000000u);
  EXPECT_EQ(out[1] & 0xFF, 0x48u);
  EXPECT_EQ(out[2] & 0xFF, 0x24u);
}

}  // namespace

namespace {

// A target whose texture went with the device binds none instead of leaving the previous
// texture on the stage.
TEST_F(ImageCacheTest, TargetWithoutTextureBindsNone) {
  // In the journal, args[0] is the stage and args[1] the texture id. The first bind passes a
  // nonzero id, and after ReleaseDeviceObjects the second passes 0 on stage 1.
  ImageCache* a = Acquire(64, 64);
  ASSERT_NE(a, nullptr);
  auto* t = static_cast<DX8ImageCache*>(a);
  fake.ClearJournal();
  t->Bind(1);
  t->ReleaseDeviceObjects();
  ASSERT_EQ(t->texture, nullptr);
  t->Bind(1);
  auto calls = fake.Calls("SetTexture");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_NE(calls[0].args[1], 0.0);
  EXPECT_EQ(calls[1].args[0], 1.0);
  EXPECT_EQ(calls[1].args[1], 0.0);
}

}  // namespace
