/*
 * Implements a set of D3DX helpers on top of any IDirect3DDevice8: fitting texture size, mip count
 * and format to the device caps, creating textures from image files in memory, copying between
 * surfaces, saving a surface with EncodeBmp24, and a render-to-surface helper. All pixel paths
 * share one route: pixels are decoded or read into packed 32-bit ARGB vectors, optionally
 * colour-keyed, resampled to the destination size, then written into locked surfaces through the
 * d3dx row converters. Texture creation runs D3DXCheckTextureRequirements first, so CreateTexture
 * only sees adjusted sizes, levels and formats. RenderToSurface saves the device's target, depth
 * surface and viewport in BeginScene and restores them in EndScene, so the two calls must come in
 * pairs.
 */
#include "platform/d3dx8/d3dx8.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <vector>

#include "platform/d3dx8/image_decode.h"
#include "platform/d3dx8/pixel_ops.h"

namespace {

// Used for any side the caller gives as 0 or D3DX_DEFAULT.
constexpr UINT kDefaultTextureSide = 256;

// Smallest power of two not below v; 0 and 1 both give 1, and 300 gives 512.
UINT RoundUpPow2(UINT v) {
  return v <= 1 ? 1 : std::bit_ceil(v);
}

// Level count down to 1x1 is the bit width of the larger side: 256x64 gives bit_width(256) = 9
// levels.
UINT FullChain(UINT w, UINT h) {
  return static_cast<UINT>(std::bit_width(std::max(w, h)));
}

template <typename T>
void SafeRelease(T*& p) {
  // Nulling the pointer lets ReleaseSaved run again, from both EndScene and the destructor,
  // without releasing twice.
  if (p) p->Release();
  p = nullptr;
}

// Whether the device takes the format for a texture of this usage; a device that cannot be
// asked takes every format.
bool DeviceTakesFormat(IDirect3DDevice8* device, DWORD usage, D3DFORMAT format) {
  IDirect3D8* d3d = nullptr;
  // A device that cannot hand out its IDirect3D8 is taken to accept the format.
  if (FAILED(device->GetDirect3D(&d3d)) || !d3d) return true;
  D3DDEVICE_CREATION_PARAMETERS cp{};
  D3DDISPLAYMODE mode{};
  bool ok = true;
  // The adapter format checked against is the current display mode; if either query fails, ok
  // stays true.
  if (SUCCEEDED(device->GetCreationParameters(&cp)) && SUCCEEDED(device->GetDisplayMode(&mode))) {
    ok = SUCCEEDED(d3d->CheckDeviceFormat(cp.AdapterOrdinal, cp.DeviceType, mode.Format, usage,
                                          D3DRTYPE_TEXTURE, format));
  }
  // Drops the reference that GetDirect3D added.
  d3d->Release();
  return ok;
}

// Tries the wanted format first (UNKNOWN means A8R8G8B8), then fallbacks that keep alpha when the
// wanted one has it. The first accepted format is written back; on false, *format is left as it
// was. The wanted format may appear twice in the list, which only repeats a check.
bool ChooseFormat(IDirect3DDevice8* device, DWORD usage, D3DFORMAT* format) {
  D3DFORMAT want = *format == D3DFMT_UNKNOWN ? D3DFMT_A8R8G8B8 : *format;
  std::vector<D3DFORMAT> candidates{want};
  if (d3dx::FormatHasAlpha(want)) {
    candidates.insert(candidates.end(), {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5});
  } else {
    candidates.insert(candidates.end(),
                      {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5});
  }
  for (D3DFORMAT f : candidates) {
    if (DeviceTakesFormat(device, usage, f)) {
      *format = f;
      return true;
    }
  }
  return false;
}

RECT WholeRect(const D3DSURFACE_DESC& d) {
  return RECT{0, 0, static_cast<LONG>(d.Width), static_cast<LONG>(d.Height)};
}

// Right and bottom are exclusive, and empty or inverted rectangles are rejected.
bool RectInside(const RECT& r, const D3DSURFACE_DESC& d) {
  return r.left >= 0 && r.top >= 0 && r.left < r.right && r.top < r.bottom &&
         static_cast<UINT>(r.right) <= d.Width && static_cast<UINT>(r.bottom) <= d.Height;
}

// Reads a rectangle of a surface as packed ARGB.
HRESULT ReadSurface(IDirect3DSurface8* surface, const RECT* rect, std::vector<uint32_t>* pixels,
                    UINT* width, UINT* height) {
  D3DSURFACE_DESC desc{};
  HRESULT hr = surface->GetDesc(&desc);
  if (FAILED(hr)) return hr;
  const RECT r = rect ? *rect : WholeRect(desc);
  if (!RectInside(r, desc)) return D3DERR_INVALIDCALL;
  // A byte count of 0 marks a format the row converters cannot read.
  if (d3dx::ConvertibleBytesPerPixel(desc.Format) == 0) return D3DERR_INVALIDCALL;
  *width = static_cast<UINT>(r.right - r.left);
  *height = static_cast<UINT>(r.bottom - r.top);
  D3DLOCKED_RECT locked{};
  // With a rectangle, pBits points at its top-left texel, so ReadRows starts at offset 0.
  hr = surface->LockRect(&locked, rect ? &r : nullptr, D3DLOCK_READONLY);
  if (FAILED(hr)) return hr;
  pixels->assign(static_cast<size_t>(*width) * *height, 0);
  d3dx::ReadRows(locked.pBits, locked.Pitch, desc.Format, *width, *height, pixels->data());
  surface->UnlockRect();
  return D3D_OK;
}

void ApplyColorKey(std::vector<uint32_t>* pixels, D3DCOLOR key) {
  // Key 0 turns keying off, so transparent black cannot serve as a key. The match covers all 32
  // bits, alpha included: key 0xFFFF00FF matches only opaque magenta, and matches become 0.
  if (key == 0) return;
  for (uint32_t& p : *pixels) {
    if (p == key) p = 0;
  }
}

// Fills every level of a texture from the top-level pixels, shrinking level by level.
HRESULT FillTexture(IDirect3DTexture8* texture, std::vector<uint32_t> pixels, UINT width,
                    UINT height, DWORD filter, DWORD mipFilter) {
  // At least one level is filled even if the texture reports 0.
  const DWORD levels = std::max<DWORD>(1, texture->GetLevelCount());
  UINT srcW = width, srcH = height;
  for (DWORD level = 0; level < levels; ++level) {
    D3DSURFACE_DESC desc{};
    HRESULT hr = texture->GetLevelDesc(level, &desc);
    if (FAILED(hr)) return hr;
    // A level the size of its source takes the pixels as they are; only a change of size
    // filters.
    if (desc.Width != srcW || desc.Height != srcH) {
      // Level 0 scales the image with Filter; each lower level is scaled from the level above with
      // MipFilter. For example, a 300x200 image goes to 256x256 with Filter, then 128x128 is made
      // from those 256x256 pixels.
      const DWORD f = level == 0 ? filter : mipFilter;
      pixels = d3dx::Resample(pixels.data(), srcW, srcH, desc.Width, desc.Height,
                              f == D3DX_DEFAULT ? D3DX_FILTER_BOX : f);
    }
    // Tracks the size of the pixels now held, which is the source for the next level.
    srcW = desc.Width;
    srcH = desc.Height;
    D3DLOCKED_RECT locked{};
    hr = texture->LockRect(level, &locked, nullptr, 0);
    if (FAILED(hr)) return hr;
    // The level is unlocked before a write failure is reported.
    const bool written =
        d3dx::WriteRows(locked.pBits, locked.Pitch, desc.Format, srcW, srcH, pixels.data());
    texture->UnlockRect(level);
    if (!written) return D3DERR_INVALIDCALL;
  }
  return D3D_OK;
}

// Holds a device reference from construction until deletion.
class RenderToSurface final : public ID3DXRenderToSurface {
 public:
  RenderToSurface(IDirect3DDevice8* device, const D3DXRTS_DESC& desc)
      : device_(device), desc_(desc) {
    device_->AddRef();
  }

  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    const ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }

  HRESULT GetDevice(IDirect3DDevice8** ppDevice) override {
    if (!ppDevice) return D3DERR_INVALIDCALL;
    device_->AddRef();
    *ppDevice = device_;
    return D3D_OK;
  }
  HRESULT GetDesc(D3DXRTS_DESC* pDesc) override {
    if (!pDesc) return D3DERR_INVALIDCALL;
    *pDesc = desc_;
    return D3D_OK;
  }

  HRESULT BeginScene(IDirect3DSurface8* surface, const D3DVIEWPORT8* viewport) override {
    // A second BeginScene before EndScene is refused.
    if (!surface || inScene_) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC sd{};
    HRESULT hr = surface->GetDesc(&sd);
    if (FAILED(hr)) return hr;
    // The target and depth surfaces returned here carry references, which ReleaseSaved drops.
    hr = device_->GetRenderTarget(&savedTarget_);
    if (FAILED(hr)) return hr;
    // A device with no depth surface is accepted; null is restored later.
    if (FAILED(device_->GetDepthStencilSurface(&savedDepth_))) savedDepth_ = nullptr;
    hasSavedViewport_ = SUCCEEDED(device_->GetViewport(&savedViewport_));
    // No depth surface is bound, so drawing into the surface runs without depth.
    hr = device_->SetRenderTarget(surface, nullptr);
    if (FAILED(hr)) {
      ReleaseSaved();
      return hr;
    }
    // With no viewport given, the whole surface is used with a depth range of 0 to 1.
    const D3DVIEWPORT8 whole{0, 0, sd.Width, sd.Height, 0.0f, 1.0f};
    device_->SetViewport(viewport ? viewport : &whole);
    // Inside a frame the scene is already open; only a scene this object opened is closed.
    ownScene_ = SUCCEEDED(device_->BeginScene());
    inScene_ = true;
    return D3D_OK;
  }

  HRESULT EndScene() override {
    if (!inScene_) return D3DERR_INVALIDCALL;
    if (ownScene_) device_->EndScene();
    // Returns the result of restoring the target; the viewport is restored only if it was read
    // successfully.
    const HRESULT hr = device_->SetRenderTarget(savedTarget_, savedDepth_);
    if (hasSavedViewport_) device_->SetViewport(&savedViewport_);
    ReleaseSaved();
    inScene_ = false;
    ownScene_ = false;
    return hr;
  }

 private:
  // Private, so objects are destroyed only through Release.
  ~RenderToSurface() override {
    ReleaseSaved();
    device_->Release();
  }

  void ReleaseSaved() {
    SafeRelease(savedTarget_);
    SafeRelease(savedDepth_);
  }

  IDirect3DDevice8* device_;
  D3DXRTS_DESC desc_;
  ULONG refs_ = 1;
  bool inScene_ = false;
  bool ownScene_ = false;
  bool hasSavedViewport_ = false;
  IDirect3DSurface8* savedTarget_ = nullptr;
  IDirect3DSurface8* savedDepth_ = nullptr;
  D3DVIEWPORT8 savedViewport_{};
};

}  // namespace

HRESULT D3DXCheckTextureRequirements(IDirect3DDevice8* pDevice, UINT* pWidth, UINT* pHeight,
                                     UINT* pNumMipLevels, DWORD Usage, D3DFORMAT* pFormat,
                                     D3DPOOL /*Pool*/) {
  // Pool is ignored, so the adjustments depend only on the caps, usage and format.
  if (!pDevice) return D3DERR_INVALIDCALL;
  D3DCAPS8 caps{};
  const bool haveCaps = SUCCEEDED(pDevice->GetDeviceCaps(&caps));

  UINT w = pWidth ? *pWidth : D3DX_DEFAULT;
  UINT h = pHeight ? *pHeight : D3DX_DEFAULT;
  if (w == 0 || w == D3DX_DEFAULT) w = kDefaultTextureSide;
  if (h == 0 || h == D3DX_DEFAULT) h = kDefaultTextureSide;
  if (haveCaps) {
    const bool pow2 = (caps.TextureCaps & D3DPTEXTURECAPS_POW2) != 0;
    // A maximum of 0 is treated as no limit on that side.
    const UINT maxW = caps.MaxTextureWidth ? caps.MaxTextureWidth : w;
    const UINT maxH = caps.MaxTextureHeight ? caps.MaxTextureHeight : h;
    // Round up, but never past the largest side the device takes.
    auto fit = [pow2](UINT v, UINT max) {
      if (pow2) v = RoundUpPow2(v);
      if (v > max) v = pow2 ? std::bit_floor(max) : max;
      return std::max<UINT>(v, 1);
    };
    if ((caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) || caps.MaxTextureAspectRatio == 1) {
      // Square-only devices get both sides set to the larger side, fitted within the smaller
      // maximum.
      w = h = fit(std::max(w, h), std::min(maxW, maxH));
    } else {
      w = fit(w, maxW);
      h = fit(h, maxH);
      const UINT ratio = caps.MaxTextureAspectRatio;
      if (ratio > 1) {
        // Ceiling division raises the short side. With ratio 4 and 1024x64: 1024 / 4 = 256 > 64,
        // so h becomes fit(256) = 256.
        if (w / ratio > h) h = fit((w + ratio - 1) / ratio, maxH);
        if (h / ratio > w) w = fit((h + ratio - 1) / ratio, maxW);
      }
    }
  }
  if (pWidth) *pWidth = w;
  if (pHeight) *pHeight = h;

  if (pNumMipLevels) {
    const UINT chain = FullChain(w, h);
    UINT m = *pNumMipLevels;
    // A 256x256 texture has a chain of 9 levels. Counts of 0, default, or above 9 become 9, and
    // render targets always get 1.
    if (m == 0 || m == D3DX_DEFAULT || m > chain) m = chain;
    if (Usage & D3DUSAGE_RENDERTARGET) m = 1;
    *pNumMipLevels = m;
  }

  if (pFormat) {
    D3DFORMAT f = *pFormat;
    // Width and height are already written back when the format check fails with
    // D3DERR_NOTAVAILABLE.
    if (!ChooseFormat(pDevice, Usage, &f)) return D3DERR_NOTAVAILABLE;
    *pFormat = f;
  }
  return D3D_OK;
}

HRESULT D3DXCreateTexture(IDirect3DDevice8* pDevice, UINT Width, UINT Height, UINT MipLevels,
                          DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                          IDirect3DTexture8** ppTexture) {
  if (!pDevice || !ppTexture) return D3DERR_INVALIDCALL;
  *ppTexture = nullptr;
  // The adjusted size, level count and format go straight to CreateTexture.
  HRESULT hr =
      D3DXCheckTextureRequirements(pDevice, &Width, &Height, &MipLevels, Usage, &Format, Pool);
  if (FAILED(hr)) return hr;
  return pDevice->CreateTexture(Width, Height, MipLevels, Usage, Format, Pool, ppTexture);
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* pDevice, const void* pSrcData,
                                            UINT SrcDataSize, UINT Width, UINT Height,
                                            UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                            D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                            D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                            PALETTEENTRY* /*pPalette*/,
                                            IDirect3DTexture8** ppTexture) {
  if (!pDevice || !pSrcData || SrcDataSize == 0 || !ppTexture) return D3DERR_INVALIDCALL;
  *ppTexture = nullptr;
  d3dx::DecodedImage image;
  if (d3dx::DecodeImageFile(pSrcData, SrcDataSize, &image) != d3dx::kOk) {
    return D3DXERR_INVALIDDATA;
  }
  if (pSrcInfo) {
    pSrcInfo->Width = image.width;
    pSrcInfo->Height = image.height;
    pSrcInfo->Depth = 1;
    pSrcInfo->MipLevels = image.mipLevels;
    // The decoder's format and file-kind values are cast directly into the D3DX enums.
    pSrcInfo->Format = static_cast<D3DFORMAT>(image.sourceFormat);
    pSrcInfo->ResourceType = image.cubeMap ? D3DRTYPE_CUBETEXTURE : D3DRTYPE_TEXTURE;
    pSrcInfo->ImageFileFormat = static_cast<D3DXIMAGE_FILEFORMAT>(image.fileKind);
  }

  // A size of 0 or D3DX_DEFAULT takes the image's own size.
  UINT w = (Width == 0 || Width == D3DX_DEFAULT) ? image.width : Width;
  UINT h = (Height == 0 || Height == D3DX_DEFAULT) ? image.height : Height;
  // A colour key counts as alpha, because keyed texels become transparent.
  const bool alpha = d3dx::FormatHasAlpha(image.sourceFormat) || ColorKey != 0;
  // Formats the converters cannot write are replaced by 32-bit ARGB or XRGB.
  if (Format == D3DFMT_UNKNOWN || d3dx::ConvertibleBytesPerPixel(Format) == 0) {
    Format = alpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
  }
  HRESULT hr = D3DXCheckTextureRequirements(pDevice, &w, &h, &MipLevels, Usage, &Format, Pool);
  if (FAILED(hr)) return hr;
  // ChooseFormat may have picked a fallback format, so convertibility is checked again.
  if (d3dx::ConvertibleBytesPerPixel(Format) == 0) return D3DERR_NOTAVAILABLE;

  IDirect3DTexture8* texture = nullptr;
  hr = pDevice->CreateTexture(w, h, MipLevels, Usage, Format, Pool, &texture);
  if (FAILED(hr)) return hr;
  if (!texture) return D3DERR_INVALIDCALL;

  // Keying before resampling means the filters blend the transparent texels into their neighbours.
  ApplyColorKey(&image.pixels, ColorKey);
  hr = FillTexture(texture, std::move(image.pixels), image.width, image.height, Filter, MipFilter);
  if (FAILED(hr)) {
    // A texture whose levels failed to fill is released, and *ppTexture stays null.
    texture->Release();
    return hr;
  }
  *ppTexture = texture;
  return D3D_OK;
}

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice8* pDevice, const void* pSrcData,
                                          UINT SrcDataSize, IDirect3DTexture8** ppTexture) {
  // Defaults: image size, full mip chain, image-driven format, managed pool and no colour key.
  return D3DXCreateTextureFromFileInMemoryEx(
      pDevice, pSrcData, SrcDataSize, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
      D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, ppTexture);
}

HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface8* pDestSurface,
                                   const PALETTEENTRY* /*pDestPalette*/, const RECT* pDestRect,
                                   IDirect3DSurface8* pSrcSurface,
                                   const PALETTEENTRY* /*pSrcPalette*/, const RECT* pSrcRect,
                                   DWORD Filter, D3DCOLOR ColorKey) {
  if (!pDestSurface || !pSrcSurface) return D3DERR_INVALIDCALL;
  std::vector<uint32_t> src;
  UINT sw = 0, sh = 0;
  HRESULT hr = ReadSurface(pSrcSurface, pSrcRect, &src, &sw, &sh);
  if (FAILED(hr)) return hr;
  // Source pixels are keyed before scaling to the destination rectangle's size.
  ApplyColorKey(&src, ColorKey);

  D3DSURFACE_DESC desc{};
  hr = pDestSurface->GetDesc(&desc);
  if (FAILED(hr)) return hr;
  const RECT r = pDestRect ? *pDestRect : WholeRect(desc);
  if (!RectInside(r, desc) || d3dx::ConvertibleBytesPerPixel(desc.Format) == 0) {
    return D3DERR_INVALIDCALL;
  }
  const UINT dw = static_cast<UINT>(r.right - r.left);
  const UINT dh = static_cast<UINT>(r.bottom - r.top);
  const std::vector<uint32_t> scaled =
      d3dx::Resample(src.data(), sw, sh, dw, dh, Filter == D3DX_DEFAULT ? D3DX_FILTER_BOX : Filter);
  D3DLOCKED_RECT locked{};
  // Only the destination rectangle is locked, so rows start at its top-left texel.
  hr = pDestSurface->LockRect(&locked, pDestRect ? &r : nullptr, 0);
  if (FAILED(hr)) return hr;
  // The WriteRows result is not checked; the format was already checked above.
  d3dx::WriteRows(locked.pBits, locked.Pitch, desc.Format, dw, dh, scaled.data());
  pDestSurface->UnlockRect();
  return D3D_OK;
}

HRESULT D3DXSaveSurfaceToFileA(const char* pDestFile, D3DXIMAGE_FILEFORMAT DestFormat,
                               IDirect3DSurface8* pSrcSurface, const PALETTEENTRY* /*pSrcPalette*/,
                               const RECT* pSrcRect) {
  if (!pDestFile || !pSrcSurface) return D3DERR_INVALIDCALL;
  // Both BMP and DIB requests are written as the same EncodeBmp24 output.
  if (DestFormat != D3DXIFF_BMP && DestFormat != D3DXIFF_DIB) return D3DERR_INVALIDCALL;
  std::vector<uint32_t> pixels;
  UINT w = 0, h = 0;
  HRESULT hr = ReadSurface(pSrcSurface, pSrcRect, &pixels, &w, &h);
  if (FAILED(hr)) return hr;
  const std::string bytes = d3dx::EncodeBmp24(pixels.data(), w, h);
  std::FILE* f = std::fopen(pDestFile, "wb");
  if (!f) return E_FAIL;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The file is closed even after a short write; a failed write or close deletes the partial file.
  const bool closed = std::fclose(f) == 0;
  if (!ok || !closed) {
    std::remove(pDestFile);
    return E_FAIL;
  }
  return D3D_OK;
}

HRESULT D3DXCreateRenderToSurface(IDirect3DDevice8* pDevice, UINT Width, UINT Height,
                                  D3DFORMAT Format, BOOL DepthStencil, D3DFORMAT DepthStencilFormat,
                                  ID3DXRenderToSurface** ppRenderToSurface) {
  if (!pDevice || !ppRenderToSurface || Width == 0 || Height == 0) return D3DERR_INVALIDCALL;
  *ppRenderToSurface = nullptr;
  // Depth-stencil requests are refused, so the description always records FALSE for depth.
  if (DepthStencil) return D3DERR_NOTAVAILABLE;
  *ppRenderToSurface =
      new RenderToSurface(pDevice, D3DXRTS_DESC{Width, Height, Format, FALSE, DepthStencilFormat});
  return D3D_OK;
}
