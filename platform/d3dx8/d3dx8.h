// The utility-library calls the graphics code makes: textures from image files in memory,
// texture creation with the device's requirements, render-to-surface, surface copies and
// BMP screenshots. Same names, argument order and published numeric values; the pixels are
// decoded and converted on the CPU (image_decode.h tells which source format a file reports).
#pragma once

#include "platform/d3d8/d3d8.h"

struct PALETTEENTRY;

constexpr UINT D3DX_DEFAULT = 0xFFFFFFFFu;

// Filters: the low byte picks one; D3DX_DEFAULT means triangle with dithering.
enum : DWORD {
  D3DX_FILTER_NONE = 1,
  D3DX_FILTER_POINT = 2,
  D3DX_FILTER_LINEAR = 3,
  D3DX_FILTER_TRIANGLE = 4,
  D3DX_FILTER_BOX = 5,
  D3DX_FILTER_MIRROR_U = 0x10000,
  D3DX_FILTER_MIRROR_V = 0x20000,
  D3DX_FILTER_MIRROR = 0x70000,
  D3DX_FILTER_DITHER = 0x80000,
};

enum D3DXIMAGE_FILEFORMAT : uint32_t {
  D3DXIFF_BMP = 0,
  D3DXIFF_JPG = 1,
  D3DXIFF_TGA = 2,
  D3DXIFF_PNG = 3,
  D3DXIFF_DDS = 4,
  D3DXIFF_PPM = 5,
  D3DXIFF_DIB = 6,
};

// What a file holds, before any conversion to the texture.
struct D3DXIMAGE_INFO {
  UINT Width;
  UINT Height;
  UINT Depth;
  UINT MipLevels;
  D3DFORMAT Format;
  D3DRESOURCETYPE ResourceType;
  D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

constexpr HRESULT MAKE_DDHRESULT(DWORD code) {
  return static_cast<HRESULT>(0x88760000u | code);
}
constexpr HRESULT D3DXERR_CANNOTMODIFYINDEXBUFFER = MAKE_DDHRESULT(2900);
constexpr HRESULT D3DXERR_INVALIDMESH = MAKE_DDHRESULT(2901);
constexpr HRESULT D3DXERR_CANNOTATTRSORT = MAKE_DDHRESULT(2902);
constexpr HRESULT D3DXERR_SKINNINGNOTSUPPORTED = MAKE_DDHRESULT(2903);
constexpr HRESULT D3DXERR_TOOMANYINFLUENCES = MAKE_DDHRESULT(2904);
constexpr HRESULT D3DXERR_INVALIDDATA = MAKE_DDHRESULT(2905);
constexpr HRESULT D3DXERR_LOADEDMESHASNODATA = MAKE_DDHRESULT(2906);

// Adjusts a texture request to what the device takes: sizes (D3DX_DEFAULT or 0 means 256)
// rounded up to powers of two and made square when the device asks for it and clamped to
// its largest texture, the level count (D3DX_DEFAULT or 0 means a full chain) to the chain,
// and the format to one the device accepts (D3DFMT_UNKNOWN means A8R8G8B8). Any pointer
// may be null.
HRESULT D3DXCheckTextureRequirements(IDirect3DDevice8* pDevice, UINT* pWidth, UINT* pHeight,
                                     UINT* pNumMipLevels, DWORD Usage, D3DFORMAT* pFormat,
                                     D3DPOOL Pool);

HRESULT D3DXCreateTexture(IDirect3DDevice8* pDevice, UINT Width, UINT Height, UINT MipLevels,
                          DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                          IDirect3DTexture8** ppTexture);

// A texture from a whole image file in memory (bmp, jpg, tga, png, dds). Sizes D3DX_DEFAULT
// or 0 take the file's; format D3DFMT_UNKNOWN takes A8R8G8B8 for a file with alpha and
// X8R8G8B8 otherwise (compressed files are decoded). A cube-map file gives a texture of its
// first face. A colour key replaces matching pixels by transparent black. D3DXERR_INVALIDDATA
// for a file that does not decode.
HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* pDevice, const void* pSrcData,
                                            UINT SrcDataSize, UINT Width, UINT Height,
                                            UINT MipLevels, DWORD Usage, D3DFORMAT Format,
                                            D3DPOOL Pool, DWORD Filter, DWORD MipFilter,
                                            D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                            PALETTEENTRY* pPalette, IDirect3DTexture8** ppTexture);
// The same with every default: file sizes, a full mip chain, managed pool.
HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice8* pDevice, const void* pSrcData,
                                          UINT SrcDataSize, IDirect3DTexture8** ppTexture);

// Copies a rectangle of one surface into a rectangle of another (null means whole),
// converting formats and scaling with the filter. Palettes are not used.
HRESULT D3DXLoadSurfaceFromSurface(IDirect3DSurface8* pDestSurface,
                                   const PALETTEENTRY* pDestPalette, const RECT* pDestRect,
                                   IDirect3DSurface8* pSrcSurface, const PALETTEENTRY* pSrcPalette,
                                   const RECT* pSrcRect, DWORD Filter, D3DCOLOR ColorKey);

// Writes a surface (or a rectangle of it) to a file. Only D3DXIFF_BMP and D3DXIFF_DIB are
// written, as 24-bit BMP; other kinds give D3DERR_INVALIDCALL.
HRESULT D3DXSaveSurfaceToFileA(const char* pDestFile, D3DXIMAGE_FILEFORMAT DestFormat,
                               IDirect3DSurface8* pSrcSurface, const PALETTEENTRY* pSrcPalette,
                               const RECT* pSrcRect);

struct D3DXRTS_DESC {
  UINT Width;
  UINT Height;
  D3DFORMAT Format;
  BOOL DepthStencil;
  D3DFORMAT DepthStencilFormat;
};

// Draws into a surface: BeginScene makes the surface the device's render target (with the
// viewport given, or the whole surface) and EndScene puts the previous target and viewport
// back. A scene is opened on the device only when none is open already.
struct ID3DXRenderToSurface : IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice8** ppDevice) = 0;
  virtual HRESULT GetDesc(D3DXRTS_DESC* pDesc) = 0;
  virtual HRESULT BeginScene(IDirect3DSurface8* pSurface, const D3DVIEWPORT8* pViewport) = 0;
  virtual HRESULT EndScene() = 0;
};

// Only DepthStencil FALSE is offered: the targets of the engine draw without depth.
HRESULT D3DXCreateRenderToSurface(IDirect3DDevice8* pDevice, UINT Width, UINT Height,
                                  D3DFORMAT Format, BOOL DepthStencil, D3DFORMAT DepthStencilFormat,
                                  ID3DXRenderToSurface** ppRenderToSurface);

// The symbolic name of a Direct3D or utility-library result ("D3DERR_DEVICELOST"), or null
// for success and for codes without a name.
const char* DXGetErrorString8A(HRESULT hr);
