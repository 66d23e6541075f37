#include "platform/d3d8/gl_device.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstddef>
#include <cstring>
#include <utility>

#include <malloc.h>

#include "platform/d3d8/d3d8_gl.h"
#include "platform/d3d8/gl_calls.h"
#include "platform/d3d8/internal.h"
#include "platform/win32/display_connection.h"
#include "platform/win32/window.h"

// OpenGL calls here go through the counted entry points of gl_calls.h.

namespace platform::d3d8 {

namespace {
// When off, Draw sends every draw out at once through its unmerged path instead of queueing it in
// a batch.
bool g_draw_merging = true;
// Lets Draw and FlushDraws switch stage 0 to nearest sampling when texels land one to one on
// pixels or the texture is uniform; the results match, and nearest sampling is cheaper.
bool g_exact_nearest = true;
// When off, Present neither swaps nor blits: frames stay in the back buffer and the window is not
// updated.
bool g_window_presentation = true;
// When off, FitsWindow always answers false, so the back buffer is never the window's framebuffer.
bool g_window_drawing = true;
// Lets ApplyRenderStates drop alpha testing and blending that cannot change the result because
// every drawn alpha is known to be 1.
bool g_opaque_unblended = true;
// When off, DropsPixels lets clears and draws into the back buffer and into stale targets be
// skipped and marked stale rather than drawn.
bool g_frame_pixels = true;
// Lets Draw store draws whose z is 0 and w is 1 as compact FlatVertex records instead of
// four-float arrays.
bool g_flat_vertices = true;
// Counts draws and front-buffer reads that used pixels marked stale, meaning pixels that were
// dropped while frame pixels were off.
uint64_t g_stale_pixel_uses = 0;
}  // namespace

// Reads the counter that every counted entry point of gl_calls.h increments; SetClipOrigin also
// adds its uncounted call by hand.
uint64_t GLCallCount() {
  return gl::gl_call_count;
}
// Sets the counter to any value, for example 0 before measuring one frame.
void ResetGLCallCount(uint64_t count) {
  gl::gl_call_count = count;
}
// Counts glBindTexture calls only. Every bind also adds to GLCallCount.
uint64_t TextureBindCount() {
  return gl::gl_texture_binds;
}
void ResetTextureBindCount(uint64_t count) {
  gl::gl_texture_binds = count;
}
// Draw reads the flag on each call, so a change takes effect from the next draw. Draws already
// pending stay in their batches until the next flush.
void SetDrawMerging(bool on) {
  g_draw_merging = on;
}
bool DrawMerging() {
  return g_draw_merging;
}
void SetExactNearestSampling(bool on) {
  g_exact_nearest = on;
}
bool ExactNearestSampling() {
  return g_exact_nearest;
}
// Read by FlushDraws and by Draw's immediate path when they work out the alphaOne argument for
// PrepareDraw.
void SetOpaqueDrawsUnblended(bool on) {
  g_opaque_unblended = on;
}
bool OpaqueDrawsUnblended() {
  return g_opaque_unblended;
}
// Read by Draw when it chooses between the flat and the four-float vertex form.
void SetFlatVertices(bool on) {
  g_flat_vertices = on;
}
bool FlatVertices() {
  return g_flat_vertices;
}
// Read by Present. When off, a frame already in the window is not swapped, and an off-screen back
// buffer moves into the window as soon as it fits.
void SetWindowPresentation(bool on) {
  g_window_presentation = on;
}
bool WindowPresentation() {
  return g_window_presentation;
}
void SetWindowDrawing(bool on) {
  g_window_drawing = on;
}
bool WindowDrawing() {
  return g_window_drawing;
}
// Read by DropsPixels, Present and Draw. Turning it off makes later frames leave the front buffer
// as it was and mark their targets stale.
void SetFramePixels(bool on) {
  g_frame_pixels = on;
}
bool FramePixels() {
  return g_frame_pixels;
}
uint64_t StalePixelUses() {
  return g_stale_pixel_uses;
}
// Called when a draw or front-buffer read goes ahead with pixels marked stale, so the count shows
// how often dropped pixels were used.
void CountStalePixelUse() {
  ++g_stale_pixel_uses;
}

// Raises two glibc malloc thresholds once per process. Blocks under 64 MiB come from the heap
// rather than a mapping of their own, and the heap's top is trimmed only once 128 MiB are free.
// Large scratch arrays that are grown and freed again are therefore reused rather than mapped and
// unmapped each time. The function-local static runs the lambda once, even when several devices
// call Init.
void KeepLargeBlocksAllocated() {
  static const bool done = [] {
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    return true;
  }();
  (void)done;
}

namespace gl {
namespace {

// Vertices the scratch arrays hold at first; a larger frame grows them.
constexpr UINT kScratchVertices = 6144;
// Limits of what waits for merging: past them the pending draws go out first.
constexpr UINT kMaxPendingVertices = 1u << 17;
// Draw sends the pending draws out before opening more batches than this.
constexpr size_t kMaxBatches = 4096;
// The state and transform snapshot lists each hold at most this many entries before Draw sends
// everything out. CurrentState and CurrentTransforms search the lists linearly, so this also
// bounds that search.
constexpr size_t kMaxStates = 64;
// Rectangles a draw is compared with on its way back to a batch it can join; past them it
// counts as overlapping.
constexpr int kScanBudget = 4096;
// Rasterisation may put an edge this far off where the vertices say (fixed-point snapping).
constexpr float kEdgeSlack = 1.0f / 64.0f;

// Within a thousandth of a pixel or texel: float rounding of whole values, far below what
// sampling or rasterising can tell apart.
bool Whole(float v) {
  // For example 3.0004 counts as whole, but 3.002 does not.
  return std::fabs(v - std::nearbyint(v)) <= 1e-3f;
}
// The same tolerance as Whole, applied to a difference: 1.0005 and 1.0 are near.
bool Near(float a, float b) {
  return std::fabs(a - b) <= 1e-3f;
}

// Render states such as D3DRS_POINTSIZE carry a float's bits in a DWORD. memcpy reinterprets them
// without breaking aliasing rules.
float FloatOf(DWORD bits) {
  float f;
  std::memcpy(&f, &bits, 4);
  return f;
}

GLenum CompareFunc(DWORD f) {
  // D3DCMP_NEVER to D3DCMP_ALWAYS run in the same order as GL_NEVER to GL_ALWAYS, eight
  // consecutive values in both, so an offset maps one to the other: D3DCMP_LESS is NEVER + 1,
  // which gives GL_LESS. Values outside the range give GL_ALWAYS, so the test always passes.
  return f >= D3DCMP_NEVER && f <= D3DCMP_ALWAYS ? GL_NEVER + (f - D3DCMP_NEVER) : GL_ALWAYS;
}

// Any unlisted value, including the BOTH forms that ApplyRenderStates rewrites before calling
// here, falls back to GL_ONE.
GLenum BlendFactor(DWORD b) {
  switch (b) {
    case D3DBLEND_ZERO:
      return GL_ZERO;
    case D3DBLEND_ONE:
      return GL_ONE;
    case D3DBLEND_SRCCOLOR:
      return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR:
      return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA:
      return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA:
      return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA:
      return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA:
      return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR:
      return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR:
      return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT:
      return GL_SRC_ALPHA_SATURATE;
    default:
      return GL_ONE;
  }
}

// Direct3D's saturating INCRSAT and DECRSAT match GL's plain INCR and DECR, which clamp.
// Direct3D's INCR and DECR wrap, so they become the _WRAP operations. Anything unknown keeps the
// stencil value.
GLenum StencilOp(DWORD op) {
  switch (op) {
    case D3DSTENCILOP_ZERO:
      return GL_ZERO;
    case D3DSTENCILOP_REPLACE:
      return GL_REPLACE;
    case D3DSTENCILOP_INCRSAT:
      return GL_INCR;
    case D3DSTENCILOP_DECRSAT:
      return GL_DECR;
    case D3DSTENCILOP_INVERT:
      return GL_INVERT;
    case D3DSTENCILOP_INCR:
      return GL_INCR_WRAP;
    case D3DSTENCILOP_DECR:
      return GL_DECR_WRAP;
    default:
      return GL_KEEP;
  }
}

// Strips and fans keep their GL forms. Lists go out as lists, and any unknown type is drawn as a
// triangle list.
GLenum Primitive(D3DPRIMITIVETYPE type) {
  switch (type) {
    case D3DPT_POINTLIST:
      return GL_POINTS;
    case D3DPT_LINELIST:
      return GL_LINES;
    case D3DPT_LINESTRIP:
      return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP:
      return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN:
      return GL_TRIANGLE_FAN;
    default:
      return GL_TRIANGLES;
  }
}

// Texture-stage arguments as combiner sources.
struct Source {
  // The input the combiner reads: primary colour, texture, constant or previous stage.
  GLenum source;
  // Which part of the input is read: colour, alpha, or the complement of either.
  GLenum operand;
};

// Diffuse and specular both map to the primary colour, because only the diffuse colour is bound as
// a vertex array. Current and any unlisted selector read the previous stage. An alpha combiner, or
// an argument with alpha replicate, reads the alpha operand, and D3DTA_COMPLEMENT turns either
// operand into its one-minus form.
Source ArgSource(DWORD arg, bool alpha) {
  GLenum src;
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_DIFFUSE:
    case D3DTA_SPECULAR:
      src = GL_PRIMARY_COLOR;
      break;
    case D3DTA_TEXTURE:
      src = GL_TEXTURE;
      break;
    case D3DTA_TFACTOR:
      src = GL_CONSTANT;
      break;
    default:
      src = GL_PREVIOUS;
      break;
  }
  bool complement = (arg & D3DTA_COMPLEMENT) != 0;
  if (alpha || (arg & D3DTA_ALPHAREPLICATE)) {
    return {src, complement ? GLenum(GL_ONE_MINUS_SRC_ALPHA) : GLenum(GL_SRC_ALPHA)};
  }
  return {src, complement ? GLenum(GL_ONE_MINUS_SRC_COLOR) : GLenum(GL_SRC_COLOR)};
}

// Only the three-operand operations read argument 0.
bool UsesArg0(DWORD op) {
  return op == D3DTOP_MULTIPLYADD || op == D3DTOP_LERP;
}
// Every operation reads argument 1 except selecting argument 2 and disabling.
bool UsesArg1(DWORD op) {
  return op != D3DTOP_SELECTARG2 && op != D3DTOP_DISABLE;
}
// Every operation reads argument 2 except selecting argument 1 and disabling.
bool UsesArg2(DWORD op) {
  return op != D3DTOP_SELECTARG1 && op != D3DTOP_DISABLE;
}

bool IsTexture(DWORD arg) {
  return (arg & D3DTA_SELECTMASK) == D3DTA_TEXTURE;
}

// Whether a stage samples its texture for one of its two operations.
bool ReadsTexture(const DWORD* t) {
  // Looks at the colour operation first, then the alpha one; either one reading the texture is
  // enough.
  for (int pass = 0; pass < 2; ++pass) {
    DWORD op = pass ? t[D3DTSS_ALPHAOP] : t[D3DTSS_COLOROP];
    DWORD a0 = pass ? t[D3DTSS_ALPHAARG0] : t[D3DTSS_COLORARG0];
    DWORD a1 = pass ? t[D3DTSS_ALPHAARG1] : t[D3DTSS_COLORARG1];
    DWORD a2 = pass ? t[D3DTSS_ALPHAARG2] : t[D3DTSS_COLORARG2];
    // The texture-alpha blends read the texture's alpha as their weight, whatever their arguments
    // select.
    if (op == D3DTOP_BLENDTEXTUREALPHA || op == D3DTOP_BLENDTEXTUREALPHAPM) return true;
    if ((UsesArg0(op) && IsTexture(a0)) || (UsesArg1(op) && IsTexture(a1)) ||
        (UsesArg2(op) && IsTexture(a2))) {
      return true;
    }
  }
  return false;
}

// One channel group (colour or alpha) of a texture unit's combiner.
class Combiner {
 public:
  // Writes one channel group of the combiner for whichever texture unit is active in
  // GL_TEXTURE_ENV. combine3 says whether the GL_ATI_texture_env_combine3 modulate-add mode
  // exists; without it, the three-term operations fall back to simpler modes.
  Combiner(bool alpha, bool combine3) : alpha_(alpha), combine3_(combine3) {}

  // Turns one Direct3D operation into a GL combine mode with up to three sources, then sets the
  // channel scale.
  void Set(DWORD op, DWORD a0, DWORD a1, DWORD a2) {
    Source s0 = ArgSource(a0, alpha_);
    Source s1 = ArgSource(a1, alpha_);
    Source s2 = ArgSource(a2, alpha_);
    // The previous stage's result. Disable passes it on unchanged.
    Source current = ArgSource(D3DTA_CURRENT, alpha_);
    float scale = 1.0f;
    switch (op) {
      case D3DTOP_SELECTARG1:
        Mode(GL_REPLACE, s1);
        break;
      case D3DTOP_SELECTARG2:
        Mode(GL_REPLACE, s2);
        break;
      case D3DTOP_DISABLE:
        Mode(GL_REPLACE, current);
        break;
      case D3DTOP_MODULATE2X:
        scale = 2.0f;
        Mode(GL_MODULATE, s1, s2);
        break;
      case D3DTOP_MODULATE4X:
        scale = 4.0f;
        Mode(GL_MODULATE, s1, s2);
        break;
      case D3DTOP_ADD:
        Mode(GL_ADD, s1, s2);
        break;
      case D3DTOP_ADDSIGNED:
        Mode(GL_ADD_SIGNED, s1, s2);
        break;
      case D3DTOP_ADDSIGNED2X:
        scale = 2.0f;
        Mode(GL_ADD_SIGNED, s1, s2);
        break;
      case D3DTOP_SUBTRACT:
        Mode(GL_SUBTRACT, s1, s2);
        break;
      case D3DTOP_BLENDDIFFUSEALPHA:
        Blend(s1, s2, GL_PRIMARY_COLOR);
        break;
      case D3DTOP_BLENDTEXTUREALPHA:
        Blend(s1, s2, GL_TEXTURE);
        break;
      case D3DTOP_BLENDFACTORALPHA:
        Blend(s1, s2, GL_CONSTANT);
        break;
      case D3DTOP_BLENDCURRENTALPHA:
        Blend(s1, s2, GL_PREVIOUS);
        break;
      case D3DTOP_LERP:
        Mode(GL_INTERPOLATE, s1, s2, s0);
        break;
      case D3DTOP_DOTPRODUCT3:
        if (alpha_) {
          Mode(GL_REPLACE, current);
        } else {
          Mode(GL_DOT3_RGBA, s1, s2);
        }
        break;
      case D3DTOP_ADDSMOOTH:  // a1 + a2 (1 - a1)
        if (combine3_) {
          MulAdd(s2, Complement(s1), s1);
        } else {
          Mode(GL_ADD, s1, s2);
        }
        break;
      case D3DTOP_BLENDTEXTUREALPHAPM:  // a1 + a2 (1 - texture alpha)
        if (combine3_) {
          MulAdd(s2, Source{GL_TEXTURE, GL_ONE_MINUS_SRC_ALPHA}, s1);
        } else {
          Blend(s1, s2, GL_TEXTURE);
        }
        break;
      case D3DTOP_MULTIPLYADD:  // a0 + a1 a2
        if (combine3_) {
          MulAdd(s1, s2, s0);
        } else {
          Mode(GL_MODULATE, s1, s2);
        }
        break;
      case D3DTOP_MODULATEALPHA_ADDCOLOR:
      case D3DTOP_MODULATECOLOR_ADDALPHA:
      case D3DTOP_MODULATEINVALPHA_ADDCOLOR:
      case D3DTOP_MODULATEINVCOLOR_ADDALPHA:
        // Only the colour half has the exact form, because it needs argument 1's alpha as an
        // operand separate from its colour.
        if (combine3_ && !alpha_) {
          // Reads argument 1's alpha even inside the colour combiner.
          Source a1alpha{s1.source, GL_SRC_ALPHA};
          if (op == D3DTOP_MODULATEALPHA_ADDCOLOR) MulAdd(a1alpha, s2, s1);
          if (op == D3DTOP_MODULATECOLOR_ADDALPHA) MulAdd(s1, s2, a1alpha);
          if (op == D3DTOP_MODULATEINVALPHA_ADDCOLOR) MulAdd(Complement(a1alpha), s2, s1);
          if (op == D3DTOP_MODULATEINVCOLOR_ADDALPHA) MulAdd(Complement(s1), s2, a1alpha);
        } else {
          Mode(GL_MODULATE, s1, s2);
        }
        break;
      default:
        Mode(GL_MODULATE, s1, s2);
        break;
    }
    // Written on every call: 2X and 4X scale the result, and every other operation puts the scale
    // back to 1, so an earlier 4X on this unit does not carry over.
    glTexEnvf(GL_TEXTURE_ENV, alpha_ ? GL_ALPHA_SCALE : GL_RGB_SCALE, scale);
  }

 private:
  // Flips an operand to its complement. GL_ONE_MINUS_SRC_ALPHA falls to the default and becomes
  // GL_SRC_ALPHA, which undoes that complement as well.
  static Source Complement(Source s) {
    switch (s.operand) {
      case GL_SRC_COLOR:
        s.operand = GL_ONE_MINUS_SRC_COLOR;
        break;
      case GL_ONE_MINUS_SRC_COLOR:
        s.operand = GL_SRC_COLOR;
        break;
      case GL_SRC_ALPHA:
        s.operand = GL_ONE_MINUS_SRC_ALPHA;
        break;
      default:
        s.operand = GL_SRC_ALPHA;
        break;
    }
    return s;
  }
  // GL_SOURCE0..2 and GL_OPERAND0..2 are consecutive enums for both colour and alpha, so adding i
  // selects slot i.
  void Arg(int i, Source s) {
    glTexEnvi(GL_TEXTURE_ENV, (alpha_ ? GL_SOURCE0_ALPHA : GL_SOURCE0_RGB) + i,
              static_cast<GLint>(s.source));
    glTexEnvi(GL_TEXTURE_ENV, (alpha_ ? GL_OPERAND0_ALPHA : GL_OPERAND0_RGB) + i,
              static_cast<GLint>(s.operand));
  }
  // The alpha combiner takes only alpha operands, so colour operands are turned into the matching
  // alpha ones.
  static Source AsAlpha(Source s) {
    if (s.operand == GL_SRC_COLOR) s.operand = GL_SRC_ALPHA;
    if (s.operand == GL_ONE_MINUS_SRC_COLOR) s.operand = GL_ONE_MINUS_SRC_ALPHA;
    return s;
  }
  // Sets the mode and always writes all three slots. Slots that an operation leaves out default to
  // the previous stage's colour and alpha.
  void Mode(GLenum mode, Source a, Source b = {GL_PREVIOUS, GL_SRC_COLOR},
            Source c = {GL_PREVIOUS, GL_SRC_ALPHA}) {
    if (alpha_) {
      a = AsAlpha(a);
      b = AsAlpha(b);
      c = AsAlpha(c);
    }
    glTexEnvi(GL_TEXTURE_ENV, alpha_ ? GL_COMBINE_ALPHA : GL_COMBINE_RGB, static_cast<GLint>(mode));
    Arg(0, a);
    Arg(1, b);
    Arg(2, c);
  }
  // a1 a + b (1 - a) with the interpolation weight the alpha of `weight`.
  void Blend(Source a, Source b, GLenum weight) {
    // GL_INTERPOLATE gives Arg0 * Arg2 + Arg1 * (1 - Arg2), so a is weighted by the weight
    // source's alpha and b by its complement.
    Mode(GL_INTERPOLATE, a, b, Source{weight, GL_SRC_ALPHA});
  }
  // a * c + b
  void MulAdd(Source a, Source c, Source b) { Mode(GL_MODULATE_ADD_ATI, a, b, c); }

  // True for the alpha group, false for the colour group.
  bool alpha_;
  bool combine3_;
};

// The video subsystem stays up for the rest of the process once started (the window layer
// shuts it down at exit).
bool VideoUp() {
  // Called for every Direct3D object, display check and off-screen window; after the first success
  // it only reports that video is up.
  return platform::StartVideo();
}

// Matches whole names in the space-separated list. "GL_EXT_foo" inside "GL_EXT_foo_bar" fails the
// end check, and the search then resumes one character past the miss. A null list, such as GL
// returns without a context, matches nothing.
bool HasExtension(const char* list, const char* name) {
  if (!list) return false;
  size_t n = std::strlen(name);
  for (const char* p = std::strstr(list, name); p; p = std::strstr(p + 1, name)) {
    // The name must start the list or follow a space.
    bool start = p == list || p[-1] == ' ';
    bool end = p[n] == '\0' || p[n] == ' ';
    if (start && end) return true;
  }
  return false;
}

// A Direct3D matrix, row-major for row vectors, has the same memory layout as GL's column-major
// matrix for column vectors, so it loads as it is.
void LoadMatrix(const D3DMATRIX& m) {
  glLoadMatrixf(&m.m[0][0]);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Direct3D object.

Direct3D::Direct3D() {
  // Without video there are no modes and ok_ stays false; CreateGLDirect3D then releases the
  // object.
  ok_ = VideoUp();
  if (!ok_) return;
  // Only display 0 is enumerated, which matches adapter 0, the only adapter accepted.
  int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
    // Drivers that report no pixel format (off-screen ones) count as 32 bits.
    int bits = SDL_BITSPERPIXEL(m.format);
    D3DFORMAT f = bits == 16   ? D3DFMT_R5G6B5
                  : bits == 15 ? D3DFMT_X1R5G5B5
                  : bits == 8  ? D3DFMT_UNKNOWN
                               : D3DFMT_X8R8G8B8;
    // 8-bit modes have no Direct3D format here and are not listed.
    if (f == D3DFMT_UNKNOWN) continue;
    D3DDISPLAYMODE d{static_cast<UINT>(m.w), static_cast<UINT>(m.h),
                     static_cast<UINT>(m.refresh_rate > 0 ? m.refresh_rate : 60), f};
    // Several SDL pixel formats can map to the same Direct3D format, so the same mode could appear
    // twice.
    bool seen = std::any_of(modes_.begin(), modes_.end(), [&](const D3DDISPLAYMODE& o) {
      return o.Width == d.Width && o.Height == d.Height && o.RefreshRate == d.RefreshRate &&
             o.Format == d.Format;
    });
    if (!seen) modes_.push_back(d);
  }
  // Sorted by format, then width, height and refresh, so EnumAdapterModes returns a stable order
  // with each format's modes together.
  std::sort(modes_.begin(), modes_.end(), [](const D3DDISPLAYMODE& a, const D3DDISPLAYMODE& b) {
    if (a.Format != b.Format) return a.Format < b.Format;
    if (a.Width != b.Width) return a.Width < b.Width;
    if (a.Height != b.Height) return a.Height < b.Height;
    return a.RefreshRate < b.RefreshRate;
  });
}

Direct3D::~Direct3D() {}

// The fixed capabilities. Device::GetDeviceCaps narrows the texture size and unit count to what
// the context reports.
D3DCAPS8 Direct3D::Caps() {
  D3DCAPS8 c{};
  c.DeviceType = D3DDEVTYPE_HAL;
  c.Caps2 = D3DCAPS2_CANMANAGERESOURCE | D3DCAPS2_DYNAMICTEXTURES | D3DCAPS2_CANRENDERWINDOWED;
  c.PresentationIntervals = D3DPRESENT_INTERVAL_ONE | D3DPRESENT_INTERVAL_IMMEDIATE;
  c.DevCaps = D3DDEVCAPS_HWTRANSFORMANDLIGHT | D3DDEVCAPS_HWRASTERIZATION |
              D3DDEVCAPS_DRAWPRIMTLVERTEX | D3DDEVCAPS_TEXTUREVIDEOMEMORY;
  c.TextureCaps = D3DPTEXTURECAPS_PERSPECTIVE | D3DPTEXTURECAPS_ALPHA | D3DPTEXTURECAPS_MIPMAP;
  c.TextureFilterCaps = 0x03030300;  // point and linear for min, mag and mip
  c.TextureAddressCaps = D3DPTADDRESSCAPS_WRAP | D3DPTADDRESSCAPS_MIRROR | D3DPTADDRESSCAPS_CLAMP |
                         D3DPTADDRESSCAPS_BORDER | D3DPTADDRESSCAPS_INDEPENDENTUV;
  c.MaxTextureWidth = c.MaxTextureHeight = 4096;
  c.MaxTextureRepeat = 8192;
  c.MaxTextureAspectRatio = 4096;
  c.MaxAnisotropy = 1;
  c.MaxVertexW = 1e10f;
  // Every Direct3D stage can be set; ApplyStages uses only as many as the context has units.
  c.MaxTextureBlendStages = D3DTSS_STAGE_COUNT;
  c.MaxSimultaneousTextures = 4;
  c.MaxPointSize = 64.0f;
  c.MaxPrimitiveCount = 0xFFFFF;
  c.MaxVertexIndex = 0xFFFFFF;
  // SetStreamSource accepts only stream 0.
  c.MaxStreams = 1;
  c.MaxStreamStride = 255;
  c.VertexShaderVersion = D3DVS_VERSION(1, 1);
  c.PixelShaderVersion = D3DPS_VERSION(1, 1);
  c.MaxPixelShaderValue = 1.0f;
  return c;
}

// Only adapter 0 exists. The flags argument is ignored.
HRESULT Direct3D::GetAdapterIdentifier(UINT adapter, DWORD, D3DADAPTER_IDENTIFIER8* id) {
  if (adapter != 0 || !id) return D3DERR_INVALIDCALL;
  *id = D3DADAPTER_IDENTIFIER8{};
  std::snprintf(id->Driver, sizeof(id->Driver), "OpenGL");
  const char* video = SDL_GetCurrentVideoDriver();
  std::snprintf(id->Description, sizeof(id->Description), "OpenGL 2.1 display (%s)",
                video ? video : "none");
  id->DriverVersion.HighPart = 2;
  id->DriverVersion.LowPart = 1;
  return D3D_OK;
}

// Any other adapter has no modes.
UINT Direct3D::GetAdapterModeCount(UINT adapter) {
  return adapter == 0 ? static_cast<UINT>(modes_.size()) : 0;
}

HRESULT Direct3D::EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* out) {
  if (adapter != 0 || !out || mode >= modes_.size()) return D3DERR_INVALIDCALL;
  *out = modes_[mode];
  return D3D_OK;
}

// Reports the current desktop mode. Only 16-bit desktops give R5G6B5; every other depth is
// reported as X8R8G8B8.
HRESULT Direct3D::GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out) {
  if (adapter != 0 || !out) return D3DERR_INVALIDCALL;
  SDL_DisplayMode m;
  if (SDL_GetDesktopDisplayMode(0, &m) != 0) return D3DERR_NOTAVAILABLE;
  int bits = SDL_BITSPERPIXEL(m.format);
  *out = D3DDISPLAYMODE{static_cast<UINT>(m.w), static_cast<UINT>(m.h),
                        static_cast<UINT>(m.refresh_rate > 0 ? m.refresh_rate : 60),
                        bits == 16 ? D3DFMT_R5G6B5 : D3DFMT_X8R8G8B8};
  return D3D_OK;
}

HRESULT Direct3D::CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display,
                                  D3DFORMAT backBuffer, BOOL) {
  if (adapter != 0) return D3DERR_INVALIDCALL;
  if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
  bool displayOk =
      display == D3DFMT_X8R8G8B8 || display == D3DFMT_R5G6B5 || display == D3DFMT_X1R5G5B5;
  // D3DFMT_UNKNOWN is accepted because MakeSwapChain replaces it with X8R8G8B8. The windowed flag
  // is ignored.
  bool bbOk = backBuffer == D3DFMT_UNKNOWN || backBuffer == D3DFMT_X8R8G8B8 ||
              backBuffer == D3DFMT_A8R8G8B8 || backBuffer == D3DFMT_R5G6B5 ||
              backBuffer == D3DFMT_X1R5G5B5;
  return displayOk && bbOk ? D3D_OK : D3DERR_NOTAVAILABLE;
}

// Volume and cube resources are never available.
HRESULT Direct3D::CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT, DWORD usage,
                                    D3DRESOURCETYPE rtype, D3DFORMAT format) {
  if (adapter != 0) return D3DERR_INVALIDCALL;
  if (type != D3DDEVTYPE_HAL || rtype == D3DRTYPE_VOLUME || rtype == D3DRTYPE_VOLUMETEXTURE ||
      rtype == D3DRTYPE_CUBETEXTURE) {
    return D3DERR_NOTAVAILABLE;
  }
  // Depth formats are accepted by name. None of them pass through LookupFormat.
  if (usage & D3DUSAGE_DEPTHSTENCIL) {
    bool depth = format == D3DFMT_D16 || format == D3DFMT_D24S8 || format == D3DFMT_D24X8 ||
                 format == D3DFMT_D32 || format == D3DFMT_D15S1 || format == D3DFMT_D24X4S4;
    return depth ? D3D_OK : D3DERR_NOTAVAILABLE;
  }
  Format f;
  if (!LookupFormat(format, &f)) return D3DERR_NOTAVAILABLE;
  // A render target needs a format that has a GL render target form.
  if ((usage & D3DUSAGE_RENDERTARGET) && !f.target_internal) return D3DERR_NOTAVAILABLE;
  return D3D_OK;
}

HRESULT Direct3D::GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) {
  if (adapter != 0 || !caps) return D3DERR_INVALIDCALL;
  if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
  *caps = Caps();
  return D3D_OK;
}

// Clears *out first, so any failure leaves it null. The device's window is hDeviceWindow when
// given, otherwise the focus window, and it must carry an SDL window.
HRESULT Direct3D::CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD flags,
                               D3DPRESENT_PARAMETERS* pp, IDirect3DDevice8** out) {
  if (out) *out = nullptr;
  if (adapter != 0 || !pp || !out) return D3DERR_INVALIDCALL;
  if (type != D3DDEVTYPE_HAL) return D3DERR_NOTAVAILABLE;
  HWND window = pp->hDeviceWindow ? pp->hDeviceWindow : focus;
  if (!window || !window->native_window) return D3DERR_INVALIDCALL;
  auto* device = new Device(this, adapter, type, focus, flags);
  HRESULT hr = device->Init(static_cast<SDL_Window*>(window->native_window), *pp);
  if (FAILED(hr)) {
    // A device whose Init failed is released rather than returned, and Init's result goes back to
    // the caller.
    device->Release();
    return hr;
  }
  *out = device;
  return D3D_OK;
}

// ---------------------------------------------------------------------------------------
// Device.

Device::Device(Direct3D* parent, UINT adapter, D3DDEVTYPE type, HWND focus, DWORD flags)
    : parent_(parent) {
  // The device holds a reference on its Direct3D object until its destructor, so the parent
  // outlives it.
  parent_->AddRef();
  creation_ = D3DDEVICE_CREATION_PARAMETERS{adapter, type, focus, flags};
}

// Tears down in order: pending batches and stream bindings release their references before the
// target surfaces, and GL names are deleted only while this device's context is current.
Device::~Device() {
  // The window may be gone by now, so the context is not made current here.
  bool current = IsCurrent();
  if (!current) {
    // Without the context no name may be deleted: orphan first.
    for (Tracked* t : std::vector<Tracked*>(objects_.begin(), objects_.end())) t->Orphan();
    objects_.clear();
  }
  // Pending batches hold texture references, which are released here.
  DropBatches();
  UnbindAll();
  if (target_) target_->Release();
  if (depth_) depth_->Release();
  target_ = depth_ = nullptr;
  if (back_buffer_) back_buffer_->Release();
  if (auto_depth_) auto_depth_->Release();
  back_buffer_ = auto_depth_ = nullptr;
  if (current) {
    front_.Destroy();
    if (white_) glDeleteTextures(1, &white_);
  }
  // Every tracked object the application still holds is orphaned and forgotten before the device
  // is gone.
  for (Tracked* t : std::vector<Tracked*>(objects_.begin(), objects_.end())) t->Orphan();
  objects_.clear();
  // A context on a display that is gone is left to the process's end.
  if (context_ && !DisplayConnectionLost()) SDL_GL_DeleteContext(context_);
  // Released last, after everything that belongs to the device.
  parent_->Release();
}

// Deletes the device when the last reference goes; the count returned is the one left.
ULONG Device::Release() {
  ULONG r = --refs_;
  if (r == 0) delete this;
  return r;
}

// The attributes must be set before SDL_GL_CreateContext: a double-buffered 2.1 compatibility
// context is asked for.
HRESULT Device::Init(SDL_Window* window, const D3DPRESENT_PARAMETERS& pp) {
  KeepLargeBlocksAllocated();
  window_ = window;
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  if (DisplayConnectionLost()) return D3DERR_NOTAVAILABLE;
  {
    // The guard is held only while the context is created and made current, which are the two
    // calls here that wait on the display.
    LostDisplayCrashGuard guard;
    context_ = SDL_GL_CreateContext(window);
    if (!context_) return D3DERR_NOTAVAILABLE;
    if (SDL_GL_MakeCurrent(window, context_) != 0) return D3DERR_NOTAVAILABLE;
  }
  const char* ext = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  // Framebuffer objects are required. They come from the extension or from GL 3 and later, judged
  // by the version string's first character: "4.6" passes, "2.1" without the extension fails.
  bool fbo = HasExtension(ext, "GL_ARB_framebuffer_object") || (version && version[0] >= '3');
  if (!fbo) return D3DERR_NOTAVAILABLE;
  has_s3tc_ = HasExtension(ext, "GL_EXT_texture_compression_s3tc");
  has_combine3_ = HasExtension(ext, "GL_ATI_texture_env_combine3");
  has_mirror_clamp_ = HasExtension(ext, "GL_EXT_texture_mirror_clamp") ||
                      HasExtension(ext, "GL_ATI_texture_mirror_once");
  if (HasExtension(ext, "GL_ARB_clip_control")) {
    clip_control_ =
        reinterpret_cast<PFNGLCLIPCONTROLPROC>(SDL_GL_GetProcAddress("glClipControl"));
  }
  // What the window's framebuffer holds decides which back buffers it can stand in for.
  GLint bits[6] = {};
  GLboolean doubled = GL_FALSE;
  glGetIntegerv(GL_RED_BITS, &bits[0]);
  glGetIntegerv(GL_GREEN_BITS, &bits[1]);
  glGetIntegerv(GL_BLUE_BITS, &bits[2]);
  glGetIntegerv(GL_ALPHA_BITS, &bits[3]);
  glGetIntegerv(GL_SAMPLE_BUFFERS, &bits[4]);
  glGetBooleanv(GL_DOUBLEBUFFER, &doubled);
  // The window can stand in for a back buffer only with 8 bits per colour channel, no
  // multisampling and double buffering. FitsWindow also checks its alpha bits.
  window_rgb8_ = bits[0] == 8 && bits[1] == 8 && bits[2] == 8 && bits[4] == 0 && doubled;
  window_alpha_bits_ = bits[3];
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max_texture_size_);
  glGetIntegerv(GL_MAX_TEXTURE_UNITS, &texture_units_);
  // At least one unit and no more than Direct3D has stages, so arrays indexed by stage stay in
  // bounds.
  texture_units_ = std::clamp<GLint>(texture_units_, 1, D3DTSS_STAGE_COUNT);

  // A 1x1 opaque white texture is bound to units whose stage is on but has no texture; such a
  // stage reads no texture, so any texel would do.
  const uint32_t white = 0xFFFFFFFF;
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, &white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  // Fixed state for the device's life: front faces counter-clockwise, no dithering, and no
  // lighting, so vertex colours are used as they are.
  glFrontFace(GL_CCW);
  glDisable(GL_DITHER);
  glDisable(GL_LIGHTING);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  return MakeSwapChain(pp);
}

// Used by Init and by Reset. A zero width or height takes the window's drawable size, and at least
// 1.
HRESULT Device::MakeSwapChain(const D3DPRESENT_PARAMETERS& pp) {
  pp_ = pp;
  if (pp_.BackBufferFormat == D3DFMT_UNKNOWN) pp_.BackBufferFormat = D3DFMT_X8R8G8B8;
  if (pp_.BackBufferWidth == 0 || pp_.BackBufferHeight == 0) {
    int w = 0;
    int h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    pp_.BackBufferWidth = static_cast<UINT>(std::max(w, 1));
    pp_.BackBufferHeight = static_cast<UINT>(std::max(h, 1));
  }
  UINT w = pp_.BackBufferWidth;
  UINT h = pp_.BackBufferHeight;
  // The back buffer is texture-backed, so it must fit the largest texture the context allows.
  if (w > static_cast<UINT>(max_texture_size_) || h > static_cast<UINT>(max_texture_size_)) {
    return D3DERR_NOTAVAILABLE;
  }
  // A depth buffer made with the back buffer needs a framebuffer of the device's own, so
  // FitsWindow then answers false.
  depth_with_back_ = pp_.EnableAutoDepthStencil != FALSE;
  const bool window = FitsWindow();
  // On Reset the same back-buffer surface is remade in place, so the application's pointers to it
  // stay valid.
  if (back_buffer_) {
    if (!back_buffer_->Remake(pp_.BackBufferFormat, w, h, window)) return D3DERR_NOTAVAILABLE;
  } else {
    back_buffer_ = new Surface(this, Surface::kTarget, pp_.BackBufferFormat, w, h, D3DPOOL_DEFAULT,
                               D3DUSAGE_RENDERTARGET);
    if (!back_buffer_->ok()) return D3DERR_NOTAVAILABLE;
    // A new back buffer starts as a target of its own and moves into the window when it fits.
    if (window && !back_buffer_->Remake(pp_.BackBufferFormat, w, h, true)) {
      return D3DERR_NOTAVAILABLE;
    }
  }
  // The front buffer's copy is made when a frame is to be kept there (KeepFront).
  front_.Destroy();
  front_in_back_ = false;
  front_kept_ = false;
  // The automatic depth surface is made afresh each time, at the back buffer's size.
  if (auto_depth_) auto_depth_->Release();
  auto_depth_ = nullptr;
  if (pp_.EnableAutoDepthStencil) {
    auto_depth_ = new Surface(this, Surface::kDepth, pp_.AutoDepthStencilFormat, w, h,
                              D3DPOOL_DEFAULT, D3DUSAGE_DEPTHSTENCIL);
  }
  if (!DisplayConnectionLost()) {
    // IMMEDIATE turns vsync off; every other interval swaps once per vertical blank.
    SDL_GL_SetSwapInterval(
        pp_.FullScreen_PresentationInterval == D3DPRESENT_INTERVAL_IMMEDIATE ? 0 : 1);
  }
  // ResetStates must come after SetRenderTarget, because DefaultRenderStates is given depth_,
  // which that call sets.
  HRESULT hr = SetRenderTarget(back_buffer_, auto_depth_);
  ResetStates();
  return hr;
}

// Puts render and stage states back to their defaults and clears every transform, so GetTransform
// returns identity again.
void Device::ResetStates() {
  DefaultRenderStates(rs_, depth_ != nullptr,
                      (creation_.BehaviorFlags & D3DCREATE_SOFTWARE_VERTEXPROCESSING) != 0);
  DefaultStageStates(tss_);
  transforms_.clear();
  // Forces CurrentState and CurrentTransforms to search or snapshot again, and rs_dirty_ makes the
  // next draw apply every render state.
  live_state_ = -1;
  live_transforms_ = -1;
  fvf_ = 0;
  in_scene_ = false;
  rs_dirty_ = true;
}

// Releases the references held for texture stages, the stream and the index buffer.
void Device::UnbindAll() {
  for (auto*& t : textures_) {
    if (t) t->Release();
    t = nullptr;
  }
  if (stream_) stream_->Release();
  if (indices_) indices_->Release();
  stream_ = nullptr;
  indices_ = nullptr;
  stride_ = base_vertex_ = 0;
}

Target* Device::CurrentTarget() {
  return target_ ? target_->target() : nullptr;
}

// Whether a clear or draw into t is skipped and t marked stale. With frame pixels on, nothing is
// skipped.
bool Device::DropsPixels(Target* t, bool wholeClear) {
  if (FramePixels()) return false;
  // With frame pixels off, the back buffer's contents are never drawn.
  if (back_buffer_ && t == back_buffer_->target()) return true;
  // A whole clear starts the pixels afresh, even of a target left out of date (one that a
  // capture made each frame used before, handed on by the render-target pool): only a
  // target cleared whole in the frame before too is taken for such a capture.
  if (wholeClear) return frame_ > 0 && t->cleared_in == frame_;
  return t->stale;
}

bool Device::SamplesStale() {
  const DWORD stages = std::min<DWORD>(static_cast<DWORD>(texture_units_), D3DTSS_STAGE_COUNT);
  for (DWORD stage = 0; stage < stages; ++stage) {
    if (tss_[stage][D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
    auto* texture = dynamic_cast<Texture*>(textures_[stage]);
    Target* t = texture ? texture->target() : nullptr;
    if (t && t->stale) return true;
  }
  return false;
}

void Device::RebindTarget() {
  Target* t = CurrentTarget();
  glBindFramebuffer(GL_FRAMEBUFFER, t ? t->framebuffer : 0);
  InvalidateShadow();
}

// The first drawing after a swap asks the X server for the window's size (Mesa's software
// path); over a dead connection the answer is garbage, and a clear of that size ran for
// seconds. So after a loss nothing is drawn: the socket is looked at once a frame, the flag
// (set by whichever thread met the loss) at every call.
bool Device::DisplayGone() {
  // swapped_ keeps the socket check to once after each swap; the loss flag itself is read on every
  // call.
  if (DisplayConnectionLossKnown()) return true;
  if (!swapped_) return false;
  swapped_ = false;
  return DisplayConnectionLost();
}

// The shadow is invalidated first, because it no longer vouches for the context's state after the
// context was elsewhere.
bool Device::AttachContext() {
  InvalidateShadow();
  // Over a lost display a context switch waits for the server for ever.
  if (DisplayConnectionLost()) return false;
  return window_ && SDL_GL_MakeCurrent(window_, context_) == 0;
}

// Pending draws go out while the context is still current, because FlushDraws draws nothing once
// it is not.
bool Device::DetachContext() {
  if (!IsCurrent()) return true;
  FlushDraws();
  // Over a lost display the context is left alone and the call still succeeds.
  if (DisplayConnectionLost()) return true;
  if (SDL_GL_MakeCurrent(window_, nullptr) != 0) return false;
  // SDL frees its per-thread records (current context, error text) only for threads it
  // started itself; the thread handing the context on may be about to end.
  SDL_TLSCleanup();
  return true;
}

// Returns null for null, for objects that are not surfaces, and for surfaces of another device.
Surface* Device::AsSurface(IDirect3DSurface8* s) const {
  auto* surface = dynamic_cast<Surface*>(s);
  return surface && surface->device() == this ? surface : nullptr;
}

HRESULT Device::GetDirect3D(IDirect3D8** out) {
  if (!out) return D3DERR_INVALIDCALL;
  parent_->AddRef();
  *out = parent_;
  return D3D_OK;
}

HRESULT Device::GetDeviceCaps(D3DCAPS8* caps) {
  if (!caps) return D3DERR_INVALIDCALL;
  *caps = Direct3D::Caps();
  caps->AdapterOrdinal = creation_.AdapterOrdinal;
  // The context's limits cap the fixed capabilities: textures at most 4096, and at most 4 units.
  caps->MaxTextureWidth = caps->MaxTextureHeight =
      static_cast<DWORD>(std::min<GLint>(max_texture_size_, 4096));
  caps->MaxSimultaneousTextures = static_cast<DWORD>(std::min<GLint>(texture_units_, 4));
  return D3D_OK;
}

HRESULT Device::GetDisplayMode(D3DDISPLAYMODE* mode) {
  return parent_->GetAdapterDisplayMode(0, mode);
}

HRESULT Device::GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* p) {
  if (!p) return D3DERR_INVALIDCALL;
  *p = creation_;
  return D3D_OK;
}

// Pending draws go out and every binding is released before the swap chain is remade.
HRESULT Device::Reset(D3DPRESENT_PARAMETERS* pp) {
  if (!pp) return D3DERR_INVALIDCALL;
  FlushDraws();
  UnbindAll();
  // Default-pool contents do not survive a reset; managed and system copies do.
  for (Tracked* t : std::vector<Tracked*>(objects_.begin(), objects_.end())) {
    // The back buffer and automatic depth surface are not lost here, because MakeSwapChain remakes
    // or replaces them.
    if (t->pool() == D3DPOOL_DEFAULT && t != back_buffer_ && t != auto_depth_) t->Lose();
  }
  HRESULT hr = MakeSwapChain(*pp);
  // Hands back the parameters as filled in, such as a drawable-sized width or X8R8G8B8 for an
  // unknown format.
  if (SUCCEEDED(hr)) *pp = pp_;
  return hr;
}

// The rectangles, window override and dirty region are ignored; the whole back buffer is
// presented.
HRESULT Device::Present(const RECT*, const RECT*, HWND, const RGNDATA*) {
  Target* bb = back_buffer_ ? back_buffer_->target() : nullptr;
  if (!bb) return D3DERR_INVALIDCALL;
  // Over a lost display, pending draws are thrown away and success is reported.
  if (DisplayGone()) {
    DropBatches();
    return D3D_OK;
  }
  FlushDraws();
  // Counts frames. Clear and DropsPixels compare target cleared_in values with it.
  ++frame_;
  front_stale_ = !FramePixels();
  if (front_stale_) {
    // The front buffer keeps the frame it had; the back buffer holds no frame worth keeping.
    front_in_back_ = false;
    return D3D_OK;
  }
  // The presented frame stays in the back buffer until something changes it; only then is
  // it copied to the front buffer, and only once a front-buffer read asked for it.
  front_in_back_ = true;
  // The window changed size (a window mode changed) or drawing into it was turned off: the
  // frame moves to a target of its own while it is surely in the back buffer, and goes out
  // from there.
  if (bb->window && !FitsWindow()) MoveBackBuffer(false);
  // The back buffer is the window's framebuffer.
  if (bb->window) {
    // The frame is in the window already. The back buffer's pixels after a swap are the
    // driver's affair (Mesa keeps them), so a frame wanted in the front buffer is kept
    // before it.
    if (WindowPresentation()) {
      // A frame wanted in the front buffer is kept before the swap, which leaves the back buffer's
      // contents to the driver.
      if (front_wanted_) KeepFront();
      if (!DisplayConnectionLost()) SDL_GL_SwapWindow(window_);
      swapped_ = true;
    }
    return D3D_OK;
  }
  // With presentation off, an off-screen frame is not shown. The back buffer moves into the window
  // once it fits, so later frames are drawn there.
  if (!WindowPresentation()) {
    if (FitsWindow()) MoveBackBuffer(true);
    return D3D_OK;
  }

  // An off-screen back buffer is blitted into the window, scaled and letterboxed.
  GLint w = static_cast<GLint>(bb->width);
  GLint h = static_cast<GLint>(bb->height);
  int dw = 0;
  int dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  // The first drawing into the window after a swap: the socket is looked at right before it,
  // not at the frame's start (a frame drawn into a target of its own lasts long enough for
  // the display to go in between).
  if (DisplayConnectionLost()) return D3D_OK;
  // The blit and the bars need the whole window unscissored and every channel written.
  SetCap(GLShadow::kScissorTest, GL_SCISSOR_TEST, false);
  SetColourMask(true, true, true, true);
  // The window's framebuffer is the destination and the back buffer's framebuffer is the source.
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, bb->framebuffer);
  // The largest centred rectangle with the back buffer's aspect, in rows counted from the top.
  RECT r = PresentRect(dw, dh, w, h);
  // An unscaled blit copies pixels exactly with nearest filtering; a scaled one filters linearly.
  bool exact = r.right - r.left == w && r.bottom - r.top == h;
  // Bars only where the picture leaves room for them, and only the bars: the blit covers the
  // rest (a full-screen frame's clear of the whole window cost as much as a blit).
  if (r.left > 0 || r.top > 0 || r.right < dw || r.bottom < dh) {
    // Bars are cleared black, each under its own scissor, so the clear touches only the bars.
    SetClearColour(0, 0, 0, 1);
    SetCap(GLShadow::kScissorTest, GL_SCISSOR_TEST, true);
    auto bar = [&](GLint x, GLint y, GLint bw, GLint bh) {  // OpenGL's window coordinates
      if (bw <= 0 || bh <= 0) return;
      if (shadow_.scissor.Change({x, y, bw, bh})) glScissor(x, y, bw, bh);
      glClear(GL_COLOR_BUFFER_BIT);
    };
    // Top bar first, then the bottom bar, then the left and right bars beside the picture. GL's y
    // runs up, so the top bar starts at dh - r.top. For example, a 1000x600 window with an 800x600
    // picture gives r = {100, 0, 900, 600}: the top and bottom bars are empty and skipped, and the
    // left and right bars are 100 pixels wide.
    bar(0, dh - r.top, dw, r.top);
    bar(0, 0, dw, dh - r.bottom);
    bar(0, dh - r.bottom, r.left, r.bottom - r.top);
    bar(r.right, dh - r.bottom, dw - r.right, r.bottom - r.top);
    SetCap(GLShadow::kScissorTest, GL_SCISSOR_TEST, false);
  }
  // Row 0 is the top of the picture and goes to the top of the window.
  glBlitFramebuffer(0, 0, w, h, r.left, dh - r.top, r.right, dh - r.bottom, GL_COLOR_BUFFER_BIT,
                    exact ? GL_NEAREST : GL_LINEAR);
  if (!DisplayConnectionLost()) SDL_GL_SwapWindow(window_);
  swapped_ = true;
  // Only the framebuffer binding changed behind the shadow.
  Target* t = CurrentTarget();
  // Puts back the current target's framebuffer after the blit bound the window's.
  glBindFramebuffer(GL_FRAMEBUFFER, t ? t->framebuffer : 0);
  // The colour mask was forced on for the blit. ApplyRenderStates sets it from
  // D3DRS_COLORWRITEENABLE and runs only when rs_dirty_ is set.
  rs_dirty_ = true;
  // The window took the back buffer's size (a window mode changed): draw into it from now on.
  if (FitsWindow()) MoveBackBuffer(true);
  return D3D_OK;
}

// The window's framebuffer can hold the back buffer only with window drawing on, glClipControl to
// turn the clip origin, an 8-bit RGB window and no depth buffer of the device's own.
bool Device::FitsWindow() const {
  if (!WindowDrawing() || !clip_control_ || !window_rgb8_ || depth_with_back_) return false;
  Format f;
  // The format must have a GL form at all.
  if (!LookupFormat(pp_.BackBufferFormat, &f)) return false;
  // Alpha only where the back buffer keeps it: blending by the destination's alpha reads 1
  // from a buffer without.
  bool alpha = f.target_internal == GL_RGBA8;
  // With alpha the window needs 8 alpha bits; without alpha it needs none, and the format must be
  // plain RGB8.
  if (!(alpha ? window_alpha_bits_ == 8
              : window_alpha_bits_ == 0 && f.target_internal == GL_RGB8)) {
    return false;
  }
  // The drawable must match the back buffer's size exactly; any other size goes through Present's
  // scaled blit.
  int dw = 0;
  int dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  return static_cast<UINT>(dw) == pp_.BackBufferWidth &&
         static_cast<UINT>(dh) == pp_.BackBufferHeight;
}

// Moves the back buffer's storage between the window's framebuffer and a target of its own,
// copying its pixels. Nothing happens without a back buffer, when it is already where asked, or
// without the context.
void Device::MoveBackBuffer(bool window) {
  Target* bb = back_buffer_ ? back_buffer_->target() : nullptr;
  // IsCurrent is needed because CopyPixels and Create make GL calls.
  if (!bb || bb->window == window || !IsCurrent()) return;
  FlushDraws();
  Target next;
  if (window) {
    next.MakeWindow(bb->width, bb->height, bb->format);
  } else if (!next.Create(bb->width, bb->height, bb->format)) {
    RebindTarget();
    return;
  }
  // The pixels are copied before the old storage goes, and the stale marks travel with them.
  CopyPixels(*bb, next);
  next.stale = bb->stale;
  next.cleared_in = bb->cleared_in;
  // The back buffer's Target record is overwritten in place, so the Surface keeps the same object
  // and only its storage changes.
  bb->Destroy();
  *bb = next;
  // An off-screen back buffer that is the current target takes the bound depth buffer again; the
  // window's framebuffer takes none.
  if (target_ == back_buffer_ && depth_ && !window) {
    glBindFramebuffer(GL_FRAMEBUFFER, bb->framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                              depth_->renderbuffer());
    bb->depth = depth_->renderbuffer();
  }
  RebindTarget();
}

// Copies the top-left overlap of two targets.
void Device::CopyPixels(const Target& from, const Target& to) {
  GLint w = static_cast<GLint>(std::min(from.width, to.width));
  GLint h = static_cast<GLint>(std::min(from.height, to.height));
  SetCap(GLShadow::kScissorTest, GL_SCISSOR_TEST, false);
  SetColourMask(true, true, true, true);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to.framebuffer);
  // Rows [0, h) from the top of both; where one of them runs from the bottom, mirrored.
  GLint sy0 = from.LowerEdge(0, h);
  // LowerEdge gives the bottom-up row where the top h rows begin in each target.
  GLint dy0 = to.LowerEdge(0, h);
  GLint dy1 = dy0 + h;
  // When exactly one target is the window, the destination's rows are swapped so the blit mirrors
  // the picture vertically.
  if (from.window != to.window) std::swap(dy0, dy1);
  glBlitFramebuffer(0, sy0, w, sy0 + h, 0, dy0, w, dy1, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  Target* t = CurrentTarget();
  glBindFramebuffer(GL_FRAMEBUFFER, t ? t->framebuffer : 0);
  // The colour mask changed outside ApplyRenderStates, so the next draw applies render states
  // again.
  rs_dirty_ = true;
}

// Saves the last presented frame into front_ before anything changes the back buffer.
// front_in_back_ makes this happen once per frame.
void Device::KeepFront() {
  if (!front_in_back_) return;
  front_in_back_ = false;
  front_kept_ = false;
  Target* bb = back_buffer_ ? back_buffer_->target() : nullptr;
  // Nothing is copied until a front-buffer read has asked for frames, and nothing without the
  // context.
  if (!front_wanted_ || !bb || !IsCurrent()) return;
  // front_ is made again whenever the back buffer's size or format differs from it.
  if (!front_.framebuffer || front_.width != bb->width || front_.height != bb->height ||
      front_.format != bb->format) {
    front_.Destroy();
    bool made = front_.Create(bb->width, bb->height, bb->format);
    // Making it bound its texture and cleared it behind the shadow's back.
    InvalidateShadow();
    if (!made) return;
  }
  // front_kept_ is set only after the copy succeeded; GetFrontBuffer reads the back buffer
  // otherwise.
  CopyPixels(*bb, front_);
  front_kept_ = true;
}

// Before a write into the back buffer, the presented frame it may hold is saved.
void Device::WillWrite(Surface* s) {
  if (s == back_buffer_) KeepFront();
}

HRESULT Device::GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE, IDirect3DSurface8** out) {
  if (!out || index != 0 || !back_buffer_) return D3DERR_INVALIDCALL;
  back_buffer_->AddRef();
  *out = back_buffer_;
  return D3D_OK;
}

// Clears *out first, so a failure leaves it null.
HRESULT Device::CreateTexture(UINT w, UINT h, UINT levels, DWORD usage, D3DFORMAT format,
                              D3DPOOL pool, IDirect3DTexture8** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  Format f;
  if (w == 0 || h == 0 || !LookupFormat(format, &f)) return D3DERR_INVALIDCALL;
  if (w > static_cast<UINT>(max_texture_size_) || h > static_cast<UINT>(max_texture_size_)) {
    return D3DERR_INVALIDCALL;
  }
  // A compressed texture needs S3TC in GL unless it lives in system memory, where it is only
  // bytes.
  if (f.compressed && !has_s3tc_ && pool != D3DPOOL_SYSTEMMEM) return D3DERR_NOTAVAILABLE;
  // Render-target textures must be in the default pool with a renderable format, and they get
  // exactly one level.
  if (usage & D3DUSAGE_RENDERTARGET) {
    if (pool != D3DPOOL_DEFAULT || !f.target_internal) return D3DERR_INVALIDCALL;
    levels = 1;
  }
  UINT full = FullMipCount(w, h);
  // Zero levels, or more than the full chain, give the full chain.
  if (levels == 0 || levels > full) levels = full;
  auto* t = new Texture(this, w, h, levels, usage, format, pool);
  // A texture whose storage failed is released, and the failure reported as out of video memory.
  if (!t->ok()) {
    t->Release();
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  *out = t;
  return D3D_OK;
}

// The vertex buffer keeps its FVF; Draw uses the device's FVF set by SetVertexShader instead.
HRESULT Device::CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                                   IDirect3DVertexBuffer8** out) {
  if (!out || length == 0) return D3DERR_INVALIDCALL;
  *out = new VertexBuffer(this, length, usage, fvf, D3DFMT_VERTEXDATA, pool);
  return D3D_OK;
}

HRESULT Device::CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                                  IDirect3DIndexBuffer8** out) {
  // Only 16- and 32-bit indices exist, and DrawIndexedPrimitive reads them by the buffer's format.
  if (!out || length == 0 || (format != D3DFMT_INDEX16 && format != D3DFMT_INDEX32)) {
    return D3DERR_INVALIDCALL;
  }
  *out = new IndexBuffer(this, length, usage, 0, format, pool);
  return D3D_OK;
}

// The multisample type and lockable flag are ignored.
HRESULT Device::CreateRenderTarget(UINT w, UINT h, D3DFORMAT format, D3DMULTISAMPLE_TYPE, BOOL,
                                   IDirect3DSurface8** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  if (w == 0 || h == 0 || w > static_cast<UINT>(max_texture_size_) ||
      h > static_cast<UINT>(max_texture_size_)) {
    return D3DERR_INVALIDCALL;
  }
  auto* s =
      new Surface(this, Surface::kTarget, format, w, h, D3DPOOL_DEFAULT, D3DUSAGE_RENDERTARGET);
  if (!s->ok()) {
    s->Release();
    return D3DERR_NOTAVAILABLE;
  }
  *out = s;
  return D3D_OK;
}

HRESULT Device::CreateDepthStencilSurface(UINT w, UINT h, D3DFORMAT format, D3DMULTISAMPLE_TYPE,
                                          IDirect3DSurface8** out) {
  if (!out || w == 0 || h == 0) return D3DERR_INVALIDCALL;
  auto* s =
      new Surface(this, Surface::kDepth, format, w, h, D3DPOOL_DEFAULT, D3DUSAGE_DEPTHSTENCIL);
  if (!s->ok()) {
    s->Release();
    *out = nullptr;
    return D3DERR_OUTOFVIDEOMEMORY;
  }
  *out = s;
  return D3D_OK;
}

// Image surfaces live in system memory. Their format needs a per-pixel size, or must be block
// compressed.
HRESULT Device::CreateImageSurface(UINT w, UINT h, D3DFORMAT format, IDirect3DSurface8** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = nullptr;
  if (w == 0 || h == 0 || (BytesPerPixel(format) == 0 && !IsBlockCompressed(format))) {
    return D3DERR_INVALIDCALL;
  }
  *out = new Surface(this, Surface::kImage, format, w, h, D3DPOOL_SYSTEMMEM, 0);
  return D3D_OK;
}

// Pending draws go out first, so the surfaces' pixels are current. Both surfaces must be this
// device's, differ from each other, share a format, be neither depth nor locked.
HRESULT Device::CopyRects(IDirect3DSurface8* src, const RECT* rects, UINT count,
                          IDirect3DSurface8* dst, const POINT* points) {
  FlushDraws();
  Surface* s = AsSurface(src);
  Surface* d = AsSurface(dst);
  if (!s || !d || s == d || s->format() != d->format() || s->kind() == Surface::kDepth ||
      d->kind() == Surface::kDepth || s->locked() || d->locked()) {
    return D3DERR_INVALIDCALL;
  }
  D3DFORMAT f = s->format();
  // Block-compressed surfaces are copied only whole: the source's bytes go into the destination's
  // memory, and a write lock cycle uploads them.
  if (IsBlockCompressed(f)) {
    Memory* sm = s->memory();
    Memory* dm = d->memory();
    if (rects || !sm || !dm || sm->width != dm->width || sm->height != dm->height) {
      return D3DERR_INVALIDCALL;
    }
    dm->bytes = sm->bytes;
    D3DLOCKED_RECT lr;  // a write lock cycle uploads a texture level
    if (SUCCEEDED(d->LockRect(&lr, nullptr, 0))) d->UnlockRect();
    return D3D_OK;
  }
  // Without rectangles the whole source goes to the destination's corner.
  UINT n = rects ? count : 1;
  RECT whole{0, 0, static_cast<LONG>(s->width()), static_cast<LONG>(s->height())};
  std::vector<uint8_t> buffer;
  // The first pass checks every rectangle and the second copies, so a bad rectangle anywhere
  // leaves the destination untouched.
  for (int pass = 0; pass < 2; ++pass) {
    for (UINT i = 0; i < n; ++i) {
      RECT r = rects ? rects[i] : whole;
      // Without points, each rectangle lands at the same position it came from.
      POINT p = rects ? (points ? points[i] : POINT{r.left, r.top}) : POINT{0, 0};
      // The destination rectangle has the source rectangle's size.
      RECT to{p.x, p.y, p.x + (r.right - r.left), p.y + (r.bottom - r.top)};
      bool inside = r.left >= 0 && r.top >= 0 && r.right > r.left && r.bottom > r.top &&
                    static_cast<UINT>(r.right) <= s->width() &&
                    static_cast<UINT>(r.bottom) <= s->height() && to.left >= 0 && to.top >= 0 &&
                    static_cast<UINT>(to.right) <= d->width() &&
                    static_cast<UINT>(to.bottom) <= d->height();
      if (!inside) return D3DERR_INVALIDCALL;
      if (pass == 0) continue;  // everything checked before anything is copied
      UINT pitch = RowPitch(f, static_cast<UINT>(r.right - r.left));
      // The buffer holds the rectangle's rows at the pitch of its width, for example 64x8 of a
      // 4-byte format gives 256 x 8 = 2048 bytes.
      buffer.resize(static_cast<size_t>(pitch) * static_cast<UINT>(r.bottom - r.top));
      if (!s->ReadRect(r, buffer.data(), pitch) || !d->WriteRect(to, buffer.data(), pitch)) {
        return D3DERR_INVALIDCALL;
      }
    }
  }
  return D3D_OK;
}

// Copies a system-memory texture into a default-pool texture of the same format. Only the levels
// both have are copied, and each must match in size first.
HRESULT Device::UpdateTexture(IDirect3DBaseTexture8* src, IDirect3DBaseTexture8* dst) {
  FlushDraws();
  auto* s = dynamic_cast<Texture*>(src);
  auto* d = dynamic_cast<Texture*>(dst);
  // Both textures must be this device's.
  if (!s || !d || s->device() != this || d->device() != this || s->pool() != D3DPOOL_SYSTEMMEM ||
      d->pool() != D3DPOOL_DEFAULT || s->format() != d->format()) {
    return D3DERR_INVALIDCALL;
  }
  UINT levels = std::min(s->GetLevelCount(), d->GetLevelCount());
  for (UINT i = 0; i < levels; ++i) {
    if (s->level(i)->width() != d->level(i)->width() ||
        s->level(i)->height() != d->level(i)->height()) {
      return D3DERR_INVALIDCALL;
    }
  }
  for (UINT i = 0; i < levels; ++i) {
    Memory* sm = s->memory(i);
    // A destination with a memory copy takes the bytes and uploads them; otherwise uncompressed
    // levels are written through the level surface.
    if (Memory* dm = d->memory(i)) {
      dm->bytes = sm->bytes;
      d->Upload(i);
    } else if (BytesPerPixel(s->format()) > 0) {
      RECT whole{0, 0, static_cast<LONG>(sm->width), static_cast<LONG>(sm->height)};
      d->level(i)->WriteRect(whole, sm->bytes.data(), sm->pitch);
    }
  }
  return D3D_OK;
}

// Copies the front buffer into a back-buffer-sized A8R8G8B8 surface. The first call also starts
// the keeping of presented frames.
HRESULT Device::GetFrontBuffer(IDirect3DSurface8* dst) {
  if (DisplayGone()) return D3DERR_DEVICELOST;
  FlushDraws();
  Surface* d = AsSurface(dst);
  Target* bb = back_buffer_ ? back_buffer_->target() : nullptr;
  // The destination must be A8R8G8B8 at exactly the back buffer's size, and not locked.
  if (!d || !bb || d->format() != D3DFMT_A8R8G8B8 || d->width() != bb->width ||
      d->height() != bb->height || d->locked()) {
    return D3DERR_INVALIDCALL;
  }
  // From now on every presented frame is kept when the back buffer changes.
  front_wanted_ = true;
  // The frame presented last, wherever it is; none presented yet, or lost before anything
  // asked for it: the back buffer as it is, as the window would show it.
  if (front_stale_) CountStalePixelUse();
  // The back buffer when the presented frame is still there or none was kept; otherwise the kept
  // copy.
  const Target& from = front_in_back_ || !front_kept_ ? *bb : front_;
  // Read through a copy of the record whose format is A8R8G8B8, which is the format of the pixel
  // buffer and of the destination.
  Target as32 = from;
  as32.format = D3DFMT_A8R8G8B8;
  RECT whole{0, 0, static_cast<LONG>(from.width), static_cast<LONG>(from.height)};
  // Four bytes per pixel, so for example a 640-wide frame has a 2560-byte pitch.
  UINT pitch = RowPitch(D3DFMT_A8R8G8B8, from.width);
  std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * from.height);
  as32.Read(whole, pixels.data(), pitch);
  // A8R8G8B8 stores B, G, R, A in memory, so every fourth byte from index 3 is alpha, and it is
  // set opaque.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0xFF;
  // The current target's framebuffer is bound again after the read.
  RebindTarget();
  return d->WriteRect(whole, pixels.data(), pitch) ? D3D_OK : D3DERR_INVALIDCALL;
}

// Sets the colour target and the depth surface. A null target keeps the current colour target, and
// a null depth detaches depth.
HRESULT Device::SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) {
  Surface* t = target ? AsSurface(target) : target_;
  if (!t || !t->target()) return D3DERR_INVALIDCALL;
  Surface* z = depth ? AsSurface(depth) : nullptr;
  // A depth surface must be a depth kind and at least as large as the target.
  if (depth && (!z || z->kind() != Surface::kDepth || z->width() < t->width() ||
                z->height() < t->height())) {
    return D3DERR_INVALIDCALL;
  }
  FlushDraws();
  // The window's framebuffer takes no depth buffer of ours, so a back buffer given one moves off
  // the window.
  if (t == back_buffer_ && z) {
    // The window's framebuffer takes no depth buffer of ours.
    depth_with_back_ = true;
    MoveBackBuffer(false);
  }
  // References are added before the old ones are released, so setting the same surface again never
  // drops its count to zero.
  t->AddRef();
  if (z) z->AddRef();
  if (target_) target_->Release();
  if (depth_) depth_->Release();
  target_ = t;
  depth_ = z;
  Target* gt = t->target();
  glBindFramebuffer(GL_FRAMEBUFFER, gt->framebuffer);
  GLuint rb = z ? z->renderbuffer() : 0;
  // The framebuffer's depth attachment changes only when it differs from the one recorded on the
  // target.
  if (gt->depth != rb) {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, rb);
    gt->depth = rb;
  }
  // The viewport is set back to the whole new target.
  viewport_ = D3DVIEWPORT8{0, 0, t->width(), t->height(), 0.0f, 1.0f};
  RebindTarget();
  return D3D_OK;
}

HRESULT Device::GetRenderTarget(IDirect3DSurface8** out) {
  if (!out || !target_) return D3DERR_INVALIDCALL;
  target_->AddRef();
  *out = target_;
  return D3D_OK;
}

HRESULT Device::GetDepthStencilSurface(IDirect3DSurface8** out) {
  if (!out) return D3DERR_INVALIDCALL;
  *out = depth_;
  if (!depth_) return D3DERR_NOTFOUND;
  depth_->AddRef();
  return D3D_OK;
}

// Only the nesting is tracked; drawing outside a scene is not refused.
HRESULT Device::BeginScene() {
  if (in_scene_) return D3DERR_INVALIDCALL;
  in_scene_ = true;
  return D3D_OK;
}

HRESULT Device::EndScene() {
  if (!in_scene_) return D3DERR_INVALIDCALL;
  in_scene_ = false;
  return D3D_OK;
}

// Clears colour, depth and stencil within the viewport, or within its overlap with each rectangle.
HRESULT Device::Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                      DWORD stencil) {
  // Depth or stencil needs a depth surface. A count needs rectangles.
  if ((flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL)) && !depth_) return D3DERR_INVALIDCALL;
  if (count && !rects) return D3DERR_INVALIDCALL;
  GLbitfield bits = 0;
  if (flags & D3DCLEAR_TARGET) bits |= GL_COLOR_BUFFER_BIT;
  if (flags & D3DCLEAR_ZBUFFER) bits |= GL_DEPTH_BUFFER_BIT;
  if (flags & D3DCLEAR_STENCIL) bits |= GL_STENCIL_BUFFER_BIT;
  if (!bits || DisplayGone()) return D3D_OK;
  Target* target = CurrentTarget();
  // Only a colour clear without rectangles counts as a whole clear, which decides staleness.
  bool whole = count == 0 && (bits & GL_COLOR_BUFFER_BIT);
  // A dropped clear still records itself, so the next frame's whole clear of the same target is
  // judged a repeat.
  if (target && DropsPixels(target, whole)) {
    target->stale = true;
    // frame_ + 1 is the number this frame has after the next Present, the value DropsPixels
    // compares against then.
    if (whole) target->cleared_in = frame_ + 1;
    return D3D_OK;
  }
  // A whole clear drawn for real makes the target's pixels current again.
  if (target && whole) {
    target->stale = false;
    target->cleared_in = frame_ + 1;
  }
  FlushDraws();
  // Clearing the back buffer would overwrite the presented frame, so it is kept first.
  if (target_ == back_buffer_) KeepFront();
  // GL's clear honours the write masks, so they are opened before clearing.
  SetColourMask(true, true, true, true);
  if (bits & GL_DEPTH_BUFFER_BIT) {
    SetDepthMask(true);
    if (shadow_.clear_depth.Change(z)) glClearDepth(z);
  }
  if (bits & GL_STENCIL_BUFFER_BIT) {
    SetStencilMask(0xFFFFFFFF);
    if (shadow_.clear_stencil.Change(static_cast<GLint>(stencil))) {
      glClearStencil(static_cast<GLint>(stencil));
    }
  }
  // The ARGB colour becomes GL's RGBA floats: 0xFF336699 gives 0.2, 0.4, 0.6 and 1.
  SetClearColour(((color >> 16) & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f,
                 (color & 0xFF) / 255.0f, ((color >> 24) & 0xFF) / 255.0f);
  SetCap(GLShadow::kScissorTest, GL_SCISSOR_TEST, true);
  LONG vx0 = static_cast<LONG>(viewport_.X);
  LONG vy0 = static_cast<LONG>(viewport_.Y);
  LONG vx1 = vx0 + static_cast<LONG>(viewport_.Width);
  LONG vy1 = vy0 + static_cast<LONG>(viewport_.Height);
  // Without rectangles, the viewport itself is cleared once.
  UINT n = count ? count : 1;
  for (UINT i = 0; i < n; ++i) {
    LONG x0 = vx0, y0 = vy0, x1 = vx1, y1 = vy1;
    if (count) {
      x0 = std::max(x0, rects[i].x1);
      y0 = std::max(y0, rects[i].y1);
      x1 = std::min(x1, rects[i].x2);
      y1 = std::min(y1, rects[i].y2);
    }
    // Rectangles that miss the viewport clear nothing.
    if (x1 <= x0 || y1 <= y0) continue;
    SetScissor(x0, y0, x1 - x0, y1 - y0);
    glClear(bits);
  }
  rs_dirty_ = true;
  return D3D_OK;
}

// Setting an equal matrix changes nothing and keeps the cached transform snapshot.
HRESULT Device::SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* m) {
  if (!m) return D3DERR_INVALIDCALL;
  auto it = transforms_.find(state);
  if (it != transforms_.end() && std::memcmp(&it->second, m, sizeof(D3DMATRIX)) == 0) {
    return D3D_OK;
  }
  // Pending draws keep the transforms they were drawn with.
  live_transforms_ = -1;
  transforms_[state] = *m;
  return D3D_OK;
}

// A transform never set reads as the identity.
HRESULT Device::GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* m) {
  if (!m) return D3DERR_INVALIDCALL;
  auto it = transforms_.find(state);
  *m = it == transforms_.end() ? IdentityMatrix() : it->second;
  return D3D_OK;
}

// The viewport must fit the current target, and the sums are taken in 64 bits, so X plus Width
// cannot wrap.
HRESULT Device::SetViewport(const D3DVIEWPORT8* v) {
  if (!v || !target_) return D3DERR_INVALIDCALL;
  if (uint64_t(v->X) + v->Width > target_->width() ||
      uint64_t(v->Y) + v->Height > target_->height()) {
    return D3DERR_INVALIDCALL;
  }
  // Only a real change drops the cached state snapshot, because the viewport is part of it.
  if (std::memcmp(&viewport_, v, sizeof(D3DVIEWPORT8)) != 0) live_state_ = -1;
  viewport_ = *v;
  return D3D_OK;
}

HRESULT Device::GetViewport(D3DVIEWPORT8* v) {
  if (!v) return D3DERR_INVALIDCALL;
  *v = viewport_;
  return D3D_OK;
}

HRESULT Device::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
  if (state >= D3DRS_STATE_COUNT) return D3DERR_INVALIDCALL;
  // An unchanged value keeps the cached snapshot and leaves render states clean.
  if (rs_[state] == value) return D3D_OK;
  // Pending draws keep the states they were drawn with.
  live_state_ = -1;
  rs_[state] = value;
  rs_dirty_ = true;
  return D3D_OK;
}

HRESULT Device::GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) {
  if (!value || state >= D3DRS_STATE_COUNT) return D3DERR_INVALIDCALL;
  *value = rs_[state];
  return D3D_OK;
}

HRESULT Device::GetTexture(DWORD stage, IDirect3DBaseTexture8** out) {
  if (!out || stage >= D3DTSS_STAGE_COUNT) return D3DERR_INVALIDCALL;
  *out = textures_[stage];
  if (*out) (*out)->AddRef();
  return D3D_OK;
}

// Only this device's textures outside system memory can be bound, and null unbinds. The new
// reference is added before the old one is released.
HRESULT Device::SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) {
  if (stage >= D3DTSS_STAGE_COUNT) return D3DERR_INVALIDCALL;
  if (texture) {
    auto* t = dynamic_cast<Texture*>(texture);
    if (!t || t->device() != this || t->pool() == D3DPOOL_SYSTEMMEM) return D3DERR_INVALIDCALL;
  }
  if (textures_[stage] == texture) return D3D_OK;
  // Pending batches hold their own references.
  if (texture) texture->AddRef();
  if (textures_[stage]) textures_[stage]->Release();
  textures_[stage] = texture;
  return D3D_OK;
}

HRESULT Device::GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* v) {
  if (!v || stage >= D3DTSS_STAGE_COUNT || type >= D3DTSS_STATE_COUNT) {
    return D3DERR_INVALIDCALL;
  }
  *v = tss_[stage][type];
  return D3D_OK;
}

// An unchanged value keeps the cached state snapshot.
HRESULT Device::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD v) {
  if (stage >= D3DTSS_STAGE_COUNT || type >= D3DTSS_STATE_COUNT) return D3DERR_INVALIDCALL;
  if (tss_[stage][type] == v) return D3D_OK;
  live_state_ = -1;
  tss_[stage][type] = v;
  return D3D_OK;
}

// Only FVF codes are taken: the handle is stored as the vertex format Draw decodes.
HRESULT Device::SetVertexShader(DWORD handle) {
  fvf_ = handle;
  return D3D_OK;
}

HRESULT Device::GetVertexShader(DWORD* handle) {
  if (!handle) return D3DERR_INVALIDCALL;
  *handle = fvf_;
  return D3D_OK;
}

// Only stream 0 exists. The stride is kept as given, and Draw checks it against the FVF.
HRESULT Device::SetStreamSource(UINT n, IDirect3DVertexBuffer8* vb, UINT stride) {
  if (n != 0) return D3DERR_INVALIDCALL;
  if (vb) {
    auto* b = dynamic_cast<VertexBuffer*>(vb);
    if (!b || b->device() != this) return D3DERR_INVALIDCALL;
    vb->AddRef();
  }
  if (stream_) stream_->Release();
  stream_ = vb;
  stride_ = stride;
  return D3D_OK;
}

HRESULT Device::GetStreamSource(UINT n, IDirect3DVertexBuffer8** out, UINT* stride) {
  if (!out || !stride || n != 0) return D3DERR_INVALIDCALL;
  *out = stream_;
  if (stream_) stream_->AddRef();
  *stride = stride_;
  return D3D_OK;
}

// base is added to every index by moving the vertex pointer in DrawIndexedPrimitive, not by
// changing the indices.
HRESULT Device::SetIndices(IDirect3DIndexBuffer8* ib, UINT base) {
  if (ib) {
    auto* b = dynamic_cast<IndexBuffer*>(ib);
    if (!b || b->device() != this) return D3DERR_INVALIDCALL;
    ib->AddRef();
  }
  if (indices_) indices_->Release();
  indices_ = ib;
  base_vertex_ = base;
  return D3D_OK;
}

HRESULT Device::GetIndices(IDirect3DIndexBuffer8** out, UINT* base) {
  if (!out || !base) return D3DERR_INVALIDCALL;
  *out = indices_;
  if (indices_) indices_->AddRef();
  *base = base_vertex_;
  return D3D_OK;
}

// ---------------------------------------------------------------------------------------
// Drawing.

HRESULT Device::DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) {
  // SetStreamSource accepted only VertexBuffer objects, so the static cast holds.
  auto* vb = static_cast<VertexBuffer*>(stream_);
  UINT n = VertexCountOf(type, count);
  if (!vb || n == 0 || stride_ == 0) return D3DERR_INVALIDCALL;
  // In 64 bits, the vertices from start must lie inside the buffer.
  if ((uint64_t(start) + n) * stride_ > vb->bytes().size()) return D3DERR_INVALIDCALL;
  return Draw(type, count, vb->bytes().data() + size_t(start) * stride_, n, stride_, nullptr);
}

// Reads the indices into 32-bit scratch, checks them against the vertices the buffer holds past
// the base vertex, and converts only the vertices the draw may reach.
HRESULT Device::DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                     UINT startIndex, UINT count) {
  auto* vb = static_cast<VertexBuffer*>(stream_);
  auto* ib = static_cast<IndexBuffer*>(indices_);
  UINT n = VertexCountOf(type, count);
  if (!vb || !ib || n == 0 || stride_ == 0) return D3DERR_INVALIDCALL;
  // 16-bit indices unless the buffer is INDEX32.
  UINT size = ib->format() == D3DFMT_INDEX32 ? 4 : 2;
  if ((uint64_t(startIndex) + n) * size > ib->bytes().size()) return D3DERR_INVALIDCALL;
  // Whole vertices in the buffer. A base at or past them leaves none.
  uint64_t available = vb->bytes().size() / stride_;
  if (base_vertex_ >= available) return D3DERR_INVALIDCALL;
  available -= base_vertex_;
  index_scratch_.resize(n);
  uint32_t highest = 0;
  const uint8_t* p = ib->bytes().data() + size_t(startIndex) * size;
  for (UINT i = 0; i < n; ++i) {
    uint32_t v;
    if (size == 4) {
      std::memcpy(&v, p + i * 4, 4);
    } else {
      uint16_t s;
      std::memcpy(&s, p + i * 2, 2);
      v = s;
    }
    index_scratch_[i] = v;
    highest = std::max(highest, v);
  }
  // An index past the buffer would read memory that is not there: refuse the draw.
  if (highest >= available) return D3DERR_INVALIDCALL;
  // Vertices to convert: the highest index plus one, or minIndex + numVertices if larger, capped
  // by what the buffer holds. For example 100 available, highest 40, minIndex 0 and 30 vertices
  // give 41.
  UINT vertices = static_cast<UINT>(std::min<uint64_t>(
      available, std::max<uint64_t>(highest + 1, uint64_t(minIndex) + numVertices)));
  // The scratch vector moves out for the call and back after it, so its capacity is kept for the
  // next indexed draw.
  std::vector<uint32_t> indices;
  indices.swap(index_scratch_);
  HRESULT hr = Draw(type, count, vb->bytes().data() + size_t(base_vertex_) * stride_, vertices,
                    stride_, indices.data());
  indices.swap(index_scratch_);
  return hr;
}

// Draws from caller memory. Afterwards the stream binding is cleared and its reference released,
// so a later DrawPrimitive needs SetStreamSource again.
HRESULT Device::DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data, UINT stride) {
  UINT n = VertexCountOf(type, count);
  if (!data || n == 0 || stride == 0) return D3DERR_INVALIDCALL;
  HRESULT hr = Draw(type, count, static_cast<const uint8_t*>(data), n, stride, nullptr);
  if (stream_) stream_->Release();
  stream_ = nullptr;
  stride_ = 0;
  return hr;
}

// Draws indexed from caller memory, then clears the stream and index bindings and their
// references.
HRESULT Device::DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                                       UINT count, const void* indexData, D3DFORMAT indexFormat,
                                       const void* data, UINT stride) {
  UINT n = VertexCountOf(type, count);
  if (!indexData || !data || n == 0 || stride == 0 ||
      (indexFormat != D3DFMT_INDEX16 && indexFormat != D3DFMT_INDEX32)) {
    return D3DERR_INVALIDCALL;
  }
  // In 64 bits, so minIndex plus numVertices cannot wrap.
  uint64_t vertices = uint64_t(minIndex) + numVertices;
  std::vector<uint32_t> indices(n);
  const auto* p = static_cast<const uint8_t*>(indexData);
  for (UINT i = 0; i < n; ++i) {
    uint32_t v;
    if (indexFormat == D3DFMT_INDEX32) {
      std::memcpy(&v, p + i * 4, 4);
    } else {
      uint16_t s;
      std::memcpy(&s, p + i * 2, 2);
      v = s;
    }
    // The caller's array holds minIndex + numVertices vertices and no more.
    if (v >= vertices) return D3DERR_INVALIDCALL;
    indices[i] = v;
  }
  HRESULT hr = Draw(type, count, static_cast<const uint8_t*>(data), static_cast<UINT>(vertices),
                    stride, indices.data());
  if (stream_) stream_->Release();
  if (indices_) indices_->Release();
  stream_ = nullptr;
  indices_ = nullptr;
  stride_ = base_vertex_ = 0;
  return hr;
}

// ---------------------------------------------------------------------------------------
// OpenGL state through the shadow.

void Device::SetCap(GLShadow::Cap cap, GLenum name, bool on) {
  // GL is called only when the shadow reports a change.
  if (!shadow_.caps[cap].Change(on)) return;
  if (on) {
    glEnable(name);
  } else {
    glDisable(name);
  }
}

void Device::SetColourMask(bool r, bool g, bool b, bool a) {
  if (shadow_.colour_mask.Change({r, g, b, a})) glColorMask(r, g, b, a);
}

void Device::SetDepthMask(bool on) {
  if (shadow_.depth_mask.Change(on)) glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void Device::SetStencilMask(GLuint mask) {
  if (shadow_.stencil_mask.Change(mask)) glStencilMask(mask);
}

// Takes Direct3D's rows from the top. Only the window target, whose rows run up, converts y with
// LowerEdge.
void Device::SetScissor(GLint x, GLint y, GLint w, GLint h) {
  Target* t = CurrentTarget();
  if (t && t->window) y = t->LowerEdge(y, y + h);
  if (shadow_.scissor.Change({x, y, w, h})) glScissor(x, y, w, h);
}

void Device::SetGLViewport(GLint x, GLint y, GLint w, GLint h) {
  Target* t = CurrentTarget();
  if (t && t->window) y = t->LowerEdge(y, y + h);
  if (shadow_.viewport.Change({x, y, w, h})) glViewport(x, y, w, h);
}

// glClipControl is called through a fetched pointer rather than a counted entry point, so it is
// counted by hand.
void Device::SetClipOrigin(bool upperLeft) {
  if (!clip_control_ || !shadow_.clip_upper_left.Change(upperLeft)) return;
  ++gl_call_count;
  clip_control_(upperLeft ? GL_UPPER_LEFT : GL_LOWER_LEFT, GL_NEGATIVE_ONE_TO_ONE);
}

void Device::SetDepthRange(double n, double f) {
  if (shadow_.depth_range.Change({n, f})) glDepthRange(n, f);
}

void Device::SetClearColour(float r, float g, float b, float a) {
  if (shadow_.clear_colour.Change({r, g, b, a})) glClearColor(r, g, b, a);
}

void Device::SetMatrixMode(GLenum mode) {
  if (shadow_.matrix_mode.Change(mode)) glMatrixMode(mode);
}

void Device::SetActiveUnit(GLint unit) {
  if (shadow_.active_unit.Change(unit)) glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
}

void Device::SetClientUnit(GLint unit) {
  if (shadow_.client_unit.Change(unit)) {
    glClientActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
  }
}

// Applies every render state. With alphaOne, meaning every drawn alpha is 1, an alpha test or
// blend that could not change a pixel is switched off.
void Device::ApplyRenderStates(bool alphaOne) {
  bool alphaTest = rs_[D3DRS_ALPHATESTENABLE] != 0;
  if (alphaTest && alphaOne) {
    // With alpha 1 (255), GREATEREQUAL and ALWAYS always pass. GREATER and NOTEQUAL pass unless
    // the reference is 255. EQUAL and LESSEQUAL pass only when it is 255, so the test stays in
    // those cases. LESS, NEVER and unknown functions keep the test.
    DWORD ref = rs_[D3DRS_ALPHAREF] & 0xFF;
    switch (rs_[D3DRS_ALPHAFUNC]) {
      case D3DCMP_GREATEREQUAL:
      case D3DCMP_ALWAYS:
        alphaTest = false;
        break;
      case D3DCMP_GREATER:
      case D3DCMP_NOTEQUAL:
        alphaTest = ref == 0xFF;
        break;
      case D3DCMP_EQUAL:
      case D3DCMP_LESSEQUAL:
        alphaTest = ref != 0xFF;
        break;
      default:
        break;
    }
  }
  bool blend = rs_[D3DRS_ALPHABLENDENABLE] != 0;
  if (blend && alphaOne) {
    // Source weighed by its alpha (1) over the target weighed by one minus it (0): the source.
    DWORD src = rs_[D3DRS_SRCBLEND];
    DWORD dst = rs_[D3DRS_DESTBLEND];
    DWORD op = rs_[D3DRS_BLENDOP];
    // Only additive equations are considered. Subtracting, min and max change the result even with
    // alpha 1.
    bool add = op != D3DBLENDOP_SUBTRACT && op != D3DBLENDOP_REVSUBTRACT && op != D3DBLENDOP_MIN &&
               op != D3DBLENDOP_MAX;
    if (add &&
        (src == D3DBLEND_BOTHSRCALPHA ||
         ((src == D3DBLEND_SRCALPHA || src == D3DBLEND_ONE) && dst == D3DBLEND_INVSRCALPHA))) {
      blend = false;
    }
  }
  // Remembered so PrepareDraw applies again when a draw's alphaOne differs from the last one
  // applied.
  applied_alpha_one_ = alphaOne;
  if (alphaTest) {
    SetCap(GLShadow::kAlphaTest, GL_ALPHA_TEST, true);
    GLenum func = CompareFunc(rs_[D3DRS_ALPHAFUNC]);
    // The 0..255 reference as GL's 0..1: 128 gives about 0.502.
    float ref = (rs_[D3DRS_ALPHAREF] & 0xFF) / 255.0f;
    if (shadow_.alpha_func.Change({func, ref})) glAlphaFunc(func, ref);
  } else {
    SetCap(GLShadow::kAlphaTest, GL_ALPHA_TEST, false);
  }
  if (blend) {
    SetCap(GLShadow::kBlend, GL_BLEND, true);
    DWORD src = rs_[D3DRS_SRCBLEND];
    DWORD dst = rs_[D3DRS_DESTBLEND];
    // The BOTH factors set both sides: BOTHSRCALPHA means source alpha and its inverse,
    // BOTHINVSRCALPHA the reverse.
    if (src == D3DBLEND_BOTHSRCALPHA) {
      src = D3DBLEND_SRCALPHA;
      dst = D3DBLEND_INVSRCALPHA;
    } else if (src == D3DBLEND_BOTHINVSRCALPHA) {
      src = D3DBLEND_INVSRCALPHA;
      dst = D3DBLEND_SRCALPHA;
    }
    // One factor pair for colour and alpha alike.
    GLenum s = BlendFactor(src);
    GLenum d = BlendFactor(dst);
    if (shadow_.blend_func.Change({s, d})) glBlendFunc(s, d);
    // ADD, and any unknown operation, give GL_FUNC_ADD.
    GLenum equation = GL_FUNC_ADD;
    switch (rs_[D3DRS_BLENDOP]) {
      case D3DBLENDOP_SUBTRACT:
        equation = GL_FUNC_SUBTRACT;
        break;
      case D3DBLENDOP_REVSUBTRACT:
        equation = GL_FUNC_REVERSE_SUBTRACT;
        break;
      case D3DBLENDOP_MIN:
        equation = GL_MIN;
        break;
      case D3DBLENDOP_MAX:
        equation = GL_MAX;
        break;
      default:
        break;
    }
    if (shadow_.blend_equation.Change(equation)) glBlendEquation(equation);
  } else {
    SetCap(GLShadow::kBlend, GL_BLEND, false);
  }
  // Each of the four enable bits opens one channel.
  DWORD mask = rs_[D3DRS_COLORWRITEENABLE];
  SetColourMask((mask & D3DCOLORWRITEENABLE_RED) != 0, (mask & D3DCOLORWRITEENABLE_GREEN) != 0,
                (mask & D3DCOLORWRITEENABLE_BLUE) != 0, (mask & D3DCOLORWRITEENABLE_ALPHA) != 0);
  // Window y runs down the surface as on screen, so on-screen clockwise is GL's
  // counter-clockwise, the front face.
  switch (rs_[D3DRS_CULLMODE]) {
    case D3DCULL_CW:
      SetCap(GLShadow::kCullFace, GL_CULL_FACE, true);
      if (shadow_.cull_face.Change(GL_FRONT)) glCullFace(GL_FRONT);
      break;
    case D3DCULL_CCW:
      SetCap(GLShadow::kCullFace, GL_CULL_FACE, true);
      if (shadow_.cull_face.Change(GL_BACK)) glCullFace(GL_BACK);
      break;
    default:
      SetCap(GLShadow::kCullFace, GL_CULL_FACE, false);
      break;
  }
  // Unknown fill modes fill solid.
  GLenum fill = rs_[D3DRS_FILLMODE] == D3DFILL_POINT       ? GL_POINT
                : rs_[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                           : GL_FILL;
  if (shadow_.polygon_mode.Change(fill)) glPolygonMode(GL_FRONT_AND_BACK, fill);
  // Anything but flat shading is smooth.
  GLenum shade = rs_[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH;
  if (shadow_.shade_model.Change(shade)) glShadeModel(shade);
  // Depth testing needs a bound depth surface. Without one, depth writes are off as well.
  if (depth_ && rs_[D3DRS_ZENABLE]) {
    SetCap(GLShadow::kDepthTest, GL_DEPTH_TEST, true);
    GLenum func = CompareFunc(rs_[D3DRS_ZFUNC]);
    if (shadow_.depth_func.Change(func)) glDepthFunc(func);
    SetDepthMask(rs_[D3DRS_ZWRITEENABLE] != 0);
  } else {
    SetCap(GLShadow::kDepthTest, GL_DEPTH_TEST, false);
    SetDepthMask(false);
  }
  // Stencil likewise needs the depth-stencil surface.
  if (depth_ && rs_[D3DRS_STENCILENABLE]) {
    SetCap(GLShadow::kStencilTest, GL_STENCIL_TEST, true);
    std::array<GLuint, 3> func = {CompareFunc(rs_[D3DRS_STENCILFUNC]), rs_[D3DRS_STENCILREF],
                                  rs_[D3DRS_STENCILMASK]};
    if (shadow_.stencil_func.Change(func)) {
      glStencilFunc(func[0], static_cast<GLint>(func[1]), func[2]);
    }
    std::array<GLenum, 3> ops = {StencilOp(rs_[D3DRS_STENCILFAIL]),
                                 StencilOp(rs_[D3DRS_STENCILZFAIL]),
                                 StencilOp(rs_[D3DRS_STENCILPASS])};
    if (shadow_.stencil_op.Change(ops)) glStencilOp(ops[0], ops[1], ops[2]);
    SetStencilMask(rs_[D3DRS_STENCILWRITEMASK]);
  } else {
    SetCap(GLShadow::kStencilTest, GL_STENCIL_TEST, false);
  }
  // The float point size, at least 1.
  float point = std::max(1.0f, FloatOf(rs_[D3DRS_POINTSIZE]));
  if (shadow_.point_size.Change(point)) glPointSize(point);
  rs_dirty_ = false;
}

// Applies filtering, addressing, the maximum level and the border colour for a stage's texture.
// The values already applied are kept on the texture, so a parameter is set only when it differs.
// nearest forces nearest filtering for both magnification and minification.
void Device::ApplySampler(DWORD stage, Texture* t, bool nearest) {
  const DWORD* s = tss_[stage];
  auto wrap = [&](DWORD a) -> GLint {
    switch (a) {
      case D3DTADDRESS_MIRROR:
        return GL_MIRRORED_REPEAT;
      case D3DTADDRESS_CLAMP:
        return GL_CLAMP_TO_EDGE;
      case D3DTADDRESS_BORDER:
        return GL_CLAMP_TO_BORDER;
      case D3DTADDRESS_MIRRORONCE:
        // Mirror-once needs a mirror-clamp extension, and falls back to clamping without it.
        return has_mirror_clamp_ ? GL_MIRROR_CLAMP_TO_EDGE_EXT : GL_CLAMP_TO_EDGE;
      default:
        return GL_REPEAT;
    }
  };
  // A single level, or a mip filter of NONE, samples level 0 only.
  bool mips = t->GetLevelCount() > 1 && s[D3DTSS_MIPFILTER] != D3DTEXF_NONE;
  bool linearMag = !nearest && s[D3DTSS_MAGFILTER] >= D3DTEXF_LINEAR;
  bool linearMin = !nearest && s[D3DTSS_MINFILTER] >= D3DTEXF_LINEAR;
  GLint minFilter = linearMin ? GL_LINEAR : GL_NEAREST;
  if (mips) {
    bool linearMip = !nearest && s[D3DTSS_MIPFILTER] >= D3DTEXF_LINEAR;
    minFilter = linearMin ? (linearMip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                          : (linearMip ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
  }
  // GL_TEXTURE_MAX_LEVEL is levels - 1, so a shorter chain than the full one is still complete.
  GLint want[5] = {wrap(s[D3DTSS_ADDRESSU]), wrap(s[D3DTSS_ADDRESSV]),
                   linearMag ? GL_LINEAR : GL_NEAREST, minFilter,
                   static_cast<GLint>(t->GetLevelCount()) - 1};
  static const GLenum names[5] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MAG_FILTER,
                                  GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAX_LEVEL};
  for (int i = 0; i < 5; ++i) {
    if (t->applied[i] != want[i]) {
      SetActiveUnit(static_cast<GLint>(stage));
      glTexParameteri(GL_TEXTURE_2D, names[i], want[i]);
      t->applied[i] = want[i];
    }
  }
  // applied[5] marks that a border colour has been set at least once, so the first use always sets
  // it.
  if (t->applied_border != s[D3DTSS_BORDERCOLOR] || t->applied[5] != 1) {
    DWORD c = s[D3DTSS_BORDERCOLOR];
    // ARGB to RGBA floats, as for the clear colour.
    float border[4] = {((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f,
                       ((c >> 24) & 0xFF) / 255.0f};
    SetActiveUnit(static_cast<GLint>(stage));
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
    t->applied_border = c;
    t->applied[5] = 1;
  }
}

// Sets up each texture unit from its stage. The first stage that is disabled, or that samples a
// missing texture, ends the chain, and every later unit is switched off.
void Device::ApplyStages(bool nearest) {
  DWORD tf = rs_[D3DRS_TEXTUREFACTOR];
  bool chain = true;
  for (GLint u = 0; u < texture_units_; ++u) {
    GLShadow::Unit& unit = shadow_.units[u];
    const DWORD* s = tss_[u];
    auto* texture = static_cast<Texture*>(textures_[u]);
    if (chain && s[D3DTSS_COLOROP] == D3DTOP_DISABLE) chain = false;
    // A stage that samples a missing texture acts as disabled: what came before shows.
    if (chain && !texture && ReadsTexture(s)) chain = false;
    // Read by BindArrays, which gives coordinates only to units that are on.
    unit_on_[u] = chain;
    if (!chain) {
      if (unit.enabled.Change(false)) {
        SetActiveUnit(u);
        glDisable(GL_TEXTURE_2D);
      }
      continue;
    }
    // May define the texture's storage first, binding it behind the shadow.
    GLuint name = texture ? texture->DrawName() : white_;
    // Unit state goes through the per-unit shadow, so only changes reach GL.
    if (unit.enabled.Change(true)) {
      SetActiveUnit(u);
      glEnable(GL_TEXTURE_2D);
    }
    if (unit.texture.Change(name)) {
      SetActiveUnit(u);
      glBindTexture(GL_TEXTURE_2D, name);
    }
    // Only unit 0 takes the nearest override, which was judged for stage 0's texture and
    // coordinates.
    if (texture) ApplySampler(static_cast<DWORD>(u), texture, nearest && u == 0);
    // The key includes the texture factor, because it goes into the environment colour that
    // GL_CONSTANT reads.
    CombinerKey key{
        {s[D3DTSS_COLOROP], s[D3DTSS_COLORARG0], s[D3DTSS_COLORARG1], s[D3DTSS_COLORARG2]},
        {s[D3DTSS_ALPHAOP], s[D3DTSS_ALPHAARG0], s[D3DTSS_ALPHAARG1], s[D3DTSS_ALPHAARG2]},
        tf};
    if (unit.combiner.Change(key)) {
      SetActiveUnit(u);
      // The texture factor as RGBA floats for GL_CONSTANT.
      float factor[4] = {((tf >> 16) & 0xFF) / 255.0f, ((tf >> 8) & 0xFF) / 255.0f,
                         (tf & 0xFF) / 255.0f, ((tf >> 24) & 0xFF) / 255.0f};
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
      glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, factor);
      Combiner(false, has_combine3_)
          .Set(key.colour[0], key.colour[1], key.colour[2], key.colour[3]);
      Combiner(true, has_combine3_).Set(key.alpha[0], key.alpha[1], key.alpha[2], key.alpha[3]);
    }
  }
}

// Loads the viewport, depth range and matrices for one draw. The projection and modelview are
// cached in the shadow as keys, so unchanged matrices are not loaded again.
void Device::SetupTransforms(bool pretransformed) {
  Target* t = CurrentTarget();
  float tw = t ? static_cast<float>(t->width) : 1.0f;
  float th = t ? static_cast<float>(t->height) : 1.0f;
  // The window's rows run from the bottom: with the clip origin at the upper left the same
  // projection lands the picture upright there, and the rasteriser's rules turn with it.
  SetClipOrigin(t && t->window);
  // The viewport always clips through the scissor, since pretransformed draws use the whole target
  // as GL's viewport.
  SetCap(GLShadow::kScissorTest, GL_SCISSOR_TEST, true);
  SetScissor(static_cast<GLint>(viewport_.X), static_cast<GLint>(viewport_.Y),
             static_cast<GLsizei>(viewport_.Width), static_cast<GLsizei>(viewport_.Height));
  // The kind tells pretransformed keys (1) from transformed ones (2), so switching between them
  // always loads again.
  MatrixKey projection;
  MatrixKey modelview;
  if (pretransformed) {
    // Pixels of the whole target; the viewport only clips. Pixel centres sit on whole
    // numbers, half a pixel before OpenGL's.
    SetGLViewport(0, 0, static_cast<GLsizei>(tw), static_cast<GLsizei>(th));
    // Pretransformed z is already in 0..1.
    SetDepthRange(0.0, 1.0);
    projection.kind = 1;
    projection.values[0] = tw;
    projection.values[1] = th;
    if (shadow_.projection.Change(projection)) {
      // Column-major: x_clip = (2x + 1) / tw - 1, the same for y with th, and z_clip = 2z - 1. For
      // tw = 640, pixel 0 lands at -1 + 1/640, the centre of GL's first pixel. The w kept in the
      // positions is divided out again by GL.
      float m[16] = {2.0f / tw, 0,   0, 0,    0, 2.0f / th,        0,
                     0,         0,   0, 2.0f, 0, 1.0f / tw - 1.0f, 1.0f / th - 1.0f,
                     -1.0f,     1.0f};
      SetMatrixMode(GL_PROJECTION);
      glLoadMatrixf(m);
    }
    modelview.kind = 1;
    if (shadow_.modelview.Change(modelview)) {
      SetMatrixMode(GL_MODELVIEW);
      glLoadIdentity();
    }
    return;
  }
  // At least 1, so the half-pixel terms below never divide by zero.
  float vw = static_cast<float>(std::max<DWORD>(viewport_.Width, 1));
  float vh = static_cast<float>(std::max<DWORD>(viewport_.Height, 1));
  SetGLViewport(static_cast<GLint>(viewport_.X), static_cast<GLint>(viewport_.Y),
                static_cast<GLsizei>(viewport_.Width), static_cast<GLsizei>(viewport_.Height));
  // The viewport's MinZ and MaxZ become GL's depth range.
  SetDepthRange(viewport_.MinZ, viewport_.MaxZ);
  auto get = [&](D3DTRANSFORMSTATETYPE s) {
    auto it = transforms_.find(s);
    return it == transforms_.end() ? IdentityMatrix() : it->second;
  };
  D3DMATRIX p = get(D3DTS_PROJECTION);
  D3DMATRIX view = get(D3DTS_VIEW);
  D3DMATRIX world = get(D3DTS_WORLD);
  projection.kind = 2;
  projection.values[0] = vw;
  projection.values[1] = vh;
  // The key holds the viewport size and the projection, both of which enter the loaded matrix.
  std::memcpy(&projection.values[2], &p.m[0][0], 64);
  if (shadow_.projection.Change(projection)) {
    // Direct3D clip space to OpenGL's: y runs down the surface, depth 0..1 becomes -1..1,
    // and the half-pixel move of the centres.
    float fix[16] = {1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 2, 0, 1.0f / vw, 1.0f / vh, -1, 1};
    // fix * P maps Direct3D clip (x, y, z, w) to (x + w/vw, -y + w/vh, 2z - w, w). After the
    // divide, x moves by 1/vw, half a pixel, y turns over, and depth 0..1 becomes -1..1. For vw =
    // 800 the move is 1/800.
    SetMatrixMode(GL_PROJECTION);
    glLoadMatrixf(fix);
    glMultMatrixf(&p.m[0][0]);
  }
  modelview.kind = 2;
  std::memcpy(&modelview.values[0], &view.m[0][0], 64);
  std::memcpy(&modelview.values[16], &world.m[0][0], 64);
  // Loaded as view times world, so world applies first, as in Direct3D's row-vector order.
  if (shadow_.modelview.Change(modelview)) {
    SetMatrixMode(GL_MODELVIEW);
    LoadMatrix(view);
    glMultMatrixf(&world.m[0][0]);
  }
}

// Points GL's arrays at the scratch data. Flat draws use interleaved FlatVertex records (x, y,
// colour, u, v); others use separate four-float position and coordinate arrays and a four-byte
// colour array.
void Device::BindArrays(UINT sets, bool flat) {
  const auto* base = reinterpret_cast<const uint8_t*>(flat_.data());
  if (shadow_.vertex_array.Change(true)) glEnableClientState(GL_VERTEX_ARRAY);
  // Pointers go through the shadow, so a resized scratch array must be forgotten
  // (ForgetArrayPointers) for the new address to be set.
  const void* position = flat ? base : static_cast<const void*>(positions_.data());
  if (shadow_.vertex_pointer.Change(position)) {
    if (flat) {
      glVertexPointer(2, GL_FLOAT, sizeof(FlatVertex), position);
    } else {
      glVertexPointer(4, GL_FLOAT, 0, position);
    }
  }
  if (shadow_.colour_array.Change(true)) glEnableClientState(GL_COLOR_ARRAY);
  const void* colour = flat ? base + offsetof(FlatVertex, colour)
                            : static_cast<const void*>(colours_.data());
  if (shadow_.colour_pointer.Change(colour)) {
    glColorPointer(4, GL_UNSIGNED_BYTE, flat ? sizeof(FlatVertex) : 0, colour);
  }
  for (GLint u = 0; u < texture_units_; ++u) {
    GLShadow::Unit& unit = shadow_.units[u];
    // The low 16 bits of TEXCOORDINDEX choose which coordinate set the unit reads.
    UINT set = tss_[u][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
    // Units that sample nothing read no coordinates.
    bool needed = unit_on_[u] && set < sets;
    // Units that are off, or that ask for a set the draw lacks, get no coordinate array.
    if (unit.coord_array.Change(needed)) {
      SetClientUnit(u);
      if (needed) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      } else {
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      }
    }
    if (!needed) continue;
    // Flat draws have one set, shared by every unit that is on.
    const void* coords = flat ? base + offsetof(FlatVertex, u)
                              : static_cast<const void*>(texcoords_[set].data());
    if (unit.coord_pointer.Change(coords)) {
      SetClientUnit(u);
      if (flat) {
        glTexCoordPointer(2, GL_FLOAT, sizeof(FlatVertex), coords);
      } else {
        glTexCoordPointer(4, GL_FLOAT, 0, coords);
      }
    }
  }
}

// The order is render states, stages, transforms, arrays. ApplyStages may bind textures, and
// BindArrays reads unit_on_, which ApplyStages sets.
void Device::PrepareDraw(bool pretransformed, UINT sets, bool nearest, bool alphaOne,
                         bool flat) {
  // Render states are applied again only when dirty, or when the alphaOne choice differs from the
  // last one applied.
  if (rs_dirty_ || alphaOne != applied_alpha_one_) ApplyRenderStates(alphaOne);
  ApplyStages(nearest);
  SetupTransforms(pretransformed);
  BindArrays(sets, flat);
}

void Device::FlushDraws() {
  // Only the thread holding the context draws; it flushes before it lets go.
  if (open_ == 0 || !IsCurrent()) return;
  // Over a lost display the batches are thrown away undrawn.
  if (DisplayGone()) {
    DropBatches();
    return;
  }
  // The first pass finds how many flat vertices there are and the most coordinate sets any
  // four-float batch uses.
  UINT sets = 0;
  UINT flatCount = 0;
  for (size_t i = 0; i < open_; ++i) {
    if (batches_[i].flat) {
      flatCount += batches_[i].count;
    } else {
      sets = std::max(sets, batches_[i].sets);
    }
  }
  // arrived_ counts every four-float vertex queued, the space the scratch arrays need.
  EnsureScratch(arrived_, sets);
  // Flat scratch grows to at least double, and at least kScratchVertices.
  if (flatCount > flat_.size()) {
    flat_.resize(std::max<size_t>(flatCount, std::max<size_t>(flat_.size() * 2, kScratchVertices)));
    ForgetArrayPointers();
  }
  // The vertices batch after batch, in the order they go out.
  UINT at = 0;
  UINT flatAt = 0;
  // Copies each batch's draws next to each other, so one glDrawArrays draws the batch. For
  // example, batch A's draws at 0..5 and 12..17 with batch B's at 6..11 become A at 0..11 and B at
  // 12..17.
  for (size_t i = 0; i < open_; ++i) {
    Batch& b = batches_[i];
    // Flat batches count their own offsets in flat_.
    if (b.flat) {
      b.first = flatAt;
      for (const PendingDraw& d : b.draws) {
        std::memcpy(&flat_[flatAt], &in_flat_[d.first], size_t(d.count) * sizeof(FlatVertex));
        flatAt += d.count;
      }
      continue;
    }
    // A batch that joined draws from different points still draws as one run from here.
    b.first = at;
    for (const PendingDraw& d : b.draws) {
      std::memcpy(&positions_[size_t(at) * 4], &in_positions_[size_t(d.first) * 4],
                  size_t(d.count) * 4 * sizeof(float));
      std::memcpy(&colours_[size_t(at) * 4], &in_colours_[size_t(d.first) * 4], size_t(d.count) * 4);
      for (UINT s = 0; s < b.sets; ++s) {
        std::memcpy(&texcoords_[s][size_t(at) * 4], &in_texcoords_[s][size_t(d.first) * 4],
                    size_t(d.count) * 4 * sizeof(float));
      }
      at += d.count;
    }
  }
  // Each batch goes out under the states it was drawn with; the current ones come back after.
  std::memcpy(saved_.rs, rs_, sizeof(rs_));
  // The current state is saved to come back after the replay; batches install their snapshots into
  // the live fields that PrepareDraw reads.
  std::memcpy(saved_.tss, tss_, sizeof(tss_));
  saved_.viewport = viewport_;
  IDirect3DBaseTexture8* savedTextures[D3DTSS_STAGE_COUNT];
  std::memcpy(savedTextures, textures_, sizeof(textures_));
  // The transform map is copied only if some batch installs its own transforms.
  std::map<D3DTRANSFORMSTATETYPE, D3DMATRIX> savedTransforms;
  bool transformsMoved = false;
  int installedState = -1;
  int installedTransforms = -1;
  for (size_t i = 0; i < open_; ++i) {
    Batch& b = batches_[i];
    // A snapshot is installed only when it differs from the previous batch's.
    if (b.state != installedState) {
      const StateSnapshot& st = states_[static_cast<size_t>(b.state)];
      std::memcpy(rs_, st.rs, sizeof(rs_));
      std::memcpy(tss_, st.tss, sizeof(tss_));
      viewport_ = st.viewport;
      installedState = b.state;
      rs_dirty_ = true;
    }
    // Pretransformed batches carry -1 and keep whatever transforms are installed.
    if (b.transforms >= 0 && b.transforms != installedTransforms) {
      // The live transforms are saved once, before the first batch installs its own.
      if (!transformsMoved) savedTransforms = transforms_;
      transformsMoved = true;
      const TransformSnapshot& t = transform_states_[static_cast<size_t>(b.transforms)];
      transforms_[D3DTS_WORLD] = t.world;
      transforms_[D3DTS_VIEW] = t.view;
      transforms_[D3DTS_PROJECTION] = t.projection;
      installedTransforms = b.transforms;
    }
    // The batch's textures are installed without new references. The batch holds its own until
    // DropBatches, and the saved set comes back after the replay.
    std::memcpy(textures_, b.textures, sizeof(textures_));
    // Judged now, not when the draws came: the texture's texels may have changed since.
    bool nearest = b.nearest || SamplesAlike();
    // Opacity of the vertices was judged when the draws arrived; the stages are judged now, with
    // the installed state.
    bool alphaOne = b.opaque_vertices && OpaqueDrawsUnblended() && StagesGiveAlphaOne();
    PrepareDraw(b.pretransformed, b.sets, nearest, alphaOne, b.flat);
    // b.first and b.count index flat_ or the four-float arrays, matching the arrays BindArrays
    // bound.
    glDrawArrays(Primitive(b.type), static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
  }
  // The application's current state comes back and is marked dirty, so the next draw applies it.
  std::memcpy(rs_, saved_.rs, sizeof(rs_));
  std::memcpy(tss_, saved_.tss, sizeof(tss_));
  viewport_ = saved_.viewport;
  std::memcpy(textures_, savedTextures, sizeof(textures_));
  // The swap puts the saved map back; the batch transforms go with the temporary.
  if (transformsMoved) transforms_.swap(savedTransforms);
  rs_dirty_ = true;
  DropBatches();
}

// Releases the batches' texture references and empties them, keeping the batch objects for reuse,
// and forgets every snapshot.
void Device::DropBatches() {
  for (size_t i = 0; i < open_; ++i) {
    Batch& b = batches_[i];
    for (auto*& t : b.textures) {
      if (t) t->Release();
      t = nullptr;
    }
    b.draws.clear();
  }
  open_ = 0;
  arrived_ = 0;
  flat_arrived_ = 0;
  // With the snapshots gone, their cached indices are invalid, so both are cleared.
  states_.clear();
  transform_states_.clear();
  live_state_ = -1;
  live_transforms_ = -1;
}

// Returns the index of a snapshot equal to the current render states, stage states and viewport.
// The cached index holds until a setter changes one of them.
int Device::CurrentState() {
  if (live_state_ >= 0) return live_state_;
  // Linear search by memcmp, kept short by the kMaxStates limit Draw enforces.
  for (size_t i = 0; i < states_.size(); ++i) {
    const StateSnapshot& st = states_[i];
    if (std::memcmp(st.rs, rs_, sizeof(rs_)) == 0 &&
        std::memcmp(st.tss, tss_, sizeof(tss_)) == 0 &&
        std::memcmp(&st.viewport, &viewport_, sizeof(viewport_)) == 0) {
      return live_state_ = static_cast<int>(i);
    }
  }
  // No equal snapshot: the current state is appended.
  states_.emplace_back();
  StateSnapshot& st = states_.back();
  std::memcpy(st.rs, rs_, sizeof(rs_));
  std::memcpy(st.tss, tss_, sizeof(tss_));
  st.viewport = viewport_;
  return live_state_ = static_cast<int>(states_.size() - 1);
}

// The same for world, view and projection, with unset ones read as identity.
int Device::CurrentTransforms() {
  if (live_transforms_ >= 0) return live_transforms_;
  auto get = [&](D3DTRANSFORMSTATETYPE s) {
    auto it = transforms_.find(s);
    return it == transforms_.end() ? IdentityMatrix() : it->second;
  };
  TransformSnapshot t{get(D3DTS_WORLD), get(D3DTS_VIEW), get(D3DTS_PROJECTION)};
  for (size_t i = 0; i < transform_states_.size(); ++i) {
    if (std::memcmp(&transform_states_[i], &t, sizeof(t)) == 0) {
      return live_transforms_ = static_cast<int>(i);
    }
  }
  transform_states_.push_back(t);
  return live_transforms_ = static_cast<int>(transform_states_.size() - 1);
}

// Whether stage 0's alpha output is surely 1, given that the caller has already checked every
// vertex alpha is 255.
bool Device::StagesGiveAlphaOne() {
  auto* texture = static_cast<Texture*>(textures_[0]);
  const DWORD* s = tss_[0];
  // As ApplyStages: a stage that is off passes the diffuse colour on.
  if (s[D3DTSS_COLOROP] == D3DTOP_DISABLE || (!texture && ReadsTexture(s))) return true;
  // An active second stage could change alpha, so then the answer is no.
  if (texture_units_ > 1) {
    const DWORD* s1 = tss_[1];
    bool second = s1[D3DTSS_COLOROP] != D3DTOP_DISABLE && (textures_[1] || !ReadsTexture(s1));
    if (second) return false;
  }
  // Plain arguments only: a modifier flag (complement, alpha replicate) changes the value.
  auto one = [&](DWORD arg) {
    // Diffuse and current at stage 0 are the vertex alpha, which the caller knows to be 1.
    switch (arg) {
      case D3DTA_DIFFUSE:
      case D3DTA_CURRENT:
        return true;
      case D3DTA_TEXTURE:
        // No texture at all reads white. Otherwise the texture must be opaque.
        return !texture || texture->Opaque();
      case D3DTA_TFACTOR:
        // The texture factor's alpha byte must be 255.
        return (rs_[D3DRS_TEXTUREFACTOR] >> 24) == 0xFF;
      default:
        return false;
    }
  };
  // Only selection and modulation of values that are each 1 give 1; any other operation counts as
  // not.
  switch (s[D3DTSS_ALPHAOP]) {
    case D3DTOP_SELECTARG1:
      return one(s[D3DTSS_ALPHAARG1]);
    case D3DTOP_SELECTARG2:
      return one(s[D3DTSS_ALPHAARG2]);
    case D3DTOP_MODULATE:
      return one(s[D3DTSS_ALPHAARG1]) && one(s[D3DTSS_ALPHAARG2]);
    default:
      return false;
  }
}

// A uniform texture gives the same colour filtered or not, so nearest sampling changes nothing.
bool Device::SamplesAlike() {
  auto* texture = static_cast<Texture*>(textures_[0]);
  if (!ExactNearestSampling() || !texture || !texture->Uniform()) return false;
  // Filtering between equal texels gives that texel, but not at a border of another colour.
  const DWORD* s = tss_[0];
  // Border addressing can blend in the border colour, so it disqualifies.
  return s[D3DTSS_ADDRESSU] != D3DTADDRESS_BORDER && s[D3DTSS_ADDRESSV] != D3DTADDRESS_BORDER;
}

// Sends everything pending out, and throws it away even when nothing could be drawn.
void Device::CloseDraws() {
  FlushDraws();
  // Without the context nothing can be drawn, as any OpenGL call would do nothing.
  DropBatches();
}

// Grows the four-float scratch arrays to hold count vertices, and allocates coordinate arrays for
// sets not used before.
void Device::EnsureScratch(UINT count, UINT sets) {
  if (count > scratch_capacity_) {
    // At least double, and at least kScratchVertices: from 6144, a count of 7000 grows to 12288.
    scratch_capacity_ = std::max(count, std::max(scratch_capacity_ * 2, kScratchVertices));
    positions_.resize(size_t(scratch_capacity_) * 4);
    colours_.resize(size_t(scratch_capacity_) * 4);
    for (auto& t : texcoords_) {
      if (!t.empty()) t.resize(size_t(scratch_capacity_) * 4);
    }
    ForgetArrayPointers();
  }
  // Coordinate arrays are allocated only once a draw uses that set, and at the capacity of the
  // others.
  for (UINT i = 0; i < sets; ++i) {
    if (texcoords_[i].empty()) {
      texcoords_[i].resize(size_t(scratch_capacity_) * 4);
      ForgetArrayPointers();
    }
  }
}

// Finds the diffuse colour's offset and each coordinate set's offset and float count from the FVF.
Device::Layout Device::LayoutOf(DWORD fvf) const {
  Layout l;
  DWORD position = fvf & D3DFVF_POSITION_MASK;
  l.pretransformed = position == D3DFVF_XYZRHW;
  UINT offset = 0;
  // XYZRHW takes 16 bytes and XYZ takes 12. The blend-weight positions add 4 bytes per weight:
  // XYZB1 is (6 - 4) / 2 = 1 weight, 16 bytes.
  switch (position) {
    case D3DFVF_XYZRHW:
      offset = 16;
      break;
    case D3DFVF_XYZ:
      offset = 12;
      break;
    default:
      offset = 12 + 4 * ((position - D3DFVF_XYZRHW) / 2);
      break;  // XYZB1..5
  }
  if (fvf & D3DFVF_NORMAL) offset += 12;
  if (fvf & D3DFVF_PSIZE) offset += 4;
  // The diffuse offset is recorded; a layout without it leaves diffuse below zero, and the
  // vertices read as opaque white.
  if (fvf & D3DFVF_DIFFUSE) {
    l.diffuse = static_cast<int>(offset);
    offset += 4;
  }
  // Specular is skipped, as only diffuse is bound.
  if (fvf & D3DFVF_SPECULAR) offset += 4;
  // At most 8 sets. For example XYZRHW | DIFFUSE | TEX1 with two floats gives diffuse at 16 and
  // set 0 at 20.
  l.sets = std::min<UINT>((fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT, 8);
  for (UINT i = 0; i < l.sets; ++i) {
    l.set_offset[i] = offset;
    l.set_floats[i] = TexCoordFloats(fvf, i);
    offset += l.set_floats[i] * 4;
  }
  return l;
}

// Converts vertices into four-float positions, RGBA bytes and four-float coordinates from slot at.
// Returns whether every vertex alpha is 255.
bool Device::ConvertVertices(const uint8_t* v, UINT count, UINT stride, const Layout& l, UINT at,
                             std::vector<float>& positions, std::vector<uint8_t>& colours,
                             std::vector<float>* texcoords) {
  bool opaque = true;
  const bool rhw = l.pretransformed;
  for (UINT i = 0; i < count; ++i) {
    const uint8_t* p = v + size_t(i) * stride;
    float xyzw[4] = {0, 0, 0, 1};
    // Transformed positions read x, y, z and keep w = 1.
    std::memcpy(xyzw, p, rhw ? 16 : 12);
    float* out = &positions[size_t(at + i) * 4];
    if (rhw) {
      // A pretransformed vertex is stored as (x/rhw, y/rhw, z/rhw, 1/rhw). GL divides by w, giving
      // x back, and interpolates coordinates with perspective. An rhw of 0 counts as 1. For
      // example x = 100 and rhw = 0.5 store 200 with w 2.
      float w = xyzw[3] != 0.0f ? 1.0f / xyzw[3] : 1.0f;
      out[0] = xyzw[0] * w;
      out[1] = xyzw[1] * w;
      out[2] = xyzw[2] * w;
      out[3] = w;
    } else {
      out[0] = xyzw[0];
      out[1] = xyzw[1];
      out[2] = xyzw[2];
      out[3] = 1.0f;
    }
    // No diffuse colour means opaque white.
    uint32_t argb = 0xFFFFFFFF;
    if (l.diffuse >= 0) std::memcpy(&argb, p + l.diffuse, 4);
    opaque = opaque && (argb >> 24) == 0xFF;
    uint8_t* c = &colours[size_t(at + i) * 4];
    // A D3DCOLOR is ARGB in a 32-bit value; GL's unsigned-byte colour wants R, G, B, A in memory.
    c[0] = static_cast<uint8_t>(argb >> 16);
    c[1] = static_cast<uint8_t>(argb >> 8);
    c[2] = static_cast<uint8_t>(argb);
    c[3] = static_cast<uint8_t>(argb >> 24);
    for (UINT s = 0; s < l.sets; ++s) {
      // Missing coordinate components are 0, and the fourth is 1.
      float tc[4] = {0, 0, 0, 1};
      std::memcpy(tc, p + l.set_offset[s], l.set_floats[s] * 4);
      std::memcpy(&texcoords[s][size_t(at + i) * 4], tc, 16);
    }
  }
  return opaque;
}

// A draw is flat when it has no more than one coordinate set of at most two floats and every
// vertex's z is 0, with rhw 1 for pretransformed ones.
bool Device::IsFlat(const uint8_t* v, UINT count, UINT stride, const Layout& l) {
  if (l.sets > 1 || (l.sets == 1 && l.set_floats[0] > 2)) return false;
  for (UINT i = 0; i < count; ++i) {
    const uint8_t* p = v + size_t(i) * stride;
    float zw[2] = {0, 1};
    // z sits at byte 8 and rhw at byte 12. Transformed vertices read z only, leaving w as 1.
    std::memcpy(zw, p + 8, l.pretransformed ? 8 : 4);
    // -0 counts as 0: it lands where 0 does.
    if (zw[0] != 0.0f || zw[1] != 1.0f) return false;
  }
  return true;
}

// Writes flat vertices into in_flat_ from slot at: x, y, up to two coordinates and the colour.
// Returns whether every vertex alpha is 255.
bool Device::ConvertFlat(const uint8_t* v, UINT count, UINT stride, const Layout& l, UINT at) {
  bool opaque = true;
  // A one-float set leaves v at 0.
  const UINT coords = l.sets == 1 ? l.set_floats[0] * 4 : 0;
  for (UINT i = 0; i < count; ++i) {
    const uint8_t* p = v + size_t(i) * stride;
    FlatVertex& out = in_flat_[at + i];
    float xyuv[4] = {0, 0, 0, 0};
    std::memcpy(xyuv, p, 8);
    if (coords) std::memcpy(xyuv + 2, p + l.set_offset[0], coords);
    // The 16 bytes go from out.x over x, y, u and v.
    std::memcpy(&out.x, xyuv, 16);
    uint32_t argb = 0xFFFFFFFF;
    if (l.diffuse >= 0) std::memcpy(&argb, p + l.diffuse, 4);
    opaque = opaque && (argb >> 24) == 0xFF;
    out.colour[0] = static_cast<uint8_t>(argb >> 16);
    out.colour[1] = static_cast<uint8_t>(argb >> 8);
    out.colour[2] = static_cast<uint8_t>(argb);
    out.colour[3] = static_cast<uint8_t>(argb >> 24);
  }
  return opaque;
}

// Multiplies world, view and projection in Direct3D's row-vector order, m[i][j] = sum of m[i][k] *
// next[k][j], starting from identity.
void Device::WorldViewProjection(float m[4][4]) const {
  auto get = [&](D3DTRANSFORMSTATETYPE s) {
    auto it = transforms_.find(s);
    return it == transforms_.end() ? IdentityMatrix() : it->second;
  };
  const D3DMATRIX chain[3] = {get(D3DTS_WORLD), get(D3DTS_VIEW), get(D3DTS_PROJECTION)};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) m[i][j] = i == j ? 1.0f : 0.0f;
  }
  for (const D3DMATRIX& next : chain) {
    float r[4][4] = {};
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) {
        for (int k = 0; k < 4; ++k) r[i][j] += m[i][k] * next.m[k][j];
      }
    }
    std::memcpy(m, r, sizeof(r));
  }
}

// The pixel rectangle a draw may touch, for Draw's overlap tests. Anything it cannot bound returns
// a rectangle over everything, which blocks reordering past it.
Device::PixelRect Device::DrawRect(D3DPRIMITIVETYPE type, const uint8_t* v, UINT count,
                                   UINT stride, bool pretransformed) {
  // Far beyond any target, yet inside int.
  constexpr int kFar = 1 << 28;
  const PixelRect everywhere{-kFar, -kFar, kFar, kFar};
  float m[4][4] = {};
  // Pretransformed draws are already in pixels, so m stays unused.
  if (!pretransformed) WorldViewProjection(m);
  const float vx = static_cast<float>(viewport_.X);
  const float vy = static_cast<float>(viewport_.Y);
  const float vw = static_cast<float>(viewport_.Width);
  const float vh = static_cast<float>(viewport_.Height);
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (UINT i = 0; i < count; ++i) {
    const uint8_t* p = v + size_t(i) * stride;
    float in[4] = {0, 0, 0, 1};
    std::memcpy(in, p, pretransformed ? 16 : 12);
    float x = in[0];
    float y = in[1];
    if (!pretransformed) {
      float clip[4] = {};
      for (int j = 0; j < 4; ++j) {
        clip[j] = in[0] * m[0][j] + in[1] * m[1][j] + in[2] * m[2][j] + m[3][j];
      }
      // Behind the eye the clipped shape is not the vertices' hull.
      if (!(clip[3] > 0.0f)) return everywhere;
      // Window x and y with rows running down, from the viewport.
      x = vx + (clip[0] / clip[3] + 1.0f) * vw * 0.5f;
      y = vy + (1.0f - clip[1] / clip[3]) * vh * 0.5f;
    }
    if (!(std::fabs(x) < 1e7f && std::fabs(y) < 1e7f)) return everywhere;  // NaN too
    if (i == 0) {
      minX = maxX = x;
      minY = maxY = y;
    } else {
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  // Filled triangles cover pixels whose centres lie inside, within the slack. For minX 10.3 and
  // maxX 20.0, x0 = ceil(10.284) = 11 and x1 = floor(20.016) = 20.
  if (type == D3DPT_TRIANGLELIST && rs_[D3DRS_FILLMODE] != D3DFILL_POINT &&
      rs_[D3DRS_FILLMODE] != D3DFILL_WIREFRAME) {
    // Pixels whose centre lies inside, and those on an edge within the slack.
    return PixelRect{static_cast<int>(std::ceil(minX - kEdgeSlack)),
                     static_cast<int>(std::ceil(minY - kEdgeSlack)),
                     static_cast<int>(std::floor(maxX + kEdgeSlack)),
                     static_cast<int>(std::floor(maxY + kEdgeSlack))};
  }
  // Lines and points reach beyond their vertices by their width.
  float reach = 1.0f + std::max(1.0f, FloatOf(rs_[D3DRS_POINTSIZE])) * 0.5f;
  // A huge or NaN point size covers everything.
  if (!(reach < 1e6f)) return everywhere;
  // For point size 1 the reach is 1.5, so minX 10.3 gives x0 = floor(8.8) = 8.
  return PixelRect{static_cast<int>(std::floor(minX - reach)),
                   static_cast<int>(std::floor(minY - reach)),
                   static_cast<int>(std::ceil(maxX + reach)),
                   static_cast<int>(std::ceil(maxY + reach))};
}

// Whether each triangle of a list lays stage 0's texture on pixels one texel per pixel, unrotated
// and unscaled, with texel edges on pixel edges. Linear filtering at pixel centres then samples
// texel centres, and nearest gives the same result.
bool Device::MapsTexelsToPixels(const uint8_t* v, UINT count, UINT stride, bool pretransformed,
                                UINT setOffset, UINT setFloats) {
  auto* texture = static_cast<Texture*>(textures_[0]);
  // Needs a texture, two coordinates and whole triangles.
  if (!texture || setFloats < 2 || count % 3 != 0) return false;
  // Coordinates scale by level 0's size into texels.
  float tw = static_cast<float>(texture->level(0)->width());
  float th = static_cast<float>(texture->level(0)->height());
  // World, view and projection in one, rows applied to row vectors as Direct3D does.
  float m[4][4] = {};
  // m is used only for transformed vertices.
  if (!pretransformed) WorldViewProjection(m);
  float vx = static_cast<float>(viewport_.X);
  float vy = static_cast<float>(viewport_.Y);
  float vw = static_cast<float>(viewport_.Width);
  float vh = static_cast<float>(viewport_.Height);
  // Each triangle is checked on its own; a single failure returns false.
  for (UINT first = 0; first < count; first += 3) {
    // Window position (pixel centres on whole numbers), w, and texel position.
    float x[3], y[3], w[3], tu[3], tv[3];
    for (UINT k = 0; k < 3; ++k) {
      const uint8_t* p = v + size_t(first + k) * stride;
      float in[4] = {0, 0, 0, 1};
      std::memcpy(in, p, pretransformed ? 16 : 12);
      // Pretransformed w is the rhw as given; the check below needs only equality.
      if (pretransformed) {
        x[k] = in[0];
        y[k] = in[1];
        w[k] = in[3];
      } else {
        float clip[4] = {};
        for (int j = 0; j < 4; ++j) {
          clip[j] = in[0] * m[0][j] + in[1] * m[1][j] + in[2] * m[2][j] + m[3][j];
        }
        if (clip[3] <= 0.0f) return false;
        // The same window mapping as DrawRect.
        x[k] = vx + (clip[0] / clip[3] + 1.0f) * vw * 0.5f;
        y[k] = vy + (1.0f - clip[1] / clip[3]) * vh * 0.5f;
        w[k] = clip[3];
      }
      float uv[2];
      std::memcpy(uv, p + setOffset, 8);
      // For example u 0.5 on a 64-texel texture is texel 32.
      tu[k] = uv[0] * tw;
      tv[k] = uv[1] * th;
      // Edges on pixel edges, texel edges at the vertices.
      if (!Whole(x[k] + 0.5f) || !Whole(y[k] + 0.5f) || !Whole(tu[k]) || !Whole(tv[k])) {
        return false;
      }
    }
    // Equal w: no perspective, texels step evenly.
    if (w[0] != w[1] || w[0] != w[2]) return false;
    // One texel per pixel along each axis, possibly mirrored, never turned or scaled.
    float su = 0.0f;
    // The texel step per pixel along x and along y, from the first edge spanning at least half a
    // pixel on that axis.
    float sv = 0.0f;
    for (UINT k = 1; k < 3; ++k) {
      float dx = x[k] - x[0];
      float dy = y[k] - y[0];
      // An edge with almost no extent on an axis says nothing about that axis.
      if (su == 0.0f && std::fabs(dx) >= 0.5f) su = (tu[k] - tu[0]) / dx;
      if (sv == 0.0f && std::fabs(dy) >= 0.5f) sv = (tv[k] - tv[0]) / dy;
    }
    if (su == 0.0f || sv == 0.0f) continue;  // no area: no pixels
    // Only the sign is kept. The check below demands a size of exactly one texel per pixel.
    su = su > 0 ? 1.0f : -1.0f;
    sv = sv > 0 ? 1.0f : -1.0f;
    // Each vertex must lie exactly ±1 texel per pixel from the first on both axes. A texture
    // turned so that u moves with y fails here.
    for (UINT k = 1; k < 3; ++k) {
      if (!Near(tu[k] - tu[0], su * (x[k] - x[0])) || !Near(tv[k] - tv[0], sv * (y[k] - y[0]))) {
        return false;
      }
    }
  }
  return true;
}

// Validates the draw, then draws it at once (indexed, strip or fan, or with merging off) or queues
// it into a batch.
HRESULT Device::Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, const uint8_t* v, UINT vertexCount,
                     UINT stride, const uint32_t* indices) {
  DWORD position = fvf_ & D3DFVF_POSITION_MASK;
  Target* target = CurrentTarget();
  // A position format, a stride that holds the FVF and a current target are required.
  if (position == 0 || stride < FvfStride(fvf_) || !target) return D3DERR_INVALIDCALL;
  // Only kept for FlushDraws, which looks at the socket before it draws.
  if (DisplayConnectionLossKnown()) return D3D_OK;
  // What is drawn from out-of-date pixels is out of date too, and is dropped with them.
  const bool samplesStale = SamplesStale();
  // Dropped draws mark the target stale rather than draw.
  if (DropsPixels(target, false) || (samplesStale && !FramePixels())) {
    target->stale = true;
    return D3D_OK;
  }
  // Drawn from stale pixels with frame pixels on: counted.
  if (target->stale || samplesStale) CountStalePixelUse();
  // The draw is about to change the back buffer, so the presented frame is kept first.
  if (target_ == back_buffer_) KeepFront();
  const Layout l = LayoutOf(fvf_);
  const bool rhw = l.pretransformed;
  // The 1:1 check is only worth its cost when the stage would filter, and when the batch
  // the draw joins has not already lost nearest sampling.
  UINT set0 = tss_[0][D3DTSS_TEXCOORDINDEX] & 0xFFFF;
  // Only linear filtering can differ from nearest.
  bool filtered = tss_[0][D3DTSS_MAGFILTER] >= D3DTEXF_LINEAR ||
                  tss_[0][D3DTSS_MINFILTER] >= D3DTEXF_LINEAR;
  // stillNearest carries the batch's answer so far: a batch that lost nearest sampling skips the
  // costly check.
  auto exact = [&](bool stillNearest) {
    return filtered && stillNearest && ExactNearestSampling() && !indices &&
           type == D3DPT_TRIANGLELIST && set0 < l.sets &&
           MapsTexelsToPixels(v, vertexCount, stride, rhw, l.set_offset[set0],
                              l.set_floats[set0]);
  };

  // Only unindexed lists can be split and merged; strips and fans keep their vertices together.
  bool list =
      !indices && (type == D3DPT_TRIANGLELIST || type == D3DPT_LINELIST || type == D3DPT_POINTLIST);
  if (!list || !DrawMerging()) {
    // Alone and at once, after everything pending.
    CloseDraws();
    // CloseDraws leaves nothing pending, and without the context nothing is drawn.
    if (!IsCurrent()) return D3D_OK;
    // The immediate path converts into the scratch arrays directly, from slot 0.
    EnsureScratch(vertexCount, l.sets);
    bool opaque = ConvertVertices(v, vertexCount, stride, l, 0, positions_, colours_, texcoords_);
    if (indices) {
      // Indexed draws skip both sampling and opacity shortcuts. glDrawElements reads the 32-bit
      // indices from client memory, and the vertex pointer already sits at the base vertex.
      PrepareDraw(rhw, l.sets, false, false);
      glDrawElements(Primitive(type), static_cast<GLsizei>(VertexCountOf(type, primitiveCount)),
                     GL_UNSIGNED_INT, indices);
      return D3D_OK;
    }
    // The 1:1 check or a uniform texture allows nearest sampling.
    bool nearest = exact(true) || SamplesAlike();
    bool alphaOne = opaque && OpaqueDrawsUnblended() && StagesGiveAlphaOne();
    PrepareDraw(rhw, l.sets, nearest, alphaOne);
    glDrawArrays(Primitive(type), 0, static_cast<GLsizei>(vertexCount));
    return D3D_OK;
  }

  // Computed before the cut-off checks, with the draw's own state.
  PixelRect rect = DrawRect(type, v, vertexCount, stride, rhw);
  // A draw that samples the target it draws into reads pixels beyond its own: it stays
  // where it came.
  for (DWORD stage = 0; stage < D3DTSS_STAGE_COUNT; ++stage) {
    auto* t = textures_[stage] ? static_cast<Texture*>(textures_[stage]) : nullptr;
    // A texture that is this target covers everything, so the draw cannot move past any other.
    if (t && t->render_target() && t->target() == target) rect = PixelRect{-(1 << 28), -(1 << 28), 1 << 28, 1 << 28};
  }
  // Past the pending limits, everything goes out first, so the snapshots below start from empty
  // lists.
  if (arrived_ + flat_arrived_ + vertexCount > kMaxPendingVertices || open_ >= kMaxBatches ||
      states_.size() >= kMaxStates || transform_states_.size() >= kMaxStates) {
    CloseDraws();
  }
  // The snapshot indices are taken after any closing, because CloseDraws clears the lists.
  const int state = CurrentState();
  // Pretransformed draws use no transforms; -1 lets them share batches whatever the matrices.
  const int transforms = rhw ? -1 : CurrentTransforms();
  const bool flat = FlatVertices() && IsFlat(v, vertexCount, stride, l);
  // The earliest batch of the same textures and states that no draw of a later batch
  // overlaps: joining it moves the draw only past draws whose pixels it does not share.
  size_t join = open_;
  // Scans from the newest batch backwards. A matching batch is remembered, and the scan passes
  // batches whose draws miss the rectangle. It stops at the first batch with an overlapping draw,
  // or when the budget of comparisons runs out, which counts as overlap. Example: A matches and B
  // after it overlaps: the scan stops at B, and a new batch opens. If B does not overlap, the draw
  // joins A.
  int budget = kScanBudget;
  for (size_t i = open_; i-- > 0;) {
    const Batch& b = batches_[i];
    // A batch matches with the same snapshots, primitive, vertex form, set count and textures.
    if (b.state == state && b.transforms == transforms && b.type == type &&
        b.pretransformed == rhw && b.sets == l.sets && b.flat == flat &&
        std::memcmp(b.textures, textures_, sizeof(textures_)) == 0) {
      join = i;
    }
    // The match test runs before the overlap test, so a matching batch that overlaps is still
    // joined: the draw stays after its own batch's draws.
    if (--budget < 0) break;
    // A batch whose bounds miss the rectangle needs no per-draw test.
    if (!b.bounds.Overlaps(rect)) continue;
    bool blocked = false;
    for (const PendingDraw& d : b.draws) {
      if (--budget < 0 || d.rect.Overlaps(rect)) {
        blocked = true;
        break;
      }
    }
    if (blocked) break;
  }
  if (join == open_) {
    // Batch objects past open_ are reused; a new one is added only when all are in use.
    if (batches_.size() == open_) batches_.emplace_back();
    Batch& b = batches_[open_++];
    b.state = state;
    b.transforms = transforms;
    // The batch keeps its own references, so a texture the application releases stays alive until
    // the batch is drawn or dropped.
    std::memcpy(b.textures, textures_, sizeof(textures_));
    for (auto* t : b.textures) {
      if (t) t->AddRef();
    }
    b.type = type;
    b.pretransformed = rhw;
    b.sets = l.sets;
    b.flat = flat;
    // Both start true and only narrow as draws join.
    b.nearest = true;
    b.opaque_vertices = true;
    // A bounds rectangle with x0 above x1 counts as empty below, and the first non-empty draw
    // replaces it.
    b.bounds = PixelRect{};
    b.draws.clear();
    b.count = 0;
  }
  Batch& b = batches_[join];
  UINT first = 0;
  bool opaque = true;
  // Flat and four-float vertices queue in separate arrays with their own arrival counts.
  if (flat) {
    first = flat_arrived_;
    const UINT need = flat_arrived_ + vertexCount;
    // Grows to at least double, and at least kScratchVertices.
    if (need > in_flat_.size()) {
      in_flat_.resize(std::max<size_t>(need, std::max<size_t>(in_flat_.size() * 2, kScratchVertices)));
    }
    opaque = ConvertFlat(v, vertexCount, stride, l, first);
    flat_arrived_ = need;
  } else {
    first = arrived_;
    const UINT need = arrived_ + vertexCount;
    // Each array holds four values per vertex.
    if (size_t(need) * 4 > in_positions_.size()) {
      size_t grown = std::max<size_t>(
          size_t(need) * 4, std::max<size_t>(in_positions_.size() * 2, size_t(kScratchVertices) * 4));
      in_positions_.resize(grown);
      in_colours_.resize(grown);
      for (UINT s = 0; s < in_sets_; ++s) in_texcoords_[s].resize(grown);
    }
    // in_sets_ counts the coordinate arrays allocated so far. New ones get the positions' length.
    for (; in_sets_ < l.sets; ++in_sets_) in_texcoords_[in_sets_].resize(in_positions_.size());
    // Converted at the arrival slot. FlushDraws later gathers each batch's runs into order.
    opaque = ConvertVertices(v, vertexCount, stride, l, arrived_, in_positions_, in_colours_,
                             in_texcoords_);
    arrived_ = need;
  }
  // A batch samples the nearest texel only when every draw in it may.
  b.nearest = exact(b.nearest);
  // Opacity narrows the same way as nearest sampling.
  b.opaque_vertices = b.opaque_vertices && opaque;
  b.draws.push_back(PendingDraw{first, vertexCount, rect});
  b.count += vertexCount;
  // An empty rectangle, such as a thin triangle between pixel centres, does not grow the bounds.
  if (rect.x0 <= rect.x1 && rect.y0 <= rect.y1) {
    if (b.bounds.x0 > b.bounds.x1) {
      b.bounds = rect;
    } else {
      b.bounds = PixelRect{std::min(b.bounds.x0, rect.x0), std::min(b.bounds.y0, rect.y0),
                           std::max(b.bounds.x1, rect.x1), std::max(b.bounds.y1, rect.y1)};
    }
  }
  return D3D_OK;
}

}  // namespace gl

// Returns null when video could not start; the Direct3D object is released then.
IDirect3D8* CreateGLDirect3D() {
  auto* d3d = new gl::Direct3D();
  if (!d3d->ok()) {
    d3d->Release();
    return nullptr;
  }
  return d3d;
}

bool DisplayAvailable() {
  return gl::VideoUp();
}

// A hidden OpenGL-capable SDL window wrapped in an HWND. DestroyOffscreenWindow frees both.
HWND CreateOffscreenWindow(int width, int height) {
  if (!gl::VideoUp()) return nullptr;
  SDL_Window* w = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                                   height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!w) return nullptr;
  auto* hwnd = new HWND__;
  hwnd->native_window = w;
  return hwnd;
}

void DestroyOffscreenWindow(HWND window) {
  if (!window) return;
  SDL_DestroyWindow(static_cast<SDL_Window*>(window->native_window));
  delete window;
}

// A device that is not the OpenGL one needs no context, so the answer is success.
bool AttachContext(IDirect3DDevice8* device) {
  auto* d = dynamic_cast<gl::Device*>(device);
  return d ? d->AttachContext() : true;
}

bool DetachContext(IDirect3DDevice8* device) {
  auto* d = dynamic_cast<gl::Device*>(device);
  return d ? d->DetachContext() : true;
}

// False for any other device.
bool BackBufferIsWindow(IDirect3DDevice8* device) {
  auto* d = dynamic_cast<gl::Device*>(device);
  return d && d->BackBufferIsWindow();
}

// The largest rectangle with the back buffer's aspect, centred in the drawable; any non-positive
// size gives an empty one.
RECT PresentRect(int dw, int dh, int bw, int bh) {
  if (dw <= 0 || dh <= 0 || bw <= 0 || bh <= 0) return RECT{0, 0, 0, 0};
  // For a 1920x1080 drawable and a 640x480 picture, scale is min(3, 2.25) = 2.25, giving 1440x1080
  // at left 240: {240, 0, 1680, 1080}.
  double scale = std::min(double(dw) / bw, double(dh) / bh);
  LONG w = static_cast<LONG>(bw * scale + 0.5);
  LONG h = static_cast<LONG>(bh * scale + 0.5);
  // Odd leftovers round down, so a bar may be one pixel narrower on the left or top.
  LONG left = (dw - w) / 2;
  LONG top = (dh - h) / 2;
  return RECT{left, top, left + w, top + h};
}

}  // namespace platform::d3d8
