// The recording Direct3D 8 fake: scripts, journal, draws and strict checks.
#include <gtest/gtest.h>

#include <cstring>

#include "doubles/d3d8_fake.h"
#include "platform/d3d8/d3d8.h"
#include "platform/kernel/kernel.h"

namespace {

using platform::d3d8::FakeD3D;
using platform::d3d8::UseFake;

// The struct is 28 bytes, equal to FvfStride of XYZRHW, DIFFUSE and TEX1 asserted below, and
// serves as the stride for every draw.
struct Vertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};

class FakeTest : public ::testing::Test {
 protected:
  // UseFake routes Direct3DCreate8 and Sleep to fake_.
  void SetUp() override { UseFake(&fake_); }
  void TearDown() override {
    // The device is released before the Direct3D object it came from, and the fake is unhooked
    // last.
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
    UseFake(nullptr);
  }
  void Open() {
    d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(d3d_, nullptr);
    ASSERT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                 &pp_, &device_),
              D3D_OK);
    // The journal is cleared so tests see only their own calls, not the setup.
    fake_.ClearJournal();
  }
  // The back buffer is 16×8 and windowed, with no depth buffer requested, so the clear test can
  // address single pixels and a Z clear fails.
  D3DPRESENT_PARAMETERS pp_ = [] {
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 16;
    p.BackBufferHeight = 8;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    p.Windowed = TRUE;
    return p;
  }();
  FakeD3D fake_;
  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
};

TEST_F(FakeTest, ScriptedAdaptersAndCreationFailure) {
  // Adapter 0 exists by default; a second standard adapter is appended and then scripted.
  fake_.adapters.push_back(FakeD3D::StandardAdapter());
  std::strcpy(fake_.adapters[1].identifier.Description, "Intel(R) 82865G Graphics Controller");
  fake_.adapters[1].hal = false;
  fake_.adapters[1].caps_result = D3DERR_NOTAVAILABLE;
  fake_.adapters[1].modes = {{1024, 768, 60, D3DFMT_X8R8G8B8}};
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  EXPECT_EQ(d3d->GetAdapterCount(), 2u);
  D3DADAPTER_IDENTIFIER8 id{};
  ASSERT_EQ(d3d->GetAdapterIdentifier(1, 0, &id), D3D_OK);
  EXPECT_STREQ(id.Description, "Intel(R) 82865G Graphics Controller");
  EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN, TRUE), D3D_OK);
  EXPECT_EQ(d3d->CheckDeviceType(1, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN, TRUE),
            D3DERR_NOTAVAILABLE);
  D3DCAPS8 caps{};
  EXPECT_EQ(d3d->GetDeviceCaps(1, D3DDEVTYPE_HAL, &caps), D3DERR_NOTAVAILABLE);
  ASSERT_EQ(d3d->GetAdapterModeCount(1), 1u);
  D3DDISPLAYMODE mode{};
  // Mode index 1 is out of range for an adapter with one mode.
  EXPECT_EQ(d3d->EnumAdapterModes(1, 1, &mode), D3DERR_INVALIDCALL);

  // Device creation: hardware and mixed refused, software accepted.
  fake_.QueueResults("CreateDevice", {D3DERR_NOTAVAILABLE, D3DERR_INVALIDCALL});
  IDirect3DDevice8* device = nullptr;
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp_,
                              &device),
            D3DERR_NOTAVAILABLE);
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_MIXED_VERTEXPROCESSING, &pp_,
                              &device),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(d3d->CreateDevice(1, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp_,
                              &device),
            D3D_OK);
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(fake_.Count("CreateDevice"), 3);
  // The argument list filters on the leading arguments, so only the software-processing call on
  // adapter 1 matches.
  EXPECT_EQ(fake_.Count("CreateDevice", {1, D3DDEVTYPE_HAL, D3DCREATE_SOFTWARE_VERTEXPROCESSING}),
            1);
  EXPECT_EQ(fake_.Calls("CreateDevice")[0].result, D3DERR_NOTAVAILABLE);
  device->Release();
  d3d->Release();

  fake_.create_fails = true;
  EXPECT_EQ(Direct3DCreate8(D3D_SDK_VERSION), nullptr);
  // A live count of zero shows that every object created above was released.
  EXPECT_EQ(fake_.LiveObjects(), 0);
}

// Queued results are used one per call and then fall back to D3D_OK. A result set with SetResult
// holds until it is changed.
TEST_F(FakeTest, QueuedThenStandingResultsAndFailedCallsChangeNothing) {
  Open();
  fake_.QueueResults("TestCooperativeLevel", {D3DERR_DEVICELOST, D3DERR_DEVICENOTRESET});
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICELOST);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(device_->TestCooperativeLevel(), D3D_OK);
  fake_.SetResult("BeginScene", D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->BeginScene(), D3DERR_INVALIDCALL);
  EXPECT_EQ(device_->BeginScene(), D3DERR_INVALIDCALL);
  fake_.SetResult("BeginScene", D3D_OK);
  EXPECT_EQ(device_->BeginScene(), D3D_OK);
  // The fake tracks scenes itself, so a second BeginScene is refused without any scripting.
  EXPECT_EQ(device_->BeginScene(), D3DERR_INVALIDCALL);  // already in a scene

  fake_.QueueResults("SetRenderState", {D3DERR_INVALIDCALL});
  EXPECT_EQ(device_->SetRenderState(D3DRS_ALPHAREF, 7), D3DERR_INVALIDCALL);
  DWORD v = 99;
  device_->GetRenderState(D3DRS_ALPHAREF, &v);
  // A call forced to fail changes no state: ALPHAREF keeps its default of 0.
  EXPECT_EQ(v, 0u);  // the device default stays

  fake_.QueueResults("CreateTexture", {D3DERR_OUTOFVIDEOMEMORY});
  IDirect3DTexture8* t = nullptr;
  EXPECT_EQ(device_->CreateTexture(4, 4, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t),
            D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(t, nullptr);
  EXPECT_EQ(fake_.Calls("TestCooperativeLevel").size(), 3u);
  // The journal prints every argument as a number, enums included.
  EXPECT_EQ(fake_.journal().back().Text(), "CreateTexture(4, 4, 1, 0, 21, 1)");
}

// 280 bytes hold ten 28-byte vertices.
TEST_F(FakeTest, FailedBufferLockIsReportedAndLeavesThePointer) {
  Open();
  IDirect3DVertexBuffer8* vb = nullptr;
  ASSERT_EQ(device_->CreateVertexBuffer(280, D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY, 0x144,
                                        D3DPOOL_DEFAULT, &vb),
            D3D_OK);
  fake_.QueueResults("Lock", {D3DERR_INVALIDCALL});
  BYTE* p = nullptr;
  EXPECT_EQ(vb->Lock(0, 28, &p, D3DLOCK_DISCARD), D3DERR_INVALIDCALL);
  // A failed lock leaves the out pointer untouched. The next lock succeeds because the queue held
  // only one result.
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(vb->Lock(0, 28, &p, D3DLOCK_DISCARD), D3D_OK);
  EXPECT_NE(p, nullptr);
  EXPECT_EQ(vb->Unlock(), D3D_OK);
  vb->Release();
}

// A draw copies its vertices when it is issued, so rewriting the buffer afterwards must not change
// the record.
TEST_F(FakeTest, DrawsKeepTheVerticesOfTheirMoment) {
  Open();
  IDirect3DVertexBuffer8* vb = nullptr;
  ASSERT_EQ(device_->CreateVertexBuffer(6 * sizeof(Vertex), D3DUSAGE_DYNAMIC, 0x144,
                                        D3DPOOL_DEFAULT, &vb),
            D3D_OK);
  IDirect3DTexture8* t = nullptr;
  ASSERT_EQ(device_->CreateTexture(2, 2, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t), D3D_OK);
  Vertex v[6] = {};
  for (int i = 0; i < 6; ++i) v[i] = {float(i), 2.0f * i, 0, 1, 0xFF000000u + i, 0, 0};
  BYTE* p = nullptr;
  ASSERT_EQ(vb->Lock(0, sizeof(v), &p, D3DLOCK_DISCARD), D3D_OK);
  std::memcpy(p, v, sizeof(v));
  vb->Unlock();
  device_->SetVertexShader(0x144);
  device_->SetTexture(0, t);
  device_->SetStreamSource(0, vb, sizeof(Vertex));
  device_->BeginScene();
  // Start vertex 3 and one triangle draw vertices 3 to 5. That gives x = 3 for the first and
  // colour 0xFF000000 + 5 for the last.
  ASSERT_EQ(device_->DrawPrimitive(D3DPT_TRIANGLELIST, 3, 1), D3D_OK);
  // A lock size of 0 locks the whole buffer.
  ASSERT_EQ(vb->Lock(0, 0, &p, D3DLOCK_DISCARD), D3D_OK);
  std::memset(p, 0, sizeof(v));  // rewritten after the draw
  vb->Unlock();
  device_->EndScene();

  ASSERT_EQ(fake_.draws().size(), 1u);
  const auto& d = fake_.draws()[0];
  EXPECT_EQ(d.fvf, 0x144u);
  EXPECT_EQ(d.VertexCount(), 3u);
  EXPECT_EQ(d.VertexAs<Vertex>(0).x, 3.0f);
  EXPECT_EQ(d.VertexAs<Vertex>(2).colour, 0xFF000005u);
  EXPECT_EQ(d.textures[0], fake_.IdOf(t));
  EXPECT_EQ(d.textures[1], 0u);
  // The bindings are cleared before the releases, so the count below falls to just the two
  // objects.
  device_->SetTexture(0, nullptr);
  device_->SetStreamSource(0, nullptr, 0);
  t->Release();
  vb->Release();
  EXPECT_EQ(fake_.LiveObjects(), 2);  // the Direct3D object and the device
}

TEST_F(FakeTest, StrictModeFlagsWhatARealDeviceRefuses) {
  // In strict mode each misuse is recorded as a violation and refused with D3DERR_INVALIDCALL.
  fake_.strict = true;
  Open();
  Vertex v[4] = {};
  uint16_t indices[6] = {0, 1, 2, 0, 2, 4};
  device_->SetVertexShader(0x144);

  // Draws outside a scene, indices beyond the vertices.
  EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(Vertex)), D3DERR_INVALIDCALL);
  device_->BeginScene();
  // The last index is 4 while only vertices 0 to 3 are declared, giving the second violation,
  // whose text names the index.
  EXPECT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, D3DFMT_INDEX16, v,
                                            sizeof(Vertex)),
            D3DERR_INVALIDCALL);
  indices[5] = 3;
  EXPECT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, indices, D3DFMT_INDEX16, v,
                                            sizeof(Vertex)),
            D3D_OK);
  device_->EndScene();
  ASSERT_EQ(fake_.violations().size(), 2u);
  EXPECT_NE(fake_.violations()[1].find("index 4"), std::string::npos);

  // Unbalanced locks, and locking a static default-pool texture.
  IDirect3DTexture8* t = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &t),
            D3D_OK);
  D3DLOCKED_RECT lr;
  // An unlock without a lock, a second lock and a lock of the non-dynamic render target bring the
  // violations to five.
  EXPECT_EQ(t->UnlockRect(0), D3DERR_INVALIDCALL);
  EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
  EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), D3DERR_INVALIDCALL);
  t->UnlockRect(0);
  IDirect3DTexture8* target = nullptr;
  ASSERT_EQ(device_->CreateTexture(4, 4, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT,
                                   &target),
            D3D_OK);
  EXPECT_EQ(target->LockRect(0, &lr, nullptr, D3DLOCK_READONLY), D3DERR_INVALIDCALL);
  EXPECT_EQ(fake_.violations().size(), 5u);

  // Reset while default-pool objects or the back buffer are held.
  EXPECT_EQ(device_->Reset(&pp_), D3DERR_INVALIDCALL);
  t->Release();
  target->Release();
  IDirect3DSurface8* bb = nullptr;
  device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &bb);
  EXPECT_EQ(device_->Reset(&pp_), D3DERR_INVALIDCALL);
  bb->Release();
  EXPECT_EQ(device_->Reset(&pp_), D3D_OK);
  EXPECT_EQ(fake_.violations().size(), 7u);
}

TEST_F(FakeTest, ClearsCopiesAndFrontBufferMovePixels) {
  Open();
  D3DRECT r{2, 1, 4, 3};
  // The rect {2, 1, 4, 3} covers x 2 to 3 and y 1 to 2, with right and bottom excluded. So (3, 2)
  // is red and (4, 2) keeps the first colour.
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF102030, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device_->Clear(1, &r, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0), D3D_OK);
  EXPECT_EQ(device_->Clear(0, nullptr, D3DCLEAR_ZBUFFER, 0, 1.0f, 0), D3DERR_INVALIDCALL);
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

  IDirect3DSurface8* image = nullptr;
  ASSERT_EQ(device_->CreateImageSurface(16, 8, D3DFMT_A8R8G8B8, &image), D3D_OK);
  ASSERT_EQ(device_->GetFrontBuffer(image), D3D_OK);
  D3DLOCKED_RECT lr;
  ASSERT_EQ(image->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
  // `at` captures lr by reference, so it later reads from the texture locked last.
  auto at = [&](int x, int y) {
    uint32_t p;
    std::memcpy(&p, static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch + x * 4, 4);
    return p;
  };
  EXPECT_EQ(at(0, 0), 0xFF102030u);
  EXPECT_EQ(at(2, 1), 0xFFFF0000u);
  EXPECT_EQ(at(3, 2), 0xFFFF0000u);
  EXPECT_EQ(at(4, 2), 0xFF102030u);
  image->UnlockRect();

  // A render target's pixels reach a system-memory texture and back through a default one.
  IDirect3DTexture8 *sys = nullptr, *dst = nullptr;
  ASSERT_EQ(device_->CreateTexture(16, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_SYSTEMMEM, &sys), D3D_OK);
  ASSERT_EQ(
      device_->CreateTexture(16, 8, 1, D3DUSAGE_DYNAMIC, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &dst),
      D3D_OK);
  IDirect3DSurface8* level = nullptr;
  // GetSurfaceLevel adds a reference, which the Release after the copy returns.
  sys->GetSurfaceLevel(0, &level);
  EXPECT_EQ(device_->CopyRects(image, nullptr, 0, level, nullptr), D3D_OK);
  level->Release();
  EXPECT_EQ(device_->UpdateTexture(sys, dst), D3D_OK);
  // UpdateTexture copies only from system memory to the default pool; the reverse is refused.
  EXPECT_EQ(device_->UpdateTexture(dst, sys), D3DERR_INVALIDCALL);
  ASSERT_EQ(dst->LockRect(0, &lr, nullptr, D3DLOCK_READONLY), D3D_OK);
  EXPECT_EQ(at(2, 1), 0xFFFF0000u);
  dst->UnlockRect(0);
  sys->Release();
  dst->Release();
  image->Release();
}

TEST_F(FakeTest, SleepsReturnAtOnceAndAreJournaled) {
  Open();
  // Under the fake, Sleep returns at once and is journaled, here ahead of the Reset.
  Sleep(100);
  device_->Reset(&pp_);
  ASSERT_GE(fake_.journal().size(), 2u);
  EXPECT_EQ(fake_.journal()[0].Text(), "Sleep(100)");
  EXPECT_EQ(fake_.journal()[1].method, "Reset");
  // With the fake unhooked, the sleep hook that was installed before it takes calls again.
  UseFake(nullptr);
  uint32_t slept = 0;
  platform::SleepHook previous = platform::SetSleepHook([&](uint32_t ms) { slept = ms; });
  Sleep(5);
  EXPECT_EQ(slept, 5u);  // the hook the fake replaced is back in charge
  platform::SetSleepHook(previous);
  // The fake is hooked again because TearDown releases the objects through it.
  UseFake(&fake_);
}

TEST(FormatArithmetic, SizesOfFormatsAndVertices) {
  using namespace platform::d3d8;
  // Rows are padded to four bytes: 3 pixels of R8G8B8 are 9 bytes and become 12, and 3 of R5G6B5
  // are 6 and become 8.
  EXPECT_EQ(RowPitch(D3DFMT_A8R8G8B8, 3), 12u);
  EXPECT_EQ(RowPitch(D3DFMT_R8G8B8, 3), 12u);
  EXPECT_EQ(RowPitch(D3DFMT_R5G6B5, 3), 8u);
  // DXT1 stores 4-pixel blocks of 8 bytes, so 5 pixels need 2 blocks, 16 bytes. DXT5 5×5 uses 2×2
  // blocks of 16 bytes, 64 bytes.
  EXPECT_EQ(RowPitch(D3DFMT_DXT1, 5), 16u);
  EXPECT_EQ(LevelSize(D3DFMT_DXT5, 5, 5), 64u);
  EXPECT_EQ(FullMipCount(1024, 1024), 11u);
  // The largest side sets the count: 300, 150, 75, 37, 18, 9, 4, 2, 1 makes nine levels.
  EXPECT_EQ(FullMipCount(300, 1), 9u);
  // 16 bytes of XYZRHW, 4 of diffuse and 8 per 2-float texture set give 28; a second set gives 36.
  // A 3-float set is 12 bytes, so XYZ plus that is 24.
  EXPECT_EQ(FvfStride(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1), 28u);
  EXPECT_EQ(FvfStride(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2), 36u);
  EXPECT_EQ(FvfStride(D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1), 24u);
  EXPECT_EQ(FvfStride(D3DFVF_XYZ | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0)), 24u);
  EXPECT_FALSE(HasAlpha(D3DFMT_X8R8G8B8));
  EXPECT_TRUE(HasAlpha(D3DFMT_A4R4G4B4));
  struct Case {
    D3DPRIMITIVETYPE type;
    UINT primitives, vertices;
  } cases[] = {{D3DPT_POINTLIST, 5, 5},    {D3DPT_LINELIST, 5, 10},     {D3DPT_LINESTRIP, 5, 6},
               {D3DPT_TRIANGLELIST, 2, 6}, {D3DPT_TRIANGLESTRIP, 2, 4}, {D3DPT_TRIANGLEFAN, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(VertexCountOf(c.type, c.primitives), c.vertices);
  EXPECT_EQ(D3DERR_DEVICELOST, static_cast<HRESULT>(0x88760868u));
  EXPECT_EQ(D3DFMT_DXT1, 0x31545844u);
}

}  // namespace
