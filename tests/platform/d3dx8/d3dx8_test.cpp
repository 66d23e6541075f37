/*
 * Exercises the D3DX8 layer against a scripted fake Direct3D. It covers loading textures from
 * image files held in memory, fitting texture requests to device caps, copying surfaces with
 * conversion and filtering, saving a BMP screenshot, render-to-surface scene handling and
 * error-name lookup. The fixture installs its fake_ on the first Device() call and creates one
 * device lazily. Tests that change adapter caps must do so before that call, or call NewDevice()
 * afterwards. Helpers write and read 32-bit pixels row by row using the locked pitch, so results
 * compare as plain ARGB vectors.
 */
#include "platform/d3dx8/d3dx8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "doubles/d3d8_fake.h"
#include "platform/d3dx8/image_decode.h"
#include "platform/d3dx8/image_fixtures.h"

using platform::d3d8::FakeD3D;

namespace {

class D3DXTest : public ::testing::Test {
 protected:
  // The device is released before the interface that made it. The fake is then detached, because
  // fake_ dies with the fixture and must not stay installed for later tests.
  void TearDown() override {
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
    platform::d3d8::UseFake(nullptr);
  }

  // Makes the device once the test has scripted the adapter; a new device sees new caps.
  IDirect3DDevice8* NewDevice() {
    // Drops both objects so the next Device() call builds a fresh interface and device from the
    // fake's current adapter caps.
    if (device_) device_->Release();
    if (d3d_) d3d_->Release();
    device_ = nullptr;
    d3d_ = nullptr;
    return Device();
  }
  // Returns the cached device if there is one. Otherwise it installs the fake before
  // Direct3DCreate8, so the interface and device come from fake_.
  IDirect3DDevice8* Device() {
    if (device_) return device_;
    platform::d3d8::UseFake(&fake_);
    d3d_ = Direct3DCreate8(D3D_SDK_VERSION);
    EXPECT_NE(d3d_, nullptr);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 64;
    pp.BackBufferHeight = 64;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.BackBufferCount = 1;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    // The device is a windowed 64 x 64 X8R8G8B8 back buffer with software vertex processing on
    // adapter 0. A failure is recorded but device_ may then be null.
    EXPECT_EQ(d3d_->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                 &pp, &device_),
              D3D_OK);
    return device_;
  }

  // Builds an image surface and fills it from argb in row-major order. argb must hold w * h
  // entries, and the format must use 4 bytes per pixel, since each pixel is copied as 4 bytes.
  IDirect3DSurface8* ImageSurface(UINT w, UINT h, D3DFORMAT format,
                                  const std::vector<uint32_t>& argb) {
    IDirect3DSurface8* s = nullptr;
    EXPECT_EQ(Device()->CreateImageSurface(w, h, format, &s), D3D_OK);
    D3DLOCKED_RECT lr{};
    EXPECT_EQ(s->LockRect(&lr, nullptr, 0), D3D_OK);
    for (UINT y = 0; y < h; ++y) {
      for (UINT x = 0; x < w; ++x) {
        // The pitch is used rather than w * 4 because locked rows may be padded. For example,
        // pixel (2, 1) lands at Pitch + 8.
        std::memcpy(static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch + x * 4, &argb[y * w + x], 4);
      }
    }
    s->UnlockRect();
    return s;
  }

  // Reads a whole 32-bit surface back as ARGB words, copying Width * 4 bytes from each pitched
  // row. If the lock fails, it returns an empty vector instead of a partly filled one.
  static std::vector<uint32_t> Pixels(IDirect3DSurface8* s) {
    D3DSURFACE_DESC d{};
    s->GetDesc(&d);
    D3DLOCKED_RECT lr{};
    std::vector<uint32_t> out(d.Width * d.Height);
    if (FAILED(s->LockRect(&lr, nullptr, D3DLOCK_READONLY))) return {};
    for (UINT y = 0; y < d.Height; ++y) {
      std::memcpy(&out[y * d.Width], static_cast<uint8_t*>(lr.pBits) + y * lr.Pitch, d.Width * 4);
    }
    s->UnlockRect();
    return out;
  }

  // Reads one mip level of a texture and releases the surface reference that GetSurfaceLevel
  // handed out. A missing level yields an empty vector.
  static std::vector<uint32_t> Level(IDirect3DTexture8* t, UINT level) {
    IDirect3DSurface8* s = nullptr;
    if (FAILED(t->GetSurfaceLevel(level, &s))) return {};
    auto out = Pixels(s);
    s->Release();
    return out;
  }

  FakeD3D fake_;
  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
};

// The alphas are mixed (0xFF, 0x80, 0x00, 0x7F), so the tests can tell whether alpha is kept or
// forced to opaque.
const std::vector<uint32_t> kPixels = {0xFFFF0000, 0x8000FF00, 0x000000FF,
                                       0xFF102030, 0xFFFFFFFF, 0x7F000000};  // 3 x 2

// Reorders ARGB words into the R, G, B, A byte order that MakePng takes. For example, 0x8000FF00
// becomes 00 FF 00 80.
std::vector<uint8_t> Rgba(const std::vector<uint32_t>& argb) {
  std::vector<uint8_t> out;
  for (uint32_t c : argb) {
    out.insert(out.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                           static_cast<uint8_t>(c), static_cast<uint8_t>(c >> 24)});
  }
  return out;
}

TEST_F(D3DXTest, TextureFromFileTakesTheFileSizeAndReportsItsSource) {
  const std::string png = image_fixtures::MakePng(3, 2, 6, Rgba(kPixels));
  D3DXIMAGE_INFO info{};
  IDirect3DTexture8* tex = nullptr;
  // D3DX_DEFAULT sizes and D3DFMT_UNKNOWN take the size and format from the file. One mip level,
  // no resize and a point filter should return the pixels untouched.
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(Device(), png.data(), static_cast<UINT>(png.size()),
                                                D3DX_DEFAULT, D3DX_DEFAULT, 1, 0, D3DFMT_UNKNOWN,
                                                D3DPOOL_MANAGED, D3DX_FILTER_POINT,
                                                D3DX_FILTER_NONE, 0, &info, nullptr, &tex),
            D3D_OK);
  EXPECT_EQ(info.Width, 3u);
  EXPECT_EQ(info.Height, 2u);
  EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_PNG);
  EXPECT_EQ(info.ResourceType, D3DRTYPE_TEXTURE);
  D3DSURFACE_DESC desc{};
  tex->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 3u);
  EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
  EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
  EXPECT_EQ(tex->GetLevelCount(), 1u);
  // Even the fully transparent pixel keeps its colour, because nothing is filtered.
  EXPECT_EQ(Level(tex, 0), kPixels);
  tex->Release();

  // A file without alpha gets a texture without alpha; its pixels read back opaque.
  const std::string jpeg = image_fixtures::MakeGreyJpeg();
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(
                Device(), jpeg.data(), static_cast<UINT>(jpeg.size()), D3DX_DEFAULT, D3DX_DEFAULT,
                1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_POINT, D3DX_FILTER_NONE, 0,
                &info, nullptr, &tex),
            D3D_OK);
  EXPECT_EQ(info.Format, D3DFMT_X8R8G8B8);
  EXPECT_EQ(info.ImageFileFormat, D3DXIFF_JPG);
  tex->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
  // Only the alpha byte of the first pixel is checked, since JPEG colours are lossy.
  EXPECT_EQ(Level(tex, 0)[0] >> 24, 0xFFu);
  tex->Release();

  // Sizes given: the image is scaled to them with the filter (a square reload).
  ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(
                Device(), png.data(), static_cast<UINT>(png.size()), 6, 6, 1, 0, D3DFMT_UNKNOWN,
                D3DPOOL_MANAGED, D3DX_FILTER_POINT, D3DX_FILTER_NONE, 0, &info, nullptr, &tex),
            D3D_OK);
  EXPECT_EQ(info.Width, 3u);  // the file's own size
  // Point-scaling 3 x 2 to 6 x 6 repeats each column twice and each row three times. Pixels 0 and
  // 1 both come from source (0, 0), pixel 2 from (1, 0), and (5, 5) from source (2, 1), which is
  // kPixels[5].
  const auto big = Level(tex, 0);
  ASSERT_EQ(big.size(), 36u);
  EXPECT_EQ(big[0], kPixels[0]);
  EXPECT_EQ(big[1], kPixels[0]);
  EXPECT_EQ(big[2], kPixels[1]);
  EXPECT_EQ(big[5 * 6 + 5], kPixels[5]);
  tex->Release();
}

TEST_F(D3DXTest, TextureFromDamagedFileFailsWithoutATexture) {
  const std::string png = image_fixtures::MakePng(3, 2, 6, Rgba(kPixels));
  // Half a valid PNG, so the signature is recognised but the data runs out.
  const std::string cut = png.substr(0, png.size() / 2);
  // A non-null sentinel, so the test can see that the function clears the output on failure.
  IDirect3DTexture8* tex = reinterpret_cast<IDirect3DTexture8*>(&fake_);
  EXPECT_EQ(
      D3DXCreateTextureFromFileInMemory(Device(), cut.data(), static_cast<UINT>(cut.size()), &tex),
      D3DXERR_INVALIDDATA);
  EXPECT_EQ(tex, nullptr);
  // Decoding must fail before any texture is asked of the device.
  EXPECT_EQ(fake_.Count("CreateTexture"), 0);
  // A zero size is reported as an invalid call, not as invalid data.
  EXPECT_EQ(D3DXCreateTextureFromFileInMemory(Device(), png.data(), 0, &tex), D3DERR_INVALIDCALL);

  // A failed texture creation is passed on.
  fake_.QueueResults("CreateTexture", {D3DERR_OUTOFVIDEOMEMORY});
  // The device's own error code comes back unchanged, and no texture is handed out.
  EXPECT_EQ(
      D3DXCreateTextureFromFileInMemory(Device(), png.data(), static_cast<UINT>(png.size()), &tex),
      D3DERR_OUTOFVIDEOMEMORY);
  EXPECT_EQ(tex, nullptr);
}

TEST_F(D3DXTest, CubeMapGivesItsFirstFaceWithAFullChain) {
  const uint32_t masks[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
  // A 4 x 4, 32-bit DDS with the same cube-map flags that the decoder test uses. Six faces of 16
  // pixels follow.
  std::string file = image_fixtures::DdsHeader(4, 4, 0, 32, masks, 0x200 | 0xFC00);
  for (int face = 0; face < 6; ++face) {
    for (int i = 0; i < 16; ++i) {
      // Face 0 alternates red and blue columns; the others are green.
      const uint32_t c = face ? 0xFF00FF00u : (i % 2 ? 0xFF0000FFu : 0xFFFF0000u);
      image_fixtures::Put32(&file, c);
    }
  }
  IDirect3DTexture8* tex = nullptr;
  ASSERT_EQ(D3DXCreateTextureFromFileInMemory(Device(), file.data(), static_cast<UINT>(file.size()),
                                              &tex),
            D3D_OK);
  // No mip count is requested, so a 4 x 4 face gets the full chain: 4 x 4, 2 x 2 and 1 x 1.
  EXPECT_EQ(tex->GetLevelCount(), 3u);
  // Pixel 1 has an odd index in face 0, so it is blue. This shows that face 0, not a green face,
  // became the texture.
  EXPECT_EQ(Level(tex, 0)[1], 0xFF0000FFu);
  // Each 2 x 2 box holds two red and two blue pixels, so red and blue each average to 0x80.
  EXPECT_EQ(Level(tex, 1)[0], 0xFF800080u);  // box-filtered red and blue
  EXPECT_EQ(Level(tex, 2).size(), 1u);
  tex->Release();
}

TEST_F(D3DXTest, TextureRequirementsFollowTheDevice) {
  // The caps are set before Device() is first called, so the device is created with them.
  fake_.adapters[0].caps.TextureCaps |= D3DPTEXTURECAPS_POW2;
  fake_.adapters[0].caps.MaxTextureWidth = 512;
  IDirect3DDevice8* dev = Device();
  struct Case {
    UINT w, h;
    UINT outW, outH;
  };
  // With POW2 each side rounds up to a power of two and is then clamped to 512. 300 x 200 gives
  // 512 x 256, and 1000 x 20 gives 512 x 32 (1024 clamped). 5000 x 3 gives 512 x 4. D3DX_DEFAULT
  // and 0 both give 256.
  const Case cases[] = {{300, 200, 512, 256},
                        {1000, 20, 512, 32},
                        {D3DX_DEFAULT, 0, 256, 256},
                        {1, 1, 1, 1},
                        {5000, 3, 512, 4}};
  for (const Case& c : cases) {
    UINT w = c.w, h = c.h, mips = 0;
    D3DFORMAT f = D3DFMT_UNKNOWN;
    ASSERT_EQ(D3DXCheckTextureRequirements(dev, &w, &h, &mips, 0, &f, D3DPOOL_MANAGED), D3D_OK);
    EXPECT_EQ(w, c.outW) << c.w;
    EXPECT_EQ(h, c.outH) << c.w;
    EXPECT_EQ(f, D3DFMT_A8R8G8B8);
    // A mip count of 0 asks for the full chain. For 512 that is bit_width(512) = 10 levels, from
    // 512 down to 1.
    EXPECT_EQ(mips, static_cast<UINT>(std::bit_width(std::max(w, h))));
  }

  fake_.adapters[0].caps.TextureCaps |= D3DPTEXTURECAPS_SQUAREONLY;
  // A new device is needed for SQUAREONLY to be seen. Then 300 x 200 goes to 512 x 256, and the
  // square takes the larger side, 512 x 512.
  dev = NewDevice();
  UINT w = 300, h = 200, one = 1;
  ASSERT_EQ(D3DXCheckTextureRequirements(dev, &w, &h, &one, 0, nullptr, D3DPOOL_MANAGED), D3D_OK);
  EXPECT_EQ(w, 512u);
  EXPECT_EQ(h, 512u);
  // An explicit mip count of 1 is kept.
  EXPECT_EQ(one, 1u);

  // A format the device refuses is replaced by one it takes.
  fake_.QueueResults("CheckDeviceFormat", {D3DERR_NOTAVAILABLE});
  D3DFORMAT f = D3DFMT_R8G8B8;
  // The single queued refusal makes the R8G8B8 request fall back to X8R8G8B8. Null size and mip
  // pointers are accepted.
  ASSERT_EQ(D3DXCheckTextureRequirements(dev, nullptr, nullptr, nullptr, D3DUSAGE_DYNAMIC, &f,
                                         D3DPOOL_DEFAULT),
            D3D_OK);
  EXPECT_EQ(f, D3DFMT_X8R8G8B8);
  // With every format check failing, no fallback is found and the device's error is returned. The
  // result is reset afterwards so the texture creation below succeeds.
  fake_.SetResult("CheckDeviceFormat", D3DERR_NOTAVAILABLE);
  EXPECT_EQ(D3DXCheckTextureRequirements(dev, nullptr, nullptr, nullptr, 0, &f, D3DPOOL_MANAGED),
            D3DERR_NOTAVAILABLE);
  fake_.SetResult("CheckDeviceFormat", D3D_OK);

  IDirect3DTexture8* tex = nullptr;
  // Under POW2, SQUAREONLY and a 512 maximum, 1000 x 600 becomes 512 x 512, and the render-target
  // usage is carried onto the texture.
  ASSERT_EQ(D3DXCreateTexture(dev, 1000, 600, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                              D3DPOOL_DEFAULT, &tex),
            D3D_OK);
  D3DSURFACE_DESC desc{};
  tex->GetLevelDesc(0, &desc);
  EXPECT_EQ(desc.Width, 512u);
  EXPECT_EQ(desc.Height, 512u);
  EXPECT_EQ(desc.Usage, static_cast<DWORD>(D3DUSAGE_RENDERTARGET));
  tex->Release();
}

TEST_F(D3DXTest, SurfaceCopyConvertsAndBoxFilters) {
  // A 4 x 2 source whose two rows are equal. Each pair of columns holds one pixel without blue and
  // one with full blue.
  IDirect3DSurface8* src = ImageSurface(4, 2, D3DFMT_A8R8G8B8,
                                        {0xFF000000, 0xFF0000FF, 0x00FF0000, 0x00FF00FF, 0xFF000000,
                                         0xFF0000FF, 0x00FF0000, 0x00FF00FF});
  IDirect3DSurface8* half = nullptr;
  ASSERT_EQ(Device()->CreateImageSurface(2, 1, D3DFMT_A8R8G8B8, &half), D3D_OK);
  ASSERT_EQ(
      D3DXLoadSurfaceFromSurface(half, nullptr, nullptr, src, nullptr, nullptr, D3DX_FILTER_BOX, 0),
      D3D_OK);
  // Box-halving to 2 x 1 averages each 2 x 2 block. Opaque black and opaque blue give 0xFF000080,
  // and the transparent red and magenta give 0x00FF0080.
  EXPECT_EQ(Pixels(half), (std::vector<uint32_t>{0xFF000080, 0x00FF0080}));

  IDirect3DSurface8* opaque = nullptr;
  ASSERT_EQ(Device()->CreateImageSurface(4, 2, D3DFMT_X8R8G8B8, &opaque), D3D_OK);
  ASSERT_EQ(D3DXLoadSurfaceFromSurface(opaque, nullptr, nullptr, src, nullptr, nullptr,
                                       D3DX_FILTER_NONE, 0),
            D3D_OK);
  // Source pixel 2 has alpha 0, but an X8R8G8B8 destination reads back as opaque.
  EXPECT_EQ(Pixels(opaque)[2], 0xFFFF0000u);

  const RECT outside{0, 0, 5, 2};
  // The source rectangle reaches x = 5 on a 4-wide surface, so the copy is refused.
  EXPECT_EQ(D3DXLoadSurfaceFromSurface(half, nullptr, nullptr, src, nullptr, &outside,
                                       D3DX_FILTER_NONE, 0),
            D3DERR_INVALIDCALL);
  src->Release();
  half->Release();
  opaque->Release();
}

TEST_F(D3DXTest, ScreenshotIsA24BitBmpThatReadsBack) {
  IDirect3DSurface8* s = ImageSurface(3, 2, D3DFMT_A8R8G8B8, kPixels);
  const std::string path = ::testing::TempDir() + "d3dx_shot.bmp";
  ASSERT_EQ(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_BMP, s, nullptr, nullptr), D3D_OK);
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 54u);
  // Byte 28 is the bits-per-pixel field of the BMP info header, which follows the 14-byte file
  // header.
  EXPECT_EQ(static_cast<uint8_t>(bytes[28]), 24);
  d3dx::DecodedImage image;
  ASSERT_EQ(d3dx::DecodeImageFile(bytes.data(), bytes.size(), &image), d3dx::kOk);
  ASSERT_EQ(image.pixels.size(), 6u);
  // A 24-bit BMP has no alpha, so every pixel decodes as opaque.
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(image.pixels[i], kPixels[i] | 0xFF000000u) << i;
  std::remove(path.c_str());

  // Saving as PNG is refused as an invalid call.
  EXPECT_EQ(D3DXSaveSurfaceToFileA(path.c_str(), D3DXIFF_PNG, s, nullptr, nullptr),
            D3DERR_INVALIDCALL);
  // A folder that does not exist gives E_FAIL, kept apart from the invalid-call case.
  EXPECT_EQ(D3DXSaveSurfaceToFileA((::testing::TempDir() + "no/such/folder/x.bmp").c_str(),
                                   D3DXIFF_BMP, s, nullptr, nullptr),
            E_FAIL);
  s->Release();
}

TEST_F(D3DXTest, RenderToSurfaceSwitchesTargetAndKeepsAnOpenScene) {
  IDirect3DDevice8* dev = Device();
  IDirect3DTexture8* tex = nullptr;
  ASSERT_EQ(D3DXCreateTexture(dev, 16, 8, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8,
                              D3DPOOL_DEFAULT, &tex),
            D3D_OK);
  IDirect3DSurface8* level = nullptr;
  ASSERT_EQ(tex->GetSurfaceLevel(0, &level), D3D_OK);
  ID3DXRenderToSurface* rts = nullptr;
  ASSERT_EQ(D3DXCreateRenderToSurface(dev, 16, 8, D3DFMT_A8R8G8B8, FALSE, D3DFMT_UNKNOWN, &rts),
            D3D_OK);
  IDirect3DSurface8* backBuffer = nullptr;
  // GetRenderTarget hands out a reference, which is released at the end of the test.
  dev->GetRenderTarget(&backBuffer);

  // Inside a frame: the frame's scene stays open across the target's scene.
  ASSERT_EQ(dev->BeginScene(), D3D_OK);
  // The device's own scene is already open, so the render-to-surface scene runs inside it.
  ASSERT_EQ(rts->BeginScene(level, nullptr), D3D_OK);
  IDirect3DSurface8* current = nullptr;
  dev->GetRenderTarget(&current);
  EXPECT_EQ(current, level);
  current->Release();
  D3DVIEWPORT8 vp{};
  dev->GetViewport(&vp);
  EXPECT_EQ(vp.Width, 16u);
  EXPECT_EQ(vp.Height, 8u);
  EXPECT_EQ(rts->BeginScene(level, nullptr), D3DERR_INVALIDCALL);  // not nested
  ASSERT_EQ(rts->EndScene(), D3D_OK);
  dev->GetRenderTarget(&current);
  // EndScene puts back the target that was current before BeginScene.
  EXPECT_EQ(current, backBuffer);
  current->Release();
  // The frame's scene was left open, so the device's EndScene still succeeds.
  EXPECT_EQ(dev->EndScene(), D3D_OK);

  // Outside a frame it opens and closes a scene of its own.
  ASSERT_EQ(rts->BeginScene(level, nullptr), D3D_OK);
  ASSERT_EQ(rts->EndScene(), D3D_OK);
  // The scene that the render-to-surface object opened itself was closed by its EndScene, so the
  // device has none open.
  EXPECT_EQ(dev->EndScene(), D3DERR_INVALIDCALL);
  // A second EndScene without a matching BeginScene is refused.
  EXPECT_EQ(rts->EndScene(), D3DERR_INVALIDCALL);

  D3DXRTS_DESC desc{};
  rts->GetDesc(&desc);
  EXPECT_EQ(desc.Width, 16u);
  // The object was created with FALSE for its depth stencil, and GetDesc reports that.
  EXPECT_FALSE(desc.DepthStencil);
  backBuffer->Release();
  rts->Release();
  level->Release();
  tex->Release();
}

TEST(DXErrorNameTest, NamesKnownCodesOnly) {
  EXPECT_STREQ(DXGetErrorString8A(D3DERR_DEVICELOST), "D3DERR_DEVICELOST");
  EXPECT_STREQ(DXGetErrorString8A(D3DERR_INVALIDCALL), "D3DERR_INVALIDCALL");
  EXPECT_STREQ(DXGetErrorString8A(D3DXERR_INVALIDDATA), "D3DXERR_INVALIDDATA");
  EXPECT_STREQ(DXGetErrorString8A(E_OUTOFMEMORY), "E_OUTOFMEMORY");
  // Success and unknown codes both give null, not a generic name.
  EXPECT_EQ(DXGetErrorString8A(D3D_OK), nullptr);
  EXPECT_EQ(DXGetErrorString8A(0x12345), nullptr);
}

}  // namespace
