// Pixels drawn by the OpenGL device (under Xvfb and Mesa in CI).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/d3d8_gl.h"
#include "support/png_writer.h"
#include "support/temp_dir.h"
#include "support/windowed_device.h"

// Its own namespace: test files are compiled in batches.
namespace gl_device_test {

namespace {

using platform::d3d8::CreateOffscreenWindow;
using platform::d3d8::DestroyOffscreenWindow;
using platform::d3d8::DisplayAvailable;

struct Vertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};
constexpr DWORD kVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
static_assert(sizeof(Vertex) == 28);

// Two triangles covering pixels [x0, x1) x [y0, y1): edges sit half a pixel before the
// centres, as the quad builders place them.
std::vector<Vertex> Quad(float x0, float y0, float x1, float y1, uint32_t colour, float u0 = 0,
                         float v0 = 0, float u1 = 1, float v1 = 1) {
  float l = x0 - 0.5f, r = x1 - 0.5f, t = y0 - 0.5f, b = y1 - 0.5f;
  return {{l, b, 0, 1, colour, u0, v1}, {l, t, 0, 1, colour, u0, v0}, {r, b, 0, 1, colour, u1, v1},
          {r, t, 0, 1, colour, u1, v0}, {r, b, 0, 1, colour, u1, v1}, {l, t, 0, 1, colour, u0, v0}};
}

class GLDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(64, 64); }
  void TearDown() override { Close(); }

  void Open(UINT w, UINT h) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display";
    window_ = CreateOffscreenWindow(static_cast<int>(w), static_cast<int>(h));
    ASSERT_NE(window_, nullptr);
    ASSERT_EQ(testing_support::CreateWindowedDevice(window_, w, h, &d3d_, &device_), D3D_OK);
    width_ = w;
    height_ = h;
    UseEngineDefaults();
  }
  void Close() {
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
    DestroyOffscreenWindow(window_);
    device_ = nullptr;
    d3d_ = nullptr;
    window_ = nullptr;
  }

  // The states every 2D draw of the engine starts from.
  void UseEngineDefaults() {
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    device_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    device_->SetRenderState(D3DRS_ALPHAREF, 2);
    device_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    device_->SetVertexShader(kVertexFormat);
  }

  void Draw(const std::vector<Vertex>& v) {
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(v.size() / 3),
                                       v.data(), sizeof(Vertex)),
              D3D_OK);
  }

  // A texture filled from 0xAARRGGBB pixels, rows from the top.
  IDirect3DTexture8* MakeTexture(UINT w, UINT h, D3DFORMAT f, const std::vector<uint32_t>& px,
                                 D3DPOOL pool = D3DPOOL_MANAGED, DWORD usage = 0) {
    IDirect3DTexture8* t = nullptr;
    EXPECT_EQ(device_->CreateTexture(w, h, 1, usage, f, pool, &t), D3D_OK);
    if (!t) return nullptr;
    D3DLOCKED_RECT lr;
    EXPECT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < h; ++y) {
      std::memcpy(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch, &px[y * w], w * 4);
    }
    EXPECT_EQ(t->UnlockRect(0), D3D_OK);
    return t;
  }

  static std::vector<uint32_t> Read(IDirect3DSurface8* s) {
    D3DSURFACE_DESC d;
    s->GetDesc(&d);
    std::vector<uint32_t> out(d.Width * d.Height);
    D3DLOCKED_RECT lr;
    EXPECT_EQ(s->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    for (UINT y = 0; y < d.Height; ++y) {
      std::memcpy(&out[y * d.Width], static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch, d.Width * 4);
    }
    s->UnlockRect();
    return out;
  }
  std::vector<uint32_t> ReadBackBuffer() {
    IDirect3DSurface8* bb = nullptr;
    EXPECT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &bb), D3D_OK);
    std::vector<uint32_t> px = Read(bb);
    bb->Release();
    return px;
  }
  uint32_t At(const std::vector<uint32_t>& px, UINT x, UINT y) const {
    return px[y * width_ + x] & 0x00FFFFFF;
  }

  HWND window_ = nullptr;
  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
  UINT width_ = 0;
  UINT height_ = 0;
};

TEST_F(GLDeviceTest, UntexturedQuadCoversExactlyItsPixels) {
  Close();
  Open(1024, 64);
  ASSERT_EQ(device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0), D3D_OK);
  ASSERT_EQ(device_->SetTexture(0, nullptr), D3D_OK);  // no texture: the diffuse shows
  Draw(Quad(0, 0, 1024, 4, 0xFFFF0000));
  Draw(Quad(10, 10, 20, 20, 0xFF00FF00));
  auto px = ReadBackBuffer();
  for (UINT x : {0u, 1u, 511u, 1022u, 1023u}) {
    EXPECT_EQ(At(px, x, 0), 0xFF0000u) << x;
    EXPECT_EQ(At(px, x, 3), 0xFF0000u) << x;
    EXPECT_EQ(At(px, x, 4), 0u) << x;
  }
  EXPECT_EQ(At(px, 10, 10), 0x00FF00u);
  EXPECT_EQ(At(px, 19, 19), 0x00FF00u);
  EXPECT_EQ(At(px, 9, 10), 0u);
  EXPECT_EQ(At(px, 20, 10), 0u);
  EXPECT_EQ(At(px, 10, 9), 0u);
  EXPECT_EQ(At(px, 10, 20), 0u);
}

TEST_F(GLDeviceTest, TextureIsModulatedByDiffuseAndUpright) {
  IDirect3DTexture8* t =
      MakeTexture(2, 2, D3DFMT_A8R8G8B8, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
  ASSERT_NE(t, nullptr);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device_->SetTexture(0, t);
  device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
  device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
  Draw(Quad(0, 0, 8, 8, 0xFF808080));
  auto px = ReadBackBuffer();
  EXPECT_EQ(At(px, 1, 1), 0x800000u);  // top-left texel on top
  EXPECT_EQ(At(px, 6, 1), 0x008000u);
  EXPECT_EQ(At(px, 1, 6), 0x000080u);
  EXPECT_EQ(At(px, 6, 6), 0x808080u);
  t->Release();
}

TEST_F(GLDeviceTest, AlphaTestKeepsOnlyAlphaAboveReference) {
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  Draw(Quad(0, 0, 4, 4, 0x02FF0000));  // alpha 2: not greater than 2
  Draw(Quad(4, 0, 8, 4, 0x03FF0000));
  device_->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
  Draw(Quad(8, 0, 12, 4, 0x00FF0000));
  auto px = ReadBackBuffer();
  EXPECT_EQ(At(px, 1, 1), 0u);
  EXPECT_EQ(At(px, 5, 1), 0xFF0000u);
  EXPECT_EQ(At(px, 9, 1), 0xFF0000u);
}

TEST_F(GLDeviceTest, BlendModes) {
  struct Case {
    const char* name;
    DWORD src, dst;
    uint32_t background, colour, expected;
  } cases[] = {
      {"normal", D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA, 0xFF0000FF, 0x80FF0000, 0x80007F},
      {"additive", D3DBLEND_SRCALPHA, D3DBLEND_ONE, 0xFF000080, 0x80FF0000, 0x800080},
      {"multiply", D3DBLEND_DESTCOLOR, D3DBLEND_ZERO, 0xFF80FF40, 0xFFFF8080, 0x808020},
  };
  for (const Case& c : cases) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, c.background, 1.0f, 0);
    device_->SetRenderState(D3DRS_SRCBLEND, c.src);
    device_->SetRenderState(D3DRS_DESTBLEND, c.dst);
    Draw(Quad(0, 0, 4, 4, c.colour));
    auto px = ReadBackBuffer();
    uint32_t got = At(px, 1, 1);
    for (int shift = 0; shift < 24; shift += 8) {
      int g = (got >> shift) & 0xFF;
      int e = (c.expected >> shift) & 0xFF;
      EXPECT_NEAR(g, e, 1) << c.name << " channel " << shift;
    }
    EXPECT_EQ(At(px, 5, 5), c.background & 0xFFFFFF) << c.name;
  }
}

// Renders into an A8R8G8B8 target and reads it back.
class GLTargetTest : public GLDeviceTest {
 protected:
  void SetUp() override {
    GLDeviceTest::SetUp();
    if (!device_) return;
    ASSERT_EQ(device_->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                     D3DPOOL_DEFAULT, &target_),
              D3D_OK);
    ASSERT_EQ(target_->GetSurfaceLevel(0, &surface_), D3D_OK);
    ASSERT_EQ(device_->SetRenderTarget(surface_, nullptr), D3D_OK);
  }
  void TearDown() override {
    if (surface_) surface_->Release();
    if (target_) target_->Release();
    GLDeviceTest::TearDown();
  }
  IDirect3DTexture8* target_ = nullptr;
  IDirect3DSurface8* surface_ = nullptr;
};

TEST_F(GLTargetTest, WriteMasksKeepTheMaskedChannels) {
  struct Case {
    DWORD mask;
    uint32_t expected;
  } cases[] = {
      {D3DCOLORWRITEENABLE_ALPHA, 0xC0102030},
      {D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN | D3DCOLORWRITEENABLE_BLUE, 0x40FFFFFF},
  };
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  for (const Case& c : cases) {
    device_->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0x40102030, 1.0f, 0);
    device_->SetRenderState(D3DRS_COLORWRITEENABLE, c.mask);
    Draw(Quad(0, 0, 8, 8, 0xC0FFFFFF));
    EXPECT_EQ(Read(surface_)[9], c.expected) << c.mask;
  }
}

TEST_F(GLTargetTest, OneBlendFunctionForColourAndAlpha) {
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0x00000000, 1.0f, 0);
  Draw(Quad(0, 0, 8, 8, 0x80FFFFFF));
  // alpha: 0x80 * 0x80 / 255 + 0 = 0x40, as the colour channels blend.
  uint32_t p = Read(surface_)[9];
  EXPECT_NEAR(static_cast<int>(p >> 24), 0x40, 1);
  EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x80, 1);
}

TEST_F(GLTargetTest, TargetDrawnBackShowsUpright) {
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  Draw(Quad(0, 0, 8, 4, 0xFFFF0000));  // top half red
  Draw(Quad(0, 4, 8, 8, 0xFF00FF00));  // bottom half green
  auto own = Read(surface_);
  EXPECT_EQ(own[0], 0xFFFF0000u);
  EXPECT_EQ(own[63], 0xFF00FF00u);

  IDirect3DSurface8* bb = nullptr;
  ASSERT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &bb), D3D_OK);
  ASSERT_EQ(device_->SetRenderTarget(bb, nullptr), D3D_OK);
  bb->Release();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device_->SetTexture(0, target_);
  Draw(Quad(0, 0, 16, 16, 0xFFFFFFFF));
  device_->SetTexture(0, nullptr);
  auto px = ReadBackBuffer();
  EXPECT_EQ(At(px, 4, 1), 0xFF0000u);
  EXPECT_EQ(At(px, 4, 14), 0x00FF00u);
}

// Frames whose pixels are not wanted: the back buffer and a target cleared whole frame after
// frame keep their pixels, a target cleared once is drawn all the same, and every use of
// pixels left out of date counts.
class GLFramePixelsTest : public GLTargetTest {
 protected:
  void TearDown() override {
    platform::d3d8::SetFramePixels(true);
    if (back_) back_->Release();
    GLTargetTest::TearDown();
  }
  void SetUp() override {
    GLTargetTest::SetUp();
    if (!device_) return;
    ASSERT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &back_), D3D_OK);
  }
  // One frame of the kind a reflection makes: the target cleared and drawn, then shown on a
  // cleared back buffer, then presented.
  void Frame(bool pixels, uint32_t targetColour) {
    platform::d3d8::SetFramePixels(pixels);
    ASSERT_EQ(device_->SetRenderTarget(surface_, nullptr), D3D_OK);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    Draw(Quad(0, 0, 8, 8, targetColour));
    ShowTarget();
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  }
  void ShowTarget() {
    ASSERT_EQ(device_->SetRenderTarget(back_, nullptr), D3D_OK);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF202020, 1.0f, 0);
    device_->SetTexture(0, target_);
    Draw(Quad(0, 0, 16, 16, 0xFFFFFFFF));
    device_->SetTexture(0, nullptr);
  }
  uint64_t Uses() const { return platform::d3d8::StalePixelUses(); }
  IDirect3DSurface8* back_ = nullptr;
};

TEST_F(GLFramePixelsTest, CaptureMadeEachFrameIsDroppedUntilPixelsAreWanted) {
  Frame(true, 0xFFFF0000);
  const uint64_t before = Uses();
  Frame(false, 0xFF00FF00);  // cleared the frame before: dropped from its clear on
  Frame(false, 0xFF0000FF);
  // The back buffer still holds the last frame whose pixels were wanted.
  EXPECT_EQ(At(ReadBackBuffer(), 4, 4), 0xFF0000u);
  EXPECT_EQ(Uses(), before + 1);  // that read of out-of-date pixels counted
  Frame(true, 0xFFFFFF00);
  EXPECT_EQ(At(ReadBackBuffer(), 4, 4), 0xFFFF00u);
  EXPECT_EQ(Uses(), before + 1);  // cleared whole again before it was drawn on or sampled
}

TEST_F(GLFramePixelsTest, TargetClearedOnceIsDrawnAndAStoppedCaptureCounts) {
  Frame(true, 0xFFFF0000);
  const uint64_t before = Uses();
  // Not cleared the frame before: a picture kept for later frames is drawn.
  platform::d3d8::SetFramePixels(false);
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  Frame(false, 0xFF00FF00);
  platform::d3d8::SetFramePixels(true);
  ShowTarget();
  EXPECT_EQ(At(ReadBackBuffer(), 4, 4), 0x00FF00u);
  EXPECT_EQ(Uses(), before);

  // Made anew two frames running, then shown without being made again: out of date.
  Frame(false, 0xFF0000FF);
  platform::d3d8::SetFramePixels(true);
  ShowTarget();
  EXPECT_EQ(Uses(), before + 1);
}

TEST_F(GLFramePixelsTest, OutOfDateTargetClearedOnceLaterIsDrawnAfresh) {
  Frame(true, 0xFFFF0000);
  Frame(false, 0xFF00FF00);
  Frame(false, 0xFF0000FF);  // made each frame: out of date now
  const uint64_t before = Uses();
  // A frame that leaves the target alone, then one that clears it once and draws a picture
  // kept for later frames (a new owner from the pool): drawn, and up to date again.
  platform::d3d8::SetFramePixels(false);
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  ASSERT_EQ(device_->SetRenderTarget(surface_, nullptr), D3D_OK);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  Draw(Quad(0, 0, 8, 8, 0xFFFFFF00));
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
  platform::d3d8::SetFramePixels(true);
  ShowTarget();
  EXPECT_EQ(At(ReadBackBuffer(), 4, 4), 0xFFFF00u);
  EXPECT_EQ(Uses(), before);
}

TEST_F(GLFramePixelsTest, DrawFromOutOfDatePixelsIsDroppedWithThem) {
  Frame(true, 0xFFFF0000);
  Frame(false, 0xFF00FF00);  // the target is out of date now
  IDirect3DTexture8* copy = nullptr;
  ASSERT_EQ(device_->CreateTexture(8, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                                   D3DPOOL_DEFAULT, &copy),
            D3D_OK);
  IDirect3DSurface8* copySurface = nullptr;
  ASSERT_EQ(copy->GetSurfaceLevel(0, &copySurface), D3D_OK);
  const uint64_t before = Uses();
  // A kept target drawn from the out-of-date one in a frame whose pixels are not wanted is
  // out of date too, and reading it counts.
  ASSERT_EQ(device_->SetRenderTarget(copySurface, nullptr), D3D_OK);
  device_->SetTexture(0, target_);
  Draw(Quad(0, 0, 8, 8, 0xFFFFFFFF));
  device_->SetTexture(0, nullptr);
  EXPECT_EQ(Uses(), before);
  platform::d3d8::SetFramePixels(true);
  Read(copySurface);
  EXPECT_EQ(Uses(), before + 1);
  ASSERT_EQ(device_->SetRenderTarget(back_, nullptr), D3D_OK);
  copySurface->Release();
  copy->Release();
}

TEST_F(GLDeviceTest, CullingFollowsOnScreenWinding) {
  // On screen with y down: the first triangle runs clockwise, the second counter-clockwise.
  std::vector<Vertex> cw = {{0, 0, 0, 1, 0xFFFF0000, 0, 0},
                            {8, 0, 0, 1, 0xFFFF0000, 0, 0},
                            {0, 8, 0, 1, 0xFFFF0000, 0, 0}};
  std::vector<Vertex> ccw = {{16, 0, 0, 1, 0xFF00FF00, 0, 0},
                             {16, 8, 0, 1, 0xFF00FF00, 0, 0},
                             {24, 0, 0, 1, 0xFF00FF00, 0, 0}};
  struct Case {
    DWORD cull;
    bool cwShown, ccwShown;
  } cases[] = {{D3DCULL_NONE, true, true}, {D3DCULL_CCW, true, false}, {D3DCULL_CW, false, true}};
  for (const Case& c : cases) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device_->SetRenderState(D3DRS_CULLMODE, c.cull);
    Draw(cw);
    Draw(ccw);
    auto px = ReadBackBuffer();
    EXPECT_EQ(At(px, 1, 1) != 0, c.cwShown) << c.cull;
    EXPECT_EQ(At(px, 17, 1) != 0, c.ccwShown) << c.cull;
  }
}

TEST_F(GLDeviceTest, FormatWithoutAlphaSamplesOpaque) {
  // The top byte of an X8R8G8B8 texel is ignored: alpha test and blending see 1.
  IDirect3DTexture8* t = MakeTexture(1, 1, D3DFMT_X8R8G8B8, {0x00336699});
  ASSERT_NE(t, nullptr);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device_->SetTexture(0, t);
  Draw(Quad(0, 0, 4, 4, 0xFFFFFFFF));
  device_->SetTexture(0, nullptr);
  EXPECT_EQ(At(ReadBackBuffer(), 1, 1), 0x336699u);
  t->Release();
}

TEST_F(GLDeviceTest, ViewportClipsAndWrapRepeats) {
  IDirect3DTexture8* t = MakeTexture(2, 1, D3DFMT_A8R8G8B8, {0xFFFF0000, 0xFF0000FF});
  ASSERT_NE(t, nullptr);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  D3DVIEWPORT8 vp{4, 0, 8, 4, 0.0f, 1.0f};
  ASSERT_EQ(device_->SetViewport(&vp), D3D_OK);
  device_->SetTexture(0, t);
  Draw(Quad(0, 0, 16, 4, 0xFFFFFFFF, 0, 0, 4, 1));  // four repeats, 2 pixels per texel
  device_->SetTexture(0, nullptr);
  auto px = ReadBackBuffer();
  EXPECT_EQ(At(px, 3, 1), 0u);  // outside the viewport
  EXPECT_EQ(At(px, 12, 1), 0u);
  EXPECT_EQ(At(px, 4, 1), 0xFF0000u);  // repeat 2 starts at x 4 with the first texel
  EXPECT_EQ(At(px, 6, 1), 0x0000FFu);
  EXPECT_EQ(At(px, 8, 1), 0xFF0000u);
  EXPECT_EQ(At(px, 11, 1), 0x0000FFu);
  t->Release();
}

TEST_F(GLDeviceTest, TransformedTrianglesLandWhereDirect3DPutsThem) {
  struct V3 {
    float x, y, z;
    uint32_t colour;
  };
  // Identity transforms: y = +1 is the top of the viewport.
  std::vector<V3> top = {{-1, 1, 0.5f, 0xFFFF0000}, {1, 1, 0.5f, 0xFFFF0000},
                         {-1, 0, 0.5f, 0xFFFF0000}, {1, 1, 0.5f, 0xFFFF0000},
                         {1, 0, 0.5f, 0xFFFF0000},  {-1, 0, 0.5f, 0xFFFF0000}};
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device_->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, top.data(), sizeof(V3)), D3D_OK);
  auto px = ReadBackBuffer();
  EXPECT_EQ(At(px, 0, 0), 0xFF0000u);
  EXPECT_EQ(At(px, 63, 31), 0xFF0000u);
  EXPECT_EQ(At(px, 0, 32), 0u);
}

TEST_F(GLDeviceTest, IndexedDrawsAndIndicesBeyondTheVerticesAreRefused) {
  auto q = Quad(0, 0, 4, 4, 0xFFFF0000);
  std::vector<Vertex> v = {q[1], q[3], q[4], q[0]};  // top-left, top-right, bottom-right, bl
  uint16_t good[6] = {0, 1, 2, 0, 2, 3};
  uint16_t bad[6] = {0, 1, 2, 0, 2, 4};
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  EXPECT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, bad, D3DFMT_INDEX16,
                                            v.data(), sizeof(Vertex)),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(At(ReadBackBuffer(), 1, 1), 0u);
  EXPECT_EQ(device_->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, 4, 2, good, D3DFMT_INDEX16,
                                            v.data(), sizeof(Vertex)),
            D3D_OK);
  EXPECT_EQ(At(ReadBackBuffer(), 1, 1), 0xFF0000u);

  // Through buffers, with a base vertex.
  IDirect3DVertexBuffer8* vb = nullptr;
  IDirect3DIndexBuffer8* ib = nullptr;
  ASSERT_EQ(device_->CreateVertexBuffer(8 * sizeof(Vertex), D3DUSAGE_DYNAMIC | D3DUSAGE_WRITEONLY,
                                        kVertexFormat, D3DPOOL_DEFAULT, &vb),
            D3D_OK);
  ASSERT_EQ(
      device_->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_DEFAULT, &ib),
      D3D_OK);
  BYTE* p = nullptr;
  ASSERT_EQ(vb->Lock(0, 0, &p, D3DLOCK_DISCARD), D3D_OK);
  for (Vertex& x : v) {
    x.x += 8;
    x.colour = 0xFF00FF00;
  }
  std::memcpy(p + 4 * sizeof(Vertex), v.data(), 4 * sizeof(Vertex));
  vb->Unlock();
  ASSERT_EQ(ib->Lock(0, 12, &p, 0), D3D_OK);
  std::memcpy(p, good, 12);
  ib->Unlock();
  device_->SetStreamSource(0, vb, sizeof(Vertex));
  device_->SetIndices(ib, 4);
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3D_OK);
  device_->SetIndices(ib, 5);  // the last index would fall past the buffer
  EXPECT_EQ(device_->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 4, 0, 2), D3DERR_INVALIDCALL);
  device_->SetStreamSource(0, nullptr, 0);
  device_->SetIndices(nullptr, 0);
  EXPECT_EQ(At(ReadBackBuffer(), 9, 1), 0x00FF00u);
  vb->Release();
  ib->Release();
}

TEST_F(GLDeviceTest, ResetKeepsManagedTexturesAndLosesDefaultOnes) {
  IDirect3DTexture8* managed = MakeTexture(1, 1, D3DFMT_A8R8G8B8, {0xFF00FF00});
  IDirect3DTexture8* dynamic =
      MakeTexture(1, 1, D3DFMT_A8R8G8B8, {0xFF00FF00}, D3DPOOL_DEFAULT, D3DUSAGE_DYNAMIC);
  ASSERT_NE(managed, nullptr);
  ASSERT_NE(dynamic, nullptr);
  D3DPRESENT_PARAMETERS pp = testing_support::WindowedParams(window_, 32, 32);
  ASSERT_EQ(device_->Reset(&pp), D3D_OK);
  width_ = 32;
  UseEngineDefaults();
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device_->SetTexture(0, managed);
  Draw(Quad(0, 0, 4, 4, 0xFFFFFFFF));
  device_->SetTexture(0, dynamic);
  Draw(Quad(4, 0, 8, 4, 0xFFFFFFFF));
  device_->SetTexture(0, nullptr);
  auto px = ReadBackBuffer();
  ASSERT_EQ(px.size(), 32u * 32u);
  EXPECT_EQ(At(px, 1, 1), 0x00FF00u);
  EXPECT_EQ(At(px, 5, 1), 0u);  // cleared to transparent black: alpha test drops it
  managed->Release();
  dynamic->Release();
}

TEST_F(GLDeviceTest, PresentedSceneReadsBackAndGoesToPng) {
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF203040, 1.0f, 0);
  ASSERT_EQ(device_->BeginScene(), D3D_OK);
  IDirect3DTexture8* t =
      MakeTexture(2, 2, D3DFMT_A8R8G8B8, {0xFFFF0000, 0x80FFFF00, 0xFF00FFFF, 0x00000000});
  device_->SetTexture(0, t);
  Draw(Quad(8, 8, 40, 40, 0xFFFFFFFF));
  device_->SetTexture(0, nullptr);
  Draw(Quad(32, 32, 56, 56, 0x8000FF00));
  ASSERT_EQ(device_->EndScene(), D3D_OK);
  auto px = ReadBackBuffer();
  ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);

  IDirect3DSurface8* front = nullptr;
  ASSERT_EQ(device_->CreateImageSurface(64, 64, D3DFMT_A8R8G8B8, &front), D3D_OK);
  ASSERT_EQ(device_->GetFrontBuffer(front), D3D_OK);
  auto shown = Read(front);
  front->Release();
  for (size_t i = 0; i < px.size(); ++i) ASSERT_EQ(shown[i] & 0xFFFFFF, px[i] & 0xFFFFFF) << i;
  EXPECT_EQ(At(px, 0, 0), 0x203040u);
  EXPECT_EQ(At(px, 10, 10), 0xFF0000u);

  testing_support::TempDir dir;
  std::string path = dir.File("scene.png");
  ASSERT_TRUE(testing_support::WritePng(path, 64, 64, shown.data()));
  EXPECT_GT(std::filesystem::file_size(path), 60u);
  // Kept beside the test binary for a person to look at.
  testing_support::WritePng("d3d8_scene.png", 64, 64, shown.data());
  t->Release();
}

// Without the window, a presented frame still reaches the device's front buffer; the next
// frame drawn is presented too.
TEST_F(GLDeviceTest, PresentWithoutTheWindowKeepsTheFrontBuffer) {
  platform::d3d8::SetWindowPresentation(false);
  for (D3DCOLOR colour : {0xFF102030u, 0xFF405060u}) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, colour, 1.0f, 0);
    ASSERT_EQ(device_->BeginScene(), D3D_OK);
    Draw(Quad(8, 8, 24, 24, 0xFFFF0000));
    ASSERT_EQ(device_->EndScene(), D3D_OK);
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    IDirect3DSurface8* front = nullptr;
    ASSERT_EQ(device_->CreateImageSurface(64, 64, D3DFMT_A8R8G8B8, &front), D3D_OK);
    ASSERT_EQ(device_->GetFrontBuffer(front), D3D_OK);
    auto shown = Read(front);
    front->Release();
    EXPECT_EQ(At(shown, 0, 0), colour & 0xFFFFFF);
    EXPECT_EQ(At(shown, 10, 10), 0xFF0000u);
  }
  // The draws after a Present land in the back buffer as before.
  Draw(Quad(40, 40, 48, 48, 0xFF00FF00));
  EXPECT_EQ(At(ReadBackBuffer(), 42, 42), 0x00FF00u);
}

TEST_F(GLDeviceTest, SecondStageBlendsByCurrentAlpha) {
  // The two-texture draw: stage 1 mixes the first stage's result with its own texture by
  // the first result's alpha.
  struct Vertex2 {
    float x, y, z, rhw;
    uint32_t colour;
    float u0, v0, u1, v1;
  };
  IDirect3DTexture8* first = MakeTexture(1, 1, D3DFMT_A8R8G8B8, {0x80FF0000});
  IDirect3DTexture8* second = MakeTexture(1, 1, D3DFMT_A8R8G8B8, {0xFF0000FF});
  ASSERT_TRUE(first && second);
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device_->SetTexture(0, first);
  device_->SetTexture(1, second);
  device_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_BLENDCURRENTALPHA);
  device_->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_CURRENT);
  device_->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_TEXTURE);
  device_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
  device_->SetTextureStageState(1, D3DTSS_ALPHAARG1, D3DTA_CURRENT);
  device_->SetTextureStageState(1, D3DTSS_ALPHAARG2, D3DTA_TEXTURE);
  device_->SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1);
  device_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX2);
  std::vector<Vertex2> v;
  for (const Vertex& q : Quad(0, 0, 4, 4, 0xFFFFFFFF)) {
    v.push_back({q.x, q.y, q.z, q.rhw, q.colour, q.u, q.v, q.u, q.v});
  }
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, v.data(), sizeof(Vertex2)), D3D_OK);
  device_->SetTexture(0, nullptr);
  device_->SetTexture(1, nullptr);
  uint32_t p = At(ReadBackBuffer(), 1, 1);  // opaque: the second texture's alpha
  EXPECT_NEAR(static_cast<int>(p >> 16), 0x80, 1);
  EXPECT_EQ((p >> 8) & 0xFF, 0u);
  EXPECT_NEAR(static_cast<int>(p & 0xFF), 0x7F, 1);
  first->Release();
  second->Release();
}

TEST_F(GLDeviceTest, ContextMovesToAnotherThreadAndBack) {
  ASSERT_TRUE(platform::d3d8::DetachContext(device_));
  bool drawn = false;
  std::thread worker([&] {
    if (!platform::d3d8::AttachContext(device_)) return;
    drawn = device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0) == D3D_OK;
    platform::d3d8::DetachContext(device_);
  });
  worker.join();
  ASSERT_TRUE(platform::d3d8::AttachContext(device_));
  EXPECT_TRUE(drawn);
  EXPECT_EQ(At(ReadBackBuffer(), 5, 5), 0x00FF00u);
}

// --- What the device sends to OpenGL --------------------------------------------------

// Pseudo-random numbers of a fixed sequence, so every run draws the same frame.
struct Lcg {
  uint32_t state;
  uint32_t Next() {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
  }
  uint32_t Below(uint32_t n) { return Next() % n; }
};

// Texels with detail in every channel, so that a changed filter shows.
std::vector<uint32_t> Noise(UINT w, UINT h, uint32_t seed, uint32_t alphaFloor) {
  Lcg r{seed};
  std::vector<uint32_t> px(size_t(w) * h);
  for (uint32_t& p : px) {
    uint32_t a = alphaFloor + r.Below(256 - alphaFloor);
    p = (a << 24) | (r.Next() & 0xFFFFFF);
  }
  return px;
}

class GLDrawTest : public GLDeviceTest {
 protected:
  void TearDown() override {
    platform::d3d8::SetDrawMerging(true);
    platform::d3d8::SetExactNearestSampling(true);
    platform::d3d8::SetOpaqueDrawsUnblended(true);
    platform::d3d8::SetWindowDrawing(true);
    for (IDirect3DTexture8* t : textures_) t->Release();
    GLDeviceTest::TearDown();
  }
  IDirect3DTexture8* Keep(IDirect3DTexture8* t) {
    if (t) textures_.push_back(t);
    return t;
  }
  void Bilinear() {
    device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_LINEAR);
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR);
  }
  // OpenGL calls of one draw of v, merging off, so the draw goes out at once.
  uint64_t CallsOf(const std::vector<Vertex>& v) {
    uint64_t before = platform::d3d8::GLCallCount();
    Draw(v);
    return platform::d3d8::GLCallCount() - before;
  }
  // The textures of the busy frame, made for a 256 x 192 back buffer.
  struct BusyTextures {
    IDirect3DTexture8* background = nullptr;
    IDirect3DTexture8* small[5] = {};
    IDirect3DTexture8* large = nullptr;
    IDirect3DTexture8* opaque = nullptr;
    IDirect3DTexture8* veil = nullptr;
    IDirect3DTexture8* plain_opaque = nullptr;
  };
  void MakeBusyTextures() {
    busy_.background = Keep(MakeTexture(256, 192, D3DFMT_X8R8G8B8, Noise(256, 192, 1, 255)));
    for (uint32_t i = 0; i < 5; ++i) {
      busy_.small[i] = Keep(MakeTexture(16, 16, D3DFMT_A8R8G8B8, Noise(16, 16, 10 + i, 0)));
    }
    busy_.large = Keep(MakeTexture(64, 64, D3DFMT_A8R8G8B8, Noise(64, 64, 99, 60)));
    busy_.opaque = Keep(MakeTexture(16, 16, D3DFMT_A8R8G8B8, Noise(16, 16, 5, 255)));
    busy_.veil = Keep(MakeTexture(4, 4, D3DFMT_A8R8G8B8, std::vector<uint32_t>(16, 0x80336699)));
    busy_.plain_opaque =
        Keep(MakeTexture(4, 4, D3DFMT_A8R8G8B8, std::vector<uint32_t>(16, 0xFF996633)));
  }
  // A busy room: a background, many small sprites from several textures in a shuffled order
  // (some scaled, some mirrored, some off the pixel grid, some at another depth, so that
  // batches of two vertex layouts go out in turn), and large half-transparent sprites on top.
  void DrawBusyFrame() {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
    device_->SetTexture(0, busy_.background);
    Draw(Quad(0, 0, 256, 192, 0xFFFFFFFF));
    Lcg r{7};
    for (int i = 0; i < 120; ++i) {
      device_->SetTexture(0, busy_.small[r.Below(5)]);
      float x = static_cast<float>(r.Below(240));
      float y = static_cast<float>(r.Below(176));
      uint32_t colour = 0xFF000000 | (r.Next() | 0x808080);
      switch (r.Below(8)) {
        case 0:  // scaled
          Draw(Quad(x, y, x + 24, y + 24, colour));
          break;
        case 1:  // mirrored
          Draw(Quad(x, y, x + 16, y + 16, colour, 1, 0, 0, 1));
          break;
        case 2:  // between pixels
          Draw(Quad(x + 0.25f, y, x + 16.25f, y + 16, colour));
          break;
        case 3:  // a part of the texture, texel edges on pixel edges
          Draw(Quad(x, y, x + 8, y + 8, colour, 0.25f, 0.5f, 0.75f, 1.0f));
          break;
        case 4: {  // a depth other than 0 (no depth test): goes out with every component
          std::vector<Vertex> q = Quad(x, y, x + 16, y + 16, colour);
          for (Vertex& v : q) v.z = 0.5f;
          Draw(q);
          break;
        }
        default:
          Draw(Quad(x, y, x + 16, y + 16, colour));
          break;
      }
    }
    device_->SetTexture(0, busy_.large);
    for (int i = 0; i < 10; ++i) {
      float x = static_cast<float>(r.Below(192));
      float y = static_cast<float>(r.Below(128));
      Draw(Quad(x, y, x + 64, y + 64, 0xC0FFFFFF));
    }
    // Opaque texels, scaled and off the grid: with opaque vertices, and half transparent ones.
    device_->SetTexture(0, busy_.opaque);
    Draw(Quad(10.3f, 20, 50.3f, 47, 0xFFC0E0FF));
    Draw(Quad(30, 40.6f, 90, 80.6f, 0x80FFFFFF));
    // One colour stretched: a veil over much of the frame and an opaque panel.
    device_->SetTexture(0, busy_.veil);
    Draw(Quad(5.25f, 7.5f, 200.25f, 150.5f, 0xFFFFFFFF, 0.1f, 0.2f, 3.7f, 2.9f));
    device_->SetTexture(0, busy_.plain_opaque);
    Draw(Quad(120.5f, 100, 250, 180.25f, 0xFFFFFFFF));
    // A texel made transparent: the texture blends again from the next draw on.
    D3DLOCKED_RECT lr;
    EXPECT_EQ(busy_.plain_opaque->LockRect(0, &lr, nullptr, 0), D3D_OK);
    static_cast<uint32_t*>(lr.pBits)[5] = 0x20FF0000;
    EXPECT_EQ(busy_.plain_opaque->UnlockRect(0), D3D_OK);
    Draw(Quad(100, 90.5f, 200, 160, 0xFFFFFFFF));
    EXPECT_EQ(busy_.plain_opaque->LockRect(0, &lr, nullptr, 0), D3D_OK);
    static_cast<uint32_t*>(lr.pBits)[5] = 0xFF996633;
    EXPECT_EQ(busy_.plain_opaque->UnlockRect(0), D3D_OK);
  }
  BusyTextures busy_;
  std::vector<IDirect3DTexture8*> textures_;
};

// The busy frame merged and nearest-sampled where texels land 1:1 is the very same as drawn
// one draw at a time with the filter as set.
TEST_F(GLDrawTest, BusyFrameIsTheSameWithMergingAndNearestSamplingOnOrOff) {
  Close();
  Open(256, 192);
  MakeBusyTextures();
  ASSERT_NE(busy_.background, nullptr);
  ASSERT_NE(busy_.large, nullptr);
  Bilinear();
  auto frame = [&] {
    DrawBusyFrame();
    return ReadBackBuffer();
  };

  auto fast = frame();
  platform::d3d8::SetDrawMerging(false);
  platform::d3d8::SetExactNearestSampling(false);
  platform::d3d8::SetOpaqueDrawsUnblended(false);
  auto plain = frame();
  ASSERT_EQ(fast.size(), plain.size());
  size_t differing = 0;
  for (size_t i = 0; i < fast.size(); ++i) {
    differing += (fast[i] & 0xFFFFFF) != (plain[i] & 0xFFFFFF);
  }
  EXPECT_EQ(differing, 0u);
}

// Everything else that reaches the back buffer after the busy frame: random triangles off
// the pixel grid (edges through pixel centres fall by the rasteriser's rule), lines through
// pixel centres, culled windings, transformed triangles in a viewport of part of the buffer
// (its scissor and viewport), cleared rectangles, a write through a lock and copies out of
// and back into the back buffer.
void DrawEverythingElse(IDirect3DDevice8* device) {
  device->SetTexture(0, nullptr);
  Lcg r{11};
  auto coordinate = [&](uint32_t range) { return static_cast<float>(r.Below(range * 4)) / 4.0f; };
  std::vector<Vertex> triangles;
  for (int i = 0; i < 300; ++i) {
    uint32_t colour = 0x60000000 | (r.Next() & 0xFFFFFF);
    for (int k = 0; k < 3; ++k) {
      triangles.push_back({coordinate(256) - 0.5f, coordinate(192) - 0.5f, 0, 1, colour, 0, 0});
    }
  }
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
  device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 300, triangles.data(), sizeof(Vertex));
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  std::vector<Vertex> lines;
  for (int i = 0; i < 40; ++i) {
    uint32_t colour = 0xFF000000 | (r.Next() & 0xFFFFFF);
    float y = static_cast<float>(r.Below(192));
    lines.push_back({coordinate(256), y, 0, 1, colour, 0, 0});  // along a row of centres
    lines.push_back({coordinate(256), y, 0, 1, colour, 0, 0});
    lines.push_back({coordinate(256), coordinate(192), 0, 1, colour, 0, 0});
    lines.push_back({coordinate(256), coordinate(192), 0, 1, colour, 0, 0});
  }
  device->DrawPrimitiveUP(D3DPT_LINELIST, 80, lines.data(), sizeof(Vertex));

  D3DVIEWPORT8 part{37, 21, 150, 101, 0.0f, 1.0f};
  device->SetViewport(&part);
  D3DRECT boxes[2] = {{20, 10, 60, 40}, {170, 100, 230, 150}};  // cut to the viewport
  device->Clear(2, boxes, D3DCLEAR_TARGET, 0xFF446688, 1.0f, 0);
  struct V3 {
    float x, y, z;
    uint32_t colour;
  };
  std::vector<V3> transformed;
  for (int i = 0; i < 60; ++i) {
    uint32_t colour = 0xA0000000 | (r.Next() & 0xFFFFFF);
    for (int k = 0; k < 3; ++k) {
      transformed.push_back({static_cast<float>(r.Below(300)) / 100.0f - 1.5f,
                             static_cast<float>(r.Below(300)) / 100.0f - 1.5f, 0.5f, colour});
    }
  }
  device->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
  device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 60, transformed.data(), sizeof(V3));
  device->SetVertexShader(kVertexFormat);
  // Pretransformed quads across the viewport's edges: the scissor cuts them.
  for (auto& v : Quad(20, 15, 80, 60, 0xFFFF8000)) triangles.push_back(v);
  device->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, &triangles[triangles.size() - 6], sizeof(Vertex));
  D3DVIEWPORT8 whole{0, 0, 256, 192, 0.0f, 1.0f};
  device->SetViewport(&whole);

  IDirect3DSurface8* bb = nullptr;
  ASSERT_EQ(device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &bb), D3D_OK);
  RECT locked{200, 5, 213, 14};
  D3DLOCKED_RECT lr;
  ASSERT_EQ(bb->LockRect(&lr, &locked, 0), D3D_OK);
  for (int y = 0; y < 9; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch);
    for (int x = 0; x < 13; ++x) {
      row[x] = 0xFF000000u | (uint32_t(x) * 19u << 16) | (uint32_t(y) * 27u);
    }
  }
  ASSERT_EQ(bb->UnlockRect(), D3D_OK);
  IDirect3DSurface8* aside = nullptr;
  ASSERT_EQ(device->CreateImageSurface(24, 16, D3DFMT_X8R8G8B8, &aside), D3D_OK);
  RECT from{190, 0, 214, 16};
  POINT at{0, 0};
  ASSERT_EQ(device->CopyRects(bb, &from, 1, aside, &at), D3D_OK);
  RECT back{0, 0, 24, 16};
  POINT to{3, 170};
  ASSERT_EQ(device->CopyRects(aside, &back, 1, bb, &to), D3D_OK);
  aside->Release();
  bb->Release();
}

// The back buffer drawn straight into the window's framebuffer (clip origin at the upper
// left) and as a target of its own that Present copies: every pixel the same, read whole, in
// part and from the front buffer; the switch between the two keeps the pixels.
TEST_F(GLDrawTest, FrameIsTheSameDrawnIntoTheWindowOrATargetOfItsOwn) {
  Close();
  Open(256, 192);
  MakeBusyTextures();
  Bilinear();
  struct Pictures {
    std::vector<uint32_t> whole, part, front, after_switch;
  };
  auto draw = [&](bool intoWindow) {
    EXPECT_EQ(platform::d3d8::BackBufferIsWindow(device_), intoWindow);
    Pictures p;
    DrawBusyFrame();
    DrawEverythingElse(device_);
    p.whole = ReadBackBuffer();
    IDirect3DSurface8* bb = nullptr;
    EXPECT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &bb), D3D_OK);
    RECT part{13, 17, 77, 59};
    D3DLOCKED_RECT lr;
    EXPECT_EQ(bb->LockRect(&lr, &part, D3DLOCK_READONLY), D3D_OK);
    for (int y = 0; y < 42; ++y) {
      const auto* row =
          reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch);
      p.part.insert(p.part.end(), row, row + 64);
    }
    bb->UnlockRect();
    bb->Release();
    // A front-buffer read wanted once: from then on Present keeps each frame for it.
    IDirect3DSurface8* front = nullptr;
    EXPECT_EQ(device_->CreateImageSurface(256, 192, D3DFMT_A8R8G8B8, &front), D3D_OK);
    EXPECT_EQ(device_->GetFrontBuffer(front), D3D_OK);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(device_->GetFrontBuffer(front), D3D_OK);
    p.front = Read(front);
    front->Release();
    // The other way from the next Present on, the presented frame taken along.
    platform::d3d8::SetWindowDrawing(!intoWindow);
    EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_EQ(platform::d3d8::BackBufferIsWindow(device_), !intoWindow);
    p.after_switch = ReadBackBuffer();
    return p;
  };
  Pictures window = draw(true);
  Pictures own = draw(false);
  platform::d3d8::SetWindowDrawing(true);
  auto differing = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    size_t n = a.size() == b.size() ? 0 : std::max(a.size(), b.size());
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
      n += (a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF);
    }
    return n;
  };
  EXPECT_EQ(differing(window.whole, own.whole), 0u);
  EXPECT_EQ(differing(window.part, own.part), 0u);
  EXPECT_EQ(differing(window.front, own.whole), 0u);
  EXPECT_EQ(differing(own.front, own.whole), 0u);
  EXPECT_EQ(differing(window.after_switch, own.whole), 0u);
  EXPECT_EQ(differing(own.after_switch, own.whole), 0u);
  // Not a blank frame: the draws reached it.
  EXPECT_NE(At(own.whole, 5, 175), At(own.whole, 100, 100));
}

TEST_F(GLDrawTest, RedundantStatesCostNothingAndANewTextureABindAndADraw) {
  IDirect3DTexture8* a = Keep(MakeTexture(8, 8, D3DFMT_A8R8G8B8, Noise(8, 8, 1, 255)));
  IDirect3DTexture8* b = Keep(MakeTexture(8, 8, D3DFMT_A8R8G8B8, Noise(8, 8, 2, 255)));
  Bilinear();
  platform::d3d8::SetDrawMerging(false);
  auto sprite = Quad(4, 4, 12, 12, 0xFFFFFFFF);
  device_->SetTexture(0, a);
  Draw(sprite);  // first use of each texture sends its sampler states
  device_->SetTexture(0, b);
  Draw(sprite);

  uint64_t before = platform::d3d8::GLCallCount();
  device_->SetTexture(0, b);
  device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
  device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
  D3DVIEWPORT8 viewport{0, 0, 64, 64, 0.0f, 1.0f};
  device_->SetViewport(&viewport);
  EXPECT_EQ(platform::d3d8::GLCallCount(), before) << "setting what is set";
  EXPECT_EQ(CallsOf(sprite), 1u) << "the draw alone";
  device_->SetTexture(0, a);
  EXPECT_LE(CallsOf(sprite), 2u) << "a bind and the draw";
  device_->SetTexture(0, b);
  EXPECT_LE(CallsOf(Quad(20, 20, 28, 28, 0xFF808080)), 2u);

  // Merged, a draw like the one before joins it and costs nothing until it goes out.
  platform::d3d8::SetDrawMerging(true);
  Draw(sprite);
  before = platform::d3d8::GLCallCount();
  for (int i = 0; i < 10; ++i) Draw(Quad(i * 2.0f, 30, i * 2.0f + 8, 38, 0xFFFFFFFF));
  device_->SetTexture(0, b);
  EXPECT_EQ(platform::d3d8::GLCallCount(), before);
}

// Nearest sampling is chosen only where texels land 1:1 on whole pixels: switching a
// texture's filters costs OpenGL calls, so the calls of a draw after an exact one tell.
TEST_F(GLDrawTest, OnlyDrawsMappingTexelsOneToOneOntoPixelsSampleNearest) {
  IDirect3DTexture8* t = Keep(MakeTexture(8, 8, D3DFMT_A8R8G8B8, Noise(8, 8, 3, 255)));
  Bilinear();
  platform::d3d8::SetDrawMerging(false);
  device_->SetTexture(0, t);
  struct Case {
    const char* name;
    std::vector<Vertex> quad;
    bool nearest;
  } cases[] = {
      {"whole texture at whole pixels", Quad(3, 5, 11, 13, 0xFFFFFFFF), true},
      {"mirrored", Quad(3, 5, 11, 13, 0xFFFFFFFF, 1, 1, 0, 0), true},
      {"a part on texel edges", Quad(0, 0, 4, 2, 0xFFFFFFFF, 0.5f, 0.25f, 1.0f, 0.5f), true},
      {"scaled", Quad(3, 5, 19, 21, 0xFFFFFFFF), false},
      {"half a pixel off", Quad(3.5f, 5, 11.5f, 13, 0xFFFFFFFF), false},
      {"half a texel off", Quad(3, 5, 11, 13, 0xFFFFFFFF, 0.0625f, 0, 1.0625f, 1), false},
  };
  auto exact = Quad(20, 20, 28, 28, 0xFFFFFFFF);
  for (const Case& c : cases) {
    Draw(exact);
    // The exact draw left the texture sampling nearest; a linear draw switches it back.
    EXPECT_EQ(CallsOf(c.quad) > 1, !c.nearest) << c.name;
  }
  // Switched off, the filter as set stays.
  Draw(exact);
  platform::d3d8::SetExactNearestSampling(false);
  EXPECT_GT(CallsOf(exact), 1u);
}

// Blending and the alpha test are left off only where every fragment has alpha 1: leaving
// them off after a half-transparent draw costs OpenGL calls, so a draw's calls tell.
TEST_F(GLDrawTest, OnlyDrawsOfOpaqueFragmentsSkipBlending) {
  std::vector<uint32_t> holed = Noise(8, 8, 4, 255);
  holed[9] = 0x00FFFFFF;
  IDirect3DTexture8* argb = Keep(MakeTexture(8, 8, D3DFMT_A8R8G8B8, Noise(8, 8, 3, 255)));
  IDirect3DTexture8* xrgb = Keep(MakeTexture(8, 8, D3DFMT_X8R8G8B8, Noise(8, 8, 3, 0)));
  IDirect3DTexture8* hole = Keep(MakeTexture(8, 8, D3DFMT_A8R8G8B8, holed));
  platform::d3d8::SetDrawMerging(false);
  struct Case {
    const char* name;
    IDirect3DTexture8* texture;
    uint32_t colour;
    DWORD alphaOp;
    bool skips;
  } cases[] = {
      {"opaque texels, opaque vertices", argb, 0xFFFFFFFF, D3DTOP_MODULATE, true},
      {"a format without alpha", xrgb, 0xFFFFFFFF, D3DTOP_MODULATE, true},
      {"a transparent texel", hole, 0xFFFFFFFF, D3DTOP_MODULATE, false},
      {"a transparent texel the stage ignores", hole, 0xFFFFFFFF, D3DTOP_SELECTARG2, true},
      {"opaque vertices of another colour", argb, 0xFFC08040, D3DTOP_MODULATE, true},
      {"half-transparent vertices", argb, 0x80FFFFFF, D3DTOP_MODULATE, false},
      {"alpha added signed", argb, 0xFFFFFFFF, D3DTOP_ADDSIGNED, false},
  };
  auto quad = [](uint32_t colour) { return Quad(3, 5, 11, 13, colour); };
  for (const Case& c : cases) {
    device_->SetTexture(0, c.texture);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, c.alphaOp);
    Draw(quad(0x80FFFFFF));  // blends: what comes next switches blending off or leaves it
    EXPECT_EQ(CallsOf(quad(c.colour)) > 1, c.skips) << c.name;
  }
  // Switched off, every draw blends as set.
  device_->SetTexture(0, argb);
  device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
  platform::d3d8::SetOpaqueDrawsUnblended(false);
  Draw(quad(0x80FFFFFF));
  EXPECT_EQ(CallsOf(quad(0xFFFFFFFF)), 1u);
}

TEST_F(GLDrawTest, MergedDrawsKeepTheirOrderAndGoOutBeforePixelsAreTouched) {
  IDirect3DTexture8* red = Keep(MakeTexture(1, 1, D3DFMT_A8R8G8B8, {0xFFFF0000}));
  IDirect3DTexture8* green = Keep(MakeTexture(1, 1, D3DFMT_A8R8G8B8, {0xFF00FF00}));
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  // Overlapping quads, textures interleaved and in runs: each later quad covers the one
  // before where they overlap.
  IDirect3DTexture8* order[] = {red, green, green, red, red, green, red};
  for (int i = 0; i < 7; ++i) {
    device_->SetTexture(0, order[i]);
    Draw(Quad(i * 4.0f, i * 4.0f, i * 4.0f + 8, i * 4.0f + 8, 0xFFFFFFFF));
  }
  // A texel changed after a draw that samples it shows only in later draws.
  D3DLOCKED_RECT lr;
  ASSERT_EQ(red->LockRect(0, &lr, nullptr, 0), D3D_OK);
  *static_cast<uint32_t*>(lr.pBits) = 0xFF0000FF;
  ASSERT_EQ(red->UnlockRect(0), D3D_OK);
  device_->SetTexture(0, red);
  Draw(Quad(40, 0, 48, 8, 0xFFFFFFFF));

  auto px = ReadBackBuffer();
  for (int i = 0; i < 7; ++i) {
    uint32_t expected = order[i] == green ? 0x00FF00u : 0xFF0000u;
    UINT at = static_cast<UINT>(i * 4 + 1);  // covered by quad i, not by quad i + 1
    EXPECT_EQ(At(px, at, at), expected) << i;
  }
  EXPECT_EQ(At(px, 42, 2), 0x0000FFu);
}

// Draws of one texture merge across draws of others only where those share no pixel with
// them: an overlapping draw keeps its place, a change of state keeps draws apart, and the
// picture is the one drawn a draw at a time.
TEST_F(GLDrawTest, DrawsMergeAcrossOthersOnlyWhereTheyDoNotOverlap) {
  IDirect3DTexture8* red = Keep(MakeTexture(1, 1, D3DFMT_A8R8G8B8, {0xC0FF0000}));
  IDirect3DTexture8* green = Keep(MakeTexture(1, 1, D3DFMT_A8R8G8B8, {0xC000FF00}));
  IDirect3DTexture8* blue = Keep(MakeTexture(1, 1, D3DFMT_A8R8G8B8, {0xFF0000FF}));
  IDirect3DTexture8* other = Keep(MakeTexture(1, 1, D3DFMT_A8R8G8B8, {0xFFFFFFFF}));
  struct Step {
    IDirect3DTexture8* texture;
    float x, y, size;
    DWORD destBlend;  // D3DBLEND_INVSRCALPHA: normal; D3DBLEND_ONE: additive
  };
  const DWORD kNormal = D3DBLEND_INVSRCALPHA;
  const DWORD kAdd = D3DBLEND_ONE;
  struct Case {
    const char* name;
    std::vector<Step> steps;
    uint64_t binds;  // textures bound when the frame goes out, the first draw's included
  } cases[] = {
      {"apart: red, green, red go out as red twice, then green",
       {{red, 0, 0, 8, kNormal}, {green, 10, 0, 8, kNormal}, {red, 20, 0, 8, kNormal}},
       3},
      {"touching edges are apart",
       {{red, 0, 0, 8, kNormal}, {green, 8, 0, 8, kNormal}, {red, 16, 0, 8, kNormal}},
       3},
      {"the last red overlaps green: it stays after it",
       {{red, 0, 0, 8, kNormal}, {green, 10, 0, 8, kNormal}, {red, 14, 4, 8, kNormal}},
       4},
      {"an overlap further back stops the move there",
       {{red, 0, 0, 8, kNormal},
        {green, 30, 30, 8, kNormal},
        {blue, 20, 20, 8, kNormal},
        {red, 24, 24, 8, kNormal}},
       5},
      {"stopped by an overlap, it joins the nearer batch of its texture",
       {{red, 0, 0, 8, kNormal},
        {blue, 44, 36, 8, kNormal},
        {red, 40, 40, 8, kNormal},
        {green, 0, 20, 8, kNormal},
        {red, 50, 30, 8, kNormal}},
       5},
      {"other blending is another batch, even apart",
       {{red, 0, 0, 8, kNormal}, {red, 10, 0, 8, kAdd}, {red, 20, 0, 8, kNormal}},
       2},
      {"overlapping draws of other blending keep their order",
       {{red, 0, 0, 8, kNormal},
        {green, 4, 4, 8, kAdd},
        {red, 8, 8, 8, kNormal},
        {green, 12, 12, 8, kNormal}},
       5},
  };
  auto frame = [&](const Case& c) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF404040, 1.0f, 0);
    device_->SetTexture(0, other);
    Draw(Quad(60, 60, 61, 61, 0xFFFFFFFF));
    for (const Step& s : c.steps) {
      device_->SetTexture(0, s.texture);
      device_->SetRenderState(D3DRS_DESTBLEND, s.destBlend);
      Draw(Quad(s.x, s.y, s.x + s.size, s.y + s.size, 0xFFFFFFFF));
    }
    device_->SetRenderState(D3DRS_DESTBLEND, kNormal);
    const uint64_t binds = platform::d3d8::TextureBindCount();
    auto px = ReadBackBuffer();
    return std::make_pair(px, platform::d3d8::TextureBindCount() - binds);
  };
  for (const Case& c : cases) {
    platform::d3d8::SetDrawMerging(true);
    auto [merged, binds] = frame(c);
    platform::d3d8::SetDrawMerging(false);
    auto [alone, unused] = frame(c);
    EXPECT_EQ(binds, c.binds) << c.name;
    ASSERT_EQ(merged.size(), alone.size());
    size_t differing = 0;
    for (size_t i = 0; i < merged.size(); ++i) {
      differing += (merged[i] & 0xFFFFFF) != (alone[i] & 0xFFFFFF);
    }
    EXPECT_EQ(differing, 0u) << c.name;
  }
}

// A line reaches beyond the rectangle of its vertices: a line that passes by another draw
// within its width does not move past it.
TEST_F(GLDrawTest, LinesDoNotMovePastDrawsWithinTheirWidth) {
  IDirect3DTexture8* red = Keep(MakeTexture(1, 1, D3DFMT_A8R8G8B8, {0xFFFF0000}));
  IDirect3DTexture8* green = Keep(MakeTexture(1, 1, D3DFMT_A8R8G8B8, {0xFF00FF00}));
  device_->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  device_->SetTexture(0, red);
  Draw(Quad(0, 0, 8, 8, 0xFFFFFFFF));
  device_->SetTexture(0, green);
  Draw(Quad(20, 20, 28, 28, 0xFFFFFFFF));
  device_->SetTexture(0, red);
  // One pixel right of the green quad's last column.
  Vertex line[2] = {{28.5f, 24, 0, 1, 0xFFFFFFFF, 0, 0}, {40, 24, 0, 1, 0xFFFFFFFF, 1, 1}};
  const uint64_t before = platform::d3d8::TextureBindCount();
  ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_LINELIST, 1, line, sizeof(Vertex)), D3D_OK);
  auto px = ReadBackBuffer();
  EXPECT_EQ(platform::d3d8::TextureBindCount() - before, 3u) << "red, green, red again";
  EXPECT_EQ(At(px, 2, 2), 0xFF0000u);
  EXPECT_EQ(At(px, 24, 24), 0x00FF00u);
  EXPECT_EQ(At(px, 35, 24), 0xFF0000u);
}

// Present shows the back buffer in the window without copying it aside: the back buffer
// still holds the frame after it, and the front buffer is the presented frame whether read
// before the next frame changes the back buffer or after.
TEST_F(GLDeviceTest, PixelsReadAfterPresentAreTheFrame) {
  auto drawFrame = [&](D3DCOLOR background, float x) {
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0);
    EXPECT_EQ(device_->BeginScene(), D3D_OK);
    Draw(Quad(x, 8, x + 16, 24, 0xFFFF0000));
    EXPECT_EQ(device_->EndScene(), D3D_OK);
  };
  auto front = [&] {
    IDirect3DSurface8* s = nullptr;
    EXPECT_EQ(device_->CreateImageSurface(64, 64, D3DFMT_A8R8G8B8, &s), D3D_OK);
    EXPECT_EQ(device_->GetFrontBuffer(s), D3D_OK);
    auto px = Read(s);
    s->Release();
    return px;
  };
  auto same = [&](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      if ((a[i] & 0xFFFFFF) != (b[i] & 0xFFFFFF)) return false;
    }
    return true;
  };
  for (bool window : {true, false}) {
    platform::d3d8::SetWindowPresentation(window);
    drawFrame(0xFF102030, 4);
    auto first = ReadBackBuffer();
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_TRUE(same(ReadBackBuffer(), first)) << "back buffer after present, window " << window;
    EXPECT_TRUE(same(front(), first)) << "front buffer, window " << window;
    // The next frame changes the back buffer: the front buffer keeps the presented one.
    drawFrame(0xFF405060, 30);
    auto second = ReadBackBuffer();
    EXPECT_FALSE(same(second, first));
    EXPECT_TRUE(same(front(), first)) << "front buffer while the next frame draws, window "
                                      << window;
    ASSERT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
    EXPECT_TRUE(same(front(), second)) << "front buffer of the second frame, window " << window;
    // A write into the back buffer by a lock keeps the front buffer too.
    IDirect3DSurface8* bb = nullptr;
    ASSERT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &bb), D3D_OK);
    D3DLOCKED_RECT lr;
    ASSERT_EQ(bb->LockRect(&lr, nullptr, 0), D3D_OK);
    static_cast<uint32_t*>(lr.pBits)[0] = 0xFFFFFFFF;
    ASSERT_EQ(bb->UnlockRect(), D3D_OK);
    bb->Release();
    EXPECT_TRUE(same(front(), second)) << "after a lock of the back buffer, window " << window;
  }
}

TEST(GLDirect3D, ReportsOneAdapterWithUsableModes) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no display";
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  EXPECT_EQ(d3d->GetAdapterCount(), 1u);
  EXPECT_EQ(d3d->CheckDeviceType(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DFMT_UNKNOWN, TRUE), D3D_OK);
  EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET,
                                   D3DRTYPE_TEXTURE, D3DFMT_A8R8G8B8),
            D3D_OK);
  EXPECT_EQ(d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, D3DUSAGE_RENDERTARGET,
                                   D3DRTYPE_TEXTURE, D3DFMT_A8),
            D3DERR_NOTAVAILABLE);
  ASSERT_GT(d3d->GetAdapterModeCount(0), 0u);
  D3DDISPLAYMODE mode{};
  ASSERT_EQ(d3d->EnumAdapterModes(0, 0, &mode), D3D_OK);
  EXPECT_GE(mode.RefreshRate, 60u);
  D3DCAPS8 caps{};
  ASSERT_EQ(d3d->GetDeviceCaps(0, D3DDEVTYPE_HAL, &caps), D3D_OK);
  EXPECT_TRUE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT);
  EXPECT_FALSE(caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY);
  d3d->Release();
}

TEST(GLDirect3D, CreateDeviceNeedsAWindow) {
  if (!DisplayAvailable()) GTEST_SKIP() << "no display";
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  ASSERT_NE(d3d, nullptr);
  D3DPRESENT_PARAMETERS pp{};
  pp.Windowed = TRUE;
  IDirect3DDevice8* device = reinterpret_cast<IDirect3DDevice8*>(1);
  EXPECT_EQ(d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &pp, &device), D3DERR_INVALIDCALL);
  EXPECT_EQ(device, nullptr);
  d3d->Release();
}

TEST(PresentRect, FitsWithAspectKept) {
  struct Case {
    int dw, dh, bw, bh;
    RECT expected;
  } cases[] = {
      {1024, 768, 1024, 768, {0, 0, 1024, 768}},
      {1920, 1080, 1024, 768, {240, 0, 1680, 1080}},
      {1024, 1024, 1024, 768, {0, 128, 1024, 896}},
      {0, 0, 1024, 768, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    RECT r = platform::d3d8::PresentRect(c.dw, c.dh, c.bw, c.bh);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
}

}  // namespace

}  // namespace gl_device_test
