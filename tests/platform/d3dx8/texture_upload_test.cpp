// Textures on the OpenGL device cross to GL once per level (under Xvfb and Mesa in CI).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/d3d8_gl.h"
#include "platform/d3dx8/d3dx8.h"
#include "platform/d3dx8/image_fixtures.h"
#include "support/windowed_device.h"

// Its own namespace: test files are compiled in batches.
namespace texture_upload_test {

namespace {

using platform::d3d8::TextureUploadCount;

// Field order must follow kVertexFormat (pre-transformed position with rhw, diffuse colour, one
// texture coordinate pair), because DrawPrimitiveUP reads the array with stride sizeof(Vertex).
struct Vertex {
  float x, y, z, rhw;
  uint32_t colour;
  float u, v;
};
constexpr DWORD kVertexFormat = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// The window, the back buffer and every texture are 32 pixels square, so the full-screen quad maps
// texels 1:1 onto pixels.
constexpr UINT kSide = 32;

class TextureUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP leaves SetUp early but TearDown still runs, which is why TearDown checks device_
    // and d3d_ for null.
    if (!platform::d3d8::DisplayAvailable()) GTEST_SKIP() << "no display";
    window_ = platform::d3d8::CreateOffscreenWindow(kSide, kSide);
    ASSERT_NE(window_, nullptr);
    ASSERT_EQ(testing_support::CreateWindowedDevice(window_, kSide, kSide, &d3d_, &device_),
              D3D_OK);
    device_->SetRenderState(D3DRS_LIGHTING, FALSE);
    device_->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    // Blending by source alpha lets a texel with alpha 0 show the cleared background; the second
    // test relies on that.
    device_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Stage 0 passes the texture's colour and alpha through unmodulated, so each drawn pixel
    // equals its texel.
    device_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    // Point filtering with no mip filter samples level 0 only and never blends across the red/blue
    // edge, so columns 15 and 16 come out exactly red and blue.
    device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_POINT);
    device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT);
    device_->SetTextureStageState(0, D3DTSS_MIPFILTER, D3DTEXF_NONE);
    device_->SetVertexShader(kVertexFormat);
  }
  void TearDown() override {
    // The device is released before the IDirect3D8 object that created it.
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
    platform::d3d8::DestroyOffscreenWindow(window_);
  }

  // The texture 1:1 over the whole back buffer, cleared to `background` first.
  std::vector<uint32_t> DrawOver(IDirect3DTexture8* t, D3DCOLOR background) {
    // Clearing first makes any pixel the draw does not cover, or covers with transparent texels,
    // read back as `background`.
    device_->Clear(0, nullptr, D3DCLEAR_TARGET, background, 1.0f, 0);
    device_->SetTexture(0, t);
    // D3D8 pixel centres sit on integer coordinates, so shifting the quad by -0.5 puts texel
    // centres on pixel centres: pixel 0 samples u = 0.5/32, texel 0.
    const float e = kSide - 0.5f;
    const Vertex v[4] = {{-0.5f, -0.5f, 0, 1, 0xFFFFFFFF, 0, 0},
                         {e, -0.5f, 0, 1, 0xFFFFFFFF, 1, 0},
                         {-0.5f, e, 0, 1, 0xFFFFFFFF, 0, 1},
                         {e, e, 0, 1, 0xFFFFFFFF, 1, 1}};
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(Vertex)), D3D_OK);
    // Unbinding after the draw keeps the device from holding the texture when the caller releases
    // it.
    device_->SetTexture(0, nullptr);
    IDirect3DSurface8* bb = nullptr;
    EXPECT_EQ(device_->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &bb), D3D_OK);
    std::vector<uint32_t> px(kSide * kSide);
    D3DLOCKED_RECT lr;
    EXPECT_EQ(bb->LockRect(&lr, nullptr, D3DLOCK_READONLY), D3D_OK);
    // Rows are copied one at a time because Pitch may exceed kSide * 4; each row is read as 32-bit
    // pixels.
    for (UINT y = 0; y < kSide; ++y) {
      std::memcpy(&px[y * kSide], static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch, kSide * 4);
    }
    bb->UnlockRect();
    bb->Release();
    // The top byte is masked off so comparisons ignore whatever the back buffer keeps there.
    for (uint32_t& p : px) p &= 0x00FFFFFF;
    return px;
  }

  HWND window_ = nullptr;
  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
};

// A picture red on the left half, blue on the right, opaque.
std::string HalvesPng() {
  std::vector<uint8_t> rgba;
  for (UINT y = 0; y < kSide; ++y) {
    for (UINT x = 0; x < kSide; ++x) {
      // Columns 0 to 15 are red, 16 to 31 blue, every pixel with alpha 255.
      const bool left = x < kSide / 2;
      rgba.insert(rgba.end(), {static_cast<uint8_t>(left ? 255 : 0), 0,
                               static_cast<uint8_t>(left ? 0 : 255), 255});
    }
  }
  return image_fixtures::MakePng(kSide, kSide, 6, rgba);
}

TEST_F(TextureUploadTest, TextureFromFileCrossesOncePerLevelAndDrawsItsPixels) {
  const std::string png = HalvesPng();
  struct Case {
    UINT levels;
    DWORD uploads;
  } cases[] = {{1, 1}, {D3DX_DEFAULT, 6}};  // 32x32 has six levels down to 1x1
  for (const Case& c : cases) {
    SCOPED_TRACE(c.levels);
    // The counter is process-wide and cumulative, so only the difference across this case is
    // checked.
    const uint64_t before = TextureUploadCount();
    IDirect3DTexture8* t = nullptr;
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(
                  device_, png.data(), static_cast<UINT>(png.size()), D3DX_DEFAULT, D3DX_DEFAULT,
                  c.levels, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                  nullptr, nullptr, &t),
              D3D_OK);
    ASSERT_EQ(t->GetLevelCount(), c.uploads);
    const std::vector<uint32_t> px = DrawOver(t, 0xFF00FF00);
    // The delta is read after drawing, so an extra upload made at draw time would show up here.
    EXPECT_EQ(TextureUploadCount() - before, c.uploads);  // drawing sends nothing more
    EXPECT_EQ(px[0], 0xFF0000u);
    // Index 15 is the last red column and 16 the first blue one of row 0; the last index is the
    // bottom-right pixel.
    EXPECT_EQ(px[kSide / 2 - 1], 0xFF0000u);
    EXPECT_EQ(px[kSide / 2], 0x0000FFu);
    EXPECT_EQ(px[kSide * kSide - 1], 0x0000FFu);
    t->Release();
  }
}

TEST_F(TextureUploadTest, TextureDrawnBeforeItsFirstUploadIsTransparentThenTakesItsPixels) {
  IDirect3DTexture8* t = nullptr;
  ASSERT_EQ(device_->CreateTexture(kSide, kSide, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &t),
            D3D_OK);
  // A fresh texture has no texels yet; drawn before any upload it samples as transparent, so the
  // green background stays (0x00FF00 after masking).
  EXPECT_EQ(DrawOver(t, 0xFF00FF00), std::vector<uint32_t>(kSide * kSide, 0x00FF00u));

  // Filled after it was drawn: the level already has storage and takes the new texels.
  D3DLOCKED_RECT lr;
  ASSERT_EQ(t->LockRect(0, &lr, nullptr, 0), D3D_OK);
  for (UINT y = 0; y < kSide; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch);
    // 0xFF0000FF in A8R8G8B8 is alpha 255 with full blue.
    for (UINT x = 0; x < kSide; ++x) row[x] = 0xFF0000FF;
  }
  ASSERT_EQ(t->UnlockRect(0), D3D_OK);
  // The texels written after the first draw must reach GL by the next draw, turning every pixel
  // blue.
  EXPECT_EQ(DrawOver(t, 0xFF00FF00), std::vector<uint32_t>(kSide * kSide, 0x0000FFu));
  t->Release();
}

}  // namespace

}  // namespace texture_upload_test
