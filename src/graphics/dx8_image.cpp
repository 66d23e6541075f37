/*
 * Turns image files into Direct3D 8 textures and gives read access to their pixels. A resource
 * surface keeps its file bytes only until Prepare builds the texture through InitTexture, then
 * drops them; Unload frees both and Prepare builds them again on the next bind. LockSource picks a
 * readable 32-bit copy of level 0 that the hit-mask and pixel readers walk and then unlock. A
 * dynamic image holds a cleared default-pool texture that Write overwrites whole.
 */
#include "graphics/dx8_image.h"

#include <cstring>
#include <new>

#include "core/log.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx_error_text.h"
#include "graphics/quad_builder.h"
#include "platform/d3dx8/d3dx8.h"

namespace {

bool g_surfaceTypesRegistered = false;

// False when no graphics object exists or it is not the Direct3D 8 one.
bool SquareTexturesOnly() {
  auto* g = dynamic_cast<Dx8Graphics*>(Graphics::Instance());
  return g && g->IsSquareTexturesOnly();
}

bool IsPow2(int32_t v) {
  // Zero and negatives fail; 96 & 95 = 64, so 96 fails while 64 passes.
  return v > 0 && (v & (v - 1)) == 0;
}

// The side of the square that stands in for an image on a square-only device.
int32_t SquareSide(int32_t width, int32_t height) {
  // Example: 300 x 200 gives 256, 40 x 20 gives 32, and anything over 512 is held at 512.
  const int32_t m = width > height ? width : height;
  if (m > 512) return 512;
  if (m > 256) return 256;
  if (m > 128) return 128;
  if (m > 64) return 64;
  return 32;
}

HRESULT LoadFromMemory(IDirect3DDevice8* device, const vfs::FileData& file, UINT w, UINT h,
                       D3DXIMAGE_INFO* info, IDirect3DTexture8** texture) {
  // One mip level in the managed pool, keeping the file's own format, point-filtered when the
  // requested size differs.
  return D3DXCreateTextureFromFileInMemoryEx(device, file.data, file.size, w, h, 1, 0,
                                             D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_FILTER_POINT,
                                             D3DX_FILTER_NONE, 0, info, nullptr, texture);
}

}  // namespace

void RegisterSurfaceFileTypes() {
  // ForgetSurfaceFileTypes clears this flag so that the next call registers the extensions again.
  if (g_surfaceTypesRegistered) return;
  g_surfaceTypesRegistered = true;
  res::ResMan& manager = res::ResMan::Instance();
  for (const char* extension : {"jpg", "tga", "bmp", "dds", "png"}) {
    manager.RegisterExtension(&Dx8Surface::Create, extension);
  }
  VLOG(MSG_INIT, "File formats registered for surface");
}

void ForgetSurfaceFileTypes() {
  g_surfaceTypesRegistered = false;
}

std::unique_ptr<res::ResourceFile> Dx8Surface::Create() {
  return std::make_unique<Dx8Surface>();
}

Dx8Surface::~Dx8Surface() {
  texture.reset();
  file.FreeData();
}

// A size of zero is what makes Prepare load the file again.
void Dx8Surface::DropBytes() {
  file.FreeData();
  file.size = 0;
  file.data = nullptr;
  file.position = 0;
}

void Dx8Surface::Prepare() {
  // An unloaded surface only gets its bytes here; the texture is built on a later Prepare once the
  // state reads loaded.
  if (state == res::RES_STATE_UNLOADED) {
    Load();
    return;
  }
  if (state != res::RES_STATE_LOADED) {
    VLOG(MSG_WARNING, "Surface " << name << " not yet loaded!");
    return;
  }
  // Bytes dropped by an earlier InitTexture are loaded again before the texture is rebuilt.
  if (file.size == 0) Load();
  if (file.size > 0 && file.data) {
    InitTexture();
    DropBytes();
  }
}

void Dx8Surface::InitTexture() {
  IDirect3DDevice8* device = CurrentD3DDevice();
  const std::string fileName = file.name.empty() ? name : file.name;
  cubeMap = false;
  // Reads one 32-bit word at the start of the file and one at byte 112; when both match, the file
  // goes through the plain loader as a cube map and skips the size and square handling.
  if (file.size >= 116 && file.data) {
    uint32_t magic, caps2;
    std::memcpy(&magic, file.data, 4);
    std::memcpy(&caps2, file.data + 112, 4);
    cubeMap = magic == 0x20534444u && (caps2 & 0x200u);
  }
  HRESULT hr;
  if (cubeMap) {
    hr = D3DXCreateTextureFromFileInMemory(device, file.data, file.size, texture.put());
  } else {
    D3DXIMAGE_INFO info{};
    // This first load only tells the image's real size and format.
    hr = LoadFromMemory(device, file, D3DX_DEFAULT, D3DX_DEFAULT, &info, texture.put());
    if (!texture) {
      VLOG(MSG_WARNING, "Dx8Surface::InitTexture() pTexture not initialized");
      // Bytes that do not decode make a surface that cannot draw: the load failed.
      state = res::RES_STATE_FAILED;
      return;
    }
    width = static_cast<int32_t>(info.Width);
    height = static_cast<int32_t>(info.Height);
    sourceFormat = info.Format;
    D3DSURFACE_DESC desc{};
    if (SUCCEEDED(texture->GetLevelDesc(0, &desc))) textureSize = desc.Size;
    if (SquareTexturesOnly()) {
      const int32_t side = SquareSide(width, height);
      VLOG(MSG_WARNING, "Clamping texture size for texture " << name);
      D3DXIMAGE_INFO squareInfo{};
      // Loads again at the square side, so width and height then describe the square, not the
      // file.
      hr = LoadFromMemory(device, file, static_cast<UINT>(side), static_cast<UINT>(side),
                          &squareInfo, texture.put());
      width = side;
      height = side;
      sourceFormat = squareInfo.Format;
    }
  }
  if (!IsPow2(width) || !IsPow2(height)) {
    // Only logs; a texture that is not a power of two still counts as prepared.
    VLOG(MSG_ERROR, "Texture " << fileName << " is " << width << "x" << height
                               << ". Only pow2 textures will run correctly on some hardware.");
  }
  // On a square-only device hr comes from the second load.
  if (SUCCEEDED(hr) && texture) {
    state = res::RES_STATE_PREPARED;
  } else {
    state = res::RES_STATE_FAILED;
    VLOG(MSG_LOAD, DxErrorText(hr));
    VLOG(MSG_LOAD, "Failed to loaded texture " << fileName);
  }
}

void Dx8Surface::Unload() {
  // Surfaces marked to stay loaded keep their texture and bytes.
  if (keepLoaded) return;
  texture.reset();
  DropBytes();
  state = res::RES_STATE_UNLOADED;
}

bool Dx8Surface::Bind(uint32_t stage) {
  if (state == res::RES_STATE_UNLOADED) Prepare();
  IDirect3DDevice8* device = CurrentD3DDevice();
  // Without a device nothing binds, yet the call still reports success.
  if (!device) return true;
  if (state == res::RES_STATE_PREPARED && texture) {
    device->SetTexture(stage, texture.get());
  } else {
    // Binding null keeps a stage from drawing with whatever texture it held before.
    device->SetTexture(stage, nullptr);
  }
  return true;
}

ComRef<IDirect3DSurface8> Dx8Surface::CopyToImageSurface() {
  IDirect3DDevice8* device = CurrentD3DDevice();
  if (!texture || !device) return nullptr;
  ComRef<IDirect3DSurface8> level;
  if (FAILED(texture->GetSurfaceLevel(0, level.put())) || !level) return nullptr;
  ComRef<IDirect3DSurface8> copy;
  // A 32-bit image surface the size of the surface's width and height; the copy below decodes
  // level 0 into it.
  if (FAILED(device->CreateImageSurface(static_cast<UINT>(width), static_cast<UINT>(height),
                                        D3DFMT_A8R8G8B8, copy.put())) ||
      !copy) {
    return nullptr;
  }
  const HRESULT hr = D3DXLoadSurfaceFromSurface(copy.get(), nullptr, nullptr, level.get(), nullptr,
                                                nullptr, D3DX_FILTER_NONE, 0);
  level.reset();
  if (FAILED(hr)) return nullptr;
  return copy;
}

ComRef<IDirect3DSurface8> Dx8Surface::LockSource(bool forMask, D3DLOCKED_RECT* locked,
                                                 D3DSURFACE_DESC* desc) {
  if (state == res::RES_STATE_UNLOADED) Prepare();
  if (!texture) return nullptr;
  ComRef<IDirect3DSurface8> source;
  // Formats without alpha, X8R8G8B8 and DXT1, serve pixel reads but not masks; any other format
  // returns null. A returned surface is still locked and the caller unlocks it.
  if (sourceFormat == D3DFMT_A8R8G8B8 || (!forMask && sourceFormat == D3DFMT_X8R8G8B8)) {
    if (FAILED(texture->GetSurfaceLevel(0, source.put()))) source.reset();
  } else if (sourceFormat == D3DFMT_DXT5 || (!forMask && sourceFormat == D3DFMT_DXT1)) {
    source = CopyToImageSurface();
  }
  if (!source) return nullptr;
  // Only surfaces of four bytes per pixel are locked, since PixelAt reads four-byte pixels.
  if (FAILED(source->GetDesc(desc)) || platform::d3d8::BytesPerPixel(desc->Format) != 4 ||
      FAILED(source->LockRect(locked, nullptr, D3DLOCK_READONLY)) || !locked->pBits) {
    return nullptr;
  }
  return source;
}

namespace {

// Pixel (x, y) of a locked 32-bit source, 0 outside it.
uint32_t PixelAt(const D3DLOCKED_RECT& locked, const D3DSURFACE_DESC& desc, int32_t x, int32_t y) {
  // Covers a width or height larger than the locked surface, which then reads as zero.
  if (x < 0 || y < 0 || static_cast<UINT>(x) >= desc.Width || static_cast<UINT>(y) >= desc.Height)
    return 0;
  uint32_t p;
  std::memcpy(&p, static_cast<const uint8_t*>(locked.pBits) + y * locked.Pitch + x * 4, 4);
  return p;
}

}  // namespace

std::unique_ptr<HitMask> Dx8Surface::CreateHitMask() {
  D3DLOCKED_RECT locked{};
  D3DSURFACE_DESC desc{};
  ComRef<IDirect3DSurface8> source = LockSource(true, &locked, &desc);
  if (!source) return nullptr;
  auto mask = std::make_unique<HitMask>();
  mask->Create(width, height);
  for (int32_t y = 0; y < height; ++y) {
    // A pixel counts as a hit when its top byte exceeds 1: 0x02FFFFFF hits, 0x01FFFFFF does not.
    for (int32_t x = 0; x < width; ++x) mask->Set(x, y, (PixelAt(locked, desc, x, y) >> 24) > 1);
  }
  const bool unlocked = SUCCEEDED(source->UnlockRect());
  source.reset();
  // A mask whose source could not be unlocked is discarded.
  if (!unlocked) return nullptr;
  return mask;
}

std::unique_ptr<uint32_t[]> Dx8Surface::ReadPixels() {
  D3DLOCKED_RECT locked{};
  D3DSURFACE_DESC desc{};
  ComRef<IDirect3DSurface8> source = LockSource(false, &locked, &desc);
  if (!source) return nullptr;
  const size_t count = static_cast<size_t>(width > 0 ? width : 0) * (height > 0 ? height : 0);
  // An empty image still gets one element so that success is not mistaken for a failed allocation,
  // which returns null after the unlock below.
  std::unique_ptr<uint32_t[]> pixels(new (std::nothrow) uint32_t[count ? count : 1]);
  if (pixels) {
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        // Row-major, width pixels a row, regardless of the surface pitch.
        pixels[static_cast<size_t>(y) * width + x] = PixelAt(locked, desc, x, y);
      }
    }
  }
  source->UnlockRect();
  return pixels;
}

std::unique_ptr<float[]> Dx8Surface::ReadPixelsFloat() {
  D3DLOCKED_RECT locked{};
  D3DSURFACE_DESC desc{};
  ComRef<IDirect3DSurface8> source = LockSource(false, &locked, &desc);
  if (!source) return nullptr;
  const size_t count = static_cast<size_t>(width > 0 ? width : 0) * (height > 0 ? height : 0);
  std::unique_ptr<float[]> values(new (std::nothrow) float[count ? count * 4 : 4]);
  if (values) {
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const uint32_t p = PixelAt(locked, desc, x, y);
        float* out = values.get() + (static_cast<size_t>(y) * width + x) * 4;
        // Bytes go out lowest first, so pixel 0x80FF4020 gives 32, 64, 255, 128.
        for (int b = 0; b < 4; ++b) out[b] = static_cast<float>((p >> (8 * b)) & 0xFF);
      }
    }
  }
  source->UnlockRect();
  return values;
}

void Dx8Surface::GetMemoryUsage(uint32_t* total, uint32_t* compressed, uint32_t* uncompressed,
                                uint32_t* other) {
  *total = *compressed = *uncompressed = *other = 0;
  D3DSURFACE_DESC desc{};
  // Cube maps report zero, and other is always zero.
  if (texture && !cubeMap && SUCCEEDED(texture->GetLevelDesc(0, &desc))) {
    // Formats whose values lie between DXT1 and DXT5 count as compressed.
    if (desc.Format >= D3DFMT_DXT1 && desc.Format <= D3DFMT_DXT5) {
      *compressed += desc.Size;
    } else {
      *uncompressed += desc.Size;
    }
  }
  *total = *compressed + *uncompressed + *other;
}

// ---------------------------------------------------------------------------------------

bool Dx8DynamicImage::CreateTexture() {
  IDirect3DDevice8* device = CurrentD3DDevice();
  // 16 bits gives R5G6B5, 24 gives R8G8B8, any other value A8R8G8B8.
  const D3DFORMAT format = bitsPerPixel == 16   ? D3DFMT_R5G6B5
                           : bitsPerPixel == 24 ? D3DFMT_R8G8B8
                                                : D3DFMT_A8R8G8B8;
  // A dynamic texture in the default pool, which Direct3D requires released before a device reset.
  if (FAILED(D3DXCreateTexture(device, static_cast<UINT>(width), static_cast<UINT>(height), 1,
                               D3DUSAGE_DYNAMIC, format, D3DPOOL_DEFAULT, texture.put())) ||
      !texture) {
    texture.reset();
    VLOG(MSG_ERROR, "Unable to create a dynamic texture of " << width << " x " << height);
    return false;
  }
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT locked{};
  // Clears to zero; a failed clear still leaves a usable texture and returns true.
  if (SUCCEEDED(texture->GetLevelDesc(0, &desc)) &&
      SUCCEEDED(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD))) {
    if (locked.pBits && locked.Pitch > 0) {
      std::memset(locked.pBits, 0, static_cast<size_t>(desc.Height) * locked.Pitch);
    }
    texture->UnlockRect(0);
  }
  return true;
}

bool Dx8DynamicImage::Write(const uint32_t* pixels) {
  if (!texture || !pixels) return false;
  D3DSURFACE_DESC desc{};
  D3DLOCKED_RECT locked{};
  if (FAILED(texture->GetLevelDesc(0, &desc)) ||
      FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_DISCARD)) || !locked.pBits) {
    return false;
  }
  // Rows beyond the texture (a smaller substitute) are not written.
  const int32_t rows =
      static_cast<UINT>(height) <= desc.Height ? height : static_cast<int32_t>(desc.Height);
  // Source pixels are taken as four bytes each; a 600-row image into a 512-row texture writes 512
  // rows.
  CopyPixelRows(locked.pBits, pixels, width, rows, locked.Pitch, 4);
  texture->UnlockRect(0);
  return true;
}

bool Dx8DynamicImage::Bind(uint32_t stage) {
  IDirect3DDevice8* device = CurrentD3DDevice();
  // A dynamic image whose texture was never made unbinds the stage and still reports success.
  if (device) device->SetTexture(stage, texture.get());  // no texture binds none
  return true;
}
