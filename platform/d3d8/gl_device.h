// The OpenGL device and the Direct3D object that makes it.
#pragma once

#include <SDL.h>

#include <array>
#include <map>
#include <set>
#include <vector>

#include "platform/d3d8/gl_objects.h"

namespace platform::d3d8::gl {

class Direct3D;

// A value OpenGL holds, as far as the device knows.
template <class T>
struct Known {
  T value{};
  bool known = false;
  // True when OpenGL must be sent v (it holds something else or nobody knows); v is then
  // taken as held.
  bool Change(const T& v) {
    if (known && value == v) return false;
    value = v;
    known = true;
    return true;
  }
};

// The texture environment of a unit: both combiner halves and the factor they may read.
struct CombinerKey {
  DWORD colour[4] = {};  // op, arg0, arg1, arg2
  DWORD alpha[4] = {};
  DWORD factor = 0;
  bool operator==(const CombinerKey&) const = default;
};

// What a matrix stack was loaded from: kind 1 the pixel projection of a target (values
// width, height) or the identity; kind 2 the products the device builds from its
// transforms.
struct MatrixKey {
  int kind = 0;
  float values[34] = {};
  bool operator==(const MatrixKey&) const = default;
};

// What the device last sent to OpenGL, so that sending the same again costs nothing.
// Cleared (all unknown) wherever OpenGL state may have changed behind the device's back.
struct GLShadow {
  enum Cap { kBlend, kAlphaTest, kCullFace, kDepthTest, kStencilTest, kScissorTest, kCapCount };
  Known<bool> caps[kCapCount];
  Known<std::array<GLenum, 2>> blend_func;
  Known<GLenum> blend_equation;
  Known<std::pair<GLenum, float>> alpha_func;
  Known<std::array<bool, 4>> colour_mask;
  Known<GLenum> cull_face;
  Known<GLenum> polygon_mode;
  Known<GLenum> shade_model;
  Known<GLenum> depth_func;
  Known<bool> depth_mask;
  Known<std::array<GLuint, 3>> stencil_func;  // function, reference, mask
  Known<std::array<GLenum, 3>> stencil_op;
  Known<GLuint> stencil_mask;
  Known<float> point_size;
  Known<std::array<GLint, 4>> viewport;
  Known<std::array<GLint, 4>> scissor;
  Known<bool> clip_upper_left;
  Known<std::array<double, 2>> depth_range;
  Known<std::array<float, 4>> clear_colour;
  Known<double> clear_depth;
  Known<GLint> clear_stencil;
  Known<GLenum> matrix_mode;
  Known<MatrixKey> projection;
  Known<MatrixKey> modelview;
  Known<GLint> active_unit;
  Known<GLint> client_unit;
  Known<bool> vertex_array;
  Known<const void*> vertex_pointer;
  Known<bool> colour_array;
  Known<const void*> colour_pointer;
  struct Unit {
    Known<bool> enabled;
    Known<GLuint> texture;
    Known<CombinerKey> combiner;
    Known<bool> coord_array;
    Known<const void*> coord_pointer;
  } units[D3DTSS_STAGE_COUNT];
};

class Device final : public IDirect3DDevice8 {
 public:
  Device(Direct3D* parent, UINT adapter, D3DDEVTYPE type, HWND focus, DWORD flags);
  ~Device() override;
  // Makes the context and the swap chain; false leaves nothing usable.
  HRESULT Init(SDL_Window* window, const D3DPRESENT_PARAMETERS& pp);

  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override;

  HRESULT TestCooperativeLevel() override { return D3D_OK; }
  UINT GetAvailableTextureMem() override { return 512u << 20; }
  HRESULT GetDirect3D(IDirect3D8** out) override;
  HRESULT GetDeviceCaps(D3DCAPS8* caps) override;
  HRESULT GetDisplayMode(D3DDISPLAYMODE* mode) override;
  HRESULT GetCreationParameters(D3DDEVICE_CREATION_PARAMETERS* p) override;
  HRESULT Reset(D3DPRESENT_PARAMETERS* pp) override;
  HRESULT Present(const RECT* src, const RECT* dst, HWND window, const RGNDATA* dirty) override;
  HRESULT GetBackBuffer(UINT index, D3DBACKBUFFER_TYPE type, IDirect3DSurface8** out) override;

  HRESULT CreateTexture(UINT w, UINT h, UINT levels, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                        IDirect3DTexture8** out) override;
  HRESULT CreateVertexBuffer(UINT length, DWORD usage, DWORD fvf, D3DPOOL pool,
                             IDirect3DVertexBuffer8** out) override;
  HRESULT CreateIndexBuffer(UINT length, DWORD usage, D3DFORMAT format, D3DPOOL pool,
                            IDirect3DIndexBuffer8** out) override;
  HRESULT CreateRenderTarget(UINT w, UINT h, D3DFORMAT format, D3DMULTISAMPLE_TYPE ms,
                             BOOL lockable, IDirect3DSurface8** out) override;
  HRESULT CreateDepthStencilSurface(UINT w, UINT h, D3DFORMAT format, D3DMULTISAMPLE_TYPE ms,
                                    IDirect3DSurface8** out) override;
  HRESULT CreateImageSurface(UINT w, UINT h, D3DFORMAT format, IDirect3DSurface8** out) override;
  HRESULT CopyRects(IDirect3DSurface8* src, const RECT* rects, UINT count, IDirect3DSurface8* dst,
                    const POINT* points) override;
  HRESULT UpdateTexture(IDirect3DBaseTexture8* src, IDirect3DBaseTexture8* dst) override;
  HRESULT GetFrontBuffer(IDirect3DSurface8* dst) override;
  HRESULT SetRenderTarget(IDirect3DSurface8* target, IDirect3DSurface8* depth) override;
  HRESULT GetRenderTarget(IDirect3DSurface8** out) override;
  HRESULT GetDepthStencilSurface(IDirect3DSurface8** out) override;

  HRESULT BeginScene() override;
  HRESULT EndScene() override;
  HRESULT Clear(DWORD count, const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z,
                DWORD stencil) override;
  HRESULT SetTransform(D3DTRANSFORMSTATETYPE state, const D3DMATRIX* m) override;
  HRESULT GetTransform(D3DTRANSFORMSTATETYPE state, D3DMATRIX* m) override;
  HRESULT SetViewport(const D3DVIEWPORT8* v) override;
  HRESULT GetViewport(D3DVIEWPORT8* v) override;
  HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value) override;
  HRESULT GetRenderState(D3DRENDERSTATETYPE state, DWORD* value) override;
  HRESULT GetTexture(DWORD stage, IDirect3DBaseTexture8** out) override;
  HRESULT SetTexture(DWORD stage, IDirect3DBaseTexture8* texture) override;
  HRESULT GetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD* v) override;
  HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE type, DWORD v) override;

  HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, UINT start, UINT count) override;
  HRESULT DrawIndexedPrimitive(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices,
                               UINT startIndex, UINT count) override;
  HRESULT DrawPrimitiveUP(D3DPRIMITIVETYPE type, UINT count, const void* data,
                          UINT stride) override;
  HRESULT DrawIndexedPrimitiveUP(D3DPRIMITIVETYPE type, UINT minIndex, UINT numVertices, UINT count,
                                 const void* indexData, D3DFORMAT indexFormat, const void* data,
                                 UINT stride) override;
  HRESULT SetVertexShader(DWORD handle) override;
  HRESULT GetVertexShader(DWORD* handle) override;
  HRESULT SetStreamSource(UINT n, IDirect3DVertexBuffer8* vb, UINT stride) override;
  HRESULT GetStreamSource(UINT n, IDirect3DVertexBuffer8** out, UINT* stride) override;
  HRESULT SetIndices(IDirect3DIndexBuffer8* ib, UINT base) override;
  HRESULT GetIndices(IDirect3DIndexBuffer8** out, UINT* base) override;

  // --- used by the objects ------------------------------------------------------------
  void Track(Tracked* object) { objects_.insert(object); }
  void Untrack(Tracked* object) { objects_.erase(object); }
  bool has_s3tc() const { return has_s3tc_; }
  GLint max_texture_size() const { return max_texture_size_; }
  // Restores the framebuffer and texture bindings the device relies on after an object
  // touched them.
  void RebindTarget();
  // A texture was bound (or deleted) behind the device's back.
  void ForgetBoundTexture() {
    for (auto& u : shadow_.units) u.texture.known = false;
  }
  // Sends the draws kept pending for merging. Objects call it before they read or change
  // pixels a pending draw may touch or sample.
  void FlushDraws();
  // The display is gone: nothing is drawn any more.
  bool DisplayGone();
  bool AttachContext();
  bool DetachContext();
  bool IsCurrent() const { return context_ && SDL_GL_GetCurrentContext() == context_; }
  bool BackBufferIsWindow() const {
    return back_buffer_ && back_buffer_->target() && back_buffer_->target()->window;
  }
  // The surface's pixels are about to change: a presented frame still in the back buffer
  // goes to the front buffer first, if one is wanted there.
  void WillWrite(Surface* s);
  Surface* AsSurface(IDirect3DSurface8* s) const;

 private:
  HRESULT MakeSwapChain(const D3DPRESENT_PARAMETERS& pp);
  // Copies a presented frame still in the back buffer to the front buffer when one is
  // wanted there; called before the back buffer changes.
  void KeepFront();
  // Whether the back buffer can be the window's framebuffer now: clip control, a window
  // framebuffer of the back buffer's pixel format and size, no depth buffer with it.
  bool FitsWindow() const;
  // Makes the back buffer the window's framebuffer or a target of its own, its pixels kept.
  void MoveBackBuffer(bool window);
  // Same-sized rows from the top of one target into another.
  void CopyPixels(const Target& from, const Target& to);
  void ResetStates();
  // alphaOne: every fragment of the draw has alpha 1, so blending that weighs by it and an
  // alpha test it passes leave the same pixels and are left off.
  void ApplyRenderStates(bool alphaOne);
  // Unit 0 samples the nearest texel when `nearest`, whatever its filters.
  void ApplyStages(bool nearest);
  void ApplySampler(DWORD stage, Texture* texture, bool nearest);
  HRESULT Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, const uint8_t* vertices,
               UINT vertexCount, UINT stride, const uint32_t* indices);
  // Flushes the pending draws and drops them should the context not be current here.
  void CloseDraws();
  // World, view and projection in one, rows applied to row vectors as Direct3D does.
  void WorldViewProjection(float m[4][4]) const;
  // Whether a triangle list maps the texels of unit 0 one to one onto whole pixels.
  bool MapsTexelsToPixels(const uint8_t* vertices, UINT count, UINT stride, bool pretransformed,
                          UINT setOffset, UINT setFloats);
  void PrepareDraw(bool pretransformed, UINT sets, bool nearest, bool alphaOne, bool flat = false);
  // Whether the stages give every fragment alpha 1, given that every vertex has alpha 1.
  bool StagesGiveAlphaOne();
  // Whether stage 0's texture looks the same under nearest sampling as under filtering.
  bool SamplesAlike();
  void SetupTransforms(bool pretransformed);
  void BindArrays(UINT sets, bool flat);
  Target* CurrentTarget();
  // Whether a draw or clear aimed at `t` is dropped now (SetFramePixels); a whole clear may
  // start dropping a target cleared whole in the frame before.
  bool DropsPixels(Target* t, bool wholeClear);
  // A texture that a draw would sample holds out-of-date pixels.
  bool SamplesStale();
  void UnbindAll();
  // A scratch array moved: a pointer OpenGL holds may name freed memory that a new array
  // now occupies.
  void ForgetArrayPointers() {
    shadow_.vertex_pointer.known = false;
    shadow_.colour_pointer.known = false;
    for (auto& u : shadow_.units) u.coord_pointer.known = false;
  }
  // Everything OpenGL holds is unknown again.
  void InvalidateShadow() {
    shadow_ = GLShadow{};
    rs_dirty_ = true;
  }

  // Cached setters: each sends only a value OpenGL does not hold.
  void SetCap(GLShadow::Cap cap, GLenum name, bool on);
  void SetColourMask(bool r, bool g, bool b, bool a);
  void SetDepthMask(bool on);
  void SetStencilMask(GLuint mask);
  void SetScissor(GLint x, GLint y, GLint w, GLint h);
  // Both in the rows of the current target from the top.
  void SetGLViewport(GLint x, GLint y, GLint w, GLint h);
  void SetClipOrigin(bool upperLeft);
  void SetDepthRange(double n, double f);
  void SetClearColour(float r, float g, float b, float a);
  void SetMatrixMode(GLenum mode);
  void SetActiveUnit(GLint unit);
  void SetClientUnit(GLint unit);

  Direct3D* parent_;
  ULONG refs_ = 1;
  D3DDEVICE_CREATION_PARAMETERS creation_{};
  D3DPRESENT_PARAMETERS pp_{};
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  std::set<Tracked*> objects_;
  bool has_s3tc_ = false;
  bool has_combine3_ = false;
  bool has_mirror_clamp_ = false;
  PFNGLCLIPCONTROLPROC clip_control_ = nullptr;
  bool window_rgb8_ = false;  // the window's framebuffer: 8-bit colour, double, one sample
  GLint window_alpha_bits_ = 0;
  // A depth buffer went with the back buffer: it stays a target of its own.
  bool depth_with_back_ = false;
  GLint max_texture_size_ = 2048;
  GLint texture_units_ = 1;
  uint64_t frame_ = 0;  // frames presented
  bool front_stale_ = false;
  // The frame presented last is still the back buffer's content.
  bool front_in_back_ = false;
  // front_ holds the frame presented last.
  bool front_kept_ = false;
  // A front-buffer read came: presented frames are kept in front_ from then on.
  bool front_wanted_ = false;

  Surface* back_buffer_ = nullptr;  // one reference held by the device
  Surface* auto_depth_ = nullptr;
  Target front_;
  Surface* target_ = nullptr;  // referenced
  Surface* depth_ = nullptr;   // referenced
  GLuint white_ = 0;           // 1x1 white texture for stages that read no texture
  bool in_scene_ = false;
  // A swap since the display's socket was last looked at (and the device's first frame).
  bool swapped_ = true;

  DWORD rs_[D3DRS_STATE_COUNT] = {};
  DWORD tss_[D3DTSS_STAGE_COUNT][D3DTSS_STATE_COUNT] = {};
  bool rs_dirty_ = true;
  GLShadow shadow_;
  bool unit_on_[D3DTSS_STAGE_COUNT] = {};  // units the last prepared draw enabled
  std::map<D3DTRANSFORMSTATETYPE, D3DMATRIX> transforms_;
  D3DVIEWPORT8 viewport_{};
  IDirect3DBaseTexture8* textures_[D3DTSS_STAGE_COUNT] = {};
  IDirect3DVertexBuffer8* stream_ = nullptr;
  UINT stride_ = 0;
  IDirect3DIndexBuffer8* indices_ = nullptr;
  UINT base_vertex_ = 0;
  DWORD fvf_ = 0;

  // Pixels a draw may touch, inclusive, in pixels of the target (centres on whole numbers).
  // Empty when x0 > x1.
  struct PixelRect {
    int x0 = 0;
    int y0 = 0;
    int x1 = -1;
    int y1 = -1;
    bool Overlaps(const PixelRect& o) const {
      return x0 <= o.x1 && o.x0 <= x1 && y0 <= o.y1 && o.y0 <= y1;
    }
  };
  // How the vertices of the current format are laid out.
  struct Layout {
    bool pretransformed = false;
    int diffuse = -1;  // byte offset, or none
    UINT sets = 0;
    UINT set_offset[8] = {};
    UINT set_floats[8] = {};
  };
  // Render and stage states and the viewport as a pending draw needs them, and the
  // transforms apart: pretransformed draws ignore those.
  struct StateSnapshot {
    DWORD rs[D3DRS_STATE_COUNT];
    DWORD tss[D3DTSS_STAGE_COUNT][D3DTSS_STATE_COUNT];
    D3DVIEWPORT8 viewport;
  };
  struct TransformSnapshot {
    D3DMATRIX world;
    D3DMATRIX view;
    D3DMATRIX projection;
  };
  // A vertex of a flat batch, as it goes to OpenGL.
  struct FlatVertex {
    float x, y, u, v;
    uint8_t colour[4];
  };
  // One draw waiting in a batch: its vertices in the arrival arrays (the flat one for a
  // flat batch), its pixels.
  struct PendingDraw {
    UINT first = 0;
    UINT count = 0;
    PixelRect rect;
  };
  // Draws of the same textures and states that go to OpenGL as one draw. Batches go out in
  // the order they were opened; a draw joins an earlier batch only when it overlaps no draw
  // of the batches after it, so every pixel sees its draws in the order they came.
  struct Batch {
    int state = -1;
    int transforms = -1;  // -1 for pretransformed draws
    IDirect3DBaseTexture8* textures[D3DTSS_STAGE_COUNT] = {};  // referenced
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLELIST;
    bool pretransformed = false;
    UINT sets = 0;
    // Every vertex has z 0 and w 1 and at most two coordinates of one set: the draws go
    // out as x, y, u, v and colour, what OpenGL fills in for the rest being the same.
    bool flat = false;
    bool nearest = false;
    bool opaque_vertices = false;  // every vertex's diffuse alpha is 1
    PixelRect bounds;              // of all its draws
    std::vector<PendingDraw> draws;
    UINT count = 0;  // vertices
    UINT first = 0;  // in the scratch arrays, while it goes out
  };

  Layout LayoutOf(DWORD fvf) const;
  // Whether the vertices can go out flat (see Batch::flat).
  static bool IsFlat(const uint8_t* v, UINT count, UINT stride, const Layout& l);
  // Writes `count` flat vertices into the flat arrival array from vertex `at` on; true when
  // every vertex's diffuse alpha is 1.
  bool ConvertFlat(const uint8_t* v, UINT count, UINT stride, const Layout& l, UINT at);
  // Writes `count` vertices into the arrays from vertex `at` on; true when every vertex's
  // diffuse alpha is 1.
  bool ConvertVertices(const uint8_t* v, UINT count, UINT stride, const Layout& l, UINT at,
                       std::vector<float>& positions, std::vector<uint8_t>& colours,
                       std::vector<float>* texcoords);
  // The pixels a list of the given type may touch, all of them when unknown.
  PixelRect DrawRect(D3DPRIMITIVETYPE type, const uint8_t* v, UINT count, UINT stride,
                     bool pretransformed);
  // The index of the captured states equal to the current ones, capturing them when new.
  int CurrentState();
  int CurrentTransforms();
  // The scratch arrays hold at least `count` vertices of `sets` coordinate sets.
  void EnsureScratch(UINT count, UINT sets);
  void DropBatches();

  StateSnapshot saved_{};  // the current states while batches go out
  std::vector<StateSnapshot> states_;
  std::vector<TransformSnapshot> transform_states_;
  int live_state_ = -1;       // captured states equal to the current ones, or -1
  int live_transforms_ = -1;  // the same for the transforms
  std::vector<Batch> batches_;  // [0, open_) pending; the rest keep their storage
  size_t open_ = 0;
  UINT arrived_ = 0;  // vertices in the arrival arrays
  std::vector<float> in_positions_;
  std::vector<uint8_t> in_colours_;
  std::vector<float> in_texcoords_[D3DTSS_STAGE_COUNT];
  UINT in_sets_ = 0;  // coordinate sets the arrival arrays hold
  std::vector<FlatVertex> in_flat_;
  UINT flat_arrived_ = 0;  // vertices in the flat arrival array
  bool applied_alpha_one_ = false;  // what ApplyRenderStates was last given

  // Scratch arrays OpenGL draws from (the batches in their order). They keep their size, so
  // the client array pointers set on them stay valid from draw to draw.
  UINT scratch_capacity_ = 0;  // vertices
  std::vector<float> positions_;
  std::vector<uint8_t> colours_;
  std::vector<float> texcoords_[D3DTSS_STAGE_COUNT];
  std::vector<FlatVertex> flat_;  // the flat batches in their order
  std::vector<uint32_t> index_scratch_;
};

class Direct3D final : public IDirect3D8 {
 public:
  Direct3D();
  ~Direct3D() override;
  bool ok() const { return ok_; }

  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    ULONG r = --refs_;
    if (r == 0) delete this;
    return r;
  }
  UINT GetAdapterCount() override { return 1; }
  HRESULT GetAdapterIdentifier(UINT adapter, DWORD flags, D3DADAPTER_IDENTIFIER8* id) override;
  UINT GetAdapterModeCount(UINT adapter) override;
  HRESULT EnumAdapterModes(UINT adapter, UINT mode, D3DDISPLAYMODE* out) override;
  HRESULT GetAdapterDisplayMode(UINT adapter, D3DDISPLAYMODE* out) override;
  HRESULT CheckDeviceType(UINT adapter, D3DDEVTYPE type, D3DFORMAT display, D3DFORMAT backBuffer,
                          BOOL windowed) override;
  HRESULT CheckDeviceFormat(UINT adapter, D3DDEVTYPE type, D3DFORMAT adapterFormat, DWORD usage,
                            D3DRESOURCETYPE rtype, D3DFORMAT format) override;
  HRESULT GetDeviceCaps(UINT adapter, D3DDEVTYPE type, D3DCAPS8* caps) override;
  HRESULT CreateDevice(UINT adapter, D3DDEVTYPE type, HWND focus, DWORD flags,
                       D3DPRESENT_PARAMETERS* pp, IDirect3DDevice8** out) override;

  static D3DCAPS8 Caps();

 private:
  ULONG refs_ = 1;
  bool ok_ = false;
  std::vector<D3DDISPLAYMODE> modes_;
};

}  // namespace platform::d3d8::gl
