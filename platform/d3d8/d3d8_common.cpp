// Format arithmetic shared by both devices, and the choice of the device behind
// Direct3DCreate8.
#include <cstring>

#include "platform/d3d8/d3d8.h"
#include "platform/d3d8/d3d8_source.h"
#include "platform/d3d8/internal.h"

namespace platform::d3d8 {

// Formats not listed here, the DXT block formats among them, give 0, so a caller that sizes rows
// from this gets a pitch of 0 for them unless it checks IsBlockCompressed first.
UINT BytesPerPixel(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8:
    case D3DFMT_D32:
    case D3DFMT_D24S8:
    case D3DFMT_D24X8:
    case D3DFMT_D24X4S4:
    case D3DFMT_INDEX32:
      return 4;
    case D3DFMT_R8G8B8:
      return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_X4R4G4B4:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_A8L8:
    case D3DFMT_A8P8:
    case D3DFMT_D16:
    case D3DFMT_D16_LOCKABLE:
    case D3DFMT_D15S1:
    case D3DFMT_INDEX16:
      return 2;
    case D3DFMT_R3G3B2:
    case D3DFMT_A8:
    case D3DFMT_L8:
    case D3DFMT_A4L4:
    case D3DFMT_P8:
      return 1;
    default:
      return 0;
  }
}

bool IsBlockCompressed(D3DFORMAT format) {
  return format == D3DFMT_DXT1 || format == D3DFMT_DXT2 || format == D3DFMT_DXT3 ||
         format == D3DFMT_DXT4 || format == D3DFMT_DXT5;
}

// Only meaningful for block-compressed formats: a 4x4 block of DXT1 takes 8 bytes, and a block of
// each other DXT format takes 16.
static UINT BlockBytes(D3DFORMAT format) {
  return format == D3DFMT_DXT1 ? 8 : 16;
}

// Block formats count 4-pixel-wide block columns, so DXT1 at width 10 gives 3 blocks * 8 = 24
// bytes. Other formats round the byte width up to a multiple of 4, so R8G8B8 at width 5 gives 15
// bytes, which rounds to 16.
UINT RowPitch(D3DFORMAT format, UINT width) {
  if (IsBlockCompressed(format)) return ((width + 3) / 4) * BlockBytes(format);
  return (width * BytesPerPixel(format) + 3) & ~3u;
}

// For block formats the row pitch covers a row of blocks, so height counts in rows of 4 pixels.
// DXT5 at 10x10 gives 48 bytes * 3 block rows = 144.
UINT LevelSize(D3DFORMAT format, UINT width, UINT height) {
  if (IsBlockCompressed(format)) return RowPitch(format, width) * ((height + 3) / 4);
  return RowPitch(format, width) * height;
}

// Every DXT format counts as having alpha, DXT1 included; the X formats, whose fourth channel is
// unused, do not.
bool HasAlpha(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4:
    case D3DFMT_A8:
    case D3DFMT_A8R3G3B2:
    case D3DFMT_A8L8:
    case D3DFMT_A4L4:
    case D3DFMT_A8P8:
    case D3DFMT_DXT1:
    case D3DFMT_DXT2:
    case D3DFMT_DXT3:
    case D3DFMT_DXT4:
    case D3DFMT_DXT5:
      return true;
    default:
      return false;
  }
}

// Halves each side, holding it at 1 once it gets there, until both are 1. 256x64 runs 256x64,
// 128x32, ..., 2x1, 1x1, for 9 levels. A 0 or 1 side alone gives 1.
UINT FullMipCount(UINT width, UINT height) {
  UINT levels = 1;
  while (width > 1 || height > 1) {
    width = width > 1 ? width / 2 : 1;
    height = height > 1 ? height / 2 : 1;
    ++levels;
  }
  return levels;
}

// Adds the position bytes, 12 for each three-float component that is present, 4 for each of point
// size, diffuse and specular, and 4 bytes per texture coordinate float. XYZ|DIFFUSE|TEX1 with
// two-float coordinates gives 12+4+8 = 24. A position type not listed adds nothing.
UINT FvfStride(DWORD fvf) {
  UINT size = 0;
  switch (fvf & D3DFVF_POSITION_MASK) {
    case D3DFVF_XYZ:
      size = 12;
      break;
    case D3DFVF_XYZRHW:
      size = 16;
      break;
    case D3DFVF_XYZB1:
      size = 16;
      break;
    case D3DFVF_XYZB2:
      size = 20;
      break;
    case D3DFVF_XYZB3:
      size = 24;
      break;
    case D3DFVF_XYZB4:
      size = 28;
      break;
    case D3DFVF_XYZB5:
      size = 32;
      break;
    default:
      break;
  }
  if (fvf & D3DFVF_NORMAL) size += 12;
  if (fvf & D3DFVF_PSIZE) size += 4;
  if (fvf & D3DFVF_DIFFUSE) size += 4;
  if (fvf & D3DFVF_SPECULAR) size += 4;
  UINT sets = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
  // The set count field can exceed the number of coordinate sets that have format fields, so at
  // most 8 sets are summed.
  for (UINT i = 0; i < sets && i < 8; ++i) size += TexCoordFloats(fvf, i) * 4;
  return size;
}

// Each set's format sits in two bits starting at bit 16+2*set, so set 1 reads bits 18 and 19. The
// one value of those bits that is not listed gives two floats.
UINT TexCoordFloats(DWORD fvf, UINT set) {
  switch ((fvf >> (set * 2 + 16)) & 3) {
    case D3DFVF_TEXTUREFORMAT1:
      return 1;
    case D3DFVF_TEXTUREFORMAT3:
      return 3;
    case D3DFVF_TEXTUREFORMAT4:
      return 4;
    default:
      return 2;
  }
}

// Zero primitives return 0 before the switch, so a strip or fan does not report 2 vertices for
// nothing drawn. A strip of 4 triangles needs 6 vertices. Unknown types give 0.
UINT VertexCountOf(D3DPRIMITIVETYPE type, UINT primitiveCount) {
  if (primitiveCount == 0) return 0;
  switch (type) {
    case D3DPT_POINTLIST:
      return primitiveCount;
    case D3DPT_LINELIST:
      return primitiveCount * 2;
    case D3DPT_LINESTRIP:
      return primitiveCount + 1;
    case D3DPT_TRIANGLELIST:
      return primitiveCount * 3;
    case D3DPT_TRIANGLESTRIP:
    case D3DPT_TRIANGLEFAN:
      return primitiveCount + 2;
    default:
      return 0;
  }
}

}  // namespace platform::d3d8

namespace platform::d3d8 {
namespace {
// When set, Direct3DCreate8 hands the whole call to it instead of making the OpenGL object.
Direct3DSource* g_source = nullptr;
}  // namespace

// Returns the source it replaces so the caller can put it back; nullptr restores the OpenGL
// default.
Direct3DSource* SetDirect3DSource(Direct3DSource* source) {
  Direct3DSource* previous = g_source;
  g_source = source;
  return previous;
}

Direct3DSource* CurrentDirect3DSource() {
  return g_source;
}

}  // namespace platform::d3d8

// A set source gets every call whatever the SDK version. Without one, only D3D_SDK_VERSION is
// accepted and anything else returns nullptr.
IDirect3D8* Direct3DCreate8(UINT SDKVersion) {
  if (platform::d3d8::Direct3DSource* source = platform::d3d8::g_source) {
    return source->CreateDirect3D(SDKVersion);
  }
  if (SDKVersion != D3D_SDK_VERSION) return nullptr;
  return platform::d3d8::CreateGLDirect3D();
}

namespace platform::d3d8 {

// Float-valued states live in the DWORD array as raw bits; memcpy copies the bit pattern without
// breaking aliasing rules.
static DWORD FloatBits(float f) {
  DWORD d;
  std::memcpy(&d, &f, 4);
  return d;
}

// rs must hold D3DRS_STATE_COUNT entries. Every state starts at 0, and only states whose default
// is nonzero or depends on the arguments are written after that.
void DefaultRenderStates(DWORD* rs, bool depthBuffer, bool softwareProcessing) {
  for (DWORD i = 0; i < D3DRS_STATE_COUNT; ++i) rs[i] = 0;
  rs[D3DRS_ZENABLE] = depthBuffer ? D3DZB_TRUE : D3DZB_FALSE;
  rs[D3DRS_FILLMODE] = D3DFILL_SOLID;
  rs[D3DRS_SHADEMODE] = D3DSHADE_GOURAUD;
  rs[D3DRS_ZWRITEENABLE] = TRUE;
  rs[D3DRS_ALPHATESTENABLE] = FALSE;
  rs[D3DRS_LASTPIXEL] = TRUE;
  rs[D3DRS_SRCBLEND] = D3DBLEND_ONE;
  rs[D3DRS_DESTBLEND] = D3DBLEND_ZERO;
  rs[D3DRS_CULLMODE] = D3DCULL_CCW;
  rs[D3DRS_ZFUNC] = D3DCMP_LESSEQUAL;
  rs[D3DRS_ALPHAREF] = 0;
  rs[D3DRS_ALPHAFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_FOGTABLEMODE] = D3DFOG_NONE;
  rs[D3DRS_FOGEND] = FloatBits(1.0f);
  rs[D3DRS_FOGDENSITY] = FloatBits(1.0f);
  rs[D3DRS_STENCILFAIL] = D3DSTENCILOP_KEEP;
  rs[D3DRS_STENCILZFAIL] = D3DSTENCILOP_KEEP;
  rs[D3DRS_STENCILPASS] = D3DSTENCILOP_KEEP;
  rs[D3DRS_STENCILFUNC] = D3DCMP_ALWAYS;
  rs[D3DRS_STENCILMASK] = 0xFFFFFFFF;
  rs[D3DRS_STENCILWRITEMASK] = 0xFFFFFFFF;
  rs[D3DRS_TEXTUREFACTOR] = 0xFFFFFFFF;
  rs[D3DRS_CLIPPING] = TRUE;
  rs[D3DRS_LIGHTING] = TRUE;
  rs[D3DRS_COLORVERTEX] = TRUE;
  rs[D3DRS_LOCALVIEWER] = TRUE;
  rs[D3DRS_DIFFUSEMATERIALSOURCE] = 1;
  rs[D3DRS_SPECULARMATERIALSOURCE] = 2;
  rs[D3DRS_VERTEXBLEND] = D3DVBF_DISABLE;
  rs[D3DRS_SOFTWAREVERTEXPROCESSING] = softwareProcessing ? TRUE : FALSE;
  rs[D3DRS_POINTSIZE] = FloatBits(1.0f);
  rs[D3DRS_POINTSIZE_MIN] = FloatBits(1.0f);
  rs[D3DRS_POINTSCALE_A] = FloatBits(1.0f);
  rs[D3DRS_MULTISAMPLEANTIALIAS] = TRUE;
  rs[D3DRS_MULTISAMPLEMASK] = 0xFFFFFFFF;
  rs[D3DRS_PATCHSEGMENTS] = FloatBits(1.0f);
  rs[D3DRS_POINTSIZE_MAX] = FloatBits(64.0f);
  // One bit per colour channel, all four set, so every channel is written.
  rs[D3DRS_COLORWRITEENABLE] = 0xF;
  rs[D3DRS_BLENDOP] = D3DBLENDOP_ADD;
}

// stages must have D3DTSS_STAGE_COUNT rows. Stage 0 modulates its texture with the current colour
// and takes its alpha from the texture, while every later stage starts disabled. Each stage reads
// the coordinate set of its own number.
void DefaultStageStates(DWORD (*stages)[D3DTSS_STATE_COUNT]) {
  for (DWORD s = 0; s < D3DTSS_STAGE_COUNT; ++s) {
    DWORD* t = stages[s];
    for (DWORD i = 0; i < D3DTSS_STATE_COUNT; ++i) t[i] = 0;
    t[D3DTSS_COLOROP] = s == 0 ? D3DTOP_MODULATE : D3DTOP_DISABLE;
    t[D3DTSS_COLORARG1] = D3DTA_TEXTURE;
    t[D3DTSS_COLORARG2] = D3DTA_CURRENT;
    t[D3DTSS_ALPHAOP] = s == 0 ? D3DTOP_SELECTARG1 : D3DTOP_DISABLE;
    t[D3DTSS_ALPHAARG1] = D3DTA_TEXTURE;
    t[D3DTSS_ALPHAARG2] = D3DTA_CURRENT;
    t[D3DTSS_TEXCOORDINDEX] = s;
    t[D3DTSS_ADDRESSU] = D3DTADDRESS_WRAP;
    t[D3DTSS_ADDRESSV] = D3DTADDRESS_WRAP;
    t[D3DTSS_ADDRESSW] = D3DTADDRESS_WRAP;
    t[D3DTSS_MAGFILTER] = D3DTEXF_POINT;
    t[D3DTSS_MINFILTER] = D3DTEXF_POINT;
    t[D3DTSS_MIPFILTER] = D3DTEXF_NONE;
    t[D3DTSS_MAXANISOTROPY] = 1;
    t[D3DTSS_TEXTURETRANSFORMFLAGS] = D3DTTFF_DISABLE;
    t[D3DTSS_COLORARG0] = D3DTA_CURRENT;
    t[D3DTSS_ALPHAARG0] = D3DTA_CURRENT;
    t[D3DTSS_RESULTARG] = D3DTA_CURRENT;
  }
}

// Value-initialisation zeroes all sixteen entries, so only the diagonal needs setting.
D3DMATRIX IdentityMatrix() {
  D3DMATRIX m{};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  return m;
}

}  // namespace platform::d3d8
