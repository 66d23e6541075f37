/*
 * Manages Direct3D 8 render targets. Create builds a default-pool render-target texture, takes its
 * top level, and makes a render-to-surface object that draws into that level. BeginRender and
 * EndRender bracket drawing, and Clear uses rendering_ to know which of the two cases it is in.
 * Default-pool pixels do not survive a release, so SaveContent reads them through a system-memory
 * texture into a CPU vector. RestoreContent writes that vector back through the same path after
 * Recreate. ApplyFilter uses this path too, for a pass over the pixels on the CPU.
 */
#include "graphics/dx8_image_cache.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "core/log.h"
#include "graphics/dx8_graphics.h"
#include "graphics/dx_error_text.h"
#include "graphics/quad_builder.h"
#include "core/screen_metrics.h"
#include "platform/d3dx8/d3dx8.h"

namespace {

// Counts every cache constructed in the process and is never decreased; it only numbers the render
// target in Create's failure log.
int32_t g_constructed = 0;

// Null when the graphics object is not the Direct3D 8 one, since dynamic_cast yields null on a
// type mismatch.
Dx8Graphics* Gfx() {
  return dynamic_cast<Dx8Graphics*>(Graphics::Instance());
}

// A missing Direct3D 8 graphics object counts as a pending reset, so callers skip device work in
// both cases.
bool ResetPending() {
  Dx8Graphics* g = Gfx();
  return !g || g->IsResetPending();
}

// 24, 16 and 8 bits have their own formats; any other value, 32 included, gets A8R8G8B8.
D3DFORMAT FormatOf(int32_t bits) {
  switch (bits) {
    case 24:
      return D3DFMT_R8G8B8;
    case 16:
      return D3DFMT_R5G6B5;
    case 8:
      return D3DFMT_A8;
    default:
      return D3DFMT_A8R8G8B8;
  }
}

}  // namespace

std::unique_ptr<ImageCache> DX8CachePool::CreateEntry() {
  return std::make_unique<DX8ImageCache>();
}

DX8ImageCache::DX8ImageCache() {
  ++g_constructed;
}

DX8ImageCache::~DX8ImageCache() {
  ReleaseDeviceObjects();
}

// The fields are set before any device call, so even a failed Create leaves the requested size and
// depth for a later Recreate; hasContent is cleared because a new target holds nothing.
bool DX8ImageCache::Create(int32_t w, int32_t h, int32_t bitsPerPixel) {
  width = w;
  height = h;
  bits = bitsPerPixel;
  hasContent = false;
  D3DFORMAT format = FormatOf(bitsPerPixel);
  IDirect3DDevice8* device = CurrentD3DDevice();
  UINT cw = static_cast<UINT>(w), ch = static_cast<UINT>(h);
  // The utility library may change cw, ch and format to what the device accepts for a render
  // target, such as a larger size on a device that needs powers of two; the adjusted size becomes
  // width and height.
  if (FAILED(D3DXCheckTextureRequirements(device, &cw, &ch, nullptr, D3DUSAGE_RENDERTARGET, &format,
                                          D3DPOOL_DEFAULT))) {
    VLOG(MSG_ERROR,
         "unable to check texture requirements for render to texture " << w << ", " << h);
    return false;
  }
  width = static_cast<int32_t>(cw);
  height = static_cast<int32_t>(ch);
  HRESULT hr = D3DXCreateTexture(device, cw, ch, 1, D3DUSAGE_RENDERTARGET, format, D3DPOOL_DEFAULT,
                                 texture.put());
  if (FAILED(hr) || !texture) {
    texture.reset();
    VLOG(MSG_WARNING, "unable to create render target number "
                          << g_constructed << ". [" << width << "x" << height << " format: "
                          << static_cast<uint32_t>(format) << "] with error : " << DxErrorText(hr));
    return false;
  }
  if (FAILED(texture->GetSurfaceLevel(0, surface.put())) || !surface) {
    surface.reset();
    VLOG(MSG_WARNING, "unable to recover surface from R2T  [" << width << ", " << height << "]");
    return false;
  }
  D3DSURFACE_DESC desc{};
  surface->GetDesc(&desc);
  // The drawing object takes its size and format from the level's own description, not the
  // requested values, and is made without a depth buffer.
  if (FAILED(D3DXCreateRenderToSurface(device, desc.Width, desc.Height, desc.Format, FALSE,
                                       D3DFMT_UNKNOWN, renderToSurface.put())) ||
      !renderToSurface) {
    renderToSurface.reset();
    VLOG(MSG_WARNING, "Unable to create render target object [" << width << ", " << height << "]");
    return false;
  }
  return true;
}

bool DX8ImageCache::Recreate() {
  VLOG(MSG_INIT, "recreating render target " << width << "x" << height);
  // Reuses width and height as adjusted by the last Create.
  ReleaseDeviceObjects();
  return Create(width, height, bits);
}

void DX8ImageCache::ReleaseDeviceObjects() {
  renderToSurface.reset();
  surface.reset();
  texture.reset();
  // The default-pool pixels are gone, so SaveContent must not read them until the next EndRender.
  hasContent = false;
}

void DX8ImageCache::Clear(uint32_t color) {
  IDirect3DDevice8* device = CurrentD3DDevice();
  if (!renderToSurface || !device) return;
  // Between BeginRender and EndRender the target is already the device's render target, so a plain
  // clear reaches it.
  if (rendering_) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, color, 0.0f, 0);
    return;
  }
  // Outside its own rendering the target is bound just for the clear, so whatever is
  // being drawn at the time (the back buffer mid-frame) stays as it is.
  if (ResetPending()) return;
  if (SUCCEEDED(renderToSurface->BeginScene(surface.get(), nullptr))) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, color, 0.0f, 0);
    renderToSurface->EndScene();
  }
}

bool DX8ImageCache::BeginRender() {
  Dx8Graphics* g = Gfx();
  // No call is counted when there is no device graphics object or a reset is pending; a released
  // target is rebuilt before drawing.
  if (!g || g->IsResetPending()) return false;
  ++beginCount;
  if (!renderToSurface && !Recreate()) return false;
  // Each axis takes the smaller of logical and device size; for example, 1024x768 logical on an
  // 800x600 device gives an 800x600 viewport.
  const uint32_t w = std::min<uint32_t>(g->GetWidth(), g->GetDeviceWidth());
  const uint32_t h = std::min<uint32_t>(g->GetHeight(), g->GetDeviceHeight());
  g->SetViewport(GraphicsViewport{0, 0, w, h, 0.0f, 1.0f});
  // The offset and filter are saved here and restored by EndRender; the offset is zeroed so
  // drawing lands at the target's origin and not where the screen is shifted.
  savedOffsetX = ScreenOffset.x;
  savedOffsetY = ScreenOffset.y;
  savedBilinear = g->IsBilinear();
  ScreenOffset.x = 0;
  ScreenOffset.y = 0;
  // The defaults are applied before bilinear is switched off, because SetDefaultRenderStates
  // leaves it on.
  g->SetDefaultRenderStates();
  g->SetBilinearFilter(false);
  renderToSurface->BeginScene(surface.get(), nullptr);
  rendering_ = true;
  return true;
}

void DX8ImageCache::EndRender() {
  if (!renderToSurface) return;
  ImageCache::EndRender();
  renderToSurface->EndScene();
  rendering_ = false;
  hasContent = true;
  ScreenOffset.x = savedOffsetX;
  ScreenOffset.y = savedOffsetY;
  if (Graphics* g = Graphics::Instance()) g->SetBilinearFilter(savedBilinear);
}

void DX8ImageCache::Bind(uint32_t stage) {
  IDirect3DDevice8* device = CurrentD3DDevice();
  if (device) device->SetTexture(stage, texture.get());  // no texture binds none
}

bool DX8ImageCache::CopyToSystemMemory(ComRef<IDirect3DTexture8>& sysTexture,
                                       ComRef<IDirect3DSurface8>& sysLevel) {
  // Both outputs are emptied first, so a failure leaves neither behind; the copy uses the target's
  // own size and format.
  sysLevel.reset();
  sysTexture.reset();
  IDirect3DDevice8* device = CurrentD3DDevice();
  if (!surface || !device) return false;
  if (FAILED(D3DXCreateTexture(device, static_cast<UINT>(width), static_cast<UINT>(height), 1,
                               D3DUSAGE_DYNAMIC, FormatOf(bits), D3DPOOL_SYSTEMMEM,
                               sysTexture.put())) ||
      !sysTexture) {
    sysTexture.reset();
    return false;
  }
  if (FAILED(sysTexture->GetSurfaceLevel(0, sysLevel.put())) || !sysLevel ||
      FAILED(device->CopyRects(surface.get(), nullptr, 0, sysLevel.get(), nullptr))) {
    sysLevel.reset();
    sysTexture.reset();
    return false;
  }
  return true;
}

namespace {

// Locks a system-memory level holding whole 32-bit rows of the target; false when the
// level is smaller than the target or not 32 bits per pixel.
bool LockWhole32(IDirect3DSurface8* level, int32_t w, int32_t h, D3DLOCKED_RECT* locked) {
  D3DSURFACE_DESC desc{};
  if (FAILED(level->GetDesc(&desc)) || platform::d3d8::BytesPerPixel(desc.Format) != 4 ||
      desc.Width < static_cast<UINT>(w) || desc.Height < static_cast<UINT>(h)) {
    return false;
  }
  return SUCCEEDED(level->LockRect(locked, nullptr, 0)) && locked->pBits && locked->Pitch >= w * 4;
}

}  // namespace

// Keeps a CPU copy of the pixels so RestoreContent can put them back once the device objects are
// released and recreated.
bool DX8ImageCache::SaveContent() {
  if (!hasContent || width < 1 || height < 1) return false;
  ComRef<IDirect3DTexture8> sysTexture;
  ComRef<IDirect3DSurface8> sysLevel;
  if (!CopyToSystemMemory(sysTexture, sysLevel)) return false;
  D3DLOCKED_RECT locked{};
  if (!LockWhole32(sysLevel.get(), width, height, &locked)) return false;
  // The vector is reallocated only when the size changed; otherwise the old buffer is overwritten.
  if (copyWidth != width || copyHeight != height) {
    copy.assign(static_cast<size_t>(width) * height, 0);
    copyWidth = width;
    copyHeight = height;
  }
  // Rows are copied one at a time because the locked pitch can exceed width*4; with width 100 and
  // pitch 512, each 400-byte row is read from offset y*512.
  for (int32_t y = 0; y < height; ++y) {
    std::memcpy(copy.data() + static_cast<size_t>(y) * width,
                static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(y) * locked.Pitch,
                static_cast<size_t>(width) * 4);
  }
  sysLevel->UnlockRect();
  return true;
}

bool DX8ImageCache::RestoreContent() {
  if (copy.empty() || ResetPending()) return false;
  if (!renderToSurface) Recreate();
  if (!renderToSurface) return false;
  // A copy taken at another size is not written back.
  if (copyWidth != width || copyHeight != height) return false;
  ComRef<IDirect3DTexture8> sysTexture;
  ComRef<IDirect3DSurface8> sysLevel;
  if (!CopyToSystemMemory(sysTexture, sysLevel)) return false;
  D3DLOCKED_RECT locked{};
  if (!LockWhole32(sysLevel.get(), width, height, &locked)) return false;
  // The saved rows go into the system-memory level, and UpdateTexture then pushes that level into
  // the default-pool target texture.
  CopyPixelRows(locked.pBits, copy.data(), width, height, locked.Pitch, 4);
  sysLevel->UnlockRect();
  if (IDirect3DDevice8* device = CurrentD3DDevice()) device->UpdateTexture(sysTexture.get(), texture.get());
  hasContent = true;
  return true;
}

void DX8ImageCache::FreeContent() {
  copy.clear();
  // shrink_to_fit asks for the memory back; the zeroed sizes make the next SaveContent allocate
  // again.
  copy.shrink_to_fit();
  copyWidth = 0;
  copyHeight = 0;
}

void DX8ImageCache::ApplyFilter(const int32_t* weights, int32_t kw, int32_t kh, int32_t divisor) {
  // Only 32-bit targets are filtered, because cells are decoded as A8R8G8B8; a kernel with no
  // width or height does nothing.
  if (bits != 32 || kw < 1 || kh < 1) return;
  ComRef<IDirect3DTexture8> sysTexture;
  ComRef<IDirect3DSurface8> sysLevel;
  if (!CopyToSystemMemory(sysTexture, sysLevel)) return;
  D3DLOCKED_RECT locked{};
  if (!LockWhole32(sysLevel.get(), width, height, &locked)) return;
  struct Cell {
    int32_t c[4];  // red, green, blue, alpha
    bool decoded;
  };
  // Each cell caches a pixel's decoded channels, so a pixel is unpacked once even though many
  // windows cover it.
  std::vector<Cell> cells(static_cast<size_t>(width) * height, Cell{{0, 0, 0, 0}, false});
  int64_t div = divisor;
  // A zero divisor becomes the sum of the weights, so nine weights of 1 give 9 and a scale of 1/9;
  // a total that is not positive leaves the scale at 1.
  if (div == 0 && weights) {
    for (int32_t i = 0; i < kw * kh; ++i) div += weights[i];
  }
  const float scale = div > 0 ? 1.0f / static_cast<float>(div) : 1.0f;
  auto* rows = static_cast<uint8_t*>(locked.pBits);
  auto pixel = [&](int32_t x, int32_t y) -> uint32_t* {
    return reinterpret_cast<uint32_t*>(rows + static_cast<size_t>(y) * locked.Pitch) + x;
  };
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      int64_t sum[4] = {0, 0, 0, 0};
      // The window spans kh rows: y-1 to y+1 for kh 3, and y-2 to y+1 for kh 4. Rows and columns
      // outside the target are skipped, so edge pixels sum fewer cells.
      for (int32_t yy = y - kh / 2; yy <= y + (kh + 1) / 2 - 1; ++yy) {
        if (yy < 0 || yy >= height) continue;
        for (int32_t xx = x - kw / 2; xx <= x + (kw + 1) / 2 - 1; ++xx) {
          if (xx < 0 || xx >= width) continue;
          Cell& cell = cells[static_cast<size_t>(yy) * width + xx];
          if (!cell.decoded) {
            uint32_t p;
            std::memcpy(&p, pixel(xx, yy), 4);
            cell.c[0] = (p >> 16) & 0xFF;
            cell.c[1] = (p >> 8) & 0xFF;
            cell.c[2] = p & 0xFF;
            cell.c[3] = (p >> 24) & 0xFF;
            cell.decoded = true;
          }
          for (int i = 0; i < 4; ++i) sum[i] += cell.c[i];
        }
      }
      // The result replaces the cell's cached channels, so windows for later pixels that reach
      // this one read the new value.
      Cell& own = cells[static_cast<size_t>(y) * width + x];
      for (int i = 0; i < 4; ++i) own.c[i] = static_cast<int32_t>(sum[i] * scale);
      own.decoded = true;
      // Each channel keeps only its low 8 bits, so a result of 300 is written as 44.
      const uint32_t out = (static_cast<uint32_t>(own.c[3] & 0xFF) << 24) |
                           (static_cast<uint32_t>(own.c[0] & 0xFF) << 16) |
                           (static_cast<uint32_t>(own.c[1] & 0xFF) << 8) |
                           static_cast<uint32_t>(own.c[2] & 0xFF);
      std::memcpy(pixel(x, y), &out, 4);
    }
  }
  sysLevel->UnlockRect();
  if (IDirect3DDevice8* device = CurrentD3DDevice()) device->UpdateTexture(sysTexture.get(), texture.get());
}
