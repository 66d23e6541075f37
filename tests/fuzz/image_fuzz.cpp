// Feeds arbitrary bytes to the image loaders: every file kind, and the texture upload path
// through the recording device.
#include "fuzz/fuzz_target.h"

#include <cstddef>
#include <cstdint>

#include "doubles/d3d8_fake.h"
#include "platform/d3dx8/d3dx8.h"
#include "platform/d3dx8/image_decode.h"

namespace image_fuzz {

namespace {

IDirect3DDevice8* FakeDevice() {
  static platform::d3d8::FakeD3D fake;
  static IDirect3DDevice8* device = [] {
    platform::d3d8::UseFake(&fake);
    IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 64;
    pp.BackBufferHeight = 64;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.Windowed = TRUE;
    IDirect3DDevice8* dev = nullptr;
    if (d3d) d3d->CreateDevice(0, D3DDEVTYPE_HAL, nullptr, 0, &pp, &dev);
    return dev;
  }();
  fake.ClearJournal();
  return device;
}

}  // namespace

VANTOR_FUZZ_TARGET(image_fuzz)(const uint8_t* data, size_t size) {
  d3dx::DecodedImage image;
  if (d3dx::DecodeImageFile(data, size, &image) == d3dx::kOk) {
    if (image.pixels.size() != static_cast<size_t>(image.width) * image.height) __builtin_trap();
    // Upload small images the way surfaces load them, with a square reload.
    if (image.width <= 256 && image.height <= 256) {
      IDirect3DDevice8* device = FakeDevice();
      IDirect3DTexture8* texture = nullptr;
      D3DXIMAGE_INFO info{};
      if (device &&
          SUCCEEDED(D3DXCreateTextureFromFileInMemoryEx(
              device, data, static_cast<UINT>(size), 32, 32, 1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
              D3DX_FILTER_POINT, D3DX_FILTER_NONE, 0, &info, nullptr, &texture))) {
        texture->Release();
      }
    }
  }
  d3dx::IsDdsCubeMap(data, size);
  return 0;
}

}  // namespace image_fuzz
