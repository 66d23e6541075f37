// The Direct3D 8 interfaces the graphics code calls: same names, argument order and
// published numeric values. Direct3DCreate8 hands out the OpenGL implementation, or what a
// test has installed in its place (platform::d3d8::SetDirect3DSource, d3d8_source.h).
#pragma once

#include <cstdint>

#include "platform/win32/win_types.h"

using D3DCOLOR = DWORD;

// Each component is masked to 8 bits, so out-of-range values wrap instead of spilling into their
// neighbours: (255, 1, 2, 3) gives 0xFF010203, and a red of 0x1FF still gives 0xFF in the red
// byte.
constexpr D3DCOLOR D3DCOLOR_ARGB(DWORD a, DWORD r, DWORD g, DWORD b) {
  return ((a & 0xFF) << 24) | ((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF);
}
// Alpha is forced to 0xFF: (0x10, 0x20, 0x30) gives 0xFF102030.
constexpr D3DCOLOR D3DCOLOR_XRGB(DWORD r, DWORD g, DWORD b) {
  return D3DCOLOR_ARGB(0xFF, r, g, b);
}

// The first character goes in the lowest byte. Going through BYTE keeps a negative char from
// sign-extending into the upper bits. 'D','X','T','1' gives 0x31545844.
constexpr DWORD MAKEFOURCC(char a, char b, char c, char d) {
  return static_cast<DWORD>(static_cast<BYTE>(a)) |
         (static_cast<DWORD>(static_cast<BYTE>(b)) << 8) |
         (static_cast<DWORD>(static_cast<BYTE>(c)) << 16) |
         (static_cast<DWORD>(static_cast<BYTE>(d)) << 24);
}

// The number callers pass as Direct3DCreate8's SDKVersion.
constexpr UINT D3D_SDK_VERSION = 220;
// Adapters are numbered from 0; this is the value used for the first one.
constexpr UINT D3DADAPTER_DEFAULT = 0;

// ---------------------------------------------------------------------------------------
// Result codes.

constexpr HRESULT MAKE_D3DHRESULT(DWORD code) {
  // ORs the code into a fixed high half, so every result built here has its top bit set. For
  // example, 2156 (0x86C) gives 0x8876086C.
  return static_cast<HRESULT>(0x88760000u | code);
}

// The only success value in this list; every D3DERR value below is built by MAKE_D3DHRESULT.
constexpr HRESULT D3D_OK = 0;
constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = MAKE_D3DHRESULT(2072);
constexpr HRESULT D3DERR_UNSUPPORTEDCOLOROPERATION = MAKE_D3DHRESULT(2073);
constexpr HRESULT D3DERR_UNSUPPORTEDCOLORARG = MAKE_D3DHRESULT(2074);
constexpr HRESULT D3DERR_UNSUPPORTEDALPHAOPERATION = MAKE_D3DHRESULT(2075);
constexpr HRESULT D3DERR_UNSUPPORTEDALPHAARG = MAKE_D3DHRESULT(2076);
constexpr HRESULT D3DERR_TOOMANYOPERATIONS = MAKE_D3DHRESULT(2077);
constexpr HRESULT D3DERR_CONFLICTINGTEXTUREFILTER = MAKE_D3DHRESULT(2078);
constexpr HRESULT D3DERR_UNSUPPORTEDFACTORVALUE = MAKE_D3DHRESULT(2079);
constexpr HRESULT D3DERR_CONFLICTINGRENDERSTATE = MAKE_D3DHRESULT(2081);
constexpr HRESULT D3DERR_UNSUPPORTEDTEXTUREFILTER = MAKE_D3DHRESULT(2082);
constexpr HRESULT D3DERR_CONFLICTINGTEXTUREPALETTE = MAKE_D3DHRESULT(2086);
constexpr HRESULT D3DERR_DRIVERINTERNALERROR = MAKE_D3DHRESULT(2087);
constexpr HRESULT D3DERR_NOTFOUND = MAKE_D3DHRESULT(2150);
constexpr HRESULT D3DERR_MOREDATA = MAKE_D3DHRESULT(2151);
constexpr HRESULT D3DERR_DEVICELOST = MAKE_D3DHRESULT(2152);
constexpr HRESULT D3DERR_DEVICENOTRESET = MAKE_D3DHRESULT(2153);
constexpr HRESULT D3DERR_NOTAVAILABLE = MAKE_D3DHRESULT(2154);
// This code lies outside the 2072–2157 run of the others but uses the same high half.
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = MAKE_D3DHRESULT(380);
constexpr HRESULT D3DERR_INVALIDDEVICE = MAKE_D3DHRESULT(2155);
constexpr HRESULT D3DERR_INVALIDCALL = MAKE_D3DHRESULT(2156);
constexpr HRESULT D3DERR_DRIVERINVALIDCALL = MAKE_D3DHRESULT(2157);

// ---------------------------------------------------------------------------------------
// Enumerations.

enum D3DFORMAT : uint32_t {
  // Plain formats use small numbers, and 0 means unknown. The DXT entries are four-character
  // codes, so a table indexed by format value cannot hold them.
  D3DFMT_UNKNOWN = 0,
  D3DFMT_R8G8B8 = 20,
  D3DFMT_A8R8G8B8 = 21,
  D3DFMT_X8R8G8B8 = 22,
  D3DFMT_R5G6B5 = 23,
  D3DFMT_X1R5G5B5 = 24,
  D3DFMT_A1R5G5B5 = 25,
  D3DFMT_A4R4G4B4 = 26,
  D3DFMT_R3G3B2 = 27,
  D3DFMT_A8 = 28,
  D3DFMT_A8R3G3B2 = 29,
  D3DFMT_X4R4G4B4 = 30,
  D3DFMT_A8P8 = 40,
  D3DFMT_P8 = 41,
  D3DFMT_L8 = 50,
  D3DFMT_A8L8 = 51,
  D3DFMT_A4L4 = 52,
  // DXT1 is 0x31545844; DXT2 to DXT5 differ from it only in their top byte.
  D3DFMT_DXT1 = MAKEFOURCC('D', 'X', 'T', '1'),
  D3DFMT_DXT2 = MAKEFOURCC('D', 'X', 'T', '2'),
  D3DFMT_DXT3 = MAKEFOURCC('D', 'X', 'T', '3'),
  D3DFMT_DXT4 = MAKEFOURCC('D', 'X', 'T', '4'),
  D3DFMT_DXT5 = MAKEFOURCC('D', 'X', 'T', '5'),
  // Depth/stencil formats take 70–80; they are not listed in numeric order, since D16 (80) comes
  // after D24S8 (75).
  D3DFMT_D16_LOCKABLE = 70,
  D3DFMT_D32 = 71,
  D3DFMT_D15S1 = 73,
  D3DFMT_D24S8 = 75,
  D3DFMT_D16 = 80,
  D3DFMT_D24X8 = 77,
  D3DFMT_D24X4S4 = 79,
  // The two index formats are what CreateIndexBuffer's Format and DrawIndexedPrimitiveUP's
  // IndexDataFormat take.
  D3DFMT_VERTEXDATA = 100,
  D3DFMT_INDEX16 = 101,
  D3DFMT_INDEX32 = 102,
};

// Passed to the Create calls and reported back in the Pool field of each desc record.
enum D3DPOOL : uint32_t {
  D3DPOOL_DEFAULT = 0,
  D3DPOOL_MANAGED = 1,
  D3DPOOL_SYSTEMMEM = 2,
};

// Each value is a single bit, so usages are ORed together: RENDERTARGET | DYNAMIC is 0x201.
enum : DWORD {
  D3DUSAGE_RENDERTARGET = 0x1,
  D3DUSAGE_DEPTHSTENCIL = 0x2,
  D3DUSAGE_WRITEONLY = 0x8,
  D3DUSAGE_SOFTWAREPROCESSING = 0x10,
  D3DUSAGE_DONOTCLIP = 0x20,
  D3DUSAGE_POINTS = 0x40,
  D3DUSAGE_DYNAMIC = 0x200,
};

// Single bits for the Flags argument of the LockRect and Lock calls, combined with OR.
enum : DWORD {
  D3DLOCK_READONLY = 0x10,
  D3DLOCK_NOSYSLOCK = 0x800,
  D3DLOCK_NOOVERWRITE = 0x1000,
  D3DLOCK_DISCARD = 0x2000,
  D3DLOCK_NO_DIRTY_UPDATE = 0x8000,
};

// Clear's Flags take any OR of these; TARGET | ZBUFFER is 0x3.
enum : DWORD {
  D3DCLEAR_TARGET = 0x1,
  D3DCLEAR_ZBUFFER = 0x2,
  D3DCLEAR_STENCIL = 0x4,
};

// What GetType returns and what the Type field of each desc record holds.
enum D3DRESOURCETYPE : uint32_t {
  D3DRTYPE_SURFACE = 1,
  D3DRTYPE_VOLUME = 2,
  D3DRTYPE_TEXTURE = 3,
  D3DRTYPE_VOLUMETEXTURE = 4,
  D3DRTYPE_CUBETEXTURE = 5,
  D3DRTYPE_VERTEXBUFFER = 6,
  D3DRTYPE_INDEXBUFFER = 7,
};

// Taken by CheckDeviceType, CheckDeviceFormat, GetDeviceCaps and CreateDevice, and reported in
// D3DCAPS8 and the creation parameters.
enum D3DDEVTYPE : uint32_t {
  D3DDEVTYPE_HAL = 1,
  D3DDEVTYPE_REF = 2,
  D3DDEVTYPE_SW = 3,
};

// Bits for CreateDevice's BehaviorFlags, which GetCreationParameters reports back.
enum : DWORD {
  D3DCREATE_FPU_PRESERVE = 0x2,
  D3DCREATE_MULTITHREADED = 0x4,
  D3DCREATE_PUREDEVICE = 0x10,
  D3DCREATE_SOFTWARE_VERTEXPROCESSING = 0x20,
  D3DCREATE_HARDWARE_VERTEXPROCESSING = 0x40,
  D3DCREATE_MIXED_VERTEXPROCESSING = 0x80,
};

// NONE is the only named value, so no other multisample type can be spelled with this header.
enum D3DMULTISAMPLE_TYPE : uint32_t {
  D3DMULTISAMPLE_NONE = 0,
};

// Numbered from 1, so a zeroed D3DPRESENT_PARAMETERS holds no named swap effect.
enum D3DSWAPEFFECT : uint32_t {
  D3DSWAPEFFECT_DISCARD = 1,
  D3DSWAPEFFECT_FLIP = 2,
  D3DSWAPEFFECT_COPY = 3,
  D3DSWAPEFFECT_COPY_VSYNC = 4,
};

// Rate, interval and flag values share one enum and overlap. INTERVAL_DEFAULT and RATE_DEFAULT are
// both 0, and LOCKABLE_BACKBUFFER and INTERVAL_ONE are both 0x1, so the field a value is stored in
// decides what it means. IMMEDIATE is the top bit on its own.
enum : DWORD {
  D3DPRESENT_RATE_DEFAULT = 0,
  D3DPRESENT_INTERVAL_DEFAULT = 0,
  D3DPRESENT_INTERVAL_ONE = 0x1,
  D3DPRESENT_INTERVAL_TWO = 0x2,
  D3DPRESENT_INTERVAL_THREE = 0x4,
  D3DPRESENT_INTERVAL_FOUR = 0x8,
  D3DPRESENT_INTERVAL_IMMEDIATE = 0x80000000,
  D3DPRESENTFLAG_LOCKABLE_BACKBUFFER = 0x1,
};

// The Type argument of GetBackBuffer.
enum D3DBACKBUFFER_TYPE : uint32_t {
  D3DBACKBUFFER_TYPE_MONO = 0,
  D3DBACKBUFFER_TYPE_LEFT = 1,
  D3DBACKBUFFER_TYPE_RIGHT = 2,
};

// Draw calls count primitives, not vertices; VertexCountOf below turns a count into the number of
// vertices used.
enum D3DPRIMITIVETYPE : uint32_t {
  D3DPT_POINTLIST = 1,
  D3DPT_LINELIST = 2,
  D3DPT_LINESTRIP = 3,
  D3DPT_TRIANGLELIST = 4,
  D3DPT_TRIANGLESTRIP = 5,
  D3DPT_TRIANGLEFAN = 6,
};

// Flexible vertex format bits (the "vertex shader" handle of a fixed-function draw).
enum : DWORD {
  // The position kind is a 3-bit field under POSITION_MASK, not a set of flags. XYZB3 (0x00A)
  // contains the XYZ bit 0x002, so test (fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZ, not fvf &
  // D3DFVF_XYZ.
  D3DFVF_XYZ = 0x002,
  D3DFVF_XYZRHW = 0x004,
  D3DFVF_XYZB1 = 0x006,
  D3DFVF_XYZB2 = 0x008,
  D3DFVF_XYZB3 = 0x00A,
  D3DFVF_XYZB4 = 0x00C,
  D3DFVF_XYZB5 = 0x00E,
  D3DFVF_POSITION_MASK = 0x00E,
  // NORMAL through SPECULAR are single bits above the position field and can be tested on their
  // own.
  D3DFVF_NORMAL = 0x010,
  D3DFVF_PSIZE = 0x020,
  D3DFVF_DIFFUSE = 0x040,
  D3DFVF_SPECULAR = 0x080,
  // The number of texture coordinate sets sits in bits 8–11: (fvf & TEXCOUNT_MASK) >>
  // TEXCOUNT_SHIFT. XYZ | DIFFUSE | TEX1 = 0x142 gives 1.
  D3DFVF_TEXCOUNT_MASK = 0xF00,
  D3DFVF_TEXCOUNT_SHIFT = 8,
  D3DFVF_TEX0 = 0x000,
  D3DFVF_TEX1 = 0x100,
  D3DFVF_TEX2 = 0x200,
  D3DFVF_TEX3 = 0x300,
  D3DFVF_TEX4 = 0x400,
  D3DFVF_TEX5 = 0x500,
  D3DFVF_TEX6 = 0x600,
  D3DFVF_TEX7 = 0x700,
  D3DFVF_TEX8 = 0x800,
  // A single bit above the count field, so it does not disturb the count.
  D3DFVF_LASTBETA_UBYTE4 = 0x1000,
  // 2-bit size codes, one per coordinate set. The code for two coordinates is 0, so sets that are
  // left unmarked read as two.
  D3DFVF_TEXTUREFORMAT1 = 3,
  D3DFVF_TEXTUREFORMAT2 = 0,
  D3DFVF_TEXTUREFORMAT3 = 1,
  D3DFVF_TEXTUREFORMAT4 = 2,
};
// Places code 3 at bits 16 + 2i: set 0 gives 0x30000.
constexpr DWORD D3DFVF_TEXCOORDSIZE1(int i) {
  return D3DFVF_TEXTUREFORMAT1 << (i * 2 + 16);
}
// The index is not used, because code 0 shifted anywhere is still 0.
constexpr DWORD D3DFVF_TEXCOORDSIZE2(int) {
  return D3DFVF_TEXTUREFORMAT2;
}
// Code 1 for set 1 gives 1 << 18 = 0x40000.
constexpr DWORD D3DFVF_TEXCOORDSIZE3(int i) {
  return D3DFVF_TEXTUREFORMAT3 << (i * 2 + 16);
}
// Code 2 for set 2 gives 2 << 20 = 0x200000.
constexpr DWORD D3DFVF_TEXCOORDSIZE4(int i) {
  return D3DFVF_TEXTUREFORMAT4 << (i * 2 + 16);
}

// Texture stage n's matrix is 16 + n (stage 5 is 21); WORLD sits far above at 256, so the values
// are not a dense index.
enum D3DTRANSFORMSTATETYPE : uint32_t {
  D3DTS_VIEW = 2,
  D3DTS_PROJECTION = 3,
  D3DTS_TEXTURE0 = 16,
  D3DTS_TEXTURE1 = 17,
  D3DTS_TEXTURE2 = 18,
  D3DTS_TEXTURE3 = 19,
  D3DTS_TEXTURE4 = 20,
  D3DTS_TEXTURE5 = 21,
  D3DTS_TEXTURE6 = 22,
  D3DTS_TEXTURE7 = 23,
  D3DTS_WORLD = 256,
};

// The values are sparse between 7 and 173; a table sized D3DRS_STATE_COUNT leaves unused slots
// such as 11 to 13.
enum D3DRENDERSTATETYPE : uint32_t {
  D3DRS_ZENABLE = 7,
  D3DRS_FILLMODE = 8,
  D3DRS_SHADEMODE = 9,
  D3DRS_LINEPATTERN = 10,
  D3DRS_ZWRITEENABLE = 14,
  D3DRS_ALPHATESTENABLE = 15,
  D3DRS_LASTPIXEL = 16,
  D3DRS_SRCBLEND = 19,
  D3DRS_DESTBLEND = 20,
  D3DRS_CULLMODE = 22,
  D3DRS_ZFUNC = 23,
  D3DRS_ALPHAREF = 24,
  D3DRS_ALPHAFUNC = 25,
  D3DRS_DITHERENABLE = 26,
  D3DRS_ALPHABLENDENABLE = 27,
  D3DRS_FOGENABLE = 28,
  D3DRS_SPECULARENABLE = 29,
  D3DRS_ZVISIBLE = 30,
  D3DRS_FOGCOLOR = 34,
  D3DRS_FOGTABLEMODE = 35,
  D3DRS_FOGSTART = 36,
  D3DRS_FOGEND = 37,
  D3DRS_FOGDENSITY = 38,
  D3DRS_EDGEANTIALIAS = 40,
  D3DRS_ZBIAS = 47,
  D3DRS_RANGEFOGENABLE = 48,
  D3DRS_STENCILENABLE = 52,
  D3DRS_STENCILFAIL = 53,
  D3DRS_STENCILZFAIL = 54,
  D3DRS_STENCILPASS = 55,
  D3DRS_STENCILFUNC = 56,
  D3DRS_STENCILREF = 57,
  D3DRS_STENCILMASK = 58,
  D3DRS_STENCILWRITEMASK = 59,
  D3DRS_TEXTUREFACTOR = 60,
  D3DRS_WRAP0 = 128,
  D3DRS_WRAP1 = 129,
  D3DRS_WRAP2 = 130,
  D3DRS_WRAP3 = 131,
  D3DRS_WRAP4 = 132,
  D3DRS_WRAP5 = 133,
  D3DRS_WRAP6 = 134,
  D3DRS_WRAP7 = 135,
  D3DRS_CLIPPING = 136,
  D3DRS_LIGHTING = 137,
  D3DRS_AMBIENT = 139,
  D3DRS_FOGVERTEXMODE = 140,
  D3DRS_COLORVERTEX = 141,
  D3DRS_LOCALVIEWER = 142,
  D3DRS_NORMALIZENORMALS = 143,
  D3DRS_DIFFUSEMATERIALSOURCE = 145,
  D3DRS_SPECULARMATERIALSOURCE = 146,
  D3DRS_AMBIENTMATERIALSOURCE = 147,
  D3DRS_EMISSIVEMATERIALSOURCE = 148,
  D3DRS_VERTEXBLEND = 151,
  D3DRS_CLIPPLANEENABLE = 152,
  D3DRS_SOFTWAREVERTEXPROCESSING = 153,
  D3DRS_POINTSIZE = 154,
  D3DRS_POINTSIZE_MIN = 155,
  D3DRS_POINTSPRITEENABLE = 156,
  D3DRS_POINTSCALEENABLE = 157,
  D3DRS_POINTSCALE_A = 158,
  D3DRS_POINTSCALE_B = 159,
  D3DRS_POINTSCALE_C = 160,
  D3DRS_MULTISAMPLEANTIALIAS = 161,
  D3DRS_MULTISAMPLEMASK = 162,
  D3DRS_PATCHEDGESTYLE = 163,
  D3DRS_PATCHSEGMENTS = 164,
  D3DRS_DEBUGMONITORTOKEN = 165,
  D3DRS_POINTSIZE_MAX = 166,
  D3DRS_INDEXEDVERTEXBLENDENABLE = 167,
  D3DRS_COLORWRITEENABLE = 168,
  D3DRS_TWEENFACTOR = 170,
  D3DRS_BLENDOP = 171,
  D3DRS_POSITIONORDER = 172,
  D3DRS_NORMALORDER = 173,
};
// One past the largest render state; devices keep a table of this size.
constexpr DWORD D3DRS_STATE_COUNT = 174;

// ZBUFFERTYPE and FOGMODE (below) start at 0, while FILLMODE, SHADEMODE and CULL start at 1, where
// 0 is not a member.
enum D3DZBUFFERTYPE : uint32_t { D3DZB_FALSE = 0, D3DZB_TRUE = 1, D3DZB_USEW = 2 };
enum D3DFILLMODE : uint32_t { D3DFILL_POINT = 1, D3DFILL_WIREFRAME = 2, D3DFILL_SOLID = 3 };
enum D3DSHADEMODE : uint32_t { D3DSHADE_FLAT = 1, D3DSHADE_GOURAUD = 2, D3DSHADE_PHONG = 3 };
enum D3DCULL : uint32_t { D3DCULL_NONE = 1, D3DCULL_CW = 2, D3DCULL_CCW = 3 };
// DISABLE is the only named value.
enum D3DVERTEXBLENDFLAGS : uint32_t { D3DVBF_DISABLE = 0 };
enum D3DFOGMODE : uint32_t { D3DFOG_NONE = 0, D3DFOG_EXP = 1, D3DFOG_EXP2 = 2, D3DFOG_LINEAR = 3 };

// Numbered 1 to 8 from NEVER to ALWAYS; 0 is not a member.
enum D3DCMPFUNC : uint32_t {
  D3DCMP_NEVER = 1,
  D3DCMP_LESS = 2,
  D3DCMP_EQUAL = 3,
  D3DCMP_LESSEQUAL = 4,
  D3DCMP_GREATER = 5,
  D3DCMP_NOTEQUAL = 6,
  D3DCMP_GREATEREQUAL = 7,
  D3DCMP_ALWAYS = 8,
};

// Numbered 1 to 13; 0 is not a member.
enum D3DBLEND : uint32_t {
  D3DBLEND_ZERO = 1,
  D3DBLEND_ONE = 2,
  D3DBLEND_SRCCOLOR = 3,
  D3DBLEND_INVSRCCOLOR = 4,
  D3DBLEND_SRCALPHA = 5,
  D3DBLEND_INVSRCALPHA = 6,
  D3DBLEND_DESTALPHA = 7,
  D3DBLEND_INVDESTALPHA = 8,
  D3DBLEND_DESTCOLOR = 9,
  D3DBLEND_INVDESTCOLOR = 10,
  D3DBLEND_SRCALPHASAT = 11,
  D3DBLEND_BOTHSRCALPHA = 12,
  D3DBLEND_BOTHINVSRCALPHA = 13,
};

// Numbered 1 to 5.
enum D3DBLENDOP : uint32_t {
  D3DBLENDOP_ADD = 1,
  D3DBLENDOP_SUBTRACT = 2,
  D3DBLENDOP_REVSUBTRACT = 3,
  D3DBLENDOP_MIN = 4,
  D3DBLENDOP_MAX = 5,
};

// Numbered 1 to 8; 0 is not a member.
enum D3DSTENCILOP : uint32_t {
  D3DSTENCILOP_KEEP = 1,
  D3DSTENCILOP_ZERO = 2,
  D3DSTENCILOP_REPLACE = 3,
  D3DSTENCILOP_INCRSAT = 4,
  D3DSTENCILOP_DECRSAT = 5,
  D3DSTENCILOP_INVERT = 6,
  D3DSTENCILOP_INCR = 7,
  D3DSTENCILOP_DECR = 8,
};

// Bits for a channel mask; all four together make 0xF.
enum : DWORD {
  D3DCOLORWRITEENABLE_RED = 0x1,
  D3DCOLORWRITEENABLE_GREEN = 0x2,
  D3DCOLORWRITEENABLE_BLUE = 0x4,
  D3DCOLORWRITEENABLE_ALPHA = 0x8,
};

// Numbered 1 to 28, with 12 absent. A table of every stage's states holds D3DTSS_STAGE_COUNT ×
// D3DTSS_STATE_COUNT = 8 × 29 = 232 entries.
enum D3DTEXTURESTAGESTATETYPE : uint32_t {
  D3DTSS_COLOROP = 1,
  D3DTSS_COLORARG1 = 2,
  D3DTSS_COLORARG2 = 3,
  D3DTSS_ALPHAOP = 4,
  D3DTSS_ALPHAARG1 = 5,
  D3DTSS_ALPHAARG2 = 6,
  D3DTSS_BUMPENVMAT00 = 7,
  D3DTSS_BUMPENVMAT01 = 8,
  D3DTSS_BUMPENVMAT10 = 9,
  D3DTSS_BUMPENVMAT11 = 10,
  D3DTSS_TEXCOORDINDEX = 11,
  D3DTSS_ADDRESSU = 13,
  D3DTSS_ADDRESSV = 14,
  D3DTSS_BORDERCOLOR = 15,
  D3DTSS_MAGFILTER = 16,
  D3DTSS_MINFILTER = 17,
  D3DTSS_MIPFILTER = 18,
  D3DTSS_MIPMAPLODBIAS = 19,
  D3DTSS_MAXMIPLEVEL = 20,
  D3DTSS_MAXANISOTROPY = 21,
  D3DTSS_BUMPENVLSCALE = 22,
  D3DTSS_BUMPENVLOFFSET = 23,
  D3DTSS_TEXTURETRANSFORMFLAGS = 24,
  D3DTSS_ADDRESSW = 25,
  D3DTSS_COLORARG0 = 26,
  D3DTSS_ALPHAARG0 = 27,
  D3DTSS_RESULTARG = 28,
};
// One past the largest stage state; devices keep a table of this size per stage.
constexpr DWORD D3DTSS_STATE_COUNT = 29;
// Texture stages a device holds.
constexpr DWORD D3DTSS_STAGE_COUNT = 8;

// Numbered 1 to 26, with DISABLE at 1, so 0 is not an operation.
enum D3DTEXTUREOP : uint32_t {
  D3DTOP_DISABLE = 1,
  D3DTOP_SELECTARG1 = 2,
  D3DTOP_SELECTARG2 = 3,
  D3DTOP_MODULATE = 4,
  D3DTOP_MODULATE2X = 5,
  D3DTOP_MODULATE4X = 6,
  D3DTOP_ADD = 7,
  D3DTOP_ADDSIGNED = 8,
  D3DTOP_ADDSIGNED2X = 9,
  D3DTOP_SUBTRACT = 10,
  D3DTOP_ADDSMOOTH = 11,
  D3DTOP_BLENDDIFFUSEALPHA = 12,
  D3DTOP_BLENDTEXTUREALPHA = 13,
  D3DTOP_BLENDFACTORALPHA = 14,
  D3DTOP_BLENDTEXTUREALPHAPM = 15,
  D3DTOP_BLENDCURRENTALPHA = 16,
  D3DTOP_PREMODULATE = 17,
  D3DTOP_MODULATEALPHA_ADDCOLOR = 18,
  D3DTOP_MODULATECOLOR_ADDALPHA = 19,
  D3DTOP_MODULATEINVALPHA_ADDCOLOR = 20,
  D3DTOP_MODULATEINVCOLOR_ADDALPHA = 21,
  D3DTOP_BUMPENVMAP = 22,
  D3DTOP_BUMPENVMAPLUMINANCE = 23,
  D3DTOP_DOTPRODUCT3 = 24,
  D3DTOP_MULTIPLYADD = 25,
  D3DTOP_LERP = 26,
};

// Texture arguments: a source in the low bits, modifiers above.
enum : DWORD {
  // The source is (arg & D3DTA_SELECTMASK), and modifiers are ORed above it. TEXTURE | COMPLEMENT
  // is 0x12, which selects 0x02. DIFFUSE is 0, so a modifier on its own, such as ALPHAREPLICATE,
  // selects diffuse.
  D3DTA_SELECTMASK = 0x0F,
  D3DTA_DIFFUSE = 0x00,
  D3DTA_CURRENT = 0x01,
  D3DTA_TEXTURE = 0x02,
  D3DTA_TFACTOR = 0x03,
  D3DTA_SPECULAR = 0x04,
  D3DTA_TEMP = 0x05,
  D3DTA_COMPLEMENT = 0x10,
  D3DTA_ALPHAREPLICATE = 0x20,
};

// NONE is 0, unlike most enums in this header, which start at 1.
enum D3DTEXTUREFILTERTYPE : uint32_t {
  D3DTEXF_NONE = 0,
  D3DTEXF_POINT = 1,
  D3DTEXF_LINEAR = 2,
  D3DTEXF_ANISOTROPIC = 3,
  D3DTEXF_FLATCUBIC = 4,
  D3DTEXF_GAUSSIANCUBIC = 5,
};

// Numbered 1 to 5; compare D3DPTADDRESSCAPS below, whose bits do not follow these numbers.
enum D3DTEXTUREADDRESS : uint32_t {
  D3DTADDRESS_WRAP = 1,
  D3DTADDRESS_MIRROR = 2,
  D3DTADDRESS_CLAMP = 3,
  D3DTADDRESS_BORDER = 4,
  D3DTADDRESS_MIRRORONCE = 5,
};

// COUNT1 to COUNT4 are counts, and PROJECTED is a separate bit ORed onto one: COUNT3 | PROJECTED
// is 0x103.
enum D3DTEXTURETRANSFORMFLAGS : uint32_t {
  D3DTTFF_DISABLE = 0,
  D3DTTFF_COUNT1 = 1,
  D3DTTFF_COUNT2 = 2,
  D3DTTFF_COUNT3 = 3,
  D3DTTFF_COUNT4 = 4,
  D3DTTFF_PROJECTED = 256,
};

// ---------------------------------------------------------------------------------------
// Capability bits.

enum : DWORD {
  // Single bits of D3DCAPS8::Caps2, tested with AND.
  D3DCAPS2_NO2DDURING3DSCENE = 0x00000002,
  D3DCAPS2_FULLSCREENGAMMA = 0x00020000,
  D3DCAPS2_CANRENDERWINDOWED = 0x00080000,
  D3DCAPS2_CANCALIBRATEGAMMA = 0x00100000,
  D3DCAPS2_RESERVED = 0x02000000,
  D3DCAPS2_CANMANAGERESOURCE = 0x10000000,
  D3DCAPS2_DYNAMICTEXTURES = 0x20000000,
};

enum : DWORD {
  // Single bits of D3DCAPS8::DevCaps.
  D3DDEVCAPS_EXECUTESYSTEMMEMORY = 0x00000010,
  D3DDEVCAPS_TLVERTEXSYSTEMMEMORY = 0x00000040,
  D3DDEVCAPS_TEXTUREVIDEOMEMORY = 0x00000200,
  D3DDEVCAPS_DRAWPRIMTLVERTEX = 0x00000400,
  D3DDEVCAPS_CANRENDERAFTERFLIP = 0x00000800,
  D3DDEVCAPS_DRAWPRIMITIVES2 = 0x00002000,
  D3DDEVCAPS_DRAWPRIMITIVES2EX = 0x00008000,
  D3DDEVCAPS_HWTRANSFORMANDLIGHT = 0x00010000,
  D3DDEVCAPS_HWRASTERIZATION = 0x00080000,
  D3DDEVCAPS_PUREDEVICE = 0x00100000,
};

enum : DWORD {
  // Single bits of D3DCAPS8::TextureCaps.
  D3DPTEXTURECAPS_PERSPECTIVE = 0x00000001,
  D3DPTEXTURECAPS_POW2 = 0x00000002,
  D3DPTEXTURECAPS_ALPHA = 0x00000004,
  D3DPTEXTURECAPS_SQUAREONLY = 0x00000020,
  D3DPTEXTURECAPS_TEXREPEATNOTSCALEDBYSIZE = 0x00000040,
  D3DPTEXTURECAPS_ALPHAPALETTE = 0x00000080,
  D3DPTEXTURECAPS_NONPOW2CONDITIONAL = 0x00000100,
  D3DPTEXTURECAPS_PROJECTED = 0x00000400,
  D3DPTEXTURECAPS_CUBEMAP = 0x00000800,
  D3DPTEXTURECAPS_VOLUMEMAP = 0x00002000,
  D3DPTEXTURECAPS_MIPMAP = 0x00004000,
  D3DPTEXTURECAPS_MIPVOLUMEMAP = 0x00008000,
  D3DPTEXTURECAPS_MIPCUBEMAP = 0x00010000,
  D3DPTEXTURECAPS_CUBEMAP_POW2 = 0x00020000,
  D3DPTEXTURECAPS_VOLUMEMAP_POW2 = 0x00040000,
};

enum : DWORD {
  // These bits cannot be worked out from the D3DTADDRESS numbers by a shift. MIRRORONCE is mode 5
  // but bit 0x20, and 0x10 is taken by INDEPENDENTUV, so map modes to bits with a table.
  D3DPTADDRESSCAPS_WRAP = 0x01,
  D3DPTADDRESSCAPS_MIRROR = 0x02,
  D3DPTADDRESSCAPS_CLAMP = 0x04,
  D3DPTADDRESSCAPS_BORDER = 0x08,
  D3DPTADDRESSCAPS_INDEPENDENTUV = 0x10,
  D3DPTADDRESSCAPS_MIRRORONCE = 0x20,
};

// Major goes in bits 8–15 and minor in the low byte, neither masked: (1, 1) gives 0xFFFE0101.
constexpr DWORD D3DVS_VERSION(DWORD major, DWORD minor) {
  return 0xFFFE0000u | (major << 8) | minor;
}
// (1, 4) gives 0xFFFF0104. Because the high half is fixed per kind, versions of one kind compare
// as plain numbers: (1, 1) is less than (1, 4).
constexpr DWORD D3DPS_VERSION(DWORD major, DWORD minor) {
  return 0xFFFF0000u | (major << 8) | minor;
}

// ---------------------------------------------------------------------------------------
// Records.

struct D3DMATRIX {
  // _rc and m[r-1][c-1] name the same float, so _23 is m[1][2]; rows are stored one after another.
  union {
    struct {
      float _11, _12, _13, _14;
      float _21, _22, _23, _24;
      float _31, _32, _33, _34;
      float _41, _42, _43, _44;
    };
    float m[4][4];
  };
};

// Position and size in pixels, with the depth range given by MinZ and MaxZ.
struct D3DVIEWPORT8 {
  DWORD X;
  DWORD Y;
  DWORD Width;
  DWORD Height;
  float MinZ;
  float MaxZ;
};

// Rectangles for Clear's pRects, Count of them.
struct D3DRECT {
  LONG x1;
  LONG y1;
  LONG x2;
  LONG y2;
};

// Filled by LockRect. Step between rows by Pitch bytes, not by width times pixel size; RowPitch
// below gives the pitch for a format and width.
struct D3DLOCKED_RECT {
  INT Pitch;
  void* pBits;
};

// Filled by GetDesc and GetLevelDesc; Size is the byte size of the surface or level.
struct D3DSURFACE_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  UINT Size;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  UINT Width;
  UINT Height;
};

// Filled by the vertex buffer's GetDesc; FVF is the format given to CreateVertexBuffer.
struct D3DVERTEXBUFFER_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  UINT Size;
  DWORD FVF;
};

// Filled by the index buffer's GetDesc; Format is one of the index formats.
struct D3DINDEXBUFFER_DESC {
  D3DFORMAT Format;
  D3DRESOURCETYPE Type;
  DWORD Usage;
  D3DPOOL Pool;
  UINT Size;
};

// Filled by GetDisplayMode, GetAdapterDisplayMode and EnumAdapterModes.
struct D3DDISPLAYMODE {
  UINT Width;
  UINT Height;
  UINT RefreshRate;
  D3DFORMAT Format;
};

// CreateDevice and Reset take this through a non-const pointer, so the call may write into it;
// pass a copy if the original must stay unchanged.
struct D3DPRESENT_PARAMETERS {
  UINT BackBufferWidth;
  UINT BackBufferHeight;
  D3DFORMAT BackBufferFormat;
  UINT BackBufferCount;
  D3DMULTISAMPLE_TYPE MultiSampleType;
  D3DSWAPEFFECT SwapEffect;
  HWND hDeviceWindow;
  BOOL Windowed;
  BOOL EnableAutoDepthStencil;
  D3DFORMAT AutoDepthStencilFormat;
  DWORD Flags;
  UINT FullScreen_RefreshRateInHz;
  UINT FullScreen_PresentationInterval;
};

// What GetCreationParameters reports: the arguments CreateDevice was given.
struct D3DDEVICE_CREATION_PARAMETERS {
  UINT AdapterOrdinal;
  D3DDEVTYPE DeviceType;
  HWND hFocusWindow;
  DWORD BehaviorFlags;
};

// The size of each string array in D3DADAPTER_IDENTIFIER8, counted in chars.
constexpr int MAX_DEVICE_IDENTIFIER_STRING = 512;

// Driver and Description are fixed arrays; copy into them with the 512-char bound.
struct D3DADAPTER_IDENTIFIER8 {
  char Driver[MAX_DEVICE_IDENTIFIER_STRING];
  char Description[MAX_DEVICE_IDENTIFIER_STRING];
  LARGE_INTEGER DriverVersion;
  DWORD VendorId;
  DWORD DeviceId;
  DWORD SubSysId;
  DWORD Revision;
  GUID DeviceIdentifier;
  DWORD WHQLLevel;
};

// Filled by both IDirect3D8::GetDeviceCaps and IDirect3DDevice8::GetDeviceCaps. The shader version
// fields compare against D3DVS_VERSION and D3DPS_VERSION values.
struct D3DCAPS8 {
  D3DDEVTYPE DeviceType;
  UINT AdapterOrdinal;
  DWORD Caps;
  DWORD Caps2;
  DWORD Caps3;
  DWORD PresentationIntervals;
  DWORD CursorCaps;
  DWORD DevCaps;
  DWORD PrimitiveMiscCaps;
  DWORD RasterCaps;
  DWORD ZCmpCaps;
  DWORD SrcBlendCaps;
  DWORD DestBlendCaps;
  DWORD AlphaCmpCaps;
  DWORD ShadeCaps;
  DWORD TextureCaps;
  DWORD TextureFilterCaps;
  DWORD CubeTextureFilterCaps;
  DWORD VolumeTextureFilterCaps;
  DWORD TextureAddressCaps;
  DWORD VolumeTextureAddressCaps;
  DWORD LineCaps;
  DWORD MaxTextureWidth;
  DWORD MaxTextureHeight;
  DWORD MaxVolumeExtent;
  DWORD MaxTextureRepeat;
  DWORD MaxTextureAspectRatio;
  DWORD MaxAnisotropy;
  float MaxVertexW;
  float GuardBandLeft;
  float GuardBandTop;
  float GuardBandRight;
  float GuardBandBottom;
  float ExtentsAdjust;
  DWORD StencilCaps;
  DWORD FVFCaps;
  DWORD TextureOpCaps;
  DWORD MaxTextureBlendStages;
  DWORD MaxSimultaneousTextures;
  DWORD VertexProcessingCaps;
  DWORD MaxActiveLights;
  DWORD MaxUserClipPlanes;
  DWORD MaxVertexBlendMatrices;
  DWORD MaxVertexBlendMatrixIndex;
  float MaxPointSize;
  DWORD MaxPrimitiveCount;
  DWORD MaxVertexIndex;
  DWORD MaxStreams;
  DWORD MaxStreamStride;
  DWORD VertexShaderVersion;
  DWORD MaxVertexShaderConst;
  DWORD PixelShaderVersion;
  float MaxPixelShaderValue;
};

// ---------------------------------------------------------------------------------------
// Interfaces. Every object is reference counted: AddRef and Release return the new count,
// and the object goes when it reaches 0.

struct IDirect3D8;
// Declared ahead so that the resource and surface interfaces can return the device before it is
// defined.
struct IDirect3DDevice8;

// The destructor is protected, so delete through an IUnknown pointer does not compile, and Release
// is the way to end an object from outside. ComRef holds exactly one such reference.
struct IUnknown {
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  virtual ~IUnknown() = default;
};

// The common base of textures and vertex and index buffers.
struct IDirect3DResource8 : IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice8** ppDevice) = 0;
  virtual D3DRESOURCETYPE GetType() = 0;
};

// Derives from IUnknown directly, not from IDirect3DResource8, so a surface has no GetType and
// converts to no resource pointer.
struct IDirect3DSurface8 : IUnknown {
  virtual HRESULT GetDevice(IDirect3DDevice8** ppDevice) = 0;
  virtual HRESULT GetDesc(D3DSURFACE_DESC* pDesc) = 0;
  // Rows run from the top; pRect null locks the whole surface.
  virtual HRESULT LockRect(D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags) = 0;
  // Ends the lock opened by LockRect; the LockRect pointer is not meant to be used after it.
  virtual HRESULT UnlockRect() = 0;
};

// The type SetTexture, GetTexture and UpdateTexture take; an IDirect3DTexture8 pointer converts to
// it implicitly.
struct IDirect3DBaseTexture8 : IDirect3DResource8 {
  virtual DWORD GetLevelCount() = 0;
};

// Level takes the values 0 to GetLevelCount() − 1; FullMipCount below gives the count of a full
// chain.
struct IDirect3DTexture8 : IDirect3DBaseTexture8 {
  virtual HRESULT GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc) = 0;
  virtual HRESULT GetSurfaceLevel(UINT Level, IDirect3DSurface8** ppSurfaceLevel) = 0;
  virtual HRESULT LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect,
                           DWORD Flags) = 0;
  virtual HRESULT UnlockRect(UINT Level) = 0;
  // A null rectangle reaches the call as a plain null pointer; what it marks is up to the
  // implementation.
  virtual HRESULT AddDirtyRect(const RECT* pDirtyRect) = 0;
};

// Lock writes the address of the locked bytes to ppbData; pair each Lock with an Unlock.
struct IDirect3DVertexBuffer8 : IDirect3DResource8 {
  virtual HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, BYTE** ppbData, DWORD Flags) = 0;
  virtual HRESULT Unlock() = 0;
  virtual HRESULT GetDesc(D3DVERTEXBUFFER_DESC* pDesc) = 0;
};

// Same locking pattern as the vertex buffer, with index bytes in a format from the desc.
struct IDirect3DIndexBuffer8 : IDirect3DResource8 {
  virtual HRESULT Lock(UINT OffsetToLock, UINT SizeToLock, BYTE** ppbData, DWORD Flags) = 0;
  virtual HRESULT Unlock() = 0;
  virtual HRESULT GetDesc(D3DINDEXBUFFER_DESC* pDesc) = 0;
};

// Interface pointers are handed out through out parameters; ComRef<T>::put() gives a slot of that
// type and releases what was held first.
struct IDirect3DDevice8 : IUnknown {
  virtual HRESULT TestCooperativeLevel() = 0;
  virtual UINT GetAvailableTextureMem() = 0;
  virtual HRESULT GetDirect3D(IDirect3D8** ppD3D8) = 0;
  virtual HRESULT GetDeviceCaps(D3DCAPS8* pCaps) = 0;
  virtual HRESULT GetDisplayMode(D3DDISPLAYMODE* pMode) = 0;
  virtual HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* pParameters) = 0;
  // Takes the same record as CreateDevice, through a non-const pointer.
  virtual HRESULT Reset(D3DPRESENT_PARAMETERS* pPresentationParameters) = 0;
  virtual HRESULT Present(const RECT* pSourceRect, const RECT* pDestRect, HWND hDestWindowOverride,
                          const RGNDATA* pDirtyRegion) = 0;
  virtual HRESULT GetBackBuffer(UINT BackBuffer, D3DBACKBUFFER_TYPE Type,
                                IDirect3DSurface8** ppBackBuffer) = 0;

  // FullMipCount gives the number of levels in a full chain.
  virtual HRESULT CreateTexture(UINT Width, UINT Height, UINT Levels, DWORD Usage, D3DFORMAT Format,
                                D3DPOOL Pool, IDirect3DTexture8** ppTexture) = 0;
  virtual HRESULT CreateVertexBuffer(UINT Length, DWORD Usage, DWORD FVF, D3DPOOL Pool,
                                     IDirect3DVertexBuffer8** ppVertexBuffer) = 0;
  virtual HRESULT CreateIndexBuffer(UINT Length, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool,
                                    IDirect3DIndexBuffer8** ppIndexBuffer) = 0;
  virtual HRESULT CreateRenderTarget(UINT Width, UINT Height, D3DFORMAT Format,
                                     D3DMULTISAMPLE_TYPE MultiSample, BOOL Lockable,
                                     IDirect3DSurface8** ppSurface) = 0;
  virtual HRESULT CreateDepthStencilSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                            D3DMULTISAMPLE_TYPE MultiSample,
                                            IDirect3DSurface8** ppSurface) = 0;
  virtual HRESULT CreateImageSurface(UINT Width, UINT Height, D3DFORMAT Format,
                                     IDirect3DSurface8** ppSurface) = 0;
  // Copies rectangles between surfaces of one format; no rectangles copies the whole
  // source to the destination's origin.
  virtual HRESULT CopyRects(IDirect3DSurface8* pSourceSurface, const RECT* pSourceRectsArray,
                            UINT cRects, IDirect3DSurface8* pDestinationSurface,
                            const POINT* pDestPointsArray) = 0;
  virtual HRESULT UpdateTexture(IDirect3DBaseTexture8* pSourceTexture,
                                IDirect3DBaseTexture8* pDestinationTexture) = 0;
  // Copies the last presented picture into an A8R8G8B8 surface of the back buffer's size.
  virtual HRESULT GetFrontBuffer(IDirect3DSurface8* pDestSurface) = 0;
  // Both surfaces are passed as plain pointers.
  virtual HRESULT SetRenderTarget(IDirect3DSurface8* pRenderTarget,
                                  IDirect3DSurface8* pNewZStencil) = 0;
  virtual HRESULT GetRenderTarget(IDirect3DSurface8** ppRenderTarget) = 0;
  virtual HRESULT GetDepthStencilSurface(IDirect3DSurface8** ppZStencilSurface) = 0;

  virtual HRESULT BeginScene() = 0;
  virtual HRESULT EndScene() = 0;
  // Count rectangles are read from pRects; Flags choose the D3DCLEAR targets.
  virtual HRESULT Clear(DWORD Count, const D3DRECT* pRects, DWORD Flags, D3DCOLOR Color, float Z,
                        DWORD Stencil) = 0;
  virtual HRESULT SetTransform(D3DTRANSFORMSTATETYPE State, const D3DMATRIX* pMatrix) = 0;
  virtual HRESULT GetTransform(D3DTRANSFORMSTATETYPE State, D3DMATRIX* pMatrix) = 0;
  virtual HRESULT SetViewport(const D3DVIEWPORT8* pViewport) = 0;
  virtual HRESULT GetViewport(D3DVIEWPORT8* pViewport) = 0;
  virtual HRESULT SetRenderState(D3DRENDERSTATETYPE State, DWORD Value) = 0;
  virtual HRESULT GetRenderState(D3DRENDERSTATETYPE State, DWORD* pValue) = 0;
  virtual HRESULT GetTexture(DWORD Stage, IDirect3DBaseTexture8** ppTexture) = 0;
  // A null texture unbinds the stage.
  virtual HRESULT SetTexture(DWORD Stage, IDirect3DBaseTexture8* pTexture) = 0;
  virtual HRESULT GetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type,
                                       DWORD* pValue) = 0;
  virtual HRESULT SetTextureStageState(DWORD Stage, D3DTEXTURESTAGESTATETYPE Type, DWORD Value) = 0;

  // Reads vertices from the stream set by SetStreamSource in the format set by SetVertexShader;
  // PrimitiveCount goes through VertexCountOf.
  virtual HRESULT DrawPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT StartVertex,
                                UINT PrimitiveCount) = 0;
  virtual HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE PrimitiveType, UINT minIndex,
                                       UINT NumVertices, UINT startIndex, UINT primCount) = 0;
  // The vertices come from the caller's memory, VertexStreamZeroStride bytes apart; FvfStride
  // gives the stride of a vertex format.
  virtual HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT PrimitiveCount,
                                  const void* pVertexStreamZeroData,
                                  UINT VertexStreamZeroStride) = 0;
  // Indices come from pIndexData in IndexDataFormat, and vertices from the caller's memory as in
  // DrawPrimitiveUP.
  virtual HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE PrimitiveType, UINT MinVertexIndex,
                                         UINT NumVertexIndices, UINT PrimitiveCount,
                                         const void* pIndexData, D3DFORMAT IndexDataFormat,
                                         const void* pVertexStreamZeroData,
                                         UINT VertexStreamZeroStride) = 0;
  // Fixed-function draws take a vertex format (D3DFVF_*) as the shader handle.
  virtual HRESULT SetVertexShader(DWORD Handle) = 0;
  virtual HRESULT GetVertexShader(DWORD* pHandle) = 0;
  // Stride is the byte distance between vertices in the buffer.
  virtual HRESULT SetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8* pStreamData,
                                  UINT Stride) = 0;
  virtual HRESULT GetStreamSource(UINT StreamNumber, IDirect3DVertexBuffer8** ppStreamData,
                                  UINT* pStride) = 0;
  // BaseVertexIndex is passed along with the index buffer.
  virtual HRESULT SetIndices(IDirect3DIndexBuffer8* pIndexData, UINT BaseVertexIndex) = 0;
  virtual HRESULT GetIndices(IDirect3DIndexBuffer8** ppIndexData, UINT* pBaseVertexIndex) = 0;
};

// Adapter numbers run from 0 to GetAdapterCount() − 1.
struct IDirect3D8 : IUnknown {
  virtual UINT GetAdapterCount() = 0;
  virtual HRESULT GetAdapterIdentifier(UINT Adapter, DWORD Flags,
                                       D3DADAPTER_IDENTIFIER8* pIdentifier) = 0;
  virtual UINT GetAdapterModeCount(UINT Adapter) = 0;
  // Mode runs from 0 to GetAdapterModeCount(Adapter) − 1.
  virtual HRESULT EnumAdapterModes(UINT Adapter, UINT Mode, D3DDISPLAYMODE* pMode) = 0;
  virtual HRESULT GetAdapterDisplayMode(UINT Adapter, D3DDISPLAYMODE* pMode) = 0;
  virtual HRESULT CheckDeviceType(UINT Adapter, D3DDEVTYPE CheckType, D3DFORMAT DisplayFormat,
                                  D3DFORMAT BackBufferFormat, BOOL Windowed) = 0;
  virtual HRESULT CheckDeviceFormat(UINT Adapter, D3DDEVTYPE DeviceType, D3DFORMAT AdapterFormat,
                                    DWORD Usage, D3DRESOURCETYPE RType, D3DFORMAT CheckFormat) = 0;
  virtual HRESULT GetDeviceCaps(UINT Adapter, D3DDEVTYPE DeviceType, D3DCAPS8* pCaps) = 0;
  // The new device is written to ppReturnedDeviceInterface; the present parameters go through a
  // non-const pointer.
  virtual HRESULT CreateDevice(UINT Adapter, D3DDEVTYPE DeviceType, HWND hFocusWindow,
                               DWORD BehaviorFlags, D3DPRESENT_PARAMETERS* pPresentationParameters,
                               IDirect3DDevice8** ppReturnedDeviceInterface) = 0;
};

// The Direct3D object, or none when no display can be reached (or an installed source
// says so).
// The caller owns one reference.
IDirect3D8* Direct3DCreate8(UINT SDKVersion);

// ---------------------------------------------------------------------------------------
// Format helpers shared by the implementations and the utility library.

namespace platform::d3d8 {

// Bytes per pixel of an uncompressed format; 0 for block-compressed and unknown formats.
UINT BytesPerPixel(D3DFORMAT format);
// True for DXT1 to DXT5.
bool IsBlockCompressed(D3DFORMAT format);
// Row pitch in bytes of a level of the given width: 4-byte aligned rows for pixel formats,
// one row of 4x4 blocks for compressed ones.
UINT RowPitch(D3DFORMAT format, UINT width);
// Bytes of a whole level (pitch times rows, or block rows).
UINT LevelSize(D3DFORMAT format, UINT width, UINT height);
// Whether a format keeps alpha; formats without it sample alpha 1.
bool HasAlpha(D3DFORMAT format);
// Number of levels of a full mip chain down to 1 x 1.
UINT FullMipCount(UINT width, UINT height);
// Bytes of one vertex of a flexible vertex format.
UINT FvfStride(DWORD fvf);
// Vertices that a primitive count of a type uses.
UINT VertexCountOf(D3DPRIMITIVETYPE type, UINT primitiveCount);

}  // namespace platform::d3d8
