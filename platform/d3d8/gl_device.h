// The OpenGL device and the Direct3D object that makes it.
#pragma once

#include <SDL.h>

#include <map>
#include <set>
#include <vector>

#include "platform/d3d8/gl_objects.h"

namespace platform::d3d8::gl {

class Direct3D;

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
  void ForgetBoundTexture() { bound_dirty_ = true; }
  bool AttachContext();
  bool DetachContext();
  bool IsCurrent() const { return context_ && SDL_GL_GetCurrentContext() == context_; }
  Surface* AsSurface(IDirect3DSurface8* s) const;

 private:
  HRESULT MakeSwapChain(const D3DPRESENT_PARAMETERS& pp);
  void ResetStates();
  void ApplyRenderStates();
  void ApplyStages();
  bool ApplySampler(DWORD stage, Texture* texture);
  HRESULT Draw(D3DPRIMITIVETYPE type, UINT primitiveCount, const uint8_t* vertices,
               UINT vertexCount, UINT stride, const uint32_t* indices);
  void SetupTransforms(bool pretransformed);
  Target* CurrentTarget();
  void ApplyViewport();
  void UnbindAll();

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
  GLint max_texture_size_ = 2048;
  GLint texture_units_ = 1;

  Surface* back_buffer_ = nullptr;  // one reference held by the device
  Surface* auto_depth_ = nullptr;
  Target front_;
  Surface* target_ = nullptr;  // referenced
  Surface* depth_ = nullptr;   // referenced
  GLuint white_ = 0;           // 1x1 white texture for stages that read no texture
  bool in_scene_ = false;

  DWORD rs_[D3DRS_STATE_COUNT] = {};
  DWORD tss_[D3DTSS_STAGE_COUNT][D3DTSS_STATE_COUNT] = {};
  bool rs_dirty_ = true;
  bool stages_dirty_ = true;
  bool bound_dirty_ = true;
  std::map<D3DTRANSFORMSTATETYPE, D3DMATRIX> transforms_;
  D3DVIEWPORT8 viewport_{};
  IDirect3DBaseTexture8* textures_[D3DTSS_STAGE_COUNT] = {};
  IDirect3DVertexBuffer8* stream_ = nullptr;
  UINT stride_ = 0;
  IDirect3DIndexBuffer8* indices_ = nullptr;
  UINT base_vertex_ = 0;
  DWORD fvf_ = 0;

  // Scratch arrays of the draw path, kept to avoid allocating per draw.
  std::vector<float> positions_;
  std::vector<uint8_t> colours_;
  std::vector<float> texcoords_[D3DTSS_STAGE_COUNT];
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
